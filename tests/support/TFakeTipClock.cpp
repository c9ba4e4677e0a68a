/*
 * Holds at most one timer, and Advance stops the time at each due moment, so a callback sees
 * exactly that time.
 */
#include "TFakeTipClock.h"

void TFakeTipClock::StartTimer(int milliseconds, std::function<void()> due)
{
    fDue = std::move(due);
    fDelay = milliseconds;
    fDueAt = fNow + milliseconds;
}

void TFakeTipClock::KillTimer()
{
    fDue = nullptr;
    fDelay = -1;
}

void TFakeTipClock::Advance(int milliseconds)
{
    const long long end = fNow + milliseconds;
    while (fDue && fDueAt <= end) {
        fNow = fDueAt;
        // Cleared before the call, so that a timer started inside due survives.
        std::function<void()> due = std::move(fDue);
        fDue = nullptr;
        fDelay = -1;
        due();
    }
    fNow = end;
}
