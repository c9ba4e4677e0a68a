#include "dialogs/qt/TFormSetupDlg.h"

#include "document/TStorageObjectForm.h"
#include "document/TURL.h"
#include "document/TViewServices.h"
#include "platform/Paths.h"
#include "resources/FormDialogTemplates.h"

TFormSetupDlg::TFormSetupDlg(QWidget* parent, TViewServices* view, TStorageObjectForm* form)
    : TDialog(parent, kFormSetupDialog), fView(view), fForm(form)
{
}

std::string TFormSetupDlg::PageFolder() const
{
    return fView != nullptr ? FolderOf(fView->GetDocPath()) : std::string();
}

void TFormSetupDlg::SetupWindow()
{
    TDialog::SetupWindow();
    SetControlText(IdEnctype, *fForm->GetEnctype());
    SetChecked(fForm->GetMethod() == fmGet ? IdGet : IdPost, true);
    std::string action;
    fForm->GetAction()->GetRelativeText(action, PageFolder());
    SetControlText(IdAction, action);
    RememberShown();
}

void TFormSetupDlg::CmOk()
{
    // The boxes are read whole: a long ACTION read from a page survives OK.
    *fForm->GetEnctype() = GetControlText(IdEnctype);
    // An ACTION left as it was shown stays the link it was (its text shown
    // relative to the page is not parsed again), and so does the METHOD.
    if (!IsAsShown(IdAction)) {
        TURL* action = fForm->GetAction();
        // The text is a new link: without a scheme it is a path of this page's
        // folder, even where the old ACTION was a URL.
        action->SetAbsolute(0);
        action->SetText(GetControlText(IdAction), PageFolder());
    }
    if (!IsAsShown(IdGet) || !IsAsShown(IdPost)) {
        if (IsChecked(IdGet))
            fForm->SetMethod(fmGet);
        else if (IsChecked(IdPost))
            fForm->SetMethod(fmPost);
    }
    EndDialog(kIdOK);
}
