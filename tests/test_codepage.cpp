/*
 * Checks the conversions between code page 1252 bytes, Unicode code points and UTF-8 text. Single
 * characters are tried in both directions from one table, then whole strings, where a character
 * without a byte becomes a question mark and a flag reports the loss. The last tests cover UTF-8
 * validation and a stream buffer that turns the bytes written to it into UTF-8 in another buffer.
 */
#include "platform/CodePage1252.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

TEST(CodePage1252, BytesToUnicode)
{
    struct Row {
        unsigned char byte;
        char32_t unicode;
    };
    const Row rows[] = {
        {0x41, U'A'},
        {0x80, 0x20AC}, // euro sign
        {0x85, 0x2026}, // ellipsis
        {0x8A, 0x0160}, // S caron
        {0x92, 0x2019}, // right single quote
        {0x9F, 0x0178}, // Y diaeresis
        {0xA0, 0x00A0},
        {0xE9, 0x00E9},
        // The five undefined codes stand for the C1 controls of the same number.
        {0x81, 0x0081},
        {0x8D, 0x008D},
        {0x8F, 0x008F},
        {0x90, 0x0090},
        {0x9D, 0x009D},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CodePage1252ToUnicode(row.byte), row.unicode) << int(row.byte);
        EXPECT_EQ(UnicodeToCodePage1252(row.unicode), int(row.byte)) << int(row.byte);
    }
}

TEST(CodePage1252, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    bool complete = false;
    // The flag starts false, so the call itself must set it. The string begins with a zero byte,
    // so a conversion that stopped there would fail.
    EXPECT_EQ(Utf8ToCodePage1252(CodePage1252ToUtf8(all), &complete), all);
    EXPECT_TRUE(complete);
}

TEST(CodePage1252, CharactersTheCodePageLacks)
{
    // The C1 controls that code page 1252 puts printable characters in.
    EXPECT_EQ(UnicodeToCodePage1252(0x0080), kNoCharacter);
    EXPECT_EQ(UnicodeToCodePage1252(0x0099), kNoCharacter);
    EXPECT_EQ(UnicodeToCodePage1252(0x0100), kNoCharacter); // A macron
    EXPECT_EQ(UnicodeToCodePage1252(0x4E2D), kNoCharacter);
    EXPECT_EQ(UnicodeToCodePage1252(0x1F600), kNoCharacter);

    struct Row {
        const char* utf8;
        const char* expected;
        bool complete;
    };
    const Row rows[] = {
        {"caf\xC3\xA9", "caf\xE9", true},
        {"\xE2\x82\xAC 5", "\x80 5", true},
        {"a\xE4\xB8\xAD"
         "b",
         "a?b", false},                   // a CJK character
        {"\xF0\x9F\x98\x80", "?", false}, // an emoji: one character, one mark
        {"x\xC3", "x?", false},           // cut sequence
        {"\xC0\xAF", "??", false},        // overlong form
        {"\xED\xA0\x80", "???", false},   // surrogate
    };
    for (const Row& row : rows) {
        // Starting from the opposite of the expected value shows that the call writes the flag in
        // both cases.
        bool complete = !row.complete;
        EXPECT_EQ(Utf8ToCodePage1252(row.utf8, &complete), row.expected) << row.utf8;
        EXPECT_EQ(complete, row.complete) << row.utf8;
    }
}

TEST(CodePage1252, Utf8Validity)
{
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_TRUE(IsValidUtf8("caf\xC3\xA9 \xE6\x97\xA5"));
    // 0xE9 opens a three-byte sequence, but the string ends there.
    EXPECT_FALSE(IsValidUtf8("caf\xE9"));
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // a surrogate
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));     // overlong
}

TEST(CodePage1252, Utf8OutBufferEncodesWhatIsWritten)
{
    std::stringbuf file;
    TUtf8OutBuffer buffer(&file);
    std::ostream out(&buffer);
    out << "caf\xE9 \x97 \x80 &#945; " << 'x' << '\xA0';
    // Flushed before the result is read, so nothing written may remain held back.
    out.flush();
    EXPECT_TRUE(out.good());
    EXPECT_EQ(file.str(), "caf\xC3\xA9 \xE2\x80\x94 \xE2\x82\xAC &#945; x\xC2\xA0");
}
