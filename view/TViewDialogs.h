#pragma once
// The modal dialogs that the editing view's own commands open, and the Find
// and Replace dialogs of its search session, seen without the toolkit. The
// dialog code implements them and installs its implementation when the
// program (or a test program) starts; tests may install doubles. Every
// dialog that is not implemented answers as if the user cancelled it, and
// there is no Find or Replace dialog. Texts are code page 1252; the end codes
// are the elements' dialogs' (kDlgOK, kDlgCancel, kDlgIgnore).

#include "document/TElementDialogs.h"
#include "view/TFindReplaceDialog.h"

#include <memory>
#include <string>

class TStorageObjectImage;
class TURL;
class TViewServices;

class TViewDialogs
{
  public:
    virtual ~TViewDialogs() = default;

    // The page title of view's page root, and through it the document
    // information. OK stores the title and marks view modified.
    virtual int RunPageTitleDialog(TViewServices& view);
    // The page's password over pagePath (never empty). OK has written the
    // page's password file; marking the page modified is the caller's.
    virtual int RunPagePasswordDialog(TViewServices& view, const std::string& pagePath);
    // The background picture over link, the background link of view's page
    // root; OK has changed link, and building the background again is the
    // caller's.
    virtual int RunBackgroundImageDialog(TViewServices& view, TURL& link);
    // The "Image Properties" sheet of image at firstPage: kDlgOK after OK.
    virtual int RunImagePropertiesSheet(TStorageObjectImage& image, int firstPage);
    // "Duplicate name warning" about name, proposing proposal: kDlgOK with
    // the accepted text in name, kDlgIgnore, or kDlgCancel.
    virtual int RunDuplicateInputNameDialog(const std::string& proposal, std::string& name);
    // "To print": kDlgOK opens the browser.
    virtual int RunToPrintDialog();
    // "Web Site URL" showing "http://" and siteName.
    virtual int RunCurrentURLDialog(const std::string& siteName);

    // The modeless Find or Replace dialog over data, sending its message to
    // sink, not shown yet; null when there is none.
    virtual std::unique_ptr<TFindReplaceDialog>
    CreateFindReplaceDialog(TFindReplaceDialog::TKind kind, TFindReplaceDialog::TData& data,
                            TFindReplaceDialog::TMessageSink sink);

    // The installed dialogs; never null (a stand-in that cancels everything
    // when none is installed).
    static TViewDialogs& Installed();
    // Installs dialogs (not owned; null goes back to the stand-in) and
    // answers the one installed before.
    static TViewDialogs* Install(TViewDialogs* dialogs);
};

inline TViewDialogs& ViewDialogs()
{
    return TViewDialogs::Installed();
}
