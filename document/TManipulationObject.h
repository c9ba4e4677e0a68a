#pragma once
// On-screen pieces of elements: boxes in page coordinates that measure, paint
// and hit-test themselves. The base paints its box off-screen over the page
// background (the tiled background picture or the page colour); a subclass
// draws its content on that surface and copies the box to the screen.

#include "platform/Types.h"

#include <memory>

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

class TManipulationObject
{
  public:
    explicit TManipulationObject(TViewServices* view);
    virtual ~TManipulationObject();
    TManipulationObject(const TManipulationObject&) = delete;
    TManipulationObject& operator=(const TManipulationObject&) = delete;

    // Fills the box off-screen with the page background; kind 0 copies it to
    // dc at once, other kinds leave fMemDC to the subclass, which draws its
    // content there (box coordinates) and finishes with EndPaint.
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
    virtual int GetAscent();
    virtual int GetXOffset();
    virtual int SetXOffset(int offset);
    virtual TViewServices* GetView();
    virtual int SetView(TViewServices* view);
    // Draws scroll bars in the look of the old platform into fMemDC (nothing
    // outside painting). bar is in box coordinates; flags msbHorizontal,
    // msbVertical, msbActive.
    virtual void DrawMockScrollBars(TDC& screen, const TRect& bar, int flags);
    virtual void NoOpHook();
    virtual TAppServices* GetApp();
    // The checked downcast to a text line piece: TMOText answers itself.
    virtual TMOText* AsMOText();

    bool IsDirty() const { return fDirty != 0; }
    bool IsPainting() const { return fMemDC != nullptr; }

  protected:
    // Steps shared by every piece's painting: BeginPaint makes the off-screen
    // surface of the box's size and fills it with the page background;
    // EndPaint copies it to dc at the box's top-left corner and drops it.
    // With onlyWhatShows the surface holds only the part of the box inside
    // dc's clip (box coordinates still draw where they belong); only pieces
    // painted straight onto the page, never onto a line's surface, ask so.
    void BeginPaint(TDC& dc, bool onlyWhatShows = false);
    void EndPaint(TDC& dc);

    TRect fRect;
    // The off-screen surface of the box's size, in box coordinates; it owns
    // its pixels and exists only while the piece paints.
    std::unique_ptr<TDC> fMemDC;
    // The part of fRect that fMemDC holds while the piece paints.
    TRect fPaintBox;
    TViewServices* fView;
    TStorageObject* fOwner = nullptr;
    int fDirty = 1;
    int fBaseline = 0;
    int fAscent = 0;
    int fXOffset = 0;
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
