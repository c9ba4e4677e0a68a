// Find and replace: the text element's search, replacement and Replace All
// on laid-out texts of the test device, the page root's wrap over its texts,
// and the view's Find and Replace dialogs with their messages, refusals and
// enablers; one test drives the real Qt Find dialog.
#include "dialogs/TDialogControls.h"
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectImage.h"
#include "document/TStorageObjectMain.h"
#include "platform/FindReplaceFlags.h"
#include "resources/CommandIds.h"
#include "support/TSearchPage.h"
#include "view/TFindReplaceDialog.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include <string>
#include <vector>

namespace
{

using TData = TFindReplaceDialog::TData;

// The box style as decimal digits, because the page keeps its message boxes as strings and Box
// compares all their parts in one go.
const std::string kInfo = std::to_string(MB_OK | MB_ICONINFORMATION);
// Builds the string a recorded box must equal: title, text and style, joined by bars. A wrong
// title or icon fails a test just as a wrong text does.
std::string Box(const std::string& text)
{
    return "Quillfen|" + text + "|" + kInfo;
}
const char kSearched[] = "Entire document searched";
const char kNotFound[] = "Entire document searched, but the search item was not found";

// A dialog without widgets: the test sends its messages.
class TFakeFindDialog : public TFindReplaceDialog
{
  public:
    // The counter is taken by reference, so the fixture can still read it when the dialog is gone;
    // it must therefore outlive the dialog.
    TFakeFindDialog(TKind kind, TData& data, TMessageSink sink, int& shown)
        : TFindReplaceDialog(kind, data, std::move(sink)), fShown(shown)
    {
    }
    void Show() override { ++fShown; }
    void UpdateData() override {}
    // Hands the record straight to the sink received at construction, the path on which the tests
    // drive the view without a widget.
    void Send(const TData& record) { fSink(record); }

  private:
    int& fShown;
};

class FindReplace : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // SetFactory returns the factory it replaces, which TearDown puts back. The lambda
        // captures this fixture, so it must not stay installed after the test.
        fPreviousFactory =
            TFindReplaceDialog::SetFactory([this](TFindReplaceDialog::TKind kind, TData& data,
                                                  TFindReplaceDialog::TMessageSink sink) {
                auto dialog = std::make_unique<TFakeFindDialog>(kind, data, std::move(sink), shown);
                // The raw pointer is taken before ownership moves to the caller of the factory.
                // Nothing resets it when that dialog is destroyed, so it may be used only while
                // the dialog is open.
                last = dialog.get();
                return std::unique_ptr<TFindReplaceDialog>(std::move(dialog));
            });
        // The flag is global and would carry a hit from one test into the next, where it decides
        // between the two messages at the end of a search.
        SearchHitFlag = 0;
    }
    // Also undoes the change of the test that installs a null factory of its own.
    void TearDown() override { TFindReplaceDialog::SetFactory(fPreviousFactory); }

    // The dialog's message with the find text, the replacement and flags.
    void Send(const std::string& find, unsigned flags, const std::string& with = "")
    {
        // A fresh record for each message, so no flag or text is left over from the one before. A
        // dialog must have been opened first, as last is null until then.
        TData record;
        record.Flags = flags;
        record.FindWhat = find;
        record.ReplaceWith = with;
        last->Send(record);
    }

    TSearchPage page;
    TFakeFindDialog* last = nullptr;
    int shown = 0;

  private:
    TFindReplaceDialog::TFactory fPreviousFactory;
};

// --- The text element's search ----------------------------------------------

TEST_F(FindReplace, SearchSelectsEachMatchInTurnThenStartsOver)
{
    // The number of selections is also the number of calls made on the same element, so a row can
    // follow a search past its last match.
    struct Row {
        const char* text;
        const char* what;
        unsigned flags;
        std::vector<std::string> selections; // "" where the call answers false
    };
    // Ranges are start-end with the end excluded: in "a cat and a cat" the words stand at 2, 3, 4
    // and 12, 13, 14, which gives 2-5 and 12-15. The blanks around a whole-word search text take
    // part in the match but not in the selection, so " cat " in "cat concat cat" gives 0-3 and
    // 11-14.
    const Row rows[] = {
        // Twice: first, second, none, then the first again.
        {"a cat and a cat", "cat", 0, {"2-5", "12-15", "", "2-5"}},
        // Case ignored unless asked for.
        {"the CAT sat", "cat", 0, {"4-7", ""}},
        {"the CAT sat", "cat", FR_MATCHCASE, {""}},
        {"the CAT sat cat", "cat", FR_MATCHCASE, {"12-15", ""}},
        // Whole words: the element's start and its sentinel stand for blanks.
        {"cat concat cat", " cat ", FR_WHOLEWORD, {"0-3", "11-14", ""}},
        {"concat", " cat ", FR_WHOLEWORD, {""}},
        {"a cat.", " cat ", FR_WHOLEWORD, {""}},
        {"CAT x", " cat ", FR_WHOLEWORD, {"0-3"}},
        {"CAT x", " cat ", FR_WHOLEWORD | FR_MATCHCASE, {""}},
        // A search text that ends in a blank stops before the sentinel.
        {"ends in x", "x ", 0, {"8-9"}},
    };
    for (const Row& row : rows) {
        // A page for each row, so that a search does not start from the selection the row before
        // left behind.
        TSearchPage local;
        TStorageObjectText* text = local.AddText(row.text);
        for (std::size_t i = 0; i < row.selections.size(); ++i) {
            SCOPED_TRACE(std::string(row.text) + " / " + row.what + " call " + std::to_string(i));
            // No start position is passed: the element goes on from where its own last search
            // ended, which is why the order of calls matters.
            const bool found = text->FindNext(row.what, row.flags);
            EXPECT_EQ(found, !row.selections[i].empty());
            if (found) {
                EXPECT_EQ(TSearchPage::Selection(text), row.selections[i]);
                // The selection range and the highlight are read separately, and both must name
                // the same characters.
                EXPECT_EQ(TSearchPage::Highlight(text), row.selections[i]);
                EXPECT_EQ(text->GetCaret(), text->GetSelEnd());
            } else {
                // A failed search must take the old highlight away as well, or the last match
                // would still look selected.
                EXPECT_EQ(TSearchPage::Highlight(text), "");
            }
        }
    }
}

TEST_F(FindReplace, WholeWordMatchLeavesTheCaretBeforeTheBlankAfterIt)
{
    TStorageObjectText* text = page.AddText("one two three");
    ASSERT_TRUE(text->FindNext(" two ", FR_WHOLEWORD));
    EXPECT_EQ(TSearchPage::Selection(text), "4-7");
    // The caret is at 7, the blank behind "two". If the closing blank of the search text counted
    // as part of the match, the caret would be at 8, on the "t" of "three".
    EXPECT_EQ(text->GetText()[text->GetCaret()], ' ');
    // A hit is noted in the global flag, which the dialog's end message depends on.
    EXPECT_EQ(SearchHitFlag, 1);
}

TEST_F(FindReplace, TheSearchStepsOverInlineElementsAndTheRootWrapsOverItsTexts)
{
    TStorageObjectText* first = page.AddText("cat");
    TStorageObjectText* second = page.AddText("no match");
    // The '#' stands for an inline image and takes one position, so "cat" begins at 4 and not at
    // 3.
    TStorageObjectText* third = page.AddText("dog#cat");
    TStorageObjectMain* root = page.view.GetRoot();

    std::vector<std::string> hits;
    for (int i = 0; i < 3; ++i) {
        // Without FR_MATCHCASE the capitals find the small letters. Each call goes on behind the
        // last hit, in the same text or a later one.
        ASSERT_TRUE(root->FindNext("CAT", 0));
        TStorageObject* selected = root->GetSelectedChild();
        hits.push_back(selected == first   ? "first " + TSearchPage::Selection(first)
                       : selected == third ? "third " + TSearchPage::Selection(third)
                                           : "other");
    }
    // The third text's match lies after its image; the root then wraps.
    EXPECT_EQ(hits, (std::vector<std::string>{"first 0-3", "third 4-7", "first 0-3"}));
    // The second text was passed over on the way from the first to the third and must show no
    // trace of it.
    EXPECT_EQ(TSearchPage::Highlight(second), "");
    // An inline element is a character of its own: no text runs across it.
    EXPECT_FALSE(third->FindNext("dogcat", 0));
}

// --- Replace and Replace All ------------------------------------------------

TEST_F(FindReplace, ReplaceWithoutASelectionOnlySelectsThenReplacesTheSelection)
{
    TStorageObjectText* text = page.AddText("red fox red");
    // True here means that a match was selected; with no selection to replace, the text itself
    // stays as it was.
    ASSERT_TRUE(text->Replace("red", "blue", 0));
    EXPECT_EQ(TSearchPage::Chars(text), "red fox red");
    EXPECT_EQ(TSearchPage::Selection(text), "0-3");

    // The selection is replaced whatever it holds, and the next match selected.
    text->SetSelection(4, 7); // "fox"
    // "fox" is not the search text, yet it is replaced. The text grows by one character, so the
    // last "red" moves from 8-11 to 9-12.
    ASSERT_TRUE(text->Replace("red", "blue", 0));
    EXPECT_EQ(TSearchPage::Chars(text), "red blue red");
    EXPECT_EQ(TSearchPage::Selection(text), "9-12");
    EXPECT_EQ(TSearchPage::Highlight(text), "9-12");

    // The answer tells whether a further match was selected, not whether the text changed: the
    // selected "red" is replaced, but none follows it. The "red" at the start is not found, since
    // the element does not wrap by itself here.
    ASSERT_FALSE(text->Replace("red", "blue", 0));
    EXPECT_EQ(TSearchPage::Chars(text), "red blue blue");
    EXPECT_TRUE(page.view.IsModified());
}

TEST_F(FindReplace, ReplacedCharactersTakeTheFirstCharactersFormatWithoutImagesOrHighlight)
{
    TStorageObjectText* text = page.AddText("ab#cd");
    auto& data = text->GetCharData();
    // Only the first character gets this format, so finding it on both new characters shows where
    // it was taken from.
    data[0].fStyle |= csBold;
    data[0].fSizeCode = fsAbsolute | 5;
    int deaths = 0;
    // Counts its own destruction through a reference, as the object is gone when the test looks.
    struct TCounted : TStorageObjectImage {
        TCounted(TStorageObjectText* t, kvadWindowView* v, int& d) : TStorageObjectImage(t, v), n(d)
        {
        }
        ~TCounted() override { ++n; }
        int& n;
    };
    // The image the page made is deleted by hand and a counted one takes its position; from here
    // on the text element has to delete it.
    delete data[2].fObject;
    data[2].fObject = new TCounted(text, &page.view, deaths);

    text->SetSelection(0, 4); // "ab#c"
    // "zz" does not occur in the text, so the change can come only from the selection. Four
    // positions, the image among them, become two, and "d" moves up behind them.
    text->Replace("zz", "XY", 0);
    EXPECT_EQ(TSearchPage::Chars(text), "XYd");
    EXPECT_EQ(deaths, 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(data[i].fObject, nullptr);
        // Clearing the csSelected bit changes nothing only if it was not set, so this holds just
        // when the new character is not highlighted.
        EXPECT_EQ(data[i].fStyle & ~std::uint32_t(csSelected), data[i].fStyle);
        EXPECT_TRUE(data[i].fStyle & csBold);
        EXPECT_EQ(data[i].fSizeCode, fsAbsolute | 5);
    }
}

TEST_F(FindReplace, ReplacingAWordThatIsAWholeLinkKeepsTheLink)
{
    // Tells a link that was deleted from one that only lost its characters, by counting the
    // destructor's runs.
    struct TCountedAnchor : TStorageObjectAnchor {
        TCountedAnchor(TStorageObjectText* t, kvadWindowView* v, int& d)
            : TStorageObjectAnchor(t, v), n(d)
        {
        }
        ~TCountedAnchor() override { ++n; }
        int& n;
    };
    struct TCase {
        const char* what;
        std::function<void(TStorageObjectText*)> replace;
        const char* chars;
        const char* linked; // '#' where a character carries the link
        int deaths;
    };
    // In each case the link covers "cat" at 4-7 of "the cat sat". Put "lion" in its place and the
    // link covers four characters; put nothing there and no character is left to carry it, so it
    // is deleted. In the last case the selection 4-11 takes in unlinked text too, and all seven
    // new characters get the link.
    const TCase cases[] = {
        {"Replace",
         [](TStorageObjectText* t) { t->SetSelection(4, 7), t->Replace("cat", "lion", 0); },
         "the lion sat", "....####....", 0},
        {"Replace All, whole words",
         [](TStorageObjectText* t) { t->ReplaceAll(" cat ", "dog", FR_WHOLEWORD); }, "the dog sat",
         "....###....", 0},
        {"the spelling Change",
         [](TStorageObjectText* t) {
             t->SetSelection(4, 7), t->Replace("cat", "cot", FR_SPELLWALK);
         },
         "the cot sat", "....###....", 0},
        {"replaced by nothing: the link goes",
         [](TStorageObjectText* t) { t->SetSelection(4, 7), t->Replace("cat", "", 0); }, "the  sat",
         "........", 1},
        {"more than the link: the new text takes it",
         [](TStorageObjectText* t) { t->SetSelection(4, 11), t->Replace("x", "dog ran", 0); },
         "the dog ran", "....#######", 0},
    };
    // The anchors that stay die with the page, after the test body.
    static int deathsOf[std::size(cases)];
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TStorageObjectText* text = page.AddText("the cat sat");
        // The index comes from the address of the case, which works only because the loop takes
        // its cases by reference.
        int& deaths = deathsOf[&c - cases];
        // A static count survives a second run of the test in the same process, so it is set back
        // here.
        deaths = 0;
        auto* link = new TCountedAnchor(text, &page.view, deaths);
        link->GetName() = "cat";
        text->SetLink(4, 7, link);
        c.replace(text);
        EXPECT_EQ(TSearchPage::Chars(text), c.chars);
        std::string linked;
        // GetLength counts the sentinel too: "the dog sat" has eleven characters and length 12.
        // The loop stops one short to leave it out.
        for (int i = 0; i + 1 < text->GetLength(); ++i)
            linked += text->GetCharData()[i].fLink == link ? '#' : '.';
        EXPECT_EQ(deaths, c.deaths);
        // When the link has been deleted its address says nothing more, so only the count of
        // deaths is checked.
        if (c.deaths == 0) {
            EXPECT_EQ(linked, c.linked);
        }
    }
}

TEST_F(FindReplace, ReplaceAllEndsAfterOnePassEvenWhenTheReplacementHoldsTheSearchText)
{
    TStorageObjectText* text = page.AddText("cat and cat");
    // The search has to go on behind the inserted text. If it looked into "concat" again, it would
    // find the "cat" there and never end.
    EXPECT_TRUE(text->ReplaceAll("cat", "concat", 0));
    EXPECT_EQ(TSearchPage::Chars(text), "concat and concat");
    EXPECT_FALSE(text->ReplaceAll("", "x", 0));

    TStorageObjectText* words = page.AddText("cat concat cat");
    // The blanks of the search text are not replaced, so "dog" is given without any and the
    // spacing stays. The first and last words match at the ends of the element; "concat" does not
    // match.
    EXPECT_TRUE(words->ReplaceAll(" cat ", "dog", FR_WHOLEWORD));
    EXPECT_EQ(TSearchPage::Chars(words), "dog concat dog");
}

// --- The view's dialogs -----------------------------------------------------

TEST_F(FindReplace, FindDialogSearchesWrapsAndSaysWhenNothingIsLeft)
{
    TStorageObjectText* text = page.AddText("one cat");
    page.AddText("two cat");
    TStorageObjectMain* root = page.view.GetRoot();

    // The command makes the view ask the factory for a dialog, and that call is what sets last.
    EXPECT_TRUE(page.view.ProcessCommand(CM_EDITFIND));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_NE(page.view.GetFindDialog(), nullptr);

    Send("cat", FR_FINDNEXT);
    EXPECT_EQ(root->GetSelectedChild(), text);
    Send("cat", FR_FINDNEXT);
    EXPECT_EQ(root->GetSelectedChild(), page.texts[1]);
    Send("cat", FR_FINDNEXT); // wraps to the first text
    EXPECT_EQ(root->GetSelectedChild(), text);
    EXPECT_EQ(TSearchPage::Selection(text), "4-7");
    // Wrapping round to the first text is not reported: a message comes only when a whole round
    // finds nothing.
    EXPECT_TRUE(page.boxes.empty());

    // The cats go; the same text in another case keeps the hit, so the end
    // of the page says only that it was searched, and clears the hit.
    root->ReplaceAll("cat", "dog", 0);
    Send("CAT", FR_FINDNEXT);
    EXPECT_EQ(page.boxes, (std::vector<std::string>{Box(kSearched)}));
    // The message uses up the hit, so the next fruitless search starts from none.
    EXPECT_EQ(SearchHitFlag, 0);
    // A new text starts without a hit.
    SearchHitFlag = 1;
    Send("emu", FR_FINDNEXT);
    // The flag was set by hand just before. Had the new find text not cleared it, the box would
    // say only that the document was searched.
    EXPECT_EQ(page.boxes.back(), Box(kNotFound));

    // An empty find text does nothing.
    Send("", FR_FINDNEXT);
    // Still the two boxes from before: the empty text is dropped without a message, unlike in the
    // Replace dialog.
    EXPECT_EQ(page.boxes.size(), 2u);
}

TEST_F(FindReplace, FindNextKeySearchesOnWhileTheFindDialogIsOpen)
{
    TStorageObjectText* text = page.AddText("ab ab");
    // With no Find dialog open there is no text to go on with, so the command is greyed.
    TCommandEnabler greyed(CM_EDITFINDNEXT);
    page.view.CommandEnable(greyed);
    EXPECT_FALSE(greyed.IsEnabled());

    page.view.ProcessCommand(CM_EDITFIND);
    Send("ab", FR_FINDNEXT);
    EXPECT_EQ(TSearchPage::Selection(text), "0-2");
    // The command carries no text of its own, so the view must have kept "ab" from the dialog's
    // message.
    page.view.ProcessCommand(CM_EDITFINDNEXT);
    EXPECT_EQ(TSearchPage::Selection(text), "3-5");
    TCommandEnabler enabled(CM_EDITFINDNEXT);
    page.view.CommandEnable(enabled);
    EXPECT_TRUE(enabled.IsEnabled());
}

TEST_F(FindReplace, EnablersFollowTheOpenDialogAndClosingReenablesThem)
{
    page.AddText("x");
    // Each question gets its own enabler, so one answer cannot colour the next.
    auto enabled = [this](int id) {
        TCommandEnabler e(id);
        page.view.CommandEnable(e);
        return e.IsEnabled();
    };
    EXPECT_TRUE(enabled(CM_EDITFIND));
    page.view.ProcessCommand(CM_EDITREPLACE);
    EXPECT_FALSE(enabled(CM_EDITFIND));
    EXPECT_FALSE(enabled(CM_EDITREPLACE));
    EXPECT_FALSE(enabled(CM_EDITSPELLING));
    // Find Next goes with the Find dialog; an open Replace dialog does not enable it.
    EXPECT_FALSE(enabled(CM_EDITFINDNEXT));
    // A second dialog does not open.
    page.view.ProcessCommand(CM_EDITFIND);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(page.view.GetFindDialog(), nullptr);

    // The closing message makes the view let go of the dialog, so last must not be used after it.
    Send("", FR_DIALOGTERM);
    EXPECT_EQ(page.view.GetReplaceDialog(), nullptr);
    EXPECT_TRUE(enabled(CM_EDITFIND));
    EXPECT_TRUE(enabled(CM_EDITREPLACE));
    EXPECT_TRUE(enabled(CM_EDITSPELLING));
}

TEST_F(FindReplace, ReplaceDialogRefusesAndReplacesAndRefreshesThePage)
{
    TStorageObjectText* text = page.AddText("big cat big dog");
    page.view.ProcessCommand(CM_EDITREPLACE);

    Send("", FR_REPLACEALL, "x");
    // Refused even though the match-case flag is not the issue here: the two fields are compared
    // without regard to case.
    Send("Big", FR_REPLACE, "BIG"); // differs only in case: the same values
    EXPECT_EQ(page.boxes,
              (std::vector<std::string>{Box("Find field empty, no word to find"),
                                        Box("Find and replace fields have the same values")}));
    EXPECT_EQ(TSearchPage::Chars(text), "big cat big dog");

    // Emptied so that the later check speaks only of the replacements that follow.
    page.boxes.clear();
    Send("big", FR_REPLACE, "small"); // nothing selected yet: selects the first
    EXPECT_EQ(TSearchPage::Chars(text), "big cat big dog");
    // Replaces the first "big" and selects the second one. As a further match was found, no box
    // appears.
    Send("big", FR_REPLACE, "small");
    EXPECT_EQ(TSearchPage::Chars(text), "small cat big dog");
    EXPECT_TRUE(page.boxes.empty());

    Send("cat", FR_REPLACEALL, "cow");
    // The "big" that was still selected stays: Replace All goes by its search text, not by the
    // selection.
    EXPECT_EQ(TSearchPage::Chars(text), "small cow big dog");
    EXPECT_EQ(page.boxes, (std::vector<std::string>{Box(kSearched)}));
    // With nothing replaced the box says so, while the successful Replace All before it reported
    // only the end of the search.
    Send("emu", FR_REPLACEALL, "cow");
    EXPECT_EQ(page.boxes.back(), Box(kNotFound));
    EXPECT_TRUE(page.view.IsModified());
}

TEST_F(FindReplace, TheQtFindDialogSendsItsButtonsToTheView)
{
    // A null factory makes the view open the real Qt dialog. The returned factory need not be
    // kept, as TearDown restores the one from before SetUp.
    TFindReplaceDialog::SetFactory(nullptr);
    TStorageObjectText* text = page.AddText("Find the word, then the WORD");
    page.view.ProcessCommand(CM_EDITFIND);
    TFindReplaceDialog* dialog = page.view.GetFindDialog();
    ASSERT_NE(dialog, nullptr);
    TDialogControls* controls = dialog->Controls();
    ASSERT_NE(controls, nullptr);

    controls->SetControlText(TFindReplaceDialog::IdFindWhat, "word");
    // Must be set before the search, because the default ignores case and the second press would
    // then stop at "WORD".
    controls->Press(TFindReplaceDialog::IdMatchCase);
    controls->Press(TFindReplaceDialog::IdFindNext);
    EXPECT_EQ(TSearchPage::Selection(text), "9-13");
    // The same range as before shows a full round: "WORD" was passed over and the search came back
    // to 9-13.
    controls->Press(TFindReplaceDialog::IdFindNext); // wraps: the capitals do not match
    EXPECT_EQ(TSearchPage::Selection(text), "9-13");
    EXPECT_EQ(page.view.GetFindDialog()->GetData().Flags & FR_MATCHCASE, unsigned(FR_MATCHCASE));

    controls->Press(TFindReplaceDialog::IdCancel);
    EXPECT_EQ(page.view.GetFindDialog(), nullptr);
    QCoreApplication::processEvents();
    // Qt does not run deferred deletions in processEvents when no event loop is active, so they
    // are sent by name here; otherwise widgets given to deleteLater could outlive the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
