// Layout, reflow, painting and hit tests of the text element.
#include "text/TStorageObjectText.h"

#include "document/TManipulationObject.h"
#include "document/TScroller.h"
#include "document/TViewServices.h"
#include "document/TViewWindow.h"
#include "platform/TDC.h"
#include "settings/TAppData.h"
#include "settings/TFontBuilder.h"
#include "text/TMOText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace
{

// The running maxima of the line being filled: the largest height and descent
// of the fonts measured on it. Shared by every text element; they mean
// something only within one line filling (user-interface thread).
int sHeightMax = 0;
int sDescentMax = 0;

// The smallest box of a line break: it always shows its mark.
constexpr int kMinBreakWidth = 22;

// The widths for which the line filling takes every choice it took so far:
// from sFitLow up to, not including, sFitHigh. Every choice the fillers make
// by the width is a comparison of a width they measured with it (Exceeds,
// and the pen against the right edge). A layout starts the range afresh;
// a line that widened its element empties it.
int sFitLow = INT_MIN;
int sFitHigh = INT_MAX;

// Whether need is more than width, noted in the range.
inline bool Exceeds(int need, int width)
{
    if (need > width) {
        sFitHigh = std::min(sFitHigh, need);
        return true;
    }
    sFitLow = std::max(sFitLow, need);
    return false;
}

// A line's x offset within width: half what the line leaves free.
int LineOffset(int width, int lineWidth)
{
    return (width - lineWidth) / 2 >= 1 ? (width - lineWidth) / 2 : 0;
}

bool IsHeading(int kind)
{
    return kind >= pkH1 && kind <= pkH6;
}

void RaiseMaxima()
{
    sHeightMax = std::max(sHeightMax, TFontBuilder::GetHeight());
    sDescentMax = std::max(sDescentMax, TFontBuilder::GetDescent());
}

// A line starts from the metrics of its first character's font, so that its
// height depends on its own characters only and a reflow fills it exactly as
// a layout does. first is null past the end of the text, where the font
// selected last stays.
// The record whose font the line filling selected last, which the line's
// maxima count, or null: a run in that record's font needs neither. Only
// the line filling selects fonts while it measures, except an inline
// element, after which it is null.
const TCharData* sLineFont = nullptr;

void StartLineMetrics(TDC& dc, const TCharData* first)
{
    if (first != nullptr)
        TFontBuilder::Select(dc, *first);
    sLineFont = first;
    sHeightMax = TFontBuilder::GetHeight();
    sDescentMax = TFontBuilder::GetDescent();
}

// The lines a text being laid out again had, made again in place as its new
// lines: a relayout of a long page would otherwise free and allocate every
// line. A layout takes back what it put here before it ends, so the list is
// empty between layouts of texts.
std::vector<TMOText*>& SpareLines()
{
    static std::vector<TMOText*> spare;
    return spare;
}

TMOText* NewLine(TStorageObjectText* text, TViewServices* view, int first, int last)
{
    std::vector<TMOText*>& spare = SpareLines();
    if (spare.empty())
        return new TMOText(text, view, first, last);
    TMOText* line = spare.back();
    spare.pop_back();
    line->Renew(text, view, first, last);
    return line;
}

// The stretch of characters sharing one record that MeasureRun met last:
// its text, its first character, the character after it and the record.
// Layout and Reflow forget it before they measure, so it never outlives the
// text as it was measured.
const TStorageObjectText* sStretchOwner = nullptr;
int sStretchFrom = 0;
int sStretchEnd = 0;
const TCharData* sStretchRecord = nullptr;

// How far one look for a stretch's end reaches: a keystroke's reflow looks
// no farther than that into a long stretch, whatever its length.
constexpr int kStretchLook = 256;

void ForgetStretch()
{
    sStretchOwner = nullptr;
    sLineFont = nullptr;
}

// The characters that end a measured run: the separators (IsSeparator) and
// ESC. Tested per character, so not through a virtual call.
constexpr bool EndsRun(char c)
{
    return TFontBuilder::EndsWord(static_cast<unsigned char>(c));
}

// EndsRun for every byte, for the measuring loop: one look-up a character.
constexpr std::array<bool, 256> kEndsRun = [] {
    std::array<bool, 256> ends{};
    for (int c = 0; c < 256; ++c)
        ends[std::size_t(c)] = EndsRun(char(c));
    return ends;
}();

// Every inline element of the characters first to last takes the height of
// its line; a line break also reaches to the right edge. Only an ESC or a CR
// carries an inline element, so the records of the other characters are not
// looked at.
void SizeInlineElements(const TTextChars& text, const TStorageObjectText::TCharDataArray& formats,
                        int first, int last, int rightEdge, int lineHeight)
{
    const int end = std::min(last + 1, int(std::min(formats.size(), text.size())));
    // The next ESC and the next CR from i on, each searched for only when i
    // passes it: most lines hold neither.
    const char* chars = text.data();
    auto next = [&](int from, char c) {
        if (from >= end)
            return end;
        const void* found = std::memchr(chars + from, c, std::size_t(end - from));
        return found != nullptr ? int(static_cast<const char*>(found) - chars) : end;
    };
    int nextEsc = next(std::max(first, 0), 27);
    int nextCr = next(std::max(first, 0), 13);
    for (;;) {
        const int i = std::min(nextEsc, nextCr);
        if (i >= end)
            break;
        if (i == nextEsc)
            nextEsc = next(i + 1, 27);
        else
            nextCr = next(i + 1, 13);
        TStorageObject* object = formats[std::size_t(i)].fObject;
        if (object == nullptr)
            continue;
        if (object->GetKind() == ekEOL) {
            const auto& pieces = object->GetManipulationObjects();
            // The break's mark takes its own first measure before the line
            // sizes it, so that no later measure undoes the line's size.
            if (!pieces.empty())
                pieces.front()->GetSize();
            const int left = pieces.empty() ? rightEdge : pieces.front()->GetRect().left;
            object->SetBoxSize(std::max(kMinBreakWidth, rightEdge - left), lineHeight);
        } else {
            object->SetBoxSize(object->GetExtent().cx, lineHeight);
            // Its extent is its own layout's: only a line break is sized
            // from the line alone.
            sFitHigh = INT_MIN;
        }
    }
}

// The line breaks of the characters first to last placed again at the pen
// after lineWidth, as the filling places a line's break at its end (the pen
// has gone over the line's runs then), and sized with the line.
void PlaceBreaksAgain(const TTextChars& text, const TStorageObjectText::TCharDataArray& formats,
                      int first, int last, int left, int top, int lineWidth, int rightEdge,
                      int lineHeight)
{
    const int end = std::min(last + 1, int(std::min(formats.size(), text.size())));
    for (int i = std::max(first, 0); i < end; ++i) {
        const char c = text[std::size_t(i)];
        if (c != 27 && c != 13)
            continue;
        if (TStorageObject* object = formats[std::size_t(i)].fObject)
            object->MoveBoxTo(left + lineWidth, top);
    }
    SizeInlineElements(text, formats, first, last, rightEdge, lineHeight);
}

// The inline element on an ESC or CR character, measured and placed at the
// pen as the run that it is; its answer is the run's break code and width.
std::uint32_t PlaceInlineElement(TStorageObject* object, int penX, int penY, int& width)
{
    if (object == nullptr)
        return TStorageObjectText::rbLineEnd;
    TSize extent;
    std::uint32_t code;
    // An element that lays itself out here ties the line to its layout: no
    // later layout takes the line as it is.
    if (object->GetKind() != ekEOL)
        sFitHigh = INT_MIN;
    switch (object->GetKind()) {
    case ekInput:
        object->ResetLayout();
        extent = object->GetExtent();
        code = TStorageObjectText::rbInput;
        break;
    case ekImage:
        object->ResetLayout();
        extent = object->GetExtent();
        code = TStorageObjectText::rbImage;
        break;
    case ekEOL:
        code = TStorageObjectText::rbLineEnd;
        break;
    case ekElement:
        // HTML kept verbatim stands in the line as a field does.
        if (object->AsVerbatim(object) == nullptr)
            return TStorageObjectText::rbLineEnd;
        object->ResetLayout();
        extent = object->GetExtent();
        code = TStorageObjectText::rbInput;
        break;
    default:
        // No other element sits on a character; one that did would be no
        // usable inline element and end the line.
        return TStorageObjectText::rbLineEnd;
    }
    object->MoveBoxTo(penX, penY);
    sHeightMax = std::max(sHeightMax, extent.cy);
    width = extent.cx;
    return code;
}

} // namespace

// Inline in the line fillers, which measure one run after another.
[[gnu::always_inline]] inline std::uint32_t TStorageObjectText::MeasureNextRun(TDC& dc, int& index,
                                                                               int& width)
{
    TLayoutState& lay = Lay();
    const int length = GetLength();
    if (index > length - 1)
        return rbTextEnd;
    index = std::max(index, 0);
    // The stretch of characters that share character i's record: the one
    // found last while it holds i, else found now, once per stretch and
    // layout.
    int stretchFrom = sStretchFrom;
    int stretchEnd = sStretchEnd;
    const TCharData* stretchRecord = sStretchRecord;
    auto findStretch = [&](int i) {
        stretchFrom = i;
        stretchEnd = int(fCharData.SameRecordEnd(std::size_t(i),
                                                 std::size_t(std::min(length, i + kStretchLook))));
        stretchRecord = &Record(std::size_t(i));
    };
    if (sStretchOwner != this || index < stretchFrom || index >= stretchEnd) {
        findStretch(index);
    } else if (width == 0 && stretchRecord == sLineFont && fText[std::size_t(index)] == ' ' &&
               index != length - 1) {
        // A blank in the font the line holds (most blanks): what the course
        // below answers, the stretch and the font as they are.
        width = TFontBuilder::GetCharExtra() + TFontBuilder::GetCharWidth(' ');
        return rbBlank;
    }
    const TCharData* current = stretchRecord;
    if (current != sLineFont) {
        TFontBuilder::Select(dc, *current);
        // The run's first character counts for the line's height as much as
        // the others: a word in a larger font makes its line taller.
        RaiseMaxima();
        sLineFont = current;
    }
    static const int kNoWidths[256] = {};
    const int* widths = TFontBuilder::GetCharWidths();
    if (widths == nullptr)
        widths = kNoWidths;
    // The characters of one font are summed in locals; index, width and the
    // stretch hold the progress whenever anything else is asked.
    const char* chars = fText.data();
    int i = index;
    int sum = width;
    for (;;) {
        // The characters of current's font up to the first that ends a run
        // or has another font; each is looked at once.
        for (;;) {
            if (i == stretchEnd) {
                if (i == length)
                    break;
                findStretch(i);
                if (!stretchRecord->SameFormat(*current))
                    break;
            }
            while (i != stretchEnd && !kEndsRun[static_cast<unsigned char>(chars[i])])
                sum += widths[static_cast<unsigned char>(chars[i++])];
            if (i != stretchEnd)
                break;
        }
        sStretchOwner = this;
        sStretchFrom = stretchFrom;
        sStretchEnd = stretchEnd;
        sStretchRecord = stretchRecord;
        index = i;
        width = sum;
        if (i == length)
            return rbTextEnd;
        const char c = chars[i];
        if (EndsRun(c)) {
            if (width != 0) {
                --index;
                return rbWord;
            }
            if (c == '\t') {
                width = TFontBuilder::GetCharExtra() + TFontBuilder::GetCharWidth(' ');
                return rbTab;
            }
            if (c == ' ') {
                if (index == length - 1)
                    return rbTextEnd;
                width = TFontBuilder::GetCharExtra() + TFontBuilder::GetCharWidth(' ');
                return rbBlank;
            }
            if (c == 13 || c == 27) {
                sLineFont = nullptr;
                return PlaceInlineElement(Record(index).fObject, lay.fPenX, lay.fPenY, width);
            }
            // 10, 11 and 12 are measured as characters.
        }
        const TCharData& data = *stretchRecord;
        if (!data.SameFormat(*current)) {
            current = &data;
            TFontBuilder::Select(dc, data);
            RaiseMaxima();
            sLineFont = current;
            widths = TFontBuilder::GetCharWidths();
            if (widths == nullptr)
                widths = kNoWidths;
        }
        sum += widths[static_cast<unsigned char>(c)];
        ++i;
    }
}

// Most runs of a line are words and blanks of the stretch measured last, in
// the font the line holds: what MeasureNextRun answers for them needs no
// font, no new stretch and no inline element, so they are measured and
// taken here, with the line's progress in locals. Stops before the first
// run it cannot answer so (index and next at its first character, and the
// runs before it on the line), or, when the line wraps, at a run too wide
// for the line, which ends it: then true, with the run as MeasureNextRun
// and FillLine leave it.
[[gnu::always_inline]] inline bool
TStorageObjectText::FillInStretch(int& index, int& next, int& accepted, int width, bool wraps)
{
    TLayoutState& lay = Lay();
    if (sLineFont == nullptr)
        return false;
    if (sStretchOwner != this || next < sStretchFrom || next >= sStretchEnd) {
        // The stretch at next, as MeasureNextRun would find it (a line's
        // first run, a text's first line).
        const int length = GetLength();
        if (next < 0 || next >= length || &Record(std::size_t(next)) != sLineFont)
            return false;
        sStretchOwner = this;
        sStretchFrom = next;
        sStretchEnd = int(fCharData.SameRecordEnd(
            std::size_t(next), std::size_t(std::min(length, next + kStretchLook))));
        sStretchRecord = sLineFont;
    } else if (sStretchRecord != sLineFont) {
        return false;
    }
    // One look-up a character measures it and tells whether it ends the word.
    const int* words = TFontBuilder::GetWordWidths();
    if (words == nullptr)
        return false;
    const int extra = TFontBuilder::GetCharExtra();
    const int blank = extra + TFontBuilder::GetCharWidth(' ');
    // Walked by pointers, the progress in locals: the loops below are most
    // of a page's layout.
    const auto* const chars = reinterpret_cast<const unsigned char*>(fText.data());
    const unsigned char* const end = chars + sStretchEnd;
    const unsigned char* const last = chars + (GetLength() - 1);
    const unsigned char* at = chars + next;
    int lineWidth = lay.fLineWidth;
    int taken = 0;
    bool ended = false;
    // The width the run that ended the line would have needed, if one did.
    int tooWide = INT_MAX;
    for (;;) {
        if (*at == ' ') {
            if (at == last) {
                // The sentinel in the line's font: the end of the text, as
                // MeasureNextRun and FillLine leave it. The filler of
                // preformatted lines asks MeasureNextRun.
                if (wraps) {
                    lay.fRunWidth = 0;
                    lay.fRunBreak = rbTextEnd;
                    next = int(at + 1 - chars);
                    ended = true;
                }
                break;
            }
            if (wraps && extra + lineWidth + blank > width) {
                tooWide = extra + lineWidth + blank;
                lay.fRunWidth = blank;
                lay.fRunBreak = rbBlank;
                next = int(at + 1 - chars);
                ended = true;
                break;
            }
            ++taken;
            lineWidth += blank;
            if (++at == end)
                break;
            continue;
        }
        int w = words[*at];
        if (w < 0)
            break;
        // A word: its first character ends no run.
        const unsigned char* after = at;
        int sum = 0;
        do {
            sum += w;
            if (++after == end)
                break;
            w = words[*after];
        } while (w >= 0);
        // A word that reaches the stretch's end may go on in the next,
        // unless a separator follows it there; what follows it is measured
        // in its own format.
        const bool stretchEnds = after == end;
        if (stretchEnds && (after == chars + fText.size() || !kEndsRun[*after]))
            break;
        if (sum == 0)
            break;
        if (wraps && extra + lineWidth + sum > width) {
            tooWide = extra + lineWidth + sum;
            lay.fRunWidth = sum;
            lay.fRunBreak = rbWord;
            next = int(after - chars);
            ended = true;
            break;
        }
        ++taken;
        lineWidth += sum;
        at = after;
        if (stretchEnds)
            break;
    }
    // The range of widths that make the same choices. While no blank is
    // narrower than nothing (words never are), every run taken widened the
    // line, and the last one taken needed the most of the width.
    if (wraps) {
        if (blank < 0)
            sFitHigh = INT_MIN;
        else if (taken != 0)
            sFitLow = std::max(sFitLow, extra + lineWidth);
        sFitHigh = std::min(sFitHigh, tooWide);
    }
    accepted += taken;
    lay.fPenX += lineWidth - lay.fLineWidth;
    lay.fLineWidth = lineWidth;
    index = int(at - chars);
    if (!ended)
        next = index;
    return ended;
}

std::uint32_t TStorageObjectText::MeasureRun(TDC& dc, int& index, int& width)
{
    sLineFont = nullptr;
    return MeasureNextRun(dc, index, width);
}

std::uint32_t TStorageObjectText::FillLine(TDC& dc, int& index, int width)
{
    TLayoutState& lay = Lay();
    const int length = GetLength();
    StartLineMetrics(dc, index >= 0 && index < length ? &Record(index) : nullptr);
    lay.fLineHeight = sHeightMax;
    lay.fLineDescent = sDescentMax;
    lay.fLineWidth = 0;
    lay.fRunWidth = 0;
    int next = index;
    int accepted = -1;
    for (;;) {
        ++accepted;
        lay.fLineWidth += lay.fRunWidth;
        lay.fPenX += lay.fRunWidth;
        lay.fRunWidth = 0;
        lay.fLineHeight = sHeightMax;
        lay.fLineDescent = sDescentMax;
        index = next;
        if (FillInStretch(index, next, accepted, width, true)) {
            // The run that ended the line was one of them.
            break;
        }
        lay.fRunBreak = MeasureNextRun(dc, next, lay.fRunWidth);
        ++next;
        if (lay.fRunBreak >= 0x10000000u)
            break;
        if (Exceeds(TFontBuilder::GetCharExtra() + lay.fLineWidth + lay.fRunWidth, width))
            break;
    }
    // With runs on the line, the run that ended it begins the next line
    // (index stays at its first character); a line end stays on this line.
    if (accepted == 0) {
        // The very first run is too wide, or ends the line: it stands alone.
        // A word takes the separator after it; a blank or tab is the line.
        if (lay.fRunBreak == rbWord) {
            index = next;
            // A line break taken as the word's separator is not placed: no
            // later layout could tell it from one the filling places.
            if (index < length && fText[std::size_t(index)] == 13)
                sFitHigh = INT_MIN;
            // A word that reaches the end of the text closes the last line;
            // an inline element right after the word begins the next line
            // (this line was not measured to hold it).
            if (index == length - 1)
                lay.fRunBreak = rbTextEnd;
            else if (index < length && fText[std::size_t(index)] == 27)
                index = next - 1;
        } else if (lay.fRunBreak != rbLineEnd && lay.fRunBreak != rbBlank &&
                   lay.fRunBreak != rbTab) {
            index = next;
        }
        lay.fLineWidth += lay.fRunWidth;
        lay.fPenX += lay.fRunWidth;
        WidenToPen();
        lay.fLineHeight = sHeightMax;
        lay.fLineDescent = sDescentMax;
        if (lay.fRunBreak == rbWord)
            ++index;
    }
    fLineOffset = LineOffset(width, lay.fLineWidth);
    if (lay.fRunBreak & (rbWord | rbInput))
        --index;
    return lay.fRunBreak;
}

std::uint32_t TStorageObjectText::FillPreLine(TDC& dc, int& index, int width)
{
    TLayoutState& lay = Lay();
    const int length = GetLength();
    StartLineMetrics(dc, index >= 0 && index < length ? &Record(index) : nullptr);
    lay.fLineHeight = sHeightMax;
    lay.fLineDescent = sDescentMax;
    lay.fLineWidth = 0;
    lay.fRunWidth = 0;
    int next = index;
    int taken = 0;
    do {
        lay.fLineWidth += lay.fRunWidth;
        lay.fPenX += lay.fRunWidth;
        lay.fRunWidth = 0;
        lay.fLineHeight = sHeightMax;
        lay.fLineDescent = sDescentMax;
        index = next;
        FillInStretch(index, next, taken, width, false);
        lay.fRunBreak = MeasureNextRun(dc, next, lay.fRunWidth);
        ++next;
    } while (lay.fRunBreak < 0x10000000u);
    if (lay.fRunBreak != rbLineEnd)
        index = next;
    lay.fLineWidth += lay.fRunWidth;
    lay.fPenX += lay.fRunWidth;
    // Preformatted lines are never wrapped: they widen the element and the page.
    WidenToPen();
    lay.fLineHeight = sHeightMax;
    lay.fLineDescent = sDescentMax;
    fLineOffset = LineOffset(width, lay.fLineWidth);
    return lay.fRunBreak;
}

void TStorageObjectText::WidenToPen()
{
    TLayoutState& lay = Lay();
    if (lay.fPenX <= fRightEdge) {
        sFitLow = std::max(sFitLow, lay.fPenX - fLeftEdge);
        return;
    }
    // The lines after this one wrap at the new edge: no other width makes
    // them as they are now.
    sFitHigh = INT_MIN;
    if (TSOLayout* parent = ParentLayout())
        parent->ExtendRight(lay.fPenX);
    fRect.Set(fRect.left, fRect.top, lay.fPenX, fRect.bottom);
    fRightEdge = lay.fPenX;
}

std::uint32_t TStorageObjectText::MakeLine(TDC& dc, int& index, int width, int top)
{
    TLayoutState& lay = Lay();
    const int first = index;
    lay.fRunBreak =
        fParagraphKind == pkPre ? FillPreLine(dc, index, width) : FillLine(dc, index, width);
    // The last line's filler may stop one past the sentinel; the line ends on it.
    index = std::min(index, GetLength() - 1);
    TMOText* line = NewLine(this, fView, first, index);
    line->Place(fLeftEdge, top, fRightEdge - fLeftEdge, lay.fLineHeight,
                lay.fLineHeight - lay.fLineDescent, fLineOffset, lay.fLineWidth);
    fManipulationObjects.push_back(line);
    return lay.fRunBreak;
}

bool TStorageObjectText::LinesHoldFor(int width) const
{
    // Never laid out: no lines to keep.
    if (!fLayout)
        return false;
    const TLayoutState& lay = *fLayout;
    return lay.fFitLow <= width && width < lay.fFitHigh && lay.fFitChanges == fCharData.Changes() &&
           lay.fFitFonts == TFontBuilder::GetGeneration();
}

bool TStorageObjectText::PlaceLinesAgain(int& y, int width)
{
    TLayoutState& lay = Lay();
    TPieces& pieces = fManipulationObjects;
    const std::size_t count = pieces.size();
    if (count <= std::size_t(kFirstLinePiece))
        return false;
    for (std::size_t p = kFirstLinePiece; p < count; ++p)
        if (pieces[p]->AsMOText() == nullptr)
            return false;
    // What filling them again would leave: each line renewed and placed, and
    // the last line's measures in the scratch fields.
    for (std::size_t p = kFirstLinePiece; p < count; ++p) {
        TMOText* line = static_cast<TMOText*>(pieces[p]);
        const int height = line->GetPlacedHeight();
        const int baseline = line->TManipulationObject::GetBaseline();
        const int lineWidth = line->GetLineWidth();
        line->Renew(this, fView, line->First(), line->Last());
        lay.fLineHeight = height;
        lay.fLineDescent = height - baseline;
        lay.fLineWidth = lineWidth;
        fLineOffset = LineOffset(width, lineWidth);
        line->Place(fLeftEdge, y, width, height, baseline, fLineOffset, lineWidth);
        if (lay.fFitBreaks)
            PlaceBreaksAgain(fText, fCharData, line->First(), line->Last(), fLeftEdge, y, lineWidth,
                             fRightEdge, height);
        y += height;
    }
    lay.fPenX = fLeftEdge + lay.fFitPen;
    lay.fPenY = y;
    lay.fRunBreak = rbTextEnd;
    return true;
}

bool TStorageObjectText::OpensTheFlow()
{
    TSOLayout* parent = ParentLayout();
    if (parent == nullptr || parent->GetChildren().empty())
        return true;
    if (parent->GetChildren().front() != this)
        return false;
    // A list item keeps no space of its own between it and the item above,
    // so a block that opens any item but the first meets that item, as in a
    // browser, where the block's margin stands between the two.
    if (parent->GetKind() != ekListItem)
        return true;
    TSOLayout* list = AsLayout(parent->GetParent());
    return list == nullptr || list->GetChildren().empty() || list->GetChildren().front() == parent;
}

// Inline in Layout, which ends here by either way.
[[gnu::always_inline]] inline int TStorageObjectText::FinishLayout(TDC& dc, int top, int y,
                                                                   int margin)
{
    TLayoutState& lay = Lay();
    TPieces& pieces = fManipulationObjects;
    SetRect(fLeftEdge - 1, top - 1, std::max(fRightEdge, lay.fPenX) + 1, y + 1);

    TFontBuilder::Select(dc, Record(0));
    int below = 1;
    if (IsHeading(fParagraphKind)) {
        below = TFontBuilder::GetHeight() / 2;
    } else if (fParagraphKind == pkBlockquote) {
        below = TFontBuilder::GetHeight();
        pieces[2]->SetSize(margin, y + below - top);
        pieces[3]->SetSize(margin, y + below - top);
    }
    pieces[1]->SetSize(fRightEdge - fLeftEdge, below);
    pieces[1]->MoveTo(fLeftEdge, y);
    fCurrentY = y + below;
    if (TSOLayout* parent = ParentLayout())
        parent->SetCurrentY(fCurrentY);
    return fCurrentY;
}

void TStorageObjectText::ResetLayout()
{
    for (TStorageObject* child : fChildren)
        child->ResetLayout();
}

int TStorageObjectText::Layout(int left, int right)
{
    TLayoutState& lay = Lay();
    TSOLayout::Layout(left, right);
    MakeFramePieces();
    const int top = fCurrentY;
    TPieces& pieces = fManipulationObjects;
    // The margins (pieces 2 and 3) of a text that was no block quote at its
    // last layout are empty already.
    const int emptied = fParagraphKind == pkBlockquote || lay.fMarginsShown ? kFirstLinePiece : 2;
    for (int i = 0; i < emptied; ++i)
        pieces[std::size_t(i)]->SetSize(0, 0);
    lay.fMarginsShown = fParagraphKind == pkBlockquote;

    // Only a block quote has margins (a settings look-up per text otherwise).
    const int margin = fParagraphKind == pkBlockquote ? TAppData::Get(sidListMargin) : 0;
    if (fParagraphKind == pkBlockquote) {
        const int outerLeft = fLeftEdge;
        // The edges stay narrowed: the lines, the rectangle and the spaces lie
        // between them until the container lays the element out again.
        fLeftEdge += margin;
        fRightEdge -= margin;
        pieces[2]->MoveTo(outerLeft, top);
        pieces[3]->MoveTo(fRightEdge, top);
    }

    lay.fWrapRight = fRightEdge;
    std::unique_ptr<TDC> ownDC;
    TDC* dc = &TMOText::LayoutDC(fView, ownDC);
    TFontBuilder::Select(*dc, Record(0));
    lay.fLineDescent = TFontBuilder::GetDescent();
    int y = top;
    pieces[0]->MoveTo(fLeftEdge, y);

    int above = 0;
    if (!OpensTheFlow()) {
        if (fParagraphKind == pkP || fParagraphKind == pkBlockquote)
            above = TFontBuilder::GetHeight();
        else if (IsHeading(fParagraphKind))
            above = TFontBuilder::GetHeight() / 2;
    }
    pieces[0]->SetSize(fRightEdge - fLeftEdge, above);
    y += above;

    lay.fPenY = y;
    lay.fPenX = fLeftEdge;
    const int length = GetLength();
    ForgetStretch();
    // A width change alone leaves most texts' lines as they are (a line as
    // short as the narrower width, a preformatted one): they are placed
    // again without measuring a character.
    if (length > 1 && LinesHoldFor(fRightEdge - fLeftEdge) &&
        PlaceLinesAgain(y, fRightEdge - fLeftEdge))
        return FinishLayout(*dc, top, y, margin);
    ForgetFit();

    // The old lines wait among the spare ones, the first on top; a text laid
    // out meanwhile (an inline element's) may take some of them.
    std::vector<TMOText*>& spare = SpareLines();
    const std::size_t spareBefore = spare.size();
    for (std::size_t i = pieces.size(); i-- > std::size_t(kFirstLinePiece);) {
        if (TMOText* line = pieces[i]->AsMOText())
            spare.push_back(line);
        else
            delete pieces[i];
    }
    pieces.resize(kFirstLinePiece);

    if (length == 1) {
        lay.fLineHeight = TFontBuilder::GetHeight();
        TMOText* line = NewLine(this, fView, 0, 0);
        line->Place(fLeftEdge, y, fRightEdge - fLeftEdge, lay.fLineHeight,
                    lay.fLineHeight - lay.fLineDescent, (fRightEdge - fLeftEdge) / 2, 0);
        pieces.push_back(line);
        y += lay.fLineHeight;
    } else {
        // Most texts carry no inline element (no ESC or CR) on any line.
        const bool inlineElements = std::memchr(fText.data(), 27, fText.size()) != nullptr ||
                                    std::memchr(fText.data(), 13, fText.size()) != nullptr;
        const int width = fRightEdge - fLeftEdge;
        // A text laid out while this one fills its lines (an inline
        // element's) has its own range; this one's goes on after it.
        struct TOuterFit {
            int low = sFitLow;
            int high = sFitHigh;
            ~TOuterFit()
            {
                sFitLow = low;
                sFitHigh = high;
            }
        } outer;
        sFitLow = INT_MIN;
        sFitHigh = INT_MAX;
        int j = 0;
        std::uint32_t code;
        do {
            lay.fPenX = fLeftEdge;
            const int first = j;
            code = MakeLine(*dc, j, fRightEdge - fLeftEdge, y);
            y += lay.fLineHeight;
            lay.fPenY = y;
            if (inlineElements)
                SizeInlineElements(fText, fCharData, first, j, fRightEdge, lay.fLineHeight);
            j = std::min(j + 1, length - 1);
        } while (code != rbTextEnd);
        if (sFitLow <= width && width < sFitHigh) {
            lay.fFitBreaks = inlineElements;
            lay.fFitLow = sFitLow;
            lay.fFitHigh = sFitHigh;
            lay.fFitChanges = fCharData.Changes();
            lay.fFitFonts = TFontBuilder::GetGeneration();
            lay.fFitPen = lay.fPenX - fLeftEdge;
        }
    }

    while (spare.size() > spareBefore) {
        delete spare.back();
        spare.pop_back();
    }
    return FinishLayout(*dc, top, y, margin);
}

void TStorageObjectText::Reflow(int delta)
{
    TLayoutState& lay = Lay();
    // The lines refilled here follow an edit, not the last layout.
    ForgetFit();
    auto relayout = [this]() {
        if (TSOLayout* parent = ParentLayout())
            parent->RelayoutChild(this);
        else if (fView != nullptr)
            fView->RequestLayout();
    };
    TPieces& pieces = fManipulationObjects;
    const int count = int(pieces.size());
    int caretLine = -1;
    for (int p = kFirstLinePiece; p < count && caretLine < 0; ++p) {
        TMOText* line = pieces[std::size_t(p)]->AsMOText();
        if (line != nullptr && line->GetFirst() <= fCaret && fCaret <= line->GetLast())
            caretLine = p;
    }
    // A caret already moved past what the last line held (typing at the very
    // end) belongs to the last line.
    if (caretLine < 0 && count > kFirstLinePiece) {
        TMOText* last = pieces.back()->AsMOText();
        if (last != nullptr && fCaret > last->GetLast())
            caretLine = count - 1;
    }
    if (caretLine < 0)
        return;
    // Refilled lines would wrap at the widened edge where a fresh layout
    // wraps the lines above the wide word at the narrower one.
    if (fRightEdge != lay.fWrapRight) {
        relayout();
        return;
    }
    // A shorter word may now fit on the line above.
    const int s = caretLine > kFirstLinePiece ? caretLine - 1 : caretLine;
    const int length = GetLength();
    int start = std::min(pieces[std::size_t(s)]->AsMOText()->GetFirst(), length - 1);

    ForgetStretch();
    std::unique_ptr<TDC> dc = TMOText::OpenViewDC(fView);
    TScroller* scroller = fView != nullptr ? fView->GetScroller() : nullptr;
    const TPoint origin =
        scroller != nullptr ? TPoint(scroller->XPos(), scroller->YPos()) : TPoint();
    const TPoint oldOrigin = dc->SetWindowOrg(origin);
    TFontBuilder::Select(*dc, Record(start));
    lay.fLineDescent = TFontBuilder::GetDescent();

    // The size before the lines are refilled: a word too wide for its line
    // widens the rectangle while the lines are filled.
    const TSize before = GetRect().Size();
    int stop = -1; // the piece at which the lines are as before
    bool heightChanged = false;
    for (int j = s; j < count; ++j) {
        TMOText* line = pieces[std::size_t(j)]->AsMOText();
        lay.fPenX = fLeftEdge;
        lay.fPenY = line->GetRect().top;
        const int oldFirst = line->GetFirst();
        const int oldHeight = line->GetRect().Height();

        const int first = start;
        const std::uint32_t code = fParagraphKind == pkPre
                                       ? FillPreLine(*dc, start, fRightEdge - fLeftEdge)
                                       : FillLine(*dc, start, fRightEdge - fLeftEdge);
        start = std::min(start, length - 1);
        line->SetRange(first, start);
        const int last = start;
        if (start < length - 1)
            ++start;
        line->SetSize(fRightEdge - fLeftEdge, lay.fLineHeight);
        line->SetBaseline(lay.fLineHeight - lay.fLineDescent);
        line->SetXOffset(fLineOffset);
        SizeInlineElements(fText, fCharData, first, last, fRightEdge, lay.fLineHeight);
        if (lay.fLineHeight != oldHeight)
            heightChanged = true;

        if (code == rbTextEnd && j < count - 1) {
            // The text ends on this line and more lines follow: they would
            // show nothing but the sentinel again. A layout drops them.
            dc->SetWindowOrg(oldOrigin);
            dc.reset();
            relayout();
            return;
        }
        if (j != s && first - delta == oldFirst && lay.fLineHeight == oldHeight) {
            stop = j;
            break;
        }
    }

    for (int p = 0; p < count; ++p)
        if (p != 2 && p != 3)
            pieces[std::size_t(p)]->SetSize(fRightEdge - fLeftEdge,
                                            pieces[std::size_t(p)]->GetSize().cy);
    if (stop >= 0)
        for (int p = stop + 1; p < count; ++p)
            pieces[std::size_t(p)]->AsMOText()->ShiftRange(delta);

    fRect.Set(fRect.left, fRect.top, fRect.right, pieces.back()->GetRect().bottom + 1);

    // Lines that no longer end on the text's last character: the text
    // outgrew them or they outlast it, whatever the sign of delta.
    const int lastCovered = pieces.back()->AsMOText()->GetLast();
    // A line whose height changed moves every line below it, which only a
    // layout does.
    if (lastCovered != length - 1 || heightChanged || GetRect().Size() != before) {
        dc->SetWindowOrg(oldOrigin);
        dc.reset();
        relayout();
        return;
    }

    TViewWindow* window = fView != nullptr ? fView->GetWindow() : nullptr;
    if (window != nullptr)
        window->HideCaret();
    const int paintedLast = stop >= 0 ? stop : count - 1;
    for (int p = s; p <= paintedLast; ++p)
        pieces[std::size_t(p)]->Paint(*dc);
    for (int p = 0; p < kFirstLinePiece; ++p)
        pieces[std::size_t(p)]->Paint(*dc);
    DrawSelection(*dc, this);
    if (window != nullptr)
        window->ShowCaret();
    dc->SetWindowOrg(oldOrigin);
}

int TStorageObjectText::MeasureLines(int first, int last)
{
    const int count = int(fManipulationObjects.size());
    last = std::min(last, count - 1);
    int width = 0;
    for (int p = std::max(first, 0); p <= last; ++p)
        width += fManipulationObjects[std::size_t(p)]->GetSize().cx;
    return width;
}

void TStorageObjectText::Paint(TDC& dc, const TRect& clip)
{
    TViewWindow* window = fView != nullptr ? fView->GetWindow() : nullptr;
    if (window != nullptr)
        window->HideCaret();
    for (TManipulationObject* piece : fManipulationObjects)
        if (piece->GetRect().Touches(clip))
            piece->Paint(dc);
    if (window != nullptr)
        window->ShowCaret();
    if (fSelected)
        DrawSelection(dc, this);
}

bool TStorageObjectText::ContainsPoint(const TPoint& p)
{
    // Only an ESC or a CR carries an inline element: the walk reads the
    // characters, not every record (a page's paint asks every text above
    // the part it paints).
    const std::size_t length = std::min(fText.size(), fCharData.size());
    for (std::size_t i = 0; i < length; ++i) {
        if (fText[i] != 27 && fText[i] != 13)
            continue;
        TStorageObject* object = Record(i).fObject;
        if (object != nullptr && object->ContainsPoint(p))
            return true;
    }
    return TStorageObject::ContainsPoint(p);
}

bool TStorageObjectText::IntersectsRect(const TRect& r)
{
    const std::size_t length = std::min(fText.size(), fCharData.size());
    for (std::size_t i = 0; i < length; ++i) {
        if (fText[i] != 27 && fText[i] != 13)
            continue;
        TStorageObject* object = Record(i).fObject;
        if (object != nullptr && object->IntersectsRect(r))
            return true;
    }
    return TStorageObject::IntersectsRect(r);
}

TSize TStorageObjectText::GetExtent()
{
    TSize extent;
    for (std::size_t p = 0; p < fManipulationObjects.size(); ++p) {
        if (p == 2 || p == 3)
            continue;
        const TSize size = fManipulationObjects[p]->GetSize();
        extent.cx = std::max(extent.cx, size.cx);
        extent.cy += size.cy;
    }
    return extent;
}

int TStorageObjectText::GetTop()
{
    MakeFramePieces();
    return fManipulationObjects[0]->GetRect().top;
}

int TStorageObjectText::GetContentTop()
{
    MakeFramePieces();
    return fManipulationObjects[0]->GetRect().bottom;
}

int TStorageObjectText::GetContentBottom()
{
    MakeFramePieces();
    return fManipulationObjects[1]->GetRect().top;
}

int TStorageObjectText::GetBottom()
{
    MakeFramePieces();
    return fManipulationObjects[1]->GetRect().bottom;
}
