#include "dialogs/SmallDialogRuns.h"

#include "dialogs/TBAInsertDlg.h"
#include "dialogs/TCurrentURLDlg.h"
#include "dialogs/TDuplicateInputNameDlg.h"
#include "dialogs/TEasterEggDlg.h"
#include "dialogs/TToPrintDlg.h"

#include <QApplication>

namespace {
// The model names no window: a dialog it opens stands over the window the user
// is working in.
QWidget* ActiveParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}
} // namespace

int RunBAInsertDialog()
{
    TBAInsertDlg dialog(ActiveParent());
    return dialog.Execute();
}

int RunToPrintDialog()
{
    TToPrintDlg dialog(ActiveParent());
    return dialog.Execute();
}

int RunCurrentURLDialog(const std::string& siteName)
{
    TCurrentURLDlg dialog(ActiveParent(), siteName);
    return dialog.Execute();
}

int RunEasterEggDialog()
{
    TEasterEggDlg dialog(ActiveParent());
    return dialog.Execute();
}

int RunDuplicateInputNameDialog(const std::string& proposal, std::string& name)
{
    TDuplicateInputNameDlg dialog(ActiveParent(), proposal, name);
    return dialog.Execute();
}
