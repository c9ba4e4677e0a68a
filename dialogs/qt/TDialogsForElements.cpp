/*
 * Routes each dialog an element asks for by a group bit: with the bit set, the call goes to the
 * global run function of the same name, otherwise to the base class's answer. The bits live in one
 * static instance, which Enable fills and installs. Until Enable has run, no request is routed
 * here. Arguments and results pass through unchanged.
 */
#include "dialogs/qt/TDialogsForElements.h"

#include "dialogs/ColorDialogRuns.h"
#include "dialogs/ElementDialogRuns.h"
#include "dialogs/ImageSheetRuns.h"
#include "dialogs/LinkDialogRuns.h"
#include "dialogs/SmallDialogRuns.h"

void TDialogsForElements::Enable(unsigned group)
{
    // Built on the first call and kept until the program exits, so the pointer installed below
    // stays valid.
    static TDialogsForElements dialogs;
    // Groups add up: Enable(1) and then Enable(4) leave 5, small and link dialogs, and no call
    // takes a group away.
    dialogs.fGroups |= group;
    TElementDialogs::Install(&dialogs);
}

int TDialogsForElements::RunBAInsertDialog()
{
    // The leading :: is needed: a plain RunBAInsertDialog() would find this method and call itself
    // without end.
    return Has(kSmallDialogs) ? ::RunBAInsertDialog() : TElementDialogs::RunBAInsertDialog();
}

int TDialogsForElements::RunDuplicateInputNameDialog(const std::string& proposal, std::string& name)
{
    return Has(kSmallDialogs) ? ::RunDuplicateInputNameDialog(proposal, name)
                              : TElementDialogs::RunDuplicateInputNameDialog(proposal, name);
}

bool TDialogsForElements::RunColorDialog(COLORREF& colour, COLORREF custom[kColorCustomCount],
                                         const std::string& caption)
{
    return Has(kSmallDialogs) ? ::RunColorDialog(colour, custom, caption)
                              : TElementDialogs::RunColorDialog(colour, custom, caption);
}

int TDialogsForElements::RunRulePropertiesDialog(TViewServices* view, TStorageObjectHR* rule)
{
    return Has(kElementDialogs) ? ::RunRulePropertiesDialog(view, rule)
                                : TElementDialogs::RunRulePropertiesDialog(view, rule);
}

int TDialogsForElements::RunListPropertiesDialog(TViewServices* view, TStorageObjectList* list)
{
    return Has(kElementDialogs) ? ::RunListPropertiesDialog(view, list)
                                : TElementDialogs::RunListPropertiesDialog(view, list);
}

int TDialogsForElements::RunFormPropertiesDialog(TViewServices* view, TStorageObjectForm& form)
{
    return Has(kElementDialogs) ? ::RunFormPropertiesDialog(view, form)
                                : TElementDialogs::RunFormPropertiesDialog(view, form);
}

int TDialogsForElements::RunFieldDialog(int dialogId, TViewServices* view,
                                        TStorageObjectInput& field)
{
    return Has(kElementDialogs) ? ::RunFieldDialog(dialogId, view, field)
                                : TElementDialogs::RunFieldDialog(dialogId, view, field);
}

int TDialogsForElements::RunLinkDialog(int dialogId, TViewServices* view, std::string& text)
{
    return Has(kLinkDialogs) ? ::RunLinkDialog(dialogId, view, text)
                             : TElementDialogs::RunLinkDialog(dialogId, view, text);
}

int TDialogsForElements::RunImagePropertiesSheet(TStorageObjectImage& image, int firstPage)
{
    // TDialogsForView calls the same run function without a group test, so a clear bit stops the
    // sheet for the elements only.
    return Has(kImageSheet) ? ::RunImagePropertiesSheet(image, firstPage)
                            : TElementDialogs::RunImagePropertiesSheet(image, firstPage);
}
