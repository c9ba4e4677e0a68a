// The platform's start-up: the toolkit's application object, the Linux faces
// of the Windows faces, the program's message boxes, file dialogs, help
// engine, link dialogs, the image properties sheet and the other elements'
// dialogs, the view's dialogs, the spelling engine's dialog, the elements'
// context menus and the resize tracker, the generation of linked pages, then
// the entry function.
#include "dialogs/ElementDialogRuns.h"
#include "dialogs/ImageSheetRuns.h"
#include "dialogs/LinkDialogRuns.h"
#include "dialogs/SmallDialogRuns.h"
#include "dialogs/qt/TDialogsForView.h"
#include "dialogs/qt/TSpellDlg.h"
#include "platform/qt/QtFaces.h"
#include "platform/qt/TQtClipboard.h"
#include "platform/qt/TQtFileDialog.h"
#include "platform/qt/TQtHelpEngine.h"
#include "platform/qt/TQtKeyState.h"
#include "platform/qt/TQtMessageBox.h"
#include "shell/EntryFunction.h"
#include "shell/TQtContextMenu.h"
#include "shell/TQtResizeSource.h"
#include "view/TLinkedPage.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication platform(argc, argv);
    InstallLinuxFaces();
    InstallQtClipboard();
    InstallQtKeyState();
    InstallQtMessageBoxes();
    InstallQtFileDialogs();
    InstallQtHelpEngine();
    InstallLinkDialogs();
    InstallImagePropertiesSheet();
    InstallElementDialogs();
    InstallSmallDialogRuns();
    TDialogsForView::Install();
    TSpellDlg::Install();
    // The elements' context menus and the image resize tracker's queue.
    TQtContextMenu::Install();
    TQtResizeSource::Install();
    // Saving a page carries the pages and templates it links to into its folder.
    TLinkedPage::Install();
    // -1 leaves the process as exit status 255.
    return QuillfenMain(argc, argv) & 0xFF;
}
