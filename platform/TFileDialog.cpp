/*
 * Passes dialog requests to one process-wide handler, which starts out empty.
 */
#include "platform/TFileDialog.h"

#include <utility>

namespace
{
TFileDialogHandler& Handler()
{
    static TFileDialogHandler handler;
    return handler;
}
} // namespace

bool RunFileDialog(TFileDialogKind kind, TOpenSaveData& data)
{
    return Handler() ? Handler()(kind, data) : false;
}

TFileDialogHandler SetFileDialogHandler(TFileDialogHandler handler)
{
    // After the swap the by-value parameter holds the previous handler.
    std::swap(Handler(), handler);
    return handler;
}
