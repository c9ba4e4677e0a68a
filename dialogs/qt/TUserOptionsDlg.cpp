/*
 * Lets the user edit two program commands and two on/off options held in TAppData. Set-up copies
 * the settings into the controls, which alone hold the changes until CmOk writes all four back.
 * Browse only fills an edit, with the path quoted as one command word, so a chosen file too is
 * stored only by OK.
 */
#include "dialogs/qt/TUserOptionsDlg.h"

#include "platform/TFileDialog.h"
#include "resources/PreferencesDialogTemplate.h"
#include "settings/TAppData.h"

#include <QByteArray>
#include <QFile>
#include <QLineEdit>

// Programs on this system carry no extension, so the dialog lists every
// file and adds none to a name typed without one.
const char* const TUserOptionsDlg::kBrowseFilter = "All files (*)|*|";
const unsigned TUserOptionsDlg::kBrowseFlags =
    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_LONGNAMES | OFN_EXPLORER;
const char* const TUserOptionsDlg::kBrowserTitle = "Select Browser Application";
const char* const TUserOptionsDlg::kTextEditorTitle = "Select Text Editor Application";

TUserOptionsDlg::TUserOptionsDlg(QWidget* parent) : TDialog(parent, kPreferencesDialog)
{
    SetHelpContext(kHelpContext);
}

std::string TUserOptionsDlg::QuotedForCommand(const std::string& path)
{
    // An empty path takes the quoting branch and gives '', which a shell still counts as one word.
    // /usr/bin/vi comes back unchanged, while /opt/my app becomes '/opt/my app'.
    if (!path.empty() && path.find_first_of(" \t\n'\"\\") == std::string::npos)
        return path;
    std::string quoted = "'";
    for (char c : path) {
        // Nothing can be escaped within single quotes, so a quote closes the string, adds an
        // escaped quote and opens it again: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

void TUserOptionsDlg::SetupWindow()
{
    TDialog::SetupWindow();
    std::string text;
    TAppData::GetString(sidBrowser, text);
    SetControlText(IdBrowser, text);
    // Emptied so that the browser's text cannot carry over into the editor's box.
    text.clear();
    TAppData::GetString(sidTextEditor, text);
    SetControlText(IdTextEditor, text);
    SetChecked(IdNotifyOnDelete, TAppData::Get(sidNotifyOnDelete) != 0);
    SetChecked(IdMaximizeChild, TAppData::Get(sidMaximizeChild) != 0);
}

void TUserOptionsDlg::Command(int id)
{
    if (id == IdBrowseBrowser)
        CmBrowse(IdBrowser, kBrowserTitle);
    else if (id == IdBrowseTextEditor)
        CmBrowse(IdTextEditor, kTextEditorTitle);
    else
        TDialog::Command(id);
}

void TUserOptionsDlg::CmOk()
{
    TAppData::SetString(sidBrowser, GetControlText(IdBrowser));
    TAppData::SetString(sidTextEditor, GetControlText(IdTextEditor));
    TAppData::Set(sidNotifyOnDelete, IsChecked(IdNotifyOnDelete) ? 1 : 0);
    TAppData::Set(sidMaximizeChild, IsChecked(IdMaximizeChild) ? 1 : 0);
    EndDialog(kIdOK);
}

void TUserOptionsDlg::CmBrowse(int editId, const char* caption)
{
    TOpenSaveData data;
    data.flags = kBrowseFlags;
    data.filter = kBrowseFilter;
    data.title = caption;
    // A false result or an empty name leaves the edit as it was.
    if (RunFileDialog(TFileDialogKind::Open, data) && !data.fileName.empty()) {
        // The chosen path is file-system bytes; the field shows it as the
        // desktop names it.
        const std::string word = QuotedForCommand(data.fileName);
        if (auto* edit = ControlAs<QLineEdit>(editId))
            SetWholeText(edit, QFile::decodeName(QByteArray::fromStdString(word)));
    }
    activateWindow();
}
