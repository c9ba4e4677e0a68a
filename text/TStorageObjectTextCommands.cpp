// The text element's paragraph-kind, character-style and forwarded commands,
// the insertion of inline elements at the caret, and the link and target
// commands.
#include "text/TStorageObjectText.h"

#include "document/TAppServices.h"
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectEOL.h"
#include "document/TStorageObjectImage.h"
#include "document/TStorageObjectInput.h"
#include "document/TViewServices.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "resources/TStringTable.h"
#include "settings/TAppData.h"

#include <algorithm>

namespace
{

// Stands in the text for an inline element, whose pointer sits in the character record at the same
// index. Text and records must keep the same length for this to hold.
constexpr char kObjectChar = 27;
constexpr char kLineBreakChar = 13;

// "The text or image you have selected is already a link or target. ..."
constexpr int kAlreadyLinkedString = 36;
// The names of the input types 1 to 8 follow this string id.
constexpr int kInputTypeNameBase = 52;
// "Are you sure you want to delete this element? (%s)"
constexpr int kDeleteQuestionString = 62;
// "Delete the current element"
constexpr int kDeleteCaptionString = 63;

// The linked marks of an inline image.
constexpr int kNotLinked = 0;
// For an image whose link has a name, which makes that link a target; InsertChild tells the two
// marks apart by this.
constexpr int kInTarget = 1;
constexpr int kInLink = 2;

// What the delete question names the element by.
std::string InlineElementName(TStorageObject* element)
{
    // The element must be an image or a form field: the result of AsInput is used below without a
    // null test, and CmDeleteObject turns away all other elements before it asks for a name.
    if (element->AsImage(element) != nullptr)
        return "Image";
    const int type = element->AsInput(element)->GetInputType();
    // Type 1 reads string 53 and type 8 reads string 60.
    if (type >= itCheckbox && type <= itPassword)
        return LoadResString(kInputTypeNameBase + type);
    // Only a field given a type outside the eight can get here.
    return "Form field";
}

// Replaces the first %s only and treats no other percent sign as special. A format without the
// marker comes back unchanged, with the argument left out.
std::string WithArgument(const std::string& format, const std::string& argument)
{
    std::string text = format;
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, argument);
    return text;
}

} // namespace

// ---- Paragraph kinds -----------------------------------------------------------

void TStorageObjectText::CmStartParagraph()
{
    SetImpliedStyle(0);
    SetParagraphKind(pkP);
    RelayoutInParent();
}

void TStorageObjectText::CmAddressBlock()
{
    SetImpliedStyle(csAddress);
    SetParagraphKind(pkAddress);
    RelayoutInParent();
}

// The heading commands all end here. The kind alone determines both the implied style and the size
// step, and the layout comes last because it has to measure the text with the new values.
void TStorageObjectText::ChangeToHeading(int kind)
{
    SetImpliedStyle(ImpliedStyleOf(kind));
    SetParagraphKind(kind);
    SetSizeStep(HeadingStepOf(kind));
    RelayoutInParent();
}

void TStorageObjectText::CmFormatWholeElement()
{
    ChangeToHeading(pkH1);
}
void TStorageObjectText::CmHeading1()
{
    ChangeToHeading(pkH1);
}
void TStorageObjectText::CmHeading2()
{
    ChangeToHeading(pkH2);
}
void TStorageObjectText::CmHeading3()
{
    ChangeToHeading(pkH3);
}
void TStorageObjectText::CmHeading4()
{
    ChangeToHeading(pkH4);
}
void TStorageObjectText::CmHeading5()
{
    ChangeToHeading(pkH5);
}
void TStorageObjectText::CmHeading6()
{
    ChangeToHeading(pkH6);
}

// The test for a heading reads the old paragraph kind, so it has to run before SetParagraphKind
// replaces it.
void TStorageObjectText::CmHeaderToPlain()
{
    // Only a heading's own bit goes; any other implied bit stays.
    if (ImpliedStyleOf(fParagraphKind) == csHeading)
        SetImpliedStyle(0);
    SetParagraphKind(pkP);
    SetSizeStep(0);
    RelayoutInParent();
}

// Returns the element to a plain paragraph; CmMonospace and CmIndent also use it to switch
// themselves off. An element that is already plain is left alone and is not laid out again.
void TStorageObjectText::Cm12Point()
{
    if (fParagraphKind == pkP)
        return;
    // Undoes the clear code that CmMonospace gave to the line breaks. This must happen while the
    // kind still says pkPre.
    if (fParagraphKind == pkPre)
        SetLineBreakClear(ccNone);
    SetImpliedStyle(0);
    SetParagraphKind(pkP);
    SetSizeStep(0);
    RelayoutInParent();
}

// Works as a toggle: on preformatted text it goes back to plain through Cm12Point, which also
// resets the line breaks.
void TStorageObjectText::CmMonospace()
{
    if (fParagraphKind == pkPre) {
        Cm12Point();
        return;
    }
    SetSizeStep(0);
    SetLineBreakClear(ccNewline);
    SetImpliedStyle(csPre);
    SetParagraphKind(pkPre);
    RelayoutInParent();
}

// A toggle like CmMonospace, with the block quote as the kind it switches on and off.
void TStorageObjectText::CmIndent()
{
    if (fParagraphKind == pkBlockquote) {
        Cm12Point();
        return;
    }
    SetSizeStep(0);
    SetImpliedStyle(csBlockquote);
    SetParagraphKind(pkBlockquote);
    RelayoutInParent();
}

// Goes through the records of the whole element, not just the selection. Records whose element is
// not a line break give null from AsEOL and are skipped.
void TStorageObjectText::SetLineBreakClear(int code)
{
    fCharData.ForEachRecord([this, code](const TCharData& data) {
        if (TStorageObjectEOL* lineBreak = AsEOL(data.fObject))
            lineBreak->SetClear(code);
    });
}

// ---- Character styles ----------------------------------------------------------

void TStorageObjectText::CmBold()
{
    SetStyleBits(csBold);
}
void TStorageObjectText::CmBoldOff()
{
    ClearStyleBits(csBold);
}
void TStorageObjectText::CmItalic()
{
    SetStyleBits(csItalic);
}
void TStorageObjectText::CmItalicOff()
{
    ClearStyleBits(csItalic);
}
void TStorageObjectText::CmUnderline()
{
    SetStyleBits(csUnderline);
}
void TStorageObjectText::CmUnderlineOff()
{
    ClearStyleBits(csUnderline);
}
void TStorageObjectText::CmTt()
{
    SetStyleBits(csTeletype);
}
void TStorageObjectText::CmTtOff()
{
    ClearStyleBits(csTeletype);
}
void TStorageObjectText::CmEm()
{
    SetStyleBits(csEm);
}
void TStorageObjectText::CmEmOff()
{
    ClearStyleBits(csEm);
}
void TStorageObjectText::CmCite()
{
    SetStyleBits(csCite);
}
void TStorageObjectText::CmCiteOff()
{
    ClearStyleBits(csCite);
}
void TStorageObjectText::CmStrong()
{
    SetStyleBits(csStrong);
}
void TStorageObjectText::CmStrongOff()
{
    ClearStyleBits(csStrong);
}
void TStorageObjectText::CmCode()
{
    SetStyleBits(csCode);
}
void TStorageObjectText::CmCodeOff()
{
    ClearStyleBits(csCode);
}
void TStorageObjectText::CmSamp()
{
    SetStyleBits(csSamp);
}
void TStorageObjectText::CmSampOff()
{
    ClearStyleBits(csSamp);
}
void TStorageObjectText::CmKbd()
{
    SetStyleBits(csKbd);
}
void TStorageObjectText::CmKbdOff()
{
    ClearStyleBits(csKbd);
}
void TStorageObjectText::CmVar()
{
    SetStyleBits(csVar);
}
void TStorageObjectText::CmVarOff()
{
    ClearStyleBits(csVar);
}
void TStorageObjectText::CmDfn()
{
    SetStyleBits(csDfn);
}
void TStorageObjectText::CmDfnOff()
{
    ClearStyleBits(csDfn);
}
void TStorageObjectText::CmBlink()
{
    SetStyleBits(csBlink);
}
void TStorageObjectText::CmBlinkOff()
{
    ClearStyleBits(csBlink);
}

// Strips the selected characters of their own styles and sizes but leaves their links and inline
// elements in place. The selection remains, so the command does nothing when it is empty.
void TStorageObjectText::CmPlain()
{
    if (fSelStart == fSelEnd)
        return;
    OrderRange(fSelStart, fSelEnd);
    // The style word is replaced as a whole, so bits to be kept must be listed here: the one
    // implied by the paragraph and the highlight. A bold italic character in a heading ends with
    // just the heading bit and the selected bit.
    const std::uint32_t style = ImpliedStyleOf(fParagraphKind) | csSelected;
    // The sentinel is never selected, so it never takes the highlight.
    const int end = std::min(fSelEnd, GetLength() - 1);
    for (int i = std::max(fSelStart, 0); i < end; ++i)
        fCharData.Change(std::size_t(i), [style](TCharData& data) {
            data.fStyle = style;
            data.fSizeCode = fsNone;
            // Plain text is out of every phrase tag kept from the page too.
            data.fKept = TKeptTagRef();
        });
    RelayoutInParent();
}

void TStorageObjectText::CmCombineStylesOn()
{
    fCombineStyles = 1;
}

void TStorageObjectText::CmCombineStylesOff()
{
    fCombineStyles = 0;
}

// The link dialog opens only when the setting for it is on. In either case the highlight is
// cleared, the view is redrawn and the selection ends up empty at the caret.
void TStorageObjectText::CmCreateHyperlink()
{
    OrderRange(fSelStart, fSelEnd);
    ClearSelectedBit(fSelStart, fSelEnd);
    if (TAppData::Get(sidUseAnchorDialog) != 0) {
        // The link has to exist before the dialog, which edits it in place. On cancel no character
        // refers to it yet, so it can be deleted directly.
        auto* link = new TStorageObjectAnchor(this, fView);
        if (link->EditProperties()) {
            LinkRange(fSelStart, fSelEnd, link, kInLink);
            // With nothing selected no character took the new link.
            DeleteLinkIfUnused(link);
        } else {
            delete link;
        }
    }
    if (fView != nullptr) {
        fView->SetModified();
        fView->Invalidate(false);
        fView->UpdateWindow();
    }
    fSelStart = fSelEnd = fCaret;
    MoveCaretTo(fCaret, 1);
}

// Gives the characters from "from" up to but not including "to" the link, and marks the images
// among them. The range is cut to the text without its sentinel: with a length of 6, a range of 3
// to 9 becomes 3 to 5. A range that is empty after the cut changes nothing, and the link then
// stays unused.
void TStorageObjectText::LinkRange(int from, int to, TStorageObjectAnchor* link, int linkedMark)
{
    from = std::max(from, 0);
    to = std::min(to, GetLength() - 1);
    if (from >= to)
        return;
    SetLink(from, to, link);
    // An image keeps a linked mark of its own besides the link in its record, and the two have to
    // change together. CmUnlink resets the mark in the same way.
    for (int i = from; i < to; ++i)
        if (TStorageObjectImage* image = AsImage(Record(i).fObject))
            image->SetLinked(linkedMark);
}

// ---- The inline element at the caret --------------------------------------------

TStorageObject* TStorageObjectText::InlineElementAtCaret()
{
    // Null stands both for a caret outside the text and for an ordinary character, so callers need
    // only one test.
    if (fCaret < 0 || fCaret >= GetLength())
        return nullptr;
    return Record(fCaret).fObject;
}

// Deletes the image or form field at the caret, after a question if the setting asks for one.
// Other inline elements, such as line breaks, are left alone.
void TStorageObjectText::CmDeleteObject()
{
    TStorageObject* element = InlineElementAtCaret();
    if (element == nullptr || (AsImage(element) == nullptr && AsInput(element) == nullptr))
        return;
    if (TAppData::Get(sidNotifyOnDelete) != 0) {
        const std::string question =
            WithArgument(LoadResString(kDeleteQuestionString), InlineElementName(element));
        if (ShowMessageBox(question, LoadResString(kDeleteCaptionString),
                           MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    // Nothing may keep pointing at the element once it is gone. (Erasing
    // the character asks an image to prepare for its deletion first.)
    if (fSelectedChild == element)
        fSelectedChild = nullptr;
    // The element may be the one waiting to be moved, and that pointer is held outside this
    // element, so it has to be cleared before the character is erased.
    if (TAppServices::GetMovedElement() == element)
        TAppServices::ClearMovedElement();
    // As with Backspace and Delete, a link that only this character carried
    // goes with it.
    EraseChars(fCaret, fCaret + 1);
    // The text after the caret has closed up by one, so a selection end beyond the caret moves
    // down with it. With the caret at 4, a selection of 4 to 5 becomes 4 to 4 and is empty.
    if (fSelStart > fCaret)
        --fSelStart;
    if (fSelEnd > fCaret)
        --fSelEnd;
    if (TSOLayout* parent = ParentLayout())
        parent->RelayoutChild(this);
}

// Runs a command on the image at the caret. The command comes as a pointer to a member of the
// common base class, so that this one helper serves all the CmImage handlers below; it is called
// on the image, not on this text. Without an image at the caret nothing happens.
void TStorageObjectText::ForwardToImage(void (TStorageObject::*command)())
{
    TStorageObjectImage* image = AsImage(InlineElementAtCaret());
    if (image == nullptr)
        return;
    (image->*command)();
    // The command can change the size or place of the image, and with it the position of the caret
    // on the line.
    MoveCaretTo(fCaret, 1);
}

void TStorageObjectText::CmImageAlignAbsBottom()
{
    ForwardToImage(&TStorageObject::CmImageAlignAbsBottom);
}
void TStorageObjectText::CmImageAlignAbsMiddle()
{
    ForwardToImage(&TStorageObject::CmImageAlignAbsMiddle);
}
void TStorageObjectText::CmImageLayout()
{
    ForwardToImage(&TStorageObject::CmImageLayout);
}
void TStorageObjectText::CmImageFormat()
{
    ForwardToImage(&TStorageObject::CmImageFormat);
}
void TStorageObjectText::CmImageAlignBaseline()
{
    ForwardToImage(&TStorageObject::CmImageAlignBaseline);
}
void TStorageObjectText::CmImageAlignBottom()
{
    ForwardToImage(&TStorageObject::CmImageAlignBottom);
}
void TStorageObjectText::CmImageAlignLeft()
{
    ForwardToImage(&TStorageObject::CmImageAlignLeft);
}
void TStorageObjectText::CmImageAlignMiddle()
{
    ForwardToImage(&TStorageObject::CmImageAlignMiddle);
}
void TStorageObjectText::CmImageAlignDefault()
{
    ForwardToImage(&TStorageObject::CmImageAlignDefault);
}
void TStorageObjectText::CmImageModeOne()
{
    ForwardToImage(&TStorageObject::CmImageModeOne);
}
void TStorageObjectText::CmImageModeTwo()
{
    ForwardToImage(&TStorageObject::CmImageModeTwo);
}
void TStorageObjectText::CmImageAlignRight()
{
    ForwardToImage(&TStorageObject::CmImageAlignRight);
}
void TStorageObjectText::CmImageAlignTextTop()
{
    ForwardToImage(&TStorageObject::CmImageAlignTextTop);
}
void TStorageObjectText::CmImageAlignTop()
{
    ForwardToImage(&TStorageObject::CmImageAlignTop);
}
void TStorageObjectText::CmImageResize()
{
    ForwardToImage(&TStorageObject::CmImageResize);
}
void TStorageObjectText::CmImageNoOp()
{
    ForwardToImage(&TStorageObject::CmImageNoOp);
}
void TStorageObjectText::CmImageToolA()
{
    ForwardToImage(&TStorageObject::CmImageToolA);
}
void TStorageObjectText::CmImageToolB()
{
    ForwardToImage(&TStorageObject::CmImageToolB);
}
void TStorageObjectText::CmImageToolC()
{
    ForwardToImage(&TStorageObject::CmImageToolC);
}
void TStorageObjectText::CmImageToolD()
{
    ForwardToImage(&TStorageObject::CmImageToolD);
}
void TStorageObjectText::CmImageToolE()
{
    ForwardToImage(&TStorageObject::CmImageToolE);
}
void TStorageObjectText::CmImageToolF()
{
    ForwardToImage(&TStorageObject::CmImageToolF);
}
void TStorageObjectText::CmImageToolEnd()
{
    ForwardToImage(&TStorageObject::CmImageToolEnd);
}

// An image gets its own change command and a form field its properties dialog. For any other
// inline element only the caret is placed again.
void TStorageObjectText::CmChangeImage()
{
    TStorageObject* element = InlineElementAtCaret();
    if (element == nullptr)
        return;
    if (TStorageObjectImage* image = AsImage(element))
        image->CmChangeImage();
    else if (TStorageObjectInput* input = AsInput(element))
        input->EditProperties();
    MoveCaretTo(fCaret, 1);
}

// Puts the element into the text as one character before the caret's character, then leaves the
// caret behind it with an empty selection: inserted at 3, the element sits at index 3 and the
// caret at 4.
bool TStorageObjectText::InsertChild(TStorageObject* element, int refresh, int)
{
    // What was selected is no longer: no character stays highlighted.
    ClearSelectedBit(fSelStart, fSelEnd);
    // With the caret at most on the sentinel, the insertion falls before it and the sentinel stays
    // last.
    fCaret = std::clamp(fCaret, 0, GetLength() - 1);
    TStorageObjectAnchor* link = GetCaretLink();
    const TCharData& at = Record(fCaret);
    // The new character takes over link, size and style from the one at the caret, without the
    // highlight. All of this is copied before InsertChar, because "at" refers into the records
    // that the insertion shifts.
    TCharData format(element, link, at.fSizeCode, at.fSizeStep,
                     at.fStyle & ~std::uint32_t(csSelected));
    format.fKept = at.fKept;
    InsertChar(fCaret, kObjectChar, format);
    if (link != nullptr)
        if (TStorageObjectImage* image = AsImage(element))
            image->SetLinked(link->GetName().empty() ? kInLink : kInTarget);
    // With refresh at 0 the layout is left to the caller.
    if (refresh != 0)
        if (TSOLayout* parent = ParentLayout())
            parent->RelayoutChild(this);
    ++fCaret;
    fSelStart = fSelEnd = fCaret;
    MoveCaretTo(fCaret, 1);
    return true;
}

// Offers no child for removal and changes nothing; inline elements go through CmDeleteObject.
TStorageObject* TStorageObjectText::DeleteCurrentChild()
{
    return nullptr;
}

// ---- Links and targets -----------------------------------------------------------

void TStorageObjectText::CmCreateTarget()
{
    MakeAnchorOverSelection(ldCreateTarget);
}
void TStorageObjectText::CmLinkWithinPage()
{
    MakeAnchorOverSelection(ldLinkWithinPage);
}
void TStorageObjectText::CmLinkToPage()
{
    MakeAnchorOverSelection(ldLinkToPage);
}
void TStorageObjectText::CmLinkToUrl()
{
    MakeAnchorOverSelection(ldLinkToUrl);
}
void TStorageObjectText::CmLinkToEmail()
{
    MakeAnchorOverSelection(ldLinkToEmail);
}

// Shared by the target and link commands. It refuses an empty or already linked selection, trims
// the blanks at both ends, runs the dialog for dialogId and, on OK, lays a new anchor over the
// range. For a target the text becomes the anchor's name, for the other dialogs its destination.
void TStorageObjectText::MakeAnchorOverSelection(int dialogId)
{
    if (fSelStart == fSelEnd) {
        ShowLinkWarning(kTargetWarningString, "Warning");
        MoveCaretTo(fCaret, 1);
        return;
    }
    // A character record holds a single link, so a new one would push out the old one.
    if (!IsSelectionUnlinked()) {
        ShowLinkWarning(kAlreadyLinkedString, "Warning");
        MoveCaretTo(fCaret, 1);
        return;
    }
    // The highlight is cleared over the untrimmed range and set again after trimming, otherwise
    // the blanks that drop out would stay highlighted outside the selection.
    ClearSelectedBit(fSelStart, fSelEnd);
    const int length = GetLength();
    fSelEnd = std::min(fSelEnd, length - 1);
    // Only blanks at the ends go. With " my link " selected as 4 to 13, the range becomes 5 to 12
    // and the blank between the words stays.
    while (fSelStart < length && fText[fSelStart] == ' ')
        ++fSelStart;
    while (fSelEnd > 0 && fText[fSelEnd - 1] == ' ')
        --fSelEnd;
    if (fSelStart >= fSelEnd) {
        // Only blanks were selected: no character is left to take the link.
        fSelStart = fSelEnd = fCaret = std::clamp(fCaret, 0, length - 1);
        ShowLinkWarning(kTargetWarningString, "Warning");
        MoveCaretTo(fCaret, 1);
        return;
    }
    SetSelectedBit(fSelStart, fSelEnd);

    std::string text;
    // A target is offered the selected text as its name. Line breaks and the characters standing
    // for inline elements turn into blanks, so that no control code of this kind gets into the
    // name. The link dialogs start with an empty text.
    if (dialogId == ldCreateTarget) {
        text = fText.substr(fSelStart, fSelEnd - fSelStart);
        std::replace(text.begin(), text.end(), kLineBreakChar, ' ');
        std::replace(text.begin(), text.end(), kObjectChar, ' ');
    }
    // The range is held in locals while the dialog runs and is written back afterwards, so the
    // anchor lands on the characters chosen before it opened.
    const int start = fSelStart;
    const int end = fSelEnd;
    fCaret = fSelEnd;

    // The anchor is created only after OK, so a cancelled dialog leaves nothing to delete and the
    // selection remains.
    if (TStorageObjectAnchor::RunDialog(dialogId, fView, text) == IDOK) {
        auto* anchor = new TStorageObjectAnchor(this, fView);
        if (dialogId == ldCreateTarget) {
            anchor->ChangeName(text);
            fSelStart = start;
            fSelEnd = end;
            SetSelectedBit(start, end);
            LinkRange(start, end, anchor, kInTarget);
            if (fView != nullptr) {
                fView->SetModified();
                fView->SetLastTarget(anchor);
            }
        } else {
            if (dialogId == ldLinkToUrl)
                anchor->SetAbsolute(1);
            anchor->SetText(text, FolderOf(fView != nullptr ? fView->GetDocPath() : std::string()));
            if (fView != nullptr)
                fView->SetModified();
            fSelStart = start;
            fSelEnd = end;
            SetSelectedBit(start, end);
            LinkRange(start, end, anchor, kInLink);
        }
    }
    if (fView != nullptr) {
        fView->Invalidate(false);
        fView->UpdateWindow();
    }
    // A selected image keeps the caret before it.
    if (fSelEnd - fSelStart == 1 && Record(fSelStart).fObject != nullptr)
        fCaret = fSelStart;
    MoveCaretTo(fCaret, 1);
}

// Removes each link that the selection touches, over the link's whole stretch and not just the
// selected part. Without a link in the range it shows a warning and changes nothing.
void TStorageObjectText::CmUnlink()
{
    OrderRange(fSelStart, fSelEnd);
    const int last = GetLength() - 1;
    const int first = std::clamp(fSelStart, 0, last);
    // The character after the selection belongs to the range: a caret (or a
    // selection end) just before a link finds it.
    const int through = std::clamp(fSelEnd, 0, last);
    bool found = false;
    for (int i = first; i <= through && !found; ++i)
        found = Record(i).fLink != nullptr;
    if (!found) {
        ShowLinkWarning(kUnlinkWarningString, "Unlink Warning");
        MoveCaretTo(fCaret, 1);
        return;
    }
    // Freed records have no link any more, so the loop passes over the rest of a stretch it has
    // just handled and meets each further link on its own.
    for (int i = first; i <= through; ++i) {
        TStorageObjectAnchor* link = Record(i).fLink;
        if (link == nullptr)
            continue;
        auto free = [&](int j) {
            fCharData.Change(std::size_t(j), [](TCharData& data) { data.fLink = nullptr; });
            if (TStorageObjectImage* image = AsImage(Record(j).fObject))
                image->SetLinked(kNotLinked);
        };
        // The two walks spread out from i until a record carries something else. For a link on
        // characters 3 to 7 met at 5, the first walk frees 5, 6 and 7 and the second frees 4 and
        // 3.
        for (int j = i; j <= last && Record(j).fLink == link; ++j)
            free(j);
        for (int j = i - 1; j >= 0 && Record(j).fLink == link; --j)
            free(j);
        // Must follow both walks, when no record of this stretch points to the link. A link still
        // carried by a separate stretch is in use and stays.
        DeleteLinkIfUnused(link);
    }
    if (fView != nullptr) {
        fView->SetModified();
        fView->Invalidate();
        fView->UpdateWindow();
    }
    MoveCaretTo(fCaret, 1);
}
