/*
 * Passes what happens inside one page on to its surroundings: page changes go to the tab, reached
 * through fSheet, while OK, Cancel and help go to the sheet itself. With fSheet null, page changes
 * do nothing, and commands and help fall back to TDialog. The widget can exist without counting as
 * a page window; fHasWindow is what the tab goes by.
 */
#include "dialogs/qt/TPropertyPage.h"

#include "dialogs/qt/TPropertyDialog.h"
#include "dialogs/qt/TPropertyTab.h"
#include "platform/MessageBox.h"

TPropertyPage::TPropertyPage(const TDialogTemplate& dialogTemplate)
    : TDialog(nullptr, dialogTemplate)
{
}

TPropertyTab* TPropertyPage::ParentTab() const
{
    return fSheet != nullptr ? fSheet->GetTab() : nullptr;
}

void TPropertyPage::SelectPage(int index)
{
    if (TPropertyTab* tab = ParentTab())
        tab->SelectPage(index == -1 ? fIndex : index);
}

void TPropertyPage::NextPage()
{
    if (TPropertyTab* tab = ParentTab())
        tab->StepPage(+1);
}

void TPropertyPage::PreviousPage()
{
    if (TPropertyTab* tab = ParentTab())
        tab->StepPage(-1);
}

int TPropertyPage::PageMessageBox(const std::string& text, const std::string& caption,
                                  unsigned type)
{
    return ShowMessageBox(text, caption, type);
}

void TPropertyPage::CreatePageWindow(QWidget* parent)
{
    if (parentWidget() != parent)
        setParent(parent, Qt::Widget);
    // A page takes the size of the tab's page area, not its template's.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    hide();
    fHasWindow = true;
    // Every new window is filled from what the page edits.
    SetupWindow();
}

void TPropertyPage::DestroyPageWindow()
{
    hide();
    // Only the flag changes: the widget and its controls stay, so the next CreatePageWindow runs
    // SetupWindow on the same controls again.
    fHasWindow = false;
}

void TPropertyPage::Command(int id)
{
    if (fSheet != nullptr && (id == kIdOK || id == kIdCancel)) {
        if (id == kIdOK)
            fSheet->SheetOk();
        else
            fSheet->SheetCancel();
        return;
    }
    TDialog::Command(id);
}

void TPropertyPage::CmHelp()
{
    if (fSheet != nullptr)
        fSheet->SheetHelp();
    else
        TDialog::CmHelp();
}
