#include "text/TStorageObjectText.h"

#include "document/TAppServices.h"
#include "document/TManipulationObject.h"
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectImage.h"
#include "document/TViewServices.h"
#include "settings/TAppData.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

namespace
{

// The four frame pieces before the line pieces.
constexpr int kFramePieces = 4;

// A page's texts, each thread's from its own pool, so that a page read off
// the user-interface thread takes no lock.
TPiecePool& TextPool()
{
    static_assert(alignof(TStorageObjectText) <= alignof(void*), "a pool aligns as pointers");
    thread_local TPiecePool pool(sizeof(TStorageObjectText));
    return pool;
}

// Word characters of the word selection: ASCII letters and digits only.
bool IsWordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

void* TStorageObjectText::operator new(std::size_t size)
{
    return TakePooled<TStorageObjectText>(TextPool(), size);
}

void TStorageObjectText::operator delete(void* block, std::size_t size) noexcept
{
    GivePooled<TStorageObjectText>(TextPool(), block, size);
}

TStorageObjectText::TStorageObjectText(TStorageObject* parent, TViewServices* view,
                                       int paragraphKind)
    : TStorageObjectText(parent, view, paragraphKind, TAppData::Get(sidCombineStyles))
{
}

TStorageObjectText::TStorageObjectText(TStorageObject* parent, TViewServices* view,
                                       int paragraphKind, int combineStyles)
    : TSOLayout(parent, view), fParagraphKind(paragraphKind), fCombineStyles(combineStyles),
      fText(1, ' ')
{
    fCharData.push_back(TCharData(nullptr, nullptr, fsNone,
                                  static_cast<std::int8_t>(HeadingStepOf(paragraphKind)),
                                  ImpliedStyleOf(paragraphKind)));
    fLineOffset = 0;
}

// One allocation for the four: a long page has as many texts as paragraphs.
struct TStorageObjectText::TFramePieces {
    explicit TFramePieces(TViewServices* view)
        : pieces{TManipulationObject(view), TManipulationObject(view), TManipulationObject(view),
                 TManipulationObject(view)}
    {
    }
    // A long page has as many blocks as texts: they come from a pool.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

    std::array<TManipulationObject, kFramePieces> pieces;
};

namespace
{

TPiecePool& FramePool()
{
    // Never freed: texts may outlive the program's other statics.
    static auto* pool = new TPiecePool(sizeof(std::array<TManipulationObject, kFramePieces>));
    return *pool;
}

} // namespace

void* TStorageObjectText::TFramePieces::operator new(std::size_t size)
{
    return TakePooled<TFramePieces>(FramePool(), size);
}

void TStorageObjectText::TFramePieces::operator delete(void* block, std::size_t size)
{
    GivePooled<TFramePieces>(FramePool(), block, size);
}

namespace
{

// cell is the size of a text's layout state.
TPiecePool& LayoutPool(std::size_t cell)
{
    // Never freed, as the frame pieces' pool.
    static auto* pool = new TPiecePool(cell);
    return *pool;
}

} // namespace

void* TStorageObjectText::TLayoutState::operator new(std::size_t size)
{
    return TakePooled<TLayoutState>(LayoutPool(sizeof(TLayoutState)), size);
}

void TStorageObjectText::TLayoutState::operator delete(void* block, std::size_t size) noexcept
{
    GivePooled<TLayoutState>(LayoutPool(sizeof(TLayoutState)), block, size);
}

TStorageObjectText::TLayoutState& TStorageObjectText::MakeLayoutState()
{
    fLayout = std::make_unique<TLayoutState>();
    return *fLayout;
}

void TStorageObjectText::MakeFramePieces()
{
    if (!fManipulationObjects.empty())
        return;
    fFramePieces = std::make_unique<TFramePieces>(fView);
    fManipulationObjects.reserve(kFramePieces + 1);
    for (TManipulationObject& piece : fFramePieces->pieces) {
        piece.SetOwner(this);
        fManipulationObjects.push_back(&piece);
    }
}

TStorageObject::TPieces& TStorageObjectText::GetManipulationObjects()
{
    MakeFramePieces();
    return fManipulationObjects;
}

int TStorageObjectText::MoveBoxTo(int x, int y)
{
    MakeFramePieces();
    return TSOLayout::MoveBoxTo(x, y);
}

int TStorageObjectText::MoveBoxToPoint(const TPoint& p)
{
    MakeFramePieces();
    return TSOLayout::MoveBoxToPoint(p);
}

int TStorageObjectText::SetBoxRect(const TRect& r)
{
    MakeFramePieces();
    return TSOLayout::SetBoxRect(r);
}

int TStorageObjectText::SetBoxSize(int cx, int cy)
{
    MakeFramePieces();
    return TSOLayout::SetBoxSize(cx, cy);
}

int TStorageObjectText::SetBoxSizeOf(const TSize& size)
{
    MakeFramePieces();
    return TSOLayout::SetBoxSizeOf(size);
}

TStorageObjectText::~TStorageObjectText()
{
    // Each inline element and each anchor goes exactly once, however many
    // records name it.
    // The characters of a run share one record, so the records are few,
    // and so are the elements they name: a short list finds the ones gone,
    // a set once the list grows long (a paragraph of many links). A page
    // closes its texts by the ten thousand, most of one record naming
    // nothing, so the set is made only when the list is full.
    std::array<TStorageObject*, 32> listed;
    std::size_t count = 0;
    std::unique_ptr<std::unordered_set<TStorageObject*>> gone;
    auto first = [&listed, &count, &gone](TStorageObject* element) {
        if (gone)
            return gone->insert(element).second;
        if (std::find(listed.begin(), listed.begin() + count, element) != listed.begin() + count)
            return false;
        if (count < listed.size()) {
            listed[count++] = element;
        } else {
            gone =
                std::make_unique<std::unordered_set<TStorageObject*>>(listed.begin(), listed.end());
            gone->insert(element);
        }
        return true;
    };
    fCharData.ForEachRecord([&first](const TCharData& data) {
        if (data.fObject != nullptr && first(data.fObject))
            delete data.fObject;
        if (data.fLink != nullptr && first(data.fLink))
            delete data.fLink;
    });
    // The frame pieces go with their block, not one by one with the lines.
    if (fFramePieces) {
        auto inBlock = [this](const TManipulationObject* piece) {
            for (const TManipulationObject& framePiece : fFramePieces->pieces)
                if (piece == &framePiece)
                    return true;
            return false;
        };
        fManipulationObjects.erase(
            std::remove_if(fManipulationObjects.begin(), fManipulationObjects.end(), inBlock),
            fManipulationObjects.end());
    }
}

TElementKind TStorageObjectText::GetKind()
{
    return ekText;
}

int TStorageObjectText::GetSelStart()
{
    return fSelStart;
}

int TStorageObjectText::GetSelEnd()
{
    return fSelEnd;
}

int TStorageObjectText::SetView(TViewServices* view)
{
    TSOLayout::SetView(view);
    fCharData.ForEachRecord([view](const TCharData& data) {
        if (data.fObject != nullptr)
            data.fObject->SetView(view);
        // The anchors go with their text: a target leaves the registry of the
        // view it was in, which may close before the anchor is deleted, and
        // joins the registry of its new page.
        TStorageObjectAnchor* link = data.fLink;
        if (link != nullptr && link->GetView() != view) {
            if (TViewServices* old = link->GetView())
                old->UnregisterTarget(link);
            link->SetView(view);
            if (view != nullptr)
                view->RegisterTarget(link);
        }
    });
    return 1;
}

void TStorageObjectText::Offset(int dx, int dy)
{
    MakeFramePieces();
    TSOLayout::Offset(dx, dy);
    fCharData.ForEachRecord([dx, dy](const TCharData& data) {
        if (data.fObject != nullptr)
            data.fObject->Offset(dx, dy);
    });
}

void TStorageObjectText::Select()
{
    TSOLayout::Select();
    MoveCaretTo(fCaret, 1);
}

int TStorageObjectText::SetForm(TSOLayout* form)
{
    fForm = form;
    // The fields on its characters belong to the form the text is in.
    fCharData.ForEachRecord([form](const TCharData& data) {
        if (data.fObject != nullptr)
            data.fObject->SetForm(form);
    });
    return 1;
}

bool TStorageObjectText::IsSelectionBold()
{
    return SelectionHasStyle(csBold);
}

bool TStorageObjectText::IsSelectionItalic()
{
    return SelectionHasStyle(csItalic);
}

bool TStorageObjectText::SelectionHasStyle(std::uint32_t bit)
{
    const int length = GetLength();
    int i = std::clamp(fSelStart, 0, length - 1);
    bool has = (Record(i).fStyle & bit) != 0;
    // The ends are not put in order: a selection made backwards answers for
    // the character at its anchor alone.
    while (has && i + 1 < length && i + 1 < fSelEnd) {
        ++i;
        has = (Record(i).fStyle & bit) != 0;
    }
    return has;
}

void TStorageObjectText::ToggleCenter()
{
    TSOLayout::ToggleCenter();
    MoveCaretTo(fCaret, 1);
}

bool TStorageObjectText::EditProperties()
{
    return true;
}

int TStorageObjectText::GetDescriptionSubKind()
{
    return fParagraphKind;
}

int TStorageObjectText::GetParagraphKind()
{
    return fParagraphKind;
}

int TStorageObjectText::SetParagraphKind(int kind)
{
    if (kind != fParagraphKind) {
        fKeptTagName.reset();
        ForgetFit();
    }
    fParagraphKind = kind;
    return 1;
}

const std::string& TStorageObjectText::GetKeptTagName() const
{
    static const std::string kNone;
    return fKeptTagName ? *fKeptTagName : kNone;
}

void TStorageObjectText::SetKeptTagName(const std::string& name)
{
    if (name.empty())
        fKeptTagName.reset();
    else
        fKeptTagName = std::make_unique<std::string>(name);
}

TTextChars& TStorageObjectText::GetText()
{
    // The caller may change the characters.
    ForgetFit();
    return fText;
}

TStorageObjectText::TCharDataArray& TStorageObjectText::GetCharData()
{
    return fCharData;
}

int TStorageObjectText::GetCaret()
{
    return fCaret;
}

// MoveCaretTo and LineAt are with the caret code (TStorageObjectTextCaret.cpp).

int TStorageObjectText::SelectWord()
{
    const int last = GetLength() - 1; // the sentinel
    ClearSelectedBit(fSelStart, fSelEnd);
    fSelStart = fSelEnd = std::clamp(fCaret, 0, last);
    // A caret just after a word takes that word.
    if (fSelStart > 0 && IsSeparator(fText[fSelStart]))
        --fSelStart;
    while (fSelStart > 0 && IsWordChar(fText[fSelStart]))
        --fSelStart;
    if (!IsWordChar(fText[fSelStart]))
        ++fSelStart;
    while (fSelEnd < last && IsWordChar(fText[fSelEnd]))
        ++fSelEnd;
    // One trailing blank belongs to the word.
    if (fSelEnd < last && fText[fSelEnd] == ' ')
        ++fSelEnd;
    while (fSelEnd > fSelStart && LineAt(fSelStart) != LineAt(fSelEnd))
        --fSelEnd;
    return 1;
}

bool TStorageObjectText::IsSelectionUnlinked()
{
    OrderRange(fSelStart, fSelEnd);
    const int end = std::min(fSelEnd, GetLength());
    for (int i = std::max(fSelStart, 0); i < end; ++i)
        if (Record(i).fLink != nullptr)
            return false;
    return true;
}

void TStorageObjectText::SetStyleBits(std::uint32_t bits)
{
    bits |= ImpliedStyleOf(fParagraphKind);
    const bool combine = fCombineStyles == 1;
    const int last = GetLength() - 1;
    if (fSelStart == fSelEnd) {
        fCaret = std::clamp(fCaret, 0, last);
        // On a separator only the caret character changes, so that the style
        // applies to what is typed there.
        if (!IsSeparator(fText[fCaret])) {
            SelectWord();
            OrderRange(fSelStart, fSelEnd);
        }
        fCharData.Change(std::size_t(fCaret), [&](TCharData& at) {
            at.fStyle = combine ? bits | (at.fStyle & ~std::uint32_t(csSelected)) : bits;
        });
        for (int i = std::max(fSelStart, 0); i < std::min(fSelEnd, GetLength()); ++i)
            fCharData.Change(std::size_t(i), [&](TCharData& data) {
                data.fStyle = combine ? bits | data.fStyle : bits;
            });
        fSelStart = fSelEnd = fCaret;
    } else {
        OrderRange(fSelStart, fSelEnd);
        // The selection stays, so its highlight stays with it even when the
        // new bits replace the rest of the style word.
        for (int i = std::max(fSelStart, 0); i < std::min(fSelEnd, GetLength()); ++i)
            fCharData.Change(std::size_t(i), [&](TCharData& data) {
                data.fStyle = combine ? bits | data.fStyle : bits | (data.fStyle & csSelected);
            });
    }
    RelayoutInParent();
}

void TStorageObjectText::ClearStyleBits(std::uint32_t bits)
{
    const int last = GetLength() - 1;
    if (fSelStart == fSelEnd) {
        fCaret = std::clamp(fCaret, 0, last);
        if (!IsSeparator(fText[fCaret])) {
            SelectWord();
            OrderRange(fSelStart, fSelEnd);
        }
        ClearBits(fCaret, fCaret + 1, bits);
        ClearBits(fSelStart, fSelEnd, bits);
        fSelStart = fSelEnd = fCaret;
    } else {
        OrderRange(fSelStart, fSelEnd);
        ClearBits(fSelStart, fSelEnd, bits);
    }
    RelayoutInParent();
}

void TStorageObjectText::ClearBits(int from, int to, std::uint32_t bits)
{
    for (int i = std::max(from, 0); i < std::min(to, GetLength()); ++i)
        fCharData.Change(std::size_t(i), [bits](TCharData& data) { data.fStyle &= ~bits; });
}

void TStorageObjectText::RelayoutInParent()
{
    if (TSOLayout* parent = ParentLayout())
        parent->RelayoutChild(this);
    MoveCaretTo(fCaret, 1);
}

void TStorageObjectText::DeleteSelection()
{
    if (fSelStart == fSelEnd)
        return;
    OrderRange(fSelStart, fSelEnd);
    EraseChars(fSelStart, fSelEnd);
    fSelStart = std::clamp(fSelStart, 0, GetLength() - 1);
    fSelEnd = fCaret = fSelStart;
    SetModified();
}

void TStorageObjectText::SetSizeStep(int step)
{
    for (std::size_t i = 0; i < fCharData.size(); ++i)
        fCharData.Change(i, [step](TCharData& data) { data.fSizeStep = std::int8_t(step); });
}

void TStorageObjectText::SetImpliedStyle(std::uint32_t bit)
{
    const std::uint32_t old = ImpliedStyleOf(fParagraphKind);
    for (std::size_t i = 0; i < fCharData.size(); ++i)
        fCharData.Change(i,
                         [old, bit](TCharData& data) { data.fStyle = (data.fStyle & ~old) | bit; });
}

void TStorageObjectText::OrderRange(int& a, int& b)
{
    if (a >= b)
        std::swap(a, b);
}

bool TStorageObjectText::IsSeparator(char c)
{
    return (c >= 9 && c <= 13) || c == ' ';
}

void TStorageObjectText::ClearSelectedBit(int from, int to)
{
    OrderRange(from, to);
    to = std::min(to, GetLength() - 1);
    ClearBits(from, to, csSelected);
}

void TStorageObjectText::SetSelectedBit(int from, int to)
{
    OrderRange(from, to);
    to = std::min(to, GetLength() - 1);
    for (int i = std::max(from, 0); i < to; ++i)
        fCharData.Change(std::size_t(i), [](TCharData& data) { data.fStyle |= csSelected; });
}

void TStorageObjectText::InsertChar(int index, char c, const TCharData& format)
{
    index = std::clamp(index, 0, GetLength() - 1);
    TStorageObject* object = format.fObject;
    if (index == GetLength() - 1) {
        // Before the sentinel, as the reader appends: the sentinel steps on.
        fText.push_back(fText.back());
        fText[std::size_t(index)] = c;
    } else {
        fText.insert(fText.begin() + index, c);
    }
    fCharData.insert(fCharData.begin() + index, format);
    if (object != nullptr)
        object->SetParent(this);
}

void TStorageObjectText::AppendChar(char c, const TCharData& format)
{
    // InsertChar before the sentinel, without its search for the place: a
    // page read appends its formatted characters one by one.
    fText.push_back(fText.back());
    fText[fText.size() - 2] = c;
    fCharData.insert(fCharData.end() - 1, format);
    if (format.fObject != nullptr)
        format.fObject->SetParent(this);
}

bool TStorageObjectText::AppendSame(const char* chars, std::size_t count)
{
    const std::size_t at = fText.size() - 1;
    if (!fCharData.InsertSame(at, count))
        return false;
    if (count == 0)
        return true;
    // Before the last character: taken off and put back after them, which
    // costs less than an insertion.
    const char last = fText.back();
    fText.back() = chars[0];
    fText.append(chars + 1, count - 1);
    fText.push_back(last);
    return true;
}

void TStorageObjectText::EraseChars(int from, int to)
{
    OrderRange(from, to);
    from = std::max(from, 0);
    to = std::min(to, GetLength() - 1);
    if (from >= to)
        return;
    std::vector<TStorageObjectAnchor*> links;
    for (int i = from; i < to; ++i) {
        const TCharData& data = Record(i);
        if (data.fObject != nullptr)
            DeleteInlineElement(data.fObject);
        if (data.fLink != nullptr &&
            std::find(links.begin(), links.end(), data.fLink) == links.end())
            links.push_back(data.fLink);
    }
    fText.erase(fText.begin() + from, fText.begin() + to);
    fCharData.erase(fCharData.begin() + from, fCharData.begin() + to);
    for (TStorageObjectAnchor* link : links)
        DeleteLinkIfUnused(link);
}

void TStorageObjectText::DeleteInlineElement(TStorageObject* element)
{
    // Every road by which an inline element leaves the text with its
    // character comes through here, so an element that must prepare for its
    // deletion (an image and its picture file) is told here.
    if (TStorageObjectImage* image = element->AsImage(element))
        image->PrepareDelete();
    // Nothing may go on naming the element: a clicked image is the selected
    // child, and an element being moved is known to the application.
    if (GetSelectedChild() == element)
        SetSelectedChild(nullptr);
    if (TAppServices::GetMovedElement() == element)
        TAppServices::ClearMovedElement();
    delete element;
}

bool TStorageObjectText::RefersToLink(const TStorageObjectAnchor* link) const
{
    bool refers = false;
    fCharData.ForEachRecord(
        [link, &refers](const TCharData& data) { refers = refers || data.fLink == link; });
    return refers;
}

void TStorageObjectText::DeleteLinkIfUnused(TStorageObjectAnchor* link)
{
    if (link != nullptr && !RefersToLink(link))
        delete link;
}

void TStorageObjectText::SetLink(int from, int to, TStorageObjectAnchor* link)
{
    OrderRange(from, to);
    from = std::max(from, 0);
    to = std::min(to, GetLength());
    std::vector<TStorageObjectAnchor*> replaced;
    for (int i = from; i < to; ++i) {
        TStorageObjectAnchor* own = std::as_const(fCharData)[std::size_t(i)].fLink;
        if (own != nullptr && own != link &&
            std::find(replaced.begin(), replaced.end(), own) == replaced.end())
            replaced.push_back(own);
        fCharData.Change(std::size_t(i), [link](TCharData& data) { data.fLink = link; });
    }
    for (TStorageObjectAnchor* old : replaced)
        DeleteLinkIfUnused(old);
}

TStorageObjectAnchor* TStorageObjectText::GetCaretLink()
{
    if (fCaret <= 0 || fCaret >= GetLength())
        return nullptr;
    TStorageObjectAnchor* link = Record(fCaret).fLink;
    return link == Record(fCaret - 1).fLink ? link : nullptr;
}
