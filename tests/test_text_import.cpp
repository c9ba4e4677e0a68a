// The plain-text import: paragraphs cut at the paragraph break of the
// settings and at 15000 characters, line feeds as line breaks, white space as
// blanks, nothing read as HTML, and every character kept.
#include "document/TStorageObjectEOL.h"
#include "document/TStorageObjectMain.h"
#include "reader/TTextImport.h"
#include "settings/TAppData.h"
#include "text/TStorageObjectText.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Runs the plain-text importer on strings held in memory and flattens the resulting page into a
// list of strings, so that a test can compare a whole import in one step. The paragraph break is
// read from application-wide settings, so it has to be set before an import starts. Import also
// checks the per-character records as it walks them, while the tests themselves look at where the
// text was cut.
class TextImport : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The settings are shared by the whole process, so what an earlier test left is cleared
        // before the break is set.
        TAppData::ResetForTesting();
        TAppData::SetString(sidParagraphBreak, "\n\n");
    }
    void TearDown() override { TAppData::ResetForTesting(); }

    // The paragraphs imported from input, each as its characters without the
    // sentinel, a line break shown as "|". Checks on the way that every
    // paragraph is a P text and that every record is zero but a break's.
    std::vector<std::string> Import(const std::string& input)
    {
        // Each call starts on a new page and frees the previous one, so pointers into an earlier
        // import are dead after this line.
        root = std::make_unique<TStorageObjectMain>(nullptr, nullptr);
        std::istringstream source(input);
        TTextImport(source, root.get(), nullptr).ImportText();
        std::vector<std::string> paragraphs;
        for (TStorageObject* child : root->GetChildren()) {
            auto* text = child->AsText(child);
            EXPECT_NE(text, nullptr);
            // The expectation above only records the failure, since a fatal assertion cannot be
            // used in a function that returns a value. This guard keeps the null pointer from
            // being used.
            if (!text)
                continue;
            EXPECT_EQ(text->GetParagraphKind(), 1);
            EXPECT_EQ(text->GetParent(), root.get());
            const TTextChars& chars = text->GetText();
            EXPECT_EQ(chars.back(), ' ');
            std::string shown;
            // Stops one short of the length to leave out the sentinel: a paragraph of length 1 is
            // shown as "", and "end\n" as "end " with its own blank kept.
            for (int i = 0; i + 1 < text->GetLength(); ++i) {
                const TCharData& data = text->GetCharData()[std::size_t(i)];
                EXPECT_EQ(data.fLink, nullptr);
                EXPECT_EQ(data.fStyle, 0u);
                EXPECT_EQ(data.fSizeCode, 0);
                EXPECT_EQ(data.fSizeStep, 0);
                if (chars[std::size_t(i)] == '\r') {
                    // A line break is two things at one index: a CR in the text and an element in
                    // the record.
                    TStorageObjectEOL* lineBreak =
                        data.fObject ? data.fObject->AsEOL(data.fObject) : nullptr;
                    EXPECT_NE(lineBreak, nullptr) << "a CR without its line break";
                    if (lineBreak) {
                        EXPECT_EQ(lineBreak->GetParent(), text);
                    }
                    shown += '|';
                } else {
                    EXPECT_EQ(data.fObject, nullptr);
                    shown += chars[std::size_t(i)];
                }
            }
            paragraphs.push_back(shown);
        }
        return paragraphs;
    }

    // Outlives Import, which returns only strings, so a test can still examine the imported page.
    std::unique_ptr<TStorageObjectMain> root;
};

using Paragraphs = std::vector<std::string>;

// The input is a std::string because a case may contain a NUL, which would end a C string early.
struct ImportCase {
    const char* what;
    const char* paragraphBreak; // null: the default, two line feeds
    std::string input;
    Paragraphs paragraphs;
};

TEST_F(TextImport, CutsAtTheBreakAndKeepsEveryCharacter)
{
    const ImportCase cases[] = {
        {"a line feed is a break, two cut", nullptr, "one\ntwo\n\nthree", {"one|two", "three"}},
        {"a tab is a blank", nullptr, "a\tb", {"a b"}},
        {"the other white space too", nullptr, "a\vb\fc\rd", {"a b c d"}},
        {"a break set in the settings", "--", "x--y", {"x", "y"}},
        {"the break ignores case", "XY", "axyb", {"a", "b"}},
        {"a final line feed is a trailing blank", nullptr, "end\n", {"end "}},
        {"an empty file is one empty paragraph", nullptr, "", {""}},
        {"four line feeds: the second pair is not a break", nullptr, "a\n\n\n\nb", {"a", "||b"}},
        {"markup is text", nullptr, "<B>&amp;", {"<B>&amp;"}},
        {"a file that begins with the break", nullptr, "\n\nx", {"", "x"}},
        {"a file that ends with the break", nullptr, "x\n\n", {"x", ""}},
        // The last N - 1 characters are never a break: their line feeds are blanks.
        {"a break of three", "\n\n\n", "a\n\n\nb\n\nc", {"a", "b| c"}},
        {"the end inside a longer break", "abc", "xab", {"xab"}},
        {"ESC and NUL cannot be text",
         nullptr,
         std::string("a\x1b"
                     "b\0c",
                     5),
         {"a b c"}},
        {"byte 255 is a character",
         nullptr,
         std::string("a\xff") + "b",
         {"a\xff"
          "b"}},
    };
    for (const ImportCase& c : cases) {
        // Set for every case, because SetUp runs once for the whole table and a break such as "--"
        // would otherwise carry over.
        TAppData::SetString(sidParagraphBreak, c.paragraphBreak ? c.paragraphBreak : "\n\n");
        EXPECT_EQ(Import(c.input), c.paragraphs) << c.what;
    }
}

TEST_F(TextImport, LongTextIsCutEvery15000Characters)
{
    // The input has no break in it, so only the length limit cuts: 40000 gives 15000, 15000 and
    // 10000. The cycling letters make a character lost or doubled at a cut show up when the pieces
    // are joined.
    std::string input;
    for (int i = 0; i < 40000; ++i)
        input += char('a' + i % 26);
    const Paragraphs paragraphs = Import(input);
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[0].size(), 15000u);
    EXPECT_EQ(paragraphs[1].size(), 15000u);
    EXPECT_EQ(paragraphs[2].size(), 10000u);
    EXPECT_EQ(paragraphs[0] + paragraphs[1] + paragraphs[2], input);
}

TEST_F(TextImport, ParagraphsFollowWhatIsAlreadyThere)
{
    // Builds the page by hand, as Import would replace it and lose the paragraph already there.
    root = std::make_unique<TStorageObjectMain>(nullptr, nullptr);
    auto* first = new TStorageObjectText(root.get(), nullptr, 0);
    root->GetChildren().push_back(first);
    std::istringstream source("p\n\nq");
    TTextImport(source, root.get(), nullptr).ImportText();
    ASSERT_EQ(root->GetChildren().size(), 3u);
    // Compares pointers: the earlier paragraph must be the same object, still in front of "p" and
    // "q".
    EXPECT_EQ(root->GetChildren()[0], first);
}

} // namespace
