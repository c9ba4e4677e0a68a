// Character formats and the font cache, on the test device and on Qt fonts.
#include "platform/qt/TQtDC.h"
#include "settings/TAppData.h"
#include "settings/TCharData.h"
#include "settings/TFontBuilder.h"
#include "support/TTestDC.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

// A format without inline element or link, since neither has a say in which font is chosen.
TCharData Format(std::uint8_t sizeCode, std::int8_t step, std::uint32_t style)
{
    return TCharData(nullptr, nullptr, sizeCode, step, style);
}

// Configures the cache as the application does, with the default faces and
// base size and the given number of slots.
void ConfigureWithSlots(int slotCount)
{
    // The order matters: the reset would wipe the slot count if it came later, and the count must
    // be in the settings when Configure sets up the cache.
    TAppData::ResetForTesting();
    TAppData::Set(sidFontCacheSize, slotCount);
    TFontBuilder::Configure("Times New Roman", "Courier New", -16);
}

class FontBuilder : public ::testing::Test
{
  protected:
    // The settings are shared by the whole process, so a slot count set here must not reach other
    // tests.
    void TearDown() override { TAppData::ResetForTesting(); }

    // Selects format and answers whether a new font had to be made for it.
    bool SelectBuilds(TDC& dc, const TCharData& format)
    {
        TFontBuilder::Select(dc, format);
        // A set's insert answers true only for a new element. A cached font comes back with an id
        // already seen, while a rebuilt slot has a new one, so this tells a build from a reuse.
        return fSeen.insert(dc.GetFontId()).second;
    }

    std::set<std::uint64_t> fSeen;
};

} // namespace

TEST(CharData, PointersAndFormats)
{
    // Made-up addresses: the tests compare the pointers and never follow them.
    auto* object = reinterpret_cast<TStorageObject*>(0x10);
    auto* link = reinterpret_cast<TStorageObjectAnchor*>(0x20);
    TCharData a(object, link, 0x83, 8, csBold);
    TCharData copy(&a);
    EXPECT_TRUE(copy == a);
    EXPECT_TRUE(copy == &a);
    // The cast picks the pointer overload; comparing with a null pointer is allowed and answers
    // false.
    EXPECT_FALSE(copy == static_cast<const TCharData*>(nullptr));

    // A null source gives the all-zero format, both in the constructor and in the assignment
    // below.
    TCharData zero(static_cast<const TCharData*>(nullptr));
    EXPECT_TRUE(zero == TCharData());
    copy = static_cast<const TCharData*>(nullptr);
    EXPECT_TRUE(copy == TCharData());

    TCharData plain(nullptr, nullptr, 0x83, 8, csBold); // the same format without object or link
    // Equality takes in the inline element and the link, while SameFormat looks only at size, step
    // and style.
    EXPECT_FALSE(plain == a);
    EXPECT_TRUE(plain.SameFormat(a));
    EXPECT_TRUE(plain.SameFormat(&a));
    EXPECT_FALSE(plain.SameFormat(static_cast<const TCharData*>(nullptr)));
    // The selection bit belongs to the style, so a highlighted character does not have the same
    // format as a plain one, although both are drawn in the same font.
    EXPECT_FALSE(plain.SameFormat(TCharData(nullptr, nullptr, 0x83, 8, csBold | csSelected)));
}

TEST_F(FontBuilder, HeightsWeightsStylesAndFaces)
{
    struct Row {
        const char* what;
        std::uint8_t sizeCode;
        std::int8_t step;
        std::uint32_t style;
        int height, weight;
        bool italic, underline, strikeOut;
        const char* face;
    };
    // Heights are negative, and the base is -16. The rows add two units for each SIZE number or
    // plus step and take off one for each minus step, then add the heading step: 0x83 with step 8
    // gives 16 + 6 + 8 = 30, and 0x21 with step 12 gives 16 - 1 + 12 = 27. A step other than zero
    // also makes the font bold, even the -4 of H6. Blinking text gets weight 200 and an underline,
    // and this wins over bold and heading.
    const Row rows[] = {
        {"plain", 0, 0, 0, -16, 400, false, false, false, "Times New Roman"},
        {"SIZE 3", 0x83, 0, 0, -22, 400, false, false, false, "Times New Roman"},
        {"SIZE +2", 0x42, 0, 0, -20, 400, false, false, false, "Times New Roman"},
        {"SIZE -2", 0x22, 0, 0, -14, 400, false, false, false, "Times New Roman"},
        {"H1", 0, 16, 0, -32, 700, false, false, false, "Times New Roman"},
        {"H6", 0, -4, 0, -12, 700, false, false, false, "Times New Roman"},
        // H5 keeps the base height; its implied bit makes it bold.
        {"H5", 0, 0, csHeading, -16, 700, false, false, false, "Times New Roman"},
        {"SIZE 3 in H3", 0x83, 8, 0, -30, 700, false, false, false, "Times New Roman"},
        {"SIZE -1 in H2", 0x21, 12, 0, -27, 700, false, false, false, "Times New Roman"},
        {"B", 0, 0, csBold, -16, 700, false, false, false, "Times New Roman"},
        {"STRONG", 0, 0, csStrong, -16, 700, false, false, false, "Times New Roman"},
        {"BLINK over B", 0, 0, csBlink | csBold, -16, 200, false, true, false, "Times New Roman"},
        {"BLINK in H1", 0, 16, csBlink, -32, 200, false, true, false, "Times New Roman"},
        {"I", 0, 0, csItalic, -16, 400, true, false, false, "Times New Roman"},
        {"EM", 0, 0, csEm, -16, 400, true, false, false, "Times New Roman"},
        {"CITE", 0, 0, csCite, -16, 400, true, false, false, "Times New Roman"},
        {"ADDRESS", 0, 0, csAddress, -16, 400, true, false, false, "Times New Roman"},
        {"U", 0, 0, csUnderline, -16, 400, false, true, false, "Times New Roman"},
        {"S", 0, 0, csStrike, -16, 400, false, false, true, "Times New Roman"},
        {"DEL", 0, 0, csDel, -16, 400, false, false, true, "Times New Roman"},
        {"TT", 0, 0, csTeletype, -16, 400, false, false, false, "Courier New"},
        {"CODE", 0, 0, csCode, -16, 400, false, false, false, "Courier New"},
        {"SAMP", 0, 0, csSamp, -16, 400, false, false, false, "Courier New"},
        {"KBD", 0, 0, csKbd, -16, 400, false, false, false, "Courier New"},
        {"VAR", 0, 0, csVar, -16, 400, false, false, false, "Courier New"},
        {"DFN", 0, 0, csDfn, -16, 400, false, false, false, "Courier New"},
        {"PRE", 0, 0, csPre, -16, 400, false, false, false, "Courier New"},
        {"BIG SMALL SUB SUP: no change", 0, 0, csBig | csSmall | csSub | csSup, -16, 400, false,
         false, false, "Times New Roman"},
        {"INS Q BLOCKQUOTE selected: no change", 0, 0, csIns | csQ | csBlockquote | csSelected, -16,
         400, false, false, false, "Times New Roman"},
    };
    // Fewer slots than the table has different fonts, so slots are reused on the way and must give
    // up their old font and measures.
    ConfigureWithSlots(4);
    TTestDC dc;
    for (const Row& row : rows) {
        TFontBuilder::Select(dc, Format(row.sizeCode, row.step, row.style));
        const TFontSpec& desc = dc.GetFontSpec();
        EXPECT_EQ(row.height, desc.height) << row.what;
        EXPECT_EQ(row.weight, desc.weight) << row.what;
        EXPECT_EQ(row.italic, desc.italic) << row.what;
        EXPECT_EQ(row.underline, desc.underline) << row.what;
        EXPECT_EQ(row.strikeOut, desc.strikeOut) << row.what;
        EXPECT_EQ(row.face, desc.faceName) << row.what;
        // The measures come from the slot: the test device's fixed metrics.
        EXPECT_EQ(-row.height, TFontBuilder::GetHeight()) << row.what;
        EXPECT_EQ(-row.height / 4, TFontBuilder::GetDescent()) << row.what;
        EXPECT_EQ(-row.height / 2, TFontBuilder::GetCharWidth('m')) << row.what;
        EXPECT_EQ(0, TFontBuilder::GetCharExtra()) << row.what;
    }
}

TEST_F(FontBuilder, TheSettingGivesOneTo256Slots)
{
    // Each pair is the setting and the resulting count: values below 1 become 1, values above 256
    // become 256.
    const int rows[][2] = {{0, 1}, {-3, 1}, {1, 1}, {12, 12}, {256, 256}, {1000, 256}};
    for (const auto& row : rows) {
        ConfigureWithSlots(row[0]);
        EXPECT_EQ(row[1], TFontBuilder::GetSlotCount()) << row[0];
        // Configuring leaves no slot selected, which -1 stands for until the first Select.
        EXPECT_EQ(-1, TFontBuilder::GetCurrentSlot()) << row[0];
    }
}

TEST_F(FontBuilder, OneSlotRebuildsAtEveryChangeTwoSlotsKeepBoth)
{
    const TCharData plain;
    const TCharData bold = Format(0, 0, csBold);

    ConfigureWithSlots(1);
    TTestDC one;
    // With a single slot each format pushes out the other, so all six calls build a font.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(SelectBuilds(one, plain)) << i;
        EXPECT_TRUE(SelectBuilds(one, bold)) << i;
    }
    // The selected font is taken out of the device before its slot is rebuilt.
    std::vector<TTestDC::TCall> fonts = one.CallsNamed("SelectFont");
    // The calls run plain font, stock font, bold font, so the stock font put in between is the
    // second entry.
    ASSERT_GE(fonts.size(), 3u);
    EXPECT_EQ(TFont::Stock(TStockFont::System).Spec().faceName, fonts[1].text);

    ConfigureWithSlots(2);
    // The ids belong to the cache configured before; starting afresh lets the two first builds
    // count as new.
    fSeen.clear();
    TTestDC two;
    EXPECT_TRUE(SelectBuilds(two, plain));
    EXPECT_TRUE(SelectBuilds(two, bold));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(SelectBuilds(two, plain)) << i;
        // A known id alone could be the wrong one of the two fonts, so the height and weight are
        // checked as well.
        EXPECT_EQ(-16, two.GetFontSpec().height);
        EXPECT_EQ(400, two.GetFontSpec().weight);
        EXPECT_FALSE(SelectBuilds(two, bold)) << i;
        EXPECT_EQ(700, two.GetFontSpec().weight);
    }
}

// What counts is the last use, not the time of building. Slot 0 is the older build, but selecting
// a again saves it, and c goes into slot 1.
TEST_F(FontBuilder, ANewFormatReplacesTheSlotUsedLongestAgo)
{
    const TCharData a = Format(0, 0, csBold), b = Format(0, 0, csItalic),
                    c = Format(0, 0, csUnderline);
    ConfigureWithSlots(2);
    TTestDC dc;
    EXPECT_TRUE(SelectBuilds(dc, a));  // slot 0
    EXPECT_TRUE(SelectBuilds(dc, b));  // slot 1
    EXPECT_FALSE(SelectBuilds(dc, a)); // slot 0 used again: b is now the oldest
    EXPECT_TRUE(SelectBuilds(dc, c));  // replaces b in slot 1
    EXPECT_EQ(1, TFontBuilder::GetCurrentSlot());
    EXPECT_FALSE(SelectBuilds(dc, a));
    EXPECT_EQ(0, TFontBuilder::GetCurrentSlot());
    EXPECT_TRUE(SelectBuilds(dc, b)); // b was dropped; c is the oldest now
    EXPECT_EQ(1, TFontBuilder::GetCurrentSlot());
    EXPECT_FALSE(SelectBuilds(dc, a));
}

TEST_F(FontBuilder, TheSameFormatTwiceDoesNothingTheSecondTime)
{
    ConfigureWithSlots(12);
    TTestDC dc;
    TFontBuilder::Select(dc, Format(0x83, 0, csItalic));
    // The device records its calls, so an unchanged count proves that the second Select neither
    // built, selected nor measured anything.
    std::size_t calls = dc.Calls().size();
    TFontBuilder::Select(dc, Format(0x83, 0, csItalic));
    EXPECT_EQ(calls, dc.Calls().size());

    // Differing only in link and inline element: the same slot, nothing done.
    auto* link = reinterpret_cast<TStorageObjectAnchor*>(0x40);
    auto* object = reinterpret_cast<TStorageObject*>(0x80);
    TFontBuilder::Select(dc, TCharData(object, link, 0x83, 0, csItalic));
    EXPECT_EQ(calls, dc.Calls().size());
}

TEST_F(FontBuilder, AnotherDeviceGetsTheCachedFontWithoutABuild)
{
    ConfigureWithSlots(12);
    TTestDC screen;
    EXPECT_TRUE(SelectBuilds(screen, Format(0, 8, 0)));
    // The new device has not had the font selected yet, so Select must put it there even though
    // the slot is already the current one.
    std::unique_ptr<TDC> line = screen.CreateCompatible(TSize(100, 20));
    EXPECT_FALSE(SelectBuilds(*line, Format(0, 8, 0)));
    // The base of 16 and the heading step of 8 give 24, and the measures kept in the slot hold for
    // the second device too.
    EXPECT_EQ(-24, line->GetFontSpec().height);
    EXPECT_EQ(24, TFontBuilder::GetHeight());
}

// Plain text after a heading: the plain format (all zero) must not be taken
// for the empty key of a slot that holds no font yet.
TEST_F(FontBuilder, PlainTextAfterAHeadingGetsItsOwnFont)
{
    ConfigureWithSlots(12);
    TTestDC dc;
    TFontBuilder::Select(dc, Format(0, 16, 0)); // H1
    EXPECT_EQ(-32, dc.GetFontSpec().height);
    TFontBuilder::Select(dc, TCharData());
    EXPECT_EQ(-16, dc.GetFontSpec().height);
    EXPECT_EQ(400, dc.GetFontSpec().weight);
    EXPECT_EQ(16, TFontBuilder::GetHeight());
    EXPECT_EQ(8, TFontBuilder::GetCharWidth(' '));
    // The heading took slot 0, so slot 1 shows that the plain format got one of its own.
    EXPECT_EQ(1, TFontBuilder::GetCurrentSlot());
}

TEST_F(FontBuilder, QtFontsMeasureTheirOwnFaces)
{
    ConfigureWithSlots(12);
    TQtDC dc(TSize(10, 10));
    TFontBuilder::Select(dc, TCharData());
    // On a proportional face the letters differ in width, which the fixed widths of the test
    // device could not show.
    EXPECT_GT(TFontBuilder::GetCharWidth('W'), TFontBuilder::GetCharWidth('i'));
    // Only a lower bound, because the measured height depends on the installed face and may exceed
    // the 16 asked for.
    EXPECT_GE(TFontBuilder::GetHeight(), 16);
    EXPECT_GT(TFontBuilder::GetDescent(), 0);
    int plainW = TFontBuilder::GetCharWidth('W');

    TFontBuilder::Select(dc, Format(0, 0, csCode));
    // Code text uses the fixed-pitch face, where both letters are equally wide.
    EXPECT_EQ(TFontBuilder::GetCharWidth('W'), TFontBuilder::GetCharWidth('i'));

    TFontBuilder::Select(dc, Format(0x87, 0, 0)); // SIZE 7: height -30
    EXPECT_GT(TFontBuilder::GetCharWidth('W'), plainW);
    EXPECT_GE(TFontBuilder::GetHeight(), 30);
}

namespace
{

// A device whose font draws one code backwards: a negative advance.
class TBackwardsDC : public TTestDC
{
  public:
    // Changes just the width of 'x' and leaves the others as the test device gives them, so that
    // one bad code decides the outcome.
    std::array<int, 256> GetCharWidths() const override
    {
        std::array<int, 256> widths = TTestDC::GetCharWidths();
        widths['x'] = -3;
        return widths;
    }
};

} // namespace

TEST_F(FontBuilder, WordWidthsMarkTheCodesThatEndAWord)
{
    ConfigureWithSlots(12);
    // Before the first Select there is no current slot and so no table.
    EXPECT_EQ(nullptr, TFontBuilder::GetWordWidths());
    TTestDC test;
    TQtDC qt(TSize(10, 10));
    struct TCase {
        const char* what;
        TDC* dc;
        TCharData format;
    };
    const TCase cases[] = {
        {"test device", &test, TCharData()},
        {"Qt, plain", &qt, TCharData()},
        {"Qt, bold heading", &qt, Format(0, 8, csBold)},
        {"Qt, code", &qt, Format(0, 0, csCode)},
    };
    for (const TCase& row : cases) {
        TFontBuilder::Select(*row.dc, row.format);
        const int* words = TFontBuilder::GetWordWidths();
        ASSERT_NE(nullptr, words) << row.what;
        for (int code = 0; code < 256; ++code) {
            // The word ends are the codes 9 to 13, the blank, and 27, the ESC character on which a
            // text holds its inline elements.
            const bool ends = (code >= 9 && code <= 13) || code == ' ' || code == 27;
            EXPECT_EQ(ends, TFontBuilder::EndsWord(static_cast<unsigned char>(code)))
                << row.what << " " << code;
            // The table holds the usual widths, with -1 in place of the width of a code that ends
            // a word, so a single lookup gives both answers.
            EXPECT_EQ(ends ? -1 : TFontBuilder::GetCharWidth(static_cast<unsigned char>(code)),
                      words[code])
                << row.what << " " << code;
        }
    }
    // A negative width would read as a word's end: such a font has none.
    TBackwardsDC backwards;
    // Italic has not been used in this test before. A format already cached would bring the widths
    // measured on the earlier device, and the backward 'x' would not be seen.
    TFontBuilder::Select(backwards, Format(0, 0, csItalic));
    EXPECT_EQ(-3, TFontBuilder::GetCharWidth('x'));
    // The plain width is still reported as -3; only the word table is withheld, so callers must be
    // ready for null even after a Select.
    EXPECT_EQ(nullptr, TFontBuilder::GetWordWidths());
}
