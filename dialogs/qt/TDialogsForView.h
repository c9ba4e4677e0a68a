#pragma once
// The dialogs the editing view opens, as the dialog code runs them: the one
// implementation of TViewDialogs. The program and every test program install
// it at start-up, as the view has always opened these dialogs.

#include "view/TViewDialogs.h"

class TDialogsForView : public TViewDialogs
{
  public:
    // Installs the one instance as the view's dialogs.
    static void Install();

    int RunPageTitleDialog(TViewServices& view) override;
    int RunPagePasswordDialog(TViewServices& view, const std::string& pagePath) override;
    int RunBackgroundImageDialog(TViewServices& view, TURL& link) override;
    int RunImagePropertiesSheet(TStorageObjectImage& image, int firstPage) override;
    int RunDuplicateInputNameDialog(const std::string& proposal, std::string& name) override;
    int RunToPrintDialog() override;
    int RunCurrentURLDialog(const std::string& siteName) override;
    std::unique_ptr<TFindReplaceDialog>
    CreateFindReplaceDialog(TFindReplaceDialog::TKind kind, TFindReplaceDialog::TData& data,
                            TFindReplaceDialog::TMessageSink sink) override;
};
