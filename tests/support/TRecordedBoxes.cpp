#include "TRecordedBoxes.h"

#include <utility>

TRecordedBoxes::TRecordedBoxes(std::deque<int> answers) : fAnswers(std::move(answers))
{
    fPrevious = SetMessageBoxHandler(
        [this](const std::string& text, const std::string& caption, unsigned type) {
            boxes.push_back({text, caption, type});
            if (fAnswers.empty())
                return DefaultMessageBoxAnswer(type);
            const int answer = fAnswers.front();
            fAnswers.pop_front();
            return answer;
        });
}

TRecordedBoxes::~TRecordedBoxes()
{
    SetMessageBoxHandler(fPrevious);
}
