/*
 * Implements one item of a list together with the marker drawn beside it. The list's layout first
 * gives the item a marker style and a number; the item then measures its marker from these, stacks
 * its children to the right of it and stretches the marker's box down the whole item. That box is
 * afterwards the item's geometry: top, bottom and child indent are read from it, so they hold only
 * after a layout. Painting reads style, number and drop back from the item. Writing HTML uses just
 * what belongs to the page (kind, TYPE, VALUE, extra attributes, children), not the derived style
 * and number.
 */
#include "document/TStorageObjectListItem.h"

#include "document/TContextMenu.h"
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectList.h"
#include "document/TViewServices.h"
#include "document/TViewWindow.h"
#include "platform/TDC.h"
#include "platform/TTextStream.h"
#include "resources/TMenuResource.h"
#include "settings/TAppData.h"
#include "settings/TFontBuilder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string_view>

namespace
{

// The pieces of an item.
enum : std::size_t {
    kMarker = 0,
    // Present only while the item has no children; Layout adds and removes it.
    kEmptyContent = 1,
};

// WriteHtml copies exactly two characters of the name, so a longer one would be cut. An unknown
// kind is written as LI.
const char* ItemTag(int kind)
{
    switch (kind) {
    case ikDD:
        return "DD";
    case ikDT:
        return "DT";
    default:
        return "LI";
    }
}

} // namespace

// --- The element ------------------------------------------------------------------

TStorageObjectListItem::TStorageObjectListItem(TStorageObject* parent, TViewServices* view)
    : TSOLayout(parent, view)
{
    // The marker has to be the first piece: GetMarker casts piece 0 without checking its type.
    fManipulationObjects.push_back(new TMOListItem(this, view));
}

TStorageObjectListItem::~TStorageObjectListItem() = default;

TElementKind TStorageObjectListItem::GetKind()
{
    return ekListItem;
}

int TStorageObjectListItem::GetDescriptionSubKind()
{
    return fItemKind;
}

TMOListItem* TStorageObjectListItem::GetMarker()
{
    return static_cast<TMOListItem*>(fManipulationObjects[kMarker]);
}

// Answers the column, which is 0 after a complete item. OneLinkOver decides whether the whole item
// can stand inside one link; if not, the texts write their own links.
int TStorageObjectListItem::WriteHtml(std::ostream& out, const std::string& pageFolder, int& column)
{
    WriteCenterStart(out);
    column = 0;
    const char* tag = ItemTag(fItemKind);
    // Inside a link written around it, the item shows its marker linked,
    // as the page did; in a list written inside a link it is so already.
    TStorageObjectAnchor* const around = fReadInsideLink && LinkWrittenAround() == nullptr
                                             ? TStorageObjectList::OneLinkOver(*this)
                                             : nullptr;
    // Every item tag's name has two letters.
    const char start[] = {'\n', ' ', ' ', '<', tag[0], tag[1]};
    // Like start, this holds no closing null, so both are written through views of explicit
    // length.
    const char end[] = {'<', '/', tag[0], tag[1], '>'};
    if (around != nullptr) {
        // The link must open outside the item's tag, so the newline and two blanks go first, then
        // the link, then "<LI".
        PutText(out, std::string_view(start, 3));
        around->WriteHtml(out, pageFolder, column);
        PutText(out, std::string_view(start + 3, 3));
    } else {
        PutText(out, std::string_view(start, sizeof start));
    }
    if (const char* word = TStorageObjectList::TypeWord(fType)) {
        PutText(out, " TYPE = \"");
        PutText(out, word);
        PutText(out, "\"");
    }
    if (fValue != -1) {
        char number[32];
        // The longest int, -2147483648, takes 11 characters, so length stays below the buffer's
        // size.
        const int length = std::snprintf(number, sizeof number, "%i", fValue);
        PutText(out, " VALUE = \"");
        PutText(out, std::string_view(number, std::size_t(length)));
        PutText(out, "\"");
    }
    const std::string* extra = FindExtraAttributes();
    if (extra != nullptr && !extra->empty()) {
        PutText(out, " ");
        PutText(out, *extra);
    }
    PutText(out, ">");
    // While this is set, nested lists and items find a link already around them and do not open a
    // second one. Both ways out below must clear it, or later items would leave out their own
    // link.
    if (around != nullptr)
        SetLinkWrittenAround(around);
    WriteChildrenHtml(out, pageFolder, column);
    // Leaving here skips the item's end tag, the link's end tag and the CENTER end, and answers
    // the column the children left.
    if (EndsPage()) {
        if (around != nullptr)
            SetLinkWrittenAround(nullptr);
        return column;
    }
    if (around != nullptr) {
        SetLinkWrittenAround(nullptr);
        // Left open, the item would be taken out of the link's end tag.
        PutText(out, std::string_view(end, sizeof end));
        PutText(out, "</A>");
    } else if (TAppData::Get(sidCloseLI) != 0 && !fEndsAtNextItem) {
        PutText(out, std::string_view(end, sizeof end));
    }
    WriteCenterEnd(out);
    column = 0;
    return column;
}

// How far the first text's content lies below the item's top, so that Paint can set the marker
// level with it: marker top 100 and content top 104 give 4. An item that is empty or starts with a
// nested list gives 0.
int TStorageObjectListItem::GetMarkerDrop()
{
    if (fChildren.empty() || fChildren.front()->GetKind() != ekText)
        return 0;
    return std::max(0, fChildren.front()->GetContentTop() - GetMarker()->GetRect().top);
}

// The list must have set style and number before this call, because the marker's width depends on
// them.
int TStorageObjectListItem::Layout(int left, int right)
{
    TSOLayout::Layout(left, right);
    fRightExtent = right;
    const int top = fCurrentY;

    TMOListItem* marker = GetMarker();
    // Measured anew: after a layout the box fills the marker column.
    marker->MarkDirty();
    // Kept as a copy because the box is stretched below, while the minimum height and the empty
    // area need the marker's own size.
    const TSize size = marker->GetSize();
    marker->MoveTo(fLeftEdge, top);

    // GetChildLeft reads the marker's width, so the children can be placed only after the
    // measuring above.
    for (TStorageObject* child : fChildren)
        LayOutChild(child, GetChildLeft(), fRightEdge);

    TSOLayout* parent = ParentLayout();
    const int parentY = parent != nullptr ? parent->GetCurrentY() : top;
    // Keeps an item at least one marker high: with the parent at 100, no children and a marker 16
    // high, 100 + 16 > 100 moves the end to 116.
    if (parentY + size.cy > fCurrentY)
        fCurrentY += size.cy;

    marker->SetSize(GetChildLeft() - fLeftEdge, fCurrentY - top);

    const bool hasEmptyPiece = fManipulationObjects.size() > kEmptyContent;
    if (!fChildren.empty()) {
        if (hasEmptyPiece) {
            // The vector holds raw pointers, so the piece is deleted before its slot is erased.
            delete fManipulationObjects[kEmptyContent];
            fManipulationObjects.erase(fManipulationObjects.begin() + kEmptyContent);
        }
    } else {
        if (!hasEmptyPiece) {
            auto* piece = new TManipulationObject(fView);
            piece->SetOwner(this);
            fManipulationObjects.push_back(piece);
        }
        // The empty content area, from the marker to the right edge.
        TManipulationObject* piece = fManipulationObjects[kEmptyContent];
        piece->MoveTo(fLeftEdge + size.cx, top);
        // A marker wider than the item would give a negative width: edges 50 and 60 with a marker
        // of 24 make -14, taken as 0.
        piece->SetSize(std::max(0, fRightEdge - fLeftEdge - size.cx), fCurrentY - top);
    }

    SetRect(fLeftEdge, top, fRightExtent + 1, fCurrentY);
    // Must follow the minimum height test, which needs the parent's position from before this
    // item.
    if (parent != nullptr)
        parent->SetCurrentY(fCurrentY);
    return fCurrentY;
}

// An item has no margins, so outer and content edges are the same.
int TStorageObjectListItem::GetTop()
{
    return GetMarker()->GetRect().top;
}
int TStorageObjectListItem::GetContentTop()
{
    return GetMarker()->GetRect().top;
}
int TStorageObjectListItem::GetContentBottom()
{
    return GetMarker()->GetRect().bottom;
}
int TStorageObjectListItem::GetBottom()
{
    return GetMarker()->GetRect().bottom;
}

TSize TStorageObjectListItem::GetExtent()
{
    int width = 0;
    int height = 0;
    for (TStorageObject* child : fChildren) {
        const TSize extent = child->GetExtent();
        width = std::max(width, extent.cx);
        height += extent.cy;
    }
    // The marker box spans the item's height, which is at least one marker.
    height = std::max(height, GetMarker()->GetRect().Height());
    return TSize(width, height);
}

// The item acts only when the base class reports the click as not handled. Answering 1 in either
// case tells the caller that it is dealt with; the two handlers below work alike.
int TStorageObjectListItem::LButtonDblClk(unsigned flags, const TPoint& p)
{
    if (!TSOLayout::LButtonDblClk(flags, p))
        EditProperties();
    return 1;
}

int TStorageObjectListItem::LButtonDown(unsigned flags, const TPoint& p)
{
    if (!TSOLayout::LButtonDown(flags, p))
        Select();
    return 1;
}

int TStorageObjectListItem::RButtonDown(unsigned flags, const TPoint& p)
{
    if (!TSOLayout::RButtonDown(flags, p)) {
        Select();
        TContextMenu::Track(fView, kMenuListItem, p);
    }
    return 1;
}

// DD and DT are allowed only in a DL, LI only in an OL or UL. Outside any list, a DD or DT can
// still become the other, since GetListKind answers lkDL for it, while an LI refuses all three
// commands.
void TStorageObjectListItem::CmListItemDD()
{
    if (GetListKind() != lkDL)
        return;
    fItemKind = ikDD;
    Refresh(1);
}

void TStorageObjectListItem::CmListItemLI()
{
    const int kind = GetListKind();
    if (kind != lkOL && kind != lkUL)
        return;
    fItemKind = ikLI;
    Refresh(1);
}

void TStorageObjectListItem::CmListItemDT()
{
    if (GetListKind() != lkDL)
        return;
    fItemKind = ikDT;
    Refresh(1);
}

// An item has no dialog of its own. The answer is false even after OK, when the list has already
// refreshed itself.
bool TStorageObjectListItem::EditProperties()
{
    if (TStorageObjectList* list = AsList(fParent))
        list->EditProperties();
    return false;
}

// A DD is indented by three list margins whatever its marker measures: a margin of 30 gives 90.
// For the other kinds the answer is the same before and after Layout stretches the box, since it
// is stretched to this very width.
int TStorageObjectListItem::GetChildLeft()
{
    if (fItemKind == ikDD)
        return fLeftEdge + 3 * TAppData::Get(sidListMargin);
    return fLeftEdge + GetMarker()->GetSize().cx;
}

// The pieces grow instead of moving because they start at the item's top; the marker's growth also
// carries GetBottom along. Answers -1 for an element that is not a child.
int TStorageObjectListItem::ShiftFollowing(TStorageObject* child, int dx, int dy)
{
    if (GetChildIndex(child) < 0)
        return -1;
    const int answer = TSOLayout::ShiftFollowing(child, dx, dy);
    for (TManipulationObject* piece : fManipulationObjects)
        piece->Grow(dx, dy);
    return answer;
}

int TStorageObjectListItem::GetItemKind()
{
    return fItemKind;
}
int TStorageObjectListItem::GetNumber()
{
    return fNumber;
}

// Outside a list, a DD or DT counts as part of a DL and so draws no marker; an LI answers -1,
// which Paint handles itself.
int TStorageObjectListItem::GetListKind()
{
    if (TStorageObjectList* list = AsList(fParent))
        return list->GetListKind();
    return fItemKind == ikDD || fItemKind == ikDT ? lkDL : -1;
}

// TYPE and VALUE are the item's own, -1 for none. The number and marker style are derived from
// them by the list and overwritten at its next layout.
int TStorageObjectListItem::GetType()
{
    return fType;
}
int TStorageObjectListItem::GetValue()
{
    return fValue;
}
int TStorageObjectListItem::GetMarkerStyle()
{
    return fMarkerStyle;
}

int TStorageObjectListItem::SetItemKind(int kind)
{
    fItemKind = kind;
    return 1;
}

int TStorageObjectListItem::SetNumber(int number)
{
    fNumber = number;
    return 1;
}

int TStorageObjectListItem::SetType(int type)
{
    fType = type;
    return 1;
}

int TStorageObjectListItem::SetValue(int value)
{
    fValue = value;
    return 1;
}

int TStorageObjectListItem::SetMarkerStyle(int style)
{
    fMarkerStyle = style;
    return 1;
}

// --- The marker ---------------------------------------------------------------------

TMOListItem::TMOListItem(TStorageObjectListItem* item, TViewServices* view)
    : TManipulationObject(view), fItem(item)
{
    fOwner = item;
}

TMOListItem::~TMOListItem() = default;

int TMOListItem::GetKind()
{
    return mkListItem;
}

// Measuring waits until the size is asked for. It also undoes Layout's stretching, so marking the
// box dirty brings back the marker's own size.
TSize TMOListItem::GetSize()
{
    if (fDirty)
        Measure();
    return fRect.Size();
}

int TMOListItem::SetBaseline(int)
{
    return 1;
}

void TMOListItem::PaintToPrinter(TDC&) {}

char TMOListItem::Letter(int n, bool upper)
{
    // Letters start again after 26: 1 is A, 26 is Z, 27 is A. Unsigned arithmetic keeps the index
    // within 0 to 25 for zero and negative numbers too; 0 gives index 21, a V.
    const std::uint32_t index = (static_cast<std::uint32_t>(n) - 1u) % 26u;
    return char((upper ? 'A' : 'a') + int(index));
}

// Answers 0 only when out is null. Zero is appended to what out holds, while other values replace
// it. For example, 1994 gives M, then CM, XC and IV: MCMXCIV.
int TMOListItem::FormatRoman(int value, std::string* out, bool upper)
{
    if (out == nullptr)
        return 0;
    if (value == 0) {
        *out += "0";
        return 1;
    }
    out->clear();
    const char* letters = upper ? "IVXLCDM" : "ivxlcdm";
    // Every negative value reads "-": its digits are negative and make no letters.
    if (value < 0) {
        *out += '-';
        return 1;
    }
    // No letter stands above M, so 4000 reads MMMM and the text grows with the value; MarkerText
    // limits the range before calling.
    const int thousands = value / 1000;
    out->append(std::size_t(thousands), letters[6]);
    // One decimal digit with its one, five and ten letters.
    auto digit = [out](int d, char one, char five, char ten) {
        // 9 and 4 are tested before the ranges, which would otherwise write them as VIIII and
        // IIII.
        if (d == 9) {
            *out += one;
            *out += ten;
        } else if (d == 4) {
            *out += one;
            *out += five;
        } else if (d >= 5) {
            *out += five;
            out->append(std::size_t(d - 5), one);
        } else if (d >= 1) {
            out->append(std::size_t(d), one);
        }
    };
    const int rest = value % 1000;
    digit(rest / 100, letters[4], letters[5], letters[6]);
    digit(rest / 10 % 10, letters[2], letters[3], letters[4]);
    digit(rest % 10, letters[0], letters[1], letters[2]);
    return 1;
}

// Measure and Paint both take their text from here, so the box fits what is drawn. Roman numbers
// at or beyond the limit fall back to decimal digits.
std::string TMOListItem::MarkerText(int style, int number)
{
    switch (style) {
    case ltUpperAlpha:
    case ltLowerAlpha:
        return std::string(1, Letter(number, style == ltUpperAlpha));
    case ltUpperRoman:
    case ltLowerRoman:
        if (number > -kRomanLimit && number < kRomanLimit) {
            std::string roman;
            FormatRoman(number, &roman, style == ltUpperRoman);
            return roman;
        }
        break;
    default:
        break;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    return text;
}

int TMOListItem::Measure()
{
    TViewWindow* window = fView != nullptr ? fView->GetWindow() : nullptr;
    std::unique_ptr<TDC> dc = window != nullptr ? window->CreateClientDC() : nullptr;
    TSize size;
    if (dc != nullptr) {
        dc->SelectStockFont(TStockFont::SystemFixed);
        if (fItem->GetListKind() == lkOL) {
            // The same font as in Paint, or the measured width would not fit the number drawn. The
            // two blanks after the dot keep the content clear of it.
            TFontBuilder::Select(*dc, TCharData());
            size =
                dc->GetTextExtent(MarkerText(fItem->GetMarkerStyle(), fItem->GetNumber()) + ".  ");
        } else {
            // Bullets get a square as high as a line. Items of a DL get it too, so their text is
            // indented although no marker is drawn.
            const int side = dc->GetTextExtent(" ").cy;
            size = TSize(side, side);
        }
    }
    fRect.right = fRect.left + size.cx;
    fRect.bottom = fRect.top + size.cy;
    fDirty = 0;
    return 1;
}

void TMOListItem::Paint(TDC& dc)
{
    if (dc.IsPrinter()) {
        PaintToPrinter(dc);
        return;
    }
    // The box fills the marker column down the whole item; only the part
    // that shows is made.
    BeginPaint(dc, true);
    if (MemDC() == nullptr)
        return;
    TDC& mem = *MemDC();
    TSOLayout* root = TStorageObject::RootOfView(fView);
    mem.SetTextAlign(TA_LEFT | TA_TOP);
    mem.SelectBrush(TBrush::Solid(root != nullptr ? root->GetTextColor() : RGB(0, 0, 0)));
    TFontBuilder::Select(mem, TCharData());
    const int w = fRect.Width();
    const int h = fRect.Height();
    // Centres a shape of height w in the box: w 16 and h 48 give 16. Only the fallback disc below
    // uses it.
    const int u = (h - w) / 2;
    const int d = fItem->GetMarkerDrop();

    const int listKind = fItem->GetListKind();
    if (listKind == -1) {
        // An LI outside any list draws its own TYPE, or a disc.
        fItem->SetMarkerStyle(fItem->GetType() != -1 ? fItem->GetType() : ltDisc);
        fItem->SetNumber(fItem->GetValue() != -1 ? fItem->GetValue() : 1);
    }
    if (listKind != lkDL) {
        const int style = fItem->GetMarkerStyle();
        // Shapes take their size from the width, since the height is that of the whole item. With
        // w 16 and d 4 the disc fills (3, 7, 13, 17) and the square (3, 10, 13, 20).
        switch (style) {
        case ltDisc:
        case ltCircle:
            // A circle is drawn as the same filled disc.
            mem.Ellipse(TRect(3, d + 3, w - 3, d + w - 3));
            break;
        case ltSquare:
            mem.Rectangle(TRect(3, d + 6, w - 3, d + w));
            break;
        case ltUpperAlpha:
        case ltLowerAlpha:
        case ltUpperRoman:
        case ltLowerRoman:
        case ltDecimal:
            mem.TextOut(3, d, MarkerText(style, fItem->GetNumber()) + ".");
            break;
        default:
            // A style code without a shape of its own gets a disc near the middle of the box, but
            // no marker at all in an OL.
            if (listKind != lkOL)
                mem.Ellipse(TRect(3, d + u + 5, w - 2, d + w + u - 3));
            break;
        }
    }
    EndPaint(dc);
}
