/*
 * Edits the title of the view's page root. Set-up copies it into the box, and OK writes it back
 * through the pointer GetTitle returns. Each step asks the view for the root anew, so a view
 * without one shows and stores no title.
 */
#include "dialogs/qt/TTitleDlg.h"

#include "dialogs/qt/TDocInfoDlg.h"
#include "document/TStorageObjectMain.h"
#include "document/TViewServices.h"
#include "resources/CommandIds.h"
#include "resources/PageDialogTemplates.h"

TTitleDlg::TTitleDlg(QWidget* parent, TViewServices* view)
    : TDialog(parent, kPageTitleDialog), fView(view)
{
    SetTextLimit(IdTitle, int(kTitleLimit));
    SetHelpContext(CM_FILEPAGETITLE);
}

void TTitleDlg::SetupWindow()
{
    TDialog::SetupWindow();
    if (TStorageObjectMain* root = fView->GetRoot())
        SetControlText(IdTitle, *root->GetTitle());
    FocusControl(IdTitle);
}

void TTitleDlg::Command(int id)
{
    if (id == IdAdvanced)
        CmAdvanced();
    else
        TDialog::Command(id);
}

void TTitleDlg::CmOk()
{
    if (TStorageObjectMain* root = fView->GetRoot())
        *root->GetTitle() = GetControlText(IdTitle);
    fView->SetModified();
    EndDialog(kIdOK);
}

void TTitleDlg::CmAdvanced()
{
    // Without a page root the second dialog would have nothing to edit, so the button does
    // nothing.
    TStorageObjectMain* root = fView->GetRoot();
    if (root == nullptr)
        return;
    TDocInfoDlg dialog(this, root);
    dialog.Execute();
    activateWindow();
}
