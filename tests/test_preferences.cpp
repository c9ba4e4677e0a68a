// The Preferences dialog driven through its real widgets on the offscreen
// platform: what it shows of the settings, what OK stores and Cancel does not,
// the program choosers, its help topic, and the application's command.
#include "support/TScriptedDialogs.h"

#include "dialogs/PageDialogRuns.h"
#include "dialogs/qt/TUserOptionsDlg.h"
#include "platform/Paths.h"
#include "platform/TFileDialog.h"
#include "platform/THelpEngine.h"
#include "platform/qt/QtConvert.h"
#include "resources/CommandIds.h"
#include "settings/TAppData.h"
#include "shell/kvadApp.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

// Every setting as GetString and Get answer it, by id.
struct TSettingsSnapshot {
    // Both readings are kept for each id, so a change shows up whether the setting is read as text
    // or as a number.
    std::map<int, std::string> texts;
    std::map<int, int> numbers;
    static TSettingsSnapshot Take()
    {
        TSettingsSnapshot snapshot;
        for (int id = 1; id <= 600; ++id) {
            // Set anew for each id, so an id whose text GetString leaves alone reads "(none)" and
            // stays distinct from a setting stored as empty text.
            std::string text = "(none)";
            TAppData::GetString(id, text);
            snapshot.texts[id] = text;
            snapshot.numbers[id] = TAppData::Get(id);
        }
        return snapshot;
    }
    bool operator==(const TSettingsSnapshot& other) const
    {
        return texts == other.texts && numbers == other.numbers;
    }
};

// Unlike the snapshot, this gives empty text when GetString leaves its argument alone.
std::string Setting(int id)
{
    std::string text;
    TAppData::GetString(id, text);
    return text;
}

// Gives each test known settings and replaces the file chooser and the help viewer with handlers
// that record what was asked, so no test waits for a chooser or a viewer.
class Preferences : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        TAppData::ResetForTesting();
        TAppData::SetString(sidBrowser, "/usr/bin/browser --new-window");
        TAppData::SetString(sidTextEditor, "/usr/bin/editor");
        // The two options start with opposite values, so one click on each check box tests both
        // directions: 1 to 0 and 0 to 1.
        TAppData::Set(sidNotifyOnDelete, 1);
        TAppData::Set(sidMaximizeChild, 0);
        // Settings the dialog does not show, set apart from their defaults.
        TAppData::Set(sidNetscapeCenter, 1);
        TAppData::Set(sidLevel3Center, 1);
        TAppData::SetString(sidParagraphBreak, "\\N");
        // The request is recorded before fileName is filled in, so asked shows what the dialog
        // passed and not the answer. An empty choice acts as the user cancelling. The handler
        // captures this, so TearDown has to take it out before the fixture goes.
        fOldFiles = SetFileDialogHandler([this](TFileDialogKind kind, TOpenSaveData& data) {
            kinds.push_back(kind);
            asked.push_back(data);
            if (choice.empty())
                return false;
            data.fileName = choice;
            return true;
        });
        fOldHelp = SetHelpHandler(
            [this](const std::string&, unsigned command, unsigned long data, const std::string&) {
                help.emplace_back(command, data);
                return true;
            });
    }
    void TearDown() override
    {
        SetFileDialogHandler(fOldFiles);
        SetHelpHandler(fOldHelp);
        TAppData::ResetForTesting();
    }
    // A failed ASSERT leaves only the function it stands in, so these helpers return void and a
    // failure in one does not itself end the calling test.
    void Show(TDialog& dialog)
    {
        dialog.Open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    void Click(TDialog& dialog, int id)
    {
        auto* button = dialog.ControlAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The old text is deleted with a key of its own, because typing an empty string sends no keys
    // and would leave the field as it was. Input goes through key events, so limits of the edit
    // field apply as they would for a user.
    void Type(TDialog& dialog, int id, const QString& text)
    {
        auto* edit = dialog.ControlAs<QLineEdit>(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // The path the file chooser answers with; it stays in force for later requests until a test
    // changes it.
    std::string choice;
    // Grows in step with asked: the same index in both belongs to the same request.
    std::vector<TFileDialogKind> kinds;
    std::vector<TOpenSaveData> asked;
    std::vector<std::pair<unsigned, unsigned long>> help;

  private:
    // The handlers that were in place before SetUp, put back by TearDown.
    TFileDialogHandler fOldFiles;
    THelpHandler fOldHelp;
};

} // namespace

TEST_F(Preferences, LooksAsItsTemplateSaysAndIsCentred)
{
    TUserOptionsDlg dialog(nullptr);
    EXPECT_EQ(dialog.DialogId(), 7);
    EXPECT_EQ(dialog.windowTitle(), "Preferences");
    // The template's size is in dialog units, so it is mapped to pixels through the dialog before
    // it is compared with the widget's size.
    const TRect client = dialog.MapDialogRect(TRect(0, 0, 317, 210));
    EXPECT_EQ(dialog.size(), QSize(client.Width(), client.Height()));
    const std::vector<std::pair<int, std::string>> buttons = {
        {1, "OK"},
        {2, "Cancel"},
        {9, "Help"},
        {153, "Browse..."},
        {154, "Browse..."},
        {158, "Warn on element delete"},
        {159, "Maximize document windows"},
    };
    for (const auto& button : buttons)
        EXPECT_EQ(dialog.GetControlText(button.first), button.second) << button.first;
    EXPECT_TRUE(dialog.ControlAs<QAbstractButton>(1)->property("default").toBool());
    EXPECT_NE(dialog.ControlAs<QCheckBox>(158), nullptr);
    EXPECT_NE(dialog.ControlAs<QCheckBox>(159), nullptr);
    std::vector<std::string> labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels.push_back(ToCodePage1252(label->text()));
    // The checks by index rely on findChildren giving the labels in a fixed order, the browser
    // text first. The count is asserted beforehand so that no index runs past the end.
    ASSERT_EQ(labels.size(), 4u);
    // A result of 0 from rfind with position 0 means that the label starts with this text;
    // whatever follows it is left open.
    EXPECT_EQ(labels[0].rfind("Enter the path of the Internet Browser that you would like to use "
                              "for viewing your page.",
                              0),
              0u);
    EXPECT_EQ(labels[1], "Advanced Users Only:");
    EXPECT_EQ(labels[2], "Enter the text editor you would like to use for viewing and editing "
                         "raw HTML code.");
    EXPECT_EQ(labels[3], "User options:");

    Show(dialog);
    // The height each text needs at its label's width must not exceed the label's height, or
    // wrapped lines would be cut off.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_LE(label->heightForWidth(label->width()), label->height())
            << ToCodePage1252(label->text());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = dialog.frameGeometry();
    // Centring is measured with the window frame and on the whole screen, in whole pixels: a frame
    // 501 wide on a screen of 800 starts at 299 / 2 = 149.
    EXPECT_EQ(frame.left(), (screen.width() - frame.width()) / 2);
    EXPECT_EQ(frame.top(), (screen.height() - frame.height()) / 2);
    Click(dialog, 2);
}

TEST_F(Preferences, SetUpShowsTheSettings)
{
    const struct {
        int notify, maximize;
    } rows[] = {{1, 0}, {0, 1}, {7, -1}};
    // The last row holds 7 and -1: each value other than 0 must show as a checked box, not just 1.
    for (const auto& row : rows) {
        TAppData::Set(sidNotifyOnDelete, row.notify);
        TAppData::Set(sidMaximizeChild, row.maximize);
        TUserOptionsDlg dialog(nullptr);
        Show(dialog);
        EXPECT_EQ(dialog.GetControlText(151), "/usr/bin/browser --new-window");
        EXPECT_EQ(dialog.GetControlText(152), "/usr/bin/editor");
        EXPECT_EQ(dialog.IsChecked(158), row.notify != 0);
        EXPECT_EQ(dialog.IsChecked(159), row.maximize != 0);
        Click(dialog, 2);
    }
}

TEST_F(Preferences, OkWithoutChangesLeavesEverySettingAsItWas)
{
    // Taken before the dialog exists, so a change made while it is built or filled would be
    // noticed as well as one made by OK.
    const TSettingsSnapshot before = TSettingsSnapshot::Take();
    TUserOptionsDlg dialog(nullptr);
    Show(dialog);
    Click(dialog, 1);
    EXPECT_EQ(dialog.EndCode(), 1);
    EXPECT_TRUE(TSettingsSnapshot::Take() == before);
    EXPECT_EQ(Setting(sidParagraphBreak), "\\N");
    EXPECT_EQ(TAppData::Get(sidNetscapeCenter), 1);
    EXPECT_EQ(TAppData::Get(sidLevel3Center), 1);
}

TEST_F(Preferences, OkStoresTheFieldsAndTheOptions)
{
    TUserOptionsDlg dialog(nullptr);
    Show(dialog);
    Type(dialog, 151, "");
    Type(dialog, 152, QString(5000, 'e'));
    Click(dialog, 158);
    Click(dialog, 159);
    TSettingsSnapshot expected = TSettingsSnapshot::Take();
    expected.texts[sidBrowser] = "";
    expected.texts[sidTextEditor] = std::string(5000, 'e');
    expected.numbers[sidNotifyOnDelete] = 0;
    expected.numbers[sidMaximizeChild] = 1;
    Click(dialog, 1);
    EXPECT_EQ(dialog.EndCode(), 1);
    EXPECT_EQ(Setting(sidBrowser), "");
    EXPECT_EQ(Setting(sidTextEditor), std::string(5000, 'e')) << "stored whole";
    EXPECT_EQ(TAppData::Get(sidNotifyOnDelete), 0);
    EXPECT_EQ(TAppData::Get(sidMaximizeChild), 1);
    EXPECT_TRUE(TSettingsSnapshot::Take() == expected) << "no other setting changes";
}

TEST_F(Preferences, BrowseAsksForAProgramAndCancelStoresNothing)
{
    const TSettingsSnapshot before = TSettingsSnapshot::Take();
    TUserOptionsDlg dialog(nullptr);
    Show(dialog);

    // A cancelled choice leaves the field.
    Click(dialog, 153);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(kinds[0], TFileDialogKind::Open);
    EXPECT_EQ(asked[0].title, "Select Browser Application");
    EXPECT_EQ(asked[0].filter, "All files (*)|*|");
    EXPECT_EQ(asked[0].defaultExt, "");
    EXPECT_EQ(asked[0].fileName, "");
    // The mask picks out these three flags, all of which must be set; other flags are not looked
    // at.
    EXPECT_EQ(asked[0].flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_LONGNAMES),
              unsigned(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_LONGNAMES));
    EXPECT_EQ(dialog.GetControlText(151), "/usr/bin/browser --new-window");

    choice = "/opt/web/browse";
    Click(dialog, 153);
    EXPECT_EQ(dialog.GetControlText(151), "/opt/web/browse");
    choice = "/home/ann/My Tools/edit";
    Click(dialog, 154);
    // The three requests are the cancelled one, the browser's and the editor's, so index 2 is the
    // editor's.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2].title, "Select Text Editor Application");
    EXPECT_EQ(dialog.GetControlText(152), "'/home/ann/My Tools/edit'")
        << "a path with a blank stays one word of the command";
    // Changes a check box too, so that Cancel has both text and an option to drop.
    Click(dialog, 158);

    Click(dialog, 2);
    EXPECT_EQ(dialog.EndCode(), 2);
    EXPECT_TRUE(TSettingsSnapshot::Take() == before);
}

TEST_F(Preferences, ABrowsedProgramPathIsStoredWholeAndKeptByTheSettingsFile)
{
    // Longer than any path the settings once kept.
    const std::string folder = "/opt/" + std::string(250, 'b') + "/" + std::string(250, 'c') +
                               "/My-Tools-" + std::string(100, 'd') + "/";
    TUserOptionsDlg dialog(nullptr);
    Show(dialog);
    choice = folder + "browser";
    Click(dialog, 153);
    choice = folder + "editor";
    Click(dialog, 154);
    Click(dialog, 1);
    EXPECT_EQ(dialog.EndCode(), 1);
    EXPECT_EQ(Setting(sidBrowser), folder + "browser");
    EXPECT_EQ(Setting(sidTextEditor), folder + "editor");

    char pattern[] = "/tmp/quillfen-prefs-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string file = std::string(pattern) + "/quillfen.ini";
    TAppData::LoadFile(file);
    TAppData::SetString(sidBrowser, folder + "browser");
    TAppData::SetString(sidTextEditor, folder + "editor --wait");
    ASSERT_TRUE(TAppData::Save());
    TAppData::ResetForTesting();
    TAppData::LoadFile(file);
    EXPECT_EQ(Setting(sidBrowser), folder + "browser");
    EXPECT_EQ(Setting(sidTextEditor), folder + "editor --wait");
    (void)std::system(("rm -rf '" + std::string(pattern) + "'").c_str());
}

// Blanks, tabs, quotes and backslashes bring single quotes round the whole path. A single quote
// cannot stand inside them, so it closes the quoted part, follows as an escaped quote and opens a
// new part: ann's becomes 'ann'\''s'.
TEST(PreferencesCommandWord, QuotedOnlyWhenItWouldSplit)
{
    const struct {
        const char* path;
        const char* word;
    } rows[] = {
        {"/usr/bin/editor", "/usr/bin/editor"},
        {"/opt/My Browser/run", "'/opt/My Browser/run'"},
        {"/opt/ann's/run", "'/opt/ann'\\''s/run'"},
        {"/opt/a\"b", "'/opt/a\"b'"},
        {"/opt/a\\b", "'/opt/a\\b'"},
        {"/opt/tab\there", "'/opt/tab\there'"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TUserOptionsDlg::QuotedForCommand(row.path), row.word) << row.path;
}

TEST_F(Preferences, HelpOpensTopic155)
{
    TUserOptionsDlg dialog(nullptr);
    Show(dialog);
    Click(dialog, 9);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].first, unsigned(HELP_CONTEXT));
    EXPECT_EQ(help[0].second, 155u);
    // The end code stays 0 until a button ends the dialog, here Cancel below.
    EXPECT_EQ(dialog.EndCode(), 0) << "the dialog stays open";
    Click(dialog, 2);
}

TEST_F(Preferences, TheApplicationsCommandRunsTheDialog)
{
    // A writable array, since mkdtemp replaces the six X characters in place with the name it
    // made.
    char pattern[] = "/tmp/quillfen-prefs-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv.
    const std::string oldConfigValue = oldConfig != nullptr ? oldConfig : "";
    // The application reads and, at its end, writes its settings file there.
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    const std::string startDir = GetCurrentDir();
    {
        // The inner block ends the application while XDG_CONFIG_HOME still names the temporary
        // folder. Were the variable put back first, the settings written at the end would go to
        // the user's own folder.
        kvadApp app(ProgramPath());
        // Set after the application is built, so that settings read at its start cannot replace
        // it.
        TAppData::SetString(sidBrowser, "/usr/bin/old");
        TScriptedDialogs script;
        std::string shown;
        // The step is queued before the command runs, because the dialog has to be answered while
        // ProcessCommand is still at work. It notes the text shown, enters a new one and presses
        // OK.
        script.Then([&](TDialogControls& dialog) {
            shown = dialog.GetControlText(151);
            dialog.SetControlText(151, "/usr/bin/new");
            return dialog.Press(1);
        });
        EXPECT_TRUE(app.ProcessCommand(CM_VIEWPREFERENCES));
        // Exactly one dialog came up, the one with id 7.
        EXPECT_EQ(script.Shown(), std::vector<int>{7});
        EXPECT_EQ(shown, "/usr/bin/old");
        EXPECT_EQ(Setting(sidBrowser), "/usr/bin/new");
    }
    SetCurrentDir(startDir);
    if (oldConfig != nullptr)
        setenv("XDG_CONFIG_HOME", oldConfigValue.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    (void)std::system(("rm -rf '" + folder + "'").c_str());
}
