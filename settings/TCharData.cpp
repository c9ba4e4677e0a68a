/*
 * Turns size codes and single style bits into the text used in HTML, and lets a format be built or
 * assigned from a pointer that may be null.
 */
#include "settings/TCharData.h"

// 0x83 gives "3", 0x42 gives "+2" and 0x21 gives "-1". Callers must rule out fsNone first: zero
// passes both tests and reaches the last return as 0 - 32, which comes out as "--32".
std::string SizeCodeText(std::uint8_t code)
{
    if (code >= fsAbsolute)
        return std::to_string(code - fsAbsolute);
    if ((code & fsLarger) != 0)
        return "+" + std::to_string(code - fsLarger);
    return "-" + std::to_string(code - fsSmaller);
}

const char* StyleTagName(std::uint32_t bit)
{
    switch (bit) {
    case csBold:
        return "B";
    case csItalic:
        return "I";
    case csUnderline:
        return "U";
    case csTeletype:
        return "TT";
    case csStrike:
        return "S";
    case csBig:
        return "BIG";
    case csSmall:
        return "SMALL";
    case csSub:
        return "SUB";
    case csSup:
        return "SUP";
    case csEm:
        return "EM";
    case csCite:
        return "CITE";
    case csStrong:
        return "STRONG";
    case csCode:
        return "CODE";
    case csSamp:
        return "SAMP";
    case csKbd:
        return "KBD";
    case csVar:
        return "VAR";
    case csDfn:
        return "DFN";
    case csQ:
        return "Q";
    case csLang:
        return "LANG";
    case csAu:
        return "AU";
    case csPerson:
        return "PERSON";
    case csAcronym:
        return "ACRONYM";
    case csAbbrev:
        return "ABBREV";
    case csIns:
        return "INS";
    case csDel:
        return "DEL";
    case csBlink:
        return "BLINK";
    default:
        return "";
    }
}

// Delegating to the default constructor zeroes the fields first, so a null pointer leaves a plain
// format.
TCharData::TCharData(const TCharData* other) : TCharData()
{
    if (other)
        *this = *other;
}

TCharData& TCharData::operator=(const TCharData* other)
{
    *this = other ? *other : TCharData();
    return *this;
}
