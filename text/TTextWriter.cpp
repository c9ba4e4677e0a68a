// The HTML and plain-text writers of TStorageObjectText. The HTML reader reads
// this output back, so its exact form is part of the page format: the order
// of the tags, the escapes and where newlines fall. A text made in the
// program writes its tags in a fixed order in which they need not nest; a
// text read from a page writes them well nested, with the phrase tags kept
// from the page, so that the page keeps its elements.
//
// The running column counts the characters of the current output line only
// approximately, by the lengths stated for each piece; only blanks in text
// wrap on it (setting 30).

#include "text/TStorageObjectText.h"

#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectVerbatim.h"
#include "platform/Strings.h"
#include "platform/TTextStream.h"
#include "settings/TAppData.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// Kept tags nest no deeper than the reader lets them; a deeper chain built
// otherwise is written to this depth from the inside.
constexpr int kMaxWrittenKeptDepth = 256;
// How far inside a kept style tag a like one is looked for.
constexpr int kMaxLikeTagDistance = 64;

// The style tags in the order they open; they close in the reverse order.
// TT opens before U although its bit is higher.
struct TStyleTag {
    std::uint32_t bit;
    const char* name;
};

constexpr TStyleTag kStyleTags[] = {
    {csBold, "B"},          {csItalic, "I"},      {csTeletype, "TT"},
    {csUnderline, "U"},     {csStrike, "S"},      {csBig, "BIG"},
    {csSmall, "SMALL"},     {csSub, "SUB"},       {csSup, "SUP"},
    {csEm, "EM"},           {csCite, "CITE"},     {csStrong, "STRONG"},
    {csCode, "CODE"},       {csSamp, "SAMP"},     {csKbd, "KBD"},
    {csVar, "VAR"},         {csDfn, "DFN"},       {csQ, "Q"},
    {csLang, "LANG"},       {csAu, "AU"},         {csPerson, "PERSON"},
    {csAcronym, "ACRONYM"}, {csAbbrev, "ABBREV"}, {csIns, "INS"},
    {csDel, "DEL"},         {csBlink, "BLINK"},
};

// The tag name of a paragraph kind, empty for kinds written without one.
std::string_view ParagraphTagName(int kind)
{
    static constexpr std::string_view names[] = {"P",  "BLOCKQUOTE", "PRE", "ADDRESS", "H1",
                                                 "H2", "H3",         "H4",  "H5",      "H6"};
    return kind >= pkP && kind <= pkH6 ? names[kind - pkP] : std::string_view();
}

// One byte straight into the stream's buffer: the text's characters are most
// of a page, and a formatted insertion per character would cost a sentry
// each. A full buffer that takes no more fails the stream as an insertion
// would.
void PutByte(std::ostream& out, char c)
{
    if (!out.good())
        return;
    std::streambuf* buffer = out.rdbuf();
    if (std::ostream::traits_type::eq_int_type(buffer->sputc(c), std::ostream::traits_type::eof()))
        out.setstate(std::ios::badbit);
}

} // namespace

// count bytes from source to target, which do not overlap. Most pieces of a
// text are a few bytes (a tag name, a blank) or a few dozen (a stretch of
// words, a file line): those take two copies of a fixed size, overlapping in
// the middle, instead of a call.
inline void CopyPiece(char* target, const char* source, std::size_t count)
{
    if (count > 32 && count <= 128) {
        if (count <= 64) {
            std::memcpy(target, source, 32);
            std::memcpy(target + count - 32, source + count - 32, 32);
        } else {
            std::memcpy(target, source, 64);
            std::memcpy(target + count - 64, source + count - 64, 64);
        }
    } else if (count >= 16 && count <= 32) {
        std::memcpy(target, source, 16);
        std::memcpy(target + count - 16, source + count - 16, 16);
    } else if (count >= 8 && count < 16) {
        std::memcpy(target, source, 8);
        std::memcpy(target + count - 8, source + count - 8, 8);
    } else if (count >= 4 && count < 8) {
        std::memcpy(target, source, 4);
        std::memcpy(target + count - 4, source + count - 4, 4);
    } else if (count < 4) {
        for (std::size_t i = 0; i < count; ++i)
            target[i] = source[i];
    } else {
        std::memcpy(target, source, count);
    }
}

// The bytes of one text on their way to the stream. A text is written in
// many small pieces (tags, stretches of characters between line ends,
// escapes), and a call into the stream for each costs more than the copy:
// they go straight into the put area of the buffer of a page being written
// (an open TDirectOutBuffer), which the sink holds while it puts, else they
// gather here and go on in blocks. What writes to the stream itself (an
// inline element, a link's tag) takes it from Stream(), which gives the put
// area back, or hands on what gathered, first, so that the bytes keep their
// order. A stream that fails takes no more, as with a put of its own.
class THtmlSink
{
  public:
    explicit THtmlSink(std::ostream& out)
        : fOut(out), fDirect(TDirectOutBuffer::OpenAs(out.rdbuf()))
    {
        if (fDirect != nullptr) {
            fCursor = fDirect->Cursor();
            fLimit = fDirect->Limit();
        } else {
            fCursor = fBytes;
            fLimit = fBytes + kRoom;
        }
    }
    ~THtmlSink() { Flush(); }
    THtmlSink(const THtmlSink&) = delete;
    THtmlSink& operator=(const THtmlSink&) = delete;

    void Put(char c)
    {
        if (fCursor != fLimit)
            *fCursor++ = c;
        else
            PutBeyond(&c, 1);
    }
    void Put(const char* bytes, std::size_t count)
    {
        if (count <= std::size_t(fLimit - fCursor)) {
            CopyPiece(fCursor, bytes, count);
            fCursor += count;
        } else {
            PutBeyond(bytes, count);
        }
    }
    void Put(std::string_view text) { Put(text.data(), text.size()); }
    std::ostream& Stream()
    {
        Flush();
        return fOut;
    }
    // From here on the bytes go nowhere: what the page holds after them is
    // text to a browser.
    void Close()
    {
        Flush();
        fClosed = true;
        fCursor = fLimit = nullptr;
    }

  private:
    // Gives the put area back, filled so far, or hands on what gathered.
    void Flush()
    {
        if (fCursor == nullptr)
            return;
        if (fDirect != nullptr) {
            fDirect->Filled(fCursor);
            fCursor = fLimit = nullptr;
            return;
        }
        if (fCursor != fBytes)
            PutBytes(fOut, fBytes, std::size_t(fCursor - fBytes));
        fCursor = fBytes;
    }

    // A piece for which the room at hand is too small, or taken back.
    void PutBeyond(const char* bytes, std::size_t count)
    {
        if (fClosed)
            return;
        Flush();
        if (fDirect != nullptr) {
            // What wrote to the stream since the area was given back has
            // moved it: it is taken as it stands now.
            if (count > std::size_t(fDirect->Limit() - fDirect->Cursor())) {
                // Too long for the area: the buffer takes it itself, and the
                // area is taken again at the next put.
                PutBytes(fOut, bytes, count);
                return;
            }
            fCursor = fDirect->Cursor();
            fLimit = fDirect->Limit();
            CopyPiece(fCursor, bytes, count);
            fCursor += count;
            return;
        }
        if (count > kRoom) {
            PutBytes(fOut, bytes, count);
            return;
        }
        CopyPiece(fCursor, bytes, count);
        fCursor += count;
    }

    // Small, as it stands on the stack of every text being written.
    static constexpr std::size_t kRoom = 2048;
    std::ostream& fOut;
    TDirectOutBuffer* const fDirect;
    char* fCursor = nullptr;
    char* fLimit = nullptr;
    bool fClosed = false;
    char fBytes[kRoom];
};

namespace
{

void OpenTag(THtmlSink& out, const char* name, int& column)
{
    const std::size_t length = std::strlen(name);
    out.Put('<');
    out.Put(name, length);
    out.Put('>');
    column += int(length) + 2;
}

void CloseTag(THtmlSink& out, const char* name, int& column)
{
    const std::size_t length = std::strlen(name);
    out.Put("</", 2);
    out.Put(name, length);
    out.Put('>');
    column += int(length) + 3;
}

// The opening tag of every bit of `has` that `lacks` lacks, in the open order.
void OpenStyles(THtmlSink& out, std::uint32_t has, std::uint32_t lacks, int& column)
{
    for (const TStyleTag& tag : kStyleTags)
        if ((has & tag.bit) != 0 && (lacks & tag.bit) == 0)
            OpenTag(out, tag.name, column);
}

// The closing tag of every bit of `has` that `lacks` lacks, in the close order.
void CloseStyles(THtmlSink& out, std::uint32_t has, std::uint32_t lacks, int& column)
{
    for (auto tag = std::rbegin(kStyleTags); tag != std::rend(kStyleTags); ++tag)
        if ((has & tag->bit) != 0 && (lacks & tag->bit) == 0)
            CloseTag(out, tag->name, column);
}

// A size code names a size only with one of its flag bits; any other code
// (which the model never makes) is taken as no FONT SIZE, so that a stray
// value cannot produce a tag without a number.
std::uint8_t WritableSizeCode(std::uint8_t code)
{
    return (code & (fsAbsolute | fsLarger | fsSmaller)) != 0 ? code : std::uint8_t(fsNone);
}

// One character of text as HTML: an entity, a reference, a newline for a
// blank at the end of the file line, or the byte itself; a character of a
// kept reference (verbatim) always as it stands.
void WriteCharacter(THtmlSink& out, unsigned char c, bool verbatim, int kind, bool entities,
                    int fileLine, int& column)
{
    if (verbatim) {
        // A reference the page wrote for a character the model cannot hold.
        out.Put(static_cast<char>(c));
        column += 1;
    } else if (c >= 161 && entities) {
        out.Put(TStorageObject::LatinEntity(c));
    } else if (c == 13 || c == 27) {
        // The line break or the inline element wrote itself before.
    } else if (const char* reference = TStorageObject::MarkupReference(char(c))) {
        const std::size_t length = std::strlen(reference);
        out.Put(reference, length);
        column += int(length);
    } else if (c == ' ' && column >= fileLine && kind != pkPre) {
        out.Put('\n');
        column = 0;
    } else {
        out.Put(static_cast<char>(c));
        column += 1;
    }
}

// The FONT and formatting tags that the raw HTML written so far leaves
// open, as a browser reads them, while a page is written (TPageTags); null
// while none is. A table (or an element like it) stands as a barrier: the
// tags open outside it give its cells nothing here, and the end tags in it
// end nothing outside it.
struct TRawOpenTag {
    enum TType : std::uint8_t { kStyle, kFont, kBarrier };
    TType type;
    int name;          // kStyle, kBarrier: the index in its name table
    std::uint32_t bit; // kStyle: the bit of a tag with no attributes, else 0
    bool sized;        // kFont: it has a SIZE
    std::uint8_t size; // kFont: the size code of that SIZE, 0 when not plain
    // kStyle with more than its name, kFont with more than a SIZE: its start
    // tag as it stands.
    std::string start = {};
};

struct TRawTagState {
    std::vector<TRawOpenTag> open;
    // The raw HTML ended inside a tag, a comment or a script, or holds a
    // PLAINTEXT: what is open after it is not known, and nothing counts as
    // open from there on.
    bool lost = false;
};

TRawTagState* sRawTags = nullptr;

// The formatting tags a browser carries on across blocks, with their bits.
// The names are views, so that a name of another length is passed by on
// its length alone: raw HTML has many tags, and most are none of these.
struct TRawStyleTag {
    std::uint32_t bit;
    std::string_view name;
};
constexpr TRawStyleTag kRawStyleTags[] = {
    {csBold, "B"},        {csItalic, "I"},  {csUnderline, "U"}, {csTeletype, "TT"},
    {csStrike, "S"},      {csBig, "BIG"},   {csSmall, "SMALL"}, {csEm, "EM"},
    {csStrong, "STRONG"}, {csCode, "CODE"}, {0, "STRIKE"},
};
constexpr std::string_view kRawBarriers[] = {"TABLE", "OBJECT", "APPLET", "MARQUEE", "BUTTON"};
// Elements whose content a browser reads as text up to their end tag.
constexpr std::string_view kRawTextNames[] = {
    "SCRIPT", "STYLE", "XMP", "IFRAME", "NOEMBED", "NOFRAMES", "NOSCRIPT", "TEXTAREA", "TITLE"};

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsRawSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool NameIs(std::string_view name, std::string_view upper)
{
    const std::size_t length = upper.size();
    if (name.size() != length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (UpperAscii(name[i]) != upper[i])
            return false;
    return true;
}

bool SameNameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    return true;
}

template <typename TTable> int NameIndex(std::string_view name, const TTable& table)
{
    for (std::size_t i = 0; i < std::size(table); ++i)
        if (NameIs(name, table[i]))
            return int(i);
    return -1;
}

int StyleNameIndex(std::string_view name)
{
    for (std::size_t i = 0; i < std::size(kRawStyleTags); ++i)
        if (NameIs(name, kRawStyleTags[i].name))
            return int(i);
    return -1;
}

// The lengths of the names FollowRawTags looks for, by their first and by
// their last letter: most tags of raw HTML (TR, TD, P, BR) fail the test
// and are passed by without a look at the name lists.
struct TRawNameShapes {
    std::uint16_t byFirst[26] = {};
    std::uint16_t byLast[26] = {};

    constexpr void Add(std::string_view name)
    {
        byFirst[name.front() - 'A'] |= std::uint16_t(1u << name.size());
        byLast[name.back() - 'A'] |= std::uint16_t(1u << name.size());
    }
};

constexpr TRawNameShapes MakeRawNameShapes()
{
    TRawNameShapes shapes;
    for (const TRawStyleTag& tag : kRawStyleTags)
        shapes.Add(tag.name);
    for (std::string_view name : kRawBarriers)
        shapes.Add(name);
    for (std::string_view name : kRawTextNames)
        shapes.Add(name);
    shapes.Add("PLAINTEXT");
    shapes.Add("FONT");
    return shapes;
}

constexpr TRawNameShapes kRawNameShapes = MakeRawNameShapes();

// False for a name that is none of those FollowRawTags looks for; true
// may be either.
bool MayBeFollowedName(std::string_view name)
{
    if (name.empty() || name.size() >= 16)
        return false;
    const char first = UpperAscii(name.front());
    const char last = UpperAscii(name.back());
    if (first < 'A' || first > 'Z' || last < 'A' || last > 'Z')
        return false;
    const unsigned bit = 1u << name.size();
    return (kRawNameShapes.byFirst[first - 'A'] & bit) != 0 &&
           (kRawNameShapes.byLast[last - 'A'] & bit) != 0;
}

// The size code of a SIZE value as the reader writes it back: a digit from
// 1 to 7, signed or not; 0 for any other value.
std::uint8_t PlainSizeCode(std::string_view value)
{
    if (value.size() == 1 && value[0] >= '1' && value[0] <= '7')
        return std::uint8_t(fsAbsolute + (value[0] - '0'));
    if (value.size() == 2 && (value[0] == '+' || value[0] == '-') && value[1] >= '1' &&
        value[1] <= '7')
        return std::uint8_t((value[0] == '+' ? fsLarger : fsSmaller) + (value[1] - '0'));
    return 0;
}

// Where the open tags inside the innermost barrier begin.
std::size_t RawTagsFrom(const std::vector<TRawOpenTag>& open)
{
    for (std::size_t at = open.size(); at-- > 0;)
        if (open[at].type == TRawOpenTag::kBarrier)
            return at + 1;
    return 0;
}

// The bytes that end the parts of a raw tag, one bit for each kind: the
// tables of a page are tags by the dozen, and each byte of them is tested
// against these.
enum : std::uint8_t { kRawBlank = 1, kRawSlash = 2, kRawClose = 4, kRawEquals = 8 };

struct TRawTagBytes {
    std::uint8_t kinds[256] = {};
    constexpr TRawTagBytes()
    {
        for (const char c : {' ', '\t', '\n', '\r', '\f'})
            kinds[static_cast<unsigned char>(c)] = kRawBlank;
        kinds[static_cast<unsigned char>('/')] = kRawSlash;
        kinds[static_cast<unsigned char>('>')] = kRawClose;
        kinds[static_cast<unsigned char>('=')] = kRawEquals;
    }
};
constexpr TRawTagBytes kRawTagBytes;

// The first place from at on (before the end of html) whose byte is of
// none of the kinds in stops, or the end.
std::size_t SkipRawBytes(std::string_view html, std::size_t at, std::uint8_t stops)
{
    const std::size_t size = html.size();
    while (at < size && (kRawTagBytes.kinds[static_cast<unsigned char>(html[at])] & stops) == 0)
        ++at;
    return at;
}

// The first place from at on whose byte is of none of the kinds in kinds.
std::size_t PassRawBytes(std::string_view html, std::size_t at, std::uint8_t kinds)
{
    const std::size_t size = html.size();
    while (at < size && (kRawTagBytes.kinds[static_cast<unsigned char>(html[at])] & kinds) != 0)
        ++at;
    return at;
}

// After "<" and a letter at from: the tag's name and attributes up to its
// ">"; answers the index after it, or npos when the HTML ends first.
std::size_t ReadRawTag(std::string_view html, std::size_t from, std::string_view& name,
                       int& attributes, std::string_view& sizeValue)
{
    std::size_t at = SkipRawBytes(html, from, kRawBlank | kRawSlash | kRawClose);
    name = html.substr(from, at - from);
    attributes = 0;
    sizeValue = {};
    while (true) {
        at = PassRawBytes(html, at, kRawBlank | kRawSlash);
        if (at >= html.size())
            return std::string_view::npos;
        if (html[at] == '>')
            return at + 1;
        const std::size_t nameFrom = at;
        at = SkipRawBytes(html, at + 1, kRawBlank | kRawSlash | kRawClose | kRawEquals);
        const std::string_view attribute = html.substr(nameFrom, at - nameFrom);
        ++attributes;
        at = PassRawBytes(html, at, kRawBlank);
        if (at >= html.size() || html[at] != '=')
            continue;
        at = PassRawBytes(html, at + 1, kRawBlank);
        if (at >= html.size())
            return std::string_view::npos;
        std::size_t valueFrom = at;
        std::size_t valueEnd;
        if (html[at] == '"' || html[at] == '\'') {
            const std::size_t close = html.find(html[at], at + 1);
            if (close == std::string_view::npos)
                return std::string_view::npos;
            valueFrom = at + 1;
            valueEnd = close;
            at = close + 1;
        } else {
            at = SkipRawBytes(html, at, kRawBlank | kRawClose);
            valueEnd = at;
        }
        if (NameIs(attribute, "SIZE") && sizeValue.data() == nullptr)
            sizeValue = html.substr(valueFrom, valueEnd - valueFrom);
    }
}

// Follows the tags of raw HTML written while a page is written.
void FollowRawTags(std::string_view html)
{
    TRawTagState* state = sRawTags;
    if (state == nullptr || state->lost)
        return;
    std::vector<TRawOpenTag>& open = state->open;
    auto lose = [state] {
        state->lost = true;
        state->open.clear();
    };
    std::size_t at = 0;
    // In a table the tags mostly stand one right after the other: the byte
    // where the search starts is looked at before the search is called.
    auto nextTag = [html](std::size_t from) {
        return from < html.size() && html[from] == '<' ? from : html.find('<', from);
    };
    while ((at = nextTag(at)) != std::string_view::npos) {
        const std::size_t next = at + 1;
        if (next >= html.size()) {
            ++at;
            continue;
        }
        // Most raw tags are a bare name of letters ("<TD>", "</TR>"): one
        // whose name no followed tag has is passed at once, as the reading
        // below would pass it.
        {
            const std::size_t nameFrom = html[next] == '/' ? next + 1 : next;
            std::size_t nameEnd = nameFrom;
            while (nameEnd < html.size() && IsAsciiLetter(html[nameEnd]))
                ++nameEnd;
            const std::size_t length = nameEnd - nameFrom;
            if (length > 0 && nameEnd < html.size() && html[nameEnd] == '>' &&
                !MayBeFollowedName(html.substr(nameFrom, length))) {
                at = nameEnd + 1;
                continue;
            }
        }
        if (html[next] == '!' && next + 2 < html.size() && html[next + 1] == '-' &&
            html[next + 2] == '-') {
            const std::size_t close = html.find("-->", next + 1);
            if (close == std::string_view::npos)
                return lose();
            at = close + 3;
            continue;
        }
        if (html[next] == '!' || html[next] == '?' ||
            (html[next] == '/' && next + 1 < html.size() && !IsAsciiLetter(html[next + 1]))) {
            const std::size_t close = html.find('>', next);
            if (close == std::string_view::npos)
                return lose();
            at = close + 1;
            continue;
        }
        const bool endTag = html[next] == '/';
        const std::size_t nameFrom = endTag ? next + 1 : next;
        if (nameFrom >= html.size() || !IsAsciiLetter(html[nameFrom])) {
            if (nameFrom >= html.size() && endTag)
                return lose();
            at = next;
            continue;
        }
        std::string_view name;
        int attributes = 0;
        std::string_view sizeValue;
        const std::size_t after = ReadRawTag(html, nameFrom, name, attributes, sizeValue);
        if (after == std::string_view::npos)
            return lose();
        at = after;
        if (!MayBeFollowedName(name))
            continue;
        const std::size_t from = RawTagsFrom(open);
        if (!endTag) {
            if (NameIs(name, "PLAINTEXT"))
                return lose();
            if (NameIndex(name, kRawTextNames) >= 0) {
                // Its content up to its end tag is text.
                std::size_t close = at;
                while (true) {
                    close = html.find("</", close);
                    if (close == std::string_view::npos)
                        return lose();
                    const std::size_t end = close + 2 + name.size();
                    if (end <= html.size() &&
                        SameNameNoCase(html.substr(close + 2, name.size()), name) &&
                        (end == html.size() || IsRawSpace(html[end]) || html[end] == '/' ||
                         html[end] == '>'))
                        break;
                    close += 2;
                }
                at = close;
                continue;
            }
            if (const int barrier = NameIndex(name, kRawBarriers); barrier >= 0) {
                open.push_back({TRawOpenTag::kBarrier, barrier, 0, false, 0});
            } else if (const int style = StyleNameIndex(name); style >= 0) {
                open.push_back({TRawOpenTag::kStyle, style,
                                attributes == 0 ? kRawStyleTags[style].bit : 0, false, 0,
                                at - nameFrom == name.size() + 1
                                    ? std::string()
                                    : std::string(html.substr(next - 1, at - (next - 1)))});
            } else if (NameIs(name, "FONT")) {
                const bool sized = sizeValue.data() != nullptr;
                open.push_back({TRawOpenTag::kFont, 0, 0, sized,
                                sized ? PlainSizeCode(sizeValue) : std::uint8_t(0),
                                attributes > (sized ? 1 : 0)
                                    ? std::string(html.substr(next - 1, at - (next - 1)))
                                    : std::string()});
            }
            continue;
        }
        // An end tag ends the innermost open tag of its name inside the
        // innermost barrier; the tags opened inside it go on, as a browser
        // opens them again.
        if (const int barrier = NameIndex(name, kRawBarriers); barrier >= 0) {
            for (std::size_t k = open.size(); k-- > 0;)
                if (open[k].type == TRawOpenTag::kBarrier && open[k].name == barrier) {
                    open.erase(open.begin() + std::ptrdiff_t(k), open.end());
                    break;
                }
            continue;
        }
        const int style = StyleNameIndex(name);
        const bool font = NameIs(name, "FONT");
        if (style < 0 && !font)
            continue;
        for (std::size_t k = open.size(); k-- > from;) {
            const TRawOpenTag& tag = open[k];
            if ((font && tag.type == TRawOpenTag::kFont) ||
                (!font && tag.type == TRawOpenTag::kStyle && tag.name == style)) {
                open.erase(open.begin() + std::ptrdiff_t(k));
                break;
            }
        }
    }
}

// What the raw HTML written so far gives every character after it: the
// style bits of the formatting tags open without attributes, and the size
// code of the innermost FONT with a SIZE (0 for none, or one not plain).
// The plain sizes of all the FONTs open with a SIZE, outermost first, stand
// for kept FONTs of a size alone written alike, each for one.
// The start tags of the formatting tags and FONTs open with attributes,
// outermost first, stand for kept tags written alike: a character under such
// a kept tag needs it no more. One outside a barrier gives the text inside it
// what its attributes give, but not its style or size, which a quirks-mode
// table takes away: a character that has the style or a size writes its own
// plain tag.
struct TRawFormat {
    static constexpr int kMaxStarts = 32;
    std::uint32_t style = 0;
    std::uint8_t size = 0;
    int sizeCount = 0;
    std::uint8_t sizes[kMaxStarts];
    int starts = 0;
    const TRawOpenTag* start[kMaxStarts];
    bool beyondBarrier[kMaxStarts];
};

TRawFormat RawFormatAround()
{
    TRawFormat format;
    if (sRawTags == nullptr || sRawTags->lost)
        return format;
    const std::vector<TRawOpenTag>& open = sRawTags->open;
    bool sizeFound = false;
    const std::size_t from = RawTagsFrom(open);
    for (std::size_t k = 0; k < open.size() && format.starts < TRawFormat::kMaxStarts; ++k)
        if (open[k].type != TRawOpenTag::kBarrier && !open[k].start.empty()) {
            format.start[format.starts] = &open[k];
            format.beyondBarrier[format.starts++] = k < from;
        }
    for (std::size_t k = from; k < open.size() && format.sizeCount < TRawFormat::kMaxStarts; ++k)
        if (open[k].type == TRawOpenTag::kFont && open[k].sized && open[k].size != 0)
            format.sizes[format.sizeCount++] = open[k].size;
    for (std::size_t k = open.size(); k-- > from;) {
        const TRawOpenTag& tag = open[k];
        if (tag.type == TRawOpenTag::kStyle)
            format.style |= tag.bit;
        else if (tag.type == TRawOpenTag::kFont && tag.sized && !sizeFound) {
            format.size = tag.size;
            sizeFound = true;
        }
    }
    return format;
}

// A tag that a character wants open around it, for the nested writer. Two
// characters want the same element when all of type, link, kept and value
// are equal.
struct TWantedTag {
    // kOther: a kept tag the model has no format for (SPAN).
    enum TType : std::uint8_t { kLink, kFont, kStyle, kOther };
    TType type;
    TStorageObjectAnchor* link; // kLink: the anchor
    const TKeptTag* kept;       // the kept tag written, or null for a plain one
    std::uint32_t value;        // kStyle: the bit; kFont: the size code, 0 for none
    // Among tags that open at one character and end at one, the lower opens
    // first: the link, the kept tags outer first, FONT SIZE, the styles. A
    // kept tag's is twice its depth; a link that knows its place among the
    // kept tags takes the odd number between the last outside it and the
    // first inside.
    int order;
    // kLink: the link knows where it stands among the character's kept
    // tags (its order lies between theirs), so it nests with them.
    bool inChain = false;

    bool operator==(const TWantedTag& other) const
    {
        return type == other.type && link == other.link && kept == other.kept &&
               value == other.value;
    }
};

using TWantedTags = std::vector<TWantedTag>;

// The tags of one character, or those open, as a range of a larger array.
struct TTagRange {
    const TWantedTag* from;
    const TWantedTag* to;
    const TWantedTag* begin() const { return from; }
    const TWantedTag* end() const { return to; }
};

// Whether two links write the same opening tag.
bool SameAnchor(TStorageObjectAnchor* a, TStorageObjectAnchor* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || a->GetName() != b->GetName())
        return false;
    const std::string* extraA = a->FindExtraAttributes();
    const std::string* extraB = b->FindExtraAttributes();
    if ((extraA != nullptr ? *extraA : std::string()) !=
        (extraB != nullptr ? *extraB : std::string()))
        return false;
    std::string hrefA, hrefB;
    a->GetRelativeText(hrefA, std::string());
    b->GetRelativeText(hrefB, std::string());
    return hrefA == hrefB;
}

// Whether two tags are written alike. A tag the writer had to close and open
// again inside a run reads back as two elements of the same content, so the
// order in which tags open is decided on content, not on identity: a page
// read again then opens its tags in the order it did the first time.
bool SameContent(const TWantedTag& a, const TWantedTag& b)
{
    if (a.type != b.type || a.value != b.value)
        return false;
    if (a.type == TWantedTag::kLink)
        return SameAnchor(a.link, b.link);
    if (a.kept == b.kept)
        return true;
    // A kept FONT of a size alone writes what a plain one of its size does.
    auto sizeAlone = [](const TWantedTag& tag) {
        return tag.type == TWantedTag::kFont &&
               (tag.kept == nullptr || tag.kept->GetAttributes().empty());
    };
    if (sizeAlone(a) && sizeAlone(b))
        return true;
    return a.kept != nullptr && b.kept != nullptr && a.kept->GetName() == b.kept->GetName() &&
           a.kept->GetAttributes() == b.kept->GetAttributes() &&
           a.kept->GetSizeCode() == b.kept->GetSizeCode();
}

bool WantsLike(const TTagRange& tags, const TWantedTag& tag)
{
    return std::any_of(tags.begin(), tags.end(),
                       [&tag](const TWantedTag& t) { return SameContent(t, tag); });
}

// The opening order of plain FONT SIZE and style tags: after every kept tag.
constexpr int kPlainFontOrder = 1 << 20;
constexpr int kPlainStyleOrder = kPlainFontOrder + 1;
// Every style bit that has a tag.
constexpr std::uint32_t kTagBits = 0x01FFFFFFu | csBlink;

// The place in kStyleTags of each style bit, by the bit's number: a
// character's few bits are put in their open order without a walk over all
// the tags.
struct TStyleOpenPlace {
    std::uint8_t place[32] = {};
    std::uint8_t nameLength[32] = {};
    constexpr TStyleOpenPlace()
    {
        for (std::size_t k = 0; k < std::size(kStyleTags); ++k) {
            nameLength[k] = std::uint8_t(std::char_traits<char>::length(kStyleTags[k].name));
            for (int b = 0; b < 32; ++b)
                if (kStyleTags[k].bit == std::uint32_t(1) << b)
                    place[b] = std::uint8_t(k);
        }
    }
};
constexpr TStyleOpenPlace kStyleOpenPlace;
static_assert(std::size(kStyleTags) <= 32, "a place is a bit of a word");

constexpr std::uint32_t StyleTagBits()
{
    std::uint32_t bits = 0;
    for (const TStyleTag& tag : kStyleTags)
        bits |= tag.bit;
    return bits;
}
static_assert(StyleTagBits() == kTagBits, "every style bit written has a place");

// The tag name of a style bit, as StyleTagName gives it, without its walk.
std::string_view StyleName(std::uint32_t bit)
{
    if ((bit & kTagBits) == 0 || (bit & (bit - 1)) != 0)
        return StyleTagName(bit);
    const int k = kStyleOpenPlace.place[__builtin_ctz(bit)];
    return {kStyleTags[k].name, kStyleOpenPlace.nameLength[k]};
}

bool Wants(const TTagRange& tags, const TWantedTag& tag)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Whether two kept tags are written alike: one name, style bit and
// attributes.
bool AreLikeTags(const TKeptTag* a, const TKeptTag* b)
{
    return a->GetStyleBit() == b->GetStyleBit() && a->GetName() == b->GetName() &&
           a->GetAttributes() == b->GetAttributes();
}

// Whether a kept style tag with the name, bit and attributes of chain[k]
// stands inside it in the chain (innermost first), a few tags deep at most.
bool LikeTagInside(const TKeptTag* const* chain, int k)
{
    const TKeptTag* tag = chain[k];
    if (tag->GetAttributes().empty())
        return false;
    for (int inner = k - 1; inner >= 0 && inner >= k - kMaxLikeTagDistance; --inner)
        if (AreLikeTags(chain[inner], tag))
            return true;
    return false;
}

// The kept tag whose element chain[k] writes: the outermost like tag outside
// it, which LikeTagInside leaves out for it. A character under that outer
// tag alone then stays in the element the inner one opened, as it does when
// read back; written as two elements, the end and start tag between them
// went at the next save.
const TKeptTag* OutermostLikeTag(const TKeptTag* const* chain, int depth, int k)
{
    const TKeptTag* tag = chain[k];
    if (tag->GetAttributes().empty())
        return tag;
    for (int outer = std::min(depth - 1, k + kMaxLikeTagDistance); outer > k; --outer)
        if (AreLikeTags(chain[outer], tag))
            return chain[outer];
    return tag;
}

// The opening order of a kept tag (see TWantedTag::order).
int KeptOrder(const TKeptTag* tag)
{
    return 2 * tag->GetDepth();
}

// How many of the kept tags over a character of link, outermost first,
// stand around the link: those that were open where it began, in their
// order. A tag begun after it is inside it, and so is every tag inside that
// one. A tag ended around the link makes the ones inside it anew (a browser
// opens them again in the order they were): such a copy stands where the
// tag it was made from did.
int KeptTagsAroundLink(const TKeptTag* inner, const TStorageObjectAnchor& link)
{
    const TKeptTag* chain[kMaxWrittenKeptDepth];
    const TKeptTag* around[kMaxWrittenKeptDepth];
    // Chains deeper than the writer writes leave the link outside them all.
    auto gather = [](const TKeptTag* tag, const TKeptTag** into) {
        int depth = 0;
        for (; tag != nullptr; tag = tag->GetOuter().Get()) {
            if (depth == kMaxWrittenKeptDepth)
                return -1;
            into[depth++] = tag;
        }
        return depth;
    };
    const int depth = gather(inner, chain);
    const int aroundDepth = gather(link.GetKeptAround().Get(), around);
    if (depth <= 0 || aroundDepth <= 0)
        return 0;
    int count = 0;
    int next = aroundDepth - 1;
    for (int k = depth - 1; k >= 0 && next >= 0; --k) {
        int found = next;
        while (found >= 0 && !around[found]->IsSameElement(*chain[k]))
            --found;
        if (found < 0)
            break;
        next = found - 1;
        ++count;
    }
    return count;
}

// The tags of one character, put after those tags holds. A kept style tag
// stands for its bit only while the character has the bit; a character's
// FONT SIZE goes into the innermost kept FONT that carried a SIZE, else into
// a FONT tag of its own, and a kept FONT around that one keeps the SIZE it
// was read with.
// keepsSizes: a kept FONT of a size alone is written as kept; between the
// body's blocks it is a size alone, as such a FONT reads back there.
void WantedTagsOf(const TCharData& data, const TRawFormat& around, bool keepsSizes,
                  TWantedTags& tags)
{
    // A link written around the list that holds the text is open already.
    if (data.fLink != nullptr && TStorageObject::LinkWrittenAround() == nullptr) {
        if (data.fLink->KnowsKeptOrder())
            tags.push_back({TWantedTag::kLink, data.fLink, nullptr, 0,
                            2 * KeptTagsAroundLink(data.fKept.Get(), *data.fLink) + 1, true});
        else
            tags.push_back({TWantedTag::kLink, data.fLink, nullptr, 0, 0});
    }
    const std::uint8_t size = WritableSizeCode(data.fSizeCode);
    const TKeptTag* carrier = nullptr;
    const TKeptTag* chain[kMaxWrittenKeptDepth];
    int depth = 0;
    for (const TKeptTag* tag = data.fKept.Get(); tag != nullptr; tag = tag->GetOuter().Get()) {
        // Between the body's blocks a FONT of a size alone is not written as
        // kept: the size goes into the kept FONT around it, where it reads
        // back.
        const bool sizeAlone = tag->GetName() == "FONT" && tag->GetAttributes().empty();
        if (carrier == nullptr && tag->IsSizeCarrier() && (keepsSizes || !sizeAlone))
            carrier = tag;
        if (depth < kMaxWrittenKeptDepth)
            chain[depth++] = tag;
    }
    std::uint32_t covered = 0;
    // The kept FONT that takes the size of one of a size alone left out.
    const TKeptTag* sizeTakenBy = nullptr;
    const std::size_t unkept = tags.size();
    // A kept style tag written alike by the raw HTML around the text is open
    // already; each start tag there stands for one kept tag.
    std::uint32_t startsUsed = 0;
    auto openAround = [&around, &startsUsed](const TKeptTag* tag, bool& beyondBarrier) {
        for (int i = 0; i < around.starts; ++i) {
            const std::string& start = around.start[i]->start;
            const std::string& name = tag->GetName();
            const std::string& attributes = tag->GetAttributes();
            if ((startsUsed & (std::uint32_t(1) << i)) == 0 &&
                start.size() == name.size() + attributes.size() + 3 &&
                start.compare(1, name.size(), name) == 0 && start[name.size() + 1] == ' ' &&
                start.compare(name.size() + 2, attributes.size(), attributes) == 0) {
                startsUsed |= std::uint32_t(1) << i;
                beyondBarrier = around.beyondBarrier[i];
                return true;
            }
        }
        return false;
    };
    // A kept FONT with attributes, written alike by the raw HTML around the
    // text, with the size it was read with. Its size then counts as the raw
    // HTML's: a character of another size writes a FONT SIZE of its own.
    bool fontBeyondBarrier = false;
    auto fontOpenAround = [&around, &startsUsed, &fontBeyondBarrier](const TKeptTag* tag) {
        if (around.starts == 0 || tag->GetAttributes().empty())
            return false;
        const std::uint8_t own = WritableSizeCode(tag->GetSizeCode());
        const std::string start = own != fsNone ? "<FONT SIZE = \"" + SizeCodeText(own) + "\" " +
                                                      tag->GetAttributes() + ">"
                                                : "<FONT " + tag->GetAttributes() + ">";
        for (int i = 0; i < around.starts; ++i)
            if ((startsUsed & (std::uint32_t(1) << i)) == 0 && around.start[i]->start == start) {
                startsUsed |= std::uint32_t(1) << i;
                fontBeyondBarrier = around.beyondBarrier[i];
                return true;
            }
        return false;
    };
    // The kept FONT that the raw HTML around the text holds open, while no
    // FONT is written inside it.
    const TKeptTag* fontAround = nullptr;
    // A kept FONT the raw HTML around the text holds open stands outside the
    // tags inside it as one the text writes would, unless the raw HTML gives
    // their size too.
    bool rawFontOutside = false;
    // A kept FONT of a size alone, outermost first, finds the FONT of its
    // size that the raw HTML holds open after those found for the ones
    // outside it: two sizes open one inside the other are both open already.
    int sizesUsed = 0;
    auto sizeOpenAround = [&around, &sizesUsed](const TKeptTag* tag) {
        const std::uint8_t own = WritableSizeCode(tag->GetSizeCode());
        for (int i = sizesUsed; i < around.sizeCount; ++i)
            if (around.sizes[i] == own) {
                sizesUsed = i + 1;
                return true;
            }
        return own == around.size;
    };
    for (int k = depth - 1; k >= 0; --k) {
        const TKeptTag* tag = chain[k];
        const bool sizeAloneFont = tag->GetName() == "FONT" && tag->GetAttributes().empty();
        const bool keptOutside =
            tags.size() > unkept || (rawFontOutside && sizeAloneFont && !sizeOpenAround(tag));
        const std::uint32_t bit = tag->GetStyleBit();
        if (bit != 0) {
            bool beyondBarrier = false;
            if ((data.fStyle & bit) != 0 && !tag->GetAttributes().empty() &&
                openAround(tag, beyondBarrier)) {
                if (!beyondBarrier)
                    covered |= bit;
            } else if (LikeTagInside(chain, k)) {
                // Of two like tags, one inside the other, the outer one may
                // be a start tag kept around a table that the raw HTML
                // before the text is not seen to hold open, read back with
                // the one the text wrote: the inner one is written alone,
                // or the page would grow at every save.
            } else if ((data.fStyle & bit) != 0) {
                tags.push_back({TWantedTag::kStyle, nullptr, OutermostLikeTag(chain, depth, k), bit,
                                KeptOrder(tag)});
                covered |= bit;
            }
        } else if (sizeAloneFont && (!keptOutside || !keepsSizes)) {
            // A FONT of a size alone is kept only inside another kept tag:
            // written with none outside it, it reads back as a size alone.
            // Inside a kept FONT with a SIZE, that FONT takes the size, as a
            // FONT SIZE right inside it reads back into it.
            if (tag == carrier) {
                carrier = nullptr;
                for (int outer = k + 1; outer < depth && sizeTakenBy == nullptr; ++outer)
                    if (chain[outer]->GetName() == "FONT" && chain[outer]->IsSizeCarrier())
                        sizeTakenBy = chain[outer];
            }
        } else if (tag->GetName() == "FONT" && fontOpenAround(tag)) {
            if (tag == carrier)
                carrier = nullptr;
            fontAround = tag;
            rawFontOutside = rawFontOutside || !fontBeyondBarrier;
        } else if (tag->GetName() == "FONT" && LikeTagInside(chain, k)) {
            // As with style tags: the outer one may be a start tag kept
            // around a table that the raw HTML is not seen to hold open.
            if (tag == carrier)
                carrier = nullptr;
        } else if (tag->GetName() == "FONT") {
            const std::uint32_t own = tag == carrier ? size : tag->GetSizeCode();
            // Right inside the FONT held open around it, with that FONT's
            // attributes and no size, it reads back as no kept tag: a like
            // tag left out above may have brought the two together.
            if (own == 0 && fontAround != nullptr &&
                fontAround->GetAttributes() == tag->GetAttributes())
                continue;
            if (own != 0 || !tag->GetAttributes().empty()) {
                tags.push_back({TWantedTag::kFont, nullptr, tag, own, KeptOrder(tag)});
                fontAround = nullptr;
            }
        } else {
            tags.push_back({TWantedTag::kOther, nullptr, tag, 0, KeptOrder(tag)});
        }
    }
    if (sizeTakenBy != nullptr && size != fsNone)
        for (std::size_t i = unkept; i < tags.size(); ++i)
            if (tags[i].type == TWantedTag::kFont && tags[i].kept == sizeTakenBy) {
                tags[i].value = size;
                carrier = sizeTakenBy;
            }
    if (size != fsNone && carrier == nullptr && size != around.size)
        tags.push_back({TWantedTag::kFont, nullptr, nullptr, size, kPlainFontOrder});
    covered |= around.style;
    const std::uint32_t plain = data.fStyle & ~covered & kTagBits;
    if (plain == 0)
        return;
    // The bits in their open order: bit k of inOrder is kStyleTags[k].
    std::uint32_t inOrder = 0;
    for (std::uint32_t bits = plain; bits != 0; bits &= bits - 1)
        inOrder |= std::uint32_t(1) << kStyleOpenPlace.place[__builtin_ctz(bits)];
    for (; inOrder != 0; inOrder &= inOrder - 1) {
        const int k = __builtin_ctz(inOrder);
        tags.push_back(
            {TWantedTag::kStyle, nullptr, nullptr, kStyleTags[k].bit, kPlainStyleOrder + k});
    }
}

// A blank and the kept attribute text, when there is any.
void WriteKeptAttributes(THtmlSink& out, const TKeptTag* kept, int& column)
{
    if (kept == nullptr || kept->GetAttributes().empty())
        return;
    out.Put(' ');
    out.Put(kept->GetAttributes());
    column += int(kept->GetAttributes().size()) + 1;
}

void OpenWanted(THtmlSink& out, const TWantedTag& tag, const std::string& pageFolder, int& column)
{
    switch (tag.type) {
    case TWantedTag::kLink:
        tag.link->WriteHtml(out.Stream(), pageFolder, column);
        break;
    case TWantedTag::kFont:
        out.Put("<FONT");
        if (tag.value != fsNone) {
            // The size form counts as FONT SIZE always has: 25 with its ">".
            out.Put(" SIZE = \"");
            out.Put(SizeCodeText(std::uint8_t(tag.value)));
            out.Put('"');
            column += 25;
        } else if (tag.kept != nullptr && tag.kept->IsSizeCarrier() &&
                   HoldsAttributeName(tag.kept->GetAttributes(), "SIZE")) {
            // A SIZE repeated after the one read stays behind a SIZE that
            // gives none, which a browser takes first.
            out.Put(" SIZE");
            column += 11;
        } else {
            column += 6;
        }
        WriteKeptAttributes(out, tag.kept, column);
        out.Put('>');
        break;
    case TWantedTag::kStyle:
    case TWantedTag::kOther: {
        const std::string_view name = tag.type == TWantedTag::kStyle
                                          ? StyleName(tag.value)
                                          : std::string_view(tag.kept->GetName().c_str());
        out.Put('<');
        out.Put(name);
        column += int(name.size()) + 2;
        WriteKeptAttributes(out, tag.kept, column);
        out.Put('>');
        break;
    }
    }
}

void CloseWanted(THtmlSink& out, const TWantedTag& tag, int& column)
{
    switch (tag.type) {
    case TWantedTag::kLink:
        out.Put("</A>");
        column += 4;
        break;
    case TWantedTag::kFont:
        out.Put("</FONT>");
        column += 7;
        break;
    case TWantedTag::kStyle: {
        const std::string_view name = StyleName(tag.value);
        out.Put("</", 2);
        out.Put(name);
        out.Put('>');
        column += int(name.size()) + 3;
        break;
    }
    case TWantedTag::kOther:
        CloseTag(out, tag.kept->GetName().c_str(), column);
        break;
    }
}

// Whether WriteCharacter writes c as the byte itself, a blank aside.
bool IsPlainByte(unsigned char c, bool entities)
{
    return TStorageObject::MarkupReference(char(c)) == nullptr && c != 13 && c != 27 &&
           !(entities && c >= 161);
}

// IsPlainByte as a table per byte, for entities off (0) and on (1): kPlain
// for a byte that stands for itself, kBlank for a blank, which does so only
// short of the file line, and 0 for the rest.
constexpr std::uint8_t kPlain = 1;
constexpr std::uint8_t kBlank = 2;

// The bytes the block test below takes for ones that do not stand for
// themselves: the markup characters, CR, ESC and, with entities, the
// letters above 160.
bool IsBlockStop(unsigned char c, bool entities)
{
    return c == '"' || c == '&' || c == '<' || c == '>' || c == 13 || c == 27 ||
           (entities && c >= 161);
}

struct TPlainBytes {
    std::uint8_t plain[2][256];
    // Whether the block test stops at exactly the bytes the table does; if
    // the markup references ever change, the table alone is used.
    bool blocksAgree = true;
    TPlainBytes()
    {
        for (int c = 0; c < 256; ++c)
            for (int entities = 0; entities < 2; ++entities) {
                const bool stands = IsPlainByte(static_cast<unsigned char>(c), entities != 0);
                plain[entities][c] = !stands ? 0 : c == ' ' ? kBlank : kPlain;
                blocksAgree = blocksAgree &&
                              stands != IsBlockStop(static_cast<unsigned char>(c), entities != 0);
            }
    }
};

#if defined(__SSE2__)
constexpr int kBlockSize = 16;

// The bytes of the block of text at `at` that the block test stops at (a
// blank too while blanksStop), one bit each, the first byte the lowest.
// "<" and ">" differ in one bit, as do '"' and "&", so each pair takes one
// test.
template <bool entities, bool blanksStop> unsigned BlockStopsOf(__m128i block)
{
    const __m128i angles =
        _mm_cmpeq_epi8(_mm_or_si128(block, _mm_set1_epi8(2)), _mm_set1_epi8('>'));
    const __m128i quotes =
        _mm_cmpeq_epi8(_mm_or_si128(block, _mm_set1_epi8(4)), _mm_set1_epi8('&'));
    const __m128i controls = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(13)),
                                          _mm_cmpeq_epi8(block, _mm_set1_epi8(27)));
    __m128i stops = _mm_or_si128(_mm_or_si128(angles, quotes), controls);
    if (entities) {
        // Unsigned: the larger of the byte and 161 is the byte itself.
        const __m128i high = _mm_cmpeq_epi8(_mm_max_epu8(block, _mm_set1_epi8(char(161))), block);
        stops = _mm_or_si128(stops, high);
    }
    if (blanksStop)
        stops = _mm_or_si128(stops, _mm_cmpeq_epi8(block, _mm_set1_epi8(' ')));
    return unsigned(_mm_movemask_epi8(stops));
}

template <bool entities, bool blanksStop> unsigned BlockStops(const char* at)
{
    return BlockStopsOf<entities, blanksStop>(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

// PlainEnd for 4 to 15 bytes that no block the text holds takes in: the
// first and the last eight of them (four, for fewer than eight),
// overlapping, are one block, the rest of it zeros, which never stop. A
// table cell's text is often no longer.
template <bool entities, bool blanksStop> int HalvesPlainEnd(const char* text, int from, int to)
{
    if (to - from >= 8) {
        const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text + from));
        const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text + to - 8));
        const unsigned stops = BlockStopsOf<entities, blanksStop>(_mm_unpacklo_epi64(first, last));
        if ((stops & 0xFFu) != 0)
            return from + __builtin_ctz(stops);
        return stops != 0 ? to - 8 + __builtin_ctz(stops >> 8) : to;
    }
    std::int32_t firstWord;
    std::int32_t lastWord;
    std::memcpy(&firstWord, text + from, 4);
    std::memcpy(&lastWord, text + to - 4, 4);
    const unsigned stops = BlockStopsOf<entities, blanksStop>(_mm_unpacklo_epi32(
                               _mm_cvtsi32_si128(firstWord), _mm_cvtsi32_si128(lastWord))) &
                           0xFFu;
    if ((stops & 0xFu) != 0)
        return from + __builtin_ctz(stops);
    return stops != 0 ? to - 4 + __builtin_ctz(stops >> 4) : to;
}

// Whether BlockPlainEnd takes from up to to, with before bytes of the text
// readable ahead of text: a stretch shorter than a block is tested as the
// block that ends where it ends, when the text holds one.
inline bool BlocksReach(int from, int to, int before)
{
    return to - from >= kBlockSize || (to - from >= 4 && to - kBlockSize >= -before);
}

// PlainEnd by blocks: whole blocks, two at a time while there are two (a
// stretch of text is mostly longer), then the one that ends at to.
template <bool entities, bool blanksStop> int BlockPlainEnd(const char* text, int from, int to)
{
    int i = from;
    for (; i + 2 * kBlockSize <= to; i += 2 * kBlockSize)
        if (const unsigned stops = BlockStops<entities, blanksStop>(text + i) |
                                   BlockStops<entities, blanksStop>(text + i + kBlockSize) << 16)
            return i + __builtin_ctz(stops);
    for (; i + kBlockSize <= to; i += kBlockSize)
        if (const unsigned stops = BlockStops<entities, blanksStop>(text + i))
            return i + __builtin_ctz(stops);
    if (i == to)
        return to;
    const int at = to - kBlockSize;
    const unsigned stops = BlockStops<entities, blanksStop>(text + at) & (~0u << (i - at));
    return stops != 0 ? at + __builtin_ctz(stops) : to;
}

#elif defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr int kBlockSize = 16;
using TBlock = unsigned char __attribute__((vector_size(kBlockSize)));

// The bytes of the block of text at `at` that the block test stops at (a
// blank too while blanksStop), as two words in which each byte is all ones
// where the block stops, the first byte the lowest.
template <bool entities, bool blanksStop>
void BlockStops(const char* text, int at, std::uint64_t (&words)[2])
{
    TBlock block;
    std::memcpy(&block, text + at, sizeof block);
    auto stops = (block == '"') | (block == '&') | (block == '<') | (block == '>') | (block == 13) |
                 (block == 27);
    if (entities)
        stops |= block >= 161;
    if (blanksStop)
        stops |= block == ' ';
    static_assert(sizeof words == sizeof stops, "a block is two words");
    std::memcpy(words, &stops, sizeof words);
}

// The place of the first stop in words from byte skip on, or -1.
int FirstStop(std::uint64_t (&words)[2], int skip)
{
    if (skip >= 8) {
        words[0] = 0;
        words[1] &= ~std::uint64_t(0) << (8 * (skip - 8));
    } else {
        words[0] &= ~std::uint64_t(0) << (8 * skip);
    }
    if (words[0] != 0)
        return __builtin_ctzll(words[0]) / 8;
    if (words[1] != 0)
        return 8 + __builtin_ctzll(words[1]) / 8;
    return -1;
}

inline bool BlocksReach(int from, int to, int /*before*/)
{
    return to - from >= kBlockSize;
}

// PlainEnd for at least a block of text: whole blocks, then the last one
// reaching back to end at to.
template <bool entities, bool blanksStop> int BlockPlainEnd(const char* text, int from, int to)
{
    std::uint64_t words[2];
    int i = from;
    for (; i + kBlockSize <= to; i += kBlockSize) {
        BlockStops<entities, blanksStop>(text, i, words);
        if ((words[0] | words[1]) != 0)
            return i + FirstStop(words, 0);
    }
    if (i == to)
        return to;
    const int at = to - kBlockSize;
    BlockStops<entities, blanksStop>(text, at, words);
    const int stop = FirstStop(words, i - at);
    return stop >= 0 ? at + stop : to;
}
#endif

// The first position from `from` on (before to) of a byte that is not plain
// in the table (0), or of a blank too while blanksStop; before bytes of the
// text are readable ahead of text. A page's text is mostly long stretches
// of plain bytes: sixteen are tested at a time while the table and the
// block test agree.
template <bool entities, bool blanksStop>
inline int PlainEnd(const TPlainBytes& table, const char* text, int from, int to, int before)
{
#if defined(__SSE2__) || (defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
    if (table.blocksAgree && BlocksReach(from, to, before))
        return BlockPlainEnd<entities, blanksStop>(text, from, to);
#endif
#if defined(__SSE2__)
    if (table.blocksAgree && to - from >= 4)
        return HalvesPlainEnd<entities, blanksStop>(text, from, to);
#endif
    const std::uint8_t* plain = table.plain[entities ? 1 : 0];
    int i = from;
    if (blanksStop)
        while (i < to && plain[static_cast<unsigned char>(text[i])] == kPlain)
            ++i;
    else
        while (i < to && plain[static_cast<unsigned char>(text[i])] != 0)
            ++i;
    return i;
}

// WriteCharacters for text that is not verbatim, with entities or without.
template <bool entities>
void WritePlainCharacters(THtmlSink& out, const char* text, int count, int before, int kind,
                          int fileLine, int& column)
{
    static const TPlainBytes table;
    // The column in a local of its own: every put stores bytes that, for
    // all the compiler knows, may be the caller's column.
    int col = column;
    int i = 0;
    while (i < count) {
        // The bytes up to the next one that does not stand for itself are
        // plain bytes and blanks: they are scanned once, and only the file
        // lines they make are looked for in them, a word at a time.
        const int stop = PlainEnd<entities, false>(table, text, i, count, before);
        while (i < stop) {
            int j = stop;
            if (kind != pkPre) {
                // A blank stands for itself until the column reaches the
                // file line (column + (j - i) < fileLine); the first one
                // from there on becomes the line end, as WriteCharacter
                // would make it.
                const long long blankEnd = (long long)fileLine - (long long)col + i;
                j = int(std::min<long long>(std::max<long long>(blankEnd, i), stop));
                while (j < stop && text[j] != ' ')
                    ++j;
            }
            if (j > i) {
                out.Put(text + i, std::size_t(j - i));
                col += j - i;
                i = j;
            }
            if (i < stop) {
                out.Put('\n');
                col = 0;
                ++i;
            }
        }
        if (i < count) {
            WriteCharacter(out, static_cast<unsigned char>(text[i]), false, kind, entities,
                           fileLine, col);
            ++i;
        }
    }
    column = col;
}

// count characters of one format and no inline element as WriteCharacter
// writes them one by one; a stretch of bytes that stand for themselves goes
// into the stream as one block. before bytes of the text stand ahead of text.
void WriteCharacters(THtmlSink& out, const char* text, int count, int before, bool verbatim,
                     int kind, bool entities, int fileLine, int& column)
{
    if (verbatim) {
        out.Put(text, std::size_t(count));
        column += count;
    } else if (entities) {
        WritePlainCharacters<true>(out, text, count, before, kind, fileLine, column);
    } else {
        WritePlainCharacters<false>(out, text, count, before, kind, fileLine, column);
    }
}

// Whether open[keep], which the character wants again, stays open where it
// is: where the character wants a link that knows its place among its kept
// tags, each kept tag it wants around that link, and the link inside each
// such tag, must already be open outside it; else it closes and opens again
// in its place.
bool StaysNested(const TTagRange& here, const TWantedTags& open, std::size_t keep)
{
    const TWantedTag* const wanted = std::find(here.begin(), here.end(), open[keep]);
    if (wanted == here.end() || (wanted->kept == nullptr && !wanted->inChain))
        return true;
    const TTagRange outside{open.data(), open.data() + keep};
    for (const TWantedTag& tag : here)
        if (tag.order < wanted->order &&
            ((wanted->inChain && tag.kept != nullptr) ||
             (tag.inChain && wanted->kept != nullptr)) &&
            !Wants(outside, tag))
            return false;
    return true;
}

// A stretch of characters that want the same tags, for the nested writer:
// its first character and where its tags start in the wanted list.
struct TNestedRun {
    int start;
    std::size_t from;
};

// The nested writer's working lists. A page writes thousands of texts, and
// each would allocate its lists anew: they are kept from one text to the
// next. An inline element written inside a text may write a text of its
// own, which takes the next set.
struct TNestedLists {
    TWantedTags wanted;
    std::vector<TNestedRun> runs;
    std::vector<int> stretchEnds;
    TWantedTags open;
    TWantedTags opening;
    TWantedTags sorted;
    std::vector<int> ends;
    std::vector<std::size_t> index;

    void Clear()
    {
        wanted.clear();
        runs.clear();
        stretchEnds.clear();
        open.clear();
        opening.clear();
        sorted.clear();
        ends.clear();
        index.clear();
    }
};

// The lists of the texts being written, one set per level of texts written
// inside others; a set taken is given back when its text is written.
class TNestedListsLease
{
  public:
    TNestedListsLease()
    {
        if (sDepth == sSets.size())
            sSets.push_back(std::make_unique<TNestedLists>());
        fLists = sSets[sDepth++].get();
        fLists->Clear();
    }
    ~TNestedListsLease()
    {
        --sDepth;
        // A very long text's lists are not kept for the ones after it.
        if (fLists->wanted.capacity() > kKeptCapacity || fLists->runs.capacity() > kKeptCapacity ||
            fLists->stretchEnds.capacity() > kKeptCapacity)
            *fLists = TNestedLists();
    }
    TNestedListsLease(const TNestedListsLease&) = delete;
    TNestedListsLease& operator=(const TNestedListsLease&) = delete;
    TNestedLists& operator*() const { return *fLists; }

  private:
    static constexpr std::size_t kKeptCapacity = 64 * 1024;
    static thread_local std::vector<std::unique_ptr<TNestedLists>> sSets;
    static thread_local std::size_t sDepth;
    TNestedLists* fLists;
};

thread_local std::vector<std::unique_ptr<TNestedLists>> TNestedListsLease::sSets;
thread_local std::size_t TNestedListsLease::sDepth = 0;

// The settings of the page being written, null while none is.
const TStorageObjectText::TWriteSettings* sWriteSettings = nullptr;

struct TWriterSettings {
    bool useEntities;
    int fileLine;
    bool useEndP;
};

TWriterSettings CurrentWriterSettings()
{
    if (sWriteSettings != nullptr)
        return {sWriteSettings->fUseEntities, sWriteSettings->fFileLine, sWriteSettings->fUseEndP};
    return {TAppData::Get(sidUseISOSet) != 0, TAppData::Get(sidFileLine),
            TAppData::Get(sidUseEndP) != 0};
}

} // namespace

TStorageObjectText::TWriteSettings::TWriteSettings()
    : fUseEntities(TAppData::Get(sidUseISOSet) != 0), fFileLine(TAppData::Get(sidFileLine)),
      fUseEndP(TAppData::Get(sidUseEndP) != 0)
{
    if (sWriteSettings == nullptr) {
        sWriteSettings = this;
        fHeld = true;
    }
}

TStorageObjectText::TWriteSettings::~TWriteSettings()
{
    if (fHeld)
        sWriteSettings = nullptr;
}

TStorageObjectText::TPageTags::TPageTags()
{
    delete sRawTags;
    sRawTags = new TRawTagState;
}

TStorageObjectText::TPageTags::~TPageTags()
{
    delete sRawTags;
    sRawTags = nullptr;
}

void TStorageObjectText::WriteStretch(THtmlSink& out, const std::string& pageFolder, int from,
                                      int end, bool entities, int fileLine, int& column)
{
    const TCharData& data = Record(from);
    if (data.fObject == nullptr) {
        WriteCharacters(out, fText.data() + from, end - from, from, data.fVerbatim, fParagraphKind,
                        entities, fileLine, column);
        return;
    }
    for (int i = from; i < end; ++i) {
        data.fObject->WriteHtml(out.Stream(), pageFolder, column);
        if (const TStorageObjectVerbatim* kept = data.fObject->AsVerbatim(data.fObject);
            kept != nullptr && kept->EndsRawTag())
            FollowRawTags(kept->GetHtml());
        // Its text runs to the end of the page: what else the paragraph
        // would write after it (end tags) would show there.
        if (i + 2 == GetLength() && EndsPage()) {
            out.Close();
            return;
        }
        WriteCharacter(out, static_cast<unsigned char>(fText[std::size_t(i)]), data.fVerbatim,
                       fParagraphKind, entities, fileLine, column);
    }
}

bool TStorageObjectText::EndsPage() const
{
    if (fParagraphKind == pkRawHtml)
        return fRunsToPageEnd;
    const int length = GetLength();
    if (length < 2)
        return false;
    TStorageObject* const last = Record(std::size_t(length - 2)).fObject;
    const TStorageObjectVerbatim* const kept = last != nullptr ? last->AsVerbatim(last) : nullptr;
    return kept != nullptr && kept->GetRunsToPageEnd();
}

int TStorageObjectText::WriteHtml(std::ostream& out, const std::string& pageFolder, int& column)
{
    if (fParagraphKind == pkRawHtml) {
        // The string is HTML the reader kept: the sentinel blank goes too,
        // unless the HTML runs to the end of the page, where anything more
        // would show.
        FollowRawTags(std::string_view(fText.data(), fText.empty() ? 0 : fText.size() - 1));
        // Nor does a pair end after it there: the CENTER stays open.
        if (fRunsToPageEnd) {
            PutBytes(out, fText.data(), fText.empty() ? 0 : fText.size() - 1);
            column += GetLength() - 1;
            return column;
        }
        const bool inPair = WritesCenterTags();
        if (fJoinsNextText && !inPair) {
            PutBytes(out, fText.data(), fText.empty() ? 0 : fText.size() - 1);
            column += GetLength() - 1;
            return column;
        }
        if (inPair)
            WriteCenterStart(out);
        PutText(out, fText);
        PutByte(out, '\n');
        column += GetLength();
        if (inPair)
            WriteCenterEnd(out);
        return column;
    }

    // Before the sink takes the stream's put area.
    WriteCenterStart(out);
    THtmlSink sink(out);
    PutParagraphTag(sink, column, 1);
    // A browser drops a line break right after <PRE>, so a block that
    // begins with one is written with one more.
    if (fParagraphKind == pkPre && GetLength() > 1 && fText[0] == '\r') {
        sink.Put('\n');
        column = 0;
    }

    auto holdsKept = [this] {
        bool kept = false;
        fCharData.ForEachRecord([&kept](const TCharData& data) { kept = kept || data.fKept; });
        return kept;
    };
    if (fNestTags || holdsKept())
        WriteNestedRuns(sink, pageFolder, column);
    else
        WriteOrderedRuns(sink, pageFolder, column);
    if (EndsPage())
        return column;
    if (fParagraphKind != pkPlain && fParagraphKind != pkPre)
        sink.Put('\n');
    PutParagraphTag(sink, column, 2);
    if (fParagraphKind != pkPlain) {
        sink.Put('\n');
        column = 0;
    }
    WriteCenterEnd(sink.Stream());
    return column;
}

void TStorageObjectText::WriteOrderedRuns(THtmlSink& out, const std::string& pageFolder,
                                          int& column)
{
    const TWriterSettings settings = CurrentWriterSettings();
    const bool entities = settings.useEntities && !TStorageObject::WritesLatinBytes();
    const int fileLine = settings.fileLine;
    const std::uint32_t implied = ImpliedStyleOf(fParagraphKind);
    TStorageObjectAnchor* openLink = nullptr;
    std::uint8_t openSize = fsNone;
    std::uint32_t runningStyle = implied;

    const int last = GetLength() - 1; // the sentinel is never written
    // The tags change only where the record does: each stretch of characters
    // of one record takes its tags at its first character.
    for (int i = 0, end = 0; i < last; i = end) {
        const TCharData& data = Record(i);
        end = int(fCharData.SameRecordEnd(std::size_t(i), std::size_t(last)));
        // A link written around the list that holds the text is open already.
        TStorageObjectAnchor* const link =
            TStorageObject::LinkWrittenAround() == nullptr ? data.fLink : nullptr;

        if (openLink != nullptr && link != openLink) {
            out.Put("</A>");
            column += 4;
            openLink = nullptr;
        }
        if (link != nullptr && openLink == nullptr) {
            link->WriteHtml(out.Stream(), pageFolder, column);
            openLink = link;
        }
        const std::uint8_t size = WritableSizeCode(data.fSizeCode);
        if (size != fsNone && size != openSize) {
            if (openSize != fsNone)
                out.Put("</FONT>");
            out.Put("<FONT SIZE = \"");
            out.Put(SizeCodeText(size));
            out.Put("\">");
            column += 25;
            openSize = size;
        }

        if (data.fStyle != runningStyle) {
            OpenStyles(out, data.fStyle, runningStyle, column);
            CloseStyles(out, runningStyle, data.fStyle, column);
            runningStyle = data.fStyle;
        }

        if (size == fsNone && openSize != fsNone) {
            out.Put("</FONT>");
            column += 7;
            openSize = fsNone;
        }
        // An inline element stands inside its character's format, so that it
        // reads back with that format.
        WriteStretch(out, pageFolder, i, end, entities, fileLine, column);
    }

    if ((runningStyle & ~implied) != 0)
        CloseStyles(out, runningStyle, 0, column);
    if (openLink != nullptr) {
        out.Put("</A>");
        column += 4;
    }
    if (openSize != fsNone) {
        out.Put("</FONT>");
        column += 7;
    }
}

void TStorageObjectText::WriteNestedRuns(THtmlSink& out, const std::string& pageFolder, int& column)
{
    const TWriterSettings settings = CurrentWriterSettings();
    const bool entities = settings.useEntities && !TStorageObject::WritesLatinBytes();
    const int fileLine = settings.fileLine;
    const int last = GetLength() - 1; // the sentinel is never written
    // A text none of whose records wants a tag (most table cells, plain
    // paragraphs) is its stretches one after the other: what follows works
    // out which tags its runs open and close, and none of it would write a
    // byte.
    bool tagless = true;
    fCharData.ForEachRecord([&tagless](const TCharData& data) {
        tagless = tagless && data.fLink == nullptr && data.fKept.Get() == nullptr &&
                  WritableSizeCode(data.fSizeCode) == fsNone && (data.fStyle & kTagBits) == 0;
    });
    if (tagless) {
        for (int i = 0, end = 0; i < last; i = end) {
            end = int(fCharData.SameRecordEnd(std::size_t(i), std::size_t(last)));
            WriteStretch(out, pageFolder, i, end, entities, fileLine, column);
        }
        return;
    }
    // What the raw HTML around the text gives its characters needs no tag.
    TRawFormat around = RawFormatAround();
    // The raw HTML after an end tag kept in the text, which the characters
    // after it take instead.
    std::unique_ptr<TRawTagState> after;
    TStorageObject* const parent = GetParent();
    const bool keepsSizes =
        fParagraphKind != pkPlain || parent == nullptr || parent->GetKind() != ekMain;

    // The characters fall into runs that want the same tags: a character
    // formatted as the one before shares that one's tags. The tags of run r
    // are wanted[runs[r].from] up to wanted[runs[r + 1].from]; the last run
    // is an end mark at the sentinel.
    const TNestedListsLease lease;
    TNestedLists& lists = *lease;
    TWantedTags& wanted = lists.wanted;
    std::vector<TNestedRun>& runs = lists.runs;
    // Where each stretch of one record ends, so that the characters are
    // parted by record once.
    std::vector<int>& stretchEnds = lists.stretchEnds;
    const TCharData* previous = nullptr;
    for (int i = 0, end = 0; i < last; i = end) {
        // A stretch of one record is one run, or part of one.
        const TCharData& data = Record(i);
        end = int(fCharData.SameRecordEnd(std::size_t(i), std::size_t(last)));
        stretchEnds.push_back(end);
        // An end tag kept in the text begins the text after it: it wants
        // what the characters after it want, inside what the raw HTML gives
        // once it is written, so that no tag opens for it alone.
        const TStorageObjectVerbatim* kept =
            data.fObject != nullptr ? data.fObject->AsVerbatim(data.fObject) : nullptr;
        const bool endsRaw = kept != nullptr && kept->EndsRawTag() && sRawTags != nullptr;
        if (endsRaw) {
            if (after == nullptr)
                after = std::make_unique<TRawTagState>(*sRawTags);
            TRawTagState* const written = sRawTags;
            sRawTags = after.get();
            FollowRawTags(kept->GetHtml());
            around = RawFormatAround();
            sRawTags = written;
        }
        const bool sameTags = !endsRaw && previous != nullptr && data.fLink == previous->fLink &&
                              data.fKept == previous->fKept && data.SameFormat(*previous);
        // The stretch before ends where this one starts: it has the record
        // of the character before.
        previous = &data;
        if (!sameTags) {
            runs.push_back({i, wanted.size()});
            WantedTagsOf(data, around, keepsSizes, wanted);
        }
    }
    const int runCount = int(runs.size());
    runs.push_back({std::max(last, 0), wanted.size()});
    auto tagsOf = [&](int r) {
        return TTagRange{wanted.data() + runs[std::size_t(r)].from,
                         wanted.data() + runs[std::size_t(r) + 1].from};
    };

    // The tags open in the output, outermost first. A character keeps every
    // open tag up to the first it does not want; that one and all inside it
    // close, and what it wants besides opens inside what stays.
    TWantedTags& open = lists.open;
    TWantedTags& opening = lists.opening;
    std::vector<int>& ends = lists.ends;
    std::size_t stretch = 0;
    for (int r = 0; r < runCount; ++r) {
        // After a character the open tags are exactly the ones it wants: the
        // characters of a run after its first change nothing.
        {
            const TTagRange here = tagsOf(r);
            std::size_t keep = 0;
            const bool linkInChain = std::any_of(here.begin(), here.end(),
                                                 [](const TWantedTag& t) { return t.inChain; });
            while (keep < open.size() && Wants(here, open[keep]) &&
                   (!linkInChain || StaysNested(here, open, keep)))
                ++keep;
            while (open.size() > keep) {
                CloseWanted(out, open.back(), column);
                open.pop_back();
            }

            opening.clear();
            for (const TWantedTag& tag : here)
                if (!Wants(TTagRange{open.data(), open.data() + open.size()}, tag))
                    opening.push_back(tag);
            if (opening.size() > 1) {
                // The tag that stays open longest opens first, so that the ones
                // that end sooner close inside it.
                // (In runs: the characters of a run want alike.)
                ends.assign(opening.size(), r + 1);
                for (std::size_t k = 0; k < opening.size(); ++k)
                    while (ends[k] < runCount && WantsLike(tagsOf(ends[k]), opening[k]))
                        ++ends[k];
                // The kept tags of one character nest as its chain does,
                // outer first: one that the next characters want alike is
                // another element of the page, which stays inside the tags
                // it was read in. So a kept tag lasts, for this order, as
                // long as the longest kept tag inside it; the opening list
                // holds them outer first.
                // A link that knows its place among them takes that place:
                // a kept tag around it lasts as long as it, and it as long
                // as the kept tags inside it.
                std::size_t link = opening.size();
                for (std::size_t k = 0; k < opening.size(); ++k)
                    if (opening[k].inChain)
                        link = k;
                auto lastsAsInner = [&ends](std::size_t k, int& innerEnd) {
                    innerEnd = std::max(innerEnd, ends[k]);
                    ends[k] = innerEnd;
                };
                int innerEnd = 0;
                for (std::size_t k = opening.size(); k-- > 0;)
                    if (opening[k].kept != nullptr) {
                        if (link < opening.size() && opening[k].order < opening[link].order) {
                            lastsAsInner(link, innerEnd);
                            link = opening.size();
                        }
                        lastsAsInner(k, innerEnd);
                    }
                if (link < opening.size())
                    lastsAsInner(link, innerEnd);
                std::vector<std::size_t>& index = lists.index;
                index.resize(opening.size());
                for (std::size_t k = 0; k < index.size(); ++k)
                    index[k] = k;
                std::sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) {
                    if (ends[a] != ends[b])
                        return ends[a] > ends[b];
                    return opening[a].order < opening[b].order;
                });
                TWantedTags& sorted = lists.sorted;
                sorted.clear();
                for (std::size_t k : index)
                    sorted.push_back(opening[k]);
                opening.swap(sorted);
            }
            for (const TWantedTag& tag : opening) {
                OpenWanted(out, tag, pageFolder, column);
                open.push_back(tag);
            }
        }

        const int runEnd = runs[std::size_t(r) + 1].start;
        for (int from = runs[std::size_t(r)].start; from < runEnd; ++stretch) {
            const int end = stretchEnds[stretch];
            WriteStretch(out, pageFolder, from, end, entities, fileLine, column);
            from = end;
        }
    }
    while (!open.empty()) {
        CloseWanted(out, open.back(), column);
        open.pop_back();
    }
}

int TStorageObjectText::WriteParagraphTag(std::ostream& out, int& column, int part)
{
    THtmlSink sink(out);
    return PutParagraphTag(sink, column, part);
}

int TStorageObjectText::PutParagraphTag(THtmlSink& sink, int& column, int part)
{
    // Most blocks write a tag of their kind's name alone: it goes in one put.
    static constexpr std::string_view kStartTags[] = {"<P>",  "<BLOCKQUOTE>", "<PRE>", "<ADDRESS>",
                                                      "<H1>", "<H2>",         "<H3>",  "<H4>",
                                                      "<H5>", "<H6>"};
    static constexpr std::string_view kEndTags[] = {
        "</P>",  "</BLOCKQUOTE>", "</PRE>", "</ADDRESS>", "</H1>",
        "</H2>", "</H3>",         "</H4>",  "</H5>",      "</H6>"};
    static_assert(std::size(kStartTags) == pkH6 - pkP + 1 && std::size(kEndTags) == pkH6 - pkP + 1,
                  "a tag for every named kind");
    // A kind without a name (the plain text of table cells and between
    // blocks, which a page holds by the thousand) writes no tag.
    if (fParagraphKind < pkP || fParagraphKind > pkH6)
        return column;
    if (fParagraphKind != pkPre || GetKeptTagName().empty()) {
        if (part == 2 && fParagraphKind == pkP && !CurrentWriterSettings().useEndP)
            return column;
        if (part == 2 || !fExtraAttributes || fExtraAttributes->empty()) {
            const std::string_view tag = (part == 2 ? kEndTags : kStartTags)[fParagraphKind - pkP];
            sink.Put(tag);
            column += int(tag.size());
            return column;
        }
    }
    std::string_view name = ParagraphTagName(fParagraphKind);
    if (fParagraphKind == pkPre && !GetKeptTagName().empty())
        name = GetKeptTagName().c_str();
    if (part == 2 && fParagraphKind == pkP && !CurrentWriterSettings().useEndP)
        return column;
    if (part == 2) {
        sink.Put("</", 2);
        column += 2;
    } else {
        sink.Put('<');
        column += 1;
    }
    sink.Put(name);
    column += int(name.size());
    if (part == 1 && fExtraAttributes && !fExtraAttributes->empty()) {
        // Attribute text kept as the reader met it: written as it stands.
        sink.Put(' ');
        sink.Put(*fExtraAttributes);
        column += int(fExtraAttributes->size()) + 1;
    }
    sink.Put('>');
    column += 1;
    return column;
}

int TStorageObjectText::WritePlainText(std::ostream& out, int& column)
{
    const int fileLine = CurrentWriterSettings().fileLine;
    const int last = GetLength() - 1;
    for (int i = 0; i < last; ++i) {
        const char c = fText[i];
        TStorageObject* object = Record(i).fObject;
        if (column >= fileLine && c == ' ') {
            // Preformatted text wraps here too.
            out << '\n';
            column = 0;
        } else if (object != nullptr && object->GetKind() == ekEOL) {
            out << '\n';
            column = 0;
        } else if (object != nullptr && object->GetKind() != ekAnchor) {
            // Images and form inputs leave no trace in the text-only form.
        } else {
            out << c;
            column += 1;
        }
    }
    out << '\n';
    column = 0;
    return 0;
}
