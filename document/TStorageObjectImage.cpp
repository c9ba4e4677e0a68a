#include "document/TStorageObjectImage.h"

#include "document/TBackgroundPicture.h"
#include "document/TSOLayout.h"
#include "document/TStorageObjectMain.h"
#include "platform/Group42Image.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/TDC.h"
#include "platform/TPixelImage.h"
#include "reader/TagIds.h"
#include "resources/VirtualKeys.h"
#include "settings/TAppData.h"
#include "shell/TAppServices.h"
#include "shell/TScroller.h"
#include "shell/TViewWindow.h"
#include "shell/kvadWindowView.h"
#include "text/TStorageObjectText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{

const char kWarningCaption[] = "Warning!";

// The frame an image without BORDER gets on each side.
constexpr int kDefaultBorder = 2;
// The smallest side of the resize rectangle.
constexpr int kMinTrackSide = 10;

TStorageObjectImage::TSheetRunner& SheetRunner()
{
    static TStorageObjectImage::TSheetRunner runner;
    return runner;
}

TStorageObjectImage::TMenuRunner& MenuRunner()
{
    static TStorageObjectImage::TMenuRunner runner;
    return runner;
}

ResizeImage::TSourceMaker& SourceMaker()
{
    static ResizeImage::TSourceMaker maker;
    return maker;
}

std::string Format(const char* format, const std::string& value)
{
    const std::string f(format);
    const std::size_t at = f.find("%s");
    if (at == std::string::npos)
        return f;
    return f.substr(0, at) + value + f.substr(at + 2);
}

// An attribute value as the box is built from it: absent (-1) for anything
// below 0, else bounded by the largest side a picture may have.
int Dimension(int value)
{
    return value < 0 ? -1 : std::min(value, Group42Image::kMaxSide);
}

int BorderOf(int border)
{
    const int b = Dimension(border);
    return b < 0 ? kDefaultBorder : b;
}

int SpaceOf(int space)
{
    const int s = Dimension(space);
    return s < 0 ? 0 : s;
}

// The link as the user would recognise it in a message.
std::string LinkText(const TURL& link)
{
    std::string text;
    link.GetRelativeText(text, std::string());
    return text;
}

// Opens a regular file that is not a symbolic link, without waiting on it;
// -1 for anything else.
int OpenRegularNoFollow(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool ReadFull(int fd, unsigned char* buffer, std::size_t count, std::size_t& got)
{
    got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, buffer + got, count - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    return true;
}

// True when the file already at target is the source itself or a regular
// file (not a link) holding the same bytes: the picture is already there.
bool HoldsSameFile(const std::string& source, const std::string& target)
{
    struct stat s, t;
    if (::stat(source.c_str(), &s) != 0 || ::lstat(target.c_str(), &t) != 0)
        return false;
    if (s.st_dev == t.st_dev && s.st_ino == t.st_ino)
        return true;
    if (!S_ISREG(t.st_mode) || s.st_size != t.st_size)
        return false;
    const int a = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (a < 0)
        return false;
    const int b = OpenRegularNoFollow(target);
    if (b < 0) {
        ::close(a);
        return false;
    }
    bool same = true;
    unsigned char x[16384], y[16384];
    while (same) {
        std::size_t gotX = 0, gotY = 0;
        if (!ReadFull(a, x, sizeof x, gotX) || !ReadFull(b, y, sizeof y, gotY) || gotX != gotY)
            same = false;
        else if (gotX == 0)
            break;
        else
            same = std::equal(x, x + gotX, y);
    }
    ::close(a);
    ::close(b);
    return same;
}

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

// --- The element ---------------------------------------------------------------------------

TStorageObjectImage::TStorageObjectImage(TStorageObjectText* parent, kvadWindowView* view)
    : TStorageObject(parent, view), fPiece(new TMOImage(this, view))
{
    fManipulationObjects.push_back(fPiece);
}

TStorageObjectImage::TStorageObjectImage(const TStorageObjectImage& source, kvadWindowView* view)
    : TStorageObject(nullptr, view), TURL(source), fToolPoint(source.fToolPoint),
      fImageMode(source.fImageMode), fAlign(source.fAlign), fBorder(source.fBorder),
      fWidth(source.fWidth), fHeight(source.fHeight), fVSpace(source.fVSpace),
      fHSpace(source.fHSpace), fNaturalWidth(source.fNaturalWidth),
      fNaturalHeight(source.fNaturalHeight), fLinked(source.fLinked), fAlt(source.fAlt),
      fEmptyAltKept(source.fEmptyAltKept), fIsMap(source.fIsMap), fToolState(source.fToolState),
      fSpare(source.fSpare), fPiece(new TMOImage(this, view))
{
    fManipulationObjects.push_back(fPiece);
    // The destructor lowers the count for every counter image of a view.
    if (fView != nullptr && IsPageCounter())
        fView->AddCounter();
}

TStorageObjectImage::~TStorageObjectImage()
{
    if (fView != nullptr && IsPageCounter())
        fView->RemoveCounter();
}

bool TStorageObjectImage::IsPageCounter() const
{
    std::string counter;
    TAppData::GetString(sidCounter, counter);
    return EqualsNoCase(LinkText(*this), counter);
}

std::string TStorageObjectImage::BaseFolder()
{
    return fView != nullptr ? FolderOf(fView->GetDocPath()) : std::string();
}

TElementKind TStorageObjectImage::GetKind()
{
    return ekImage;
}

int TStorageObjectImage::WriteHtml(std::ostream& out, const std::string& pageFolder, int& column)
{
    fPiece->CopyImageFile(pageFolder);
    // The column counts neither "<IMG" nor the SRC's quotes and name, only
    // its value: the text writer's wrapping has always measured this tag so.
    out << "<IMG";
    if (!GetScheme()->empty() || !GetHost()->empty() || !GetPath()->empty()) {
        out << " SRC = \"";
        WriteValue(out, pageFolder, column);
        out << '"';
    }
    if (!fAlt.empty()) {
        // The text is read back with its references decoded: a double quote
        // would end the attribute early, and an ampersand, less-than or
        // greater-than sign typed as such must not turn into a reference or a
        // tag. Those four go as references, everything else as it is.
        out << " ALT = \"";
        column += 13;
        for (std::size_t i = 0; i < fAlt.size(); ++i) {
            const char c = fAlt[i];
            if (const std::size_t kept = KeptReferenceLength(fAlt, i)) {
                // A reference the page wrote for a character the model cannot
                // hold reads back the same as it stands.
                out.write(fAlt.data() + i, std::streamsize(kept));
                column += int(kept);
                i += kept - 1;
                continue;
            }
            const char* reference = c == '"'   ? "&quot;"
                                    : c == '&' ? "&amp;"
                                    : c == '<' ? "&lt;"
                                    : c == '>' ? "&gt;"
                                               : nullptr;
            if (reference != nullptr) {
                out << reference;
                column += int(std::strlen(reference));
            } else {
                out.put(c);
                column += 1;
            }
        }
        out << '"';
    } else if (fEmptyAltKept) {
        out << " ALT = \"\"";
        column += 13;
    }
    static const char* const kAlignWords[] = {"TOP",       "MIDDLE",   "BOTTOM",
                                              "LEFT",      "RIGHT",    "TEXTTOP",
                                              "ABSMIDDLE", "BASELINE", "ABSBOTTOM"};
    if (fAlign >= acTop && fAlign <= acAbsBottom) {
        const std::string word = kAlignWords[fAlign - 1];
        out << " ALIGN = \"" << word << '"';
        column += 10 + int(word.size());
    }
    const struct {
        const char* name;
        int value;
    } numbers[] = {{"BORDER", fBorder},
                   {"WIDTH", fWidth},
                   {"HEIGHT", fHeight},
                   {"VSPACE", fVSpace},
                   {"HSPACE", fHSpace}};
    for (const auto& n : numbers) {
        if (n.value < 0)
            continue;
        char value[16];
        std::snprintf(value, sizeof value, "%i", n.value);
        out << ' ' << n.name << " = \"" << value << '"';
        column += 15;
    }
    if (fIsMap != -1) {
        out << " ISMAP";
        column += 6;
    }
    const std::string* extra = GetExtraAttributes();
    if (extra != nullptr && !extra->empty()) {
        out << ' ' << *extra;
        column += int(extra->size()) + 1;
    }
    out << '>';
    column += 1;
    return column;
}

int TStorageObjectImage::Layout(int, int)
{
    return 0;
}

void TStorageObjectImage::Paint(TDC& lineDC, const TRect& lineRect)
{
    fPiece->MoveTo(lineRect.left + lineDC.GetCurrentPosition().x, lineRect.top);
    fPiece->Paint(lineDC);
    lineDC.SelectPen(TPen::Black());
}

TSize TStorageObjectImage::GetExtent()
{
    return fPiece->GetSize();
}

int TStorageObjectImage::SetView(kvadWindowView* view)
{
    if (view != fView && IsPageCounter()) {
        if (fView != nullptr)
            fView->RemoveCounter();
        if (view != nullptr)
            view->AddCounter();
    }
    return TStorageObject::SetView(view);
}

int TStorageObjectImage::MouseMove(unsigned, const TPoint&)
{
    return 1;
}

int TStorageObjectImage::LButtonDblClk(unsigned, const TPoint&)
{
    if (fToolState == 0)
        EditProperties();
    return 1;
}

int TStorageObjectImage::LButtonDown(unsigned, const TPoint&)
{
    if (fParent != nullptr) {
        fParent->Select();
        if (auto* text = dynamic_cast<TSOLayout*>(fParent))
            text->SetSelectedChild(this);
    }
    return 1;
}

std::vector<TImageMenuItem> TStorageObjectImage::ContextMenuItems()
{
    return {{kCmEditImageProperties, "Edit Image Properties..."},
            {kCmResize, "Resize..."},
            {0, ""},
            {kCmDeleteImage, "Delete this image"}};
}

int TStorageObjectImage::RButtonDown(unsigned flags, const TPoint& p)
{
    LButtonDown(flags, p);
    TViewWindow* window = fView != nullptr ? fView->GetWindow() : nullptr;
    if (window != nullptr && MenuRunner()) {
        const TScroller& scroller = window->GetScroller();
        const TPoint client(p.x - scroller.XPos(), p.y - scroller.YPos());
        MenuRunner()(fView, window->ClientToScreen(client), ContextMenuItems());
    }
    return 1;
}

void TStorageObjectImage::RelayoutParent()
{
    if (fParent == nullptr)
        return;
    if (auto* container = dynamic_cast<TSOLayout*>(fParent->GetParent()))
        container->RelayoutChild(fParent);
}

void TStorageObjectImage::SetAlignAndRelayout(int align)
{
    fAlign = align;
    RelayoutParent();
}

void TStorageObjectImage::CmImageAlignTop()
{
    SetAlignAndRelayout(acTop);
}
void TStorageObjectImage::CmImageAlignMiddle()
{
    SetAlignAndRelayout(acMiddle);
}
void TStorageObjectImage::CmImageAlignBottom()
{
    SetAlignAndRelayout(acBottom);
}
void TStorageObjectImage::CmImageAlignLeft()
{
    SetAlignAndRelayout(acLeft);
}
void TStorageObjectImage::CmImageAlignRight()
{
    SetAlignAndRelayout(acRight);
}
void TStorageObjectImage::CmImageAlignTextTop()
{
    SetAlignAndRelayout(acTextTop);
}
void TStorageObjectImage::CmImageAlignAbsMiddle()
{
    SetAlignAndRelayout(acAbsMiddle);
}
void TStorageObjectImage::CmImageAlignBaseline()
{
    SetAlignAndRelayout(acBaseline);
}
void TStorageObjectImage::CmImageAlignAbsBottom()
{
    SetAlignAndRelayout(acAbsBottom);
}
void TStorageObjectImage::CmImageAlignDefault()
{
    SetAlignAndRelayout(acNone);
}

void TStorageObjectImage::CmImageModeOne()
{
    fImageMode = 1;
    RelayoutParent();
}

void TStorageObjectImage::CmImageModeTwo()
{
    fImageMode = 2;
    RelayoutParent();
}

void TStorageObjectImage::CmImageLayout()
{
    EditProperties();
}

void TStorageObjectImage::CmChangeImage()
{
    RunSheet(spImageFirst, false);
}

void TStorageObjectImage::CmImageFormat() {}
void TStorageObjectImage::CmImageNoOp() {}
void TStorageObjectImage::CmImageToolD() {}
void TStorageObjectImage::CmImageToolE() {}
void TStorageObjectImage::CmImageToolF() {}

void TStorageObjectImage::CmImageToolA()
{
    fToolState = 2;
    fToolPoint = -1;
}

void TStorageObjectImage::CmImageToolB()
{
    CmImageToolA();
}
void TStorageObjectImage::CmImageToolC()
{
    CmImageToolA();
}

void TStorageObjectImage::CmImageToolEnd()
{
    fToolState = 0;
    if (fView != nullptr) {
        fView->Invalidate(true);
        fView->UpdateWindow();
    }
}

void TStorageObjectImage::CmImageResize()
{
    if (fView == nullptr)
        return;
    TRect box = fPiece->GetRect();
    if (TViewWindow* window = fView->GetWindow()) {
        const TScroller& scroller = window->GetScroller();
        box.Offset(-scroller.XPos(), -scroller.YPos());
    }
    const int right = box.right - BorderOf(fBorder) - SpaceOf(fHSpace);
    const int bottom = box.bottom - BorderOf(fBorder) - SpaceOf(fVSpace);
    const int width = Dimension(fWidth) >= 0 ? Dimension(fWidth) : fNaturalWidth;
    const int height = Dimension(fHeight) >= 0 ? Dimension(fHeight) : fNaturalHeight;
    ResizeImage tracker(fView, StatusBar);
    const TSize size = tracker.Track(TRect(right - width, bottom - height, right, bottom));
    if (size.cx == -1 || size.cx == fNaturalWidth || size.cy == fNaturalHeight)
        return;
    fWidth = size.cx;
    fHeight = size.cy;
    fPiece->LoadImage();
    RelayoutParent();
}

int TStorageObjectImage::RunSheet(int firstPage, bool storeDefaults)
{
    const std::string path = *GetPath();
    const int align = fAlign, border = fBorder, vspace = fVSpace, hspace = fHSpace;
    const int width = fWidth, height = fHeight;
    const int answer = SheetRunner() ? SheetRunner()(*this, firstPage) : IDCANCEL;
    if (answer != IDOK)
        return answer;
    if (storeDefaults) {
        // An image read without ALIGN keeps it through an untouched sheet:
        // the next image takes the last alignment chosen.
        if (fAlign > 0)
            TAppData::Set(sidImageAlignment, fAlign);
        TAppData::Set(sidImageBorder, fBorder);
        TAppData::Set(sidImageTBMargin, fVSpace);
        TAppData::Set(sidImageLRMargin, fHSpace);
    }
    if (!EqualsNoCase(*GetPath(), path)) {
        const std::string text = *GetPath();
        SetText(text, BaseFolder());
        fPiece->LoadImage();
        RelayoutParent();
    } else if (fAlign != align || fBorder != border || fVSpace != vspace || fHSpace != hspace ||
               fWidth != width || fHeight != height) {
        RelayoutParent();
    }
    return answer;
}

bool TStorageObjectImage::EditProperties()
{
    return RunSheet(spLayoutFirst, true) == IDOK;
}

TStorageObjectImage::TSheetRunner TStorageObjectImage::SetSheetRunner(TSheetRunner runner)
{
    return std::exchange(SheetRunner(), std::move(runner));
}

TStorageObjectImage::TMenuRunner TStorageObjectImage::SetMenuRunner(TMenuRunner runner)
{
    return std::exchange(MenuRunner(), std::move(runner));
}

TURL* TStorageObjectImage::GetUrl()
{
    return this;
}
int TStorageObjectImage::IsLinked()
{
    return fLinked;
}
int TStorageObjectImage::SetLinked(int linked)
{
    fLinked = static_cast<unsigned char>(linked & 0xFF);
    return 1;
}
int TStorageObjectImage::GetImageMode()
{
    return fImageMode;
}
int TStorageObjectImage::GetAlign()
{
    return fAlign;
}
int TStorageObjectImage::GetBorder()
{
    return fBorder;
}
int TStorageObjectImage::GetWidth()
{
    return fWidth;
}
int TStorageObjectImage::GetHeight()
{
    return fHeight;
}
int TStorageObjectImage::GetVSpace()
{
    return fVSpace;
}
int TStorageObjectImage::GetHSpace()
{
    return fHSpace;
}
int TStorageObjectImage::GetNaturalHeight()
{
    return fNaturalHeight;
}
int TStorageObjectImage::GetNaturalWidth()
{
    return fNaturalWidth;
}
TSize TStorageObjectImage::GetNaturalSize()
{
    return TSize(fNaturalWidth, fNaturalHeight);
}
std::string* TStorageObjectImage::GetAlt()
{
    return &fAlt;
}
int TStorageObjectImage::SetImageMode(int mode)
{
    fImageMode = mode;
    return 1;
}
int TStorageObjectImage::SetAlign(int align)
{
    fAlign = align;
    return 1;
}
int TStorageObjectImage::SetBorder(int border)
{
    fBorder = border;
    return 1;
}
int TStorageObjectImage::SetWidth(int width)
{
    fWidth = width;
    return 1;
}
int TStorageObjectImage::SetHeight(int height)
{
    fHeight = height;
    return 1;
}
int TStorageObjectImage::SetVSpace(int space)
{
    fVSpace = space;
    return 1;
}
int TStorageObjectImage::SetHSpace(int space)
{
    fHSpace = space;
    return 1;
}
int TStorageObjectImage::SetNaturalHeight(int height)
{
    fNaturalHeight = height;
    return 1;
}
int TStorageObjectImage::SetNaturalWidth(int width)
{
    fNaturalWidth = width;
    return 1;
}
int TStorageObjectImage::SetNaturalSize(const TSize& size)
{
    fNaturalWidth = size.cx;
    fNaturalHeight = size.cy;
    return 1;
}
int TStorageObjectImage::GetIsMap()
{
    return fIsMap;
}
int TStorageObjectImage::SetIsMap(int isMap)
{
    fIsMap = isMap;
    return 1;
}
int TStorageObjectImage::GetToolState()
{
    return fToolState;
}
int TStorageObjectImage::PrepareDelete()
{
    return fPiece->PrepareDelete();
}

// --- The piece -----------------------------------------------------------------------------

TMOImage::TMOImage(TStorageObjectImage* element, kvadWindowView* view)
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
    if (fView != nullptr)
        fView->ShowWaitCursor();
    // Only a regular local file is opened, never a pipe or a device.
    bool opened = false;
    std::unique_ptr<Group42Image> picture =
        TBackgroundPicture::Read(path != nullptr ? path : "", opened);
    bool read = false;
    if (opened) {
        fPicture = std::move(picture);
        read = fPicture->IsValid() && fPicture->IsInfoValid() && fPicture->GetWidth() != 0 &&
               fPicture->GetHeight() != 0;
        if (!read)
            fPicture.reset();
    }
    if (fView != nullptr)
        fView->ShowArrowCursor();
    return read;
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
    if (fMemDC == nullptr)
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

    fMemDC->SetBkMode(TBkMode::Opaque);
    if (fMask != nullptr)
        DrawTransparent(dc, *fMemDC, picture);
    else
        fMemDC->StretchImage(picture, ShownPixels());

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
        const TPen oldPen = fMemDC->SelectPen(TPen::InsideFrame(colour, b));
        const TBrush oldBrush = fMemDC->SelectBrush(TBrush::Null());
        fMemDC->Rectangle(TRect(x0 - b, y0 - b, x1 + b, y1 + b));
        fMemDC->SelectBrush(oldBrush);
        fMemDC->SelectPen(oldPen);
    }

    // The target is the line's own surface, whose top is y 0.
    const TPoint at = dc.GetCurrentPosition();
    dc.BitBlt(at.x, 0, boxWidth, boxHeight, *fMemDC, 0, 0);
    dc.MoveTo(at.x + boxWidth, at.y);
    fMemDC.reset();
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
            if (HoldsSameFile(source, target))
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

// --- The built-in pictures -----------------------------------------------------------------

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

// --- The resize tracker --------------------------------------------------------------------

ResizeImage::ResizeImage(kvadWindowView* view, TTipStatusBar* statusBar)
    : fView(view), fStatusBar(statusBar)
{
}

ResizeImage::TSourceMaker ResizeImage::SetSourceMaker(TSourceMaker maker)
{
    return std::exchange(SourceMaker(), std::move(maker));
}

std::string ResizeImage::StatusText(const TRect& r)
{
    char text[80];
    std::snprintf(text, sizeof text, "x:%04d  y:%04d  cx:%04d  cy:%04d", r.left, r.top, r.Width(),
                  r.Height());
    return text;
}

void ResizeImage::DrawBand(TDC* dc, const TRect& r)
{
    if (dc != nullptr)
        dc->Rectangle(r);
}

TSize ResizeImage::Track(const TRect& start)
{
    TViewWindow* window = fView != nullptr ? fView->GetWindow() : nullptr;
    std::unique_ptr<TTrackMessageSource> source =
        window != nullptr && SourceMaker() ? SourceMaker()(fView) : nullptr;
    if (source == nullptr)
        return TSize(-1, -1);

    std::unique_ptr<TDC> dc = window->CreateClientDC();
    if (dc != nullptr) {
        dc->SetROP2(TRop2::Not);
        dc->SetBkMode(TBkMode::Transparent);
        dc->SelectBrush(TBrush::Null());
        dc->SelectPen(TPen::Dotted(RGB(0, 0, 0)));
    }
    window->HideCaret();
    window->SetCursor(crArrow);
    TRect r = start;
    DrawBand(dc.get(), r);
    source->PlacePointer(window->ClientToScreen(TPoint(r.right, r.bottom)));

    const long long startWidth = start.Width();
    const long long startHeight = start.Height();
    bool accepted = false;
    TTrackMessage message;
    while (source->Take(message)) {
        if (message.kind == TTrackMessage::tkLButtonUp ||
            message.kind == TTrackMessage::tkRButtonUp) {
            accepted = true;
            break;
        }
        if (message.kind == TTrackMessage::tkKeyDown) {
            if (message.key == VK_ESCAPE)
                break;
            if (message.key == VK_RETURN) {
                accepted = true;
                break;
            }
            continue;
        }
        if (message.kind != TTrackMessage::tkMouseMove)
            continue;
        const bool shift = (message.flags & TTrackMessage::kShift) != 0;
        const bool control = (message.flags & TTrackMessage::kControl) != 0;
        if (shift && control)
            break;
        DrawBand(dc.get(), r);
        // A pointer left of or above the window stays at the smallest size
        // rather than wrapping round to a huge one.
        const int x = std::max(message.point.x, r.left + kMinTrackSide);
        const int y = std::max(message.point.y, r.top + kMinTrackSide);
        if (shift && startHeight > 0) {
            r.bottom = y;
            r.right = r.left + int((y - r.top) * startWidth / startHeight);
        } else if (control && startWidth > 0) {
            r.right = x;
            r.bottom = r.top + int((x - r.left) * startHeight / startWidth);
        } else {
            r.right = x;
            r.bottom = y;
        }
        if (fStatusBar != nullptr)
            fStatusBar->SetText(StatusText(r));
        DrawBand(dc.get(), r);
    }
    // The rectangle is on the window here: drawing it once more removes it.
    DrawBand(dc.get(), r);
    if (fStatusBar != nullptr)
        fStatusBar->SetText(std::string(40, ' '));
    window->ShowCaret();
    return accepted ? TSize(r.Width(), r.Height()) : TSize(-1, -1);
}
