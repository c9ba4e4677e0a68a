#pragma once
// The device context: everything the page model draws and measures with.
// The model paints only through this interface; platform/qt/TQtDC draws into
// the view's back buffer, tests/support/TTestDC records the calls and has
// fixed metrics.
//
// Units and coordinates. Every coordinate passed in or answered is a logical
// coordinate in pixels, y growing downwards; device = logical - window origin
// (SetWindowOrg), so a view scrolled to (sx, sy) sets its origin to (sx, sy)
// and draws in page coordinates. Rectangles include their left and top edges,
// not their right and bottom ones; lines do not include their end point.
//
// Drawing state (pen, brush, font, colours, modes, alignment, current position,
// clip, origin) lives in the device context and starts as a fresh Windows
// device context's: black solid pen, white brush, the System stock font, black
// text on an opaque white background, top-left text alignment without
// TA_UPDATECP, copy-pen raster operation, no clip, origin (0, 0). Pens,
// brushes and font descriptions are values; the device context owns nothing
// the caller gives it and keeps no pointer to it.
//
// Text is code page 1252 bytes; the backend converts at the edge.
//
// Colours are COLORREF; the top byte (the palette-relative mark 0x02) is kept
// in the state as given, so a test sees it, and ignored in drawing.
//
// Pictures are TPixelImage values: 0xAARRGGBB, alpha 0 transparent. They take
// the place of bitmaps and masks: drawing a picture leaves the target where the
// picture is transparent.

#include "platform/TBrush.h"
#include "platform/TFont.h"
#include "platform/TPen.h"
#include "platform/TPixelImage.h"
#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Text alignment flags (SetTextAlign). Horizontal alignment is always left.
constexpr unsigned TA_NOUPDATECP = 0;
constexpr unsigned TA_UPDATECP = 1; // text goes at the current position, which then advances
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_TOP = 0;       // y is the top of the character cell
constexpr unsigned TA_BOTTOM = 8;    // y is the bottom of the character cell
constexpr unsigned TA_BASELINE = 24; // y is the baseline

// ExtTextOut options.
constexpr unsigned ETO_OPAQUE = 2;  // fill the rectangle with the background colour first
constexpr unsigned ETO_CLIPPED = 4; // clip the text to the rectangle

// A GetPixel outside the surface or the clip.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

enum class TBkMode {
    Transparent, // text is drawn over what is there
    Opaque,      // text cells, and the gaps of dotted pens, are filled with the background colour
};

// How pens and brushes combine with the surface (SetROP2). Text, pictures and
// copies between surfaces always replace.
enum class TRop2 {
    CopyPen,   // R2_COPYPEN: the pen's or brush's colour
    Not,       // R2_NOT: the surface inverted; drawing twice restores it
    XorPen,    // R2_XORPEN: surface XOR colour
    NotXorPen, // R2_NOTXORPEN: NOT (surface XOR colour)
};

class TDC
{
  public:
    TDC() = default;
    TDC(const TDC&) = delete;
    TDC& operator=(const TDC&) = delete;
    virtual ~TDC() = default;

    // --- Surface ---------------------------------------------------------------

    // A memory device context with a surface of its own of that size (device
    // pixels, filled white) and a fresh state, whose pixels can be copied to
    // this one with BitBlt. The caller owns it.
    [[nodiscard]] virtual std::unique_ptr<TDC> CreateCompatible(const TSize& size) const = 0;

    // The surface's size in device pixels.
    virtual TSize GetSurfaceSize() const = 0;

    // True for a printer's device context (the GetDeviceCaps TECHNOLOGY test
    // for DT_RASPRINTER). Fixed when the device context is made.
    bool IsPrinter() const { return fPrinter; }

    // --- State -----------------------------------------------------------------

    // Each setter answers the previous value.
    virtual TPen SelectPen(const TPen& pen);
    virtual TBrush SelectBrush(const TBrush& brush);
    // The device keeps the font's description and id (see TFont::Id).
    virtual void SelectFont(const TFont& font);
    void SelectStockFont(TStockFont which) { SelectFont(TFont::Stock(which)); }
    virtual COLORREF SetTextColor(COLORREF color);
    virtual COLORREF SetBkColor(COLORREF color);
    virtual TBkMode SetBkMode(TBkMode mode);
    virtual unsigned SetTextAlign(unsigned flags);
    virtual TRop2 SetROP2(TRop2 mode);
    // Pixels added after every character by text out and text extents.
    virtual int SetTextCharacterExtra(int extra);
    virtual TPoint SetWindowOrg(const TPoint& origin);
    // Where pattern brushes start; kept and reported (only solid brushes exist).
    virtual TPoint SetBrushOrg(const TPoint& origin);

    const TPen& GetPen() const { return fState.pen; }
    const TBrush& GetBrush() const { return fState.brush; }
    const TFontSpec& GetFontSpec() const { return fState.font; }
    // The id of the selected font: TFont::Id of the font last selected.
    std::uint64_t GetFontId() const { return fState.fontId; }
    bool IsFontSelected(const TFont& font) const { return fState.fontId == font.Id(); }
    COLORREF GetTextColor() const { return fState.textColor; }
    COLORREF GetBkColor() const { return fState.bkColor; }
    TBkMode GetBkMode() const { return fState.bkMode; }
    unsigned GetTextAlign() const { return fState.textAlign; }
    TRop2 GetROP2() const { return fState.rop2; }
    int GetTextCharacterExtra() const { return fState.charExtra; }
    TPoint GetWindowOrg() const { return fState.windowOrg; }
    TPoint GetBrushOrg() const { return fState.brushOrg; }

    // SaveDC pushes the whole state and answers the depth after the push;
    // RestoreDC pops the state saved last. A RestoreDC with nothing saved does
    // nothing.
    virtual int SaveDC();
    virtual void RestoreDC();

    // --- Clipping --------------------------------------------------------------
    // The clip is a rectangle, kept in device coordinates as Windows keeps it:
    // it stays put when the window origin changes afterwards.

    virtual void SetClipRect(const TRect& rect);       // replaces the clip
    virtual void IntersectClipRect(const TRect& rect); // narrows it
    virtual void RemoveClip();                         // the whole surface again
    // The clip (or the surface when there is none) in logical coordinates.
    TRect GetClipBox() const;

    // --- Current position and lines ---------------------------------------------

    // Answers the previous position.
    virtual TPoint MoveTo(int x, int y);
    TPoint MoveTo(const TPoint& p) { return MoveTo(p.x, p.y); }
    TPoint GetCurrentPosition() const { return fState.position; }
    // A line with the pen from the current position to (x, y), that point not
    // included; the current position becomes (x, y).
    virtual void LineTo(int x, int y) = 0;
    void LineTo(const TPoint& p) { LineTo(p.x, p.y); }
    // Lines through the points in order; the current position is neither used
    // nor changed.
    virtual void Polyline(const std::vector<TPoint>& points) = 0;

    // --- Shapes ----------------------------------------------------------------

    // The rectangle filled with the brush and framed with the pen. With the
    // null pen only (left, top, right - 1, bottom - 1) is filled, as Windows
    // does, so callers that want the whole box pass right + 1 and bottom + 1.
    // A frame wider than 1 pixel lies inside the rectangle.
    virtual void Rectangle(const TRect& rect) = 0;
    // The rectangle filled with a brush, without pen, whatever is selected.
    virtual void FillRect(const TRect& rect, const TBrush& brush) = 0;
    // The ellipse inscribed in the rectangle, filled and outlined.
    virtual void Ellipse(const TRect& rect) = 0;
    // The closed polygon filled with the brush (alternate filling) and outlined
    // with the pen.
    virtual void Polygon(const std::vector<TPoint>& points) = 0;
    // Every pixel of the rectangle inverted (each of red, green, blue replaced
    // by 255 minus it); inverting twice restores it.
    virtual void InvertRect(const TRect& rect) = 0;

    // --- Text ------------------------------------------------------------------

    // The text at (x, y), or at the current position with TA_UPDATECP (which
    // then moves right by the text's width); y is the top, bottom or baseline
    // by the alignment. In opaque mode the text's cells are filled with the
    // background colour first.
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    // The same, with ETO_OPAQUE filling rect (when given) with the background
    // colour first and ETO_CLIPPED clipping the text to it.
    virtual void ExtTextOut(int x, int y, unsigned options, const TRect* rect,
                            const std::string& text) = 0;

    // Metrics of the selected font, in pixels.
    virtual TTextMetrics GetTextMetrics() const = 0;
    // The advance of each of the 256 code page 1252 characters, without the
    // character extra.
    virtual std::array<int, 256> GetCharWidths() const = 0;
    // Width: the sum of the characters' widths plus the character extra for
    // each; height: tmHeight. Text out draws exactly this wide.
    virtual TSize GetTextExtent(const std::string& text) const;

    // --- Pixels and pictures ------------------------------------------------------

    // CLR_INVALID outside the surface or the clip.
    virtual COLORREF GetPixel(int x, int y) const = 0;
    virtual void SetPixel(int x, int y, COLORREF color) = 0;
    // The block's pixels, opaque (alpha 255); the ones outside the surface come
    // back transparent (alpha 0). Drawing the block back with DrawImage at the
    // block's top-left corner restores exactly what was read.
    virtual TPixelImage ReadPixels(const TRect& block) const = 0;
    // The picture at (x, y), its own size; transparent pixels leave the surface
    // as it is, translucent ones are blended.
    virtual void DrawImage(int x, int y, const TPixelImage& image) = 0;
    // The whole picture stretched (nearest pixel, no smoothing) into the
    // rectangle, with its transparency.
    virtual void StretchImage(const TRect& dest, const TPixelImage& image) = 0;
    // Copies w x h pixels of source from (sx, sy) to (x, y) of this surface
    // (SRCCOPY), both in their own logical coordinates. This version goes
    // through ReadPixels and DrawImage; backends copy directly between their
    // own surfaces.
    virtual void BitBlt(int x, int y, int w, int h, const TDC& source, int sx, int sy);

  protected:
    explicit TDC(bool printer) : fPrinter(printer) {}

    struct TState {
        TPen pen = TPen::Black();
        TBrush brush = TBrush::White();
        TFontSpec font = TFont::Stock(TStockFont::System).Spec();
        std::uint64_t fontId = TFont::Stock(TStockFont::System).Id();
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        TBkMode bkMode = TBkMode::Opaque;
        unsigned textAlign = TA_TOP | TA_LEFT | TA_NOUPDATECP;
        TRop2 rop2 = TRop2::CopyPen;
        int charExtra = 0;
        TPoint windowOrg;
        TPoint brushOrg;
        TPoint position;
        bool clipped = false;
        TRect clip; // device coordinates, within the surface; valid when clipped
    };

    const TState& State() const { return fState; }

    // The clip (or the surface) in device coordinates.
    TRect DeviceClip() const;
    TPoint ToDevice(int x, int y) const
    {
        return TPoint(x - fState.windowOrg.x, y - fState.windowOrg.y);
    }
    TRect ToDevice(const TRect& r) const
    {
        return r.OffsetBy(-fState.windowOrg.x, -fState.windowOrg.y);
    }
    // TextOut and ExtTextOut: where the text starts and its top in logical
    // coordinates, from the alignment, the current position and the font's
    // ascent; advances the current position with TA_UPDATECP.
    TPoint PlaceText(int x, int y, int width, const TTextMetrics& metrics);
    // Backends change the current position when they draw.
    void SetPosition(const TPoint& p) { fState.position = p; }

  private:
    bool fPrinter = false;
    TState fState;
    std::vector<TState> fSaved;
};
