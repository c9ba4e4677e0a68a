#pragma once
// A double of the elements' dialogs for tests: each dialog answers through the
// runner a test sets; a dialog without a runner is left to the dialogs that
// were installed when the double took over (the real ones, when the test
// installed them, else cancelled). Each setter installs the double and
// answers the runner it replaces, so a test puts the old one back.

#include "document/TElementDialogs.h"

#include <functional>
#include <string>

class TTestElementDialogs : public TElementDialogs
{
  public:
    using TRuleRunner = std::function<int(TViewServices* view, TStorageObjectHR* rule)>;
    using TListRunner = std::function<int(TViewServices* view, TStorageObjectList* list)>;
    using TFormRunner = std::function<int(TViewServices* view, TStorageObjectForm& form)>;
    using TFieldRunner =
        std::function<int(int dialogId, TViewServices* view, TStorageObjectInput& field)>;
    using TLinkRunner = std::function<int(int dialogId, TViewServices* view, std::string& text)>;
    using TSheetRunner = std::function<int(TStorageObjectImage& image, int firstPage)>;

    static TRuleRunner SetRuleRunner(TRuleRunner runner);
    static TListRunner SetListRunner(TListRunner runner);
    static TFormRunner SetFormRunner(TFormRunner runner);
    static TFieldRunner SetFieldRunner(TFieldRunner runner);
    static TLinkRunner SetLinkRunner(TLinkRunner runner);
    static TSheetRunner SetSheetRunner(TSheetRunner runner);

    int RunBAInsertDialog() override;
    int RunDuplicateInputNameDialog(const std::string& proposal, std::string& name) override;
    bool RunColorDialog(COLORREF& colour, COLORREF custom[kColorCustomCount],
                        const std::string& caption) override;
    int RunRulePropertiesDialog(TViewServices* view, TStorageObjectHR* rule) override;
    int RunListPropertiesDialog(TViewServices* view, TStorageObjectList* list) override;
    int RunFormPropertiesDialog(TViewServices* view, TStorageObjectForm& form) override;
    int RunFieldDialog(int dialogId, TViewServices* view, TStorageObjectInput& field) override;
    int RunLinkDialog(int dialogId, TViewServices* view, std::string& text) override;
    int RunImagePropertiesSheet(TStorageObjectImage& image, int firstPage) override;

  private:
    // The one double, installed, with the dialogs it stands before.
    static TTestElementDialogs& Take();

    TElementDialogs* fBefore = nullptr;
    TRuleRunner fRule;
    TListRunner fList;
    TFormRunner fForm;
    TFieldRunner fField;
    TLinkRunner fLink;
    TSheetRunner fSheet;
};
