/*
 * Reads the first frame of a GIF and writes a picture as a one-frame GIF. Scan walks the block
 * structure itself and can resume, keeping its place in fPos and fPhase between calls, and it sets
 * the size that Decode later uses for its canvas. Decode then starts again from the first byte
 * through giflib. Write turns the pixels into at most 256 indexes with Quantise, and EncodeTo
 * sends them through giflib into a TSaveFile that is committed only at the end. Both directions
 * take their row order from RowOrder.
 */
#include "platform/image/TGifCodec.h"

#include "platform/TSaveFile.h"
#include "platform/image/TDisplayPalette.h"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace
{

// Row order of an interlaced GIF: four passes, each a start row and a step.
constexpr int kPassStart[4] = {0, 4, 2, 1};
// For a height of 10 the passes give rows 0 8, then 4, then 2 6, then 1 3 5 7 9.
constexpr int kPassStep[4] = {8, 8, 4, 2};

struct TMemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

// Hands giflib the next bytes and moves pos on. At the end of the data it returns fewer bytes than
// asked, or 0, which giflib takes as a read error, so a truncated file makes the decode fail
// rather than read past the buffer.
int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int length)
{
    auto* reader = static_cast<TMemoryReader*>(gif->UserData);
    if (length <= 0 || reader->pos >= reader->size)
        return 0;
    const std::size_t n = std::min(std::size_t(length), reader->size - reader->pos);
    std::memcpy(buffer, reader->data + reader->pos, n);
    reader->pos += n;
    return int(n);
}

// Lets a unique_ptr close the giflib handle on each early return of Decode. Closing also frees the
// colour maps, which Decode only borrows.
struct TGifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// Collects the rows of an image in the order the file holds them.
std::vector<int> RowOrder(int height, bool interlaced)
{
    // The n-th entry is the picture row that the n-th row in the file belongs to. The height must
    // not be negative, or the cast below would ask for a huge reserve.
    std::vector<int> rows;
    rows.reserve(std::size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kPassStart[pass]; y < height; y += kPassStep[pass])
            rows.push_back(y);
    return rows;
}

} // namespace

// Advances fPos only past items it has fully dealt with, so a NeedMore answer leaves a state from
// which the next, longer buffer continues without counting anything twice.
TScanState TGifCodec::Scan(const std::uint8_t* data, std::size_t size)
{
    if (fPhase == TPhase::Header) {
        if (size < 13)
            return TScanState::NeedMore;
        if (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0)
            return TScanState::Invalid;
        fScreenWidth = int(ReadLE16(data + 6));
        fScreenHeight = int(ReadLE16(data + 8));
        const std::uint8_t flags = data[10];
        // The low three flag bits n stand for 2^(n+1) colours of three bytes. With n = 7 the table
        // takes 3 << 8 = 768 bytes and fPos becomes 781. That may lie past size, which is why each
        // later read tests fPos first.
        fPos = 13 + ((flags & 0x80) ? std::size_t(3) << ((flags & 7) + 1) : 0);
        fPhase = TPhase::Blocks;
    }
    for (;;) {
        if (fPhase == TPhase::Blocks) {
            if (fPos >= size)
                return TScanState::NeedMore;
            const std::uint8_t introducer = data[fPos];
            if (introducer == 0x21) { // extension: label, then sub-blocks
                fPos += 2;
                fInImage = false;
                fPhase = TPhase::SubBlocks;
            } else if (introducer == 0x2C) { // image descriptor
                // Ten descriptor bytes and the code size byte must be present. Nothing has been
                // changed yet, so the descriptor is simply read again on the next call.
                if (fPos + 11 > size)
                    return TScanState::NeedMore;
                const std::int64_t left = ReadLE16(data + fPos + 1);
                const std::int64_t top = ReadLE16(data + fPos + 3);
                const std::int64_t width = ReadLE16(data + fPos + 5);
                const std::int64_t height = ReadLE16(data + fPos + 7);
                const std::uint8_t flags = data[fPos + 9];
                if (width == 0 || height == 0)
                    return TScanState::Invalid;
                // A zero screen side is replaced by the frame's right or bottom edge, so the whole
                // frame fits on the canvas.
                const std::int64_t canvasWidth = fScreenWidth ? fScreenWidth : left + width;
                const std::int64_t canvasHeight = fScreenHeight ? fScreenHeight : top + height;
                // The frame is checked apart from the canvas because it may be larger, and Decode
                // allocates a row of the frame's width.
                if (!SetSize(canvasWidth, canvasHeight) || !IsAcceptableSize(width, height))
                    return TScanState::Invalid;
                fPos += 10 + ((flags & 0x80) ? std::size_t(3) << ((flags & 7) + 1) : 0);
                fPos += 1; // LZW minimum code size, checked by the decoder
                fFramePixels = std::uint64_t(width) * std::uint64_t(height);
                fInImage = true;
                fPhase = TPhase::SubBlocks;
            } else {
                // A trailer before any image, or no block at all.
                return TScanState::Invalid;
            }
        }
        // Sub-blocks: a length byte and that many bytes, until a length of 0.
        for (;;) {
            if (fPos >= size)
                return TScanState::NeedMore;
            const std::size_t length = data[fPos];
            if (length == 0) {
                ++fPos;
                // Data too short to give the frame's pixels cannot fill it.
                if (fInImage)
                    return fImageBytes * kMaxPixelsPerByte >= fFramePixels ? TScanState::Complete
                                                                           : TScanState::Invalid;
                fPhase = TPhase::Blocks;
                break;
            }
            // A partly received sub-block is left unread from its length byte on, so its bytes
            // enter fImageBytes once, when it is whole.
            if (fPos + 1 + length > size)
                return TScanState::NeedMore;
            fPos += 1 + length;
            if (fInImage)
                fImageBytes += length;
        }
    }
}

bool TGifCodec::Decode(const std::uint8_t* data, std::size_t size, TPixelImage& picture)
{
    // Declared before gif so that it outlives the handle, which keeps a pointer to it.
    TMemoryReader reader{data, size, 0};
    int error = 0;
    std::unique_ptr<GifFileType, TGifCloser> gif(DGifOpen(&reader, ReadFromMemory, &error));
    if (!gif)
        return false;

    // Drawing goes to a local canvas, so a failure part way leaves the caller's picture as it was.
    TPixelImage canvas(Width(), Height(), 0x00000000u);
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            return false;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return false;
            // The first byte of a giflib extension block is its length and the payload follows. A
            // later control block replaces an earlier one, so the last before the frame decides
            // the transparent index.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                GraphicsControlBlock control;
                if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                    transparent = control.TransparentColor;
            }
            // The remaining sub-blocks must be read off before giflib can find the next record.
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return false;
            }
        } else if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
                return false;
            const GifImageDesc& desc = gif->Image;
            // The frame's own colour map takes precedence over the screen's.
            const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
            if (!map || !map->Colors || map->ColorCount <= 0)
                return false;
            if (!IsAcceptableSize(desc.Width, desc.Height) || desc.Left < 0 || desc.Top < 0)
                return false;
            std::vector<GifPixelType> row(std::size_t(desc.Width));
            for (int y : RowOrder(desc.Height, desc.Interlace)) {
                // Each row is decoded even when it falls below the canvas, because the LZW stream
                // can only be read in sequence.
                if (DGifGetLine(gif.get(), row.data(), desc.Width) == GIF_ERROR)
                    return false;
                const int cy = desc.Top + y;
                if (cy >= canvas.height)
                    continue;
                for (int x = 0; x < desc.Width; ++x) {
                    const int cx = desc.Left + x;
                    if (cx >= canvas.width)
                        break;
                    const int index = row[std::size_t(x)];
                    if (index == transparent)
                        continue;
                    std::uint32_t argb = 0xFF000000u;
                    // An index beyond the colour map becomes opaque black instead of reading past
                    // the map.
                    if (index < map->ColorCount) {
                        const GifColorType& c = map->Colors[index];
                        argb |=
                            (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) | c.Blue;
                    }
                    canvas.SetPixel(cx, cy, argb);
                }
            }
            picture = std::move(canvas);
            return true;
        } else {
            return false; // the trailer before any image
        }
    }
}

namespace
{

// Links giflib's write callback to the save file. The failed flag stays set after the first failed
// write, so no later bytes are written and EncodeTo can test it itself.
struct TFileWriter {
    TSaveFile* file = nullptr;
    bool failed = false;
};

int WriteToFile(GifFileType* gif, const GifByteType* bytes, int length)
{
    auto* writer = static_cast<TFileWriter*>(gif->UserData);
    if (!writer->failed && length > 0 && !writer->file->Write(bytes, std::size_t(length)))
        writer->failed = true;
    return writer->failed ? 0 : length;
}

// A picture as colour indexes with the palette they refer to.
struct TIndexedPicture {
    std::vector<GifPixelType> indexes;
    std::vector<GifColorType> colours;
    int transparent = NO_TRANSPARENT_COLOR;
};

// Tries an exact palette first and falls back to error diffusion onto the cube. Only alpha 0
// counts as transparent; pixels with alpha 1 to 255 are written opaque with their RGB as it
// stands.
TIndexedPicture Quantise(const TPixelImage& picture)
{
    TIndexedPicture out;
    out.indexes.resize(picture.pixels.size());
    bool hasTransparent = false;
    std::unordered_map<std::uint32_t, int> exact;
    bool tooMany = false;
    for (std::uint32_t p : picture.pixels) {
        if ((p >> 24) == 0) {
            hasTransparent = true;
            continue;
        }
        // A new colour gets the map's size before insertion as its index, so indexes follow first
        // appearance without gaps. The 257th colour stops the collecting, but the loop runs on to
        // find transparent pixels.
        if (!tooMany && exact.emplace(p & 0xFFFFFFu, int(exact.size())).second &&
            exact.size() > 256)
            tooMany = true;
    }
    // The transparent index takes one of the 256 values a byte can hold.
    const std::size_t limit = hasTransparent ? 255 : 256;
    if (!tooMany && exact.size() <= limit) {
        out.colours.resize(exact.size());
        for (const auto& [rgb, index] : exact)
            out.colours[std::size_t(index)] = {GifByteType(rgb >> 16), GifByteType(rgb >> 8),
                                               GifByteType(rgb)};
        // The transparent index comes right after the colours. A fully transparent picture has no
        // colours and uses index 0.
        if (hasTransparent)
            out.transparent = int(exact.size());
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
            const std::uint32_t p = picture.pixels[i];
            out.indexes[i] = GifPixelType((p >> 24) == 0 ? out.transparent : exact[p & 0xFFFFFFu]);
        }
        return out;
    }

    // Floyd-Steinberg onto the display palette; the error of a pixel spreads
    // to its right neighbour and to three below (7, 3, 5, 1 sixteenths).
    const TDisplayPalette& palette = TDisplayPalette::Shared();
    // Copied in the palette's own order, so the index computed from the levels below fits this
    // table.
    for (int i = 0; i < palette.Count(); ++i) {
        const COLORREF c = palette.Entry(i);
        out.colours.push_back(
            {GifByteType(GetRValue(c)), GifByteType(GetGValue(c)), GifByteType(GetBValue(c))});
    }
    if (hasTransparent)
        out.transparent = palette.Count();
    const int w = picture.width;
    // Errors are kept in sixteenths, three channels to a column. Pixel x uses column x + 1, and
    // the spare column at each end takes what spills over the edges, so no edge tests are needed.
    std::vector<int> current(std::size_t(w + 2) * 3, 0), next(std::size_t(w + 2) * 3, 0);
    for (int y = 0; y < picture.height; ++y) {
        // After the swap this buffer still holds errors already used for the row above.
        std::fill(next.begin(), next.end(), 0);
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
            const std::uint32_t p = picture.pixels[i];
            // A transparent pixel drops the error that reached it and passes none on.
            if ((p >> 24) == 0) {
                out.indexes[i] = GifPixelType(out.transparent);
                continue;
            }
            int channel[3] = {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
            int level[3];
            for (int c = 0; c < 3; ++c) {
                int v = channel[c] + current[std::size_t(x + 1) * 3 + c] / 16;
                // Clamping also drops the excess beyond black or white instead of carrying it to
                // the neighbours.
                v = v < 0 ? 0 : (v > 255 ? 255 : v);
                level[c] = TDisplayPalette::NearestLevel(v);
                // For v = 100 the level is 2, value 102, and the error -2. The neighbours get -14,
                // -6, -10 and -2, together -32 sixteenths, which is the whole error.
                const int error = v - TDisplayPalette::LevelValue(level[c]);
                current[std::size_t(x + 2) * 3 + c] += error * 7;
                next[std::size_t(x) * 3 + c] += error * 3;
                next[std::size_t(x + 1) * 3 + c] += error * 5;
                next[std::size_t(x + 2) * 3 + c] += error;
            }
            out.indexes[i] = GifPixelType(level[0] * 36 + level[1] * 6 + level[2]);
        }
        std::swap(current, next);
    }
    return out;
}

bool EncodeTo(TSaveFile& file, const TPixelImage& picture, bool interlaced)
{
    const TIndexedPicture indexed = Quantise(picture);
    // giflib accepts only a power of two as map size. The 216 cube colours and a transparent index
    // need 217 entries and get 256; unused entries stay black.
    int mapSize = 2;
    const int needed = int(indexed.colours.size()) + (indexed.transparent >= 0 ? 1 : 0);
    while (mapSize < needed)
        mapSize *= 2;
    std::vector<GifColorType> colours(std::size_t(mapSize), GifColorType{0, 0, 0});
    std::copy(indexed.colours.begin(), indexed.colours.end(), colours.begin());
    // giflib copies the colours here and copies the map again for the screen, so this map stays
    // ours to free on each way out.
    ColorMapObject* map = GifMakeMapObject(mapSize, colours.data());
    if (!map)
        return false;

    TFileWriter writer;
    writer.file = &file;
    int error = 0;
    GifFileType* gif = EGifOpen(&writer, WriteToFile, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return false;
    }
    bool ok = true;
    // Must come before the screen descriptor, which writes the version stamp; the graphics control
    // extension belongs to GIF89a.
    if (indexed.transparent >= 0)
        EGifSetGifVersion(gif, true);
    ok = EGifPutScreenDesc(gif, picture.width, picture.height, 8, 0, map) == GIF_OK;
    // The control block applies to the image that follows it, so it goes before the image
    // descriptor.
    if (ok && indexed.transparent >= 0) {
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, indexed.transparent};
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
    }
    if (ok)
        ok = EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, interlaced, nullptr) ==
             GIF_OK;
    if (ok) {
        std::vector<GifPixelType> row(std::size_t(picture.width));
        // giflib writes lines as they come, so the row order here must match the interlace flag
        // given above.
        for (int y : RowOrder(picture.height, interlaced)) {
            const auto* first =
                indexed.indexes.data() + std::size_t(y) * std::size_t(picture.width);
            // EGifPutLine takes a writable buffer and may mask its pixels, so it gets a copy of
            // the constant indexes.
            std::copy(first, first + picture.width, row.begin());
            if (EGifPutLine(gif, row.data(), picture.width) != GIF_OK) {
                ok = false;
                break;
            }
        }
    }
    // Closing runs after a failure too, as it frees the handle. It also writes the trailer, so its
    // result counts.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    GifFreeMapObject(map);
    return ok && !writer.failed;
}

} // namespace

bool TGifCodec::Write(const TPixelImage& picture, const std::string& path, bool interlaced)
{
    // The pixel count must match the sides, because the encoder addresses pixels as y * width + x
    // without further checks.
    if (picture.IsNull() || path.empty() ||
        picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height))
        return false;
    // A picture put beside a page replaces a link at its name, never the
    // file the link names.
    TSaveFile file(path, TSaveFile::TLinks::Replace);
    if (!file.IsOpen() || !EncodeTo(file, picture, interlaced))
        return false;
    return file.Commit();
}
