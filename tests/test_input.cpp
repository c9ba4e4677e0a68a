// The form field: its INPUT and TEXTAREA writer, its name and value going
// through the form's registries, its dialogs and context menu, and the size
// and drawing of the mock widget of each type on the test device.
#include "support/TElementTestTree.h"
#include "support/TTestElementDialogs.h"

#include "document/TStorageObjectForm.h"
#include "document/TStorageObjectInput.h"
#include "document/TURL.h"
#include "platform/MessageBox.h"
#include "settings/TAppData.h"
#include "support/TTestElementMenus.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Tests here drive a form field three ways: alone, registered with a form, and placed inside a
// text on a test page, and they compare the written HTML, the registry tables or the recorded
// drawing calls with exact expected values. The type is normally set before the name, because a
// name given to an untyped field is not registered. For painting, TFieldPage supplies the field,
// TPainted paints it once onto a logging device, and Drawn turns that log into strings. Dialog and
// menu tests swap in a static runner or tracker and put the earlier one back at the end.
constexpr COLORREF kFace = RGB(192, 192, 192);

// ---- The writer --------------------------------------------------------------------

struct TWriterCase {
    // The label goes into SCOPED_TRACE, so a failing row is reported by this text rather than by
    // its index.
    const char* what;
    int type;
    const char* name;
    const char* value;
    const char* src;
    // -1 leaves an attribute out, while a SIZE or MAXLENGTH of 0 is still written. CHECKED appears
    // for 1 but not for 0 or -1. In a TEXTAREA, size becomes ROWS and maxLength becomes COLS, and
    // checked and align are ignored.
    int checked, size, maxLength, align;
    const char* extra;
    const char* bytes;
    // The column counts only part of the tag: the name, value and SRC text without their quotes,
    // the ALIGN attribute less one character, and the extra attributes with their leading blank.
    // The tag itself, CHECKED, SIZE, MAXLENGTH, ROWS, COLS and TEXTAREA content add nothing. For
    // the password row that is 2 for pw, 1 for x, 14 for ../other/k.gif, 19 for ALIGN and 18 for
    // the extras, 54 in total.
    int column; // starting from 0
};

// Escapes do not count alike. &quot;, &lt; and &amp; count at their written lengths of 6, 4 and 5,
// but &eacute; and &#215; count as the one character they stand for. So the hidden row gives 8 for
// its name and 1 + 4 + 1 + 5 for its value.
const TWriterCase kWriterCases[] = {
    {"a new checkbox, checked", itCheckbox, "Checkbox1", "CHECKED", "", 1, -1, -1, -1, "",
     "<INPUT TYPE = \"CHECKBOX\" NAME = \"Checkbox1\" VALUE = \"CHECKED\" CHECKED>", 16},
    {"a radio button", itRadio, "ButtonGroup1", "Button_Name1", "", -1, -1, -1, -1, "",
     "<INPUT TYPE = \"RADIO\" NAME = \"ButtonGroup1\" VALUE = \"Button_Name1\">", 24},
    {"a submit button with an image", itSubmit, "Go", "", "/site/pics/go.gif", -1, -1, -1, 3, "",
     "<INPUT TYPE = \"SUBMIT\" NAME = \"Go\" SRC = pics/go.gif ALIGN = \"BOTTOM\">", 2 + 11 + 16},
    {"a reset button", itReset, "", "Clear", "", -1, -1, -1, -1, "",
     "<INPUT TYPE = \"RESET\" VALUE = \"Clear\">", 5},
    {"a text field with a SIZE of 0", itText, "Text1", "", "", -1, 0, 40, -1, "",
     "<INPUT TYPE = \"TEXT\" NAME = \"Text1\" SIZE = \"0\" MAXLENGTH = \"40\">", 5},
    {"a hidden field, escaped", itHidden, "a\"b", "\xE9<\xD7&", "", -1, -1, -1, -1, "",
     "<INPUT TYPE = \"HIDDEN\" NAME = \"a&quot;b\" VALUE = \"&eacute;&lt;&#215;&amp;\">",
     8 + 1 + 4 + 1 + 5},
    {"a password field with every attribute", itPassword, "pw", "x", "/other/k.gif", 1, 8, 8, 7,
     "ID = \"p\" DISABLED",
     "<INPUT TYPE = \"PASSWORD\" NAME = \"pw\" VALUE = \"x\" SRC = ../other/k.gif CHECKED SIZE = "
     "\"8\" MAXLENGTH = \"8\" ALIGN = \"ABSMIDDLE\" ID = \"p\" DISABLED>",
     2 + 1 + 14 + 19 + 18},
    // SRC goes unquoted unless the reader would end it early or take its
    // first character for a quote.
    {"an image in a folder with a blank", itSubmit, "", "", "/site/my pics/go.gif", -1, -1, -1, -1,
     "", "<INPUT TYPE = \"SUBMIT\" SRC = \"my pics/go.gif\">", 14},
    {"an image whose name starts with an apostrophe", itSubmit, "", "", "/site/'go.gif", -1, -1, -1,
     -1, "", "<INPUT TYPE = \"SUBMIT\" SRC = \"'go.gif\">", 7},
    {"an image with an apostrophe inside", itSubmit, "", "", "/site/it's.gif", -1, -1, -1, -1, "",
     "<INPUT TYPE = \"SUBMIT\" SRC = it's.gif>", 8},
    {"an untyped field", itUnset, "", "", "", -1, -1, -1, -1, "", "<INPUT TYPE = \"TEXT\">", 0},
    {"a type outside 1 to 8", 9, "q", "", "", 0, -1, -1, 10, "",
     "<INPUT TYPE = \"TEXT\" NAME = \"q\">", 1},
    {"a multiline text field", itTextArea, "Multiline1", "abc", "", -1, 3, 20, 2, "",
     "<TEXTAREA NAME = \"Multiline1\" ROWS = \"3\" COLS = \"20\">abc</TEXTAREA>", 10},
    {"a TEXTAREA keeps its content raw", itTextArea, "T\"", "a\"b\n<c>", "", 1, -1, 0, -1, "WRAP",
     "<TEXTAREA NAME = \"T&quot;\" COLS = \"0\" WRAP>a\"b\n<c></TEXTAREA>", 7 + 5},
};

// TAppData is reached through static calls and so outlives a single test. Resetting it on both
// sides keeps settings from leaking into this test or out to the next one.
class InputTest : public ::testing::Test
{
  protected:
    void SetUp() override { TAppData::ResetForTesting(); }
    void TearDown() override { TAppData::ResetForTesting(); }
};

TEST_F(InputTest, WriterBytesForEveryTypeAndAttribute)
{
    for (const TWriterCase& c : kWriterCases) {
        SCOPED_TRACE(c.what);
        TStorageObjectForm form(nullptr, nullptr);
        TStorageObjectInput field(&form, nullptr, nullptr);
        field.SetInputType(c.type);
        field.SetName(new std::string(c.name));
        field.SetValue(new std::string(c.value));
        // The stored path is absolute and is made relative to the folder given to WriteHtml. With
        // /site/ as that folder, /site/pics/go.gif is written as pics/go.gif and /other/k.gif as
        // ../other/k.gif.
        field.GetSrc()->SetText(c.src, "/site/");
        field.SetChecked(c.checked);
        field.SetSize(c.size);
        field.SetMaxLength(c.maxLength);
        field.SetAlign(c.align);
        *field.GetExtraAttributes() = c.extra;
        std::ostringstream out;
        int column = 0;
        // The count comes back twice, as the return value and added to the column argument. The
        // two agree here because column starts at 0.
        EXPECT_EQ(field.WriteHtml(out, "/site/", column), c.column);
        EXPECT_EQ(out.str(), c.bytes);
        EXPECT_EQ(column, c.column);
    }
}

TEST_F(InputTest, EveryAlignCodeAndWhatItAddsToTheColumn)
{
    const char* words[] = {"TOP",     "MIDDLE",    "BOTTOM",   "LEFT",     "RIGHT",
                           "TEXTTOP", "ABSMIDDLE", "BASELINE", "ABSBOTTOM"};
    // The loop runs one step past both ends of the valid codes: -1 and 0 lie below them and 10
    // above.
    for (int code = -1; code <= 10; ++code) {
        SCOPED_TRACE(code);
        TStorageObjectInput field(nullptr, nullptr, nullptr);
        field.SetAlign(code);
        std::ostringstream out;
        int column = 0;
        field.WriteHtml(out, "", column);
        // Codes start at 1, so the word for a code sits at index code - 1; code 7, for example, is
        // ABSMIDDLE. A code outside 1 to 9 leaves the attribute out altogether.
        if (code >= 1 && code <= 9) {
            const std::string attribute = std::string(" ALIGN = \"") + words[code - 1] + "\"";
            EXPECT_EQ(out.str(), "<INPUT TYPE = \"TEXT\"" + attribute + ">");
            // The column grows by one less than the attribute's length. For TOP the attribute with
            // its leading blank is 14 characters long, and the column becomes 13.
            EXPECT_EQ(column, int(attribute.size()) - 1);
        } else {
            EXPECT_EQ(out.str(), "<INPUT TYPE = \"TEXT\">");
            EXPECT_EQ(column, 0);
        }
    }
}

// ---- Names, values and the form ----------------------------------------------------

TEST_F(InputTest, NamesAndValuesFollowTheRegistries)
{
    // The form is declared outside the inner block so that it outlives the field. Its tables can
    // then be inspected after the field has been destroyed.
    TStorageObjectForm form(nullptr, nullptr);
    {
        TStorageObjectInput field(&form, nullptr, nullptr);
        // A name given while the type is unset is stored but not registered.
        field.SetName(new std::string("Text1"));
        EXPECT_EQ(*field.GetName(), "Text1");
        EXPECT_TRUE(form.GetNameTables()[fkText].empty());

        field.SetInputType(itText);
        // The comparison with the old name ignores case, so this call does not count as a new
        // name. The new spelling is stored, but the field still has no entry in the text table,
        // which is why the next name is appended.
        field.SetName(new std::string("TEXT1")); // a change of case alone: kept
        EXPECT_EQ(*field.GetName(), "TEXT1");
        field.SetName(new std::string("Text2")); // appended: the table was empty
        // The number in the name does not fix the position: Text2 lands in the first slot of an
        // empty table.
        EXPECT_EQ(form.GetNameTables()[fkText], (TStorageObjectForm::TFieldTable{&field}));
        field.SetName(new std::string("Email"));
        // Email does not have the form of a generated text name, so the field moves to the free
        // list. Its old slot is set to null and not erased, so the table keeps its length and code
        // that walks it must expect null entries.
        EXPECT_EQ(form.GetNameTables()[fkText], (TStorageObjectForm::TFieldTable{nullptr}));
        EXPECT_EQ(form.GetNameTables()[TStorageObjectForm::kFreeList],
                  (TStorageObjectForm::TFieldTable{&field}));
        field.SetName(new std::string("Text1"));
        // The field goes back into the emptied slot and the table does not grow. It also has to
        // leave the free list, or the form would hold it twice.
        EXPECT_EQ(form.GetNameTables()[fkText], (TStorageObjectForm::TFieldTable{&field}));
        EXPECT_TRUE(form.GetNameTables()[TStorageObjectForm::kFreeList].empty());

        field.SetValue(new std::string("Text_Value3"));
        // Values have tables of their own that follow the same idea: Text_Value3 gives a table of
        // one entry, not three.
        EXPECT_EQ(form.GetValueTables()[fkText].size(), 1u);
        EXPECT_EQ(field.GetForm(), &form);
    }
    // The field went: nothing of it stays behind.
    for (const auto& table : form.GetNameTables())
        for (auto* f : table)
            EXPECT_EQ(f, nullptr);
    // Destroying a field clears its slots but may leave the tables with their length, so the check
    // is for null entries and not for empty tables.
    for (const auto& table : form.GetValueTables())
        for (auto* f : table)
            EXPECT_EQ(f, nullptr);
}

TEST_F(InputTest, AFieldOutsideAFormKeepsItsNameAndValue)
{
    // With no form there are no registries to consult, so SetName and SetValue must cope with a
    // null form and simply store the text.
    TStorageObjectInput field(nullptr, nullptr, nullptr);
    field.SetInputType(itText);
    field.SetName(new std::string("q"));
    field.SetValue(new std::string("search"));
    std::ostringstream out;
    int column = 0;
    field.WriteHtml(out, "", column);
    EXPECT_EQ(out.str(), "<INPUT TYPE = \"TEXT\" NAME = \"q\" VALUE = \"search\">");
}

TEST_F(InputTest, TypeDescriptionsAndTheUnsetType)
{
    TStorageObjectInput field(nullptr, nullptr, nullptr);
    EXPECT_EQ(field.GetKind(), ekInput);
    // The stored type stays unset while GetInputType reports a text field. Code that must tell an
    // untyped field from a real text field has to ask for the stored type.
    EXPECT_EQ(field.GetStoredType(), itUnset);
    EXPECT_EQ(field.GetInputType(), itText);
    const char* words[] = {"Checkbox",   "Radio button",         "Submit button", "Reset button",
                           "Text field", "Multiline text field", "Hidden field",  "Password field"};
    for (int type = 1; type <= 8; ++type) {
        field.SetInputType(type);
        std::string buffer;
        field.Describe(buffer, "Current element: %s");
        EXPECT_EQ(buffer, std::string("Current element: ") + words[type - 1]);
    }
}

// ---- Dialogs and the context menu --------------------------------------------------

// A form with a text holding a field, on a test page.
struct TFieldPage {
    // The tree is built from the top down, since each object takes its parent in its constructor.
    // The field is held here and is not pushed into the text's children, so the tests reach it
    // directly.
    TFieldPage()
    {
        form = new TStorageObjectForm(page.root.get(), &page.view);
        page.root->GetChildren().push_back(form);
        text = new TTestContainer("t", ekText, form, &page.view);
        form->GetChildren().push_back(text);
        field = std::make_unique<TStorageObjectInput>(form, text, &page.view);
    }
    // The field has to go before the page, because a registered field clears its entries in the
    // form as it is destroyed, and the form hangs in the page's tree. Declaring field last gives
    // the same order.
    ~TFieldPage() { field.reset(); }

    TTestPage page;
    TStorageObjectForm* form;
    TTestContainer* text;
    std::unique_ptr<TStorageObjectInput> field;
};

TEST_F(InputTest, EachTypeOpensItsOwnDialog)
{
    TFieldPage p;
    std::vector<int> opened;
    // SetFieldRunner returns the runner it replaces. That one must be restored before the test
    // ends, since this lambda refers to local variables.
    auto previous = TTestElementDialogs::SetFieldRunner(
        [&](int dialogId, TViewServices* view, TStorageObjectInput& field) {
            EXPECT_EQ(view, &p.page.view);
            EXPECT_EQ(&field, p.field.get());
            opened.push_back(dialogId);
            return IDCANCEL;
        });
    // Ten types are tried but only eight dialogs open: -1 and 9 lie outside the range and return
    // false without reaching the runner.
    for (int type : {-1, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        p.field->SetInputType(type);
        EXPECT_FALSE(p.field->EditProperties());
    }
    // The ids follow the order of types 1 to 8. They rise from 46 to 49 for the checkbox, radio
    // and two button types, then fall from 55 to 52 for the text, multiline, hidden and password
    // types.
    EXPECT_EQ(opened, (std::vector<int>{46, 47, 48, 49, 55, 54, 53, 52}));
    // A double click on an untyped field does nothing.
    opened.clear();
    p.field->SetInputType(itUnset);
    EXPECT_EQ(p.field->LButtonDblClk(0, TPoint()), 1);
    EXPECT_TRUE(opened.empty());
    TTestElementDialogs::SetFieldRunner(previous);
}

TEST_F(InputTest, PasswordDialogOkSetsMaxLengthAndLaysTheTextOutAgain)
{
    TFieldPage p;
    p.field->SetInputType(itPassword);
    EXPECT_FALSE(p.field->EditProperties()); // no dialog available: Cancel
    // Without a SIZE the field is 20 characters wide: 20 * 7 + 8 = 148 pixels.
    EXPECT_EQ(p.field->GetExtent(), TSize(20 * 7 + 8, 23));

    auto previous =
        TTestElementDialogs::SetFieldRunner([](int, TViewServices*, TStorageObjectInput& field) {
            // The runner changes the size only, so the maximum length of 5 checked below must have
            // been copied from it by EditProperties after OK.
            field.SetSize(5);
            return IDOK;
        });
    const int modifiedBefore = p.page.view.modifiedCalls;
    EXPECT_TRUE(p.field->EditProperties());
    EXPECT_EQ(p.field->GetMaxLength(), 5);
    EXPECT_TRUE(p.field->GetPiece()->IsDirty());
    EXPECT_EQ(p.field->GetExtent(), TSize(5 * 7 + 8, 23));
    // The text's container laid the text out again.
    EXPECT_GT(p.page.view.modifiedCalls, modifiedBefore);
    TTestElementDialogs::SetFieldRunner(previous);
}

TEST_F(InputTest, RightClickSelectsTheTextAndShowsTheMenuOfTheType)
{
    TFieldPage p;
    p.field->SetInputType(itRadio);
    p.page.window.xPos = 5;
    p.page.window.yPos = 40;
    std::vector<TInputMenuItem> items;
    TPoint at;
    auto previous = TTestElementMenus::SetInputMenuTracker(
        [&](TViewServices*, const TPoint& screen, const std::vector<TInputMenuItem>& shown) {
            at = screen;
            items = shown;
        });
    EXPECT_EQ(p.field->RButtonDown(0, TPoint(50, 60)), 1);
    // The window's scroll position is taken off the click point: 50 - 5 = 45 and 60 - 40 = 20.
    EXPECT_EQ(at, TPoint(45, 20));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].command, 10354);
    EXPECT_EQ(items[0].text, "Edit Radio button properties...");
    EXPECT_EQ(items[1].command, 0);
    EXPECT_EQ(items[2].command, 10415);
    EXPECT_EQ(items[2].text, "Delete this Radio button");
    // The click makes the text's parent the active container and selects the text inside it, not
    // the field itself.
    EXPECT_EQ(p.page.root->GetActiveContainer(), p.form);
    EXPECT_EQ(p.form->GetSelectedChild(), p.text);

    // A type outside 1 to 8 has no word of its own, so the menu falls back to "form field".
    p.field->SetInputType(9);
    EXPECT_EQ(p.field->ContextMenuItems()[0].text, "Edit form field properties...");
    TTestElementMenus::SetInputMenuTracker(previous);
}

// ---- Sizes -------------------------------------------------------------------------

// The test device's stock fonts: System cells 16 high (ascent 12) with
// 8-pixel characters, SystemFixed 15 high (ascent 12) with 7-pixel ones.
TEST_F(InputTest, WidgetSizeOfEachKind)
{
    struct Case {
        const char* what;
        // A text or password SIZE is cut at 256 characters, and a hidden field ignores it. In a
        // TEXTAREA, 0 rows become 1 and 0 columns become 20, and both are cut at 256. Its height
        // allows one line more than its rows, plus 16: 3 rows give 16 + 15 * 4 = 76.
        int type, size, maxLength;
        const char* value;
        TSize extent;
    };
    // A button is as wide as its label plus three eighths of that and one pixel. "Send it" is 7 *
    // 8 = 56 pixels, three eighths of it is 21, and the button is 78 wide.
    const Case cases[] = {
        {"checkbox: one blank square", itCheckbox, -1, -1, "", TSize(15, 15)},
        {"radio button", itRadio, 30, -1, "", TSize(15, 15)},
        {"submit, default label", itSubmit, -1, -1, "", TSize(12 * 8 + 36 + 1, 16 + 6 + 4)},
        {"reset, default label", itReset, -1, -1, "", TSize(5 * 8 + 15 + 1, 26)},
        {"submit labelled", itSubmit, -1, -1, "Send it", TSize(7 * 8 + 21 + 1, 26)},
        {"untyped: 20 characters", itUnset, -1, -1, "", TSize(20 * 7 + 8, 15 + 6 + 2)},
        {"text field SIZE 0", itText, 0, -1, "", TSize(8, 23)},
        {"text field SIZE 300", itText, 300, -1, "", TSize(256 * 7 + 8, 23)},
        {"hidden: one character", itHidden, 40, -1, "", TSize(7 + 8, 23)},
        {"password SIZE 5", itPassword, 5, -1, "", TSize(5 * 7 + 8, 23)},
        {"TEXTAREA 0 by 0 is 1 row of 20", itTextArea, 0, 0, "",
         TSize(16 + 20 * 7 + 11, 16 + 15 * 2)},
        {"TEXTAREA 3 by 10", itTextArea, 3, 10, "", TSize(16 + 70 + 11, 16 + 15 * 4)},
        {"TEXTAREA above 256", itTextArea, 300, 999, "", TSize(16 + 256 * 7 + 11, 16 + 15 * 257)},
    };
    TFieldPage p;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.field->SetInputType(c.type);
        p.field->SetSize(c.size);
        p.field->SetMaxLength(c.maxLength);
        *p.field->GetValue() = c.value;
        // One field serves every case, so its layout is reset after the new values are set and
        // before the extent is read.
        p.field->ResetLayout();
        EXPECT_EQ(p.field->GetExtent(), c.extent);
        TMOInput* piece = p.field->GetPiece();
        // The baseline equals the full height, so the widget stands on the line of text with
        // nothing below it.
        EXPECT_EQ(piece->GetBaseline(), c.extent.cy);
        EXPECT_EQ(piece->GetWidgetRect(), TRect(TPoint(0, 0), c.extent));
        EXPECT_EQ(piece->GetKind(), mkInput);
    }
}

// ---- Painting ----------------------------------------------------------------------

// The shapes, pixels and texts drawn on one surface of the device, with the
// pen or brush where asked.
std::vector<std::string> Drawn(const TTestDC& dc, int surface)
{
    std::vector<std::string> out;
    // Only the first Rectangle on the surface is dropped as background. Later ones belong to the
    // widget and stay in the result.
    bool background = true;
    for (const TTestDC::TCall& call : dc.Calls()) {
        if (call.surface != surface)
            continue;
        const std::string& n = call.name;
        if (n != "Rectangle" && n != "Ellipse" && n != "MoveTo" && n != "LineTo" &&
            n != "SetPixel" && n != "TextOut" && n != "IntersectClipRect")
            continue;
        if (background && n == "Rectangle") { // the page background of the piece
            background = false;
            continue;
        }
        std::string line = call.ToString();
        // Pen and brush are added only for these three calls. MoveTo draws nothing, and SetPixel
        // carries its colour among its own arguments.
        if (n == "Rectangle" || n == "Ellipse" || n == "LineTo") {
            char state[64];
            std::snprintf(state, sizeof state, " pen %06X brush %06X", unsigned(call.pen.color),
                          unsigned(call.brush.color));
            line += state;
        }
        out.push_back(line);
    }
    return out;
}

struct TPainted {
    TPainted(TFieldPage& p, int fromX) : line(400, 60)
    {
        line.MoveTo(fromX, 0);
        // The log is cleared after the MoveTo above, so it holds nothing but what Paint does.
        line.ClearLog();
        p.field->Paint(line, TRect(100, 200, 500, 260));
    }
    TTestDC line;
};

TEST_F(InputTest, CheckedCheckboxStandsOnTheBoxBottom)
{
    TFieldPage p;
    p.field->SetInputType(itCheckbox);
    p.field->SetChecked(1);
    ASSERT_EQ(p.field->GetExtent(), TSize(15, 15));
    // The box is 10 pixels taller than the widget, so the square is drawn 10 pixels lower, from 11
    // to 24 instead of from 1 to 14.
    p.field->GetPiece()->SetSize(15, 25); // a box taller than the widget
    TPainted painted(p, 30);

    // The piece's rectangle combines the line's rectangle with the current position: 100 + 30 =
    // 130 on the left, then 15 wide and 25 high.
    EXPECT_EQ(p.field->GetPiece()->GetRect(), TRect(130, 200, 145, 225));
    EXPECT_EQ(Drawn(painted.line, 1), (std::vector<std::string>{
                                          "[1] Rectangle 1, 11, 14, 24 pen 000000 brush FFFFFF",
                                          "[1] MoveTo 1, 11",
                                          "[1] LineTo 13, 23 pen 000000 brush FFFFFF",
                                          "[1] MoveTo 12, 12",
                                          "[1] LineTo 2, 23 pen 000000 brush FFFFFF",
                                      }));
    EXPECT_EQ(p.field->GetPiece()->GetBaseline(), 25);
    // Copied into the line at the current position, which moves past it.
    const auto blits = painted.line.CallsNamed("BitBlt");
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].ToString(), "BitBlt 30, 0, 15, 25, 1, 0, 0");
    EXPECT_EQ(painted.line.GetCurrentPosition(), TPoint(45, 0));
    // A second paint leaves the baseline where it is.
    TPainted again(p, 30);
    EXPECT_EQ(p.field->GetPiece()->GetBaseline(), 25);
}

TEST_F(InputTest, RadioHiddenAndPasswordDrawings)
{
    TFieldPage p;
    p.field->SetInputType(itRadio);
    p.field->SetChecked(1);
    {
        // The dot is inset by a quarter of the line's blank height (16 / 4).
        TPainted painted(p, 0);
        EXPECT_EQ(Drawn(painted.line, 1),
                  (std::vector<std::string>{"[1] Ellipse 1, 1, 14, 14 pen 000000 brush FFFFFF",
                                            "[1] Ellipse 5, 5, 10, 10 pen 000000 brush 000000"}));
    }
    p.field->SetInputType(itHidden);
    // The radio button was laid out at 15 by 15 and a hidden field is 15 by 23, so without a new
    // layout the old height would be used.
    p.field->ResetLayout();
    {
        TPainted painted(p, 0);
        EXPECT_EQ(Drawn(painted.line, 1),
                  (std::vector<std::string>{"[1] Rectangle 1, 1, 14, 22 pen 000000 brush 808080"}));
    }
    p.field->SetInputType(itPassword);
    p.field->SetSize(5);
    *p.field->GetValue() = "abc";
    p.field->ResetLayout();
    {
        TPainted painted(p, 0);
        // Three characters give three asterisks. The text starts at y 4 because (23 - 15) / 2
        // centres the 15-pixel font in the field.
        EXPECT_EQ(Drawn(painted.line, 1),
                  (std::vector<std::string>{"[1] Rectangle 1, 1, 42, 22 pen 000000 brush FFFFFF",
                                            "[1] IntersectClipRect 1, 1, 42, 22",
                                            "[1] TextOut 3, 4 \"***\""}));
    }
    p.field->SetInputType(itText);
    p.field->ResetLayout();
    {
        TPainted painted(p, 0);
        EXPECT_EQ(Drawn(painted.line, 1).back(), "[1] TextOut 3, 4 \"abc\"");
    }
}

TEST_F(InputTest, ButtonFaceCornersAndCentredLabel)
{
    TFieldPage p;
    p.field->SetInputType(itSubmit);
    TPainted painted(p, 0);
    const std::vector<std::string> drawn = Drawn(painted.line, 1);
    // The list holds the face, six single pixels, twelve entries for the edges and the label, 20
    // in all. The fixed indices below rely on this order, with the white edge starting at 7 and
    // the grey one at 13.
    ASSERT_EQ(drawn.size(), 1u + 6u + 12u + 1u);
    EXPECT_EQ(drawn[0], "[1] Rectangle 0, 0, 133, 26 pen 000000 brush C0C0C0");
    // 16777215 is white, which rounds off the four outer corners. 12632256 is the face colour
    // C0C0C0, set at the two inner corners where the light and dark edges meet.
    EXPECT_EQ(std::vector<std::string>(drawn.begin() + 1, drawn.begin() + 7),
              (std::vector<std::string>{
                  "[1] SetPixel 0, 0, 16777215", "[1] SetPixel 0, 25, 16777215",
                  "[1] SetPixel 132, 0, 16777215", "[1] SetPixel 132, 25, 16777215",
                  "[1] SetPixel 131, 1, 12632256", "[1] SetPixel 1, 24, 12632256"}));
    EXPECT_EQ(drawn[7], "[1] MoveTo 1, 24");
    EXPECT_EQ(drawn[8], "[1] LineTo 1, 1 pen FFFFFF brush C0C0C0");
    EXPECT_EQ(drawn[13], "[1] MoveTo 2, 24");
    EXPECT_EQ(drawn[14], "[1] LineTo 131, 24 pen 808080 brush C0C0C0");
    // "Submit Query" is 96 pixels in the surface's font.
    EXPECT_EQ(drawn.back(), "[1] TextOut 18, 5 \"Submit Query\"");
    const auto texts = painted.line.CallsNamed("TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].bkColor, kFace);
    EXPECT_EQ(texts[0].textColor, RGB(0, 0, 0));
}

TEST_F(InputTest, TextAreaAreaScrollBarsAndLines)
{
    TFieldPage p;
    p.field->SetInputType(itTextArea);
    p.field->SetSize(2);
    p.field->SetMaxLength(3);
    *p.field->GetValue() = "a\tb\nsecond\r\nthird\nfourth";
    // Three columns give 3 * 7 + 11 = 32 and two rows give 15 * 3 = 45, with 16 added each way for
    // the scroll bars.
    ASSERT_EQ(p.field->GetExtent(), TSize(16 + 32, 16 + 45));
    TPainted painted(p, 0);
    const std::vector<std::string> drawn = Drawn(painted.line, 1);
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], "[1] Rectangle 1, 1, 32, 45 pen 000000 brush FFFFFF");
    EXPECT_EQ(drawn[1], "[1] Rectangle 31, 44, 47, 60 pen C0C0C0 brush C0C0C0");
    // Both bars are drawn into the piece's surface.
    std::vector<std::string> bars;
    for (const std::string& d : drawn)
        if (d.rfind("[1] Rectangle 31, 1, 47, 45", 0) == 0 ||
            d.rfind("[1] Rectangle 1, 44, 31, 60", 0) == 0)
            bars.push_back(d.substr(0, 27));
    EXPECT_EQ(bars.size(), 2u);
    // The content from the top-left corner, tabs expanded, cut at the area.
    std::vector<std::string> tail;
    // Only clipping and text are kept, in their drawn order, since the clip must be set before the
    // text to hold it inside the area.
    for (const std::string& d : drawn)
        if (d.find("TextOut") != std::string::npos ||
            d.find("IntersectClipRect") != std::string::npos)
            tail.push_back(d);
    // The tab runs to the next multiple of eight, so seven blanks follow the a. CR LF counts as
    // one break. Lines are 15 apart, so "fourth" would start at 47, below the clip's bottom edge
    // at 44, and is not drawn.
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "[1] IntersectClipRect 2, 2, 31, 44", "[1] TextOut 2, 2 \"a       b\"",
                        "[1] TextOut 2, 17 \"second\"", "[1] TextOut 2, 32 \"third\""}));
}

TEST_F(InputTest, NothingReachesAPrinter)
{
    TFieldPage p;
    for (int type = 1; type <= 8; ++type) {
        p.field->SetInputType(type);
        p.field->ResetLayout();
        // Each type gets a new device, so any call in the log belongs to the type named in the
        // failure message.
        TTestDC printer(400, 60, true);
        p.field->Paint(printer, TRect(0, 0, 400, 60));
        EXPECT_TRUE(printer.Calls().empty()) << type;
    }
}

} // namespace
