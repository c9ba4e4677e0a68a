#pragma once
// The " Layout " page of the image properties sheet: ALIGN (radio buttons
// 104 "Top", 105 "Middle", 106 "Bottom"), HSPACE (edit 107), VSPACE (108),
// BORDER (109), WIDTH (110) and HEIGHT (111) of the image element, written
// into it on OK only. An empty edit stands for an absent value (-1). What the
// user left as set-up showed it stays as the image had it: an absent BORDER
// shown as "2", an image aligned LEFT shown as "Bottom".

#include "dialogs/qt/TPropertyPage.h"

class TStorageObjectImage;

class TImageLayoutDlg : public TPropertyPage
{
    Q_OBJECT

  public:
    enum : int {
        IdAlignGroup = 101,
        IdSpaceGroup = 102,
        IdSizeGroup = 103,
        IdTop = 104,
        IdMiddle = 105,
        IdBottom = 106,
        IdHSpace = 107,
        IdVSpace = 108,
        IdBorder = 109,
        IdWidth = 110,
        IdHeight = 111,
    };
    // The most characters that can be typed into a number edit.
    static constexpr int kMaxDigits = 9;

    // image: not owned, outlives the page.
    explicit TImageLayoutDlg(TStorageObjectImage* image);

    // Checks 107, 108, 110, 111 and 109 in this order; the first refused
    // edit has been reported, and the page is current with the focus on it.
    bool CanApply() override;
    bool Apply() override;

  protected:
    void SetupWindow() override;

  private:
    // -1 for an empty edit, else its decimal value.
    int ValueOf(int id) const;

    TStorageObjectImage* fImage;
};
