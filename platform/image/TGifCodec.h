#pragma once
// GIF files through giflib: reading the first frame of a GIF87a or GIF89a
// file (its transparent colour index gives transparent pixels; the parts of
// the logical screen the frame does not cover are transparent too), and
// writing a picture as a one-frame GIF file. A frame whose compressed data is
// too short to fill it is refused.

#include "platform/image/TImageDecoder.h"

#include <string>

class TGifCodec : public TImageDecoder
{
  public:
    TScanState Scan(const std::uint8_t* data, std::size_t size) override;
    bool Decode(const std::uint8_t* data, std::size_t size, TPixelImage& picture) override;

    // Writes picture to path as a GIF file, interlaced on request. Up to 256
    // colours (the transparent one counted once) are written exactly; more are
    // reduced to the 216-colour display palette with Floyd-Steinberg error
    // diffusion. Pixels with alpha 0 are written as the transparent index.
    // The bytes go to a temporary file in the target's folder (TSaveFile),
    // which replaces the target, or a link at its name, only when every
    // write, the sync and the close succeeded.
    [[nodiscard]] static bool Write(const TPixelImage& picture, const std::string& path,
                                    bool interlaced);

  private:
    enum class TPhase { Header, Blocks, SubBlocks };
    TPhase fPhase = TPhase::Header;
    std::size_t fPos = 0;  // next unread byte of the block structure
    bool fInImage = false; // the sub-blocks being skipped are the first frame's
    int fScreenWidth = 0;
    int fScreenHeight = 0;
    std::uint64_t fFramePixels = 0; // of the first frame
    std::uint64_t fImageBytes = 0;  // of the first frame's compressed data so far
    // More pixels than one byte of LZW data can give: a code of w bits yields
    // at most 2^w pixels, so a byte yields fewer than 2731 at any width. A
    // frame whose data is shorter than its pixels need is refused.
    static constexpr std::uint64_t kMaxPixelsPerByte = 4096;
};
