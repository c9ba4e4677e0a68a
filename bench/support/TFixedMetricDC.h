#pragma once
// A device context with the test device's fixed metrics that draws nothing
// and records nothing, so that a benchmark measures the layout and not the
// drawing or a growing call log.
//
// Metrics of a font whose description has height h: the cell height H is -h
// for a negative h, h for a positive one, 16 for 0; tmHeight = H,
// tmDescent = H / 4, tmAscent = H - H / 4, no leading, and every one of the
// 256 characters H / 2 pixels wide.

#include "platform/TDC.h"

class TFixedMetricDC : public TDC
{
  public:
    explicit TFixedMetricDC(TSize surface = TSize(800, 600)) : fSurface(surface) {}

    // height as the font description gives it.
    static TTextMetrics MetricsFor(int height);

    std::unique_ptr<TDC> CreateCompatible(const TSize& size) const override;
    TSize GetSurfaceSize() const override { return fSurface; }

    void LineTo(int x, int y) override;
    void Polyline(const std::vector<TPoint>&) override {}
    void Rectangle(const TRect&) override {}
    void FillRect(const TRect&, const TBrush&) override {}
    void Ellipse(const TRect&) override {}
    void Polygon(const std::vector<TPoint>&) override {}
    void InvertRect(const TRect&) override {}
    // Only the current position moves, as TA_UPDATECP asks.
    void TextOut(int x, int y, const std::string& text) override;
    void ExtTextOut(int x, int y, unsigned options, const TRect* rect,
                    const std::string& text) override;
    TTextMetrics GetTextMetrics() const override;
    std::array<int, 256> GetCharWidths() const override;
    // White everywhere on the surface.
    COLORREF GetPixel(int x, int y) const override;
    void SetPixel(int, int, COLORREF) override {}
    TPixelImage ReadPixels(const TRect& block) const override;
    void DrawImage(int, int, const TPixelImage&) override {}
    void StretchImage(const TRect&, const TPixelImage&) override {}
    void BitBlt(int, int, int, int, const TDC&, int, int) override {}

  private:
    TSize fSurface;
};
