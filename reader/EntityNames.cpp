/*
 * Looks up named character references and decides which of them a browser reads without a closing
 * semicolon. The constant tables are turned into sorted key lists on first use and kept until the
 * program ends; FindKey then searches these by halves. One list holds the names in exact case with
 * their code points, the other only their capitals, to recognise a name written in the wrong case.
 * Keys hold bare pointers, so the text behind them has to live as long as the lists do. A code
 * point of 0 means "no such name" throughout.
 */
#include "reader/EntityNames.h"

#include "platform/Strings.h"
#include "reader/TagIds.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

struct TNamedReference {
    const char* name;
    char32_t codePoint;
};

// In code point order; the Latin-1 names, the symbols and Greek letters, and
// the markup and internationalisation characters of HTML 4.01.
// clang-format off
const TNamedReference kNamedReferences[] = {
    {"quot", 0x0022}, {"amp", 0x0026}, {"lt", 0x003C}, {"gt", 0x003E},
    {"nbsp", 0x00A0}, {"iexcl", 0x00A1}, {"cent", 0x00A2}, {"pound", 0x00A3},
    {"curren", 0x00A4}, {"yen", 0x00A5}, {"brvbar", 0x00A6}, {"sect", 0x00A7},
    {"uml", 0x00A8}, {"copy", 0x00A9}, {"ordf", 0x00AA}, {"laquo", 0x00AB},
    {"not", 0x00AC}, {"shy", 0x00AD}, {"reg", 0x00AE}, {"macr", 0x00AF},
    {"deg", 0x00B0}, {"plusmn", 0x00B1}, {"sup2", 0x00B2}, {"sup3", 0x00B3},
    {"acute", 0x00B4}, {"micro", 0x00B5}, {"para", 0x00B6}, {"middot", 0x00B7},
    {"cedil", 0x00B8}, {"sup1", 0x00B9}, {"ordm", 0x00BA}, {"raquo", 0x00BB},
    {"frac14", 0x00BC}, {"frac12", 0x00BD}, {"frac34", 0x00BE}, {"iquest", 0x00BF},
    {"Agrave", 0x00C0}, {"Aacute", 0x00C1}, {"Acirc", 0x00C2}, {"Atilde", 0x00C3},
    {"Auml", 0x00C4}, {"Aring", 0x00C5}, {"AElig", 0x00C6}, {"Ccedil", 0x00C7},
    {"Egrave", 0x00C8}, {"Eacute", 0x00C9}, {"Ecirc", 0x00CA}, {"Euml", 0x00CB},
    {"Igrave", 0x00CC}, {"Iacute", 0x00CD}, {"Icirc", 0x00CE}, {"Iuml", 0x00CF},
    {"ETH", 0x00D0}, {"Ntilde", 0x00D1}, {"Ograve", 0x00D2}, {"Oacute", 0x00D3},
    {"Ocirc", 0x00D4}, {"Otilde", 0x00D5}, {"Ouml", 0x00D6}, {"times", 0x00D7},
    {"Oslash", 0x00D8}, {"Ugrave", 0x00D9}, {"Uacute", 0x00DA}, {"Ucirc", 0x00DB},
    {"Uuml", 0x00DC}, {"Yacute", 0x00DD}, {"THORN", 0x00DE}, {"szlig", 0x00DF},
    {"agrave", 0x00E0}, {"aacute", 0x00E1}, {"acirc", 0x00E2}, {"atilde", 0x00E3},
    {"auml", 0x00E4}, {"aring", 0x00E5}, {"aelig", 0x00E6}, {"ccedil", 0x00E7},
    {"egrave", 0x00E8}, {"eacute", 0x00E9}, {"ecirc", 0x00EA}, {"euml", 0x00EB},
    {"igrave", 0x00EC}, {"iacute", 0x00ED}, {"icirc", 0x00EE}, {"iuml", 0x00EF},
    {"eth", 0x00F0}, {"ntilde", 0x00F1}, {"ograve", 0x00F2}, {"oacute", 0x00F3},
    {"ocirc", 0x00F4}, {"otilde", 0x00F5}, {"ouml", 0x00F6}, {"divide", 0x00F7},
    {"oslash", 0x00F8}, {"ugrave", 0x00F9}, {"uacute", 0x00FA}, {"ucirc", 0x00FB},
    {"uuml", 0x00FC}, {"yacute", 0x00FD}, {"thorn", 0x00FE}, {"yuml", 0x00FF},
    {"OElig", 0x0152}, {"oelig", 0x0153}, {"Scaron", 0x0160}, {"scaron", 0x0161},
    {"Yuml", 0x0178}, {"fnof", 0x0192}, {"circ", 0x02C6}, {"tilde", 0x02DC},
    {"Alpha", 0x0391}, {"Beta", 0x0392}, {"Gamma", 0x0393}, {"Delta", 0x0394},
    {"Epsilon", 0x0395}, {"Zeta", 0x0396}, {"Eta", 0x0397}, {"Theta", 0x0398},
    {"Iota", 0x0399}, {"Kappa", 0x039A}, {"Lambda", 0x039B}, {"Mu", 0x039C},
    {"Nu", 0x039D}, {"Xi", 0x039E}, {"Omicron", 0x039F}, {"Pi", 0x03A0},
    {"Rho", 0x03A1}, {"Sigma", 0x03A3}, {"Tau", 0x03A4}, {"Upsilon", 0x03A5},
    {"Phi", 0x03A6}, {"Chi", 0x03A7}, {"Psi", 0x03A8}, {"Omega", 0x03A9},
    {"alpha", 0x03B1}, {"beta", 0x03B2}, {"gamma", 0x03B3}, {"delta", 0x03B4},
    {"epsilon", 0x03B5}, {"zeta", 0x03B6}, {"eta", 0x03B7}, {"theta", 0x03B8},
    {"iota", 0x03B9}, {"kappa", 0x03BA}, {"lambda", 0x03BB}, {"mu", 0x03BC},
    {"nu", 0x03BD}, {"xi", 0x03BE}, {"omicron", 0x03BF}, {"pi", 0x03C0},
    {"rho", 0x03C1}, {"sigmaf", 0x03C2}, {"sigma", 0x03C3}, {"tau", 0x03C4},
    {"upsilon", 0x03C5}, {"phi", 0x03C6}, {"chi", 0x03C7}, {"psi", 0x03C8},
    {"omega", 0x03C9}, {"thetasym", 0x03D1}, {"upsih", 0x03D2}, {"piv", 0x03D6},
    {"ensp", 0x2002}, {"emsp", 0x2003}, {"thinsp", 0x2009}, {"zwnj", 0x200C},
    {"zwj", 0x200D}, {"lrm", 0x200E}, {"rlm", 0x200F}, {"ndash", 0x2013},
    {"mdash", 0x2014}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"sbquo", 0x201A},
    {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"bdquo", 0x201E}, {"dagger", 0x2020},
    {"Dagger", 0x2021}, {"bull", 0x2022}, {"hellip", 0x2026}, {"permil", 0x2030},
    {"prime", 0x2032}, {"Prime", 0x2033}, {"lsaquo", 0x2039}, {"rsaquo", 0x203A},
    {"oline", 0x203E}, {"frasl", 0x2044}, {"euro", 0x20AC}, {"image", 0x2111},
    {"weierp", 0x2118}, {"real", 0x211C}, {"trade", 0x2122}, {"alefsym", 0x2135},
    {"larr", 0x2190}, {"uarr", 0x2191}, {"rarr", 0x2192}, {"darr", 0x2193},
    {"harr", 0x2194}, {"crarr", 0x21B5}, {"lArr", 0x21D0}, {"uArr", 0x21D1},
    {"rArr", 0x21D2}, {"dArr", 0x21D3}, {"hArr", 0x21D4}, {"forall", 0x2200},
    {"part", 0x2202}, {"exist", 0x2203}, {"empty", 0x2205}, {"nabla", 0x2207},
    {"isin", 0x2208}, {"notin", 0x2209}, {"ni", 0x220B}, {"prod", 0x220F},
    {"sum", 0x2211}, {"minus", 0x2212}, {"lowast", 0x2217}, {"radic", 0x221A},
    {"prop", 0x221D}, {"infin", 0x221E}, {"ang", 0x2220}, {"and", 0x2227},
    {"or", 0x2228}, {"cap", 0x2229}, {"cup", 0x222A}, {"int", 0x222B},
    {"there4", 0x2234}, {"sim", 0x223C}, {"cong", 0x2245}, {"asymp", 0x2248},
    {"ne", 0x2260}, {"equiv", 0x2261}, {"le", 0x2264}, {"ge", 0x2265},
    {"sub", 0x2282}, {"sup", 0x2283}, {"nsub", 0x2284}, {"sube", 0x2286},
    {"supe", 0x2287}, {"oplus", 0x2295}, {"otimes", 0x2297}, {"perp", 0x22A5},
    {"sdot", 0x22C5}, {"lceil", 0x2308}, {"rceil", 0x2309}, {"lfloor", 0x230A},
    {"rfloor", 0x230B}, {"lang", 0x2329}, {"rang", 0x232A}, {"loz", 0x25CA},
    {"spades", 0x2660}, {"clubs", 0x2663}, {"hearts", 0x2665}, {"diams", 0x2666},
};

// The upper-case names a browser knows too, beside the names above.
const TNamedReference kUpperCaseReferences[] = {
    {"QUOT", 0x0022}, {"AMP", 0x0026}, {"LT", 0x003C}, {"GT", 0x003E},
    {"COPY", 0x00A9}, {"REG", 0x00AE}, {"TRADE", 0x2122},
};
// clang-format on

// A name of the tables, found by a binary search instead of a compare with
// each: a page may hold a reference every few characters.
struct TNameKey {
    // Not owned: it points into a string literal of the tables or into the capitals kept by
    // CapitalKeys.
    const char* name;
    // Kept so that a comparison needs no terminator, which lets the searched text be just the
    // first part of a longer string.
    std::size_t length;
    // Left 0 in the keys of CapitalKeys, where only the presence of a name is asked.
    char32_t codePoint;
};

// <0, 0 or >0 as text[0..length) sorts before, with or after key, byte by
// byte as unsigned, a shorter name before the longer it begins.
int CompareWithKey(const char* text, std::size_t length, const TNameKey& key)
{
    // Both the sort and the search go through this function, so the order of the list and the
    // order the search expects stay the same. "not" against "notin" agrees over the three common
    // characters, and 3 < 5 then gives -1.
    const std::size_t common = std::min(length, key.length);
    for (std::size_t i = 0; i < common; ++i)
        if (text[i] != key.name[i])
            return static_cast<unsigned char>(text[i]) < static_cast<unsigned char>(key.name[i])
                       ? -1
                       : 1;
    return length < key.length ? -1 : length > key.length ? 1 : 0;
}

// The key of text[0..length) in a sorted table, or null.
const TNameKey* FindKey(const std::vector<TNameKey>& keys, const char* text, std::size_t length)
{
    // A key that matches can only lie in low up to, but not including, high. Each round shrinks
    // that range even when it holds one key, so the loop ends; an empty list gives null at once.
    std::size_t low = 0;
    std::size_t high = keys.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const int order = CompareWithKey(text, length, keys[middle]);
        // The pointer leads into the list itself. It stays good because the lists searched are
        // static and do not change once built.
        if (order == 0)
            return &keys[middle];
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return nullptr;
}

// Equal names may stand side by side afterwards: "Alpha" and "alpha" both give "ALPHA" in the
// capitals. There any of them will do, but in the exact list a double name would make the code
// point found a matter of chance.
std::vector<TNameKey> SortedKeys(const std::vector<TNameKey>& keys)
{
    std::vector<TNameKey> sorted = keys;
    std::sort(sorted.begin(), sorted.end(), [](const TNameKey& a, const TNameKey& b) {
        return CompareWithKey(a.name, a.length, b) < 0;
    });
    return sorted;
}

// Every name of both tables, in exact case. No name stands in both.
const std::vector<TNameKey>& ExactKeys()
{
    // Built once, on the first call; later calls hand out the same list.
    static const std::vector<TNameKey> keys = [] {
        std::vector<TNameKey> all;
        for (const TNamedReference& reference : kNamedReferences)
            all.push_back({reference.name, std::strlen(reference.name), reference.codePoint});
        for (const TNamedReference& reference : kUpperCaseReferences)
            all.push_back({reference.name, std::strlen(reference.name), reference.codePoint});
        return SortedKeys(all);
    }();
    return keys;
}

// The capitals of the names of kNamedReferences (AsciiCapitalsOf), which
// the keys point into.
const std::vector<TNameKey>& CapitalKeys()
{
    // Complete before any key is made, because the keys point into these strings. Were the vector
    // still growing, it could move short names such as "AMP", whose characters lie inside the
    // string object, and leave the pointers dangling. Declared before the keys, it is also
    // destroyed after them.
    static const std::vector<std::string> capitals = [] {
        std::vector<std::string> names;
        for (const TNamedReference& reference : kNamedReferences)
            names.push_back(ToUpper1252(std::string(reference.name)));
        return names;
    }();
    static const std::vector<TNameKey> keys = [] {
        std::vector<TNameKey> all;
        // The reference is needed: with a copy, c_str() would point into a string that is gone
        // after each round.
        for (const std::string& name : capitals)
            all.push_back({name.c_str(), name.size(), 0});
        return SortedKeys(all);
    }();
    return keys;
}

// The longest name a browser reads without a ";".
std::size_t LongestReadWithoutSemicolon()
{
    // Only names up to 0xFF count, so "thetasym" with its eight letters is left out and the result
    // is 6, as for "Agrave". It limits how many lengths ReadWithoutSemicolonPrefix has to try.
    static const std::size_t longest = [] {
        std::size_t length = 0;
        for (const TNameKey& key : ExactKeys())
            if (key.codePoint <= 0xFF)
                length = std::max(length, key.length);
        return length;
    }();
    return longest;
}

} // namespace

char32_t NamedReferenceCodePoint(const std::string& name)
{
    if (name.empty())
        return 0;
    // Upper and lower case are different bytes to the search, so "rArr" gives 0x21D2 and "rarr"
    // 0x2192.
    const TNameKey* key = FindKey(ExactKeys(), name.data(), name.size());
    return key != nullptr ? key->codePoint : 0;
}

bool IsNamedReferenceInOtherCase(const std::string& name)
{
    // Names that are right as written have to be ruled out first, since "amp" folds to a capital
    // form too. "AMP" also stops here, being in the exact list through the second table, while
    // "aMP" goes on.
    if (name.empty() || NamedReferenceCodePoint(name) != 0)
        return false;
    // The table names are ASCII letters and digits, so a name that folds to
    // one of them in any case folds to it in ASCII capitals too.
    std::string capitals(name.size(), '\0');
    // The buffer has exactly the name's length, and the empty name has already returned, so there
    // is a first character to point to. "EACUTE" comes out unchanged and is found among the
    // capitals; a name that cannot be folded is none of the set.
    if (!AsciiCapitalsOf(name, 0, name.size(), &capitals[0]))
        return false;
    return FindKey(CapitalKeys(), capitals.data(), capitals.size()) != nullptr;
}

bool IsReadWithoutSemicolon(const std::string& name)
{
    // Being known is not enough: "copy" is 0xA9 and passes, but "trade" is 0x2122 and needs its
    // semicolon.
    const char32_t codePoint = NamedReferenceCodePoint(name);
    return codePoint != 0 && codePoint <= 0xFF;
}

std::size_t ReadWithoutSemicolonPrefix(const std::string& text)
{
    // Longest first, so the first hit is the longest name. The count stops at 0 before it could
    // wrap round, and empty text gives 0 without a search.
    for (std::size_t length = std::min(text.size(), LongestReadWithoutSemicolon()); length > 0;
         --length) {
        // A hit above 0xFF does not end the search, as a shorter name may still count. For "notin"
        // the length 5 finds 0x2209 and is passed over, "noti" is no name, and "not" at 0xAC gives
        // 3. "copy2003" starts at 6 with "copy20" and comes down to 4.
        const TNameKey* key = FindKey(ExactKeys(), text.data(), length);
        if (key != nullptr && key->codePoint <= 0xFF)
            return length;
    }
    return 0;
}
