// The "Horizontal Rule Properties" and "List Properties" dialogs over real
// rule and list elements, driven through their real widgets on the offscreen
// platform: what set-up shows, what the validators refuse and say, what OK
// writes back (and the defaults the elements store after it), that Cancel
// writes nothing, and the list's carried start across changes of style.
#include "support/TElementTestTree.h"
#include "support/TScriptedDialogs.h"
#include "support/TTestElementDialogs.h"

#include "dialogs/ElementDialogRuns.h"
#include "dialogs/qt/THRPropertiesDlg.h"
#include "dialogs/qt/TListDlgmy.h"
#include "document/TStorageObjectHR.h"
#include "document/TStorageObjectList.h"
#include "document/TStorageObjectListItem.h"
#include "document/TStorageObjectMain.h"
#include "platform/MessageBox.h"
#include "settings/TAppData.h"
#include "view/kvadWindowView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// One recorded message box. The handler drops the title, so tests compare only the text and the
// icon and button bits in type.
struct TBox {
    std::string text;
    unsigned type;
};

// Common ground for both dialogs: a view on a test window, settings cut off from real ones, and
// message boxes captured instead of shown. Tests reach a dialog in two ways. They build it
// directly and click its widgets, or they call EditProperties on the element and let a
// TScriptedDialogs step act as the user. The second way also covers what is stored in the settings
// after OK.
class ElementDialogTest : public ::testing::Test
{
  protected:
    // The settings are reset first and then loaded from a path that is not meant to exist, so
    // nobody's own saved defaults can change what a test sees.
    void SetUp() override
    {
        TAppData::ResetForTesting();
        TAppData::LoadFile("/nonexistent/quillfen-rule-list-dialogs.ini");
        // The handler answers at once with the default for the box's type, so a refusal inside a
        // dialog cannot stall the run. It captures this, so it must be taken out again before the
        // fixture is destroyed.
        fPreviousBoxes = SetMessageBoxHandler(
            [this](const std::string& text, const std::string&, unsigned type) {
                boxes.push_back({text, type});
                return DefaultMessageBoxAnswer(type);
            });
        view.SetWindow(&window);
        InstallElementDialogs();
    }
    // Undoes SetUp so that nothing leaks into the next test: the dialog runners are cleared, the
    // view lets go of the window, the earlier message box handler returns, and the defaults
    // written by OK are dropped.
    void TearDown() override
    {
        TTestElementDialogs::SetRuleRunner(nullptr);
        TTestElementDialogs::SetListRunner(nullptr);
        view.SetWindow(nullptr);
        SetMessageBoxHandler(fPreviousBoxes);
        TAppData::ResetForTesting();
    }

    // Shows the dialog without waiting for it to end.
    void Show(TDialog& dialog)
    {
        // Open returns while the dialog is still up, which lets the test go on to click and read
        // it. The wait matters because mouse clicks and focus checks need a window that is really
        // exposed.
        dialog.Open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    // Sends a real mouse click, so the button's own signals run as they would for a user.
    // Throughout these tests id 1 is OK and id 2 is Cancel. A missing button ends only this
    // helper, not the calling test, because ASSERT returns from the function it stands in.
    static void Click(TDialog& dialog, int id)
    {
        auto* button = dialog.ControlAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << "no button " << id;
        // Near the left edge: a check box or radio button answers a click
        // on its mark and its text, not on the blank to the right of them.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    }
    // Gives the real line edit, for typing key by key or clearing. Typed keys pass the field's
    // input rules, while SetControlText can put in a text those rules would not let through; tests
    // choose between the two on purpose.
    static QLineEdit* Edit(TDialog& dialog, int id) { return dialog.ControlAs<QLineEdit>(id); }

    // Boxes in the order they appeared. The handler only appends, so a test with several cases
    // must clear this before each one whose count it checks.
    std::vector<TBox> boxes;
    // Declared before the view so that it outlives it: members are destroyed in reverse order, and
    // the view is given a pointer to this window.
    TElementsTestWindow window;
    kvadWindowView view;

  private:
    // What SetMessageBoxHandler returned when ours went in; TearDown puts it back.
    TMessageBoxHandler fPreviousBoxes;
};

// ---- The rule dialog ----------------------------------------------------------

class RuleDialogTest : public ElementDialogTest
{
  protected:
    // The base SetUp must run first, since the rule is made with a view that already has its
    // window. No matching TearDown is needed, as the root holds the rule.
    void SetUp() override
    {
        ElementDialogTest::SetUp();
        rule = new TStorageObjectHR(view.GetRoot(), &view);
        view.GetRoot()->GetChildren().push_back(rule);
    }
    // The five properties the dialog deals with, gathered so one comparison can show that nothing
    // changed. Tests fill it by position, so the order size, width, unit, align, shade must stay
    // in step with the brace lists below.
    struct TRuleValues {
        int size, width, unit, align, shade;
        bool operator==(const TRuleValues& o) const
        {
            return size == o.size && width == o.width && unit == o.unit && align == o.align &&
                   shade == o.shade;
        }
    };
    TRuleValues Values()
    {
        return {rule->GetSize(), rule->GetWidth(), rule->GetWidthUnit(), rule->GetAlign(),
                rule->GetShade()};
    }
    // Writes the rule directly through its setters, without any dialog, to give a case its
    // starting point. -1 stands for an absent value.
    void Set(const TRuleValues& v)
    {
        rule->SetSize(v.size);
        rule->SetWidth(v.width);
        rule->SetWidthUnit(v.unit);
        rule->SetAlign(v.align);
        rule->SetShade(v.shade);
    }

    TStorageObjectHR* rule = nullptr; // owned by the page root
};

// Opens the dialog on five different rules and reads back every button and both fields. Align 5
// must give Right and 10 Center, while -1, 4 and 99 all fall to Left; rsNoShade gives Solid and
// any other shade here gives Engraved.
TEST_F(RuleDialogTest, SetUpShowsTheRule)
{
    struct TCase {
        TRuleValues rule;
        // The one alignment button and the one fill button expected to be checked; the other three
        // must be clear.
        int alignButton, fillButton;
        const char* thickness;
        const char* length;
    };
    const TCase cases[] = {
        {{3, 50, wuPercent, 5, rsNoShade},
         THRPropertiesDlg::IdRight,
         THRPropertiesDlg::IdSolid,
         "3",
         "50"},
        {{-1, -1, wuPercent, 10, rsEngraved},
         THRPropertiesDlg::IdCenter,
         THRPropertiesDlg::IdEngraved,
         "",
         ""},
        // Nothing set: Left, Engraved. Zero is shown, only -1 is absent.
        {{0, 0, wuPercent, -1, -1},
         THRPropertiesDlg::IdLeft,
         THRPropertiesDlg::IdEngraved,
         "0",
         "0"},
        // ALIGN 4 and unknown codes are Left; the length is a number in any unit.
        {{2, 300, wuPixels, 4, 7},
         THRPropertiesDlg::IdLeft,
         THRPropertiesDlg::IdEngraved,
         "2",
         "300"},
        {{2, 80, wuPixels, 99, rsNoShade},
         THRPropertiesDlg::IdLeft,
         THRPropertiesDlg::IdSolid,
         "2",
         "80"},
    };
    for (const TCase& c : cases) {
        Set(c.rule);
        THRPropertiesDlg dialog(nullptr, rule);
        Show(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Horizontal Rule Properties"));
        EXPECT_EQ(dialog.DialogId(), 38);
        // Walks all five buttons, not just the expected two, so a second checked button in either
        // group also fails. For align 5 with rsNoShade only IdRight and IdSolid may be on.
        for (int id :
             {THRPropertiesDlg::IdLeft, THRPropertiesDlg::IdCenter, THRPropertiesDlg::IdRight,
              THRPropertiesDlg::IdSolid, THRPropertiesDlg::IdEngraved})
            EXPECT_EQ(dialog.IsChecked(id), id == c.alignButton || id == c.fillButton)
                << "button " << id << " for align " << c.rule.align;
        EXPECT_EQ(dialog.GetControlText(THRPropertiesDlg::IdThickness), c.thickness);
        EXPECT_EQ(dialog.GetControlText(THRPropertiesDlg::IdLength), c.length);
        // Cancel must leave even odd codes alone: align 99 was shown as Left, but the rule has to
        // keep 99 and not the code for the button that stood for it.
        Click(dialog, 2);
        EXPECT_EQ(dialog.EndCode(), 2);
        EXPECT_TRUE(Values() == c.rule) << "Cancel changed the rule";
    }
}

// The whole frame is centred, borders included, and halves are cut by integer division. On a
// screen 800 wide, a frame 301 wide would have to start at 249.
TEST_F(RuleDialogTest, TheDialogStandsInTheMiddleOfTheScreen)
{
    THRPropertiesDlg dialog(nullptr, rule);
    Show(dialog);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = dialog.frameGeometry();
    EXPECT_EQ(frame.left(), (screen.width() - frame.width()) / 2);
    EXPECT_EQ(frame.top(), (screen.height() - frame.height()) / 2);
}

// The range check runs on OK, before anything is written. A failure shows one box naming the
// field, puts the focus there and keeps the dialog open; the rule keeps all its old values,
// including the field that was in range.
TEST_F(RuleDialogTest, OutOfRangeNumbersAreRefusedWithTheirFieldNamed)
{
    struct TCase {
        const char* thickness;
        const char* length;
        const char* message; // null: accepted
        int focus;
    };
    const TCase cases[] = {
        {"1000", "50", "Pixels value is not in the range 0 to 999.", THRPropertiesDlg::IdThickness},
        {"5", "101", "% of page value is not in the range 0 to 100.", THRPropertiesDlg::IdLength},
        // The thickness is checked first.
        {"1000", "101", "Pixels value is not in the range 0 to 999.",
         THRPropertiesDlg::IdThickness},
        {"999", "100", nullptr, 0},
    };
    for (const TCase& c : cases) {
        Set({4, 60, wuPercent, 10, rsEngraved});
        // The fixture's list lasts for the whole test, so boxes from the case before would spoil
        // the count.
        boxes.clear();
        THRPropertiesDlg dialog(nullptr, rule);
        Show(dialog);
        dialog.SetControlText(THRPropertiesDlg::IdThickness, c.thickness);
        dialog.SetControlText(THRPropertiesDlg::IdLength, c.length);
        Click(dialog, 1);
        // The accepted case holds both upper limits, 999 and 100, which shows that the ranges
        // include their ends. The dialog has ended by then, so the checks for an open one are
        // skipped.
        if (c.message == nullptr) {
            EXPECT_EQ(dialog.EndCode(), 1);
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(rule->GetSize(), 999);
            EXPECT_EQ(rule->GetWidth(), 100);
            continue;
        }
        // Exactly one box, even when both numbers are wrong: with 1000 and 101 checking stops at
        // the thickness. ASSERT is used because the next lines read boxes[0].
        ASSERT_EQ(boxes.size(), 1u) << c.thickness << " " << c.length;
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_TRUE(boxes[0].type & MB_ICONEXCLAMATION);
        // An end code of 0 means the dialog has not ended; OK gives 1 and Cancel gives 2.
        EXPECT_EQ(dialog.EndCode(), 0) << "the dialog stays open";
        EXPECT_EQ(QApplication::focusWidget(), dialog.Control(c.focus));
        EXPECT_TRUE((Values() == TRuleValues{4, 60, wuPercent, 10, rsEngraved}));
        Click(dialog, 2);
    }
}

// Each key that is not a digit is dropped while the rest go in, so "1x-2 3" leaves 123. A minus
// sign cannot be typed either, which keeps the absent value -1 from being entered as a number.
TEST_F(RuleDialogTest, OnlyDigitsCanBeTyped)
{
    THRPropertiesDlg dialog(nullptr, rule);
    Show(dialog);
    QLineEdit* thickness = Edit(dialog, THRPropertiesDlg::IdThickness);
    thickness->clear();
    QTest::keyClicks(thickness, "1x-2 3");
    EXPECT_EQ(thickness->text(), QStringLiteral("123"));
}

// The number stored must be the one the box holds, however it got there. Typing stops after nine
// characters, so the tenth key of 0000000050 is lost and 5 is stored; put in whole, the same text
// keeps its tenth character and 50 is stored.
TEST_F(RuleDialogTest, ANumberBoxStoresTheNumberItChecked)
{
    struct TCase {
        const char* what;
        bool typed; // typed key by key, else put in whole
        const char* text;
        const char* shown; // what the box holds at OK
        // The size expected after OK, with -2 marking a refusal. -1 would not do for that, since
        // it is what an emptied field really stores.
        int size;
    };
    const TCase cases[] = {
        // Nine characters can be typed: the box shows what is stored.
        {"typed", true, "0000000050", "000000005", 5},
        // A longer text put in whole is checked and stored whole.
        {"put in", false, "0000000050", "0000000050", 50},
        {"put in, too big", false, "0000001000", "0000001000", -2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        Set({3, 50, wuPercent, 4, rsEngraved});
        THRPropertiesDlg dialog(nullptr, rule);
        Show(dialog);
        QLineEdit* thickness = Edit(dialog, THRPropertiesDlg::IdThickness);
        thickness->clear();
        if (c.typed)
            QTest::keyClicks(thickness, c.text);
        else
            dialog.SetControlText(THRPropertiesDlg::IdThickness, c.text);
        EXPECT_EQ(thickness->text(), QString::fromLatin1(c.shown));
        Click(dialog, 1);
        // Leading zeros do not hide a number that is too big: 0000001000 counts as 1000, is over
        // 999 and is refused. The rule then still has the 3 it started with, and the dialog must
        // be cancelled.
        if (c.size == -2) {
            EXPECT_EQ(dialog.EndCode(), 0) << "refused";
            EXPECT_EQ(rule->GetSize(), 3);
            Click(dialog, 2);
        } else {
            EXPECT_EQ(dialog.EndCode(), 1);
            EXPECT_EQ(rule->GetSize(), c.size);
        }
    }
}

// Goes through EditProperties, as the defaults are stored by the element after its dialog ends
// with OK. Each scripted step serves one showing of the dialog, so it has to be queued before the
// call that opens it.
TEST_F(RuleDialogTest, OkWritesTheRuleAndItBecomesTheDefault)
{
    Set({3, 50, wuPercent, 4, rsEngraved});
    TScriptedDialogs script;
    script.Then([](TDialogControls& dialog) {
        dialog.SetControlText(THRPropertiesDlg::IdThickness, "7");
        dialog.SetControlText(THRPropertiesDlg::IdLength, "75");
        dialog.Press(THRPropertiesDlg::IdRight);
        dialog.Press(THRPropertiesDlg::IdSolid);
        return dialog.Press(1);
    });
    EXPECT_TRUE(rule->EditProperties());
    // The script notes the id of each dialog shown; a single 38 means the rule dialog opened once
    // and nothing else did.
    EXPECT_EQ(script.Shown(), std::vector<int>{38});
    EXPECT_TRUE(
        (Values() == TRuleValues{7, 75, wuPercent, TStorageObjectHR::kAlignRight, rsNoShade}));
    EXPECT_EQ(TAppData::Get(sidRuleThickness), 7);
    EXPECT_EQ(TAppData::Get(sidRuleLength), 75);
    EXPECT_EQ(TAppData::Get(sidRuleAlignment), TStorageObjectHR::kAlignRight);
    EXPECT_EQ(TAppData::Get(sidRuleFill), rsNoShade);

    // Center and Engraved write their own codes.
    script.Then([](TDialogControls& dialog) {
        dialog.Press(THRPropertiesDlg::IdCenter);
        dialog.Press(THRPropertiesDlg::IdEngraved);
        return dialog.Press(1);
    });
    EXPECT_TRUE(rule->EditProperties());
    EXPECT_EQ(rule->GetAlign(), TStorageObjectHR::kAlignCenter);
    EXPECT_EQ(rule->GetShade(), rsEngraved);
}

// An emptied field stores -1, not 0, although the range check takes it as 0. This mirrors set-up,
// where -1 shows as an empty box and 0 as "0", so a rule without SIZE or WIDTH can pass through
// the dialog unchanged.
TEST_F(RuleDialogTest, EmptiedFieldsWriteAbsentValues)
{
    Set({3, 50, wuPercent, 4, rsEngraved});
    THRPropertiesDlg dialog(nullptr, rule);
    Show(dialog);
    Edit(dialog, THRPropertiesDlg::IdThickness)->clear();
    Edit(dialog, THRPropertiesDlg::IdLength)->clear();
    Click(dialog, 1);
    EXPECT_EQ(dialog.EndCode(), 1);
    EXPECT_TRUE(boxes.empty()) << "an empty field counts as 0 and passes";
    EXPECT_EQ(rule->GetSize(), -1);
    EXPECT_EQ(rule->GetWidth(), -1);
}

// The length is always checked as a percentage, whatever the unit. A width of 300 pixels is shown
// as it is but refused on OK, even untouched. Once lowered to 80 it is accepted, and the unit is
// still pixels because the dialog does not write the unit.
TEST_F(RuleDialogTest, APixelWidthAbove100MustComeDownAndStaysInPixels)
{
    Set({2, 300, wuPixels, 4, rsEngraved});
    THRPropertiesDlg dialog(nullptr, rule);
    Show(dialog);
    Click(dialog, 1);
    EXPECT_EQ(dialog.EndCode(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "% of page value is not in the range 0 to 100.");
    EXPECT_EQ(rule->GetWidth(), 300);

    dialog.SetControlText(THRPropertiesDlg::IdLength, "80");
    Click(dialog, 1);
    EXPECT_EQ(dialog.EndCode(), 1);
    EXPECT_EQ(rule->GetWidth(), 80);
    EXPECT_EQ(rule->GetWidthUnit(), wuPixels);
}

// Thickness goes from 2 to 4 and becomes the default, while the length default stays at the 50 set
// here. The 90 typed below is in pixels, and as a default it would be read as 90 percent.
TEST_F(RuleDialogTest, APixelWidthDoesNotBecomeTheDefaultPercent)
{
    TAppData::Set(sidRuleLength, 50);
    Set({2, 80, wuPixels, 4, rsEngraved});
    TScriptedDialogs script;
    script.Then([](TDialogControls& dialog) {
        dialog.SetControlText(THRPropertiesDlg::IdThickness, "4");
        dialog.SetControlText(THRPropertiesDlg::IdLength, "90");
        return dialog.Press(1);
    });
    EXPECT_TRUE(rule->EditProperties());
    EXPECT_TRUE((Values() == TRuleValues{4, 90, wuPixels, 4, rsEngraved}));
    // The other values become the defaults; the width does not, as new
    // rules are made in percent.
    EXPECT_EQ(TAppData::Get(sidRuleThickness), 4);
    EXPECT_EQ(TAppData::Get(sidRuleLength), 50);

    // In percent it does.
    rule->SetWidthUnit(wuPercent);
    // OK alone is enough here: the dialog opens with the 90 stored by the first run, writes it
    // back, and now that the unit is percent it becomes the default too.
    script.ThenPress(1);
    EXPECT_TRUE(rule->EditProperties());
    EXPECT_EQ(TAppData::Get(sidRuleLength), 90);
}

// Both ways of leaving without OK must make EditProperties return false and leave the rule and the
// defaults alone. The stored default is 11, different from the rule's 3 and the typed 9, so a
// stray write of either would show.
TEST_F(RuleDialogTest, CancelAndClosingWriteNothing)
{
    Set({3, 50, wuPercent, 4, rsEngraved});
    TAppData::Set(sidRuleThickness, 11);
    // 2 stands for a press on Cancel and 0 for the Escape key. A new script is made for each, so
    // neither run depends on steps left by the other.
    for (int howEnded : {2, 0}) {
        TScriptedDialogs script;
        script.Then([howEnded](TDialogControls& dialog) {
            dialog.SetControlText(THRPropertiesDlg::IdThickness, "9");
            dialog.Press(THRPropertiesDlg::IdCenter);
            if (howEnded == 0) {
                // Escape, as closing the window answers.
                auto& real = static_cast<THRPropertiesDlg&>(dialog);
                // A key press needs the real widget, while the step is handed only the controls
                // interface. The unchecked cast above holds because a rule's EditProperties opens
                // this dialog class and no other.
                QTest::keyClick(&real, Qt::Key_Escape);
                return real.EndCode();
            }
            return dialog.Press(2);
        });
        EXPECT_FALSE(rule->EditProperties());
        EXPECT_TRUE((Values() == TRuleValues{3, 50, wuPercent, 4, rsEngraved}));
        EXPECT_EQ(TAppData::Get(sidRuleThickness), 11);
    }
}

// ---- The list dialog ----------------------------------------------------------

class ListDialogTest : public ElementDialogTest
{
  protected:
    // Makes a list with the given kind, TYPE and START, where -1 means the attribute is absent,
    // and hangs it under the page root. Lists from earlier cases stay there beside it. A DL gets
    // DD items rather than DT, so that a test can tell kept items from those the "None" style
    // turns into DT.
    TStorageObjectList* AddList(int kind, int type, int start, int items = 2)
    {
        auto* list = new TStorageObjectList(view.GetRoot(), &view);
        list->SetListKind(kind);
        list->SetType(type);
        list->SetStart(start);
        view.GetRoot()->GetChildren().push_back(list);
        for (int i = 0; i < items; ++i) {
            auto* item = new TStorageObjectListItem(list, &view);
            item->SetItemKind(kind == lkDL ? ikDD : ikLI);
            list->GetChildren().push_back(item);
        }
        return list;
    }
    // Item kinds in document order. Children that are not list items are passed over.
    static std::vector<int> ItemKinds(TStorageObjectList* list)
    {
        std::vector<int> kinds;
        for (TStorageObject* child : list->GetChildren())
            if (auto* item = dynamic_cast<TStorageObjectListItem*>(child))
                kinds.push_back(item->GetItemKind());
        return kinds;
    }
    // The ids among the start edits, boxes and labels that are enabled.
    static std::vector<int> Enabled(TListDlgmy& dialog)
    {
        std::vector<int> on;
        for (int id :
             {TListDlgmy::IdLetter, TListDlgmy::IdRomanStart, TListDlgmy::IdNumberStart,
              TListDlgmy::IdCapitalizeLetters, TListDlgmy::IdCapitalizeNumerals,
              TListDlgmy::IdLetterLabel, TListDlgmy::IdRomanLabel, TListDlgmy::IdNumberLabel,
              TListDlgmy::IdLetterHint, TListDlgmy::IdRomanHint, TListDlgmy::IdNumberHint})
            if (dialog.IsEnabled(id))
                on.push_back(id);
        return on;
    }
    // The id of the one selected style, or 0 when none is. It goes on after the first hit so that
    // two selected styles are reported as a failure.
    static int Selected(TListDlgmy& dialog)
    {
        int selected = 0;
        for (int id : {TListDlgmy::IdCircle, TListDlgmy::IdSquare, TListDlgmy::IdAlphabetic,
                       TListDlgmy::IdRoman, TListDlgmy::IdNumbers, TListDlgmy::IdNone})
            if (dialog.IsChecked(id)) {
                EXPECT_EQ(selected, 0) << "two styles selected";
                selected = id;
            }
        return selected;
    }
    // The three start edits' texts, letter, roman, numbers.
    static std::vector<std::string> Starts(TListDlgmy& dialog)
    {
        return {dialog.GetControlText(TListDlgmy::IdLetter),
                dialog.GetControlText(TListDlgmy::IdRomanStart),
                dialog.GetControlText(TListDlgmy::IdNumberStart)};
    }
    // Only the opening tag, with the newline written before it, for example "\n<OL START =
    // \"7\">". Adding 1 keeps the closing bracket in. With no bracket in the text, find gives
    // npos, the sum wraps to 0 and the result is empty.
    static std::string Html(TStorageObjectList* list)
    {
        std::ostringstream out;
        int column = 0;
        list->WriteHtml(out, "", column);
        const std::string text = out.str();
        return text.substr(0, text.find('>') + 1);
    }
};

using Ids = std::vector<int>;
using Texts = std::vector<std::string>;

// Set-up chooses the style from TYPE, falling back on the list's kind when there is none. It
// enables only that style's controls and fills only that style's edit. A START of 3 with
// ltUpperAlpha shows "C", ticks the letters' box, sets the flag to 1 and carries 3.
TEST_F(ListDialogTest, SetUpFollowsTheListsType)
{
    const Ids letters = {TListDlgmy::IdLetter, TListDlgmy::IdCapitalizeLetters,
                         TListDlgmy::IdLetterLabel, TListDlgmy::IdLetterHint};
    const Ids roman = {TListDlgmy::IdRomanStart, TListDlgmy::IdCapitalizeNumerals,
                       TListDlgmy::IdRomanLabel, TListDlgmy::IdRomanHint};
    // One id fewer than the two sets above, as numbers have no capitals and so no box to tick.
    const Ids numbers = {TListDlgmy::IdNumberStart, TListDlgmy::IdNumberLabel,
                         TListDlgmy::IdNumberHint};
    struct TCase {
        int kind, type, start;
        int selected;
        Ids enabled;
        Texts starts;
        bool capLetters, capNumerals;
        // The capitalize flag and the start the dialog holds inside itself. Both exist even where
        // no edit shows them: a circle list with START 4 has three empty edits but carries 4, and
        // a START below 1 is carried as 1.
        int flag, carried;
    };
    const TCase cases[] = {
        {lkUL, ltDisc, -1, TListDlgmy::IdCircle, {}, {"", "", ""}, false, false, 0, 1},
        {lkUL, ltCircle, 4, TListDlgmy::IdCircle, {}, {"", "", ""}, false, false, 0, 4},
        {lkUL, ltSquare, -1, TListDlgmy::IdSquare, {}, {"", "", ""}, false, false, 0, 1},
        {lkOL,
         ltUpperAlpha,
         3,
         TListDlgmy::IdAlphabetic,
         letters,
         {"C", "", ""},
         true,
         false,
         1,
         3},
        {lkOL,
         ltLowerAlpha,
         1,
         TListDlgmy::IdAlphabetic,
         letters,
         {"a", "", ""},
         false,
         false,
         0,
         1},
        // START 0 carries 1 but still shows it; no START shows nothing.
        {lkOL,
         ltLowerAlpha,
         0,
         TListDlgmy::IdAlphabetic,
         letters,
         {"a", "", ""},
         false,
         false,
         0,
         1},
        {lkOL,
         ltUpperAlpha,
         -1,
         TListDlgmy::IdAlphabetic,
         letters,
         {"", "", ""},
         true,
         false,
         1,
         1},
        {lkOL, ltUpperRoman, 12, TListDlgmy::IdRoman, roman, {"", "12", ""}, false, true, 1, 12},
        {lkOL, ltLowerRoman, -1, TListDlgmy::IdRoman, roman, {"", "", ""}, false, false, 0, 1},
        {lkOL, ltDecimal, 5, TListDlgmy::IdNumbers, numbers, {"", "", "5"}, false, false, 0, 5},
        // A plain OL or UL without TYPE shows what it looks like: the
        // default numbering from its start, the default bullet; only a DL
        // shows None.
        {lkOL, -1, 5, TListDlgmy::IdNumbers, numbers, {"", "", "5"}, false, false, 0, 5},
        {lkOL, -1, -1, TListDlgmy::IdNumbers, numbers, {"", "", "1"}, false, false, 0, 1},
        {lkUL, -1, -1, TListDlgmy::IdCircle, {}, {"", "", ""}, false, false, 0, 1},
        {lkDL, -1, -1, TListDlgmy::IdNone, {}, {"", "", ""}, false, false, 0, 1},
    };
    for (const TCase& c : cases) {
        TStorageObjectList* list = AddList(c.kind, c.type, c.start);
        TListDlgmy dialog(nullptr, list);
        Show(dialog);
        SCOPED_TRACE("TYPE " + std::to_string(c.type) + " START " + std::to_string(c.start));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("List Properties"));
        EXPECT_EQ(Selected(dialog), c.selected);
        Ids expected = c.enabled;
        // Both sides are sorted because the expected sets are grouped by style and the collected
        // one by control type; only membership matters.
        std::sort(expected.begin(), expected.end());
        Ids enabled = Enabled(dialog);
        std::sort(enabled.begin(), enabled.end());
        EXPECT_EQ(enabled, expected);
        EXPECT_EQ(Starts(dialog), c.starts);
        EXPECT_EQ(dialog.IsChecked(TListDlgmy::IdCapitalizeLetters), c.capLetters);
        EXPECT_EQ(dialog.IsChecked(TListDlgmy::IdCapitalizeNumerals), c.capNumerals);
        EXPECT_EQ(dialog.CapitalizeFlag(), c.flag);
        EXPECT_EQ(dialog.CarriedStart(), c.carried);
        Click(dialog, 2);
    }
}

// Every case begins as a square bullet list without START and must end with all of TYPE, kind,
// START and item kinds matching the chosen style. The written tag is checked as well, since that
// is where the four meet.
TEST_F(ListDialogTest, EveryStyleWritesItsKindTypeStartAndItems)
{
    struct TCase {
        int button;
        bool capitalize;   // ticks the style's box before OK
        const char* start; // typed into the style's edit; null leaves it
        int type, kind, startOut, itemKind;
        const char* html;
    };
    const TCase cases[] = {
        // The dialog calls the disc bullet a circle.
        {TListDlgmy::IdCircle, false, nullptr, ltDisc, lkUL, -1, ikLI, "\n<UL TYPE = \"DISC\">"},
        {TListDlgmy::IdSquare, false, nullptr, ltSquare, lkUL, -1, ikLI,
         "\n<UL TYPE = \"SQUARE\">"},
        {TListDlgmy::IdAlphabetic, false, "d", ltLowerAlpha, lkOL, 4, ikLI,
         "\n<OL TYPE = \"a\" START = \"4\">"},
        {TListDlgmy::IdAlphabetic, true, "D", ltUpperAlpha, lkOL, 4, ikLI,
         "\n<OL TYPE = \"A\" START = \"4\">"},
        {TListDlgmy::IdRoman, false, "9", ltLowerRoman, lkOL, 9, ikLI,
         "\n<OL TYPE = \"i\" START = \"9\">"},
        {TListDlgmy::IdRoman, true, "99", ltUpperRoman, lkOL, 99, ikLI,
         "\n<OL TYPE = \"I\" START = \"99\">"},
        {TListDlgmy::IdNumbers, false, "1", ltDecimal, lkOL, 1, ikLI,
         "\n<OL TYPE = \"1\" START = \"1\">"},
        {TListDlgmy::IdNone, false, nullptr, -1, lkDL, -1, ikDT, "\n<DL>"},
    };
    for (const TCase& c : cases) {
        TStorageObjectList* list = AddList(lkUL, ltSquare, -1);
        TListDlgmy dialog(nullptr, list);
        Show(dialog);
        SCOPED_TRACE(c.html);
        // The style has to come first: until it is chosen, its edit and its box are disabled.
        Click(dialog, c.button);
        // These stay 0 for the circle, square and "None" styles, which have neither edit nor box.
        // That is harmless because those cases ask for no ticking and give no start.
        int edit = 0, box = 0;
        if (c.button == TListDlgmy::IdAlphabetic) {
            edit = TListDlgmy::IdLetter;
            box = TListDlgmy::IdCapitalizeLetters;
        } else if (c.button == TListDlgmy::IdRoman) {
            edit = TListDlgmy::IdRomanStart;
            box = TListDlgmy::IdCapitalizeNumerals;
        } else if (c.button == TListDlgmy::IdNumbers) {
            edit = TListDlgmy::IdNumberStart;
        }
        if (c.capitalize)
            Click(dialog, box);
        if (c.start != nullptr) {
            // Choosing a numbered style fills its edit with the carried start, so the edit is
            // emptied before typing. Otherwise the new digits would join the old ones, and the
            // letter edit, which holds one letter, would have no room.
            Edit(dialog, edit)->clear();
            QTest::keyClicks(Edit(dialog, edit), c.start);
        }
        Click(dialog, 1);
        EXPECT_EQ(dialog.EndCode(), 1);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(list->GetType(), c.type);
        EXPECT_EQ(list->GetListKind(), c.kind);
        EXPECT_EQ(list->GetStart(), c.startOut);
        EXPECT_EQ(ItemKinds(list), (Ids{c.itemKind, c.itemKind}));
        EXPECT_EQ(Html(list), c.html);
    }
}

// A list read as DIR or MENU keeps that tag name as long as it stays unordered. Choosing square
// only adds a TYPE to DIR, while numbers or "None" change the kind and lose the name for good.
TEST_F(ListDialogTest, ADirOrMenuStaysSoUntilItsKindChanges)
{
    struct TCase {
        const char* name;
        int button; // 0: OK untouched
        const char* html;
    };
    const TCase cases[] = {
        {"DIR", 0, "\n<DIR>"},
        {"MENU", 0, "\n<MENU>"},
        // Another bullet keeps it unordered.
        {"DIR", TListDlgmy::IdSquare, "\n<DIR TYPE = \"SQUARE\">"},
        {"MENU", TListDlgmy::IdNumbers, "\n<OL TYPE = \"1\" START = \"1\">"},
        {"DIR", TListDlgmy::IdNone, "\n<DL>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.html);
        TStorageObjectList* list = AddList(lkUL, -1, -1);
        list->SetKeptTagName(c.name);
        TListDlgmy dialog(nullptr, list);
        Show(dialog);
        if (c.button != 0)
            Click(dialog, c.button);
        Click(dialog, 1);
        EXPECT_EQ(dialog.EndCode(), 1);
        EXPECT_EQ(Html(list), c.html);
        // Made unordered again, it is a UL.
        if (list->GetListKind() != lkUL) {
            list->CmUnorderedList();
            EXPECT_EQ(Html(list).substr(0, 4), "\n<UL");
        }
    }
}

// OK on an untouched dialog must not turn what is merely shown into attributes. A plain OL shows
// Numbers and "1" but still writes "<OL>", with TYPE and START at -1. The writing depends on
// whether the user changed something, not on what the controls hold.
TEST_F(ListDialogTest, APlainListKeepsItsKindThroughAnUntouchedOk)
{
    struct TCase {
        int kind, type, start, shown, itemKind;
        const char* html;
    };
    const TCase cases[] = {
        {lkOL, -1, -1, TListDlgmy::IdNumbers, ikLI, "\n<OL>"},
        {lkOL, -1, 7, TListDlgmy::IdNumbers, ikLI, "\n<OL START = \"7\">"},
        {lkUL, -1, -1, TListDlgmy::IdCircle, ikLI, "\n<UL>"},
        // CIRCLE shows as "Circle" too, which OK would make DISC.
        {lkUL, ltCircle, -1, TListDlgmy::IdCircle, ikLI, "\n<UL TYPE = \"CIRCLE\">"},
        // DD items stay DD.
        {lkDL, -1, -1, TListDlgmy::IdNone, ikDD, "\n<DL>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.html);
        TStorageObjectList* list = AddList(c.kind, c.type, c.start);
        // Replaces the kinds AddList chose, so that the later check on the items has a known start
        // in each case.
        list->SetItemKinds(c.itemKind);
        TListDlgmy dialog(nullptr, list);
        Show(dialog);
        EXPECT_EQ(Selected(dialog), c.shown);
        Click(dialog, 1);
        EXPECT_EQ(dialog.EndCode(), 1);
        EXPECT_EQ(list->GetListKind(), c.kind);
        EXPECT_EQ(list->GetType(), c.type);
        EXPECT_EQ(list->GetStart(), c.start);
        EXPECT_EQ(ItemKinds(list), (Ids{c.itemKind, c.itemKind}));
        EXPECT_EQ(Html(list), c.html);
    }

    // A plain OL left as it is shown makes numbers the next list's style.
    TStorageObjectList* plain = AddList(lkOL, -1, -1);
    {
        // The block ends this script before another is made for the second half of the test.
        TScriptedDialogs script;
        script.ThenPress(1);
        EXPECT_TRUE(plain->EditProperties());
    }
    EXPECT_EQ(plain->GetType(), -1);
    // The default follows the style shown, even though the list kept its missing TYPE: 4 is stored
    // for numbers, and further down 5 for "None".
    EXPECT_EQ(TAppData::Get(sidListBullet), 4);

    // Chosen, "None" still makes a definition list of DT items.
    TStorageObjectList* list = AddList(lkOL, -1, -1);
    TScriptedDialogs script;
    script.Then([](TDialogControls& dialog) {
        EXPECT_TRUE(dialog.IsChecked(TListDlgmy::IdNumbers));
        dialog.Press(TListDlgmy::IdNone);
        return dialog.Press(1);
    });
    EXPECT_TRUE(list->EditProperties());
    EXPECT_EQ(list->GetListKind(), lkDL);
    EXPECT_EQ(ItemKinds(list), (Ids{ikDT, ikDT}));
    EXPECT_EQ(TAppData::Get(sidListBullet), 5);
}

// The list's start runs from 1 to 99, so an empty field is refused here, unlike the rule's fields
// whose ranges begin at 0. Switching to numbers touches only the dialog, so after the refusal
// TYPE, kind and START are still those of the square list.
TEST_F(ListDialogTest, AnEmptyNumberStartIsRefusedAndTheListStaysAsItWas)
{
    TStorageObjectList* list = AddList(lkUL, ltSquare, -1);
    TListDlgmy dialog(nullptr, list);
    Show(dialog);
    Click(dialog, TListDlgmy::IdNumbers);
    EXPECT_EQ(dialog.GetControlText(TListDlgmy::IdNumberStart), "1");
    Edit(dialog, TListDlgmy::IdNumberStart)->clear();
    Click(dialog, 1);
    EXPECT_EQ(dialog.EndCode(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Start at value is not in the range 1 to 99.");
    EXPECT_EQ(QApplication::focusWidget(), dialog.Control(TListDlgmy::IdNumberStart));
    EXPECT_EQ(list->GetType(), ltSquare);
    EXPECT_EQ(list->GetListKind(), lkUL);
    EXPECT_EQ(list->GetStart(), -1);

    // 100 is out of range too; the roman edit says the same.
    boxes.clear();
    // The same dialog is still open and usable after the refusal. Moving to another style works
    // although the numbers' edit was left empty.
    Click(dialog, TListDlgmy::IdRoman);
    dialog.SetControlText(TListDlgmy::IdRomanStart, "100");
    Click(dialog, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Start at value is not in the range 1 to 99.");
    EXPECT_EQ(list->GetListKind(), lkUL);
}

// The same rule as for the rule dialog's thickness, for both number edits of the list. START goes
// from 3 to 5 by typing and then to 50 by a text put in whole, so each OK has a visible effect of
// its own.
TEST_F(ListDialogTest, ANumberBoxStoresTheNumberItChecked)
{
    for (int edit : {TListDlgmy::IdRomanStart, TListDlgmy::IdNumberStart}) {
        // The list is given the style that belongs to the edit, so the edit is already enabled
        // when the dialog opens.
        const int style = edit == TListDlgmy::IdRomanStart ? ltLowerRoman : ltDecimal;
        // Typed, nine characters go in: the box shows the 5 it stores.
        TStorageObjectList* list = AddList(lkOL, style, 3);
        TListDlgmy typed(nullptr, list);
        Show(typed);
        Edit(typed, edit)->clear();
        QTest::keyClicks(Edit(typed, edit), "0000000050");
        EXPECT_EQ(typed.GetControlText(edit), "000000005");
        Click(typed, 1);
        EXPECT_EQ(list->GetStart(), 5);
        // Put in whole, the ten characters are checked and stored whole.
        TListDlgmy whole(nullptr, list);
        Show(whole);
        whole.SetControlText(edit, "0000000050");
        Click(whole, 1);
        EXPECT_EQ(whole.EndCode(), 1);
        EXPECT_EQ(list->GetStart(), 50);
    }
    EXPECT_TRUE(boxes.empty());
}

// The letter edit takes exactly one letter. From "1xy" the digit is turned away, x goes in and y
// finds no room. A text set by the program skips that filter, so OK checks it again and leaves
// START at 2 when it does not fit.
TEST_F(ListDialogTest, TheLetterFollowsItsPicture)
{
    TStorageObjectList* list = AddList(lkOL, ltLowerAlpha, 2);
    TListDlgmy dialog(nullptr, list);
    Show(dialog);
    QLineEdit* letter = Edit(dialog, TListDlgmy::IdLetter);
    letter->clear();
    QTest::keyClicks(letter, "1xy");
    EXPECT_EQ(letter->text(), QStringLiteral("x")) << "one letter, no digit";

    // A text that does not fit (set past the typing rule) is refused on OK.
    dialog.SetControlText(TListDlgmy::IdLetter, "7");
    Click(dialog, 1);
    EXPECT_EQ(dialog.EndCode(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Input does not conform to picture:\n\"?\"");
    EXPECT_EQ(list->GetStart(), 2);
    Click(dialog, 2);
}

// One start and one capitalize flag serve all styles. When the style changes, the number or letter
// in the old edit is taken over, the old edit is emptied and the new one shows the same value in
// its own form: 7 becomes g, as a counts 1.
TEST_F(ListDialogTest, TheCarriedStartCrossesStyles)
{
    TStorageObjectList* list = AddList(lkOL, ltDecimal, 1);
    TListDlgmy dialog(nullptr, list);
    Show(dialog);
    dialog.SetControlText(TListDlgmy::IdNumberStart, "7");
    Click(dialog, TListDlgmy::IdAlphabetic);
    EXPECT_EQ(Starts(dialog), (Texts{"g", "", ""}));
    EXPECT_EQ(dialog.CarriedStart(), 7);

    // Roman with the flag set by the letters' box ticks the numerals' box.
    Click(dialog, TListDlgmy::IdCapitalizeLetters);
    EXPECT_EQ(Starts(dialog), (Texts{"G", "", ""}));
    Click(dialog, TListDlgmy::IdRoman);
    EXPECT_EQ(Starts(dialog), (Texts{"", "7", ""}));
    EXPECT_TRUE(dialog.IsChecked(TListDlgmy::IdCapitalizeNumerals));
    EXPECT_FALSE(dialog.IsChecked(TListDlgmy::IdCapitalizeLetters));

    // Typing 7 in the numbers and going to the letters with the flag set: G.
    Click(dialog, TListDlgmy::IdNumbers);
    // Numbers show no ticked box, but the flag is still set underneath. The 3 entered next
    // therefore comes out as a capital C when the letters are chosen again.
    EXPECT_FALSE(dialog.IsChecked(TListDlgmy::IdCapitalizeNumerals));
    dialog.SetControlText(TListDlgmy::IdNumberStart, "3");
    Click(dialog, TListDlgmy::IdAlphabetic);
    EXPECT_EQ(Starts(dialog), (Texts{"C", "", ""}));
    EXPECT_TRUE(dialog.IsChecked(TListDlgmy::IdCapitalizeLetters));

    // A bullet style keeps the start for the next numbered one.
    Click(dialog, TListDlgmy::IdSquare);
    EXPECT_EQ(Starts(dialog), (Texts{"", "", ""}));
    EXPECT_EQ(Enabled(dialog), Ids{});
    Click(dialog, TListDlgmy::IdNumbers);
    EXPECT_EQ(Starts(dialog), (Texts{"", "", "3"}));
    Click(dialog, 2);
    // All these moves happened inside the dialog; after Cancel the list has the START and TYPE it
    // was made with.
    EXPECT_EQ(list->GetStart(), 1);
    EXPECT_EQ(list->GetType(), ltDecimal);
}

// Clicking the box sets the flag and changes the case of the letter already in the edit. TYPE on
// OK follows the box, not the case typed: with the box clear, typing B and then ticking keeps B
// and stores ltUpperAlpha.
TEST_F(ListDialogTest, CapitalizeRecasesTheLetter)
{
    struct TCase {
        bool boxBefore;
        const char* typed;
        const char* shown; // after a click on the box
    };
    const TCase cases[] = {
        {false, "b", "B"},
        {true, "B", "b"},
        {false, "B", "B"}, // ticking keeps a capital
        {true, "b", "b"},  // clearing keeps a small letter
    };
    for (const TCase& c : cases) {
        TStorageObjectList* list = AddList(lkOL, c.boxBefore ? ltUpperAlpha : ltLowerAlpha, 1);
        TListDlgmy dialog(nullptr, list);
        Show(dialog);
        dialog.SetControlText(TListDlgmy::IdLetter, c.typed);
        Click(dialog, TListDlgmy::IdCapitalizeLetters);
        EXPECT_EQ(dialog.GetControlText(TListDlgmy::IdLetter), c.shown) << c.typed;
        EXPECT_EQ(dialog.CapitalizeFlag(), c.boxBefore ? 0 : 1);
        Click(dialog, 1);
        // The list started at 1, so the 2 can only come from the letter in the edit.
        EXPECT_EQ(list->GetStart(), 2) << "b and B both count 2";
        EXPECT_EQ(list->GetType(), c.boxBefore ? ltLowerAlpha : ltUpperAlpha);
    }
}

// Three ways for the letter edit to be empty at OK. With no START the list still has none, and 30,
// beyond the 26 letters, is kept though it cannot be shown. With START 6 the test empties the F
// itself, and the carried 6 is stored instead of a refusal.
TEST_F(ListDialogTest, AnEmptyLetterTakesTheCarriedStart)
{
    struct TCase {
        int start, expected;
    };
    // No START, left as shown: still none. A START past Z is not shown as a
    // letter, and OK keeps it. An emptied letter takes the carried start.
    for (const TCase& c : {TCase{-1, -1}, TCase{30, 30}, TCase{6, 6}}) {
        TStorageObjectList* list = AddList(lkOL, ltUpperAlpha, c.start);
        TListDlgmy dialog(nullptr, list);
        Show(dialog);
        if (c.start == 6)
            Edit(dialog, TListDlgmy::IdLetter)->clear();
        else
            EXPECT_EQ(dialog.GetControlText(TListDlgmy::IdLetter), "");
        Click(dialog, 1);
        EXPECT_EQ(dialog.EndCode(), 1);
        EXPECT_EQ(list->GetStart(), c.expected) << c.start;
        EXPECT_EQ(list->GetType(), ltUpperAlpha);
    }
}

// The settings are given values that OK would change, so both outcomes can be told apart: Cancel
// must leave the bullet default at 0, and OK must move it to 3, the value for roman.
TEST_F(ListDialogTest, OkStoresTheNewListDefaultsAndCancelNothing)
{
    TStorageObjectList* list = AddList(lkUL, ltDisc, -1);
    TAppData::Set(sidListBullet, 0);
    TAppData::Set(sidListCapitalize, 1);
    {
        TScriptedDialogs script;
        script.Then([](TDialogControls& dialog) {
            dialog.Press(TListDlgmy::IdRoman);
            dialog.SetControlText(TListDlgmy::IdRomanStart, "4");
            // The step ends the dialog itself and hands back its end code, so EditProperties sees
            // a cancelled run although the style and start were changed.
            dialog.Press(2);
            return dialog.EndCode();
        });
        EXPECT_FALSE(list->EditProperties());
        EXPECT_EQ(list->GetType(), ltDisc);
        EXPECT_EQ(list->GetListKind(), lkUL);
        EXPECT_EQ(TAppData::Get(sidListBullet), 0);
    }
    TScriptedDialogs script;
    script.Then([](TDialogControls& dialog) {
        dialog.Press(TListDlgmy::IdRoman);
        dialog.SetControlText(TListDlgmy::IdRomanStart, "4");
        return dialog.Press(1);
    });
    EXPECT_TRUE(list->EditProperties());
    EXPECT_EQ(script.Shown(), std::vector<int>{41});
    EXPECT_EQ(list->GetType(), ltLowerRoman);
    EXPECT_EQ(list->GetStart(), 4);
    EXPECT_EQ(TAppData::Get(sidListBullet), 3);
    // The stored default of 1 does not reach this dialog: a disc list opens with the flag clear,
    // so roman comes out in small numerals and 0 replaces the 1.
    EXPECT_EQ(TAppData::Get(sidListCapitalize), 0);
}

} // namespace
