#include "dialogs/TDocInfoDlg.h"

#include "document/TStorageObjectMain.h"
#include "document/TViewServices.h"
#include "resources/CommandIds.h"
#include "resources/PageDialogTemplates.h"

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
    *fRoot->GetHeadText() = GetControlText(IdHeadText).substr(0, kTextLimit);
    *fRoot->GetExtraAttributes() = GetControlText(IdBodyAttributes).substr(0, kTextLimit);
    if (TViewServices* view = fRoot->GetView())
        view->SetModified();
    EndDialog(kIdOK);
}
