#include "dialogs/SmallDialogRuns.h"

#include "dialogs/ColorDialogRuns.h"
#include "dialogs/DialogParent.h"
#include "dialogs/TBAInsertDlg.h"
#include "dialogs/TCurrentURLDlg.h"
#include "dialogs/TDuplicateInputNameDlg.h"
#include "dialogs/TEasterEggDlg.h"
#include "dialogs/TToPrintDlg.h"

int RunBAInsertDialog()
{
    TBAInsertDlg dialog(ActiveDialogParent());
    return dialog.Execute();
}

int RunToPrintDialog()
{
    TToPrintDlg dialog(ActiveDialogParent());
    return dialog.Execute();
}

int RunCurrentURLDialog(const std::string& siteName)
{
    TCurrentURLDlg dialog(ActiveDialogParent(), siteName);
    return dialog.Execute();
}

int RunEasterEggDialog()
{
    TEasterEggDlg dialog(ActiveDialogParent());
    return dialog.Execute();
}

int RunDuplicateInputNameDialog(const std::string& proposal, std::string& name)
{
    TDuplicateInputNameDlg dialog(ActiveDialogParent(), proposal, name);
    return dialog.Execute();
}

namespace
{

// The elements' own small dialogs, run by the dialog code.
class TDialogsForElements : public TElementDialogs
{
  public:
    int RunBAInsertDialog() override { return ::RunBAInsertDialog(); }
    int RunDuplicateInputNameDialog(const std::string& proposal, std::string& name) override
    {
        return ::RunDuplicateInputNameDialog(proposal, name);
    }
    bool RunColorDialog(COLORREF& colour, COLORREF custom[kColorCustomCount],
                        const std::string& caption) override
    {
        return ::RunColorDialog(colour, custom, caption);
    }
};

} // namespace

void InstallSmallDialogRuns()
{
    static TDialogsForElements dialogs;
    TElementDialogs::Install(&dialogs);
}
