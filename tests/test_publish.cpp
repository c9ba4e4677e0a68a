// The Web Publish commands against a stand-in publishing library built with
// the tests: which export is called with which folder, the save question, the
// "Published" fact of the account file and the enablers that read it, the
// site-address command, and the message when the library is missing.
#include "dialogs/TDialogControls.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/TOutsideLibrary.h"
#include "platform/TProfile.h"
#include "resources/CommandIds.h"
#include "settings/TAppData.h"
#include "shell/TCommandTarget.h"
#include "shell/TDocManager.h"
#include "shell/TDocTemplate.h"
#include "shell/TFileDocument.h"
#include "shell/TTipControlBar.h"
#include "shell/kvadApp.h"
#include "shell/kvadMDIChild.h"
#include "shell/kvadMDIClient.h"
#include "shell/kvadMainFrame.h"
#include "shell/kvadViewWidget.h"
#include "shell/kvadWindowView.h"
#include "support/TRecordedBoxes.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// The list serves the tests that expect the whole menu to be disabled when the page has no path.
const int kPublishCommands[] = {CM_PUBLISHTRIAL,         CM_PUBLISHFIRSTTIME,    CM_PUBLISHUPDATE,
                                CM_PUBLISHCHANGEACCOUNT, CM_PUBLISHCLOSEACCOUNT, CM_PUBLISHVIEWURL,
                                CM_PUBLISHSITE};

// Sets the flag of the base class directly, so that a test can have a changed page without any
// editing.
class TPublishView : public kvadWindowView
{
  public:
    void MarkModified() { fModified = 1; }
};

// Gives each test a saved page in a new folder, a view on that page and the test library loaded
// beside it. Dialogs are answered by a handler and message boxes are recorded in messages, so no
// command waits for a user. The account file does not exist at first, which counts as unpublished.
class Publish : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The settings are shared by the whole process, so they are reset here and again in
        // TearDown.
        TAppData::ResetForTesting();
        char pattern[] = "/tmp/quillfen-publish-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // The closing slash is part of the value: file names are appended directly, and the
        // library is expected to receive the folder in this very form.
        folder = std::string(pattern) + "/";
        page = folder + "index.htm";
        std::ofstream(page, std::ios::binary) << "<p>Site</p>";
        view.SetDocPath(page);
        view.SetupWindow();

        kvadWindowView::SetPublishingLibraryFolder(QUILLFEN_PUBLISHING_LIBRARY_DIR);
        // Held for the whole test, so that the record of the calls survives
        // the view's own load and unload of the library.
        library =
            std::make_unique<TOutsideLibrary>(QUILLFEN_PUBLISHING_LIBRARY_DIR, "Draventz.dll");
        // The library is asked for under a .dll name, while the file that is loaded ends in .so.
        ASSERT_TRUE(library->IsLoaded()) << library->GetPath();
        // These pointers lead into the loaded library and must not be called once the library
        // member has been released.
        reset = library->GetFunction<void (*)(int)>("TestReset");
        callCount = library->GetFunction<int (*)()>("TestCallCount");
        lastExport = library->GetFunction<const char* (*)()>("TestLastExport");
        lastFolder = library->GetFunction<const char* (*)()>("TestLastFolder");
        lastInstance = library->GetFunction<void* (*)()>("TestLastInstance");
        ASSERT_TRUE(reset && callCount && lastExport && lastFolder && lastInstance);
        // The argument is the answer the exports will give from now on. The call also sets the
        // call count back to zero.
        reset(0);

        // Notes the dialog's id and the text of its control 101, then presses button 1, so every
        // dialog ends at once as if OK had been chosen.
        fOldDialogs = SetDialogHandler([this](TDialogControls& dialog) {
            dialogs.push_back(dialog.DialogId());
            shownSite = dialog.GetControlText(101);
            return dialog.Press(1);
        });
    }
    void TearDown() override
    {
        // The handler holds a pointer to this fixture, so it has to be taken out before the
        // fixture is destroyed.
        SetDialogHandler(fOldDialogs);
        kvadWindowView::SetPublishingLibraryFolder("");
        TAppData::ResetForTesting();
        std::filesystem::remove_all(folder);
    }

    // Asks the view through a fresh enabler, so the result reflects the account file as it is at
    // this moment.
    bool Enabled(int id)
    {
        TCommandEnabler enabler(id);
        view.CommandEnable(enabler);
        return enabler.IsEnabled();
    }
    // Reads from the disk on each call, and a missing file or key counts as 0.
    int Published() { return TProfile("General", folder + "_a_c_c_t.ini").GetInt("Published", 0); }

    std::string folder;
    std::string page;
    TPublishView view;
    std::unique_ptr<TOutsideLibrary> library;
    void (*reset)(int) = nullptr;
    int (*callCount)() = nullptr;
    const char* (*lastExport)() = nullptr;
    const char* (*lastFolder)() = nullptr;
    void* (*lastInstance)() = nullptr;
    TRecordedBoxes messages;
    std::vector<int> dialogs;
    std::string shownSite;

  private:
    TDialogHandler fOldDialogs;
};

TEST_F(Publish, EachCommandCallsItsExportWithThePageFolder)
{
    // The update command appears twice because its export depends on the account file: with
    // Published at 0 it does a first publish, with 1 it updates the site.
    struct Row {
        int command;
        const char* exportName;
        int publishedBefore;
    } rows[] = {
        {CM_PUBLISHTRIAL, "CorvellTrialPublish", 0},
        {CM_PUBLISHFIRSTTIME, "CorvellPublishSite", 0},
        {CM_PUBLISHUPDATE, "CorvellPublishSite", 0},
        {CM_PUBLISHUPDATE, "CorvellUpdateSite", 1},
        {CM_PUBLISHCHANGEACCOUNT, "CorvellUpdateAccount", 1},
        {CM_PUBLISHCLOSEACCOUNT, "CorvellCloseAccount", 1},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(TProfile("General", folder + "_a_c_c_t.ini")
                        .WriteInt("Published", row.publishedBefore));
        // The answer 2 is neither the 0 nor the 1 of the other tests, and resetting for each row
        // lets the count be compared with exactly 1.
        reset(2);
        EXPECT_TRUE(view.ProcessCommand(row.command));
        EXPECT_EQ(callCount(), 1) << row.exportName;
        EXPECT_STREQ(lastExport(), row.exportName);
        EXPECT_EQ(lastFolder(), folder);
        EXPECT_NE(lastInstance(), nullptr);
        // An answer other than 1 changes nothing.
        EXPECT_EQ(Published(), row.publishedBefore) << row.exportName;
    }
    EXPECT_TRUE(messages.boxes.empty());
    // The library is unloaded again: only the test's own load holds it.
    library.reset();
    // RTLD_NOLOAD returns a handle only if the library is still in memory. Null after the test's
    // own load is released therefore shows that the view gave back each load it made for the six
    // rows.
    EXPECT_EQ(dlopen((std::string(QUILLFEN_PUBLISHING_LIBRARY_DIR) + "/Draventz.so").c_str(),
                     RTLD_NOW | RTLD_NOLOAD),
              nullptr);
}

TEST_F(Publish, TheAnswersOfFirstPublishAndCloseAccountSetThePublishedFact)
{
    EXPECT_TRUE(Enabled(CM_PUBLISHTRIAL));
    EXPECT_TRUE(Enabled(CM_PUBLISHFIRSTTIME));
    // Update is enabled in both states, since on an unpublished site it acts as the first publish.
    EXPECT_TRUE(Enabled(CM_PUBLISHUPDATE));
    EXPECT_FALSE(Enabled(CM_PUBLISHCHANGEACCOUNT));
    EXPECT_FALSE(Enabled(CM_PUBLISHCLOSEACCOUNT));

    // A first publish answered 0 leaves the site unpublished.
    reset(0);
    view.ProcessCommand(CM_PUBLISHFIRSTTIME);
    EXPECT_EQ(callCount(), 1);
    EXPECT_EQ(Published(), 0);
    EXPECT_TRUE(Enabled(CM_PUBLISHFIRSTTIME));

    // Only the answer 1 makes the view record the site as published. From then on the trial and
    // first publish are disabled and the account commands enabled.
    reset(1);
    view.ProcessCommand(CM_PUBLISHFIRSTTIME);
    EXPECT_EQ(Published(), 1);
    EXPECT_FALSE(Enabled(CM_PUBLISHTRIAL));
    EXPECT_FALSE(Enabled(CM_PUBLISHFIRSTTIME));
    EXPECT_TRUE(Enabled(CM_PUBLISHUPDATE));
    EXPECT_TRUE(Enabled(CM_PUBLISHCHANGEACCOUNT));
    EXPECT_TRUE(Enabled(CM_PUBLISHCLOSEACCOUNT));
    // Comparing raw bytes shows that the view stores nothing in the account file beyond this one
    // key.
    std::ifstream in(folder + "_a_c_c_t.ini", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "[General]\r\nPublished=1\r\n");

    // For closing the account the same answer, 1, has the opposite effect and sets Published back
    // to 0.
    reset(1);
    view.ProcessCommand(CM_PUBLISHCLOSEACCOUNT);
    EXPECT_EQ(Published(), 0);
    EXPECT_TRUE(Enabled(CM_PUBLISHFIRSTTIME));
}

TEST_F(Publish, AChangedPageIsOfferedForSavingBeforePublishing)
{
    const std::string question = "index.htm has changed. Save file before publishing?";
    // Update of an unpublished site asks exactly as the first publish does.
    view.MarkModified();
    // Cancel gives up the whole command, so the library is not called and the page stays changed.
    messages.answers = {IDCANCEL};
    view.ProcessCommand(CM_PUBLISHUPDATE);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, question);
    EXPECT_EQ(messages.boxes[0].caption, "Quillfen");
    EXPECT_EQ(messages.boxes[0].type, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(callCount(), 0);

    // A published site: No publishes the files as they are on disk.
    ASSERT_TRUE(TProfile("General", folder + "_a_c_c_t.ini").WriteInt("Published", 1));
    messages.answers = {IDNO};
    view.ProcessCommand(CM_PUBLISHUPDATE);
    EXPECT_STREQ(lastExport(), "CorvellUpdateSite");
    // Answering No leaves the page changed, which is why the next step is asked again without
    // another MarkModified.
    EXPECT_TRUE(view.IsModified());

    // Yes saves first.
    messages.answers = {IDYES};
    // With Published at 1 this command would be disabled in the menu, yet ProcessCommand carries
    // it out: enabling is decided in CommandEnable alone.
    view.ProcessCommand(CM_PUBLISHTRIAL);
    EXPECT_STREQ(lastExport(), "CorvellTrialPublish");
    EXPECT_FALSE(view.IsModified());
    // The boxes are not cleared between steps, so this counts one question for each of the three
    // commands. The same 3 after the account command below means that no question was added.
    EXPECT_EQ(messages.boxes.size(), 3u);

    // The account commands never ask.
    view.MarkModified();
    view.ProcessCommand(CM_PUBLISHCHANGEACCOUNT);
    EXPECT_STREQ(lastExport(), "CorvellUpdateAccount");
    EXPECT_EQ(messages.boxes.size(), 3u);
}

TEST_F(Publish, AFailedSaveBeforePublishingPublishesNothing)
{
    // With Published at 1 the update command takes its own path through the loop, not that of the
    // first publish.
    ASSERT_TRUE(TProfile("General", folder + "_a_c_c_t.ini").WriteInt("Published", 1));
    // A folder stands where the page's file was: the save fails and says so.
    std::filesystem::remove(page);
    // A folder cannot be opened for writing as a file, whatever rights the user running the tests
    // has, so the save is sure to fail.
    std::filesystem::create_directory(page);
    for (int id : {CM_PUBLISHTRIAL, CM_PUBLISHFIRSTTIME, CM_PUBLISHUPDATE}) {
        SCOPED_TRACE(id);
        view.MarkModified();
        // Clearing the boxes gives each command its own count, while the library's call count runs
        // on and must stay 0 over all three.
        messages.boxes.clear();
        messages.answers = {IDYES};
        view.ProcessCommand(id);
        EXPECT_EQ(callCount(), 0);
        EXPECT_TRUE(view.IsModified());
        EXPECT_GE(messages.boxes.size(), 2u); // the question and the failure
    }
}

TEST_F(Publish, APageWithoutAPathHasEveryWebPublishItemDisabled)
{
    // The site name is written beside the fixture's saved page, so the check after the loop shows
    // that CM_PUBLISHSITE stays disabled even with a path and a site name.
    ASSERT_TRUE(TProfile("General", folder + "_a_c_c_t.ini").WriteString("Site Name", "x.example"));
    TPublishView untitled;
    untitled.SetupWindow();
    for (const int id : kPublishCommands) {
        TCommandEnabler enabler(id);
        untitled.CommandEnable(enabler);
        EXPECT_FALSE(enabler.IsEnabled()) << id;
    }
    EXPECT_FALSE(Enabled(CM_PUBLISHSITE));
    // The command counts as handled although it is disabled, and it makes no call to the library.
    EXPECT_TRUE(view.ProcessCommand(CM_PUBLISHSITE));
    EXPECT_EQ(callCount(), 0);
}

TEST_F(Publish, TheSiteAddressShowsWhatTheLibraryLeftInTheAccountFile)
{
    EXPECT_FALSE(Enabled(CM_PUBLISHVIEWURL));
    // The test writes the key itself in place of the library. The item becomes enabled without
    // reopening the page, since the enabler reads the file anew.
    ASSERT_TRUE(TProfile("General", folder + "_a_c_c_t.ini")
                    .WriteString("Site Name", "members.example.net/~ann"));
    EXPECT_TRUE(Enabled(CM_PUBLISHVIEWURL));
    view.ProcessCommand(CM_PUBLISHVIEWURL);
    EXPECT_EQ(dialogs, std::vector<int>{4});
    // The stored name has no scheme, and the view puts one in front before showing it.
    EXPECT_EQ(shownSite, "http://members.example.net/~ann");
    EXPECT_EQ(callCount(), 0);
}

TEST_F(Publish, AMissingLibraryNamesTheFileLookedFor)
{
    const std::string empty = folder + "empty/";
    std::filesystem::create_directory(empty);
    // The fixture still has the test library loaded from its usual folder. The view must go by the
    // full path and report the file as missing, not pick up the loaded copy.
    kvadWindowView::SetPublishingLibraryFolder(empty);
    // The answer 1 would set Published if an export were reached, so the 0 checked at the end also
    // shows that none was.
    reset(1);
    view.ProcessCommand(CM_PUBLISHFIRSTTIME);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text,
              "The file " + empty + "Draventz.so or one of its components is missing.");
    EXPECT_EQ(messages.boxes[0].caption, "Missing File Warning");
    EXPECT_EQ(messages.boxes[0].type, unsigned(MB_OK));
    EXPECT_EQ(callCount(), 0);
    EXPECT_EQ(Published(), 0);
}

TEST_F(Publish, ALibraryWithoutTheExportIsSkippedSilently)
{
    // Any library will do that lacks the exports: the maths library.
    Dl_info info{};
    // std::cos is overloaded. The typed pointer picks the version for double, whose address lets
    // dladdr name the file that contains it.
    double (*cosine)(double) = std::cos;
    ASSERT_NE(dladdr(reinterpret_cast<void*>(cosine), &info), 0);
    const std::string other = folder + "other/";
    std::filesystem::create_directory(other);
    // The link has the file name the view looks for, so loading succeeds and only the search for
    // the export fails.
    ASSERT_EQ(symlink(info.dli_fname, (other + "Draventz.so").c_str()), 0);
    kvadWindowView::SetPublishingLibraryFolder(other);
    view.ProcessCommand(CM_PUBLISHCLOSEACCOUNT);
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(callCount(), 0);
}

// Through the main window: the menu items and the tool bar's Update button
// follow the page's path, and the first publish hands the library the page
// window as the owner of its dialogs.
TEST_F(Publish, TheMainWindowRoutesTheCommandsToThePage)
{
    // Set before the application is made, so that configuration kept under this directory goes to
    // the test's folder and not to the user's own.
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    auto app = std::make_unique<kvadApp>(ProgramPath());
    // Both settings go in before InitInstance, so that the main window and the first page are not
    // opened maximized.
    TAppData::Set(sidOpenMaximized, 0);
    TAppData::Set(sidMaximizeChild, 0);
    app->InitInstance();
    kvadMainFrame* frame = app->GetMainWindow();
    ASSERT_NE(frame, nullptr);
    // The untitled page the program opens with.
    for (const int id : kPublishCommands)
        EXPECT_FALSE(frame->QueryCommand(id).IsEnabled()) << id;
    // The button is brought up to date by this call, so the test makes it before each look at the
    // button's state.
    frame->UpdateToolBarStates();
    kvadButtonGadget* update = frame->ToolBarWindow()->FindButton(CM_PUBLISHUPDATE);
    ASSERT_NE(update, nullptr);
    EXPECT_FALSE(update->GetEnabled());

    // Opens the fixture's page in a window of the application. The account file lies in the same
    // folder, so Published() still reads the right one, while the fixture's own view takes no
    // part.
    ASSERT_NE(app->GetDocManager().CreateDoc(kvadApp::GetDocTemplate(0), page, 0), nullptr);
    kvadMDIChild* child = app->GetMDIClient()->CurrentPage();
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->View()->GetDocPath(), page);
    frame->UpdateToolBarStates();
    EXPECT_TRUE(update->GetEnabled());
    EXPECT_TRUE(frame->QueryCommand(CM_PUBLISHFIRSTTIME).IsEnabled());

    auto lastOwner = library->GetFunction<void* (*)()>("TestLastOwner");
    ASSERT_NE(lastOwner, nullptr);
    reset(1);
    ASSERT_TRUE(frame->RouteCommand(CM_PUBLISHFIRSTTIME));
    EXPECT_STREQ(lastExport(), "CorvellPublishSite");
    // The cast to QWidget comes first because a base class can lie at another address than the
    // whole object. Comparing void pointers is only meaningful when both sides point to the same
    // part.
    EXPECT_EQ(lastOwner(), static_cast<void*>(static_cast<QWidget*>(child->ViewWidget())));
    EXPECT_EQ(Published(), 1);
    // The first publish has just set Published to 1, which enables this command. Its owner is the
    // main window, not the page window.
    ASSERT_TRUE(frame->RouteCommand(CM_PUBLISHCHANGEACCOUNT));
    EXPECT_EQ(lastOwner(), static_cast<void*>(static_cast<QWidget*>(frame)));

    // The about box belongs to the application.
    ASSERT_TRUE(frame->RouteCommand(CM_HELPABOUT));
    // The list holds the about box alone, so neither publish command opened a dialog through the
    // handler.
    EXPECT_EQ(dialogs, std::vector<int>{22000});

    app.reset();
    // Objects released with deleteLater wait for a DeferredDelete event, which processEvents does
    // not deliver when no event loop is running. Sending it here finishes them off before the
    // fixture goes away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    unsetenv("XDG_CONFIG_HOME");
}

} // namespace
