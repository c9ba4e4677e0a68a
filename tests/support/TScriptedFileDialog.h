#pragma once
// A file dialog for tests: while an object of this class lives, every file
// dialog records its kind and what it was asked, and answers by the script.
// The handler that was installed before comes back when the object goes.

#include "platform/TFileDialog.h"

#include <functional>
#include <vector>

class TScriptedFileDialog
{
  public:
    explicit TScriptedFileDialog(std::function<bool(TOpenSaveData&)> answer);
    ~TScriptedFileDialog();
    TScriptedFileDialog(const TScriptedFileDialog&) = delete;
    TScriptedFileDialog& operator=(const TScriptedFileDialog&) = delete;

    std::vector<TFileDialogKind> kinds;
    std::vector<TOpenSaveData> asked;

  private:
    std::function<bool(TOpenSaveData&)> fAnswer;
    TFileDialogHandler fPrevious;
};
