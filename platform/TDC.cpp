/*
 * Keeps a device context's drawing state and does the work that needs no backend drawing code:
 * state changes, clipping, text measuring and placing. Setters touch only fState, which SaveDC and
 * RestoreDC copy whole to and from a stack. Clip rectangles arrive in logical coordinates and are
 * stored in device ones, so the window origin must be set before the clip. Backends supply the
 * surface size, metrics and pixel access used here.
 */
#include "platform/TDC.h"

TPen TDC::SelectPen(const TPen& pen)
{
    TPen old = fState.pen;
    fState.pen = pen;
    return old;
}

TBrush TDC::SelectBrush(const TBrush& brush)
{
    TBrush old = fState.brush;
    fState.brush = brush;
    return old;
}

void TDC::SelectFont(const TFont& font)
{
    // A font's description never changes, so the same font again leaves it
    // as it is (a layout selects again at every change of style).
    if (fState.fontId == font.Id())
        return;
    fState.font = font.Spec();
    fState.fontId = font.Id();
}

COLORREF TDC::SetTextColor(COLORREF color)
{
    COLORREF old = fState.textColor;
    fState.textColor = color;
    return old;
}

COLORREF TDC::SetBkColor(COLORREF color)
{
    COLORREF old = fState.bkColor;
    fState.bkColor = color;
    return old;
}

TBkMode TDC::SetBkMode(TBkMode mode)
{
    TBkMode old = fState.bkMode;
    fState.bkMode = mode;
    return old;
}

unsigned TDC::SetTextAlign(unsigned flags)
{
    unsigned old = fState.textAlign;
    fState.textAlign = flags;
    return old;
}

TRop2 TDC::SetROP2(TRop2 mode)
{
    TRop2 old = fState.rop2;
    fState.rop2 = mode;
    return old;
}

int TDC::SetTextCharacterExtra(int extra)
{
    int old = fState.charExtra;
    fState.charExtra = extra;
    return old;
}

TPoint TDC::SetWindowOrg(const TPoint& origin)
{
    TPoint old = fState.windowOrg;
    fState.windowOrg = origin;
    return old;
}

TPoint TDC::SetBrushOrg(const TPoint& origin)
{
    TPoint old = fState.brushOrg;
    fState.brushOrg = origin;
    return old;
}

int TDC::SaveDC()
{
    fSaved.push_back(fState);
    return int(fSaved.size());
}

void TDC::RestoreDC()
{
    if (fSaved.empty())
        return;
    fState = fSaved.back();
    fSaved.pop_back();
}

void TDC::SetClipRect(const TRect& rect)
{
    TSize size = GetSurfaceSize();
    // With origin (0, 50) on a 100 x 100 surface, (10, 60, 30, 200) becomes (10, 10, 30, 150),
    // then is cut to (10, 10, 30, 100).
    fState.clip = ToDevice(rect).Intersection(TRect(0, 0, size.cx, size.cy));
    fState.clipped = true;
}

void TDC::IntersectClipRect(const TRect& rect)
{
    fState.clip = DeviceClip().Intersection(ToDevice(rect));
    fState.clipped = true;
}

void TDC::RemoveClip()
{
    fState.clipped = false;
    fState.clip = TRect();
}

TRect TDC::DeviceClip() const
{
    if (fState.clipped)
        return fState.clip;
    TSize size = GetSurfaceSize();
    return TRect(0, 0, size.cx, size.cy);
}

TRect TDC::GetClipBox() const
{
    return DeviceClip().OffsetBy(fState.windowOrg.x, fState.windowOrg.y);
}

TPoint TDC::MoveTo(int x, int y)
{
    TPoint old = fState.position;
    fState.position = TPoint(x, y);
    return old;
}

TSize TDC::GetTextExtent(const std::string& text) const
{
    std::array<int, 256> widths = GetCharWidths();
    int width = 0;
    // Where char is signed, byte 0xE9 would index at -23 without the cast.
    for (char c : text)
        width += widths[static_cast<unsigned char>(c)] + fState.charExtra;
    return TSize(width, GetTextMetrics().tmHeight);
}

TPoint TDC::PlaceText(int x, int y, int width, const TTextMetrics& metrics)
{
    unsigned align = fState.textAlign;
    if (align & TA_UPDATECP) {
        x = fState.position.x;
        y = fState.position.y;
        // Only x advances; the adjustments below change the local y, so the next text keeps the
        // same reference line.
        fState.position.x += width;
    }
    // TA_BASELINE (24) contains the TA_BOTTOM bit (8), so the whole mask is compared, and first;
    // otherwise baseline text would be raised by the full height.
    if ((align & TA_BASELINE) == TA_BASELINE)
        y -= metrics.tmAscent;
    else if (align & TA_BOTTOM)
        y -= metrics.tmHeight;
    return TPoint(x, y);
}

void TDC::BitBlt(int x, int y, int w, int h, const TDC& source, int sx, int sy)
{
    if (w <= 0 || h <= 0)
        return;
    // Source pixels outside its surface read as transparent, so the target keeps its own there.
    DrawImage(x, y, source.ReadPixels(TRect(sx, sy, sx + w, sy + h)));
}
