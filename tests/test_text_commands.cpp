// The text element's format commands on a laid-out page of the test device:
// paragraph kinds with their implied bits, heading steps and line breaks;
// the style pairs under the Combine Styles rule; Plain; the tool-bar queries;
// centring; make link through the anchor's dialog; inline elements inserted
// at the caret, the commands handed on to them and their deletion.
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectEOL.h"
#include "document/TStorageObjectImage.h"
#include "document/TStorageObjectInput.h"
#include "document/TStorageObjectMain.h"
#include "platform/MessageBox.h"
#include "settings/TAppData.h"
#include "settings/TFontBuilder.h"
#include "shell/kvadWindowView.h"
#include "support/TElementTestTree.h"
#include "text/TStorageObjectText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// A view whose modified mark a test can clear, so that a relayout (which
// marks the page modified) can be told from no relayout.
class TCommandsView : public kvadWindowView
{
  public:
    void ClearModified() { fModified = 0; }
};

// An image that counts its destruction.
class TCountedImage : public TStorageObjectImage
{
  public:
    // The caller's counter is held by reference, so it must outlive the image; the deletion test
    // keeps it as a local and has the image destroyed by a command before it returns.
    TCountedImage(TStorageObjectText* parent, kvadWindowView* view, int& deaths)
        : TStorageObjectImage(parent, view), fDeaths(deaths)
    {
    }
    ~TCountedImage() override { ++fDeaths; }

  private:
    int& fDeaths;
};

// Fixture with a page on a test window and with the modal questions answered by code. Message
// boxes and link dialogs go to lambdas that record what was asked and reply from answers,
// dialogAnswer and dialogAnswerText, so a test sets the reply first, runs the command and then
// reads boxes or dialogs.
class TextCommands : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Settings are static and shared by all tests in the program, so they are reset before and
        // after each test here; a test that needs a setting sets it itself.
        TAppData::ResetForTesting();
        TAppData::Set(sidFontCacheSize, 12);
        TFontBuilder::Configure("Times New Roman", "Courier New", -16);
        // From here on the view's window calls are logged in window.log, which Repainted() and
        // some tests search.
        view.SetWindow(&window);
        root = view.GetRoot();
        // The setter returns the handler it replaces. The new one captures this, so TearDown must
        // put the old one back before the fixture is destroyed.
        fPreviousBox = SetMessageBoxHandler(
            [this](const std::string& text, const std::string& caption, unsigned type) {
                boxes.push_back(caption + "|" + text + "|" + std::to_string(type));
                // With no reply queued the box gets the default answer for its type; otherwise
                // each box takes one reply from the front of the queue.
                if (answers.empty())
                    return DefaultMessageBoxAnswer(type);
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            });
        fPreviousLinkDialog = TStorageObjectAnchor::SetLinkDialogRunner(
            [this](int id, kvadWindowView*, std::string& text) {
                // Logged before text is overwritten, so the entry shows what the dialog was opened
                // with. An empty start text gives an entry that ends in the colon.
                dialogs.push_back(std::to_string(id) + ":" + text);
                text = dialogAnswerText;
                return dialogAnswer;
            });
    }
    void TearDown() override
    {
        // Both handlers point into this fixture and are undone first; then the view lets go of the
        // window and the settings are reset for the next test.
        TStorageObjectAnchor::SetLinkDialogRunner(fPreviousLinkDialog);
        SetMessageBoxHandler(fPreviousBox);
        view.SetWindow(nullptr);
        TAppData::ResetForTesting();
    }

    // A text of kind appended to the page holding chars in the kind's format
    // plus style: '\r' is a line break, '#' an image, '?' a checkbox. The
    // page is laid out and its modified mark and the window log cleared.
    TStorageObjectText* AddText(int kind, const std::string& chars, std::uint32_t style = 0)
    {
        // The page's child list gets the raw pointer. A test that wants the text gone earlier
        // detaches it with RemoveChild and then deletes it.
        auto* text = new TStorageObjectText(root, &view, kind);
        root->GetChildren().push_back(text);
        for (char c : chars) {
            // The last character is the closing sentinel, and appended characters go in front of
            // it. It therefore keeps the plain format of the kind, and style does not pile up from
            // one character to the next; it also means that the sentinel itself lacks style.
            TCharData format = text->GetCharData().back(); // the kind's format
            format.fStyle |= style;
            char stored = c;
            if (c == '\r') {
                // A break keeps '\r' as its stored character and carries its element in fObject,
                // so index i in chars is also index i in the text.
                format.fObject = new TStorageObjectEOL(text, &view);
            } else if (c == '#') {
                format.fObject = new TStorageObjectImage(text, &view);
                // 27 is ESC, the character that stands in the text for an inline element; the
                // tests look for it as \x1b.
                stored = 27;
            } else if (c == '?') {
                auto* input = new TStorageObjectInput(nullptr, text, &view);
                // The type decides which field dialog opens and which name the delete question
                // shows, so both tests that use '?' rely on it being a checkbox.
                input->SetInputType(itCheckbox);
                format.fObject = input;
                stored = 27;
            }
            text->AppendChar(stored, format);
        }
        Settle();
        return text;
    }

    // Sets the baseline for the checks on IsModified and Repainted. The layout has to come first,
    // because it marks the page modified and would spoil marks cleared before it.
    void Settle()
    {
        view.LayoutPage();
        view.ClearModified();
        window.log.clear();
    }

    static std::uint32_t StyleAt(TStorageObjectText* text, int i)
    {
        return text->GetCharData()[i].fStyle;
    }
    // Gives null for a character without an element. Callers use the result unchecked, so the
    // index must be that of a '#' in the text.
    static TStorageObjectImage* ImageAt(TStorageObjectText* text, int i)
    {
        TStorageObject* e = text->GetCharData()[i].fObject;
        return e != nullptr ? e->AsImage(e) : nullptr;
    }
    // Like ImageAt, but for line breaks: null where the character has no element, and used
    // unchecked by the kind test at the index of its '\r'.
    static TStorageObjectEOL* BreakAt(TStorageObjectText* text, int i)
    {
        TStorageObject* e = text->GetCharData()[i].fObject;
        return e != nullptr ? e->AsEOL(e) : nullptr;
    }
    // Searches the log since the last Settle, so a repaint done while the text was being set up
    // does not count.
    bool Repainted() const
    {
        return std::find(window.log.begin(), window.log.end(), "UpdateWindow") != window.log.end();
    }

    // Declared before view so that it is destroyed after it.
    TElementsTestWindow window{TSize(400, 300)};
    TCommandsView view;
    TStorageObjectMain* root = nullptr;
    // One entry per message box, as caption|text|type with the type in decimal.
    std::vector<std::string> boxes;
    // Replies for the coming message boxes, first in, first out.
    std::deque<int> answers;
    // One entry per link dialog, as id:text.
    std::vector<std::string> dialogs;
    std::string dialogAnswerText;
    // Cancel unless a test says otherwise, so the OK path of a link dialog has to be asked for.
    int dialogAnswer = IDCANCEL;

  private:
    TMessageBoxHandler fPreviousBox;
    TStorageObjectAnchor::TLinkDialogRunner fPreviousLinkDialog;
};

using TTextCommand = void (TStorageObjectText::*)();

// ---- Paragraph kinds ----------------------------------------------------------------

struct TKindCase {
    const char* what;
    int from;
    // Run in this order on the same text, so a row can check what a second command makes of the
    // first one's result.
    std::vector<TTextCommand> commands;
    int kind;              // expected kind afterwards
    // Heading steps fall by 4 for each level: H1 has 16, H3 has 8, H5 has 0 and H6 has -4. Rows
    // that leave a heading show whether the command resets the step to 0 or keeps it, as Address
    // from H2 keeps 12.
    int step;              // expected size step of every character
    // Compared after masking with csImpliedBits, so the characters' own styles do not disturb it.
    std::uint32_t implied; // expected implied bits of every character
    int clear;             // expected CLEAR of the line break
    // False for a command that finds nothing to change; the page must then be neither marked
    // modified nor repainted.
    bool relaidOut;
};

// Each row gets a fresh text, runs its commands and checks the kind, every character's step and
// implied bits, the break and the redraw. To cover a new transition, add a row.
TEST_F(TextCommands, ParagraphKindCommands)
{
    using T = TStorageObjectText;
    // clang-format off
    const TKindCase cases[] = {
        {"P to H1", pkP, {&T::CmHeading1}, pkH1, 16, csHeading, ccNone, true},
        {"P to H2", pkP, {&T::CmHeading2}, pkH2, 12, csHeading, ccNone, true},
        {"P to H3", pkP, {&T::CmHeading3}, pkH3, 8, csHeading, ccNone, true},
        {"P to H4", pkP, {&T::CmHeading4}, pkH4, 4, csHeading, ccNone, true},
        {"P to H5", pkP, {&T::CmHeading5}, pkH5, 0, csHeading, ccNone, true},
        {"P to H6", pkP, {&T::CmHeading6}, pkH6, -4, csHeading, ccNone, true},
        {"whole element is H1", pkBlockquote, {&T::CmFormatWholeElement}, pkH1, 16, csHeading, ccNone,
         true},
        // The heading drops csPre but keeps the newline breaks.
        {"PRE to H3", pkPre, {&T::CmHeading3}, pkH3, 8, csHeading, ccNewline, true},
        {"PRE to H3 to plain", pkPre, {&T::CmHeading3, &T::CmHeaderToPlain}, pkP, 0, 0,
         ccNewline, true},
        {"12 Point on P does nothing", pkP, {&T::Cm12Point}, pkP, 0, 0, ccNone, false},
        {"12 Point from H2", pkH2, {&T::Cm12Point}, pkP, 0, 0, ccNone, true},
        {"12 Point from PRE makes plain breaks", pkPre, {&T::Cm12Point}, pkP, 0, 0, ccNone,
         true},
        {"12 Point from plain text", pkPlain, {&T::Cm12Point}, pkP, 0, 0, ccNone, true},
        {"Monospace", pkP, {&T::CmMonospace}, pkPre, 0, csPre, ccNewline, true},
        {"Monospace from H1", pkH1, {&T::CmMonospace}, pkPre, 0, csPre, ccNewline, true},
        {"Monospace twice", pkP, {&T::CmMonospace, &T::CmMonospace}, pkP, 0, 0, ccNone, true},
        {"Indent", pkP, {&T::CmIndent}, pkBlockquote, 0, csBlockquote, ccNone, true},
        {"Indent twice", pkP, {&T::CmIndent, &T::CmIndent}, pkP, 0, 0, ccNone, true},
        // Leaving PRE other than by 12 Point keeps the newline breaks.
        {"Indent from PRE", pkPre, {&T::CmIndent}, pkBlockquote, 0, csBlockquote, ccNewline,
         true},
        {"Address keeps the heading step", pkH2, {&T::CmAddressBlock}, pkAddress, 12, csAddress,
         ccNone, true},
        {"Address from BLOCKQUOTE", pkBlockquote, {&T::CmAddressBlock}, pkAddress, 0, csAddress,
         ccNone, true},
        {"Start paragraph from ADDRESS", pkAddress, {&T::CmStartParagraph}, pkP, 0, 0, ccNone,
         true},
        {"Start paragraph keeps the heading step", pkH4, {&T::CmStartParagraph}, pkP, 4, 0,
         ccNone, true},
        // HeaderToPlain touches no implied bit but a heading's own.
        {"HeaderToPlain on BLOCKQUOTE", pkBlockquote, {&T::CmHeaderToPlain}, pkP, 0,
         csBlockquote, ccNone, true},
    };
    // clang-format on
    for (const TKindCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Index 2 is the line break that BreakAt reads below. The bold bit is there to show that a
        // change of kind leaves the characters' own styles alone.
        TStorageObjectText* text = AddText(c.from, "ab\rc", csBold);
        for (TTextCommand command : c.commands)
            (text->*command)();
        EXPECT_EQ(text->GetParagraphKind(), c.kind);
        // GetLength counts the sentinel, so its format has to follow the kind as well; characters
        // appended later copy it.
        for (int i = 0; i < text->GetLength(); ++i) {
            EXPECT_EQ(text->GetCharData()[i].fSizeStep, c.step) << i;
            EXPECT_EQ(StyleAt(text, i) & csImpliedBits, c.implied) << i;
        }
        // The style the characters had of their own stays.
        EXPECT_EQ(StyleAt(text, 0) & csBold, csBold);
        EXPECT_EQ(BreakAt(text, 2)->GetClear(), c.clear);
        EXPECT_EQ(view.IsModified(), c.relaidOut);
        EXPECT_EQ(Repainted(), c.relaidOut);
        // Detached before it is deleted, so that the page keeps no pointer to a dead text when the
        // next row lays it out.
        root->RemoveChild(text);
        delete text;
    }
}

// Follows one break through both forms: in PRE it is written without a BR tag, and after the
// second command, which returns to P, it must be a BR tag again. The table above checks the same
// switch through GetClear.
TEST_F(TextCommands, MonospaceTwiceWritesTheBreaksAsBrAgain)
{
    TStorageObjectText* text = AddText(pkP, "ab\rc");
    // Writes the whole element afresh with the column at 0, so the two results do not depend on
    // each other.
    const auto html = [&] {
        std::ostringstream out;
        int column = 0;
        text->WriteHtml(out, "", column);
        return out.str();
    };
    text->CmMonospace();
    EXPECT_EQ(html().find("<BR"), std::string::npos) << html();
    text->CmMonospace();
    EXPECT_NE(html().find("ab<BR>c"), std::string::npos) << html();
}

// ---- Character styles ----------------------------------------------------------------

struct TStyleCase {
    TTextCommand set, clear;
    std::uint32_t bit;
};

// Each pair works on a selection in the middle of the text, so that characters on both sides can
// show a style that spreads too far. The text already has a style of its own and an implied bit,
// and both must survive setting and clearing.
TEST_F(TextCommands, EveryStylePairSetsAndClearsItsBitOnTheSelection)
{
    using T = TStorageObjectText;
    const TStyleCase cases[] = {
        {&T::CmBold, &T::CmBoldOff, csBold},
        {&T::CmItalic, &T::CmItalicOff, csItalic},
        {&T::CmUnderline, &T::CmUnderlineOff, csUnderline},
        {&T::CmTt, &T::CmTtOff, csTeletype},
        {&T::CmEm, &T::CmEmOff, csEm},
        {&T::CmCite, &T::CmCiteOff, csCite},
        {&T::CmStrong, &T::CmStrongOff, csStrong},
        {&T::CmCode, &T::CmCodeOff, csCode},
        {&T::CmSamp, &T::CmSampOff, csSamp},
        {&T::CmKbd, &T::CmKbdOff, csKbd},
        {&T::CmVar, &T::CmVarOff, csVar},
        {&T::CmDfn, &T::CmDfnOff, csDfn},
        {&T::CmBlink, &T::CmBlinkOff, csBlink},
    };
    for (const TStyleCase& c : cases) {
        SCOPED_TRACE(c.bit);
        // Combine Styles on: the bit joins the strike-through already there.
        TStorageObjectText* text = AddText(pkBlockquote, "abc def", csStrike);
        text->SetCombineStyles(1);
        // The range is half open: 4 and 1 mean characters 1 to 3, "bc" and the space. The
        // selection is read back as 1 and 4 after the command.
        text->SetSelection(4, 1); // backwards: put in order by the command
        (text->*c.set)();
        // Stops before the sentinel, which never got the strike-through from AddText.
        for (int i = 0; i + 1 < text->GetLength(); ++i) {
            // For i = 2 the new bit is expected beside strike-through and blockquote; for i = 0 or
            // 4 just those two.
            const std::uint32_t want = csStrike | csBlockquote | (i >= 1 && i < 4 ? c.bit : 0u);
            EXPECT_EQ(StyleAt(text, i), want) << i;
        }
        EXPECT_EQ(text->GetSelStart(), 1);
        EXPECT_EQ(text->GetSelEnd(), 4);
        EXPECT_TRUE(view.IsModified());
        (text->*c.clear)();
        // The selection is still in place, so the clearing command needs no new one. It must take
        // away its own bit and nothing else.
        for (int i = 0; i + 1 < text->GetLength(); ++i)
            EXPECT_EQ(StyleAt(text, i), csStrike | csBlockquote) << i;
        root->RemoveChild(text);
        delete text;
    }
}

TEST_F(TextCommands, CombineStylesSwitchDecidesWhetherStylesJoinOrReplace)
{
    TStorageObjectText* text = AddText(pkP, "ab cd", csItalic);
    // The setting and the element's switch are made to differ on purpose. At the end the first
    // text stands at 0 again, so the 1 found in a new text can come from the setting and not from
    // the last switch used.
    TAppData::Set(sidCombineStyles, 1);
    text->SetCombineStyles(0);

    text->CmCombineStylesOn();
    EXPECT_EQ(text->GetCombineStyles(), 1);
    // Nothing is redrawn and nothing changes on the page.
    EXPECT_FALSE(view.IsModified());
    EXPECT_TRUE(window.log.empty());
    // In "ab cd" the first word is characters 0 and 1 and the second is 3 and 4. The caret is
    // between two letters, and no selection may be left behind.
    text->SetCaret(1); // inside "ab": the word takes the style
    text->CmBold();
    EXPECT_EQ(StyleAt(text, 0), csBold | csItalic);
    EXPECT_EQ(StyleAt(text, 1), csBold | csItalic);
    EXPECT_EQ(StyleAt(text, 3), csItalic);
    EXPECT_EQ(text->GetSelStart(), text->GetSelEnd());

    text->CmCombineStylesOff();
    EXPECT_EQ(text->GetCombineStyles(), 0);
    text->SetCaret(4); // inside "cd": bold replaces italic
    text->CmBold();
    EXPECT_EQ(StyleAt(text, 3), csBold);
    EXPECT_EQ(StyleAt(text, 4), csBold);
    // Turning the switch off affects later commands; the word styled while it was on keeps both
    // bits.
    EXPECT_EQ(StyleAt(text, 0), csBold | csItalic);

    // A new text starts from the setting.
    TStorageObjectText* other = AddText(pkP, "x");
    EXPECT_EQ(other->GetCombineStyles(), 1);
}

TEST_F(TextCommands, ToolBarQueriesFollowTheStyleCommands)
{
    TStorageObjectText* text = AddText(pkP, "abcd");
    text->SetCombineStyles(1);
    text->SetSelection(0, 3);
    EXPECT_FALSE(text->IsSelectionBold());
    text->CmBold();
    EXPECT_TRUE(text->IsSelectionBold());
    EXPECT_FALSE(text->IsSelectionItalic());
    text->CmItalic();
    EXPECT_TRUE(text->IsSelectionItalic());
    EXPECT_TRUE(text->IsSelectionBold());
    // A selection reaching one character further takes in a plain one.
    text->SetSelection(0, 4);
    // Characters 0 to 2 are bold and 3 is not, so the answer is yes only when the whole selection
    // has the style.
    EXPECT_FALSE(text->IsSelectionBold());
    text->SetSelection(2, 2); // empty: the character at the start answers
    EXPECT_TRUE(text->IsSelectionBold());
    text->SetSelection(0, 3);
    text->CmBoldOff();
    EXPECT_FALSE(text->IsSelectionBold());
    EXPECT_TRUE(text->IsSelectionItalic());
}

TEST_F(TextCommands, PlainKeepsOnlyTheImpliedBitTheHighlightLinksAndSteps)
{
    // Plain is checked field by field on characters 1 and 2, while 0 and 3 carry the same formats
    // outside the selection and must come through untouched.
    TStorageObjectText* text = AddText(pkBlockquote, "abcd", csBold | csItalic);
    auto* link = new TStorageObjectAnchor(text, &view);
    text->SetLink(1, 3, link);
    const TKeptTagRef kept = TKeptTag::Make(TKeptTagRef(), "SPAN", 0, "CLASS=c");
    for (int i = 0; i < 4; ++i) {
        text->GetCharData()[i].fSizeCode = fsAbsolute + 5;
        text->GetCharData()[i].fSizeStep = 4;
        text->GetCharData()[i].fKept = kept;
    }
    // The selection and the highlight bit are set separately: the bounds are given backwards, the
    // bit for the range 1 to 3 in order.
    text->SetSelection(3, 1);
    text->SetSelectedBit(1, 3);

    text->CmPlain();
    for (int i = 1; i < 3; ++i) {
        const TCharData& data = text->GetCharData()[i];
        // Bold and italic are gone. What remains is the bit implied by the paragraph kind and the
        // highlight, since the text stays selected.
        EXPECT_EQ(data.fStyle, csBlockquote | csSelected) << i;
        EXPECT_EQ(data.fSizeCode, fsNone) << i;
        EXPECT_EQ(data.fSizeStep, 4) << i;
        EXPECT_EQ(data.fLink, link) << i;
        EXPECT_FALSE(data.fKept) << i;
    }
    for (int i : {0, 3}) {
        EXPECT_EQ(StyleAt(text, i), csBold | csItalic | csBlockquote) << i;
        EXPECT_EQ(text->GetCharData()[i].fSizeCode, fsAbsolute + 5) << i;
        EXPECT_EQ(text->GetCharData()[i].fKept, kept) << i;
    }
    EXPECT_EQ(text->GetSelStart(), 1);
    EXPECT_EQ(text->GetSelEnd(), 3);
    EXPECT_TRUE(view.IsModified());

    // Without a selection nothing happens.
    Settle();
    text->SetSelection(0, 0);
    text->SetCaret(0);
    text->CmPlain();
    EXPECT_EQ(StyleAt(text, 0), csBold | csItalic | csBlockquote);
    EXPECT_FALSE(view.IsModified());
}

TEST_F(TextCommands, FontSizeAndSpareFormatDoNothingInAText)
{
    TStorageObjectText* text = AddText(pkP, "ab", csBold);
    text->SetSelection(0, 2);
    text->CmSetFontSize();
    text->CmSpareFormat();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(text->GetCharData()[i].fSizeCode, fsNone);
        EXPECT_EQ(StyleAt(text, i), csBold);
    }
    // Not being marked modified shows that the commands do not even cause a relayout.
    EXPECT_FALSE(view.IsModified());
}

TEST_F(TextCommands, CentringTogglesAndIsWrittenAroundTheBlock)
{
    TStorageObjectText* text = AddText(pkP, "ab");
    text->ToggleCenter();
    EXPECT_EQ(text->IsCentered(), 1);
    std::ostringstream out;
    int column = 0;
    // Written while centring is on, as the tag is expected only in that state.
    text->WriteHtml(out, "", column);
    EXPECT_NE(out.str().find("<CENTER>"), std::string::npos) << out.str();
    text->ToggleCenter();
    EXPECT_EQ(text->IsCentered(), 0);
}

// ---- Make link -------------------------------------------------------------------------

TEST_F(TextCommands, MakeLinkWithoutTheAnchorDialogOnlyMarksThePageAndRepaints)
{
    TAppData::Set(sidUseAnchorDialog, 0);
    TStorageObjectText* text = AddText(pkP, "abcd");
    // The selection, the highlight and the caret are set one by one, so the test can see the
    // command drop the highlight on characters 1 and 2 and leave an empty selection at 1.
    text->SetSelection(3, 1);
    text->SetSelectedBit(1, 3);
    text->SetCaret(1);
    text->CmCreateHyperlink();
    EXPECT_TRUE(dialogs.empty());
    for (int i = 0; i < text->GetLength(); ++i) {
        EXPECT_EQ(text->GetCharData()[i].fLink, nullptr);
        EXPECT_EQ(StyleAt(text, i), 0u) << i; // the highlight is gone
    }
    EXPECT_TRUE(view.IsModified());
    EXPECT_NE(std::find(window.log.begin(), window.log.end(), "Invalidate"), window.log.end());
    EXPECT_TRUE(Repainted());
    EXPECT_EQ(text->GetSelStart(), 1);
    EXPECT_EQ(text->GetSelEnd(), 1);
}

TEST_F(TextCommands, MakeLinkThroughTheAnchorDialog)
{
    TAppData::Set(sidUseAnchorDialog, 1);
    // The path typed in the dialog is resolved against this document's folder: "other.htm" becomes
    // "/site/other.htm".
    view.SetDocPath("/site/page.htm");
    // The indices are a 0, b 1, image 2, c 3 and d 4. The selection 1 to 4 covers b, the image and
    // c, and leaves a and d as neighbours that must stay unlinked.
    TStorageObjectText* text = AddText(pkP, "ab#cd");
    // An old link over "b" is replaced by the new one and goes.
    auto* old = new TStorageObjectAnchor(text, &view);
    text->SetLink(1, 2, old);

    // Cancel: nothing changes.
    text->SetSelection(1, 4);
    text->CmCreateHyperlink();
    // An assertion, because the next line reads the first entry.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], std::to_string(ldLinkToPage) + ":");
    EXPECT_EQ(text->GetCharData()[1].fLink, old);
    EXPECT_EQ(text->GetCharData()[2].fLink, nullptr);

    // OK: every selected character takes the new link; the image is in a link.
    dialogAnswer = IDOK;
    dialogAnswerText = "other.htm";
    text->SetSelection(1, 4);
    text->CmCreateHyperlink();
    TStorageObjectAnchor* link = text->GetCharData()[1].fLink;
    ASSERT_NE(link, nullptr);
    EXPECT_NE(link, old);
    // The old link may be gone by now; its pointer is just compared, not followed.
    EXPECT_FALSE(text->RefersToLink(old));
    EXPECT_EQ(text->GetCharData()[2].fLink, link);
    EXPECT_EQ(text->GetCharData()[3].fLink, link);
    EXPECT_EQ(text->GetCharData()[0].fLink, nullptr);
    EXPECT_EQ(text->GetCharData()[4].fLink, nullptr);
    EXPECT_EQ(*link->GetPath(), "/site/other.htm");
    // IsLinked tells three states apart: 2 for a link, 1 for a named target and 0 for neither.
    EXPECT_EQ(ImageAt(text, 2)->IsLinked(), 2);
    EXPECT_EQ(text->GetSelStart(), text->GetSelEnd());
}

// ---- Inline elements ---------------------------------------------------------------

TEST_F(TextCommands, InsertedImageTakesTheCaretsFormatAndLink)
{
    TStorageObjectText* text = AddText(pkP, "abcdefg", csItalic);
    auto* link = new TStorageObjectAnchor(text, &view);
    text->SetLink(1, 3, link); // "bc"
    auto* target = new TStorageObjectAnchor(text, &view);
    target->SetName("Top");
    text->SetLink(4, 6, target); // "ef"
    // Gives the character at the first caret position a size of its own and the highlight. The
    // inserted image must copy the size but not the highlight.
    text->GetCharData()[2].fSizeCode = fsLarger + 2;
    text->SetSelectedBit(2, 3);

    struct {
        const char* what;
        int caret;
        TStorageObjectAnchor* link;
        int linked;
    } cases[] = {
        {"in the middle of a link", 2, link, 2},
        {"in the middle of a target", 6, target, 1}, // the ESC above moved "ef" to 5-6
        {"at the first character of a link", 1, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settle();
        auto* image = new TStorageObjectImage(text, &view);
        // A copy, not a reference: the insertion puts the image's data at this index and moves the
        // old character on.
        const TCharData before = text->GetCharData()[c.caret];
        text->SetCaret(c.caret);
        EXPECT_TRUE(text->InsertChild(image, 1, 1));
        EXPECT_EQ(text->GetText()[c.caret], '\x1b');
        const TCharData& data = text->GetCharData()[c.caret];
        EXPECT_EQ(data.fObject, image);
        EXPECT_EQ(data.fLink, c.link);
        EXPECT_EQ(data.fSizeCode, before.fSizeCode);
        EXPECT_EQ(data.fStyle, before.fStyle & ~std::uint32_t(csSelected));
        EXPECT_EQ(image->IsLinked(), c.linked);
        EXPECT_EQ(image->GetParent(), text);
        EXPECT_EQ(text->GetCaret(), c.caret + 1);
        EXPECT_EQ(text->GetSelStart(), c.caret + 1);
        EXPECT_EQ(text->GetSelEnd(), c.caret + 1);
        EXPECT_TRUE(view.IsModified()); // refresh: laid out again
    }
    // The literal is cut up and b, c and e are written as hex because a hex escape swallows any
    // hex digit that follows; "\x1b" directly before "b" or "f" would be read as a single, longer
    // escape.
    EXPECT_EQ(text->GetText(), std::string("a\x1b\x62\x1b\x63") + "d\x65\x1b" + "fg ");

    // Without refresh the text is not laid out again.
    Settle();
    text->SetCaret(0);
    text->InsertChild(new TStorageObjectImage(text, &view), 0, 1);
    EXPECT_FALSE(view.IsModified());
    EXPECT_EQ(text->DeleteCurrentChild(), nullptr);
    // Seven letters, four images and the sentinel make 12, so the call above removed nothing.
    EXPECT_EQ(text->GetLength(), 12);
}

struct TForwardCase {
    TTextCommand command;
    int align;
};

TEST_F(TextCommands, ImageCommandsReachTheImageAtTheCaret)
{
    using T = TStorageObjectText;
    const TForwardCase cases[] = {
        {&T::CmImageAlignTop, acTop},
        {&T::CmImageAlignMiddle, acMiddle},
        {&T::CmImageAlignBottom, acBottom},
        {&T::CmImageAlignLeft, acLeft},
        {&T::CmImageAlignRight, acRight},
        {&T::CmImageAlignTextTop, acTextTop},
        {&T::CmImageAlignAbsMiddle, acAbsMiddle},
        {&T::CmImageAlignBaseline, acBaseline},
        {&T::CmImageAlignAbsBottom, acAbsBottom},
        {&T::CmImageAlignDefault, acNone},
    };
    TStorageObjectText* text = AddText(pkP, "a#b");
    TStorageObjectImage* image = ImageAt(text, 1);
    for (const TForwardCase& c : cases) {
        SCOPED_TRACE(c.align);
        // Reset for each row, so that an alignment left by the row before cannot pass for the
        // result of this one.
        image->SetAlign(-1);
        text->SetCaret(0); // not on the image: nothing happens
        (text->*c.command)();
        EXPECT_EQ(image->GetAlign(), -1);
        // An element counts as being at the caret when it is the character just after it: caret 1
        // in "a#b" is the image, caret 0 the letter.
        text->SetCaret(1);
        (text->*c.command)();
        EXPECT_EQ(image->GetAlign(), c.align);
    }
}

TEST_F(TextCommands, ModeToolAndLayoutCommandsReachTheImageAtTheCaret)
{
    std::vector<int> sheets;
    // The runner records the page asked for and cancels. It captures a local by reference, so the
    // previous one is put back at the end of the test.
    auto previousSheet = TStorageObjectImage::SetSheetRunner([&](TStorageObjectImage&, int page) {
        sheets.push_back(page);
        return IDCANCEL;
    });
    TStorageObjectText* text = AddText(pkP, "#a");
    TStorageObjectImage* image = ImageAt(text, 0);
    text->SetCaret(1); // on the letter: nothing reaches the image
    text->CmImageModeTwo();
    text->CmImageToolA();
    text->CmImageLayout();
    EXPECT_EQ(image->GetImageMode(), -1);
    EXPECT_EQ(image->GetToolState(), 0);
    EXPECT_TRUE(sheets.empty());

    text->SetCaret(0);
    text->CmImageModeTwo();
    EXPECT_EQ(image->GetImageMode(), 2);
    text->CmImageModeOne();
    EXPECT_EQ(image->GetImageMode(), 1);
    text->CmImageToolB();
    EXPECT_EQ(image->GetToolState(), 2);
    text->CmImageToolEnd();
    EXPECT_EQ(image->GetToolState(), 0);
    text->CmImageLayout();
    // A single entry also proves that the Layout command given on the letter, and the mode and
    // tool commands, opened no sheet.
    EXPECT_EQ(sheets, std::vector<int>{TStorageObjectImage::spLayoutFirst});
    TStorageObjectImage::SetSheetRunner(previousSheet);
}

TEST_F(TextCommands, ChangeImageOpensTheSheetOfAnImageOrTheDialogOfAField)
{
    std::vector<std::string> opened;
    auto previousSheet = TStorageObjectImage::SetSheetRunner([&](TStorageObjectImage&, int page) {
        opened.push_back("sheet " + std::to_string(page));
        return IDCANCEL;
    });
    auto previousField = TStorageObjectInput::SetFieldDialogRunner(
        [&](int id, kvadWindowView*, TStorageObjectInput&) {
            opened.push_back("field " + std::to_string(id));
            return IDCANCEL;
        });
    TStorageObjectText* text = AddText(pkP, "#?\ra");
    // Image, checkbox, break and letter in turn. The last two must open nothing, which is why the
    // list of opened dialogs is compared as a whole.
    for (int caret : {0, 1, 2, 3}) {
        text->SetCaret(caret);
        text->CmChangeImage();
    }
    const std::vector<std::string> want = {"sheet " +
                                               std::to_string(TStorageObjectImage::spImageFirst),
                                           "field " + std::to_string(fdCheckbox)};
    EXPECT_EQ(opened, want);
    TStorageObjectImage::SetSheetRunner(previousSheet);
    TStorageObjectInput::SetFieldDialogRunner(previousField);
}

TEST_F(TextCommands, DeleteObjectAsksAndDeletesTheImageOrFieldWithItsCharacter)
{
    TAppData::Set(sidNotifyOnDelete, 1);
    TStorageObjectText* text = AddText(pkP, "a?\rb");
    int deaths = 0;
    auto* image = new TCountedImage(text, &view, deaths);
    // Inserted at index 1, so the checkbox moves to 2 and the break to 3. With the sentinel the
    // text is 6 characters long.
    text->InsertChar(1, 27, TCharData(image)); // "a", image, checkbox, break, "b"
    auto* link = new TStorageObjectAnchor(text, &view);
    text->SetLink(1, 2, link); // carried by the image alone
    Settle();

    // No: nothing changes.
    answers = {IDNO};
    text->SetCaret(1);
    text->CmDeleteObject();
    const std::vector<std::string> asked = {
        "Delete the current element|Are you sure you want to delete this element? (Image)|" +
        std::to_string(MB_YESNO | MB_ICONQUESTION)};
    EXPECT_EQ(boxes, asked);
    EXPECT_EQ(text->GetLength(), 6);
    EXPECT_EQ(deaths, 0);
    EXPECT_FALSE(view.IsModified());

    // Yes: the image, its character and the link only it carried go.
    answers = {IDYES};
    text->CmDeleteObject();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(text->GetText(), "a\x1b\rb ");
    EXPECT_EQ(text->GetCharData().size(), 5u);
    // The caret stays at 1, where the checkbox has moved up into the image's place; the next
    // delete command relies on this.
    EXPECT_EQ(text->GetCaret(), 1);
    EXPECT_FALSE(text->RefersToLink(link));
    EXPECT_TRUE(view.IsModified());

    // The checkbox is named by its input type; without the setting nobody is asked.
    boxes.clear();
    answers = {IDNO};
    text->CmDeleteObject();
    // Counted again after the setting is switched off: the count still being 1 shows that the
    // second command did not ask.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("? (Checkbox)|"), std::string::npos) << boxes[0];
    TAppData::Set(sidNotifyOnDelete, 0);
    text->CmDeleteObject();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(text->GetText(), "a\rb ");

    // A line break, a letter and the sentinel are not deleted this way.
    for (int caret : {0, 1, 3}) {
        // In "a\rb " these positions are the letter a, the break and the sentinel.
        text->SetCaret(caret);
        text->CmDeleteObject();
    }
    EXPECT_EQ(text->GetText(), "a\rb ");
}

TEST_F(TextCommands, DeleteQuestionNamesEveryInputType)
{
    TAppData::Set(sidNotifyOnDelete, 1);
    // Indexed by type - 1, so the names must stand in the order of the input types, beginning with
    // itCheckbox.
    const char* const names[] = {"Checkbox",     "Radio button",  "Submit button",
                                 "Reset button", "Text field",    "Multiline text field",
                                 "Hidden field", "Password field"};
    TStorageObjectText* text = AddText(pkP, "?");
    auto* input = text->GetCharData()[0].fObject->AsInput(text->GetCharData()[0].fObject);
    text->SetCaret(0);
    for (int type = itCheckbox; type <= itPassword; ++type) {
        input->SetInputType(type);
        boxes.clear();
        // Answering No keeps the field alive, so the same element can be given the next type.
        answers = {IDNO};
        text->CmDeleteObject();
        ASSERT_EQ(boxes.size(), 1u);
        // The bracket before the name and the one after it make this a match on the whole name,
        // not on a part of a longer one.
        EXPECT_NE(boxes[0].find(std::string("element? (") + names[type - 1] + ")|"),
                  std::string::npos)
            << boxes[0];
    }
}

} // namespace
