// The application's life as a user meets it: the main window opens with the
// program's title and stored placement, and the settings file holds every key
// once the program has closed.
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/THelpEngine.h"
#include "platform/qt/TQtHelpEngine.h"
#include "settings/TAppData.h"
#include "shell/kvadApp.h"
#include "shell/kvadMainFrame.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Gives each test its own settings folder by way of XDG_CONFIG_HOME. TAppData is static, so it is
// reset on both sides of a test to keep one test's settings out of the next.
class AppRun : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quillfen-app-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        fFolder = pattern;
        setenv("XDG_CONFIG_HOME", fFolder.c_str(), 1);
        fStartDir = GetCurrentDir();
        TAppData::ResetForTesting();
    }
    void TearDown() override
    {
        // Loading and saving settings can move the current directory, so the one from before the
        // test is put back before the temporary folder is removed.
        SetCurrentDir(fStartDir);
        TAppData::ResetForTesting();
        std::string cmd = "rm -rf '" + fFolder + "'";
        (void)std::system(cmd.c_str());
    }
    // Reads in binary so that the CR LF ends can be searched for as they stand. A missing file
    // gives an empty text.
    std::string ReadSettingsFile() const
    {
        std::ifstream in(fFolder + "/quillfen/quillfen.ini", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string fFolder, fStartDir;
};

} // namespace

TEST_F(AppRun, TheMainWindowOpensAndTheSettingsAreWrittenAtTheEnd)
{
    std::string title;
    {
        // The inner block matters: the settings are written when the application object is
        // destroyed, so the file can be read only after the brace.
        kvadApp app(ProgramPath());
        EXPECT_EQ(kvadApp::HelpFilePath, ReplaceExtension(ProgramPath(), ".hlp"));
        // The default border is 1, so "Border=4" in the file shows that a value changed during the
        // session was written.
        TAppData::Set(sidImageBorder, 4);
        // The timer fires once Run is handling events. Closing the frame from there ends the loop,
        // which lets Run return 0.
        QTimer::singleShot(0, [&] {
            kvadMainFrame* frame = app.GetMainWindow();
            ASSERT_NE(frame, nullptr);
            title = frame->windowTitle().toStdString();
            frame->close();
        });
        EXPECT_EQ(app.Run(), 0);
    }
    // A maximised page window adds its title in brackets, as MDI frames do.
    EXPECT_EQ(title.substr(0, 8), "Quillfen");
    std::string file = ReadSettingsFile();
    for (const char* line :
         {"[Font Data]\r\n", "[Window Data]\r\n", "Paragraph break=\\N\\N\r\n", "Border=4\r\n",
          "Open Maximized=", "location x=", "[Target Custom Array]\r\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line << "\n" << file;
}

TEST_F(AppRun, SettingsThatCannotBeWrittenAtTheEndAreReported)
{
    // A file where the settings folder should be: nothing can be written there.
    std::ofstream(fFolder + "/quillfen") << "in the way";
    // The handler collects the text instead of showing a box, which would wait for an answer. It
    // has to be in place until the application below has been destroyed, as that is when the save
    // fails.
    std::vector<std::string> messages;
    const TMessageBoxHandler old = SetMessageBoxHandler(
        [&messages](const std::string& text, const std::string& caption, unsigned type) {
            messages.push_back(caption + "|" + text + "|" + std::to_string(type));
            return IDOK;
        });
    {
        kvadApp app(ProgramPath());
        TAppData::AddRecentFile("/somewhere/page.htm");
    }
    // Restored before the assertions, because a failing ASSERT leaves the test and the handler
    // would then refer to a list that is gone.
    SetMessageBoxHandler(old);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Quillfen|The settings could not be saved to \"" + fFolder +
                               "/quillfen/quillfen.ini\".\rThe recent files, colours and "
                               "preferences of this session are lost.|" +
                               std::to_string(MB_OK | MB_ICONEXCLAMATION));
}

TEST_F(AppRun, TheHelpBookIsFoundUnderALongInstallPath)
{
    // A folder path of 300 characters, with the book beside the program.
    std::string folder = fFolder + "/";
    // Each round adds 26 characters, so the path ends up between 300 and 325 long, beyond the 260
    // of the Windows MAX_PATH, while each single folder name stays short enough for the file
    // system.
    while (folder.size() < 300)
        folder += "a-rather-long-folder-name/";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    const std::string book = NormalizePath(std::string(QUILLFEN_TEST_DATA) + "/../../help");
    ASSERT_EQ(std::system(("ln -s '" + book + "' '" + folder + "help'").c_str()), 0);

    kvadApp app(folder + "quillfen");
    // The program name has no extension to replace, so ".hlp" is simply added to it.
    EXPECT_EQ(kvadApp::HelpFilePath, folder + "quillfen.hlp");
    InstallQtHelpEngine();
    EXPECT_TRUE(ShowHelpContents(kvadApp::HelpFilePath));
    EXPECT_TRUE(IsHelpWindowOpen());
    EXPECT_TRUE(CallHelpEngine(kvadApp::HelpFilePath, HELP_QUIT));
    // An empty handler takes the engine out again, so that later tests in this process do not open
    // help windows.
    SetHelpHandler({});
}
