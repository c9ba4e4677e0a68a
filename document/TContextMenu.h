#pragma once
// The context menus of elements: the first pop-up of a menu resource, tracked
// with the right button at a point of the page, owned by the view's window;
// the command chosen goes to the view. The shell installs the tracker that
// shows the menu; without one nothing is shown and no command is sent.

#include "platform/Types.h"

#include <functional>

class kvadWindowView;

class TContextMenu
{
  public:
    // menuId is a menu resource id (resources/TMenuResource.h); screenPoint
    // is in screen coordinates.
    using TTracker =
        std::function<void(kvadWindowView* view, int menuId, const TPoint& screenPoint)>;
    // Installs tracker and returns the one it replaces.
    static TTracker SetTracker(TTracker tracker);

    // pagePoint is in page coordinates: the view's scroll offset is taken off
    // (client coordinates), then the window turns it into screen coordinates.
    // Does nothing for a view without a window.
    static void Track(kvadWindowView* view, int menuId, const TPoint& pagePoint);
};
