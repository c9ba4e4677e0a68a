/*
 * Checks the text of edit fields in two stages: a lenient test for text still being typed and a
 * final test for the finished text. Each final test builds on the typing test and adds what only
 * complete text can satisfy, such as a range or a full length. Valid joins the final test to the
 * message box that reports a refusal.
 */
#include "platform/TValidator.h"

#include "platform/MessageBox.h"
#include "resources/TStringTable.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

bool TValidator::Valid(const std::string& text)
{
    if (IsValid(text))
        return true;
    Error();
    return false;
}

TRangeValidator::TRangeValidator(long minimum, long maximum) : fMin(minimum), fMax(maximum) {}

bool TRangeValidator::IsValidInput(const std::string& text) const
{
    // The range is not tested here, because an unfinished number may lie outside it: with 100 to
    // 200, the user has to pass through "1" and "15" to reach "150".
    for (char c : text) {
        if ((c >= '0' && c <= '9') || c == '+')
            continue;
        if (c == '-' && fMin < 0)
            continue;
        return false;
    }
    return true;
}

long TRangeValidator::ValueOf(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

bool TRangeValidator::IsValid(const std::string& text) const
{
    if (!IsValidInput(text))
        return false;
    // Empty text reads as 0, so it is accepted only when the range includes 0; with 1 to 10 it is
    // refused.
    long value = ValueOf(text);
    return value >= fMin && value <= fMax;
}

void TRangeValidator::Error()
{
    ShowMessageBox("Value is not in the range " + std::to_string(fMin) + " to " +
                       std::to_string(fMax) + ".",
                   "", MB_OK | MB_ICONEXCLAMATION);
}

TFilterValidator::TFilterValidator(const std::string& characters) : fCharacters(characters) {}

bool TFilterValidator::IsValidInput(const std::string& text) const
{
    // Empty text has no offending character and passes. With an empty set, any other text fails.
    return text.find_first_not_of(fCharacters) == std::string::npos;
}

bool TFilterValidator::IsValid(const std::string& text) const
{
    return IsValidInput(text);
}

void TFilterValidator::Error()
{
    ShowMessageBox("Invalid character in input", "", MB_OK | MB_ICONEXCLAMATION);
}

namespace
{
bool FitsPictureCharacter(char picture, char c)
{
    switch (picture) {
    case '#':
        return c >= '0' && c <= '9';
    case '?':
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    case '@':
        return true;
    default:
        return c == picture;
    }
}

// "Input does not conform to picture:\n\"%s\""
constexpr int kPictureMessage = 32520;
} // namespace

TPXPictureValidator::TPXPictureValidator(const std::string& picture) : fPicture(picture) {}

bool TPXPictureValidator::IsValidInput(const std::string& text) const
{
    // This test also keeps fPicture[i] in range in the loop below.
    if (text.size() > fPicture.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!FitsPictureCharacter(fPicture[i], text[i]))
            return false;
    return true;
}

bool TPXPictureValidator::IsValid(const std::string& text) const
{
    // With the picture "##-?", "12-" may stand while typing but is refused here; "12-a" passes
    // both tests.
    return text.empty() || (text.size() == fPicture.size() && IsValidInput(text));
}

void TPXPictureValidator::Error()
{
    const std::string format = LoadResString(kPictureMessage);
    // The first call only measures the message. The buffer has one byte more for the closing zero,
    // which the assign leaves out. The format must take exactly one string argument.
    const int size = std::snprintf(nullptr, 0, format.c_str(), fPicture.c_str());
    std::string message;
    if (size > 0) {
        std::vector<char> text(static_cast<std::size_t>(size) + 1);
        std::snprintf(text.data(), text.size(), format.c_str(), fPicture.c_str());
        message.assign(text.data(), static_cast<std::size_t>(size));
    }
    ShowMessageBox(message, "", MB_OK | MB_ICONEXCLAMATION);
}
