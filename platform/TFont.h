#pragma once
// Fonts as the device context takes them. A TFontSpec describes a font the way
// the page model asks for one; a TFont is one font object made from such a
// description, with an identity, so that a caller can ask a device context
// whether this very font is the one selected in it.

#include <cstdint>
#include <string>

// Heights follow the Windows convention: a negative height is the character
// (em) height in pixels, a positive one the cell height (ascent plus descent)
// in pixels, 0 the device's default size.
struct TFontSpec {
    int height = 0;
    int weight = 400; // 100 to 900: 200 extra-light, 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string faceName; // code page 1252; empty: the device's default face

    bool operator==(const TFontSpec& o) const
    {
        return height == o.height && weight == o.weight && italic == o.italic &&
               underline == o.underline && strikeOut == o.strikeOut && faceName == o.faceName;
    }
    bool operator!=(const TFontSpec& o) const { return !(*this == o); }
};

// The metrics of the font selected in a device context, in device pixels.
// tmHeight = tmAscent + tmDescent; tmInternalLeading is the part of tmHeight
// above the em square; tmExternalLeading is the gap the font suggests between
// lines, outside tmHeight.
struct TTextMetrics {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
};

// The stock fonts every device context knows. A fresh device context has
// System selected.
enum class TStockFont {
    System,      // the proportional user-interface font: cell height 16, bold
    SystemFixed, // the fixed-pitch font of form fields: cell height 15
    AnsiVar,     // the small proportional font of property tabs: cell height 13
};

class TFont
{
  public:
    explicit TFont(const TFontSpec& desc);
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    const TFontSpec& Spec() const { return fSpec; }

    // Unique among all fonts made during the run; never 0. A device context
    // keeps the id and the description of the font selected in it, never a
    // pointer, so deleting a selected font leaves no dangling reference: the
    // device goes on drawing with the description.
    std::uint64_t Id() const { return fId; }

    // The process-wide stock font objects; they live until exit.
    static const TFont& Stock(TStockFont which);

  private:
    TFontSpec fSpec;
    std::uint64_t fId;
};
