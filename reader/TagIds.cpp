#include "reader/TagIds.h"

#include "platform/CodePage1252.h"
#include "platform/Strings.h"
#include "reader/EntityNames.h"

#include <cstdint>
#include <cstring>

namespace
{

struct TTagName {
    const char* name;
    int id;
};

// Start tags only; an end tag is looked up by its name without the "/".
// The comment's "!--" and "--" stand as they are and have no "/" form.
// clang-format off
constexpr TTagName kTagNames[] = {
    {"A", tagA},           {"ADDRESS", tagADDRESS}, {"BLOCKQUOTE", tagBLOCKQUOTE},
    {"B", tagB},           {"BODY", tagBODY},       {"BR", tagBR},
    {"CODE", tagCODE},     {"CITE", tagCITE},       {"DL", tagDL},
    {"DT", tagDT},         {"DD", tagDD},           {"DFN", tagDFN},
    {"EM", tagEM},         {"H1", tagH1},           {"H2", tagH2},
    {"H3", tagH3},         {"H4", tagH4},           {"H5", tagH5},
    {"H6", tagH6},         {"HR", tagHR},           {"HTML", tagHTML},
    {"HEAD", tagHEAD},     {"I", tagI},             {"IMG", tagIMG},
    {"KBD", tagKBD},       {"LISTING", tagLISTING}, {"LI", tagLI},
    {"OL", tagOL},         {"P", tagP},             {"PRE", tagPRE},
    {"STRONG", tagSTRONG}, {"SAMP", tagSAMP},       {"TITLE", tagTITLE},
    {"TT", tagTT},         {"U", tagU},             {"UL", tagUL},
    {"DIR", tagUL},        {"MENU", tagUL},         {"VAR", tagVAR},
    {"FONT", tagFONT},     {"CENTER", tagCENTER},   {"FORM", tagFORM},
    {"TABLE", tagTABLE},   {"TH", tagTH},           {"TR", tagTR},
    {"TD", tagTD},         {"CAPTION", tagCAPTION}, {"BLINK", tagBLINK},
    {"INPUT", tagINPUT},   {"TEXTAREA", tagTEXTAREA}, {"SELECT", tagSELECT},
    {"OPTION", tagOPTION}, {"BIG", tagBIG},         {"SMALL", tagSMALL},
    {"SUB", tagSUB},       {"SUP", tagSUP},         {"Q", tagQ},
    {"LANG", tagLANG},     {"AU", tagAU},           {"PERSON", tagPERSON},
    {"ACRONYM", tagACRONYM}, {"ABBREV", tagABBREV}, {"INS", tagINS},
    {"DEL", tagDEL},       {"S", tagS},
};
// clang-format on

// Compares name[from..] with an ASCII table name, ignoring case, as a whole.
bool NameIs(const std::string& name, std::size_t from, const char* tableName)
{
    const std::size_t length = std::strlen(tableName);
    if (name.size() - from != length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (ToUpper1252(name[from + i]) != tableName[i])
            return false;
    return true;
}

// The longest name in kTagNames.
constexpr std::size_t kLongestTagName = 10;

constexpr std::size_t LengthOf(const char* name)
{
    std::size_t length = 0;
    while (name[length] != '\0')
        ++length;
    return length;
}

// A slot of kTagNames from the capitals of a name: its first, second and last
// letters and its length tell every table name from every other, and these
// factors send no two of them to one slot (the table below checks so as it is
// built), so a name read is compared with one table name at most.
constexpr std::size_t kTagSlots = 256;
// The letters count without their case bit, so that a name's bytes as read
// find the slot of its capitals.
constexpr unsigned Uncased(char c)
{
    return static_cast<unsigned char>(c) & 0xDFu;
}
constexpr std::size_t TagSlot(const char* capitals, std::size_t length)
{
    const unsigned second = length > 1 ? Uncased(capitals[1]) : 0u;
    return (9u * Uncased(capitals[0]) + 37u * second + Uncased(capitals[length - 1]) +
            4u * unsigned(length)) %
           kTagSlots;
}

// Names up to this long are compared as one word.
constexpr std::size_t kWordTagName = 8;

// The bytes of a name as one number, the first lowest.
constexpr std::uint64_t WordOf(const char* bytes, std::size_t length)
{
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < length; ++i)
        word |= std::uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return word;
}

struct TTagSlots {
    // 1 + the index in kTagNames of the name in each slot, or 0 for none.
    unsigned char entry[kTagSlots] = {};
    // The length of the name in each slot.
    unsigned char length[kTagSlots] = {};
    // For a name of at most kWordTagName bytes: its capitals as a word, and
    // the bits of a byte read that must match them. A letter's case bit
    // does not count: a byte that matches a capital but for that bit is
    // the letter in small or capital. The other bytes of a table name are
    // digits, matched whole, so a name holding any other byte matches none.
    std::uint64_t word[kTagSlots] = {};
    std::uint64_t mask[kTagSlots] = {};
    bool shared = false;
    bool tooLong = false;
};

constexpr TTagSlots MakeTagSlots()
{
    TTagSlots slots;
    std::size_t index = 0;
    for (const TTagName& tag : kTagNames) {
        const std::size_t length = LengthOf(tag.name);
        if (length > kLongestTagName)
            slots.tooLong = true;
        const std::size_t slot = TagSlot(tag.name, length);
        if (slots.entry[slot] != 0)
            slots.shared = true;
        slots.entry[slot] = static_cast<unsigned char>(++index);
        slots.length[slot] = static_cast<unsigned char>(length);
        if (length <= kWordTagName) {
            slots.word[slot] = WordOf(tag.name, length);
            for (std::size_t i = 0; i < length; ++i) {
                const bool letter = tag.name[i] >= 'A' && tag.name[i] <= 'Z';
                slots.mask[slot] |= std::uint64_t(letter ? 0xDFu : 0xFFu) << (8 * i);
            }
        }
    }
    return slots;
}

constexpr TTagSlots kTagSlotsOf = MakeTagSlots();
static_assert(!kTagSlotsOf.shared, "two tag names share a slot: change TagSlot's factors");
static_assert(!kTagSlotsOf.tooLong, "a tag name is longer than kLongestTagName");
static_assert(sizeof(kTagNames) / sizeof(kTagNames[0]) < 256, "slot entries are bytes");

// The id of the ASCII capitals name[0..length), or tagNONE.
int FindTag(const char* capitals, std::size_t length)
{
    const std::size_t slot = TagSlot(capitals, length);
    const unsigned entry = kTagSlotsOf.entry[slot];
    if (entry == 0 || kTagSlotsOf.length[slot] != length)
        return tagNONE;
    const TTagName& tag = kTagNames[entry - 1];
    // Names are a few bytes long: a call of memcmp would cost more than the loop.
    for (std::size_t i = 0; i < length; ++i)
        if (tag.name[i] != capitals[i])
            return tagNONE;
    return tag.id;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Codes above every Unicode code point read as this one, so a long run of
// digits can neither overflow nor wrap round to a valid character.
constexpr long kBeyondUnicode = 0x110000;

// The byte a numeric reference's value stands for, or 0 for none.
unsigned char CharOfCode(long code)
{
    if (code == 9)
        return 9;
    if (code < 32 || code == 127)
        return 0; // control characters other than the tab cannot be written as references
    if (code <= 255) {
        // 128..159 are read as the code page's own characters, as browsers do; the
        // five codes that it leaves undefined stand for nothing.
        if (code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D)
            return 0;
        return static_cast<unsigned char>(code);
    }
    if (code >= kBeyondUnicode)
        return 0;
    const int byte = UnicodeToCodePage1252(static_cast<char32_t>(code));
    return byte == kNoCharacter ? 0 : static_cast<unsigned char>(byte);
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int HexDigitValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// Reads the number after "&#": decimal digits, or "x" and hexadecimal digits;
// false when there is no digit. *end (when given) is the index after the
// digits.
bool ReadNumber(const std::string& reference, long& code, std::size_t* end = nullptr)
{
    code = 0;
    std::size_t pos = 2;
    const bool hex = pos < reference.size() && (reference[pos] == 'x' || reference[pos] == 'X');
    if (hex)
        ++pos;
    const std::size_t first = pos;
    while (pos < reference.size() && (hex ? IsHexDigit(reference[pos]) : IsDigit(reference[pos]))) {
        if (code < kBeyondUnicode)
            code = code * (hex ? 16 : 10) + HexDigitValue(reference[pos]);
        ++pos;
    }
    if (end != nullptr)
        *end = pos;
    return pos > first;
}

} // namespace

int TagIdFromName(std::string_view name)
{
    if (name.empty())
        return tagNONE;
    // The lengths first: nearly every name is neither.
    if (name.size() == 3 && name[0] == '!' && name[1] == '-' && name[2] == '-')
        return tagCOMMENT;
    if (name.size() == 2 && name[0] == '-' && name[1] == '-')
        return EndTagId(tagCOMMENT);
    const bool endTag = name[0] == '/';
    const std::size_t from = endTag ? 1 : 0;
    const std::size_t length = name.size() - from;
    if (length == 0 || length > kLongestTagName)
        return tagNONE;
    const char* const bytes = name.data() + from;
    if (length <= kWordTagName) {
        const std::size_t slot = TagSlot(bytes, length);
        if (kTagSlotsOf.entry[slot] == 0 || kTagSlotsOf.length[slot] != length ||
            (WordOf(bytes, length) & kTagSlotsOf.mask[slot]) != kTagSlotsOf.word[slot])
            return tagNONE;
        const int id = kTagNames[kTagSlotsOf.entry[slot] - 1].id;
        return endTag ? EndTagId(id) : id;
    }
    char capitals[kLongestTagName];
    if (!AsciiCapitalsOf(name, from, length, capitals))
        return tagNONE;
    const int id = FindTag(capitals, length);
    if (id == tagNONE)
        return tagNONE;
    return endTag ? EndTagId(id) : id;
}

unsigned char EntityToChar(const std::string& reference)
{
    if (reference.size() <= 1)
        return '&';
    const char first = reference[1];
    if (IsAsciiLetter(first)) {
        const char32_t codePoint = NamedReferenceCodePoint(reference.substr(1));
        if (codePoint == 0)
            return 0;
        const int byte = UnicodeToCodePage1252(codePoint);
        return byte == kNoCharacter ? 0 : static_cast<unsigned char>(byte);
    }
    if (first == '#') {
        if (reference.size() < 3)
            return '&';
        long code = 0;
        if (!ReadNumber(reference, code))
            return 0;
        return CharOfCode(code);
    }
    return 0;
}

std::string ReferenceText(const std::string& reference, bool closedBySemicolon, bool* kept,
                          bool inValue)
{
    const std::string asWritten = closedBySemicolon ? reference + ';' : reference;
    if (kept != nullptr)
        *kept = false;
    // A reference to a character that the code page lacks stays as the page
    // wrote it, so that it is written back and shows the same character.
    auto keep = [&]() {
        if (kept != nullptr)
            *kept = true;
        return asWritten;
    };
    if (reference.size() >= 2 && IsAsciiLetter(reference[1])) {
        // The name is the letters and digits a browser matches; what follows
        // them ("&copy." or "&copy=") is text after the reference.
        std::size_t nameEnd = 2;
        while (nameEnd < reference.size() &&
               (IsAsciiLetter(reference[nameEnd]) || IsDigit(reference[nameEnd])))
            ++nameEnd;
        const std::string name = reference.substr(1, nameEnd - 1);
        const bool closed = closedBySemicolon && nameEnd == reference.size();
        const std::string rest = asWritten.substr(closed ? asWritten.size() : nameEnd);
        const char32_t codePoint = NamedReferenceCodePoint(name);
        const auto character = [](char32_t code) {
            const int byte = UnicodeToCodePage1252(code);
            return std::string(1, static_cast<char>(byte));
        };
        if (closed) {
            // A name known only in another case ("&EACUTE;") is none to a
            // browser, which shows it as it stands: so does the page saved.
            if (codePoint == 0)
                return keep();
            const int byte = UnicodeToCodePage1252(codePoint);
            return byte == kNoCharacter || byte == 0 ? keep() : character(codePoint);
        }
        // Without its ";" a browser reads only a name that needs none, and
        // in a value not one that a "=" follows (a letter or a digit cannot).
        if (IsReadWithoutSemicolon(name) && !(inValue && !rest.empty() && rest[0] == '='))
            return character(codePoint) + rest;
        // In text, the longest such name the letters begin with ("&copy2003"
        // is the sign and "2003"); in a value a letter or a digit follows it.
        if (const std::size_t prefix = inValue ? 0 : ReadWithoutSemicolonPrefix(name))
            return character(NamedReferenceCodePoint(name.substr(0, prefix))) +
                   name.substr(prefix) + rest;
        // Any other name is text to a browser ("&trade" shows as written): a
        // name of the set, in any case, stays as written so that it is
        // written back so.
        return codePoint != 0 || IsNamedReferenceInOtherCase(name) ? keep() : asWritten;
    }
    long code = 0;
    std::size_t end = 0;
    if (reference.size() < 3 || reference[1] != '#' || !ReadNumber(reference, code, &end))
        return asWritten;
    // What follows the digits ("&#8217s", a ";" forgotten) is text of its
    // own, as a browser reads it.
    const std::string rest = end < reference.size() ? asWritten.substr(end) : std::string();
    const unsigned char c = CharOfCode(code);
    if (c != 0)
        return static_cast<char>(c) + rest;
    // The five codes the code page leaves undefined are no character of the
    // model, but a browser shows something for them, so like what lies
    // beyond Latin-1 they stay as written. Other control characters stand for
    // nothing.
    const bool undefined =
        code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D;
    return code > 255 || undefined ? keep() : rest;
}

std::size_t KeptReferenceLength(const std::string& text, std::size_t pos, TTextEncoding encoding)
{
    if (pos >= text.size() || text[pos] != '&')
        return 0;
    // The reference as the reader takes it: up to ";", "&", "<", white
    // space, ">" or a double quote.
    std::size_t end = pos + 1;
    while (end < text.size() && std::strchr(";&< \t\n\v\f\r>\"", text[end]) == nullptr)
        ++end;
    const bool closed = end < text.size() && text[end] == ';';
    bool kept = false;
    const std::string chars = ReferenceText(text.substr(pos, end - pos), closed, &kept, true);
    if (!kept && encoding == TTextEncoding::Unconverted && !chars.empty() &&
        static_cast<unsigned char>(chars[0]) > 127)
        kept = true;
    if (!kept)
        return 0;
    return end - pos + (closed ? 1 : 0);
}

namespace
{

struct TColorName {
    const char* name; // in capitals
    COLORREF color;
};

const TColorName kColorNames[] = {
    {"BLACK", RGB(0x00, 0x00, 0x00)},  {"SILVER", RGB(0xC0, 0xC0, 0xC0)},
    {"GRAY", RGB(0x80, 0x80, 0x80)},   {"WHITE", RGB(0xFF, 0xFF, 0xFF)},
    {"MAROON", RGB(0x80, 0x00, 0x00)}, {"RED", RGB(0xFF, 0x00, 0x00)},
    {"PURPLE", RGB(0x80, 0x00, 0x80)}, {"FUCHSIA", RGB(0xFF, 0x00, 0xFF)},
    {"GREEN", RGB(0x00, 0x80, 0x00)},  {"LIME", RGB(0x00, 0xFF, 0x00)},
    {"OLIVE", RGB(0x80, 0x80, 0x00)},  {"YELLOW", RGB(0xFF, 0xFF, 0x00)},
    {"NAVY", RGB(0x00, 0x00, 0x80)},   {"BLUE", RGB(0x00, 0x00, 0xFF)},
    {"TEAL", RGB(0x00, 0x80, 0x80)},   {"AQUA", RGB(0x00, 0xFF, 0xFF)},
};

bool IsHexDigitChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int HexValueOf(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

} // namespace

bool ColorFromText(const std::string& value, COLORREF& color)
{
    std::size_t begin = 0;
    std::size_t end = value.size();
    while (begin < end && (value[begin] == ' ' || (value[begin] >= 9 && value[begin] <= 13)))
        ++begin;
    while (end > begin && (value[end - 1] == ' ' || (value[end - 1] >= 9 && value[end - 1] <= 13)))
        --end;
    const std::string text = value.substr(begin, end - begin);
    for (const TColorName& name : kColorNames)
        if (NameIs(text, 0, name.name)) {
            color = name.color;
            return true;
        }
    const std::size_t digits = !text.empty() && text[0] == '#' ? 1 : 0;
    if (text.size() != digits + 6)
        return false;
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        const char high = text[digits + 2 * i];
        const char low = text[digits + 2 * i + 1];
        if (!IsHexDigitChar(high) || !IsHexDigitChar(low))
            return false;
        parts[i] = HexValueOf(high) * 16 + HexValueOf(low);
    }
    color = RGB(parts[0], parts[1], parts[2]);
    return true;
}
