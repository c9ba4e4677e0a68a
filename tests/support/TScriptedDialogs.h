#pragma once
// Scripted dialogs for tests: while an object of this class lives, every modal
// run of a dialog is answered by the next step of its script instead of being
// shown. Each step drives the real (hidden) dialog through its controls, so the
// dialog's own checks and write-back run. A run with no step left is a test
// failure and answers Cancel. The handler that was installed before comes back
// when the object goes.

#include "dialogs/TDialogControls.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class TScriptedDialogs
{
  public:
    using TStep = std::function<int(TDialogControls& dialog)>;

    TScriptedDialogs();
    ~TScriptedDialogs();
    TScriptedDialogs(const TScriptedDialogs&) = delete;
    TScriptedDialogs& operator=(const TScriptedDialogs&) = delete;

    TScriptedDialogs& Then(TStep step);
    // Presses button id; the run answers the dialog's end code.
    TScriptedDialogs& ThenPress(int buttonId);
    // Types text into edit id (replacing its text), then presses button id.
    TScriptedDialogs& ThenType(int editId, const std::string& text, int buttonId);

    // The resource numbers of the dialogs run so far, in order.
    const std::vector<int>& Shown() const { return fShown; }
    std::size_t Pending() const { return fSteps.size(); }

  private:
    int Answer(TDialogControls& dialog);

    std::deque<TStep> fSteps;
    std::vector<int> fShown;
    TDialogHandler fPrevious;
};
