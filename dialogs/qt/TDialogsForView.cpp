/*
 * Hands each dialog request of the view straight to a free function, with no groups to enable and
 * no state of its own. Install has to run before requests can arrive here. The Run methods pass
 * back the free function's int, while the find and replace request returns a dialog object that
 * the caller owns.
 */
#include "dialogs/qt/TDialogsForView.h"

#include "dialogs/ImageSheetRuns.h"
#include "dialogs/PageDialogRuns.h"
#include "dialogs/SmallDialogRuns.h"
#include "dialogs/qt/TFindReplaceDlg.h"

void TDialogsForView::Install()
{
    // A repeated call installs this same object, which lives until the program exits.
    static TDialogsForView dialogs;
    TViewDialogs::Install(&dialogs);
}

int TDialogsForView::RunPageTitleDialog(TViewServices& view)
{
    // Without the :: the name would mean this method, which would then recurse.
    return ::RunPageTitleDialog(view);
}

int TDialogsForView::RunPagePasswordDialog(TViewServices& view, const std::string& pagePath)
{
    return ::RunPagePasswordDialog(view, pagePath);
}

int TDialogsForView::RunBackgroundImageDialog(TViewServices& view, TURL& link)
{
    return ::RunBackgroundImageDialog(view, link);
}

int TDialogsForView::RunImagePropertiesSheet(TStorageObjectImage& image, int firstPage)
{
    return ::RunImagePropertiesSheet(image, firstPage);
}

int TDialogsForView::RunDuplicateInputNameDialog(const std::string& proposal, std::string& name)
{
    return ::RunDuplicateInputNameDialog(proposal, name);
}

int TDialogsForView::RunToPrintDialog()
{
    return ::RunToPrintDialog();
}

int TDialogsForView::RunCurrentURLDialog(const std::string& siteName)
{
    return ::RunCurrentURLDialog(siteName);
}

std::unique_ptr<TFindReplaceDialog>
TDialogsForView::CreateFindReplaceDialog(TFindReplaceDialog::TKind kind,
                                         TFindReplaceDialog::TData& data,
                                         TFindReplaceDialog::TMessageSink sink)
{
    // sink is this call's own copy, so it can be moved on.
    return MakeQtFindReplaceDialog(kind, data, std::move(sink));
}
