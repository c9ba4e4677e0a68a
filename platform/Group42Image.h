#pragma once
// The image library: one picture per object, fed the bytes of its file in
// pieces, in order. It recognises GIF (first frame), JPEG (baseline and
// progressive), BMP, PCX, TIFF and the TIFF preview inside a DOS EPS file,
// decodes the picture as soon as its last byte has arrived, renders it whole
// or scaled, and writes it as a GIF file.
//
// Every byte string is treated as hostile: a picture wider or higher than
// 16384 pixels or larger than 64 x 2^20 pixels, or one that is damaged or cut
// short, is not recognised (IsValid turns false, or the picture never becomes
// done), and nothing a file holds makes the library crash or hang.
//
// The size counts as known (IsInfoValid, GetWidth, GetHeight) only once the
// whole picture is decoded, so a file that ends early never loads: callers
// that feed a file to its end and then test validity and size get a picture
// they can draw, or none.

#include "platform/TPixelImage.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDC;
class TImageDecoder;
class TDisplayPalette;

// The file types the library tells apart. G42Unknown until the first bytes
// have named one.
enum G42ImageType : int {
    G42Unknown = -1,
    G42Gif = 0,
    G42Tiff = 2,
    G42Bmp = 3,
    G42Pcx = 5,
    G42EpsTiff = 6, // a DOS EPS file, read through its TIFF preview
    G42Jpeg = 7,
};

// How PrintToDisplay reduces colours. G42DitherPalette maps every pixel of the
// picture to the shared 216-colour display palette with a 4 x 4 ordered
// dither (for displays of fewer than 8 bits per pixel); G42DitherNone draws
// the true colours.
enum G42DitherType : int {
    G42DitherNone = 0,
    G42DitherPalette = 2,
};

class Group42Image
{
  public:
    // Largest side and area of a picture the library accepts.
    static constexpr int kMaxSide = 16384;
    static constexpr std::int64_t kMaxPixels = std::int64_t(64) << 20;
    // Largest file the library buffers while it waits for a picture's end:
    // room for the largest picture stored without compression at 32 bits a
    // pixel, or run-length encoded at its worst.
    static constexpr std::size_t kMaxFileBytes = std::size_t(384) << 20;
    // Most pixels all decoded pictures of the program may hold together (a
    // page of many large pictures, or several pages): a picture that would
    // go beyond it is refused as if it could not be read, before its pixels
    // are made. Two pictures of the largest size fit.
    static constexpr std::int64_t kMaxLivePixels = 2 * kMaxPixels;

    // The pixels the decoded pictures hold now, and the limit's current
    // value (kMaxLivePixels unless a test set another; answers the old one).
    static std::int64_t LivePixels();
    static std::int64_t SetLivePixelLimit(std::int64_t limit);

    Group42Image();
    virtual ~Group42Image();
    Group42Image(const Group42Image&) = delete;
    Group42Image& operator=(const Group42Image&) = delete;

    // True while the bytes fed so far can still be a picture (true before any);
    // false for good once they cannot.
    bool IsValid() const;
    // True once the whole picture is decoded; further bytes are ignored.
    bool IsDone() const;
    // True once width and height are known, which is when the picture is done.
    bool IsInfoValid() const;

    // Takes the next piece of the file. Pieces may have any length, 0 included.
    void ReadImage(const unsigned char* buffer, unsigned int count);

    // The picture's size in pixels; 0 until it is done.
    int GetWidth() const;
    int GetHeight() const;

    // The type detected from the file's first bytes, or the one SetType gave.
    G42ImageType GetType() const;
    // Marks the picture as being of another type (before WriteFile); it does
    // not change the pixels.
    void SetType(G42ImageType type);

    void SetDither(G42DitherType dither);
    G42DitherType GetDither() const;

    // The decoded picture, 0xAARRGGBB with alpha 0 on every transparent pixel
    // and 255 elsewhere; null until done. It serves every device context (the
    // argument is there for the callers that name one). Owned by the library
    // while the picture lives.
    const TPixelImage* GetBitmap() const;
    const TPixelImage* GetBitmap(const TDC& dc) const;

    // The transparency mask at the picture's size: white (0xFFFFFFFF) where the
    // picture is transparent, black (0xFF000000) where it is opaque. Null when
    // no pixel is transparent or the picture is not done. The library keeps it
    // until DestroyMask or its own end.
    const TPixelImage* GetMask();
    const TPixelImage* GetMask(const TDC& dc);
    void DestroyMask();

    // Draws the whole picture scaled into the rectangle (x, y, width, height)
    // of the device context with the device's own stretch (nearest pixel), its
    // transparent pixels leaving what is there. With G42DitherPalette the
    // colours are first reduced to the display palette. Nothing is drawn before
    // the picture is done or into an empty rectangle.
    void PrintToDisplay(TDC& dc, int x, int y, int width, int height) const;
    // The same into a pixel image, clipped to it: each target pixel takes the
    // source pixel under its centre.
    void PrintToDisplay(TPixelImage& target, int x, int y, int width, int height) const;

    // The shared display palette: the 6 x 6 x 6 colour cube.
    const TDisplayPalette& GetMultiplePalette() const;

    // Writes the picture to path as a GIF file (type must be G42Gif),
    // interlaced when interlaced is not 0. A picture of at most 256 colours
    // (the transparent one counted once) keeps its exact colours; a picture of
    // more is reduced to the 216-colour display palette with error diffusion.
    // Transparent pixels stay transparent. The file is written to a temporary
    // file in the target's folder and renamed over the target only when every
    // write succeeded, so a failure leaves an existing file as it was. False
    // when the picture is not done, the type is not GIF or anything failed.
    [[nodiscard]] bool WriteFile(const std::string& path, G42ImageType type, int interlaced) const;

  private:
    void Fail();
    // Gives the picture's pixels back to the program-wide count.
    void ReleasePixels();
    // The picture as PrintToDisplay draws it: dithered or as it is.
    const TPixelImage& DisplayPixels(TPixelImage& dithered) const;
    void Detect();
    void Advance();

    std::vector<std::uint8_t> fData; // the file's bytes so far, dropped once done
    std::unique_ptr<TImageDecoder> fDecoder;
    TPixelImage fPicture;
    std::unique_ptr<TPixelImage> fMask;
    G42ImageType fType = G42Unknown;
    G42DitherType fDither = G42DitherNone;
    bool fValid = true;
    bool fDone = false;
    bool fHasTransparency = false;
    std::int64_t fCountedPixels = 0; // this picture's share of LivePixels
};
