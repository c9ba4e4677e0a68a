/*
 * Edits a rule's size, width, shade and alignment through two number boxes and two groups of radio
 * buttons. Set-up shows the rule's values and then remembers what it showed; OK compares the
 * controls with that memory and writes back only what differs.
 */
#include "dialogs/qt/THRPropertiesDlg.h"

#include "dialogs/TMyRangeValidator.h"
#include "document/TStorageObjectHR.h"
#include "resources/RuleListDialogTemplates.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{

// The counterpart of NumberOf: -1 shows as an empty box and is read back as -1, while 0 shows as
// "0" and stays a real value.
std::string NumberText(int value)
{
    return value >= 0 ? std::to_string(value) : std::string();
}

// An empty box is an absent attribute.
int NumberOf(const std::string& text)
{
    return text.empty() ? -1 : static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

} // namespace

THRPropertiesDlg::THRPropertiesDlg(QWidget* parent, TStorageObjectHR* rule)
    : TDialog(parent, kRulePropertiesDialog), fRule(rule)
{
    SetValidator(IdThickness, std::make_unique<TMyRangeValidator>("Pixels", 0, 999));
    SetValidator(IdLength, std::make_unique<TMyRangeValidator>("% of page", 0, 100));
    SetTextLimit(IdThickness, kNumberChars);
    SetTextLimit(IdLength, kNumberChars);
}

void THRPropertiesDlg::SetupWindow()
{
    TDialog::SetupWindow();
    const int align = fRule->GetAlign();
    SetChecked(align == TStorageObjectHR::kAlignRight    ? IdRight
               : align == TStorageObjectHR::kAlignCenter ? IdCenter
                                                         : IdLeft,
               true);
    SetChecked(fRule->GetShade() == rsNoShade ? IdSolid : IdEngraved, true);
    SetControlText(IdThickness, NumberText(fRule->GetSize()));
    SetControlText(IdLength, NumberText(fRule->GetWidth()));
    // Must follow the last control filled above, since CmOk relies on this record to tell a user's
    // change from a value merely shown.
    RememberShown();
}

void THRPropertiesDlg::CmOk()
{
    // Both numbers are checked before the first setter runs, so a refused length does not leave a
    // new thickness in the rule.
    if (!ValidateControl(IdThickness) || !ValidateControl(IdLength))
        return;
    // What the user left as it was shown stays as the rule had it: a rule
    // without ALIGN shows "Left", one with an odd shade "Engraved".
    if (!IsAsShown(IdThickness))
        fRule->SetSize(NumberOf(GetControlText(IdThickness)));
    if (!IsAsShown(IdLength))
        fRule->SetWidth(NumberOf(GetControlText(IdLength)));
    if (!IsAsShown(IdLeft) || !IsAsShown(IdCenter) || !IsAsShown(IdRight))
        fRule->SetAlign(IsChecked(IdCenter)  ? TStorageObjectHR::kAlignCenter
                        : IsChecked(IdRight) ? TStorageObjectHR::kAlignRight
                                             : TStorageObjectHR::kAlignLeft);
    if (!IsAsShown(IdSolid) || !IsAsShown(IdEngraved))
        fRule->SetShade(IsChecked(IdSolid) ? rsNoShade : rsEngraved);
    TDialog::CmOk();
}
