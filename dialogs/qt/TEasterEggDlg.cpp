/*
 * Paints a picture from the program's resources over the dialog's background, scaled to a
 * rectangle that follows the dialog's outer size.
 */
#include "dialogs/qt/TEasterEggDlg.h"

#include "resources/SmallDialogTemplates.h"

#include <QPainter>

TEasterEggDlg::TEasterEggDlg(QWidget* parent)
    : TDialog(parent, kPictureDialog),
      fPicture(QStringLiteral(":/dialogs/") + QString::fromLatin1(kPictureDialogBitmap) +
               QStringLiteral(".png"))
{
}

TRect TEasterEggDlg::PictureRect() const
{
    const QRect outer = frameGeometry();
    // An outer size of 300 x 200 gives 294 x 160 at (3, 3), leaving 37 pixels below.
    return TRect(TPoint(3, 3), TSize(outer.width() - 6, outer.height() - 40));
}

void TEasterEggDlg::paintEvent(QPaintEvent* event)
{
    TDialog::paintEvent(event);
    // The client area lies inside the frame; the picture is placed in outer
    // coordinates.
    const QPoint client = geometry().topLeft() - frameGeometry().topLeft();
    // With the client area at (4, 24) in the frame, (3, 3) becomes (-1, -21).
    const TRect place = PictureRect().OffsetBy(-client.x(), -client.y());
    if (place.IsEmpty() || fPicture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(QRect(place.left, place.top, place.Width(), place.Height()), fPicture);
}
