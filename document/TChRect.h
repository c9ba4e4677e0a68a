#pragma once
// The rectangle of an element: a plain rectangle that also keeps the screen
// pixels its selection frame covers, so that the frame can be taken away again
// over a background picture. Coordinates are page pixels.

#include "platform/Types.h"

#include <memory>
#include <vector>

class TDC;
class TViewServices;

class TChRect : public TRect
{
  public:
    TChRect() = default;
    TChRect(int left, int top, int right, int bottom) : TRect(left, top, right, bottom) {}
    explicit TChRect(const TRect& r) : TRect(r) {}
    TChRect(const TPoint& topLeft, const TPoint& bottomRight)
        : TRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y)
    {
    }
    TChRect(const TPoint& origin, const TSize& extent) : TRect(origin, extent) {}
    // A copy takes the coordinates only: saved pixels belong to the frame drawn
    // for this very rectangle.
    TChRect(const TChRect& other) : TRect(other) {}
    TChRect& operator=(const TChRect& other);
    ~TChRect() = default;

    // Every change of the coordinates first drops the saved pixels.
    void Set(int left, int top, int right, int bottom);
    TChRect& Offset(int dx, int dy);
    TChRect& Inflate(int dx, int dy);

    // Style 0 draws nothing, 1 a raised frame (white top and left, grey bottom
    // and right), 2 or more a dotted frame in the inverse of the page colour.
    // Over a shown background picture the pixels under the frame are read first.
    void DrawFrame(TDC& dc, TViewServices* view, int style);
    // Puts the saved pixels back, or paints the frame over in the page colour
    // when none are kept; the saved pixels are gone afterwards.
    void EraseFrame(TDC& dc, TViewServices* view);
    void FreeSavedPixels();

    // The colours kept under the frame, in the order: top row left to right,
    // bottom row left to right, left column top + 1 to bottom - 2, right column
    // over the same rows; each as a palette-relative colour (top byte 0x02).
    const std::vector<COLORREF>& GetSavedPixels() const;
    bool HasSavedPixels() const { return fSavedPixels && !fSavedPixels->empty(); }

  private:
    // Null while none are kept, as for every rectangle but a frame drawn over
    // a background picture: a page has many rectangles.
    std::unique_ptr<std::vector<COLORREF>> fSavedPixels;
};
