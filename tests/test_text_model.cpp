// The text element's model: the sentinel and its format by paragraph kind,
// ownership of inline elements and links through the characters, the
// selection fields and highlight, and the Combine Styles rule.
#include "document/TSOLayout.h"
#include "document/TStorageObjectAnchor.h"
#include "settings/TAppData.h"
#include "shell/kvadApp.h"
#include "shell/kvadWindowView.h"
#include "text/TStorageObjectText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// An anchor that counts its destruction.
class TCountedAnchor : public TStorageObjectAnchor
{
  public:
    // The counter is held by reference, not copied, so it has to outlive the anchor. The second
    // base argument is the view, left null because ownership can be tested without one.
    TCountedAnchor(TStorageObject* parent, int& deaths)
        : TStorageObjectAnchor(parent, nullptr), fDeaths(deaths)
    {
    }
    ~TCountedAnchor() override { ++fDeaths; }

  private:
    int& fDeaths;
};

// An inline element (an image as far as the text can tell) that counts its
// destruction.
class TCountedInline : public TStorageObject
{
  public:
    // Same counting scheme as the anchor's, with a separate counter, so that a test can tell the
    // deletion of an inline element from that of a link.
    TCountedInline(TStorageObject* parent, int& deaths)
        : TStorageObject(parent, nullptr), fDeaths(deaths)
    {
    }
    ~TCountedInline() override { ++fDeaths; }
    TElementKind GetKind() override { return ekImage; }

  private:
    int& fDeaths;
};

// A container that records the relayouts its children ask for.
class TRecordingContainer : public TSOLayout
{
  public:
    TRecordingContainer() : TSOLayout(nullptr, nullptr) {}
    // Records the request and lays nothing out, so the style tests run without a device or window
    // and can check which child asked and how often.
    void RelayoutChild(TStorageObject* child) override
    {
        last = child;
        ++relayouts;
    }
    TStorageObject* last = nullptr;
    int relayouts = 0;
};

class TextModelTest : public ::testing::Test
{
  protected:
    // Settings are shared by the whole program. Resetting them keeps a Combine Styles value set in
    // one test from reaching the texts of the next.
    void SetUp() override { TAppData::ResetForTesting(); }

    // A text of kind holding chars, every character with style (the kind's
    // implied bit added), inside a recording container.
    TStorageObjectText* MakeText(int kind, const std::string& chars, std::uint32_t style = 0)
    {
        // The container takes over the text once it is in the child list. Tests use the returned
        // pointer freely and must not delete it.
        auto* text = new TStorageObjectText(&container, nullptr, kind);
        container.GetChildren().push_back(text);
        // AppendChar puts each character before the sentinel the constructor made, so "ab" gives
        // the records a, b, sentinel, and the sentinel has index chars.size().
        for (char c : chars)
            text->AppendChar(c, TCharData(nullptr, nullptr, 0, std::int8_t(HeadingStepOf(kind)),
                                          style | ImpliedStyleOf(kind)));
        return text;
    }

    // The index is not checked. An index equal to the number of real characters reads the
    // sentinel; a larger one is out of range.
    static std::uint32_t StyleAt(TStorageObjectText* text, int i)
    {
        return text->GetCharData()[i].fStyle;
    }

    // Declared before the container, which deletes the texts it holds last.
    int linkDeaths = 0;
    int inlineDeaths = 0;
    // Members are destroyed in reverse order, so the container and its texts go while the counters
    // their anchors and inline elements increment still exist.
    TRecordingContainer container;
};

} // namespace

TEST_F(TextModelTest, NewTextHoldsTheSentinelWithTheFormatOfItsKind)
{
    // Heading steps fall by 4 per level, from 16 for H1 to -4 for H6. H5 therefore has step 0 like
    // a plain paragraph, and csHeading alone sets its format apart.
    const struct {
        int kind;
        int step;
        std::uint32_t style;
    } cases[] = {
        {pkPlain, 0, 0},
        {pkP, 0, 0},
        {pkBlockquote, 0, csBlockquote},
        {pkPre, 0, csPre},
        {pkAddress, 0, csAddress},
        {pkH1, 16, csHeading},
        {pkH2, 12, csHeading},
        {pkH3, 8, csHeading},
        {pkH4, 4, csHeading},
        {pkH5, 0, csHeading},
        {pkH6, -4, csHeading},
        {pkRawHtml, 0, 0},
    };
    for (const auto& c : cases) {
        TStorageObjectText text(nullptr, nullptr, c.kind);
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(text.GetKind(), ekText);
        EXPECT_EQ(text.GetParagraphKind(), c.kind);
        EXPECT_EQ(text.GetDescriptionSubKind(), c.kind);
        EXPECT_EQ(text.GetText(), " ");
        // An assertion that stops the test, because the next line reads record 0.
        ASSERT_EQ(text.GetCharData().size(), 1u);
        const TCharData& sentinel = text.GetCharData()[0];
        // Compares the whole record, so a stray inline element or link on the sentinel fails here
        // as well as a wrong step or style.
        EXPECT_EQ(sentinel, TCharData(nullptr, nullptr, 0, std::int8_t(c.step), c.style));
        EXPECT_EQ(text.GetManipulationObjects().size(), 4u);
        EXPECT_EQ(text.GetCaret(), 0);
        EXPECT_EQ(text.GetSelStart(), 0);
        EXPECT_EQ(text.GetSelEnd(), 0);
    }
}

TEST_F(TextModelTest, CombineStylesStartsFromTheSetting)
{
    // Each text is built after the setting is written, since what is checked is the value a text
    // has right after construction.
    TAppData::Set(sidCombineStyles, 0);
    EXPECT_EQ(TStorageObjectText(nullptr, nullptr, pkP).GetCombineStyles(), 0);
    TAppData::Set(sidCombineStyles, 1);
    EXPECT_EQ(TStorageObjectText(nullptr, nullptr, pkP).GetCombineStyles(), 1);
}

TEST_F(TextModelTest, CharactersGoBeforeTheSentinelWithOneRecordEach)
{
    TStorageObjectText* text = MakeText(pkP, "ab");
    // Index 1 is the place of b: "ab " becomes "axb ". The insert at 99 then lands at index 3, in
    // front of the sentinel, giving "axby ".
    text->InsertChar(1, 'x', TCharData(nullptr, nullptr, 0, 0, csBold));
    text->InsertChar(99, 'y', TCharData()); // past the end: before the sentinel
    EXPECT_EQ(text->GetText(), "axby ");
    ASSERT_EQ(text->GetCharData().size(), 5u);
    EXPECT_EQ(StyleAt(text, 1), csBold);
    // The end is cut back from 99 to 4, the sentinel's index, so the four real characters go and
    // text and records both keep one entry.
    text->EraseChars(0, 99); // the sentinel stays
    EXPECT_EQ(text->GetText(), " ");
    EXPECT_EQ(text->GetCharData().size(), 1u);
}

TEST_F(TextModelTest, DestroyingTheTextDeletesEachLinkAndInlineElementOnce)
{
    {
        // The text lives in an inner scope so that its destructor has run before the counters are
        // read.
        TStorageObjectText text(nullptr, nullptr, pkP);
        auto* first = new TCountedAnchor(&text, linkDeaths);
        auto* second = new TCountedAnchor(&text, linkDeaths);
        // Characters 2 to 5 share the first link and 7 to 8 the second, with an inline element at
        // 3 inside the first. Deleting a link once per character holding it would count six deaths
        // instead of two.
        for (int i = 0; i < 10; ++i) {
            TStorageObjectAnchor* link = i >= 2 && i <= 5   ? first
                                         : i >= 7 && i <= 8 ? second
                                                            : nullptr;
            TStorageObject* object = i == 3 ? new TCountedInline(&text, inlineDeaths) : nullptr;
            text.AppendChar(object ? char(27) : 'a', TCharData(object, link));
        }
    }
    EXPECT_EQ(linkDeaths, 2);
    EXPECT_EQ(inlineDeaths, 1);
}

TEST_F(TextModelTest, ErasingDeletesInlineElementsAndOnlyTheLinksNoCharacterHolds)
{
    TStorageObjectText* text = MakeText(pkP, "");
    auto* kept = new TCountedAnchor(text, linkDeaths);
    auto* gone = new TCountedAnchor(text, linkDeaths);
    // "ab" in kept, an inline element and "c" in gone, "d" unlinked.
    text->AppendChar('a', TCharData(nullptr, kept));
    text->AppendChar('b', TCharData(nullptr, kept));
    // The element is made without a parent on purpose: the parent check below then shows that
    // AppendChar made the text its parent.
    text->AppendChar(27, TCharData(new TCountedInline(nullptr, inlineDeaths), gone));
    text->AppendChar('c', TCharData(nullptr, gone));
    text->AppendChar('d', TCharData());
    EXPECT_EQ(text->GetCharData()[2].fObject->GetParent(), text);

    // The range is 1 up to but not including 4. Character 0 still holds the kept link, while both
    // holders of the other link, 2 and 3, are erased, so one link dies.
    text->EraseChars(4, 1); // bounds in either order: "b", the element, "c"
    EXPECT_EQ(text->GetText(), "ad ");
    EXPECT_EQ(inlineDeaths, 1);
    EXPECT_EQ(linkDeaths, 1);
    EXPECT_TRUE(text->RefersToLink(kept));
    EXPECT_FALSE(text->RefersToLink(gone));
}

TEST_F(TextModelTest, ErasingAnInlineElementForgetsItAsSelectedAndMoved)
{
    TStorageObjectText* text = MakeText(pkP, "");
    auto* element = new TCountedInline(nullptr, inlineDeaths);
    text->AppendChar('a', TCharData());
    text->AppendChar(27, TCharData(element, nullptr));
    // Two places outside the character records now point at the element, one in the text and one
    // shared by the program. Both would dangle after the erase if they were not cleared.
    text->SetSelectedChild(element);
    kvadApp::SetMovedElement(element);

    text->EraseChars(1, 2);
    EXPECT_EQ(inlineDeaths, 1);
    EXPECT_EQ(text->GetSelectedChild(), nullptr);
    EXPECT_EQ(kvadApp::GetMovedElement(), nullptr);
}

TEST_F(TextModelTest, RelinkingDeletesALinkThatLosesItsLastCharacter)
{
    TStorageObjectText* text = MakeText(pkP, "abcd");
    auto* old = new TCountedAnchor(text, linkDeaths);
    // Links a and b. Next a moves to the new link, leaving b as the old link's last holder;
    // relinking b and c then deletes the old link. Clearing all four characters finally deletes
    // the new one.
    text->SetLink(0, 2, old);
    auto* fresh = new TCountedAnchor(text, linkDeaths);
    text->SetLink(0, 1, fresh);
    EXPECT_EQ(linkDeaths, 0) << "b still holds the old link";
    text->SetLink(1, 3, fresh);
    EXPECT_EQ(linkDeaths, 1);
    text->SetLink(0, 4, nullptr);
    EXPECT_EQ(linkDeaths, 2);
}

TEST_F(TextModelTest, CaretLinkNeedsTheSameLinkOnBothSides)
{
    TStorageObjectText* text = MakeText(pkP, "abcd");
    auto* link = new TCountedAnchor(text, linkDeaths);
    text->SetLink(1, 3, link); // b and c
    // The link covers indexes 1 and 2. Caret 1 has a before it and caret 3 has d after it, so just
    // caret 2, between b and c, has the link on both sides.
    const struct {
        int caret;
        bool linked;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, false}, {4, false}};
    for (const auto& c : cases) {
        text->SetCaret(c.caret);
        EXPECT_EQ(text->GetCaretLink() == link, c.linked) << c.caret;
        // Checked besides the comparison above, so that an unlinked caret must give null and not
        // some other pointer.
        EXPECT_EQ(text->GetCaretLink() == nullptr, !c.linked) << c.caret;
    }
}

TEST_F(TextModelTest, SelectWordTakesLettersAndDigitsAndOneTrailingBlank)
{
    // End is exclusive. In the first case the word stops at 7 although the sentinel there is also
    // a blank; in the second the blank at 3 is taken, so the end is 4.
    const struct {
        const char* text;
        int caret;
        int start, end;
    } cases[] = {
        {"abc def", 5, 4, 7},   // inside the last word: up to the sentinel
        {"abc def", 1, 0, 4},   // inside the first word, with its blank
        {"abc def", 3, 0, 4},   // on the blank just after a word: that word
        {"ab1 c.d", 4, 4, 5},   // punctuation ends a word
        {"caf\xe9 x", 1, 0, 3}, // so does every byte above 127
    };
    for (const auto& c : cases) {
        TStorageObjectText* text = MakeText(pkP, c.text);
        text->SetCaret(c.caret);
        text->SelectWord();
        EXPECT_EQ(text->GetSelStart(), c.start) << c.text << " at " << c.caret;
        EXPECT_EQ(text->GetSelEnd(), c.end) << c.text << " at " << c.caret;
    }
}

TEST_F(TextModelTest, HighlightBitsTakeEitherOrderAndNeverTheSentinel)
{
    TStorageObjectText* text = MakeText(pkP, "abc");
    // The bounds are ordered to 1 and 10 and the end is cut to the sentinel at 3, which leaves b
    // and c. Clearing from 3 to 2 then takes c alone.
    text->SetSelectedBit(10, 1);
    EXPECT_EQ(StyleAt(text, 0), 0u);
    EXPECT_EQ(StyleAt(text, 1), csSelected);
    EXPECT_EQ(StyleAt(text, 2), csSelected);
    EXPECT_EQ(StyleAt(text, 3), 0u) << "the sentinel";
    text->ClearSelectedBit(3, 2);
    EXPECT_EQ(StyleAt(text, 1), csSelected);
    EXPECT_EQ(StyleAt(text, 2), 0u);
}

TEST_F(TextModelTest, StyleAtTheCaretFollowsTheCombineStylesRule)
{
    // "ab cd" with "cd" italic; the caret inside "cd" (or on the blank).
    const struct {
        const char* what;
        int kind;
        int combine;
        int caret;
        std::uint32_t a, blank, c, d, sentinel; // styles afterwards, implied bit aside
    } cases[] = {
        {"combine on: bold italic word", pkP, 1, 4, 0, 0, csBold | csItalic, csBold | csItalic, 0},
        {"combine off: bold only", pkP, 0, 3, 0, 0, csBold, csBold, 0},
        {"combine off in a block quote keeps the implied bit", pkBlockquote, 0, 4, 0, 0, csBold,
         csBold, 0},
        {"caret on the blank: only the blank", pkP, 1, 2, 0, csBold, csItalic, csItalic, 0},
        {"caret on the sentinel: only the sentinel", pkP, 1, 5, 0, 0, csItalic, csItalic, csBold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TStorageObjectText* text = MakeText(c.kind, "ab ");
        // Kept out of the table and added to both sides. With Combine Styles off the new bits
        // replace italic, yet a block quote must still keep this bit.
        const std::uint32_t implied = ImpliedStyleOf(c.kind);
        text->AppendChar('c', TCharData(nullptr, nullptr, 0, 0, csItalic | implied));
        text->AppendChar('d', TCharData(nullptr, nullptr, 0, 0, csItalic | implied));
        text->SetCombineStyles(c.combine);
        text->SetCaret(c.caret);
        text->SetSelection(c.caret, c.caret);
        // The container is shared by all cases, so the relayouts are compared with the count just
        // before the call: one style change asks for exactly one.
        const int before = container.relayouts;

        // With the caret on d, combining gives bold and italic on c and d; otherwise bold replaces
        // italic. On the blank at 2, just the blank changes, although SelectWord there would take
        // the word before it too.
        text->SetStyleBits(csBold);

        EXPECT_EQ(StyleAt(text, 0), c.a | implied);
        EXPECT_EQ(StyleAt(text, 2), c.blank | implied);
        EXPECT_EQ(StyleAt(text, 3), c.c | implied);
        EXPECT_EQ(StyleAt(text, 4), c.d | implied);
        EXPECT_EQ(StyleAt(text, 5), c.sentinel | implied);
        // The word is not left selected and the caret stays.
        EXPECT_EQ(text->GetCaret(), c.caret);
        EXPECT_EQ(text->GetSelStart(), c.caret);
        EXPECT_EQ(text->GetSelEnd(), c.caret);
        EXPECT_EQ(container.relayouts, before + 1);
        EXPECT_EQ(container.last, text);
    }
}

TEST_F(TextModelTest, ClearingTakesOnlyTheGivenBitsFromTheWordAtTheCaret)
{
    // Both settings must give the same result: Combine Styles decides what happens to old bits
    // when a style is set, not when one is cleared.
    for (int combine : {1, 0}) {
        TStorageObjectText* text = MakeText(pkP, "xy ab", csBold | csItalic);
        text->SetCombineStyles(combine);
        text->SetCaret(1);
        // The caret is on y, so the word is "xy" with its blank, indexes 0 to 2. Bold goes from
        // these three and italic stays; the a at 3 keeps both.
        text->ClearStyleBits(csBold);
        EXPECT_EQ(StyleAt(text, 0), csItalic) << combine;
        EXPECT_EQ(StyleAt(text, 1), csItalic) << combine << ": the caret character";
        EXPECT_EQ(StyleAt(text, 2), csItalic) << combine << ": the blank belongs to the word";
        EXPECT_EQ(StyleAt(text, 3), csBold | csItalic) << combine;
        // The test placed just the caret, so these checks show that the selection fields end up
        // there, not around the word.
        EXPECT_EQ(text->GetSelStart(), 1);
        EXPECT_EQ(text->GetSelEnd(), 1);
    }
}

TEST_F(TextModelTest, StyleOnASelectionKeepsTheSelectionAndItsHighlight)
{
    for (int combine : {1, 0}) {
        SCOPED_TRACE(combine);
        TStorageObjectText* text = MakeText(pkPre, "abcd", csItalic);
        text->SetCombineStyles(combine);
        // Made from right to left: the anchor after the moving end.
        text->SetSelection(3, 1);
        text->SetCaret(1);
        text->SetSelectedBit(1, 3);
        text->SetStyleBits(csBold);
        // What is left of the old style: italic when combining, nothing otherwise. The implied bit
        // and the highlight bit survive either way.
        const std::uint32_t rest = combine ? csItalic : 0u;
        EXPECT_EQ(StyleAt(text, 0), csItalic | csPre);
        EXPECT_EQ(StyleAt(text, 1), csBold | rest | csPre | csSelected);
        EXPECT_EQ(StyleAt(text, 2), csBold | rest | csPre | csSelected);
        EXPECT_EQ(StyleAt(text, 3), csItalic | csPre);
        EXPECT_EQ(text->GetSelStart(), 1) << "put in order";
        EXPECT_EQ(text->GetSelEnd(), 3);

        // Works on the range 1 to 3 that the call before left in order. Both style bits go, while
        // the paragraph's own bit and the highlight stay.
        text->ClearStyleBits(csBold | csItalic);
        EXPECT_EQ(StyleAt(text, 1), csPre | csSelected);
        EXPECT_EQ(StyleAt(text, 0), csItalic | csPre);
    }
}

TEST_F(TextModelTest, SelectionBoldLooksUntilOneCharacterLacksTheBit)
{
    // b, b, plain, b, b
    TStorageObjectText* text = MakeText(pkP, "");
    // The casts give the elements of the braced list one common type, which a range-based for loop
    // needs.
    for (std::uint32_t style : {std::uint32_t(csBold), std::uint32_t(csBold), 0u, csBold | csItalic,
                                std::uint32_t(csBold)})
        text->AppendChar('x', TCharData(nullptr, nullptr, 0, 0, style));
    const struct {
        int start, end;
        bool bold;
    } cases[] = {
        {0, 2, true},                              // both bold
        {1, 3, false},                             // the second one is not
        {2, 2, false},                             // empty: the character at the start
        {3, 3, true},  {3, 5, true}, {4, 0, true}, // backwards: only the character at the anchor
        {9, 9, false},                             // past the end: the sentinel
    };
    for (const auto& c : cases) {
        // The fields are used as set, not put in order. From 4 to 0 just character 4 is looked at,
        // so the answer is bold although character 2 is plain.
        text->SetSelection(c.start, c.end);
        EXPECT_EQ(text->IsSelectionBold(), c.bold) << c.start << ".." << c.end;
    }
    text->SetSelection(3, 4);
    EXPECT_TRUE(text->IsSelectionItalic());
    // Character 3 is bold and italic, character 4 is bold alone, so widening the range by one
    // turns the answer to false.
    text->SetSelection(3, 5);
    EXPECT_FALSE(text->IsSelectionItalic());
}

TEST_F(TextModelTest, UnlinkedSelectionPutsTheFieldsInOrderAndLooksAtTheWholeRange)
{
    TStorageObjectText* text = MakeText(pkP, "abcdef");
    text->SetLink(1, 2, new TCountedAnchor(text, linkDeaths));
    text->SetSelection(5, 0);
    // The query itself reorders the fields, so it has to come before the checks of start and end.
    // The link on b, index 1, lies inside 0 to 5.
    EXPECT_FALSE(text->IsSelectionUnlinked());
    EXPECT_EQ(text->GetSelStart(), 0);
    EXPECT_EQ(text->GetSelEnd(), 5);
    // Ordered to 2 and 5. The link's range ends before 2, so touching it at the border does not
    // count.
    text->SetSelection(5, 2);
    EXPECT_TRUE(text->IsSelectionUnlinked());
    text->SetSelection(1, 1);
    EXPECT_TRUE(text->IsSelectionUnlinked()) << "an empty selection";
}

TEST_F(TextModelTest, DeletingTheSelectionLeavesTheCaretAtItsStart)
{
    TStorageObjectText* text = MakeText(pkP, "abcdef");
    auto* link = new TCountedAnchor(text, linkDeaths);
    text->SetLink(2, 4, link);
    // A backwards selection of b, c and d. The caret goes to the lower bound, 1, and the link dies
    // because both its characters, 2 and 3, were inside.
    text->SetSelection(4, 1);
    text->DeleteSelection();
    EXPECT_EQ(text->GetText(), "aef ");
    EXPECT_EQ(text->GetCaret(), 1);
    EXPECT_EQ(text->GetSelStart(), 1);
    EXPECT_EQ(text->GetSelEnd(), 1);
    EXPECT_EQ(linkDeaths, 1);
}

TEST_F(TextModelTest, KindChangesKeepTheOtherFormatFields)
{
    TStorageObjectText* text = MakeText(pkPre, "ab", csBold);
    text->SetImpliedStyle(csAddress); // still PRE: csPre is the bit removed
    // Comes after the implied style, which finds the bit to remove through the kind the text still
    // has.
    text->SetParagraphKind(pkAddress);
    text->SetSizeStep(8);
    // Runs to index 2, so the sentinel is checked too. Bold is masked out because a and b carry it
    // and the sentinel does not.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(text->GetCharData()[i].fSizeStep, 8);
        EXPECT_EQ(StyleAt(text, i) & ~std::uint32_t(csBold), csAddress);
    }
    EXPECT_EQ(StyleAt(text, 0), csBold | csAddress);
}

TEST_F(TextModelTest, TargetsMoveToTheRegistryOfTheTextsNewView)
{
    // Held by pointer so that this view can be destroyed in the middle of the test while the other
    // lives on.
    auto first = std::make_unique<kvadWindowView>();
    kvadWindowView second;
    TStorageObjectText* text = MakeText(pkP, "ab");
    text->SetView(first.get());
    auto* target = new TStorageObjectAnchor(text, first.get());
    target->SetName("top");
    text->SetLink(0, 2, target);
    ASSERT_EQ(first->GetTargetCount(), 1);

    // The text passes its new view on to the anchors its characters hold: the target leaves the
    // first registry, enters the second and reports the second as its own view.
    text->SetView(&second);
    EXPECT_EQ(first->GetTargetCount(), 0);
    EXPECT_EQ(second.GetTargetCount(), 1);
    EXPECT_EQ(target->GetView(), &second);
    // The old page closes first; deleting the target then touches only the new one.
    first.reset();
    // Erasing both characters takes away the target's last holders, so it is deleted and drops out
    // of the second view's registry while that view still exists.
    text->EraseChars(0, 2);
    EXPECT_EQ(second.GetTargetCount(), 0);
}
