/*
 * Moves a form field's name, value, sizes and checked state between a TStorageObjectInput and the
 * controls of one dialog per input type. Each subclass's SetupWindow calls the base first, fills
 * the controls and ends with RememberShown. Its CmOk asks IsAsShown what the user changed and
 * writes only that, apart from a missing name or value that gets filled in. The field is written
 * directly, with no way back here, so number boxes must be validated before the first store. The
 * input type is set last, just before TWidgetDlg::CmOk closes the dialog.
 */
#include "dialogs/qt/TWidgetDlg.h"

#include "dialogs/TMyRangeValidator.h"
#include "document/TStorageObjectForm.h"
#include "document/TStorageObjectInput.h"
#include "platform/qt/QtConvert.h"
#include "resources/FormDialogTemplates.h"

#include <QComboBox>

#include <cstdlib>
#include <memory>

namespace
{

// The group box of the radio-button dialog as the form fills it.
class TComboSink : public TGroupNameSink
{
  public:
    explicit TComboSink(QComboBox* combo) : fCombo(combo) {}
    void AddString(const std::string& name) override { fCombo->addItem(ToQString(name)); }

  private:
    QComboBox* fCombo;
};

} // namespace

// --- TWidgetDlg ----------------------------------------------------------------

TWidgetDlg::TWidgetDlg(QWidget* parent, TStorageObjectInput* field,
                       const TDialogTemplate& dialogTemplate)
    : TDialog(parent, dialogTemplate), fField(field)
{
}

void TWidgetDlg::CmOk()
{
    EndDialog(kIdOK);
}

TStorageObjectForm* TWidgetDlg::Form() const
{
    // Null for a field outside a form, so callers test the result before asking it for names.
    return fField->GetOwnerForm();
}

std::string TWidgetDlg::NameOrProposal(int kind) const
{
    // Works on a copy, so a proposal shows in the box without reaching the field. StoreName
    // registers it on OK even if left as shown, because the field's own name is still empty then.
    std::string name = *fField->GetName();
    if (name.empty())
        if (TStorageObjectForm* form = Form())
            form->MakeUniqueName(name, kind);
    return name;
}

std::string TWidgetDlg::NumberText(int value, const std::string& unset)
{
    // A negative size means absent: 40 gives "40", 0 gives "0", and -1 gives unset, such as the
    // "20" of the text dialog's width.
    return value >= 0 ? std::to_string(value) : unset;
}

int TWidgetDlg::NumberOf(int id) const
{
    // The whole text, as the validator checked it.
    const std::string text = GetControlText(id);
    // An empty box gives -1, which NumberText shows as unset again. Base 10 keeps a leading zero
    // from meaning octal, so "010" reads as 10.
    return text.empty() ? -1 : static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

void TWidgetDlg::StoreName(int id)
{
    // Registering the same NAME again would ask once more about a duplicate
    // the user let stand when the page was read.
    if (IsAsShown(id) && !fField->GetName()->empty())
        return;
    // The boxes are read whole: a long NAME or VALUE read from a page
    // survives OK.
    fField->SetName(new std::string(GetControlText(id)));
}

void TWidgetDlg::StoreChecked(int checked, int unchecked)
{
    // A change in either button stores 1 for checked or -1 for unchecked. With neither changed, a
    // state other than these two stays in the field as it was read.
    if (!IsAsShown(checked) || !IsAsShown(unchecked))
        fField->SetChecked(IsChecked(checked) ? 1 : -1);
}

void TWidgetDlg::StoreValueText(int id)
{
    // A value left as shown stays as the field had it: a multiline one's line
    // breaks come back from the edit as CR LF.
    if (IsAsShown(id))
        return;
    *fField->GetValue() = GetControlText(id);
}

// --- TCheckboxDlg --------------------------------------------------------------

TCheckboxDlg::TCheckboxDlg(QWidget* parent, TStorageObjectInput* field)
    : TWidgetDlg(parent, field, kCheckboxDialog)
{
}

void TCheckboxDlg::SetupWindow()
{
    TWidgetDlg::SetupWindow();
    SetControlText(IdName, NameOrProposal(fkCheckbox));
    // Only a stored 1 selects Checked; -1 and any other value select Unchecked.
    SetChecked(fField->GetChecked() == 1 ? IdChecked : IdUnchecked, true);
    RememberShown();
}

void TCheckboxDlg::CmOk()
{
    StoreName(IdName);
    // The dialog shows no value: one read from a page is what the form sends.
    if (fField->GetValue()->empty())
        *fField->GetValue() = "CHECKED";
    StoreChecked(IdChecked, IdUnchecked);
    fField->SetInputType(itCheckbox);
    TWidgetDlg::CmOk();
}

// --- TRadioDlg -----------------------------------------------------------------

TRadioDlg::TRadioDlg(QWidget* parent, TStorageObjectInput* field)
    : TWidgetDlg(parent, field, kRadioDialog)
{
    SetTextLimit(IdGroup, kGroupLimit);
}

void TRadioDlg::SetupWindow()
{
    TWidgetDlg::SetupWindow();
    auto* combo = ControlAs<QComboBox>(IdGroup);
    const std::string& name = *fField->GetName();
    if (TStorageObjectForm* form = Form()) {
        TComboSink sink(combo);
        form->FillGroupNames(&sink, name);
    }
    if (!name.empty()) {
        // The field's own group goes above the names the form added: if the form lists a and b and
        // the field is named c, the list reads c, a, b.
        combo->insertItem(0, ToQString(name));
        SetControlText(IdGroup, name);
    } else if (combo->count() > 0) {
        // An unnamed field is offered the first group the form listed. As its name is empty,
        // StoreName registers that group on OK even if the user leaves it as shown.
        combo->setCurrentIndex(0);
        SetControlText(IdGroup, ToCodePage1252(combo->itemText(0))); // held whole
    } else {
        // With no group to offer, a fresh name is proposed; outside a form the box keeps its text
        // and only takes the focus.
        CmNewGroup();
    }

    // A copy again, so a proposed value reaches the field only through CmOk.
    std::string value = *fField->GetValue();
    if (value.empty())
        if (TStorageObjectForm* form = Form())
            form->MakeUniqueValue(value, fkRadio);
    SetControlText(IdValue, value);
    SetChecked(fField->GetChecked() == 1 ? IdChecked : IdUnchecked, true);
    RememberShown();
}

void TRadioDlg::Command(int id)
{
    if (id == IdNewGroup)
        CmNewGroup();
    else
        TWidgetDlg::Command(id);
}

void TRadioDlg::CmNewGroup()
{
    // A field outside a form has no groups to keep apart: nothing to propose.
    if (TStorageObjectForm* form = Form()) {
        // Starts empty and is filled by the form. Only the box changes, so the field keeps its
        // group until OK.
        std::string name;
        form->MakeUniqueName(name, fkRadio);
        SetControlText(IdGroup, name);
    }
    FocusControl(IdGroup);
}

void TRadioDlg::CmOk()
{
    StoreName(IdGroup);
    // A VALUE of its own left as shown is not registered again; a proposed
    // one is taken.
    if (!IsAsShown(IdValue) || fField->GetValue()->empty())
        fField->SetValue(new std::string(GetControlText(IdValue)));
    StoreChecked(IdChecked, IdUnchecked);
    fField->SetInputType(itRadio);
    TWidgetDlg::CmOk();
}

// --- TSubmitDlg, TResetDlg -----------------------------------------------------

TSubmitDlg::TSubmitDlg(QWidget* parent, TStorageObjectInput* field)
    : TWidgetDlg(parent, field, kSubmitDialog)
{
}

void TSubmitDlg::SetupWindow()
{
    TWidgetDlg::SetupWindow();
    SetControlText(IdLabel, *fField->GetValue());
    RememberShown();
}

void TSubmitDlg::CmOk()
{
    StoreValueText(IdLabel);
    fField->SetInputType(itSubmit);
    TWidgetDlg::CmOk();
}

// Reset differs from submit only in its template and in the input type that CmOk sets.
TResetDlg::TResetDlg(QWidget* parent, TStorageObjectInput* field)
    : TWidgetDlg(parent, field, kResetDialog)
{
}

void TResetDlg::SetupWindow()
{
    TWidgetDlg::SetupWindow();
    SetControlText(IdLabel, *fField->GetValue());
    RememberShown();
}

void TResetDlg::CmOk()
{
    StoreValueText(IdLabel);
    fField->SetInputType(itReset);
    TWidgetDlg::CmOk();
}

// --- TTextDlg ------------------------------------------------------------------

TTextDlg::TTextDlg(QWidget* parent, TStorageObjectInput* field)
    : TWidgetDlg(parent, field, kTextDialog)
{
    SetValidator(IdWidth, std::make_unique<TMyRangeValidator>("Text Field Width", 0, 256));
    SetValidator(IdMaxLength,
                 std::make_unique<TMyRangeValidator>("Max # of Characters Allowed", 0, 256));
    // Nine typed digits, at most 999999999, fit an int; the validator's 0 to 256 is what decides
    // on OK.
    SetTextLimit(IdWidth, kNumberChars);
    SetTextLimit(IdMaxLength, kNumberChars);
}

void TTextDlg::SetupWindow()
{
    TWidgetDlg::SetupWindow();
    SetControlText(IdName, NameOrProposal(fkText));
    SetControlText(IdValue, *fField->GetValue());
    SetControlText(IdWidth, NumberText(fField->GetSize(), "20"));
    SetControlText(IdMaxLength, NumberText(fField->GetMaxLength(), "256"));
    RememberShown();
}

void TTextDlg::CmOk()
{
    // The test stops at the first box refused, so the focus stays there. Both checks come before
    // any store, which leaves the field untouched on failure.
    if (!ValidateControl(IdWidth) || !ValidateControl(IdMaxLength))
        return;
    StoreNumber(IdWidth, &TStorageObjectInput::SetSize);
    StoreNumber(IdMaxLength, &TStorageObjectInput::SetMaxLength);
    StoreName(IdName);
    StoreValueText(IdValue);
    fField->SetInputType(itText);
    TWidgetDlg::CmOk();
}

// --- TMultilineTextDlg ---------------------------------------------------------

TMultilineTextDlg::TMultilineTextDlg(QWidget* parent, TStorageObjectInput* field)
    : TWidgetDlg(parent, field, kMultilineTextDialog)
{
    SetValidator(IdColumns, std::make_unique<TMyRangeValidator>("Field Width", 0, 256));
    SetValidator(IdRows, std::make_unique<TMyRangeValidator>("Lines Down", 0, 256));
    SetTextLimit(IdColumns, kNumberChars);
    SetTextLimit(IdRows, kNumberChars);
}

void TMultilineTextDlg::SetupWindow()
{
    TWidgetDlg::SetupWindow();
    SetControlText(IdName, NameOrProposal(fkTextArea));
    SetControlText(IdValue, *fField->GetValue());
    // The field's two sizes do double duty here: an area 40 columns wide and 5 rows high has size
    // 5 and maximum length 40. CmOk must use the same pairing, or rows and columns would change
    // places.
    SetControlText(IdRows, NumberText(fField->GetSize()));
    SetControlText(IdColumns, NumberText(fField->GetMaxLength()));
    RememberShown();
}

void TMultilineTextDlg::CmOk()
{
    if (!ValidateControl(IdColumns) || !ValidateControl(IdRows))
        return;
    StoreNumber(IdRows, &TStorageObjectInput::SetSize);
    StoreNumber(IdColumns, &TStorageObjectInput::SetMaxLength);
    StoreName(IdName);
    // The TEXTAREA content with the line breaks typed (CR LF).
    StoreValueText(IdValue);
    fField->SetInputType(itTextArea);
    TWidgetDlg::CmOk();
}

// --- THiddenDlg ----------------------------------------------------------------

THiddenDlg::THiddenDlg(QWidget* parent, TStorageObjectInput* field)
    : TWidgetDlg(parent, field, kHiddenDialog)
{
}

// IdName is 112 here, not 110 as in the other dialogs that have an IdName, so code moved between
// them must use the class's own enum.
void THiddenDlg::SetupWindow()
{
    TWidgetDlg::SetupWindow();
    SetControlText(IdName, NameOrProposal(fkHidden));
    SetControlText(IdValue, *fField->GetValue());
    RememberShown();
}

void THiddenDlg::CmOk()
{
    StoreName(IdName);
    StoreValueText(IdValue);
    fField->SetInputType(itHidden);
    TWidgetDlg::CmOk();
}

// --- TPasswordDlg --------------------------------------------------------------

TPasswordDlg::TPasswordDlg(QWidget* parent, TStorageObjectInput* field)
    : TWidgetDlg(parent, field, kPasswordDialog)
{
    SetValidator(IdSize, std::make_unique<TMyRangeValidator>("Input Box Size", 0, 256));
    SetTextLimit(IdSize, kNumberChars);
}

void TPasswordDlg::SetupWindow()
{
    TWidgetDlg::SetupWindow();
    SetControlText(IdName, NameOrProposal(fkPassword));
    SetControlText(IdValue, *fField->GetValue());
    // The 20 stands in for an absent size on screen only: left alone, it keeps -1 in the field,
    // while typing 30 stores 30.
    SetControlText(IdSize, NumberText(fField->GetSize(), "20"));
    RememberShown();
}

void TPasswordDlg::CmOk()
{
    if (!ValidateControl(IdSize))
        return;
    StoreNumber(IdSize, &TStorageObjectInput::SetSize);
    StoreName(IdName);
    StoreValueText(IdValue);
    fField->SetInputType(itPassword);
    TWidgetDlg::CmOk();
}
