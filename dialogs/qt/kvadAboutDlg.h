#pragma once
// The about box: the product's name and version and the copyright line, read
// from a version block when the box is set up (the program's own unless told
// otherwise). A right double-click on the box itself with Shift or Ctrl held
// opens the hidden picture dialog over it.

#include "dialogs/qt/TDialog.h"

struct TVersionBlock;

class kvadAboutDlg : public TDialog
{
    Q_OBJECT

  public:
    // block null: a program without a version block.
    explicit kvadAboutDlg(QWidget* parent);
    kvadAboutDlg(QWidget* parent, const TVersionBlock* block);

    // A right double-click on the box (not on a control); keys holds the
    // MK_SHIFT (4) and MK_CONTROL (8) bits of the message.
    void EvRButtonDblClk(unsigned keys);

  protected:
    void SetupWindow() override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    const TVersionBlock* fBlock;
};

// The about box over the active window, modal; answers its end code.
int RunAboutDialog();
