// The image library: each format made here, decoded and its pixels checked,
// fed whole and in small pieces; GIF writing read back; damaged, cut-short and
// oversized files refused; a bounded mutation loop over every small file.

#include "platform/Group42Image.h"
#include "platform/image/TDisplayPalette.h"
#include "support/TTestDC.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <tiffio.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Pixels are 32-bit values with alpha in the top byte, then red, green and blue, so 0xFFFF0000 is
// opaque red. Alpha 0 is transparent.
constexpr std::uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u, kYellow = 0xFFFFFF00u;
constexpr std::uint32_t kClear = 0x00000000u;

// Feeds bytes the way the page loads a file: pieces of at most chunk bytes,
// only while the picture is valid and not done.
void Feed(Group42Image& image, const Bytes& bytes, std::size_t chunk)
{
    // The last piece is whatever is left: 11 bytes in pieces of 7 go in as 7 and 4. The chunk must
    // be at least 1, or pos would never move while the picture waits for more.
    std::size_t pos = 0;
    while (image.IsValid() && !image.IsDone() && pos < bytes.size()) {
        const std::size_t n = std::min(chunk, bytes.size() - pos);
        image.ReadImage(bytes.data() + pos, unsigned(n));
        pos += n;
    }
}

// What the callers test after the last piece.
bool Loaded(const Group42Image& image)
{
    // IsValid is true before the first byte arrives, so it can't prove a decode by itself. The
    // size and the info flag have to be there as well.
    return image.IsValid() && image.IsInfoValid() && image.GetWidth() != 0 &&
           image.GetHeight() != 0;
}

std::string Hex(std::uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

// Every pixel of the decoded picture against the expected one, within a
// tolerance per channel (0 for the lossless formats).
void ExpectPixels(const Group42Image& image, const TPixelImage& expected, int tolerance = 0)
{
    // The assertions in here leave this helper only, not the test that called it. A caller carries
    // on after a mismatch, with the test already marked as failed.
    const TPixelImage* got = image.GetBitmap();
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(got->width, expected.width);
    ASSERT_EQ(got->height, expected.height);
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            const std::uint32_t a = got->Pixel(x, y), b = expected.Pixel(x, y);
            // Alpha has to match exactly; the tolerance applies to blue, green and red, tested in
            // that order until one is off. With tolerance 12, a red of 0xF4 passes for 0xFF, being
            // 11 away.
            bool same = (a >> 24) == (b >> 24);
            for (int shift = 0; same && shift < 24; shift += 8)
                same = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) <= tolerance;
            // Where the expected pixel is transparent its colour has no meaning, so alpha 0 is
            // enough and the decoder may leave any colour beneath it.
            if ((b >> 24) == 0)
                same = (a >> 24) == 0;
            ASSERT_TRUE(same) << "pixel (" << x << ", " << y << ") is " << Hex(a) << ", expected "
                              << Hex(b);
        }
}

// The list replaces the pixels whole and so must hold exactly w * h values, row by row from the
// top.
TPixelImage Picture(int w, int h, const std::vector<std::uint32_t>& pixels)
{
    TPixelImage p(w, h);
    p.pixels = pixels;
    return p;
}

// A 5 x 3 picture of six colours; the odd width makes every row of every
// format need padding.
TPixelImage Reference()
{
    return Picture(5, 3,
                   {kRed, kGreen, kBlue, kWhite, kBlack, kYellow, kBlack, kWhite, kBlue, kGreen,
                    kBlue, kRed, kRed, kGreen, kYellow});
}

// The position in this table is the colour index that the GIF, BMP, PCX and TIFF makers write. The
// run-length tests spell these indexes out by hand, so reordering the colours would break them.
const std::uint32_t kPalette6[6] = {kRed, kGreen, kBlue, kWhite, kBlack, kYellow};

// The lookup compares the whole value, alpha included. A colour outside the six becomes index 0,
// red, without notice, so FrameOf deals with transparent pixels before it asks.
int IndexOf(std::uint32_t argb)
{
    for (int i = 0; i < 6; ++i)
        if (kPalette6[i] == argb)
            return i;
    return 0;
}

// Low byte first: 0x1234 is stored as 34 12. Higher bits are dropped, so the value has to fit in
// 16 bits.
void PutLE16(Bytes& b, std::uint32_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
// A negative number converted to unsigned keeps its two's complement bits, which is how top-down
// heights are written: -3 becomes FD FF FF FF.
void PutLE32(Bytes& b, std::uint32_t v)
{
    PutLE16(b, v & 0xFFFF);
    PutLE16(b, v >> 16);
}
// Overwrites four bytes that are already there and doesn't grow the vector, so at + 4 must not go
// past its end. The makers use it for sizes and offsets known only later.
void SetLE32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// Gives an empty vector when the file can't be opened.
Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A folder of this run's files, removed when the program ends.
struct TScratchFolder {
    // The process number in the name keeps test programs that run at the same time out of each
    // other's files.
    fs::path path = fs::temp_directory_path() / ("quillfen-image-" + std::to_string(::getpid()));
    ~TScratchFolder()
    {
        // The error code form of remove_all reports a failure instead of throwing it, which a
        // destructor must not let out.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

std::string TempPath(const std::string& name)
{
    // Made on the first call and destroyed at program exit, which removes the folder. Asking for
    // the same name twice gives the same path, so a later file replaces the earlier one.
    static TScratchFolder folder;
    fs::create_directories(folder.path);
    return (folder.path / name).string();
}

// --- GIF, made with giflib ------------------------------------------------------

int WriteToVector(GifFileType* gif, const GifByteType* bytes, int length)
{
    // UserData is the address MakeGif gave to EGifOpen. The full length has to be returned, as
    // giflib takes a smaller count for a failed write.
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

// The indexes run row by row from the top, width * height of them, even for an interlaced frame.
struct TGifFrame {
    int left, top, width, height;
    std::vector<int> indexes; // file row order is handled by the maker
    bool interlaced = false;
};

// A GIF of the given screen and frames, the six colours as its global table,
// index 6 (black in the table) transparent when transparent is set.
Bytes MakeGif(int screenW, int screenH, const std::vector<TGifFrame>& frames, bool transparent)
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
    // GIF colour tables have a power-of-two size, so six colours plus the transparent index take
    // eight entries. The two unused ones stay zero, which is black.
    GifColorType colours[8] = {};
    for (int i = 0; i < 6; ++i)
        colours[i] = {GifByteType(kPalette6[i] >> 16), GifByteType(kPalette6[i] >> 8),
                      GifByteType(kPalette6[i])};
    ColorMapObject* map = GifMakeMapObject(8, colours);
    // The graphics control block belongs to the 89a form. The version has to be chosen before the
    // screen descriptor, because the signature is written with it.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, screenW, screenH, 8, 0, map);
    for (const TGifFrame& f : frames) {
        // A graphics control block applies to the image that follows it, so it goes out once per
        // frame, ahead of the descriptor. The last value, 6, is the transparent index.
        if (transparent) {
            GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, 6};
            GifByteType ext[4];
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(EGifGCBToExtension(&gcb, ext)), ext);
        }
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, nullptr);
        std::vector<int> rows;
        // EGifPutLine writes rows in the order it receives them, so the four interlace passes are
        // laid out here. Ten rows go out as 0 8, then 4, then 2 6, then 1 3 5 7 9.
        if (f.interlaced) {
            const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (int p = 0; p < 4; ++p)
                for (int y = start[p]; y < f.height; y += step[p])
                    rows.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y)
                rows.push_back(y);
        }
        for (int y : rows) {
            std::vector<GifPixelType> line(std::size_t(f.width));
            for (int x = 0; x < f.width; ++x)
                line[std::size_t(x)] = GifPixelType(f.indexes[std::size_t(y * f.width + x)]);
            EGifPutLine(gif, line.data(), f.width);
        }
    }
    // Closing writes the trailer byte and frees giflib's own copy of the colour table. The map
    // made above is still ours and is freed separately.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

TGifFrame FrameOf(const TPixelImage& p, int left = 0, int top = 0)
{
    // Index 6 is transparent only when MakeGif is called with transparent set; otherwise such a
    // pixel comes out opaque black.
    TGifFrame f{left, top, p.width, p.height, {}};
    for (std::uint32_t c : p.pixels)
        f.indexes.push_back((c >> 24) == 0 ? 6 : IndexOf(c));
    return f;
}

// A 9 x 10 picture (more rows than one interlace pass) with a transparent pixel.
TPixelImage Tall()
{
    // Index (x + 2 * y) % 6 makes the first column run 0, 2, 4 over and over. Neighbouring rows
    // therefore start with different colours, which lets the writing test recognise a row by its
    // first pixel.
    TPixelImage p(9, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 9; ++x)
            p.SetPixel(x, y, kPalette6[(x + 2 * y) % 6]);
    p.SetPixel(4, 5, kClear);
    return p;
}

// --- JPEG, made with libjpeg -----------------------------------------------------

// A 32 x 16 picture: the left block red, the right block blue (whole 16 x 16
// blocks keep the compression error small).
TPixelImage JpegReference(bool grey)
{
    TPixelImage p(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            p.SetPixel(x, y, grey ? (x < 16 ? 0xFF404040u : 0xFFC0C0C0u) : (x < 16 ? kRed : kBlue));
    return p;
}

// grey: one component; cmyk: four, stored inverted as Adobe writers store
// them (libjpeg marks such a file with the Adobe segment).
Bytes MakeJpeg(const TPixelImage& p, bool grey, bool progressive, bool cmyk = false)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // With a null buffer jpeg_mem_dest allocates the memory itself, with malloc. That is why it is
    // released with std::free and not through the library.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(p.width);
    info.image_height = JDIMENSION(p.height);
    info.input_components = grey ? 1 : cmyk ? 4 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults depend on the input colour space set just above, and they would overwrite
    // quality, sampling and progression. Those settings therefore come after this call and before
    // the compressor starts.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1; // no chroma subsampling
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // Four samples per pixel is the widest case; the grey and three-component forms use only the
    // front of the row.
    std::vector<JSAMPLE> row(std::size_t(p.width) * 4);
    // jpeg_write_scanlines advances next_scanline, so the library's own counter ends the loop.
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t c = p.Pixel(x, y);
            if (grey) {
                row[std::size_t(x)] = JSAMPLE(c & 0xFF);
            } else if (cmyk) {
                // No black ink; the inverted inks of cyan, magenta and yellow
                // are the red, green and blue themselves.
                row[std::size_t(x) * 4] = JSAMPLE(c >> 16);
                row[std::size_t(x) * 4 + 1] = JSAMPLE(c >> 8);
                row[std::size_t(x) * 4 + 2] = JSAMPLE(c);
                row[std::size_t(x) * 4 + 3] = 255;
            } else {
                row[std::size_t(x) * 3] = JSAMPLE(c >> 16);
                row[std::size_t(x) * 3 + 1] = JSAMPLE(c >> 8);
                row[std::size_t(x) * 3 + 2] = JSAMPLE(c);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing flushes the last bytes and settles buffer and size, so neither may be read before
    // it.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// --- BMP, built by hand -----------------------------------------------------------

// A BMP of Reference() at the given depth, with a 40-byte header or the
// 12-byte one of OS/2 1.x (3-byte colour table entries); rows bottom up unless
// topDown; 16 bits as 5-5-5, or 5-6-5 through channel masks after the header.
Bytes MakeBmp(int bits, bool topDown = false, int header = 40, bool masks565 = false)
{
    const TPixelImage p = Reference();
    const int w = p.width, h = p.height;
    // Up to 8 bits a pixel is an index into a table of 2, 16 or 256 colours. Deeper pixels carry
    // their colour themselves and get no table.
    const int paletteCount = bits <= 8 ? (1 << bits) : 0;
    // Rows are padded to a multiple of four bytes. Five pixels of 24 bits are 120 bits, and (120 +
    // 31) / 32 * 4 = 16 bytes, one more than the pixels need; at 1 bit a row still takes 4.
    const int stride = ((w * bits + 31) / 32) * 4;
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    // Placeholders for the file size at offset 2 and the reserved field at 6. The size is filled
    // in once all rows are written.
    PutLE32(b, 0);
    PutLE32(b, 0);
    PutLE32(b, 0); // pixel offset, set below
    PutLE32(b, std::uint32_t(header));
    // The 12-byte header has 16-bit sizes and ends after the depth: no compression field, no sizes
    // in bytes and no colour count.
    if (header == 12) {
        PutLE16(b, std::uint32_t(w));
        PutLE16(b, std::uint32_t(h));
        PutLE16(b, 1);
        PutLE16(b, std::uint32_t(bits));
    } else {
        PutLE32(b, std::uint32_t(w));
        // A negative height is how a BMP says that its first row is the top one.
        PutLE32(b, std::uint32_t(topDown ? -h : h));
        PutLE16(b, 1);
        PutLE16(b, std::uint32_t(bits));
        // Compression 3 announces channel masks, which follow the header directly. Without them
        // 16-bit pixels are read as 5-5-5.
        PutLE32(b, masks565 ? 3 : 0);
        PutLE32(b, std::uint32_t(stride * h));
        PutLE32(b, 2835);
        PutLE32(b, 2835);
        PutLE32(b, 0);
        PutLE32(b, 0);
        if (masks565) {
            PutLE32(b, 0xF800);
            PutLE32(b, 0x07E0);
            PutLE32(b, 0x001F);
        }
    }
    for (int i = 0; i < paletteCount; ++i) {
        // The six colours first; with 1 bit only red and green fit, so the
        // 1-bit case uses indexes modulo 2.
        const std::uint32_t c = i < 6 ? kPalette6[i] : kBlack;
        // Table entries are stored blue, green, red. The 40-byte header's table has a fourth,
        // unused byte per entry; the 12-byte header's does not.
        b.push_back(std::uint8_t(c));
        b.push_back(std::uint8_t(c >> 8));
        b.push_back(std::uint8_t(c >> 16));
        if (header != 12)
            b.push_back(0);
    }
    // Everything before the pixels is now in place, so the current length is their offset. At 8
    // bits that is 14 + 40 + 256 * 4 = 1078, or 14 + 12 + 256 * 3 = 794 with the short header.
    SetLE32(b, 10, std::uint32_t(b.size()));
    for (int r = 0; r < h; ++r) {
        const int y = topDown ? r : h - 1 - r;
        Bytes row(std::size_t(stride), 0);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = p.Pixel(x, y);
            const int index = bits == 1 ? IndexOf(c) % 2 : IndexOf(c);
            const std::uint32_t red = (c >> 16) & 0xFF, green = (c >> 8) & 0xFF, blue = c & 0xFF;
            switch (bits) {
            case 1:
                // The leftmost pixel is in the highest bit, so pixel 0 is shifted by 7 and pixel 4
                // by 3.
                row[std::size_t(x / 8)] |= std::uint8_t(index << (7 - x % 8));
                break;
            case 4:
                // The left pixel of a pair takes the high half of the byte. Indexes 0 1 2 3 4
                // become 01 23 40, the last half byte staying zero.
                row[std::size_t(x / 2)] |= std::uint8_t(index << (x % 2 ? 0 : 4));
                break;
            case 8:
                row[std::size_t(x)] = std::uint8_t(index);
                break;
            case 16: {
                // Each channel loses its low bits to fit. Yellow becomes 0x7FE0 as 5-5-5 and
                // 0xFFE0 as 5-6-5, where green has one bit more. The colours used here have
                // channels of 0 or 255 only, so they decode without loss.
                const std::uint32_t v =
                    masks565 ? ((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3)
                             : ((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3);
                row[std::size_t(x) * 2] = std::uint8_t(v);
                row[std::size_t(x) * 2 + 1] = std::uint8_t(v >> 8);
                break;
            }
            case 24:
            case 32: {
                // At 32 bits the fourth byte of each pixel stays zero while the expected picture
                // is opaque, so a decoder that took that byte for alpha would fail.
                const std::size_t at = std::size_t(x) * std::size_t(bits / 8);
                row[at] = std::uint8_t(blue);
                row[at + 1] = std::uint8_t(green);
                row[at + 2] = std::uint8_t(red);
                break;
            }
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    SetLE32(b, 2, std::uint32_t(b.size()));
    return b;
}

TPixelImage BmpExpected(int bits)
{
    TPixelImage p = Reference();
    // Matches the maker's index modulo 2: blue, index 2, comes back red and white, index 3, comes
    // back green.
    if (bits == 1)
        for (auto& c : p.pixels)
            c = kPalette6[IndexOf(c) % 2];
    return p;
}

// An RLE8 or RLE4 BMP of Reference() with the given run data (rows bottom up).
Bytes MakeRleBmp(bool rle8, const Bytes& runs)
{
    Bytes b = MakeBmp(rle8 ? 8 : 4);
    // The pixel offset is read back from bytes 10 to 13. Cutting the file there drops the plain
    // rows but keeps the header and colour table, to which the runs are then added.
    const std::uint32_t offset = b[10] | (b[11] << 8) | (b[12] << 16) | (b[13] << 24);
    b.resize(offset);
    // Turns the plain file into a run-length one: compression 1 for 8 bits or 2 for 4 bits at
    // offset 30, and the length of the run data at 34. The file size at 2 is brought up to date
    // last.
    SetLE32(b, 30, rle8 ? 1 : 2);
    SetLE32(b, 34, std::uint32_t(runs.size()));
    b.insert(b.end(), runs.begin(), runs.end());
    SetLE32(b, 2, std::uint32_t(b.size()));
    return b;
}

// --- PCX, built by hand -----------------------------------------------------------

void PcxEncodeLine(Bytes& out, const Bytes& line)
{
    // A count shares its byte with two marker bits, which limits a run to 63. Bytes 00 00 00 05
    // become C3 00 05.
    for (std::size_t i = 0; i < line.size();) {
        std::size_t run = 1;
        while (i + run < line.size() && line[i + run] == line[i] && run < 63)
            ++run;
        // A lone byte with both top bits set looks like a count, so it too is written as a run: FF
        // becomes C1 FF.
        if (run > 1 || (line[i] & 0xC0) == 0xC0) {
            out.push_back(std::uint8_t(0xC0 | run));
            out.push_back(line[i]);
        } else {
            out.push_back(line[i]);
        }
        i += run;
    }
}

// A PCX of Reference() in one of the common forms: (bits, planes) of (8, 1),
// (8, 3), (4, 1), (1, 4) or (1, 1); the 1-bit form holds black and white only.
Bytes MakePcx(int bits, int planes)
{
    const TPixelImage p = Reference();
    const int w = p.width, h = p.height;
    // The bytes per plane row are rounded up to a whole byte and then to an even number: 5 at 8
    // bits become 6, and the single byte needed at 1 bit becomes 2.
    int lineBytes = (w * bits + 7) / 8;
    lineBytes += lineBytes % 2;
    Bytes b(128, 0);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = std::uint8_t(bits);
    // The header holds the last column and row, not the size, so 5 x 3 is stored as 4 and 2. The
    // first column and row stay 0, and one byte each is enough for this picture.
    b[8] = std::uint8_t(w - 1);
    b[10] = std::uint8_t(h - 1);
    b[65] = std::uint8_t(planes);
    b[66] = std::uint8_t(lineBytes);
    // The header's table of 16 colours starts at offset 16, three bytes each in the order red,
    // green, blue. The 4-bit and the four-plane forms take their colours from it.
    for (int i = 0; i < 6; ++i) {
        b[16 + 3 * std::size_t(i)] = std::uint8_t(kPalette6[i] >> 16);
        b[17 + 3 * std::size_t(i)] = std::uint8_t(kPalette6[i] >> 8);
        b[18 + 3 * std::size_t(i)] = std::uint8_t(kPalette6[i]);
    }
    for (int y = 0; y < h; ++y) {
        Bytes line(std::size_t(lineBytes) * std::size_t(planes), 0);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = p.Pixel(x, y);
            // Three planes hold a row as all reds, then all greens, then all blues. With 6 bytes
            // per plane, pixel 2 has its parts at 2, 8 and 14.
            if (bits == 8 && planes == 3) {
                line[std::size_t(x)] = std::uint8_t(c >> 16);
                line[std::size_t(lineBytes + x)] = std::uint8_t(c >> 8);
                line[std::size_t(2 * lineBytes + x)] = std::uint8_t(c);
            } else if (bits == 8) {
                line[std::size_t(x)] = std::uint8_t(IndexOf(c));
            } else if (bits == 4) {
                line[std::size_t(x / 2)] |= std::uint8_t(IndexOf(c) << (x % 2 ? 0 : 4));
            } else if (planes == 1) {
                if (c == kWhite)
                    line[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
            } else {
                // Each plane holds one bit of the index, the lowest in plane 0. Yellow, index 5 or
                // binary 101, sets its bit in planes 0 and 2.
                for (int plane = 0; plane < planes; ++plane)
                    if ((IndexOf(c) >> plane) & 1)
                        line[std::size_t(plane * lineBytes + x / 8)] |=
                            std::uint8_t(0x80 >> (x % 8));
            }
        }
        // The planes of a row are packed in one go, so a run may cross from one plane into the
        // next but not into the next row.
        PcxEncodeLine(b, line);
    }
    // The 256-colour table comes after the pixel data, behind a marker byte, and so takes the last
    // 769 bytes of the file.
    if (bits == 8 && planes == 1) {
        b.push_back(0x0C);
        for (int i = 0; i < 256; ++i) {
            const std::uint32_t c = i < 6 ? kPalette6[i] : kBlack;
            b.push_back(std::uint8_t(c >> 16));
            b.push_back(std::uint8_t(c >> 8));
            b.push_back(std::uint8_t(c));
        }
    }
    return b;
}

TPixelImage PcxExpected(int bits, int planes)
{
    TPixelImage p = Reference();
    // With one bit only white survives; the other five colours come back black.
    if (bits == 1 && planes == 1)
        for (auto& c : p.pixels)
            c = c == kWhite ? kWhite : kBlack;
    return p;
}

// --- TIFF, made with libtiff -------------------------------------------------------

enum class TTiffForm { Rgb, RgbLzwStrips, Palette, RgbAlpha, RgbBigEndian, RgbTiled };

Bytes MakeTiff(TTiffForm form)
{
    const TPixelImage p = Reference();
    const std::string path = TempPath("made.tif");
    // To libtiff the letter after 'w' is the byte order, 'b' for big-endian and 'l' for
    // little-endian. It has nothing to do with binary mode.
    TIFF* tiff = TIFFOpen(path.c_str(), form == TTiffForm::RgbBigEndian ? "wb" : "wl");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(p.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(p.height));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION,
                 form == TTiffForm::RgbLzwStrips ? COMPRESSION_LZW : COMPRESSION_NONE);
    if (form == TTiffForm::RgbTiled) {
        // Tile sides must be multiples of 16, so this tile is larger than the 5 x 3 picture.
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16);
    } else {
        // The LZW form gets one strip per row and so three strips to put together; the other forms
        // written by rows hold the picture in one.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, form == TTiffForm::RgbLzwStrips ? 1 : p.height);
    }
    int samples = 3;
    if (form == TTiffForm::Palette) {
        samples = 1;
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        std::vector<std::uint16_t> r(256, 0), g(256, 0), bl(256, 0);
        for (int i = 0; i < 6; ++i) {
            // TIFF colour tables have 16 bits per channel. Multiplying by 257 repeats the byte, so
            // 0xFF becomes 0xFFFF and 0 stays 0. libtiff copies the arrays, so they may go when
            // this block ends.
            r[std::size_t(i)] = std::uint16_t(((kPalette6[i] >> 16) & 0xFF) * 257);
            g[std::size_t(i)] = std::uint16_t(((kPalette6[i] >> 8) & 0xFF) * 257);
            bl[std::size_t(i)] = std::uint16_t((kPalette6[i] & 0xFF) * 257);
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, r.data(), g.data(), bl.data());
    } else {
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        if (form == TTiffForm::RgbAlpha) {
            samples = 4;
            const std::uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
    }
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    if (form == TTiffForm::RgbTiled) { // one 16 x 16 tile holds the whole picture
        // Row y starts at y * 16, the tile's width, not the picture's. The area outside the
        // picture stays zero and must not show up in the decoded result.
        Bytes tile(16 * 16 * 3, 0);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                for (int c = 0; c < 3; ++c)
                    tile[std::size_t((y * 16 + x) * 3 + c)] =
                        std::uint8_t(p.Pixel(x, y) >> (16 - 8 * c));
        TIFFWriteTile(tiff, tile.data(), 0, 0, 0, 0);
        // Closing writes the directory, so the file is not complete until then and has to be
        // closed before it is read back.
        TIFFClose(tiff);
        return ReadAll(path);
    }
    for (int y = 0; y < p.height; ++y) {
        Bytes row;
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t c = p.Pixel(x, y);
            if (form == TTiffForm::Palette) {
                row.push_back(std::uint8_t(IndexOf(c)));
                continue;
            }
            row.push_back(std::uint8_t(c >> 16));
            row.push_back(std::uint8_t(c >> 8));
            row.push_back(std::uint8_t(c));
            if (form == TTiffForm::RgbAlpha)
                row.push_back(x == 1 && y == 1 ? 0 : 255); // one transparent pixel
        }
        TIFFWriteScanline(tiff, row.data(), std::uint32_t(y), 0);
    }
    TIFFClose(tiff);
    return ReadAll(path);
}

TPixelImage TiffExpected(TTiffForm form)
{
    TPixelImage p = Reference();
    // The maker gives pixel (1, 1) alpha 0. The comparison then ignores the colour stored under
    // it.
    if (form == TTiffForm::RgbAlpha)
        p.SetPixel(1, 1, kClear);
    return p;
}

// A DOS EPS file: the binary header, some PostScript, then the TIFF preview.
Bytes MakeEps(const Bytes& tiff)
{
    const std::string postscript = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 5 3\nshowpage\n";
    Bytes b = {0xC5, 0xD0, 0xD3, 0xC6};
    // The header is 4 signature bytes, six 32-bit fields and a 16-bit checksum, 30 in all, which
    // is where the PostScript starts. The two zeros say there is no metafile preview.
    PutLE32(b, 30);
    PutLE32(b, std::uint32_t(postscript.size()));
    PutLE32(b, 0);
    PutLE32(b, 0);
    PutLE32(b, std::uint32_t(30 + postscript.size()));
    PutLE32(b, std::uint32_t(tiff.size()));
    // A checksum of 0xFFFF tells readers not to check it.
    PutLE16(b, 0xFFFF);
    b.insert(b.end(), postscript.begin(), postscript.end());
    b.insert(b.end(), tiff.begin(), tiff.end());
    return b;
}

// --- Every small file ---------------------------------------------------------------

struct TSample {
    std::string name;
    Bytes bytes;
    G42ImageType type;
    TPixelImage expected;
    // The largest difference allowed per colour channel: 0 for the lossless formats, a few steps
    // for JPEG.
    int tolerance;
};

std::vector<TSample> Samples()
{
    std::vector<TSample> s;
    const TPixelImage tall = Tall();
    // This one has to stay first: several tests take AllSamples()[0] as the plain GIF with one
    // transparent pixel at (4, 5).
    s.push_back({"gif", MakeGif(9, 10, {FrameOf(tall)}, true), G42Gif, tall, 0});
    TGifFrame interlaced = FrameOf(tall);
    interlaced.interlaced = true;
    s.push_back({"gif interlaced", MakeGif(9, 10, {interlaced}, true), G42Gif, tall, 0});
    s.push_back({"jpeg baseline", MakeJpeg(JpegReference(false), false, false), G42Jpeg,
                 JpegReference(false), 12});
    s.push_back({"jpeg progressive", MakeJpeg(JpegReference(false), false, true), G42Jpeg,
                 JpegReference(false), 12});
    s.push_back(
        {"jpeg grey", MakeJpeg(JpegReference(true), true, false), G42Jpeg, JpegReference(true), 4});
    s.push_back({"jpeg cmyk", MakeJpeg(JpegReference(false), false, false, true), G42Jpeg,
                 JpegReference(false), 12});
    for (int bits : {1, 4, 8, 24, 32})
        s.push_back({"bmp " + std::to_string(bits), MakeBmp(bits), G42Bmp, BmpExpected(bits), 0});
    s.push_back({"bmp 16 (5-5-5)", MakeBmp(16), G42Bmp, Reference(), 0});
    s.push_back({"bmp 16 (5-6-5 masks)", MakeBmp(16, false, 40, true), G42Bmp, Reference(), 0});
    s.push_back({"bmp top-down", MakeBmp(24, true), G42Bmp, Reference(), 0});
    s.push_back({"bmp os/2 8", MakeBmp(8, false, 12), G42Bmp, Reference(), 0});
    for (auto [bits, planes] : {std::pair{8, 1}, {8, 3}, {4, 1}, {1, 4}, {1, 1}})
        s.push_back({"pcx " + std::to_string(bits) + "x" + std::to_string(planes),
                     MakePcx(bits, planes), G42Pcx, PcxExpected(bits, planes), 0});
    for (TTiffForm form : {TTiffForm::Rgb, TTiffForm::RgbLzwStrips, TTiffForm::Palette,
                           TTiffForm::RgbAlpha, TTiffForm::RgbBigEndian, TTiffForm::RgbTiled})
        s.push_back(
            {"tiff " + std::to_string(int(form)), MakeTiff(form), G42Tiff, TiffExpected(form), 0});
    s.push_back({"eps", MakeEps(MakeTiff(TTiffForm::Rgb)), G42EpsTiff, Reference(), 0});
    return s;
}

const std::vector<TSample>& AllSamples()
{
    // Built on the first call and shared from then on, so the encoders run once. Tests that change
    // bytes have to work on a copy.
    static const std::vector<TSample> samples = Samples();
    return samples;
}

} // namespace

// --- Decoding ---------------------------------------------------------------------------

TEST(Image, EveryFormatDecodesWholeAndInSmallPieces)
{
    for (const TSample& s : AllSamples()) {
        // Single bytes split every field and code between two calls, and 7 lines up with none of
        // the 2-, 4- or 8-byte units. Both show whether the decoder keeps its state between
        // pieces.
        for (std::size_t chunk : {std::size_t(4096), std::size_t(1), std::size_t(7)}) {
            SCOPED_TRACE(s.name + ", pieces of " + std::to_string(chunk));
            Group42Image image;
            EXPECT_TRUE(image.IsValid()); // before any byte
            Feed(image, s.bytes, chunk);
            ASSERT_TRUE(Loaded(image));
            EXPECT_TRUE(image.IsDone());
            EXPECT_EQ(image.GetType(), s.type);
            EXPECT_EQ(image.GetWidth(), s.expected.width);
            EXPECT_EQ(image.GetHeight(), s.expected.height);
            ExpectPixels(image, s.expected, s.tolerance);
        }
    }
}

TEST(Image, RunLengthBitmapsDecode)
{
    // Reference() rows from the bottom: row 2, row 1, row 0; colour indexes
    // red 0, green 1, blue 2, white 3, black 4, yellow 5.
    //   row 2: blue red red green yellow   = 2 0 0 1 5
    //   row 1: yellow black white blue green = 5 4 3 2 1
    //   row 0: red green blue white black  = 0 1 2 3 4
    const Bytes rle8 = {
        0x01, 2,    0x02, 0, 0x01, 1, 0x01, 5, 0x00, 0x00, // runs, end of line
        0x00, 5,    5,    4, 3,    2, 1,    0, 0x00, 0x00, // a literal run of 5, padded
        0x00, 3,    0,    1, 2,    0, 0x01, 3, 0x01, 4,
        0x00, 0x01, // literal 3 (padded), runs, end of picture
    };
    // In a run the two halves of the value byte alternate, so 02 34 gives 3 and 4, while 01 20
    // gives a single 2. The literal 00 05 54 32 10 00 gives 5 4 3 2 1, with an unused half byte
    // and one byte of padding.
    const Bytes rle4 = {
        0x01,
        0x20,
        0x02,
        0x00,
        0x01,
        0x10,
        0x01,
        0x50,
        0x00,
        0x00,
        0x00,
        5,
        0x54,
        0x32,
        0x10,
        0x00,
        0x00,
        0x00, // literal of 5 nibbles: 3 bytes, padded to
              // 4
        0x00,
        3,
        0x01,
        0x20,
        0x02,
        0x34,
        0x00,
        0x01,
    };
    for (const auto& [name, bytes] :
         {std::pair{"rle8", MakeRleBmp(true, rle8)}, {"rle4", MakeRleBmp(false, rle4)}}) {
        SCOPED_TRACE(name);
        Group42Image image;
        // Codes come in pairs of bytes, so pieces of 3 cut through the middle of some of them and
        // the decoder has to carry a half-read code over.
        Feed(image, bytes, 3);
        ASSERT_TRUE(Loaded(image));
        ExpectPixels(image, Reference());
    }
}

TEST(Image, RunLengthDataThatOverrunsThePictureIsClipped)
{
    // Runs far wider than the picture, deltas beyond it and a literal that
    // claims more bytes than there are: the picture comes out, nothing
    // outside it is touched.
    const Bytes runs = {0xFF, 1,    0xFF, 2,    0x00, 0x02, 200,  200, 0x01,
                        3,    0x00, 0x00, 0xFF, 4,    0x00, 0xFF, 1,   2};
    Group42Image image;
    Feed(image, MakeRleBmp(true, runs), 4096);
    ASSERT_TRUE(Loaded(image));
    // Rows come bottom up, so the first run lands in row 2. It asks for 255 green pixels where
    // five fit. The next run, of blue, must neither overwrite them nor wrap into the row above.
    EXPECT_EQ(image.GetBitmap()->Pixel(0, 2), kGreen); // bottom row: the first run, clipped
}

TEST(Image, GifFirstFrameOnlyAndUncoveredScreenTransparent)
{
    // A 4 x 3 frame at (1, 1) on a 6 x 5 screen, then a second frame that is
    // not shown.
    TGifFrame first{1, 1, 4, 3, {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}};
    // Covers the whole screen in yellow, so if it were drawn at all it would hide the first frame
    // and the transparent border.
    TGifFrame second{0, 0, 6, 5, std::vector<int>(30, 5)};
    Group42Image image;
    Feed(image, MakeGif(6, 5, {first, second}, false), 5);
    ASSERT_TRUE(Loaded(image));
    // Starts fully transparent. Then only the frame's 12 pixels are set, shifted by one in both
    // directions, which leaves a border and the last row and column clear.
    TPixelImage expected(6, 5, kClear);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            expected.SetPixel(1 + x, 1 + y, kPalette6[first.indexes[std::size_t(y * 4 + x)]]);
    ExpectPixels(image, expected);
}

TEST(Image, MaskIsWhiteWhereTransparent)
{
    Group42Image image;
    Feed(image, AllSamples()[0].bytes, 4096);
    ASSERT_TRUE(Loaded(image));
    const TPixelImage* mask = image.GetMask();
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->width, 9);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(mask->Pixel(x, y), (x == 4 && y == 5) ? kWhite : kBlack) << x << ", " << y;
    image.DestroyMask();
    EXPECT_NE(image.GetMask(), nullptr); // made again on request

    Group42Image opaque;
    Feed(opaque, MakeBmp(24), 4096);
    ASSERT_TRUE(Loaded(opaque));
    // A picture without transparent pixels has no mask at all, so callers have to expect null.
    EXPECT_EQ(opaque.GetMask(), nullptr);
}

// --- Display palette and drawing ---------------------------------------------------------

TEST(Image, DisplayPaletteIsTheColourCube)
{
    const TDisplayPalette& palette = Group42Image().GetMultiplePalette();
    // Six levels for each of three channels, 6 * 6 * 6 = 216. The levels are 51 apart, and an
    // entry's index is 36 * red + 6 * green + blue, counted in levels.
    ASSERT_EQ(palette.Count(), 216);
    EXPECT_EQ(palette.Entry(0), RGB(0, 0, 0));
    EXPECT_EQ(palette.Entry(215), RGB(255, 255, 255));
    EXPECT_EQ(palette.Entry(1 * 36 + 2 * 6 + 3), RGB(51, 102, 153));
    struct Row {
        int r, g, b, index;
    };
    // The index is the nearest multiple of 51 per channel. 25 / 51 is just under a half and gives
    // level 0, 26 gives 1, and 100 / 51 = 1.96 gives 2.
    const Row rows[] = {
        {0, 0, 0, 0},
        {25, 26, 255, 0 * 36 + 1 * 6 + 5}, // 25 rounds down, 26 up
        {255, 0, 0, 5 * 36},
        {128, 128, 128, 3 * 36 + 3 * 6 + 3}, // 128 is nearest 153
        {-5, 300, 100, 0 * 36 + 5 * 6 + 2},  // out-of-range channels are clamped
    };
    for (const Row& row : rows)
        EXPECT_EQ(TDisplayPalette::NearestIndex(row.r, row.g, row.b), row.index)
            << row.r << " " << row.g << " " << row.b;
    // An ordered dither keeps colours of the cube as they are and spreads a
    // mid-grey over its two neighbours, on average near the grey.
    EXPECT_EQ(TDisplayPalette::Dither(0xFF336699u, 1, 2), 0xFF336699u);
    // 0x40 is 64, about a quarter of the way from 51 to 102. With 4 of the 16 positions at 102 the
    // mean is 63.75; the margin of 8 leaves the exact pattern open.
    int sum = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const std::uint32_t d = TDisplayPalette::Dither(0xFF404040u, x, y);
            const int v = int(d & 0xFF);
            EXPECT_TRUE(v == 51 || v == 102) << v;
            sum += v;
        }
    EXPECT_NEAR(sum / 16.0, 64.0, 8.0);
}

TEST(Image, PrintToDisplayScalesIntoARectangleAndKeepsTransparency)
{
    // A 2 x 2 picture, one pixel transparent, drawn doubled at (1, 1) of a 6 x 6
    // grey target: each source pixel becomes a 2 x 2 block; the transparent
    // block and everything outside stay grey.
    Group42Image image;
    // The indexes are red and green over transparent and blue.
    Feed(image, MakeGif(2, 2, {TGifFrame{0, 0, 2, 2, {0, 1, 6, 2}}}, true), 4096);
    ASSERT_TRUE(Loaded(image));
    const std::uint32_t grey = 0xFF808080u;
    TPixelImage target(6, 6, grey);
    image.PrintToDisplay(target, 1, 1, 4, 4);
    const char* expected[6] = {"......", ".RRGG.", ".RRGG.", "...BB.", "...BB.", "......"};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const char c = expected[y][x];
            const std::uint32_t want = c == 'R'   ? kRed
                                       : c == 'G' ? kGreen
                                       : c == 'B' ? kBlue
                                                  : grey;
            EXPECT_EQ(target.Pixel(x, y), want) << x << ", " << y;
        }
    // Clipped at the target's edges, and nothing for an empty rectangle.
    TPixelImage small(3, 3, grey);
    // The doubled picture covers -2 to 1 in both directions, so only its lower right block, the
    // blue one, reaches the target.
    image.PrintToDisplay(small, -2, -2, 4, 4);
    EXPECT_EQ(small.Pixel(0, 0), kBlue);
    EXPECT_EQ(small.Pixel(2, 2), grey);
    TPixelImage untouched(3, 3, grey);
    // A width of 0 and a negative height both have to leave the target exactly as it was.
    image.PrintToDisplay(untouched, 0, 0, 0, 3);
    image.PrintToDisplay(untouched, 0, 0, 3, -1);
    EXPECT_EQ(untouched.pixels, std::vector<std::uint32_t>(9, grey));
}

TEST(Image, PrintToDisplayOnADeviceContextStretchesTheDitheredPicture)
{
    Group42Image image;
    Feed(image, MakeJpeg(JpegReference(true), true, false), 4096);
    ASSERT_TRUE(Loaded(image));
    TTestDC dc(100, 100);
    image.PrintToDisplay(dc, 10, 20, 64, 32);
    auto calls = dc.CallsNamed("StretchImage");
    ASSERT_EQ(calls.size(), 1u);
    // The device context takes edges rather than a size: 10 + 64 = 74 and 20 + 32 = 52. The last
    // two numbers are the picture's own width and height.
    EXPECT_EQ(calls[0].args, (std::vector<int>{10, 20, 74, 52, 32, 16}));
    EXPECT_EQ(dc.GetPixel(9, 20), RGB(255, 255, 255));
    const COLORREF left = dc.GetPixel(12, 22);
    EXPECT_NEAR(GetRValue(left), 0x40, 4);

    // With the display palette every drawn colour is one of the cube's.
    image.SetDither(G42DitherPalette);
    image.PrintToDisplay(dc, 10, 20, 64, 32);
    for (int y = 20; y < 52; ++y)
        for (int x = 10; x < 74; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            // Cube colours are multiples of 51, so a remainder in any channel means a colour
            // outside the palette was drawn.
            EXPECT_EQ(GetRValue(c) % 51, 0);
            EXPECT_EQ(GetGValue(c) % 51, 0);
            EXPECT_EQ(GetBValue(c) % 51, 0);
        }
    EXPECT_EQ(image.GetBitmap(dc), image.GetBitmap()); // the true colours stay in the picture
    EXPECT_NEAR(double(image.GetBitmap()->Pixel(0, 0) & 0xFF), 0x40, 4);
}

// --- Writing GIF files ------------------------------------------------------------------

TEST(Image, GifWrittenAndReadBackInterlacedAndNot)
{
    const TPixelImage tall = Tall();
    Group42Image source;
    Feed(source, MakeBmp(24), 4096); // a BMP picture, converted as the page converts it
    ASSERT_TRUE(Loaded(source));
    Group42Image gif;
    Feed(gif, AllSamples()[0].bytes, 4096);
    ASSERT_TRUE(Loaded(gif));

    for (int interlaced : {0, 1}) {
        SCOPED_TRACE(interlaced);
        const std::string path = TempPath("written" + std::to_string(interlaced) + ".gif");
        // The format passed in decides. In the second round the picture's own type is already GIF,
        // and the request for a BMP still has to fail.
        EXPECT_FALSE(source.WriteFile(path, G42Bmp, interlaced)); // only GIF is written
        source.SetType(G42Gif);
        EXPECT_EQ(source.GetType(), G42Gif);
        ASSERT_TRUE(source.WriteFile(path, G42Gif, interlaced));
        Group42Image back;
        Feed(back, ReadAll(path), 4096);
        ASSERT_TRUE(Loaded(back));
        EXPECT_EQ(back.GetType(), G42Gif);
        ExpectPixels(back, Reference());

        // The transparent pixel survives.
        ASSERT_TRUE(gif.WriteFile(path, G42Gif, interlaced));
        const Bytes bytes = ReadAll(path);
        Group42Image again;
        Feed(again, bytes, 4096);
        ASSERT_TRUE(Loaded(again));
        ExpectPixels(again, tall);

        // giflib sees the interlace flag and the rows in the file in pass
        // order: 0, 8, 4, 2, 6, 1, 3, 5, 7, 9 for ten rows.
        struct Reader {
            const Bytes* b;
            std::size_t pos;
        } reader{&bytes, 0};
        int error = 0;
        GifFileType* file = DGifOpen(
            &reader,
            [](GifFileType* g, GifByteType* out, int n) {
                auto* r = static_cast<Reader*>(g->UserData);
                // Near the end fewer bytes may be left than giflib asks for. The count is cut to
                // what is there, so the copy stays inside the vector.
                const int k = int(std::min<std::size_t>(std::size_t(n), r->b->size() - r->pos));
                std::memcpy(out, r->b->data() + r->pos, std::size_t(k));
                r->pos += std::size_t(k);
                return k;
            },
            &error);
        ASSERT_NE(file, nullptr);
        GifRecordType record;
        // Extensions, such as the one naming the transparent colour, come before the image. Each
        // has to be read to its last block, or the next record type would be taken from the middle
        // of it.
        do {
            ASSERT_EQ(DGifGetRecordType(file, &record), GIF_OK);
            if (record == EXTENSION_RECORD_TYPE) {
                int code;
                GifByteType* block;
                DGifGetExtension(file, &code, &block);
                while (block)
                    DGifGetExtensionNext(file, &block);
            }
        } while (record != IMAGE_DESC_RECORD_TYPE);
        ASSERT_EQ(DGifGetImageDesc(file), GIF_OK);
        EXPECT_EQ(file->Image.Interlace, interlaced != 0);
        const std::vector<int> order = interlaced ? std::vector<int>{0, 8, 4, 2, 6, 1, 3, 5, 7, 9}
                                                  : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        const ColorMapObject* map = file->SColorMap;
        // DGifGetLine returns rows as they are stored and doesn't undo the interlacing, so the
        // stored order itself can be checked.
        for (int row : order) {
            std::vector<GifPixelType> line(9);
            ASSERT_EQ(DGifGetLine(file, line.data(), 9), GIF_OK);
            // The first pixel is enough to tell neighbouring rows apart. It is opaque in all rows,
            // since the transparent pixel is in column 4.
            const GifColorType& c = map->Colors[line[0]];
            EXPECT_EQ(0xFF000000u | (c.Red << 16) | (c.Green << 8) | c.Blue, tall.Pixel(0, row))
                << row;
        }
        DGifCloseFile(file, &error);
    }
}

TEST(Image, GifOfManyColoursUsesTheDisplayPalette)
{
    // A 24 x 24 gradient of 576 colours.
    const std::string bmpPath = TempPath("gradient.bmp");
    // 576 distinct colours can't fit in a GIF table of 256, so the writer can't keep them exactly.
    TPixelImage gradient(24, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            gradient.SetPixel(x, y,
                              0xFF000000u | std::uint32_t(x * 10) << 16 |
                                  std::uint32_t(y * 10) << 8 | 0x80);
    Bytes bmp = {'B', 'M'};
    PutLE32(bmp, 0);
    PutLE32(bmp, 0);
    PutLE32(bmp, 54);
    PutLE32(bmp, 40);
    PutLE32(bmp, 24);
    // A negative height stores the rows from the top, in the same order as gradient.pixels, so the
    // pixels can be written without turning the picture over.
    PutLE32(bmp, std::uint32_t(-24));
    PutLE16(bmp, 1);
    PutLE16(bmp, 32);
    // Compression, data size, two resolutions and two colour counts, all left at zero. This brings
    // the header to the 54 bytes given above as the pixel offset.
    for (int i = 0; i < 6; ++i)
        PutLE32(bmp, 0);
    for (std::uint32_t c : gradient.pixels)
        PutLE32(bmp, c & 0xFFFFFF);
    Group42Image image;
    Feed(image, bmp, 4096);
    ASSERT_TRUE(Loaded(image));
    const std::string path = TempPath("gradient.gif");
    ASSERT_TRUE(image.WriteFile(path, G42Gif, 0));
    Group42Image back;
    Feed(back, ReadAll(path), 4096);
    ASSERT_TRUE(Loaded(back));
    double error[3] = {0, 0, 0};
    for (std::size_t i = 0; i < gradient.pixels.size(); ++i) {
        const std::uint32_t got = back.GetBitmap()->pixels[i], want = gradient.pixels[i];
        for (int c = 0; c < 3; ++c) {
            const int g = int((got >> (8 * c)) & 0xFF), w = int((want >> (8 * c)) & 0xFF);
            EXPECT_EQ(g % 51, 0);
            // The differences keep their sign, so pixels that are too light make up for those that
            // are too dark. A single pixel may be well off; the average is what counts.
            error[c] += g - w;
        }
    }
    // Error diffusion keeps each channel's mean close to the original's.
    for (double e : error)
        EXPECT_LT(std::abs(e / double(gradient.pixels.size())), 4.0);
}

TEST(Image, FailedGifWriteIsReportedAndLeavesNothing)
{
    Group42Image image;
    EXPECT_FALSE(image.WriteFile(TempPath("nothing.gif"), G42Gif, 0)); // no picture yet
    Feed(image, MakeBmp(8), 4096);
    ASSERT_TRUE(Loaded(image));
    // The picture came from a BMP, so it is turned into a GIF first. The failures that follow then
    // come from the target path and not from the type.
    image.SetType(G42Gif);
    EXPECT_FALSE(image.WriteFile(TempPath("no-such-folder") + "/x/picture.gif", G42Gif, 0));

    // A target that is a folder with something in it cannot be replaced: the
    // write fails and no temporary file stays beside it.
    const fs::path folder = fs::path(TempPath("failing"));
    // Starts from an empty folder, because the entries in it are counted below.
    fs::remove_all(folder);
    fs::create_directories(folder / "picture.gif" / "inside");
    EXPECT_FALSE(image.WriteFile((folder / "picture.gif").string(), G42Gif, 0));
    // The one entry left is the picture.gif folder itself; a leftover temporary file would make it
    // two.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // An existing file is replaced whole.
    const std::string path = (folder / "old.gif").string();
    {
        // The stream is a temporary and closes at the semicolon, so the old text is on disk before
        // the picture is written over it.
        std::ofstream(path) << "old contents";
    }
    ASSERT_TRUE(image.WriteFile(path, G42Gif, 0));
    const Bytes written = ReadAll(path);
    ASSERT_GE(written.size(), 6u);
    // An opaque picture is written with the older signature, as it needs no graphics control
    // block.
    EXPECT_EQ(std::string(written.begin(), written.begin() + 6), "GIF87a");
}

TEST(Image, GifWriteReplacesASymbolicLinkInsteadOfWritingThroughIt)
{
    Group42Image image;
    Feed(image, MakeBmp(8), 4096);
    ASSERT_TRUE(Loaded(image));
    const fs::path folder = fs::path(TempPath("linked"));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path elsewhere = folder / "elsewhere.txt";
    {
        std::ofstream(elsewhere) << "not a picture";
    }
    // The link points to a file in the same folder, so writing through it would be possible and
    // would show up as changed text.
    fs::create_symlink(elsewhere, folder / "picture.gif");
    ASSERT_TRUE(image.WriteFile((folder / "picture.gif").string(), G42Gif, 0));
    // The name must now be a file of its own. The text file the link pointed to has to keep its
    // contents.
    EXPECT_FALSE(fs::is_symlink(folder / "picture.gif"));
    const Bytes kept = ReadAll(elsewhere.string());
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "not a picture");
}

// --- Hostile input ---------------------------------------------------------------------

TEST(Image, CutShortFilesNeverLoad)
{
    for (const TSample& s : AllSamples()) {
        SCOPED_TRACE(s.name);
        // Only a GIF's trailer byte may be missing; every shorter start fails.
        for (std::size_t length = 0; length + 1 < s.bytes.size(); ++length) {
            Group42Image image;
            Feed(image, Bytes(s.bytes.begin(), s.bytes.begin() + std::ptrdiff_t(length)), 4096);
            EXPECT_FALSE(Loaded(image))
                << "loaded from " << length << " of " << s.bytes.size() << " bytes";
            // Not loading is not enough: a half-decoded picture must not be handed out either.
            EXPECT_EQ(image.GetBitmap(), nullptr);
        }
    }
}

TEST(Image, DamagedHeadersAreRefused)
{
    struct Row {
        const char* what;
        Bytes bytes;
    };
    std::vector<Row> rows;
    // Takes the bytes by value, so each row gets its own damaged copy, and calls can be nested to
    // change several bytes.
    auto patched = [](Bytes b, std::size_t at, std::uint8_t v) {
        b[at] = v;
        return b;
    };
    const Bytes bmp = MakeBmp(8), pcx = MakePcx(8, 1), gif = AllSamples()[0].bytes;
    const Bytes tiff = MakeTiff(TTiffForm::Rgb),
                jpeg = MakeJpeg(JpegReference(false), false, false);
    rows.push_back({"empty-looking text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}});
    rows.push_back({"bmp of 7 bits", patched(bmp, 28, 7)});
    // The width is the four bytes at 18, and its upper two are already zero for a small picture,
    // so clearing the lower two makes it 0.
    rows.push_back({"bmp of width 0", patched(patched(bmp, 18, 0), 19, 0)});
    rows.push_back({"bmp header size 41", patched(bmp, 14, 41)});
    rows.push_back({"bmp compression 9", patched(bmp, 30, 9)});
    rows.push_back({"pcx version 1", patched(pcx, 1, 1)});
    rows.push_back({"pcx 2 bits", patched(pcx, 3, 2)});
    // Five pixels of 8 bits need at least 5 bytes in a line, and the header now promises 2.
    rows.push_back({"pcx line too short", patched(pcx, 66, 2)});
    rows.push_back({"gif87b", patched(gif, 5, 'b')});
    // A complete header and screen followed at once by the trailer: there is a size, but no frame
    // to show.
    rows.push_back({"gif trailer first", [] {
                        Bytes b = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
                        return b;
                    }()});
    rows.push_back(
        {"gif frame of width 0", Bytes{'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0, 0x2C,
                                       0,   0,   0,   0,   0,   0,   2, 0, 0, 2, 1, 0, 0, 0x3B}});
    rows.push_back({"tiff magic 43", patched(tiff, 2, 43)});
    rows.push_back(
        {"tiff directory at 0", patched(patched(patched(patched(tiff, 4, 0), 5, 0), 6, 0), 7, 0)});
    rows.push_back({"jpeg second start", [&] {
                        Bytes b = jpeg;
                        b[2] = 0xFF;
                        b[3] = 0xD8;
                        return b;
                    }()});
    // The scan segment comes without a frame header before it, so the size and components are
    // never given.
    rows.push_back({"jpeg without frame", Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 0xFF, 0xD9}});
    rows.push_back({"eps without preview", [] {
                        Bytes b = {0xC5, 0xD0, 0xD3, 0xC6};
                        b.resize(40, 0);
                        return b;
                    }()});
    for (const Row& row : rows) {
        Group42Image image;
        Feed(image, row.bytes, 4096);
        EXPECT_FALSE(Loaded(image)) << row.what;
    }
    // Once invalid, more bytes change nothing.
    Group42Image image;
    Feed(image, rows[0].bytes, 4096);
    EXPECT_FALSE(image.IsValid());
    // Calls ReadImage directly, because Feed would not pass a single byte to an invalid picture.
    // The bytes are a good BMP, yet the earlier refusal has to stand.
    image.ReadImage(bmp.data(), unsigned(bmp.size()));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.GetType(), G42Unknown);
}

TEST(Image, OversizedPicturesAreNotRecognisedFromTheirHeaders)
{
    // Only the header is fed: a refused size turns the picture invalid at
    // once, before any pixel memory is taken; an accepted one still waits.
    struct Row {
        const char* what;
        int width, height;
        bool accepted;
    };
    const Row rows[] = {
        {"16384 x 4096 is 64 x 2^20 pixels", 16384, 4096, true},
        {"16384 x 4097", 16384, 4097, false},
        {"16385 x 1", 16385, 1, false},
        {"1 x 16385", 1, 16385, false},
        {"8192 x 8193", 8192, 8193, false},
    };
    // Two limits are probed: 16384 for a side, and 64 * 2^20 = 67108864 pixels in all. 8192 x 8193
    // has sides well within range but is 8192 pixels too many.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto headerOf = [&](const char* format) {
            Bytes b;
            if (std::strcmp(format, "bmp") == 0) {
                b = MakeBmp(24);
                SetLE32(b, 18, std::uint32_t(row.width));
                SetLE32(b, 22, std::uint32_t(row.height));
                // Cut right after the headers, so no colour or pixel byte is present.
                b.resize(54);
            } else if (std::strcmp(format, "gif") == 0) {
                b = {'G', 'I', 'F', '8', '9', 'a'};
                PutLE16(b, std::uint32_t(row.width));
                PutLE16(b, std::uint32_t(row.height));
                // Three bytes finish the screen descriptor, then comes a frame at (0, 0) of the
                // same size. The two bytes added last are the frame's flags and the code size that
                // opens its data.
                b.insert(b.end(), {0, 0, 0, 0x2C, 0, 0, 0, 0});
                PutLE16(b, std::uint32_t(row.width));
                PutLE16(b, std::uint32_t(row.height));
                b.insert(b.end(), {0, 8});
            } else if (std::strcmp(format, "jpeg") == 0) {
                // A start marker and a baseline frame segment of 11 bytes with 8-bit samples. JPEG
                // stores the height before the width, high byte first, and a single component
                // finishes the segment.
                b = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8};
                b.push_back(std::uint8_t(row.height >> 8));
                b.push_back(std::uint8_t(row.height));
                b.push_back(std::uint8_t(row.width >> 8));
                b.push_back(std::uint8_t(row.width));
                b.insert(b.end(), {1, 1, 0x11, 0});
            } else {
                b = MakePcx(8, 3);
                b.resize(128);
                // Columns are counted from 0, so a width of 16385 is stored as 16384, or 00 40.
                // The line length is rounded up to even, to 16386, so the line itself is long
                // enough and the size is the reason for the refusal.
                b[8] = std::uint8_t(row.width - 1);
                b[9] = std::uint8_t((row.width - 1) >> 8);
                b[10] = std::uint8_t(row.height - 1);
                b[11] = std::uint8_t((row.height - 1) >> 8);
                const int line = row.width + row.width % 2;
                b[66] = std::uint8_t(line);
                b[67] = std::uint8_t(line >> 8);
            }
            return b;
        };
        for (const char* format : {"bmp", "gif", "jpeg", "pcx"}) {
            if (row.width > 65535 || row.height > 65535)
                continue;
            Group42Image image;
            Feed(image, headerOf(format), 4096);
            // Accepted here means still waiting for data, which is why the picture isn't done in
            // either case.
            EXPECT_EQ(image.IsValid(), row.accepted) << format;
            EXPECT_FALSE(image.IsDone()) << format;
        }
    }
    // TIFF: the width field of a real file raised to 16385.
    Bytes tiff = MakeTiff(TTiffForm::Rgb);
    const std::uint32_t directory = tiff[4] | (tiff[5] << 8) | (tiff[6] << 16) | (tiff[7] << 24);
    const int entries = tiff[directory] | (tiff[directory + 1] << 8);
    for (int i = 0; i < entries; ++i) {
        // A directory is a 2-byte count followed by entries of 12 bytes: tag, type, count and, at
        // offset 8, the value. Tag 256 is the width.
        const std::size_t e = directory + 2 + 12 * std::size_t(i);
        if ((tiff[e] | (tiff[e + 1] << 8)) == 256) {
            const int type = tiff[e + 2];
            // Type 3 is a 16-bit value, for which 16385 is stored as 01 40. Otherwise the field
            // takes all four bytes.
            if (type == 3) {
                tiff[e + 8] = 0x01;
                tiff[e + 9] = 0x40;
            } else
                SetLE32(tiff, e + 8, 16385);
        }
    }
    Group42Image image;
    Feed(image, tiff, 4096);
    EXPECT_FALSE(image.IsValid());
}

// The file's size fields raised to width x height: BMP and JPEG headers,
// TIFF directory entries 256 and 257.
Bytes ClaimSize(Bytes b, const char* format, int width, int height)
{
    if (std::strcmp(format, "bmp") == 0) {
        SetLE32(b, 18, std::uint32_t(width));
        SetLE32(b, 22, std::uint32_t(height));
    } else if (std::strcmp(format, "jpeg") == 0) {
        // Looks for the first baseline or progressive frame marker by its bytes alone, starting
        // after the 2-byte start marker. The height is 5 bytes past the marker's first byte and
        // the width 7.
        for (std::size_t i = 2; i + 9 < b.size(); ++i)
            if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
                b[i + 5] = std::uint8_t(height >> 8);
                b[i + 6] = std::uint8_t(height);
                b[i + 7] = std::uint8_t(width >> 8);
                b[i + 8] = std::uint8_t(width);
                break;
            }
    } else {
        const std::uint32_t directory = b[4] | (b[5] << 8) | (b[6] << 16) | (b[7] << 24);
        const int entries = b[directory] | (b[directory + 1] << 8);
        for (int i = 0; i < entries; ++i) {
            const std::size_t e = directory + 2 + 12 * std::size_t(i);
            const int tag = b[e] | (b[e + 1] << 8);
            if (tag == 256 || tag == 257)
                SetLE32(b, e + 8, std::uint32_t(tag == 256 ? width : height));
        }
    }
    return b;
}

TEST(Image, PicturesWhoseDataCannotFillTheirSizeAreRefusedBeforeTheirPixels)
{
    // A GIF whose 8192 x 8192 frame holds three bytes of data.
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
    PutLE16(gif, 8192);
    PutLE16(gif, 8192);
    gif.insert(gif.end(), {0, 0, 0, 0x2C, 0, 0, 0, 0});
    PutLE16(gif, 8192);
    PutLE16(gif, 8192);
    // The frame brings its own table of black and white, then a code size, one block of three
    // bytes, the empty block that ends the data, and the trailer.
    gif.insert(gif.end(), {0x80, 0, 0, 0, 255, 255, 255, 2, 3, 0x4C, 0x01, 0x00, 0, 0x3B});
    struct Row {
        const char* what;
        Bytes bytes;
    };
    const Row rows[] = {
        // 70 bytes: the end of the picture comes first.
        {"RLE8 BMP", ClaimSize(MakeRleBmp(true, {0x00, 0x01}), "bmp", 8192, 8192)},
        {"RLE4 BMP, one line",
         ClaimSize(MakeRleBmp(false, {0x05, 0x12, 0x00, 0x00}), "bmp", 8192, 8192)},
        {"GIF", gif},
        {"JPEG", ClaimSize(MakeJpeg(Reference(), false, false), "jpeg", 8192, 8192)},
        {"progressive JPEG", ClaimSize(MakeJpeg(Reference(), true, true), "jpeg", 8192, 8192)},
        {"TIFF", ClaimSize(MakeTiff(TTiffForm::Rgb), "tiff", 8192, 8192)},
        {"LZW TIFF", ClaimSize(MakeTiff(TTiffForm::RgbLzwStrips), "tiff", 8192, 8192)},
    };
    rusage before;
    getrusage(RUSAGE_SELF, &before);
    for (const Row& row : rows) {
        // Twenty on a page.
        for (int copy = 0; copy < 20; ++copy) {
            Group42Image image;
            Feed(image, row.bytes, 4096);
            EXPECT_FALSE(Loaded(image)) << row.what;
        }
        EXPECT_EQ(Group42Image::LivePixels(), 0) << row.what;
    }
    rusage after;
    getrusage(RUSAGE_SELF, &after);
    // The peak never goes down, so memory taken for a moment counts too. One picture of 8192 x
    // 8192 at four bytes a pixel is 256 megabytes, four times the amount allowed here.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes taken at the peak";

    // Runs that move down to the last row describe every row, however few
    // bytes they take.
    Bytes moves;
    // Each move is a delta of 0 columns and at most 255 rows. The steps are 255, 255 and 1, in all
    // the 511 rows from the bottom one to the top one of 512.
    for (int r = 0; r < 511; r += 255)
        moves.insert(moves.end(), {0x00, 0x02, 0, std::uint8_t(std::min(255, 511 - r))});
    // Three green pixels in the row reached, then the end of the picture.
    moves.insert(moves.end(), {0x03, 0x01, 0x00, 0x01});
    Group42Image image;
    Feed(image, ClaimSize(MakeRleBmp(true, moves), "bmp", 512, 512), 4096);
    ASSERT_TRUE(Loaded(image));
    EXPECT_EQ(image.GetBitmap()->Pixel(0, 0), kGreen) << "the top row's run";
}

TEST(Image, AllPicturesTogetherStayWithinTheirLimit)
{
    // Three pictures of 15 pixels fit in 45, a fourth does not until one goes.
    const std::int64_t old = Group42Image::SetLivePixelLimit(45);
    const Bytes bmp = MakeBmp(24);
    std::vector<std::unique_ptr<Group42Image>> page;
    for (int i = 0; i < 4; ++i) {
        page.push_back(std::make_unique<Group42Image>());
        Feed(*page.back(), bmp, 4096);
    }
    // Each picture takes 5 * 3 = 15 pixels, so the third reaches 45 exactly and is still accepted;
    // the fourth would make 60.
    EXPECT_TRUE(Loaded(*page[0]) && Loaded(*page[1]) && Loaded(*page[2]));
    EXPECT_FALSE(Loaded(*page[3]));
    EXPECT_EQ(Group42Image::LivePixels(), 45);
    // Destroying a picture gives its 15 pixels back, and that makes room for the one loaded next.
    page.erase(page.begin());
    EXPECT_EQ(Group42Image::LivePixels(), 30);
    Group42Image again;
    Feed(again, bmp, 4096);
    EXPECT_TRUE(Loaded(again));
    page.clear();
    // The limit is shared by all pictures in the program, so it has to be put back or later tests
    // would be held to 45 pixels.
    Group42Image::SetLivePixelLimit(old);
    // The picture loaded last is still in scope and is the only one left in the count.
    EXPECT_EQ(Group42Image::LivePixels(), 15);
}

TEST(Image, RandomBytesAndMutationsNeverCrash)
{
    // A fixed seed gives the same sequence of numbers in each run, so a failure can be repeated.
    std::mt19937 random(20261226);
    const auto started = std::chrono::steady_clock::now();
    int loaded = 0;
    // Random strings, some starting with a real signature.
    const Bytes starts[] = {{},
                            {'G', 'I', 'F', '8', '9', 'a'},
                            {0xFF, 0xD8, 0xFF},
                            {'B', 'M'},
                            {0x0A, 5, 1},
                            {'I', 'I', 42, 0},
                            {'M', 'M', 0, 42},
                            {0xC5, 0xD0, 0xD3, 0xC6}};
    for (int round = 0; round < 400; ++round) {
        // Going round the eight starts gives each of them 50 of the 400 rounds. The empty one
        // leaves the signature to chance as well.
        Bytes b = starts[round % 8];
        const std::size_t length = random() % 600;
        for (std::size_t i = 0; i < length; ++i)
            b.push_back(std::uint8_t(random()));
        Group42Image image;
        // Adding 1 keeps the piece size from being 0, with which Feed would never move on.
        Feed(image, b, 1 + random() % 64);
        loaded += Loaded(image);
    }
    // Each small file with a few bytes changed, cut, or a run inserted.
    for (const TSample& s : AllSamples()) {
        for (int round = 0; round < 250; ++round) {
            Bytes b = s.bytes;
            switch (round % 4) {
            case 0:
            case 1:
                // Half of the rounds change one to four bytes. The same place may be hit twice, or
                // receive the value it already had.
                for (int k = 1 + int(random() % 4); k > 0; --k)
                    b[random() % b.size()] = std::uint8_t(random());
                break;
            case 2:
                b[random() % b.size()] ^= std::uint8_t(1u << (random() % 8));
                // Removes at most size - 1 bytes, so at least one is left.
                b.resize(b.size() - random() % b.size());
                break;
            default: {
                const std::size_t at = random() % b.size();
                // Inserts up to 39 equal bytes, which moves everything behind them and makes the
                // offsets in the file point to the wrong places.
                b.insert(b.begin() + std::ptrdiff_t(at), random() % 40, std::uint8_t(random()));
                break;
            }
            }
            Group42Image image;
            Feed(image, b, 1 + random() % 512);
            // Some changed files still load, and that is fine. The pixel count then has to match
            // the stated size, and drawing reads from the picture to show that it can be used.
            if (Loaded(image)) {
                ++loaded;
                const TPixelImage* p = image.GetBitmap();
                ASSERT_NE(p, nullptr);
                ASSERT_EQ(p->pixels.size(), std::size_t(p->width) * std::size_t(p->height));
                TPixelImage target(8, 8);
                image.PrintToDisplay(target, 0, 0, 8, 8);
            }
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A limit on the whole test, so that a decoder that turns very slow on some input shows up as
    // a failure.
    EXPECT_LT(seconds, 30.0);
    // The number is only recorded, since nothing fixes how many changed files should still load.
    RecordProperty("loaded", loaded);
}
