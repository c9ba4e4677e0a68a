#pragma once
// The small yellow tip window shown beside the mouse pointer when it rests on
// a tool-bar button. It never takes the focus and shows one line.
//
// SetTipText with a text schedules the tip: it shows 600 ms later (150 ms
// when the previous tip was hidden in the same moment, that is while the
// pointer moved straight from one button to the next) and hides itself
// 5000 ms after it appeared. An empty text, any key pressed or released in
// the program, a click on a tip bar or the pointer over an empty part of a
// bar hides it at once and cancels a pending one.

#include "platform/Types.h"
#include "shell/TTipClock.h"

#include <QFont>
#include <QWidget>

#include <memory>
#include <string>

class QPainter;

// Bits of the tip's style. The application passes 0: a plain rectangle
// without shadow, and a tool bar that never floats.
enum : int {
    kTipRounded = 1,
    kTipShadow = 2,
    kTipFloatingToolBox = 4,
};

// 1 only while a tip bar handles a pointer move: the hints set meanwhile
// feed the tip; hints from anywhere else (menus, elements) never do.
extern int TipMouseMove;

class TToolTip : public QWidget
{
    Q_OBJECT
  public:
    // clock: the time source of the delays; null takes the program's clock.
    TToolTip(int style, const QFont& font, std::unique_ptr<TTipClock> clock = nullptr);
    ~TToolTip() override;

    // The tip's font: "MS Sans Serif", 9 pixels high, normal weight.
    static QFont ToolTipFont();

    // text in code page 1252; empty hides the tip.
    void SetTipText(const std::string& text);
    std::string GetTipText() const { return fText; }
    // Places the tip beside the pointer, shows it without activating it.
    void ShowTip();
    void PlaceTip();
    void KillTipTimer();

    // Where the tip stands for the pointer at cursor (screen pixels): 22
    // pixels below it and 2 to its left, kept 2 pixels inside the screen's
    // left and right edges, and 44 pixels higher when it would leave the
    // bottom edge.
    static TRect TipRect(int style, const TPoint& cursor, const TSize& tipSize,
                         const TRect& screen);

    // The size for the current text: its extent plus 5 by 4 pixels.
    TSize TipSize() const { return fTipSize; }
    bool IsTimerRunning() const { return fTimer != 0; }
    bool IsEnabled() const { return fEnabled != 0; }
    int GetStyle() const { return fStyle; }

    // The tip constructed last (the application's), or null.
    static TToolTip* GetToolTip() { return ToolTipWindow; }
    static void SetTipFont(const QFont& font);
    static void SetTipStyle(int style);

    // At most this many characters of the text are drawn.
    static constexpr int kMaxDrawnChars = 49;

  protected:
    void paintEvent(QPaintEvent* event) override;
    // Stands in for the thread's keyboard hook: every key event of the
    // program hides the tip, and goes on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void TimerDue();
    void PaintTip(QPainter& painter);

    static constexpr int kTimerId = 1000;
    static constexpr int kShowDelay = 600;
    static constexpr int kNextButtonDelay = 150;
    static constexpr int kHideDelay = 5000;
    // The old tick counter moved in steps of about 16 ms; a hide and a new
    // text within one step count as one moment.
    static constexpr long long kSameTick = 16;

    static TToolTip* ToolTipWindow;

    int fStyle;
    QFont fFont;
    int fTimer = 0; // kTimerId while the timer runs
    int fEnabled = 1;
    TSize fTipSize;
    std::string fText;
    std::unique_ptr<TTipClock> fClock;
    // When the tip was last hidden; unset once a new tip is scheduled.
    long long fLastHideTick = 0;
    bool fHiddenSinceSchedule = false;
};
