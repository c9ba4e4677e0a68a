// One session as a user has it, through the real main window offscreen: a new
// page, typing, a heading, a bold word, a rule, Save As, close, reopen from
// the recent files, reload, and the bytes the page is written as.
#include "document/TStorageObjectMain.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/TFileDialog.h"
#include "resources/CommandIds.h"
#include "resources/VirtualKeys.h"
#include "settings/TAppData.h"
#include "shell/TCommandSeam.h"
#include "shell/TTipControlBar.h"
#include "shell/kvadApp.h"
#include "shell/kvadMDIChild.h"
#include "shell/kvadMDIClient.h"
#include "shell/kvadMainFrame.h"
#include "shell/kvadViewWidget.h"
#include "shell/kvadWindowView.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace
{

class EndToEnd : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quillfen-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        fFolder = pattern;
        setenv("XDG_CONFIG_HOME", fFolder.c_str(), 1);
        fStartDir = GetCurrentDir();
        TAppData::ResetForTesting();
        ResetCommandNotYet();
        fOldDialog = SetFileDialogHandler([this](TFileDialogKind kind, TOpenSaveData& data) {
            ++fFileDialogs;
            if (kind != TFileDialogKind::Save || fChoice.empty())
                return false;
            data.fileName = fChoice;
            return true;
        });
        fOldBox = SetMessageBoxHandler(
            [this](const std::string& text, const std::string&, unsigned type) {
                fBoxes.push_back(text);
                return DefaultMessageBoxAnswer(type);
            });
        fApp = std::make_unique<kvadApp>(ProgramPath());
        TAppData::Set(sidOpenMaximized, 0);
        TAppData::Set(sidMaximizeChild, 0);
        fApp->InitInstance();
        Frame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    }
    void TearDown() override
    {
        fApp.reset();
        Settle();
        SetFileDialogHandler(fOldDialog);
        SetMessageBoxHandler(fOldBox);
        SetKeyStateHandler({});
        SetCurrentDir(fStartDir);
        TAppData::ResetForTesting();
        (void)std::system(("rm -rf '" + fFolder + "'").c_str());
    }

    kvadMainFrame* Frame() { return fApp->GetMainWindow(); }
    kvadMDIClient* Client() { return fApp->GetMDIClient(); }
    kvadMDIChild* Page() { return Client()->CurrentPage(); }
    QWidget* PageWidget()
    {
        QWidget* widget = Page()->ViewWidget();
        widget->setFocus();
        return widget;
    }
    static void Settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1)
    {
        // The text reads Shift and Ctrl from the key state, as for a real key.
        SetKeyStateHandler([modifiers](int vk) {
            return (vk == VK_SHIFT && (modifiers & Qt::ShiftModifier)) ||
                   (vk == VK_CONTROL && (modifiers & Qt::ControlModifier));
        });
        for (int i = 0; i < times; ++i)
            QTest::keyClick(PageWidget(), key, modifiers);
        SetKeyStateHandler({});
    }
    static std::string Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string fFolder, fStartDir, fChoice;
    int fFileDialogs = 0;
    std::vector<std::string> fBoxes;
    TFileDialogHandler fOldDialog;
    TMessageBoxHandler fOldBox;
    std::unique_ptr<kvadApp> fApp;
};

} // namespace

TEST_F(EndToEnd, APageTypedFormattedSavedClosedAndReopenedKeepsItsBytes)
{
    ASSERT_NE(Page(), nullptr);
    kvadWindowView* view = Page()->View();
    // A click into the empty page makes its first text; Enter breaks the line.
    QTest::keyClicks(PageWidget(), "Hello world first");
    Key(Qt::Key_Return);
    QTest::keyClicks(PageWidget(), "Second line");
    ASSERT_TRUE(Frame()->RouteCommand(CM_FORMATH1));
    // "Second" selected with the keys (Home stays on the caret's line), then
    // the tool-bar Bold.
    Key(Qt::Key_Home);
    Key(Qt::Key_Right, Qt::ShiftModifier, 6);
    // The button's own toggle says which way Bold goes, so it is clicked.
    Frame()->UpdateToolBarStates();
    QTest::mouseClick(Frame()->ToolBarWindow()->ButtonWidget(CM_TOOLBOLD), Qt::LeftButton);
    view->GetRoot()->Select();
    ASSERT_TRUE(Frame()->RouteCommand(CM_INSERTRULE));
    EXPECT_TRUE(view->IsModified());

    const std::string path = fFolder + "/page.htm";
    fChoice = path;
    ASSERT_TRUE(Frame()->RouteCommand(CM_FILESAVEAS));
    EXPECT_EQ(fFileDialogs, 1);
    EXPECT_FALSE(view->IsModified());
    EXPECT_EQ(view->GetDocPath(), path);
    const std::string expected =
        "<HTML>\r\n\r\n<HEAD>\r\n\r\n<TITLE>\r\nUntitled\r\n</TITLE>\r\n\r\n"
        "<META NAME = \"GENERATOR\" CONTENT = \"Quillfen from Tolvane\">\r\n"
        "</HEAD>\r\n\r\n<BODY VLink = \"#FF0000\">\r\n\r\n"
        "<H1>Hello world first<BR><B>Second</B> line\r\n</H1>\r\n\r\n"
        "<HR SIZE = \"1\" WIDTH = \"1%\" ALIGN = \"LEFT\">\r\n\r\n"
        "</BODY>\r\n\r\n</HTML>\r\n";
    EXPECT_EQ(Bytes(path), expected);

    // The closed page heads the recent files.
    ASSERT_TRUE(Frame()->RouteCommand(CM_FILECLOSE));
    Settle();
    ASSERT_NE(TAppData::GetRecentFile(0), nullptr);
    EXPECT_EQ(*TAppData::GetRecentFile(0), path);
    EXPECT_EQ(Client()->PageWindows().size(), 0u);
    ASSERT_TRUE(Frame()->RouteCommand(CM_FILERECENT1));
    Settle();
    ASSERT_NE(Page(), nullptr);
    view = Page()->View();
    EXPECT_EQ(view->GetDocPath(), path);
    EXPECT_FALSE(view->IsModified());
    // Read back and written again, the page is byte for byte the same.
    const std::string again = fFolder + "/again.htm";
    fChoice = again;
    ASSERT_TRUE(Frame()->RouteCommand(CM_FILESAVEAS));
    EXPECT_EQ(Bytes(again), expected);

    // Reload of an unchanged page reads the file again without asking.
    ASSERT_TRUE(Frame()->RouteCommand(CM_FILERELOAD));
    Settle();
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->View()->GetDocPath(), again);
    EXPECT_TRUE(fBoxes.empty()) << fBoxes.front();
}

TEST_F(EndToEnd, FindWrapsToTheStartOfThePageFromANewTextAtItsEnd)
{
    // Asking each child selects it, which moves the page's find position;
    // the wrap must still run up to where the search began.
    kvadWindowView* view = Page()->View();
    TStorageObjectMain* root = view->GetRoot();
    // Texts and rules in turn: "Apple", rule, "Pear", rule, "Plum".
    QTest::keyClicks(PageWidget(), "Apple");
    for (const char* word : {"Pear", "Plum"}) {
        root->Select();
        ASSERT_TRUE(Frame()->RouteCommand(CM_INSERTRULE));
        root->Select();
        QTest::keyClicks(PageWidget(), word);
    }
    ASSERT_EQ(root->GetChildren().size(), 5u);
    EXPECT_TRUE(root->FindNext("Pear", 0));
    EXPECT_EQ(view->GetSelectedElement(), root->GetChildren()[2]);
}
