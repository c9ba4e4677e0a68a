#pragma once
// The warning that a name (or a value) is already in use: the name in question
// in static 501, a proposal in edit 502. OK puts the edited text into the name
// and ends with 1; an empty or blank text is refused with a message and the
// dialog stays open. Ignore ends with 5 and closing with 2, the name unchanged.

#include "dialogs/qt/TDialog.h"

#include <string>

class TDuplicateInputNameDlg : public TDialog
{
    Q_OBJECT

  public:
    enum : int { IdIgnore = 1001, IdName = 501, IdProposal = 502 };
    // The characters edit 502 takes.
    static constexpr int kTextLimit = 255;

    // Both texts code page 1252. The proposal is copied; name is changed in
    // place by OK, so it must outlive the dialog.
    TDuplicateInputNameDlg(QWidget* parent, const std::string& proposal, std::string& name);

    // The message shown when OK finds the box empty or blank.
    static const char* const kEmptyNameMessage;

  protected:
    void SetupWindow() override;
    void Command(int id) override;
    void CmOk() override;

  private:
    const std::string fProposal;
    std::string& fName;
};
