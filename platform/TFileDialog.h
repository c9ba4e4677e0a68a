#pragma once
// The file-open and file-save dialogs, seen without the toolkit. Every file
// dialog the program shows goes through RunFileDialog, so that a test can
// install a handler that checks what was asked and scripts the choice. The
// program installs the Qt dialogs at start-up; with no handler installed the
// dialog counts as cancelled.

#include <functional>
#include <string>

// Dialog flags, with the old platform's numbers.
enum : unsigned {
    OFN_READONLY = 0x00000001,
    OFN_OVERWRITEPROMPT = 0x00000002,
    OFN_HIDEREADONLY = 0x00000004,
    OFN_PATHMUSTEXIST = 0x00000800,
    OFN_FILEMUSTEXIST = 0x00001000,
    OFN_CREATEPROMPT = 0x00002000, // a name that does not exist is offered for creation
    OFN_EXPLORER = 0x00080000,
    OFN_LONGNAMES = 0x00200000,
};

enum class TFileDialogKind { Open, Save };

struct TOpenSaveData {
    unsigned flags = 0;
    // Pairs of description and patterns, every part ended by '|':
    // "HTML files (*.htm)|*.htm;*.html|Text files (*.txt)|*.txt".
    std::string filter;
    // 1-based index of the pair shown first; set to the pair chosen.
    int filterIndex = 1;
    // In: the name offered; out: the full path chosen (file-system bytes).
    std::string fileName;
    std::string initialDir;
    // Without the dot ("HTML"); "" for none.
    std::string defaultExt;
    // Code page 1252; "" takes the platform's own title.
    std::string title;
};

// Shows the dialog; true when the user chose a file (data.fileName holds it).
bool RunFileDialog(TFileDialogKind kind, TOpenSaveData& data);

using TFileDialogHandler = std::function<bool(TFileDialogKind kind, TOpenSaveData& data)>;

// Installs the handler and returns the one it replaces.
TFileDialogHandler SetFileDialogHandler(TFileDialogHandler handler);
