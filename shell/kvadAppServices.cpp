// The process-wide values of the application object, kept apart from its
// windows so that they exist (and can be tested) without a main window.
#include "shell/kvadApp.h"

TStorageObject* kvadApp::MovedElement = nullptr;
std::string kvadApp::HelpFilePath;
int kvadApp::HelpUsed = 0;

int kvadApp::SetMovedElement(TStorageObject* element)
{
    MovedElement = element;
    return 1;
}

void kvadApp::ClearMovedElement()
{
    MovedElement = nullptr;
}

TStorageObject* kvadApp::GetMovedElement()
{
    return MovedElement;
}

int kvadApp::HasMovedElement()
{
    return MovedElement != nullptr ? 1 : 0;
}

int kvadApp::CancelMove()
{
    int had = HasMovedElement();
    MovedElement = nullptr;
    return had;
}
