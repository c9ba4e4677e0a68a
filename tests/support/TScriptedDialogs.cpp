/*
 * Queues steps as functions and hands them out front first, one for each dialog run, through a
 * handler that stays installed for the object's lifetime.
 */
#include "TScriptedDialogs.h"

#include <gtest/gtest.h>

TScriptedDialogs::TScriptedDialogs()
{
    fPrevious = SetDialogHandler([this](TDialogControls& dialog) { return Answer(dialog); });
}

TScriptedDialogs::~TScriptedDialogs()
{
    SetDialogHandler(fPrevious);
}

TScriptedDialogs& TScriptedDialogs::Then(TStep step)
{
    fSteps.push_back(std::move(step));
    return *this;
}

TScriptedDialogs& TScriptedDialogs::ThenPress(int buttonId)
{
    return Then([buttonId](TDialogControls& dialog) { return dialog.Press(buttonId); });
}

TScriptedDialogs& TScriptedDialogs::ThenType(int editId, const std::string& text, int buttonId)
{
    // Captures by copy, since text is a reference that may be gone by the time the step runs.
    return Then([=](TDialogControls& dialog) {
        dialog.SetControlText(editId, text);
        return dialog.Press(buttonId);
    });
}

int TScriptedDialogs::Answer(TDialogControls& dialog)
{
    fShown.push_back(dialog.DialogId());
    if (fSteps.empty()) {
        ADD_FAILURE() << "dialog " << dialog.DialogId() << " was run with no step scripted";
        return 2;
    }
    // The step leaves the queue before it runs, so a dialog opened from inside it takes the
    // following step.
    TStep step = std::move(fSteps.front());
    fSteps.pop_front();
    return step(dialog);
}
