#include "reader/TagIds.h"

#include "platform/CodePage1252.h"
#include "platform/Strings.h"

#include <cstring>
#include <vector>

namespace
{

struct TTagName {
    const char* name;
    int id;
};

// Start tags only; an end tag is looked up by its name without the "/".
// The comment's "!--" and "--" stand as they are and have no "/" form.
// clang-format off
const TTagName kTagNames[] = {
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

// The longest name in kTagNames.
constexpr std::size_t kLongestTagName = 10;

// kTagNames by length and first letter: a name read is compared only with the
// few of its own length that begin as it does. Entries of a bucket keep the
// table's order.
class TTagIndex
{
  public:
    TTagIndex()
    {
        for (const TTagName& tag : kTagNames) {
            const std::size_t length = std::strlen(tag.name);
            fBuckets[length][Letter(tag.name[0])].push_back(&tag);
        }
    }

    // The id of the ASCII capitals name[0..length), or tagNONE.
    int Find(const char* name, std::size_t length) const
    {
        for (const TTagName* tag : fBuckets[length][Letter(name[0])])
            if (std::memcmp(tag->name, name, length) == 0)
                return tag->id;
        return tagNONE;
    }

  private:
    static std::size_t Letter(char capital) { return std::size_t(capital - 'A'); }

    std::vector<const TTagName*> fBuckets[kLongestTagName + 1][26];
};

struct TEntityName {
    const char* name; // without the "&"; its first letter is matched exactly
    unsigned char code;
};

// clang-format off
const TEntityName kEntityNames[] = {
    {"quot", 34},    {"amp", 38},     {"lt", 60},      {"gt", 62},      {"nbsp", 160},
    {"copy", 169},   {"reg", 174},    {"Agrave", 192}, {"Aacute", 193}, {"Acirc", 194},
    {"Atilde", 195}, {"Auml", 196},   {"Aring", 197},  {"AElig", 198},  {"Ccedil", 199},
    {"Egrave", 200}, {"Eacute", 201}, {"Ecirc", 202},  {"Euml", 203},   {"Igrave", 204},
    {"Iacute", 205}, {"Icirc", 206},  {"Iuml", 207},   {"ETH", 208},    {"Ntilde", 209},
    {"Ograve", 210}, {"Oacute", 211}, {"Ocirc", 212},  {"Otilde", 213}, {"Ouml", 214},
    {"Oslash", 216}, {"Ugrave", 217}, {"Uacute", 218}, {"Ucirc", 219},  {"Uuml", 220},
    {"Yacute", 221}, {"THORN", 222},  {"szlig", 223},  {"agrave", 224}, {"aacute", 225},
    {"acirc", 226},  {"atilde", 227}, {"auml", 228},   {"aring", 229},  {"aelig", 230},
    {"ccedil", 231}, {"egrave", 232}, {"eacute", 233}, {"ecirc", 234},  {"euml", 235},
    {"igrave", 236}, {"iacute", 237}, {"icirc", 238},  {"iuml", 239},   {"eth", 240},
    {"ntilde", 241}, {"ograve", 242}, {"oacute", 243}, {"ocirc", 244},  {"otilde", 245},
    {"ouml", 246},   {"oslash", 248}, {"ugrave", 249}, {"uacute", 250}, {"ucirc", 251},
    {"uuml", 252},   {"yacute", 253}, {"thorn", 254},  {"yuml", 255},
};
// clang-format on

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

// Reads the digits after "&#"; false when there is none.
bool ReadDecimal(const std::string& reference, long& code)
{
    std::size_t pos = 2;
    code = 0;
    while (pos < reference.size() && IsDigit(reference[pos])) {
        if (code < kBeyondUnicode)
            code = code * 10 + (reference[pos] - '0');
        ++pos;
    }
    return pos > 2;
}

} // namespace

int TagIdFromName(const std::string& name)
{
    if (name.empty())
        return tagNONE;
    if (name == "!--")
        return tagCOMMENT;
    if (name == "--")
        return EndTagId(tagCOMMENT);
    const bool endTag = name[0] == '/';
    const std::size_t from = endTag ? 1 : 0;
    const std::size_t length = name.size() - from;
    if (length == 0 || length > kLongestTagName)
        return tagNONE;
    // Every table name is ASCII letters and digits beginning with a letter,
    // and no other code page 1252 character has an ASCII capital, so a name
    // holding anything else is none of them.
    char capitals[kLongestTagName];
    for (std::size_t i = 0; i < length; ++i) {
        const char c = name[from + i];
        if (c >= 'a' && c <= 'z')
            capitals[i] = char(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            capitals[i] = c;
        else
            return tagNONE;
    }
    if (capitals[0] < 'A' || capitals[0] > 'Z')
        return tagNONE;
    static const TTagIndex index;
    const int id = index.Find(capitals, length);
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
        const std::string rest = reference.substr(2);
        for (const TEntityName& entity : kEntityNames)
            if (entity.name[0] == first && EqualsNoCase(rest, entity.name + 1))
                return entity.code;
        return 0;
    }
    if (first == '#') {
        if (reference.size() < 3)
            return '&';
        long code = 0;
        if (!ReadDecimal(reference, code))
            return 0;
        return CharOfCode(code);
    }
    return 0;
}

std::string ReferenceText(const std::string& reference, bool closedBySemicolon)
{
    bool known = false;
    if (reference.size() >= 2) {
        if (IsAsciiLetter(reference[1])) {
            known = EntityToChar(reference) != 0;
        } else if (reference[1] == '#') {
            long code = 0;
            known = ReadDecimal(reference, code);
        }
    }
    if (!known)
        return closedBySemicolon ? reference + ';' : reference;
    const unsigned char c = EntityToChar(reference);
    return c == 0 ? std::string() : std::string(1, static_cast<char>(c));
}
