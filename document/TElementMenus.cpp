/*
 * One shared pointer selects the menus, and a plain base-class object serves while it is null.
 */
#include "document/TElementMenus.h"

#include <utility>

namespace
{

TElementMenus* gInstalled = nullptr;

} // namespace

TElementMenus& TElementMenus::Installed()
{
    // Shows nothing.
    static TElementMenus none;
    return gInstalled != nullptr ? *gInstalled : none;
}

TElementMenus* TElementMenus::Install(TElementMenus* menus)
{
    // Handing the result back to Install restores the earlier menus.
    return std::exchange(gInstalled, menus);
}
