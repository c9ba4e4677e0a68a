#pragma once
// The small modal dialogs that the elements open themselves, seen without the
// toolkit. The dialog code implements them and installs its implementation
// when the program (or a test of dialogs) starts; without one, every dialog
// answers as if the user cancelled it.

#include "platform/Types.h"

#include <string>

// End codes of the dialogs (the message-box answers share 1, 2 and 5).
enum : int {
    kDlgOK = 1,
    kDlgCancel = 2,
    kDlgIgnore = 5,
    kDlgBefore = 6,
    kDlgAfter = 7,
};

// The number of custom colours the colour dialog shows.
enum : int { kColorCustomCount = 16 };

class TElementDialogs
{
  public:
    virtual ~TElementDialogs() = default;

    // "Insert element": kDlgBefore before the first element, kDlgAfter after
    // it, kDlgCancel.
    virtual int RunBAInsertDialog() = 0;
    // "Duplicate name warning" about name, proposing proposal: kDlgOK with the
    // text the user accepted (never empty or blank) put into name, kDlgIgnore,
    // or kDlgCancel with name unchanged.
    virtual int RunDuplicateInputNameDialog(const std::string& proposal, std::string& name) = 0;
    // The colour dialog with caption, starting at colour: true and the chosen
    // colour after OK. What the dialog ends with is written back into custom
    // whichever way it ends.
    virtual bool RunColorDialog(COLORREF& colour, COLORREF custom[kColorCustomCount],
                                const std::string& caption) = 0;

    // The installed dialogs; never null (a stand-in that cancels everything
    // when none is installed).
    static TElementDialogs& Installed();
    // Installs dialogs (not owned; null goes back to the stand-in) and answers
    // the one installed before.
    static TElementDialogs* Install(TElementDialogs* dialogs);
};

// The calls of the elements.
inline TElementDialogs& ElementDialogs()
{
    return TElementDialogs::Installed();
}
