/*
 * Checks the settings store from file to memory and back: what it holds without a file, how it
 * reads hand-written text, which ids its getters and setters accept, and what it writes. A typical
 * test puts raw text in the settings file, loads it, asks for values by id, saves, and then looks
 * at the bytes or reads single keys through TProfileFile. The store is static and shared by the
 * tests, so the fixture resets it around each one. LoadFile or Load comes before Save, since it
 * decides which file is written.
 */
#include "settings/TAppData.h"

#include "platform/Paths.h"
#include "platform/TProfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{

// Each test gets a fresh temporary folder that serves both as the configuration home and as the
// current directory. The process-wide state this touches, the environment variable, the current
// directory and the store, is put back afterwards.
class AppData : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        char folder[] = "/tmp/quillfen-appdata-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        fFolder = folder;
        fConfig = fFolder + "/config";
        fSettings = fConfig + "/quillfen/quillfen.ini";
        fOldCurrent = GetCurrentDir();
        // The value is copied because a later setenv may invalidate the pointer from getenv. The
        // flag tells a variable that was unset from one that was set but empty, so that TearDown
        // can unset it or restore it.
        if (const char* xdg = std::getenv("XDG_CONFIG_HOME"))
            fOldXdg = xdg, fHadXdg = true;
        setenv("XDG_CONFIG_HOME", fConfig.c_str(), 1);
        // Saving records the current directory as "Last Directory", so the expected file text in
        // the save test depends on starting here.
        ASSERT_TRUE(SetCurrentDir(fFolder));
        TAppData::ResetForTesting();
    }
    void TearDown() override
    {
        TAppData::ResetForTesting();
        // Goes back first, so that the process is not left standing in a folder that is about to
        // be deleted.
        SetCurrentDir(fOldCurrent);
        if (fHadXdg)
            setenv("XDG_CONFIG_HOME", fOldXdg.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::string command = "rm -rf '" + fFolder + "'";
        (void)!std::system(command.c_str());
    }
    // The raw contents with their line ends, for tests of exact layout; a file that was not
    // written gives an empty text.
    std::string Bytes() const
    {
        std::ifstream in(fSettings, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Writes the settings file with LF lines.
    void PutSettings(const std::string& text) const
    {
        ASSERT_TRUE(MakeFolders(FolderOf(fSettings)));
        // Replaces the whole file, so nothing of an earlier table row remains. The stream is a
        // temporary and closes at the end of the statement, which puts the text on disk before the
        // test loads it.
        std::ofstream(fSettings, std::ios::binary) << text;
    }
    // Makes a real file of one byte and returns its full path. Recent file entries need one, since
    // loading drops those whose file does not exist.
    std::string MakeFile(const std::string& name) const
    {
        const std::string path = fFolder + "/" + name;
        std::ofstream(path) << "x";
        return path;
    }
    // The store answers null for an empty slot or an index outside the list; "(none)" makes that
    // visible in comparisons.
    static std::string Recent(int index)
    {
        const std::string* entry = TAppData::GetRecentFile(index);
        return entry ? *entry : std::string("(none)");
    }
    // Shows each slot by its bare file name with a comma behind it, the last one included, so five
    // files in the six slots read "5,4,3,2,1,(none),". Empty slots stay visible, which lets a test
    // notice a gap or a wrong position.
    static std::string RecentList()
    {
        std::string list;
        for (int i = 0; i < TAppData::kRecentFileCount; ++i)
            list += FileNameOf(Recent(i)) + ",";
        return list;
    }

    std::string fFolder, fConfig, fSettings, fOldCurrent, fOldXdg;
    bool fHadXdg = false;
};

} // namespace

TEST_F(AppData, DefaultsWithoutAFile)
{
    TAppData::Load("/usr/bin/quillfen");
    // The folder comes from XDG_CONFIG_HOME, not from the program path handed to Load.
    EXPECT_EQ(TAppData::SettingsPath(), fSettings);

    struct Row {
        int id;
        int value;
    };
    // The last rows hold ids that belong to texts or colours, and numbers that are no int setting,
    // zero and a negative one among them. These must answer 0 rather than reach some neighbouring
    // value.
    const Row ints[] = {
        {sidFontSize, -16},
        {sidWindowLocationX, 0},
        {sidWindowLocationY, 0},
        {sidWindowSizeX, 650},
        {sidWindowSizeY, 400},
        {sidNotifyOnDelete, 1},
        {sidNetscapeCenter, 1},
        {sidLevel3Center, 0},
        {sidMaximizeChild, 1},
        {sidLeftMargin, 15},
        {sidRightMargin, 15},
        {sidTopMargin, 15},
        {sidBottomMargin, 15},
        {sidShowEOL, 1},
        {sidCombineStyles, 1},
        {sidListMargin, 15},
        {sidUseEndP, 1},
        {sidShowRect, 1},
        {sidFileLine, 80},
        {sidTabSize, 8},
        {sidAutoSave, 1},
        {sidUseISOSet, 1},
        {sidVKLocationX, -1},
        {sidVKLocationY, -1},
        {sidExpandStep, 20},
        {sidUseWin4GUI, 0},
        {sidUseAnchorDialog, 1},
        {sidUseTableDialog, 1},
        {sidParseTables, 1},
        {sidNewTextBlock, 0},
        {sidUseToolTips, 1},
        {sidFontCacheSize, 12},
        {sidOpenMaximized, 1},
        {sidCloseLI, 1},
        {sidUseDDB, 0},
        {sidUsePaletteRelativeColor, 0},
        {sidUseHTMLExtension, 0},
        {sidConvertImageFiles, 1},
        {sidDefaultSelectorSize, 3},
        {sidImageLRMargin, 1},
        {sidImageTBMargin, 1},
        {sidImageAlignment, 3},
        {sidImageBorder, 1},
        {sidImageWidth, 1},
        {sidImageHeight, 1},
        {sidRuleThickness, 1},
        {sidRuleLength, 1},
        {sidRuleFill, 1},
        {sidRuleAlignment, 4},
        {sidTableRows, 2},
        {sidTableCols, 2},
        {sidTableRowWidth, 100},
        {sidTableBorder, 1},
        {sidTableRowWidthType, 1},
        {sidTableCentered, 0},
        {sidListBullet, 0},
        {sidListStart, 1},
        {sidListCapitalize, 1},
        {sidListCentered, 0},
        {sidFormMethod, 2},
        // Ids without an int value answer 0.
        {sidParagraphBreak, 0},
        {sidBackgroundColor, 0},
        {sidFixedFontName, 0},
        {305, 0},
        {999, 0},
        {-305, 0},
        {0, 0},
    };
    for (const Row& row : ints)
        EXPECT_EQ(TAppData::Get(row.id), row.value) << "id " << row.id;

    struct TextRow {
        int id;
        const char* text;
    };
    const TextRow texts[] = {
        {sidFixedFontName, "Courier New"},
        {sidPropFontName, "Times New Roman"},
        {sidParagraphBreak, "\n\n"},
        {sidBrowser, ""},
        {sidTextEditor, ""},
        {sidDefaultDocType, ""},
        {sidCounter, "#####"},
        {sidGuestBook, "#####"},
        {sidEMailForm, "#####"},
        {sidFormEncType, ""},
        {sidFormAction, ""},
        // No value: the text stays as it was.
        {sidReservedString1, "unchanged"},
        {sidReservedString2, "unchanged"},
        {sidFontSize, "unchanged"},
        {999, "unchanged"},
    };
    for (const TextRow& row : texts) {
        // The starting text separates two cases that would otherwise look alike: the browser id
        // sets the text to empty, while an unknown id leaves "unchanged" standing.
        std::string text =
            (row.id == sidFixedFontName || row.id == sidPropFontName) ? "" : "unchanged";
        TAppData::GetString(row.id, text);
        EXPECT_EQ(text, row.text) << "id " << row.id;
    }

    struct ColorRow {
        int id;
        COLORREF color;
    };
    const ColorRow colors[] = {
        {sidBackgroundColor, RGB(0xC0, 0xC0, 0xC0)},
        {sidTextColor, RGB(0, 0, 0)},
        {sidLinkColor, RGB(0, 0, 0xFF)},
        {sidVLinkColor, RGB(0xFF, 0, 0)},
        {sidVLinkColorAlias, RGB(0xFF, 0, 0)},
        {sidBlinkColor, RGB(0xFF, 0, 0)},
        {sidTargetColor, RGB(0xFF, 0, 0xFF)},
        {sidFontSize, 0x12345678},
        {999, 0x12345678},
    };
    for (const ColorRow& row : colors) {
        // A value that is no default colour, so an id that is not a colour is seen to leave the
        // caller's variable alone.
        COLORREF color = 0x12345678;
        TAppData::GetColor(row.id, color);
        EXPECT_EQ(color, row.color) << "id " << row.id;
    }

    COLORREF sentinel = 0;
    COLORREF* colorsOf = &sentinel;
    // The function hands back a pointer to the store's own array. For an unknown id the caller's
    // pointer must keep its value, here the address of the sentinel.
    TAppData::GetCustomColors(999, colorsOf);
    EXPECT_EQ(colorsOf, &sentinel);
    TAppData::GetCustomColors(sidBackgroundCustomArray, colorsOf);
    for (int i = 0; i < TAppData::kCustomColorCount; ++i)
        EXPECT_EQ(colorsOf[i], 0u);
    EXPECT_EQ(TAppData::GetRecentFile(0), nullptr);
    EXPECT_EQ(TAppData::WindowsGeneration(), 2);
}

// Compares the complete file, so a new, renamed or moved key has to be entered here too. The
// recent files section is absent because the list is empty.
TEST_F(AppData, SaveFromTheDefaultsWritesEveryKeyInOrder)
{
    TAppData::Load("/usr/bin/quillfen");
    ASSERT_TRUE(TAppData::Save()); // creates the config folder
    std::string custom;
    // Six arrays of 16 colours, with keys padded to two digits from "00" to "15". There is no
    // section for ALink, as that id shares the VLink array.
    for (const char* section : {"Background", "Text", "Blink", "Link", "VLink", "Target"}) {
        custom += std::string("[") + section + " Custom Array]\n";
        for (int i = 0; i < 16; ++i)
            custom += (i < 10 ? "0" : "") + std::to_string(i) + "=000000\n";
    }
    // Colours are written red first, so the link colour RGB(0, 0, 0xFF) appears as 0000FF although
    // a COLORREF keeps red in its low byte. The table settings appear twice, in their own section
    // and again under Preferences.
    std::string expected = "[Font Data]\n"
                           "font size=-16\n"
                           "fixed font name=Courier New\n"
                           "prop font name=Times New Roman\n"
                           "[Window Data]\n"
                           "location x=0\n"
                           "location y=0\n"
                           "size x=650\n"
                           "size y=400\n"
                           "[VK Data]\n"
                           "location x=-1\n"
                           "location y=-1\n"
                           "[Colors]\n"
                           "Background=C0C0C0\n"
                           "Text=000000\n"
                           "Link=0000FF\n"
                           "VLink=FF0000\n"
                           "Blink=FF0000\n"
                           "Target=FF00FF\n" +
                           custom +
                           "[IMAGES]\n"
                           "LR Margin=1\n"
                           "TB Margin=1\n"
                           "Alignment=BOTTOM\n"
                           "Border=1\n"
                           "Width=1\n"
                           "Height=1\n"
                           "[RULES]\n"
                           "Thickness=1\n"
                           "Length=1\n"
                           "Fill=ENGRAVED\n"
                           "Alignment=LEFT\n"
                           "[TABLES]\n"
                           "Rows=2\n"
                           "Cols=2\n"
                           "Row Width=100\n"
                           "Border=1\n"
                           "Row Width Type=NUMERIC\n"
                           "Spacing=1\n"
                           "Centered=0\n"
                           "[LISTS]\n"
                           "Bullit=CIRCLE\n"
                           "Start=1\n"
                           "Capitalize=1\n"
                           "Centered=0\n"
                           "[FORMS]\n"
                           "EncType=\n"
                           "Method=POST\n"
                           "Action=\n"
                           "[Preferences]\n"
                           "Notify on delete=1\n"
                           "Netscape center=1\n"
                           "Level 3 center=0\n"
                           "Maximize child=1\n"
                           "Right Margin=15\n"
                           "Left Margin=15\n"
                           "Top Margin=15\n"
                           "Bottom Margin=15\n"
                           "Show EOL=1\n"
                           "Combine Styles=1\n"
                           "List Margin=15\n"
                           "Use End P=1\n"
                           "Close LI=1\n"
                           "Show Rect=1\n"
                           "File Line=80\n"
                           "Tab Size=8\n"
                           "Auto Save=1\n"
                           "Use ISO Set=1\n"
                           "Table Rows=2\n"
                           "Table Cols=2\n"
                           "Table Row Width=100\n"
                           "Table Row Width Type=NUMERIC\n"
                           "Table Border=1\n"
                           "Table Spacing=1\n"
                           "Expand Step=20\n"
                           "Use Win4 GUI=0\n"
                           "Use Anchor Dialog=1\n"
                           "Use Table Dialog=1\n"
                           "Parse Tables=1\n"
                           "Use Tool Tips=1\n"
                           "New TextBlock=0\n"
                           "Last Directory=" +
                           fFolder +
                           "\n"
                           "Browser=\n"
                           "Text editor=\n"
                           "Default DocType=\n"
                           "Counter=#####\n"
                           "Guest Book=#####\n"
                           "E-Mail Form=#####\n"
                           "Font Cache Size=12\n"
                           "Open Maximized=1\n"
                           "Use DDB=0\n"
                           "Use Palette Relative Color=0\n"
                           "Convert Image Files=1\n"
                           "Default Selector Size=3\n"
                           "Use HTML Extension=0\n"
                           "Paragraph break=\\N\\N\n";
    // The expected text is kept with plain line feeds for reading; the file itself has CR LF, so
    // each line end is widened before the comparison.
    std::string crlf;
    for (char c : expected)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(Bytes(), crlf);
}

TEST_F(AppData, HandWrittenFileWithOddSpacingAndCase)
{
    // Mixes LF and CR LF ends, blanks around names and values, other letter case, a quoted value
    // and words that need translating. The last key is unknown to the program and has to survive
    // the save.
    PutSettings("[ font data ]\n"
                "  FONT SIZE =  -20  \r\n"
                "Fixed Font Name = \"Liberation Mono\"\n"
                "[colors]\n"
                "background = #ff8000\n"
                "[Lists]\n"
                "bullit = none\n"
                "[images]\n"
                "alignment=Middle\n"
                "LR MARGIN=7\n"
                "[RULES]\n"
                "Alignment = Centre\n"
                "fill=solid\n"
                "[tables]\n"
                "row width type=percent\n"
                "spacing = 4\n"
                "[forms]\n"
                "method= get \n"
                "[preferences]\n"
                "file line = 72x\n"
                "auto save = yes\n"
                "my own key = kept\n");
    TAppData::LoadFile(fSettings);
    EXPECT_EQ(TAppData::Get(sidFontSize), -20);
    std::string face;
    TAppData::GetString(sidFixedFontName, face);
    // The quotes around the stored face name are taken off in reading.
    EXPECT_EQ(face, "Liberation Mono");
    COLORREF background = 0;
    TAppData::GetColor(sidBackgroundColor, background);
    EXPECT_EQ(background, RGB(255, 128, 0));
    EXPECT_EQ(TAppData::Get(sidListBullet), 5);
    EXPECT_EQ(TAppData::Get(sidImageAlignment), 2);
    EXPECT_EQ(TAppData::Get(sidImageLRMargin), 7);
    EXPECT_EQ(TAppData::Get(sidRuleAlignment), 4); // "Centre" is no word of the table
    EXPECT_EQ(TAppData::Get(sidRuleFill), 2);
    EXPECT_EQ(TAppData::Get(sidTableRowWidthType), 2);
    EXPECT_EQ(TAppData::Get(sidFormMethod), 1);
    // Reading a number stops at the first character that does not fit, so "72x" gives 72.
    EXPECT_EQ(TAppData::Get(sidFileLine), 72);
    // "yes" starts with no digit and counts as 0, although the default for a missing key is 1: a
    // key that is present but not a number does not fall back to the default.
    EXPECT_EQ(TAppData::Get(sidAutoSave), 0);

    ASSERT_TRUE(TAppData::Save());
    TProfileFile file(fSettings);
    struct Row {
        const char* section;
        const char* key;
        const char* text;
    };
    // Words come back in the program's own spelling, and the unknown "Centre" is replaced by LEFT,
    // the default that was used for it. The two table values are set only under [tables] but are
    // written to Preferences as well.
    const Row rows[] = {
        {"Font Data", "font size", "-20"},
        {"LISTS", "Bullit", "NONE"},
        {"IMAGES", "Alignment", "MIDDLE"},
        {"RULES", "Alignment", "LEFT"},
        {"RULES", "Fill", "SOLID"},
        {"TABLES", "Row Width Type", "PERCENT"},
        {"TABLES", "Spacing", "4"},
        {"Preferences", "Table Row Width Type", "PERCENT"},
        {"Preferences", "Table Spacing", "4"},
        {"FORMS", "Method", "GET"},
        {"Colors", "Background", "FF8000"},
        {"Preferences", "my own key", "kept"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(file.GetString(row.section, row.key, "(missing)"), row.text)
            << row.section << " / " << row.key;
    // Updated in place: the file's own section line and key order stay.
    const std::string head =
        "[ font data ]\r\nfont size=-20\r\nfixed font name=Liberation Mono\r\n";
    // The section line keeps its odd spacing, but the key names take the program's spelling: "FONT
    // SIZE" becomes "font size". The quotes are gone, and the LF ends have become CR LF.
    EXPECT_EQ(Bytes().substr(0, head.size()), head);
}

// Letter case is ignored in reading. The words are not a strict pair: "Disc" is read as 0, but 0
// is written as CIRCLE, so such a file changes its wording at the first save.
TEST_F(AppData, BulletWordsBothWays)
{
    struct Row {
        const char* stored;
        int value;
        const char* written;
    };
    const Row rows[] = {
        {"none", 5, "NONE"},     {"Disc", 0, "CIRCLE"},
        {"square", 1, "SQUARE"}, {"Alphabetic", 2, "ALPHABETIC"},
        {"ROMAN", 3, "ROMAN"},   {"arabic", 4, "ARABIC"},
    };
    for (const Row& row : rows) {
        PutSettings(std::string("[LISTS]\nBullit=") + row.stored + "\n");
        TAppData::LoadFile(fSettings);
        EXPECT_EQ(TAppData::Get(sidListBullet), row.value) << row.stored;
        ASSERT_TRUE(TAppData::Save());
        EXPECT_EQ(TProfileFile(fSettings).GetString("LISTS", "Bullit", ""), row.written);
    }
}

// Checks the stored form, the text held in memory and the form written back. Letters after a
// backslash are read in either case and written as capitals, so "\n\r" in the file returns as
// "\N\R".
TEST_F(AppData, ParagraphBreakEscapes)
{
    struct Row {
        const char* stored;
        const char* held;
        const char* written;
    };
    // For the row with two backslashes and N, the first backslash is followed by no known letter
    // and stays, while the second joins with N to a line feed. Written back, the kept backslash
    // stays single and the line feed becomes \N, which gives the same three characters again.
    const Row rows[] = {
        {"\\n\\r", "\n\r", "\\N\\R"}, {"\\V", "\v", "\\V"},
        {"\\Q", "\\Q", "\\Q"},  // no such letter: the backslash stays
        {"a\\", "a\\", "a\\"},  // a final backslash stays
        {"", "\n\n", "\\N\\N"}, // empty: two line feeds
        {"\\S\\s", "  ", "\\S\\S"},   {"\\a\\b\\t\\f", "\a\b\t\f", "\\A\\B\\T\\F"},
        {"\\\\N", "\\\n", "\\\\N"}, // a backslash of the text is not doubled
        {"x-y", "x-y", "x-y"},
    };
    for (const Row& row : rows) {
        PutSettings(std::string("[Preferences]\nParagraph break=") + row.stored + "\n");
        TAppData::LoadFile(fSettings);
        std::string text;
        TAppData::GetString(sidParagraphBreak, text);
        EXPECT_EQ(text, row.held) << row.stored;
        ASSERT_TRUE(TAppData::Save());
        EXPECT_EQ(TProfileFile(fSettings).GetString("Preferences", "Paragraph break", ""),
                  row.written)
            << row.stored;
    }
    // Blanks are written as \S because the reader strips plain ones around a value. An empty value
    // would then load as the default of two line feeds.
    TAppData::SetString(sidParagraphBreak, "  ");
    ASSERT_TRUE(TAppData::Save());
    EXPECT_EQ(TProfileFile(fSettings).GetString("Preferences", "Paragraph break", ""), "\\S\\S");
    TAppData::LoadFile(fSettings);
    std::string text;
    TAppData::GetString(sidParagraphBreak, text);
    EXPECT_EQ(text, "  ");
}

// The text is taken as three pairs of hex digits, red first. A bad first digit makes its component
// 0, as in "G0", while a bad or missing second digit leaves the first one's value, so "1G" gives
// 0x10. Components that are missing are 0.
TEST_F(AppData, ColourTexts)
{
    struct Row {
        const char* text;
        COLORREF color;
    };
    const Row rows[] = {
        {"#ff8000", RGB(255, 128, 0)},
        {"'00FF", RGB(0, 255, 0)},      // a quote first; blue missing
        {"1:2233", RGB(0, 0x22, 0x33)}, // ':' between '9' and 'A' voids its component
        {"G0", 0},
        {"\"#'C0C0C0\"", RGB(0xC0, 0xC0, 0xC0)},
        {"1", RGB(0x10, 0, 0)},            // a missing low digit adds nothing
        {"1G2H3Z", RGB(0x10, 0x20, 0x30)}, // a low digit above 'F' adds nothing
        {"1.2-3 ", RGB(0x10, 0x20, 0x30)}, // so does one below '0'
        {"A@BBCC", RGB(0, 0xBB, 0xCC)},
        {"abcdef99", RGB(0xAB, 0xCD, 0xEF)}, // characters after six are ignored
        {"", 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TAppData::ParseColor(row.text), row.color) << row.text;
    std::string text;
    // The result has two capital digits for each component, so 0x0C must appear as "0C" and not as
    // "C".
    TAppData::FormatColor(RGB(0xAB, 0x0C, 0xFF), text);
    EXPECT_EQ(text, "AB0CFF");
}

TEST_F(AppData, ColourIdsAndCustomArrays)
{
    TAppData::LoadFile(fSettings);
    TAppData::SetColor(sidVLinkColor, RGB(1, 2, 3));
    // The alias can be read but not written. Were it settable, the colour read below would be 9,
    // 9, 9 instead of 1, 2, 3.
    TAppData::SetColor(sidVLinkColorAlias, RGB(9, 9, 9)); // not settable
    TAppData::SetColor(999, RGB(9, 9, 9));
    COLORREF color = 0;
    TAppData::GetColor(sidVLinkColorAlias, color);
    EXPECT_EQ(color, RGB(1, 2, 3));

    COLORREF* vlink = nullptr;
    COLORREF* alink = nullptr;
    TAppData::GetCustomColors(sidVLinkCustomArray, vlink);
    TAppData::GetCustomColors(sidALinkCustomArray, alink);
    // Comparing pointers shows that the two ids share one array, so an edit through either is seen
    // through both.
    EXPECT_EQ(vlink, alink);
    COLORREF* blink = nullptr;
    COLORREF* blinkById = nullptr;
    TAppData::GetCustomColors(sidBlinkCustomArray, blink);
    // The id of the colour itself is accepted as well as the id of its array, and both lead to the
    // same storage.
    TAppData::GetCustomColors(sidBlinkColor, blinkById);
    EXPECT_EQ(blink, blinkById);
    EXPECT_NE(blink, vlink);

    // The colour dialog edits the array in place; the change reaches the file.
    vlink[3] = RGB(0x12, 0x34, 0x56);
    // The last valid index, which has to appear under key "15"; index 3 above appears under "03".
    blink[15] = RGB(0xFF, 0, 0);
    ASSERT_TRUE(TAppData::Save());
    TProfileFile file(fSettings);
    EXPECT_EQ(file.GetString("VLink Custom Array", "03", ""), "123456");
    EXPECT_EQ(file.GetString("Blink Custom Array", "15", ""), "FF0000");
    EXPECT_EQ(file.GetString("Colors", "VLink", ""), "010203");
}

TEST_F(AppData, SettersTakeOnlyTheirIds)
{
    TAppData::LoadFile(fSettings);
    TAppData::Set(sidImageBorder, 4);
    TAppData::Set(sidTableBorder, 9); // kept only: Set does not take it
    TAppData::Set(sidParagraphBreak, 9);
    // Ids that Set does not take are ignored without harm to other values, as the reads below
    // confirm.
    TAppData::Set(999, 9);
    int value = 0;
    // This form of Get gives the value twice, as its result and in the caller's variable. For an
    // unknown id it stores 0 there instead of leaving the old 4.
    EXPECT_EQ(TAppData::Get(sidImageBorder, value), 4);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(TAppData::Get(sidTableBorder), 1);
    EXPECT_EQ(TAppData::Get(999, value), 0);
    EXPECT_EQ(value, 0);

    // Face names are kept to 31 characters, which is the room a Windows face name buffer of 32 has
    // beside its final zero. The cut falls right after "thirty-".
    TAppData::SetString(sidPropFontName, "A face name longer than thirty-one characters");
    std::string face = "";
    TAppData::GetString(sidPropFontName, face);
    EXPECT_EQ(face, "A face name longer than thirty-");
    // The face replaces the first 32 characters of the caller's text.
    face = std::string(32, 'x') + "tail";
    TAppData::GetString(sidFixedFontName, face);
    EXPECT_EQ(face, "Courier Newtail");

    TAppData::SetString(sidReservedString1, "ignored");
    std::string reserved = "before";
    TAppData::GetString(sidReservedString1, reserved);
    EXPECT_EQ(reserved, "before");
    // Other texts have no such limit on the caller's side: the whole string is replaced.
    TAppData::SetString(sidBrowser, "firefox --new-window");
    std::string browser;
    TAppData::GetString(sidBrowser, browser);
    EXPECT_EQ(browser, "firefox --new-window");
}

TEST_F(AppData, AFaceNameCutAtABlankReadsBackAsItWasKept)
{
    TAppData::LoadFile(fSettings);
    // Cut to 31 characters, the name ends in a blank.
    TAppData::SetString(sidPropFontName, "Some Face Name With Many Words And More");
    // Blanks around an ordinary value are dropped in reading, as " get " shows in the hand-written
    // file, so saving must store these in a form that keeps them.
    TAppData::SetString(sidBrowser, " browser with blanks around ");
    std::string kept, keptBrowser;
    TAppData::GetString(sidPropFontName, kept);
    TAppData::GetString(sidBrowser, keptBrowser);
    ASSERT_EQ(kept, "Some Face Name With Many Words ");
    ASSERT_TRUE(TAppData::Save());
    // Empties the store, so the values compared below must have come from the file and not from
    // memory.
    TAppData::ResetForTesting();
    TAppData::LoadFile(fSettings);
    std::string face, browser;
    TAppData::GetString(sidPropFontName, face);
    TAppData::GetString(sidBrowser, browser);
    EXPECT_EQ(face, kept);
    EXPECT_EQ(browser, keptBrowser);
}

// Loading drops entries that cannot be opened as pages and closes the gaps, so File 2 and File 6
// move to slots 0 and 1.
TEST_F(AppData, RecentFilesAtLoad)
{
    const std::string second = MakeFile("second.htm");
    const std::string third = MakeFile("third.htm");
    PutSettings("[Last used]\n"
                "File 1=" +
                fFolder +
                "/deleted.htm\n"
                "File 2=" +
                second +
                "\n"
                "File 3=" +
                fFolder +
                "\n" // a folder is no page
                "File 4=" +
                fFolder +
                "/SECOND.htm\n" // listed twice (case ignored)
                "File 5=\n"
                "File 6=" +
                third + "\n");
    TAppData::LoadFile(fSettings);
    EXPECT_EQ(Recent(0), second);
    EXPECT_EQ(Recent(1), third);
    EXPECT_EQ(TAppData::GetRecentFile(2), nullptr);
    // Indexes on either side of the range 0 to 5 answer null, the same as an empty slot.
    EXPECT_EQ(TAppData::GetRecentFile(-1), nullptr);
    EXPECT_EQ(TAppData::GetRecentFile(6), nullptr);

    // Empty slots leave no stale keys behind.
    ASSERT_TRUE(TAppData::Save());
    TProfileFile file(fSettings);
    EXPECT_EQ(file.GetString("Last used", "File 1", ""), second);
    EXPECT_EQ(file.GetString("Last used", "File 2", ""), third);
    // The old file had these keys, so saving must remove them and not merely skip the empty slots.
    for (const char* key : {"File 3", "File 4", "File 5", "File 6"})
        EXPECT_FALSE(file.HasKey("Last used", key)) << key;
}

TEST_F(AppData, RecentFilesAfterAdditionsAndRemovals)
{
    TAppData::LoadFile(fSettings);
    // A value outside the list, read again after a seventh file is added, to show that the
    // overflow does not spill into other settings.
    TAppData::Set(sidImageLRMargin, 5);
    for (const char* name : {"1", "2", "3", "4", "5", "6"})
        TAppData::AddRecentFile(MakeFile(name));
    EXPECT_EQ(RecentList(), "6,5,4,3,2,1,");
    TAppData::AddRecentFile(MakeFile("7")); // the oldest drops off the list
    EXPECT_EQ(RecentList(), "7,6,5,4,3,2,");
    EXPECT_EQ(TAppData::Get(sidImageLRMargin), 5);

    // Removes "6" from 7,6,5,4,3,2. The list moves up, and "1", pushed out by the seventh file,
    // fills the last slot.
    TAppData::RemoveRecentFile(1); // the entry pushed out comes back into slot 5
    EXPECT_EQ(RecentList(), "7,5,4,3,2,1,");
    // One pushed-out entry is all there was to bring back, so this removal leaves the last slot
    // empty.
    TAppData::RemoveRecentFile(0);
    EXPECT_EQ(RecentList(), "5,4,3,2,1,(none),");
    // Indexes outside the list are ignored and move nothing.
    TAppData::RemoveRecentFile(7);
    TAppData::RemoveRecentFile(-1);
    EXPECT_EQ(RecentList(), "5,4,3,2,1,(none),");

    // A path already listed moves to the front, whatever its case.
    TAppData::AddRecentFile(fFolder + "/2");
    EXPECT_EQ(RecentList(), "2,5,4,3,1,(none),");
    TAppData::AddRecentFile(fFolder + "/5");
    EXPECT_EQ(RecentList(), "5,2,4,3,1,(none),");
    // An empty path is no file and must not use up a slot.
    TAppData::AddRecentFile("");
    EXPECT_EQ(RecentList(), "5,2,4,3,1,(none),");

    ASSERT_TRUE(TAppData::Save());
    // Each removal closes the gap, so index 0 means "5" the first time and "2" the second.
    TAppData::RemoveRecentFile(0);
    TAppData::RemoveRecentFile(0);
    ASSERT_TRUE(TAppData::Save());
    // The reload reads what the second save left, where the shorter list has replaced the five
    // entries of the first.
    TAppData::LoadFile(fSettings);
    EXPECT_EQ(RecentList(), "4,3,1,(none),(none),(none),");
}

TEST_F(AppData, ValueWithALineBreakCannotInjectKeys)
{
    // Linux allows line feeds in a file name, so this file really exists. Written out unchanged,
    // its path would end a line and begin a section with a font size of 99.
    const std::string odd = MakeFile("odd\n[Font Data]\nfont size=99");
    const std::string plain = MakeFile("plain.htm");
    PutSettings("[Last used]\nFile 1=" + plain + "\nFile 2=" + plain + "\n");
    TAppData::LoadFile(fSettings);
    TAppData::AddRecentFile(odd);
    ASSERT_TRUE(TAppData::Save());
    TAppData::LoadFile(fSettings);
    // The font size is still the default, so no part of the path was read as a key. The entry with
    // the line breaks does not return, while the ordinary one is kept.
    EXPECT_EQ(TAppData::Get(sidFontSize), -16);
    EXPECT_EQ(RecentList(), "plain.htm,(none),(none),(none),(none),(none),");
}

// One value is quoted from end to end, the other only in its first part. As the reader takes off
// quotes around a whole value, saving has to write them so that they come back exactly, or a
// program path with blanks would fall apart.
TEST_F(AppData, QuotedProgramPathsSurviveARestart)
{
    TAppData::LoadFile(fSettings);
    TAppData::SetString(sidBrowser, "\"/opt/web browser/browse\"");
    TAppData::SetString(sidTextEditor, "'/opt/my editor/edit' -n");
    ASSERT_TRUE(TAppData::Save());
    TAppData::LoadFile(fSettings);
    std::string text;
    TAppData::GetString(sidBrowser, text);
    EXPECT_EQ(text, "\"/opt/web browser/browse\"");
    TAppData::GetString(sidTextEditor, text);
    EXPECT_EQ(text, "'/opt/my editor/edit' -n");
}

TEST_F(AppData, DirectoryRules)
{
    const std::string pages = fFolder + "/pages";
    ASSERT_TRUE(MakeFolders(pages));
    // Loading makes the stored directory current, so LoadFile changes state of the whole process
    // and not only the settings.
    PutSettings("[Preferences]\nLast Directory=" + pages + "\n");
    TAppData::LoadFile(fSettings);
    EXPECT_EQ(GetCurrentDir(), pages);

    // Save writes the directory current at the time and goes back to the start one.
    const std::string other = fFolder + "/other";
    ASSERT_TRUE(MakeFolders(other));
    ASSERT_TRUE(SetCurrentDir(other));
    ASSERT_TRUE(TAppData::Save());
    // The start directory is the one that was current before the load, not the "pages" folder the
    // load moved to.
    EXPECT_EQ(GetCurrentDir(), fFolder);
    EXPECT_EQ(TProfileFile(fSettings).GetString("Preferences", "Last Directory", ""), other);

    PutSettings("[Preferences]\nLast Directory=" + fFolder + "/gone\n");
    TAppData::LoadFile(fSettings);
    // A stored directory that no longer exists is passed over, and the process stays where the
    // last save had put it.
    EXPECT_EQ(GetCurrentDir(), fFolder);
}

TEST_F(AppData, FailedSaveIsReported)
{
    // An ordinary file in the place of a folder makes the save fail whatever rights the tests run
    // with; a write-protected folder would not stop the root user.
    const std::string blocker = MakeFile("blocker");
    TAppData::LoadFile(blocker + "/quillfen.ini"); // a file where a folder should be
    EXPECT_FALSE(TAppData::Save());

    // After the failed save the store must still work with another file. Loading it changes the
    // target of the next save, and saving leaves the value in memory as it was set.
    PutSettings("[Font Data]\nfont size=-12\n");
    TAppData::LoadFile(fSettings);
    TAppData::Set(sidFontSize, -30);
    ASSERT_TRUE(TAppData::Save());
    EXPECT_EQ(TAppData::Get(sidFontSize), -30);
}
