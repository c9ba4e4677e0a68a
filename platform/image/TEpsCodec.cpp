/*
 * Finds the preview section of a DOS EPS file and hands it to the TIFF reader. Scan must read the
 * header first, because Decode relies on the section bounds kept from it. Both pass the same
 * slice, so the inner reader never sees bytes outside its section.
 */
#include "platform/image/TEpsCodec.h"

#include "platform/Group42Image.h"

#include <algorithm>

TScanState TEpsCodec::Scan(const std::uint8_t* data, std::size_t size)
{
    if (!fHeaderRead) {
        if (size < 30)
            return TScanState::NeedMore;
        if (data[0] != 0xC5 || data[1] != 0xD0 || data[2] != 0xD3 || data[3] != 0xC6)
            return TScanState::Invalid;
        // The sum below is taken in 64 bits, since two 32-bit fields could wrap. A length of 0
        // means there is no preview.
        const std::uint64_t offset = ReadLE32(data + 20);
        const std::uint64_t length = ReadLE32(data + 24);
        if (length == 0 || offset < 30 || offset + length > Group42Image::kMaxFileBytes)
            return TScanState::Invalid;
        fOffset = std::size_t(offset);
        fEnd = std::size_t(offset + length);
        fHeaderRead = true;
    }
    // With offset 30 and length 100, 80 bytes received give the preview 50, and 500 received give
    // it 100.
    if (size <= fOffset)
        return TScanState::NeedMore;
    // The preview sees only its own section, its offsets counted from its start.
    const TScanState state = fPreview.Scan(data + fOffset, std::min(size, fEnd) - fOffset);
    if (state == TScanState::Invalid)
        return state;
    // The size is copied because callers ask this object, not the inner reader, for it.
    if (state == TScanState::Complete)
        return SetSize(fPreview.Width(), fPreview.Height()) ? state : TScanState::Invalid;
    // A preview that wants bytes beyond its own section is damaged.
    return size >= fEnd ? TScanState::Invalid : TScanState::NeedMore;
}

bool TEpsCodec::Decode(const std::uint8_t* data, std::size_t size, TPixelImage& picture)
{
    if (!fHeaderRead || size <= fOffset)
        return false;
    return fPreview.Decode(data + fOffset, std::min(size, fEnd) - fOffset, picture);
}
