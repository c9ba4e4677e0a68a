// The text element's HTML and plain-text writers: exact bytes and the running
// column for a table of small texts, and a whole page written from its tree
// into files through the page's own writers.
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectEOL.h"
#include "document/TStorageObjectMain.h"
#include "platform/TTextStream.h"
#include "settings/TAppData.h"
#include "text/TStorageObjectText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{

// An inline element that writes "<IMG>" (5 columns) and nothing as plain text.
class TFakeImage : public TStorageObject
{
  public:
    explicit TFakeImage(TStorageObject* parent) : TStorageObject(parent, nullptr) {}
    TElementKind GetKind() override { return ekImage; }
    // The column grows by 5, the length of the tag written, and is returned as well, so the
    // expected columns can count the element like any other tag. In the linked case that gives 21
    // for the link, 5 here and 4 for the closing tag.
    int WriteHtml(std::ostream& out, const std::string&, int& column) override
    {
        out << "<IMG>";
        column += 5;
        return column;
    }
};

// Builds a text character by character; every character gets the kind's
// implied bit and heading step besides what it is given.
class TTextBuilder
{
  public:
    // Keeps only a reference, so the text must outlive the builder. The text's paragraph kind must
    // be settled by then too, because each character's format is worked out from it.
    explicit TTextBuilder(TStorageObjectText& text) : fText(text) {}

    // In the size code, as the cases below show, 0x80 marks an absolute size, 0x40 a larger and
    // 0x20 a smaller one, with the amount in the low bits: 0x83 gives 3, 0x42 gives +2 and 0x21
    // gives -1. With none of the three flags, as in 0x05, no FONT is written.
    TTextBuilder& Add(const std::string& chars, std::uint32_t style = 0, std::uint8_t size = 0,
                      TStorageObjectAnchor* link = nullptr)
    {
        // Each character of the string gets the same anchor pointer, which makes the whole string
        // one link in the output instead of one link per character.
        for (char c : chars)
            fText.AppendChar(c, Format(style, size, link));
        return *this;
    }
    TTextBuilder& Break(std::uint32_t style = 0)
    {
        // A break is character 13 together with an element of its own. What is written depends on
        // the paragraph: a BR tag in a P, a newline in PRE and in plain text.
        fText.AppendChar(13, Format(style, 0, nullptr, new TStorageObjectEOL(&fText, nullptr)));
        return *this;
    }
    TTextBuilder& Image(std::uint32_t style = 0, TStorageObjectAnchor* link = nullptr)
    {
        fText.AppendChar(27, Format(style, 0, link, new TFakeImage(&fText)));
        return *this;
    }
    TStorageObjectAnchor* Link(const std::string& href)
    {
        // The anchor takes the text as parent but marks no character until the caller hands it to
        // Add or Image.
        auto* anchor = new TStorageObjectAnchor(&fText, nullptr);
        // The folder is the same one the table tests pass to WriteHtml. The addresses used here
        // are absolute and come out unchanged.
        anchor->SetText(href, "/site/");
        return anchor;
    }
    TStorageObjectAnchor* Target(const std::string& name)
    {
        // Only the name is set, so the anchor is written with NAME and no HREF.
        auto* anchor = new TStorageObjectAnchor(&fText, nullptr);
        anchor->SetName(name);
        return anchor;
    }
    TTextBuilder& SentinelStyle(std::uint32_t style)
    {
        // The last entry of the character data is the sentinel behind the real characters, so this
        // changes a style that belongs to no visible character. The BLINK case uses it to show
        // that the tag still closes before the paragraph's end.
        fText.GetCharData().back().fStyle |= style;
        return *this;
    }

  private:
    TCharData Format(std::uint32_t style, std::uint8_t size, TStorageObjectAnchor* link,
                     TStorageObject* object = nullptr)
    {
        // Heading step and implied bits both follow from the paragraph kind, so a case lists only
        // the styles it adds. The implied bits are ORed in and cannot be switched off through the
        // style argument.
        const int kind = fText.GetParagraphKind();
        return TCharData(object, link, size, std::int8_t(HeadingStepOf(kind)),
                         style | ImpliedStyleOf(kind));
    }

    TStorageObjectText& fText;
};

// The cases fill this by position, so the order of the fields matters: {80, 0, 1} is a file line
// of 80, no end tag for P, and entities on. Empty braces give the defaults.
struct TSettings {
    int fileLine = 80;
    int useEndP = 1;
    int useIsoSet = 1;
};

void Apply(const TSettings& settings)
{
    // The reset comes first so that each case starts from the same state and differs only by the
    // three values set after it.
    TAppData::ResetForTesting();
    TAppData::Set(sidFileLine, settings.fileLine);
    TAppData::Set(sidUseEndP, settings.useEndP);
    TAppData::Set(sidUseISOSet, settings.useIsoSet);
}

// Filled by position as well. The fields with defaults stand last, so a case names them only as
// far as it needs, and one that sets centred must also spell out the column before and the
// settings.
struct TWriterCase {
    const char* what;
    int kind;
    std::function<void(TTextBuilder&)> build;
    std::string bytes;
    // The expected value of the running column after the call. It is 0 where the block's end
    // restarts the line, and for plain text it is written as a sum with one term for each piece of
    // the output.
    int columnAfter;
    int columnBefore = 0;
    TSettings settings = {};
    int centred = 0;
    const char* extraAttributes = "";
};

// The order here is the order in which the writer must open tags, whatever order the bits were
// given in. The 26 opening tags are 138 characters long and the closing ones 164, which with the
// single letter makes the 303 columns expected below.
const char kAllTagsOpen[] =
    "<B><I><TT><U><S><BIG><SMALL><SUB><SUP><EM><CITE><STRONG><CODE><SAMP><KBD><VAR><DFN>"
    "<Q><LANG><AU><PERSON><ACRONYM><ABBREV><INS><DEL><BLINK>";
// The exact reverse of the opening order, since at the end of a text the last tag opened closes
// first.
const char kAllTagsClose[] =
    "</BLINK></DEL></INS></ABBREV></ACRONYM></PERSON></AU></LANG></Q></DFN></VAR></KBD>"
    "</SAMP></CODE></STRONG></CITE></EM></SUP></SUB></SMALL></BIG></S></U></TT></I></B>";
// Every bit that has a tag.
constexpr std::uint32_t kAllTagBits = 0x01FFFFFFu | csBlink;

class TextWriterTest : public ::testing::Test
{
  protected:
    // The settings are global state, so a file line of 1 or 2 left behind would change how later
    // tests wrap.
    void TearDown() override { TAppData::ResetForTesting(); }
};

} // namespace

TEST_F(TextWriterTest, HtmlBytesAndColumns)
{
    const TWriterCase cases[] = {
        // Paragraph kinds.
        {"P: new style opens before the ended one closes", pkP,
         [](TTextBuilder& t) { t.Add("a", csBold).Add("b", csItalic); },
         "<P><B>a<I></B>b</I>\n</P>\n", 0},
        {"P without its end tag",
         pkP,
         [](TTextBuilder& t) { t.Add("a", csBold).Add("b", csItalic); },
         "<P><B>a<I></B>b</I>\n\n",
         0,
         0,
         {80, 0, 1}},
        {"plain: no tag, no newline, the column carried on", pkPlain,
         [](TTextBuilder& t) { t.Add("a<b"); }, "a&lt;b", 7 + 6, 7},
        {"BLOCKQUOTE: its implied bit has no tag", pkBlockquote,
         [](TTextBuilder& t) { t.Add("q", csBold); }, "<BLOCKQUOTE><B>q</B>\n</BLOCKQUOTE>\n", 0},
        {"PRE: no newline before the end tag", pkPre, [](TTextBuilder& t) { t.Add("p", csBold); },
         "<PRE><B>p</B></PRE>\n", 0},
        {"ADDRESS", pkAddress, [](TTextBuilder& t) { t.Add("a"); }, "<ADDRESS>a\n</ADDRESS>\n", 0},
        {"H1", pkH1, [](TTextBuilder& t) { t.Add("h"); }, "<H1>h\n</H1>\n", 0},
        {"H2", pkH2, [](TTextBuilder& t) { t.Add("h"); }, "<H2>h\n</H2>\n", 0},
        {"H3", pkH3, [](TTextBuilder& t) { t.Add("h"); }, "<H3>h\n</H3>\n", 0},
        {"H4", pkH4, [](TTextBuilder& t) { t.Add("h"); }, "<H4>h\n</H4>\n", 0},
        {"H5", pkH5, [](TTextBuilder& t) { t.Add("h"); }, "<H5>h\n</H5>\n", 0},
        {"H6", pkH6, [](TTextBuilder& t) { t.Add("h"); }, "<H6>h\n</H6>\n", 0},
        {"empty P", pkP, [](TTextBuilder&) {}, "<P>\n</P>\n", 0},
        // "<P" 2, the extra attributes and their blank 16, ">" 1: x reaches 20.
        {"extra attributes count in the column",
         pkP,
         [](TTextBuilder& t) { t.Add("x y"); },
         "<P ALIGN = \"right\">x\ny\n</P>\n",
         0,
         0,
         {20, 1, 1},
         0,
         "ALIGN = \"right\""},

        // Styles.
        {"overlapping styles", pkPlain,
         [](TTextBuilder& t) {
             t.Add("a", csBold).Add("b", csBold | csItalic).Add("c", csItalic).Add("d");
         },
         "<B>a<I>b</B>c</I>d", 3 + 1 + 3 + 1 + 4 + 1 + 4 + 1},
        {"TT opens before U and closes after it", pkPlain,
         [](TTextBuilder& t) { t.Add("x", csUnderline | csTeletype).Add("y"); },
         "<TT><U>x</U></TT>y", 18},
        {"all 26 tags in their order, closed at the end", pkPlain,
         [](TTextBuilder& t) { t.Add("x", kAllTagBits | csSelected); },
         std::string(kAllTagsOpen) + "x" + kAllTagsClose, 303},
        {"the highlight is never written", pkPlain,
         [](TTextBuilder& t) { t.Add("a", csSelected).Add("b", csBold | csSelected).Add("c"); },
         "a<B>b</B>c", 1 + 3 + 1 + 4 + 1},
        {"BLINK over every character and the sentinel", pkP,
         [](TTextBuilder& t) { t.Add("ab", csBlink).SentinelStyle(csBlink); },
         "<P><BLINK>ab</BLINK>\n</P>\n", 0},

        // FONT SIZE runs: each opening form counts 25.
        {"absolute, larger, then none after the style tags", pkPlain,
         [](TTextBuilder& t) { t.Add("a", 0, 0x83).Add("b", 0, 0x42).Add("c", csBold); },
         "<FONT SIZE = \"3\">a</FONT><FONT SIZE = \"+2\">b<B></FONT>c</B>",
         25 + 1 + 25 + 1 + 3 + 7 + 1 + 4},
        {"smaller over a run, closed at the end", pkPlain,
         [](TTextBuilder& t) { t.Add("ab", 0, 0x21); }, "<FONT SIZE = \"-1\">ab</FONT>",
         25 + 2 + 7},
        {"a code without a flag bit writes no FONT", pkPlain,
         [](TTextBuilder& t) { t.Add("a", 0, 0x05); }, "a", 1},

        // Links and targets.
        {"a link and a target next to each other", pkPlain,
         [](TTextBuilder& t) {
             // Two different anchors on neighbouring characters: the first closes before the
             // second opens. A link counts 3 plus the address, here 18, and a target 3 plus 9 plus
             // its name; both are less than the length of the tag as written.
             t.Add("a", 0, 0, t.Link("http://x.org/a.htm")).Add("b", 0, 0, t.Target("t")).Add("c");
         },
         "<A HREF = \"http://x.org/a.htm\">a</A><A NAME = \"t\">b</A>c",
         (3 + 18) + 1 + 4 + (3 + 9 + 1) + 1 + 4 + 1},
        {"at the end: styles, then the link, then FONT", pkPlain,
         [](TTextBuilder& t) { t.Add("a", csBold, 0x81, t.Link("http://x.org/a.htm")); },
         "<A HREF = \"http://x.org/a.htm\"><FONT SIZE = \"1\"><B>a</B></A></FONT>",
         21 + 25 + 3 + 1 + 4 + 4 + 7},
        {"a link closes before the next character's tags", pkPlain,
         [](TTextBuilder& t) {
             // The step from a to b ends a link and a style and starts a size. The link closes
             // first, then FONT opens, and only then does B close, because new tags open before
             // ended styles close.
             t.Add("a", csBold, 0, t.Link("http://x.org/a.htm")).Add("b", 0, 0x82);
         },
         "<A HREF = \"http://x.org/a.htm\"><B>a</A><FONT SIZE = \"2\"></B>b</FONT>",
         21 + 3 + 1 + 4 + 25 + 4 + 1 + 7},
        {"a target's name is escaped", pkPlain,
         [](TTextBuilder& t) { t.Add("a", 0, 0, t.Target("a\"b&")); },
         "<A NAME = \"a&quot;b&amp;\">a</A>", 3 + 9 + 13 + 1 + 4},

        // Characters.
        {"markup characters", pkPlain, [](TTextBuilder& t) { t.Add("\"&<>"); },
         "&quot;&amp;&lt;&gt;", 6 + 5 + 4 + 4},
        {"Latin-1 entities do not move the column; 160 is a byte", pkPlain,
         [](TTextBuilder& t) { t.Add("\xe9\xff\xa1\xd7\xa0"); }, "&eacute;&yuml;&#161;&#215;\xa0",
         1},
        {"setting 33 off: the bytes themselves",
         pkPlain,
         [](TTextBuilder& t) { t.Add("\xe9\xff"); },
         "\xe9\xff",
         2,
         0,
         {80, 1, 0}},

        // Wrapping on setting 30.
        {"a blank at the column becomes a newline",
         pkP,
         [](TTextBuilder& t) { t.Add("ab cd ef"); },
         "<P>ab\ncd ef\n</P>\n",
         0,
         0,
         {5, 1, 1}},
        {"the column given counts",
         pkPlain,
         [](TTextBuilder& t) { t.Add(" a"); },
         "\na",
         1,
         10,
         {5, 1, 1}},
        {"entities wrap late",
         pkPlain,
         [](TTextBuilder& t) { t.Add("\xe9\xe9\xe9 x"); },
         "&eacute;&eacute;&eacute; x",
         2,
         0,
         {2, 1, 1}},
        {"FONT counts 25",
         pkPlain,
         [](TTextBuilder& t) { t.Add("a", 0, 0x81).Add(" b", 0, 0x81); },
         "<FONT SIZE = \"1\">a\nb</FONT>",
         1 + 7,
         0,
         {26, 1, 1}},
        {"PRE never wraps",
         pkPre,
         [](TTextBuilder& t) { t.Add("ab cd ef"); },
         "<PRE>ab cd ef</PRE>\n",
         0,
         0,
         {2, 1, 1}},

        // Line breaks and inline elements.
        {"a break in a paragraph is a BR tag of 4",
         pkP,
         [](TTextBuilder& t) { t.Add("a").Break().Add(" b"); },
         "<P>a<BR>\nb\n</P>\n",
         0,
         0,
         {8, 1, 1}},
        {"a break in PRE is a newline and starts the column again", pkPre,
         [](TTextBuilder& t) { t.Add("a").Break().Add("b"); }, "<PRE>a\nb</PRE>\n", 0},
        {"an inline element writes inside the style tags of its character", pkP,
         [](TTextBuilder& t) { t.Add("a").Image(csBold); }, "<P>a<B><IMG></B>\n</P>\n", 0},
        {"a linked inline element inside the link", pkPlain,
         [](TTextBuilder& t) { t.Image(0, t.Link("http://x.org/a.htm")); },
         "<A HREF = \"http://x.org/a.htm\"><IMG></A>", 21 + 5 + 4},

        // Centring and raw HTML.
        {"centred heading",
         pkH1,
         [](TTextBuilder& t) { t.Add("x"); },
         "<CENTER><H1>x\n</H1>\n</CENTER>",
         0,
         0,
         {},
         1},
        {"CENTER does not move the column",
         pkPlain,
         [](TTextBuilder& t) { t.Add("x"); },
         "<CENTER>x</CENTER>",
         1,
         0,
         {},
         1},
        {"raw HTML: the whole string, the sentinel too, unescaped",
         pkRawHtml,
         [](TTextBuilder& t) { t.Add("<TABLE>&\xe9", csBold); },
         "<TABLE>&\xe9 \n",
         4 + 10,
         4,
         {},
         1},
    };
    for (const TWriterCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings must be in place before the writing, as the file line, the P end tag and
        // the entities are all read from them.
        Apply(c.settings);
        // The kind goes in through the constructor because the builder reads it for each character
        // it appends.
        TStorageObjectText text(nullptr, nullptr, c.kind);
        text.SetCentered(c.centred);
        *text.GetExtraAttributes() = c.extraAttributes;
        TTextBuilder builder(text);
        c.build(builder);
        std::ostringstream out;
        // The column goes in and comes out through one variable. For instance, a start of 10 with
        // a file line of 5 turns a leading blank straight into a newline, and the letter after it
        // leaves the column at 1.
        int column = c.columnBefore;
        const int answer = text.WriteHtml(out, "/site/", column);
        EXPECT_EQ(out.str(), c.bytes);
        // A final newline does not always mean column 0: raw HTML starts at 4, writes nine
        // characters and the sentinel's blank, and is expected at 14 although a newline follows.
        EXPECT_EQ(column, c.columnAfter);
        EXPECT_EQ(answer, column);
    }
}

// A long text of one format, every byte as WriteHtml writes it one by one:
// the markup characters and, with entities, the letters above 160 as
// references, and a blank once the column reaches the file line as a
// newline.
std::string WrittenOneByOne(const std::string& chars, bool entities, int fileLine, int& column)
{
    std::string out;
    for (char c : chars) {
        // Where char is signed, a byte such as 0xE9 is negative and would fail the test against
        // 161, so the comparison is made on the unsigned value.
        const unsigned char byte = static_cast<unsigned char>(c);
        std::string piece;
        if (entities && byte >= 161) {
            // The column is left alone on purpose. With a file line of 2, three such letters and a
            // blank keep the blank, because the column is still 0 when it is reached. Byte 160
            // lies below the limit and counts as an ordinary character.
            out += TStorageObject::LatinEntity(byte);
            continue;
        }
        if (const char* reference = TStorageObject::MarkupReference(c)) {
            piece = reference;
        } else if (c == ' ' && column >= fileLine) {
            // The newline replaces the blank, so the next character starts at column 0. At a file
            // line of 5, a start at 3 followed by two letters reaches 5, and the blank after them
            // wraps.
            out += '\n';
            column = 0;
            continue;
        } else {
            piece = std::string(1, c);
        }
        out += piece;
        // A markup reference counts in full, so an ampersand moves the column by 5. This is the
        // opposite of the letter entities above, which skip this line.
        column += int(piece.size());
    }
    return out;
}

// Checks the writer against the simple byte loop above. The alphabet literal is split after the
// 0xA0 escape because the letters D, E and F that follow would otherwise be read as more hex
// digits.
TEST_F(TextWriterTest, LongTextsAreWrittenAsByteByByte)
{
    // Markup characters, blanks and high letters at every distance from one
    // another, so that each falls at every place of the blocks the writer
    // tests at once and at both sides of where the file line wraps.
    const std::string alphabet = "abcdefghij<klmnopq rstu&vwx\"yz>ABC \xe9\xa0"
                                 "DEFG\xa1HIJ  KL\xff";
    std::string chars;
    // A step of 7 through the 50 characters reaches them all before repeating, and i / 13 shifts
    // the sequence by one every 13 steps so the neighbours change. The length is tested before
    // each step, so the text may end somewhat above 700.
    for (std::size_t i = 0; chars.size() < 700; ++i) {
        chars += alphabet[(i * 7 + i / 13) % alphabet.size()];
        // Puts in stretches of up to 40 plain letters: none at i = 0, 29 at i = 29, 17 at i = 58.
        // They give the writer long runs without special characters, at shifting offsets.
        if (i % 29 == 0)
            chars.append(i % 41, 'w');
    }
    // The start column of 3 is already past a file line of 1, so there the first blank wraps,
    // while 100000 is more than this text can reach and gives output without wrapping.
    for (int fileLine : {1, 7, 16, 33, 80, 100000})
        for (int useIsoSet : {0, 1}) {
            SCOPED_TRACE(std::to_string(fileLine) + (useIsoSet ? " entities" : " bytes"));
            Apply({fileLine, 1, useIsoSet});
            TStorageObjectText text(nullptr, nullptr, pkPlain);
            // A plain paragraph with no styles, sizes or links writes no tags, so the output is
            // comparable with the characters alone.
            TTextBuilder(text).Add(chars);
            std::ostringstream out;
            int column = 3;
            text.WriteHtml(out, "/site/", column);
            // A second column with the same start, because the writer and the byte loop each
            // advance their own. The loop updates it inside the comparison of the bytes, so the
            // column check has to come after that.
            int expectedColumn = 3;
            EXPECT_EQ(out.str(), WrittenOneByOne(chars, useIsoSet != 0, fileLine, expectedColumn));
            EXPECT_EQ(column, expectedColumn);
        }
}

// Texts too short for a block of their own (a table cell's), with a markup
// character, a high letter or a blank at each of their places.
TEST_F(TextWriterTest, ShortTextsAreWrittenAsByteByByte)
{
    // The letters behind the hex escapes are i, j, k and m, none of them a hex digit, so this
    // literal needs no split. A change to it must keep that.
    const std::string alphabet = "ab<c d&e\"fg>h\xe9i\xa0j \xa1kl\xffmn  op";
    for (int fileLine : {1, 5, 100000})
        for (int useIsoSet : {0, 1}) {
            Apply({fileLine, 1, useIsoSet});
            // Each length from 1 to 20 is taken from each of the 28 starting places, wrapping
            // round at the end of the alphabet, so a special character gets its turn at the first,
            // last and inner positions.
            for (std::size_t length = 1; length <= 20; ++length)
                for (std::size_t start = 0; start < alphabet.size(); ++start) {
                    std::string chars;
                    for (std::size_t i = 0; i < length; ++i)
                        chars += alphabet[(start + i) % alphabet.size()];
                    SCOPED_TRACE(std::to_string(fileLine) + (useIsoSet ? " entities " : " bytes ") +
                                 std::to_string(length) + " from " + std::to_string(start));
                    TStorageObjectText text(nullptr, nullptr, pkPlain);
                    TTextBuilder(text).Add(chars);
                    std::ostringstream out;
                    int column = 2;
                    text.WriteHtml(out, "/site/", column);
                    int expectedColumn = 2;
                    EXPECT_EQ(out.str(),
                              WrittenOneByOne(chars, useIsoSet != 0, fileLine, expectedColumn));
                    EXPECT_EQ(column, expectedColumn);
                }
        }
}

TEST_F(TextWriterTest, PlainTextBytes)
{
    const TWriterCase cases[] = {
        {"line break, skipped image, linked text as plain text", pkP,
         [](TTextBuilder& t) {
             // The break gives the newline, the link leaves only its letter b, and the image adds
             // nothing, so b and c end up side by side.
             t.Add("a", csBold)
                 .Break()
                 .Add("b", 0, 0, t.Link("http://x.org/a.htm"))
                 .Image()
                 .Add("c");
         },
         "a\nbc\n", 0},
        {"no entities, no escapes", pkP, [](TTextBuilder& t) { t.Add("\xe9&<"); }, "\xe9&<\n", 0},
        {"a blank at the column becomes a newline",
         pkP,
         [](TTextBuilder& t) { t.Add("ab cd ef"); },
         "ab cd\nef\n",
         0,
         0,
         {3, 1, 1}},
        {"preformatted text wraps too",
         pkPre,
         [](TTextBuilder& t) { t.Add("a b"); },
         "a\nb\n",
         0,
         0,
         {1, 1, 1}},
        {"the column given counts",
         pkPlain,
         [](TTextBuilder& t) { t.Add(" x"); },
         "\nx\n",
         0,
         5,
         {5, 1, 1}},
        {"raw HTML without its sentinel", pkRawHtml, [](TTextBuilder& t) { t.Add("<HR>"); },
         "<HR>\n", 0},
    };
    // This loop does not read the centring or the extra attributes, so setting them in a case here
    // would have no effect.
    for (const TWriterCase& c : cases) {
        SCOPED_TRACE(c.what);
        Apply(c.settings);
        TStorageObjectText text(nullptr, nullptr, c.kind);
        TTextBuilder builder(text);
        c.build(builder);
        std::ostringstream out;
        int column = c.columnBefore;
        // Plain text ends with a newline for each kind in the table, plain and raw HTML included,
        // so both the answer and the column are 0. In the HTML writer those two kinds carry the
        // column on.
        EXPECT_EQ(text.WritePlainText(out, column), 0);
        EXPECT_EQ(out.str(), c.bytes);
        EXPECT_EQ(column, c.columnAfter);
    }
}

namespace
{

// A file in the temporary folder, removed at the end.
struct TTempFile {
    // The process id keeps test programs running at the same time from sharing a file. The
    // constructor only makes the name; the file appears when a stream writes it.
    explicit TTempFile(const char* name)
        : path(std::string("/tmp/quillfen_text_") + std::to_string(getpid()) + "_" + name)
    {
    }
    // Runs also when a failed ASSERT leaves the test early. The result of the removal is ignored,
    // since the file may not exist.
    ~TTempFile() { std::remove(path.c_str()); }
    std::string path;
};

std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    // Binary mode keeps the line ends as they are on disk. A file that cannot be opened gives an
    // empty string, which then shows up as a mismatch with the expected page.
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

// A page of every kind of text block, with styles, sizes, line breaks, a link
// and a target.
void BuildPage(TStorageObjectMain& root)
{
    *root.GetTitle() = "Formats";
    // The page's own colours, so that BODY carries no attributes.
    root.SetBackgroundColor(TStorageObjectMain::kDefaultBackgroundColor);
    root.SetTextColor(TStorageObjectMain::kDefaultTextColor);
    root.SetLinkColor(TStorageObjectMain::kDefaultLinkColor);
    root.SetVisitedLinkColor(TStorageObjectMain::kDefaultVisitedLinkColor);
    root.SetActiveLinkColor(TStorageObjectMain::kDefaultActiveLinkColor);
    // Naming the root as parent is not enough to place a block on the page; it is also appended to
    // the children, and the order of the calls is the order of the output.
    auto add = [&root](int kind) {
        auto* text = new TStorageObjectText(&root, nullptr, kind);
        root.GetChildren().push_back(text);
        return text;
    };
    {
        TStorageObjectText* heading = add(pkH1);
        heading->SetCentered(1);
        TTextBuilder(*heading).Add("Caf\xe9");
    }
    {
        TStorageObjectText* p = add(pkP);
        TTextBuilder t(*p);
        t.Add("Go ").Add("home", csBold, 0, t.Link("http://x.org/a.htm"));
        // The size and the target start on the same character, which fixes the nesting: target,
        // then FONT, then I. On the way out the target closes first, then I, then FONT.
        t.Add(" or ").Add("here", csItalic, 0x42, t.Target("top"));
        // The column is at 46 before the target, 61 after it, 86 after FONT and 93 after the word.
        // The closing tags bring it to 108, BR to 112, TT and U to 119 and the letter a to 120, so
        // the next blank, beyond 80, becomes a newline.
        t.Break().Add("a < b", csTeletype | csUnderline);
    }
    TTextBuilder(*add(pkBlockquote)).Add("quoted", csEm);
    TTextBuilder(*add(pkPre)).Add("x  y").Break().Add("z");
    TTextBuilder(*add(pkAddress)).Add("me");
    TTextBuilder(*add(pkPlain)).Add("loose");
    // Relies on the heading kinds H2 to H6 having consecutive values.
    for (int kind = pkH2; kind <= pkH6; ++kind)
        TTextBuilder(*add(kind)).Add("h");
    TTextBuilder(*add(pkRawHtml)).Add("<HR>");
}

} // namespace

TEST_F(TextWriterTest, PageWrittenFromTheTreeIntoFiles)
{
    Apply({});
    TStorageObjectMain root(nullptr, nullptr);
    BuildPage(root);

    TTempFile html("page.htm");
    {
        // The inner block destroys the stream before the file is read back. The commit is asserted
        // inside it, so a failed write stops the test there and not at a confusing difference in
        // bytes.
        TTextOutStream out(html.path);
        ASSERT_TRUE(out.IsOpen());
        int column = 0;
        root.WriteHtml(out, "/tmp/", column);
        ASSERT_TRUE(out.Commit());
    }
    // Nothing separates the loose text from the H2 after it, because a plain paragraph writes no
    // newline of its own. The raw HTML shows its sentinel as the blank before the last newline.
    const std::string body =
        "<CENTER><H1>Caf&eacute;\n</H1>\n</CENTER>"
        "<P>Go <A HREF = \"http://x.org/a.htm\"><B>home</A></B> or "
        "<A NAME = \"top\"><FONT SIZE = \"+2\"><I>here</A></I></FONT><BR>"
        // The target's FONT took the column past 80: the next blank wraps.
        "<TT><U>a\n&lt; b</U></TT>\n</P>\n"
        "<BLOCKQUOTE><EM>quoted</EM>\n</BLOCKQUOTE>\n"
        "<PRE>x  y\nz</PRE>\n"
        "<ADDRESS>me\n</ADDRESS>\n"
        "loose"
        "<H2>h\n</H2>\n<H3>h\n</H3>\n<H4>h\n</H4>\n<H5>h\n</H5>\n<H6>h\n</H6>\n"
        "<HR> \n";
    const std::string page =
        std::string("<HTML>\n\n<HEAD>\n\n<TITLE>\nFormats\n</TITLE>\n\n"
                    "<META NAME = \"GENERATOR\" CONTENT = \"Quillfen from Tolvane\">\n"
                    "</HEAD>\n\n<BODY>\n\n") +
        body + "\n</BODY>\n\n</HTML>\n";
    // The expected text is written with bare newlines and passed through the stream's own
    // conversion, so the comparison holds whatever line ends the stream puts in files.
    EXPECT_EQ(ReadBytes(html.path), TTextOutStream::ToFileBytes(page));

    TTempFile plain("page.txt");
    {
        TTextOutStream out(plain.path);
        ASSERT_TRUE(out.IsOpen());
        int column = 0;
        root.WritePlainText(out, column);
        ASSERT_TRUE(out.Commit());
    }
    // The title, the links and the centring leave no trace here, and each block ends its own line,
    // the loose text too. The raw HTML comes without the sentinel's blank it has in the HTML page.
    EXPECT_EQ(ReadBytes(plain.path),
              TTextOutStream::ToFileBytes("Caf\xe9\nGo home or here\na < b\nquoted\nx  y\nz\n"
                                          "me\nloose\nh\nh\nh\nh\nh\n<HR>\n"));
}

// Shows that the pair is decided from the neighbours at the time of writing. An element flagged as
// joined shares the CENTER only if the element right before it is written inside one with the same
// attributes; otherwise it opens its own.
TEST(TextWriter, ElementsOfOneCenterShareItsPairWhileTheyStandTogether)
{
    // a, then b and c joined to the CENTER before them as the reader joins
    // the elements one CENTER holds; d centred on its own, as made here.
    struct TCase {
        const char* what;
        // Runs on the finished tree just before it is written, and may change, remove or insert
        // children.
        std::function<void(TStorageObjectMain&)> edit;
        const char* body;
    };
    const TCase cases[] = {
        {"as read", [](TStorageObjectMain&) {},
         "<CENTER>a<H3>b\n</H3>\n<H2>c\n</H2>\n</CENTER><CENTER>d</CENTER>"},
        {"b no longer centred",
         [](TStorageObjectMain& root) { root.GetChildren()[1]->SetCentered(0); },
         "<CENTER>a</CENTER><H3>b\n</H3>\n<CENTER><H2>c\n</H2>\n</CENTER><CENTER>d</CENTER>"},
        {"b centred under other attributes",
         [](TStorageObjectMain& root) { root.GetChildren()[1]->SetCenterAttributes("X"); },
         "<CENTER>a</CENTER><CENTER X><H3>b\n</H3>\n</CENTER><CENTER><H2>c\n</H2>\n</CENTER>"
         "<CENTER>d</CENTER>"},
        {"b taken out",
         [](TStorageObjectMain& root) {
             // The pointer is saved first because erasing takes only the pointer out of the list;
             // the element itself is deleted afterwards. The flag on c then joins it to a, its new
             // neighbour.
             TStorageObject* b = root.GetChildren()[1];
             root.GetChildren().erase(root.GetChildren().begin() + 1);
             delete b;
         },
         "<CENTER>a<H2>c\n</H2>\n</CENTER><CENTER>d</CENTER>"},
        {"raw HTML put between a and b",
         [](TStorageObjectMain& root) {
             // Raw HTML gets no CENTER even when centred, so it ends the pair around a. The
             // flagged b then has nothing to join and opens a new pair, which c shares.
             auto* raw = new TStorageObjectText(&root, nullptr, pkRawHtml);
             TTextBuilder(*raw).Add("<HR>");
             raw->SetCentered(1);
             root.GetChildren().insert(root.GetChildren().begin() + 1, raw);
         },
         "<CENTER>a</CENTER><HR> \n<CENTER><H3>b\n</H3>\n<H2>c\n</H2>\n</CENTER>"
         "<CENTER>d</CENTER>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TStorageObjectMain root(nullptr, nullptr);
        const char* texts[] = {"a", "b", "c", "d"};
        const int kinds[] = {pkPlain, pkH3, pkH2, pkPlain};
        for (int i = 0; i < 4; ++i) {
            auto* text = new TStorageObjectText(&root, nullptr, kinds[i]);
            TTextBuilder(*text).Add(texts[i]);
            text->SetCentered(1);
            // Set for b and c only. Though d is centred and follows c directly, it has no flag and
            // keeps a pair of its own.
            text->SetJoinsCenter(i == 1 || i == 2);
            root.GetChildren().push_back(text);
        }
        c.edit(root);
        std::ostringstream out;
        int column = 0;
        // Writes the children alone, without the frame of HTML, HEAD and BODY, so the expected
        // strings hold just the four elements.
        root.WriteChildrenHtml(out, "/site/", column);
        EXPECT_EQ(out.str(), c.body);
    }
}
