#pragma once
// "Document information" (dialog 1): the page's head elements other than the
// title (edit 128) and the BODY attributes that no other property models
// (edit 129), each as free text. OK replaces both texts, marks the page's
// view modified and ends with 1; Cancel and closing end with 2 and change
// nothing. Line breaks come back as CR LF.

#include "dialogs/qt/TDialog.h"

class TStorageObjectMain;

class TDocInfoDlg : public TDialog
{
    Q_OBJECT

  public:
    enum : int { IdHeadText = 128, IdBodyAttributes = 129 };

    // root: not owned; it must outlive the dialog. parent is the title dialog.
    TDocInfoDlg(QWidget* parent, TStorageObjectMain* root);

  protected:
    void SetupWindow() override;
    void CmOk() override;

  private:
    TStorageObjectMain* fRoot;
};
