// The reader's name tables are searched by slot and by binary search; these
// tests hold every answer to the plain compare with each name in turn.

#include "platform/Strings.h"
#include "reader/EntityNames.h"
#include "reader/Parse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// One row of a reference table as it is read from the source text: the name without its ampersand
// and semicolon, and the character it stands for. ReadReferenceTables fills two lists of these and
// TLinear searches them.
struct TReference {
    std::string name;
    char32_t codePoint;
};

// The two reference tables as the source writes them: the names of the set,
// then the upper-case names a browser knows besides.
void ReadReferenceTables(std::vector<TReference>& names, std::vector<TReference>& upperCase)
{
    // The tables are read from the source text, not through the lookup code, so the expected
    // answers don't depend on the search being tested. A file that can't be opened leaves the text
    // empty, and the check on the split then fails.
    std::ifstream in(std::string(QUILLFEN_TEST_DATA) + "/../../reader/EntityNames.cpp");
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    const std::size_t split = source.find("kUpperCaseReferences[]");
    // A failed assertion leaves this helper but not the test that called it. Both lists then stay
    // empty, and the count checks in the caller end the test.
    ASSERT_NE(split, std::string::npos);
    // An entry must be spelled as {"name", 0x3F}: one space, capital hex digits. One written
    // otherwise is skipped here and shows up as a wrong count in the test.
    const std::regex entry("\\{\"([A-Za-z0-9]+)\", 0x([0-9A-F]+)\\}");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), entry);
         it != std::sregex_iterator(); ++it) {
        // The position counts from the start of the whole source, for later matches too, so
        // comparing it with the split tells which table an entry stands in.
        const TReference reference{(*it)[1].str(),
                                   static_cast<char32_t>(std::stoul((*it)[2].str(), nullptr, 16))};
        (static_cast<std::size_t>(it->position()) < split ? names : upperCase).push_back(reference);
    }
}

// The expected answers, found by walking the lists from front to back. It has one method for each
// lookup function under test.
struct TLinear {
    std::vector<TReference> names;
    std::vector<TReference> upperCase;

    // Case counts here, and 0 means that the name is unknown.
    char32_t CodePoint(const std::string& name) const
    {
        if (name.empty())
            return 0;
        for (const TReference& reference : names)
            if (name == reference.name)
                return reference.codePoint;
        for (const TReference& reference : upperCase)
            if (name == reference.name)
                return reference.codePoint;
        return 0;
    }
    // An exact match in either list rules a name out, but the compare without case looks at the
    // first list alone. If that list holds amp and neither holds aMp, aMp gives true.
    bool InOtherCase(const std::string& name) const
    {
        if (name.empty() || CodePoint(name) != 0)
            return false;
        for (const TReference& reference : names)
            if (EqualsNoCase(name, reference.name))
                return true;
        return false;
    }
    // A known name qualifies up to 0xFF: one for 0xE9 does, one for 0x3B1 does not. The test
    // against 0 keeps unknown names out.
    bool WithoutSemicolon(const std::string& name) const
    {
        const char32_t codePoint = CodePoint(name);
        return codePoint != 0 && codePoint <= 0xFF;
    }
    // Gives the length of the longest qualifying name that the text begins with, or 0. With not at
    // 0xAC and notin at 0x2209, the text notinx gives 3, because notin lies above 0xFF.
    std::size_t Prefix(const std::string& text) const
    {
        std::size_t longest = 0;
        const auto look = [&](const TReference& reference) {
            // Asking for a longer name than the best so far makes the result independent of table
            // order. A text shorter than the name compares unequal.
            if (reference.codePoint <= 0xFF && reference.name.size() > longest &&
                text.compare(0, reference.name.size(), reference.name) == 0)
                longest = reference.name.size();
        };
        for (const TReference& reference : names)
            look(reference);
        for (const TReference& reference : upperCase)
            look(reference);
        return longest;
    }
};

// Each name, its case variants, near misses, prefixes and longer texts.
std::vector<std::string> Variants(const std::vector<std::string>& names)
{
    // A name of n characters adds 25 + 13n texts to the fixed ones, so one of four adds 77.
    // Duplicates are kept.
    std::vector<std::string> out{"", "a", "Z", "0", "_", "&", ";", "="};
    // Every single byte, zero included; the constructor with a count keeps the zero byte as a text
    // of length 1.
    for (int c = 0; c < 256; ++c)
        out.push_back(std::string(1, static_cast<char>(c)));
    const char* const tails[] = {"2003", "x", "in", "a", "A", "0", "=", ";", "_", "\xE9", "\xC9"};
    for (const std::string& name : names) {
        out.push_back(name);
        out.push_back(ToUpper1252(name));
        out.push_back(ToLower1252(name));
        for (std::size_t i = 0; i < name.size(); ++i) {
            std::string flipped = name;
            // Flipping this bit swaps the case of an ASCII letter, and turns a digit into a
            // control character: 2 (0x32) becomes 0x12.
            flipped[i] = static_cast<char>(flipped[i] ^ 0x20);
            out.push_back(flipped);
            std::string next = name;
            next[i] = static_cast<char>(next[i] + 1);
            out.push_back(next);
            out.push_back(name.substr(0, i) + name.substr(i + 1));
            out.push_back(name.substr(0, i));
            out.push_back(name.substr(i));
            // Bytes whose capital is not ASCII, and the few bytes next to letters.
            for (const char other : {'\xE9', '\xC9', '\xFF', '@', '[', '`', '{', '\0'}) {
                // A zero byte stays inside the string, so a lookup that stopped there would answer
                // for a shorter text and differ from the plain compare.
                std::string changed = name;
                changed[i] = other;
                out.push_back(changed);
            }
        }
        for (const char* tail : tails) {
            out.push_back(name + tail);
            out.push_back(std::string(tail) + name);
        }
    }
    return out;
}

TEST(NameLookup, ReferenceNamesAnswerAsThePlainCompare)
{
    TLinear linear;
    ReadReferenceTables(linear.names, linear.upperCase);
    // These counts also prove that the pattern caught the entries. They must change along with the
    // tables.
    ASSERT_EQ(linear.names.size(), 252u);
    ASSERT_EQ(linear.upperCase.size(), 7u);
    std::vector<std::string> names;
    for (const TReference& reference : linear.names)
        names.push_back(reference.name);
    for (const TReference& reference : linear.upperCase)
        names.push_back(reference.name);
    const std::vector<std::string> texts = Variants(names);
    // A floor, so that a shrunken set of variants can't pass unnoticed.
    ASSERT_GT(texts.size(), 20000u);
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(NamedReferenceCodePoint(text), linear.CodePoint(text));
        EXPECT_EQ(IsNamedReferenceInOtherCase(text), linear.InOtherCase(text));
        EXPECT_EQ(IsReadWithoutSemicolon(text), linear.WithoutSemicolon(text));
        EXPECT_EQ(ReadWithoutSemicolonPrefix(text), linear.Prefix(text));
    }
    // Every name is found, so none was lost to the search.
    for (const TReference& reference : linear.names)
        EXPECT_EQ(NamedReferenceCodePoint(reference.name), reference.codePoint) << reference.name;
}

// The attribute names by code, 1 to 39.
const char* const kAttributes[] = {
    "SRC",    "ALIGN",       "NAME",        "HREF",       "ALT",     "BGCOLOR",  "TEXT",
    "LINK",   "VLINK",       "ALINK",       "BACKGROUND", "SIZE",    "WIDTH",    "NOSHADE",
    "BORDER", "HEIGHT",      "VSPACE",      "HSPACE",     "COLSPAN", "ROWSPAN",  "VALIGN",
    "NOWRAP", "CELLSPACING", "CELLPADDING", "ACTION",     "CHECKED", "COLS",     "ENCTYPE",
    "ISMAP",  "MAXLENGTH",   "MULTIPLE",    "METHOD",     "ROWS",    "SELECTED", "TYPE",
    "VALUE",  "START",       "CLEAR",       "DULK_BLINK",
};

// Codes start at 1 and the array at 0, so SRC in any case gives 1 and DULK_BLINK gives 39. No
// match gives 0.
int LinearAttributeCode(const std::string& name)
{
    if (name.empty())
        return 0;
    for (int code = 1; code <= 39; ++code)
        if (EqualsNoCase(name, kAttributes[code - 1]))
            return code;
    return 0;
}

TEST(NameLookup, AttributeNamesAnswerAsThePlainCompare)
{
    std::vector<std::string> names(std::begin(kAttributes), std::end(kAttributes));
    // Ties each code to its place in the list, apart from the comparison with the linear search
    // below.
    for (int code = 1; code <= 39; ++code)
        EXPECT_EQ(Parse::AttributeCode(kAttributes[code - 1]), code);
    for (const std::string& text : Variants(names)) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Parse::AttributeCode(text), LinearAttributeCode(text));
    }
    // Names of other tables and what pages write beside the modelled ones.
    for (const char* other : {"CLASS", "ID", "STYLE", "ONCLICK", "LANGUAGE", "CELLSPACINGS",
                              "CELLPADDIN", "DULK-BLINK", "DULKBLINK", "COLOR", "FACE"})
        EXPECT_EQ(Parse::AttributeCode(other), LinearAttributeCode(other)) << other;
}

} // namespace
