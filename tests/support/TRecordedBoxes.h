#pragma once
// Message boxes for tests: while an object of this class lives, every message
// box is recorded and answered by the next scripted answer, or by its default
// button once the script is spent. The handler that was installed before
// comes back when the object goes.

#include "platform/MessageBox.h"

#include <deque>
#include <string>
#include <vector>

struct TBox {
    std::string text;
    std::string caption;
    unsigned type;
};

class TRecordedBoxes
{
  public:
    explicit TRecordedBoxes(std::deque<int> script = {});
    ~TRecordedBoxes();
    TRecordedBoxes(const TRecordedBoxes&) = delete;
    TRecordedBoxes& operator=(const TRecordedBoxes&) = delete;

    std::vector<TBox> boxes;
    // What the next boxes answer, first first; a test may set it at any time.
    std::deque<int> answers;

  private:
    TMessageBoxHandler fPrevious;
};
