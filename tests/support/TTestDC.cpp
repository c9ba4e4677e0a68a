/*
 * Draws into an array of pixels in memory and logs the calls made on it, so a test can check both
 * what was asked for and what came out. State setters record the call and then leave the keeping
 * of the state to TDC. Drawing methods record logical coordinates, convert them with ToDevice and
 * change fPixels within DeviceClip, mostly through Line, Fill, Plot and PlotCopy. Devices made by
 * CreateCompatible have pixels of their own but share one log, where the surface number tells them
 * apart.
 */
#include "TTestDC.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

namespace
{
constexpr COLORREF kWhite = 0x00FFFFFFu;

COLORREF Plain(COLORREF c)
{
    // Keeps the three colour bytes only, so that complements stay valid colours: ~0x00FFFFFF is
    // 0xFF000000, which becomes 0, black.
    return c & 0x00FFFFFFu;
}

COLORREF FromArgb(std::uint32_t argb)
{
    // ARGB holds red in bits 16 to 23, a COLORREF in its lowest byte, so red and blue change
    // places: 0xFF112233 becomes 0x00332211. The alpha is dropped.
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

std::uint32_t ToArgb(COLORREF c)
{
    // The alpha is set to 255 so that a pixel read from a surface counts as present; BitBlt skips
    // those with alpha 0.
    return 0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
           std::uint32_t(GetBValue(c));
}

COLORREF Blend(COLORREF under, std::uint32_t argb)
{
    unsigned a = argb >> 24;
    if (a == 255)
        return FromArgb(argb);
    auto mix = [a](int top, int bottom) {
        // Adding 127 before the division rounds to the nearest value: white over black at alpha
        // 128 gives (255 * 128 + 127) / 255 = 128.
        return (top * int(a) + bottom * int(255 - a) + 127) / 255;
    };
    return RGB(mix((argb >> 16) & 0xFF, GetRValue(under)),
               mix((argb >> 8) & 0xFF, GetGValue(under)), mix(argb & 0xFF, GetBValue(under)));
}

const char* RopName(TRop2 rop)
{
    switch (rop) {
    case TRop2::Not:
        return "Not";
    case TRop2::XorPen:
        return "XorPen";
    case TRop2::NotXorPen:
        return "NotXorPen";
    case TRop2::CopyPen:
        break;
    }
    return "CopyPen";
}
} // namespace

std::string TTestDC::TCall::ToString() const
{
    std::ostringstream out;
    // Surface 0, the device a test makes itself, has no prefix, while a call on a compatible one
    // reads like: [1] MoveTo 3, 4.
    if (surface != 0)
        out << '[' << surface << "] ";
    out << name;
    for (std::size_t i = 0; i < args.size(); ++i)
        out << (i == 0 ? " " : ", ") << args[i];
    // The two text calls show their quotes even around an empty text, so drawing nothing is still
    // visible as such in the log.
    if (!text.empty() || name == "TextOut" || name == "ExtTextOut")
        out << " \"" << text << '"';
    return out.str();
}

// Starts a new shared log as surface 0. fLog points into fShared, so the log lives as long as some
// device still holds the shared part.
TTestDC::TTestDC(int width, int height, bool printer)
    : TDC(printer), fWidth(std::max(width, 0)), fHeight(std::max(height, 0)), fSurface(0),
      fShared(std::make_shared<TShared>()), fLog(&fShared->log),
      fPixels(std::size_t(fWidth) * std::size_t(fHeight), kWhite)
{
}

// Joins the log of the device it was made from. The surface number must be drawn before shared is
// moved from, and since members are initialised in the order of their declaration, fSurface has to
// be declared before fShared.
TTestDC::TTestDC(int width, int height, std::shared_ptr<TShared> shared)
    : TDC(false), fWidth(std::max(width, 0)), fHeight(std::max(height, 0)),
      fSurface(++shared->surfaces), fShared(std::move(shared)), fLog(&fShared->log),
      fPixels(std::size_t(fWidth) * std::size_t(fHeight), kWhite)
{
}

std::vector<TTestDC::TCall> TTestDC::CallsNamed(const std::string& name) const
{
    std::vector<TCall> found;
    for (const TCall& call : *fLog)
        if (call.name == name)
            found.push_back(call);
    return found;
}

std::string TTestDC::Log() const
{
    std::string out;
    for (const TCall& call : *fLog)
        out += call.ToString() + "\n";
    return out;
}

// Reads the same log as Log but passes over state changes and helper calls, so a test that
// compares it does not depend on how pens or fonts were selected in between.
std::string TTestDC::DrawingLog() const
{
    static const std::set<std::string> kDrawing = {"MoveTo",  "LineTo",  "Rectangle",
                                                   "Ellipse", "TextOut", "BitBlt"};
    std::string out;
    for (const TCall& call : *fLog)
        if (kDrawing.count(call.name))
            out += call.ToString() + "\n";
    return out;
}

void TTestDC::Record(const std::string& name, std::vector<int> args, const std::string& text) const
{
    TCall call;
    call.surface = fSurface;
    call.name = name;
    call.args = std::move(args);
    call.text = text;
    // Copies the state as it is at this moment. The setters record before they call TDC, so the
    // entry for SelectPen has the new pen in args and the one still in use in call.pen. Recording
    // after the base call would change what tests see.
    const TState& s = State();
    call.pen = s.pen;
    call.brush = s.brush;
    call.font = s.font;
    call.textColor = s.textColor;
    call.bkColor = s.bkColor;
    call.bkMode = s.bkMode;
    call.textAlign = s.textAlign;
    call.rop2 = s.rop2;
    call.position = s.position;
    call.windowOrg = s.windowOrg;
    fLog->push_back(std::move(call));
}

TTextMetrics TTestDC::MetricsFor(const TFontSpec& desc)
{
    // A negative and a positive height count alike, and 0 takes the default. The other values
    // follow from the height alone, not from installed fonts: -16 gives height 16, descent 4,
    // ascent 12 and character width 8.
    int h = desc.height < 0 ? -desc.height : (desc.height > 0 ? desc.height : kDefaultHeight);
    TTextMetrics m;
    m.tmHeight = h;
    m.tmDescent = h / 4;
    m.tmAscent = h - h / 4;
    m.tmAveCharWidth = h / 2;
    m.tmMaxCharWidth = h / 2;
    return m;
}

COLORREF TTestDC::DevicePixel(int x, int y) const
{
    // Takes raw device coordinates and disregards the window origin and the clip, unlike GetPixel.
    // Outside the surface it answers 0, which is also the value of a black pixel.
    if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
        return 0;
    return fPixels[std::size_t(y) * fWidth + x];
}

std::unique_ptr<TDC> TTestDC::CreateCompatible(const TSize& size) const
{
    // The entry is logged under this device's surface number; the new device's own calls carry its
    // new number.
    Record("CreateCompatible", {size.cx, size.cy});
    return std::unique_ptr<TDC>(new TTestDC(size.cx, size.cy, fShared));
}

// --- State: recorded, then kept by the base ---------------------------------------

TPen TTestDC::SelectPen(const TPen& pen)
{
    Record("SelectPen", {int(pen.style), pen.width, int(pen.color)});
    return TDC::SelectPen(pen);
}

TBrush TTestDC::SelectBrush(const TBrush& brush)
{
    Record("SelectBrush", {int(brush.style), int(brush.color)});
    return TDC::SelectBrush(brush);
}

void TTestDC::SelectFont(const TFont& font)
{
    const TFontSpec& f = font.Spec();
    Record("SelectFont", {f.height, f.weight, f.italic, f.underline, f.strikeOut}, f.faceName);
    TDC::SelectFont(font);
}

COLORREF TTestDC::SetTextColor(COLORREF color)
{
    Record("SetTextColor", {int(color)});
    return TDC::SetTextColor(color);
}

COLORREF TTestDC::SetBkColor(COLORREF color)
{
    Record("SetBkColor", {int(color)});
    return TDC::SetBkColor(color);
}

TBkMode TTestDC::SetBkMode(TBkMode mode)
{
    Record("SetBkMode", {int(mode)});
    return TDC::SetBkMode(mode);
}

unsigned TTestDC::SetTextAlign(unsigned flags)
{
    Record("SetTextAlign", {int(flags)});
    return TDC::SetTextAlign(flags);
}

TRop2 TTestDC::SetROP2(TRop2 mode)
{
    // The mode's name goes in as the text, so the log can be read without knowing the enum's
    // values.
    Record("SetROP2", {int(mode)}, RopName(mode));
    return TDC::SetROP2(mode);
}

int TTestDC::SetTextCharacterExtra(int extra)
{
    Record("SetTextCharacterExtra", {extra});
    return TDC::SetTextCharacterExtra(extra);
}

TPoint TTestDC::SetWindowOrg(const TPoint& origin)
{
    Record("SetWindowOrg", {origin.x, origin.y});
    return TDC::SetWindowOrg(origin);
}

TPoint TTestDC::SetBrushOrg(const TPoint& origin)
{
    Record("SetBrushOrg", {origin.x, origin.y});
    return TDC::SetBrushOrg(origin);
}

int TTestDC::SaveDC()
{
    Record("SaveDC", {});
    return TDC::SaveDC();
}

void TTestDC::RestoreDC()
{
    // Recorded first, so the entry still holds the state that is about to be given up.
    Record("RestoreDC", {});
    TDC::RestoreDC();
}

void TTestDC::SetClipRect(const TRect& r)
{
    Record("SetClipRect", {r.left, r.top, r.right, r.bottom});
    TDC::SetClipRect(r);
}

void TTestDC::IntersectClipRect(const TRect& r)
{
    Record("IntersectClipRect", {r.left, r.top, r.right, r.bottom});
    TDC::IntersectClipRect(r);
}

void TTestDC::RemoveClip()
{
    Record("RemoveClip", {});
    TDC::RemoveClip();
}

TPoint TTestDC::MoveTo(int x, int y)
{
    Record("MoveTo", {x, y});
    return TDC::MoveTo(x, y);
}

// --- Pixel surface ----------------------------------------------------------------

void TTestDC::PlotCopy(int x, int y, COLORREF color)
{
    // This test is the only bounds check before the index, so DeviceClip must stay within the
    // surface. The drawing mode plays no part here; Plot is the variant that obeys it.
    if (!DeviceClip().Contains(TPoint(x, y)))
        return;
    fPixels[std::size_t(y) * fWidth + x] = Plain(color);
}

void TTestDC::Plot(int x, int y, COLORREF color)
{
    if (!DeviceClip().Contains(TPoint(x, y)))
        return;
    COLORREF& p = fPixels[std::size_t(y) * fWidth + x];
    // Not disregards the colour. In the Not, XorPen and NotXorPen modes, plotting the same pixel
    // twice with the same colour restores it, so shapes drawn in these modes must not touch a
    // pixel twice by accident.
    switch (State().rop2) {
    case TRop2::CopyPen:
        p = Plain(color);
        break;
    case TRop2::Not:
        p = Plain(~p);
        break;
    case TRop2::XorPen:
        p = Plain(p ^ color);
        break;
    case TRop2::NotXorPen:
        p = Plain(~(p ^ color));
        break;
    }
}

void TTestDC::Fill(const TRect& r, COLORREF color, bool withRop)
{
    // Expects device coordinates. Clipping the area first keeps the loops short when a rectangle
    // reaches far outside the surface.
    TRect area = r.Intersection(DeviceClip());
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            withRop ? Plot(x, y, color) : PlotCopy(x, y, color);
}

// Bresenham from `from` towards `to`, `to` left out; dotted pens set every
// other pixel and, in opaque mode, fill the gaps with the background colour.
void TTestDC::Line(TPoint from, TPoint to, const TPen& pen)
{
    if (pen.IsNull())
        return;
    int dx = std::abs(to.x - from.x), sx = from.x < to.x ? 1 : -1;
    // dy is kept negative, so err can take both steps by addition. One pass may step in x and in
    // y, which makes a diagonal move.
    int dy = -std::abs(to.y - from.y), sy = from.y < to.y ? 1 : -1;
    int err = dx + dy;
    int x = from.x, y = from.y;
    for (int i = 0; !(x == to.x && y == to.y); ++i) {
        // The count starts at 0 on each line. A dotted line from (0,0) to (4,0) sets x 0 and 2 in
        // the pen colour and, in opaque mode, 1 and 3 in the background colour.
        if (pen.style != TPenStyle::Dot || i % 2 == 0)
            Plot(x, y, pen.color);
        else if (State().bkMode == TBkMode::Opaque)
            Plot(x, y, State().bkColor);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void TTestDC::LineTo(int x, int y)
{
    Record("LineTo", {x, y});
    TPoint from = GetCurrentPosition();
    // The line starts from the current position, so that must be read before SetPosition moves it.
    // The position is kept in logical coordinates and converted anew for each line.
    Line(ToDevice(from.x, from.y), ToDevice(x, y), State().pen);
    SetPosition(TPoint(x, y));
}

void TTestDC::Polyline(const std::vector<TPoint>& points)
{
    std::vector<int> args;
    for (const TPoint& p : points) {
        args.push_back(p.x);
        args.push_back(p.y);
    }
    Record("Polyline", args);
    // The end that one segment leaves out is plotted as the start of the next; the last point
    // itself stays unplotted. The current position is not moved.
    for (std::size_t i = 1; i < points.size(); ++i)
        Line(ToDevice(points[i - 1].x, points[i - 1].y), ToDevice(points[i].x, points[i].y),
             State().pen);
}

void TTestDC::Rectangle(const TRect& rect)
{
    Record("Rectangle", {rect.left, rect.top, rect.right, rect.bottom});
    TRect r = ToDevice(rect);
    const TPen& pen = State().pen;
    // Without a pen the filled area is one pixel smaller at the right and bottom: 0,0,10,10 fills
    // x and y from 0 to 8.
    if (pen.IsNull()) {
        if (!State().brush.IsNull())
            Fill(TRect(r.left, r.top, r.right - 1, r.bottom - 1), State().brush.color, true);
        return;
    }
    int w = std::max(pen.width, 1);
    if (pen.style == TPenStyle::Dot)
        w = 1;
    // The interior is shrunk by the pen width so that brush and border do not overlap, which would
    // mix their colours in the XOR modes.
    if (!State().brush.IsNull())
        Fill(r.InflatedBy(-w, -w), State().brush.color, true);
    if (pen.style == TPenStyle::Dot) {
        TPoint corners[] = {{r.left, r.top},
                            {r.right - 1, r.top},
                            {r.right - 1, r.bottom - 1},
                            {r.left, r.bottom - 1},
                            {r.left, r.top}};
        // Each line leaves out its end, where the next one starts, so the four of them plot every
        // corner once.
        for (int i = 0; i < 4; ++i)
            Line(corners[i], corners[i + 1], pen);
        return;
    }
    // Limits the border to half the size, rounded up, so that a thick pen fills a small rectangle
    // without reaching outside it: with a width of 5 the limit is 3. The side bands run between
    // the top and bottom ones and so leave the corners to them.
    w = std::min({w, (r.Width() + 1) / 2, (r.Height() + 1) / 2});
    Fill(TRect(r.left, r.top, r.right, r.top + w), pen.color, true);
    Fill(TRect(r.left, r.bottom - w, r.right, r.bottom), pen.color, true);
    Fill(TRect(r.left, r.top + w, r.left + w, r.bottom - w), pen.color, true);
    Fill(TRect(r.right - w, r.top + w, r.right, r.bottom - w), pen.color, true);
}

void TTestDC::FillRect(const TRect& rect, const TBrush& brush)
{
    Record("FillRect",
           {rect.left, rect.top, rect.right, rect.bottom, int(brush.style), int(brush.color)});
    // Uses the brush it is given, not the selected one, and copies the colour whatever the drawing
    // mode is.
    if (!brush.IsNull())
        Fill(ToDevice(rect), brush.color, false);
}

// Pixels whose centres lie inside the ellipse take the brush; those of them
// with a neighbour outside take the pen.
void TTestDC::Ellipse(const TRect& rect)
{
    Record("Ellipse", {rect.left, rect.top, rect.right, rect.bottom});
    TRect r = ToDevice(rect);
    // An empty rectangle would make rx or ry zero, and inside divides by both.
    if (r.IsEmpty())
        return;
    double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    double rx = r.Width() / 2.0, ry = r.Height() / 2.0;
    auto inside = [&](int x, int y) {
        // Adding 0.5 tests the pixel's centre. In a 4 by 4 rectangle at the origin, pixel (0,0)
        // gives 0.5625 + 0.5625, above 1 and outside, while (1,0) gives 0.0625 + 0.5625 and is
        // inside, so the corners are cut off.
        double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
        return u * u + v * v <= 1.0;
    };
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            if (!inside(x, y))
                continue;
            bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            // The outline is drawn in single edge pixels whatever the pen's width. With a null pen
            // the edge pixels take the brush instead.
            if (edge && !State().pen.IsNull())
                Plot(x, y, State().pen.color);
            else if (!State().brush.IsNull())
                Plot(x, y, State().brush.color);
        }
}

void TTestDC::Polygon(const std::vector<TPoint>& points)
{
    std::vector<int> args;
    for (const TPoint& p : points) {
        args.push_back(p.x);
        args.push_back(p.y);
    }
    Record("Polygon", args);
    if (points.size() < 3)
        return;
    std::vector<TPoint> dev;
    for (const TPoint& p : points)
        dev.push_back(ToDevice(p.x, p.y));
    if (!State().brush.IsNull()) {
        int top = dev[0].y, bottom = dev[0].y;
        for (const TPoint& p : dev) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        for (int y = top; y < bottom; ++y) {
            // Scan lines run through pixel centres, so a line never meets a vertex, whose y is a
            // whole number.
            double yc = y + 0.5;
            std::vector<double> xs;
            for (std::size_t i = 0; i < dev.size(); ++i) {
                TPoint a = dev[i], b = dev[(i + 1) % dev.size()];
                // Only edges with ends on different sides of the scan line count. This leaves out
                // horizontal edges, for which the division by b.y - a.y would be by zero.
                if ((a.y <= yc) != (b.y <= yc))
                    xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / double(b.y - a.y));
            }
            std::sort(xs.begin(), xs.end());
            // The sorted crossings are taken in pairs, so parts enclosed twice stay empty. A span
            // from 2.3 to 5.5 fills pixels 2, 3 and 4, those whose centres lie inside it.
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
                for (int x = int(xs[i] + 0.5); x + 0.5 < xs[i + 1]; ++x)
                    Plot(x, y, State().brush.color);
        }
    }
    // The modulo closes the outline from the last point back to the first.
    for (std::size_t i = 0; i < dev.size(); ++i)
        Line(dev[i], dev[(i + 1) % dev.size()], State().pen);
}

void TTestDC::InvertRect(const TRect& rect)
{
    Record("InvertRect", {rect.left, rect.top, rect.right, rect.bottom});
    // Works on the pixels directly, without regard to the drawing mode; a second call on the same
    // area restores it.
    TRect area = ToDevice(rect).Intersection(DeviceClip());
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            COLORREF& p = fPixels[std::size_t(y) * fWidth + x];
            p = Plain(~p);
        }
}

// --- Text -------------------------------------------------------------------------

void TTestDC::TextOut(int x, int y, const std::string& text)
{
    Record("TextOut", {x, y}, text);
    TTextMetrics m = GetTextMetrics();
    int width = GetTextExtent(text).cx;
    TPoint at = PlaceText(x, y, width, m);
    // No glyphs are drawn: the text shows up in the log, and in the pixels only as its background
    // cell, and that in opaque mode alone.
    if (State().bkMode == TBkMode::Opaque)
        Fill(ToDevice(TRect(at.x, at.y, at.x + width, at.y + m.tmHeight)), State().bkColor, false);
}

void TTestDC::ExtTextOut(int x, int y, unsigned options, const TRect* rect, const std::string& text)
{
    std::vector<int> args{x, y, int(options)};
    // The rectangle is logged only when there is one, so an entry has either three or seven
    // numbers.
    if (rect) {
        args.insert(args.end(), {rect->left, rect->top, rect->right, rect->bottom});
    }
    Record("ExtTextOut", args, text);
    TTextMetrics m = GetTextMetrics();
    int width = GetTextExtent(text).cx;
    TPoint at = PlaceText(x, y, width, m);
    // ETO_OPAQUE fills the whole rectangle even in transparent mode; the cell behind the text is a
    // separate fill that depends on the background mode.
    if (rect && (options & ETO_OPAQUE))
        Fill(ToDevice(*rect), State().bkColor, false);
    if (State().bkMode == TBkMode::Opaque) {
        TRect cell = ToDevice(TRect(at.x, at.y, at.x + width, at.y + m.tmHeight));
        if (rect && (options & ETO_CLIPPED))
            cell = cell.Intersection(ToDevice(*rect));
        Fill(cell, State().bkColor, false);
    }
}

TTextMetrics TTestDC::GetTextMetrics() const
{
    return MetricsFor(State().font);
}

std::array<int, 256> TTestDC::GetCharWidths() const
{
    std::array<int, 256> widths;
    widths.fill(MetricsFor(State().font).tmAveCharWidth);
    return widths;
}

// --- Pixels and pictures ------------------------------------------------------------

COLORREF TTestDC::GetPixel(int x, int y) const
{
    TPoint d = ToDevice(x, y);
    // Clipped pixels answer CLR_INVALID even where the surface has a colour.
    if (!DeviceClip().Contains(d))
        return CLR_INVALID;
    return fPixels[std::size_t(d.y) * fWidth + d.x];
}

void TTestDC::SetPixel(int x, int y, COLORREF color)
{
    Record("SetPixel", {x, y, int(color)});
    TPoint d = ToDevice(x, y);
    PlotCopy(d.x, d.y, color);
}

TPixelImage TTestDC::ReadPixels(const TRect& block) const
{
    TPixelImage image(std::max(block.Width(), 0), std::max(block.Height(), 0), 0);
    TRect d = ToDevice(block);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            int px = d.left + x, py = d.top + y;
            // Reads past the clip but not past the surface; pixels beyond it are left as the image
            // was created. Reading is not logged.
            if (px >= 0 && py >= 0 && px < fWidth && py < fHeight)
                image.SetPixel(x, y, ToArgb(fPixels[std::size_t(py) * fWidth + px]));
        }
    return image;
}

void TTestDC::DrawImage(int x, int y, const TPixelImage& image)
{
    Record("DrawImage", {x, y, image.width, image.height});
    TPoint d = ToDevice(x, y);
    TRect clip = DeviceClip();
    for (int iy = 0; iy < image.height; ++iy)
        for (int ix = 0; ix < image.width; ++ix) {
            std::uint32_t argb = image.Pixel(ix, iy);
            TPoint p(d.x + ix, d.y + iy);
            // Fully transparent pixels are skipped before blending, and the clip test keeps the
            // index below within the surface.
            if ((argb >> 24) == 0 || !clip.Contains(p))
                continue;
            COLORREF& under = fPixels[std::size_t(p.y) * fWidth + p.x];
            under = Blend(under, argb);
        }
}

void TTestDC::StretchImage(const TRect& dest, const TPixelImage& image)
{
    Record("StretchImage",
           {dest.left, dest.top, dest.right, dest.bottom, image.width, image.height});
    if (image.IsNull() || dest.IsEmpty())
        return;
    TRect d = ToDevice(dest);
    TRect clip = DeviceClip();
    for (int y = d.top; y < d.bottom; ++y)
        for (int x = d.left; x < d.right; ++x) {
            if (!clip.Contains(TPoint(x, y)))
                continue;
            // Picks the nearest source pixel without smoothing: 2 columns stretched to 6 give 0,
            // 0, 0, 1, 1, 1. The product is formed in long long so that large sizes do not
            // overflow, and sx stays below the image width because x - d.left is below d.Width().
            int sx = int((long long)(x - d.left) * image.width / d.Width());
            int sy = int((long long)(y - d.top) * image.height / d.Height());
            std::uint32_t argb = image.Pixel(sx, sy);
            if ((argb >> 24) == 0)
                continue;
            COLORREF& under = fPixels[std::size_t(y) * fWidth + x];
            under = Blend(under, argb);
        }
}

void TTestDC::BitBlt(int x, int y, int w, int h, const TDC& source, int sx, int sy)
{
    // The source's surface number goes into the log, or -1 when the source is another kind of
    // device.
    int from = -1;
    if (auto* test = dynamic_cast<const TTestDC*>(&source))
        from = test->fSurface;
    Record("BitBlt", {x, y, w, h, from, sx, sy});
    if (w <= 0 || h <= 0)
        return;
    // Straight through the pixels, so the copy is not logged as a DrawImage.
    TPixelImage block = source.ReadPixels(TRect(sx, sy, sx + w, sy + h));
    TPoint d = ToDevice(x, y);
    // The block was read in full before the first pixel is written, so source and target may
    // overlap on one surface. The copy disregards the drawing mode.
    for (int iy = 0; iy < block.height; ++iy)
        for (int ix = 0; ix < block.width; ++ix)
            if ((block.Pixel(ix, iy) >> 24) != 0)
                PlotCopy(d.x + ix, d.y + iy, FromArgb(block.Pixel(ix, iy)));
}
