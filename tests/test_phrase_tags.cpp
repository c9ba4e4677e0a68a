// Phrase tags read from a page: the attributes the model does not hold are
// kept on their tag and written back around the same characters, and a text
// read from a page writes its links, targets, FONT and style tags well
// nested, so that a second read and write gives the same bytes.
#include "document/TStorageObjectAnchor.h"
#include "reader/Parse.h"
#include "settings/TAppData.h"
#include "settings/TKeptTag.h"
#include "support/TReadPage.h"
#include "text/TStorageObjectText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

class TDefaultSettings : public ::testing::Environment
{
  public:
    void SetUp() override { TAppData::LoadFile("/nonexistent/quillfen-phrase-test.ini"); }
    void TearDown() override { TAppData::ResetForTesting(); }
};
const ::testing::Environment* const kDefaultSettings =
    ::testing::AddGlobalTestEnvironment(new TDefaultSettings);

const char* const kPhraseNames[] = {
    "A",    "FONT", "B",      "I",       "TT",     "U",    "S",   "BIG",   "SMALL", "SUB",
    "SUP",  "EM",   "CITE",   "STRONG",  "CODE",   "SAMP", "KBD", "VAR",   "DFN",   "Q",
    "LANG", "AU",   "PERSON", "ACRONYM", "ABBREV", "INS",  "DEL", "BLINK", "SPAN"};
const char* const kBlockNames[] = {"P",  "BLOCKQUOTE", "PRE", "ADDRESS", "H1",    "H2",
                                   "H3", "H4",         "H5",  "H6",      "CENTER"};

bool IsOneOf(const std::string& name, const char* const* names, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (name == names[i])
            return true;
    return false;
}

// Empty when every phrase and block tag of html is closed in the reverse
// order of opening and nothing stays open; else what went wrong.
std::string NestingFault(const std::string& html)
{
    std::vector<std::string> open;
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        const bool end = at + 1 < html.size() && html[at + 1] == '/';
        std::size_t from = at + (end ? 2 : 1);
        std::size_t to = from;
        while (to < html.size() && std::isalnum(static_cast<unsigned char>(html[to])))
            ++to;
        const std::string name = html.substr(from, to - from);
        if (!IsOneOf(name, kPhraseNames, std::size(kPhraseNames)) &&
            !IsOneOf(name, kBlockNames, std::size(kBlockNames)))
            continue;
        if (!end) {
            open.push_back(name);
        } else if (open.empty() || open.back() != name) {
            return "</" + name + "> at " + std::to_string(at) + " closes " +
                   (open.empty() ? std::string("nothing") : "<" + open.back() + ">");
        } else {
            open.pop_back();
        }
    }
    return open.empty() ? std::string() : "<" + open.back() + "> stays open";
}

// The bytes html's children write once read, line feeds as the file has them
// before text mode.
std::string Written(const std::string& html)
{
    TReadPage page(html);
    return page.Body();
}

struct TCase {
    const char* what;
    const char* html;
    const char* written;
};

void CheckCases(const TCase* cases, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const TCase& c = cases[i];
        const std::string written = Written(c.html);
        EXPECT_EQ(written, c.written) << c.what;
        EXPECT_EQ(NestingFault(written), "") << c.what << ": " << written;
        EXPECT_EQ(Written(written), written) << c.what << ": not the same when read again";
    }
}

} // namespace

TEST(KeptTag, WithoutMakesTheInnerTagsAnewAndSharesTheOuterOnes)
{
    const TKeptTagRef a = TKeptTag::Make(TKeptTagRef(), "FONT", 0, "COLOR=red");
    const TKeptTagRef b = TKeptTag::Make(a, "B", csBold, "CLASS=x");
    const TKeptTagRef c = TKeptTag::Make(b, "I", csItalic, "ID=y");
    EXPECT_EQ(c->GetDepth(), 3);

    const TKeptTagRef withoutB = TKeptTag::Without(c, "B");
    ASSERT_TRUE(withoutB);
    EXPECT_NE(withoutB, c);
    EXPECT_EQ(withoutB->GetName(), "I");
    EXPECT_EQ(withoutB->GetAttributes(), "ID=y");
    EXPECT_EQ(withoutB->GetOuter(), a);
    EXPECT_EQ(withoutB->GetDepth(), 2);

    EXPECT_EQ(TKeptTag::Without(c, "I"), b);
    EXPECT_EQ(TKeptTag::Without(c, "EM"), c);
    EXPECT_FALSE(TKeptTag::Without(a, "FONT"));

    // A tag made anew stands for the same tag of the page; a like tag made
    // for another does not.
    EXPECT_TRUE(withoutB->IsSameElement(*c.Get()));
    EXPECT_TRUE(TKeptTag::Without(withoutB, "FONT")->IsSameElement(*c.Get()));
    EXPECT_FALSE(withoutB->IsSameElement(*b.Get()));
    const TKeptTagRef like = TKeptTag::Make(a, "I", csItalic, "ID=y");
    EXPECT_FALSE(like->IsSameElement(*c.Get()));
}

TEST(KeptTag, ADeepChainIsReleasedWithoutRecursion)
{
    TKeptTagRef chain;
    for (int i = 0; i < 200000; ++i)
        chain = TKeptTag::Make(chain, "B", csBold, "ID=x");
    EXPECT_EQ(chain->GetDepth(), 200000);
    chain = TKeptTagRef(); // must not overflow the stack
    EXPECT_FALSE(chain);
}

TEST(PhraseTags, AttributesTheModelDoesNotHoldAreWrittenBackOnTheirElement)
{
    const TCase cases[] = {
        {"CLASS on B", "<B CLASS=x>a</B>b", "<B CLASS=x>a</B>b"},
        {"ID and TITLE on I, as written", "<i id=\"t\"  title='q r'>a</i>",
         "<I id=\"t\"  title='q r'>a</I>"},
        {"STYLE on STRONG, LANG on EM",
         "<STRONG STYLE=\"color: red\">s</STRONG> <EM LANG=fr>e</EM>",
         "<STRONG STYLE=\"color: red\">s</STRONG> <EM LANG=fr>e</EM>"},
        {"the 26 styles all keep them", "<DFN ID=d>d</DFN><BLINK CLASS=b>b</BLINK><Q CITE=u>q</Q>",
         "<DFN ID=d>d</DFN><BLINK CLASS=b>b</BLINK><Q CITE=u>q</Q>"},
        {"a plain style tag stays plain", "<B>a</B>", "<B>a</B>"},
        {"FONT COLOR and FACE", "<FONT COLOR=\"#FF0000\" FACE=\"Arial\">r</FONT>",
         "<FONT COLOR=\"#FF0000\" FACE=\"Arial\">r</FONT>"},
        {"FONT SIZE first stays modelled, the rest is kept", "<FONT SIZE=2 COLOR=red>x</FONT>",
         "<FONT SIZE = \"2\" COLOR=red>x</FONT>"},
        {"SIZE after another attribute is kept as written", "<FONT COLOR=red SIZE=4>x</FONT>",
         "<FONT COLOR=red SIZE=4>x</FONT>"},
        {"FONT SIZE alone as before", "<FONT SIZE=+1>x</FONT>", "<FONT SIZE = \"+1\">x</FONT>"},
        {"an inner FONT ends and the outer size goes on",
         "<FONT SIZE=3>a<FONT COLOR=red>b</FONT>c</FONT>d",
         "<FONT SIZE = \"3\">a<FONT COLOR=red>b</FONT>c</FONT>d"},
        {"an inner size in a kept FONT goes into that FONT",
         "<FONT SIZE=3 COLOR=red>a<FONT SIZE=5>b</FONT>c</FONT>",
         "<FONT SIZE = \"3\" COLOR=red>a</FONT><FONT SIZE = \"5\" COLOR=red>b</FONT>"
         "<FONT SIZE = \"3\" COLOR=red>c</FONT>"},
        {"an outer kept FONT keeps its own SIZE",
         "<FONT SIZE=2 FACE=x>a<FONT SIZE=4 COLOR=red>b</FONT></FONT>",
         "<FONT SIZE = \"2\" FACE=x>a<FONT SIZE = \"4\" COLOR=red>b</FONT></FONT>"},
        {"two kept FONTs nest as read", "<FONT FACE=x>a<FONT COLOR=red>b</FONT></FONT>",
         "<FONT FACE=x>a<FONT COLOR=red>b</FONT></FONT>"},
        {"an element ends where its end tag stands, the inner one goes on after it",
         "<B CLASS=c>a<FONT COLOR=red>b</B>c</FONT>",
         "<B CLASS=c>a<FONT COLOR=red>b</FONT></B><FONT COLOR=red>c</FONT>"},
        {"two elements with the same attributes stay two", "<B ID=x>a</B><B ID=x>b</B>",
         "<B ID=x>a</B><B ID=x>b</B>"},
        {"a kept tag goes on into a block and out again", "<B CLASS=c>a<P>b</P>c</B>",
         "<B CLASS=c>a</B><P><B CLASS=c>b</B>\n</P>\n<B CLASS=c>c</B>"},
        {"block tags keep theirs", "<H2 ID=top CLASS=t>x</H2><ADDRESS LANG=en>a</ADDRESS>",
         "<H2 ID=top CLASS=t>x\n</H2>\n<ADDRESS LANG=en>a\n</ADDRESS>\n"},
        {"an empty ALT stays", "<IMG SRC=a.gif ALT=\"\">", "<IMG SRC = \"a.gif\" ALT = \"\">"},
        {"a missing ALT stays missing", "<IMG SRC=a.gif>", "<IMG SRC = \"a.gif\">"},
        {"a CLEAR word the model has no code for", "a<BR CLEAR=none>b", "a<BR CLEAR = \"none\">b"},
        {"a modelled CLEAR and other attributes of BR", "a<BR clear=left class=x>b",
         "a<BR CLEAR = \"LEFT\" class = \"x\">b"},
        {"SPAN is kept with its attributes and the paragraph stays one",
         "<P>a <SPAN CLASS=x>b</SPAN> c</P>", "<P>a <SPAN CLASS=x>b</SPAN> c\n</P>\n"},
        {"a SPAN without attributes", "<SPAN>plain</SPAN> x", "<SPAN>plain</SPAN> x"},
        {"a SPAN ended inside B", "<B>a<SPAN STYLE=\"s\">b</B>c</SPAN>",
         "<B>a<SPAN STYLE=\"s\">b</SPAN></B><SPAN STYLE=\"s\">c</SPAN>"},
        {"CENTER's attributes on every element it centres", "<CENTER CLASS=c><H1>t</H1>x</CENTER>y",
         "<CENTER CLASS=c><H1>t\n</H1>\n</CENTER><CENTER CLASS=c>x</CENTER>y"},
        {"a link's own attributes", "<A HREF=\"p.htm\" CLASS=n TITLE=\"t\">p</A>",
         "<A HREF = \"p.htm\" CLASS = \"n\" TITLE = \"t\">p</A>"},
    };
    CheckCases(cases, std::size(cases));
}

TEST(PhraseTags, TheHtmlTagKeepsItsAttributes)
{
    TReadPage page("<HTML LANG=\"en\" DIR=ltr><BODY>x</BODY></HTML>");
    EXPECT_EQ(*page.root->GetHtmlAttributes(), "LANG=\"en\" DIR=ltr");
    const std::string written = page.Page();
    EXPECT_EQ(written.substr(0, written.find('\n')), "<HTML LANG=\"en\" DIR=ltr>");
    const std::string again = TReadPage(written).Page();
    EXPECT_EQ(again.substr(0, again.find('\n')), "<HTML LANG=\"en\" DIR=ltr>");

    // A page made in the program has none.
    TStorageObjectMain root(nullptr, nullptr);
    std::ostringstream out;
    int column = 0;
    root.WriteHtml(out, "/site/", column);
    EXPECT_EQ(out.str().substr(0, 7), "<HTML>\n");
}

TEST(PhraseTags, TheModelHoldsWhatItHeldBefore)
{
    // FONT SIZE as the first attribute alone gives the size code; the style
    // bits are set as for plain tags.
    TReadPage page("<FONT COLOR=red SIZE=4><B CLASS=c>x</B></FONT><FONT SIZE=2 FACE=f>y</FONT>");
    TStorageObjectText* text = page.Text(0);
    ASSERT_NE(text, nullptr);
    const TCharData& x = text->GetCharData()[0];
    const TCharData& y = text->GetCharData()[1];
    EXPECT_EQ(x.fSizeCode, 0);
    EXPECT_EQ(x.fStyle, std::uint32_t(csBold));
    ASSERT_TRUE(x.fKept);
    EXPECT_EQ(x.fKept->GetName(), "B");
    EXPECT_EQ(x.fKept->GetOuter()->GetAttributes(), "COLOR=red SIZE=4");
    EXPECT_EQ(y.fSizeCode, 0x82);
    ASSERT_TRUE(y.fKept);
    EXPECT_EQ(y.fKept->GetSizeCode(), 0x82);
    EXPECT_FALSE(y.fKept->GetOuter());
    // The sentinel and what follows the tags hold nothing.
    EXPECT_FALSE(text->GetCharData().back().fKept);
}

TEST(PhraseTags, LinksAndTargetsInsidePhraseTagsAreWrittenNested)
{
    const TCase cases[] = {
        {"a target inside B", "<B><A NAME=x>x</A> y</B>", "<B><A NAME = \"x\">x</A> y</B>"},
        {"a link over the whole of I: the link outside", "<I><A HREF=\"p.htm\">link</A></I>",
         "<A HREF = \"p.htm\"><I>link</I></A>"},
        {"B inside a link", "<A HREF=\"p.htm\"><B>bo</B>ld</A>",
         "<A HREF = \"p.htm\"><B>bo</B>ld</A>"},
        {"a link from inside B to after it", "<B>a<A HREF=\"p.htm\">b</B>c</A>",
         "<B>a<A HREF = \"p.htm\">b</A></B><A HREF = \"p.htm\">c</A>"},
        {"overlapping styles", "<B>a<I>b</B>c</I>", "<B>a<I>b</I></B><I>c</I>"},
        {"FONT SIZE around a target", "<FONT SIZE=2><A NAME=t>t</A></FONT>x",
         "<A NAME = \"t\"><FONT SIZE = \"2\">t</FONT></A>x"},
        {"a target inside FONT", "<FONT SIZE=2>a<A NAME=t>t</A></FONT>",
         "<FONT SIZE = \"2\">a<A NAME = \"t\">t</A></FONT>"},
        {"a kept FONT around a linked picture",
         "<FONT COLOR=red><A HREF=\"p.htm\"><IMG SRC=i.gif></A> x</FONT>",
         "<FONT COLOR=red><A HREF = \"p.htm\"><IMG SRC = \"i.gif\"></A> x</FONT>"},
        {"a line break inside B", "<B>x<BR>y</B>", "<B>x<BR>y</B>"},
        {"a line feed after STRONG in PRE stays outside it",
         "<PRE><STRONG>&gt;</STRONG>\n\nz</PRE>", "<PRE><STRONG>&gt;</STRONG>\n\nz</PRE>\n"},
        {"a kept tag and a plain one over the same text: the kept one outside",
         "<I><B CLASS=c>x</B></I>", "<B CLASS=c><I>x</I></B>"},
        {"the tag that stays open longer opens first", "<I><B>a</B></I><B>b</B>",
         "<B><I>a</I>b</B>"},
    };
    CheckCases(cases, std::size(cases));
}

TEST(PhraseTags, KeptTagsOpenAroundALinkAreWrittenAroundIt)
{
    // A browser gives a link inside a FONT or a styled tag the link colour,
    // and a FONT inside a link its own: each tag stays on its side.
    const TCase cases[] = {
        {"a FONT colour around a link", "<FONT COLOR=red><A HREF=a.htm>one</A></FONT>",
         "<FONT COLOR=red><A HREF = \"a.htm\">one</A></FONT>"},
        {"a FONT face and size around a link",
         "<FONT SIZE=2 FACE=Arial><A HREF=a.htm>one</A></FONT>",
         "<FONT SIZE = \"2\" FACE=Arial><A HREF = \"a.htm\">one</A></FONT>"},
        {"a B with attributes around a link", "<B CLASS=x><A HREF=a.htm>one</A></B>",
         "<B CLASS=x><A HREF = \"a.htm\">one</A></B>"},
        {"two FONTs around a link, a B inside it",
         "<FONT FACE=Arial><FONT COLOR=red><A HREF=a.htm><B>one</B></A></FONT></FONT>",
         "<FONT FACE=Arial><FONT COLOR=red><A HREF = \"a.htm\"><B>one</B></A></FONT></FONT>"},
        {"a FONT around a linked picture",
         "<FONT COLOR=red><A HREF=a.htm><IMG SRC=i.gif></A></FONT>",
         "<FONT COLOR=red><A HREF = \"a.htm\"><IMG SRC = \"i.gif\"></A></FONT>"},
        {"several links in one FONT",
         "<FONT COLOR=red><A HREF=a.htm>one</A> <A HREF=b.htm>two</A></FONT>",
         "<FONT COLOR=red><A HREF = \"a.htm\">one</A> <A HREF = \"b.htm\">two</A></FONT>"},
        {"a FONT ended inside a link: the rest of the link is outside it",
         "<FONT COLOR=red><A HREF=a.htm>one</FONT>two</A>",
         "<FONT COLOR=red><A HREF = \"a.htm\">one</A></FONT><A HREF = \"a.htm\">two</A>"},
        {"a FONT begun inside a link and ended after it: inside the link",
         "<A HREF=a.htm><FONT COLOR=red>one</A>two</FONT>",
         "<A HREF = \"a.htm\"><FONT COLOR=red>one</FONT></A><FONT COLOR=red>two</FONT>"},
        {"a FONT on each side of a link",
         "<FONT COLOR=red><A HREF=a.htm><FONT FACE=Arial>one</FONT></A></FONT>",
         "<FONT COLOR=red><A HREF = \"a.htm\"><FONT FACE=Arial>one</FONT></A></FONT>"},
        {"a like FONT begun inside the link after the one around it ended",
         "<FONT COLOR=red><A HREF=a.htm>one</FONT><FONT COLOR=red>two</FONT></A>",
         "<FONT COLOR=red><A HREF = \"a.htm\">one</A></FONT><A HREF = \"a.htm\"><FONT "
         "COLOR=red>two</FONT></A>"},
        {"a B ended around a FONT and a link: both are opened again, in order",
         "<B CLASS=x><FONT COLOR=red><A HREF=a.htm>one</B>two</A></FONT>",
         "<B CLASS=x><FONT COLOR=red><A HREF = \"a.htm\">one</A></FONT></B><FONT "
         "COLOR=red><A HREF = \"a.htm\">two</A></FONT>"},
        {"a FONT around a link inside another link's text",
         "<A HREF=a.htm>one</A><FONT COLOR=red><A HREF=a.htm>two</A></FONT>",
         "<A HREF = \"a.htm\">one</A><FONT COLOR=red><A HREF = \"a.htm\">two</A></FONT>"},
    };
    CheckCases(cases, std::size(cases));
}

namespace
{

// Pages of pieces (separated by '|') drawn at random, each ending in a word,
// must be written well nested and save to themselves.
void CheckRandomPages(const std::string& pieceList, unsigned seed, int longest)
{
    std::vector<std::string> pieces;
    std::istringstream list(pieceList);
    for (std::string piece; std::getline(list, piece, '|');)
        pieces.push_back(piece);
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, longest);
    for (int page = 0; page < 400; ++page) {
        std::string html;
        for (int n = length(random); n > 0; --n)
            html += pieces[pick(random)];
        html += "end";
        const std::string written = Written(html);
        ASSERT_EQ(NestingFault(written), "") << html << "\nwrote\n" << written;
        ASSERT_EQ(Written(written), written) << html << "\nwrote\n" << written;
    }
}

} // namespace

TEST(PhraseTags, RandomNestingsOfKeptTagsAndLinksAreWrittenWellNestedAndStay)
{
    CheckRandomPages("<FONT COLOR=red>|<FONT FACE=Arial>|<FONT SIZE=2 COLOR=blue>|</FONT>|"
                     "<B CLASS=b>|</B>|<I STYLE=\"color:red\">|</I>|<B>|<I>|"
                     "<A HREF=\"a.htm\">|<A HREF=\"b.htm\">|</A>|<IMG SRC=i.gif>|x|y z",
                     20270104, 24);
}

TEST(PhraseTags, RandomPagesAreWrittenWellNestedAndSecondSavesChangeNothing)
{
    // Phrase tags, links, targets, FONT, inline elements and text, in blocks
    // whose end tags are left to the next block. A line break is followed by
    // text and every page ends in a word: the reader's trimming of a break
    // at the end of a block is another matter than nesting.
    CheckRandomPages(
        "<B>|</B>|<I>|</I>|<EM CLASS=e>|</EM>|<STRONG ID=s>|</STRONG>|<TT>|"
        "</TT>|<U TITLE=u>|</U>|<SUB>|</SUB>|<FONT SIZE=3>|<FONT COLOR=red>|"
        "<FONT SIZE=+1 FACE=x>|</FONT>|<A HREF=\"p.htm\">|<A NAME=t>|</A>|"
        "<BR>x|<IMG SRC=i.gif>|<SPAN CLASS=s>|</SPAN>|<span>|<P>|<H2 ID=h>|word| |\n|x y|&amp;",
        20270103, 40);
}

TEST(PhraseTags, EveryFormatOfANestedTextIsWrittenWellNested)
{
    // Formats no page gives, as editing makes them: kept tags whose bit is
    // gone, sizes changed under a kept FONT, links over any of it.
    std::mt19937 random(7);
    const std::uint32_t bits[] = {csBold, csItalic, csTeletype, csUnderline, csEm, csBlink};
    for (int round = 0; round < 200; ++round) {
        TStorageObjectText text(nullptr, nullptr, pkP);
        text.SetNestTags(true);
        std::vector<TKeptTagRef> kept = {TKeptTagRef()};
        kept.push_back(TKeptTag::Make(TKeptTagRef(), "B", csBold, "CLASS=b"));
        kept.push_back(TKeptTag::Make(kept.back(), "FONT", 0, "COLOR=red", 0x83));
        kept.push_back(TKeptTag::Make(kept.back(), "EM", csEm, "ID=e"));
        kept.push_back(TKeptTag::Make(TKeptTagRef(), "FONT", 0, "FACE=f"));
        kept.push_back(TKeptTag::Make(kept.back(), "SPAN", 0, ""));
        std::vector<TStorageObjectAnchor*> links = {nullptr,
                                                    new TStorageObjectAnchor(&text, nullptr),
                                                    new TStorageObjectAnchor(&text, nullptr)};
        links[1]->SetText("p.htm", "/site/");
        links[2]->SetName("t");
        for (int i = 0; i < 30; ++i) {
            TCharData format;
            for (std::uint32_t bit : bits)
                if (random() % 3 == 0)
                    format.fStyle |= bit;
            const std::uint8_t sizes[] = {0, 0x83, 0x42};
            format.fSizeCode = sizes[random() % 3];
            format.fKept = kept[random() % kept.size()];
            // Links run over a few characters at a time.
            format.fLink = links[(i / 4 + round) % 3];
            text.AppendChar(char('a' + i % 26), format);
        }
        std::ostringstream out;
        int column = 0;
        text.WriteHtml(out, "/site/", column);
        ASSERT_EQ(NestingFault(out.str()), "") << out.str();
    }
}

TEST(PhraseTags, TextsMadeInTheProgramKeepTheirTagOrder)
{
    TStorageObjectText text(nullptr, nullptr, pkPlain);
    auto* link = new TStorageObjectAnchor(&text, nullptr);
    link->SetText("http://x.org/a.htm", "/site/");
    text.AppendChar('a', TCharData(nullptr, link, 0, 0, csBold));
    text.AppendChar('b', TCharData(nullptr, nullptr, 0, 0, csBold));
    std::ostringstream out;
    int column = 0;
    text.WriteHtml(out, "/site/", column);
    EXPECT_EQ(out.str(), "<A HREF = \"http://x.org/a.htm\"><B>a</A>b</B>");

    std::ostringstream nested;
    text.SetNestTags(true);
    column = 0;
    text.WriteHtml(nested, "/site/", column);
    EXPECT_EQ(nested.str(), "<B><A HREF = \"http://x.org/a.htm\">a</A>b</B>");

    // A kept tag pasted into a text made in the program is written, nested.
    text.SetNestTags(false);
    TCharData pasted(nullptr, nullptr, 0, 0, 0);
    pasted.fKept = TKeptTag::Make(TKeptTagRef(), "SPAN", 0, "CLASS=p");
    text.AppendChar('c', pasted);
    std::ostringstream withKept;
    column = 0;
    text.WriteHtml(withKept, "/site/", column);
    EXPECT_EQ(withKept.str(),
              "<B><A HREF = \"http://x.org/a.htm\">a</A>b</B><SPAN CLASS=p>c</SPAN>");
}

TEST(PhraseTags, DeepKeptNestingIsBounded)
{
    // A hostile page opening kept tags without end: only the first ones keep
    // their attributes, and reading and writing stay linear.
    std::string html;
    for (int i = 0; i < 20000; ++i)
        html += "<FONT COLOR=red><B CLASS=c>x";
    for (int i = 0; i < 20000; ++i)
        html += "</B></FONT>y";
    TReadPage page(html);
    TStorageObjectText* text = page.Text(0);
    ASSERT_NE(text, nullptr);
    int deepest = 0;
    for (const TCharData& data : text->GetCharData())
        if (data.fKept)
            deepest = std::max(deepest, data.fKept->GetDepth());
    EXPECT_EQ(deepest, Parse::kMaxKeptDepth);
    const std::string written = page.Body();
    EXPECT_EQ(NestingFault(written), "");
}

// A FONT SIZE or B kept as raw HTML around several blocks gives their text
// its format once, as the page did; text that no longer stands inside it,
// because the raw HTML around it went, writes its own tags again.
TEST(PhraseTags, TagsAroundBlocksAreWrittenOnceWhileTheTextStaysInside)
{
    const std::string html = "<FONT SIZE=2><P>a</P><P>b</P></FONT>\n"
                             "<B><P>c</P><UL><LI>d</UL></B><P><B>e</B></P>";
    {
        TReadPage page(html);
        const std::string written = page.Page();
        EXPECT_NE(written.find("<FONT SIZE=\"2\"> \n<P>a\n</P>\n<P>b\n</P>\n</FONT>"),
                  std::string::npos)
            << written;
        EXPECT_NE(written.find("<P>c\n</P>\n\n<UL>\n\n  <LI>d</LI>"), std::string::npos) << written;
        EXPECT_NE(written.find("<P><B>e</B>"), std::string::npos) << written;
        TReadPage again(written);
        EXPECT_EQ(again.Page(), written);
    }
    struct TRemoval {
        const char* what;
        const char* removed; // the raw HTML element taken out
        const char* found;   // what the page then writes
    };
    const TRemoval removals[] = {
        {"the FONT's start", "<FONT SIZE=\"2\"> ", "<P><FONT SIZE = \"2\">a</FONT>"},
        {"the B's start", "<B> ", "<P><B>c</B>"},
        {"the B's end", "</B> ", "<P>e\n"},
    };
    for (const TRemoval& removal : removals) {
        TReadPage page(html);
        TStorageObject* raw = nullptr;
        for (std::size_t i = 0; i < page.Count() && raw == nullptr; ++i) {
            TStorageObjectText* text = page.Text(i);
            if (text != nullptr && text->GetParagraphKind() == pkRawHtml &&
                text->GetText().find(removal.removed) != std::string::npos)
                raw = text;
        }
        ASSERT_NE(raw, nullptr) << removal.what;
        page.root->RemoveChild(raw);
        delete raw;
        const std::string written = page.Page();
        EXPECT_NE(written.find(removal.found), std::string::npos)
            << removal.what << ": " << written;
    }
}
