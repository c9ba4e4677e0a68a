/*
 * Runs the dialogs for page title, background picture, page password and preferences. The first
 * three stand over the view's window; preferences takes the main window, or the active one if none
 * is given. Only the background run has work left after its dialog closes, turning the edited text
 * back into a link.
 */
#include "dialogs/PageDialogRuns.h"

#include "dialogs/qt/DialogParent.h"
#include "dialogs/qt/TBGImageDlg.h"
#include "dialogs/qt/TEditPasswordDlg.h"
#include "dialogs/qt/TTitleDlg.h"
#include "dialogs/qt/TUserOptionsDlg.h"
#include "document/TURL.h"
#include "document/TViewServices.h"
#include "document/TViewWindow.h"
#include "platform/Paths.h"
#include "shell/kvadMainFrame.h"

int RunPageTitleDialog(TViewServices& view)
{
    TTitleDlg dialog(DialogParentFor(&view), &view);
    return dialog.Execute();
}

int RunBackgroundImageDialog(TViewServices& view, TURL& link)
{
    std::string text = *link.GetPath();
    if (!link.GetScheme()->empty() || !link.GetHost()->empty())
        link.GetRelativeText(text, std::string());
    // Kept to tell an edit from a plain OK: if "sky.gif" comes back as "sky.gif", link is not
    // assigned, yet the answer is still kIdOK.
    const std::string shown = text;
    TBGImageDlg dialog(DialogParentFor(&view), &text);
    const int answer = dialog.Execute();
    if (answer == kIdOK && text != shown) {
        // A fresh value: the old link's scheme, host and absolute mark go with it.
        TURL chosen;
        const std::string& page = view.GetDocPath();
        // A page without a path has no folder, so the text is then set against an empty base.
        chosen.SetText(text, page.empty() ? std::string() : FolderOf(page));
        link = chosen;
    }
    return answer;
}

int RunPagePasswordDialog(TViewServices& view, const std::string& pagePath)
{
    // Without a page path the dialog is never built, and the caller gets the cancel code.
    if (pagePath.empty())
        return kIdCancel;
    TEditPasswordDlg dialog(DialogParentFor(&view), pagePath);
    return dialog.Execute();
}

int RunPreferencesDialog(kvadMainFrame* mainWindow)
{
    TUserOptionsDlg dialog(mainWindow != nullptr ? mainWindow : ActiveDialogParent());
    return dialog.Execute();
}
