#pragma once
// JPEG files (JFIF, EXIF or plain; baseline and progressive; grey, YCbCr and
// CMYK) through libjpeg with the IJG version 6 interface. The file is complete
// at its end-of-image marker; the marker walk skips each segment by its
// length and each scan's entropy-coded data by its markers, so a thumbnail
// inside an EXIF segment does not end the file early. A Huffman-coded file
// whose scans hold less than a bit for each 8 x 8 block of the picture is
// refused.

#include "platform/image/TImageDecoder.h"

class TJpegCodec : public TImageDecoder
{
  public:
    // More scans than any real progressive file has; each scan costs a pass
    // over the whole picture, so a file of thousands of tiny scans would hang.
    static constexpr int kMaxScans = 100;

    TScanState Scan(const std::uint8_t* data, std::size_t size) override;
    bool Decode(const std::uint8_t* data, std::size_t size, TPixelImage& picture) override;

  private:
    enum class TPhase { Start, Markers, Entropy };
    TPhase fPhase = TPhase::Start;
    std::size_t fPos = 0;
    bool fSeenFrame = false;
    bool fArithmetic = false; // the frame's scans are arithmetic coded
    int fScans = 0;
    std::size_t fEntropyStart = 0;   // where the scan being walked began its data, or 0
    std::uint64_t fEntropyBytes = 0; // entropy-coded bytes of every scan walked
};
