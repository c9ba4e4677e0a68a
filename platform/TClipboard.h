#pragma once
// The system clipboard as the program's clipboard code sees it: opened, read or
// filled, and closed again within one operation, with numbered formats.
//
// Format kTextFormat holds code page 1252 bytes with line ends as CR LF, the
// way the old platform's text format did: the backend converts to and from
// the desktop's Unicode text with LF line ends. Other formats are private
// ones registered by name; their bytes are kept as given and are visible only
// to programs that know the name.
//
// Every Open that succeeds must be paired with one Close before the operation
// returns; TClipboardSession does the pairing and keeps the process-wide
// open flag that the view's paste enabler also reads.
//
// The system clipboard is the Qt backend (platform/qt/TQtClipboard.cpp);
// tests install an in-memory clipboard with TClipboard::Install.

#include <string>

class TClipboard
{
  public:
    // The standard text format (code page 1252, CR LF line ends).
    static constexpr unsigned kTextFormat = 1;

    virtual ~TClipboard() = default;

    // The number of the private format called name; the same name always
    // answers the same number within a run. Numbers start at 0xC000.
    virtual unsigned RegisterFormat(const std::string& name) = 0;

    // False when the clipboard cannot be opened now (busy).
    virtual bool Open() = 0;
    // Hands what was put since Open to the system.
    virtual void Close() = 0;

    // While open: removes every format, making this program the clipboard's owner.
    virtual void Empty() = 0;
    // While open, after Empty: puts bytes under format. False when the data
    // cannot be stored (no memory); the clipboard then lacks that format.
    virtual bool SetData(unsigned format, const std::string& bytes) = 0;
    // While open: whether the clipboard holds format.
    virtual bool HasFormat(unsigned format) = 0;
    // While open: the bytes under format, false when it is not there. For
    // kTextFormat the answer ends before the first zero byte.
    virtual bool GetData(unsigned format, std::string& bytes) = 0;

    // The clipboard in use: the installed one, else the system clipboard,
    // else (no backend installed one) a clipboard that never opens.
    static TClipboard& Get();
    // Makes clipboard (not owned) the system clipboard; the platform's
    // backend calls it at start-up.
    static void SetSystem(TClipboard* clipboard);
    // Installs clipboard (null restores the system clipboard) and answers the
    // one it replaces (null for the system clipboard). Not owned.
    static TClipboard* Install(TClipboard* clipboard);
};

// One opening of the clipboard, closed when the session ends.
class TClipboardSession
{
  public:
    explicit TClipboardSession(TClipboard& clipboard = TClipboard::Get());
    ~TClipboardSession();
    TClipboardSession(const TClipboardSession&) = delete;
    TClipboardSession& operator=(const TClipboardSession&) = delete;

    // Whether the clipboard opened.
    bool IsOpen() const { return fOpen; }
    TClipboard& Clipboard() { return fClipboard; }
    // Closes it before the session ends; nothing happens when it is closed.
    void Close();

    // Whether some session of the process holds the clipboard open now.
    static bool AnyOpen();

  private:
    TClipboard& fClipboard;
    bool fOpen;
};
