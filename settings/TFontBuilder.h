#pragma once
// The process-wide font cache. Given a device context and a character format
// it puts the format's font into the device context, building the font only
// when no slot holds it yet, and answers the widths and metrics of the font it
// selected last, so text is measured from the slot instead of the device.
//
// A format is known by its size code, size step and style alone: characters
// that differ only in their link or inline element share a slot. The slots are
// the last "Font Cache Size" (setting 51, clamped to 1..256) formats used;
// a new format takes a slot never used, and once every slot was used, the one
// used longest ago.
//
// All calls are static and work on the one cache of the process, which the
// application configures once the settings are loaded; before Configure
// Select does nothing and the accessors answer 0. User-interface thread only.

#include "platform/TDC.h"
#include "platform/TFont.h"
#include "settings/TCharData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// One slot of the cache; used by TFontBuilder alone.
class TFontCacheItem
{
  public:
    // Makes the format's font and selects it into dc, reading its widths and
    // metrics from dc; replaces the slot's former font.
    void Build(TDC& dc, const TCharData& format, const std::string& proportionalFace,
               const std::string& fixedFace, int baseSize, std::uint64_t use);
    // Selects the slot's font into dc again.
    void Reselect(TDC& dc, std::uint64_t use);
    // Size code, size step and style equal to the key's.
    bool Matches(const TCharData& format) const { return fKey.SameFormat(format); }
    // The slot's font is the one selected in dc.
    bool IsSelectedIn(const TDC& dc) const { return fFont && dc.IsFontSelected(*fFont); }
    // The key: the format with object and link null.
    void SetKey(const TCharData& format);

    // The font description the format asks for (Build uses it).
    static TFontSpec SpecFor(const TCharData& format, const std::string& proportionalFace,
                             const std::string& fixedFace, int baseSize);

    int fInUse = 0;
    TCharData fKey;
    // Order of last use. A counter, not a clock: formats used within one
    // clock tick must still be told apart when the oldest is replaced.
    std::uint64_t fLastUse = 0;
    std::unique_ptr<TFont> fFont;
    int fCharExtra = 0;
    int fHeight = 0;  // tmHeight
    int fDescent = 0; // tmDescent
    std::array<int, 256> fWidths{};
    // fWidths with -1 for the codes that end a word (TFontBuilder::EndsWord),
    // so that one look-up both measures a character and tells a word's end;
    // valid only when no width is negative.
    std::array<int, 256> fWordWidths{};
    bool fWordWidthsValid = false;
};

class TFontBuilder
{
  public:
    // Keeps the two faces (code page 1252) and the base size (a font height,
    // negative for a character height; setting 1), reads setting 51 for the
    // number of slots and starts with that many empty slots. Called again
    // whenever the faces or the size change.
    static void Configure(const std::string& proportionalFace, const std::string& fixedFace,
                          int baseSize);
    // Puts the font of format into dc. The layout asks it for every word, so
    // the answer for the font selected last is found inline.
    static void Select(TDC& dc, const TCharData& format)
    {
        if (sSelected != nullptr && sSelected->Matches(format) && sSelected->IsSelectedIn(dc))
            return;
        SelectSlot(dc, format);
    }

    // Measures of the font selected last, valid after Select.
    static int GetCharWidth(unsigned char code)
    {
        return sSelected != nullptr ? sSelected->fWidths[code] : 0;
    }
    // The widths of all 256 codes of that font, for loops that measure many
    // characters; valid until the next Select or Configure. Null before the
    // first Select.
    static const int* GetCharWidths() { return sSelected ? sSelected->fWidths.data() : nullptr; }
    // The codes that end a word as the layout measures it: the separators
    // (tab, line feed, vertical tab, form feed, carriage return, blank) and
    // ESC.
    static constexpr bool EndsWord(unsigned char code)
    {
        return (code >= 9 && code <= 13) || code == ' ' || code == 27;
    }
    // The widths of the font selected last with -1 for the codes that end a
    // word; null before the first Select and for a font with a negative
    // width.
    static const int* GetWordWidths()
    {
        return sSelected != nullptr && sSelected->fWordWidthsValid ? sSelected->fWordWidths.data()
                                                                   : nullptr;
    }
    static int GetCharExtra() { return sSelected != nullptr ? sSelected->fCharExtra : 0; }
    static int GetHeight() { return sSelected != nullptr ? sSelected->fHeight : 0; }
    static int GetDescent() { return sSelected != nullptr ? sSelected->fDescent : 0; }

    // The number of slots and the index of the current one (-1 for none).
    static int GetSlotCount();
    static int GetCurrentSlot();
    // Another number after every Configure: measures taken before it may
    // no longer hold.
    static std::uint32_t GetGeneration() { return sGeneration; }

  private:
    // Select for a format other than that of the font selected last, or a
    // device context that does not hold it.
    static void SelectSlot(TDC& dc, const TCharData& format);
    // The slot of the font selected last (the current slot), or null.
    static inline const TFontCacheItem* sSelected = nullptr;
    static inline std::uint32_t sGeneration = 0;
};
