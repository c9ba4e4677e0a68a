// The page dialogs driven through their real widgets on the offscreen
// platform: the page title with the document information behind it, the
// background image and the page password with its file beside the page; and
// the view's commands that open them.
#include "support/DialogClicks.h"
#include "support/TRecordedBoxes.h"
#include "support/TScriptedDialogs.h"
#include "support/TScriptedFileDialog.h"
#include "support/TestFiles.h"

#include "dialogs/PageDialogRuns.h"
#include "dialogs/qt/TBGImageDlg.h"
#include "dialogs/qt/TDocInfoDlg.h"
#include "dialogs/qt/TEditPasswordDlg.h"
#include "dialogs/qt/TTitleDlg.h"
#include "document/TStorageObjectMain.h"
#include "document/TURL.h"
#include "platform/MessageBox.h"
#include "platform/TFileDialog.h"
#include "platform/qt/QtConvert.h"
#include "resources/CommandIds.h"
#include "resources/PageDialogTemplates.h"
#include "view/TCommandTarget.h"
#include "view/kvadWindowView.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// Replaces the text of an edit by typing, as a user would.
void Type(TDialog& dialog, int id, const QString& text)
{
    // Keys are sent one by one, so the length limit and the character checks of the edit apply.
    // SetControlText is used where a test wants to put a text in without typing it.
    auto* edit = dialog.ControlAs<QLineEdit>(id);
    // A failure here leaves Type but not the calling test, which runs on with the field unchanged.
    ASSERT_NE(edit, nullptr) << "no edit " << id;
    edit->setFocus();
    edit->selectAll();
    // Deleting the selection first means that typing an empty text clears the field.
    QTest::keyClick(edit, Qt::Key_Delete);
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, char(c.unicode()));
        else // a key of a keyboard layout the test helper does not map
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Gives the permission bits without the file type, so 0100600 becomes 0600. It follows links, and
// gives 0 if the file can't be examined.
mode_t ModeOf(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Looks at the entry itself, so a link whose target is missing still counts as existing.
bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// A folder of its own for each test; the page and its password file go there.
class PageDialogs : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/quillfen-pagedlg-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        fFolder = std::string(pattern) + "/";
        // With this mask a plainly created file gets 0644. The tests that expect 0600 can
        // therefore tell that the password file was restricted on purpose. The mask belongs to the
        // process, so TearDown puts the old one back.
        fOldMask = ::umask(022);
    }
    void TearDown() override
    {
        ::umask(fOldMask);
        (void)std::system(("rm -rf '" + fFolder + "'").c_str());
    }
    // The folder already ends in a slash, so names are simply appended.
    std::string Path(const std::string& name) const { return fFolder + name; }
    TStorageObjectMain& Root() { return *fView.GetRoot(); }

    std::string fFolder;
    // TearDown runs even if SetUp stopped at its assertion, and then restores this starting value.
    mode_t fOldMask = 022;
    // Google Test builds a new fixture for each test, so each one starts with its own unmodified
    // view and page.
    kvadWindowView fView;
};

} // namespace

// --- what the dialogs look like -------------------------------------------------

TEST_F(PageDialogs, CaptionsSizesTextsAndCentring)
{
    // The background dialog is given a pointer to this string, so it is declared outside the rows
    // and outlives the dialogs.
    std::string text;
    // Each row holds a function that makes the dialog, so that one is built, checked and closed
    // before the next is made.
    const struct {
        std::function<std::unique_ptr<TDialog>()> make;
        int id;
        const char* caption;
        std::vector<std::pair<int, std::string>> buttons;
        std::vector<int> edits;
    } rows[] = {
        {[&] { return std::make_unique<TTitleDlg>(nullptr, &fView); },
         37,
         "Web Page Title and Bookmark",
         {{101, "Advanced Header Info..."}},
         {102}},
        {[&] { return std::make_unique<TDocInfoDlg>(nullptr, &Root()); },
         1,
         "Document information",
         {},
         {128, 129}},
        {[&] { return std::make_unique<TBGImageDlg>(nullptr, &text); },
         56,
         "Set Background Image",
         {{102, "Browse..."}},
         {101}},
        {[&] { return std::make_unique<TEditPasswordDlg>(nullptr, Path("index.htm")); },
         8,
         "Web Page Password Protection",
         {},
         {101, 102}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        std::unique_ptr<TDialog> dialog = row.make();
        EXPECT_EQ(dialog->DialogId(), row.id);
        EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(row.caption));
        const TDialogTemplate& t = dialog->Template();
        // The template gives its size in dialog units. The same mapping the dialog offers turns
        // them into the pixels its size is held to.
        const TRect client = dialog->MapDialogRect(TRect(0, 0, t.cx, t.cy));
        EXPECT_EQ(dialog->size(), QSize(client.Width(), client.Height()));
        // Controls 1 and 2 are OK and Cancel in each of these dialogs, and the same numbers come
        // back as end codes.
        EXPECT_EQ(dialog->GetControlText(1), "OK");
        EXPECT_EQ(dialog->GetControlText(2), "Cancel");
        EXPECT_TRUE(dialog->ControlAs<QAbstractButton>(1)->property("default").toBool());
        for (const auto& button : row.buttons)
            EXPECT_EQ(dialog->GetControlText(button.first), button.second);
        for (int edit : row.edits)
            EXPECT_NE(dialog->Control(edit), nullptr) << edit;
        // Every control lies inside the dialog.
        for (QWidget* child :
             dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // The dialog is not shown yet, so isVisible would be false for every child. isHidden
            // leaves out just those that were hidden explicitly.
            if (!child->isHidden()) {
                EXPECT_TRUE(dialog->rect().contains(child->geometry()))
                    << child->metaObject()->className();
            }
        }

        // Showing comes before the checks below because they need the final label widths and the
        // position of the window frame.
        ShowAndWait(*dialog);
        // Every text shows whole.
        for (QLabel* label : dialog->findChildren<QLabel*>())
            EXPECT_LE(label->heightForWidth(label->width()), label->height())
                << ToCodePage1252(label->text());
        // The halves are rounded down as integers: a frame 333 wide on a screen 800 wide starts at
        // 233.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect frame = dialog->frameGeometry();
        EXPECT_EQ(frame.left(), (screen.width() - frame.width()) / 2);
        EXPECT_EQ(frame.top(), (screen.height() - frame.height()) / 2);
        Click(*dialog, 2);
    }
    // The document information names its fields.
    TDocInfoDlg info(nullptr, &Root());
    // The labels are compared as one list, so their order and number count as well as their texts.
    std::vector<std::string> labels;
    for (QLabel* label : info.findChildren<QLabel*>())
        labels.push_back(ToCodePage1252(label->text()));
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Head elements (Optional)", "Body properties (Optional)"}));
    // Both fields must be plain text edits, which take several lines; the other dialogs are typed
    // into through line edits.
    EXPECT_NE(info.ControlAs<QPlainTextEdit>(128), nullptr);
    EXPECT_NE(info.ControlAs<QPlainTextEdit>(129), nullptr);
}

// --- the page title and the document information ------------------------------------

TEST_F(PageDialogs, TitleOkReplacesTheTitleAndMarksThePage)
{
    *Root().GetTitle() = "Old title";
    TTitleDlg dialog(nullptr, &fView);
    ShowAndWait(dialog);
    EXPECT_EQ(dialog.GetControlText(102), "Old title");
    // The title field has the focus from the start, so a user can type at once.
    EXPECT_EQ(QApplication::focusWidget(), dialog.Control(102));
    // The typed text is Unicode but the page keeps Windows-1252, so the two UTF-8 bytes C3 A9 come
    // back as the single byte E9. The ampersand is stored as it is, not as a reference.
    Type(dialog, 102, QString::fromUtf8("Caf\xC3\xA9 & more"));
    Click(dialog, 1);
    // The end code is 1 after OK, 2 after Cancel and 0 while the dialog is still open.
    EXPECT_EQ(dialog.EndCode(), 1);
    EXPECT_EQ(*Root().GetTitle(), "Caf\xE9 & more");
    EXPECT_TRUE(fView.IsModified());
}

TEST_F(PageDialogs, TitleCancelEscapeAndClosingChangeNothing)
{
    enum { kCancel, kEscape, kClose };
    for (int how : {kCancel, kEscape, kClose}) {
        SCOPED_TRACE(how);
        // A new view for each way out, so that neither the title nor the modified mark can carry
        // over from the pass before.
        kvadWindowView view;
        *view.GetRoot()->GetTitle() = "Kept";
        TTitleDlg dialog(nullptr, &view);
        ShowAndWait(dialog);
        // Something different is typed first, since a title that was stored by mistake would
        // otherwise look the same as one left alone.
        Type(dialog, 102, "Typed");
        if (how == kCancel)
            Click(dialog, 2);
        else if (how == kEscape)
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
        else
            dialog.close();
        // Escape and closing the window must end with the same code as the Cancel button.
        EXPECT_EQ(dialog.EndCode(), 2);
        EXPECT_EQ(*view.GetRoot()->GetTitle(), "Kept");
        EXPECT_FALSE(view.IsModified());
    }
}

TEST_F(PageDialogs, LongTextsAreKeptWholeAndOnlyTypingStopsAt999)
{
    // A title read from a page is shown and kept whole; no more than 999
    // characters can be typed.
    const std::string longText(1200, 'x');
    *Root().GetTitle() = longText;
    TTitleDlg title(nullptr, &fView);
    ShowAndWait(title);
    EXPECT_EQ(title.GetControlText(102), longText);
    // OK without typing: the 1200 characters must survive a trip through a field that takes no
    // more than 999 from the keyboard.
    Click(title, 1);
    EXPECT_EQ(*Root().GetTitle(), longText);
    TTitleDlg typed(nullptr, &fView);
    ShowAndWait(typed);
    // Type clears the old 1200 characters first, so the limit applies to the new text alone: of
    // 1000 keys, 999 are kept.
    Type(typed, 102, QString(1000, 't'));
    Click(typed, 1);
    EXPECT_EQ(*Root().GetTitle(), std::string(999, 't'));

    // The head text and the body attributes are kept whole.
    *Root().GetHeadText() = "<STYLE>" + std::string(1500, 'h') + "</STYLE>";
    *Root().GetExtraAttributes() = "ONLOAD = \"" + std::string(1200, 'y') + "\"";
    // Both texts are longer than the limit on a typed title, so a similar cut in these fields
    // would show.
    TDocInfoDlg info(nullptr, &Root());
    ShowAndWait(info);
    Click(info, 1);
    EXPECT_EQ(*Root().GetHeadText(), "<STYLE>" + std::string(1500, 'h') + "</STYLE>");
    EXPECT_EQ(*Root().GetExtraAttributes(), "ONLOAD = \"" + std::string(1200, 'y') + "\"");
}

TEST_F(PageDialogs, DocumentInformationStandsWhenTheTitleIsCancelled)
{
    *Root().GetTitle() = "Title";
    *Root().GetHeadText() = "<META NAME = \"a\">\r\n<BASE HREF = \"x\">";
    *Root().GetExtraAttributes() = "onLoad = \"go()\"";
    // While this object lives, the dialog opened from the title dialog is answered by the function
    // below instead of waiting for a user.
    TScriptedDialogs script;
    std::string headShown, bodyShown;
    // Runs in place of the user when the inner dialog comes up. It copies what the fields show
    // before changing them, so both states can be checked afterwards.
    script.Then([&](TDialogControls& info) {
        headShown = info.GetControlText(128);
        bodyShown = info.GetControlText(129);
        info.SetControlText(128, "<META NAME = \"b\">\r\n<STYLE></STYLE>");
        info.SetControlText(129, "");
        return info.Press(1);
    });
    TTitleDlg dialog(nullptr, &fView);
    ShowAndWait(dialog);
    Type(dialog, 102, "Not kept");
    Click(dialog, 101);
    // One dialog was opened, and its id 1 is that of the document information.
    EXPECT_EQ(script.Shown(), std::vector<int>{1});
    EXPECT_EQ(dialog.EndCode(), 0) << "the title dialog stays open";
    Click(dialog, 2);

    EXPECT_EQ(headShown, "<META NAME = \"a\">\r\n<BASE HREF = \"x\">");
    EXPECT_EQ(bodyShown, "onLoad = \"go()\"");
    // OK in the inner dialog stores its texts at once, and cancelling the outer one doesn't take
    // them back. Just the typed title is dropped.
    EXPECT_EQ(*Root().GetHeadText(), "<META NAME = \"b\">\r\n<STYLE></STYLE>");
    EXPECT_EQ(*Root().GetExtraAttributes(), "");
    EXPECT_EQ(*Root().GetTitle(), "Title");
    // The page counts as modified although the title dialog ended with Cancel, because the head
    // text and attributes did change.
    EXPECT_TRUE(fView.IsModified());
}

TEST_F(PageDialogs, DocumentInformationCancelChangesNothing)
{
    *Root().GetHeadText() = "head";
    *Root().GetExtraAttributes() = "body";
    TDocInfoDlg info(nullptr, &Root());
    ShowAndWait(info);
    // Enter in a field makes a new line; it does not press OK.
    auto* head = info.ControlAs<QPlainTextEdit>(128);
    head->setFocus();
    // The cursor goes to the end first, so the new line follows the old text and doesn't split it.
    head->moveCursor(QTextCursor::End);
    QTest::keyClick(head, Qt::Key_Return);
    QTest::keyClicks(head, "more");
    EXPECT_EQ(info.EndCode(), 0);
    // A line break in the field reads back as carriage return and line feed, the form in which the
    // page's texts are set in these tests.
    EXPECT_EQ(info.GetControlText(128), "head\r\nmore");
    Click(info, 2);
    EXPECT_EQ(info.EndCode(), 2);
    EXPECT_EQ(*Root().GetHeadText(), "head");
    EXPECT_EQ(*Root().GetExtraAttributes(), "body");
    EXPECT_FALSE(fView.IsModified());
}

// --- the background image ------------------------------------------------------------

TEST_F(PageDialogs, BackgroundNameIsKeptAsTypedAndCutTo255)
{
    // Each row pairs the typed text with what the caller's string must hold after OK. Backslashes
    // and capitals stay as typed, and of 300 characters the first 255 are kept.
    const struct {
        const char* what;
        QString typed;
        std::string kept;
    } rows[] = {
        // Names keep their case: another case names another file here.
        {"drive-letter name", "C:\\Pics\\Marble.GIF", "C:\\Pics\\Marble.GIF"},
        {"full path", "/home/ann/Pics/Marble.GIF", "/home/ann/Pics/Marble.GIF"},
        {"emptied", "", ""},
        {"too long", QString(300, 'p'), std::string(255, 'p')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each pass starts from the same old name, so the emptied row proves that OK really clears
        // the string.
        std::string path = "/old/bg.gif";
        TBGImageDlg dialog(nullptr, &path);
        ShowAndWait(dialog);
        EXPECT_EQ(dialog.GetControlText(101), "/old/bg.gif");
        Type(dialog, 101, row.typed);
        Click(dialog, 1);
        EXPECT_EQ(dialog.EndCode(), 1);
        EXPECT_EQ(path, row.kept);
    }
    // The same start, but ended with Cancel: the caller's string must keep its old name even
    // though the field held a new one.
    std::string path = "/old/bg.gif";
    TBGImageDlg dialog(nullptr, &path);
    ShowAndWait(dialog);
    Type(dialog, 101, "/new.gif");
    Click(dialog, 2);
    EXPECT_EQ(dialog.EndCode(), 2);
    EXPECT_EQ(path, "/old/bg.gif");
}

TEST_F(PageDialogs, BackgroundBrowseAsksForAPicture)
{
    std::string chosen;
    // Answers the file dialog in place of a user. The lambda holds a reference to chosen, so an
    // empty string plays Cancel now and a later assignment makes the next call pick that file.
    TScriptedFileDialog files([&](TOpenSaveData& data) {
        if (chosen.empty())
            return false;
        data.fileName = chosen;
        return true;
    });
    std::string path = "/old/bg.gif";
    TBGImageDlg dialog(nullptr, &path);
    ShowAndWait(dialog);
    // Cancelled: the name stays.
    Click(dialog, 102);
    // The request is recorded even when it is cancelled, so the title, filter and flags can be
    // checked from this first call.
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.kinds[0], TFileDialogKind::Open);
    EXPECT_EQ(files.asked[0].title, "Select Background Image");
    EXPECT_NE(files.asked[0].filter.find("*.gif;*.jpg"), std::string::npos);
    EXPECT_TRUE(files.asked[0].flags & OFN_FILEMUSTEXIST);
    EXPECT_EQ(dialog.GetControlText(101), "/old/bg.gif");

    chosen = "/home/ann/Pictures/Marble.gif";
    // The second press finds a name in chosen. It goes into the field, while the caller's string
    // waits for OK.
    Click(dialog, 102);
    EXPECT_EQ(dialog.GetControlText(101), chosen);
    EXPECT_EQ(path, "/old/bg.gif") << "nothing changes before OK";
    Click(dialog, 1);
    EXPECT_EQ(path, chosen);
}

TEST_F(PageDialogs, BackgroundLinkFollowsThePage)
{
    // A typed name is read against the folder of the page: pics\marble.gif on the page
    // /site/index.htm becomes /site/pics/marble.gif. An untitled page has no folder, so marble.gif
    // stays as it is.
    const struct {
        const char* what;
        const char* page;     // the view's document path
        const char* before;   // the link text before (read against the page's folder)
        const char* typed;    // empty: OK without typing
        const char* shown;    // what the dialog shows
        const char* linkText; // the link afterwards, relative to nothing
    } rows[] = {
        {"relative to the page", "/site/index.htm", "", "pics\\marble.gif", "",
         "/site/pics/marble.gif"},
        {"untitled page", "", "", "marble.gif", "", "marble.gif"},
        {"remote link shown whole, replaced whole", "/site/index.htm", "http://x.org/bg.gif",
         "/site/b.gif", "http://x.org/bg.gif", "/site/b.gif"},
        {"unchanged", "/site/index.htm", "/site/a.gif", nullptr, "/site/a.gif", "/site/a.gif"},
        {"emptied", "/site/index.htm", "/site/a.gif", "", "/site/a.gif", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        kvadWindowView view;
        view.SetDocPath(row.page);
        TURL& link = *view.GetRoot()->GetBackgroundUrl();
        // The old link is set against the page's folder before the dialog runs, as it would stand
        // after reading a page.
        link.SetText(row.before, "/site/");
        TScriptedDialogs script;
        std::string shown;
        script.Then([&](TDialogControls& dialog) {
            shown = dialog.GetControlText(101);
            // A null entry leaves the field as shown, while an empty string clears it. This is
            // what separates the unchanged row from the emptied one.
            if (row.typed != nullptr)
                dialog.SetControlText(101, row.typed);
            return dialog.Press(1);
        });
        EXPECT_EQ(RunBackgroundImageDialog(view, link), 1);
        EXPECT_EQ(shown, row.shown);
        std::string text;
        // With an empty base there is nothing to shorten the link against, so the whole path comes
        // back.
        link.GetRelativeText(text, "");
        EXPECT_EQ(text, row.linkText);
    }
}

TEST_F(PageDialogs, BackgroundCommandLoadsAndShowsThePicture)
{
    const std::string picture = Path("tile.bmp");
    // A real picture must exist on disk, because the command loads it after the dialog closes.
    WriteBytes(picture, SolidBmp(2, 2, RGB(0x40, 0x40, 0x40)));
    fView.SetDocPath(Path("index.htm"));
    TCommandTarget& commands = fView;
    // Collects message boxes for both commands below, so the single box counted after the second
    // proves that the first raised none.
    TRecordedBoxes boxes;
    {
        TScriptedDialogs script;
        // Enters the text into control 101 and then presses button 1.
        script.ThenType(101, "tile.bmp", 1);
        ASSERT_TRUE(commands.ProcessCommand(CM_COLORBACKGROUNDIMAGE));
        EXPECT_EQ(script.Shown(), std::vector<int>{56});
    }
    // Just the bare file name was entered; the full path shows that it was joined to the folder of
    // the page.
    EXPECT_EQ(*Root().GetBackgroundUrl()->GetPath(), picture);
    EXPECT_TRUE(fView.IsModified());
    EXPECT_NE(Root().GetBackgroundBitmap(), nullptr);
    EXPECT_EQ(Root().GetShowBackground(), 1);
    EXPECT_TRUE(boxes.boxes.empty());

    // A file that is not there is reported and hides the background.
    {
        TScriptedDialogs script;
        script.ThenType(101, "missing.gif", 1);
        commands.ProcessCommand(CM_COLORBACKGROUNDIMAGE);
    }
    // The earlier picture must go as well, or the page would go on showing a background that its
    // link no longer names.
    EXPECT_EQ(Root().GetBackgroundBitmap(), nullptr);
    EXPECT_EQ(Root().GetShowBackground(), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("could not be opened"), std::string::npos);

    // Cancel: nothing changes.
    kvadWindowView other;
    TCommandTarget& otherCommands = other;
    TScriptedDialogs script;
    // The picture exists and would load, so the empty link and the unmodified view are due to
    // button 2 alone.
    script.ThenType(101, picture, 2);
    otherCommands.ProcessCommand(CM_COLORBACKGROUNDIMAGE);
    EXPECT_EQ(*other.GetRoot()->GetBackgroundUrl()->GetPath(), "");
    EXPECT_FALSE(other.IsModified());
}

// --- the page password ---------------------------------------------------------------

TEST_F(PageDialogs, PasswordOkWritesTheFileForTheOwnerOnly)
{
    const std::string page = Path("index.html");
    const std::string file = Path("index.psw");
    TEditPasswordDlg dialog(nullptr, page);
    // The password file stands beside the page under the same name, with the page's ending
    // replaced by psw.
    EXPECT_EQ(dialog.FilePath(), file);
    ShowAndWait(dialog);
    // There is no password file yet, so both fields start empty.
    EXPECT_EQ(dialog.GetControlText(101), "");
    EXPECT_EQ(dialog.GetControlText(102), "");
    Type(dialog, 101, "What is my dog's name?");
    Type(dialog, 102, "Rex, Rexie");
    Click(dialog, 1);
    EXPECT_EQ(dialog.EndCode(), 1);
    // The answers are stored on one line exactly as typed, comma and space included. They are
    // split up later, when the comment for the page is made.
    EXPECT_EQ(ReadBytes(file),
              "[Security Data]\r\nQuestion=What is my dog's name?\r\nAnswer=Rex, Rexie\r\n");
    // Under the mask set in SetUp a plain new file would have 0644, so 0600 shows that group and
    // others were shut out.
    EXPECT_EQ(ModeOf(file), mode_t(0600));

    // The page carries them in its comment.
    bool refused = true;
    // Each answer between commas becomes a quoted string of its own, without the space after the
    // comma. The flag starts as true, so the check below proves that the call cleared it.
    EXPECT_EQ(TStorageObjectMain::PasswordComment(page, refused),
              "<!-- __d_u_l_k__challenge \"What is my dog's name?\", \"Rex\", \"Rexie\" -->");
    EXPECT_FALSE(refused);

    // The dialog shows them again.
    TEditPasswordDlg again(nullptr, page);
    ShowAndWait(again);
    EXPECT_EQ(again.GetControlText(101), "What is my dog's name?");
    EXPECT_EQ(again.GetControlText(102), "Rex, Rexie");
    Click(again, 2);
}

TEST_F(PageDialogs, PasswordFileKeepsItsOtherLinesAndBecomesOwnerOnly)
{
    const std::string file = Path("page.psw");
    // The file has a foreign section, an extra key and bare line feeds, to show what a rewrite
    // keeps and what it changes.
    WriteBytes(file, "[Other]\nKey=1\n[Security Data]\nQuestion=Old?\nAnswer=old\nNote=x\n");
    // Readable by everyone at first, so that the 0600 below must come from saving over an existing
    // file.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    TEditPasswordDlg dialog(nullptr, Path("page.htm"));
    ShowAndWait(dialog);
    EXPECT_EQ(dialog.GetControlText(101), "Old?");
    EXPECT_EQ(dialog.GetControlText(102), "old");
    // The question isn't touched, so it has to come back from what the dialog read.
    Type(dialog, 102, "new");
    Click(dialog, 1);
    // The other section and the Note line keep their places, the answer is replaced where it
    // stood, and each line now ends in carriage return and line feed.
    EXPECT_EQ(ReadBytes(file), "[Other]\r\nKey=1\r\n[Security Data]\r\nQuestion=Old?\r\n"
                               "Answer=new\r\nNote=x\r\n");
    EXPECT_EQ(ModeOf(file), mode_t(0600));
}

TEST_F(PageDialogs, PasswordOkRules)
{
    // An answer alone gets the question Password?, and two empty fields are stored but give no
    // comment. A question without an answer is refused. So are two hyphens in a row, which have a
    // meaning of their own inside an HTML comment; a single one is accepted.
    const struct {
        const char* what;
        std::string question, answer;
        std::string fileBytes; // empty: no file afterwards
        std::string comment;   // what the page writes then
        int endCode;
        const char* message; // nullptr: none
    } rows[] = {
        {"answer alone", "", "secret", "[Security Data]\r\nQuestion=Password?\r\nAnswer=secret\r\n",
         "<!-- __d_u_l_k__challenge \"Password?\", \"secret\" -->", 1, nullptr},
        {"both empty", "", "", "[Security Data]\r\nQuestion=\r\nAnswer=\r\n", "", 1, nullptr},
        {"question alone", "Who?", "", "", "", 0, TEditPasswordDlg::kMissingAnswerMessage},
        {"a hyphen", "Pass-word?", "a-b",
         "[Security Data]\r\nQuestion=Pass-word?\r\nAnswer=a-b\r\n",
         "<!-- __d_u_l_k__challenge \"Pass-word?\", \"a-b\" -->", 1, nullptr},
        {"two hyphens in the question", "a--b", "x", "", "", 0,
         TEditPasswordDlg::kDoubleHyphenMessage},
        {"two hyphens in the answer", "Q?", "x--", "", "", 0,
         TEditPasswordDlg::kDoubleHyphenMessage},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string page = Path("p.htm");
        // The rows share one page name, so the file of the row before is removed. Otherwise its
        // question and answer would fill the fields, and the check that nothing was written would
        // fail.
        const std::string file = Path("p.psw");
        ::unlink(file.c_str());
        TRecordedBoxes boxes;
        TEditPasswordDlg dialog(nullptr, page);
        ShowAndWait(dialog);
        Type(dialog, 101, QString::fromStdString(row.question));
        Type(dialog, 102, QString::fromStdString(row.answer));
        Click(dialog, 1);
        EXPECT_EQ(dialog.EndCode(), row.endCode);
        // A row without a message must end with no box at all; the others expect exactly one, with
        // the dialog left open.
        if (row.message == nullptr) {
            EXPECT_TRUE(boxes.boxes.empty());
        } else {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, row.message);
            EXPECT_EQ(boxes.boxes[0].caption, "");
            EXPECT_EQ(boxes.boxes[0].type, unsigned(MB_OK | MB_ICONINFORMATION));
            EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
        }
        if (row.fileBytes.empty()) {
            EXPECT_FALSE(Exists(file)) << "nothing is written";
        } else {
            EXPECT_EQ(ReadBytes(file), row.fileBytes);
            // Set to true for each row, so that a value left over from an earlier call can't pass
            // for an answer.
            bool refused = true;
            EXPECT_EQ(TStorageObjectMain::PasswordComment(page, refused), row.comment);
            EXPECT_FALSE(refused);
        }
        // A refused OK leaves the dialog open, so it is cancelled here before the next row begins.
        if (dialog.EndCode() == 0)
            Click(dialog, 2);
    }
}

TEST_F(PageDialogs, PasswordFieldsRefuseQuotesAndBackslashesAsTyped)
{
    TEditPasswordDlg dialog(nullptr, Path("p.htm"));
    ShowAndWait(dialog);
    for (int id : {101, 102}) {
        SCOPED_TRACE(id);
        // The quote, the backslash and the accented letter vanish as they are typed, while the
        // hyphen, space, tilde and braces stay.
        Type(dialog, id, "a\"b\\c-d e~{}\xC3\xA9");
        EXPECT_EQ(dialog.GetControlText(id), "abc-d e~{}");
    }
    // A text put there other than by typing is refused at OK.
    TRecordedBoxes boxes;
    // SetControlText goes round the check on typed keys, so the check at OK is the one that must
    // catch these quotes.
    dialog.SetControlText(101, "say \"hi\"");
    dialog.SetControlText(102, "hi");
    Click(dialog, 1);
    EXPECT_EQ(dialog.EndCode(), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Invalid character in input");
    // The refusal comes before the file is touched: no password file may exist afterwards.
    EXPECT_FALSE(Exists(Path("p.psw")));
    Click(dialog, 2);
}

TEST_F(PageDialogs, ALongQuestionIsStoredWholeAndComesBackWhole)
{
    const std::string page = Path("long.htm");
    const std::string question(1000, 'q');
    TEditPasswordDlg dialog(nullptr, page);
    ShowAndWait(dialog);
    // 1100 characters are typed and the field stops at 1022.
    Type(dialog, 101, QString::fromStdString(question + std::string(100, 'z')));
    EXPECT_EQ(dialog.GetControlText(101).size(), 1022u);
    // Back to exactly 1000 characters, a length below the limit, so that what is stored can be
    // compared as a whole.
    dialog.SetControlText(101, question);
    // The answer has a smaller limit of its own: of 300 characters 254 are kept.
    Type(dialog, 102, QString(300, 'a'));
    EXPECT_EQ(dialog.GetControlText(102).size(), 254u);
    Click(dialog, 1);
    EXPECT_EQ(ReadBytes(Path("long.psw")), "[Security Data]\r\nQuestion=" + question +
                                               "\r\nAnswer=" + std::string(254, 'a') + "\r\n");

    // The dialog and the page's comment read it back as it was stored.
    TEditPasswordDlg again(nullptr, page);
    ShowAndWait(again);
    EXPECT_EQ(again.GetControlText(101), question);
    EXPECT_EQ(again.GetControlText(102), std::string(254, 'a'));
    Click(again, 2);
    bool refused = true;
    // The comment is made from the file and not from the dialog, so this shows that neither reader
    // cuts a long line.
    EXPECT_EQ(TStorageObjectMain::PasswordComment(page, refused),
              "<!-- __d_u_l_k__challenge \"" + question + "\", \"" + std::string(254, 'a') +
                  "\" -->");

    // The longest question the dialog takes comes back whole too.
    TEditPasswordDlg longest(nullptr, page);
    ShowAndWait(longest);
    // Now the question at its full length: 1100 keys leave 1022 characters. The answer field isn't
    // typed into, so the 254 characters read from the file are saved again.
    Type(longest, 101, QString(1100, 'r'));
    Click(longest, 1);
    TEditPasswordDlg third(nullptr, page);
    ShowAndWait(third);
    EXPECT_EQ(third.GetControlText(101), std::string(1022, 'r'));
    Click(third, 2);
    EXPECT_EQ(TStorageObjectMain::PasswordComment(page, refused),
              "<!-- __d_u_l_k__challenge \"" + std::string(1022, 'r') + "\", \"" +
                  std::string(254, 'a') + "\" -->");
}

TEST_F(PageDialogs, PasswordCancelWritesNothing)
{
    // First case: no file exists, and cancelling must not create one.
    const std::string file = Path("c.psw");
    TEditPasswordDlg fresh(nullptr, Path("c.htm"));
    ShowAndWait(fresh);
    Type(fresh, 101, "Q?");
    Type(fresh, 102, "A");
    Click(fresh, 2);
    EXPECT_EQ(fresh.EndCode(), 2);
    EXPECT_FALSE(Exists(file));

    WriteBytes(file, "[Security Data]\nQuestion=Q\nAnswer=A\n");
    // The mode 0640 is neither what a new file gets here nor what saving sets, so a change of
    // permissions would show.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    TEditPasswordDlg old(nullptr, Path("c.htm"));
    ShowAndWait(old);
    Type(old, 102, "B");
    QTest::keyClick(old.focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(old.EndCode(), 2);
    // The bare line feeds are still there. Saving would have turned them into pairs, so the file
    // was not even rewritten with its old contents.
    EXPECT_EQ(ReadBytes(file), "[Security Data]\nQuestion=Q\nAnswer=A\n");
    EXPECT_EQ(ModeOf(file), mode_t(0640));
}

TEST_F(PageDialogs, PasswordFileIsNeverWrittenThroughALink)
{
    // Three things stand where a password file would go: a link to an existing file, a link to a
    // missing one, and a folder.
    const std::string elsewhere = Path("elsewhere.txt");
    WriteBytes(elsewhere, "keep me\n");
    const std::string file = Path("l.psw");
    ASSERT_EQ(::symlink(elsewhere.c_str(), file.c_str()), 0);
    const std::string dangling = Path("d.psw");
    ASSERT_EQ(::symlink(Path("nothing-here").c_str(), dangling.c_str()), 0);
    ASSERT_EQ(::mkdir(Path("f.psw").c_str(), 0700), 0);

    for (const char* page : {"l.htm", "d.htm", "f.htm"}) {
        SCOPED_TRACE(page);
        TRecordedBoxes boxes;
        TEditPasswordDlg dialog(nullptr, Path(page));
        ShowAndWait(dialog);
        Type(dialog, 101, "Q?");
        Type(dialog, 102, "A");
        Click(dialog, 1);
        // Code 0 means that the dialog stayed open, so the typed texts aren't lost when saving
        // fails.
        EXPECT_EQ(dialog.EndCode(), 0);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        // The message names the file the dialog would have written, and a carriage return
        // separates its two sentences.
        EXPECT_EQ(boxes.boxes[0].text, "The page password file \"" + dialog.FilePath() +
                                           "\" is not a regular file.\rThe password is not saved.");
        Click(dialog, 2);
    }
    // The target of the link keeps its text and the mode it was created with; saving through the
    // link would have changed the text.
    EXPECT_EQ(ReadBytes(elsewhere), "keep me\n");
    EXPECT_EQ(ModeOf(elsewhere), mode_t(0644));
    // Writing through the dangling link would have created its target.
    EXPECT_FALSE(Exists(Path("nothing-here")));
}

TEST_F(PageDialogs, PasswordFileThatCannotBeWrittenIsReported)
{
    // A folder that is not there (a page moved away since it was opened).
    const std::string locked = Path("gone/");
    TRecordedBoxes boxes;
    // The folder is never made, so creating the file fails even when the tests run as root, whom
    // permission bits would not stop.
    TEditPasswordDlg dialog(nullptr, locked + "p.htm");
    ShowAndWait(dialog);
    Type(dialog, 101, "Q?");
    Type(dialog, 102, "A");
    Click(dialog, 1);
    EXPECT_EQ(dialog.EndCode(), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // The wording differs from the message for a link or folder, so the two failures can be told
    // apart.
    EXPECT_EQ(boxes.boxes[0].text, "The page password file \"" + locked +
                                       "p.psw\" could not be written.\rThe password is not saved.");
    Click(dialog, 2);
}

// --- the view's commands -------------------------------------------------------------

TEST_F(PageDialogs, ViewCommandsOpenTheirDialogs)
{
    // Commands are sent through the base class, with the view itself as the target.
    TCommandTarget& commands = fView;
    {
        // The title.
        TScriptedDialogs script;
        script.ThenType(102, "Home", 1);
        EXPECT_TRUE(commands.ProcessCommand(CM_FILEPAGETITLE));
        // The id 37 belongs to the title dialog, so the command opened the right one.
        EXPECT_EQ(script.Shown(), std::vector<int>{37});
        EXPECT_EQ(*Root().GetTitle(), "Home");
        EXPECT_TRUE(fView.IsModified());
    }

    // The password only for a page with a path.
    kvadWindowView untitled;
    TCommandTarget& untitledCommands = untitled;
    // Asks the view whether the command may be used now. Handled but not enabled means that the
    // view did answer, and the answer was no.
    TCommandEnabler grey(CM_FILEPAGEPASSWORD);
    untitledCommands.CommandEnable(grey);
    EXPECT_TRUE(grey.GetHandled());
    EXPECT_FALSE(grey.IsEnabled());
    {
        TScriptedDialogs script;
        // The command counts as handled even on a page without a path, but it opens no dialog and
        // changes nothing.
        EXPECT_TRUE(untitledCommands.ProcessCommand(CM_FILEPAGEPASSWORD));
        EXPECT_TRUE(script.Shown().empty());
        EXPECT_FALSE(untitled.IsModified());
    }

    kvadWindowView saved;
    // Giving the view a path is enough to enable the command; the page file itself need not exist.
    saved.SetDocPath(Path("saved.htm"));
    TCommandTarget& savedCommands = saved;
    TCommandEnabler enabled(CM_FILEPAGEPASSWORD);
    savedCommands.CommandEnable(enabled);
    EXPECT_TRUE(enabled.IsEnabled());
    {
        TScriptedDialogs script;
        // Ended with Cancel: the dialog with id 8 did open, yet the view stays unmodified and no
        // file appears.
        script.ThenType(102, "open", 2);
        savedCommands.ProcessCommand(CM_FILEPAGEPASSWORD);
        EXPECT_EQ(script.Shown(), std::vector<int>{8});
        EXPECT_FALSE(saved.IsModified());
        EXPECT_FALSE(Exists(Path("saved.psw")));
    }
    {
        TScriptedDialogs script;
        // The same input with OK. No question is entered, so the file gets Password? in its place.
        script.ThenType(102, "open", 1);
        savedCommands.ProcessCommand(CM_FILEPAGEPASSWORD);
        // The question and answers are carried in a comment inside the page, so a new password
        // counts as a change to the page as well as to the file beside it.
        EXPECT_TRUE(saved.IsModified()) << "the page must be written again";
        EXPECT_EQ(ReadBytes(Path("saved.psw")),
                  "[Security Data]\r\nQuestion=Password?\r\nAnswer=open\r\n");
    }
}
