#pragma once
// The test device context. Its metrics are fixed, so a test can work out every
// pixel position of a layout, and it records every call made on it, so a test
// can assert what was drawn, where and with which state.
//
// Metrics of a font whose description has height h: the cell height H is -h
// for a negative h, h for a positive one, kDefaultHeight for 0; then
//   tmHeight = H, tmDescent = H / 4, tmAscent = H - H / 4,
//   no internal or external leading,
//   every one of the 256 characters H / 2 pixels wide (also tmAveCharWidth
//   and tmMaxCharWidth).
// So the page font at height -16 is 16 high with descent 4 and 8-pixel
// characters; the System stock font (cell 16) the same; SystemFixed (cell 15)
// 15 high, descent 3, 7-pixel characters.
//
// The device keeps a pixel surface (0x00BBGGRR values, starting white) on
// which lines, rectangles, fills, ellipses, polygons, inversions, pixels and
// pictures land with the clip, the window origin and the raster operation
// applied, so pixel reads and saved blocks behave. Lines of every width are
// drawn 1 pixel wide; text draws no glyphs (only its opaque background).
//
// Memory device contexts made with CreateCompatible share the log of the
// device they came from; each call record names its surface: 0 the device the
// test made, 1, 2, ... the memory devices in the order they were made.

#include "platform/TDC.h"

#include <memory>
#include <string>
#include <vector>

class TTestDC : public TDC
{
  public:
    static constexpr int kDefaultHeight = 16;

    struct TCall {
        int surface = 0;
        std::string name;      // the operation, e.g. "Rectangle", "TextOut", "SelectPen"
        std::vector<int> args; // its numbers, in the order of the call (logical coordinates)
        std::string text;      // the text of a text call, the face of a font
        // The state when the call was made (before a setter took effect).
        TPen pen;
        TBrush brush;
        TFontSpec font;
        COLORREF textColor = 0;
        COLORREF bkColor = 0;
        TBkMode bkMode = TBkMode::Opaque;
        unsigned textAlign = 0;
        TRop2 rop2 = TRop2::CopyPen;
        TPoint position;
        TPoint windowOrg;

        // "[surface] name a, b, c \"text\"", the surface left out when 0.
        std::string ToString() const;
    };

    explicit TTestDC(int width = 640, int height = 480, bool printer = false);

    // The records, oldest first, of this device and every memory device made from it.
    const std::vector<TCall>& Calls() const { return *fLog; }
    std::vector<TCall> CallsNamed(const std::string& name) const;
    // One record per line.
    std::string Log() const;
    // The drawing records only (lines, shapes, text and pictures; selections
    // and state left out), one per line.
    std::string DrawingLog() const;
    void ClearLog() { fLog->clear(); }
    int Surface() const { return fSurface; }

    // The colour at a device pixel (0 outside the surface), clip and origin not applied.
    COLORREF DevicePixel(int x, int y) const;

    static TTextMetrics MetricsFor(const TFontSpec& desc);

    // TDC
    std::unique_ptr<TDC> CreateCompatible(const TSize& size) const override;
    TSize GetSurfaceSize() const override { return TSize(fWidth, fHeight); }

    TPen SelectPen(const TPen& pen) override;
    TBrush SelectBrush(const TBrush& brush) override;
    void SelectFont(const TFont& font) override;
    COLORREF SetTextColor(COLORREF color) override;
    COLORREF SetBkColor(COLORREF color) override;
    TBkMode SetBkMode(TBkMode mode) override;
    unsigned SetTextAlign(unsigned flags) override;
    TRop2 SetROP2(TRop2 mode) override;
    int SetTextCharacterExtra(int extra) override;
    TPoint SetWindowOrg(const TPoint& origin) override;
    TPoint SetBrushOrg(const TPoint& origin) override;
    int SaveDC() override;
    void RestoreDC() override;
    void SetClipRect(const TRect& rect) override;
    void IntersectClipRect(const TRect& rect) override;
    void RemoveClip() override;
    TPoint MoveTo(int x, int y) override;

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

  private:
    struct TShared {
        std::vector<TCall> log;
        int surfaces = 0;
    };
    TTestDC(int width, int height, std::shared_ptr<TShared> shared);

    void Record(const std::string& name, std::vector<int> args, const std::string& text = "") const;
    // Device coordinates; clip and raster operation applied.
    void Plot(int x, int y, COLORREF color);
    void PlotCopy(int x, int y, COLORREF color);
    void Line(TPoint from, TPoint to, const TPen& pen);
    void Fill(const TRect& deviceRect, COLORREF color, bool withRop);

    int fWidth;
    int fHeight;
    int fSurface;
    std::shared_ptr<TShared> fShared;
    std::vector<TCall>* fLog;
    std::vector<COLORREF> fPixels;
};
