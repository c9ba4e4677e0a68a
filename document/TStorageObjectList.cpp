#include "document/TStorageObjectList.h"

#include "document/TContextMenu.h"
#include "document/TElementDialogs.h"
#include "document/TManipulationObject.h"
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectListItem.h"
#include "document/TViewServices.h"
#include "document/TViewWindow.h"
#include "platform/MessageBox.h"
#include "platform/TDC.h"
#include "platform/TTextStream.h"
#include "resources/TMenuResource.h"
#include "settings/TAppData.h"
#include "settings/TFontBuilder.h"
#include "text/TStorageObjectText.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <utility>

namespace
{

// Whether two links go to one place: the same HREF and the same attributes
// kept besides, whatever their NAME.
bool SamePlace(TStorageObjectAnchor& a, TStorageObjectAnchor& b)
{
    if (&a == &b)
        return true;
    const std::string* extraA = a.FindExtraAttributes();
    const std::string* extraB = b.FindExtraAttributes();
    if ((extraA != nullptr ? *extraA : std::string()) !=
        (extraB != nullptr ? *extraB : std::string()))
        return false;
    std::string hrefA, hrefB;
    a.GetRelativeText(hrefA, std::string());
    b.GetRelativeText(hrefB, std::string());
    return hrefA == hrefB;
}

} // namespace

const char* TStorageObjectList::TypeWord(int type)
{
    // The order follows TListType, whose codes start at 1: ltUpperAlpha is 4 and finds "A" at
    // index 3. The range test keeps -1, the absent TYPE, out of the table.
    static const char* const kWords[8] = {"DISC", "CIRCLE", "SQUARE", "A", "a", "I", "i", "1"};
    return type >= ltDisc && type <= ltDecimal ? kWords[type - 1] : nullptr;
}

TStorageObjectList::TStorageObjectList(TStorageObject* parent, TViewServices* view)
    : TSOLayout(parent, view)
{
    for (int i = 0; i < 3; ++i) {
        auto* piece = new TManipulationObject(view);
        piece->SetOwner(this);
        fManipulationObjects.push_back(piece);
    }
}

TStorageObjectList::~TStorageObjectList() = default;

TElementKind TStorageObjectList::GetKind()
{
    return ekList;
}

int TStorageObjectList::GetDescriptionSubKind()
{
    return fListKind;
}

bool TStorageObjectList::IsNested()
{
    return fParent != nullptr && fParent->GetKind() == ekListItem;
}

namespace
{

bool AllLinkedToOnePlace(TStorageObject& element, TStorageObjectAnchor*& first)
{
    const auto& children = element.GetChildren();
    for (auto at = children.begin(); at != children.end(); ++at) {
        TStorageObject* child = *at;
        // A list holds only items here, and an item texts that no CENTER
        // cuts, a list after them or both: each text read back inside the
        // one tag is linked by it, as a browser links it.
        if (element.GetKind() == ekList) {
            if (child->GetKind() != ekListItem || !AllLinkedToOnePlace(*child, first))
                return false;
            continue;
        }
        if (child->GetKind() == ekList && std::next(at) == children.end() &&
            child->IsCentered() == 0) {
            if (!AllLinkedToOnePlace(*child, first))
                return false;
            continue;
        }
        if (child->GetKind() != ekText || child->IsCentered() != 0)
            return false;
        TStorageObjectText* text = child->AsText(child);
        const TCharDataArray& data = std::as_const(text->GetCharData());
        for (int i = 0; i + 1 < text->GetLength(); ++i) {
            TStorageObjectAnchor* link = data[std::size_t(i)].fLink;
            if (link == nullptr || !link->HasHref())
                return false;
            if (first == nullptr)
                first = link;
            else if (link != first && (!link->GetName().empty() || !SamePlace(*link, *first)))
                return false;
        }
    }
    return true;
}

// The pieces of a list.
enum : std::size_t {
    kIndent = 0,
    kTopMargin = 1,
    kBottomMargin = 2,
};

const char* KindTag(int kind)
{
    switch (kind) {
    case lkOL:
        return "OL";
    case lkDL:
        return "DL";
    default:
        return "UL";
    }
}

// The height of a blank in the base font (an empty character format) in a
// device context of the view's window; 0 while the window gives none.
int BaseLineHeight(TViewServices* view)
{
    TViewWindow* window = view != nullptr ? view->GetWindow() : nullptr;
    std::unique_ptr<TDC> dc = window != nullptr ? window->CreateClientDC() : nullptr;
    if (dc == nullptr)
        return 0;
    TFontBuilder::Select(*dc, TCharData());
    return dc->GetTextExtent(" ").cy;
}

// The style that the bullets of a UL without TYPE take one level below an
// item whose marker has style parentStyle.
int NestedBullet(int parentStyle)
{
    // Plain ULs nested three deep show disc, circle and square, and the fourth starts again with a
    // disc, as does a UL inside a numbered item.
    switch (parentStyle) {
    case ltDisc:
        return ltCircle;
    case ltCircle:
        return ltSquare;
    default:
        return ltDisc;
    }
}

// The number of the item after one numbered n. Numbers come from START and
// VALUE as the page gives them, so the count stops at the largest int
// instead of running over it.
int NextNumber(int n)
{
    return n < INT_MAX ? n + 1 : n;
}

} // namespace

TStorageObjectAnchor* TStorageObjectList::OneLinkOver(TStorageObject& element)
{
    TStorageObjectAnchor* first = nullptr;
    return AllLinkedToOnePlace(element, first) ? first : nullptr;
}

int TStorageObjectList::WriteHtml(std::ostream& out, const std::string& pageFolder, int& column)
{
    WriteCenterStart(out);
    column = 0;
    const char* tag =
        fListKind == lkUL && !fKeptTagName.empty() ? fKeptTagName.c_str() : KindTag(fListKind);
    // Written inside the link it was read in, the list shows its markers
    // linked, as the page did; a list inside another one so written is
    // inside that link already.
    TStorageObjectAnchor* around = nullptr;
    if (fReadInsideLink && LinkWrittenAround() == nullptr && !AllLinkedToOnePlace(*this, around))
        around = nullptr;
    // A page's lists go out as puts, not as formatted insertions.
    PutText(out, "\n");
    if (around != nullptr)
        around->WriteHtml(out, pageFolder, column);
    PutText(out, "<");
    PutText(out, tag);
    // A code outside the table has no word: the attribute is left out rather
    // than written empty.
    if (const char* word = TypeWord(fType)) {
        PutText(out, " TYPE = \"");
        PutText(out, word);
        PutText(out, "\"");
    }
    if (fStart != -1) {
        char number[32];
        std::snprintf(number, sizeof number, "%i", fStart);
        PutText(out, " START = \"");
        PutText(out, number);
        PutText(out, "\"");
    }
    const std::string* extra = FindExtraAttributes();
    if (extra != nullptr && !extra->empty()) {
        PutText(out, " ");
        PutText(out, *extra);
    }
    PutText(out, ">\n");
    if (around != nullptr)
        SetLinkWrittenAround(around);
    WriteChildrenHtml(out, pageFolder, column);
    if (around != nullptr)
        SetLinkWrittenAround(nullptr);
    if (EndsPage())
        return column;
    PutText(out, "\n</");
    PutText(out, tag);
    PutText(out, ">");
    if (around != nullptr)
        PutText(out, "</A>");
    PutText(out, "\n");
    WriteCenterEnd(out);
    column = 0;
    return column;
}

int TStorageObjectList::Layout(int left, int right)
{
    TSOLayout::Layout(left, right);
    fRightExtent = right;
    const int width = right - left;
    const int margin = TAppData::Get(sidListMargin);
    const bool nested = IsNested();
    TManipulationObject* indent = fManipulationObjects[kIndent];
    TManipulationObject* above = fManipulationObjects[kTopMargin];
    TManipulationObject* below = fManipulationObjects[kBottomMargin];

    above->MoveTo(left, fCurrentY);
    if (nested) {
        above->SetSize(0, 0);
        below->SetSize(0, 0);
    } else {
        fCurrentY += margin;
        above->SetSize(width, margin);
        below->SetSize(width, margin);
    }
    const int contentTop = fCurrentY;
    indent->MoveTo(left, contentTop);

    // Numbering: styles and numbers live only in the items, made anew here.
    int counter = 1;
    int style = fType != -1 ? fType : fListKind == lkOL ? ltDecimal : ltDisc;
    if (fListKind == lkOL && fStart != -1)
        counter = fStart;
    if (fListKind == lkUL && fType == -1 && nested)
        if (auto* parentItem = AsListItem(fParent))
            style = NestedBullet(parentItem->GetMarkerStyle());

    for (TStorageObject* child : fChildren) {
        if (fListKind != lkDL) {
            if (auto* item = AsListItem(child)) {
                if (item->GetType() != -1 && item->GetType() != style)
                    style = item->GetType();
                item->SetMarkerStyle(style);
                if (fListKind == lkOL) {
                    if (item->GetValue() != -1)
                        counter = item->GetValue();
                    item->SetNumber(counter);
                    counter = NextNumber(counter);
                }
            }
        }
        LayOutChild(child, GetChildLeft(), fRightEdge);
    }

    TSOLayout* parent = ParentLayout();
    if (parent != nullptr && parent->GetCurrentY() == fCurrentY)
        fCurrentY += BaseLineHeight(fView); // an empty nested list still takes one line

    indent->SetSize(fChildren.empty() ? width : margin, fCurrentY - contentTop);
    SetRect(left - 1, contentTop - 1, fRightExtent + 1, fCurrentY + 1);
    if (!nested) {
        below->MoveTo(left, fCurrentY);
        fCurrentY += margin;
    } else {
        // No margin below, but the empty piece stands at the list's end, so
        // that GetBottom answers it.
        below->MoveTo(left, fCurrentY);
    }
    if (parent != nullptr)
        parent->SetCurrentY(fCurrentY);
    return fCurrentY;
}

int TStorageObjectList::GetTop()
{
    return fManipulationObjects[kTopMargin]->GetRect().top;
}

int TStorageObjectList::GetContentTop()
{
    return fManipulationObjects[kTopMargin]->GetRect().bottom;
}

int TStorageObjectList::GetContentBottom()
{
    return fManipulationObjects[kBottomMargin]->GetRect().top;
}

int TStorageObjectList::GetBottom()
{
    return fManipulationObjects[kBottomMargin]->GetRect().bottom;
}

TSize TStorageObjectList::GetExtent()
{
    int width = 0;
    int height = fManipulationObjects[kTopMargin]->GetRect().Height() +
                 fManipulationObjects[kBottomMargin]->GetRect().Height();
    for (TStorageObject* child : fChildren) {
        const TSize extent = child->GetExtent();
        width = std::max(width, extent.cx);
        height += extent.cy;
    }
    return TSize(width, height);
}

int TStorageObjectList::LButtonDblClk(unsigned flags, const TPoint& p)
{
    if (!TSOLayout::LButtonDblClk(flags, p))
        EditProperties();
    return 1;
}

int TStorageObjectList::LButtonDown(unsigned flags, const TPoint& p)
{
    if (!TSOLayout::LButtonDown(flags, p))
        Select();
    return 1;
}

int TStorageObjectList::RButtonDown(unsigned flags, const TPoint& p)
{
    if (!TSOLayout::RButtonDown(flags, p)) {
        Select();
        TContextMenu::Track(fView, kMenuList, p);
    }
    return 1;
}

void TStorageObjectList::CmUnorderedList()
{
    SetItemKinds(ikLI);
    SetListKind(lkUL);
    Refresh(0);
}

void TStorageObjectList::CmOrderedList()
{
    SetItemKinds(ikLI);
    SetListKind(lkOL);
    Refresh(1);
}

void TStorageObjectList::CmDefinitionList()
{
    if (fListKind == lkUL || fListKind == lkOL)
        SetItemKinds(ikDT);
    SetListKind(lkDL);
    Refresh(1);
}

bool TStorageObjectList::EditProperties()
{
    const int answer = ElementDialogs().RunListPropertiesDialog(fView, this);
    if (answer != IDOK)
        return false;
    // Settings 400 (bullet) and 402 (capitals) as the new-list command reads them.
    if (fListKind == lkOL) {
        switch (fType) {
        case ltLowerAlpha:
            TAppData::Set(sidListBullet, 2);
            TAppData::Set(sidListCapitalize, 0);
            break;
        case ltUpperRoman:
            TAppData::Set(sidListBullet, 3);
            TAppData::Set(sidListCapitalize, 1);
            break;
        case ltLowerRoman:
            TAppData::Set(sidListBullet, 3);
            TAppData::Set(sidListCapitalize, 0);
            break;
        case ltDecimal:
        case -1: // no TYPE: numbered 1, 2, 3, as its dialog shows it
            TAppData::Set(sidListBullet, 4);
            break;
        default:
            TAppData::Set(sidListBullet, 2);
            TAppData::Set(sidListCapitalize, 1);
            break;
        }
    } else if (fListKind == lkUL) {
        TAppData::Set(sidListBullet, fType == ltSquare ? 1 : 0);
    } else if (fListKind == lkDL) {
        TAppData::Set(sidListBullet, 5);
    }
    Refresh(1);
    return true;
}

int TStorageObjectList::GetChildLeft()
{
    return fLeftEdge + TAppData::Get(sidListMargin);
}

int TStorageObjectList::ShiftFollowing(TStorageObject* child, int dx, int dy)
{
    if (GetChildIndex(child) < 0)
        return -1;
    const int answer = TSOLayout::ShiftFollowing(child, dx, dy);
    // The pieces follow the children: with dy 12 the indent gets 12 taller and the lower margin
    // moves 12 down, so GetBottom is right without a new layout. The upper margin stays, as it
    // lies above the children.
    fManipulationObjects[kIndent]->Grow(dx, dy);
    fManipulationObjects[kBottomMargin]->Offset(dx, dy);
    return answer;
}

int TStorageObjectList::GetType()
{
    return fType;
}
int TStorageObjectList::GetStart()
{
    return fStart;
}
int TStorageObjectList::GetListKind()
{
    return fListKind;
}

int TStorageObjectList::SetType(int type)
{
    fType = type;
    return 1;
}

int TStorageObjectList::SetStart(int start)
{
    fStart = start;
    return 1;
}

int TStorageObjectList::SetListKind(int kind)
{
    if (kind != fListKind)
        fKeptTagName.clear();
    fListKind = kind;
    return 1;
}

const std::string& TStorageObjectList::GetKeptTagName() const
{
    return fKeptTagName;
}

void TStorageObjectList::SetKeptTagName(const std::string& name)
{
    fKeptTagName = name;
}

int TStorageObjectList::SetItemKinds(int itemKind)
{
    for (TStorageObject* child : fChildren)
        if (auto* item = AsListItem(child))
            item->SetItemKind(itemKind);
    return 1;
}

void TStorageObjectList::Renumber()
{
    if (fListKind != lkOL)
        return;
    int counter = fStart != -1 ? fStart : 1;
    for (TStorageObject* child : fChildren)
        if (auto* item = AsListItem(child)) {
            if (item->GetValue() != -1)
                counter = item->GetValue();
            item->SetNumber(counter);
            counter = NextNumber(counter);
        }
}
