#pragma once
// A decoded picture in memory, the currency between the image library and the
// device context: width times height pixels, rows top to bottom, each pixel
// 0xAARRGGBB (not premultiplied). Alpha 0 marks a transparent pixel.

#include <cstdint>
#include <vector>

struct TPixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    TPixelImage() = default;
    TPixelImage(int w, int h, std::uint32_t fill = 0xFF000000u)
        : width(w), height(h), pixels(std::size_t(w > 0 ? w : 0) * std::size_t(h > 0 ? h : 0), fill)
    {
    }
    bool IsNull() const { return width <= 0 || height <= 0; }
    std::uint32_t Pixel(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    void SetPixel(int x, int y, std::uint32_t argb) { pixels[std::size_t(y) * width + x] = argb; }
};
