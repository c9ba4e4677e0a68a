/*
 * Reads a PCX picture in two stages. Scan checks the 128-byte header once, then counts what the
 * run-length data would produce without storing it, and can be called again with a longer buffer
 * that starts with the same bytes. Its position, byte count and header values stay in the object,
 * and Decode uses them to expand the runs, choose a colour table and build the pixels. Decode
 * therefore relies on a Scan of the same data that returned Complete.
 */
#include "platform/image/TPcxCodec.h"

#include <vector>

namespace
{

constexpr std::uint8_t kEgaColours[16][3] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

// Packs three bytes in red, green, blue order into an opaque 0xAARRGGBB word: {170, 85, 0} gives
// 0xFFAA5500.
std::uint32_t Argb(const std::uint8_t* rgb)
{
    return 0xFF000000u | (std::uint32_t(rgb[0]) << 16) | (std::uint32_t(rgb[1]) << 8) | rgb[2];
}

} // namespace

TScanState TPcxCodec::Scan(const std::uint8_t* data, std::size_t size)
{
    if (!fHeaderRead) {
        if (size < 128)
            return TScanState::NeedMore;
        fVersion = data[1];
        if (data[0] != 0x0A || data[2] != 1 ||
            (fVersion != 0 && fVersion != 2 && fVersion != 3 && fVersion != 4 && fVersion != 5))
            return TScanState::Invalid;
        fBits = data[3];
        fPlanes = data[65];
        const bool known = (fBits == 1 && fPlanes >= 1 && fPlanes <= 4) ||
                           (fBits == 4 && fPlanes == 1) ||
                           (fBits == 8 && (fPlanes == 1 || fPlanes == 3));
        if (!known)
            return TScanState::Invalid;
        // The header's corners are inclusive, hence the + 1: 0 to 319 is 320 pixels. Signed 64-bit
        // arithmetic leaves reversed corners zero or negative instead of wrapping to a huge size.
        const std::int64_t width =
            std::int64_t(ReadLE16(data + 8)) - std::int64_t(ReadLE16(data + 4)) + 1;
        const std::int64_t height =
            std::int64_t(ReadLE16(data + 10)) - std::int64_t(ReadLE16(data + 6)) + 1;
        if (!SetSize(width, height))
            return TScanState::Invalid;
        fLineBytes = ReadLE16(data + 66);
        // Writers pad a line to an even or a 4-byte length; a much longer
        // line would only make the decoder allocate for nothing.
        const std::size_t minimum = (std::size_t(width) * std::size_t(fBits) + 7) / 8;
        // A plane of 10 pixels at 1 bit needs (10 + 7) / 8 = 2 bytes, so 2 to 18 are accepted. The
        // lower bound also keeps Decode's column reads inside the line.
        if (fLineBytes < minimum || fLineBytes > minimum + 16)
            return TScanState::Invalid;
        fTotal = std::uint64_t(fLineBytes) * std::uint64_t(fPlanes) * std::uint64_t(height);
        // Set only after every header check has passed; later calls then go straight on with the
        // runs.
        fHeaderRead = true;
    }
    // Walk the runs: a byte with both top bits set repeats the next byte its
    // low six bits times; any other byte stands for itself.
    while (fProduced < fTotal) {
        if (fPos >= size)
            return TScanState::NeedMore;
        const std::uint8_t b = data[fPos];
        if ((b & 0xC0) == 0xC0) {
            // fPos stays on the count byte, so the next call reads the pair again as a whole.
            if (fPos + 1 >= size)
                return TScanState::NeedMore;
            fProduced += b & 0x3F;
            fPos += 2;
        } else {
            ++fProduced;
            ++fPos;
        }
    }
    if (fBits == 8 && fPlanes == 1) {
        if (fPos >= size)
            return TScanState::NeedMore;
        fHasPalette256 = data[fPos] == 0x0C;
        if (fHasPalette256 && size < fPos + 1 + 768)
            return TScanState::NeedMore;
    }
    return TScanState::Complete;
}

bool TPcxCodec::Decode(const std::uint8_t* data, std::size_t size, TPixelImage& picture)
{
    if (!fHeaderRead || fPos > size)
        return false;
    const int w = Width(), h = Height();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(fTotal));
    std::size_t p = 128, n = 0;
    while (n < bytes.size() && p < fPos) {
        const std::uint8_t b = data[p];
        if ((b & 0xC0) == 0xC0 && p + 1 < fPos) {
            // The last run may reach past the picture, since Scan does not clip it: with 3 bytes
            // left, a run of 10 writes 3.
            const std::size_t run = std::min<std::size_t>(b & 0x3F, bytes.size() - n);
            std::fill_n(bytes.begin() + std::ptrdiff_t(n), run, data[p + 1]);
            n += run;
            p += 2;
        } else {
            bytes[n++] = b;
            ++p;
        }
    }

    std::uint32_t colours[256];
    if (fBits == 8 && fPlanes == 1) {
        for (int i = 0; i < 256; ++i)
            colours[i] = fHasPalette256 ? Argb(data + fPos + 1 + 3 * std::size_t(i))
                                        : 0xFF000000u | (std::uint32_t(i) * 0x010101u);
    } else if (fBits == 1 && fPlanes == 1) {
        colours[0] = 0xFF000000u;
        colours[1] = 0xFFFFFFFFu;
    } else {
        // Four planes or 4 bits give an index of at most 15, so 16 entries are enough. Three-plane
        // 8-bit pictures pass here too but take their colours straight from the planes.
        for (int i = 0; i < 16; ++i)
            colours[i] =
                fVersion == 3 ? Argb(kEgaColours[i]) : Argb(data + 16 + 3 * std::size_t(i));
    }

    TPixelImage out(w, h);
    const std::size_t lineStride = fLineBytes * std::size_t(fPlanes);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* line = bytes.data() + std::size_t(y) * lineStride;
        for (int x = 0; x < w; ++x) {
            std::uint32_t argb;
            if (fBits == 8 && fPlanes == 3) {
                const std::uint8_t rgb[3] = {line[x], line[fLineBytes + std::size_t(x)],
                                             line[2 * fLineBytes + std::size_t(x)]};
                argb = Argb(rgb);
            } else if (fBits == 8) {
                argb = colours[line[x]];
            } else if (fBits == 4) {
                // The left pixel of a pair is in the high half: x = 5 reads the low half of byte
                // 2.
                argb = colours[(line[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
            } else {
                int index = 0;
                // Each plane gives one bit of the index, plane 0 the lowest. For x = 10 that is
                // bit 5 of byte 1 in each plane; set in planes 0 and 2 only, it gives colour 5.
                for (int plane = 0; plane < fPlanes; ++plane)
                    index |= ((line[std::size_t(plane) * fLineBytes + std::size_t(x >> 3)] >>
                               (7 - (x & 7))) &
                              1)
                             << plane;
                argb = colours[index];
            }
            out.SetPixel(x, y, argb);
        }
    }
    picture = std::move(out);
    return true;
}
