#include "dialogs/PageDialogRuns.h"

#include "dialogs/TBGImageDlg.h"
#include "dialogs/TEditPasswordDlg.h"
#include "dialogs/TTitleDlg.h"
#include "dialogs/TUserOptionsDlg.h"
#include "document/TURL.h"
#include "platform/Paths.h"
#include "shell/TViewWindow.h"
#include "shell/kvadMainFrame.h"
#include "shell/kvadWindowView.h"

#include <QApplication>

namespace
{

QWidget* ActiveParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// The dialogs stand over the page's own window; a view without one (or one
// shown by something other than a widget) leaves them over the window the
// user is working in.
QWidget* ParentFor(kvadWindowView& view)
{
    if (auto* window = dynamic_cast<QWidget*>(view.GetWindow()))
        return window;
    return ActiveParent();
}

} // namespace

int RunPageTitleDialog(kvadWindowView& view)
{
    TTitleDlg dialog(ParentFor(view), &view);
    return dialog.Execute();
}

int RunBackgroundImageDialog(kvadWindowView& view, TURL& link)
{
    std::string text = *link.GetPath();
    if (!link.GetScheme()->empty() || !link.GetHost()->empty())
        link.GetRelativeText(text, std::string());
    const std::string shown = text;
    TBGImageDlg dialog(ParentFor(view), &text);
    const int answer = dialog.Execute();
    if (answer == kIdOK && text != shown) {
        // A fresh value: the old link's scheme, host and absolute mark go with it.
        TURL chosen;
        const std::string& page = view.GetDocPath();
        chosen.SetText(text, page.empty() ? std::string() : FolderOf(page));
        link = chosen;
    }
    return answer;
}

int RunPagePasswordDialog(kvadWindowView& view, const std::string& pagePath)
{
    if (pagePath.empty())
        return kIdCancel;
    TEditPasswordDlg dialog(ParentFor(view), pagePath);
    return dialog.Execute();
}

int RunPreferencesDialog(kvadMainFrame* mainWindow)
{
    TUserOptionsDlg dialog(mainWindow != nullptr ? mainWindow : ActiveParent());
    return dialog.Execute();
}
