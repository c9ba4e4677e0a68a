#include "dialogs/qt/TAnchor2Dlg.h"

#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/LinkDialogTemplates.h"

const char* const TAnchor2Dlg::kEmptyNameMessage = "You must specify a name for your target.";

TAnchor2Dlg::TAnchor2Dlg(QWidget* parent, std::string* text)
    : TDialog(parent, kCreateTargetDialog), fText(text)
{
    SetTextLimit(IdName, kNameLimit);
    SetHelpContext(CM_LINKCREATETARGET);
}

void TAnchor2Dlg::SetupWindow()
{
    TDialog::SetupWindow();
    SetControlText(IdName, *fText);
}

void TAnchor2Dlg::CmOk()
{
    const std::string name = GetControlText(IdName);
    // The caller trims blanks off the name, so blanks alone are no name either.
    if (name.find_first_not_of(' ') == std::string::npos) {
        // No icon and an empty caption, as the question has always looked.
        if (ShowMessageBox(kEmptyNameMessage, "", MB_OKCANCEL) == IDCANCEL)
            EndDialog(kIdCancel);
        else
            FocusControl(IdName);
        return;
    }
    *fText = name;
    EndDialog(kIdOK);
}
