// The form element: its FORM writer, its layout between the two markers, its
// dialog, and the registries of its fields' names and values with the
// duplicate-name dialog.
#include "support/TElementTestTree.h"
#include "support/TScriptedDialogs.h"
#include "support/TTestElementDialogs.h"
#include "support/TTestElementMenus.h"

#include "dialogs/TDialogControls.h"
#include "dialogs/qt/TDuplicateInputNameDlg.h"
#include "document/TContextMenu.h"
#include "document/TStorageObjectForm.h"
#include "document/TStorageObjectInput.h"
#include "document/TURL.h"
#include "platform/MessageBox.h"
#include "settings/TAppData.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// A block of the vertical flow: it starts at its container's current y, is
// height high and moves the current y below itself; it writes its name and
// the column it was given.
class TFlowBlock : public TStorageObject
{
  public:
    TFlowBlock(const std::string& name, int height, TStorageObject* parent, TViewServices* view)
        : TStorageObject(parent, view), fName(name), fHeight(height)
    {
    }
    int Layout(int left, int right) override
    {
        auto* container = dynamic_cast<TSOLayout*>(fParent);
        const int top = container->GetCurrentY();
        SetRect(left, top, right, top + fHeight);
        container->SetCurrentY(top + fHeight);
        ++layouts;
        return 0;
    }
    TSize GetExtent() override { return GetRect().Size(); }
    bool ContainsPoint(const TPoint& p) override { return GetRect().Contains(p); }
    int WriteHtml(std::ostream& out, const std::string&, int& column) override
    {
        const std::string text = "[" + fName + "@" + std::to_string(column) + "]";
        out << text;
        column += int(text.size());
        return column;
    }

    int layouts = 0;

  private:
    std::string fName;
    int fHeight;
};

class FormTest : public ::testing::Test
{
  protected:
    void SetUp() override { TAppData::ResetForTesting(); }
    void TearDown() override
    {
        fields.clear(); // before the form, as the tree deletes them
        form.reset();
        TAppData::ResetForTesting();
    }

    // A field of the form with a type, named through SetName.
    TStorageObjectInput* Field(int type, const std::string& name = std::string())
    {
        fields.push_back(std::make_unique<TStorageObjectInput>(form.get(), nullptr, nullptr));
        TStorageObjectInput* field = fields.back().get();
        field->SetInputType(type);
        if (!name.empty())
            field->SetName(new std::string(name));
        return field;
    }
    const TStorageObjectForm::TFieldTable& Names(int table)
    {
        return form->GetNameTables()[std::size_t(table)];
    }
    const TStorageObjectForm::TFieldTable& Values(int table)
    {
        return form->GetValueTables()[std::size_t(table)];
    }
    std::string Proposal(int kind)
    {
        std::string out;
        form->MakeUniqueName(out, kind);
        return out;
    }
    // Every field any table holds, in table and slot order.
    std::vector<TStorageObjectInput*> Recorded(const TStorageObjectForm::TRegistry& tables)
    {
        std::vector<TStorageObjectInput*> all;
        for (const auto& table : tables)
            for (TStorageObjectInput* f : table)
                if (f != nullptr)
                    all.push_back(f);
        return all;
    }

    std::unique_ptr<TStorageObjectForm> form =
        std::make_unique<TStorageObjectForm>(nullptr, nullptr);
    std::vector<std::unique_ptr<TStorageObjectInput>> fields;
};

using Tables = std::vector<TStorageObjectInput*>;

// ---- The FORM writer ---------------------------------------------------------------

TEST_F(FormTest, WriterBytesForATableOfForms)
{
    struct Case {
        const char* what;
        int method;
        const char* action;
        const char* enctype;
        const char* extra;
        int centered;
        int children;
        const char* bytes;
    };
    const Case cases[] = {
        {"a new form", -1, "", "", "", 0, 0, "\n<FORM METHOD = \"POST\">\n\n</FORM>\n"},
        {"GET", fmGet, "", "", "", 0, 0, "\n<FORM METHOD = \"GET\">\n\n</FORM>\n"},
        {"every attribute, centred", fmGet, "/site/cgi/go.pl", "text/plain", "NAME = \"f\" TARGET",
         1, 0,
         "<CENTER>\n<FORM METHOD = \"GET\" ACTION = \"cgi/go.pl\" ENCTYPE = \"text/plain\" NAME = "
         "\"f\" TARGET>\n\n</FORM>\n</CENTER>"},
        // ENCTYPE as it stands, but for what would end its value early or
        // read back otherwise; the ACTION's link has its own rules.
        {"a remote ACTION, quotes in ENCTYPE", fmPost, "http://example.com/cgi-bin/q?a=1",
         "multipart/\"x\"", "", 0, 0,
         "\n<FORM METHOD = \"POST\" ACTION = \"http://example.com/cgi-bin/q?a=1\" ENCTYPE = "
         "\"multipart/&quot;x&quot;\">\n\n</FORM>\n"},
        {"ENCTYPE with a tag end and an ampersand", fmPost, "/site/a\"b>c", "a>b&amp; <\xE9>", "",
         0, 0,
         "\n<FORM METHOD = \"POST\" ACTION = \"a%22b%3Ec\" ENCTYPE = \"a&gt;b&amp;amp; <\xE9&gt;\">"
         "\n\n</FORM>\n"},
        {"children start at column 0", fmPost, "", "", "ID", 0, 2,
         "\n<FORM METHOD = \"POST\" ID>\n[a@0][b@5]\n</FORM>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TStorageObjectForm f(nullptr, nullptr);
        if (c.method != -1)
            f.SetMethod(c.method);
        f.GetAction()->SetText(c.action, "/site/");
        *f.GetEnctype() = c.enctype;
        *f.GetExtraAttributes() = c.extra;
        f.SetCentered(c.centered);
        for (int i = 0; i < c.children; ++i)
            f.GetChildren().push_back(
                new TFlowBlock(std::string(1, char('a' + i)), 10, &f, nullptr));
        std::ostringstream out;
        int column = 17;
        EXPECT_EQ(f.WriteHtml(out, "/site/", column), 0);
        EXPECT_EQ(out.str(), c.bytes);
        EXPECT_EQ(column, 0);
    }
}

TEST_F(FormTest, NewFormTakesEnctypeAndActionFromTheSettings)
{
    TAppData::SetString(sidFormEncType, "text/plain");
    TAppData::SetString(sidFormAction, "mailto:me@example.com");
    TStorageObjectForm f(nullptr, nullptr);
    f.TakeSettingsDefaults();
    EXPECT_EQ(f.GetMethod(), fmPost);
    EXPECT_EQ(*f.GetEnctype(), "text/plain");
    // Taken into the path as it stands, not parsed as a link.
    EXPECT_EQ(*f.GetAction()->GetPath(), "mailto:me@example.com");
    EXPECT_TRUE(f.GetAction()->GetScheme()->empty());
    EXPECT_EQ(f.GetForm(), &f);
    EXPECT_EQ(f.GetKind(), ekForm);
}

// ---- Layout and events -------------------------------------------------------------

TEST_F(FormTest, LayoutPutsTheChildrenBetweenTheMarkers)
{
    TAppData::Set(sidListMargin, 12);
    TTestPage page;
    auto* f = new TStorageObjectForm(page.root.get(), &page.view);
    page.root->GetChildren().push_back(f);
    auto* a = new TFlowBlock("a", 30, f, &page.view);
    auto* b = new TFlowBlock("b", 20, f, &page.view);
    f->GetChildren() = {a, b};
    page.root->SetCurrentY(50);

    f->Layout(10, 310);

    const auto& pieces = f->GetManipulationObjects();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->GetRect(), TRect(10, 50, 310, 62));
    EXPECT_EQ(a->GetRect(), TRect(10, 62, 310, 92));
    EXPECT_EQ(b->GetRect(), TRect(10, 92, 310, 112));
    EXPECT_EQ(pieces[1]->GetRect(), TRect(10, 112, 310, 124));
    EXPECT_EQ(f->GetRect(), TRect(9, 50, 311, 124));
    EXPECT_EQ(page.root->GetCurrentY(), 124);
    EXPECT_EQ(f->GetTop(), 50);
    EXPECT_EQ(f->GetContentTop(), 62);
    EXPECT_EQ(f->GetContentBottom(), 112);
    EXPECT_EQ(f->GetBottom(), 124);
    EXPECT_EQ(f->GetExtent(), TSize(300, 74));
    EXPECT_EQ(f->GetRightExtent(), 310);

    // A child that grows moves the rest of the form, the end marker included.
    f->ShiftFollowing(a, 0, 8);
    EXPECT_EQ(b->GetRect(), TRect(10, 100, 310, 120));
    EXPECT_EQ(f->GetContentBottom(), 120);
    EXPECT_EQ(f->GetBottom(), 132);
    // Something that is not its child moves nothing.
    TFlowBlock stranger("s", 5, nullptr, nullptr);
    EXPECT_EQ(f->ShiftFollowing(&stranger, 0, 8), -1);
    EXPECT_EQ(f->GetBottom(), 132);
}

TEST_F(FormTest, DialogOkStoresMethodAndEnctypeAsDefaults)
{
    TTestPage page;
    auto* f = new TStorageObjectForm(page.root.get(), &page.view);
    page.root->GetChildren().push_back(f);

    EXPECT_FALSE(f->EditProperties()); // no dialog available: Cancel

    int answer = IDCANCEL;
    auto previous =
        TTestElementDialogs::SetFormRunner([&](TViewServices* view, TStorageObjectForm& form) {
            EXPECT_EQ(view, &page.view);
            form.SetMethod(fmGet);
            *form.GetEnctype() = "text/plain";
            form.GetAction()->SetPath("/x/y.pl");
            return answer;
        });
    const int methodBefore = TAppData::Get(sidFormMethod);
    EXPECT_FALSE(f->EditProperties());
    EXPECT_EQ(TAppData::Get(sidFormMethod), methodBefore);
    EXPECT_EQ(page.view.modifiedCalls, 0);

    answer = IDOK;
    EXPECT_TRUE(f->EditProperties());
    EXPECT_EQ(TAppData::Get(sidFormMethod), fmGet);
    std::string text;
    TAppData::GetString(sidFormEncType, text);
    EXPECT_EQ(text, "text/plain");
    TAppData::GetString(sidFormAction, text);
    EXPECT_EQ(text, ""); // the ACTION is not a default
    EXPECT_EQ(page.view.modifiedCalls, 1);
    TTestElementDialogs::SetFormRunner(previous);
}

TEST_F(FormTest, ClicksBesideTheChildrenGoToTheForm)
{
    TAppData::Set(sidListMargin, 12);
    TTestPage page;
    auto* f = new TStorageObjectForm(page.root.get(), &page.view);
    page.root->GetChildren().push_back(f);
    auto* a = new TFlowBlock("a", 30, f, &page.view);
    f->GetChildren() = {a};
    f->Layout(10, 310);

    int dialogs = 0;
    auto previous = TTestElementDialogs::SetFormRunner([&](TViewServices*, TStorageObjectForm&) {
        ++dialogs;
        return int(IDCANCEL);
    });
    // Inside the start marker, outside every child.
    EXPECT_EQ(f->LButtonDown(0, TPoint(20, 2)), 1);
    EXPECT_EQ(page.root->GetActiveContainer(), page.root.get());
    EXPECT_EQ(page.root->GetSelectedChild(), f);
    EXPECT_EQ(f->LButtonDblClk(0, TPoint(20, 2)), 1);
    EXPECT_EQ(dialogs, 1);
    TTestElementDialogs::SetFormRunner(previous);

    int menu = 0;
    TPoint at;
    auto tracker = TTestElementMenus::SetTracker([&](TViewServices*, int menuId, const TPoint& p) {
        menu = menuId;
        at = p;
    });
    page.window.yPos = 1;
    page.root->SetSelectedChild(nullptr);
    EXPECT_EQ(f->RButtonDown(0, TPoint(20, 2)), 1);
    EXPECT_EQ(menu, 18);
    EXPECT_EQ(at, TPoint(20, 1));
    EXPECT_EQ(page.root->GetSelectedChild(), f);
    // Over a child the child takes the click.
    menu = 0;
    EXPECT_EQ(f->RButtonDown(0, TPoint(20, a->GetRect().top + 1)), 1);
    EXPECT_EQ(menu, 0);
    TTestElementMenus::SetTracker(tracker);
}

// ---- Generated names and values ----------------------------------------------------

TEST_F(FormTest, FormatsOfGeneratedNamesAndValues)
{
    const char* names[] = {"Checkbox7", "ButtonGroup7", "Submit7", "Reset7",
                           "Text7",     "Multiline7",   "Hidden7", "Password7"};
    const char* values[] = {"Checked",     "Button_Name7",     "Submit_Value7", "Reset_Value7",
                            "Text_Value7", "Multiline_Value7", "Hidden_Value7", "Password_Value7"};
    for (int kind = 0; kind < 8; ++kind) {
        std::string name, value;
        EXPECT_EQ(form->FormatName(name, 7, kind), 1);
        EXPECT_EQ(form->FormatValue(value, 7, kind), 1);
        EXPECT_EQ(name, names[kind]);
        EXPECT_EQ(value, values[kind]);
    }
    std::string untouched = "keep";
    EXPECT_EQ(form->FormatName(untouched, 1, 8), 0);
    EXPECT_EQ(form->FormatValue(untouched, 1, -1), 0);
    EXPECT_EQ(untouched, "keep");
}

TEST_F(FormTest, TheLowestFreeNumberIsProposed)
{
    EXPECT_EQ(Proposal(fkText), "Text1");
    TStorageObjectInput* t1 = Field(itText, "Text1");
    Field(itText, "Text2");
    TStorageObjectInput* t3 = Field(itText, "text3"); // any case
    EXPECT_EQ(Names(fkText), (Tables{t1, fields[1].get(), t3}));
    EXPECT_EQ(Proposal(fkText), "Text4");

    // The field that held Text2 goes: its slot is free again.
    fields.erase(fields.begin() + 1);
    EXPECT_EQ(Names(fkText), (Tables{t1, nullptr, t3}));
    EXPECT_EQ(Proposal(fkText), "Text2");

    // A name that is not a generated one goes into the free list.
    TStorageObjectInput* other = Field(itText, "Email");
    EXPECT_EQ(Names(TStorageObjectForm::kFreeList), (Tables{other}));
}

TEST_F(FormTest, NumbersAreRecordedByTheirSlotOrAppended)
{
    // In an empty table Checkbox12 is appended at slot 0...
    TStorageObjectInput* c12 = Field(itCheckbox, "Checkbox12");
    EXPECT_EQ(Names(fkCheckbox), (Tables{c12}));
    EXPECT_EQ(Proposal(fkCheckbox), "Checkbox2");

    // ...and with more than 11 entries it takes slot 11 when that is empty.
    for (int n = 2; n <= 13; ++n)
        if (n != 12)
            Field(itCheckbox, "Checkbox" + std::to_string(n));
    ASSERT_EQ(Names(fkCheckbox).size(), 12u);
    TStorageObjectInput* holder = Names(fkCheckbox)[11];
    EXPECT_EQ(*holder->GetName(), "Checkbox13");
    fields.pop_back(); // Checkbox13 goes: slot 11 is empty
    TStorageObjectInput* second12 = Field(itCheckbox, "CHECKBOX12x");
    EXPECT_EQ(Names(fkCheckbox)[11], second12);
}

TEST_F(FormTest, NamesThatCarryNoNumberRecordNothing)
{
    struct Case {
        int type;
        const char* name;
    };
    // The keyword alone; two letters before the keyword and nothing after
    // it (the number is read from the keyword's own last letters).
    const Case cases[] = {{itCheckbox, "Checkbox"}, {itText, "abText"}, {itHidden, "Hidden0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStorageObjectInput* f = Field(c.type, c.name);
        EXPECT_EQ(*f->GetName(), c.name);
        EXPECT_TRUE(Recorded(form->GetNameTables()).empty());
        // Not recorded, so registering again is not refused.
        EXPECT_EQ(form->RegisterName(f, c.type - 1), 1);
        fields.pop_back();
    }
}

TEST_F(FormTest, GeneratedRadioGroupsAndButtonsRecordWhereTheirKeywordsSay)
{
    TStorageObjectInput* radio = Field(itRadio, "ButtonGroup3");
    EXPECT_EQ(Names(fkRadio), (Tables{radio}));
    EXPECT_EQ(Names(TStorageObjectForm::kFreeList), (Tables{radio}));
    // The generated names of buttons hold no keyword of theirs.
    TStorageObjectInput* submit = Field(itSubmit, "Submit1");
    TStorageObjectInput* reset = Field(itReset, "ResetButton2");
    EXPECT_TRUE(Names(fkSubmit).empty());
    EXPECT_EQ(Names(fkReset), (Tables{reset}));
    EXPECT_EQ(Names(TStorageObjectForm::kFreeList), (Tables{radio, submit}));
    EXPECT_EQ(Proposal(fkSubmit), "Submit2"); // Submit1 is taken, though in no number table
}

TEST_F(FormTest, AProposalIsNeverANameOrValueTaken)
{
    struct Step {
        int type;
        const char* name; // given in this order
    };
    struct Case {
        const char* what;
        std::vector<Step> fields;
        int kind;
        const char* proposal;
    };
    const Case cases[] = {
        {"a number beyond the table's count",
         {{itText, "Text1"}, {itText, "Text3"}},
         fkText,
         "Text4"},
        {"and the gap filled",
         {{itText, "Text1"}, {itText, "Text3"}, {itText, "Text2"}},
         fkText,
         "Text4"},
        {"a number whose slot is held",
         {{itHidden, "Hidden2"}, {itHidden, "Hidden1"}},
         fkHidden,
         "Hidden3"},
        {"submit names", {{itSubmit, "Submit1"}, {itSubmit, "SUBMIT2"}}, fkSubmit, "Submit3"},
        {"reset names", {{itReset, "Reset1"}}, fkReset, "Reset2"},
        {"a group's second button",
         {{itRadio, "ButtonGroup2"}, {itRadio, "ButtonGroup1"}, {itRadio, "buttongroup1"}},
         fkRadio,
         "ButtonGroup3"},
        {"taken by another kind", {{itHidden, "Text1"}}, fkText, "Text2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Step& step : c.fields)
            Field(step.type, step.name);
        EXPECT_EQ(Proposal(c.kind), c.proposal);
        fields.clear();
    }
    EXPECT_EQ(Proposal(fkText), "Text1"); // the fields went with their names

    // Values the same way; a checkbox's value carries no number.
    TStorageObjectInput* a = Field(itSubmit, "a");
    a->SetValue(new std::string("Submit_Value2"));
    TStorageObjectInput* b = Field(itSubmit, "b");
    b->SetValue(new std::string("Submit_Value1"));
    std::string value;
    form->MakeUniqueValue(value, fkSubmit);
    EXPECT_EQ(value, "Submit_Value3");
    TStorageObjectInput* box = Field(itCheckbox, "c");
    *box->GetValue() = "CHECKED";
    ASSERT_EQ(form->RegisterValue(box, fkCheckbox), 1);
    form->MakeUniqueValue(value, fkCheckbox);
    EXPECT_EQ(value, "Checked");
}

TEST_F(FormTest, OkInTheDuplicateDialogWithTheProposalEndsIt)
{
    Field(itHidden, "Hidden2");
    Field(itHidden, "Hidden1");
    std::vector<std::string> proposals;
    TScriptedDialogs script;
    script.Then([&](TDialogControls& d) {
        proposals.push_back(d.GetControlText(TDuplicateInputNameDlg::IdProposal));
        return d.Press(1);
    });
    TStorageObjectInput* f = Field(itHidden, "hidden2");
    EXPECT_EQ(script.Shown(), (std::vector<int>{63}));
    EXPECT_EQ(proposals, (std::vector<std::string>{"Hidden3"}));
    EXPECT_EQ(*f->GetName(), "Hidden3");
}

TEST_F(FormTest, RefusedRegistrations)
{
    TStorageObjectInput* f = Field(itText, "Text1");
    EXPECT_EQ(form->RegisterName(nullptr, 0), 0);
    EXPECT_EQ(form->RegisterName(f, 4), 0); // already recorded
    TStorageObjectInput* g = Field(itText);
    EXPECT_EQ(form->RegisterName(g, 4), 0); // empty name
    *g->GetName() = "Zip";
    EXPECT_EQ(form->RegisterName(g, 9), 0);
    EXPECT_EQ(form->RegisterName(g, -1), 0);
    EXPECT_EQ(form->RegisterName(g, 8), 1);
    *g->GetValue() = "v";
    EXPECT_EQ(form->RegisterValue(g, 8), 0);
    EXPECT_EQ(form->RegisterValue(g, 7), 1);
    EXPECT_EQ(form->UnregisterName(nullptr), 0);
    TStorageObjectInput* h = Field(itText);
    *h->GetName() = "NotRecorded";
    EXPECT_EQ(form->UnregisterName(h), 0);
}

// ---- Duplicates --------------------------------------------------------------------

TEST_F(FormTest, DuplicateNameOpensTheDialogAndIgnoreKeepsIt)
{
    TStorageObjectInput* first = Field(itCheckbox, "agree");
    std::vector<std::string> seen;
    TScriptedDialogs script;
    script.Then([&](TDialogControls& d) {
        seen.push_back(d.GetControlText(TDuplicateInputNameDlg::IdName));
        seen.push_back(d.GetControlText(TDuplicateInputNameDlg::IdProposal));
        return d.Press(TDuplicateInputNameDlg::IdIgnore);
    });
    TStorageObjectInput* second = Field(itCheckbox, "AGREE");
    EXPECT_EQ(script.Shown(), (std::vector<int>{63}));
    EXPECT_EQ(seen, (std::vector<std::string>{"AGREE", "Checkbox1"}));
    EXPECT_EQ(*second->GetName(), "AGREE");
    EXPECT_EQ(Names(TStorageObjectForm::kFreeList), (Tables{first, second}));
}

TEST_F(FormTest, OkWithANameStillTakenAsksAgainAndClosingScansAgain)
{
    Field(itText, "city");
    Field(itText, "Text1");
    TScriptedDialogs script;
    script
        .ThenType(TDuplicateInputNameDlg::IdProposal, "CITY", 1)  // still taken
        .Then([](TDialogControls&) { return 2; })                 // closed
        .ThenType(TDuplicateInputNameDlg::IdProposal, "text1", 1) // taken by the other
        .Then([&](TDialogControls& d) {
            EXPECT_EQ(d.GetControlText(TDuplicateInputNameDlg::IdProposal), "Text2");
            return d.Press(1); // takes the proposal
        });
    TStorageObjectInput* f = Field(itText, "City");
    EXPECT_EQ(script.Shown(), (std::vector<int>{63, 63, 63, 63}));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(*f->GetName(), "Text2");
    EXPECT_EQ(Names(fkText)[1], f);
}

TEST_F(FormTest, DuplicatesAreMetInTableAndSlotOrder)
{
    // b stands in table 1 and in the free list; d was let in beside it.
    TStorageObjectInput* a = Field(itText, "Text1");
    TStorageObjectInput* b = Field(itCheckbox, "ButtonGroup1");
    TStorageObjectInput* c = Field(itText, "x");
    TScriptedDialogs script;
    script.ThenPress(TDuplicateInputNameDlg::IdIgnore).ThenPress(TDuplicateInputNameDlg::IdIgnore);
    TStorageObjectInput* d = Field(itHidden, "buttongroup1");
    ASSERT_EQ(script.Pending(), 0u);
    EXPECT_EQ(Names(fkRadio), (Tables{b}));
    EXPECT_EQ(Names(TStorageObjectForm::kFreeList), (Tables{b, c, d}));

    // Every place is met once per pass, the number tables before the free
    // list; after an OK the pass goes on behind the place it stopped at
    // with the edited name, and then starts again from the first table.
    std::vector<std::string> names;
    auto step = [&](const char* type, int button) {
        return [&names, type, button](TDialogControls& dlg) {
            names.push_back(dlg.GetControlText(TDuplicateInputNameDlg::IdName) + "/" +
                            dlg.GetControlText(TDuplicateInputNameDlg::IdProposal));
            if (type != nullptr)
                dlg.SetControlText(TDuplicateInputNameDlg::IdProposal, type);
            return dlg.Press(button);
        };
    };
    script
        .Then(step(nullptr, TDuplicateInputNameDlg::IdIgnore))  // b in table 1
        .Then(step(nullptr, TDuplicateInputNameDlg::IdIgnore))  // b in the free list
        .Then(step(nullptr, TDuplicateInputNameDlg::IdIgnore)); // d
    TStorageObjectInput* e = Field(itText, "BUTTONGROUP1");
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(names, (std::vector<std::string>{"BUTTONGROUP1/Text2", "BUTTONGROUP1/Text2",
                                               "BUTTONGROUP1/Text2"}));
    EXPECT_EQ(Names(TStorageObjectForm::kFreeList), (Tables{b, c, d, e}));

    names.clear();
    script
        .Then(step("x", 1))                                     // b in table 1
        .Then(step("Text1", 1))                                 // c, behind b's places
        .Then(step(nullptr, TDuplicateInputNameDlg::IdIgnore)); // a, in the next pass
    TStorageObjectInput* f = Field(itPassword, "ButtonGroup1");
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(names, (std::vector<std::string>{"ButtonGroup1/Password1", "x/Password1",
                                               "Text1/Password1"}));
    EXPECT_EQ(*f->GetName(), "Text1");
    EXPECT_EQ(Names(fkText), (Tables{a})); // its number is a's: nothing recorded
    EXPECT_EQ(Names(TStorageObjectForm::kFreeList), (Tables{b, c, d, e}));
}

TEST_F(FormTest, AValueReplacedInPlaceIsComparedAsItNowIs)
{
    // The field dialogs replace a value in its string, without SetValue.
    TStorageObjectInput* p = Field(itText, "p");
    p->SetValue(new std::string("Text_Value1"));
    ASSERT_EQ(Values(fkText), (Tables{p}));
    *p->GetValue() = "mine";

    TScriptedDialogs script; // Text_Value1 is free now: no dialog
    TStorageObjectInput* q = Field(itText, "q");
    q->SetValue(new std::string("text_value1"));
    EXPECT_TRUE(script.Shown().empty());
    EXPECT_EQ(Values(fkText), (Tables{p})); // the slot is still p's

    script.ThenPress(TDuplicateInputNameDlg::IdIgnore);
    TStorageObjectInput* r = Field(itText, "r");
    r->SetValue(new std::string("MINE"));
    EXPECT_EQ(script.Shown(), (std::vector<int>{63}));
    EXPECT_EQ(Values(TStorageObjectForm::kFreeList), (Tables{r}));

    // A checkbox takes a new value without registering it anew; one
    // recorded before stands under the new value.
    TStorageObjectInput* box = Field(itCheckbox, "box");
    box->SetValue(new std::string("before"));
    ASSERT_EQ(form->RegisterValue(box, fkCheckbox), 1);
    box->SetValue(new std::string("ours"));
    script.ThenPress(TDuplicateInputNameDlg::IdIgnore);
    Field(itText, "s")->SetValue(new std::string("OURS"));
    EXPECT_EQ(script.Shown(), (std::vector<int>{63, 63}));
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(FormTest, RadioButtonsShareTheirGroupNameWithoutADialog)
{
    TScriptedDialogs script; // any dialog would fail the test
    TStorageObjectInput* a = Field(itRadio, "size");
    TStorageObjectInput* b = Field(itRadio, "SIZE");
    TStorageObjectInput* t = Field(itText, "colour");
    TStorageObjectInput* c = Field(itRadio, "colour"); // the text field's name: accepted
    EXPECT_TRUE(script.Shown().empty());
    EXPECT_EQ(Names(TStorageObjectForm::kFreeList), (Tables{a, t}));
    EXPECT_EQ(*b->GetName(), "SIZE");
    EXPECT_EQ(*c->GetName(), "colour");
}

class TRecordingSink : public TGroupNameSink
{
  public:
    void AddString(const std::string& name) override { names.push_back(name); }
    std::vector<std::string> names;
};

TEST_F(FormTest, GroupNamesListTheFirstButtonOfEachGroup)
{
    TStorageObjectInput* size = Field(itRadio, "size");
    Field(itRadio, "size");
    Field(itText, "name");
    Field(itRadio, "ButtonGroup1");
    Field(itRadio, "wrap");

    TRecordingSink sink;
    EXPECT_EQ(form->FillGroupNames(&sink, "WRAP"), 1);
    EXPECT_EQ(sink.names, (std::vector<std::string>{"ButtonGroup1", "size"}));
    EXPECT_EQ(form->FillGroupNames(nullptr, ""), 0);

    // The first button of the group goes: the group leaves the list.
    fields.erase(fields.begin());
    (void)size;
    TRecordingSink after;
    form->FillGroupNames(&after, "");
    EXPECT_EQ(after.names, (std::vector<std::string>{"wrap", "ButtonGroup1"}));
}

TEST_F(FormTest, DuplicateValuesAreCheckedForRadioButtonsToo)
{
    TStorageObjectInput* a = Field(itRadio, "g");
    a->SetValue(new std::string("Button_Name1"));
    EXPECT_EQ(Values(fkRadio), (Tables{a}));
    TStorageObjectInput* b = Field(itRadio, "g");
    TScriptedDialogs script;
    script.Then([](TDialogControls& d) {
        EXPECT_EQ(d.GetControlText(TDuplicateInputNameDlg::IdProposal), "Button_Name2");
        return d.Press(1);
    });
    b->SetValue(new std::string("BUTTON_NAME1"));
    EXPECT_EQ(script.Shown(), (std::vector<int>{63}));
    EXPECT_EQ(*b->GetValue(), "Button_Name2");
    EXPECT_EQ(Values(fkRadio), (Tables{a, b}));

    // A checkbox's value is never registered; values without a keyword go
    // into the free list whatever the kind.
    TStorageObjectInput* box = Field(itCheckbox, "c");
    box->SetValue(new std::string("Button_Name1"));
    EXPECT_EQ(*box->GetValue(), "Button_Name1");
    TStorageObjectInput* text = Field(itText, "t");
    text->SetValue(new std::string("hello"));
    EXPECT_EQ(Values(TStorageObjectForm::kFreeList), (Tables{text}));
    EXPECT_EQ(Recorded(form->GetValueTables()), (Tables{a, b, text}));
}

TEST_F(FormTest, AFieldRecordedTwiceLeavesNoTraceWhenItGoes)
{
    // A checkbox named like a generated radio group stands in table 1 and
    // in the free list; a name with two keywords in two number tables.
    Field(itCheckbox, "ButtonGroup1");
    Field(itText, "Text12345678ButtonGroup");
    EXPECT_EQ(Recorded(form->GetNameTables()).size(), 4u);
    fields.clear();
    EXPECT_TRUE(Recorded(form->GetNameTables()).empty());

    // A name emptied behind the registry's back is found by identity.
    TStorageObjectInput* f = Field(itText, "Text1");
    f->GetName()->clear();
    fields.clear();
    EXPECT_TRUE(Recorded(form->GetNameTables()).empty());
}

TEST_F(FormTest, DeletingAFormUnregistersItsFieldsFirst)
{
    // The form deletes its children, whose inline fields unregister from the
    // still-present registries; a child waiting in the undo slot as well.
    auto* f = new TStorageObjectForm(nullptr, nullptr);
    struct THolder : TStorageObject {
        THolder(TStorageObjectForm* form) : TStorageObject(form, nullptr)
        {
            field = std::make_unique<TStorageObjectInput>(form, this, nullptr);
            field->SetInputType(itText);
            field->SetName(new std::string("Text1"));
        }
        std::unique_ptr<TStorageObjectInput> field;
    };
    auto* child = new THolder(f);
    f->GetChildren().push_back(child);
    ASSERT_EQ(f->GetNameTables()[fkText].size(), 1u);
    delete f; // must not touch freed registries (checked by the sanitizers)
    SUCCEED();
}

} // namespace

#include "document/TStorageObjectList.h"
#include "document/TStorageObjectListItem.h"
#include "shell/kvadApp.h"
#include "text/TStorageObjectText.h"

namespace
{

// A real text inside the form holds a field on an ESC character: the form
// writes the field's tag within the text, the text's layout sizes and
// places the field's piece, and deleting the form takes the field out of
// the registries before they go.
TEST_F(FormTest, AFieldInATextOfTheForm)
{
    TTestPage page;
    auto* f = new TStorageObjectForm(page.root.get(), &page.view);
    page.root->GetChildren().push_back(f);
    auto* text = new TStorageObjectText(f, &page.view, pkP);
    f->GetChildren().push_back(text);
    text->SetForm(f);
    auto* field = new TStorageObjectInput(f, text, &page.view);
    field->SetInputType(itCheckbox);
    field->SetName(new std::string("Checkbox1"));
    text->AppendChar('a', TCharData());
    text->AppendChar(27, TCharData(field));
    text->AppendChar('b', TCharData());
    ASSERT_EQ(f->GetNameTables()[fkCheckbox], (TStorageObjectForm::TFieldTable{field}));

    std::ostringstream out;
    int column = 0;
    f->WriteHtml(out, "/site/", column);
    const std::string html = out.str();
    EXPECT_NE(html.find("a<INPUT TYPE = \"CHECKBOX\" NAME = \"Checkbox1\">b"), std::string::npos)
        << html;
    EXPECT_EQ(html.rfind("\n</FORM>\n"), html.size() - 9);

    f->Layout(0, 400);
    const TRect box = field->GetPiece()->GetRect();
    EXPECT_EQ(box.Size(), TSize(15, 15));
    EXPECT_TRUE(text->GetRect().Contains(box.TopLeft())) << text->GetRect().left;
    EXPECT_EQ(f->GetExtent().cy, f->GetBottom() - f->GetTop());

    // Hit tests: the field's box, right and bottom edges excluded.
    EXPECT_TRUE(field->ContainsPoint(box.TopLeft()));
    EXPECT_TRUE(field->ContainsPoint(TPoint(box.right - 1, box.bottom - 1)));
    EXPECT_FALSE(field->ContainsPoint(TPoint(box.right, box.top)));
    EXPECT_FALSE(field->ContainsPoint(TPoint(box.left, box.bottom)));
    EXPECT_TRUE(
        field->IntersectsRect(TRect(box.right - 1, box.bottom - 1, box.right + 5, box.bottom + 5)));
    EXPECT_FALSE(field->IntersectsRect(TRect(box.right, box.top, box.right + 5, box.bottom)));
    EXPECT_EQ(field->CursorAtPoint(box.TopLeft()), crArrow);

    // The text's line draws the field's box.
    TTestDC screen(800, 600);
    text->Paint(screen, TRect(0, 0, 800, 600));
    bool drawn = false;
    for (const TTestDC::TCall& call : screen.CallsNamed("Rectangle"))
        drawn = drawn || call.args == std::vector<int>{1, 1, 14, 14};
    EXPECT_TRUE(drawn) << screen.Log();

    page.root->GetChildren().clear();
    delete f;
    SUCCEED();
}

// A list moved out of the form takes its fields along: they leave the form's
// registries, so that the form can go before them; moved into another form
// they join its registries, which then propose past their names.
TEST_F(FormTest, FieldsMovedWithTheirListChangeForm)
{
    TTestPage page;
    auto* f = new TStorageObjectForm(page.root.get(), &page.view);
    page.root->GetChildren().push_back(f);
    auto* list = new TStorageObjectList(f, &page.view);
    f->GetChildren().push_back(list);
    auto* item = new TStorageObjectListItem(list, &page.view);
    list->GetChildren().push_back(item);
    auto* text = new TStorageObjectText(item, &page.view, pkP);
    item->GetChildren().push_back(text);
    list->SetForm(f);
    auto* field = new TStorageObjectInput(f, text, &page.view);
    field->SetInputType(itText);
    field->SetName(new std::string("Text1"));
    field->SetValue(new std::string("Text_Value1"));
    text->AppendChar(27, TCharData(field));
    ASSERT_EQ(f->GetNameTables()[fkText], (TStorageObjectForm::TFieldTable{field}));
    page.AddLeaf("t", ekText, f); // the form is not left empty, so it stays
    TStorageObject* after = page.AddLeaf("r", ekHR);

    kvadApp::SetMovedElement(list);
    page.root->SetSelectedChild(after);
    page.root->DropMovedElement();
    ASSERT_EQ(page.root->GetChildren().back(), list);
    EXPECT_EQ(text->GetForm(), nullptr);
    EXPECT_EQ(field->GetOwnerForm(), nullptr);
    EXPECT_TRUE(Recorded(f->GetNameTables()).empty());
    EXPECT_TRUE(Recorded(f->GetValueTables()).empty());
    std::string proposal;
    f->MakeUniqueName(proposal, fkText);
    EXPECT_EQ(proposal, "Text1");

    // Into another form.
    auto* g = new TStorageObjectForm(page.root.get(), &page.view);
    page.root->GetChildren().push_back(g);
    page.AddLeaf("r2", ekHR, g);
    TStorageObject* inside = page.AddLeaf("r3", ekHR, g); // not the first: no question
    kvadApp::SetMovedElement(list);
    g->SetSelectedChild(inside);
    g->DropMovedElement();
    ASSERT_EQ(g->GetChildren().back(), list);
    EXPECT_EQ(field->GetOwnerForm(), g);
    EXPECT_EQ(g->GetNameTables()[fkText], (TStorageObjectForm::TFieldTable{field}));
    EXPECT_EQ(g->GetValueTables()[fkText], (TStorageObjectForm::TFieldTable{field}));
    g->MakeUniqueName(proposal, fkText);
    EXPECT_EQ(proposal, "Text2");

    // The first form goes first; the field goes with the page later.
    page.root->RemoveChild(f);
    delete f;
    SUCCEED();
}

// A form inside a list item stays the form of its own fields when the list
// goes into another form.
TEST_F(FormTest, AFormInsideAMovedListStaysItsOwn)
{
    TTestPage page;
    auto* list = new TStorageObjectList(page.root.get(), &page.view);
    page.root->GetChildren().push_back(list);
    auto* item = new TStorageObjectListItem(list, &page.view);
    list->GetChildren().push_back(item);
    auto* inner = new TStorageObjectForm(item, &page.view);
    item->GetChildren().push_back(inner);
    auto* text = new TStorageObjectText(inner, &page.view, pkP);
    inner->GetChildren().push_back(text);
    text->SetForm(inner);
    auto* field = new TStorageObjectInput(inner, text, &page.view);
    field->SetInputType(itText);
    field->SetName(new std::string("Text1"));
    text->AppendChar(27, TCharData(field));
    page.AddLeaf("r", ekHR);

    auto* outer = new TStorageObjectForm(page.root.get(), &page.view);
    page.root->GetChildren().push_back(outer);
    page.AddLeaf("r2", ekHR, outer);
    TStorageObject* inside = page.AddLeaf("r3", ekHR, outer);
    kvadApp::SetMovedElement(list);
    outer->SetSelectedChild(inside);
    outer->DropMovedElement();
    ASSERT_EQ(outer->GetChildren().back(), list);
    EXPECT_EQ(item->GetForm(), outer);
    EXPECT_EQ(inner->GetForm(), inner);
    EXPECT_EQ(text->GetForm(), inner);
    EXPECT_EQ(field->GetOwnerForm(), inner);
    EXPECT_EQ(inner->GetNameTables()[fkText], (TStorageObjectForm::TFieldTable{field}));
    EXPECT_TRUE(Recorded(outer->GetNameTables()).empty());
}

} // namespace

#include "document/TStorageObjectMain.h"
#include "reader/Parse.h"

#include <chrono>

namespace
{

// A page read from html, as a file opens, into a page root without a view.
std::unique_ptr<TStorageObjectMain> ReadPage(const std::string& html)
{
    auto root = std::make_unique<TStorageObjectMain>(nullptr, nullptr);
    std::istringstream in(html);
    Parse reader(in, root.get(), nullptr, 0);
    reader.SetPageFolder("/site/");
    reader.ParseContent();
    return root;
}

std::string WritePage(TStorageObjectMain& root)
{
    std::ostringstream out;
    int column = 0;
    for (TStorageObject* child : root.GetChildren())
        child->WriteHtml(out, "/site/", column);
    return out.str();
}

// Texts that would end an attribute early are written so that the tag stays
// whole and the page reads back the same.
TEST_F(FormTest, AttributesThatCouldBreakTheTagReadBackTheSame)
{
    std::unique_ptr<TStorageObjectMain> page =
        ReadPage("<FORM ENCTYPE=\"x&quot;y&gt;z&amp;amp; &eacute;\" ACTION='a\"b'><P>"
                 "<INPUT TYPE=submit SRC=\"my pics/go.gif\" NAME=go>after</FORM>");
    ASSERT_EQ(page->GetChildren().size(), 1u);
    TStorageObjectForm* form = page->GetChildren()[0]->AsForm(page->GetChildren()[0]);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(*form->GetEnctype(), "x\"y>z&amp; \xE9");
    const std::string written = WritePage(*page);
    EXPECT_EQ(written.substr(0, written.find("after")),
              "\n<FORM ACTION = \"a%22b\" "
              "ENCTYPE = \"x&quot;y&gt;z&amp;amp; \xE9\">\n<P><INPUT TYPE = \"SUBMIT\" NAME = "
              "\"go\" SRC = \"my pics/go.gif\">");

    std::unique_ptr<TStorageObjectMain> again = ReadPage(written);
    ASSERT_EQ(again->GetChildren().size(), 1u);
    TStorageObjectForm* reread = again->GetChildren()[0]->AsForm(again->GetChildren()[0]);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(*reread->GetEnctype(), *form->GetEnctype());
    EXPECT_EQ(WritePage(*again), written);
}

// A hostile page must not hang the editor: a form of very many fields reads
// and goes in a time that grows about linearly with the number of fields.
TEST_F(FormTest, AFormOfManyFieldsReadsQuickly)
{
    constexpr int kFields = 20000;
    std::string named = "<FORM><P>";
    std::string unnamed = "<FORM><P>";
    for (int i = 0; i < kFields; ++i) {
        // Names, values and generated numbers, every one unique.
        named += "<INPUT TYPE=text NAME=f" + std::to_string(i) + " VALUE=Text_Value" +
                 std::to_string(i + 1) + ">";
        if (i % 2 == 0)
            named += "<INPUT TYPE=checkbox NAME=Checkbox" + std::to_string(i + 1) + ">";
        unnamed += "<INPUT TYPE=text>";
    }
    named += "</P></FORM>";
    unnamed += "</P></FORM>";

    TScriptedDialogs script; // a duplicate here would be a failure
    const auto start = std::chrono::steady_clock::now();
    std::string proposal;
    {
        std::unique_ptr<TStorageObjectMain> page = ReadPage(named + unnamed);
        ASSERT_EQ(page->GetChildren().size(), 2u);
        auto* first = page->GetChildren()[0]->AsForm(page->GetChildren()[0]);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetNameTables()[TStorageObjectForm::kFreeList].size(),
                  std::size_t(kFields));
        first->MakeUniqueName(proposal, fkCheckbox);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(script.Shown().empty());
    EXPECT_EQ(proposal, "Checkbox10002"); // the odd numbers are all taken
    EXPECT_LT(seconds, 5.0);
}

} // namespace

// A browser sends a form without METHOD by GET: writing the POST it is
// modelled with would change what the page does, so none is written until
// the user chooses one.
TEST_F(FormTest, AFormReadWithoutMethodWritesNoneUntilOneIsChosen)
{
    std::unique_ptr<TStorageObjectMain> page = ReadPage("<FORM ACTION=\"a.cgi\">x</FORM>");
    ASSERT_EQ(page->GetChildren().size(), 1u);
    TStorageObjectForm* form = page->GetChildren()[0]->AsForm(page->GetChildren()[0]);
    ASSERT_NE(form, nullptr);
    const std::string untouched = WritePage(*page);
    EXPECT_EQ(untouched.substr(0, untouched.find('\n', 1)), "\n<FORM ACTION = \"a.cgi\">");
    form->SetMethod(fmPost);
    const std::string chosen = WritePage(*page);
    EXPECT_EQ(chosen.substr(0, chosen.find('\n', 1)),
              "\n<FORM METHOD = \"POST\" ACTION = \"a.cgi\">");
}
