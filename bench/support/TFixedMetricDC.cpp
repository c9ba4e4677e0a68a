/*
 * Answers every measuring question by arithmetic on the selected font's height, so text has the
 * same extent on every machine. Text output goes through the same metrics and only places the
 * text; no pixel is stored, and reading pixels gives white.
 */
#include "TFixedMetricDC.h"

#include <algorithm>

TTextMetrics TFixedMetricDC::MetricsFor(int height)
{
    const int h = height < 0 ? -height : (height > 0 ? height : 16);
    TTextMetrics m;
    m.tmHeight = h;
    m.tmDescent = h / 4;
    // Subtracting the rounded descent keeps ascent plus descent equal to the height: for -13 the
    // height is 13, the descent 3, the ascent 10 and the width 6.
    m.tmAscent = h - h / 4;
    m.tmAveCharWidth = h / 2;
    m.tmMaxCharWidth = h / 2;
    return m;
}

std::unique_ptr<TDC> TFixedMetricDC::CreateCompatible(const TSize& size) const
{
    return std::make_unique<TFixedMetricDC>(size);
}

void TFixedMetricDC::LineTo(int x, int y)
{
    SetPosition(TPoint(x, y));
}

void TFixedMetricDC::TextOut(int x, int y, const std::string& text)
{
    PlaceText(x, y, GetTextExtent(text).cx, GetTextMetrics());
}

void TFixedMetricDC::ExtTextOut(int x, int y, unsigned, const TRect*, const std::string& text)
{
    PlaceText(x, y, GetTextExtent(text).cx, GetTextMetrics());
}

TTextMetrics TFixedMetricDC::GetTextMetrics() const
{
    return MetricsFor(State().font.height);
}

std::array<int, 256> TFixedMetricDC::GetCharWidths() const
{
    std::array<int, 256> widths;
    widths.fill(MetricsFor(State().font.height).tmAveCharWidth);
    return widths;
}

COLORREF TFixedMetricDC::GetPixel(int x, int y) const
{
    // The surface bounds are in device units, so the logical point is converted before it is
    // compared.
    const TPoint d = ToDevice(x, y);
    if (d.x < 0 || d.y < 0 || d.x >= fSurface.cx || d.y >= fSurface.cy)
        return CLR_INVALID;
    return RGB(255, 255, 255);
}

TPixelImage TFixedMetricDC::ReadPixels(const TRect& block) const
{
    return TPixelImage(std::max(block.Width(), 0), std::max(block.Height(), 0), 0xFFFFFFFFu);
}
