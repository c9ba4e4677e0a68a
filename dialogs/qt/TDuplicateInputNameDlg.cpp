/*
 * Shows the name in question beside an editable proposal and writes the caller's string only when
 * OK accepts the text. Command ends the run itself for Ignore and leaves the other buttons to
 * TDialog, which brings OK to CmOk.
 */
#include "dialogs/qt/TDuplicateInputNameDlg.h"

#include "dialogs/SmallDialogRuns.h"
#include "document/TAppServices.h"
#include "platform/MessageBox.h"
#include "resources/DuplicateNameDialogTemplate.h"

namespace
{
bool IsBlank(const std::string& text)
{
    // An empty text skips the loop and counts as blank; \xA0 is the no-break space of code page
    // 1252.
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\xA0')
            return false;
    return true;
}
} // namespace

const char* const TDuplicateInputNameDlg::kEmptyNameMessage =
    "Please enter a name: an empty name cannot be used.";

TDuplicateInputNameDlg::TDuplicateInputNameDlg(QWidget* parent, const std::string& proposal,
                                               std::string& name)
    : TDialog(parent, kDuplicateNameDialog), fProposal(proposal), fName(name)
{
    // Limits typing only: a longer proposal is held whole, and OK can hand it back whole.
    SetTextLimit(IdProposal, kTextLimit);
}

void TDuplicateInputNameDlg::SetupWindow()
{
    TDialog::SetupWindow();
    SetControlText(IdName, fName);
    SetControlText(IdProposal, fProposal);
}

void TDuplicateInputNameDlg::Command(int id)
{
    if (id == IdIgnore)
        EndDialog(kDlgIgnore);
    else
        TDialog::Command(id);
}

void TDuplicateInputNameDlg::CmOk()
{
    // An empty name would leave a target or field that nothing can address, and
    // would never be found again as a duplicate.
    const std::string text = GetControlText(IdProposal);
    if (IsBlank(text)) {
        ShowMessageBox(kEmptyNameMessage, ProgramTitle, MB_OK | MB_ICONEXCLAMATION);
        FocusControl(IdProposal);
        return;
    }
    // Reached only with a text that is not blank; every other way out leaves the caller's name
    // untouched.
    fName = text;
    EndDialog(kDlgOK);
}
