#include "document/TStorageObject.h"

#include "document/TAppServices.h"
#include "document/TManipulationObject.h"
#include "document/TSOLayout.h"
#include "document/TScroller.h"
#include "document/TViewServices.h"
#include "document/TViewWindow.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "platform/TDC.h"
#include "platform/TTextStream.h"
#include "reader/TagIds.h"
#include "resources/TStringTable.h"
#include "resources/VirtualKeys.h"
#include "settings/TAppData.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace
{

// Entities for the codes 192 to 255 (HTML 2.0's ISO Latin-1 set); 215 and 247
// are not named there and are written as character references.
// clang-format off
const char* const kLatinNames[64] = {
    "&Agrave;", "&Aacute;", "&Acirc;",  "&Atilde;", "&Auml;",   "&Aring;",  "&AElig;",
    "&Ccedil;", "&Egrave;", "&Eacute;", "&Ecirc;",  "&Euml;",   "&Igrave;", "&Iacute;",
    "&Icirc;",  "&Iuml;",   "&ETH;",    "&Ntilde;", "&Ograve;", "&Oacute;", "&Ocirc;",
    "&Otilde;", "&Ouml;",   "&#215;",   "&Oslash;", "&Ugrave;", "&Uacute;", "&Ucirc;",
    "&Uuml;",   "&Yacute;", "&THORN;",  "&szlig;",  "&agrave;", "&aacute;", "&acirc;",
    "&atilde;", "&auml;",   "&aring;",  "&aelig;",  "&ccedil;", "&egrave;", "&eacute;",
    "&ecirc;",  "&euml;",   "&igrave;", "&iacute;", "&icirc;",  "&iuml;",   "&eth;",
    "&ntilde;", "&ograve;", "&oacute;", "&ocirc;",  "&otilde;", "&ouml;",   "&#247;",
    "&oslash;", "&ugrave;", "&uacute;", "&ucirc;",  "&uuml;",   "&yacute;", "&thorn;",
    "&yuml;",
};
// clang-format on

// Decimal references for 161 to 191, made once.
struct TDecimalReferences {
    // Entry i stands for code 161 + i, so entry 0 is "&#161;" and entry 30 is "&#191;".
    std::string text[31];
    TDecimalReferences()
    {
        for (int i = 0; i < 31; ++i)
            text[i] = "&#" + std::to_string(161 + i) + ";";
    }
};

// String ids of the descriptions; -1 for a sub-kind outside its table.
int DescriptionStringId(int kind, int subKind)
{
    // Text sub-kinds index their table from 0, while lists, items and inputs count from 1: list
    // sub-kind 2 gives 19, and inputs 1 to 8 give 53 to 60.
    static const int textIds[12] = {5, 23, 24, 25, 26, 11, 10, 9, 8, 7, 6, 27};
    static const int listIds[3] = {14, 19, 20};
    static const int itemIds[3] = {15, 22, 21};
    switch (kind) {
    case ekHR:
        return 13;
    case ekText:
        return subKind >= 0 && subKind <= 11 ? textIds[subKind] : -1;
    case ekList:
        return subKind >= 1 && subKind <= 3 ? listIds[subKind - 1] : -1;
    case ekListItem:
        return subKind >= 1 && subKind <= 3 ? itemIds[subKind - 1] : -1;
    case ekForm:
        return 16;
    case ekInput:
        return subKind >= 1 && subKind <= 8 ? 52 + subKind : -1;
    case ekMain:
        return 18;
    default:
        return -1;
    }
}

// Elements made without a parent: the page roots among them are found by
// identity with what a view answers, which needs no knowledge of their class.
// An element may get a parent later and stays listed until it goes; the
// order of the list is of no account, so one leaves it by taking the last
// one's place.
std::vector<TStorageObject*>& Parentless()
{
    // Holds plain pointers without owning them; an element stays listed from its constructor until
    // its destructor.
    static std::vector<TStorageObject*> elements;
    return elements;
}

// The elements whose fSelected is 1, in every view: while none but the
// current one is, a selection walk has nothing to take away.
int sSelectedElements = 0;

TViewWindow* WindowOf(TViewServices* view)
{
    return view != nullptr ? view->GetWindow() : nullptr;
}

TScroller* ScrollerOf(TViewServices* view)
{
    return view != nullptr ? view->GetScroller() : nullptr;
}

// The format with text in place of its "%s" ("%%" is a percent sign).
std::string FillFormat(const std::string& format, const std::string& text)
{
    // Only the first "%s" is replaced, and the inserted text is not scanned again, so a percent
    // sign in it stays as it is. "50%% of %s" with "page" gives "50% of page"; a further "%s" or a
    // lone "%" is copied unchanged.
    std::string result;
    result.reserve(format.size() + text.size());
    bool used = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's' && !used) {
                result += text;
                used = true;
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                result += '%';
                ++i;
                continue;
            }
        }
        result += format[i];
    }
    return result;
}

} // namespace

TStorageObject::TStorageObject(TStorageObject* parent, TViewServices* view)
    : fParent(parent), fView(view)
{
    if (parent == nullptr) {
        std::vector<TStorageObject*>& parentless = Parentless();
        fParentlessAt = int(parentless.size());
        parentless.push_back(this);
    }
}

TStorageObject::~TStorageObject()
{
    if (fSelected == 1)
        --sSelectedElements;
    if (fParentlessAt >= 0) {
        std::vector<TStorageObject*>& parentless = Parentless();
        TStorageObject* last = parentless.back();
        parentless[std::size_t(fParentlessAt)] = last;
        last->fParentlessAt = fParentlessAt;
        parentless.pop_back();
    }
    for (TStorageObject* child : fChildren)
        delete child;
    fChildren.clear();
    for (TManipulationObject* piece : fManipulationObjects)
        delete piece;
    fManipulationObjects.clear();
    fRect.FreeSavedPixels();
}

TElementKind TStorageObject::GetKind()
{
    return ekElement;
}

int TStorageObject::WriteHtml(std::ostream&, const std::string&, int&)
{
    return 0;
}

int TStorageObject::WritePlainText(std::ostream&, int&)
{
    return 0;
}

// Codes 161 to 191 use the number table and codes from 192 up the names, so 233 reads entry 41,
// "&eacute;". Lower codes give an empty string. The pointers lead into static tables, so the
// caller must not free them.
const char* TStorageObject::LatinEntity(unsigned char c)
{
    static const TDecimalReferences references;
    if (c >= 161 && c <= 191)
        return references.text[c - 161].c_str();
    if (c >= 192)
        return kLatinNames[c - 192];
    return "";
}

// Null tells the caller that the character can be written as it is.
const char* TStorageObject::MarkupReference(char c)
{
    switch (c) {
    case '"':
        return "&quot;";
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        return nullptr;
    }
}

namespace
{
TTextEncoding sWritingEncoding = TTextEncoding::CodePage1252;

bool sWritesLatinBytes = false;
TStorageObjectAnchor* sLinkWrittenAround = nullptr;
} // namespace

TStorageObjectAnchor* TStorageObject::LinkWrittenAround()
{
    return sLinkWrittenAround;
}

void TStorageObject::SetLinkWrittenAround(TStorageObjectAnchor* link)
{
    sLinkWrittenAround = link;
}

bool TStorageObject::WritesLatinBytes()
{
    return sWritesLatinBytes;
}

void TStorageObject::SetWritesLatinBytes(bool bytes)
{
    sWritesLatinBytes = bytes;
}

TTextEncoding TStorageObject::WritingEncoding()
{
    return sWritingEncoding;
}

void TStorageObject::SetWritingEncoding(TTextEncoding encoding)
{
    sWritingEncoding = encoding;
}

namespace
{
// Per byte, for entities off (0) and on (1): whether WriteEscaped writes
// anything but the byte itself for it.
struct TEscapedBytes {
    bool escaped[2][256];
    TEscapedBytes()
    {
        for (int c = 0; c < 256; ++c)
            for (int entities = 0; entities < 2; ++entities)
                escaped[entities][c] = c == '&' || (c >= 161 && entities != 0) ||
                                       TStorageObject::MarkupReference(char(c)) != nullptr;
    }
};
} // namespace

int TStorageObject::WriteEscaped(std::ostream& out, const std::string& text, int& column)
{
    static const TEscapedBytes table;
    const TTextEncoding encoding = WritingEncoding();
    const bool entities = encoding != TTextEncoding::Unconverted && !WritesLatinBytes();
    const bool* const escaped = table.escaped[entities ? 1 : 0];
    // The bytes that stand for themselves go out together: attribute text
    // is mostly plain.
    std::size_t plainFrom = 0;
    auto putPlain = [&](std::size_t to) {
        PutBytes(out, text.data() + plainFrom, to - plainFrom);
        column += int(to - plainFrom);
    };
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        // The bytes up to the next escaped one, in locals of their own: a
        // put stores bytes that may, for all the compiler knows, be the
        // string's own size.
        while (i < size && !escaped[static_cast<unsigned char>(bytes[i])])
            ++i;
        if (i == size)
            break;
        const char ch = bytes[i];
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool entity = c >= 161 && entities;
        putPlain(i);
        if (const std::size_t kept = KeptReferenceLength(text, i, encoding)) {
            // A reference the page wrote for a character the model cannot
            // hold: as it stands, so that it reads back the same.
            PutBytes(out, text.data() + i, kept);
            column += int(kept);
            i += kept - 1;
        } else if (entity) {
            const char* name = LatinEntity(c);
            PutBytes(out, name, std::strlen(name));
            column += 1;
        } else {
            const char* reference = MarkupReference(ch);
            PutBytes(out, reference, std::strlen(reference));
            column += int(std::strlen(reference));
        }
        plainFrom = i + 1;
    }
    putPlain(text.size());
    return column;
}

int TStorageObject::Layout(int, int)
{
    return 0;
}

namespace
{
bool Overlaps(const TRect& r, const TRect& box)
{
    // The comparisons are strict, so rectangles that only share an edge do not overlap: if r ends
    // at 10 where box starts, the answer is false.
    return r.left < box.right && box.left < r.right && r.top < box.bottom && box.top < r.bottom;
}
} // namespace

// Children are asked before the element's own pieces, and the first child that is hit decides,
// even if its answer is crNone.
int TStorageObject::CursorInRect(const TRect& r)
{
    for (TStorageObject* child : fChildren)
        if (child->IntersectsRect(r))
            return child->CursorInRect(r);
    for (TManipulationObject* piece : fManipulationObjects)
        if (Overlaps(r, piece->GetRect()))
            return piece->GetCursor();
    return crNone;
}

int TStorageObject::CursorAtPoint(const TPoint& p)
{
    for (TStorageObject* child : fChildren)
        if (child->ContainsPoint(p))
            return child->CursorAtPoint(p);
    for (TManipulationObject* piece : fManipulationObjects)
        if (piece->Contains(p))
            return piece->GetCursor();
    return crNone;
}

// The layout request and the invalidation come before UpdateWindow, so that the repaint it
// triggers takes both into account.
void TStorageObject::Refresh(int erase)
{
    SetModified();
    if (fView == nullptr)
        return;
    fView->RequestLayout();
    fView->Invalidate(erase != 0);
    fView->UpdateWindow();
}

void TStorageObject::SetModified()
{
    if (fView != nullptr)
        fView->SetModified();
}

int TStorageObject::GetSelStart()
{
    return 0;
}
int TStorageObject::GetSelEnd()
{
    return 0;
}
TViewServices* TStorageObject::GetView()
{
    return fView;
}

int TStorageObject::SetView(TViewServices* view)
{
    for (TStorageObject* child : fChildren)
        child->SetView(view);
    for (TManipulationObject* piece : fManipulationObjects)
        piece->SetView(view);
    fView = view;
    return 1;
}

TStorageObject* TStorageObject::GetParent()
{
    return fParent;
}
int TStorageObject::GetBottom()
{
    return 0;
}
// A container that lays a child out again starts it at this position, so a class with a real place
// on the page has to answer for itself.
int TStorageObject::GetTop()
{
    return 0;
}
int TStorageObject::GetContentBottom()
{
    return 0;
}
int TStorageObject::GetContentTop()
{
    return 0;
}

// Changes only the upward link. Neither parent's child array is altered, so the caller has to move
// the element between them.
int TStorageObject::SetParent(TStorageObject* parent)
{
    fParent = parent;
    return 1;
}

void TStorageObject::Paint(TDC& dc, const TRect& clip)
{
    // Only what meets the clip paints, so that a paint costs what is shown
    // and not the whole subtree (a list nested a thousand deep holds the
    // shown lines in every level). A child's own rectangle answers first;
    // one without a rectangle is asked through its pieces.
    for (TManipulationObject* piece : fManipulationObjects)
        if (piece->GetRect().Touches(clip))
            piece->Paint(dc);
    for (TStorageObject* child : fChildren) {
        const TRect box = child->GetRect();
        if ((!box.IsNull() && box.Touches(clip)) || child->IntersectsRect(clip))
            child->Paint(dc, clip);
    }
    if (fSelected == 1)
        DrawSelection(dc, this);
}

TStorageObject::TChildren& TStorageObject::GetChildren()
{
    return fChildren;
}
TStorageObject::TPieces& TStorageObject::GetManipulationObjects()
{
    return fManipulationObjects;
}
std::string* TStorageObject::GetExtraAttributes()
{
    if (!fExtraAttributes)
        fExtraAttributes = std::make_unique<std::string>();
    return fExtraAttributes.get();
}

const std::string* TStorageObject::FindExtraAttributes()
{
    return fExtraAttributes.get();
}

// The hit area is what the pieces of the whole branch cover, not the stored rectangle. A point in
// a gap between two children misses the container unless one of its own pieces lies there.
bool TStorageObject::ContainsPoint(const TPoint& p)
{
    for (TManipulationObject* piece : fManipulationObjects)
        if (piece->Contains(p))
            return true;
    for (TStorageObject* child : fChildren)
        if (child->ContainsPoint(p))
            return true;
    return false;
}

bool TStorageObject::IntersectsRect(const TRect& r)
{
    for (TManipulationObject* piece : fManipulationObjects)
        if (Overlaps(r, piece->GetRect()))
            return true;
    for (TStorageObject* child : fChildren)
        if (child->IntersectsRect(r))
            return true;
    return false;
}

// Marks the pieces of the whole branch, as a child's pieces are not reachable through its parent's
// own list.
void TStorageObject::ResetLayout()
{
    for (TManipulationObject* piece : fManipulationObjects)
        piece->MarkDirty();
    for (TStorageObject* child : fChildren)
        child->ResetLayout();
}

TStorageObjectMain* TStorageObject::GetRoot()
{
    return fView != nullptr ? fView->GetRoot() : nullptr;
}

COLORREF TStorageObject::GetBackgroundColor()
{
    return 0;
}
COLORREF TStorageObject::GetTextColor()
{
    return 0;
}
COLORREF TStorageObject::GetLinkColor()
{
    return 0;
}
COLORREF TStorageObject::GetVisitedLinkColor()
{
    return 0;
}
COLORREF TStorageObject::GetActiveLinkColor()
{
    return 0;
}
COLORREF TStorageObject::GetBlinkColor()
{
    return 0;
}
int TStorageObject::GetShowBackground()
{
    return 0;
}
const TPixelImage* TStorageObject::GetBackgroundBitmap()
{
    return nullptr;
}

// With an empty extent, a deletion or a new layout of this element shifts its followers by 0.
TSize TStorageObject::GetExtent()
{
    return TSize(0, 0);
}

TSOLayout* TStorageObject::RootOfView(TViewServices* view)
{
    if (view == nullptr)
        return nullptr;
    const void* root = view->GetRoot();
    if (root == nullptr)
        return nullptr;
    for (TStorageObject* element : Parentless())
        if (dynamic_cast<const void*>(element) == root)
            return dynamic_cast<TSOLayout*>(element);
    return nullptr;
}

TSOLayout* TStorageObject::FindPageRoot()
{
    return RootOfView(fView);
}

// The order of steps matters: old selection pointers are cleared, the view is scrolled, the root
// redraws the marks, and only then does the parent record this element. Without a page root only
// that last step happens.
void TStorageObject::Select()
{
    TSOLayout* root = FindPageRoot();
    if (root != nullptr) {
        TViewWindow* window = WindowOf(fView);
        if (window != nullptr) {
            window->HideCaret();
            window->DestroyCaret();
        }
        root->SetSelectedChild(nullptr);
        // This also clears the selected child of the container that was active until now, which
        // may be this very parent.
        root->SetActiveContainer(fParent);
        TElementKind kind = GetKind();
        TScroller* scroller = ScrollerOf(fView);
        if (kind != ekMain && kind != ekText && scroller != nullptr) {
            // Only an element that lies wholly outside the window scrolls.
            int top = scroller->YPos();
            int clientHeight = fView->GetClientRect().Height();
            // Both cases leave a margin of 2. With the window at 100 and 400 high, an element from
            // 520 to 560 scrolls by 560 + 2 - 100 - 400 = 62, which puts its bottom 2 above the
            // lower edge. One that ends at 80 is brought to 2 below the upper edge.
            if (fRect.bottom - 2 < top)
                scroller->ScrollTo(scroller->XPos(), fRect.top - 2);
            else if (clientHeight + top < fRect.top + 2)
                scroller->ScrollBy(0, fRect.bottom + 2 - top - clientHeight);
        }
        // Made after the scrolling, so the origin taken below is the new scroll position and
        // document coordinates land where the element now appears.
        std::unique_ptr<TDC> dc = window != nullptr ? window->CreateClientDC() : nullptr;
        if (dc) {
            TPoint origin =
                scroller != nullptr ? TPoint(scroller->XPos(), scroller->YPos()) : TPoint();
            TPoint oldOrigin = dc->SetWindowOrg(origin);
            root->DrawSelection(*dc, this);
            dc->SetWindowOrg(oldOrigin);
        }
    }
    // Comes last because the calls on the root above may clear this pointer. It also carries the
    // search position up to the root again.
    if (TSOLayout* parent = dynamic_cast<TSOLayout*>(fParent))
        parent->SetSelectedChild(this);
}

void TStorageObject::RestoreCaret() {}
void TStorageObject::Deselect() {}

int TStorageObject::SetRect(int left, int top, int right, int bottom)
{
    fRect.Set(left, top, right, bottom);
    return 1;
}

// Answers a copy, so changing it does not move the element.
TRect TStorageObject::GetRect()
{
    return TRect(fRect.left, fRect.top, fRect.right, fRect.bottom);
}

bool TStorageObject::IsAnySelectedBut(const TStorageObject* current)
{
    const int own = current != nullptr && current->fSelected == 1 ? 1 : 0;
    return sSelectedElements > own;
}

void TStorageObject::DrawSelection(TDC& dc, TStorageObject* current)
{
    // An element that neither takes nor loses the selection draws nothing:
    // the page root's walk over a long page then costs a test per element.
    const bool loses = this != current && fNoFrame == 0 && fSelected == 1;
    if (!loses && this != current)
        return;
    TViewWindow* window = WindowOf(fView);
    if (window != nullptr)
        window->HideCaret();
    int showRect = TAppData::Get(sidShowRect);
    if (loses) {
        fSelected = 0;
        --sSelectedElements;
        if (showRect != 0)
            fRect.EraseFrame(dc, fView);
        fSpellPos = 0;
        fSearchPos = 0;
        Deselect();
    }
    if (this == current) {
        if (fSelected != 1)
            ++sSelectedElements;
        fSelected = 1;
        if (showRect != 0 && fNoFrame == 0)
            fRect.DrawFrame(dc, fView, showRect);
        std::string text;
        Describe(text, "Current element: %s");
        if (StatusBar != nullptr)
            StatusBar->SetText(text);
    }
    if (window != nullptr)
        window->ShowCaret();
}

TSOLayout* TStorageObject::GetForm()
{
    return fForm;
}

// Reaches this element alone; TSOLayout overrides it to pass the form down to its children.
int TStorageObject::SetForm(TSOLayout* form)
{
    fForm = form;
    return 1;
}

int TStorageObject::IsCentered()
{
    return fCentered;
}

int TStorageObject::SetCentered(int centered)
{
    fCentered = centered;
    return 1;
}

const std::string& TStorageObject::GetCenterAttributes() const
{
    static const std::string none;
    return fCenterAttributes != nullptr ? *fCenterAttributes : none;
}

void TStorageObject::SetCenterAttributes(const std::string& attributes)
{
    if (attributes.empty())
        fCenterAttributes.reset();
    else
        fCenterAttributes = std::make_unique<std::string>(attributes);
}

void TStorageObject::WriteCenterTag(std::ostream& out) const
{
    out << "<CENTER";
    if (fCenterAttributes != nullptr)
        out << ' ' << *fCenterAttributes;
    out << '>';
}

void TStorageObject::SetJoinsCenter(bool joins)
{
    fJoinsCenter = joins;
}

bool TStorageObject::JoinsCenter() const
{
    return fJoinsCenter;
}

bool TStorageObject::EndsPage() const
{
    return false;
}

bool TStorageObject::WritesCenterTags()
{
    return false;
}

bool TStorageObject::PassesCenterThrough()
{
    return false;
}

void TStorageObject::WriteCenterStart(std::ostream& out) const
{
    if (fCentered && !fCenterOpenBefore)
        WriteCenterTag(out);
}

void TStorageObject::WriteCenterEnd(std::ostream& out) const
{
    if (fCentered && !fCenterOpenAfter)
        out << "</CENTER>";
}

namespace
{

// Whether after goes on in the CENTER of before, which stands just before it.
bool SharesCenter(TStorageObject* before, TStorageObject* after)
{
    return after->JoinsCenter() && before->IsCentered() && after->IsCentered() &&
           before->WritesCenterTags() && after->WritesCenterTags() &&
           before->GetCenterAttributes() == after->GetCenterAttributes();
}

// How many elements ahead the writer fetches, and how many bytes of each:
// a text, the largest of the elements a page holds by the thousand, fits.
constexpr std::size_t kWriteAhead = 6;
constexpr std::size_t kPrefetchedBytes = 512;

void PrefetchElement(const TStorageObject* element)
{
#if defined(__GNUC__)
    const char* bytes = reinterpret_cast<const char*>(element);
    for (std::size_t at = 0; at < kPrefetchedBytes; at += 64)
        __builtin_prefetch(bytes + at);
#else
    (void)element;
#endif
}

} // namespace

void TStorageObject::WriteChildrenHtml(std::ostream& out, const std::string& pageFolder,
                                       int& column)
{
    const std::size_t count = fChildren.size();
    // Whether the child before and this one let a pair run across them: each
    // child is asked once as the one after, and that answer serves when it
    // is the one before, a call fewer for each of a page's elements.
    bool passesBefore = false;
    bool passesHere = count > 0 && fChildren[0]->PassesCenterThrough();
    for (std::size_t i = 0; i < count; ++i) {
        TStorageObject* child = fChildren[i];
        // A page's elements lie all over memory, and writing one asks for
        // little of it: the ones a few places ahead are fetched while this
        // one is written, so that the writer does not wait for each.
        if (i + kWriteAhead < count)
            PrefetchElement(fChildren[i + kWriteAhead]);
        // The neighbours a pair runs on to, past the elements it runs across.
        std::size_t before = i;
        if (passesBefore) {
            --before;
            while (before > 0 && fChildren[before - 1]->PassesCenterThrough())
                --before;
        }
        const bool passesAfter = i + 1 < count && fChildren[i + 1]->PassesCenterThrough();
        std::size_t after = i + 1;
        if (passesAfter) {
            ++after;
            while (after < count && fChildren[after]->PassesCenterThrough())
                ++after;
        }
        passesBefore = passesHere;
        passesHere = passesAfter;
        // Few elements join a CENTER before them: that is asked first, here,
        // before a call that asks the rest.
        child->fCenterOpenBefore =
            before > 0 && child->fJoinsCenter && SharesCenter(fChildren[before - 1], child);
        child->fCenterOpenAfter = after < count && fChildren[after]->fJoinsCenter &&
                                  SharesCenter(child, fChildren[after]);
        child->WriteHtml(out, pageFolder, column);
        child->fCenterOpenBefore = false;
        child->fCenterOpenAfter = false;
    }
}

// Moves children, pieces and rectangle by the same amount, so the branch keeps its shape and needs
// no new layout when something above it changes height.
void TStorageObject::Offset(int dx, int dy)
{
    for (TStorageObject* child : fChildren)
        child->Offset(dx, dy);
    for (TManipulationObject* piece : fManipulationObjects)
        piece->Offset(dx, dy);
    fRect.Offset(dx, dy);
}

// This and the four box calls below act on the first piece only and answer 0 for an element
// without pieces.
int TStorageObject::MoveBoxTo(int x, int y)
{
    return fManipulationObjects.empty() ? 0 : fManipulationObjects.front()->MoveTo(x, y);
}

int TStorageObject::MoveBoxToPoint(const TPoint& p)
{
    return fManipulationObjects.empty() ? 0 : fManipulationObjects.front()->MoveTo(p);
}

int TStorageObject::SetBoxRect(const TRect& r)
{
    return fManipulationObjects.empty() ? 0 : fManipulationObjects.front()->SetRect(r);
}

int TStorageObject::SetBoxSize(int cx, int cy)
{
    return fManipulationObjects.empty() ? 0 : fManipulationObjects.front()->SetSize(cx, cy);
}

int TStorageObject::SetBoxSizeOf(const TSize& size)
{
    return fManipulationObjects.empty() ? 0 : fManipulationObjects.front()->SetSize(size);
}

// The base has no text to search, so it never finds anything; an empty search text merely resets
// the position.
bool TStorageObject::FindNext(const std::string& findText, unsigned)
{
    if (findText.empty())
        fSearchPos = 0;
    return false;
}

bool TStorageObject::Replace(const std::string& findText, const std::string&, unsigned flags)
{
    // The qualified name keeps the call in the base. An unqualified one could run a derived
    // class's search and move its position during a replacement.
    return TStorageObject::FindNext(findText, flags);
}

bool TStorageObject::ReplaceAll(const std::string& findText, const std::string&, unsigned flags)
{
    return TStorageObject::FindNext(findText, flags);
}

// One centred container is enough to centre everything below it, so the question climbs until a
// level says yes or the parents end.
bool TStorageObject::IsEffectivelyCentered()
{
    if (fCentered)
        return true;
    return fParent != nullptr && fParent->IsEffectivelyCentered();
}

int TStorageObject::GetLineOffset()
{
    return fLineOffset;
}

int TStorageObject::SetLineOffset(int offset)
{
    fLineOffset = offset;
    return 1;
}

int TStorageObject::GetNoFrame()
{
    return fNoFrame;
}

int TStorageObject::SetNoFrame(int noFrame)
{
    fNoFrame = noFrame;
    return 1;
}

int TStorageObject::GetDescriptionSubKind()
{
    return 0;
}

std::string TStorageObject::DescriptionText(int kind, int subKind)
{
    int id = DescriptionStringId(kind, subKind);
    return id < 0 ? std::string() : LoadResString(id);
}

// A kind without a description gives an empty buffer rather than a format with a gap in it, as for
// an input with sub-kind 9. The answer is 1 in both cases.
int TStorageObject::Describe(std::string& buffer, const std::string& format)
{
    std::string text = DescriptionText(GetKind(), GetDescriptionSubKind());
    buffer = text.empty() ? std::string() : FillFormat(format, text);
    return 1;
}

void TStorageObject::ShowContextMenu(const TPoint*) {}

bool TStorageObject::NextWord(std::string&)
{
    return false;
}

void TStorageObject::SetSpellPos(int pos)
{
    fSpellPos = pos;
}

bool TStorageObject::IsSelectionBold()
{
    return false;
}
bool TStorageObject::IsSelectionItalic()
{
    return false;
}

// An element counts as within itself, so a single test catches both a removed element and its
// contents. Null as e gives false.
bool TStorageObject::IsWithin(TStorageObject* e)
{
    for (TStorageObject* level = this; level != nullptr; level = level->fParent)
        if (level == e)
            return true;
    return false;
}

// Each class answers for itself; the base hands the question to e.
TStorageObjectAnchor* TStorageObject::AsAnchor(TStorageObject* e)
{
    return e != nullptr && e != this ? e->AsAnchor(e) : nullptr;
}
TStorageObjectEOL* TStorageObject::AsEOL(TStorageObject* e)
{
    return e != nullptr && e != this ? e->AsEOL(e) : nullptr;
}
TStorageObjectForm* TStorageObject::AsForm(TStorageObject* e)
{
    return e != nullptr && e != this ? e->AsForm(e) : nullptr;
}
TStorageObjectHR* TStorageObject::AsHR(TStorageObject* e)
{
    return e != nullptr && e != this ? e->AsHR(e) : nullptr;
}
TStorageObjectImage* TStorageObject::AsImage(TStorageObject* e)
{
    return e != nullptr && e != this ? e->AsImage(e) : nullptr;
}
TStorageObjectInput* TStorageObject::AsInput(TStorageObject* e)
{
    return e != nullptr && e != this ? e->AsInput(e) : nullptr;
}
TStorageObjectListItem* TStorageObject::AsListItem(TStorageObject* e)
{
    return e != nullptr && e != this ? e->AsListItem(e) : nullptr;
}
TStorageObjectList* TStorageObject::AsList(TStorageObject* e)
{
    return e != nullptr && e != this ? e->AsList(e) : nullptr;
}
TStorageObjectMain* TStorageObject::AsMain(TStorageObject* e)
{
    return e != nullptr && e != this ? e->AsMain(e) : nullptr;
}
TStorageObjectText* TStorageObject::AsText(TStorageObject* e)
{
    return e != nullptr && e != this ? e->AsText(e) : nullptr;
}
TStorageObjectVerbatim* TStorageObject::AsVerbatim(TStorageObject* e)
{
    return e != nullptr && e != this ? e->AsVerbatim(e) : nullptr;
}

TSOLayout* TStorageObject::AsLayout(TStorageObject* e)
{
    return e != nullptr && e != this ? e->AsLayout(e) : nullptr;
}

TMOText* TStorageObject::AsMOText(TManipulationObject* piece)
{
    return piece != nullptr ? piece->AsMOText() : nullptr;
}

TAppServices* TStorageObject::GetApp()
{
    return fView != nullptr ? fView->GetAppServices() : nullptr;
}

// Without a view only the flag changes, since there is nothing to mark as modified or to repaint.
void TStorageObject::ToggleCenter()
{
    fCentered = !fCentered;
    if (fView == nullptr)
        return;
    fView->SetModified();
    fView->Invalidate(false);
    fView->UpdateWindow();
}

int TStorageObject::MouseMove(unsigned, const TPoint&)
{
    return 1;
}
int TStorageObject::LButtonDblClk(unsigned, const TPoint&)
{
    return 1;
}
int TStorageObject::LButtonDown(unsigned, const TPoint&)
{
    return 1;
}

int TStorageObject::LButtonUp(unsigned, const TPoint&)
{
    if (!TAppServices::HasMovedElement())
        return 1;
    if (TAppServices::GetMovedElement() == this) {
        TAppServices::ClearMovedElement();
        return 1;
    }
    Select();
    TElementKind kind = GetKind();
    if (kind == ekMain || kind == ekListItem) {
        if (TSOLayout* self = dynamic_cast<TSOLayout*>(this))
            self->DropMovedElement();
    } else if (TSOLayout* parent = dynamic_cast<TSOLayout*>(fParent)) {
        parent->DropMovedElement();
    }
    return 1;
}

int TStorageObject::RButtonDblClk(unsigned, const TPoint&)
{
    return 1;
}
int TStorageObject::RButtonDown(unsigned, const TPoint&)
{
    return 1;
}
int TStorageObject::RButtonUp(unsigned, const TPoint&)
{
    return 1;
}

bool TStorageObject::EditProperties()
{
    return false;
}

// The arrow keys walk the tree and fall back to scrolling where it ends: Left goes to the parent,
// Right to the first child, Up and Down to the siblings. Home and End act only together with Ctrl.
void TStorageObject::KeyDown(unsigned key)
{
    TScroller* scroller = ScrollerOf(fView);
    switch (key) {
    case VK_END:
        if (scroller != nullptr && IsKeyDown(VK_CONTROL)) {
            scroller->HScroll(SB_RIGHT);
            scroller->VScroll(SB_BOTTOM);
        }
        break;
    case VK_HOME:
        if (scroller != nullptr && IsKeyDown(VK_CONTROL)) {
            scroller->HScroll(SB_LEFT);
            scroller->VScroll(SB_TOP);
        }
        break;
    case VK_LEFT:
        if (fParent != nullptr)
            fParent->Select();
        else if (scroller != nullptr)
            scroller->HScroll(SB_LINELEFT);
        break;
    case VK_UP: {
        TSOLayout* parent = dynamic_cast<TSOLayout*>(fParent);
        // The call inside the condition does the selecting. It stands before the scroller test so
        // that it runs even when the view has no scroller.
        if ((parent == nullptr || !parent->SelectPreviousChild()) && scroller != nullptr)
            scroller->VScroll(SB_LINEUP);
        break;
    }
    case VK_RIGHT:
        if (!fChildren.empty())
            fChildren.front()->Select();
        else if (scroller != nullptr)
            scroller->HScroll(SB_LINERIGHT);
        break;
    case VK_DOWN: {
        TSOLayout* parent = dynamic_cast<TSOLayout*>(fParent);
        if ((parent == nullptr || !parent->SelectNextChild()) && scroller != nullptr)
            scroller->VScroll(SB_LINEDOWN);
        break;
    }
    default:
        break;
    }
}

void TStorageObject::Char(unsigned, unsigned, unsigned) {}

int TStorageObject::BeginMove()
{
    return TAppServices::SetMovedElement(this);
}

// Elements whose class has no link commands of its own end up here. The six commands below change
// nothing in the page and only show a message, CmUnlink with a text and caption of its own.
void TStorageObject::ShowLinkWarning(int stringId, const char* caption)
{
    ShowMessageBox(LoadResString(stringId), caption, MB_OK | MB_ICONINFORMATION);
}

void TStorageObject::CmCreateTarget()
{
    ShowLinkWarning(kTargetWarningString, "Warning");
}
void TStorageObject::CmLinkWithinPage()
{
    ShowLinkWarning(kTargetWarningString, "Warning");
}
void TStorageObject::CmLinkToPage()
{
    ShowLinkWarning(kTargetWarningString, "Warning");
}
void TStorageObject::CmLinkToUrl()
{
    ShowLinkWarning(kTargetWarningString, "Warning");
}
void TStorageObject::CmLinkToEmail()
{
    ShowLinkWarning(kTargetWarningString, "Warning");
}
void TStorageObject::CmUnlink()
{
    ShowLinkWarning(kUnlinkWarningString, "Unlink Warning");
}
