// The reader's character source, its attribute readers and its main loop.

#include "reader/Parse.h"

#include "document/TSOLayout.h"
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectMain.h"
#include "document/TURL.h"
#include "document/TViewServices.h"
#include "platform/LargeBlocks.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "reader/DocumentMode.h"
#include "reader/PageEncoding.h"
#include "reader/TagIds.h"
#include "settings/TAppData.h"
#include "text/TStorageObjectText.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <iterator>
#include <sstream>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

// The attribute names by code; index 0 is no name.
constexpr const char* kAttributeNames[] = {
    "",        "SRC",    "ALIGN",       "NAME",        "HREF",       "ALT",     "BGCOLOR",
    "TEXT",    "LINK",   "VLINK",       "ALINK",       "BACKGROUND", "SIZE",    "WIDTH",
    "NOSHADE", "BORDER", "HEIGHT",      "VSPACE",      "HSPACE",     "COLSPAN", "ROWSPAN",
    "VALIGN",  "NOWRAP", "CELLSPACING", "CELLPADDING", "ACTION",     "CHECKED", "COLS",
    "ENCTYPE", "ISMAP",  "MAXLENGTH",   "MULTIPLE",    "METHOD",     "ROWS",    "SELECTED",
    "TYPE",    "VALUE",  "START",       "CLEAR",       "DULK_BLINK",
};

// How the stretch of plain characters after a run's character takes each
// byte of the page (Parse::AppendPlainStretch).
enum TStretchByte : std::uint8_t {
    sbPlain, // a character of its own
    sbSpace, // the blank: a character of its own unless a blank comes before it
    sbBlank, // other white space, and the NUL and ESC that read as a blank
    sbCR,    // dropped, as the character source drops it
    sbStop,  // a tag, a reference or something else the run looks at
};

struct TStretchBytes {
    TStretchByte of[256];
};

// In a preformatted block every blank is a character of its own and a line
// break ends the stretch (it is an element); elsewhere a row of white space
// is one blank. With undecoded, the bytes above 127 stop the stretch: the
// run marks them one by one.
constexpr TStretchBytes MakeStretchBytes(bool preformatted, bool undecoded)
{
    TStretchBytes bytes{};
    for (int c = 0; c < 256; ++c) {
        TStretchByte kind = sbPlain;
        if (c == '<' || c == '&' || (c > 127 && undecoded) || (c == '\n' && preformatted))
            kind = sbStop;
        else if (c == '\r')
            kind = sbCR;
        else if (c == 0 || c == 27)
            kind = sbBlank;
        else if ((c >= 9 && c <= 13) || c == ' ')
            kind = preformatted ? sbPlain : c == ' ' ? sbSpace : sbBlank;
        bytes.of[c] = kind;
    }
    return bytes;
}

// By preformatted, then undecoded.
constexpr TStretchBytes kStretchBytes[2][2] = {
    {MakeStretchBytes(false, false), MakeStretchBytes(false, true)},
    {MakeStretchBytes(true, false), MakeStretchBytes(true, true)},
};

// Whether the stretch stops at byte c, after a byte that is a blank or not,
// where a byte before it was taken: what the block scan below tests, lane
// by lane, and what the table says.
constexpr bool StretchStops(int c, bool afterBlank, bool preformatted, bool undecoded)
{
    if (c == '<' || c == '&' || c == 0 || c == 27 || (c > 127 && undecoded))
        return true;
    if (preformatted)
        return c == '\n' || c == '\r';
    return (c >= 9 && c <= 13) || (c == ' ' && afterBlank);
}

constexpr bool StretchStopsAgree()
{
    for (int pre = 0; pre < 2; ++pre)
        for (int undecoded = 0; undecoded < 2; ++undecoded)
            for (int c = 0; c < 256; ++c)
                for (int blank = 0; blank < 2; ++blank) {
                    const TStretchByte kind = kStretchBytes[pre][undecoded].of[c];
                    const bool stops = kind != sbPlain && (kind != sbSpace || blank != 0);
                    if (stops != StretchStops(c, blank != 0, pre != 0, undecoded != 0))
                        return false;
                }
    return true;
}
static_assert(StretchStopsAgree(), "the block scan of a stretch must stop where the table does");

// The first position from pos on (pos > 0, before limit) where the stretch
// stops, the byte before each position being the one before it in the page.
// Text runs are mostly long rows of plain bytes: sixteen are looked at a
// time where they can be.
template <bool preformatted, bool undecoded>
std::size_t StretchEnd(const char* page, std::size_t pos, std::size_t limit)
{
#if defined(__SSE2__)
    // One bit per byte where the stretch stops, for the block at pos.
    for (; pos + 16 <= limit; pos += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(page + pos));
        if (!preformatted) {
            // Every byte that may stop it outside a preformatted block but
            // '<', '&', a blank after a blank and (undecoded) one above 127
            // is below 32: a block without any of these is passed at once.
            const __m128i before =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(page + pos - 1));
            __m128i may = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8('<')),
                             _mm_cmpeq_epi8(here, _mm_set1_epi8('&'))),
                _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(here, _mm_set1_epi8(31)), here),
                             _mm_and_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8(' ')),
                                           _mm_cmpeq_epi8(before, _mm_set1_epi8(' ')))));
            if (undecoded)
                may = _mm_or_si128(may, _mm_cmplt_epi8(here, _mm_setzero_si128()));
            if (_mm_movemask_epi8(may) == 0)
                continue;
        }
        __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8('<')),
                                                  _mm_cmpeq_epi8(here, _mm_set1_epi8('&'))),
                                     _mm_or_si128(_mm_cmpeq_epi8(here, _mm_setzero_si128()),
                                                  _mm_cmpeq_epi8(here, _mm_set1_epi8(27))));
        if (undecoded)
            stops = _mm_or_si128(stops, _mm_cmplt_epi8(here, _mm_setzero_si128()));
        if (preformatted) {
            stops = _mm_or_si128(stops, _mm_or_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8('\n')),
                                                     _mm_cmpeq_epi8(here, _mm_set1_epi8('\r'))));
        } else {
            // 9 to 13: the byte less 9 is at most 4, counted without sign.
            const __m128i less9 = _mm_sub_epi8(here, _mm_set1_epi8(9));
            const __m128i white = _mm_cmpeq_epi8(_mm_min_epu8(less9, _mm_set1_epi8(4)), less9);
            const __m128i before =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(page + pos - 1));
            const __m128i blanks = _mm_and_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8(' ')),
                                                 _mm_cmpeq_epi8(before, _mm_set1_epi8(' ')));
            stops = _mm_or_si128(stops, _mm_or_si128(white, blanks));
        }
        if (const unsigned found = unsigned(_mm_movemask_epi8(stops)))
            return pos + std::size_t(__builtin_ctz(found));
    }
#elif defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    using TBlock = unsigned char __attribute__((vector_size(16)));
    for (; pos + sizeof(TBlock) <= limit; pos += sizeof(TBlock)) {
        TBlock here;
        std::memcpy(&here, page + pos, sizeof here);
        auto stops = (here == '<') | (here == '&') | (here == 0) | (here == 27);
        if (undecoded)
            stops |= here > 127;
        if (preformatted) {
            stops |= (here == '\n') | (here == '\r');
        } else {
            TBlock before;
            std::memcpy(&before, page + pos - 1, sizeof before);
            stops |= ((here >= 9) & (here <= 13)) | ((here == ' ') & (before == ' '));
        }
        std::uint64_t words[2];
        static_assert(sizeof words == sizeof stops, "a block is two words");
        std::memcpy(words, &stops, sizeof words);
        if (words[0] != 0)
            return pos + std::size_t(__builtin_ctzll(words[0]) / 8);
        if (words[1] != 0)
            return pos + 8 + std::size_t(__builtin_ctzll(words[1]) / 8);
    }
#endif
    for (; pos < limit; ++pos)
        if (StretchStops(static_cast<unsigned char>(page[pos]), page[pos - 1] == ' ', preformatted,
                         undecoded))
            break;
    return pos;
}

using TStretchEnd = std::size_t (*)(const char*, std::size_t, std::size_t);

// By preformatted, then undecoded.
constexpr TStretchEnd kStretchEnds[2][2] = {
    {StretchEnd<false, false>, StretchEnd<false, true>},
    {StretchEnd<true, false>, StretchEnd<true, true>},
};

bool LinkIsEmpty(const TURL& link)
{
    return link.GetScheme()->empty() && link.GetHost()->empty() && link.GetPath()->empty();
}

// Follows a tag's values: a tag ends only at its ">", and not at one inside
// a quoted value. A quote opens a value only right after "=", so that
// "Don't" in a bare value opens nothing.
class TagQuotes
{
  public:
    explicit TagQuotes(bool quotesHold) : fQuotesHold(quotesHold) {}

    // Takes the tag's next character; true at the ">" that ends the tag.
    bool Ends(int c)
    {
        if (fQuote != 0) {
            if (c == fQuote)
                fQuote = 0;
        } else if (c == '>') {
            return true;
        } else if (c == '=') {
            fAfterEquals = fQuotesHold;
        } else if (fAfterEquals && (c == '"' || c == '\'')) {
            fQuote = c;
            fAfterEquals = false;
        } else if (!Parse::IsSpace(c)) {
            fAfterEquals = false;
        }
        return false;
    }

    // The quote still open, or 0.
    int Open() const { return fQuote; }

  private:
    bool fQuotesHold;
    int fQuote = 0;
    bool fAfterEquals = false;
};

// A byte of the page that GetChar reads as white space or drops (a CR).
inline bool IsPassedAsSpace(unsigned char c)
{
    return (c >= 9 && c <= 13) || c == ' ' || c == 0 || c == 27;
}

// Whether GetChar answers byte c of the page as it stands: it drops a CR
// and answers a NUL or ESC as a blank.
inline bool StandsAsRead(unsigned char c)
{
    return c != '\r' && c != 0 && c != 27;
}

// The start tags of blocks that end a paragraph open in a browser, and
// "</P>", which ends it too.
bool EndsOpenParagraph(const std::string& tag)
{
    static const char* const kParagraphEnds[] = {
        "/P",         "ADDRESS", "ARTICLE", "ASIDE",   "BLOCKQUOTE", "CENTER", "DD",
        "DETAILS",    "DIALOG",  "DIR",     "DIV",     "DL",         "DT",     "FIELDSET",
        "FIGCAPTION", "FIGURE",  "FOOTER",  "FORM",    "H1",         "H2",     "H3",
        "H4",         "H5",      "H6",      "HEADER",  "HGROUP",     "HR",     "LI",
        "LISTING",    "MAIN",    "MENU",    "NAV",     "OL",         "P",      "PLAINTEXT",
        "PRE",        "SEARCH",  "SECTION", "SUMMARY", "TABLE",      "UL",     "XMP",
    };
    return IsOneOfNames(tag, kParagraphEnds);
}

// Elements that wall in what they hold: a browser ends none of them at a
// block or at an end tag of anything outside them. Each one is a bound to
// the others' end tags.
const char* const kWalls[] = {"APPLET", "MARQUEE", "OBJECT", "TABLE"};

// What is open inside an element that a look-ahead walks over, the element
// itself first: the walls inside a wall; the maps and walls inside a map. An
// end tag closes what it closes in a browser, and any other of these names
// is taken for none: a wall's end tag ends the innermost wall if it is one of
// its name, a table's the innermost table with all inside it, and a map's the
// innermost element if it is a map, so that a wall open inside a map bounds
// the map's end tag.
class TOpenInside
{
  public:
    // own: the element's name as read, one of the names followed. A map
    // follows the walls inside it only with wallsInMap.
    explicit TOpenInside(const std::string& own, bool wallsInMap = true)
        : fFollows(IsOneOfNames(own, kNames)), fWallsInMap(wallsInMap),
          fOpen(1, char(fFollows ? IndexOfName(own, kNames) : 0))
    {
    }
    // Whether the element is one of the names followed.
    bool Follows() const { return fFollows; }
    // Takes in a tag of name as read (an end tag's with its "/") and
    // answers whether it ended the element itself.
    bool Take(const std::string& tag)
    {
        const bool endTag = tag[0] == '/';
        // Most tags are told apart by their first letter.
        const char first = char(tag[endTag ? 1 : 0] & ~0x20);
        if (first != 'A' && first != 'M' && first != 'O' && first != 'T')
            return false;
        const int name = IndexOfName(std::string_view(tag).substr(endTag ? 1 : 0), kNames);
        const bool inMap = fOpen[0] == kMap;
        // A wall follows no map: its end tag ends it whatever maps are open.
        if (name < 0 || (!inMap && name == kMap) || (inMap && !fWallsInMap && name != kMap))
            return false;
        if (!endTag) {
            fOpen += char(name);
            return false;
        }
        // A wall's end tag looks past the maps inside it.
        std::size_t at = fOpen.size() - 1;
        if (name == kTable)
            at = fOpen.rfind(char(kTable));
        else if (name != kMap)
            at = fOpen.find_last_not_of(char(kMap));
        if (at == std::string::npos || fOpen[at] != char(name))
            return false;
        fOpen.erase(at);
        return fOpen.empty();
    }
    // Whether a wall is open inside a map.
    bool Walled() const
    {
        return fOpen[0] == kMap && fOpen.find_first_not_of(char(kMap)) != std::string::npos;
    }
    // Whether the innermost element open stands inside a table, whose end
    // tag ends it with all else inside.
    bool InnermostInTable() const { return fOpen.find(char(kTable)) + 1 < fOpen.size(); }
    // The element itself and what is open inside it, outermost first, as
    // upper-case names.
    std::vector<std::string> Open() const
    {
        std::vector<std::string> names;
        for (char name : fOpen)
            names.emplace_back(kNames[int(name)]);
        return names;
    }

  private:
    static constexpr const char* kNames[] = {"APPLET", "MAP", "MARQUEE", "OBJECT", "TABLE"};
    static constexpr int kMap = 1;
    static constexpr int kTable = 4;
    bool fFollows;
    bool fWallsInMap;
    // The indexes in kNames, as characters.
    std::string fOpen;
};

} // namespace

Parse::Parse(std::istream& source, TSOLayout* target, TViewServices* view, int endCode)
    : fSource(source), fBuffer(source.rdbuf()), fTarget(target), fView(view), fEndCode(endCode),
      fOwnState(std::make_unique<TSharedState>()), fState(fOwnState.get())
{
    fState->combineStyles = TAppData::Get(sidCombineStyles);
    if (view != nullptr)
        fState->root = view->GetRoot();
    else if (target != nullptr)
        fState->root = target->AsMain(target);
    if (view != nullptr)
        fState->pageFolder = FolderOf(view->GetDocPath());
    else if (fState->root != nullptr)
        fState->pageFolder = FolderOf(*fState->root->GetDocumentPath());
}

Parse::Parse(Parse& outer, TSOLayout* target, int endCode)
    : fSource(outer.fSource), fBuffer(outer.fBuffer), fTarget(target), fView(outer.fView),
      fEndCode(endCode), fOpenBlocksBase(outer.fState->openBlocks.size()),
      fTablesAtStart(outer.fState->tablesOpen), fState(outer.fState)
{
}

Parse::~Parse()
{
    delete fCarriedLink;
}

void Parse::SetPageFolder(const std::string& folder)
{
    fState->pageFolder = folder;
}

const std::string& Parse::GetPageFolder() const
{
    return fState->pageFolder;
}

// ---------------------------------------------------------------------------
// The character source.

int Parse::ReadNextChar()
{
    if (!fState->pushBack.empty()) {
        const int c = fState->pushBack.front();
        fState->pushBack.pop_front();
        return c;
    }
    if (fState->pageBegun) {
        const std::string_view page = fState->page;
        std::size_t& pos = fState->pagePos;
        while (pos < page.size()) {
            const int c = static_cast<unsigned char>(page[pos++]);
            if (c == '\r')
                continue;
            if (c == 0 || c == 27)
                return ' ';
            return c;
        }
        return kEndMark;
    }
    if (fBuffer == nullptr)
        return kEndMark;
    for (;;) {
        const int c = fBuffer->sbumpc();
        if (c == std::char_traits<char>::eof())
            return kEndMark;
        if (c == '\r')
            continue;
        if (c == 0 || c == 27)
            return ' ';
        return c;
    }
}

void Parse::AppendPlainStretch(TStorageObjectText& text, bool preformatted, int& count,
                               bool afterBlank)
{
    TSharedState& state = *fState;
    if (!state.pageBegun || !state.pushBack.empty() || !fEmptyTargets.empty())
        return;
    const bool undecoded = state.encoding == TTextEncoding::Unconverted;
    const TStretchByte* const kinds = kStretchBytes[preformatted][undecoded].of;
    const TStretchEnd stretchEnd = kStretchEnds[preformatted][undecoded];
    const char* const page = state.page.data();
    const std::size_t size = state.page.size();
    std::size_t pos = state.pagePos;
    std::size_t room = std::size_t(std::max(kMaxRunLength - count, 0));
    // While the stretch is one piece of the page it is taken from there;
    // fStretch gathers it once a blank stands for other white space or
    // bytes are passed between its pieces.
    const char* piece = nullptr;
    std::size_t pieceLength = 0;
    bool gathered = false;
    auto gather = [&]() {
        if (gathered)
            return;
        fStretch.clear();
        if (pieceLength > 0)
            fStretch.append(piece, pieceLength);
        gathered = true;
    };
    while (pos < size && room > 0) {
        // The characters that stand for themselves go in at once.
        const std::size_t from = pos;
        const std::size_t limit = std::min(size, pos + room);
        if (pos < limit) {
            const TStretchByte kind = kinds[static_cast<unsigned char>(page[pos])];
            // A blank after one taken is white space of a row.
            if (kind == sbPlain || (kind == sbSpace && !afterBlank))
                pos = stretchEnd(page, pos + 1, limit);
        }
        if (pos > from) {
            afterBlank = page[pos - 1] == ' ';
            if (!gathered && pieceLength == 0) {
                piece = page + from;
                pieceLength = pos - from;
            } else {
                gather();
                fStretch.append(page + from, pos - from);
            }
            room -= pos - from;
            if (pos == limit)
                break;
        }
        const TStretchByte kind = kinds[static_cast<unsigned char>(page[pos])];
        if (kind == sbStop)
            break;
        ++pos;
        if (kind == sbCR || (afterBlank && !preformatted))
            continue;
        gather();
        fStretch += ' ';
        --room;
        afterBlank = !preformatted;
    }
    const char* const chars = gathered ? fStretch.data() : piece;
    const std::size_t length = gathered ? fStretch.size() : pieceLength;
    if (length == 0 || !text.AppendSame(chars, length))
        return;
    state.pagePos = pos;
    count += int(length);
}

void Parse::SkipSpace()
{
    // White space in the page is passed where it stands; the character after
    // it then stays there, to be read next, instead of being put back. The
    // bytes GetChar drops or reads as blanks are passed too.
    TSharedState& state = *fState;
    if (state.pageBegun && state.pushBack.empty()) {
        const char* const page = state.page.data();
        const std::size_t size = state.page.size();
        std::size_t pos = state.pagePos;
        while (pos < size && IsPassedAsSpace(static_cast<unsigned char>(page[pos])))
            ++pos;
        state.pagePos = pos;
        if (pos < size)
            return;
    }
    int c = GetChar();
    while (IsSpace(c))
        c = GetChar();
    PutBackFront(c);
}

int Parse::ReadAndPutBack()
{
    const int c = GetChar();
    PutBackFront(c);
    return c;
}

template <typename TVisit> bool Parse::WalkTagsAhead(bool inTag, TVisit visit, bool browserRawText)
{
    fState->walkCutAt = std::string::npos;
    fState->walkCutInOwnTag = false;
    fState->walkCutInRawText = false;
    fState->walkCutEndTagAt = std::string::npos;
    // The end of the page cuts off what begins at at: the first such.
    const auto cut = [&](std::size_t at) {
        if (fState->walkCutAt == std::string::npos)
            fState->walkCutAt = at;
    };
    // What was put back comes first, then the page from where it is read.
    if (!fState->pageBegun)
        return false; // a source read as it goes is not looked into
    const TPutBack& putBack = fState->pushBack;
    std::size_t nextPutBack = 0;
    const std::string_view page = fState->page;
    std::size_t pos = fState->pagePos;
    std::size_t taken = 0;
    auto next = [&]() -> int {
        if (nextPutBack < putBack.size()) {
            ++taken;
            return putBack[nextPutBack++];
        }
        while (pos < page.size() && page[pos] == '\r')
            ++pos;
        if (pos == page.size())
            return kEndMark;
        ++taken;
        // As GetChar answers it.
        const int c = static_cast<unsigned char>(page[pos++]);
        return c == 0 || c == 27 ? ' ' : c;
    };
    // Skips up to and including closer (any case), or to the end. An end
    // tag (endTag) closes only where white space, "/", ">" or the end
    // follows its name, as ReadScriptContent ends the content.
    auto skipPast = [&](const std::string& closer, bool endTag, std::size_t from) {
        std::string window;
        int c = next();
        while (c != kEndMark) {
            window += char(c);
            if (window.size() > closer.size())
                window.erase(0, 1);
            const bool closes = EqualsNoCase(window, closer);
            if (closes && !endTag)
                return;
            const std::size_t closerAt = taken - closer.size();
            c = next();
            // What follows an end tag's name is no "<" of a tag of its own,
            // up to its ">", as ReadScriptContent reads it: the end of the
            // page among its values cuts it off as well.
            if (closes && (c == '/' || IsSpace(c))) {
                TagQuotes quotes(true);
                while (c != kEndMark && !quotes.Ends(c))
                    c = next();
                if (c == kEndMark && fState->walkCutAt == std::string::npos)
                    fState->walkCutEndTagAt = closerAt;
            }
            if (closes && (c == kEndMark || c == '>' || c == '/' || IsSpace(c))) {
                if (c == kEndMark)
                    cut(from);
                return;
            }
        }
        // The end of the page cuts off what was never closed.
        cut(from);
    };
    int c = next();
    if (inTag) {
        // A "<" among its values ("<PRE <P>") begins no tag, as ReadToTagEnd
        // reads it.
        TagQuotes quotes(true);
        while (c != kEndMark && !quotes.Ends(c))
            c = next();
        if (c == kEndMark)
            fState->walkCutInOwnTag = true;
        else
            c = next(); // past the tag's ">"
    }
    bool text = false; // since the last tag
    while (c != kEndMark) {
        if (c != '<') {
            text = text || !IsSpace(c);
            if (nextPutBack >= putBack.size()) {
                // The page's bytes up to its next "<" at once, counted and
                // judged as next() would answer them one by one.
                const char* const bytes = page.data();
                const void* const found = std::memchr(bytes + pos, '<', page.size() - pos);
                const std::size_t end = found != nullptr
                                            ? std::size_t(static_cast<const char*>(found) - bytes)
                                            : page.size();
                for (; pos < end; ++pos) {
                    const unsigned char b = static_cast<unsigned char>(bytes[pos]);
                    if (b == '\r')
                        continue;
                    ++taken;
                    text = text || !(IsSpace(b) || b == 0 || b == 27);
                }
            }
            c = next();
            continue;
        }
        // A "<" that no letter, "/", "!" or "?" follows is text, as the
        // reader takes it ("<<H2>" is "<" and a tag).
        const std::size_t start = taken - 1;
        c = next();
        if (!(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z') && c != '/' && c != '!' &&
            c != '?') {
            text = true;
            continue;
        }
        // The name ends where ReadTagName ends it.
        std::string name;
        for (; name.size() < std::size_t(kMaxItemLength) && c != kEndMark && c != '>' &&
               !IsSpace(c) && (c != '/' || name.empty());
             c = next())
            name += char(c);
        // A tag whose name the end of the page cuts off is none to the
        // reader either.
        if (c == kEndMark) {
            cut(start);
            break;
        }
        // What the reader reads as no markup is skipped: a comment from
        // just after its opener, the content of a script, a style sheet, a
        // title, a text area or a selection list.
        if (StartsWithNoCase(name, "!--")) {
            // Its own "--" may begin the closer, as in "<!-->".
            std::string window = "--" + name.substr(3);
            if (c != kEndMark)
                window += char(c);
            if (window.find("-->") == std::string::npos)
                skipPast("-->", false, start);
            c = next();
            continue;
        }
        // The rest of a tag is no markup, as ReadToTagEnd reads it: a "<"
        // among its values begins no tag of its own.
        TagQuotes quotes(true);
        while (c != kEndMark && !quotes.Ends(c))
            c = next();
        if (c == kEndMark)
            cut(start);
        // The reader's and, inside an element kept as written (browserRawText),
        // a browser's: what a browser reads as text counts there, not what the
        // reader would make of it.
        static const char* const kRaw[] = {"IFRAME", "NOEMBED", "NOFRAMES", "NOSCRIPT", "SCRIPT",
                                           "SELECT", "STYLE",   "TEXTAREA", "TITLE",    "XMP"};
        static const bool kBrowserOnly[] = {true,  true,  true,  true,  false,
                                            false, false, false, false, true};
        const char first = char(name[0] & ~0x20);
        const bool mayBeRaw =
            first == 'I' || first == 'N' || first == 'S' || first == 'T' || first == 'X';
        if (const int raw = mayBeRaw ? IndexOfName(name, kRaw) : -1;
            raw >= 0 && (browserRawText || !kBrowserOnly[raw])) {
            const bool whole = fState->walkCutAt == std::string::npos;
            skipPast(std::string("</") + kRaw[raw], true, start);
            if (whole && fState->walkCutAt != std::string::npos && kBrowserOnly[raw])
                fState->walkCutInRawText = true;
        }
        if (visit(name, taken, text, start)) {
            fState->walkStoppedAt = pos;
            return false;
        }
        text = false;
        if (c != kEndMark)
            c = next(); // past the tag's ">"
    }
    fState->walkStoppedAt = pos;
    return text;
}

int Parse::FirstTagAhead(const std::vector<const char*>& names, bool inTag,
                         const std::function<bool(int)>& takes)
{
    int found = -1;
    WalkTagsAhead(inTag, [&](const std::string& name, std::size_t, bool, std::size_t) {
        int index = 0;
        for (const char* wanted : names) {
            if (EqualsNoCase(name, wanted))
                break;
            ++index;
        }
        if (index == int(names.size()) || (takes && !takes(index)))
            return false;
        found = index;
        return true;
    });
    return found;
}

bool Parse::OnlyPageEndAhead()
{
    bool pageEnd = true;
    const bool textAtEnd =
        WalkTagsAhead(true, [&](const std::string& tag, std::size_t, bool text, std::size_t) {
            pageEnd = !text && (EqualsNoCase(tag, "/BODY") || EqualsNoCase(tag, "/HTML"));
            return !pageEnd;
        });
    return pageEnd && !textAtEnd;
}

std::size_t Parse::ElementLengthAhead(const std::string& name, bool paragraphEnds,
                                      bool* paragraphGoesOn, bool wallsInMap)
{
    static const char* const kRunEndingParts[] = {"CAPTION", "TD", "TH", "TR"};
    if (paragraphGoesOn != nullptr)
        *paragraphGoesOn = false;
    if (!EndTagTextAhead(name))
        return 0;
    TOpenInside inside(name, wallsInMap);
    if (!inside.Follows())
        return 0;
    const bool quirks = paragraphEnds && wallsInMap && InQuirksMode();
    bool closed = false;
    std::size_t length = 0;
    bool goesOn = false;
    const bool textAtEnd = WalkTagsAhead(
        true,
        [&](const std::string& tag, std::size_t taken, bool text, std::size_t) {
            if (closed) {
                // The first tag after it: text before it, or a tag that stands
                // in the text, goes on in the paragraph. A table part ends
                // the text as the reader reads it.
                goesOn = text || !(tag[0] == '/' || tag[0] == '!' || EndsOpenParagraph(tag) ||
                                   EqualsNoCase(tag, name) || IsOneOfNames(tag, kRunEndingParts));
                return true;
            }
            // What a PLAINTEXT holds runs to the end of the page.
            if (EqualsNoCase(tag, "PLAINTEXT"))
                return true;
            // A wall inside walls in what it holds; a table does too in
            // quirks mode, where it ends no paragraph.
            if (paragraphEnds && !inside.Walled() && EndsOpenParagraph(tag) &&
                !(quirks && EqualsNoCase(tag, "TABLE")))
                return true;
            if (tag[0] == '!' || tag[0] == '?')
                return false;
            if (inside.Take(tag)) {
                closed = true;
                length = taken;
                return paragraphGoesOn == nullptr;
            }
            // A wall of a map that no end tag ahead ends never ends, unless
            // a table's end tag ends it.
            return paragraphEnds && tag[0] != '/' && IsOneOfNames(tag, kWalls) && inside.Walled() &&
                   !inside.InnermostInTable() && !EndTagTextAhead(tag);
        },
        true);
    if (paragraphGoesOn != nullptr)
        *paragraphGoesOn = goesOn || textAtEnd;
    return length;
}

std::size_t Parse::OpenElementLengthAhead(const std::string& name, bool paragraphEnds,
                                          std::string& closers)
{
    // What the walk passed over as text, end tag and all.
    static const char* const kRawText[] = {"IFRAME", "NOEMBED", "NOFRAMES", "NOSCRIPT", "XMP"};
    // Elements a browser opens again in the next block when a block ends
    // them unclosed: closed by an end tag, they would not be, so a map ends
    // before one, and the reader takes it up.
    static const char* const kFormatting[] = {"A",      "B",      "BIG",  "CODE", "EM",
                                              "FONT",   "I",      "NOBR", "S",    "SMALL",
                                              "STRIKE", "STRONG", "TT",   "U"};
    static const char* const kEmpty[] = {"AREA",  "BASE",  "BASEFONT", "BGSOUND", "BR",    "COL",
                                         "EMBED", "FRAME", "HR",       "IMG",     "INPUT", "KEYGEN",
                                         "LINK",  "META",  "PARAM",    "SOURCE",  "TRACK", "WBR"};
    static const char* const kTableParts[] = {"CAPTION", "COL", "COLGROUP", "TBODY", "TD",
                                              "TFOOT",   "TH",  "THEAD",    "TR"};
    closers.clear();
    fRestIsText = false;
    const std::size_t from = fState->pagePos;
    // Only a block that may end the page may hold the rest of it.
    const bool holdsRest = MayEndPage();
    if (!paragraphEnds && !holdsRest && from >= fState->openWalkFrom &&
        from < fState->openWalkUntil)
        return 0;
    const std::string own = ToUpper1252(name);
    // What is open inside a map outside its walls, the map itself first,
    // upper case.
    std::vector<std::string> open{own};
    // Its own tags counted as ElementLengthAhead counts them, so that the
    // end tags written read back as its end.
    int depth = 1;
    // What is open inside a wall, or walled in inside a map, as
    // ElementLengthAhead follows it, so that the end tags written read back
    // as its end. A map's are taken in only from a wall's start tag on.
    TOpenInside inside(name);
    if (!paragraphEnds && !inside.Follows())
        return 0;
    const bool quirks = paragraphEnds && InQuirksMode();
    std::size_t length = std::string::npos;
    bool givesUp = false;
    // A PLAINTEXT inside it, whose text runs to the end of the page.
    bool plainText = false;
    // What a browser reads as text that the end of the page cuts off inside
    // it: it holds the rest of the page, and its end tag goes first.
    std::string rawToEnd;
    // Where the body's end tag stands, when nothing but comments and white
    // space follows it: all else after it stands inside as well.
    std::size_t bodyEnd = std::string::npos;
    const bool textAtEnd = WalkTagsAhead(
        true,
        [&](const std::string& tag, std::size_t, bool text, std::size_t start) {
            // A tag the end of the page cuts off goes after the end tags.
            if (fState->walkCutAt != std::string::npos) {
                // Outside a wall, one that ends the paragraph (an XMP) ends
                // a map before it.
                if (fState->walkCutInRawText &&
                    (!paragraphEnds || inside.Walled() || !EndsOpenParagraph(tag)))
                    rawToEnd = ToUpper1252(tag);
                return true;
            }
            if (text)
                bodyEnd = std::string::npos;
            if (tag[0] == '!' || tag[0] == '?')
                return false;
            const bool endTag = tag[0] == '/';
            const std::string bare = ToUpper1252(endTag ? tag.substr(1) : tag);
            const bool walled = !paragraphEnds || inside.Walled();
            // Everything after a PLAINTEXT is its text: no end tag written
            // after it would end anything. Outside a wall it ends the
            // paragraph, and a map with it.
            if (bare == "PLAINTEXT") {
                plainText = walled;
                length = start;
                return true;
            }
            if (endTag && (bare == "BODY" || bare == "HTML")) {
                if (bodyEnd == std::string::npos)
                    bodyEnd = start;
                return false;
            }
            bodyEnd = std::string::npos;
            if (!paragraphEnds) {
                givesUp = inside.Take(tag);
                return givesUp;
            }
            // A wall walls in what it holds: a map's end waits for its end.
            if (walled) {
                inside.Take(tag);
                return false;
            }
            const bool wall = IsOneOfNames(bare, kWalls) && (endTag || bare != "TABLE" || quirks);
            // A map ends where its paragraph or cell ends.
            if ((!wall && EndsOpenParagraph(tag)) || (!endTag && IsOneOfNames(bare, kTableParts))) {
                length = start;
                return true;
            }
            if (IsOneOfNames(bare, kRawText))
                return false;
            // A wall's end tag with none open ends nothing. A wall that no
            // end tag ahead ends, before a PLAINTEXT that stopped such a
            // walk, leads there too.
            if (wall) {
                if (endTag)
                    return false;
                if (!holdsRest && fState->unheldPlainTextAt != std::string::npos &&
                    from + start < fState->unheldPlainTextAt && !EndTagTextAhead(tag)) {
                    givesUp = true;
                    return true;
                }
                inside.Take(tag);
                return false;
            }
            if (bare == own)
                depth += endTag ? -1 : 1;
            if (!endTag && IsOneOfNames(bare, kFormatting)) {
                length = start;
                return true;
            }
            if (!endTag) {
                if (!IsOneOfNames(bare, kEmpty))
                    open.push_back(bare);
                return false;
            }
            // An end tag closes what is open up to its element; that of
            // anything outside the map ends the map too.
            const auto at = std::find(open.rbegin(), open.rend(), bare);
            if (at == open.rend()) {
                length = start;
                return true;
            }
            open.erase(std::prev(at.base()), open.end());
            givesUp = open.empty();
            return givesUp;
        },
        true);
    if (plainText) {
        if (holdsRest) {
            // It holds the rest of the page as it stands.
            fRestIsText = true;
            return std::string::npos;
        }
        fState->unheldPlainTextAt = fState->walkStoppedAt;
        // What stops this walk stops that of any wall from here up to it:
        // the next ones know without a walk, so that a page of many such
        // elements is not walked to its end for each.
        if (!paragraphEnds) {
            fState->openWalkFrom = from;
            fState->openWalkUntil = fState->walkStoppedAt;
        }
        return 0;
    }
    if (givesUp || (paragraphEnds && int(std::count(open.begin(), open.end(), own)) != depth))
        return 0;
    // Its own start tag cut off in its values makes nothing, as in a
    // browser: the reader drops it.
    if (fState->walkCutInOwnTag)
        return 0;
    // What is open, outermost first: for a map, its walls inside what else
    // is open in it.
    std::vector<std::string> names = paragraphEnds ? open : inside.Open();
    if (paragraphEnds) {
        const std::vector<std::string> walls = inside.Open();
        names.insert(names.end(), walls.begin() + 1, walls.end());
    }
    if (!rawToEnd.empty()) {
        // It holds the rest of the page, up to the end of that text.
        closers = "</" + rawToEnd + ">";
        length = fState->walkCutEndTagAt;
    } else if (length == std::string::npos) {
        // It ends at the body's end tag; or before a tag, a comment or a
        // script that the end of the page cuts off, which goes after the end
        // tags, where the reader takes it as it would anyway.
        if (textAtEnd)
            bodyEnd = std::string::npos;
        length = bodyEnd != std::string::npos ? bodyEnd : fState->walkCutAt;
    }
    for (auto element = names.rbegin(); element != names.rend(); ++element)
        closers += "</" + *element + ">";
    return length;
}

bool Parse::EndTagTextAhead(const std::string& name)
{
    if (!fState->pageBegun)
        return false; // a source read as it goes is not looked into
    for (int c : fState->pushBack)
        if (c == '<')
            return true; // a tag may begin in what was put back
    const std::string_view page = fState->page;
    const std::size_t from = fState->pagePos;
    // Folded as EqualsNoCase folds, so that this answers as the walk would.
    const std::string upper = ToUpper1252(name);
    auto& known = fState->endTagsAhead;
    auto entry = std::find_if(known.begin(), known.end(),
                              [&](const auto& item) { return item.first == upper; });
    if (entry == known.end())
        entry = known.insert(known.end(), {upper, 0});
    else if (entry->second == std::string::npos || entry->second >= from)
        return entry->second != std::string::npos;
    // The characters from at on, past CRs, spell "</" and the name.
    const auto spells = [&](std::size_t at) {
        const auto next = [&](char wanted) {
            while (at < page.size() && page[at] == '\r')
                ++at;
            if (at == page.size())
                return false;
            return ToUpper1252(page[at++]) == wanted;
        };
        if (!next('/'))
            return false;
        for (char c : upper)
            if (!next(c))
                return false;
        return true;
    };
    std::size_t at = page.find('<', from);
    while (at != std::string::npos && !spells(at + 1))
        at = page.find('<', at + 1);
    entry->second = at;
    return at != std::string::npos;
}

void Parse::SkipSpace(std::string& blanks)
{
    blanks.clear();
    // As SkipSpace does, keeping the blanks as GetChar reads them.
    TSharedState& state = *fState;
    if (state.pageBegun && state.pushBack.empty()) {
        const char* const page = state.page.data();
        const std::size_t size = state.page.size();
        std::size_t pos = state.pagePos;
        while (pos < size && IsPassedAsSpace(static_cast<unsigned char>(page[pos]))) {
            const char b = page[pos++];
            if (b != '\r')
                blanks += b == 0 || b == 27 ? ' ' : b;
        }
        state.pagePos = pos;
        if (pos < size)
            return;
    }
    int c = GetChar();
    while (IsSpace(c)) {
        blanks += char(c);
        c = GetChar();
    }
    PutBackFront(c);
}

bool Parse::TagRestCutOff(bool values) const
{
    const TSharedState& state = *fState;
    if (!state.pageBegun)
        return false; // a source read as it goes is not looked into
    // What was put back comes first, then the page, as GetChar reads them.
    TagQuotes quotes(values);
    for (std::size_t i = 0; i < state.pushBack.size(); ++i) {
        const int c = state.pushBack[i];
        if (c == kEndMark)
            return true;
        if (quotes.Ends(c))
            return false;
    }
    const std::string_view page = state.page;
    for (std::size_t pos = state.pagePos; pos < page.size(); ++pos) {
        const char c = page[pos];
        if (c == '\r')
            continue;
        if (quotes.Ends(c == 0 || c == 27 ? ' ' : static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

void Parse::PutBackFront(int c)
{
    fState->pushBack.push_front(c);
}

// Goes behind whatever still waits. For c to be the next character read, the queue must be empty,
// as it is when c has just come from the stream.
void Parse::PutBackEnd(int c)
{
    fState->pushBack.push_back(c);
}

void Parse::ReadTagName(std::string& name)
{
    // A "/" after the first character ends the name, as in a browser, so
    // that "<br/>" is a line break ("/" first is an end tag's).
    const int count = int(TakeItemBytes(name, [](unsigned char b, bool first) {
        return b == '>' || IsSpace(b) || (b == '/' && !first);
    }));
    // A name taken from the page that a byte of it ends leaves that byte
    // where it stands, to be read next.
    if (count > 0 && count < kMaxItemLength) {
        const TSharedState& state = *fState;
        if (state.pagePos < state.page.size()) {
            const unsigned char b = static_cast<unsigned char>(state.page[state.pagePos]);
            if (EndsTagNameAsItStands(b))
                return;
        }
    }
    int c = GetChar();
    for (int i = count;
         i < kMaxItemLength && c != kEndMark && c != '>' && !IsSpace(c) && (c != '/' || i == 0);
         ++i) {
        name += char(c);
        c = GetChar();
    }
    // Back in front of what may still wait in the push-back (a comment put
    // back whole), so that it is read next.
    PutBackFront(c);
}

void Parse::ReadHtmlTag()
{
    std::string attributes;
    SkipTag(&attributes);
    TStorageObjectMain* root = fState->root;
    if (root == nullptr || attributes.empty())
        return;
    std::string& kept = *root->GetHtmlAttributes();
    if (!kept.empty())
        kept += ' ';
    kept += attributes;
}

void Parse::SkipTag(std::string* collect)
{
    SkipSpace();
    const int open = ReadToTagEnd(collect, true);
    // A value the end of the page left open is closed, so that the tag
    // written back ends where it ended here.
    if (open != 0 && collect != nullptr)
        *collect += char(open);
}

int Parse::ReadToTagEnd(std::string* collect, bool quotesHold)
{
    // Cut short at a ">" inside a quoted value, the tag's rest would read as
    // page text.
    TagQuotes quotes(quotesHold);
    TSharedState& state = *fState;
    for (;;) {
        // The bytes of the page as they stand, in one stretch.
        if (state.pageBegun && state.pushBack.empty()) {
            const char* const page = state.page.data();
            const std::size_t size = state.page.size();
            const std::size_t from = state.pagePos;
            std::size_t pos = from;
            bool ends = false;
            for (; pos < size; ++pos) {
                const unsigned char b = static_cast<unsigned char>(page[pos]);
                if (!StandsAsRead(b))
                    break;
                if (quotes.Ends(b)) {
                    ends = true;
                    break;
                }
            }
            if (collect != nullptr)
                collect->append(page + from, pos - from);
            state.pagePos = ends ? pos + 1 : pos;
            if (ends)
                return 0;
        }
        const int c = GetChar();
        if (c == kEndMark)
            return quotes.Open();
        if (quotes.Ends(c))
            return 0;
        if (collect != nullptr)
            *collect += char(c);
    }
}

void Parse::PushBackTag(const std::string& name)
{
    // Pushed last character first, since each push lands in front: for "BR" the queue gets R, B,
    // then "<", and reads "<BR". The cast keeps a byte of 0xFF from turning into -1, the end mark.
    for (auto c = name.rbegin(); c != name.rend(); ++c)
        PutBackFront(static_cast<unsigned char>(*c));
    PutBackFront('<');
}

void Parse::PushBackTag(const std::string& name, int id)
{
    PushBackTag(name);
    KeepTagName(name.data(), name.size(), id);
}

void Parse::KeepTagName(const char* name, std::size_t length, int id) const
{
    TSharedState& state = *fState;
    state.keptTagLength = length <= TSharedState::kKeptTagName ? length : 0;
    std::memcpy(state.keptTagName, name, state.keptTagLength);
    state.keptTagId = id;
}

int Parse::ReadTagNameAndId(std::string& name)
{
    TSharedState& state = *fState;
    const TPutBack& putBack = state.pushBack;
    const char* const kept = state.keptTagName;
    const std::size_t length = state.keptTagLength;
    // ReadTagName answers from what stands in front alone when the name kept
    // stands there, all put back or all in the page, and the character after
    // it ends a name: then it reads exactly that name, whatever put it there.
    // The name is empty wherever one is taken here: appended, it costs less
    // than assigned.
    if (length > 0 && name.empty()) {
        if (!putBack.empty()) {
            if (putBack.size() >= length) {
                std::size_t i = 0;
                while (i < length && putBack[i] == static_cast<unsigned char>(kept[i]))
                    ++i;
                // The character after it, put back too or standing in the page.
                int c = 'A';
                if (putBack.size() > length)
                    c = putBack[length];
                else if (state.pageBegun && state.pagePos < state.page.size() &&
                         StandsAsRead(static_cast<unsigned char>(state.page[state.pagePos])))
                    c = static_cast<unsigned char>(state.page[state.pagePos]);
                if (i == length && (c == kEndMark || c == '>' || IsSpace(c) || c == '/')) {
                    state.pushBack.pop_front(length);
                    name.append(kept, length);
                    return state.keptTagId;
                }
            }
        } else if (state.pageBegun && length < state.page.size() - state.pagePos) {
            // The name's bytes are never a CR, NUL or ESC: in the page they
            // stand as read. So must the one after them.
            const char* const at = state.page.data() + state.pagePos;
            std::size_t i = 0;
            while (i < length && at[i] == kept[i])
                ++i;
            if (i == length && EndsTagNameAsItStands(static_cast<unsigned char>(at[length]))) {
                state.pagePos += length;
                name.append(kept, length);
                return state.keptTagId;
            }
        }
    }
    // A name that stands whole in the page, ended there by a byte that
    // EndsTagNameAsItStands, is what ReadTagName would take: it is looked up
    // where it stands and copied once.
    if (name.empty() && state.pageBegun && putBack.empty()) {
        const char* const page = state.page.data();
        const std::size_t from = state.pagePos;
        const std::size_t end = std::min(state.page.size(), from + std::size_t(kMaxItemLength) - 1);
        std::size_t pos = from;
        while (pos < end) {
            const unsigned char b = static_cast<unsigned char>(page[pos]);
            if (!StandsAsRead(b) || b == '>' || IsSpace(b) || (b == '/' && pos > from))
                break;
            ++pos;
        }
        if (pos > from && pos < end &&
            EndsTagNameAsItStands(static_cast<unsigned char>(page[pos]))) {
            state.pagePos = pos;
            name.append(page + from, pos - from);
            return TagIdFromName(std::string_view(page + from, pos - from));
        }
    }
    ReadTagName(name);
    return TagIdFromName(name);
}

void Parse::ReadRestOfTag(std::string& text, std::size_t start)
{
    // What a browser takes for no tag ("<&", "<=", "< 3") holds no values.
    const char* const begun = text.data() + start;
    const bool tag = text.size() - start < 2 || begun[0] != '<' || begun[1] == '/' ||
                     begun[1] == '!' || (begun[1] >= 'A' && begun[1] <= 'Z') ||
                     (begun[1] >= 'a' && begun[1] <= 'z');
    const int open = ReadToTagEnd(&text, tag);
    if (open != 0)
        text += char(open);
    text += '>';
}

// ---------------------------------------------------------------------------
// Attributes.

void Parse::ReadAttributeName(std::string& name)
{
    const int count = int(TakeItemBytes(
        name, [](unsigned char b, bool) { return b == '>' || b == '=' || IsSpace(b); }));
    // A name taken from the page that a byte of it ends leaves that byte
    // where it stands, to be read next.
    if (count > 0 && count < kMaxItemLength) {
        const TSharedState& state = *fState;
        if (state.pagePos < state.page.size()) {
            const unsigned char b = static_cast<unsigned char>(state.page[state.pagePos]);
            if (StandsAsRead(b) && (b == '>' || b == '=' || IsSpace(b)))
                return;
        }
    }
    int c = GetChar();
    for (int i = count; i < kMaxItemLength && c != kEndMark && c != '>' && c != '=' && !IsSpace(c);
         ++i) {
        name += char(c);
        c = GetChar();
    }
    // Back in front of what may still wait in the push-back (a comment put
    // back whole), so that it is read next.
    PutBackFront(c);
}

namespace
{

// The longest name in kAttributeNames.
constexpr std::size_t kLongestAttributeName = 11;

// A slot of kAttributeNames from the capitals of a name, as TagSlot does for
// tag names; the middle letter tells "CELLSPACING" from "CELLPADDING".
constexpr std::size_t kAttributeSlots = 128;
constexpr std::size_t AttributeSlot(const char* capitals, std::size_t length)
{
    const unsigned second = length > 1 ? static_cast<unsigned char>(capitals[1]) : 0u;
    return (static_cast<unsigned char>(capitals[0]) + 10u * second +
            static_cast<unsigned char>(capitals[length - 1]) + 31u * unsigned(length) +
            static_cast<unsigned char>(capitals[length / 2])) %
           kAttributeSlots;
}

struct TAttributeSlots {
    // The code of the name in each slot, or acNONE.
    unsigned char code[kAttributeSlots] = {};
    bool shared = false;
    bool tooLong = false;
};

constexpr TAttributeSlots MakeAttributeSlots()
{
    TAttributeSlots slots;
    for (int code = acSRC; code <= acDULK_BLINK; ++code) {
        const char* name = kAttributeNames[code];
        std::size_t length = 0;
        while (name[length] != '\0')
            ++length;
        if (length > kLongestAttributeName)
            slots.tooLong = true;
        const std::size_t slot = AttributeSlot(name, length);
        if (slots.code[slot] != acNONE)
            slots.shared = true;
        slots.code[slot] = static_cast<unsigned char>(code);
    }
    return slots;
}

constexpr TAttributeSlots kAttributeSlotsOf = MakeAttributeSlots();
static_assert(!kAttributeSlotsOf.shared,
              "two attribute names share a slot: change AttributeSlot's factors");
static_assert(!kAttributeSlotsOf.tooLong, "an attribute name is longer than kLongestAttributeName");

} // namespace

int Parse::AttributeCode(const std::string& name)
{
    const std::size_t length = name.size();
    if (length == 0 || length > kLongestAttributeName)
        return acNONE;
    char capitals[kLongestAttributeName];
    if (!AsciiCapitalsOf(name, 0, length, capitals))
        return acNONE;
    const int code = kAttributeSlotsOf.code[AttributeSlot(capitals, length)];
    if (code == acNONE)
        return acNONE;
    // Names are a few bytes long: a call of memcmp would cost more than the loop.
    const char* tableName = kAttributeNames[code];
    for (std::size_t i = 0; i < length; ++i)
        if (tableName[i] != capitals[i])
            return acNONE;
    return tableName[length] == '\0' ? code : acNONE;
}

void Parse::ReadAttributeValue(std::string& value)
{
    ReadValue(value, true);
}

void Parse::ReadUrlValue(std::string& value)
{
    ReadValue(value, false);
}

void Parse::ReadValue(std::string& value, bool decode)
{
    int c = GetChar();
    while (IsSpace(c))
        c = GetChar();
    if (c != '=') {
        PutBackFront(c);
        return;
    }
    SkipSpace();
    c = GetChar();
    int quote = 0;
    if (c == '"' || c == '\'') {
        quote = c;
        c = GetChar();
    }
    // A value is read whole, however long: cut short, its rest would be read
    // as attributes of their own. Its size is bounded by the input's.
    for (;;) {
        // A ">" inside quotes is part of the value, as in a browser.
        if (c == '>' && quote == 0) {
            PutBackFront(c);
            return;
        }
        if (c == kEndMark)
            return;
        if (quote == 0 && IsSpace(c))
            return;
        if (c == quote)
            return;
        if (c == '&' && decode) {
            std::string reference;
            const bool closed = ReadEntity(reference, quote);
            bool kept = false;
            value += PageTextOfReference(reference, closed, kept, true);
        } else {
            value += char(c);
            // The bytes of the page that the value takes as they stand.
            if (quote != 0)
                TakePageBytes(value, std::string::npos, [quote, decode](unsigned char b) {
                    return b == quote || (b == '&' && decode);
                });
            else
                TakePageBytes(value, std::string::npos, [decode](unsigned char b) {
                    return b == '>' || IsSpace(b) || (b == '&' && decode);
                });
        }
        c = GetChar();
    }
}

bool Parse::ReadEntity(std::string& text)
{
    return ReadEntity(text, -1);
}

bool Parse::ReadEntity(std::string& text, int quote)
{
    // quote -1: a reference in page text; 0 or a quote: one in a value.
    text = "&";
    const bool inValue = quote >= 0;
    for (int count = 0;; ++count) {
        const int c = GetChar();
        if (c == ';')
            return true;
        // A reference holds no "&": one right after it starts the next.
        if (c == '<' || c == '&' || c == kEndMark || IsSpace(c) || count >= kMaxItemLength ||
            (inValue && (c == '>' || (quote > 0 && c == quote)))) {
            PutBackFront(c);
            return false;
        }
        text += char(c);
    }
}

void Parse::KeepAttribute(TStorageObject* element, const std::string& name)
{
    std::string value;
    // Kept as written: a decoded value would no longer read back the same
    // ("&quot;" inside the value would end it).
    ReadUrlValue(value);
    KeepAttributeValue(element, name, value);
}

void Parse::KeepAttributeValue(TStorageObject* element, const std::string& name,
                               const std::string& value)
{
    std::string* extra = element->GetExtraAttributes();
    // A name that starts with "=" is a stray "=" that browsers take as part
    // of a name no element has; written back after a bare attribute it would
    // become that one's value, so it goes.
    if (extra == nullptr || name.empty() || name[0] == '=')
        return;
    if (!extra->empty())
        *extra += ' ';
    *extra += name;
    if (!value.empty()) {
        // A value that was single-quoted may hold a double quote; a bare one
        // may hold both, and then its double quotes are written as the
        // reference a browser reads as one.
        const bool hasDouble = value.find('"') != std::string::npos;
        const bool hasSingle = value.find('\'') != std::string::npos;
        const char quote = hasDouble && !hasSingle ? '\'' : '"';
        std::string written;
        for (char c : value)
            written +=
                hasDouble && hasSingle && c == '"' ? std::string("&quot;") : std::string(1, c);
        *extra += " = ";
        *extra += quote;
        *extra += written;
        *extra += quote;
    }
}

// Stops at the first character that is not a digit: "50%" gives 50, "-12px" gives -12 and "abc"
// gives 0.
int Parse::LeadingNumber(const std::string& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        negative = value[i++] == '-';
    long long number = 0;
    // Once number passes INT_MAX further digits are skipped, which keeps it well within long long.
    // "99999999999" then ends as INT_MAX, and with a minus sign as -INT_MAX.
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        if (number <= INT_MAX)
            number = number * 10 + (value[i] - '0');
    if (number > INT_MAX)
        number = INT_MAX;
    return int(negative ? -number : number);
}

void Parse::KeepRepeat(TStorageObject* element, const std::string& name, bool firstWritten)
{
    if (firstWritten) {
        KeepAttribute(element, name);
        return;
    }
    std::string dropped;
    ReadAttributeValue(dropped);
}

bool Parse::ReadIntAttribute(TStorageObject* element, int& field, const char* name,
                             int leastWritten)
{
    if (field != -1) {
        KeepRepeat(element, name, field >= leastWritten);
        return false;
    }
    std::string value;
    ReadAttributeValue(value);
    field = LeadingNumber(value);
    return true;
}

void Parse::ReadStringAttribute(TStorageObject* element, std::string& field, const char* name)
{
    // An empty first value does not count as set, so after ALT="" a second ALT still fills the
    // field.
    if (!field.empty()) {
        KeepAttribute(element, name);
        return;
    }
    ReadAttributeValue(field);
}

void Parse::ReadUrlAttribute(TStorageObject* element, TURL& field, const char* name)
{
    if (!LinkIsEmpty(field)) {
        KeepAttribute(element, name);
        return;
    }
    std::string value;
    ReadUrlValue(value);
    field.SetPageText(value, fState->pageFolder);
}

bool Parse::IsItemReader() const
{
    return fEndCode == tagLI || fEndCode == tagDT || fEndCode == tagDD;
}

bool Parse::HoldsItemsInCenter() const
{
    return IsItemReader() && fCenter != 0 && fCenterHasElement && OpenCenters() == 1 &&
           fOuterCenters.front().center == 0 && fCentersOpenInRaw == 0 && fCentersInHeading == 0 &&
           fState->tablesOpen == fTablesAtStart && fState->openBlocks.size() == fOpenBlocksBase &&
           (fCenterChildren != 0 || fRawBeforeCenter != nullptr);
}

bool Parse::IsListReader() const
{
    return fEndCode == tagUL || fEndCode == tagOL || fEndCode == tagDL;
}

bool Parse::ReadsContainerStart() const
{
    if (fTarget == nullptr || !fTarget->GetChildren().empty())
        return false;
    if (IsItemReader())
        return fTarget->GetKind() == ekListItem;
    return fEndCode == tagFORM && fTarget->GetKind() == ekForm && fState->root != nullptr &&
           fTarget->GetParent() == fState->root;
}

// ---------------------------------------------------------------------------
// Nesting.

bool Parse::CanNest() const
{
    return fState->depth < kMaxNesting;
}

bool Parse::ReadNested(TSOLayout* element, int endCode)
{
    if (!CanNest())
        return false;
    ++fState->depth;
    Parse nested(*this, element, endCode);
    nested.fEndsAtCenterEnd =
        fCentersInHeading == 0 &&
        (fCenter != 0 || fCentersOpenInRaw > 0
             ? fCenterTables == fState->tablesOpen && fCenterBlocks <= fState->openBlocks.size()
             : fEndsAtCenterEnd && fTablesAtStart == fState->tablesOpen);
    // A link left open around a list goes into it and out again.
    const bool takesLink = endCode == tagUL || endCode == tagOL || endCode == tagDL ||
                           endCode == tagLI || endCode == tagDT || endCode == tagDD;
    if (takesLink) {
        nested.fCarriedLink = fCarriedLink;
        fCarriedLink = nullptr;
    }
    const std::size_t blocksAround = fState->blocksAroundNested;
    if (ReadsBodyBlocks())
        fState->blocksAroundNested = fState->openBlocks.size();
    nested.ParseContent();
    fState->blocksAroundNested = blocksAround;
    if (takesLink && fCarriedLink == nullptr) {
        fCarriedLink = nested.fCarriedLink;
        nested.fCarriedLink = nullptr;
    }
    // A container the element's content left open stays open as written,
    // but no end tag read after the element closes it. A heading with no
    // end tag ends inside the element, as the element's end ends it.
    nested.CloseOpenBlocks(nested.fOpenBlocksBase);
    nested.FlushPending();
    if (ReadsBodyBlocks()) {
        EndOuterTagsBeforeNested(element);
        EndOuterTagsAfterNested();
        // Nothing after the element ends the tags still open.
        if (fState->restIsText)
            fState->outerTags.clear();
    }
    --fState->depth;
    return true;
}

// ---------------------------------------------------------------------------
// The main loop.

bool Parse::IsBodyTag(int id)
{
    // Unknown tags count as head tags, so one of them does not end an open head. Everything not
    // listed does, style tags included.
    switch (id) {
    case tagNONE:
    case tagHTML:
    case EndTagId(tagHTML):
    case tagHEAD:
    case EndTagId(tagHEAD):
    case tagTITLE:
    case EndTagId(tagTITLE):
    case tagCOMMENT:
    case EndTagId(tagCOMMENT):
        return false;
    default:
        return true;
    }
}

bool Parse::IsDroppedTag(int id)
{
    switch (id) {
    case tagHTML:
    case EndTagId(tagHTML):
    case EndTagId(tagBODY):
    case EndTagId(tagTITLE):
    case EndTagId(tagIMG):
    case EndTagId(tagBR):
    case EndTagId(tagHR):
    case EndTagId(tagINPUT):
    case EndTagId(tagTEXTAREA):
    case EndTagId(tagOPTION):
    case EndTagId(tagCOMMENT):
    case EndTagId(tagADDRESS):
    case EndTagId(tagBLOCKQUOTE):
    case EndTagId(tagH1):
    case EndTagId(tagH2):
    case EndTagId(tagH3):
    case EndTagId(tagH4):
    case EndTagId(tagH5):
    case EndTagId(tagH6):
    case EndTagId(tagLISTING):
    case EndTagId(tagP):
    case EndTagId(tagPRE):
        return true;
    default:
        return false;
    }
}

bool Parse::IsStrayTag(int id) const
{
    switch (id) {
    case EndTagId(tagDL):
    case EndTagId(tagOL):
    case EndTagId(tagUL):
        // An item outside any list goes on past it, as a browser ignores it.
        return !IsListReader() && (!IsItemReader() || fState->listsOpen == 0);
    case EndTagId(tagDT):
    case EndTagId(tagDD):
    case EndTagId(tagLI):
        return !IsItemReader();
    case EndTagId(tagFORM):
        return fEndCode != tagFORM;
    case EndTagId(tagCENTER):
        // Inside a table begun in the CENTER a browser takes it for none.
        if (fCenter != 0 && fCentersOpenInRaw == 0 && fCentersInHeading == 0 &&
            fState->tablesOpen > fCenterTables)
            return true;
        return fCenter == 0 && fCentersOpenInRaw == 0 && !EndsAtCenterEnd();
    case tagHEAD:
    case EndTagId(tagHEAD):
        // Once the body has begun, a browser takes no second head.
        return !fInHead;
    default:
        return false;
    }
}

bool Parse::EndsAtCenterEnd() const
{
    return fEndsAtCenterEnd && fCenter == 0 && fCentersOpenInRaw == 0 && fCentersInHeading == 0 &&
           fState->tablesOpen == fTablesAtStart;
}

void Parse::TakeUpItemCenter(TStorageObject* item)
{
    if (!fState->itemLeftCenterOpen)
        return;
    fState->itemLeftCenterOpen = false;
    auto* layout = dynamic_cast<TSOLayout*>(item);
    if (!IsListReader() || fCenter != 0 || OpenCenters() != 0 || fCentersOpenInRaw != 0 ||
        fCentersInHeading != 0 || layout == nullptr || fTarget == nullptr)
        return;
    BeginInnerCenter();
    fCenter = 1;
    fCenterNumber = ++fState->centersNumbered;
    fCenterAttributes = std::move(fState->itemCenterAttributes);
    fCenterTables = fState->tablesOpen;
    fCenterBlocks = fState->openBlocks.size();
    fCenterHasElement = false;
    fRawBeforeCenter = nullptr;
    const std::vector<TStorageObject*>& children = fTarget->GetChildren();
    fCenterChildren = children.size();
    if (!fState->itemCenterHeldAll || children.empty() || children.back() != item)
        return;
    // Centred as a whole, the item holds the same centred blocks, and the
    // pair written around it and the items after it reads back as one.
    for (TStorageObject* child : layout->GetChildren()) {
        child->SetCentered(0);
        child->SetCenterAttributes(std::string());
        child->SetJoinsCenter(false);
    }
    fCenterChildren = children.size() - 1;
    CenterElement(item);
}

bool Parse::EndsParagraph(int id) const
{
    switch (id) {
    case tagADDRESS:
    case tagBLOCKQUOTE:
    case tagCENTER:
    case tagDL:
    case tagDT:
    case tagDD:
    case tagFORM:
    case tagH1:
    case tagH2:
    case tagH3:
    case tagH4:
    case tagH5:
    case tagH6:
    case tagHR:
    case tagLI:
    case tagLISTING:
    case tagOL:
    case tagP:
    case tagPRE:
    case tagUL:
        return true;
    case tagTABLE:
        // In quirks mode a browser keeps the paragraph open around it.
        return !InQuirksMode();
    case EndTagId(tagCENTER):
    case EndTagId(tagDL):
    case EndTagId(tagOL):
    case EndTagId(tagUL):
    case EndTagId(tagDT):
    case EndTagId(tagDD):
    case EndTagId(tagLI):
    case EndTagId(tagFORM):
        return !IsStrayTag(id);
    default:
        return ClosesOpenBlock(id);
    }
}

void Parse::BeginPage()
{
    constexpr std::size_t kBlock = 1 << 16;
    TWholeBuffer bytes;
    std::size_t size = 0;
    if (fBuffer != nullptr) {
        // Room for what the source says it holds and a block more, so that
        // the page is not copied as it grows and the whole comes in one call
        // that can put it in place; not cleared, as the reading fills it.
        const std::streamsize expected = fBuffer->in_avail();
        std::size_t room = std::size_t(std::max<std::streamsize>(expected, 0)) + kBlock;
        bytes = TakeWholeBuffer(room);
        for (;;) {
            const std::streamsize asked = std::streamsize(room - size);
            const std::streamsize got = fBuffer->sgetn(bytes.get() + size, asked);
            size += std::size_t(std::max<std::streamsize>(got, 0));
            if (got < asked)
                break;
            const std::size_t larger = room + std::max(kBlock, room / 2);
            TWholeBuffer grown = TakeWholeBuffer(larger);
            std::memcpy(grown.get(), bytes.get(), size);
            bytes = std::move(grown);
            room = larger;
        }
    }
    // Reading drops every CR, so the encoding is judged on the bytes without
    // them, as a text-mode stream gives them: a CR inside a UTF-8 sequence
    // would make the page no UTF-8 here and UTF-8 once saved.
    char* const begin = bytes.get();
    if (size > 0) {
        if (char* const firstCR = static_cast<char*>(std::memchr(begin, '\r', size)))
            size = std::size_t(std::remove(firstCR, begin + size, '\r') - begin);
    }
    const std::string_view read(begin, size);
    bool byteOrderMark = false;
    const TTextEncoding encoding = DetectPageEncoding(read, byteOrderMark);
    if (encoding == TTextEncoding::Utf8) {
        fState->pageText = DecodeUtf8Page(read.substr(byteOrderMark ? 3 : 0));
        fState->page = fState->pageText;
    } else {
        fState->pageBytes = std::move(bytes);
        fState->page = read;
    }
    fState->pagePos = 0;
    fState->pageBegun = true;
    fState->encoding = encoding;
    fState->quirks = IsQuirksModePage(fState->page);
    if (TStorageObjectMain* root = fState->root) {
        root->SetEncoding(encoding, byteOrderMark);
        if (root == fTarget) {
            root->TakeColorsFromPage();
            // A long page's top elements run to the hundred thousand: room
            // for about one per kChildBytes of the page at once, rather than
            // a list doubled a dozen times, each time in fresh pages. Room
            // not used stays untouched.
            constexpr std::size_t kChildBytes = 48;
            TStorageObject::TChildren& children = root->GetChildren();
            if (children.empty())
                children.reserve(fState->page.size() / kChildBytes);
        }
    }
}

bool Parse::RawEndsWith(const TTextChars& chars, std::string_view end)
{
    // The sentinel follows end.
    return chars.size() > end.size() &&
           chars.compare(chars.size() - 1 - end.size(), end.size(), end.data(), end.size()) == 0;
}

bool Parse::OnlyOuterEndTags(const std::string& html)
{
    if (html.empty())
        return false;
    const char* const chars = html.data();
    const std::size_t size = html.size();
    for (std::size_t at = 0; at < size;) {
        if (size - at < 2 || chars[at] != '<' || chars[at + 1] != '/')
            return false;
        // The tag ends at its ">", with no "<" before it.
        std::size_t end = at + 2;
        while (end < size && chars[end] != '>' && chars[end] != '<')
            ++end;
        if (end == size || chars[end] != '>')
            return false;
        const int id = TagIdFromName(std::string_view(chars + at + 2, end - at - 2));
        if (id != tagFONT && StyleBitOf(id) == 0)
            return false;
        at = end + 1;
    }
    return true;
}

void Parse::JoinEndTagsToText(std::size_t before, const std::string& ends)
{
    // The text before, the end tags as raw HTML of their own, the text after.
    std::vector<TStorageObject*>& children = fTarget->GetChildren();
    if (before == 0 || children.size() < before + 2)
        return;
    TStorageObjectText* text = children[before - 1]->AsText(children[before - 1]);
    TStorageObjectText* raw = children[before]->AsText(children[before]);
    TStorageObjectText* after = children[before + 1]->AsText(children[before + 1]);
    if (text != nullptr && raw != nullptr && after != nullptr &&
        text->GetParagraphKind() == pkPlain && raw->GetParagraphKind() == pkRawHtml &&
        after->GetParagraphKind() == pkPlain && raw->GetText().size() == ends.size() + 1 &&
        raw->GetText().compare(0, ends.size(), ends) == 0)
        raw->SetJoinsNextText(true);
}

bool Parse::EndsBeforeTableText(const std::string& html)
{
    static const char* const kStarts[] = {"TABLE", "TBODY", "TFOOT", "THEAD", "TR"};
    static const char* const kEnds[] = {"CAPTION", "TBODY", "TD", "TFOOT", "TH", "THEAD", "TR"};
    const std::size_t open = html.rfind('<');
    if (open == std::string::npos || html.back() != '>')
        return false;
    const bool end = open + 1 < html.size() && html[open + 1] == '/';
    const std::size_t from = open + (end ? 2 : 1);
    std::size_t to = from;
    while (to < html.size() && std::isalnum(static_cast<unsigned char>(html[to])))
        ++to;
    const std::string_view name(html.data() + from, to - from);
    return end ? IsOneOfNames(name, kEnds) : IsOneOfNames(name, kStarts);
}

namespace
{

const char* const kBlockStarts[] = {"ADDRESS", "BLOCKQUOTE", "DD", "DIR", "DIV", "DL", "DT", "FORM",
                                    "H1",      "H2",         "H3", "H4",  "H5",  "H6", "HR", "LI",
                                    "LISTING", "MENU",       "OL", "P",   "PRE", "UL", "XMP"};

} // namespace

void Parse::OpenOuterTagsAroundCenterText(int tag, bool tagRead)
{
    // Text first in a CENTER stands inside the tags kept around blocks that
    // were begun before that CENTER, whose start tags then stand before the
    // CENTER's, as written: repeated inside the CENTER, their copy would be
    // inline there, and what their attributes give an inline (a background)
    // would show. So does a link, a FONT or a style tag first there: a
    // target left empty at the text's end is written around the text
    // before it, a tag left open into the CENTER inside its start tag, and
    // read back, the text would begin with them.
    // Only when the CENTER's end tag comes before any end tag of theirs
    // (past those of like tags begun inside it), and before a table,
    // another CENTER or the end of a quote or address, which would end it
    // first.
    // A FONT open around a tag that begins the text, other than theirs (one
    // left open in a list item and opened again), stays on the text inside
    // the CENTER: opened ahead of the CENTER, they would stand outside that
    // FONT, not inside it, and its size would win over theirs.
    const auto otherFontAround = [this]() {
        return fState->fonts.size() >
               static_cast<std::size_t>(
                   std::count_if(fState->outerTags.begin(), fState->outerTags.end(),
                                 [](const TOuterTag& outer) { return outer.id == tagFONT; }));
    };
    if (fCenter != 0 && !fCenterHasElement && fPending.empty() && fTarget != nullptr &&
        fTarget->GetChildren().size() == fCenterChildren && InOneCenter() &&
        !fState->outerTags.empty() && !(tagRead && otherFontAround()) &&
        std::none_of(fState->outerTags.begin(), fState->outerTags.end(),
                     [this](const TOuterTag& outer) {
                         return outer.center == fCenterNumber || outer.tableOnly;
                     })) {
        const auto nameOf = [](int id) -> std::string {
            return id == tagFONT ? "FONT" : StyleTagName(StyleBitOf(id));
        };
        // The tag being read is one of them, and ends before the CENTER's
        // end tag, as the text's own tags are written: left open past it,
        // it would stand around what follows the CENTER too.
        const std::string own = tag == tagFONT || StyleBitOf(tag) != 0 ? nameOf(tag) : "";
        std::vector<std::string> names;
        if (!own.empty())
            names.push_back(own);
        for (const TOuterTag& outer : fState->outerTags)
            if (std::find(names.begin(), names.end(), nameOf(outer.id)) == names.end())
                names.push_back(nameOf(outer.id));
        // How many tags of each name stand open inside the CENTER.
        std::vector<int> depth(names.size(), 0);
        if (!own.empty())
            depth[0] = 1;
        // After a tag, text must follow before any block, and the tag must
        // end before one: the tags would stand open around nothing of the
        // run, or around blocks that the tag's own FONT sizes.
        bool texted = !tagRead;
        bool opens = false;
        WalkTagsAhead(tagRead, [&](const std::string& name, std::size_t, bool text, std::size_t) {
            texted = texted || text;
            if (EqualsNoCase(name, "/CENTER")) {
                opens = texted && (own.empty() || depth[0] == 0);
                return true;
            }
            if (EqualsNoCase(name, "CENTER") || EqualsNoCase(name, "TABLE") ||
                EqualsNoCase(name, "/BLOCKQUOTE") || EqualsNoCase(name, "/ADDRESS"))
                return true;
            if (tagRead && (own.empty() ? !texted : depth[0] > 0) &&
                IsOneOfNames(name, kBlockStarts))
                return true;
            const bool endTag = !name.empty() && name[0] == '/';
            const std::string bare = endTag ? name.substr(1) : name;
            for (std::size_t k = 0; k < names.size(); ++k) {
                if (!EqualsNoCase(bare, names[k]))
                    continue;
                if (!endTag) {
                    ++depth[k];
                    return false;
                }
                if (depth[k] == 0)
                    return true;
                --depth[k];
                return false;
            }
            return false;
        });
        // A CENTER end tag the end of the page cuts off is none: the reader
        // drops it.
        if (opens && fState->walkCutAt == std::string::npos)
            OpenOuterTags(true);
    }
}

void Parse::ReadRunOfInlineStart(const std::string& name, int id)
{
    // Begun by a link, FONT or SPAN, as by a character.
    OpenOuterTagsAroundCenterText(id, true);
    // End tags between two runs of text stay joined to the text after, its
    // link, FONT or SPAN start tag first, as they do to text.
    const bool joins = fPendingSpacedAt != fPending.size() && fCenter == 0 &&
                       OnlyOuterEndTags(fPending) && fTarget != nullptr;
    const std::string ends = joins ? fPending : std::string();
    // So does a table's start tag or the end of one of its parts before a
    // FONT or SPAN, as it does before text: that tag is the text's own,
    // written after it.
    // So is a link after a tag kept between a table's cells.
    const bool tableText =
        fPendingSpacedAt != fPending.size() && fCenter == 0 && fTarget != nullptr && !joins &&
        ((id != tagA && EndsBeforeTableText(fPending)) || EndsInTagBetweenCells());
    const std::size_t before = fTarget != nullptr ? fTarget->GetChildren().size() : 0;
    PushBackTag(name, id);
    ReadTextRun(tagNONE, 0);
    if (joins)
        JoinEndTagsToText(before, ends);
    if (tableText)
        JoinTableTagToText(before);
}

void Parse::JoinTableTagToText(std::size_t before)
{
    if (fTarget->GetChildren().size() > before + 1) {
        TStorageObjectText* raw =
            fTarget->GetChildren()[before]->AsText(fTarget->GetChildren()[before]);
        TStorageObjectText* after =
            fTarget->GetChildren()[before + 1]->AsText(fTarget->GetChildren()[before + 1]);
        // Unless the tag went and a tag kept in the text comes first: read
        // back, that one joins the raw HTML, which then ends in it.
        const TCharData* first =
            after != nullptr && after->GetLength() > 1 ? &after->GetCharData()[0] : nullptr;
        const bool tagFirst = first != nullptr && first->fObject != nullptr &&
                              first->fObject->AsVerbatim(first->fObject) != nullptr &&
                              first->fLink == nullptr && first->fKept.Get() == nullptr &&
                              first->fStyle == 0 && first->fSizeCode == 0;
        if (raw != nullptr && raw->GetParagraphKind() == pkRawHtml && raw->IsCentered() == 0 &&
            !raw->GetRunsToPageEnd() && after != nullptr && after->GetParagraphKind() == pkPlain &&
            !tagFirst)
            raw->SetJoinsNextText(true);
    }
}

void Parse::KeepBlankBeforeTableText(TStorageObjectText* raw)
{
    // Written back without it, the text a browser puts in front of the
    // table would run into the text before.
    std::vector<TStorageObject*>& children = fTarget->GetChildren();
    if (children.size() < 2 || children.back() != raw)
        return;
    TStorageObject* kept = children[children.size() - 2];
    TStorageObjectText* text = kept->AsText(kept);
    if (text == nullptr || text != fSpaceTrimmedText || text->GetParagraphKind() != pkPlain ||
        text->GetLength() < 2 || raw->GetText().size() < 7 ||
        !StartsWithNoCase(std::string_view(raw->GetText().data(), 6), 0, "<TABLE"))
        return;
    const char last = text->GetText()[text->GetLength() - 2];
    if (IsSpace(static_cast<unsigned char>(last)))
        return;
    if (!text->AppendSame(" ", 1))
        text->AppendChar(' ', TCharData());
}

void Parse::ParseContent()
{
    if (fOwnState != nullptr && !fState->pageBegun)
        BeginPage();
    fInHead = false;
    for (;;) {
        SkipSpace(fSpaceBefore);
        if (!fSpaceBefore.empty() && !fPending.empty())
            fPendingSpacedAt = fPending.size();
        const int c = GetChar();
        if (c == kEndMark) {
            // The outer tags are asked first, while the blocks the page
            // leaves open still count: behind those they stay open. The
            // headings the reader ends itself end before them, inside them,
            // and the end tag of the outermost ends all it holds.
            if (fOwnState != nullptr && ReadsBodyBlocks()) {
                const std::vector<int>& open = fState->openBlocks;
                std::size_t ended = open.size();
                while (ended > fOpenBlocksBase && open[ended - 1] < 0)
                    --ended;
                if (open.size() > fOpenBlocksBase && open[fOpenBlocksBase] < 0)
                    ended = fOpenBlocksBase;
                CloseOpenBlocks(ended);
                EndOpenOuterTags();
            }
            CloseOpenBlocks(fOpenBlocksBase);
            // End tags that follow raw HTML with nothing between, once the
            // blocks between that held nothing are gone, join it: read back
            // they would. Only among the page's own blocks: inside a list
            // the saved end tag is followed by the list's, and read back
            // it stands on a line of its own again.
            std::vector<TStorageObject*>* children = fOwnState != nullptr && fTarget != nullptr &&
                                                             !fPending.empty() &&
                                                             OnlyOuterEndTags(fPending)
                                                         ? &fTarget->GetChildren()
                                                         : nullptr;
            TStorageObject* last =
                children != nullptr && !children->empty() ? children->back() : nullptr;
            TStorageObjectText* raw = last != nullptr ? last->AsText(last) : nullptr;
            if (raw != nullptr && raw->GetParagraphKind() == pkRawHtml && raw->IsCentered() == 0 &&
                !raw->GetRunsToPageEnd() && !raw->GetJoinsNextText()) {
                TTextChars& chars = raw->GetText();
                chars.insert(chars.size() - 1, fPending);
                TStorageObjectText::TCharDataArray& formats = raw->GetCharData();
                formats.insert(formats.end() - 1, fPending.size(), TCharData());
                fPending.clear();
            }
            FlushPending();
            if (fOwnState != nullptr)
                PutDocumentTypesInFront();
            return;
        }
        if (c != '<' || !TagFollows()) {
            // Text ends a head left open, as it does in a browser: the page's
            // body has begun.
            fInHead = false;
            // End tags between two runs of text, with no white space after
            // them, stay joined to the text after: a blank written between
            // would show.
            const bool unspaced =
                fPendingSpacedAt != fPending.size() && fCenter == 0 && fTarget != nullptr;
            const bool joins = unspaced && OnlyOuterEndTags(fPending);
            // So does a table's start tag, or the end of one of its parts,
            // before text that a browser takes out in front of the table:
            // a blank there would show after what stands before the table.
            const bool tableText =
                unspaced && !joins && (EndsBeforeTableText(fPending) || EndsInTagBetweenCells());
            FlushPending();
            if (tableText && !fTarget->GetChildren().empty()) {
                TStorageObject* kept = fTarget->GetChildren().back();
                TStorageObjectText* raw = kept->AsText(kept);
                if (raw != nullptr && raw->GetParagraphKind() == pkRawHtml &&
                    raw->IsCentered() == 0 && !raw->GetRunsToPageEnd()) {
                    raw->SetJoinsNextText(true);
                    KeepBlankBeforeTableText(raw);
                }
            }
            std::vector<TStorageObject*>* children = joins ? &fTarget->GetChildren() : nullptr;
            if (children != nullptr && children->size() >= 2) {
                TStorageObject* kept = children->back();
                TStorageObject* before = (*children)[children->size() - 2];
                TStorageObjectText* raw = kept->AsText(kept);
                TStorageObjectText* text = before->AsText(before);
                if (raw != nullptr && raw->GetParagraphKind() == pkRawHtml && text != nullptr &&
                    text->GetParagraphKind() == pkPlain)
                    raw->SetJoinsNextText(true);
            }
            PutBackFront(c);
            OpenOuterTagsAroundCenterText(tagNONE, false);
            ReadBlock(tagNONE);
            continue;
        }
        fTagName.clear();
        int id = ReadTagNameAndId(fTagName);
        if (id == tagNONE && StartsWithNoCase(fTagName, "!--")) {
            // A comment runs from "<!--" to the next "-->" whatever follows
            // the opener: what was read as part of its name is read again.
            for (auto c = fTagName.rbegin(); c + 3 != fTagName.rend(); ++c)
                PutBackFront(static_cast<unsigned char>(*c));
            fTagName.resize(3);
            id = tagCOMMENT;
        }
        if (fInHead) {
            // A page that never closes its head must not lose its body into
            // the head text: BODY, or a tag that only stands in a body, ends it.
            if (IsBodyTag(id)) {
                fInHead = false;
            } else if (id == tagCOMMENT) {
                ReadComment(true);
                continue;
            } else if (id == tagNONE && EqualsNoCase(fTagName, "FRAMESET")) {
                // Kept in the head text, a frame set the page's content came
                // before would take that content at the next reading; a
                // browser shows it only in place of a body.
                if (FrameSetTakesBody())
                    ReadFrameSet(fTagName);
                else
                    KeepUnknownTag(fTagName, false);
                continue;
            } else if (id != tagTITLE && id != EndTagId(tagHEAD) && id != EndTagId(tagTITLE)) {
                KeepUnknownTag(fTagName, true);
                continue;
            }
        }
        if (id == tagNONE && IsSpanName(fTagName)) {
            ReadRunOfInlineStart(fTagName, id);
            continue;
        }
        if (id == tagNONE && IsSpanName(fTagName, true)) {
            // Its end tag ends the SPAN also between blocks.
            EndSpanTag(fTagName);
            continue;
        }
        if (id == tagNONE && EqualsNoCase(fTagName, "FRAMESET") && FrameSetTakesBody()) {
            ReadFrameSet(fTagName);
            continue;
        }
        // The end of a link left open around blocks or lists.
        if (id == EndTagId(tagA))
            ++fState->linkEnds;
        if (id == EndTagId(tagA) && fCarriedLink != nullptr) {
            delete fCarriedLink;
            fCarriedLink = nullptr;
        }
        if (fState->paragraphOpen && EndsParagraph(id))
            fState->paragraphOpen = false;
        if (id == EndTagId(tagP)) {
            if (fState->paragraphOpen)
                SkipTag();
            else
                KeepUnknownTag(fTagName, false);
            fState->paragraphOpen = false;
            continue;
        }
        if (id == EndTagId(tagTABLE) && fEndCode != 0 && fTablesAtStart > 0 &&
            fState->tablesOpen == fTablesAtStart) {
            // The end of a table this element began inside ends the element
            // with it: what follows stands after the table to a browser.
            PushBackTag(fTagName);
            CloseOpenBlocks(fOpenBlocksBase);
            FlushPending();
            return;
        }
        if (id == EndTagId(tagCENTER) && EndsAtCenterEnd()) {
            // The CENTER this element began in ends, and the element with it.
            PushBackTag(fTagName);
            CloseOpenBlocks(fOpenBlocksBase);
            FlushPending();
            return;
        }
        if (ClosesOpenBlock(id)) {
            if (EndOpenBlock(id))
                continue;
            // It closes an enclosing reader's container, and with it the
            // element this reader reads, as a browser closes what it holds.
            PushBackTag(fTagName, id);
            CloseOpenBlocks(fOpenBlocksBase);
            FlushPending();
            return;
        }
        if ((id == tagNONE || id == tagSELECT) && IsInlineVerbatim(fTagName, id, true)) {
            // A selection list or a tag of a name HTML does not have stands
            // in text to a browser: it begins a run, kept at its place there.
            PushBackTag(fTagName, id);
            ReadTextRun(tagNONE, 0);
            continue;
        }
        if (KeepTagBetweenCells(id))
            continue;
        if (!HasElementReader(id)) {
            KeepUnknownTag(fTagName, false);
            continue;
        }
        switch (id) {
        case tagADDRESS:
        case tagBLOCKQUOTE:
        case tagH1:
        case tagH2:
        case tagH3:
        case tagH4:
        case tagH5:
        case tagH6:
        case tagLISTING:
        case tagP:
        case tagPRE:
            OpenOuterTags(true);
            break;
        case tagDL:
        case tagOL:
        case tagUL:
        case tagDT:
        case tagDD:
        case tagLI:
        case tagHR:
        case tagFORM:
            OpenOuterTags(false);
            break;
        case tagTABLE:
            // The tags around it stand around it as they do around other
            // blocks; its cells take from them what a browser gives them.
            OpenOuterTags(false, true);
            BeginTable();
            BeginCellMarks();
            ++fState->tablesOpen;
            break;
        case tagTR:
        case tagTD:
        case tagTH:
        case tagCAPTION:
        case EndTagId(tagTR):
        case EndTagId(tagTD):
        case EndTagId(tagTH):
        case EndTagId(tagCAPTION):
            MarkCell(id);
            break;
        case EndTagId(tagTABLE):
            // It ends its last cell first, the tags begun there with it, and
            // then the blocks left open in the cell, as the cell's end tag
            // would.
            MarkCell(tagNONE);
            CloseBlocksInTable();
            EndOuterTagsEndedInTable();
            EndCellMarks();
            EndTable();
            if (fState->tablesOpen > 0)
                --fState->tablesOpen;
            break;
        case tagNONE:
            // A division in a block quote stands inside the tags begun in
            // the quote before it, as written.
            if (InOpenQuotes() && EqualsNoCase(fTagName, "DIV"))
                OpenOuterTags(false);
            break;
        default:
            break;
        }
        switch (id) {
        case tagNONE:
        case tagTABLE:
        case tagTH:
        case tagTR:
        case tagTD:
        case tagCAPTION:
        case tagSELECT:
        case tagOPTION:
        case EndTagId(tagTABLE):
        case EndTagId(tagTH):
        case EndTagId(tagTR):
        case EndTagId(tagTD):
        case EndTagId(tagCAPTION):
        case EndTagId(tagSELECT):
            KeepUnknownTag(fTagName, false);
            // What was begun between its cells opens again after it.
            for (auto c = fOpenAfterTable.rbegin(); c != fOpenAfterTable.rend(); ++c)
                PutBackFront(static_cast<unsigned char>(*c));
            fOpenAfterTable.clear();
            break;
        case tagA:
        case tagFONT:
            ReadRunOfInlineStart(fTagName, id);
            break;
        case tagIMG:
        case tagBR:
        case tagINPUT:
        case tagTEXTAREA: {
            // Joined to a tag kept between a table's cells, as text is.
            const bool tableText = fPendingSpacedAt != fPending.size() && fCenter == 0 &&
                                   fTarget != nullptr && EndsInTagBetweenCells();
            const std::size_t before = fTarget != nullptr ? fTarget->GetChildren().size() : 0;
            PushBackTag(id == tagIMG     ? fTagName
                        : id == tagBR    ? "BR"
                        : id == tagINPUT ? "INPUT"
                                         : "TEXTAREA");
            ReadTextRun(tagNONE, 0);
            if (tableText)
                JoinTableTagToText(before);
            break;
        }
        case EndTagId(tagBR):
            // A line break to a browser, as "<BR>" is.
            PushBackTag("BR");
            ReadTextRun(tagNONE, 0);
            break;
        case tagADDRESS:
        case tagBLOCKQUOTE:
        case tagH1:
        case tagH2:
        case tagH3:
        case tagH4:
        case tagH5:
        case tagH6:
        case tagLISTING:
        case tagP:
        case tagPRE:
            if (id >= tagH1 && id <= tagH6)
                EndOwnHeading();
            ReadBlock(id);
            break;
        case tagBODY:
            ReadBody();
            break;
        case tagDL:
        case tagOL:
        case tagUL:
            if (CanNest())
                ReadList(id);
            else
                KeepUnknownTag(fTagName, false);
            break;
        case tagDT:
        case tagDD:
        case tagLI:
            // Outside any list, an item of the other kind (a definition's
            // term or text in a list item, a list item in those) begins
            // inside the item, as a browser nests it there.
            // So does any item begun in a CENTER that began after something
            // else of this item and is still open: a browser ends the item
            // only when the item is the innermost element.
            if (IsItemReader() && (fState->listsOpen > 0 || (id == tagLI) == (fEndCode == tagLI)) &&
                !HoldsItemsInCenter()) {
                PushBackTag(fTagName, id);
                if (PassesHeadingsOn())
                    fOpenBlocksBase = fState->openBlocks.size();
                CloseOpenBlocks(fOpenBlocksBase);
                if (fCenter != 0 && fCenterHasElement && OpenCenters() == 1 &&
                    fOuterCenters.front().center == 0 && fCentersOpenInRaw == 0 &&
                    fCentersInHeading == 0 && fState->tablesOpen == fTablesAtStart &&
                    fState->openBlocks.size() == fOpenBlocksBase) {
                    fState->itemLeftCenterOpen = true;
                    fState->itemCenterHeldAll = fCenterChildren == 0 && fRawBeforeCenter == nullptr;
                    fState->itemCenterAttributes = fCenterAttributes;
                }
                FlushPending();
                return;
            }
            if (CanNest())
                ReadListItem(id);
            else
                KeepUnknownTag(fTagName, false);
            break;
        case tagHR:
            ReadRule();
            break;
        case tagHEAD:
            SkipTag();
            // Inside a list, a form or another element the body has begun,
            // and a browser takes no second head.
            if (fState->root == nullptr || fTarget == fState->root)
                fInHead = true;
            break;
        case tagTITLE:
            ReadTitle();
            break;
        case tagCOMMENT:
            ReadComment(false);
            break;
        case tagCENTER: {
            if (KeepsCenterInHeading()) {
                std::string attributes;
                SkipTag(&attributes);
                fPending += attributes.empty() ? "<CENTER>" : "<CENTER " + attributes + ">";
                BeginInnerCenter();
                if (fCentersInHeading++ == 0)
                    fCentersInHeadingAt = fState->openBlocks.size();
                break;
            }
            const bool rawBefore = !fPending.empty() && fCenter == 0;
            FlushPending();
            BeginInnerCenter();
            // Raw HTML just before the CENTER goes on after it when the
            // CENTER holds nothing, as it reads back once written.
            fRawBeforeCenter = nullptr;
            if (rawBefore && fTarget != nullptr && !fTarget->GetChildren().empty())
                fRawBeforeCenter = fTarget->GetChildren().back();
            fCenterChildren = fTarget != nullptr ? fTarget->GetChildren().size() : 0;
            fCenterTables = fState->tablesOpen;
            fCenterBlocks = fState->openBlocks.size();
            fCenter = 1;
            fCenterNumber = ++fState->centersNumbered;
            fCenterHasElement = false;
            fCenterAttributes.clear();
            SkipTag(&fCenterAttributes);
            break;
        }
        case tagFORM:
            if (CanNest())
                ReadForm();
            else
                KeepUnknownTag(fTagName, false);
            break;
        case EndTagId(tagBODY):
            // The page writes its own end of BODY: raw HTML on both sides of
            // this one stays one element, as it reads back once written.
            SkipTag();
            break;
        case EndTagId(tagDL):
        case EndTagId(tagOL):
        case EndTagId(tagUL):
            // An item outside any list goes on past a list's end tag, which
            // a browser ignores there.
            if (IsItemReader() && fState->listsOpen > 0) {
                PushBackTag(fTagName, id);
                CloseOpenBlocks(fOpenBlocksBase);
                FlushPending();
                return;
            }
            SkipTag();
            if (IsListReader()) {
                // The end tag of a heading left open joins the raw HTML
                // before it, as it does when the page spells it.
                CloseOpenBlocks(fOpenBlocksBase);
                FlushPending();
                return;
            }
            break;
        case EndTagId(tagDT):
        case EndTagId(tagDD):
        case EndTagId(tagLI):
            SkipTag();
            if (IsItemReader()) {
                CloseOpenBlocks(fOpenBlocksBase);
                FlushPending();
                return;
            }
            break;
        case EndTagId(tagHEAD):
            SkipTag();
            fInHead = false;
            break;
        case EndTagId(tagCENTER):
            if (fCentersInHeading > 0) {
                // The CENTER being read goes on, its pair still open.
                const bool hasElement = fCenterHasElement;
                fPending += "</CENTER>";
                --fCentersInHeading;
                EndInnerCenter();
                fCenterHasElement = hasElement;
                SkipTag();
                break;
            }
            // A heading the page never ends that began inside this CENTER
            // ends with it in a browser: its end tag goes before the
            // CENTER's, inside the pair.
            if (fCenter || fCentersOpenInRaw > 0)
                EndHeadingsInCenter();
            if (fCenter) {
                // The CENTER still marks what is read, and every element it
                // marked writes its own pair: it ends here. Raw HTML read under
                // it since goes on in the pair of the element it marked last,
                // or, when it marked none, is put between a pair of its own.
                // One that held nothing is kept as raw HTML, where a browser
                // still sees its block, and goes on with the raw HTML around
                // it as one element, as it reads back once written.
                const bool heldNothing = fPending.empty() && fTarget != nullptr &&
                                         fTarget->GetChildren().size() == fCenterChildren;
                if (heldNothing && fRawBeforeCenter != nullptr && !fTarget->GetChildren().empty() &&
                    fTarget->GetChildren().back() == fRawBeforeCenter) {
                    auto* raw = static_cast<TStorageObjectText*>(fRawBeforeCenter);
                    fPending = raw->GetText().substr(0, raw->GetText().size() - 1);
                    fTarget->GetChildren().pop_back();
                    delete raw;
                }
                if (heldNothing)
                    fPending += CenterStartTag() + "</CENTER>";
                else if (fCenterHasElement) {
                    FlushPending();
                    LeaveOuterStartsOutOfCenter();
                } else if (!fPending.empty())
                    fPending = CenterStartTag() + fPending + "</CENTER>";
                fCenter = 0;
                fCenterHasElement = false;
                fCenterAttributes.clear();
                if (!heldNothing)
                    FlushPending();
                fRawBeforeCenter = nullptr;
                EndInnerCenter();
            } else if (fCentersOpenInRaw > 0) {
                // The raw HTML element that took "<CENTER>" gets its end tag
                // too, so that the page written back stays balanced.
                fPending += "</CENTER>";
                --fCentersOpenInRaw;
                FlushPending();
                EndInnerCenter();
            }
            // Any other is a stray end tag: it goes, and the raw HTML around
            // it stays one element.
            SkipTag();
            break;
        case EndTagId(tagFORM):
            SkipTag();
            if (fEndCode == tagFORM) {
                if (PassesHeadingsOn())
                    fOpenBlocksBase = fState->openBlocks.size();
                CloseOpenBlocks(fOpenBlocksBase);
                FlushPending();
                return;
            }
            break;
        case tagHTML:
            ReadHtmlTag();
            break;
        case EndTagId(tagFONT):
            // Its end tag ends the FONT also between blocks.
            EndFontTag(false);
            if (fEndedListFont != nullptr)
                PlaceListFont(true);
            break;
        default:
            if (StyleBitOf(id) != 0) {
                const bool first = fPending.empty() && (IsListReader() || ReadsContainerStart());
                const std::size_t levels = fState->styles.size();
                if (id < EndTagId(tagA))
                    OpenOuterTagsAroundCenterText(id, true);
                SetFormatFlag(id, ReadsBodyBlocks(), !ReadsBodyBlocks());
                if (first && fState->styles.size() == levels + 1)
                    KeepListStyle(id);
                if (fEndedListFont != nullptr)
                    PlaceListFont(true);
            } else {
                SkipTag();
            }
            break;
        }
    }
}

void Parse::EndHeadingsInCenter()
{
    const std::vector<int>& open = fState->openBlocks;
    for (std::size_t i = fOpenBlocksBase; i < open.size(); ++i)
        if (open[i] < 0 && fState->openBlockCenters[i] >= OpenCenters()) {
            CloseOpenBlocks(i);
            return;
        }
}

void Parse::BeginInnerCenter()
{
    if (fOuterCenters.size() < std::size_t(kMaxKeptDepth))
        fOuterCenters.push_back({fCenter, fCenterAttributes,
                                 fCenter != 0 ? fRawBeforeCenter : nullptr, fCenterChildren,
                                 fCenterTables, fCenterBlocks});
    else
        ++fOuterCentersUnrecorded;
}

void Parse::EndInnerCenter()
{
    fCenterHasElement = false;
    if (fOuterCentersUnrecorded > 0) {
        // Deeper than recorded: the CENTER around it still centres.
        --fOuterCentersUnrecorded;
        fCenter = 1;
        fCenterNumber = ++fState->centersNumbered;
        return;
    }
    if (fOuterCenters.empty())
        return;
    fCenter = fOuterCenters.back().center;
    fCenterNumber = ++fState->centersNumbered;
    fCenterAttributes = std::move(fOuterCenters.back().attributes);
    fRawBeforeCenter = fOuterCenters.back().rawBefore;
    fCenterChildren = fOuterCenters.back().children;
    fCenterTables = fOuterCenters.back().tables;
    fCenterBlocks = fOuterCenters.back().blocks;
    fOuterCenters.pop_back();
}

void Parse::LeaveOuterStartsOutOfCenter()
{
    // Rules last in a CENTER are written after its pair, which ends before
    // them: the start tags kept around blocks opened for them, raw HTML of
    // their own right before them, would be written inside the pair, where
    // read back they stand ended by it and open again after it. They go
    // after the pair, as they read back.
    if (fTarget == nullptr)
        return;
    std::vector<TStorageObject*>& children = fTarget->GetChildren();
    std::size_t at = children.size();
    while (at > fCenterChildren && children[at - 1]->GetKind() == ekHR)
        --at;
    if (at == children.size() || at <= fCenterChildren + 1)
        return;
    TStorageObjectText* raw = children[at - 1]->AsText(children[at - 1]);
    if (raw == nullptr || raw->GetParagraphKind() != pkRawHtml || raw->IsCentered() == 0 ||
        raw->GetRunsToPageEnd() || raw->GetJoinsNextText())
        return;
    TTextChars& chars = raw->GetText();
    const std::size_t length = chars.size() - 1;
    std::string starts;
    std::size_t found = 0;
    const std::vector<TOuterTag>& outer = fState->outerTags;
    for (std::size_t from = outer.size(); from-- > 0 && outer[from].open;) {
        starts.insert(0, outer[from].start);
        if (starts.size() > length)
            break;
        if (chars.compare(length - starts.size(), starts.size(), starts) == 0)
            found = starts.size();
    }
    if (found == 0)
        return;
    if (found == length) {
        raw->SetCentered(0);
        raw->SetCenterAttributes(std::string());
        raw->SetJoinsCenter(false);
        return;
    }
    // After other raw HTML of the CENTER, which stays in its pair, they are
    // raw HTML of their own.
    auto* own = new TStorageObjectText(fTarget, fView, pkRawHtml, fState->combineStyles);
    TTextChars& ownChars = own->GetText();
    ownChars.insert(0, chars, length - found, found);
    own->GetCharData().insert(own->GetCharData().end() - 1, found, TCharData());
    chars.erase(length - found, found);
    TStorageObjectText::TCharDataArray& formats = raw->GetCharData();
    formats.erase(formats.end() - 1 - std::ptrdiff_t(found), formats.end() - 1);

    children.insert(children.begin() + std::ptrdiff_t(at), own);
}

void Parse::CenterElement(TStorageObject* element)
{
    element->SetCentered(fCenter);
    element->SetCenterAttributes(fCenter ? fCenterAttributes : std::string());
    // The elements one CENTER holds share its pair when written back.
    element->SetJoinsCenter(fCenter && fCenterHasElement);
    fCenterHasElement = fCenter != 0;
}

std::string Parse::CenterStartTag() const
{
    return fCenterAttributes.empty() ? std::string("<CENTER>")
                                     : "<CENTER " + fCenterAttributes + ">";
}
