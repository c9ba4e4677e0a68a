#include "platform/TClipboard.h"

namespace
{

// The clipboard of a process without a backend: it never opens.
class TNoClipboard : public TClipboard
{
  public:
    unsigned RegisterFormat(const std::string&) override { return 0xC000; }
    bool Open() override { return false; }
    void Close() override {}
    void Empty() override {}
    bool SetData(unsigned, const std::string&) override { return false; }
    bool HasFormat(unsigned) override { return false; }
    bool GetData(unsigned, std::string&) override { return false; }
};

TClipboard* sInstalled = nullptr;
TClipboard* sSystem = nullptr;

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

TClipboard& TClipboard::Get()
{
    if (sInstalled != nullptr)
        return *sInstalled;
    if (sSystem != nullptr)
        return *sSystem;
    static TNoClipboard none;
    return none;
}

TClipboard* TClipboard::Install(TClipboard* clipboard)
{
    TClipboard* before = sInstalled;
    sInstalled = clipboard;
    return before;
}

void TClipboard::SetSystem(TClipboard* clipboard)
{
    sSystem = clipboard;
}
