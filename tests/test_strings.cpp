#include "platform/Strings.h"

#include <gtest/gtest.h>

TEST(Strings, CaseFoldingCoversAccentedLetters)
{
    struct Row {
        const char* a;
        const char* b;
        bool equal;
    };
    const Row rows[] = {
        {"IMG", "img", true},    {"\xC9t\xE9", "\xE9T\xC9", true}, // accented E both ways
        {"\x8A", "\x9A", true},                                    // S caron
        {"\x9F", "\xFF", true},                                    // Y diaeresis
        {"\xD7", "\xF7", false}, // times and divide are not a pair
        {"abc", "abd", false},   {"ab", "abc", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(EqualsNoCase(row.a, row.b), row.equal) << row.a << " / " << row.b;
}

TEST(Strings, FindNoCase)
{
    EXPECT_EQ(FindNoCase("Hello World", "WORLD"), 6u);
    EXPECT_EQ(FindNoCase("Hello World", "o", 5), 7u);
    EXPECT_EQ(FindNoCase("abc", "abcd"), std::string::npos);
    EXPECT_EQ(FindNoCase("abc", ""), 0u);
    EXPECT_LT(CompareNoCase("apple", "BANANA"), 0);
    EXPECT_TRUE(EndsWithNoCase("page.HTM", ".htm"));
    EXPECT_TRUE(StartsWithNoCase("HTTP://x", "http:"));
    EXPECT_TRUE(StartsWithNoCase("a<SCRIPT>", 1, "<script"));
    EXPECT_TRUE(StartsWithNoCase("\xC9t\xC9", 2, "\xE9"));   // accented letters fold too
    EXPECT_FALSE(StartsWithNoCase("a<SCRIP", 1, "<script")); // too short
    EXPECT_FALSE(StartsWithNoCase("ab", 3, ""));             // past the end
    EXPECT_TRUE(StartsWithNoCase("ab", 2, ""));
}

TEST(Strings, HoldsAttributeNameOnlyAsAWholeNameOutsideValues)
{
    struct Case {
        const char* text;
        bool holds;
    } cases[] = {
        {"SIZE=3", true},
        {"color=red size", true},
        {"<OPTION selected>", true},
        {"<OPTION SELECTED=x VALUE=1", true},
        {"FONTSIZE=3", false},           // part of another name
        {"SIZES=3", false},              // nor its start
        {"TITLE=\"SIZE=3\"", false},     // inside a quoted value
        {"TITLE='a\" SIZE' X=1", false}, // the other quote does not end it
        {"<SELECTED>", false},           // a tag name, not an attribute
        {"", false},
    };
    for (const Case& c : cases) {
        const std::string_view name = c.text[0] == '<' ? "SELECTED" : "SIZE";
        EXPECT_EQ(HoldsAttributeName(c.text, name), c.holds) << c.text;
    }
}
