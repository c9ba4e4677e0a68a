#pragma once
// The question whether a new element goes before or after the first element of
// its container: "Before" ends with 6, "After" (the default button) with 7,
// Cancel, Escape and closing with 2.

#include "dialogs/qt/TDialog.h"

class TBAInsertDlg : public TDialog
{
    Q_OBJECT

  public:
    enum : int { IdAfter = 101, IdBefore = 102 };
    explicit TBAInsertDlg(QWidget* parent);

  protected:
    void Command(int id) override;
};
