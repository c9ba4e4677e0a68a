#pragma once
// A forced line break: the BR tag, or a newline inside preformatted text. It
// sits on a CR character of its text element, whose format points to it, and
// is shown as a small carriage-return mark where its line ends.

#include "document/TManipulationObject.h"
#include "document/TStorageObject.h"

#include <cstddef>
#include <iosfwd>
#include <string>

// The CLEAR code of a line break.
enum TClearCode : int {
    ccNone = -1,   // no CLEAR attribute
    ccNewline = 0, // a newline inside preformatted text
    ccLeft = 1,
    ccRight = 2,
    ccAll = 3,
};

class TStorageObjectEOL : public TStorageObject
{
  public:
    // parent is the text element that holds the break and must be given; a
    // break made inside preformatted text is a newline (CLEAR 0), else none.
    // The break's one piece is made when something first asks for, places,
    // moves or looks at it, most often the first layout: a page read and
    // written without a view holds its breaks by the ten thousand and never
    // needs them.
    TStorageObjectEOL(TStorageObject* parent, TViewServices* view);
    // A break like source with no parent yet: the CLEAR code only (not the
    // extra attributes); its piece, when made, is its own.
    TStorageObjectEOL(const TStorageObjectEOL& source, TViewServices* view);
    ~TStorageObjectEOL() override;
    // A page's line breaks are made and freed by the thousand, as it is read
    // and closed (every line of a preformatted block is one): they and their
    // pieces come from piece pools of each thread.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    TElementKind GetKind() override;
    // A bare "\n" (column back to 0) for a newline in preformatted text, else
    // the BR tag with its CLEAR word and extra attributes.
    int WriteHtml(std::ostream& out, const std::string& pageFolder, int& column) override;
    int Layout(int left, int right) override;
    // lineDC is the off-screen surface of the text line holding the break,
    // its current position the x at which the break falls; lineRect is the
    // line in page coordinates (only its top-left corner is used).
    void Paint(TDC& lineDC, const TRect& lineRect) override;
    int LButtonDblClk(unsigned flags, const TPoint& p) override;
    // Both select the parent text and make the break its selected child.
    int LButtonDown(unsigned flags, const TPoint& p) override;
    int RButtonDown(unsigned flags, const TPoint& p) override;
    // A break has no properties to edit: does nothing, answers true.
    bool EditProperties() override;
    // Each makes the piece first, then does what every element does.
    TPieces& GetManipulationObjects() override;
    int CursorInRect(const TRect& r) override;
    int CursorAtPoint(const TPoint& p) override;
    bool ContainsPoint(const TPoint& p) override;
    bool IntersectsRect(const TRect& r) override;
    void ResetLayout() override;
    void Offset(int dx, int dy) override;
    int MoveBoxTo(int x, int y) override;
    int MoveBoxToPoint(const TPoint& p) override;
    int SetBoxRect(const TRect& r) override;
    int SetBoxSize(int cx, int cy) override;
    int SetBoxSizeOf(const TSize& size) override;
    TStorageObjectEOL* AsEOL(TStorageObject* e) override
    {
        return e == this ? this : TStorageObject::AsEOL(e);
    }

    int GetClear() const { return fClear; }
    void SetClear(int code) { fClear = code; }

  private:
    // The parent is a text element of paragraph kind 3 (PRE).
    bool InPreformattedText();
    // The break's piece, made the first time.
    TManipulationObject& Piece();

    int fClear = ccNone;
};

// The carriage-return mark of a line break. Its first measure makes the box
// 35 pixels wide and at least 15 high; the text layout then sizes it to the
// rest of the line, and nothing measures it again.
class TMOEOL : public TManipulationObject
{
  public:
    TMOEOL(TStorageObjectEOL* element, TViewServices* view);
    ~TMOEOL() override;
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    // Draws the mark at the left of its box over the page background, onto
    // dc's surface at (dc's current x, 0), and moves dc's current position
    // right by the box width. Nothing is drawn on a printer.
    void Paint(TDC& dc) override;
    int GetKind() override;
    TSize GetSize() override;
    int Measure() override;

  private:
    TStorageObjectEOL* fBreak; // the element drawn; not owned
};
