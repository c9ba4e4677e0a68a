/*
 * Decides from a growing buffer when a TIFF file has fully arrived, then lets libtiff decode it
 * from memory. Scan does nothing until fNeed bytes are there; Examine then parses from the start
 * and either raises fNeed to the next known extent, refuses the file or reports it complete.
 * Decode wraps the buffer in a TMemoryFile, which the callbacks given to libtiff read and seek in,
 * and converts the rendered raster to the picture's pixel format. The size accepted during the
 * scan must match the one libtiff reports.
 */
#include "platform/image/TTiffCodec.h"

#include "platform/Group42Image.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <tiffio.h>

namespace
{

// Bytes of one value of a TIFF field type; 0 for a type libtiff ignores.
std::uint64_t TypeSize(std::uint32_t type)
{
    switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
        return 1; // BYTE, ASCII, SBYTE, UNDEFINED
    case 3:
    case 8:
        return 2; // SHORT, SSHORT
    case 4:
    case 9:
    case 11:
    case 13:
        return 4; // LONG, SLONG, FLOAT, IFD
    case 5:
    case 10:
    case 12:
        return 8; // RATIONAL, SRATIONAL, DOUBLE
    default:
        return 0;
    }
}

// Where a field's values are and how many there are.
struct TField {
    std::uint32_t type = 0;
    std::uint64_t count = 0;
    // Offset from the start of the file, whether the values lie in the directory entry itself or
    // elsewhere.
    std::uint64_t at = 0;
    bool present = false;
};

// The handle behind libtiff's callbacks. It borrows the caller's bytes, and pos may lie beyond
// size after a seek.
struct TMemoryFile {
    const std::uint8_t* data;
    std::uint64_t size;
    std::uint64_t pos;
};

tmsize_t ReadMemory(thandle_t handle, void* buffer, tmsize_t length)
{
    auto* file = static_cast<TMemoryFile*>(handle);
    // Testing pos first keeps the subtraction below from wrapping. Near the end a read is cut
    // short: at 90 of 100 bytes, a request for 32 copies 10.
    if (length <= 0 || file->pos >= file->size)
        return 0;
    const std::uint64_t n = std::min<std::uint64_t>(std::uint64_t(length), file->size - file->pos);
    std::memcpy(buffer, file->data + file->pos, std::size_t(n));
    file->pos += n;
    return tmsize_t(n);
}

tmsize_t WriteNothing(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t SeekMemory(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<TMemoryFile*>(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = file->pos;
    else if (whence == SEEK_END)
        base = file->size;
    else if (whence != SEEK_SET)
        return toff_t(-1);
    // Offsets arrive unsigned; a negative relative seek wraps, and any target
    // far beyond the end is refused rather than kept.
    const std::uint64_t target = base + std::uint64_t(offset);
    // From position 100, an offset of -20 wraps round to 80 as intended; from position 10 it gives
    // 2^64 - 10, which is refused here.
    if (target > file->size + (std::uint64_t(1) << 32))
        return toff_t(-1);
    file->pos = target;
    return file->pos;
}

// Nothing to release: the bytes belong to Decode's caller and the TMemoryFile is a local of
// Decode.
int CloseMemory(thandle_t)
{
    return 0;
}
toff_t SizeOfMemory(thandle_t handle)
{
    return static_cast<TMemoryFile*>(handle)->size;
}
// libtiff reads a mapped file in place (it maps real files read-only, so it
// never writes into the mapping); reading through the map also avoids the
// read path's check that refuses uncompressed tiles.
int MapMemory(thandle_t handle, void** base, toff_t* size)
{
    auto* file = static_cast<TMemoryFile*>(handle);
    *base = const_cast<std::uint8_t*>(file->data);
    *size = file->size;
    return 1;
}
void UnmapMemory(thandle_t, void*, toff_t) {}

int Silence(TIFF*, void*, const char*, const char*, va_list)
{
    // A non-zero result tells libtiff the message is dealt with, so it does not pass it on to the
    // global handler.
    return 1;
}

} // namespace

TScanState TTiffCodec::Scan(const std::uint8_t* data, std::size_t size)
{
    if (size < fNeed)
        return TScanState::NeedMore;
    return Examine(data, size);
}

// Keeps no parsing state between calls but the byte order and fNeed. Each stage checks that its
// bytes are present before reading them: header, directory, field values, then strips or tiles.
TScanState TTiffCodec::Examine(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return fNeed = 8, TScanState::NeedMore;
    if (data[0] == 'I' && data[1] == 'I')
        fBigEndian = false;
    else if (data[0] == 'M' && data[1] == 'M')
        fBigEndian = true;
    else
        return TScanState::Invalid;
    auto u16 = [&](std::uint64_t at) {
        return fBigEndian ? ReadBE16(data + at) : ReadLE16(data + at);
    };
    auto u32 = [&](std::uint64_t at) {
        return fBigEndian ? ReadBE32(data + at) : ReadLE32(data + at);
    };
    if (u16(2) != 42)
        return TScanState::Invalid;
    const std::uint64_t directory = u32(4);
    // A smaller offset would put the directory inside the 8-byte header.
    if (directory < 8)
        return TScanState::Invalid;
    // Asks for a total file length, not for further bytes, and refuses at once a file that would
    // exceed the size limit.
    auto wait = [&](std::uint64_t bytes) {
        if (bytes > Group42Image::kMaxFileBytes)
            return TScanState::Invalid;
        fNeed = std::size_t(bytes);
        return TScanState::NeedMore;
    };
    if (size < directory + 2)
        return wait(directory + 2);
    const std::uint64_t entries = u16(directory);
    if (entries == 0)
        return TScanState::Invalid;
    // An entry takes 12 bytes: a directory at 8 with 10 entries ends at 8 + 2 + 120 + 4 = 134.
    std::uint64_t extent = directory + 2 + 12 * entries + 4; // with the next directory's offset
    if (size < extent)
        return wait(extent);

    // Compression starts at 1, uncompressed, which is what TIFF assumes when the field is absent.
    std::int64_t width = 0, height = 0, compression = 1;
    TField offsets, counts;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint64_t e = directory + 2 + 12 * i;
        const std::uint32_t tag = u16(e);
        TField field;
        field.type = u16(e + 2);
        field.count = u32(e + 4);
        const std::uint64_t bytes = field.count * TypeSize(field.type);
        if (TypeSize(field.type) == 0)
            continue;
        // Values of up to 4 bytes sit in the entry itself, longer ones at the offset it holds: two
        // SHORTs are inline, three are elsewhere.
        field.at = bytes <= 4 ? e + 8 : u32(e + 8);
        field.present = true;
        // Done for every field of a known type, also those the switch ignores, so that their
        // values have arrived before libtiff opens the file.
        extent = std::max(extent, field.at + bytes);
        auto first = [&]() -> std::int64_t {
            return field.type == 3 ? u16(e + 8) : field.type == 4 ? u32(e + 8) : 0;
        };
        switch (tag) {
        case 256:
            width = first();
            break;
        case 257:
            height = first();
            break;
        case 259:
            compression = first();
            break;
        // Strips (273, 279) and tiles (324, 325) share the same two variables, because the checks
        // below treat them alike.
        case 273:
            offsets = field;
            break;
        case 279:
            counts = field;
            break;
        case 324:
            offsets = field;
            break;
        case 325:
            counts = field;
            break;
        default:
            break;
        }
    }
    if (!SetSize(width, height))
        return TScanState::Invalid;
    if (extent > Group42Image::kMaxFileBytes)
        return TScanState::Invalid;
    if (size < extent)
        return wait(extent);

    // Every strip (or tile) lies where its offset and byte count say.
    if (!offsets.present || !counts.present || offsets.count == 0 ||
        offsets.count != counts.count || (offsets.type != 3 && offsets.type != 4) ||
        (counts.type != 3 && counts.type != 4))
        return TScanState::Invalid;
    // Reads stay inside the buffer, because extent already covers both arrays and size has been
    // checked against it.
    auto value = [&](const TField& f, std::uint64_t index) -> std::uint64_t {
        return f.type == 3 ? u16(f.at + 2 * index) : u32(f.at + 4 * index);
    };
    std::uint64_t dataBytes = 0;
    for (std::uint64_t i = 0; i < offsets.count; ++i) {
        extent = std::max(extent, value(offsets, i) + value(counts, i));
        dataBytes += value(counts, i);
    }
    // Strips too short for the picture cannot fill it, however they are
    // compressed: a byte holds 8 pixels uncompressed, 512 in PackBits runs,
    // and no scheme gives more than 2^17 (a fax line of 16384 white pixels
    // in one bit).
    const std::uint64_t perByte = compression == 1 ? 8 : compression == 32773 ? 512 : 1u << 17;
    // For 1000 x 1000 pixels this asks for 125000 bytes uncompressed, or 1954 in PackBits.
    if (dataBytes * perByte < std::uint64_t(width) * std::uint64_t(height))
        return TScanState::Invalid;
    if (size < extent)
        return wait(extent);
    return TScanState::Complete;
}

bool TTiffCodec::Decode(const std::uint8_t* data, std::size_t size, TPixelImage& picture)
{
    TMemoryFile file{data, size, 0};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return false;
    TIFFOpenOptionsSetErrorHandlerExtR(options, Silence, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Silence, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(Group42Image::kMaxFileBytes));
    TIFF* tiff = TIFFClientOpenExt("memory", "r", &file, ReadMemory, WriteNothing, SeekMemory,
                                   CloseMemory, SizeOfMemory, MapMemory, UnmapMemory, options);
    // libtiff has taken over the settings by now, so the options can go whether or not the open
    // succeeded.
    TIFFOpenOptionsFree(options);
    if (!tiff)
        return false;
    bool ok = false;
    std::uint32_t width = 0, height = 0;
    char message[1024];
    // Comparing with the scanned size ensures that the raster allocated below is no larger than
    // SetSize accepted.
    if (TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) &&
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) && int(width) == Width() &&
        int(height) == Height() && TIFFRGBAImageOK(tiff, message)) {
        std::vector<std::uint32_t> raster(std::size_t(width) * height);
        // Top-left orientation puts the top row first, as the copy below expects. The final 1
        // stops at the first decoding error, and picture then stays as it was.
        if (TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 1)) {
            TPixelImage out(static_cast<int>(width), static_cast<int>(height));
            for (std::size_t i = 0; i < raster.size(); ++i) {
                const std::uint32_t p = raster[i];
                const std::uint32_t a = TIFFGetA(p);
                std::uint32_t r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p);
                // This also keeps a zero alpha out of the divisions below.
                if (a < 128) {
                    out.pixels[i] = 0;
                    continue;
                }
                if (a < 255) { // libtiff hands out associated (premultiplied) alpha
                    // With alpha 200, a stored 100 becomes 100 * 255 / 200 = 127. The limit
                    // catches a colour above its alpha: 220 would give 280.
                    r = std::min<std::uint32_t>(255, r * 255 / a);
                    g = std::min<std::uint32_t>(255, g * 255 / a);
                    b = std::min<std::uint32_t>(255, b * 255 / a);
                }
                // libtiff's words have red in the lowest byte, so the channels are repacked.
                // Whatever was at least half opaque becomes fully opaque.
                out.pixels[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
            }
            picture = std::move(out);
            ok = true;
        }
    }
    // Must come before file goes out of scope, as the handle still points to it.
    TIFFClose(tiff);
    return ok;
}
