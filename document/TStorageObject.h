#pragma once
// The base of every element of a page. It fixes the virtual contract through
// which the view, the reader, the clipboard jar and the dialogs act on any
// element without knowing its class, and implements what every element
// shares: the tree, the tree-wide walks, selection, keyboard navigation, the
// attribute escaper and the descriptions.
//
// An operation that a class does not support answers 0 or null or does
// nothing; callers test the answer, not the class. The link commands are the
// exception: they show a warning.
//
// Elements reach their page's view only through the view's services. An
// element built without a view is never painted, selected or laid out.

#include "document/TChRect.h"
#include "platform/CodePage1252.h"
#include "platform/Types.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class TDC;
struct TPixelImage;
class TManipulationObject;
class TMOText;
class TSOLayout;
class TStorageObjectAnchor;
class TStorageObjectEOL;
class TStorageObjectForm;
class TStorageObjectHR;
class TStorageObjectImage;
class TStorageObjectInput;
class TStorageObjectList;
class TStorageObjectListItem;
class TStorageObjectMain;
class TStorageObjectText;
class TStorageObjectVerbatim;
class TAppServices;
class TViewServices;

// The answers of TStorageObject::GetKind. No class answers any other code.
enum TElementKind : int {
    ekElement = 0,
    ekHR = 1,
    ekText = 2,
    ekList = 3,
    ekListItem = 4,
    ekForm = 5,
    ekInput = 6,
    ekImage = 14,
    ekEOL = 15,
    ekAnchor = 16,
    ekMain = 18,
};

class TStorageObject
{
  public:
    using TChildren = std::vector<TStorageObject*>;
    using TPieces = std::vector<TManipulationObject*>;

    TStorageObject(TStorageObject* parent, TViewServices* view);
    TStorageObject(const TStorageObject&) = delete;
    TStorageObject& operator=(const TStorageObject&) = delete;

    // Deletes the extra attributes, then every child in array order, then
    // every piece. A child that is to outlive its parent is taken out first.
    virtual ~TStorageObject();

    // Structure, writing and layout.
    virtual TElementKind GetKind();
    // Each writer adds what it writes to column and answers the new column.
    virtual int WriteHtml(std::ostream& out, const std::string& pageFolder, int& column);
    virtual int WritePlainText(std::ostream& out, int& column);
    // Attribute text with the characters 161 to 255 as entities (as they
    // stand in a page of a charset the program does not decode, where they
    // are that page's bytes) and the four markup characters as references,
    // but a reference that the reader kept as written (KeptReferenceLength)
    // as it stands; the answer is the column after it.
    virtual int WriteEscaped(std::ostream& out, const std::string& text, int& column);
    virtual int Layout(int left, int right);
    virtual int CursorInRect(const TRect& r);
    virtual int CursorAtPoint(const TPoint& p);
    // Marks the page modified, asks for a new layout and repaints the view.
    virtual void Refresh(int erase);
    virtual void SetModified();
    virtual int GetSelStart();
    virtual int GetSelEnd();
    virtual TViewServices* GetView();
    virtual int SetView(TViewServices* view);
    virtual TStorageObject* GetParent();
    virtual int GetBottom();
    virtual int GetTop();
    virtual int GetContentBottom();
    virtual int GetContentTop();
    virtual int SetParent(TStorageObject* parent);
    virtual void Paint(TDC& dc, const TRect& clip);
    virtual TChildren& GetChildren();
    virtual TPieces& GetManipulationObjects();
    // The attributes the element keeps as the page wrote them, beyond those
    // it knows, to be read or changed: made (empty) the first time, as most
    // elements keep none.
    virtual std::string* GetExtraAttributes();
    // The same only to read: null while the element has none made, so that
    // a reader or writer asking of every element makes nothing.
    virtual const std::string* FindExtraAttributes();
    // Whether the element keeps any extra attribute text.
    bool HasExtraAttributes()
    {
        const std::string* extra = FindExtraAttributes();
        return extra != nullptr && !extra->empty();
    }
    virtual bool ContainsPoint(const TPoint& p);
    virtual bool IntersectsRect(const TRect& r);
    virtual void ResetLayout();
    virtual TStorageObjectMain* GetRoot();

    // Page colours: only the page root answers its own; ask them of it.
    virtual COLORREF GetBackgroundColor();
    virtual COLORREF GetTextColor();
    virtual COLORREF GetLinkColor();
    virtual COLORREF GetVisitedLinkColor();
    virtual COLORREF GetActiveLinkColor();
    virtual COLORREF GetBlinkColor();
    // The background picture as the pieces tile it: only the page root
    // answers; 0 and null elsewhere.
    virtual int GetShowBackground();
    virtual const TPixelImage* GetBackgroundBitmap();

    // Geometry, selection and flags.
    virtual TSize GetExtent();
    virtual void Select();
    virtual void RestoreCaret();
    virtual void Deselect();
    virtual int SetRect(int left, int top, int right, int bottom);
    virtual TRect GetRect();
    // Removes the frame of an element that is not current, draws the frame of
    // the current one and shows its description in the status bar.
    virtual void DrawSelection(TDC& dc, TStorageObject* current);
    // Whether an element other than current (which may be null) shows as
    // selected, in any view.
    static bool IsAnySelectedBut(const TStorageObject* current);
    virtual TSOLayout* GetForm();
    virtual int SetForm(TSOLayout* form);
    virtual int IsCentered();
    virtual int SetCentered(int centered);
    // The attribute text of the CENTER tag the reader found around the
    // element, written back in the element's CENTER tag while it is centred;
    // empty for none.
    const std::string& GetCenterAttributes() const;
    void SetCenterAttributes(const std::string& attributes);
    // "<CENTER>", with the kept attribute text when there is one.
    void WriteCenterTag(std::ostream& out) const;
    // The reader found the element inside the same CENTER as the element
    // made just before it. While the two stand side by side in their
    // container, both centred alike, they share one CENTER pair, as the page
    // had it; elements made in the program write a pair each.
    void SetJoinsCenter(bool joins);
    bool JoinsCenter() const;
    // Whether nothing may be written after the element: its last text runs
    // to the end of the page, as a PLAINTEXT's does, so that a browser would
    // show as text whatever came after it, end tags too.
    virtual bool EndsPage() const;
    // Whether the element writes a CENTER pair of its own while centred.
    virtual bool WritesCenterTags();
    // Whether a CENTER pair shared by the elements on both sides of this
    // one runs on across it: it stood inside that CENTER in the page read.
    virtual bool PassesCenterThrough();
    // The CENTER start / end tag of a centred element, left out where it
    // shares the pair with the element before / after it.
    void WriteCenterStart(std::ostream& out) const;
    void WriteCenterEnd(std::ostream& out) const;
    // Writes the children in order, each knowing whether it shares a CENTER
    // pair with its neighbours.
    void WriteChildrenHtml(std::ostream& out, const std::string& pageFolder, int& column);
    virtual void Offset(int dx, int dy);
    virtual int MoveBoxTo(int x, int y);
    virtual int MoveBoxToPoint(const TPoint& p);
    virtual int SetBoxRect(const TRect& r);
    virtual int SetBoxSize(int cx, int cy);
    virtual int SetBoxSizeOf(const TSize& size);
    virtual bool FindNext(const std::string& findText, unsigned flags);
    virtual bool Replace(const std::string& findText, const std::string& replacement,
                         unsigned flags);
    virtual bool ReplaceAll(const std::string& findText, const std::string& replacement,
                            unsigned flags);
    virtual bool IsEffectivelyCentered();
    virtual int GetLineOffset();
    virtual int SetLineOffset(int offset);
    virtual int GetNoFrame();
    virtual int SetNoFrame(int noFrame);
    // buffer := format with the element's description in place of its "%s";
    // an element without a description (or with an unknown sub-kind) gives
    // the empty text, without the format. Answers 1.
    virtual int Describe(std::string& buffer, const std::string& format);
    virtual void ShowContextMenu(const TPoint* p);
    // The spelling word walk: the next word into buffer, or 0 when none is left.
    virtual bool NextWord(std::string& buffer);
    virtual void SetSpellPos(int pos);
    virtual bool IsSelectionBold();
    virtual bool IsSelectionItalic();
    // 1 when this element is e or lies inside it.
    virtual bool IsWithin(TStorageObject* e);

    // Checked downcasts of any element (not necessarily this one); null when
    // it is not of that class or is null. The base asks e itself; each element
    // class overrides its own to answer e when e is this object, as in
    //   TStorageObjectText* AsText(TStorageObject* e) override
    //   { return e == this ? this : TStorageObject::AsText(e); }
    virtual TStorageObjectAnchor* AsAnchor(TStorageObject* e);
    virtual TStorageObjectEOL* AsEOL(TStorageObject* e);
    virtual TStorageObjectForm* AsForm(TStorageObject* e);
    virtual TStorageObjectHR* AsHR(TStorageObject* e);
    virtual TStorageObjectImage* AsImage(TStorageObject* e);
    virtual TStorageObjectInput* AsInput(TStorageObject* e);
    virtual TStorageObjectListItem* AsListItem(TStorageObject* e);
    virtual TStorageObjectList* AsList(TStorageObject* e);
    virtual TStorageObjectMain* AsMain(TStorageObject* e);
    virtual TStorageObjectText* AsText(TStorageObject* e);
    virtual TStorageObjectVerbatim* AsVerbatim(TStorageObject* e);
    // The layout containers; asked for every element a layout meets.
    virtual TSOLayout* AsLayout(TStorageObject* e);
    // Asks the piece (TManipulationObject::AsMOText).
    virtual TMOText* AsMOText(TManipulationObject* piece);
    virtual TAppServices* GetApp();

    // Events and centring.
    virtual void ToggleCenter();
    virtual int MouseMove(unsigned flags, const TPoint& p);
    virtual int LButtonDblClk(unsigned flags, const TPoint& p);
    virtual int LButtonDown(unsigned flags, const TPoint& p);
    // Ends a move of an element: drops the moved element by the drop rules.
    virtual int LButtonUp(unsigned flags, const TPoint& p);
    virtual int RButtonDblClk(unsigned flags, const TPoint& p);
    virtual int RButtonDown(unsigned flags, const TPoint& p);
    virtual int RButtonUp(unsigned flags, const TPoint& p);

    // Commands forwarded by the view to the selected element; the base does nothing.
    virtual void CmBlink() {}
    virtual void CmBlinkOff() {}
    virtual void CmAddressBlock() {}
    virtual void CmFormatWholeElement() {}
    virtual void Cm12Point() {}
    virtual void CmMonospace() {}
    virtual void CmIndent() {}
    virtual void CmBold() {}
    virtual void CmBoldOff() {}
    virtual void CmCode() {}
    virtual void CmCodeOff() {}
    virtual void CmDfn() {}
    virtual void CmDfnOff() {}
    virtual void CmEm() {}
    virtual void CmEmOff() {}
    virtual void CmTt() {}
    virtual void CmTtOff() {}
    virtual void CmItalic() {}
    virtual void CmItalicOff() {}
    virtual void CmKbd() {}
    virtual void CmKbdOff() {}
    virtual void CmSamp() {}
    virtual void CmSampOff() {}
    virtual void CmStrong() {}
    virtual void CmStrongOff() {}
    virtual void CmCite() {}
    virtual void CmCiteOff() {}
    virtual void CmUnderline() {}
    virtual void CmUnderlineOff() {}
    virtual void CmVar() {}
    virtual void CmVarOff() {}
    virtual void CmSetFontSize() {}
    virtual void CmSetBackgroundImage() {}
    virtual void CmSpareFormat() {}
    virtual void CmCombineStylesOn() {}
    virtual void CmCombineStylesOff() {}
    virtual void CmPlain() {}
    virtual void CmCreateHyperlink() {}
    virtual void CmStartParagraph() {}
    virtual void CmHeading1() {}
    virtual void CmHeading2() {}
    virtual void CmHeading3() {}
    virtual void CmHeading4() {}
    virtual void CmHeading5() {}
    virtual void CmHeading6() {}
    virtual void CmHeaderToPlain() {}
    virtual void NoOpCommandA() {}
    virtual void NoOpCommandB() {}
    virtual void NoOpCommandC() {}
    virtual void NoOpCommandD() {}
    virtual void CmUnorderedList() {}
    virtual void CmOrderedList() {}
    virtual void CmDefinitionList() {}
    virtual void CmDeleteObject() {}
    virtual void CmImageAlignAbsBottom() {}
    virtual void CmImageAlignAbsMiddle() {}
    virtual void CmImageLayout() {}
    virtual void CmImageFormat() {}
    virtual void CmImageAlignBaseline() {}
    virtual void CmImageAlignBottom() {}
    virtual void CmChangeImage() {}
    virtual void CmImageAlignLeft() {}
    virtual void CmImageAlignMiddle() {}
    virtual void CmImageAlignDefault() {}
    virtual void CmImageModeOne() {}
    virtual void CmImageModeTwo() {}
    virtual void CmImageAlignRight() {}
    virtual void CmImageAlignTextTop() {}
    virtual void CmImageAlignTop() {}
    virtual void CmImageResize() {}
    virtual void CmImageNoOp() {}
    virtual void CmImageToolA() {}
    virtual void CmImageToolB() {}
    virtual void CmImageToolC() {}
    virtual void CmImageToolD() {}
    virtual void CmImageToolE() {}
    virtual void CmImageToolF() {}
    virtual void CmImageToolEnd() {}
    virtual void CmListItemDD() {}
    virtual void CmListItemLI() {}
    virtual void CmListItemDT() {}

    // 0: the element has no property dialog.
    virtual bool EditProperties();
    virtual void CmPaste() {}
    virtual void CmCopy() {}
    virtual void CmCut() {}
    // Arrow keys move the selection between elements; Ctrl+Home and Ctrl+End scroll.
    virtual void KeyDown(unsigned key);
    virtual void Char(unsigned character, unsigned repeatCount, unsigned flags);
    // Records this element in the application as the element being moved.
    virtual int BeginMove();
    // The link commands warn on elements that cannot take links.
    virtual void CmCreateTarget();
    virtual void CmLinkWithinPage();
    virtual void CmLinkToPage();
    virtual void CmLinkToUrl();
    virtual void CmLinkToEmail();
    virtual void CmUnlink();

    // What chooses the description among several of a kind: the paragraph
    // kind of a text, the list kind of a list, the item kind of a list item,
    // the input type of a form input; 0 for every other element.
    virtual int GetDescriptionSubKind();

    // The description text of a kind and sub-kind (the text in place of the
    // "%s" of Describe), empty when there is none.
    static std::string DescriptionText(int kind, int subKind);
    // The entity written for a character code 161 to 255 (empty for others).
    static const char* LatinEntity(unsigned char c);
    // The reference written for one of the four markup characters " & < >,
    // nullptr for every other character. A writer adds its length to the
    // column.
    static const char* MarkupReference(char c);
    // The encoding of the page being written: the page root's for the time
    // its writer runs (a page written inside it brings its own and puts the
    // outer one back), code page 1252 otherwise.
    static TTextEncoding WritingEncoding();
    static void SetWritingEncoding(TTextEncoding encoding);
    // Whether the writers put the characters 161 to 255 out as the page's
    // own bytes rather than as entities, whatever the settings say: set for
    // the time a code page 1252 page is written again because its entities
    // left it reading back as UTF-8 (TStorageObjectMain::WriteHtml).
    static bool WritesLatinBytes();
    static void SetWritesLatinBytes(bool bytes);
    // The link a list writes around itself, for the time its items are
    // written (TStorageObjectList::WriteHtml): the links of their text to
    // that place are written by that one tag, not by tags of their own.
    // Null at every other time.
    static TStorageObjectAnchor* LinkWrittenAround();
    static void SetLinkWrittenAround(TStorageObjectAnchor* link);
    // The string ids of the two link warnings and their captions.
    static constexpr int kTargetWarningString = 34;
    static constexpr int kUnlinkWarningString = 35;

    // The page root of this element's view, null without a view or a root.
    TSOLayout* FindPageRoot();
    // The page root of a view as a container: the element without a parent
    // that is the object the view's GetRoot answers; null when there is none.
    static TSOLayout* RootOfView(TViewServices* view);

  protected:
    void ShowLinkWarning(int stringId, const char* caption);

    TStorageObject* fParent;
    TViewServices* fView;
    std::unique_ptr<std::string> fExtraAttributes; // null for none made
    TChildren fChildren;
    TPieces fManipulationObjects;
    TChRect fRect;
    // A page holds elements by the ten thousand: the pointers first, then
    // the numbers, the flags last, so that no field leaves a hole and a
    // derived class's first numbers fill what the flags leave of a word.
    TSOLayout* fForm = nullptr;
    std::unique_ptr<std::string> fCenterAttributes; // null for none
    int fNoFrame = 0;
    int fSelected = 0;
    int fCentered = 0;
    int fLineOffset = 0;
    int fSearchPos = 0;
    int fSpellPos = 0;
    // Where the element stands among those made without a parent, or -1:
    // a page's elements come and go by the hundred thousand, and each must
    // leave that list without a search through it.
    int fParentlessAt = -1;
    bool fJoinsCenter = false;
    // Set only while the container writes the element: it shares its CENTER
    // pair with the element before it / after it.
    bool fCenterOpenBefore = false;
    bool fCenterOpenAfter = false;
};
