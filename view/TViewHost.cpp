/*
 * Keeps one host pointer, null until Install sets it, without owning the host.
 */
#include "view/TViewHost.h"

namespace
{
TViewHost* gInstalled = nullptr;
} // namespace

TViewHost* TViewHost::Installed()
{
    return gInstalled;
}

TViewHost* TViewHost::Install(TViewHost* host)
{
    TViewHost* before = gInstalled;
    gInstalled = host;
    return before;
}
