/*
 * Runs the five link and target dialogs on behalf of code that knows only a view and a string.
 * Each run builds its dialog on the stack over the window ParentFor finds, gives it the address of
 * the caller's text and returns the code from Execute. RunLinkDialog picks one of them by number,
 * and InstallLinkDialogs registers that function with the anchor element.
 */
#include "dialogs/LinkDialogRuns.h"

#include "dialogs/TAnchor2Dlg.h"
#include "dialogs/TLink1Dlg.h"
#include "dialogs/TLink2Dlg.h"
#include "dialogs/TLink3Dlg.h"
#include "dialogs/TLink4Dlg.h"
#include "document/TStorageObjectAnchor.h"
#include "shell/TViewWindow.h"
#include "shell/kvadWindowView.h"

#include <QApplication>

namespace
{

// The dialogs stand over the page's own window; a view without one (or one
// shown by something other than a widget) leaves them over the window the
// user is working in.
QWidget* ParentFor(kvadWindowView* view)
{
    // GetWindow yields a window interface, not a widget, so the cast decides at run time whether
    // it can be a parent; a null result falls through to the choices below.
    if (view)
        if (auto* window = dynamic_cast<QWidget*>(view->GetWindow()))
            return window;
    // A modal widget comes first, so that a dialog opened from within another stands over that
    // one.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

int RunCreateTargetDialog(kvadWindowView* view, std::string& text)
{
    TAnchor2Dlg dialog(ParentFor(view), &text);
    return dialog.Execute();
}

int RunLinkWithinPageDialog(kvadWindowView* view, std::string& text)
{
    TLink1Dlg dialog(ParentFor(view), view, &text);
    return dialog.Execute();
}

int RunLinkToPageDialog(kvadWindowView* view, std::string& text)
{
    TLink2Dlg dialog(ParentFor(view), &text);
    return dialog.Execute();
}

int RunLinkToUrlDialog(kvadWindowView* view, std::string& text)
{
    TLink3Dlg dialog(ParentFor(view), &text);
    return dialog.Execute();
}

int RunLinkToEmailDialog(kvadWindowView* view, std::string& text)
{
    TLink4Dlg dialog(ParentFor(view), &text);
    return dialog.Execute();
}

int RunLinkDialog(int dialogId, kvadWindowView* view, std::string& text)
{
    // Both ids and results are plain numbers here, which lets the anchor element call this through
    // one function without knowing the dialog classes.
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
        return kIdCancel;
    }
}

void InstallLinkDialogs()
{
    TStorageObjectAnchor::SetLinkDialogRunner(RunLinkDialog);
}
