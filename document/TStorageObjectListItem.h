#pragma once
// An item of a list: LI in an ordered or unordered list, DT or DD in a
// definition list. It holds texts and nested lists, laid out right of its
// marker. Piece 0 is the marker (TMOListItem), which fills the marker column
// for the item's whole height; while the item has no children a piece 1
// covers its empty content area.

#include "document/TManipulationObject.h"
#include "document/TSOLayout.h"
#include "document/TStorageObjectList.h"

#include <iosfwd>
#include <string>

class TMOListItem;

class TStorageObjectListItem : public TSOLayout
{
  public:
    // An LI without TYPE or VALUE, number 1, marker style -1 until a list lays
    // it out; makes the marker.
    TStorageObjectListItem(TStorageObject* parent, TViewServices* view);
    ~TStorageObjectListItem() override;

    TElementKind GetKind() override;
    // "\n  <LI" (DD, DT) with TYPE, VALUE and the extra attributes, ">", the
    // children, and the closing tag when "Close LI" (setting 57) is on;
    // inside a CENTER block when centred. The column is 0 before the
    // children and after the item.
    int WriteHtml(std::ostream& out, const std::string& pageFolder, int& column) override;
    bool WritesCenterTags() override { return true; }
    // The marker at the left edge, the children right of it, the item at
    // least one marker high.
    int Layout(int left, int right) override;
    // Top, top, bottom and bottom of the marker box.
    int GetBottom() override;
    int GetTop() override;
    int GetContentBottom() override;
    int GetContentTop() override;
    // The widest child by the item's height: its children's heights, and at
    // least its marker's (an empty item is one marker high).
    TSize GetExtent() override;
    // With no child under the point: the list's properties, the selection,
    // the context menu 16 (p in page coordinates). Answer 1.
    int LButtonDblClk(unsigned flags, const TPoint& p) override;
    int LButtonDown(unsigned flags, const TPoint& p) override;
    int RButtonDown(unsigned flags, const TPoint& p) override;
    // DD and DT only in a definition list, LI only in an OL or UL.
    void CmListItemDD() override;
    void CmListItemLI() override;
    void CmListItemDT() override;
    // The parent list's properties; answers false in every case.
    bool EditProperties() override;
    // A DD item's content starts three "List Margin"s right of its left edge,
    // any other right of its marker.
    int GetChildLeft() override;
    // The container's shift, then every piece grows by (dx, dy).
    int ShiftFollowing(TStorageObject* child, int dx, int dy) override;
    int GetDescriptionSubKind() override;
    TStorageObjectListItem* AsListItem(TStorageObject* e) override
    {
        return e == this ? this : TStorageObject::AsListItem(e);
    }

    virtual int GetItemKind();
    virtual int GetNumber();
    // The parent list's kind; outside a list 3 for DD and DT, -1 for LI.
    virtual int GetListKind();
    virtual int GetType();
    virtual int GetValue();
    virtual int GetMarkerStyle();
    virtual int SetItemKind(int kind);
    virtual int SetNumber(int number);
    virtual int SetType(int type);
    virtual int SetValue(int value);
    virtual int SetMarkerStyle(int style);

    TMOListItem* GetMarker();
    // How far below the item's top its first line stands, in pixels: the
    // space a paragraph that opens the item keeps above it. The marker is
    // drawn beside that line, as browsers draw it.
    int GetMarkerDrop();

    // The item was read inside a link that stood around it in its list
    // ("<UL><A HREF=x><LI>...</LI></A>"), which a browser shows on its marker
    // too. While every character of its text is still linked to that one
    // place, it is written so again (with its end tag, which the link needs).
    bool IsReadInsideLink() const { return fReadInsideLink; }
    void SetReadInsideLink(bool inside) { fReadInsideLink = inside; }
    // The page left a heading open in the item up to the items after it,
    // which a browser puts into that heading. Its end tag, which would end
    // the heading, is left to the next item, as the page left it.
    bool EndsAtNextItem() const { return fEndsAtNextItem; }
    void SetEndsAtNextItem(bool ends) { fEndsAtNextItem = ends; }

  private:
    int fType = -1;
    int fValue = -1;
    int fItemKind = ikLI;
    int fMarkerStyle = -1;
    int fNumber = 1;
    bool fReadInsideLink = false;
    bool fEndsAtNextItem = false;
};

// The marker of a list item: a bullet, a square, a letter, a roman numeral or
// a number with a full stop. Its first measure gives the marker's own size;
// the item's layout then makes it fill the marker column. Markers are not
// printed.
class TMOListItem : public TManipulationObject
{
  public:
    TMOListItem(TStorageObjectListItem* item, TViewServices* view);
    ~TMOListItem() override;

    void Paint(TDC& dc) override;
    // Draws nothing.
    void PaintToPrinter(TDC& dc) override;
    int GetKind() override;
    TSize GetSize() override;
    // In an OL the marker text in the base font; elsewhere a square as high
    // as a blank of the system's fixed font.
    int Measure() override;
    // The marker has no baseline: ignores it and answers 1.
    int SetBaseline(int baseline) override;

    // The marker's text without the full stop: the letter (4, 5), the roman
    // numeral (6, 7) or the decimal number of number for a marker style.
    static std::string MarkerText(int style, int number);
    // The letter of n: 'A' + (n - 1) mod 26, the arithmetic in unsigned 32
    // bits (so 0 gives 'V'); lower case unless upper.
    static char Letter(int n, bool upper);
    // Only numbers of a magnitude below this are shown as roman numerals; a
    // larger one would make a marker of thousands of letters.
    static constexpr int kRomanLimit = 100000;

  private:
    friend class TListMarkerTest;
    // out := the roman numeral of value ("0" appended for 0, "-" alone for
    // any negative value). Answers 1, 0 when out is null.
    static int FormatRoman(int value, std::string* out, bool upper);

    TStorageObjectListItem* fItem; // the item marked; not owned
};
