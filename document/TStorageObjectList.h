#pragma once
// A list in the vertical flow: ordered (OL), unordered (UL) or definition
// (DL). Its children are list items (TStorageObjectListItem), which hold
// texts and nested lists. At every layout the list numbers its items and
// chooses each item's marker style; neither is stored in the page.
//
// Three plain pieces show the page background around the items: piece 0 the
// indent at their left, piece 1 the margin above the list, piece 2 the margin
// below it. A list directly inside a list item has no margins above or below.

#include "document/TSOLayout.h"

#include <functional>
#include <iosfwd>
#include <string>

// The kind of a list.
enum TListKind : int {
    lkOL = 1,
    lkUL = 2,
    lkDL = 3,
};

// The kind of a list item.
enum TItemKind : int {
    ikLI = 1,
    ikDD = 2,
    ikDT = 3,
};

// TYPE of a list or an item, and the style a marker draws; in HTML the words
// "DISC", "CIRCLE", "SQUARE", "A", "a", "I", "i", "1".
enum TListType : int {
    ltDisc = 1,
    ltCircle = 2,
    ltSquare = 3,
    ltUpperAlpha = 4,
    ltLowerAlpha = 5,
    ltUpperRoman = 6,
    ltLowerRoman = 7,
    ltDecimal = 8,
};

class TStorageObjectList : public TSOLayout
{
  public:
    // The HTML word of a TYPE code, null for a code outside 1 to 8.
    static const char* TypeWord(int type);

    // A UL without TYPE or START, with its three margin pieces.
    TStorageObjectList(TStorageObject* parent, TViewServices* view);
    ~TStorageObjectList() override;

    TElementKind GetKind() override;
    // "\n<OL", "\n<UL" (or its kept tag name) or "\n<DL" with TYPE, START and the extra attributes,
    // ">\n", the items, "\n</OL>\n" (and so on); inside a CENTER block when
    // centred. The column is 0 before the items and after the list.
    int WriteHtml(std::ostream& out, const std::string& pageFolder, int& column) override;
    bool WritesCenterTags() override { return true; }
    // Numbers the items and gives them their marker styles, lays them out one
    // below the other right of the indent, and places the margin pieces.
    int Layout(int left, int right) override;
    // Top and bottom of the margin pieces: GetTop and GetContentTop those of
    // the margin above, GetContentBottom and GetBottom those of the one below.
    int GetBottom() override;
    int GetTop() override;
    int GetContentBottom() override;
    int GetContentTop() override;
    // The widest item by the margins and the items' heights.
    TSize GetExtent() override;
    // With no item under the point: the properties, the selection, the
    // context menu 15 (p in page coordinates). Answer 1.
    int LButtonDblClk(unsigned flags, const TPoint& p) override;
    int LButtonDown(unsigned flags, const TPoint& p) override;
    int RButtonDown(unsigned flags, const TPoint& p) override;
    // UL and OL hold LI items; a UL or OL made a DL gets DT items.
    void CmUnorderedList() override;
    void CmOrderedList() override;
    void CmDefinitionList() override;
    // The "List Properties" dialog; after OK the list's kind and TYPE become
    // the defaults of new lists (settings 400 and 402). True after OK.
    bool EditProperties() override;
    // The left edge plus "List Margin" (setting 27).
    int GetChildLeft() override;
    // The container's shift, then the indent grows and the margin below moves.
    int ShiftFollowing(TStorageObject* child, int dx, int dy) override;
    int GetDescriptionSubKind() override;
    TStorageObjectList* AsList(TStorageObject* e) override
    {
        return e == this ? this : TStorageObject::AsList(e);
    }

    virtual int GetType();
    virtual int GetStart();
    virtual int GetListKind();
    virtual int SetType(int type);
    virtual int SetStart(int start);
    // A change of kind drops the kept tag name.
    virtual int SetListKind(int kind);
    // The name an unordered list was read under when that was not UL (DIR,
    // MENU), written in UL's place while the list stays unordered; empty
    // for none.
    const std::string& GetKeptTagName() const;
    void SetKeptTagName(const std::string& name);
    // The list was read inside a link that stood around it
    // ("<A HREF=x><UL>...</UL></A>"), which a browser shows on the items'
    // markers too. While every character of its items' text is still linked
    // to that one place, it is written so again, and a browser shows the
    // markers linked; the link's NAME may stand on the first character only.
    bool IsReadInsideLink() const { return fReadInsideLink; }
    void SetReadInsideLink(bool inside) { fReadInsideLink = inside; }
    // The link that every character of the text under element (a list or
    // an item) is linked to, when all go to one place and the list holds
    // only items, each holding texts outside any CENTER, a list after them
    // or both: the first link met, which alone may carry a NAME. Null
    // otherwise, and for no text.
    static TStorageObjectAnchor* OneLinkOver(TStorageObject& element);
    // Every item gets that item kind. Answers 1.
    virtual int SetItemKinds(int itemKind);
    // Gives the items of an OL the numbers the next layout gives them (from
    // START, or 1, each VALUE restarting the count), so that the markers read
    // right after a deletion that is not followed by a layout.
    void Renumber() override;

  private:
    // The parent is a list item: a nested list, without margins.
    bool IsNested();

    int fListKind = lkUL;
    int fType = -1;
    int fStart = -1;
    std::string fKeptTagName;
    bool fReadInsideLink = false;
};
