/*
 * Keeps a line break as two objects: an element, which holds the CLEAR code and writes the HTML,
 * and a box piece, which draws the mark on screen. Writing uses the code, the parent and the extra
 * attributes and makes no piece. Calls about position, hits or painting go through Piece(), which
 * makes the box on first use and then gives back the same one. Painting starts in the element,
 * which places the box on the page, and ends in the piece, which draws off screen and copies the
 * result to the line.
 */
#include "document/TStorageObjectEOL.h"

#include "document/TSOLayout.h"
#include "platform/TDC.h"
#include "platform/TTextStream.h"

#include <ostream>

namespace
{

// Paragraph kind of preformatted text.
constexpr int kPreformatted = 3;

// Null means no CLEAR attribute is written. That covers ccNone, ccNewline and any other code,
// since SetClear stores whatever it is given.
const char* ClearWord(int code)
{
    switch (code) {
    case ccLeft:
        return "LEFT";
    case ccRight:
        return "RIGHT";
    case ccAll:
        return "ALL";
    default:
        return nullptr;
    }
}

TPiecePool& BreakPool()
{
    static_assert(alignof(TStorageObjectEOL) <= alignof(void*), "a pool aligns as pointers");
    // One pool for each thread: a block goes back to the pool of the thread that deletes it.
    thread_local TPiecePool pool(sizeof(TStorageObjectEOL));
    return pool;
}

TPiecePool& MarkPool()
{
    static_assert(alignof(TMOEOL) <= alignof(void*), "a pool aligns as pointers");
    thread_local TPiecePool pool(sizeof(TMOEOL));
    return pool;
}

} // namespace

void* TStorageObjectEOL::operator new(std::size_t size)
{
    return TakePooled<TStorageObjectEOL>(BreakPool(), size);
}

void TStorageObjectEOL::operator delete(void* block, std::size_t size) noexcept
{
    GivePooled<TStorageObjectEOL>(BreakPool(), block, size);
}

void* TMOEOL::operator new(std::size_t size)
{
    return TakePooled<TMOEOL>(MarkPool(), size);
}

void TMOEOL::operator delete(void* block, std::size_t size) noexcept
{
    GivePooled<TMOEOL>(MarkPool(), block, size);
}

TStorageObjectEOL::TStorageObjectEOL(TStorageObject* parent, TViewServices* view)
    : TStorageObject(parent, view)
{
    if (InPreformattedText())
        fClear = ccNewline;
}

// With no parent, a copied newline does not count as preformatted; until it gets a PRE parent,
// WriteHtml gives "<BR>" for it.
TStorageObjectEOL::TStorageObjectEOL(const TStorageObjectEOL& source, TViewServices* view)
    : TStorageObject(nullptr, view), fClear(source.fClear)
{
}

TStorageObjectEOL::~TStorageObjectEOL() = default;

TManipulationObject& TStorageObjectEOL::Piece()
{
    // An empty list is the only sign that the piece is still to be made, so code that reads
    // fManipulationObjects directly must call this first.
    if (fManipulationObjects.empty())
        fManipulationObjects.push_back(new TMOEOL(this, fView));
    return *fManipulationObjects.front();
}

TStorageObject::TPieces& TStorageObjectEOL::GetManipulationObjects()
{
    Piece();
    return fManipulationObjects;
}

int TStorageObjectEOL::CursorInRect(const TRect& r)
{
    Piece();
    return TStorageObject::CursorInRect(r);
}

int TStorageObjectEOL::CursorAtPoint(const TPoint& p)
{
    Piece();
    return TStorageObject::CursorAtPoint(p);
}

bool TStorageObjectEOL::ContainsPoint(const TPoint& p)
{
    Piece();
    return TStorageObject::ContainsPoint(p);
}

bool TStorageObjectEOL::IntersectsRect(const TRect& r)
{
    Piece();
    return TStorageObject::IntersectsRect(r);
}

void TStorageObjectEOL::ResetLayout()
{
    Piece();
    TStorageObject::ResetLayout();
}

void TStorageObjectEOL::Offset(int dx, int dy)
{
    Piece();
    TStorageObject::Offset(dx, dy);
}

int TStorageObjectEOL::MoveBoxTo(int x, int y)
{
    return Piece().MoveTo(x, y);
}

int TStorageObjectEOL::MoveBoxToPoint(const TPoint& p)
{
    return Piece().MoveTo(p);
}

int TStorageObjectEOL::SetBoxRect(const TRect& r)
{
    return Piece().SetRect(r);
}

int TStorageObjectEOL::SetBoxSize(int cx, int cy)
{
    return Piece().SetSize(cx, cy);
}

int TStorageObjectEOL::SetBoxSizeOf(const TSize& size)
{
    return Piece().SetSize(size);
}

TElementKind TStorageObjectEOL::GetKind()
{
    return ekEOL;
}

bool TStorageObjectEOL::InPreformattedText()
{
    // A text element answers its paragraph kind as its description sub-kind.
    return fParent && fParent->GetKind() == ekText &&
           fParent->GetDescriptionSubKind() == kPreformatted;
}

int TStorageObjectEOL::WriteHtml(std::ostream& out, const std::string&, int& column)
{
    // Both tests are needed: the code was set when the break was made, while the parent is asked
    // now. A newline code outside preformatted text falls through to a BR without CLEAR.
    if (fClear == ccNewline && InPreformattedText()) {
        out << '\n';
        column = 0;
        return column;
    }
    // The column counts "<BR" with ">", and for CLEAR 9 more than its word:
    // the text writer's wrapping has always measured this tag so. A page
    // holds line breaks by the thousand: the parts go out as puts, not as
    // formatted insertions.
    const char* const word = ClearWord(fClear);
    const std::string* extra = FindExtraAttributes();
    const bool hasExtra = extra != nullptr && !extra->empty();
    column += 4;
    if (word == nullptr && !hasExtra) {
        PutText(out, "<BR>");
        return column;
    }
    PutText(out, "<BR");
    if (word != nullptr) {
        const std::string_view w = word;
        PutText(out, " CLEAR = \"");
        PutText(out, w);
        PutText(out, "\"");
        // For LEFT the column grows by 4 + 9 + 4 = 17 in all.
        column += 9 + int(w.size());
    }
    if (hasExtra) {
        PutText(out, " ");
        PutText(out, *extra);
        column += int(extra->size()) + 1;
    }
    PutText(out, ">");
    return column;
}

int TStorageObjectEOL::Layout(int, int)
{
    return 0;
}

void TStorageObjectEOL::Paint(TDC& lineDC, const TRect& lineRect)
{
    TManipulationObject& piece = Piece();
    // The box is kept in page coordinates, while the current x counts from the line's left edge: a
    // line at 10 with x at 120 puts the box at 130.
    piece.MoveTo(lineRect.left + lineDC.GetCurrentPosition().x, lineRect.top);
    piece.Paint(lineDC);
}

int TStorageObjectEOL::LButtonDblClk(unsigned, const TPoint&)
{
    EditProperties();
    return 1;
}

int TStorageObjectEOL::LButtonDown(unsigned, const TPoint&)
{
    if (fParent) {
        fParent->Select();
        // A parent that is not a TSOLayout is selected without a selected child.
        if (auto* text = dynamic_cast<TSOLayout*>(fParent))
            text->SetSelectedChild(this);
    }
    return 1;
}

int TStorageObjectEOL::RButtonDown(unsigned flags, const TPoint& p)
{
    return LButtonDown(flags, p);
}

bool TStorageObjectEOL::EditProperties()
{
    return true;
}

TMOEOL::TMOEOL(TStorageObjectEOL* element, TViewServices* view)
    : TManipulationObject(view), fBreak(element)
{
    fOwner = element;
}

TMOEOL::~TMOEOL() = default;

int TMOEOL::GetKind()
{
    return mkEOL;
}

int TMOEOL::Measure()
{
    fDirty = 0;
    // The height is only raised, but the width is overwritten: a box 100 wide and 20 high becomes
    // 35 by 20, one 10 high becomes 35 by 15.
    if (fRect.bottom - fRect.top < 15)
        fRect.bottom = fRect.top + 15;
    fRect.right = fRect.left + 35;
    return 1;
}

TSize TMOEOL::GetSize()
{
    // Measures only while dirty, so a width set after that is reported as it stands and not put
    // back to 35.
    if (fDirty)
        Measure();
    return TSize(fRect.right - fRect.left, fRect.bottom - fRect.top);
}

void TMOEOL::Paint(TDC& dc)
{
    // Leaves before the current position is moved, so on a printer the mark takes no width either.
    if (dc.IsPrinter())
        return;
    const TSize size = GetSize();
    BeginPaint(dc);
    // Without an off-screen surface nothing is drawn and the current position stays where it was.
    if (MemDC() == nullptr)
        return;
    TSOLayout* root = TStorageObject::RootOfView(fView);
    // Stays null without a root or with the background switched off; both then count as plain page
    // colour.
    const TPixelImage* picture =
        root && root->GetShowBackground() != 0 ? root->GetBackgroundBitmap() : nullptr;
    // Over the page colour the mark has no outline; over a background picture
    // it is outlined in black.
    MemDC()->SelectPen(picture && !picture->IsNull() ? TPen::Black() : TPen::Null());
    // The arrow is filled in the page's text colour, or in black when the view has no root.
    MemDC()->SelectBrush(TBrush::Solid(root ? root->GetTextColor() : RGB(0, 0, 0)));
    // A carriage-return mark: an arrow pointing left whose shaft rises at the
    // right, in piece coordinates.
    MemDC()->Polygon(
        {{5, 7}, {9, 3}, {9, 7}, {20, 7}, {20, 2}, {22, 2}, {22, 9}, {9, 9}, {9, 12}, {5, 8}});
    // The target is the line's own surface, whose top is y 0.
    const TPoint at = dc.GetCurrentPosition();
    dc.BitBlt(at.x, 0, size.cx, size.cy, *MemDC(), 0, 0);
    // What is drawn next on the line starts after the whole box, not after the arrow: from x 120 a
    // box 35 wide leads to 155.
    dc.MoveTo(at.x + size.cx, at.y);
    DropMemDC();
}
