// The editing view's window life on a real view widget offscreen: opening a
// page by its extension, the default document type, layout and scroll ranges,
// painting, the focus rule of an empty page, Save with and without the backup
// copy, Save As, failed writes, the close question and Reload. Message boxes
// and the file dialog are scripted.
#include "document/TScroller.h"
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectMain.h"
#include "platform/MessageBox.h"
#include "platform/TFileDialog.h"
#include "platform/qt/TQtDC.h"
#include "resources/CommandIds.h"
#include "settings/TAppData.h"
#include "settings/TFontBuilder.h"
#include "shell/kvadViewWidget.h"
#include "support/TElementTestTree.h"
#include "text/TStorageObjectText.h"
#include "view/TCommandTarget.h"
#include "view/kvadWindowView.h"

#include <QColor>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

// Drives a view in a real window through its commands and compares the outcome with the bytes on
// disk, the recorded notices and the window's state. A test puts its input into a temporary
// folder, calls Open, which hands a new view to a shown widget, and then edits, saves, reloads or
// closes it. The fixture's handlers stand in for message boxes and the save dialog: they record
// the request and reply from answers and choice, so a test fills those before the command that
// asks. The four margins differ from each other, so a sum built with the wrong one gives a wrong
// number.
constexpr int kLeftMargin = 10;
constexpr int kRightMargin = 12;
constexpr int kTopMargin = 8;
constexpr int kBottomMargin = 20;

// A block of a set size: it stands where the flow of its container is and
// leaves the flow below itself, as every element of a page does.
class TBlock : public TStorageObject
{
  public:
    TBlock(TStorageObject* parent, kvadWindowView* view, int width, int height)
        : TStorageObject(parent, view), fWidth(width), fHeight(height)
    {
    }
    TElementKind GetKind() override { return ekHR; }
    // Takes its top from the parent's running position and moves that position to its own bottom,
    // so a following block would start there. With the top margin of 8 and a height of 900 it
    // stands from 8 to 908, which is the document height the layout test expects. The second
    // argument is ignored, because the block's width is fixed.
    int Layout(int left, int) override
    {
        // The cast is unchecked: a block may only be laid out as the child of a TSOLayout, such as
        // the page root the tests give it.
        auto* parent = static_cast<TSOLayout*>(GetParent());
        const int top = parent->GetCurrentY();
        SetRect(left, top, left + fWidth, top + fHeight);
        parent->SetCurrentY(top + fHeight);
        // The view is told the right edge, not the width: at left margin 10 a block 700 wide
        // reports 710. Without this call a block wider than the window would bring no horizontal
        // scroll range. A block without a view skips it.
        if (fView)
            fView->ExtendDocWidth(unsigned(left + fWidth));
        return 1;
    }

  private:
    int fWidth;
    int fHeight;
};

// One message box as the program asked for it. The handler stores it before it picks an answer, so
// tests can compare wording, caption and button flags after the command has returned.
struct TMessage {
    std::string text;
    std::string caption;
    unsigned type;
};

// Gives each test default settings, an empty folder and scripted boxes. The widget owns the view,
// so the fixture's view pointer is good only until the next Open or TearDown.
class ViewCore : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The settings are reached through static calls and outlive a test, so they are reset here
        // before the values below are set, and once more in TearDown.
        TAppData::ResetForTesting();
        TAppData::Set(sidLeftMargin, kLeftMargin);
        TAppData::Set(sidRightMargin, kRightMargin);
        TAppData::Set(sidTopMargin, kTopMargin);
        TAppData::Set(sidBottomMargin, kBottomMargin);
        TAppData::SetString(sidParagraphBreak, "\n\n");
        // This grey is not the colour of a page read from a file without BGCOLOR: the reload test
        // expects white for such a page, so the setting leaking into it would show.
        TAppData::SetColor(sidBackgroundColor, RGB(192, 192, 192));
        TFontBuilder::Configure("Times New Roman", "Courier New", -16);

        char folder[] = "/tmp/quillfen-viewcore-XXXXXX";
        // mkdtemp writes the unique name over the X characters in place, which is why folder is a
        // writable array and is copied into fFolder only afterwards.
        ASSERT_NE(mkdtemp(folder), nullptr);
        fFolder = folder;

        // The request is recorded first and then answered from the front of answers. When that
        // queue is empty the default for the box type is used, so a test that expects a plain
        // notice need not script it. The previous handler is kept for TearDown.
        fOldBoxes = SetMessageBoxHandler(
            [this](const std::string& text, const std::string& caption, unsigned type) {
                messages.push_back({text, caption, type});
                if (answers.empty())
                    return DefaultMessageBoxAnswer(type);
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            });
        fOldDialogs = SetFileDialogHandler([this](TFileDialogKind kind, TOpenSaveData& data) {
            EXPECT_EQ(kind, TFileDialogKind::Save);
            // The copy is taken before the choice is written into data, so dialogs holds the name
            // the program offered and not the one the script picked.
            dialogs.push_back(data);
            if (choice.empty())
                return false;
            // The choice is not used up: later dialogs of the same test get the same path until
            // the test changes or clears it.
            data.fileName = choice;
            return true;
        });
    }
    void TearDown() override
    {
        // The window and its view go first, while the handlers and the folder they might still use
        // exist. The handlers capture this fixture, so they must be put back before it is
        // destroyed.
        widget.reset();
        SetMessageBoxHandler(fOldBoxes);
        SetFileDialogHandler(fOldDialogs);
        // The overload with an error code keeps a failed removal from throwing out of TearDown.
        std::error_code error;
        std::filesystem::remove_all(fFolder, error);
        TAppData::ResetForTesting();
    }

    std::string Path(const std::string& name) const { return fFolder + "/" + name; }
    // Reads without any line end conversion, so CR LF can be checked. A file that cannot be opened
    // gives an empty string, just as an empty file does; tests that need to know which names exist
    // use Files or exists.
    static std::string Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void PutBytes(const std::string& path, const std::string& bytes)
    {
        // The stream is a temporary and closes at the end of the statement, so the bytes are in
        // the file before the next line runs. An existing file is cut to nothing first.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The names in the folder, sorted.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(fFolder))
            names.push_back(entry.path().filename().string());
        // A directory iterator promises no order, so the names are sorted to be compared with
        // fixed lists. Names with a leading dot come before those with letters, which the test of
        // killed saves relies on when it looks at files[0].
        std::sort(names.begin(), names.end());
        return names;
    }

    // A view of the page at path (none for "") in a shown window of size.
    // prepare runs on the view before its window sets it up.
    void Open(const std::string& path, QSize size = QSize(400, 300),
              const std::function<void(kvadWindowView&)>& prepare = nullptr)
    {
        // The path and prepare must be applied before the widget is built, since the window's
        // setup already loads the page and uses what they set.
        auto owned = std::make_unique<kvadWindowView>();
        owned->SetDocPath(path);
        if (prepare)
            prepare(*owned);
        // The widget takes the view over, and the assignment destroys the window and view of an
        // earlier Open. A pointer into that earlier page is dead from here on, which matters in
        // tests that open one page per row.
        widget = std::make_unique<kvadViewWidget>(std::move(owned));
        widget->resize(size);
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        view = widget->View();
        // Measured once, for the size given to Open. A test that resizes the window has to ask the
        // widget again, as SizeChangesLayThePageOutAgain does.
        client = widget->GetClientSize();
    }

    // The page root's children as their kinds.
    std::vector<int> ChildKinds()
    {
        std::vector<int> kinds;
        for (TStorageObject* child : view->GetRoot()->GetChildren())
            kinds.push_back(child->GetKind());
        return kinds;
    }

    std::unique_ptr<kvadViewWidget> widget;
    kvadWindowView* view = nullptr;
    TSize client;
    std::vector<TMessage> messages;
    // Replies for coming message boxes, used from the front, one for each box. A command that
    // shows a notice and then a question needs two entries in that order.
    std::deque<int> answers;
    std::vector<TOpenSaveData> dialogs;
    std::string choice; // the file dialog's choice; empty cancels
    std::string fFolder;

  private:
    TMessageBoxHandler fOldBoxes;
    TFileDialogHandler fOldDialogs;
};

// --- Opening ------------------------------------------------------------------

TEST_F(ViewCore, OpeningGoesByTheExtension)
{
    // A kept path means Save may write straight back to the file. Where it is dropped the page is
    // Untitled and a save has to ask for a name, whether or not the page starts out marked as
    // changed.
    struct Row {
        const char* name;
        bool keepsPath;
        bool modified;
    } rows[] = {
        {"page.htm", true, false},
        {"PAGE.HTML", true, false}, // case is ignored
        {"form.tpl", false, true},  // a template is never overwritten
        {"form.TPL", false, true},
        {"page.xyz", false, false}, // read as HTML, saved under a new name
        {"page.htm.bak", false, false},
        {"noextension", false, false},
    };
    for (const Row& row : rows) {
        const std::string path = Path(row.name);
        PutBytes(path, "<HTML><HEAD><TITLE>Read</TITLE></HEAD><BODY>x</BODY></HTML>\n");
        Open(path);
        EXPECT_EQ(*view->GetRoot()->GetTitle(), "Read") << row.name << " is read as HTML";
        EXPECT_EQ(view->GetDocPath(), row.keepsPath ? path : "") << row.name;
        EXPECT_EQ(view->IsModified(), row.modified) << row.name;
        EXPECT_EQ(view->GetDocTitle(), row.keepsPath ? row.name : "Untitled") << row.name;
    }
}

TEST_F(ViewCore, TextFileIsImportedMarkedAndLosesItsPath)
{
    const std::string path = Path("notes.TXT");
    // One line end stays inside the paragraph as a CR, while the empty line starts a new text, so
    // four lines give "one\rtwo " and "<b>three ". Each text ends in one blank that is not in the
    // file, and the tag is kept as plain characters.
    PutBytes(path, "one\r\ntwo\r\n\r\n<b>three");
    Open(path);
    EXPECT_EQ(view->GetDocPath(), "");
    EXPECT_TRUE(view->IsModified());
    ASSERT_EQ(ChildKinds(), (std::vector<int>{ekText, ekText}));
    auto* first = static_cast<TStorageObjectText*>(view->GetRoot()->GetChildren()[0]);
    auto* second = static_cast<TStorageObjectText*>(view->GetRoot()->GetChildren()[1]);
    EXPECT_EQ(first->GetText(), "one\rtwo ");
    EXPECT_EQ(second->GetText(), "<b>three ");

    // The first Save asks for a name, offering Index.htm.
    EXPECT_EQ(view->CmFileSave(), TSaveResult::Cancelled);
    // The empty choice cancels the dialog, yet the request was recorded, so the offered name can
    // still be checked.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].fileName, "Index.htm");
    EXPECT_EQ(Bytes(path), "one\r\ntwo\r\n\r\n<b>three") << "the text file is never written";
}

TEST_F(ViewCore, FileThatCannotBeReadGivesAnEmptyPageWithoutAWord)
{
    const std::string path = Path("gone.htm");
    Open(path);
    EXPECT_EQ(view->GetDocPath(), path);
    EXPECT_FALSE(view->IsModified());
    // Either result is right, because a focus that arrives while the window opens puts one text on
    // an empty page.
    EXPECT_TRUE(ChildKinds().empty() || ChildKinds() == std::vector<int>{ekText});
    EXPECT_TRUE(messages.empty());
}

TEST_F(ViewCore, DefaultDocumentTypeJoinsAHeadWithoutOne)
{
    struct Row {
        const char* head;
        const char* setting;
        const char* after;
    } rows[] = {
        {"", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">",
         "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">"}, // no line end first
        {"<META NAME=\"x\">", "<!DOCTYPE y>", "<META NAME=\"x\">\r\n<!DOCTYPE y>"},
        {"<!doctype html>", "<!DOCTYPE y>", "<!doctype html>"}, // any case counts
        {"<META NAME=\"x\">", "", "<META NAME=\"x\">"},         // nothing to add
    };
    for (const Row& row : rows) {
        TAppData::SetString(sidDefaultDocType, row.setting);
        // The head text is set through prepare because the setting is joined to it during the
        // window's setup; set after Open it would come too late. The CR LF stands between two
        // parts only, so the row with an empty head gets none.
        Open("", QSize(400, 300),
             [&](kvadWindowView& v) { *v.GetRoot()->GetHeadText() = row.head; });
        EXPECT_EQ(*view->GetRoot()->GetHeadText(), row.after) << row.head;
    }
}

// --- Layout, scrolling, painting, focus ---------------------------------------

TEST_F(ViewCore, LayoutGivesThePageExtentAndTheScrollRanges)
{
    // The document size holds the top and left margins, and the bottom and right ones enter only
    // the scroll range. A block 900 high gives a height of 8 + 900 = 908 and a range of 908 + 20
    // less the window's height. A block 100 wide ends at 110, below the window's width, so the
    // document is as wide as the window.
    struct Row {
        const char* what;
        int width, height; // of the one block on the page
        bool vertical, horizontal;
    } rows[] = {
        {"fits", 100, 100, false, false},
        {"taller than the window", 100, 900, true, false},
        {"wider than the window", 700, 50, false, true},
        {"both", 700, 900, true, true},
    };
    for (const Row& row : rows) {
        Open("", QSize(400, 300), [&](kvadWindowView& v) {
            v.GetRoot()->GetChildren().push_back(
                new TBlock(v.GetRoot(), &v, row.width, row.height));
        });
        // Scrolled before the layout on purpose: the layout has to put a direction that no longer
        // scrolls back to 0 and leave the other where it was. The row with only a tall block
        // therefore ends at 0 across and 40 down.
        widget->ScrollTo(30, 40);
        view->LayoutPage();
        const int docHeight = kTopMargin + row.height;
        const int docWidth = std::max(client.cx, kLeftMargin + row.width);
        EXPECT_EQ(view->GetDocHeight(), docHeight) << row.what;
        EXPECT_EQ(view->GetDocWidth(), docWidth) << row.what;
        EXPECT_EQ(widget->IsScrollBarEnabled(TScrollBarSide::Vertical), row.vertical) << row.what;
        EXPECT_EQ(widget->IsScrollBarEnabled(TScrollBarSide::Horizontal), row.horizontal)
            << row.what;
        // A direction without scrolling has the range 1, not 0.
        EXPECT_EQ(widget->YRange(), row.vertical ? docHeight + kBottomMargin - client.cy : 1)
            << row.what;
        EXPECT_EQ(widget->XRange(), row.horizontal ? docWidth + kRightMargin - client.cx : 1)
            << row.what;
        EXPECT_EQ(widget->YPos(), row.vertical ? 40 : 0) << row.what;
        EXPECT_EQ(widget->XPos(), row.horizontal ? 30 : 0) << row.what;
        EXPECT_EQ(widget->GetAutoMode(), row.vertical || row.horizontal) << row.what;
    }
}

TEST_F(ViewCore, SizeChangesLayThePageOutAgain)
{
    // The page needs 8 + 250 + 20 = 278 pixels, which fits a window 300 high and not one of 150,
    // so the vertical bar must appear by the size change alone.
    Open("", QSize(400, 300), [](kvadWindowView& v) {
        v.GetRoot()->GetChildren().push_back(new TBlock(v.GetRoot(), &v, 100, 250));
    });
    EXPECT_FALSE(widget->IsScrollBarEnabled(TScrollBarSide::Vertical));
    widget->resize(400, 150);
    // Lets a queued size change reach the view; the new layout happens in answer to it.
    QCoreApplication::processEvents();
    const TSize small = widget->GetClientSize();
    EXPECT_EQ(view->GetDocWidth(), small.cx);
    EXPECT_TRUE(widget->IsScrollBarEnabled(TScrollBarSide::Vertical));
    EXPECT_EQ(widget->YRange(), kTopMargin + 250 + kBottomMargin - small.cy);
}

TEST_F(ViewCore, WindowWithoutHeightWaitsForTheNextSizeChange)
{
    TElementsTestWindow window(TSize(400, 0));
    kvadWindowView alone;
    alone.GetRoot()->GetChildren().push_back(new TBlock(alone.GetRoot(), &alone, 50, 500));
    alone.SetWindow(&window);
    alone.SetupWindow();
    alone.EvSize();
    EXPECT_EQ(alone.GetDocHeight(), 1) << "nothing was laid out";
    window.client = TSize(400, 300);
    alone.EvSize();
    EXPECT_EQ(alone.GetDocHeight(), kTopMargin + 500);
    // The window belongs to the test and not to the view, so the view lets go of it before both
    // leave scope.
    alone.SetWindow(nullptr);
}

TEST_F(ViewCore, LineStepIsTheHeightOfABlankInTheDefaultFormat)
{
    Open("");
    // Nothing is drawn here: the tiny context only measures a blank in the format that a default
    // TCharData selects. The check against 10 keeps a font that failed to load from making the
    // comparison pass with a height near zero.
    TQtDC dc(TSize(1, 1));
    TFontBuilder::Select(dc, TCharData());
    const int blank = dc.GetTextExtent(" ").cy;
    ASSERT_GT(blank, 10);
    EXPECT_EQ(widget->YLine(), blank);
    EXPECT_EQ(widget->XLine(), blank);
    widget->ScrollTo(0, 0);
    // The empty page has nothing to scroll, so a range is set by hand to give the line step room.
    widget->SetRange(1000, 1000);
    widget->VScroll(SB_LINEDOWN);
    EXPECT_EQ(widget->YPos(), blank) << "one line down is one blank's height, in pixels";
}

TEST_F(ViewCore, PaintingShowsThePageInItsColourAndItsText)
{
    const std::string path = Path("hello.txt");
    PutBytes(path, "Hello, page.\n\nA second paragraph.");
    TAppData::SetColor(sidBackgroundColor, RGB(255, 255, 224));
    Open(path, QSize(320, 200));
    widget->Invalidate(true);
    widget->UpdateWindow();
    const QImage& shown = widget->BackBuffer();
    EXPECT_EQ(widget->GetBackgroundColor(), RGB(255, 255, 224));
    // Below the text lies the page's own colour; the text is drawn in black.
    EXPECT_EQ(shown.pixelColor(client.cx - 5, client.cy - 5), QColor(255, 255, 224));
    // Letters are smoothed at their edges and differ between fonts, so the test counts clearly
    // dark pixels in the top 60 rows and asks for a small minimum instead of an exact picture.
    int dark = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < client.cx; ++x)
            if (qGray(shown.pixel(x, y)) < 100)
                ++dark;
    EXPECT_GT(dark, 20) << "the text shows";
}

TEST_F(ViewCore, EmptyPageGetsOneTextOnFocusWithoutChangingItsMark)
{
    // Run with the mark clear and with it set, since the text added on focus must neither set the
    // mark nor clear it.
    for (const bool modified : {false, true}) {
        Open("");
        // Whatever the window's first focus put there goes.
        TStorageObjectMain* root = view->GetRoot();
        while (!root->GetChildren().empty()) {
            TStorageObject* child = root->GetChildren().front();
            // RemoveChild takes the element out of the list without freeing it, so the delete must
            // follow. In the opposite order the root would still hold a pointer to a dead element.
            root->RemoveChild(child);
            delete child;
        }
        // The selection may still be the text just deleted, so it is moved to the root before the
        // view is used again.
        root->Select();
        if (modified)
            view->SetModified();
        else
            view->CmFileSave(), messages.clear(); // cancelled: the mark stays clear
        const bool before = view->IsModified();
        view->EvSetFocus();
        ASSERT_EQ(ChildKinds(), std::vector<int>{ekText});
        EXPECT_EQ(
            static_cast<TStorageObjectText*>(view->GetRoot()->GetChildren()[0])->GetParagraphKind(),
            1);
        EXPECT_EQ(view->GetSelectedElement(), view->GetRoot()->GetChildren()[0]);
        EXPECT_EQ(view->IsModified(), before);
        // The second focus finds the text already there and must leave the page alone; otherwise
        // switching between windows would add a paragraph each time.
        view->EvSetFocus();
        EXPECT_EQ(ChildKinds().size(), 1u) << "a page with an element gets no second";
    }
}

TEST_F(ViewCore, TheFocusBringsTheTextAndTakesTheCaret)
{
    Open("");
    // A widget gets the keyboard focus only in an active window, so the activation is awaited
    // before setFocus.
    widget->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget.get()));
    widget->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(widget->hasFocus());
    EXPECT_EQ(ChildKinds(), std::vector<int>{ekText});
    EXPECT_FALSE(view->IsModified());

    // The caret is made and shown by hand, so its disappearance below can come only from the loss
    // of focus.
    widget->CreateCaret(2, 12);
    widget->ShowCaret();
    ASSERT_TRUE(widget->IsCaretVisible());
    widget->clearFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(widget->IsCaretVisible()) << "the caret goes with the focus";
}

// --- Saving -------------------------------------------------------------------

TEST_F(ViewCore, SaveKeepsTheOldFileAsBackupWhenTheSettingAsks)
{
    // The round with backups runs first and leaves page.bck behind. It is removed at the start of
    // the next round, so the list of files then proves that no new one was made.
    for (const int autoSave : {1, 0}) {
        std::error_code error;
        std::filesystem::remove(Path("page.bck"), error);
        const std::string path = Path("page.htm");
        PutBytes(path, "old page\n");
        TAppData::Set(sidAutoSave, autoSave);
        Open(path);
        view->SetModified();
        EXPECT_TRUE(view->CeFileSave());
        EXPECT_EQ(view->CmFileSave(), TSaveResult::Saved);
        EXPECT_FALSE(view->IsModified());
        EXPECT_FALSE(view->CeFileSave());
        const std::string saved = Bytes(path);
        // rfind with position 0 tests only the start of the string, so this asks that the saved
        // page begins with this head. The line ends are CR LF although the file read had a bare
        // LF.
        EXPECT_EQ(saved.rfind("<HTML>\r\n\r\n<HEAD>\r\n\r\n<TITLE>\r\nUntitled\r\n</TITLE>", 0), 0u)
            << saved;
        EXPECT_NE(saved.find("\r\n</BODY>\r\n\r\n</HTML>\r\n"), std::string::npos) << saved;
        if (autoSave) {
            EXPECT_EQ(Bytes(Path("page.bck")), "old page\n");
        }
        EXPECT_EQ(Files(), autoSave ? (std::vector<std::string>{"page.bck", "page.htm"})
                                    : (std::vector<std::string>{"page.htm"}));
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(ViewCore, FirstSaveAsksForANameAndMakesNoBackup)
{
    // Backups are on, but the page has had no file yet and there is nothing to copy, so first.htm
    // must be the sole file afterwards.
    TAppData::Set(sidAutoSave, 1);
    Open("");
    view->SetModified();
    choice = Path("first.htm");
    EXPECT_EQ(view->CmFileSave(), TSaveResult::Saved);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].filter, "HTML files (*.htm)|*.html;*.htm|");
    EXPECT_EQ(dialogs[0].fileName, "Index.htm");
    EXPECT_EQ(dialogs[0].flags,
              unsigned(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_EXPLORER));
    EXPECT_EQ(view->GetDocPath(), choice);
    EXPECT_EQ(Files(), std::vector<std::string>{"first.htm"});
}

TEST_F(ViewCore, TheChosenNameGetsItsExtensionAndIsCleaned)
{
    // An unwanted character becomes one underscore: in "me & you.htm" the blank, the ampersand and
    // the second blank give "me___you.htm". One replaced character brings string 68, several bring
    // 69. The setting adds .htm or .html only to a name without an extension, so kept.HTM stays
    // under either value.
    struct Row {
        const char* chosen;
        int htmlExtension; // setting 67
        const char* saved;
        int message; // string shown, 0 for none
    } rows[] = {
        {"Index", 0, "Index.htm", 0},
        {"Index", 1, "Index.html", 0},
        {"my page", 0, "my_page.htm", 68},
        {"my page", 1, "my_page.html", 68},
        {"me & you.htm", 0, "me___you.htm", 69},
        {"kept.HTM", 1, "kept.HTM", 0},
        {"notes.txt", 0, "notes.txt", 0}, // an extension of any kind stays
    };
    for (const Row& row : rows) {
        TAppData::Set(sidUseHTMLExtension, row.htmlExtension);
        Open("");
        messages.clear();
        dialogs.clear();
        choice = Path(row.chosen);
        EXPECT_EQ(view->SaveRoad(), TSaveResult::Saved) << row.chosen;
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].fileName, row.htmlExtension ? "Index.html" : "Index.htm");
        EXPECT_EQ(dialogs[0].filter, row.htmlExtension ? "HTML files (*.html)|*.html;*.htm|"
                                                       : "HTML files (*.htm)|*.html;*.htm|");
        EXPECT_EQ(view->GetDocPath(), Path(row.saved)) << row.chosen;
        EXPECT_TRUE(std::filesystem::exists(Path(row.saved))) << row.chosen;
        if (row.message == 0) {
            EXPECT_TRUE(messages.empty()) << row.chosen;
            continue;
        }
        ASSERT_EQ(messages.size(), 1u) << row.chosen;
        EXPECT_EQ(messages[0].caption, "Warning");
        EXPECT_NE(
            messages[0].text.find(row.message == 68 ? "contains a charcter" : "contains charcters"),
            std::string::npos)
            << messages[0].text;
        EXPECT_NE(messages[0].text.find(std::string("\"") + row.saved + "\"."), std::string::npos);
    }
}

TEST_F(ViewCore, ANameChangedAfterTheDialogIsAskedAboutBeforeItIsReplaced)
{
    // The dialog can ask about overwriting only the name typed, "my page", which does not exist.
    // Cleaning turns it into my_page.htm, which does, so the view itself has to ask before it
    // replaces that file.
    const std::string taken = Path("my_page.htm");
    PutBytes(taken, "someone else's page\n");
    // No comes first because it must find the other page untouched; Yes replaces it.
    for (const int answer : {IDNO, IDYES}) {
        Open("");
        view->SetModified();
        messages.clear();
        answers = {IDOK, answer}; // the cleaning notice, then the question
        choice = Path("my page");
        const TSaveResult result = view->SaveRoad();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1].text,
                  "The file \"" + taken + "\" already exists.\rDo you want to replace it?");
        EXPECT_EQ(messages[1].type, unsigned(MB_YESNO | MB_ICONQUESTION));
        if (answer == IDNO) {
            EXPECT_EQ(result, TSaveResult::Cancelled);
            EXPECT_EQ(Bytes(taken), "someone else's page\n");
            EXPECT_EQ(view->GetDocPath(), "");
            EXPECT_TRUE(view->IsModified());
        } else {
            EXPECT_EQ(result, TSaveResult::Saved);
            EXPECT_NE(Bytes(taken), "someone else's page\n");
            EXPECT_EQ(view->GetDocPath(), taken);
        }
    }
}

TEST_F(ViewCore, SaveAsIntoAFolderThatCannotBeWrittenKeepsTheOldPath)
{
    // A folder that does not exist and a plain file used as a folder both make the write fail
    // whatever rights the user has, so the test does not depend on file permissions.
    PutBytes(Path("plain-file"), "x");
    for (const std::string& target :
         {Path("no-such-folder/page.htm"), Path("plain-file/page.htm")}) {
        const std::string path = Path("page.htm");
        PutBytes(path, "old\n");
        Open(path);
        view->SetModified();
        messages.clear();
        choice = target;
        view->CmFileSaveAs();
        ASSERT_EQ(messages.size(), 1u) << target;
        EXPECT_EQ(messages[0].text, "Cannot save as file \"" + target + "\"");
        EXPECT_EQ(messages[0].caption, "Save error");
        EXPECT_EQ(messages[0].type, unsigned(MB_OK));
        EXPECT_EQ(view->GetDocPath(), path);
        EXPECT_TRUE(view->IsModified());
        EXPECT_EQ(Bytes(path), "old\n");
    }
    // A page without a path gets its empty path back from the save road.
    Open("");
    view->SetModified();
    messages.clear();
    choice = Path("no-such-folder/page.htm");
    // SaveRoad reports the failure in other words than Save As and answers Failed, which callers
    // can tell from a cancelled dialog.
    EXPECT_EQ(view->SaveRoad(), TSaveResult::Failed);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "The file \"" + choice + "\" was not successfully saved.");
    EXPECT_EQ(view->GetDocPath(), "");
    EXPECT_TRUE(view->IsModified());
}

TEST_F(ViewCore, SaveAsWritesUnderTheNewNameWithoutBackup)
{
    TAppData::Set(sidAutoSave, 1);
    const std::string path = Path("page.htm");
    PutBytes(path, "old\n");
    Open(path);
    choice = Path("copy.htm");
    view->CmFileSaveAs();
    EXPECT_EQ(view->GetDocPath(), choice);
    EXPECT_EQ(Bytes(path), "old\n");
    EXPECT_EQ(Files(), (std::vector<std::string>{"copy.htm", "page.htm"}));
    EXPECT_FALSE(view->IsModified());
    // Cancel changes nothing.
    choice.clear();
    // The choice was cleared, so the dialog cancels, and the path must stay at the copy and not
    // fall back to the first file.
    view->CmFileSaveAs();
    EXPECT_EQ(view->GetDocPath(), Path("copy.htm"));
}

// Writes beyond limit bytes fail (EFBIG) while it lives.
class TFileSizeLimit
{
  public:
    // The default action of SIGXFSZ ends the process, so the signal is ignored first; only then
    // does a write past the limit return an error the program can handle. The limit holds for the
    // whole process and for the size of a single file, not for the sum of what is written.
    explicit TFileSizeLimit(rlim_t limit)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &fSignal);
        getrlimit(RLIMIT_FSIZE, &fLimit);
        rlimit small = fLimit;
        // Only the soft limit is lowered. An ordinary process may raise it back up to the hard
        // limit, which the destructor needs, but could not raise a lowered hard limit again.
        small.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~TFileSizeLimit()
    {
        // The limit is lifted before the old signal action returns, so no write can meet the small
        // limit while the signal would end the process.
        setrlimit(RLIMIT_FSIZE, &fLimit);
        sigaction(SIGXFSZ, &fSignal, nullptr);
    }

  private:
    struct sigaction fSignal;
    rlimit fLimit;
};

TEST_F(ViewCore, FailedWriteKeepsTheOldFileAndTheMark)
{
    const std::string path = Path("page.htm");
    PutBytes(path, "old\n");
    Open(path);
    view->SetModified();
    TSaveResult result;
    {
        // Sixteen bytes are fewer than the page's opening lines, so the save is sure to fail. The
        // block ends the limit before the checks run, which leaves their own output unrestricted.
        TFileSizeLimit full(16);
        result = view->CmFileSave();
    }
    EXPECT_EQ(result, TSaveResult::Failed);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "The file \"" + path + "\" was not successfully saved.");
    EXPECT_EQ(messages[0].caption, "Save error");
    EXPECT_TRUE(view->IsModified());
    EXPECT_EQ(view->GetDocPath(), path);
    EXPECT_EQ(Bytes(path), "old\n");
    EXPECT_EQ(Files(), std::vector<std::string>{"page.htm"}) << "no temporary file is left";
}

TEST_F(ViewCore, FullDiskKeepsTheOldBackupAndSaysSo)
{
    // What may still be written: 16 KB. The page shown holds 64 KB; the old
    // file on disk is either as large (its copy does not fit) or small (its
    // copy fits, the new page does not).
    const std::string path = Path("page.htm");
    // 3 + 65536 + 1 = 65540 bytes, four times the limit of 16384, so neither this page nor a copy
    // of it can be written.
    const std::string large = "<P>" + std::string(64 * 1024, 'x') + "\n";
    const struct {
        const char* what;
        std::string oldPage;
        bool saved;
        std::vector<std::string> texts;
    } rows[] = {
        {"the copy does not fit, the page does",
         large,
         true,
         {"The backup copy \"" + Path("page.bck") +
          "\" could not be written.\rThe previous backup copy is kept."}},
        {"the copy fits, the page does not",
         "<P>old</P>\n",
         false,
         {"The file \"" + path + "\" was not successfully saved."}},
    };
    TAppData::Set(sidAutoSave, 1);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        PutBytes(path, large);
        Open(path);
        // A short page to save; the texts taken out go when the row ends.
        std::vector<std::unique_ptr<TStorageObject>> taken;
        // The pointers take the elements over before the list is cleared, so each is freed once,
        // at the end of the row, while its view is still alive.
        if (row.saved) {
            for (TStorageObject* child : view->GetRoot()->GetChildren())
                taken.emplace_back(child);
            view->GetRoot()->GetChildren().clear();
        }
        // The file is replaced after loading, so the page in memory and the old file on disk can
        // have different sizes: here a small old page whose copy fits, or again the large one.
        PutBytes(path, row.oldPage);
        PutBytes(Path("page.bck"), "old backup\n");
        view->SetModified();
        messages.clear();
        TSaveResult result;
        {
            TFileSizeLimit full(16 * 1024);
            result = view->CmFileSave();
        }
        std::vector<std::string> texts;
        for (const TMessage& message : messages)
            texts.push_back(message.text);
        EXPECT_EQ(texts, row.texts);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0].caption, "Save error");
        EXPECT_EQ(result, row.saved ? TSaveResult::Saved : TSaveResult::Failed);
        // This holds for the second row too, where the copy itself succeeded: a finished copy may
        // take the place of the old backup only when the new page has been written as well.
        EXPECT_EQ(Bytes(Path("page.bck")), "old backup\n") << "the old backup is kept";
        if (!row.saved) {
            EXPECT_EQ(Bytes(path), row.oldPage);
            EXPECT_TRUE(view->IsModified());
        }
        EXPECT_EQ(Files(), (std::vector<std::string>{"page.bck", "page.htm"}));
    }
}

TEST_F(ViewCore, KilledSavesLeaveTheOldPageAndTheOldBackupWhole)
{
    // About 4 MB of page, so that a save takes long enough to be cut.
    const std::string path = Path("page.htm");
    std::string oldPage = "<HTML><BODY>\n";
    for (int i = 0; i < 40000; ++i)
        oldPage += "<P>paragraph " + std::to_string(i) + std::string(80, 'w') + "</P>\n";
    oldPage += "</BODY></HTML>\n";
    const std::string oldBackup = "old backup\n";
    TAppData::Set(sidAutoSave, 1);
    PutBytes(path, oldPage);
    Open(path);
    view->SetModified();

    // A save in a child process, killed after the given time (never when
    // it is negative); answers its status and how long it ran.
    auto saveInChild = [this, &path, &oldPage, &oldBackup](long killAfterMicroseconds) {
        // Both files are put back before each run, so every kill meets the same starting state and
        // the comparisons below need only know these two contents.
        PutBytes(path, oldPage);
        PutBytes(Path("page.bck"), oldBackup);
        const auto start = std::chrono::steady_clock::now();
        // The child gets its own copy of the loaded and changed page. Its save clears the mark
        // only there, so the parent can start any number of identical saves without loading the
        // page again.
        const pid_t child = fork();
        if (child == 0) {
            const bool saved = view->CmFileSave() == TSaveResult::Saved;
            // _exit skips destructors and exit handlers, so the child neither removes the folder
            // it shares with the parent nor writes a test report of its own.
            _exit(saved ? 0 : 1);
        }
        int status = 0;
        if (killAfterMicroseconds >= 0) {
            usleep(useconds_t(killAfterMicroseconds));
            kill(child, SIGKILL);
        }
        // Waiting also makes sure the child is gone before the files are read, so no write can
        // still be under way.
        waitpid(child, &status, 0);
        return std::make_pair(status, std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
    };
    // The quickest of three, so that a busy machine's slow run does not put
    // every kill after the end.
    long took = 0;
    for (int run = 0; run < 3; ++run) {
        const auto [status, micros] = saveInChild(-1);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The first run sets the value, because the 0 that took starts with would win every
        // comparison.
        took = run == 0 ? long(micros) : std::min(took, long(micros));
    }
    // The result of an undisturbed save, used as the reference for a complete new page. It must
    // differ from the old one, or a cut save could not be told from a finished one.
    const std::string newPage = Bytes(path);
    ASSERT_NE(newPage, oldPage);
    EXPECT_EQ(Bytes(Path("page.bck")), oldPage);

    int cut = 0;
    int leftOver = 0;
    for (int run = 0; run < 20; ++run) {
        // The kills are spread evenly over the length of a save: if that is 20000 microseconds
        // they come after 0, 1000, 2000 and so on up to 19000.
        const auto [killed, ignored] = saveInChild(took * run / 20);
        (void)ignored;
        // A child that finished before its kill exits normally and is not counted, so cut holds
        // only the saves that were really interrupted.
        cut += WIFSIGNALED(killed) ? 1 : 0;
        const std::string page = Bytes(path);
        const std::string backup = Bytes(Path("page.bck"));
        EXPECT_TRUE(page == oldPage || page == newPage) << "run " << run << ": " << page.size();
        EXPECT_TRUE(backup == oldBackup || backup == oldPage)
            << "run " << run << ": " << backup.size();
        // The one forbidden pair is a new page beside the old backup, since the old page would
        // then exist nowhere. An old page with either backup is a valid halfway state.
        EXPECT_TRUE(page == oldPage || backup == oldPage) << "the backup comes before the page";
        // A kill in the moment between naming the finished file and renaming
        // it leaves that file; nothing can close that moment, so it is rare
        // and the next save removes it.
        const std::vector<std::string> files = Files();
        if (files != std::vector<std::string>{"page.bck", "page.htm"}) {
            ++leftOver;
            ASSERT_EQ(files.size(), 3u) << "run " << run << " left more than one file";
            // The short prefix fits a temporary file of page.htm as well as one of page.bck, and
            // the leading dot sorts it to the front.
            EXPECT_EQ(files[0].rfind(".page.", 0), 0u) << files[0];
            const auto [status, micros] = saveInChild(-1);
            (void)micros;
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            EXPECT_EQ(Files(), (std::vector<std::string>{"page.bck", "page.htm"}))
                << "the next save removes what run " << run << " left";
        }
    }
    EXPECT_GE(cut, 5) << "many saves were cut; a whole save took " << took << " us";
    EXPECT_LE(leftOver, 3) << "killed saves left temporary files";
}

TEST_F(ViewCore, APageReachedThroughALinkIsSavedIntoTheFileItNames)
{
    std::filesystem::create_directory(Path("real"));
    const std::string real = Path("real/page.htm");
    PutBytes(real, "<P>old</P>\n");
    const std::string link = Path("link.htm");
    // The target is relative to the folder of the link. Renaming a finished file over link.htm
    // would replace the link itself, so the save has to find the real file first; the checks below
    // look at the link, its target and both folders.
    std::filesystem::create_symlink("real/page.htm", link);
    TAppData::Set(sidAutoSave, 1);
    Open(link);
    view->SetModified();
    EXPECT_EQ(view->CmFileSave(), TSaveResult::Saved);
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link stays";
    EXPECT_EQ(std::filesystem::read_symlink(link), "real/page.htm");
    EXPECT_NE(Bytes(real).find("</HTML>"), std::string::npos) << "the file it names is saved";
    EXPECT_EQ(Bytes(Path("link.bck")), "<P>old</P>\n") << "the backup stands beside the link";
    EXPECT_FALSE(std::filesystem::is_symlink(Path("link.bck")));
    EXPECT_EQ(Files(), (std::vector<std::string>{"link.bck", "link.htm", "real"}));
    // Files lists just the top folder, so the target's folder is read separately to show that no
    // temporary file stayed beside the real page.
    std::vector<std::string> inReal;
    for (const auto& entry : std::filesystem::directory_iterator(Path("real")))
        inReal.push_back(entry.path().filename().string());
    EXPECT_EQ(inReal, std::vector<std::string>{"page.htm"});
}

TEST_F(ViewCore, ASaveClearsTheTemporaryFilesAKilledSaveLeft)
{
    const std::string path = Path("page.htm");
    PutBytes(path, "<P>old</P>\n");
    // The name is a dot, the page's name, another dot and six characters. The next file has the
    // same start with only five characters at the end, and the third belongs to another page, so
    // both must survive the save.
    PutBytes(Path(".page.htm.Ab12Cd"), "cut");
    PutBytes(Path(".page.htm.notes"), "kept: not a temporary name");
    PutBytes(Path(".other.htm.Ab12Cd"), "kept: another page's");
    Open(path);
    view->SetModified();
    EXPECT_EQ(view->CmFileSave(), TSaveResult::Saved);
    EXPECT_EQ(Files(),
              (std::vector<std::string>{".other.htm.Ab12Cd", ".page.htm.notes", "page.htm"}));
}

TEST_F(ViewCore, APipeOrADeviceNamedLikeAPageIsRefusedWithoutWaiting)
{
    // Opening a pipe for reading waits for a writer, and /dev/zero never ends, so a view that
    // tried to read either would hang this test. The device is reached through a link, which means
    // the check of the file's type has to follow links.
    const std::string fifo = Path("pipe.htm");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string device = Path("zero.htm");
    std::filesystem::create_symlink("/dev/zero", device);
    for (const std::string& path : {fifo, device}) {
        messages.clear();
        Open(path);
        ASSERT_EQ(messages.size(), 1u) << path;
        EXPECT_EQ(messages[0].text, "\"" + path + "\" is not a regular file and cannot be opened.");
        EXPECT_EQ(messages[0].caption, "Quillfen");
        EXPECT_EQ(view->GetDocPath(), "") << "a save asks for a name";
        EXPECT_TRUE(ChildKinds().empty() || ChildKinds() == std::vector<int>{ekText});
    }

    // A page whose file was replaced by a pipe keeps what it shows at a reload.
    const std::string path = Path("page.htm");
    PutBytes(path, "<P>shown</P>\n");
    Open(path);
    const std::size_t children = view->GetRoot()->GetChildren().size();
    // mkfifo fails when the name exists, so the page's file is removed first. The page is
    // unchanged, so the reload asks nothing and the refusal is the only message.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    messages.clear();
    view->CmReload();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "\"" + path + "\" is not a regular file and cannot be opened.");
    EXPECT_EQ(view->GetRoot()->GetChildren().size(), children);
    EXPECT_EQ(view->GetDocPath(), path);
}

// --- Closing and reloading ----------------------------------------------------

TEST_F(ViewCore, CloseQuestionAnswers)
{
    // The row without a path answers Yes and then meets a cancelled dialog, because choice is
    // empty. Answering No closes the window but leaves the mark set, which is why the mark is
    // compared with saved and not with closes.
    struct Row {
        const char* what;
        bool hasPath;
        int answer;
        bool saveFails;
        bool closes;
        bool saved;
    } rows[] = {
        {"Cancel keeps the window", true, IDCANCEL, false, false, false},
        {"No closes without saving", true, IDNO, false, true, false},
        {"Yes saves and closes", true, IDYES, false, true, true},
        {"Yes with a cancelled dialog keeps the window", false, IDYES, false, false, false},
        {"Yes with a failed save keeps the window", true, IDYES, true, false, false},
    };
    TAppData::Set(sidAutoSave, 1);
    for (const Row& row : rows) {
        const std::string path = Path("page.htm");
        PutBytes(path, "old\n");
        Open(row.hasPath ? path : "");
        view->SetModified();
        messages.clear();
        answers = {row.answer};
        choice.clear();
        bool closes;
        {
            // The pointer lets one block serve rows with and without the limit; when it is set,
            // the limit ends with the block, before the file is read.
            std::unique_ptr<TFileSizeLimit> full;
            if (row.saveFails)
                full = std::make_unique<TFileSizeLimit>(16);
            closes = view->CanClose();
        }
        EXPECT_EQ(closes, row.closes) << row.what;
        // A failed save adds its own message after the question, so only the first one is compared
        // here.
        ASSERT_FALSE(messages.empty()) << row.what;
        EXPECT_EQ(messages[0].text, std::string(row.hasPath ? "page.htm" : "Untitled") +
                                        " has changed. Save file before closing?");
        EXPECT_EQ(messages[0].caption, "Quillfen");
        EXPECT_EQ(messages[0].type, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
        EXPECT_EQ(Bytes(path) != "old\n", row.saved) << row.what;
        EXPECT_EQ(view->IsModified(), !row.saved) << row.what;
        EXPECT_FALSE(std::filesystem::exists(Path("page.bck"))) << "closing makes no backup";
    }
    // An unchanged page closes without a question.
    Open("");
    messages.clear();
    EXPECT_TRUE(view->CanClose());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ViewCore, CloseCommandClosesTheWindowThroughTheQuestion)
{
    Open("");
    view->SetModified();
    answers = {IDCANCEL};
    // The command answers true even when Cancel keeps the window: the result says that the view
    // handled it, not that it closed.
    EXPECT_TRUE(view->ProcessCommand(CM_FILECLOSE));
    EXPECT_TRUE(widget->isVisible()) << "Cancel keeps it open";
    answers = {IDNO};
    EXPECT_TRUE(view->ProcessCommand(CM_FILECLOSE));
    EXPECT_FALSE(widget->isVisible());
}

TEST_F(ViewCore, ReloadReadsTheFileAgainAfterAsking)
{
    const std::string path = Path("page.htm");
    PutBytes(path, "<HTML><BODY>x</BODY></HTML>\n");
    Open(path);
    TCommandEnabler reload(CM_FILERELOAD);
    view->CommandEnable(reload);
    EXPECT_TRUE(reload.IsEnabled());

    // Sets up state that a reload has to drop: a last target, a pending delete, the mark, a
    // foreign colour and a scroll position. The anchor has no parent and stays the test's own, so
    // the reload may only forget the pointer.
    auto* anchor = new TStorageObjectAnchor(nullptr, view);
    view->SetLastTarget(anchor);
    view->RequestDelete();
    view->SetModified();
    widget->SetBackgroundColor(RGB(1, 2, 3));
    widget->SetRange(1000, 1000);
    widget->ScrollTo(0, 200);

    answers = {IDNO};
    view->CmReload();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "page.htm has changed. Reload it and lose the changes?");
    EXPECT_EQ(messages[0].type, unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_TRUE(view->IsModified()) << "No keeps the page as it is";
    EXPECT_TRUE(view->IsDeletePending());
    EXPECT_EQ(view->GetLastTarget(), anchor);

    answers = {IDYES};
    view->CmReload();
    EXPECT_FALSE(view->IsModified());
    EXPECT_FALSE(view->IsDeletePending());
    EXPECT_EQ(view->GetLastTarget(), nullptr);
    EXPECT_EQ(widget->YPos(), 0);
    EXPECT_EQ(view->GetDocPath(), path) << "reload keeps the path";
    EXPECT_EQ(widget->GetBackgroundColor(), RGB(255, 255, 255)) << "the page's colour again";
    EXPECT_FALSE(view->IsLoading()) << "the window was updated, so laid out";
    delete anchor;

    // An unchanged page reloads without a question.
    messages.clear();
    view->CmReload();
    EXPECT_TRUE(messages.empty());
}

// A 2 by 2 picture in the BMP format, 24 bits a pixel.
std::string SmallBitmap()
{
    // The file is a 14-byte file header, a 40-byte info header and the pixels. These start at 14 +
    // 40 = 54, and two rows of 8 bytes make the total 54 + 16 = 70. BMP stores its numbers with
    // the lowest byte first, as put32 and put16 write them.
    std::string bmp = "BM";
    auto put32 = [&bmp](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp += char((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&bmp](std::uint16_t v) {
        bmp += char(v & 0xFF);
        bmp += char(v >> 8);
    };
    put32(70);
    put32(0);
    put32(54);
    put32(40);
    put32(2);
    put32(2);
    put16(1);
    put16(24);
    put32(0);
    put32(16);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    // Two pixels of 3 bytes make 6, and a row is padded to a multiple of 4, so it takes 8. The
    // bytes of a pixel are in the order blue, green, red. The explicit length is needed because
    // the data holds zero bytes.
    for (int row = 0; row < 2; ++row)
        bmp += std::string("\x00\x00\xff\x00\xff\x00\x00\x00", 8); // red, green, padding
    return bmp;
}

TEST_F(ViewCore, APageOfTinyPicturesClaimingHugeSizesOpensAndPaints)
{
    // 70 bytes each: an RLE8 picture of 8192 x 8192 whose runs end at once.
    std::string bomb = SmallBitmap().substr(0, 54) + std::string("\x00\x00\x00\x00", 4) +
                       std::string("\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01", 12);
    // Overwrites four bytes in place, lowest first, so the length of the picture never changes: 54
    // bytes of header, 4 of colour table and 12 of pixel data stay 70.
    auto set32 = [&bomb](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bomb[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
    };
    set32(2, 70);
    set32(10, 58);   // the pixels follow a colour table of one entry
    set32(18, 8192); // width
    set32(22, 8192); // height
    // This must come before the next line. The field has two bytes, but four are written, and the
    // upper two fall on the start of the compression field at offset 30, which is then set to 1.
    set32(28, 8);    // 8 bits a pixel (the planes stay 1)
    set32(30, 1);    // RLE8
    set32(34, 12);   // bytes of pixel data
    set32(46, 1);    // colours used
    ASSERT_EQ(bomb.size(), 70u);
    PutBytes(Path("bomb.bmp"), bomb);
    std::string page = "<BODY>";
    for (int i = 0; i < 20; ++i)
        page += "<IMG SRC=\"bomb.bmp\">";
    PutBytes(Path("page.htm"), page + "</BODY>\n");
    rusage before;
    getrusage(RUSAGE_SELF, &before);
    Open(Path("page.htm"));
    // Grabbing paints the page, so memory taken only when a picture is drawn counts towards the
    // peak as well.
    const QImage shown = widget->grab().toImage();
    rusage after;
    getrusage(RUSAGE_SELF, &after);
    EXPECT_FALSE(shown.isNull());
    // Linux gives ru_maxrss in kilobytes, so the bound is 128 MB. One picture of 8192 x 8192 at 4
    // bytes a pixel would already need 256 MB, and the page shows twenty.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 128 * 1024) << "kilobytes at the peak";
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].text, "The file \"" + Path("bomb.bmp") +
                                    "\" is not a recognized image format.\rThis image will be "
                                    "represented by a stand in.");
}

TEST_F(ViewCore, OpeningAndReloadShowThePagesBackground)
{
    PutBytes(Path("bg.bmp"), SmallBitmap());
    const std::string path = Path("page.htm");
    PutBytes(path, "<BODY BACKGROUND=\"bg.bmp\" BGCOLOR=\"#102030\">text</BODY>\n");
    Open(path);
    // The streamed part is evaluated only when the check fails, so messages[0] is not touched
    // while the list is empty.
    ASSERT_TRUE(messages.empty()) << messages[0].text;
    EXPECT_EQ(view->GetRoot()->GetShowBackground(), 1);
    EXPECT_EQ(widget->GetBackgroundColor(), RGB(0x10, 0x20, 0x30));

    // The background commands may hide it; a reload shows the page as it is.
    view->GetRoot()->SetShowBackground(0);
    widget->SetBackgroundColor(RGB(1, 2, 3));
    answers = {IDYES};
    view->CmReload();
    EXPECT_EQ(view->GetRoot()->GetShowBackground(), 1);
    EXPECT_EQ(widget->GetBackgroundColor(), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(view->GetRoot()->GetChildren().size(), 1u);
}

TEST_F(ViewCore, AMessageWhileThePageIsReadLetsNothingLayOutTheHalfReadPage)
{
    const std::string path = Path("page.htm");
    PutBytes(path, "<BODY BACKGROUND=\"missing.gif\"><P>one</P><HR SIZE=4><P>two</P></BODY>\n");
    Open(path);
    ASSERT_EQ(messages.size(), 1u) << "the missing background is reported";

    // The warning of the reload runs while BODY is read: the window paints
    // then, and only the whole page may be laid out.
    std::vector<bool> loadingDuringBox;
    TMessageBoxHandler previous =
        SetMessageBoxHandler([&](const std::string&, const std::string&, unsigned type) {
            // The box goes and uncovers the window, which paints.
            view->Invalidate(true);
            // repaint paints at once, inside the handler, so a layout triggered by painting would
            // run while the page is still half read.
            widget->repaint();
            loadingDuringBox.push_back(view->IsLoading());
            return DefaultMessageBoxAnswer(type);
        });
    view->CmReload();
    // The fixture's own handler returns before the checks, since this one refers to local
    // variables.
    SetMessageBoxHandler(previous);
    // The single entry shows two things: the reload brought exactly one box, and the page still
    // counted as loading while that box was open.
    EXPECT_EQ(loadingDuringBox, std::vector<bool>{true});
    EXPECT_FALSE(view->IsLoading()) << "laid out once the page was whole";
    EXPECT_EQ(ChildKinds().size(), 3u);
}

TEST_F(ViewCore, ReloadWithoutAFileGivesAnEmptyPage)
{
    const std::string path = Path("notes.txt");
    PutBytes(path, "some text\n");
    Open(path);
    ASSERT_EQ(view->GetDocPath(), "");
    TCommandEnabler reload(CM_FILERELOAD);
    view->CommandEnable(reload);
    EXPECT_FALSE(reload.IsEnabled());
    answers = {IDYES};
    view->CmReload();
    // The imported page has no path to read from, so the reload leaves nothing, not even the one
    // text that a new focus would add.
    EXPECT_TRUE(ChildKinds().empty());
    EXPECT_FALSE(view->IsModified());
}

TEST_F(ViewCore, ViewAnswersItsFileCommandsAndLeavesTheRest)
{
    Open("");
    for (const int id : {CM_FILESAVE, CM_FILESAVEAS, CM_FILECLOSE, CM_FILERELOAD}) {
        TCommandEnabler enabler(id);
        view->CommandEnable(enabler);
        EXPECT_TRUE(enabler.GetHandled()) << id;
    }
    TCommandEnabler save(CM_FILESAVE);
    view->CommandEnable(save);
    EXPECT_EQ(save.IsEnabled(), view->IsModified());
    TCommandEnabler other(CM_FILENEW);
    view->CommandEnable(other);
    // A command the view does not know stays unhandled here and gives false from ProcessCommand,
    // so a caller can tell that it still needs another target.
    EXPECT_FALSE(other.GetHandled());
    EXPECT_FALSE(view->ProcessCommand(CM_FILENEW));
    view->SetModified();
    choice = Path("by-command.htm");
    // The page has no path, so the command goes through the dialog and takes the scripted name,
    // just as a direct CmFileSave would.
    EXPECT_TRUE(view->ProcessCommand(CM_FILESAVE));
    EXPECT_EQ(view->GetDocPath(), choice);
}

} // namespace
