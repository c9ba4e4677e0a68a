/*
 * Collects a picture file piece by piece, names its type from the first bytes and hands the
 * growing buffer to the matching decoder until that reports the end. The decoded pixels then
 * replace both buffer and decoder, and the mask, drawing and GIF writing all work from them. An
 * object is either still reading, done or failed; the last two ignore further bytes. Decoded
 * pictures share one program-wide pixel count, which each object adds to before decoding and gives
 * back on failure or destruction.
 */
#include "platform/Group42Image.h"

#include "platform/TDC.h"
#include "platform/image/TBmpCodec.h"
#include "platform/image/TDisplayPalette.h"
#include "platform/image/TEpsCodec.h"
#include "platform/image/TGifCodec.h"
#include "platform/image/TImageDecoder.h"
#include "platform/image/TJpegCodec.h"
#include "platform/image/TPcxCodec.h"
#include "platform/image/TTiffCodec.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{

// The first bytes of each file type. A PCX file starts 0x0A, a version of 0,
// 2, 3, 4 or 5, and encoding 1.
struct TSignature {
    // The length is stored because the TIFF signatures contain a zero byte, at which a string
    // function would stop.
    G42ImageType type;
    const char* bytes;
    std::size_t length;
};

const TSignature kSignatures[] = {
    {G42Gif, "GIF87a", 6},
    {G42Gif, "GIF89a", 6},
    {G42Jpeg, "\xFF\xD8\xFF", 3},
    {G42Bmp, "BM", 2},
    {G42Tiff, "II*\0", 4},
    {G42Tiff, "MM\0*", 4},
    {G42EpsTiff, "\xC5\xD0\xD3\xC6", 4},
};

// 0: the bytes cannot start a PCX file; 1: they may; 2: they do.
int MatchPcx(const std::uint8_t* data, std::size_t size)
{
    // Each byte is tested only if it has arrived, so a lone 0x0A answers 1 and the decision waits
    // for more.
    if (size >= 1 && data[0] != 0x0A)
        return 0;
    if (size >= 2 && data[1] != 0 && data[1] != 2 && data[1] != 3 && data[1] != 4 && data[1] != 5)
        return 0;
    if (size >= 3 && data[2] != 1)
        return 0;
    return size >= 3 ? 2 : 1;
}

std::unique_ptr<TImageDecoder> MakeDecoder(G42ImageType type)
{
    switch (type) {
    case G42Gif:
        return std::make_unique<TGifCodec>();
    case G42Jpeg:
        return std::make_unique<TJpegCodec>();
    case G42Bmp:
        return std::make_unique<TBmpCodec>();
    case G42Pcx:
        return std::make_unique<TPcxCodec>();
    case G42Tiff:
        return std::make_unique<TTiffCodec>();
    case G42EpsTiff:
        return std::make_unique<TEpsCodec>();
    default:
        return nullptr;
    }
}

// One user-interface thread decodes every picture, so plain counts serve.
std::int64_t gLivePixels = 0;
std::int64_t gLivePixelLimit = Group42Image::kMaxLivePixels;

} // namespace

Group42Image::Group42Image() = default;
Group42Image::~Group42Image()
{
    ReleasePixels();
}

std::int64_t Group42Image::LivePixels()
{
    return gLivePixels;
}

std::int64_t Group42Image::SetLivePixelLimit(std::int64_t limit)
{
    const std::int64_t old = gLivePixelLimit;
    gLivePixelLimit = limit;
    return old;
}

// Clearing the share makes a second call harmless: the destructor calls this again after a failure
// has already done so.
void Group42Image::ReleasePixels()
{
    gLivePixels -= fCountedPixels;
    fCountedPixels = 0;
}

bool Group42Image::IsValid() const
{
    return fValid;
}
bool Group42Image::IsDone() const
{
    return fDone;
}
bool Group42Image::IsInfoValid() const
{
    return fDone;
}
int Group42Image::GetWidth() const
{
    return fDone ? fPicture.width : 0;
}
int Group42Image::GetHeight() const
{
    return fDone ? fPicture.height : 0;
}
G42ImageType Group42Image::GetType() const
{
    return fType;
}
void Group42Image::SetType(G42ImageType type)
{
    fType = type;
}
void Group42Image::SetDither(G42DitherType dither)
{
    fDither = dither;
}
G42DitherType Group42Image::GetDither() const
{
    return fDither;
}

// Swapping with an empty vector frees the buffer's memory, which clear() would keep. The pixel
// share goes back too, as a decode may fail after it was counted.
void Group42Image::Fail()
{
    ReleasePixels();
    fValid = false;
    fDone = false;
    std::vector<std::uint8_t>().swap(fData);
    fDecoder.reset();
    fPicture = TPixelImage();
    fMask.reset();
}

void Group42Image::ReadImage(const unsigned char* buffer, unsigned int count)
{
    if (!fValid || fDone || count == 0 || !buffer)
        return;
    // The buffer never grows past kMaxFileBytes, so the subtraction cannot wrap around.
    if (count > kMaxFileBytes - fData.size()) {
        Fail();
        return;
    }
    try {
        fData.insert(fData.end(), buffer, buffer + count);
        if (!fDecoder)
            Detect();
        // Detect may have failed the picture, or may need more bytes to name a type and so have
        // left no decoder.
        if (fValid && fDecoder)
            Advance();
    } catch (const std::bad_alloc&) {
        Fail();
    }
}

// Compares as many bytes as have arrived. With only "GI" both GIF signatures match so far, so the
// picture stays valid without a decoder and the next piece tries again. It fails once no
// signature, PCX included, can still match.
void Group42Image::Detect()
{
    const std::uint8_t* data = fData.data();
    const std::size_t size = fData.size();
    bool mayMatch = false;
    G42ImageType found = G42Unknown;
    for (const TSignature& s : kSignatures) {
        const std::size_t n = std::min(size, s.length);
        if (std::memcmp(data, s.bytes, n) != 0)
            continue;
        if (size >= s.length) {
            found = s.type;
            break;
        }
        mayMatch = true;
    }
    if (found == G42Unknown) {
        const int pcx = MatchPcx(data, size);
        if (pcx == 2)
            found = G42Pcx;
        else if (pcx == 1)
            mayMatch = true;
    }
    if (found == G42Unknown) {
        if (!mayMatch)
            Fail();
        return;
    }
    fType = found;
    fDecoder = MakeDecoder(found);
}

// The decoder is given the whole file so far on every call, not just the new piece.
void Group42Image::Advance()
{
    const TScanState state = fDecoder->Scan(fData.data(), fData.size());
    if (state == TScanState::NeedMore)
        return;
    // The pixels are counted before they are made, so that the decode itself
    // stays inside the limit.
    const std::int64_t pixels = std::int64_t(fDecoder->Width()) * fDecoder->Height();
    // Reaching the limit exactly is allowed. The share is not yet counted here, so this failure
    // gives nothing back.
    if (state == TScanState::Invalid || gLivePixels + pixels > gLivePixelLimit) {
        Fail();
        return;
    }
    gLivePixels += pixels;
    fCountedPixels = pixels;
    TPixelImage picture;
    // Later code indexes the pixels by width and height, so a picture whose size differs from the
    // announced one, or whose pixel array does not fit it, is refused.
    if (!fDecoder->Decode(fData.data(), fData.size(), picture) || picture.IsNull() ||
        picture.width != fDecoder->Width() || picture.height != fDecoder->Height() ||
        picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height)) {
        Fail();
        return;
    }
    fPicture = std::move(picture);
    fHasTransparency = std::any_of(fPicture.pixels.begin(), fPicture.pixels.end(),
                                   [](std::uint32_t p) { return (p >> 24) == 0; });
    fDone = true;
    std::vector<std::uint8_t>().swap(fData);
    fDecoder.reset();
}

const TPixelImage* Group42Image::GetBitmap() const
{
    return fDone ? &fPicture : nullptr;
}
const TPixelImage* Group42Image::GetBitmap(const TDC&) const
{
    return GetBitmap();
}
const TPixelImage* Group42Image::GetMask(const TDC&)
{
    return GetMask();
}

const TPixelImage* Group42Image::GetMask()
{
    // Built at the first request and kept, so pictures whose mask nobody asks for cost no second
    // pixel array.
    if (!fDone || !fHasTransparency)
        return nullptr;
    if (!fMask) {
        auto mask = std::make_unique<TPixelImage>(fPicture.width, fPicture.height);
        for (std::size_t i = 0; i < fPicture.pixels.size(); ++i)
            mask->pixels[i] = (fPicture.pixels[i] >> 24) == 0 ? 0xFFFFFFFFu : 0xFF000000u;
        fMask = std::move(mask);
    }
    return fMask.get();
}

void Group42Image::DestroyMask()
{
    fMask.reset();
}

// The result may refer to the caller's own dithered image, which must therefore outlive its use.
// The dither pattern follows the picture's coordinates, not the target's, and is applied before
// scaling.
const TPixelImage& Group42Image::DisplayPixels(TPixelImage& dithered) const
{
    if (fDither != G42DitherPalette)
        return fPicture;
    dithered = fPicture;
    for (int y = 0; y < dithered.height; ++y)
        for (int x = 0; x < dithered.width; ++x)
            dithered.SetPixel(x, y, TDisplayPalette::Dither(dithered.Pixel(x, y), x, y));
    return dithered;
}

void Group42Image::PrintToDisplay(TDC& dc, int x, int y, int width, int height) const
{
    if (!fDone || width <= 0 || height <= 0)
        return;
    TPixelImage dithered;
    dc.StretchImage(TRect(x, y, x + width, y + height), DisplayPixels(dithered));
}

void Group42Image::PrintToDisplay(TPixelImage& target, int x, int y, int width, int height) const
{
    if (!fDone || width <= 0 || height <= 0 || target.IsNull())
        return;
    // Clipping is done in 64 bits, because x + width may exceed an int.
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t(x) + width, target.width);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t(y) + height, target.height);
    if (left >= right || top >= bottom)
        return;
    TPixelImage dithered;
    const TPixelImage& source = DisplayPixels(dithered);
    // Each target pixel takes the source pixel under its centre.
    auto sample = [](std::int64_t offset, int sourceSize, int size) {
        return int(((2 * offset + 1) * sourceSize) / (std::int64_t(2) * size));
    };
    // The source column depends on tx alone, so it is worked out once for all rows.
    std::vector<int> columns(std::size_t(right - left));
    for (std::int64_t tx = left; tx < right; ++tx)
        columns[std::size_t(tx - left)] = sample(tx - x, source.width, width);
    for (std::int64_t ty = top; ty < bottom; ++ty) {
        const int sy = sample(ty - y, source.height, height);
        for (std::int64_t tx = left; tx < right; ++tx) {
            const std::uint32_t p = source.Pixel(columns[std::size_t(tx - left)], sy);
            if ((p >> 24) != 0)
                target.SetPixel(int(tx), int(ty), p | 0xFF000000u);
        }
    }
}

const TDisplayPalette& Group42Image::GetMultiplePalette() const
{
    return TDisplayPalette::Shared();
}

// The type argument decides, not the stored type: a picture read from a JPEG file can be written
// as GIF without SetType.
bool Group42Image::WriteFile(const std::string& path, G42ImageType type, int interlaced) const
{
    if (!fDone || type != G42Gif)
        return false;
    return TGifCodec::Write(fPicture, path, interlaced != 0);
}
