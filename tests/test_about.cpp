// The about box's texts from a version block (the program's own and made-up
// ones), the reader's key paths, and the right double-click that opens the
// hidden picture dialog only with Shift or Ctrl held.
#include "dialogs/TDialogControls.h"
#include "dialogs/qt/kvadAboutDlg.h"
#include "platform/ProjectRCVersion.h"
#include "platform/TVersionInfo.h"

#include <QTest>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace
{

// The low word holds the language, 0409, and the high word the code page, 04E4 (1252). Key paths
// name them in the opposite order: 0x04E40407 further down gives "040704e4".
const std::uint32_t kUsEnglish1252[] = {0x04E40409u};

// The fields follow the control numbers 6000, 6001 and 6002. It stays a plain aggregate so that
// the table rows can give the expected texts in braces.
struct TAboutTexts {
    std::string version;
    std::string copyright;
    std::string special;
};

// EnsureSetup fills the controls without the box being shown or run. Passing a null block differs
// from leaving the argument out: null means no version data at all, while the short constructor
// call used elsewhere reads the program's own block.
TAboutTexts TextsOf(const TVersionBlock* block)
{
    kvadAboutDlg dialog(nullptr, block);
    dialog.EnsureSetup();
    return {dialog.GetControlText(6000), dialog.GetControlText(6001), dialog.GetControlText(6002)};
}

TEST(VersionReader, QueriesTheProgramsOwnBlock)
{
    const ProjectRCVersion version;
    EXPECT_EQ(version.GetTranslation(), 0x040904E4u);
    EXPECT_EQ(version.KeyPath("ProductName"), "\\StringFileInfo\\040904e4\\ProductName");
    const char* text = nullptr;
    ASSERT_TRUE(version.GetProductName(text));
    EXPECT_STREQ(text, "Quillfen");
    ASSERT_TRUE(version.GetProductVersion(text));
    EXPECT_STREQ(text, "2.0.1 [32]");
    ASSERT_TRUE(version.GetCopyright(text));
    EXPECT_NE(std::string(text).find("Copyright"), std::string::npos);
    text = nullptr;
    EXPECT_FALSE(version.GetSpecialBuild(text));
    EXPECT_EQ(text, nullptr);
}

TEST(VersionReader, WithoutABlockOrATranslationNothingIsFound)
{
    const TVersionString strings[] = {{"ProductName", "Quillfen"}};
    // The product name is in the string table, but without a translation there is no key path to
    // look it up by, so this block has to behave just like no block.
    const TVersionBlock noTranslation = {nullptr, 0, strings, std::size(strings)};
    // The cast is needed because both items of the braced list must have the same type, and a bare
    // nullptr would stop the list's type from being deduced.
    for (const TVersionBlock* block :
         {static_cast<const TVersionBlock*>(nullptr), &noTranslation}) {
        const ProjectRCVersion version(block);
        const char* text = nullptr;
        EXPECT_FALSE(version.GetProductName(text));
        EXPECT_FALSE(version.GetProductVersion(text));
        EXPECT_FALSE(version.GetCopyright(text));
        EXPECT_FALSE(version.GetSpecialBuild(text));
        EXPECT_EQ(version.GetTranslation(), 0u);
    }
    // A string table under another translation is not the one asked for.
    const std::uint32_t german[] = {0x04E40407u};
    const TVersionBlock otherLanguage = {german, 1, strings, 1};
    const ProjectRCVersion version(&otherLanguage);
    // The path is built from the block's own translation, 0407 here, and not from a fixed 0409,
    // which is why the name is found below.
    EXPECT_EQ(version.KeyPath("ProductName"), "\\StringFileInfo\\040704e4\\ProductName");
    const char* text = nullptr;
    EXPECT_TRUE(version.GetProductName(text));
}

TEST(AboutBox, ShowsTheVersionLineAndTheCopyrightOfTheBlock)
{
    kvadAboutDlg dialog(nullptr);
    dialog.EnsureSetup();
    EXPECT_EQ(dialog.DialogId(), 22000);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "About Quillfen");
    EXPECT_EQ(dialog.GetControlText(6000), "Quillfen Version 2.0.1 [32]");
    EXPECT_EQ(dialog.GetControlText(6001), "Copyright \xA9 1996-1997 The Quillfen authors");
    EXPECT_EQ(dialog.GetControlText(6002), "");
    EXPECT_EQ(dialog.GetControlText(1), "OK");
}

TEST(AboutBox, TextsFollowTheirKeysOneByOne)
{
    // The first table has a name but no version, so the version line falls back to the bare word
    // "Version" instead of showing half a line. The other texts are looked up independently of it.
    const TVersionString noVersion[] = {{"ProductName", "Quillfen"}, {"LegalCopyright", "(c) A"}};
    const TVersionString special[] = {
        {"ProductName", "Quill"}, {"ProductVersion", "9 [64]"}, {"SpecialBuild", "test build"}};
    const TVersionBlock noVersionBlock = {kUsEnglish1252, 1, noVersion, std::size(noVersion)};
    const TVersionBlock specialBlock = {kUsEnglish1252, 1, special, std::size(special)};
    // The strings are those of the special build row, so the empty result for this block can come
    // only from the missing translation.
    const TVersionBlock noTranslation = {nullptr, 0, special, std::size(special)};
    struct Row {
        const char* what;
        const TVersionBlock* block;
        TAboutTexts texts;
    } rows[] = {
        {"no block", nullptr, {"Version", "", ""}},
        {"no translation list", &noTranslation, {"Version", "", ""}},
        {"no product version", &noVersionBlock, {"Version", "(c) A", ""}},
        {"a special build", &specialBlock, {"Quill Version 9 [64]", "", "test build"}},
    };
    for (const Row& row : rows) {
        const TAboutTexts texts = TextsOf(row.block);
        EXPECT_EQ(texts.version, row.texts.version) << row.what;
        EXPECT_EQ(texts.copyright, row.texts.copyright) << row.what;
        EXPECT_EQ(texts.special, row.texts.special) << row.what;
    }
}

// Puts a handler in place of running dialogs: it notes each dialog's number and presses control 1
// at once, so a dialog opened by a click ends without waiting for a user.
class AboutPicture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        fOld = SetDialogHandler([this](TDialogControls& dialog) {
            runs.push_back(dialog.DialogId());
            return dialog.Press(1);
        });
    }
    // The handler captures this fixture, so it has to go before the fixture does; a later dialog
    // would otherwise write into a destroyed runs list.
    void TearDown() override { SetDialogHandler(fOld); }
    std::vector<int> runs;

  private:
    TDialogHandler fOld;
};

TEST_F(AboutPicture, OpensOnARightDoubleClickWithShiftOrCtrlOnly)
{
    kvadAboutDlg dialog(nullptr);
    // Open shows the box without going through the handler, so runs stays empty until a click
    // opens the picture.
    dialog.Open();
    const QPoint free(3, dialog.height() - 3);
    // Each of these two clicks meets one condition and misses the other: the right button without
    // a key, then the left button with Shift.
    QTest::mouseDClick(&dialog, Qt::RightButton, Qt::NoModifier, free);
    QTest::mouseDClick(&dialog, Qt::LeftButton, Qt::ShiftModifier, free);
    EXPECT_TRUE(runs.empty());
    QTest::mouseDClick(&dialog, Qt::RightButton, Qt::ShiftModifier, free);
    EXPECT_EQ(runs, std::vector<int>{19150});
    QTest::mouseDClick(&dialog, Qt::RightButton, Qt::ControlModifier, free);
    // With both keys held the picture opens once, not once per key, so three matching clicks leave
    // three entries.
    QTest::mouseDClick(&dialog, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, free);
    EXPECT_EQ(runs, (std::vector<int>{19150, 19150, 19150}));
    // Closing the picture returns to the about box, still open.
    EXPECT_EQ(dialog.EndCode(), 0);
    EXPECT_TRUE(dialog.isVisible());
    dialog.EndDialog(1);
}

TEST_F(AboutPicture, TheAboutRunIsDialog22000)
{
    // The result 1 is what the handler got from pressing control 1, passed on as the result of the
    // run.
    EXPECT_EQ(RunAboutDialog(), 1);
    EXPECT_EQ(runs, std::vector<int>{22000});
}

} // namespace
