/*
 * Converts both ways between code page 1252 bytes, Unicode code points and UTF-8, for whole
 * strings and for a stream. Text going out passes each byte through the table lookup and then the
 * UTF-8 encoder. Text coming in runs through one strict decoder, which the validity test and the
 * single-step reader share, so all three agree on what is malformed. The stream buffer holds no
 * bytes of its own and encodes each write straight into its target.
 */
#include "platform/CodePage1252.h"

namespace
{

// Codes 0x80 to 0x9F; the rest of the code page equals Unicode (Latin-1).
const char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The leading byte carries the length and the top bits, each further byte six more bits: 0x20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at pos and moves pos past it. Answers
// kNoCharacter for a malformed sequence (pos then moves by one byte):
// overlong forms, surrogates and code points above U+10FFFF are malformed.
long DecodeUtf8(std::string_view s, std::size_t& pos)
{
    const unsigned char c = (unsigned char)s[pos];
    if (c < 0x80) {
        ++pos;
        return c;
    }
    int extra;
    char32_t cp;
    char32_t minimum;
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
        cp = c & 0x1F;
        minimum = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        cp = c & 0x0F;
        minimum = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        cp = c & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return kNoCharacter;
    }
    // pos + extra is the index of the sequence's last byte, so it must lie below the size; a
    // sequence cut off by the end of the text is malformed.
    if (pos + extra >= s.size()) {
        ++pos;
        return kNoCharacter;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char k = (unsigned char)s[pos + i];
        if ((k & 0xC0) != 0x80) {
            ++pos;
            return kNoCharacter;
        }
        cp = (cp << 6) | (k & 0x3F);
    }
    // The minimum catches overlong forms that the leading byte lets through: E0 80 80 decodes to
    // 0, below 0x800.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kNoCharacter;
    }
    pos += extra + 1;
    return long(cp);
}

} // namespace

char32_t CodePage1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

int UnicodeToCodePage1252(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return int(codePoint);
    // U+20AC is found at index 0 and gives 0x80, while U+0080 itself is not in the table and has
    // no byte.
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == codePoint)
            return 0x80 + i;
    return kNoCharacter;
}

std::string CodePage1252ToUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        AppendUtf8(out, CodePage1252ToUnicode(c));
    return out;
}

std::string Utf8ToCodePage1252(const std::string& utf8, bool* complete, char replacement)
{
    std::string out;
    out.reserve(utf8.size());
    bool all = true;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const long cp = DecodeUtf8(utf8, pos);
        // The code point is tested before the cast, since kNoCharacter is negative and char32_t is
        // unsigned.
        const int byte = cp == kNoCharacter ? kNoCharacter : UnicodeToCodePage1252(char32_t(cp));
        if (byte == kNoCharacter) {
            out += replacement;
            all = false;
        } else {
            out += char(byte);
        }
    }
    if (complete)
        *complete = all;
    return out;
}

long NextUtf8CodePoint(std::string_view text, std::size_t& pos)
{
    return DecodeUtf8(text, pos);
}

bool IsValidUtf8(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size())
        if (DecodeUtf8(text, pos) == kNoCharacter)
            return false;
    return true;
}

// With no put area set, every single character put arrives here. End-of-file as the argument
// writes nothing and still reports success.
TUtf8OutBuffer::int_type TUtf8OutBuffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

// The result counts the bytes taken, not the UTF-8 bytes written: one 0xE9 sends C3 A9 and answers
// 1. A short write by the target answers 0, even though part of the text may already have gone
// out.
std::streamsize TUtf8OutBuffer::xsputn(const char* s, std::streamsize count)
{
    std::string encoded;
    for (std::streamsize i = 0; i < count; ++i)
        AppendUtf8(encoded, CodePage1252ToUnicode(s[i]));
    const auto size = std::streamsize(encoded.size());
    return fTarget->sputn(encoded.data(), size) == size ? count : 0;
}

int TUtf8OutBuffer::sync()
{
    return fTarget->pubsync();
}
