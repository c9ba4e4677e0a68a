#include "platform/TClipboard.h"

namespace
{
// Set by each successful open, cleared by each close: one flag for the whole
// process (user-interface thread only).
bool sClipboardOpen = false;
} // namespace

TClipboardSession::TClipboardSession(TClipboard& clipboard)
    : fClipboard(clipboard), fOpen(clipboard.Open())
{
    if (fOpen)
        sClipboardOpen = true;
}

TClipboardSession::~TClipboardSession()
{
    Close();
}

void TClipboardSession::Close()
{
    if (!fOpen)
        return;
    fClipboard.Close();
    fOpen = false;
    sClipboardOpen = false;
}

bool TClipboardSession::AnyOpen()
{
    return sClipboardOpen;
}
