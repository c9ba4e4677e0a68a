#pragma once
// The window an editing view shows in: a scroll area whose scroller works in
// pixels, with both scroll bars always present (a bar that is not needed is
// disabled, not hidden), a caret, cursors and an erase colour. It owns its
// view and hands the view to the model as a TViewWindow.
//
// What the client area shows is its back buffer, an image of the client
// area's size that stands for the screen: client device contexts draw into
// it, and a paint copies it to the screen (the caret over it). The view is
// set up (its page read) as soon as the window takes it.

#include "document/TScroller.h"
#include "document/TViewWindow.h"
#include "platform/Types.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QRect>
#include <QRegion>

#include <memory>

class kvadWindowView;

class kvadViewWidget : public QAbstractScrollArea, public TViewWindow, public TScroller
{
    Q_OBJECT
  public:
    // Takes view and shows it; the scroll ranges start at 1000 by 1000.
    explicit kvadViewWidget(std::unique_ptr<kvadWindowView> view, QWidget* parent = nullptr);
    // Detaches the view from the window before deleting it, so that the
    // elements going with it find no window.
    ~kvadViewWidget() override;

    kvadWindowView* View() { return fView.get(); }

    // TViewWindow
    TSize GetClientSize() const override;
    TScroller& GetScroller() override { return *this; }
    void SetMainWindowCursor(int cursorId) override;
    void SetCursor(int cursorId) override;
    void Invalidate(bool erase) override;
    void InvalidateRect(const TRect& clientRect, bool erase) override;
    void UpdateWindow() override;
    void SetBackgroundColor(COLORREF color) override;
    COLORREF GetBackgroundColor() const override { return fBackgroundColor; }
    void CreateCaret(int width, int height) override;
    void DestroyCaret() override;
    void ShowCaret() override;
    void HideCaret() override;
    void SetCaretPos(const TPoint& clientPoint) override;
    TPoint GetCaretPos() const override;
    TPoint ClientToScreen(const TPoint& clientPoint) const override;
    // Draws into the back buffer; the window shows it when the device context goes.
    std::unique_ptr<TDC> CreateClientDC() override;
    // A small surface of its own: measuring works before the window is shown.
    std::unique_ptr<TDC> CreateInfoDC() override;
    // Closes the page window that holds this one (or this window when it
    // stands alone), which asks the view's CanClose.
    void CloseWindow() override;

    // TScroller
    int XPos() const override;
    int YPos() const override;
    int XRange() const override;
    int YRange() const override;
    int XPage() const override;
    int YPage() const override;
    int XLine() const override { return fXLine; }
    int YLine() const override { return fYLine; }
    void SetRange(int xRange, int yRange) override;
    void SetLineSize(int xLine, int yLine) override;
    void ScrollTo(int x, int y) override;
    void ScrollBy(int dx, int dy) override;
    void HScroll(int code, int thumbPos = 0) override;
    void VScroll(int code, int thumbPos = 0) override;
    void EnableScrollBar(TScrollBarSide side, bool enable) override;
    bool IsScrollBarEnabled(TScrollBarSide side) const override;
    void SetAutoMode(bool on) override { fAutoMode = on; }
    bool GetAutoMode() const override { return fAutoMode; }

    // Whether the caret is drawn now (it exists and is not hidden).
    bool IsCaretVisible() const { return fCaretExists && fCaretHideCount == 0; }
    // The client area as it is shown, the caret left out.
    const QImage& BackBuffer() const { return fBackBuffer; }

  protected:
    // The page is painted into the back buffer where it was invalidated; the
    // back buffer then goes to the screen. What a client device context drew
    // outside a paint is shown as it is, not painted over.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Standing alone, the window asks the view before it closes.
    void closeEvent(QCloseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    // Keys, characters and mouse messages go to the view as the old
    // platform's messages: virtual keys, code page 1252 characters, MK_*
    // flags and client points. Tab is a key of the page, not a focus move.
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    void UpdatePageSteps();
    // A back buffer of the client area's size, keeping what it can of the old
    // one and erasing the rest.
    void FitBackBuffer();
    // The new position of one bar after a scroll request.
    int ScrollTarget(int code, int thumbPos, int pos, int line, int page, int range) const;

    std::unique_ptr<kvadWindowView> fView;
    COLORREF fBackgroundColor = 0xFFFFFF;
    int fXLine = 1;
    int fYLine = 1;
    bool fAutoMode = false;
    bool fCaretExists = false;
    int fCaretHideCount = 0;
    QRect fCaret;           // client coordinates
    QImage fBackBuffer;     // client coordinates, Format_RGB32
    QRegion fEraseRegion;   // to be filled with the erase colour at the next paint
    QRegion fInvalidRegion; // to be painted by the view at the next paint
    QSize fLaidOutSize;     // the client size the view last heard of
};
