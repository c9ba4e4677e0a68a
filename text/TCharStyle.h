#pragma once
// The codes of formatted text shared by the text element, its writers, the
// font cache, the reader and the clipboard jar: the 32-bit style word of a
// character, its FONT SIZE code and the paragraph kind of a text block.

#include <cstdint>

// Bits of TCharData::fStyle. Each of the first 25 bits and csBlink is a tag
// pair of the HTML writer; the three implied bits come from the paragraph kind
// and have no tag; csSelected is the selection highlight and is never written.
// Bits 25 and 30 have no meaning.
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
    csAddress = 0x4000000,    // implied by pkAddress
    csBlockquote = 0x8000000, // implied by pkBlockquote
    csPre = 0x10000000,       // implied by pkPre
    csBlink = 0x20000000,
    csSelected = 0x80000000u, // selection highlight
};

// The bits that a paragraph kind implies.
constexpr std::uint32_t csImpliedBits = csAddress | csBlockquote | csPre;

// TCharData::fSizeCode: 0 for no FONT SIZE, else exactly one flag bit plus n,
// n from 1 to 7: fsAbsolute + n is SIZE n, fsLarger + n SIZE +n, fsSmaller + n
// SIZE -n.
enum TFontSizeCode : std::uint8_t {
    fsNone = 0,
    fsSmaller = 0x20,
    fsLarger = 0x40,
    fsAbsolute = 0x80,
};

// The kind of a text block (TStorageObjectText::GetParagraphKind).
enum TParagraphKind : int {
    pkPlain = 0,      // no tag
    pkP = 1,          // P
    pkBlockquote = 2, // BLOCKQUOTE
    pkPre = 3,        // PRE
    pkAddress = 4,    // ADDRESS
    pkH1 = 5,
    pkH2 = 6,
    pkH3 = 7,
    pkH4 = 8,
    pkH5 = 9,
    pkH6 = 10,
    pkRawHtml = 11, // the text is HTML, written unchanged
};

// The style bit that every character of a block of this kind carries, or 0.
constexpr std::uint32_t ImpliedStyleOf(int paragraphKind)
{
    return paragraphKind == pkBlockquote ? csBlockquote
           : paragraphKind == pkPre      ? csPre
           : paragraphKind == pkAddress  ? csAddress
                                         : 0u;
}

// The heading size step (TCharData::fSizeStep) of every character of a block
// of this kind: the font cache takes it off the base height and draws bold.
constexpr int HeadingStepOf(int paragraphKind)
{
    switch (paragraphKind) {
    case pkH1: return 16;
    case pkH2: return 12;
    case pkH3: return 8;
    case pkH4: return 4;
    case pkH6: return -4;
    default: return 0; // pkH5 too: a step of 0, drawn at the base size
    }
}
