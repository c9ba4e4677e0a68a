#pragma once
// Small concrete elements, a page root, a view and its window for testing the
// element base and the container without the real element classes. Elements
// carry names so that a tree can be written as an outline text:
//   "root(a,b,L(i1(t1)))".

#include "TTestDC.h"
#include "document/TManipulationObject.h"
#include "document/TSOLayout.h"
#include "document/TScroller.h"
#include "document/TViewWindow.h"
#include "view/kvadWindowView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A window with a pixel scroller, a client area of a set size and a log of
// the caret, invalidation and scroll calls. Client device contexts are memory
// devices of screen, so what they draw lands in screen's log.
class TElementsTestWindow : public TViewWindow, public TScroller
{
  public:
    explicit TElementsTestWindow(TSize client = TSize(400, 300));

    std::vector<std::string> log;
    TSize client;
    TTestDC screen;
    int xPos = 0, yPos = 0, xRange = 2000, yRange = 5000;

    // TViewWindow
    TSize GetClientSize() const override { return client; }
    TScroller& GetScroller() override { return *this; }
    void SetMainWindowCursor(int) override {}
    void SetCursor(int) override {}
    void Invalidate(bool erase) override;
    void InvalidateRect(const TRect&, bool erase) override;
    void UpdateWindow() override;
    void SetBackgroundColor(COLORREF) override {}
    COLORREF GetBackgroundColor() const override { return 0; }
    void CreateCaret(int, int) override {}
    void DestroyCaret() override { log.push_back("DestroyCaret"); }
    void ShowCaret() override { log.push_back("ShowCaret"); }
    void HideCaret() override { log.push_back("HideCaret"); }
    void SetCaretPos(const TPoint&) override {}
    TPoint GetCaretPos() const override { return TPoint(); }
    TPoint ClientToScreen(const TPoint& p) const override { return p; }
    std::unique_ptr<TDC> CreateClientDC() override;

    // TScroller: 10-pixel lines.
    int XPos() const override { return xPos; }
    int YPos() const override { return yPos; }
    int XRange() const override { return xRange; }
    int YRange() const override { return yRange; }
    int XPage() const override { return client.cx; }
    int YPage() const override { return client.cy; }
    int XLine() const override { return 10; }
    int YLine() const override { return 10; }
    void SetRange(int x, int y) override;
    void SetLineSize(int, int) override {}
    void ScrollTo(int x, int y) override;
    void ScrollBy(int dx, int dy) override;
    void HScroll(int code, int thumbPos = 0) override;
    void VScroll(int code, int thumbPos = 0) override;
    void EnableScrollBar(TScrollBarSide, bool) override {}
    bool IsScrollBarEnabled(TScrollBarSide) const override { return true; }
    void SetAutoMode(bool) override {}
    bool GetAutoMode() const override { return false; }
};

// A view whose page root is a test root (set with SetTestRoot).
class TElementsTestView : public kvadWindowView
{
  public:
    TStorageObjectMain* GetRoot() override;
    bool SetModified() override;
    void RequestLayout() override;
    bool RequestDelete() override;
    // The commands a model element sends go to the runner; without one the
    // view routes none and the element does the work itself.
    bool RunCommand(int commandId) override
    {
        return commandRunner ? commandRunner(commandId) : false;
    }

    void SetTestRoot(TStorageObject* root) { fTestRoot = root; }

    int modifiedCalls = 0;
    int layoutRequests = 0;
    int deleteRequests = 0;
    std::function<bool(int commandId)> commandRunner;

  private:
    TStorageObject* fTestRoot = nullptr;
};

// A leaf element of any kind with a box piece of its own rectangle.
class TTestElement : public TStorageObject
{
  public:
    TTestElement(const std::string& name, TElementKind kind, TStorageObject* parent,
                 kvadWindowView* view, int subKind = 0);
    TElementKind GetKind() override { return fKind; }
    int GetDescriptionSubKind() override { return fSubKind; }
    TSize GetExtent() override { return GetRect().Size(); }
    int GetTop() override { return GetRect().top; }
    int GetBottom() override { return GetRect().bottom; }
    void Deselect() override { ++deselectCalls; }
    bool FindNext(const std::string& findText, unsigned flags) override;
    bool NextWord(std::string& buffer) override;
    // With layoutHeight at 0 or more, Layout makes the element that high
    // from its top, between left and right.
    int Layout(int left, int right) override;
    // Writes "name@column" where column is the one it was given.
    int WritePlainText(std::ostream& out, int& column) override;
    ~TTestElement() override;

    // Places the element and its box.
    void Place(int left, int top, int right, int bottom);

    std::string name;
    TElementKind fKind;
    int fSubKind;
    int deselectCalls = 0;
    // FindNext answers true this many times; each call is logged in findLog.
    int findHits = 0;
    std::vector<std::string>* findLog = nullptr;
    // NextWord hands out these words, one per call.
    std::vector<std::string> words;
    int layoutHeight = -1;
    // Set to true when the element is destroyed.
    bool* destroyed = nullptr;
};

// A container of any kind.
class TTestContainer : public TSOLayout
{
  public:
    TTestContainer(const std::string& name, TElementKind kind, TStorageObject* parent,
                   TViewServices* view);
    TElementKind GetKind() override { return fKind; }
    TSize GetExtent() override { return GetRect().Size(); }
    void Renumber() override { ++renumberCalls; }

    std::string name;
    TElementKind fKind;
    int renumberCalls = 0;
};

// The page root: kind 18; the selection starts on itself.
class TTestRoot : public TSOLayout
{
  public:
    explicit TTestRoot(TViewServices* view);
    TElementKind GetKind() override { return ekMain; }
    void Select() override;
    COLORREF GetBackgroundColor() override { return background; }
    int GetShowBackground() override { return showBackground; }
    const TPixelImage* GetBackgroundBitmap() override
    {
        return picture.IsNull() ? nullptr : &picture;
    }

    COLORREF background = RGB(192, 192, 192);
    int showBackground = 0;
    TPixelImage picture;
};

// The name of an element of these classes ("?" for others).
std::string NameOf(TStorageObject* e);
// "root(a,b,L(i1(t1)))": each element's name, its children in brackets.
std::string Outline(TStorageObject* e);
// The element called name under top, or null.
TStorageObject* FindNamed(TStorageObject* top, const std::string& name);

// A view, its window and its page root; children are appended with Add.
struct TTestPage {
    TTestPage();
    ~TTestPage();
    // Appends a child to parent (the root when null), placed below every
    // element so far (x 10 to 110); the containers above it grow to hold it.
    TTestElement* AddLeaf(const std::string& name, TElementKind kind = ekHR,
                          TSOLayout* parent = nullptr, int height = 20);
    TTestContainer* AddContainer(const std::string& name, TElementKind kind,
                                 TSOLayout* parent = nullptr, int height = 0);
    TStorageObject* operator[](const std::string& name) { return FindNamed(root.get(), name); }
    TSOLayout* Layout(const std::string& name);

    TElementsTestWindow window;
    TElementsTestView view;
    std::unique_ptr<TTestRoot> root;
};
