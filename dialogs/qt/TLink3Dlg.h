#pragma once
// "Link to a remote page (URL)" (dialog 60): asks for a URL (edit 101; an empty
// text proposes "http://") and an optional target within it (edit 102). OK puts
// the URL, and "#" and the target when one was given, into the caller's text
// and ends with 1; Cancel and closing end with 2 and leave it untouched.

#include "dialogs/qt/TDialog.h"

#include <string>

class TLink3Dlg : public TDialog
{
    Q_OBJECT

  public:
    enum : int { IdUrl = 101, IdTarget = 102 };
    // The most characters that can be typed into each field; a longer text
    // given is kept whole.
    static constexpr int kFieldLimit = 255;
    static const char* const kProposal;

    // text: code page 1252, not owned; it must outlive the dialog.
    TLink3Dlg(QWidget* parent, std::string* text);

  protected:
    void SetupWindow() override;
    void CmOk() override;

  private:
    std::string* fText;
};
