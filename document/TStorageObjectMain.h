#pragma once
// The root of a page's element tree. It holds the page's own properties (the
// seven colours, the title, the rest of the head as text, the BODY attributes
// no other property models, the background picture and, without a view, the
// page's path), writes the HTML skeleton around its children, lays the page
// out as one vertical flow between the margins, paints the children that meet
// the painted area, runs the page-colour commands and puts the background
// picture beside a saved page.
//
// The editing view owns one; the linked-page generator makes more without a
// view, which are only filled and written.

#include "document/TSOLayout.h"
#include "platform/CodePage1252.h"
#include "platform/TPixelImage.h"

#include <cstddef>
#include <memory>
#include <string>

class Group42Image;
class TMOTail;
class TURL;

class TStorageObjectMain : public TSOLayout
{
  public:
    // The colours the writer leaves out: they are what a browser assumes, so
    // a page that sets none is shown in them.
    static constexpr COLORREF kDefaultBackgroundColor = RGB(255, 255, 255);
    static constexpr COLORREF kDefaultTextColor = RGB(0, 0, 0);
    static constexpr COLORREF kDefaultLinkColor = RGB(0, 0, 255);
    static constexpr COLORREF kDefaultVisitedLinkColor = RGB(255, 0, 255);
    static constexpr COLORREF kDefaultActiveLinkColor = RGB(255, 0, 0);
    // The background setting's own default, from the time when browsers
    // showed a page without BGCOLOR in light grey. Every settings file the
    // program saved holds it unless the user changed the value, so it keeps
    // its meaning: a new page sets no colour of its own.
    static constexpr COLORREF kSettingsDefaultBackgroundColor = RGB(192, 192, 192);

    // parent is null for a page root; the colours come from the settings.
    // Makes the three margin strips and the tail; the selection starts on
    // the page root itself.
    TStorageObjectMain(TStorageObject* parent, TViewServices* view);
    ~TStorageObjectMain() override;

    TElementKind GetKind() override;
    // The whole page: document type, HTML, HEAD, BODY with its attributes, the
    // children, the page-password comment. pageFolder is the folder of the
    // page being written with a trailing '/'; the background picture is put
    // there first.
    int WriteHtml(std::ostream& out, const std::string& pageFolder, int& column) override;
    // The page between left and right: the children one below the other from
    // the top margin, then the margin strips, the tail and the page extent.
    int Layout(int left, int right) override;
    // clip is in page coordinates.
    void Paint(TDC& dc, const TRect& clip) override;
    // The BODY attributes.
    std::string* GetExtraAttributes() override;
    const std::string* FindExtraAttributes() override;
    COLORREF GetBackgroundColor() override;
    COLORREF GetTextColor() override;
    COLORREF GetLinkColor() override;
    COLORREF GetVisitedLinkColor() override;
    COLORREF GetActiveLinkColor() override;
    COLORREF GetBlinkColor() override;
    int GetShowBackground() override;
    const TPixelImage* GetBackgroundBitmap() override;
    // Selects the page itself, so that new elements are appended to the page.
    void Select() override;
    int ShiftFollowing(TStorageObject* child, int dx, int dy) override;
    TStorageObjectMain* AsMain(TStorageObject* e) override
    {
        return e == this ? this : TStorageObject::AsMain(e);
    }

    // Copies or converts the background picture into pageFolder and re-points
    // the link at the file there, but only when that file was really written.
    virtual void CopyBackgroundImage(const std::string& pageFolder);
    virtual COLORREF GetTargetColor();
    // A change under a loaded picture builds the background again, so that
    // its transparent parts show the new colour.
    virtual int SetBackgroundColor(COLORREF color);
    // The page named its background colour in the file it was read from: the
    // writer names it again even where it is the default, so that a page
    // keeps the BODY it came with.
    void KeepBackgroundColorNamed() { fBackgroundColorNamed = true; }
    virtual int SetTextColor(COLORREF color);
    virtual int SetLinkColor(COLORREF color);
    virtual int SetVisitedLinkColor(COLORREF color);
    virtual int SetActiveLinkColor(COLORREF color);
    virtual int SetBlinkColor(COLORREF color);
    virtual int SetTargetColor(COLORREF color);
    // The colours a page read from a file has are those its BODY gives: from
    // this call on, the writer writes exactly the BODY colours that were set
    // (by the reader, a colour command or a setter), whatever their value,
    // and no other, so that a colour the page left to the browser stays so.
    // A page made in the program writes each colour that differs from the
    // browser's default instead.
    void TakeColorsFromPage();
    bool TakesColorsFromPage() const { return fColorsFromPage; }

    // The encoding the page's file is in. The model holds code page 1252;
    // the writer encodes what it writes accordingly, so that a page saved
    // stays in the encoding it came in and its charset declaration true.
    // byteOrderMark: the file starts with the UTF-8 byte-order mark.
    void SetEncoding(TTextEncoding encoding, bool byteOrderMark);
    TTextEncoding GetEncoding() const { return fEncoding; }
    bool HasByteOrderMark() const { return fByteOrderMark; }

    // The page's strings and link, owned by the page root; callers may change
    // them in place.
    virtual std::string* GetTitle();
    virtual std::string* GetHeadText();
    virtual TURL* GetBackgroundUrl();
    virtual std::string* GetDocumentPath();
    // The attribute text of the page's HTML tag as the reader met it (LANG,
    // DIR, ...), written back in that tag; empty for a page made here.
    std::string* GetHtmlAttributes() { return &fHtmlAttributes; }
    virtual int SetShowBackground(int show);
    // The colour dialog starting at *color with the 16 custom colours of
    // custom (the dialog's changes to them stay there) under caption. OK
    // stores the colour, marks the page modified and answers true.
    virtual bool ChooseColor(COLORREF custom[16], COLORREF* color, const char* caption);
    virtual void CmBackgroundColor();
    virtual void CmTextColor();
    virtual void CmLinkColor();
    virtual void CmVisitedLinkColor();
    virtual void CmActiveLinkColor();
    virtual void CmTargetColor();
    virtual void CmBlinkColor();
    // Loads the picture the background link names and builds the bitmap the
    // pieces tile; a picture that cannot be had is reported (with a view) and
    // hides the background.
    virtual void BuildBackground();

    // Reads the picture file at path. True when it holds a whole picture of a
    // known, non-zero size, which is then the loaded picture; false leaves no
    // picture loaded once the file could be opened.
    bool LoadBackgroundImage(const char* path);

    // The loaded picture, or null.
    Group42Image* GetBackgroundImage() { return fBackgroundImage.get(); }
    TMOTail* GetTail() { return fTail; }
    // The top, left and right margin strips, in this order.
    TManipulationObject* GetMarginStrip(int index);

    // The page-password comment for the companion file of the page at
    // pagePath (its extension becomes "psw"): empty when the file is missing
    // or holds neither question nor answer. A question or an answer that
    // holds a double quote, a backslash or "--" cannot stand in the comment:
    // refused is true then, and the comment is empty.
    static std::string PasswordComment(const std::string& pagePath, bool& refused);
    // The most characters of a question and of an answer that the companion
    // file keeps: the page-password dialog stores and reads up to them, and
    // the comment reads up to them, so both show the same texts.
    static constexpr std::size_t kPasswordQuestionLimit = 1022;
    static constexpr std::size_t kPasswordAnswerLimit = 254;

  private:
    // The path of the page: the view's document, else fDocumentPath.
    std::string PagePath();
    void WritePasswordComment(std::ostream& out);
    void Repaint(bool erase);
    // The five colours BODY may set, as bits of fColorsGiven.
    enum TBodyColor : unsigned {
        bcBackground = 1,
        bcText = 2,
        bcLink = 4,
        bcVisitedLink = 8,
        bcActiveLink = 16,
    };
    void WriteBodyColors(std::ostream& out);
    // The page as WriteHtml describes it, in code page 1252.
    int WritePage(std::ostream& out, const std::string& pageFolder, int& column);
    // The colour command shared by all seven: true when the user chose OK.
    bool RunColorCommand(int customArrayId, COLORREF* color, const char* caption);

    COLORREF fBackgroundColor;
    COLORREF fTextColor;
    COLORREF fLinkColor;
    COLORREF fVisitedLinkColor;
    COLORREF fActiveLinkColor;
    COLORREF fBlinkColor;
    COLORREF fTargetColor;
    // The BODY colours (TBodyColor bits) the page was given, and whether only
    // those are written (TakeColorsFromPage).
    unsigned fColorsGiven = 0;
    bool fColorsFromPage = false;
    TTextEncoding fEncoding = TTextEncoding::CodePage1252;
    bool fByteOrderMark = false;
    std::unique_ptr<std::string> fTitle;
    std::unique_ptr<std::string> fHeadText;
    std::unique_ptr<std::string> fBodyAttributes;
    std::string fHtmlAttributes;
    std::unique_ptr<TURL> fBackgroundUrl;
    std::unique_ptr<Group42Image> fBackgroundImage;
    // The bitmap the pieces tile; null while none is built.
    std::unique_ptr<TPixelImage> fBackgroundBitmap;
    int fShowBackground = 0;
    bool fBackgroundColorNamed = false;
    TMOTail* fTail; // owned
    std::unique_ptr<std::string> fDocumentPath;
};
