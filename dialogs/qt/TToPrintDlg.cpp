/*
 * Shows the kToPrintDialog template and leaves its behaviour to TDialog.
 */
#include "dialogs/qt/TToPrintDlg.h"

#include "resources/SmallDialogTemplates.h"

TToPrintDlg::TToPrintDlg(QWidget* parent) : TDialog(parent, kToPrintDialog) {}
