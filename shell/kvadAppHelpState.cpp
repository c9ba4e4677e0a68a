// The application object's help state, kept apart from its windows so that
// it exists (and can be tested) without a main window.
#include "shell/kvadApp.h"

std::string kvadApp::HelpFilePath;
int kvadApp::HelpUsed = 0;
