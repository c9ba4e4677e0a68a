#pragma once
// The spelling engine's own dialog: the word it does not know, a text to
// change it to (at first the first suggestion), the suggestions, and the
// buttons Ignore, Ignore All, Change (the default), Change All, Add and
// Cancel. Choosing a suggestion puts it into the change text. Modal; Escape
// and closing answer Cancel.

#include "dialogs/qt/TDialog.h"
#include "platform/TSpellEngine.h"

#include <string>
#include <vector>

class TSpellDlg : public TDialog
{
    Q_OBJECT

  public:
    enum : int {
        IdWord = 101,
        IdChangeTo = 102,
        IdSuggestions = 103,
        IdIgnore = 104,
        IdIgnoreAll = 105,
        IdChange = 106,
        IdChangeAll = 107,
        IdAdd = 108,
    };
    // The dialog's resource number in the dialog handler's records.
    static constexpr int kDialogId = 1542;

    TSpellDlg(QWidget* parent, const std::string& word, const std::vector<std::string>& suggestions,
              const std::string& replacement);

    // The change text as the user left it.
    std::string GetReplacement() const { return GetControlText(IdChangeTo); }
    // The answer of an end code of this dialog (Cancel for any other).
    static TSpellAnswer AnswerOf(int endCode);

    // The engine's dialog (TSpellEngine.h): runs the dialog over the active
    // window; for Change and Change All replacement takes the change text.
    static TSpellAnswer Run(const std::string& word, const std::vector<std::string>& suggestions,
                            std::string& replacement);
    // Run as the engine sees it.
    static TSpellDialog& EngineDialog();
    // Makes EngineDialog the engine's dialog; the program calls it at start-up.
    static void Install();

  protected:
    void SetupWindow() override;
    void Command(int id) override;

  private:
    std::string fWord;
    std::vector<std::string> fSuggestions;
    std::string fReplacement;
};
