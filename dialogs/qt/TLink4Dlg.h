#pragma once
// "Link to e-mail address" (dialog 61): asks for a mail link in edit 102 (an
// empty text proposes "mailto:"). OK puts the field's text into the caller's
// text as it stands and ends with 1; Cancel and closing end with 2 and leave it
// untouched.

#include "dialogs/qt/TDialog.h"

#include <string>

class TLink4Dlg : public TDialog
{
    Q_OBJECT

  public:
    enum : int { IdAddress = 102 };
    // The most characters that can be typed into the field; a longer text
    // given is kept whole.
    static constexpr int kFieldLimit = 255;
    static const char* const kProposal;

    // text: code page 1252, not owned; it must outlive the dialog.
    TLink4Dlg(QWidget* parent, std::string* text);

  protected:
    void SetupWindow() override;
    void CmOk() override;

  private:
    std::string* fText;
};
