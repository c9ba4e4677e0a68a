#pragma once
// Validators of edit fields: what may be typed into the field, and whether its
// whole text is acceptable when the dialog is closed with OK. Texts are code
// page 1252. A dialog owns the validators of its edits.

#include <string>

class TValidator
{
  public:
    virtual ~TValidator() = default;
    // The typing rule: may the edit hold this text while it is being typed?
    virtual bool IsValidInput(const std::string& text) const = 0;
    // May the dialog close with this text?
    virtual bool IsValid(const std::string& text) const = 0;
    // Tells the user why the text was refused.
    virtual void Error() = 0;
    // IsValid, reporting a refusal with Error.
    bool Valid(const std::string& text);
};

// A whole number between a minimum and a maximum, both included. Only the digits
// and "+" may be typed, and "-" as well when the minimum is below 0. The value is
// read as the C library's decimal string-to-long conversion reads it, so an
// empty text counts as 0 and a number too large for it lies out of range.
class TRangeValidator : public TValidator
{
  public:
    TRangeValidator(long minimum, long maximum);
    bool IsValidInput(const std::string& text) const override;
    bool IsValid(const std::string& text) const override;
    // Shows "Value is not in the range MIN to MAX." as a warning.
    void Error() override;

    long GetMin() const { return fMin; }
    long GetMax() const { return fMax; }
    static long ValueOf(const std::string& text);

  private:
    long fMin;
    long fMax;
};

// Only the characters of a set, each taken by itself, may be typed or stand in
// the text; an empty text is valid.
class TFilterValidator : public TValidator
{
  public:
    explicit TFilterValidator(const std::string& characters);
    bool IsValidInput(const std::string& text) const override;
    bool IsValid(const std::string& text) const override;
    // Shows "Invalid character in input" as a warning.
    void Error() override;

  private:
    std::string fCharacters;
};

// A picture the text must follow, position by position: "#" a digit, "?" a
// letter (A to Z, a to z), "@" any character, any other character itself.
// While typing, the text may be any beginning of the picture; the whole text
// must be empty or match the whole picture. Nothing is filled in for the user.
class TPXPictureValidator : public TValidator
{
  public:
    explicit TPXPictureValidator(const std::string& picture);
    bool IsValidInput(const std::string& text) const override;
    bool IsValid(const std::string& text) const override;
    // Shows "Input does not conform to picture:" and the picture in quotes
    // on a second line, as a warning.
    void Error() override;

    const std::string& Picture() const { return fPicture; }

  private:
    std::string fPicture;
};
