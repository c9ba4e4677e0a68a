#pragma once
// The dialogs the elements open, as the dialog code runs them: the one
// implementation of TElementDialogs. The program enables every group of them
// at start-up; a test enables the groups it drives with real dialogs, and the
// others answer as cancelled.

#include "document/TElementDialogs.h"

class TDialogsForElements : public TElementDialogs
{
  public:
    enum TGroup : unsigned {
        kSmallDialogs = 1,   // insert element, duplicate name, colour
        kElementDialogs = 2, // rule, list, form and field properties
        kLinkDialogs = 4,    // link and target dialogs
        kImageSheet = 8,     // the image properties sheet
    };
    // Adds group to the one instance and installs it as the elements' dialogs.
    static void Enable(unsigned group);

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
    bool Has(unsigned group) const { return (fGroups & group) != 0; }
    unsigned fGroups = 0;
};
