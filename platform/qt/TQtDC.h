#pragma once
// The device context on a QImage: the view's back buffer, which stands for
// the screen, or the surface of a memory device context.
//
// Drawing goes through QPainter without antialiasing, except the glyphs of
// text. Text is placed glyph by glyph at the advances GetCharWidths answers,
// so text out is exactly as wide as GetTextExtent says and no kerning moves a
// character away from where the layout measured it. The raster operations
// (R2_NOT, R2_XORPEN, R2_NOTXORPEN, InvertRect) use QPainter's raster-op
// composition modes; the image should be Format_RGB32, the back buffer's
// format, on which those modes are exact.
//
// Fonts: a negative height is the em height (QFont::setPixelSize); a positive
// one the cell height, met by the largest pixel size whose ascent plus descent
// does not exceed it; 0 counts as cell height 16. Faces resolve through
// fontconfig ("Times New Roman" and "Courier New" to the Liberation faces).

#include "platform/TDC.h"

#include <QImage>

class TQtDC : public TDC
{
  public:
    // Draws into image, which the caller owns and keeps alive while this
    // device context lives.
    explicit TQtDC(QImage& image);
    // A device context owning a white surface of that size (Format_RGB32).
    explicit TQtDC(const TSize& size);
    ~TQtDC() override;

    QImage& Image() { return *fImage; }
    const QImage& Image() const { return *fImage; }

    std::unique_ptr<TDC> CreateCompatible(const TSize& size) const override;
    TSize GetSurfaceSize() const override;

    void SelectFont(const TFont& font) override;
    void RestoreDC() override;

    void LineTo(int x, int y) override;
    void Polyline(const std::vector<TPoint>& points) override;
    void Rectangle(const TRect& rect) override;
    void FillRect(const TRect& rect, const TBrush& brush) override;
    void Ellipse(const TRect& rect) override;
    void Polygon(const std::vector<TPoint>& points) override;
    void InvertRect(const TRect& rect) override;
    void TextOut(int x, int y, const std::string& text) override;
    void ExtTextOut(int x, int y, unsigned options, const TRect* rect,
                    const std::string& text) override;
    TTextMetrics GetTextMetrics() const override;
    std::array<int, 256> GetCharWidths() const override;
    COLORREF GetPixel(int x, int y) const override;
    void SetPixel(int x, int y, COLORREF color) override;
    TPixelImage ReadPixels(const TRect& block) const override;
    void DrawImage(int x, int y, const TPixelImage& image) override;
    void StretchImage(const TRect& dest, const TPixelImage& image) override;
    void BitBlt(int x, int y, int w, int h, const TDC& source, int sx, int sy) override;

    struct TRealizedFont;

  private:
    // A newly selected font is realized only when something draws or
    // measures with it: a layout selects fonts at every change of style but
    // measures from the font cache.
    void Realize() { fFont = nullptr; }
    const TRealizedFont& Font() const;
    void DrawText(int x, int y, unsigned options, const TRect* rect, const std::string& text);
    // Lines from point to point with the pen, each end point left out.
    void DrawLines(const std::vector<TPoint>& points);

    QImage fOwnedImage;
    QImage* fImage;
    // The font selected, once realized; owned by the process-wide font table.
    mutable const TRealizedFont* fFont = nullptr;
};
