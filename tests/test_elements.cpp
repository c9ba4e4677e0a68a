// The element base, its on-screen pieces and the selection frame.
#include "support/TElementTestTree.h"

#include "document/TAppServices.h"
#include "document/TChRect.h"
#include "platform/KeyState.h"
#include "platform/LargeBlocks.h"
#include "platform/MessageBox.h"
#include "resources/VirtualKeys.h"
#include "settings/TAppData.h"
#include "shell/kvadApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>

namespace
{

// Stands in for the status bar and keeps the last text it was given, so a test can read what
// Select wrote there. Hint texts are dropped and leave that text as it was.
class TRecordingStatusBar : public TTipStatusBar
{
  public:
    void SetText(const std::string& t) override
    {
        text = t;
        ++calls;
    }
    std::string GetText() const override { return text; }
    void SetHintText(const std::string&) override {}
    std::string text;
    int calls = 0;
};

// Elements work through global state: the settings, the StatusBar pointer, the moved element and
// the two handlers. The fixture resets it around each test, so tests that use it can run in any
// order.
class ElementTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Several tests set sidShowRect or sidUsePaletteRelativeColor and do not put them back.
        // The reset here keeps those values out of the next test.
        TAppData::ResetForTesting();
        StatusBar = &status;
        kvadApp::ClearMovedElement();
    }
    void TearDown() override
    {
        // The global points at a member of this fixture, which is destroyed after TearDown, so the
        // pointer has to go first.
        StatusBar = nullptr;
        kvadApp::ClearMovedElement();
        // The tests install lambdas that capture their locals by reference. Those locals are gone
        // by now, so a handler left in place would refer to dead objects.
        SetMessageBoxHandler(nullptr);
        SetKeyStateHandler(nullptr);
    }
    TRecordingStatusBar status;
};

// Runs one text through WriteEscaped on an element with neither parent nor view. The column goes
// in as the starting column and comes back advanced; WriteEscaped must also return that new value,
// which is checked here for every case.
std::string Escape(const std::string& text, int& column)
{
    TStorageObject element(nullptr, nullptr);
    std::ostringstream out;
    int answer = element.WriteEscaped(out, text, column);
    EXPECT_EQ(answer, column);
    return out.str();
}

} // namespace

TEST_F(ElementTest, WriteEscapedBytesAndColumns)
{
    // columnGrowth counts &quot;, &lt;, &gt; and &amp; at their full written length, but a Latin-1
    // entity as one column. So a"b grows by 1 + 6 + 1 = 8, and <&> by 4 + 5 + 4 = 13, while \xE9
    // grows by 1 although eight characters are written.
    struct {
        std::string text;
        std::string written;
        int columnGrowth;
    } cases[] = {
        {"a\"b", "a&quot;b", 8},
        {"<&>", "&lt;&amp;&gt;", 13},
        {"\xE9", "&eacute;", 1}, // an entity counts one column
        {"\xD7", "&#215;", 1},   // not named in the HTML 2.0 set
        {"\xF7", "&#247;", 1},
        {"\xA1\xBF", "&#161;&#191;", 2}, // decimal references up to 191
        {"\xC0\xD0\xDE\xDF\xF0\xFE\xFF", "&Agrave;&ETH;&THORN;&szlig;&eth;&thorn;&yuml;", 7},
        {"\xA0", "\xA0", 1}, // 160 is written as the byte itself
        {std::string("\x01\x80\t", 3), std::string("\x01\x80\t", 3), 3},
        {"", "", 0},
        // Plain stretches between escapes of every kind.
        {"ab\"cd\xE9"
         "ef>",
         "ab&quot;cd&eacute;ef&gt;", 2 + 6 + 2 + 1 + 2 + 4},
        {"x&#945;y&z", "x&#945;y&amp;z", 1 + 6 + 1 + 5 + 1}, // a kept reference as it stands
    };
    for (const auto& c : cases) {
        // Starting at 5 instead of 0 shows that the growth is added to the caller's column and
        // does not replace it.
        int column = 5;
        EXPECT_EQ(Escape(c.text, column), c.written) << c.written;
        EXPECT_EQ(column, 5 + c.columnGrowth) << c.written;
    }
}

// Elements made without a parent leave in any order, and every page root
// that stays is still found for its view.
TEST_F(ElementTest, PageRootsAreFoundWhateverOrderOtherElementsLeaveIn)
{
    auto first = std::make_unique<TTestPage>();
    std::vector<std::unique_ptr<TStorageObject>> loose;
    for (int i = 0; i < 6; ++i)
        loose.push_back(std::make_unique<TStorageObject>(nullptr, nullptr));
    TTestPage second;
    for (int i = 0; i < 6; ++i)
        loose.push_back(std::make_unique<TStorageObject>(nullptr, nullptr));
    // The lambda reads both pages through references and dereferences first, so it may be called
    // only while the first page is alive.
    auto bothFound = [&] {
        return TStorageObject::RootOfView(&first->view) == first->root.get() &&
               TStorageObject::RootOfView(&second.view) == second.root.get();
    };
    ASSERT_TRUE(bothFound());
    // Indices 0 to 5 were made before the second page and 6 to 11 after it. The order takes the
    // oldest, the newest, the two made on either side of the second page, and then one from the
    // middle.
    for (std::size_t at : {0u, 11u, 5u, 6u, 3u}) {
        loose[at].reset();
        EXPECT_TRUE(bothFound()) << at;
    }
    // The first page's root leaves before the elements made after it.
    first.reset();
    // Only the second page is asked about from here on, since bothFound would dereference the
    // empty first pointer.
    EXPECT_EQ(TStorageObject::RootOfView(&second.view), second.root.get());
    loose.clear();
    EXPECT_EQ(TStorageObject::RootOfView(&second.view), second.root.get());
}

TEST_F(ElementTest, LatinEntityTableCoversEveryCodeFrom161)
{
    for (int c = 161; c <= 255; ++c) {
        // The loop counts in int, because an unsigned char would wrap from 255 to 0 and the loop
        // would not end. The cast gives the single byte that the table is asked for.
        std::string entity = TStorageObject::LatinEntity(static_cast<unsigned char>(c));
        // This has to be an ASSERT: front() and back() are undefined on an empty string, and the
        // checks below also read the second character.
        ASSERT_GE(entity.size(), 4u) << c;
        EXPECT_EQ(entity.front(), '&');
        EXPECT_EQ(entity.back(), ';');
        // The codes 161 to 191, 215 and 247 are given as decimal references, so 215 must be
        // &#215;. The others need a named entity, recognised by a second character that is not
        // '#'.
        if (c < 192 || c == 215 || c == 247)
            EXPECT_EQ(entity, "&#" + std::to_string(c) + ";");
        else
            EXPECT_NE(entity[1], '#') << c;
    }
    // Code 160 lies just below the table and yields an empty string, in line with WriteEscaped
    // writing that byte as it is.
    EXPECT_STREQ(TStorageObject::LatinEntity(160), "");
}

TEST_F(ElementTest, DescribeByKindAndSubKind)
{
    // An empty text marks a kind, or a sub kind within a known kind, that has no description.
    // ekInput shows both outcomes: sub kind 6 has a name, 9 has none.
    struct {
        TElementKind kind;
        int subKind;
        std::string text;
    } cases[] = {
        {ekHR, 0, "Current element: Horizontal Rule"},
        {ekText, 0, "Current element: Text, 12 point"},
        {ekText, 7, "Current element: Text, 18 point"}, // H3
        {ekText, 11, "Current element: Raw Text Block"},
        {ekText, 12, ""}, // unknown paragraph kind
        {ekList, 2, "Current element: List"},
        {ekList, 0, ""},
        {ekListItem, 3, "Current element: List Item"},
        {ekForm, 0, "Current element: Form"},
        {ekInput, 6, "Current element: Multiline text field"},
        {ekInput, 9, ""},
        {ekMain, 0, "Current element: Entire Web Page"},
        {ekImage, 0, ""},
        {ekEOL, 0, ""},
        {ekAnchor, 0, ""},
        {ekElement, 0, ""},
    };
    for (const auto& c : cases) {
        TTestElement e("e", c.kind, nullptr, nullptr, c.subKind);
        // The buffer starts with old text to show that Describe replaces it. Where there is no
        // description the buffer must end up empty, not keep "old", and the return value is still
        // 1.
        std::string buffer = "old";
        EXPECT_EQ(e.Describe(buffer, "Current element: %s"), 1);
        EXPECT_EQ(buffer, c.text) << int(c.kind) << "/" << c.subKind;
    }
    TTestElement rule("r", ekHR, nullptr, nullptr);
    std::string question;
    // The format belongs to the caller: the bare name of the element goes in at %s, so one call
    // serves both the status bar and the delete question.
    rule.Describe(question, "Are you sure you want to delete this element? (%s)");
    EXPECT_EQ(question, "Are you sure you want to delete this element? (Horizontal Rule)");
}

TEST_F(ElementTest, TreeWalksAskPiecesAndChildrenInOrder)
{
    TTestPage page;
    TTestContainer* list = page.AddContainer("L", ekList);
    TTestElement* item = page.AddLeaf("i", ekListItem, list); // 10,10,110,30
    page.AddLeaf("r", ekHR);                                  // 10,30,110,50

    EXPECT_TRUE(list->ContainsPoint(TPoint(10, 10)));
    // The left and top edges belong to an element and the right and bottom edges do not, so x =
    // 110 is already outside a box that ends at 110.
    EXPECT_FALSE(list->ContainsPoint(TPoint(110, 20)));
    // The rectangle reaches just one pixel into the item, the one at 10,10, and that is enough for
    // an overlap.
    EXPECT_TRUE(list->IntersectsRect(TRect(0, 0, 11, 11)));
    EXPECT_FALSE(list->IntersectsRect(TRect(0, 0, 10, 30))); // touching edges do not overlap

    EXPECT_EQ(page.root->CursorAtPoint(TPoint(50, 20)), crArrow);
    EXPECT_EQ(page.root->CursorAtPoint(TPoint(500, 20)), crNone);
    item->BeginMove();
    // The rectangle lies over the rule, not over the item being moved. While any element is being
    // moved, the cursor shows the move and not what is underneath.
    EXPECT_EQ(page.root->CursorInRect(TRect(40, 40, 41, 41)), crMoving);

    page.root->Offset(5, 7);
    // An offset on the root must reach the elements below it and their pieces alike: 10 + 5 and 10
    // + 7 give the new corner 15,17. If only one of the two moved, hit tests and painting would
    // disagree.
    EXPECT_EQ(item->GetRect(), TRect(15, 17, 115, 37));
    EXPECT_EQ(item->GetManipulationObjects().front()->GetRect(), TRect(15, 17, 115, 37));

    // Measure clears the dirty flag, so a dirty piece after ResetLayout must have been marked by
    // ResetLayout itself.
    for (TManipulationObject* piece : item->GetManipulationObjects())
        piece->Measure();
    page.root->ResetLayout();
    EXPECT_TRUE(item->GetManipulationObjects().front()->IsDirty());

    // An element counts as within itself. From there the question runs upwards through the
    // parents, so a list is not within its own item.
    EXPECT_TRUE(item->IsWithin(item));
    EXPECT_TRUE(item->IsWithin(page.root.get()));
    EXPECT_FALSE(list->IsWithin(item));

    // Centring set on a container holds for the elements inside it, while the rule, which stands
    // beside the list, is unaffected.
    list->SetCentered(1);
    EXPECT_TRUE(item->IsEffectivelyCentered());
    EXPECT_FALSE(page["r"]->IsEffectivelyCentered());
}

TEST_F(ElementTest, SelectSetsTheSelectionPointersAndTheStatusText)
{
    TTestPage page;
    TTestContainer* list = page.AddContainer("L", ekList);
    page.AddLeaf("i1", ekListItem, list);
    TTestElement* i2 = page.AddLeaf("i2", ekListItem, list);
    i2->fSubKind = 1; // LI
    TTestElement* rule = page.AddLeaf("r", ekHR);

    rule->Select();
    // The active container is the parent of the selected element, so for an element directly under
    // the root it is the root itself.
    EXPECT_EQ(page.root->GetActiveContainer(), page.root.get());
    EXPECT_EQ(page.root->GetSelectedChild(), rule);
    EXPECT_EQ(status.text, "Current element: Horizontal Rule");

    i2->Select();
    EXPECT_EQ(page.root->GetActiveContainer(), list);
    // The selected child is kept by the active container alone. The root gives up its own when the
    // selection goes down into the list, though the list is a child of the root.
    EXPECT_EQ(page.root->GetSelectedChild(), nullptr);
    EXPECT_EQ(list->GetSelectedChild(), i2);
    EXPECT_EQ(status.text, "Current element: List Item");
    EXPECT_EQ(rule->deselectCalls, 1); // the rule lost the frame

    // The former active container loses its selected child when another takes over.
    rule->Select();
    EXPECT_EQ(list->GetSelectedChild(), nullptr);
}

TEST_F(ElementTest, SelectScrollsOnlyElementsWhollyOutsideTheWindow)
{
    // The window shows 300 pixels from scrollY. In the second case its lower end is 100 + 300 =
    // 400 and the element needs 530 + 2 = 532, hence a scroll by 132. In the third, 90 to 120
    // still overlaps the window, so nothing moves.
    struct {
        int top, bottom;
        int scrollY;
        std::string expected; // the scroll call, or "" for none
    } cases[] = {
        {10, 30, 100, "ScrollTo 0 8"},     // wholly above: its top less 2
        {500, 530, 100, "ScrollBy 0 132"}, // wholly below: bottom + 2 at the window's bottom
        {90, 120, 100, ""},                // partly visible
        {150, 200, 100, ""},               // visible
    };
    for (const auto& c : cases) {
        TTestPage page; // client height 300
        TTestElement* rule = page.AddLeaf("r", ekHR);
        rule->Place(10, c.top, 110, c.bottom);
        page.window.yPos = c.scrollY;
        // Making and placing the element may have logged entries of their own; the search below
        // must see only those from Select.
        page.window.log.clear();
        rule->Select();
        std::string scroll;
        // The last entry that begins with "Scroll" is kept. The prefix test takes ScrollTo and
        // ScrollBy and passes over VScroll and HScroll.
        for (const std::string& line : page.window.log)
            if (line.rfind("Scroll", 0) == 0)
                scroll = line;
        EXPECT_EQ(scroll, c.expected) << c.top;
    }
    // The page root and text elements never scroll.
    TTestPage page;
    TTestElement* text = page.AddLeaf("t", ekText);
    // The text lies wholly below a window 300 pixels high, a place where the rule above was
    // scrolled into view, so a position still at 0 is due to its kind.
    text->Place(10, 900, 110, 920);
    text->Select();
    EXPECT_EQ(page.window.yPos, 0);
}

TEST_F(ElementTest, SelectionFrameFollowsSettingShowRect)
{
    for (int style : {0, 1, 2}) {
        TAppData::Set(sidShowRect, style);
        TTestPage page;
        TTestElement* a = page.AddLeaf("a", ekHR);
        TTestElement* b = page.AddLeaf("b", ekHR);
        a->Select();
        // Only the second selection is of interest: it takes the frame off a and puts one on b,
        // and both must show in the same log.
        page.window.screen.ClearLog();
        b->Select();
        const std::string log = page.window.screen.Log();
        // Erasing a's frame over a plain colour paints a rectangle in the page colour.
        bool erased = log.find("Rectangle 10, 10, 110, 30") != std::string::npos;
        // Element b fills 10,30,110,50. Style 1 draws its edges as lines through the last pixels
        // inside the box, at 109 and 49, while style 2 passes the whole box to one Rectangle call.
        bool drawn = style == 1 ? log.find("LineTo 109, 49") != std::string::npos
                                : log.find("Rectangle 10, 30, 110, 50") != std::string::npos;
        EXPECT_EQ(erased, style != 0) << style << "\n" << log;
        EXPECT_EQ(drawn, style != 0) << style << "\n" << log;
        // The status text does not depend on the frame: style 0 draws nothing and still reports
        // the selected element.
        EXPECT_EQ(status.text, "Current element: Horizontal Rule");
    }
}

TEST_F(ElementTest, KeysNavigateOrScroll)
{
    TTestPage page;
    TTestContainer* list = page.AddContainer("L", ekList);
    TTestElement* i1 = page.AddLeaf("i1", ekListItem, list);
    TTestElement* i2 = page.AddLeaf("i2", ekListItem, list);

    // Returns the last scroll entry of either direction and then empties the log, so each call
    // reports only on the keys pressed since the one before. An empty answer means that nothing
    // scrolled.
    auto lastScroll = [&] {
        std::string scroll;
        for (const std::string& line : page.window.log)
            if (line.find("Scroll") != std::string::npos)
                scroll = line;
        page.window.log.clear();
        return scroll;
    };

    i1->Select();
    i1->KeyDown(VK_DOWN);
    EXPECT_EQ(list->GetSelectedChild(), i2);
    i2->KeyDown(VK_DOWN); // the last child: scroll instead
    EXPECT_EQ(list->GetSelectedChild(), i2);
    EXPECT_EQ(lastScroll(), "VScroll line+");
    i2->KeyDown(VK_UP);
    EXPECT_EQ(list->GetSelectedChild(), i1);
    // Up on the first child has no sibling to go to and scrolls, just as Down does on the last
    // one.
    i1->KeyDown(VK_UP);
    EXPECT_EQ(lastScroll(), "VScroll line-");
    i1->KeyDown(VK_RIGHT); // no children
    EXPECT_EQ(lastScroll(), "HScroll line+");
    i1->KeyDown(VK_LEFT);
    // Left selects the parent, so the list becomes the selected child of the root. Right, below,
    // goes the other way, to the first child.
    EXPECT_EQ(page.root->GetSelectedChild(), list);
    list->KeyDown(VK_RIGHT);
    EXPECT_EQ(list->GetSelectedChild(), i1);
    page.root->KeyDown(VK_LEFT); // no parent
    EXPECT_EQ(lastScroll(), "HScroll line-");

    bool control = false;
    // The handler reads control by reference, so changing the variable is enough to press or
    // release the key for the calls that follow. Other keys are reported as not pressed.
    SetKeyStateHandler([&](int key) { return key == VK_CONTROL && control; });
    page.window.log.clear();
    i1->KeyDown(VK_END);
    // End without Control does nothing at all; the jump to the end of the page needs both keys.
    EXPECT_EQ(lastScroll(), "");
    control = true;
    i1->KeyDown(VK_END);
    // The size is unsigned, so size() - 2 on a shorter log would wrap to a huge index. The ASSERT
    // stops the test before that.
    ASSERT_GE(page.window.log.size(), 2u);
    // The horizontal entry comes before the vertical one and has to be read first, since
    // lastScroll clears the log.
    EXPECT_EQ(page.window.log[page.window.log.size() - 2], "HScroll end");
    EXPECT_EQ(lastScroll(), "VScroll end");
    i1->KeyDown(VK_HOME);
    EXPECT_EQ(page.window.log[page.window.log.size() - 2], "HScroll start");
    EXPECT_EQ(lastScroll(), "VScroll start");
}

TEST_F(ElementTest, LinkCommandsWarn)
{
    std::vector<std::string> shown;
    // Takes the place of the real message box, which would wait for the user. Caption, text and
    // type are joined into one string, so a single comparison covers all three.
    SetMessageBoxHandler([&](const std::string& text, const std::string& caption, unsigned type) {
        shown.push_back(caption + "|" + text + "|" + std::to_string(type));
        return IDOK;
    });
    TTestElement rule("r", ekHR, nullptr, nullptr);
    rule.CmCreateTarget();
    rule.CmLinkToEmail();
    rule.CmUnlink();
    ASSERT_EQ(shown.size(), 3u);
    const std::string info = std::to_string(MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(shown[0],
              "Warning|Please select some text or an image to be\rused as a target.|" + info);
    // Linking to e-mail needs a selected text or image just as a target does, so both commands
    // give the same warning on a rule.
    EXPECT_EQ(shown[1], shown[0]);
    EXPECT_EQ(shown[2],
              "Unlink Warning|Please place cursor on an existing link or target to remove it.|" +
                  info);
}

TEST_F(ElementTest, ReleasingTheMovedElementOnItselfCancelsTheMove)
{
    TTestPage page;
    TTestElement* a = page.AddLeaf("a", ekHR);
    a->BeginMove();
    EXPECT_EQ(kvadApp::GetMovedElement(), a);
    // The point 20,20 lies inside the element's own box of 10,10,110,30, so the element is dropped
    // on itself.
    EXPECT_EQ(a->LButtonUp(0, TPoint(20, 20)), 1);
    EXPECT_FALSE(kvadApp::HasMovedElement());
    // A root that has had no selection names itself as its selected child. This differs from the
    // null it holds while a deeper container has the selection.
    EXPECT_EQ(page.root->GetSelectedChild(), page.root.get()); // nothing selected
}

TEST_F(ElementTest, ToggleCenterRepaintsWithoutLayout)
{
    TTestPage page;
    TTestElement* a = page.AddLeaf("a", ekHR);
    a->ToggleCenter();
    EXPECT_EQ(a->IsCentered(), 1);
    // Centring changes the document, so the view is marked as modified, but the element is only
    // repainted. The layout request counted further down comes from Refresh(1).
    EXPECT_EQ(page.view.modifiedCalls, 1);
    EXPECT_EQ(page.view.layoutRequests, 0);
    EXPECT_EQ(page.window.log.back(), "UpdateWindow");
    a->Refresh(1);
    EXPECT_EQ(page.view.layoutRequests, 1);
}

// --- On-screen pieces --------------------------------------------------------

TEST_F(ElementTest, PieceBoxGeometry)
{
    // Box arithmetic needs no view, so null will do here.
    TManipulationObject piece(nullptr);
    piece.SetRect(TRect(10, 20, 60, 45));
    EXPECT_TRUE(piece.Contains(TPoint(10, 20)));
    EXPECT_FALSE(piece.Contains(TPoint(60, 30)));
    EXPECT_FALSE(piece.Contains(TPoint(30, 45)));
    EXPECT_TRUE(piece.ContainsRect(TRect(10, 20, 60, 45)));
    EXPECT_FALSE(piece.ContainsRect(TRect(9, 20, 60, 45)));
    piece.MoveTo(0, 0);
    // MoveTo keeps the size: 60 - 10 by 45 - 20 is still 50 by 25 at the new corner. Grow then
    // adds to that size, giving 55 by 30.
    EXPECT_EQ(piece.GetRect(), TRect(0, 0, 50, 25));
    piece.Grow(5, 5);
    EXPECT_EQ(piece.GetSize(), TSize(55, 30));
    EXPECT_TRUE(piece.IsDirty());
    piece.Measure();
    EXPECT_FALSE(piece.IsDirty());
}

TEST(PiecePool, CellsAreDistinctAlignedAndOutliveBlocks)
{
    // Cells of an odd size, more than one block holds, freed in a mixed order
    // and taken again: each cell is its own, aligned as pointers are.
    TPiecePool pool(36);
    std::vector<unsigned char*> cells;
    for (int i = 0; i < 5000; ++i) {
        auto* cell = static_cast<unsigned char*>(pool.Take());
        // The cell size of 36 is not a multiple of 8, so where pointers take 8 bytes the pool
        // cannot simply lay the cells end to end; they must lie at least 40 bytes apart.
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(cell) % alignof(void*), 0u);
        // The fill value repeats after 256 cells, but neighbouring cells differ, so a cell that
        // ran into the next one would show.
        std::fill(cell, cell + 36, static_cast<unsigned char>(i));
        cells.push_back(cell);
    }
    // Giving back every second cell leaves the free ones scattered among cells in use, whose bytes
    // must survive both the giving and the taking.
    for (std::size_t i = 0; i < cells.size(); i += 2)
        pool.Give(cells[i]);
    for (std::size_t i = 0; i < cells.size(); i += 2) {
        cells[i] = static_cast<unsigned char*>(pool.Take());
        std::fill(cells[i], cells[i] + 36, static_cast<unsigned char>(i));
    }
    // The check waits until all the cells have been refilled. A cell handed out twice would hold
    // the bytes of its last user and fail at the earlier index.
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (int b = 0; b < 36; ++b)
            ASSERT_EQ(cells[i][b], static_cast<unsigned char>(i)) << "cell " << i;
    for (unsigned char* cell : cells)
        pool.Give(cell);
}

TEST(PiecePool, MediumBlocksAreDistinctAndWholeAcrossLargeOnes)
{
    // More medium blocks than one large block holds, each filled whole:
    // none overlaps another, and each keeps its bytes.
    const std::size_t count = 2 * kLargeBlockSize / kMediumBlockSize + 3;
    std::vector<unsigned char*> blocks;
    for (std::size_t i = 0; i < count; ++i) {
        auto* block = static_cast<unsigned char*>(TakeMediumBlock());
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(void*), 0u);
        // Each block is written up to its last byte, so a block shorter than kMediumBlockSize
        // would spill into the next and spoil its pattern.
        std::fill(block, block + kMediumBlockSize, static_cast<unsigned char>(i));
        blocks.push_back(block);
    }
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t b = 0; b < kMediumBlockSize; ++b)
            ASSERT_EQ(blocks[i][b], static_cast<unsigned char>(i)) << "block " << i;
}

TEST(LargeBlocks, BlocksReadiedAheadAreAlignedDistinctAndWhole)
{
    // Past the blocks that are mapped where they are taken, into those
    // readied ahead: each aligned to its size, none overlapping another,
    // each keeping what it was filled with.
    constexpr std::size_t kCount = 6;
    std::vector<unsigned char*> blocks;
    for (std::size_t i = 0; i < kCount; ++i) {
        auto* block = static_cast<unsigned char*>(TakeLargeBlock());
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % kLargeBlockSize, 0u);
        // The six blocks get the values 0xA0 to 0xA5, one for each, so a shared byte cannot match
        // both of its owners.
        std::fill(block, block + kLargeBlockSize, static_cast<unsigned char>(0xA0 + i));
        blocks.push_back(block);
    }
    for (std::size_t i = 0; i < kCount; ++i)
        ASSERT_EQ(std::count(blocks[i], blocks[i] + kLargeBlockSize,
                             static_cast<unsigned char>(0xA0 + i)),
                  std::ptrdiff_t(kLargeBlockSize))
            << "block " << i;
}

TEST(WholeBuffer, EverySizeIsRoomOfItsOwnThatKeepsItsBytes)
{
    // Below, at and above the size from which a buffer is mapped, and past
    // whole large blocks: all alive at once, each filled to its last byte.
    const std::size_t sizes[] = {1,
                                 kLargeBlockSize / 4 - 1,
                                 kLargeBlockSize / 4,
                                 kLargeBlockSize,
                                 kLargeBlockSize + 1,
                                 3 * kLargeBlockSize - 7};
    // The vector owns the buffers and keeps them all alive through the loop, so no buffer can be
    // given the room of an earlier one.
    std::vector<TWholeBuffer> buffers;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        buffers.push_back(TakeWholeBuffer(sizes[i]));
        ASSERT_NE(buffers.back(), nullptr);
        std::fill(buffers.back().get(), buffers.back().get() + sizes[i], char('a' + i));
    }
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        const char* bytes = buffers[i].get();
        ASSERT_EQ(std::count(bytes, bytes + sizes[i], char('a' + i)), std::ptrdiff_t(sizes[i]))
            << "size " << sizes[i];
    }
    buffers.clear();
    // Taken after the others have been released, this buffer may come from room used before. It
    // must be writable to its last byte all the same.
    TWholeBuffer again = TakeWholeBuffer(kLargeBlockSize);
    std::fill(again.get(), again.get() + kLargeBlockSize, 'z');
    EXPECT_EQ(again[kLargeBlockSize - 1], 'z');
}

TEST_F(ElementTest, PiecePaintsThePageColourAndCopiesItsBox)
{
    TTestPage page;
    page.root->background = RGB(10, 20, 30);
    TManipulationObject piece(&page.view);
    piece.SetRect(TRect(5, 7, 25, 17));
    TTestDC dc(100, 100);
    piece.Paint(dc);
    EXPECT_FALSE(piece.IsPainting());
    EXPECT_EQ(dc.DevicePixel(5, 7), RGB(10, 20, 30));
    EXPECT_EQ(dc.DevicePixel(24, 16), RGB(10, 20, 30));
    // The box ends before 25,17, so this pixel must still have the white of the untouched surface.
    EXPECT_EQ(dc.DevicePixel(25, 17), RGB(255, 255, 255));
    auto fills = dc.CallsNamed("Rectangle");
    ASSERT_EQ(fills.size(), 1u);
    // The fill is made in the piece's own coordinates, from 0,0, and goes one pixel beyond the 20
    // by 10 box each way. The copy to the page is cut to the box, as the pixels above show.
    EXPECT_EQ(fills[0].ToString(), "[1] Rectangle 0, 0, 21, 11");
    EXPECT_EQ(fills[0].brush.color, RGB(10, 20, 30));
    auto origins = dc.CallsNamed("SetBrushOrg");
    ASSERT_EQ(origins.size(), 1u);
    // The brush origin follows the piece's corner: the odd 5 and 7 give -1 each, while the even
    // top of 8 in the tile test gives 0. Patterns thus line up between neighbouring pieces.
    EXPECT_EQ(origins[0].args, (std::vector<int>{-1, -1}));

    TAppData::Set(sidUsePaletteRelativeColor, 1);
    dc.ClearLog();
    piece.Paint(dc);
    // With the setting on, the colour carries 0x02 in its high byte, the Windows mark for a
    // palette-relative RGB value. The three colour bytes stay as they were.
    EXPECT_EQ(dc.CallsNamed("Rectangle")[0].brush.color, RGB(10, 20, 30) | 0x02000000u);
}

TEST_F(ElementTest, PieceTilesTheBackgroundPictureFromThePageOrigin)
{
    TTestPage page;
    page.root->showBackground = 1;
    page.root->picture = TPixelImage(16, 16, 0xFF112233u);
    TManipulationObject piece(&page.view);
    piece.SetRect(TRect(5, 8, 40, 30));
    TTestDC dc(100, 100);
    piece.Paint(dc);
    auto tiles = dc.CallsNamed("DrawImage");
    ASSERT_FALSE(tiles.empty());
    // Tiles are laid from the page origin, which is 5 left of the piece and 8 above it, so the
    // first one starts at -5,-8 in the piece's coordinates. Starting at the piece's corner would
    // break the picture between pieces.
    EXPECT_EQ(tiles[0].args[0], -5);
    EXPECT_EQ(tiles[0].args[1], -8);
    // The piece is 35 wide and 22 high and tiles step by 16: the next column would start at 43 and
    // the next row at 24, both outside.
    EXPECT_EQ(tiles.size(), 3u * 2u); // x -5, 11, 27; y -8, 8
    EXPECT_EQ(dc.CallsNamed("SetBrushOrg")[0].args, (std::vector<int>{-1, 0}));
    EXPECT_EQ(dc.DevicePixel(5, 8), RGB(0x11, 0x22, 0x33));
}

TEST_F(ElementTest, TailPaintsNothingOnAPrinter)
{
    TTestPage page;
    TMOTail tail(page.root.get(), &page.view);
    EXPECT_EQ(tail.GetKind(), mkTail);
    EXPECT_EQ(tail.GetOwner(), page.root.get());
    tail.SetRect(TRect(0, 0, 10, 10));
    TTestDC printer(50, 50, true);
    tail.Paint(printer);
    // On a printer not even the background is painted, while on the screen the same call copies
    // the box once.
    EXPECT_TRUE(printer.Calls().empty());
    TTestDC screen(50, 50);
    tail.Paint(screen);
    EXPECT_EQ(screen.CallsNamed("BitBlt").size(), 1u);
}

// --- Selection frame ---------------------------------------------------------

TEST_F(ElementTest, FrameOverBackgroundKeepsAndRestoresItsPixels)
{
    TTestPage page;
    page.root->showBackground = 1;
    TTestDC dc(100, 100);
    // A pattern under the frame, so that restoring is visible.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            dc.SetPixel(x, y, RGB(x, y, 7));
    TChRect rect(10, 10, 50, 30);
    rect.DrawFrame(dc, &page.view, 1);
    // One pixel is kept for each point on the border, with the corners counted once: 2 * (40 + 20)
    // - 4 = 116.
    ASSERT_EQ(rect.GetSavedPixels().size(), 116u);
    EXPECT_EQ(rect.GetSavedPixels()[0], RGB(10, 10, 7) | 0x02000000u);
    // Style 1 has a light and a dark side: the lower left corner belongs to the white one and the
    // lower right corner to the grey one.
    EXPECT_EQ(dc.DevicePixel(10, 29), RGB(255, 255, 255));
    EXPECT_EQ(dc.DevicePixel(49, 29), RGB(128, 128, 128));
    rect.EraseFrame(dc, &page.view);
    EXPECT_FALSE(rect.HasSavedPixels());
    // The four corners and a point halfway down each side must show the pattern again. Each
    // pixel's colour encodes its own position, so pixels put back in the wrong order would be
    // noticed.
    for (TPoint p : {TPoint(10, 10), TPoint(49, 10), TPoint(10, 29), TPoint(49, 29), TPoint(10, 20),
                     TPoint(49, 20)})
        EXPECT_EQ(dc.DevicePixel(p.x, p.y), RGB(p.x, p.y, 7)) << p.x << "," << p.y;
}

TEST_F(ElementTest, MovingAFrameDropsItsPixelsAndTheEraseUsesThePageColour)
{
    TTestPage page;
    page.root->showBackground = 1;
    page.root->background = RGB(1, 2, 3);
    TTestDC dc(100, 100);
    TChRect rect(10, 10, 50, 30);
    rect.DrawFrame(dc, &page.view, 2);
    EXPECT_TRUE(rect.HasSavedPixels());
    auto dotted = dc.CallsNamed("Rectangle");
    ASSERT_EQ(dotted.size(), 1u);
    // The dotted pen has the inverse of the page colour, 255 - 1, 255 - 2 and 255 - 3, so that it
    // stands out. The null brush leaves the contents of the box visible.
    EXPECT_EQ(dotted[0].pen, TPen::Dotted(RGB(254, 253, 252)));
    EXPECT_TRUE(dotted[0].brush.IsNull());
    EXPECT_EQ(dotted[0].bkMode, TBkMode::Transparent);
    rect.Offset(0, 5);
    // The kept pixels belong to the old place, and putting them back at the new one would paint
    // the wrong picture.
    EXPECT_FALSE(rect.HasSavedPixels());
    dc.ClearLog();
    rect.EraseFrame(dc, &page.view);
    auto painted = dc.CallsNamed("Rectangle");
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].ToString(), "Rectangle 10, 15, 50, 35");
    // With no pixels to restore, the erase draws over the frame with a solid pen in the page
    // colour, at the moved position.
    EXPECT_EQ(painted[0].pen, TPen::Solid(RGB(1, 2, 3) | 0x02000000u));
}

TEST_F(ElementTest, TinyFramesKeepNoPixels)
{
    TTestPage page;
    page.root->showBackground = 1;
    TTestDC dc(100, 100);
    // One pixel wide, one pixel high and empty: none of these has two separate sides, so nothing
    // is kept, and the erase must cope with that.
    for (TRect r : {TRect(5, 5, 6, 40), TRect(5, 5, 40, 6), TRect(5, 5, 5, 5)}) {
        TChRect rect(r.left, r.top, r.right, r.bottom);
        rect.DrawFrame(dc, &page.view, 1);
        EXPECT_FALSE(rect.HasSavedPixels());
        rect.EraseFrame(dc, &page.view);
    }
    TChRect smallest(5, 5, 7, 7);
    smallest.DrawFrame(dc, &page.view, 1);
    // Two by two is the smallest frame that keeps pixels, and all of it is border: 2 * (2 + 2) - 4
    // = 4.
    EXPECT_EQ(smallest.GetSavedPixels().size(), 4u);
}

TEST_F(ElementTest, MockScrollBarsDrawOnlyWhilePainting)
{
    // Gives the test a way to draw bars in the order they need: Paint opens the painting, the bars
    // go into it, and EndPaint closes it and copies the box to the surface.
    struct TBarPiece : TManipulationObject {
        using TManipulationObject::TManipulationObject;
        int GetKind() override { return mkInput; }
        void Draw(TDC& dc, const TRect& bar, int flags)
        {
            Paint(dc);
            DrawMockScrollBars(dc, bar, flags);
            EndPaint(dc);
        }
    };
    TTestPage page;
    TBarPiece piece(&page.view);
    piece.SetRect(TRect(0, 0, 100, 100));
    TTestDC dc(200, 200);
    // Called outside Paint and EndPaint, so the bar must leave no trace on the surface.
    piece.DrawMockScrollBars(dc, TRect(0, 0, 16, 80), msbVertical | msbActive);
    EXPECT_TRUE(dc.Calls().empty());

    // A tall active bar gets a thumb; a short one (at most 16 + 2 * 16) none.
    piece.Draw(dc, TRect(80, 0, 96, 100), msbVertical | msbActive);
    EXPECT_EQ(dc.CallsNamed("BitBlt").size(), 2u); // the thumb, then the box
    dc.ClearLog();
    piece.Draw(dc, TRect(80, 0, 96, 48), msbVertical | msbActive);
    // A height of 48 is exactly the limit 16 + 2 * 16, so there is no thumb and the one copy left
    // is that of the box.
    EXPECT_EQ(dc.CallsNamed("BitBlt").size(), 1u);
    // A bar of at most 2 * 16 gets two arrows of half its height.
    dc.ClearLog();
    piece.Draw(dc, TRect(80, 0, 96, 20), msbVertical);
    auto faces = dc.CallsNamed("FillRect");
    ASSERT_EQ(faces.size(), 2u);
    auto box = [](const TTestDC::TCall& call) {
        return std::vector<int>(call.args.begin(), call.args.begin() + 4);
    };
    // The bar is 20 high, so each arrow gets 10. The faces sit one pixel to the right of the bar,
    // and the second starts one pixel below the end of the first.
    EXPECT_EQ(box(faces[0]), (std::vector<int>{81, 0, 97, 10}));
    EXPECT_EQ(box(faces[1]), (std::vector<int>{81, 11, 97, 21}));
}

TEST_F(ElementTest, SelectionIsDrawnInPageCoordinates)
{
    TAppData::Set(sidShowRect, 2);
    TTestPage page;
    TTestElement* rule = page.AddLeaf("r", ekHR);
    // With the window at 40 and 300 high, 60 to 80 is in view, so Select does not scroll and the
    // origin set below stays as it is.
    rule->Place(10, 60, 110, 80);
    page.window.xPos = 3;
    page.window.yPos = 40;
    rule->Select();
    auto origins = page.window.screen.CallsNamed("SetWindowOrg");
    ASSERT_EQ(origins.size(), 2u);
    EXPECT_EQ(origins[0].args, (std::vector<int>{3, 40}));
    EXPECT_EQ(origins[1].args, (std::vector<int>{0, 0})); // put back
    auto frames = page.window.screen.CallsNamed("Rectangle");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].args, (std::vector<int>{10, 60, 110, 80}));
    // The frame keeps its page coordinates and the window origin does the shifting: with 3,40 as
    // origin, the corner 10,60 appears at 7,20 in the window.
    EXPECT_EQ(frames[0].windowOrg, TPoint(3, 40));
}
