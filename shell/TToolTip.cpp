/*
 * Schedules, places and paints a one-line tip window driven by a single timer. SetTipText measures
 * the text and starts the show delay; TimerDue then shows the tip and starts the hide delay, and
 * its next call hides it through an empty SetTipText. fTimer mirrors whether a delay is pending.
 * The static ToolTipWindow names the tip that SetTipFont and SetTipStyle change.
 */
#include "shell/TToolTip.h"

#include "platform/qt/QtConvert.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>

int TipMouseMove = 0;
TToolTip* TToolTip::ToolTipWindow = nullptr;

TToolTip::TToolTip(int style, const QFont& font, std::unique_ptr<TTipClock> clock)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      fStyle(style), fFont(font), fClock(clock ? std::move(clock) : std::make_unique<TQtTipClock>())
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QString());
    qApp->installEventFilter(this);
    ToolTipWindow = this;
    create();
}

TToolTip::~TToolTip()
{
    KillTipTimer();
    qApp->removeEventFilter(this);
    // An older tip that goes must not unregister a newer one.
    if (ToolTipWindow == this)
        ToolTipWindow = nullptr;
}

QFont TToolTip::ToolTipFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(9);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

void TToolTip::SetTipText(const std::string& text)
{
    fText = text;
    setWindowTitle(ToQString(text));
    if (text.empty() || fEnabled == 0) {
        KillTipTimer();
        hide();
        fLastHideTick = fClock->Now();
        fHiddenSinceSchedule = true;
        return;
    }
    const long long now = fClock->Now();
    const QFontMetrics metrics(fFont);
    const QString shown = ToQString(text.substr(0, kMaxDrawnChars));
    fTipSize = TSize(metrics.horizontalAdvance(shown) + 5, metrics.height() + 4);
    hide();
    // With a hide at 1000 ms, a text at 1010 waits 150 ms and one at 1016 waits 600. The flag is
    // dropped below, so a second text without a hide in between gets the full delay.
    const bool sameMoment = fHiddenSinceSchedule && now - fLastHideTick < kSameTick;
    fClock->StartTimer(sameMoment ? kNextButtonDelay : kShowDelay, [this] { TimerDue(); });
    fTimer = kTimerId;
    fHiddenSinceSchedule = false;
}

void TToolTip::TimerDue()
{
    if (fTimer == 0)
        return;
    KillTipTimer();
    // One callback serves both delays; whether the tip is visible tells which one has run out.
    if (isVisible()) {
        SetTipText(std::string());
        return;
    }
    ShowTip();
    fClock->StartTimer(kHideDelay, [this] { TimerDue(); });
    fTimer = kTimerId;
}

void TToolTip::KillTipTimer()
{
    fClock->KillTimer();
    fTimer = 0;
}

void TToolTip::ShowTip()
{
    PlaceTip();
    show();
    update();
}

TRect TToolTip::TipRect(int style, const TPoint& cursor, const TSize& tipSize, const TRect& screen)
{
    // For a 60 by 17 tip on a 640 by 480 screen with style 0, a pointer at (630, 460) first gives
    // left 628, top 482, right 688, bottom 499. Then dx is -50 and dy -44, so the tip stands at
    // 578, 438, 638, 455, above the pointer.
    TRect r(cursor.x - 2, cursor.y + 22, cursor.x - 2 + tipSize.cx, cursor.y + 22 + tipSize.cy);
    if (style & kTipRounded)
        r = TRect(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
    int dx = 0;
    if (r.left < screen.left)
        dx = 2 - (r.left - screen.left);
    else if (r.right > screen.right)
        dx = -(r.right - screen.right + 2);
    const int dy = r.bottom > screen.bottom ? -44 : 0;
    r = TRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
    // The shadow's 4 pixels are added after the edge checks, which concern the tip alone.
    if (style & kTipShadow)
        r = TRect(r.left, r.top, r.right + 4, r.bottom + 4);
    return r;
}

void TToolTip::PlaceTip()
{
    const QPoint cursor = QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(cursor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const TRect area = screen ? ToTRect(screen->geometry()) : TRect(0, 0, 640, 480);
    setGeometry(ToQRect(TipRect(fStyle, ToTPoint(cursor), fTipSize, area)));
}

void TToolTip::SetTipFont(const QFont& font)
{
    // The measured size stays as it was until the next SetTipText.
    if (ToolTipWindow)
        ToolTipWindow->fFont = font;
}

void TToolTip::SetTipStyle(int style)
{
    if (ToolTipWindow)
        ToolTipWindow->fStyle = style;
}

bool TToolTip::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Qt passes a key to the window object as well as to the widget; counting widgets only avoids
    // handling it twice.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType())
        SetTipText(std::string());
    return QWidget::eventFilter(watched, event);
}

void TToolTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintTip(painter);
}

void TToolTip::PaintTip(QPainter& painter)
{
    QRect rc = rect();
    if (fStyle & kTipShadow) {
        // TipRect made the window 4 pixels larger for the shadow. A 60 by 17 tip has a 64 by 21
        // window: the shadow is 62 by 19 at offset (2, 2), and the second cut brings the body back
        // to 60 by 17.
        rc.adjust(0, 0, -2, -2);
        // A 50% grey checkerboard under the tip's shape, 2 pixels down and right.
        QBitmap checks(8, 8);
        checks.fill(Qt::color0);
        {
            // The inner block ends this painter before the bitmap goes into the brush.
            QPainter dots(&checks);
            dots.setPen(Qt::color1);
            for (int y = 0; y < 8; ++y)
                for (int x = (y % 2 == 0) ? 1 : 0; x < 8; x += 2)
                    dots.drawPoint(x, y);
        }
        QBrush shadow(QColor(0x80, 0x80, 0x80), checks);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        const QRect shadowRect = rc.translated(2, 2);
        if (fStyle & kTipRounded)
            painter.drawRoundedRect(shadowRect, rc.height() / 4.0, rc.height() / 4.0);
        else
            painter.drawRect(shadowRect);
        rc.adjust(0, 0, -2, -2);
    }
    // The window-frame colour of the old desktop: black.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(ToQColor(RGB(255, 255, 128)));
    // Qt's outline covers one pixel more at the right and bottom than the
    // old one did: draw it one pixel smaller.
    const QRect shape = rc.adjusted(0, 0, -1, -1);
    if (fStyle & kTipRounded)
        painter.drawRoundedRect(shape, rc.height() / 4.0, rc.height() / 4.0);
    else
        painter.drawRect(shape);
    painter.setFont(fFont);
    painter.setPen(Qt::black);
    painter.drawText(rc, Qt::AlignCenter | Qt::TextSingleLine,
                     ToQString(fText.substr(0, kMaxDrawnChars)));
}
