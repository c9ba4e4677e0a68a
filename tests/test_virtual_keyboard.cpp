// The virtual keyboard: its buttons, the characters they type into the page,
// its help button and the place it keeps in the settings.

#include "dialogs/qt/TVirtualKeyboardDlg.h"
#include "document/TStorageObjectMain.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/THelpEngine.h"
#include "resources/CommandIds.h"
#include "resources/VirtualKeyboardTemplate.h"
#include "settings/TAppData.h"
#include "shell/kvadApp.h"
#include "shell/kvadMDIChild.h"
#include "shell/kvadMDIClient.h"
#include "shell/kvadMainFrame.h"
#include "shell/kvadViewWidget.h"
#include "text/TStorageObjectText.h"
#include "view/kvadWindowView.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

class VirtualKeyboard : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quillfen-vk-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        fFolder = pattern;
        setenv("XDG_CONFIG_HOME", fFolder.c_str(), 1);
        TAppData::ResetForTesting();
        fOldHelp = SetHelpHandler(
            [this](const std::string&, unsigned command, unsigned long data, const std::string&) {
                fHelpCalls.push_back({command, data});
                return true;
            });
        fOldBox = SetMessageBoxHandler([](const std::string&, const std::string&, unsigned type) {
            return DefaultMessageBoxAnswer(type);
        });
    }
    void TearDown() override
    {
        fApp.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        SetHelpHandler(fOldHelp);
        SetMessageBoxHandler(fOldBox);
        TAppData::ResetForTesting();
        (void)std::system(("rm -rf '" + fFolder + "'").c_str());
    }

    // The program with one new page that has the focus.
    void StartProgram()
    {
        fApp = std::make_unique<kvadApp>(ProgramPath());
        TAppData::Set(sidOpenMaximized, 0);
        TAppData::Set(sidMaximizeChild, 0);
        fApp->InitInstance();
        fApp->GetMainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fApp->GetMainWindow()));
        fApp->GetMDIClient()->CurrentPage()->ViewWidget()->setFocus();
        QCoreApplication::processEvents();
    }
    TStorageObjectText* PageText()
    {
        kvadWindowView* view = fApp->GetMDIClient()->CurrentPage()->View();
        return dynamic_cast<TStorageObjectText*>(view->GetSelectedElement());
    }

    struct THelpCall {
        unsigned command;
        unsigned long data;
    };
    std::string fFolder;
    std::vector<THelpCall> fHelpCalls;
    THelpHandler fOldHelp;
    TMessageBoxHandler fOldBox;
    std::unique_ptr<kvadApp> fApp;
};

} // namespace

TEST(VirtualKeyboardResource, SixteenColumnsOfButtonsWithTheirCharacters)
{
    const TDialogTemplate& t = VirtualKeyboardTemplate();
    EXPECT_EQ(t.id, 11);
    EXPECT_STREQ(t.caption, "International characters");
    EXPECT_EQ(t.cx, 257);
    EXPECT_EQ(t.cy, 97);
    ASSERT_EQ(t.controlCount, 96u);
    for (std::size_t i = 0; i < t.controlCount; ++i) {
        const TDialogControl& c = t.controls[i];
        const int column = int(i) % 16, row = int(i) / 16;
        EXPECT_EQ(c.id, 101 + 16 * row + column);
        EXPECT_EQ(c.kind, TControlKind::PushButton);
        EXPECT_EQ(c.x, 1 + 16 * column);
        EXPECT_EQ(c.y, 1 + 16 * row);
        EXPECT_EQ(c.cx, 15);
        EXPECT_EQ(c.cy, 15);
    }
    // Labels and codes: every button types its label but the two angle quotes.
    struct Row {
        int id;
        const char* label;
        unsigned code;
    } rows[] = {
        {101, "\xC0", 0xC0},  // the first letter
        {142, "\xE9", 0xE9},  // e acute
        {164, " \xFF", 0xFF}, // a blank before y diaeresis
        {165, "\xA1", 0xA1},  // the first symbol
        {175, "\xAB", 0x8B},  // the left double angle quote types 0x8B
        {177, "\xAD", 0xAD},  // the soft hyphen itself
        {191, "\xBB", 0x9B},  // the right double angle quote types 0x9B
        {195, "\xBF", 0xBF},  // the last character
        {196, "?", 0},        // help
    };
    for (const Row& row : rows) {
        EXPECT_STREQ(t.controls[row.id - 101].text, row.label) << row.id;
        EXPECT_EQ(VirtualKeyboardCode(row.id), row.code) << row.id;
    }
    for (int id = 101; id <= 195; ++id) {
        if (id == 175 || id == 191 || id == 164)
            continue;
        const std::string label = t.controls[id - 101].text;
        ASSERT_EQ(label.size(), 1u) << id;
        EXPECT_EQ(VirtualKeyboardCode(id), unsigned(static_cast<unsigned char>(label[0]))) << id;
    }
}

TEST_F(VirtualKeyboard, ButtonsTypeIntoThePageAndHelpTypesNothing)
{
    StartProgram();
    ASSERT_TRUE(fApp->ProcessCommand(CM_INSERTCHARACTERS));
    TVirtualKeyboardDlg* keyboard = fApp->GetVirtualKeyboard();
    ASSERT_NE(keyboard, nullptr);
    ASSERT_TRUE(keyboard->IsWindowOpen());
    ASSERT_NE(PageText(), nullptr);
    for (int id : {142, 175, 177, 191, 164})
        keyboard->Press(id);
    // Posted: nothing arrives before the clicks have been handled.
    EXPECT_EQ(PageText()->GetText().substr(0, 1), " ");
    QCoreApplication::processEvents();
    EXPECT_EQ(PageText()->GetText().substr(0, 5), "\xE9\x8B\xAD\x9B\xFF");

    kvadApp::HelpUsed = 0;
    keyboard->Press(196);
    QCoreApplication::processEvents();
    ASSERT_EQ(fHelpCalls.size(), 1u);
    EXPECT_EQ(fHelpCalls[0].command, unsigned(HELP_CONTEXT));
    EXPECT_EQ(fHelpCalls[0].data, 54u);
    EXPECT_EQ(kvadApp::HelpUsed, 1);
    EXPECT_EQ(PageText()->GetText().substr(0, 6), "\xE9\x8B\xAD\x9B\xFF ");
    EXPECT_TRUE(keyboard->IsWindowOpen());
}

TEST_F(VirtualKeyboard, KeepsItsPlaceInTheSettings)
{
    // The settings as after installation: no file yet.
    TAppData::Load(ProgramPath());
    QWidget frame;
    frame.show();
    TVirtualKeyboardDlg keyboard(&frame);
    // The first opening: both settings -1, the window centred.
    ASSERT_EQ(TAppData::Get(sidVKLocationX), -1);
    ASSERT_EQ(TAppData::Get(sidVKLocationY), -1);
    keyboard.Create();
    ASSERT_TRUE(keyboard.IsWindowOpen());
    const QSize screen = frame.screen()->geometry().size();
    const QRect outer = keyboard.frameGeometry();
    EXPECT_EQ(outer.left(), (screen.width() - outer.width()) / 2);
    EXPECT_EQ(outer.top(), (screen.height() - outer.height()) / 2);

    // Closing keeps the place; the next opening comes back to it, even
    // off the present screen.
    keyboard.move(5000, 37);
    keyboard.close();
    EXPECT_FALSE(keyboard.IsWindowOpen());
    EXPECT_EQ(TAppData::Get(sidVKLocationX), 5000);
    EXPECT_EQ(TAppData::Get(sidVKLocationY), 37);
    keyboard.Create();
    EXPECT_EQ(keyboard.frameGeometry().topLeft(), QPoint(5000, 37));

    // Closed while minimised: the place saved before stays.
    keyboard.move(120, 80);
    keyboard.showMinimized();
    ASSERT_TRUE(keyboard.isMinimized());
    keyboard.close();
    EXPECT_FALSE(keyboard.IsWindowOpen());
    EXPECT_EQ(TAppData::Get(sidVKLocationX), 5000);
    EXPECT_EQ(TAppData::Get(sidVKLocationY), 37);
}

TEST_F(VirtualKeyboard, IsPlacedBeforeItsWindowExists)
{
    // Under a window manager a place given to a window that exists but is not
    // framed yet is taken as its inside's; given before, it is the frame's,
    // as the stored place is. The offscreen frame is known at once, so what
    // is checked is that the place comes first.
    TAppData::Load(ProgramPath());
    TAppData::Set(sidVKLocationX, 300);
    TAppData::Set(sidVKLocationY, 200);
    QWidget frame;
    frame.show();
    TVirtualKeyboardDlg keyboard(&frame);
    keyboard.EnsureSetup();
    EXPECT_FALSE(keyboard.testAttribute(Qt::WA_WState_Created));
    EXPECT_EQ(keyboard.pos(), QPoint(300, 200));
    keyboard.Create();
    ASSERT_TRUE(keyboard.IsWindowOpen());
    EXPECT_EQ(keyboard.frameGeometry().topLeft(), QPoint(300, 200));
}

TEST_F(VirtualKeyboard, KeepsItsPlaceWhenTheProgramEndsWithItOpen)
{
    StartProgram();
    ASSERT_TRUE(fApp->ProcessCommand(CM_INSERTCHARACTERS));
    TVirtualKeyboardDlg* keyboard = fApp->GetVirtualKeyboard();
    ASSERT_NE(keyboard, nullptr);
    keyboard->move(70, 45);
    QCoreApplication::processEvents();
    fApp->GetMainWindow()->close();
    EXPECT_EQ(TAppData::Get(sidVKLocationX), 70);
    EXPECT_EQ(TAppData::Get(sidVKLocationY), 45);

    // The next run opens it there.
    fApp.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    StartProgram();
    ASSERT_TRUE(fApp->ProcessCommand(CM_INSERTCHARACTERS));
    ASSERT_NE(fApp->GetVirtualKeyboard(), nullptr);
    EXPECT_EQ(fApp->GetVirtualKeyboard()->frameGeometry().topLeft(), QPoint(70, 45));
}
