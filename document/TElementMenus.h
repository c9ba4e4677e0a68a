#pragma once
// The context menus that the elements show themselves, seen without the
// toolkit: each is tracked with the right button at a point of the screen,
// and the command chosen goes to the view's window. The window code
// implements them and installs its implementation when the program starts;
// tests install doubles. Without one no menu is shown and no command is sent.

#include "platform/Types.h"

#include <vector>

struct TImageMenuItem;
struct TInputMenuItem;
class TViewServices;

class TElementMenus
{
  public:
    virtual ~TElementMenus() = default;

    // The first pop-up of menu resource menuId (resources/TMenuResource.h)
    // at screenPoint, changed as TContextMenu::Changes() says during the call.
    virtual void TrackMenu(TViewServices* view, int menuId, const TPoint& screenPoint)
    {
        (void)view;
        (void)menuId;
        (void)screenPoint;
    }
    // The image's and the form field's menus of items, in order, at screenPoint.
    virtual void TrackImageMenu(TViewServices* view, const TPoint& screenPoint,
                                const std::vector<TImageMenuItem>& items)
    {
        (void)view;
        (void)screenPoint;
        (void)items;
    }
    virtual void TrackInputMenu(TViewServices* view, const TPoint& screenPoint,
                                const std::vector<TInputMenuItem>& items)
    {
        (void)view;
        (void)screenPoint;
        (void)items;
    }

    // The installed menus; never null (a stand-in that shows nothing when
    // none is installed).
    static TElementMenus& Installed();
    // Installs menus (not owned; null goes back to the stand-in) and answers
    // the one installed before.
    static TElementMenus* Install(TElementMenus* menus);
};

// The calls of the elements.
inline TElementMenus& ElementMenus()
{
    return TElementMenus::Installed();
}
