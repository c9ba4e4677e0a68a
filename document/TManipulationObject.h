#pragma once
// On-screen pieces of elements: boxes in page coordinates that measure, paint
// and hit-test themselves. The base paints its box off-screen over the page
// background (the tiled background picture or the page colour); a subclass
// draws its content on that surface and copies the box to the screen.

#include "platform/Types.h"

#include <cstddef>
#include <memory>
#include <new>

class TDC;
class TMOText;
class TStorageObject;
class TStorageObjectMain;
class TViewServices;
class TAppServices;

// Cursor ids that pieces and elements answer. 0 means "no opinion": the view
// keeps its own cursor. Small numbers are the program's own cursor resources,
// the others the system cursors of the same numbers as the old platform's.
enum TCursorId : int {
    crNone = 0,
    crMoving = 1,    // the program's cursor resource 1, while an element is being moved
    crArrow = 32512, // IDC_ARROW
    crIBeam = 32513, // IDC_IBEAM
    crWait = 32514,  // IDC_WAIT
    crCross = 32515, // IDC_CROSS
};

// The answers of TManipulationObject::GetKind.
enum TPieceKind : int {
    mkPlain = 0,
    mkText = 2,
    mkInput = 4,
    mkImage = 5,
    mkHR = 6,
    mkEOL = 7,
    mkTail = 8,
    mkListItem = 9,
};

// Flags of DrawMockScrollBars.
enum : int {
    msbHorizontal = 1,
    msbVertical = 2,
    msbActive = 4,
};

// Memory for what a layout makes by the hundred thousand (a text's frame
// pieces, its lines) and a page read makes (its texts): cells of one size cut
// from large blocks, so that a piece costs no more than its own bytes and a
// page's pieces lie side by side. A freed cell is kept for the next piece;
// the blocks stay with the program. Under the address sanitizer every cell is
// an allocation of its own, so that it still watches each piece. A pool
// serves one thread.
class TPiecePool
{
  public:
    // Cells are aligned as pointers are: no piece holds a wider member.
    explicit TPiecePool(std::size_t cellSize);
    TPiecePool(const TPiecePool&) = delete;
    TPiecePool& operator=(const TPiecePool&) = delete;

    void* Take();
    void Give(void* cell);

  private:
    struct TFreeCell {
        TFreeCell* next;
    };
    std::size_t fCellSize;
    TFreeCell* fFree = nullptr;
    char* fNext = nullptr;
    char* fEnd = nullptr;
};

// The operator new and delete of a class whose objects come from a pool: an
// object of the class's own size takes a cell, one of a derived class of
// another size an allocation of its own.
template <class T> void* TakePooled(TPiecePool& pool, std::size_t size)
{
    static_assert(alignof(T) <= alignof(void*), "a pool's cells are aligned as pointers");
    return size == sizeof(T) ? pool.Take() : ::operator new(size);
}

template <class T> void GivePooled(TPiecePool& pool, void* block, std::size_t size) noexcept
{
    if (size == sizeof(T))
        pool.Give(block);
    else
        ::operator delete(block);
}

class TManipulationObject
{
  public:
    explicit TManipulationObject(TViewServices* view);
    virtual ~TManipulationObject();
    TManipulationObject(const TManipulationObject&) = delete;
    TManipulationObject& operator=(const TManipulationObject&) = delete;

    // Fills the box off-screen with the page background; kind 0 copies it to
    // dc at once, other kinds leave the surface (MemDC()) to the subclass,
    // which draws its content there (box coordinates) and finishes with
    // EndPaint.
    virtual void Paint(TDC& dc);
    virtual void PaintToPrinter(TDC& dc);
    virtual int GetKind();
    virtual int GetCursor();
    virtual TStorageObject* GetOwner();
    virtual TStorageObjectMain* GetRoot();
    virtual int SetOwner(TStorageObject* owner);
    virtual int MoveTo(int x, int y);
    virtual int MoveTo(const TPoint& p);
    virtual int SetRect(const TRect& r);
    virtual int SetSize(int cx, int cy);
    virtual int SetSize(const TSize& size);
    virtual TSize GetSize();
    virtual TRect GetRect();
    // Right and bottom are exclusive.
    virtual bool Contains(const TPoint& p);
    // Edges included.
    virtual bool ContainsRect(const TRect& r);
    virtual int Offset(const TSize& by);
    virtual int Offset(int dx, int dy);
    virtual int Grow(const TSize& by);
    virtual int Grow(int cx, int cy);
    // Asks for a new measure before the box is next sized or painted. Not
    // virtual: a layout marks every piece of the page.
    TManipulationObject* MarkDirty()
    {
        fDirty = 1;
        return this;
    }
    virtual int Measure();
    virtual int GetBaseline();
    virtual int SetBaseline(int baseline);
    // A plain box has no text: ascent and x offset 0, an offset not kept.
    // The line piece keeps both.
    virtual int GetAscent();
    virtual int GetXOffset();
    virtual int SetXOffset(int offset);
    virtual TViewServices* GetView();
    virtual int SetView(TViewServices* view);
    // Draws scroll bars in the look of the old platform into MemDC() (nothing
    // outside painting). bar is in box coordinates; flags msbHorizontal,
    // msbVertical, msbActive.
    virtual void DrawMockScrollBars(TDC& screen, const TRect& bar, int flags);
    virtual void NoOpHook();
    virtual TAppServices* GetApp();
    // The checked downcast to a text line piece: TMOText answers itself.
    virtual TMOText* AsMOText();

    bool IsDirty() const { return fDirty != 0; }
    bool IsPainting() const { return MemDC() != nullptr; }

  protected:
    // Steps shared by every piece's painting: BeginPaint makes the off-screen
    // surface of the box's size and fills it with the page background;
    // EndPaint copies it to dc at the box's top-left corner and drops it.
    // With onlyWhatShows the surface holds only the part of the box inside
    // dc's clip (box coordinates still draw where they belong); only pieces
    // painted straight onto the page, never onto a line's surface, ask so.
    void BeginPaint(TDC& dc, bool onlyWhatShows = false);
    void EndPaint(TDC& dc);
    // The off-screen surface of the box's size, in box coordinates, while the
    // piece paints; else null. The few surfaces alive at a time are kept
    // beside the pieces, not in them: a long page has hundreds of thousands
    // of pieces, and a layout touches every one.
    TDC* MemDC() const;
    // Takes surface as the piece's surface, holding the whole box.
    void SetMemDC(std::unique_ptr<TDC> surface);
    // Drops the surface, with its pixels.
    void DropMemDC();

    TRect fRect;
    TViewServices* fView;
    TStorageObject* fOwner = nullptr;
    int fDirty = 1;
    int fBaseline = 0;
};

// The piece that shows the page background below the last element. Its box is
// placed and sized by the page root's layout.
class TMOTail : public TManipulationObject
{
  public:
    // root is the page root, the owner of the tail.
    TMOTail(TStorageObject* root, TViewServices* view);
    ~TMOTail() override;
    void Paint(TDC& dc) override;
    int GetKind() override;
};
