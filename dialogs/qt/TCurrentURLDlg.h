#pragma once
// The address of the published site, "http://" and the site name, in a
// read-only edit whose text can be copied; OK ends with 1.

#include "dialogs/qt/TDialog.h"

#include <string>

class TCurrentURLDlg : public TDialog
{
    Q_OBJECT

  public:
    enum : int { IdAddress = 101 };
    // siteName: code page 1252, copied.
    TCurrentURLDlg(QWidget* parent, const std::string& siteName);

  protected:
    void SetupWindow() override;

  private:
    const std::string fSiteName;
};
