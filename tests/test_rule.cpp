// The rule element: the exact bytes and columns of its writer for every
// attribute, its line of the flow on the test device, the rule's rectangle for
// every width, unit and alignment, engraved and solid drawing on screen and on
// a printer, centring, the properties seam with the move of what follows, and
// the mouse.
#include "document/TContextMenu.h"
#include "document/TStorageObjectHR.h"
#include "document/TStorageObjectMain.h"
#include "platform/MessageBox.h"
#include "resources/TMenuResource.h"
#include "settings/TAppData.h"
#include "support/TElementTestTree.h"
#include "support/TTestDC.h"
#include "support/TTestElementDialogs.h"
#include "support/TTestElementMenus.h"
#include "view/kvadWindowView.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

// Checks horizontal rule elements against exact numbers, with a recording window, device contexts
// and scripted dialogs in place of the real ones. The tests that need a page put rules under the
// view's root, lay them out from a chosen current Y, then read the piece's rectangle or paint it
// and compare the call log. The writer and accessor tests build rules with no parent and no view.
// Application settings and the dialog and menu hooks are shared by the whole process, so they are
// set or cleared around each test. Layout has to come before painting or measuring, because the
// piece takes its place from it.
class RuleTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Settings outlive a test: the properties test stores thickness 6, for example, which must
        // not be there when the next test starts.
        TAppData::ResetForTesting();
        // Every setting at its default: margins 15.
        TAppData::LoadFile("/nonexistent/quillfen-rule-test.ini");
        fView.SetWindow(&window);
    }
    void TearDown() override
    {
        // The runners and the tracker capture counters and lists of the test body by reference.
        // Those are gone once the body returns, so the hooks must not stay installed.
        TTestElementDialogs::SetRuleRunner(nullptr);
        TTestElementMenus::SetTracker(nullptr);
        fView.SetWindow(nullptr);
        TAppData::ResetForTesting();
    }

    TStorageObjectMain& Root() { return *fView.GetRoot(); }
    // Appends a rule as the last child of the root, so rules follow each other down the page in
    // the order of the calls. The tests keep the pointer for access and never delete it.
    TStorageObjectHR* AddRule()
    {
        auto* rule = new TStorageObjectHR(&Root(), &fView);
        Root().GetChildren().push_back(rule);
        return rule;
    }

    // Declared before the view so that it is built first and destroyed last; the view holds a
    // pointer to it.
    TElementsTestWindow window{TSize(400, 300)};
    kvadWindowView fView;
};

// One rule to write and what must come out. A -1 stands for an attribute not set, which writes
// nothing; unit 1 is pixels and 2 is percent.
struct TRuleWriterCase {
    const char* what;
    int size, width, unit, align, shade;
    const char* extra;
    int centred;
    // The writer adds to this count and does not restart it at the line break it writes first: 30
    // before a rule with SIZE gives 42.
    int columnBefore;
    const char* bytes;
    int columnAfter;
};

TEST_F(RuleTest, WriterBytesAndColumns)
{
    // Column counts are fixed per attribute: 12 for SIZE, 12 for WIDTH, 7 for NOSHADE, and 10 plus
    // the word for ALIGN, so RIGHT gives 15. Extra text counts its length plus one: the 14
    // characters of the longest case give 15. The tag's own characters count nothing, which is why
    // a bare rule leaves the column at 0.
    const TRuleWriterCase cases[] = {
        {"nothing set", -1, -1, 2, -1, -1, "", 0, 0, "\n<HR>\n", 0},
        {"size 0 is written", 0, -1, 2, -1, -1, "", 0, 0, "\n<HR SIZE = \"0\">\n", 12},
        {"size counts 12 whatever its digits", 12345, -1, 2, -1, -1, "", 0, 30,
         "\n<HR SIZE = \"12345\">\n", 42},
        {"percent width", -1, 50, 2, -1, -1, "", 0, 0, "\n<HR WIDTH = \"50%\">\n", 12},
        {"pixel width", -1, 50, 1, -1, -1, "", 0, 0, "\n<HR WIDTH = \"50\">\n", 12},
        {"an unknown unit writes the percent sign", -1, 300, 7, -1, -1, "", 0, 0,
         "\n<HR WIDTH = \"300%\">\n", 12},
        {"right", -1, -1, 2, 5, -1, "", 0, 0, "\n<HR ALIGN = \"RIGHT\">\n", 15},
        {"center", -1, -1, 2, 10, -1, "", 0, 0, "\n<HR ALIGN = \"CENTER\">\n", 16},
        {"left", -1, -1, 2, 4, -1, "", 0, 0, "\n<HR ALIGN = \"LEFT\">\n", 14},
        {"any other align is left", -1, -1, 2, 7, -1, "", 0, 0, "\n<HR ALIGN = \"LEFT\">\n", 14},
        {"align 0 is left", -1, -1, 2, 0, -1, "", 0, 0, "\n<HR ALIGN = \"LEFT\">\n", 14},
        {"no shade", -1, -1, 2, -1, 2, "", 0, 0, "\n<HR NOSHADE>\n", 7},
        {"engraved writes nothing", -1, -1, 2, -1, 1, "", 0, 0, "\n<HR>\n", 0},
        {"extra attributes last", -1, -1, 2, -1, -1, "COLOR = \"red\"", 0, 0,
         "\n<HR COLOR = \"red\">\n", 14},
        {"everything in order", 3, 75, 2, 10, 2, "ID = \"x\" CLASS", 0, 5,
         "\n<HR SIZE = \"3\" WIDTH = \"75%\" ALIGN = \"CENTER\" NOSHADE ID = \"x\" CLASS>\n",
         5 + 12 + 12 + 16 + 7 + 15},
        {"the element's own centred flag", -1, -1, 2, -1, -1, "", 1, 0, "<CENTER>\n<HR>\n</CENTER>",
         0},
    };
    for (const TRuleWriterCase& c : cases) {
        TStorageObjectHR rule(nullptr, nullptr);
        rule.SetSize(c.size);
        rule.SetWidth(c.width);
        rule.SetWidthUnit(c.unit);
        rule.SetAlign(c.align);
        rule.SetShade(c.shade);
        *rule.GetExtraAttributes() = c.extra;
        // The qualified call sets the flag of the base class. The rule's own SetCentered would set
        // ALIGN to 10 instead and write an attribute rather than the CENTER tags around the rule.
        if (c.centred)
            rule.TStorageObject::SetCentered(1);
        std::ostringstream out;
        int column = c.columnBefore;
        // The new column comes back twice, as the result and through the reference argument, and
        // both must agree.
        EXPECT_EQ(rule.WriteHtml(out, "", column), c.columnAfter) << c.what;
        EXPECT_EQ(column, c.columnAfter) << c.what;
        EXPECT_EQ(out.str(), c.bytes) << c.what;
    }
}

TEST_F(RuleTest, NewRuleDefaultsAndAccessors)
{
    TStorageObjectHR rule(nullptr, nullptr);
    EXPECT_EQ(rule.GetKind(), ekHR);
    EXPECT_EQ(rule.GetSize(), -1);
    EXPECT_EQ(rule.GetWidth(), -1);
    EXPECT_EQ(rule.GetWidthUnit(), wuPercent);
    EXPECT_EQ(rule.GetAlign(), -1);
    EXPECT_EQ(rule.GetShade(), -1);
    EXPECT_EQ(rule.GetSpare(), 0);
    EXPECT_EQ(rule.GetSpareText(), nullptr);
    // An assertion that stops the test, because the next lines index the first entry.
    ASSERT_EQ(rule.GetManipulationObjects().size(), 1u);
    EXPECT_EQ(rule.GetManipulationObjects()[0]->GetKind(), mkHR);
    EXPECT_EQ(rule.GetManipulationObjects()[0]->GetOwner(), &rule);
    EXPECT_EQ(rule.AsHR(&rule), &rule);
    // The rule takes over the string it is given, so the string has to come from new and the
    // caller must not delete it.
    EXPECT_EQ(rule.SetSpareText(new std::string("kept")), 1);
    EXPECT_EQ(rule.SetSpareText(new std::string("replaced")), 1); // the first is freed
    EXPECT_EQ(*rule.GetSpareText(), "replaced");
    std::string description;
    rule.Describe(description, "Current element: %s");
    EXPECT_EQ(description, "Current element: Horizontal Rule");
}

// The height of a line is the font's 16 plus 2 plus SIZE, and Layout moves the root's current Y
// down by it. Without SIZE nothing is added, so 40 becomes 58; SIZE 4 then takes 58 to 80.
TEST_F(RuleTest, LayoutTakesOneLineOfTheViewFont)
{
    // The window's device contexts have the System font: a blank is 16 high.
    TStorageObjectHR* plain = AddRule();
    TStorageObjectHR* thick = AddRule();
    thick->SetSize(4);
    Root().SetCurrentY(40);
    EXPECT_EQ(plain->Layout(15, 385), 58);
    EXPECT_EQ(Root().GetCurrentY(), 58);
    EXPECT_EQ(plain->GetPiece()->GetRect(), TRect(15, 40, 385, 58));
    // The element's rectangle is not the piece's: it is one wider on both sides, starts one lower
    // and ends two higher.
    EXPECT_EQ(plain->GetRect(), TRect(14, 41, 386, 56));
    EXPECT_EQ(plain->GetTop(), 40);
    EXPECT_EQ(plain->GetBottom(), 58);
    EXPECT_EQ(plain->GetContentTop(), 40);
    EXPECT_EQ(plain->GetContentBottom(), 58);
    EXPECT_EQ(plain->GetExtent(), TSize(370, 18));

    thick->Layout(15, 385);
    EXPECT_EQ(thick->GetPiece()->GetRect(), TRect(15, 58, 385, 80));
    EXPECT_EQ(Root().GetCurrentY(), 80);

    // Laid out again on its own (no reset), it measures again.
    Root().SetCurrentY(58);
    thick->Layout(15, 385);
    EXPECT_EQ(thick->GetPiece()->GetRect(), TRect(15, 58, 385, 80));

    // A page's huge SIZE is drawn bounded, as large as the largest picture,
    // and written back as the page gave it.
    TStorageObjectHR* huge = AddRule();
    // The bound of 16384 applies to the measured height alone; the stored value stays as set, so
    // writing the page does not alter it.
    huge->SetSize(2000000000);
    Root().SetCurrentY(0);
    huge->Layout(15, 385);
    EXPECT_EQ(huge->GetPiece()->GetRect(), TRect(15, 0, 385, 16 + 2 + 16384));
    EXPECT_EQ(huge->GetSize(), 2000000000);
}

// A rule and the rectangle expected for it, in coordinates that start at the piece's own top left
// corner, not the page's.
struct TRuleRectCase {
    const char* what;
    int size, width, unit, align;
    bool centredParent;
    TRect expected; // left, top, right, bottom
};

// The usable width is 370 less two margins of 15, that is 340. Half of it is 170: flush left ends
// at 185, right starts at 185, and centred starts at 15 + (340 - 170) / 2 = 100. A rule without
// SIZE is drawn 2 thick although it adds nothing to the line height. The huge percentage would
// give 6,800,000,000, more than 32 bits hold, so it stops at 0x3FFFFFFF.
TEST_F(RuleTest, RuleRectangleForEveryWidthAndAlignment)
{
    // The piece spans 370 pixels; the margins (15 each) leave 15 to 355.
    // The test device's font is 16 high: the rule starts 8 down.
    const TRuleRectCase cases[] = {
        {"no width spans the margins", -1, -1, 2, -1, false, TRect(15, 8, 355, 10)},
        {"size is the thickness", 6, -1, 2, -1, false, TRect(15, 8, 355, 14)},
        {"size 0 is a hairline", 0, -1, 2, -1, false, TRect(15, 8, 355, 8)},
        {"100 percent spans", -1, 100, 2, 5, false, TRect(15, 8, 355, 10)},
        {"50 percent flush left", -1, 50, 2, -1, false, TRect(15, 8, 185, 10)},
        {"50 percent right", -1, 50, 2, 5, false, TRect(185, 8, 355, 10)},
        {"50 percent centred", -1, 50, 2, 10, false, TRect(100, 8, 270, 10)},
        {"any other align is left", -1, 50, 2, 7, false, TRect(15, 8, 185, 10)},
        {"pixels centred", -1, 200, 1, 10, false, TRect(85, 8, 285, 10)},
        {"pixels right", -1, 200, 1, 5, false, TRect(155, 8, 355, 10)},
        {"less than a pixel is nothing", -1, 0, 2, -1, false, TRect(15, 8, 15, 10)},
        {"an unknown unit spans", -1, 50, 3, 5, false, TRect(15, 8, 355, 10)},
        {"no align in a centred container centres", -1, 50, 2, -1, true, TRect(100, 8, 270, 10)},
        {"left align wins over the container", -1, 50, 2, 4, true, TRect(15, 8, 185, 10)},
        {"a huge percentage does not overflow", -1, 2000000000, 2, -1, false,
         TRect(15, 8, 15 + 0x3FFFFFFF, 10)},
        {"a huge size is bounded", 2000000000, -1, 2, -1, false, TRect(15, 8, 355, 8 + 16384)},
        {"a huge pixel width is bounded", -1, 2000000000, 1, -1, false,
         TRect(15, 8, 15 + 16384, 10)},
    };
    for (const TRuleRectCase& c : cases) {
        TStorageObjectHR* rule = AddRule();
        rule->SetSize(c.size);
        rule->SetWidth(c.width);
        rule->SetWidthUnit(c.unit);
        rule->SetAlign(c.align);
        // Set on every pass, in both directions, so that a centred container does not carry over
        // to the next case. Earlier rules stay in the root, but they are not laid out again.
        Root().SetCentered(c.centredParent ? 1 : 0);
        // Layout advances the current Y, so it goes back to 0 for each new rule.
        Root().SetCurrentY(0);
        rule->Layout(15, 385);
        TTestDC dc;
        int left = 0, right = 0, top = 0, bottom = 0;
        EXPECT_EQ(rule->GetPiece()->GetRuleRect(dc, left, right, top, bottom), 1);
        EXPECT_EQ(TRect(left, top, right, bottom), c.expected) << c.what;
    }
}

// On screen the piece is drawn at its own coordinates on a second device, marked [1] in the log,
// and then copied to its place at 15, 40.
TEST_F(RuleTest, EngravedAndSolidDrawing)
{
    TStorageObjectHR* rule = AddRule();
    Root().SetCurrentY(40);
    rule->Layout(15, 385);

    TTestDC engraved;
    rule->GetPiece()->Paint(engraved);
    EXPECT_EQ(engraved.DrawingLog(), "[1] Rectangle 0, 0, 371, 19\n" // the page background
                                     "[1] MoveTo 15, 10\n"
                                     "[1] LineTo 15, 8\n"
                                     "[1] LineTo 355, 8\n"
                                     "[1] LineTo 355, 10\n"
                                     "[1] LineTo 15, 10\n"
                                     "BitBlt 15, 40, 370, 18, 1, 0, 0\n");
    std::vector<TTestDC::TCall> lines = engraved.CallsNamed("LineTo");
    ASSERT_EQ(lines.size(), 4u);
    // The lines run up the left side, along the top, down the right and back along the bottom.
    // Black on top with white right and below gives the engraved look; the pen of the left side,
    // entry 0, is not checked.
    EXPECT_EQ(lines[1].pen, TPen::Black());
    EXPECT_EQ(lines[2].pen, TPen::White());
    EXPECT_EQ(lines[3].pen, TPen::White());

    rule->SetShade(rsNoShade);
    rule->SetSize(5);
    // The first layout moved the current Y to 58; without this the solid rule would be copied to a
    // lower place.
    Root().SetCurrentY(40);
    rule->Layout(15, 385);
    TTestDC solid;
    rule->GetPiece()->Paint(solid);
    EXPECT_EQ(solid.DrawingLog(), "[1] Rectangle 0, 0, 371, 24\n"
                                  "[1] Rectangle 15, 8, 355, 13\n"
                                  "BitBlt 15, 40, 370, 23, 1, 0, 0\n");
    std::vector<TTestDC::TCall> boxes = solid.CallsNamed("Rectangle");
    // Entry 0 is the page background, so the rule itself is entry 1.
    EXPECT_EQ(boxes[1].pen, TPen::Black());
    EXPECT_EQ(boxes[1].brush, TBrush::Black());
}

// A printer gets no background and no copying: the same lines go straight to page coordinates. The
// piece stands at 15, 40, so 15 becomes 30, 355 becomes 370 and 8 becomes 48.
TEST_F(RuleTest, PrintedInBlackAtPageCoordinates)
{
    TStorageObjectHR* rule = AddRule();
    Root().SetCurrentY(40);
    rule->Layout(15, 385);
    TTestDC printer(640, 480, true);
    rule->GetPiece()->Paint(printer);
    EXPECT_EQ(printer.DrawingLog(), "MoveTo 30, 50\n"
                                    "LineTo 30, 48\n"
                                    "LineTo 370, 48\n"
                                    "LineTo 370, 50\n"
                                    "LineTo 30, 50\n");
    for (const TTestDC::TCall& call : printer.CallsNamed("LineTo"))
        EXPECT_EQ(call.pen, TPen::Black());

    rule->SetShade(rsNoShade);
    TTestDC solid(640, 480, true);
    rule->GetPiece()->Paint(solid);
    EXPECT_EQ(solid.DrawingLog(), "Rectangle 30, 48, 370, 50\n");
    EXPECT_EQ(solid.CallsNamed("Rectangle")[0].brush, TBrush::Black());
}

TEST_F(RuleTest, CentringIsTheAlignment)
{
    TStorageObjectHR* rule = AddRule();
    EXPECT_EQ(rule->IsCentered(), 0);
    EXPECT_FALSE(rule->IsEffectivelyCentered());
    // A container's centring shows in the effective answer while the rule has no alignment of its
    // own. It is switched off again so that the later checks see the rule's own alignment.
    Root().SetCentered(1);
    EXPECT_TRUE(rule->IsEffectivelyCentered());
    Root().SetCentered(0);

    window.log.clear();
    // Toggling goes from no alignment to 10 and from 10 to 4. Both toggles repaint at once, which
    // gives the two pairs in the log.
    rule->ToggleCenter();
    EXPECT_EQ(rule->GetAlign(), 10);
    EXPECT_EQ(rule->IsCentered(), 1);
    EXPECT_TRUE(rule->IsEffectivelyCentered());
    rule->ToggleCenter();
    EXPECT_EQ(rule->GetAlign(), 4); // not back to "no ALIGN"
    EXPECT_TRUE(fView.IsModified());
    EXPECT_EQ(window.log, (std::vector<std::string>{"Invalidate", "UpdateWindow", "Invalidate",
                                                    "UpdateWindow"}));

    EXPECT_EQ(rule->SetCentered(0), 1); // any flag centres
    EXPECT_EQ(rule->GetAlign(), 10);
}

TEST_F(RuleTest, PropertiesWithoutTheDialogAnswerCancel)
{
    TStorageObjectHR* rule = AddRule();
    // A value that differs from the default and from the sizes used below, so that any store into
    // the settings would show.
    TAppData::Set(sidRuleThickness, 7);
    EXPECT_FALSE(rule->EditProperties());
    EXPECT_EQ(TAppData::Get(sidRuleThickness), 7);
    EXPECT_FALSE(fView.IsModified());

    int runs = 0;
    TTestElementDialogs::SetRuleRunner([&](TViewServices* view, TStorageObjectHR* r) {
        ++runs;
        EXPECT_EQ(view, &fView);
        r->SetSize(9); // a cancelled dialog writes nothing back; this one pretends
        return IDCANCEL;
    });
    // The size is 2 before the dialog and 9 after it; the setting must stay 7, since a cancelled
    // dialog makes no new default.
    rule->SetSize(2);
    EXPECT_FALSE(rule->EditProperties());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(TAppData::Get(sidRuleThickness), 7);
}

TEST_F(RuleTest, PropertiesBecomeDefaultsAndMoveWhatFollows)
{
    TStorageObjectHR* rule = AddRule();
    TStorageObjectHR* next = AddRule();
    rule->SetSize(2);
    // Both rules need a place on the page before the edit, since the second one is expected to
    // move from it.
    Root().Layout(15, 385);
    const int nextTop = next->GetTop();
    const TRect ruleRect = rule->GetRect();

    TTestElementDialogs::SetRuleRunner([](TViewServices*, TStorageObjectHR* r) {
        r->SetSize(6);
        r->SetWidth(-1);
        r->SetAlign(5);
        r->SetShade(2);
        return IDOK;
    });
    EXPECT_TRUE(rule->EditProperties());
    EXPECT_EQ(TAppData::Get(sidRuleThickness), 6);
    EXPECT_EQ(TAppData::Get(sidRuleLength), -1);
    EXPECT_EQ(TAppData::Get(sidRuleAlignment), 5);
    EXPECT_EQ(TAppData::Get(sidRuleFill), 2);
    // What follows moves by the change in height, not by the new height: SIZE goes from 2 to 6, so
    // the next rule moves down 4.
    EXPECT_EQ(next->GetTop(), nextTop + 4);
    EXPECT_EQ(rule->GetPiece()->GetRect().Height(), 18 + 6);
    EXPECT_EQ(rule->GetRect().bottom, ruleRect.bottom + 4);
    EXPECT_TRUE(fView.IsModified());

    // No change of SIZE moves nothing.
    EXPECT_TRUE(rule->EditProperties());
    EXPECT_EQ(next->GetTop(), nextTop + 4);
}

TEST_F(RuleTest, MouseSelectsEditsAndOpensMenu13)
{
    TStorageObjectHR* rule = AddRule();
    Root().Layout(15, 385);
    int runs = 0;
    TTestElementDialogs::SetRuleRunner([&](TViewServices*, TStorageObjectHR*) {
        ++runs;
        return IDCANCEL;
    });
    std::vector<std::string> menus;
    TTestElementMenus::SetTracker([&](TViewServices* view, int menu, const TPoint& at) {
        EXPECT_EQ(view, &fView);
        menus.push_back(std::to_string(menu) + " at " + std::to_string(at.x) + "," +
                        std::to_string(at.y));
    });

    // The click counts as handled with 1 even though the dialog is cancelled.
    EXPECT_EQ(rule->LButtonDblClk(0, TPoint(50, 30)), 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(rule->LButtonDown(0, TPoint(50, 30)), 1);
    EXPECT_EQ(Root().GetSelectedChild(), rule);

    // Moves the selection to the root, so that the right click has to select the rule itself.
    Root().Select();
    window.yPos = 5; // the rule stays in view: selecting it does not scroll
    window.xPos = 5;
    // The click is in page coordinates, while the menu opens at the point less the scroll
    // position: 50, 30 with the window scrolled by 5 both ways gives 45, 25. A scroll caused by
    // the selection would change these numbers.
    EXPECT_EQ(rule->RButtonDown(0, TPoint(50, 30)), 1);
    EXPECT_EQ(Root().GetSelectedChild(), rule);
    EXPECT_EQ(menus, std::vector<std::string>{std::to_string(kMenuRule) + " at 45,25"});
}

} // namespace
