// Lists and list items: the exact bytes of both writers for every kind, type
// and attribute; numbering and marker styles at layout (START, VALUE, item
// TYPEs, nested bullets); letters and roman numerals; layout positions and
// marker drawing on the test device; deletion through the container (the
// following items move up and are renumbered, an emptied list goes next); the
// list and item commands, the properties seam with the new-list defaults, and
// the mouse.
#include "document/TContextMenu.h"
#include "document/TStorageObjectHR.h"
#include "document/TStorageObjectList.h"
#include "document/TStorageObjectListItem.h"
#include "document/TStorageObjectMain.h"
#include "platform/MessageBox.h"
#include "resources/TMenuResource.h"
#include "settings/TAppData.h"
#include "settings/TFontBuilder.h"
#include "support/TElementTestTree.h"
#include "support/TTestDC.h"
#include "support/TTestElementDialogs.h"
#include "support/TTestElementMenus.h"
#include "text/TStorageObjectText.h"
#include "view/kvadWindowView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// Reaches the marker's private roman formatter.
class TListMarkerTest : public ::testing::Test
{
  protected:
    // TEST_F derives a new class from the fixture for each test, and C++ friendship is not
    // inherited. The call to the private function therefore has to be made from a member of this
    // class, which the tests inherit.
    static int Roman(int value, std::string* out, bool upper)
    {
        return TMOListItem::FormatRoman(value, out, upper);
    }
};

namespace
{

// Content of a list item: a block of a set height that takes its place in the
// flow like a text would.
class TBlock : public TStorageObject
{
  public:
    // Creates the one piece that Layout later places by index 0; Layout relies on it being there.
    TBlock(TStorageObject* parent, kvadWindowView* view, int height)
        : TStorageObject(parent, view), fHeight(height)
    {
        fManipulationObjects.push_back(new TManipulationObject(view));
    }
    // The height is fixed, so the block takes the full width between left and right and returns
    // its lower edge. The parent must be a TSOLayout, because the position comes from its current
    // y.
    int Layout(int left, int right) override
    {
        auto* parent = dynamic_cast<TSOLayout*>(fParent);
        const int y = parent->GetCurrentY();
        SetRect(left, y, right, y + fHeight);
        fManipulationObjects[0]->SetRect(TRect(left, y, right, y + fHeight));
        // Moves the flow below the block. Without this step the next sibling would start at the
        // same y, and the item around the block would measure no content height.
        parent->SetCurrentY(y + fHeight);
        return y + fHeight;
    }
    TSize GetExtent() override { return GetRect().Size(); }
    int GetTop() override { return GetRect().top; }
    int GetBottom() override { return GetRect().bottom; }

  private:
    int fHeight;
};

// A view that counts the requests to delete the selected element next.
class TListTestView : public kvadWindowView
{
  public:
    // Counts and agrees, but deletes nothing. A test that wants the follow-up deletion compares
    // the counter before and after and carries the deletion out itself.
    bool RequestDelete() override
    {
        ++deleteRequests;
        return true;
    }
    int deleteRequests = 0;
};

class ListTest : public ::testing::Test
{
  protected:
    // The expected pixel values in this file rest on this setup: the 15-pixel list margin comes
    // from the default settings and the 20-pixel text lines from the font configured here.
    void SetUp() override
    {
        TAppData::ResetForTesting();
        // Every setting at its default: list margin 15, "Close LI" on.
        TAppData::LoadFile("/nonexistent/quillfen-list-test.ini");
        // The base font is 20 high with 10-pixel characters on the test
        // device; the window's own font (System) 16 high, the system fixed
        // font 15 high.
        TFontBuilder::Configure("Times New Roman", "Courier New", -20);
        fView.SetWindow(&window);
    }
    // The runners, the tracker and the message box handler are lambdas that capture locals of a
    // test by reference. They have to go before the next test, when those locals no longer exist.
    void TearDown() override
    {
        TTestElementDialogs::SetListRunner(nullptr);
        TTestElementMenus::SetTracker(nullptr);
        SetMessageBoxHandler(nullptr);
        fView.SetWindow(nullptr);
        TAppData::ResetForTesting();
    }

    TStorageObjectMain& Root() { return *fView.GetRoot(); }
    // Appends a list straight to the parent's children, with no layout and no command involved.
    // The -1 defaults stand for an attribute that is not set: the writer then leaves out TYPE and
    // START, and an OL counts from 1.
    TStorageObjectList* AddList(TSOLayout* parent, int kind, int type = -1, int start = -1)
    {
        auto* list = new TStorageObjectList(parent, &fView);
        list->SetListKind(kind);
        list->SetType(type);
        list->SetStart(start);
        parent->GetChildren().push_back(list);
        return list;
    }
    // The parent is any TSOLayout, so an item can also hang directly from the root. The item kind
    // is not matched to the list's kind here: a caller that builds a DL passes ikDT or ikDD
    // itself.
    TStorageObjectListItem* AddItem(TSOLayout* list, int itemKind = ikLI, int type = -1,
                                    int value = -1)
    {
        auto* item = new TStorageObjectListItem(list, &fView);
        item->SetItemKind(itemKind);
        item->SetType(type);
        item->SetValue(value);
        list->GetChildren().push_back(item);
        return item;
    }
    // Gives the parent content of a known height, so the positions a test expects can be added up
    // by hand.
    TBlock* AddBlock(TSOLayout* parent, int height)
    {
        auto* block = new TBlock(parent, &fView, height);
        parent->GetChildren().push_back(block);
        return block;
    }
    // Lays list out at the top of the page, y 40, between 15 and 385.
    void LayOut(TStorageObject* element)
    {
        // Layout takes its start from the root's current y, so this must come first. Every call
        // starts again at 40: a second list, or the same list laid out twice, lands at the same
        // height whatever else the root holds.
        Root().SetCurrentY(40);
        element->ResetLayout();
        element->Layout(15, 385);
    }

    // Declared before fView, so it is built first and destroyed last; SetUp hands its address to
    // the view.
    TElementsTestWindow window{TSize(400, 300)};
    TListTestView fView;
};

// The column starts at a value other than 0 so that the check afterwards proves the writer reset
// it. The checks are EXPECT because ASSERT cannot be used in a function that returns a value, and
// the text is still returned for comparison after a failure.
std::string Write(TStorageObject& element, int columnBefore = 37)
{
    std::ostringstream out;
    int column = columnBefore;
    EXPECT_EQ(element.WriteHtml(out, "", column), 0);
    EXPECT_EQ(column, 0);
    return out.str();
}

// --- Writers ------------------------------------------------------------------------

class ListWriterTest : public ListTest
{
  protected:
    // Lists pile up under the root during a test. That does no harm to the byte comparisons, since
    // each one writes a single list and not the page.
    TStorageObjectList* Top(int kind, int type = -1, int start = -1)
    {
        return AddList(&Root(), kind, type, start);
    }
};

// Two parts: a table of hand-made trees with their exact bytes, then a loop that puts each TYPE
// word on a list and on its item.
TEST_F(ListWriterTest, BytesForEveryKindTypeAndAttribute)
{
    struct TCase {
        const char* what;
        // A function and not a finished list, because the fixture's helpers need the running test
        // and each tree is built just before it is written.
        std::function<TStorageObjectList*()> build;
        const char* bytes;
        int closeLI;
    };
    const TCase cases[] = {
        {"an empty UL", [&] { return Top(lkUL); }, "\n<UL>\n\n</UL>\n", 1},
        {"an unknown TYPE is left out", [&] { return Top(lkOL, 9); }, "\n<OL>\n\n</OL>\n", 1},
        {"TYPE, START and the extra attributes",
         [&] {
             TStorageObjectList* list = Top(lkOL, ltLowerAlpha, 3);
             *list->GetExtraAttributes() = "COMPACT ID = \"x\"";
             return list;
         },
         "\n<OL TYPE = \"a\" START = \"3\" COMPACT ID = \"x\">\n\n</OL>\n", 1},
        {"START 0 and negative START are written",
         [&] {
             // -5 and 0 are both real START values, so the writer may not treat everything below 1
             // as missing. The inner list sits inside an item, which shows its tags breaking the
             // line between the item's opening and closing tags.
             TStorageObjectList* list = Top(lkOL, -1, -5);
             AddItem(AddList(AddItem(list), lkOL, -1, 0));
             return list;
         },
         "\n<OL START = \"-5\">\n\n  <LI>\n<OL START = \"0\">\n\n  "
         "<LI></LI>\n</OL>\n</LI>\n</OL>\n",
         1},
        {"items with their TYPE, VALUE and extra attributes",
         [&] {
             TStorageObjectList* list = Top(lkUL);
             AddItem(list);
             TStorageObjectListItem* item = AddItem(list, ikLI, ltSquare, 7);
             *item->GetExtraAttributes() = "CLASS = \"x\"";
             return list;
         },
         "\n<UL>\n\n  <LI></LI>\n  <LI TYPE = \"SQUARE\" VALUE = \"7\" CLASS = "
         "\"x\"></LI>\n</UL>\n",
         1},
        {"definition items",
         [&] {
             TStorageObjectList* list = Top(lkDL);
             AddItem(list, ikDT);
             AddItem(list, ikDD);
             return list;
         },
         "\n<DL>\n\n  <DT></DT>\n  <DD></DD>\n</DL>\n", 1},
        {"without Close LI no closing tags",
         [&] {
             TStorageObjectList* list = Top(lkDL);
             AddItem(list, ikDT);
             AddItem(list, ikDD);
             // An LI inside a DL is written as it stands; the writer does not turn it into a DT or
             // DD to suit the list.
             AddItem(list, ikLI, -1, 2);
             return list;
         },
         "\n<DL>\n\n  <DT>\n  <DD>\n  <LI VALUE = \"2\">\n</DL>\n", 0},
        {"an item's text starts at column 0",
         [&] {
             TStorageObjectList* list = Top(lkUL);
             TStorageObjectListItem* item = AddItem(list);
             auto* text = new TStorageObjectText(item, &fView, pkPlain);
             // The text is fed character by character with default attributes. The ampersand is in
             // it to show that item content is escaped on the way out.
             for (char c : std::string("Apple & pie"))
                 text->AppendChar(c, TCharData());
             item->GetChildren().push_back(text);
             return list;
         },
         "\n<UL>\n\n  <LI>Apple &amp; pie</LI>\n</UL>\n", 1},
        {"centred list and item",
         [&] {
             TStorageObjectList* list = Top(lkUL, ltCircle);
             // Centring changes the line breaks as well as adding tags: the list's CENTER tag
             // replaces the leading newline, nothing follows the last closing tag, and the blank
             // line after the opening UL tag is gone.
             list->SetCentered(1);
             AddItem(list)->SetCentered(1);
             return list;
         },
         "<CENTER>\n<UL TYPE = \"CIRCLE\">\n<CENTER>\n  <LI></LI></CENTER>\n</UL>\n</CENTER>", 1},
    };
    for (const TCase& c : cases) {
        // The writer reads this setting while it runs, so it is set for every case before the
        // write; no case depends on what the previous one left behind.
        TAppData::Set(sidCloseLI, c.closeLI);
        EXPECT_EQ(Write(*c.build()), c.bytes) << c.what;
    }

    // Indexed by type - 1, so the order must follow the type constants from ltDisc = 1 to
    // ltDecimal = 8. For example ltLowerAlpha is 5 and finds words[4], the small "a".
    const char* const words[] = {"DISC", "CIRCLE", "SQUARE", "A", "a", "I", "i", "1"};
    for (int type = ltDisc; type <= ltDecimal; ++type) {
        TStorageObjectList* list = Top(lkOL);
        list->SetType(type);
        AddItem(list)->SetType(type);
        EXPECT_EQ(Write(*list), std::string("\n<OL TYPE = \"") + words[type - 1] +
                                    "\">\n\n  <LI TYPE = \"" + words[type - 1] +
                                    "\"></LI>\n</OL>\n")
            << type;
    }
}

// --- Numbering -------------------------------------------------------------------

struct TItemSetup {
    // -1 means the attribute is absent, so {} is a plain item, {-1, 10} has just VALUE 10 and
    // {ltSquare} has just a TYPE.
    int type = -1;
    int value = -1;
};

// One list with its items and what layout should give them. A type or start of -1 means the list
// does not carry that attribute.
struct TNumberingCase {
    const char* what;
    int kind, type, start;
    std::vector<TItemSetup> items;
    // Expected marker style and number by item position. Both vectors need one entry for each
    // entry of items, because the checks index them with the item's index.
    std::vector<int> styles;
    std::vector<int> numbers;
};

TEST_F(ListTest, LayoutNumbersItemsAndChoosesStyles)
{
    // In an OL an item's number is its VALUE if it has one, otherwise the previous number plus
    // one, beginning with START or 1. START 5 gives 5 and 6, VALUE 10 gives 10, and the next item
    // 11. At INT_MAX the count stays put, since one more would overflow. In a UL or DL the number
    // remains 1 even with START or VALUE.
    const TNumberingCase cases[] = {
        {"an OL counts from 1", lkOL, -1, -1, {{}, {}, {}}, {8, 8, 8}, {1, 2, 3}},
        {"START, and VALUE restarts the count",
         lkOL,
         -1,
         5,
         {{}, {}, {-1, 10}, {}},
         {8, 8, 8, 8},
         {5, 6, 10, 11}},
        {"a VALUE may go back", lkOL, -1, -1, {{}, {-1, 1}, {}}, {8, 8, 8}, {1, 1, 2}},
        {"the list's TYPE", lkOL, ltUpperRoman, -1, {{}, {}}, {6, 6}, {1, 2}},
        {"an item's TYPE carries on in an OL",
         lkOL,
         -1,
         -1,
         {{}, {ltLowerAlpha}, {}},
         {8, 5, 5},
         {1, 2, 3}},
        {"a UL shows discs and no numbers", lkUL, -1, 5, {{}, {-1, 9}}, {1, 1}, {1, 1}},
        {"an item's TYPE carries on in a UL",
         lkUL,
         -1,
         -1,
         {{}, {ltSquare}, {}, {ltDisc}},
         {1, 3, 3, 1},
         {1, 1, 1, 1}},
        {"a DL gives neither", lkDL, ltSquare, 4, {{ltSquare, 3}, {}}, {-1, -1}, {1, 1}},
        {"the count stops at the largest number",
         lkOL,
         -1,
         INT_MAX - 1,
         {{}, {}, {}, {-1, INT_MAX}, {}},
         {8, 8, 8, 8, 8},
         {INT_MAX - 1, INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
        {"and starts from the smallest",
         lkOL,
         -1,
         INT_MIN,
         {{}, {}},
         {8, 8},
         {INT_MIN, INT_MIN + 1}},
    };
    for (const TNumberingCase& c : cases) {
        TStorageObjectList* list = AddList(&Root(), c.kind, c.type, c.start);
        std::vector<TStorageObjectListItem*> items;
        for (const TItemSetup& setup : c.items)
            items.push_back(AddItem(list, c.kind == lkDL ? ikDD : ikLI, setup.type, setup.value));
        // Numbers and styles are handed out during layout, so the items have nothing to compare
        // before this call.
        LayOut(list);
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->GetMarkerStyle(), c.styles[i]) << c.what << " item " << i;
            EXPECT_EQ(items[i]->GetNumber(), c.numbers[i]) << c.what << " item " << i;
        }
        // A deletion numbers the items again, the same way.
        list->Renumber();
        // Renumber must arrive at the same numbers from START and VALUE again, not count on from
        // the ones already stored. The check is limited to OLs, whose markers show the number.
        for (std::size_t i = 0; i < items.size() && c.kind == lkOL; ++i)
            EXPECT_EQ(items[i]->GetNumber(), c.numbers[i]) << c.what << " item " << i;
    }
}

// The style depends on the depth among nested ULs, modulo three. Four levels are built so that the
// cycle is seen to wrap: the fourth is a disc again.
TEST_F(ListTest, NestedBulletsCycleDiscCircleSquare)
{
    TSOLayout* parent = &Root();
    std::vector<TStorageObjectListItem*> items;
    for (int level = 0; level < 4; ++level) {
        TStorageObjectList* list = AddList(parent, lkUL);
        items.push_back(AddItem(list));
        // The next list goes inside the item just made, so each round is one level deeper.
        parent = items.back();
    }
    // A UL with its own TYPE and an OL below keep their own styles.
    TStorageObjectListItem* typed = AddItem(AddList(items[1], lkUL, ltDisc));
    // Hangs at the depth of items[3], where an untyped UL would show a disc; an OL takes the
    // decimal style instead.
    TStorageObjectListItem* ordered = AddItem(AddList(items[2], lkOL));
    // Laying out the outermost list is enough: it lays out its items, and they lay out the lists
    // inside them.
    LayOut(Root().GetChildren().front());
    EXPECT_EQ(items[0]->GetMarkerStyle(), ltDisc);
    EXPECT_EQ(items[1]->GetMarkerStyle(), ltCircle);
    EXPECT_EQ(items[2]->GetMarkerStyle(), ltSquare);
    EXPECT_EQ(items[3]->GetMarkerStyle(), ltDisc);
    // This list is as deep as the one holding items[2], where the cycle alone would give a square,
    // so the disc proves that TYPE wins over depth.
    EXPECT_EQ(typed->GetMarkerStyle(), ltDisc);
    EXPECT_EQ(ordered->GetMarkerStyle(), ltDecimal);
}

TEST_F(TListMarkerTest, RomanNumerals)
{
    // Covers the subtractive pairs (IV, IX, XL, XC, CD, CM), the long 888, and values beyond 3999,
    // where M is simply repeated: 4000 is MMMM. Negative numbers give a lone dash.
    struct TCase {
        int value;
        const char* upper;
    } const cases[] = {
        {1, "I"},
        {4, "IV"},
        {9, "IX"},
        {14, "XIV"},
        {40, "XL"},
        {49, "XLIX"},
        {90, "XC"},
        {99, "XCIX"},
        {104, "CIV"},
        {400, "CD"},
        {888, "DCCCLXXXVIII"},
        {900, "CM"},
        {1994, "MCMXCIV"},
        {2024, "MMXXIV"},
        {3000, "MMM"},
        {4000, "MMMM"},
        {3999, "MMMCMXCIX"},
        {-1, "-"},
        {-1994, "-"},
        {INT_MIN, "-"},
    };
    for (const auto& c : cases) {
        // Starts with other text to show that a nonzero value replaces the string. The lower-case
        // call below then writes over the upper-case result in the same way.
        std::string out = "old";
        EXPECT_EQ(Roman(c.value, &out, true), 1);
        EXPECT_EQ(out, c.upper) << c.value;
        EXPECT_EQ(Roman(c.value, &out, false), 1);
        // The expected lower-case form is derived from the upper-case one, so the table needs one
        // spelling for each value; the dash passes through unchanged.
        std::string lower = c.upper;
        for (char& ch : lower)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(out, lower) << c.value;
    }
    std::string kept = "ab";
    EXPECT_EQ(Roman(0, &kept, true), 1);
    EXPECT_EQ(kept, "ab0"); // 0 is appended, not put in place
    // With no string to write to, the formatter reports 0 instead of the 1 it returns elsewhere in
    // this test.
    EXPECT_EQ(Roman(5, nullptr, true), 0);
}

TEST_F(TListMarkerTest, MarkerTexts)
{
    // Letters follow (number - 1) mod 26 in unsigned arithmetic, so that even INT_MIN has a
    // defined result: INT_MIN - 1 wraps to 2147483647, which leaves 23, an X. A roman style turns
    // to plain digits at 100000 and for -100000, while 99999 is still spelt out. Disc and the
    // style -1 also give the plain number.
    struct TCase {
        int style, number;
        const char* text;
    } const cases[] = {
        {ltUpperAlpha, 1, "A"},
        {ltUpperAlpha, 26, "Z"},
        {ltUpperAlpha, 27, "A"}, // one letter only, never AA
        {ltLowerAlpha, 28, "b"},
        {ltUpperAlpha, 0, "V"}, // (0 - 1) mod 26 in unsigned 32 bits
        {ltLowerAlpha, -1, "u"},
        {ltUpperAlpha, INT_MAX, "W"},
        {ltUpperAlpha, INT_MIN, "X"},
        {ltUpperRoman, 104, "CIV"},
        {ltLowerRoman, 400, "cd"},
        {ltUpperRoman, 0, "0"},
        {ltUpperRoman, 99999, nullptr},   // 99 M and CMXCIX, checked below
        {ltUpperRoman, 100000, "100000"}, // too long a numeral: the number
        {ltLowerRoman, -100000, "-100000"},
        {ltDecimal, -12, "-12"},
        {ltDisc, 3, "3"},
        {-1, 7, "7"},
    };
    for (const auto& c : cases) {
        // A null text marks the one numeral too long to write in the table: 99 times M for 99000,
        // then CMXCIX for 999.
        const std::string expected =
            c.text != nullptr ? std::string(c.text) : std::string(99, 'M') + "CMXCIX";
        EXPECT_EQ(TMOListItem::MarkerText(c.style, c.number), expected)
            << c.style << " " << c.number;
    }
}

// --- Layout ----------------------------------------------------------------------

TEST_F(ListTest, UnorderedListPositions)
{
    // The heights add up from the top at 40: margin 15 to 55, the empty item 15 to 70, the
    // 40-pixel block to 110, the 10-pixel block plus one marker of 15 to 135, margin 15 to 150.
    TStorageObjectList* list = AddList(&Root(), lkUL);
    TStorageObjectListItem* empty = AddItem(list);
    TStorageObjectListItem* tall = AddItem(list);
    TBlock* content = AddBlock(tall, 40);
    TStorageObjectListItem* low = AddItem(list);
    AddBlock(low, 10);
    LayOut(list);

    // Collects the piece rectangles in their stored order. For a list that is the indent column
    // first, then the margin above, then the margin below.
    auto pieces = [](TStorageObject* e) {
        std::vector<TRect> rects;
        for (TManipulationObject* piece : e->GetManipulationObjects())
            rects.push_back(piece->GetRect());
        return rects;
    };
    // The margin above (15 high), the items right of the 15-pixel indent.
    EXPECT_EQ(pieces(list), (std::vector<TRect>{TRect(15, 55, 30, 135), TRect(15, 40, 385, 55),
                                                TRect(15, 135, 385, 150)}));
    // The list's rectangle surrounds the content area, 15 to 385 by 55 to 135, with one pixel on
    // each side; the two margins lie outside it.
    EXPECT_EQ(list->GetRect(), TRect(14, 54, 386, 136));
    EXPECT_EQ(Root().GetCurrentY(), 150);
    // GetTop and GetBottom include the margins, GetContentTop and GetContentBottom do not.
    EXPECT_EQ(list->GetTop(), 40);
    EXPECT_EQ(list->GetContentTop(), 55);
    EXPECT_EQ(list->GetContentBottom(), 135);
    EXPECT_EQ(list->GetBottom(), 150);

    // An empty item is one marker (a square as high as a blank of the system
    // fixed font, 15) high; a piece covers its content area up to the edge.
    EXPECT_EQ(pieces(empty), (std::vector<TRect>{TRect(30, 55, 45, 70), TRect(45, 55, 385, 70)}));
    EXPECT_EQ(empty->GetRect(), TRect(30, 55, 386, 70));
    // No content means no width; the height is still that of the marker, so the item keeps a line
    // of its own.
    EXPECT_EQ(empty->GetExtent(), TSize(0, 15));
    // The marker box fills the marker column for the item's whole height.
    EXPECT_EQ(pieces(tall), std::vector<TRect>{TRect(30, 70, 45, 110)});
    // The left edge is 45: the page's 15, the list's indent of 15 and the marker column of 15.
    EXPECT_EQ(content->GetRect(), TRect(45, 70, 385, 110));
    EXPECT_EQ(tall->GetTop(), 70);
    EXPECT_EQ(tall->GetBottom(), 110);
    EXPECT_EQ(tall->GetExtent(), TSize(340, 40));
    // Content lower than one marker: the item grows by a marker.
    EXPECT_EQ(pieces(low), std::vector<TRect>{TRect(30, 110, 45, 135)});
    // As wide as the widest item content, 385 - 45 = 340, and 110 high with both margins counted,
    // from 40 to 150.
    EXPECT_EQ(list->GetExtent(), TSize(340, 110));

    // Content arriving removes the empty-area piece at the next layout.
    AddBlock(empty, 20);
    LayOut(list);
    // What remains is the marker. The piece over the empty area has to disappear, or it would
    // cover the block that now lies there.
    EXPECT_EQ(empty->GetManipulationObjects().size(), 1u);
}

TEST_F(ListTest, ContentLeftOfOrderedAndDefinitionItems)
{
    TStorageObjectList* ordered = AddList(&Root(), lkOL);
    std::vector<TStorageObjectListItem*> items;
    // Ten items, so that the last one has a two-digit number and a wider marker.
    for (int i = 0; i < 10; ++i)
        items.push_back(AddItem(ordered));
    LayOut(ordered);
    // "1.  " in the base font: 4 characters of 10 pixels, 20 high.
    EXPECT_EQ(items[0]->GetMarker()->GetRect(), TRect(30, 55, 70, 75));
    // The content begins where the item's own marker ends, 30 + 40 = 70. Items of one list can
    // therefore start at different places, as the tenth does at 80.
    EXPECT_EQ(items[0]->GetChildLeft(), 70);
    EXPECT_EQ(items[9]->GetChildLeft(), 80); // "10.  "

    TStorageObjectList* definitions = AddList(&Root(), lkDL);
    TStorageObjectListItem* term = AddItem(definitions, ikDT);
    TStorageObjectListItem* meaning = AddItem(definitions, ikDD);
    TBlock* termText = AddBlock(term, 20);
    TBlock* meaningText = AddBlock(meaning, 20);
    // Begins again at y 40, so these items also start at 55 although the ordered list is still
    // under the root.
    LayOut(definitions);
    EXPECT_EQ(termText->GetRect().left, 30 + 15);    // right after the square marker box
    EXPECT_EQ(meaningText->GetRect().left, 30 + 45); // three list margins
    // The DD's marker box spans its whole 45-pixel indent and lies below the 20-pixel term, at 55
    // + 20 = 75.
    EXPECT_EQ(meaning->GetMarker()->GetRect(), TRect(30, 75, 75, 95));
}

TEST_F(ListTest, NestedListHasNoMarginsAndTakesALineWhenEmpty)
{
    // Lays the same tree out twice, first with an empty inner list and then with an item in it, to
    // show the inner list's piece changing between the two states.
    TStorageObjectList* outer = AddList(&Root(), lkUL);
    TStorageObjectListItem* item = AddItem(outer);
    TStorageObjectList* inner = AddList(item, lkUL);
    LayOut(outer);
    // The nested list starts where the item's content does and, empty, takes
    // one line of the base font (20).
    EXPECT_EQ(inner->GetTop(), 55);
    EXPECT_EQ(inner->GetContentTop(), 55);
    EXPECT_EQ(inner->GetContentBottom(), 75);
    EXPECT_EQ(inner->GetBottom(), 75);
    EXPECT_EQ(inner->GetRect(), TRect(44, 54, 386, 76));
    // While the list is empty, its first piece covers the full width of that line instead of the
    // indent column.
    EXPECT_EQ(inner->GetManipulationObjects()[0]->GetRect(), TRect(45, 55, 385, 75));
    EXPECT_EQ(item->GetMarker()->GetRect(), TRect(30, 55, 45, 75));
    // The inner list ends at 75; the 15 below it is the outer list's margin.
    EXPECT_EQ(outer->GetBottom(), 90);

    AddBlock(AddItem(inner), 30);
    LayOut(outer);
    EXPECT_EQ(inner->GetContentBottom(), 85);
    // With an item inside, the first piece shrinks to the 15-pixel indent column and grows to the
    // item's height, 55 + 30 = 85.
    EXPECT_EQ(inner->GetManipulationObjects()[0]->GetRect(), TRect(45, 55, 60, 85));
    // The outer marker's box stretches with the nested list, since the list is this item's
    // content.
    EXPECT_EQ(item->GetMarker()->GetRect(), TRect(30, 55, 45, 85));
}

// --- Markers ----------------------------------------------------------------------

TEST_F(ListTest, MarkerDrawing)
{
    // An unusual colour, so that the brush check below shows the disc taking the page's text
    // colour and not a default.
    Root().SetTextColor(RGB(1, 2, 3));
    TStorageObjectList* bullets = AddList(&Root(), lkUL);
    TStorageObjectListItem* disc = AddItem(bullets);
    TStorageObjectListItem* square = AddItem(bullets, ikLI, ltSquare);
    TStorageObjectListItem* tall = AddItem(bullets);
    AddBlock(tall, 40);
    LayOut(bullets);

    TTestDC dc;
    // The marker is drawn on a surface of its own, logged as [1], and then copied to its box on
    // the page. The drawing calls therefore use coordinates inside the box, and the BitBlt carries
    // the page position 30, 55.
    disc->GetMarker()->Paint(dc);
    EXPECT_EQ(dc.DrawingLog(), "[1] Rectangle 0, 0, 16, 16\n"
                               "[1] Ellipse 3, 3, 12, 12\n"
                               "BitBlt 30, 55, 15, 15, 1, 0, 0\n");
    EXPECT_EQ(dc.CallsNamed("Ellipse")[0].brush, TBrush::Solid(RGB(1, 2, 3)));

    TTestDC squareDC;
    square->GetMarker()->Paint(squareDC);
    // The first Rectangle is the background of the surface, so the square bullet is the second
    // one.
    EXPECT_EQ(squareDC.CallsNamed("Rectangle")[1].ToString(), "[1] Rectangle 3, 6, 12, 15");

    // A style outside the table draws a small disc centred on the box's height.
    tall->SetMarkerStyle(0);
    TTestDC other;
    tall->GetMarker()->Paint(other);
    EXPECT_EQ(other.CallsNamed("Ellipse")[0].ToString(), "[1] Ellipse 3, 17, 13, 24");

    // The third argument makes this a different kind of test device from the ones above; on it the
    // same marker leaves no drawing call at all.
    TTestDC printer(640, 480, true);
    disc->GetMarker()->Paint(printer);
    EXPECT_EQ(printer.DrawingLog(), "");
}

TEST_F(ListTest, MarkerTextsOfOrderedLists)
{
    TStorageObjectList* letters = AddList(&Root(), lkOL, ltLowerAlpha);
    std::vector<TStorageObjectListItem*> items;
    // One more than the alphabet: item 26 shows z and item 27 starts over with a.
    for (int i = 0; i < 27; ++i)
        items.push_back(AddItem(letters));
    // Its own TYPE and VALUE override both the list's letters and the running count, which would
    // have reached 28.
    TStorageObjectListItem* roman = AddItem(letters, ikLI, ltUpperRoman, 104);
    LayOut(letters);
    // Paints a single marker on a fresh device, so the one TextOut found must come from it.
    auto text = [](TStorageObjectListItem* item) {
        TTestDC dc;
        item->GetMarker()->Paint(dc);
        std::vector<TTestDC::TCall> calls = dc.CallsNamed("TextOut");
        EXPECT_EQ(calls.size(), 1u);
        // The count check above is an EXPECT and does not stop the lambda, so an empty result has
        // to be caught before calls[0] is read.
        if (calls.empty())
            return std::string();
        EXPECT_EQ(calls[0].textAlign, TA_LEFT | TA_TOP);
        EXPECT_EQ(calls[0].font.height, -20); // the base font
        return calls[0].ToString();
    };
    EXPECT_EQ(text(items[0]), "[1] TextOut 3, 0 \"a.\"");
    EXPECT_EQ(text(items[25]), "[1] TextOut 3, 0 \"z.\"");
    EXPECT_EQ(text(items[26]), "[1] TextOut 3, 0 \"a.\"");
    EXPECT_EQ(text(roman), "[1] TextOut 3, 0 \"CIV.\"");
    // The width is measured with a dot and two blanks, six characters of 10 pixels, although the
    // text drawn ends with the dot. The blanks form the gap before the content.
    EXPECT_EQ(roman->GetMarker()->GetRect().Width(), 60); // "CIV.  "

    // A style outside the table draws nothing in an OL.
    items[0]->SetMarkerStyle(0);
    TTestDC none;
    items[0]->GetMarker()->Paint(none);
    // This differs from a UL, where style 0 still draws a small disc.
    EXPECT_EQ(none.CallsNamed("TextOut").size() + none.CallsNamed("Ellipse").size(), 0u);
}

TEST_F(ListTest, DefinitionItemsAndLooseItemsMarkers)
{
    TStorageObjectList* definitions = AddList(&Root(), lkDL);
    TStorageObjectListItem* term = AddItem(definitions, ikDT);
    LayOut(definitions);
    TTestDC dc;
    term->GetMarker()->Paint(dc);
    // The log holds just the background and the copy: a DT reserves the marker box but shows no
    // mark in it.
    EXPECT_EQ(dc.DrawingLog(), "[1] Rectangle 0, 0, 16, 16\nBitBlt 30, 55, 15, 15, 1, 0, 0\n");

    // An LI outside any list draws its own TYPE with its VALUE, or a disc.
    TStorageObjectListItem* loose = AddItem(&Root());
    EXPECT_EQ(loose->GetListKind(), -1);
    LayOut(loose);
    TTestDC discDC;
    loose->GetMarker()->Paint(discDC);
    EXPECT_EQ(discDC.CallsNamed("Ellipse")[0].ToString(), "[1] Ellipse 3, 3, 12, 12");
    // Set after layout and painted without another one: for a loose item the marker takes TYPE and
    // VALUE at the time of painting.
    loose->SetType(ltDecimal);
    loose->SetValue(5);
    TTestDC numberDC;
    loose->GetMarker()->Paint(numberDC);
    EXPECT_EQ(numberDC.CallsNamed("TextOut")[0].ToString(), "[1] TextOut 3, 0 \"5.\"");

    // A local object that never joins the root's children. Its DD kind alone makes it report a
    // definition list, although no list is around it.
    TStorageObjectListItem looseTerm(&Root(), &fView);
    looseTerm.SetItemKind(ikDD);
    EXPECT_EQ(looseTerm.GetListKind(), lkDL);
}

TEST_F(ListTest, PageLaysOutAndPaintsRulesAndLists)
{
    auto* rule = new TStorageObjectHR(&Root(), &fView);
    Root().GetChildren().push_back(rule);
    TStorageObjectList* list = AddList(&Root(), lkOL);
    AddBlock(AddItem(list), 20);
    AddItem(list);
    // Lays out the whole page, unlike the LayOut helper, so that the list is placed by the flow
    // after the rule.
    Root().Layout(15, 385);
    EXPECT_EQ(list->GetTop(), rule->GetBottom());
    EXPECT_EQ(Root().GetCurrentY(), list->GetBottom());

    TTestDC dc(640, 480);
    Root().Paint(dc, TRect(0, 0, 640, 480));
    // Every piece is copied to the page once: the rule, the list's three, the
    // two markers and the empty item's content area.
    std::vector<std::string> blits;
    // Surface 0 is the page itself. Copies between other surfaces are left out, and the rest are
    // reduced to their top left corner for the lookup below.
    for (const TTestDC::TCall& call : dc.CallsNamed("BitBlt"))
        if (call.surface == 0)
            blits.push_back(std::to_string(call.args[0]) + "," + std::to_string(call.args[1]));
    // The second item is the empty one. Its content area starts at 70, which is 30 plus the
    // 40-pixel marker "2.  ".
    const TRect second = list->GetChildren()[1]->GetRect();
    for (const std::string& at :
         {std::to_string(15) + "," + std::to_string(rule->GetTop()),
          "30," + std::to_string(list->GetContentTop()), "30," + std::to_string(second.top),
          "70," + std::to_string(second.top)})
        EXPECT_NE(std::find(blits.begin(), blits.end(), at), blits.end()) << at;
    EXPECT_EQ(dc.CallsNamed("TextOut").size(), 2u); // "1." and "2."
}

// Painting the full page once gives the reference picture. Each smaller window must then reproduce
// its part of it pixel by pixel.
TEST_F(ListTest, NestedListsPaintTheSameWhateverPartIsPainted)
{
    std::vector<TStorageObjectListItem*> items;
    TSOLayout* parent = &Root();
    for (int level = 0; level < 6; ++level) {
        TStorageObjectListItem* item = AddItem(AddList(parent, lkUL));
        AddBlock(item, 10);
        items.push_back(item);
        parent = item;
    }
    Root().Layout(15, 385);
    TTestDC whole(640, 480);
    Root().Paint(whole, TRect(0, 0, 640, 480));

    // Windows that cut through markers, the margins and the blocks.
    for (const TRect& window :
         {TRect(0, 0, 640, 480), TRect(20, 20, 90, 61), TRect(33, 17, 34, 200),
          TRect(0, 55, 640, 57), TRect(100, 0, 250, 480)}) {
        TTestDC part(640, 480);
        // The window is set as the clip and also passed to Paint, as two separate limits on what
        // may be drawn.
        part.SetClipRect(window);
        Root().Paint(part, window);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool inside = window.Contains(TPoint(x, y));
                // Outside the window the device must still have its initial white, so drawing that
                // spills over the edge fails as surely as drawing that is missing.
                const COLORREF expected = inside ? whole.DevicePixel(x, y) : RGB(255, 255, 255);
                // ASSERT, because one wrong area could otherwise report up to 640 * 480 = 307200
                // failures.
                ASSERT_EQ(part.DevicePixel(x, y), expected)
                    << x << "," << y << " in " << window.left << "," << window.top << ","
                    << window.right << "," << window.bottom;
            }
        // No surface of the lists is larger than the window (the page's
        // tail below them is the window's size).
        for (const TTestDC::TCall& call : part.CallsNamed("Rectangle"))
            if (call.surface != 0 && call.args[0] == 0 && call.args[1] == 0) {
                // The background Rectangle is one pixel larger than the surface it fills, hence
                // the - 1. The 400 and 300 are the size of the test window.
                EXPECT_LE(call.args[2] - 1, std::max(window.Width(), 400));
                EXPECT_LE(call.args[3] - 1, std::max(window.Height(), 300));
            }
    }
}

TEST_F(ListTest, DeeplyNestedListsPaintTheirMarkersAndOnlyWhatShows)
{
    // A thousand levels: every list's marker column and margin run down the
    // whole rest of the page.
    constexpr int kDepth = 1000;
    // Differs from the white of a fresh device, so a pixel the page painted can be told from one
    // that was never touched.
    Root().SetBackgroundColor(RGB(200, 220, 240));
    Root().SetTextColor(RGB(0, 0, 0));
    std::vector<TStorageObjectListItem*> items;
    TSOLayout* parent = &Root();
    for (int level = 0; level < kDepth; ++level) {
        TStorageObjectListItem* item = AddItem(AddList(parent, lkUL));
        AddBlock(item, 10);
        items.push_back(item);
        parent = item;
    }
    // Each level moves the content 30 pixels to the right, 15 for the indent and 15 for the
    // marker. With 40 pixels a level, even the innermost block keeps a positive width.
    Root().Layout(15, 15 + kDepth * 40);
    ASSERT_GT(Root().GetCurrentY(), kDepth * 10);

    // A window over level 600's marker, through the device's origin.
    TMOListItem* marker = items[600]->GetMarker();
    // The window built from this box is 200 by 100 and reaches 50 pixels left and 40 above it.
    // That leaves room for the neighbouring levels, which are offset by 30 pixels across and 10
    // down.
    const TRect box = marker->GetRect();
    const TRect window(box.left - 50, box.top - 40, box.left + 150, box.top + 60);
    TTestDC part(window.Width(), window.Height());
    // Shifts the device so that the window's top left corner falls on pixel 0, 0. Painting goes on
    // in page coordinates, and a device of the window's size is enough.
    part.SetWindowOrg(window.TopLeft());
    Root().Paint(part, window);
    const int w = box.Width();
    auto at = [&](int x, int y) { return part.DevicePixel(x - window.left, y - window.top); };
    // One pixel inside the corner of the marker box, where the disc does not reach, since it
    // starts 3 pixels in.
    const COLORREF page = at(box.left + 1, box.top + 1);
    for (TStorageObjectListItem* item : {items[599], items[600], items[601]}) {
        const TRect r = item->GetMarker()->GetRect();
        if (!window.Touches(r))
            continue;
        // The disc fills the middle of the marker's top square; below it
        // the column shows the page.
        EXPECT_EQ(at(r.left + w / 2, r.top + w / 2), RGB(0, 0, 0)) << "a marker is drawn";
        // The row 5 pixels below the marker square may already lie outside the window, where there
        // is no pixel to read.
        if (r.top + w + 5 < window.bottom) {
            EXPECT_EQ(at(r.left + w / 2, r.top + w + 5), page);
        }
    }
    EXPECT_EQ(page, RGB(200, 220, 240));
    for (const TTestDC::TCall& call : part.CallsNamed("Rectangle"))
        if (call.surface != 0 && call.args[0] == 0 && call.args[1] == 0) {
            EXPECT_LE(call.args[2] - 1, 400) << "surfaces are as large as what shows";
            EXPECT_LE(call.args[3] - 1, 300);
        }
}

// --- Deletion through the container -------------------------------------------------

TEST_F(ListTest, DeletingAnItemMovesTheRestUpAndRenumbers)
{
    // No message box handler is installed in this test, so the deletions must run without asking.
    TAppData::Set(sidNotifyOnDelete, 0);
    TStorageObjectList* list = AddList(&Root(), lkOL);
    TStorageObjectListItem* first = AddItem(list);
    AddBlock(first, 30);
    TStorageObjectListItem* second = AddItem(list);
    AddBlock(second, 20);
    TStorageObjectListItem* third = AddItem(list);
    // Placed after the list to show that closing the gap moves what follows the list too, not just
    // its own items.
    auto* rule = new TStorageObjectHR(&Root(), &fView);
    Root().GetChildren().push_back(rule);
    Root().Layout(15, 385);
    // The positions are taken before the deletion, because everything below is checked as a shift
    // of 30, the height of the first item's block.
    const int secondTop = second->GetTop();
    const int ruleTop = rule->GetTop();
    const int listBottom = list->GetBottom();
    const TRect indent = list->GetManipulationObjects()[0]->GetRect();

    // DeleteCurrentChild acts on the selected child, so the selection has to come first.
    first->Select();
    EXPECT_EQ(list->DeleteCurrentChild(), first);
    EXPECT_EQ(list->GetChildren().size(), 2u);
    EXPECT_EQ(second->GetTop(), secondTop - 30);
    EXPECT_EQ(rule->GetTop(), ruleTop - 30);
    EXPECT_EQ(list->GetBottom(), listBottom - 30);
    EXPECT_EQ(list->GetManipulationObjects()[0]->GetRect(),
              TRect(indent.left, indent.top, indent.right, indent.bottom - 30));
    // The markers read 1 and 2 at once, without a new layout.
    EXPECT_EQ(second->GetNumber(), 1);
    EXPECT_EQ(third->GetNumber(), 2);
    // The list still has items, so it does not ask the view to be deleted itself.
    EXPECT_EQ(fView.deleteRequests, 0);

    // An empty item is one marker high: deleting it closes its gap.
    const int gapRuleTop = rule->GetTop();
    // Read before the deletion, while the item is still part of the list and its marker box is
    // current.
    const int markerHeight = third->GetMarker()->GetRect().Height();
    third->Select();
    list->DeleteCurrentChild();
    EXPECT_EQ(rule->GetTop(), gapRuleTop - markerHeight);

    // Brings back the latest deletion, the third item, at its old place at the end; the first item
    // stays deleted.
    EXPECT_TRUE(list->UndoDelete());
    EXPECT_EQ(list->GetChildren().back(), third);
}

TEST_F(ListTest, DeletingTheOnlyItemDeletesTheListWithoutASecondQuestion)
{
    TAppData::Set(sidNotifyOnDelete, 1);
    // Counts the confirmations. The point of the test is that two deletions, the item and then its
    // list, ask just once.
    int questions = 0;
    SetMessageBoxHandler([&](const std::string&, const std::string&, unsigned) {
        ++questions;
        return IDYES;
    });
    TStorageObjectList* list = AddList(&Root(), lkUL);
    TStorageObjectListItem* item = AddItem(list);
    AddBlock(item, 20);
    Root().Layout(15, 385);

    // The view's deletion loop: the selected element, then whatever a
    // deletion asks to delete next; the setting is put back at the end.
    item->Select();
    // Kept because deleting the emptied list without a question may depend on this setting being
    // changed on the way; it is written back after the loop as a caller would do.
    const int notify = TAppData::Get(sidNotifyOnDelete);
    int requests = fView.deleteRequests;
    // With the item selected, the active container is the list that holds it, and the first
    // deletion is made there.
    auto* active = dynamic_cast<TSOLayout*>(Root().GetActiveContainer());
    ASSERT_EQ(active, list);
    active->DeleteCurrentChild();
    // A changed counter means the last deletion asked for another one. The loop ends when a
    // deletion adds no request, which here is the one that removes the list from the root.
    while (fView.deleteRequests != requests) {
        requests = fView.deleteRequests;
        // Looked up again in each round, because the container has changed: the emptied list is
        // now the element to delete, and its parent must do it.
        active = dynamic_cast<TSOLayout*>(Root().GetActiveContainer());
        ASSERT_NE(active, nullptr);
        active->DeleteCurrentChild();
    }
    TAppData::Set(sidNotifyOnDelete, notify);

    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(Root().GetChildren().empty());
    EXPECT_EQ(Root().GetUndoElement(), list);
    EXPECT_EQ(TAppData::Get(sidNotifyOnDelete), 1);

    // Undeleting brings the list back with its item.
    EXPECT_TRUE(Root().UndoDelete());
    ASSERT_EQ(Root().GetChildren().size(), 1u);
    // The item was deleted from the list in a step of its own, yet one undo on the root returns
    // the list with the item in it.
    EXPECT_EQ(list->GetChildren(), TStorageObject::TChildren{item});
}

// --- Commands, properties and the mouse -------------------------------------------

TEST_F(ListTest, ListAndItemCommands)
{
    TStorageObjectList* list = AddList(&Root(), lkOL);
    TStorageObjectListItem* a = AddItem(list);
    TStorageObjectListItem* b = AddItem(list);

    // Changing the list's kind converts its items as well; coming from an OL, each LI becomes a
    // DT.
    list->CmDefinitionList();
    EXPECT_EQ(list->GetListKind(), lkDL);
    EXPECT_EQ(a->GetItemKind(), ikDT);
    EXPECT_TRUE(fView.IsModified());

    a->CmListItemDD();
    EXPECT_EQ(a->GetItemKind(), ikDD);
    a->CmListItemLI(); // LI only in an OL or UL
    EXPECT_EQ(a->GetItemKind(), ikDD);
    // Choosing the kind the list already has must do nothing. Running the conversion again would
    // turn the DD that was just set back into a DT.
    list->CmDefinitionList(); // already a DL: the items keep their kinds
    EXPECT_EQ(a->GetItemKind(), ikDD);
    EXPECT_EQ(b->GetItemKind(), ikDT);

    list->CmUnorderedList();
    EXPECT_EQ(list->GetListKind(), lkUL);
    // Both DD and DT become LI, so the difference between them is lost when a list leaves the DL
    // kind.
    EXPECT_EQ(a->GetItemKind(), ikLI);
    EXPECT_EQ(b->GetItemKind(), ikLI);
    b->CmListItemDT(); // DT and DD only in a DL
    EXPECT_EQ(b->GetItemKind(), ikLI);

    list->CmOrderedList();
    EXPECT_EQ(list->GetListKind(), lkOL);
    // The item takes this answer from the list around it, so it follows the change without being
    // touched.
    EXPECT_EQ(a->GetListKind(), lkOL);

    std::string description;
    b->Describe(description, "Current element: %s");
    EXPECT_EQ(description, "Current element: List Item");
    // Reuses the same string, which shows that Describe replaces the old text and does not append
    // to it.
    list->Describe(description, "Current element: %s");
    EXPECT_EQ(description, "Current element: List");
}

TEST_F(ListTest, PropertiesBecomeTheNewListDefaults)
{
    struct TCase {
        const char* what;
        int kind, type;
        // The expected settings after OK. The bullet codes seen here run from 0 to 5 and the
        // capitalize codes are 0 and 1, so a 7 left standing cannot be mistaken for a written
        // value.
        int bullet, capitalize; // -1: unchanged (the test starts at 7)
    } const cases[] = {
        {"OL a", lkOL, ltLowerAlpha, 2, 0},
        {"OL I", lkOL, ltUpperRoman, 3, 1},
        {"OL i", lkOL, ltLowerRoman, 3, 0},
        {"OL 1", lkOL, ltDecimal, 4, -1},
        {"OL A", lkOL, ltUpperAlpha, 2, 1},
        // An OL without TYPE is numbered, as its dialog shows it.
        {"OL without TYPE", lkOL, -1, 4, -1},
        {"UL SQUARE", lkUL, ltSquare, 1, -1},
        {"UL CIRCLE", lkUL, ltCircle, 0, -1},
        {"UL without TYPE", lkUL, -1, 0, -1},
        {"DL", lkDL, -1, 5, -1},
    };
    // One list serves all cases. This works because the runner overwrites both kind and type each
    // time, leaving nothing from the case before.
    TStorageObjectList* list = AddList(&Root(), lkUL);
    TStorageObjectListItem* item = AddItem(list);
    for (const auto& c : cases) {
        TAppData::Set(sidListBullet, 7);
        TAppData::Set(sidListCapitalize, 7);
        // Stands in for the dialog: it changes the list as a user would and answers OK, after
        // which EditProperties must turn the list's state into the new defaults.
        TTestElementDialogs::SetListRunner([&](TViewServices* view, TStorageObjectList* l) {
            EXPECT_EQ(view, &fView);
            l->SetListKind(c.kind);
            l->SetType(c.type);
            return IDOK;
        });
        // The item asks its list and answers false whatever the dialog did.
        EXPECT_FALSE(item->EditProperties()) << c.what;
        EXPECT_EQ(TAppData::Get(sidListBullet), c.bullet) << c.what;
        EXPECT_EQ(TAppData::Get(sidListCapitalize), c.capitalize == -1 ? 7 : c.capitalize)
            << c.what;
        // Asked directly, the list does report the OK that its item just hid.
        EXPECT_TRUE(list->EditProperties()) << c.what;
    }

    TTestElementDialogs::SetListRunner(nullptr);
    TAppData::Set(sidListBullet, 7);
    // Without a runner the answer counts as a cancel, so the defaults have to stay as they were.
    EXPECT_FALSE(list->EditProperties()); // no dialog yet: Cancel
    EXPECT_EQ(TAppData::Get(sidListBullet), 7);
}

TEST_F(ListTest, MouseOnListsAndItems)
{
    TStorageObjectList* list = AddList(&Root(), lkUL);
    TStorageObjectListItem* item = AddItem(list);
    TBlock* text = AddBlock(item, 20);
    // Layout fixes the targets for the clicks: the margin above is y 40 to 55, the marker x 30 to
    // 45 and y 55 to 75, and the block follows from x 45 to 385.
    LayOut(list);
    int dialogs = 0;
    TTestElementDialogs::SetListRunner([&](TViewServices*, TStorageObjectList*) {
        // Counts and cancels, so opening the dialog changes neither the list nor the defaults.
        ++dialogs;
        return IDCANCEL;
    });
    std::vector<int> menus;
    TTestElementMenus::SetTracker(
        [&](TViewServices*, int menu, const TPoint&) { menus.push_back(menu); });

    // On the marker: the item takes it.
    EXPECT_EQ(list->LButtonDown(0, TPoint(35, 60)), 1);
    EXPECT_EQ(list->GetSelectedChild(), item);
    EXPECT_EQ(list->RButtonDown(0, TPoint(35, 60)), 1);
    // The item has no dialog of its own here: a double click on its marker opens the properties of
    // its list.
    EXPECT_EQ(list->LButtonDblClk(0, TPoint(35, 60)), 1);
    EXPECT_EQ(dialogs, 1);
    // On the margin above: the list itself.
    EXPECT_EQ(list->LButtonDown(0, TPoint(100, 45)), 1);
    // The selection is one level higher than before: the root now has the list as its selected
    // child.
    EXPECT_EQ(Root().GetSelectedChild(), list);
    EXPECT_EQ(list->RButtonDown(0, TPoint(100, 45)), 1);
    EXPECT_EQ(list->LButtonDblClk(0, TPoint(100, 45)), 1);
    EXPECT_EQ(dialogs, 2);
    // On the item's content: the content takes it, no menu of the item.
    EXPECT_EQ(item->RButtonDown(0, TPoint(100, 60)), 1);
    // Two entries after three right clicks: the item's menu from the marker, the list's from the
    // margin, and none from the click on the block.
    EXPECT_EQ(menus, (std::vector<int>{kMenuListItem, kMenuList}));
    (void)text;
}

} // namespace
