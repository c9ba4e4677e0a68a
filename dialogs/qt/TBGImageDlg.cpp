#include "dialogs/qt/TBGImageDlg.h"

#include "platform/TFileDialog.h"
#include "resources/CommandIds.h"
#include "resources/PageDialogTemplates.h"

#include <QByteArray>
#include <QFile>
#include <QLineEdit>

// The formats the image library reads; the picture chooser of the old
// platform is the desktop's file-open dialog here.
const char* const TBGImageDlg::kBrowseTitle = "Select Background Image";
const char* const TBGImageDlg::kBrowseFilter =
    "Pictures (*.gif;*.jpg;*.bmp;*.pcx;*.tif)|*.gif;*.jpg;*.jpeg;*.bmp;*.pcx;*.tif;*.tiff|"
    "All files (*)|*|";
const unsigned TBGImageDlg::kBrowseFlags =
    OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_LONGNAMES;

TBGImageDlg::TBGImageDlg(QWidget* parent, std::string* path)
    : TDialog(parent, kBackgroundImageDialog), fPath(path)
{
    SetTextLimit(IdFileName, int(kNameLimit));
    SetHelpContext(CM_COLORBACKGROUNDIMAGE);
}

void TBGImageDlg::SetupWindow()
{
    TDialog::SetupWindow();
    SetControlText(IdFileName, *fPath);
}

void TBGImageDlg::Command(int id)
{
    if (id == IdBrowse)
        CmBrowse();
    else
        TDialog::Command(id);
}

void TBGImageDlg::CmOk()
{
    *fPath = GetControlText(IdFileName);
    EndDialog(kIdOK);
}

void TBGImageDlg::CmBrowse()
{
    TOpenSaveData data;
    data.flags = kBrowseFlags;
    data.filter = kBrowseFilter;
    data.title = kBrowseTitle;
    if (RunFileDialog(TFileDialogKind::Open, data) && !data.fileName.empty()) {
        // The chosen path is file-system bytes; the field shows it as the
        // desktop names it.
        if (auto* edit = ControlAs<QLineEdit>(IdFileName))
            SetWholeText(edit, QFile::decodeName(QByteArray::fromStdString(data.fileName)));
    }
    activateWindow();
}
