#include "shell/kvadApp.h"

#include "platform/Paths.h"
#include "settings/TAppData.h"
#include "shell/kvadMainFrame.h"

#include <QApplication>

kvadApp* kvadApp::TheApp = nullptr;

kvadApp::kvadApp(const std::string& modulePath)
{
    TheApp = this;
    HelpUsed = 0;
    MovedElement = nullptr;
    HelpFilePath = ReplaceExtension(modulePath, ".hlp").substr(0, 259);
    TAppData::Load(modulePath);
}

kvadApp::~kvadApp()
{
    fFrame.reset();
    // Nothing is left to tell the user at this point; a failed write keeps the old file.
    (void)TAppData::Save();
    if (TheApp == this)
        TheApp = nullptr;
}

kvadApp* kvadApp::Instance() { return TheApp; }

int kvadApp::Run()
{
    fFrame = std::make_unique<kvadMainFrame>();
    fFrame->show();
    return QApplication::exec();
}

TPasteJar* kvadApp::GetPasteJar() { return nullptr; }
