/*
 * Builds small element trees for tests and records what the elements ask of their window and view.
 * The window turns calls into log lines, and the view counts some requests before passing them to
 * the real view code. A test page joins window, view and root, stacks new elements downward and
 * grows the containers around them. Elements are then looked up by name, or the whole tree is
 * printed as one nested line.
 */
#include "TElementTestTree.h"

#include <algorithm>
#include <ostream>

TElementsTestWindow::TElementsTestWindow(TSize client_) : client(client_), screen(640, 2000) {}

void TElementsTestWindow::Invalidate(bool erase)
{
    log.push_back(erase ? "Invalidate erase" : "Invalidate");
}

void TElementsTestWindow::InvalidateRect(const TRect&, bool erase)
{
    log.push_back(erase ? "InvalidateRect erase" : "InvalidateRect");
}

void TElementsTestWindow::UpdateWindow()
{
    log.push_back("UpdateWindow");
}

std::unique_ptr<TDC> TElementsTestWindow::CreateClientDC()
{
    log.push_back("CreateClientDC");
    return screen.CreateCompatible(client);
}

void TElementsTestWindow::SetRange(int x, int y)
{
    // A negative range becomes 0, because the clamps in ScrollTo and ScrollBy need an upper bound
    // not below 0. The position stays as it is until the next scroll.
    xRange = std::max(x, 0);
    yRange = std::max(y, 0);
}

void TElementsTestWindow::ScrollTo(int x, int y)
{
    xPos = std::clamp(x, 0, xRange);
    yPos = std::clamp(y, 0, yRange);
    log.push_back("ScrollTo " + std::to_string(xPos) + " " + std::to_string(yPos));
}

void TElementsTestWindow::ScrollBy(int dx, int dy)
{
    xPos = std::clamp(xPos + dx, 0, xRange);
    yPos = std::clamp(yPos + dy, 0, yRange);
    // Logs the distance asked for, not the distance moved: at 95 of 100, a dx of 10 stops at 100
    // and still logs 10. ScrollTo logs the clamped position instead.
    log.push_back("ScrollBy " + std::to_string(dx) + " " + std::to_string(dy));
}

namespace
{
const char* const kScrollNames[] = {"line-", "line+", "page-", "page+",
                                    "thumb", "track", "start", "end"};
}

void TElementsTestWindow::HScroll(int code, int)
{
    // code indexes the eight names above, so it must lie in 0 to 7; 2 logs "HScroll page-".
    log.push_back(std::string("HScroll ") + kScrollNames[code]);
}

void TElementsTestWindow::VScroll(int code, int)
{
    log.push_back(std::string("VScroll ") + kScrollNames[code]);
}

// The test root stands where the program's page root will: the identity of
// the object is all the element base compares.
TStorageObjectMain* TElementsTestView::GetRoot()
{
    // The cast to void* gives the address of the complete object, which serves for comparing only.
    return reinterpret_cast<TStorageObjectMain*>(dynamic_cast<void*>(fTestRoot));
}

bool TElementsTestView::SetModified()
{
    ++modifiedCalls;
    return kvadWindowView::SetModified();
}

void TElementsTestView::RequestLayout()
{
    ++layoutRequests;
    kvadWindowView::RequestLayout();
}

bool TElementsTestView::RequestDelete()
{
    ++deleteRequests;
    return kvadWindowView::RequestDelete();
}

TTestElement::TTestElement(const std::string& name_, TElementKind kind, TStorageObject* parent,
                           kvadWindowView* view, int subKind)
    : TStorageObject(parent, view), name(name_), fKind(kind), fSubKind(subKind)
{
    TManipulationObject* box = new TManipulationObject(view);
    box->SetOwner(this);
    fManipulationObjects.push_back(box);
}

void TTestElement::Place(int left, int top, int right, int bottom)
{
    SetRect(left, top, right, bottom);
    SetBoxRect(TRect(left, top, right, bottom));
}

TTestElement::~TTestElement()
{
    if (destroyed != nullptr)
        *destroyed = true;
}

int TTestElement::Layout(int left, int right)
{
    // A negative layoutHeight leaves the rectangle alone. Otherwise the top stays: with top 10 and
    // height 20, Layout(0, 300) gives (0, 10, 300, 30).
    if (layoutHeight >= 0)
        Place(left, GetRect().top, right, GetRect().top + layoutHeight);
    return 0;
}

int TTestElement::WritePlainText(std::ostream& out, int& column)
{
    // The text carries the column it started at: "a" at column 0 writes "a@0 " and moves column to
    // 4, so a following "b" writes "b@4 ".
    std::string text = name + "@" + std::to_string(column) + " ";
    out << text;
    column += int(text.size());
    return column;
}

bool TTestElement::FindNext(const std::string& findText, unsigned flags)
{
    // Logged before the outcome is known, so the log shows the order of visits, misses included.
    if (findLog != nullptr)
        findLog->push_back(name);
    if (findHits > 0) {
        --findHits;
        return true;
    }
    return TStorageObject::FindNext(findText, flags);
}

bool TTestElement::NextWord(std::string& buffer)
{
    // A negative position means that no word has been taken yet. Past the last word the buffer is
    // left untouched.
    if (fSpellPos < 0)
        fSpellPos = 0;
    if (fSpellPos >= int(words.size()))
        return false;
    buffer = words[fSpellPos++];
    return true;
}

TTestContainer::TTestContainer(const std::string& name_, TElementKind kind, TStorageObject* parent,
                               TViewServices* view)
    : TSOLayout(parent, view), name(name_), fKind(kind)
{
    // A form is its own form, which is why AddContainer does not give it the parent's.
    if (kind == ekForm)
        fForm = this;
}

TTestRoot::TTestRoot(TViewServices* view) : TSOLayout(nullptr, view)
{
    fSelectedChild = this;
    fActiveContainer = this;
}

void TTestRoot::Select()
{
    TStorageObject::Select();
    fSelectedChild = this;
    fActiveContainer = this;
}

std::string NameOf(TStorageObject* e)
{
    if (e == nullptr)
        return "null";
    if (auto* leaf = dynamic_cast<TTestElement*>(e))
        return leaf->name;
    if (auto* container = dynamic_cast<TTestContainer*>(e))
        return container->name;
    if (dynamic_cast<TTestRoot*>(e))
        return "root";
    return "?";
}

// Layouts get parentheses even when empty, other elements just their name: "root(a,b())" is a leaf
// a beside an empty container b.
std::string Outline(TStorageObject* e)
{
    std::string text = NameOf(e);
    if (dynamic_cast<TSOLayout*>(e) == nullptr)
        return text;
    text += "(";
    for (std::size_t i = 0; i < e->GetChildren().size(); ++i)
        text += (i == 0 ? "" : ",") + Outline(e->GetChildren()[i]);
    return text + ")";
}

// Depth first, parent before children, so the first of several equal names wins.
TStorageObject* FindNamed(TStorageObject* top, const std::string& name)
{
    if (top == nullptr)
        return nullptr;
    if (NameOf(top) == name)
        return top;
    for (TStorageObject* child : top->GetChildren())
        if (TStorageObject* found = FindNamed(child, name))
            return found;
    return nullptr;
}

TTestPage::TTestPage() : root(std::make_unique<TTestRoot>(&view))
{
    view.SetWindow(&window);
    view.SetTestRoot(root.get());
}

TTestPage::~TTestPage()
{
    // The elements were given the view, so the tree goes while the view still has its window and
    // root.
    root.reset();
    view.SetTestRoot(nullptr);
    view.SetWindow(nullptr);
}

namespace
{
// Grows every container above child (not the page root) to hold child's rectangle.
void GrowAncestors(TStorageObject* child)
{
    TRect r = child->GetRect();
    // Stops below the page root, the one without a parent. Only right and bottom grow; left and
    // top stay.
    for (TStorageObject* up = child->GetParent(); up != nullptr && up->GetParent() != nullptr;
         up = up->GetParent()) {
        TRect u = up->GetRect();
        up->SetRect(u.left, u.top, std::max(u.right, r.right), std::max(u.bottom, r.bottom));
    }
}

int NextTop(TSOLayout* root)
{
    // The lowest bottom in the whole tree, at least 10: an empty page gives 10, and after a leaf
    // of height 20 it gives 30.
    int bottom = 10;
    std::vector<TStorageObject*> stack(root->GetChildren().begin(), root->GetChildren().end());
    while (!stack.empty()) {
        TStorageObject* e = stack.back();
        stack.pop_back();
        bottom = std::max(bottom, e->GetRect().bottom);
        stack.insert(stack.end(), e->GetChildren().begin(), e->GetChildren().end());
    }
    return bottom;
}
} // namespace

TTestElement* TTestPage::AddLeaf(const std::string& name, TElementKind kind, TSOLayout* parent,
                                 int height)
{
    if (parent == nullptr)
        parent = root.get();
    // Nested elements also start below everything else: in a container from 10 to 30, a leaf of
    // height 20 takes 30 to 50 and GrowAncestors stretches the container to 50.
    int top = NextTop(root.get());
    auto* leaf = new TTestElement(name, kind, parent, &view);
    leaf->Place(10, top, 110, top + height);
    parent->GetChildren().push_back(leaf);
    leaf->SetForm(parent->GetForm());
    GrowAncestors(leaf);
    return leaf;
}

TTestContainer* TTestPage::AddContainer(const std::string& name, TElementKind kind,
                                        TSOLayout* parent, int height)
{
    if (parent == nullptr)
        parent = root.get();
    int top = NextTop(root.get());
    auto* container = new TTestContainer(name, kind, parent, &view);
    container->SetRect(10, top, 110, top + height);
    parent->GetChildren().push_back(container);
    if (kind != ekForm)
        container->SetForm(parent->GetForm());
    GrowAncestors(container);
    return container;
}

TSOLayout* TTestPage::Layout(const std::string& name)
{
    // Null when the named element is a leaf.
    return dynamic_cast<TSOLayout*>((*this)[name]);
}
