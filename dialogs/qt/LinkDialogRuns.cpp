/*
 * Runs the dialogs that ask for a link target or a link's destination, each working on a string
 * the caller owns. RunLinkDialog maps a dialog id to one of the run functions, which can also be
 * called directly. Each of them parents its dialog to the view's window where it has one and
 * returns the code from Execute.
 */
#include "dialogs/LinkDialogRuns.h"

#include "dialogs/qt/DialogParent.h"
#include "dialogs/qt/TAnchor2Dlg.h"
#include "dialogs/qt/TDialogsForElements.h"
#include "dialogs/qt/TLink1Dlg.h"
#include "dialogs/qt/TLink2Dlg.h"
#include "dialogs/qt/TLink3Dlg.h"
#include "dialogs/qt/TLink4Dlg.h"
#include "document/TStorageObjectAnchor.h"
#include "document/TViewServices.h"
#include "document/TViewWindow.h"

int RunCreateTargetDialog(TViewServices* view, std::string& text)
{
    // The dialog keeps this pointer and writes through it only when OK finds a name that is not
    // all blanks; a cancelled run leaves text as it came.
    TAnchor2Dlg dialog(DialogParentFor(view), &text);
    return dialog.Execute();
}

int RunLinkWithinPageDialog(TViewServices* view, std::string& text)
{
    TLink1Dlg dialog(DialogParentFor(view), view, &text);
    return dialog.Execute();
}

int RunLinkToPageDialog(TViewServices* view, std::string& text)
{
    TLink2Dlg dialog(DialogParentFor(view), &text);
    return dialog.Execute();
}

int RunLinkToUrlDialog(TViewServices* view, std::string& text)
{
    TLink3Dlg dialog(DialogParentFor(view), &text);
    return dialog.Execute();
}

int RunLinkToEmailDialog(TViewServices* view, std::string& text)
{
    TLink4Dlg dialog(DialogParentFor(view), &text);
    return dialog.Execute();
}

int RunLinkDialog(int dialogId, TViewServices* view, std::string& text)
{
    switch (dialogId) {
    case ldCreateTarget:
        return RunCreateTargetDialog(view, text);
    case ldLinkWithinPage:
        return RunLinkWithinPageDialog(view, text);
    case ldLinkToPage:
        return RunLinkToPageDialog(view, text);
    case ldLinkToUrl:
        return RunLinkToUrlDialog(view, text);
    case ldLinkToEmail:
        return RunLinkToEmailDialog(view, text);
    default:
        // An id that matches no case opens nothing and leaves text alone.
        return kIdCancel;
    }
}

void InstallLinkDialogs()
{
    TDialogsForElements::Enable(TDialogsForElements::kLinkDialogs);
}
