// The HTML reader: the trees it builds from small pages and the bytes those
// trees write back, the head, title and verbatim roads, the attribute
// readers, and damaged input read without a crash or a hang.
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectEOL.h"
#include "document/TStorageObjectMain.h"
#include "document/TStorageObjectVerbatim.h"
#include "platform/TTextStream.h"
#include "reader/DocumentMode.h"
#include "reader/Parse.h"
#include "reader/TagIds.h"
#include "settings/TAppData.h"
#include "support/PageMutations.h"
#include "support/TReadPage.h"
#include "support/TestFiles.h"
#include "text/TStorageObjectText.h"
#include "view/kvadWindowView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const char* const kFolder = TReadPage::kFolder;

// The writers follow the settings: every test reads and writes with the
// defaults of a missing settings file.
class TDefaultSettings : public ::testing::Environment
{
  public:
    void SetUp() override { TAppData::LoadFile("/nonexistent/quillfen-reader-test.ini"); }
    void TearDown() override { TAppData::ResetForTesting(); }
};
// This initializer runs before main, so the environment is registered before any test starts.
// Googletest takes ownership of the object, and nothing here may delete it.
const ::testing::Environment* const kDefaultSettings =
    ::testing::AddGlobalTestEnvironment(new TDefaultSettings);

// The characters of a text without its sentinel blank.
std::string Chars(TStorageObjectText* text)
{
    const TTextChars& chars = text->GetText();
    return std::string(chars, 0, chars.size() - 1);
}

// ---------------------------------------------------------------------------
// The case folder: each <case>.htm beside the exact file bytes it writes
// back in <case>.expected. Cases whose name starts with "page" are written as
// a whole page, the others as the page's children only. What the expected
// bytes read back as must write the same bytes again.

std::string CaseFolder()
{
    // The closing slash is needed because callers append the case name directly.
    return std::string(QUILLFEN_TEST_DATA) + "/reader/";
}

// Googletest calls this while it registers the parameterized tests, before any of them runs. The
// folder must exist by then, since directory_iterator throws when it cannot open it.
std::vector<std::string> CaseNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(CaseFolder()))
        if (entry.path().extension() == ".htm")
            names.push_back(entry.path().stem().string());
    // A directory is listed in no particular order; sorting keeps the order of the tests the same
    // on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

// The file bytes that reading html and writing it back gives.
std::string WriteBack(const std::string& html, bool wholePage)
{
    // Reading happens in the constructor, so the tree is complete when Page or Body writes it.
    TReadPage page(html);
    return TTextOutStream::ToFileBytes(wholePage ? page.Page() : page.Body());
}

class ReaderCase : public ::testing::TestWithParam<std::string>
{
};

// Each case is checked twice: the .htm file must write the expected bytes, and those bytes, read
// again, must write themselves.
TEST_P(ReaderCase, WritesBackTheExpectedBytes)
{
    const std::string base = CaseFolder() + GetParam();
    std::string html;
    ASSERT_TRUE(TTextInStream::ReadFile(base + ".htm", html));
    const std::string expected = ReadBytes(base + ".expected");
    // rfind with start 0 can match at the front only, so "page-whole" is a whole page while a name
    // with "page" further on gives npos and is written as children.
    const bool wholePage = GetParam().rfind("page", 0) == 0;

    // The result file is settled before the assertion, because a failed ASSERT leaves the test at
    // once. A mismatch leaves the bytes in .actual for comparing; a match removes one left by an
    // earlier run, and removing a file that is not there is no error. CaseNames takes .htm files
    // only, so .actual files never become cases.
    const std::string actual = WriteBack(html, wholePage);
    if (actual != expected)
        std::ofstream(base + ".actual", std::ios::binary) << actual;
    else
        std::filesystem::remove(base + ".actual");
    ASSERT_EQ(actual, expected) << "actual bytes in " << base << ".actual";

    // What was written reads back as the same tree: a second save changes nothing.
    std::string again;
    // The expected bytes carry the carriage returns of a file, while the reader is given text
    // without them, so they are dropped before the second reading.
    for (char c : expected)
        if (c != '\r')
            again += c;
    EXPECT_EQ(WriteBack(again, wholePage), expected) << "not stable when read again";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReaderCase, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Googletest accepts only letters, digits and underscores in a test
                             // name, so "page-whole" becomes "page_whole". Two cases that differ
                             // only in "-" against "_" would get the same name, which googletest
                             // refuses.
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// ---------------------------------------------------------------------------
// Trees.

TEST(Reader, ParagraphTrimsAndCollapsesWhiteSpace)
{
    // The blanks at both ends go entirely, and the run of three in the middle becomes one.
    TReadPage page("<P>  Hello   world  </P>");
    ASSERT_EQ(page.Count(), 1u);
    EXPECT_EQ(page.Text(0)->GetParagraphKind(), pkP);
    EXPECT_EQ(Chars(page.Text(0)), "Hello world");
}

TEST(Reader, PreKeepsItsWhiteSpaceAndTurnsLineEndsIntoBreaks)
{
    TReadPage page("<PRE>\n  x\n</PRE>");
    ASSERT_EQ(page.Count(), 1u);
    TStorageObjectText* text = page.Text(0);
    EXPECT_EQ(text->GetParagraphKind(), pkPre);
    // Only the line break right after <PRE> goes, as in a browser.
    ASSERT_EQ(Chars(text), "  x\r");
    TStorageObject* lineBreak = text->GetCharData()[3].fObject;
    ASSERT_NE(lineBreak, nullptr);
    EXPECT_NE(lineBreak->AsEOL(lineBreak), nullptr);
    EXPECT_EQ(lineBreak->GetParent(), text);
    for (const TCharData& data : text->GetCharData())
        EXPECT_EQ(data.fStyle, std::uint32_t(csPre));
}

TEST(Reader, TextAfterPreFollowsThePlainWhiteSpaceRules)
{
    // Two blanks survive inside PRE. After its end tag the leading blanks go, the run of three
    // shrinks to one and the line end counts as a blank, which gives "c d e" without any style.
    TReadPage page("<PRE>a  b</PRE>  c   d\ne");
    ASSERT_EQ(page.Count(), 2u);
    EXPECT_EQ(Chars(page.Text(0)), "a  b");
    EXPECT_EQ(page.Text(1)->GetParagraphKind(), pkPlain);
    EXPECT_EQ(Chars(page.Text(1)), "c d e");
    EXPECT_EQ(page.Text(1)->GetCharData()[0].fStyle, 0u);
}

TEST(Reader, ListingIsPreformattedAndKeepsItsWhiteSpace)
{
    TReadPage page("<LISTING>a   b</LISTING>");
    ASSERT_EQ(page.Count(), 1u);
    EXPECT_EQ(page.Text(0)->GetParagraphKind(), pkPre);
    EXPECT_EQ(Chars(page.Text(0)), "a   b");
}

TEST(Reader, HeadingStepEndsWithTheHeading)
{
    TReadPage page("<H2>Title</H2>more");
    ASSERT_EQ(page.Count(), 2u);
    EXPECT_EQ(page.Text(0)->GetParagraphKind(), pkH2);
    // The step is stored on the characters and not just on the element, so every entry, the
    // sentinel included, must have it. The text after the heading must be back at 0.
    for (const TCharData& data : page.Text(0)->GetCharData())
        EXPECT_EQ(data.fSizeStep, 12);
    EXPECT_EQ(page.Text(1)->GetParagraphKind(), pkPlain);
    EXPECT_EQ(Chars(page.Text(1)), "more");
    EXPECT_EQ(page.Text(1)->GetCharData()[0].fSizeStep, 0);
}

// Each end tag ends the innermost open tag of its name, as a browser ends
// it: the outer B stays around "w".
TEST(Reader, StyleTagsSetAndClearCountingNested)
{
    TReadPage page("<B>x</B>y <B><B>z</B>w");
    ASSERT_EQ(page.Count(), 1u);
    TStorageObjectText* text = page.Text(0);
    ASSERT_EQ(Chars(text), "xy zw");
    const std::uint32_t expected[] = {csBold, 0, 0, csBold, csBold};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(text->GetCharData()[i].fStyle, expected[i]) << i;
}

TEST(Reader, FontSizeCodes)
{
    struct Case {
        const char* html;
        unsigned code;
    } cases[] = {
        {"<FONT SIZE=4>x</FONT>", 0x84},
        {"<FONT COLOR=red SIZE=4>x</FONT>", 0}, // SIZE counts only first
        {"<FONT SIZE=+2>x</FONT>", 0x42},
        {"<FONT SIZE=9>x</FONT>", 0x87}, // held to 1..7, as a browser does
        {"<FONT SIZE=0>x</FONT>", 0x81},
        {"<FONT SIZE=+12>x</FONT>", 0x47},
        {"<FONT SIZE=+0>x</FONT>", 0x83}, // the base size itself
        {"<FONT SIZE=-1>x</FONT>", 0x21},
        {"<FONT size=\" 259\">x</FONT>", 0x87}, // not the number's low byte
        {"<FONT SIZE=>x</FONT>", 0},            // an empty value changes nothing
        {"<FONT SIZE=ON>x</FONT>", 0},          // nor one with no digit
        {"<FONT SIZE=+>x</FONT>", 0},
    };
    for (const Case& c : cases) {
        TReadPage page(c.html);
        ASSERT_EQ(page.Count(), 1u) << c.html;
        EXPECT_EQ(page.Text(0)->GetCharData()[0].fSizeCode, c.code) << c.html;
    }
}

TEST(Reader, FontEndTagBetweenBlocksEndsTheSize)
{
    // The FONT stands around the paragraph as raw HTML too, so that a
    // browser still sizes the paragraph's margins by it.
    TReadPage page("<FONT SIZE=5>a<P>b</P></FONT>c");
    ASSERT_EQ(page.Count(), 5u);
    EXPECT_EQ(Chars(page.Text(1)), "<FONT SIZE=\"5\">");
    EXPECT_EQ(page.Text(2)->GetCharData()[0].fSizeCode, 0x85);
    EXPECT_EQ(Chars(page.Text(3)), "</FONT>");
    EXPECT_EQ(page.Text(4)->GetCharData()[0].fSizeCode, 0);
}

TEST(Reader, LongTextIsCutIntoElementsOfAtMost15000Characters)
{
    TReadPage page(std::string(20000, 'x'));
    ASSERT_EQ(page.Count(), 2u);
    // GetLength counts the sentinel, hence the subtraction.
    EXPECT_EQ(page.Text(0)->GetLength() - 1, 15000);
    EXPECT_EQ(page.Text(1)->GetLength() - 1, 5000);

    // A preformatted block goes on preformatted; nothing is left empty.
    std::string lines;
    // 3000 lines of five characters make exactly 15000, so the cut falls on the end of the block.
    for (int i = 0; i < 3000; ++i)
        lines += "abcd\n";
    // Reaching the limit must not open another element before there is something to put in it: the
    // page is the full block and "x", with no empty element between them.
    TReadPage exact("<PRE>" + lines + "</PRE>x");
    EXPECT_EQ(exact.Count(), 2u);
    // Three characters more than the limit force a second preformatted element, so "x" moves to
    // the third place.
    TReadPage pre("<PRE>" + lines + "ef\n</PRE>x");
    ASSERT_EQ(pre.Count(), 3u);
    EXPECT_EQ(pre.Text(0)->GetLength() - 1, 15000);
    EXPECT_EQ(pre.Text(1)->GetParagraphKind(), pkPre);
    EXPECT_EQ(Chars(pre.Text(1)).substr(0, 2), "ef");
    EXPECT_EQ(pre.Text(1)->GetCharData()[0].fStyle, std::uint32_t(csPre));
    EXPECT_EQ(Chars(pre.Text(2)), "x");

    // A blank at the cut stays with the first part, so no two words join.
    TReadPage words(std::string(15000, 'x') + " y");
    ASSERT_EQ(words.Count(), 2u);
    // The blank is added on top of the limit, so the first element holds 15001 characters.
    // Comparing inside EXPECT_TRUE keeps a failure from printing both long strings.
    EXPECT_TRUE(Chars(words.Text(0)) == std::string(15000, 'x') + " ");
    EXPECT_EQ(Chars(words.Text(1)), "y");
}

// Characters are single bytes of Windows-1252: the euro sign, number 8364, becomes 0x80 and the
// accented e becomes 0xE9. A reference may lack its semicolon, as the last &nbsp does, and the
// 0xA0 it yields is not trimmed like a blank. The literal for the euro row is split because
// "\x805" would be read as one long hex escape.
TEST(Reader, References)
{
    struct Case {
        const char* html;
        const char* chars;
    } cases[] = {
        {"a & b", "a & b"},
        {"AT&T rocks", "AT&T rocks"}, // an unknown name stays as written
        {"caf&eacute;", "caf\xE9"},
        {"&nbsp;x&nbsp", "\xA0x\xA0"},
        {"&#8364;5", "\x80"
                     "5"},
        {"&#1;x", "x"}, // no control characters
        {"a&lt;b&gt;", "a<b>"},
    };
    for (const Case& c : cases) {
        TReadPage page(c.html);
        ASSERT_EQ(page.Count(), 1u) << c.html;
        EXPECT_EQ(Chars(page.Text(0)), c.chars) << c.html;
    }
}

TEST(Reader, RawEscAndNulBytesReadAsBlanks)
{
    // The length 5 is given because the NUL would otherwise end the string after "b". The literal
    // is split since "b" is a hex digit and would join the escape before it.
    TReadPage page(std::string("a\x1B"
                               "b\0c",
                               5));
    ASSERT_EQ(page.Count(), 1u);
    EXPECT_EQ(Chars(page.Text(0)), "a b c");
    // ESC is also the character that stands for an inline element, so a raw one from the page must
    // not leave a position that claims an object.
    for (const TCharData& data : page.Text(0)->GetCharData())
        EXPECT_EQ(data.fObject, nullptr);
}

TEST(Reader, PlainCharactersFollowTheWhiteSpaceRulesInRowsToo)
{
    // Rows of plain characters, blanks and dropped bytes between tags, as
    // the reader takes them in at once.
    struct Case {
        std::string html;
        std::string chars; // of the first text
    } cases[] = {
        {"a  \t\n b", "a b"},                        // a row of white space is one blank
        {std::string("ab \x1B\0 \ncd", 9), "ab cd"}, // so are the bytes that read as blanks
        {"a\r\nb\rc", "a bc"},                       // every CR goes
        {std::string("<PRE>a\x1B\0b\tc  d</PRE>", 20),
         "a  b\tc  d"},                                // preformatted, every blank stays
        {"<PRE>ab\r\ncd\n\nef</PRE>", "ab\rcd\r\ref"}, // and each line break is one
        {"ab <B>cd </B> ef", "ab cd ef"},              // a tag ends the row
        {"a b&amp;c d", "a b&c d"},                    // so does a reference
    };
    for (const Case& c : cases) {
        TReadPage page(c.html);
        ASSERT_GE(page.Count(), 1u) << c.html;
        EXPECT_EQ(Chars(page.Text(0)), c.chars) << c.html;
    }
    TReadPage styled("ab <B>cd </B> ef");
    const std::string bold = "...BBB.."; // "ab cd ef", B where bold
    for (std::size_t i = 0; i < bold.size(); ++i)
        EXPECT_EQ(std::as_const(styled.Text(0)->GetCharData())[i].fStyle,
                  bold[i] == 'B' ? std::uint32_t(csBold) : 0u)
            << i;
}

TEST(Reader, Byte255IsACharacterAndNotTheEnd)
{
    // Held in a signed char, byte 255 is -1, the usual end-of-file value. Text and a whole
    // paragraph after it prove that reading went on.
    TReadPage page("a\xFF"
                   "b<P>c</P>");
    ASSERT_EQ(page.Count(), 2u);
    EXPECT_EQ(Chars(page.Text(0)), "a\xFF"
                                   "b");
    EXPECT_EQ(Chars(page.Text(1)), "c");
}

TEST(Reader, StyleEndTagsBetweenBlocksEndTheStyle)
{
    TReadPage page("<B>x<H1>y</H1></B>z");
    ASSERT_EQ(page.Count(), 5u);
    EXPECT_EQ(Chars(page.Text(1)), "<B>");
    EXPECT_EQ(page.Text(2)->GetCharData()[0].fStyle, std::uint32_t(csBold | csHeading));
    EXPECT_EQ(Chars(page.Text(3)), "</B>");
    EXPECT_EQ(page.Text(4)->GetCharData()[0].fStyle, 0u);
}

TEST(Reader, TablesBecomeRawHtmlAroundTheCellTexts)
{
    // Neighbouring table tags gather in one raw element until cell text arrives. The text gets a
    // plain element of its own, and the closing tags start the next raw one.
    TReadPage page("<TABLE><TR><TD>a</TD></TR></TABLE>");
    ASSERT_EQ(page.Count(), 3u);
    EXPECT_EQ(page.Text(0)->GetParagraphKind(), pkRawHtml);
    EXPECT_EQ(Chars(page.Text(0)), "<TABLE><TR><TD>");
    EXPECT_EQ(page.Text(1)->GetParagraphKind(), pkPlain);
    EXPECT_EQ(Chars(page.Text(1)), "a");
    EXPECT_EQ(Chars(page.Text(2)), "</TD></TR></TABLE>");
    // Raw HTML is written as it stands, so its characters must carry no style, size, link or
    // object.
    for (const TCharData& data : page.Text(0)->GetCharData())
        EXPECT_TRUE(data == TCharData());
}

TEST(Reader, ATableStaysInAParagraphWhereTheDocumentTypeAsksForQuirksMode)
{
    // Each type as a browser takes it: in quirks mode a table does not end
    // the paragraph holding it.
    struct Case {
        const char* type;
        bool quirks;
    } cases[] = {
        {"", true},
        {"<!DOCTYPE html>", false},
        {"<!doctype HTML>", false},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">", true},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
         "\"http://www.w3.org/TR/html4/loose.dtd\">",
         false},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", false},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">", true},
        {"<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">", true},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">",
         false},
        {"<!DOCTYPE>", true},
        {"<!DOCTYPE foo>", true},
        {"<!DOCTYPE html SYSTEM \"about:legacy-compat\">", false},
        {"<!DOCTYPE html PUBLIC>", true},
        {"<!DOCTYPE html PUBLIC \"HTML\">", true},
        {"<!DOCTYPE html junk>", true},
        {"<!DOCTYPE html SYSTEM "
         "\"http://www.ibm.com/data/dtd/v11/ibmxhtml1-transitional.dtd\">",
         true},
        {"<!DOCTYPE html PUBLIC '-//W3C//DTD HTML 4.0 Transitional//EN' \"x\">", true},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\">", true},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" junk>", true},
        {"<!DOCTYPE\"x\">", true},
    };
    for (const Case& c : cases) {
        TReadPage page(std::string(c.type) + "<P>a <TABLE><TR><TD>t</TD></TR></TABLE> b</P>");
        if (c.quirks) {
            ASSERT_EQ(page.Count(), 1u) << c.type;
            EXPECT_EQ(page.Text(0)->GetParagraphKind(), pkP) << c.type;
        } else {
            EXPECT_GT(page.Count(), 1u) << c.type;
        }
    }
}

TEST(Reader, CommentsBecomeTheirOwnRawElementsAndThePasswordCommentGoes)
{
    // The ">" inside the first comment does not end it; only "-->" does. The second comment leaves
    // no element behind, so "x" follows directly as the third.
    TReadPage page("<TABLE><!-- a > b --><!-- __d_u_l_k__challenge \"q\", \"a\" -->x");
    ASSERT_EQ(page.Count(), 3u);
    EXPECT_EQ(Chars(page.Text(0)), "<TABLE>");
    EXPECT_EQ(Chars(page.Text(1)), "<!-- a > b -->");
    EXPECT_EQ(Chars(page.Text(2)), "x");
}

TEST(Reader, HeadTextTitleAndDocumentType)
{
    TReadPage page("<HTML><HEAD><META NAME=a><TITLE>My\n Page &amp; more</TITLE>"
                   "<LINK REL=x></HEAD>\n<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//\">text");
    EXPECT_EQ(*page.root->GetTitle(), "My Page &amp; more");
    EXPECT_EQ(*page.root->GetHeadText(),
              "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//\">\r\n<META NAME=a>\r\n<LINK REL=x>");
    ASSERT_EQ(page.Count(), 1u);
    EXPECT_EQ(Chars(page.Text(0)), "text");
}

TEST(Reader, ALateDocumentTypeAskingForAnotherModeIsNotThePages)
{
    // After the page's start a browser ignores it and lays the page out in
    // quirks mode; before <HTML> this one would ask for standards mode.
    TReadPage late("<P>one<!DOCTYPE html> two</P>\n<!DOCTYPE html>");
    EXPECT_EQ(*late.root->GetHeadText(), "");
    ASSERT_EQ(late.Count(), 2u);
    EXPECT_EQ(Chars(late.Text(0)), "one two");
    EXPECT_EQ(Chars(late.Text(1)), "<!DOCTYPE html>");
    TReadPage inHead("<HTML><HEAD><!DOCTYPE html><META NAME=a></HEAD>x");
    EXPECT_EQ(*inHead.root->GetHeadText(), "<META NAME=a>");
    TReadPage first("<!-- c -->\n<!DOCTYPE html><P>x");
    EXPECT_EQ(*first.root->GetHeadText(), "<!DOCTYPE html>");
    // An XML declaration before it is a comment to a browser.
    const std::string xml = "<?xml version=\"1.0\"?>\n<!-- c --><!DOCTYPE html>";
    EXPECT_TRUE(PageBeginsWithType(xml));
    EXPECT_FALSE(IsQuirksModePage(xml));
    EXPECT_FALSE(PageBeginsWithType("<P>x<!DOCTYPE html>"));
}

TEST(Reader, AHeadLeftOpenEndsAtTheBody)
{
    // BODY ends the head ...
    TReadPage body("<HEAD><TITLE>t</TITLE><META NAME=a>\n<BODY BGCOLOR=#FFFFFF><P>x</P>");
    EXPECT_EQ(*body.root->GetHeadText(), "<META NAME=a>");
    EXPECT_EQ(body.root->GetBackgroundColor(), RGB(255, 255, 255));
    ASSERT_EQ(body.Count(), 1u);
    EXPECT_EQ(Chars(body.Text(0)), "x");

    // ... and so does the first tag that only stands in a body.
    TReadPage table("<HEAD><SCRIPT SRC=s.js></SCRIPT><TABLE><TR><TD>x");
    EXPECT_EQ(*table.root->GetHeadText(), "<SCRIPT SRC=s.js></SCRIPT>");
    ASSERT_EQ(table.Count(), 2u);
    EXPECT_EQ(Chars(table.Text(0)), "<TABLE><TR><TD>");
}

TEST(Reader, BodyAttributes)
{
    // Colors are read with or without "#". The background path is made absolute against the page's
    // folder, and attributes the page does not know are kept in their order. A value that holds
    // double quotes is kept in single ones, and a name without a value stays bare.
    TReadPage page("<BODY bgcolor=ffffff TEXT=\"#102030\" onLoad=\"go('x', 1)\" "
                   "BACKGROUND=\"pics/b.gif\" onUnload='say(\"bye\")' NOWRAP>");
    EXPECT_EQ(page.root->GetBackgroundColor(), RGB(255, 255, 255));
    EXPECT_EQ(page.root->GetTextColor(), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(*page.root->GetBackgroundUrl()->GetPath(), "/site/pics/b.gif");
    EXPECT_EQ(*page.root->GetExtraAttributes(),
              "onLoad = \"go('x', 1)\" onUnload = 'say(\"bye\")' NOWRAP");
}

TEST(Reader, ParagraphTagAttributesAreKeptUnparsed)
{
    TReadPage page("<P ALIGN=center>x</P>");
    ASSERT_EQ(page.Count(), 1u);
    // The text stays exactly as written, unlike the extra attributes of A and BR, which are
    // rebuilt as NAME = "value".
    EXPECT_EQ(*page.Text(0)->GetExtraAttributes(), "ALIGN=center");
}

TEST(Reader, AttributeValues)
{
    struct Case {
        const char* tag;   // an A tag with one attribute after HREF
        const char* extra; // what the anchor keeps of it
        const char* after; // the page text after the tag
    } cases[] = {
        {"<A HREF=x TITLE=\"a b\">t</A>", "TITLE = \"a b\"", "t"},
        {"<A HREF=x TITLE = 'a b' >t</A>", "TITLE = \"a b\"", "t"},
        {"<A HREF=x TITLE=ab>t</A>", "TITLE = \"ab\"", "t"},
        {"<A HREF=x TITLE>t</A>", "TITLE", "t"},
        {"<A HREF=x TITLE=\"\">t</A>", "TITLE", "t"},
        // kept as written: the value reads back the same
        {"<A HREF=x TITLE=\"&quot;q&quot;\">t</A>", "TITLE = \"&quot;q&quot;\"", "t"},
        // ">" inside quotes is part of the value, as in a browser
        {"<A HREF=x TITLE=\"a>b\">t</A>", "TITLE = \"a>b\"", "t"},
        {"<A HREF=x TITLE='a>b'>t</A>", "TITLE = \"a>b\"", "t"},
        // a bare one ends the value and the tag
        {"<A HREF=x TITLE=a>b\">t</A>", "TITLE = \"a\"", "b\">t"},
        // an unclosed reference ends at the closing quote
        {"<A HREF=x TITLE=\"AT&T\" ID=y>t</A>", "TITLE = \"AT&T\" ID = \"y\"", "t"},
    };
    for (const Case& c : cases) {
        TReadPage page(c.tag);
        ASSERT_EQ(page.Count(), 1u) << c.tag;
        TStorageObjectText* text = page.Text(0);
        TStorageObjectAnchor* link = text->GetCharData()[0].fLink;
        ASSERT_NE(link, nullptr) << c.tag;
        EXPECT_EQ(*link->GetExtraAttributes(), c.extra) << c.tag;
        EXPECT_EQ(Chars(text), c.after) << c.tag;
    }
}

TEST(Reader, QuotedValuesHoldTheirGreaterThanToTheEnd)
{
    struct Case {
        const char* html;
        const char* written; // the children written back
    } cases[] = {
        {"<P CLASS=\"a>b\">x</P>", "<P CLASS=\"a>b\">x\n</P>\n"},
        // a tag of a name HTML lacks stays in its text
        {"<FOO x='1 > 0'>y", "<FOO x='1 > 0'>y"},
        // the end of the page closes what it left open, so that it reads back the same
        {"<FOO x=\"y", "<FOO x=\"y\"> \n"},
        // what a browser takes for no tag is text, and a quote in it holds nothing
        {"<&a=\"b>c", "&lt;&amp;a=&quot;b&gt;c"},
    };
    for (const Case& c : cases) {
        TReadPage page(c.html);
        EXPECT_EQ(page.Body(), c.written) << c.html;
        TReadPage again(page.Body());
        EXPECT_EQ(again.Body(), c.written) << c.html;
    }
}

TEST(Reader, DecodedValuesEndTheirReferencesAtTheQuote)
{
    // NAME is decoded, and "&T" is no known reference, so it stays as written and must not run on
    // past the quote. HREF keeps its "&amp;" untouched. Both are attributes the anchor stores
    // itself, so nothing is left over as extra.
    TReadPage page("<A NAME=\"AT&T\" HREF=\"a.htm?x=1&amp;y=2\">t</A>");
    ASSERT_EQ(page.Count(), 1u);
    TStorageObjectAnchor* link = page.Text(0)->GetCharData()[0].fLink;
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetName(), "AT&T");
    // Links are not decoded.
    EXPECT_EQ(*link->GetPath(), "/site/a.htm?x=1&amp;y=2");
    EXPECT_EQ(*link->GetExtraAttributes(), "");
}

TEST(Reader, LinksCoverTheirRunsAndTargetsRegisterWithTheView)
{
    kvadWindowView view;
    std::istringstream in("<A NAME=top></A><H1>T</H1><P>a <A HREF=b.htm>b c</A> d "
                          "<A NAME=end>e</A></P>");
    Parse reader(in, view.GetRoot(), &view, 0);
    reader.ParseContent();
    TStorageObjectMain* root = view.GetRoot();
    ASSERT_EQ(root->GetChildren().size(), 3u);
    // The target that holds no character is kept verbatim where it stood.
    TStorageObject* kept = root->GetChildren()[0];
    ASSERT_NE(kept->AsText(kept), nullptr);
    EXPECT_EQ(kept->AsText(kept)->GetParagraphKind(), pkRawHtml);
    EXPECT_EQ(Chars(kept->AsText(kept)), "<A NAME = \"top\"></A>");
    TStorageObject* p = root->GetChildren()[2];
    TStorageObjectText* text = p->AsText(p);
    ASSERT_EQ(Chars(text), "a b c d e");
    const TStorageObjectText::TCharDataArray& data = text->GetCharData();
    TStorageObjectAnchor* link = data[2].fLink;
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(data[3].fLink, link);
    EXPECT_EQ(data[4].fLink, link);
    EXPECT_EQ(data[1].fLink, nullptr);
    EXPECT_EQ(data[5].fLink, nullptr);
    EXPECT_NE(data[8].fLink, nullptr);
    // Only the targets on characters are the view's.
    EXPECT_EQ(view.GetTargetCount(), 1);
}

TEST(Reader, CenterMarksTextsAndBalancesTheRawHtmlThatTookIt)
{
    TReadPage page("<CENTER><TABLE><TR><TD>b</TD></TR></TABLE></CENTER>c");
    ASSERT_EQ(page.Count(), 4u);
    EXPECT_EQ(Chars(page.Text(0)), "<CENTER><TABLE><TR><TD>");
    EXPECT_EQ(page.Text(1)->IsCentered(), 0);
    EXPECT_EQ(Chars(page.Text(2)), "</TD></TR></TABLE></CENTER>");
    EXPECT_EQ(page.Text(3)->IsCentered(), 0);
    // After a text the CENTER marked, raw HTML goes on in the text's pair.
    TReadPage after("<CENTER>a<TABLE><TR><TD>b</TD></TR></TABLE></CENTER>c");
    ASSERT_EQ(after.Count(), 5u);
    EXPECT_EQ(Chars(after.Text(1)), "<TABLE><TR><TD>");
    EXPECT_EQ(Chars(after.Text(3)), "</TD></TR></TABLE>");
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(after.Text(i)->IsCentered(), 1) << i;
    EXPECT_EQ(after.Text(4)->IsCentered(), 0);
}

// The children of a page in short: a text as its kind and characters, raw
// HTML as its characters in brackets, any other element as its kind code.
std::string Shape(TReadPage& page)
{
    std::string shape;
    for (std::size_t i = 0; i < page.Count(); ++i) {
        if (!shape.empty())
            shape += " | ";
        TStorageObjectText* text = page.Text(i);
        if (text == nullptr)
            shape += "e" + std::to_string(int(page.Child(i)->GetKind()));
        else if (text->GetParagraphKind() == pkRawHtml)
            shape += "[" + Chars(text) + "]";
        else
            shape += std::to_string(text->GetParagraphKind()) + ":" + Chars(text);
    }
    return shape;
}

TEST(Reader, BlockQuotesAndAddressesHoldingBlocksKeepTheirTagsAroundThem)
{
    struct {
        const char* html;
        const char* shape;
    } const cases[] = {
        // Text alone is the block's own text, as the program writes it.
        {"<BLOCKQUOTE>q</BLOCKQUOTE>x", "2:q | 0:x"},
        {"<ADDRESS>a<BR>b</ADDRESS>", "4:a\\rb"},
        // Blocks inside: the tags stay around them, the text before them is plain.
        {"<BLOCKQUOTE><P>a</P><P>b</P></BLOCKQUOTE>x",
         "[<BLOCKQUOTE>] | 1:a | 1:b | [</BLOCKQUOTE>] | 0:x"},
        {"<blockquote class=q>i<UL><LI>l</UL></blockquote>",
         "[<blockquote class=q>] | 0:i | e3 | [</blockquote>]"},
        {"<ADDRESS><P>a</P></ADDRESS>", "[<ADDRESS>] | 1:a | [</ADDRESS>]"},
        // A nested one of text alone is a block of its own inside.
        {"<BLOCKQUOTE><P>a</P><BLOCKQUOTE>b</BLOCKQUOTE></BLOCKQUOTE>",
         "[<BLOCKQUOTE>] | 1:a | 2:b | [</BLOCKQUOTE>]"},
        // Its end tag ends a list or form left open inside it.
        {"<BLOCKQUOTE><UL><LI>a</BLOCKQUOTE>b", "[<BLOCKQUOTE>] | e3 | [</BLOCKQUOTE>] | 0:b"},
        {"<BLOCKQUOTE><FORM><P>a</BLOCKQUOTE>b", "[<BLOCKQUOTE>] | e5 | [</BLOCKQUOTE>] | 0:b"},
        // One opened inside ends with it; a stray end tag still goes.
        {"<BLOCKQUOTE><P>a</P><ADDRESS>b</BLOCKQUOTE></ADDRESS>c",
         "[<BLOCKQUOTE>] | 1:a | [<ADDRESS>] | 0:b | [</BLOCKQUOTE>] | 0:c"},
        // Inside a list item the item's reader keeps it.
        {"<LI><BLOCKQUOTE><H2>h</H2></BLOCKQUOTE></LI>", "e4"},
    };
    for (const auto& c : cases) {
        TReadPage page(c.html);
        std::string shape = Shape(page);
        for (std::size_t at = shape.find('\r'); at != std::string::npos; at = shape.find('\r'))
            shape.replace(at, 1, "\\r");
        EXPECT_EQ(shape, c.shape) << c.html;
    }
}

TEST(Reader, TheElementsOfOneCenterAreJoinedToIt)
{
    struct {
        const char* html;
        std::vector<bool> joins;
    } const cases[] = {
        {"<CENTER>a<P>b</P><UL><LI>c</UL></CENTER>d", {false, true, true, false}},
        {"<CENTER>a</CENTER><CENTER>b</CENTER>", {false, false}},
        // Raw HTML first takes the CENTER: what follows is not centred.
        {"<CENTER><TABLE><TR><TD>b</TD></TR></TABLE></CENTER>", {false, false, false}},
        // After an element it joins that element's pair, and so does what follows.
        {"<CENTER>a<TABLE><TR><TD>b</TD></TR></TABLE></CENTER>", {false, true, true, true}},
    };
    for (const auto& c : cases) {
        TReadPage page(c.html);
        std::vector<bool> joins;
        for (std::size_t i = 0; i < page.Count(); ++i)
            joins.push_back(page.Child(i)->JoinsCenter());
        EXPECT_EQ(joins, c.joins) << c.html;
    }
}

TEST(Reader, LineBreaks)
{
    TReadPage page("a<BR>b<BR CLEAR=left CLEAR=all ID=x>c<BR>");
    ASSERT_EQ(page.Count(), 1u);
    TStorageObjectText* text = page.Text(0);
    ASSERT_EQ(Chars(text), "a\rb\rc"); // the break at the end is trimmed
    // In "a\rb\rc" the second break is at index 3.
    TStorageObject* second = text->GetCharData()[3].fObject;
    ASSERT_NE(second, nullptr);
    TStorageObjectEOL* lineBreak = second->AsEOL(second);
    ASSERT_NE(lineBreak, nullptr);
    // The first CLEAR sets the value; the repeat does not overwrite it but is kept among the extra
    // attributes, so no part of the tag is lost.
    EXPECT_EQ(lineBreak->GetClear(), ccLeft);
    EXPECT_EQ(*lineBreak->GetExtraAttributes(), "CLEAR = \"all\" ID = \"x\"");
}

TEST(Reader, IntegerAttributesTakeTheLeadingNumberOnceAndKeepRepeats)
{
    // The page only supplies an element to hold extra attributes. The reader under test has its
    // own stream and runs without a view.
    TReadPage page("");
    // The calls below use up this stream from left to right, so their order must match it. Reading
    // a value starts at the "=", after the name has been taken.
    std::istringstream in("=\"-7px\" WIDTH=9 = 99999999999 =x");
    Parse reader(in, page.root.get(), nullptr, 0);
    TStorageObject* element = page.root.get();
    int width = -1;
    EXPECT_TRUE(reader.ReadIntAttribute(element, width, "WIDTH"));
    EXPECT_EQ(width, -7);
    reader.SkipSpace();
    // ReadAttributeName is handed a name that already holds its first character and adds the rest.
    std::string name(1, char(reader.GetChar()));
    reader.ReadAttributeName(name);
    // The variable no longer holds its starting value of -1, so the second WIDTH is refused: the
    // function answers false, -7 stays and the 9 is kept as an extra attribute.
    EXPECT_FALSE(reader.ReadIntAttribute(element, width, "WIDTH"));
    EXPECT_EQ(*element->GetExtraAttributes(), "WIDTH = \"9\"");
    int big = -1;
    EXPECT_TRUE(reader.ReadIntAttribute(element, big, "HEIGHT"));
    // A number too large for an int stops at the largest int instead of wrapping round.
    EXPECT_EQ(big, 2147483647);
    int none = -1;
    EXPECT_TRUE(reader.ReadIntAttribute(element, none, "BORDER"));
    // A value without digits counts as 0, and the attribute still counts as read.
    EXPECT_EQ(none, 0);
}

TEST(Reader, AttributeCodes)
{
    // Names match without regard to case but must match in full: "SRCX" is not taken for SRC.
    EXPECT_EQ(Parse::AttributeCode("src"), acSRC);
    EXPECT_EQ(Parse::AttributeCode("BgColor"), acBGCOLOR);
    EXPECT_EQ(Parse::AttributeCode("dulk_blink"), acDULK_BLINK);
    EXPECT_EQ(Parse::AttributeCode("SRCX"), acNONE);
    EXPECT_EQ(Parse::AttributeCode(""), acNONE);
}

TEST(Reader, PushBackComesBackInOrderAndHoldsTheEndMark)
{
    TReadPage page("");
    std::istringstream in("bc");
    Parse reader(in, page.root.get(), nullptr, 0);
    EXPECT_EQ(reader.GetChar(), 'b');
    // The tag goes back as "<A", without a closing bracket. The "x" is queued behind it but ahead
    // of the unread "c" of the stream.
    reader.PushBackTag("A");
    reader.PutBackEnd('x');
    EXPECT_EQ(reader.GetChar(), '<');
    EXPECT_EQ(reader.GetChar(), 'A');
    EXPECT_EQ(reader.GetChar(), 'x');
    EXPECT_EQ(reader.GetChar(), 'c');
    EXPECT_EQ(reader.GetChar(), Parse::kEndMark);
    // The end mark must survive being put back, and reading past the end must go on giving it, so
    // callers may look ahead at the end without harm.
    reader.PutBackFront(Parse::kEndMark);
    EXPECT_EQ(reader.GetChar(), Parse::kEndMark);
    EXPECT_EQ(reader.GetChar(), Parse::kEndMark);
}

// What ends a value or a reference read from characters put back goes back in
// front of those after it: tags put back whole read back in their order.
TEST(Reader, EndOfValueReadFromPutBackStaysInItsPlace)
{
    const struct {
        const char* waiting;
        bool reference;
        const char* value;
        const char* rest;
    } cases[] = {
        {"=5><I>", false, "5", "><I>z"},
        {" ><B>", false, "", "><B>z"},
        {"amp<I>", true, "&amp", "<I>z"},
        {"amp ><I>", true, "&amp", " ><I>z"},
    };
    for (const auto& c : cases) {
        TReadPage page("");
        std::istringstream in("z");
        Parse reader(in, page.root.get(), nullptr, 0);
        const std::string waiting = c.waiting;
        for (auto ch = waiting.rbegin(); ch != waiting.rend(); ++ch)
            reader.PutBackFront(static_cast<unsigned char>(*ch));
        std::string value;
        if (c.reference)
            EXPECT_FALSE(reader.ReadEntity(value)) << c.waiting;
        else
            reader.ReadAttributeValue(value);
        EXPECT_EQ(value, c.value) << c.waiting;
        std::string rest;
        for (int ch = reader.GetChar(); ch != Parse::kEndMark; ch = reader.GetChar())
            rest += char(ch);
        EXPECT_EQ(rest, c.rest) << c.waiting;
    }
}

// A page file read through the text-mode input stream, written through the
// text-mode output stream: the bytes of the file come back unchanged.
TEST(Reader, FileToTreeToFile)
{
    // The expected file is already in the form the writer produces, so it can be compared with the
    // output byte for byte.
    const std::string bytes = ReadBytes(CaseFolder() + "page-whole.expected");
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/quillfen-reader-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string source = std::string(folder) + "/page.htm";
    const std::string target = std::string(folder) + "/saved.htm";
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // it is opened for reading.
    std::ofstream(source, std::ios::binary) << bytes;

    kvadWindowView view;
    view.SetDocPath(source);
    {
        TTextInStream in(source);
        ASSERT_TRUE(in.IsOpen());
        Parse reader(in, view.GetRoot(), &view, 0);
        reader.ParseContent();
    }
    {
        TTextOutStream out(target);
        ASSERT_TRUE(out.IsOpen());
        int column = 0;
        view.GetRoot()->WriteHtml(out, std::string(folder) + "/", column);
        // Commit must succeed before the target is compared, and the block ends first so that the
        // stream is gone by then.
        ASSERT_TRUE(out.Commit());
    }
    EXPECT_EQ(ReadBytes(target), bytes);
    // Reached even if the bytes differ, since that check is an EXPECT; a failed ASSERT above
    // leaves the folder behind.
    std::filesystem::remove_all(folder);
}

// A long page file whose bytes need no change is read where it stands in the
// file; one with CR LF line ends into a buffer: either way the tree is the
// one its text gives, in every encoding the page may be judged to be in.
TEST(Reader, LongPageFilesReadAsTheirText)
{
    std::string body;
    while (body.size() < 80 * 1024)
        body +=
            "<P>caf\xE9 <B>and</B> tea &amp; <A HREF=\"x.htm\">cake</A></P>\n<PRE>\n a\n</PRE>\n";
    std::string utf8Body;
    for (char c : body)
        utf8Body += c == '\xE9' ? std::string("\xC3\xA9") : std::string(1, c);
    const std::string pages[] = {
        "<HTML><BODY>\n" + body + "</BODY></HTML>\n",
        "\xEF\xBB\xBF<HTML><BODY>\n" + utf8Body + "</BODY></HTML>\n",
        "<HTML><BODY>\n" + utf8Body + "</BODY></HTML>\n",
        "<HTML><HEAD><META CHARSET=\"koi8-r\"></HEAD><BODY>\n" + body + "</BODY></HTML>\n",
        "<!DOCTYPE html>\n<HTML><BODY>\n" + body + "</BODY></HTML>\n",
    };
    char folder[] = "/tmp/quillfen-reader-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string source = std::string(folder) + "/page.htm";
    for (const std::string& html : pages) {
        const std::string expected = TReadPage(html).Page();
        std::string lf = html;
        std::string crlf;
        for (char c : html)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        for (const std::string* bytes : {&lf, &crlf}) {
            std::ofstream(source, std::ios::binary | std::ios::trunc) << *bytes;
            TTextInStream in(source, TTextInStream::TLineEnds::LoneCRToo);
            ASSERT_TRUE(in.IsOpen());
            auto root = std::make_unique<TStorageObjectMain>(nullptr, nullptr);
            {
                Parse reader(in, root.get(), nullptr, 0);
                reader.SetPageFolder(TReadPage::kFolder);
                reader.ParseContent();
            }
            std::ostringstream out;
            int column = 0;
            root->WriteHtml(out, TReadPage::kFolder, column);
            EXPECT_EQ(out.str(), expected)
                << html.substr(0, 60) << (bytes == &crlf ? " CR LF" : "");
        }
    }
    std::filesystem::remove_all(folder);
}

// ---------------------------------------------------------------------------
// Damaged input: read without a crash or a hang, and what is read writes.

TEST(ReaderDamage, CutAndUnclosedInput)
{
    // Every entry stops inside some construct or closes what was never opened: tags, quoted
    // values, comments, the title, the head and references.
    const std::string cases[] = {
        "<P",
        "<P ALIGN=\"center",
        "<A HREF=\"x.htm",
        "<A NAME='a",
        "<!-- never closed",
        "<!--",
        "<TITLE>never closed",
        "<HEAD><META",
        "<FONT SIZE=",
        "<B",
        "&",
        "&#",
        "<",
        "<>",
        "< a",
        "<PRE>",
        "</P></P></UL></LI></FORM></HEAD>",
        "<BR CLEAR",
        "<BODY BGCOLOR=",
    };
    for (const std::string& html : cases) {
        TReadPage page(html);
        // The output is not compared; the test is that reading and writing come to an end.
        page.Page();
    }
    TReadPage comment("<!-- a -- b");
    ASSERT_EQ(comment.Count(), 1u);
    // A "--" without ">" does not end the comment. The writer's text gets the missing "-->", so
    // the comment cannot swallow what is written after it.
    EXPECT_EQ(Chars(comment.Text(0)), "<!-- a -- b-->");
}

TEST(ReaderDamage, DeepNestingAndLongItems)
{
    std::string deep;
    for (int i = 0; i < 20000; ++i)
        deep += i % 2 ? "<UL><LI>" : "<B><FONT SIZE=3><A HREF=x>";
    TReadPage page(deep + "x");
    page.Page();

    TReadPage longName("<" + std::string(200000, 'N') + ">x");
    TReadPage longValue("<A TITLE=\"" + std::string(200000, 'v') + "\">x</A>");
    TReadPage longTitle("<TITLE>" + std::string(200000, 't') + "</TITLE>x");
    // Kept whole, as long values are: what is bounded is memory, not meaning.
    EXPECT_EQ(*longTitle.root->GetTitle(), std::string(200000, 't'));
    TReadPage longArea("<FORM><TEXTAREA NAME=a>" + std::string(70000, 'a') +
                       "\nz</TEXTAREA></FORM>");
    const std::string written = longArea.Body();
    EXPECT_NE(written.find(std::string(70000, 'a') + "\r\nz</TEXTAREA>"), std::string::npos);
    ASSERT_EQ(longTitle.Count(), 1u);
    EXPECT_EQ(Chars(longTitle.Text(0)), "x");
}

// Pages made of one construct repeated: the reading time grows with the page,
// not with its square (these took minutes when it did).
TEST(ReaderDamage, RepeatedConstructsReadInLinearTime)
{
    const auto start = std::chrono::steady_clock::now();
    std::string types, links;
    for (int i = 0; i < 100000; ++i) {
        types += "<!DOCTYPE x>";
        links += "<A HREF=x>y</A><A NAME=z></A>";
    }
    // The first is the page's document type; the others stay where they
    // stand, gathered as one raw element.
    TReadPage typePage(types);
    EXPECT_EQ(*typePage.root->GetHeadText(), "<!DOCTYPE x>");
    ASSERT_EQ(typePage.Count(), 1u);
    EXPECT_EQ(Chars(typePage.Text(0)), types.substr(12));
    // Runs of 15000 characters; each empty target names the link after it,
    // and the last, with no link after it, is kept verbatim.
    TReadPage linkPage(links);
    EXPECT_EQ(linkPage.Count(), 8u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(ReaderDamage, EveryByteValue)
{
    std::string bytes;
    for (int round = 0; round < 4; ++round)
        for (int c = 0; c < 256; ++c)
            bytes += char(c);
    TReadPage page(bytes);
    for (std::size_t i = 0; i < page.Count(); ++i) {
        TStorageObjectText* text = page.Text(i);
        const TTextChars& chars = text->GetText();
        for (std::size_t k = 0; k < chars.size(); ++k) {
            // Only the reader's own line breaks and inline elements use CR and ESC.
            if (chars[k] == 27 || chars[k] == '\r' || chars[k] == 0) {
                EXPECT_NE(text->GetCharData()[k].fObject, nullptr);
            }
        }
    }
    page.Page();
}

TEST(ReaderDamage, RandomMutationsOfAPage)
{
    std::string seed;
    ASSERT_TRUE(TTextInStream::ReadFile(CaseFolder() + "page-whole.htm", seed));
    const char pieces[] = "<>&;\"'=/ \n!-#";
    // The fixed seed makes the generator give the same numbers in every run, so a failing round
    // can be repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 1500; ++round) {
        const std::string html = MutatedPage(seed, random, pieces);
        TReadPage page(html);
        page.Page();
    }
}

} // namespace

// The children of a page: each text as its paragraph kind and characters,
// HTML kept verbatim in braces where its ESC stands; "|" between children.
std::string Outline(TReadPage& page)
{
    std::string out;
    for (std::size_t i = 0; i < page.Count(); ++i) {
        if (!out.empty())
            out += '|';
        TStorageObjectText* text = page.Text(i);
        if (text == nullptr) {
            out += "element";
            continue;
        }
        out += std::to_string(text->GetParagraphKind()) + ":";
        const std::string chars = Chars(text);
        for (std::size_t c = 0; c < chars.size(); ++c) {
            TStorageObject* object = text->GetCharData()[c].fObject;
            if (TStorageObjectVerbatim* kept = object ? object->AsVerbatim(object) : nullptr)
                out += "{" + kept->GetHtml() + "}";
            else
                out += chars[c] == 27 ? '@' : chars[c];
        }
    }
    return out;
}

TEST(Reader, ElementsABrowserShowsInATextShowTheirTag)
{
    // Each kept element of the page's one text, in order: whether it shows its tag.
    struct Case {
        const char* html;
        std::vector<bool> shown;
    } cases[] = {
        {"<P>a <OBJECT DATA=x>y</OBJECT> b <MAP NAME=m><AREA HREF=h></MAP> <!-- c --> <FOO> "
         "<IFRAME SRC=f></IFRAME> <APPLET CODE=c>z</APPLET> <MARQUEE>m</MARQUEE></P>",
         {true, false, false, false, true, true, true}},
        // one the page never ends, and a table in a paragraph of a quirks-mode page
        {"<P>a <OBJECT DATA=x>rest", {true}},
        {"<P>a <TABLE><TR><TD>t</TD></TR></TABLE> b</P>", {true}},
    };
    for (const Case& c : cases) {
        TReadPage page(c.html);
        ASSERT_EQ(page.Count(), 1u) << c.html;
        TStorageObjectText* text = page.Text(0);
        ASSERT_NE(text, nullptr) << c.html;
        std::vector<bool> shown;
        for (const TCharData& record : std::as_const(text->GetCharData()))
            if (TStorageObjectVerbatim* kept =
                    record.fObject ? record.fObject->AsVerbatim(record.fObject) : nullptr)
                shown.push_back(kept->IsShownAsTag());
        EXPECT_EQ(shown, c.shown) << c.html;
    }
}

TEST(Reader, AnElementHoldingAPlainTextHoldsTheRestOfThePage)
{
    // The page's one kept element as read, and whether nothing may follow it.
    struct Case {
        const char* html;
        const char* kept;
        bool endsPage;
    } cases[] = {
        {"<P>a <OBJECT DATA=x>b<PLAINTEXT>c</OBJECT></P>\n</BODY>",
         "<OBJECT DATA=x>b<PLAINTEXT>c</OBJECT></P>\n</BODY>", true},
        {"<UL><LI>a <APPLET CODE=c>b<PLAINTEXT>c</UL>", "<APPLET CODE=c>b<PLAINTEXT>c</UL>", true},
        // raw text the page never ends is closed after the rest of it
        {"<P>a <OBJECT DATA=x>b<IFRAME>c</OBJECT>",
         "<OBJECT DATA=x>b<IFRAME>c</OBJECT></IFRAME></OBJECT>", false},
        // a wall in a map bounds the map's end tag
        {"<P>a <MAP NAME=m><MARQUEE>b</MAP>c</MARQUEE>d</MAP>e</P>",
         "<MAP NAME=m><MARQUEE>b</MAP>c</MARQUEE>d</MAP>", false},
    };
    for (const Case& c : cases) {
        TReadPage page(c.html);
        std::vector<std::string> kept;
        bool runsToPageEnd = false;
        std::vector<TStorageObject*> open{page.root.get()};
        while (!open.empty()) {
            TStorageObject* element = open.back();
            open.pop_back();
            if (TStorageObjectText* text = element->AsText(element)) {
                for (const TCharData& record : std::as_const(text->GetCharData()))
                    if (TStorageObjectVerbatim* verbatim =
                            record.fObject ? record.fObject->AsVerbatim(record.fObject) : nullptr) {
                        kept.push_back(verbatim->GetHtml());
                        runsToPageEnd = verbatim->GetRunsToPageEnd();
                    }
            }
            for (TStorageObject* child : element->GetChildren())
                open.push_back(child);
        }
        EXPECT_EQ(kept, std::vector<std::string>{c.kept}) << c.html;
        EXPECT_EQ(runsToPageEnd, c.endsPage) << c.html;
        EXPECT_EQ(page.root->EndsPage(), c.endsPage) << c.html;
    }
}

TEST(Reader, HtmlInsideATextStaysAtItsPlaceThere)
{
    struct Case {
        const char* html;
        const char* outline;
    } cases[] = {
        {"<P>a <!-- c --> b</P>", "1:a {<!-- c -->} b"},
        {"<P><!--<B>x</B>-->y</P>", "1:{<!--<B>x</B>-->}y"},
        {"<H2>Head<!-- x -->ing</H2>", "6:Head{<!-- x -->}ing"},
        {"<PRE>a\n<!-- c -->\nb</PRE>", "3:a\r{<!-- c -->}\rb"},
        // the page-password comment goes, as it goes between blocks
        {"<P>a<!-- __D_U_L_K__CHALLENGE q -->b</P>", "1:ab"},
        // between blocks a comment, a script and a style sheet stay raw HTML of their own
        {"<P>a</P>\n<!-- c -->\n<P>b</P>", "1:a|11:<!-- c -->|1:b"},
        {"<SCRIPT>x()</SCRIPT>text", "11:<SCRIPT>x()</SCRIPT>|0:text"},
        {"<P>a <SCRIPT>w(\"<P>\")</SCRIPT> b</P>", "1:a {<SCRIPT>w(\"<P>\")</SCRIPT>} b"},
        {"<P>a<STYLE>P{}</STYLE>b</P>", "1:a{<STYLE>P{}</STYLE>}b"},
        // a selection list with its options, in a form or not, and a stray OPTION and end tag;
        // between blocks (a text of nothing else) it is raw HTML
        {"<P>Pick <SELECT NAME=s>\n<OPTION>1\n<OPTION>2\n</SELECT> now</P>",
         "1:Pick {<SELECT NAME=s>\n<OPTION>1\n<OPTION>2\n</SELECT>} now"},
        {"<SELECT><OPTION>1</SELECT>", "11:<SELECT><OPTION>1</SELECT>"},
        {"<P>a<OPTION>b</SELECT>c</P>", "1:a{<OPTION>}b{</SELECT>}c"},
        // unclosed, it is closed at the end of the page
        {"<P>a<SELECT><OPTION>b", "1:a{<SELECT><OPTION>b</SELECT>}"},
        // tags of names HTML lacks, alone; the text between them is the text's
        {"<P>a<FOO X=1>b</FOO>c</P>", "1:a{<FOO X=1>}b{</FOO>}c"},
        {"<P>long<WBR>word <NOBR>x y</NOBR> <o:p></o:p></P>",
         "1:long{<WBR>}word {<NOBR>}x y{</NOBR>} {<o:p>}{</o:p>}"},
        {"<P>a<WBR/>b</P>", "1:a{<WBR/>}b"},
        {"<FOO>x</FOO>", "0:{<FOO>}x{</FOO>}"},
        // a block a browser does not take into a paragraph still ends it
        {"<P>a<DIV>b</DIV>c</P>", "1:a|11:<DIV>|0:b|11:</DIV>|0:c"},
        // what makes no tag for a browser is read as before
        {"<P>a<?x?>b</P>", "1:a|11:<?x?>|0:b"},
    };
    for (const Case& c : cases) {
        TReadPage page(c.html);
        EXPECT_EQ(Outline(page), c.outline) << c.html;
        // Written back and read again, the page is the same.
        TReadPage again(page.Body());
        EXPECT_EQ(again.Body(), page.Body()) << c.html;
    }
}

TEST(Reader, AnElementBegunInsideATableEndsAtItsEndTag)
{
    // A browser ends all that a table holds at its end tag: the text after
    // it is the page's own, not the list's or the form's, and a list around
    // the table goes on.
    struct Case {
        const char* html;
        std::size_t elements; // the page's children up to the text after the table
    } cases[] = {
        {"<TABLE><TR><TD><UL><LI>x</TD></TR></TABLE>after", 3},
        {"<TABLE><UL><LI>x</TABLE>after", 3},
        {"<TABLE><TR><TD><OL><LI>a<UL><LI>b<UL><LI>c</TABLE>after", 3},
        {"<TABLE><TR><TD><FORM>f<INPUT NAME=q></TABLE>after", 3},
        {"<TABLE><TR><TD><DL><DD>d<TABLE><TR><TD>in</TD></TR></TABLE>e</TABLE>after", 3},
    };
    for (const Case& c : cases) {
        TReadPage page(c.html);
        ASSERT_EQ(page.Count(), c.elements + 1) << c.html;
        ASSERT_NE(page.Text(c.elements), nullptr) << c.html;
        EXPECT_EQ(Chars(page.Text(c.elements)), "after") << c.html;
    }
    TReadPage nested("<UL><LI>a<TABLE><TR><TD><UL><LI>b</TABLE>c<LI>d</UL>");
    ASSERT_EQ(nested.Count(), 1u);
    auto* list = dynamic_cast<TSOLayout*>(nested.Child(0));
    ASSERT_NE(list, nullptr);
    // Both items of the outer list: the inner list ended with the table.
    EXPECT_EQ(list->GetChildren().size(), 2u);
}
