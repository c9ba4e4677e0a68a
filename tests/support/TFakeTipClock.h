#pragma once
// A tool-tip clock that moves only when the test says so.

#include "shell/TTipClock.h"

class TFakeTipClock : public TTipClock
{
  public:
    long long Now() const override { return fNow; }
    void StartTimer(int milliseconds, std::function<void()> due) override;
    void KillTimer() override;

    // Moves the time on; a timer that falls due on the way fires (and may
    // start a new one, which fires too when it falls due within the rest).
    void Advance(int milliseconds);
    bool IsTimerRunning() const { return static_cast<bool>(fDue); }
    // The delay the running timer was started with, or -1.
    int PendingDelay() const { return fDue ? fDelay : -1; }

  private:
    long long fNow = 1000;
    long long fDueAt = 0;
    int fDelay = -1;
    std::function<void()> fDue;
};
