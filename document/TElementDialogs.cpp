#include "document/TElementDialogs.h"

namespace
{

class TCancelledDialogs : public TElementDialogs
{
  public:
    int RunBAInsertDialog() override { return kDlgCancel; }
    int RunDuplicateInputNameDialog(const std::string&, std::string&) override
    {
        return kDlgCancel;
    }
    bool RunColorDialog(COLORREF&, COLORREF*, const std::string&) override { return false; }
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
    TElementDialogs* before = gInstalled;
    gInstalled = dialogs;
    return before;
}
