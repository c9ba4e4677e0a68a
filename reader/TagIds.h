#pragma once
// The HTML reader's vocabulary: tag names to tag ids, character references to
// the code page 1252 characters that the page's text stores. Every decision of
// the reader is taken on these numbers; the element writers are their
// counterpart, so a change here changes what a saved page reads back as.

#include "platform/CodePage1252.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// A start tag's id lies in 1001..1071; its end tag (the name with a leading
// "/") has the start id plus kEndTagOffset. 0 is a tag the reader does not
// model, and also BASE, BASEFONT, ISINDEX, LINK, NEXTID and the empty name.
// The ids 1006, 1010, 1026, 1031, 1032, 1033 and 1054 belong to no tag.
enum TTagId : int {
    tagNONE = 0,
    tagA = 1001,
    tagADDRESS = 1002,
    tagBLOCKQUOTE = 1003,
    tagB = 1004,
    tagBODY = 1005,
    tagBR = 1007,
    tagCODE = 1008,
    tagCITE = 1009,
    tagDL = 1011,
    tagDT = 1012,
    tagDD = 1013,
    tagDFN = 1014,
    tagEM = 1015,
    tagH1 = 1016,
    tagH2 = 1017,
    tagH3 = 1018,
    tagH4 = 1019,
    tagH5 = 1020,
    tagH6 = 1021,
    tagHR = 1022,
    tagHTML = 1023,
    tagHEAD = 1024,
    tagI = 1025,
    tagIMG = 1027,
    tagKBD = 1028,
    tagLISTING = 1029,
    tagLI = 1030,
    tagOL = 1034,
    tagP = 1035,
    tagPRE = 1036,
    tagSTRONG = 1037,
    tagSAMP = 1038,
    tagTITLE = 1039,
    tagTT = 1040,
    tagU = 1041,
    tagUL = 1042, // DIR and MENU read as UL, their end tags as /UL
    tagVAR = 1043,
    tagCOMMENT = 1044, // the comment opener "!--"; its closer "--" is 2044
    tagFONT = 1045,
    tagCENTER = 1046,
    tagFORM = 1047,
    tagTABLE = 1048,
    tagTH = 1049,
    tagTR = 1050,
    tagTD = 1051,
    tagCAPTION = 1052,
    tagBLINK = 1053,
    tagINPUT = 1055,
    tagTEXTAREA = 1056,
    tagSELECT = 1057,
    tagOPTION = 1058,
    tagBIG = 1059,
    tagSMALL = 1060,
    tagSUB = 1061,
    tagSUP = 1062,
    tagQ = 1063,
    tagLANG = 1064,
    tagAU = 1065,
    tagPERSON = 1066,
    tagACRONYM = 1067,
    tagABBREV = 1068,
    tagINS = 1069,
    tagDEL = 1070,
    tagS = 1071,
};

constexpr int kEndTagOffset = 1000;

// The id of the end tag of a start tag: EndTagId(tagP) is 2035, the id of "/P".
constexpr int EndTagId(int startId)
{
    return startId + kEndTagOffset;
}

// The id of a tag name as read after "<" (up to white space, ">" or the end of
// the input; "/" included for an end tag). The whole name is compared, ignoring
// case: "img" is 1027, "/p" 2035, "!DOCTYPE" 0, and "!--note--" is 0, not the
// comment opener.
[[nodiscard]] int TagIdFromName(std::string_view name);

// Writes the capitals of name[from..from + length) to capitals: the ASCII
// letters lose their case, digits and "_" stay. False for any other byte:
// the names of the reader's tables are ASCII letters, digits and "_", and no
// other code page 1252 character has an ASCII capital, so a name holding one
// matches none of them, in any case.
inline bool AsciiCapitalsOf(std::string_view name, std::size_t from, std::size_t length,
                            char* capitals)
{
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[from + i]);
        // Only the ASCII letters fold onto 'A'..'Z' when the case bit goes.
        const unsigned char folded = c & static_cast<unsigned char>(~0x20u);
        if (unsigned(folded - 'A') < 26u)
            capitals[i] = static_cast<char>(folded);
        else if (unsigned(c - '0') < 10u || c == '_')
            capitals[i] = static_cast<char>(c);
        else
            return false;
    }
    return true;
}

// The longest name a list looked up by IndexOfName may hold.
constexpr std::size_t kLongestListedName = 23;

// The index in names of name, ignoring the case of ASCII letters, or -1 when
// it is none of them. names are upper-case ASCII without blanks, in byte
// order, none longer than kLongestListedName; a name holding a blank, a
// control character or a byte above 127 is none of them, as no other
// character folds onto an ASCII one. The reader's lists of tag names and of
// charsets are all looked up so.
template <std::size_t N> int IndexOfName(std::string_view name, const char* const (&names)[N])
{
    char capitals[kLongestListedName + 1];
    if (name.empty() || name.size() > kLongestListedName)
        return -1;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 'a' && c <= 'z')
            capitals[i] = static_cast<char>(c - 'a' + 'A');
        else if (c > ' ' && c < 127)
            capitals[i] = static_cast<char>(c);
        else
            return -1;
    }
    capitals[name.size()] = '\0';
    std::size_t low = 0;
    std::size_t high = N;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const int order = std::strcmp(names[middle], capitals);
        if (order == 0)
            return int(middle);
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return -1;
}

// Whether name is one of names, as IndexOfName finds them.
template <std::size_t N> bool IsOneOfNames(std::string_view name, const char* const (&names)[N])
{
    return IndexOfName(name, names) >= 0;
}

// The character a reference stands for. The reference is "&" and what followed
// it up to, not including, the character that ended it (";", "<", white space
// or the end of the input). Answers 38 ('&') when the text is too short to be a
// reference ("&", "&#"), else 0 when it stands for no character the page can
// hold, or is no reference known here.
//
// Named references: the 252 names of HTML 4.01 and the upper-case ones a
// browser knows (EntityNames.h); a name whose character code page 1252 lacks
// ("&alpha") gives 0. A name matches exactly ("&Eacute" is not "&eacute",
// "&EACUTE" and "&aMP" are none; "&AMP" is "&amp").
//
// Numeric references "&#" and decimal digits, or "&#x" and hexadecimal digits:
// every digit is read; characters after the digits are ignored ("&#65a" is
// 65). Tab (9), 32..126 and 128..255 give that byte, except the five codes
// that code page 1252 leaves undefined; other control characters give 0; a
// code above 255 gives its code page 1252 character (8217 is 146, 8364 is 128)
// or 0 where the code page has none. "&#" followed by no digit is 0.
[[nodiscard]] unsigned char EntityToChar(const std::string& reference);

// The bytes that the page's text holds for a reference read from a page: its
// character; nothing for a control character; the reference as it was written
// for one whose character code page 1252 lacks ("&alpha;", "&#x3B1;",
// "&#8800;") and for an unknown name closed by ";" ("&foo;"), which *kept
// then marks (these must be written back as they stand, never as "&amp;...");
// a name known only in another case ("&EACUTE", "&aMP;"), kept so too, as a
// browser shows it as it stands;
// and the text as written for anything that is no reference at all ("AT&T"
// stays "AT&T", "& b" stays "& b"). What follows the digits of a numeric
// reference is text ("&#8217s" is the quote and "s"). closedBySemicolon says
// that a ";" ended the reference (and was consumed), so that it is written
// back too when it belongs to text kept.
[[nodiscard]] std::string ReferenceText(const std::string& reference, bool closedBySemicolon,
                                        bool* kept = nullptr, bool inValue = false);

// The length of the reference that starts at text[pos] when the reader would
// keep it as written (ReferenceText's *kept), else 0. Writers of attribute
// text put such a reference out as it stands, so that it reads back the same.
// In a page of a charset the program does not decode (encoding Unconverted)
// the reader keeps a reference to any character above 127 too: as a byte it
// would be another character of that charset.
[[nodiscard]] std::size_t KeptReferenceLength(const std::string& text, std::size_t pos,
                                              TTextEncoding encoding = TTextEncoding::CodePage1252);

// The colour of a colour value of a page: "#" and six hexadecimal digits, the
// six digits alone, or one of the 16 colour names of HTML ("white", "Navy",
// any case); blanks around it are ignored. False for any other text, which
// the reader keeps as written.
[[nodiscard]] bool ColorFromText(const std::string& value, COLORREF& color);
