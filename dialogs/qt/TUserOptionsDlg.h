#pragma once
// "Preferences" (dialog 7): the browser program (edit 151), the text-editor
// program (edit 152), each with "Browse..." (153, 154) beside it, and the
// options "Warn on element delete" (158) and "Maximize document windows"
// (159). It shows the settings when set up and stores them only on OK; Help
// (9) opens topic 155. Cancel and closing store nothing.
//
// A program setting is a command: the program's path, maybe followed by its
// own arguments, split into words the way a shell splits them. A path chosen
// with Browse is therefore quoted when a blank or a quote in it would split it.

#include "dialogs/qt/TDialog.h"

#include <string>

class TUserOptionsDlg : public TDialog
{
    Q_OBJECT

  public:
    enum : int {
        IdBrowser = 151,
        IdTextEditor = 152,
        IdBrowseBrowser = 153,
        IdBrowseTextEditor = 154,
        IdNotifyOnDelete = 158,
        IdMaximizeChild = 159,
    };
    static constexpr int kHelpContext = 155;
    // What the file-open dialogs of Browse ask with.
    static const char* const kBrowseFilter;
    static const unsigned kBrowseFlags;
    static const char* const kBrowserTitle;
    static const char* const kTextEditorTitle;

    explicit TUserOptionsDlg(QWidget* parent);

    // path as one word of a command: as it is when nothing in it splits or
    // quotes, else in single quotes (a quote inside as '\'').
    static std::string QuotedForCommand(const std::string& path);

  protected:
    void SetupWindow() override;
    void Command(int id) override;
    void CmOk() override;
    // The file-open dialog with caption; a chosen file replaces edit editId.
    virtual void CmBrowse(int editId, const char* caption);
};
