#pragma once
// The hint that pages are printed from the browser: "Open Internet Browser..."
// ends with 1, Cancel with 2.

#include "dialogs/qt/TDialog.h"

class TToPrintDlg : public TDialog
{
    Q_OBJECT

  public:
    explicit TToPrintDlg(QWidget* parent);
};
