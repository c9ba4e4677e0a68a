/*
 * Keeps a pointer to the installed dialogs and hands them out through Installed, with a cancelling
 * object standing in while the pointer is null. The base class methods answer cancel and leave
 * their arguments untouched, so an implementation overrides just the dialogs it has.
 */
#include "view/TViewDialogs.h"

namespace
{

// Every dialog cancelled.
class TCancelledViewDialogs : public TViewDialogs
{
};

TViewDialogs* gInstalled = nullptr;

} // namespace

TViewDialogs& TViewDialogs::Installed()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static TCancelledViewDialogs cancelled;
    return gInstalled != nullptr ? *gInstalled : cancelled;
}

TViewDialogs* TViewDialogs::Install(TViewDialogs* dialogs)
{
    TViewDialogs* before = gInstalled;
    gInstalled = dialogs;
    return before;
}

int TViewDialogs::RunPageTitleDialog(TViewServices&)
{
    return kDlgCancel;
}

int TViewDialogs::RunPagePasswordDialog(TViewServices&, const std::string&)
{
    return kDlgCancel;
}

int TViewDialogs::RunBackgroundImageDialog(TViewServices&, TURL&)
{
    return kDlgCancel;
}

int TViewDialogs::RunImagePropertiesSheet(TStorageObjectImage&, int)
{
    return kDlgCancel;
}

int TViewDialogs::RunDuplicateInputNameDialog(const std::string&, std::string&)
{
    return kDlgCancel;
}

int TViewDialogs::RunToPrintDialog()
{
    return kDlgCancel;
}

int TViewDialogs::RunCurrentURLDialog(const std::string&)
{
    return kDlgCancel;
}

std::unique_ptr<TFindReplaceDialog>
TViewDialogs::CreateFindReplaceDialog(TFindReplaceDialog::TKind, TFindReplaceDialog::TData&,
                                      TFindReplaceDialog::TMessageSink)
{
    return nullptr;
}
