/*
 * Turns Before, After and Cancel straight into end codes by overriding Command, without passing
 * through CmOk or CmCancel.
 */
#include "dialogs/qt/TBAInsertDlg.h"

#include "dialogs/SmallDialogRuns.h"
#include "resources/SmallDialogTemplates.h"

TBAInsertDlg::TBAInsertDlg(QWidget* parent) : TDialog(parent, kInsertElementDialog) {}

void TBAInsertDlg::Command(int id)
{
    switch (id) {
    case IdBefore:
        EndDialog(kDlgBefore);
        break;
    case IdAfter:
        EndDialog(kDlgAfter);
        break;
    // Escape and closing arrive here too, because TDialog::reject sends kIdCancel to Command.
    case kIdCancel:
        EndDialog(kDlgCancel);
        break;
    default:
        TDialog::Command(id);
        break;
    }
}
