// The property-sheet framework driven through its real widgets on the
// offscreen platform: tabs, page switching by mouse and keys, the Tab key
// crossing between sheet and page, OK's check-then-store order, Cancel,
// help and scripted runs.
#include "support/TScriptedDialogs.h"

#include "dialogs/qt/TPropertyDialog.h"
#include "dialogs/qt/TPropertyPage.h"
#include "dialogs/qt/TPropertyTab.h"
#include "platform/THelpEngine.h"
#include "platform/qt/QtConvert.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace
{

const TDialogControl kSheetControls[] = {
    {1, TControlKind::DefPushButton, "OK", 90, 130, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 145, 130, 50, 14, 0},
};
const TDialogTemplate kSheet = {
    900, "Sheet",        kDialogFontFace, kDialogFontPoints,        0, 0, 200,
    150, kDlgModalFrame, kSheetControls,  std::size(kSheetControls)};

const TDialogControl kPageControls[] = {
    {-1, TControlKind::LText, "Name", 7, 7, 40, 8, 0},
    {101, TControlKind::Edit, "", 50, 7, 80, 12, 0},
    {102, TControlKind::Edit, "", 50, 25, 80, 12, 0},
};
const TDialogTemplate kPage = {901, "", kDialogFontFace, kDialogFontPoints,       0, 0, 180,
                               100, 0,  kPageControls,   std::size(kPageControls)};

// A page that records what the sheet asks of it into a shared log.
class TLogPage : public TPropertyPage
{
  public:
    TLogPage(const std::string& name, std::vector<std::string>& log)
        : TPropertyPage(kPage), fName(name), fLog(log)
    {
    }
    bool refuseCheck = false;
    bool refuseApply = false;

    void PageActivated() override { fLog.push_back(fName + " activated"); }
    bool CanApply() override
    {
        fLog.push_back(fName + " check");
        if (refuseCheck)
            SelectThisPage();
        return !refuseCheck;
    }
    bool Apply() override
    {
        fLog.push_back(fName + " apply");
        return !refuseApply;
    }

  private:
    std::string fName;
    std::vector<std::string>& fLog;
};

class PropertySheetTest : public ::testing::Test
{
  protected:
    // A sheet with pages A, B (added disabled) and C.
    void SetUp() override
    {
        sheet = new TPropertyDialog(nullptr, kSheet, 0x0008);
        a = new TLogPage("A", log);
        b = new TLogPage("B", log);
        c = new TLogPage("C", log);
        sheet->AddPage("&First", a, 1);
        sheet->AddPage("Hidden", b, 0);
        sheet->AddPage("Se&cond", c, 1);
    }
    void TearDown() override { delete sheet; }

    void Show()
    {
        sheet->Open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        sheet->activateWindow();
        QApplication::processEvents();
    }
    QTabBar* Strip() { return sheet->GetTab()->Strip(); }
    int Current() { return sheet->GetTab()->GetCurrent(); }
    // A key as the user types it: to the widget that has the focus.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = sheet->focusWidget() != nullptr ? sheet->focusWidget() : sheet;
        QTest::keyClick(target, key, mods);
    }

    std::vector<std::string> log;
    TPropertyDialog* sheet = nullptr;
    TLogPage *a = nullptr, *b = nullptr, *c = nullptr;
};

} // namespace

TEST_F(PropertySheetTest, OnlyEnabledEntriesGetTabsAndTheFirstIsShown)
{
    EXPECT_EQ(a->GetIndex(), 0);
    EXPECT_EQ(c->GetIndex(), 2);
    EXPECT_EQ(a->GetSheet(), sheet);
    Show();
    ASSERT_EQ(Strip()->count(), 2);
    EXPECT_EQ(Strip()->tabText(1), QStringLiteral("Se&cond"));
    EXPECT_EQ(Current(), 0);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(log, (std::vector<std::string>{"A activated"}));
    // The strip has the focus; the pages lie in the page area below it.
    EXPECT_EQ(sheet->focusWidget(), Strip());
    const TRect area = sheet->GetTab()->PageRect();
    EXPECT_EQ(a->geometry(), QRect(area.left, area.top, area.Width(), area.Height()));
    EXPECT_GE(area.top, sheet->GetTab()->StripHeight());
    // The tab ends 6 pixels above OK.
    EXPECT_EQ(sheet->GetTab()->geometry().bottom() + 1, sheet->Control(1)->y() - 6);
    EXPECT_EQ(sheet->GetTab()->geometry().left(), 8);
}

TEST_F(PropertySheetTest, MouseAndKeysTurnThePages)
{
    Show();
    QTest::mouseClick(Strip(), Qt::LeftButton, {}, Strip()->tabRect(1).center());
    EXPECT_EQ(Current(), 2);
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(a->isVisible());

    // Ctrl+PgDn from inside a page wraps from the last page to the first,
    // passing over the disabled entry.
    c->Control(101)->setFocus();
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(Current(), 0);
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(Current(), 2);

    // On the strip PgUp, Left and Up step back, PgDn, Right and Down forward.
    Strip()->setFocus();
    const std::vector<std::pair<Qt::Key, int>> steps = {
        {Qt::Key_PageUp, 0}, {Qt::Key_PageUp, 2}, {Qt::Key_Right, 0},
        {Qt::Key_Down, 2},   {Qt::Key_Left, 0},   {Qt::Key_Up, 2},
    };
    for (const auto& [key, expected] : steps) {
        Key(key);
        EXPECT_EQ(Current(), expected) << "key " << key;
    }
    // Alt with a title's mnemonic, from inside the current page.
    c->Control(101)->setFocus();
    Key(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(Current(), 0);
    Key(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(Current(), 2);
    // Mnemonics select the first enabled entry marking the letter.
    EXPECT_TRUE(sheet->GetTab()->MatchMnemonic('f'));
    EXPECT_EQ(Current(), 0);
    EXPECT_TRUE(sheet->GetTab()->MatchMnemonic('C'));
    EXPECT_EQ(Current(), 2);
    EXPECT_FALSE(sheet->GetTab()->MatchMnemonic('h'));
    EXPECT_EQ(Current(), 2);
}

TEST_F(PropertySheetTest, TabCrossesBetweenSheetAndPage)
{
    Show();
    QWidget* strip = Strip();
    QWidget* ok = sheet->Control(1);
    QWidget* cancel = sheet->Control(2);
    QWidget* first = a->Control(101);
    QWidget* last = a->Control(102);
    // Forward: strip, OK, Cancel, the page's controls, back to the strip.
    const std::vector<QWidget*> forward = {ok, cancel, first, last, strip};
    for (QWidget* expected : forward) {
        Key(Qt::Key_Tab);
        EXPECT_EQ(sheet->focusWidget(), expected);
    }
    // Backward from the strip to the page's last control, and on round.
    const std::vector<QWidget*> backward = {last, first, cancel, ok, strip};
    for (QWidget* expected : backward) {
        Key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(sheet->focusWidget(), expected);
    }
    // An edit reached by Tab has all its text selected.
    a->SetControlText(101, "abc");
    cancel->setFocus();
    Key(Qt::Key_Tab);
    EXPECT_EQ(static_cast<QLineEdit*>(first)->selectedText(), QStringLiteral("abc"));
}

TEST_F(PropertySheetTest, OkChecksEveryPageBeforeAnyIsStored)
{
    Show();
    c->refuseCheck = true;
    log.clear();
    static_cast<QPushButton*>(sheet->Control(1))->click();
    // The refusing page is current and nothing was stored.
    EXPECT_EQ(log, (std::vector<std::string>{"A check", "B check", "C check", "C activated"}));
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(sheet->EndCode(), 0);
    EXPECT_TRUE(sheet->isVisible());

    // A page refusing to store stops the pages after it.
    c->refuseCheck = false;
    b->refuseApply = true;
    log.clear();
    sheet->SheetOk();
    EXPECT_EQ(log,
              (std::vector<std::string>{"A check", "B check", "C check", "A apply", "B apply"}));
    EXPECT_EQ(sheet->EndCode(), 0);

    b->refuseApply = false;
    log.clear();
    sheet->SheetOk();
    EXPECT_EQ(log, (std::vector<std::string>{"A check", "B check", "C check", "A apply", "B apply",
                                             "C apply"}));
    EXPECT_EQ(sheet->EndCode(), 1);
}

TEST_F(PropertySheetTest, EnterAndEscapeInAPageEndTheSheet)
{
    Show();
    a->Control(101)->setFocus();
    log.clear();
    Key(Qt::Key_Escape);
    EXPECT_EQ(sheet->EndCode(), 2);
    EXPECT_TRUE(log.empty()); // Cancel stores nothing

    Show();
    a->Control(102)->setFocus();
    Key(Qt::Key_Return);
    EXPECT_EQ(sheet->EndCode(), 1);
    EXPECT_EQ(log.back(), "C apply");
}

TEST_F(PropertySheetTest, F1InASheetOrAPageOpensTheHelp)
{
    std::vector<unsigned> calls;
    THelpHandler previous = SetHelpHandler(
        [&](const std::string&, unsigned command, unsigned long, const std::string&) {
            calls.push_back(command);
            return true;
        });
    Show();
    a->Control(101)->setFocus();
    Key(Qt::Key_F1);
    Strip()->setFocus();
    Key(Qt::Key_F1);
    SetHelpHandler(previous);
    EXPECT_EQ(calls, (std::vector<unsigned>{HELP_CONTENTS, HELP_CONTENTS}));
    EXPECT_EQ(sheet->EndCode(), 0);
}

TEST_F(PropertySheetTest, AScriptReachesThePagesControls)
{
    TScriptedDialogs script;
    script.Then([&](TDialogControls& dialog) {
        EXPECT_EQ(dialog.DialogId(), 900);
        dialog.SetControlText(101, "typed");
        EXPECT_EQ(dialog.GetControlText(101), "typed");
        EXPECT_EQ(dialog.GetControlText(2), "Cancel"); // the sheet's own
        return dialog.Press(1);
    });
    EXPECT_EQ(sheet->Execute(), 1);
    EXPECT_EQ(a->GetControlText(101), "typed");
    EXPECT_EQ(c->GetControlText(101), "");
    // The page windows went with the run; the pages stay.
    EXPECT_FALSE(a->HasPageWindow());
    EXPECT_EQ(sheet->GetPageCount(), 3);
}

TEST(PropertySheet, ASheetWithoutPagesRunsAsAPlainDialog)
{
    TPropertyDialog sheet(nullptr, kSheet, 0x0008);
    sheet.Open();
    EXPECT_EQ(sheet.GetTab(), nullptr);
    EXPECT_EQ(sheet.GetPageCount(), 0);
    EXPECT_EQ(sheet.GetPage(-1), nullptr);
    sheet.NextPage(); // does nothing
    EXPECT_EQ(sheet.Press(1), 1);
}

namespace
{
// A label whose text needs about twice the width its template gives it.
const TDialogControl kCrowdedControls[] = {
    {-1, TControlKind::LText, "A label text far too long for its room", 7, 7, 90, 8, 0},
};
const TDialogTemplate kCrowdedPage = {
    902, "", kDialogFontFace,  kDialogFontPoints,          0, 0, 180,
    100, 0,  kCrowdedControls, std::size(kCrowdedControls)};
} // namespace

TEST(PropertySheet, APageThatGrewToShowItsTextsWidensTheSheetAsMuch)
{
    TPropertyDialog sheet(nullptr, kSheet, 0x0008);
    const TSize before = sheet.BaseUnits();
    auto* page = new TPropertyPage(kCrowdedPage);
    ASSERT_GT(page->BaseUnits().cx, before.cx);
    sheet.AddPage("Crowded", page, 1);
    EXPECT_EQ(sheet.BaseUnits(), page->BaseUnits());
    const TRect client = sheet.MapDialogRect(TRect(0, 0, kSheet.cx, kSheet.cy));
    EXPECT_EQ(sheet.size(), QSize(client.Width(), client.Height()));
    EXPECT_EQ(sheet.Control(2)->geometry(),
              ToQRect(sheet.MapDialogRect(TRect(TPoint(145, 130), TSize(50, 14)))));
    sheet.Open();
    EXPECT_EQ(sheet.Press(2), 2);
}

TEST(PropertySheet, PagesMadeOnlyWhileCurrentAreStoredWhenLeft)
{
    std::vector<std::string> log;
    TPropertyDialog sheet(nullptr, kSheet, 0x0008 | 0x0080);
    auto* a = new TLogPage("A", log);
    auto* b = new TLogPage("B", log);
    sheet.AddPage("A", a, 1);
    sheet.AddPage("B", b, 1);
    sheet.Open();
    EXPECT_TRUE(a->HasPageWindow());
    EXPECT_FALSE(b->HasPageWindow());
    sheet.SelectPage(1);
    EXPECT_FALSE(a->HasPageWindow());
    EXPECT_TRUE(b->HasPageWindow());
    EXPECT_EQ(log, (std::vector<std::string>{"A activated", "A apply", "B activated"}));
    // OK stores only the page that has a window.
    log.clear();
    sheet.SheetOk();
    EXPECT_EQ(log, (std::vector<std::string>{"A check", "B check", "B apply"}));
}

TEST(PropertySheet, TabWidthsAndStripHeight)
{
    std::vector<std::string> log;
    TPropertyDialog sheet(nullptr, kSheet, 0x0008);
    sheet.AddPage("W", new TLogPage("A", log), 1);
    sheet.AddPage("A rather long title for one tab", new TLogPage("B", log), 1);
    TPropertyTab* tab = sheet.GetTab();
    QFont bold = tab->font();
    bold.setWeight(QFont::Bold);
    const QFontMetrics metrics(bold);
    EXPECT_EQ(tab->GetEntry(0).fWidth, 64); // never below the minimum
    EXPECT_EQ(tab->GetEntry(1).fWidth,
              metrics.horizontalAdvance(QStringLiteral("A rather long title for one tab")) + 7);
    EXPECT_EQ(tab->StripHeight(),
              std::max(metrics.boundingRect(QStringLiteral("(|&y#")).height(), metrics.height()) +
                  10);
    tab->SetMinTabWidth(90);
    EXPECT_EQ(tab->GetEntry(0).fWidth, 90);
    tab->SetMinTabWidth(0);
    EXPECT_EQ(tab->GetEntry(0).fWidth, 64);
}
