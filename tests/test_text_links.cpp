// The text element's Link menu: targets and the four kinds of link made over
// the selection (trimmed of blanks) through a scripted dialog runner, the
// warnings, and Unlink freeing whole runs.
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectEOL.h"
#include "document/TStorageObjectImage.h"
#include "document/TStorageObjectMain.h"
#include "platform/MessageBox.h"
#include "resources/TStringTable.h"
#include "resources/VirtualKeys.h"
#include "settings/TAppData.h"
#include "settings/TFontBuilder.h"
#include "settings/TKeptTag.h"
#include "support/TElementTestTree.h"
#include "support/TTestElementDialogs.h"
#include "text/TStorageObjectText.h"
#include "view/kvadWindowView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Drives the link commands of a paragraph on a test page, with a recording message box handler and
// a scripted link dialog in place of real ones. The fixture builds the text, Settle clears
// whatever the building left behind, and a test then selects, runs a command and compares link
// letters, highlight, caret, target count and modified flag with what it expects. The view
// subclass is there so that the modified flag can be cleared between rounds. Handlers and logs are
// shared by the fixture, so expectations cover what happened since the last Settle.
class TLinksView : public kvadWindowView
{
  public:
    void ClearModified() { fModified = 0; }
};

using TTextCommand = void (TStorageObjectText::*)();

class TextLinks : public ::testing::Test
{
  protected:
    // Both handlers capture this fixture, so the previous ones are kept here and TearDown has to
    // put them back before the fixture is destroyed.
    void SetUp() override
    {
        TAppData::ResetForTesting();
        TAppData::Set(sidFontCacheSize, 12);
        TFontBuilder::Configure("Times New Roman", "Courier New", -16);
        view.SetWindow(&window);
        // The folder part, "/site/", is the same base the tests pass to SetText, GetRelativeText
        // and WriteHtml.
        view.SetDocPath("/site/page.htm");
        root = view.GetRoot();
        fPreviousBox = SetMessageBoxHandler(
            [this](const std::string& text, const std::string& caption, unsigned type) {
                // The same caption|text|type form that Box builds, so a test can compare the two
                // as whole strings.
                boxes.push_back(caption + "|" + text + "|" + std::to_string(type));
                return DefaultMessageBoxAnswer(type);
            });
        fPreviousLinkDialog =
            TTestElementDialogs::SetLinkRunner([this](int id, TViewServices* v, std::string& text) {
                EXPECT_EQ(v, &view);
                // Recorded before the answer overwrites text, so the entry shows what the command
                // proposed to the dialog. Any answer other than IDOK leaves text as it came.
                dialogs.push_back(std::to_string(id) + ":" + text);
                if (dialogAnswer == IDOK)
                    text = dialogAnswerText;
                return dialogAnswer;
            });
    }
    void TearDown() override
    {
        TTestElementDialogs::SetLinkRunner(fPreviousLinkDialog);
        SetMessageBoxHandler(fPreviousBox);
        view.SetWindow(nullptr);
        TAppData::ResetForTesting();
    }

    // A paragraph on the page holding chars: '\r' is a line break, '#' an image.
    TStorageObjectText* AddText(const std::string& chars)
    {
        auto* text = new TStorageObjectText(root, &view, pkP);
        root->GetChildren().push_back(text);
        for (char c : chars) {
            TCharData format;
            char stored = c;
            if (c == '\r') {
                format.fObject = new TStorageObjectEOL(text, &view);
            } else if (c == '#') {
                format.fObject = new TStorageObjectImage(text, &view);
                // An image is stored as character 27 with its element in fObject, while a line
                // break keeps '\r' as its character.
                stored = 27;
            }
            text->AppendChar(stored, format);
        }
        Settle();
        return text;
    }

    // The clearing comes after the layout, so that nothing the layout logs or marks counts for the
    // test. AddText ends with this call, and loops call it again per round. The scripted answer is
    // not reset: dialogAnswer and dialogAnswerText keep their values across rounds.
    void Settle()
    {
        view.LayoutPage();
        view.ClearModified();
        window.log.clear();
        boxes.clear();
        dialogs.clear();
    }

    // One letter per character (the sentinel left out): '.' for no link,
    // the letter given for a known link, and 'A', 'B', ... for the others in
    // the order they first appear.
    static std::string Links(TStorageObjectText* text,
                             std::map<TStorageObjectAnchor*, char> letters = {})
    {
        std::string out;
        // The sentinel is the last character counted by GetLength, so "abcdef" has length 7 and
        // gives six letters, and an empty text gives an empty string.
        for (int i = 0; i + 1 < text->GetLength(); ++i) {
            TStorageObjectAnchor* link = text->GetCharData()[i].fLink;
            if (link == nullptr) {
                out += '.';
                continue;
            }
            // A link already in the map keeps its letter; a new one gets the next by map size, so
            // with two letters passed in an unknown link would show as 'C'. The keys are only
            // compared, never dereferenced, so a test may pass anchors that have since been
            // deleted.
            auto it = letters.emplace(link, char('A' + letters.size())).first;
            out += it->second;
        }
        return out;
    }
    // '*' for each highlighted character, '.' for the others.
    static std::string Highlight(TStorageObjectText* text)
    {
        std::string out;
        for (int i = 0; i + 1 < text->GetLength(); ++i)
            out += (text->GetCharData()[i].fStyle & csSelected) != 0 ? '*' : '.';
        return out;
    }
    // Null for a character without an element, so callers that use the result directly must name a
    // position that holds an image.
    static TStorageObjectImage* ImageAt(TStorageObjectText* text, int i)
    {
        TStorageObject* e = text->GetCharData()[i].fObject;
        return e != nullptr ? e->AsImage(e) : nullptr;
    }
    static std::string Box(int stringId, const char* caption)
    {
        return std::string(caption) + "|" + LoadResString(stringId) + "|" +
               std::to_string(MB_OK | MB_ICONINFORMATION);
    }
    bool Repainted() const
    {
        // True only for an UpdateWindow logged since the last Settle.
        return std::find(window.log.begin(), window.log.end(), "UpdateWindow") != window.log.end();
    }
    // Selects from start to end (anchor first) with the highlight, as the mouse does.
    static void Select(TStorageObjectText* text, int start, int end)
    {
        // The range and the highlight bits are set separately: a test that calls SetSelection
        // alone has a selection with no character highlighted. The end is exclusive, so 2 to 3
        // selects character 2 only.
        text->SetSelection(start, end);
        text->SetSelectedBit(start, end);
        text->SetCaret(end);
    }

    // Declared before the view, so it is destroyed after it.
    TElementsTestWindow window{TSize(400, 300)};
    TLinksView view;
    TStorageObjectMain* root = nullptr;
    std::vector<std::string> boxes;
    std::vector<std::string> dialogs;
    std::string dialogAnswerText;
    // Starts as IDOK in each test, since each gets a fresh fixture; a test that sets IDCANCEL
    // keeps it until it changes it back.
    int dialogAnswer = IDOK;

  private:
    TMessageBoxHandler fPreviousBox;
    TTestElementDialogs::TLinkRunner fPreviousLinkDialog;
};

struct TMakeCommand {
    TTextCommand command;
    int dialog;
};

// Run by both the refusal test and the cancel test, so a command added here is held to the same
// rules in both.
const TMakeCommand kMakeCommands[] = {
    {&TStorageObjectText::CmCreateTarget, ldCreateTarget},
    {&TStorageObjectText::CmLinkWithinPage, ldLinkWithinPage},
    {&TStorageObjectText::CmLinkToPage, ldLinkToPage},
    {&TStorageObjectText::CmLinkToUrl, ldLinkToUrl},
    {&TStorageObjectText::CmLinkToEmail, ldLinkToEmail},
};

TEST_F(TextLinks, EveryMakeCommandRefusesAnEmptyOrLinkedSelection)
{
    TStorageObjectText* text = AddText("abcdef");
    auto* link = new TStorageObjectAnchor(text, &view);
    // The end is exclusive, so only character 3 is linked.
    text->SetLink(3, 4, link);
    for (const TMakeCommand& c : kMakeCommands) {
        SCOPED_TRACE(c.dialog);
        Settle();
        text->SetSelection(1, 1);
        text->SetCaret(1);
        (text->*c.command)();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], Box(34, "Warning"));

        // One linked character among several; made from right to left.
        text->SetSelection(5, 0);
        (text->*c.command)();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1], Box(36, "Warning"));
        // Both refusals come before the dialog would be shown.
        EXPECT_TRUE(dialogs.empty());
        EXPECT_EQ(Links(text), "...A..");
        EXPECT_FALSE(view.IsModified());
    }
}

TEST_F(TextLinks, TargetIsMadeOverTheTrimmedSelectionAndRegistered)
{
    TStorageObjectText* text = AddText("x  ab\r#c  y");
    dialogAnswerText = "Chapter";
    // The blanks at 1, 2, 8 and 9 are trimmed, which leaves 3 to 8 (end exclusive): "ab", the
    // break, the image and "c". Link, highlight, selection and caret all follow that shorter
    // range.
    Select(text, 1, 10); // "  ab", break, image, "c  "
    text->CmCreateTarget();
    // The name proposed has blanks for the break and the image.
    const std::vector<std::string> shown = {std::to_string(ldCreateTarget) + ":ab  c"};
    EXPECT_EQ(dialogs, shown);
    EXPECT_EQ(Links(text), "...AAAAA...");
    EXPECT_EQ(Highlight(text), "...*****...");
    TStorageObjectAnchor* target = text->GetCharData()[3].fLink;
    EXPECT_EQ(target->GetName(), "Chapter");
    EXPECT_EQ(view.GetTargetCount(), 1);
    EXPECT_EQ(view.GetLastTarget(), target);
    // An image inside a target reports 1, one inside a link with an HREF reports 2, and an
    // unlinked one 0.
    EXPECT_EQ(ImageAt(text, 6)->IsLinked(), 1);
    EXPECT_EQ(text->GetSelStart(), 3);
    EXPECT_EQ(text->GetSelEnd(), 8);
    EXPECT_EQ(text->GetCaret(), 8); // after the last non-blank selected character
    EXPECT_TRUE(view.IsModified());
    EXPECT_TRUE(Repainted());
    EXPECT_TRUE(boxes.empty());
}

struct TLinkCase {
    TTextCommand command;
    int dialog;
    const char* answer;
    const char* scheme;
    const char* written; // the HREF relative to the page's folder
    int absolute;
};

TEST_F(TextLinks, EachLinkCommandRunsItsDialogAndTakesTheAnswerAsTheHref)
{
    using T = TStorageObjectText;
    const TLinkCase cases[] = {
        {&T::CmLinkWithinPage, ldLinkWithinPage, "#Top", "", "#Top", 0},
        {&T::CmLinkToPage, ldLinkToPage, "other.htm#part", "", "other.htm#part", 0},
        {&T::CmLinkToUrl, ldLinkToUrl, "http://example.org/a.htm", "http",
         "http://example.org/a.htm", 1},
        {&T::CmLinkToEmail, ldLinkToEmail, "mailto:me@example.org", "mailto",
         "mailto:me@example.org", 1},
    };
    for (const TLinkCase& c : cases) {
        SCOPED_TRACE(c.answer);
        TStorageObjectText* text = AddText("go #there now");
        dialogAnswerText = c.answer;
        // Characters 2 to 9 are selected; dropping the blanks at 2 and 9 leaves 3 to 9 (end
        // exclusive), so six characters are linked and the caret ends at 9.
        Select(text, 2, 10); // " #there "
        (text->*c.command)();
        // The dialog starts from an empty text.
        const std::vector<std::string> shown = {std::to_string(c.dialog) + ":"};
        EXPECT_EQ(dialogs, shown);
        EXPECT_EQ(Links(text), "...AAAAAA....");
        EXPECT_EQ(Highlight(text), "...******....");
        TStorageObjectAnchor* link = text->GetCharData()[3].fLink;
        EXPECT_EQ(*link->GetScheme(), c.scheme);
        std::string written;
        link->GetRelativeText(written, "/site/");
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(link->IsAbsolute(), c.absolute);
        EXPECT_TRUE(link->GetName().empty());
        // A link with an HREF has no name and is not counted among the view's targets.
        EXPECT_EQ(view.GetTargetCount(), 0);
        EXPECT_EQ(ImageAt(text, 3)->IsLinked(), 2);
        EXPECT_EQ(text->GetCaret(), 9);
        EXPECT_TRUE(view.IsModified());
        root->RemoveChild(text);
        delete text;
    }
}

TEST_F(TextLinks, CancelledDialogLeavesOnlyTheTrimmedHighlight)
{
    TStorageObjectText* text = AddText("a bc d");
    dialogAnswer = IDCANCEL;
    for (const TMakeCommand& c : kMakeCommands) {
        SCOPED_TRACE(c.dialog);
        Settle();
        // The round before leaves characters 2 and 3 highlighted, so the highlight checked below
        // is this round's own.
        text->ClearSelectedBit(0, text->GetLength());
        Select(text, 1, 5); // " bc "
        (text->*c.command)();
        EXPECT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(Links(text), "......");
        // The trimming happens before the dialog and is not undone by cancelling, so 1 to 5 has
        // become 2 to 4.
        EXPECT_EQ(Highlight(text), "..**..");
        EXPECT_EQ(text->GetSelStart(), 2);
        EXPECT_EQ(text->GetSelEnd(), 4);
        EXPECT_FALSE(view.IsModified());
        EXPECT_EQ(view.GetTargetCount(), 0);
    }
}

TEST_F(TextLinks, LinkingOneImageLeavesTheCaretBeforeIt)
{
    TStorageObjectText* text = AddText("ab#cd");
    dialogAnswerText = "pic.htm";
    Select(text, 2, 3);
    text->CmLinkToPage();
    EXPECT_EQ(Links(text), "..A..");
    // With longer selections the caret goes after the last linked character; with a single image
    // it stays at the image's own position, 2 and not 3.
    EXPECT_EQ(text->GetCaret(), 2);
    EXPECT_EQ(ImageAt(text, 2)->IsLinked(), 2);
}

TEST_F(TextLinks, SelectionOfBlanksOnlyIsRefusedAsEmpty)
{
    TStorageObjectText* text = AddText("a   b");
    Select(text, 1, 4);
    text->CmCreateTarget();
    // Trimming leaves nothing, so the warning is the one for an empty selection, and the highlight
    // is gone as well.
    const std::vector<std::string> warned = {Box(34, "Warning")};
    EXPECT_EQ(boxes, warned);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(Links(text), ".....");
    EXPECT_EQ(Highlight(text), ".....");
    EXPECT_EQ(text->GetSelStart(), text->GetSelEnd());
}

struct TUnlinkCase {
    const char* what;
    // The anchor comes first, so selStart may be greater than selEnd.
    int selStart, selEnd;
    const char* links; // afterwards
    bool warned;
};

// Unlink counts the character at the upper end of the range too, unlike the commands that make
// links. So 0 to 2 frees the link that begins at 2, and 4 to 7 also frees the target that begins
// at 7, while a caret at 5, just past the link, meets nothing and warns. A run that is met goes
// whole, however little of it is selected.
TEST_F(TextLinks, UnlinkFreesEveryRunItMeets)
{
    // Characters 2-4 carry link A (the image at 2 first), 7-8 target B.
    const TUnlinkCase cases[] = {
        {"caret on the first linked character", 2, 2, ".......BB..", false},
        {"caret inside the link", 4, 4, ".......BB..", false},
        {"caret just after the link", 5, 5, "..AAA..BB..", true},
        {"selection ending just before the link", 0, 2, ".......BB..", false},
        {"selection touching both links", 4, 7, "...........", false},
        {"backwards selection touching both", 8, 3, "...........", false},
        {"selection between the links", 5, 6, "..AAA..BB..", true},
    };
    for (const TUnlinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        TStorageObjectText* text = AddText("ab#cd  ef g");
        auto* link = new TStorageObjectAnchor(text, &view);
        link->SetText("other.htm", "/site/");
        text->SetLink(2, 5, link);
        // Marked by the test, so that the 0 expected after Unlink is a real change.
        ImageAt(text, 2)->SetLinked(2);
        auto* target = new TStorageObjectAnchor(text, &view);
        target->SetName("Here");
        text->SetLink(7, 9, target);
        ASSERT_EQ(view.GetTargetCount(), 1);
        Settle();

        text->SetSelection(c.selStart, c.selEnd);
        text->SetCaret(c.selEnd);
        text->CmUnlink();
        // The letters are fixed beforehand; otherwise the target would be lettered 'A' once the
        // first link is gone.
        EXPECT_EQ(Links(text, {{link, 'A'}, {target, 'B'}}), c.links);
        if (c.warned) {
            const std::vector<std::string> warned = {Box(35, "Unlink Warning")};
            EXPECT_EQ(boxes, warned);
            EXPECT_FALSE(view.IsModified());
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_TRUE(view.IsModified());
            EXPECT_TRUE(Repainted());
            // The image in a freed run is drawn as unlinked.
            EXPECT_EQ(ImageAt(text, 2)->IsLinked(), 0);
        }
        // A freed target leaves the view's registry with its anchor.
        const bool targetKept = std::string(c.links).find('B') != std::string::npos;
        EXPECT_EQ(view.GetTargetCount(), targetKept ? 1 : 0);
        root->RemoveChild(text);
        delete text;
        // Deleting the text also takes a target that was still in it out of the registry.
        EXPECT_EQ(view.GetTargetCount(), 0);
    }
}

TEST_F(TextLinks, AKeptFontAroundAReadLinkStaysAroundItThroughEditing)
{
    // "<FONT COLOR=red><A HREF=a.htm>one</A></FONT> two" as the reader
    // leaves it: the link knows it began inside the FONT.
    TStorageObjectText* text = AddText("one two");
    text->SetNestTags(true);
    const TKeptTagRef font = TKeptTag::Make(TKeptTagRef(), "FONT", 0, "COLOR=red");
    for (std::size_t i = 0; i < 3; ++i)
        text->GetCharData().Change(i, [&font](TCharData& data) { data.fKept = font; });
    auto* link = new TStorageObjectAnchor(text, &view);
    link->SetText("a.htm", "/site/");
    // This is what puts the FONT outside the A in the output. The link made at the end of this
    // test lacks it, and there the A encloses the FONT.
    link->SetKeptAround(font);
    text->SetLink(0, 3, link);
    Settle();
    auto html = [text] {
        std::ostringstream out;
        // Starts at zero for each call, so every output is wrapped as if written from the start of
        // a line.
        int column = 0;
        text->WriteHtml(out, "/site/", column);
        return out.str();
    };
    EXPECT_EQ(html(), "<P><FONT COLOR=red><A HREF = \"a.htm\">one</A></FONT>\ntwo\n\n");

    // Typed inside the link, the letter takes the link and the FONT.
    text->SetSelection(1, 1);
    text->SetCaret(1);
    text->Char('X', 1, 0);
    EXPECT_EQ(html(), "<P><FONT COLOR=red><A HREF = \"a.htm\">oXne</A></FONT>\ntwo\n\n");
    // A line break splits the linked text in two lines and a backspace joins
    // them again; the link stays inside the FONT throughout.
    text->Char(VK_RETURN, 1, 0);
    EXPECT_EQ(html(), "<P><FONT COLOR=red><A HREF = \"a.htm\">oX<BR>ne</A></FONT>\ntwo\n\n");
    text->KeyDown(VK_BACK);
    EXPECT_EQ(html(), "<P><FONT COLOR=red><A HREF = \"a.htm\">oXne</A></FONT>\ntwo\n\n");

    // Another place given through the link's dialog: the same link, in the
    // same place.
    dialogAnswerText = "b.htm";
    ASSERT_TRUE(link->EditProperties());
    // The dialog opens with the link's present address, where the commands that make such a link
    // start from an empty text. It is the only entry since Settle, so typing opened no dialog.
    EXPECT_EQ(dialogs, std::vector<std::string>{std::to_string(ldLinkToPage) + ":a.htm"});
    EXPECT_EQ(html(), "<P><FONT COLOR=red><A HREF = \"b.htm\">oXne</A></FONT>\ntwo\n\n");
    // Cancelled, nothing changes.
    dialogAnswer = IDCANCEL;
    EXPECT_FALSE(link->EditProperties());
    EXPECT_EQ(html(), "<P><FONT COLOR=red><A HREF = \"b.htm\">oXne</A></FONT>\ntwo\n\n");

    // Unlinked, the FONT stays alone.
    text->SetSelection(2, 2);
    text->SetCaret(2);
    text->CmUnlink();
    EXPECT_EQ(Links(text), "........");
    EXPECT_EQ(html(), "<P><FONT COLOR=red>oXne</FONT>\ntwo\n\n");

    // A link made in the program over the FONT's text holds the FONT, as
    // such links always have.
    dialogAnswer = IDOK;
    dialogAnswerText = "c.htm";
    Select(text, 0, 4);
    text->CmLinkToPage();
    EXPECT_EQ(Links(text), "AAAA....");
    EXPECT_EQ(html(), "<P><A HREF = \"c.htm\"><FONT COLOR=red>oXne</FONT></A>\ntwo\n\n");
}

} // namespace
