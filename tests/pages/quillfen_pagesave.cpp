// Opens a page in an editing view and saves it unchanged, as the program's
// Save and Save As commands do, for judging the result in a browser:
//
//   quillfen_pagesave save PAGE          saves PAGE over itself
//   quillfen_pagesave save-as PAGE OUT   saves PAGE as OUT (OUT may exist)
//
// The settings are every setting at its default, never the user's file. A
// message box or a dialog while reading or saving is a failure: the program
// says which and ends there with status 1, since a page that asks once per
// element would otherwise ask without end.
#include "dialogs/SmallDialogRuns.h"
#include "dialogs/TDialogControls.h"
#include "dialogs/qt/TDialogsForView.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtFaces.h"
#include "settings/TAppData.h"
#include "support/TScriptedFileDialog.h"
#include "view/kvadWindowView.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

int Usage()
{
    std::fprintf(stderr, "usage: quillfen_pagesave save PAGE | save-as PAGE OUT\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("FONTCONFIG_FILE", QUILLFEN_TEST_FONTCONFIG);
    QApplication app(argc, argv);
    InstallLinuxFaces();
    InstallSmallDialogRuns();
    TDialogsForView::Install();

    const std::string command = argc > 1 ? argv[1] : "";
    const bool saveAs = command == "save-as";
    if ((command != "save" || argc != 3) && (!saveAs || argc != 4))
        return Usage();
    const std::string page = std::filesystem::absolute(argv[2]).string();
    const std::string out = saveAs ? std::filesystem::absolute(argv[3]).string() : page;

    char pattern[] = "/tmp/quillfen-pagesave-XXXXXX";
    if (!::mkdtemp(pattern))
        return 2;
    const std::string settingsDir = pattern;
    TAppData::LoadFile(settingsDir + "/none.ini");

    SetMessageBoxHandler([](const std::string& text, const std::string&, unsigned) -> int {
        std::fprintf(stderr, "message box: %s\n", text.c_str());
        std::_Exit(1);
    });
    SetDialogHandler([](TDialogControls& dialog) -> int {
        std::fprintf(stderr, "dialog %d ran\n", dialog.DialogId());
        std::_Exit(1);
    });
    TScriptedFileDialog files([&out](TOpenSaveData& data) {
        data.fileName = out;
        return true;
    });
    bool saved = true;
    {
        kvadWindowView view;
        view.SetDocPath(page);
        view.SetupWindow();
        if (saveAs)
            view.CmFileSaveAs();
        else
            saved = view.CmFileSave() == TSaveResult::Saved;
    }
    std::error_code ignored;
    std::filesystem::remove_all(settingsDir, ignored);

    int status = saved ? 0 : 1;
    if (saveAs && files.kinds.size() != 1) {
        std::fprintf(stderr, "the file dialog ran %zu times\n", files.kinds.size());
        status = 1;
    }
    return status;
}
