#pragma once
// "Set Background Image" (dialog 56): the file of the page's background
// picture (edit 101), which "Browse..." (102) can choose with the file-open
// dialog for pictures. OK puts the whole file name into the caller's text
// and ends with 1; Cancel and closing end with 2 and leave
// it untouched. What follows a change (the link, the modified mark, loading
// the picture) is the caller's.
//
// File names keep their case: on this system a name in other letters names
// another file.

#include "dialogs/qt/TDialog.h"

#include <string>

class TBGImageDlg : public TDialog
{
    Q_OBJECT

  public:
    enum : int { IdFileName = 101, IdBrowse = 102 };
    // The most characters that can be typed into the file name; a longer
    // path given or browsed for is kept whole (a cut one names another file).
    static constexpr std::size_t kNameLimit = 255;
    // What the file-open dialog of Browse asks with.
    static const char* const kBrowseTitle;
    static const char* const kBrowseFilter;
    static const unsigned kBrowseFlags;

    // path: code page 1252, not owned; it must outlive the dialog.
    TBGImageDlg(QWidget* parent, std::string* path);

  protected:
    void SetupWindow() override;
    void Command(int id) override;
    void CmOk() override;
    // A chosen file replaces edit 101; a cancelled choice leaves it as it was.
    virtual void CmBrowse();

  private:
    std::string* fPath;
};
