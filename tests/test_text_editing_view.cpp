// Editing text through a real view widget offscreen, with the desktop's
// fonts: clicks, drags and double clicks on the viewport and keys typed into
// the widget reach the text element through the view's routing.
#include "document/TManipulationObject.h"
#include "document/TStorageObjectList.h"
#include "document/TStorageObjectListItem.h"
#include "document/TStorageObjectMain.h"
#include "platform/KeyState.h"
#include "resources/CommandIds.h"
#include "resources/VirtualKeys.h"
#include "settings/TAppData.h"
#include "settings/TFontBuilder.h"
#include "shell/kvadApp.h"
#include "shell/kvadViewWidget.h"
#include "shell/kvadWindowView.h"
#include "text/TStorageObjectText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace
{

class TextEditingView : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        TAppData::ResetForTesting();
        TFontBuilder::Configure("Times New Roman", "Courier New", -16);
        kvadApp::CancelMove();
        fOldKeys = SetKeyStateHandler([this](int key) { return held.count(key) != 0; });
        widget = std::make_unique<kvadViewWidget>(std::make_unique<kvadWindowView>());
        widget->resize(400, 300);
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        view = widget->View();
        TStorageObjectMain* root = view->GetRoot();
        for (TStorageObject* child : std::vector<TStorageObject*>(root->GetChildren())) {
            root->RemoveChild(child);
            delete child;
        }
        text = new TStorageObjectText(root, view, pkP);
        root->GetChildren().push_back(text);
        for (char c : std::string("hello world"))
            text->AppendChar(c, text->GetCharData().back());
        view->LayoutPage();
        text->Select();
    }
    void TearDown() override
    {
        widget.reset();
        SetKeyStateHandler(fOldKeys);
        TAppData::ResetForTesting();
    }

    // A client point just right of the boundary before character index, on
    // the first line (the page is not scrolled).
    QPoint At(int index)
    {
        const int saved = text->GetCaret();
        const TPoint caret = text->MoveCaretTo(index, 1);
        text->MoveCaretTo(saved, 1);
        const TRect line = text->GetManipulationObjects()[4]->GetRect();
        return QPoint(caret.x + 1, (line.top + line.bottom) / 2);
    }
    QWidget* Client() { return widget->viewport(); }

    std::unique_ptr<kvadViewWidget> widget;
    kvadWindowView* view = nullptr;
    TStorageObjectText* text = nullptr;
    std::set<int> held;

  private:
    TKeyStateHandler fOldKeys;
};

} // namespace

TEST_F(TextEditingView, MouseAndKeysReachTheText)
{
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, At(2));
    EXPECT_EQ(view->GetSelectedElement(), text);
    EXPECT_EQ(text->GetCaret(), 2);

    // A drag from 0 to 5 selects "hello".
    QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, At(0));
    QTest::mouseMove(Client(), At(5));
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, At(5));
    EXPECT_EQ(text->GetSelStart(), 0);
    EXPECT_EQ(text->GetSelEnd(), 5);

    // Typing replaces the selection; a character code page 1252 lacks is
    // not typed, the euro sign is.
    QTest::keyClicks(widget.get(), "Hi");
    QTest::sendKeyEvent(QTest::Click, widget.get(), Qt::Key_unknown,
                        QString::fromUtf8("\xe2\x86\x92"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, widget.get(), Qt::Key_unknown,
                        QString::fromUtf8("\xe2\x82\xac"), Qt::NoModifier);
    EXPECT_EQ(text->GetText(), "Hi\x80 world ");
    EXPECT_EQ(text->GetCaret(), 3);

    // Shift+Left twice, then Backspace.
    held = {VK_SHIFT};
    QTest::keyClick(widget.get(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(widget.get(), Qt::Key_Left, Qt::ShiftModifier);
    held.clear();
    EXPECT_EQ(text->GetSelStart(), 3);
    EXPECT_EQ(text->GetSelEnd(), 1);
    QTest::keyClick(widget.get(), Qt::Key_Backspace);
    EXPECT_EQ(text->GetText(), "H world ");
    EXPECT_EQ(text->GetCaret(), 1);

    // A double click on "world" selects it (the first click of the pair
    // places the caret, as the desktop sends it).
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, At(4));
    QTest::mouseDClick(Client(), Qt::LeftButton, Qt::NoModifier, At(4));
    EXPECT_EQ(text->GetSelStart(), 2);
    EXPECT_EQ(text->GetSelEnd(), 7);

    // Enter breaks the line at the caret.
    QTest::keyClick(widget.get(), Qt::Key_Return);
    EXPECT_EQ(text->GetText(), "H world\r ");
    EXPECT_TRUE(view->IsModified());
}

TEST_F(TextEditingView, SelectingTheCurrentTextAgainKeepsItsWordInAListAsInAParagraph)
{
    // Every return of the focus to the page (after a menu or a dialog)
    // selects the current element again: a word highlighted in a list item
    // stays selected for the command that follows, as one in a paragraph.
    TStorageObjectMain* root = view->GetRoot();
    auto* list = new TStorageObjectList(root, view);
    root->GetChildren().push_back(list);
    auto* item = new TStorageObjectListItem(list, view);
    list->GetChildren().push_back(item);
    auto* inner = new TStorageObjectText(item, view, pkPlain);
    item->GetChildren().push_back(inner);
    for (char c : std::string("first item"))
        inner->AppendChar(c, inner->GetCharData().back());
    view->LayoutPage();
    for (TStorageObjectText* words : {text, inner}) {
        words->Select();
        words->MoveCaretTo(2, 1);
        words->LButtonDblClk(0, TPoint());
        ASSERT_EQ(view->GetSelectedElement(), words);
        const int start = words->GetSelStart(), end = words->GetSelEnd();
        ASSERT_LT(start, end);
        view->EvSetFocus();
        EXPECT_EQ(view->GetSelectedElement(), words);
        EXPECT_EQ(words->GetSelStart(), start);
        EXPECT_EQ(words->GetSelEnd(), end);
    }
    // Another element taking the selection still takes the word's away.
    text->Select();
    EXPECT_EQ(inner->GetSelStart(), inner->GetSelEnd());
}

TEST_F(TextEditingView, NumericPadKeysSwitchCombineStyles)
{
    // Ctrl+pad minus switches it off, Ctrl+Shift+pad plus on; neither types.
    held = {VK_CONTROL};
    QTest::keyClick(widget.get(), Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(text->GetCombineStyles(), 0);
    held = {VK_CONTROL, VK_SHIFT};
    QTest::keyClick(widget.get(), Qt::Key_Plus,
                    Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(text->GetCombineStyles(), 1);
    held = {VK_CONTROL};
    QTest::keyClick(widget.get(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(text->GetCombineStyles(), 1) << "plus wants Shift";
    held.clear();
    EXPECT_EQ(text->GetText(), "hello world ");
    // Without Ctrl the pad's minus types a minus.
    QTest::keyClick(widget.get(), Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(text->GetText(), "-hello world ");
}

namespace
{

// The same page with the application object, whose clipboard jar the text
// uses, and its settings in a folder of its own.
class TextClipboardView : public TextEditingView
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quillfen-textview-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        fFolder = pattern;
        setenv("XDG_CONFIG_HOME", fFolder.c_str(), 1);
        app = std::make_unique<kvadApp>("/tmp/quillfen-textview");
        TextEditingView::SetUp();
    }
    void TearDown() override
    {
        TextEditingView::TearDown();
        app.reset();
        TAppData::ResetForTesting();
        (void)std::system(("rm -rf '" + fFolder + "'").c_str());
    }
    bool Enabled(int id)
    {
        TCommandEnabler enabler(id);
        view->CommandEnable(enabler);
        return enabler.IsEnabled();
    }

    std::unique_ptr<kvadApp> app;
    std::string fFolder;
};

} // namespace

TEST_F(TextClipboardView, CopyCutAndPasteThroughTheViewsCommands)
{
    QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, At(0));
    QTest::mouseMove(Client(), At(5));
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, At(5));
    ASSERT_TRUE(Enabled(CM_EDITCOPY));
    EXPECT_TRUE(view->ProcessCommand(CM_EDITCOPY));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello");

    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, At(11));
    EXPECT_FALSE(Enabled(CM_EDITCOPY));
    ASSERT_TRUE(Enabled(CM_EDITPASTE));
    view->ProcessCommand(CM_EDITPASTE);
    EXPECT_EQ(text->GetText(), "hello worldhello ");
    EXPECT_EQ(text->GetCaret(), 11);

    // Cut "world": the desktop has it, the page has lost it.
    QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, At(6));
    QTest::mouseMove(Client(), At(11));
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, At(11));
    view->ProcessCommand(CM_EDITCUT);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "world");
    EXPECT_EQ(text->GetText(), "hello hello ");
    EXPECT_TRUE(view->IsModified());
}
