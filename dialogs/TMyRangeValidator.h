#pragma once
// The range validator of the program's numeric edit fields: its message names
// the field, for example "Border Thickness value is not in the range 0 to 10."

#include "platform/TValidator.h"

#include <string>

class TMyRangeValidator : public TRangeValidator
{
  public:
    // fieldName: code page 1252, copied.
    TMyRangeValidator(const std::string& fieldName, int minimum, int maximum);

    // Shows Message() captioned with the program's title and a warning icon,
    // over the active window, or task-modal when the program has none.
    void Error() override;

    std::string Message() const;
    const std::string& FieldName() const { return fFieldName; }

  private:
    std::string fFieldName;
};
