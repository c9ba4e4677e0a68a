/*
 * Maps colours onto a fixed colour cube, either to the nearest index or through an ordered dither.
 * Both paths are plain arithmetic and never read the entry table, so the constructor's loop order
 * and the formula in NearestIndex must change together.
 */
#include "platform/image/TDisplayPalette.h"

namespace
{

// Bayer thresholds 0..15, spread over one palette step (51) around zero.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// With value 128, threshold 0 gives 104 and so 102, while threshold 8 gives 129 and so 153.
int DitherChannel(int value, int threshold)
{
    // threshold in 0..15 maps to an offset of -24..+24 before rounding to a level.
    const int offset = (threshold * 51) / 16 - 24;
    int v = value + offset;
    v = v < 0 ? 0 : (v > 255 ? 255 : v);
    return TDisplayPalette::LevelValue(TDisplayPalette::NearestLevel(v));
}

} // namespace

TDisplayPalette::TDisplayPalette()
{
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                fEntries[std::size_t(r * 36 + g * 6 + b)] = RGB(r * 51, g * 51, b * 51);
}

const TDisplayPalette& TDisplayPalette::Shared()
{
    static const TDisplayPalette palette;
    return palette;
}

int TDisplayPalette::NearestIndex(int red, int green, int blue)
{
    // Without the clamp a red of 300 would give level 6 and an index past the table.
    auto clamp = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    return NearestLevel(clamp(red)) * 36 + NearestLevel(clamp(green)) * 6 +
           NearestLevel(clamp(blue));
}

std::uint32_t TDisplayPalette::Dither(std::uint32_t argb, int x, int y)
{
    const int t = kBayer[y & 3][x & 3];
    const int r = DitherChannel(int((argb >> 16) & 0xFF), t);
    const int g = DitherChannel(int((argb >> 8) & 0xFF), t);
    const int b = DitherChannel(int(argb & 0xFF), t);
    return (argb & 0xFF000000u) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) |
           std::uint32_t(b);
}
