#pragma once
// "Form Properties" (dialog 43): a form's ENCTYPE (edit 101), ACTION (edit
// 105, shown relative to the folder of the view's page) and METHOD (radio
// buttons 103 "Get" and 104 "Post"). OK writes all three into the form (an
// ACTION or METHOD left as shown stays as it was) and ends with 1; Cancel and closing end with 2
// and change nothing.

#include "dialogs/qt/TDialog.h"

#include <string>

class TStorageObjectForm;
class TViewServices;

class TFormSetupDlg : public TDialog
{
    Q_OBJECT

  public:
    enum : int { IdEnctype = 101, IdAction = 105, IdGet = 103, IdPost = 104 };

    // form: not owned; it must outlive the dialog. view: the page the form
    // belongs to, whose path the ACTION is shown and read against; may be
    // null (an untitled page), and then the ACTION is shown as it is kept.
    TFormSetupDlg(QWidget* parent, TViewServices* view, TStorageObjectForm* form);

  protected:
    void SetupWindow() override;
    void CmOk() override;

  private:
    std::string PageFolder() const;

    TViewServices* fView;
    TStorageObjectForm* fForm;
};
