/*
 * Lets the user turn a list into another kind and choose its start, working on the controls until
 * OK writes the list. SetupWindow shows the list's state and records it; a style button goes
 * through CmStyle, which first reads the start from the old edit and then shows it in the new one.
 * Which start edit is enabled tells CurrentStart and CanClose where to look. CmOk checks that
 * edit, leaves the list alone when nothing was changed, and otherwise derives type, kind, start
 * and item kind from the checked button.
 */
#include "dialogs/qt/TListDlgmy.h"

#include "dialogs/TMyRangeValidator.h"
#include "document/TStorageObjectList.h"
#include "platform/TValidator.h"
#include "resources/RuleListDialogTemplates.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{

bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char c)
{
    return c >= 'a' && c <= 'z';
}

// strtol stops at the first character that is no digit and gives 0 when there is no number: "12x"
// gives 12, an empty text 0.
long LeadingNumber(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

} // namespace

// A null list, or a start that is missing, zero or negative, is carried as 1; a START of 5 is
// carried as 5.
TListDlgmy::TListDlgmy(QWidget* parent, TStorageObjectList* list)
    : TDialog(parent, kListPropertiesDialog), fList(list),
      fCarriedStart(list != nullptr && list->GetStart() > 0 ? list->GetStart() : 1)
{
    SetValidator(IdLetter, std::make_unique<TPXPictureValidator>("?"));
    SetValidator(IdRomanStart, std::make_unique<TMyRangeValidator>("Start at", 1, 99));
    SetValidator(IdNumberStart, std::make_unique<TMyRangeValidator>("Start at", 1, 99));
    // Nine typed digits make at most 999999999, which fits a 32-bit int, so casting the parsed
    // long loses nothing.
    SetTextLimit(IdRomanStart, kNumberChars);
    SetTextLimit(IdNumberStart, kNumberChars);
}

void TListDlgmy::SetupWindow()
{
    TDialog::SetupWindow();
    const int type = fList != nullptr ? fList->GetType() : -1;
    // A list read without START shows no start: OK then takes the carried one.
    const bool hasStart = fList != nullptr && fList->GetStart() >= 0;
    SetChecked(IdCapitalizeLetters, false);
    SetChecked(IdCapitalizeNumerals, false);
    fCapitalize = 0;
    switch (type) {
    case ltDisc:
    case ltCircle:
        SetChecked(IdCircle, true);
        ShowStartField(sfNone);
        break;
    case ltSquare:
        SetChecked(IdSquare, true);
        ShowStartField(sfNone);
        break;
    case ltUpperAlpha:
    case ltLowerAlpha:
        SetChecked(IdAlphabetic, true);
        fCapitalize = type == ltUpperAlpha;
        SetChecked(IdCapitalizeLetters, fCapitalize);
        ShowStartField(sfLetter);
        SetControlText(IdLetter, "");
        if (hasStart)
            ShowLetter();
        break;
    case ltUpperRoman:
    case ltLowerRoman:
        SetChecked(IdRoman, true);
        fCapitalize = type == ltUpperRoman;
        SetChecked(IdCapitalizeNumerals, fCapitalize);
        ShowStartField(sfRoman);
        SetControlText(IdRomanStart, hasStart ? std::to_string(fCarriedStart) : std::string());
        break;
    case ltDecimal:
        SetChecked(IdNumbers, true);
        ShowStartField(sfNumber);
        SetControlText(IdNumberStart, hasStart ? std::to_string(fCarriedStart) : std::string());
        break;
    default:
        // A list without TYPE shows what its kind looks like: a bulleted list
        // the default bullet, a numbered one the default numbering.
        if (fList != nullptr && fList->GetListKind() == lkUL) {
            SetChecked(IdCircle, true);
            ShowStartField(sfNone);
        } else if (fList != nullptr && fList->GetListKind() == lkOL) {
            SetChecked(IdNumbers, true);
            ShowStartField(sfNumber);
            // An OL with neither TYPE nor START shows the carried 1 here, where the cases above
            // leave the edit empty.
            SetControlText(IdNumberStart, std::to_string(fCarriedStart));
        } else {
            SetChecked(IdNone, true);
            ShowStartField(sfNone);
        }
        break;
    }
    // IsAllAsShown in CmOk compares with this state, so it is recorded after the last control is
    // set; a control changed later would count as the user's edit.
    RememberShown();
}

void TListDlgmy::ShowStartField(TStartField field)
{
    struct TRow {
        TStartField field;
        int edit, label, hint;
    };
    static const TRow kRows[] = {
        {sfLetter, IdLetter, IdLetterLabel, IdLetterHint},
        {sfRoman, IdRomanStart, IdRomanLabel, IdRomanHint},
        {sfNumber, IdNumberStart, IdNumberLabel, IdNumberHint},
    };
    // sfNone matches no row, so all three edits are emptied and disabled. The chosen edit keeps
    // its text here; callers fill it afterwards.
    for (const TRow& row : kRows) {
        const bool on = row.field == field;
        if (!on)
            SetControlText(row.edit, "");
        for (int id : {row.edit, row.label, row.hint})
            if (QWidget* control = Control(id))
                control->setEnabled(on);
    }
    // Each box belongs to one style; the others clear it.
    if (field != sfLetter)
        SetChecked(IdCapitalizeLetters, false);
    if (field != sfRoman)
        SetChecked(IdCapitalizeNumerals, false);
    Control(IdCapitalizeLetters)->setEnabled(field == sfLetter);
    Control(IdCapitalizeNumerals)->setEnabled(field == sfRoman);
}

void TListDlgmy::ShowLetter()
{
    // Only A to Z stand for a start: a start past Z (a page's START 30)
    // leaves the field empty, so that OK keeps it as the carried start
    // instead of reading back whatever character 64 + 30 is.
    if (fCarriedStart < 1 || fCarriedStart > 26) {
        SetControlText(IdLetter, "");
        return;
    }
    // 64 and 96 are the codes just before A and a: start 3 gives 67, "C", or 99, "c".
    const char letter = static_cast<char>((fCapitalize ? 64 : 96) + fCarriedStart);
    SetControlText(IdLetter, std::string(1, letter));
}

int TListDlgmy::CurrentStart() const
{
    if (IsEnabled(IdLetter)) {
        const std::string text = GetControlText(IdLetter);
        if (text.empty())
            return fCarriedStart;
        // A letter's own case picks the offset, whatever the box says: "C" is 67 - 64 and "c" is
        // 99 - 96, both 3.
        const char c = text[0];
        if (IsChecked(IdCapitalizeLetters))
            return IsUpper(c) ? c - 64 : c - 96;
        return IsLower(c) ? c - 96 : c - 64;
    }
    // At most one of these edits is enabled. With a bulleted or None style neither is, and the
    // carried start comes back.
    for (int id : {IdRomanStart, IdNumberStart}) {
        if (!IsEnabled(id))
            continue;
        const std::string text = GetControlText(id);
        return text.empty() ? fCarriedStart : static_cast<int>(LeadingNumber(text));
    }
    return fCarriedStart;
}

void TListDlgmy::Command(int id)
{
    switch (id) {
    case IdCircle:
    case IdSquare:
    case IdAlphabetic:
    case IdRoman:
    case IdNumbers:
    case IdNone:
        CmStyle(id);
        break;
    case IdCapitalizeLetters:
        CmCapitalizeLetters();
        break;
    case IdCapitalizeNumerals:
        // The roman edit holds plain digits, so there is no text to convert as there is for
        // letters.
        fCapitalize = IsChecked(IdCapitalizeNumerals);
        break;
    default:
        TDialog::Command(id);
        break;
    }
}

void TListDlgmy::CmStyle(int id)
{
    // This must come before ShowStartField, which empties the edit being left: going from letter
    // "E" to Numbers carries 5 and shows "5".
    fCarriedStart = CurrentStart();
    switch (id) {
    case IdAlphabetic:
        ShowStartField(sfLetter);
        SetChecked(IdCapitalizeLetters, fCapitalize == 1);
        ShowLetter();
        break;
    case IdRoman:
        ShowStartField(sfRoman);
        SetChecked(IdCapitalizeNumerals, fCapitalize == 1);
        SetControlText(IdRomanStart, std::to_string(fCarriedStart));
        break;
    case IdNumbers:
        ShowStartField(sfNumber);
        SetControlText(IdNumberStart, std::to_string(fCarriedStart));
        break;
    default:
        ShowStartField(sfNone);
        break;
    }
}

void TListDlgmy::CmCapitalizeLetters()
{
    fCapitalize = IsChecked(IdCapitalizeLetters);
    std::string text = GetControlText(IdLetter);
    if (text.empty())
        return;
    // Upper and lower case lie 32 codes apart (c is 99, C is 67), so the letter changes case while
    // the start it stands for stays 3.
    if (fCapitalize && IsLower(text[0]))
        text[0] = static_cast<char>(text[0] - 32);
    else if (!fCapitalize && IsUpper(text[0]))
        text[0] = static_cast<char>(text[0] + 32);
    SetControlText(IdLetter, text);
}

bool TListDlgmy::CanClose()
{
    for (int id : {IdLetter, IdRomanStart, IdNumberStart})
        if (IsEnabled(id) && !ValidateControl(id))
            return false;
    return true;
}

void TListDlgmy::CmOk()
{
    if (!CanClose())
        return;
    if (fList == nullptr) {
        TDialog::CmOk();
        return;
    }
    // A dialog left as it was shown leaves the list as it was: a list
    // without TYPE keeps its kind, its START and its items.
    if (IsAllAsShown()) {
        TDialog::CmOk();
        return;
    }
    // The whole text, as the validator checked it.
    auto number = [this](int id) { return static_cast<int>(LeadingNumber(GetControlText(id))); };
    // These values stay for None: no type, a definition list, no start and DT items. The bulleted
    // styles keep start -1 too, which SetupWindow reads as no START.
    int type = -1, kind = lkDL, start = -1, itemKind = ikDT;
    if (IsChecked(IdCircle)) {
        type = ltDisc;
        kind = lkUL;
        itemKind = ikLI;
    } else if (IsChecked(IdSquare)) {
        type = ltSquare;
        kind = lkUL;
        itemKind = ikLI;
    } else if (IsChecked(IdAlphabetic)) {
        type = IsChecked(IdCapitalizeLetters) ? ltUpperAlpha : ltLowerAlpha;
        kind = lkOL;
        // CurrentStart turns the letter into its number and gives the carried start for an empty
        // edit, so a start past Z, such as 30, survives.
        start = CurrentStart();
        itemKind = ikLI;
    } else if (IsChecked(IdRoman)) {
        type = IsChecked(IdCapitalizeNumerals) ? ltUpperRoman : ltLowerRoman;
        kind = lkOL;
        start = number(IdRomanStart);
        itemKind = ikLI;
    } else if (IsChecked(IdNumbers)) {
        type = ltDecimal;
        kind = lkOL;
        start = number(IdNumberStart);
        itemKind = ikLI;
    }
    fList->SetType(type);
    fList->SetListKind(kind);
    fList->SetStart(start);
    fList->SetItemKinds(itemKind);
    TDialog::CmOk();
}
