/*
 * Gives the pieces of a page their box, their off-screen painting, a mock scroll bar and the
 * memory pool they can be made from. Painting runs from BeginPaint through drawing on MemDC() to
 * EndPaint. In between, the surface sits in one list shared by the pieces, found by the piece's
 * address, so nested painting keeps several entries apart. The geometry setters change fRect alone
 * and do not mark the piece dirty. The pool works apart from all this and keeps freed cells in a
 * chain of its own.
 */
#include "document/TManipulationObject.h"

#include "document/MockSystemLook.h"
#include "document/TAppServices.h"
#include "document/TSOLayout.h"
#include "document/TViewServices.h"
#include "platform/LargeBlocks.h"
#include "platform/TDC.h"
#include "settings/TAppData.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace
{

constexpr COLORREF kPaletteRelative = 0x02000000u;

// The old platform's system metrics that the mock scroll bars reproduce (its
// standard values).
constexpr int SM_CXVSCROLL = 16;
constexpr int SM_CYVSCROLL = 16;
constexpr int SM_CYVTHUMB = 16;
constexpr int SM_CXHSCROLL = 16;
constexpr int SM_CYHSCROLL = 16;
constexpr int SM_CXHTHUMB = 16;

// Mathematical remainder: the tiles line up from the page's origin even for
// a box left or above it.
int Mod(int a, int b)
{
    // In C++ -3 % 8 is -3; adding 8 and taking the remainder again gives 5. b must be positive.
    return ((a % b) + b) % b;
}

enum class TArrow { Up, Down, Left, Right };

// One arrow button of a scroll bar, drawn into rect: a raised face with a
// black arrow, or a grey one when the bar is inactive. It stands in for the
// old platform's arrow pictures, which are stretched to the button's size.
void DrawArrowButton(TDC& dc, const TRect& rect, TArrow arrow, bool active)
{
    if (rect.IsEmpty())
        return;
    dc.FillRect(rect, TBrush::Solid(COLOR_BTNFACE));
    TPen oldPen = dc.SelectPen(TPen::Solid(COLOR_BTNHIGHLIGHT));
    dc.MoveTo(rect.left, rect.bottom - 1);
    dc.LineTo(rect.left, rect.top);
    dc.LineTo(rect.right - 1, rect.top);
    // The current position is still the top right corner, so the shadow goes on from there, down
    // the right side and back along the bottom.
    dc.SelectPen(TPen::Solid(COLOR_BTNSHADOW));
    dc.LineTo(rect.right - 1, rect.bottom - 1);
    dc.LineTo(rect.left, rect.bottom - 1);

    int cx = (rect.left + rect.right) / 2;
    int cy = (rect.top + rect.bottom) / 2;
    // A quarter of the shorter side, but at least 1. A 16 by 16 button at the origin gives s = 4
    // and the centre (8, 8), so the up arrow has its tip at (8, 4) and its foot from (4, 10) to
    // (12, 10).
    int s = std::max(1, std::min(rect.Width(), rect.Height()) / 4);
    std::vector<TPoint> points;
    switch (arrow) {
    case TArrow::Up:
        points = {TPoint(cx, cy - s), TPoint(cx - s, cy + s / 2), TPoint(cx + s, cy + s / 2)};
        break;
    case TArrow::Down:
        points = {TPoint(cx, cy + s), TPoint(cx - s, cy - s / 2), TPoint(cx + s, cy - s / 2)};
        break;
    case TArrow::Left:
        points = {TPoint(cx - s, cy), TPoint(cx + s / 2, cy - s), TPoint(cx + s / 2, cy + s)};
        break;
    case TArrow::Right:
        points = {TPoint(cx + s, cy), TPoint(cx - s / 2, cy - s), TPoint(cx - s / 2, cy + s)};
        break;
    }
    COLORREF ink = active ? RGB(0, 0, 0) : COLOR_BTNSHADOW;
    dc.SelectPen(TPen::Solid(ink));
    TBrush oldBrush = dc.SelectBrush(TBrush::Solid(ink));
    dc.Polygon(points);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

} // namespace

// A freed cell has to hold a TFreeCell, hence the lower limit. Rounding up to the pointer
// alignment keeps cells aligned when they are cut one after another: with 8-byte pointers a size
// of 20 gives 27 / 8 * 8 = 24.
TPiecePool::TPiecePool(std::size_t cellSize)
    : fCellSize((std::max(cellSize, sizeof(TFreeCell)) + alignof(TFreeCell) - 1) /
                alignof(TFreeCell) * alignof(TFreeCell))
{
}

// Freed cells are used first, the last one given back before the others. With none left, the next
// cell is cut from the current block, and a new block is fetched when that one is used up. The
// cell comes back as raw memory.
void* TPiecePool::Take()
{
#ifdef QUILLFEN_CELLS_ALONE
    return ::operator new(fCellSize);
#else
    if (fFree != nullptr) {
        TFreeCell* cell = fFree;
        fFree = cell->next;
        return cell;
    }
    // fEnd lies a whole number of cells beyond the block's start, so a block runs out exactly,
    // with fNext equal to fEnd.
    if (fNext == nullptr || std::size_t(fEnd - fNext) < fCellSize) {
        // Every block is cut from the large blocks that the thread's pools
        // share, however many the pool has taken.
        const std::size_t cells = std::max<std::size_t>(1, kMediumBlockSize / fCellSize);
        // A cell larger than a medium block gives cells = 1 and gets an allocation of its own size
        // instead of a shared block.
        fNext = static_cast<char*>(cells * fCellSize <= kMediumBlockSize
                                       ? TakeMediumBlock()
                                       : ::operator new(cells* fCellSize));
        fEnd = fNext + cells * fCellSize;
    }
    void* cell = fNext;
    fNext += fCellSize;
    return cell;
#endif
}

void TPiecePool::Give(void* cell)
{
#ifdef QUILLFEN_CELLS_ALONE
    ::operator delete(cell);
#else
    if (cell == nullptr)
        return;
    // The link is written into the cell itself, over the former object, so that object's
    // destructor must have run before. The cell becomes the head of the chain.
    fFree = new (cell) TFreeCell{fFree};
#endif
}

TManipulationObject::TManipulationObject(TViewServices* view) : fView(view) {}

TManipulationObject::~TManipulationObject()
{
    // A piece destroyed while it paints takes its entry along. Otherwise a later piece at the same
    // address would find the old surface.
    DropMemDC();
}

namespace
{

// A painting piece's surface and the part of its box that the surface holds.
// Painting nests (a line's inline elements paint onto the line's surface), so
// a few are alive at a time, the innermost last.
struct TSurface {
    // Serves as the key of the entry and is compared as an address; the entry does not own the
    // piece.
    const TManipulationObject* piece;
    std::unique_ptr<TDC> dc;
    // In page coordinates, like fRect. EndPaint copies this part and no more.
    TRect box;
};

// Never freed: pieces may outlive the program's other statics.
std::vector<TSurface>& Surfaces()
{
    static auto* surfaces = new std::vector<TSurface>;
    return *surfaces;
}

// Searches from the back, where the innermost painting piece stands. The pointer points into the
// vector, so it must not be used after an entry has been added or erased.
TSurface* FindSurface(const TManipulationObject* piece)
{
    std::vector<TSurface>& surfaces = Surfaces();
    for (std::size_t i = surfaces.size(); i-- > 0;)
        if (surfaces[i].piece == piece)
            return &surfaces[i];
    return nullptr;
}

} // namespace

TDC* TManipulationObject::MemDC() const
{
    const TSurface* surface = FindSurface(this);
    return surface != nullptr ? surface->dc.get() : nullptr;
}

// A former surface of the same piece goes first, so a piece has at most one entry.
void TManipulationObject::SetMemDC(std::unique_ptr<TDC> surface)
{
    DropMemDC();
    Surfaces().push_back(TSurface{this, std::move(surface), fRect});
}

void TManipulationObject::DropMemDC()
{
    std::vector<TSurface>& surfaces = Surfaces();
    if (surfaces.empty())
        return;
    if (TSurface* surface = FindSurface(this))
        surfaces.erase(surfaces.begin() + (surface - surfaces.data()));
}

// Makes the surface, sets its text and brush state and fills it with the page's picture or colour.
// The fill counts from the surface's own corner, so the origin for a partial surface is moved
// last.
void TManipulationObject::BeginPaint(TDC& dc, bool onlyWhatShows)
{
    TSOLayout* root = TStorageObject::RootOfView(fView);
    // A piece without a page root gets black (0) as background and text colour, and no picture.
    COLORREF background = root != nullptr ? root->GetBackgroundColor() : 0;
    TRect paintBox = fRect;
    if (onlyWhatShows) {
        // Only the part that dc's clip lets show is made: a piece beside
        // deeply nested content is as tall as all of it, and a surface of
        // its whole size would cost its whole area at every paint.
        const TRect clip = dc.GetClipBox();
        paintBox = TRect(std::max(fRect.left, clip.left), std::max(fRect.top, clip.top),
                         std::min(fRect.right, clip.right), std::min(fRect.bottom, clip.bottom));
        // When box and clip do not meet, the edges can cross. The part then becomes an empty box
        // at the piece's corner, and EndPaint copies nothing.
        if (paintBox.IsEmpty())
            paintBox = TRect(fRect.left, fRect.top, fRect.left, fRect.top);
    }
    const TRect& box = paintBox;
    int width = box.Width();
    int height = box.Height();
    // At least 1 by 1, so that an empty box still gets a surface and MemDC() answers one to draw
    // on.
    SetMemDC(dc.CreateCompatible(TSize(std::max(width, 1), std::max(height, 1))));
    TSurface& surface = *FindSurface(this);
    // SetMemDC has noted the whole fRect; the part really held replaces it.
    surface.box = paintBox;
    TDC* memDC = surface.dc.get();
    memDC->SetBkMode(TBkMode::Transparent);
    memDC->SetBkColor(background);
    memDC->SetTextColor(root != nullptr ? root->GetTextColor() : 0);
    memDC->SetTextAlign(TA_BASELINE);
    // The brush origin follows the parity of the page position, so a pattern that repeats every
    // two pixels runs on from one box to the next: a left edge of 5 gives -1, one of 6 gives 0.
    memDC->SetBrushOrg(TPoint(box.left % 2 == 0 ? 0 : -1, box.top % 2 == 0 ? 0 : -1));

    const TPixelImage* picture =
        root != nullptr && root->GetShowBackground() != 0 ? root->GetBackgroundBitmap() : nullptr;
    if (picture != nullptr && !picture->IsNull()) {
        memDC->SetClipRect(TRect(0, 0, width, height));
        // The first tile starts on or before the surface's edge. With box.top = 70 and a picture
        // 32 high, Mod gives 6, and the rows start at -6, 26, 58 and so on.
        for (int y = -Mod(box.top, picture->height); y < height; y += picture->height)
            for (int x = -Mod(box.left, picture->width); x < width; x += picture->width)
                memDC->DrawImage(x, y, *picture);
        memDC->RemoveClip();
    } else {
        // The mask clears the high byte before the flag goes in: 0x00C0C0C0 becomes 0x02C0C0C0.
        COLORREF fill = TAppData::Get(sidUsePaletteRelativeColor) != 0
                            ? (background & 0x00FFFFFFu) | kPaletteRelative
                            : background;
        TBrush oldBrush = memDC->SelectBrush(TBrush::Solid(fill));
        TPen oldPen = memDC->SelectPen(TPen::Null());
        // Without a pen a rectangle ends one pixel earlier on the right and at the bottom, hence
        // the extra 1.
        memDC->Rectangle(TRect(0, 0, width + 1, height + 1));
        memDC->SelectPen(oldPen);
        memDC->SelectBrush(oldBrush);
    }
    // The subclass draws in box coordinates whatever part the surface holds.
    const TPoint offset(paintBox.left - fRect.left, paintBox.top - fRect.top);
    // If the box starts at page x 40 and the surface at 100, the offset is 60, and what is drawn
    // at box x 60 lands in the surface's first column.
    if (offset.x != 0 || offset.y != 0)
        memDC->SetWindowOrg(offset);
}

void TManipulationObject::EndPaint(TDC& dc)
{
    TSurface* surface = FindSurface(this);
    if (surface == nullptr)
        return;
    const TRect box = surface->box;
    // The source corner is the same offset that BeginPaint set as the window origin, so it names
    // the surface's first pixel.
    if (box.Width() > 0 && box.Height() > 0)
        dc.BitBlt(box.left, box.top, box.Width(), box.Height(), *surface->dc, box.left - fRect.left,
                  box.top - fRect.top);
    DropMemDC();
}

void TManipulationObject::Paint(TDC& dc)
{
    // A plain piece shows nothing but the page's background.
    BeginPaint(dc, GetKind() == mkPlain);
    if (GetKind() != mkPlain)
        return;
    EndPaint(dc);
}

void TManipulationObject::PaintToPrinter(TDC&) {}

int TManipulationObject::GetKind()
{
    return mkPlain;
}

int TManipulationObject::GetCursor()
{
    return TAppServices::HasMovedElement() ? crMoving : crArrow;
}

TStorageObject* TManipulationObject::GetOwner()
{
    return fOwner;
}

// Null for a piece without a view, as in GetApp; a caller has to test for it.
TStorageObjectMain* TManipulationObject::GetRoot()
{
    return fView != nullptr ? fView->GetRoot() : nullptr;
}

int TManipulationObject::SetOwner(TStorageObject* owner)
{
    fOwner = owner;
    return 1;
}

int TManipulationObject::MoveTo(int x, int y)
{
    fRect = TRect(x, y, x + fRect.Width(), y + fRect.Height());
    return 1;
}

int TManipulationObject::MoveTo(const TPoint& p)
{
    return MoveTo(p.x, p.y);
}

int TManipulationObject::SetRect(const TRect& r)
{
    fRect = r;
    return 1;
}

int TManipulationObject::SetSize(int cx, int cy)
{
    fRect.right = fRect.left + cx;
    fRect.bottom = fRect.top + cy;
    return 1;
}

int TManipulationObject::SetSize(const TSize& size)
{
    return SetSize(size.cx, size.cy);
}

// Answers the box as it stands, even while it is dirty. A derived class may measure first, as
// TMOMockWidget does.
TSize TManipulationObject::GetSize()
{
    return fRect.Size();
}

TRect TManipulationObject::GetRect()
{
    return fRect;
}

bool TManipulationObject::Contains(const TPoint& p)
{
    return fRect.Contains(p);
}

bool TManipulationObject::ContainsRect(const TRect& r)
{
    return r.left >= fRect.left && r.right <= fRect.right && r.top >= fRect.top &&
           r.bottom <= fRect.bottom;
}

int TManipulationObject::Offset(const TSize& by)
{
    return Offset(by.cx, by.cy);
}

int TManipulationObject::Offset(int dx, int dy)
{
    fRect.Offset(dx, dy);
    return 1;
}

int TManipulationObject::Grow(const TSize& by)
{
    return Grow(by.cx, by.cy);
}

// The right and bottom edges move and the top-left corner stays; negative amounts shrink the box.
int TManipulationObject::Grow(int cx, int cy)
{
    fRect.right += cx;
    fRect.bottom += cy;
    return 1;
}

// A plain box has nothing to measure: its size comes from the setters, so clearing the mark is
// enough.
int TManipulationObject::Measure()
{
    fDirty = 0;
    return 1;
}

int TManipulationObject::GetBaseline()
{
    return fBaseline;
}

int TManipulationObject::SetBaseline(int baseline)
{
    fBaseline = baseline;
    return 1;
}

int TManipulationObject::GetAscent()
{
    return 0;
}

int TManipulationObject::GetXOffset()
{
    return 0;
}

int TManipulationObject::SetXOffset(int)
{
    return 0;
}

TViewServices* TManipulationObject::GetView()
{
    return fView;
}

int TManipulationObject::SetView(TViewServices* view)
{
    fView = view;
    return 1;
}

// Draws the track first, then the two arrow buttons over its ends and last the thumb, for each
// direction asked for.
void TManipulationObject::DrawMockScrollBars(TDC& screen, const TRect& bar, int flags)
{
    if (MemDC() == nullptr)
        return;
    TDC& dc = *MemDC();
    // The newer look of the old platform's second generation (always, here).
    const bool newLook = TAppData::WindowsGeneration() >= 2;
    // One-pixel shifts that tell the two looks apart: n = 1 and o = 0 in the newer look, the
    // reverse in the older one.
    const int n = newLook ? 1 : 0;
    const int o = newLook ? 0 : 1;
    const bool active = (flags & msbActive) != 0;
    const TBrush barBrush = active ? TBrush::Solid(COLOR_SCROLLBAR) : TBrush::White();
    TPen oldPen = dc.GetPen();
    TBrush oldBrush = dc.SelectBrush(barBrush);
    bool isShort = false;

    if (flags & msbVertical) {
        if (!newLook)
            dc.SelectPen(TPen::Black());
        else
            dc.SelectPen(active ? TPen::Solid(COLOR_SCROLLBAR) : TPen::Null());
        dc.Rectangle(bar);
        int buttonWidth = SM_CXVSCROLL;
        int buttonHeight = SM_CYVSCROLL;
        // Two buttons and a thumb need 48 pixels. A bar 40 high keeps its full buttons but gets no
        // thumb; at 32 or less the buttons share the height, so a bar 20 high has two of 10.
        if (SM_CYVTHUMB + 2 * SM_CYVSCROLL >= bar.Height()) {
            isShort = true;
            if (2 * SM_CYVSCROLL >= bar.Height())
                buttonHeight = bar.Height() / 2;
        }
        DrawArrowButton(dc,
                        TRect(TPoint(bar.left + n, bar.top - o), TSize(buttonWidth, buttonHeight)),
                        TArrow::Up, active);
        DrawArrowButton(dc,
                        TRect(TPoint(bar.left + n, bar.bottom - buttonHeight + n),
                              TSize(buttonWidth, buttonHeight)),
                        TArrow::Down, active);
    }
    if (flags & msbHorizontal) {
        if (newLook)
            dc.SelectPen(active ? TPen::Solid(COLOR_SCROLLBAR) : TPen::White());
        dc.SelectBrush(barBrush);
        dc.Rectangle(bar);
        int buttonWidth = SM_CXHSCROLL;
        int buttonHeight = SM_CYHSCROLL;
        // The same limits along the width: no thumb up to 48, halved buttons up to 32.
        if (3 * SM_CXHSCROLL >= bar.Width()) {
            isShort = true;
            if (2 * SM_CXHSCROLL >= bar.Width())
                buttonWidth = bar.Width() / 2;
        }
        DrawArrowButton(dc,
                        TRect(TPoint(bar.left - o, bar.top + n), TSize(buttonWidth, buttonHeight)),
                        TArrow::Left, active);
        DrawArrowButton(dc,
                        TRect(TPoint(bar.right - buttonWidth + n, bar.top + n),
                              TSize(buttonWidth, buttonHeight)),
                        TArrow::Right, active);
    }
    // isShort serves both directions, so with both flags set one short direction takes the thumb
    // from the other as well.
    if (active && !isShort && (flags & (msbVertical | msbHorizontal))) {
        const int width = SM_CXHTHUMB;
        const int height = SM_CYVTHUMB;
        // The thumb is drawn once on a small surface of its own and copied for each direction.
        std::unique_ptr<TDC> thumb = screen.CreateCompatible(TSize(width, height));
        thumb->SelectPen(TPen::Solid(COLOR_BTNFACE));
        thumb->SelectBrush(TBrush::Solid(COLOR_BTNFACE));
        thumb->Rectangle(TRect(0, 0, width - 1, height - 1));
        thumb->SelectPen(TPen::Solid(COLOR_BTNSHADOW, o + 1));
        thumb->MoveTo(width - 2, 1);
        thumb->LineTo(width - 2, height - 2);
        thumb->LineTo(o, height - 2);
        thumb->SelectPen(TPen::Solid(COLOR_BTNHIGHLIGHT));
        thumb->MoveTo(1, height - 3);
        thumb->LineTo(1, 1);
        thumb->LineTo(width - 2, 1);
        // The thumb touches the first button, as there is no scroll position to show. In the newer
        // look it starts at bar.top + 16, in the older one at bar.top + 15, because the button
        // starts a pixel higher there.
        if (flags & msbVertical)
            dc.BitBlt(bar.left + n, bar.top + height - o, width, height, *thumb, 0, 0);
        if (flags & msbHorizontal)
            dc.BitBlt(bar.left + width - o, bar.top + n, width, height, *thumb, 0, 0);
    }
    // The surface is the piece's own and is drawn on further, so it gets its former brush and pen
    // back.
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void TManipulationObject::NoOpHook() {}

TAppServices* TManipulationObject::GetApp()
{
    return fView != nullptr ? fView->GetAppServices() : nullptr;
}

TMOText* TManipulationObject::AsMOText()
{
    return nullptr;
}

TMOTail::TMOTail(TStorageObject* root, TViewServices* view) : TManipulationObject(view)
{
    fOwner = root;
}

TMOTail::~TMOTail() = default;

// Runs both painting steps itself, because the base's Paint would leave the surface in the list
// for a kind other than mkPlain.
void TMOTail::Paint(TDC& dc)
{
    if (dc.IsPrinter())
        return;
    BeginPaint(dc);
    EndPaint(dc);
}

int TMOTail::GetKind()
{
    return mkTail;
}
