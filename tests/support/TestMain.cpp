// Every test program runs inside a QApplication on the offscreen platform, so
// widget tests need no display and model tests are unaffected, and sees the
// Windows faces as the program does.
#include "dialogs/SmallDialogRuns.h"
#include "dialogs/qt/TDialogsForView.h"
#include "platform/qt/QtFaces.h"
#include "platform/qt/TQtClipboard.h"
#include "platform/qt/TQtKeyState.h"
#include "platform/qt/TQtMessageBox.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only the fonts the set-up installs, whatever else the machine has.
    qputenv("FONTCONFIG_FILE", QUILLFEN_TEST_FONTCONFIG);
    QApplication app(argc, argv);
    InstallLinuxFaces();
    InstallQtClipboard();
    InstallQtKeyState();
    InstallQtActiveWindowQuery();
    InstallSmallDialogRuns();
    TDialogsForView::Install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
