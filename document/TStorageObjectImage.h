#pragma once
// An inline image (the IMG tag). It sits on an ESC character of a text
// element, which lays it out inside a text line and forwards the image
// commands to it. Its one piece, TMOImage, reads the picture file through the
// image library, keeps the picture to show and its transparency mask, draws
// them with spacing and frame, and at every save puts the picture file into
// the page's folder (copied, or converted to GIF by setting 68).
//
// Attribute values are pixels; -1 means absent and is not written. A value
// below -1 (a damaged page) is treated as absent as well, and every size the
// box is built from is bounded by the image library's largest side, so that
// no page can ask for a box the program cannot allocate.

#include "document/TManipulationObject.h"
#include "document/TStorageObject.h"
#include "document/TURL.h"
#include "platform/Types.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class Group42Image;
class TMOImage;
class TStorageObjectText;
struct TPixelImage;

// The ALIGN codes of an image; 0 (or any other code) writes no ALIGN.
enum TAlignCode : int {
    acNone = 0,
    acTop = 1,
    acMiddle = 2,
    acBottom = 3,
    acLeft = 4,
    acRight = 5,
    acTextTop = 6,
    acAbsMiddle = 7,
    acBaseline = 8,
    acAbsBottom = 9,
};

// One entry of the image's context menu: command 0 is a separator.
struct TImageMenuItem {
    int command;
    const char* text;
};

class TStorageObjectImage : public TStorageObject, public TURL
{
  public:
    // The pages of the properties sheet, in the order the caller wants them.
    enum TSheetPage : int { spLayoutFirst = 0, spImageFirst = 1 };

    // Commands of the context menu and of the resize command.
    static constexpr int kCmEditImageProperties = 10354;
    static constexpr int kCmResize = 103;
    static constexpr int kCmDeleteImage = 10415;

    // A new image with every attribute absent and an empty SRC, inside parent.
    TStorageObjectImage(TStorageObjectText* parent, TViewServices* view);
    // A copy of source with no parent yet: the SRC and every field, not the
    // extra attributes; its piece reads the picture again on first use. A
    // copy of the page counter made for a view counts as a counter there, so
    // that its deletion leaves the view's count right.
    TStorageObjectImage(const TStorageObjectImage& source, TViewServices* view);
    // Lowers the view's counter count when this is the page counter.
    ~TStorageObjectImage() override;

    TElementKind GetKind() override;
    // Puts the picture beside the page first (which may re-point the SRC),
    // then the IMG tag; answers the column.
    int WriteHtml(std::ostream& out, const std::string& pageFolder, int& column) override;
    // The text layout places and sizes the box; nothing to do here.
    int Layout(int left, int right) override;
    // lineDC is the off-screen surface of the text line holding the image,
    // its current position the x at which the image falls; lineRect is the
    // line in page coordinates (only its top-left corner is used). Leaves
    // the black pen selected in lineDC.
    void Paint(TDC& lineDC, const TRect& lineRect) override;
    // The whole box: picture, spacing and frame.
    TSize GetExtent() override;
    // The page counter moves its count from the old view to the new one.
    int SetView(TViewServices* view) override;
    int MouseMove(unsigned flags, const TPoint& p) override;
    // Opens the properties unless an image tool is active.
    int LButtonDblClk(unsigned flags, const TPoint& p) override;
    // Selects the parent text and makes the image its selected child.
    int LButtonDown(unsigned flags, const TPoint& p) override;
    // The same selection, then the context menu at p (page coordinates).
    int RButtonDown(unsigned flags, const TPoint& p) override;

    // Each ALIGN command stores its code and lays the parent text out again.
    void CmImageAlignAbsBottom() override;
    void CmImageAlignAbsMiddle() override;
    void CmImageLayout() override;
    void CmImageFormat() override;
    void CmImageAlignBaseline() override;
    void CmImageAlignBottom() override;
    // The properties sheet with the Image page first; does not store the
    // defaults of new images.
    void CmChangeImage() override;
    void CmImageAlignLeft() override;
    void CmImageAlignMiddle() override;
    void CmImageAlignDefault() override;
    void CmImageModeOne() override;
    void CmImageModeTwo() override;
    void CmImageAlignRight() override;
    void CmImageAlignTextTop() override;
    void CmImageAlignTop() override;
    // The rubber-band resize; the new size is taken only when both
    // dimensions changed.
    void CmImageResize() override;
    void CmImageNoOp() override;
    void CmImageToolA() override;
    void CmImageToolB() override;
    void CmImageToolC() override;
    void CmImageToolD() override;
    void CmImageToolE() override;
    void CmImageToolF() override;
    void CmImageToolEnd() override;
    // The properties sheet with the Layout page first. OK stores ALIGN,
    // BORDER, VSPACE and HSPACE as the defaults of the next image and lays
    // the image out again as far as the change needs; answers true on OK.
    bool EditProperties() override;
    TStorageObjectImage* AsImage(TStorageObject* e) override
    {
        return e == this ? this : TStorageObject::AsImage(e);
    }

    // Own operations. Every setter stores its argument and answers 1.
    virtual TURL* GetUrl();
    // 0 in no link, 1 inside a named target, 2 inside a link.
    virtual int IsLinked();
    // Keeps the low byte.
    virtual int SetLinked(int linked);
    virtual int GetImageMode();
    virtual int GetAlign();
    virtual int GetBorder();
    virtual int GetWidth();
    virtual int GetHeight();
    virtual int GetVSpace();
    virtual int GetHSpace();
    // The size the picture is shown at, stored by every size query of the piece.
    virtual int GetNaturalHeight();
    virtual int GetNaturalWidth();
    virtual TSize GetNaturalSize();
    virtual std::string* GetAlt();
    // Whether an empty ALT is written as ALT = "": a page that gave its
    // picture an empty alternative text (a picture that says nothing) keeps
    // it, which an absent ALT would not.
    bool GetEmptyAltKept() const { return fEmptyAltKept; }
    void SetEmptyAltKept(bool kept) { fEmptyAltKept = kept; }
    virtual int SetImageMode(int mode);
    virtual int SetAlign(int align);
    virtual int SetBorder(int border);
    virtual int SetWidth(int width);
    virtual int SetHeight(int height);
    virtual int SetVSpace(int space);
    virtual int SetHSpace(int space);
    virtual int SetNaturalHeight(int height);
    virtual int SetNaturalWidth(int width);
    virtual int SetNaturalSize(const TSize& size);
    // Any value but -1 means ISMAP is present.
    virtual int GetIsMap();
    virtual int SetIsMap(int isMap);
    virtual int ImageFalseQuery() { return 0; }
    virtual int ImageTrueQuery() { return 1; }
    // 2 while an image tool is active, else 0.
    virtual int GetToolState();
    // Asked by the text element before it deletes the image; answers 0.
    virtual int PrepareDelete();

    // The piece, never null.
    TMOImage* GetPiece() { return fPiece; }
    int GetSpare() const { return fSpare; }
    void SetSpare(int spare) { fSpare = spare; }
    int GetToolPoint() const { return fToolPoint; }

    // True when the SRC, as text relative to no folder, is the "Counter"
    // setting (case ignored): the page counter.
    bool IsPageCounter() const;
    // The folder the SRC is made full against: the page's own folder.
    std::string BaseFolder();

    // The items of the context menu (TElementMenus.h), in order.
    static std::vector<TImageMenuItem> ContextMenuItems();

  private:
    // The sheet; on OK the SRC is parsed again when its path changed and the
    // parent text is laid out again as the change needs.
    int RunSheet(int firstPage, bool storeDefaults);
    void SetAlignAndRelayout(int align);
    // Asks the parent text's container to lay the parent text out again.
    void RelayoutParent();

    int fToolPoint = -1;
    int fImageMode = -1;
    int fAlign = -1;
    int fBorder = -1;
    int fWidth = -1;
    int fHeight = -1;
    int fVSpace = -1;
    int fHSpace = -1;
    int fNaturalWidth = 0;
    int fNaturalHeight = 0;
    unsigned char fLinked = 0;
    std::string fAlt;
    bool fEmptyAltKept = false;
    int fIsMap = -1;
    int fToolState = 0;
    int fSpare = 0;
    TMOImage* fPiece; // owned through the piece list
};

// The piece and the resize tracker have headers of their own.
#include "document/ResizeImage.h"
#include "document/TMOImage.h"
