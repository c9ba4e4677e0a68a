/*
 * Turns the bytes of a bitmap file into a picture of opaque 32-bit pixels. Scan has ReadHeader
 * parse the header as soon as enough bytes are there, which fixes the layout fields and the total
 * size needed, and from then on only compares sizes. Decode relies on those fields, so it fails
 * until Scan has read the header and all the needed bytes are passed in. It then either follows
 * the run codes, after RunsReachLastRow has walked them once, or unpacks rows of fixed length
 * through the colour table, directly or through channel masks.
 */
#include "platform/image/TBmpCodec.h"

#include "platform/Group42Image.h"

#include <vector>

namespace
{

// A channel mask's position and width, to widen its value to 8 bits.
struct TChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    explicit TChannel(std::uint32_t m) : mask(m)
    {
        if (!mask)
            return;
        // The zero mask has already returned, so this ends. For 0x03E0 it stops at shift 5, and
        // max becomes 31.
        while (!((mask >> shift) & 1))
            ++shift;
        max = mask >> shift;
    }
    int Value(std::uint32_t pixel) const
    {
        if (!max)
            return 0;
        // Adding max / 2 rounds to the nearest value: 16 of 31 gives (4080 + 15) / 31 = 132, where
        // plain division gives 131. The product needs 64 bits because a mask may be up to 32 bits
        // wide.
        return int((std::uint64_t((pixel & mask) >> shift) * 255 + max / 2) / max);
    }
};

} // namespace

// Starts again from the first byte on each call until it gets through. fHeaderRead is set only at
// the end, so a NeedMore on the way leaves the header to be read again with more data.
TScanState TBmpCodec::ReadHeader(const std::uint8_t* data, std::size_t size)
{
    // The 14-byte file header and the 4-byte size field of the header after it.
    if (size < 18)
        return TScanState::NeedMore;
    if (data[0] != 'B' || data[1] != 'M')
        return TScanState::Invalid;
    const std::uint32_t fileSize = ReadLE32(data + 2);
    const std::uint32_t pixelOffset = ReadLE32(data + 10);
    const std::uint32_t headerSize = ReadLE32(data + 14);
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 &&
        headerSize != 64 && headerSize != 108 && headerSize != 124)
        return TScanState::Invalid;
    const std::size_t headerEnd = 14 + headerSize;
    if (size < headerEnd)
        return TScanState::NeedMore;

    // Held in 64 bits so that negating a height of -2147483648 cannot overflow.
    std::int64_t width = 0, height = 0;
    std::uint32_t imageSize = 0, colorsUsed = 0;
    std::size_t palette = headerEnd;
    if (headerSize == 12) {
        width = ReadLE16(data + 18);
        height = std::int16_t(ReadLE16(data + 20));
        fBits = int(ReadLE16(data + 24));
        fCompression = 0;
        fPaletteEntry = 3;
    } else {
        width = std::int32_t(ReadLE32(data + 18));
        height = std::int32_t(ReadLE32(data + 22));
        fBits = int(ReadLE16(data + 28));
        const std::uint32_t compression = ReadLE32(data + 30);
        imageSize = ReadLE32(data + 34);
        colorsUsed = ReadLE32(data + 46);
        fPaletteEntry = 4;
        // OS/2 2.x headers number their compressions differently; only none is read.
        if (compression > 3 || (headerSize == 64 && compression != 0))
            return TScanState::Invalid;
        fCompression = int(compression);
        if (fCompression == 3) {
            if (size < 66) // the three masks follow a 40-byte header
                return TScanState::NeedMore;
            // The masks stand at offsets 54 to 65 in each layout that gets here. In the larger
            // headers they are part of the header itself, so only the 40-byte one moves the colour
            // table on, from 54 to 66.
            fMasks[0] = ReadLE32(data + 54);
            fMasks[1] = ReadLE32(data + 58);
            fMasks[2] = ReadLE32(data + 62);
            if (headerSize == 40)
                palette += 12;
        }
    }
    fTopDown = height < 0;
    if (fTopDown)
        height = -height;
    if (fBits != 1 && fBits != 4 && fBits != 8 && fBits != 16 && fBits != 24 && fBits != 32)
        return TScanState::Invalid;
    // Decode counts on these pairs: in a run-length picture it tells 8-bit from 4-bit indices by
    // the compression alone.
    if ((fCompression == 1 && fBits != 8) || (fCompression == 2 && fBits != 4) ||
        (fCompression == 3 && fBits != 16 && fBits != 32) ||
        ((fCompression == 1 || fCompression == 2) && fTopDown))
        return TScanState::Invalid;
    if (fCompression == 0 && fBits == 16) {
        fMasks[0] = 0x7C00;
        fMasks[1] = 0x03E0;
        fMasks[2] = 0x001F;
    } else if (fCompression == 0 && fBits == 32) {
        fMasks[0] = 0xFF0000;
        fMasks[1] = 0xFF00;
        fMasks[2] = 0xFF;
    }
    if (!SetSize(width, height))
        return TScanState::Invalid;

    fPalette = palette;
    std::int64_t entries = 0;
    // A count of 0, or one not below the full table, means the full table: 256 entries for 8 bits,
    // 16 for 4.
    if (fBits <= 8)
        entries = (colorsUsed && colorsUsed < (1u << fBits)) ? colorsUsed : (1u << fBits);
    // A pixel offset inside the colour table shortens the table; one before
    // the table's start is not believed.
    std::size_t pixels = pixelOffset;
    if (pixels < palette)
        pixels = palette + std::size_t(entries) * std::size_t(fPaletteEntry);
    // With the table at 54, pixels at 154 and 4-byte entries there is room for 25, whatever the
    // header claims. This also keeps Decode's table reads in front of the pixel data.
    const std::int64_t room = std::int64_t(pixels - palette) / fPaletteEntry;
    fPaletteCount = int(std::min<std::int64_t>(entries, room));
    fPixels = pixels;

    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 is
    // 3, so 12 bytes.
    const std::uint64_t stride = ((std::uint64_t(width) * std::uint64_t(fBits) + 31) / 32) * 4;
    std::uint64_t bytes = 0;
    // Unpacked rows have a computable length. Run codes do not, so their length comes from the
    // header's image size or, when that is 0, from what the stated file size leaves after the
    // pixel offset.
    if (fCompression == 0 || fCompression == 3)
        bytes = stride * std::uint64_t(height);
    else if (imageSize)
        bytes = imageSize;
    else if (fileSize > fPixels)
        bytes = fileSize - fPixels;
    if (bytes == 0 || fPixels + bytes > Group42Image::kMaxFileBytes)
        return TScanState::Invalid;
    fPixelBytes = std::size_t(bytes);
    fNeed = fPixels + fPixelBytes;
    // Success still answers NeedMore; Scan sees this flag and goes on to compare the size with
    // fNeed.
    fHeaderRead = true;
    return TScanState::NeedMore;
}

// data must begin at the file's first byte on every call, since all offsets count from there.
TScanState TBmpCodec::Scan(const std::uint8_t* data, std::size_t size)
{
    if (!fHeaderRead) {
        const TScanState state = ReadHeader(data, size);
        if (state == TScanState::Invalid || !fHeaderRead)
            return state;
    }
    return size >= fNeed ? TScanState::Complete : TScanState::NeedMore;
}

bool TBmpCodec::RunsReachLastRow(const std::uint8_t* pixels) const
{
    // The walk of Decode without its pixels: rows advance only at the end of
    // a line and by a move, so a picture whose codes stop short of its last
    // row leaves rows that nothing in the file describes.
    const std::int64_t h = Height();
    const std::uint8_t* end = pixels + fPixelBytes;
    const std::uint8_t* p = pixels;
    const bool rle8 = fCompression == 1;
    std::int64_t r = 0;
    while (end - p >= 2 && r < h) {
        // Codes come in pairs: a first byte above 0 is a repeat count, while 0 makes the second
        // byte an escape or the length of a literal run.
        const int count = p[0], value = p[1];
        p += 2;
        if (count > 0 || value == 0) {
            r += count > 0 ? 0 : 1;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (end - p < 2)
                break;
            r += p[1];
            p += 2;
        } else {
            const std::ptrdiff_t bytes = rle8 ? value : (value + 1) / 2;
            if (end - p < bytes)
                break;
            // Literal runs fill an even number of bytes: 5 pixels of RLE4 take 3 bytes and one of
            // padding, so 4 are skipped.
            p += bytes + (bytes & 1);
        }
    }
    // The last row needs no end-of-line code: with a height of 4, reaching r = 3 is enough and
    // stopping at 2 is not.
    return r >= h - 1;
}

// The work is done in a local image that is moved into picture at the end, so picture keeps its
// content when this returns false.
bool TBmpCodec::Decode(const std::uint8_t* data, std::size_t size, TPixelImage& picture)
{
    if (!fHeaderRead || size < fNeed)
        return false;
    // Refused before the picture is made: a few bytes claiming a picture of
    // millions of pixels would take the memory for nothing.
    if ((fCompression == 1 || fCompression == 2) && !RunsReachLastRow(data + fPixels))
        return false;
    const int w = Width(), h = Height();
    // All 256 entries exist whatever the table's size, so an index taken from a byte is always in
    // range.
    std::vector<std::uint32_t> colours(256, 0xFF000000u);
    for (int i = 0; i < fPaletteCount; ++i) {
        const std::uint8_t* e = data + fPalette + std::size_t(i) * std::size_t(fPaletteEntry);
        // Entries are stored blue, green, red: the bytes 1, 2, 3 give 0xFF030201.
        colours[std::size_t(i)] =
            0xFF000000u | (std::uint32_t(e[2]) << 16) | (std::uint32_t(e[1]) << 8) | e[0];
    }
    TPixelImage out(w, h, colours[0]);
    const std::uint8_t* pixels = data + fPixels;
    // File row r (0 first in the file) is picture row y.
    auto rowOf = [&](std::int64_t r) { return fTopDown ? int(r) : h - 1 - int(r); };

    if (fCompression == 1 || fCompression == 2) {
        const bool rle8 = fCompression == 1;
        const std::uint8_t* end = pixels + fPixelBytes;
        const std::uint8_t* p = pixels;
        int x = 0, r = 0;
        // A run past the right edge is cut off, not wrapped: x stays at w until an end of line
        // sets it back to 0.
        auto put = [&](int index) {
            if (x < w && r < h)
                out.SetPixel(x, rowOf(r), colours[std::size_t(index)]);
            if (x < w)
                ++x;
        };
        while (end - p >= 2 && r < h) {
            const int count = p[0], value = p[1];
            p += 2;
            if (count > 0) {
                // An RLE4 run alternates the two halves of its byte, high half first: count 5 with
                // value 0x12 gives 1, 2, 1, 2, 1.
                for (int i = 0; i < count; ++i)
                    put(rle8 ? value : ((i & 1) ? value & 0x0F : value >> 4));
            } else if (value == 0) { // end of line
                x = 0;
                ++r;
            } else if (value == 1) { // end of picture
                break;
            } else if (value == 2) { // move right and up
                if (end - p < 2)
                    break;
                // Clamping keeps a move inside the picture's bounds; r reaching h ends the loop.
                x = std::min(w, x + p[0]);
                r = std::min(h, r + p[1]);
                p += 2;
            } else { // a literal run, padded to an even length
                const std::ptrdiff_t bytes = rle8 ? value : (value + 1) / 2;
                // A literal run cut short by the end of the data stops the walk, and what was
                // drawn before it is kept.
                if (end - p < bytes)
                    break;
                for (int i = 0; i < value; ++i)
                    put(rle8 ? p[i] : ((i & 1) ? p[i / 2] & 0x0F : p[i / 2] >> 4));
                p += bytes + (bytes & 1);
                if (p > end)
                    break;
            }
        }
        picture = std::move(out);
        return true;
    }

    // Must match the row length in ReadHeader, since fNeed, and with it the bytes known to be
    // there, was worked out from that one.
    const std::size_t stride = ((std::size_t(w) * std::size_t(fBits) + 31) / 32) * 4;
    const TChannel red(fMasks[0]), green(fMasks[1]), blue(fMasks[2]);
    for (int r = 0; r < h; ++r) {
        const std::uint8_t* row = pixels + std::size_t(r) * stride;
        const int y = rowOf(r);
        for (int x = 0; x < w; ++x) {
            std::uint32_t argb = 0;
            switch (fBits) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
                argb = colours[(row[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                // Even columns take the high half of the byte, odd ones the low half.
                argb = colours[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
                break;
            case 8:
                argb = colours[row[x]];
                break;
            case 24: {
                const std::uint8_t* s = row + std::size_t(x) * 3;
                argb =
                    0xFF000000u | (std::uint32_t(s[2]) << 16) | (std::uint32_t(s[1]) << 8) | s[0];
                break;
            }
            default: { // 16 or 32 bits through the channel masks
                const std::uint32_t v = fBits == 16 ? ReadLE16(row + std::size_t(x) * 2)
                                                    : ReadLE32(row + std::size_t(x) * 4);
                argb = 0xFF000000u | (std::uint32_t(red.Value(v)) << 16) |
                       (std::uint32_t(green.Value(v)) << 8) | std::uint32_t(blue.Value(v));
                break;
            }
            }
            out.SetPixel(x, y, argb);
        }
    }
    picture = std::move(out);
    return true;
}
