#pragma once
// The view window's scroller, seen without the toolkit. Every position, range,
// page and line step is a number of pixels (units of 1 by 1). A range is the
// greatest position the scroller can take: positions run from 0 to the range.
// The page sizes are the client area's width and height.

// Scroll requests of HScroll and VScroll, with the old platform's numbers.
enum TScrollCode : int {
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_LEFT = 6,
    SB_BOTTOM = 7,
    SB_RIGHT = 7,
};

enum class TScrollBarSide { Horizontal, Vertical };

class TScroller
{
  public:
    virtual ~TScroller() = default;

    virtual int XPos() const = 0;
    virtual int YPos() const = 0;
    virtual int XRange() const = 0;
    virtual int YRange() const = 0;
    virtual int XPage() const = 0;
    virtual int YPage() const = 0;
    virtual int XLine() const = 0;
    virtual int YLine() const = 0;

    // A range below 0 counts as 0; the positions are pulled into the new ranges.
    virtual void SetRange(int xRange, int yRange) = 0;
    virtual void SetLineSize(int xLine, int yLine) = 0;

    // Positions outside 0 to the range are pulled into it.
    virtual void ScrollTo(int x, int y) = 0;
    virtual void ScrollBy(int dx, int dy) = 0;
    // Line and page steps, the ends, and thumbPos for the thumb codes.
    virtual void HScroll(int code, int thumbPos = 0) = 0;
    virtual void VScroll(int code, int thumbPos = 0) = 0;

    // A disabled bar stays visible and takes no input.
    virtual void EnableScrollBar(TScrollBarSide side, bool enable) = 0;
    virtual bool IsScrollBarEnabled(TScrollBarSide side) const = 0;

    // Automatic scrolling: while a mouse button is held and the pointer leaves
    // the client area, the page scrolls towards the pointer.
    virtual void SetAutoMode(bool on) = 0;
    virtual bool GetAutoMode() const = 0;
};
