#pragma once
// The hidden picture dialog of the about box: bitmap 3 stretched over the
// window, less a margin of 3 pixels at the sides and the top and a band of 37
// pixels at the bottom for the OK button, on every repaint.

#include "dialogs/qt/TDialog.h"

#include <QPixmap>

class TEasterEggDlg : public TDialog
{
    Q_OBJECT

  public:
    explicit TEasterEggDlg(QWidget* parent);

    // Where the picture goes, in the window's outer coordinates (frame included):
    // x 3, y 3, outer width - 6 wide, outer height - 40 high.
    TRect PictureRect() const;
    const QPixmap& Picture() const { return fPicture; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap fPicture;
};
