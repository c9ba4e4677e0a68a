#include "reader/TagIds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{

struct TagRow {
    const char* name;
    int id;
};

// Every tag the reader models, by the name a page spells it with.
// clang-format off
const TagRow kEveryTag[] = {
    {"A", 1001},       {"ADDRESS", 1002},  {"BLOCKQUOTE", 1003}, {"B", 1004},
    {"BODY", 1005},    {"BR", 1007},       {"CODE", 1008},       {"CITE", 1009},
    {"DL", 1011},      {"DT", 1012},       {"DD", 1013},         {"DFN", 1014},
    {"EM", 1015},      {"H1", 1016},       {"H2", 1017},         {"H3", 1018},
    {"H4", 1019},      {"H5", 1020},       {"H6", 1021},         {"HR", 1022},
    {"HTML", 1023},    {"HEAD", 1024},     {"I", 1025},          {"IMG", 1027},
    {"KBD", 1028},     {"LISTING", 1029},  {"LI", 1030},         {"OL", 1034},
    {"P", 1035},       {"PRE", 1036},      {"STRONG", 1037},     {"SAMP", 1038},
    {"TITLE", 1039},   {"TT", 1040},       {"U", 1041},          {"UL", 1042},
    {"DIR", 1042},     {"MENU", 1042},     {"VAR", 1043},        {"FONT", 1045},
    {"CENTER", 1046},  {"FORM", 1047},     {"TABLE", 1048},      {"TH", 1049},
    {"TR", 1050},      {"TD", 1051},       {"CAPTION", 1052},    {"BLINK", 1053},
    {"INPUT", 1055},   {"TEXTAREA", 1056}, {"SELECT", 1057},     {"OPTION", 1058},
    {"BIG", 1059},     {"SMALL", 1060},    {"SUB", 1061},        {"SUP", 1062},
    {"Q", 1063},       {"LANG", 1064},     {"AU", 1065},         {"PERSON", 1066},
    {"ACRONYM", 1067}, {"ABBREV", 1068},   {"INS", 1069},        {"DEL", 1070},
    {"S", 1071},
};
// clang-format on

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

} // namespace

TEST(TagIds, EveryTagInAnyCaseAndItsEndTag)
{
    std::set<int> ids;
    for (const TagRow& row : kEveryTag) {
        const std::string name = row.name;
        EXPECT_EQ(TagIdFromName(name), row.id) << name;
        EXPECT_EQ(TagIdFromName(Lower(name)), row.id) << name;
        EXPECT_EQ(TagIdFromName("/" + name), row.id + 1000) << name;
        EXPECT_EQ(TagIdFromName("/" + Lower(name)), row.id + 1000) << name;
        ids.insert(row.id);
    }
    // 1001..1071 less the comment (1044) and the seven unused ids.
    EXPECT_EQ(ids.size(), 71u - 1u - 7u);
    for (int unused : {1006, 1010, 1026, 1031, 1032, 1033, 1054})
        EXPECT_EQ(ids.count(unused), 0u) << unused;
}

// The id of an upper-case name by the table above, or 0.
int ModelledId(const std::string& upper)
{
    for (const TagRow& row : kEveryTag)
        if (upper == row.name)
            return row.id;
    return 0;
}

TEST(TagIds, MixedCaseAndEveryNearMiss)
{
    std::string letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters += c;
    letters += "0123456789!-/\xC9\xE9\xFF";
    for (const TagRow& row : kEveryTag) {
        const std::string name = row.name;
        for (int parity : {0, 1}) {
            std::string mixed = name;
            for (std::size_t i = 0; i < mixed.size(); ++i)
                if (i % 2 == std::size_t(parity))
                    mixed[i] = Lower(std::string(1, mixed[i]))[0];
            EXPECT_EQ(TagIdFromName(mixed), row.id) << mixed;
            EXPECT_EQ(TagIdFromName("/" + mixed), row.id + 1000) << mixed;
        }
        // Every name one change away: a byte replaced, added or taken away.
        std::set<std::string> nearMisses;
        for (std::size_t i = 0; i <= name.size(); ++i) {
            if (i < name.size())
                nearMisses.insert(name.substr(0, i) + name.substr(i + 1));
            for (char c : letters) {
                if (i < name.size()) {
                    std::string replaced = name;
                    replaced[i] = c;
                    nearMisses.insert(replaced);
                }
                nearMisses.insert(name.substr(0, i) + c + name.substr(i));
            }
        }
        for (const std::string& miss : nearMisses) {
            if (miss.empty() || miss == "/" || miss[0] == '/' || miss == "!--" || miss == "--")
                continue;
            const int id = ModelledId(miss);
            EXPECT_EQ(TagIdFromName(miss), id) << '"' << miss << '"';
            EXPECT_EQ(TagIdFromName(Lower(miss)), id) << '"' << miss << '"';
            EXPECT_EQ(TagIdFromName("/" + miss), id == 0 ? 0 : id + 1000) << '"' << miss << '"';
        }
    }
}

TEST(TagIds, NamesThatAreNoModelledTag)
{
    // clang-format off
    const TagRow rows[] = {
        {"", 0},            // empty name, as after "<" followed by a blank
        {"/", 0},           // a lone slash
        {"X", 0},           // unknown
        {"BASE", 0},        // ignored tags and their end tags
        {"BASEFONT", 0},
        {"/BASEFONT", 0},
        {"ISINDEX", 0},
        {"LINK", 0},
        {"NEXTID", 0},
        {"/nextid", 0},
        {"!DOCTYPE", 0},    // kept verbatim by the reader
        {"!--", 1044},      // comment opener
        {"--", 2044},       // comment closer
        {"!--note--", 0},   // an opener not followed by white space or ">"
        {"/!--", 0},        // the comment has no "/" form
        {"/--", 0},
        {"Hr", 1022},       // mixed case
        {"IMGX", 0},        // the whole name must match
        {"IM", 0},
        {"//A", 0},
        {"H7", 0},
        {"/Q", 2063},
        {"/dir", 2042},     // DIR and MENU end as UL does
        {"/Menu", 2042},
    };
    // clang-format on
    for (const TagRow& row : rows)
        EXPECT_EQ(TagIdFromName(row.name), row.id) << '"' << row.name << '"';
}

TEST(TagIds, NamedReferences)
{
    struct Row {
        const char* reference;
        int code;
    };
    // clang-format off
    const Row rows[] = {
        {"&", 38},          // too short to be decided
        {"&quot", 34},
        {"&amp", 38},
        {"&aMP", 0},        // a name matches exactly: kept by ReferenceText
        {"&AMP", 38},       // the upper-case names a browser knows
        {"&ampx", 0},       // the whole text must match
        {"&lt", 60},
        {"&LT", 60},
        {"&COPY", 169},
        {"&REG", 174},
        {"&TRADE", 153},
        {"&EACUTE", 0},     // known only in another case
        {"&gt", 62},
        {"&copy", 169},
        {"&reg", 174},
        {"&nbsp", 160},     // the no-break space is held as 160
        {"&NBSP", 0},
        {"&Agrave", 192},
        {"&AElig", 198},
        {"&aelig", 230},
        {"&Eacute", 201},   // case of the first letter tells the letters apart
        {"&eacute", 233},
        {"&ETH", 208},
        {"&eth", 240},
        {"&Oslash", 216},
        {"&THORN", 222},
        {"&thorn", 254},
        {"&szlig", 223},
        {"&yuml", 255},
        {"&Yuml", 159},     // the names of HTML 4.01 beyond Latin-1
        {"&OElig", 140},
        {"&mdash", 151},
        {"&ldquo", 147},
        {"&hellip", 133},
        {"&euro", 128},
        {"&trade", 153},
        {"&rArr", 0},       // no code page character: kept by ReferenceText
        {"&alpha", 0},
        {"&times", 215},
        {"&divide", 247},
        {"&plusmn", 177},
        {"&T", 0},          // as in "AT&T"
        {"&-x", 0},         // neither a letter nor "#"
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(int(EntityToChar(row.reference)), row.code) << row.reference;
}

TEST(TagIds, NumericReferences)
{
    struct Row {
        const char* reference;
        int code;
    };
    // clang-format off
    const Row rows[] = {
        {"&#", 38},         // too short to be decided
        {"&#9", 9},         // the tab is the one control character allowed
        {"&#09", 9},
        {"&#009", 9},       // every digit is read, leading zeros too
        {"&#0", 0},
        {"&#6", 0},         // other control characters stand for nothing
        {"&#10", 0},
        {"&#12", 0},
        {"&#20", 0},
        {"&#31", 0},
        {"&#32", 32},
        {"&#65", 65},
        {"&#065", 65},
        {"&#65a", 65},      // what follows the digits is ignored
        {"&#95", 95},       // the low line is itself
        {"&#126", 126},
        {"&#127", 0},       // delete
        {"&#128", 128},     // the code page's own characters
        {"&#150", 150},
        {"&#129", 0},       // codes the code page leaves undefined
        {"&#141", 0},
        {"&#143", 0},
        {"&#144", 0},
        {"&#157", 0},
        {"&#160", 160},     // as &nbsp
        {"&#161", 161},
        {"&#171", 171},     // the guillemets are themselves
        {"&#187", 187},
        {"&#215", 215},
        {"&#255", 255},
        {"&#256", 0},       // Unicode beyond Latin-1 without a code page character
        {"&#320", 0},
        {"&#999", 0},
        {"&#338", 140},     // OE ligature
        {"&#8217", 146},    // right single quotation mark
        {"&#8364", 128},    // euro sign
        {"&#8482", 153},    // trade mark sign
        {"&#0008364", 128},
        {"&#1114111", 0},   // the last code point
        {"&#99999999999999999999999", 0}, // no overflow into a valid code
        {"&#x41", 65},      // hexadecimal
        {"&#X2014", 151},
        {"&#x", 0},         // no digit where one is needed
        {"&#xG", 0},
        {"&#-5", 0},
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(int(EntityToChar(row.reference)), row.code) << row.reference;
}

TEST(TagIds, ReferenceTextKeepsWhatIsNoReference)
{
    struct Row {
        const char* reference;
        bool semicolon; // the reference was closed by ";"
        const char* text;
    };
    // clang-format off
    const Row rows[] = {
        {"&amp", true, "&"},
        {"&amp", false, "&"},
        {"&nbsp", true, "\xA0"},
        {"&#8217", true, "\x92"},
        {"&#65a", true, "Aa;"},        // what follows the digits is text
        {"&#8217s", false, "\x92s"},   // a ";" forgotten
        {"&#x41g", false, "Ag"},
        {"&#10x", false, "x"},
        {"&#10", true, ""},            // a character the page cannot hold: nothing
        {"&#256", true, "&#256;"},     // beyond Latin-1 and the code page: kept
        {"&#945", false, "&#945"},
        {"&#x3B1", true, "&#x3B1;"},
        {"&alpha", true, "&alpha;"},   // a name whose character the code page lacks
        {"&rArr", true, "&rArr;"},
        {"&mdash", true, "\x97"},
        {"&#x2014", true, "\x97"},
        {"&Yuml", true, "\x9F"},
        {"&T", false, "&T"},           // "AT&T" stays as written
        {"&foo", true, "&foo;"},       // an unknown name keeps its ";"
        {"&AMP", true, "&"},           // an upper-case name a browser knows
        {"&EACUTE", true, "&EACUTE;"}, // a name known only in another case
        {"&EACUTE", false, "&EACUTE"},
        {"&aMP", true, "&aMP;"},
        {"&", false, "&"},             // a lone ampersand
        {"&", true, "&;"},
        {"&#", false, "&#"},           // no digits: kept as written
        {"&#x41", true, "A"},
        {"&#x", true, "&#x;"},
        {"&-x", false, "&-x"},
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(ReferenceText(row.reference, row.semicolon), std::string(row.text))
            << row.reference;
}

TEST(TagIds, NamesWithoutSemicolonAreReadOnlyWhereABrowserReadsThem)
{
    struct Row {
        const char* reference;
        bool semicolon;
        bool inValue; // read in an attribute value
        const char* text;
        bool kept;
    };
    // clang-format off
    const Row rows[] = {
        {"&trade", false, false, "&trade", true},      // read only with ";"
        {"&trade", true, false, "\x99", false},
        {"&mdash", false, false, "&mdash", true},
        {"&hellip", false, true, "&hellip", true},
        {"&TRADE", false, false, "&TRADE", true},
        {"&copy", false, false, "\xA9", false},        // the Latin-1 names need none
        {"&COPY", false, true, "\xA9", false},
        {"&eacute", false, false, "\xE9", false},
        {"&lt", false, false, "<", false},
        {"&copy2003", false, false, "\xA9" "2003", false}, // the longest such name
        {"&notin", false, false, "\xACin", false},
        {"&ampx", false, false, "&x", false},
        {"&copy.", false, false, "\xA9.", false},      // what is no letter ends the name
        {"&copy.x", true, false, "\xA9.x;", false},
        {"&copy2003", false, true, "&copy2003", false}, // in a value a letter or digit
        {"&copy=", false, true, "&copy=", true},        // or "=" makes it text
        {"&copy=", false, false, "\xA9=", false},
        {"&copy.", false, true, "\xA9.", false},
        {"&trade.", false, false, "&trade.", true},
        {"&T", false, false, "&T", false},
        {"&Tx", true, false, "&Tx;", true},
    };
    // clang-format on
    for (const Row& row : rows) {
        bool kept = !row.kept;
        EXPECT_EQ(ReferenceText(row.reference, row.semicolon, &kept, row.inValue),
                  std::string(row.text))
            << row.reference;
        EXPECT_EQ(kept, row.kept) << row.reference;
    }
}

TEST(TagIds, ReferencesToCharactersTheCodePageLacksAreKept)
{
    struct Row {
        const char* reference;
        bool semicolon;
        bool kept; // ReferenceText marks the text as a reference to write back as it stands
    };
    // clang-format off
    const Row rows[] = {
        {"&alpha", true, true},
        {"&alpha", false, true},   // kept as written, without a ";"
        {"&emsp", true, true},
        {"&hearts", true, true},
        {"&#8800", true, true},
        {"&#x3b1", true, true},
        {"&#1114112", true, true}, // beyond Unicode: still the page's own text
        {"&foo", true, true},      // an unknown name: never written as "&amp;foo;"
        {"&foo", false, false},    // text, as "AT&T"
        {"&EACUTE", true, true},   // a name in another case: shown as it stands
        {"&EACUTE", false, true},
        {"&Nbsp", false, true},
        {"&QUOT", true, false},    // an upper-case name a browser knows
        {"&T,", false, false},     // no name
        {"&eacute", true, false},  // the code page holds it
        {"&mdash", true, false},
        {"&#10", true, false},     // nothing
        {"&#x", true, false},
    };
    // clang-format on
    for (const Row& row : rows) {
        bool kept = !row.kept;
        (void)ReferenceText(row.reference, row.semicolon, &kept);
        EXPECT_EQ(kept, row.kept) << row.reference;
    }
}

TEST(TagIds, KeptReferenceLength)
{
    struct Row {
        const char* text;
        std::size_t pos;
        std::size_t length;
    };
    // clang-format off
    const Row rows[] = {
        {"a &alpha; b", 2, 7},
        {"&#945;x", 0, 6},
        {"&#x3B1", 0, 6},          // the end of the text ends it
        {"&alpha\"", 0, 6},        // so does a quote
        {"&amp;", 0, 0},           // the code page holds it: escaped as usual
        {"AT&T", 2, 0},
        {"&eacute;", 0, 0},
        {"&foo;", 0, 5},
        {"&EACUTE; x", 0, 8},      // a name known only in another case
        {"&AMP;", 0, 0},
        {"x", 0, 0},
        {"&", 0, 0},
        {"&alpha;", 9, 0},         // beyond the text
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(KeptReferenceLength(row.text, row.pos), row.length) << row.text;
}

TEST(TagIds, ColorValues)
{
    struct Row {
        const char* text;
        bool known;
        COLORREF color;
    };
    // clang-format off
    const Row rows[] = {
        {"white", true, RGB(255, 255, 255)},
        {"WHITE", true, RGB(255, 255, 255)},
        {"Navy", true, RGB(0, 0, 0x80)},
        {"black", true, RGB(0, 0, 0)},
        {"silver", true, RGB(0xC0, 0xC0, 0xC0)},
        {"gray", true, RGB(0x80, 0x80, 0x80)},
        {"maroon", true, RGB(0x80, 0, 0)},
        {"red", true, RGB(0xFF, 0, 0)},
        {"purple", true, RGB(0x80, 0, 0x80)},
        {"fuchsia", true, RGB(0xFF, 0, 0xFF)},
        {"green", true, RGB(0, 0x80, 0)},
        {"lime", true, RGB(0, 0xFF, 0)},
        {"olive", true, RGB(0x80, 0x80, 0)},
        {"yellow", true, RGB(0xFF, 0xFF, 0)},
        {"blue", true, RGB(0, 0, 0xFF)},
        {"teal", true, RGB(0, 0x80, 0x80)},
        {"aqua", true, RGB(0, 0xFF, 0xFF)},
        {"#FFFFF0", true, RGB(0xFF, 0xFF, 0xF0)},
        {"ffffff", true, RGB(0xFF, 0xFF, 0xFF)},
        {" #102030 ", true, RGB(0x10, 0x20, 0x30)}, // blanks around it
        {"#fff", false, 0},        // not six digits: kept as written
        {"#FFFFFFF", false, 0},
        {"#GGGGGG", false, 0},
        {"lightblue", false, 0},   // no HTML colour name
        {"whitesmoke", false, 0},
        {"", false, 0},
    };
    // clang-format on
    for (const Row& row : rows) {
        COLORREF color = 12345;
        EXPECT_EQ(ColorFromText(row.text, color), row.known) << row.text;
        if (row.known) {
            EXPECT_EQ(color, row.color) << row.text;
        }
    }
}
