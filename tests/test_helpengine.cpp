// The help book installed beside the program and the help window over it:
// every command the menus, the tool bar and the keys send has its topic, and
// the window shows the topic, the contents, the index and closes on request.
#include "dialogs/qt/TLink3Dlg.h"
#include "platform/Paths.h"
#include "platform/THelpEngine.h"
#include "platform/qt/TQtHelpEngine.h"
#include "resources/CommandIds.h"
#include "resources/TAcceleratorResource.h"
#include "resources/TMenuResource.h"
#include "shell/kvadApp.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace
{

// The source tree's book, as the build copies it beside the program.
std::string SourceRoot()
{
    return NormalizePath(std::string(QUILLFEN_TEST_DATA) + "/../../");
}
std::string BookFolder()
{
    return SourceRoot() + "help/";
}

void CollectCommands(const std::vector<TMenuItem>& items, std::set<int>& ids)
{
    for (const TMenuItem& item : items) {
        if (item.kind == TMenuItemKind::Command)
            ids.insert(item.id);
        else if (item.kind == TMenuItemKind::Popup)
            CollectCommands(item.items, ids);
    }
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(HelpBook, EveryCommandSentHasATopicThatExists)
{
    std::set<int> ids = {54, 155}; // the help buttons of the keyboard and preferences dialogs
    for (int menu : {int(kMenuMain), int(kMenuPage)})
        CollectCommands(TMenuResource::Load(menu)->Popups(), ids);
    for (int table : {kMainAcceleratorTable, kPageAcceleratorTable}) {
        for (const TAccelerator& key : *TAcceleratorResource::Load(table))
            ids.insert(key.command);
    }
    // The tool bar's toggles send commands of their own.
    ids.insert({19124, 19125});
    // The spares are handled nowhere and have nothing to explain.
    for (int spare : {105, 106, 24329})
        ids.erase(spare);
    for (int id : ids) {
        const std::string page = HelpTopicPage(BookFolder(), id);
        ASSERT_FALSE(page.empty()) << "no topic for " << id;
        const std::size_t hash = page.find('#');
        const std::string file = page.substr(0, hash);
        const std::string text = ReadText(BookFolder() + file);
        ASSERT_FALSE(text.empty()) << page;
        if (hash != std::string::npos) {
            const std::string anchor = "name=\"" + page.substr(hash + 1) + "\"";
            EXPECT_NE(text.find(anchor), std::string::npos) << page;
        }
    }
    EXPECT_EQ(HelpTopicPage(BookFolder(), 99999), "");
    EXPECT_FALSE(ReadText(BookFolder() + "usinghelp.htm").empty());
    EXPECT_FALSE(ReadText(BookFolder() + "contents.htm").empty());
}

TEST(HelpWindow, ShowsTopicsTheIndexAndClosesOnQuit)
{
    InstallQtHelpEngine();
    const std::string helpFile = SourceRoot() + "quillfen.hlp";
    EXPECT_EQ(HelpBookFolder(helpFile), BookFolder());

    EXPECT_TRUE(ShowHelpContext(helpFile, 24331));
    EXPECT_TRUE(IsHelpWindowOpen());
    EXPECT_EQ(HelpWindowPage(), "file.htm#cm_filenew");
    EXPECT_FALSE(ShowHelpContext(helpFile, 99999)) << "an unknown topic is not taken";
    EXPECT_EQ(HelpWindowPage(), "file.htm#cm_filenew");

    EXPECT_TRUE(CallHelpEngine(helpFile, HELP_HELPONHELP));
    EXPECT_EQ(HelpWindowPage(), "usinghelp.htm");
    EXPECT_TRUE(CallHelpEngine(helpFile, HELP_PARTIALKEY, 0, "Tool"));
    EXPECT_EQ(HelpWindowIndexKey(), "Tool");
    EXPECT_TRUE(CallHelpEngine(helpFile, HELP_FINDER));
    EXPECT_EQ(HelpWindowPage(), "contents.htm");

    EXPECT_TRUE(CallHelpEngine(helpFile, HELP_QUIT));
    EXPECT_FALSE(IsHelpWindowOpen());
    SetHelpHandler({});
}

TEST(HelpWindow, NoBookNoWindow)
{
    InstallQtHelpEngine();
    EXPECT_FALSE(ShowHelpContents("/nonexistent/folder/quillfen.hlp"));
    EXPECT_FALSE(IsHelpWindowOpen());
    SetHelpHandler({});
}

TEST(HelpWindow, HelpFromAModalDialogShowsAboveItAndTakesInput)
{
    InstallQtHelpEngine();
    const std::string helpFile = SourceRoot() + "quillfen.hlp";
    const std::string oldHelpFile = kvadApp::HelpFilePath;
    kvadApp::HelpFilePath = helpFile;
    QWidget main;
    main.resize(400, 300);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    std::string text;
    TLink3Dlg dialog(&main, &text);
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        // F1 in the dialog, as the window system delivers it.
        QTest::keyClick(dialog.windowHandle(), Qt::Key_F1);
        QWidget* help = HelpWindowWidget();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(HelpWindowPage(), HelpTopicPage(BookFolder(), CM_LINKTOURL));
        // Above the dialog, and active.
        EXPECT_EQ(help->windowHandle()->transientParent(), dialog.windowHandle());
        EXPECT_TRUE(QTest::qWaitForWindowActive(help));
        // Keys the window system delivers to it are taken while the dialog runs.
        EXPECT_TRUE(CallHelpEngine(helpFile, HELP_PARTIALKEY, 0, ""));
        for (char c : std::string("Tool"))
            QTest::keyClick(help->windowHandle(), c);
        EXPECT_EQ(HelpWindowIndexKey(), "Tool");
        EXPECT_TRUE(dialog.isVisible()) << "the dialog still runs";
        dialog.EndDialog(kIdCancel);
    });
    EXPECT_EQ(dialog.Execute(), kIdCancel);
    EXPECT_TRUE(ran);
    // The help stays when the dialog goes, a window of its own again.
    EXPECT_TRUE(IsHelpWindowOpen());
    EXPECT_TRUE(CallHelpEngine(helpFile, HELP_CONTENTS));
    EXPECT_EQ(HelpWindowWidget()->windowHandle()->transientParent(), nullptr);

    EXPECT_TRUE(CallHelpEngine(helpFile, HELP_QUIT));
    kvadApp::HelpFilePath = oldHelpFile;
    SetHelpHandler({});
}
