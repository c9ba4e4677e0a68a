#pragma once
// Windows and OS/2 bitmap files ("BM"): 1, 4 and 8 bits per pixel with a
// colour table, 16 and 32 bits with the standard or given channel masks, 24
// bits; RLE8 and RLE4 compression; bottom-up and top-down rows. Every pixel
// is opaque: the fourth byte of 32-bit pixels is not read as transparency.
// Pixels that an RLE picture skips take colour table entry 0, and a colour
// index beyond the table is black. An RLE picture whose codes end before its
// last row (the file claims more rows than it describes) is refused.

#include "platform/image/TImageDecoder.h"

class TBmpCodec : public TImageDecoder
{
  public:
    TScanState Scan(const std::uint8_t* data, std::size_t size) override;
    bool Decode(const std::uint8_t* data, std::size_t size, TPixelImage& picture) override;

  private:
    TScanState ReadHeader(const std::uint8_t* data, std::size_t size);
    // Whether the run codes at pixels go down to the picture's last row.
    bool RunsReachLastRow(const std::uint8_t* pixels) const;

    bool fHeaderRead = false;
    std::size_t fNeed = 0; // bytes the whole file needs, once the header is read
    int fBits = 0;
    int fCompression = 0; // 0 none, 1 RLE8, 2 RLE4, 3 channel masks
    bool fTopDown = false;
    std::size_t fPalette = 0;    // offset of the colour table
    int fPaletteCount = 0;       // entries present in the file (at most 256)
    int fPaletteEntry = 4;       // bytes per entry: 3 for OS/2 1.x headers
    std::size_t fPixels = 0;     // offset of the pixel data
    std::size_t fPixelBytes = 0; // bytes of pixel data
    std::uint32_t fMasks[3] = {0, 0, 0};
};
