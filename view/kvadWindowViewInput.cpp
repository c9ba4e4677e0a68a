// The editing view's input side: keys, characters and mouse messages routed
// to the page's elements, and the view's command table (its handlers and
// enablers). The selected element is the page root's active container's
// selected child; format commands do nothing here but call one operation of it.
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
#include "platform/TClipboard.h"
#include "platform/TDC.h"
#include "resources/CommandIds.h"
#include "resources/TStringTable.h"
#include "resources/VirtualKeys.h"
#include "settings/TAppData.h"
#include "text/TParagraphKind.h"
#include "text/TStorageObjectText.h"
#include "view/TViewDialogs.h"

#include <algorithm>
#include <initializer_list>
#include <map>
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

// An emptied old parent of a dropped element goes through the delete road of
// the view it was in, so that a deletion asking for the next one (an emptied
// list item, then its list) is carried on there. Installed the first time a
// view routes input or a command: a container used without any view's
// routing runs the road itself.
void InstallDeleteSender()
{
    static const bool installed = [] {
        TSOLayout::SetViewCommandSender([](TViewServices* services, int commandId) {
            if (kvadWindowView* view = kvadWindowView::Of(services))
                view->ProcessCommand(commandId);
        });
        return true;
    }();
    (void)installed;
}

TStorageObjectText* AsTextElement(TStorageObject* element)
{
    return element ? element->AsText(element) : nullptr;
}

// The paragraph kind of element when it is a text, else -1.
int ParagraphKindOf(TStorageObject* element)
{
    TStorageObjectText* text = AsTextElement(element);
    return text ? text->GetParagraphKind() : -1;
}

TElementKind KindOf(TStorageObject* element)
{
    return element ? element->GetKind() : ekElement;
}

void SetButton(TButtonGadget* button, int state)
{
    if (button && button->GetButtonState() != state)
        button->SetButtonState(state);
}

int CheckOf(bool on)
{
    return on ? TCommandEnabler::Checked : TCommandEnabler::Unchecked;
}

// A new list item goes into list with an empty text to type into, which
// takes the selection. A definition list holds DT and DD items, never LI: a
// new item there is a DT. The text is plain, not a paragraph: "<LI><P>" is
// shown double-spaced by browsers, while an item's text is meant to sit on the
// line below the item above, as the view lays it out.
void AddItemWithText(TSOLayout* list, kvadWindowView* view)
{
    auto* item = new TStorageObjectListItem(list, view);
    if (auto* owner = dynamic_cast<TStorageObjectList*>(list);
        owner && owner->GetListKind() == lkDL)
        item->SetItemKind(ikDT);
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
    TPoint p = clientPoint;
    if (TScroller* scroller = GetScroller()) {
        p.x += scroller->XPos();
        p.y += scroller->YPos();
    }
    return p;
}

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

bool kvadWindowView::IsPageSelected()
{
    TSOLayout* root = TStorageObject::RootOfView(this);
    return root && root->GetSelectedChild() == root;
}

void kvadWindowView::RunPendingDelete()
{
    if (fDeletePending)
        DeleteRoad();
}

void kvadWindowView::DeleteRoad()
{
    const int notify = TAppData::Get(sidNotifyOnDelete);
    TSOLayout* root = TStorageObject::RootOfView(this);
    do {
        fDeletePending = 0;
        if (auto* active = root ? dynamic_cast<TSOLayout*>(root->GetActiveContainer()) : nullptr)
            active->DeleteCurrentChild();
    } while (fDeletePending);
    TAppData::Set(sidNotifyOnDelete, notify);
}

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

TStorageObjectText* kvadWindowView::TextForInlineElement()
{
    TStorageObject* selected = GetSelectedElement();
    if (selected && !AsTextElement(selected))
        InsertNewText(pkP);
    return AsTextElement(GetSelectedElement());
}

// --- Keys and characters --------------------------------------------------------

void kvadWindowView::EvKeyDown(unsigned key, unsigned, unsigned)
{
    InstallDeleteSender();
    bool done = false;
    if (key == VK_ESCAPE && TAppServices::CancelMove()) {
        if (fWindow)
            fWindow->SetCursor(kArrowCursor);
        MouseMoveRoutine(0, PagePoint(fLastMousePoint));
        done = true;
    }
    if (!done && (key == VK_PRIOR || key == VK_NEXT)) {
        if (TScroller* scroller = GetScroller()) {
            if (IsKeyDown(VK_CONTROL))
                scroller->HScroll(key == VK_PRIOR ? SB_PAGELEFT : SB_PAGERIGHT);
            else
                scroller->VScroll(key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN);
        }
        done = true;
    }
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

void kvadWindowView::EvSysKeyDown(unsigned key, unsigned, unsigned)
{
    InstallDeleteSender();
    if (key != VK_RETURN)
        return;
    if (TStorageObject* selected = GetSelectedElement())
        selected->EditProperties();
    else
        ProcessTableCommand(CM_FILEPAGETITLE);
}

void kvadWindowView::EvChar(unsigned character, unsigned repeatCount, unsigned flags)
{
    InstallDeleteSender();
    if (character == VK_ESCAPE)
        return;
    if (TStorageObject* selected = GetSelectedElement()) {
        if (!AsTextElement(selected) && character != VK_BACK) {
            // A new paragraph takes Enter (as a line break) and the printable
            // characters typed without Ctrl; for anything else (Tab, the codes
            // of Ctrl keys, Ctrl+Enter's line feed) it would stay empty and
            // only mark the page changed.
            const bool makesText = character == VK_RETURN ||
                                   (character >= 32 && character <= 0xFF && !IsKeyDown(VK_CONTROL));
            if (!makesText) {
                RunPendingDelete();
                return;
            }
            InsertNewText(pkP);
        }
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
    if (fLoading)
        return;
    if (TAppServices::HasMovedElement()) {
        if (fWindow)
            fWindow->SetCursor(kMoveCursor);
        return;
    }
    int cursor = kArrowCursor;
    if (TStorageObject* child = ChildAtPoint(pagePoint)) {
        child->MouseMove(flags, pagePoint);
        cursor = child->CursorAtPoint(pagePoint);
    }
    if (fWindow)
        fWindow->SetCursor(cursor);
}

void kvadWindowView::EvMouseMove(unsigned flags, const TPoint& clientPoint)
{
    InstallDeleteSender();
    fLastMousePoint = clientPoint;
    MouseMoveRoutine(flags, PagePoint(clientPoint));
}

void kvadWindowView::EvLButtonDown(unsigned flags, const TPoint& clientPoint)
{
    InstallDeleteSender();
    fLastMousePoint = clientPoint;
    const TPoint p = PagePoint(clientPoint);
    if (TStorageObject* child = ChildAtPoint(p)) {
        child->LButtonDown(flags, p);
        return;
    }
    TSOLayout* root = TStorageObject::RootOfView(this);
    if (!root)
        return;
    root->Select();
    if (root->GetChildren().empty())
        InsertNewText(pkP);
}

void kvadWindowView::EvLButtonUp(unsigned flags, const TPoint& clientPoint)
{
    InstallDeleteSender();
    fLastMousePoint = clientPoint;
    const TPoint p = PagePoint(clientPoint);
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
    MouseMoveRoutine(flags, p);
}

void kvadWindowView::EvLButtonDblClk(unsigned flags, const TPoint& clientPoint)
{
    InstallDeleteSender();
    fLastMousePoint = clientPoint;
    const TPoint p = PagePoint(clientPoint);
    if (TStorageObject* child = ChildAtPoint(p))
        child->LButtonDblClk(flags, p);
    else
        ProcessTableCommand(CM_FILEPAGETITLE);
}

void kvadWindowView::EvRButtonDown(unsigned flags, const TPoint& clientPoint)
{
    InstallDeleteSender();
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
    root->SetActiveContainer(root);
    if (!fWindow)
        return;
    if (std::unique_ptr<TDC> dc = fWindow->CreateClientDC()) {
        const TScroller& scroller = fWindow->GetScroller();
        dc->SetWindowOrg(TPoint(scroller.XPos(), scroller.YPos()));
        root->DrawSelection(*dc, root);
    }
}

void kvadWindowView::EvRButtonUp(unsigned flags, const TPoint& clientPoint)
{
    InstallDeleteSender();
    fLastMousePoint = clientPoint;
    const TPoint p = PagePoint(clientPoint);
    if (TStorageObject* child = ChildAtPoint(p))
        child->RButtonUp(flags, p);
}

void kvadWindowView::EvRButtonDblClk(unsigned flags, const TPoint& clientPoint)
{
    InstallDeleteSender();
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
        type = -1;
        break;
    default:
        break;
    }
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
    if (active->GetKind() == ekList || active->GetKind() == ekListItem)
        return true;
    auto* activeLayout = dynamic_cast<TSOLayout*>(active);
    return activeLayout && KindOf(activeLayout->GetSelectedChild()) == ekList;
}

void kvadWindowView::CmInsertImage()
{
    TStorageObjectText* text = TextForInlineElement();
    if (!text)
        return;
    auto* image = new TStorageObjectImage(text, this);
    image->SetAlign(TAppData::Get(sidImageAlignment));
    image->SetBorder(TAppData::Get(sidImageBorder));
    image->SetVSpace(TAppData::Get(sidImageTBMargin));
    image->SetHSpace(TAppData::Get(sidImageLRMargin));
    if (ViewDialogs().RunImagePropertiesSheet(*image, TStorageObjectImage::spImageFirst) != IDOK) {
        delete image;
        return;
    }
    // The link value is parsed again from the path the sheet wrote.
    const std::string path = *image->GetPath();
    image->SetText(path, image->BaseFolder());
    text->InsertChild(image, 1, 1);
}

void kvadWindowView::CmInsertCounter()
{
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
    TAppData::GetString(sidFormEncType, *form->GetEnctype());
    TAppData::GetString(sidFormAction, *form->GetAction()->GetPath());
    if (!point->InsertChild(form, 0, 1))
        return;
    auto* text = new TStorageObjectText(form, this, pkP);
    if (form->InsertChild(text, 1, 1))
        text->Select();
}

void kvadWindowView::CmInsertInput(int id)
{
    TStorageObjectText* text = AsTextElement(GetSelectedElement());
    if (!text)
        return;
    TSOLayout* owner = text->GetForm();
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
    default:
        input->SetInputType(5);
        // The width and length its dialog proposes, which OK keeps as they
        // are shown.
        input->SetSize(20);
        input->SetMaxLength(256);
        break;
    }
    if (input->EditProperties())
        text->InsertChild(input, 1, 1);
    else
        delete input;
}

// --- Deleting -------------------------------------------------------------------

void kvadWindowView::CmEditUndelete()
{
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
    if (!link || ViewDialogs().RunBackgroundImageDialog(*this, *link) != IDOK)
        return;
    SetModified();
    root->BuildBackground();
    const int shown = root->GetBackgroundBitmap() ? 1 : 0;
    root->SetShowBackground(shown);
    fBackgroundShown = shown;
    Invalidate(false);
    UpdateWindow();
}

void kvadWindowView::CmShowBackground()
{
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
    const TElementKind parentKind = selected ? KindOf(selected->GetParent()) : ekElement;
    enabler.Enable(parentKind != ekList && parentKind != ekListItem);
}

void kvadWindowView::CmFormatFormItem()
{
    TStorageObjectText* text = AsTextElement(GetSelectedElement());
    if (!text)
        return;
    const int start = text->GetSelStart();
    const TStorageObjectText::TCharDataArray& chars = text->GetCharData();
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
    return start >= 0 && start < int(chars.size()) && KindOf(chars[start].fObject) == ekInput;
}

// --- The table ------------------------------------------------------------------

// Commands that call one operation of the selected element and nothing more.
#define QUILLFEN_VIEW_FORWARDS(X)                                                                  \
    X(CM_TEXTBOLD, CmBold)                                                                         \
    X(CM_TEXTITALIC, CmItalic)                                                                     \
    X(CM_TEXTPLAIN, CmPlain)                                                                       \
    X(CM_TEXTBLINK, CmBlink)                                                                       \
    X(CM_TEXTEM, CmEm)                                                                             \
    X(CM_TEXTSTRONG, CmStrong)                                                                     \
    X(CM_TEXTCODE, CmCode)                                                                         \
    X(CM_TEXTKBD, CmKbd)                                                                           \
    X(CM_TEXTVAR, CmVar)                                                                           \
    X(CM_TEXTSAMP, CmSamp)                                                                         \
    X(CM_TEXTCITE, CmCite)                                                                         \
    X(CM_TEXTDFN, CmDfn)                                                                           \
    X(CM_TEXTTT, CmTt)                                                                             \
    X(CM_TEXTUNDERLINE, CmUnderline)                                                               \
    X(CM_COMBINESTYLESON, CmCombineStylesOn)                                                       \
    X(CM_COMBINESTYLESOFF, CmCombineStylesOff)                                                     \
    X(CM_SETFONTSIZE, CmSetFontSize)                                                               \
    X(CM_SPAREFORMAT, CmSpareFormat)                                                               \
    X(CM_FORMATH1, CmHeading1)                                                                     \
    X(CM_FORMATH2, CmHeading2)                                                                     \
    X(CM_FORMATH3, CmHeading3)                                                                     \
    X(CM_FORMATH4, CmHeading4)                                                                     \
    X(CM_FORMATH5, CmHeading5)                                                                     \
    X(CM_FORMATH6, CmHeading6)                                                                     \
    X(CM_HEADERTOPLAIN, CmHeaderToPlain)                                                           \
    X(CM_FORMAT12POINT, Cm12Point)                                                                 \
    X(CM_FORMATMONOSPACE, CmMonospace)                                                             \
    X(CM_FORMATINDENT, CmIndent)                                                                   \
    X(CM_ADDRESSBLOCK, CmAddressBlock)                                                             \
    X(CM_FORMATWHOLEELEMENT, CmFormatWholeElement)                                                 \
    X(CM_STARTPARAGRAPH, CmStartParagraph)                                                         \
    X(CM_FORMATCENTER, ToggleCenter)                                                               \
    X(CM_FORMATCENTER2, ToggleCenter)                                                              \
    X(CM_FORMATCENTER3, ToggleCenter)                                                              \
    X(CM_FORMATCENTER4, ToggleCenter)                                                              \
    X(CM_FORMATCENTER5, ToggleCenter)                                                              \
    X(CM_FORMATCENTER6, ToggleCenter)                                                              \
    X(CM_MOVEELEMENT, BeginMove)                                                                   \
    X(CM_MOVEELEMENT2, BeginMove)                                                                  \
    X(CM_MOVEELEMENT3, BeginMove)                                                                  \
    X(CM_MOVEELEMENT4, BeginMove)                                                                  \
    X(CM_MOVEELEMENT5, BeginMove)                                                                  \
    X(CM_MOVEELEMENT6, BeginMove)                                                                  \
    X(CM_FORMPROPERTIES, EditProperties)                                                           \
    X(CM_ELEMENTPROPERTIES, EditProperties)                                                        \
    X(CM_FORMATRULE, EditProperties)                                                               \
    X(CM_FORMATLIST, EditProperties)                                                               \
    X(CM_ELEMENTPROPERTIES2, EditProperties)                                                       \
    X(CM_LISTUNORDERED, CmUnorderedList)                                                           \
    X(CM_LISTORDERED, CmOrderedList)                                                               \
    X(CM_LISTDEFINITION, CmDefinitionList)                                                         \
    X(CM_LISTITEMLI, CmListItemLI)                                                                 \
    X(CM_LISTITEMDT, CmListItemDT)                                                                 \
    X(CM_LISTITEMDD, CmListItemDD)                                                                 \
    X(CM_IMAGELAYOUT, CmImageLayout)                                                               \
    X(CM_IMAGECHANGE, CmChangeImage)                                                               \
    X(CM_IMAGERESIZE, CmImageResize)                                                               \
    X(CM_DELETEOBJECT, CmDeleteObject)                                                             \
    X(CM_IMAGEFORMAT, CmImageFormat)                                                               \
    X(CM_IMAGEALIGNBOTTOM, CmImageAlignBottom)                                                     \
    X(CM_IMAGEALIGNMIDDLE, CmImageAlignMiddle)                                                     \
    X(CM_IMAGEALIGNTEXTTOP, CmImageAlignTextTop)                                                   \
    X(CM_IMAGEALIGNBASELINE, CmImageAlignBaseline)                                                 \
    X(CM_IMAGEALIGNTOP, CmImageAlignTop)                                                           \
    X(CM_IMAGEALIGNABSMIDDLE, CmImageAlignAbsMiddle)                                               \
    X(CM_IMAGEALIGNABSBOTTOM, CmImageAlignAbsBottom)                                               \
    X(CM_IMAGEALIGNRIGHT, CmImageAlignRight)                                                       \
    X(CM_IMAGEALIGNLEFT, CmImageAlignLeft)                                                         \
    X(CM_IMAGEALIGNDEFAULT, CmImageAlignDefault)                                                   \
    X(CM_IMAGEMODEONE, CmImageModeOne)                                                             \
    X(CM_IMAGEMODETWO, CmImageModeTwo)                                                             \
    X(CM_IMAGENOOP, CmImageNoOp)                                                                   \
    X(CM_IMAGETOOLA, CmImageToolA)                                                                 \
    X(CM_IMAGETOOLB, CmImageToolB)                                                                 \
    X(CM_IMAGETOOLC, CmImageToolC)                                                                 \
    X(CM_IMAGETOOLD, CmImageToolD)                                                                 \
    X(CM_IMAGETOOLE, CmImageToolE)                                                                 \
    X(CM_IMAGETOOLF, CmImageToolF)                                                                 \
    X(CM_IMAGETOOLEND, CmImageToolEnd)                                                             \
    X(CM_LINKCREATETARGET, CmCreateTarget)                                                         \
    X(CM_LINKWITHINPAGE, CmLinkWithinPage)                                                         \
    X(CM_LINKTOPAGE, CmLinkToPage)                                                                 \
    X(CM_LINKTOURL, CmLinkToUrl)                                                                   \
    X(CM_LINKTOEMAIL, CmLinkToEmail)                                                               \
    X(CM_LINKUNLINK, CmUnlink)                                                                     \
    X(CM_CREATEHYPERLINK, CmCreateHyperlink)

// Commands that call one colour operation of the page root.
#define QUILLFEN_PAGE_COLOURS(X)                                                                   \
    X(CM_COLORTEXT, CmTextColor)                                                                   \
    X(CM_COLORBACKGROUND, CmBackgroundColor)                                                       \
    X(CM_COLORLINK, CmLinkColor)                                                                   \
    X(CM_COLORVISITEDLINK, CmVisitedLinkColor)                                                     \
    X(CM_COLORACTIVELINK, CmActiveLinkColor)                                                       \
    X(CM_COLORBLINK, CmBlinkColor)                                                                 \
    X(CM_COLORTARGET, CmTargetColor)

namespace
{

using TView = kvadWindowView;

// The selected element of view when it is a text or a paragraph kind of it,
// -1 otherwise.
int SelectedKind(TView& view)
{
    return ParagraphKindOf(view.GetSelectedElement());
}

void EnableFormInputs(TView& view, TCommandEnabler& enabler)
{
    TStorageObject* selected = view.GetSelectedElement();
    const int kind = ParagraphKindOf(selected);
    enabler.Enable(kind != -1 && selected->GetForm() && kind != pkRawHtml);
}

void EnableHeading(TView& view, TCommandEnabler& enabler)
{
    enabler.Enable(true);
    enabler.SetCheck(CheckOf(SelectedKind(view) == pkH1 + (enabler.GetId() - CM_FORMATH1)));
}

void EnableSelectionRange(TView& view, TCommandEnabler& enabler)
{
    TStorageObject* selected = view.GetSelectedElement();
    enabler.Enable(selected && selected->GetSelStart() != selected->GetSelEnd());
}

void Disable(TView&, TCommandEnabler& enabler)
{
    enabler.Enable(false);
}

void DoNothing(TView&, int) {}

} // namespace

// One row per command of the view's own: its handler (null for a command
// the view only greys) and its enabler (null: always enabled).
struct kvadWindowView::TTableCommand {
    void (*run)(kvadWindowView& view, int id);
    void (*enable)(kvadWindowView& view, TCommandEnabler& enabler);
};

const kvadWindowView::TTableCommand* kvadWindowView::FindTableCommand(int id)
{
    static const std::map<int, TTableCommand> table = [] {
        std::map<int, TTableCommand> rows;
        const auto run = [&rows](std::initializer_list<int> ids, void (*handler)(TView&, int)) {
            for (int id : ids)
                rows[id].run = handler;
        };
        const auto enable = [&rows](std::initializer_list<int> ids,
                                    void (*enabler)(TView&, TCommandEnabler&)) {
            for (int id : ids)
                rows[id].enable = enabler;
        };
#define QUILLFEN_FORWARD_ROW(command, operation)                                                   \
    run({command}, [](TView& view, int) {                                                          \
        if (TStorageObject* selected = view.GetSelectedElement())                                  \
            selected->operation();                                                                 \
    });
        QUILLFEN_VIEW_FORWARDS(QUILLFEN_FORWARD_ROW)
#undef QUILLFEN_FORWARD_ROW
#define QUILLFEN_COLOUR_ROW(command, operation)                                                    \
    run({command}, [](TView& view, int) {                                                          \
        if (TStorageObjectMain* page = view.GetRoot())                                             \
            page->operation();                                                                     \
    });
        QUILLFEN_PAGE_COLOURS(QUILLFEN_COLOUR_ROW)
#undef QUILLFEN_COLOUR_ROW

        run({CM_FORMATFORM}, [](TView& view, int) {
            if (TStorageObject* selected = view.GetSelectedElement())
                if (TSOLayout* form = selected->GetForm())
                    form->EditProperties();
        });
        enable({CM_FORMATFORM}, [](TView& view, TCommandEnabler& enabler) {
            TStorageObject* selected = view.GetSelectedElement();
            enabler.Enable(selected && (selected->GetKind() == ekForm || selected->GetForm()));
        });

        // OK stores the title and marks the page modified.
        run({CM_FILEPAGETITLE}, [](TView& view, int) { ViewDialogs().RunPageTitleDialog(view); });
        run({CM_FILEPAGEPASSWORD}, [](TView& view, int) {
            if (!view.GetDocPath().empty() &&
                ViewDialogs().RunPagePasswordDialog(view, view.GetDocPath()) == IDOK)
                view.SetModified();
        });
        enable({CM_FILEPAGEPASSWORD}, [](TView& view, TCommandEnabler& enabler) {
            enabler.Enable(!view.GetDocPath().empty());
        });
        run({CM_COLORBACKGROUNDIMAGE}, [](TView& view, int) { view.CmBackgroundImage(); });
        run({CM_COLORSHOWBACKGROUND}, [](TView& view, int) { view.CmShowBackground(); });
        enable({CM_COLORSHOWBACKGROUND},
               [](TView& view, TCommandEnabler& enabler) { view.CeShowBackground(enabler); });
        run({CM_TOGGLEBACKGROUND}, [](TView& view, int) { view.CmToggleBackground(); });
        enable({CM_TOGGLEBACKGROUND}, [](TView& view, TCommandEnabler& enabler) {
            TStorageObjectMain* page = view.GetRoot();
            enabler.Enable(page && page->GetBackgroundBitmap());
        });

        run({CM_INSERTHEADER}, [](TView& view, int) { view.InsertNewText(pkH1); });
        run({CM_INSERTTEXT}, [](TView& view, int) { view.InsertNewText(pkP); });
        run({CM_INSERTRAWHTML}, [](TView& view, int) { view.InsertNewText(pkRawHtml); });
        run({CM_INSERTRULE}, [](TView& view, int) { view.CmInsertRule(); });
        run({CM_INSERTLIST}, [](TView& view, int) { view.CmInsertList(); });
        run({CM_INSERTLISTITEM}, [](TView& view, int) { view.CmInsertListItem(); });
        enable({CM_INSERTLISTITEM}, [](TView& view, TCommandEnabler& enabler) {
            enabler.Enable(view.CeInsertListItem());
        });
        run({CM_INSERTIMAGE}, [](TView& view, int) { view.CmInsertImage(); });
        // A counter is an image as well, which a raw-HTML block cannot hold.
        enable({CM_INSERTIMAGE, CM_INSERTCOUNTER}, [](TView& view, TCommandEnabler& enabler) {
            enabler.Enable(SelectedKind(view) != pkRawHtml);
        });
        run({CM_INSERTCOUNTER}, [](TView& view, int) { view.CmInsertCounter(); });
        run({CM_INSERTFORM}, [](TView& view, int) { view.CmInsertForm(); });
        enable({CM_INSERTFORM}, [](TView& view, TCommandEnabler& enabler) {
            TSOLayout* root = TStorageObject::RootOfView(&view);
            TStorageObject* active = root ? root->GetActiveContainer() : nullptr;
            enabler.Enable(!(active && active->GetForm()));
        });
        const std::initializer_list<int> inputs = {
            CM_INSERTCHECKBOX,      CM_INSERTHIDDENFIELD,  CM_INSERTMULTILINEFIELD,
            CM_INSERTPASSWORDFIELD, CM_INSERTRADIOBUTTON,  CM_INSERTTEXTFIELD,
            CM_INSERTRESETBUTTON,   CM_INSERTSUBMITBUTTON, CM_INSERTINPUT};
        run(inputs, [](TView& view, int id) { view.CmInsertInput(id); });
        enable(inputs, EnableFormInputs);

        const std::initializer_list<int> deletes = {CM_DELETEELEMENT,     CM_DELETEELEMENT2,
                                                    CM_DELETELIST,        CM_DELETEELEMENT3,
                                                    CM_DELETETHISELEMENT, CM_DELETELISTITEM};
        run(deletes, [](TView& view, int) { view.DeleteRoad(); });
        enable(deletes, [](TView& view, TCommandEnabler& enabler) {
            enabler.Enable(!view.IsPageSelected());
        });
        run({CM_EDITDELETE}, [](TView& view, int) { view.EvKeyDown(VK_DELETE, 1, 0); });
        run({CM_EDITUNDELETE}, [](TView& view, int) { view.CmEditUndelete(); });
        enable({CM_EDITUNDELETE}, [](TView& view, TCommandEnabler& enabler) {
            enabler.Enable(view.CeEditUndelete());
        });
        run({CM_EDITCUT}, [](TView& view, int) {
            if (TStorageObject* selected = view.GetSelectedElement())
                selected->CmCut();
        });
        run({CM_EDITCOPY}, [](TView& view, int) {
            if (TStorageObject* selected = view.GetSelectedElement())
                selected->CmCopy();
        });
        enable({CM_EDITDELETE, CM_EDITCUT, CM_EDITCOPY}, EnableSelectionRange);
        run({CM_EDITPASTE}, [](TView& view, int) {
            if (TStorageObjectText* text = AsTextElement(view.GetSelectedElement()))
                text->CmPaste();
        });
        enable({CM_EDITPASTE}, [](TView& view, TCommandEnabler& enabler) {
            // The clipboard is opened, asked and closed again at once; while an
            // operation of this program holds it open it cannot be opened here.
            bool hasText = false;
            if (SelectedKind(view) != -1 && !TClipboardSession::AnyOpen()) {
                TClipboardSession session;
                hasText =
                    session.IsOpen() && session.Clipboard().HasFormat(TClipboard::kTextFormat);
            }
            enabler.Enable(hasText);
        });
        run({CM_EDITUNSELECTALL}, [](TView& view, int) {
            if (TSOLayout* root = TStorageObject::RootOfView(&view))
                root->Select();
        });
        enable({CM_EDITUNSELECTALL}, [](TView& view, TCommandEnabler& enabler) {
            enabler.Enable(!view.IsPageSelected());
        });

        run({CM_TOOLBOLD}, [](TView& view, int) { view.CmToolBold(); });
        enable({CM_TOOLBOLD},
               [](TView& view, TCommandEnabler& enabler) { view.CeToolBold(enabler); });
        run({CM_TOOLITALIC}, [](TView& view, int) { view.CmToolItalic(); });
        enable({CM_TOOLITALIC},
               [](TView& view, TCommandEnabler& enabler) { view.CeToolItalic(enabler); });
        run({CM_FORMATFORMITEM}, [](TView& view, int) { view.CmFormatFormItem(); });
        enable({CM_FORMATFORMITEM}, [](TView& view, TCommandEnabler& enabler) {
            enabler.Enable(view.CeFormatFormItem());
        });

        // The format enablers of the forwarded commands.
        enable({CM_FORMATH1, CM_FORMATH2, CM_FORMATH3, CM_FORMATH4, CM_FORMATH5, CM_FORMATH6},
               EnableHeading);
        enable({CM_FORMAT12POINT}, [](TView& view, TCommandEnabler& enabler) {
            const int kind = SelectedKind(view);
            enabler.Enable(true);
            enabler.SetCheck(CheckOf(kind == pkPlain || kind == pkP));
        });
        enable({CM_FORMATMONOSPACE}, [](TView& view, TCommandEnabler& enabler) {
            const int kind = SelectedKind(view);
            enabler.Enable(kind == pkPlain || kind == pkP || kind == pkPre);
            enabler.SetCheck(CheckOf(kind == pkPre));
        });
        enable({CM_FORMATINDENT}, [](TView& view, TCommandEnabler& enabler) {
            const int kind = SelectedKind(view);
            enabler.Enable(kind == pkPlain || kind == pkP || kind == pkBlockquote);
            enabler.SetCheck(CheckOf(kind == pkBlockquote));
        });
        enable({CM_FORMATCENTER},
               [](TView& view, TCommandEnabler& enabler) { view.CeFormatCenter(enabler); });
        enable({CM_FORMATRULE}, [](TView& view, TCommandEnabler& enabler) {
            enabler.Enable(KindOf(view.GetSelectedElement()) == ekHR);
        });
        enable({CM_FORMATLIST}, [](TView& view, TCommandEnabler& enabler) {
            const auto kind = KindOf(view.GetSelectedElement());
            enabler.Enable(kind == ekList || kind == ekListItem);
        });

        // Taken and done nothing with, or greyed.
        run({CM_DOCOPTIONS, CM_FILESPARE}, DoNothing);
        enable({CM_ELEMENTPROPERTIES2, CM_FILESPARE, CM_FILESPARE2}, Disable);
        return rows;
    }();
    const auto row = table.find(id);
    return row != table.end() ? &row->second : nullptr;
}

bool kvadWindowView::ProcessTableCommand(int id)
{
    InstallDeleteSender();
    const TTableCommand* row = FindTableCommand(id);
    if (row == nullptr || row->run == nullptr)
        return false;
    row->run(*this, id);
    return true;
}

void kvadWindowView::TableCommandEnable(TCommandEnabler& enabler)
{
    const TTableCommand* row = FindTableCommand(enabler.GetId());
    if (row == nullptr)
        return;
    if (row->enable != nullptr)
        row->enable(*this, enabler);
    else if (row->run != nullptr)
        enabler.Enable(true);
}
