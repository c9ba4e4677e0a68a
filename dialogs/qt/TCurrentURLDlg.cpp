/*
 * Shows the site's address, built from the stored name when the dialog is set up, ready to be
 * copied.
 */
#include "dialogs/qt/TCurrentURLDlg.h"

#include "resources/SmallDialogTemplates.h"

#include <QLineEdit>

TCurrentURLDlg::TCurrentURLDlg(QWidget* parent, const std::string& siteName)
    : TDialog(parent, kWebSiteURLDialog), fSiteName(siteName)
{
}

void TCurrentURLDlg::SetupWindow()
{
    // The base call must come first: it focuses the first usable control, which the focus test
    // below relies on.
    TDialog::SetupWindow();
    SetControlText(IdAddress, "http://" + fSiteName);
    // Selected, so that Ctrl+C copies the whole address at once.
    if (auto* edit = ControlAs<QLineEdit>(IdAddress)) {
        edit->setCursorPosition(0);
        // focusWidget() covers the time before the window is active, when hasFocus() is still
        // false. Setting the text dropped any selection the base call made.
        if (edit->hasFocus() || focusWidget() == edit)
            edit->selectAll();
    }
}
