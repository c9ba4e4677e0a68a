// The form dialog and the eight form-field dialogs over real form and field
// elements, driven through their real widgets on the offscreen platform: what
// set-up shows (the field's own values or the form's proposals), the range
// validators and their messages, what OK writes back (and the form's defaults
// after it), that Cancel writes nothing, the radio groups, and the
// duplicate-name warning that a taken name opens while OK runs.
#include "support/TElementTestTree.h"
#include "support/TScriptedDialogs.h"
#include "support/TTestElementDialogs.h"

#include "dialogs/ElementDialogRuns.h"
#include "dialogs/qt/TDuplicateInputNameDlg.h"
#include "dialogs/qt/TFormSetupDlg.h"
#include "dialogs/qt/TWidgetDlg.h"
#include "document/TStorageObjectForm.h"
#include "document/TStorageObjectInput.h"
#include "document/TURL.h"
#include "platform/MessageBox.h"
#include "settings/TAppData.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// One message box as the fixture's handler saw it. The caption is dropped; the type flags are kept
// so that a test can check the icon bits.
struct TBox {
    std::string text;
    unsigned type;
};

// Gives each test a page holding one form, clean settings and a message box handler that records
// instead of showing. Tests work in two ways: they build a dialog, Show it and drive its widgets
// with Click and Type, or they queue TScriptedDialogs steps that answer the dialogs opened inside
// EditProperties, RunFieldDialog or SetName. The second way is needed where a call does not return
// until its dialog has closed.
class FormDialogTest : public ::testing::Test
{
  protected:
    // The settings are reset before the form is created, because forms store their METHOD and
    // ENCTYPE there as defaults for new forms. Otherwise one test's values could reach the form of
    // the next.
    void SetUp() override
    {
        TAppData::ResetForTesting();
        TAppData::LoadFile("/nonexistent/quillfen-form-dialogs.ini");
        // The handler captures this, so it must not outlive the fixture; TearDown puts the
        // previous one back. It answers with the default button for the box type, so a box cannot
        // stop the test run.
        fPreviousBoxes = SetMessageBoxHandler(
            [this](const std::string& text, const std::string&, unsigned type) {
                boxes.push_back({text, type});
                return DefaultMessageBoxAnswer(type);
            });
        form = new TStorageObjectForm(page.root.get(), &page.view);
        page.root->GetChildren().push_back(form);
        InstallElementDialogs();
    }
    // Undoes what outlives a fixture: the two dialog runners, the message box handler and the
    // settings are shared by the tests of the program, so a leftover would act on the next one.
    void TearDown() override
    {
        fields.clear(); // before the form and its registries
        TTestElementDialogs::SetFormRunner(nullptr);
        TTestElementDialogs::SetFieldRunner(nullptr);
        SetMessageBoxHandler(fPreviousBoxes);
        TAppData::ResetForTesting();
    }

    // A field of the form (or of none), named through SetName.
    TStorageObjectInput* Field(int type, const std::string& name = std::string(),
                               bool inForm = true)
    {
        // The fixture owns the field and the caller gets a plain pointer, valid until TearDown. A
        // field outside a form has a null form and so has no name tables to look in.
        fields.push_back(
            std::make_unique<TStorageObjectInput>(inForm ? form : nullptr, nullptr, &page.view));
        TStorageObjectInput* field = fields.back().get();
        // The type comes before the name because the form files names in separate tables: a
        // checkbox is expected in table 0, a text field in kFreeList.
        field->SetInputType(type);
        // An empty name skips SetName altogether, so the field stays unregistered and its dialog
        // has a reason to propose a name.
        if (!name.empty())
            field->SetName(new std::string(name));
        return field;
    }
    // Opens the dialog without blocking, so the test can go on to click and type in it. The wait
    // makes sure the window is on screen before any mouse or key event is sent. A failed ASSERT
    // here leaves this helper but not the calling test.
    void Show(TDialog& dialog)
    {
        dialog.Open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    // Clicks a button by control id with a real mouse event. In these dialogs 1 is OK and 2 is
    // Cancel, and the same numbers come back from EndCode.
    static void Click(TDialog& dialog, int id)
    {
        auto* button = dialog.ControlAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << "no button " << id;
        // Near the left edge: a radio button answers a click on its mark and
        // its text, not on the blank to the right of them.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    }
    // Replaces the text key by key, so validators and length limits see each character.
    // SetControlText puts the text in whole instead, and the two can end differently: see
    // ANumberBoxStoresTheNumberItChecked. An empty text just leaves the box cleared.
    static void Type(TDialog& dialog, int id, const char* text)
    {
        auto* edit = dialog.ControlAs<QLineEdit>(id);
        ASSERT_NE(edit, nullptr) << "no edit " << id;
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Writes the field out as HTML. Comparing the whole tag also shows which attributes are
    // absent, which a check of single values would not.
    static std::string Html(TStorageObjectInput* field)
    {
        std::ostringstream out;
        int column = 0;
        field->WriteHtml(out, "", column);
        return out.str();
    }
    // The fields the form has recorded by name in one of its tables, returned by reference and not
    // as a copy.
    const TStorageObjectForm::TFieldTable& Names(int table)
    {
        return form->GetNameTables()[std::size_t(table)];
    }

    // Boxes in the order they appeared; empty means that nothing was reported. Tests with several
    // cases clear it between them.
    std::vector<TBox> boxes;
    TTestPage page;
    TStorageObjectForm* form = nullptr; // owned by the page root
    // Declared after page, so that the fields are destroyed before the form even if TearDown has
    // not cleared them.
    std::vector<std::unique_ptr<TStorageObjectInput>> fields;

  private:
    TMessageBoxHandler fPreviousBoxes;
};

using Fields = std::vector<TStorageObjectInput*>;
using Texts = std::vector<std::string>;

// ---- The form dialog ----------------------------------------------------------

TEST_F(FormDialogTest, TheFormDialogShowsTheFormAndOkWritesItBack)
{
    // Sets the folder that relative actions are measured from, here /site/forms/. That is why
    // /site/cgi/order.pl is shown as ../cgi/order.pl: one folder up, then into cgi.
    page.view.SetDocPath("/site/forms/page.htm");
    *form->GetEnctype() = "multipart/form-data";
    form->GetAction()->SetText("/site/cgi/order.pl", "");
    form->SetMethod(fmGet);
    TScriptedDialogs script;
    // The step is queued now and runs when EditProperties opens the dialog. What it returns, here
    // the result of pressing OK, is the dialog's end code.
    script.Then([](TDialogControls& dialog) {
        EXPECT_EQ(dialog.DialogId(), 43);
        EXPECT_EQ(dialog.GetControlText(TFormSetupDlg::IdEnctype), "multipart/form-data");
        // The ACTION relative to the page's folder.
        EXPECT_EQ(dialog.GetControlText(TFormSetupDlg::IdAction), "../cgi/order.pl");
        EXPECT_TRUE(dialog.IsChecked(TFormSetupDlg::IdGet));
        EXPECT_FALSE(dialog.IsChecked(TFormSetupDlg::IdPost));
        dialog.SetControlText(TFormSetupDlg::IdEnctype, "text/plain");
        dialog.SetControlText(TFormSetupDlg::IdAction, "bin/mail.pl?to=me");
        dialog.Press(TFormSetupDlg::IdPost);
        return dialog.Press(1);
    });
    // EditProperties returns true after OK and false after Cancel, so the checks below run on a
    // form that has been written.
    EXPECT_TRUE(form->EditProperties());
    EXPECT_EQ(*form->GetEnctype(), "text/plain");
    // The typed bin/mail.pl?to=me is joined to /site/forms/, and the query stays part of the path.
    EXPECT_EQ(*form->GetAction()->GetPath(), "/site/forms/bin/mail.pl?to=me");
    EXPECT_EQ(form->GetMethod(), fmPost);
    // The form stores METHOD and ENCTYPE as the defaults of new forms.
    EXPECT_EQ(TAppData::Get(sidFormMethod), fmPost);
    std::string enctype;
    TAppData::GetString(sidFormEncType, enctype);
    EXPECT_EQ(enctype, "text/plain");

    // A URL replaced by a path is a path of the page's folder again.
    form->GetAction()->SetText("http://example.com/cgi-bin/x", "");
    script.ThenType(TFormSetupDlg::IdAction, "local.pl", 1);
    EXPECT_TRUE(form->EditProperties());
    // The empty scheme shows that nothing of the old http URL is carried over into the new path.
    EXPECT_EQ(*form->GetAction()->GetScheme(), "");
    EXPECT_EQ(*form->GetAction()->GetPath(), "/site/forms/local.pl");
}

TEST_F(FormDialogTest, FormDialogCancelWritesNothing)
{
    page.view.SetDocPath("/site/page.htm");
    form->GetAction()->SetText("http://example.com/cgi-bin/x", "");
    // The stored default is now Get, while the form made in SetUp still has Post. A checked Post
    // button below therefore shows that the dialog reads the form and not the setting.
    TAppData::Set(sidFormMethod, fmGet);
    TFormSetupDlg dialog(nullptr, &page.view, form);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Form Properties"));
    // Post for every method but Get; a URL is shown as it is.
    EXPECT_TRUE(dialog.IsChecked(TFormSetupDlg::IdPost));
    EXPECT_EQ(dialog.GetControlText(TFormSetupDlg::IdAction), "http://example.com/cgi-bin/x");
    EXPECT_EQ(dialog.GetControlText(TFormSetupDlg::IdEnctype), "");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = dialog.frameGeometry();
    // The dialog is centred on the full screen, its window frame included. Halving drops the
    // remainder, so a 301 wide frame on an 800 wide screen starts at 249.
    EXPECT_EQ(frame.left(), (screen.width() - frame.width()) / 2);
    EXPECT_EQ(frame.top(), (screen.height() - frame.height()) / 2);

    // Each control is changed before Cancel, so a write-back of any one of them would show in the
    // checks that follow.
    Type(dialog, TFormSetupDlg::IdEnctype, "text/plain");
    Type(dialog, TFormSetupDlg::IdAction, "other.pl");
    Click(dialog, TFormSetupDlg::IdGet);
    Click(dialog, 2);
    EXPECT_EQ(dialog.EndCode(), 2);
    EXPECT_EQ(*form->GetEnctype(), "");
    std::string action;
    // The base folder /site/ makes no difference to an action with a scheme and host: it comes
    // back as the full URL.
    form->GetAction()->GetRelativeText(action, "/site/");
    EXPECT_EQ(action, "http://example.com/cgi-bin/x");
    EXPECT_EQ(form->GetMethod(), fmPost);
    EXPECT_EQ(TAppData::Get(sidFormMethod), fmGet);
}

// ---- The field dialogs --------------------------------------------------------

TEST_F(FormDialogTest, EachFieldTypeRunsItsDialog)
{
    struct TCase {
        int type;
        int dialogId;
        const char* caption;
    };
    const TCase cases[] = {
        {itCheckbox, 46, "Checkbox Properties"},
        {itRadio, 47, "Radio Button Properties"},
        {itSubmit, 48, "Submit Button Properties"},
        {itReset, 49, "Reset Button Properties"},
        {itText, 55, "Text Field Properties"},
        {itTextArea, 54, "Multiline Text Field Properties"},
        {itHidden, 53, "Hidden Field Properties"},
        {itPassword, 52, "Password Field Properties"},
    };
    for (const TCase& c : cases) {
        TStorageObjectInput* field = Field(c.type);
        // A new script for each case, because Shown keeps adding up the dialogs it has seen; here
        // it must hold exactly one id.
        TScriptedDialogs script;
        script.Then([&](TDialogControls& dialog) {
            EXPECT_EQ(static_cast<TDialog&>(dialog).windowTitle().toStdString(), c.caption);
            return dialog.Press(2);
        });
        EXPECT_FALSE(field->EditProperties());
        EXPECT_EQ(script.Shown(), std::vector<int>{c.dialogId});
    }
    TStorageObjectInput* field = Field(itText);
    // An id that belongs to no dialog gives 2, the code of Cancel, so a caller that tests for 1
    // writes nothing.
    EXPECT_EQ(RunFieldDialog(50, &page.view, *field), 2) << "no dialog 50";
}

TEST_F(FormDialogTest, ANewCheckboxTakesTheProposedName)
{
    TStorageObjectInput* box = Field(itCheckbox);
    TCheckboxDlg dialog(nullptr, box);
    Show(dialog);
    EXPECT_EQ(dialog.GetControlText(TCheckboxDlg::IdName), "Checkbox1");
    EXPECT_TRUE(dialog.IsChecked(TCheckboxDlg::IdUnchecked));
    EXPECT_FALSE(dialog.IsChecked(TCheckboxDlg::IdChecked));
    EXPECT_EQ(*box->GetName(), "") << "the proposal is only shown";
    Click(dialog, 1);
    EXPECT_EQ(dialog.EndCode(), 1);
    EXPECT_EQ(*box->GetName(), "Checkbox1");
    // OK also gives a box without a VALUE the text CHECKED. This is separate from its state: the
    // box is still unchecked, which GetChecked reports as -1, against 1 for checked.
    EXPECT_EQ(*box->GetValue(), "CHECKED");
    EXPECT_EQ(box->GetChecked(), -1);
    EXPECT_EQ(box->GetStoredType(), itCheckbox);
    // The proposal entered the form's table only through OK, as the name was still empty while the
    // dialog was open.
    EXPECT_EQ(Names(0), Fields{box}) << "the name is registered";

    // A checked box shows Checked; a click on Unchecked and OK clear it.
    box->SetChecked(1);
    TCheckboxDlg again(nullptr, box);
    Show(again);
    EXPECT_EQ(again.GetControlText(TCheckboxDlg::IdName), "Checkbox1");
    EXPECT_TRUE(again.IsChecked(TCheckboxDlg::IdChecked));
    Click(again, TCheckboxDlg::IdUnchecked);
    Click(again, 1);
    EXPECT_EQ(box->GetChecked(), -1);
}

TEST_F(FormDialogTest, ATextFieldShowsItsDefaultsAndWritesThemWhenTyped)
{
    // Without SIZE and MAXLENGTH the boxes propose 20 and 256; left as they
    // are, the attributes stay absent.
    TStorageObjectInput* field = Field(itText);
    TTextDlg dialog(nullptr, field);
    Show(dialog);
    EXPECT_EQ(dialog.GetControlText(TTextDlg::IdName), "Text1");
    EXPECT_EQ(dialog.GetControlText(TTextDlg::IdValue), "");
    EXPECT_EQ(dialog.GetControlText(TTextDlg::IdWidth), "20");
    EXPECT_EQ(dialog.GetControlText(TTextDlg::IdMaxLength), "256");
    Click(dialog, 1);
    EXPECT_EQ(dialog.EndCode(), 1);
    // -1 stands for an absent attribute. Storing the proposed 20 and 256 instead would add SIZE
    // and MAXLENGTH to a tag that had neither, just because its dialog was opened and confirmed.
    EXPECT_EQ(field->GetSize(), -1);
    EXPECT_EQ(field->GetMaxLength(), -1);
    EXPECT_EQ(Html(field), "<INPUT TYPE = \"TEXT\" NAME = \"Text1\">");

    TTextDlg typed(nullptr, field);
    Show(typed);
    // 21 and 255 each differ by one from the proposals 20 and 256, so these boxes cannot be taken
    // for untouched ones.
    Type(typed, TTextDlg::IdWidth, "21");
    Type(typed, TTextDlg::IdMaxLength, "255");
    Click(typed, 1);
    EXPECT_EQ(field->GetSize(), 21);
    EXPECT_EQ(field->GetMaxLength(), 255);
    EXPECT_EQ(Html(field),
              "<INPUT TYPE = \"TEXT\" NAME = \"Text1\" SIZE = \"21\" MAXLENGTH = \"255\">");

    // An emptied width box leaves SIZE out.
    TTextDlg again(nullptr, field);
    Show(again);
    EXPECT_EQ(again.GetControlText(TTextDlg::IdName), "Text1");
    Type(again, TTextDlg::IdWidth, "");
    Type(again, TTextDlg::IdValue, "your name");
    Click(again, 1);
    // Emptying the box takes SIZE from 21 back to -1, while the untouched MAXLENGTH keeps its 255
    // in the tag below.
    EXPECT_EQ(field->GetSize(), -1);
    EXPECT_EQ(Html(field), "<INPUT TYPE = \"TEXT\" NAME = \"Text1\" VALUE = \"your name\" "
                           "MAXLENGTH = \"255\">");
}

TEST_F(FormDialogTest, NumberBoxesAreRefusedWithTheirFieldNamed)
{
    struct TCase {
        int type;
        int box;
        const char* text;
        const char* message; // null: accepted
    };
    // Both ends of the range count as valid: 0 and 256 are accepted and 257 is refused. The
    // message starts with the name of the refused box, so the texts differ between dialogs that
    // share the same range.
    const TCase cases[] = {
        {itText, TTextDlg::IdWidth, "257", "Text Field Width value is not in the range 0 to 256."},
        {itText, TTextDlg::IdMaxLength, "300",
         "Max # of Characters Allowed value is not in the range 0 to 256."},
        {itText, TTextDlg::IdWidth, "0", nullptr},
        {itTextArea, TMultilineTextDlg::IdColumns, "999",
         "Field Width value is not in the range 0 to 256."},
        {itTextArea, TMultilineTextDlg::IdRows, "257",
         "Lines Down value is not in the range 0 to 256."},
        {itPassword, TPasswordDlg::IdSize, "1000",
         "Input Box Size value is not in the range 0 to 256."},
        {itPassword, TPasswordDlg::IdSize, "256", nullptr},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in box " + std::to_string(c.box));
        // The list collects over the whole test, and each refused case expects exactly one box of
        // its own.
        boxes.clear();
        // Names of their own: a taken one would open the duplicate-name warning.
        const std::string kept = "kept" + std::to_string(++n);
        const std::string changed = "changed" + std::to_string(n);
        TStorageObjectInput* field = Field(c.type, kept);
        // 5 and 6 are not typed by any case, so finding them afterwards proves that a refused OK
        // left both numbers alone.
        field->SetSize(5);
        field->SetMaxLength(6);
        const int dialogId = c.type == itText       ? fdText
                             : c.type == itTextArea ? fdTextArea
                                                    : fdPassword;
        TScriptedDialogs script;
        script.Then([&](TDialogControls& dialog) {
            auto& real = static_cast<TDialog&>(dialog);
            // 110 is the name box in all three dialogs used here. The name is changed along with
            // the number to show that OK is all or nothing: a bad number must hold back a good
            // name too.
            dialog.SetControlText(110, changed);
            Type(real, c.box, c.text);
            // Press returns the end code, and 0 means that the dialog is still open. A refused
            // number thus leaves the user in the dialog, with the focus on the box to correct.
            EXPECT_EQ(dialog.Press(1), c.message ? 0 : 1);
            if (c.message != nullptr) {
                EXPECT_EQ(real.focusWidget(), real.Control(c.box));
                // The refused dialog must still be closed by Cancel, or the run would not end. In
                // the accepted case OK has closed it already, so its code is simply passed on.
                return dialog.Press(2);
            }
            return dialog.EndCode();
        });
        const bool ok = RunFieldDialog(dialogId, &page.view, *field) == 1;
        if (c.message == nullptr) {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(*field->GetName(), changed);
            // Both accepted cases type into the box for SIZE, so SIZE is what is compared. An
            // accepted case for a MAXLENGTH box would need GetMaxLength here. The 0 is stored as a
            // real value, distinct from the -1 of an absent attribute.
            EXPECT_EQ(field->GetSize(), std::atoi(c.text));
            continue;
        }
        EXPECT_FALSE(ok);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_TRUE(boxes[0].type & MB_ICONEXCLAMATION);
        EXPECT_EQ(*field->GetName(), kept) << "nothing is written back";
        EXPECT_EQ(field->GetSize(), 5);
        EXPECT_EQ(field->GetMaxLength(), 6);
    }
}

TEST_F(FormDialogTest, ANumberBoxStoresTheNumberItChecked)
{
    // Typed, nine characters go in and the box shows the 5 it stores; put in
    // whole, ten are checked and stored whole.
    TStorageObjectInput* field = Field(itText, "t");
    TTextDlg typed(nullptr, field);
    Show(typed);
    Type(typed, TTextDlg::IdWidth, "0000000050");
    // The tenth key is dropped: 0000000050 becomes 000000005, which is 5 and not 50. What is
    // stored has to agree with what the box shows.
    EXPECT_EQ(typed.GetControlText(TTextDlg::IdWidth), "000000005");
    Click(typed, 1);
    EXPECT_EQ(field->GetSize(), 5);
    TTextDlg whole(nullptr, field);
    Show(whole);
    // Put in whole, the text gets past the nine-character limit of typing. All ten characters
    // count, so the value is 50, well inside the range.
    whole.SetControlText(TTextDlg::IdMaxLength, "0000000050");
    Click(whole, 1);
    EXPECT_EQ(whole.EndCode(), 1);
    EXPECT_EQ(field->GetMaxLength(), 50);
    EXPECT_EQ(field->GetSize(), 5);

    TStorageObjectInput* area = Field(itTextArea, "a");
    TMultilineTextDlg multi(nullptr, area);
    Show(multi);
    Type(multi, TMultilineTextDlg::IdRows, "0000000050");
    multi.SetControlText(TMultilineTextDlg::IdColumns, "0000000050");
    Click(multi, 1);
    // A text area keeps its rows in the size and its columns in the maximum length. The typed rows
    // therefore give 5 here, and the columns put in whole give 50 below.
    EXPECT_EQ(area->GetSize(), 5);
    EXPECT_EQ(area->GetMaxLength(), 50);

    TStorageObjectInput* password = Field(itPassword, "p");
    TPasswordDlg secret(nullptr, password);
    Show(secret);
    Type(secret, TPasswordDlg::IdSize, "0000000050");
    Click(secret, 1);
    EXPECT_EQ(password->GetSize(), 5);
}

TEST_F(FormDialogTest, TheRadioDialogListsTheGroupsAndProposesNewOnes)
{
    // For radio buttons the name is the group, so these two fields give the form two groups to
    // list.
    TStorageObjectInput* first = Field(itRadio, "ButtonGroup1");
    Field(itRadio, "ButtonGroup2");
    TRadioDlg dialog(nullptr, first);
    Show(dialog);
    EXPECT_EQ(dialog.GetListItems(TRadioDlg::IdGroup), (Texts{"ButtonGroup1", "ButtonGroup2"}));
    EXPECT_EQ(dialog.GetControlText(TRadioDlg::IdGroup), "ButtonGroup1");
    EXPECT_EQ(dialog.GetControlText(TRadioDlg::IdValue), "Button_Name1");
    EXPECT_TRUE(dialog.IsChecked(TRadioDlg::IdUnchecked));

    Click(dialog, TRadioDlg::IdNewGroup);
    // Groups 1 and 2 are in use, so the new group gets number 3.
    EXPECT_EQ(dialog.GetControlText(TRadioDlg::IdGroup), "ButtonGroup3");
    auto* combo = dialog.ControlAs<QComboBox>(TRadioDlg::IdGroup);
    // The group box is an editable combo box, so the focus may be on the combo itself or on the
    // line edit inside it; either lets the user type the group name at once.
    EXPECT_TRUE(QApplication::focusWidget() == combo ||
                QApplication::focusWidget() == combo->lineEdit());
    Click(dialog, TRadioDlg::IdChecked);
    Click(dialog, 1);
    EXPECT_EQ(dialog.EndCode(), 1);
    EXPECT_EQ(*first->GetName(), "ButtonGroup3");
    EXPECT_EQ(*first->GetValue(), "Button_Name1");
    EXPECT_EQ(first->GetChecked(), 1);
    // The value went through SetValue: it is registered.
    EXPECT_EQ(form->GetValueTables()[1], Fields{first});

    // A button without a name shows the first group; in a form without
    // groups the dialog proposes a new one.
    TStorageObjectInput* unnamed = Field(itRadio);
    TRadioDlg joins(nullptr, unnamed);
    Show(joins);
    // The first button has moved to ButtonGroup3, so the check compares with whatever entry heads
    // the list now and does not name a group.
    EXPECT_EQ(joins.GetControlText(TRadioDlg::IdGroup), joins.GetListItems(TRadioDlg::IdGroup)[0]);
    // Button_Name1 was registered for the first button by the OK above, so the next free number is
    // 2.
    EXPECT_EQ(joins.GetControlText(TRadioDlg::IdValue), "Button_Name2");
    Click(joins, 2);
    EXPECT_EQ(*unnamed->GetName(), "");
    EXPECT_EQ(*unnamed->GetValue(), "");
}

TEST_F(FormDialogTest, ARadioButtonInAFormWithoutGroupsStartsANewGroup)
{
    TStorageObjectInput* button = Field(itRadio);
    TRadioDlg dialog(nullptr, button);
    Show(dialog);
    EXPECT_EQ(dialog.GetListItems(TRadioDlg::IdGroup), Texts{});
    // The list is empty, yet the edit part of the combo box shows a proposal, as if New Group had
    // been pressed. OK then stores both the proposed group and the proposed value.
    EXPECT_EQ(dialog.GetControlText(TRadioDlg::IdGroup), "ButtonGroup1");
    Click(dialog, 1);
    EXPECT_EQ(*button->GetName(), "ButtonGroup1");
    EXPECT_EQ(Html(button),
              "<INPUT TYPE = \"RADIO\" NAME = \"ButtonGroup1\" VALUE = \"Button_Name1\">");
}

TEST_F(FormDialogTest, MultilineHiddenPasswordAndButtons)
{
    // Unset rows and columns stay unset; the text keeps its line breaks.
    TStorageObjectInput* area = Field(itTextArea);
    *area->GetValue() = "one\ntwo";
    {
        TMultilineTextDlg dialog(nullptr, area);
        Show(dialog);
        EXPECT_EQ(dialog.GetControlText(TMultilineTextDlg::IdName), "Multiline1");
        // Unlike a text field, which proposes 20 and 256, a text area shows empty boxes for unset
        // numbers.
        EXPECT_EQ(dialog.GetControlText(TMultilineTextDlg::IdColumns), "");
        EXPECT_EQ(dialog.GetControlText(TMultilineTextDlg::IdRows), "");
        auto* text = dialog.ControlAs<QPlainTextEdit>(TMultilineTextDlg::IdValue);
        EXPECT_EQ(text->toPlainText(), QStringLiteral("one\ntwo"));
        // The cursor goes to the end first, so that the new line follows the existing text.
        text->moveCursor(QTextCursor::End);
        QTest::keyClick(text, Qt::Key_Return); // a new line, not OK
        QTest::keyClicks(text, "three");
        EXPECT_EQ(dialog.EndCode(), 0);
        Click(dialog, 1);
        EXPECT_EQ(area->GetSize(), -1);
        EXPECT_EQ(area->GetMaxLength(), -1);
        // Line breaks are stored as CR LF, both the one typed and the plain LF that was in the
        // value before the dialog opened.
        EXPECT_EQ(*area->GetValue(), "one\r\ntwo\r\nthree");
        EXPECT_EQ(Html(area), "<TEXTAREA NAME = \"Multiline1\">one\r\ntwo\r\nthree</TEXTAREA>");
    }
    {
        area->SetSize(4);
        area->SetMaxLength(30);
        TMultilineTextDlg dialog(nullptr, area);
        Show(dialog);
        // Rows come from the size and columns from the maximum length. Different numbers, 4 and
        // 30, would show up a swap of the two.
        EXPECT_EQ(dialog.GetControlText(TMultilineTextDlg::IdRows), "4");
        EXPECT_EQ(dialog.GetControlText(TMultilineTextDlg::IdColumns), "30");
        Type(dialog, TMultilineTextDlg::IdColumns, "40");
        Click(dialog, 1);
        EXPECT_EQ(area->GetMaxLength(), 40);
        EXPECT_EQ(area->GetSize(), 4);
    }

    TStorageObjectInput* hidden = Field(itHidden);
    {
        THiddenDlg dialog(nullptr, hidden);
        Show(dialog);
        EXPECT_EQ(dialog.GetControlText(THiddenDlg::IdName), "Hidden1");
        Type(dialog, THiddenDlg::IdValue, "v1");
        Click(dialog, 1);
        EXPECT_EQ(Html(hidden), "<INPUT TYPE = \"HIDDEN\" NAME = \"Hidden1\" VALUE = \"v1\">");
        // The value was put in place: it is not registered.
        EXPECT_TRUE(form->GetValueTables()[6].empty());
    }

    TStorageObjectInput* password = Field(itPassword);
    *password->GetValue() = "secret";
    TScriptedDialogs script;
    script.Then([](TDialogControls& dialog) {
        EXPECT_EQ(dialog.GetControlText(TPasswordDlg::IdName), "Password1");
        EXPECT_EQ(dialog.GetControlText(TPasswordDlg::IdValue), "secret");
        EXPECT_EQ(dialog.GetControlText(TPasswordDlg::IdSize), "20");
        // The value is shown in plain text, not as dots: here it is a property of the page being
        // edited.
        EXPECT_EQ(
            static_cast<TDialog&>(dialog).ControlAs<QLineEdit>(TPasswordDlg::IdValue)->echoMode(),
            QLineEdit::Normal);
        dialog.SetControlText(TPasswordDlg::IdSize, "12");
        return dialog.Press(1);
    });
    EXPECT_TRUE(password->EditProperties());
    EXPECT_EQ(password->GetSize(), 12);
    EXPECT_EQ(password->GetMaxLength(), 12) << "the field copies SIZE";
    EXPECT_EQ(*password->GetName(), "Password1");

    // Submit and reset edit the label (the VALUE) and leave the NAME.
    for (int type : {itSubmit, itReset}) {
        const std::string name = "go" + std::to_string(type);
        TStorageObjectInput* button = Field(type, name);
        *button->GetValue() = "Send";
        // In the submit and reset dialogs 110 is the label box, which edits the VALUE, and not the
        // name box as in the text dialogs. The script is used again: each Then adds one step for
        // one EditProperties.
        script.Then([](TDialogControls& dialog) {
            EXPECT_EQ(dialog.GetControlText(110), "Send");
            dialog.SetControlText(110, "Send it");
            return dialog.Press(1);
        });
        EXPECT_TRUE(button->EditProperties());
        EXPECT_EQ(*button->GetValue(), "Send it");
        EXPECT_EQ(*button->GetName(), name);
    }
}

TEST_F(FormDialogTest, CancelWritesNothingInAnyFieldDialog)
{
    // A field type and a change specific to its dialog, made just before Cancel.
    struct TCase {
        int type;
        std::function<void(TDialogControls&)> edit;
    };
    const TCase cases[] = {
        {itCheckbox, [](TDialogControls& d) { d.Press(TCheckboxDlg::IdChecked); }},
        {itRadio, [](TDialogControls& d) { d.Press(TRadioDlg::IdNewGroup); }},
        {itSubmit, [](TDialogControls& d) { d.SetControlText(110, "x"); }},
        {itReset, [](TDialogControls& d) { d.SetControlText(110, "x"); }},
        {itText, [](TDialogControls& d) { d.SetControlText(TTextDlg::IdWidth, "9"); }},
        {itTextArea, [](TDialogControls& d) { d.SetControlText(TMultilineTextDlg::IdRows, "9"); }},
        {itHidden, [](TDialogControls& d) { d.SetControlText(THiddenDlg::IdValue, "x"); }},
        {itPassword, [](TDialogControls& d) { d.SetControlText(TPasswordDlg::IdSize, "9"); }},
    };
    for (const TCase& c : cases) {
        // The type number makes each name unique in the form; a repeated one would open the
        // duplicate-name warning already while the field is set up.
        TStorageObjectInput* field = Field(c.type, "Name" + std::to_string(c.type));
        *field->GetValue() = "Value";
        // The whole tag is the reference, so a change to any attribute it writes would be noticed,
        // not just a change to the edited one.
        const std::string before = Html(field);
        TScriptedDialogs script;
        script.Then([&](TDialogControls& dialog) {
            // Every one of these dialogs has a control 110. For submit and reset the case's own
            // edit then overwrites it with x.
            dialog.SetControlText(110, "Other");
            c.edit(dialog);
            return dialog.Press(2);
        });
        EXPECT_FALSE(field->EditProperties());
        EXPECT_EQ(Html(field), before) << "type " << c.type;
    }
}

TEST_F(FormDialogTest, AFieldOutsideAFormGetsNoProposals)
{
    // Without a form there are no recorded names to number from, so the name box stays empty. OK
    // still goes through with the empty name.
    TStorageObjectInput* text = Field(itText, "", false);
    {
        TTextDlg dialog(nullptr, text);
        Show(dialog);
        EXPECT_EQ(dialog.GetControlText(TTextDlg::IdName), "");
        Type(dialog, TTextDlg::IdWidth, "30");
        Click(dialog, 1);
        EXPECT_EQ(dialog.EndCode(), 1);
        EXPECT_EQ(text->GetSize(), 30) << "the other properties are stored";
    }
    TStorageObjectInput* radio = Field(itRadio, "", false);
    TRadioDlg dialog(nullptr, radio);
    Show(dialog);
    EXPECT_EQ(dialog.GetListItems(TRadioDlg::IdGroup), Texts{});
    EXPECT_EQ(dialog.GetControlText(TRadioDlg::IdGroup), "");
    EXPECT_EQ(dialog.GetControlText(TRadioDlg::IdValue), "");
    Click(dialog, TRadioDlg::IdNewGroup);
    // New Group has no form to find a free number in, so it leaves the group empty and does not
    // start at ButtonGroup1.
    EXPECT_EQ(dialog.GetControlText(TRadioDlg::IdGroup), "");
    Click(dialog, TRadioDlg::IdChecked);
    Click(dialog, 1);
    // The checked state is stored although the button has neither a group nor a value.
    EXPECT_EQ(radio->GetChecked(), 1);
}

TEST_F(FormDialogTest, ATakenNameOpensTheDuplicateNameWarning)
{
    Field(itCheckbox, "Checkbox1");
    TStorageObjectInput* second = Field(itCheckbox);

    // OK in the warning without editing accepts the proposal.
    TScriptedDialogs script;
    script.Then([](TDialogControls& dialog) {
        // Checkbox1 is taken by the first field, so the proposal moves on to 2. The step then
        // types the taken name over it to bring up the warning.
        EXPECT_EQ(dialog.GetControlText(TCheckboxDlg::IdName), "Checkbox2");
        dialog.SetControlText(TCheckboxDlg::IdName, "Checkbox1");
        return dialog.Press(1);
    });
    // This step answers the warning, which opens while the OK of the step before is still running.
    // It must therefore be queued before EditProperties is called.
    script.Then([](TDialogControls& warning) {
        EXPECT_EQ(warning.GetControlText(TDuplicateInputNameDlg::IdName), "Checkbox1");
        EXPECT_EQ(warning.GetControlText(TDuplicateInputNameDlg::IdProposal), "Checkbox2");
        return warning.Press(1);
    });
    EXPECT_TRUE(second->EditProperties());
    EXPECT_EQ(script.Shown(), (std::vector<int>{46, 63}));
    EXPECT_EQ(*second->GetName(), "Checkbox2");
    // Two fields, two entries: the refused Checkbox1 left no second record behind.
    EXPECT_EQ(Names(0).size(), 2u);

    // Ignore keeps the name in use.
    TStorageObjectInput* third = Field(itText);
    script.Then([](TDialogControls& dialog) {
        // The name is taken by a checkbox and differs in its capital, yet the text field still
        // gets the warning: names are compared across field types and without regard to case.
        dialog.SetControlText(TTextDlg::IdName, "checkbox2");
        return dialog.Press(1);
    });
    script.ThenPress(TDuplicateInputNameDlg::IdIgnore);
    EXPECT_TRUE(third->EditProperties());
    // Shown has kept the two dialogs of the first half, so the list holds both runs.
    EXPECT_EQ(script.Shown(), (std::vector<int>{46, 63, 55, 63}));
    EXPECT_EQ(*third->GetName(), "checkbox2");
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(FormDialogTest, ARenameByCapitalsOnlyIsKept)
{
    TStorageObjectInput* field = Field(itText, "city");
    // The value goes through SetValue and so is registered like the name. Both are then changed in
    // capitals alone, and neither may clash with the field's own entry.
    field->SetValue(new std::string("paris"));
    TTextDlg dialog(nullptr, field);
    Show(dialog);
    Type(dialog, TTextDlg::IdName, "City");
    Type(dialog, TTextDlg::IdValue, "Paris");
    Click(dialog, 1);
    EXPECT_EQ(dialog.EndCode(), 1);
    EXPECT_EQ(*field->GetName(), "City");
    EXPECT_EQ(*field->GetValue(), "Paris");
    // The size boxes were left as shown, so no SIZE or MAXLENGTH is added.
    EXPECT_EQ(Html(field), "<INPUT TYPE = \"TEXT\" NAME = \"City\" VALUE = \"Paris\">");
    // Still recorded once, under the name it now has.
    EXPECT_EQ(Names(TStorageObjectForm::kFreeList), Fields{field});
    TStorageObjectInput* other = Field(itText);
    TScriptedDialogs script;
    script.ThenPress(TDuplicateInputNameDlg::IdIgnore);
    // SetName opens the warning by itself, with no field dialog around it, so 63 is the only id
    // shown. CITY clashes with City, which shows that the renamed field is still found in the
    // table.
    other->SetName(new std::string("CITY"));
    EXPECT_EQ(script.Shown(), (std::vector<int>{63}));
}

TEST_F(FormDialogTest, TheDuplicateWarningNeverProposesATakenName)
{
    // The names are registered out of order, 2 before 1, so the proposal cannot simply be one more
    // than the last name added.
    Field(itHidden, "Hidden2");
    Field(itHidden, "Hidden1");
    TStorageObjectInput* third = Field(itHidden);
    TScriptedDialogs script;
    script.Then([](TDialogControls& dialog) {
        EXPECT_EQ(dialog.GetControlText(THiddenDlg::IdName), "Hidden3");
        dialog.SetControlText(THiddenDlg::IdName, "Hidden2");
        return dialog.Press(1);
    });
    script.Then([](TDialogControls& warning) {
        // The warning looks for a free number and does not just count on from a fixed start:
        // Hidden1 and Hidden2 are both in use, which leaves Hidden3.
        EXPECT_EQ(warning.GetControlText(TDuplicateInputNameDlg::IdProposal), "Hidden3");
        return warning.Press(1);
    });
    EXPECT_TRUE(third->EditProperties());
    EXPECT_EQ(script.Shown(), (std::vector<int>{53, 63}));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(*third->GetName(), "Hidden3");
}

} // namespace
