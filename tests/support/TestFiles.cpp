/*
 * Reads and writes whole files in binary mode, builds uncompressed 24-bit BMP files in memory and
 * asks giflib whether a GIF is interlaced.
 */
#include "TestFiles.h"

#include <gif_lib.h>

#include <fstream>
#include <sstream>

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string MakeBmp(int width, int height, const std::function<COLORREF(int, int)>& pixel)
{
    // Rows are padded to a multiple of 4 bytes: a width of 3 needs 9 bytes and gets a stride of
    // 12, so a 3 by 2 picture is 54 + 24 = 78 bytes long.
    const int stride = (width * 3 + 3) & ~3;
    const int size = 54 + stride * height;
    std::string b(std::size_t(size), '\0');
    auto put32 = [&](int at, unsigned v) {
        for (int i = 0; i < 4; ++i)
            b[std::size_t(at + i)] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, unsigned(size));
    put32(10, 54);
    put32(14, 40);
    put32(18, unsigned(width));
    put32(22, unsigned(height));
    b[26] = 1;
    b[28] = 24;
    put32(34, unsigned(stride * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixel(x, y);
            // Row 0 of the picture goes last, as a BMP with a positive height is stored bottom row
            // first.
            const std::size_t at = 54 + std::size_t(height - 1 - y) * stride + std::size_t(x) * 3;
            b[at] = char(GetBValue(c));
            b[at + 1] = char(GetGValue(c));
            b[at + 2] = char(GetRValue(c));
        }
    return b;
}

std::string SolidBmp(int width, int height, COLORREF colour)
{
    return MakeBmp(width, height, [colour](int, int) { return colour; });
}

int GifInterlace(const std::string& path, int* w, int* h)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr)
        return -1;
    // Stays -1 when the file opens but does not decode or holds no image; w and h are then left as
    // they were.
    int answer = -1;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        answer = gif->SavedImages[0].ImageDesc.Interlace ? 1 : 0;
        if (w != nullptr)
            *w = gif->SWidth;
        if (h != nullptr)
            *h = gif->SHeight;
    }
    DGifCloseFile(gif, &error);
    return answer;
}
