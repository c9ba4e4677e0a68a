#pragma once
// The image element's resize tracker (ResizeImage.cpp).

#include "platform/Types.h"

#include <memory>
#include <string>

class TDC;
class TTipStatusBar;
class TViewServices;

// What the resize tracker takes from the view window's queue: keys and mouse
// messages, neither dispatched nor seen by anybody else while it tracks.
struct TTrackMessage {
    enum TKind { tkKeyDown, tkMouseMove, tkLButtonUp, tkRButtonUp, tkOther };
    // The modifier flags of a mouse message.
    static constexpr unsigned kShift = 0x0004;   // MK_SHIFT
    static constexpr unsigned kControl = 0x0008; // MK_CONTROL

    TKind kind = tkOther;
    unsigned key = 0;   // tkKeyDown: the virtual-key code
    TPoint point;       // mouse messages: client coordinates
    unsigned flags = 0; // mouse messages: kShift, kControl
};

// The queue of the view window while the tracker runs. The window code makes
// one per run.
class TTrackMessageSource
{
  public:
    virtual ~TTrackMessageSource() = default;
    // Waits for the next message; false when none can come any more (the
    // window went), which cancels the resize.
    virtual bool Take(TTrackMessage& message) = 0;
    // Puts the mouse pointer on a screen point.
    virtual void PlacePointer(const TPoint& screenPoint) { (void)screenPoint; }
};

// Where the tracker's queues come from. The window code implements it and
// installs its implementation when the program starts; tests install doubles.
// Without one no window gives messages, and every resize is cancelled.
class TTrackMessageSources
{
  public:
    virtual ~TTrackMessageSources() = default;
    // The queue of view's window for one run; null when the window can give
    // no messages.
    virtual std::unique_ptr<TTrackMessageSource> Open(TViewServices* view)
    {
        (void)view;
        return nullptr;
    }

    // The installed sources; never null (a stand-in that opens no queue when
    // none is installed).
    static TTrackMessageSources& Installed();
    // Installs sources (not owned; null goes back to the stand-in) and
    // answers the one installed before.
    static TTrackMessageSources* Install(TTrackMessageSources* sources);
};

// The modal rubber-band tracker of the resize command: it draws the dotted
// rectangle inverted on the view window (drawing it twice removes it), lets
// the mouse move its bottom-right corner, shows its place and size in the
// status bar, and ends on a button release or Enter (accept) or Escape or
// Shift with Control (cancel).
class ResizeImage
{
  public:
    // statusBar may be null.
    ResizeImage(TViewServices* view, TTipStatusBar* statusBar);

    // start is the picture's area in client coordinates. Answers the new
    // width and height, or (-1, -1) when cancelled (and when the window can
    // give no messages). The rectangle never gets narrower or lower than 10.
    TSize Track(const TRect& start);

    // The status text while tracking r.
    static std::string StatusText(const TRect& r);

  private:
    // Draws r inverted: the second drawing removes it.
    void DrawBand(TDC* dc, const TRect& r);

    TViewServices* fView;
    TTipStatusBar* fStatusBar;
};
