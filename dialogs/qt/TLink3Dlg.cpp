/*
 * Proposes a URL or the caller's own text and on OK joins the URL and an optional target into the
 * caller's string.
 */
#include "dialogs/qt/TLink3Dlg.h"

#include "resources/CommandIds.h"
#include "resources/LinkDialogTemplates.h"

const char* const TLink3Dlg::kProposal = "http://";

TLink3Dlg::TLink3Dlg(QWidget* parent, std::string* text)
    : TDialog(parent, kLinkToUrlDialog), fText(text)
{
    SetTextLimit(IdUrl, kFieldLimit);
    SetTextLimit(IdTarget, kFieldLimit);
    SetHelpContext(CM_LINKTOURL);
}

void TLink3Dlg::SetupWindow()
{
    TDialog::SetupWindow();
    SetControlText(IdUrl, fText->empty() ? std::string(kProposal) : *fText);
}

void TLink3Dlg::CmOk()
{
    // A URL field "x.html" with target "top" gives "x.html#top"; an empty target adds no "#".
    std::string result = GetControlText(IdUrl);
    const std::string target = GetControlText(IdTarget);
    if (!target.empty())
        result += "#" + target;
    *fText = result;
    EndDialog(kIdOK);
}
