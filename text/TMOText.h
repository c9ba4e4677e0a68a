#pragma once
// The on-screen piece of one laid-out line of a text element: a box in page
// coordinates that shows the characters fFirst to fLast of its element. It
// paints them run by run, each run in the font of its format, with link and
// target colours, the selection white on black and the inline elements in the
// flow; it turns an x position into a character index and a character index
// into a caret position.
//
// The line reads its element's string and format array and owns neither.
// fLast may stand one past the sentinel; every reader cuts it to the last
// character. The element's layout sets the box, the baseline (y of the text
// baseline inside the box) and the x offset (where the first character stands
// inside the box when the element is centred).

#include "document/TManipulationObject.h"
#include "settings/TCharData.h"
#include "text/TCharDataArray.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class TDC;
class TStorageObjectText;

class TMOText : public TManipulationObject
{
  public:
    using TCharDataArray = ::TCharDataArray;

    TMOText(TStorageObjectText* element, TViewServices* view, int first, int last);
    ~TMOText() override;

    // A long page has a line piece per line: they come from a pool.
    static void* operator new(std::size_t size);
    static void operator delete(void* line, std::size_t size);
    // A spare line taken for a new line of first to last: the state that a
    // line made anew would have, without a destruction and a construction
    // (a relayout of a long page renews every line).
    void Renew(TStorageObjectText* element, TViewServices* view, int first, int last);
    // Sizes, places and aligns a line the layout just filled, as SetSize,
    // SetBaseline, SetXOffset and MoveTo in turn do; not virtual.
    // lineWidth is what the line's characters measure, which its x offset
    // was found from: a layout that places the line again finds the offset
    // anew from it, and takes the height it was placed with.
    void Place(int left, int top, int width, int height, int baseline, int xOffset, int lineWidth)
    {
        fRect = TRect(left, top, left + width, top + height);
        fBaseline = baseline;
        fXOffset = xOffset;
        fLineWidth = lineWidth;
        fPlacedDescent = height - baseline;
    }
    int GetLineWidth() const { return fLineWidth; }
    int GetPlacedHeight() const { return fBaseline + fPlacedDescent; }
    // GetFirst and GetLast without a virtual call.
    int First() const { return fFirst; }
    int Last() const { return fLast; }

    // Paints the line off-screen and copies its box to dc in one block.
    void Paint(TDC& dc) override;
    // Text leaves nothing on a printer.
    void PaintToPrinter(TDC& dc) override;
    int GetKind() override;
    // The I-beam, always.
    int GetCursor() override;
    // The box as it is; a line is never measured on demand.
    TSize GetSize() override;
    // The box from the device's default font: as high as its cell, as wide
    // as the line's characters.
    int Measure() override;
    TMOText* AsMOText() override { return this; }
    // The ascent of the default font, as the last measure found it.
    int GetAscent() override;
    int GetXOffset() override;
    int SetXOffset(int offset) override;

    virtual TTextChars* GetText();
    // Assigns into the element's string.
    virtual int SetText(const std::string& text);
    virtual int GetFirst();
    virtual int SetFirst(int first);
    virtual int GetLast();
    virtual int SetLast(int last);
    virtual int SetRange(int first, int last);
    // Both ends move by delta: the line's characters moved by an edit before it.
    virtual int ShiftRange(int delta);
    virtual TCharDataArray* GetCharData();
    // Makes the element's format array a copy of formats.
    virtual int SetCharData(const TCharDataArray& formats);
    // Sets the box's height from the device's default font (its cell plus
    // 1); answers the cell height.
    virtual int MeasureLineHeight();
    // The character under point's x (page coordinates); with nearest, a
    // point right of a character's middle answers the next one, except on
    // the line's last character. Past the end: the line's last character.
    virtual int PointToIndex(const TPoint& point, bool nearest);
    // Scrolls the line into view, puts the caret before character index
    // (as wide as that character in overtype mode, else 2 pixels, as high
    // as the line) and answers its page position.
    virtual TPoint IndexToCaret(int index);
    // fFirst <= i <= fLast.
    virtual bool ContainsIndex(int i);
    // Draws characters start to end - 1 at the surface's current position,
    // which advances; selected draws them white on black.
    virtual void DrawRun(int end, int start, bool selected);

    // A device context of the view's client area for measuring and for
    // drawing outside a paint, its origin at (0, 0). When the view cannot
    // draw (no window, or a window not laid out yet) a device that keeps
    // nothing and measures every font as empty stands in, so layout and hit
    // tests still run; the next layout with a window measures again.
    static std::unique_ptr<TDC> OpenViewDC(TViewServices* view);
    // The device context a text element lays its lines out with: the one
    // TLayoutDC holds open for the view while it lives, else one opened now
    // (in own).
    static TDC& LayoutDC(TViewServices* view, std::unique_ptr<TDC>& own);

  private:
    // The x inside the box where the first character stands.
    int StartOffset();
    // The width of character i as layout measures it, with the font cache
    // switched to its format when it differs from *current.
    int CharWidth(TDC& dc, int i, const TCharData*& current);
    // fLast cut to the last character of the string.
    int LastIndex();
    // The format a character is drawn in: its own, underlined inside a link.
    // Underlining changes no width, so measuring keeps the format itself.
    static TCharData ShownFormat(const TCharData& format);

    // The element's text and formats, asked of the element: a long page has
    // a line piece per line, so each holds no more than it must.
    TTextChars& Text();
    TCharDataArray& Formats();

    // The text element is the owner: a line never changes its owner.
    TStorageObjectText* Element() const;
    int fFirst;
    int fLast;
    int fAscent = 0;
    int fXOffset = 0;
    int fLineWidth = 0;
    int fPlacedDescent = 0;
};

// While it lives, every text element of the view lays its lines out with one
// device context opened here, instead of opening one for each element: a
// page's layout measures thousands of them. Nests; user-interface thread only.
class TLayoutDC
{
  public:
    explicit TLayoutDC(TViewServices* view);
    ~TLayoutDC();
    TLayoutDC(const TLayoutDC&) = delete;
    TLayoutDC& operator=(const TLayoutDC&) = delete;

    // The device context open for view, or null.
    static TDC* Find(TViewServices* view);

  private:
    TViewServices* fView;
    std::unique_ptr<TDC> fDC;
    TLayoutDC* fOuter;
};
