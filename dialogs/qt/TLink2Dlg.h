#pragma once
// "Link to another page" (dialog 59): asks for a file name (edit 101), which
// "Browse..." (102) can choose with the file-open dialog, and an optional
// target within that file (edit 103). OK puts the file name, and "#" and the
// target when one was given, into the caller's text and ends with 1; Cancel and
// closing end with 2 and leave it untouched.

#include "dialogs/qt/TDialog.h"

#include <memory>
#include <string>

struct TOpenSaveData;

class TLink2Dlg : public TDialog
{
    Q_OBJECT

  public:
    enum : int { IdFileName = 101, IdBrowse = 102, IdTarget = 103 };
    // The most characters that can be typed into each field; a longer text
    // given or browsed for is kept whole.
    static constexpr int kFieldLimit = 259;
    // What the file-open dialog of Browse asks with.
    static const char* const kBrowseTitle;
    static const char* const kBrowseFilter;
    static const unsigned kBrowseFlags;

    // text: code page 1252, not owned; it must outlive the dialog.
    TLink2Dlg(QWidget* parent, std::string* text);
    ~TLink2Dlg() override;

  protected:
    void SetupWindow() override;
    void Command(int id) override;
    void CmOk() override;
    // Runs the file-open dialog unless this dialog's one is already open; a
    // chosen file replaces edit 101, a cancelled choice leaves it as it was.
    void CmBrowse();

  private:
    std::string* fText;
    // The file-open dialog's data, owned while Browse runs and null otherwise.
    std::unique_ptr<TOpenSaveData> fOpenSaveData;
};
