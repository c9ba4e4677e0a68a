#pragma once
// The " Image " page of the image properties sheet: the picture file (edit
// 101, with "Browse..." 102 beside it) and the text shown instead of the
// picture (edit 103). It writes into the image element on OK only; the
// sheet's builder parses the new file name into the SRC afterwards.
//
// The page counter is an image whose file name is the "Counter" setting: a
// page holds one. Naming an image so while the view already counts a counter
// (another image) is refused before any page writes anything.

#include "dialogs/qt/TPropertyPage.h"

class TStorageObjectImage;

class TImageNameDlg : public TPropertyPage
{
    Q_OBJECT

  public:
    enum : int { IdFileName = 101, IdBrowse = 102, IdAltText = 103 };
    // The most characters that can be typed into the file name and the
    // alternative text; longer ones read from a page or browsed for are kept
    // whole.
    static constexpr std::size_t kMaxText = 255;

    // image: not owned, outlives the page.
    explicit TImageNameDlg(TStorageObjectImage* image);

    bool CanApply() override;
    // The file name into the SRC path (case kept: file names on this system
    // are case-sensitive) and the alternative text into ALT; the view's
    // counter count follows the image becoming or ceasing to be the counter.
    bool Apply() override;
    // A file-open dialog for pictures; the chosen path goes into edit 101,
    // nothing else changes until OK.
    virtual void Browse();

  protected:
    void SetupWindow() override;
    void Command(int id) override;

  private:
    bool WasCounter() const;

    TStorageObjectImage* fImage;
};
