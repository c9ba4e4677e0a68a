// HTML kept verbatim inside a text: its bytes and running column, what it
// shows (nothing, a closed selection list with its labels, or its start
// tag), how a text lays it out in a line, and its copy in the clipboard jar.
#include "document/TStorageObjectVerbatim.h"
#include "settings/TAppData.h"
#include "settings/TFontBuilder.h"
#include "support/TMemoryClipboard.h"
#include "support/TTestDC.h"
#include "support/TTextEditFixture.h"
#include "text/TMOText.h"
#include "text/TStorageObjectText.h"
#include "view/TPasteJar.h"
#include "view/kvadWindowView.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// A paragraph of chars, ESC carrying a new verbatim element of html.
std::unique_ptr<TStorageObjectText> MakeText(const std::string& chars, const std::string& html,
                                             TViewServices* view)
{
    auto text = std::make_unique<TStorageObjectText>(nullptr, view, pkP);
    for (char c : chars) {
        TCharData record;
        if (c == 27)
            record.fObject = new TStorageObjectVerbatim(text.get(), view, html);
        text->AppendChar(c, record);
    }
    return text;
}

} // namespace

TEST(Verbatim, WritesItsBytesAndTheColumnGoesOnFromItsLastLine)
{
    struct Case {
        const char* html;
        int column;
        int columnAfter;
    } cases[] = {
        {"<!-- a comment -->", 5, 23},
        {"<WBR>", 0, 5},
        // a newline inside: the column is what follows the last one
        {"<SELECT NAME=\"s\">\n<OPTION>One\n</SELECT>", 40, 9},
        {"<!--\n-->", 70, 3},
    };
    for (const Case& c : cases) {
        TStorageObjectVerbatim element(nullptr, nullptr, c.html);
        std::ostringstream out;
        int column = c.column;
        EXPECT_EQ(element.WriteHtml(out, "/site/", column), c.columnAfter) << c.html;
        EXPECT_EQ(column, c.columnAfter) << c.html;
        EXPECT_EQ(out.str(), c.html);
        EXPECT_EQ(element.GetKind(), ekElement) << "no kind of its own";
    }
}

TEST(Verbatim, ASelectionListShowsTheLabelItStartsOn)
{
    struct Case {
        const char* html;
        std::vector<std::string> labels;
        std::size_t shown;
    } cases[] = {
        {"<!-- <SELECT><OPTION>x</SELECT> -->", {}, 0},
        {"<SELECTED>", {}, 0},
        {"<SELECT NAME=s><OPTION>One<OPTION>Two</SELECT>", {"One", "Two"}, 0},
        // the first marked SELECTED, any case; a value's quoted word does not count
        {"<select><option value=\"selected\">a<option selected>b<option SELECTED>c</select>",
         {"a", "b", "c"},
         1},
        // white space collapsed, references shown as their characters, an end tag ends one
        {"<SELECT>\n<OPTION>  Two &amp;\n more </OPTION>\n<OPTION>&eacute;&#65;&zz;</SELECT>",
         {"Two & more", "\xE9"
                        "A&zz;"},
         0},
        // an OPTION tag whose name goes on is none
        {"<SELECT><OPTIONS>x<OPTION/>y</SELECT>", {"y"}, 0},
    };
    for (const Case& c : cases) {
        TStorageObjectVerbatim element(nullptr, nullptr, c.html);
        std::size_t shown = 99;
        EXPECT_EQ(element.OptionLabels(shown), c.labels) << c.html;
        EXPECT_EQ(shown, c.shown) << c.html;
        EXPECT_EQ(element.IsSelectionList(), !c.labels.empty()) << c.html;
    }
}

TEST(Verbatim, ACommentShowsNothingAndASelectionListADropDownBox)
{
    TStorageObjectVerbatim comment(nullptr, nullptr, "<!-- c -->");
    EXPECT_EQ(comment.GetExtent(), TSize(0, 0));
    TTestDC line(400, 60);
    line.MoveTo(30, 0);
    line.ClearLog();
    comment.Paint(line, TRect(100, 200, 500, 260));
    EXPECT_TRUE(line.Calls().empty());
    EXPECT_EQ(line.GetCurrentPosition(), TPoint(30, 0));

    // System font: 16 high, ascent 12, 8-pixel characters. The widest label
    // (10 characters), the frame and the arrow button; a text field's height.
    TStorageObjectVerbatim list(nullptr, nullptr,
                                "<SELECT><OPTION>One<OPTION SELECTED>Two &amp; more</SELECT>");
    auto* piece = static_cast<TMOVerbatim*>(list.GetManipulationObjects().front());
    TTestDC measure(10, 10);
    piece->MeasureWith(measure);
    EXPECT_EQ(piece->GetSize(), TSize(80 + 8 + TMOVerbatim::kVScrollWidth, 16 + 6 + 2));
    EXPECT_EQ(piece->GetKind(), mkInput);

    piece->SetSize(104, 30); // the line is taller: the box stands on its bottom
    line.ClearLog();
    list.Paint(line, TRect(100, 200, 500, 260));
    EXPECT_EQ(piece->GetRect(), TRect(130, 200, 234, 230));
    EXPECT_EQ(piece->GetBaseline(), 30);
    const auto texts = line.CallsNamed("TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].ToString().find("Two & more"), std::string::npos) << texts[0].ToString();
    const auto blits = line.CallsNamed("BitBlt");
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].ToString(), "BitBlt 30, 0, 104, 30, 1, 0, 0");
    EXPECT_EQ(line.GetCurrentPosition(), TPoint(134, 0));
}

TEST(Verbatim, AnElementShownAsItsTagShowsItsStartTagBlackOnWhite)
{
    TStorageObjectVerbatim object(nullptr, nullptr,
                                  "<OBJECT DATA=\"a.swf\"\n  WIDTH=9>No <B>player</B></OBJECT>");
    EXPECT_FALSE(object.IsShownAsTag());
    object.SetShownAsTag(true);
    // Its white space collapsed; bounded to what a box shows.
    EXPECT_EQ(object.ShownTag(), "<OBJECT DATA=\"a.swf\" WIDTH=9>");
    EXPECT_EQ(TStorageObjectVerbatim(nullptr, nullptr, "<APPLET " + std::string(300, 'x') + ">")
                  .ShownTag()
                  .size(),
              256u);
    // System font: 16 high, 8-pixel characters, and a margin of 2 around.
    auto* piece = static_cast<TMOVerbatim*>(object.GetManipulationObjects().front());
    TTestDC measure(10, 10);
    piece->MeasureWith(measure);
    EXPECT_EQ(piece->GetSize(), TSize(29 * 8 + 4, 16 + 4));
    EXPECT_EQ(piece->GetKind(), mkPlain);

    TTestDC line(400, 60);
    line.MoveTo(30, 0);
    line.ClearLog();
    object.Paint(line, TRect(100, 200, 500, 260));
    const auto fills = line.CallsNamed("FillRect");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].brush, TBrush::White());
    const auto texts = line.CallsNamed("TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].ToString().find("<OBJECT DATA=\"a.swf\" WIDTH=9>"), std::string::npos)
        << texts[0].ToString();
    EXPECT_EQ(line.GetCurrentPosition(), TPoint(30 + 29 * 8 + 4, 0));

    // A copy shows as its source does.
    kvadWindowView view;
    EXPECT_TRUE(TStorageObjectVerbatim(object, &view).IsShownAsTag());
}

using VerbatimInText = TextEditPage;

TEST_F(VerbatimInText, StandsInItsLineWithoutEndingIt)
{
    std::unique_ptr<TStorageObjectText> owned = MakeText("ab\x1b"
                                                         "cd",
                                                         "<!-- c -->", &view);
    TStorageObjectText* text = owned.release();
    text->SetParent(root);
    root->GetChildren().push_back(text);
    LayOut(text);
    EXPECT_EQ(Lines(text), "0-5");
    // Its box of no width stands between the two words on the line.
    TStorageObject* kept = text->GetCharData()[2].fObject;
    EXPECT_EQ(kept->GetManipulationObjects().front()->GetRect().left, 16);
    EXPECT_EQ(kept->GetExtent().cx, 0);
    std::ostringstream out;
    int column = 0;
    text->WriteHtml(out, "/site/", column);
    EXPECT_EQ(out.str(), "<P>ab<!-- c -->cd\n\n"); // no end tag of P by default
}

TEST(Verbatim, TravelsInTheClipboardJarAsACopy)
{
    TAppData::ResetForTesting();
    TMemoryClipboard clipboard;
    kvadWindowView view;
    auto source = MakeText("a\x1b"
                           "b",
                           "<NOBR>", &view);
    TPasteJar jar;
    ASSERT_TRUE(jar.Copy(source->GetText(), source->GetCharData(), 0, 3));
    source.reset();

    auto target = MakeText("xy", "", &view);
    ASSERT_TRUE(jar.Paste(target->GetText(), target->GetCharData(), 1, TCharData(), target.get()));
    EXPECT_EQ(target->GetText(), "xa\x1b"
                                 "by ");
    TStorageObject* pasted = target->GetCharData()[2].fObject;
    TStorageObjectVerbatim* kept = pasted != nullptr ? pasted->AsVerbatim(pasted) : nullptr;
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetHtml(), "<NOBR>");
    EXPECT_EQ(kept->GetParent(), target.get());
    TAppData::ResetForTesting();
}
