#include "platform/qt/TQtDC.h"

#include "platform/qt/QtConvert.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QPolygon>
#include <QRawFont>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>

// A font description made real once per process: the QFont, the raw font that
// maps characters to glyphs, and the measures the device answers.
struct TQtDC::TRealizedFont {
    QFont font;
    // The numbers in glyphs are meaningful only together with this font.
    QRawFont raw;
    TTextMetrics metrics;
    // Advance widths by code page 1252 byte, without the extra character spacing.
    std::array<int, 256> widths{};
    // Glyph numbers by the same byte; 0 means the font has none, and DrawText then leaves the
    // place blank.
    std::array<quint32, 256> glyphs{};
};

namespace
{

// Used when a font description gives a height of 0.
constexpr int kDefaultCellHeight = 16;

// The largest pixel size whose ascent plus descent stays within the cell.
int PixelSizeForCell(QFont font, int cell)
{
    font.setPixelSize(cell);
    int height = QFontMetrics(font).height();
    // Assumes that height grows in proportion to size: if 16 pixels measure 19 high, a cell of 16
    // starts at (256 + 9) / 19 = 13. The loop then corrects for rounding in the real font.
    int size = height > 0 ? std::max(1, (cell * cell + height / 2) / height) : cell;
    for (int tries = 0; tries < 8; ++tries) {
        font.setPixelSize(size);
        height = QFontMetrics(font).height();
        if (height > cell && size > 1)
            --size;
        else if (height < cell) {
            // The next size is tried before it is taken; otherwise the loop could swing between
            // one size too small and one too large.
            font.setPixelSize(size + 1);
            if (QFontMetrics(font).height() > cell)
                break;
            ++size;
        } else
            break;
    }
    return size;
}

// Must contain every field that RealizeFont uses, or two different fonts would share one entry.
// The face name comes last, so whatever characters it has cannot be mistaken for another field.
std::string FontKey(const TFontSpec& s)
{
    return std::to_string(s.height) + '|' + std::to_string(s.weight) + '|' + char('0' + s.italic) +
           char('0' + s.underline) + char('0' + s.strikeOut) + '|' + s.faceName;
}

// Which codes a face's first font lacks that a fallback font of the face
// has, found at the first size the face is realised at: its font files, and
// so what each code maps to, do not change with the size. Asking the font
// (its fallbacks included) for each code at each size searched the fallback
// fonts for every code the first font lacks, size after size.
struct TFaceCover {
    std::array<bool, 256> known{};
    std::array<bool, 256> inFallback{};
};

TFaceCover& CoverOfFace(const TFontSpec& desc, const QRawFont& raw)
{
    static auto* table = new std::map<std::string, TFaceCover>;
    std::string key = std::to_string(desc.weight) + '|' + char('0' + desc.italic) +
                      char('0' + desc.underline) + char('0' + desc.strikeOut) + '|' +
                      desc.faceName + '|' + raw.familyName().toStdString() + '|' +
                      raw.styleName().toStdString();
    return (*table)[key];
}

// The glyph of every code in the first font, and every code's advance as
// the font with its fallbacks answers it: the first font's own advance
// where it has the glyph or no fallback has one, else the fallback's.
void MeasureCharacters(const TFontSpec& desc, const QFontMetrics& fm, TQtDC::TRealizedFont& font)
{
    std::array<QChar, 256> chars;
    for (int code = 0; code < 256; ++code)
        chars[std::size_t(code)] = ToQChar(char(code));
    int count = 256;
    if (!font.raw.isValid() ||
        !font.raw.glyphIndexesForChars(chars.data(), 256, font.glyphs.data(), &count) ||
        count != 256) {
        for (int code = 0; code < 256; ++code) {
            const QChar ch = chars[std::size_t(code)];
            font.widths[std::size_t(code)] = fm.horizontalAdvance(ch);
            QList<quint32> glyph = font.raw.glyphIndexesForString(QString(ch));
            font.glyphs[std::size_t(code)] = glyph.isEmpty() ? 0 : glyph.front();
        }
        return;
    }
    std::array<QPointF, 256> advances;
    if (!font.raw.advancesForGlyphIndexes(font.glyphs.data(), advances.data(), 256,
                                          QRawFont::SeparateAdvances))
        advances.fill(QPointF());
    TFaceCover& cover = CoverOfFace(desc, font.raw);
    for (std::size_t code = 0; code < 256; ++code) {
        const QChar ch = chars[code];
        if (ch.category() == QChar::Mark_NonSpacing) {
            font.widths[code] = 0;
            continue;
        }
        if (font.glyphs[code] == 0) {
            if (!cover.known[code]) {
                cover.inFallback[code] = fm.inFontUcs4(ch.unicode());
                cover.known[code] = true;
            }
            if (cover.inFallback[code]) {
                font.widths[code] = fm.horizontalAdvance(ch);
                continue;
            }
        }
        font.widths[code] = qRound(advances[code].x());
    }
}

// Realised fonts stay for the whole run: a page uses a handful of formats
// (the font cache's slots), and the user-interface thread alone draws. The
// table is never destroyed: its Qt fonts must not outlive the application's
// font database, which goes before static destruction.
const TQtDC::TRealizedFont* RealizeFontByKey(const TFontSpec& desc)
{
    static auto* table = new std::map<std::string, std::unique_ptr<TQtDC::TRealizedFont>>;
    std::unique_ptr<TQtDC::TRealizedFont>& slot = (*table)[FontKey(desc)];
    if (slot)
        return slot.get();
    slot = std::make_unique<TQtDC::TRealizedFont>();
    QFont font(ToQString(desc.faceName));
    font.setStyleHint(QFont::AnyStyle, QFont::PreferMatch);
    font.setWeight(QFont::Weight(std::clamp(desc.weight, 1, 1000)));
    font.setItalic(desc.italic);
    font.setUnderline(desc.underline);
    font.setStrikeOut(desc.strikeOut);
    font.setKerning(false);
    int em = desc.height < 0
                 ? -desc.height
                 : PixelSizeForCell(font, desc.height > 0 ? desc.height : kDefaultCellHeight);
    font.setPixelSize(std::max(em, 1));
    slot->font = font;
    slot->raw = QRawFont::fromFont(font);

    QFontMetrics fm(font);
    TTextMetrics& m = slot->metrics;
    m.tmAscent = fm.ascent();
    m.tmDescent = fm.descent();
    m.tmHeight = m.tmAscent + m.tmDescent;
    m.tmInternalLeading = std::max(0, m.tmHeight - font.pixelSize());
    m.tmExternalLeading = std::max(0, fm.leading());
    m.tmAveCharWidth = fm.averageCharWidth();
    m.tmMaxCharWidth = fm.maxWidth();
    MeasureCharacters(desc, fm, *slot);
    return slot.get();
}

// The fonts met last answer without a key being made: a layout switches
// between a page's few formats at every run of another style.
const TQtDC::TRealizedFont* RealizeFont(const TFontSpec& desc)
{
    struct TRecent {
        TFontSpec asked;
        const TQtDC::TRealizedFont* font;
    };
    static std::array<TRecent, 8> recent;
    static std::size_t recentUsed = 0, recentNext = 0;
    for (std::size_t i = 0; i < recentUsed; ++i)
        if (recent[i].asked == desc)
            return recent[i].font;
    const TQtDC::TRealizedFont* font = RealizeFontByKey(desc);
    recent[recentNext] = TRecent{desc, font};
    recentNext = (recentNext + 1) % recent.size();
    recentUsed = std::min(recentUsed + 1, recent.size());
    return font;
}

QPainter::CompositionMode CompositionFor(TRop2 rop)
{
    switch (rop) {
    case TRop2::Not:
        return QPainter::RasterOp_NotDestination;
    case TRop2::XorPen:
        return QPainter::RasterOp_SourceXorDestination;
    case TRop2::NotXorPen:
        return QPainter::RasterOp_NotSourceXorDestination;
    case TRop2::CopyPen:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

} // namespace

TQtDC::TQtDC(QImage& image) : fImage(&image)
{
    Realize();
}

TQtDC::TQtDC(const TSize& size)
    : fOwnedImage(std::max(size.cx, 0), std::max(size.cy, 0), QImage::Format_RGB32),
      fImage(&fOwnedImage)
{
    fOwnedImage.fill(Qt::white);
    Realize();
}

TQtDC::~TQtDC() = default;

std::unique_ptr<TDC> TQtDC::CreateCompatible(const TSize& size) const
{
    return std::make_unique<TQtDC>(size);
}

TSize TQtDC::GetSurfaceSize() const
{
    return TSize(fImage->width(), fImage->height());
}

const TQtDC::TRealizedFont& TQtDC::Font() const
{
    if (fFont == nullptr)
        fFont = RealizeFont(GetFontSpec());
    return *fFont;
}

void TQtDC::SelectFont(const TFont& font)
{
    if (IsFontSelected(font))
        return;
    TDC::SelectFont(font);
    Realize();
}

void TQtDC::RestoreDC()
{
    // The base class goes first, so that Realize sees the font that was brought back.
    TDC::RestoreDC();
    Realize();
}

namespace
{

// A painter on the surface with the device context's clip and origin; logical
// coordinates go in. The raster operations of Qt also invert the alpha byte,
// which an RGB32 surface must keep at 0xFF, so the touched area gets it back.
class TSurfacePainter
{
  public:
    TSurfacePainter(QImage& image, const TRect& deviceClip, const TPoint& origin, TRop2 rop)
        : fImage(image), fClip(deviceClip), fOrigin(origin), fRop(rop), fPainter(&image)
    {
        fPainter.setRenderHint(QPainter::Antialiasing, false);
        // The clip is in device coordinates and so must be set before the translation, which would
        // shift it.
        fPainter.setClipRect(ToQRect(deviceClip));
        // With the origin at (0, 100), logical y = 130 lands on row 30.
        fPainter.translate(-origin.x, -origin.y);
        fPainter.setCompositionMode(CompositionFor(rop));
    }
    ~TSurfacePainter()
    {
        // The painter must let go of the image before its rows are written directly.
        fPainter.end();
        if (fRop == TRop2::CopyPen || fImage.format() != QImage::Format_RGB32)
            return;
        // Only the area announced through Touch is mended, so a caller drawing with another
        // operation than CopyPen must announce all it may change. Logical bounds become device
        // ones here and are cut to the clip.
        TRect area = fTouched.OffsetBy(-fOrigin.x, -fOrigin.y).Intersection(fClip);
        for (int y = area.top; y < area.bottom; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(fImage.scanLine(y));
            for (int x = area.left; x < area.right; ++x)
                row[x] |= 0xFF000000u;
        }
    }
    QPainter& operator*() { return fPainter; }
    QPainter* operator->() { return &fPainter; }
    // Logical bounds of what the drawing may touch.
    void Touch(const TRect& logical) { fTouched = fTouched.Union(logical); }

  private:
    QImage& fImage;
    TRect fClip;
    TPoint fOrigin;
    TRop2 fRop;
    QPainter fPainter;
    TRect fTouched;
};

// Each point counts as a 1 by 1 rectangle, because right and bottom edges are exclusive and a bare
// point would be empty. The margin makes room for the pen's width.
TRect Bounds(const std::vector<TPoint>& points, int margin)
{
    TRect r;
    for (const TPoint& p : points)
        r = r.Union(TRect(p.x, p.y, p.x + 1, p.y + 1));
    return r.InflatedBy(margin, margin);
}

QPen ToQPen(const TPen& pen, bool cosmetic)
{
    if (pen.IsNull())
        return QPen(Qt::NoPen);
    QPen q(ToQColor(pen.color));
    // Cosmetic outlines, used for ellipses and polygons, are one pixel wide whatever the pen says.
    q.setWidth(cosmetic ? 1 : std::max(pen.width, 1));
    // Qt's default square cap would carry a line half its width beyond the end point.
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    if (pen.style == TPenStyle::Dot) {
        q.setWidth(1);
        q.setDashPattern({1.0, 1.0});
    }
    return q;
}

QBrush ToQBrush(const TBrush& brush)
{
    if (brush.IsNull())
        return QBrush(Qt::NoBrush);
    return QBrush(ToQColor(brush.color));
}

// Narrows [first, end), the steps n of a run start + n * step, to those in
// [low, high). A step of 0 keeps all of them or none.
void ClipRun(int start, int step, int low, int high, int& first, int& end)
{
    if (step == 0) {
        if (start < low || start >= high)
            end = first;
        return;
    }
    // With step 1: low <= start + n < high; with -1: low <= start - n < high.
    const int from = step > 0 ? low - start : start - high + 1;
    const int to = step > 0 ? high - start : start - low + 1;
    first = std::max(first, from);
    end = std::min(end, to);
    if (end < first)
        end = first;
}

} // namespace

// One-pixel lines are laid pixel by pixel (Bresenham), the end point left out
// as Windows does, whatever direction the line runs; a dotted pen sets every
// other pixel and, in opaque mode, fills the gaps with the background colour.
// Wider lines end flat at their end point.
void TQtDC::DrawLines(const std::vector<TPoint>& points)
{
    if (fImage->isNull())
        return;
    const TPen& pen = GetPen();
    if (pen.IsNull() || points.size() < 2)
        return;
    bool thin = pen.width <= 1 || pen.style == TPenStyle::Dot;
    TSurfacePainter p(*fImage, DeviceClip(), GetWindowOrg(), GetROP2());
    p.Touch(Bounds(points, std::max(pen.width, 1)));
    if (!thin) {
        p->setPen(ToQPen(pen, false));
        for (std::size_t i = 1; i < points.size(); ++i)
            if (points[i - 1] != points[i])
                p->drawLine(ToQPoint(points[i - 1]), ToQPoint(points[i]));
        return;
    }
    // Only pixels inside the clip are laid, so that the frame of an element
    // as tall as a long page costs what is shown; a dotted pen keeps its
    // phase from the segment's start.
    const TRect visible = GetClipBox();
    QPolygon on, gaps;
    for (std::size_t i = 1; i < points.size(); ++i) {
        TPoint a = points[i - 1], b = points[i];
        if (a.x == b.x || a.y == b.y) {
            const int length = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
            const int sx = b.x > a.x ? 1 : b.x < a.x ? -1 : 0;
            const int sy = b.y > a.y ? 1 : b.y < a.y ? -1 : 0;
            int first = 0, end = length;
            ClipRun(a.x, sx, visible.left, visible.right, first, end);
            ClipRun(a.y, sy, visible.top, visible.bottom, first, end);
            for (int n = first; n < end; ++n)
                (pen.style != TPenStyle::Dot || n % 2 == 0 ? on : gaps)
                    << QPoint(a.x + n * sx, a.y + n * sy);
            continue;
        }
        int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
        int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
        int err = dx + dy;
        for (int n = 0; !(a.x == b.x && a.y == b.y); ++n) {
            if (visible.Contains(a))
                (pen.style != TPenStyle::Dot || n % 2 == 0 ? on : gaps) << ToQPoint(a);
            int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                a.x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                a.y += sy;
            }
        }
    }
    p->setPen(QPen(ToQColor(pen.color), 1));
    p->drawPoints(on);
    if (!gaps.isEmpty() && GetBkMode() == TBkMode::Opaque) {
        p->setPen(QPen(ToQColor(GetBkColor()), 1));
        p->drawPoints(gaps);
    }
}

void TQtDC::LineTo(int x, int y)
{
    DrawLines({GetCurrentPosition(), TPoint(x, y)});
    // The position moves even if nothing was drawn, for instance with a null pen.
    SetPosition(TPoint(x, y));
}

void TQtDC::Polyline(const std::vector<TPoint>& points)
{
    DrawLines(points);
}

void TQtDC::Rectangle(const TRect& r)
{
    if (fImage->isNull())
        return;
    const TPen& pen = GetPen();
    const TBrush& brush = GetBrush();
    if (pen.IsNull()) {
        if (!brush.IsNull()) {
            TSurfacePainter p(*fImage, DeviceClip(), GetWindowOrg(), GetROP2());
            TRect inner(r.left, r.top, r.right - 1, r.bottom - 1);
            p.Touch(inner);
            if (!inner.IsEmpty())
                p->fillRect(ToQRect(inner), ToQBrush(brush));
        }
        return;
    }
    if (r.IsEmpty())
        return;
    int w = pen.style == TPenStyle::Dot ? 1 : std::max(pen.width, 1);
    if (!brush.IsNull()) {
        TSurfacePainter p(*fImage, DeviceClip(), GetWindowOrg(), GetROP2());
        TRect inner = r.InflatedBy(-w, -w);
        p.Touch(inner);
        if (!inner.IsEmpty())
            p->fillRect(ToQRect(inner), ToQBrush(brush));
    }
    if (pen.style == TPenStyle::Dot) {
        DrawLines({{r.left, r.top},
                   {r.right - 1, r.top},
                   {r.right - 1, r.bottom - 1},
                   {r.left, r.bottom - 1},
                   {r.left, r.top}});
        return;
    }
    w = std::min({w, (r.Width() + 1) / 2, (r.Height() + 1) / 2});
    TSurfacePainter p(*fImage, DeviceClip(), GetWindowOrg(), GetROP2());
    p.Touch(r);
    QBrush band(ToQColor(pen.color));
    p->fillRect(ToQRect(TRect(r.left, r.top, r.right, r.top + w)), band);
    p->fillRect(ToQRect(TRect(r.left, r.bottom - w, r.right, r.bottom)), band);
    if (r.Height() > 2 * w) {
        p->fillRect(ToQRect(TRect(r.left, r.top + w, r.left + w, r.bottom - w)), band);
        p->fillRect(ToQRect(TRect(r.right - w, r.top + w, r.right, r.bottom - w)), band);
    }
}

void TQtDC::FillRect(const TRect& r, const TBrush& brush)
{
    if (fImage->isNull())
        return;
    if (brush.IsNull() || r.IsEmpty())
        return;
    // Fills ignore the current raster operation; with CopyPen no alpha needs mending, hence no
    // Touch.
    TSurfacePainter p(*fImage, DeviceClip(), GetWindowOrg(), TRop2::CopyPen);
    p->fillRect(ToQRect(r), ToQBrush(brush));
}

void TQtDC::Ellipse(const TRect& r)
{
    if (fImage->isNull())
        return;
    if (r.IsEmpty())
        return;
    TSurfacePainter p(*fImage, DeviceClip(), GetWindowOrg(), GetROP2());
    p.Touch(r);
    p->setPen(ToQPen(GetPen(), true));
    p->setBrush(ToQBrush(GetBrush()));
    // With a pen, Qt's outline reaches one pixel past the given width and height, so both are
    // reduced by one to stay inside the exclusive edges. Without a pen the full rectangle bounds
    // the fill.
    if (GetPen().IsNull())
        p->drawEllipse(QRectF(r.left, r.top, r.Width(), r.Height()));
    else
        p->drawEllipse(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
}

void TQtDC::Polygon(const std::vector<TPoint>& points)
{
    if (fImage->isNull())
        return;
    if (points.size() < 2)
        return;
    TSurfacePainter p(*fImage, DeviceClip(), GetWindowOrg(), GetROP2());
    p.Touch(Bounds(points, 1));
    QPolygon polygon;
    for (const TPoint& pt : points)
        polygon << ToQPoint(pt);
    p->setPen(ToQPen(GetPen(), true));
    p->setBrush(ToQBrush(GetBrush()));
    // Areas enclosed twice stay open, like the middle of a five-pointed star drawn in one stroke.
    p->drawPolygon(polygon, Qt::OddEvenFill);
}

void TQtDC::InvertRect(const TRect& r)
{
    if (fImage->isNull())
        return;
    if (r.IsEmpty())
        return;
    // Black is only a placeholder, as Not disregards the source. Inverting the same rectangle
    // twice restores it.
    TSurfacePainter p(*fImage, DeviceClip(), GetWindowOrg(), TRop2::Not);
    p.Touch(r);
    p->fillRect(ToQRect(r), Qt::black);
}

void TQtDC::DrawText(int x, int y, unsigned options, const TRect* rect, const std::string& text)
{
    const TRealizedFont& font = Font();
    const TTextMetrics& m = font.metrics;
    int extra = GetTextCharacterExtra();
    int width = 0;
    for (char c : text)
        width += font.widths[static_cast<unsigned char>(c)] + extra;
    TPoint at = PlaceText(x, y, width, m);
    if (fImage->isNull())
        return;

    TSurfacePainter p(*fImage, DeviceClip(), GetWindowOrg(), TRop2::CopyPen);
    QColor bk = ToQColor(GetBkColor());
    if (rect && (options & ETO_OPAQUE) && !rect->IsEmpty())
        p->fillRect(ToQRect(*rect), bk);
    if (rect && (options & ETO_CLIPPED))
        p->setClipRect(ToQRect(*rect), Qt::IntersectClip);
    if (GetBkMode() == TBkMode::Opaque && width > 0)
        p->fillRect(QRect(at.x, at.y, width, m.tmHeight), bk);
    if (text.empty())
        return;

    QList<quint32> glyphs;
    QList<QPointF> positions;
    int pen = 0;
    for (char c : text) {
        unsigned char code = static_cast<unsigned char>(c);
        // Control characters have no picture; they keep their advance.
        if (code >= 32 && font.glyphs[code] != 0) {
            glyphs.append(font.glyphs[code]);
            positions.append(QPointF(pen, 0));
        }
        pen += font.widths[code] + extra;
    }
    QGlyphRun run;
    run.setRawFont(font.raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setUnderline(GetFontSpec().underline);
    run.setStrikeOut(GetFontSpec().strikeOut);
    p->setPen(ToQColor(GetTextColor()));
    if (!glyphs.isEmpty())
        p->drawGlyphRun(QPointF(at.x, at.y + m.tmAscent), run);
    else if (GetFontSpec().underline || GetFontSpec().strikeOut) {
        // A run of blanks still shows its underline or strike-out.
        QFontMetrics fm(font.font);
        if (GetFontSpec().underline)
            p->fillRect(QRect(at.x, at.y + m.tmAscent + fm.underlinePos(), width,
                              std::max(1, fm.lineWidth())),
                        ToQColor(GetTextColor()));
        if (GetFontSpec().strikeOut)
            p->fillRect(QRect(at.x, at.y + m.tmAscent - fm.strikeOutPos(), width,
                              std::max(1, fm.lineWidth())),
                        ToQColor(GetTextColor()));
    }
}

void TQtDC::TextOut(int x, int y, const std::string& text)
{
    DrawText(x, y, 0, nullptr, text);
}

void TQtDC::ExtTextOut(int x, int y, unsigned options, const TRect* rect, const std::string& text)
{
    DrawText(x, y, options, rect, text);
}

TTextMetrics TQtDC::GetTextMetrics() const
{
    return Font().metrics;
}

std::array<int, 256> TQtDC::GetCharWidths() const
{
    return Font().widths;
}

COLORREF TQtDC::GetPixel(int x, int y) const
{
    TPoint d = ToDevice(x, y);
    // A point outside the clip gives CLR_INVALID, not the colour that lies there.
    if (!DeviceClip().Contains(d))
        return CLR_INVALID;
    return QRgbToColorRef(fImage->pixel(d.x, d.y));
}

void TQtDC::SetPixel(int x, int y, COLORREF color)
{
    TPoint d = ToDevice(x, y);
    // The colour replaces the pixel directly whatever the raster operation, and a point outside
    // the clip is ignored.
    if (DeviceClip().Contains(d))
        fImage->setPixel(d.x, d.y, ColorRefToQRgb(color));
}

TPixelImage TQtDC::ReadPixels(const TRect& block) const
{
    TPixelImage out(std::max(block.Width(), 0), std::max(block.Height(), 0), 0);
    TRect d = ToDevice(block);
    // The clip plays no part here, only the surface edges. Pixels beyond them stay 0, so they are
    // transparent, while those inside are made opaque. A block starting 5 pixels left of the
    // surface has surface column 0 in its own column 5.
    TRect inside = d.Intersection(TRect(0, 0, fImage->width(), fImage->height()));
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x)
            out.SetPixel(x - d.left, y - d.top, 0xFF000000u | fImage->pixel(x, y));
    return out;
}

void TQtDC::DrawImage(int x, int y, const TPixelImage& image)
{
    if (fImage->isNull())
        return;
    if (image.IsNull())
        return;
    TSurfacePainter p(*fImage, DeviceClip(), GetWindowOrg(), TRop2::CopyPen);
    // The view borrows the picture's memory only for the length of this call. Transparent pixels
    // leave the surface as it was.
    p->drawImage(QPoint(x, y), ToQImageView(image));
}

void TQtDC::StretchImage(const TRect& dest, const TPixelImage& image)
{
    if (fImage->isNull())
        return;
    if (image.IsNull() || dest.IsEmpty())
        return;
    TSurfacePainter p(*fImage, DeviceClip(), GetWindowOrg(), TRop2::CopyPen);
    // Each target pixel takes one source pixel unblended, so hard edges stay hard.
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(ToQRect(dest), ToQImageView(image));
}

void TQtDC::BitBlt(int x, int y, int w, int h, const TDC& source, int sx, int sy)
{
    const TQtDC* qt = dynamic_cast<const TQtDC*>(&source);
    if (!qt || qt == this) {
        TDC::BitBlt(x, y, w, h, source, sx, sy);
        return;
    }
    if (w <= 0 || h <= 0 || fImage->isNull())
        return;
    TPoint from = qt->ToDevice(sx, sy);
    TRect sourceRect = TRect(from, TSize(w, h))
                           .Intersection(TRect(0, 0, qt->fImage->width(), qt->fImage->height()));
    if (sourceRect.IsEmpty())
        return;
    TSurfacePainter p(*fImage, DeviceClip(), GetWindowOrg(), TRop2::CopyPen);
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(QPoint(x + sourceRect.left - from.x, y + sourceRect.top - from.y), *qt->fImage,
                 ToQRect(sourceRect));
}
