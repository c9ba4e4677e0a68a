// Starting the browser and the text editor with an argument vector (the
// setting's words, then the page's path as one argument), the messages of a
// launch that fails, the print hint before the browser, and the text-only copy
// of a page. Message boxes, file dialogs, dialogs and launches are scripted;
// one test starts a real program.
#include "dialogs/TDialogControls.h"
#include "platform/MessageBox.h"
#include "platform/TFileDialog.h"
#include "platform/TProgramLauncher.h"
#include "platform/TTextStream.h"
#include "resources/CommandIds.h"
#include "settings/TAppData.h"
#include "shell/TCommandTarget.h"
#include "shell/kvadWindowView.h"
#include "support/TRecordedBoxes.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Words = std::vector<std::string>;

// Each row is run through SplitCommandWords and both the return value and the words are compared.
// The texts are C++ literals, so a doubled backslash is one backslash to the splitter.
TEST(CommandWords, SplitLikeAShellWithoutExpanding)
{
    struct Row {
        const char* text;
        bool ok;
        Words words;
    } rows[] = {
        {"", true, {}},
        {"  \t ", true, {}},
        {"firefox", true, {"firefox"}},
        {"  firefox   --new-window  ", true, {"firefox", "--new-window"}},
        // Blanks inside quotes, or after a backslash, stay in the word.
        {"'/opt/My Browser/run' -x", true, {"/opt/My Browser/run", "-x"}},
        {"\"/opt/My Browser/run\"", true, {"/opt/My Browser/run"}},
        {"/opt/My\\ Browser/run", true, {"/opt/My Browser/run"}},
        // Quotes join with what touches them; empty quotes make an empty word.
        {"a'b c'd \"\" ''", true, {"ab cd", "", ""}},
        // Inside double quotes only $ ` " \ are escaped; inside single quotes nothing.
        {"\"a\\\"b\\$c\\x\" 'd\\e'", true, {"a\"b$c\\x", "d\\e"}},
        // Nothing is expanded and nothing is an operator: there is no shell.
        {"ed $HOME ~ *.htm;rm -rf | x && y $(id) `id` >out",
         true,
         {"ed", "$HOME", "~", "*.htm;rm", "-rf", "|", "x", "&&", "y", "$(id)", "`id`", ">out"}},
        // A backslash before a line end joins the lines; a last backslash stays.
        {"one\\\ntwo three\\", true, {"onetwo", "three\\"}},
        {"a\nb\tc", true, {"a", "b", "c"}},
        // A quote left open names nothing.
        {"'/opt/editor", false, {}},
        {"run \"x", false, {}},
    };
    for (const Row& row : rows) {
        // The output starts with a leftover word, so a row passes only if the splitter replaces
        // the old contents. The rows with an open quote expect an empty list, so a failed split
        // has to clear it too.
        Words words{"stale"};
        EXPECT_EQ(SplitCommandWords(row.text, words), row.ok) << row.text;
        EXPECT_EQ(words, row.words) << row.text;
    }
}

// QuoteCommandWord has to be the inverse of SplitCommandWords: whatever goes in as one word comes
// out as the same single word.
TEST(CommandWords, QuotedWordsComeBackWhole)
{
    for (const std::string word :
         {"/usr/bin/gedit", "/opt/My Editor/ed", "it's", "a\"b\\c", "$HOME;rm", ""}) {
        Words words;
        // The second word shows that the quoting ends where it should. A quote left open would
        // swallow " next" or make the split fail, and an empty word quoted as nothing would leave
        // "next" alone in the list.
        ASSERT_TRUE(SplitCommandWords(QuoteCommandWord(word) + " next", words)) << word;
        EXPECT_EQ(words, (Words{word, "next"})) << word;
    }
    // The round trip above would also pass if every word were quoted. This pins that a plain path
    // is stored without quotes.
    EXPECT_EQ(QuoteCommandWord("/usr/bin/gedit"), "/usr/bin/gedit");
}

// MakeLaunchVector splits only the command. The path goes in as the last element untouched, so its
// blanks, quotes and $() stay as they are. A command that yields no words, or has an open quote,
// is refused even when there is a path.
TEST(CommandWords, ThePagePathIsOneMoreArgument)
{
    struct Row {
        const char* command;
        const char* path;
        bool ok;
        Words argv;
    } rows[] = {
        {"firefox",
         "/home/a/My Pages/it's \"new\".htm",
         true,
         {"firefox", "/home/a/My Pages/it's \"new\".htm"}},
        {"firefox -P 'my profile'",
         "/p/$(id);x.htm",
         true,
         {"firefox", "-P", "my profile", "/p/$(id);x.htm"}},
        // A page never saved adds nothing after the program's own words.
        {"firefox", "", true, {"firefox"}},
        // A file that looks like an option is given as a path.
        {"gedit", "-x.htm", true, {"gedit", "./-x.htm"}},
        {"   ", "/p/a.htm", false, {}},
        {"'open", "/p/a.htm", false, {}},
    };
    for (const Row& row : rows) {
        Words argv;
        EXPECT_EQ(MakeLaunchVector(row.command, row.path, argv), row.ok) << row.command;
        // The contents of argv after a refusal are not pinned, so a caller must look at the return
        // value first.
        if (row.ok) {
            EXPECT_EQ(argv, row.argv) << row.command;
        }
    }
}

// Makes a new, uniquely named folder and returns it with a trailing slash, so that callers can
// append a file name directly. The result is empty when the folder could not be made, and callers
// must check for that before building paths from it.
std::string MakeTempFolder()
{
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/quillfen-launch-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? std::string(made) + "/" : std::string();
}

// Runs the whole path for real: quote the script and output name, split them again, add the page,
// start the program, and read back what arguments it received.
TEST(Launcher, StartsTheProgramWithEveryArgumentWhole)
{
    const std::string folder = MakeTempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string out = folder + "args";
    // The name mixes blanks, both kinds of quotes and a command substitution. If a shell ever
    // evaluated it, touch would create the file "bad", which is looked for at the end. The page
    // itself is never opened, so it need not exist.
    const std::string page = folder + "My Page 'one' \"two\" $(touch " + folder + "bad).htm";
    // The program writes each argument it got on a line of its own and then
    // renames the file into place, so that the test sees it whole.
    const std::string script =
        "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"";
    Words argv;
    // With sh -c, the first word after the script becomes $0 and the rest become "$@". So $0 is
    // the output file and the page should be the only argument, giving one bracketed line. A page
    // path split at its blanks would give several.
    ASSERT_TRUE(MakeLaunchVector(
        "/bin/sh -c " + QuoteCommandWord(script) + " " + QuoteCommandWord(out), page, argv));
    ASSERT_EQ(LaunchProgram(argv), TLaunchResult::Started);
    // LaunchProgram does not wait for the program to finish, so the test polls for the renamed
    // file. The wait is bounded at 200 turns of 20 ms, about 4 seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ReadBytes(out), "[" + page + "]\n");
    EXPECT_FALSE(std::filesystem::exists(folder + "bad"));
    std::filesystem::remove_all(folder);
}

// Covers an absolute path that does not exist, a bare name found nowhere on the search path, and
// an empty vector. The result has to come from the call itself, because the view picks its message
// by it.
TEST(Launcher, AMissingProgramIsNotFound)
{
    EXPECT_EQ(LaunchProgram({"/nonexistent/quillfen-no-such-program", "/p/a.htm"}),
              TLaunchResult::NotFound);
    EXPECT_EQ(LaunchProgram({"quillfen-no-such-program-on-path"}), TLaunchResult::NotFound);
    EXPECT_EQ(LaunchProgram({}), TLaunchResult::NotFound);
}

// A view whose Preferences dialog is counted instead of shown.
class TLaunchView : public kvadWindowView
{
  public:
    // Counts the times the view asked for Preferences. Tests that run several commands set it back
    // to 0 themselves.
    int preferences = 0;
    // Sets the flag directly, without an edit, so the page's content stays what was read while the
    // view believes it has changes to save.
    void MarkModified() { fModified = 1; }
    void MarkSaved() { fModified = 0; }

  protected:
    void OpenPreferences() override { ++preferences; }
};

// Swaps the process-wide file dialog, launch and dialog handlers for scripted ones that record
// each call in the members below and answer from them. A test sets the answers, sends a command to
// the view and then checks the records, which add up over the whole test unless cleared.
class ViewLaunch : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The settings are static and outlive a test, so they are reset both before and after each
        // one.
        TAppData::ResetForTesting();
        folder = MakeTempFolder();
        ASSERT_FALSE(folder.empty());
        fOldFiles = SetFileDialogHandler([this](TFileDialogKind kind, TOpenSaveData& data) {
            // Recorded before the name is filled in, so the tests see exactly what the view asked
            // for. An empty fileChoice then plays the user pressing Cancel.
            fileDialogs.push_back(data);
            fileKinds.push_back(kind);
            if (fileChoice.empty())
                return false;
            data.fileName = fileChoice;
            return true;
        });
        // Nothing is started: the argument vector is kept and the view is told whatever
        // launchResult says.
        fOldLaunch = SetProgramLaunchHandler([this](const Words& argv) {
            launches.push_back(argv);
            return launchResult;
        });
        fOldDialogs = SetDialogHandler([this](TDialogControls& dialog) {
            dialogs.push_back(dialog.DialogId());
            return dialog.Press(dialogButton);
        });
    }
    void TearDown() override
    {
        // The scripted handlers hold a pointer to this fixture, so they must be gone before it is
        // destroyed.
        SetFileDialogHandler(fOldFiles);
        SetProgramLaunchHandler(fOldLaunch);
        SetDialogHandler(fOldDialogs);
        TAppData::ResetForTesting();
        std::filesystem::remove_all(folder);
    }

    // A view over a page file holding html, read as the window reads it.
    void OpenPage(const std::string& path, const std::string& html)
    {
        // An empty path leaves the view untitled, and html is then not used.
        if (!path.empty()) {
            // The temporary stream is destroyed at the end of this statement, which flushes and
            // closes the file before SetupWindow reads it.
            std::ofstream(path, std::ios::binary) << html;
            view.SetDocPath(path);
        }
        view.SetupWindow();
    }

    std::string folder;
    TLaunchView view;
    TRecordedBoxes messages;
    std::vector<TOpenSaveData> fileDialogs;
    std::vector<TFileDialogKind> fileKinds;
    std::string fileChoice;
    std::vector<Words> launches;
    TLaunchResult launchResult = TLaunchResult::Started;
    std::vector<int> dialogs;
    int dialogButton = 1;

  private:
    TFileDialogHandler fOldFiles;
    TProgramLaunchHandler fOldLaunch;
    TDialogHandler fOldDialogs;
};

// The quotes around the program's path are removed by the split, while the blank in the page's
// path survives. The page is unchanged, so no question about saving comes up and the list of boxes
// stays empty.
TEST_F(ViewLaunch, TheBrowserGetsThePagePathAsOneArgument)
{
    const std::string page = folder + "my page.htm";
    OpenPage(page, "<p>Hi</p>");
    TAppData::SetString(sidBrowser, "'/opt/My Browser/run' --new-tab");
    EXPECT_TRUE(view.ProcessCommand(CM_VIEWBROWSER));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0], (Words{"/opt/My Browser/run", "--new-tab", page}));
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(view.preferences, 0);
}

// Sends the same command three times with the answers Cancel, No and Yes. The launches add up
// across the steps: none, then one, then two.
TEST_F(ViewLaunch, AChangedPageIsOfferedForSavingFirst)
{
    const std::string page = folder + "index.htm";
    OpenPage(page, "<p>Old</p>");
    TAppData::SetString(sidTextEditor, "gedit");

    // Cancel starts nothing.
    view.MarkModified();
    messages.answers = {IDCANCEL};
    view.ProcessCommand(CM_VIEWHTMLTEXT);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text,
              "The current document has not been saved.\rSave before launching text editor?");
    EXPECT_EQ(messages.boxes[0].caption, "Warning");
    EXPECT_EQ(messages.boxes[0].type, unsigned(MB_YESNOCANCEL));
    EXPECT_TRUE(launches.empty());

    // No: the editor gets the file as it is on disk.
    messages.answers = {IDNO};
    view.ProcessCommand(CM_VIEWHTMLTEXT);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0], (Words{"gedit", page}));
    EXPECT_EQ(ReadBytes(page), "<p>Old</p>");
    EXPECT_TRUE(view.IsModified());

    // Yes: the page is saved before the editor starts.
    messages.answers = {IDYES};
    view.ProcessCommand(CM_VIEWHTMLTEXT);
    EXPECT_EQ(launches.size(), 2u);
    EXPECT_FALSE(view.IsModified());
    // Nothing was edited, so the difference comes from the view writing the page out in its own
    // form. The exact form is not pinned here.
    EXPECT_NE(ReadBytes(page), "<p>Old</p>");
}

// Browser, text editor and print each have to stop when the save the user agreed to does not
// happen, and the page must stay marked as modified.
TEST_F(ViewLaunch, AFailedOrCancelledSaveStartsNothing)
{
    TAppData::SetString(sidBrowser, "firefox");
    TAppData::SetString(sidTextEditor, "gedit");
    for (int id : {CM_VIEWBROWSER, CM_VIEWHTMLTEXT, CM_FILEPRINT}) {
        SCOPED_TRACE(id);
        // A page never saved whose save dialog is cancelled.
        {
            TLaunchView untitled;
            untitled.SetupWindow();
            untitled.MarkModified();
            messages.answers = {IDYES};
            fileChoice.clear();
            // Yes leads to a save, the save needs a name, and the empty fileChoice cancels the
            // dialog that asks for it.
            untitled.ProcessCommand(id);
            EXPECT_TRUE(launches.empty());
            EXPECT_TRUE(untitled.IsModified());
        }
        // A save that fails: a folder stands where the page's file was.
        const std::string page = folder + "index.htm";
        OpenPage(page, "<p>Old</p>");
        view.MarkModified();
        std::filesystem::remove(page);
        // A folder of the same name makes opening the file for writing fail for every user, root
        // included, which taking away write permission would not.
        std::filesystem::create_directory(page);
        messages.boxes.clear();
        messages.answers = {IDYES};
        view.ProcessCommand(id);
        EXPECT_TRUE(launches.empty());
        EXPECT_TRUE(view.IsModified());
        // The question about saving is recorded first and the error after it, so the last box is
        // the one to look at.
        ASSERT_FALSE(messages.boxes.empty());
        EXPECT_EQ(messages.boxes.back().caption, "Save error"); // the failure was said
        // The folder has to go, or OpenPage could not write its file at this path for the next
        // command.
        std::filesystem::remove(page);
    }
}

// Answering No lets the launch go on without a file, so the browser gets no argument at all, not
// an empty one.
TEST_F(ViewLaunch, APageNeverSavedGivesTheProgramNoPath)
{
    OpenPage("", "");
    TAppData::SetString(sidBrowser, "firefox");
    view.MarkModified();
    messages.answers = {IDNO};
    view.ProcessCommand(CM_VIEWBROWSER);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0], Words{"firefox"});
}

TEST_F(ViewLaunch, FailuresAreReportedAndThePreferencesFollowWhereTheSettingCanMend)
{
    const std::string page = folder + "a.htm";
    OpenPage(page, "<p>A</p>");
    TAppData::SetString(sidBrowser, "firefox");
    struct Row {
        TLaunchResult result;
        const char* text; // "" for no message
        int preferences;
    } rows[] = {
        {TLaunchResult::Started, "", 0},
        {TLaunchResult::NoMemory, "Not enough memory to launch browser.", 0},
        {TLaunchResult::NotFound, "Path or file of browser not found.", 1},
        {TLaunchResult::Failed, "An unspecified error has occured.\rCannot launch browser.", 0},
    };
    // The page is unchanged, so the only box a row can produce is the one about the launch. Only
    // NotFound opens Preferences, since another setting could cure it.
    for (const Row& row : rows) {
        messages.boxes.clear();
        view.preferences = 0;
        launchResult = row.result;
        view.ProcessCommand(CM_VIEWBROWSER);
        // Tests the first character, so the row with "" takes the branch that expects no box.
        if (*row.text) {
            ASSERT_EQ(messages.boxes.size(), 1u) << row.text;
            EXPECT_EQ(messages.boxes[0].text, row.text);
            EXPECT_EQ(messages.boxes[0].caption, "Browser error.");
            EXPECT_EQ(messages.boxes[0].type, unsigned(MB_OK));
        } else {
            EXPECT_TRUE(messages.boxes.empty());
        }
        EXPECT_EQ(view.preferences, row.preferences) << row.text;
    }
}

TEST_F(ViewLaunch, AMissingProgramGetsTheNotFoundMessage)
{
    // The real launcher, not the script.
    SetProgramLaunchHandler(nullptr);
    OpenPage(folder + "a.htm", "<p>A</p>");
    TAppData::SetString(sidTextEditor, "/nonexistent/quillfen-editor");
    // The result now comes from LaunchProgram's own failure to find the file, and the view turns
    // it into the same wording as for the browser, with the text editor named instead.
    view.ProcessCommand(CM_VIEWHTMLTEXT);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "Path or file of text editor not found.");
    EXPECT_EQ(messages.boxes[0].caption, "Text editor error.");
    EXPECT_EQ(view.preferences, 1);
}

TEST_F(ViewLaunch, NoBrowserSetIsReportedAndThePreferencesOpen)
{
    OpenPage(folder + "a.htm", "<p>A</p>");
    // A setting of blanks splits into no words, so it must be treated just like an empty one.
    for (const char* setting : {"", "   "}) {
        messages.boxes.clear();
        view.preferences = 0;
        TAppData::SetString(sidBrowser, setting);
        view.ProcessCommand(CM_VIEWBROWSER);
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].text, "A browser has not been specified.");
        EXPECT_EQ(messages.boxes[0].caption, "Browser error.");
        EXPECT_EQ(view.preferences, 1);
        EXPECT_TRUE(launches.empty());
        // A missing browser is not asked for with a file dialog, unlike a missing text editor.
        EXPECT_TRUE(fileDialogs.empty());
    }
}

// Three commands in a row: the first dialog is cancelled, the second gives a program, and the
// third finds the stored setting.
TEST_F(ViewLaunch, NoTextEditorSetAsksForOneAndKeepsIt)
{
    const std::string page = folder + "a.htm";
    OpenPage(page, "<p>A</p>");
    TAppData::SetString(sidTextEditor, "");

    // Cancelled: as if no editor were set.
    view.ProcessCommand(CM_VIEWHTMLTEXT);
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_EQ(fileKinds[0], TFileDialogKind::Open);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "A text editor has not been specified.");
    EXPECT_EQ(view.preferences, 1);
    EXPECT_TRUE(launches.empty());

    // Chosen: started, and stored so that it stays one program.
    fileChoice = "/opt/My Editor/ed";
    view.ProcessCommand(CM_VIEWHTMLTEXT);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0], (Words{"/opt/My Editor/ed", page}));
    std::string stored;
    TAppData::GetString(sidTextEditor, stored);
    // The setting is split at blanks on every launch, so the path is stored quoted. Without the
    // quotes it would come back as two words, "/opt/My" and "Editor/ed".
    EXPECT_EQ(stored, "'/opt/My Editor/ed'");
    view.ProcessCommand(CM_VIEWHTMLTEXT);
    // Still the two dialogs from the cancelled and the answered command: the third one started the
    // editor without asking.
    EXPECT_EQ(fileDialogs.size(), 2u);
    EXPECT_EQ(launches.size(), 2u);
}

// Print goes through the browser, so it ends in the same argument vector as viewing the page. The
// hint comes first, and its button decides: 2 stops there, 1 goes on to the launch.
TEST_F(ViewLaunch, PrintShowsTheHintThenTheBrowser)
{
    const std::string page = folder + "a.htm";
    OpenPage(page, "<p>A</p>");
    TAppData::SetString(sidBrowser, "firefox");
    TCommandEnabler enabler(CM_FILEPRINT);
    view.CommandEnable(enabler);
    EXPECT_TRUE(enabler.IsEnabled());

    dialogButton = 2;
    view.ProcessCommand(CM_FILEPRINT);
    EXPECT_EQ(dialogs, std::vector<int>{62});
    EXPECT_TRUE(launches.empty());

    dialogButton = 1;
    view.ProcessCommand(CM_FILEPRINT);
    // The list holds both runs, which shows that the hint appears again on the second print.
    EXPECT_EQ(dialogs, (std::vector<int>{62, 62}));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0], (Words{"firefox", page}));
}

// The copy takes the page's path with the extension exchanged, index.html giving index.txt. The
// tags are dropped, and the heading and the paragraph each end with CR LF.
TEST_F(ViewLaunch, TextOnlySaveWritesTheTextBesideThePage)
{
    const std::string page = folder + "index.html";
    TAppData::Set(sidFileLine, 80);
    OpenPage(page, "<h1>Title</h1>\n<p>First line</p>");
    view.MarkModified();
    view.ProcessCommand(CM_FILESAVETEXT);
    const std::string text = folder + "index.txt";
    EXPECT_EQ(ReadBytes(text), "Title\r\nFirst line\r\n");
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text,
              "The text has been saved successfully in the\r text file called:\r\"" + text + ".\"");
    EXPECT_EQ(messages.boxes[0].caption, "Save as text");
    // Writing the text is not a save of the page: the view must keep pointing at the HTML file and
    // still count its changes as unsaved.
    EXPECT_EQ(view.GetDocPath(), page);
    EXPECT_TRUE(view.IsModified());
    EXPECT_TRUE(fileDialogs.empty());

    // The other direction: a page without changes must not become modified by writing its text.
    view.MarkSaved();
    view.ProcessCommand(CM_FILESAVETEXT);
    EXPECT_FALSE(view.IsModified());
}

TEST_F(ViewLaunch, TextOnlySaveNamesTheFileByTheFileNameOnly)
{
    // The folder's name has a dot and the file's has none. Cutting at the last dot of the whole
    // path would turn "my.site/index" into "my.txt", which is checked for below.
    std::filesystem::create_directory(folder + "my.site");
    const std::string page = folder + "my.site/index";
    OpenPage(page, "<p>x</p>");
    // A page read from a file without ".htm" has lost its path; give it back.
    view.SetDocPath(page);
    view.ProcessCommand(CM_FILESAVETEXT);
    EXPECT_TRUE(std::filesystem::exists(folder + "my.site/index.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder + "my.txt"));
    EXPECT_EQ(view.GetDocPath(), page);
}

// Without a path there is no name to derive, so the user is asked for one. That name belongs to
// the text file only and must not become the page's path.
TEST_F(ViewLaunch, TextOnlySaveOfAnUntitledPageAsksAndKeepsNoPath)
{
    OpenPage("", "");
    fileChoice = folder + "notes.txt";
    view.ProcessCommand(CM_FILESAVETEXT);
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_EQ(fileKinds[0], TFileDialogKind::Save);
    EXPECT_EQ(fileDialogs[0].title, "Save Text Only");
    EXPECT_EQ(fileDialogs[0].filter, "Text files (*.txt)|*.txt|");
    EXPECT_EQ(fileDialogs[0].defaultExt, "txt");
    EXPECT_EQ(fileDialogs[0].flags,
              unsigned(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_EXPLORER));
    EXPECT_TRUE(std::filesystem::exists(fileChoice));
    EXPECT_EQ(view.GetDocPath(), "");

    // Cancelled: nothing written, nothing said.
    messages.boxes.clear();
    fileChoice.clear();
    view.ProcessCommand(CM_FILESAVETEXT);
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(view.GetDocPath(), "");
}

TEST_F(ViewLaunch, AFailedTextOnlySaveLeavesNoFileAndThePathAsItWas)
{
    // The folder "gone" is never created, so no file can be opened for writing under it.
    const std::string page = folder + "gone/index.htm";
    OpenPage("", "");
    // The path is given only after the window is set up, so the view does not try to read a page
    // from the missing folder.
    view.SetDocPath(page);
    view.ProcessCommand(CM_FILESAVETEXT);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text,
              "The text from file \"" + folder + "gone/index.txt\" was not successfully saved.");
    EXPECT_EQ(messages.boxes[0].caption, "Save as text error");
    EXPECT_EQ(view.GetDocPath(), page);

    // An untitled page whose chosen file cannot be written.
    messages.boxes.clear();
    view.SetDocPath("");
    fileChoice = folder + "gone/notes.txt";
    view.ProcessCommand(CM_FILESAVETEXT);
    ASSERT_EQ(messages.boxes.size(), 1u);
    // This wording differs from the one above: a name the user chose is reported as the file
    // itself, while a derived name is reported as the text file of the page.
    EXPECT_EQ(messages.boxes[0].text,
              "The file \"" + fileChoice + "\" was not successfully saved.");
    EXPECT_EQ(messages.boxes[0].caption, "Save error");
    EXPECT_EQ(view.GetDocPath(), "");
    // Neither failed save may create the missing folder on its way.
    EXPECT_FALSE(std::filesystem::exists(folder + "gone"));
}

} // namespace
