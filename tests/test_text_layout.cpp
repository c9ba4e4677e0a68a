// Text layout and reflow on the test device, whose page font (height -16) is
// 16 pixels high with descent 4 and makes every character 8 pixels wide:
// wrapping, preformatted and centred lines, block quote margins, the spaces
// above and below each paragraph kind, the sentinel-only line, and the
// incremental reflow, which must leave the same line pieces as a fresh layout.
#include "document/TManipulationObject.h"
#include "document/TStorageObjectEOL.h"
#include "document/TStorageObjectMain.h"
#include "settings/TAppData.h"
#include "settings/TFontBuilder.h"
#include "support/TElementTestTree.h"
#include "support/TTestDC.h"
#include "text/TMOText.h"
#include "text/TStorageObjectText.h"
#include "view/kvadWindowView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// An inline picture 10 by 12.
class TInlineBox : public TStorageObject
{
  public:
    TInlineBox(TStorageObject* parent, TViewServices* view) : TStorageObject(parent, view)
    {
        fManipulationObjects.push_back(new TManipulationObject(view));
    }
    TElementKind GetKind() override { return ekImage; }
    TSize GetExtent() override { return TSize(10, 12); }
};

constexpr int kTop = 10; // where the container's flow stands when a test lays out

class TextLayout : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        TAppData::ResetForTesting();
        TAppData::Set(sidListMargin, 15);
        TAppData::Set(sidFontCacheSize, 12);
        TFontBuilder::Configure("Times New Roman", "Courier New", -16);
        view.SetWindow(&window);
        root = view.GetRoot();
    }
    void TearDown() override
    {
        view.SetWindow(nullptr);
        TAppData::ResetForTesting();
    }

    // A text of kind appended to the page, holding chars in the kind's
    // format; '\r' becomes a line break with its element.
    TStorageObjectText* AddText(int kind, const std::string& chars)
    {
        auto* text = new TStorageObjectText(root, &view, kind);
        root->GetChildren().push_back(text);
        for (char c : chars)
            text->AppendChar(c, Format(text, c));
        return text;
    }

    static TCharData Format(TStorageObjectText* text, char c)
    {
        TCharData format = text->GetCharData().back(); // the sentinel's: the kind's format
        if (c == '\r')
            format.fObject = new TStorageObjectEOL(text, text->GetView());
        else if (c == 27)
            format.fObject = new TInlineBox(text, text->GetView());
        else
            format.fObject = nullptr;
        return format;
    }

    void LayOut(TStorageObjectText* text, int left, int right)
    {
        root->SetEdges(left, right); // what the container lays a child out again with
        root->SetCurrentY(text->GetParent()->GetChildren().front() == text ? kTop
                                                                           : root->GetCurrentY());
        text->Layout(left, right);
    }

    static std::vector<TMOText*> Lines(TStorageObjectText* text)
    {
        std::vector<TMOText*> lines;
        for (std::size_t p = TStorageObjectText::kFirstLinePiece;
             p < text->GetManipulationObjects().size(); ++p)
            lines.push_back(text->GetManipulationObjects()[p]->AsMOText());
        return lines;
    }

    // "first-last" of every line.
    static std::string Ranges(TStorageObjectText* text)
    {
        std::string out;
        for (TMOText* line : Lines(text))
            out += (out.empty() ? "" : " ") + std::to_string(line->GetFirst()) + "-" +
                   std::to_string(line->GetLast());
        return out;
    }

    // Everything a layout decides: every piece's box, each line's range,
    // baseline and x offset, the element's rectangle.
    static std::string Pieces(TStorageObjectText* text)
    {
        std::ostringstream out;
        for (TManipulationObject* piece : text->GetManipulationObjects()) {
            const TRect r = piece->GetRect();
            out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
            if (TMOText* line = piece->AsMOText())
                out << line->GetFirst() << "-" << line->GetLast() << " b" << line->GetBaseline()
                    << " x" << line->GetXOffset();
            out << "\n";
        }
        // The inline elements, placed by the line filling.
        for (const TCharData& data : text->GetCharData())
            if (data.fObject != nullptr) {
                const TRect box = data.fObject->GetManipulationObjects().front()->GetRect();
                out << "inline (" << box.left << "," << box.top << "," << box.right << ","
                    << box.bottom << ")\n";
            }
        const TRect r = text->GetRect();
        out << "rect " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        return out.str();
    }

    bool LaidOutThroughContainer() const
    {
        return std::find(window.log.begin(), window.log.end(), "Invalidate") != window.log.end();
    }

    TElementsTestWindow window{TSize(400, 300)};
    kvadWindowView view;
    TStorageObjectMain* root = nullptr;
};

struct TWrapCase {
    const char* what;
    int kind;
    const char* chars;
    int width;           // between the edges
    const char* ranges;  // of the lines
    const char* offsets; // x offsets of the lines (the centring offset)
};

const TWrapCase kWrapCases[] = {
    // "abc " fills 32 pixels exactly; "def" begins the next line.
    {"two words, the blank stays", pkP, "abc def", 32, "0-3 4-7", "0 4"},
    {"everything on one line", pkP, "abc def", 80, "0-7", "12"},
    // A word wider than the line stands alone with the blank after it.
    {"over-wide word", pkP, "abcdefgh ij", 40, "0-8 9-11", "0 24"},
    // A blank wider than the line is the whole line; the next word begins the next.
    {"over-wide blank", pkP, " ab", 6, "0-0 1-3", "0 0"},
    {"over-wide tab", pkP, "\tab", 6, "0-0 1-3", "0 0"},
    {"a tab measures as a blank", pkP, "a\tb", 80, "0-3", "28"},
    {"a line break ends its line", pkP, "ab\rcd", 80, "0-2 3-5", "32 32"},
    {"a final line break leaves a sentinel line", pkP, "ab\r", 80, "0-2 3-3", "32 40"},
    {"a word at the text's end closes the last line", pkP, "ab abcdefgh", 40, "0-2 3-11", "8 0"},
    // The picture right after an over-wide word begins the next line, in the
    // widened element (64 pixels).
    {"a picture after an over-wide word", pkP, "abcdefgh\x1bij", 40, "0-7 8-11", "0 19"},
    {"preformatted lines are not wrapped", pkPre, "abcdefghij", 40, "0-10", "0"},
    // The first line widened the element to 40 pixels; the second is
    // centred in that.
    {"preformatted lines end at line breaks", pkPre, "ab cd\ref", 24, "0-5 6-8", "0 12"},
};

} // namespace

TEST_F(TextLayout, WrapsLines)
{
    for (const TWrapCase& c : kWrapCases) {
        SCOPED_TRACE(c.what);
        TStorageObjectText* text = AddText(c.kind, c.chars);
        LayOut(text, 0, c.width);
        EXPECT_EQ(Ranges(text), c.ranges);
        std::string offsets;
        for (TMOText* line : Lines(text))
            offsets += (offsets.empty() ? "" : " ") + std::to_string(line->GetXOffset());
        EXPECT_EQ(offsets, c.offsets);
        root->GetChildren().clear();
        delete text;
    }
}

TEST_F(TextLayout, OverWideWordWidensTheElementAndThePage)
{
    TStorageObjectText* text = AddText(pkP, "abcdefgh ij");
    root->SetRightExtent(50);
    LayOut(text, 20, 60);
    // The word ends at 20 + 64; the element's rectangle, every line and the
    // page reach there.
    EXPECT_EQ(text->GetRect().right, 85);
    EXPECT_EQ(root->GetRightExtent(), 84);
    for (TMOText* line : Lines(text))
        EXPECT_EQ(line->GetRect().right, 84);
}

TEST_F(TextLayout, PreformattedLineWidensThePage)
{
    TStorageObjectText* text = AddText(pkPre, "abcdefghij");
    root->SetRightExtent(40);
    LayOut(text, 0, 40);
    EXPECT_EQ(root->GetRightExtent(), 80);
    EXPECT_EQ(text->GetRect().right, 81);
    EXPECT_EQ(Lines(text)[0]->GetRect().Width(), 80);
}

TEST_F(TextLayout, SentinelOnlyText)
{
    TStorageObjectText* text = AddText(pkP, "");
    LayOut(text, 0, 200);
    ASSERT_EQ(text->GetManipulationObjects().size(), 5u);
    TMOText* line = Lines(text)[0];
    EXPECT_EQ(Ranges(text), "0-0");
    EXPECT_EQ(line->GetRect(), TRect(0, kTop, 200, kTop + 16));
    EXPECT_EQ(line->GetBaseline(), 12);
    EXPECT_EQ(line->GetXOffset(), 100);
}

struct TSpaceCase {
    const char* what;
    int kind;
    bool first; // the container's first child
    int above;
    int lineHeight;
    int baseline;
    int below;
};

// H1 draws at height -32 (step 16), H6 at -12 (step -4).
const TSpaceCase kSpaceCases[] = {
    {"plain", pkPlain, false, 0, 16, 12, 1},
    {"P first", pkP, true, 0, 16, 12, 1},
    {"P second", pkP, false, 16, 16, 12, 1},
    {"BLOCKQUOTE second", pkBlockquote, false, 16, 16, 12, 16},
    {"BLOCKQUOTE first", pkBlockquote, true, 0, 16, 12, 16},
    {"PRE", pkPre, false, 0, 16, 12, 1},
    {"ADDRESS", pkAddress, false, 0, 16, 12, 1},
    {"H1 first", pkH1, true, 0, 32, 24, 16},
    {"H1 second", pkH1, false, 16, 32, 24, 16},
    {"H6 second", pkH6, false, 6, 12, 9, 6},
};

TEST_F(TextLayout, SpaceAboveAndBelowPerKind)
{
    for (const TSpaceCase& c : kSpaceCases) {
        SCOPED_TRACE(c.what);
        TStorageObjectText* before = c.first ? nullptr : AddText(pkP, "x");
        if (before != nullptr)
            LayOut(before, 0, 300);
        const int top = c.first ? kTop : root->GetCurrentY();
        TStorageObjectText* text = AddText(c.kind, "ab");
        LayOut(text, 0, 300);
        const auto& pieces = text->GetManipulationObjects();
        const int inset = c.kind == pkBlockquote ? 15 : 0;
        EXPECT_EQ(pieces[0]->GetRect(), TRect(inset, top, 300 - inset, top + c.above));
        TMOText* line = Lines(text).at(0);
        EXPECT_EQ(line->GetRect(),
                  TRect(inset, top + c.above, 300 - inset, top + c.above + c.lineHeight));
        EXPECT_EQ(line->GetBaseline(), c.baseline);
        const int y = top + c.above + c.lineHeight;
        EXPECT_EQ(pieces[1]->GetRect(), TRect(inset, y, 300 - inset, y + c.below));
        EXPECT_EQ(root->GetCurrentY(), y + c.below);
        EXPECT_EQ(text->GetRect(), TRect(inset - 1, top - 1, 300 - inset + 1, y + 1));
        EXPECT_EQ(text->GetExtent(), TSize(300 - 2 * inset, c.above + c.lineHeight + c.below));
        EXPECT_EQ(text->GetTop(), top);
        EXPECT_EQ(text->GetContentTop(), top + c.above);
        EXPECT_EQ(text->GetContentBottom(), y);
        EXPECT_EQ(text->GetBottom(), y + c.below);
        for (TStorageObject* child : root->GetChildren())
            delete child;
        root->GetChildren().clear();
    }
}

TEST_F(TextLayout, BlockquoteMarginsSpanTheElement)
{
    LayOut(AddText(pkP, "x"), 0, 200);
    const int top = root->GetCurrentY();
    TStorageObjectText* text = AddText(pkBlockquote, "aaaa bbbb cccc");
    LayOut(text, 0, 110);
    // Between 15 and 95: 80 pixels, so "aaaa bbbb " fits and "cccc" wraps.
    EXPECT_EQ(Ranges(text), "0-9 10-14");
    const auto& pieces = text->GetManipulationObjects();
    const int height = 16 + 2 * 16 + 16;
    EXPECT_EQ(pieces[2]->GetRect(), TRect(0, top, 15, top + height));
    EXPECT_EQ(pieces[3]->GetRect(), TRect(95, top, 110, top + height));
    EXPECT_EQ(Lines(text)[1]->GetRect(), TRect(15, top + 32, 95, top + 48));
    EXPECT_EQ(root->GetCurrentY(), top + height);
}

TEST_F(TextLayout, LargerWordMakesItsLineTaller)
{
    TStorageObjectText* text = AddText(pkP, "ab cd ef");
    // "cd" in FONT SIZE 3 (height -22 on the -16 base).
    for (int i = 3; i <= 4; ++i)
        text->GetCharData()[std::size_t(i)].fSizeCode = fsAbsolute + 3;
    LayOut(text, 0, 400);
    TMOText* line = Lines(text).at(0);
    EXPECT_EQ(line->GetRect().Height(), 22);
    EXPECT_EQ(line->GetBaseline(), 22 - 5);
}

TEST_F(TextLayout, LineIsAsHighAsItsOwnCharacters)
{
    // A line break in a larger font ends its line before it counts, and the
    // line after it starts from its own first character: neither is taller.
    TStorageObjectText* text = AddText(pkP, "aa\rbb");
    text->GetCharData()[2].fSizeCode = fsAbsolute + 3;
    LayOut(text, 0, 400);
    EXPECT_EQ(Lines(text).at(0)->GetRect().Height(), 16);
    EXPECT_EQ(Lines(text).at(1)->GetRect().Height(), 16);
}

TEST_F(TextLayout, LineBreakReachesTheRightEdge)
{
    TStorageObjectText* text = AddText(pkP, "ab\rcd");
    LayOut(text, 0, 100);
    TStorageObject* lineBreak = text->GetCharData()[2].fObject;
    const TRect box = lineBreak->GetManipulationObjects().front()->GetRect();
    EXPECT_EQ(box, TRect(16, kTop, 100, kTop + 16));
}

namespace
{

struct TRelayoutCase {
    const char* what;
    int kind;
    const char* chars;
};

const TRelayoutCase kRelayoutCases[] = {
    {"words", pkP, "abc def gh ijklm n"},
    {"one short line", pkP, "abc"},
    {"an over-wide word", pkP, "abcdefgh ij"},
    {"line breaks", pkP, "ab cd\ref\r"},
    {"preformatted lines", pkPre, "ab cd\ref gh\r"},
    {"an inline element", pkP, "ab\x1b cd"},
    {"a block quote", pkBlockquote, "abc def gh"},
};

// The widths of the layouts one after another; a change comes before some.
struct TRelayoutStep {
    int width;
    int change; // the number of the change made before, or -1
};

const TRelayoutStep kRelayoutSteps[] = {
    {80, -1}, {80, -1}, {40, -1}, {200, -1}, {200, 0}, {24, -1},
    {24, 1},  {32, -1}, {6, -1},  {200, -1}, {33, 2},  {33, -1},
};

// A larger first character, letters for the blanks (the sentinel stays),
// a preformatted text.
void MakeChange(TStorageObjectText* text, int change)
{
    if (change == 0) {
        text->GetCharData()[0].fSizeCode = fsAbsolute + 3;
    } else if (change == 1) {
        TTextChars& chars = text->GetText();
        std::replace(chars.begin(), chars.end() - 1, ' ', 'x');
    } else {
        text->SetParagraphKind(pkPre);
    }
}

} // namespace

// A text laid out again, at another width or the same, after a change of
// its formats, characters or kind or none, is what a layout that measures
// every character makes: its twin's, whose records count a change before
// each layout.
TEST_F(TextLayout, LayoutAgainEqualsAMeasuringLayout)
{
    for (const TRelayoutCase& c : kRelayoutCases) {
        TStorageObjectText* text = AddText(c.kind, c.chars);
        TStorageObjectText* twin = AddText(c.kind, c.chars);
        for (const TRelayoutStep& step : kRelayoutSteps) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(step.width));
            if (step.change >= 0) {
                MakeChange(text, step.change);
                MakeChange(twin, step.change);
            }
            root->GetChildren() = {text};
            LayOut(text, 0, step.width);
            root->GetChildren() = {twin};
            twin->GetCharData().NoteChange();
            LayOut(twin, 0, step.width);
            EXPECT_EQ(Pieces(text), Pieces(twin));
        }
        root->GetChildren().clear();
        delete text;
        delete twin;
    }
}

// The edits of the reflow table: at a position, insert the character or
// delete the character there.
struct TEditCase {
    const char* what;
    const char* chars;
    int width;
    int at;
    char insert;  // 0: delete the character at `at`
    bool inPlace; // repainted in place, without the container
};

const char kParagraph[] = "aaa bb cccc d eee ffff gg hhh"; // 29 characters, 80 pixels per line

const TEditCase kEditCases[] = {
    {"insert at the start", kParagraph, 80, 0, 'x', true},
    {"insert in the middle", kParagraph, 80, 14, 'x', true},
    {"insert at the end", kParagraph, 80, 29, 'x', true},
    // "aa bb cccc " now fills the first line and the text needs a line less.
    {"delete at the start", kParagraph, 80, 0, 0, false},
    {"delete in the middle", kParagraph, 80, 15, 0, true},
    // "hh" now fits on the line above: the last line goes.
    {"delete at the end", kParagraph, 80, 28, 0, false},
    {"insert a blank that splits a word", kParagraph, 80, 9, ' ', true},
    {"insert that pushes a word down", "aaaa bbbb cc dd", 80, 3, 'x', true},
    {"delete in the first line", "aaa bbb cccc ddd e", 64, 0, 0, true},
    {"insert that outgrows the lines", "aaaa bbb", 64, 0, 'x', false},
    {"delete the only character of the last line", "aaaa b", 40, 5, 0, false},
    // The break's box moves with the line's pen, which starts at the left edge.
    {"insert before a line break", "aa bb\rcc", 80, 1, 'x', true},
    {"type into an empty text", "", 80, 0, 'x', true},
    {"delete the only character", "x", 80, 0, 0, true},
    {"delete in a full line", "aaaa bbbb cc", 80, 5, 0, true},
    {"delete so the last word fits above", "aaaa bbb ccc", 88, 9, 0, false},
};

TEST_F(TextLayout, ReflowEqualsFreshLayout)
{
    for (const TEditCase& c : kEditCases) {
        SCOPED_TRACE(c.what);
        LayOut(AddText(pkP, "first"), 0, 400);
        TStorageObjectText* text = AddText(pkP, c.chars);
        LayOut(text, 0, c.width);
        const int countBefore = int(text->GetManipulationObjects().size());
        window.log.clear();

        text->SetCaret(c.at);
        if (c.insert != 0) {
            TCharData format = text->GetCharData()[std::size_t(c.at)];
            format.fObject = nullptr;
            text->InsertChar(c.at, c.insert, format);
            text->Reflow(+1);
        } else {
            text->EraseChars(c.at, c.at + 1);
            text->Reflow(-1);
        }
        EXPECT_EQ(!LaidOutThroughContainer(), c.inPlace);
        const std::string reflowed = Pieces(text);

        root->SetCurrentY(text->GetTop());
        text->Layout(0, c.width);
        EXPECT_EQ(reflowed, Pieces(text));
        if (c.inPlace) {
            EXPECT_EQ(int(text->GetManipulationObjects().size()), countBefore);
        }
        for (TStorageObject* child : root->GetChildren())
            delete child;
        root->GetChildren().clear();
    }
}

TEST_F(TextLayout, ReflowRefillsOnlyUpToTheFirstUnchangedLine)
{
    // Ten lines of "aaa bbb " (64 pixels each), characters 8k to 8k + 7.
    std::string chars;
    for (int i = 0; i < 10; ++i)
        chars += "aaa bbb ";
    TStorageObjectText* text = AddText(pkP, chars);
    LayOut(text, 0, 64);
    ASSERT_EQ(Lines(text).size(), 10u);
    window.log.clear();
    window.screen.ClearLog();

    // Line 5 becomes "aa bbb ", which still holds no more.
    text->SetCaret(41);
    text->EraseChars(41, 42);
    text->Reflow(-1);
    EXPECT_FALSE(LaidOutThroughContainer());
    // Lines 4 and 5 were refilled and line 6 stopped the loop; each line
    // painted copies its box to the client device once.
    const auto blits = window.screen.CallsNamed("BitBlt");
    int linesPainted = 0;
    for (const auto& call : blits)
        if (call.args.size() >= 4 && call.args[2] == 64 && call.args[3] == 16)
            ++linesPainted;
    EXPECT_EQ(linesPainted, 3);
    EXPECT_EQ(Lines(text)[6]->GetFirst(), 47);
    EXPECT_EQ(Lines(text)[9]->GetFirst(), 71);
    EXPECT_EQ(Lines(text)[9]->GetLast(), 79);
}

TEST_F(TextLayout, ReflowAfterSizeChangeShiftsTheElementsBelow)
{
    TStorageObjectText* text = AddText(pkP, "aaaa bbb");
    TStorageObjectText* next = AddText(pkP, "next");
    LayOut(text, 0, 64);
    LayOut(next, 0, 64);
    const int nextTop = next->GetTop();
    text->SetCaret(0);
    text->InsertChar(0, 'x', text->GetCharData()[0]);
    text->Reflow(+1);
    EXPECT_EQ(Ranges(text), "0-5 6-9");
    EXPECT_EQ(next->GetTop(), nextTop + 16);
}

TEST_F(TextLayout, PaintsThePiecesThatMeetTheClip)
{
    TStorageObjectText* text = AddText(pkP, "aaaa bbbb cccc");
    LayOut(text, 0, 80);
    ASSERT_EQ(Lines(text).size(), 2u);
    TTestDC dc(400, 300);
    // The clip meets only the second line (kTop + 16 to kTop + 32).
    text->Paint(dc, TRect(0, kTop + 20, 400, kTop + 24));
    std::vector<TRect> copied;
    for (const auto& call : dc.CallsNamed("BitBlt"))
        if (call.surface == 0)
            copied.push_back(TRect(call.args[0], call.args[1], call.args[0] + call.args[2],
                                   call.args[1] + call.args[3]));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0], Lines(text)[1]->GetRect());
}

TEST_F(TextLayout, HitTestsAskTheInlineElementsFirst)
{
    TStorageObjectText* text = AddText(pkP, "ab\r");
    LayOut(text, 0, 100);
    TStorageObject* lineBreak = text->GetCharData()[2].fObject;
    // Move the break's box away from the lines: the text still answers for it.
    lineBreak->MoveBoxTo(500, 500);
    EXPECT_TRUE(text->ContainsPoint(TPoint(510, 505)));
    EXPECT_TRUE(text->IntersectsRect(TRect(505, 505, 520, 520)));
    EXPECT_TRUE(text->ContainsPoint(TPoint(5, kTop + 5)));
    EXPECT_FALSE(text->ContainsPoint(TPoint(300, 300)));
    EXPECT_EQ(text->MeasureLines(4, 99), 200);
}

// Every insertion and every deletion, in texts with a word in a larger font
// that wraps to the start of a line, with a line break, and plain: the
// reflow always leaves what a fresh layout makes.
TEST_F(TextLayout, ReflowEqualsFreshLayoutAtEveryPosition)
{
    struct {
        int kind;
        const char* chars;
        int bigFrom, bigTo; // characters in FONT SIZE 3 (11 pixels wide, 22 high)
    } const texts[] = {
        {pkP, "aa bb cc dd ee ff", 6, 8},
        // A line break in the larger font: the line after it is as high as
        // its own characters.
        {pkP, "aa\rbb cc dd\ree", 2, 3},
        {pkP, "aaa bb\rc ddd eeee f", -1, -1},
        {pkP, "aaa bb cccc d eee ffff gg hhh", -1, -1},
        {pkPre, "ab cd\ref\r\rgh ij", -1, -1},
        {pkH2, "aaa bb cc d ee", -1, -1},
        // A word wider than the line ("cccc", 56 pixels) widens the element.
        {pkH2, "aaa bb cccc d", -1, -1},
    };
    for (const auto& t : texts) {
        const int length = int(std::string(t.chars).size());
        for (int at = 0; at <= length; ++at) {
            for (bool insert : {true, false}) {
                if (!insert && at == length)
                    continue;
                SCOPED_TRACE(std::string(t.chars) + (insert ? " insert at " : " delete at ") +
                             std::to_string(at));
                TStorageObjectText* text = AddText(t.kind, t.chars);
                for (int i = t.bigFrom; i >= 0 && i < t.bigTo; ++i)
                    text->GetCharData()[std::size_t(i)].fSizeCode = fsAbsolute + 3;
                LayOut(text, 0, 48);
                text->SetCaret(at);
                if (insert) {
                    TCharData format = text->GetCharData()[std::size_t(at)];
                    format.fObject = nullptr; // typed text takes the format, never the element
                    text->InsertChar(at, 'x', format);
                    // Callers reflow before moving the caret past what they
                    // typed; one that moves it first gets the same lines.
                    text->SetCaret(at + (at % 2));
                    text->Reflow(+1);
                } else {
                    text->EraseChars(at, at + 1);
                    text->Reflow(-1);
                }
                const std::string reflowed = Pieces(text);
                root->SetCurrentY(text->GetTop());
                text->Layout(0, 48);
                EXPECT_EQ(reflowed, Pieces(text));
                root->GetChildren().clear();
                delete text;
            }
        }
    }
}
