/*
 * One shared pointer decides which dialogs the elements get, with a cancelling object serving
 * while it is null; an implementation inherits the bodies below for whatever it does not override.
 */
#include "document/TElementDialogs.h"

namespace
{

// Every dialog cancelled.
class TCancelledDialogs : public TElementDialogs
{
};

TElementDialogs* gInstalled = nullptr;

} // namespace

TElementDialogs& TElementDialogs::Installed()
{
    static TCancelledDialogs cancelled;
    return gInstalled != nullptr ? *gInstalled : cancelled;
}

TElementDialogs* TElementDialogs::Install(TElementDialogs* dialogs)
{
    // Read before the overwrite, so the caller can pass it back to Install and restore it, null
    // included.
    TElementDialogs* before = gInstalled;
    gInstalled = dialogs;
    return before;
}

int TElementDialogs::RunRulePropertiesDialog(TViewServices*, TStorageObjectHR*)
{
    return kDlgCancel;
}

int TElementDialogs::RunListPropertiesDialog(TViewServices*, TStorageObjectList*)
{
    return kDlgCancel;
}

int TElementDialogs::RunFormPropertiesDialog(TViewServices*, TStorageObjectForm&)
{
    return kDlgCancel;
}

int TElementDialogs::RunFieldDialog(int, TViewServices*, TStorageObjectInput&)
{
    return kDlgCancel;
}

// text is left untouched, as kDlgCancel promises the caller.
int TElementDialogs::RunLinkDialog(int, TViewServices*, std::string&)
{
    return kDlgCancel;
}

int TElementDialogs::RunImagePropertiesSheet(TStorageObjectImage&, int)
{
    return kDlgCancel;
}
