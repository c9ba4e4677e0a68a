#pragma once
// The base of every element that holds other elements: the page root, the
// text element, lists, list items, forms and form inputs. For its own level of
// the tree it keeps the selected child (on the page root also the container of
// the selected element), one deleted child for undo, and the edges and
// current line of the vertical flow in which its children are laid out.

#include "document/TStorageObject.h"

class TSOLayout : public TStorageObject
{
  public:
    TSOLayout(TStorageObject* parent, TViewServices* view);
    // Deletes the kept undo element, then the children and pieces.
    ~TSOLayout() override;
    TSOLayout* AsLayout(TStorageObject* e) override
    {
        return e == this ? this : TStorageObject::AsLayout(e);
    }

    int WritePlainText(std::ostream& out, int& column) override;
    // Whether its last child ends the page.
    bool EndsPage() const override;
    // Takes the edges (-1 keeps one) and starts at the parent's current y.
    int Layout(int left, int right) override;
    int SetParent(TStorageObject* parent) override;
    // The children, the pieces and the kept undo element all go to the new
    // view, so that an undelete after a move never restores into the old one.
    int SetView(TViewServices* view) override;
    // The base selection, then no child of this container is selected.
    void Select() override;
    void RestoreCaret() override;
    void Deselect() override;
    // Removes the frame from every element below this level that is not
    // current, handles this container, then draws current's frame once.
    void DrawSelection(TDC& dc, TStorageObject* current) override;
    // The children and the kept undo element (a form keeps its own) belong to form.
    int SetForm(TSOLayout* form) override;
    bool FindNext(const std::string& findText, unsigned flags) override;
    bool Replace(const std::string& findText, const std::string& replacement,
                 unsigned flags) override;
    bool ReplaceAll(const std::string& findText, const std::string& replacement,
                    unsigned flags) override;
    bool NextWord(std::string& buffer) override;
    // The mouse events go to the first child under the point (answer 1); with
    // none there, 0 (and a release drops a moved element here).
    int MouseMove(unsigned flags, const TPoint& p) override;
    int LButtonDblClk(unsigned flags, const TPoint& p) override;
    int LButtonDown(unsigned flags, const TPoint& p) override;
    int LButtonUp(unsigned flags, const TPoint& p) override;
    int RButtonDblClk(unsigned flags, const TPoint& p) override;
    int RButtonDown(unsigned flags, const TPoint& p) override;
    int RButtonUp(unsigned flags, const TPoint& p) override;

    // Lays one child out again after it changed, and shifts what follows it.
    virtual void RelayoutChild(TStorageObject* child);
    virtual int GetChildLeft();
    virtual void GetEdges(int& left, int& right);
    virtual void SetEdges(int left, int right);
    virtual int GetCurrentY();
    virtual void SetCurrentY(int y);
    // Puts child next to the selected child (asking before or after when the
    // first child is selected). On Cancel a new element (deleteOnCancel) is
    // deleted; the answer is then 0. The caller selects the new element.
    virtual bool InsertChild(TStorageObject* child, int refresh, int deleteOnCancel);
    // Deletes the selected child after the confirmation (setting 14) and keeps
    // it for undo; answers the kept element, or null when the user said no.
    virtual TStorageObject* DeleteCurrentChild();
    virtual int FalseQueryA() { return 0; }
    virtual int FalseQueryB() { return 0; }
    virtual int TrueQueryA() { return 1; }
    virtual TStorageObject* GetSelectedChild();
    virtual int SetSelectedChild(TStorageObject* child);
    virtual int NoteChildIndex(TStorageObject* child);
    virtual TStorageObject* GetActiveContainer();
    virtual int SetActiveContainer(TStorageObject* container);
    // The first child that is the selected child or the active container; -1.
    virtual int GetSelectedIndex();
    virtual int TrueQueryB() { return 1; }
    virtual int TrueQueryC() { return 1; }
    virtual int TrueQueryD() { return 1; }
    virtual bool SelectFirstChild();
    virtual bool SelectNextChild();
    virtual bool SelectPreviousChild();
    virtual bool UndoDelete();
    virtual TStorageObject* GetUndoElement();
    // Moves every child after child by (dx, dy) and grows the containers above.
    virtual int ShiftFollowing(TStorageObject* child, int dx, int dy);
    // Takes in the element that the user moves, by the drop rules.
    virtual void DropMovedElement();
    // Takes child out of the array without deleting it; it keeps its parent.
    // Every selection pointer that names it (or anything inside it) is cleared.
    virtual bool RemoveChild(TStorageObject* child);
    virtual bool ExtendRight(int x);

    // Renumbers the items after a deletion; only the list does anything.
    virtual void Renumber() {}

    int GetUndoIndex() const { return fUndoIndex; }
    int GetRightExtent() const { return fRightExtent; }
    void SetRightExtent(int x) { fRightExtent = x; }
    int GetChildIndex(TStorageObject* child) const;

    // The index at which InsertChild puts a new child, asking dialog 3 when
    // the first child is selected: -1 on Cancel. Scrolls the view to the left
    // edge and selects this container first, as InsertChild does.
    int ChooseInsertIndex();

  protected:
    // Puts child in at index and gives it this container's form.
    void AttachChild(TStorageObject* child, int index, int refresh);
    TSOLayout* ParentLayout();
    // Lays child out afresh between left and right: every piece in it is
    // measured anew. The pieces are marked once for the whole subtree: a
    // container laid out this way knows that everything in it is marked
    // already, so nested containers do not mark their subtrees again, and
    // the layout of deeply nested elements stays linear.
    void LayOutChild(TStorageObject* child, int left, int right);

    // First, where it fills the word the element's last flags leave.
    int fUndoIndex = 0;
    TStorageObject* fSelectedChild = nullptr;
    TStorageObject* fActiveContainer = nullptr;
    TStorageObject* fUndoElement = nullptr; // owned
    int fSpare = 0;
    int fRightExtent = 0;
    int fLeftEdge = 0;
    int fRightEdge = 0;
    int fCurrentY = 0;
    // Set only while this container's Layout runs from its container's
    // LayOutChild, which has marked every piece in it for measuring.
    bool fSubtreeMarked = false;
};
