#include "reader/PageEncoding.h"

#include "support/TReadPage.h"
#include "text/TStorageObjectText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

TEST(PageEncoding, DeclaredCharset)
{
    struct Row {
        const char* page;
        const char* charset;
    };
    // clang-format off
    const Row rows[] = {
        {"<META CHARSET=\"utf-8\">", "utf-8"},
        {"<meta charset=UTF-8>", "UTF-8"},
        {"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\">", "iso-8859-1"},
        {"<Meta\ncontent='text/html;charset = Shift_JIS' http-equiv=content-type>", "Shift_JIS"},
        {"<META NAME=x><META CHARSET=utf-8><META CHARSET=latin1>", "utf-8"}, // the first one
        {"<!-- <META CHARSET=utf-8> --><P>", ""},  // a comment declares nothing
        {"<METAL CHARSET=utf-8>", ""},             // no META tag
        {"<P>charset=utf-8</P>", ""},
        {"<META CHARSET=>", ""},
        {"<META CHARSET=utf-8", ""},               // never closed
        {"", ""},
        // A tag ends at the first ">" after its "<", whatever stands between.
        {"<P TITLE=\"<META CHARSET=utf-8>\"><META CHARSET=latin1>", "latin1"},
        {"<P<META CHARSET=utf-8>", ""},
        {"<P <B> <META CHARSET=utf-8>", "utf-8"},
        {"<P>a > b <META CHARSET=utf-8>", "utf-8"},  // a ">" in text ends nothing
        {"<P <META CHARSET=utf-8", ""},
        {"<B", ""},
        {"<!DOCTYPE HTML><META CHARSET=utf-8>", "utf-8"},
        {"<!-- a > b <META CHARSET=x> --><META CHARSET=utf-8>", "utf-8"},
        {"<!-- <P> --><M<META CHARSET=x><META CHARSET=utf-8>", "utf-8"},
        {"<!-- never closed <META CHARSET=utf-8>", ""},
        {"<MENU><meta\tcharset=utf-8>", "utf-8"},
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(DeclaredCharset(row.page), row.charset) << row.page;
    // The same after text and tags of every length, so that the tags fall at
    // every place of the blocks the scan looks at together.
    for (std::size_t pad = 0; pad < 40; ++pad) {
        const std::string text(pad, 'x');
        EXPECT_EQ(DeclaredCharset(text + "<B>" + text + "<META CHARSET=utf-8>"), "utf-8") << pad;
        EXPECT_EQ(DeclaredCharset(text + "<B " + text + "<META CHARSET=utf-8>"), "") << pad;
        EXPECT_EQ(DeclaredCharset(text + "<!--" + text + "--><META CHARSET=utf-8>" + text), "utf-8")
            << pad;
        EXPECT_EQ(DeclaredCharset(text + "<M" + text), "") << pad;
    }
}

TEST(PageEncoding, DetectedAsABrowserWould)
{
    struct Row {
        const char* page;
        TTextEncoding encoding;
        bool byteOrderMark;
    };
    const TTextEncoding utf8 = TTextEncoding::Utf8;
    const TTextEncoding latin = TTextEncoding::CodePage1252;
    const TTextEncoding bytes = TTextEncoding::Unconverted;
    // clang-format off
    const Row rows[] = {
        {"\xEF\xBB\xBF<P>x", utf8, true},
        {"\xEF\xBB\xBF<META CHARSET=latin1>", utf8, true},           // the mark wins
        {"<META CHARSET=utf-8><P>caf\xE9", utf8, false},             // declared, even when malformed
        {"<META CHARSET=UTF8>", utf8, false},
        {"<META CHARSET=iso-8859-1><P>caf\xC3\xA9", latin, false},   // declared Latin: bytes as they stand
        {"<META CHARSET=windows-1252><P>caf\xC3\xA9", latin, false},
        {"<META CHARSET=us-ascii>", latin, false},
        {"<META CHARSET=Shift_JIS><P>\x93\xFA", bytes, false},       // another charset: bytes kept
        {"<META CHARSET=iso-8859-15><P>\xA4", bytes, false},
        {"<META CHARSET=utf-16>", utf8, false},                      // as browsers read it
        {"<P>caf\xC3\xA9", utf8, false},                             // valid UTF-8, nothing declared
        {"<P>caf\xE9", latin, false},                                // not UTF-8
        {"<P>plain", latin, false},                                  // nothing above 127
    };
    // clang-format on
    for (const Row& row : rows) {
        bool mark = !row.byteOrderMark;
        EXPECT_EQ(DetectPageEncoding(row.page, mark), row.encoding) << row.page;
        EXPECT_EQ(mark, row.byteOrderMark) << row.page;
    }
}

// Every name a browser takes for UTF-8 or for code page 1252 is known, in
// any case; a name that only begins or ends like one is another charset.
TEST(PageEncoding, EveryNameOfTheTwoCharsetsIsKnownInAnyCase)
{
    const TTextEncoding utf8 = TTextEncoding::Utf8;
    const TTextEncoding latin = TTextEncoding::CodePage1252;
    const TTextEncoding bytes = TTextEncoding::Unconverted;
    const std::pair<const char*, TTextEncoding> rows[] = {
        {"utf-8", utf8},
        {"utf8", utf8},
        {"unicode-1-1-utf-8", utf8},
        {"unicode11utf8", utf8},
        {"unicode20utf8", utf8},
        {"x-unicode20utf8", utf8},
        {"utf-16", utf8},
        {"utf-16le", utf8},
        {"utf-16be", utf8},
        {"windows-1252", latin},
        {"cp1252", latin},
        {"x-cp1252", latin},
        {"iso-8859-1", latin},
        {"iso8859-1", latin},
        {"iso88591", latin},
        {"iso_8859-1", latin},
        {"latin1", latin},
        {"l1", latin},
        {"cp819", latin},
        {"ibm819", latin},
        {"csisolatin1", latin},
        {"iso-ir-100", latin},
        {"us-ascii", latin},
        {"ascii", latin},
        {"ansi_x3.4-1968", latin},
        {"iso_8859-1:1987", latin},
        {"utf-", bytes},
        {"utf-88", bytes},
        {"x-unicode20utf8x", bytes},
        {"iso_8859-1:19870", bytes},
        {"a", bytes},
        {"unicode-1-1-utf-8-and-a-longer-tail", bytes},
    };
    for (const auto& [name, encoding] : rows) {
        std::string lower = name;
        std::string upper = name;
        std::string mixed = name;
        for (std::size_t i = 0; i < upper.size(); ++i) {
            upper[i] = char(std::toupper(static_cast<unsigned char>(upper[i])));
            if (i % 2 == 0)
                mixed[i] = upper[i];
        }
        for (const std::string& declared : {lower, upper, mixed}) {
            const std::string page = "<META CHARSET=\"" + declared + "\"><P>caf\xC3\xA9";
            bool mark = true;
            EXPECT_EQ(DetectPageEncoding(page, mark), encoding) << declared;
        }
    }
}

// The scan of a page handed over in pieces answers as the scan of the whole
// page, wherever the pieces part it.
TEST(PageEncoding, ScannedInPiecesAsWhole)
{
    // Bits of pages the scans look at, put together at random.
    const char* const bits[] = {"<",
                                ">",
                                "<!--",
                                "-->",
                                "--",
                                "<!",
                                "<M",
                                "<m",
                                "<META ",
                                "<meta\t",
                                "CHARSET",
                                "charset",
                                "=",
                                "utf-8",
                                "latin1",
                                "Shift_JIS",
                                "\"",
                                "x",
                                " ",
                                "<P>",
                                "<B ",
                                "\xC3",
                                "\xA9",
                                "\xE9",
                                "\xE2\x82",
                                "\xAC",
                                "\xF0\x9F",
                                "\x98\x80",
                                "\xEF\xBB\xBF",
                                "<!-->",
                                "<META CHARSET=utf-8>",
                                "<META CHARSET=latin1>"};
    std::vector<std::string> pages;
    // The pages of the tables above, and some that reach far across pieces.
    for (const char* page : {"<META CHARSET=\"utf-8\">", "<!-- <META CHARSET=utf-8> --><P>",
                             "<P <B> <META CHARSET=utf-8>", "<P>a > b <META CHARSET=utf-8>",
                             "<!-- <P> --><M<META CHARSET=x><META CHARSET=utf-8>",
                             "\xEF\xBB\xBF<P>x", "<P>caf\xC3\xA9", "<P>caf\xE9", "",
                             "<!--><META CHARSET=utf-8>-->", "<!---><META CHARSET=utf-8>"})
        pages.emplace_back(page);
    pages.push_back("<!--" + std::string(100000, '-') + "--><META CHARSET=utf-8>");
    pages.push_back("<P " + std::string(100000, 'x') + "<META CHARSET=utf-8>> <META CHARSET=x>");
    pages.push_back("<META " + std::string(100000, 'x') + " CHARSET=utf-8>");
    pages.push_back(std::string(100000, 'x') + "\xC3\xA9" + std::string(100000, 'x'));
    std::mt19937 random(18);
    for (int n = 0; n < 20000; ++n) {
        std::string page;
        const int count = int(random() % 40);
        for (int k = 0; k < count; ++k)
            page += bits[random() % std::size(bits)];
        pages.push_back(page);
    }
    for (const std::string& page : pages) {
        bool wholeMark = false;
        const TTextEncoding whole = DetectPageEncoding(page, wholeMark);
        for (std::size_t piece : {1, 2, 3, 17, 1000, 0}) {
            TPageEncodingScan scan;
            for (std::size_t at = 0; at < page.size();) {
                // Piece 0: random lengths.
                const std::size_t length =
                    std::min(page.size() - at, piece != 0 ? piece : 1 + random() % 9);
                scan.Add(page.data() + at, length);
                at += length;
            }
            bool mark = !wholeMark;
            EXPECT_EQ(scan.Finish(mark), whole) << page.substr(0, 200) << " " << piece;
            EXPECT_EQ(mark, wholeMark) << page.substr(0, 200) << " " << piece;
        }
    }
}

TEST(PageEncoding, APageReadRemembersItsEncodingAndHoldsCodePageText)
{
    struct Row {
        const char* page;
        TTextEncoding encoding;
        bool byteOrderMark;
        const char* text; // the first text's characters
    };
    // clang-format off
    const Row rows[] = {
        {"<META CHARSET=utf-8><P>caf\xC3\xA9 \xCE\xB1", TTextEncoding::Utf8, false, "caf\xE9 &#945;"},
        {"\xEF\xBB\xBF<P>\xE2\x80\x94", TTextEncoding::Utf8, true, "\x97"},
        {"<P>caf\xE9", TTextEncoding::CodePage1252, false, "caf\xE9"},
        {"<META CHARSET=koi8-r><P>\xE1\xE2", TTextEncoding::Unconverted, false, "\xE1\xE2"},
        // a reference to a character above 127 and the text after it: kept as written
        {"<META CHARSET=koi8-r><P>&copy2003 &#8217s", TTextEncoding::Unconverted, false,
         "&copy2003 &#8217s"},
        // judged without the CRs that reading drops, as a saved page is read
        {"<P>caf\xC3\r\xA9", TTextEncoding::Utf8, false, "caf\xE9"},
    };
    // clang-format on
    for (const Row& row : rows) {
        TReadPage page(row.page);
        EXPECT_EQ(page.root->GetEncoding(), row.encoding) << row.page;
        EXPECT_EQ(page.root->HasByteOrderMark(), row.byteOrderMark) << row.page;
        ASSERT_NE(page.Text(page.Count() - 1), nullptr) << row.page;
        std::string text(page.Text(page.Count() - 1)->GetText());
        text.pop_back(); // the sentinel
        EXPECT_EQ(text, row.text) << row.page;
    }
}

TEST(PageEncoding, AUtf8PageKeepsWhatTheCodePageLacksInTheFormOfItsPlace)
{
    struct Row {
        const char* page;
        const char* text;
    };
    // clang-format off
    const Row rows[] = {
        {"<P>caf\xC3\xA9 \xCE\xB1</P>", "<P>caf\xE9 &#945;</P>"},
        {"\xE2\x80\x94 \xE2\x82\xAC", "\x97 \x80"},         // the code page's 151 and 128
        {"\xE6\x97\xA5", "&#26085;"},                      // Japanese
        {"\xF0\x9F\x98\x80", "&#128512;"},                 // beyond the basic plane
        {"a\xE9z", "a&#65533;z"},                           // malformed, as a browser shows it
        {"\xC3", "&#65533;"},                                // cut short
        {"\xC0\xAF", "&#65533;&#65533;"},                    // overlong
        {"&#945;", "&#945;"},                                // text stays text
        {"<IMG ALT=\"\xCE\xB1\">", "<IMG ALT=\"&#945;\">"},
        {"<SCRIPT>s='\xCE\xB1\xC3\xA9'</SCRIPT>\xCE\xB1", "<SCRIPT>s='\\u03B1\xE9'</SCRIPT>&#945;"},
        {"<script type=\"text/javascript\">'\xF0\x9F\x98\x80'</script>", "<script type=\"text/javascript\">'\\uD83D\\uDE00'</script>"},
        {"<SCRIPT LANGUAGE=VBScript>\xCE\xB1</SCRIPT>", "<SCRIPT LANGUAGE=VBScript>&#945;</SCRIPT>"},
        {"<STYLE>p:before{content:'\xCE\xB1'}</STYLE>", "<STYLE>p:before{content:'\\3B1 '}</STYLE>"},
        {"<STYLE TITLE=\"\xCE\xB1\">", "<STYLE TITLE=\"&#945;\">"},   // the tag itself is markup
        {"<!-- <SCRIPT> -->\xCE\xB1", "<!-- <SCRIPT> -->&#945;"},       // no script in a comment
        {"<SCRIPTS>\xCE\xB1", "<SCRIPTS>&#945;"},
        {"<SCRIPT>\xE9</SCRIPT>", "<SCRIPT>\\uFFFD</SCRIPT>"},          // malformed
        {"<SCRIPT>x", "<SCRIPT>x"},
        {"<SCRIPT", "<SCRIPT"},
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(DecodeUtf8Page(row.page), row.text) << row.page;
}
