/*
 * Context menus requested by the code under test are passed to a function the test has set, or
 * else to the menus that were installed before. The setters share one static double through Take,
 * so functions set by one test stay in force until they are replaced.
 */
#include "TTestElementMenus.h"

#include <utility>

TTestElementMenus& TTestElementMenus::Take()
{
    static TTestElementMenus menus;
    TElementMenus& installed = TElementMenus::Installed();
    // Only a foreign set is remembered; storing the double itself would make the fallback recurse.
    if (&installed != &menus) {
        menus.fBefore = &installed;
        TElementMenus::Install(&menus);
    }
    return menus;
}

TTestElementMenus::TTracker TTestElementMenus::SetTracker(TTracker tracker)
{
    return std::exchange(Take().fTracker, std::move(tracker));
}

TTestElementMenus::TImageMenuTracker
TTestElementMenus::SetImageMenuTracker(TImageMenuTracker tracker)
{
    return std::exchange(Take().fImage, std::move(tracker));
}

TTestElementMenus::TInputMenuTracker
TTestElementMenus::SetInputMenuTracker(TInputMenuTracker tracker)
{
    return std::exchange(Take().fInput, std::move(tracker));
}

void TTestElementMenus::TrackMenu(TViewServices* view, int menuId, const TPoint& screenPoint)
{
    // With neither a tracker nor an earlier set the call does nothing, and no result tells the
    // caller so.
    if (fTracker)
        fTracker(view, menuId, screenPoint);
    else if (fBefore != nullptr)
        fBefore->TrackMenu(view, menuId, screenPoint);
}

void TTestElementMenus::TrackImageMenu(TViewServices* view, const TPoint& screenPoint,
                                       const std::vector<TImageMenuItem>& items)
{
    if (fImage)
        fImage(view, screenPoint, items);
    else if (fBefore != nullptr)
        fBefore->TrackImageMenu(view, screenPoint, items);
}

void TTestElementMenus::TrackInputMenu(TViewServices* view, const TPoint& screenPoint,
                                       const std::vector<TInputMenuItem>& items)
{
    if (fInput)
        fInput(view, screenPoint, items);
    else if (fBefore != nullptr)
        fBefore->TrackInputMenu(view, screenPoint, items);
}
