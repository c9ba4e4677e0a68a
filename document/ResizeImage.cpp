// The resize tracker of the image element: the rectangle the user drags,
// drawn as a band, with its size on the status bar.
#include "document/TStorageObjectImage.h"

#include "document/TAppServices.h"
#include "document/TScroller.h"
#include "document/TViewServices.h"
#include "document/TViewWindow.h"
#include "platform/TDC.h"
#include "resources/VirtualKeys.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace
{

// The smallest side of the resize rectangle.
constexpr int kMinTrackSide = 10;

TTrackMessageSources* gInstalledSources = nullptr;

} // namespace

ResizeImage::ResizeImage(TViewServices* view, TTipStatusBar* statusBar)
    : fView(view), fStatusBar(statusBar)
{
}

TTrackMessageSources& TTrackMessageSources::Installed()
{
    // The base class opens no queue, so without installed sources Track stops at its null test and
    // answers (-1, -1).
    static TTrackMessageSources none;
    return gInstalledSources != nullptr ? *gInstalledSources : none;
}

TTrackMessageSources* TTrackMessageSources::Install(TTrackMessageSources* sources)
{
    return std::exchange(gInstalledSources, sources);
}

std::string ResizeImage::StatusText(const TRect& r)
{
    // The widths are minimums: a rectangle from (10, 20) to (110, 70) shows 0010, 0020, 0100 and
    // 0050.
    char text[80];
    std::snprintf(text, sizeof text, "x:%04d  y:%04d  cx:%04d  cy:%04d", r.left, r.top, r.Width(),
                  r.Height());
    return text;
}

void ResizeImage::DrawBand(TDC* dc, const TRect& r)
{
    if (dc != nullptr)
        dc->Rectangle(r);
}

TSize ResizeImage::Track(const TRect& start)
{
    TViewWindow* window = fView != nullptr ? fView->GetWindow() : nullptr;
    // A missing view or window leaves source null as well, so one test covers every refusal before
    // anything is drawn or hidden.
    std::unique_ptr<TTrackMessageSource> source =
        window != nullptr ? TTrackMessageSources::Installed().Open(fView) : nullptr;
    if (source == nullptr)
        return TSize(-1, -1);

    std::unique_ptr<TDC> dc = window->CreateClientDC();
    if (dc != nullptr) {
        // Not inverts what is on the window, so the same rectangle drawn again restores it; the
        // null brush leaves the inside alone.
        dc->SetROP2(TRop2::Not);
        dc->SetBkMode(TBkMode::Transparent);
        dc->SelectBrush(TBrush::Null());
        dc->SelectPen(TPen::Dotted(RGB(0, 0, 0)));
    }
    window->HideCaret();
    window->SetCursor(crArrow);
    TRect r = start;
    DrawBand(dc.get(), r);
    // The pointer starts on the corner it drags, so the first small move does not make the
    // rectangle jump.
    source->PlacePointer(window->ClientToScreen(TPoint(r.right, r.bottom)));

    // The proportional cases work from the starting sides, so rounding does not add up over many
    // moves; long long keeps the products from overflowing int.
    const long long startWidth = start.Width();
    const long long startHeight = start.Height();
    bool accepted = false;
    TTrackMessage message;
    while (source->Take(message)) {
        if (message.kind == TTrackMessage::tkLButtonUp ||
            message.kind == TTrackMessage::tkRButtonUp) {
            accepted = true;
            break;
        }
        if (message.kind == TTrackMessage::tkKeyDown) {
            if (message.key == VK_ESCAPE)
                break;
            if (message.key == VK_RETURN) {
                accepted = true;
                break;
            }
            continue;
        }
        if (message.kind != TTrackMessage::tkMouseMove)
            continue;
        const bool shift = (message.flags & TTrackMessage::kShift) != 0;
        const bool control = (message.flags & TTrackMessage::kControl) != 0;
        // Leaves before the band is erased, as the other exits do, because the drawing after the
        // loop expects it on the window.
        if (shift && control)
            break;
        // Erasing needs the old coordinates, so it comes before r changes.
        DrawBand(dc.get(), r);
        // A pointer left of or above the window stays at the smallest size
        // rather than wrapping round to a huge one.
        const int x = std::max(message.point.x, r.left + kMinTrackSide);
        const int y = std::max(message.point.y, r.top + kMinTrackSide);
        // From a start of 200 by 100, Shift with a height of 150 gives a width of 150 * 200 / 100
        // = 300, and Control with a width of 100 gives a height of 50. A starting side of 0 would
        // be a divisor, so that case sizes freely.
        if (shift && startHeight > 0) {
            r.bottom = y;
            r.right = r.left + int((y - r.top) * startWidth / startHeight);
        } else if (control && startWidth > 0) {
            r.right = x;
            r.bottom = r.top + int((x - r.left) * startHeight / startWidth);
        } else {
            r.right = x;
            r.bottom = y;
        }
        if (fStatusBar != nullptr)
            fStatusBar->SetText(StatusText(r));
        DrawBand(dc.get(), r);
    }
    // The rectangle is on the window here: drawing it once more removes it.
    DrawBand(dc.get(), r);
    if (fStatusBar != nullptr)
        fStatusBar->SetText(std::string(40, ' '));
    window->ShowCaret();
    return accepted ? TSize(r.Width(), r.Height()) : TSize(-1, -1);
}
