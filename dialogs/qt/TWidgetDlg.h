#pragma once
// The dialogs of the form fields, one per input type. Each shows the field's
// NAME (or, when it has none, a name its form proposes), its VALUE and its
// sizes, and on OK writes them back and sets the field's type last, ending
// with 1; Cancel and closing end with 2 and change nothing. A number box that
// its range validator refuses keeps the dialog open with the focus in it.
//
// A NAME goes to the field through SetName, which keeps the form's registry up
// to date and may open the duplicate-name warning while OK runs. Only the
// radio button's VALUE goes through SetValue; the other dialogs replace the
// text of the field's value string, so those values stay unregistered. An
// empty number box stores -1 (absent).
//
// What the user left as set-up showed it stays as the field had it: a NAME or
// VALUE is not registered again, a number shown in place of an absent one
// stays absent, and the checked state stays as it was read.

#include "dialogs/qt/TDialog.h"

#include <string>

class TStorageObjectForm;
class TStorageObjectInput;

class TWidgetDlg : public TDialog
{
    Q_OBJECT

  public:
    // field: not owned; it must outlive the dialog.
    TWidgetDlg(QWidget* parent, TStorageObjectInput* field, const TDialogTemplate& dialogTemplate);

    // The most characters that can be typed into a number box; OK stores the
    // whole text the validator checked.
    static constexpr int kNumberChars = 9;

  protected:
    // Ends with 1; the subclasses write back first.
    void CmOk() override;

    TStorageObjectForm* Form() const;
    // The field's NAME, or the form's proposal for kind; empty without a form.
    std::string NameOrProposal(int kind) const;
    // "%d" of value, or unset when value is below 0.
    static std::string NumberText(int value, const std::string& unset = std::string());
    // -1 for an empty box, else the number its whole text reads as.
    int NumberOf(int id) const;
    // The number of box id for a setter of the field, unless the box shows
    // what it showed at set-up.
    template <class TSetter> void StoreNumber(int id, TSetter setter)
    {
        if (!IsAsShown(id))
            (fField->*setter)(NumberOf(id));
    }
    // Gives the field a new NAME from box id, unless the box still shows the
    // field's own NAME.
    void StoreName(int id);
    // The checked state from the radio buttons checked and unchecked, unless
    // they show what they showed at set-up.
    void StoreChecked(int checked, int unchecked);
    // Replaces the text of the field's VALUE with box id's, unregistered.
    void StoreValueText(int id);

    TStorageObjectInput* fField;
};

// Dialog 46, kind 0: box 110 the name; 197 "Checked", 198 "Unchecked". OK
// gives a field without a value the value "CHECKED".
class TCheckboxDlg : public TWidgetDlg
{
    Q_OBJECT

  public:
    enum : int { IdName = 110, IdChecked = 197, IdUnchecked = 198 };
    TCheckboxDlg(QWidget* parent, TStorageObjectInput* field);

  protected:
    void SetupWindow() override;
    void CmOk() override;
};

// Dialog 47, kind 1: combo box 103 the group (the field's NAME first, then
// the form's other groups), 104 "New group" proposes a new group name, box
// 102 the button's value; 199 "Checked", 200 "Unchecked".
class TRadioDlg : public TWidgetDlg
{
    Q_OBJECT

  public:
    enum : int {
        IdGroup = 103,
        IdNewGroup = 104,
        IdValue = 102,
        IdChecked = 199,
        IdUnchecked = 200
    };
    static constexpr int kGroupLimit = 255;
    TRadioDlg(QWidget* parent, TStorageObjectInput* field);

  protected:
    void SetupWindow() override;
    void Command(int id) override;
    void CmOk() override;

  private:
    void CmNewGroup();
};

// Dialogs 48 (submit) and 49 (reset): box 110 the button's label, its VALUE.
// The NAME is not touched.
class TSubmitDlg : public TWidgetDlg
{
    Q_OBJECT

  public:
    enum : int { IdLabel = 110 };
    TSubmitDlg(QWidget* parent, TStorageObjectInput* field);

  protected:
    void SetupWindow() override;
    void CmOk() override;
};

class TResetDlg : public TWidgetDlg
{
    Q_OBJECT

  public:
    enum : int { IdLabel = 110 };
    TResetDlg(QWidget* parent, TStorageObjectInput* field);

  protected:
    void SetupWindow() override;
    void CmOk() override;
};

// Dialog 55, kind 4: box 110 the name, 111 the default text, 112 the width
// (SIZE, "20" when unset), 113 the most characters (MAXLENGTH, "256" when
// unset), both 0 to 256.
class TTextDlg : public TWidgetDlg
{
    Q_OBJECT

  public:
    enum : int { IdName = 110, IdValue = 111, IdWidth = 112, IdMaxLength = 113 };
    TTextDlg(QWidget* parent, TStorageObjectInput* field);

  protected:
    void SetupWindow() override;
    void CmOk() override;
};

// Dialog 54, kind 5: box 110 the name, 113 the default text (several lines),
// 111 the width in characters (MAXLENGTH) and 112 the lines down (SIZE), both
// 0 to 256 and empty while unset.
class TMultilineTextDlg : public TWidgetDlg
{
    Q_OBJECT

  public:
    enum : int { IdName = 110, IdColumns = 111, IdRows = 112, IdValue = 113 };
    TMultilineTextDlg(QWidget* parent, TStorageObjectInput* field);

  protected:
    void SetupWindow() override;
    void CmOk() override;
};

// Dialog 53, kind 6: box 112 the name, 111 the value.
class THiddenDlg : public TWidgetDlg
{
    Q_OBJECT

  public:
    enum : int { IdName = 112, IdValue = 111 };
    THiddenDlg(QWidget* parent, TStorageObjectInput* field);

  protected:
    void SetupWindow() override;
    void CmOk() override;
};

// Dialog 52, kind 7: box 110 the name, 111 the default password (shown as
// typed), 112 the box size (SIZE, "20" when unset, 0 to 256).
class TPasswordDlg : public TWidgetDlg
{
    Q_OBJECT

  public:
    enum : int { IdName = 110, IdValue = 111, IdSize = 112 };
    TPasswordDlg(QWidget* parent, TStorageObjectInput* field);

  protected:
    void SetupWindow() override;
    void CmOk() override;
};
