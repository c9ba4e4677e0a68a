#include "shell/kvadWindowView.h"

#include "platform/MessageBox.h"
#include "platform/Strings.h"
#include "settings/TAppData.h"
#include "shell/TAppServices.h"
#include "shell/TScroller.h"
#include "shell/TViewWindow.h"
#include "shell/kvadApp.h"

#include <climits>
#include <cstdio>

namespace {

// The old platform's system cursors.
constexpr int kArrowCursor = 32512;
constexpr int kWaitCursor = 32514;

void PutButtonUp(TButtonGadget* button)
{
    if (button)
        button->SetButtonState(TButtonGadget::Up);
}

void PutToolBarButtonsUp()
{
    PutButtonUp(BoldButton);
    PutButtonUp(ItalicButton);
    PutButtonUp(CenterButton);
    PutButtonUp(BackgroundButton);
}

} // namespace

kvadWindowView::kvadWindowView()
{
    // The registry starts with room for 11 names.
    fTargets.reserve(11);
    PutToolBarButtonsUp();
    MakeRoot();
}

kvadWindowView::~kvadWindowView()
{
    PutToolBarButtonsUp();
    DeleteRoot();
}

void kvadWindowView::MakeRoot()
{
    // The page root: a TStorageObjectMain with no parent and this view. It is
    // made here once its class is part of the program; until then the page
    // has no root and every service that walks the tree finds nothing.
    fRoot = nullptr;
}

void kvadWindowView::DeleteRoot()
{
    fRoot = nullptr;
}

TStorageObjectMain* kvadWindowView::GetRoot() { return fRoot; }

bool kvadWindowView::IsModified() { return fModified != 0; }

bool kvadWindowView::SetModified()
{
    fModified = 1;
    return true;
}

int kvadWindowView::GetDocHeight() { return fDocHeight; }

bool kvadWindowView::SetDocHeight(int height)
{
    fDocHeight = height;
    return true;
}

int kvadWindowView::GetDocWidth() { return fDocWidth; }

bool kvadWindowView::ExtendDocWidth(unsigned width)
{
    // Widths beyond what an int holds cannot be a page; they widen it to the
    // greatest width instead of turning negative.
    const int newWidth = width > unsigned(INT_MAX) ? INT_MAX : int(width);
    if (fDocWidth >= newWidth)
        return false;
    fDocWidth = newWidth;
    if (!fWindow || fWindow->GetClientSize().cx >= fDocWidth)
        return true;
    TScroller& scroller = fWindow->GetScroller();
    scroller.EnableScrollBar(TScrollBarSide::Horizontal, true);
    scroller.SetRange(TAppData::Get(sidRightMargin) + fDocWidth - scroller.XPage(),
                      scroller.YRange());
    scroller.SetAutoMode(true);
    return true;
}

void kvadWindowView::LayoutPage()
{
    // The layout of the page root between the margins comes with the window
    // life of the view; what it sets up around it is done here.
    const TSize client = fWindow ? fWindow->GetClientSize() : TSize();
    if (client.cx <= 0 || client.cy <= 0)
        return;
    fNeedLayout = 0;
    fDocHeight = TAppData::Get(sidTopMargin);
    fDocWidth = client.cx;
    UpdateScrollBars();
    if (fFirstLayout) {
        fFirstLayout = 0;
        fLoading = 0;
        ShowArrowCursor();
    }
}

void kvadWindowView::RequestLayout() { fNeedLayout = 1; }

TSOLayout* kvadWindowView::GetInsertPoint() { return nullptr; }

TSOLayout* kvadWindowView::PeekInsertPoint() { return nullptr; }

kvadApp* kvadWindowView::GetApp() { return kvadApp::Instance(); }

kvadMainFrame* kvadWindowView::GetMainWindow() { return nullptr; }

void kvadWindowView::ShowWaitCursor()
{
    if (fWindow)
        fWindow->SetMainWindowCursor(kWaitCursor);
}

void kvadWindowView::ShowArrowCursor()
{
    if (fLoading)
        return;
    if (fWindow)
        fWindow->SetMainWindowCursor(kArrowCursor);
}

void kvadWindowView::UpdateScrollBars()
{
    if (!fWindow)
        return;
    fInScrollUpdate = 1;
    TScroller& scroller = fWindow->GetScroller();
    const TSize client = fWindow->GetClientSize();

    if (client.cy < fDocHeight) {
        scroller.EnableScrollBar(TScrollBarSide::Vertical, true);
        scroller.SetRange(scroller.XRange(),
                          fDocHeight + TAppData::Get(sidBottomMargin) - scroller.YPage());
    } else {
        scroller.ScrollTo(scroller.XPos(), 0);
        scroller.EnableScrollBar(TScrollBarSide::Vertical, false);
        scroller.SetRange(scroller.XRange(), 1);
    }

    if (client.cx < fDocWidth) {
        scroller.EnableScrollBar(TScrollBarSide::Horizontal, true);
        scroller.SetRange(fDocWidth + TAppData::Get(sidRightMargin) - scroller.XPage(),
                          scroller.YRange());
    } else {
        scroller.ScrollTo(0, scroller.YPos());
        scroller.EnableScrollBar(TScrollBarSide::Horizontal, false);
        scroller.SetRange(1, scroller.YRange());
    }

    scroller.SetAutoMode(client.cy < fDocHeight || client.cx < fDocWidth);
    fInScrollUpdate = 0;
}

void kvadWindowView::AddCounter() { ++fCounterCount; }

void kvadWindowView::RemoveCounter()
{
    if (fCounterCount > 0)
        --fCounterCount;
}

int kvadWindowView::GetCounterCount() { return fCounterCount; }

bool kvadWindowView::CleanFileName(std::string& name) { (void)name; return false; }

bool kvadWindowView::SetLastTarget(TStorageObjectAnchor* anchor)
{
    fLastTarget = anchor;
    return true;
}

TStorageObjectAnchor* kvadWindowView::GetLastTarget() { return fLastTarget; }

bool kvadWindowView::RequestDelete()
{
    fDeletePending = 1;
    return true;
}

bool kvadWindowView::RegisterTarget(TStorageObjectAnchor* anchor) { (void)anchor; return false; }

bool kvadWindowView::UnregisterTarget(TStorageObjectAnchor* anchor) { (void)anchor; return false; }

bool kvadWindowView::StoreTarget(TStorageObjectAnchor* anchor)
{
    fTargets.push_back(anchor);
    return true;
}

bool kvadWindowView::MakeUniqueTargetName(std::string& name) { (void)name; return false; }

bool kvadWindowView::EnumTargets(TTargetNameSink* sink) { return sink != nullptr; }

void kvadWindowView::SetWindow(TViewWindow* window)
{
    fWindow = window;
    if (fWindow)
        fWindow->SetBackgroundColor(fBackgroundColor);
}

TScroller* kvadWindowView::GetScroller() { return fWindow ? &fWindow->GetScroller() : nullptr; }

TRect kvadWindowView::GetClientRect()
{
    if (!fWindow)
        return TRect();
    return TRect(TPoint(0, 0), fWindow->GetClientSize());
}

void kvadWindowView::Invalidate(bool erase)
{
    if (fWindow)
        fWindow->Invalidate(erase);
}

void kvadWindowView::UpdateWindow()
{
    if (fWindow)
        fWindow->UpdateWindow();
}

void kvadWindowView::SetBackgroundColor(COLORREF color)
{
    fBackgroundColor = color;
    if (fWindow)
        fWindow->SetBackgroundColor(color);
}
