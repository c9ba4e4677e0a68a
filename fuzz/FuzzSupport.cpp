#include "FuzzSupport.h"

#include "dialogs/TDialogControls.h"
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
    // Cancel, as closing the dialog would.
    SetDialogHandler([](TDialogControls&) { return 2; });
}
