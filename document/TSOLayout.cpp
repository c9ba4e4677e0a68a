/*
 * Keeps an ordered list of child elements and lays out, searches, inserts, deletes, restores and
 * moves them; mouse events go to the child under the point. fSelectedChild and fActiveContainer
 * name the current child, and its index decides where an insertion or a deletion takes place. A
 * deleted child is not freed at once but kept in a single undo slot, which this object owns.
 * Changes of height travel up to the parents through ShiftFollowing, a larger width through
 * ExtendRight. A child has to leave by RemoveChild, which also clears the page root's pointers to
 * it.
 */
#include "document/TSOLayout.h"

#include "document/TAppServices.h"
#include "document/TElementDialogs.h"
#include "document/TScroller.h"
#include "document/TViewServices.h"
#include "document/TViewWindow.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/TStringTable.h"
#include "settings/TAppData.h"

#include <algorithm>

namespace
{

constexpr int kDeleteQuestionString = 62;
constexpr int kDeleteCaptionString = 63;

// The delete road that a container runs itself when its view routes no
// commands: while it runs, a deletion that asks for the next one sets
// sDeleteRequested instead of the view's request, which the view would
// otherwise find later and take for a request to delete what is selected then.
bool sRunningOwnRoad = false;
// Set by DeleteCurrentChild when it leaves a container empty, and read by the loop in
// RunDeleteRoad.
bool sDeleteRequested = false;

// Deletes the current child of the root's active container, and repeats this as long as a deletion
// leaves an emptied container that has to go too. A view without a page root is left alone.
void RunDeleteRoad(TViewServices* view)
{
    TSOLayout* root = TStorageObject::RootOfView(view);
    if (root == nullptr)
        return;
    // DeleteCurrentChild may switch the question off on the way, so the setting is kept here and
    // put back after the last turn.
    int notify = TAppData::Get(sidNotifyOnDelete);
    sRunningOwnRoad = true;
    do {
        // Cleared before each turn; a request left standing would keep the loop going for ever.
        sDeleteRequested = false;
        if (TSOLayout* active = dynamic_cast<TSOLayout*>(root->GetActiveContainer()))
            active->DeleteCurrentChild();
    } while (sDeleteRequested);
    sRunningOwnRoad = false;
    TAppData::Set(sidNotifyOnDelete, notify);
}

} // namespace

TSOLayout::TSOLayout(TStorageObject* parent, TViewServices* view) : TStorageObject(parent, view) {}

TSOLayout::~TSOLayout()
{
    // The element in the undo slot has left fChildren, so it is freed here.
    delete fUndoElement;
    fUndoElement = nullptr;
}

TSOLayout* TSOLayout::ParentLayout()
{
    return AsLayout(fParent);
}

int TSOLayout::GetChildIndex(TStorageObject* child) const
{
    auto it = std::find(fChildren.begin(), fChildren.end(), child);
    return it == fChildren.end() ? -1 : int(it - fChildren.begin());
}

// The last child alone decides, and it may be a container that asks its own last child. An empty
// container answers no.
bool TSOLayout::EndsPage() const
{
    return !fChildren.empty() && fChildren.back()->EndsPage();
}

int TSOLayout::WritePlainText(std::ostream& out, int& column)
{
    for (TStorageObject* child : fChildren) {
        // Each child starts at column 0, whatever the one before it wrote. The answer is the
        // column after the last child, or the caller's value when there are no children.
        column = 0;
        child->WritePlainText(out, column);
    }
    return column;
}

// Settles the edges and the starting height but places no child. An edge of -1 keeps the value of
// the last layout. A nested container starts at the height its parent has reached, one without a
// parent at 0.
int TSOLayout::Layout(int left, int right)
{
    if (left != -1)
        fLeftEdge = left;
    if (right != -1)
        fRightEdge = right;
    TSOLayout* parent = ParentLayout();
    fCurrentY = parent != nullptr ? parent->GetCurrentY() : 0;
    return fCurrentY;
}

void TSOLayout::LayOutChild(TStorageObject* child, int left, int right)
{
    // A container that is itself being laid out through this method carries the mark, and its
    // children are not reset again. Without it, a deeply nested child would be reset once more at
    // each level above it.
    if (!fSubtreeMarked)
        child->ResetLayout();
    // The mark holds for this one layout, also when it ends in an exception.
    struct TMarked {
        TSOLayout* container;
        explicit TMarked(TSOLayout* c) : container(c)
        {
            if (container != nullptr)
                container->fSubtreeMarked = true;
        }
        ~TMarked()
        {
            if (container != nullptr)
                container->fSubtreeMarked = false;
        }
    } marked(AsLayout(child));
    child->Layout(left, right);
}

int TSOLayout::SetParent(TStorageObject* parent)
{
    fParent = parent;
    return 1;
}

void TSOLayout::Select()
{
    TStorageObject::Select();
    // With the container itself selected, none of its children counts as the selected one.
    fSelectedChild = nullptr;
}

void TSOLayout::RestoreCaret() {}
void TSOLayout::Deselect() {}

// The child that holds current deeper down is walked with current, not with
// null: selecting the current element again (as every return of the focus to
// the page does) must not take the text selection from an element inside a
// list or a form. Current's own frame is drawn once, by the level it is a
// child of.
void TSOLayout::DrawSelection(TDC& dc, TStorageObject* current)
{
    // With no other element selected the walk below takes nothing away: what
    // is left of it is current taking the selection, which the walk would
    // reach in the end. A paint of the selected page root asks this every time.
    if (!IsAnySelectedBut(current)) {
        // The qualified call passes by the override: if current is a container, its children are
        // not walked here.
        if (current != nullptr)
            current->TStorageObject::DrawSelection(dc, current);
        return;
    }
    bool handedOn = false;
    for (TStorageObject* child : fChildren) {
        // Left for the end, so that the other children give up their selection first.
        if (child == current)
            continue;
        const bool holdsCurrent = current != nullptr && current->IsWithin(child);
        child->DrawSelection(dc, holdsCurrent ? current : nullptr);
        handedOn = handedOn || holdsCurrent;
    }
    TStorageObject::DrawSelection(dc, current);
    // Needed when no child was handed current on the way down. When current is this container, the
    // base call above has already served it.
    if (current != nullptr && current != this && !handedOn)
        current->DrawSelection(dc, current);
}

int TSOLayout::SetView(TViewServices* view)
{
    TStorageObject::SetView(view);
    // The element in the undo slot is not among the children. It is told separately, or an undo
    // would bring it back with the former view.
    if (fUndoElement != nullptr)
        fUndoElement->SetView(view);
    return 1;
}

int TSOLayout::SetForm(TSOLayout* form)
{
    for (TStorageObject* child : fChildren)
        child->SetForm(form);
    if (fUndoElement != nullptr && fUndoElement->GetKind() != ekForm)
        fUndoElement->SetForm(form);
    fForm = form;
    return 1;
}

// Begins at the child of the last hit or selection and asks that one again, since it may hold
// further matches. An empty search text finds nothing.
bool TSOLayout::FindNext(const std::string& findText, unsigned flags)
{
    if (!findText.empty() && !fChildren.empty()) {
        int count = int(fChildren.size());
        // A deletion or a move may have left the position past the end.
        fSearchPos = std::clamp(fSearchPos, 0, count - 1);
        // A child that is asked selects itself, which moves fSearchPos to
        // it: the wrap ends where the search started, taken beforehand.
        const int start = fSearchPos;
        for (int i = start; i < count; ++i)
            if (fChildren[i]->FindNext(findText, flags)) {
                fSearchPos = i;
                return true;
            }
        // Wrapping is left to the main container; a nested one gives up, so that its parent can go
        // on with the next child. With five children and start = 3 the order is 3, 4, then 0, 1,
        // 2, 3: the starting child comes twice, as its earlier part may hold a match.
        if (GetKind() == ekMain)
            for (int i = 0; i <= start; ++i)
                if (fChildren[i]->FindNext(findText, flags)) {
                    fSearchPos = i;
                    return true;
                }
    }
    // After a failure the next search enters at the first child.
    fSearchPos = 0;
    return false;
}

bool TSOLayout::Replace(const std::string& findText, const std::string& replacement, unsigned flags)
{
    if (findText.empty() || fChildren.empty())
        return false;
    int count = int(fChildren.size());
    fSearchPos = std::clamp(fSearchPos, 0, count - 1);
    const int start = fSearchPos; // as in FindNext: asked children move it
    for (int i = start; i < count; ++i)
        if (fChildren[i]->Replace(findText, replacement, flags)) {
            fSearchPos = i;
            return true;
        }
    // Differs from FindNext in that a single child is asked once and there is no wrap.
    if (GetKind() == ekMain && count > 1)
        for (int i = 0; i <= start; ++i)
            if (fChildren[i]->Replace(findText, replacement, flags)) {
                fSearchPos = i;
                return true;
            }
    fSearchPos = 0;
    return false;
}

bool TSOLayout::ReplaceAll(const std::string& findText, const std::string& replacement,
                           unsigned flags)
{
    if (findText.empty() || fChildren.empty())
        return false;
    // A replacement may delete children; walk by index against the current size.
    for (std::size_t i = 0; i < fChildren.size(); ++i)
        fChildren[i]->ReplaceAll(findText, replacement, flags);
    // True says that the children were asked, not that something was replaced.
    return true;
}

bool TSOLayout::NextWord(std::string& buffer)
{
    if (fChildren.empty())
        return false;
    int count = int(fChildren.size());
    // -1 asks for a fresh start and is passed to the first child, so that a nested container
    // starts afresh as well.
    if (fSpellPos == -1) {
        fSpellPos = 0;
        fChildren.front()->SetSpellPos(-1);
    }
    if (fSpellPos < 0)
        fSpellPos = 0;
    // The last child is kept out of the loop. fSpellPos thus stops at count - 1, and later calls
    // come back to that child.
    while (fSpellPos < count - 1) {
        if (fChildren[fSpellPos]->NextWord(buffer))
            return true;
        fSpellPos += 1;
        fChildren[fSpellPos]->SetSpellPos(0);
    }
    return fChildren.back()->NextWord(buffer);
}

namespace
{
// The first child that holds the point, or null.
TStorageObject* ChildAt(const TStorageObject::TChildren& children, const TPoint& p)
{
    for (TStorageObject* child : children)
        if (child->ContainsPoint(p))
            return child;
    return nullptr;
}
} // namespace

// The answer tells whether a child lay under the point, not what that child answered. The other
// mouse methods do the same.
int TSOLayout::MouseMove(unsigned flags, const TPoint& p)
{
    TStorageObject* child = ChildAt(fChildren, p);
    if (child == nullptr)
        return 0;
    child->MouseMove(flags, p);
    return 1;
}

int TSOLayout::LButtonDblClk(unsigned flags, const TPoint& p)
{
    TStorageObject* child = ChildAt(fChildren, p);
    if (child == nullptr)
        return 0;
    child->LButtonDblClk(flags, p);
    return 1;
}

int TSOLayout::LButtonDown(unsigned flags, const TPoint& p)
{
    TStorageObject* child = ChildAt(fChildren, p);
    if (child == nullptr)
        return 0;
    child->LButtonDown(flags, p);
    return 1;
}

int TSOLayout::LButtonUp(unsigned flags, const TPoint& p)
{
    TStorageObject* child = ChildAt(fChildren, p);
    if (child == nullptr) {
        // The button was released over none of the children, so this container itself is the place
        // for a moved element.
        DropMovedElement();
        return 0;
    }
    child->LButtonUp(flags, p);
    return 1;
}

int TSOLayout::RButtonDblClk(unsigned flags, const TPoint& p)
{
    TStorageObject* child = ChildAt(fChildren, p);
    if (child == nullptr)
        return 0;
    child->RButtonDblClk(flags, p);
    return 1;
}

int TSOLayout::RButtonDown(unsigned flags, const TPoint& p)
{
    TStorageObject* child = ChildAt(fChildren, p);
    if (child == nullptr)
        return 0;
    child->RButtonDown(flags, p);
    return 1;
}

int TSOLayout::RButtonUp(unsigned flags, const TPoint& p)
{
    TStorageObject* child = ChildAt(fChildren, p);
    if (child == nullptr)
        return 0;
    child->RButtonUp(flags, p);
    return 1;
}

// Lays out one child anew in its place and moves what follows by the change in height. An element
// that is no direct child is ignored.
void TSOLayout::RelayoutChild(TStorageObject* child)
{
    if (GetChildIndex(child) < 0)
        return;
    int before = child->GetExtent().cy;
    // A child container reads its starting height from here, so it has to be the child's present
    // top.
    fCurrentY = child->GetTop();
    child->Layout(GetChildLeft(), fRightEdge);
    int after = child->GetExtent().cy;
    // A child that grows from 40 to 55 pushes the following ones down by 15.
    ShiftFollowing(child, 0, after - before);
    if (fView != nullptr) {
        fView->SetModified();
        fView->Invalidate(false);
        fView->UpdateWindow();
    }
}

int TSOLayout::GetChildLeft()
{
    return fLeftEdge;
}

void TSOLayout::GetEdges(int& left, int& right)
{
    left = fLeftEdge;
    right = fRightEdge;
}

void TSOLayout::SetEdges(int left, int right)
{
    fLeftEdge = left;
    fRightEdge = right;
}

int TSOLayout::GetCurrentY()
{
    return fCurrentY;
}
void TSOLayout::SetCurrentY(int y)
{
    fCurrentY = y;
}

// Answers the position for a new child, or -1 when the user cancels. The container is selected on
// the way, even if nothing is inserted later.
int TSOLayout::ChooseInsertIndex()
{
    if (TScroller* scroller = fView != nullptr ? fView->GetScroller() : nullptr)
        scroller->ScrollTo(0, scroller->YPos());
    // Has to be read before Select, which clears fSelectedChild.
    int selected = GetSelectedIndex();
    Select();
    // With nothing selected the new child goes to the end.
    if (selected == -1)
        return int(fChildren.size());
    // Goes behind the selected child: 2 gives 3. In a container with children, position 0 can
    // therefore be had through the dialog alone, which is shown when the first child is selected.
    if (selected >= 1)
        return selected + 1;
    // Dialog 3 "Insert element"; anything but Before and After is Cancel.
    int answer = ElementDialogs().RunBAInsertDialog();
    if (answer == kDlgBefore)
        return 0;
    if (answer == kDlgAfter)
        return 1;
    // The selection was on the first child when the dialog came up, and Select has taken it away
    // since.
    if (!fChildren.empty())
        fChildren.front()->Select();
    return -1;
}

// Puts the child into the list and gives it this container's form, unless it is a form itself.
// Parent and view are not set here; DropMovedElement does that before it calls.
void TSOLayout::AttachChild(TStorageObject* child, int index, int refresh)
{
    index = std::clamp(index, 0, int(fChildren.size()));
    fChildren.insert(fChildren.begin() + index, child);
    if (child->GetKind() != ekForm)
        child->SetForm(fForm);
    if (refresh)
        Refresh(1);
}

// After Cancel the child still belongs to the caller, unless deleteOnCancel is set: then it has
// been freed and the caller's pointer is dead.
bool TSOLayout::InsertChild(TStorageObject* child, int refresh, int deleteOnCancel)
{
    int index = ChooseInsertIndex();
    if (index < 0) {
        if (deleteOnCancel)
            delete child;
        return false;
    }
    AttachChild(child, index, refresh);
    return true;
}

// Answers the deleted child, or null when the user says no. With nothing selected it answers what
// the undo slot holds, which may be an earlier deletion or null.
TStorageObject* TSOLayout::DeleteCurrentChild()
{
    int index = GetSelectedIndex();
    if (index == -1)
        return fUndoElement;
    TStorageObject* child = fChildren[index];
    std::string question;
    child->Describe(question, LoadResString(kDeleteQuestionString));
    if (TAppData::Get(sidNotifyOnDelete) != 0) {
        int answer = ShowMessageBox(question, LoadResString(kDeleteCaptionString),
                                    MB_YESNO | MB_ICONQUESTION);
        if (answer == IDNO)
            return nullptr;
    }
    // The element, or one inside it, may be the one being moved: it leaves the page now.
    if (TStorageObject* moved = TAppServices::GetMovedElement())
        if (moved->IsWithin(child))
            TAppServices::ClearMovedElement();
    if (TViewWindow* window = fView != nullptr ? fView->GetWindow() : nullptr)
        window->HideCaret();
    // There is one slot, so the earlier deletion can no longer be undone from here on.
    delete fUndoElement;
    fUndoElement = child;
    fUndoIndex = index;
    int height = child->GetExtent().cy;
    // Has to come before RemoveChild: ShiftFollowing looks up the child's index and would move
    // nothing once the child is out of the list.
    ShiftFollowing(child, 0, -height);
    SetModified();
    RemoveChild(child);
    if (GetKind() == ekList && !fChildren.empty())
        Renumber();
    if (fView != nullptr) {
        fView->Invalidate(false);
        fView->UpdateWindow();
    }
    // An emptied container, other than the main one, is to go as well. It is still on the page
    // here; the deletion is asked for and carried out later, by the loop in RunDeleteRoad or
    // through the view. For a list or a list item the question is switched off first.
    if (GetKind() != ekMain && fChildren.empty()) {
        TElementKind kind = GetKind();
        if (kind == ekList || kind == ekListItem)
            TAppData::Set(sidNotifyOnDelete, 0);
        if (sRunningOwnRoad)
            sDeleteRequested = true;
        else if (fView != nullptr)
            fView->RequestDelete();
    }
    fSelectedChild = nullptr;
    fActiveContainer = nullptr;
    Select();
    return fUndoElement;
}

TStorageObject* TSOLayout::GetSelectedChild()
{
    return fSelectedChild;
}

int TSOLayout::SetSelectedChild(TStorageObject* child)
{
    fSelectedChild = child;
    NoteChildIndex(child);
    return 1;
}

// Makes the next search start at this child. The containers above note their own child on the path
// too, so a search from the page root leads down to the same place. A null or unknown child sets
// the position to 0 and leaves the parents alone.
int TSOLayout::NoteChildIndex(TStorageObject* child)
{
    fSearchPos = 0;
    int index = GetChildIndex(child);
    if (index >= 0) {
        fSearchPos = index;
        if (TSOLayout* parent = ParentLayout())
            parent->NoteChildIndex(this);
    }
    return 1;
}

TStorageObject* TSOLayout::GetActiveContainer()
{
    return fActiveContainer;
}

int TSOLayout::SetActiveContainer(TStorageObject* container)
{
    // The former container gives up its selected child; through NoteChildIndex its search position
    // also goes back to 0.
    if (TSOLayout* former = dynamic_cast<TSOLayout*>(fActiveContainer))
        former->SetSelectedChild(nullptr);
    fActiveContainer = container;
    return 1;
}

int TSOLayout::GetSelectedIndex()
{
    // A nested container that is active counts like a selected child. If the two pointers name
    // different children, the earlier one in the list wins.
    for (std::size_t i = 0; i < fChildren.size(); ++i)
        if (fChildren[i] == fSelectedChild || fChildren[i] == fActiveContainer)
            return int(i);
    return -1;
}

bool TSOLayout::SelectFirstChild()
{
    if (fChildren.empty())
        return false;
    fChildren.front()->Select();
    return true;
}

bool TSOLayout::SelectNextChild()
{
    int index = GetSelectedIndex();
    // Without a selection the index is -1, so the first child is taken.
    if (index + 1 < int(fChildren.size())) {
        fChildren[index + 1]->Select();
        return true;
    }
    return false;
}

bool TSOLayout::SelectPreviousChild()
{
    int index = GetSelectedIndex();
    if (index >= 1) {
        fChildren[index - 1]->Select();
        return true;
    }
    return false;
}

// Puts the last deleted child back at its old position and selects it. False means that there was
// nothing to restore.
bool TSOLayout::UndoDelete()
{
    if (fUndoElement == nullptr || fUndoIndex < 0)
        return false;
    TStorageObject* element = fUndoElement;
    // Children may have been moved away since the deletion.
    int index = std::min(fUndoIndex, int(fChildren.size()));
    // The slot is emptied before the element returns to the page, or the next deletion would free
    // an element still in use.
    fUndoElement = nullptr;
    fUndoIndex = -1;
    fChildren.insert(fChildren.begin() + index, element);
    element->Select();
    TElementKind kind = element->GetKind();
    TSOLayout* inner = dynamic_cast<TSOLayout*>(element);
    // A container deleted because it ran empty holds its last child in its own slot, so the undo
    // goes on inwards. The innermost level that restores something does the refresh.
    if ((kind == ekList || kind == ekListItem || kind == ekForm) && inner != nullptr) {
        if (!inner->UndoDelete())
            Refresh(1);
    } else {
        Refresh(1);
    }
    return true;
}

TStorageObject* TSOLayout::GetUndoElement()
{
    return fUndoElement;
}

// Moves the children behind the given one, then what follows this container in its parent, and so
// on up to the main container. With dy = 15 for the second of four children, the third and fourth
// move down by 15. Answers -1 for an unknown child.
int TSOLayout::ShiftFollowing(TStorageObject* child, int dx, int dy)
{
    int index = GetChildIndex(child);
    if (index < 0)
        return -1;
    for (std::size_t i = std::size_t(index) + 1; i < fChildren.size(); ++i)
        fChildren[i]->Offset(dx, dy);
    TSOLayout* parent = ParentLayout();
    if (parent != nullptr && GetKind() != ekMain) {
        parent->ShiftFollowing(this, dx, dy);
        fRect.Set(fRect.left, fRect.top, fRect.right, fRect.bottom + dy);
    } else if (fView != nullptr &&
               fView->GetClientRect().Height() - TAppData::Get(sidBottomMargin) < fCurrentY) {
        // Here the bottom edge follows once the content reaches below the usable window height:
        // with a window 600 high and a bottom margin of 20, fCurrentY has to be above 580.
        fRect.Set(fRect.left, fRect.top, fRect.right, fRect.bottom + dy);
    }
    fRect.Set(fRect.left, fRect.top, fRect.right + dx, fRect.bottom);
    return dx;
}

// Puts the element being moved into this container or hands the drop to the parent. A list item
// leaves it to its list, and a list passes on whatever is not an item. The move ends on success or
// when the element is dropped on itself; a refusal leaves it pending.
void TSOLayout::DropMovedElement()
{
    TStorageObject* moved = TAppServices::GetMovedElement();
    if (moved == nullptr)
        return;
    if (moved == this) {
        TAppServices::ClearMovedElement();
        return;
    }
    // An element cannot go into itself or something inside it, as the tree would then close into a
    // ring.
    if (IsWithin(moved))
        return;
    TElementKind kind = GetKind();
    TElementKind movedKind = moved->GetKind();
    if (kind == ekListItem && fParent != nullptr) {
        TStorageObject* movedParent = moved->GetParent();
        if (movedKind == ekListItem) {
            // Selected so that the list, asked next, inserts in relation to this item.
            Select();
        } else if (movedParent != nullptr && movedParent->GetKind() == ekListItem) {
            // A text inside a list item moves with its item.
            TAppServices::SetMovedElement(movedParent);
            Select();
        }
        if (TSOLayout* parent = ParentLayout())
            parent->DropMovedElement();
        return;
    }
    if (kind == ekList && movedKind != ekListItem) {
        Select();
        if (TSOLayout* parent = ParentLayout())
            parent->DropMovedElement();
        return;
    }
    // Refused are a form inside a form, a text that belongs to a form and a list item outside a
    // list.
    if ((movedKind == ekForm && kind == ekForm) ||
        (movedKind == ekText && moved->GetForm() != nullptr) ||
        (movedKind == ekListItem && kind != ekList))
        return;

    // Where the element goes is settled before anything changes, so Cancel in
    // the insert dialog leaves the page as it was and the move pending.
    int index = ChooseInsertIndex();
    if (index < 0)
        return;

    TSOLayout* oldParent = dynamic_cast<TSOLayout*>(moved->GetParent());
    TViewServices* oldView = moved->GetView();
    if (oldParent != nullptr) {
        int oldIndex = oldParent->GetChildIndex(moved);
        oldParent->RemoveChild(moved);
        // Taking the element out moves the later positions down by one: child 1 meant for index 4
        // of the same container goes in at 3.
        if (oldParent == this && oldIndex >= 0 && oldIndex < index)
            index -= 1;
        if (oldView != fView)
            oldParent->Refresh(1);
    }
    // Set before AttachChild, whose refresh should find the element already belonging here.
    moved->SetParent(this);
    moved->SetView(fView);
    AttachChild(moved, index, 1);

    // An old parent left empty is deleted without a question (into its own
    // parent's undo slot). Done after the insertion, so that a chain of emptied
    // containers can never reach this one.
    if (oldParent != nullptr && oldParent != this && oldParent->GetKind() != ekMain &&
        oldParent->GetChildren().empty() && oldView != nullptr) {
        int notify = TAppData::Get(sidNotifyOnDelete);
        TAppData::Set(sidNotifyOnDelete, 0);
        oldParent->Select();
        // The command works on the selection, hence the Select before it. If the view does not run
        // it, the loop above takes its place.
        if (!oldView->RunCommand(CM_DELETEELEMENT))
            RunDeleteRoad(oldView);
        // RunDeleteRoad puts back the 0 it found, so the user's own setting returns here.
        TAppData::Set(sidNotifyOnDelete, notify);
    }
    moved->Select();
    TAppServices::ClearMovedElement();
}

// Takes the child out without freeing it; whoever calls has to keep it or delete it.
bool TSOLayout::RemoveChild(TStorageObject* child)
{
    int index = GetChildIndex(child);
    if (index < 0)
        return false;
    fChildren.erase(fChildren.begin() + index);
    if (fSelectedChild == child)
        fSelectedChild = nullptr;
    // The active container may lie deeper inside the child, so the whole branch is tested and not
    // just the child.
    if (fActiveContainer != nullptr && fActiveContainer->IsWithin(child))
        fActiveContainer = nullptr;
    // The page root may point at the child or at something inside it, and those pointers would
    // dangle once the child is freed. The fields are cleared directly, without the calls into the
    // former container that SetActiveContainer makes.
    if (TSOLayout* root = FindPageRoot()) {
        TStorageObject* active = root->GetActiveContainer();
        if (active != nullptr && active->IsWithin(child))
            root->fActiveContainer = nullptr;
        TStorageObject* selected = root->GetSelectedChild();
        if (selected != nullptr && selected->IsWithin(child))
            root->fSelectedChild = nullptr;
    }
    return true;
}

// Widens but does not narrow: with fRightExtent = 500, an x of 480 changes nothing, while 520 is
// taken over and passed up. The main container also tells the view.
bool TSOLayout::ExtendRight(int x)
{
    if (fRightExtent >= x)
        return false;
    fRect.Set(fRect.left, fRect.top, x, fRect.bottom);
    fRightExtent = x;
    if (TSOLayout* parent = ParentLayout())
        parent->ExtendRight(x);
    if (GetKind() == ekMain && fView != nullptr)
        fView->ExtendDocWidth(unsigned(x));
    return true;
}
