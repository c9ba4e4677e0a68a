// Every dialog that edits something read from a page, opened on a page full of
// long and odd values and closed with a mouse click on OK without a change,
// leaves the page's saved bytes as they were: lists, rules, the form and its
// fields, links and targets, the image, the title with the document
// information, the background and the password.
#include "support/TRecordedBoxes.h"
#include "support/TScriptedDialogs.h"
#include "support/TScriptedFileDialog.h"
#include "support/TTestElementDialogs.h"
#include "support/TestFiles.h"

#include "dialogs/ElementDialogRuns.h"
#include "dialogs/ImageSheetRuns.h"
#include "dialogs/LinkDialogRuns.h"
#include "dialogs/qt/TDialog.h"
#include "dialogs/qt/TImageNameDlg.h"
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectHR.h"
#include "document/TStorageObjectImage.h"
#include "document/TStorageObjectInput.h"
#include "document/TStorageObjectList.h"
#include "document/TStorageObjectMain.h"
#include "document/TURL.h"
#include "resources/CommandIds.h"
#include "settings/TAppData.h"
#include "text/TStorageObjectText.h"
#include "view/kvadWindowView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// n characters of a text that holds what pages hold besides letters: an
// entity, an accented letter, an apostrophe, blanks and punctuation.
std::string Odd(std::size_t n, char first)
{
    // The piece is 21 bytes long, of which the entity takes five. Read as one character it leaves
    // 17, so 400 bytes of source still make a value of 324 characters.
    const std::string piece = std::string(1, first) + "b&amp;c\xE9 d'e-f_g~h.i";
    std::string text;
    while (text.size() < n)
        text += piece;
    // The cut counts bytes and may fall inside the entity: 300 is 14 pieces and 6 bytes, so such a
    // text ends in "&amp" without its semicolon.
    return text.substr(0, n);
}

// Shows the dialog a modal run hands over, as the screen would, and clicks
// its button id with the mouse.
void ShowAndClick(TDialogControls& controls, int id)
{
    // The script is handed the abstract controls; clicking needs the real Qt window behind them.
    auto* dialog = dynamic_cast<TDialog*>(&controls);
    // ASSERT macros work only in functions that return nothing, and they leave just this function.
    // The caller carries on, so ClickOk still asks for the end code after a failure here.
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    // The click is sent to a window on screen, so the dialog must have been exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    auto* button = dialog->ControlAs<QAbstractButton>(id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    // A real mouse click goes through the button's own event handling, so a disabled button would
    // not respond, whereas calling a handler directly would hide that.
    QTest::mouseClick(button, Qt::LeftButton);
}

// Has the shape a script step needs: it gets the dialog and returns the code with which the dialog
// ended, which becomes the result of the run.
int ClickOk(TDialogControls& dialog)
{
    ShowAndClick(dialog, kIdOK);
    return dialog.EndCode();
}

std::size_t FirstDifference(const std::string& a, const std::string& b)
{
    // Stops at the end of the shorter string, so when one text is the beginning of the other the
    // result is the shorter length; for equal texts it is their size.
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

// Every element under element, depth first, the inline ones of texts included.
void Collect(TStorageObject* element, std::vector<TStorageObject*>& all)
{
    all.push_back(element);
    for (TStorageObject* child : element->GetChildren())
        Collect(child, all);
    // Images and fields inside a paragraph are not children of the text. They hang on its
    // character formats, so the walk has to look there too or Elements would not find them.
    if (element->GetKind() == ekText)
        for (const TCharData& format : static_cast<TStorageObjectText*>(element)->GetCharData())
            if (format.fObject != nullptr)
                Collect(format.fObject, all);
}

// SetUp writes the page and its password file but opens nothing. A test calls Open, looks up
// elements by kind and position, runs a dialog with a script standing in for the user, and
// compares what Saved returns.
class DialogRoundTrip : public ::testing::Test
{
  public:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X characters in place; the finished name
        // is read from it afterwards.
        char pattern[] = "/tmp/quillfen-dlgtrip-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        fFolder = std::string(pattern) + "/";
        TAppData::ResetForTesting();
        // The path names no existing file, so settings stored by whoever runs the tests cannot
        // influence the dialogs.
        TAppData::LoadFile("/nonexistent/quillfen-dialog-round-trip.ini");
        // Installs the runners that open the dialogs; without them EditProperties and the commands
        // would have nothing to show.
        InstallElementDialogs();
        InstallLinkDialogs();
        InstallImagePropertiesSheet();

        // Pictures in a folder whose path is longer than 255 characters.
        fDeep = fFolder + std::string(100, 'p') + "/" + std::string(100, 'q') + "/" +
                std::string(60, 'r') + "/";
        // Each folder name stays below the usual limit of 255 for one name, while the three
        // together, 263 with their slashes, push the path beyond it.
        std::filesystem::create_directories(fDeep);
        WriteBytes(fDeep + "tile.bmp", SolidBmp(2, 2, RGB(0x40, 0x40, 0x40)));
        WriteBytes(fDeep + "pic.bmp", SolidBmp(2, 2, RGB(0x40, 0x40, 0x40)));
        ASSERT_GT((fDeep + "tile.bmp").size(), 255u);

        fPage = fFolder + "page.htm";
        // Must come after fDeep is set, because the page text contains that path.
        WriteBytes(fPage, PageText());
        // A question longer than 259 characters, as the dialog stores it.
        WriteBytes(fFolder + "page.psw", "[Security Data]\r\nQuestion=" + std::string(1000, 'Q') +
                                             "\r\nAnswer=" + std::string(254, 'A') + "\r\n");
    }
    void TearDown() override
    {
        // The view goes first, while the settings and the folder it works with still exist.
        fView.reset();
        // The runners are static and would otherwise stay in place for the tests that follow.
        TTestElementDialogs::SetRuleRunner(nullptr);
        TTestElementDialogs::SetListRunner(nullptr);
        TAppData::ResetForTesting();
        // With an error code, remove_all reports a failure instead of throwing out of the
        // teardown.
        std::error_code error;
        std::filesystem::remove_all(fFolder, error);
    }

    // The tests address elements by their position in this text: five lists, two rules, five
    // anchors, eight inputs. Adding or moving one shifts the indexes in the table of cases, and in
    // texts(), which takes input 5 for the multiline field.
    std::string PageText() const
    {
        // Used for the name and for the link to it, so that the link within the page has a target
        // that matches to the last character.
        const std::string target = Odd(400, 'T');
        return "<HTML><HEAD><TITLE>" + Odd(1200, 't') + "\n\tsecond\x81line</TITLE>\n<STYLE>\n" +
               std::string(1500, 's') +
               "\n  P { color: red }\n</STYLE>\n</HEAD>\n<BODY BACKGROUND=\"" + fDeep +
               "tile.bmp\" ONLOAD=\"" + Odd(1100, 'o') +
               "\">\n"
               "<UL><LI>one<LI>two</UL>\n"
               "<OL START=\"7\"><LI>one<LI>two</OL>\n"
               "<OL><LI>a<LI>b</OL>\n"
               "<UL TYPE=\"CIRCLE\"><LI>c</UL>\n"
               "<DL><DT>term<DD>meaning</DL>\n"
               "<HR SIZE=\"4\" WIDTH=\"50%\">\n"
               "<HR NOSHADE ALIGN=\"RIGHT\">\n"
               "<P><A NAME=\"" +
               target + "\">here</A> <A HREF=\"#" + target + "\">back</A> <A HREF=\"" + fDeep +
               "other.htm#" + Odd(300, 'n') + "\">page</A> <A HREF=\"http://example.com/" +
               std::string(400, 'u') + "\">far</A> <A HREF=\"mailto:" + std::string(300, 'm') +
               "@example.com\">mail</A> <IMG SRC=\"" + fDeep + "pic.bmp\" ALT=\"" + Odd(300, 'a') +
               "\n\tsecond\x81line\" ALIGN=\"LEFT\"></P>\n"
               "<FORM ACTION=\"http://example.com/" +
               std::string(300, 'f') + "\" ENCTYPE=\"" + std::string(300, 'e') +
               "\">\n<P><INPUT TYPE=\"CHECKBOX\" NAME=\"" + Odd(300, 'c') +
               "\" VALUE=\"yes\" CHECKED>"
               "<INPUT TYPE=\"RADIO\" NAME=\"" +
               Odd(300, 'g') + "\" VALUE=\"" + Odd(300, 'v') +
               "\">"
               "<INPUT TYPE=\"SUBMIT\" VALUE=\"" +
               Odd(300, 'l') +
               "\">"
               "<INPUT TYPE=\"RESET\" VALUE=\"Again\">"
               "<INPUT TYPE=\"TEXT\" NAME=\"" +
               Odd(300, 'x') + "\" VALUE=\"" + Odd(300, 'y') +
               "\">"
               "<TEXTAREA NAME=\"area\" ROWS=\"3\" COLS=\"40\">" +
               Odd(600, 'z') + "\nsecond line\n" + Odd(600, 'Z') +
               "</TEXTAREA>"
               "<INPUT TYPE=\"HIDDEN\" NAME=\"h\" VALUE=\"" +
               Odd(300, 'w') +
               "\">"
               "<INPUT TYPE=\"PASSWORD\" NAME=\"p\" SIZE=\"10\" MAXLENGTH=\"8\"></P>\n"
               "</FORM>\n</BODY></HTML>\n";
    }

    void Open()
    {
        // Replaces an earlier view along with its whole document. Element pointers obtained before
        // are no longer valid, which is why tests look them up again after each Open.
        fView = std::make_unique<kvadWindowView>();
        // The path has to be known before SetupWindow, after which the page's elements can be
        // looked up.
        fView->SetDocPath(fPage);
        fView->SetupWindow();
    }

    std::vector<TStorageObject*> Elements(int kind)
    {
        std::vector<TStorageObject*> all, found;
        // The walk is depth first, so the result is in page order and an index means the nth
        // element of that kind in PageText.
        Collect(fView->GetRoot(), all);
        for (TStorageObject* element : all)
            if (element->GetKind() == kind)
                found.push_back(element);
        return found;
    }

    // The anchors that the page's texts refer to, in the order they are met.
    std::vector<TStorageObjectAnchor*> Anchors()
    {
        std::vector<TStorageObjectAnchor*> anchors;
        // A link that spans several formats is met several times. The set filters the repeats
        // while the vector keeps the order.
        std::set<TStorageObjectAnchor*> seen;
        for (TStorageObject* element : Elements(ekText))
            for (const TCharData& format : static_cast<TStorageObjectText*>(element)->GetCharData())
                if (format.fLink != nullptr && seen.insert(format.fLink).second)
                    anchors.push_back(format.fLink);
        return anchors;
    }

    std::string Saved()
    {
        // EXPECT rather than ASSERT, as the function returns a value: a failed save is reported
        // and the file is still read.
        EXPECT_EQ(fView->CmFileSave(), TSaveResult::Saved);
        return ReadBytes(fPage);
    }

    // The two folders end in a slash, so file names are simply appended.
    std::string fFolder, fDeep, fPage;
    std::unique_ptr<kvadWindowView> fView;
};

} // namespace

TEST_F(DialogRoundTrip, AnUntouchedOkLeavesThePageAsItWas)
{
    struct TCase {
        const char* what;
        std::vector<int> dialogs; // the resource numbers run, in order
        std::function<void(DialogRoundTrip&)> open;
    };
    // Returns a function that looks the element up when the case runs. The table is built before
    // any page is open, and each case opens its own, so a pointer could not be stored. Kind and
    // index are captured by value because the outer call has returned by then.
    auto element = [](int kind, std::size_t index) {
        return [kind, index](DialogRoundTrip& test) {
            const std::vector<TStorageObject*> found = test.Elements(kind);
            ASSERT_LT(index, found.size()) << "kind " << kind;
            found[index]->EditProperties();
        };
    };
    // Anchors are not found by Elements here but through the formats that refer to them, hence a
    // helper of their own.
    auto anchor = [](std::size_t index) {
        return [index](DialogRoundTrip& test) {
            const std::vector<TStorageObjectAnchor*> found = test.Anchors();
            ASSERT_LT(index, found.size());
            found[index]->EditProperties();
        };
    };
    // For dialogs that belong to the whole page and have no element to start from.
    auto command = [](int id) {
        return [id](DialogRoundTrip& test) {
            TCommandTarget& commands = *test.fView;
            EXPECT_TRUE(commands.ProcessCommand(id));
        };
    };
    // The numbers are positions in PageText: input 5, for example, is the TEXTAREA, after
    // checkbox, radio, submit, reset and text field.
    const TCase cases[] = {
        {"a UL without TYPE", {41}, element(ekList, 0)},
        {"an OL without TYPE, with START", {41}, element(ekList, 1)},
        {"an OL without TYPE or START", {41}, element(ekList, 2)},
        {"a UL of CIRCLE bullets", {41}, element(ekList, 3)},
        {"a DL with a DD item", {41}, element(ekList, 4)},
        {"a rule without ALIGN and NOSHADE", {38}, element(ekHR, 0)},
        {"a solid rule on the right", {38}, element(ekHR, 1)},
        {"a target", {57}, anchor(0)},
        {"a link within the page", {58}, anchor(1)},
        {"a link to another page", {59}, anchor(2)},
        {"a link to a URL", {60}, anchor(3)},
        {"a link to an e-mail address", {61}, anchor(4)},
        {"an image", {19}, element(ekImage, 0)},
        {"the form", {43}, element(ekForm, 0)},
        {"a checkbox", {46}, element(ekInput, 0)},
        {"a radio button", {47}, element(ekInput, 1)},
        {"a submit button", {48}, element(ekInput, 2)},
        {"a reset button", {49}, element(ekInput, 3)},
        {"a text field", {55}, element(ekInput, 4)},
        {"a multiline field", {54}, element(ekInput, 5)},
        {"a hidden field", {53}, element(ekInput, 6)},
        {"a password field", {52}, element(ekInput, 7)},
        {"the title and the document information", {37, 1}, command(CM_FILEPAGETITLE)},
        {"the background", {56}, command(CM_COLORBACKGROUNDIMAGE)},
        {"the password", {8}, command(CM_FILEPAGEPASSWORD)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The page as it saves without a dialog; then the page read again
        // from the same bytes (saving puts the pictures beside the page and
        // points the links at the copies), the dialog, and the save.
        WriteBytes(fPage, PageText());
        Open();
        // The reference is a saved page, not PageText itself, since saving already rewrites paths.
        // What remains different after the dialog is then the dialog's doing.
        const std::string before = Saved();
        const std::string password = ReadBytes(fFolder + "page.psw");
        // The long run of s from the style block proves that the head was read without being cut;
        // if both saves lost it, the comparison would not notice.
        ASSERT_NE(before.find(std::string(1500, 's')), std::string::npos) << "read whole";
        WriteBytes(fPage, PageText());
        Open();
        // The texts as the page holds them, line breaks included.
        auto texts = [this] {
            // Root and field are fetched anew on each call, and the strings are copied, so the
            // values kept from before the dialog cannot change with the document.
            TStorageObjectMain& root = *fView->GetRoot();
            auto* area = static_cast<TStorageObjectInput*>(Elements(ekInput).at(5));
            return std::vector<std::string>{*root.GetTitle(), *root.GetHeadText(),
                                            *root.GetExtraAttributes(), *area->GetValue()};
        };
        const std::vector<std::string> held = texts();
        // If loading dropped the line breaks, comparing before and after would pass without
        // testing them.
        ASSERT_NE(held[1].find('\n'), std::string::npos);
        ASSERT_NE(held[3].find('\n'), std::string::npos);
        {
            // Collects message boxes instead of letting them wait for an answer. Recorder and
            // script end with this block, before the page is saved.
            TRecordedBoxes boxes;
            TScriptedDialogs script;
            // Button 101 opens the second dialog while this step is still running, so the next
            // step of the script is used up inside the click. Then the title dialog is confirmed.
            if (c.dialogs.size() == 2) {
                // The document information is opened from the title dialog.
                script.Then([](TDialogControls& dialog) {
                    ShowAndClick(dialog, 101);
                    return ClickOk(dialog);
                });
            }
            // With two dialogs the first already has its own step, so one plain OK is added for
            // the second; otherwise there is one for the single dialog.
            for (std::size_t i = c.dialogs.size() == 2 ? 1 : 0; i < c.dialogs.size(); ++i)
                script.Then(ClickOk);
            c.open(*this);
            // Compares numbers and order, so the title dialog, 37, must come before the
            // information dialog, 1, although it closes last.
            EXPECT_EQ(script.Shown(), c.dialogs);
            // A step left over would mean that an expected dialog never opened.
            EXPECT_EQ(script.Pending(), 0u);
            // Confirming unchanged values must not raise a question or a complaint, however long
            // the values are.
            for (const TBox& box : boxes.boxes)
                ADD_FAILURE() << "message: " << box.text;
        }
        // Checked in memory, before saving, so that a change made by the dialog is seen even if
        // the writer would smooth it out. EXPECT_TRUE avoids printing thousands of characters on
        // failure.
        EXPECT_TRUE(texts() == held);
        const std::string after = Saved();
        EXPECT_TRUE(after == before) << "first difference at " << FirstDifference(before, after);
        // The password file holds a question longer than the dialog's 259 characters; pressing OK
        // must not shorten it.
        EXPECT_EQ(ReadBytes(fFolder + "page.psw"), password);
    }
}

TEST_F(DialogRoundTrip, APathPickedWithBrowseIsKeptWhole)
{
    const std::string picked = fDeep + "other.bmp";
    WriteBytes(picked, SolidBmp(2, 2, RGB(0x40, 0x40, 0x40)));
    // Guards the premise: the path must be longer than a buffer of 260 characters could hold.
    ASSERT_GT(picked.size(), 260u);
    // Answers each file dialog with the picked path and reports it as confirmed. The path is
    // captured by reference and outlives this object.
    TScriptedFileDialog files([&picked](TOpenSaveData& data) {
        data.fileName = picked;
        return true;
    });
    // Shared by the background and page link dialogs, where 102 is the browse button. The image
    // sheet has a different layout and gets its own step.
    auto browseAndOk = [](TDialogControls& dialog) {
        ShowAndClick(dialog, 102);
        return ClickOk(dialog);
    };
    Open();
    // Lives across all three blocks, so a message from any of them is reported at the end.
    TRecordedBoxes boxes;
    {
        const std::vector<TStorageObject*> images = Elements(ekImage);
        ASSERT_EQ(images.size(), 1u);
        auto* image = static_cast<TStorageObjectImage*>(images[0]);
        TScriptedDialogs script;
        // The sheet hands its pages' buttons to the page shown.
        script.Then([](TDialogControls& dialog) {
            dialog.Press(TImageNameDlg::IdBrowse);
            return ClickOk(dialog);
        });
        EXPECT_EQ(RunImagePropertiesSheet(*image, TStorageObjectImage::spImageFirst), kIdOK);
        // Checked right after the run, without saving, because a save copies pictures beside the
        // page and changes their paths.
        EXPECT_EQ(*image->GetUrl()->GetPath(), picked);
    }
    {
        TScriptedDialogs script;
        script.Then(browseAndOk);
        TCommandTarget& commands = *fView;
        EXPECT_TRUE(commands.ProcessCommand(CM_COLORBACKGROUNDIMAGE));
        EXPECT_EQ(*fView->GetRoot()->GetBackgroundUrl()->GetPath(), picked);
    }
    {
        std::string link;
        TScriptedDialogs script;
        script.Then(browseAndOk);
        EXPECT_EQ(RunLinkToPageDialog(fView.get(), link), kIdOK);
        EXPECT_EQ(link, picked);
    }
    // One file dialog for each of the three runs; a count of three shows that none took its path
    // from elsewhere.
    EXPECT_EQ(files.asked.size(), 3u);
    for (const TBox& box : boxes.boxes)
        ADD_FAILURE() << "message: " << box.text;
}

TEST_F(DialogRoundTrip, AnAbsentValueLeftAsShownLeavesTheNextElementsDefault)
{
    Open();
    // A default that differs from the absent value, so that a wrong write in either direction can
    // be seen.
    TAppData::Set(sidRuleAlignment, TStorageObjectHR::kAlignCenter);
    TScriptedDialogs script;
    script.Then(ClickOk);
    auto* rule = static_cast<TStorageObjectHR*>(Elements(ekHR).at(0));
    // The first rule has no ALIGN, which is held as -1. Confirming the dialog must not turn the
    // alignment it displays into a real attribute.
    ASSERT_EQ(rule->GetAlign(), -1);
    EXPECT_TRUE(rule->EditProperties());
    EXPECT_EQ(rule->GetAlign(), -1);
    // The setting is the default for the next rule. It may change when the user chooses an
    // alignment, not when the shown one is merely left alone.
    EXPECT_EQ(TAppData::Get(sidRuleAlignment), TStorageObjectHR::kAlignCenter);

    TAppData::Set(sidImageAlignment, acMiddle);
    auto* image = static_cast<TStorageObjectImage*>(Elements(ekImage).at(0));
    // The page's image has ALIGN="LEFT", so the value is removed here to get the same starting
    // point as for the rule.
    image->SetAlign(-1);
    script.Then(ClickOk);
    EXPECT_TRUE(image->EditProperties());
    EXPECT_EQ(image->GetAlign(), -1);
    EXPECT_EQ(TAppData::Get(sidImageAlignment), acMiddle);
    // One script serves both dialogs, so its list shows the rule first and then the image sheet.
    EXPECT_EQ(script.Shown(), (std::vector<int>{38, 19}));
}

TEST_F(DialogRoundTrip, ATargetPickedFromTheListIsKeptWhole)
{
    Open();
    const std::string target = Anchors().at(0)->GetName();
    // The name must be long enough that a shortened copy would be noticed in the final comparison.
    ASSERT_GT(target.size(), 300u);
    // Matches no target on the page, so the expected result can only come from picking the entry.
    std::string link = "elsewhere";
    TScriptedDialogs script;
    script.Then([](TDialogControls& controls) {
        auto* dialog = dynamic_cast<TDialog*>(&controls);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        auto* combo = dialog->ControlAs<QComboBox>(101);
        EXPECT_EQ(combo->count(), 1);
        // The text typed stands in the field; the arrow key picks the name.
        combo->setCurrentIndex(-1);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(combo->currentIndex(), 0);
        return ClickOk(controls);
    });
    EXPECT_EQ(RunLinkWithinPageDialog(fView.get(), link), kIdOK);
    // The dialog returns the target's full name behind a number sign, the form used for links
    // within a page.
    EXPECT_EQ(link, "#" + target);
}

TEST_F(DialogRoundTrip, ANewFieldTakesTheSizesItsDialogProposes)
{
    struct TCase {
        // The command that inserts the field, the dialog it must open, and the two values the new
        // field must have after a plain OK.
        int command, dialog, size, maxLength;
    };
    const TCase cases[] = {
        {CM_INSERTTEXTFIELD, 55, 20, 256},
        {CM_INSERTPASSWORDFIELD, 52, 20, 20},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.dialog);
        // Nothing is saved in this test, so reading the page again gets rid of the field inserted
        // by the previous case.
        Open();
        // The loop keeps the last text that lies in a form; a field needs one to belong to.
        TStorageObjectText* text = nullptr;
        for (TStorageObject* element : Elements(ekText))
            if (static_cast<TStorageObjectText*>(element)->GetForm() != nullptr)
                text = static_cast<TStorageObjectText*>(element);
        ASSERT_NE(text, nullptr);
        // Makes that text the place where the insert command puts the field.
        text->Select();
        const std::vector<TStorageObject*> before = Elements(ekInput);
        TScriptedDialogs script;
        script.Then(ClickOk);
        EXPECT_TRUE(fView->ProcessCommand(c.command));
        EXPECT_EQ(script.Shown(), std::vector<int>{c.dialog});
        const std::vector<TStorageObject*> after = Elements(ekInput);
        ASSERT_EQ(after.size(), before.size() + 1);
        for (TStorageObject* element : after) {
            // The new field is recognised by its pointer not being in the earlier list, wherever
            // it was inserted. The page is not reopened in between, so the old pointers still
            // hold.
            if (std::find(before.begin(), before.end(), element) != before.end())
                continue;
            auto* field = static_cast<TStorageObjectInput*>(element);
            EXPECT_EQ(field->GetSize(), c.size);
            EXPECT_EQ(field->GetMaxLength(), c.maxLength);
        }
    }
}
