/*
 * Puts its own handler in front of file dialogs and logs each request before the script answers
 * it.
 */
#include "TScriptedFileDialog.h"

#include <utility>

TScriptedFileDialog::TScriptedFileDialog(std::function<bool(TOpenSaveData&)> answer)
    : fAnswer(std::move(answer))
{
    fPrevious = SetFileDialogHandler([this](TFileDialogKind kind, TOpenSaveData& data) {
        kinds.push_back(kind);
        // A copy taken before fAnswer runs, so the script's changes to data don't show in asked.
        asked.push_back(data);
        return fAnswer(data);
    });
}

TScriptedFileDialog::~TScriptedFileDialog()
{
    SetFileDialogHandler(fPrevious);
}
