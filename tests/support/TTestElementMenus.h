#pragma once
// A double of the elements' context menus for tests: each menu is tracked
// through the function a test sets; a menu without one is left to the menus
// that were installed when the double took over (none when the test
// installed none). Each setter installs the double and answers the function
// it replaces, so a test puts the old one back.

#include "document/TElementMenus.h"

#include <functional>
#include <vector>

class TTestElementMenus : public TElementMenus
{
  public:
    using TTracker =
        std::function<void(TViewServices* view, int menuId, const TPoint& screenPoint)>;
    using TImageMenuTracker = std::function<void(TViewServices* view, const TPoint& screenPoint,
                                                 const std::vector<TImageMenuItem>& items)>;
    using TInputMenuTracker = std::function<void(TViewServices* view, const TPoint& screenPoint,
                                                 const std::vector<TInputMenuItem>& items)>;

    static TTracker SetTracker(TTracker tracker);
    static TImageMenuTracker SetImageMenuTracker(TImageMenuTracker tracker);
    static TInputMenuTracker SetInputMenuTracker(TInputMenuTracker tracker);

    void TrackMenu(TViewServices* view, int menuId, const TPoint& screenPoint) override;
    void TrackImageMenu(TViewServices* view, const TPoint& screenPoint,
                        const std::vector<TImageMenuItem>& items) override;
    void TrackInputMenu(TViewServices* view, const TPoint& screenPoint,
                        const std::vector<TInputMenuItem>& items) override;

  private:
    // The one double, installed, with the menus it stands before.
    static TTestElementMenus& Take();

    TElementMenus* fBefore = nullptr;
    TTracker fTracker;
    TImageMenuTracker fImage;
    TInputMenuTracker fInput;
};
