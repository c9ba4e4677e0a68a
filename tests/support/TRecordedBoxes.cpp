/*
 * Swaps in a message box handler that logs each box before it picks the answer.
 */
#include "TRecordedBoxes.h"

#include <utility>

TRecordedBoxes::TRecordedBoxes(std::deque<int> script) : answers(std::move(script))
{
    // The handler captures this, so it must not outlive the object; the destructor takes it out
    // again.
    fPrevious = SetMessageBoxHandler(
        [this](const std::string& text, const std::string& caption, unsigned type) {
            boxes.push_back({text, caption, type});
            if (answers.empty())
                return DefaultMessageBoxAnswer(type);
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
}

TRecordedBoxes::~TRecordedBoxes()
{
    SetMessageBoxHandler(fPrevious);
}
