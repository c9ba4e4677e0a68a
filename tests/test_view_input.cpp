// The editing view's input routing and command table on a real view widget
// offscreen: keys and characters reach the selected element (a typed letter
// with a rule selected makes a text first), Delete by what is selected, page
// keys, clicks by page point with the page scrolled, double clicks, Escape
// cancelling a move, the delete road and an element's delete request, drops
// that empty a list, the insert commands with their settings, undelete, and
// the enablers that grey and check menu items and tool buttons.
#include "dialogs/ColorDialogRuns.h"
#include "dialogs/qt/TBAInsertDlg.h"
#include "document/TAppServices.h"
#include "document/TScroller.h"
#include "document/TStorageObjectForm.h"
#include "document/TStorageObjectHR.h"
#include "document/TStorageObjectImage.h"
#include "document/TStorageObjectInput.h"
#include "document/TStorageObjectList.h"
#include "document/TStorageObjectListItem.h"
#include "document/TStorageObjectMain.h"
#include "document/TURL.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/TStringTable.h"
#include "resources/VirtualKeys.h"
#include "settings/TAppData.h"
#include "settings/TFontBuilder.h"
#include "shell/kvadApp.h"
#include "shell/kvadViewWidget.h"
#include "support/TScriptedDialogs.h"
#include "support/TTestElementDialogs.h"
#include "text/TParagraphKind.h"
#include "text/TStorageObjectText.h"
#include "view/TCommandTarget.h"
#include "view/kvadWindowView.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using TLog = std::vector<std::string>;

// A block element of a set size that writes down what reaches it. A left
// click selects it, as a click selects every element of a page.
class TRecorder : public TStorageObject
{
  public:
    // The constructor does not add the element to its parent's children; the caller does that and
    // then lays the page out. The log is kept by reference, so it must outlive the element.
    TRecorder(const std::string& name, TElementKind kind, TStorageObject* parent,
              kvadWindowView* view, TLog& log, int width, int height)
        : TStorageObject(parent, view), fName(name), fKind(kind), fLog(log), fWidth(width),
          fHeight(height)
    {
    }
    TElementKind GetKind() override { return fKind; }
    // Stacks the block at the parent's running position and moves that position down by the
    // block's height. Three blocks of 400 on a page with no top margin get tops 0, 400 and 800.
    // The cast needs the parent to be a TSOLayout, as the page root is here.
    int Layout(int left, int) override
    {
        auto* parent = static_cast<TSOLayout*>(GetParent());
        const int top = parent->GetCurrentY();
        SetRect(left, top, left + fWidth, top + fHeight);
        parent->SetCurrentY(top + fHeight);
        // The view learns the page's size from these calls. Without them the scroller would have
        // no range, and the tests that scroll to 700 or turn pages sideways could not move.
        if (fView) {
            fView->ExtendDocWidth(unsigned(left + fWidth));
            fView->SetDocHeight(top + fHeight);
        }
        return 1;
    }
    TSize GetExtent() override { return GetRect().Size(); }
    bool ContainsPoint(const TPoint& p) override { return GetRect().Contains(p); }
    int CursorAtPoint(const TPoint&) override { return 32515; } // the cross

    void KeyDown(unsigned key) override
    {
        Note("KeyDown " + std::to_string(key));
        // The request is made while the element is still inside its own key handler, so the view
        // has to hold it until the key call is over. The entry is logged first, before the
        // deletion is asked for.
        if (key == VK_F9 && fView)
            fView->RequestDelete();
    }
    void Char(unsigned c, unsigned, unsigned) override { Note("Char " + std::to_string(c)); }
    // Selects after noting the point, so a test can check both where the click landed and that the
    // selection followed. Points are logged in page coordinates, as the view hands them over.
    int LButtonDown(unsigned, const TPoint& p) override
    {
        Note("LButtonDown " + Point(p));
        Select();
        return 1;
    }
    // Unlike a single click this does not select; the entry in the log is its whole effect.
    int LButtonDblClk(unsigned, const TPoint& p) override
    {
        Note("LButtonDblClk " + Point(p));
        return 1;
    }
    int RButtonDown(unsigned, const TPoint& p) override
    {
        Note("RButtonDown " + Point(p));
        return 1;
    }
    int MouseMove(unsigned, const TPoint&) override { return 1; }
    void CmBold() override { Note("CmBold"); }
    void CmBoldOff() override { Note("CmBoldOff"); }
    void CmHeading3() override { Note("CmHeading3"); }
    bool IsSelectionBold() override { return bold; }
    // Answers true without opening a dialog, so a properties command on a recorder leaves the
    // scripted dialogs untouched.
    bool EditProperties() override
    {
        Note("EditProperties");
        return true;
    }

    // The answer IsSelectionBold gives. A test sets it directly to imitate a change of formatting,
    // then queries the enabler.
    bool bold = false;

  private:
    static std::string Point(const TPoint& p)
    {
        return std::to_string(p.x) + "," + std::to_string(p.y);
    }
    // Joins name and event with one space, giving entries such as "b1 KeyDown 40". The tests
    // compare these strings whole, so a change of format here breaks them all.
    void Note(const std::string& what) { fLog.push_back(fName + " " + what); }

    std::string fName;
    TElementKind fKind;
    // Shared by all blocks of a page, which puts their entries in one sequence and lets a test
    // check the order across elements as well as who was called.
    TLog& fLog;
    int fWidth;
    int fHeight;
};

// A real text element whose keys are written down.
class TRecordingText : public TStorageObjectText
{
  public:
    TRecordingText(TStorageObject* parent, kvadWindowView* view, TLog& log)
        : TStorageObjectText(parent, view, pkP), fLog(log)
    {
    }
    // The base class is not called, so the key changes no characters. That leaves the log entry as
    // the one sign that the key reached the text.
    void KeyDown(unsigned key) override { fLog.push_back("text KeyDown " + std::to_string(key)); }

  private:
    TLog& fLog;
};

// A tool button without a window. It holds the state the view gives it and counts how often the
// view does so; a test puts its address in BoldButton or CenterButton.
class TTestButton : public TButtonGadget
{
  public:
    int GetButtonState() const override { return state; }
    // Counts each call, even one that sets the state already held. That is how a test can tell
    // that the view skipped a button which needed no change.
    void SetButtonState(int s) override
    {
        state = s;
        ++sets;
    }
    // The enabled state is fixed and SetEnabled is ignored, so tests read greying from the
    // TCommandEnabler and not from the button.
    bool GetEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    int state = Up;
    int sets = 0;
};

// The fixture gives each test its own shown widget with a view and page root inside, and replaces
// message boxes, key states and dialogs with scripted answers. A typical test fills the page with
// Blocks, selects an element, sends a key, click or command, then reads the log, the messages and
// the root's children.
class ViewInput : public ::testing::Test
{
  protected:
    // Settings and handlers are in place before the view is built, so nothing the view reads or
    // asks while it is constructed comes from an earlier test or the real keyboard.
    void SetUp() override
    {
        TAppData::ResetForTesting();
        // With all margins at zero the page coordinates are plain sums of block heights, which the
        // click tests count on.
        TAppData::Set(sidLeftMargin, 0);
        TAppData::Set(sidRightMargin, 0);
        TAppData::Set(sidTopMargin, 0);
        TAppData::Set(sidBottomMargin, 0);
        // Deleting asks no question by default. A test that wants the question sets this to 1
        // itself.
        TAppData::Set(sidNotifyOnDelete, 0);
        TFontBuilder::Configure("Times New Roman", "Courier New", -16);
        // The moved element is kept by kvadApp and not by the view, so a move could otherwise
        // carry over from one test to the next.
        kvadApp::CancelMove();
        // Each box is recorded as "caption: text" and gets the default answer for its type, so no
        // test waits for a user. The lambda holds the fixture's address and must be replaced
        // before the fixture goes, which TearDown does.
        fOldBoxes = SetMessageBoxHandler(
            [this](const std::string& text, const std::string& caption, unsigned type) {
                messages.push_back(caption + ": " + text);
                return DefaultMessageBoxAnswer(type);
            });
        // The modifiers come from the set of held keys. A direct call such as EvKeyDown passes no
        // modifiers, so this is the way a test gives it Ctrl or Shift.
        fOldKeys = SetKeyStateHandler([this](int key) { return held.count(key) != 0; });

        auto owned = std::make_unique<kvadWindowView>();
        // The widget takes over the view here. The raw pointers view and root are borrowed from it
        // and are valid until the widget is reset.
        widget = std::make_unique<kvadViewWidget>(std::move(owned));
        // The tests' client points depend on this size: x 350 lies to the right of blocks 300
        // wide, and y 290 lies near the bottom edge.
        widget->resize(400, 300);
        widget->show();
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // against a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        view = widget->View();
        root = view->GetRoot();
    }
    void TearDown() override
    {
        // Ends the move while the page still exists, since the moved element belongs to it.
        kvadApp::CancelMove();
        // These globals point at a button that is a local of the test body, which has already
        // ended by now.
        BoldButton = nullptr;
        CenterButton = nullptr;
        // The view goes while the fixture's handlers are still installed, so a question or key
        // query during its destruction would still get a scripted answer.
        widget.reset();
        SetMessageBoxHandler(fOldBoxes);
        SetKeyStateHandler(fOldKeys);
        TAppData::ResetForTesting();
    }

    // Replaces the page with blocks of the given heights, 300 pixels wide
    // (wider when asked), laid out from the top.
    std::vector<TRecorder*> Blocks(std::vector<int> heights, int width = 300,
                                   TElementKind kind = ekHR)
    {
        // Walks a copy of the list because RemoveChild changes the original during the loop.
        // RemoveChild only detaches the child, so the delete that follows is needed to free it.
        for (TStorageObject* child : std::vector<TStorageObject*>(root->GetChildren())) {
            root->RemoveChild(child);
            delete child;
        }
        std::vector<TRecorder*> blocks;
        for (std::size_t i = 0; i < heights.size(); ++i) {
            auto* block =
                new TRecorder("b" + std::to_string(i), kind, root, view, log, width, heights[i]);
            // Goes straight into the children and not through an insert command. The page
            // therefore does not count as modified, which the test of ignored characters asserts
            // right after calling this.
            root->GetChildren().push_back(block);
            blocks.push_back(block);
        }
        view->LayoutPage();
        // Leaves the page itself selected, so a test about an element has to select it first. The
        // log is not cleared here; tests that build several pages in a loop must allow for that.
        root->Select();
        return blocks;
    }

    // Runs the view's enabler for one command and returns the outcome by value. It can have a side
    // effect: for commands with a tool button, the enabler also updates that button's state.
    TCommandEnabler Query(int id)
    {
        TCommandEnabler enabler(id);
        view->CommandEnable(enabler);
        return enabler;
    }
    bool Enabled(int id) { return Query(id).IsEnabled(); }

    // Mouse events go to the viewport, whose coordinates are the client points the tests use. Keys
    // are sent to the widget itself.
    QWidget* Client() { return widget->viewport(); }

    // No dialog is ever shown: a run without a step fails the test.
    TScriptedDialogs dialogs;
    std::unique_ptr<kvadViewWidget> widget;
    kvadWindowView* view = nullptr;
    TStorageObjectMain* root = nullptr;
    TLog log;
    TLog messages;
    std::set<int> held; // the modifier keys held, as IsKeyDown answers

  private:
    TMessageBoxHandler fOldBoxes;
    TKeyStateHandler fOldKeys;
};

// --- Keys and characters --------------------------------------------------------

TEST_F(ViewInput, KeysAndCharactersReachTheSelectedElement)
{
    std::vector<TRecorder*> b = Blocks({40, 40});
    b[1]->Select();
    // Down and Escape each give a key entry alone, while Backspace also arrives as character 8.
    // That is why three keys make four log entries.
    QTest::keyClick(widget.get(), Qt::Key_Down);
    QTest::keyClick(widget.get(), Qt::Key_Escape); // no move: Escape is a key like any other
    QTest::keyClick(widget.get(), Qt::Key_Backspace);
    EXPECT_EQ(log, (TLog{"b1 KeyDown 40", "b1 KeyDown 27", "b1 KeyDown 8", "b1 Char 8"}));
    // Backspace made no text for the rule.
    EXPECT_EQ(root->GetChildren().size(), 2u);
}

// One key press takes two routes. The key code, 65 for the A key, goes to the rule, and the
// character "a" goes to the text that the view has just made and selected.
TEST_F(ViewInput, ALetterTypedWithARuleSelectedGoesIntoANewTextAfterIt)
{
    std::vector<TRecorder*> b = Blocks({40, 40});
    b[1]->Select();
    QTest::keyClick(widget.get(), Qt::Key_A);
    ASSERT_EQ(root->GetChildren().size(), 3u);
    TStorageObject* text = root->GetChildren()[2];
    EXPECT_EQ(text->GetKind(), ekText);
    EXPECT_EQ(view->GetSelectedElement(), text);
    // Only the first character is compared, because a new text also holds a space after what was
    // typed, as the Enter case in the next test shows.
    EXPECT_EQ(static_cast<TStorageObjectText*>(text)->GetText().substr(0, 1), "a");
    // The rule heard the key, never the character.
    EXPECT_EQ(log, (TLog{"b1 KeyDown 65"}));
}

TEST_F(ViewInput, ACharacterANewTextWouldIgnoreMakesNoText)
{
    struct Row {
        Qt::Key key;
        bool ctrl;
    } rows[] = {
        {Qt::Key_Tab, false},   // Tab is text only in PRE
        {Qt::Key_Q, true},      // the code of a Ctrl+letter no table binds
        {Qt::Key_Return, true}, // Ctrl+Enter's line feed
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        std::vector<TRecorder*> b = Blocks({40, 40});
        b[1]->Select();
        // The page must be unmodified before the key, otherwise the same check after it would
        // prove nothing.
        ASSERT_FALSE(view->IsModified());
        // The modifier is given twice, once through the key state handler and once in the Qt
        // event, so that both sources agree on whether Ctrl is down.
        held = row.ctrl ? std::set<int>{VK_CONTROL} : std::set<int>{};
        QTest::keyClick(widget.get(), row.key, row.ctrl ? Qt::ControlModifier : Qt::NoModifier);
        held.clear();
        EXPECT_EQ(root->GetChildren().size(), 2u);
        EXPECT_EQ(view->GetSelectedElement(), b[1]);
        EXPECT_FALSE(view->IsModified());
    }
    // Enter still starts a paragraph after the rule, with its line break.
    std::vector<TRecorder*> b = Blocks({40, 40});
    b[1]->Select();
    QTest::keyClick(widget.get(), Qt::Key_Return);
    ASSERT_EQ(root->GetChildren().size(), 3u);
    // The typed break stands before the new text's own space, so the string has two characters.
    EXPECT_EQ(static_cast<TStorageObjectText*>(root->GetChildren()[2])->GetText(), "\r ");
}

// Each row says what is selected, whether Ctrl+Shift is held, whether the element goes, and what
// it hears. An element that is deleted by the view hears nothing, so its row has an empty string
// and the expected log is empty.
TEST_F(ViewInput, DeleteGoesByWhatIsSelectedAndTheModifiers)
{
    struct Row {
        bool text;
        bool ctrlShift;
        bool deleted;
        const char* heard;
    } rows[] = {
        {true, false, false, "text KeyDown 46"}, // deletes characters
        {true, true, true, ""},                  // Ctrl+Shift+Delete: the whole text
        {false, false, true, ""},                // a rule goes at once
    };
    for (const Row& row : rows) {
        std::vector<TRecorder*> b = Blocks({40});
        TStorageObject* target = b[0];
        if (row.text) {
            // Added by hand beside the rule, so the page has two children and a deletion can be
            // shown to take the selected one.
            target = new TRecordingText(root, view, log);
            root->GetChildren().push_back(target);
            view->LayoutPage();
        }
        target->Select();
        log.clear();
        held = row.ctrlShift ? std::set<int>{VK_CONTROL, VK_SHIFT} : std::set<int>{};
        // Set again in each row, since the number of messages is what shows whether the view
        // treated the key as deleting an element.
        TAppData::Set(sidNotifyOnDelete, 1);
        view->EvKeyDown(VK_DELETE, 1, 0);
        const TStorageObject::TChildren& children = root->GetChildren();
        // Compares addresses only and never reads through target, so the check holds whatever
        // became of the element after it left the page.
        const bool gone = std::find(children.begin(), children.end(), target) == children.end();
        EXPECT_EQ(gone, row.deleted) << row.heard;
        EXPECT_EQ(log, row.heard[0] ? TLog{row.heard} : TLog{});
        // The question was asked when something went, and setting 14 is as it was.
        EXPECT_EQ(messages.size(), row.deleted ? 1u : 0u);
        EXPECT_EQ(TAppData::Get(sidNotifyOnDelete), 1);
        messages.clear();
    }
}

// The block is 1200 by 1000 in a window of 400 by 300, so there is room to scroll both ways. Page
// Down moves by one vertical page from 0; with Ctrl held the same key moves by one horizontal page
// and leaves the vertical position as it was.
TEST_F(ViewInput, PageKeysScrollAPageAndCtrlTurnsThemSideways)
{
    Blocks({1000}, 1200);
    TScroller* scroller = view->GetScroller();
    const int page = scroller->YPage();
    view->EvKeyDown(VK_NEXT, 1, 0);
    EXPECT_EQ(scroller->YPos(), page);
    EXPECT_EQ(scroller->XPos(), 0);
    held = {VK_CONTROL};
    view->EvKeyDown(VK_NEXT, 1, 0);
    EXPECT_EQ(scroller->YPos(), page);
    EXPECT_EQ(scroller->XPos(), scroller->XPage());
    // Ctrl is still held, so Page Up goes back sideways and the position returns from one page
    // width to 0.
    view->EvKeyDown(VK_PRIOR, 1, 0);
    EXPECT_EQ(scroller->XPos(), 0);
    // The page keys never reach the element.
    EXPECT_TRUE(log.empty());
}

TEST_F(ViewInput, AnElementsDeleteRequestIsCarriedOutAfterItsKey)
{
    std::vector<TRecorder*> b = Blocks({40, 40});
    b[1]->Select();
    view->EvKeyDown(VK_F9, 1, 0); // the recorder asks for its own deletion
    // The request has been carried out by the time EvKeyDown returns, so no later event is needed
    // to finish it.
    EXPECT_FALSE(view->IsDeletePending());
    ASSERT_EQ(root->GetChildren().size(), 1u);
    EXPECT_EQ(root->GetChildren()[0], b[0]);
    // The deleted element can be brought back.
    EXPECT_TRUE(Enabled(CM_EDITUNDELETE));
    view->ProcessCommand(CM_EDITUNDELETE);
    ASSERT_EQ(root->GetChildren().size(), 2u);
    // The same object comes back at its old index. Undelete returns the element that was removed
    // and does not build a copy.
    EXPECT_EQ(root->GetChildren()[1], b[1]);
}

// Pairs each colour command with the getter that must show its result. The getter is called
// through a member pointer on the root, so a row needs no code of its own.
TEST_F(ViewInput, ThePageColourCommandsReachThePageRoot)
{
    struct Row {
        int command;
        COLORREF (TStorageObjectMain::*get)();
    };
    const Row rows[] = {
        {CM_COLORTEXT, &TStorageObjectMain::GetTextColor},
        {CM_COLORBACKGROUND, &TStorageObjectMain::GetBackgroundColor},
        {CM_COLORLINK, &TStorageObjectMain::GetLinkColor},
        {CM_COLORTARGET, &TStorageObjectMain::GetTargetColor},
    };
    for (const Row& row : rows) {
        // Queues one step for the next colour dialog: it fills in red, green and blue and presses
        // button 1, which accepts. One step is queued per command because a dialog run uses up its
        // step.
        dialogs.Then([](TDialogControls& d) {
            d.SetControlText(kColorRedEdit, "10");
            d.SetControlText(kColorGreenEdit, "20");
            d.SetControlText(kColorBlueEdit, "30");
            return d.Press(1);
        });
        EXPECT_TRUE(view->ProcessCommand(row.command)) << row.command;
        EXPECT_EQ((root->*row.get)(), RGB(10, 20, 30)) << row.command;
    }
    EXPECT_EQ(dialogs.Shown(), std::vector<int>(4, kColorDialogId));
}

// Three states of the selection lead to three results: an element opens its own properties, the
// selected page opens nothing, and no selection at all asks for the page title. The clicks at y
// 200 lie below the single block, which ends at 40.
TEST_F(ViewInput, AltEnterOpensTheSelectedElementsPropertiesOrThePageTitle)
{
    std::vector<TRecorder*> b = Blocks({40});
    b[0]->Select();
    QTest::keyClick(widget.get(), Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(log, (TLog{"b0 EditProperties"}));
    // A left click below the last element selects the page: its properties
    // open nothing.
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 200));
    view->EvSysKeyDown(VK_RETURN, 1, 0);
    EXPECT_TRUE(dialogs.Shown().empty());
    // A right click there selects nothing: the page title is asked for.
    QTest::mouseClick(Client(), Qt::RightButton, Qt::NoModifier, QPoint(10, 200));
    EXPECT_EQ(view->GetSelectedElement(), nullptr);
    // Button 2 cancels the title dialog. The list of shown dialogs then proves that it was opened,
    // without the title being changed.
    dialogs.ThenPress(2);
    view->EvSysKeyDown(VK_RETURN, 1, 0);
    EXPECT_EQ(dialogs.Shown(), std::vector<int>{37});
}

// --- The mouse ------------------------------------------------------------------

TEST_F(ViewInput, ClicksGoByPagePointToTheElementUnderThem)
{
    // The blocks cover page y 0 to 400, 400 to 800 and 800 to 1200. With the page scrolled to 700,
    // client y 10 and 50 become 710 and 750 in the second block, and 150 becomes 850 in the third.
    std::vector<TRecorder*> b = Blocks({400, 400, 400});
    view->GetScroller()->ScrollTo(0, 700);
    ASSERT_EQ(view->GetScroller()->YPos(), 700);
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 50));
    // Client (20, 50) is page (20, 750): the second block.
    EXPECT_EQ(log, (TLog{"b1 LButtonDown 20,750"}));
    EXPECT_EQ(view->GetSelectedElement(), b[1]);
    log.clear();
    QTest::mouseDClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 150));
    // Reads the last entry only, because Qt's test double click can send a plain press before the
    // double click itself.
    EXPECT_EQ(log.back(), "b2 LButtonDblClk 30,850");
    QTest::mouseClick(Client(), Qt::RightButton, Qt::NoModifier, QPoint(30, 10));
    EXPECT_EQ(log.back(), "b1 RButtonDown 30,710");
}

TEST_F(ViewInput, AClickBesideEveryElementSelectsThePageAndADoubleClickAsksForTheTitle)
{
    std::vector<TRecorder*> b = Blocks({40});
    b[0]->Select();
    // At y 20 the point is level with the block, which is 40 high, but x 350 is past its right
    // edge at 300. This shows that the width counts as well as the height.
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(350, 20));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(view->GetSelectedElement(), root);
    EXPECT_FALSE(Enabled(CM_DELETEELEMENT)); // the page itself is selected
    EXPECT_FALSE(Enabled(CM_EDITUNSELECTALL));
    // The page already has an element, so the click selects the page without making a text. The
    // empty page further down gives the other result.
    EXPECT_EQ(root->GetChildren().size(), 1u);
    dialogs.ThenPress(2);
    QTest::mouseDClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(350, 20));
    EXPECT_EQ(dialogs.Shown(), std::vector<int>{37});

    // On a page without elements the click also makes a text.
    Blocks({});
    // The view's handler is called directly here. The text it makes becomes both the page's one
    // child and the selection.
    view->EvLButtonDown(kvadWindowView::MK_LBUTTON, TPoint(10, 10));
    ASSERT_EQ(root->GetChildren().size(), 1u);
    EXPECT_EQ(root->GetChildren()[0]->GetKind(), ekText);
    EXPECT_EQ(view->GetSelectedElement(), root->GetChildren()[0]);
}

TEST_F(ViewInput, EscapeCancelsAMoveAndShowsTheCursorOfTheElementUnderThePointer)
{
    std::vector<TRecorder*> b = Blocks({40, 40});
    b[0]->Select();
    view->ProcessCommand(CM_MOVEELEMENT);
    ASSERT_EQ(kvadApp::GetMovedElement(), b[0]);
    // At y 60 the pointer is over the second block, which covers 40 to 80, while the first block
    // is the one being moved. The cursor after Escape therefore shows that the view looks under
    // the pointer and not at the moved element.
    QTest::mouseMove(Client(), QPoint(20, 60));
    EXPECT_EQ(Client()->cursor().shape(), Qt::DragMoveCursor);
    log.clear();
    QTest::keyClick(widget.get(), Qt::Key_Escape);
    EXPECT_FALSE(kvadApp::HasMovedElement());
    // The second block is under the pointer: its cross.
    EXPECT_EQ(Client()->cursor().shape(), Qt::CrossCursor);
    // Escape ended there: neither the key nor a character reached the element.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(root->GetChildren().size(), 2u);
}

// The page holds a rule and a list with one item and one text. Moving the text out leaves the item
// empty, and removing the item leaves the list empty, so both go in turn.
TEST_F(ViewInput, ADropThatEmptiesAListDeletesItemAndListThroughTheViewsRoad)
{
    Blocks({40});
    TAppData::Set(sidListBullet, 4);
    view->ProcessCommand(CM_INSERTLIST);
    ASSERT_EQ(root->GetChildren().size(), 2u);
    TStorageObject* list = root->GetChildren()[1];
    TStorageObject* text = view->GetSelectedElement();
    ASSERT_EQ(text->GetKind(), ekText);
    // Gives the new list its position before the drop, which is decided by comparing the point
    // with the elements' places.
    view->LayoutPage();
    text->BeginMove();
    TAppData::Set(sidNotifyOnDelete, 1);
    view->EvLButtonUp(0, TPoint(10, 290)); // below every element
    EXPECT_FALSE(kvadApp::HasMovedElement());
    // The count is the same as before the drop, but the list has left and the text has taken its
    // place as a direct child of the page.
    ASSERT_EQ(root->GetChildren().size(), 2u);
    EXPECT_EQ(root->GetChildren()[1], text);
    EXPECT_EQ(root->GetUndoElement(), list);
    EXPECT_TRUE(messages.empty()); // an emptied container goes without a question
    EXPECT_EQ(TAppData::Get(sidNotifyOnDelete), 1);
}

// --- Inserting and deleting -----------------------------------------------------

TEST_F(ViewInput, ANewRuleTakesItsSettings)
{
    std::vector<TRecorder*> b = Blocks({40, 40});
    // The second block is chosen on purpose. An insert with the page's first element selected asks
    // whether to go before or after, and no dialog step is queued here.
    b[1]->Select();
    TAppData::Set(sidRuleThickness, 4);
    TAppData::Set(sidRuleLength, 50);
    TAppData::Set(sidRuleAlignment, TStorageObjectHR::kAlignCenter);
    TAppData::Set(sidRuleFill, rsNoShade);
    view->ProcessCommand(CM_INSERTRULE);
    ASSERT_EQ(root->GetChildren().size(), 3u);
    auto* rule = dynamic_cast<TStorageObjectHR*>(root->GetChildren()[2]);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetSize(), 4);
    EXPECT_EQ(rule->GetWidth(), 50);
    EXPECT_EQ(rule->GetAlign(), TStorageObjectHR::kAlignCenter);
    EXPECT_EQ(rule->GetShade(), rsNoShade);
    EXPECT_EQ(view->GetSelectedElement(), rule);
    EXPECT_TRUE(view->IsModified());
}

// The bullet setting picks the list: 1 is square bullets, 2 letters, 3 Roman numerals, 4 decimal
// numbers and 5 a definition list, which has no type and reports -1. Capitals matter for 2 and 3
// here. The values 0 and 9 fall back to disc bullets.
TEST_F(ViewInput, ANewListTakesKindTypeAndStartFromTheSettings)
{
    struct Row {
        int bullet;
        int capitals;
        int kind;
        int type;
    } rows[] = {
        {1, 0, lkUL, ltSquare},     {2, 0, lkOL, ltLowerAlpha}, {2, 1, lkOL, ltUpperAlpha},
        {3, 0, lkOL, ltLowerRoman}, {3, 1, lkOL, ltUpperRoman}, {4, 0, lkOL, ltDecimal},
        {5, 0, lkDL, -1},           {0, 0, lkUL, ltDisc},       {9, 0, lkUL, ltDisc},
    };
    for (const Row& row : rows) {
        Blocks({40});
        TAppData::Set(sidListBullet, row.bullet);
        TAppData::Set(sidListCapitalize, row.capitals);
        TAppData::Set(sidListStart, 3);
        view->ProcessCommand(CM_INSERTLIST);
        ASSERT_EQ(root->GetChildren().size(), 2u) << row.bullet;
        auto* list = dynamic_cast<TStorageObjectList*>(root->GetChildren()[1]);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetListKind(), row.kind) << row.bullet << "," << row.capitals;
        EXPECT_EQ(list->GetType(), row.type) << row.bullet << "," << row.capitals;
        // The start number is stored for each kind in the table, including the lists that show no
        // numbers.
        EXPECT_EQ(list->GetStart(), 3);
        // One item holding one text, which is selected.
        ASSERT_EQ(list->GetChildren().size(), 1u);
        TStorageObject* item = list->GetChildren()[0];
        EXPECT_EQ(item->GetKind(), ekListItem);
        // LI in an OL or UL, DT in a DL.
        EXPECT_EQ(static_cast<TStorageObjectListItem*>(item)->GetItemKind(),
                  row.kind == lkDL ? ikDT : ikLI)
            << row.bullet;
        ASSERT_EQ(item->GetChildren().size(), 1u);
        EXPECT_EQ(view->GetSelectedElement(), item->GetChildren()[0]);
        EXPECT_EQ(item->GetChildren()[0]->GetKind(), ekText);
        if (row.kind == lkDL) {
            // Writing the list out checks that the item kind also decides the tag, and that no LI
            // slips into a definition list.
            std::ostringstream out;
            int column = 0;
            list->WriteHtml(out, "", column);
            EXPECT_NE(out.str().find("<DT>"), std::string::npos) << out.str();
            EXPECT_EQ(out.str().find("<LI"), std::string::npos) << out.str();
            // A further item of the list is a DT as well.
            dialogs.ThenPress(TBAInsertDlg::IdAfter);
            view->ProcessCommand(CM_INSERTLISTITEM);
            ASSERT_EQ(list->GetChildren().size(), 2u);
            EXPECT_EQ(static_cast<TStorageObjectListItem*>(list->GetChildren()[1])->GetItemKind(),
                      ikDT);
        }
    }
}

TEST_F(ViewInput, ANewListItemFollowsTheItemBeingEdited)
{
    Blocks({40});
    EXPECT_FALSE(Enabled(CM_INSERTLISTITEM)); // the page is the active container
    view->ProcessCommand(CM_INSERTLIST);
    auto* list = root->GetChildren()[1];
    TStorageObject* first = list->GetChildren()[0];
    EXPECT_TRUE(Enabled(CM_INSERTLISTITEM)); // inside the item
    // The first item is selected for the new one to follow: the question
    // before or after comes, for the first item only.
    dialogs.ThenPress(TBAInsertDlg::IdAfter).ThenPress(TBAInsertDlg::IdAfter);
    // Both insertions in this test start from the first item, so each asks its question once and
    // two answers are queued. The check that none are pending further down confirms that both were
    // used.
    view->ProcessCommand(CM_INSERTLISTITEM);
    ASSERT_EQ(list->GetChildren().size(), 2u);
    TStorageObject* second = list->GetChildren()[1];
    // The insertion point moves into the new item's text, so typing continues there without a
    // click.
    EXPECT_EQ(view->GetSelectedElement(), second->GetChildren()[0]);
    // Back in the first item: the next new item goes between the two.
    first->GetChildren()[0]->Select();
    view->ProcessCommand(CM_INSERTLISTITEM);
    ASSERT_EQ(list->GetChildren().size(), 3u);
    EXPECT_EQ(list->GetChildren()[0], first);
    // The item made earlier has been pushed from index 1 to index 2, which shows that the new one
    // went directly after the first and not to the end.
    EXPECT_EQ(list->GetChildren()[2], second);
    // With the list itself selected, the new item goes into it.
    EXPECT_EQ(dialogs.Pending(), 0u);
    list->Select();
    EXPECT_TRUE(Enabled(CM_INSERTLISTITEM));
}

// Three commands share one insertion and differ in the paragraph kind they give the new text. Each
// row starts from a fresh page, so the new text is at index 2 each time.
TEST_F(ViewInput, TextCommandsMakeTheirParagraphKinds)
{
    const std::pair<int, int> rows[] = {
        {CM_INSERTTEXT, pkP}, {CM_INSERTHEADER, pkH1}, {CM_INSERTRAWHTML, pkRawHtml}};
    for (const auto& [command, kind] : rows) {
        std::vector<TRecorder*> b = Blocks({40, 40});
        b[1]->Select();
        view->ProcessCommand(command);
        ASSERT_EQ(root->GetChildren().size(), 3u);
        auto* text = dynamic_cast<TStorageObjectText*>(root->GetChildren()[2]);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetParagraphKind(), kind);
        EXPECT_EQ(view->GetSelectedElement(), text);
    }
}

TEST_F(ViewInput, AnInsertOnTheFirstElementAsksBeforeOrAfterAndCancelInsertsNothing)
{
    std::vector<TRecorder*> b = Blocks({40, 40});
    // One answer for each of the two inserts below: the rule goes before, and the text insert is
    // cancelled.
    dialogs.ThenPress(TBAInsertDlg::IdBefore).ThenPress(2 /* Cancel */);
    b[0]->Select();
    view->ProcessCommand(CM_INSERTRULE);
    ASSERT_EQ(root->GetChildren().size(), 3u);
    EXPECT_EQ(root->GetChildren()[0]->GetKind(), ekHR);
    EXPECT_EQ(root->GetChildren()[1], b[0]);
    // The new rule is now the page's first element, so selecting it brings the question up again
    // for the next insert.
    root->GetChildren()[0]->Select();
    view->ProcessCommand(CM_INSERTTEXT);
    EXPECT_EQ(root->GetChildren().size(), 3u);
}

// With a rule selected the six delete commands give the same result, including those named for
// lists and list items. Each round deletes and brings back the same object, so the page is whole
// again for the next command.
TEST_F(ViewInput, DeleteAndUndeleteThroughTheCommands)
{
    std::vector<TRecorder*> b = Blocks({40, 40});
    EXPECT_FALSE(Enabled(CM_EDITUNDELETE));
    const int deletes[] = {CM_DELETEELEMENT,  CM_DELETEELEMENT2,    CM_DELETELIST,
                           CM_DELETEELEMENT3, CM_DELETETHISELEMENT, CM_DELETELISTITEM};
    for (int id : deletes) {
        b[1]->Select();
        EXPECT_TRUE(Enabled(id)) << id;
        view->ProcessCommand(id);
        EXPECT_EQ(root->GetChildren().size(), 1u) << id;
        EXPECT_TRUE(Enabled(CM_EDITUNDELETE)) << id;
        view->ProcessCommand(CM_EDITUNDELETE);
        ASSERT_EQ(root->GetChildren().size(), 2u) << id;
        EXPECT_EQ(root->GetChildren()[1], b[1]) << id;
    }
    // The question is asked with setting 14, and No keeps the element.
    TAppData::Set(sidNotifyOnDelete, 1);
    // Takes the place of the fixture's handler and answers No. TearDown still restores the handler
    // saved in SetUp, so this one needs no clean-up of its own.
    SetMessageBoxHandler([this](const std::string& text, const std::string&, unsigned) {
        messages.push_back(text);
        return IDNO;
    });
    b[1]->Select();
    view->ProcessCommand(CM_DELETEELEMENT);
    EXPECT_EQ(root->GetChildren().size(), 2u);
    EXPECT_EQ(messages.size(), 1u);
}

// The new list's text is selected after the insert, so the delete command starts there and works
// outward from text to item to list.
TEST_F(ViewInput, DeletingTheLastTextOfAListTakesItemAndListToo)
{
    Blocks({40});
    view->ProcessCommand(CM_INSERTLIST);
    ASSERT_EQ(root->GetChildren().size(), 2u);
    TStorageObject* list = root->GetChildren()[1];
    TAppData::Set(sidNotifyOnDelete, 1);
    view->ProcessCommand(CM_DELETEELEMENT);
    EXPECT_EQ(root->GetChildren().size(), 1u);
    // The undo element is the list and not the text that was deleted first, so an undelete starts
    // from the outermost element that was removed.
    EXPECT_EQ(root->GetUndoElement(), list);
    EXPECT_EQ(messages.size(), 1u); // asked for the text only
    EXPECT_EQ(TAppData::Get(sidNotifyOnDelete), 1);
    EXPECT_FALSE(view->IsDeletePending());
}

TEST_F(ViewInput, ASecondCounterIsRefused)
{
    Blocks({40});
    // Raises the view's count without putting a picture on the page. The refusal therefore goes by
    // the count and not by a search of the page.
    view->AddCounter();
    view->ProcessCommand(CM_INSERTCOUNTER);
    EXPECT_EQ(messages, (TLog{"Quillfen: " + LoadResString(65)}));
    EXPECT_EQ(root->GetChildren().size(), 1u);
    EXPECT_EQ(view->GetCounterCount(), 1);
}

// The objects embedded in a text's characters.
std::vector<TStorageObject*> InlineElements(TStorageObject* element)
{
    // Collects the embedded objects in character order. A null pointer or an element that is not a
    // text gives an empty result. The pointers still belong to the text and must not be deleted by
    // the caller.
    std::vector<TStorageObject*> found;
    auto* text = dynamic_cast<TStorageObjectText*>(element);
    if (text)
        for (const TCharData& c : text->GetCharData())
            if (c.fObject)
                found.push_back(c.fObject);
    return found;
}

TEST_F(ViewInput, ACounterGoesIntoANewTextWhenARuleIsSelected)
{
    std::vector<TRecorder*> b = Blocks({40, 40});
    b[1]->Select();
    TAppData::SetString(sidCounter, "counter.gif");
    view->ProcessCommand(CM_INSERTCOUNTER);
    ASSERT_EQ(root->GetChildren().size(), 3u);
    std::vector<TStorageObject*> inline_ = InlineElements(root->GetChildren()[2]);
    ASSERT_EQ(inline_.size(), 1u);
    auto* image = dynamic_cast<TStorageObjectImage*>(inline_[0]);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->IsPageCounter());
    EXPECT_EQ(image->GetAlign(), 3);
    EXPECT_EQ(image->GetBorder(), 0);
    EXPECT_EQ(view->GetCounterCount(), 1);
    messages.clear();
    // The first insert raised the count to 1, so this one is answered with a message and the text
    // keeps its single picture.
    view->ProcessCommand(CM_INSERTCOUNTER);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(InlineElements(root->GetChildren()[2]).size(), 1u);
}

TEST_F(ViewInput, ACancelledImageSheetInsertsNothing)
{
    std::vector<TRecorder*> b = Blocks({40, 40});
    b[1]->Select();
    view->ProcessCommand(CM_INSERTTEXT);
    TStorageObject* text = view->GetSelectedElement();
    dialogs.ThenPress(2);
    view->ProcessCommand(CM_INSERTIMAGE);
    // No step left over means that the sheet really ran and was cancelled. Without this check, a
    // command that did nothing at all would pass too.
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_TRUE(InlineElements(text).empty());
    EXPECT_EQ(root->GetChildren().size(), 3u);
}

// A form is inserted with one text inside, and its fields are then embedded in that text's
// characters. This is why the form's children are counted once, and the fields are looked up with
// InlineElements.
TEST_F(ViewInput, ANewFormTakesItsSettingsAndHoldsATextForItsFields)
{
    std::vector<TRecorder*> b = Blocks({40, 40});
    b[1]->Select();
    EXPECT_TRUE(Enabled(CM_INSERTFORM));
    EXPECT_FALSE(Enabled(CM_INSERTRESETBUTTON)); // no form around the selection
    TAppData::SetString(sidFormEncType, "text/plain");
    TAppData::SetString(sidFormAction, "mailto:me@example.org");
    view->ProcessCommand(CM_INSERTFORM);
    ASSERT_EQ(root->GetChildren().size(), 3u);
    auto* form = dynamic_cast<TStorageObjectForm*>(root->GetChildren()[2]);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(*form->GetEnctype(), "text/plain");
    EXPECT_EQ(*form->GetAction()->GetPath(), "mailto:me@example.org");
    ASSERT_EQ(form->GetChildren().size(), 1u);
    TStorageObject* text = form->GetChildren()[0];
    EXPECT_EQ(view->GetSelectedElement(), text);
    // Inside a form: no form in it, but fields.
    EXPECT_FALSE(Enabled(CM_INSERTFORM));
    EXPECT_TRUE(Enabled(CM_INSERTRESETBUTTON));
    EXPECT_TRUE(Enabled(CM_INSERTCHECKBOX));
    EXPECT_TRUE(Enabled(CM_FORMATFORM));

    // Reset and Submit buttons go in at once with their captions.
    view->ProcessCommand(CM_INSERTRESETBUTTON);
    view->ProcessCommand(CM_INSERTSUBMITBUTTON);
    // The order of the result matters: the reset button was inserted first, so the submit button
    // must follow it in the text.
    std::vector<TStorageObject*> fields = InlineElements(text);
    ASSERT_EQ(fields.size(), 2u);
    auto* reset = dynamic_cast<TStorageObjectInput*>(fields[0]);
    auto* submit = dynamic_cast<TStorageObjectInput*>(fields[1]);
    ASSERT_TRUE(reset && submit);
    EXPECT_EQ(reset->GetInputType(), 4);
    EXPECT_EQ(*reset->GetValue(), "Reset");
    EXPECT_EQ(submit->GetInputType(), 3);
    EXPECT_EQ(*submit->GetValue(), "Submit");
    EXPECT_EQ(reset->GetOwnerForm(), form);

    // Without the field dialogs a field with a dialog is not made.
    view->ProcessCommand(CM_INSERTTEXTFIELD);
    EXPECT_EQ(InlineElements(text).size(), 2u);
    // A field whose dialog is cancelled is not put in.
    auto previous = TTestElementDialogs::SetFieldRunner(
        [](int, TViewServices*, TStorageObjectInput&) { return 2; });
    view->ProcessCommand(CM_INSERTCHECKBOX);
    TTestElementDialogs::SetFieldRunner(previous);
    EXPECT_EQ(InlineElements(text).size(), 2u);
}

// The command looks at the character where the selection starts. With the checkbox as character 0,
// a selection at 0 finds it and a selection at 1 is already past it.
TEST_F(ViewInput, FormItemOpensACheckboxOnlyWithTheSelectionStartingOnIt)
{
    std::vector<TRecorder*> b = Blocks({40, 40});
    b[1]->Select();
    view->ProcessCommand(CM_INSERTFORM);
    auto* text = dynamic_cast<TStorageObjectText*>(view->GetSelectedElement());
    ASSERT_NE(text, nullptr);
    int runs = 0;
    auto previous =
        TTestElementDialogs::SetFieldRunner([&](int, TViewServices*, TStorageObjectInput&) {
            ++runs;
            return 1;
        });
    view->ProcessCommand(CM_INSERTCHECKBOX); // the checkbox is character 0
    ASSERT_EQ(InlineElements(text).size(), 1u);
    EXPECT_EQ(runs, 1);
    text->SetSelection(1, 1); // just after it
    EXPECT_FALSE(Enabled(CM_FORMATFORMITEM));
    // The command is sent even though its enabler is off. The run count stays at 1, so the handler
    // makes its own check and does not rely on the menu being grey.
    view->ProcessCommand(CM_FORMATFORMITEM);
    EXPECT_EQ(runs, 1);
    text->SetSelection(0, 0);
    EXPECT_TRUE(Enabled(CM_FORMATFORMITEM));
    view->ProcessCommand(CM_FORMATFORMITEM);
    EXPECT_EQ(runs, 2);
    TTestElementDialogs::SetFieldRunner(previous);
}

// --- Forwards and enablers ------------------------------------------------------

TEST_F(ViewInput, FormatCommandsCallOneOperationOfTheSelectedElement)
{
    std::vector<TRecorder*> b = Blocks({40});
    view->ProcessCommand(CM_FORMATH3); // the page is selected: it ignores it
    b[0]->Select();
    view->ProcessCommand(CM_FORMATH3);
    view->ProcessCommand(CM_TEXTBOLD);
    view->ProcessCommand(CM_ELEMENTPROPERTIES);
    EXPECT_EQ(log, (TLog{"b0 CmHeading3", "b0 CmBold", "b0 EditProperties"}));
}

TEST_F(ViewInput, TheBoldButtonFollowsTheSelectionAndDecidesOnOrOff)
{
    TTestButton button;
    BoldButton = &button;
    std::vector<TRecorder*> b = Blocks({40, 40});
    b[1]->Select();
    b[1]->bold = true;
    // The command is greyed for a rule, yet the query still updates the button, which goes down
    // because the recorder reports bold.
    EXPECT_FALSE(Enabled(CM_TOOLBOLD)); // not a text
    EXPECT_EQ(button.state, TButtonGadget::Down);
    b[1]->bold = false;
    Query(CM_TOOLBOLD);
    EXPECT_EQ(button.state, TButtonGadget::Up);
    // The click has already put the button in its new state.
    button.state = TButtonGadget::Down;
    // The button's state decides the call: down gives CmBold and up gives CmBoldOff. With no
    // button at all the command turns bold on, which accounts for the third log entry.
    view->ProcessCommand(CM_TOOLBOLD);
    button.state = TButtonGadget::Up;
    view->ProcessCommand(CM_TOOLBOLD);
    BoldButton = nullptr;
    view->ProcessCommand(CM_TOOLBOLD);
    EXPECT_EQ(log, (TLog{"b1 CmBold", "b1 CmBoldOff", "b1 CmBold"}));

    // On a text the button is enabled.
    view->ProcessCommand(CM_INSERTTEXT);
    EXPECT_TRUE(Enabled(CM_TOOLBOLD));
}

// Each row names the selection, the command and the expected state. A check of -1 means that the
// check mark is not compared for that command.
TEST_F(ViewInput, ParagraphEnablersCheckAndGreyByTheParagraphKind)
{
    struct Row {
        int kind; // -1: a rule is selected
        int id;
        bool enabled;
        int check;
    } rows[] = {
        {pkH3, CM_FORMATH3, true, 1},
        {pkH3, CM_FORMATH1, true, 0},
        {-1, CM_FORMATH1, true, 0},
        {pkP, CM_FORMAT12POINT, true, 1},
        {pkPlain, CM_FORMAT12POINT, true, 1},
        {pkPre, CM_FORMAT12POINT, true, 0},
        {pkP, CM_FORMATMONOSPACE, true, 0},
        {pkPre, CM_FORMATMONOSPACE, true, 1},
        {pkH2, CM_FORMATMONOSPACE, false, 0},
        {-1, CM_FORMATMONOSPACE, false, 0},
        {pkBlockquote, CM_FORMATINDENT, true, 1},
        {pkPre, CM_FORMATINDENT, false, 0},
        {pkRawHtml, CM_INSERTIMAGE, false, -1},
        {pkP, CM_INSERTIMAGE, true, -1},
        {pkRawHtml, CM_INSERTCOUNTER, false, -1},
        {pkP, CM_INSERTCOUNTER, true, -1},
        {-1, CM_INSERTCOUNTER, true, -1},
        {-1, CM_FORMATRULE, true, -1},
        {pkP, CM_FORMATRULE, false, -1},
        {pkP, CM_FORMATLIST, false, -1},
        {pkP, CM_INSERTCHECKBOX, false, -1},
        {pkP, CM_FORMATFORMITEM, false, -1},
        {pkP, CM_FILESPARE, false, -1},
        {pkP, CM_FILESPARE2, false, -1},
        {pkP, CM_ELEMENTPROPERTIES2, false, -1},
        {pkP, CM_COLORVISITEDLINK, true, -1},
        {pkP, CM_MOVEELEMENT, true, -1},
        {pkP, CM_FILEPAGEPASSWORD, false, -1}, // an untitled page
        {pkP, CM_TOGGLEBACKGROUND, false, -1}, // no background picture
    };
    for (const Row& row : rows) {
        std::vector<TRecorder*> b = Blocks({40, 40});
        if (row.kind < 0) {
            b[1]->Select();
        } else {
            b[1]->Select();
            // Makes an ordinary text and then changes its kind in place, which reaches kinds that
            // have no insert command in this table.
            view->ProcessCommand(CM_INSERTTEXT);
            auto* text = dynamic_cast<TStorageObjectText*>(view->GetSelectedElement());
            ASSERT_NE(text, nullptr);
            text->SetParagraphKind(row.kind);
        }
        const TCommandEnabler state = Query(row.id);
        // Asked for greyed commands as well. A command that nobody handled would otherwise look
        // the same as one that was deliberately disabled.
        EXPECT_TRUE(state.GetHandled()) << row.id << " kind " << row.kind;
        EXPECT_EQ(state.IsEnabled(), row.enabled) << row.id << " kind " << row.kind;
        if (row.check >= 0) {
            EXPECT_EQ(state.GetCheck(), row.check) << row.id << " kind " << row.kind;
        }
    }
}

// The block starts centred, so the first query checks the command and presses the button. A text
// in a list has a list item as parent, and there the command is greyed and the button comes up
// again.
TEST_F(ViewInput, CenterIsGreyedInsideAListAndFollowsTheCentring)
{
    TTestButton button;
    CenterButton = &button;
    std::vector<TRecorder*> b = Blocks({40, 40});
    b[1]->Select();
    b[1]->SetCentered(1);
    TCommandEnabler state = Query(CM_FORMATCENTER);
    EXPECT_TRUE(state.IsEnabled());
    EXPECT_EQ(state.GetCheck(), TCommandEnabler::Checked);
    EXPECT_EQ(button.state, TButtonGadget::Down);
    Query(CM_FORMATCENTER);
    EXPECT_EQ(button.sets, 1); // a button already in its state is left alone
    view->ProcessCommand(CM_INSERTLIST);
    state = Query(CM_FORMATCENTER);
    EXPECT_FALSE(state.IsEnabled()); // the text's parent is a list item
    EXPECT_EQ(state.GetCheck(), TCommandEnabler::Unchecked);
    EXPECT_EQ(button.state, TButtonGadget::Up);
}

TEST_F(ViewInput, ShowBackgroundIsGreyedWithoutAPictureAndNamesItsAction)
{
    Blocks({40});
    const TCommandEnabler state = Query(CM_COLORSHOWBACKGROUND);
    EXPECT_FALSE(state.IsEnabled());
    // The text is asserted to exist before it is read, so a failure here ends the test with a
    // clear message.
    ASSERT_TRUE(state.HasText());
    EXPECT_EQ(state.GetText(), "Show background image");
}

TEST_F(ViewInput, CutCopyAndDeleteNeedASelectionAndPasteATextAndClipboardText)
{
    std::vector<TRecorder*> b = Blocks({40, 40});
    b[1]->Select();
    EXPECT_FALSE(Enabled(CM_EDITCUT));
    EXPECT_FALSE(Enabled(CM_EDITCOPY));
    EXPECT_FALSE(Enabled(CM_EDITDELETE));
    // Puts text on the clipboard first, so that the refusal which follows is due to the selected
    // rule and not to an empty clipboard.
    QApplication::clipboard()->setText("x");
    EXPECT_FALSE(Enabled(CM_EDITPASTE)); // a rule takes no paste
    view->ProcessCommand(CM_INSERTTEXT);
    EXPECT_TRUE(Enabled(CM_EDITPASTE));
    QApplication::clipboard()->clear();
    EXPECT_FALSE(Enabled(CM_EDITPASTE));
}

TEST_F(ViewInput, CommandsOfOtherPartsAreLeftToTheirOwnTables)
{
    // Not the view's table: the view's search and outside-program parts take them.
    const int later[] = {CM_EDITFIND, CM_EDITSPELLING, CM_VIEWBROWSER, CM_PUBLISHSITE,
                         CM_FILESAVETEXT};
    // A false result tells the caller that the view's table has no entry for the command, which
    // leaves it free to offer the command elsewhere.
    for (int id : later)
        EXPECT_FALSE(view->ProcessTableCommand(id)) << id;
}

} // namespace
