#pragma once
// PCX files (version 0 to 5, run-length encoded) in their common forms:
// 1 bit in 1 plane (black and white), 1 bit in 2 to 4 planes and 4 bits in 1
// plane (the 16-colour table of the header; version 3, which has none, takes
// the standard EGA colours), 8 bits in 1 plane (the 256-colour table that
// follows the pixel data after a 0x0C byte; without that byte the picture is
// read as grey levels) and 8 bits in 3 planes (red, green, blue).

#include "platform/image/TImageDecoder.h"

class TPcxCodec : public TImageDecoder
{
  public:
    TScanState Scan(const std::uint8_t* data, std::size_t size) override;
    bool Decode(const std::uint8_t* data, std::size_t size, TPixelImage& picture) override;

  private:
    bool fHeaderRead = false;
    int fVersion = 0;
    int fBits = 0;
    int fPlanes = 0;
    std::size_t fLineBytes = 0;  // bytes per line of one plane
    std::uint64_t fTotal = 0;    // decoded bytes of the whole picture
    std::uint64_t fProduced = 0; // decoded bytes the runs seen so far give
    std::size_t fPos = 128;      // next unread byte of the run-length data
    bool fHasPalette256 = false; // the 256-colour table follows the data at fPos + 1
};
