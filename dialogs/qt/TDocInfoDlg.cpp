#include "dialogs/qt/TDocInfoDlg.h"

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
    RememberShown();
}

void TDocInfoDlg::CmOk()
{
    // A text left as shown stays as the page had it: its line breaks come
    // back from the edit as CR LF.
    if (!IsAsShown(IdHeadText))
        *fRoot->GetHeadText() = GetControlText(IdHeadText);
    if (!IsAsShown(IdBodyAttributes))
        *fRoot->GetExtraAttributes() = GetControlText(IdBodyAttributes);
    if (TViewServices* view = fRoot->GetView())
        view->SetModified();
    EndDialog(kIdOK);
}
