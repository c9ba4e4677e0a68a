#pragma once
// The kinds of a text block, shared by the text element, its writers, the
// reader and the clipboard jar, with what each kind implies for the format of
// its characters. The style bits and size codes themselves are TCharData's.

#include "settings/TCharData.h"

#include <cstdint>

// The kind of a text block (TStorageObjectText::GetParagraphKind).
enum TParagraphKind : int {
    pkPlain = 0,      // no tag
    pkP = 1,          // P
    pkBlockquote = 2, // BLOCKQUOTE
    pkPre = 3,        // PRE: lines break only at line breaks
    pkAddress = 4,    // ADDRESS
    pkH1 = 5,
    pkH2 = 6,
    pkH3 = 7,
    pkH4 = 8,
    pkH5 = 9,
    pkH6 = 10,
    pkRawHtml = 11, // the text is HTML, written unchanged
};

// The bits that some paragraph kind implies; they have no tag of their own.
constexpr std::uint32_t csImpliedBits = csAddress | csBlockquote | csPre | csHeading;

// The style bit that every character of a block of this kind carries, or 0.
constexpr std::uint32_t ImpliedStyleOf(int paragraphKind)
{
    return paragraphKind == pkBlockquote                    ? std::uint32_t(csBlockquote)
           : paragraphKind == pkPre                         ? std::uint32_t(csPre)
           : paragraphKind == pkAddress                     ? std::uint32_t(csAddress)
           : paragraphKind >= pkH1 && paragraphKind <= pkH6 ? std::uint32_t(csHeading)
                                                            : 0u;
}

// The heading size step (TCharData::fSizeStep) of every character of a block
// of this kind: the font cache takes it off the base height. H5 keeps the base
// height; its characters are bold by their implied csHeading bit alone.
constexpr int HeadingStepOf(int paragraphKind)
{
    switch (paragraphKind) {
    case pkH1:
        return 16;
    case pkH2:
        return 12;
    case pkH3:
        return 8;
    case pkH4:
        return 4;
    case pkH6:
        return -4;
    default:
        return 0;
    }
}
