#pragma once
// One file format's reader inside the image library. The library hands a
// reader the file's bytes received so far, again after every piece (the bytes
// only ever grow at the end), until the reader has seen the picture's last
// byte; then it asks once for the pixels. Readers treat every byte as
// hostile: each length and offset is checked against the bytes at hand.

#include "platform/TPixelImage.h"

#include <cstddef>
#include <cstdint>

enum class TScanState {
    NeedMore, // the bytes so far can begin a picture; its end has not arrived
    Complete, // the picture's last byte has arrived
    Invalid,  // the bytes cannot be a picture this reader accepts
};

class TImageDecoder
{
  public:
    virtual ~TImageDecoder() = default;

    // Looks at the first size bytes of the file (every earlier call saw a
    // shorter start of the same bytes). Once it answers Complete or Invalid it
    // is not called again.
    virtual TScanState Scan(const std::uint8_t* data, std::size_t size) = 0;

    // Decodes the picture after Scan answered Complete for these bytes, into a
    // picture of Width() x Height() pixels, 0xAARRGGBB with alpha 0 on
    // transparent pixels and 255 elsewhere. False when the bytes do not decode.
    virtual bool Decode(const std::uint8_t* data, std::size_t size, TPixelImage& picture) = 0;

    // The size the file's header gives, 0 until Scan has read it.
    int Width() const { return fWidth; }
    int Height() const { return fHeight; }

    // The library's limits on a picture's sides and area.
    static bool IsAcceptableSize(std::int64_t width, std::int64_t height);

  protected:
    // Takes the header's size; false (and nothing taken) when it is out of limits.
    bool SetSize(std::int64_t width, std::int64_t height);

  private:
    int fWidth = 0;
    int fHeight = 0;
};

// Little- and big-endian reads of a buffer; the caller has checked the bounds.
inline std::uint32_t ReadLE16(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8);
}
inline std::uint32_t ReadBE16(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 8) | std::uint32_t(p[1]);
}
inline std::uint32_t ReadLE32(const std::uint8_t* p)
{
    return ReadLE16(p) | (ReadLE16(p + 2) << 16);
}
inline std::uint32_t ReadBE32(const std::uint8_t* p)
{
    return (ReadBE16(p) << 16) | ReadBE16(p + 2);
}
