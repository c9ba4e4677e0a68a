#pragma once
// DOS EPS files: a 30-byte binary header (C5 D0 D3 C6, then little-endian
// offsets and lengths of the PostScript, a Windows metafile and a TIFF
// preview) in front of the sections. The picture is the TIFF preview; a file
// without one is not recognised. The PostScript itself is not rendered.

#include "platform/image/TTiffCodec.h"

class TEpsCodec : public TImageDecoder
{
  public:
    TScanState Scan(const std::uint8_t* data, std::size_t size) override;
    bool Decode(const std::uint8_t* data, std::size_t size, TPixelImage& picture) override;

  private:
    TTiffCodec fPreview;
    bool fHeaderRead = false;
    std::size_t fOffset = 0; // the preview's first byte in the file
    std::size_t fEnd = 0;    // one past its last byte
};
