// The editing view's input side: keys, characters and mouse messages routed
// to the page's elements, and the handlers and enablers that the view's
// command table (TViewCommandTable) calls. The selected element is the page
// root's active container's selected child.
#include "view/kvadWindowView.h"

#include "document/TAppServices.h"
#include "document/TSOLayout.h"
#include "document/TScroller.h"
#include "document/TStorageObject.h"
#include "document/TStorageObjectForm.h"
#include "document/TStorageObjectHR.h"
#include "document/TStorageObjectImage.h"
#include "document/TStorageObjectInput.h"
#include "document/TStorageObjectList.h"
#include "document/TStorageObjectListItem.h"
#include "document/TStorageObjectMain.h"
#include "document/TURL.h"
#include "document/TViewWindow.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "platform/TDC.h"
#include "resources/CommandIds.h"
#include "resources/TStringTable.h"
#include "resources/VirtualKeys.h"
#include "settings/TAppData.h"
#include "text/TParagraphKind.h"
#include "text/TStorageObjectText.h"
#include "view/TViewCommandTable.h"
#include "view/TViewDialogs.h"
#include "view/ViewElementQueries.h"

#include <algorithm>
#include <memory>
#include <string>

namespace
{

// The old platform's system cursor, and the program's cursor resource shown
// while an element is being moved.
constexpr int kArrowCursor = 32512;
constexpr int kMoveCursor = 2;

constexpr int kProgramTitleString = 1;
constexpr int kOneCounterString = 65;

// The button pointer may be null. The state is written only when it differs, so an enabler that
// runs again and again does not set a button to the state it already has.
void SetButton(TButtonGadget* button, int state)
{
    if (button && button->GetButtonState() != state)
        button->SetButtonState(state);
}

// A new list item goes into list with an empty text to type into, which
// takes the selection. A definition list holds DT and DD items, never LI: a
// new item there is a DT. The text is plain, not a paragraph: "<LI><P>" is
// shown double-spaced by browsers, while an item's text is meant to sit on the
// line below the item above, as the view lays it out.
void AddItemWithText(TSOLayout* list, kvadWindowView* view)
{
    // The kind has to be settled before the item goes in: a list of kind lkDL gets an ikDT item,
    // and other lists keep the kind the item was constructed with.
    auto* item = new TStorageObjectListItem(list, view);
    if (auto* owner = dynamic_cast<TStorageObjectList*>(list);
        owner && owner->GetListKind() == lkDL)
        item->SetItemKind(ikDT);
    // Containers that get a text straight afterwards (items here, lists and forms below) are
    // inserted with 0 as the second argument, and the text itself with 1. If the item is refused,
    // no text is made.
    if (!list->InsertChild(item, 0, 1))
        return;
    auto* text = new TStorageObjectText(item, view, pkPlain);
    if (item->InsertChild(text, 1, 1))
        text->Select();
}

} // namespace

// --- Shared pieces --------------------------------------------------------------

TPoint kvadWindowView::PagePoint(const TPoint& clientPoint)
{
    // Elements are hit-tested and drawn in page coordinates, so the scroll position is added: a
    // click at client y 30 with the page scrolled by 200 is page y 230. Without a scroller the two
    // systems coincide.
    TPoint p = clientPoint;
    if (TScroller* scroller = GetScroller()) {
        p.x += scroller->XPos();
        p.y += scroller->YPos();
    }
    return p;
}

// Takes a point already converted by PagePoint. The first child in list order that contains it
// wins; the result is null when the point lies beside all children or there is no root.
TStorageObject* kvadWindowView::ChildAtPoint(const TPoint& pagePoint)
{
    TSOLayout* root = TStorageObject::RootOfView(this);
    if (!root)
        return nullptr;
    // A copy: the element hit may change the page root's list.
    const TStorageObject::TChildren children = root->GetChildren();
    for (TStorageObject* child : children)
        if (child->ContainsPoint(pagePoint))
            return child;
    return nullptr;
}

// The page counts as selected when the root is its own selected child. That differs from a null
// selected child, which means that nothing is selected, the state EvRButtonDown sets.
bool kvadWindowView::IsPageSelected()
{
    TSOLayout* root = TStorageObject::RootOfView(this);
    return root && root->GetSelectedChild() == root;
}

// The key handlers call this after the element's KeyDown or Char has returned, so a deletion
// requested inside such a call does not remove the element while its own method is still running.
void kvadWindowView::RunPendingDelete()
{
    if (fDeletePending)
        DeleteRoad();
}

void kvadWindowView::DeleteRoad()
{
    // The setting is saved here and put back at the end, so a change made to it during the
    // deletions lasts no longer than this call.
    const int notify = TAppData::Get(sidNotifyOnDelete);
    TSOLayout* root = TStorageObject::RootOfView(this);
    do {
        // Cleared before the deletion, not after it: a request raised while DeleteCurrentChild
        // runs then sets the flag again and the loop makes another pass. The active container is
        // looked up afresh in each pass, since a deletion may change it.
        fDeletePending = 0;
        if (auto* active = root ? dynamic_cast<TSOLayout*>(root->GetActiveContainer()) : nullptr)
            active->DeleteCurrentChild();
    } while (fDeletePending);
    TAppData::Set(sidNotifyOnDelete, notify);
}

// Puts an empty text of the given kind at the insert point and selects it, so callers can read it
// back through GetSelectedElement. Returns null, with the selection not moved here, if there is no
// insert point or the insertion is refused.
TStorageObjectText* kvadWindowView::InsertNewText(int paragraphKind)
{
    TSOLayout* point = GetInsertPoint();
    if (!point)
        return nullptr;
    auto* text = new TStorageObjectText(point, this, paragraphKind);
    if (!point->InsertChild(text, 1, 1))
        return nullptr;
    text->Select();
    return text;
}

// Finds the text that an inline element such as an image can go into. A selected text is used as
// it is, any other selected element gets a new paragraph, and with nothing selected no paragraph
// is made and the result is null.
TStorageObjectText* kvadWindowView::TextForInlineElement()
{
    TStorageObject* selected = GetSelectedElement();
    if (selected && !AsTextElement(selected))
        InsertNewText(pkP);
    // The selection is read again because InsertNewText has moved it to the new paragraph. If that
    // insertion failed, the old element is still selected and the result is null.
    return AsTextElement(GetSelectedElement());
}

// --- Keys and characters --------------------------------------------------------

void kvadWindowView::EvKeyDown(unsigned key, unsigned, unsigned)
{
    // At most one branch below takes the key. The flag is used instead of early returns so that
    // the pending deletion and the deferred messages at the end are handled on each path.
    bool done = false;
    // Escape is used up only if there was a move to cancel; otherwise it goes on to the selected
    // element like other keys.
    if (key == VK_ESCAPE && TAppServices::CancelMove()) {
        if (fWindow)
            fWindow->SetCursor(kArrowCursor);
        // The mouse has not moved, so the cursor is worked out again from the last known position,
        // to suit whatever now lies under it.
        MouseMoveRoutine(0, PagePoint(fLastMousePoint));
        done = true;
    }
    // Page Up and Page Down scroll vertically, or horizontally with Ctrl. They are used up even
    // when there is no scroller, so the element never sees them.
    if (!done && (key == VK_PRIOR || key == VK_NEXT)) {
        if (TScroller* scroller = GetScroller()) {
            if (IsKeyDown(VK_CONTROL))
                scroller->HScroll(key == VK_PRIOR ? SB_PAGELEFT : SB_PAGERIGHT);
            else
                scroller->VScroll(key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN);
        }
        done = true;
    }
    // In a text, Delete alone belongs to the text, which handles it in KeyDown. The whole element
    // is deleted if it is not a text, or if Ctrl and Shift are both held.
    if (!done && key == VK_DELETE &&
        ((IsKeyDown(VK_CONTROL) && IsKeyDown(VK_SHIFT)) || !AsTextElement(GetSelectedElement()))) {
        DeleteRoad();
        done = true;
    }
    if (!done) {
        if (TStorageObject* selected = GetSelectedElement())
            selected->KeyDown(key);
    }
    RunPendingDelete();
    ShowDeferredMessages();
}

// Alt+Enter arrives as a system key. It opens the properties of the selected element, or the page
// title command when nothing is selected.
void kvadWindowView::EvSysKeyDown(unsigned key, unsigned, unsigned)
{
    if (key != VK_RETURN)
        return;
    if (TStorageObject* selected = GetSelectedElement())
        selected->EditProperties();
    else
        ProcessTableCommand(CM_FILEPAGETITLE);
}

void kvadWindowView::EvChar(unsigned character, unsigned repeatCount, unsigned flags)
{
    // Windows sends Escape both as a key and as a character. EvKeyDown has dealt with the key, so
    // the character must not reach the element or start a paragraph.
    if (character == VK_ESCAPE)
        return;
    if (TStorageObject* selected = GetSelectedElement()) {
        // Backspace is left out because it should not start a paragraph: it goes to the selected
        // element's own Char, whatever its kind.
        if (!AsTextElement(selected) && character != VK_BACK) {
            // A new paragraph takes Enter (as a line break) and the printable
            // characters typed without Ctrl; for anything else (Tab, the codes
            // of Ctrl keys, Ctrl+Enter's line feed) it would stay empty and
            // only mark the page changed.
            const bool makesText = character == VK_RETURN ||
                                   (character >= 32 && character <= 0xFF && !IsKeyDown(VK_CONTROL));
            // For example, Tab (9) stops here, while the letter a (97) goes on and gets a
            // paragraph to land in.
            if (!makesText) {
                RunPendingDelete();
                return;
            }
            InsertNewText(pkP);
        }
        // Read again, since the new paragraph has taken the selection: a letter typed while a rule
        // is selected goes into the paragraph, not to the rule.
        if (TStorageObject* now = GetSelectedElement()) {
            // A character takes the Bold and Italic buttons' state. They follow
            // the caret only when the program is idle, which may come after
            // the caret moved; the state typing uses is the caret's own.
            SettleStyleButtons(now);
            now->Char(character, repeatCount, flags);
        }
    }
    RunPendingDelete();
    ShowDeferredMessages();
}

// --- The mouse ------------------------------------------------------------------

void kvadWindowView::MouseMoveRoutine(unsigned flags, const TPoint& pagePoint)
{
    // While the page is loading, neither its elements nor the cursor react to mouse movement.
    if (fLoading)
        return;
    // During a move the elements get no MouseMove at all, and the move cursor stays whatever lies
    // under the pointer.
    if (TAppServices::HasMovedElement()) {
        if (fWindow)
            fWindow->SetCursor(kMoveCursor);
        return;
    }
    int cursor = kArrowCursor;
    if (TStorageObject* child = ChildAtPoint(pagePoint)) {
        child->MouseMove(flags, pagePoint);
        // Asked after MouseMove, so the cursor reflects anything the element changed in response
        // to the movement. Beside all elements the arrow remains.
        cursor = child->CursorAtPoint(pagePoint);
    }
    if (fWindow)
        fWindow->SetCursor(cursor);
}

void kvadWindowView::EvMouseMove(unsigned flags, const TPoint& clientPoint)
{
    // Kept in client coordinates and converted only when used. If the page scrolls before Escape
    // cancels a move, the point still matches the place under the pointer.
    fLastMousePoint = clientPoint;
    MouseMoveRoutine(flags, PagePoint(clientPoint));
}

void kvadWindowView::EvLButtonDown(unsigned flags, const TPoint& clientPoint)
{
    fLastMousePoint = clientPoint;
    const TPoint p = PagePoint(clientPoint);
    if (TStorageObject* child = ChildAtPoint(p)) {
        child->LButtonDown(flags, p);
        return;
    }
    TSOLayout* root = TStorageObject::RootOfView(this);
    if (!root)
        return;
    // A click beside all elements selects the page itself. On an empty page it also starts a
    // paragraph, so typing can begin at once.
    root->Select();
    if (root->GetChildren().empty())
        InsertNewText(pkP);
}

void kvadWindowView::EvLButtonUp(unsigned flags, const TPoint& clientPoint)
{
    fLastMousePoint = clientPoint;
    const TPoint p = PagePoint(clientPoint);
    // An element under the pointer gets the release even while something is being moved. The code
    // below drops the moved element on the root only when the release is beside all elements.
    if (TStorageObject* child = ChildAtPoint(p)) {
        child->LButtonUp(flags, p);
        MouseMoveRoutine(flags, p);
        return;
    }
    if (!TAppServices::HasMovedElement())
        return;
    if (TSOLayout* root = TStorageObject::RootOfView(this))
        root->DropMovedElement();
    if (fWindow)
        fWindow->SetCursor(kArrowCursor);
    // Runs after the drop, when the page may be laid out differently, so the cursor and the
    // element under the pointer are worked out anew.
    MouseMoveRoutine(flags, p);
}

void kvadWindowView::EvLButtonDblClk(unsigned flags, const TPoint& clientPoint)
{
    fLastMousePoint = clientPoint;
    const TPoint p = PagePoint(clientPoint);
    // A double click beside all elements opens the page title command, as Alt+Enter does with
    // nothing selected.
    if (TStorageObject* child = ChildAtPoint(p))
        child->LButtonDblClk(flags, p);
    else
        ProcessTableCommand(CM_FILEPAGETITLE);
}

void kvadWindowView::EvRButtonDown(unsigned flags, const TPoint& clientPoint)
{
    fLastMousePoint = clientPoint;
    const TPoint p = PagePoint(clientPoint);
    if (TStorageObject* child = ChildAtPoint(p)) {
        child->RButtonDown(flags, p);
        return;
    }
    TSOLayout* root = TStorageObject::RootOfView(this);
    if (!root)
        return;
    // Nothing is selected now: no element, not even the page.
    root->SetSelectedChild(nullptr);
    // With the root as active container and no selected child, GetSelectedElement finds nothing,
    // so no earlier container goes on receiving keys.
    root->SetActiveContainer(root);
    if (!fWindow)
        return;
    if (std::unique_ptr<TDC> dc = fWindow->CreateClientDC()) {
        const TScroller& scroller = fWindow->GetScroller();
        // The selection is drawn at once on the window instead of waiting for a repaint.
        // DrawSelection works in page coordinates, so the origin is shifted by the scroll
        // position: page y 230 with a scroll of 200 lands at client y 30.
        dc->SetWindowOrg(TPoint(scroller.XPos(), scroller.YPos()));
        root->DrawSelection(*dc, root);
    }
}

void kvadWindowView::EvRButtonUp(unsigned flags, const TPoint& clientPoint)
{
    fLastMousePoint = clientPoint;
    const TPoint p = PagePoint(clientPoint);
    if (TStorageObject* child = ChildAtPoint(p))
        child->RButtonUp(flags, p);
}

void kvadWindowView::EvRButtonDblClk(unsigned flags, const TPoint& clientPoint)
{
    fLastMousePoint = clientPoint;
    const TPoint p = PagePoint(clientPoint);
    if (TStorageObject* child = ChildAtPoint(p))
        child->RButtonDblClk(flags, p);
}

// --- Inserting ------------------------------------------------------------------

void kvadWindowView::CmInsertRule()
{
    TSOLayout* point = GetInsertPoint();
    if (!point)
        return;
    auto* rule = new TStorageObjectHR(point, this);
    // The stored defaults are applied before the insertion, so the rule enters the page with its
    // final size and alignment.
    rule->SetSize(TAppData::Get(sidRuleThickness));
    rule->SetWidth(TAppData::Get(sidRuleLength));
    rule->SetAlign(TAppData::Get(sidRuleAlignment));
    rule->SetShade(TAppData::Get(sidRuleFill));
    if (point->InsertChild(rule, 1, 1))
        rule->Select();
}

void kvadWindowView::CmInsertList()
{
    TSOLayout* point = GetInsertPoint();
    if (!point)
        return;
    auto* list = new TStorageObjectList(point, this);
    if (!point->InsertChild(list, 0, 1))
        return;
    const bool capitals = TAppData::Get(sidListCapitalize) != 0;
    // These values stand for setting 0 and for values the switch does not know: a bulleted list
    // with discs. The capitals setting matters only for letters and Roman numerals, so setting 2
    // with capitals on gives lkOL with ltUpperAlpha.
    int kind = lkUL;
    int type = ltDisc;
    switch (TAppData::Get(sidListBullet)) {
    case 1:
        type = ltSquare;
        break;
    case 2:
        kind = lkOL;
        type = capitals ? ltUpperAlpha : ltLowerAlpha;
        break;
    case 3:
        kind = lkOL;
        type = capitals ? ltUpperRoman : ltLowerRoman;
        break;
    case 4:
        kind = lkOL;
        type = ltDecimal;
        break;
    case 5:
        kind = lkDL;
        // A definition list has no bullet or number, so it gets -1 in place of a type.
        type = -1;
        break;
    default:
        break;
    }
    // The kind must be set before AddItemWithText, which reads it to decide whether the first item
    // is a DT.
    list->SetListKind(kind);
    list->SetType(type);
    list->SetStart(TAppData::Get(sidListStart));
    AddItemWithText(list, this);
}

void kvadWindowView::CmInsertListItem()
{
    TSOLayout* root = TStorageObject::RootOfView(this);
    TStorageObject* active = root ? root->GetActiveContainer() : nullptr;
    if (!active)
        return;
    // The target is looked for from the outside in: the active container if it is a list, else the
    // list around an active item, and finally a list selected inside the active container. The
    // last one found wins, so with a nested list selected in an item the new item goes into the
    // nested list.
    TSOLayout* target = nullptr;
    if (active->GetKind() == ekList) {
        target = dynamic_cast<TSOLayout*>(active);
    } else if (active->GetKind() == ekListItem && KindOf(active->GetParent()) == ekList) {
        target = dynamic_cast<TSOLayout*>(active->GetParent());
        // The new item follows the one being edited.
        active->Select();
    }
    if (auto* activeLayout = dynamic_cast<TSOLayout*>(active)) {
        TStorageObject* selected = activeLayout->GetSelectedChild();
        // The second test leaves out a list that is its own selected child, which the first branch
        // has already taken as the target.
        if (KindOf(selected) == ekList && selected != active)
            target = dynamic_cast<TSOLayout*>(selected);
    }
    if (!target)
        return;
    AddItemWithText(target, this);
}

bool kvadWindowView::CeInsertListItem()
{
    TSOLayout* root = TStorageObject::RootOfView(this);
    TStorageObject* active = root ? root->GetActiveContainer() : nullptr;
    if (!active)
        return false;
    // The case after this one is a list selected inside some other container, which the command
    // accepts as a target too.
    if (active->GetKind() == ekList || active->GetKind() == ekListItem)
        return true;
    auto* activeLayout = dynamic_cast<TSOLayout*>(active);
    return activeLayout && KindOf(activeLayout->GetSelectedChild()) == ekList;
}

void kvadWindowView::CmInsertImage()
{
    // The text comes first because the image is constructed as its child.
    TStorageObjectText* text = TextForInlineElement();
    if (!text)
        return;
    auto* image = new TStorageObjectImage(text, this);
    image->SetAlign(TAppData::Get(sidImageAlignment));
    image->SetBorder(TAppData::Get(sidImageBorder));
    image->SetVSpace(TAppData::Get(sidImageTBMargin));
    image->SetHSpace(TAppData::Get(sidImageLRMargin));
    if (ViewDialogs().RunImagePropertiesSheet(*image, TStorageObjectImage::spImageFirst) != IDOK) {
        // The image has not been inserted yet, so no container holds it and it must be freed here
        // when the sheet is cancelled.
        delete image;
        return;
    }
    // The link value is parsed again from the path the sheet wrote.
    const std::string path = *image->GetPath();
    // The path is passed as a copy, so SetText does not read from the image's own string while it
    // may be rewriting it.
    image->SetText(path, image->BaseFolder());
    text->InsertChild(image, 1, 1);
}

void kvadWindowView::CmInsertCounter()
{
    // A page takes one counter. The test comes before TextForInlineElement, so a refused command
    // does not leave a new paragraph behind.
    if (GetCounterCount() != 0) {
        ShowMessageBox(LoadResString(kOneCounterString), LoadResString(kProgramTitleString),
                       MB_OK | MB_ICONINFORMATION);
        return;
    }
    TStorageObjectText* text = TextForInlineElement();
    if (!text)
        return;
    auto* image = new TStorageObjectImage(text, this);
    std::string counter;
    TAppData::GetString(sidCounter, counter);
    image->SetText(counter, image->BaseFolder());
    // The counter's layout is fixed, unlike that of other images, which start from the user's
    // settings and pass through the properties sheet.
    image->SetAlign(3);
    image->SetBorder(0);
    image->SetVSpace(0);
    image->SetHSpace(0);
    text->InsertChild(image, 1, 1);
    AddCounter();
}

void kvadWindowView::CmInsertForm()
{
    TSOLayout* point = GetInsertPoint();
    if (!point)
        return;
    auto* form = new TStorageObjectForm(point, this);
    // Both strings are written straight into the form through the pointers it hands out, before it
    // is inserted.
    TAppData::GetString(sidFormEncType, *form->GetEnctype());
    TAppData::GetString(sidFormAction, *form->GetAction()->GetPath());
    if (!point->InsertChild(form, 0, 1))
        return;
    // The text is a child of the new form, not of the insert point, so what is typed next belongs
    // to the form.
    auto* text = new TStorageObjectText(form, this, pkP);
    if (form->InsertChild(text, 1, 1))
        text->Select();
}

// A field goes only into a text that is already selected; no paragraph is made for it as there is
// for an image. Types with a dialog are prepared first and inserted after OK, while the plain
// input and the two buttons are inserted directly.
void kvadWindowView::CmInsertInput(int id)
{
    TStorageObjectText* text = AsTextElement(GetSelectedElement());
    if (!text)
        return;
    TSOLayout* owner = text->GetForm();
    // The text may stand outside a form. The pointer is then null and the field is created without
    // one.
    TStorageObjectForm* form = owner ? owner->AsForm(owner) : nullptr;
    auto* input = new TStorageObjectInput(form, text, this);
    switch (id) {
    case CM_INSERTINPUT:
        // No type, so no dialog: the field goes in as it is.
        text->InsertChild(input, 1, 1);
        input->EditProperties();
        return;
    case CM_INSERTRESETBUTTON:
    case CM_INSERTSUBMITBUTTON:
        // The caption is no name: it is not registered with the form.
        input->SetInputType(id == CM_INSERTRESETBUTTON ? 4 : 3);
        if (std::string* value = input->GetValue())
            *value = id == CM_INSERTRESETBUTTON ? "Reset" : "Submit";
        text->InsertChild(input, 1, 1);
        return;
    case CM_INSERTCHECKBOX:
        input->SetInputType(1);
        break;
    case CM_INSERTHIDDENFIELD:
        input->SetInputType(7);
        break;
    case CM_INSERTMULTILINEFIELD:
        input->SetInputType(6);
        // Rows and columns.
        input->SetSize(3);
        input->SetMaxLength(20);
        input->SetForm(owner);
        break;
    case CM_INSERTPASSWORDFIELD:
        input->SetInputType(8);
        // The size its dialog proposes, which OK keeps as it is shown.
        input->SetSize(20);
        input->SetMaxLength(20);
        break;
    case CM_INSERTRADIOBUTTON:
        input->SetInputType(2);
        break;
    // Takes the plain text field and other ids without a case of their own.
    default:
        input->SetInputType(5);
        // The width and length its dialog proposes, which OK keeps as they
        // are shown.
        input->SetSize(20);
        input->SetMaxLength(256);
        break;
    }
    // The field joins the text only after OK. On Cancel nothing else holds it, so it is freed here
    // and the text is unchanged.
    if (input->EditProperties())
        text->InsertChild(input, 1, 1);
    else
        delete input;
}

// --- Deleting -------------------------------------------------------------------

void kvadWindowView::CmEditUndelete()
{
    // The insert point's last deletion is restored first. Only if it has none is a list selected
    // directly on the page tried, because items deleted from a list are kept by that list.
    if (TSOLayout* point = PeekInsertPoint()) {
        if (point->GetUndoElement()) {
            point->UndoDelete();
            return;
        }
    }
    TSOLayout* root = TStorageObject::RootOfView(this);
    TStorageObject* selected = root ? root->GetSelectedChild() : nullptr;
    auto* list = KindOf(selected) == ekList ? dynamic_cast<TSOLayout*>(selected) : nullptr;
    if (list && list->GetUndoElement())
        list->UndoDelete();
}

// Asks the same two places as CmEditUndelete, so the command is available exactly when it would
// restore something.
bool kvadWindowView::CeEditUndelete()
{
    TSOLayout* point = PeekInsertPoint();
    if (point && point->GetUndoElement())
        return true;
    TSOLayout* root = TStorageObject::RootOfView(this);
    TStorageObject* selected = root ? root->GetSelectedChild() : nullptr;
    auto* list = KindOf(selected) == ekList ? dynamic_cast<TSOLayout*>(selected) : nullptr;
    return list && list->GetUndoElement();
}

// --- The background -------------------------------------------------------------

void kvadWindowView::CmBackgroundImage()
{
    TStorageObjectMain* root = GetRoot();
    TURL* link = root ? root->GetBackgroundUrl() : nullptr;
    // The dialog edits the root's own link in place, so after OK the bitmap can be built from it
    // directly. Any other result leaves the page unmodified.
    if (!link || ViewDialogs().RunBackgroundImageDialog(*this, *link) != IDOK)
        return;
    SetModified();
    root->BuildBackground();
    // The image is shown only if a bitmap could be built. With none, both the root's flag and the
    // view's are 0, and the enabler turns the command off.
    const int shown = root->GetBackgroundBitmap() ? 1 : 0;
    root->SetShowBackground(shown);
    fBackgroundShown = shown;
    // Repaints without erasing first, and UpdateWindow has it done at once instead of when the
    // program is next idle.
    Invalidate(false);
    UpdateWindow();
}

void kvadWindowView::CmShowBackground()
{
    // The root gets the opposite of the old flag, so this must come before the flag itself is
    // flipped; afterwards both hold the same value.
    if (TStorageObjectMain* root = GetRoot())
        root->SetShowBackground(fBackgroundShown ? 0 : 1);
    fBackgroundShown = fBackgroundShown ? 0 : 1;
    Invalidate(false);
    UpdateWindow();
}

void kvadWindowView::CeShowBackground(TCommandEnabler& enabler)
{
    TStorageObjectMain* root = GetRoot();
    if (root && root->GetBackgroundBitmap()) {
        enabler.Enable(true);
        // The text names what the command will do next, not the present state: a shown image gives
        // the offer to hide it.
        enabler.SetText(fBackgroundShown ? "Hide background image" : "Show background image");
        SetButton(BackgroundButton, fBackgroundShown ? TButtonGadget::Down : TButtonGadget::Up);
    } else {
        enabler.Enable(false);
        enabler.SetText("Show background image");
        SetButton(BackgroundButton, TButtonGadget::Up);
    }
}

void kvadWindowView::CmToggleBackground()
{
    if (!BackgroundButton)
        return;
    // The button's state decides here, not fBackgroundShown, and this handler changes the button
    // itself. The root and the view's flag then follow it.
    const bool show = BackgroundButton->GetButtonState() != TButtonGadget::Down;
    BackgroundButton->SetButtonState(show ? TButtonGadget::Down : TButtonGadget::Up);
    if (TStorageObjectMain* root = GetRoot())
        root->SetShowBackground(show ? 1 : 0);
    fBackgroundShown = show ? 1 : 0;
    Invalidate(false);
    UpdateWindow();
}

// --- Tool buttons and format enablers -------------------------------------------

void kvadWindowView::CmToolBold()
{
    TStorageObject* selected = GetSelectedElement();
    if (!selected)
        return;
    // The button has already changed its state with the click.
    if (BoldButton && BoldButton->GetButtonState() == TButtonGadget::Up)
        selected->CmBoldOff();
    else
        selected->CmBold();
}

// Works from the button's new state as CmToolBold does: a click on a raised button leaves it down,
// so CmItalic runs. Without a button, italic is always turned on.
void kvadWindowView::CmToolItalic()
{
    TStorageObject* selected = GetSelectedElement();
    if (!selected)
        return;
    if (ItalicButton && ItalicButton->GetButtonState() == TButtonGadget::Up)
        selected->CmItalicOff();
    else
        selected->CmItalic();
}

// Makes both buttons show the style at the element's selection, as the two enablers below do one
// by one. With nothing selected they keep their state.
void kvadWindowView::SettleStyleButtons(TStorageObject* selected)
{
    if (selected && BoldButton)
        BoldButton->SetButtonState(selected->IsSelectionBold() ? TButtonGadget::Down
                                                               : TButtonGadget::Up);
    if (selected && ItalicButton)
        ItalicButton->SetButtonState(selected->IsSelectionItalic() ? TButtonGadget::Down
                                                                   : TButtonGadget::Up);
}

void kvadWindowView::CeToolBold(TCommandEnabler& enabler)
{
    TStorageObject* selected = GetSelectedElement();
    if (selected && BoldButton)
        BoldButton->SetButtonState(selected->IsSelectionBold() ? TButtonGadget::Down
                                                               : TButtonGadget::Up);
    // The button follows a selected element of any kind, but the command is available only for a
    // text.
    enabler.Enable(AsTextElement(selected) != nullptr);
}

void kvadWindowView::CeToolItalic(TCommandEnabler& enabler)
{
    TStorageObject* selected = GetSelectedElement();
    if (selected && ItalicButton)
        ItalicButton->SetButtonState(selected->IsSelectionItalic() ? TButtonGadget::Down
                                                                   : TButtonGadget::Up);
    enabler.Enable(AsTextElement(selected) != nullptr);
}

void kvadWindowView::CeFormatCenter(TCommandEnabler& enabler)
{
    TStorageObject* selected = GetSelectedElement();
    const bool centered = selected && selected->IsCentered();
    SetButton(CenterButton, centered ? TButtonGadget::Down : TButtonGadget::Up);
    enabler.SetCheck(CheckOf(centered));
    // With nothing selected the kind is ekElement, which leaves the command enabled. It is
    // disabled for an element whose direct parent is a list or a list item.
    const TElementKind parentKind = selected ? KindOf(selected->GetParent()) : ekElement;
    enabler.Enable(parentKind != ekList && parentKind != ekListItem);
}

void kvadWindowView::CmFormatFormItem()
{
    TStorageObjectText* text = AsTextElement(GetSelectedElement());
    if (!text)
        return;
    // A form field occupies one entry in the text's character data, so the field meant is the one
    // at the start of the selection.
    const int start = text->GetSelStart();
    const TStorageObjectText::TCharDataArray& chars = text->GetCharData();
    // A caret behind the last character has no entry: with 5 entries the valid positions are 0 to
    // 4, and the caret at the end gives 5.
    if (start < 0 || start >= int(chars.size()))
        return;
    TStorageObject* object = chars[start].fObject;
    if (KindOf(object) == ekInput)
        object->EditProperties();
}

bool kvadWindowView::CeFormatFormItem()
{
    TStorageObjectText* text = AsTextElement(GetSelectedElement());
    if (!text)
        return false;
    const int start = text->GetSelStart();
    const TStorageObjectText::TCharDataArray& chars = text->GetCharData();
    // The same test as in CmFormatFormItem. The range is checked before the entry is read, so an
    // empty text gives false.
    return start >= 0 && start < int(chars.size()) && KindOf(chars[start].fObject) == ekInput;
}

// Besides commands from outside, EvSysKeyDown and EvLButtonDblClk come through here, so the page
// title opens by the same route as any table command.
bool kvadWindowView::ProcessTableCommand(int id)
{
    return fCommands->Process(id);
}

void kvadWindowView::TableCommandEnable(TCommandEnabler& enabler)
{
    fCommands->Enable(enabler);
}
