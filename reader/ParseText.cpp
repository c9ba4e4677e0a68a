// The text, block and verbatim readers: text runs with their white-space
// rules and character formats, the block tags that give a text its paragraph
// kind, raw HTML kept verbatim, the head text, the title and comments.

#include "reader/Parse.h"

#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectEOL.h"
#include "document/TStorageObjectMain.h"
#include "document/TStorageObjectVerbatim.h"
#include "platform/Strings.h"
#include "reader/DocumentMode.h"
#include "reader/TagIds.h"
#include "settings/TKeptTag.h"
#include "text/TStorageObjectText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

// Whether raw HTML holds nothing but white space, comments and the start
// and end tags of FONTs and phrase styles: put inside another such tag, it
// nests in it as it stands. A block begun there would hold that tag's end
// tag, which a browser reads as a copy of the tag in it.
bool HoldsOnlyPhraseTags(std::string_view html)
{
    static const char* const kNames[] = {"FONT", "B",     "I",  "U",      "TT",   "S",
                                         "BIG",  "SMALL", "EM", "STRONG", "CODE", "STRIKE"};
    std::size_t at = 0;
    while (at < html.size()) {
        const char c = html[at];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            ++at;
            continue;
        }
        if (c != '<')
            return false;
        if (html.compare(at, 4, "<!--") == 0) {
            const std::size_t close = html.find("-->", at + 4);
            if (close == std::string::npos)
                return false;
            at = close + 3;
            continue;
        }
        std::size_t from = at + 1;
        if (from < html.size() && html[from] == '/')
            ++from;
        std::size_t to = from;
        while (to < html.size() &&
               ((html[to] >= 'A' && html[to] <= 'Z') || (html[to] >= 'a' && html[to] <= 'z')))
            ++to;
        const std::string name(html.substr(from, to - from));
        if (std::none_of(std::begin(kNames), std::end(kNames),
                         [&name](const char* known) { return EqualsNoCase(name, known); }))
            return false;
        const std::size_t close = html.find('>', to);
        if (close == std::string::npos)
            return false;
        at = close + 1;
    }
    return true;
}

// Whether raw HTML leaves open a block quote, an address or a heading that
// the reader keeps around blocks: its end tag stands in other raw HTML.
bool LeavesContainerOpen(std::string_view html)
{
    static const char* const kNames[] = {"BLOCKQUOTE", "ADDRESS", "H1", "H2",
                                         "H3",         "H4",      "H5", "H6"};
    int open = 0;
    for (std::size_t at = html.find('<'); at != std::string_view::npos;
         at = html.find('<', at + 1)) {
        std::size_t from = at + 1;
        const bool end = from < html.size() && html[from] == '/';
        if (end)
            ++from;
        std::size_t to = from;
        while (to < html.size() &&
               ((html[to] >= 'A' && html[to] <= 'Z') || (html[to] >= 'a' && html[to] <= 'z') ||
                (html[to] >= '0' && html[to] <= '9')))
            ++to;
        const std::string name(html.substr(from, to - from));
        if (std::any_of(std::begin(kNames), std::end(kNames),
                        [&name](const char* known) { return EqualsNoCase(name, known); }))
            open += end ? (open > 0 ? -1 : 0) : 1;
    }
    return open > 0;
}

// The tag of a style bit whose tag shows the same nested in itself (B, I,
// U, EM, STRONG), else tagNONE.
int NestingStyleId(std::uint32_t bit)
{
    switch (bit) {
    case csBold:
        return tagB;
    case csItalic:
        return tagI;
    case csUnderline:
        return tagU;
    case csEm:
        return tagEM;
    case csStrong:
        return tagSTRONG;
    default:
        return tagNONE;
    }
}

// What a block tag makes current while its own text is read.
struct TBlockFormat {
    int kind;          // TParagraphKind
    std::uint32_t bit; // the implied style bit
    std::int8_t step;  // the heading size step
};

TBlockFormat BlockFormatOf(int id)
{
    switch (id) {
    case tagP:
        return {pkP, 0, 0};
    case tagBLOCKQUOTE:
        return {pkBlockquote, csBlockquote, 0};
    case tagPRE:
        return {pkPre, csPre, 0};
    case tagLISTING:
        return {pkPre, csPre, 0};
    case tagADDRESS:
        return {pkAddress, csAddress, 0};
    case tagH1:
        return {pkH1, csHeading, 16};
    case tagH2:
        return {pkH2, csHeading, 12};
    case tagH3:
        return {pkH3, csHeading, 8};
    case tagH4:
        return {pkH4, csHeading, 4};
    case tagH5:
        return {pkH5, csHeading, 0};
    case tagH6:
        return {pkH6, csHeading, -4};
    default:
        return {pkPlain, 0, 0};
    }
}

// The FONT SIZE code of a SIZE value: "n", "+n" or "-n" after any leading
// white space, n held to 1 to 7, as a browser reads it; 0 when no digit
// follows, which gives no size.
std::uint8_t SizeCodeOf(const std::string& value)
{
    std::size_t i = 0;
    while (i < value.size() && Parse::IsSpace(static_cast<unsigned char>(value[i])))
        ++i;
    std::uint8_t flag = fsAbsolute;
    if (i < value.size() && value[i] == '+') {
        flag = fsLarger;
        ++i;
    } else if (i < value.size() && value[i] == '-') {
        flag = fsSmaller;
        ++i;
    }
    const std::size_t digits = i;
    unsigned n = 0; // held at 8 and above, so any number of digits fits
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        n = std::min(n * 10 + unsigned(value[i] - '0'), 8u);
    if (i == digits)
        return 0;
    n = std::min(n, 7u);
    // A browser sizes "+0" and "-0" as the base size 3 itself, which a size
    // code holds only as an absolute size.
    if (n == 0)
        return std::uint8_t(fsAbsolute + (flag == fsAbsolute ? 1 : 3));
    return std::uint8_t(flag + n);
}

// The size code a SIZE among kept FONT attributes gives (the first SIZE, as
// a browser takes it), 0 when none gives one.
std::uint8_t KeptSizeCodeOf(const std::string& attributes)
{
    char quote = 0;
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        const char c = attributes[i];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if ((i > 0 && !Parse::IsSpace(static_cast<unsigned char>(attributes[i - 1]))) ||
            i + 4 > attributes.size() || (attributes[i] & ~0x20) != 'S' ||
            (attributes[i + 1] & ~0x20) != 'I' || (attributes[i + 2] & ~0x20) != 'Z' ||
            (attributes[i + 3] & ~0x20) != 'E')
            continue;
        std::size_t at = i + 4;
        while (at < attributes.size() && Parse::IsSpace(static_cast<unsigned char>(attributes[at])))
            ++at;
        if (at == attributes.size() || attributes[at] != '=') {
            if (at == i + 4 && at < attributes.size())
                continue; // a longer name
            return 0;
        }
        ++at;
        while (at < attributes.size() && Parse::IsSpace(static_cast<unsigned char>(attributes[at])))
            ++at;
        std::string value;
        if (at < attributes.size() && (attributes[at] == '"' || attributes[at] == '\'')) {
            const std::size_t end = attributes.find(attributes[at], at + 1);
            value = attributes.substr(at + 1, end == std::string::npos ? end : end - at - 1);
        } else {
            std::size_t end = at;
            while (end < attributes.size() &&
                   !Parse::IsSpace(static_cast<unsigned char>(attributes[end])))
                ++end;
            value = attributes.substr(at, end - at);
        }
        return SizeCodeOf(value);
    }
    return 0;
}

// The index after the last character of text that is not trailing white
// space; with keepBreaks the trailing run stops at a line break.
int TrailingSpaceStart(TStorageObjectText& text, bool keepBreaks)
{
    const TTextChars& chars = text.GetText();
    int end = text.GetLength() - 1; // the sentinel stays
    while (end > 0 && Parse::IsSpace(static_cast<unsigned char>(chars[end - 1])) &&
           !(keepBreaks && chars[end - 1] == '\r'))
        --end;
    return end;
}

void TrimTrailingSpace(TStorageObjectText& text, bool keepBreaks)
{
    text.EraseChars(TrailingSpaceStart(text, keepBreaks), text.GetLength() - 1);
}

// The blocks whose own text keeps its white space and line ends.
bool IsPreformattedId(int id)
{
    return id == tagPRE || id == tagLISTING;
}

bool IsHeadingId(int id)
{
    return id >= tagH1 && id <= tagH6;
}

bool IsEmptyText(TStorageObjectText& text)
{
    return text.GetLength() < 2;
}

// The character at index is part of a character reference kept as written.
void MarkVerbatim(TStorageObjectText& text, int index)
{
    text.GetCharData().Change(std::size_t(index), [](TCharData& data) { data.fVerbatim = true; });
}

// The bytes of a text that holds nothing but HTML kept verbatim and blanks
// between, in no link: written as it stood. Empty for any other text.
std::string OnlyVerbatimHtml(TStorageObjectText& text)
{
    std::string html;
    const TTextChars& chars = text.GetText();
    for (int i = 0; i < text.GetLength() - 1; ++i) {
        const TCharData& data = std::as_const(text.GetCharData())[std::size_t(i)];
        TStorageObject* object = data.fObject;
        TStorageObjectVerbatim* kept = object != nullptr ? object->AsVerbatim(object) : nullptr;
        if (data.fLink != nullptr)
            return std::string();
        if (kept != nullptr)
            html += kept->GetHtml();
        else if (object == nullptr && chars[std::size_t(i)] == ' ')
            html += ' ';
        else
            return std::string();
    }
    return html;
}

// A text read is given up the room it has beyond its length; a page of many
// short texts (table cells, kept tags) would otherwise hold far more memory
// than characters.
void FitToLength(TStorageObjectText& text)
{
    text.GetText().shrink_to_fit();
    text.GetCharData().shrink_to_fit();
}

// The names of HTML elements outside the reader's vocabulary that a browser
// does not take into the text of a paragraph (they end it, or stand in a
// head, a table or a frame set), or whose content may hold blocks: met in a
// run of text they end it and are kept as raw HTML. Every other name the
// reader does not know is an element inside the text to a browser, EMBED
// among them: it holds nothing and stands in its line as a picture does.
// clang-format off
const char* const kBlockNames[] = {
    "APPLET", "AREA", "ARTICLE", "ASIDE", "AUDIO", "BASE", "CANVAS", "COL",
    "COLGROUP", "DETAILS", "DIALOG", "DIV", "FIELDSET", "FIGCAPTION",
    "FIGURE", "FOOTER", "FRAME", "FRAMESET", "HEADER", "HGROUP", "IFRAME",
    "ILAYER", "ISINDEX", "LAYER", "LEGEND", "LINK", "MAIN", "MAP", "MARQUEE",
    "MATH", "META", "MULTICOL", "NAV", "NOEMBED", "NOFRAMES", "NOLAYER",
    "NOSCRIPT", "OBJECT", "OPTGROUP", "PARAM", "PICTURE", "PLAINTEXT", "SEARCH",
    "SECTION", "SOURCE", "SUMMARY", "SVG", "TBODY", "TEMPLATE", "TFOOT",
    "THEAD", "TRACK", "VIDEO", "XMP",
};
// clang-format on

// A block that a style tag with attributes, kept open around a block
// quote's blocks from before this one, reads back around once written. So
// does a DIV, which has no id: the run that ends at it says so.
bool OpensQuoteStyleAround(int block)
{
    switch (block) {
    case tagP:
    case tagH1:
    case tagH2:
    case tagH3:
    case tagH4:
    case tagH5:
    case tagH6:
    case tagUL:
    case tagOL:
    case tagDL:
    case tagBLOCKQUOTE:
    case tagADDRESS:
    case tagPRE:
    case tagCENTER:
    case tagTABLE:
        return true;
    default:
        return false;
    }
}

// The bare name of a tag's name as read: without the "/" of an end tag and
// a "/" that closes an empty tag ("WBR/"); empty for a name that starts with
// no letter, which makes no element.
std::string BareTagName(const std::string& name)
{
    std::size_t from = !name.empty() && name[0] == '/' ? 1 : 0;
    std::size_t end = name.size();
    while (end > from && name[end - 1] == '/')
        --end;
    const char first = from < end ? name[from] : '\0';
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')))
        return std::string();
    return name.substr(from, end - from);
}

// The elements a browser keeps whole in a paragraph's text whatever they
// hold: the content of an inline frame is no markup to it, and an object,
// an applet or a marquee is a wall that no block inside breaks through.
bool IsInlineWall(const std::string& name)
{
    return EqualsNoCase(name, "IFRAME") || EqualsNoCase(name, "OBJECT") ||
           EqualsNoCase(name, "APPLET") || EqualsNoCase(name, "MARQUEE");
}

// A STYLE or SCRIPT element, kept whole with its content.
bool HoldsScriptContent(const std::string& name)
{
    return EqualsNoCase(name, "STYLE") || EqualsNoCase(name, "SCRIPT");
}

} // namespace

std::uint32_t Parse::StyleBitOf(int id)
{
    if (id >= EndTagId(tagA))
        id -= kEndTagOffset;
    switch (id) {
    case tagB:
        return csBold;
    case tagI:
        return csItalic;
    case tagU:
        return csUnderline;
    case tagTT:
        return csTeletype;
    case tagS:
        return csStrike;
    case tagBIG:
        return csBig;
    case tagSMALL:
        return csSmall;
    case tagSUB:
        return csSub;
    case tagSUP:
        return csSup;
    case tagEM:
        return csEm;
    case tagCITE:
        return csCite;
    case tagSTRONG:
        return csStrong;
    case tagCODE:
        return csCode;
    case tagSAMP:
        return csSamp;
    case tagKBD:
        return csKbd;
    case tagVAR:
        return csVar;
    case tagDFN:
        return csDfn;
    case tagQ:
        return csQ;
    case tagLANG:
        return csLang;
    case tagAU:
        return csAu;
    case tagPERSON:
        return csPerson;
    case tagACRONYM:
        return csAcronym;
    case tagABBREV:
        return csAbbrev;
    case tagINS:
        return csIns;
    case tagDEL:
        return csDel;
    case tagBLINK:
        return csBlink;
    default:
        return 0;
    }
}

void Parse::ReadBlock(int id)
{
    FlushPending();
    if (id == tagNONE) {
        fState->sizeStep = 0;
        ReadRun(tagNONE, pkPlain, false);
        ReadRun(tagNONE, pkPlain, false);
        return;
    }
    if (IsPreformattedId(id) && PreformattedHoldsBlocks(id)) {
        // A browser keeps the preformatted block around a table or another
        // block inside it, and the text after that preformatted, which no
        // text of the model can hold. The block is kept as it stands.
        std::string block = "<" + fTagName;
        ReadRestOfTag(block);
        ReadMarkupContent(block, fTagName);
        // The outer tags kept open for it go before it.
        fPending += fOuterStarts + block;
        fOuterStarts.clear();
        for (TOuterTag& outer : fState->outerTags)
            outer.forBlock = false;
        EndHeadingsInKeptBlock(block);
        return;
    }
    const TBlockFormat format = BlockFormatOf(id);
    fState->style |= format.bit;
    fState->sizeStep = format.step;
    if (id == tagP)
        fState->paragraphOpen = true;
    fCarryTargets = true;
    // A heading inside a FONT of a size that stands around it as raw HTML is
    // sized by a browser relative to that FONT; a FONT of the size inside
    // the heading would override the heading's own size. Its characters
    // take no size from that FONT.
    if (format.bit == csHeading)
        BeginHeadingInOuterFont();
    const std::uint32_t levelsBefore = fState->levelOrder;
    TRunEnd end = ReadRun(id, format.kind, false);
    EndHeadingInOuterFont(nullptr);
    fCarryTargets = false;
    if (id == tagP && end == TRunEnd::OwnEndTag)
        fState->paragraphOpen = false;
    // A preformatted block cut at the length bound goes on preformatted, so
    // that its line breaks and blanks survive.
    while (end == TRunEnd::Full && IsPreformattedId(id))
        end = ReadRun(id, format.kind, true);
    fState->style &= ~format.bit;
    fState->sizeStep = 0;
    if (format.bit == csHeading)
        EndHeadingFontRepeat(levelsBefore);
    ReadRun(id, pkPlain, false);
}

void Parse::EndHeadingFontRepeat(std::uint32_t levelsBefore)
{
    // A FONT begun in the heading and left open, with the attributes and
    // the size of one open around the blocks as its kept tag, took a kept
    // tag of its own only because a browser sizes a heading by the FONT
    // around it but not by one inside it. After the heading it repeats the
    // one around it, and read back there it would take none.
    if (fState->fonts.empty())
        return;
    TFontLevel& level = fState->fonts.back();
    const TKeptTag* kept = fState->kept.Get();
    const TKeptTag* around = kept != nullptr ? kept->GetOuter().Get() : nullptr;
    const TOuterTag* outer = LastOuterTag(tagFONT);
    if (!level.kept || !level.sized || level.order < levelsBefore || kept == nullptr ||
        kept->GetName() != "FONT" || around == nullptr || around->GetName() != "FONT" ||
        outer == nullptr || !outer->open || !outer->keptFont ||
        outer->attributes != kept->GetAttributes() ||
        around->GetAttributes() != kept->GetAttributes() ||
        around->GetSizeCode() != kept->GetSizeCode())
        return;
    fState->kept = TKeptTag::Without(fState->kept, "FONT");
    level.kept = false;
}

bool Parse::PreformattedHoldsBlocks(int id)
{
    const bool listing = id == tagLISTING;
    const char* const end = listing ? "/LISTING" : "/PRE";
    const char* const start = listing ? "LISTING" : "PRE";
    const char* const other = listing ? "PRE" : "LISTING";
    std::vector<const char*> names = {
        end,  start, other,  "TABLE", "HR", "P",   "CENTER",     "UL",      "OL",
        "DL", "DIR", "MENU", "LI",    "DT", "DD",  "BLOCKQUOTE", "ADDRESS", "H1",
        "H2", "H3",  "H4",   "H5",    "H6", "DIV", "FORM"};
    // The end tag of a heading it stands in ends it there, as its text
    // ends there when read.
    const std::size_t headingEnds = names.size();
    if (ClosesOpenBlock(EndTagId(tagH1)))
        names.insert(names.end(), {"/H1", "/H2", "/H3", "/H4", "/H5", "/H6"});
    // A block inside an object, applet or marquee stays inside it, which the
    // text keeps whole, up to its end tag or, without one, to the end.
    const std::size_t walls = names.size();
    names.insert(names.end(), {"APPLET", "MARQUEE", "OBJECT", "/APPLET", "/MARQUEE", "/OBJECT"});
    std::string open; // the walls open, innermost last, as their indexes
    const int first = FirstTagAhead(names, true, [&](int index) {
        if (std::size_t(index) < walls)
            return open.empty();
        const std::size_t wall = std::size_t(index) - walls;
        if (wall < 3)
            open += char(wall);
        else if (!open.empty() && open.back() == char(wall - 3))
            open.pop_back();
        return false;
    });
    // Only up to its own end tag: a block left open runs to the end of the
    // page, which would all be kept.
    return first >= 2 && std::size_t(first) < headingEnds && FirstTagAhead({end, start}, true) == 0;
}

void Parse::EndHeadingsInKeptBlock(const std::string& block)
{
    // Headings begun inside the block end inside it first.
    int inner = 0;
    for (std::size_t at = block.find('<'); at != std::string::npos; at = block.find('<', at + 1)) {
        if (block.compare(at, 4, "<!--") == 0) {
            at = block.find("-->", at + 4);
            if (at == std::string::npos)
                return;
            continue;
        }
        const bool endTag = at + 1 < block.size() && block[at + 1] == '/';
        const std::size_t name = at + (endTag ? 2 : 1);
        if (name + 2 > block.size() || (block[name] != 'H' && block[name] != 'h') ||
            block[name + 1] < '1' || block[name + 1] > '6' ||
            (name + 2 < block.size() && std::isalnum(static_cast<unsigned char>(block[name + 2]))))
            continue;
        if (!endTag)
            ++inner;
        else if (inner > 0)
            --inner;
        else if (ClosesOpenBlock(EndTagId(tagH1)))
            EndOpenBlock(EndTagId(tagH1), false);
    }
}

void Parse::KeepBlockAsContainer(TStorageObjectText& text, int id, const std::string& name,
                                 bool writesEnd)
{
    const std::string& attributes = *text.GetExtraAttributes();
    const std::size_t start = fPending.size();
    fPending += "<" + name;
    if (!attributes.empty())
        fPending += " " + attributes;
    fPending += ">";
    if (fState->openBlocks.empty()) {
        TSharedState::TQuoteStart& quote = fState->quoteStart;
        quote.valid = id == tagBLOCKQUOTE && ReadsBodyBlocks();
        if (quote.valid) {
            quote.tag = fPending.substr(start);
            quote.children = fTarget->GetChildren().size();
            quote.before = 0;
            for (std::size_t at = fPending.find(quote.tag); at < start;
                 at = fPending.find(quote.tag, at + 1))
                ++quote.before;
        }
    }
    text.GetExtraAttributes()->clear();
    text.SetImpliedStyle(0);
    text.SetParagraphKind(pkPlain);
    fState->openBlocks.push_back(writesEnd ? -id : id);
    fState->openBlockCenters.push_back(OpenCenters());
    fState->openBlockTables.push_back(fState->tablesOpen);
    if (id == tagBLOCKQUOTE)
        ++fState->openQuotes;
    else if (IsHeadingId(id))
        ++fState->openHeadings;
}

bool Parse::HoldsBlocks(int id, int kind, int endTag, bool& writesEnd)
{
    writesEnd = false;
    if (kind == pkBlockquote || kind == pkAddress)
        return true;
    if (!IsHeadingId(id) || kind == pkPlain)
        return false;
    // A heading with no end tag goes on around the blocks a browser takes
    // into it, up to the next heading or the end of what holds it.
    bool takesBlock = false;
    switch (endTag) {
    case tagP:
    case tagUL:
    case tagOL:
    case tagDL:
    case tagHR:
    case tagTABLE:
    case tagPRE:
    case tagLISTING:
    case tagBLOCKQUOTE:
    case tagADDRESS:
    case tagFORM:
    case tagCENTER:
        takesBlock = true;
        break;
    case tagLI:
    case tagDT:
    case tagDD:
        // The next item of the list it stands in goes into it too, when its
        // item passes it on.
        takesBlock = IsItemReader();
        break;
    default:
        break;
    }
    // Nor does it end past the end of what holds it: a container ended
    // there leaves the heading's start tag without its end. A container of
    // the same kind opened inside the heading ends before that end.
    std::vector<const char*> names = {"/H1", "/H2", "/H3", "/H4", "/H5", "/H6",
                                      "H1",  "H2",  "H3",  "H4",  "H5",  "H6"};
    // For each name past the headings: the kind of container (kList,
    // kItem, ...) and whether it is its start.
    enum : int {
        kList,
        kItem,
        kForm,
        kQuote,
        kAddress,
        kOuter,
        kCenter,
        kWall,
        kBlockWall,
        kTable,
        kObject,
        kKinds
    };
    std::vector<std::pair<int, bool>> roles;
    auto add = [&](std::initializer_list<const char*> ends,
                   std::initializer_list<const char*> starts, int kind) {
        for (const char* name : ends) {
            names.push_back(name);
            roles.push_back({kind, false});
        }
        for (const char* name : starts) {
            names.push_back(name);
            roles.push_back({kind, true});
        }
    };
    // Begun inside a table, it ends at that table's end tag, which ends all
    // the table holds: an end tag of a heading after it ends nothing there.
    // A table begun inside it ends the lists, items and forms begun inside
    // that table. First, so that a table's tags take this role whatever
    // else is asked.
    add({"/TABLE"}, {"TABLE"}, kTable);
    // What an object, applet or marquee holds stays inside it, which the
    // text keeps whole: no end tag or block there ends the heading.
    add({"/APPLET", "/MARQUEE", "/OBJECT"}, {"APPLET", "MARQUEE", "OBJECT"}, kObject);
    if (!IsStrayTag(EndTagId(tagUL)))
        add({"/UL", "/OL", "/DL"}, {"UL", "OL", "DL"}, kList);
    if (IsItemReader())
        add({"/LI", "/DT", "/DD", "LI", "DT", "DD"}, {}, kItem);
    if (!IsStrayTag(EndTagId(tagFORM)))
        add({"/FORM"}, {"FORM"}, kForm);
    if (ClosesOpenBlock(EndTagId(tagBLOCKQUOTE)))
        add({"/BLOCKQUOTE"}, {"BLOCKQUOTE"}, kQuote);
    if (ClosesOpenBlock(EndTagId(tagADDRESS)))
        add({"/ADDRESS"}, {"ADDRESS"}, kAddress);
    // Inside FONT or style tags kept open around the body's blocks, their
    // start tags stand before the heading's, and the heading is kept around
    // its blocks only when none of them ends inside it.
    const bool inOuter = !fState->outerTags.empty();
    // A form among them passes the heading on at its end tag, and their end
    // tags are looked for past it, up to where the heading ends.
    const bool formInOuter = fEndCode == tagFORM && fState->formInOuter &&
                             fState->openBlocks.size() == fOpenBlocksBase && PassesHeadings();
    const bool outerHold =
        inOuter && ((ReadsBodyBlocks() && fState->openBlocks.empty()) || formInOuter) &&
        std::all_of(fState->outerTags.begin(), fState->outerTags.end(), [](const TOuterTag& outer) {
            return outer.open && !outer.barred && !outer.ending;
        });
    // Its own tags opened inside the heading end there first.
    std::vector<std::string> outerNames;
    const std::size_t outerFrom = roles.size();
    std::vector<int> outerDepth(fState->outerTags.size());
    if (outerHold) {
        outerNames.reserve(2 * fState->outerTags.size());
        for (const TOuterTag& outer : fState->outerTags) {
            const char* name = outer.id == tagFONT ? "FONT" : StyleTagName(StyleBitOf(outer.id));
            outerNames.push_back(std::string("/") + name);
            outerNames.push_back(name);
        }
        for (std::size_t i = 0; i < outerNames.size(); ++i) {
            names.push_back(outerNames[i].c_str());
            roles.push_back({kOuter, i % 2 == 1});
        }
        for (TOuterTag& outer : fState->outerTags)
            outer.endsInHeadingAt = 0;
    }
    // The end tag of the innermost of them may come in the heading's own
    // blocks, or in the lists, forms, block quotes and addresses begun
    // inside it, but in no table or CENTER (the tag that ended its own text
    // begins the first): a browser takes the heading, and each of those on
    // the way, out of the tag there and opens it again inside, so its end
    // tag stays at its place, where read back it does the same.
    const TOuterTag* innermost = outerHold ? &fState->outerTags.back() : nullptr;
    // Nor while a FONT, or a tag with attributes, open outside them stands
    // around the text: written inside them, it would hold that end tag when
    // read back.
    std::size_t keptTags = 0;
    for (const TKeptTag* tag = fState->kept.Get(); tag != nullptr; tag = tag->GetOuter().Get())
        ++keptTags;
    const std::vector<TFontLevel>& fonts = fState->fonts;
    const bool onlyOuterKept =
        std::all_of(fonts.begin(), fonts.end(),
                    [](const TFontLevel& level) { return level.outer; }) &&
        keptTags == std::size_t(std::count_if(fonts.begin(), fonts.end(),
                                              [](const TFontLevel& level) { return level.kept; }));
    bool textFollows = false;
    switch (endTag) {
    case tagP:
    case tagPRE:
    case tagLISTING:
    case tagHR:
    case tagUL:
    case tagOL:
    case tagDL:
    case tagFORM:
    case tagBLOCKQUOTE:
    case tagADDRESS:
    case tagCENTER:
        textFollows = true;
        break;
    default:
        break;
    }
    const bool mayKeepOuterEnd = innermost != nullptr && textFollows && onlyOuterKept &&
                                 ReadsBodyBlocks() && fCenter == 0 && OpenCenters() == 0 &&
                                 fCentersOpenInRaw == 0 && !innermost->tableOnly &&
                                 !innermost->deferred && innermost->inner == 0;
    if (mayKeepOuterEnd)
        add({"/TABLE"}, {"TABLE"}, kTable);
    // After an element of the CENTER being read, the heading is kept
    // around its blocks only up to that CENTER's end, with no CENTER begun
    // before: written back, the elements share the CENTER's one pair.
    const bool afterCenterElement = fCenter != 0 && fCenterHasElement;
    if (afterCenterElement && fCentersOpenInRaw == 0) {
        add({"/CENTER"}, {"CENTER"}, kCenter);
        // Nor when that end comes inside a table begun in the heading, which
        // takes it for none. Inside a list, a form, a block quote or an
        // address, that end ends them with the heading, as in a browser.
        add({"/DIR", "/MENU", "/TABLE"}, {"DIR", "MENU", "TABLE"}, kWall);
        add({"/BLOCKQUOTE", "/ADDRESS"}, {"BLOCKQUOTE", "ADDRESS"}, kBlockWall);
    }
    // A form standing in a CENTER passes the heading on at its end tag
    // only when that CENTER's end comes neither inside the form nor inside
    // a quote, an address or a table begun after it: the elements after the
    // form share the CENTER's one pair, which that would end early. A list
    // or a form begun after it ends at that end, and the heading with it, as
    // in a browser. A CENTER begun after the form is kept inside the pair.
    const bool formInCenter = fEndCode == tagFORM && fState->formInCenter &&
                              fState->openBlocks.size() == fOpenBlocksBase && PassesHeadings();
    if (formInCenter) {
        add({"/CENTER"}, {"CENTER"}, kCenter);
        add({"/DIR", "/MENU", "/BLOCKQUOTE", "/ADDRESS", "/TABLE"},
            {"DIR", "MENU", "BLOCKQUOTE", "ADDRESS", "TABLE"}, kWall);
    }
    int formEnd = -1;
    int afterForm = 0;
    bool centerCut = false;
    int depth[kKinds] = {};
    // For each table begun inside the heading and still open, the depths
    // when it began.
    std::vector<std::vector<int>> tableDepths;
    const bool walls = (afterCenterElement && fCentersOpenInRaw == 0) || formInCenter;
    // CENTERs begun inside the heading, kept inside the pair as raw HTML.
    int centers = 0;
    bool outerEnds = false;
    // An outer tag's end at the depth it began in ends it.
    bool outerEndKept = false;
    // Each such tag whose end tag stays at its place.
    std::vector<bool> keptEnds(fState->outerTags.size());
    // The end tag of one further out may stay at its place as well: a
    // browser takes the heading out of it the same way, and the tags inside
    // it go on around the heading, as they do read back.
    auto mayKeepFrom = [&](std::size_t at) {
        const std::vector<TOuterTag>& tags = fState->outerTags;
        return at + 1 == tags.size() ||
               std::all_of(tags.begin() + std::ptrdiff_t(at), tags.end(), [](const TOuterTag& tag) {
                   return !tag.tableOnly && !tag.deferred && tag.inner == 0;
               });
    };
    auto outerTag = [&](int index, bool start, bool mayKeep) {
        const std::size_t at = (std::size_t(index - 12) - outerFrom) / 2;
        int& inner = outerDepth[at];
        if (start) {
            ++inner;
            return;
        }
        if (inner > 0) {
            --inner;
            return;
        }
        // The names of like tags all match the first of them: the end tag
        // ends the innermost not ended yet.
        std::size_t ended = fState->outerTags.size();
        while (ended-- > at &&
               (fState->outerTags[ended].id != fState->outerTags[at].id || keptEnds[ended]))
            ;
        if (mayKeep && ended + 1 > at && mayKeepFrom(ended)) {
            outerEndKept = true;
            keptEnds[ended] = true;
        } else {
            outerEnds = true;
        }
    };
    // The objects, applets and marquees open, innermost last, as their
    // names' indexes.
    std::string objects;
    int first = FirstTagAhead(names, false, [&](int index) {
        if (index >= 12 && roles[std::size_t(index - 12)].first == kObject) {
            const bool start = roles[std::size_t(index - 12)].second;
            const char name = char(start ? index - 3 : index);
            if (start)
                objects += name;
            else if (!objects.empty() && objects.back() == name)
                objects.pop_back();
            return false;
        }
        if (!objects.empty())
            return false;
        if (formEnd >= 0) {
            if (index < 12)
                return true;
            const auto [kind, start] = roles[std::size_t(index - 12)];
            if (kind == kOuter) {
                outerTag(index, start, false);
                return false;
            }
            if (kind == kCenter) {
                if (start) {
                    ++centers;
                    return false;
                }
                if (centers > 0) {
                    --centers;
                    return false;
                }
                centerCut = afterForm > 0;
                return true;
            }
            if (kind != kItem && kind != kForm) {
                if (start)
                    ++afterForm;
                else if (afterForm > 0)
                    --afterForm;
            }
            return false;
        }
        if (index < 12)
            return true;
        const auto [kind, start] = roles[std::size_t(index - 12)];
        if ((formInCenter || formInOuter) && kind == kForm && !start && depth[kForm] == 0) {
            formEnd = index;
            return false;
        }
        if (formInCenter && kind == kCenter) {
            centerCut = true;
            return true;
        }
        // A table begun inside the heading is a wall where walls are asked
        // for, and its end ends what began inside it.
        if (kind == kTable && start) {
            tableDepths.emplace_back(depth, depth + kKinds);
            if (walls)
                ++depth[kWall];
            return false;
        }
        if (kind == kTable) {
            if (tableDepths.empty())
                return fState->tablesOpen > 0;
            const std::vector<int>& before = tableDepths.back();
            for (int ended : {kList, kForm, kQuote, kAddress})
                depth[ended] = std::min(depth[ended], before[std::size_t(ended)]);
            tableDepths.pop_back();
            if (walls && depth[kWall] > 0)
                --depth[kWall];
            return false;
        }
        // An item of a list opened inside the heading is that list's.
        if (kind == kItem)
            return depth[kList] == 0;
        if (kind == kCenter) {
            if (start)
                ++centers;
            else if (centers > 0)
                --centers;
            else
                return true;
            return false;
        }
        if ((kind == kWall || kind == kBlockWall) && !start && depth[kind] == 0)
            return false;
        if (kind == kOuter) {
            // An end tag in a table begun inside the heading ends none of
            // them, as in a browser, in either mode, and the tags opened in
            // its cells end with them.
            if (!tableDepths.empty())
                return false;
            bool inBlocksOnly = true;
            for (int k = 0; k < kKinds; ++k)
                inBlocksOnly = inBlocksOnly && (depth[k] == 0 || k == kList || k == kForm ||
                                                k == kQuote || k == kAddress);
            outerTag(index, start, mayKeepOuterEnd && inBlocksOnly);
            return false;
        }
        if (kind == kTable) {
            if (start)
                ++depth[kTable];
            else if (depth[kTable] > 0)
                --depth[kTable];
            return false;
        }
        if (start) {
            ++depth[kind];
            return false;
        }
        if (depth[kind] == 0)
            return true;
        --depth[kind];
        return false;
    });
    if (formEnd >= 0)
        first = formEnd;
    // The heading's own end tag: its start and end stand as written.
    if (first >= 0 && first < 6) {
        if (outerHold && outerEndKept && !outerEnds && fOuterEnds.empty())
            KeepOuterEndsInHeading(keptEnds);
        return true;
    }
    // But not when a list item begins inside it, which a browser puts into
    // the heading, or a form that holds it ends, which does not end it: the
    // heading written around what follows would hold more or less than it.
    // Nor while a FONT or style tag kept around blocks ends in its text or
    // inside it, or is open where its start tag is not written before the
    // heading's: read back, that end tag would stand apart from the
    // heading's start. Nor after an element of the CENTER being read: the
    // elements write that CENTER's pair, which a CENTER begun inside the
    // heading ends and begins again when written back, ending the heading
    // early in a browser. First in a CENTER, its start tag takes the CENTER's.
    // Unless the form or the item passes the heading on to the reader
    // around it: at the form's end tag, or at the next item, which a
    // browser puts into the heading, as the item is written back.
    const int role = first >= 12 ? roles[std::size_t(first - 12)].first : -1;
    const bool passes =
        ((role == kForm && names[first][0] == '/' && fEndCode == tagFORM) ||
         (role == kItem && names[first][0] != '/' && IsItemReader())) &&
        (fState->openBlocks.size() == fOpenBlocksBase || (role == kItem && HoldsOnlyQuotes())) &&
        PassesHeadings() && !centerCut;
    // The CENTER's end ends the block quotes and addresses begun inside the
    // heading with it.
    const bool centerInScope = depth[kList] == 0 && depth[kItem] == 0 && depth[kForm] == 0 &&
                               depth[kOuter] == 0 && depth[kWall] == 0;
    const bool centerHolds =
        afterCenterElement && fCentersOpenInRaw == 0 &&
        (first < 0 || role != kCenter || (names[first][0] == '/' && centerInScope));
    const bool stops =
        first >= 12 && !passes && (role == kForm || (role != kCenter && names[first][0] != '/'));
    writesEnd = takesBlock && !stops && (!afterCenterElement || centerHolds) &&
                (!inOuter || (outerHold && !outerEnds)) && fOuterEnds.empty();
    if (writesEnd && outerEndKept)
        KeepOuterEndsInHeading(keptEnds);
    return writesEnd;
}

void Parse::KeepOuterEndsInHeading(const std::vector<bool>& kept)
{
    for (std::size_t at = 0; at < kept.size() && at < fState->outerTags.size(); ++at)
        if (kept[at])
            fState->outerTags[at].endsInHeadingAt = fState->openBlocks.size() + 1;
}

bool Parse::ClosesOpenBlock(int id) const
{
    const std::size_t quotes = fState->openQuotes;
    const std::size_t headings = fState->openHeadings;
    if (id == EndTagId(tagBLOCKQUOTE))
        return quotes > 0;
    if (id == EndTagId(tagADDRESS))
        return fState->openBlocks.size() > quotes + headings;
    return id >= EndTagId(tagA) && IsHeadingId(id - kEndTagOffset) && headings > 0;
}

bool Parse::EndOpenBlock(int id, bool keepTag)
{
    std::vector<int>& open = fState->openBlocks;
    const int start = id - kEndTagOffset;
    const auto at = std::find_if(open.rbegin(), open.rend(), [start](int entry) {
        const int block = OpenBlockId(entry);
        return block == start || (IsHeadingId(start) && IsHeadingId(block));
    });
    const std::size_t index = std::size_t(open.rend() - at) - 1;
    if (at == open.rend() || index < fOpenBlocksBase)
        return false;
    // Those opened inside it end with it, as in a browser; its own end is
    // the page's.
    open[index] = OpenBlockId(open[index]);
    CloseOpenBlocks(index);
    if (keepTag)
        KeepUnknownTag(fTagName, false);
    if (ReadsBodyBlocks())
        EndOuterTagsAfterNested();
    return true;
}

void Parse::CloseOpenBlocks(std::size_t index)
{
    if (index < fState->openBlocks.size())
        EndOuterTagsInQuotes(index);
    std::vector<int>& open = fState->openBlocks;
    for (std::size_t i = open.size(); i > index; --i) {
        const int block = OpenBlockId(open[i - 1]);
        if (block == tagBLOCKQUOTE)
            --fState->openQuotes;
        else if (IsHeadingId(block))
            --fState->openHeadings;
        // A heading that the page never ends ends where a browser ends it.
        if (open[i - 1] < 0)
            fPending += "</H" + std::to_string(block - tagH1 + 1) + ">";
    }
    if (index < open.size()) {
        open.resize(index);
        fState->openBlockCenters.resize(index);
        fState->openBlockTables.resize(index);
    }
    // The CENTERs kept inside a heading end with it, unwritten: its end tag
    // ends them.
    if (fCentersInHeading > 0 && index < fCentersInHeadingAt) {
        const bool hasElement = fCenterHasElement;
        for (; fCentersInHeading > 0; --fCentersInHeading)
            EndInnerCenter();
        fCenterHasElement = hasElement;
    }
}

void Parse::CloseBlocksInTable()
{
    std::vector<int>& open = fState->openBlocks;
    const std::vector<int>& tables = fState->openBlockTables;
    const int table = fState->tablesOpen;
    std::size_t index = fOpenBlocksBase;
    while (index < open.size() && tables[index] < table)
        ++index;
    if (table == 0 || index == open.size())
        return;
    for (std::size_t i = index; i < open.size(); ++i)
        if (IsHeadingId(OpenBlockId(open[i])))
            open[i] = -OpenBlockId(open[i]);
    CloseOpenBlocks(index);
}

bool Parse::PassesHeadings() const
{
    const bool passes = fEndCode == tagFORM ? fState->formPassesHeadings
                                            : IsItemReader() && fState->itemPassesHeadings;
    return passes && fCenter == 0 && OpenCenters() == 0 && fCentersOpenInRaw == 0;
}

bool Parse::HoldsOnlyPassedHeadings() const
{
    const std::vector<int>& open = fState->openBlocks;
    for (std::size_t i = fOpenBlocksBase; i < open.size(); ++i)
        if ((open[i] >= 0 && !(IsItemReader() && open[i] == tagBLOCKQUOTE)) ||
            fState->openBlockCenters[i] != 0)
            return false;
    return open.size() > fOpenBlocksBase && open.back() < 0;
}

bool Parse::HoldsOnlyQuotes() const
{
    const std::vector<int>& open = fState->openBlocks;
    for (std::size_t i = fOpenBlocksBase; i < open.size(); ++i)
        if (open[i] != tagBLOCKQUOTE || fState->openBlockCenters[i] != 0)
            return false;
    return true;
}

bool Parse::PassesHeadingsOn() const
{
    return PassesHeadings() && fState->openBlocks.size() > fOpenBlocksBase &&
           HoldsOnlyPassedHeadings();
}

bool Parse::InHeadingWritingEnd() const
{
    const std::vector<int>& open = fState->openBlocks;
    return open.size() > fOpenBlocksBase && open.back() < 0;
}

bool Parse::KeepsCenterInHeading() const
{
    if (fCentersInHeading > 0)
        return true;
    if (fCenter == 0 || !fCenterHasElement)
        return false;
    const std::vector<int>& open = fState->openBlocks;
    for (std::size_t i = fOpenBlocksBase; i < open.size(); ++i)
        if (IsHeadingId(OpenBlockId(open[i])) && fState->openBlockCenters[i] == OpenCenters())
            return true;
    return false;
}

void Parse::EndOwnHeading()
{
    // A browser ends the heading only when it is the innermost element.
    std::vector<int>& open = fState->openBlocks;
    const std::vector<std::size_t>& centers = fState->openBlockCenters;
    const std::size_t last = open.size() - 1;
    if (open.size() > fOpenBlocksBase && open.back() < 0 && centers.back() == OpenCenters()) {
        // Right inside another heading it ends unwritten: the start tag ends
        // it when read back, where its end tag would leave the outer heading
        // innermost, and the start tag would end that one too.
        if (last > fOpenBlocksBase && IsHeadingId(OpenBlockId(open[last - 1])) &&
            centers[last - 1] == centers[last])
            open[last] = OpenBlockId(open[last]);
        CloseOpenBlocks(last);
        // The tags whose end tags came inside it end with it, as they do
        // at its end tag, which its next reading meets.
        if (ReadsBodyBlocks())
            EndOuterTagsAfterNested();
    }
}

std::size_t Parse::OpenCenters() const
{
    return fOuterCenters.size() + std::size_t(fOuterCentersUnrecorded);
}

bool Parse::InOneCenter() const
{
    return fCenter != 0 && fOuterCenters.size() == 1 && fOuterCentersUnrecorded == 0 &&
           fOuterCenters.front().center == 0;
}

bool Parse::InCentersOfOne() const
{
    if (fCenter == 0 || fOuterCentersUnrecorded != 0 || fCentersOpenInRaw != 0 ||
        fOuterCenters.size() < 2 || fOuterCenters.front().center != 0)
        return false;
    for (std::size_t k = 1; k < fOuterCenters.size(); ++k)
        if (fOuterCenters[k].center == 0 || fOuterCenters[k].children != fCenterChildren ||
            fOuterCenters[k].rawBefore != nullptr)
            return false;
    return true;
}

void Parse::ReadTextRun(int id, int kind)
{
    ReadRun(id, kind, false);
}

// Texts from the reader run to kMaxRunLength characters; most are far
// shorter, and a run read in a lent buffer grows in place.
constexpr std::size_t kTextRoom = 1000;

Parse::TTextRoom::TTextRoom(TSharedState& state, TStorageObjectText& text)
    : fState(state), fText(&text)
{
    // Moved, not swapped: a swap of strings costs several times a move.
    TTextChars room;
    if (!state.textRooms.empty()) {
        room = std::move(state.textRooms.back());
        state.textRooms.pop_back();
    }
    room.reserve(kTextRoom);
    room.assign(text.GetText());
    text.GetText() = std::move(room);
    // The format numbers get their room once the text holds a second format.
    text.GetCharData().reserve(kTextRoom + 1);
}

void Parse::TTextRoom::GiveBack()
{
    if (fText == nullptr)
        return;
    TTextChars& chars = fText->GetText();
    TTextChars fitted(chars);
    TTextChars room(std::move(chars));
    chars = std::move(fitted);
    room.clear();
    fState.textRooms.push_back(std::move(room));
    fText = nullptr;
}

bool Parse::BlockStartTagFollows() const
{
    // What waits put back comes first, then the page; the first is the "<"
    // after the blanks SkipSpace passed, put back or still in the page.
    const TSharedState& state = *fState;
    const TPutBack& putBack = state.pushBack;
    const std::string_view page = state.page;
    if (!state.pageBegun)
        return false;
    if (putBack.empty() ? state.pagePos >= page.size() || page[state.pagePos] != '<'
                        : putBack.front() != '<')
        return false;
    const std::size_t waiting = putBack.size();
    auto at = [&](std::size_t k) -> int {
        if (k < waiting)
            return putBack[k];
        k += state.pagePos - waiting;
        return k < page.size() ? static_cast<unsigned char>(page[k]) : kEndMark;
    };
    auto nameChar = [](int c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    };
    char chars[12];
    std::size_t length = 0;
    std::size_t k = 1;
    if (at(k) == '/')
        chars[length++] = char(at(k++));
    for (int c = at(k); length < sizeof chars && nameChar(c); c = at(++k))
        chars[length++] = char(c);
    // The name ends as ReadTagName ends it, before the end of the page.
    const int after = at(k);
    if (length == 0 || (length == 1 && chars[0] == '/') || !EndsTagNameAsItStands(after))
        return false;
    const int id = TagIdFromName(std::string_view(chars, length));
    // The tag is read next, by ReadTagNameAndId: it need not look it up again.
    KeepTagName(chars, length, id);
    switch (id) {
    case tagP:
    case tagH1:
    case tagH2:
    case tagH3:
    case tagH4:
    case tagH5:
    case tagH6:
    case tagBLOCKQUOTE:
    case tagPRE:
    case tagLISTING:
    case tagADDRESS:
    case tagTABLE:
    case tagUL:
    case tagOL:
    case tagDL:
    case tagLI:
    case tagDT:
    case tagDD:
    case tagHR:
    case tagCENTER:
    case tagFORM:
    case tagTR:
    case tagTD:
    case tagTH:
    case tagCAPTION:
        return true;
    default:
        return IsTableEndTag(id);
    }
}

Parse::TRunEnd Parse::ReadRun(int id, int kind, bool continuation)
{
    if (kind == pkPlain && !continuation && fCarriedLink == nullptr && fEmptyTargets.empty() &&
        fOuterEnds.empty()) {
        SkipSpace();
        if (BlockStartTagFollows()) {
            // What the run would do, read whole: each of those tags takes
            // the last branch of the loop below (or one that ends the run
            // as it does) before any character, and the empty text goes.
            fRunLink = nullptr;
            fRunLinkUsed = false;
            fGrowingTarget = nullptr;
            for (TOuterTag& outer : fState->outerTags) {
                if (outer.forBlock)
                    outer.open = false;
                outer.forBlock = false;
            }
            fOuterStarts.clear();
            return TRunEnd::OtherTag;
        }
    }
    // Raw HTML waiting before a plain run goes before its text, and stays
    // waiting when the run comes to nothing (a link around nothing, a FONT
    // tag alone), so that raw HTML around such a run stays one element, as
    // it reads back once written.
    if (kind != pkPlain)
        FlushPending();
    // The name of the block's tag as read, for a block that turns out to
    // hold blocks.
    const std::string blockName = kind != pkPlain ? fTagName : std::string();
    auto text = std::make_unique<TStorageObjectText>(fTarget, fView, kind, fState->combineStyles);
    TTextRoom room(*fState, *text);
    // Targets carried over from the block before belong to this text now.
    for (TStorageObjectAnchor* waiting : fEmptyTargets)
        waiting->SetParent(text.get());
    text->SetNestTags(true);
    text->SetForm(fState->form);
    if (id == tagLISTING && kind == pkPre)
        text->SetKeptTagName("LISTING");
    // Only the preformatted block's own text keeps its white space (LISTING
    // as PRE, as a browser shows both); what follows the block does not.
    const bool preformatted = IsPreformattedId(id) && kind == pkPre;
    if (!continuation) {
        if (kind != pkPlain) {
            // Most blocks keep no attributes: the text makes room for them
            // only when there are some.
            std::string attributes;
            SkipTag(&attributes);
            if (!attributes.empty())
                *text->GetExtraAttributes() += attributes;
        }
        if (preformatted) {
            // A browser drops the one line break right after <PRE> (and
            // <LISTING>); the
            // blanks and the further lines are the block's own.
            const int c = GetChar();
            if (c != '\n')
                PutBackFront(c);
        } else {
            SkipSpace();
        }
    }
    fRunLink = nullptr;
    TStorageObjectAnchor* const carried = fCarriedLink;
    if (fCarriedLink != nullptr) {
        fRunLink = fCarriedLink;
        fRunLink->SetParent(text.get());
        fCarriedLink = nullptr;
    }
    fRunLinkUsed = false;
    fGrowingTarget = nullptr;
    // The FONT and style tags open before the run's first character.
    const std::size_t fontsBefore = fState->fonts.size();
    const std::size_t stylesBefore = fState->styles.size();
    const TKeptTagRef keptBefore = fState->kept;
    // A plain text of the body's own reader stands between its blocks.
    const bool betweenBlocks = kind == pkPlain && ReadsBodyBlocks();
    int count = 0;
    // FONT and style tags begun after a list item's first text, with nothing
    // after them in it: the first of their entries of listFonts, and the
    // length of the text then.
    std::size_t lateListFonts = std::size_t(-1);
    std::size_t lateLength = 0;
    auto keepLate = [&](bool kept) {
        if (kept && lateListFonts == std::size_t(-1)) {
            lateListFonts = fState->listFonts.size() - 1;
            lateLength = std::size_t(text->GetLength());
        }
    };
    // The entries of listFonts that end tags after characters of the text
    // that follows the item's blocks ended, innermost first, and the length
    // of the text at the first.
    std::vector<std::unique_ptr<TListFont>> lateEnds;
    std::size_t lateEndLength = 0;
    auto placeEnded = [&] {
        if (fEndedListFont == nullptr)
            return;
        if (count > 0 && kind == pkPlain && IsItemReader() && fEndedListFont->list == fTarget &&
            !fTarget->GetChildren().empty() &&
            (lateEnds.empty() || std::size_t(text->GetLength()) == lateEndLength)) {
            if (lateEnds.empty())
                lateEndLength = std::size_t(text->GetLength());
            lateEnds.push_back(std::move(fEndedListFont));
            return;
        }
        PlaceListFont(count == 0 && kind == pkPlain);
    };
    TRunEnd end = TRunEnd::EndOfInput;
    int endTag = tagNONE;          // the tag that ended the run, when another one did
    bool endsAtDivision = false;   // that tag is a DIV's start tag
    bool endsBetweenCells = false; // that tag is kept between a table's cells
    for (;;) {
        int c = GetChar();
        if (c == kEndMark) {
            PutBackFront(c);
            end = TRunEnd::EndOfInput;
            break;
        }
        // A blank may still follow the last character, so that the word
        // after the cut does not join the one before it.
        // So may a tag after that blank: the block's end tag there ends
        // the text as it would have without the blank (and so it reads
        // back once written); a tag that adds a character fills the run.
        if (count >= kMaxRunLength && (preformatted || !IsSpace(c)) &&
            !(c == '<' && count == kMaxRunLength + 1)) {
            PutBackFront(c);
            end = TRunEnd::Full;
            break;
        }
        if (c == '<' && TagFollows()) {
            std::string name;
            const int tag = ReadTagNameAndId(name);
            // A tag whose name the end of the page cuts off is none, as in a
            // browser: the text ends there.
            if (PeekChar() == kEndMark)
                continue;
            // The end of a block kept as a container ends the text inside
            // it, unless it is the end of the block being read itself.
            if (ClosesOpenBlock(tag) && !(kind != pkPlain && tag == EndTagId(id))) {
                PushBackTag(name, tag);
                end = TRunEnd::OtherTag;
                break;
            }
            // So does a FONT or style tag of text in a table outside its
            // cells, which the reader around keeps between them; a blank
            // before it shows, as it does before any inline tag. Not in a
            // link, which would end there and lose what it holds after.
            if (kind == pkPlain && fRunLink == nullptr && TakesTagBetweenCells(tag)) {
                PushBackTag(name, tag);
                end = TRunEnd::OtherTag;
                endsBetweenCells = true;
                break;
            }
            // An end of paragraph with none open stands between blocks.
            if (tag == EndTagId(tagP) && !fState->paragraphOpen) {
                PushBackTag(name, tag);
                end = TRunEnd::OtherTag;
                break;
            }
            // The plain text after a block has no end tag of its own: one
            // more of the block's goes like any stray end tag, so that the
            // text on both sides stays one, as it reads back once written.
            if (id != tagNONE && kind != pkPlain && tag == EndTagId(id)) {
                SkipTag();
                end = TRunEnd::OwnEndTag;
                break;
            }
            if (tag == tagA) {
                TStorageObjectAnchor* previous = fRunLink;
                const bool previousUsed = fRunLinkUsed;
                fRunLink = ReadAnchor(text.get());
                fRunLinkUsed = false;
                if (previous != nullptr && !previousUsed)
                    KeepOrDropUnused(previous);
            } else if (tag == EndTagId(tagA)) {
                SkipTag();
                ++fState->linkEnds;
                if (fRunLink != nullptr && !fRunLinkUsed)
                    KeepOrDropUnused(fRunLink);
                fRunLink = nullptr;
            } else if (betweenBlocks && EndsOpenOuterTag(tag)) {
                // Its end tag is kept as raw HTML between the blocks.
                PushBackTag(name, tag);
                end = TRunEnd::OtherTag;
                endTag = tag;
                break;
            } else if (StyleBitOf(tag) != 0) {
                const bool first = count == 0 && kind == pkPlain && fPending.empty() &&
                                   fRunLink == nullptr && (IsListReader() || ReadsContainerStart());
                const bool late = count > 0 && kind == pkPlain && fPending.empty() &&
                                  fRunLink == nullptr && IsItemReader() && ReadsContainerStart();
                const std::size_t levels = fState->styles.size();
                const std::size_t listed = fState->listFonts.size();
                SetFormatFlag(tag, betweenBlocks, !betweenBlocks);
                if ((first || late) && fState->styles.size() == levels + 1)
                    KeepListStyle(tag);
                keepLate(late && fState->listFonts.size() == listed + 1);
                placeEnded();
                KeepOuterEndInText(text.get(), count);
            } else if ((tag == tagBR || tag == EndTagId(tagBR)) && HasElementReader(tagBR)) {
                // "</BR>" breaks the line too, as it does in a browser.
                AppendFormatted(text.get(), '\r', ReadBreak(text.get()), fRunLink);
                ++count;
            } else if ((tag == tagIMG || tag == tagINPUT || tag == tagTEXTAREA) &&
                       HasElementReader(tag)) {
                TStorageObject* element = tag == tagIMG     ? ReadImage(text.get())
                                          : tag == tagINPUT ? ReadInput(text.get())
                                                            : ReadTextArea(text.get());
                if (element != nullptr) {
                    AppendFormatted(text.get(), 27, element, fRunLink);
                    ++count;
                }
            } else if (tag == tagFONT) {
                const bool first = count == 0 && kind == pkPlain && fPending.empty() &&
                                   fRunLink == nullptr && (IsListReader() || ReadsContainerStart());
                const bool late = count > 0 && kind == pkPlain && fPending.empty() &&
                                  fRunLink == nullptr && IsItemReader() && ReadsContainerStart();
                const std::size_t levels = fState->fonts.size();
                const std::size_t listed = fState->listFonts.size();
                ReadFontTag(betweenBlocks, fRunLink != nullptr && fRunLink->HasHref());
                if ((first || late) && fState->fonts.size() == levels + 1)
                    KeepListFont();
                keepLate(late && fState->listFonts.size() == listed + 1);
            } else if (tag == EndTagId(tagFONT)) {
                EndFontTag(!betweenBlocks);
                placeEnded();
                if (fHeadingInFont.active && fState->fonts.size() <= fHeadingInFont.level)
                    EndHeadingInOuterFont(text.get());
                KeepOuterEndInText(text.get(), count);
            } else if (tag == tagNONE && IsSpanName(name)) {
                ReadSpanTag(name);
            } else if (tag == tagNONE && IsSpanName(name, true)) {
                EndSpanTag(name);
            } else if (tag == tagNONE && TakesDocumentType(name)) {
                // The page's document type goes before <HTML>: it leaves
                // nothing behind here either.
                KeepUnknownTag(name, false);
            } else if (tag == tagNONE && kind != pkPlain && StartsWithNoCase(name, "!DOCTYPE")) {
                // Any other a browser ignores: in a block it goes, so that
                // it does not end the block's text.
                SkipTag();
            } else if (IsDroppedTag(tag) || IsStrayTag(tag) ||
                       (fRunLink != nullptr && fState->tablesOpen == 0 && IsTableEndTag(tag))) {
                // A tag that leaves nothing behind does not end the text:
                // written back, the text on both sides is one again. A
                // table's end tag outside any table is one of them to a
                // browser; ending the run, it would end an open link.
                SkipTag();
            } else if (tag == tagTITLE && fState->root != nullptr) {
                ReadTitle();
            } else if (tag == tagBODY) {
                ReadBody();
            } else if (const std::size_t length = InlineElementAhead(
                           name, tag, id, kind, count, text->HasExtraAttributes(), fClosers)) {
                // Kept whole at its place in the text, where a browser shows it.
                AppendFormatted(text.get(), 27,
                                ReadInlineElement(text.get(), name, length, fClosers), fRunLink);
                ++count;
            } else if (IsInlineVerbatim(name, tag, kind == pkPlain && count == 0)) {
                // Kept at its place in the text, as a browser shows it there.
                if (TStorageObject* kept = ReadInlineVerbatim(text.get(), name, tag)) {
                    AppendFormatted(text.get(), 27, kept, fRunLink);
                    ++count;
                }
            } else if (TagRestCutOff(name[0] != '?')) {
                // A tag the end of the page cuts off among its values is
                // none to a browser either: the text ends with the page.
                ReadToTagEnd(nullptr, true);
                PutBackFront(kEndMark);
                end = TRunEnd::EndOfInput;
                break;
            } else {
                // Where a run BlockStartTagFollows answers for would end.
                PushBackTag(name, tag);
                end = TRunEnd::OtherTag;
                endTag = tag;
                endsAtDivision = tag == tagNONE && EqualsNoCase(name, "DIV");
                break;
            }
            continue;
        }
        if (c == '&') {
            std::string reference;
            const bool closed = ReadEntity(reference);
            bool kept = false;
            bool verbatim = false;
            bool appended = false; // the last character went in
            int last = 0;
            for (char r : PageTextOfReference(reference, closed, kept)) {
                const int before = count;
                last = static_cast<unsigned char>(r);
                InsertRunChar(text.get(), last, preformatted, count);
                appended = count > before;
                // A kept reference holds no white space, so each of its
                // characters was appended; so does what is no reference,
                // whose bytes above 127 in a charset the program does not
                // decode go back to the file as they came.
                if (kept || (last > 127 && fState->encoding == TTextEncoding::Unconverted)) {
                    MarkVerbatim(*text, text->GetLength() - 2);
                    verbatim = true;
                }
                // A target waiting takes the reference whole or not at all:
                // cut between two tags it would be no reference.
                fInKeptReference = kept;
            }
            fInKeptReference = false;
            // The plain characters after the reference's go in as after any
            // other character of the run's.
            if (appended && !verbatim) {
                if (!IsSpace(last))
                    AppendPlainStretch(*text, preformatted, count, false);
                else if (!preformatted)
                    AppendPlainStretch(*text, preformatted, count, true);
            }
            continue;
        }
        const int before = count;
        InsertRunChar(text.get(), c, preformatted, count);
        // A byte of a charset the program does not decode is no code page
        // 1252 character: it goes back to the file as it came.
        if (c > 127 && fState->encoding == TTextEncoding::Unconverted)
            MarkVerbatim(*text, text->GetLength() - 2);
        else if (!IsSpace(c) || (preformatted && c != '\n' && c != '\r'))
            // In a preformatted block white space is a character of its own,
            // which the line after it follows in one go (its indent, say); a
            // line break is an element, after which the stretch starts anew.
            AppendPlainStretch(*text, preformatted, count, false);
        else if (!preformatted && count > before)
            // A blank taken after a tag: the word after it goes in whole.
            AppendPlainStretch(*text, preformatted, count, true);
    }

    // A link or target that ended up holding no character goes (and with it
    // its name from the view's registry). The trimming below deletes the
    // links whose characters it takes.
    // A link around a paragraph or a heading ("<A HREF=x><H2>") takes that
    // block's text, as a browser links it; dropped, the page would lose it.
    // So does one carried into a block whose end tag ends it empty: the
    // link stays open after it, as after a block it holds.
    if (fRunLink != nullptr && !fRunLinkUsed &&
        ((end == TRunEnd::OtherTag &&
          (TakesLinkInRun(endTag) || (fRunLink == carried && KeepsLinkOpenInRun(endTag)))) ||
         (end == TRunEnd::OwnEndTag && fRunLink == carried)) &&
        !(fRunLink->GetScheme()->empty() && fRunLink->GetHost()->empty() &&
          fRunLink->GetPath()->empty())) {
        fCarriedLink = fRunLink;
        fRunLink = nullptr;
    }
    // A link left open around a block stays open after the block's end tag,
    // as in a browser, which links every block up to its end tag
    // ("<A HREF=x><P>a</P><P>b</P></A>"): the text that follows takes a
    // link of its own to the same place.
    // So does one begun in the run ("<P><A HREF=x>a<P>b</A>"): the block
    // that ends it closes the link's element, which the browser opens again
    // around the text that follows.
    if (fRunLink != nullptr && fRunLinkUsed &&
        (end == TRunEnd::OwnEndTag || (end == TRunEnd::OtherTag && KeepsLinkOpenInRun(endTag))))
        fCarriedLink = CopyOfLink(*fRunLink);
    if (fRunLink != nullptr && !fRunLinkUsed)
        KeepOrDropUnused(fRunLink);
    fRunLink = nullptr;
    // Targets that found no character are kept verbatim where the run
    // ends, waiting with the raw HTML that follows, as they read back.
    // Targets a block's end tag leaves without a character go on to the text
    // after the block, as they read back once written after it.
    const std::string keptTargets =
        PlaceEmptyTargets(*text, fCarryTargets && kind != pkPlain && end == TRunEnd::OwnEndTag);

    // A quote or an address the end of the page cuts off before any text is
    // kept as it was written, as it is when a block follows it there.
    const bool emptyAtEnd = end == TRunEnd::EndOfInput && IsEmptyText(*text) &&
                            (kind == pkBlockquote || kind == pkAddress) && keptTargets.empty();
    // A heading the page never ends is kept around blocks only when it holds
    // text of its own, which its start tag goes on to hold when read again.
    // Nor does a CENTER that only the end of the page follows end a quote's
    // or an address's text: it holds nothing, and goes.
    const bool emptyCenterAtEnd = end == TRunEnd::OtherTag && endTag == tagCENTER &&
                                  (kind == pkBlockquote || kind == pkAddress) && OnlyPageEndAhead();
    bool writesEnd = false;
    const bool container = (end == TRunEnd::OtherTag || emptyAtEnd) && !continuation &&
                           !emptyCenterAtEnd && HoldsBlocks(id, kind, endTag, writesEnd);
    // A container's start tag is the first of the CENTER being read when
    // nothing was pending before it.
    const bool firstPending = container && fPending.empty();
    if (container) {
        KeepBlockAsContainer(*text, id, blockName, writesEnd);
        kind = pkPlain;
        if (id == tagBLOCKQUOTE && IsEmptyText(*text))
            TakeQuoteTagsOutward(fontsBefore, stylesBefore, keptBefore,
                                 endsAtDivision || OpensQuoteStyleAround(endTag));
    }

    const bool keepsSpace = kind == pkPre;
    // An empty text is kept only as a block of its own: a plain text or the
    // rest of a block cut at the length bound goes.
    const bool dropsEmpty = kind == pkPlain || continuation;
    bool drop = false;
    fSpaceTrimmedText = nullptr;
    switch (end) {
    case TRunEnd::OwnEndTag:
        // A line break before the end tag is the page's, and written back
        // there it reads back the same.
        if (!keepsSpace)
            TrimTrailingSpace(*text, true);
        drop = IsEmptyText(*text) && dropsEmpty;
        break;
    case TRunEnd::OtherTag:
        drop = IsEmptyText(*text) && dropsEmpty;
        if (!drop && !keepsSpace && !endsBetweenCells) {
            if (kind == pkPlain && TrailingSpaceStart(*text, true) < text->GetLength() - 1)
                fSpaceTrimmedText = text.get();
            TrimTrailingSpace(*text, true);
        }
        break;
    case TRunEnd::EndOfInput:
        // A block that holds only targets stays, as it does when its end
        // tag closes it: gone, its targets would be kept after the text
        // before it, and read back they would fall on that text.
        drop = IsEmptyText(*text) && (dropsEmpty || keptTargets.empty());
        // So does an empty block inside a heading whose end tag the reader
        // writes: written back before that end tag, the end tag ends it, and
        // the heading reads back around it as a browser shows it. And one
        // inside a block quote or an address: gone, the container would
        // hold only its text, which reads back as a block of its own.
        if (drop && !dropsEmpty && fState->openBlocks.size() > fOpenBlocksBase)
            drop = false;
        // Gone at the page's end, it leaves the plain text before it the
        // page's last, which reads back without its trailing breaks, as a
        // browser shows it: it loses them now.
        if (drop && !dropsEmpty && fTarget != nullptr && fTarget == fState->root &&
            fPending.empty() && !fTarget->GetChildren().empty())
            if (auto* before = dynamic_cast<TStorageObjectText*>(fTarget->GetChildren().back());
                before != nullptr && before->GetParagraphKind() == pkPlain)
                TrimTrailingSpace(*before, false);
        // A block cut off by the end of the page keeps its line breaks: one
        // holding only a break still takes a line in a browser.
        if (!drop && !keepsSpace)
            TrimTrailingSpace(*text, kind != pkPlain);
        break;
    case TRunEnd::Full:
        // The trailing blank is kept: the text goes on in the next element.
        break;
    }
    if (!drop && kind == pkPlain) {
        // A plain text of nothing but HTML kept verbatim (a selection list,
        // tags between blocks) shows nothing of its own: it is raw HTML, as
        // the user sees and edits such HTML between blocks.
        std::string html = OnlyVerbatimHtml(*text);
        if (!html.empty()) {
            // HTML that holds the rest of the page stays the page's last.
            const bool endsPage = text->EndsPage();
            // Cut off by the page's end right after a plain text, it is
            // written on that text's line: read back, it is the text's, and
            // the blank that would follow it there goes.
            std::vector<TStorageObject*>* children =
                end == TRunEnd::EndOfInput && !endsPage && fPending.empty() && fTarget != nullptr
                    ? &fTarget->GetChildren()
                    : nullptr;
            TStorageObjectText* before = children != nullptr && !children->empty()
                                             ? dynamic_cast<TStorageObjectText*>(children->back())
                                             : nullptr;
            const bool joinsText = before != nullptr && before->GetParagraphKind() == pkPlain;
            fPending += html;
            drop = true;
            if (joinsText) {
                FlushPending();
                TStorageObject* kept = fTarget->GetChildren().back();
                if (TStorageObjectText* raw = kept->AsText(kept))
                    raw->SetJoinsNextText(true);
            }
            if (endsPage) {
                FlushPending();
                TStorageObject* kept = fTarget->GetChildren().back();
                if (TStorageObjectText* raw = kept->AsText(kept))
                    raw->SetRunsToPageEnd(true);
            }
        }
    }
    if (!fOuterEnds.empty()) {
        // Written back they follow the raw HTML before the block with
        // nothing between, and read back they join it.
        auto* last = fTarget == nullptr || fTarget->GetChildren().empty()
                         ? nullptr
                         : dynamic_cast<TStorageObjectText*>(fTarget->GetChildren().back());
        // Not after the end tag of a CENTER they stand around, nor after a
        // comment.
        if (fPending.empty() && fOuterStarts.empty() && last != nullptr &&
            last->GetParagraphKind() == pkRawHtml &&
            last->GetText().size() + fOuterEnds.size() < std::size_t(kMaxRunLength) &&
            !RawEndsWith(last->GetText(), "</CENTER>") && !RawEndsWith(last->GetText(), "-->")) {
            TTextChars& chars = last->GetText();
            chars.insert(chars.size() - 1, fOuterEnds);
            TStorageObjectText::TCharDataArray& formats = last->GetCharData();
            formats.insert(formats.end() - 1, fOuterEnds.size(), TCharData());
        } else if ((container || !fOuterStarts.empty()) && (fCenter == 0 || fCenterHasElement)) {
            // Written back, they stand apart from the container's start tag,
            // and read back they are raw HTML of their own. So they do from
            // the start tags of the tags opened for the block, begun inside
            // them, which they end first.
            std::string start;
            start.swap(fPending);
            fPending = fOuterEnds;
            FlushPending();
            fPending.swap(start);
        } else {
            fPending.insert(0, fOuterEnds);
        }
        fOuterEnds.clear();
    }
    if (drop && !container) {
        // A block that goes opens nothing around it.
        for (TOuterTag& outer : fState->outerTags)
            if (outer.forBlock)
                outer.open = false;
        fOuterStarts.clear();
        // Nor do tags opened again inside it when the page ends there: with
        // no block to wrap, written they would wrap nothing, and read back
        // they would go.
        if (end == TRunEnd::EndOfInput) {
            for (TOuterTag& outer : fState->outerTags)
                if (outer.reopened)
                    outer.open = false;
            fOuterReopens.clear();
        }
    }
    if (!fOuterStarts.empty()) {
        const std::size_t before = fPending.empty() || firstPending ? OuterStartsBeforeCenter() : 0;
        fPending.insert(0, fOuterStarts);
        fOuterStarts.clear();
        if (before != 0)
            fPendingBeforeCenter = fPending.substr(0, before);
    }
    if (!fOuterReopens.empty()) {
        // Read back, the end tags before them stand apart from them, and so
        // they do when written. Before a container they stay ended, as the
        // blocks inside it repeat them.
        if (container) {
            for (TOuterTag& outer : fState->outerTags)
                if (outer.reopened)
                    outer.open = false;
        } else {
            FlushPending();
            fPending = fOuterReopens;
        }
        fOuterReopens.clear();
    }
    for (TOuterTag& outer : fState->outerTags) {
        outer.forBlock = false;
        outer.reopened = false;
        if (outer.repeatsTillText && betweenBlocks && !drop) {
            outer.barred = false;
            outer.repeatsTillText = false;
            // One of a size alone that a kept tag outside it made a kept tag
            // opens again after text, where its start tag reads back as one
            // of a size alone between blocks, spelt as such a one writes it.
            constexpr const char* kKeptSize = "<FONT SIZE = \"";
            if (outer.keptFont && outer.attributes.empty() &&
                outer.start.compare(0, std::strlen(kKeptSize), kKeptSize) == 0)
                outer.start = "<FONT SIZE=\"" + outer.start.substr(std::strlen(kKeptSize));
        }
    }
    // Begun after the item's text, with none of its own characters, such a
    // tag stands around the item's blocks after that text, where a browser
    // sizes their margins by it; holding characters of the text, it is
    // their format alone.
    const bool lateKept =
        lateListFonts != std::size_t(-1) && !drop && std::size_t(text->GetLength()) <= lateLength;
    TStorageObjectText* const appended = drop ? nullptr : text.get();
    if (!drop) {
        FlushPending();
        CenterElement(text.get());
        room.GiveBack();
        FitToLength(*text);
        AppendToTarget(text.release());
    }
    if (lateListFonts != std::size_t(-1))
        PlaceLateListFonts(lateListFonts, lateKept ? appended : nullptr);
    // Ended after the text that follows the item's blocks, with no
    // character after it, it stands around that text too.
    if (!lateEnds.empty() && !drop && std::size_t(appended->GetLength()) <= lateEndLength)
        for (std::unique_ptr<TListFont>& ended : lateEnds) {
            fEndedListFont = std::move(ended);
            PlaceListFont(true);
        }
    fPending += keptTargets;
    return end;
}

void Parse::PlaceLateListFonts(std::size_t from, TStorageObjectText* after)
{
    std::vector<TListFont>& kept = fState->listFonts;
    const std::vector<TStorageObject*>& children = fTarget->GetChildren();
    const bool stands = after != nullptr && children.size() == 1 && children.back() == after &&
                        after->IsCentered() == 0;
    for (std::size_t k = from; k < kept.size(); ++k)
        if (kept[k].list != fTarget || kept[k].at != 0 || kept[k].after != nullptr)
            return;
    if (stands) {
        for (std::size_t k = from; k < kept.size(); ++k) {
            kept[k].at = 1;
            kept[k].after = after;
        }
        return;
    }
    while (kept.size() > from) {
        const std::uint32_t bit = kept.back().bit;
        kept.pop_back();
        ForgetListedLevel(bit);
    }
}

std::string Parse::PageTextOfReference(const std::string& reference, bool closed, bool& kept,
                                       bool inValue)
{
    std::string chars = ReferenceText(reference, closed, &kept, inValue);
    // The character a reference stands for comes first in what it gives.
    if (!kept && fState->encoding == TTextEncoding::Unconverted && !chars.empty() &&
        static_cast<unsigned char>(chars[0]) > 127) {
        chars = closed ? reference + ';' : reference;
        kept = true;
    }
    return chars;
}

bool Parse::IsInlineVerbatim(const std::string& name, int id, bool atPlainStart)
{
    // A comment, a style sheet or a script that opens a plain run stands
    // between blocks: it stays raw HTML of its own, as it always was.
    if (StartsWithNoCase(name, "!--"))
        return !atPlainStart;
    switch (id) {
    case tagSELECT:
    case EndTagId(tagSELECT):
    case tagOPTION:
        return true;
    case tagNONE:
        break;
    default:
        return false;
    }
    const std::string bare = BareTagName(name);
    if (bare.empty())
        return false;
    if (HoldsScriptContent(bare))
        return name[0] != '/' && !atPlainStart;
    for (const char* block : kBlockNames)
        if (EqualsNoCase(bare, block))
            return false;
    return true;
}

bool Parse::InQuirksMode() const
{
    // The type the page will be written with: the first met, which goes
    // before <HTML>.
    if (!fState->documentTypes.empty())
        return TypeAsksForQuirks(fState->documentTypes.front());
    if (fState->root == nullptr)
        return true;
    const std::string& head = *fState->root->GetHeadText();
    const std::size_t at = FindNoCase(head, "<!DOCTYPE");
    if (at == std::string::npos)
        return true;
    const std::size_t end = head.find('>', at);
    return TypeAsksForQuirks(end == std::string::npos ? head.substr(at)
                                                      : head.substr(at, end + 1 - at));
}

std::size_t Parse::InlineElementAhead(const std::string& name, int tag, int id, int kind, int count,
                                      bool attributes, std::string& closers)
{
    closers.clear();
    fRestIsText = false;
    if (kind == pkPlain && count == 0)
        return 0;
    // A PLAINTEXT after text that no paragraph holds, with a link or a
    // format open: a browser opens them again around the PLAINTEXT's text.
    // It stays in the text, in that format, holding the rest of the page.
    if (kind == pkPlain && tag == tagNONE && EqualsNoCase(name, "PLAINTEXT") && MayEndPage() &&
        (fRunLink != nullptr || (fState->style & (0x01FFFFFFu | csBlink)) != 0 ||
         fState->kept.Get() != nullptr || fState->sizeCode != fsNone)) {
        fRestIsText = true;
        return std::string::npos;
    }
    if (tag == tagTABLE) {
        if (id != tagP || kind != pkP || !InQuirksMode())
            return 0;
        bool goesOn = false;
        const std::size_t length = ElementLengthAhead(name, false, &goesOn);
        if (length > 0)
            return count > 0 || goesOn || attributes ? length : 0;
        // Unclosed, it holds the rest of the page, and nothing follows it.
        return count > 0 || attributes ? OpenElementLengthAhead(name, false, closers) : 0;
    }
    if (tag != tagNONE || name.empty() || name[0] == '/')
        return 0;
    // An inline frame's content is no markup: the first end tag of it ends
    // it, wherever it stands, and without one it holds the rest of the page.
    if (EqualsNoCase(name, "IFRAME"))
        return 1;
    if (IsInlineWall(name)) {
        const std::size_t length = ElementLengthAhead(name, false);
        return length > 0 ? length : OpenElementLengthAhead(name, false, closers);
    }
    // A map does not wall in what it holds: a block inside it ends the
    // paragraph, and the map with it. Unclosed, it ends there too, but only
    // in a paragraph, a heading or a list item, whose end ends it: elsewhere
    // a browser keeps the block inside it.
    if (EqualsNoCase(name, "MAP")) {
        // Elsewhere a wall inside it that a browser leaves open past its end
        // tag is taken for none: what follows could not stand inside.
        const bool ends = kind == pkP || (kind >= pkH1 && kind <= pkH6) || IsItemReader();
        const std::size_t length = ElementLengthAhead(name, true, nullptr, ends);
        return length > 0 || !ends ? length : OpenElementLengthAhead(name, true, closers);
    }
    return 0;
}

TStorageObject* Parse::ReadInlineElement(TStorageObjectText* text, const std::string& name,
                                         std::size_t length, const std::string& closers)
{
    std::string html = "<" + name;
    if (EqualsNoCase(name, "IFRAME")) {
        ReadRestOfTag(html);
        ReadScriptContent(html, name);
    } else {
        for (std::size_t i = 0; i < length; ++i) {
            const int c = GetChar();
            if (c == kEndMark)
                break;
            html += char(c);
        }
        // An end tag cut off by the end of the page ends there, a value it
        // leaves open with it: the ">" alone would stand in the value, and
        // read back the tag would take in all written after it.
        if (closers.empty() && !fRestIsText) {
            char quote = 0;
            bool inTag = false;
            bool inName = false; // a tag's name runs to a blank, "/" or ">"
            char before = 0;     // the last character in a tag outside its values
            std::size_t tagAt = 0;
            for (std::size_t at = 0; at < html.size(); ++at) {
                const char c = html[at];
                if (quote != 0) {
                    if (c == quote) {
                        quote = 0;
                        before = 0;
                    }
                } else if (!inTag && html.compare(at, 4, "<!--") == 0) {
                    // A comment holds no tag: it runs to its "-->".
                    const std::size_t end = html.find("-->", at + 2);
                    if (end == std::string::npos)
                        break;
                    at = end + 2;
                    before = 0;
                } else if (!inTag) {
                    // As a browser reads a tag: "<" and a letter, or "</" and
                    // one.
                    const std::size_t name =
                        at + 1 < html.size() && html[at + 1] == '/' ? at + 2 : at + 1;
                    inTag = c == '<' && name < html.size() &&
                            std::isalpha(static_cast<unsigned char>(html[name]));
                    inName = inTag;
                    if (inTag) {
                        tagAt = name;
                        at = name;
                    }
                    before = 0;
                } else if (c == '>') {
                    inTag = false;
                    // What such an element holds is text up to its end tag.
                    std::size_t nameEnd = tagAt;
                    while (nameEnd < at && std::isalpha(static_cast<unsigned char>(html[nameEnd])))
                        ++nameEnd;
                    const std::string tagName = html.substr(tagAt, nameEnd - tagAt);
                    bool rawText = false;
                    for (const char* raw : {"IFRAME", "NOEMBED", "NOFRAMES", "NOSCRIPT", "XMP",
                                            "SCRIPT", "STYLE", "TEXTAREA", "TITLE"})
                        rawText = rawText || EqualsNoCase(tagName, raw);
                    if (html[tagAt - 1] != '/' && rawText) {
                        // Its end tag's name ends at white space, "/" or
                        // ">", as a browser ends the text there.
                        const std::string closer = "</" + tagName;
                        std::size_t end = FindNoCase(html, closer, at);
                        for (; end != std::string::npos; end = FindNoCase(html, closer, end + 1)) {
                            const std::size_t after = end + closer.size();
                            if (after == html.size() || html[after] == '>' || html[after] == '/' ||
                                IsSpace(static_cast<unsigned char>(html[after])))
                                break;
                        }
                        if (end == std::string::npos)
                            break;
                        at = end - 1;
                    }
                } else if (inName) {
                    inName = !IsSpace(static_cast<unsigned char>(c)) && c != '/';
                } else if ((c == '"' || c == '\'') && before == '=') {
                    quote = c;
                } else if (!IsSpace(static_cast<unsigned char>(c))) {
                    before = c;
                }
            }
            if (quote != 0)
                html += quote;
            if (quote != 0 || html.back() != '>')
                html += '>';
        }
        html += closers;
    }
    auto* kept = new TStorageObjectVerbatim(text, fView, std::move(html));
    // A browser shows the element, where the editor can show only its tag;
    // a map shows nothing.
    kept->SetShownAsTag(!EqualsNoCase(name, "MAP"));
    if (fRestIsText) {
        kept->SetRunsToPageEnd(true);
        EndNothingAfterText();
    }
    return kept;
}

void Parse::KeepOuterEndInText(TStorageObjectText* text, int& count)
{
    if (fOuterEndInText.empty())
        return;
    auto* end = new TStorageObjectVerbatim(text, fView, std::move(fOuterEndInText));
    end->SetEndsRawTag(true);
    AppendFormatted(text, 27, end, fRunLink);
    fOuterEndInText.clear();
    ++count;
}

TStorageObject* Parse::ReadInlineVerbatim(TStorageObjectText* text, const std::string& name, int id)
{
    std::string html;
    if (StartsWithNoCase(name, "!--")) {
        // What was read as part of the name is the comment's own.
        for (auto c = name.rbegin(); c + 3 != name.rend(); ++c)
            PutBackFront(static_cast<unsigned char>(*c));
        if (!ReadCommentText(html))
            return nullptr;
    } else {
        html = "<" + name;
        ReadRestOfTag(html);
        // A selection list is kept with its options up to its end tag, and
        // a script or a style sheet with its content: none of it is text.
        if (id == tagSELECT)
            ReadScriptContent(html, name);
        else if (name[0] != '/' && HoldsScriptContent(name))
            ReadScriptContent(html, name);
    }
    return new TStorageObjectVerbatim(text, fView, std::move(html));
}

void Parse::InsertRunChar(TStorageObjectText* text, int c, bool preformatted, int& count)
{
    if (preformatted) {
        if (c == '\n' || c == '\r')
            AppendFormatted(text, '\r', new TStorageObjectEOL(text, fView), fRunLink);
        else
            AppendFormatted(text, char(c), nullptr, fRunLink);
        ++count;
        return;
    }
    if (IsSpace(c)) {
        const int last = text->GetLength() - 2; // the character before the sentinel
        if (last < 0)
            return;
        const char previous = text->GetText()[last];
        const bool afterElement = std::as_const(text->GetCharData())[last].fObject != nullptr;
        if (!afterElement && (count == 0 || previous == ' ' || previous == '\r'))
            return;
        c = ' ';
    }
    AppendFormatted(text, char(c), nullptr, fRunLink);
    ++count;
}

void Parse::AppendFormatted(TStorageObjectText* text, char c, TStorageObject* object,
                            TStorageObjectAnchor* link)
{
    if (link != nullptr && link == fRunLink)
        fRunLinkUsed = true;
    TCharData format(object, link, fState->sizeCode, fState->sizeStep, fState->style);
    if (fState->kept)
        format.fKept = fState->tables.empty() ? fState->kept : KeptInTable();
    // A target placed on text takes it up to the next change of link or
    // format, where the page's tags cut the text anyway: a browser shapes
    // and decorates text cut by one more tag differently.
    if (fGrowingTarget != nullptr) {
        if (link == nullptr && object == nullptr && format.SameFormat(fGrowingFormat) &&
            format.fKept == fGrowingFormat.fKept)
            format.fLink = fGrowingTarget;
        else
            fGrowingTarget = nullptr;
    }
    // An empty target waiting for a place takes the next text that stands
    // in no link; a link without a name that starts right there takes a
    // target that is only a name.
    if (!fEmptyTargets.empty() && object == nullptr && CanHoldTarget(c) && !fInKeptReference) {
        TStorageObjectAnchor* target = fEmptyTargets.front();
        if (link == nullptr) {
            // A target met while another grows starts text of its own.
            format.fLink = target;
            fGrowingTarget = target;
            fGrowingFormat = format;
            fEmptyTargets.erase(fEmptyTargets.begin());
        } else if (link->GetName().empty() && !target->HasExtraAttributes()) {
            const std::string name = target->GetName();
            fEmptyTargets.erase(fEmptyTargets.begin());
            delete target; // its name leaves the view's registry first
            link->SetName(name);
        }
    }
    text->AppendChar(c, format);
}

bool Parse::IsTableEndTag(int id)
{
    switch (id) {
    case EndTagId(tagTABLE):
    case EndTagId(tagTR):
    case EndTagId(tagTD):
    case EndTagId(tagTH):
    case EndTagId(tagCAPTION):
        return true;
    default:
        return false;
    }
}

bool Parse::CanHoldTarget(char c)
{
    return !IsSpace(static_cast<unsigned char>(c)) && c != 27;
}

bool Parse::TakesCarriedLink(int id)
{
    switch (id) {
    case tagH1:
    case tagH2:
    case tagH3:
    case tagH4:
    case tagH5:
    case tagH6:
    case tagLISTING:
    case tagP:
    case tagPRE:
    case tagUL:
    case tagOL:
    case tagDL:
    case tagLI:
    case tagDT:
    case tagDD:
        return true;
    default:
        return false;
    }
}

bool Parse::KeepsLinkOpen(int id)
{
    if (TakesCarriedLink(id))
        return true;
    // The end of a block or a list a link is open around.
    return id >= kEndTagOffset && TakesCarriedLink(id - kEndTagOffset);
}

// A CENTER, a block quote or a rule ends the paragraph a link is open in,
// and a browser opens the link again inside the block and after it, as after
// the end of those blocks. Outside a paragraph the one link holds the block
// whole, which a link of the text cannot: there it ends before the block.
bool Parse::TakesLinkInRun(int id) const
{
    switch (id) {
    case tagBLOCKQUOTE:
    case tagCENTER:
    case tagHR:
        return fState->paragraphOpen;
    default:
        return TakesCarriedLink(id);
    }
}

bool Parse::KeepsLinkOpenInRun(int id) const
{
    return KeepsLinkOpen(id) || TakesLinkInRun(id) || id == EndTagId(tagBLOCKQUOTE) ||
           id == EndTagId(tagCENTER);
}

TStorageObjectAnchor* Parse::CopyOfLink(TStorageObjectAnchor& link)
{
    // The NAME stays with the first: a page names a place once.
    auto* copy = new TStorageObjectAnchor(nullptr, fView);
    static_cast<TURL&>(*copy) = static_cast<const TURL&>(link);
    if (const std::string* extra = link.FindExtraAttributes())
        *copy->GetExtraAttributes() = *extra;
    if (link.KnowsKeptOrder())
        copy->SetKeptAround(link.GetKeptAround());
    return copy;
}

void Parse::KeepOrDropUnused(TStorageObjectAnchor* anchor)
{
    const bool hasLink =
        !anchor->GetScheme()->empty() || !anchor->GetHost()->empty() || !anchor->GetPath()->empty();
    if (!hasLink && (!anchor->GetName().empty() || anchor->HasExtraAttributes()))
        fEmptyTargets.push_back(anchor);
    else
        delete anchor; // a link around nothing shows nothing
}

std::string Parse::PlaceEmptyTargets(TStorageObjectText& text, bool carry)
{
    std::string kept;
    if (fEmptyTargets.empty())
        return kept;
    // Left over at the end of the run: the last character that stands in
    // no link takes one, else its tags are answered, to be kept verbatim.
    TStorageObjectText::TCharDataArray& formats = text.GetCharData();
    const TTextChars& chars = text.GetText();
    auto isFree = [&](int i) {
        const TCharData& data = std::as_const(formats)[std::size_t(i)];
        return data.fLink == nullptr && data.fObject == nullptr;
    };
    for (int i = text.GetLength() - 2; i >= 0 && !fEmptyTargets.empty(); --i) {
        if (!isFree(i) || !CanHoldTarget(chars[std::size_t(i)]))
            continue;
        // Back to the last change of link or format, as a browser shapes
        // text cut by one more tag differently.
        TStorageObjectAnchor* target = fEmptyTargets.back();
        fEmptyTargets.pop_back();
        const TCharData first = std::as_const(formats)[std::size_t(i)];
        for (; i >= 0 && isFree(i) && std::as_const(formats)[std::size_t(i)].SameFormat(first) &&
               std::as_const(formats)[std::size_t(i)].fKept == first.fKept;
             --i)
            formats.Change(std::size_t(i), [target](TCharData& data) { data.fLink = target; });
    }
    if (carry)
        return kept;
    // Written as the page's writer will write them, in its encoding.
    const TTextEncoding outer = TStorageObject::WritingEncoding();
    TStorageObject::SetWritingEncoding(fState->encoding);
    for (TStorageObjectAnchor* anchor : fEmptyTargets) {
        std::ostringstream tag;
        int column = 0;
        anchor->WriteHtml(tag, std::string(), column);
        kept += tag.str() + "</A>";
        delete anchor;
    }
    TStorageObject::SetWritingEncoding(outer);
    fEmptyTargets.clear();
    return kept;
}

void Parse::ReadFontTag(bool betweenBlocks, bool inLink)
{
    TFontLevel level{fState->sizeCode, false};
    level.order = fState->levelOrder++;
    std::string sizeValue;
    bool sized = false;
    std::string rest;
    std::string emptySize;
    SkipSpace();
    const int c = GetChar();
    if (c == '>' || c == kEndMark) {
        PutBackFront(c);
    } else {
        std::string name(1, char(c));
        ReadAttributeName(name);
        if (EqualsNoCase(name, "SIZE")) {
            std::string value;
            ReadAttributeValue(value);
            const std::uint8_t code = value.empty() ? 0 : SizeCodeOf(value);
            if (code != 0) {
                fState->sizeCode = code;
                sized = true;
                sizeValue = value;
            } else {
                // A SIZE that gives no size is kept as written, so that the
                // next SIZE stays behind it when read back.
                emptySize = std::move(name);
                if (!value.empty()) {
                    const char quote = value.find('"') == std::string::npos ? '"' : '\'';
                    emptySize += '=';
                    emptySize += quote;
                    emptySize += value;
                    emptySize += quote;
                }
            }
        } else {
            // Not SIZE: the attributes are kept from this name on.
            rest = std::move(name);
        }
    }
    ReadKeptAttributes(rest);
    if (!emptySize.empty())
        rest = rest.empty() ? emptySize : emptySize + " " + rest;
    const bool sizeAlone = sized && rest.empty();
    const TOuterTag* same = LastOuterTag(tagFONT);
    // A FONT inside an outer FONT stays inside it, between blocks too once
    // the outer one stands open around them. One that a block quote ended
    // leaves the one still open around the quote outermost.
    if (same != nullptr && !same->open && betweenBlocks)
        for (const TOuterTag* open = same; open-- != fState->outerTags.data() + OuterTagsInTable();)
            if (open->id == tagFONT && open->open) {
                same = open;
                break;
            }
    // A size alone between blocks inside one open around them stands around
    // the blocks after it too, inside that one, as a browser sizes them.
    // Not while a size alone left open in the block before is still kept
    // innermost: the characters after would write that kept FONT with
    // their own size inside this one, which reads back as one FONT fewer.
    const TKeptTag* innermost = fState->kept.Get();
    const bool sizeKeptInnermost = innermost != nullptr && innermost->GetName() == "FONT" &&
                                   innermost->GetAttributes().empty();
    const bool nestsOpen =
        betweenBlocks && sizeAlone && same != nullptr && same->open && !sizeKeptInnermost;
    // One with attributes and no size between blocks, in no CENTER, right
    // after end tags of tags kept around them, inside a FONT of a size
    // alone open around them, stands around the blocks after it inside that
    // one, as it does where it came before the first block: so it is
    // written again after the end tags of tags outside it, and kept inside
    // the blocks instead it would read back from there as a format of their
    // characters alone, which an empty block drops.
    const bool aroundSize = betweenBlocks && same != nullptr && same->open && !same->keptFont &&
                            !sized && !rest.empty() && emptySize.empty() &&
                            KeptSizeCodeOf(rest) == 0 && fCenter == 0 && OpenCenters() == 0 &&
                            OnlyOuterEndTags(fPending);
    const bool inside =
        same != nullptr && (!betweenBlocks || same->open) && !nestsOpen && !aroundSize;
    const bool room = int(fState->fonts.size()) < kMaxFontLevels;
    // Only a FONT of a size alone: one with attributes kept around its
    // characters would take them twice once read back.
    const bool outer = room && betweenBlocks && !inside && sizeAlone &&
                       fState->outerTags.size() < std::size_t(kMaxKeptDepth);
    // A FONT of a size alone inside a kept tag is kept too, with no text of
    // its own, so that it stays inside that tag: as a format alone it would
    // be written around the kept tags of the characters beside it that share
    // its size, as one FONT where the page had one in each.
    // Such FONTs take no more than half the kept depth, so that a FONT with
    // attributes inside as many of them still has room: a size that
    // finds none is written inside the kept tags around it, deeper, and
    // would find none again where it reads back.
    // Between the body's blocks a size stays a format, as it reads back
    // there whatever stands around it.
    const bool keptSize = room && sizeAlone && !outer && !betweenBlocks &&
                          fState->kept.Get() != nullptr &&
                          fState->kept->GetDepth() < kMaxKeptDepth / 2;
    // A FONT with attributes stands around the blocks inside it as its kept
    // tag is written, which the characters inside then do not repeat: one
    // FONT, as in a browser, and with a size it sizes the blocks too, so
    // that a heading there takes its size from the FONT.
    // (A SIZE after the one read stays behind it, kept in each block.)
    // Not one of no size begun inside a link and ended before it, or before
    // the link's end between paragraphs: a browser keeps it inside the link
    // around the blocks, so that its colour shows in place of the link's;
    // kept in the blocks' text it is written inside the link again. A link
    // that ends first, in a block, takes that block out of the link, and the
    // FONT stays around it. The look-ahead stops at the next FONT or A tag,
    // so that a page is walked about once however many it holds: a FONT
    // inside leaves this one around the blocks.
    const bool keptOuter =
        room && betweenBlocks && !inside && !rest.empty() && emptySize.empty() &&
        !(sized && HoldsAttributeName(rest, "SIZE")) &&
        fState->outerTags.size() < std::size_t(kMaxKeptDepth) && HasKeptRoom() &&
        !(inLink && !sized && !HoldsAttributeName(rest, "SIZE") && EndsBeforeLink());
    // A FONT of the same attributes right inside one that stands around the
    // blocks as its kept tag adds no kept tag of its own, whatever its size:
    // where the raw HTML before the text cannot be followed, the text writes
    // that kept tag again, and read back as one more, the page would grow
    // at every save. Its size stays a format.
    // Only while no other kept FONT stands between them, whose attributes
    // it may override, and not with a size in a heading, which a browser
    // sizes by the FONT around it but not by one inside it. Nor with a size
    // of its own: the kept tag of a like FONT that ended in a block inside
    // that one is written so, with its size, inside the block and after it.
    const TKeptTag* nearestFont = fState->kept.Get();
    while (nearestFont != nullptr && nearestFont->GetName() != "FONT")
        nearestFont = nearestFont->GetOuter().Get();
    const bool repeat =
        inside && !rest.empty() && same->open && same->keptFont &&
        !(sized && ((fState->style & csHeading) != 0 || fState->openHeadings > 0)) &&
        same->attributes == rest && nearestFont != nullptr &&
        nearestFont->GetAttributes() == rest &&
        !(sized && nearestFont->GetSizeCode() != fState->sizeCode);
    // One kept around blocks while a FONT of the same attributes, left open
    // in a block that has ended, is still kept innermost: a browser opens
    // that one again around it, so it stands open around the blocks too,
    // right outside this one. Its kept tag, written inside the blocks, would
    // read back as a FONT inside a like one and go at the next save.
    // Not while another FONT is kept around blocks: that kept tag may be
    // the one of its start tag.
    const bool standsIn = keptOuter && !sized && same == nullptr && fState->tables.empty() &&
                          nearestFont != nullptr && nearestFont == fState->kept.Get() &&
                          nearestFont->GetSizeCode() == 0 && nearestFont->GetAttributes() == rest;
    std::string keptStart;
    const std::string attributes = keptOuter ? rest : std::string();
    if (keptOuter)
        keptStart = sized ? "<FONT SIZE = \"" + SizeCodeText(fState->sizeCode) + "\" " + rest + ">"
                          : "<FONT " + rest + ">";
    if (standsIn && room) {
        auto left = std::find_if(fState->fonts.rbegin(), fState->fonts.rend(),
                                 [](const TFontLevel& open) { return open.kept; });
        if (left != fState->fonts.rend() && !left->outer && !left->sized) {
            TOuterTag& again = AddOuterTag(tagFONT, "<FONT " + rest + ">");
            again.keptFont = true;
            again.attributes = rest;
            left->outer = true;
        }
    }
    if ((!rest.empty() || keptSize) && !repeat && HasKeptRoom()) {
        // One with a SIZE after its other attributes sizes what it holds in
        // place of any size around it: kept as a format, that size would be
        // written inside it (in each block, around blocks), sizing it instead.
        // Inside another kept FONT the size may be carried by a FONT written
        // outside it, or read back so: it stays.
        bool inKeptFont = false;
        for (const TKeptTag* tag = fState->kept.Get(); tag != nullptr && !inKeptFont;
             tag = tag->GetOuter().Get())
            inKeptFont = tag->GetName() == "FONT";
        if (!sized && KeptSizeCodeOf(rest) != 0 && (keptOuter || !inKeptFont))
            fState->sizeCode = 0;
        fState->kept = TKeptTag::Make(fState->kept, "FONT", 0, std::move(rest),
                                      sized ? fState->sizeCode : std::uint8_t(0));
        level.kept = true;
    }
    if (room) {
        if (outer) {
            const char quote = sizeValue.find('"') == std::string::npos ? '"' : '\'';
            AddOuterTag(tagFONT, std::string("<FONT SIZE=") + quote + sizeValue + quote + ">");
            level.outer = true;
        } else if (keptOuter) {
            TOuterTag& added = AddOuterTag(tagFONT, std::move(keptStart));
            added.keptFont = true;
            added.attributes = attributes;
            level.outer = true;
        }
        level.sized = sized;
        fState->fonts.push_back(level);
    }
}

bool Parse::EndsBeforeLink()
{
    // The paragraphs and headings passed on the way, and whether one is open
    // where the walk stops: the link's end tag between them ends the link
    // only, and the FONT stays inside it around what came before. Any other
    // block on the way ends the walk.
    static const std::vector<const char*> kNames = {
        "/FONT",      "FONT", "/A",   "A",       "P",    "H1",      "H2",    "H3",         "H4",
        "H5",         "H6",   "/P",   "/H1",     "/H2",  "/H3",     "/H4",   "/H5",        "/H6",
        "UL",         "OL",   "DL",   "DIR",     "MENU", "LI",      "TABLE", "DIV",        "CENTER",
        "BLOCKQUOTE", "PRE",  "FORM", "ADDRESS", "HR",   "/CENTER", "/DIV",  "/BLOCKQUOTE"};
    constexpr int kFirstStart = 4, kFirstEnd = 11, kFirstOther = 18;
    bool inBlock = false;
    const int first = FirstTagAhead(kNames, false, [&inBlock](int index) {
        if (index < kFirstStart || index >= kFirstOther)
            return true;
        inBlock = index < kFirstEnd;
        return false;
    });
    return first == 0 || (first == 2 && !inBlock);
}

void Parse::BeginHeadingInOuterFont()
{
    const std::vector<TFontLevel>& fonts = fState->fonts;
    auto sized = std::find_if(fonts.rbegin(), fonts.rend(),
                              [](const TFontLevel& open) { return open.sized; });
    const TOuterTag* outer = LastOuterTag(tagFONT);
    if (sized == fonts.rend() || !sized->outer || outer == nullptr || !outer->open ||
        fState->sizeCode == 0)
        return;
    fHeadingInFont = {true, fState->sizeCode, std::size_t(std::distance(sized, fonts.rend()) - 1)};
    fState->sizeCode = 0;
}

void Parse::EndHeadingInOuterFont(TStorageObjectText* text)
{
    if (!fHeadingInFont.active)
        return;
    fHeadingInFont.active = false;
    const std::uint8_t size = fHeadingInFont.size;
    std::vector<TFontLevel>& fonts = fState->fonts;
    if (fonts.size() <= fHeadingInFont.level) {
        // Its end tag inside the heading takes the heading out of it to a
        // browser, which gives the characters before that end tag the
        // FONT's size of their own.
        if (text != nullptr) {
            TStorageObjectText::TCharDataArray& formats = text->GetCharData();
            for (std::size_t i = 0; i + 1 < formats.size(); ++i)
                if (std::as_const(formats)[i].fSizeCode == 0)
                    formats.Change(i, [size](TCharData& data) { data.fSizeCode = size; });
        }
        return;
    }
    // The FONT goes on after the heading, and so do the FONTs the heading
    // left open inside it.
    for (std::size_t i = fHeadingInFont.level + 1; i < fonts.size(); ++i)
        if (fonts[i].sizeBefore == 0)
            fonts[i].sizeBefore = size;
    if (fState->sizeCode == 0)
        fState->sizeCode = size;
}

bool Parse::ReadsBodyBlocks() const
{
    return fState->root != nullptr && fTarget == fState->root;
}

bool Parse::EndsInOpenHeading(const TOuterTag& outer) const
{
    const std::vector<int>& open = fState->openBlocks;
    const std::size_t heading = outer.endsInHeadingAt - 1;
    if (outer.endsInHeadingAt == 0 || heading >= open.size() ||
        !IsHeadingId(OpenBlockId(open[heading])))
        return false;
    for (std::size_t at = heading + 1; at < open.size(); ++at)
        if (open[at] != tagBLOCKQUOTE && open[at] != tagADDRESS)
            return false;
    if (heading >= fOpenBlocksBase)
        return true;
    // Read nested in the heading's reader: only lists, items and forms may
    // stand between, as the look-ahead found the end tag.
    TStorageObject* const root = fState->root;
    if (root == nullptr || fTarget == root)
        return false;
    return OnlyListsAndFormsUpTo(root);
}

bool Parse::OnlyListsAndFormsUpTo(TStorageObject* root) const
{
    for (TStorageObject* target = fTarget; target != root; target = target->GetParent()) {
        if (target == nullptr)
            return false;
        const int kind = target->GetKind();
        if (kind != ekList && kind != ekListItem && kind != ekForm)
            return false;
    }
    return true;
}

bool Parse::MayEndPage() const
{
    TStorageObject* const root = fState->root;
    if (root == nullptr)
        return false;
    if (fTarget == root)
        return true;
    // The end tag of a tag kept around blocks, met in the list or form,
    // takes the list or form out of the tag once it ends, where nothing
    // would be written; one that a browser ends before the element is
    // written before it. Tags still open around it stay open around the
    // rest of the page.
    if (fEndedListFont != nullptr ||
        std::any_of(fState->outerTags.begin(), fState->outerTags.end(),
                    [](const TOuterTag& outer) { return outer.ending && !outer.endsBefore; }))
        return false;
    return OnlyListsAndFormsUpTo(root);
}

std::size_t Parse::OuterTagsInTable() const
{
    const std::size_t size = fState->outerTags.size();
    return fState->tables.empty() ? 0 : std::min(fState->tables.back().outerTags, size);
}

Parse::TOuterTag* Parse::LastOuterTag(int id)
{
    std::vector<TOuterTag>& outer = fState->outerTags;
    for (std::size_t at = outer.size(); at-- > OuterTagsInTable();)
        if (outer[at].id == id)
            return &outer[at];
    return nullptr;
}

Parse::TOuterTag& Parse::AddOuterTag(int id, std::string start)
{
    fState->outerTags.push_back({id, std::move(start), false});
    fState->outerTags.back().blocks = fState->openBlocks.size();
    fState->outerTags.back().center = fCenter != 0 ? fCenterNumber : 0;
    return fState->outerTags.back();
}

bool Parse::InOpenQuotes() const
{
    const std::vector<int>& blocks = fState->openBlocks;
    return !blocks.empty() && fOpenBlocksBase == 0 &&
           std::all_of(blocks.begin(), blocks.end(),
                       [](int block) { return block == tagBLOCKQUOTE; });
}

void Parse::OpenOuterTags(bool textBlock, bool table)
{
    // Only between the body's own blocks, or between those of the block
    // quotes it holds open for the tags begun inside the innermost of them,
    // which end with it. Inside another block kept as a container, or for
    // the tags begun outside the quote, the tags are repeated in each block.
    if (!ReadsBodyBlocks() || (!fState->openBlocks.empty() && !InOpenQuotes()))
        return;
    const std::size_t blocks = fState->openBlocks.size();
    const bool plain = fCenter == 0 && OpenCenters() == 0 && !fHeadingInFont.active;
    // In a CENTER, one begun inside it.
    const bool centered = InOneCenter() && !fHeadingInFont.active;
    const bool innermost = centered || (InCentersOfOne() && !fHeadingInFont.active);
    for (TOuterTag& outer : fState->outerTags) {
        if (outer.open || outer.barred || outer.blocks != blocks)
            continue;
        if (outer.afterList && table) {
            outer.barred = true;
            continue;
        }
        // Inside a quote, one kept for a table stays in the table's cells.
        if (outer.tableOnly && blocks != 0) {
            outer.barred = true;
            continue;
        }
        if (outer.tableOnly && !table) {
            // Its place is before this block, after the tags opened before
            // it, whose start tags a block's text puts into raw HTML of
            // their own before it; that text flushes what is pending first,
            // a container joins it.
            if (outer.deferred)
                continue;
            const std::vector<TStorageObject*>& children = fTarget->GetChildren();
            const bool firstInCenter = centered && outer.center == 0 && !fCenterHasElement &&
                                       children.size() == fCenterChildren && fPending.empty() &&
                                       fOuterStarts.empty();
            outer.barred =
                !(plain || firstInCenter || (innermost && outer.center == fCenterNumber)) ||
                (!textBlock && !fPending.empty());
            if (outer.barred)
                continue;
            outer.deferredBeforeCenter = firstInCenter ? fCenterNumber : 0;
            outer.deferred = true;
            outer.deferredPending = !fPending.empty();
            outer.deferredStarts = textBlock ? fOuterStarts : std::string();
            outer.deferredAt = children.size() + (outer.deferredPending ? 1 : 0) +
                               (outer.deferredStarts.empty() ? 0 : 1);
            outer.deferredAfter = children.empty() ? nullptr : children.back();
            continue;
        }
        if (outer.deferred && !OpenDeferredTag(outer)) {
            outer.barred = true;
            continue;
        }
        if (!outer.deferred) {
            // Before a container that begins a CENTER, a tag begun before
            // that CENTER stays before its start tag.
            const bool beforeCenter = !textBlock && fCenter != 0 && !fCenterHasElement &&
                                      outer.center != fCenterNumber &&
                                      fPending == fPendingBeforeCenter;
            (textBlock ? fOuterStarts : fPending) += outer.start;
            if (beforeCenter)
                fPendingBeforeCenter = fPending;
            // The white space before the table then stands between the
            // start tag and the table, where a start tag between blocks
            // read back drops it.
            if (table)
                fSpaceBefore.clear();
        }
        outer.open = true;
        outer.forBlock = textBlock && !outer.deferred;
    }
}

std::size_t Parse::OuterStartsBeforeCenter() const
{
    if (fCenter == 0 || fCenterHasElement)
        return 0;
    std::size_t length = 0;
    for (const TOuterTag& outer : fState->outerTags) {
        if (!outer.open || !outer.forBlock)
            continue;
        if (outer.center == fCenterNumber ||
            fOuterStarts.compare(length, outer.start.size(), outer.start) != 0)
            break;
        length += outer.start.size();
    }
    return length;
}

bool Parse::OpenDeferredTag(TOuterTag& outer)
{
    std::vector<TStorageObject*>& children = fTarget->GetChildren();
    const std::size_t at = outer.deferredAt;
    const std::size_t raws =
        (outer.deferredPending ? 1 : 0) + (outer.deferredStarts.empty() ? 0 : 1);
    // In a CENTER, only the one it was put off in, which has marked every
    // element since; outside one, none of them may be centred. One begun
    // in a CENTER that raw HTML took has that CENTER open still.
    const bool beforeCenter =
        fCenter != 0 && outer.deferredBeforeCenter == fCenterNumber && at == fCenterChildren;
    const bool inCenter =
        fCenter != 0 && (outer.center == fCenterNumber || beforeCenter) && at >= fCenterChildren;
    // One put off between blocks before the CENTER, with blocks between,
    // stands before them and around the whole CENTER, as written.
    const bool aroundCenter = fCenter != 0 && !inCenter && outer.center == 0 &&
                              outer.deferredBeforeCenter == 0 && at <= fCenterChildren &&
                              InOneCenter() && fCentersOpenInRaw == 0 &&
                              fRawBeforeCenter == nullptr && fCenterChildren <= children.size();
    if ((fCenter != 0 && !inCenter && !aroundCenter) ||
        (fCenter == 0 && outer.center != 0 && fCentersOpenInRaw == 0) ||
        (inCenter ? !(InOneCenter() || (!beforeCenter && InCentersOfOne()))
                  : !aroundCenter && OpenCenters() != 0) ||
        fHeadingInFont.active || at > children.size() || at < raws)
        return false;
    const std::size_t before = at - raws;
    if ((before > 0 && children[before - 1] != outer.deferredAfter) ||
        (before == 0 && outer.deferredAfter != nullptr))
        return false;
    if (!outer.deferredStarts.empty()) {
        // The start tags of the tags opened before it, alone.
        auto* starts = dynamic_cast<TStorageObjectText*>(children[at - 1]);
        if (starts == nullptr || starts->GetParagraphKind() != pkRawHtml ||
            starts->GetText().size() != outer.deferredStarts.size() + 1 ||
            starts->GetText().compare(0, outer.deferredStarts.size(), outer.deferredStarts) != 0)
            return false;
    }
    for (std::size_t k = at; k < children.size(); ++k) {
        const bool centered = inCenter || (aroundCenter && k >= fCenterChildren);
        if (centered ? children[k]->IsCentered() == 0
                     : children[k]->IsCentered() != 0 &&
                           dynamic_cast<TStorageObjectText*>(children[k]) != nullptr)
            return false;
    }
    auto* raw = new TStorageObjectText(fTarget, fView, pkRawHtml, fState->combineStyles);
    TTextChars& chars = raw->GetText();
    TStorageObjectText::TCharDataArray& formats = raw->GetCharData();
    if (inCenter && at == fCenterChildren) {
        // First in the CENTER, it takes the CENTER's start tag, as raw HTML
        // read first in a CENTER does, and the CENTER marks nothing more:
        // its end tag is raw HTML's too.
        // One begun before the CENTER stands before its start tag.
        const std::string center = beforeCenter ? outer.start + CenterStartTag() : CenterStartTag();
        chars.insert(chars.size() - 1, center);
        formats.insert(formats.end() - 1, center.size(), TCharData());
        for (std::size_t k = at; k < children.size(); ++k) {
            children[k]->SetCentered(0);
            children[k]->SetCenterAttributes(std::string());
            children[k]->SetJoinsCenter(false);
        }
        fCenter = 0;
        fCenterHasElement = false;
        fCenterAttributes.clear();
        fRawBeforeCenter = nullptr;
        ++fCentersOpenInRaw;
    } else if (inCenter) {
        // It goes on in the pair of the elements before it.
        raw->SetCentered(fCenter);
        raw->SetCenterAttributes(fCenterAttributes);
        raw->SetJoinsCenter(true);
    }
    if (!beforeCenter) {
        chars.insert(chars.size() - 1, outer.start);
        formats.insert(formats.end() - 1, outer.start.size(), TCharData());
    }
    children.insert(children.begin() + std::ptrdiff_t(at), raw);
    if (aroundCenter)
        ++fCenterChildren;
    // The places of the others move with the children after it; one of the
    // same place is inside this one and opens after it.
    for (TOuterTag& other : fState->outerTags) {
        if (&other == &outer || !other.deferred || other.open || other.deferredAt < at)
            continue;
        if (other.deferredAt == at) {
            other.deferredAfter = raw;
            other.deferredPending = false;
            other.deferredStarts.clear();
        }
        ++other.deferredAt;
    }
    return true;
}

void Parse::BarOuterTags()
{
    for (TOuterTag& outer : fState->outerTags)
        outer.barred = true;
}

void Parse::EndOpenOuterTags()
{
    std::vector<TOuterTag>& outer = fState->outerTags;
    // Behind a block quote or another container the page leaves open they
    // stay open too, as the end of the page ends them all: their end tags
    // there would read back before the container.
    if (!fState->openBlocks.empty()) {
        outer.clear();
        return;
    }
    // In standards mode, where no table keeps a record of the tags around
    // it, inside a table the page leaves open they all stay open: an end
    // tag written in its cell would end nothing read back, where its tag
    // began outside the cell, and the tag would end later.
    // Those ended inside a heading the page leaves open still end after it,
    // as after its written end tag, which reads back before them.
    if (fState->tables.empty() && fState->tablesOpen > 0) {
        EndOuterTagsAfterNested();
        outer.clear();
        return;
    }
    // Inside a table the page leaves open, a browser ignores the end tag of
    // a tag around the table: read back, it would end the tag later. So
    // would the reader, for a tag around the innermost table left open,
    // where the end of the page stands.
    const std::size_t around =
        fState->tables.empty() ? 0 : std::min(fState->tables.back().outerTags, outer.size());
    // One whose start tag is the last of the raw HTML waiting wraps
    // nothing: read back, that pair would be none, and it goes.
    for (std::size_t at = outer.size(); at-- > around;) {
        if (!outer[at].open)
            continue;
        const std::string& start = outer[at].start;
        if (fPending.size() >= start.size() &&
            fPending.compare(fPending.size() - start.size(), start.size(), start) == 0) {
            fPending.erase(fPending.size() - start.size());
            continue;
        }
        fPending += std::string("</") +
                    (outer[at].id == tagFONT ? "FONT" : StyleTagName(StyleBitOf(outer[at].id))) +
                    ">";
    }
    outer.clear();
}

bool Parse::EndsOnlyOutsideTable(std::uint32_t bit) const
{
    const TTableFrame& table = fState->tables.back();
    const std::vector<TStyleLevel>& styles = fState->styles;
    for (std::size_t i = styles.size(); i-- > table.styles;)
        if (styles[i].bit == bit)
            return false;
    return (table.style & bit) != 0 ||
           std::any_of(styles.begin(), styles.begin() + std::ptrdiff_t(table.styles),
                       [bit](const TStyleLevel& open) { return open.bit == bit; });
}

bool Parse::EndsAfterNested(int id)
{
    const TOuterTag* outer = LastOuterTag(id);
    return outer != nullptr && EndsAfterNested(*outer);
}

bool Parse::EndsAfterNested(const TOuterTag& outer) const
{
    return outer.open && (outer.inner == 0 || outer.ending) &&
           (!ReadsBodyBlocks() || !fState->openBlocks.empty()) && !BegunInQuote(outer);
}

void Parse::TakeQuoteTagsOutward(std::size_t fontsFrom, std::size_t stylesFrom,
                                 const TKeptTagRef& keptBefore, bool readsBackAround)
{
    std::vector<TFontLevel>& fonts = fState->fonts;
    const std::vector<TStyleLevel>& styles = fState->styles;
    if (!ReadsBodyBlocks() || !InOpenQuotes() || fonts.size() < fontsFrom ||
        styles.size() < stylesFrom ||
        fState->outerTags.size() + (fonts.size() - fontsFrom) + (styles.size() - stylesFrom) >
            std::size_t(kMaxKeptDepth) ||
        !fState->tables.empty())
        return;
    // Only FONTs and style tags that nest unchanged: the kept tags made
    // since are then those of the ones with attributes, innermost last.
    // A FONT of a size alone made a kept tag only inside another kept tag,
    // and reads back so once written only when that one is written around
    // it too: one taken out with it, or a FONT standing open around the
    // quote as its kept tag.
    const TOuterTag* const around = LastOuterTag(tagFONT);
    const bool keptAround = keptBefore.Get() != nullptr && around != nullptr && around->open &&
                            around->keptFont && keptBefore->GetName() == "FONT" &&
                            keptBefore->GetAttributes() == around->attributes;
    std::vector<const TKeptTag*> kept;
    for (const TKeptTag* tag = fState->kept.Get(); tag != keptBefore.Get();
         tag = tag->GetOuter().Get()) {
        if (tag == nullptr)
            return;
        kept.insert(kept.begin(), tag);
    }
    // A kept FONT of a size alone may have only FONTs of a size alone
    // inside it: the writer follows each size the raw HTML around the text
    // holds open, so their start tags there give the characters their
    // sizes, innermost last, and a browser sizes the blocks by the last.
    for (std::size_t k = 0; k < kept.size(); ++k)
        if (kept[k]->GetAttributes().empty() &&
            (kept[k]->GetName() != "FONT" || kept[k]->GetSizeCode() == 0 ||
             (k == 0 && !keptAround) ||
             std::any_of(kept.begin() + std::ptrdiff_t(k) + 1, kept.end(),
                         [&](const TKeptTag* inner) {
                             return inner->GetName() == "FONT" &&
                                    (!inner->GetAttributes().empty() || inner->GetSizeCode() == 0);
                         })))
            return;
    // A FONT inside an outer one reads back as its own only before such a
    // block too.
    if (fonts.size() > fontsFrom && around != nullptr && !readsBackAround)
        return;
    std::size_t keptCount = 0;
    for (std::size_t i = fontsFrom; i < fonts.size(); ++i) {
        if (!fonts[i].sized && !fonts[i].kept)
            return;
        keptCount += fonts[i].kept ? 1 : 0;
    }
    for (std::size_t i = stylesFrom; i < styles.size(); ++i) {
        if (NestingStyleId(styles[i].bit) == tagNONE ||
            LastOuterTag(NestingStyleId(styles[i].bit)) != nullptr ||
            (styles[i].kept && !readsBackAround))
            return;
        keptCount += styles[i].kept ? 1 : 0;
    }
    if (keptCount != kept.size())
        return;
    // Each kept tag is that of the next tag with attributes in the order
    // read. A FONT of a size that made none inside a kept tag (one like
    // the FONT around it) would read back as one that makes one.
    {
        std::size_t next = 0;
        std::size_t i = fontsFrom;
        std::size_t k = stylesFrom;
        bool inKept = keptBefore.Get() != nullptr;
        while (i < fonts.size() || k < styles.size()) {
            const bool style =
                k < styles.size() && (i == fonts.size() || styles[k].order < fonts[i].order);
            const bool hasKept = style ? styles[k].kept : fonts[i].kept;
            if (hasKept &&
                (kept[next++]->GetName() != (style ? StyleTagName(styles[k].bit) : "FONT") ||
                 (style && kept[next - 1]->GetStyleBit() != styles[k].bit)))
                return;
            if (!style && !hasKept && inKept)
                return;
            inKept = inKept || hasKept;
            ++(style ? k : i);
        }
    }
    // In the order read.
    std::size_t nextKept = 0;
    std::size_t i = fontsFrom;
    std::size_t k = stylesFrom;
    while (i < fonts.size() || k < styles.size()) {
        if (k < styles.size() && (i == fonts.size() || styles[k].order < fonts[i].order)) {
            const std::string name = StyleTagName(styles[k].bit);
            if (styles[k].kept)
                AddOuterTag(NestingStyleId(styles[k].bit),
                            "<" + name + " " + kept[nextKept++]->GetAttributes() + ">");
            else
                AddOuterTag(NestingStyleId(styles[k].bit), "<" + name + ">");
            ++k;
            continue;
        }
        const std::uint8_t size = i + 1 < fonts.size() ? fonts[i + 1].sizeBefore : fState->sizeCode;
        if (fonts[i].kept) {
            const TKeptTag* tag = kept[nextKept++];
            const std::uint8_t own = tag->GetSizeCode();
            // One of a size alone is written as the kept tags of the
            // characters inside it write it.
            const std::string& attributes = tag->GetAttributes();
            TOuterTag& added = AddOuterTag(
                tagFONT, own == 0 ? "<FONT " + attributes + ">"
                         : attributes.empty()
                             ? "<FONT SIZE = \"" + SizeCodeText(own) + "\">"
                             : "<FONT SIZE = \"" + SizeCodeText(own) + "\" " + attributes + ">");
            added.keptFont = true;
            added.attributes = tag->GetAttributes();
        } else {
            AddOuterTag(tagFONT, "<FONT SIZE=\"" + SizeCodeText(size) + "\">");
        }
        fonts[i].outer = true;
        ++i;
    }
}

bool Parse::BegunInQuote(const TOuterTag& outer) const
{
    return outer.blocks != 0 && outer.blocks == fState->openBlocks.size() && InOpenQuotes();
}

void Parse::EndOuterTagsInQuotes(std::size_t index)
{
    std::vector<TOuterTag>& outer = fState->outerTags;
    for (std::size_t at = outer.size(); at-- > 0;) {
        TOuterTag& tag = outer[at];
        if (tag.blocks <= index)
            continue;
        // One whose end tag came in a list or a form inside the quote ends
        // here, once: waiting for the end of the blocks around that element,
        // it would be ended again after the quote.
        if (tag.ending && tag.open) {
            EndOuterTagAt(at);
            continue;
        }
        // Its format goes on after the quote, where a browser opens it again
        // in each block.
        if (tag.open)
            fPending += std::string("</") +
                        (tag.id == tagFONT ? "FONT" : StyleTagName(StyleBitOf(tag.id))) + ">";
        tag.open = false;
        tag.barred = true;
        tag.blocks = index;
    }
}

void Parse::EndOuterTagsAfterNested()
{
    std::vector<TOuterTag>& outer = fState->outerTags;
    // Those around an open table end after it.
    // The tags still open inside one end first, so that its end tag does
    // not stand inside them, and open again around the next block.
    for (std::size_t at = outer.size(); at-- > OuterTagsInTable();)
        if (outer[at].ending && fState->openBlocks.empty()) {
            EndInnerOuterTags(fPending,
                              std::make_reverse_iterator(outer.begin() + std::ptrdiff_t(at) + 1));
            EndOuterTagAt(at);
        }
}

void Parse::EndOuterTagsEndedInTable()
{
    // Waiting for the blocks around them, they would stay open past the
    // table, whose end a browser ends them at, and take the text after it.
    std::vector<TOuterTag>& outer = fState->outerTags;
    if (fState->tables.empty()) {
        for (std::size_t at = outer.size(); at-- > 0;)
            if (outer[at].ending && outer[at].open && outer[at].endedByCell) {
                EndInnerOuterTags(
                    fPending, std::make_reverse_iterator(outer.begin() + std::ptrdiff_t(at) + 1));
                EndOuterTagAt(at);
            }
        return;
    }
    for (std::size_t at = outer.size(); at-- > OuterTagsInTable();)
        if (outer[at].ending && outer[at].open) {
            EndInnerOuterTags(fPending,
                              std::make_reverse_iterator(outer.begin() + std::ptrdiff_t(at) + 1));
            EndOuterTagAt(at);
        }
}

void Parse::EndOuterTagsBeforeNested(TStorageObject* element)
{
    std::vector<TOuterTag>& outer = fState->outerTags;
    if (fTarget == nullptr)
        return;
    // The tags that end here, innermost first.
    std::vector<std::size_t> ending;
    for (std::size_t at = outer.size(); at-- > OuterTagsInTable();)
        if (outer[at].ending && outer[at].endsBefore)
            ending.push_back(at);
    if (ending.empty())
        return;
    // The tags whose start tags were written, from the first that ends here
    // on, in order.
    std::vector<std::size_t> written;
    for (std::size_t at = ending.back(); at < outer.size(); ++at)
        if (outer[at].open)
            written.push_back(at);
    const auto endsHere = [&](std::size_t at) { return outer[at].ending && outer[at].endsBefore; };
    const auto removeEnding = [&]() {
        for (std::size_t at : ending)
            outer.erase(outer.begin() + std::ptrdiff_t(at));
    };
    std::vector<TStorageObject*>& children = fTarget->GetChildren();
    auto place = std::find(children.rbegin(), children.rend(), element);
    if (place == children.rend()) {
        removeEnding();
        return;
    }
    const auto index = std::ptrdiff_t(children.rend() - place) - 1;
    auto* before =
        index > 0 ? dynamic_cast<TStorageObjectText*>(children[std::size_t(index) - 1]) : nullptr;
    if (before != nullptr && before->GetParagraphKind() != pkRawHtml)
        before = nullptr;
    // Start tags that the element follows with nothing between but start
    // tags of other such tags wrap nothing: those that end here go, as a
    // pair around nothing would read back as none. The longest such run of
    // start tags that ends the raw HTML before the element counts.
    std::vector<bool> retracted(outer.size(), false);
    if (before != nullptr) {
        TTextChars& chars = before->GetText();
        std::size_t end = chars.size() - 1;
        while (end > 0 && IsSpace(static_cast<unsigned char>(chars[end - 1])))
            --end;
        // Begun before a CENTER that begins with the element, they stand
        // before its start tag, which stays.
        std::size_t beforeCenter = end;
        const std::size_t opener = end > 0 ? chars.rfind('<', end - 1) : std::string::npos;
        if (opener != std::string::npos && chars[end - 1] == '>' &&
            chars.compare(opener, 7, "<CENTER") == 0 &&
            (chars[opener + 7] == '>' || chars[opener + 7] == ' '))
            beforeCenter = opener;
        for (std::size_t first = 0; first < written.size(); ++first) {
            std::string run;
            for (std::size_t k = first; k < written.size(); ++k)
                run += outer[written[k]].start;
            if (end >= run.size() && chars.compare(end - run.size(), run.size(), run) == 0) {
            } else if (beforeCenter != end && beforeCenter >= run.size() &&
                       chars.compare(beforeCenter - run.size(), run.size(), run) == 0) {
                end = beforeCenter;
            } else {
                continue;
            }
            TStorageObjectText::TCharDataArray& formats = before->GetCharData();
            std::size_t from = end;
            for (std::size_t k = written.size(); k-- > first;) {
                const std::string& start = outer[written[k]].start;
                from -= start.size();
                if (!endsHere(written[k]))
                    continue;
                chars.erase(from, start.size());
                formats.erase(formats.begin() + std::ptrdiff_t(from),
                              formats.begin() + std::ptrdiff_t(from + start.size()));
                retracted[written[k]] = true;
            }
            break;
        }
    }
    const auto endTag = [&](std::size_t at) {
        const int id = outer[at].id;
        return std::string("</") + (id == tagFONT ? "FONT" : StyleTagName(StyleBitOf(id))) + ">";
    };
    // A tag that stays open between two whose end tags are written ends
    // before the outer one and opens again after it: written inside it, the
    // outer end tag would end it too, and read back it would open again
    // only after the element.
    std::size_t innermostEnd = outer.size();
    std::size_t outermostEnd = outer.size();
    for (std::size_t at : ending)
        if (!retracted[at]) {
            if (innermostEnd == outer.size())
                innermostEnd = at;
            outermostEnd = at;
        }
    std::string ends;
    std::string reopened;
    for (std::size_t at = outer.size(); at-- > ending.back();) {
        if (endsHere(at)) {
            if (!retracted[at])
                ends += endTag(at);
        } else if (outer[at].open && at > outermostEnd && at < innermostEnd) {
            ends += endTag(at);
            reopened.insert(0, outer[at].start);
        }
    }
    ends += reopened;
    // The start tags written after the innermost tag whose end tag is
    // written, of tags that stay open.
    std::string startsKept;
    std::string endsKept; // their end tags, innermost first
    // A style tag of no attributes among them, like one still open outside
    // all the tags that end here, reads back as held in that one once it
    // opens again there: a browser's copy of it is then bold inside bold.
    // It opens again as that one's count, and its start tag is left out.
    std::string startsNotHeld;
    std::vector<std::pair<std::size_t, std::size_t>> held; // its index, the like one's
    for (std::size_t k = written.size(); k-- > 0;) {
        if (endsHere(written[k]) && !retracted[written[k]])
            break;
        if (!endsHere(written[k])) {
            const TOuterTag& tag = outer[written[k]];
            startsKept.insert(0, tag.start);
            endsKept += endTag(written[k]);
            std::size_t like = ending.back();
            if (tag.id != tagFONT && tag.start.find(' ') == std::string::npos)
                while (like-- > OuterTagsInTable() &&
                       !(outer[like].id == tag.id && outer[like].start == tag.start &&
                         outer[like].open && !outer[like].ending && !outer[like].tableOnly &&
                         outer[like].inner < kMaxKeptDepth))
                    ;
            if (like < ending.back() && like >= OuterTagsInTable())
                held.emplace_back(written[k], like);
            else
                startsNotHeld.insert(0, tag.start);
        }
    }
    const auto takeHeld = [&] {
        for (const auto& [at, like] : held) {
            ++outer[like].inner;
            const auto before = std::count_if(ending.begin(), ending.end(),
                                              [at = at](std::size_t end) { return end < at; });
            outer.erase(outer.begin() + std::ptrdiff_t(at) - before);
        }
        startsKept = startsNotHeld;
    };
    removeEnding();
    if (ends.empty()) {
        TTextChars& chars = before->GetText();
        bool blank = true;
        for (std::size_t i = 0; i + 1 < chars.size(); ++i)
            blank = blank && IsSpace(static_cast<unsigned char>(chars[i]));
        if (blank) {
            if (fRawBeforeCenter == before)
                fRawBeforeCenter = nullptr;
            for (TOuterCenter& center : fOuterCenters)
                if (center.rawBefore == before)
                    center.rawBefore = nullptr;
            children.erase(children.begin() + (index - 1));
            delete before;
        } else {
            CenterAfterRetractedStarts(before, element);
        }
        return;
    }
    // Written back they follow the raw HTML before the element, and read
    // back they join it. Not a CENTER's end tag, which reads back as an
    // element's last, with them apart from it, nor a comment.
    if (before != nullptr && before->GetText().size() + ends.size() < std::size_t(kMaxRunLength) &&
        !RawEndsWith(before->GetText(), "</CENTER>") && !RawEndsWith(before->GetText(), "-->")) {
        TTextChars& chars = before->GetText();
        // Before the start tags of tags opened after them, as they read
        // back: a browser opens those again after the end tags. Those open
        // since blocks before end first, and open again after them, so that
        // each end tag ends its own tag.
        std::size_t at = chars.size() - 1;
        std::size_t end = at;
        while (end > 0 && IsSpace(static_cast<unsigned char>(chars[end - 1])))
            --end;
        if (!startsKept.empty() && end >= startsKept.size() &&
            chars.compare(end - startsKept.size(), startsKept.size(), startsKept) == 0) {
            at = end - startsKept.size();
        } else if (!startsKept.empty()) {
            takeHeld();
            ends = endsKept + ends + startsKept;
        }
        chars.insert(at, ends);
        TStorageObjectText::TCharDataArray& formats = before->GetCharData();
        formats.insert(formats.begin() + std::ptrdiff_t(at), ends.size(), TCharData());
        return;
    }
    // So here, where no raw HTML stands before the element.
    if (!startsKept.empty()) {
        takeHeld();
        ends = endsKept + ends + startsKept;
    }
    auto* raw = new TStorageObjectText(fTarget, fView, pkRawHtml, fState->combineStyles);
    TTextChars& chars = raw->GetText();
    chars.insert(chars.size() - 1, ends);
    TStorageObjectText::TCharDataArray& formats = raw->GetCharData();
    formats.insert(formats.end() - 1, ends.size(), TCharData());
    children.insert(children.begin() + index, raw);
}

void Parse::CenterAfterRetractedStarts(TStorageObjectText* before, TStorageObject* element)
{
    // Only the start tag of a CENTER the raw HTML took is left before the
    // element: read back, that CENTER marks the element and writes its own
    // pair, and so it does now. The raw HTML after the element goes on in
    // that pair.
    if (fCentersOpenInRaw == 0 || fCenter != 0)
        return;
    const TTextChars& chars = before->GetText();
    std::size_t end = chars.size() - 1;
    while (end > 0 && IsSpace(static_cast<unsigned char>(chars[end - 1])))
        --end;
    constexpr std::size_t kOpener = 7; // "<CENTER"
    if (end <= kOpener || chars.compare(0, kOpener, "<CENTER") != 0 || chars[end - 1] != '>' ||
        chars.find('>') != end - 1 || chars.find('<', 1) != std::string::npos)
        return;
    const char after = chars[kOpener];
    if (after != '>' && after != ' ')
        return;
    std::string attributes =
        after == '>'
            ? std::string()
            : std::string(std::string_view(chars).substr(kOpener + 1, end - 1 - (kOpener + 1)));
    std::vector<TStorageObject*>& children = fTarget->GetChildren();
    const auto place = std::find(children.begin(), children.end(), before);
    if (place == children.end())
        return;
    for (TOuterCenter& center : fOuterCenters)
        if (center.rawBefore == before)
            center.rawBefore = nullptr;
    children.erase(place);
    delete before;
    --fCentersOpenInRaw;
    fCenter = 1;
    fCenterNumber = ++fState->centersNumbered;
    fCenterAttributes = std::move(attributes);
    fCenterHasElement = false;
    fRawBeforeCenter = nullptr;
    fCenterChildren =
        std::size_t(std::find(children.begin(), children.end(), element) - children.begin());
    CenterElement(element);
}

void Parse::EndOuterTagAt(std::size_t at)
{
    std::vector<TOuterTag>& outer = fState->outerTags;
    const int id = outer[at].id;
    const char* name = id == tagFONT ? "FONT" : StyleTagName(StyleBitOf(id));
    fPending += std::string("</") + name + ">";
    const bool holdsKept = outer[at].holdsKept;
    outer.erase(outer.begin() + std::ptrdiff_t(at));
    if (id == tagFONT) {
        // Its level is the innermost outer one; a FONT left open above it
        // goes back to the size before it.
        std::vector<TFontLevel>& fonts = fState->fonts;
        auto level = std::find_if(fonts.rbegin(), fonts.rend(),
                                  [](const TFontLevel& open) { return open.outer; });
        if (level == fonts.rend())
            return;
        if (level == fonts.rbegin())
            fState->sizeCode = level->sizeBefore;
        else
            std::prev(level)->sizeBefore = level->sizeBefore;
        // Its kept tag goes with it while it is the innermost kept FONT.
        if (level->kept &&
            std::none_of(fonts.rbegin(), level, [](const TFontLevel& inner) { return inner.kept; }))
            fState->kept = TKeptTag::Without(fState->kept, "FONT");
        fonts.erase(std::next(level).base());
        return;
    }
    if (holdsKept)
        fState->kept = TKeptTag::Without(fState->kept, name);
    const std::uint32_t bit = StyleBitOf(id);
    if (LastOuterTag(id) == nullptr &&
        std::none_of(fState->styles.begin(), fState->styles.end(),
                     [bit](const TStyleLevel& open) { return open.bit == bit && open.kept; }))
        fState->style &= ~bit;
}

bool Parse::EndBeforeOpenQuote(std::size_t at, const char* name)
{
    std::vector<TOuterTag>& outer = fState->outerTags;
    const std::vector<int>& blocks = fState->openBlocks;
    const TSharedState::TQuoteStart& quote = fState->quoteStart;
    // From the reader of a list or a form inside the quote too: a browser
    // ends the tag before the outermost quote whatever that quote holds.
    const bool nested = !ReadsBodyBlocks() && fState->root != nullptr &&
                        fState->blocksAroundNested > 0 && fCenter == 0 && OpenCenters() == 0;
    if (!quote.valid || !(nested || (ReadsBodyBlocks() && fOpenBlocksBase == 0)) ||
        blocks.empty() || !fState->tables.empty() || !outer[at].open || outer[at].forBlock ||
        fHeadingInFont.active || outer[at].blocks != 0 ||
        std::any_of(blocks.begin(), blocks.end(),
                    [](int block) { return block != tagBLOCKQUOTE; }) ||
        std::any_of(outer.begin() + std::ptrdiff_t(at) + 1, outer.end(),
                    [](const TOuterTag& inner) { return inner.open && inner.blocks == 0; }))
        return false;
    // The quote's start tag: in the raw HTML of a child, or still pending.
    std::size_t place = std::string::npos;
    std::size_t skip = quote.before;
    auto find = [&](std::string_view text, std::size_t length) {
        for (std::size_t from = text.find(quote.tag); from != std::string::npos && from < length;
             from = text.find(quote.tag, from + 1)) {
            if (skip == 0) {
                place = from;
                return true;
            }
            --skip;
        }
        return false;
    };
    TStorageObjectText* holder = nullptr;
    TSOLayout* const body = nested ? fState->root : fTarget;
    std::vector<TStorageObject*>& children = body->GetChildren();
    for (std::size_t k = quote.children; k < children.size() && holder == nullptr; ++k) {
        auto* raw = dynamic_cast<TStorageObjectText*>(children[k]);
        if (raw != nullptr && raw->GetParagraphKind() == pkRawHtml &&
            find(raw->GetText(), raw->GetText().size() - 1))
            holder = raw;
    }
    if (holder == nullptr && (nested || !find(fPending, fPending.size())))
        return false;
    const std::string_view chars =
        holder != nullptr ? std::string_view(holder->GetText()) : std::string_view(fPending);
    const std::string& start = outer[at].start;
    std::size_t end = place;
    // CENTER start tags kept as raw HTML between it and the quote hold
    // nothing of it either: a pair around a CENTER's start reads back as none.
    for (;;) {
        while (end > 0 && IsSpace(static_cast<unsigned char>(chars[end - 1])))
            --end;
        const std::size_t opener =
            end > 0 && chars[end - 1] == '>' ? chars.rfind('<', end - 1) : std::string::npos;
        if (opener == std::string::npos || !StartsWithNoCase(chars, opener, "<CENTER") ||
            (opener + 7 < end - 1 && !IsSpace(static_cast<unsigned char>(chars[opener + 7]))))
            break;
        end = opener;
    }
    if (end >= start.size() && chars.compare(end - start.size(), start.size(), start) == 0) {
        // It wraps nothing: it goes, as a pair around nothing would read
        // back as none.
        const std::size_t from = end - start.size();
        if (holder != nullptr)
            holder->GetText().erase(from, start.size());
        else
            fPending.erase(from, start.size());
        if (holder != nullptr) {
            TStorageObjectText::TCharDataArray& formats = holder->GetCharData();
            formats.erase(formats.begin() + std::ptrdiff_t(from),
                          formats.begin() + std::ptrdiff_t(from + start.size()));
        }
        outer.erase(outer.begin() + std::ptrdiff_t(at));
        return true;
    }
    // Its end tag is raw HTML of its own, joined to what stands before the
    // quote, as an end tag between blocks reads back; a CENTER's pair
    // would hold the two otherwise. Split from the raw HTML that holds the
    // quote's start tag, it stays in that HTML's CENTER pair.
    if (holder == nullptr && fCenter != 0)
        return false;
    const std::string endTag = std::string("</") + name + ">";
    if (holder == nullptr) {
        std::string rest = fPending.substr(place);
        fPending.resize(place);
        fPending += endTag;
        FlushPending();
        fPending = std::move(rest);
    } else {
        auto* before = new TStorageObjectText(body, fView, pkRawHtml);
        TTextChars& text = before->GetText();
        text.insert(text.size() - 1, chars.substr(0, place));
        text.insert(text.size() - 1, endTag);
        TStorageObjectText::TCharDataArray& formats = before->GetCharData();
        formats.insert(formats.end() - 1, place + endTag.size(), TCharData());
        holder->GetText().erase(0, place);
        TStorageObjectText::TCharDataArray& held = holder->GetCharData();
        held.erase(held.begin(), held.begin() + std::ptrdiff_t(place));
        FitToLength(*before);
        if (holder->IsCentered() != 0) {
            before->SetCentered(holder->IsCentered());
            before->SetCenterAttributes(holder->GetCenterAttributes());
            before->SetJoinsCenter(holder->JoinsCenter());
            holder->SetJoinsCenter(true);
        }
        children.insert(std::find(children.begin(), children.end(), holder), before);
    }
    outer.erase(outer.begin() + std::ptrdiff_t(at));
    return true;
}

bool Parse::EndsOpenOuterTag(int id) const
{
    if (id < EndTagId(tagA))
        return false;
    // A FONT end tag ends the innermost FONT, which may be one inside the
    // outer one: the text goes on through it, as it reads back once written.
    if (id == EndTagId(tagFONT) &&
        (fState->fonts.empty() || !fState->fonts.back().outer || FontOpenBeforeCell()))
        return false;
    if (id != EndTagId(tagFONT) && StyleOpenBeforeCell(StyleBitOf(id - kEndTagOffset)))
        return false;
    const std::vector<TOuterTag>& outer = fState->outerTags;
    for (std::size_t at = outer.size(); at-- > OuterTagsInTable();)
        if (outer[at].id == id - kEndTagOffset)
            return outer[at].open && outer[at].inner == 0 && !outer[at].ending;
    return false;
}

void Parse::EndInnerOuterTags(std::string& ends, std::vector<TOuterTag>::reverse_iterator at)
{
    std::vector<TOuterTag>& outer = fState->outerTags;
    const TOuterTag* const ending = &*at;
    for (auto inner = outer.rbegin(); inner != at; ++inner)
        if (inner->open && !inner->forBlock) {
            ends += std::string("</") +
                    (inner->id == tagFONT ? "FONT" : StyleTagName(StyleBitOf(inner->id))) + ">";
            inner->open = false;
            // Its start tag went before the blocks it was put off for; opened
            // again, it opens where the text then stands, after this end tag.
            inner->deferred = false;
            inner->ended = true;
        }
    // Inside another open tag of its name its start tag would read back as
    // no outer tag: it opens nowhere again, and the blocks after it repeat
    // it. Those this end tag ends as well open again one inside the other.
    for (auto inner = outer.rbegin(); inner != at; ++inner) {
        if (!inner->ended)
            continue;
        inner->ended = false;
        const TOuterTag* const self = &*inner;
        inner->barred =
            std::any_of(static_cast<const TOuterTag*>(outer.data()), self,
                        [ending, self](const TOuterTag& other) {
                            return &other != ending && other.open && other.id == self->id;
                        });
        inner->endedInLike = inner->barred;
    }
}

void Parse::JoinLikeTagsEndedInside()
{
    std::vector<TOuterTag>& tags = fState->outerTags;
    std::vector<TStyleLevel>& styles = fState->styles;
    for (std::size_t at = tags.size(); at-- > 0;) {
        TOuterTag& ended = tags[at];
        // Besides one ended by the end tag of a tag outside it, one no table
        // opened yet, once the end tag of the tag between it and the like
        // one leaves it right inside that one.
        const bool unopened = !ended.endedInLike && !ended.open && at + 1 == tags.size() &&
                              !styles.empty() && styles.back().bit == StyleBitOf(ended.id);
        if (!ended.endedInLike && !unopened)
            continue;
        ended.endedInLike = false;
        // Its characters write its kept tag again right inside the like one
        // kept open around a table, where it reads back as that one.
        std::size_t like = at;
        while (like-- > 0 && !(tags[like].id == ended.id && tags[like].open))
            ;
        if (like == std::size_t(-1) || !tags[like].tableOnly || tags[like].start != ended.start ||
            !ended.tableOnly || !fState->kept)
            continue;
        const std::uint32_t bit = StyleBitOf(ended.id);
        const char* name = StyleTagName(bit);
        const TKeptTag* inner = fState->kept.Get();
        const TKeptTag* outer = inner->GetOuter().Get();
        auto level = std::find_if(styles.rbegin(), styles.rend(),
                                  [bit](const TStyleLevel& open) { return open.bit == bit; });
        if (outer == nullptr || level == styles.rend() || !level->kept ||
            !EqualsNoCase(inner->GetName(), name) || outer->GetName() != inner->GetName() ||
            outer->GetAttributes() != inner->GetAttributes())
            continue;
        fState->kept = TKeptTag::Without(fState->kept, name);
        level->kept = false;
        if (tags[like].inner < kMaxKeptDepth) {
            ++tags[like].inner;
            level->joined = true;
        }
        tags.erase(tags.begin() + std::ptrdiff_t(at));
        return;
    }
    // One begun in a block and counted inside the like one, that kept a tag
    // of its own only for the tag between them, is that one again too.
    if (styles.empty() || !styles.back().kept || !fState->kept)
        return;
    const char* name = StyleTagName(styles.back().bit);
    const TKeptTag* inner = fState->kept.Get();
    const TKeptTag* outer = inner->GetOuter().Get();
    const TOuterTag* like = LastOuterTag(NestingStyleId(styles.back().bit));
    if (outer == nullptr || like == nullptr || !like->open || !like->tableOnly ||
        like->inner == 0 || !EqualsNoCase(inner->GetName(), name) ||
        outer->GetName() != inner->GetName() || outer->GetAttributes() != inner->GetAttributes() ||
        like->start != "<" + inner->GetName() + " " + inner->GetAttributes() + ">")
        return;
    fState->kept = TKeptTag::Without(fState->kept, name);
    styles.back().kept = false;
}

void Parse::EndOuterTag(int id, const char* name, bool inBlock)
{
    std::vector<TOuterTag>& outer = fState->outerTags;
    TOuterTag* last = LastOuterTag(id);
    if (last == nullptr)
        return;
    // After one that already ends after the element it came in, the end
    // tag is the next one's of the name outside it, as a browser's second
    // end tag ends that one too, and a third the one outside that.
    TOuterTag* const first = outer.data() + OuterTagsInTable();
    for (TOuterTag* before = last; last->ending && last->open && before-- > first;)
        if (before->id == id)
            last = before;
    const auto at = std::make_reverse_iterator(outer.begin() + (last - outer.data()) + 1);
    if (at->inner > 0) {
        --at->inner;
        return;
    }
    if (at->ending)
        return;
    if (EndsInOpenHeading(*at)) {
        // In a block of the heading it stays at its place in the text.
        (inBlock ? fOuterEndInText : fPending) += std::string("</") + name + ">";
        outer.erase(std::next(at).base());
        return;
    }
    if (EndBeforeOpenQuote(std::size_t(std::next(at).base() - outer.begin()), name))
        return;
    if (EndsAfterNested(*at)) {
        at->ending = true;
        at->endedByCell = fEndingCell;
        at->endsBefore = !ReadsBodyBlocks() && (fState->blocksAroundNested == 0 ||
                                                at->blocks == fState->blocksAroundNested);
        return;
    }
    // Inside a block, the end tag takes the block out of the tag to a
    // browser: it goes before the block's text, and a tag kept open for
    // that very block wraps nothing.
    if (at->reopened && inBlock) {
        const std::size_t from = fOuterReopens.rfind(at->start);
        if (from != std::string::npos)
            fOuterReopens.erase(from, at->start.size());
    } else if (at->forBlock && inBlock) {
        const std::size_t from = fOuterStarts.rfind(at->start);
        if (from != std::string::npos)
            fOuterStarts.erase(from, at->start.size());
    } else if (at->open && inBlock) {
        // A FONT kept open inside it goes on around the block to a browser,
        // which sizes the block by it: it opens again right after the end
        // tag, before the block, and stays open around the blocks after it.
        std::vector<std::size_t> fonts;
        if (fCenter == 0 && OpenCenters() == 0)
            for (std::size_t k = std::size_t(std::next(at).base() - outer.begin()) + 1;
                 k < outer.size(); ++k)
                if (outer[k].id == tagFONT && outer[k].open && !outer[k].forBlock)
                    fonts.push_back(k);
        EndInnerOuterTags(fOuterEnds, at);
        fOuterEnds += std::string("</") + name + ">";
        for (std::size_t k : fonts) {
            // One of a size alone reads back as one of its own inside a
            // like tag open around the blocks too.
            if (outer[k].barred && !outer[k].keptFont) {
                outer[k].barred = false;
                outer[k].endedInLike = false;
            }
            if (!outer[k].barred) {
                fOuterReopens += outer[k].start;
                outer[k].open = true;
                outer[k].reopened = true;
            }
        }
    } else if (at->open) {
        // Between blocks, the white space before it stays as written, as it
        // does between other tags kept as raw HTML.
        if (!inBlock && !fPending.empty())
            fPending += fSpaceBefore;
        if (!inBlock)
            fSpaceBefore.clear();
        const std::size_t from = std::size_t(std::next(at).base() - outer.begin()) + 1;
        EndInnerOuterTags(fPending, at);
        fPending += std::string("</") + name + ">";
        // A FONT of a size ended with it goes on in a browser only inside
        // each block after it, which its size does not reach: the blocks
        // repeat it.
        for (std::size_t k = from; k < outer.size(); ++k)
            if (outer[k].id == tagFONT && !outer[k].open && !outer[k].barred &&
                !outer[k].forBlock && outer[k].start.compare(0, 10, "<FONT SIZE") == 0) {
                outer[k].barred = true;
                outer[k].repeatsTillText = true;
            }
    }
    outer.erase(std::next(at).base());
}

namespace
{

// The style bits of the weight, slant and size of the font, which a table
// in quirks mode does not take from the tags around it.
constexpr std::uint32_t kTableResetStyles =
    csBold | csStrong | csItalic | csEm | csCite | csVar | csDfn | csBig | csSmall;

} // namespace

void Parse::BeginTable()
{
    if (!fState->quirks)
        return;
    if (fState->tables.size() >= std::size_t(kMaxNesting)) {
        ++fState->tablesPastBound;
        return;
    }
    // The style bits go, those of a tag with kept attributes too: its kept
    // tag stands for its bit only while a character has the bit, so the
    // cells write none of it.
    const std::uint32_t style = fState->style & kTableResetStyles;
    fState->tables.push_back({fState->sizeCode,
                              fState->fonts.size(),
                              style,
                              fState->styles.size(),
                              fState->outerTags.size(),
                              fState->kept,
                              {},
                              {}});
    fState->keptInTableFor = TKeptTagRef();
    TTableFrame& table = fState->tables.back();
    // The kept FONTs the raw HTML holds open around the table, matched to
    // the outer tags that write them, outermost first.
    std::vector<const TKeptTag*> fonts;
    for (const TKeptTag* tag = table.kept.Get(); tag != nullptr; tag = tag->GetOuter().Get())
        if (tag->GetName() == "FONT")
            fonts.insert(fonts.begin(), tag);
    std::size_t next = 0;
    for (std::size_t k = 0; k < table.outerTags && next < fonts.size(); ++k) {
        const TOuterTag& outer = fState->outerTags[k];
        if (outer.id != tagFONT || !outer.keptFont || !outer.open || outer.barred)
            continue;
        for (std::size_t f = next; f < fonts.size(); ++f)
            if (fonts[f]->GetAttributes() == outer.attributes) {
                fonts[f] = nullptr;
                next = f + 1;
                break;
            }
    }
    for (const TKeptTag* font : fonts)
        if (font != nullptr)
            table.keptFonts.push_back(font);
    fState->sizeCode = 0;
    fState->style &= ~style;
}

void Parse::EndTable()
{
    if (fState->tablesPastBound > 0) {
        --fState->tablesPastBound;
        return;
    }
    if (fState->tables.empty())
        return;
    const TTableFrame table = std::move(fState->tables.back());
    fState->tables.pop_back();
    fState->keptInTableFor = TKeptTagRef();
    fState->style = (fState->style & ~table.style) | table.style;
    // The style tags begun in the table and still open after it, innermost
    // first, of a name that stands open around the table: read back after
    // the table they would be counted inside it, and so they are now. One
    // with the attributes of the tag right outside it is that tag again to
    // the text after and keeps no kept tag of its own, as it would read
    // back; one with other attributes stays as it is, and so do those
    // outside it. A tag of a name that stands open around no table, or one
    // with attributes inside a plain tag, is passed over.
    std::vector<TStyleLevel>& styles = fState->styles;
    std::vector<TOuterTag>& tags = fState->outerTags;
    const std::size_t around = std::min(table.outerTags, tags.size());
    std::size_t records = tags.size(); // those of the tags not yet passed
    std::size_t skippedKept = 0;       // kept tags of the tags passed over
    for (std::size_t level = styles.size(); level-- > table.styles;) {
        const int id = NestingStyleId(styles[level].bit);
        if (id == tagNONE)
            break;
        std::size_t last = around;
        for (std::size_t at = around; at-- > 0;)
            if (tags[at].id == id) {
                last = at;
                break;
            }
        // Its own record, unopened, is the last one made in the table.
        const bool ownRecord =
            records > around && tags[records - 1].id == id && !tags[records - 1].open;
        const bool kept = styles[level].kept;
        if (last == around || (kept && !tags[last].tableOnly)) {
            records -= ownRecord ? 1 : 0;
            skippedKept += kept ? 1 : 0;
            continue;
        }
        if (!tags[last].open || (records > around && !ownRecord))
            break;
        if (kept) {
            const TKeptTag* inner = fState->kept.Get();
            for (std::size_t k = 0; k < skippedKept && inner != nullptr; ++k)
                inner = inner->GetOuter().Get();
            const TKeptTag* outer = inner != nullptr ? inner->GetOuter().Get() : nullptr;
            const char* name = StyleTagName(styles[level].bit);
            if (outer == nullptr || outer->GetName() != inner->GetName() ||
                outer->GetAttributes() != inner->GetAttributes() ||
                !EqualsNoCase(inner->GetName(), name))
                break;
            fState->kept = TKeptTag::Without(fState->kept, name);
            styles[level].kept = false;
        }
        if (ownRecord)
            tags.erase(tags.begin() + std::ptrdiff_t(--records));
        if (tags[last].inner < kMaxKeptDepth)
            ++tags[last].inner;
    }
    const std::uint8_t size = table.sizeCode;
    const std::size_t fonts = table.fonts;
    std::vector<TFontLevel>& open = fState->fonts;
    // A FONT the table left open goes on after it, back to the size before
    // the table at its end.
    if (open.size() > fonts)
        open[fonts].sizeBefore = size;
    else if (open.size() == fonts)
        fState->sizeCode = size;
}

void Parse::BeginCellMarks()
{
    if (fState->cells.size() >= std::size_t(kMaxNesting)) {
        ++fState->cellsPastBound;
        return;
    }
    fState->cells.emplace_back();
}

void Parse::EndCellMarks()
{
    if (fState->cellsPastBound > 0) {
        --fState->cellsPastBound;
        return;
    }
    if (fState->cells.empty())
        return;
    MarkCell(tagNONE);
    TSharedState::TCellMark& cell = fState->cells.back();
    EndTagsBetweenCells(cell);
    for (const TSharedState::TCellMark::TBetweenCells& kept : cell.between)
        fOpenAfterTable += kept.tag;
    fState->cells.pop_back();
}

bool Parse::TakesTagBetweenCells(int id)
{
    if (fState->cells.empty() || fState->cellsPastBound > 0 || fState->cells.back().cellOpen ||
        (fTablesAtStart > 0 && fState->tablesOpen == fTablesAtStart))
        return false;
    const bool end = id >= EndTagId(tagA);
    const int start = end ? id - kEndTagOffset : id;
    if (start != tagFONT && StyleBitOf(start) == 0)
        return false;
    const auto& between = fState->cells.back().between;
    // Not in a table the page never ends, where nothing comes after it:
    // there the text that the tags around the table give their format is
    // written in copies of those tags, which read back as tags begun there
    // would then come out other than they went in.
    if (!end)
        return between.size() < std::size_t(kMaxKeptDepth) && EndTagTextAhead("TABLE");
    auto last = std::find_if(between.rbegin(), between.rend(),
                             [start](const auto& kept) { return kept.id == start; });
    if (last == between.rend())
        return false;
    // One of its name begun after it and read as elsewhere ends first.
    const std::vector<TStyleLevel>& styles = fState->styles;
    const std::uint32_t bit = StyleBitOf(start);
    return start == tagFONT
               ? fState->fonts.size() <= last->fonts
               : std::none_of(
                     styles.begin() + std::ptrdiff_t(std::min(last->styles, styles.size())),
                     styles.end(), [bit](const TStyleLevel& open) { return open.bit == bit; });
}

bool Parse::KeepTagBetweenCells(int id)
{
    if (!TakesTagBetweenCells(id))
        return false;
    const bool end = id >= EndTagId(tagA);
    const int start = end ? id - kEndTagOffset : id;
    auto& between = fState->cells.back().between;
    if (!end) {
        const std::size_t before = fPending.size();
        KeepUnknownTag(fTagName, false);
        const std::size_t at = fPending.find('<', before);
        between.push_back({start, at == std::string::npos ? std::string() : fPending.substr(at),
                           fState->fonts.size(), fState->styles.size()});
        fTagBetweenCells = between.back().tag;
        fTagBetweenCellsEnd = fPending.size();
        return true;
    }
    auto last = std::find_if(between.rbegin(), between.rend(),
                             [start](const auto& kept) { return kept.id == start; });
    // Once a cell has come, the end tag written before it ends it already.
    if (last->ended)
        SkipTag();
    else
        KeepUnknownTag(fTagName, false);
    const std::size_t at = fPending.rfind('<');
    fTagBetweenCells = at == std::string::npos ? std::string() : fPending.substr(at);
    fTagBetweenCellsEnd = fPending.size();
    between.erase(std::next(last).base());
    return true;
}

bool Parse::EndsInTagBetweenCells() const
{
    const std::string& tag = fTagBetweenCells;
    return fPending.size() == fTagBetweenCellsEnd && fPending.size() >= tag.size() &&
           fPending.compare(fPending.size() - tag.size(), tag.size(), tag) == 0;
}

void Parse::EndTagsBetweenCells(TSharedState::TCellMark& cell)
{
    for (auto kept = cell.between.rbegin(); kept != cell.between.rend(); ++kept) {
        if (kept->ended)
            continue;
        kept->ended = true;
        fPending += "</";
        fPending += kept->id == tagFONT ? "FONT" : StyleTagName(StyleBitOf(kept->id));
        fPending += '>';
    }
}

void Parse::MarkCell(int id)
{
    // An element begun inside the table reads on past its cells (a list
    // ends only at the table's end tag): the tags opened in it stay to
    // the reader around the table.
    if (fState->cells.empty() || fState->cellsPastBound > 0 ||
        (fTablesAtStart > 0 && fState->tablesOpen == fTablesAtStart))
        return;
    TSharedState::TCellMark& cell = fState->cells.back();
    std::vector<TFontLevel>& fonts = fState->fonts;
    std::vector<TStyleLevel>& styles = fState->styles;
    // Innermost first, in the order read, as end tags written there would
    // end them; one the bound of open tags kept no level for ends with the
    // style bit of its name.
    const auto endingFonts = [this]() {
        return std::count_if(fState->outerTags.begin(), fState->outerTags.end(),
                             [](const TOuterTag& tag) { return tag.id == tagFONT && tag.ending; });
    };
    std::size_t fontEnds = fonts.size() > cell.fonts ? fonts.size() - cell.fonts : 0;
    while (cell.cellOpen && (fonts.size() > cell.fonts || styles.size() > cell.styles)) {
        const bool font = fonts.size() > cell.fonts && (styles.size() <= cell.styles ||
                                                        fonts.back().order > styles.back().order);
        const std::size_t before = fonts.size() + styles.size();
        const auto endingBefore = endingFonts();
        fEndingCell = true;
        if (font) {
            EndFont(false);
            --fontEnds;
        } else {
            EndStyleTag(EndTagId(TagIdFromName(StyleTagName(styles.back().bit))), false);
        }
        fEndingCell = false;
        // One that its end tag would not end (it stands open around the
        // element the cell is in) goes on, and the ones outside it too.
        // One that ends only after the element it came in keeps its level
        // until then: the FONT outside it is the next to end, as a second
        // end tag would end it.
        const bool endsLater = font && fontEnds > 0 && endingFonts() > endingBefore;
        if (fonts.size() + styles.size() >= before && !endsLater)
            break;
    }
    cell.cellOpen = id == tagTD || id == tagTH || id == tagCAPTION;
    if (cell.cellOpen)
        EndTagsBetweenCells(cell);
    cell.fonts = fonts.size();
    cell.styles = styles.size();
}

void Parse::KeepListFont()
{
    TFontLevel& level = fState->fonts.back();
    if (level.outer || fTarget == nullptr ||
        fState->listFonts.size() >= std::size_t(kMaxFontLevels))
        return;
    const TKeptTag* kept = level.kept ? fState->kept.Get() : nullptr;
    if (level.kept && (kept == nullptr || kept->GetName() != "FONT"))
        return;
    std::string start;
    if (kept == nullptr || kept->GetAttributes().empty()) {
        // A size alone, kept or not, written as it was read: a value out of
        // range or with more after its number, written as it stood, would
        // not tell the items' characters that they have that size.
        if (!level.sized)
            return;
        start = "<FONT SIZE=\"" + SizeCodeText(fState->sizeCode) + "\">";
    } else {
        // One with attributes stands between the items as its kept tag is
        // written, which the characters inside then do not repeat.
        start = level.sized ? "<FONT SIZE = \"" + SizeCodeText(fState->sizeCode) + "\" " +
                                  kept->GetAttributes() + ">"
                            : "<FONT " + kept->GetAttributes() + ">";
    }
    const std::vector<TStorageObject*>& children = fTarget->GetChildren();
    fState->listFonts.push_back(
        {fTarget, children.size(), children.empty() ? nullptr : children.back(), std::move(start)});
    level.listed = true;
}

namespace
{

bool StyleNestsUnchanged(int id);

} // namespace

void Parse::TakeListFont(std::uint32_t bit)
{
    std::vector<TListFont>& kept = fState->listFonts;
    auto last = std::find_if(kept.rbegin(), kept.rend(),
                             [bit](const TListFont& font) { return font.bit == bit; });
    if (last == kept.rend())
        return;
    fEndedListFont = std::make_unique<TListFont>(std::move(*last));
    kept.erase(std::next(last).base());
}

void Parse::KeepListStyle(int id)
{
    TStyleLevel& level = fState->styles.back();
    if (!StyleNestsUnchanged(id) || fTarget == nullptr ||
        fState->listFonts.size() >= std::size_t(kMaxFontLevels))
        return;
    const char* name = StyleTagName(level.bit);
    std::string start;
    if (!level.kept) {
        // One whose attributes made no kept tag is no plain one either.
        if (fStyleAttributed)
            return;
        start = std::string("<") + name + ">";
    } else {
        // As a FONT's: its start tag is written as its kept tag is.
        const TKeptTag* kept = fState->kept.Get();
        if (kept == nullptr || kept->GetName() != name || kept->GetAttributes().empty())
            return;
        start = std::string("<") + name + " " + kept->GetAttributes() + ">";
    }
    const std::vector<TStorageObject*>& children = fTarget->GetChildren();
    fState->listFonts.push_back({fTarget, children.size(),
                                 children.empty() ? nullptr : children.back(), std::move(start),
                                 level.bit});
    level.listed = true;
}

TSOLayout* Parse::ListAmongBodyBlocks() const
{
    if (!IsItemReader() || fState->root == nullptr)
        return nullptr;
    // The item, and every list and item around it, stands last in its
    // parent: the lists' items before stand before the end tag. The tag
    // stands outside the outermost list, which a browser moves out of it
    // too, so one list fewer is followed.
    TStorageObject* node = fTarget;
    for (int lists = 0; lists + 1 < kMaxListFontLevels; ++lists) {
        TStorageObject* parent = node->GetParent();
        if (parent == nullptr || parent->GetKind() != ekList)
            return nullptr;
        auto* list = static_cast<TSOLayout*>(parent);
        const std::vector<TStorageObject*>& children = list->GetChildren();
        if (children.empty() || children.back() != node)
            return nullptr;
        TStorageObject* around = list->GetParent();
        // In the only item of the list, the copy a browser leaves where
        // the list begins is empty, and so is the one written there.
        if (around == fState->root)
            return list;
        // A form among the body's blocks is taken out of the tag as the list
        // would be, and keeps a copy of it around what it holds up to the
        // list, which must stand last in it.
        if (around != nullptr && around->GetKind() == ekForm &&
            around->GetParent() == fState->root) {
            const std::vector<TStorageObject*>& inForm =
                static_cast<TSOLayout*>(around)->GetChildren();
            return children.size() >= 2 && inForm.back() == list ? static_cast<TSOLayout*>(around)
                                                                 : nullptr;
        }
        if (around == nullptr || around->GetKind() != ekListItem)
            return nullptr;
        node = around;
    }
    return nullptr;
}

void Parse::PlaceListFont(bool emptyRun)
{
    const std::unique_ptr<TListFont> font = std::move(fEndedListFont);
    // The lists from the one being read out to font->list, innermost first,
    // each with the child before which the end tag goes: the item (or the
    // item holding the list) on the way, or, read between the items, the
    // end of the list. A browser ends the tag at each of them in turn, and
    // keeps what stood before in each inside a copy of it, so that the
    // markers of those items keep what it gives them.
    struct TLevel {
        TSOLayout* list;
        std::size_t end;
    };
    TLevel levels[kMaxListFontLevels];
    std::size_t count = 0;
    // The items on the way whose copy holds blocks, each with the list it
    // holds.
    TLevel items[kMaxListFontLevels];
    std::size_t itemCount = 0;
    TStorageObject* node = fTarget;
    if (IsListReader() || fTarget == font->list) {
        if (!emptyRun)
            return;
        levels[count++] = {fTarget, fTarget->GetChildren().size()};
    } else if (!IsItemReader()) {
        return;
    }
    while (count == 0 || levels[count - 1].list != font->list) {
        if (count > 0 && node->GetParent() == font->list && font->list->GetKind() == ekForm) {
            // The form around the outermost list: the copy there holds what
            // stands before the list.
            const std::vector<TStorageObject*>& inForm = font->list->GetChildren();
            if (count == kMaxListFontLevels || inForm.empty() || inForm.back() != node)
                return;
            levels[count++] = {font->list, inForm.size() - 1};
            break;
        }
        if (count > 0) {
            // A list on the way stands last in its item. Text alone before
            // it holds the tag as a format; a block there takes the copy's
            // size into its margins, so a copy of raw tags stands around
            // the item's blocks and what comes between them.
            TStorageObject* item = node->GetParent();
            if (item == nullptr || item->GetKind() != ekListItem)
                return;
            const std::vector<TStorageObject*>& inItem =
                static_cast<TSOLayout*>(item)->GetChildren();
            if (inItem.empty() || inItem.back() != node)
                return;
            // Text right before the list keeps it as a format: raw tags
            // after it would join it, and read back it would hold the end
            // tag.
            for (std::size_t k = inItem.size() - 1; k-- > 0;) {
                auto* text = dynamic_cast<TStorageObjectText*>(inItem[k]);
                if (text == nullptr || text->GetParagraphKind() != pkPlain) {
                    items[itemCount++] = {static_cast<TSOLayout*>(item), k + 1};
                    break;
                }
            }
            node = item;
        }
        TStorageObject* parent = node->GetParent();
        if (count == kMaxListFontLevels || parent == nullptr || parent->GetKind() != ekList)
            return;
        auto* list = static_cast<TSOLayout*>(parent);
        const std::vector<TStorageObject*>& inList = list->GetChildren();
        if (inList.empty() || inList.back() != node)
            return;
        levels[count++] = {list, inList.size() - 1};
        node = list;
    }
    for (std::size_t level = 0; level < count; ++level)
        if (!CanWrapListChildren(levels[level].list, level + 1 == count ? font.get() : nullptr,
                                 levels[level].end))
            return;
    // Nor may a copy around an item's blocks cut the start tag of a block
    // kept as raw HTML from that block's end.
    for (std::size_t k = 0; k < itemCount; ++k) {
        if (!CanWrapListChildren(items[k].list, nullptr, items[k].end))
            return;
        const std::vector<TStorageObject*>& inItem = items[k].list->GetChildren();
        for (std::size_t at = 0; at < items[k].end; ++at)
            if (auto* text = dynamic_cast<TStorageObjectText*>(inItem[at]);
                text != nullptr && text->GetParagraphKind() == pkRawHtml &&
                LeavesContainerOpen(text->GetText()))
                return;
    }
    for (std::size_t level = 0; level < count; ++level)
        WrapListChildren(levels[level].list, level + 1 == count ? font->at : 0, levels[level].end,
                         *font);
    for (std::size_t k = 0; k < itemCount; ++k)
        WrapListChildren(items[k].list, 0, items[k].end, *font);
}

void Parse::PlaceListFontAtEnd(const TListFont& font)
{
    // With no item after it, it holds nothing that a browser shows.
    const std::vector<TStorageObject*>& children = font.list->GetChildren();
    const std::size_t end = children.size();
    if (CanWrapListChildren(font.list, &font, end) &&
        std::any_of(children.begin() + std::ptrdiff_t(font.at), children.end(),
                    [](TStorageObject* child) { return child->GetKind() == ekListItem; }))
        WrapListChildren(font.list, font.at, end, font);
}

bool Parse::CanWrapListChildren(TSOLayout* list, const TListFont* font, std::size_t end) const
{
    const std::vector<TStorageObject*>& children = list->GetChildren();
    const std::size_t at = font != nullptr ? font->at : 0;
    if (at > end || end > children.size())
        return false;
    if (font != nullptr &&
        ((at > 0 && children[at - 1] != font->after) || (at == 0 && font->after != nullptr)))
        return false;
    // Text of the list's own around which it would end holds it as a
    // format, as that text reads back; items in a CENTER are written in
    // pairs of their own, which raw HTML between them would cut.
    // An item's own texts and blocks read inside the tag hold it, and
    // the raw tags around them give it to them as they read back.
    const bool item = list->GetKind() == ekListItem;
    for (std::size_t k = at; k < children.size(); ++k) {
        if (children[k]->IsCentered() != 0)
            return false;
        auto* text = dynamic_cast<TStorageObjectText*>(children[k]);
        if (k < end && text != nullptr && !item &&
            (text->GetParagraphKind() != pkRawHtml || !HoldsOnlyPhraseTags(text->GetText())))
            return false;
    }
    return true;
}

void Parse::WrapListChildren(TSOLayout* list, std::size_t at, std::size_t end,
                             const TListFont& font, bool ends)
{
    std::vector<TStorageObject*>& children = list->GetChildren();
    const std::string endTag =
        font.bit == 0 ? std::string("</FONT>") : std::string("</") + StyleTagName(font.bit) + ">";
    auto raw = [&](const std::string& html) {
        auto* element = new TStorageObjectText(list, fView, pkRawHtml, fState->combineStyles);
        TTextChars& chars = element->GetText();
        chars.insert(chars.size() - 1, html);
        TStorageObjectText::TCharDataArray& formats = element->GetCharData();
        formats.insert(formats.end() - 1, html.size(), TCharData());
        return element;
    };
    // Raw HTML right before the item takes the end tag, as the end tag
    // read after it between the items joins it; not a comment, which reads
    // back apart.
    auto* before = end > at ? dynamic_cast<TStorageObjectText*>(children[end - 1]) : nullptr;
    if (!ends) {
        // The end tag never comes.
    } else if (list == fTarget) {
        fPending += endTag;
    } else if (before != nullptr && before->GetParagraphKind() == pkRawHtml &&
               before->IsCentered() == 0 && !RawEndsWith(before->GetText(), "-->")) {
        TTextChars& chars = before->GetText();
        chars.insert(chars.size() - 1, endTag);
        TStorageObjectText::TCharDataArray& formats = before->GetCharData();
        formats.insert(formats.end() - 1, endTag.size(), TCharData());
    } else {
        children.insert(children.begin() + std::ptrdiff_t(end), raw(endTag));
    }
    children.insert(children.begin() + std::ptrdiff_t(at), raw(font.start));
}

void Parse::EndFontTag(bool inBlock)
{
    SkipTag();
    EndFont(inBlock);
}

void Parse::EndFont(bool inBlock)
{
    if (!fState->tables.empty() && fState->fonts.size() <= fState->tables.back().fonts)
        return;
    if (FontOpenBeforeCell())
        return;
    if (fState->fonts.empty()) {
        // A FONT end tag without its FONT ends any size.
        fState->sizeCode = 0;
        return;
    }
    const TFontLevel level = fState->fonts.back();
    if (level.listed) {
        TakeListFont(0);
    }
    if (level.outer && EndsAfterNested(tagFONT)) {
        // Its size lasts as long as its raw start tag stands open, unless
        // its end tag goes before the element it came in, or before the
        // block quote it came in.
        const std::size_t open = fState->outerTags.size();
        EndOuterTag(tagFONT, "FONT", inBlock);
        const TOuterTag* outer = LastOuterTag(tagFONT);
        if (fState->outerTags.size() == open && (outer == nullptr || !outer->endsBefore))
            return;
        // Met in a later item of a list among the body's blocks, it keeps
        // the items before inside it, from the list's start on.
        // A size alone is written there as it was read, as one between the
        // items is: read back between them, it is. So is one that a kept tag
        // made, taken out of a block quote: spelt as its kept tag writes it,
        // it would read back between the items as a size alone.
        if (outer != nullptr && outer->endsBefore)
            if (TSOLayout* list = ListAmongBodyBlocks(); list != nullptr)
                fEndedListFont = std::make_unique<TListFont>(
                    TListFont{list, 0, nullptr,
                              level.sized && (!outer->keptFont || outer->attributes.empty())
                                  ? "<FONT SIZE=\"" + SizeCodeText(fState->sizeCode) + "\">"
                                  : outer->start});
        fState->fonts.pop_back();
        fState->sizeCode = level.sizeBefore;
        if (level.kept)
            fState->kept = TKeptTag::Without(fState->kept, "FONT");
        return;
    }
    fState->fonts.pop_back();
    fState->sizeCode = level.sizeBefore;
    if (level.outer)
        EndOuterTag(tagFONT, "FONT", inBlock);
    if (level.kept)
        fState->kept = TKeptTag::Without(fState->kept, "FONT");
}

bool Parse::FontOpenBeforeCell() const
{
    return !fState->cells.empty() && fState->cellsPastBound == 0 && fState->cells.back().cellOpen &&
           fState->fonts.size() <= fState->cells.back().fonts;
}

bool Parse::StyleOpenBeforeCell(std::uint32_t bit) const
{
    if (fState->cells.empty() || fState->cellsPastBound > 0 || !fState->cells.back().cellOpen)
        return false;
    const std::vector<TStyleLevel>& styles = fState->styles;
    const std::size_t from = std::min(fState->cells.back().styles, styles.size());
    return std::none_of(styles.begin() + std::ptrdiff_t(from), styles.end(),
                        [bit](const TStyleLevel& open) { return open.bit == bit; }) &&
           std::any_of(styles.begin(), styles.begin() + std::ptrdiff_t(from),
                       [bit](const TStyleLevel& open) { return open.bit == bit; });
}

namespace
{

// A kept FONT's attribute text without its COLOR and any SIZE left in it
// ("FACE=Arial COLOR=red" gives "FACE=Arial"); the other attributes stay
// as written, one blank apart. False when it gives no COLOR, nor a SIZE
// that counts: the first, unless the tag was read with a size before it.
bool WithoutColourOrSize(const std::string& attributes, bool sizeCounts, std::string& rest)
{
    const std::size_t size = attributes.size();
    auto blank = [&attributes](std::size_t at) {
        const char c = attributes[at];
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    };
    bool gives = false;
    std::size_t at = 0;
    rest.clear();
    while (at < size) {
        while (at < size && blank(at))
            ++at;
        if (at == size)
            break;
        const std::size_t begin = at;
        while (at < size && !blank(at) && attributes[at] != '=')
            ++at;
        const std::string name = attributes.substr(begin, at - begin);
        const bool colour = EqualsNoCase(name, "COLOR");
        std::size_t after = at;
        while (after < size && blank(after))
            ++after;
        if (after < size && attributes[after] == '=') {
            at = after + 1;
            while (at < size && blank(at))
                ++at;
            if (at < size && (attributes[at] == '"' || attributes[at] == '\'')) {
                const std::size_t end = attributes.find(attributes[at], at + 1);
                at = end == std::string::npos ? size : end + 1;
            }
            while (at < size && !blank(at))
                ++at;
        }
        if (colour || EqualsNoCase(name, "SIZE")) {
            gives = gives || colour || sizeCounts;
            continue;
        }
        if (!rest.empty())
            rest += ' ';
        rest.append(attributes, begin, at - begin);
    }
    return gives;
}

} // namespace

const TKeptTagRef& Parse::KeptInTable()
{
    if (fState->keptInTableFor == fState->kept)
        return fState->keptInTable;
    TTableFrame& table = fState->tables.back();
    // The tags not yet taken, innermost first, up to one taken before; each
    // is taken once, so that the characters before and after a tag begun
    // inside it share it, as they would read back.
    std::vector<const TKeptTag*> untaken;
    TKeptTagRef outer;
    for (const TKeptTag* tag = fState->kept.Get(); tag != nullptr; tag = tag->GetOuter().Get()) {
        const auto found = table.taken.find(tag);
        if (found != table.taken.end()) {
            outer = found->second.second;
            break;
        }
        untaken.push_back(tag);
    }
    std::string rest;
    for (std::size_t k = untaken.size(); k-- > 0;) {
        const TKeptTag* tag = untaken[k];
        TKeptTagRef taken;
        const bool around =
            std::find(table.keptFonts.begin(), table.keptFonts.end(), tag) != table.keptFonts.end();
        if (around && WithoutColourOrSize(tag->GetAttributes(), tag->GetSizeCode() == 0, rest)) {
            // A table in quirks mode takes the page's text colour and size,
            // not those of a FONT around it; one the page ended before the
            // table, opened again by the white space before it, still gives
            // its face.
            taken = rest.empty() ? outer : TKeptTag::Make(outer, "FONT", 0, rest);
        } else if (outer.Get() == tag->GetOuter().Get()) {
            taken = TKeptTagRef(tag);
        } else {
            taken = TKeptTag::Make(outer, tag->GetName(), tag->GetStyleBit(), tag->GetAttributes(),
                                   tag->GetSizeCode());
        }
        table.taken.emplace(tag, std::make_pair(TKeptTagRef(tag), taken));
        outer = std::move(taken);
    }
    fState->keptInTableFor = fState->kept;
    fState->keptInTable = std::move(outer);
    return fState->keptInTable;
}

bool Parse::HasKeptRoom() const
{
    return fState->kept.Get() == nullptr || fState->kept->GetDepth() < kMaxKeptDepth;
}

namespace
{

// The phrase tags kept by name, as written back.
const char* const kKeptPhraseNames[] = {"SPAN", "ABBR", "BDO", "STRIKE"};

// The kept name of a phrase tag's name (its end tag's without the "/"), or
// null for a name that is none of them.
const char* KeptPhraseName(const std::string& name, bool endTag)
{
    if (endTag != (!name.empty() && name[0] == '/'))
        return nullptr;
    const std::string bare = endTag ? name.substr(1) : name;
    for (const char* kept : kKeptPhraseNames)
        if (EqualsNoCase(bare, kept))
            return kept;
    return nullptr;
}

} // namespace

bool Parse::IsSpanName(const std::string& name, bool endTag)
{
    return KeptPhraseName(name, endTag) != nullptr;
}

void Parse::ReadSpanTag(const std::string& name)
{
    std::string attributes;
    ReadKeptAttributes(attributes);
    if (HasKeptRoom())
        fState->kept =
            TKeptTag::Make(fState->kept, KeptPhraseName(name, false), 0, std::move(attributes));
}

void Parse::EndSpanTag(const std::string& name)
{
    SkipTag();
    fState->kept = TKeptTag::Without(fState->kept, KeptPhraseName(name, true));
}

void Parse::ReadKeptAttributes(std::string& text)
{
    ReadRestOfTag(text);
    text.pop_back(); // the ">" that ReadRestOfTag adds
    std::size_t start = 0;
    while (start < text.size() && IsSpace(static_cast<unsigned char>(text[start])))
        ++start;
    std::size_t end = text.size();
    while (end > start && IsSpace(static_cast<unsigned char>(text[end - 1])))
        --end;
    text = text.substr(start, end - start);
}

namespace
{

// A style tag that may stand both around blocks and around their
// characters: one that shows the same nested in itself, or BIG and SMALL,
// whose one level the characters hold as a style bit, and which a browser
// keeps around the blocks as it keeps a FONT SIZE, sizing their margins.
bool StyleNestsUnchanged(int id)
{
    return id == tagB || id == tagI || id == tagU || id == tagEM || id == tagSTRONG ||
           id == tagBIG || id == tagSMALL;
}

} // namespace

void Parse::EndStyleTag(int id, bool inBlock)
{
    const std::uint32_t bit = StyleBitOf(id);
    const char* name = StyleTagName(bit);
    std::vector<TStyleLevel>& styles = fState->styles;
    const int startId = id - kEndTagOffset;
    // Inside a table, the end tag of a tag around it ends nothing, as in a
    // browser.
    if (!fState->tables.empty() && (bit & kTableResetStyles) != 0 && EndsOnlyOutsideTable(bit))
        return;
    if (StyleOpenBeforeCell(bit))
        return;
    const bool hadOuter = StyleNestsUnchanged(startId) && LastOuterTag(startId) != nullptr;
    if (hadOuter)
        EndOuterTag(startId, name, inBlock);
    // One that still stands open around blocks keeps its style, as it
    // does in a browser; a plain one around no block yet ends with the
    // style, as an end tag ends it without counting. One with attributes
    // is counted, each end tag ending one: a table may still open those
    // outside the one it ends.
    bool stillOpen = false;
    if (hadOuter) {
        std::vector<TOuterTag>& tags = fState->outerTags;
        const TOuterTag* still = LastOuterTag(startId);
        if (still != nullptr && !still->open)
            tags.erase(std::remove_if(tags.begin(), tags.end(),
                                      [&](const TOuterTag& t) {
                                          return t.id == startId && !t.open && !t.tableOnly;
                                      }),
                       tags.end());
        else
            stillOpen = still != nullptr && !still->endsBefore;
        // Met in a later item of a list among the body's blocks, it
        // keeps the items before inside it, as a FONT does.
        if (still != nullptr && still->endsBefore && still->open)
            if (TSOLayout* list = ListAmongBodyBlocks(); list != nullptr)
                fEndedListFont =
                    std::make_unique<TListFont>(TListFont{list, 0, nullptr, still->start, bit});
    }
    TOuterTag* const open = stillOpen ? LastOuterTag(startId) : nullptr;
    auto level = std::find_if(styles.rbegin(), styles.rend(),
                              [bit](const TStyleLevel& open) { return open.bit == bit; });
    if (level == styles.rend()) {
        // An end tag without its start tag ends the style and any kept
        // tag of its name, but for the one a start tag still open around
        // the blocks holds.
        if (!stillOpen)
            fState->style &= ~bit;
        if (open == nullptr || !open->holdsKept)
            fState->kept = TKeptTag::Without(fState->kept, name);
        return;
    }
    // Ended inside the table the like tag stands around, where no record
    // of that tag is looked at, it still ends one of those counted in it:
    // left counted, the like tag would outlast its own end tag.
    if (level->joined && !hadOuter) {
        std::vector<TOuterTag>& tags = fState->outerTags;
        for (std::size_t at = tags.size(); at-- > 0;)
            if (tags[at].id == startId && tags[at].inner > 0) {
                --tags[at].inner;
                break;
            }
    }
    // The innermost kept tag of the name is this one's when it made one:
    // the plain tags of the name inside it made none. Its start tag still
    // open around the blocks, written before the text after, gives that
    // text its attributes too, as the text reads back.
    if (level->kept && open != nullptr && open->ending && !open->holdsKept &&
        fState->kept.Get() != nullptr && fState->kept->GetName() == name &&
        open->start == "<" + std::string(name) + " " + fState->kept->GetAttributes() + ">")
        open->holdsKept = true;
    else if (level->kept)
        fState->kept = TKeptTag::Without(fState->kept, name);
    if (level->listed) {
        TakeListFont(bit);
    }
    styles.erase(std::next(level).base());
    // Each end tag ends one tag of the name, the innermost, as a browser
    // ends it: the style goes only when none of the name is still open
    // (`<B>a <B>b</B> c</B>` shows " c" bold). A plain one open around a
    // quirks-mode table that took its style away gives the cells none.
    const std::size_t plainFrom = !fState->tables.empty() && (bit & kTableResetStyles) != 0
                                      ? fState->tables.back().styles
                                      : 0;
    const auto stillOfName = [&styles, bit, plainFrom] {
        for (std::size_t at = 0; at < styles.size(); ++at)
            if (styles[at].bit == bit && (styles[at].kept || at >= plainFrom))
                return true;
        return false;
    };
    if (!stillOpen && !stillOfName())
        fState->style &= ~bit;
    JoinLikeTagsEndedInside();
}

void Parse::SetFormatFlag(int id, bool betweenBlocks, bool inBlock)
{
    const std::uint32_t bit = StyleBitOf(id);
    const char* name = StyleTagName(bit);
    std::vector<TStyleLevel>& styles = fState->styles;
    if (id >= EndTagId(tagA)) {
        SkipTag();
        EndStyleTag(id, inBlock);
        return;
    }
    fState->style |= bit;
    std::string attributes;
    ReadKeptAttributes(attributes);
    fStyleAttributed = !attributes.empty();
    TOuterTag* outer = StyleNestsUnchanged(id) ? LastOuterTag(id) : nullptr;
    // A plain one between blocks, inside one with attributes that only a
    // table would open, is inside the plain one open around the blocks
    // further out: written as a tag of its own it would read back inside
    // that one and go at the next save.
    if (outer != nullptr && betweenBlocks && attributes.empty() && outer->tableOnly &&
        !outer->open) {
        std::vector<TOuterTag>& tags = fState->outerTags;
        for (std::size_t at = std::size_t(outer - tags.data()); at-- > OuterTagsInTable();)
            if (tags[at].id == id && tags[at].open && !tags[at].tableOnly) {
                outer = &tags[at];
                break;
            }
    }
    // The same tag inside its outer one is counted, so that its end tag
    // leaves the outer one open. Between blocks too, once the outer one
    // stands open around them.
    // One with attributes, between blocks in quirks mode, inside a plain
    // one, one of other attributes or one with another tag between, is a
    // tag of its own that a later table opens around it, as a browser
    // keeps it there.
    const bool rightInside = fState->kept && fState->kept->GetName() == name &&
                             fState->kept->GetAttributes() == attributes;
    const bool ownForTable =
        outer != nullptr && betweenBlocks && !attributes.empty() && fState->quirks && outer->open &&
        (!outer->tableOnly || outer->start != "<" + std::string(name) + " " + attributes + ">" ||
         !rightInside);
    const bool inside = outer != nullptr && (!betweenBlocks || outer->open) && !ownForTable;
    if (inside && outer->inner < kMaxKeptDepth)
        ++outer->inner;
    if (betweenBlocks && !inside && StyleNestsUnchanged(id) && attributes.empty() &&
        fState->outerTags.size() < std::size_t(kMaxKeptDepth))
        AddOuterTag(id, "<" + std::string(name) + ">");
    // One with attributes, in quirks mode, stands around a table as its kept
    // tag is written, which the text after the table then does not repeat.
    if (betweenBlocks && !inside && StyleNestsUnchanged(id) && !attributes.empty() &&
        fState->quirks && int(styles.size()) < kMaxFontLevels && HasKeptRoom() &&
        fState->outerTags.size() < std::size_t(kMaxKeptDepth)) {
        AddOuterTag(id, "<" + std::string(name) + " " + attributes + ">").tableOnly = true;
    }
    // A tag past the bound of open ones keeps nothing either: no end tag
    // could tell its kept tag from another.
    if (int(styles.size()) >= kMaxFontLevels)
        return;
    TStyleLevel level{bit, false};
    level.order = fState->levelOrder++;
    // The same tag again right inside one kept open around a table adds no
    // kept tag of its own: where the raw HTML before the text cannot be
    // followed, the text writes its kept tag again, and read back as one
    // more, the page would grow at every save.
    const bool repeat = inside && outer->tableOnly && outer->open && fState->kept &&
                        fState->kept->GetName() == name &&
                        fState->kept->GetAttributes() == attributes;
    if (!attributes.empty() && !repeat && HasKeptRoom()) {
        fState->kept = TKeptTag::Make(fState->kept, name, bit, std::move(attributes));
        level.kept = true;
    }
    styles.push_back(level);
}

void Parse::AppendToTarget(TStorageObject* element)
{
    fRawBeforeCenter = nullptr;
    if (fTarget == nullptr) {
        delete element;
        return;
    }
    fTarget->GetChildren().push_back(element);
}

void Parse::FlushPending()
{
    fTagBetweenCellsEnd = std::string::npos;
    if (fPending.empty())
        return;
    auto* raw = new TStorageObjectText(fTarget, fView, pkRawHtml, fState->combineStyles);
    if (fCenter && fCenterHasElement) {
        // After an element of the CENTER being read, it goes on in that
        // element's pair, as one pair reads back.
        CenterElement(raw);
    } else if (fCenter) {
        const std::string& outside = fPendingBeforeCenter;
        const bool after = !outside.empty() && fPending.compare(0, outside.size(), outside) == 0;
        fPending.insert(after ? outside.size() : 0, CenterStartTag());
        fCenter = 0;
        fCenterHasElement = false;
        ++fCentersOpenInRaw;
    }
    // The characters are made at their length at once: inserted into the
    // sentinel's string they would grow it by doubling, and the fit below
    // would then copy them once more.
    TTextChars& chars = raw->GetText();
    TTextChars whole(fPending.size() + chars.size(), ' ');
    std::memcpy(&whole[0], fPending.data(), fPending.size());
    std::memcpy(&whole[fPending.size()], chars.data(), chars.size());
    chars = std::move(whole);
    TStorageObjectText::TCharDataArray& formats = raw->GetCharData();
    formats.insert(formats.end() - 1, fPending.size(), TCharData());
    fPending.clear();
    fPendingSpacedAt = std::string::npos;
    fPendingBeforeCenter.clear();
    FitToLength(*raw);
    AppendToTarget(raw);
}

void Parse::EndNothingAfterText()
{
    // A tag whose end tag a browser takes before the list or form around
    // the text still ends there, before it, and the tags opened inside it
    // stay to be followed there; those outside it end nowhere.
    std::vector<TOuterTag>& outer = fState->outerTags;
    outer.erase(outer.begin(), std::find_if(outer.begin(), outer.end(), [](const TOuterTag& tag) {
                    return tag.ending && tag.endsBefore;
                }));
    fState->restIsText = true;
    // Tags opened between a list's items and still open stand around the
    // items from their start tag on: their end tags would come only after
    // the text that now holds the rest of the page.
    std::vector<TListFont>& kept = fState->listFonts;
    for (auto font = kept.rbegin(); font != kept.rend(); ++font) {
        const std::vector<TStorageObject*>& children = font->list->GetChildren();
        if (CanWrapListChildren(font->list, &*font, children.size()) &&
            std::any_of(children.begin() + std::ptrdiff_t(font->at), children.end(),
                        [](TStorageObject* child) { return child->GetKind() == ekListItem; }))
            WrapListChildren(font->list, font->at, children.size(), *font, false);
    }
    kept.clear();
    for (int& entry : fState->openBlocks)
        entry = OpenBlockId(entry);
}

void Parse::KeepUnknownTag(const std::string& name, bool inHead)
{
    // Asked before the tag is read, as a text run asks it.
    const bool documentType = TakesDocumentType(name);
    TStorageObjectMain* root = fState->root;
    // A table's cells come this way by the thousand, and go to the page
    // text as they stand: read there in place.
    const char first = name.empty() ? '\0' : char(name[0] & ~0x20);
    const bool heldWhole = (first == 'S' || first == 'X' || first == 'P') &&
                           (EqualsNoCase(name, "STYLE") || EqualsNoCase(name, "SCRIPT") ||
                            EqualsNoCase(name, "XMP") || EqualsNoCase(name, "PLAINTEXT"));
    if (!documentType && !(root != nullptr && inHead) && !heldWhole) {
        if (!fPending.empty())
            fPending += fSpaceBefore;
        fSpaceBefore.clear();
        const std::size_t start = fPending.size();
        fPending += '<';
        fPending += name;
        ReadRestOfTag(fPending, start);
        // What an inline frame or a NOEMBED, NOFRAMES or NOSCRIPT holds is
        // text to a browser, up to its end tag or the page's end, where it
        // is closed: kept as it stands, none of it becomes blocks that a
        // save would write out of it.
        if (first == 'I' || first == 'N') {
            for (const char* raw : {"IFRAME", "NOEMBED", "NOFRAMES", "NOSCRIPT"})
                if (EqualsNoCase(name, raw))
                    ReadScriptContent(fPending, name);
        }
        return;
    }
    std::string tag(1, '<');
    tag += name;
    ReadRestOfTag(tag);
    // A style sheet or a script is kept whole with its content and end tag,
    // byte for byte: its content is not text of the page. So is an XMP,
    // whose content a browser shows as it stands, tags and all.
    if (EqualsNoCase(name, "STYLE") || EqualsNoCase(name, "SCRIPT") || EqualsNoCase(name, "XMP"))
        ReadScriptContent(tag, name);
    // To a browser everything after a PLAINTEXT in the body is its text, end
    // tags too: it is kept whole to the end of the page, as the page's last
    // raw HTML, where nothing may follow it (in the body, a list or a form).
    if (!inHead && EqualsNoCase(name, "PLAINTEXT") && MayEndPage()) {
        EndNothingAfterText();
        for (int c = GetChar(); c != kEndMark; c = GetChar())
            tag += char(c);
        if (!fPending.empty())
            fPending += fSpaceBefore;
        fSpaceBefore.clear();
        fPending += tag;
        FlushPending();
        if (fTarget != nullptr && !fTarget->GetChildren().empty()) {
            TStorageObject* kept = fTarget->GetChildren().back();
            if (TStorageObjectText* raw = kept->AsText(kept))
                raw->SetRunsToPageEnd(true);
        }
        return;
    }
    // The page's document type goes to the front of the head text once the
    // page is read, so that it is written before <HTML>. A page holds one:
    // any later one is kept where it stands, like any other tag, so that a
    // save neither moves nor swaps them. A name that runs on past the word
    // ("<!DOCTYPE\"x\">") is one too: the page root writes any head item
    // that begins so before <HTML>, where it must read back as the type.
    if (documentType) {
        fState->documentTypes.push_back(std::move(tag));
        return;
    }
    if (root != nullptr && inHead) {
        // The first type of the head text is written before <HTML>, as the
        // page's: one a browser ignored goes instead.
        if (StartsWithNoCase(name, "!DOCTYPE") && fState->documentTypes.empty() &&
            FindNoCase(*root->GetHeadText(), "<!DOCTYPE") == std::string::npos)
            return;
        AppendToHeadText(tag);
        return;
    }
    // Without a page to hold them, head tags are kept in the page text.
    if (!fPending.empty())
        fPending += fSpaceBefore;
    fSpaceBefore.clear();
    fPending += tag;
}

bool Parse::FrameSetTakesBody() const
{
    TStorageObjectMain* root = fState->root;
    return root != nullptr && fTarget == root && fPending.empty() && root->GetChildren().empty();
}

void Parse::ReadFrameSet(const std::string& name)
{
    std::string frames = "<" + name;
    ReadRestOfTag(frames);
    // Frame sets nest; a comment or a NOFRAMES holds no tags of its own.
    for (int depth = 1; depth > 0;) {
        const int c = GetChar();
        if (c == kEndMark) {
            for (; depth > 0; --depth)
                frames += "</FRAMESET>";
            break;
        }
        if (c != '<') {
            frames += char(c);
            continue;
        }
        std::string tag;
        ReadTagName(tag);
        if (StartsWithNoCase(tag, "!--")) {
            for (auto back = tag.rbegin(); back + 3 != tag.rend(); ++back)
                PutBackFront(static_cast<unsigned char>(*back));
            std::string comment = "<!--";
            while (!EndsWithNoCase(comment, "-->")) {
                const int d = GetChar();
                if (d == kEndMark) {
                    comment += "-->";
                    break;
                }
                comment += char(d);
            }
            frames += comment;
            continue;
        }
        frames += "<" + tag;
        ReadRestOfTag(frames);
        if (EqualsNoCase(tag, "NOFRAMES"))
            ReadScriptContent(frames, "NOFRAMES");
        else if (EqualsNoCase(tag, "FRAMESET"))
            ++depth;
        else if (EqualsNoCase(tag, "/FRAMESET"))
            --depth;
    }
    AppendToHeadText(frames);
}

bool Parse::TakesDocumentType(const std::string& name)
{
    TStorageObjectMain* root = fState->root;
    if (root == nullptr || name.empty() || name[0] != '!' || !StartsWithNoCase(name, "!DOCTYPE") ||
        !fState->documentTypes.empty() ||
        FindNoCase(*root->GetHeadText(), "<!DOCTYPE") != std::string::npos)
        return false;
    // One met after the page's start is none to a browser, which lays the
    // page out in quirks mode: written first, it may ask for another mode,
    // so it stays where it stands then.
    const TSharedState& state = *fState;
    if (!state.pageBegun || PageBeginsWithType(state.page))
        return true;
    // The rest of the tag: what was put back, then the page.
    std::string rest;
    for (int c : state.pushBack)
        if (c != kEndMark)
            rest += char(c);
    if (rest.find('>') == std::string::npos) {
        const std::size_t end = state.page.find('>', state.pagePos);
        rest += state.page.substr(
            state.pagePos, end == std::string::npos ? std::string::npos : end + 1 - state.pagePos);
    }
    return TypeAsksForQuirks("<" + name + rest);
}

void Parse::AppendToHeadText(const std::string& item)
{
    std::string& head = *fState->root->GetHeadText();
    if (!head.empty() || !fState->documentTypes.empty())
        head += "\r\n";
    head += item;
}

void Parse::PutDocumentTypesInFront()
{
    std::vector<std::string>& types = fState->documentTypes;
    if (types.empty() || fState->root == nullptr)
        return;
    std::string front = types.front();
    types.clear();
    std::string& head = *fState->root->GetHeadText();
    // Met after other head items, it stands on a line of its own all the
    // same, as it does once written and read again.
    if (!head.empty() && head[0] != '\r' && head[0] != '\n')
        front += "\r\n";
    head.insert(0, front);
}

void Parse::ReadComment(bool inHead)
{
    std::string comment;
    // The page-password comment goes; raw HTML before it goes on with what
    // follows, as it reads back once the comment is gone.
    if (!ReadCommentText(comment))
        return;
    FlushPending();
    if (inHead && fState->root != nullptr) {
        AppendToHeadText(comment);
        return;
    }
    fPending = std::move(comment);
    FlushPending();
}

bool Parse::ReadCommentText(std::string& comment)
{
    comment = "<";
    char window[3] = {'!', '-', '-'};
    while (!(window[0] == '-' && window[1] == '-' && window[2] == '>')) {
        comment += window[0];
        const int c = GetChar();
        if (c == kEndMark) {
            // An unclosed comment ends at the end of the page and is closed here.
            comment.append(window + 1, 2);
            break;
        }
        window[0] = window[1];
        window[1] = window[2];
        window[2] = char(c);
    }
    // The page root writes the page-password comment anew at every save.
    if (FindNoCase(comment, "__D_U_L_K__CHALLENGE") != std::string::npos)
        return false;
    comment += "-->";
    return true;
}

std::size_t Parse::ReadScriptContent(std::string& text, const std::string& name)
{
    // The content ends at the first "</" and the element's name followed by
    // white space, "/" or ">" (any case), as browsers end it; nothing inside
    // is markup.
    const std::string closer = "</" + name;
    const std::size_t start = text.size();
    for (;;) {
        const int c = GetChar();
        if (c == kEndMark) {
            // An unclosed one ends at the end of the page and is closed
            // there, so that what the page says after it stays outside it.
            text += closer + ">";
            return text.size() - closer.size() - 1;
        }
        text += char(c);
        if (text.size() - start < closer.size() || !EndsWithNoCase(text, closer))
            continue;
        const std::size_t closerAt = text.size() - closer.size();
        const int next = GetChar();
        if (next == kEndMark) {
            text += '>';
            return closerAt;
        }
        if (next == '>' || next == '/' || IsSpace(next)) {
            PutBackFront(next);
            ReadRestOfTag(text);
            return closerAt;
        }
        PutBackFront(next);
    }
}

void Parse::ReadMarkupContent(std::string& text, const std::string& name)
{
    const std::string end = "/" + name;
    for (;;) {
        const int c = GetChar();
        if (c == kEndMark) {
            text += "<" + end + ">";
            return;
        }
        text += char(c);
        if (c != '<' || !TagFollows())
            continue;
        std::string tag;
        ReadTagName(tag);
        if (StartsWithNoCase(tag, "!--")) {
            // What was read as part of the name is the comment's own.
            for (auto back = tag.rbegin(); back + 3 != tag.rend(); ++back)
                PutBackFront(static_cast<unsigned char>(*back));
            std::string comment;
            text.pop_back(); // the comment brings its own "<"
            if (ReadCommentText(comment))
                text += comment;
            continue;
        }
        text += tag;
        ReadRestOfTag(text);
        if (EqualsNoCase(tag, end))
            return;
        for (const char* raw : {"SCRIPT", "STYLE", "TITLE", "TEXTAREA", "SELECT"})
            if (EqualsNoCase(tag, raw))
                ReadScriptContent(text, raw);
    }
}

void Parse::ReadRawUntil(std::string& text, int id)
{
    // The content ends at the first "</" and the element's name followed by
    // white space, "/", ">" or the end of the page, as browsers end it:
    // whatever stands before, "<" included, is content.
    std::string raw;
    raw.erase(ReadScriptContent(raw, id == tagTITLE ? "TITLE" : "TEXTAREA"));
    // Kept whole: the content is in memory already, so a cut would bound
    // nothing but what the page says.
    text.reserve(text.size() + raw.size());
    for (char c : raw) {
        if (c == '\n')
            text += "\r\n";
        else
            text += c;
    }
}

void Parse::CleanTitle(std::string& title)
{
    std::string clean;
    clean.reserve(title.size());
    for (char c : title)
        if (c == ' ' || !IsSpace(static_cast<unsigned char>(c)))
            clean += c;
    title.swap(clean);
}

void Parse::ReadTitle()
{
    SkipTag();
    std::string title;
    ReadRawUntil(title, tagTITLE);
    CleanTitle(title);
    // The title is written as it stands: an end tag of its own that the
    // cleaning made ("</\fTITLE>") would end it early when read back. As
    // a reference its "<" shows the same in a browser.
    for (std::size_t at = FindNoCase(title, "</TITLE"); at != std::string::npos;
         at = FindNoCase(title, "</TITLE", at + 4))
        title.replace(at, 1, "&lt;");
    // Without a page root there is no page to give the title to.
    if (fState->root != nullptr)
        *fState->root->GetTitle() = title;
}
