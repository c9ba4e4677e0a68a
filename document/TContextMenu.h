#pragma once
// The context menus of elements: the first pop-up of a menu resource, tracked
// with the right button at a point of the page, owned by the view's window;
// the command chosen goes to the view. The menus the window code installed
// (TElementMenus.h) show it; without them nothing is shown and no command is
// sent.

#include "platform/Types.h"

#include <string>
#include <utility>
#include <vector>

class TViewServices;

class TContextMenu
{
  public:
    // menuId is a menu resource id (resources/TMenuResource.h).
    // pagePoint is in page coordinates: the view's scroll offset is taken off
    // (client coordinates), then the window turns it into screen coordinates.
    // Does nothing for a view without a window.
    static void Track(TViewServices* view, int menuId, const TPoint& pagePoint);

    // Changes to the pop-up for one showing: items appended after it in
    // order (command id 0 is a separator; texts in code page 1252) and the
    // commands shown with a check mark.
    struct TChanges {
        std::vector<std::pair<int, std::string>> appended;
        std::vector<int> checked;
    };
    // Track with changes; the menus read them from Changes() during the call.
    static void Track(TViewServices* view, int menuId, const TPoint& pagePoint,
                      const TChanges& changes);
    // The changes of the showing in progress; empty outside one.
    static const TChanges& Changes();
};
