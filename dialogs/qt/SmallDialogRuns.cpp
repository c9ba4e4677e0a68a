/*
 * Runs small dialogs that are given no view, so each is parented to the active modal dialog or,
 * failing that, the active window.
 */
#include "dialogs/SmallDialogRuns.h"

#include "dialogs/qt/DialogParent.h"
#include "dialogs/qt/TBAInsertDlg.h"
#include "dialogs/qt/TCurrentURLDlg.h"
#include "dialogs/qt/TDialogsForElements.h"
#include "dialogs/qt/TDuplicateInputNameDlg.h"
#include "dialogs/qt/TEasterEggDlg.h"
#include "dialogs/qt/TToPrintDlg.h"

int RunBAInsertDialog()
{
    // Before and After end with their own codes, so the answer has to be compared with the kDlg
    // constants rather than with kIdOK.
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

void InstallSmallDialogRuns()
{
    TDialogsForElements::Enable(TDialogsForElements::kSmallDialogs);
}
