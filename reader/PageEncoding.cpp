#include "reader/PageEncoding.h"

#include "platform/Strings.h"
#include "reader/TagIds.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The names browsers take for UTF-8 (a declared UTF-16 cannot be true of a
// page read as bytes, and they read it as UTF-8 too) and for code page 1252,
// which ISO Latin-1 and ASCII pages are read as; in capitals and in byte
// order, as IndexOfName looks them up.
const char* const kUtf8Names[] = {"UNICODE-1-1-UTF-8", "UNICODE11UTF8", "UNICODE20UTF8", "UTF-16",
                                  "UTF-16BE",          "UTF-16LE",      "UTF-8",         "UTF8",
                                  "X-UNICODE20UTF8"};
const char* const kCodePage1252Names[] = {
    "ANSI_X3.4-1968", "ASCII",           "CP1252",     "CP819",     "CSISOLATIN1",
    "IBM819",         "ISO-8859-1",      "ISO-IR-100", "ISO8859-1", "ISO88591",
    "ISO_8859-1",     "ISO_8859-1:1987", "L1",         "LATIN1",    "US-ASCII",
    "WINDOWS-1252",   "X-CP1252"};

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
bool HasHighByte(const char* bytes, std::size_t size)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 64 <= size; i += 64) {
        const auto* blocks = reinterpret_cast<const __m128i*>(bytes + i);
        const __m128i any =
            _mm_or_si128(_mm_or_si128(_mm_loadu_si128(blocks), _mm_loadu_si128(blocks + 1)),
                         _mm_or_si128(_mm_loadu_si128(blocks + 2), _mm_loadu_si128(blocks + 3)));
        if (_mm_movemask_epi8(any) != 0)
            return true;
    }
#endif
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

bool HasHighByte(std::string_view page)
{
    return HasHighByte(page.data(), page.size());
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
std::size_t NextCommentOrMeta(const char* bytes, std::size_t size, std::size_t pos)
{
#if defined(__SSE2__)
    // One bit per "<" that such a byte follows, for the block at `at`.
    auto opening = [bytes](std::size_t at) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 1));
        const __m128i opens = _mm_or_si128(
            _mm_cmpeq_epi8(_mm_or_si128(next, _mm_set1_epi8(0x20)), _mm_set1_epi8('m')),
            _mm_cmpeq_epi8(next, _mm_set1_epi8('!')));
        return unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8('<')), opens)));
    };
    for (; pos + 32 < size; pos += 32)
        if (const unsigned found = opening(pos) | opening(pos + 16) << 16)
            return pos + std::size_t(__builtin_ctz(found));
    for (; pos + 16 < size; pos += 16)
        if (const unsigned found = opening(pos))
            return pos + std::size_t(__builtin_ctz(found));
#elif defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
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
std::string DeclaredCharset(std::string_view page)
{
    std::size_t outside = 0;
    std::size_t pos = 0;
    while ((pos = NextCommentOrMeta(page.data(), page.size(), outside)) != std::string::npos) {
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
        const std::string charset = CharsetOfTag(std::string(page.substr(start, end - start)));
        if (!charset.empty())
            return charset;
    }
    return std::string();
}

namespace
{

// The encoding of a page without a byte-order mark that declares charset
// (empty: none); utf8 tells whether it has a byte above 127 and is valid
// UTF-8, asked only when nothing is declared.
template <typename TUtf8Test> TTextEncoding EncodingOf(const std::string& charset, TUtf8Test utf8)
{
    if (IsOneOfNames(charset, kUtf8Names))
        return TTextEncoding::Utf8;
    if (IsOneOfNames(charset, kCodePage1252Names))
        return TTextEncoding::CodePage1252;
    if (!charset.empty())
        return TTextEncoding::Unconverted;
    return utf8() ? TTextEncoding::Utf8 : TTextEncoding::CodePage1252;
}

} // namespace

TTextEncoding DetectPageEncoding(std::string_view page, bool& byteOrderMark)
{
    byteOrderMark = page.compare(0, 3, kByteOrderMark) == 0;
    if (byteOrderMark)
        return TTextEncoding::Utf8;
    return EncodingOf(DeclaredCharset(page),
                      [&page] { return HasHighByte(page) && IsValidUtf8(page); });
}

void TPageEncodingScan::Add(const char* bytes, std::size_t count)
{
    if (fStart.size() < 3)
        fStart.append(bytes, std::min(count, 3 - fStart.size()));
    // Once a charset is found, nothing else counts.
    if (fStep == TStep::Found || count == 0)
        return;
    // The bytes kept are looked at with the new ones. While seeking, the
    // one byte kept matters only as a "<" before a byte that opens what the
    // scan looks into; otherwise it is passed, and the new bytes are
    // scanned where they are.
    if (fStep == TStep::Seek && fTail.size() == 1 &&
        !(fTail[0] == '<' && OpensCommentOrMeta(bytes[0]))) {
        fInTag = fTail[0] == '<' || (fInTag && fTail[0] != '>');
        fTail.clear();
    }
    if (fTail.empty()) {
        const std::size_t passed = ScanCharset(std::string_view(bytes, count));
        if (fStep != TStep::Found)
            fTail.assign(bytes + passed, count - passed);
    } else {
        fTail.append(bytes, count);
        const std::size_t passed = ScanCharset(fTail);
        if (fStep == TStep::Found)
            fTail = std::string();
        else
            fTail.erase(0, passed);
    }
    if (fStep != TStep::Found)
        AddUtf8(bytes, count);
}

TTextEncoding TPageEncodingScan::Finish(bool& byteOrderMark) const
{
    byteOrderMark = fStart == kByteOrderMark;
    if (byteOrderMark)
        return TTextEncoding::Utf8;
    // A step still waiting for its end at the page's end is a tag or comment
    // never closed, which ends DeclaredCharset's scan with nothing found.
    return EncodingOf(fStep == TStep::Found ? fCharset : std::string(),
                      [this] { return fHighByte && fValidUtf8 && IsValidUtf8(fCarry); });
}

// DeclaredCharset's scan, step by step as the bytes come: each step goes on
// where it stopped when the bytes it needs are not all there yet. text
// starts at the first byte not passed before; the answer is how many of
// its bytes are passed now, the rest to be kept for the next bytes.
// Positions here are in what is not passed yet (rest).
std::size_t TPageEncodingScan::ScanCharset(std::string_view text)
{
    constexpr std::size_t npos = std::string_view::npos;
    std::size_t passed = 0;
    std::string_view rest = text;
    // Passes count bytes; while seeking, fInTag learns whether a tag is
    // still open after them.
    auto pass = [&](std::size_t count) {
        if (count == 0)
            return;
        if (fStep == TStep::Seek) {
            const char* const bytes = rest.data();
            const void* lastOpen = ::memrchr(bytes, '<', count);
            const char* const after =
                lastOpen != nullptr ? static_cast<const char*>(lastOpen) + 1 : bytes;
            if (lastOpen != nullptr || fInTag)
                fInTag = std::memchr(after, '>', std::size_t(bytes + count - after)) == nullptr;
        }
        passed += count;
        rest.remove_prefix(count);
    };
    while (true) {
        switch (fStep) {
        case TStep::Seek: {
            const std::size_t pos = NextCommentOrMeta(rest.data(), rest.size(), 0);
            if (pos == npos) {
                // The last byte may be a "<" whose next byte is to come.
                if (rest.size() > 1)
                    pass(rest.size() - 1);
                fFrom = 0;
                return passed;
            }
            // Inside another tag when the last "<" before it has no ">"
            // after it before it, counting what was passed.
            const std::size_t lastOpen = pos == 0 ? npos : rest.rfind('<', pos - 1);
            const bool inside = lastOpen != npos
                                    ? rest.find('>', lastOpen + 1) > pos
                                    : fInTag && std::memchr(rest.data(), '>', pos) == nullptr;
            fStep = TStep::Opening;
            pass(pos);
            fInTag = false;
            fFrom = 1;
            if (inside)
                fStep = TStep::OtherTag;
            break;
        }
        case TStep::Opening:
            if (rest[1] == '!' && rest.size() < 4)
                return passed;
            if (rest.compare(0, 4, "<!--") == 0) {
                fStep = TStep::Comment;
                fFrom = 4;
            } else {
                fStep = TStep::Tag;
            }
            break;
        case TStep::Comment: {
            const std::size_t end = rest.find("-->", fFrom);
            if (end == npos) {
                // Only the last two bytes may begin the end.
                pass(std::max(fFrom, rest.size() - std::min<std::size_t>(rest.size(), 2)));
                fFrom = 0;
                return passed;
            }
            pass(end + 3);
            fStep = TStep::Seek;
            fFrom = 0;
            break;
        }
        case TStep::OtherTag:
        case TStep::Tag: {
            const std::size_t end = rest.find('>', fFrom);
            if (end == npos) {
                // A tag that may be META keeps its text; the other passes.
                if (fStep == TStep::OtherTag) {
                    pass(rest.size());
                    fFrom = 0;
                } else {
                    fFrom = rest.size();
                }
                return passed;
            }
            if (fStep == TStep::Tag && end - 1 >= 5 && (rest[1] | 0x20) == 'm') {
                const std::string tag(rest.substr(1, end - 1));
                if (StartsWithNoCase(tag, "META") && IsBlank(tag[4])) {
                    fCharset = CharsetOfTag(tag);
                    if (!fCharset.empty()) {
                        fStep = TStep::Found;
                        return passed;
                    }
                }
            }
            pass(end + 1);
            fStep = TStep::Seek;
            fFrom = 0;
            break;
        }
        case TStep::Found:
            return passed;
        }
    }
}

void TPageEncodingScan::AddUtf8(const char* bytes, std::size_t count)
{
    if (!fValidUtf8)
        return;
    if (!fHighByte) {
        if (!HasHighByte(bytes, count))
            return;
        fHighByte = true;
    }
    std::string piece = fCarry;
    piece.append(bytes, count);
    // The piece is judged up to its last whole sequence: the pieces of a
    // valid page part between sequences, and pieces that are all valid
    // make a valid whole.
    std::size_t cut = piece.size();
    for (std::size_t back = 1; back <= 4 && back <= piece.size(); ++back) {
        const auto c = static_cast<unsigned char>(piece[piece.size() - back]);
        if ((c & 0xC0) == 0x80)
            continue;
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (length > back)
            cut = piece.size() - back;
        break;
    }
    fCarry = piece.substr(cut);
    piece.resize(cut);
    fValidUtf8 = IsValidUtf8(piece);
}

namespace
{

// Where a character stands in the page, for the form its escape takes.
enum class TPlace { Markup, Script, Style, OtherScript };

// The element a start tag at page[pos] ("<script", "<style") opens, and the
// index after its ">".
TPlace PlaceOpenedAt(std::string_view page, std::size_t pos, std::size_t& after)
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
    const std::string tag(page.substr(nameEnd, end - nameEnd));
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

std::string DecodeUtf8Page(std::string_view page)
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
