// Text line pieces on the test device (page font 16 high, descent 4, every
// character 8 pixels wide): what a line draws for links, targets, the
// selection and an inline element, raw HTML, printers; the character under a
// position and the caret before a character with its scrolling.
#include "document/TAppServices.h"
#include "document/TManipulationObject.h"
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectMain.h"
#include "settings/TAppData.h"
#include "settings/TFontBuilder.h"
#include "shell/kvadViewWidget.h"
#include "support/TElementTestTree.h"
#include "support/TTestDC.h"
#include "support/TTextEditFixture.h"
#include "text/TMOText.h"
#include "text/TStorageObjectText.h"
#include "view/kvadWindowView.h"

#include <QTest>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

constexpr COLORREF kPageText = RGB(0, 0, 128);
constexpr COLORREF kLink = RGB(0, 0, 255);
constexpr COLORREF kTarget = RGB(0, 128, 0);

// An inline picture 10 by 12 that draws an ellipse where the line's pen
// stands and moves the pen past itself, as inline elements do.
class TInlineBox : public TStorageObject
{
  public:
    TInlineBox(TStorageObject* parent, TViewServices* view) : TStorageObject(parent, view)
    {
        fManipulationObjects.push_back(new TManipulationObject(view));
    }
    TElementKind GetKind() override { return ekImage; }
    TSize GetExtent() override { return TSize(10, 12); }
    void Paint(TDC& lineDC, const TRect&) override
    {
        const TPoint at = lineDC.GetCurrentPosition();
        lineDC.Ellipse(TRect(at.x, 0, at.x + 10, 12));
        lineDC.MoveTo(at.x + 10, at.y);
    }
};

class TOvertypeBar : public TTipStatusBar
{
  public:
    void SetText(const std::string&) override {}
    std::string GetText() const override { return ""; }
    void SetHintText(const std::string&) override {}
    bool IsOvertype() const override { return true; }
};

class TextPieces : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        TAppData::ResetForTesting();
        TAppData::Set(sidFontCacheSize, 12);
        TFontBuilder::Configure("Times New Roman", "Courier New", -16);
        view.SetWindow(&window);
        root = view.GetRoot();
        root->SetTextColor(kPageText);
        root->SetLinkColor(kLink);
        root->SetTargetColor(kTarget);
    }
    void TearDown() override
    {
        StatusBar = nullptr;
        view.SetWindow(nullptr);
        TAppData::ResetForTesting();
    }

    // A text of kind on the page holding chars; ESC carries an inline box.
    TStorageObjectText* AddText(int kind, const std::string& chars)
    {
        auto* text = new TStorageObjectText(root, &view, kind);
        root->GetChildren().push_back(text);
        for (char c : chars) {
            TCharData format = text->GetCharData().back();
            format.fObject = c == 27 ? new TInlineBox(text, &view) : nullptr;
            text->AppendChar(c, format);
        }
        return text;
    }

    static void LayOut(TStorageObjectText* text, int left, int right, int top = 10)
    {
        TSOLayout* root = dynamic_cast<TSOLayout*>(text->GetParent());
        root->SetEdges(left, right);
        root->SetCurrentY(top);
        text->Layout(left, right);
    }

    static TMOText* Line(TStorageObjectText* text, int n = 0)
    {
        return text->GetManipulationObjects()
            .at(TStorageObjectText::kFirstLinePiece + n)
            ->AsMOText();
    }

    // What the line drew on its own surface: text with its pen x and
    // colours, inversions and the inline element's ellipse.
    static std::string Drawing(const TTestDC& dc)
    {
        std::ostringstream out;
        for (const TTestDC::TCall& call : dc.Calls()) {
            if (call.surface != 1)
                continue;
            if (call.name == "TextOut" || call.name == "ExtTextOut") {
                out << call.name << " \"" << call.text << "\" at " << call.position.x << " in "
                    << std::hex << call.textColor;
                if (call.name == "ExtTextOut") {
                    out << " on " << call.bkColor << std::dec << " opaque";
                    for (std::size_t i = 3; i < call.args.size(); ++i)
                        out << " " << call.args[i];
                }
                out << std::dec << "\n";
            } else if (call.name == "InvertRect" || call.name == "Ellipse") {
                out << call.name;
                for (int a : call.args)
                    out << " " << a;
                out << "\n";
            }
        }
        return out.str();
    }

    // The boxes (x, y, width, height) of the copies from a line's surface
    // to the screen: a line reaches the screen only through them.
    static std::vector<std::vector<int>> ScreenCopies(const TTestDC& dc)
    {
        std::vector<std::vector<int>> boxes;
        for (const auto& call : dc.CallsNamed("BitBlt"))
            if (call.surface == 0)
                boxes.emplace_back(call.args.begin(), call.args.begin() + 4);
        return boxes;
    }

    TCaretTestWindow window;
    kvadWindowView view;
    TStorageObjectMain* root = nullptr;
};

} // namespace

TEST_F(TextPieces, PaintsLinkSelectionAndInlineElement)
{
    // "ab cd ef" ESC "g": "cd" is a link, "ef" and the picture are selected.
    TStorageObjectText* text = AddText(pkP, "ab cd ef\x1bg");
    auto* link = new TStorageObjectAnchor(text, &view);
    text->SetLink(3, 5, link);
    text->SetSelectedBit(6, 9);
    LayOut(text, 20, 400);
    TMOText* line = Line(text);
    ASSERT_EQ(line->GetFirst(), 0);
    ASSERT_EQ(line->GetLast(), 10);

    TTestDC dc(640, 480);
    line->Paint(dc);
    EXPECT_EQ(Drawing(dc), "TextOut \"ab \" at 0 in 800000\n"
                           "TextOut \"cd\" at 24 in ff0000\n"
                           "TextOut \" \" at 40 in 800000\n"
                           "ExtTextOut \"ef\" at 48 in ffffff on 0 opaque 48 0 64 16\n"
                           "Ellipse 64 0 74 12\n"
                           "InvertRect 64 0 74 16\n"
                           "TextOut \"g \" at 74 in 800000\n");
    // Every text drawn on the baseline, the whole line copied once to its box.
    for (const auto& call : dc.CallsNamed("TextOut"))
        EXPECT_EQ(call.position.y, 12);
    EXPECT_EQ(ScreenCopies(dc), (std::vector<std::vector<int>>{{20, 10, 380, 16}}));
}

TEST_F(TextPieces, TargetAndAdjacentLinksChooseTheirColoursAfresh)
{
    TStorageObjectText* text = AddText(pkP, "abcde");
    auto* target = new TStorageObjectAnchor(text, &view);
    target->GetName() = "top";
    auto* link = new TStorageObjectAnchor(text, &view);
    text->SetLink(0, 2, target);
    text->SetLink(2, 4, link);
    LayOut(text, 0, 400);
    TTestDC dc(640, 480);
    Line(text)->Paint(dc);
    EXPECT_EQ(Drawing(dc), "TextOut \"ab\" at 0 in 8000\n"
                           "TextOut \"cd\" at 16 in ff0000\n"
                           "TextOut \"e \" at 32 in 800000\n");
}

TEST_F(TextPieces, CentredLineStartsAtItsOffset)
{
    TStorageObjectText* text = AddText(pkP, "abcd");
    text->SetCentered(1);
    LayOut(text, 0, 100);
    TTestDC dc(640, 480);
    Line(text)->Paint(dc);
    EXPECT_EQ(Drawing(dc), "TextOut \"abcd \" at 34 in 800000\n");
}

TEST_F(TextPieces, RawHtmlIsBlackOnWhite)
{
    root->SetBackgroundColor(RGB(0, 0, 128));
    root->SetTextColor(RGB(255, 255, 0));
    TStorageObjectText* text = AddText(pkRawHtml, "<b>x");
    LayOut(text, 0, 400);
    TTestDC dc(640, 480);
    Line(text)->Paint(dc);
    const auto fills = dc.CallsNamed("Rectangle");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].brush, TBrush::White());
    EXPECT_EQ(Drawing(dc), "TextOut \"<b>x \" at 0 in 0\n");
    // The surface reaches the screen: the whole line copied once to its box.
    EXPECT_EQ(ScreenCopies(dc), (std::vector<std::vector<int>>{{0, 10, 400, 16}}));
    EXPECT_FALSE(Line(text)->IsPainting());
}

TEST_F(TextPieces, PrinterGetsNoText)
{
    TStorageObjectText* text = AddText(pkP, "abc");
    LayOut(text, 0, 400);
    TTestDC printer(640, 480, true);
    Line(text)->Paint(printer);
    EXPECT_TRUE(printer.Calls().empty());
}

TEST_F(TextPieces, PointToIndex)
{
    TStorageObjectText* text = AddText(pkP, "abcdefgh\x1bij");
    LayOut(text, 10, 400);
    TMOText* line = Line(text);
    const int y = line->GetRect().top + 4;
    struct {
        int x;
        bool nearest;
        int index;
    } const cases[] = {
        {48, true, 5}, // three quarters across character 4 (42 to 50)
        {44, true, 4}, // a quarter across
        {48, false, 4}, {10, false, 0},   {76, true, 8}, // the picture spans 74 to 84
        {80, true, 9},  {1000, true, 11}, // past the end: the line's last character, the sentinel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(line->PointToIndex(TPoint(c.x, y), c.nearest), c.index);
    }
}

TEST_F(TextPieces, IndexToCaretInInsertAndOvertypeMode)
{
    TStorageObjectText* text = AddText(pkP, "abc\x1b");
    LayOut(text, 10, 400);
    TMOText* line = Line(text);
    EXPECT_EQ(line->IndexToCaret(2), TPoint(26, 10));
    EXPECT_EQ(window.caretSize, TSize(2, 16));
    EXPECT_EQ(window.caretPos, TPoint(26, 10));

    TOvertypeBar bar;
    StatusBar = &bar;
    line->IndexToCaret(2);
    EXPECT_EQ(window.caretSize, TSize(8, 16)); // as wide as the character after it
    line->IndexToCaret(3);
    EXPECT_EQ(window.caretSize, TSize(10, 16)); // the picture's box
}

TEST_F(TextPieces, IndexToCaretScrollsTheLineIntoView)
{
    TStorageObjectText* text = AddText(pkP, "abcdefgh");
    // Above the window: the line comes to 2 pixels below the window's top.
    LayOut(text, 0, 400, 100);
    window.yPos = 200;
    window.log.clear();
    Line(text)->IndexToCaret(0);
    EXPECT_EQ(window.log, (std::vector<std::string>{"CreateClientDC", "ScrollTo 0 98", "HideCaret",
                                                    "DestroyCaret", "ShowCaret"}));
    EXPECT_EQ(window.caretPos, TPoint(0, 2));

    // Below it: the line's bottom comes 2 pixels above the window's bottom.
    LayOut(text, 0, 400, 400);
    window.yPos = 0;
    window.log.clear();
    Line(text)->IndexToCaret(0);
    EXPECT_EQ(window.log.at(1), "ScrollTo 0 118");

    // Across: only a caret outside the part of the page shown scrolls.
    LayOut(text, 400, 800, 100);
    window.xPos = 300;
    window.yPos = 90;
    window.log.clear();
    EXPECT_EQ(Line(text)->IndexToCaret(6), TPoint(448, 100));
    EXPECT_EQ(window.log.at(1), "ScrollTo 300 90");
    EXPECT_EQ(window.log.at(2), "HideCaret");
    EXPECT_EQ(window.caretPos, TPoint(148, 10));
    window.xPos = 0;
    window.log.clear();
    Line(text)->IndexToCaret(6);
    EXPECT_EQ(window.log.at(2), "ScrollTo 448 90");
}

TEST_F(TextPieces, MeasuresWithTheDefaultFont)
{
    TStorageObjectText* text = AddText(pkP, "abc");
    LayOut(text, 10, 400);
    TMOText* line = Line(text);
    // The System font of a fresh device: cell 16, ascent 12, 8-pixel characters.
    EXPECT_EQ(line->MeasureLineHeight(), 16);
    EXPECT_EQ(line->GetRect(), TRect(10, 10, 400, 27));
    EXPECT_EQ(line->GetAscent(), 12);
    line->Measure();
    EXPECT_EQ(line->GetRect(), TRect(10, 10, 10 + 32, 26));
    EXPECT_EQ(line->GetCursor(), crIBeam);
}

// In the program: the view's paint draws the lines into the window's back
// buffer with the real fonts, and typing repaints the line there at once.
TEST(TextInTheProgram, LinesAppearInTheViewsBackBuffer)
{
    TAppData::ResetForTesting();
    TAppData::Set(sidFontCacheSize, 12);
    TFontBuilder::Configure("Times New Roman", "Courier New", -16);
    kvadViewWidget widget(std::make_unique<kvadWindowView>());
    widget.resize(400, 300);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    kvadWindowView* view = widget.View();
    TStorageObjectMain* root = view->GetRoot();
    root->SetBackgroundColor(RGB(255, 255, 255));
    root->SetTextColor(RGB(0, 0, 0));
    auto* text = new TStorageObjectText(root, view, pkP);
    root->GetChildren().push_back(text);
    for (char c : std::string("Hello"))
        text->AppendChar(c, text->GetCharData().back());
    view->RequestLayout();
    widget.Invalidate(true);
    widget.UpdateWindow();

    TMOText* line =
        text->GetManipulationObjects().at(TStorageObjectText::kFirstLinePiece)->AsMOText();
    ASSERT_NE(line, nullptr);
    const TRect box = line->GetRect();
    ASSERT_GT(box.Height(), 10);
    // Dark pixels (the glyphs) between two x positions of the line.
    auto inked = [&](int from, int to) {
        int count = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = from; x < to; ++x)
                if (widget.BackBuffer().pixelColor(x, y).lightness() < 128)
                    ++count;
        return count;
    };
    const int end = line->IndexToCaret(5).x; // where "Hello" ends
    EXPECT_GT(inked(box.left, end), 20);
    EXPECT_EQ(inked(end + 1, end + 60), 0);

    // Typing after the word repaints the line in the back buffer at once.
    for (int i = 0; i < 4; ++i) {
        const int at = 5 + i;
        text->InsertChar(at, 'W', text->GetCharData()[std::size_t(at)]);
        text->SetCaret(at);
        text->Reflow(+1);
    }
    EXPECT_GT(inked(end + 1, end + 60), 20);
    TAppData::ResetForTesting();
}
