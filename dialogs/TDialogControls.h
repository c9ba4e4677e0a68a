#pragma once
// A dialog as a script sees it, and the seam through which every modal run of a
// dialog can be answered without showing it. Free of the toolkit, so that the
// model's tests script dialogs the way they script message boxes.
//
// When a dialog handler is installed, a modal run builds and sets up the real
// dialog, does not show it, and hands it to the handler instead; the handler
// drives its controls as a user would (the dialog's own checks and write-back
// run as they do on screen) and answers the run's result, normally the end code
// that Press gave. With no handler the dialog is shown and runs modally.

#include <functional>
#include <string>
#include <vector>

class TDialogControls
{
  public:
    virtual ~TDialogControls() = default;

    // The dialog's resource number (3, 62, 63, ...).
    virtual int DialogId() const = 0;

    // The text of a control, code page 1252: an edit's or combo box's text, a
    // label's or button's caption (mnemonic marks removed); empty for an id the
    // dialog lacks.
    virtual std::string GetControlText(int id) const = 0;
    // Replaces an edit's or combo box's text as typing would, but without the
    // typing rule and the typing limit: the text is held whole, as a text the
    // dialog shows from what it edits is. Does nothing for other controls.
    virtual void SetControlText(int id, const std::string& text) = 0;
    // The items of a combo or list box, in the order shown.
    virtual std::vector<std::string> GetListItems(int id) const = 0;
    virtual bool IsChecked(int id) const = 0;
    virtual bool IsEnabled(int id) const = 0;

    // Presses a button, check box or radio button: the dialog answers it as a
    // click (a disabled one does nothing). Pressing 2 in a dialog without a
    // Cancel button answers as Escape and closing do. Answers the end code when
    // the dialog ended, 0 while it stays open.
    virtual int Press(int id) = 0;

    // 0 while the dialog is open, else the code it ended with.
    virtual int EndCode() const = 0;
};

using TDialogHandler = std::function<int(TDialogControls& dialog)>;

// Installs the handler and returns the one it replaces.
TDialogHandler SetDialogHandler(TDialogHandler handler);
const TDialogHandler& CurrentDialogHandler();
