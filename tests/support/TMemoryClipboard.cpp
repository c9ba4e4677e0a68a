/*
 * Keeps clipboard data in a map by format and stands in for the installed clipboard during its
 * lifetime, putting the former one back at the end. As on Windows, data can be set, read or
 * emptied only between Open and Close.
 */
#include "TMemoryClipboard.h"

TMemoryClipboard::TMemoryClipboard() : fBefore(TClipboard::Install(this)) {}

TMemoryClipboard::~TMemoryClipboard()
{
    TClipboard::Install(fBefore);
}

unsigned TMemoryClipboard::RegisterFormat(const std::string& name)
{
    auto found = fNames.find(name);
    if (found != fNames.end())
        return found->second;
    // Numbers follow the count of names: 0xC000, then 0xC001. A known name keeps its number.
    const unsigned number = 0xC000 + unsigned(fNames.size());
    fNames[name] = number;
    return number;
}

bool TMemoryClipboard::Open()
{
    if (busy || open)
        return false;
    open = true;
    ++opens;
    return true;
}

void TMemoryClipboard::Close()
{
    // Only a Close that ends an open state is counted.
    if (open)
        ++closes;
    open = false;
}

void TMemoryClipboard::Empty()
{
    if (open)
        fData.clear();
}

bool TMemoryClipboard::SetData(unsigned format, const std::string& bytes)
{
    if (!open || refused.count(format) != 0)
        return false;
    fData[format] = bytes;
    return true;
}

bool TMemoryClipboard::HasFormat(unsigned format)
{
    return open && fData.count(format) != 0;
}

bool TMemoryClipboard::GetData(unsigned format, std::string& bytes)
{
    if (!HasFormat(format))
        return false;
    bytes = fData[format];
    // Text ends at its first zero byte; without one it is returned whole.
    if (format == kTextFormat)
        bytes = bytes.substr(0, bytes.find('\0'));
    return true;
}

void TMemoryClipboard::PutTextFromOtherProgram(const std::string& bytes)
{
    // Needs no Open and drops all other formats.
    fData.clear();
    fData[kTextFormat] = bytes;
}

std::string TMemoryClipboard::Data(unsigned format) const
{
    // Reads the data even while the clipboard is closed.
    auto found = fData.find(format);
    return found == fData.end() ? std::string() : found->second;
}
