#pragma once
// A block of text: a plain run, a paragraph, a block quote, a preformatted
// block, an address, a heading or a block of raw HTML. The characters are one
// byte string in code page 1252 with, parallel to it, one format record per
// character (TCharData); characters of equal format share one stored record
// (TCharDataArray).
//
// Invariants:
// - The text is never empty: its last character is a blank, the sentinel,
//   which no edit removes and which the writers leave out (only raw HTML is
//   written whole). The caret may stand before it.
// - GetCharData() has exactly one record per character of GetText().
// - An ESC (27) character carries an inline image, a form input or HTML kept
//   verbatim (TStorageObjectVerbatim) in its record's fObject, a CR (13) its
//   TStorageObjectEOL. That element is owned by the character: it goes when
//   the character goes or the text is destroyed. Inline elements are not
//   children of the container.
// - A link or target is one TStorageObjectAnchor shared by the fLink of every
//   character of its run, owned by the run as a whole: it is deleted when no
//   character of the text refers to it any more.
// - The phrase tags kept from a page (TCharData::fKept) are shared by
//   counting, across texts and the clipboard jar; no text owns them.
// - csSelected (bit 31) is the selection highlight; it is never written.
// - Every character of a BLOCKQUOTE, PRE or ADDRESS block carries the style
//   bit that the kind implies (ImpliedStyleOf).
//
// The selection is the half-open range between fSelStart (the anchor) and
// fSelEnd (the end that moves with the caret); they may stand in either order
// until an operation puts them in order.
//
// The class is split by responsibility: the model (characters, formats,
// links, selection, style changes) is TStorageObjectText.cpp; the HTML and
// plain-text writers are TTextWriter.cpp. Layout, line pieces, caret,
// keyboard and commands add their files beside these.

#include "document/TSOLayout.h"
#include "settings/TCharData.h"
#include "text/TCharDataArray.h"
#include "text/TParagraphKind.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class TStorageObjectAnchor;
// The gathering of a text's HTML on its way to the stream (TTextWriter.cpp).
class THtmlSink;

// Find, replace and spelling walk: the two process-wide flags that the text's
// search and word walk share with the view. SearchHitFlag is set to 1 by every
// match and cleared only by the view; SpellWordFlag is the answer of the last
// NextWord of a spelling session.
extern int SearchHitFlag;
extern int SpellWordFlag;

class TStorageObjectText : public TSOLayout
{
  public:
    // One record per character; record i belongs to character i.
    using TCharDataArray = ::TCharDataArray;

    // While one lives, the text writers take the settings they follow (the
    // file line, entities, the end tag of P) as it found them, read once
    // for a whole page rather than once per text. Without one they read
    // them each time. One made inside another keeps the outer one's.
    class TWriteSettings
    {
      public:
        TWriteSettings();
        ~TWriteSettings();
        TWriteSettings(const TWriteSettings&) = delete;
        TWriteSettings& operator=(const TWriteSettings&) = delete;

        bool fUseEntities;
        int fFileLine;
        bool fUseEndP;

      private:
        bool fHeld = false;
    };

    // While one lives, a page is being written from its start: the FONT and
    // B, I and like tags that its raw HTML leaves open are followed, as a
    // browser follows them, and a text read from a page (well nested) writes
    // no tag of its own for a format that an open one gives it already. A
    // reader that kept such a tag around several blocks finds it there once,
    // as the page had it; a character taken out of it writes its own tag
    // again. Outside a page write nothing is open.
    class TPageTags
    {
      public:
        TPageTags();
        ~TPageTags();
        TPageTags(const TPageTags&) = delete;
        TPageTags& operator=(const TPageTags&) = delete;
    };

    // A text holding only the sentinel blank, whose format is that of the
    // kind (implied style bit, heading step). Combine Styles comes from
    // setting 26. The four frame pieces (0 the space above, 1 the space below,
    // 2 and 3 the margins of a block quote) are made when something first
    // places, moves or asks for them, most often the first layout: a page
    // read without a view never needs them.
    TStorageObjectText(TStorageObject* parent, TViewServices* view, int paragraphKind);
    // The same with the Combine Styles setting given: a reader makes a page's
    // texts by the thousand, and asks for the setting once.
    TStorageObjectText(TStorageObject* parent, TViewServices* view, int paragraphKind,
                       int combineStyles);
    // Deletes every inline element and every link once, then the base.
    ~TStorageObjectText() override;
    // A page's texts are made and freed by the thousand, as it is read and
    // closed: their blocks come from a piece pool of the class's own and go
    // back to it for the next text, not to the allocator, which would merge
    // each with its neighbours. The pool's blocks are kept for the process's
    // life.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    // Operations of the element base.
    TElementKind GetKind() override;
    // Writes the text runs: paragraph tag, entities, style tags, FONT SIZE
    // runs, links and inline elements; answers the column. pageFolder goes
    // only to the inline elements and anchors.
    int WriteHtml(std::ostream& out, const std::string& pageFolder, int& column) override;
    // Every kind but raw HTML, whose text is written as it stands, unless
    // the raw HTML was read after an element inside the same CENTER: it
    // goes on in that element's pair.
    bool WritesCenterTags() override
    {
        return fParagraphKind != pkRawHtml || (IsCentered() != 0 && JoinsCenter());
    }
    // The text-only form; line breaks as newlines, images and inputs left out,
    // blanks at or past setting 30 as newlines. Ends in a newline with the
    // column at 0; answers 0.
    int WritePlainText(std::ostream& out, int& column) override;
    int GetSelStart() override;
    int GetSelEnd() override;
    // The base, then every inline element; every anchor moves from the
    // target registry of its old view to that of the new one.
    int SetView(TViewServices* view) override;
    // The base, then every inline element by the same amount.
    void Offset(int dx, int dy) override;
    // The frame pieces exist once the pieces are handed out or placed.
    TPieces& GetManipulationObjects() override;
    int MoveBoxTo(int x, int y) override;
    int MoveBoxToPoint(const TPoint& p) override;
    int SetBoxRect(const TRect& r) override;
    int SetBoxSize(int cx, int cy) override;
    int SetBoxSizeOf(const TSize& size) override;
    // The container's selection, then the caret is placed again.
    void Select() override;
    // No children to pass it to: only fForm. Answers 1.
    int SetForm(TSOLayout* form) override;
    // Whether the selection (or, when empty, the character at fSelStart) is
    // bold / italic: every character from fSelStart up to fSelEnd is looked
    // at until one lacks the bit. fSelStart past the end looks at the last.
    bool IsSelectionBold() override;
    bool IsSelectionItalic() override;
    void ToggleCenter() override;
    // A text has no dialog: answers true.
    bool EditProperties() override;
    // The paragraph kind.
    int GetDescriptionSubKind() override;
    TStorageObjectText* AsText(TStorageObject* e) override
    {
        return e == this ? this : TStorageObject::AsText(e);
    }

    // Own operations.
    // part is 1 for the opening paragraph tag (with the extra attributes),
    // 2 for the closing one; answers the column.
    virtual int WriteParagraphTag(std::ostream& out, int& column, int part);
    virtual int GetParagraphKind();
    // Only the kind changes; the caller fixes the formats and lays out again.
    virtual int SetParagraphKind(int kind);
    // The reader and the import build a text by adding characters here with
    // their records; keep both in step (or use InsertChar / AppendChar).
    virtual TTextChars& GetText();
    virtual TCharDataArray& GetCharData();
    virtual int GetCaret();
    // Makes index the find position and shows the caret before that
    // character in the line that holds it; answers the caret's page position,
    // (0, 0) when no line holds the index (before the first layout).
    virtual TPoint MoveCaretTo(int index, int scroll);
    // Selects the word around the caret (letters and digits, one trailing
    // blank); the caller highlights. Never spans two lines. Answers 1.
    virtual int SelectWord();
    // Puts the selection fields in order; true when no selected character
    // has a link or target (an empty selection answers true).
    virtual bool IsSelectionUnlinked();
    // Adds style bits (with the paragraph's implied bit) to the selection or,
    // when it is empty, to the word at the caret, by the Combine Styles rule:
    // on, the bits join the styles already there; off, they replace them.
    virtual void SetStyleBits(std::uint32_t bits);
    // Removes exactly the given bits, from the selection or the word at the caret.
    virtual void ClearStyleBits(std::uint32_t bits);
    // Deletes the selected characters with their inline elements and the
    // links that no character refers to any more; the caret goes to the
    // selection's start. The caller lays the element out again.
    virtual void DeleteSelection();
    // Every character's heading step.
    virtual void SetSizeStep(int step);
    // Every character loses the implied bit of the present kind and gains
    // bit: call it before the kind changes.
    virtual void SetImpliedStyle(std::uint32_t bit);
    // Exchanges a and b when a >= b.
    virtual void OrderRange(int& a, int& b);
    // The bytes 9 to 13 and the blank.
    virtual bool IsSeparator(char c);
    // The piece index of the line holding index; the first line when none does.
    // Until the line pieces exist every index answers the first line, and
    // MoveCaretTo finds no line: both are to look at the lines once they do.
    virtual int LineAt(int index);
    // Clear / set csSelected from one bound up to the other (either order),
    // never on the sentinel. Neither repaints.
    virtual void ClearSelectedBit(int from, int to);
    virtual void SetSelectedBit(int from, int to);

    // The model's services for the editing code, the reader and the clipboard jar.
    // Number of characters, the sentinel included.
    int GetLength() const { return int(fText.size()); }
    // Inserts c with its record before character index (0 to length - 1).
    // The text takes ownership of format.fObject; format.fLink must be null
    // or an anchor of this text.
    void InsertChar(int index, char c, const TCharData& format);
    // Inserts before the sentinel.
    void AppendChar(char c, const TCharData& format);
    // Inserts count characters before the sentinel, each with the record of
    // the character before them, which must exist and carry no inline
    // element. False, and nothing inserted, while that record is handed out
    // to be changed in place.
    bool AppendSame(const char* chars, std::size_t count);
    // Removes the characters from up to, not including, to (bounds put in
    // order and kept off the sentinel): their inline elements are deleted,
    // and so is each of their links that no remaining character refers to.
    void EraseChars(int from, int to);
    // Whether any character of the text refers to link.
    bool RefersToLink(const TStorageObjectAnchor* link) const;
    // Gives the characters from up to, not including, to the link (null
    // unlinks them); a link that no character refers to afterwards is deleted.
    void SetLink(int from, int to, TStorageObjectAnchor* link);
    // The link of the character at the caret when the character before it has
    // the same link; null at 0 or when they differ. What is typed or inserted
    // at the caret takes it, so typing at either end of a link never extends it.
    TStorageObjectAnchor* GetCaretLink();

    void SetCaret(int index) { fCaret = index; }
    // start is the anchor, end the moving end; no highlight is changed.
    void SetSelection(int start, int end)
    {
        fSelStart = start;
        fSelEnd = end;
    }
    int GetCombineStyles() const { return fCombineStyles; }
    void SetCombineStyles(int on) { fCombineStyles = on; }
    // Whether WriteHtml writes its tags well nested. The reader sets it on
    // every text it makes, so that a page read and saved keeps the elements
    // it had; a text made in the program keeps the historical tag order, in
    // which tags need not nest and whose bytes are part of the page format,
    // until it holds a phrase tag kept from a page (pasted there), which
    // only the nested form writes.
    bool GetNestTags() const { return fNestTags; }
    void SetNestTags(bool on) { fNestTags = on; }
    // The name a preformatted block was read under when that was not PRE
    // (LISTING), written in PRE's place while the block stays preformatted;
    // empty for none. A change of kind drops it.
    const std::string& GetKeptTagName() const;
    void SetKeptTagName(const std::string& name);
    // Whether this raw HTML runs to the end of the page, as a PLAINTEXT
    // does, whose content is everything after its tag: it is written with
    // nothing after it, and the page writes nothing after it either.
    bool GetRunsToPageEnd() const { return fRunsToPageEnd; }
    void SetRunsToPageEnd(bool on) { fRunsToPageEnd = on; }
    // Whether this raw HTML stood right before text, with no white space
    // between: it is written with no blank or line end after it, which a
    // browser would show as a space there.
    bool GetJoinsNextText() const { return fJoinsNextText; }
    void SetJoinsNextText(bool on) { fJoinsNextText = on; }
    // Whether nothing may be written after the text: it is raw HTML that
    // runs to the end of the page, or its last character is an element whose
    // content does. Such a text is written up to that element's last byte.
    bool EndsPage() const override;

    // ---- Paragraph, style and link and target commands ---------------------
    // (TStorageObjectTextCommands.cpp) Unless said otherwise a command ends
    // with the caret placed again at fCaret; relayout means the container's
    // RelayoutChild(this), which also marks the page modified and repaints.

    // Paragraph kinds. The implied style bit of the old kind goes before the
    // kind changes. Only Cm12Point turns the line breaks of a PRE block back
    // into plain breaks; the others leave them as newlines.
    void CmStartParagraph() override;     // P, heading steps kept
    void CmAddressBlock() override;       // ADDRESS, heading steps kept
    void CmFormatWholeElement() override; // as CmHeading1
    void CmHeading1() override;
    void CmHeading2() override;
    void CmHeading3() override;
    void CmHeading4() override;
    void CmHeading5() override;
    void CmHeading6() override;
    // P with step 0; the implied bit stays on the characters.
    void CmHeaderToPlain() override;
    // P with step 0; nothing at all (not even a relayout) on a P block.
    void Cm12Point() override;
    // PRE, or back to P (Cm12Point) from PRE.
    void CmMonospace() override;
    // BLOCKQUOTE, or back to P (Cm12Point) from BLOCKQUOTE.
    void CmIndent() override;

    // Character styles: SetStyleBits / ClearStyleBits of one bit.
    void CmBold() override;
    void CmBoldOff() override;
    void CmItalic() override;
    void CmItalicOff() override;
    void CmUnderline() override;
    void CmUnderlineOff() override;
    void CmTt() override;
    void CmTtOff() override;
    void CmEm() override;
    void CmEmOff() override;
    void CmCite() override;
    void CmCiteOff() override;
    void CmStrong() override;
    void CmStrongOff() override;
    void CmCode() override;
    void CmCodeOff() override;
    void CmSamp() override;
    void CmSampOff() override;
    void CmKbd() override;
    void CmKbdOff() override;
    void CmVar() override;
    void CmVarOff() override;
    void CmDfn() override;
    void CmDfnOff() override;
    void CmBlink() override;
    void CmBlinkOff() override;
    // The selection keeps only the kind's implied bit and its highlight, and
    // loses its FONT SIZE and its kept phrase tags; size step and links stay.
    // Nothing without a selection.
    void CmPlain() override;
    // Switch the Combine Styles rule of this element; nothing is redrawn.
    void CmCombineStylesOn() override;
    void CmCombineStylesOff() override;
    // Make link: a new anchor over the selection through the anchor's own
    // dialog, when setting 43 asks for it; the selection ends empty.
    void CmCreateHyperlink() override;

    // The inline element at the caret. CmDeleteObject deletes an image or a
    // form input there after the question of setting 14, with its character;
    // the caret keeps its index and is not placed again.
    void CmDeleteObject() override;
    // Image commands reach the image at the caret, then the caret is placed;
    // without an image there nothing happens.
    void CmImageAlignAbsBottom() override;
    void CmImageAlignAbsMiddle() override;
    void CmImageLayout() override;
    void CmImageFormat() override;
    void CmImageAlignBaseline() override;
    void CmImageAlignBottom() override;
    // The image's own command, or a form input's properties.
    void CmChangeImage() override;
    void CmImageAlignLeft() override;
    void CmImageAlignMiddle() override;
    void CmImageAlignDefault() override;
    void CmImageModeOne() override;
    void CmImageModeTwo() override;
    void CmImageAlignRight() override;
    void CmImageAlignTextTop() override;
    void CmImageAlignTop() override;
    void CmImageResize() override;
    void CmImageNoOp() override;
    void CmImageToolA() override;
    void CmImageToolB() override;
    void CmImageToolC() override;
    void CmImageToolD() override;
    void CmImageToolE() override;
    void CmImageToolF() override;
    void CmImageToolEnd() override;

    // Puts an inline element (image, form input, page counter; made with
    // this text as parent) on a new ESC character at the caret, in the
    // caret's link and format; relays out when refresh is set; the caret
    // moves past it with the selection empty. Answers true.
    bool InsertChild(TStorageObject* element, int refresh, int deleteOnCancel) override;
    // Inline elements go with CmDeleteObject: does nothing, answers null.
    TStorageObject* DeleteCurrentChild() override;

    // Link and target commands over the selection, trimmed of blanks at
    // both ends; the dialogs are the anchor's (TStorageObjectAnchor::RunDialog).
    void CmCreateTarget() override;
    void CmLinkWithinPage() override;
    void CmLinkToPage() override;
    void CmLinkToUrl() override;
    void CmLinkToEmail() override;
    // Frees the whole run of every link met from fSelStart up to and
    // including fSelEnd, and deletes each link no character carries any more.
    void CmUnlink() override;

  protected:
    // The inline element on the caret's character, or null.
    TStorageObject* InlineElementAtCaret();
    // Calls command on the image at the caret and places the caret.
    void ForwardToImage(void (TStorageObject::*command)());
    // Gives every line break of the text the CLEAR code.
    void SetLineBreakClear(int code);
    // Makes the text a heading of kind (pkH1 to pkH6) with its size step.
    void ChangeToHeading(int kind);
    // The course shared by the five make commands; dialogId is a TLinkDialogId.
    void MakeAnchorOverSelection(int dialogId);
    // Gives characters from up to, not including, to the link, and every
    // inline image among them the linked mark.
    void LinkRange(int from, int to, TStorageObjectAnchor* link, int linkedMark);

  public:
    // ---- end of paragraph, style and link and target commands --------------

    // ---- Layout and painting (TStorageObjectTextLayout.cpp) ----------------
    // The pieces: 0 the space above, 1 the space below, 2 and 3 the margins
    // of a block quote, from 4 on one TMOText per line, top to bottom.

    // How a measured run ended: the answer of MeasureRun and the line
    // fillers. Codes below rbLineEnd are runs a line may hold.
    enum TRunBreak : std::uint32_t {
        rbWord = 0x1,           // a word; the index names its last character
        rbBlank = 0x2,          // one blank
        rbTab = 0x4,            // one tab, as wide as a blank
        rbInput = 0x10,         // a form input
        rbImage = 0x110,        // an image
        rbLineEnd = 0x20000000, // a line break, or an object character without a usable element
        rbTextEnd = 0x40000000, // the sentinel, or an index past the last character
    };
    static constexpr int kFirstLinePiece = 4;
    // Makes the four frame pieces when they do not exist yet. Until then
    // every piece would be an empty rectangle at the origin, which touches,
    // contains and paints nothing.
    void MakeFramePieces();

    // Lays the element out at its container's current y between left and
    // right (-1 keeps an edge), makes its lines, places its inline elements
    // and sets the container's current y below its space below.
    int Layout(int left, int right) override;
    // Marks the children only: a text's own pieces are never asked whether
    // they are marked, and its layout renews or places every one of them.
    void ResetLayout() override;
    // No block stands above the element in its part of the flow, so it takes
    // no space above: it is its container's first child, and that container
    // is no list item below another.
    bool OpensTheFlow();
    // Paints the pieces that meet clip (page coordinates); the lines paint
    // the inline elements.
    void Paint(TDC& dc, const TRect& clip) override;
    // An inline element that answers true answers for the text; else its pieces.
    bool ContainsPoint(const TPoint& p) override;
    bool IntersectsRect(const TRect& r) override;
    // The widest piece and the summed heights, the block quote margins left out.
    TSize GetExtent() override;
    int GetTop() override;           // top of the space above
    int GetContentTop() override;    // top of the first line
    int GetContentBottom() override; // bottom of the last line
    int GetBottom() override;        // bottom of the space below

    // Summed widths of pieces first to last (last cut to the last piece).
    virtual int MeasureLines(int first, int last);
    // Fills one word-wrapped line from index within width pixels; on return
    // index is the line's last character. Answers the break code of the run
    // that ended the line.
    virtual std::uint32_t FillLine(TDC& dc, int& index, int width);
    // The same for preformatted text: only line breaks end a line; a line
    // wider than width widens the element and the page.
    virtual std::uint32_t FillPreLine(TDC& dc, int& index, int width);
    // A line whose pen went past the right edge widens the element (and,
    // through the container, the page) to the pen.
    void WidenToPen();
    // Fills one line and appends its TMOText, placed at top.
    virtual std::uint32_t MakeLine(TDC& dc, int& index, int width, int top);
    // Whether the lines of the last layout are what filling them again
    // within width would make: the records and fonts are as they were then
    // and every choice the filling made holds for width.
    bool LinesHoldFor(int width) const;
    // Places those lines again from y down, as a layout would fill them;
    // false, with nothing changed, when a piece after the frame is no line.
    bool PlaceLinesAgain(int& y, int width);
    // No later layout takes the lines as they are.
    void ForgetFit()
    {
        if (fLayout)
            fLayout->fFitHigh = INT_MIN;
    }
    // Layout's end, the lines laid from top down to y: the rectangle, the
    // space below, a block quote's margins and the container's pen.
    int FinishLayout(TDC& dc, int top, int y, int margin);
    // Measures the run at index, adding its width to width; on return index
    // names the run's last character.
    virtual std::uint32_t MeasureRun(TDC& dc, int& index, int& width);
    // MeasureRun's work, called inline by the line fillers.
    std::uint32_t MeasureNextRun(TDC& dc, int& index, int& width);
    // The line fillers' words and blanks of the stretch measured last in the
    // line's font, taken without MeasureNextRun; true when one of them ended
    // a line that wraps.
    bool FillInStretch(int& index, int& next, int& accepted, int width, bool wraps);
    // After an edit at the caret that changed the number of characters by
    // delta: refills the lines from the one above the caret's line until one
    // starts where it did (shifted) with its height, shifts the ranges of the
    // rest and repaints in place; when the element's size or a line's height
    // changed, or the lines no longer cover the text, the container lays it
    // out again. fCaret names the edited character: call it before moving
    // the caret past what was typed (a caret already moved past the last
    // line counts for the last line).
    virtual void Reflow(int delta);

    // ---- end of layout and painting ----------------------------------------

    // ---- Find, replace and spelling walk (TStorageObjectTextSearch.cpp) ----
    // The search starts at fSearchPos and goes forward only; with FR_WHOLEWORD
    // the search text is the word with one blank before and one after it (the
    // view adds them). A match is selected and highlighted, and the caret
    // stands after it. The flags are platform/FindReplaceFlags.h's.
  public:
    // Finds and selects the next match in the rest of the element; without
    // one the next search here starts again at the beginning (false).
    bool FindNext(const std::string& findText, unsigned flags) override;
    // Replaces the selected characters, whatever they hold, by replacement
    // (with nothing selected only the first match is selected), then finds
    // the next match. The element is not laid out again: the caller refreshes.
    bool Replace(const std::string& findText, const std::string& replacement,
                 unsigned flags) override;
    // Every match from the element's first character on; each search goes on
    // after the text just put in. True unless findText is empty.
    bool ReplaceAll(const std::string& findText, const std::string& replacement,
                    unsigned flags) override;
    // The spelling walk: the next word (a letter, then letters and
    // apostrophes; at most kMaxSpellWord characters) into buffer, selected and
    // highlighted; false when no word is left, and the walk of this element
    // restarts at 0. Given EndOfWalk() it only clears the word's highlight
    // and places the caret again (false): the session ends.
    bool NextWord(std::string& buffer) override;
    // Restarts the walk at the first character (pos is not used).
    void SetSpellPos(int pos) override;

    // The buffer whose address tells NextWord that the spelling session ends;
    // what an element writes into it is thrown away.
    static std::string& EndOfWalk();
    // The word buffer of a spelling session holds 256 bytes, its zero included.
    static constexpr int kMaxSpellWord = 255;
    // ---- end of find, replace and spelling walk -----------------------------

  protected:
    // Deletes an inline element that leaves the text with its character.
    void DeleteInlineElement(TStorageObject* element);
    // Deletes link when no character refers to it any more.
    void DeleteLinkIfUnused(TStorageObjectAnchor* link);
    // Character i's record, read only: the model changes records through
    // TCharDataArray::Set and Change, which keep equal records shared.
    const TCharData& Record(std::size_t i) const { return fCharData[i]; }
    // Clears bits on the characters from up to, not including, to.
    void ClearBits(int from, int to, std::uint32_t bits);
    // The answer of IsSelectionBold and IsSelectionItalic for one bit.
    bool SelectionHasStyle(std::uint32_t bit);
    // Lays this element out again through its container, then places the caret.
    void RelayoutInParent();
    // The characters of WriteHtml with their tags, the tags closed at the
    // end: in the fixed order of links, FONT and styles, where tags need not
    // nest, or (fNestTags) well nested.
    void WriteOrderedRuns(THtmlSink& out, const std::string& pageFolder, int& column);
    void WriteNestedRuns(THtmlSink& out, const std::string& pageFolder, int& column);
    // The characters from up to end, characters known to share one record,
    // each with the inline element on it, inside the tags already written.
    void WriteStretch(THtmlSink& out, const std::string& pageFolder, int from, int end,
                      bool entities, int fileLine, int& column);
    // WriteParagraphTag into the bytes of the text being written.
    int PutParagraphTag(THtmlSink& sink, int& column, int part);

    // What a layout keeps of the text, between its passes and during one.
    // A page read without a view never lays its texts out: this stands out
    // of line, made at the first layout, rather than in every text.
    struct TLayoutState {
        std::uint32_t fRunBreak = 0; // layout scratch, with those below
        // A block quote's margins have a size (the last layout was one's).
        bool fMarginsShown = false;
        // The lines the last layout kept (see fFitLow) end in line breaks.
        bool fFitBreaks = false;
        // The right edge the last layout began to wrap at. A word too wide
        // for its line moves fRightEdge past it, and the lines after that
        // word wrap at the wider edge; such an element is laid out again as
        // a whole.
        int fWrapRight = 0;
        // Scratch state of one layout pass.
        int fLineHeight = 0;
        int fLineDescent = 0;
        int fPenY = 0;
        int fPenX = 0;
        int fRunWidth = 0;
        int fLineWidth = 0;
        // The lines of the last layout hold for every width from fFitLow up
        // to, not including, fFitHigh while the records count fFitChanges
        // and the fonts fFitFonts; fFitPen is where the pen stood after the
        // last line, from the left edge. A text with inline elements other
        // than line breaks keeps none.
        int fFitLow = 0;
        int fFitHigh = INT_MIN;
        std::uint32_t fFitChanges = 0;
        std::uint32_t fFitFonts = 0;
        int fFitPen = 0;
        // Texts are laid out by the ten thousand: from a pool.
        static void* operator new(std::size_t size);
        static void operator delete(void* block, std::size_t size) noexcept;
    };
    // The layout state, made when first asked for.
    TLayoutState& Lay() { return fLayout ? *fLayout : MakeLayoutState(); }
    TLayoutState& MakeLayoutState();

    // A page holds texts by the ten thousand: the fields are in an order
    // that leaves no holes between them, and what few texts hold stands
    // out of line.
    // The flags first: they fill what the container's last flag leaves of
    // a word.
    bool fNestTags = false;
    bool fRunsToPageEnd = false;
    bool fJoinsNextText = false;
    int fParagraphKind;
    int fSelStart = 0;
    int fSelEnd = 0;
    int fCaret = 0;
    int fCombineStyles;
    int fDragging = 0;
    TTextChars fText;
    TCharDataArray fCharData;
    // Null for none.
    std::unique_ptr<std::string> fKeptTagName;
    // The frame pieces, made in one block with their first layout; the
    // first kFirstLinePiece pieces point into it.
    struct TFramePieces;
    std::unique_ptr<TFramePieces> fFramePieces;
    std::unique_ptr<TLayoutState> fLayout;

    // ---- Caret, selection, mouse and keys ----------------------------------
    // (TStorageObjectTextCaret.cpp: caret, selection and mouse;
    // TStorageObjectTextKeys.cpp: keys, typing, deleting and the clipboard.)
    // Points are page coordinates. Every operation ends with the caret
    // placed by MoveCaretTo.
  public:
    // A click places the caret at the nearest character boundary and starts
    // a drag; the drag extends the selection from where the button went
    // down; a release over an inline element (with no selection) selects
    // that element's character (answer 1).
    int MouseMove(unsigned flags, const TPoint& p) override;
    int LButtonDown(unsigned flags, const TPoint& p) override;
    int LButtonUp(unsigned flags, const TPoint& p) override;
    // Edits the link under the caret, hands the click to the inline element
    // there, or selects the word at the caret.
    int LButtonDblClk(unsigned flags, const TPoint& p) override;
    // The element's context menu (the caret stays), or the inline element's
    // own when the click is on one (the caret goes before it).
    int RButtonDown(unsigned flags, const TPoint& p) override;
    // Inline elements are not children: both answer 0.
    int RButtonDblClk(unsigned flags, const TPoint& p) override;
    int RButtonUp(unsigned flags, const TPoint& p) override;
    // An inline element under the point answers; else the moving cursor (5)
    // while an element is being moved; else the line's I-beam.
    int CursorAtPoint(const TPoint& p) override;
    int CursorInRect(const TRect& r) override;
    // The base refresh, then the caret again when this element is selected.
    void Refresh(int erase) override;
    // Drops a non-empty selection (caret back to 0); an empty one keeps the caret.
    void Deselect() override;
    void RestoreCaret() override;
    // The pop-up of menu 19 for raw HTML, else of menu 10 (no selection,
    // with "Delete this text element" appended) or 11; "Center" is checked
    // when the element is centred. p is in page coordinates.
    void ShowContextMenu(const TPoint* p) override;
    // Caret keys (Shift extends the selection), Backspace, Delete, Insert
    // and the Ctrl+Shift style shortcuts. Modifiers are asked of IsKeyDown.
    void KeyDown(unsigned key) override;
    // character is one code page 1252 byte: a value above 255 is a character
    // the code page lacks and is not inserted. Enter inserts a line break;
    // Tab only in preformatted text; nothing while Ctrl is held. Typing
    // overwrites while the status bar shows overtype, except on the last
    // real character and the sentinel.
    void Char(unsigned character, unsigned repeatCount, unsigned flags) override;
    void CmCopy() override;
    void CmCut() override;
    // Pastes at the caret; the selected characters are replaced and the
    // caret stands at the start of what was pasted.
    void CmPaste() override;

    // Copies the selection through the application's clipboard jar; asks
    // once before leaving form inputs behind. The jar's answer (false when
    // the user said No or there is no jar).
    virtual bool CopySelection();
    // Paints every line again now, with the caret hidden.
    virtual void RepaintLines();

  protected:
    // The line piece (index from kFirstLinePiece) whose box contains p, or -1.
    int LineAtPoint(const TPoint& p);
    TMOText* LinePiece(int pieceIndex);
    // Clears the highlight of a non-empty selection and repaints, then an
    // empty selection at the caret.
    void CollapseSelection();
    // The highlight moves to fSelStart..p, the caret and fSelEnd to p.
    void ExtendSelectionTo(int p);
    // The caret to p, collapsing or extending the selection.
    void MoveCaretKey(int p, bool extend);
    // Caret one line up (-1) or down (+1) by character count; false on the
    // first / last line.
    bool MoveCaretLine(int direction, bool extend);
    void DeleteBackwards();
    void DeleteForwards();
    // What both delete keys do first: a text holding only its sentinel blank
    // asks the view to delete the element, a selection is deleted. True when
    // either happened and the key is done.
    bool DeleteEmptyOrSelection();
    // Removes character index with its inline element and the link no
    // other character refers to, then reflows or lays the element out.
    void RemoveChar(int index);
    // The format pasted text takes where the clipboard has none of its own.
    TCharData PasteTemplate();
    // ---- end of caret, selection, mouse and keys ---------------------------
};
