/*
 * Turns a page point into a screen point and has the installed element menus show a pop-up there.
 * Changes for one showing are kept in a single process-wide slot that the menus read during the
 * call.
 */
#include "document/TContextMenu.h"

#include "document/TElementMenus.h"
#include "document/TScroller.h"
#include "document/TViewServices.h"
#include "document/TViewWindow.h"

#include <utility>

namespace
{

TContextMenu::TChanges& CurrentChanges()
{
    static TContextMenu::TChanges changes;
    return changes;
}

} // namespace

void TContextMenu::Track(TViewServices* view, int menuId, const TPoint& pagePoint)
{
    TViewWindow* window = view != nullptr ? view->GetWindow() : nullptr;
    if (window == nullptr)
        return;
    TPoint client = pagePoint;
    // With the view scrolled down by 800, page point (300, 900) is client point (300, 100).
    if (TScroller* scroller = view->GetScroller())
        client = TPoint(pagePoint.x - scroller->XPos(), pagePoint.y - scroller->YPos());
    const TPoint screen = window->ClientToScreen(client);
    ElementMenus().TrackMenu(view, menuId, screen);
}

void TContextMenu::Track(TViewServices* view, int menuId, const TPoint& pagePoint,
                         const TChanges& changes)
{
    CurrentChanges() = changes;
    Track(view, menuId, pagePoint);
    // Emptied even when Track showed nothing, so the changes do not reach a later menu.
    CurrentChanges() = TChanges();
}

const TContextMenu::TChanges& TContextMenu::Changes()
{
    return CurrentChanges();
}
