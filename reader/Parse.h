#pragma once
// The HTML reader: turns a page read from a stream into the element tree. It
// is a single-pass reader without a token stream: one character source with
// push-back, small readers for tag names, attribute names, values and
// character references, and a main loop (ParseContent) that dispatches on tag
// ids to the text, block and verbatim readers and to the element readers.
// Lists, list items and forms are read by nested readers that share the
// character source and the current character format and end at their own end
// tag. What the model does not hold is kept verbatim (as raw HTML text, the
// page's head text or an element's extra attribute text).
//
// The reader never reports an error: every input yields a tree. Input is
// treated as hostile: tag names, attribute names and references are cut at
// kMaxItemLength characters, nesting is bounded by kMaxNesting, and every
// loop ends at the end of the input. Attribute values and tags are read
// whole, so that what the page says is kept: what they take is bounded by
// the size of the input.
//
// The members are split by responsibility: the character source, attributes
// and main loop are Parse.cpp; text runs, blocks, raw HTML, the head and
// comments are ParseText.cpp; the readers of the elements that tags make are
// ParseElements.cpp.

#include "document/TNamesFromFile.h"
#include "platform/CodePage1252.h"
#include "platform/LargeBlocks.h"
#include "reader/TPutBack.h"
#include "settings/TCharData.h"
#include "settings/TKeptTag.h"
#include "text/TCharDataArray.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class TSOLayout;
class TStorageObject;
class TStorageObjectAnchor;
class TStorageObjectEOL;
class TStorageObjectMain;
class TStorageObjectText;
class TURL;
class TViewServices;

// Attribute codes (Parse::AttributeCode). Codes 19 to 24, 31, 34 and 39 are
// recognised but modelled by no element: such attributes are kept as extra
// attribute text like unknown ones.
enum TAttributeCode : int {
    acNONE = 0,
    acSRC = 1,
    acALIGN = 2,
    acNAME = 3,
    acHREF = 4,
    acALT = 5,
    acBGCOLOR = 6,
    acTEXT = 7,
    acLINK = 8,
    acVLINK = 9,
    acALINK = 10,
    acBACKGROUND = 11,
    acSIZE = 12,
    acWIDTH = 13,
    acNOSHADE = 14,
    acBORDER = 15,
    acHEIGHT = 16,
    acVSPACE = 17,
    acHSPACE = 18,
    acCOLSPAN = 19,
    acROWSPAN = 20,
    acVALIGN = 21,
    acNOWRAP = 22,
    acCELLSPACING = 23,
    acCELLPADDING = 24,
    acACTION = 25,
    acCHECKED = 26,
    acCOLS = 27,
    acENCTYPE = 28,
    acISMAP = 29,
    acMAXLENGTH = 30,
    acMULTIPLE = 31,
    acMETHOD = 32,
    acROWS = 33,
    acSELECTED = 34,
    acTYPE = 35,
    acVALUE = 36,
    acSTART = 37,
    acCLEAR = 38,
    acDULK_BLINK = 39,
};

class Parse
{
  public:
    // GetChar's answer at the end of the input: distinct from every byte, and
    // put back like any character.
    static constexpr int kEndMark = -1;
    // No tag name, attribute name or reference is read beyond this many
    // characters; the rest reads as if the item had ended there.
    static constexpr int kMaxItemLength = 65535;
    // A text element made by the reader holds at most this many characters
    // (a following blank may add one); the text goes on in a new element.
    static constexpr int kMaxRunLength = 15000;
    // Readers nested deeper than this are not made: the tag of a list, list
    // item or form is then kept verbatim.
    static constexpr int kMaxNesting = 200;
    // Kept phrase tags and FONT levels open at once; the attributes of a
    // phrase tag met deeper are dropped, as the model does not hold them.
    static constexpr int kMaxKeptDepth = 64;
    static constexpr int kMaxFontLevels = 256;
    // The lists, one nested in an item of the other, through which a FONT or
    // style tag opened around or between the items of the outermost is
    // followed to its end tag. A browser moves a formatting tag out of at
    // most eight elements around its end tag, a list and its item each
    // counting one, and so gets through four lists.
    static constexpr int kMaxListFontLevels = 4;

    // A top-level reader: the shared state (push-back, character format,
    // current form, nesting depth) starts afresh. target receives the
    // elements; view may be null (a page read without being shown). The page
    // root is the view's, else target when it is a page root, else none.
    // endCode is 0 for a page; a reader made for one element's content gets
    // that element's start-tag id and ends at its end tag.
    Parse(std::istream& source, TSOLayout* target, TViewServices* view, int endCode);
    // Deletes the pending raw text; a top-level reader also drops what was
    // put back.
    ~Parse();
    Parse(const Parse&) = delete;
    Parse& operator=(const Parse&) = delete;

    // Reads until the end of the input or the reader's end tag, appending
    // every element made to the target's children.
    void ParseContent();
    // Reads the whole input as plain text instead (TTextImport): paragraphs
    // appended to the target's children, nothing read as HTML.
    void ImportText();

    // The folder against which relative links are made full, with a trailing
    // '/': by default the folder of the view's document, else that of the
    // page root's document path, else empty (links stay as written).
    void SetPageFolder(const std::string& folder);
    const std::string& GetPageFolder() const;

    // The character source. Every CR byte is dropped (a page is read in text
    // mode), and a NUL or ESC byte reads as a blank: ESC stands for an inline
    // element in the text model and cannot be text. A character put back
    // and the plain byte next in the page are answered inline (a run ends
    // before the tag that ends it, which is read again from what was put
    // back: a name's length at nearly every block); everything else by
    // ReadNextChar.
    int GetChar()
    {
        TSharedState& state = *fState;
        if (!state.pushBack.empty()) {
            const int c = state.pushBack.front();
            state.pushBack.pop_front();
            return c;
        }
        if (state.pagePos < state.page.size()) {
            const int c = static_cast<unsigned char>(state.page[state.pagePos]);
            if (c != '\r' && c != 0 && c != 27) {
                ++state.pagePos;
                return c;
            }
        }
        return ReadNextChar();
    }
    // What GetChar would answer next, left to be read: looked at where it
    // stands when it can be, else read and put back. Asked after nearly
    // every "<" and tag name, so the usual answer is given inline.
    int PeekChar()
    {
        const TSharedState& state = *fState;
        if (!state.pushBack.empty())
            return state.pushBack.front();
        if (state.pageBegun && state.pagePos < state.page.size()) {
            const int c = static_cast<unsigned char>(state.page[state.pagePos]);
            if (c != '\r' && c != 0 && c != 27)
                return c;
        }
        return ReadAndPutBack();
    }
    // PeekChar's way for what does not stand as read in the page.
    int ReadAndPutBack();
    // The bytes 9 to 13 and the blank.
    static bool IsSpace(int c) { return (c >= 9 && c <= 13) || c == ' '; }
    // The bytes after a tag's name that the shortcuts past ReadTagName take for
    // its end; after any other, the name is read in full.
    static bool EndsTagNameAsItStands(int c)
    {
        return c == '>' || c == ' ' || c == '\t' || c == '\n' || c == '/';
    }
    // Reads up to the first character that is not white space (or the end
    // mark) and puts that one back at the front.
    void SkipSpace();
    // The same, keeping what it passed over in blanks.
    void SkipSpace(std::string& blanks);
    // After a "<": whether a tag begins, as a browser decides it (a letter,
    // "/", "!" or "?" follows); any other "<" is text ("a < b", "<3").
    bool TagFollows()
    {
        // The byte next in the page is looked at where it stands, so that the
        // name after it is read from the page in one go.
        const int c = PeekChar();
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/' || c == '!' || c == '?';
    }
    // Inside a tag, reading nothing: whether the end of the page comes before
    // the ">" that ends it. Quotes after "=" hold a ">" only in a tag with
    // values (not in "<?...>", which the first ">" ends).
    bool TagRestCutOff(bool values = true) const;
    // Looks ahead, reading nothing: the index in names of the first that
    // starts a tag ahead ("<" and the name in any case, ended as
    // ReadTagName ends it), or -1 when none does before the end. A caller
    // scans only up to the next tag of its own kind, so that a page is
    // scanned about once however many such tags it holds. inTag: what is
    // read next is the rest of a tag whose name was read, which is no markup.
    // takes, when given, is asked about each tag of names met in turn (its
    // index) and answers false to look on past it.
    int FirstTagAhead(const std::vector<const char*>& names, bool inTag = false,
                      const std::function<bool(int)>& takes = {});
    // Right after the name of a tag read: whether only white space and the
    // end tags of the body and the page follow that tag.
    bool OnlyPageEndAhead();
    // Right after the name of a start tag read: the characters up to and
    // including the ">" of the end tag that ends it in a browser, read by
    // nothing, or 0 when none does before the end. Tags of its name inside
    // are counted. Inside a wall, as in a browser, a wall's end tag ends the
    // innermost wall open only if it is of its name, and a table's ends the
    // innermost table with all it holds; the content of what a browser reads
    // as text holds no tag, and a PLAINTEXT's runs to the end of the page.
    // A map's end tag ends it only when no wall is open inside it, unless
    // not wallsInMap, where its walls are taken for none, as for a map that
    // cannot hold what a wall left open holds.
    // With paragraphEnds, also 0 when a tag that ends a paragraph in a
    // browser stands before it outside the walls it holds (in quirks mode a
    // table is a wall there). paragraphGoesOn, when given, tells whether text
    // or a tag that stands in text follows the end tag before the paragraph
    // ends.
    std::size_t ElementLengthAhead(const std::string& name, bool paragraphEnds,
                                   bool* paragraphGoesOn = nullptr, bool wallsInMap = true);
    // Right after the name of a start tag read, for one that no end tag
    // closes before the page ends: the characters that a browser keeps
    // inside it, up to the body's end tag or the end of the page (npos for
    // all that is left), and in closers the end tags that close what is then
    // open inside it, itself last, so that what follows stands where a
    // browser put it. Content that a browser reads as text and the page never
    // ends holds the rest of the page, and its end tag comes first. With
    // paragraphEnds (a map, which walls in nothing but the walls it holds) it
    // also ends where its paragraph ends, outside its walls. A PLAINTEXT
    // inside, whose text runs to the end of the page, gives npos and no
    // closers in a block of the body itself, where fRestIsText tells so, and
    // 0 elsewhere, so that it is left as it stands; so does, in a map, an end
    // tag the walk would take for another's. 0 too when the end of the page
    // cuts off its own start tag, which makes nothing.
    std::size_t OpenElementLengthAhead(const std::string& name, bool paragraphEnds,
                                       std::string& closers);
    // Whether "</" and name (any case, CRs dropped as GetChar drops them)
    // stand anywhere ahead, tag or not. When they do not, no look-ahead for
    // that end tag can find it, and none need walk the rest of the page.
    bool EndTagTextAhead(const std::string& name);
    // A character just read goes back in front of what waits put back: it
    // came from there, or from the page when nothing waited.
    void PutBackFront(int c);
    void PutBackEnd(int c);
    // Whether a browser lays the page out in quirks mode: it has no
    // document type, or one that asks for it. A table then stands inside
    // a paragraph, which it ends in any other mode.
    bool InQuirksMode() const;

    // After "<": appends the characters up to white space, ">" or the end
    // mark, case kept, "/" included; the stopping character is put back at
    // the end.
    void ReadTagName(std::string& name);
    // ReadTagName into an empty name, answering TagIdFromName of it.
    int ReadTagNameAndId(std::string& name);
    // Keeps the name of a tag about to be read with its id, for
    // ReadTagNameAndId.
    void KeepTagName(const char* name, std::size_t length, int id) const;
    // SkipSpace, then reads up to and including the ">" that ends the tag
    // (one inside a quoted value does not); what stood before it is
    // appended to collect when one is given.
    void SkipTag(std::string* collect = nullptr);
    // The same without skipping white space first, and only quotesHold
    // makes quoted values hold a ">". Answers the quote that the end of the
    // input left open, or 0.
    int ReadToTagEnd(std::string* collect, bool quotesHold);
    // Puts "<" and name back at the front, so that the tag is read again.
    void PushBackTag(const std::string& name);
    // The same for a tag whose id is known, which the next ReadTagNameAndId
    // of it answers without looking it up.
    void PushBackTag(const std::string& name, int id);
    // Appends every character up to the ">" that ends the tag (or the end
    // mark, which also closes a quoted value left open), then ">". text
    // starts the tag ("<" and its name): a name that starts with no letter
    // makes no tag for a browser, and its quotes hold nothing. The tag
    // starts at start in text, after what text held already.
    void ReadRestOfTag(std::string& text, std::size_t start = 0);

    // name holds its first character; appends up to white space, "=", ">" or
    // the end mark, which is put back.
    void ReadAttributeName(std::string& name);
    // The code of an attribute name, ignoring case; 0 for every other name.
    static int AttributeCode(const std::string& name);
    // An optional "= value", quoted or bare, appended to value. A ">" ends a
    // bare value and is left for the tag; inside quotes it is part of the
    // value. The first decodes character
    // references; the second (for links) keeps "&" as it stands.
    void ReadAttributeValue(std::string& value);
    void ReadUrlValue(std::string& value);
    // After "&": text becomes "&" and what follows up to ";" (consumed), "<",
    // white space or the end mark (put back). Inside an attribute value
    // (quote is its quote character, or 0 for a bare value) the reference
    // also ends at ">" and at the value's closing quote, left in place.
    // Answers whether ";" closed the reference.
    bool ReadEntity(std::string& text);
    bool ReadEntity(std::string& text, int quote);

    // Keeps an attribute the element does not model, or a repeat of one it
    // does, in the element's extra attribute text: NAME, or NAME = "value"
    // with the value as written, entries separated by one blank.
    void KeepAttribute(TStorageObject* element, const std::string& name);
    // The same with the value already read, as written.
    void KeepAttributeValue(TStorageObject* element, const std::string& name,
                            const std::string& value);
    // The leading decimal number of a value, an optional sign allowed; 0 when
    // there is none. Bounded to int, so that no page can overflow it.
    static int LeadingNumber(const std::string& value);
    // A repeat of an attribute the element already read: kept under name
    // when the first value is written back (firstWritten), else it goes, as
    // written alone it would stand first and read back in the first one's
    // place, where a browser ignores it.
    void KeepRepeat(TStorageObject* element, const std::string& name, bool firstWritten);
    // When field is -1 (absent): reads the value and stores its
    // LeadingNumber and answers true; otherwise keeps the attribute under
    // name (KeepRepeat: the element writes no value below leastWritten) and
    // answers false.
    bool ReadIntAttribute(TStorageObject* element, int& field, const char* name,
                          int leastWritten = INT_MIN);
    // When field is empty, appends the value; otherwise keeps the attribute.
    void ReadStringAttribute(TStorageObject* element, std::string& field, const char* name);
    // When the link is empty, reads the value undecoded and sets the link
    // against the page folder; otherwise keeps the attribute.
    void ReadUrlAttribute(TStorageObject* element, TURL& field, const char* name);

    // ALIGN (TAlignCode) and a list's or item's TYPE (TListType): when field
    // is not -1 the attribute is kept under name and the answer is false;
    // otherwise the value's word is looked up into field (-1 when unknown)
    // and the answer is true. The element writes no ALIGN code above
    // lastWritten (KeepRepeat). word, when given, gets the value as written.
    bool ReadAlign(TStorageObject* element, int& field, const char* name, int lastWritten,
                   std::string* word = nullptr);
    bool ReadListType(TStorageObject* element, int& field, const char* name);
    // After ReadAlign of a picture's or an image field's ALIGN (word: as
    // written): keeps the words a browser centres by that it writes none for.
    void KeepCenteringAlign(TStorageObject* element, const std::string& name, int field,
                            const std::string& word);

    // The end code is that of a list item (LI, DT, DD) / of a list (UL, OL, DL).
    bool IsItemReader() const;
    // An item reader with a CENTER open that began in it after other
    // content: the items begun before that CENTER ends stand inside it.
    bool HoldsItemsInCenter() const;
    bool IsListReader() const;
    // Reads a form among the body's blocks, or a list item, that holds
    // nothing yet: a FONT or style tag read first there may stand in it as
    // a list's may stand between its items, as a browser keeps a copy of an
    // outer tag in the form and the tag itself around the item's blocks.
    bool ReadsContainerStart() const;

    // Text, block and verbatim readers.
    // A block tag's text (id 0: text met at the top of a reader), then the
    // plain text that follows the block up to the next tag that ends a run.
    // A PRE that holds a table or another block is kept whole as raw HTML.
    void ReadBlock(int id);
    // One text element of the kind, within the block of id (or 0).
    void ReadTextRun(int id, int kind);
    // Sets the style bit of a style start tag or clears that of its end tag.
    // A start tag's attributes are kept around the characters that follow,
    // as written; its end tag ends them with the bit.
    void SetFormatFlag(int id, bool betweenBlocks, bool inBlock);
    // What a style tag's end tag does once read: id is the end tag's id.
    void EndStyleTag(int id, bool inBlock);
    // Makes the pending raw text into a raw HTML text element.
    void FlushPending();
    // A CENTER begins: the one around it (if any) is taken up again when it
    // ends, so that what follows the inner one is centred as before it.
    void BeginInnerCenter();
    void EndInnerCenter();
    // Gives element the centring of the CENTER being read and its attributes.
    void CenterElement(TStorageObject* element);
    // The start tag of the CENTER being read, with its attributes.
    std::string CenterStartTag() const;
    void LeaveOuterStartsOutOfCenter();
    // What was read runs as text to the end of the page, as a PLAINTEXT's
    // does: nothing written after it ends the tags it stands in, nor a
    // heading the page never ends, nor a tag between a list's items, which
    // stands around the items from its start tag on. Read back, that end
    // tag would be the text, and one more would follow at every save.
    void EndNothingAfterText();
    // Keeps a tag whose name has been read: a document type at the front of
    // the head text, any tag in the head at its end, anything else in the
    // pending raw text.
    void KeepUnknownTag(const std::string& name, bool inHead);
    // Whether a tag of this name, its name just read, is the page's document
    // type, which KeepUnknownTag moves before <HTML>: the first the page
    // holds, unless it stands after the page's start and asks for another
    // mode than the quirks mode a browser gives the page then.
    bool TakesDocumentType(const std::string& name);
    // After "<!--": the comment, up to the next "-->" whatever it holds, as a
    // raw HTML element of its own, or in the head as an item of the head
    // text; nothing for the page-password comment.
    void ReadComment(bool inHead);
    // After "<!--": comment becomes the comment up to the next "-->",
    // whatever it holds (closed at the end of the input), with both; false
    // for the page-password comment, which goes.
    bool ReadCommentText(std::string& comment);
    // After the start tag of a STYLE or SCRIPT element of name (as read):
    // appends its content and its end tag to text as they stand, and
    // answers where in text the end tag starts.
    std::size_t ReadScriptContent(std::string& text, const std::string& name);
    // Appends a block's content as it stands up to and including its end
    // tag ("/" and name, any case), reading its tags as the look-ahead does:
    // an end tag among another tag's values, in a comment or in a script is
    // no end. One left open is closed at the end of the page.
    void ReadMarkupContent(std::string& text, const std::string& name);
    // Raw content up to the end tag of id (TITLE or TEXTAREA): not decoded,
    // a line feed appended as "\r\n", other tags kept as text, all of it;
    // reading goes on to the end tag or the end of the input.
    void ReadRawUntil(std::string& text, int id);
    // Removes every white-space character other than the blank.
    static void CleanTitle(std::string& title);

    // Element readers: each reads its tag's attributes (the name has been
    // read) and makes its element.
    // BODY: the page's colours, background and other BODY attributes.
    void ReadBody();
    // A: a link or target of the text's characters that follow.
    TStorageObjectAnchor* ReadAnchor(TStorageObjectText* text);
    // BR: a line break for a CR of the text.
    TStorageObjectEOL* ReadBreak(TStorageObjectText* text);
    // IMG, INPUT, TEXTAREA: the element anchored on an ESC of the text (the
    // run's current link is fRunLink).
    TStorageObject* ReadImage(TStorageObjectText* text);
    TStorageObject* ReadInput(TStorageObjectText* text);
    TStorageObject* ReadTextArea(TStorageObjectText* text);
    // HR; DL, OL, UL, DIR, MENU; LI, DT, DD; FORM.
    void ReadRule();
    void ReadList(int id);
    void ReadListItem(int id);
    void ReadForm();
    // Whether the element of the tag of id (a start or an end tag) is read by
    // its element reader. A tag whose element has no reader in the program
    // is kept verbatim, its end tag too, so that nothing of the page is lost.
    static bool HasElementReader(int id);

  protected:
    // The state that every reader of one page shares.
    // A FONT tag being read: the size code before it, and whether it made
    // a kept tag.
    struct TFontLevel {
        std::uint8_t sizeBefore;
        bool kept;
        bool outer = false;  // it made an entry of outerTags
        bool sized = false;  // it gave a size
        bool listed = false; // it made an entry of listFonts
        // When it was read among the FONT and style tags (levelOrder).
        std::uint32_t order = 0;
    };
    // A FONT opened between the items of a list (or an outer one whose end
    // tag came in a later item of a list among the body's blocks): a
    // browser keeps the items before its end tag inside it, so that their
    // markers take what it gives. Its start tag goes in as raw HTML at the
    // list's child at (after stood before it then), once its end tag comes
    // between the items or in an item of that list. So is a B, I, U, EM or
    // STRONG (bit its style, 0 for a FONT). start is the tag as its kept
    // tag is written, if it has one.
    struct TListFont {
        TSOLayout* list;
        std::size_t at;
        const TStorageObject* after;
        std::string start;
        std::uint32_t bit = 0;
    };
    // A FONT or a style tag opened between blocks of the page's body: a
    // block begun inside it is inside it to a browser, which sizes the
    // block's margins by its font. Its start tag (id, as it reads back) is
    // kept as raw HTML before the first such block, open, and its end tag
    // where it ends; the characters keep their format as well.
    struct TOuterTag {
        int id;
        std::string start;
        bool open;
        bool barred = false; // never kept open: a table came first
        // Kept open for the block being read: an end tag inside that block
        // takes the block out of it, and it wraps nothing.
        bool forBlock = false;
        // Opened again right after an outer tag's end tag inside the block
        // being read: its own end tag in that block takes the block out of
        // it again.
        bool reopened = false;
        // Ended between blocks by an outer tag's end tag, it stands inside
        // each block after it, until text between the blocks opens it again
        // around the blocks after that text.
        bool repeatsTillText = false;
        // Style tags of its id opened inside it and still open.
        int inner = 0;
        // Its end tag came inside a list, an item, a form or a block kept as
        // a container: it ends, as raw HTML, after that element, and until
        // then its format lasts, so that every character inside its raw
        // start tag takes it.
        bool ending = false;
        // A style tag with attributes in a page in quirks mode: kept open
        // only around a table, and the blocks before it inside it, as its
        // kept tag writes it; the cells take from it what the attributes
        // give them, and none of its weight or slant.
        bool tableOnly = false;
        // Such a tag met by another block first: a table among its blocks
        // opens it where that block began, before the child at deferredAt
        // (deferredAfter stood before it then, one child back when the
        // raw HTML pending then was still to come, and one more for the
        // start tags of the tags opened for that block before it, which
        // then make the raw HTML deferredStarts right before its place).
        bool deferred = false;
        std::size_t deferredAt = 0;
        const TStorageObject* deferredAfter = nullptr;
        bool deferredPending = false;
        std::string deferredStarts = {};
        // The CENTER it began in (its fCenterNumber), 0 outside one: only
        // in that CENTER does a table open it around the blocks before, as
        // a browser keeps it inside the CENTER's block.
        std::size_t center = 0;
        // Begun outside any CENTER and put off at the first block of one
        // (its fCenterNumber then): a table there opens it before that
        // CENTER's start tag, around the CENTER's pair, as written.
        std::size_t deferredBeforeCenter = 0;
        bool ended = false; // while the end tag of a tag outside it ends it
        // That end tag ended it inside an open tag of its name.
        bool endedInLike = false;
        // Its end tag came inside a list, an item or a form read between the
        // body's blocks, or between those of the block quote or container it
        // began in: a browser takes the whole list or form out of it, so its
        // format ends there and its end tag goes before the element.
        bool endsBefore = false;
        // Left open between the items of a list, kept for the blocks after
        // that list: a table first there takes it as a format alone.
        bool afterList = false;
        // A FONT with attributes: its start tag is its kept tag as written,
        // which the characters inside then do not repeat.
        bool keptFont = false;
        std::string attributes = {}; // keptFont: the attributes after its SIZE
        // A style tag with attributes whose end tag came before its end:
        // the text after that end tag still stands in its start tag as
        // written, so its kept tag lasts until it ends.
        bool holdsKept = false;
        // The block quotes and other blocks the body held open (openBlocks)
        // when it began.
        std::size_t blocks = 0;
        // Its end tag comes in a block of a heading the page never ends,
        // kept around blocks at this size of openBlocks less one: it stays
        // at its place there, in the block's text, as a browser then takes
        // the heading out of the tag (0: none).
        std::size_t endsInHeadingAt = 0;
        // Ending, by the end of the cell it began in: a browser ends it at
        // that cell's end, so in standards mode, where no table keeps a
        // record of its tags, it ends at the table's end at the latest.
        bool endedByCell = false;
    };
    // A style start tag being read: its TCharStyle bit, and whether it made
    // a kept tag.
    struct TStyleLevel {
        std::uint32_t bit;
        bool kept;
        bool listed = false;     // it made an entry of listFonts
        std::uint32_t order = 0; // as TFontLevel's
        // Counted in the inner of a like outer tag kept open around a table
        // (JoinLikeTagsEndedInside): its end tag ends one of those.
        bool joined = false;
    };
    // A table open in quirks mode: what the tags around it gave, which its
    // cells do not take.
    struct TTableFrame {
        std::uint8_t sizeCode; // the size before it
        std::size_t fonts;     // the FONTs open around it
        std::uint32_t style;   // the weight and slant bits it took away
        std::size_t styles;    // the style tags open around it
        std::size_t outerTags; // the outer tags open around it
        TKeptTagRef kept;      // the kept tags open around it
        // The kept FONTs among those, but those that the raw HTML holds
        // open around the table, which its cells then do not write: the
        // cells take neither their colour nor their size.
        std::vector<const TKeptTag*> keptFonts;
        // Each kept tag a character in it had, by identity, as the
        // character takes it (KeptInTable): the tag itself held too, so
        // that its address stays its own.
        std::unordered_map<const TKeptTag*, std::pair<TKeptTagRef, TKeptTagRef>> taken;
    };
    struct TSharedState {
        TPutBack pushBack; // read from its front before the stream
        // The name and id of the tag looked at last before it is read: put
        // back because it ends a run, or looked up ahead to see whether it
        // begins a block. The reader that goes on reads the same tag at
        // once, and takes its id from here rather than looking it up again.
        // Only names of up to kKeptTagName bytes are kept (length 0: none).
        static constexpr std::size_t kKeptTagName = 16;
        char keptTagName[kKeptTagName] = {};
        std::size_t keptTagLength = 0;
        int keptTagId = 0;
        std::uint32_t style = 0;      // TCharStyle bits
        std::int8_t sizeStep = 0;     // heading size step
        std::uint8_t sizeCode = 0;    // TFontSizeCode
        std::uint32_t levelOrder = 0; // FONT and style start tags read so far
        // The innermost phrase tag with attributes the model does not hold,
        // open now; every character read takes it.
        TKeptTagRef kept;
        // The FONT tags open now, outermost first, at most kMaxFontLevels.
        std::vector<TFontLevel> fonts;
        // The style tags open now, outermost first, at most kMaxFontLevels:
        // an end tag ends only the innermost of its name, so that text after
        // an inner tag of one name keeps an outer one's kept attributes.
        std::vector<TStyleLevel> styles;
        // The FONT and style tags open between blocks of the body, in the
        // order read.
        std::vector<TOuterTag> outerTags;
        std::size_t centersNumbered = 0; // as fCenterNumber, by every reader
        // The page is laid out in quirks mode, where a table takes neither
        // the size nor the weight or slant of the font from the tags around
        // it.
        bool quirks = false;
        // In quirks mode, the tables open, outermost first.
        std::vector<TTableFrame> tables;
        // The kept tags a character in the innermost of them takes while
        // kept is keptInTableFor (KeptInTable).
        TKeptTagRef keptInTableFor;
        TKeptTagRef keptInTable;
        int tablesPastBound = 0; // nested deeper than kMaxNesting
        // For each table open in the body, in any mode: the FONT and style
        // tags open when its current cell began (cellOpen), which end with
        // that cell, as a browser ends what a cell opened at its end.
        struct TCellMark {
            std::size_t fonts = 0;
            std::size_t styles = 0;
            bool cellOpen = false;
            // The FONT and style start tags read between its cells, outside
            // any, as written, and not ended there: a browser puts them in
            // front of the table, where they hold none of its cells, and
            // opens them again after it. Kept as raw HTML, each is ended
            // there (ended) once a cell begins after it.
            struct TBetweenCells {
                int id;
                std::string tag;
                // The FONT and style tags open when it was read.
                std::size_t fonts;
                std::size_t styles;
                bool ended = false;
            };
            std::vector<TBetweenCells> between;
        };
        std::vector<TCellMark> cells;
        int cellsPastBound = 0; // tables nested deeper than kMaxNesting
        // The tables open now in any mode, their tags kept as raw HTML: a
        // list, item or form begun inside one ends at its end tag, as a
        // browser ends all that the table holds there.
        int tablesOpen = 0;
        TSOLayout* form = nullptr; // the form being read, not owned
        TStorageObjectMain* root = nullptr;
        std::string pageFolder;
        int depth = 0;     // nested readers now running
        int listsOpen = 0; // lists being read, at any depth
        // The page's document type (the first met, at most one); it goes to
        // the front of the head text once the page is read.
        std::vector<std::string> documentTypes;
        // The block quotes and addresses kept as raw start and end tags around
        // the blocks they hold (by start-tag id), outermost first, of every
        // reader running; a reader's own begin at its fOpenBlocksBase. A
        // heading with no end tag in the page is held as its id negated.
        std::vector<int> openBlocks;
        // For each of them, the CENTERs open in its reader when it began.
        std::vector<std::size_t> openBlockCenters;
        // And the tables open when it began (tablesOpen): the end tag of the
        // innermost ends it, as a browser ends all that a table holds.
        std::vector<int> openBlockTables;
        // How many of them are block quotes and how many headings: the rest
        // are addresses.
        std::size_t openQuotes = 0;
        std::size_t openHeadings = 0;
        // A paragraph is open as a browser sees it: begun by P and ended by
        // neither its end tag nor a block. An end of paragraph met while none
        // is open makes an empty paragraph in a browser, and is kept.
        bool paragraphOpen = false;
        // The form being read stands among the body's blocks, in no heading
        // and no list: a heading it leaves open at its end tag goes on after
        // it, as in a browser, which ends no heading there.
        bool formPassesHeadings = false;
        // And it stands in a CENTER, which the elements after it share: a
        // heading it passes on ends at that CENTER's end.
        bool formInCenter = false;
        // Or in FONT or style tags kept open around the body's blocks, whose
        // start tags stand before the form's: a heading it passes on goes on
        // only when none of them ends before the heading does.
        bool formInOuter = false;
        // The same for the list item being read, in a list with no CENTER or
        // container open, nor a heading an item before passed on (a browser
        // nests the items after it in that heading, and a heading begun
        // there would end in them): at the next item a heading it leaves
        // open goes on, around that item too.
        bool itemPassesHeadings = false;
        // An item ended at the next item's start tag with a CENTER of its
        // own still open, which a browser keeps open around the items up
        // to its end tag: the list's reader takes it up. Its attributes,
        // and whether it held all of the item.
        bool itemLeftCenterOpen = false;
        bool itemCenterHeldAll = false;
        std::string itemCenterAttributes;
        // How many link end tags were read: a list or an item that a link
        // was open around and that holds none of them stands inside it.
        std::size_t linkEnds = 0;
        // How many containers the body's reader held open when it began
        // the element it reads nested: with none, the element is what a
        // browser takes out of a tag around it that ends inside it, at any
        // depth of the blocks inside the element.
        std::size_t blocksAroundNested = 0;
        // The start tag of the block quote kept as a container by the body's
        // reader while no other block was open: from the child at children
        // on, it is the raw HTML's next occurrence of tag after as many as
        // the pending raw text held before it. Valid while it is the
        // outermost container open.
        struct TQuoteStart {
            bool valid = false;
            std::string tag;
            std::size_t children = 0;
            std::size_t before = 0;
        } quoteStart;
        // The FONTs opened between the items of the lists being read, for
        // their levels marked listed, innermost last.
        std::vector<TListFont> listFonts;
        // A text read holds the rest of the page (EndNothingAfterText).
        bool restIsText = false;
        // The page's bytes as the model holds them (code page 1252), read
        // from the source and decoded once, before the first character;
        // the character source scans them from pagePos on. They stand in
        // the bytes as read (pageBytes), or, for a UTF-8 page, in what they
        // were decoded to (pageText).
        std::string_view page;
        TWholeBuffer pageBytes;
        std::string pageText;
        std::size_t pagePos = 0;
        bool pageBegun = false;
        // Character buffers with room for a long run, lent to the texts
        // being read (one per run read inside another) and taken back when
        // each text is done, which keeps only a copy of its length.
        std::vector<TTextChars> textRooms;
        TTextEncoding encoding = TTextEncoding::CodePage1252;
        // The Combine Styles setting as the read began, which every text made
        // takes.
        int combineStyles = 0;
        // For each name EndTagTextAhead looked for (upper case): where the
        // page next spells its end tag, or npos when it never does again.
        // Looks only move forward, so each name's search passes over the
        // page once, however many of its elements the page leaves open.
        std::vector<std::pair<std::string, std::size_t>> endTagsAhead;
        // Where the last walk of WalkTagsAhead stopped in the page, and
        // where the tag, comment or content that the end of the page cut
        // off began in its characters (npos for none).
        std::size_t walkStoppedAt = 0;
        std::size_t walkCutAt = std::string::npos;
        // Whether the end of the page cut off the tag a walk began in.
        bool walkCutInOwnTag = false;
        // Whether what it cut off at walkCutAt is the content of an element
        // that only a browser reads as text (browserRawText).
        bool walkCutInRawText = false;
        // Where the end tag of that content began when the end of the page
        // cut it off among its values (npos for none): a browser drops that
        // tag, and the content ends before it.
        std::size_t walkCutEndTagAt = std::string::npos;
        // An OpenElementLengthAhead of a wall from openWalkFrom met, before
        // openWalkUntil, content a browser reads as text, which stops any.
        std::size_t openWalkFrom = std::string::npos;
        std::size_t openWalkUntil = 0;
        // Where in the page such a walk last met a PLAINTEXT that its element
        // could not hold (past its tag), or npos: a map's wall that never
        // ends, met before it, leads there too.
        std::size_t unheldPlainTextAt = std::string::npos;
    };

    // GetChar's way for what is not a plain byte of the page: a character
    // put back, a CR to drop, a byte that reads as a blank, the end, or the
    // source before the page was taken in.
    int ReadNextChar();
    // While nothing waits put back: appends to out the bytes of the page from
    // the read position on that GetChar would answer as they stand (no CR,
    // NUL or ESC), at most most of them and up to the first that stops
    // answers true for, and passes them; answers how many. The items of a
    // tag are read so a stretch at a time rather than a character at a time.
    // The same for the first characters of a name, at most kMaxItemLength;
    // stops is also told whether the byte would be the first.
    template <typename TStops> std::size_t TakeItemBytes(std::string& out, TStops stops)
    {
        bool first = true;
        return TakePageBytes(out, std::size_t(kMaxItemLength), [&](unsigned char b) {
            const bool stop = stops(b, first);
            first = false;
            return stop;
        });
    }
    template <typename TStops>
    std::size_t TakePageBytes(std::string& out, std::size_t most, TStops stops)
    {
        TSharedState& state = *fState;
        if (!state.pageBegun || !state.pushBack.empty())
            return 0;
        const char* const page = state.page.data();
        const std::size_t from = state.pagePos;
        const std::size_t end =
            std::min(state.page.size(), from + std::min(most, state.page.size()));
        std::size_t pos = from;
        while (pos < end) {
            const unsigned char b = static_cast<unsigned char>(page[pos]);
            if (b == '\r' || b == 0 || b == 27 || stops(b))
                break;
            ++pos;
        }
        out.append(page + from, pos - from);
        state.pagePos = pos;
        return pos - from;
    }
    // The look-ahead of FirstTagAhead and ElementLengthAhead: reads nothing,
    // and calls visit(name, taken, text, start) for every tag ahead with its
    // name as read, the number of characters up to its ">", whether text
    // stands between it and the tag before, and the number of characters
    // before its "<", until visit answers true. With inTag the rest of the
    // tag whose name was just read comes first. Answers whether text follows
    // the last tag when the end is reached. Where the end of the page cuts
    // off a tag, a comment or the content of a script, style sheet, title,
    // text area or selection list, State::walkCutAt tells where it began.
    // With browserRawText, so does the content of an inline frame, an XMP, a
    // NOSCRIPT, a NOEMBED or a NOFRAMES, which a browser reads as text too.
    template <typename TVisit>
    bool WalkTagsAhead(bool inTag, TVisit visit, bool browserRawText = false);
    // A nested reader on element's content, sharing outer's source, view
    // and state; endCode is element's start-tag id.
    Parse(Parse& outer, TSOLayout* target, int endCode);
    // Reads element's content with a nested reader and answers true; false
    // (nothing read) when the nesting bound is reached.
    bool ReadNested(TSOLayout* element, int endCode);
    bool CanNest() const;

    // Whether a FRAMESET met now makes the page a frame set: in its head, or
    // before anything of its body, where a browser takes it in place of the
    // body.
    bool FrameSetTakesBody() const;
    // After "<FRAMESET": the frame set with all it holds up to its own end
    // tag (or the end of the page, where it is closed) into the head text,
    // as written. A browser shows nothing of a body after it, so the page
    // keeps it whole there, where a save writes it before the body.
    void ReadFrameSet(const std::string& name);

    // Whether the text of a block of the start tag id, read next by the
    // reader whose run it ended, takes a link left open before it.
    static bool TakesCarriedLink(int id);
    // Whether a link carried into blocks stays open across the tag of the id
    // that ended a run: a start or end tag of such a block or of a list.
    static bool KeepsLinkOpen(int id);
    // The same for a run that ended at the tag of the id, also where that
    // tag ends the paragraph the link is open in.
    bool TakesLinkInRun(int id) const;
    bool KeepsLinkOpenInRun(int id) const;
    // A link to the same place as link, with its kept attributes but no
    // NAME, for the text after a block that link is left open around.
    TStorageObjectAnchor* CopyOfLink(TStorageObjectAnchor& link);

    // How a text run ended.
    enum class TRunEnd { OwnEndTag, OtherTag, EndOfInput, Full };
    // The text run: continuation goes on with a block cut at kMaxRunLength
    // (no tag rest to read, no white space skipped).
    TRunEnd ReadRun(int id, int kind, bool continuation);
    // At the start of a plain run, past its white space: whether the page
    // goes on with a tag that ends the run before any character (the start
    // of a block, a table's cell tags), so that the run would make a text
    // only to drop it.
    bool BlockStartTagFollows() const;
    // Lends a text being read a buffer with room for a long run, for as
    // long as it lives or until GiveBack, which leaves the text its
    // characters in a string of their length.
    class TTextRoom
    {
      public:
        TTextRoom(TSharedState& state, TStorageObjectText& text);
        ~TTextRoom() { GiveBack(); }
        TTextRoom(const TTextRoom&) = delete;
        TTextRoom& operator=(const TTextRoom&) = delete;
        void GiveBack();

      private:
        TSharedState& fState;
        TStorageObjectText* fText;
    };
    // The text of a reference in page text or an attribute value
    // (ReferenceText); kept tells that it is written back as it stands. In a
    // page whose charset the program does not decode, a character above 127
    // is no byte of that page, so its reference is kept as written too.
    std::string PageTextOfReference(const std::string& reference, bool closed, bool& kept,
                                    bool inValue = false);
    // Whether the tag of name (as read) and id is HTML that a run keeps at
    // its place in the text (TStorageObjectVerbatim) instead of ending: a
    // comment; a SELECT with its options, an OPTION or a SELECT end tag; a
    // SCRIPT or STYLE with its content; a tag alone of any other name the
    // reader does not know, but for the names of elements that a browser
    // does not take into a paragraph. atPlainStart: the run is plain and
    // holds nothing yet, where a comment, a script or a style sheet stands
    // between blocks and is kept as raw HTML of its own.
    static bool IsInlineVerbatim(const std::string& name, int id, bool atPlainStart);
    // Reads that HTML whole into an element for an ESC of text; null for
    // the page-password comment, which goes.
    TStorageObject* ReadInlineVerbatim(TStorageObjectText* text, const std::string& name, int id);
    // Puts the end tag of an outer tag that stays at its place in the text
    // (fOuterEndInText) into text as HTML kept verbatim; count as for
    // InsertRunChar.
    void KeepOuterEndInText(TStorageObjectText* text, int& count);
    // An element whose content may hold blocks that a browser keeps inside
    // the text of the block of id (kind) all the same, met in its run: an
    // IFRAME, OBJECT, APPLET or MARQUEE, a MAP that holds no block, and in
    // quirks mode a TABLE in a paragraph. Answers the length of the rest of
    // the element ahead, end tag included (ElementLengthAhead), or 0 when
    // the tag of name and tag (id) is none of them, or opens a plain run
    // that holds nothing yet (count is the run's characters).
    // A table that a paragraph without attributes begins with and that
    // nothing of the paragraph follows is left to end it, so that its cells
    // stay text of their own; a browser shows it alike.
    // One that no end tag closes is kept up to where a browser ends it
    // (OpenElementLengthAhead), and closers gets the end tags to write
    // after it, else is emptied.
    std::size_t InlineElementAhead(const std::string& name, int tag, int id, int kind, int count,
                                   bool attributes, std::string& closers);
    // Reads that element whole, as written, into an element for an ESC of
    // text, closers after it.
    TStorageObject* ReadInlineElement(TStorageObjectText* text, const std::string& name,
                                      std::size_t length, const std::string& closers);
    // Inserts c by the white-space rules into text; count is the number of
    // characters inserted so far.
    void InsertRunChar(TStorageObjectText* text, int c, bool preformatted, int& count);
    // After a plain character that InsertRunChar has just appended: the
    // plain characters of the page that follow it up to the next tag,
    // reference, line of a preformatted block or the length bound, by the
    // same white-space rules, appended in one go with that character's
    // record, which they would all take one by one. Does nothing while a
    // target waits for a character or something was put back. afterBlank:
    // that character is the blank that white space outside a preformatted
    // block became, so that white space right after it goes.
    void AppendPlainStretch(TStorageObjectText& text, bool preformatted, int& count,
                            bool afterBlank);
    // The format record of a new character with the current format.
    void AppendFormatted(TStorageObjectText* text, char c, TStorageObject* object,
                         TStorageObjectAnchor* link);
    // A link or target that ended up around no character: a target (no
    // link, but a NAME or other attributes) waits in fEmptyTargets for a
    // place, anything else goes.
    void KeepOrDropUnused(TStorageObjectAnchor* anchor);
    // The end tag of a table or of a part of one.
    static bool IsTableEndTag(int id);
    // Whether a character of the text can carry a target met just before it.
    static bool CanHoldTarget(char c);
    // The run is read: the targets still waiting go on its last characters
    // that stand in no link; the tags of the others are answered.
    // With carry, the targets that find no character stay waiting for the
    // next run instead.
    std::string PlaceEmptyTargets(TStorageObjectText& text, bool carry = false);
    // Reads the FONT tag: its first attribute, SIZE alone counting, gives the
    // size code; the rest of the tag is kept around the characters that follow.
    // betweenBlocks: the tag stands in a plain text, outside any block.
    // inLink: a link of that text is open around it.
    void ReadFontTag(bool betweenBlocks, bool inLink = false);
    // Right after a FONT start tag: whether a FONT end tag comes next of the
    // FONT and A tags, or a link end tag between paragraphs and headings.
    bool EndsBeforeLink();
    // /FONT: the size code and the kept tags as they were before its FONT;
    // inBlock: it stands in a block's text.
    void EndFontTag(bool inBlock);
    // What a /FONT does once read.
    void EndFont(bool inBlock);
    // In a table's cell, in any mode, the innermost FONT was open before
    // that cell began: a FONT end tag there ends nothing, as a browser's
    // cell sees none of the FONTs outside it.
    bool FontOpenBeforeCell() const;
    // The same for a style tag of bit: all of them open were open before
    // the cell began.
    bool StyleOpenBeforeCell(std::uint32_t bit) const;
    // A FONT read first in a plain text of a list, before any character,
    // may stand between the list's items: one of a size alone, or one with
    // attributes that made a kept tag.
    void KeepListFont();
    // The same for the style tag of id just read, plain or kept.
    void KeepListStyle(int id);
    // The innermost of them of bit (0 for a FONT) ends: it goes to
    // fEndedListFont.
    void TakeListFont(std::uint32_t bit);
    // The end tag of a FONT opened between a list's items (fEndedListFont):
    // read between them (emptyRun: in a text that holds nothing yet), its
    // start tag and its end tag go in as raw HTML; read in an item of the
    // list, its end tag goes before the item, and so in each list nested in
    // the last item that the item reading it stands in.
    void PlaceListFont(bool emptyRun);
    // Whether the children of list from font's place (or from its start,
    // with no font) up to the child at end may stand inside raw HTML start
    // and end tags.
    bool CanWrapListChildren(TSOLayout* list, const TListFont* font, std::size_t end) const;
    // Puts them there, the start tag font's and the end tag its name's; an
    // end tag for the list being read goes into the pending raw text. With
    // ends false only the start tag goes in.
    void WrapListChildren(TSOLayout* list, std::size_t at, std::size_t end, const TListFont& font,
                          bool ends = true);
    // The list of font is read to its end with the tag still open: its
    // start tag goes in as raw HTML where it was read, and its end tag at
    // the end of the list.
    void PlaceListFontAtEnd(const TListFont& font);
    // The FONT, BIG and SMALL tags begun first in item and open at its end
    // stand around the paragraph that begins it and what follows in it.
    void PlaceItemFontsAroundBlocks(TSOLayout* item);
    // The tags kept for element end with it (wrap: placed at its end first).
    void DropListFonts(TSOLayout* element, bool wrap);
    // The innermost FONT (bit 0) or style tag of bit that made an entry of
    // listFonts made none (keepAfterList: as DropListFonts with wrap).
    void ForgetListedLevel(std::uint32_t bit, bool keepAfterList = false);
    // The entries of listFonts from from on, made by tags begun after the
    // item's first text: they stand after that text (after) when it is all
    // the item holds, or are forgotten (after null).
    void PlaceLateListFonts(std::size_t from, TStorageObjectText* after);
    // A FONT of a size alone opened between the items of a list among the
    // body's blocks and still open after it.
    void KeepFontAfterList(TFontLevel& level);
    // Read in an item of a list among the body's blocks, or of a list nested
    // in a later item of such a list, the last of each: that outermost list,
    // when it holds more than the item, or the form among the body's blocks
    // it stands last in; else null.
    TSOLayout* ListAmongBodyBlocks() const;
    // Whether tags between blocks are read by the reader of the page's body.
    bool ReadsBodyBlocks() const;
    // Whether what this reader reads may be the last of the page, with no
    // end tag after it: it reads the body's blocks, or those of lists, list
    // items and forms standing in them.
    bool MayEndPage() const;
    // Whether only lists, items and forms stand from the target up to root.
    bool OnlyListsAndFormsUpTo(TStorageObject* root) const;
    // The end tag of outer comes where the look-ahead found it, in a heading
    // kept around blocks: at its place in that heading, in the block quotes
    // and addresses begun inside it, or in lists, items and forms nested in
    // the body's reader.
    bool EndsInOpenHeading(const TOuterTag& outer) const;
    // A block begins: the outer tags not yet kept open are kept as raw HTML,
    // for a block of text (textBlock) once its text is read.
    // table: the block is a table.
    void OpenOuterTags(bool textBlock, bool table = false);
    // A table begins: a tag deferred by the blocks before it stands open
    // from where the first of them began, as raw HTML of its own there.
    // False when that place can no longer be told.
    std::size_t OuterStartsBeforeCenter() const;
    bool OpenDeferredTag(TOuterTag& outer);
    // The last outer tag of id, or null.
    TOuterTag* LastOuterTag(int id);
    // A new outer tag, begun inside the blocks open now.
    TOuterTag& AddOuterTag(int id, std::string start);
    // The body's reader holds only block quotes open.
    bool InOpenQuotes() const;
    // The outer tag began inside the innermost of the block quotes open now:
    // it stands open around their blocks, and its end tag ends it there.
    bool BegunInQuote(const TOuterTag& outer) const;
    // A block quote whose text held nothing but start tags before its first
    // block: the FONTs and the style tags that nest unchanged it opened
    // (those past fontsFrom and stylesFrom, with the kept tags inside
    // keptBefore) stand around its blocks, as they do between the body's
    // blocks. Nothing changes when their order or their kept tags cannot be
    // told. A style tag with attributes is taken only when the first block
    // is one that reads it back so once written (readsBackAround).
    void TakeQuoteTagsOutward(std::size_t fontsFrom, std::size_t stylesFrom,
                              const TKeptTagRef& keptBefore, bool readsBackAround);
    // The blocks open from index on end: the outer tags begun inside them
    // end with them, and open nowhere again.
    void EndOuterTagsInQuotes(std::size_t index);
    // Where the outer tags of the open table begin: those around it hold
    // nothing inside it.
    std::size_t OuterTagsInTable() const;
    // Inside a table: no style tag of bit is open in it, but one around it
    // is, or the table took the bit away.
    bool EndsOnlyOutsideTable(std::uint32_t bit) const;
    // The end of the page: the outer tags kept open end, so that the page
    // written back stays well nested.
    void EndOpenOuterTags();
    // Those not kept open yet never are.
    void BarOuterTags();
    // The end of the last outer tag of id, if any: its end tag as raw HTML
    // when it was kept open (before the block being read when inBlock).
    void EndOuterTag(int id, const char* name, bool inBlock);
    // The end tag of id ends an outer tag kept open.
    bool EndsOpenOuterTag(int id) const;
    // Before the end tag of the outer tag at: the end tags of those kept
    // open inside it, so that the raw HTML stays well nested. They open
    // again around the next block, as a browser opens them again after it.
    void EndInnerOuterTags(std::string& ends, std::vector<TOuterTag>::reverse_iterator at);
    // After an end tag: a styled tag it ended that way inside a like tag of
    // the same attributes kept open around a table is counted inside that
    // one and keeps no kept tag of its own, as its characters read back.
    void JoinLikeTagsEndedInside();
    // The end tag of the outer tag of id, read by a nested reader or inside
    // a container, ends it after that element.
    bool EndsAfterNested(int id);
    bool EndsAfterNested(const TOuterTag& outer) const;
    // A heading's own text begins: when the size in effect is that of an
    // outer FONT standing open around it, its characters take none.
    void BeginHeadingInOuterFont();
    // The heading's text ends, or (text given) the outer FONT ends inside
    // it: the size goes on, and the characters that took none take it.
    void EndHeadingInOuterFont(TStorageObjectText* text);
    // A table begins or ends: in quirks mode its cells take no size from
    // the FONTs around it, nor the weight or slant of the plain B, I and
    // like tags, and an end tag inside it ends none of them, as in a
    // browser.
    void BeginTable();
    void EndTable();
    // A table of the body begins or ends, or one of its cells begins (id,
    // TD, TH or CAPTION) or ends (any other id): the FONT and style tags the
    // cell before opened end there, as end tags of theirs would end them.
    void BeginCellMarks();
    void EndCellMarks();
    void MarkCell(int id);
    // A FONT or style tag read between a table's cells, outside any, kept
    // as raw HTML (TCellMark::between); false when it is read as elsewhere.
    bool KeepTagBetweenCells(int id);
    bool TakesTagBetweenCells(int id);
    // The raw end tags of those not yet ended, before a cell or the table's
    // end tag.
    void EndTagsBetweenCells(TSharedState::TCellMark& cell);
    // Back between the body's blocks: the outer tags whose end tags came
    // inside the nested element end.
    void EndOuterTagsAfterNested();
    // The blocks of a table just ended: the outer tags begun in it whose
    // end tags came inside those blocks end with them.
    void EndOuterTagsEndedInTable();
    // The same for those that end before that element (endsBefore): their
    // end tags go in as raw HTML right before it.
    void EndOuterTagsBeforeNested(TStorageObject* element);
    // The raw HTML before the nested element, once the start tags that
    // wrap nothing went, may hold only the start tag of a CENTER it took:
    // the CENTER marks the element instead.
    void CenterAfterRetractedStarts(TStorageObjectText* before, TStorageObject* element);
    // The outer tag at the index ends: its end tag as raw HTML, and its
    // format with it.
    void EndOuterTagAt(std::size_t at);
    // The end tag of the outer tag at, innermost of those open, inside the
    // block quotes the body holds open (and no other container): a browser
    // ends it before the outermost of them, and what it read inside them
    // keeps its format on its own. Its start tag goes when nothing stands
    // between it and the quote, else its end tag goes before the quote.
    // False, changing nothing, when that is not the case.
    bool EndBeforeOpenQuote(std::size_t at, const char* name);
    // SPAN and the other phrase tags that the model has no format for
    // (ABBR, BDO, STRIKE) are kept with their attributes around the
    // characters they hold, as FONT's other attributes are, so that the text
    // around them stays one text.
    static bool IsSpanName(const std::string& name, bool endTag = false);
    void ReadSpanTag(const std::string& name);
    void EndSpanTag(const std::string& name);
    // A block quote or an address whose text ended at a tag of its content
    // (a paragraph, a list, a heading, a table ...) holds blocks, which its
    // one text cannot: its start tag (name as read) is kept as raw HTML,
    // what it read so far becomes plain text inside it, and its end tag is
    // kept where it stands, so that a browser finds the blocks inside it.
    // So is a heading when a heading's end tag follows before the next
    // heading begins, or when it has no end tag and its text ended at a
    // block that a browser takes into it (endTag: the start tag that ended
    // the run, if one did): the heading then goes on up to the next heading
    // or the end of what holds it, but for a list item begun inside it.
    // writesEnd: the page gives the heading no end tag, and the reader
    // writes one where a browser ends it (CloseOpenBlocks).
    void KeepBlockAsContainer(TStorageObjectText& text, int id, const std::string& name,
                              bool writesEnd = false);
    bool HoldsBlocks(int id, int kind, int endTag, bool& writesEnd);
    // The outer tags marked in kept end in the heading about to be kept
    // around its blocks, each end tag at its place there.
    void KeepOuterEndsInHeading(const std::vector<bool>& kept);
    // At a PRE or LISTING start tag (id): a block starts inside it before
    // its end tag.
    bool PreformattedHoldsBlocks(int id);
    // The end tag of id closes a block kept as a container by this reader
    // or by one that encloses it. Any heading's end tag closes a heading.
    bool ClosesOpenBlock(int id) const;
    // Keeps the end tag of a container open in this reader as raw HTML
    // (unless keepTag is false: it stands in raw HTML already) and closes it
    // with those opened inside it; false when the container is an enclosing
    // reader's.
    bool EndOpenBlock(int id, bool keepTag = true);
    // After a preformatted block kept whole: a heading's end tag inside it
    // ends the heading it stands in, as a browser ends it there, unless a
    // heading begun inside the block takes it.
    void EndHeadingsInKeptBlock(const std::string& block);
    // Forgets the open containers from index on; the end tags of headings
    // the page never ends go into the pending raw text, innermost first.
    void CloseOpenBlocks(std::size_t index);
    // At the end tag of a table: the containers of this reader begun inside
    // it end there. A heading among them writes its end tag before the
    // table's, so that the page read back ends it at the same place.
    void CloseBlocksInTable();
    // At a heading's start tag: a heading this reader keeps open with no
    // end tag of its own ends, as a browser ends the heading it is in.
    void EndOwnHeading();
    // At the end tag of a CENTER open in this reader: the headings the page
    // never ends that began inside it end, and what began inside them.
    void EndHeadingsInCenter();
    // The innermost container open in this reader is a heading the page
    // never ends.
    bool InHeadingWritingEnd() const;
    // At a CENTER's start tag: it begins inside a heading kept around
    // blocks (or in a container inside it), which began after an element
    // of the CENTER being read (fCentersInHeading).
    bool KeepsCenterInHeading() const;
    // Whether this form or item reader hands the headings it leaves open at
    // its end tag (an item's: at the next item) to the reader around it,
    // which ends them where a browser does.
    bool PassesHeadingsOn() const;
    // Whether it may: a form or item of such a reader, in no CENTER.
    bool PassesHeadings() const;
    // Whether this reader's own containers are all headings passed on to it
    // (or, in an item, block quotes a heading passed on stands in, which a
    // browser keeps open around the items after it, as the heading), the
    // innermost a heading.
    bool HoldsOnlyPassedHeadings() const;
    // Whether they are all block quotes begun in no CENTER.
    bool HoldsOnlyQuotes() const;
    // The start-tag id of an entry of openBlocks.
    static int OpenBlockId(int entry) { return entry < 0 ? -entry : entry; }
    // The CENTERs open in this reader now.
    std::size_t OpenCenters() const;
    // A CENTER is being read, and no other one of this reader around it.
    bool InOneCenter() const;
    // Or in CENTERs each begun first in the one around it, before anything
    // of that one: all they hold is the innermost one's.
    bool InCentersOfOne() const;
    // Whether one more kept tag may open (kMaxKeptDepth).
    bool HasKeptRoom() const;
    // The kept tags open now as a character in the innermost quirks-mode
    // table takes them: a FONT begun around the table gives it neither
    // colour nor size, and one that the raw HTML holds open around the
    // table stays out of its cells.
    const TKeptTagRef& KeptInTable();
    // Appends the rest of a tag up to ">", then takes the white space off
    // both ends of text.
    void ReadKeptAttributes(std::string& text);
    // Appends the text to the target's children.
    void AppendToTarget(TStorageObject* element);
    // The value reader behind ReadAttributeValue and ReadUrlValue.
    void ReadValue(std::string& value, bool decode);
    // The attribute loop of an element reader: handler gets each attribute's
    // name and code and reads its value (or not).
    template <typename THandler> void ReadAttributes(THandler handler);
    // An attribute of code was met before in the tag ReadAttributes reads.
    bool AttributeRead(int code) const
    {
        return code > 0 && code < 64 && (fAttributesRead & (std::uint64_t(1) << code)) != 0;
    }
    // One bit for each attribute code met in that tag so far.
    std::uint64_t fAttributesRead = 0;
    // A tag that the main loop drops, leaving nothing of it in the page
    // (HTML, end tags without their start); a text run reads past it.
    static bool IsDroppedTag(int id);
    // An end tag that closes nothing this reader has open (a list, item,
    // form, CENTER or the head), or a head begun in the body; it is dropped
    // as well.
    // The end tag of a CENTER here ends this element (fEndsAtCenterEnd), in
    // no CENTER of its own; in a heading kept open around blocks too, which
    // the reader of that CENTER then ends at the same end tag.
    bool EndsAtCenterEnd() const;
    // After an item whose CENTER was left open at the next item: the list
    // goes on in that CENTER, the item too when the CENTER held all of it.
    void TakeUpItemCenter(TStorageObject* item);
    bool IsStrayTag(int id) const;
    // Whether the tag of id ends the paragraph open before it: the start of
    // a block the reader knows, or the end of a block that holds it.
    bool EndsParagraph(int id) const;
    // A tag of the ids that only stand in a body (it ends a head left open).
    static bool IsBodyTag(int id);
    // The style bit of a character-style start or end tag, 0 for other ids.
    static std::uint32_t StyleBitOf(int id);
    // Whether the HTML is one or more end tags of FONT or style tags, as
    // the reader writes them, and nothing else.
    static bool OnlyOuterEndTags(const std::string& html);
    // Whether the raw HTML's text (with its sentinel) ends with end. After
    // a CENTER's end tag ("</CENTER>", read back an element's last) or a
    // comment ("-->", read back raw HTML of its own), tags stand apart.
    static bool RawEndsWith(const TTextChars& chars, std::string_view end);
    // Marks the raw HTML of the end tags ends, made child before of the
    // target between two plain texts, as joined to the text after.
    void JoinEndTagsToText(std::size_t before, const std::string& ends);
    // Whether the HTML ends in a tag after which a browser takes text for
    // the table's own, outside any cell, and puts it in front of the table.
    static bool EndsBeforeTableText(const std::string& html);
    // Or fPending ends in a tag kept between a table's cells, after which
    // text stands in front of the table too.
    bool EndsInTagBetweenCells() const;
    // The raw HTML that is the target's child at before, when the plain
    // text after it was read next, stays joined to that text.
    void JoinTableTagToText(std::size_t before);
    // The raw HTML that is the target's last child, a table's start tag
    // joined to the text a browser takes out in front of the table, gets
    // back the blank that stood between it and the plain text before it.
    void KeepBlankBeforeTableText(TStorageObjectText* raw);
    // The text run that a link, FONT or SPAN start tag (name, id) begins
    // between blocks, the raw HTML pending before it joined to that text as
    // it would be to text without the tag.
    void ReadRunOfInlineStart(const std::string& name, int id);
    // Before the first text of a CENTER, or the link, FONT, SPAN or style
    // start tag that begins it (tagRead: its name read; tag: its id, tagNONE
    // for a SPAN or before text), the tags kept around blocks begun before
    // the CENTER are opened for the text, before the CENTER's start tag,
    // where the CENTER ends before any of them.
    void OpenOuterTagsAroundCenterText(int tag, bool tagRead);
    // At the end of a heading begun when the FONT levels numbered
    // levelsBefore had been read: a FONT left open from it that repeats the
    // one open around the blocks keeps no kept tag after it.
    void EndHeadingFontRepeat(std::uint32_t levelsBefore);
    // HTML: its attributes go to the page root's HTML attribute text.
    void ReadHtmlTag();
    // TITLE: the page's title from the content up to its end tag.
    void ReadTitle();
    // Appends an item to the head text, on a line of its own.
    void AppendToHeadText(const std::string& item);
    // Puts the document types met into the front of the head text.
    void PutDocumentTypesInFront();
    // Before a page is read: its bytes are decoded from the encoding they
    // are in, which the page root remembers for the writer, and the page
    // root takes its colours from the page alone.
    void BeginPage();

    std::istream& fSource;
    std::streambuf* fBuffer; // the source's buffer, read byte by byte
    TSOLayout* fTarget;
    TViewServices* fView;
    int fEndCode;
    std::string fPending; // raw HTML not yet made into an element
    // The start tags read between the cells of the table whose end tag is
    // being read, which open again after it.
    std::string fOpenAfterTable;
    // The length fPending had right after the last of those tags was kept,
    // npos once it is made into an element.
    std::size_t fTagBetweenCellsEnd = std::string::npos;
    std::string fTagBetweenCells;
    // The white space read before the tag now being read between blocks:
    // between two tags kept as raw HTML it stays, as a browser shows it
    // between two objects or two embedded pictures.
    std::string fSpaceBefore;
    // The length fPending had when white space last followed it, npos when
    // none has since it was last made into an element.
    std::size_t fPendingSpacedAt = std::string::npos;
    // The plain text last read whose trailing white space went at a tag.
    const TStorageObjectText* fSpaceTrimmedText = nullptr;
    // The start tags of outer tags begun before the CENTER being read, where
    // nothing of it is read yet, that fPending begins with: the CENTER's
    // start tag goes after them, so that the saved page keeps the tags
    // around the CENTER's pair, as written, and not inside it.
    std::string fPendingBeforeCenter;
    int fCenter = 0;                // CENTER seen and not yet ended
    bool fCenterHasElement = false; // that CENTER has marked an element already
    // The CENTERs around the one being read, outermost first, as fCenter and
    // fCenterAttributes were when it began; at most kMaxKeptDepth, the rest
    // only counted.
    struct TOuterCenter {
        int center;
        std::string attributes;
        TStorageObject* rawBefore; // its fRawBeforeCenter
        std::size_t children;      // its fCenterChildren
        int tables;                // its fCenterTables
        std::size_t blocks;        // its fCenterBlocks
    };
    std::vector<TOuterCenter> fOuterCenters;
    int fOuterCentersUnrecorded = 0;
    std::string fCenterAttributes; // the attribute text of that CENTER tag
    // The raw HTML element that the start tag of the CENTER being read
    // ended, while nothing came after it; null otherwise. Not owned.
    TStorageObject* fRawBeforeCenter = nullptr;
    // How many children the target held when that CENTER began.
    std::size_t fCenterChildren = 0;
    // The tables open when that CENTER began: its end tag ends it only
    // outside any table begun since, as a browser sees it.
    int fCenterTables = 0;
    // The block quotes and addresses open then (openBlocks): the end of
    // one of them ends that CENTER to a browser, as this reader does not.
    std::size_t fCenterBlocks = 0;
    // A reader around this one has a CENTER open that this element began
    // in, outside any table begun since: that CENTER's end tag ends this
    // element with it, as a browser closes what the CENTER holds.
    bool fEndsAtCenterEnd = false;
    // A number of its own for each CENTER a reader marks elements with,
    // counted whenever another one becomes the CENTER being read.
    std::size_t fCenterNumber = 0;
    bool fInHead = false; // HEAD seen, and neither its end nor the body yet
    // Raw HTML elements of this reader that were given "<CENTER>" and want
    // the matching "</CENTER>" at /CENTER.
    int fCentersOpenInRaw = 0;
    // CENTERs begun inside a heading kept around blocks, which began after
    // an element of the CENTER being read: kept as raw HTML inside that
    // CENTER's one pair, whose elements they share, so that the heading
    // goes on around them as in a browser.
    int fCentersInHeading = 0;
    // The size of openBlocks when the first of them began: the heading's
    // end, which ends them too in a browser, ends them once its index
    // closes.
    std::size_t fCentersInHeadingAt = 0;
    // The start tags of the outer tags kept open for the block of text being
    // read, to go before its text.
    std::string fOuterStarts;
    // The end tags of outer tags that end inside the block of text being
    // read: they go before its text.
    std::string fOuterEnds;
    // The start tags of the outer FONTs that such an end tag ended inside
    // it, opened again after it: they go, apart, between those end tags
    // and the block.
    std::string fOuterReopens;
    // The end tag of an outer tag that stays at its place in the text being
    // read (endsInHeadingAt), to go in as HTML kept verbatim.
    std::string fOuterEndInText;
    // While a heading's own text is read inside an outer FONT: the size that
    // FONT gives, which the characters do not take, and its index in fonts.
    struct THeadingInFont {
        bool active = false;
        std::uint8_t size = 0;
        std::size_t level = 0;
    } fHeadingInFont;
    // The last style start tag read held attributes.
    bool fStyleAttributed = false;
    // The entry of listFonts whose FONT the last end tag ended, if any.
    std::unique_ptr<TListFont> fEndedListFont;
    // Where this reader's own containers begin in the shared openBlocks.
    std::size_t fOpenBlocksBase = 0;
    // The tables open when this reader began (tablesOpen).
    int fTablesAtStart = 0;
    std::string fTagName;                     // the name of the tag being dispatched, as read
    std::string fStretch;                     // AppendPlainStretch's characters, kept for its room
    std::string fClosers;                     // InlineElementAhead's end tags, kept for their room
    bool fRestIsText = false;                 // its element holds the rest of the page as text
    TStorageObjectAnchor* fRunLink = nullptr; // the current link of the run being read
    bool fRunLinkUsed = false;                // a character of the run carries fRunLink
    // A link that a block's start tag left without a character, for the
    // text of that block, which this reader reads next; owned until then.
    TStorageObjectAnchor* fCarriedLink = nullptr;
    // Targets of the run being read that hold no character yet, met first first.
    std::vector<TStorageObjectAnchor*> fEmptyTargets;
    // Set while ReadBlock reads a block's own text: the plain text after the
    // block takes the targets its end tag left without a character.
    bool fCarryTargets = false;
    // Set while the characters of a kept reference after its first are
    // appended: no target waiting starts on them.
    bool fInKeptReference = false;
    // Set while a cell's end ends the tags begun in the cell.
    bool fEndingCell = false;
    // The target that took the text being read, while its link and format
    // go on (those of the character it took first).
    TStorageObjectAnchor* fGrowingTarget = nullptr;
    TCharData fGrowingFormat;
    std::unique_ptr<TSharedState> fOwnState; // a top-level reader's
    TNamesFromFile fNamesFromFile;           // names are kept as read
    TSharedState* fState;
};
