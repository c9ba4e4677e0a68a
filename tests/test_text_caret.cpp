// The caret, the selection and the mouse in a text element, on the test
// device (every character 8 pixels wide, lines 16 high, the first line's top
// at 10): clicks, drags, double clicks, right clicks, cursors and Deselect.
#include "document/TContextMenu.h"
#include "document/TStorageObjectAnchor.h"
#include "resources/CommandIds.h"
#include "resources/TMenuResource.h"
#include "shell/kvadApp.h"
#include "support/TTestElementDialogs.h"
#include "support/TTestElementMenus.h"
#include "support/TTextEditFixture.h"
#include "text/TMOText.h"

#include <gtest/gtest.h>

namespace
{

constexpr unsigned kLeft = 0x0001; // the left button held
constexpr int kY = 15;             // a y on the first line

class TextCaret : public TextEditPage
{
};

} // namespace

TEST_F(TextCaret, ClickPlacesTheCaretAndDragSelects)
{
    TStorageObjectText* text = AddText(pkP, "abc def ghi");
    LayOut(text);
    // Past the middle of "d" (32 to 40): the caret goes after it.
    EXPECT_EQ(text->LButtonDown(kLeft, TPoint(37, kY)), 1);
    EXPECT_EQ(view.GetSelectedElement(), text);
    EXPECT_EQ(text->GetCaret(), 5);
    EXPECT_EQ(text->GetSelStart(), 5);
    EXPECT_EQ(text->GetSelEnd(), 5);
    EXPECT_EQ(window.caretPos, TPoint(40, 10));
    EXPECT_EQ(window.caretSize, TSize(2, 16));

    // Before the middle of "h" (72 to 80): the selection runs to 9.
    text->MouseMove(kLeft, TPoint(73, kY));
    EXPECT_EQ(text->GetSelStart(), 5);
    EXPECT_EQ(text->GetSelEnd(), 9);
    EXPECT_EQ(text->GetCaret(), 9);
    EXPECT_EQ(Highlight(text), ".....####...");
    EXPECT_EQ(window.caretPos, TPoint(72, 10));

    // Back over the anchor to the start: the selection runs backwards.
    text->MouseMove(kLeft, TPoint(1, kY));
    EXPECT_EQ(text->GetSelStart(), 5);
    EXPECT_EQ(text->GetSelEnd(), 0);
    EXPECT_EQ(Highlight(text), "#####.......");

    // Off every line, or without the button: nothing changes.
    text->MouseMove(kLeft, TPoint(40, 200));
    text->MouseMove(0, TPoint(40, kY));
    EXPECT_EQ(text->GetSelEnd(), 0);
    EXPECT_EQ(Highlight(text), "#####.......");

    // The release ends the drag and, with a selection, selects no element.
    EXPECT_EQ(text->LButtonUp(0, TPoint(1, kY)), 0);
    text->MouseMove(kLeft, TPoint(73, kY));
    EXPECT_EQ(text->GetSelEnd(), 0);

    // A new click clears the old highlight.
    text->LButtonDown(kLeft, TPoint(2, kY));
    EXPECT_EQ(text->GetCaret(), 0);
    EXPECT_EQ(Highlight(text), "............");
}

TEST_F(TextCaret, ClickOffTheLinesDropsTheSelectionWithItsHighlight)
{
    TStorageObjectText* second = AddText(pkP, "abc def");
    LayOut(second, 0, 400, 10);
    second->LButtonDown(kLeft, TPoint(1, kY));
    second->MouseMove(kLeft, TPoint(30, kY));
    ASSERT_EQ(Highlight(second), "####....");
    // The space above the element is no line.
    second->LButtonDown(kLeft, TPoint(1, 5));
    EXPECT_EQ(Highlight(second), "........");
    EXPECT_EQ(second->GetSelStart(), second->GetSelEnd());
    EXPECT_EQ(second->GetCaret(), 4);
}

TEST_F(TextCaret, ReleaseOnAnInlineElementSelectsItsCharacter)
{
    TStorageObjectText* text = AddText(pkP, "ab\x1b"
                                            "cd");
    LayOut(text);
    // The box stands at x 16 to 26.
    text->LButtonDown(kLeft, TPoint(20, kY));
    EXPECT_EQ(text->LButtonUp(0, TPoint(20, kY)), 1);
    EXPECT_EQ(text->GetSelStart(), 2);
    EXPECT_EQ(text->GetSelEnd(), 3);
    EXPECT_EQ(text->GetCaret(), 2);
    EXPECT_EQ(Highlight(text), "..#...");
    // Over text the release selects nothing.
    text->LButtonDown(kLeft, TPoint(40, kY));
    EXPECT_EQ(text->LButtonUp(0, TPoint(40, kY)), 0);
    EXPECT_EQ(Highlight(text), "......");
}

TEST_F(TextCaret, DoubleClickSelectsAWordOnItsOwnLine)
{
    // Ten characters to a line: "abc defgh " and "ij".
    TStorageObjectText* text = AddText(pkP, "abc defgh ij");
    LayOut(text, 0, 80);
    ASSERT_EQ(Lines(text), "0-9 10-12");
    struct TCase {
        int x, y;       // the click
        int start, end; // the selection
        const char* highlight;
    } cases[] = {
        {9, kY, 0, 4, "####........."},   // "abc" and its blank
        {25, kY, 0, 4, "####........."},  // on the blank after "abc"
        {50, kY, 4, 9, "....#####...."},  // "defgh": its blank ends the line
        {5, 30, 10, 12, "..........##."}, // "ij" on the second line
    };
    for (const TCase& c : cases) {
        text->LButtonDown(kLeft, TPoint(c.x, c.y));
        text->LButtonUp(0, TPoint(c.x, c.y));
        EXPECT_EQ(text->LButtonDblClk(kLeft, TPoint(c.x, c.y)), 1);
        EXPECT_EQ(text->GetSelStart(), c.start) << c.x;
        EXPECT_EQ(text->GetSelEnd(), c.end) << c.x;
        EXPECT_EQ(text->GetCaret(), c.end) << c.x;
        EXPECT_EQ(Highlight(text), c.highlight) << c.x;
    }

    // Only the sentinel: nothing to select. (Its line lies below a space
    // above as high as the font.)
    TStorageObjectText* empty = AddText(pkP, "");
    LayOut(empty, 0, 80, 100);
    empty->LButtonDown(kLeft, TPoint(40, 121));
    empty->LButtonDblClk(kLeft, TPoint(40, 121));
    EXPECT_EQ(empty->GetSelStart(), 0);
    EXPECT_EQ(empty->GetSelEnd(), 0);
}

TEST_F(TextCaret, DoubleClickOnALinkedImageEditsTheLink)
{
    TStorageObjectText* text = AddText(pkP, "ab\x1b"
                                            "cd");
    auto* link = new TStorageObjectAnchor(text, &view);
    text->SetLink(2, 3, link);
    LayOut(text);
    int dialogs = 0;
    TTestElementDialogs::SetLinkRunner([&](int, TViewServices*, std::string&) {
        ++dialogs;
        return 2;
    });
    text->LButtonDown(kLeft, TPoint(20, kY));
    text->LButtonUp(0, TPoint(20, kY));
    ASSERT_EQ(Highlight(text), "..#...");
    text->LButtonDblClk(kLeft, TPoint(20, kY));
    TTestElementDialogs::SetLinkRunner(nullptr);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(events.empty()); // not the image's double click
    EXPECT_EQ(Highlight(text), "......");
    EXPECT_EQ(text->GetSelStart(), text->GetSelEnd());

    // An unlinked inline element takes the double click itself.
    TStorageObjectText* other = AddText(pkP, "x\x1b");
    LayOut(other, 0, 400, 100);
    other->LButtonDown(kLeft, TPoint(8, 121));
    other->LButtonDblClk(kLeft, TPoint(8, 121));
    EXPECT_EQ(events, std::vector<std::string>{"box double click"});
}

TEST_F(TextCaret, RightClickShowsTheMenuOfTheElementOrOfTheInlineElement)
{
    struct TShown {
        int menu = 0;
        TPoint at;
        TContextMenu::TChanges changes;
    } shown;
    TTestElementMenus::SetTracker([&](TViewServices*, int menu, const TPoint& at) {
        shown.menu = menu;
        shown.at = at;
        shown.changes = TContextMenu::Changes();
    });
    TStorageObjectText* text = AddText(pkP, "abc\x1b"
                                            "de");
    LayOut(text);
    text->LButtonDown(kLeft, TPoint(9, kY));
    ASSERT_EQ(text->GetCaret(), 1);

    // On text with no selection: menu 10 with the delete item after a
    // separator; the caret stays.
    EXPECT_EQ(text->RButtonDown(0, TPoint(40, kY)), 1);
    EXPECT_EQ(shown.menu, kMenuTextElement);
    EXPECT_EQ(shown.at, TPoint(40, kY));
    ASSERT_EQ(shown.changes.appended.size(), 2u);
    EXPECT_EQ(shown.changes.appended[0].first, 0);
    EXPECT_EQ(shown.changes.appended[1].first, CM_DELETEELEMENT);
    EXPECT_EQ(shown.changes.appended[1].second, "Delete this text element\tCtrl+Del");
    EXPECT_TRUE(shown.changes.checked.empty());
    EXPECT_EQ(text->GetCaret(), 1);
    EXPECT_TRUE(events.empty());

    // With a selection, centred: menu 11 with Center checked.
    text->MouseMove(kLeft, TPoint(17, kY));
    text->LButtonUp(0, TPoint(17, kY));
    text->SetCentered(1);
    shown = TShown();
    text->RButtonDown(0, TPoint(50, kY));
    EXPECT_EQ(shown.menu, kMenuSelectedText);
    EXPECT_TRUE(shown.changes.appended.empty());
    EXPECT_EQ(shown.changes.checked, std::vector<int>{CM_FORMATCENTER});
    text->SetCentered(0);

    // On the inline element (x 24 to 34): its own menu, the caret before it.
    shown = TShown();
    EXPECT_EQ(text->RButtonDown(0, TPoint(28, kY)), 1);
    EXPECT_EQ(shown.menu, 0);
    EXPECT_EQ(events, std::vector<std::string>{"box right click"});
    EXPECT_EQ(text->GetCaret(), 3);

    // Raw HTML: menu 19 whatever the selection.
    TStorageObjectText* raw = AddText(pkRawHtml, "<b>");
    LayOut(raw, 0, 400, 100);
    raw->RButtonDown(0, TPoint(5, 105));
    EXPECT_EQ(shown.menu, kMenuRawHtml);
}

TEST_F(TextCaret, CursorsAndDeselect)
{
    TStorageObjectText* text = AddText(pkP, "ab\x1b"
                                            "c");
    LayOut(text);
    EXPECT_EQ(text->CursorAtPoint(TPoint(4, kY)), crIBeam);
    EXPECT_EQ(text->CursorAtPoint(TPoint(20, kY)), 777);
    EXPECT_EQ(text->CursorInRect(TRect(18, 12, 22, 14)), 777);
    TStorageObjectText* other = AddText(pkP, "x");
    kvadApp::SetMovedElement(other);
    EXPECT_EQ(text->CursorAtPoint(TPoint(4, kY)), 5);
    EXPECT_EQ(text->CursorInRect(TRect(2, 12, 4, 14)), 5);
    kvadApp::ClearMovedElement();

    // An empty selection keeps the caret; a selection goes, and the caret to 0.
    text->LButtonDown(kLeft, TPoint(9, kY));
    text->Deselect();
    EXPECT_EQ(text->GetCaret(), 1);
    text->MouseMove(kLeft, TPoint(31, kY));
    ASSERT_EQ(Highlight(text), ".###.");
    text->Deselect();
    EXPECT_EQ(Highlight(text), ".....");
    EXPECT_EQ(text->GetCaret(), 0);
    EXPECT_EQ(text->GetSelStart(), 0);
    EXPECT_EQ(text->GetSelEnd(), 0);
}
