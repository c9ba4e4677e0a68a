#pragma once
// "Horizontal Rule Properties" (dialog 38): a rule's thickness (SIZE), length
// (WIDTH), fill and alignment. OK checks both numbers with their range
// validators, writes the four values into the rule and ends with 1; Cancel
// and closing end with 2 and change nothing. A value whose controls show what
// set-up showed stays as the rule had it (a rule without ALIGN shows "Left"). The length is shown
// and read as a number whatever the rule's unit, which the dialog never changes.

#include "dialogs/qt/TDialog.h"

class TStorageObjectHR;

class THRPropertiesDlg : public TDialog
{
    Q_OBJECT

  public:
    enum : int {
        IdThickness = 102,
        IdLength = 104,
        IdSolid = 106,
        IdEngraved = 107,
        IdLeft = 109,
        IdCenter = 110,
        IdRight = 111,
    };
    // The most characters that can be typed into a number box.
    static constexpr int kNumberChars = 9;

    // rule: not owned; it must outlive the dialog.
    THRPropertiesDlg(QWidget* parent, TStorageObjectHR* rule);

  protected:
    void SetupWindow() override;
    void CmOk() override;

  private:
    TStorageObjectHR* fRule;
};
