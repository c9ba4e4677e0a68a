/*
 * Keeps the process-wide dialog handler in a function-local static, created at first use; swapping
 * returns the previous one.
 */
#include "dialogs/TDialogControls.h"

#include <utility>

namespace
{
TDialogHandler& Handler()
{
    static TDialogHandler handler;
    return handler;
}
} // namespace

TDialogHandler SetDialogHandler(TDialogHandler handler)
{
    std::swap(Handler(), handler);
    return handler;
}

const TDialogHandler& CurrentDialogHandler()
{
    return Handler();
}
