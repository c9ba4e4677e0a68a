#pragma once
// TIFF files (classic, either byte order) through libtiff, reading the first
// directory from memory. The file is complete once the first directory, the
// values it points to and every strip or tile it names have arrived, so a
// directory without strip (or tile) offsets and byte counts is not read, nor
// is BigTIFF. A sample of alpha below one half is transparent; colours are
// taken as libtiff renders them. A picture whose strips (or tiles) are too
// short to fill it is refused before anything is decoded.

#include "platform/image/TImageDecoder.h"

class TTiffCodec : public TImageDecoder
{
  public:
    TScanState Scan(const std::uint8_t* data, std::size_t size) override;
    bool Decode(const std::uint8_t* data, std::size_t size, TPixelImage& picture) override;

  private:
    TScanState Examine(const std::uint8_t* data, std::size_t size);

    std::size_t fNeed = 8; // Scan looks again only once this many bytes are there
    bool fBigEndian = false;
};
