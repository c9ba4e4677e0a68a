#pragma once
// The window side of an editing view, seen without the toolkit: its client
// area, scroller, cursors, caret, invalidation and erase colour. The Qt view
// widget implements it; the view and the elements reach the window only
// through it. Client coordinates are pixels from the top-left corner of the
// client area, not moved by scrolling; page coordinates are client
// coordinates plus the scroll position.

#include "platform/TDC.h"
#include "platform/Types.h"

#include <memory>

class TScroller;

class TViewWindow
{
  public:
    virtual ~TViewWindow() = default;

    // The client area: the part of the window that shows the page, scroll
    // bars excluded. Zero by zero while the window is not laid out.
    virtual TSize GetClientSize() const = 0;
    virtual TScroller& GetScroller() = 0;

    // Cursor ids are the old platform's system cursor numbers (32512 the
    // arrow, 32513 the I-beam, 32514 wait, 32515 the cross) or the program's
    // own cursor resources (small numbers).
    // The cursor of the top-level window that holds this one (the main window).
    virtual void SetMainWindowCursor(int cursorId) = 0;
    // The cursor shown over the client area.
    virtual void SetCursor(int cursorId) = 0;

    // Marks the client area, or a rectangle of it, for repainting; erase fills
    // it with the erase colour first.
    virtual void Invalidate(bool erase) = 0;
    virtual void InvalidateRect(const TRect& clientRect, bool erase) = 0;
    // Repaints what is marked now instead of at the next turn of the event loop.
    virtual void UpdateWindow() = 0;

    // The colour the client area is erased with.
    virtual void SetBackgroundColor(COLORREF color) = 0;
    virtual COLORREF GetBackgroundColor() const = 0;

    // The caret, in client coordinates. As on the old platform a new caret is
    // hidden; every HideCaret needs one ShowCaret before it shows again.
    virtual void CreateCaret(int width, int height) = 0;
    virtual void DestroyCaret() = 0;
    virtual void ShowCaret() = 0;
    virtual void HideCaret() = 0;
    virtual void SetCaretPos(const TPoint& clientPoint) = 0;
    virtual TPoint GetCaretPos() const = 0;

    virtual TPoint ClientToScreen(const TPoint& clientPoint) const = 0;

    // A device context on the client area for drawing outside a paint (the
    // selection frame): it draws into the window's back buffer in client
    // coordinates, and the window shows what was drawn. Null while the window
    // cannot draw.
    virtual std::unique_ptr<TDC> CreateClientDC() { return nullptr; }
    // A device context for measuring text with the window's fonts; what is
    // drawn on it is never shown. Null while the window cannot measure.
    virtual std::unique_ptr<TDC> CreateInfoDC() { return CreateClientDC(); }

    // Asks the window that holds the view to close; the view's CanClose is
    // consulted on the way and may keep it open.
    virtual void CloseWindow() {}
};
