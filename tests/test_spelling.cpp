// The spelling check: the text element's word walk, the view's session with a
// scripted engine (the order of the engine's calls, its messages, the
// replacements, the end message, the tool-bar button), the engine not being
// ready, and one session on real Hunspell with the en_US dictionary through
// the engine's own dialog.
#include "dialogs/qt/TSpellDlg.h"
#include "document/TAppServices.h"
#include "document/TStorageObjectMain.h"
#include "platform/Paths.h"
#include "platform/TSpellEngine.h"
#include "resources/CommandIds.h"
#include "support/TScriptedDialogs.h"
#include "support/TScriptedSpellEngine.h"
#include "support/TSearchPage.h"

#include <QListWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Drives the spelling session from outside: a test puts text on a page, sends CM_EDITSPELLING to
// page.view and, since the whole session runs inside that call, reads the results straight
// afterwards. What happened is read from the engine's call and word lists, the message boxes, the
// button's log and the text elements. The session reaches its button through the global
// SpellingButton, so the fixtures set and clear shared state around each test. An engine has to be
// in place before the command is sent. The word walk and the engine's dialog are also tested on
// their own, without a session.
const char kChecked[] = "Quillfen|Entire document spell checked|64";

class TFakeButton : public TButtonGadget
{
  public:
    int GetButtonState() const override { return 0; }
    void SetButtonState(int) override {}
    bool GetEnabled() const override { return enabled; }
    void SetEnabled(bool e) override
    {
        enabled = e;
        // Each call is logged, even one that changes nothing, so a log of exactly "off", "on" also
        // rules out a repeated disable or enable.
        log.push_back(e ? "on" : "off");
    }
    bool enabled = true;
    std::vector<std::string> log;
};

// The words a whole walk over text hands out.
std::vector<std::string> Walk(TStorageObjectText* text)
{
    std::vector<std::string> words;
    // Position -1 puts the walk before the first character, so a text that was already walked
    // starts over.
    text->SetSpellPos(-1);
    std::string word;
    // The limit of 100 turns a walk that never ends into a failed comparison instead of a hanging
    // test. A text with more than 100 words would be cut short here.
    for (int guard = 0; guard < 100 && text->NextWord(word); ++guard)
        words.push_back(word);
    return words;
}

class Spelling : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SpellingButton = &button;
        // The flag is global and outlives a test. Cleared here, a later value of 1 must come from
        // the session of the test itself.
        SpellWordFlag = 0;
    }
    // The button is a member of the fixture and dies with it, so the global pointer must not
    // outlast the test.
    void TearDown() override { SpellingButton = nullptr; }

    TSearchPage page;
    TFakeButton button;
};

// --- The word walk ------------------------------------------------------------

TEST_F(Spelling, WalkHandsOutWordsOfLettersAndApostrophes)
{
    struct Row {
        const char* text;
        std::vector<std::string> words;
    };
    const Row rows[] = {
        {"I'm don't 'tis", {"I'm", "don't", "tis"}}, // an apostrophe after the first letter stays
        {"2nd no-go x9y", {"nd", "no", "go", "x", "y"}}, // digits and hyphens end words
        {"caf\xE9s na\xEFve", {"caf", "s", "na", "ve"}}, // codes above 127 are no letters
        {"dog#cat", {"dog", "cat"}},                     // an inline element splits words
        {" 12 -- ", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // A page of its own for each row keeps the texts of earlier rows out of the walk.
        TSearchPage local;
        EXPECT_EQ(Walk(local.AddText(row.text)), row.words);
    }
}

TEST_F(Spelling, EachWordIsSelectedAndTheEndOfTheWalkOnlyClearsItsHighlight)
{
    TStorageObjectText* text = page.AddText("one two");
    std::string word;
    text->SetSpellPos(-1);
    ASSERT_TRUE(text->NextWord(word));
    ASSERT_TRUE(text->NextWord(word));
    EXPECT_EQ(word, "two");
    // Ranges are start and end offsets with the end excluded: in "one two" the second word takes
    // offsets 4, 5 and 6, hence "4-7".
    EXPECT_EQ(TSearchPage::Selection(text), "4-7");
    EXPECT_EQ(TSearchPage::Highlight(text), "4-7");

    // EndOfWalk() stands in for the word buffer: the call hands out no word, returns false and
    // removes the highlight. The caret stays at 4, the start of the last word found.
    EXPECT_FALSE(text->NextWord(TStorageObjectText::EndOfWalk()));
    EXPECT_EQ(TSearchPage::Highlight(text), "");
    EXPECT_EQ(text->GetCaret(), 4);
}

TEST_F(Spelling, AWordLongerThanTheBufferComesInPieces)
{
    const std::string letters(300, 'a');
    TStorageObjectText* text = page.AddText(letters);
    const std::vector<std::string> words = Walk(text);
    // The 300 letters come as 255 and then 45: the second piece goes on exactly where the first
    // stopped, so no letter is lost or given twice.
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].size(), 255u);
    EXPECT_EQ(words[1].size(), 45u);
}

// --- The session with a scripted engine -----------------------------------------

TEST_F(Spelling, SessionCallsTheEngineInOrderAndSaysWhenTheWordsRunOut)
{
    TScriptedSpellEngine engine;
    page.AddText("one two");
    page.AddText("three");
    bool inside = false;
    // The callback runs while the engine is checking, which is the moment to see the view in the
    // middle of a session. The flag "inside" proves that it ran; without it, expectations that
    // were never reached would pass unnoticed.
    engine.duringCheck = [&] {
        inside = true;
        EXPECT_TRUE(page.view.IsSpellSessionRunning());
        EXPECT_FALSE(button.enabled);
        TCommandEnabler find(CM_EDITFIND);
        page.view.CommandEnable(find);
        EXPECT_FALSE(find.IsEnabled());
        // Other messages go to the platform's procedure, the engine's to the view.
        std::vector<unsigned> platform;
        page.view.SetDefaultWindowProc([&](unsigned m) {
            platform.push_back(m);
            return 7L;
        });
        // Message 0 is not the engine's, so it must reach the procedure set above, and that
        // procedure's result, 7, must come back unchanged.
        EXPECT_EQ(page.view.WindowProc(0), 7);
        EXPECT_EQ(platform, std::vector<unsigned>{0});
        // The procedure holds a reference to the local vector, so it is taken out before the
        // callback returns.
        page.view.SetDefaultWindowProc(nullptr);
    };

    EXPECT_TRUE(page.view.ProcessCommand(CM_EDITSPELLING));
    EXPECT_TRUE(inside);
    // One SpellCheck covers both text elements: the engine keeps asking the view for words, and
    // the view moves on to the next element by itself.
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"Init", "GetLastError", "ClearHistory",
                                                      "ReplaceUserWord(test1,test2)", "SpellCheck",
                                                      "ResetUserDictionary(0,0)", "Term"}));
    EXPECT_EQ(engine.words, (std::vector<std::string>{"one", "two", "three"}));
    // The last answer the view gives is 0, which tells the engine that no word is left.
    EXPECT_EQ(engine.answers.back(), 0);
    EXPECT_EQ(page.boxes, std::vector<std::string>{kChecked});
    EXPECT_EQ(button.log, (std::vector<std::string>{"off", "on"}));
    EXPECT_FALSE(page.view.IsSpellSessionRunning());
    for (TStorageObjectText* text : page.texts)
        EXPECT_EQ(TSearchPage::Highlight(text), "");

    // Outside a session the engine's number is a message like any other.
    std::vector<unsigned> platform;
    page.view.SetDefaultWindowProc([&](unsigned m) {
        platform.push_back(m);
        return 0L;
    });
    page.view.WindowProc(engine.message);
    page.view.WindowProc(0);
    EXPECT_EQ(platform, (std::vector<unsigned>{engine.message, 0}));
}

TEST_F(Spelling, ChangesReplaceTheWordAndTheWalkGoesOnAfterIt)
{
    TScriptedSpellEngine engine;
    TStorageObjectText* first = page.AddText("wrd");
    TStorageObjectText* second = page.AddText("cat wrd teh dgo teh wrd");
    // Ignore the "wrd" of the first text and change the next one, change
    // "teh" everywhere, ignore the rest.
    engine.script = {"", "", "=word", "*the"};
    page.view.ProcessCommand(CM_EDITSPELLING);

    EXPECT_EQ(TSearchPage::Chars(first), "wrd");
    // "word" is one character longer than "wrd", so the first "teh" moves from offset 8 to 9 and
    // the walk has to move with it. The second "teh" is changed along with the first, which is why
    // the engine later receives "the" in its place.
    EXPECT_EQ(TSearchPage::Chars(second), "cat word the dgo the wrd");
    // Every word comes once, in order, the replacements included: no
    // replacement restarts the walk or skips the words after it.
    EXPECT_EQ(engine.words,
              (std::vector<std::string>{"wrd", "cat", "wrd", "teh", "dgo", "the", "wrd"}));
    for (TStorageObjectText* text : page.texts)
        EXPECT_EQ(TSearchPage::Highlight(text), "");
    EXPECT_EQ(page.boxes, std::vector<std::string>{kChecked});
}

TEST_F(Spelling, CancelEndsWithoutAMessage)
{
    TScriptedSpellEngine engine;
    page.AddText("one two");
    engine.script = {"!"};
    page.view.ProcessCommand(CM_EDITSPELLING);
    // The cancel answers the first word, and "two" is never asked for.
    EXPECT_EQ(engine.words, std::vector<std::string>{"one"});
    EXPECT_TRUE(page.boxes.empty());
    EXPECT_EQ(button.log, (std::vector<std::string>{"off", "on"}));
}

TEST_F(Spelling, APageWithoutWordsAndAnEngineNotReadyRunNoCheckAndSayNothing)
{
    {
        // The block ends this engine's life before the next one is created.
        TScriptedSpellEngine engine;
        page.AddText("42 -- 7");
        page.view.ProcessCommand(CM_EDITSPELLING);
        EXPECT_EQ(std::count(engine.calls.begin(), engine.calls.end(), "SpellCheck"), 0);
        EXPECT_EQ(SpellWordFlag, 1);
        EXPECT_TRUE(page.boxes.empty());
    }
    TScriptedSpellEngine engine;
    engine.lastError = 3;
    page.AddText("words here");
    page.view.ProcessCommand(CM_EDITSPELLING);
    // An error after Init skips the history, the user word and the check, but the user dictionary
    // is still reset and Term still called.
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"Init", "GetLastError",
                                                      "ResetUserDictionary(0,0)", "Term"}));
    EXPECT_TRUE(page.boxes.empty());
    // Two commands were sent to the same page, so the button shows two full pairs.
    EXPECT_EQ(button.log, (std::vector<std::string>{"off", "on", "off", "on"}));
}

TEST_F(Spelling, TheEnginesDialogTakesAChosenSuggestionAndAnswersItsButtons)
{
    TSpellDlg dialog(nullptr, "teh", {"the", "tea"}, "the");
    dialog.EnsureSetup();
    EXPECT_EQ(dialog.GetControlText(TSpellDlg::IdWord), "teh");
    EXPECT_EQ(dialog.GetControlText(TSpellDlg::IdChangeTo), "the");
    EXPECT_EQ(dialog.GetListItems(TSpellDlg::IdSuggestions),
              (std::vector<std::string>{"the", "tea"}));
    // Rows count from 0, so row 1 is "tea"; choosing it replaces the preset "the" as the
    // replacement.
    dialog.ControlAs<QListWidget>(TSpellDlg::IdSuggestions)->setCurrentRow(1);
    EXPECT_EQ(dialog.GetReplacement(), "tea");
    EXPECT_EQ(TSpellDlg::AnswerOf(dialog.Press(TSpellDlg::IdChangeAll)), TSpellAnswer::ChangeAll);

    struct Row {
        int id;
        TSpellAnswer answer;
    };
    for (const Row& row :
         {Row{TSpellDlg::IdIgnore, TSpellAnswer::Ignore},
          Row{TSpellDlg::IdIgnoreAll, TSpellAnswer::IgnoreAll},
          Row{TSpellDlg::IdChange, TSpellAnswer::Change}, Row{TSpellDlg::IdAdd, TSpellAnswer::Add},
          Row{2, TSpellAnswer::Cancel}}) {
        // A new dialog for each button keeps one press from influencing the next answer.
        TSpellDlg each(nullptr, "x", {}, "x");
        each.EnsureSetup();
        EXPECT_EQ(TSpellDlg::AnswerOf(each.Press(row.id)), row.answer) << row.id;
    }
}

// --- Hunspell -------------------------------------------------------------------

class HunspellSpelling : public Spelling
{
  protected:
    void SetUp() override
    {
        Spelling::SetUp();
        char folder[] = "/tmp/quillfen-spell-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        fFolder = folder;
        fPreviousDialog = SetSpellDialog(&TSpellDlg::EngineDialog());
    }
    void TearDown() override
    {
        SetSpellEngine(nullptr);
        SetSpellDialog(fPreviousDialog);
        std::error_code error;
        std::filesystem::remove_all(fFolder, error);
        Spelling::TearDown();
    }
    std::string UserDictionary() const { return fFolder + "/config/user.dic"; }

    std::string fFolder;

  private:
    TSpellDialog* fPreviousDialog = nullptr;
};

TEST_F(HunspellSpelling, TheDialogShowsTheUnknownWordWithSuggestionsAndChangesIt)
{
    const std::string base = DefaultSpellDictionaryBase();
    // Hunspell needs both files; on a machine without them the test is skipped rather than failed.
    if (!IsRegularFile(base + ".dic") || !IsRegularFile(base + ".aff"))
        GTEST_SKIP() << "no en_US dictionary at " << base;
    SetSpellEngine(MakeHunspellEngine(base, UserDictionary()));
    TStorageObjectText* text = page.AddText("This sentnce is fine, quillfenish too");

    std::vector<std::string> suggestions;
    TScriptedDialogs dialogs;
    // One step for each unknown word, in text order: "sentnce" is changed to a typed replacement,
    // then "quillfenish" is added.
    dialogs
        .Then([&](TDialogControls& dialog) {
            EXPECT_EQ(dialog.GetControlText(TSpellDlg::IdWord), "sentnce");
            suggestions = dialog.GetListItems(TSpellDlg::IdSuggestions);
            dialog.SetControlText(TSpellDlg::IdChangeTo, "sentence");
            return dialog.Press(TSpellDlg::IdChange);
        })
        .ThenPress(TSpellDlg::IdAdd);
    page.view.ProcessCommand(CM_EDITSPELLING);

    EXPECT_EQ(dialogs.Shown(), (std::vector<int>{TSpellDlg::kDialogId, TSpellDlg::kDialogId}));
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "sentence"), suggestions.end());
    EXPECT_EQ(TSearchPage::Chars(text), "This sentence is fine, quillfenish too");
    EXPECT_EQ(page.boxes, std::vector<std::string>{kChecked});
    // The word added is in the user's dictionary file, and known next time.
    std::ifstream in(UserDictionary());
    std::stringstream added;
    added << in.rdbuf();
    EXPECT_EQ(added.str(), "quillfenish\n");
    // A new engine knows the added word only if it reads the file back. The count of dialogs
    // staying at 2 shows that it did.
    SetSpellEngine(MakeHunspellEngine(base, UserDictionary()));
    page.boxes.clear();
    page.view.ProcessCommand(CM_EDITSPELLING);
    EXPECT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_EQ(page.boxes, std::vector<std::string>{kChecked});
}

TEST_F(HunspellSpelling, WithoutADictionaryTheUserIsToldAndNoCheckRuns)
{
    SetSpellEngine(MakeHunspellEngine(fFolder + "/none/en_US", UserDictionary()));
    page.AddText("sentnce");
    TScriptedDialogs dialogs;
    page.view.ProcessCommand(CM_EDITSPELLING);
    EXPECT_TRUE(dialogs.Shown().empty());
    // Fatal on purpose, because the next lines index the first box.
    ASSERT_EQ(page.boxes.size(), 1u);
    EXPECT_NE(page.boxes[0].find("The spelling checker is not ready"), std::string::npos);
    EXPECT_NE(page.boxes[0].find(fFolder + "/none/en_US.dic"), std::string::npos);
    EXPECT_EQ(button.log, (std::vector<std::string>{"off", "on"}));
}

} // namespace
