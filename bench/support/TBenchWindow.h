#pragma once
// The window of a view in a benchmark: a client area of a set size, a pixel
// scroller, a caret and invalidation that do nothing, and client device
// contexts with fixed metrics (TFixedMetricDC), so that what a view and its
// elements do with a window costs what the model costs and nothing more.

#include "shell/TScroller.h"
#include "shell/TViewWindow.h"

class TBenchWindow : public TViewWindow, public TScroller
{
  public:
    explicit TBenchWindow(TSize client = TSize(640, 480)) : fClient(client) {}

    // A new client size, as a resize of the window would give it.
    void SetClientSize(TSize client) { fClient = client; }

    // TViewWindow
    TSize GetClientSize() const override { return fClient; }
    TScroller& GetScroller() override { return *this; }
    void SetMainWindowCursor(int) override {}
    void SetCursor(int) override {}
    void Invalidate(bool) override {}
    void InvalidateRect(const TRect&, bool) override {}
    void UpdateWindow() override {}
    void SetBackgroundColor(COLORREF color) override { fBackground = color; }
    COLORREF GetBackgroundColor() const override { return fBackground; }
    void CreateCaret(int, int) override {}
    void DestroyCaret() override {}
    void ShowCaret() override {}
    void HideCaret() override {}
    void SetCaretPos(const TPoint& p) override { fCaret = p; }
    TPoint GetCaretPos() const override { return fCaret; }
    TPoint ClientToScreen(const TPoint& p) const override { return p; }
    std::unique_ptr<TDC> CreateClientDC() override;

    // TScroller: ranges are kept, positions pulled into them; 10-pixel lines.
    int XPos() const override { return fX; }
    int YPos() const override { return fY; }
    int XRange() const override { return fXRange; }
    int YRange() const override { return fYRange; }
    int XPage() const override { return fClient.cx; }
    int YPage() const override { return fClient.cy; }
    int XLine() const override { return fXLine; }
    int YLine() const override { return fYLine; }
    void SetRange(int xRange, int yRange) override;
    void SetLineSize(int xLine, int yLine) override;
    void ScrollTo(int x, int y) override;
    void ScrollBy(int dx, int dy) override { ScrollTo(fX + dx, fY + dy); }
    void HScroll(int, int) override {}
    void VScroll(int, int) override {}
    void EnableScrollBar(TScrollBarSide, bool) override {}
    bool IsScrollBarEnabled(TScrollBarSide) const override { return true; }
    void SetAutoMode(bool) override {}
    bool GetAutoMode() const override { return false; }

  private:
    TSize fClient;
    COLORREF fBackground = RGB(255, 255, 255);
    TPoint fCaret;
    int fX = 0, fY = 0, fXRange = 0, fYRange = 0, fXLine = 10, fYLine = 10;
};
