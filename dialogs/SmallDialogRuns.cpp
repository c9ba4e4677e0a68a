/*
 * Runs the small dialogs over the active dialog parent, each as a local object that lives only for
 * its Execute call. The end code goes back unchanged, so its meaning depends on the dialog.
 * InstallSmallDialogRuns switches on the group of element dialogs named by kSmallDialogs.
 */
#include "dialogs/SmallDialogRuns.h"

#include "dialogs/DialogParent.h"
#include "dialogs/TBAInsertDlg.h"
#include "dialogs/TCurrentURLDlg.h"
#include "dialogs/TDialogsForElements.h"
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
    // name is handed to the dialog itself; nothing is copied back here after Execute.
    TDuplicateInputNameDlg dialog(ActiveDialogParent(), proposal, name);
    return dialog.Execute();
}

void InstallSmallDialogRuns()
{
    TDialogsForElements::Enable(TDialogsForElements::kSmallDialogs);
}
