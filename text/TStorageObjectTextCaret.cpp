// The caret, the selection's highlight and the mouse in a text element.
#include "text/TStorageObjectText.h"

#include "document/TAppServices.h"
#include "document/TContextMenu.h"
#include "document/TManipulationObject.h"
#include "document/TScroller.h"
#include "document/TStorageObjectAnchor.h"
#include "document/TViewServices.h"
#include "document/TViewWindow.h"
#include "platform/TDC.h"
#include "resources/CommandIds.h"
#include "resources/TMenuResource.h"
#include "text/TMOText.h"

#include <algorithm>

namespace
{

// The left button is down (the key flags of a mouse event).
constexpr unsigned kLeftButton = 0x0001;

// The program's cursor resource shown over text while an element is moved.
constexpr int kMovingOverTextCursor = 5;

} // namespace

// Gives the piece at this index as a line of text. An index outside the line pieces and a piece of
// another kind both give null, so a loop over the pieces can test the result and skip what is not
// text.
TMOText* TStorageObjectText::LinePiece(int pieceIndex)
{
    if (pieceIndex < kFirstLinePiece || pieceIndex >= int(fManipulationObjects.size()))
        return nullptr;
    TManipulationObject* piece = fManipulationObjects[std::size_t(pieceIndex)];
    return piece->GetKind() == mkText ? piece->AsMOText() : nullptr;
}

// The first text line that contains the point wins, in piece order, and -1 means that no line was
// hit. Only indices for which LinePiece is not null come back, which is why the mouse handlers use
// the result with LinePiece without testing it again.
int TStorageObjectText::LineAtPoint(const TPoint& p)
{
    for (int i = kFirstLinePiece; i < int(fManipulationObjects.size()); ++i)
        if (LinePiece(i) != nullptr && fManipulationObjects[std::size_t(i)]->Contains(p))
            return i;
    return -1;
}

// Hands the index to the first line that contains it and returns the point which that line gives.
// The origin comes back when no line holds the index. It leaves fCaret alone, so a caller that
// means to move the caret must set fCaret as well.
TPoint TStorageObjectText::MoveCaretTo(int index, int)
{
    // The next search starts at the caret.
    fSearchPos = index;
    // The scroll argument changes nothing: the line always scrolls the caret
    // into view.
    for (int i = 2; i < int(fManipulationObjects.size()); ++i) {
        TMOText* line = LinePiece(i);
        if (line != nullptr && line->ContainsIndex(index))
            return line->IndexToCaret(index);
    }
    return TPoint(0, 0);
}

void TStorageObjectText::RestoreCaret()
{
    MoveCaretTo(fCaret, 1);
}

// Both ends of a line's range count as inside it here, so an index that two lines share goes to
// the earlier one.
int TStorageObjectText::LineAt(int index)
{
    for (int i = kFirstLinePiece; i < int(fManipulationObjects.size()); ++i) {
        TMOText* line = LinePiece(i);
        if (line != nullptr && line->GetFirst() <= index && index <= line->GetLast())
            return i;
    }
    // Before the first layout every index lies on the first line.
    return kFirstLinePiece;
}

// Paints the lines straight onto the view, so a change of highlight shows at once without a new
// layout. Callers change the selected bits first and then call this.
void TStorageObjectText::RepaintLines()
{
    if (fView == nullptr || fView->GetWindow() == nullptr)
        return;
    TViewWindow* window = fView->GetWindow();
    std::unique_ptr<TDC> dc = TMOText::OpenViewDC(fView);
    TScroller* scroller = fView->GetScroller();
    // The origin follows the scroll position, so that lines paint in document coordinates: with
    // the view scrolled to 400, a line at 500 comes out at 100. Without a scroller the origin is
    // zero.
    const TPoint origin =
        scroller != nullptr ? TPoint(scroller->XPos(), scroller->YPos()) : TPoint();
    const TPoint oldOrigin = dc->SetWindowOrg(origin);
    // Painting over a visible caret would leave traces of it on the screen. Hiding is counted by
    // Windows, so this call has to stay paired with the ShowCaret after the loop.
    window->HideCaret();
    for (int i = kFirstLinePiece; i < int(fManipulationObjects.size()); ++i)
        if (TMOText* line = LinePiece(i))
            line->Paint(*dc);
    window->ShowCaret();
    dc->SetWindowOrg(oldOrigin);
}

// The highlight is cleared while both ends still hold the old range; moving them to the caret
// first would lose track of which characters were marked.
void TStorageObjectText::CollapseSelection()
{
    if (fSelStart != fSelEnd) {
        ClearSelectedBit(fSelStart, fSelEnd);
        RepaintLines();
    }
    fSelStart = fSelEnd = fCaret;
}

// fSelStart stays put as the fixed end while fSelEnd and the caret follow p. Dragging back from 5
// to 2 therefore leaves the start at 5 and the end at 2. The old range is cleared first, so that a
// shrinking selection, say from 5-9 to 5-7, drops the highlight of 7 and 8.
void TStorageObjectText::ExtendSelectionTo(int p)
{
    ClearSelectedBit(fSelStart, fSelEnd);
    fCaret = fSelEnd = p;
    SetSelectedBit(fSelStart, p);
    RepaintLines();
}

// The layout base sees the press first and a nonzero answer ends it there. Otherwise the press
// starts a drag and puts an empty selection at the character under the pointer, from which
// MouseMove extends.
int TStorageObjectText::LButtonDown(unsigned flags, const TPoint& p)
{
    if (TSOLayout::LButtonDown(flags, p))
        return 1;
    TSOLayout* root = FindPageRoot();
    TSOLayout* active =
        root != nullptr ? dynamic_cast<TSOLayout*>(root->GetActiveContainer()) : nullptr;
    if (active == nullptr || active->GetSelectedChild() != this)
        Select();
    fDragging = 1;
    if (fSelStart != fSelEnd) {
        ClearSelectedBit(fSelStart, fSelEnd);
        RepaintLines();
    }
    const int line = LineAtPoint(p);
    if (line >= 0) {
        // The last record is the sentinel, and the caret may stand on it but not beyond it: with
        // five characters the length is 6 and the index is held to 0 through 5. The sentinel also
        // keeps the upper bound from falling below the lower one, which std::clamp requires.
        const int e = std::clamp(LinePiece(line)->PointToIndex(p, true), 0, GetLength() - 1);
        fCaret = fSelStart = fSelEnd = e;
        MoveCaretTo(e, 1);
    } else {
        // The highlight is gone, so the selection goes with it: a selection
        // left without its highlight would be deleted unseen by the next key.
        fSelStart = fSelEnd = fCaret;
    }
    return 1;
}

int TStorageObjectText::MouseMove(unsigned flags, const TPoint& p)
{
    // Both conditions are needed: the button may be held from a press that began in another
    // element, and then fDragging is still 0 here.
    if ((flags & kLeftButton) == 0 || fDragging == 0)
        return 1;
    const int line = LineAtPoint(p);
    if (line < 0)
        return 1;
    const int e = std::clamp(LinePiece(line)->PointToIndex(p, true), 0, GetLength() - 1);
    // Many moves stay within one character, and these cause no repaint.
    if (e != fCaret) {
        ExtendSelectionTo(e);
        MoveCaretTo(fCaret, 1);
    }
    return 1;
}

// Ends the drag. A selection made by dragging is left as it is; after a plain click, an inline
// element under the pointer becomes selected as its single character, so an element at index 7
// gives the range 7 to 8 with the caret at 7.
int TStorageObjectText::LButtonUp(unsigned flags, const TPoint& p)
{
    // A pending move of an element is dropped or cancelled by the element base.
    TStorageObject::LButtonUp(flags, p);
    fDragging = 0;
    if (fSelStart != fSelEnd)
        return 0;
    for (int i = 0; i < GetLength(); ++i) {
        TStorageObject* object = Record(i).fObject;
        if (object == nullptr || !object->ContainsPoint(p))
            continue;
        Select();
        fCaret = fSelStart = i;
        fSelEnd = i + 1;
        SetSelectedBit(i, i + 1);
        RepaintLines();
        MoveCaretTo(fCaret, 1);
        return 1;
    }
    return 0;
}

// Works from the caret, not from p, since the first click of the pair has already placed it. A
// link is tried first, then an inline element, and only then the word: in "cat dog" a caret on the
// blank at 3 steps back to 2 and takes "cat".
int TStorageObjectText::LButtonDblClk(unsigned flags, const TPoint& p)
{
    fCaret = std::clamp(fCaret, 0, GetLength() - 1);
    // A double click just after a word takes that word.
    if (fCaret > 0 && IsSeparator(fText[std::size_t(fCaret)]))
        --fCaret;
    const TCharData& at = Record(fCaret);
    if (at.fLink != nullptr) {
        if (at.fObject != nullptr && at.fObject->GetKind() == ekImage)
            CollapseSelection();
        if (at.fLink->EditProperties())
            SetModified();
        MoveCaretTo(fCaret, 1);
    } else if (at.fObject != nullptr) {
        CollapseSelection();
        at.fObject->LButtonDblClk(flags, p);
        MoveCaretTo(fCaret, 1);
    } else if (GetLength() > 1) {
        // SelectWord settles the range, but the characters still need their selected bits before
        // the repaint can show it. A text of length 1 holds just the sentinel and has no word to
        // take.
        SelectWord();
        SetSelectedBit(fSelStart, fSelEnd);
        RepaintLines();
        fCaret = fSelEnd;
        MoveCaretTo(fCaret, 1);
    }
    return 1;
}

// On a line, the press goes to the inline element under it, or opens the text's own menu where
// there is none. Off the lines, a hit on another piece still opens the menu, and a miss returns 0.
int TStorageObjectText::RButtonDown(unsigned flags, const TPoint& p)
{
    if (TSOLayout* root = FindPageRoot())
        root->SetActiveContainer(fParent);
    if (TSOLayout* parent = ParentLayout())
        parent->SetSelectedChild(this);
    const int line = LineAtPoint(p);
    if (line >= 0) {
        const int e = std::clamp(LinePiece(line)->PointToIndex(p, false), 0, GetLength() - 1);
        TStorageObject* object = Record(e).fObject;
        // In a centred element the space left of the line offset belongs to no character, yet
        // PointToIndex still yields an index there. Such a press gets the text's menu even if the
        // character found carries an element.
        if (object == nullptr || (IsEffectivelyCentered() && p.x < fLineOffset)) {
            ShowContextMenu(&p);
            // A right click does not move the caret.
            MoveCaretTo(fCaret, 0);
            return 1;
        }
        object->RButtonDown(flags, p);
        // An empty selection moves with the caret, so that it stays empty.
        if (fSelStart == fSelEnd)
            fSelStart = fSelEnd = e;
        fCaret = e;
        MoveCaretTo(fCaret, 1);
        return 1;
    }
    Select();
    for (int i = 2; i < int(fManipulationObjects.size()); ++i) {
        if (fManipulationObjects[std::size_t(i)]->Contains(p)) {
            ShowContextMenu(&p);
            MoveCaretTo(fCaret, 1);
            return 1;
        }
    }
    MoveCaretTo(fCaret, 1);
    return 0;
}

int TStorageObjectText::RButtonDblClk(unsigned flags, const TPoint& p)
{
    return TSOLayout::RButtonDblClk(flags, p);
}

int TStorageObjectText::RButtonUp(unsigned flags, const TPoint& p)
{
    return TSOLayout::RButtonUp(flags, p);
}

// Inline elements answer before the text does, except anchors, which are passed over. Next comes
// the cursor for an element being moved, and the layout base decides the rest.
int TStorageObjectText::CursorAtPoint(const TPoint& p)
{
    for (const TCharData& data : fCharData)
        if (data.fObject != nullptr && data.fObject->GetKind() != ekAnchor &&
            data.fObject->ContainsPoint(p))
            return data.fObject->CursorAtPoint(p);
    if (TAppServices::HasMovedElement())
        return kMovingOverTextCursor;
    return TSOLayout::CursorAtPoint(p);
}

int TStorageObjectText::CursorInRect(const TRect& r)
{
    // The same rule as CursorAtPoint: the inline elements answer first.
    for (const TCharData& data : fCharData)
        if (data.fObject != nullptr && data.fObject->GetKind() != ekAnchor &&
            data.fObject->IntersectsRect(r))
            return data.fObject->CursorInRect(r);
    if (TAppServices::HasMovedElement())
        return kMovingOverTextCursor;
    return TSOLayout::CursorInRect(r);
}

void TStorageObjectText::Refresh(int erase)
{
    TSOLayout::Refresh(erase);
    if (fSelected == 1)
        MoveCaretTo(fCaret, 1);
}

// The caret goes back to 0 together with the selection, but an empty selection returns early and
// leaves the caret where it was.
void TStorageObjectText::Deselect()
{
    if (fSelStart == fSelEnd)
        return;
    ClearSelectedBit(fSelStart, fSelEnd);
    fCaret = fSelStart = fSelEnd = 0;
    RepaintLines();
}

// Raw HTML has its own menu whether or not something is selected. For other kinds, deleting the
// whole element is offered only while the selection is empty.
void TStorageObjectText::ShowContextMenu(const TPoint* p)
{
    if (p == nullptr)
        return;
    TContextMenu::TChanges changes;
    int menu = kMenuSelectedText;
    if (fParagraphKind == pkRawHtml) {
        menu = kMenuRawHtml;
    } else if (fSelStart == fSelEnd) {
        menu = kMenuTextElement;
        changes.appended.emplace_back(0, "");
        changes.appended.emplace_back(CM_DELETEELEMENT, "Delete this text element\tCtrl+Del");
    }
    if (fCentered != 0)
        changes.checked.push_back(CM_FORMATCENTER);
    TContextMenu::Track(fView, menu, *p, changes);
}
