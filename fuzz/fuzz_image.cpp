// Arbitrary bytes fed to the image library as a picture file, whole and in
// pieces; a picture that decodes is drawn scaled and its mask made. Nothing
// may crash, hang, leak or overflow, and a decoded picture keeps its bounds.
#include "FuzzSupport.h"

#include "platform/Group42Image.h"
#include "platform/TPixelImage.h"

#include <cstdint>
#include <cstdlib>

namespace
{

void Decode(const std::uint8_t* data, std::size_t size, std::size_t piece)
{
    Group42Image image;
    for (std::size_t at = 0; at < size; at += piece) {
        const std::size_t n = size - at < piece ? size - at : piece;
        image.ReadImage(data + at, unsigned(n));
    }
    if (!image.IsValid() || !image.IsDone() || !image.IsInfoValid())
        return;
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    if (w < 1 || h < 1 || w > Group42Image::kMaxSide || h > Group42Image::kMaxSide)
        std::abort();
    const TPixelImage* bitmap = image.GetBitmap();
    if (bitmap == nullptr || bitmap->width != w || bitmap->height != h)
        std::abort();
    image.GetMask();
    TPixelImage target(16, 16);
    image.PrintToDisplay(target, -3, 2, 21, 9);
    image.SetDither(G42DitherPalette);
    image.PrintToDisplay(target, 0, 0, 16, 16);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PrepareFuzzing();
    Decode(data, size, size == 0 ? 1 : size);
    // The same file in small pieces, as a slow source would give it.
    Decode(data, size, 7);
    return 0;
}
