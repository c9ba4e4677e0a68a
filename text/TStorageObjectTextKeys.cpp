// Keyboard editing of a text element: caret keys, deleting, typing, the
// style shortcuts, and cut, copy and paste through the application's
// clipboard jar.
#include "text/TStorageObjectText.h"

#include "document/TAppServices.h"
#include "document/TScroller.h"
#include "document/TStorageObjectEOL.h"
#include "document/TViewServices.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "resources/VirtualKeys.h"
#include "text/TMOText.h"
#include "text/TTextJar.h"

#include <algorithm>

namespace
{

// Turns key presses, typed characters and the clipboard commands into changes of one text element.
// A key message moves the caret, deletes or runs a style command, while a character message writes
// text, so an ordinary letter does its work in the second. The methods share fCaret, fSelStart and
// fSelEnd, offsets into the parallel fText and fCharData, whose last entry is the sentinel blank.
// An edit sets the caret first and then asks for Reflow, which looks for the caret's line, or for
// RelayoutInParent where inline elements or whole ranges come or go.
bool IsButtonDown(const TButtonGadget* button)
{
    return button != nullptr && button->GetButtonState() == TButtonGadget::Down;
}

// With no status bar, typing inserts.
bool IsOvertype()
{
    return StatusBar != nullptr && StatusBar->IsOvertype();
}

} // namespace

void TStorageObjectText::MoveCaretKey(int p, bool extend)
{
    if (extend) {
        ExtendSelectionTo(p);
    } else {
        fCaret = p;
        CollapseSelection();
    }
    MoveCaretTo(fCaret, 1);
}

bool TStorageObjectText::MoveCaretLine(int direction, bool extend)
{
    TMOText* line = LinePiece(LineAt(fCaret));
    TMOText* next = LinePiece(LineAt(fCaret) + direction);
    if (line == nullptr || next == nullptr)
        return false;
    // By character count, not by pixel position.
    const int column = fCaret - line->GetFirst();
    const int p = std::min(next->GetFirst() + column, next->GetLast());
    MoveCaretKey(std::clamp(p, 0, GetLength() - 1), extend);
    return true;
}

void TStorageObjectText::KeyDown(unsigned key)
{
    const int length = GetLength();
    fCaret = std::clamp(fCaret, 0, length - 1);
    const bool ctrl = IsKeyDown(VK_CONTROL);
    const bool shift = IsKeyDown(VK_SHIFT);
    const bool both = ctrl && shift;
    TSOLayout* parent = ParentLayout();
    TScroller* scroller = fView != nullptr ? fView->GetScroller() : nullptr;

    switch (key) {
    case VK_BACK:
        DeleteBackwards();
        break;
    case VK_END:
    case VK_HOME:
        if (TMOText* line = LinePiece(LineAt(fCaret))) {
            const int p = key == VK_END ? line->GetLast() : line->GetFirst();
            MoveCaretKey(std::clamp(p, 0, length - 1), shift);
        }
        break;
    case VK_LEFT:
        if (ctrl) {
            if (fParent != nullptr)
                fParent->Select();
        } else if (fCaret > 0) {
            MoveCaretKey(fCaret - 1, shift);
        } else if (parent != nullptr) {
            parent->SelectPreviousChild();
        }
        break;
    case VK_UP:
        if (ctrl) {
            if (parent != nullptr)
                parent->SelectPreviousChild();
        } else if (!MoveCaretLine(-1, shift)) {
            if ((parent == nullptr || !parent->SelectPreviousChild()) && scroller != nullptr)
                scroller->VScroll(SB_LINEUP);
        }
        break;
    case VK_RIGHT:
        if (fCaret + 1 < length)
            MoveCaretKey(fCaret + 1, shift);
        else if (parent != nullptr)
            parent->SelectNextChild();
        break;
    case VK_DOWN:
        if (ctrl) {
            if (parent != nullptr)
                parent->SelectNextChild();
        } else if (!MoveCaretLine(+1, shift)) {
            if ((parent == nullptr || !parent->SelectNextChild()) && scroller != nullptr)
                scroller->VScroll(SB_LINEDOWN);
        }
        break;
    case VK_INSERT:
        // The status bar has just switched the typing mode: the caret takes its shape.
        MoveCaretTo(fCaret, 1);
        break;
    case VK_DELETE:
        DeleteForwards();
        break;
    case VK_SUBTRACT:
        if (ctrl)
            CmCombineStylesOff();
        break;
    default:
        if (!both)
            break;
        switch (key) {
        case VK_A:
            CmSamp();
            break;
        case VK_B:
            CmBold();
            break;
        case VK_C:
            CmCite();
            break;
        case VK_D:
            CmDfn();
            break;
        case VK_E:
            CmEm();
            break;
        case VK_F:
            CmSetFontSize();
            break;
        case VK_H:
            CmCreateHyperlink();
            break;
        case VK_I:
            CmItalic();
            break;
        case VK_K:
            CmKbd();
            break;
        case VK_O:
            CmCode();
            break;
        case VK_P:
            CmPlain();
            break;
        case VK_S:
            CmStrong();
            break;
        case VK_T:
            CmTt();
            break;
        case VK_U:
            CmUnderline();
            break;
        case VK_V:
            CmVar();
            break;
        case VK_ADD:
            CmCombineStylesOn();
            break;
        default:
            break;
        }
        break;
    }
}

// The part common to both delete keys. True means the key is dealt with and the caller must not
// remove a character as well. A length of 1 is the sentinel alone, an empty element, so the
// element itself is put up for deletion.
bool TStorageObjectText::DeleteEmptyOrSelection()
{
    if (GetLength() == 1) {
        if (fView != nullptr)
            fView->RequestDelete();
        return true;
    }
    if (fSelStart != fSelEnd) {
        DeleteSelection();
        RelayoutInParent();
        return true;
    }
    return false;
}

void TStorageObjectText::DeleteBackwards()
{
    if (DeleteEmptyOrSelection())
        return;
    if (fCaret > 0) {
        // The caret steps back before the removal because RemoveChar may reflow, and Reflow finds
        // the line to refill from fCaret. With the caret at 5, it becomes 4 and character 4 goes.
        --fCaret;
        fSelStart = fSelEnd = fCaret;
        RemoveChar(fCaret);
    }
    MoveCaretTo(fCaret, 1);
}

void TStorageObjectText::DeleteForwards()
{
    if (DeleteEmptyOrSelection())
        return;
    // The sentinel blank is never deleted.
    if (fCaret >= GetLength() - 1)
        return;
    RemoveChar(fCaret);
    MoveCaretTo(fCaret, 1);
    SetModified();
}

void TStorageObjectText::RemoveChar(int index)
{
    const bool hadElement = Record(index).fObject != nullptr;
    // The inline element goes with its character, and so does a link that
    // no other character refers to.
    EraseChars(index, index + 1);
    if (hadElement) {
        RelayoutInParent();
    } else {
        Reflow(-1);
        SetModified();
    }
}

void TStorageObjectText::Char(unsigned character, unsigned, unsigned)
{
    // Only a code page 1252 byte is text; a larger value is a character the
    // code page lacks.
    if (character > 0xFF)
        return;
    const char c = static_cast<char>(character);
    if (character == VK_BACK || character == VK_ESCAPE)
        return;
    const int length = GetLength();
    fCaret = std::clamp(fCaret, 0, length - 1);

    if (character == VK_RETURN) {
        // A line break at the caret, whatever is selected; the selection is
        // dropped and no highlight is left.
        const TCharData& at = Record(fCaret);
        TCharData format(nullptr, GetCaretLink(), at.fSizeCode, at.fSizeStep,
                         at.fStyle & ~std::uint32_t(csSelected));
        format.fKept = at.fKept;
        ClearSelectedBit(0, length);
        format.fObject = new TStorageObjectEOL(this, fView);
        InsertChar(fCaret, '\r', format);
        ++fCaret;
        fSelStart = fSelEnd = fCaret;
        RelayoutInParent();
        return;
    }
    if (IsKeyDown(VK_CONTROL))
        return;
    if (character == VK_TAB && fParagraphKind != pkPre)
        return;

    const bool deleted = fSelStart != fSelEnd;
    if (deleted)
        DeleteSelection();

    // Overtype replaces one character after the caret, never a selection
    // (typed over, it is gone already and the character stands in its place),
    // nor the byte that holds an inline element or a line break: the element
    // would stay on it and the letter would never be written.
    bool inserted = false;
    if (IsOvertype() && !deleted && fCaret < GetLength() - 2 && Record(fCaret).fObject == nullptr) {
        // The record stays as it was: format and link; what is typed is no
        // part of a kept reference.
        fText[std::size_t(fCaret)] = c;
        fCharData.Change(std::size_t(fCaret), [](TCharData& data) { data.fVerbatim = false; });
    } else {
        const TCharData& at = Record(fCaret);
        TCharData format(nullptr, GetCaretLink(), at.fSizeCode, at.fSizeStep,
                         at.fStyle & ~std::uint32_t(csSelected));
        // The kept phrase tags go on as the style does.
        format.fKept = at.fKept;
        if (IsButtonDown(ItalicButton))
            format.fStyle |= csItalic;
        if (IsButtonDown(BoldButton))
            format.fStyle |= csBold;
        InsertChar(fCaret, c, format);
        inserted = true;
    }
    // After a deleted selection the lines no longer match the text: only a
    // layout makes them again.
    if (!deleted)
        Reflow(inserted ? +1 : 0);
    ++fCaret;
    fSelStart = fSelEnd = fCaret;
    if (deleted)
        RelayoutInParent();
    MoveCaretTo(fCaret, 1);
    SetModified();
}

bool TStorageObjectText::CopySelection()
{
    OrderRange(fSelStart, fSelEnd);
    const int length = GetLength();
    fSelStart = std::clamp(fSelStart, 0, length - 1);
    fSelEnd = std::clamp(fSelEnd, 0, length - 1);
    const int start = fSelStart, end = fSelEnd, caret = fCaret;
    for (int i = start; i < end; ++i) {
        TStorageObject* object = Record(i).fObject;
        if (object == nullptr || object->GetKind() != ekInput)
            continue;
        // Asked once, at the first form input.
        const int answer = ShowMessageBox(
            "Form widgets will not be copied to the clipboard. Do you wish to continue?",
            "Clipboard warning", MB_YESNO);
        if (answer != IDYES) {
            ClearSelectedBit(start, end);
            RepaintLines();
            fSelStart = fSelEnd = fCaret = caret;
            MoveCaretTo(fCaret, 1);
            return false;
        }
        fSelStart = start;
        fSelEnd = end;
        fCaret = caret;
        SetSelectedBit(start, end);
        RepaintLines();
        MoveCaretTo(fCaret, 1);
        break;
    }
    TAppServices* app = GetApp();
    TTextJar* jar = app != nullptr ? app->GetPasteJar() : nullptr;
    return jar != nullptr && jar->Copy(fText, fCharData, fSelStart, fSelEnd);
}

void TStorageObjectText::CmCopy()
{
    CopySelection();
}

void TStorageObjectText::CmCut()
{
    // What could not be put on the clipboard is not deleted.
    if (!CopySelection())
        return;
    DeleteSelection();
    RelayoutInParent();
}

TCharData TStorageObjectText::PasteTemplate()
{
    const std::uint32_t highlight = csSelected;
    TCharData format(nullptr, GetCaretLink(), 0, 0, 0);
    if (fCaret > 0) {
        const TCharData& at = Record(fCaret);
        const TCharData& before = Record(fCaret - 1);
        if (at.fSizeCode == before.fSizeCode)
            format.fSizeCode = at.fSizeCode;
        // The highlight is no part of a format.
        if ((at.fStyle & ~highlight) == (before.fStyle & ~highlight))
            format.fStyle = at.fStyle & ~highlight;
        if (at.fKept == before.fKept)
            format.fKept = at.fKept;
    }
    format.fSizeStep = static_cast<std::int8_t>(HeadingStepOf(fParagraphKind));
    format.fStyle |= ImpliedStyleOf(fParagraphKind);
    return format;
}

void TStorageObjectText::CmPaste()
{
    const int length = GetLength();
    fCaret = std::clamp(fCaret, 0, length - 1);
    TAppServices* app = GetApp();
    TTextJar* jar = app != nullptr ? app->GetPasteJar() : nullptr;
    if (jar == nullptr)
        return;
    int a = std::clamp(fSelStart, 0, length - 1);
    int b = std::clamp(fSelEnd, 0, length - 1);
    OrderRange(a, b);
    const int at = fCaret;
    if (!jar->Paste(fText, fCharData, unsigned(at), PasteTemplate(), this))
        return;
    const int pasted = GetLength() - length;
    // The selected characters go, wherever the caret stood in the
    // selection: those after the caret now stand behind the pasted text.
    int start = at;
    if (a < b && a <= at && at <= b) {
        EraseChars(at + pasted, b + pasted);
        EraseChars(a, at);
        start = a;
    }
    fSelStart = fSelEnd = fCaret = start;
    SetModified();
    RelayoutInParent();
}
