/*
 * Shows the caller's text, or "mailto:" when that is empty, in one field and copies the field back
 * on OK, so an untouched proposal is stored like a typed address.
 */
#include "dialogs/qt/TLink4Dlg.h"

#include "resources/CommandIds.h"
#include "resources/LinkDialogTemplates.h"

const char* const TLink4Dlg::kProposal = "mailto:";

TLink4Dlg::TLink4Dlg(QWidget* parent, std::string* text)
    : TDialog(parent, kLinkToEmailDialog), fText(text)
{
    SetTextLimit(IdAddress, kFieldLimit);
    SetHelpContext(CM_LINKTOEMAIL);
}

void TLink4Dlg::SetupWindow()
{
    TDialog::SetupWindow();
    SetControlText(IdAddress, fText->empty() ? std::string(kProposal) : *fText);
}

void TLink4Dlg::CmOk()
{
    *fText = GetControlText(IdAddress);
    EndDialog(kIdOK);
}
