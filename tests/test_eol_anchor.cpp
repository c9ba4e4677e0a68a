// Line breaks and anchors: their HTML with the exact bytes and the running
// column, the break's mark and piece, and the anchor's names, registration
// and choice of property dialog.
#include "document/TSOLayout.h"
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectEOL.h"
#include "platform/MessageBox.h"
#include "support/TTestDC.h"
#include "support/TTestElementDialogs.h"
#include "view/kvadWindowView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// A text element as the break sees it: a container answering its paragraph
// kind as its description sub-kind.
class TFakeText : public TSOLayout
{
  public:
    TFakeText(int paragraphKind, TViewServices* view)
        : TSOLayout(nullptr, view), fParagraphKind(paragraphKind)
    {
    }
    TElementKind GetKind() override { return ekText; }
    int GetDescriptionSubKind() override { return fParagraphKind; }
    // Lets a test change the paragraph under a break that already exists.
    void SetParagraphKind(int kind) { fParagraphKind = kind; }

  private:
    int fParagraphKind;
};

// The two answers a break tells apart: made under kPre it starts with ccNewline, made under kPlain
// with ccNone.
constexpr int kPlain = 1;
constexpr int kPre = 3;

// The column goes both ways: it holds the position before the element and is moved on by the
// write, so callers must compare the bytes first and the column after.
std::string Write(TStorageObject& element, int& column)
{
    std::ostringstream out;
    element.WriteHtml(out, "/site/", column);
    return out.str();
}

struct BreakCase {
    const char* what;
    int paragraphKind;
    int clear;
    const char* extra;
    int column;
    const char* bytes;
    int columnAfter;
};

TEST(LineBreak, WritesItsTagAndCountsTheColumn)
{
    // The expected column is not the byte count once CLEAR is written: <BR CLEAR = "LEFT"> is 19
    // bytes but moves the column by 17. Extras count in full with the blank before them, so ID =
    // "x" adds 8 + 1 and the ALL row ends at 5 + 16 + 9 = 30. A raw newline sets the column back
    // to 0 from 37, and the unknown code 7 is written as a plain tag.
    const BreakCase cases[] = {
        {"plain", kPlain, ccNone, "", 10, "<BR>", 14},
        {"left", kPlain, ccLeft, "", 0, "<BR CLEAR = \"LEFT\">", 17},
        {"right", kPlain, ccRight, "", 0, "<BR CLEAR = \"RIGHT\">", 18},
        {"all", kPlain, ccAll, "", 0, "<BR CLEAR = \"ALL\">", 16},
        {"extras after CLEAR", kPlain, ccAll, "ID = \"x\"", 5, "<BR CLEAR = \"ALL\" ID = \"x\">",
         5 + 16 + 9},
        {"newline in PRE, extras dropped", kPre, ccNewline, "ID = \"x\"", 37, "\n", 0},
        {"newline outside PRE", kPlain, ccNewline, "", 3, "<BR>", 7},
        {"unknown code", kPlain, 7, "", 0, "<BR>", 4},
    };
    for (const BreakCase& c : cases) {
        TFakeText text(c.paragraphKind, nullptr);
        TStorageObjectEOL br(&text, nullptr);
        // Set after construction, because the constructor picks a code of its own from the
        // paragraph kind.
        br.SetClear(c.clear);
        *br.GetExtraAttributes() = c.extra;
        int column = c.column;
        EXPECT_EQ(Write(br, column), c.bytes) << c.what;
        EXPECT_EQ(column, c.columnAfter) << c.what;
    }
}

TEST(LineBreak, TakesItsCodeFromThePreformattedTextItIsMadeIn)
{
    TFakeText pre(kPre, nullptr);
    TStorageObjectEOL inPre(&pre, nullptr);
    EXPECT_EQ(inPre.GetClear(), ccNewline);
    EXPECT_EQ(inPre.GetKind(), ekEOL);

    // The same break after its text stopped being preformatted is a plain tag.
    pre.SetParagraphKind(kPlain);
    // The stored code is still ccNewline, but the paragraph kind is looked at again when writing,
    // so the tag's 4 characters take the column from 20 to 24.
    int column = 20;
    EXPECT_EQ(Write(inPre, column), "<BR>");
    EXPECT_EQ(column, 24);

    TFakeText plain(kPlain, nullptr);
    TStorageObjectEOL outside(&plain, nullptr);
    EXPECT_EQ(outside.GetClear(), ccNone);
}

TEST(LineBreak, CopyKeepsTheCodeButNotTheExtraAttributes)
{
    TFakeText text(kPlain, nullptr);
    TStorageObjectEOL source(&text, nullptr);
    source.SetClear(ccRight);
    *source.GetExtraAttributes() = "ID = \"x\"";
    TStorageObjectEOL copy(source, nullptr);
    // A copy belongs to no text yet, even though its source does.
    EXPECT_EQ(copy.GetParent(), nullptr);
    EXPECT_EQ(copy.GetClear(), ccRight);
    EXPECT_TRUE(copy.GetExtraAttributes()->empty());
    ASSERT_EQ(copy.GetManipulationObjects().size(), 1u);
    // The pieces must be two objects: sharing one would let placing the copy move the source's
    // mark as well.
    EXPECT_NE(copy.GetManipulationObjects()[0], source.GetManipulationObjects()[0]);
}

TEST(LineBreak, PieceMeasuresOnceTo35PixelsAndAtLeast15High)
{
    TFakeText text(kPlain, nullptr);
    TStorageObjectEOL low(&text, nullptr);
    ASSERT_EQ(low.GetManipulationObjects().size(), 1u);
    TManipulationObject* piece = low.GetManipulationObjects()[0];
    EXPECT_EQ(piece->GetKind(), mkEOL);
    // The rectangle is 10 wide and 8 high. The width gives way to the fixed 35 and the height is
    // raised to 15.
    piece->SetRect(TRect(100, 40, 110, 48)); // a line lower than 15 pixels
    EXPECT_EQ(piece->GetSize(), TSize(35, 15));
    // The text layout sizes it afterwards, and nothing measures it again.
    piece->SetSize(80, 12);
    // Once measured, a size set from outside stands, even with a height of 12, below the minimum
    // of 15.
    EXPECT_EQ(piece->GetSize(), TSize(80, 12));

    TStorageObjectEOL high(&text, nullptr);
    TManipulationObject* tall = high.GetManipulationObjects()[0];
    // A height of 20 is already above the minimum and is kept; only the width changes, from 5 to
    // 35.
    tall->SetRect(TRect(0, 0, 5, 20));
    EXPECT_EQ(tall->GetSize(), TSize(35, 20));
}

TEST(LineBreak, PaintsItsMarkWhereTheLineEndsAndMovesPastIt)
{
    TFakeText text(kPlain, nullptr);
    TStorageObjectEOL br(&text, nullptr);
    TTestDC line(300, 20);
    // The line device has its own origin, while the rectangle passed to Paint places that line on
    // the page. The current position 60 is where the text ended.
    line.MoveTo(60, 0);
    br.Paint(line, TRect(15, 200, 315, 220));

    TManipulationObject* piece = br.GetManipulationObjects()[0];
    // In page coordinates the left edge is 15 + 60 = 75 and the right edge 75 + 35 = 110. The
    // height is the minimum 15, not the 20 of the line.
    EXPECT_EQ(piece->GetRect(), TRect(75, 200, 110, 215));
    // The position moves on by the width of the mark, 60 + 35 = 95, so whatever is painted next
    // starts behind it.
    EXPECT_EQ(line.GetCurrentPosition(), TPoint(95, 0));

    const std::vector<TTestDC::TCall> polygons = line.CallsNamed("Polygon");
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].args,
              (std::vector<int>{5, 7, 9, 3, 9, 7, 20, 7, 20, 2, 22, 2, 22, 9, 9, 9, 9, 12, 5, 8}));
    EXPECT_NE(polygons[0].surface, 0); // drawn off-screen first
    EXPECT_TRUE(polygons[0].pen.IsNull());
    const std::vector<TTestDC::TCall> copies = line.CallsNamed("BitBlt");
    ASSERT_EQ(copies.size(), 1u);
    // Surface 0 is the line device itself, so the finished mark arrives there in a single copy.
    EXPECT_EQ(copies[0].surface, 0);
    // Just the first four arguments are compared, the target's left, top, width and height. They
    // are in line coordinates, hence 60 and 0 rather than 75 and 200.
    EXPECT_EQ(std::vector<int>(copies[0].args.begin(), copies[0].args.begin() + 4),
              (std::vector<int>{60, 0, 35, 15}));
}

TEST(LineBreak, MakesItsPieceForWhateverPlacesOrAsksFirst)
{
    // Whatever comes first finds the piece a break has always had: placed
    // where the call puts it, or unplaced where the call only looks.
    const struct {
        const char* what;
        std::function<void(TStorageObjectEOL&)> first;
        // The rectangle expected afterwards. A move or an offset places a piece of no size, so
        // both corners are the same point.
        TRect rect;
    } cases[] = {
        {"moved", [](TStorageObjectEOL& br) { br.MoveBoxTo(10, 20); }, TRect(10, 20, 10, 20)},
        {"moved to a point", [](TStorageObjectEOL& br) { br.MoveBoxToPoint(TPoint(3, 4)); },
         TRect(3, 4, 3, 4)},
        {"given a box", [](TStorageObjectEOL& br) { br.SetBoxRect(TRect(0, 0, 5, 20)); },
         TRect(0, 0, 5, 20)},
        {"offset", [](TStorageObjectEOL& br) { br.Offset(7, 9); }, TRect(7, 9, 7, 9)},
        {"asked for a point",
         [](TStorageObjectEOL& br) {
             EXPECT_FALSE(br.ContainsPoint({1, 1}));
         },
         TRect()},
        {"asked for a rectangle",
         [](TStorageObjectEOL& br) { EXPECT_FALSE(br.IntersectsRect(TRect(0, 0, 9, 9))); },
         TRect()},
        {"reset", [](TStorageObjectEOL& br) { br.ResetLayout(); }, TRect()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TFakeText text(kPlain, nullptr);
        // Each case gets a new break, so that the call under test is the first one to reach it.
        TStorageObjectEOL br(&text, nullptr);
        c.first(br);
        ASSERT_EQ(br.GetManipulationObjects().size(), 1u);
        TManipulationObject* piece = br.GetManipulationObjects()[0];
        EXPECT_EQ(piece->GetKind(), mkEOL);
        // The piece must point back to this break, not to the text around it.
        EXPECT_EQ(piece->GetOwner(), &br);
        // GetRect shows the box as it was given: 5 by 20 stays 5 wide here, although GetSize
        // answers a width of 35 for the same rectangle in the piece test above.
        EXPECT_EQ(piece->GetRect(), c.rect);
    }
}

TEST(LineBreak, DrawsNothingOnAPrinter)
{
    TFakeText text(kPlain, nullptr);
    TStorageObjectEOL br(&text, nullptr);
    // The third argument makes the test device a printer.
    TTestDC printer(300, 20, true);
    printer.MoveTo(60, 0);
    br.Paint(printer, TRect(0, 0, 300, 20));
    EXPECT_TRUE(printer.CallsNamed("Polygon").empty());
    EXPECT_TRUE(printer.CallsNamed("BitBlt").empty());
}

TEST(LineBreak, ClickSelectsTheBreakInItsText)
{
    kvadWindowView view;
    TFakeText text(kPlain, &view);
    TStorageObjectEOL br(&text, &view);
    // The break has not been placed, so the point cannot lie on its mark; it takes the click all
    // the same and answers 1. Finding the element under the mouse is therefore left to the caller.
    EXPECT_EQ(br.LButtonDown(0, TPoint(1, 1)), 1);
    EXPECT_EQ(text.GetSelectedChild(), &br);
    // Cleared in between, otherwise the selection left by the left click would make the right
    // click's check pass by itself.
    text.SetSelectedChild(nullptr);
    EXPECT_EQ(br.RButtonDown(0, TPoint(1, 1)), 1);
    EXPECT_EQ(text.GetSelectedChild(), &br);
    EXPECT_TRUE(br.EditProperties());
}

struct AnchorCase {
    const char* what;
    const char* href; // link text given to SetText, or null
    const char* port; // a port alone, or null
    const char* name;
    const char* extra;
    const char* bytes;
    int columnAfter; // from 0
};

TEST(Anchor, WritesItsOpenTagAndCountsTheColumn)
{
    // The column moves by 3 for <A>, by the length of the link text alone, by 9 plus the name, and
    // by the extras plus one blank. So the remote link ends at 3 + 28 = 31 although its tag is
    // longer. The name counts as escaped: a"b<c has 5 characters but is written with 13, giving 9
    // + 13 + 3 = 25.
    const AnchorCase cases[] = {
        {"nothing", nullptr, nullptr, "", "", "<A>", 3},
        {"a port alone is no link", nullptr, "8080", "", "", "<A>", 3},
        {"target", nullptr, nullptr, "top", "", "<A NAME = \"top\">", 3 + 9 + 3},
        // The name is escaped: a quote cannot end the attribute.
        {"target with markup", nullptr, nullptr, "a\"b<c", "", "<A NAME = \"a&quot;b&lt;c\">",
         9 + 13 + 3},
        {"remote link", "http://www.example.com/x.htm", nullptr, "", "",
         "<A HREF = \"http://www.example.com/x.htm\">", 3 + 28},
        {"link, name and extras", "http://www.example.com/x.htm", nullptr, "n", "TARGET = \"_top\"",
         "<A HREF = \"http://www.example.com/x.htm\" NAME = \"n\" TARGET = \"_top\">",
         3 + 28 + 10 + 16},
        {"fragment", "#part", nullptr, "", "", "<A HREF = \"#part\">", 3 + 5},
    };
    for (const AnchorCase& c : cases) {
        TStorageObjectAnchor anchor(nullptr, nullptr);
        // A null href skips SetText altogether, which leaves the anchor without a link, as a new
        // one is.
        if (c.href)
            anchor.SetText(c.href, "/site/");
        if (c.port)
            *anchor.GetPort() = c.port;
        anchor.SetName(c.name);
        *anchor.GetExtraAttributes() = c.extra;
        int column = 0;
        EXPECT_EQ(Write(anchor, column), c.bytes) << c.what;
        EXPECT_EQ(column, c.columnAfter) << c.what;
    }
}

TEST(Anchor, SetNameTrimsBlanksAndRegistersTheTarget)
{
    kvadWindowView view;
    TStorageObjectAnchor anchor(nullptr, &view);
    EXPECT_EQ(view.GetTargetCount(), 0); // a new anchor registers nothing
    // Blanks are trimmed at the ends only; the two inside the name stay.
    EXPECT_EQ(anchor.SetName("  my  target "), 1);
    EXPECT_EQ(anchor.GetName(), "my  target");
    EXPECT_EQ(view.GetTargetCount(), 1);

    // A later name replaces the earlier one in the registry.
    anchor.SetName("other");
    EXPECT_EQ(view.GetTargetCount(), 1);

    // A name that trims to nothing leaves the anchor unregistered and unnamed.
    anchor.SetName("   ");
    EXPECT_EQ(anchor.GetName(), "");
    EXPECT_EQ(view.GetTargetCount(), 0);
    int column = 0;
    EXPECT_EQ(Write(anchor, column), "<A>");
}

TEST(Anchor, ChangeNameNeedsAViewAndANewName)
{
    // Without a view SetName still stores the name, but ChangeName leaves it alone. It answers 1
    // here too, so the result does not tell whether the name changed.
    TStorageObjectAnchor alone(nullptr, nullptr);
    alone.SetName("kept");
    EXPECT_EQ(alone.ChangeName("other"), 1);
    EXPECT_EQ(alone.GetName(), "kept");

    kvadWindowView view;
    TStorageObjectAnchor anchor(nullptr, &view);
    // The new name is trimmed as in SetName, and the anchor is registered along with it.
    EXPECT_EQ(anchor.ChangeName(" Top "), 1);
    EXPECT_EQ(anchor.GetName(), "Top");
    EXPECT_EQ(view.GetTargetCount(), 1);
    anchor.ChangeName("TOP"); // the same name but for case: nothing happens
    EXPECT_EQ(anchor.GetName(), "Top");
    EXPECT_EQ(view.GetTargetCount(), 1);
}

class RecordingSink : public TTargetNameSink
{
  public:
    // Copies the text into a string, so the sink does not depend on how long the passed pointer
    // lives.
    void AddName(const char* name) override { names.push_back(name); }
    std::vector<std::string> names;
};

TEST(Anchor, LeavesTheRegistryWhenItGoesWhateverItsNameBecame)
{
    // Declared before the anchors and so destroyed after them, since an anchor takes itself out of
    // the view's registry when it goes.
    kvadWindowView view;
    auto first = std::make_unique<TStorageObjectAnchor>(nullptr, &view);
    auto second = std::make_unique<TStorageObjectAnchor>(nullptr, &view);
    first->SetName("one");
    second->SetName("two");
    // Makes the second anchor the remembered target, so that its destruction has to clear this
    // pointer too.
    view.SetLastTarget(second.get());

    // Renamed to nothing in the target dialog: still registered, by identity.
    auto old = TTestElementDialogs::SetLinkRunner([](int, TViewServices*, std::string& text) {
        // An empty text with OK reaches the anchor as its new name. SetName with blanks would have
        // dropped the registration; this way does not.
        text.clear();
        return IDOK;
    });
    EXPECT_TRUE(first->EditProperties());
    TTestElementDialogs::SetLinkRunner(old);
    EXPECT_EQ(first->GetName(), "");

    first.reset();
    // Removal cannot go by name here, since the first anchor's is empty by now. Just one entry may
    // go, and the second anchor's must stay.
    EXPECT_EQ(view.GetTargetCount(), 1);
    second.reset();
    EXPECT_EQ(view.GetTargetCount(), 0);
    EXPECT_EQ(view.GetLastTarget(), nullptr);
    RecordingSink sink;
    // Walking an empty registry still answers true; it simply hands the sink no names.
    EXPECT_TRUE(view.EnumTargets(&sink));
    EXPECT_TRUE(sink.names.empty());
}

struct DialogCase {
    const char* what;
    const char* href;     // link text, or null
    const char* name;     // target name
    int dialog;           // the dialog expected
    const char* shown;    // the text it is given
    const char* returned; // what it hands back on OK
    const char* path;     // the link's path afterwards
    const char* nameAfter;
};

TEST(Anchor, EditPropertiesOpensTheDialogThatFitsAndTakesItsAnswer)
{
    // The link decides first: a lone fragment, a mail address and a remote address each have their
    // own dialog. Without a link, a name opens the target dialog, and an anchor with neither gets
    // the page dialog. The fragment is shown without its mark, "#top" as "top", while the answer
    // "#end" is taken with it.
    const DialogCase cases[] = {
        {"new anchor", nullptr, "", ldLinkToPage, "", "/site/b.htm", "/site/b.htm", ""},
        {"fragment only", "#top", "", ldLinkWithinPage, "top", "#end", "#end", ""},
        {"e-mail", "mailto:me@example.com", "", ldLinkToEmail, "mailto:me@example.com",
         "mailto:you@example.com", "", ""},
        // With a name and a remote link, the link wins.
        {"remote and named", "http://www.example.com/x.htm", "t", ldLinkToUrl,
         "http://www.example.com/x.htm", "#top", "#top", "t"},
        // The target dialog's text is taken as it is, blanks and all.
        {"target only", nullptr, "old", ldCreateTarget, "old", " new ", "", " new "},
    };
    for (const DialogCase& c : cases) {
        kvadWindowView view;
        // Puts the page in /site/, the same folder that SetText is given as its base below.
        view.SetDocPath("/site/index.htm");
        TStorageObjectAnchor anchor(nullptr, &view);
        if (c.href)
            anchor.SetText(c.href, "/site/");
        anchor.SetName(c.name);

        int dialog = 0;
        std::string shown;
        auto old = TTestElementDialogs::SetLinkRunner(
            [&](int id, TViewServices* parent, std::string& text) {
                EXPECT_EQ(parent, &view);
                dialog = id;
                // The text goes both ways, so what the dialog was shown must be saved before the
                // answer overwrites it.
                shown = text;
                text = c.returned;
                return IDOK;
            });
        EXPECT_TRUE(anchor.EditProperties()) << c.what;
        TTestElementDialogs::SetLinkRunner(old);
        EXPECT_EQ(dialog, c.dialog) << c.what;
        EXPECT_EQ(shown, c.shown) << c.what;
        // The path is not compared for the e-mail row, so the empty path in that row says nothing
        // about what the anchor holds.
        if (c.dialog != ldLinkToEmail) {
            EXPECT_EQ(*anchor.GetPath(), c.path) << c.what;
        }
        // The first four rows edit the link and must leave the name as it was; the last one edits
        // the name, and its blanks survive because this way does not trim.
        EXPECT_EQ(anchor.GetName(), c.nameAfter) << c.what;
    }
}

TEST(Anchor, CancelledDialogChangesNothing)
{
    kvadWindowView view;
    TStorageObjectAnchor anchor(nullptr, &view);
    anchor.SetText("http://www.example.com/x.htm", "/site/");
    auto old = TTestElementDialogs::SetLinkRunner([](int, TViewServices*, std::string& text) {
        // The runner changes the text and still answers cancel, which proves that the answer
        // decides and not whether the text differs.
        text = "changed";
        return IDCANCEL;
    });
    EXPECT_FALSE(anchor.EditProperties());
    TTestElementDialogs::SetLinkRunner(old);
    // SetText splits the address into its parts: the host stands alone, and the path of a remote
    // link has no leading slash.
    EXPECT_EQ(*anchor.GetHost(), "www.example.com");
    EXPECT_EQ(*anchor.GetPath(), "x.htm");
}

} // namespace
