#pragma once
// The time source and the one timer of the tool tip. The tip's delays (600 ms
// before it shows, 150 ms from one button straight to the next, 5000 ms
// before it hides) run on this interface, so that tests can advance a fake
// clock instead of waiting.

#include <functional>
#include <memory>

class QElapsedTimer;
class QTimer;

class TTipClock
{
  public:
    virtual ~TTipClock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual long long Now() const = 0;
    // Calls due once, milliseconds from now, unless killed first. Starting
    // again replaces the timer that runs.
    virtual void StartTimer(int milliseconds, std::function<void()> due) = 0;
    virtual void KillTimer() = 0;
};

// The clock of the running program: a monotonic clock and a single-shot QTimer.
class TQtTipClock : public TTipClock
{
  public:
    TQtTipClock();
    ~TQtTipClock() override;
    long long Now() const override;
    void StartTimer(int milliseconds, std::function<void()> due) override;
    void KillTimer() override;

  private:
    std::unique_ptr<QElapsedTimer> fElapsed;
    std::unique_ptr<QTimer> fTimer;
    std::function<void()> fDue;
};
