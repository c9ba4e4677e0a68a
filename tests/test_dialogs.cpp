// The dialog framework and the small dialogs, driven through their real widgets
// on the offscreen platform.
#include "support/DialogClicks.h"
#include "support/TRecordedBoxes.h"
#include "support/TScriptedDialogs.h"

#include "dialogs/SmallDialogRuns.h"
#include "dialogs/TMyRangeValidator.h"
#include "dialogs/qt/TBAInsertDlg.h"
#include "dialogs/qt/TCurrentURLDlg.h"
#include "dialogs/qt/TDuplicateInputNameDlg.h"
#include "dialogs/qt/TEasterEggDlg.h"
#include "dialogs/qt/TSpellDlg.h"
#include "dialogs/qt/TToPrintDlg.h"
#include "platform/MessageBox.h"
#include "platform/THelpEngine.h"
#include "platform/qt/QtConvert.h"
#include "resources/AboutDialogTemplate.h"
#include "resources/DuplicateNameDialogTemplate.h"
#include "resources/FormDialogTemplates.h"
#include "resources/ImagePropertiesTemplates.h"
#include "resources/LinkDialogTemplates.h"
#include "resources/PageDialogTemplates.h"
#include "resources/PreferencesDialogTemplate.h"
#include "resources/RuleListDialogTemplates.h"
#include "resources/SmallDialogTemplates.h"
#include "resources/VirtualKeyboardTemplate.h"
#include "shell/kvadApp.h"
#include "view/TFindReplaceDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Drives dialogs on the offscreen platform through their real buttons and keys, then checks end
// codes, texts, focus and what the caller gets back. Recorder and script objects take over help
// calls, message boxes and dialog runs while they are in scope. The usual order is to construct a
// dialog, attach validators or a help context, call ShowAndWait, act, and read EndCode, which is 0
// while the dialog stays open. Two small templates serve the framework and validator tests, and
// the last test measures template texts under several fonts.
struct THelpCall {
    std::string file;
    unsigned command;
    unsigned long data;
};

// Swaps in a help handler for as long as the object lives and puts the earlier one back on
// destruction. The lambda holds this, so the object must stay at its address while installed. The
// handler's fourth argument is not recorded.
class TRecordedHelp
{
  public:
    TRecordedHelp()
    {
        fPrevious = SetHelpHandler([this](const std::string& file, unsigned command,
                                          unsigned long data, const std::string&) {
            calls.push_back({file, command, data});
            return true;
        });
    }
    ~TRecordedHelp() { SetHelpHandler(fPrevious); }
    std::vector<THelpCall> calls;

  private:
    // Holds what SetHelpHandler returned at construction. Nested recorders must be destroyed in
    // reverse order, or an outer one's handler would come back after its object is gone.
    THelpHandler fPrevious;
};

// A key as the user types it: to the widget that has the focus.
void Key(TDialog& dialog, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // A dialog without a focus child gets the key itself, so QTest is not handed a null widget.
    QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key, mods);
}

} // namespace

// --- the framework ---------------------------------------------------------

TEST(DialogFramework, ControlsArePlacedInDialogUnitsOfTheDialogFont)
{
    TBAInsertDlg dialog(nullptr);
    const TSize base = dialog.BaseUnits();
    // With a base of 0 the mapped rectangle and the expected one would both be empty and the
    // comparison below would pass for nothing, so the test stops here.
    ASSERT_GT(base.cx, 0);
    ASSERT_GT(base.cy, 0);
    // Four horizontal units are one average character, eight vertical ones its height.
    EXPECT_EQ(dialog.MapDialogRect(TRect(0, 0, 4, 8)), TRect(0, 0, base.cx, base.cy));
    EXPECT_EQ(dialog.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(dialog.font().pointSize(), 8);

    // The template gives the client area, so it is compared with size() and not with the frame.
    // With a base of 6 by 13 pixels, 230 by 56 units come to 230*6/4 = 345 by 56*13/8 = 91 pixels.
    const TRect client = dialog.MapDialogRect(TRect(0, 0, 230, 56));
    EXPECT_EQ(dialog.size(), QSize(client.Width(), client.Height()));
    // The buttons share y 35 and the size 50 by 14, so the rows hold only id and x; steps of 70
    // units leave gaps of 20.
    const struct {
        int id;
        int x;
    } buttons[] = {{101, 21}, {102, 91}, {2, 161}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.id);
        EXPECT_EQ(dialog.Control(b.id)->geometry(),
                  ToQRect(dialog.MapDialogRect(TRect(TPoint(b.x, 35), TSize(50, 14)))));
    }
    // The question's icon keeps its own size.
    EXPECT_EQ(dialog.findChildren<QLabel*>().first()->size(), QSize(32, 32));
}

TEST(DialogFramework, EveryDialogIsCentredOnTheScreenWhenSetUp)
{
    // The duplicate-name dialog writes the accepted name back into this string, so it is declared
    // outside the makers and outlives the dialogs.
    std::string name = "Top";
    const std::string site = "example.net";
    const std::function<TDialog*()> makers[] = {
        [] { return new TBAInsertDlg(nullptr); },
        [] { return new TToPrintDlg(nullptr); },
        [&] { return new TCurrentURLDlg(nullptr, site); },
        [] { return new TEasterEggDlg(nullptr); },
        [&] { return new TDuplicateInputNameDlg(nullptr, "Top_1", name); },
    };
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const auto& make : makers) {
        std::unique_ptr<TDialog> dialog(make());
        SCOPED_TRACE(dialog->DialogId());
        ShowAndWait(*dialog);
        const QRect outer = dialog->frameGeometry();
        // The centring counts the frame, not just the client area, and integer division drops the
        // odd pixel: an outer width of 301 on a screen 800 wide gives (800 - 301) / 2 = 249.
        EXPECT_EQ(outer.left(), screen.left() + (screen.width() - outer.width()) / 2);
        EXPECT_EQ(outer.top(), screen.top() + (screen.height() - outer.height()) / 2);
    }
}

namespace
{
// One control of each kind the framework tests need. kCtlGroup starts a new radio group, so 120
// and 121 form one and 130 and 131 the next; moving a row or dropping the flag would merge them.
const TDialogControl kProbeControls[] = {
    {-1, TControlKind::LText, "&Width:", 7, 7, 40, 8, 0},
    {110, TControlKind::Edit, "", 50, 7, 30, 12, 0},
    {120, TControlKind::RadioButton, "Left", 7, 24, 40, 10, kCtlGroup},
    {121, TControlKind::RadioButton, "Right", 50, 24, 40, 10, 0},
    {130, TControlKind::RadioButton, "Top", 7, 38, 40, 10, kCtlGroup},
    {131, TControlKind::RadioButton, "Bottom", 50, 38, 40, 10, 0},
    {140, TControlKind::Edit, "", 7, 52, 100, 30, kCtlMultiline},
    {150, TControlKind::ComboBox, "", 110, 52, 50, 40, kCtlDropDownList},
    {1, TControlKind::DefPushButton, "OK", 7, 90, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 60, 90, 50, 14, 0},
    {9, TControlKind::PushButton, "&Help", 113, 90, 50, 14, 0},
};
// The count is taken with std::size, so a row added to the table is part of the dialog without a
// second edit.
const TDialogTemplate kProbeDialog = {
    900, "Probe",        kDialogFontFace, kDialogFontPoints,        0, 0, 170,
    110, kDlgModalFrame, kProbeControls,  std::size(kProbeControls)};
} // namespace

TEST(DialogFramework, RadioGroupsMnemonicsAndEnterInAMultilineEdit)
{
    TDialog dialog(nullptr, kProbeDialog);
    ShowAndWait(dialog);
    // The first control the Tab key reaches has the focus: the label is passed over.
    EXPECT_EQ(dialog.focusWidget(), dialog.Control(110));
    // The texts come back without the "&" that marks the mnemonic in the template.
    EXPECT_EQ(dialog.GetControlText(-1), "Width:");
    EXPECT_EQ(dialog.GetControlText(9), "Help");

    // Each group is exclusive on its own.
    Click(dialog, 120);
    // This click falls between two clicks in the other group. If the four buttons formed one
    // group, the click on 121 would clear 131 as well as 120.
    Click(dialog, 131);
    Click(dialog, 121);
    EXPECT_FALSE(dialog.IsChecked(120));
    EXPECT_TRUE(dialog.IsChecked(121));
    EXPECT_TRUE(dialog.IsChecked(131));

    auto* combo = dialog.ControlAs<QComboBox>(150);
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    combo->addItems({QStringLiteral("ButtonGroup1"), QString::fromUtf8("Caf\u00e9")});
    // Qt holds the accented letter as Unicode, while the dialog interface returns single-byte code
    // page 1252 strings, so it comes back as the one byte E9.
    EXPECT_EQ(dialog.GetListItems(150), (std::vector<std::string>{"ButtonGroup1", "Caf\xE9"}));

    // Enter in a multiline edit that does not take it presses the default button.
    dialog.FocusControl(140);
    QTest::keyClicks(dialog.Control(140), "one");
    QTest::keyClick(dialog.Control(140), Qt::Key_Return);
    EXPECT_EQ(dialog.EndCode(), 1);
    // The text has no line break at its end: Return went to the default button and left no trace
    // in the edit.
    EXPECT_EQ(dialog.GetControlText(140), "one");
}

TEST(DialogFramework, ADialogInsideAnotherWindowStaysWhereItIs)
{
    // Declared before the page on purpose. Locals are destroyed in reverse order, so the page
    // leaves its parent first; otherwise the sheet would delete a child that lives on the stack.
    QWidget sheet;
    sheet.resize(400, 300);
    TDialog page(nullptr, kProbeDialog);
    // Qt::Widget drops the window flags and makes the dialog a plain child. Qt also resets the
    // position to 0,0 here, so move() has to come after.
    page.setParent(&sheet, Qt::Widget);
    page.move(8, 30);
    sheet.show();
    // Open is the step that could centre the dialog, so the position is read only after it.
    page.Open();
    EXPECT_EQ(page.pos(), QPoint(8, 30));
}

TEST(DialogFramework, EscapeAndClosingAnswerCancel)
{
    {
        TDialog dialog(nullptr, kProbeDialog);
        ShowAndWait(dialog);
        Key(dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.EndCode(), 2);
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        TDialog dialog(nullptr, kProbeDialog);
        ShowAndWait(dialog);
        // Closing the window without pressing anything gives the same code as Escape, the id of
        // the Cancel button.
        dialog.close();
        EXPECT_EQ(dialog.EndCode(), 2);
    }
}

TEST(DialogFramework, F1AndTheHelpButtonReachTheHelpEngine)
{
    TRecordedHelp help;
    kvadApp::HelpFilePath = "/opt/quillfen/quillfen.hlp";
    {
        TDialog dialog(nullptr, kProbeDialog);
        // The topic must be set for a context call: F1 and button 9 then both ask for HELP_CONTEXT
        // with 155, while the second dialog, which sets none, falls back to HELP_CONTENTS.
        dialog.SetHelpContext(155);
        ShowAndWait(dialog);
        Key(dialog, Qt::Key_F1);
        Click(dialog, 9);
        EXPECT_EQ(dialog.EndCode(), 0); // help does not end the dialog
    }
    {
        TDialog dialog(nullptr, kProbeDialog);
        ShowAndWait(dialog);
        Key(dialog, Qt::Key_F1); // no topic of its own: the contents
    }
    // An assertion and not an expectation, because the lines below index the first three calls.
    ASSERT_EQ(help.calls.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(help.calls[i].file, "/opt/quillfen/quillfen.hlp");
        EXPECT_EQ(help.calls[i].command, unsigned(HELP_CONTEXT));
        EXPECT_EQ(help.calls[i].data, 155u);
    }
    EXPECT_EQ(help.calls[2].command, unsigned(HELP_CONTENTS));
    // The path is static and shared by the whole process, so it is not left set for tests that run
    // later.
    kvadApp::HelpFilePath.clear();
}

// --- the small dialogs -----------------------------------------------------

TEST(InsertElementDialog, ButtonsEnterEscapeAndClosing)
{
    // The end code need not be the button's id: 102 ends with 6 and 101 with 7, while Cancel ends
    // with its own 2.
    const struct {
        const char* how;
        std::function<void(TBAInsertDlg&)> act;
        int code;
    } cases[] = {
        {"Before", [](TBAInsertDlg& d) { Click(d, 102); }, 6},
        {"After", [](TBAInsertDlg& d) { Click(d, 101); }, 7},
        {"Cancel", [](TBAInsertDlg& d) { Click(d, 2); }, 2},
        {"Enter chooses After", [](TBAInsertDlg& d) { Key(d, Qt::Key_Return); }, 7},
        {"Escape", [](TBAInsertDlg& d) { Key(d, Qt::Key_Escape); }, 2},
        {"closing", [](TBAInsertDlg& d) { d.close(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case needs a fresh dialog, as the act before has ended and hidden the last one.
        TBAInsertDlg dialog(nullptr);
        ShowAndWait(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Insert element"));
        EXPECT_EQ(dialog.GetControlText(101), "After");
        EXPECT_EQ(dialog.GetControlText(102), "Before");
        c.act(dialog);
        EXPECT_EQ(dialog.EndCode(), c.code);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(ToPrintDialog, OpenBrowserAndCancel)
{
    // Here the end code equals the id of the button, also for the one captioned "Open Internet
    // Browser...", which is the OK button with id 1.
    const struct {
        int button;
        int code;
    } cases[] = {{1, 1}, {2, 2}};
    for (const auto& c : cases) {
        TToPrintDlg dialog(nullptr);
        ShowAndWait(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("To print"));
        EXPECT_EQ(dialog.GetControlText(1), "Open Internet Browser...");
        Click(dialog, c.button);
        EXPECT_EQ(dialog.EndCode(), c.code);
    }
}

TEST(CurrentURLDialog, ShowsTheAddressReadOnlyAndReadyToCopy)
{
    const std::string site = "members.example.net/~ann";
    TCurrentURLDlg dialog(nullptr, site);
    ShowAndWait(dialog);
    auto* edit = dialog.ControlAs<QLineEdit>(101);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(dialog.GetControlText(101), "http://members.example.net/~ann");
    EXPECT_TRUE(edit->isReadOnly());
    // The address has the focus and is selected, so Ctrl+C copies all of it.
    EXPECT_EQ(dialog.focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("http://members.example.net/~ann"));
    // Cleared first, so that the text found afterwards can only come from the Ctrl+C below.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("http://members.example.net/~ann"));
    // With the whole address selected, these keys would replace it if the edit were not read-only.
    QTest::keyClicks(edit, "xyz");
    EXPECT_EQ(dialog.GetControlText(101), "http://members.example.net/~ann");

    Key(dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.EndCode(), 1);
}

TEST(CurrentURLDialog, AnEmptySiteNameShowsTheSchemeAlone)
{
    const std::string site;
    TCurrentURLDlg dialog(nullptr, site);
    ShowAndWait(dialog);
    EXPECT_EQ(dialog.GetControlText(101), "http://");
    Click(dialog, 1);
    EXPECT_EQ(dialog.EndCode(), 1);
}

TEST(PictureDialog, StretchesThePictureOnEveryRepaint)
{
    TEasterEggDlg dialog(nullptr);
    // A null picture has no pixels to compare, so nothing below would mean anything without it.
    ASSERT_FALSE(dialog.Picture().isNull());
    ShowAndWait(dialog);
    EXPECT_TRUE(dialog.windowTitle().isEmpty());

    // The list is built before the loop starts, so dialog.size() is the size from the template and
    // not one set by an earlier pass.
    for (QSize size : {dialog.size(), QSize(300, 340)}) {
        SCOPED_TRACE(size.width());
        dialog.setFixedSize(size);
        const QRect outer = dialog.frameGeometry();
        // The place is reckoned from the outer size: 3 pixels from the left and top, 6 less in
        // width and 40 less in height. If the frame added nothing, 300 by 340 would give a picture
        // of 294 by 300.
        EXPECT_EQ(dialog.PictureRect(),
                  TRect(TPoint(3, 3), TSize(outer.width() - 6, outer.height() - 40)));
        // grab() paints the dialog anew at its present size, so the pixels show the stretched
        // picture and not one left from the last pass.
        const QImage shot = dialog.grab().toImage();
        const QRect place = ToQRect(dialog.PictureRect());
        // The picture's corners land on the place's corners, whatever its size.
        const QImage picture = dialog.Picture().toImage();
        EXPECT_EQ(shot.pixel(place.topLeft()), picture.pixel(0, 0));
        // QRect::bottomRight() is the last pixel inside the rectangle, so it pairs with width - 1
        // and height - 1 of the picture.
        EXPECT_EQ(shot.pixel(place.bottomRight()),
                  picture.pixel(picture.width() - 1, picture.height() - 1));
        // Below the picture the band for the OK button keeps the dialog's colour.
        EXPECT_EQ(QColor(shot.pixel(6, place.bottom() + 6)),
                  dialog.palette().color(QPalette::Window));
    }
    Click(dialog, 1);
    EXPECT_EQ(dialog.EndCode(), 1);
}

TEST(DuplicateNameDialog, ShowsTheNameAndTheProposal)
{
    // The ampersand is the point of this name: a label that took it for a mnemonic mark would not
    // show it as typed.
    std::string name = "R&D";
    TDuplicateInputNameDlg dialog(nullptr, "R&D_1", name);
    ShowAndWait(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Duplicate name warning"));
    // The name shows as it is: its "&" marks no mnemonic.
    EXPECT_EQ(dialog.ControlAs<QLabel>(501)->text(), QStringLiteral("R&D"));
    EXPECT_EQ(dialog.GetControlText(502), "R&D_1");
    EXPECT_EQ(dialog.ControlAs<QLineEdit>(502)->maxLength(), 255);
}

TEST(DuplicateNameDialog, OkIgnoreAndClosing)
{
    // The last field is what the caller's string must hold afterwards. OK and Enter write the
    // edit's text into it; Ignore, which ends with 5, and closing leave "Top" alone.
    const struct {
        const char* how;
        std::function<void(TDuplicateInputNameDlg&)> act;
        int code;
        const char* name;
    } cases[] = {
        {"OK accepts the proposal", [](TDuplicateInputNameDlg& d) { Click(d, 1); }, 1, "Top_1"},
        {"Enter is OK", [](TDuplicateInputNameDlg& d) { Key(d, Qt::Key_Return); }, 1, "Top_1"},
        {"OK with an edited name",
         [](TDuplicateInputNameDlg& d) {
             auto* edit = d.ControlAs<QLineEdit>(502);
             edit->setFocus();
             // Selecting the proposal first makes the typed text replace it; otherwise the two
             // would run together.
             edit->selectAll();
             QTest::keyClicks(edit, "Chapter 2");
             QTest::keyClick(edit, Qt::Key_Return);
         },
         1, "Chapter 2"},
        {"Ignore keeps the name", [](TDuplicateInputNameDlg& d) { Click(d, 1001); }, 5, "Top"},
        {"closing", [](TDuplicateInputNameDlg& d) { d.close(); }, 2, "Top"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Declared inside the loop, so a name accepted in one case does not leak into the next.
        std::string name = "Top";
        TDuplicateInputNameDlg dialog(nullptr, "Top_1", name);
        ShowAndWait(dialog);
        c.act(dialog);
        EXPECT_EQ(dialog.EndCode(), c.code);
        EXPECT_EQ(name, c.name);
    }
}

TEST(DuplicateNameDialog, AnEmptyOrBlankNameIsRefusedAndTheDialogStays)
{
    for (const char* typed : {"", "   "}) {
        SCOPED_TRACE(std::string("[") + typed + "]");
        // Must be in place before the click on OK, since the message comes up during that click.
        TRecordedBoxes boxes;
        std::string name = "Top";
        TDuplicateInputNameDlg dialog(nullptr, "Top_1", name);
        ShowAndWait(dialog);
        auto* edit = dialog.ControlAs<QLineEdit>(502);
        edit->clear();
        QTest::keyClicks(edit, typed);
        Click(dialog, 1);

        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, TDuplicateInputNameDlg::kEmptyNameMessage);
        EXPECT_EQ(boxes.boxes[0].caption, "Quillfen");
        EXPECT_TRUE(dialog.isVisible());
        // A code of 0 means that no button has ended the dialog, which together with isVisible
        // shows that OK was refused.
        EXPECT_EQ(dialog.EndCode(), 0);
        EXPECT_EQ(name, "Top");
        EXPECT_EQ(dialog.focusWidget(), edit);

        // The refused text is selected: typing replaces it.
        QTest::keyClicks(edit, "Top2");
        Click(dialog, 1);
        EXPECT_EQ(dialog.EndCode(), 1);
        // An exact match also proves the selection: had the three blanks stayed, the name would be
        // "   Top2".
        EXPECT_EQ(name, "Top2");
    }
}

// --- the range validator -----------------------------------------------------

namespace
{
// Two edits, so that a test can put a valid value in the first and a bad one in the second.
const TDialogControl kNumberControls[] = {
    {112, TControlKind::Edit, "", 7, 7, 30, 12, 0},
    {113, TControlKind::Edit, "", 7, 24, 30, 12, 0},
    {1, TControlKind::DefPushButton, "OK", 7, 40, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 60, 40, 50, 14, 0},
};
const TDialogTemplate kNumberDialog = {
    901, "Numbers",      kDialogFontFace, kDialogFontPoints,         0, 0, 120,
    60,  kDlgModalFrame, kNumberControls, std::size(kNumberControls)};
} // namespace

TEST(RangeValidator, OnlyDigitsAndPlusCanBeTypedAndMinusWhenTheRangeIsNegative)
{
    const struct {
        int minimum;
        int maximum;
        const char* keys;
        const char* text;
    } cases[] = {
        {0, 256, "12-3a +", "123+"}, // "-", letters and blanks are refused
        {1, 99, "-7", "7"},
        {-10, 10, "-7", "-7"}, // a minimum below 0 lets "-" in
        {0, 256, "+45", "+45"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        TDialog dialog(nullptr, kNumberDialog);
        // The validator is attached before any key is typed, because it filters single keys as
        // well as judging the whole text on OK.
        dialog.SetValidator(112,
                            std::make_unique<TMyRangeValidator>("Field", c.minimum, c.maximum));
        ShowAndWait(dialog);
        // The keys arrive one by one and a refused one is dropped without stopping the rest. From
        // "12-3a +" the 1, 2, 3 and "+" get through, so a plus is let in even after digits.
        QTest::keyClicks(dialog.Control(112), c.keys);
        EXPECT_EQ(dialog.GetControlText(112), c.text);
    }
}

TEST(RangeValidator, RangesBothIncluded)
{
    // The rows sit on and just beyond the bounds: 256 passes and 257 fails for 0 to 256, -5 passes
    // and -6 fails for -5 to 5.
    const struct {
        int minimum;
        int maximum;
        const char* text;
        bool valid;
    } cases[] = {
        {0, 256, "0", true},
        {0, 256, "256", true},
        {0, 256, "257", false},
        {0, 256, "", true}, // empty reads as 0
        {1, 99, "", false}, // ... which is below 1
        {1, 99, "+99", true},
        {0, 100, "-1", false}, // "-" cannot be typed when the minimum is not negative
        {-5, 5, "-5", true},
        {-5, 5, "-6", false},
        {0, 256, "99999999999999999999", false}, // too large for a long: out of range
        {0, 10, "1+2", true},                    // read up to the first character that is no digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Asked directly, without a dialog, so it must also answer for texts that the key filter
        // would not let the user type.
        TMyRangeValidator validator("Field", c.minimum, c.maximum);
        EXPECT_EQ(validator.IsValid(c.text), c.valid);
    }
}

TEST(RangeValidator, TheMessageNamesTheField)
{
    // The message is the field's name as given, followed by the fixed words and both bounds.
    const struct {
        const char* field;
        int minimum;
        int maximum;
        const char* message;
    } cases[] = {
        {"% of page", 0, 100, "% of page value is not in the range 0 to 100."},
        {"Border Thickness", 0, 10, "Border Thickness value is not in the range 0 to 10."},
        {"Start at", 1, 99, "Start at value is not in the range 1 to 99."},
    };
    for (const auto& c : cases) {
        TMyRangeValidator validator(c.field, c.minimum, c.maximum);
        EXPECT_EQ(validator.Message(), c.message);
    }

    // With no window of the program active, the box is task-modal without owner.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    TRecordedBoxes boxes;
    TMyRangeValidator validator("Input Box Size", 0, 256);
    // Valid does more than answer: for a value out of range it also puts up the message, which the
    // recorder catches.
    EXPECT_FALSE(validator.Valid("300"));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Input Box Size value is not in the range 0 to 256.");
    EXPECT_EQ(boxes.boxes[0].caption, "Quillfen");
    // The type packs icon, buttons and modality into one number, so the mask picks out the icon
    // bits before they are compared.
    EXPECT_EQ(boxes.boxes[0].type & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));
    EXPECT_EQ(boxes.boxes[0].type & MB_TASKMODAL, unsigned(MB_TASKMODAL));
}

TEST(RangeValidator, OkRefusesAnOutOfRangeFieldAndKeepsTheDialogOpen)
{
    TRecordedBoxes boxes;
    TDialog dialog(nullptr, kNumberDialog);
    dialog.SetValidator(112, std::make_unique<TMyRangeValidator>("Text Field Width", 0, 256));
    dialog.SetValidator(113,
                        std::make_unique<TMyRangeValidator>("Max # of Characters Allowed", 0, 256));
    ShowAndWait(dialog);
    // 20 lies within 0 to 256, so the check gets past the first edit and the complaint must name
    // the second, where 257 is one too many.
    QTest::keyClicks(dialog.Control(112), "20");
    QTest::keyClicks(dialog.Control(113), "257");
    Click(dialog, 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "Max # of Characters Allowed value is not in the range 0 to 256.");
    EXPECT_EQ(dialog.EndCode(), 0);
    EXPECT_EQ(dialog.focusWidget(), dialog.Control(113));

    // Backspace leaves 25, or nothing if the refused text is selected. Both are in range, since an
    // empty field reads as 0, so the next OK goes through.
    QTest::keyClick(dialog.Control(113), Qt::Key_Backspace);
    Click(dialog, 1);
    EXPECT_EQ(dialog.EndCode(), 1);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

// --- scripted runs -------------------------------------------------------------

TEST(ScriptedDialogs, AHandlerDrivesTheRealDialogInsteadOfShowingIt)
{
    TScriptedDialogs script;
    std::vector<std::string> seen;
    // The steps are used up in order, one for each dialog run below, and what a step returns
    // becomes the result of that run. Five steps are queued for five runs; adding a run means
    // adding a step at the same place.
    script.ThenPress(102)
        .Then([&](TDialogControls& d) {
            // Both fields are read before 502 is overwritten, so they hold the old name and the
            // proposal as the dialog filled them in.
            seen.push_back(d.GetControlText(501));
            seen.push_back(d.GetControlText(502));
            d.SetControlText(502, "Top2");
            return d.Press(1);
        })
        .Then([&](TDialogControls& d) {
            // A blank name makes OK fail: Press returns 0 and the dialog is still there for the
            // second press, Ignore, which ends it with 5.
            d.SetControlText(502, " ");
            EXPECT_EQ(d.Press(1), 0); // refused: the dialog stays open
            return d.Press(1001);
        })
        .ThenPress(1)
        .ThenPress(2);
    TRecordedBoxes boxes;

    EXPECT_EQ(RunBAInsertDialog(), 6);
    std::string name = "Top";
    EXPECT_EQ(RunDuplicateInputNameDialog("Top_1", name), 1);
    EXPECT_EQ(name, "Top2");
    // Uses the name the run before has changed. Ignore leaves it as "Top2", although the edit held
    // a blank at that moment.
    EXPECT_EQ(RunDuplicateInputNameDialog("Top2_1", name), 5);
    EXPECT_EQ(name, "Top2");
    EXPECT_EQ(RunCurrentURLDialog("example.net"), 1);
    EXPECT_EQ(RunToPrintDialog(), 2);

    EXPECT_EQ(seen, (std::vector<std::string>{"Top", "Top_1"}));
    // One dialog id for each run, in the order of the runs; 63 stands twice because the
    // duplicate-name dialog ran twice.
    EXPECT_EQ(script.Shown(), (std::vector<int>{3, 63, 63, 4, 62}));
    EXPECT_EQ(script.Pending(), 0u);
    // The single message is the one for the blank name in the third step.
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(),
                             QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return w->isVisible(); }));
}

TEST(ScriptedDialogs, TheHandlerBeforeComesBackWhenTheScriptEnds)
{
    int outer = 0;
    // This handler holds a reference to the local counter, so it must be taken out again before
    // the test returns.
    TDialogHandler previous = SetDialogHandler([&](TDialogControls& d) {
        ++outer;
        return d.Press(1);
    });
    {
        // Takes over from the counting handler for this block only. The run inside ends with 2 and
        // leaves the counter at 0; the run after the block ends with 1 and raises it to 1.
        TScriptedDialogs script;
        script.ThenPress(2);
        EXPECT_EQ(RunEasterEggDialog(), 2);
    }
    EXPECT_EQ(RunEasterEggDialog(), 1);
    EXPECT_EQ(outer, 1);
    SetDialogHandler(previous);
}

// --- every text of every dialog shows whole -----------------------------------

namespace
{

// What a text control cannot show of its own text at its size, empty when it
// shows it whole: the text (mnemonic marks removed) against the room the style
// leaves for it.
std::string CutText(QWidget* control)
{
    const QFontMetrics metrics(control->font());
    auto cut = [&](const QString& text, const QRect& room, int flags) -> std::string {
        if (text.isEmpty())
            return std::string();
        // Lays the text out in a box as wide as the room but 10000 high, so wrapping is limited by
        // the width alone and the result tells the height the text really needs.
        const QRect needs =
            metrics.boundingRect(QRect(room.topLeft(), QSize(room.width(), 10000)), flags, text);
        // The width counts too, since a single word wider than the room cannot be wrapped. A text
        // that wraps to 55x26 in a room of 60x16 fits in width but is reported for its height.
        if (needs.width() <= room.width() && needs.height() <= room.height())
            return std::string();
        return ToCodePage1252(text) + ": needs " + std::to_string(needs.width()) + "x" +
               std::to_string(needs.height()) + ", has " + std::to_string(room.width()) + "x" +
               std::to_string(room.height());
    };
    auto plain = [](QString text) {
        // Drops the mark and keeps the character after it: "&Width:" becomes "Width:", and a
        // doubled "&&" becomes the single "&" that is shown.
        text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
        return text;
    };
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // A label with a picture has no text that could be cut.
        if (!label->pixmap().isNull())
            return std::string();
        // A QLabel treats "&" as a mnemonic mark only when it has a buddy; without one the sign is
        // drawn and has to be measured too.
        const QString shown = label->buddy() != nullptr ? plain(label->text()) : label->text();
        return cut(shown, label->contentsRect(), Qt::TextWordWrap);
    }
    QStyle* style = control->style();
    if (auto* push = qobject_cast<QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        // The style knows how much its bevel takes away, so the room comes from it and not from
        // the button's own size.
        const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        return cut(plain(push->text()), room, Qt::TextSingleLine);
    }
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        // The contents rectangle leaves out the check mark's square, so the text is measured
        // against what remains beside it.
        const QRect room = style->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        return cut(plain(box->text()), room, Qt::TextSingleLine);
    }
    if (auto* radio = qobject_cast<QRadioButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        const QRect room = style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        return cut(plain(radio->text()), room, Qt::TextSingleLine);
    }
    if (auto* group = qobject_cast<QGroupBox*>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        // The style has to be told that the box has both a title and a frame, as it places the
        // title in relation to the frame.
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.lineWidth = 1;
        const QRect room =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        // The label rectangle is as wide as the title itself and would not show a cut, so the room
        // is the box's width less the left inset on both sides: 200 wide with an inset of 8 leaves
        // 184.
        const int most = group->width() - 2 * room.left();
        return cut(group->title(), QRect(room.topLeft(), QSize(most, room.height())),
                   Qt::TextSingleLine);
    }
    // Other kinds, such as an edit, have no caption to check and count as whole.
    return std::string();
}

} // namespace

TEST(DialogFramework, NoTextOfAnyDialogIsCutWhateverFaceTheDialogFontResolvesTo)
{
    std::vector<const TDialogTemplate*> templates = {
        &kAboutDialog,
        &kDuplicateNameDialog,
        &kFormSetupDialog,
        &kCheckboxDialog,
        &kRadioDialog,
        &kSubmitDialog,
        &kResetDialog,
        &kPasswordDialog,
        &kHiddenDialog,
        &kMultilineTextDialog,
        &kTextDialog,
        &kImageSheetDialog,
        &kImageNamePage,
        &kImageLayoutPage,
        &kCreateTargetDialog,
        &kLinkWithinPageDialog,
        &kLinkToPageDialog,
        &kLinkToUrlDialog,
        &kLinkToEmailDialog,
        &kPageTitleDialog,
        &kDocumentInfoDialog,
        &kBackgroundImageDialog,
        &kPagePasswordDialog,
        &kPreferencesDialog,
        &kRulePropertiesDialog,
        &kListPropertiesDialog,
        &kInsertElementDialog,
        &kToPrintDialog,
        &kWebSiteURLDialog,
        &kPictureDialog,
        &VirtualKeyboardTemplate(),
    };
    // The dialogs that keep their templates to themselves.
    TFindReplaceDialog::TData record;
    for (auto kind : {TFindReplaceDialog::TKind::Find, TFindReplaceDialog::TKind::Replace}) {
        auto dialog = TFindReplaceDialog::Create(kind, record, [](const auto&) {});
        auto* widget = dynamic_cast<TDialog*>(dialog->Controls());
        ASSERT_NE(widget, nullptr);
        templates.push_back(&widget->Template());
    }
    templates.push_back(&TSpellDlg(nullptr, "wrod", {"word"}, "word").Template());
    // The dialog font as the program names it, and the faces fontconfig may
    // give instead: wider, taller, monospace.
    const struct {
        const char* face;
        int points;
    } fonts[] = {
        {kDialogFontFace, kDialogFontPoints},
        {"Liberation Sans", 8},
        {"Liberation Serif", 8},
        {"Liberation Mono", 8},
        {"DejaVu Sans", 8},
        {"DejaVu Sans", 11},
    };
    for (const auto& font : fonts) {
        for (const TDialogTemplate* original : templates) {
            // Works on a copy, since the templates are shared constants. Sizes are in dialog
            // units, so the controls grow or shrink with the font, and the question is whether the
            // texts still fit.
            TDialogTemplate t = *original;
            t.fontFace = font.face;
            t.pointSize = font.points;
            // A plain TDialog from the template, so what is measured is the template's own texts
            // and not what a dialog class fills in later.
            TDialog dialog(nullptr, t);
            SCOPED_TRACE(std::string(font.face) + " " + std::to_string(font.points) + ", dialog " +
                         std::to_string(t.id));
            // Direct children only: the inner widgets that Qt puts inside its own controls are not
            // controls of the template.
            for (QWidget* control :
                 dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                // The dialog is never shown, so isVisible() would be false for its controls and
                // nothing would be measured; isHidden() is true only for those hidden themselves.
                if (!control->isHidden()) {
                    EXPECT_EQ(CutText(control), "") << control->metaObject()->className();
                }
            }
        }
    }
}
