#pragma once
// The shared display palette: the 6 x 6 x 6 colour cube of 216 colours, each
// channel one of 0, 51, 102, 153, 204 and 255. Entry r * 36 + g * 6 + b holds
// the levels r, g and b (0 to 5). Every picture drawn for a display of fewer
// than 8 bits per pixel, and every GIF of more than 256 colours, is reduced to
// these colours, so pages of many pictures share one palette.

#include "platform/Types.h"

#include <array>
#include <cstdint>

class TDisplayPalette
{
  public:
    static constexpr int kCount = 216;

    static const TDisplayPalette& Shared();

    int Count() const { return kCount; }
    COLORREF Entry(int index) const { return fEntries[std::size_t(index)]; }

    // The entry nearest to the colour, channel by channel.
    static int NearestIndex(int red, int green, int blue);
    // The cube level (0 to 5) nearest to a channel value, and its value.
    static int NearestLevel(int value) { return (value + 25) / 51; }
    static int LevelValue(int level) { return level * 51; }

    // The colour of an 0xAARRGGBB pixel at (x, y) reduced to the palette with a
    // 4 x 4 ordered dither; alpha is kept.
    static std::uint32_t Dither(std::uint32_t argb, int x, int y);

  private:
    TDisplayPalette();
    std::array<COLORREF, kCount> fEntries{};
};
