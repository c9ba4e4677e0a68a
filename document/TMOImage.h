#pragma once
// The image element's on-screen piece (TMOImage.cpp, its built-in pictures in
// TMOImagePictures.cpp).

#include "document/TManipulationObject.h"
#include "platform/Types.h"

#include <memory>
#include <string>

class Group42Image;
class TStorageObjectImage;
class TViewServices;
struct TPixelImage;

// The on-screen piece of an image. The picture to show is the image library's
// own (the screens of this platform have 8 bits or more a pixel), or a
// dithered copy of it when the settings ask for one, or a built-in stand-in.
class TMOImage : public TManipulationObject
{
  public:
    TMOImage(TStorageObjectImage* element, TViewServices* view);
    ~TMOImage() override;

    // Draws the picture with spacing and frame over the page background onto
    // dc's surface at (dc's current x, 0), and moves dc's current position
    // right by the box width. Nothing is drawn on a printer.
    void Paint(TDC& dc) override;
    // Images are not printed.
    void PaintToPrinter(TDC& dc) override;
    int GetKind() override;
    // The cross while an image tool is active, else the arrow.
    int GetCursor() override;
    // The whole box, computed on every call; loads the picture first when
    // none is shown yet, and stores the natural size in the element.
    TSize GetSize() override;
    int Measure() override;

    // (Re)builds the picture, the bitmap shown and the mask. An image without
    // SRC shows the smiling ball; a file that cannot be read shows the ball
    // with a question mark and, with a view, says why; the page counter shows
    // the counter display. Answers 1. Measuring and painting load a picture
    // not yet loaded, and the view shows their warning after the layout.
    virtual int LoadImage();
    // The bitmap shown, stretched from its full size into r of target, with
    // the mask's white parts leaving the target as it is. reference is the
    // device the bitmaps were made for. Answers 1.
    virtual int DrawTransparent(TDC& reference, TDC& target, const TRect& r);
    // Puts the picture file into pageFolder (a full path with a trailing '/')
    // and re-points the SRC at it: converted to GIF when it is not one and
    // setting 68 is on, else copied. The SRC is re-pointed only at a file
    // that holds this picture; a failure warns and keeps the SRC.
    virtual void CopyImageFile(const std::string& pageFolder);
    virtual int PrepareDelete();

    // The decoded picture, or null.
    Group42Image* GetPicture() { return fPicture.get(); }
    // The bitmap shown and its mask, or null.
    const TPixelImage* GetDisplayBitmap() const { return fDisplayBitmap; }
    const TPixelImage* GetMask() const { return fMask; }

    // The built-in pictures used in place of a file.
    static const TPixelImage& SmilingBall();    // an image without SRC, 32 x 32
    static const TPixelImage& QuestionBall();   // a file that cannot be shown, 32 x 32
    static const TPixelImage& BallMask();       // the mask of both balls: white is transparent
    static const TPixelImage& CounterDisplay(); // the page counter, 102 x 32, "000000"

  private:
    // LoadImage; from measuring and painting (duringLayout) the warning waits
    // for the view to finish the layout, as a modal box there could run a
    // nested paint over a page laid out half-way.
    int Load(bool duringLayout);
    // Reads the file at path into a new picture; true when it holds a whole
    // picture of a non-zero size.
    bool ReadImageFile(const char* path);
    void FreeDisplay();
    // The bitmap shown as it is drawn: opaque, transparent where the mask is
    // white. An opaque bitmap without a mask is answered itself.
    const TPixelImage& ShownPixels();

    TStorageObjectImage* fImage; // the element; not owned
    std::unique_ptr<Group42Image> fPicture;
    // Owned when the bitmap shown is a copy made here.
    std::unique_ptr<TPixelImage> fOwnedBitmap;
    // The bitmap shown: fOwnedBitmap, the library's own or a stand-in.
    const TPixelImage* fDisplayBitmap = nullptr;
    // The library's mask or the stand-ins' mask; never owned.
    const TPixelImage* fMask = nullptr;
    std::unique_ptr<TPixelImage> fShownPixels; // made from the two above when first drawn
    bool fShownAsIs = false; // the bitmap shown is opaque and drawn without a copy
    std::unique_ptr<std::string> fSpareText;
};
