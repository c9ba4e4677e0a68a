#pragma once
// The format of one character of text: the inline element anchored on it, the
// link covering it, its FONT SIZE code, the heading size step of its paragraph
// and its style word, and the phrase tags kept from a page over it. A value,
// copied freely; it never deletes what it points to (the text element owns
// inline elements and anchors), and the kept tags are shared by counting.

#include "settings/TKeptTag.h"

#include <cstdint>

class TStorageObject;
class TStorageObjectAnchor;

// Style bits of TCharData::fStyle. Each names the tag pair the HTML writer puts
// around a run; the font cache looks only at the bits that change the font.
enum TCharStyle : std::uint32_t {
    csBold = 0x1,
    csItalic = 0x2,
    csUnderline = 0x4,
    csTeletype = 0x8,
    csStrike = 0x10,
    csBig = 0x20,
    csSmall = 0x40,
    csSub = 0x80,
    csSup = 0x100,
    csEm = 0x200,
    csCite = 0x400,
    csStrong = 0x800,
    csCode = 0x1000,
    csSamp = 0x2000,
    csKbd = 0x4000,
    csVar = 0x8000,
    csDfn = 0x10000,
    csQ = 0x20000,
    csLang = 0x40000,
    csAu = 0x80000,
    csPerson = 0x100000,
    csAcronym = 0x200000,
    csAbbrev = 0x400000,
    csIns = 0x800000,
    csDel = 0x1000000,
    // Bit 25 has no meaning.
    csAddress = 0x4000000,    // implied by an ADDRESS block
    csBlockquote = 0x8000000, // implied by a BLOCKQUOTE block
    csPre = 0x10000000,       // implied by a PRE block
    csBlink = 0x20000000,
    csHeading = 0x40000000,  // implied by a heading, H1 to H6: drawn bold
    csSelected = 0x80000000, // the selection highlight; never written to a file
};

// The tag name of a style bit that has a tag ("B", "STRONG"), "" for the
// others.
const char* StyleTagName(std::uint32_t bit);

// FONT SIZE codes of TCharData::fSizeCode: 0, or exactly one of the three flags
// plus n, 1 to 7.
enum TFontSizeCode : std::uint8_t {
    fsNone = 0,
    fsSmaller = 0x20,  // SIZE -n
    fsLarger = 0x40,   // SIZE +n
    fsAbsolute = 0x80, // SIZE n
};

// The SIZE value of a size code as the writers put it: "3", "+2" or "-1".
std::string SizeCodeText(std::uint8_t code);

class TCharData
{
  public:
    TCharData(TStorageObject* object = nullptr, TStorageObjectAnchor* link = nullptr,
              std::uint8_t sizeCode = 0, std::int8_t sizeStep = 0, std::uint32_t style = 0)
        : fObject(object), fLink(link), fSizeCode(sizeCode), fSizeStep(sizeStep), fStyle(style)
    {
    }
    TCharData(const TCharData&) = default;
    // Moves leave the kept tags' counts alone, so that the text's arrays
    // shift and grow without touching them.
    TCharData(TCharData&&) noexcept = default;
    // All fields of *other, or all zero for null.
    explicit TCharData(const TCharData* other);
    ~TCharData() = default;

    TCharData& operator=(const TCharData&) = default;
    TCharData& operator=(TCharData&&) noexcept = default;
    // Null makes all fields zero.
    TCharData& operator=(const TCharData* other);

    // All fields equal; with a pointer, it is not null and all equal.
    bool operator==(const TCharData& other) const
    {
        return fObject == other.fObject && fLink == other.fLink && fVerbatim == other.fVerbatim &&
               fKept == other.fKept && SameFormat(other);
    }
    bool operator!=(const TCharData& other) const { return !(*this == other); }
    bool operator==(const TCharData* other) const { return other && *this == *other; }
    bool operator!=(const TCharData* other) const { return !(*this == other); }

    // Size code, size step and style equal; object, link and kept tags
    // ignored (they do not change the font). Runs of one
    // font are cut where this fails. With a pointer, it is not null as well.
    bool SameFormat(const TCharData& other) const
    {
        return fSizeCode == other.fSizeCode && fSizeStep == other.fSizeStep &&
               fStyle == other.fStyle;
    }
    bool SameFormat(const TCharData* other) const { return other && SameFormat(*other); }

    TStorageObject* fObject;     // the inline element anchored here, or null
    TStorageObjectAnchor* fLink; // the link covering this character, or null
    std::uint8_t fSizeCode;      // TFontSizeCode
    std::int8_t fSizeStep;       // heading size step, added to the font height for display
    // The character is part of a character reference kept as the page wrote
    // it ("&alpha;"), because code page 1252 lacks the character it stands
    // for (or is a byte of a charset the program does not decode): the
    // writer puts it out as it stands, unescaped, so that the page shows that
    // character again. Only the reader and copies of read text set it; typed
    // text never has it.
    bool fVerbatim = false;
    std::uint32_t fStyle; // TCharStyle bits
    // The innermost phrase tag kept from a page over this character, or
    // null; what is typed in a run takes it as it takes the style.
    TKeptTagRef fKept;
};
