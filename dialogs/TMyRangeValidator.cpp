/*
 * A range validator that reports a bad value under its field's name. Error builds the text through
 * Message, which fills a format from the string table with the name and the inherited limits, and
 * shows it in a message box.
 */
#include "dialogs/TMyRangeValidator.h"

#include "document/TAppServices.h"
#include "platform/MessageBox.h"
#include "resources/TStringTable.h"

#include <cstdio>
#include <vector>

namespace
{
// "%s value is not in the range %ld to %ld."
constexpr int kRangeMessage = 32524;
} // namespace

TMyRangeValidator::TMyRangeValidator(const std::string& fieldName, int minimum, int maximum)
    : TRangeValidator(minimum, maximum), fFieldName(fieldName)
{
}

std::string TMyRangeValidator::Message() const
{
    const std::string format = LoadResString(kRangeMessage);
    // The format's %ld needs long arguments.
    const long low = GetMin();
    const long high = GetMax();
    // The first call only measures: "Border Thickness", 0 and 10 give 51 characters, so the buffer
    // takes 52 with the closing null.
    int size = std::snprintf(nullptr, 0, format.c_str(), fFieldName.c_str(), low, high);
    if (size < 0)
        return std::string();
    std::vector<char> text(static_cast<std::size_t>(size) + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), fFieldName.c_str(), low, high);
    return std::string(text.data(), static_cast<std::size_t>(size));
}

void TMyRangeValidator::Error()
{
    unsigned type = MB_OK | MB_ICONEXCLAMATION;
    if (!HasActiveWindow())
        type |= MB_TASKMODAL;
    ShowMessageBox(Message(), ProgramTitle, type);
}
