// The pictures the image piece shows without a file: the smiling ball of an
// image without a picture, the question ball of one whose picture cannot be
// shown, their mask, and the page counter's display.
#include "document/TStorageObjectImage.h"

#include "platform/TPixelImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

// Opaque 0xAARRGGBB from red, green and blue.
constexpr std::uint32_t Argb(int r, int g, int b)
{
    return 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}

constexpr std::uint32_t kWhite = Argb(255, 255, 255);
constexpr std::uint32_t kBlack = Argb(0, 0, 0);

// The disc of both balls: centre (15.5, 15.5), radius 15.5 (pixel centres).
bool InDisc(int x, int y, double radius = 15.5)
{
    const double dx = x + 0.5 - 16.0, dy = y + 0.5 - 16.0;
    return dx * dx + dy * dy <= radius * radius;
}

// A yellow ball with a black rim on white.
TPixelImage Ball()
{
    TPixelImage ball(32, 32, kWhite);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (InDisc(x, y))
                ball.SetPixel(x, y, InDisc(x, y, 14.5) ? Argb(255, 255, 0) : kBlack);
    return ball;
}

void Fill(TPixelImage& image, int left, int top, int right, int bottom, std::uint32_t colour)
{
    for (int y = std::max(top, 0); y < std::min(bottom, image.height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, image.width); ++x)
            image.SetPixel(x, y, colour);
}

} // namespace

const TPixelImage& TMOImage::SmilingBall()
{
    static const TPixelImage ball = [] {
        TPixelImage b = Ball();
        Fill(b, 10, 10, 13, 14, kBlack); // the eyes
        Fill(b, 19, 10, 22, 14, kBlack);
        // The smile: the lower part of a ring around the centre.
        for (int y = 17; y < 26; ++y)
            for (int x = 7; x < 25; ++x) {
                const double dx = x + 0.5 - 16.0, dy = y + 0.5 - 15.0;
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d >= 7.0 && d <= 9.0 && dy > 2.0)
                    b.SetPixel(x, y, kBlack);
            }
        return b;
    }();
    return ball;
}

const TPixelImage& TMOImage::QuestionBall()
{
    static const TPixelImage ball = [] {
        TPixelImage b = Ball();
        // A question mark: a hook, a stem and a dot.
        Fill(b, 11, 7, 21, 10, kBlack);
        Fill(b, 18, 7, 21, 16, kBlack);
        Fill(b, 11, 7, 14, 12, kBlack);
        Fill(b, 14, 14, 21, 17, kBlack);
        Fill(b, 14, 14, 17, 21, kBlack);
        Fill(b, 14, 23, 17, 26, kBlack);
        return b;
    }();
    return ball;
}

const TPixelImage& TMOImage::BallMask()
{
    static const TPixelImage mask = [] {
        TPixelImage m(32, 32, kWhite);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (InDisc(x, y))
                    m.SetPixel(x, y, kBlack);
        return m;
    }();
    return mask;
}

const TPixelImage& TMOImage::CounterDisplay()
{
    static const TPixelImage display = [] {
        TPixelImage d(102, 32, kBlack);
        const std::uint32_t lit = Argb(0, 255, 0);
        // Six digits "0", each a 12 x 22 ring of segments, 16 pixels apart.
        for (int i = 0; i < 6; ++i) {
            const int left = 5 + i * 16, top = 5;
            Fill(d, left, top, left + 12, top + 2, lit);
            Fill(d, left, top + 20, left + 12, top + 22, lit);
            Fill(d, left, top, left + 2, top + 22, lit);
            Fill(d, left + 10, top, left + 12, top + 22, lit);
        }
        return d;
    }();
    return display;
}
