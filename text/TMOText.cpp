/*
 * Measures, paints and hit-tests one line of a formatted text element. A line owns no characters:
 * it holds an inclusive index range, fFirst to fLast, into the text and the parallel format array
 * of its owner. PointToIndex and IndexToCaret add up the widths from CharWidth, beginning at the
 * offset where Paint also starts to draw. Paint collects neighbouring characters of equal format
 * into runs and draws them on a memory surface. Devices come from OpenViewDC, and a TLayoutDC in
 * scope keeps one open for a view so that callers of LayoutDC share it.
 */
#include "text/TMOText.h"

#include "document/TAppServices.h"
#include "document/TSOLayout.h"
#include "document/TScroller.h"
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectMain.h"
#include "document/TViewServices.h"
#include "document/TViewWindow.h"
#include "platform/TDC.h"
#include "settings/TFontBuilder.h"
#include "text/TStorageObjectText.h"

#include <algorithm>
#include <utility>

namespace
{

// The caret of insert mode: two border widths of the old platform.
constexpr int kInsertCaretWidth = 2;

// Stands in for the view's device when the view cannot draw: it keeps the
// state like any device, draws nothing and measures every font as empty.
class TMeasurelessDC : public TDC
{
  public:
    // A compatible device is again one that draws nothing, so code that paints through a memory
    // surface works here too.
    std::unique_ptr<TDC> CreateCompatible(const TSize&) const override
    {
        return std::make_unique<TMeasurelessDC>();
    }
    TSize GetSurfaceSize() const override { return TSize(); }
    // Nothing is drawn, but the current position still moves, because callers may read it back.
    void LineTo(int x, int y) override { MoveTo(x, y); }
    void Polyline(const std::vector<TPoint>&) override {}
    void Rectangle(const TRect&) override {}
    void FillRect(const TRect&, const TBrush&) override {}
    void Ellipse(const TRect&) override {}
    void Polygon(const std::vector<TPoint>&) override {}
    void InvertRect(const TRect&) override {}
    void TextOut(int, int, const std::string&) override {}
    void ExtTextOut(int, int, unsigned, const TRect*, const std::string&) override {}
    TTextMetrics GetTextMetrics() const override { return TTextMetrics(); }
    std::array<int, 256> GetCharWidths() const override { return std::array<int, 256>{}; }
    COLORREF GetPixel(int, int) const override { return CLR_INVALID; }
    void SetPixel(int, int, COLORREF) override {}
    TPixelImage ReadPixels(const TRect&) const override { return TPixelImage(); }
    void DrawImage(int, int, const TPixelImage&) override {}
    void StretchImage(const TRect&, const TPixelImage&) override {}
    void BitBlt(int, int, int, int, const TDC&, int, int) override {}
};

// Paint hides these two codes even when the character's format carries no object.
bool IsObjectChar(char c)
{
    return c == 13 || c == 27;
}

// What a line draws for a character: a tab is measured as one blank, so it is
// drawn as one (a device would draw the tab code with an advance of its own).
char DrawnChar(char c)
{
    return c == '\t' ? ' ' : c;
}

} // namespace

std::unique_ptr<TDC> TMOText::OpenViewDC(TViewServices* view)
{
    TViewWindow* window = view != nullptr ? view->GetWindow() : nullptr;
    std::unique_ptr<TDC> dc = window != nullptr ? window->CreateClientDC() : nullptr;
    if (!dc)
        dc = std::make_unique<TMeasurelessDC>();
    return dc;
}

// Prefers the device of an open TLayoutDC for this view. Otherwise the new device is handed to
// own, which must live as long as the returned reference is used.
TDC& TMOText::LayoutDC(TViewServices* view, std::unique_ptr<TDC>& own)
{
    if (TDC* shared = TLayoutDC::Find(view))
        return *shared;
    own = OpenViewDC(view);
    return *own;
}

namespace
{

// Head of a list of the open TLayoutDC objects, linked from the innermost outwards through fOuter.
TLayoutDC* sInnermostLayoutDC = nullptr;

} // namespace

TLayoutDC::TLayoutDC(TViewServices* view)
    : fView(view), fDC(TMOText::OpenViewDC(view)), fOuter(sInnermostLayoutDC)
{
    sInnermostLayoutDC = this;
}

// Restores the head saved at construction, so these objects must be destroyed in the reverse order
// of their creation, as nested local variables are.
TLayoutDC::~TLayoutDC()
{
    sInnermostLayoutDC = fOuter;
}

// Searches from the innermost scope outwards. Scopes for other views are skipped, and of two
// scopes for the same view the inner one wins.
TDC* TLayoutDC::Find(TViewServices* view)
{
    for (TLayoutDC* open = sInnermostLayoutDC; open != nullptr; open = open->fOuter)
        if (open->fView == view)
            return open->fDC.get();
    return nullptr;
}

TMOText::TMOText(TStorageObjectText* element, TViewServices* view, int first, int last)
    : TManipulationObject(view), fFirst(first), fLast(last)
{
    fOwner = element;
}

// The cast relies on the constructor and Renew, which store nothing but a TStorageObjectText in
// fOwner.
TStorageObjectText* TMOText::Element() const
{
    return static_cast<TStorageObjectText*>(fOwner);
}

TTextChars& TMOText::Text()
{
    return Element()->GetText();
}

TMOText::TCharDataArray& TMOText::Formats()
{
    return Element()->GetCharData();
}

TMOText::~TMOText() = default;

// Makes a used line equal to a fresh one without a new allocation. State added to the class must
// be reset here as well, or it leaks from the previous use; fDirty is set because the old
// measurements are gone.
void TMOText::Renew(TStorageObjectText* element, TViewServices* view, int first, int last)
{
    DropMemDC();
    fRect = TRect();
    fView = view;
    fOwner = element;
    fDirty = 1;
    fBaseline = 0;
    fFirst = first;
    fLast = last;
    fAscent = 0;
    fXOffset = 0;
}

namespace
{

TPiecePool& LinePool()
{
    // Never freed: lines may outlive the program's other statics.
    static auto* pool = new TPiecePool(sizeof(TMOText));
    return *pool;
}

} // namespace

// Derived classes inherit this operator, so size can be larger than the sizeof(TMOText) the pool
// was created with; it is therefore passed along, here and in operator delete.
void* TMOText::operator new(std::size_t size)
{
    return TakePooled<TMOText>(LinePool(), size);
}

void TMOText::operator delete(void* line, std::size_t size)
{
    GivePooled<TMOText>(LinePool(), line, size);
}

int TMOText::GetAscent()
{
    return fAscent;
}

int TMOText::GetXOffset()
{
    return fXOffset;
}

int TMOText::SetXOffset(int offset)
{
    fXOffset = offset;
    return 1;
}

int TMOText::GetKind()
{
    return mkText;
}

int TMOText::GetCursor()
{
    return crIBeam;
}

TSize TMOText::GetSize()
{
    return fRect.Size();
}

void TMOText::PaintToPrinter(TDC&) {}

TTextChars* TMOText::GetText()
{
    return &Text();
}

// Replaces the text of the whole element, not just this line's part. Formats and range stay as
// they are, so the caller must keep them in step with the new text.
int TMOText::SetText(const std::string& text)
{
    Text() = text;
    return 1;
}

int TMOText::GetFirst()
{
    return fFirst;
}

int TMOText::SetFirst(int first)
{
    fFirst = first;
    return 1;
}

int TMOText::GetLast()
{
    return fLast;
}

int TMOText::SetLast(int last)
{
    fLast = last;
    return 1;
}

int TMOText::SetRange(int first, int last)
{
    fFirst = first;
    fLast = last;
    return 1;
}

// Moves the line along when text before it grows or shrinks: after 3 inserted characters, 10 to 19
// becomes 13 to 22. Nothing is measured again.
int TMOText::ShiftRange(int delta)
{
    fFirst += delta;
    fLast += delta;
    return 1;
}

TMOText::TCharDataArray* TMOText::GetCharData()
{
    return &Formats();
}

int TMOText::SetCharData(const TCharDataArray& formats)
{
    Formats() = formats;
    return 1;
}

// Both ends belong to the line, so a range whose fLast is below fFirst contains no index.
bool TMOText::ContainsIndex(int i)
{
    return fFirst <= i && i <= fLast;
}

// The range may reach past the text: with 10 characters and fLast 12 the result is 9, and fLast
// itself is kept. For an empty text the result is negative.
int TMOText::LastIndex()
{
    return std::min(fLast, int(Text().size()) - 1);
}

int TMOText::StartOffset()
{
    if (Element()->GetParagraphKind() != pkRawHtml && Element()->IsEffectivelyCentered())
        return fXOffset;
    return 0;
}

// The caller passes the same current through a whole loop, so a font is selected only where the
// format changes. GetCharWidth receives neither device nor format and thus depends on the last
// Select; do not select another font between calls that share current. An object's width comes
// from its extent and leaves current alone.
int TMOText::CharWidth(TDC& dc, int i, const TCharData*& current)
{
    const TCharData& data = std::as_const(Formats())[std::size_t(i)];
    if (data.fObject != nullptr)
        return data.fObject->GetExtent().cx;
    if (current == nullptr || !data.SameFormat(*current)) {
        TFontBuilder::Select(dc, data);
        current = &data;
    }
    return TFontBuilder::GetCharWidth(
        static_cast<unsigned char>(DrawnChar(Text()[std::size_t(i)])));
}

int TMOText::Measure()
{
    fDirty = 0;
    std::unique_ptr<TDC> dc = OpenViewDC(fView);
    const TTextMetrics metrics = dc->GetTextMetrics();
    fAscent = metrics.tmAscent + metrics.tmExternalLeading;
    fRect.bottom = fRect.top + metrics.tmExternalLeading + metrics.tmHeight;
    const int last = LastIndex();
    const std::string shown(
        last >= fFirst
            ? std::string_view(Text()).substr(std::size_t(fFirst), std::size_t(last - fFirst + 1))
            : std::string_view());
    fRect.right = fRect.left + dc->GetTextExtent(shown).cx + dc->GetTextCharacterExtra();
    return 1;
}

// Sets ascent and height only; width and fDirty stay. The rectangle becomes one unit taller than
// the returned value: height 15 and leading 1 return 16 but make it 17 high.
int TMOText::MeasureLineHeight()
{
    std::unique_ptr<TDC> dc = OpenViewDC(fView);
    const TTextMetrics metrics = dc->GetTextMetrics();
    fAscent = metrics.tmAscent + metrics.tmExternalLeading;
    fRect.bottom = fRect.top + metrics.tmHeight + metrics.tmExternalLeading + 1;
    return metrics.tmHeight + metrics.tmExternalLeading;
}

// Draws the characters from start up to but not including end, at the surface's current position.
// Note that end comes first in the parameter list.
void TMOText::DrawRun(int end, int start, bool selected)
{
    if (MemDC() == nullptr || end <= start)
        return;
    TDC& surface = *MemDC();
    std::string run(std::string_view(Text()).substr(std::size_t(start), std::size_t(end - start)));
    // Same substitution as in DrawnChar, so that the drawn run is as wide as CharWidth measured
    // it.
    std::replace(run.begin(), run.end(), '\t', ' ');
    const TPoint at = surface.GetCurrentPosition();
    if (!selected) {
        surface.TextOut(at.x, at.y, run);
        return;
    }
    // The box spans the full line height, so the highlight has no gaps above or below smaller
    // characters. The old colours are put back afterwards because a link colour may be in force.
    const TRect box(at.x, 0, at.x + surface.GetTextExtent(run).cx, fRect.Height());
    const COLORREF oldBk = surface.SetBkColor(RGB(0, 0, 0));
    const COLORREF oldText = surface.SetTextColor(RGB(255, 255, 255));
    surface.ExtTextOut(at.x, at.y, ETO_OPAQUE, &box, run);
    surface.SetTextColor(oldText);
    surface.SetBkColor(oldBk);
}

// Works on a copy, so the underline is shown without entering the stored style.
TCharData TMOText::ShownFormat(const TCharData& format)
{
    TCharData shown = format;
    // Links are underlined, as browsers draw them; a target alone is not.
    if (format.fLink != nullptr && format.fLink->HasHref())
        shown.fStyle |= csUnderline;
    return shown;
}

void TMOText::Paint(TDC& dc)
{
    const int length = int(Text().size());
    if (fFirst >= length)
        return;
    // Unlike LastIndex, this shortens the stored range for good, so the loop below can index text
    // and formats up to fLast.
    if (fLast + 1 > length)
        fLast = length - 1;
    if (dc.IsPrinter()) {
        PaintToPrinter(dc);
        return;
    }

    const bool raw = Element()->GetParagraphKind() == pkRawHtml;
    if (raw) {
        // Raw HTML is source text: black on white whatever the page's colours.
        const int width = fRect.Width();
        const int height = fRect.Height();
        // At least one pixel each way, so an empty line still gets a surface.
        SetMemDC(dc.CreateCompatible(TSize(std::max(width, 1), std::max(height, 1))));
        MemDC()->SetBkMode(TBkMode::Transparent);
        MemDC()->SetTextAlign(TA_BASELINE);
        // An odd page coordinate shifts the brush origin by -1: with left at 5, local -1 is page
        // 4, so a two-pixel pattern keeps its phase from line to line.
        MemDC()->SetBrushOrg(TPoint(fRect.left % 2 == 0 ? 0 : -1, fRect.top % 2 == 0 ? 0 : -1));
        MemDC()->SetBkColor(RGB(255, 255, 255));
        MemDC()->SetTextColor(RGB(0, 0, 0));
        MemDC()->SelectBrush(TBrush::White());
        MemDC()->SelectPen(TPen::Null());
        // With a null pen the rectangle is filled one pixel short on the right and bottom, hence
        // the + 1.
        MemDC()->Rectangle(TRect(0, 0, width + 1, height + 1));
    } else {
        BeginPaint(dc);
    }
    if (MemDC() == nullptr)
        return;
    TDC& surface = *MemDC();

    const TCharDataArray& formats = Formats();
    const TTextChars& text = Text();
    const TCharData firstFormat = ShownFormat(formats[std::size_t(fFirst)]);
    std::uint8_t sizeCode = firstFormat.fSizeCode;
    std::int8_t sizeStep = firstFormat.fSizeStep;
    // csSelected is taken out so that a selected first character differs from style, enters the
    // style branch below and sets selected there.
    std::uint32_t style = firstFormat.fStyle & ~std::uint32_t(csBlink | csSelected);
    bool selected = false;
    int r = fFirst;
    TFontBuilder::Select(surface, firstFormat);
    // With TA_UPDATECP each text call advances the current position, which is how one run follows
    // the other without adding up widths here.
    surface.SetTextAlign(surface.GetTextAlign() | TA_UPDATECP);
    surface.MoveTo(raw ? 0 : StartOffset(), fBaseline);

    TSOLayout* root = TStorageObject::RootOfView(fView);
    TStorageObjectMain* page = root != nullptr ? root->AsMain(root) : nullptr;
    TStorageObjectAnchor* link = nullptr;
    COLORREF colorBeforeLink = 0;

    for (int i = fFirst; i <= fLast; ++i) {
        const TCharData data = ShownFormat(formats[std::size_t(i)]);
        // Line-break and object characters are never drawn as text.
        const bool hidden = data.fObject != nullptr || IsObjectChar(text[std::size_t(i)]);
        // Draws the pending run from r up to i with the state still in force, so it must come
        // before any change of colour, font or selected. If a character changes both size and
        // style, the first flush draws the run, restart sets r to i, and the second flush finds
        // nothing left.
        auto flush = [&]() {
            if (r != i && !hidden)
                DrawRun(i, r, selected);
        };
        auto restart = [&]() { r = hidden ? i + 1 : i; };

        if (hidden) {
            if (r != i)
                DrawRun(i, r, selected);
            if (data.fObject != nullptr) {
                // The selection of an object is shown by inverting the stretch by which its Paint
                // advanced the current position.
                const bool inverted = (data.fStyle & csSelected) != 0;
                const int from = surface.GetCurrentPosition().x;
                data.fObject->Paint(surface, fRect);
                if (inverted)
                    surface.InvertRect(
                        TRect(from, 0, surface.GetCurrentPosition().x, fRect.Height()));
            }
            r = i + 1;
        }
        if (data.fLink != nullptr && data.fLink != link) {
            flush();
            // Saved only on entering a link from plain text. When one link directly follows
            // another, the current colour is the first link's and must not be remembered.
            if (link == nullptr)
                colorBeforeLink = surface.GetTextColor();
            COLORREF color = root != nullptr ? root->GetLinkColor() : 0;
            // A link with a name takes the target colour even if it also has an address.
            if (!data.fLink->GetName().empty() && page != nullptr)
                color = page->GetTargetColor();
            surface.SetTextColor(color);
            link = data.fLink;
            restart();
        }
        if (link != nullptr && data.fLink == nullptr) {
            flush();
            surface.SetTextColor(colorBeforeLink);
            link = nullptr;
            restart();
        }
        if (data.fSizeCode != sizeCode) {
            flush();
            sizeCode = data.fSizeCode;
            TFontBuilder::Select(surface, data);
            restart();
        }
        if (data.fSizeStep != sizeStep) {
            flush();
            sizeStep = data.fSizeStep;
            TFontBuilder::Select(surface, data);
            restart();
        }
        if (data.fStyle != style) {
            flush();
            style = data.fStyle;
            selected = (style & csSelected) != 0;
            TFontBuilder::Select(surface, data);
            restart();
        }
    }
    // Draws what the loop left pending. After a hidden last character r is fLast + 1 and nothing
    // is drawn.
    if (r <= fLast)
        DrawRun(fLast + 1, r, selected);
    EndPaint(dc);
}

// Finds the first character whose right edge reaches point.x; y is ignored. With the line starting
// at 10 and widths of 8, x = 23 falls in the second character (18 to 26): the result is its index,
// or the next one if nearest is set, since 23 lies beyond the middle, 22. Points left of the line
// give fFirst, points beyond it the last index.
int TMOText::PointToIndex(const TPoint& point, bool nearest)
{
    const int last = LastIndex();
    if (fFirst > last)
        return last;
    std::unique_ptr<TDC> dc = OpenViewDC(fView);
    const TCharData* current = &std::as_const(Formats())[std::size_t(fFirst)];
    TFontBuilder::Select(*dc, *current);
    int x0 = fRect.left + StartOffset();
    for (int i = fFirst; i <= last; ++i) {
        const int x1 = x0 + CharWidth(*dc, i, current);
        if (x1 >= point.x) {
            if (nearest && point.x > x0 + (x1 - x0) / 2 && i != last)
                return i + 1;
            return i;
        }
        x0 = x1;
    }
    return last;
}

TPoint TMOText::IndexToCaret(int index)
{
    std::unique_ptr<TDC> dc = OpenViewDC(fView);
    const TCharData* current =
        &std::as_const(Formats())[std::size_t(std::min(fFirst, LastIndex()))];
    TFontBuilder::Select(*dc, *current);

    TViewWindow* window = fView != nullptr ? fView->GetWindow() : nullptr;
    TScroller* scroller = fView != nullptr ? fView->GetScroller() : nullptr;
    const TRect client = fView != nullptr ? fView->GetClientRect() : TRect();
    if (scroller != nullptr) {
        const int sy = scroller->YPos();
        int y = sy;
        // Keeps a margin of 2 around the line. With a client height of 100, scrolled to 0, a line
        // from 130 to 146 gives y = 48, which puts its bottom 2 above the window's edge.
        if (fRect.top - 2 < sy && fRect.Height() < client.Height())
            y = fRect.top - 2;
        else if (client.bottom + sy < fRect.bottom + 2)
            y = sy + (fRect.bottom + 2 - sy - client.bottom);
        scroller->ScrollTo(scroller->XPos(), y);
    }

    int x = fRect.left + StartOffset();
    // An index beyond the line puts the caret after its last character.
    const int end = std::min(index, LastIndex() + 1);
    for (int i = fFirst; i < end; ++i)
        x += CharWidth(*dc, i, current);

    int width = kInsertCaretWidth;
    // In overtype mode the caret covers the character it stands on. At the end of the text there
    // is none, so the insert width remains.
    if (StatusBar != nullptr && StatusBar->IsOvertype() && index >= 0 &&
        index < int(Text().size())) {
        const TCharData& data = std::as_const(Formats())[std::size_t(index)];
        if (data.fObject != nullptr) {
            const auto& pieces = data.fObject->GetManipulationObjects();
            width = pieces.empty() ? 0 : pieces.front()->GetSize().cx;
        } else {
            const TCharData* none = nullptr;
            width = CharWidth(*dc, index, none);
        }
    }

    // Page coordinates on both sides: the caret scrolls into view only when
    // it lies outside the part of the page the window shows.
    if (scroller != nullptr && (scroller->XPos() + client.right < x || x < scroller->XPos()))
        scroller->ScrollTo(x, scroller->YPos());

    if (window != nullptr) {
        // Read again here because both ScrollTo calls above may have moved the page. The caret
        // needs window coordinates, whereas the returned point stays in page coordinates: x = 300
        // scrolled by 120 is set at 180.
        const int sx = scroller != nullptr ? scroller->XPos() : 0;
        const int sy = scroller != nullptr ? scroller->YPos() : 0;
        window->HideCaret();
        window->DestroyCaret();
        window->CreateCaret(width, fRect.Height());
        window->SetCaretPos(TPoint(x - sx, fRect.top - sy));
        window->ShowCaret();
    }
    return TPoint(x, fRect.top);
}
