/*
 * Draws and removes the selection frame of an element's rectangle. Over a shown background
 * picture, DrawFrame first saves the pixels that the one-pixel ring covers and EraseFrame puts
 * them back; otherwise EraseFrame paints the ring in the page colour. Both walk the ring through
 * ForEachFramePixel, so the saved colours need no coordinates of their own. They fit only the
 * coordinates they were read at, so changes made through this class's methods drop them.
 */
#include "document/TChRect.h"

#include "document/TSOLayout.h"
#include "platform/TDC.h"

namespace
{

// The mark of a palette-relative colour in the top byte.
constexpr COLORREF kPaletteRelative = 0x02000000u;

// Replaces the top byte and keeps the colour: RGB(1, 2, 3), which is 0x00030201, becomes
// 0x02030201.
COLORREF PaletteRelative(COLORREF color)
{
    return (color & 0x00FFFFFFu) | kPaletteRelative;
}

COLORREF Inverse(COLORREF color)
{
    return RGB(255 - GetRValue(color), 255 - GetGValue(color), 255 - GetBValue(color));
}

// The page root's answers that the frame depends on.
bool ShowsBackground(TViewServices* view)
{
    TSOLayout* root = TStorageObject::RootOfView(view);
    return root != nullptr && root->GetShowBackground() != 0;
}

COLORREF PageColor(TViewServices* view)
{
    TSOLayout* root = TStorageObject::RootOfView(view);
    // Without a page root the colour is black, so the dotted frame comes out white.
    return root != nullptr ? root->GetBackgroundColor() : 0;
}

// Calls f(x, y) for every pixel under the frame, in the order of the saved
// colours: top row, bottom row, left column, right column.
template <class F> void ForEachFramePixel(const TRect& r, F f)
{
    for (int x = r.left; x < r.right; ++x)
        f(x, r.top);
    for (int x = r.left; x < r.right; ++x)
        f(x, r.bottom - 1);
    // The two rows already include the corners, so the columns leave out the first and last row
    // and no pixel is visited twice.
    for (int y = r.top + 1; y <= r.bottom - 2; ++y)
        f(r.left, y);
    for (int y = r.top + 1; y <= r.bottom - 2; ++y)
        f(r.right - 1, y);
}

} // namespace

TChRect& TChRect::operator=(const TChRect& other)
{
    // Assigning a rectangle to itself keeps its saved pixels, since its coordinates do not change.
    if (this != &other) {
        FreeSavedPixels();
        TRect::operator=(other);
    }
    return *this;
}

void TChRect::Set(int left_, int top_, int right_, int bottom_)
{
    FreeSavedPixels();
    left = left_;
    top = top_;
    right = right_;
    bottom = bottom_;
}

TChRect& TChRect::Offset(int dx, int dy)
{
    FreeSavedPixels();
    TRect::Offset(dx, dy);
    return *this;
}

TChRect& TChRect::Inflate(int dx, int dy)
{
    FreeSavedPixels();
    TRect::Inflate(dx, dy);
    return *this;
}

void TChRect::FreeSavedPixels()
{
    fSavedPixels.reset();
}

const std::vector<COLORREF>& TChRect::GetSavedPixels() const
{
    // Static, so the reference answered stays valid after the call.
    static const std::vector<COLORREF> none;
    return fSavedPixels ? *fSavedPixels : none;
}

void TChRect::DrawFrame(TDC& dc, TViewServices* view, int style)
{
    if (style == 0)
        return;
    // A frame narrower or lower than 2 pixels has no ring of its own to keep.
    if (ShowsBackground(view) && !HasSavedPixels() && Width() >= 2 && Height() >= 2) {
        // Read before anything is drawn. The HasSavedPixels test above stops a second DrawFrame
        // from saving the frame's own pixels as background.
        auto saved = std::make_unique<std::vector<COLORREF>>();
        // Two rows and two columns less the four corners counted twice: 10 by 5 gives 2 * 15 - 4 =
        // 26, that is 10 + 10 + 3 + 3.
        saved->reserve(std::size_t(2 * (Width() + Height()) - 4));
        ForEachFramePixel(
            *this, [&](int x, int y) { saved->push_back(PaletteRelative(dc.GetPixel(x, y))); });
        fSavedPixels = std::move(saved);
    }
    if (style == 1) {
        TPen oldPen = dc.SelectPen(TPen::Solid(RGB(255, 255, 255)));
        dc.MoveTo(left, bottom - 1);
        dc.LineTo(left, top);
        dc.LineTo(right - 1, top);
        dc.SelectPen(TPen::Solid(RGB(128, 128, 128)));
        // The grey lines go on from the top right corner where the white ones stopped, so the
        // order of these calls matters.
        dc.LineTo(right - 1, bottom - 1);
        dc.LineTo(left, bottom - 1);
        dc.SelectPen(oldPen);
        return;
    }
    TBkMode oldMode = dc.SetBkMode(TBkMode::Transparent);
    TBrush oldBrush = dc.SelectBrush(TBrush::Hollow());
    TPen oldPen = dc.SelectPen(TPen::Dotted(Inverse(PageColor(view))));
    dc.Rectangle(*this);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
    dc.SetBkMode(oldMode);
}

void TChRect::EraseFrame(TDC& dc, TViewServices* view)
{
    // When the background is no longer shown, saved pixels are ignored and the page colour is
    // used.
    if (ShowsBackground(view) && HasSavedPixels()) {
        const std::vector<COLORREF>& saved = *fSavedPixels;
        std::size_t next = 0;
        ForEachFramePixel(*this, [&](int x, int y) {
            if (next < saved.size())
                dc.SetPixel(x, y, saved[next++]);
        });
    } else {
        TBrush oldBrush = dc.SelectBrush(TBrush::Hollow());
        TPen oldPen = dc.SelectPen(TPen::Solid(PaletteRelative(PageColor(view))));
        dc.Rectangle(*this);
        dc.SelectPen(oldPen);
        dc.SelectBrush(oldBrush);
    }
    // Dropped in both cases, so the next DrawFrame reads the screen afresh.
    FreeSavedPixels();
}
