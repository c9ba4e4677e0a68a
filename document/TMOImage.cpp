// The image element's piece: the picture loaded, measured and painted, and
// the picture file put beside a saved page.
#include "document/TStorageObjectImage.h"

#include "document/ImageBox.h"
#include "document/TBackgroundPicture.h"
#include "document/TSOLayout.h"
#include "document/TScroller.h"
#include "document/TStorageObjectMain.h"
#include "document/TViewServices.h"
#include "document/TViewWindow.h"
#include "platform/Group42Image.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/TDC.h"
#include "platform/TPixelImage.h"
#include "settings/TAppData.h"
#include "text/TStorageObjectText.h"

#include <algorithm>
#include <new>
#include <utility>

using namespace ImageBox;

TMOImage::TMOImage(TStorageObjectImage* element, TViewServices* view)
    : TManipulationObject(view), fImage(element), fSpareText(std::make_unique<std::string>())
{
    fOwner = element;
}

TMOImage::~TMOImage() = default;

int TMOImage::GetKind()
{
    return mkImage;
}

int TMOImage::GetCursor()
{
    return fImage->GetToolState() == 2 ? crCross : crArrow;
}

int TMOImage::PrepareDelete()
{
    return 0;
}

void TMOImage::PaintToPrinter(TDC&) {}

void TMOImage::FreeDisplay()
{
    fShownPixels.reset();
    fShownAsIs = false;
    fDisplayBitmap = nullptr;
    fMask = nullptr;
    fOwnedBitmap.reset();
    fPicture.reset();
}

bool TMOImage::ReadImageFile(const char* path)
{
    // Only a regular local file is opened, never a pipe or a device.
    fPicture = TBackgroundPicture::Load(path != nullptr ? path : "", fView);
    return fPicture != nullptr;
}

int TMOImage::LoadImage()
{
    return Load(false);
}

int TMOImage::Load(bool duringLayout)
{
    FreeDisplay();
    const std::string& path = *fImage->GetPath();
    const bool local = TBackgroundPicture::IsLocalLink(*fImage);
    if (path.empty()) {
        fDisplayBitmap = &SmilingBall();
        fMask = &BallMask();
    } else if (local && ReadImageFile(path.c_str())) {
        // Every screen of this platform has 8 bits or more a pixel, so the
        // library's own bitmap serves unless the old platform's first
        // generation without "Use DDB" asks for the dithered copy. Memory
        // that runs out for the copies shows the stand-in.
        try {
            if (WindowsGeneration() < 2 && TAppData::Get(sidUseDDB) == 0) {
                fPicture->SetDither(G42DitherPalette);
                fOwnedBitmap = std::make_unique<TPixelImage>(fPicture->GetWidth(),
                                                             fPicture->GetHeight(), 0xFFFFFFFFu);
                fPicture->PrintToDisplay(*fOwnedBitmap, 0, 0, fPicture->GetWidth(),
                                         fPicture->GetHeight());
                fDisplayBitmap = fOwnedBitmap.get();
            } else {
                fDisplayBitmap = fPicture->GetBitmap();
            }
            fMask = fPicture->GetMask();
        } catch (const std::bad_alloc&) {
            FreeDisplay();
            fDisplayBitmap = &QuestionBall();
            fMask = &BallMask();
        }
    } else {
        TURL counter;
        std::string counterText;
        TAppData::GetString(sidCounter, counterText);
        counter.SetText(counterText, std::string());
        if (EqualsNoCase(*counter.GetPath(), path)) {
            fDisplayBitmap = &CounterDisplay();
        } else {
            fDisplayBitmap = &QuestionBall();
            fMask = &BallMask();
            if (fView != nullptr) {
                const char* text =
                    local && FileExists(path)
                        ? "The file \"%s\" is not a recognized image format.\rThis image will be "
                          "represented by a stand in."
                        : "The file \"%s\" could not be opened.\rThis image will be represented by "
                          "a stand in.";
                const std::string message = Format(text, local ? path : LinkText(*fImage));
                if (duringLayout)
                    fView->ShowMessageLater(message, kWarningCaption, MB_OK);
                else
                    ShowMessageBox(message, kWarningCaption, MB_OK);
            }
        }
    }
    MarkDirty();
    return 1;
}

int TMOImage::Measure()
{
    if (fDisplayBitmap == nullptr)
        Load(true);
    fDirty = 0;
    return 1;
}

TSize TMOImage::GetSize()
{
    if (fDisplayBitmap == nullptr)
        Load(true);
    fDirty = 0;
    const int width = Dimension(fImage->GetWidth());
    const int height = Dimension(fImage->GetHeight());
    int h = height >= 0 ? height : fDisplayBitmap->height;
    fImage->SetNaturalHeight(h);
    h += 2 * SpaceOf(fImage->GetVSpace());
    int w = width >= 0 ? width : fDisplayBitmap->width;
    fImage->SetNaturalWidth(w);
    w += 2 * SpaceOf(fImage->GetHSpace());
    const int b = BorderOf(fImage->GetBorder());
    return TSize(w + 2 * b, h + 2 * b);
}

const TPixelImage& TMOImage::ShownPixels()
{
    if (fShownPixels != nullptr)
        return *fShownPixels;
    const TPixelImage& shown = *fDisplayBitmap;
    if (fShownAsIs)
        return shown;
    const bool masked =
        fMask != nullptr && fMask->width == shown.width && fMask->height == shown.height;
    // An opaque picture without a mask is drawn as it is: a copy of a large
    // picture would double what it takes.
    fShownAsIs = !masked && std::all_of(shown.pixels.begin(), shown.pixels.end(),
                                        [](std::uint32_t p) { return (p >> 24) == 0xFF; });
    if (fShownAsIs)
        return shown;
    // The three raster steps of the old platform come to this: the target
    // where the mask is white, the picture where it is black, and the
    // picture everywhere without a mask. Made once per load.
    fShownPixels = std::make_unique<TPixelImage>(shown);
    TPixelImage& picture = *fShownPixels;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const bool transparent = masked && (fMask->pixels[i] & 0x00FFFFFFu) == 0x00FFFFFFu;
        picture.pixels[i] = transparent ? 0u : (picture.pixels[i] | 0xFF000000u);
    }
    return *fShownPixels;
}

int TMOImage::DrawTransparent(TDC&, TDC& target, const TRect& r)
{
    if (fDisplayBitmap != nullptr)
        target.StretchImage(r, ShownPixels());
    return 1;
}

void TMOImage::Paint(TDC& dc)
{
    if (dc.IsPrinter()) {
        PaintToPrinter(dc);
        return;
    }
    if (fDisplayBitmap == nullptr)
        Load(true);
    BeginPaint(dc);
    if (MemDC() == nullptr)
        return;
    const int boxWidth = fRect.Width();
    const int boxHeight = fRect.Height();
    const int b = BorderOf(fImage->GetBorder());
    const int width = Dimension(fImage->GetWidth());
    const int height = Dimension(fImage->GetHeight());
    const int x1 = boxWidth - b - SpaceOf(fImage->GetHSpace());
    const int y1 = boxHeight - b - SpaceOf(fImage->GetVSpace());
    const int x0 = x1 - (width >= 0 ? width : fDisplayBitmap->width);
    const int y0 = y1 - (height >= 0 ? height : fDisplayBitmap->height);
    const TRect picture(x0, y0, x1, y1);

    MemDC()->SetBkMode(TBkMode::Opaque);
    if (fMask != nullptr)
        DrawTransparent(dc, *MemDC(), picture);
    else
        MemDC()->StretchImage(picture, ShownPixels());

    if (b != 0) {
        TSOLayout* root = TStorageObject::RootOfView(fView);
        COLORREF colour = 0;
        if (root != nullptr) {
            const int linked = fImage->IsLinked();
            TStorageObjectMain* page = root->AsMain(root);
            if (linked == 0)
                colour = root->GetTextColor();
            else if (linked % 2 == 1)
                colour = page != nullptr ? page->GetTargetColor() : root->GetTextColor();
            else
                colour = root->GetLinkColor();
        }
        const TPen oldPen = MemDC()->SelectPen(TPen::InsideFrame(colour, b));
        const TBrush oldBrush = MemDC()->SelectBrush(TBrush::Null());
        MemDC()->Rectangle(TRect(x0 - b, y0 - b, x1 + b, y1 + b));
        MemDC()->SelectBrush(oldBrush);
        MemDC()->SelectPen(oldPen);
    }

    // The target is the line's own surface, whose top is y 0.
    const TPoint at = dc.GetCurrentPosition();
    dc.BitBlt(at.x, 0, boxWidth, boxHeight, *MemDC(), 0, 0);
    dc.MoveTo(at.x + boxWidth, at.y);
    DropMemDC();
}

void TMOImage::CopyImageFile(const std::string& pageFolder)
{
    TURL& link = *fImage;
    const std::string source = *link.GetPath();
    // Only a regular local file is put beside the page; a remote picture, a
    // folder or a device stays where the link names it.
    if (source.empty() || !TBackgroundPicture::IsCopyableSource(link))
        return;
    if (fPicture == nullptr && !ReadImageFile(source.c_str()))
        return;
    std::string target = TBackgroundPicture::PathBeside(pageFolder, source);
    if (target.empty())
        return;

    const char* problem = nullptr;
    if (fPicture->GetType() != G42Gif && TAppData::Get(sidConvertImageFiles) != 0) {
        target = ReplaceExtension(target, ".gif");
        if (TBackgroundPicture::WriteAsGif(*fPicture, target)) {
            link.SetPath(target);
        } else {
            problem = "The image could not be written to \"%s\".\rThe page keeps its link to the "
                      "original file.";
        }
    } else {
        switch (TBackgroundPicture::CopyIfAbsent(source, target)) {
        case TBackgroundPicture::TCopyResult::Copied:
            link.SetPath(target);
            break;
        case TBackgroundPicture::TCopyResult::Exists:
            // The picture already there is found by every later save; a
            // different file of that name is never shown in its place.
            if (TBackgroundPicture::HoldsSameFile(source, target))
                link.SetPath(target);
            else
                problem = "The file \"%s\" already exists and holds another file.\rThe page keeps "
                          "its link to the original file.";
            break;
        case TBackgroundPicture::TCopyResult::Failed:
            problem = "The image could not be written to \"%s\".\rThe page keeps its link to the "
                      "original file.";
            break;
        }
    }
    if (problem != nullptr)
        ShowMessageBox(Format(problem, target), kWarningCaption, MB_OK | MB_ICONEXCLAMATION);
}
