#pragma once
// The one place where the model's value types meet Qt's. Every Qt file
// converts through these helpers, so geometry, colours, text and pictures
// cross the boundary the same way everywhere.

#include "platform/CodePage1252.h"
#include "platform/TPixelImage.h"
#include "platform/Types.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <string>

// Geometry. TRect excludes its right and bottom edges, as QRect's width and
// height do: TRect(l, t, r, b) is QRect(l, t, r - l, b - t).
inline QPoint ToQPoint(const TPoint& p)
{
    return QPoint(p.x, p.y);
}
inline TPoint ToTPoint(const QPoint& p)
{
    return TPoint(p.x(), p.y());
}
inline QSize ToQSize(const TSize& s)
{
    return QSize(s.cx, s.cy);
}
inline TSize ToTSize(const QSize& s)
{
    return TSize(s.width(), s.height());
}
inline QRect ToQRect(const TRect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}
inline TRect ToTRect(const QRect& r)
{
    return TRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
}

// Colours. The top byte of a COLORREF (the palette-relative mark) has no
// meaning on a true-colour surface and is dropped.
inline QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline COLORREF ToColorRef(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}
// A QRgb (0xAARRGGBB) of a surface pixel, its alpha dropped.
inline COLORREF QRgbToColorRef(QRgb p)
{
    return RGB(qRed(p), qGreen(p), qBlue(p));
}
inline QRgb ColorRefToQRgb(COLORREF c)
{
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Text. The model's code page 1252 bytes to Unicode: every byte has a character.
inline QChar ToQChar(char byte)
{
    return QChar(char16_t(CodePage1252ToUnicode(byte)));
}
inline QString ToQString(const std::string& cp1252)
{
    QString out;
    out.reserve(int(cp1252.size()));
    for (char c : cp1252)
        out.append(ToQChar(c));
    return out;
}
// Unicode to code page 1252: a character the code page lacks becomes
// `replacement`, and *complete (when given) tells whether that happened.
inline std::string ToCodePage1252(const QString& text, bool* complete = nullptr,
                                  char replacement = '?')
{
    std::string out;
    bool all = true;
    const std::u32string points = text.toStdU32String();
    out.reserve(points.size());
    for (char32_t cp : points) {
        int byte = UnicodeToCodePage1252(cp);
        if (byte == kNoCharacter) {
            all = false;
            out.push_back(replacement);
        } else {
            out.push_back(char(byte));
        }
    }
    if (complete)
        *complete = all;
    return out;
}

// Pictures. TPixelImage and QImage::Format_ARGB32 hold the same 0xAARRGGBB
// words. The view returned by ToQImageView shares the picture's memory and is
// valid only while the picture lives unchanged.
inline QImage ToQImageView(const TPixelImage& image)
{
    if (image.IsNull())
        return QImage();
    return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                  image.width * 4, QImage::Format_ARGB32);
}
inline QImage ToQImage(const TPixelImage& image)
{
    return ToQImageView(image).copy();
}
inline TPixelImage ToPixelImage(const QImage& image)
{
    if (image.isNull())
        return TPixelImage();
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    TPixelImage out(argb.width(), argb.height(), 0);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            out.SetPixel(x, y, row[x]);
    }
    return out;
}
