/*
 * Answers command ids on behalf of one page's view. ProcessCommand and CommandEnable both put the
 * id through IsViewCommand first, so an id of the application or the MDI client is left to others
 * by both. An id that passes either runs here against the view or goes to ReportCommandNotYet, and
 * counts as handled either way. The view is held by reference and must outlive this object.
 */
#include "shell/kvadViewCommands.h"

#include "dialogs/PageDialogRuns.h"
#include "document/TStorageObjectMain.h"
#include "resources/CommandIds.h"
#include "shell/TCommandSeam.h"
#include "shell/kvadWindowView.h"

#include <cstring>
#include <utility>

namespace
{

// The application's commands (New to Exit included: Exit is the main
// window's) and the MDI client's Window commands.
bool IsOutsideView(int id)
{
    // An id missing from this list counts as the view's as soon as it has a name, so a new
    // application command must be added here or ProcessCommand will claim it.
    switch (id) {
    case CM_FILENEW:
    case CM_FILEOPEN:
    case CM_FILEIMPORTTEXT:
    case CM_FILERECENT1:
    case CM_FILERECENT2:
    case CM_FILERECENT3:
    case CM_FILERECENT4:
    case CM_FILERECENT5:
    case CM_FILERECENT6:
    case CM_CHOOSEPROPFONT:
    case CM_CHOOSEFIXEDFONT:
    case CM_INSERTCHARACTERS:
    case CM_VIEWPREFERENCES:
    case CM_HELPCONTENTS:
    case CM_HELPHOWTOUSE:
    case CM_HELPSEARCH:
    case CM_HELPABOUT:
    case CM_APPSPARE:
    case CM_EXIT:
    case CM_WINDOWCASCADE:
    case CM_WINDOWTILE:
    case CM_WINDOWARRANGEICONS:
    case CM_WINDOWCLOSEALL:
        return true;
    default:
        return false;
    }
}

} // namespace

kvadViewCommands::kvadViewCommands(kvadWindowView& view, std::function<void()> closeWindow)
    : fView(view), fCloseWindow(std::move(closeWindow))
{
}

bool kvadViewCommands::IsViewCommand(int id)
{
    const char* name = CommandName(id);
    // The null test also guards the strstr below, which needs a real string.
    if (!name || IsOutsideView(id))
        return false;
    // The spares are sent by keys or by nothing and handled nowhere.
    return std::strstr(name, "SPARE") == nullptr;
}

bool kvadViewCommands::ProcessCommand(int id)
{
    if (!IsViewCommand(id))
        return false;
    switch (id) {
    case CM_FILECLOSE:
        // Calling an empty std::function throws, so without a callback Close is answered but does
        // nothing.
        if (fCloseWindow)
            fCloseWindow();
        return true;
    case CM_FILEPAGETITLE:
        RunPageTitleDialog(fView);
        return true;
    case CM_FILEPAGEPASSWORD:
        // The page must be written again for its password comment to change.
        if (!fView.GetDocPath().empty() && RunPagePasswordDialog(fView, fView.GetDocPath()) == 1)
            fView.SetModified();
        return true;
    case CM_COLORBACKGROUNDIMAGE:
        CmBackgroundImage();
        return true;
    default:
        ReportCommandNotYet(id);
        return true;
    }
}

void kvadViewCommands::CmBackgroundImage()
{
    TStorageObjectMain* root = fView.GetRoot();
    if (root == nullptr || RunBackgroundImageDialog(fView, *root->GetBackgroundUrl()) != 1)
        return;
    fView.SetModified();
    // The order matters: the show flag follows from the bitmap just built, so a picture that gives
    // no bitmap switches the background off.
    root->BuildBackground();
    root->SetShowBackground(root->GetBackgroundBitmap() != nullptr ? 1 : 0);
    fView.Invalidate(false);
    fView.UpdateWindow();
}

void kvadViewCommands::CommandEnable(TCommandEnabler& enabler)
{
    const int id = enabler.GetId();
    if (!IsViewCommand(id))
        return;
    switch (id) {
    case CM_FILESAVE:
        enabler.Enable(fView.IsModified());
        break;
    case CM_FILERELOAD:
    case CM_FILEPAGEPASSWORD:
        enabler.Enable(!fView.GetDocPath().empty());
        break;
    default:
        // This covers commands that ProcessCommand so far only reports.
        enabler.Enable(true);
        break;
    }
}
