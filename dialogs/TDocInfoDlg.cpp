/*
 * Edits two texts of the page root, its head text and extra attributes. SetupWindow copies them
 * into the controls, and only CmOk writes them back, so any other end leaves the root unchanged.
 */
#include "dialogs/TDocInfoDlg.h"

#include "document/TStorageObjectMain.h"
#include "resources/CommandIds.h"
#include "resources/PageDialogTemplates.h"
#include "shell/kvadWindowView.h"

TDocInfoDlg::TDocInfoDlg(QWidget* parent, TStorageObjectMain* root)
    : TDialog(parent, kDocumentInfoDialog), fRoot(root)
{
    SetHelpContext(CM_FILEPAGETITLE);
}

void TDocInfoDlg::SetupWindow()
{
    TDialog::SetupWindow();
    SetControlText(IdHeadText, *fRoot->GetHeadText());
    SetControlText(IdBodyAttributes, *fRoot->GetExtraAttributes());
}

void TDocInfoDlg::CmOk()
{
    *fRoot->GetHeadText() = GetControlText(IdHeadText);
    *fRoot->GetExtraAttributes() = GetControlText(IdBodyAttributes);
    // The texts are stored even when the root has no view to mark.
    if (kvadWindowView* view = fRoot->GetView())
        view->SetModified();
    EndDialog(kIdOK);
}
