#pragma once
// "List Properties" (dialog 41): makes a list a bulleted (Circle, Square),
// lettered, roman, numbered or definition (None) list, and sets the number it
// starts at. The start edit of the chosen style is the only one enabled; it
// is checked on OK (a letter by the picture "?", the numbers in 1 to 99),
// then the list's kind, TYPE, START and its items' kinds are written and the
// dialog ends with 1. Cancel and closing end with 2 and change nothing.
//
// A list without TYPE opens on what it looks like: a UL on "Circle" (the
// default bullet), an OL on "Numbers" from its start, a DL on "None". OK with
// every control as set-up showed it leaves the list as it was: its kind, its
// TYPE or none, its START or none and its items' kinds.
//
// The carried start survives changes of style: every style button first takes
// the start the enabled edit shows (a letter counts A or a as 1), and the new
// style shows it in its own way. One capitalize flag serves both "Capitalize"
// boxes.

#include "dialogs/qt/TDialog.h"

class TStorageObjectList;

class TListDlgmy : public TDialog
{
    Q_OBJECT

  public:
    enum : int {
        IdCircle = 103,
        IdSquare = 104,
        IdAlphabetic = 105,
        IdRoman = 106,
        IdNumbers = 107,
        IdNone = 108,
        IdLetter = 110,
        IdRomanStart = 102,
        IdNumberStart = 111,
        IdCapitalizeLetters = 109,
        IdCapitalizeNumerals = 112,
        IdLetterLabel = 19129,
        IdRomanLabel = 19130,
        IdNumberLabel = 19131,
        IdLetterHint = 19132,
        IdRomanHint = 19133,
        IdNumberHint = 19134,
    };
    // The most characters that can be typed into the roman or numbers edit;
    // OK stores the whole text the validator checked.
    static constexpr int kNumberChars = 9;

    // list: not owned, may be null (the carried start is then 1); a list must
    // outlive the dialog.
    TListDlgmy(QWidget* parent, TStorageObjectList* list);

    int CarriedStart() const { return fCarriedStart; }
    int CapitalizeFlag() const { return fCapitalize; }
    // The start the enabled edit shows, or the carried start when it shows none.
    int CurrentStart() const;

  protected:
    void SetupWindow() override;
    void Command(int id) override;
    void CmOk() override;
    // The enabled start edit alone: the disabled ones are empty and unused.
    bool CanClose() override;

  private:
    // Which start edit, capitalize box and labels a style uses.
    enum TStartField { sfNone, sfLetter, sfRoman, sfNumber };
    // Enables the controls of field and disables the others; empties the
    // other start edits.
    void ShowStartField(TStartField field);
    // "%c" of the carried start as a letter: A for 1 with capitals, a without.
    void ShowLetter();
    void CmStyle(int id);
    void CmCapitalizeLetters();

    TStorageObjectList* fList;
    int fCarriedStart;
    int fCapitalize = 0;
};
