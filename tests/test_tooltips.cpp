// The tool tip's delays, place and text, and the hints of the tool bar and the
// status bar that feed it.

#include "document/TAppServices.h"
#include "resources/CommandIds.h"
#include "resources/TStringTable.h"
#include "settings/TAppData.h"
#include "shell/TTipControlBar.h"
#include "shell/TToolTip.h"
#include "shell/kvadTipStatusBar.h"
#include "support/TFakeTipClock.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMainWindow>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

class ToolTips : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        auto clock = std::make_unique<TFakeTipClock>();
        fClock = clock.get();
        fTip = std::make_unique<TToolTip>(0, TToolTip::ToolTipFont(), std::move(clock));
    }

    TFakeTipClock* fClock = nullptr;
    std::unique_ptr<TToolTip> fTip;
};

// A main window with the tip's tool bar and status bar, as the application builds them.
class TipBars : public ToolTips
{
  protected:
    void SetUp() override
    {
        ToolTips::SetUp();
        fFrame = std::make_unique<QMainWindow>();
        fBar = new TTipControlBar(fTip.get(), fFrame.get());
        for (int command : {CM_FILENEW, CM_FILEOPEN, CM_FILESAVE})
            fBar->AddButton(command, false)->SetEnabled(true);
        fBar->AddSeparator();
        fFrame->addToolBar(fBar);
        fStatus = new kvadTipStatusBar(fTip.get(), 0, fFrame.get());
        fFrame->setStatusBar(fStatus);
        // The real pointer stays off the bar: only the test's moves count.
        fFrame->move(0, 0);
        QCursor::setPos(700, 500);
        fFrame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fFrame.get()));
        QCoreApplication::processEvents();
        fTip->SetTipText(std::string());
        fStatus->SetText(std::string());
        fClock->Advance(1000);
    }
    void TearDown() override { fFrame.reset(); }

    void Enter(int command)
    {
        QToolButton* button = fBar->ButtonWidget(command);
        QEnterEvent enter(QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)),
                          button->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(button, &enter);
    }
    void Leave(int command)
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(fBar->ButtonWidget(command), &leave);
    }
    static std::string StatusPart(int command)
    {
        const std::string hint = LoadResString(command);
        return hint.substr(0, hint.find('\n'));
    }
    static std::string TipPart(int command)
    {
        const std::string hint = LoadResString(command);
        return hint.substr(hint.find('\n') + 1);
    }

    std::unique_ptr<QMainWindow> fFrame;
    TTipControlBar* fBar = nullptr;
    kvadTipStatusBar* fStatus = nullptr;
};

} // namespace

TEST_F(ToolTips, ShowsAfterTheDelayBesideThePointerAndHidesFiveSecondsLater)
{
    QCursor::setPos(300, 200);
    const QPoint cursor = QCursor::pos();
    fTip->SetTipText("Save");
    EXPECT_EQ(fClock->PendingDelay(), 600);
    fClock->Advance(599);
    EXPECT_FALSE(fTip->isVisible());
    fClock->Advance(1);
    ASSERT_TRUE(fTip->isVisible());
    EXPECT_EQ(fTip->GetTipText(), "Save");
    EXPECT_EQ(fTip->windowTitle().toStdString(), "Save");
    // 22 pixels below the pointer, 2 to its left, the text's size plus 5 by 4.
    const QFontMetrics metrics(TToolTip::ToolTipFont());
    EXPECT_EQ(fTip->geometry(), QRect(cursor.x() - 2, cursor.y() + 22,
                                      metrics.horizontalAdvance("Save") + 5, metrics.height() + 4));
    EXPECT_EQ(fClock->PendingDelay(), 5000);
    fClock->Advance(4999);
    EXPECT_TRUE(fTip->isVisible());
    fClock->Advance(1);
    EXPECT_FALSE(fTip->isVisible());
    EXPECT_FALSE(fClock->IsTimerRunning());
    EXPECT_FALSE(fTip->IsTimerRunning());
}

TEST_F(ToolTips, ATipRightAfterAHiddenOneWaitsOnly150Milliseconds)
{
    fTip->SetTipText("Open");
    fClock->Advance(600);
    ASSERT_TRUE(fTip->isVisible());
    // From one button straight to the next: hidden and scheduled in one moment.
    fTip->SetTipText(std::string());
    fTip->SetTipText("Save");
    EXPECT_FALSE(fTip->isVisible());
    EXPECT_EQ(fClock->PendingDelay(), 150);
    fClock->Advance(150);
    EXPECT_TRUE(fTip->isVisible());
    // A pause before the next button brings the full delay back.
    fTip->SetTipText(std::string());
    fClock->Advance(1000);
    fTip->SetTipText("New");
    EXPECT_EQ(fClock->PendingDelay(), 600);
    // A new text while one is pending waits the full delay again, not 150.
    fTip->SetTipText("Open");
    EXPECT_EQ(fClock->PendingDelay(), 600);
}

TEST_F(ToolTips, AnyKeyHidesTheTipAndCancelsAPendingOne)
{
    QWidget target;
    target.show();
    fTip->SetTipText("Save");
    fClock->Advance(600);
    ASSERT_TRUE(fTip->isVisible());
    QTest::keyClick(&target, Qt::Key_A);
    EXPECT_FALSE(fTip->isVisible());
    fTip->SetTipText("Save");
    QTest::keyClick(&target, Qt::Key_Shift);
    EXPECT_FALSE(fClock->IsTimerRunning());
    fClock->Advance(10000);
    EXPECT_FALSE(fTip->isVisible());
}

TEST(ToolTipPlace, KeptInsideTheScreen)
{
    const TRect screen(0, 0, 800, 600);
    const TSize size(40, 17);
    struct Row {
        int style;
        TPoint cursor;
        TRect expected;
    } rows[] = {
        {0, {100, 100}, {98, 122, 138, 139}},           // beside the pointer
        {0, {1, 100}, {2, 122, 42, 139}},               // moved right: 2 inside the left edge
        {0, {790, 100}, {758, 122, 798, 139}},          // ends 2 pixels inside the right edge
        {0, {100, 590}, {98, 568, 138, 585}},           // 44 pixels higher near the bottom
        {kTipRounded, {100, 100}, {97, 121, 139, 140}}, // a pixel more on every side
        {kTipShadow, {100, 100}, {98, 122, 142, 143}},  // room for the shadow
    };
    for (const Row& row : rows) {
        const TRect r = TToolTip::TipRect(row.style, row.cursor, size, screen);
        EXPECT_EQ(r.left, row.expected.left) << row.cursor.x << "," << row.cursor.y;
        EXPECT_EQ(r.top, row.expected.top) << row.cursor.x << "," << row.cursor.y;
        EXPECT_EQ(r.right, row.expected.right) << row.cursor.x << "," << row.cursor.y;
        EXPECT_EQ(r.bottom, row.expected.bottom) << row.cursor.x << "," << row.cursor.y;
    }
}

TEST_F(ToolTips, DrawsAtMost49CharactersOnLightYellow)
{
    const std::string longText(60, 'W');
    fTip->SetTipText(longText);
    const QFontMetrics metrics(TToolTip::ToolTipFont());
    EXPECT_EQ(fTip->TipSize().cx, metrics.horizontalAdvance(QString(49, 'W')) + 5);
    fClock->Advance(600);
    const QImage image = fTip->grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black)); // the frame
    EXPECT_EQ(image.pixelColor(1, 1), QColor(255, 255, 128));
}

TEST_F(TipBars, PointerOnAButtonShowsItsHintAndLaterItsTip)
{
    Enter(CM_FILESAVE);
    EXPECT_EQ(fStatus->GetText(), StatusPart(CM_FILESAVE));
    EXPECT_FALSE(fTip->isVisible());
    EXPECT_EQ(fClock->PendingDelay(), 600);
    fClock->Advance(600);
    ASSERT_TRUE(fTip->isVisible());
    EXPECT_EQ(fTip->GetTipText(), TipPart(CM_FILESAVE));
    // Straight on to the next button: its tip after 150 ms.
    Leave(CM_FILESAVE);
    Enter(CM_FILEOPEN);
    EXPECT_FALSE(fTip->isVisible());
    EXPECT_EQ(fStatus->GetText(), StatusPart(CM_FILEOPEN));
    EXPECT_EQ(fClock->PendingDelay(), 150);
    fClock->Advance(150);
    EXPECT_TRUE(fTip->isVisible());
    EXPECT_EQ(fTip->GetTipText(), TipPart(CM_FILEOPEN));
    // Off the buttons: the tip and the status text go.
    Leave(CM_FILEOPEN);
    EXPECT_FALSE(fTip->isVisible());
    EXPECT_EQ(fStatus->GetText(), "");
}

TEST_F(TipBars, AClickOrAMoveOverAnEmptyPartHidesTheTip)
{
    Enter(CM_FILENEW);
    fClock->Advance(600);
    ASSERT_TRUE(fTip->isVisible());
    QTest::mousePress(fBar->ButtonWidget(CM_FILENEW), Qt::LeftButton);
    EXPECT_FALSE(fTip->isVisible());
    QTest::mouseRelease(fBar->ButtonWidget(CM_FILENEW), Qt::LeftButton);

    Enter(CM_FILENEW);
    fClock->Advance(600);
    ASSERT_TRUE(fTip->isVisible());
    const QPoint empty(fBar->width() - 3, fBar->height() / 2);
    ASSERT_EQ(fBar->childAt(empty), nullptr);
    QMouseEvent move(QEvent::MouseMove, QPointF(empty), fBar->mapToGlobal(QPointF(empty)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(fBar, &move);
    EXPECT_FALSE(fTip->isVisible());
}

TEST_F(TipBars, HintsFromElsewhereNeverTouchTheTip)
{
    // A hint without a tip part shows wholly in the status bar.
    fStatus->SetHintText("Status only");
    EXPECT_EQ(fStatus->GetText(), "Status only");
    EXPECT_FALSE(fClock->IsTimerRunning());
    // A menu's hint changes the status text, not the tip.
    Enter(CM_FILESAVE);
    fClock->Advance(600);
    ASSERT_TRUE(fTip->isVisible());
    fStatus->SetHintText("Opens a file\nOpen");
    EXPECT_EQ(fStatus->GetText(), "Opens a file");
    EXPECT_TRUE(fTip->isVisible());
    EXPECT_EQ(fTip->GetTipText(), TipPart(CM_FILESAVE));
    // An empty hint clears both.
    fStatus->SetHintText(std::string());
    EXPECT_FALSE(fTip->isVisible());
    EXPECT_EQ(fStatus->GetText(), "");
}

TEST_F(TipBars, HintModesFollowTheToolTipSetting)
{
    // Setting 50 on: mode 2, as the main window sets it; off: mode 1.
    struct Row {
        int useToolTips;
        TBasicTipControlBar::THintMode mode;
    } rows[] = {{1, TBasicTipControlBar::EnterHints}, {0, TBasicTipControlBar::PressHints}};
    for (const Row& row : rows) {
        TAppData::Set(sidUseToolTips, row.useToolTips);
        fBar->SetHintMode(TAppData::Get(sidUseToolTips) != 0 ? TTipControlBar::EnterHints
                                                             : TTipControlBar::PressHints);
        EXPECT_EQ(fBar->GetHintMode(), row.mode);
    }
    // Mode 1: entering shows nothing; the hint stands only while the button
    // is held, and no tip comes.
    fStatus->SetText(std::string());
    Enter(CM_FILEOPEN);
    EXPECT_EQ(fStatus->GetText(), "");
    EXPECT_FALSE(fClock->IsTimerRunning());
    QTest::mousePress(fBar->ButtonWidget(CM_FILEOPEN), Qt::LeftButton);
    EXPECT_EQ(fStatus->GetText(), StatusPart(CM_FILEOPEN));
    EXPECT_FALSE(fClock->IsTimerRunning());
    QTest::mouseRelease(fBar->ButtonWidget(CM_FILEOPEN), Qt::LeftButton);
    EXPECT_EQ(fStatus->GetText(), "");
    fClock->Advance(10000);
    EXPECT_FALSE(fTip->isVisible());
    TAppData::Set(sidUseToolTips, 1);
}
