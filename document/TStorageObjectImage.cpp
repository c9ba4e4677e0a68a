/*
 * Represents a picture inside a text line: it writes the IMG tag, carries out the image commands
 * and hands drawing, measuring and file work to its one piece. The fields hold the attributes as
 * the page gave them, with negative numbers for absent ones. Commands and the properties sheet
 * change those fields first and then have the parent text laid out again, so the new layout sees
 * the new values. An image whose SRC matches the counter setting is also counted in its view, and
 * the copy constructor, SetView and the destructor keep that count in step.
 */
#include "document/TStorageObjectImage.h"

#include "document/ImageBox.h"
#include "document/TAppServices.h"
#include "document/TBackgroundPicture.h"
#include "document/TElementDialogs.h"
#include "document/TElementMenus.h"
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
#include "reader/TagIds.h"
#include "resources/VirtualKeys.h"
#include "settings/TAppData.h"
#include "text/TStorageObjectText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <utility>

using namespace ImageBox;

namespace
{

} // namespace

// fPiece is the last field declared, so the other fields already hold their defaults when the
// piece is built and given this image. The piece list then takes ownership of it.
TStorageObjectImage::TStorageObjectImage(TStorageObjectText* parent, TViewServices* view)
    : TStorageObject(parent, view), fPiece(new TMOImage(this, view))
{
    fManipulationObjects.push_back(fPiece);
}

// The copy gets a piece of its own, because a piece is tied to the image it was built with. The
// tool state and link state come along too.
TStorageObjectImage::TStorageObjectImage(const TStorageObjectImage& source, TViewServices* view)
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
    // A copy made without a view never raised a count, so the view is tested first and nothing is
    // lowered for it.
    if (fView != nullptr && IsPageCounter())
        fView->RemoveCounter();
}

// Nothing is cached: the setting and the SRC are read at each call, so the answer can change when
// either does. The whole link text is compared, not just the file name.
bool TStorageObjectImage::IsPageCounter() const
{
    std::string counter;
    TAppData::GetString(sidCounter, counter);
    return EqualsNoCase(LinkText(*this), counter);
}

std::string TStorageObjectImage::BaseFolder()
{
    // Without a view there is no page to be relative to, and the folder is empty.
    return fView != nullptr ? FolderOf(fView->GetDocPath()) : std::string();
}

TElementKind TStorageObjectImage::GetKind()
{
    return ekImage;
}

int TStorageObjectImage::WriteHtml(std::ostream& out, const std::string& pageFolder, int& column)
{
    // Must come before the SRC is tested and written, since it may re-point the SRC and the tag
    // has to name the file that now lies with the page.
    fPiece->CopyImageFile(pageFolder);
    // The column counts neither "<IMG" nor the SRC's quotes and name, only
    // its value: the text writer's wrapping has always measured this tag so.
    out << "<IMG";
    // One non-empty part is enough. A new image with no SRC yet is written without the attribute
    // rather than with an empty one.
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
        // A fixed charge, followed by the characters really written. For A&B the ampersand goes
        // out as a reference of 5 characters, so the column grows by 13 + 1 + 5 + 1 = 20.
        column += 13;
        for (std::size_t i = 0; i < fAlt.size(); ++i) {
            const char c = fAlt[i];
            if (const std::size_t kept = KeptReferenceLength(fAlt, i, WritingEncoding())) {
                // A reference the page wrote for a character the model cannot
                // hold reads back the same as it stands.
                out.write(fAlt.data() + i, std::streamsize(kept));
                column += int(kept);
                // The loop's own increment adds the last step: a reference of 6 characters at
                // index 2 sets i to 7, and the loop goes on at 8.
                i += kept - 1;
                continue;
            }
            if (const char* reference = MarkupReference(c)) {
                out << reference;
                column += int(std::strlen(reference));
            } else {
                out.put(c);
                column += 1;
            }
        }
        out << '"';
    } else if (fEmptyAltKept) {
        // Reached only with an empty text, so the flag has no effect once an ALT has been typed.
        out << " ALT = \"\"";
        column += 13;
    }
    static const char* const kAlignWords[] = {"TOP",       "MIDDLE",   "BOTTOM",
                                              "LEFT",      "RIGHT",    "TEXTTOP",
                                              "ABSMIDDLE", "BASELINE", "ABSBOTTOM"};
    // The table follows the order of TAlignCode, shifted by one: acTop (1) reads entry 0 and
    // acAbsBottom (9) entry 8. The range test keeps -1 and acNone from indexing outside it, so a
    // new code needs its word at the matching place.
    if (fAlign >= acTop && fAlign <= acAbsBottom) {
        const std::string word = kAlignWords[fAlign - 1];
        out << " ALIGN = \"" << word << '"';
        // The 10 covers the attribute up to its opening quote; the closing one is not counted.
        // LEFT therefore adds 14.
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
        // Zero is a real value and is written: BORDER = "0" differs from no BORDER at all.
        if (n.value < 0)
            continue;
        char value[16];
        std::snprintf(value, sizeof value, "%i", n.value);
        out << ' ' << n.name << " = \"" << value << '"';
        // The same charge for each number, whatever the length of its name or digits.
        column += 15;
    }
    if (fIsMap != -1) {
        out << " ISMAP";
        column += 6;
    }
    const std::string* extra = FindExtraAttributes();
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
    // Turns the position within the line into page coordinates: a line starting at 10 with the
    // current x at 45 puts the box at 55. CmImageResize later takes its starting rectangle from
    // the piece's box.
    fPiece->MoveTo(lineRect.left + lineDC.GetCurrentPosition().x, lineRect.top);
    fPiece->Paint(lineDC);
    lineDC.SelectPen(TPen::Black());
}

TSize TStorageObjectImage::GetExtent()
{
    return fPiece->GetSize();
}

int TStorageObjectImage::SetView(TViewServices* view)
{
    // Compares with the old view, so it has to run before the base class receives the new one.
    // Setting the same view again leaves the count alone, and a null on either side skips that
    // half of the move.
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
    // The text is selected first and the image is then marked as the child within it. A parent
    // that is not a TSOLayout is still selected, only without a selected child.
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
    // Selecting first makes this image the selected child of its text before a menu command can be
    // chosen.
    LButtonDown(flags, p);
    TViewWindow* window = fView != nullptr ? fView->GetWindow() : nullptr;
    if (window != nullptr) {
        const TScroller& scroller = window->GetScroller();
        // Page to client coordinates: with the page scrolled down by 300, a p.y of 500 is 200 in
        // the window. ClientToScreen then gives the menu its place on the screen.
        const TPoint client(p.x - scroller.XPos(), p.y - scroller.YPos());
        ElementMenus().TrackImageMenu(fView, window->ClientToScreen(client), ContextMenuItems());
    }
    return 1;
}

// The request goes two levels up, to the container holding the parent text, not to the text
// itself. Without a parent, or with a container of another type, nothing happens.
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
// Stores 0, not the -1 of a new image. WriteHtml treats both alike and writes no ALIGN.
void TStorageObjectImage::CmImageAlignDefault()
{
    SetAlignAndRelayout(acNone);
}

// The mode is held in memory and passed on to copies; WriteHtml does not put it in the tag.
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

// While the state is 2, a double click no longer opens the properties; CmImageToolEnd sets it back
// to 0.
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
        // Invalidate only marks the area; UpdateWindow has it painted at once, with the tool state
        // already cleared.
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
        // The piece's box is in page coordinates, while the tracker works in the window, so the
        // scroll position is taken off.
        box.Offset(-scroller.XPos(), -scroller.YPos());
    }
    // Strips frame and spacing to find the picture's own lower right corner. A box ending at 230,
    // 170 with BORDER 2, HSPACE 5 and VSPACE 3 gives 223, 165; a picture 100 wide then starts at
    // 123.
    const int right = box.right - BorderOf(fBorder) - SpaceOf(fHSpace);
    const int bottom = box.bottom - BorderOf(fBorder) - SpaceOf(fVSpace);
    // An absent WIDTH or HEIGHT falls back, each on its own, to the size the picture is shown at.
    const int width = Dimension(fWidth) >= 0 ? Dimension(fWidth) : fNaturalWidth;
    const int height = Dimension(fHeight) >= 0 ? Dimension(fHeight) : fNaturalHeight;
    ResizeImage tracker(fView, StatusBar);
    const TSize size = tracker.Track(TRect(right - width, bottom - height, right, bottom));
    if (size.cx == -1 || size.cx == fNaturalWidth || size.cy == fNaturalHeight)
        return;
    fWidth = size.cx;
    fHeight = size.cy;
    // Runs after both fields are stored and before the relayout, so the piece has taken up the new
    // size when the text is measured again.
    fPiece->LoadImage();
    RelayoutParent();
}

int TStorageObjectImage::RunSheet(int firstPage, bool storeDefaults)
{
    // The sheet edits this image directly, so the old values are copied beforehand to tell
    // afterwards what changed. The path must be a real copy, as GetPath answers a pointer to the
    // live string.
    const std::string path = *GetPath();
    const int align = fAlign, border = fBorder, vspace = fVSpace, hspace = fHSpace;
    const int width = fWidth, height = fHeight;
    const int answer = ElementDialogs().RunImagePropertiesSheet(*this, firstPage);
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
    // A changed path needs the picture read again before the layout; that one relayout also covers
    // any numbers changed in the same sheet. With the path unchanged, the text is laid out again
    // only if a compared value differs.
    if (!EqualsNoCase(*GetPath(), path)) {
        // SetText parses into the very parts GetPath points at, so it is given a separate copy.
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

// The image is its own URL through its second base class, so the pointer lives as long as the
// image and must not be deleted on its own.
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
    // For example, 258 is stored as 2 and 256 as 0.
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
// Answers the live string: what a caller changes there goes into the next tag written.
std::string* TStorageObjectImage::GetAlt()
{
    return &fAlt;
}
// Like the other plain setters, this only stores the value. The caller has to ask for the layout,
// which the image commands do themselves.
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
