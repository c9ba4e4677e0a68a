#include "FuzzSupport.h"

#include "dialogs/SmallDialogRuns.h"
#include "dialogs/TDialogControls.h"
#include "dialogs/qt/TDialogsForView.h"
#include "platform/MessageBox.h"
#include "settings/TAppData.h"

void PrepareFuzzing()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    TAppData::LoadFile("/nonexistent/quillfen-fuzz.ini");
    SetMessageBoxHandler([](const std::string&, const std::string&, unsigned type) {
        return DefaultMessageBoxAnswer(type);
    });
    // The dialogs a page being read opens, as the program has them; each is
    // cancelled, as closing the dialog would.
    InstallSmallDialogRuns();
    TDialogsForView::Install();
    SetDialogHandler([](TDialogControls&) { return 2; });
}
