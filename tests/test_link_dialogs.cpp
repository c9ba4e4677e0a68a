// The link and target dialogs, driven through their real widgets on the
// offscreen platform, and the run calls that the anchor element and the text
// element's link commands open them through.
#include "support/DialogClicks.h"
#include "support/TRecordedBoxes.h"
#include "support/TScriptedDialogs.h"
#include "support/TScriptedFileDialog.h"
#include "support/TTestElementDialogs.h"

#include "dialogs/LinkDialogRuns.h"
#include "dialogs/qt/TAnchor2Dlg.h"
#include "dialogs/qt/TLink1Dlg.h"
#include "dialogs/qt/TLink2Dlg.h"
#include "dialogs/qt/TLink3Dlg.h"
#include "dialogs/qt/TLink4Dlg.h"
#include "document/TStorageObjectAnchor.h"
#include "platform/MessageBox.h"
#include "platform/TFileDialog.h"
#include "platform/THelpEngine.h"
#include "platform/qt/QtConvert.h"
#include "resources/LinkDialogTemplates.h"
#include "shell/kvadApp.h"
#include "shell/kvadViewWidget.h"
#include "view/kvadWindowView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A view whose registry holds targets registered in the order given.
class TTargetPage
{
  public:
    // Anchors are built one by one against the view, so the order of names is the order of
    // registration. The target list tests depend on it, since the link dialog offers the last
    // registered name first.
    explicit TTargetPage(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            anchors.push_back(std::make_unique<TStorageObjectAnchor>(nullptr, &view));
            anchors.back()->SetName(name);
        }
    }
    // The anchors were given the address of the view, so they go while it is still alive. The
    // explicit clear keeps that true even if the two members below are ever reordered.
    ~TTargetPage() { anchors.clear(); }
    kvadWindowView view;
    std::vector<std::unique_ptr<TStorageObjectAnchor>> anchors;
};

// Replaces the text of an edit (or a combo box's edit) by typing, as a user would.
void Type(TDialog& dialog, int id, const QString& text)
{
    // ControlAs gives null when the control is of another class, and that is how a combo box is
    // told from a plain edit: only then is its inner edit looked up.
    QLineEdit* edit = dialog.ControlAs<QLineEdit>(id);
    if (edit == nullptr)
        if (auto* combo = dialog.ControlAs<QComboBox>(id))
            edit = combo->lineEdit();
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // with nothing typed.
    ASSERT_NE(edit, nullptr) << "no edit " << id;
    // The focus set here outlasts the call: tests that send Escape or Return to the dialog's focus
    // widget afterwards rely on it being this field.
    edit->setFocus();
    edit->selectAll();
    // Deleting the selection first means that an empty text still does something: it leaves the
    // field empty, as the rows that type "" need.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// One dialog of each kind over the caller's text.
using TMaker = std::function<std::unique_ptr<TDialog>(std::string* text)>;

// The dialog keeps the pointer and writes through it on OK, so the string must outlive the dialog.
// The tests declare the string first for that reason.
std::unique_ptr<TDialog> MakeAnchor2(std::string* text)
{
    return std::make_unique<TAnchor2Dlg>(nullptr, text);
}
std::unique_ptr<TDialog> MakeLink1(std::string* text)
{
    // The second argument is the view whose targets are listed. With null there are none to
    // propose, so rows using this maker start from an empty field; the target list has its own
    // tests with a real view.
    return std::make_unique<TLink1Dlg>(nullptr, nullptr, text);
}
std::unique_ptr<TDialog> MakeLink2(std::string* text)
{
    return std::make_unique<TLink2Dlg>(nullptr, text);
}
std::unique_ptr<TDialog> MakeLink3(std::string* text)
{
    return std::make_unique<TLink3Dlg>(nullptr, text);
}
std::unique_ptr<TDialog> MakeLink4(std::string* text)
{
    return std::make_unique<TLink4Dlg>(nullptr, text);
}

} // namespace

// --- what the dialogs look like ---------------------------------------------

TEST(LinkDialogs, CaptionsSizesTextsAndCentring)
{
    // cx and cy are the template's size in dialog units, not pixels. Labels must stand in the
    // order in which the dialog creates them, because the comparison is of whole lists.
    const struct {
        TMaker make;
        int id;
        const char* caption;
        int cx, cy;
        std::vector<std::string> labels; // the static texts, in template order
    } rows[] = {
        {MakeAnchor2,
         57,
         "Create a Target",
         196,
         98,
         {"The highlighted text or image will become a target.", "Target Name"}},
        {MakeLink1,
         58,
         "Link within this page",
         196,
         76,
         {"The highlighted text will link to the target named:"}},
        {MakeLink2,
         59,
         "Link to another page",
         195,
         107,
         {"Link to filename:", "Optional: Target name within this file:"}},
        {MakeLink3,
         60,
         "Link to a remote page (URL)",
         195,
         105,
         {"Link to URL:", "Optional: Target name within this URL:"}},
        {MakeLink4,
         61,
         "Link to e-mail address",
         194,
         99,
         {"Mail to:", "For example: mailto:jane.doe@example.com"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        std::string text;
        std::unique_ptr<TDialog> dialog = row.make(&text);
        EXPECT_EQ(dialog->DialogId(), row.id);
        EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(row.caption));
        // The expected pixel size comes from the dialog's own unit conversion, so the row stays
        // valid whatever font the platform picks.
        const TRect client = dialog->MapDialogRect(TRect(0, 0, row.cx, row.cy));
        EXPECT_EQ(dialog->size(), QSize(client.Width(), client.Height()));
        EXPECT_EQ(dialog->GetControlText(1), "OK");
        EXPECT_EQ(dialog->GetControlText(2), "Cancel");
        // The property is read by name, so the button's exact class does not matter. A button
        // without such a property gives an invalid value, which converts to false and fails the
        // check.
        EXPECT_TRUE(dialog->ControlAs<QAbstractButton>(1)->property("default").toBool());

        // Label texts are turned back into code page 1252 so they can be compared with the plain
        // strings of the row. An extra, missing or reordered label fails as surely as a wrong
        // text.
        std::vector<std::string> labels;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            labels.push_back(ToCodePage1252(label->text()));
        EXPECT_EQ(labels, row.labels);

        // The position is checked only after showing, because the frame geometry does not include
        // the window's frame before that.
        ShowAndWait(*dialog);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect frame = dialog->frameGeometry();
        // The division drops a half pixel: a frame 301 wide on a screen 800 wide must start at
        // 249. The formula also takes the primary screen to begin at 0, 0.
        EXPECT_EQ(frame.left(), (screen.width() - frame.width()) / 2);
        EXPECT_EQ(frame.top(), (screen.height() - frame.height()) / 2);
        Click(*dialog, 2);
    }
}

// --- set-up, OK and Cancel -----------------------------------------------------

TEST(LinkDialogs, SetUpShowsTheTextOrTheProposal)
{
    const struct {
        const char* what;
        TMaker make;
        std::string text;
        std::vector<std::pair<int, std::string>> fields;
    } rows[] = {
        {"target name", MakeAnchor2, "Chapter 1", {{101, "Chapter 1"}}},
        {"another page", MakeLink2, "../notes/b.htm", {{101, "../notes/b.htm"}, {103, ""}}},
        {"another page, new", MakeLink2, "", {{101, ""}, {103, ""}}},
        {"URL, new", MakeLink3, "", {{101, "http://"}, {102, ""}}},
        {"URL", MakeLink3, "ftp://x.org/a#b", {{101, "ftp://x.org/a#b"}, {102, ""}}},
        {"mail, new", MakeLink4, "", {{102, "mailto:"}}},
        {"mail", MakeLink4, "mailto:ann@x.org", {{102, "mailto:ann@x.org"}}},
        // The field shows code page 1252 text as the user reads it.
        {"accented name", MakeAnchor2, "Caf\xE9", {{101, "Caf\xE9"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The dialog needs a string it may write to, while the row stays constant and serves as
        // the reference after Cancel.
        std::string text = row.text;
        std::unique_ptr<TDialog> dialog = row.make(&text);
        ShowAndWait(*dialog);
        for (const auto& field : row.fields)
            EXPECT_EQ(dialog->GetControlText(field.first), field.second) << "field " << field.first;
        Click(*dialog, 2);
        EXPECT_EQ(dialog->EndCode(), 2);
        EXPECT_EQ(text, row.text);
    }
    {
        std::string text = "Caf\xE9";
        TAnchor2Dlg dialog(nullptr, &text);
        ShowAndWait(dialog);
        // GetControlText converts back to code page 1252, so a wrong conversion in both directions
        // could cancel out there. Reading the widget's Unicode text checks the way in by itself:
        // byte E9 must appear as the one letter that UTF-8 writes as C3 A9.
        EXPECT_EQ(dialog.ControlAs<QLineEdit>(101)->text(), QString::fromUtf8("Caf\xC3\xA9"));
        Click(dialog, 2);
    }
}

TEST(LinkDialogs, OkWritesTheResultBackAndEndsWithOne)
{
    // Fields missing from typed keep what the set-up put there, and an empty list means OK
    // straight after opening. A target is joined with "#" only when there is one: "b.htm" and
    // "part" give "b.htm#part", "b.htm" alone stays as it is. The link within the page puts "#" in
    // front even of an empty name.
    const struct {
        const char* what;
        TMaker make;
        std::string text;
        std::vector<std::pair<int, QString>> typed;
        std::string result;
    } rows[] = {
        {"target name", MakeAnchor2, "old", {{101, "New Name"}}, "New Name"},
        // The caller trims blanks; the dialog accepts them as typed around a
        // name (blanks alone are refused as no name).
        {"target name in blanks", MakeAnchor2, "", {{101, "  Top "}}, "  Top "},
        {"unchanged target name", MakeAnchor2, "Top", {}, "Top"},
        {"target within the page", MakeLink1, "", {{101, "part two"}}, "#part two"},
        {"empty target within the page", MakeLink1, "", {}, "#"},
        {"file alone", MakeLink2, "", {{101, "b.htm"}}, "b.htm"},
        {"file and target", MakeLink2, "a.htm", {{101, "b.htm"}, {103, "part"}}, "b.htm#part"},
        {"empty file", MakeLink2, "a.htm", {{101, ""}}, ""},
        {"proposed URL", MakeLink3, "", {}, "http://"},
        {"URL and target",
         MakeLink3,
         "",
         {{101, "http://x.org/a.htm"}, {102, "top"}},
         "http://x.org/a.htm#top"},
        {"URL emptied", MakeLink3, "http://x.org", {{101, ""}}, ""},
        {"proposed mail", MakeLink4, "", {}, "mailto:"},
        {"mail", MakeLink4, "", {{102, "mailto:ann@x.org"}}, "mailto:ann@x.org"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::string text = row.text;
        std::unique_ptr<TDialog> dialog = row.make(&text);
        ShowAndWait(*dialog);
        for (const auto& field : row.typed)
            Type(*dialog, field.first, field.second);
        Click(*dialog, 1);
        // End code 1 is OK and 2 is Cancel; a dialog that is still open reports 0.
        EXPECT_EQ(dialog->EndCode(), 1);
        EXPECT_TRUE(dialog->isHidden());
        EXPECT_EQ(text, row.result);
    }
}

TEST(LinkDialogs, CancelEscapeAndClosingLeaveTheTextUntouched)
{
    // The two arrays run in parallel, and index i also gives the dialog number 57 + i. Only the
    // mail dialog has its edit at 102, so a new maker needs its edit id at the same index.
    const TMaker makers[] = {MakeAnchor2, MakeLink1, MakeLink2, MakeLink3, MakeLink4};
    const int edits[] = {101, 101, 101, 101, 102};
    enum { kCancel, kEscape, kClose };
    for (int how : {kCancel, kEscape, kClose}) {
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(testing::Message() << "dialog " << 57 + i << ", way " << how);
            std::string text = "before";
            std::unique_ptr<TDialog> dialog = makers[i](&text);
            ShowAndWait(*dialog);
            // Something must be typed first, or the text would stay "before" even if one of these
            // ways wrongly stored the field.
            Type(*dialog, edits[i], "typed");
            // Escape is sent to the field that Type left focused, so it has to travel from there
            // up to the dialog. Closing stands for the window's own close button, and all three
            // ways must report the code of Cancel.
            if (how == kCancel)
                Click(*dialog, 2);
            else if (how == kEscape)
                QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
            else
                dialog->close();
            EXPECT_EQ(dialog->EndCode(), 2);
            EXPECT_EQ(text, "before");
        }
    }
}

TEST(LinkDialogs, EnterPressesOk)
{
    std::string text;
    TLink3Dlg dialog(nullptr, &text);
    ShowAndWait(dialog);
    Type(dialog, 101, "http://x.org");
    // Return goes to the edit, not to the OK button, so this shows that the key reaches the
    // default button from inside a field.
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.EndCode(), 1);
    EXPECT_EQ(text, "http://x.org");
}

TEST(LinkDialogs, FieldsTakeNoMoreThanTheResultKeeps)
{
    // kept is the number of characters the field holds, extra what OK adds to them. The link
    // within the page keeps 254 so that its "#" brings the result to 255.
    const struct {
        TMaker make;
        int edit;
        std::size_t kept;
        std::size_t extra; // what the result adds ("#")
    } rows[] = {
        {MakeAnchor2, 101, 259, 0}, {MakeLink1, 101, 254, 1}, {MakeLink2, 101, 259, 0},
        {MakeLink3, 101, 255, 0},   {MakeLink4, 102, 255, 0},
    };
    // 400 is well above the largest limit of 259, so typing runs into the limit in every row.
    const std::string longText(400, 'x');
    for (const auto& row : rows) {
        std::string text;
        std::unique_ptr<TDialog> dialog = row.make(&text);
        SCOPED_TRACE(dialog->DialogId());
        ShowAndWait(*dialog);
        Type(*dialog, row.edit, QString::fromStdString(longText));
        // What the field shows is what OK hands back.
        EXPECT_EQ(dialog->GetControlText(row.edit).size(), row.kept);
        Click(*dialog, 1);
        EXPECT_EQ(text.size(), row.kept + row.extra);
    }
    {
        // Each field has its own limit and the joined result is not cut again: 259 characters, "#"
        // and 259 more make 519.
        std::string text;
        TLink2Dlg dialog(nullptr, &text);
        ShowAndWait(dialog);
        Type(dialog, 101, QString::fromStdString(longText));
        Type(dialog, 103, QString::fromStdString(longText));
        Click(dialog, 1);
        EXPECT_EQ(text, std::string(259, 'x') + "#" + std::string(259, 'x'));
    }
}

// --- "Create a Target" refuses an empty name ------------------------------------

TEST(CreateTargetDialog, AnEmptyNameIsAskedAbout)
{
    kvadApp::HelpFilePath.clear();
    // Blanks alone are no name: the anchor would be left with none.
    for (const char* empty : {"", "   "}) {
        // The quotes make a name of blanks visible in a failure message.
        SCOPED_TRACE(std::string("\"") + empty + "\"");
        // OK in the question returns to the dialog.
        TRecordedBoxes boxes({IDOK});
        std::string text = "old";
        TAnchor2Dlg dialog(nullptr, &text);
        ShowAndWait(dialog);
        Type(dialog, 101, empty);
        Click(dialog, 1);
        // This one must be an ASSERT, since the lines below read the first entry.
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "You must specify a name for your target.");
        EXPECT_EQ(boxes.boxes[0].caption, "");
        EXPECT_EQ(boxes.boxes[0].type, unsigned(MB_OKCANCEL));
        // Code 0 together with a visible window means the refused OK has not ended the dialog, and
        // the text has not been touched either.
        EXPECT_EQ(dialog.EndCode(), 0);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(text, "old");
        // A name typed now is taken.
        Type(dialog, 101, "Top");
        Click(dialog, 1);
        EXPECT_EQ(dialog.EndCode(), 1);
        EXPECT_EQ(text, "Top");
        // The count is still 1, so the OK with a proper name raised no second question.
        EXPECT_EQ(boxes.boxes.size(), 1u);
    }
    {
        // Cancel in the question ends the dialog as its own Cancel does.
        TRecordedBoxes boxes({IDCANCEL});
        std::string text = "old";
        TAnchor2Dlg dialog(nullptr, &text);
        ShowAndWait(dialog);
        Type(dialog, 101, "");
        Click(dialog, 1);
        EXPECT_EQ(boxes.boxes.size(), 1u);
        // The answer to the question becomes the dialog's end code, so the caller cannot tell it
        // from Cancel pressed in the dialog and need not handle it separately.
        EXPECT_EQ(dialog.EndCode(), 2);
        EXPECT_TRUE(dialog.isHidden());
        EXPECT_EQ(text, "old");
    }
}

// --- "Link within this page" lists the page's targets ---------------------------

TEST(LinkWithinPageDialog, ListsTheTargetsLastRegisteredFirst)
{
    // The page is declared before the dialog, so the view and its targets are still there when the
    // dialog is destroyed.
    TTargetPage page({"Intro", "Prices", "Contact"});
    std::string text;
    TLink1Dlg dialog(nullptr, &page.view, &text);
    ShowAndWait(dialog);
    const std::vector<std::string> expected = {"Contact", "Prices", "Intro"};
    EXPECT_EQ(dialog.GetListItems(101), expected);
    // An empty text proposes the target registered last.
    EXPECT_EQ(dialog.GetControlText(101), "Contact");
    // Choosing a name from the list links to it.
    dialog.ControlAs<QComboBox>(101)->setCurrentIndex(2);
    // Index 2 of "Contact", "Prices", "Intro" is "Intro", the target registered first; the
    // proposal "Contact" must give way to it.
    Click(dialog, 1);
    EXPECT_EQ(dialog.EndCode(), 1);
    EXPECT_EQ(text, "#Intro");
}

TEST(LinkWithinPageDialog, ShowsTheTextEvenWhenItIsNoTarget)
{
    TTargetPage page({"Intro", "Prices"});
    std::string text = "gone";
    TLink1Dlg dialog(nullptr, &page.view, &text);
    ShowAndWait(dialog);
    // The unknown name is shown in the field only and is not added to the list.
    EXPECT_EQ(dialog.GetListItems(101), (std::vector<std::string>{"Prices", "Intro"}));
    EXPECT_EQ(dialog.GetControlText(101), "gone");
    Click(dialog, 1);
    // The name goes in without "#" and comes back with it, even when nothing was changed.
    EXPECT_EQ(text, "#gone");
}

TEST(LinkWithinPageDialog, APageWithoutTargetsGivesAnEmptyListAndField)
{
    TTargetPage page({});
    std::string text;
    TLink1Dlg dialog(nullptr, &page.view, &text);
    ShowAndWait(dialog);
    EXPECT_TRUE(dialog.GetListItems(101).empty());
    EXPECT_EQ(dialog.GetControlText(101), "");
    Click(dialog, 1);
    // An empty name is accepted here without a question, unlike in the dialog that creates a
    // target.
    EXPECT_EQ(text, "#");
}

TEST(LinkWithinPageDialog, EnterRightAfterOpeningPressesOk)
{
    // Both cases matter because the field holds a proposal in one and is empty in the other, and
    // Return has to press OK in both.
    for (const bool targets : {true, false}) {
        TTargetPage page(targets ? std::vector<std::string>{"Intro", "Prices"}
                                 : std::vector<std::string>{});
        std::string text;
        TLink1Dlg dialog(nullptr, &page.view, &text);
        ShowAndWait(dialog);
        // The application's focus widget is asked for, not the dialog's, because this is where a
        // user's keys would really go.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // An editable combo box is the focus proxy of its inner edit, so the box itself is
        // reported as focused.
        EXPECT_EQ(focus, dialog.ControlAs<QComboBox>(101)) << "typing goes to the name";
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_EQ(dialog.EndCode(), 1) << targets;
        EXPECT_TRUE(dialog.isHidden());
        EXPECT_EQ(text, targets ? "#Prices" : "#");
    }
}

// --- "Link to another page": Browse ---------------------------------------------

TEST(LinkToPageDialog, BrowseAsksForAnHtmlFileAndFillsTheFileName)
{
    // The handler plays the user: it fills in the chosen name, and its return value tells whether
    // the choice was confirmed.
    TScriptedFileDialog files([](TOpenSaveData& data) {
        data.fileName = "/home/ann/site/b.htm";
        return true;
    });
    std::string text = "a.htm";
    TLink2Dlg dialog(nullptr, &text);
    ShowAndWait(dialog);
    // A target typed before browsing shows that choosing a file replaces the file name alone.
    Type(dialog, 103, "part");
    Click(dialog, 102);
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.kinds[0], TFileDialogKind::Open);
    EXPECT_EQ(files.asked[0].flags, 0x282004u);
    EXPECT_EQ(files.asked[0].filter, "HTML files (*.html)|*.html;*.htm|Other files (*.*)|*.*");
    EXPECT_EQ(files.asked[0].title, "Select File");
    // The file dialog starts without a name although the field already reads "a.htm".
    EXPECT_EQ(files.asked[0].fileName, "");
    EXPECT_EQ(files.asked[0].initialDir, "");
    EXPECT_EQ(files.asked[0].defaultExt, "");
    EXPECT_EQ(dialog.GetControlText(101), "/home/ann/site/b.htm");
    EXPECT_EQ(dialog.GetControlText(103), "part");
    // Browse is a button that must not end the dialog; the chosen name reaches the text only with
    // the OK below.
    EXPECT_EQ(dialog.EndCode(), 0);
    Click(dialog, 1);
    EXPECT_EQ(text, "/home/ann/site/b.htm#part");
}

TEST(LinkToPageDialog, CancellingTheFileDialogLeavesTheFileName)
{
    // A name is filled in and false is returned on purpose: the return value has to decide, not
    // whether a name is present.
    TScriptedFileDialog files([](TOpenSaveData& data) {
        data.fileName = "/somewhere/else.htm";
        return false;
    });
    std::string text = "a.htm";
    TLink2Dlg dialog(nullptr, &text);
    ShowAndWait(dialog);
    Click(dialog, 102);
    EXPECT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(dialog.GetControlText(101), "a.htm");
    EXPECT_EQ(dialog.EndCode(), 0);
    Click(dialog, 2);
    EXPECT_EQ(text, "a.htm");
}

TEST(LinkToPageDialog, BrowseOpensOneFileDialogAtATime)
{
    TLink2Dlg* open = nullptr;
    int nested = 0;
    // The handler captures files by reference and reads it only when called, after its
    // construction. A request is already counted when the handler runs, so size 1 marks the first
    // call and keeps the nested press from repeating.
    TScriptedFileDialog files([&](TOpenSaveData& data) {
        // Browse pressed again while its file dialog is open does nothing.
        if (files.asked.size() == 1)
            nested = open->Press(102);
        data.fileName = "/site/c.htm";
        return true;
    });
    std::string text;
    TLink2Dlg dialog(nullptr, &text);
    // The pointer must be set before Browse is clicked, as the handler presses through it.
    open = &dialog;
    ShowAndWait(dialog);
    Click(dialog, 102);
    EXPECT_EQ(nested, 0);
    // A nested press that got through would have been recorded as a second request.
    EXPECT_EQ(files.asked.size(), 1u);
    // Once it has closed, Browse opens it again.
    Click(dialog, 102);
    EXPECT_EQ(files.asked.size(), 2u);
    EXPECT_EQ(dialog.GetControlText(101), "/site/c.htm");
}

TEST(LinkToPageDialog, AChosenFileNameIsShownAsTheDesktopNamesIt)
{
    // File-system names are UTF-8; the link keeps the name in code page 1252.
    TScriptedFileDialog files([](TOpenSaveData& data) {
        // The accented letter takes two bytes here, C3 A9, and must end as the single byte E9 in
        // the link. Passing the bytes on unconverted would show two wrong characters in the field.
        data.fileName = "/site/caf\xC3\xA9.htm";
        return true;
    });
    std::string text;
    TLink2Dlg dialog(nullptr, &text);
    ShowAndWait(dialog);
    Click(dialog, 102);
    EXPECT_EQ(dialog.ControlAs<QLineEdit>(101)->text(), QString::fromUtf8("/site/caf\xC3\xA9.htm"));
    Click(dialog, 1);
    EXPECT_EQ(text, "/site/caf\xE9.htm");
}

// --- help ----------------------------------------------------------------------

TEST(LinkDialogs, F1OpensTheTopicOfTheLinkCommand)
{
    std::vector<unsigned long> contexts;
    // The previous handler is kept and put back below, because this one refers to the local
    // contexts and must not be called after the test.
    THelpHandler previous = SetHelpHandler(
        [&](const std::string&, unsigned command, unsigned long data, const std::string&) {
            EXPECT_EQ(command, unsigned(HELP_CONTEXT));
            contexts.push_back(data);
            return true;
        });
    for (const TMaker make : {MakeAnchor2, MakeLink1, MakeLink2, MakeLink3, MakeLink4}) {
        std::string text;
        std::unique_ptr<TDialog> dialog = make(&text);
        ShowAndWait(*dialog);
        // The key goes to the dialog itself when none of its controls has the focus, so no null
        // widget is ever sent a key.
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog.get(), Qt::Key_F1);
        // Asking for help must leave the dialog open, which the code 0 shows.
        EXPECT_EQ(dialog->EndCode(), 0);
        Click(*dialog, 2);
    }
    SetHelpHandler(previous);
    // The topics follow the order of the makers: dialog 57 asks for 19100 and each next dialog for
    // one more, up to 61 with 19104.
    EXPECT_EQ(contexts, (std::vector<unsigned long>{19100, 19101, 19102, 19103, 19104}));
}

// --- the run calls --------------------------------------------------------------

TEST(LinkDialogRuns, EachNumberRunsItsDialogAndWritesBackOnOkOnly)
{
    const struct {
        int id;
        int edit;
        std::string typed;
        std::string result;
    } rows[] = {
        {57, 101, "Top", "Top"},
        {58, 101, "Top", "#Top"},
        {59, 101, "b.htm", "b.htm"},
        {60, 101, "http://x.org", "http://x.org"},
        {61, 102, "mailto:ann@x.org", "mailto:ann@x.org"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        TScriptedDialogs script;
        // The script answers two runs in turn: the first types the row's text and presses OK, the
        // second types "other" and presses Cancel. The second result must therefore equal the
        // first.
        script.ThenType(row.edit, row.typed, 1).ThenType(row.edit, "other", 2);
        std::string text;
        EXPECT_EQ(RunLinkDialog(row.id, nullptr, text), 1);
        EXPECT_EQ(text, row.result);
        EXPECT_EQ(RunLinkDialog(row.id, nullptr, text), 2);
        EXPECT_EQ(text, row.result);
        EXPECT_EQ(script.Shown(), (std::vector<int>{row.id, row.id}));
    }
    // A script without steps records whether a dialog was opened at all.
    TScriptedDialogs none;
    std::string text = "kept";
    // 62 is no link dialog. The call answers as if cancelled, so a caller that acts only on 1
    // leaves its text alone.
    EXPECT_EQ(RunLinkDialog(62, nullptr, text), 2);
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(none.Shown().empty());
}

TEST(LinkDialogRuns, TheDialogStandsOverThePagesWindowAndListsItsTargets)
{
    auto owned = std::make_unique<kvadWindowView>();
    // The widget takes over the view in the next line and leaves owned empty, so the plain pointer
    // is fetched before.
    kvadWindowView* view = owned.get();
    kvadViewWidget widget(std::move(owned));
    // Declared after the widget, the anchors are destroyed before it and the view it owns.
    TStorageObjectAnchor first(nullptr, view), second(nullptr, view);
    first.SetName("One");
    second.SetName("Two");

    QWidget* parent = nullptr;
    std::vector<std::string> listed;
    TScriptedDialogs script;
    // Parent and list are read while the dialog is running, because the run call returns only
    // after it has ended. The cast to a reference throws if the controls do not belong to a real
    // dialog.
    script.Then([&](TDialogControls& dialog) {
        parent = dynamic_cast<TDialog&>(dialog).parentWidget();
        listed = dialog.GetListItems(101);
        return dialog.Press(1);
    });
    std::string text;
    EXPECT_EQ(RunLinkWithinPageDialog(view, text), 1);
    EXPECT_EQ(parent, &widget);
    EXPECT_EQ(listed, (std::vector<std::string>{"Two", "One"}));
    EXPECT_EQ(text, "#Two");
}

TEST(LinkDialogRuns, InstalledTheyAreWhatTheAnchorOpens)
{
    // The anchor does not open the dialogs directly but through a runner that has to be installed
    // first; the last line of the test takes it out again.
    InstallLinkDialogs();
    kvadWindowView view;
    TStorageObjectAnchor anchor(nullptr, &view);
    // The anchor's text decides which dialog opens: a "mailto:" address leads to 61, while an
    // anchor without text leads to 59 further down.
    anchor.SetText("mailto:ann@x.org", "");
    {
        TScriptedDialogs script;
        script.Then([](TDialogControls& dialog) {
            EXPECT_EQ(dialog.GetControlText(102), "mailto:ann@x.org");
            dialog.SetControlText(102, "mailto:bob@x.org");
            return dialog.Press(1);
        });
        // True means the dialog ended with OK and the new address was taken over, as the href read
        // below confirms.
        EXPECT_TRUE(anchor.EditProperties());
        EXPECT_EQ(script.Shown(), std::vector<int>{61});
    }
    std::string href;
    anchor.GetRelativeText(href, "");
    EXPECT_EQ(href, "mailto:bob@x.org");
    {
        // A new anchor asks for another page; Cancel changes nothing.
        TStorageObjectAnchor fresh(nullptr, &view);
        TScriptedDialogs script;
        script.ThenType(101, "b.htm", 2);
        EXPECT_FALSE(fresh.EditProperties());
        EXPECT_EQ(script.Shown(), std::vector<int>{59});
        // "b.htm" was typed before Cancel, so an empty path shows that it was dropped.
        EXPECT_TRUE(fresh.GetPath()->empty());
    }
    // The runner is shared state that outlives the test, so it is reset here for the tests that
    // run after this one.
    TTestElementDialogs::SetLinkRunner(nullptr);
}
