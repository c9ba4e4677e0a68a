/*
 * Runs the property dialogs for rules, lists, forms and input fields, each as an object that is
 * gone when its function returns. The run functions take their parent from DialogParentFor and
 * hand back the code Execute gives, or kIdCancel where they find nothing to run. Field dialogs
 * differ by id, so a factory picks the class and RunFieldDialog runs the result through the common
 * base.
 */
#include "dialogs/ElementDialogRuns.h"

#include "dialogs/qt/DialogParent.h"
#include "dialogs/qt/TDialogsForElements.h"
#include "dialogs/qt/TFormSetupDlg.h"
#include "dialogs/qt/THRPropertiesDlg.h"
#include "dialogs/qt/TListDlgmy.h"
#include "dialogs/qt/TWidgetDlg.h"
#include "document/TStorageObjectForm.h"
#include "document/TStorageObjectHR.h"
#include "document/TStorageObjectInput.h"
#include "document/TStorageObjectList.h"
#include "document/TViewServices.h"
#include "document/TViewWindow.h"

#include <memory>

namespace
{

// Gives null for an id that is none of the fd cases, so the caller must test the result before
// running it. The caller owns the dialog, but not the field.
std::unique_ptr<TWidgetDlg> MakeFieldDialog(int dialogId, QWidget* parent,
                                            TStorageObjectInput* field)
{
    switch (dialogId) {
    case fdCheckbox:
        return std::make_unique<TCheckboxDlg>(parent, field);
    case fdRadio:
        return std::make_unique<TRadioDlg>(parent, field);
    case fdSubmit:
        return std::make_unique<TSubmitDlg>(parent, field);
    case fdReset:
        return std::make_unique<TResetDlg>(parent, field);
    case fdPassword:
        return std::make_unique<TPasswordDlg>(parent, field);
    case fdHidden:
        return std::make_unique<THiddenDlg>(parent, field);
    case fdTextArea:
        return std::make_unique<TMultilineTextDlg>(parent, field);
    case fdText:
        return std::make_unique<TTextDlg>(parent, field);
    default:
        return nullptr;
    }
}

} // namespace

int RunRulePropertiesDialog(TViewServices* view, TStorageObjectHR* rule)
{
    // With no rule to edit, no window opens and the answer is that of a cancelled dialog.
    if (rule == nullptr)
        return kIdCancel;
    THRPropertiesDlg dialog(DialogParentFor(view), rule);
    return dialog.Execute();
}

int RunListPropertiesDialog(TViewServices* view, TStorageObjectList* list)
{
    TListDlgmy dialog(DialogParentFor(view), list);
    return dialog.Execute();
}

int RunFormPropertiesDialog(TViewServices* view, TStorageObjectForm& form)
{
    // The view goes in twice: once to find the parent window, once for the dialog itself.
    TFormSetupDlg dialog(DialogParentFor(view), view, &form);
    return dialog.Execute();
}

int RunFieldDialog(int dialogId, TViewServices* view, TStorageObjectInput& field)
{
    std::unique_ptr<TWidgetDlg> dialog = MakeFieldDialog(dialogId, DialogParentFor(view), &field);
    // An unknown id reads as cancelled.
    return dialog ? dialog->Execute() : kIdCancel;
}

void InstallElementDialogs()
{
    TDialogsForElements::Enable(TDialogsForElements::kElementDialogs);
}
