/*
 * Holds the size check shared by the readers; a size is stored only after passing it.
 */
#include "platform/image/TImageDecoder.h"

#include "platform/Group42Image.h"

bool TImageDecoder::IsAcceptableSize(std::int64_t width, std::int64_t height)
{
    // The sides are tested before the area, so only bounded values are multiplied.
    return width > 0 && height > 0 && width <= Group42Image::kMaxSide &&
           height <= Group42Image::kMaxSide && width * height <= Group42Image::kMaxPixels;
}

bool TImageDecoder::SetSize(std::int64_t width, std::int64_t height)
{
    if (!IsAcceptableSize(width, height))
        return false;
    fWidth = int(width);
    fHeight = int(height);
    return true;
}
