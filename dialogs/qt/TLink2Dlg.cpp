#include "dialogs/qt/TLink2Dlg.h"

#include "platform/TFileDialog.h"
#include "platform/qt/QtConvert.h"
#include "resources/CommandIds.h"
#include "resources/LinkDialogTemplates.h"

#include <QByteArray>
#include <QFile>
#include <QLineEdit>

// The file dialog of the desktop lists several patterns in one filter, so the
// HTML filter offers both endings.
const char* const TLink2Dlg::kBrowseTitle = "Select File";
const char* const TLink2Dlg::kBrowseFilter =
    "HTML files (*.html)|*.html;*.htm|Other files (*.*)|*.*";
const unsigned TLink2Dlg::kBrowseFlags =
    OFN_HIDEREADONLY | OFN_CREATEPROMPT | OFN_EXPLORER | OFN_LONGNAMES;

TLink2Dlg::TLink2Dlg(QWidget* parent, std::string* text)
    : TDialog(parent, kLinkToPageDialog), fText(text)
{
    SetTextLimit(IdFileName, kFieldLimit);
    SetTextLimit(IdTarget, kFieldLimit);
    SetHelpContext(CM_LINKTOPAGE);
}

TLink2Dlg::~TLink2Dlg() = default;

void TLink2Dlg::SetupWindow()
{
    TDialog::SetupWindow();
    SetControlText(IdFileName, *fText);
}

void TLink2Dlg::Command(int id)
{
    if (id == IdBrowse)
        CmBrowse();
    else
        TDialog::Command(id);
}

void TLink2Dlg::CmOk()
{
    std::string result = GetControlText(IdFileName);
    const std::string target = GetControlText(IdTarget);
    if (!target.empty())
        result += "#" + target;
    *fText = result;
    EndDialog(kIdOK);
}

void TLink2Dlg::CmBrowse()
{
    if (fOpenSaveData)
        return;
    fOpenSaveData = std::make_unique<TOpenSaveData>();
    fOpenSaveData->flags = kBrowseFlags;
    fOpenSaveData->filter = kBrowseFilter;
    fOpenSaveData->title = kBrowseTitle;
    if (RunFileDialog(TFileDialogKind::Open, *fOpenSaveData)) {
        // The chosen path is file-system bytes; the field shows it as the
        // desktop names it, and the link keeps it in code page 1252.
        if (auto* edit = ControlAs<QLineEdit>(IdFileName))
            SetWholeText(edit,
                         QFile::decodeName(QByteArray::fromStdString(fOpenSaveData->fileName)));
    }
    fOpenSaveData.reset();
    // The keyboard comes back to this dialog, to the control that had it.
    activateWindow();
}
