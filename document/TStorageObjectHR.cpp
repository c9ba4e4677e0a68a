/*
 * Keeps a horizontal rule as one element with one drawable piece. The element holds the
 * attributes, writes them back as HTML and takes its vertical room from the parent during layout.
 * The piece turns SIZE into a height when measured, and turns width, unit and alignment into a
 * rectangle only when painted. A negative size, width or alignment stands for an attribute that
 * was not given. The setters only store, so whoever calls them has to see to layout and
 * repainting.
 */
#include "document/TStorageObjectHR.h"

#include "document/TContextMenu.h"
#include "document/TElementDialogs.h"
#include "document/TSOLayout.h"
#include "document/TViewServices.h"
#include "document/TViewWindow.h"
#include "platform/Group42Image.h"
#include "platform/MessageBox.h"
#include "platform/TDC.h"
#include "resources/TMenuResource.h"
#include "settings/TAppData.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <utility>

namespace
{

// A device context of the view's window for measuring, or null while the
// window cannot give one (no window, nothing laid out yet).
std::unique_ptr<TDC> OpenViewDC(TViewServices* view)
{
    TViewWindow* window = view != nullptr ? view->GetWindow() : nullptr;
    return window != nullptr ? window->CreateClientDC() : nullptr;
}

// A SIZE or pixel WIDTH as the rule is drawn from it: bounded by the largest
// side a picture may have, so that no page can ask for a bitmap that does
// not fit in memory. The value itself is kept as the page gives it.
int Bounded(int value)
{
    return std::min(value, Group42Image::kMaxSide);
}

// What SIZE adds to the height of the rule's line.
int SizeContribution(int size)
{
    // A rule without SIZE adds nothing here although it is drawn 2 thick: that thickness fits in
    // the fixed 2 that MeasureHeight adds.
    return size >= 0 ? Bounded(size) : 0;
}

} // namespace

// --- The element ------------------------------------------------------------------

TStorageObjectHR::TStorageObjectHR(TStorageObject* parent, TViewServices* view)
    : TStorageObject(parent, view)
{
    fManipulationObjects.push_back(new TMOHR(this, view));
}

TStorageObjectHR::~TStorageObjectHR() = default;

TElementKind TStorageObjectHR::GetKind()
{
    return ekHR;
}

TMOHR* TStorageObjectHR::GetPiece()
{
    // The cast is unchecked, so the front of the list must stay the TMOHR that the constructor put
    // there.
    return fManipulationObjects.empty() ? nullptr
                                        : static_cast<TMOHR*>(fManipulationObjects.front());
}

// The column grows by fixed estimates, not by counted characters: SIZE adds 12 whether its number
// has one digit or four. Only the extra attributes are counted exactly. The CENTER tags follow
// fCentered, which is separate from the ALIGN value in fAlign.
int TStorageObjectHR::WriteHtml(std::ostream& out, const std::string&, int& column)
{
    if (fCentered)
        out << "<CENTER>";
    out << "\n<HR";
    char number[32];
    if (fSize >= 0) {
        std::snprintf(number, sizeof number, "%d", fSize);
        out << " SIZE = \"" << number << '"';
        column += 12;
    }
    if (fWidth >= 0) {
        std::snprintf(number, sizeof number, "%d", fWidth);
        out << " WIDTH = \"" << number;
        if (fWidthUnit != wuPixels)
            out << '%';
        out << '"';
        column += 12;
    }
    // Code 0 or any other non-negative value that is neither right nor centre is written as LEFT;
    // a negative one writes no ALIGN.
    if (fAlign >= 0) {
        out << " ALIGN = ";
        if (fAlign == kAlignRight) {
            out << "\"RIGHT\"";
            column += 15;
        } else if (fAlign == kAlignCenter) {
            out << "\"CENTER\"";
            column += 16;
        } else {
            out << "\"LEFT\"";
            column += 14;
        }
    }
    if (fShade == rsNoShade) {
        out << " NOSHADE";
        column += 7;
    }
    const std::string* extra = FindExtraAttributes();
    if (extra != nullptr && !extra->empty()) {
        out << ' ' << *extra;
        column += int(extra->size()) + 1;
    }
    out << ">\n";
    if (fCentered)
        out << "</CENTER>";
    return column;
}

// Places the rule at the parent's current y and moves that y below it. With y 100, a blank 16 high
// and SIZE 4 the height is 22: the parent goes on at 122 and the element's own rectangle runs from
// 101 to 120. Under a parent that is no layout container the rule starts at 0 and nothing is
// advanced.
int TStorageObjectHR::Layout(int left, int right)
{
    TSOLayout* parent = dynamic_cast<TSOLayout*>(fParent);
    const int y = parent != nullptr ? parent->GetCurrentY() : 0;
    int h = 0;
    if (TMOHR* piece = GetPiece()) {
        // The piece starts with no height because measuring derives the bottom from the top; the
        // top must therefore be set before GetSize is called.
        piece->SetRect(TRect(left, y, right, y));
        // Measured anew, also when the rule is laid out again on its own.
        piece->MarkDirty();
        h = piece->GetSize().cy;
    }
    if (parent != nullptr)
        parent->SetCurrentY(y + h);
    SetRect(left - 1, y + 1, right + 1, y + h - 2);
    return y + h;
}

int TStorageObjectHR::GetBottom()
{
    TMOHR* piece = GetPiece();
    return piece != nullptr ? piece->GetRect().bottom : 0;
}

int TStorageObjectHR::GetTop()
{
    TMOHR* piece = GetPiece();
    return piece != nullptr ? piece->GetRect().top : 0;
}

int TStorageObjectHR::GetContentBottom()
{
    return GetBottom();
}
int TStorageObjectHR::GetContentTop()
{
    return GetTop();
}

TSize TStorageObjectHR::GetExtent()
{
    TMOHR* piece = GetPiece();
    return piece != nullptr ? piece->GetSize() : TSize();
}

bool TStorageObjectHR::PassesCenterThrough()
{
    return fStandsInCenter;
}

void TStorageObjectHR::SetStandsInCenter(bool inCenter)
{
    fStandsInCenter = inCenter;
}

// Looks at the rule's own ALIGN only; IsEffectivelyCentered also asks the parents.
int TStorageObjectHR::IsCentered()
{
    return fAlign == kAlignCenter ? 1 : 0;
}

int TStorageObjectHR::SetCentered(int)
{
    fAlign = kAlignCenter;
    return 1;
}

// An explicit LEFT or RIGHT does not stop the question from going up to the parent. GetRuleRect
// therefore asks only when the rule has no ALIGN.
bool TStorageObjectHR::IsEffectivelyCentered()
{
    if (fAlign == kAlignCenter)
        return true;
    return fParent != nullptr && fParent->IsEffectivelyCentered();
}

void TStorageObjectHR::ToggleCenter()
{
    // Toggling twice leaves LEFT, not "no ALIGN": the rule was centred by hand.
    fAlign = fAlign == kAlignCenter ? kAlignLeft : kAlignCenter;
    if (fView == nullptr)
        return;
    // A repaint is enough, without a new layout: alignment does not enter the height, so nothing
    // below the rule moves.
    fView->SetModified();
    fView->Invalidate(false);
    fView->UpdateWindow();
}

int TStorageObjectHR::LButtonDblClk(unsigned, const TPoint&)
{
    EditProperties();
    return 1;
}

int TStorageObjectHR::LButtonDown(unsigned, const TPoint&)
{
    Select();
    return 1;
}

int TStorageObjectHR::RButtonDown(unsigned, const TPoint& p)
{
    Select();
    TContextMenu::Track(fView, kMenuRule, p);
    return 1;
}

bool TStorageObjectHR::EditProperties()
{
    // Taken before the dialog runs, because the dialog works on this very rule and fSize may be
    // different afterwards.
    const int before = SizeContribution(fSize);
    const int answer = ElementDialogs().RunRulePropertiesDialog(fView, this);
    if (answer != IDOK)
        return false;

    TAppData::Set(sidRuleThickness, fSize);
    // New rules are made in percent: a width in pixels would come back as
    // that many percent, so it does not become their default.
    if (fWidthUnit == wuPercent)
        TAppData::Set(sidRuleLength, fWidth);
    // A rule read without ALIGN keeps it through an untouched dialog: the
    // next rule takes the last alignment chosen.
    if (fAlign > 0)
        TAppData::Set(sidRuleAlignment, fAlign);
    TAppData::Set(sidRuleFill, fShade);

    // The difference of the bounded heights, not of the raw values: SIZE 4 changed to 10 gives 6,
    // while a change between two sizes above the bound gives 0 and moves nothing.
    const int d = SizeContribution(fSize) - before;
    if (d != 0) {
        if (TMOHR* piece = GetPiece())
            piece->Grow(0, d);
        // What follows is shifted by the difference instead of being laid out again, so the piece,
        // the followers and fRect must all take the same d.
        if (TSOLayout* parent = dynamic_cast<TSOLayout*>(fParent))
            parent->ShiftFollowing(this, 0, d);
        SetModified();
        fRect.Set(fRect.left, fRect.top, fRect.right, fRect.bottom + d);
    }
    if (fView != nullptr) {
        fView->Invalidate(true);
        fView->UpdateWindow();
    }
    // Stands outside the height test so that a change of width, alignment or shade alone also
    // marks the element as modified.
    SetModified();
    return true;
}

int TStorageObjectHR::GetSpare()
{
    return fSpare;
}
int TStorageObjectHR::GetSize()
{
    return fSize;
}
int TStorageObjectHR::GetWidth()
{
    return fWidth;
}
int TStorageObjectHR::GetWidthUnit()
{
    return fWidthUnit;
}
int TStorageObjectHR::GetAlign()
{
    return fAlign;
}
int TStorageObjectHR::GetShade()
{
    return fShade;
}
std::string* TStorageObjectHR::GetSpareText()
{
    return fSpareText.get();
}

int TStorageObjectHR::SetSpare(int value)
{
    fSpare = value;
    return 1;
}

// Stores the value unbounded, so that WriteHtml gives back what was set; the limit is applied only
// in measuring and drawing.
int TStorageObjectHR::SetSize(int size)
{
    fSize = size;
    return 1;
}

int TStorageObjectHR::SetWidth(int width)
{
    fWidth = width;
    return 1;
}

int TStorageObjectHR::SetWidthUnit(int unit)
{
    fWidthUnit = unit;
    return 1;
}

int TStorageObjectHR::SetAlign(int align)
{
    fAlign = align;
    return 1;
}

int TStorageObjectHR::SetShade(int shade)
{
    fShade = shade;
    return 1;
}

// Takes ownership of text, which must come from new; null drops the present text. Passing the
// pointer already held must do nothing, since a reset to it would delete the string and keep the
// dangling pointer.
int TStorageObjectHR::SetSpareText(std::string* text)
{
    if (text != fSpareText.get())
        fSpareText.reset(text);
    return 1;
}

// --- The piece ----------------------------------------------------------------------

TMOHR::TMOHR(TStorageObjectHR* rule, TViewServices* view) : TManipulationObject(view), fRule(rule)
{
    fOwner = rule;
}

TMOHR::~TMOHR() = default;

int TMOHR::GetKind()
{
    return mkHR;
}

// Measures only when dirty. Measuring changes the bottom alone, so the width is the one last given
// by SetRect.
TSize TMOHR::GetSize()
{
    if (fDirty)
        Measure();
    return fRect.Size();
}

int TMOHR::Measure()
{
    fDirty = 0;
    MeasureHeight();
    return 1;
}

int TMOHR::MeasureHeight()
{
    int blank = 0;
    // Without a device context the blank counts as 0 and the height is just 2 plus the SIZE part.
    if (std::unique_ptr<TDC> dc = OpenViewDC(fView))
        blank = dc->GetTextExtent(" ").cy;
    const int h = blank + 2 + SizeContribution(fRule->GetSize());
    fRect.bottom = fRect.top + h;
    return h;
}

// Answers in coordinates relative to the piece's own corner. In a piece 400 wide with margins of
// 10 the span is 10 to 390; a WIDTH of 50 percent makes w 190, and centred the rule runs from 105
// to 295. Without a WIDTH the whole span is used and alignment plays no part.
int TMOHR::GetRuleRect(TDC& dc, int& left, int& right, int& top, int& bottom)
{
    const int cy = dc.GetTextExtent(" ").cy;
    const int size = fRule->GetSize();
    const int thickness = size == -1 ? 2 : Bounded(size);
    left = TAppData::Get(sidLeftMargin);
    right = fRect.Width() - TAppData::Get(sidRightMargin);
    top = cy / 2;
    bottom = top + thickness;

    const int width = fRule->GetWidth();
    if (width < 0)
        return 1;
    int align = fRule->GetAlign();
    if (align == -1 && fRule->IsEffectivelyCentered())
        align = TStorageObjectHR::kAlignCenter;
    int w;
    const int unit = fRule->GetWidthUnit();
    if (unit == wuPixels) {
        // A pixel width is not cut to the span: 500 centred in a span of 380 starts 60 to the left
        // of the margin.
        w = Bounded(width);
    } else if (unit == wuPercent) {
        if (width == 100)
            return 1;
        // In 64 bits: a large percentage must not overflow the product.
        const long long share = static_cast<long long>(right - left) * width / 100;
        // A span made empty or negative by the margins gives width 0, and the upper cap keeps the
        // result within an int.
        w = share < 1 ? 0 : share > 0x3FFFFFFF ? 0x3FFFFFFF : int(share);
    } else {
        return 1;
    }
    if (align == TStorageObjectHR::kAlignRight) {
        left = right - w;
    } else if (align == TStorageObjectHR::kAlignCenter) {
        left = left + (right - left - w) / 2;
        right = left + w;
    } else {
        right = left + w;
    }
    return 1;
}

void TMOHR::Paint(TDC& dc)
{
    if (dc.IsPrinter()) {
        PaintToPrinter(dc);
        return;
    }
    BeginPaint(dc);
    if (MemDC() == nullptr)
        return;
    int left, right, top, bottom;
    // The rectangle is used unshifted, as the off-screen context has its origin at the piece's
    // corner; PaintToPrinter has to add the position on the page.
    GetRuleRect(dc, left, right, top, bottom);
    TDC& mem = *MemDC();
    if (fRule->GetShade() == rsNoShade) {
        mem.SelectPen(TPen::Black());
        mem.SelectBrush(TBrush::Black());
        mem.Rectangle(TRect(left, top, right, bottom));
    } else {
        // Engraved: dark above and left, light below and right; the inside
        // keeps the background.
        mem.SelectPen(TPen::Black());
        mem.MoveTo(left, bottom);
        mem.LineTo(left, top);
        mem.LineTo(right, top);
        mem.SelectPen(TPen::White());
        // Goes on from the top right corner where the dark lines ended; changing the pen does not
        // move the current position.
        mem.LineTo(right, bottom);
        mem.LineTo(left, bottom);
    }
    EndPaint(dc);
}

void TMOHR::PaintToPrinter(TDC& dc)
{
    int left, right, top, bottom;
    GetRuleRect(dc, left, right, top, bottom);
    const TRect rule = TRect(left, top, right, bottom).OffsetBy(fRect.left, fRect.top);
    // The context belongs to the caller, so the former pen, and below the former brush, are put
    // back after drawing.
    const TPen oldPen = dc.SelectPen(TPen::Solid(RGB(0, 0, 0), 1));
    if (fRule->GetShade() == rsNoShade) {
        const TBrush oldBrush = dc.SelectBrush(TBrush::Black());
        dc.Rectangle(rule);
        dc.SelectBrush(oldBrush);
    } else {
        // On paper the shaded rule is a closed outline in a single black pen, without the light
        // edges used on screen.
        dc.MoveTo(rule.left, rule.bottom);
        dc.LineTo(rule.left, rule.top);
        dc.LineTo(rule.right, rule.top);
        dc.LineTo(rule.right, rule.bottom);
        dc.LineTo(rule.left, rule.bottom);
    }
    dc.SelectPen(oldPen);
}
