#pragma once
// "Link within this page" (dialog 58): asks for the target a link points to.
// The list of combo box 101 holds the page's target names as the view hands
// them, the last registered first; the field shows the caller's text, or else
// the first name of the list. OK puts "#" and the field's text into the
// caller's text (an empty field gives "#") and ends with 1; Cancel and closing
// end with 2 and leave it untouched.

#include "dialogs/qt/TDialog.h"

#include <string>

class QComboBox;
class TViewServices;

class TLink1Dlg : public TDialog
{
    Q_OBJECT

  public:
    enum : int { IdTarget = 101 };
    // The most characters that can be typed into the field; a longer name
    // given is kept whole.
    static constexpr int kNameLimit = 254;

    // view: the page whose targets fill the list, not owned; may be null (an
    // empty list). text: code page 1252, not owned; it must outlive the dialog.
    TLink1Dlg(QWidget* parent, TViewServices* view, std::string* text);

  protected:
    void SetupWindow() override;
    void CmOk() override;

  private:
    std::string* fText;
    TViewServices* fView;
    QComboBox* fTargets; // control 101, owned by the dialog's widgets
};
