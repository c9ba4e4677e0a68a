#pragma once
// A horizontal rule, the HR tag, in the vertical flow of the page. It holds
// SIZE (the thickness in pixels), WIDTH (pixels or percent of the span), ALIGN
// and NOSHADE, writes its tag, takes one line of the flow and draws itself
// through its one piece, engraved (a sunken outline) or solid.

#include "document/TManipulationObject.h"
#include "document/TStorageObject.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

class TMOHR;

// The unit of a rule's WIDTH.
enum TWidthUnit : int {
    wuPixels = 1,
    wuPercent = 2,
};

// The shade of a rule: only rsNoShade changes anything (NOSHADE, a solid bar).
enum TRuleShade : int {
    rsEngraved = 1,
    rsNoShade = 2,
};

class TStorageObjectHR : public TStorageObject
{
  public:
    // The ALIGN codes a rule knows; any other value but -1 means LEFT.
    static constexpr int kAlignLeft = 4;
    static constexpr int kAlignRight = 5;
    static constexpr int kAlignCenter = 10;

    // Nothing set (SIZE, WIDTH, ALIGN and shade -1), WIDTH in percent; makes
    // the rule's piece. The insert command and the reader fill it in.
    TStorageObjectHR(TStorageObject* parent, TViewServices* view);
    ~TStorageObjectHR() override;

    TElementKind GetKind() override;
    // "\n<HR", the set attributes in the order SIZE, WIDTH, ALIGN, NOSHADE,
    // the extra attributes, ">\n"; inside a CENTER block when the element's
    // own centred flag is set. The column grows by fixed amounts per
    // attribute (12 for SIZE and WIDTH whatever their digits) and is not put
    // back to 0 by the closing newline.
    int WriteHtml(std::ostream& out, const std::string& pageFolder, int& column) override;
    // One line of the flow at the parent's current y: the piece spans left
    // to right and is as high as it measures; the parent's current y moves
    // below it.
    int Layout(int left, int right) override;
    int GetBottom() override;
    int GetTop() override;
    int GetContentBottom() override;
    int GetContentTop() override;
    TSize GetExtent() override;
    // A rule is centred by its ALIGN, not by the element's centred flag.
    int IsCentered() override;
    int SetCentered(int centered) override;
    bool IsEffectivelyCentered() override;
    // ALIGN 10 becomes 4, anything else 10; repaints without a new layout.
    void ToggleCenter() override;
    // A rule read inside a CENTER stays inside the pair that the elements
    // around it share, as the page had it.
    bool PassesCenterThrough() override;
    void SetStandsInCenter(bool inCenter);
    int LButtonDblClk(unsigned flags, const TPoint& p) override;
    int LButtonDown(unsigned flags, const TPoint& p) override;
    // Selects the rule and tracks menu 13 at p (page coordinates).
    int RButtonDown(unsigned flags, const TPoint& p) override;
    // The "Horizontal Rule Properties" dialog; after OK the rule's values
    // become the defaults of new rules, and a change of SIZE moves what
    // follows at once. True after OK.
    bool EditProperties() override;
    TStorageObjectHR* AsHR(TStorageObject* e) override
    {
        return e == this ? this : TStorageObject::AsHR(e);
    }

    virtual int GetSpare();
    virtual int GetSize();
    virtual int GetWidth();
    virtual int GetWidthUnit();
    virtual int GetAlign();
    virtual int GetShade();
    // Owned by the rule; null when none was set.
    virtual std::string* GetSpareText();
    virtual int SetSpare(int value);
    virtual int SetSize(int size);
    virtual int SetWidth(int width);
    virtual int SetWidthUnit(int unit);
    virtual int SetAlign(int align);
    virtual int SetShade(int shade);
    // Takes ownership of text (the former one is deleted).
    virtual int SetSpareText(std::string* text);

    TMOHR* GetPiece();

  private:
    // Kept for the element's own record; nothing reads them.
    int fSpare = 0;
    int fSize = -1;
    int fWidth = -1;
    int fWidthUnit = wuPercent;
    int fAlign = -1;
    int fShade = -1;
    bool fStandsInCenter = false;
    std::unique_ptr<std::string> fSpareText;
};

// The rule's piece: one line of the flow, as high as a blank of the view's
// font plus 2 and the rule's SIZE, across the whole span. The rule itself is
// drawn inset by the page's left and right margins.
class TMOHR : public TManipulationObject
{
  public:
    TMOHR(TStorageObjectHR* rule, TViewServices* view);
    ~TMOHR() override;

    // On a printer: PaintToPrinter. Otherwise over the page background: a
    // solid black bar (NOSHADE) or a black top and left and a white bottom
    // and right edge.
    void Paint(TDC& dc) override;
    // The rule in black straight onto the printer's context, page coordinates.
    void PaintToPrinter(TDC& dc) override;
    int GetKind() override;
    TSize GetSize() override;
    int Measure() override;

    // The height in a device context of the view's window; the box's bottom
    // follows it. Answers the height.
    virtual int MeasureHeight();
    virtual int FalseQuery() { return 0; }
    // The rule's rectangle in the piece's own coordinates (0, 0 its top-left
    // corner), from dc's current font and the margins. Answers 1.
    virtual int GetRuleRect(TDC& dc, int& left, int& right, int& top, int& bottom);

  private:
    TStorageObjectHR* fRule; // the element drawn; not owned
};
