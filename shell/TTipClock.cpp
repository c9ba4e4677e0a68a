/*
 * Runs the tip's delays on Qt: an elapsed timer started at construction gives the time, and one
 * single-shot timer calls the stored callback, which is held only while a call is pending.
 */
#include "shell/TTipClock.h"

#include <QElapsedTimer>
#include <QTimer>

TQtTipClock::TQtTipClock()
    : fElapsed(std::make_unique<QElapsedTimer>()), fTimer(std::make_unique<QTimer>())
{
    fElapsed->start();
    fTimer->setSingleShot(true);
    QObject::connect(fTimer.get(), &QTimer::timeout, [this] {
        // The callback may start the timer again; take it first.
        std::function<void()> due = std::move(fDue);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        fDue = nullptr;
        if (due)
            due();
    });
}

TQtTipClock::~TQtTipClock() = default;

long long TQtTipClock::Now() const
{
    return fElapsed->elapsed();
}

void TQtTipClock::StartTimer(int milliseconds, std::function<void()> due)
{
    fDue = std::move(due);
    fTimer->start(milliseconds);
}

void TQtTipClock::KillTimer()
{
    fTimer->stop();
    fDue = nullptr;
}
