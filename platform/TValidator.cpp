#include "platform/TValidator.h"

#include "platform/MessageBox.h"

#include <cstdlib>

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
