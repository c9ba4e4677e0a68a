/*
 * Folds case in code page 1252 by fixed byte rules, independent of the process locale, and builds
 * comparing, prefix, suffix and substring tests on that folding. Comparisons fold both sides to
 * upper case one byte at a time, so a text keeps its length and positions found in it fit the
 * original. The last part looks for an attribute name in a tag's text, stepping over quoted
 * values.
 */
#include "platform/Strings.h"

namespace
{

unsigned char Upper(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    // The accented letters lie 0x20 apart, as in ASCII: 0xE9 becomes 0xC9. 0xF7 is the division
    // sign, not a letter. 0xDF, the sharp s, has no capital in this code page and stays as it is.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    switch (c) {
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9E:
        return 0x8E;
    case 0xFF:
        return 0x9F;
    default:
        return c;
    }
}

unsigned char Lower(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 'a';
    // The mirror of Upper: 0xD7, the multiplication sign, is left out, and the range ends before
    // 0xDF.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    switch (c) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

} // namespace

char ToUpper1252(char c)
{
    return char(Upper((unsigned char)c));
}
char ToLower1252(char c)
{
    return char(Lower((unsigned char)c));
}

std::string ToUpper1252(const std::string& text)
{
    std::string r(text);
    for (char& c : r)
        c = ToUpper1252(c);
    return r;
}

std::string ToLower1252(const std::string& text)
{
    std::string r(text);
    for (char& c : r)
        c = ToLower1252(c);
    return r;
}

int CompareNoCase(const std::string& a, const std::string& b)
{
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The casts matter where char is signed: accented letters would otherwise be negative and
        // sort before ASCII. Folding upwards also places '_' (0x5F) after the letters.
        int ca = Upper((unsigned char)a[i]);
        int cb = Upper((unsigned char)b[i]);
        if (ca != cb)
            return ca - cb;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return StartsWithNoCase(text, 0, prefix);
}

bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view prefix)
{
    // The position is checked first because the unsigned subtraction would wrap round for a pos
    // past the end.
    if (pos > text.size() || text.size() - pos < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Upper((unsigned char)text[pos + i]) != Upper((unsigned char)prefix[i]))
            return false;
    return true;
}

bool EndsWithNoCase(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() &&
           EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::size_t FindNoCase(std::string_view haystack, std::string_view needle, std::size_t from)
{
    if (needle.empty())
        return from <= haystack.size() ? from : std::string::npos;
    if (haystack.size() < needle.size())
        return std::string::npos;
    for (std::size_t i = from; i + needle.size() <= haystack.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() &&
               Upper((unsigned char)haystack[i + k]) == Upper((unsigned char)needle[k]))
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string::npos;
}

namespace
{

bool IsTagSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Needs at to be no greater than the text's size, since the remaining length is an unsigned
// difference.
bool NameAt(std::string_view text, std::size_t at, std::string_view name)
{
    if (text.size() - at < name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (ToUpper1252(text[at + i]) != ToUpper1252(name[i]))
            return false;
    return true;
}

} // namespace

bool HoldsAttributeName(std::string_view text, std::string_view name)
{
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Only the quote character that opened a value closes it, so an apostrophe inside double
        // quotes is plain text. A value left open hides the rest of the text.
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        // In "data-width=5" the name "width" follows a '-', so it does not count. In "alt='a
        // width' width=5" the first one is passed over as quoted and the second matches, being
        // after a space and before '='.
        if ((i > 0 && !IsTagSpace(text[i - 1])) || !NameAt(text, i, name))
            continue;
        const std::size_t next = i + name.size();
        if (next == text.size() || text[next] == '=' || text[next] == '>' || IsTagSpace(text[next]))
            return true;
    }
    return false;
}
