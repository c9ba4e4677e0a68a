#pragma once
// "Create a Target" (dialog 57): asks for a target's name. Shows the caller's
// text in edit 101; OK puts the edited name into it and ends with 1, Cancel
// and closing end with 2 and leave it untouched. An empty field is refused
// with a question: OK returns to the dialog, Cancel ends it as Cancel would.
// A name of blanks only is accepted; the caller trims it.

#include "dialogs/qt/TDialog.h"

#include <string>

class TAnchor2Dlg : public TDialog
{
    Q_OBJECT

  public:
    enum : int { IdName = 101 };
    // The most characters that can be typed into the name; a longer name
    // given is kept whole.
    static constexpr int kNameLimit = 259;
    static const char* const kEmptyNameMessage;

    // text: code page 1252, not owned; it must outlive the dialog.
    TAnchor2Dlg(QWidget* parent, std::string* text);

  protected:
    void SetupWindow() override;
    void CmOk() override;

  private:
    std::string* fText;
};
