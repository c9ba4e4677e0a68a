/*
 * Keeps built fonts in a fixed set of slots and puts the one for a character format into a device
 * context. Configure empties the slots and must run first. SelectSlot then reuses a matching slot
 * or picks one to fill, where Build creates the font from SpecFor, selects it and reads its
 * measures. The slots share one static cache, and sSelected points into its vector, which is
 * resized only by Configure.
 */
#include "settings/TFontBuilder.h"

#include "platform/TDC.h"
#include "settings/TAppData.h"

#include <algorithm>
#include <vector>

namespace
{

constexpr int kMaxSlots = 256;

// Several style bits lead to one font effect, but a slot's key compares the whole style word, so
// csBold and csStrong take two slots with equal fonts.
constexpr std::uint32_t kBoldStyles = csBold | csStrong | csHeading;
constexpr std::uint32_t kItalicStyles = csItalic | csEm | csCite | csAddress;
constexpr std::uint32_t kUnderlineStyles = csUnderline | csBlink;
constexpr std::uint32_t kStrikeStyles = csStrike | csDel;
constexpr std::uint32_t kFixedStyles = csTeletype | csCode | csSamp | csKbd | csVar | csDfn | csPre;

constexpr int kNormalWeight = 400;
constexpr int kBoldWeight = 700;
constexpr int kBlinkWeight = 200;

struct TCache {
    std::string proportionalFace;
    std::string fixedFace;
    int baseSize = 0;
    std::vector<TFontCacheItem> slots;
    int current = -1;
    int allSlotsUsed = 0;
    std::uint64_t uses = 0;
};

TCache& Cache()
{
    static TCache cache;
    return cache;
}

const TFontCacheItem* CurrentSlot()
{
    TCache& c = Cache();
    return c.current >= 0 ? &c.slots[std::size_t(c.current)] : nullptr;
}

} // namespace

// --- TFontCacheItem -------------------------------------------------------------------

TFontSpec TFontCacheItem::SpecFor(const TCharData& format, const std::string& proportionalFace,
                                  const std::string& fixedFace, int baseSize)
{
    const unsigned code = format.fSizeCode;
    const int step = format.fSizeStep;
    const std::uint32_t style = format.fStyle;

    // With a base size of -16 and step 0, code 0x83 gives -16 - 6 = -22, 0x42 gives -20 and 0x21
    // gives -15; a step of 2 without a code gives -18.
    TFontSpec desc;
    // Larger sizes are more negative heights; the tests go in this order.
    if (code >= fsAbsolute)
        desc.height = baseSize - 2 * int(code - fsAbsolute) - step;
    else if (code & fsLarger)
        desc.height = baseSize - 2 * int(code - fsLarger) - step;
    else if (code & fsSmaller)
        desc.height = baseSize + int(code - fsSmaller) - step;
    else
        desc.height = baseSize - step;

    desc.weight = (step != 0 || (style & kBoldStyles)) ? kBoldWeight : kNormalWeight;
    // Tested after the bold rule, so blinking text gets the light weight even when it is also bold
    // or in a heading.
    if (style & csBlink)
        desc.weight = kBlinkWeight;
    desc.italic = (style & kItalicStyles) != 0;
    desc.underline = (style & kUnderlineStyles) != 0;
    desc.strikeOut = (style & kStrikeStyles) != 0;
    desc.faceName = (style & kFixedStyles) ? fixedFace : proportionalFace;
    return desc;
}

void TFontCacheItem::Build(TDC& dc, const TCharData& format, const std::string& proportionalFace,
                           const std::string& fixedFace, int baseSize, std::uint64_t use)
{
    // Replacing fFont destroys the old font, and GDI does not delete a font that is still
    // selected, so dc gets a stock font first.
    if (fFont && IsSelectedIn(dc))
        dc.SelectStockFont(TStockFont::System);
    fFont = std::make_unique<TFont>(SpecFor(format, proportionalFace, fixedFace, baseSize));
    SetKey(format);

    // The device context reports on whatever font it holds, so the selection has to come before
    // the widths and metrics are read.
    dc.SelectFont(*fFont);
    fWidths = dc.GetCharWidths();
    fWordWidthsValid = true;
    for (int code = 0; code < 256; ++code) {
        const int width = fWidths[std::size_t(code)];
        // One negative width clears the flag for the whole font, because it could be mistaken for
        // the -1 that marks a word's end; GetWordWidths then answers null.
        fWordWidthsValid = fWordWidthsValid && width >= 0;
        fWordWidths[std::size_t(code)] =
            TFontBuilder::EndsWord(static_cast<unsigned char>(code)) ? -1 : width;
    }
    fCharExtra = dc.GetTextCharacterExtra();
    TTextMetrics metrics = dc.GetTextMetrics();
    fHeight = metrics.tmHeight;
    fDescent = metrics.tmDescent;
    fInUse = 1;
    fLastUse = use;
}

void TFontCacheItem::Reselect(TDC& dc, std::uint64_t use)
{
    if (fFont)
        dc.SelectFont(*fFont);
    fLastUse = use;
}

// Leaving out the kept tag as well means a slot holds no reference that would keep a tag alive.
void TFontCacheItem::SetKey(const TCharData& format)
{
    fKey = TCharData(nullptr, nullptr, format.fSizeCode, format.fSizeStep, format.fStyle);
}

// --- TFontBuilder ---------------------------------------------------------------------

void TFontBuilder::Configure(const std::string& proportionalFace, const std::string& fixedFace,
                             int baseSize)
{
    TCache& c = Cache();
    int count = std::clamp(TAppData::Get(sidFontCacheSize), 1, kMaxSlots);
    c.slots.clear();
    c.slots.resize(std::size_t(count));
    c.proportionalFace = proportionalFace;
    c.fixedFace = fixedFace;
    c.baseSize = baseSize;
    c.current = -1;
    c.allSlotsUsed = 0;
    // The old slots are gone, so the pointer into them must be dropped before Select can look at
    // it.
    sSelected = nullptr;
    ++sGeneration;
}

void TFontBuilder::SelectSlot(TDC& dc, const TCharData& format)
{
    TCache& c = Cache();
    if (c.slots.empty())
        return;
    // Every way out below leaves the answer of CurrentSlot.
    struct TKeepSelected {
        ~TKeepSelected() { sSelected = CurrentSlot(); }
    } keep;
    // Without a current slot nothing has been built since Configure, so there is nothing to
    // search. A current slot that matches but is not selected in this dc is found by the loop and
    // only selected again.
    if (c.current >= 0) {
        TFontCacheItem& current = c.slots[std::size_t(c.current)];
        if (current.Matches(format) && current.IsSelectedIn(dc))
            return;
        // Only slots that hold a font can match: an unused slot's empty key
        // would otherwise pass for the plain format and leave it fontless.
        for (std::size_t i = 0; i < c.slots.size(); ++i) {
            TFontCacheItem& slot = c.slots[i];
            if (slot.fInUse && slot.Matches(format)) {
                c.current = int(i);
                slot.Reselect(dc, ++c.uses);
                return;
            }
        }
    }
    int chosen = -1;
    // A slot in use stays so until Configure. With three slots, the fourth build finds none free
    // and sets the flag, and later builds skip this search.
    if (!c.allSlotsUsed) {
        for (std::size_t i = 0; i < c.slots.size() && chosen < 0; ++i)
            if (!c.slots[i].fInUse)
                chosen = int(i);
        if (chosen < 0)
            c.allSlotsUsed = 1;
    }
    // Stamps of 5, 2 and 9 choose index 1. Select's inline path leaves the stamp alone, but the
    // current slot already has the highest one, so it is replaced only when it is the sole slot.
    if (chosen < 0) {
        chosen = 0;
        for (std::size_t i = 1; i < c.slots.size(); ++i)
            if (c.slots[i].fLastUse < c.slots[std::size_t(chosen)].fLastUse)
                chosen = int(i);
    }
    c.current = chosen;
    // A font measured again may measure otherwise (another device).
    ++sGeneration;
    c.slots[std::size_t(chosen)].Build(dc, format, c.proportionalFace, c.fixedFace, c.baseSize,
                                       ++c.uses);
}

int TFontBuilder::GetSlotCount()
{
    return int(Cache().slots.size());
}

// Stays -1 from Configure until SelectSlot picks the first slot.
int TFontBuilder::GetCurrentSlot()
{
    return Cache().current;
}
