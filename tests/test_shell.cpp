// The program's shell as a user meets it, offscreen: the menus, tool bar and
// keys with their commands and states, the recent files, dropped files, help
// mode, the page windows in the MDI client, and the placement written at close.
#include "dialogs/qt/TBAInsertDlg.h"
#include "dialogs/qt/TVirtualKeyboardDlg.h"
#include "document/TAppServices.h"
#include "document/TStorageObjectMain.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/TFileDialog.h"
#include "platform/THelpEngine.h"
#include "platform/qt/QtKeys.h"
#include "resources/CommandIds.h"
#include "resources/TAcceleratorResource.h"
#include "resources/VirtualKeys.h"
#include "settings/TAppData.h"
#include "shell/TTipControlBar.h"
#include "shell/kvadApp.h"
#include "shell/kvadMDIChild.h"
#include "shell/kvadMDIClient.h"
#include "shell/kvadMainFrame.h"
#include "shell/kvadTipStatusBar.h"
#include "shell/kvadViewWidget.h"
#include "support/TScriptedDialogs.h"
#include "text/TStorageObjectText.h"
#include "view/TDocTemplate.h"
#include "view/TFileDocument.h"
#include "view/TFileDrop.h"
#include "view/kvadWindowView.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace
{

// One call that reached the help handler. The handler installed in SetUp drops the two strings it
// is given and keeps the command with its data, so tests tell calls apart by these two numbers.
struct THelpCall {
    unsigned command;
    unsigned long data;
};

// Runs the real application against scripted surroundings: a throwaway folder, recorded help
// calls, a file dialog answered from fChoice and message boxes answered with their defaults. SetUp
// builds the application but does not start it, so a test can write settings first and then call
// Start.
class Shell : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // mkdtemp writes the generated name over the X's, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/quillfen-shell-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        fFolder = pattern;
        // Set ahead of the settings reset and the application's construction, so that whatever
        // looks up the configuration folder from here on finds the one that TearDown deletes.
        setenv("XDG_CONFIG_HOME", fFolder.c_str(), 1);
        // Opening a file can move the current directory into the test folder, so the starting
        // place is kept for TearDown to return to.
        fStartDir = GetCurrentDir();
        TAppData::ResetForTesting();
        // Setting a handler returns the one before it, which TearDown puts back. The lambda holds
        // this fixture's address and must therefore not stay installed longer than the fixture
        // lives.
        fOldHelp = SetHelpHandler(
            [this](const std::string&, unsigned command, unsigned long data, const std::string&) {
                fHelpCalls.push_back({command, data});
                return true;
            });
        // The request is copied before the answer is filled in, so fDialogs shows what the program
        // asked for and not what was chosen. An empty fChoice acts as Cancel; a cancelled request
        // is recorded too.
        fOldDialog = SetFileDialogHandler([this](TFileDialogKind, TOpenSaveData& data) {
            fDialogs.push_back(data);
            if (fChoice.empty())
                return false;
            data.fileName = fChoice;
            return true;
        });
        // No box waits for a user. A test that needs another answer installs its own handler over
        // this one; fOldBox still holds the handler from before the fixture, so TearDown restores
        // the right one.
        fOldBox = SetMessageBoxHandler([](const std::string&, const std::string&, unsigned type) {
            return DefaultMessageBoxAnswer(type);
        });
        // Made after the handlers are in place, and only constructed: InitInstance runs in Start.
        fApp = std::make_unique<kvadApp>(ProgramPath());
        // A normal main window and normal page windows unless a test says otherwise.
        TAppData::Set(sidOpenMaximized, 0);
        TAppData::Set(sidMaximizeChild, 0);
    }
    void TearDown() override
    {
        // The application goes first, while the scripted handlers are still installed, so that
        // anything it asks for on its way out meets them. The deletions it leaves pending are then
        // carried out before the handlers are swapped back.
        fApp.reset();
        Settle();
        SetHelpHandler(fOldHelp);
        SetFileDialogHandler(fOldDialog);
        SetMessageBoxHandler(fOldBox);
        // An empty handler ends a simulated key state even when a failed assertion left the test
        // before its own reset.
        SetKeyStateHandler({});
        // Has to come before the folder is removed, since the current directory may lie inside it.
        SetCurrentDir(fStartDir);
        TAppData::ResetForTesting();
        (void)std::system(("rm -rf '" + fFolder + "'").c_str());
    }

    // Starts the program and waits for its window to become active, because key events and focus
    // checks depend on a focus widget, which Qt reports only in an active window. The page then
    // gets the focus, as if the user had clicked into it. Settings meant for the start must be
    // written before this call.
    void Start()
    {
        fApp->InitInstance();
        Frame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
        FocusPage();
    }
    kvadMainFrame* Frame() { return fApp->GetMainWindow(); }
    kvadMDIClient* Client() { return fApp->GetMDIClient(); }
    int PageCount() { return int(Client()->PageWindows().size()); }
    // Does nothing when no page is open, so it can also follow a start without one.
    void FocusPage()
    {
        if (kvadMDIChild* page = Client()->CurrentPage())
            page->ViewWidget()->setFocus();
    }
    // Windows closed with deletion pending go now.
    static void Settle()
    {
        // Deferred deletions are named explicitly because processEvents alone does not carry them
        // out when no event loop is running. Without this, closed page windows would still exist
        // when a test counts them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Writes the text in binary mode, byte for byte, so line ends stay as the test gave them.
    // Returns the full path, which tests compare with document paths and menu texts.
    std::string MakeFile(const std::string& name, const std::string& text = "<HTML></HTML>")
    {
        const std::string path = fFolder + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::vector<std::string> BarTitles()
    {
        std::vector<std::string> titles;
        for (QMenu* menu : Frame()->MenuBarPopups())
            titles.push_back(menu->title().toStdString());
        return titles;
    }
    // Item texts of a pop-up, "-" for a separator.
    static std::vector<std::string> Items(QMenu* menu)
    {
        std::vector<std::string> items;
        for (QAction* action : menu->actions())
            items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        return items;
    }
    // Searches depth first through submenus. An action that opens a submenu is never the answer
    // itself. Separators and other items without data read as 0, so the id looked for must not be
    // 0.
    static QAction* ItemOf(QMenu* menu, int id)
    {
        for (QAction* action : menu->actions()) {
            if (QMenu* sub = action->menu()) {
                if (QAction* found = ItemOf(sub, id))
                    return found;
            } else if (action->data().toInt() == id) {
                return action;
            }
        }
        return nullptr;
    }
    // Updates each pop-up's states before searching it, so the returned action is enabled, greyed
    // and worded as it would be if the menu opened now. Call it again after a change rather than
    // keeping the pointer's old state. Null means that no pop-up on the bar has the command.
    QAction* MenuItem(int id)
    {
        for (QMenu* menu : Frame()->MenuBarPopups()) {
            Frame()->UpdateMenuStates(menu);
            if (QAction* action = ItemOf(menu, id))
                return action;
        }
        return nullptr;
    }
    void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(widget, key, modifiers);
    }
    // A key click needs a widget to go to. With no focus widget the main window takes it, so the
    // result is not null once the program has started.
    QWidget* Focused()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget() : Frame();
    }
    int HelpCallsOf(unsigned command)
    {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const THelpCall& call : fHelpCalls)
            n += call.command == command;
        return n;
    }

    std::string fFolder, fStartDir, fChoice;
    std::vector<THelpCall> fHelpCalls;
    // One entry for each dialog the program asked for, in order; an empty list proves that no
    // dialog came up.
    std::vector<TOpenSaveData> fDialogs;
    THelpHandler fOldHelp;
    TFileDialogHandler fOldDialog;
    TMessageBoxHandler fOldBox;
    // A test that plays several runs of the program resets this and makes a new one, so pointers
    // taken from Frame or Client do not outlive such a step.
    std::unique_ptr<kvadApp> fApp;
};

} // namespace

TEST_F(Shell, TheStartOpensOneUntitledPageAndTheMergedMenuBar)
{
    Start();
    ASSERT_EQ(PageCount(), 1);
    EXPECT_EQ(Client()->CurrentPage()->View()->GetDocPath(), "");
    EXPECT_EQ(Client()->CurrentPage()->windowTitle().toStdString(), "Untitled");
    EXPECT_EQ(BarTitles(),
              (std::vector<std::string>{"&File", "&Edit", "&View", "&Insert", "For&mat", "&Color",
                                        "&Link", "Web &Publish", "&Window", "&Help"}));
    // The page menu goes with the last page window.
    ASSERT_TRUE(Frame()->RouteCommand(CM_WINDOWCLOSEALL));
    // A closed page window is only marked for deletion, so the count is taken after the pending
    // deletions have run.
    Settle();
    EXPECT_EQ(PageCount(), 0);
    EXPECT_EQ(BarTitles(), (std::vector<std::string>{"&File", "&Help"}));
    ASSERT_TRUE(Frame()->RouteCommand(CM_FILENEW));
    // Two menus of the main window, File and Help, and the page's eight between them make ten
    // again.
    EXPECT_EQ(BarTitles().size(), 10u);
}

// MenuItem runs the enablers before it searches, so the text read here is the one the enabler gave
// the item.
TEST_F(Shell, AnEnablerThatNamesItsItemChangesTheMenuText)
{
    Start();
    // A page without a background picture offers to show one, greyed.
    QAction* item = MenuItem(CM_COLORSHOWBACKGROUND);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), "Show background image");
    EXPECT_FALSE(item->isEnabled());
}

TEST_F(Shell, TheFileAndHelpMenusHaveTheirItemsAndStates)
{
    Start();
    Frame()->RefreshMenu();
    // The two separators side by side before Exit enclose the place of the recent files, which is
    // empty here. With entries in the list, they appear between the two.
    EXPECT_EQ(Items(Frame()->FilePopup()),
              (std::vector<std::string>{
                  "&New\tCtrl+N", "&Open...\tCtrl+O", "&Close", "-", "&Save\tCtrl+S", "Save &As...",
                  "Save &text only...", "-", "Import text file...", "-", "&Print...", "-",
                  "Web page title...", "Web page password...", "-", "-", "E&xit\tAlt+F4"}));
    // Help stands last on the bar, after the page's menus, so it is taken from the back and not by
    // a fixed index.
    EXPECT_EQ(Items(Frame()->MenuBarPopups().back()),
              (std::vector<std::string>{"&Contents", "Search for Help on", "&How to Use Help", "-",
                                        "&About Quillfen..."}));
    // Save follows the modified mark; the new page has none.
    kvadWindowView* view = Client()->CurrentPage()->View();
    EXPECT_FALSE(MenuItem(CM_FILESAVE)->isEnabled());
    view->SetModified();
    // Looked up again and not kept from above, because the lookup is what brings the enabled state
    // up to date.
    EXPECT_TRUE(MenuItem(CM_FILESAVE)->isEnabled());
    EXPECT_TRUE(MenuItem(CM_FILEOPEN)->isEnabled());
    EXPECT_TRUE(MenuItem(CM_WINDOWTILE)->isEnabled());
    // The Window pop-up's commands.
    QMenu* window = Frame()->MenuBarPopups()[8];
    // Index 8 counts from File at 0 in the merged bar. The title check stops the test if the order
    // of the menus changes, before the wrong menu is examined.
    ASSERT_EQ(window->title().toStdString(), "&Window");
    std::vector<int> ids;
    for (QAction* action : window->actions())
        ids.push_back(action->data().toInt());
    // Then a separator and the one open page, which are no commands, under
    // the title the page has when the menu opens.
    emit window->aboutToShow();
    ids.clear();
    for (QAction* action : window->actions())
        ids.push_back(action->data().toInt());
    // The two zeros are the separator and the page's item: neither carries a command id, and
    // missing data reads as 0.
    EXPECT_EQ(ids, (std::vector<int>{CM_WINDOWCASCADE, CM_WINDOWTILE, CM_WINDOWARRANGEICONS,
                                     CM_WINDOWCLOSEALL, 0, 0}));
    EXPECT_TRUE(window->actions()[4]->isSeparator());
    // A page's item is its place in the list as the mnemonic digit, then the window title. The
    // first page titled Untitled gives "&1 Untitled".
    EXPECT_EQ(window->actions()[5]->text().toStdString(),
              "&1 " + Client()->CurrentPage()->windowTitle().toStdString());
}

TEST_F(Shell, TheToolBarHasEighteenButtonsThatFollowTheirEnablers)
{
    Start();
    TTipControlBar* bar = Frame()->ToolBarWindow();
    // The global pointer and the frame's tool bar must be one object. Both sides go through void
    // pointers so that only the addresses are compared.
    ASSERT_EQ(static_cast<void*>(ToolBar), static_cast<void*>(bar));
    const std::vector<int> expected = {
        CM_FILENEW,      CM_FILEOPEN,       CM_FILESAVE,    CM_EDITCUT,    CM_EDITCOPY,
        CM_EDITPASTE,    CM_VIEWBROWSER,    CM_INSERTTEXT,  CM_INSERTRULE, CM_INSERTIMAGE,
        CM_INSERTLIST,   CM_INSERTLISTITEM, CM_TOOLBOLD,    CM_TOOLITALIC, CM_FORMATCENTER,
        CM_EDITSPELLING, CM_PUBLISHUPDATE,  CM_HELPCONTENTS};
    std::vector<int> ids;
    for (kvadButtonGadget* button : bar->Buttons()) {
        ids.push_back(button->GetCommand());
        EXPECT_FALSE(button->Action()->icon().isNull()) << button->GetCommand();
        // Bold, italic and centre show a state of the text and stay down while it holds. The other
        // buttons only start a command, so they must not be toggles.
        const bool toggle = button->GetCommand() == CM_TOOLBOLD ||
                            button->GetCommand() == CM_TOOLITALIC ||
                            button->GetCommand() == CM_FORMATCENTER;
        EXPECT_EQ(button->IsToggle(), toggle) << button->GetCommand();
    }
    EXPECT_EQ(ids, expected);
    // The global pointers to single buttons are set when the bar is built. BackgroundButton stays
    // null because the bar has no button for that command, so code using it has to allow for null.
    EXPECT_EQ(BoldButton, bar->FindButton(CM_TOOLBOLD));
    EXPECT_EQ(ItalicButton, bar->FindButton(CM_TOOLITALIC));
    EXPECT_EQ(CenterButton, bar->FindButton(CM_FORMATCENTER));
    EXPECT_EQ(SpellingButton, bar->FindButton(CM_EDITSPELLING));
    EXPECT_EQ(BackgroundButton, nullptr);
    // Hints: the status part and the tip part of the string.
    QAction* save = bar->FindButton(CM_FILESAVE)->Action();
    EXPECT_EQ(save->statusTip().toStdString(), "Saves this document");
    EXPECT_EQ(save->toolTip().toStdString(), "Save");

    Frame()->UpdateToolBarStates();
    EXPECT_TRUE(bar->FindButton(CM_FILENEW)->GetEnabled());
    EXPECT_FALSE(bar->FindButton(CM_FILESAVE)->GetEnabled());
    // The page's text is selected, with no characters to cut.
    EXPECT_FALSE(bar->FindButton(CM_EDITCUT)->GetEnabled());
    EXPECT_TRUE(bar->FindButton(CM_TOOLBOLD)->GetEnabled());
    BoldButton->SetButtonState(TButtonGadget::Down);
    EXPECT_EQ(BoldButton->GetButtonState(), TButtonGadget::Down);
    // Without a page, the page's buttons grey.
    Frame()->RouteCommand(CM_WINDOWCLOSEALL);
    // Button states change only when they are updated, so the page must be gone first and the
    // update must follow. New, Open and Help do not need a page; the enablers for the page's
    // commands go with it.
    Settle();
    Frame()->UpdateToolBarStates();
    EXPECT_FALSE(bar->FindButton(CM_EDITCUT)->GetEnabled());
    EXPECT_FALSE(bar->FindButton(CM_TOOLBOLD)->GetEnabled());
    EXPECT_TRUE(bar->FindButton(CM_FILEOPEN)->GetEnabled());
    EXPECT_TRUE(bar->FindButton(CM_HELPCONTENTS)->GetEnabled());
}

TEST_F(Shell, WithoutToolTipsTheHintsShowOnlyWhileAButtonIsHeld)
{
    // Written before Start, so that the tool bar comes up in the mode without tips.
    TAppData::Set(sidUseToolTips, 0);
    Start();
    TTipControlBar* bar = Frame()->ToolBarWindow();
    EXPECT_EQ(bar->GetHintMode(), TTipControlBar::PressHints);
    // QAction falls back to the item's own text when no tip is set, so a tip equal to the text
    // also counts as having none.
    EXPECT_TRUE(bar->FindButton(CM_FILENEW)->Action()->toolTip().isEmpty() ||
                bar->FindButton(CM_FILENEW)->Action()->toolTip() ==
                    bar->FindButton(CM_FILENEW)->Action()->text());
    // A disabled button ignores the mouse, so the enablers run before the press.
    Frame()->UpdateToolBarStates();
    QToolButton* button = bar->ButtonWidget(CM_FILENEW);
    ASSERT_NE(button, nullptr);
    // Press and release are sent separately because the hint exists only between them. The release
    // completes the click and so also carries out the command.
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(Frame()->StatusBarWindow()->GetText(), "Creates a new document");
    QTest::mouseRelease(button, Qt::LeftButton);
    // The hint goes with the release; the new page that the click made then
    // shows its selected element there.
    EXPECT_NE(Frame()->StatusBarWindow()->GetText(), "Creates a new document");
}

TEST_F(Shell, AcceleratorsReachTheirCommandsAndThePageTableWins)
{
    Start();
    QWidget* view = Client()->CurrentPage()->ViewWidget();
    ASSERT_EQ(QApplication::focusWidget(), view);
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier,
                                alt = Qt::AltModifier;
    // Commands the view carries out are seen by what they do to the page.
    // New elements go at the end of the page: nothing asks before or after.
    kvadWindowView* current = Client()->CurrentPage()->View();
    ASSERT_NE(current, nullptr);
    TStorageObjectMain* root = current->GetRoot();
    // With the page root selected there is no element to insert beside, which is why the first
    // rows find their new element at the end of the page.
    root->Select();
    // Switches off the question before a delete, which would otherwise use up the answer scripted
    // for the list item.
    TAppData::Set(sidNotifyOnDelete, 0);
    TScriptedDialogs dialogs;
    dialogs.ThenPress(TBAInsertDlg::IdAfter); // the new list item after the first
    TStorageObject* rule = nullptr;
    // The rows run in order, each on the page the one before left. Ctrl+R appends a rule,
    // Ctrl+Delete removes it and keeps it for undo, and Alt+Backspace brings it back as the last
    // child. Ctrl+Shift+L then appends a list, and Ctrl+L gives that list its second item. Moving
    // a row breaks the checks of those after it.
    struct Row {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int command; // 0: the view carries it out
        std::function<bool()> done;
    } rows[] = {
        // The page's table before Reload in table 100.
        {Qt::Key_R, ctrl, 0,
         [&] {
             rule = root->GetChildren().back();
             return rule->GetKind() == ekHR;
         }},
        // The same before the spare of table 100.
        {Qt::Key_Delete, ctrl, 0, [&] { return root->GetUndoElement() == rule; }},
        {Qt::Key_Backspace, alt, 0,
         [&] { return root->GetChildren().back() == rule; }}, // table 100
        {Qt::Key_L, ctrl | shift, 0,
         [&] { return root->GetChildren().back()->GetKind() == ekList; }},
        {Qt::Key_L, ctrl, 0, [&] { return root->GetChildren().back()->GetChildren().size() == 2; }},
        // The application's: the virtual keyboard opens.
        {Qt::Key_K, ctrl, 0,
         [&] {
             TVirtualKeyboardDlg* keyboard = kvadApp::Instance()->GetVirtualKeyboard();
             return keyboard != nullptr && keyboard->IsWindowOpen();
         }},
    };
    for (const Row& row : rows) {
        Key(view, row.key, row.modifiers);
        if (row.done) {
            EXPECT_TRUE(row.done()) << row.key;
        }
    }
    // The single scripted answer was used, so Ctrl+L did ask where its item goes and no key left
    // an answer over.
    EXPECT_EQ(dialogs.Pending(), 0u);

    // Outside the page window only table 100 is asked.
    view->clearFocus();
    // Sent to the main window with no page focused, so the page's own table does not get the key.
    // Ctrl+R therefore means Reload here, and no longer a new rule.
    Key(Frame(), Qt::Key_Delete, ctrl); // a spare: handled nowhere
    Key(Frame(), Qt::Key_R, ctrl);      // Reload, grey for an untitled page
    EXPECT_EQ(PageCount(), 1);

    const std::string path = MakeFile("page.htm");
    fApp->OpenDroppedFiles({TFileDrop(path, 10, 10, true)});
    ASSERT_EQ(PageCount(), 2);
    // The dropped page took the focus. Without clearing it, Ctrl+R would go through the page's
    // table again and insert a rule.
    QApplication::focusWidget()->clearFocus();
    // Reload forgets a pending delete of the page it reads again.
    kvadWindowView* page = Client()->CurrentPage()->View();
    ASSERT_NE(page, nullptr);
    // Reloading an unchanged file leaves nothing to see on the page, so a pending delete is
    // planted as a marker that only the reload removes.
    page->RequestDelete();
    Key(Frame(), Qt::Key_R, ctrl);
    EXPECT_FALSE(page->IsDeletePending()) << "Ctrl+R reloads the page";
    Key(Frame(), Qt::Key_N, ctrl);
    // The start page, the dropped page and the new one: Ctrl+N came from table 100.
    EXPECT_EQ(PageCount(), 3);
}

TEST_F(Shell, CommandsStillToComeSayTheyAreNotThereYet)
{
    Start();
    // The virtual keyboard's command opens its window and greys while it is open.
    ASSERT_TRUE(Frame()->RouteCommand(CM_INSERTCHARACTERS));
    ASSERT_NE(fApp->GetVirtualKeyboard(), nullptr);
    EXPECT_TRUE(fApp->GetVirtualKeyboard()->IsWindowOpen());
    // QueryCommand asks the enabler for the state without running the command. The command stays
    // grey for as long as the window is open, so there is no second keyboard window.
    EXPECT_FALSE(Frame()->QueryCommand(CM_INSERTCHARACTERS).IsEnabled());
    fApp->GetVirtualKeyboard()->close();
    EXPECT_TRUE(Frame()->QueryCommand(CM_INSERTCHARACTERS).IsEnabled());
    // A spare reaches no handler at all and stays grey.
    EXPECT_FALSE(Frame()->RouteCommand(CM_EDITSPARE));
    EXPECT_FALSE(Frame()->QueryCommand(CM_EDITSPARE).IsEnabled());
}

TEST_F(Shell, OpenAndImportUseTheirDialogsAndTemplates)
{
    Start();
    fChoice = MakeFile("notes.txt", "plain text\n");
    ASSERT_TRUE(Frame()->RouteCommand(CM_FILEOPEN));
    ASSERT_EQ(fDialogs.size(), 1u);
    // Descriptions and patterns alternate, separated by bars: three pairs, one for each kind of
    // file offered. The order matters, since a dialog normally starts on the first pair.
    EXPECT_EQ(fDialogs[0].filter, "HTML files (*.html, *htm)|*.html;*.htm|Template files "
                                  "(*.tpl)|*.tpl|Text files (*.txt)|*.txt");
    EXPECT_EQ(fDialogs[0].defaultExt, "HTML");
    EXPECT_EQ(fDialogs[0].title, "");
    // Only these three flags are picked out and required; the program may set others without
    // failing the test.
    EXPECT_EQ(fDialogs[0].flags & (OFN_HIDEREADONLY | OFN_CREATEPROMPT | OFN_LONGNAMES),
              unsigned(OFN_HIDEREADONLY | OFN_CREATEPROMPT | OFN_LONGNAMES));
    // Open takes the first template whatever the extension. A text file
    // leaves its page without a path: the page is the newest document.
    ASSERT_FALSE(fApp->GetDocManager().GetDocuments().empty());
    TFileDocument* opened = fApp->GetDocManager().GetDocuments().back().get();
    EXPECT_EQ(opened->GetDocPath(), "");
    EXPECT_EQ(&opened->GetTemplate(), &kvadApp::GetDocTemplate(0));

    fChoice = MakeFile("more.txt", "more\n");
    ASSERT_TRUE(Frame()->RouteCommand(CM_FILEIMPORTTEXT));
    ASSERT_EQ(fDialogs.size(), 2u);
    EXPECT_EQ(fDialogs[1].title, "Import Text File");
    EXPECT_EQ(fDialogs[1].filter, "Text files (*.txt)|*.txt");
    EXPECT_EQ(fDialogs[1].defaultExt, "TXT");
    TFileDocument* imported = fApp->GetDocManager().GetDocuments().back().get();
    // The import made a document of its own and did not reuse the one opened before. Its template
    // is number 2, while the text file that came through Open got number 0: the command decides,
    // not the extension.
    ASSERT_NE(imported, opened);
    EXPECT_EQ(&imported->GetTemplate(), &kvadApp::GetDocTemplate(2));

    // A cancelled dialog changes nothing.
    fChoice.clear();
    const int pages = PageCount();
    Frame()->RouteCommand(CM_FILEOPEN);
    EXPECT_EQ(PageCount(), pages);
}

// The index counts from 0 and the label from 1, so index 5 shows 6. A menu takes a single
// ampersand as the mark of a mnemonic, so each one in the path is doubled: "R&D" becomes "R&&D",
// and the two in "a&&b" become four.
TEST(RecentFileItems, TheDigitABlankAndThePathWithItsAmpersandsDoubled)
{
    struct Row {
        int index;
        const char* path;
        const char* text;
    } rows[] = {
        {0, "/pages/index.htm", "1 /pages/index.htm"},
        {5, "/pages/R&D/a&&b.htm", "6 /pages/R&&D/a&&&&b.htm"},
        {1, "index.htm", "2 index.htm"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(RecentFileItemText(row.index, row.path), row.text) << row.path;
}

TEST_F(Shell, RecentFilesComeAndGoWithTheirPages)
{
    Start();
    const std::string a = MakeFile("a.htm");
    const std::string b = MakeFile("R&D.htm");
    // The latest file added stands first, so b, added second, becomes entry 1 and a entry 2.
    TAppData::AddRecentFile(a);
    TAppData::AddRecentFile(b);
    Frame()->RefreshMenu();
    // Each refresh has to replace the recent entries and their separator, not add them again. A
    // second run shows that, because the tail compared below would otherwise be longer.
    Frame()->RefreshMenu(); // a second refresh changes nothing
    std::vector<std::string> items = Items(Frame()->FilePopup());
    // Guards the step back from the end below, which would be undefined on a shorter list.
    ASSERT_GE(items.size(), 5u);
    std::vector<std::string> tail(items.end() - 5, items.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"-", "1 " + fFolder + "/R&&D.htm", "2 " + a, "-",
                                              "E&xit\tAlt+F4"}));
    // The item just before the tail is the last fixed one, which proves that no extra separator or
    // leftover entry stands between them.
    EXPECT_EQ(items[items.size() - 6], "Web page password...");

    // Entry 1 opens and leaves the list until its window closes.
    Frame()->MenuCommand(CM_FILERECENT1);
    ASSERT_NE(fApp->GetDocManager().FindDocument(b), nullptr);
    // Opening a file makes its folder the current directory. That is the change TearDown undoes.
    EXPECT_EQ(GetCurrentDir(), fFolder);
    Frame()->RefreshMenu();
    items = Items(Frame()->FilePopup());
    // One entry fewer, so the tail is four items long, and the remaining file moves up from number
    // 2 to number 1.
    tail.assign(items.end() - 4, items.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"-", "1 " + a, "-", "E&xit\tAlt+F4"}));

    // The closing page hands its path back to the list, at the front. The tail compared below is
    // therefore the same as before the file was opened.
    Client()->CurrentPage()->close();
    Settle();
    Frame()->RefreshMenu();
    items = Items(Frame()->FilePopup());
    tail.assign(items.end() - 5, items.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"-", "1 " + fFolder + "/R&&D.htm", "2 " + a, "-",
                                              "E&xit\tAlt+F4"}));
}

TEST_F(Shell, DroppedFilesOpenByTheirTemplatesOnce)
{
    Start();
    const std::string htm = MakeFile("index.htm");
    const std::string html = MakeFile("index.html");
    const std::string txt = MakeFile("notes.txt", "notes\n");
    // Maximised on purpose, so that restoring the window on a drop can be seen.
    Frame()->showMaximized();
    // Five URLs with different fates: a page, a second page under the .html extension, a text
    // file, the first page once more and a web address. They are sent in one drop to show that a
    // refused entry does not stop those after it.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(htm)),
                  QUrl::fromLocalFile(QString::fromStdString(html)),
                  QUrl::fromLocalFile(QString::fromStdString(txt)),
                  QUrl::fromLocalFile(QString::fromStdString(htm)),
                  QUrl("http://example.com/x.htm")});
    // The toolkit hands a drop only to the window that took the drag's entry.
    QDragEnterEvent enter(QPoint(50, 80), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Sent straight to the main window, without a real drag. The handler must accept the entry, or
    // the drop below would not stand for anything a user can do.
    QCoreApplication::sendEvent(Frame(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 80), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Frame(), &drop);
    EXPECT_FALSE(Frame()->isMaximized()) << "a drop restores the main window first";
    // Of the five URLs two open a page: index.html is not opened, the repeated index.htm does not
    // open twice and the web address is no local file. With the start page that makes three.
    EXPECT_EQ(PageCount(), 3); // the start page, index.htm, notes.txt
    TFileDocument* page = fApp->GetDocManager().FindDocument(htm);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(&page->GetTemplate(), &kvadApp::GetDocTemplate(0));
    EXPECT_EQ(fApp->GetDocManager().FindDocument(html), nullptr);
    // An imported text file leaves its page without a path, so that the
    // first Save asks for a name: the page is found by its template.
    EXPECT_EQ(fApp->GetDocManager().FindDocument(txt), nullptr);
    const TFileDocument* text = nullptr;
    // Template 2 identifies the imported text. No other document here uses it, so the last match
    // is also the only one.
    for (const auto& document : fApp->GetDocManager().GetDocuments())
        if (&document->GetTemplate() == &kvadApp::GetDocTemplate(2))
            text = document.get();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetTitle(), "Untitled");
    // The view imported the text: the page holds it and counts as changed.
    kvadWindowView* view = text->GetFirstView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsModified());
    EXPECT_FALSE(view->GetRoot()->GetChildren().empty());
}

TEST_F(Shell, HelpModeAnswersOneCommandWithItsTopic)
{
    Start();
    Key(Focused(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(fApp->IsHelpMode());
    // In help mode the command turns into one request for its topic, with the command id as the
    // context number, and the mode ends with it. Both halves are checked: no page is added now,
    // and the same command adds one the second time.
    Frame()->MenuCommand(CM_FILENEW);
    ASSERT_EQ(fHelpCalls.size(), 1u);
    EXPECT_EQ(fHelpCalls[0].command, unsigned(HELP_CONTEXT));
    EXPECT_EQ(fHelpCalls[0].data, unsigned(CM_FILENEW));
    EXPECT_EQ(PageCount(), 1) << "the command is not carried out";
    EXPECT_FALSE(fApp->IsHelpMode());
    Frame()->MenuCommand(CM_FILENEW);
    EXPECT_EQ(PageCount(), 2) << "the next command runs";

    // Escape leaves help mode; an accelerator key in help mode runs its command.
    Key(Focused(), Qt::Key_F1, Qt::ShiftModifier);
    // Accelerators bypass the question of help, so the new page appears and the mode stays on
    // until Escape ends it.
    Key(Focused(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(PageCount(), 3);
    EXPECT_TRUE(fApp->IsHelpMode());
    Key(Focused(), Qt::Key_Escape);
    EXPECT_FALSE(fApp->IsHelpMode());

    // F1 held while a tool-bar button is clicked.
    SetKeyStateHandler([](int key) { return key == VK_F1; });
    // Open must be enabled to take the click. The key state handler reports F1 as held for as long
    // as it is installed, although no key event is sent.
    Frame()->UpdateToolBarStates();
    QTest::mouseClick(Frame()->ToolBarWindow()->ButtonWidget(CM_FILEOPEN), Qt::LeftButton);
    // Cleared before the next key, or F1 would still count as held.
    SetKeyStateHandler({});
    EXPECT_EQ(fHelpCalls.back().command, unsigned(HELP_CONTEXT));
    EXPECT_EQ(fHelpCalls.back().data, unsigned(CM_FILEOPEN));
    // No file dialog was asked for, so the click brought up help in place of the command.
    EXPECT_TRUE(fDialogs.empty());

    // F1 alone shows the contents and does not count as the Help menu's use.
    Key(Focused(), Qt::Key_F1);
    // The key asks for HELP_CONTENTS, while the Contents item of the Help menu asks for
    // HELP_FINDER. Only the menu sets HelpUsed, so the key leaves it at 0 and no quit is sent.
    EXPECT_EQ(fHelpCalls.back().command, unsigned(HELP_CONTENTS));
    EXPECT_EQ(kvadApp::HelpUsed, 0);
    EXPECT_EQ(HelpCallsOf(HELP_QUIT), 0);
}

TEST_F(Shell, TheHelpMenuStartsTheEngineThatQuitsWithTheProgram)
{
    Start();
    struct Row {
        int command;
        unsigned helpCommand;
    } rows[] = {{CM_HELPCONTENTS, HELP_FINDER},
                {CM_HELPHOWTOUSE, HELP_HELPONHELP},
                {CM_HELPSEARCH, HELP_PARTIALKEY}};
    for (const Row& row : rows) {
        Frame()->MenuCommand(row.command);
        EXPECT_EQ(fHelpCalls.back().command, row.helpCommand) << row.command;
    }
    // Three uses leave the value at 1: it is a flag that help was used, not a count.
    EXPECT_EQ(kvadApp::HelpUsed, 1);
    Frame()->close();
    // The close sends a single quit, however many topics were shown, and sends it because HelpUsed
    // was set.
    EXPECT_EQ(HelpCallsOf(HELP_QUIT), 1);
}

TEST_F(Shell, ThePlacementIsStoredAtClose)
{
    Start();
    // setGeometry places the area inside the frame, so 120 and 90 are not the numbers expected in
    // the settings. Those come from frameGeometry, read after the pending events have let the
    // platform place its frame.
    Frame()->setGeometry(120, 90, 500, 350);
    QCoreApplication::processEvents();
    const QRect outer = Frame()->frameGeometry();
    // Without a visible frame, outer and inner rectangles would be equal and the checks below
    // could not tell which of the two is stored. The test stops here in that case.
    ASSERT_NE(outer.size(), QSize(500, 350)) << "the platform draws no frame";
    Frame()->close();
    // The frame's left and top, the size inside the frame.
    EXPECT_EQ(TAppData::Get(sidWindowLocationX), outer.left());
    EXPECT_EQ(TAppData::Get(sidWindowLocationY), outer.top());
    // The stored size is the 500 by 350 given above, without the frame, although the stored
    // position belongs to the frame. Restoring has to use the same mix.
    EXPECT_EQ(TAppData::Get(sidWindowSizeX), 500);
    EXPECT_EQ(TAppData::Get(sidWindowSizeY), 350);
    EXPECT_EQ(TAppData::Get(sidOpenMaximized), 0);
}

TEST_F(Shell, EveryRunOpensWhereAndAsLargeAsTheLastOneClosed)
{
    TAppData::Set(sidWindowLocationX, 30);
    TAppData::Set(sidWindowLocationY, 40);
    TAppData::Set(sidWindowSizeX, 600);
    TAppData::Set(sidWindowSizeY, 400);
    // One run could hide a small error. If the frame's corner were stored but used as the inner
    // corner, or the reverse, the window would shift by the frame's width at each start, and
    // repeated runs would show the drift.
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        Start();
        QCoreApplication::processEvents();
        // The position is compared with the frame and the size without it, as the close stores
        // them.
        EXPECT_EQ(Frame()->frameGeometry().topLeft(), QPoint(30, 40));
        EXPECT_EQ(Frame()->size(), QSize(600, 400));
        Frame()->close();
        // The next run reads what this one wrote.
        fApp.reset();
        // The old application must be gone completely before the next is made, since its windows
        // are deleted late.
        Settle();
        fApp = std::make_unique<kvadApp>(ProgramPath());
        // Read before the next Start, so these are the values the last close stored and not ones a
        // new window has written.
        EXPECT_EQ(TAppData::Get(sidWindowLocationX), 30);
        EXPECT_EQ(TAppData::Get(sidWindowLocationY), 40);
        EXPECT_EQ(TAppData::Get(sidWindowSizeX), 600);
        EXPECT_EQ(TAppData::Get(sidWindowSizeY), 400);
    }
}

TEST_F(Shell, AMaximisedMainWindowStoresOnlyThatItWasMaximised)
{
    // Values unlike any the maximised window would have, so that an overwrite at close shows up.
    TAppData::Set(sidWindowLocationX, 33);
    TAppData::Set(sidWindowSizeX, 444);
    Start();
    Frame()->showMaximized();
    QCoreApplication::processEvents();
    Frame()->close();
    EXPECT_EQ(TAppData::Get(sidOpenMaximized), 1);
    // The normal position and width survive, so a later start that is not maximised can return to
    // them.
    EXPECT_EQ(TAppData::Get(sidWindowLocationX), 33);
    EXPECT_EQ(TAppData::Get(sidWindowSizeX), 444);
}

TEST_F(Shell, PageWindowsOpenMaximisedBySetting20)
{
    Start();
    EXPECT_FALSE(Client()->CurrentPage()->isMaximized());
    // The setting is read when a page window opens, so a change while the program runs affects the
    // next page and leaves the open one as it is.
    TAppData::Set(sidMaximizeChild, 1);
    Frame()->RouteCommand(CM_FILENEW);
    EXPECT_TRUE(Client()->CurrentPage()->isMaximized());
}

TEST_F(Shell, APageWindowIsNeverNarrowerThanItsMargins)
{
    Start();
    // The least width is the sum of both margins: 200 + 200 = 400.
    TAppData::Set(sidLeftMargin, 200);
    TAppData::Set(sidRightMargin, 200);
    kvadMDIChild* page = Client()->CurrentPage();
    page->resize(450, 300);
    page->resize(400, 250);
    EXPECT_EQ(page->size(), QSize(400, 250)) << "a width equal to the sum is taken";
    // One below the sum. The resize is refused as a whole, so the height stays 250 and does not
    // become 200.
    page->resize(399, 200);
    EXPECT_EQ(page->size(), QSize(400, 250)) << "narrower keeps width and height";
    page->move(20, 30);
    // A move keeps the size, so the width rule must not hold it back.
    EXPECT_EQ(page->pos(), QPoint(20, 30)) << "moving still works";
    // The rule can also be asked without a window: it depends on the margin settings and the width
    // alone.
    EXPECT_TRUE(kvadMDIChild::AcceptsWidth(400));
    EXPECT_FALSE(kvadMDIChild::AcceptsWidth(399));
}

TEST_F(Shell, TwoPagesCascadedAndTiled)
{
    TAppData::Set(sidWindowSizeX, 900);
    TAppData::Set(sidWindowSizeY, 640);
    Start();
    // Removes the untitled start page, so that the two files are the only windows to be arranged.
    Frame()->RouteCommand(CM_WINDOWCLOSEALL);
    Settle();
    const std::string first = MakeFile(
        "first.htm", "<HTML><HEAD><TITLE>First</TITLE></HEAD><BODY><H1>A first page</H1>\n"
                     "<P>Some text of the first page, long enough to wrap at the window's edge "
                     "when the window is narrow.</P><HR><UL><LI>one<LI>two</UL></BODY></HTML>\n");
    const std::string second =
        MakeFile("second.htm", "<HTML><BODY BGCOLOR=\"#FFFFE0\"><H2>The second page</H2>\n"
                               "<P>Its own text.</P></BODY></HTML>\n");
    fApp->OpenDroppedFiles({TFileDrop(first, 0, 0, true), TFileDrop(second, 0, 0, true)});
    ASSERT_EQ(PageCount(), 2);
    // The list follows the order of opening, so first.htm is at 0 and second.htm at 1. The checks
    // below rely on that order.
    const QList<kvadMDIChild*> pages = Client()->PageWindows();

    Frame()->RouteCommand(CM_WINDOWCASCADE);
    QCoreApplication::processEvents();
    // Each later page of a cascade lies further right and further down than the one before.
    EXPECT_LT(pages[0]->pos().x(), pages[1]->pos().x());
    EXPECT_LT(pages[0]->pos().y(), pages[1]->pos().y());
    // Leaves a picture to look at; none of the checks reads it.
    Frame()->grab().save("/tmp/quillfen-cascade.png");

    Frame()->RouteCommand(CM_WINDOWTILE);
    QCoreApplication::processEvents();
    // Tiled windows may touch but must not overlap, whichever way the area is divided.
    EXPECT_FALSE(pages[0]->geometry().intersects(pages[1]->geometry()));
    Frame()->grab().save("/tmp/quillfen-tile.png");

    // Arrange Icons lines the minimised pages up along the bottom.
    pages[0]->showMinimized();
    pages[1]->showMinimized();
    Frame()->RouteCommand(CM_WINDOWARRANGEICONS);
    // A common bottom edge means that the icons stand in one row; the next check fixes their order
    // from left to right.
    EXPECT_EQ(pages[0]->geometry().bottom(), pages[1]->geometry().bottom());
    EXPECT_LT(pages[0]->x(), pages[1]->x());
}

namespace
{
// An inline picture as the text element sees one: only its kind matters here.
class TInlinePicture : public TStorageObject
{
  public:
    TInlinePicture() : TStorageObject(nullptr, nullptr) {}
    TElementKind GetKind() override { return ekImage; }
};
} // namespace

TEST_F(Shell, TheFormatPopupOpensWhatTheSelectedTextElementTakes)
{
    TAppData::Set(sidMaximizeChild, 1);
    Start();
    kvadWindowView* view = Client()->CurrentPage()->View();
    TStorageObjectMain* root = view->GetRoot();
    ASSERT_NE(root, nullptr);
    QMenu* format = Frame()->MenuBarPopups()[4];
    ASSERT_EQ(format->title().toStdString(), "For&mat");
    // Refreshes the menus and then reads items 0, 1 and 3 of the Format pop-up, passing over the
    // one at index 2. The refresh belongs inside, because each change of selection counts only
    // after it.
    auto states = [&] {
        Frame()->RefreshMenu();
        const QList<QAction*> items = format->actions();
        return std::vector<bool>{items[0]->isEnabled(), items[1]->isEnabled(),
                                 items[3]->isEnabled()};
    };
    // The page root itself is selected: no text, all three grey.
    root->Select();
    // With no text element selected there is no entry to offer, which is reported as -1.
    EXPECT_EQ(FormatPopupFor(view), -1);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));

    auto* text = new TStorageObjectText(root, view, 0);
    root->GetChildren().push_back(text);
    // A local object that ends before the page does, while the text keeps a pointer to it. That is
    // why the last step of the test clears the pointer.
    TInlinePicture picture;
    text->AppendChar('a', TCharData());
    // The picture takes up one character position like a letter; its character data points to the
    // object. The text is now a letter at position 0 and a picture at position 1.
    text->AppendChar('*', TCharData(&picture));
    // The container is made active first, then the text its selected child; only then does a
    // selection within the text count for the menu.
    root->SetActiveContainer(root);
    root->SetSelectedChild(text);
    text->SetSelection(0, 0);
    // At position 0, on the letter, without a range: only the first item is open.
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
    text->SetSelection(0, 1);
    // From 0 to 1 there is a range, so the second item takes over from the first.
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    text->SetSelection(1, 1);
    // At position 1, on the picture, the third item is the only one open.
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
    // The picture goes before the text that refers to it.
    text->GetCharData()[1].fObject = nullptr;
}

TEST_F(Shell, APageOpensFromTheMenuShowsItsTextAndIsSaved)
{
    Start();
    fChoice = MakeFile("hello.htm", "<HTML><BODY><P>Hello there</P></BODY></HTML>\n");
    Frame()->MenuCommand(CM_FILEOPEN);
    ASSERT_EQ(PageCount(), 2);
    kvadMDIChild* page = Client()->CurrentPage();
    // The page has no title element, so the window shows the file's name without its folder.
    EXPECT_EQ(page->windowTitle().toStdString(), "hello.htm");
    kvadWindowView* view = page->View();
    ASSERT_NE(view->GetRoot(), nullptr);
    EXPECT_FALSE(view->GetRoot()->GetChildren().empty());
    // Opening a page must not count as a change, so Save is grey until the page is marked.
    EXPECT_FALSE(MenuItem(CM_FILESAVE)->isEnabled());
    view->SetModified();
    ASSERT_TRUE(MenuItem(CM_FILESAVE)->isEnabled());
    // Triggering the action takes the same way as a click on the item. The document has a path, so
    // Save writes there without asking for a name.
    MenuItem(CM_FILESAVE)->trigger();
    EXPECT_FALSE(view->IsModified());
    EXPECT_EQ(view->GetDocPath(), fChoice);
    std::ifstream in(fChoice, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Finding the text at position 0 is a test for how the file starts. The source had a tag
    // straight after HTML and ended in a bare line feed, so the carriage return here shows that
    // the file was written anew; reading in binary keeps it visible.
    EXPECT_EQ(bytes.rfind("<HTML>\r\n", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("<BODY"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Hello there"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("</HTML>\r\n"), std::string::npos) << bytes;
}

TEST_F(Shell, ACancelledCloseQuestionKeepsEveryPageAndTheProgram)
{
    Start();
    Frame()->RouteCommand(CM_FILENEW);
    ASSERT_EQ(PageCount(), 2);
    // Only the second page is changed, so it is the only one with a reason to ask.
    Client()->PageWindows()[1]->View()->SetModified();
    int questions = 0;
    SetMessageBoxHandler([&](const std::string&, const std::string&, unsigned type) {
        ++questions;
        return (type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDCANCEL : DefaultMessageBoxAnswer(type);
    });
    Frame()->RouteCommand(CM_WINDOWCLOSEALL);
    Settle();
    // The unchanged page asks nothing and is still open afterwards, so the questions come before
    // any window closes. Were pages closed one by one, the first would already be gone when the
    // second refuses.
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(PageCount(), 2) << "one refusal keeps them all";
    Frame()->close();
    Settle();
    // Closing the program asks again about the same page, which makes two in all. The refusal
    // keeps both the main window and its pages.
    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(PageCount(), 2);
}

TEST_F(Shell, TheStatusBarShowsTheModeIndicators)
{
    Start();
    kvadTipStatusBar* bar = Frame()->StatusBarWindow();
    ASSERT_EQ(static_cast<TTipStatusBar*>(bar), StatusBar);
    struct Row {
        Qt::Key key;
        kvadTipStatusBar::TModeIndicator indicator;
        const char* text;
    } rows[] = {
        {Qt::Key_CapsLock, kvadTipStatusBar::CapsLock, "CAPS"},
        {Qt::Key_NumLock, kvadTipStatusBar::NumLock, "NUM"},
        {Qt::Key_ScrollLock, kvadTipStatusBar::ScrollLock, "SCRL"},
        {Qt::Key_Insert, kvadTipStatusBar::Overtype, "OVR"},
    };
    // Each mode starts off, goes on with the first press and off with the second. The rows
    // therefore leave the bar as they found it and do not depend on their order.
    for (const Row& row : rows) {
        ASSERT_NE(bar->ModePane(row.indicator), nullptr) << row.text;
        EXPECT_EQ(bar->ModePane(row.indicator)->text().toStdString(), row.text);
        EXPECT_FALSE(bar->IsModeOn(row.indicator)) << row.text;
        Key(Focused(), row.key);
        EXPECT_TRUE(bar->IsModeOn(row.indicator)) << row.text;
        Key(Focused(), row.key);
        EXPECT_FALSE(bar->IsModeOn(row.indicator)) << row.text;
    }
    // A hint string holds two parts divided by a line feed; the status bar shows only what comes
    // before it.
    bar->SetHintText("Status part\nTip part");
    EXPECT_EQ(bar->GetText(), "Status part");
}

TEST(QtKeys, KeysAndModifiersAsTheTablesNumberThem)
{
    // A key that the accelerator tables do not know gives 0, as the percent sign does here.
    struct Row {
        int qtKey;
        int virtualKey;
    } rows[] = {
        {Qt::Key_A, VK_A},           {Qt::Key_Z, VK_Z},
        {Qt::Key_0, VK_0},           {Qt::Key_F1, VK_F1},
        {Qt::Key_F7, VK_F7},         {Qt::Key_Delete, VK_DELETE},
        {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Backspace, VK_BACK},
        {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_CapsLock, VK_CAPITAL},
        {Qt::Key_Percent, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(VirtualKeyOf(row.qtKey), row.virtualKey) << row.qtKey;
    // The numeric pad's plus and minus are keys of their own; the main
    // keyboard's are no keys of the tables.
    struct PadRow {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int virtualKey;
    } padRows[] = {
        {Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier, VK_SUBTRACT},
        {Qt::Key_Plus, Qt::KeypadModifier | Qt::ControlModifier | Qt::ShiftModifier, VK_ADD},
        {Qt::Key_Minus, Qt::ControlModifier, 0},
        {Qt::Key_Plus, Qt::ShiftModifier, 0},
        {Qt::Key_5, Qt::KeypadModifier, VK_5},
        {Qt::Key_A, Qt::ControlModifier, VK_A},
    };
    for (const PadRow& row : padRows)
        EXPECT_EQ(VirtualKeyOf(row.qtKey, row.modifiers), row.virtualKey) << row.qtKey;
    EXPECT_EQ(AcceleratorModifiersOf(Qt::ControlModifier | Qt::ShiftModifier),
              unsigned(FCONTROL | FSHIFT));
    // The keypad modifier has no place among the accelerator flags and drops out, leaving only
    // Alt.
    EXPECT_EQ(AcceleratorModifiersOf(Qt::AltModifier | Qt::KeypadModifier), unsigned(FALT));
}

TEST_F(Shell, TypingAfterTheCaretLeftBoldTextTakesTheCaretsOwnStateAtOnce)
{
    Start();
    kvadMDIChild* page = Client()->CurrentPage();
    QWidget* typing = page->ViewWidget();
    typing->setFocus();
    QTest::keyClicks(typing, "Bold plain");
    auto* text = dynamic_cast<TStorageObjectText*>(page->View()->GetSelectedElement());
    ASSERT_NE(text, nullptr);
    // Makes characters 0 to 3, the word "Bold", bold directly in the data, so that the Bold button
    // has no part in it yet.
    for (int i = 0; i < 4; ++i)
        text->GetCharData()[std::size_t(i)].fStyle |= csBold;
    // The caret stands in the bold word long enough for the idle update to
    // put the Bold button down.
    Key(typing, Qt::Key_Home);
    // The caret now stands after the B, inside the bold word.
    Key(typing, Qt::Key_Right);
    QTest::qWait(300);
    ASSERT_NE(BoldButton, nullptr);
    ASSERT_EQ(BoldButton->GetButtonState(), TButtonGadget::Down);

    // Out of the bold word and typing at once, then 150 ms later: the button
    // has not followed yet, the characters are plain all the same.
    Key(typing, Qt::Key_End);
    QTest::keyClick(typing, 'x');
    // Half of the 300 ms that the test otherwise allows for the button to follow. The second
    // character is thus typed while the button may still show the old state.
    QTest::qWait(150);
    QTest::keyClick(typing, 'y');
    // Back into the bold word: what is typed there is bold at once.
    Key(typing, Qt::Key_Home);
    Key(typing, Qt::Key_Right);
    // Goes in after the B and turns "Bold" into "Boold".
    QTest::keyClick(typing, 'o');

    std::ostringstream out;
    int column = 0;
    text->WriteHtml(out, "", column);
    // The B element covers exactly the five letters of the changed word. The x and y typed at the
    // end lie outside it, although the button was down when typing began.
    EXPECT_EQ(out.str(), "<P><B>Boold</B> plainxy\n</P>\n");

    // From the bold word into a new list, typing at once.
    QTest::qWait(300);
    // The caret is still in the bold word, so the button is down again. Without that, the next
    // part could not show that the state is left behind.
    ASSERT_EQ(BoldButton->GetButtonState(), TButtonGadget::Down);
    TScriptedDialogs dialogs;
    dialogs.ThenPress(TBAInsertDlg::IdAfter);
    Key(typing, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClicks(typing, "Second");
    TStorageObject* item = page->View()->GetSelectedElement();
    ASSERT_NE(item, nullptr);
    // The typed text sits in a list item, so the caret did move into the new list before the first
    // character arrived.
    EXPECT_EQ(item->GetParent()->GetKind(), ekListItem);
    std::ostringstream second;
    column = 0;
    item->WriteHtml(second, "", column);
    // No bold tag: the state of the word left behind did not carry over into the new element.
    EXPECT_EQ(second.str(), "Second");
}

// The page window a widget lies in, or null.
static kvadMDIChild* PageOf(QWidget* widget)
{
    // Starts with the widget itself and goes up through its parents. A null widget gives null, so
    // the result of focusWidget can be passed in unchecked.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* page = qobject_cast<kvadMDIChild*>(w))
            return page;
    return nullptr;
}

TEST_F(Shell, TheWindowMenuListsTheOpenPagesAndCtrlF6StepsThroughThem)
{
    // Maximised pages hide one another: only the menu and the keys reach them.
    TAppData::Set(sidMaximizeChild, 1);
    Start();
    Frame()->RouteCommand(CM_WINDOWCLOSEALL);
    Settle();
    const std::string a = MakeFile("a.htm", "<P>A</P>");
    const std::string b = MakeFile("b.htm", "<P>B</P>");
    const std::string c = MakeFile("c.htm", "<P>C</P>");
    fApp->OpenDroppedFiles(
        {TFileDrop(a, 0, 0, true), TFileDrop(b, 0, 0, true), TFileDrop(c, 0, 0, true)});
    ASSERT_EQ(PageCount(), 3);
    const QList<kvadMDIChild*> pages = Client()->PageWindows();
    // Sends the signal that an opening menu sends, since that is when the page items are brought
    // up to date. Checked items are listed once more at the end, so one comparison covers the
    // items, their order and that exactly one is checked.
    auto shown = [&] {
        QMenu* window = Frame()->WindowPopup();
        EXPECT_NE(window, nullptr);
        // Fatal assertions work only in functions that return nothing, so the lambda reports the
        // null and leaves with an empty list.
        if (!window)
            return std::vector<std::string>();
        emit window->aboutToShow();
        std::vector<std::string> items = Items(window);
        for (QAction* action : window->actions())
            if (action->isChecked())
                items.push_back("checked " + action->text().toStdString());
        return items;
    };
    const std::vector<std::string> fixed = {"&Cascade", "&Tile", "Arrange &Icons", "C&lose All",
                                            "-"};
    auto expect = [&](const char* current) {
        std::vector<std::string> items = fixed;
        for (const char* item : {"&1 a.htm", "&2 b.htm", "&3 c.htm"})
            items.push_back(item);
        items.push_back(std::string("checked ") + current);
        return items;
    };
    // The page opened last is the current one.
    EXPECT_EQ(shown(), expect("&3 c.htm"));

    // Choosing a page from the menu brings it to the front with the focus.
    QMenu* window = Frame()->WindowPopup();
    for (QAction* action : window->actions())
        if (action->text() == "&1 a.htm")
            action->trigger();
    EXPECT_EQ(Client()->CurrentPage(), pages[0]);
    EXPECT_TRUE(pages[0]->isMaximized());
    EXPECT_EQ(PageOf(QApplication::focusWidget()), pages[0]);
    EXPECT_EQ(shown(), expect("&1 a.htm"));

    // Ctrl+F6 goes to the next page, round the end; Ctrl+Shift+F6 back.
    const struct {
        // From a.htm at 0, two steps forward reach 1 and 2 and the third goes round to 0. The
        // first step back goes round to 2 and the next reaches 1. Both ends are crossed once.
        Qt::KeyboardModifiers modifiers;
        int page;
    } steps[] = {{Qt::ControlModifier, 1},
                 {Qt::ControlModifier, 2},
                 {Qt::ControlModifier, 0},
                 {Qt::ControlModifier | Qt::ShiftModifier, 2},
                 {Qt::ControlModifier | Qt::ShiftModifier, 1}};
    for (const auto& step : steps) {
        // The focus widget is looked up for each step, because the step before has moved the focus
        // to another page.
        Key(Focused(), Qt::Key_F6, step.modifiers);
        EXPECT_EQ(Client()->CurrentPage(), pages[step.page]) << step.page;
        EXPECT_EQ(PageOf(QApplication::focusWidget()), pages[step.page]) << step.page;
    }
    EXPECT_EQ(shown(), expect("&2 b.htm"));
}

TEST_F(Shell, TheWindowMenuMakesItsPageItemsAgainOnlyWhenThePagesOrTheirTitlesChange)
{
    Start();
    Frame()->RouteCommand(CM_WINDOWCLOSEALL);
    Settle();
    const std::string a = MakeFile("a.htm", "<P>A</P>");
    const std::string b = MakeFile("b.htm", "<P>B</P>");
    fApp->OpenDroppedFiles({TFileDrop(a, 0, 0, true), TFileDrop(b, 0, 0, true)});
    ASSERT_EQ(PageCount(), 2);
    const QList<kvadMDIChild*> pages = Client()->PageWindows();
    // The page items as the opened menu shows them: each item and its text,
    // with the checked one marked.
    struct TPageItem {
        // Kept to recognise the item again: the same address in a later list means that the item
        // was not replaced.
        QAction* action;
        std::string text;
    };
    auto opened = [&] {
        std::vector<TPageItem> items;
        QMenu* window = Frame()->WindowPopup();
        EXPECT_NE(window, nullptr);
        if (!window)
            return items;
        emit window->aboutToShow();
        // Only page items can be checked, which separates them from the commands and the separator
        // above them.
        for (QAction* action : window->actions())
            if (action->isCheckable())
                items.push_back({action, (action->isChecked() ? "checked " : "") +
                                             action->text().toStdString()});
        return items;
    };
    auto texts = [](const std::vector<TPageItem>& items) {
        std::vector<std::string> out;
        for (const TPageItem& item : items)
            out.push_back(item.text);
        return out;
    };
    const std::vector<TPageItem> first = opened();
    ASSERT_EQ(texts(first), (std::vector<std::string>{"&1 a.htm", "checked &2 b.htm"}));

    // Another active page moves the check and keeps the items.
    Client()->ActivatePage(pages[0]);
    Settle();
    const std::vector<TPageItem> activated = opened();
    ASSERT_EQ(texts(activated), (std::vector<std::string>{"checked &1 a.htm", "&2 b.htm"}));
    // The texts were compared just before, so both lists have the same length and the index is
    // valid for each.
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(activated[i].action, first[i].action) << i;

    // A new title makes the items again.
    pages[1]->setWindowTitle("c.htm");
    const std::vector<TPageItem> renamed = opened();
    ASSERT_EQ(texts(renamed), (std::vector<std::string>{"checked &1 a.htm", "&2 c.htm"}));
    // The first page kept its title and still has a new item, so a single changed title replaces
    // the whole set.
    EXPECT_NE(renamed[0].action, first[0].action);

    // So does a page that closes.
    pages[1]->close();
    Settle();
    // One item is left, and the remaining page keeps its number and its check.
    EXPECT_EQ(texts(opened()), (std::vector<std::string>{"checked &1 a.htm"}));
}
