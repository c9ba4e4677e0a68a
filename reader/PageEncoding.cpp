#include "reader/PageEncoding.h"

#include "platform/Strings.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The names browsers take for UTF-8 (a declared UTF-16 cannot be true of a
// page read as bytes, and they read it as UTF-8 too) and for code page 1252,
// which ISO Latin-1 and ASCII pages are read as.
const char* const kUtf8Names[] = {"utf-8",         "utf8",          "unicode-1-1-utf-8",
                                  "unicode11utf8", "unicode20utf8", "x-unicode20utf8",
                                  "utf-16",        "utf-16le",      "utf-16be"};
const char* const kCodePage1252Names[] = {
    "windows-1252", "cp1252",   "x-cp1252", "iso-8859-1",     "iso8859-1",      "iso88591",
    "iso_8859-1",   "latin1",   "l1",       "cp819",          "ibm819",         "csisolatin1",
    "iso-ir-100",   "us-ascii", "ascii",    "ansi_x3.4-1968", "iso_8859-1:1987"};

template <std::size_t N> bool IsOneOf(const std::string& name, const char* const (&names)[N])
{
    for (const char* known : names)
        if (EqualsNoCase(name, known))
            return true;
    return false;
}

bool IsBlank(char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

bool IsCharsetChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ':';
}

// The charset named after "charset" in one tag's text, or empty.
std::string CharsetOfTag(const std::string& tag)
{
    std::size_t at = 0;
    while ((at = FindNoCase(tag, "charset", at)) != std::string::npos) {
        std::size_t pos = at + 7;
        at = pos;
        while (pos < tag.size() && IsBlank(tag[pos]))
            ++pos;
        if (pos >= tag.size() || tag[pos] != '=')
            continue;
        ++pos;
        while (pos < tag.size() && (IsBlank(tag[pos]) || tag[pos] == '"' || tag[pos] == '\''))
            ++pos;
        std::size_t end = pos;
        while (end < tag.size() && IsCharsetChar(tag[end]))
            ++end;
        if (end > pos)
            return tag.substr(pos, end - pos);
    }
    return std::string();
}

// Whether a byte of page is above 127; thirty-two at a time, as most pages
// have none.
bool HasHighByte(const std::string& page)
{
    const char* bytes = page.data();
    const std::size_t size = page.size();
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        std::uint64_t words[4];
        std::memcpy(words, bytes + i, sizeof words);
        if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080u) != 0)
            return true;
    }
    for (; i < size; ++i)
        if (static_cast<unsigned char>(bytes[i]) > 127)
            return true;
    return false;
}

// Whether the byte after a "<" may open what the charset scan looks into:
// a comment or another "<!" tag, or a tag whose name may be META.
bool OpensCommentOrMeta(char next)
{
    return next == '!' || next == 'm' || next == 'M';
}

// The first "<" from pos on that has a byte after it that
// OpensCommentOrMeta; npos when there is none. Most of a page's tags are
// neither, so the bytes are looked at sixteen at a time where they can be.
std::size_t NextCommentOrMeta(const std::string& page, std::size_t pos)
{
    const char* bytes = page.data();
    const std::size_t size = page.size();
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    using TBlock = unsigned char __attribute__((vector_size(16)));
    for (; pos + sizeof(TBlock) < size; pos += sizeof(TBlock)) {
        TBlock here;
        TBlock next;
        std::memcpy(&here, bytes + pos, sizeof here);
        std::memcpy(&next, bytes + pos + 1, sizeof next);
        const auto found = (here == '<') & (((next | 0x20) == 'm') | (next == '!'));
        std::uint64_t words[2];
        static_assert(sizeof words == sizeof found, "a block is two words");
        std::memcpy(words, &found, sizeof words);
        if (words[0] != 0)
            return pos + std::size_t(__builtin_ctzll(words[0]) / 8);
        if (words[1] != 0)
            return pos + 8 + std::size_t(__builtin_ctzll(words[1]) / 8);
    }
#endif
    for (; pos + 1 < size; ++pos)
        if (bytes[pos] == '<' && OpensCommentOrMeta(bytes[pos + 1]))
            return pos;
    return std::string::npos;
}

} // namespace

// The scan goes from tag to tag: a "<" opens a tag that ends at the first
// ">" after it, or a comment that ends at the first "-->"; a tag or comment
// without its end ends the scan. Only comments and tags that may be META are
// looked into; the other tags are passed by where they end. From a place
// outside every tag and comment, the next "<" that may open one of those is
// inside another tag exactly when the last "<" before it (from that place
// on) has no ">" after it before it: that tag, or one it is inside, ends at
// the first ">" after the "<".
std::string DeclaredCharset(const std::string& page)
{
    std::size_t outside = 0;
    std::size_t pos = 0;
    while ((pos = NextCommentOrMeta(page, outside)) != std::string::npos) {
        if (pos > outside) {
            const std::size_t lastOpen = page.rfind('<', pos - 1);
            if (lastOpen != std::string::npos && lastOpen >= outside &&
                page.find('>', lastOpen + 1) > pos) {
                const std::size_t end = page.find('>', pos);
                if (end == std::string::npos)
                    return std::string();
                outside = end + 1;
                continue;
            }
        }
        if (page[pos + 1] == '!' && page.compare(pos, 4, "<!--") == 0) {
            const std::size_t end = page.find("-->", pos + 4);
            if (end == std::string::npos)
                return std::string();
            outside = end + 3;
            continue;
        }
        const std::size_t end = page.find('>', pos);
        if (end == std::string::npos)
            return std::string();
        const std::size_t start = pos + 1;
        outside = end + 1;
        if (end - start < 5 || !StartsWithNoCase(page, start, "META") || !IsBlank(page[start + 4]))
            continue;
        const std::string charset = CharsetOfTag(page.substr(start, end - start));
        if (!charset.empty())
            return charset;
    }
    return std::string();
}

TTextEncoding DetectPageEncoding(const std::string& page, bool& byteOrderMark)
{
    byteOrderMark = page.compare(0, 3, kByteOrderMark) == 0;
    if (byteOrderMark)
        return TTextEncoding::Utf8;
    const std::string charset = DeclaredCharset(page);
    if (IsOneOf(charset, kUtf8Names))
        return TTextEncoding::Utf8;
    if (IsOneOf(charset, kCodePage1252Names))
        return TTextEncoding::CodePage1252;
    if (!charset.empty())
        return TTextEncoding::Unconverted;
    return HasHighByte(page) && IsValidUtf8(page) ? TTextEncoding::Utf8
                                                  : TTextEncoding::CodePage1252;
}

namespace
{

// Where a character stands in the page, for the form its escape takes.
enum class TPlace { Markup, Script, Style, OtherScript };

// The element a start tag at page[pos] ("<script", "<style") opens, and the
// index after its ">".
TPlace PlaceOpenedAt(const std::string& page, std::size_t pos, std::size_t& after)
{
    const bool script = StartsWithNoCase(page, pos, "<script");
    const bool style = !script && StartsWithNoCase(page, pos, "<style");
    const std::size_t nameEnd = pos + (script ? 7 : 6);
    if ((!script && !style) || nameEnd >= page.size() ||
        !(IsBlank(page[nameEnd]) || page[nameEnd] == '>' || page[nameEnd] == '/'))
        return TPlace::Markup;
    const std::size_t end = page.find('>', nameEnd);
    if (end == std::string::npos)
        return TPlace::Markup;
    after = end + 1;
    if (style)
        return TPlace::Style;
    // A script says its language in TYPE or LANGUAGE; none is JavaScript.
    const std::string tag = page.substr(nameEnd, end - nameEnd);
    const bool named = FindNoCase(tag, "type") != std::string::npos ||
                       FindNoCase(tag, "language") != std::string::npos;
    const bool javaScript = FindNoCase(tag, "javascript") != std::string::npos ||
                            FindNoCase(tag, "ecmascript") != std::string::npos ||
                            FindNoCase(tag, "jscript") != std::string::npos;
    return !named || javaScript ? TPlace::Script : TPlace::OtherScript;
}

void AppendEscape(std::string& out, long codePoint, TPlace place)
{
    char buffer[24];
    if (place == TPlace::Script) {
        if (codePoint > 0xFFFF) {
            const long v = codePoint - 0x10000;
            std::snprintf(buffer, sizeof buffer, "\\u%04lX\\u%04lX", 0xD800 + (v >> 10),
                          0xDC00 + (v & 0x3FF));
        } else {
            std::snprintf(buffer, sizeof buffer, "\\u%04lX", codePoint);
        }
    } else if (place == TPlace::Style) {
        // The blank ends the escape and is taken with it.
        std::snprintf(buffer, sizeof buffer, "\\%lX ", codePoint);
    } else {
        std::snprintf(buffer, sizeof buffer, "&#%ld;", codePoint);
    }
    out += buffer;
}

} // namespace

std::string DecodeUtf8Page(const std::string& page)
{
    std::string out;
    out.reserve(page.size());
    TPlace place = TPlace::Markup;
    // A script's or style sheet's own start tag is markup up to its ">".
    TPlace next = TPlace::Markup;
    std::size_t nextAt = 0;
    std::size_t pos = 0;
    while (pos < page.size()) {
        if (nextAt != 0 && pos >= nextAt) {
            place = next;
            nextAt = 0;
        }
        if (page[pos] == '<' && nextAt == 0) {
            if (place == TPlace::Markup && page.compare(pos, 4, "<!--") == 0) {
                // A comment holds no script: it is markup to its end.
                const std::size_t end = page.find("-->", pos + 4);
                next = TPlace::Markup;
                nextAt = end == std::string::npos ? page.size() : end + 3;
            } else if (place == TPlace::Markup) {
                std::size_t after = 0;
                const TPlace opened = PlaceOpenedAt(page, pos, after);
                if (opened != TPlace::Markup) {
                    next = opened;
                    nextAt = after;
                }
            } else if (StartsWithNoCase(page, pos,
                                        place == TPlace::Style ? "</style" : "</script")) {
                place = TPlace::Markup;
            }
        }
        const long codePoint = NextUtf8CodePoint(page, pos);
        const int byte =
            codePoint == kNoCharacter ? kNoCharacter : UnicodeToCodePage1252(char32_t(codePoint));
        if (byte != kNoCharacter)
            out += char(byte);
        else
            AppendEscape(out, codePoint == kNoCharacter ? 0xFFFD : codePoint, place);
    }
    return out;
}
