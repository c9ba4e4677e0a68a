/*
 * Holds the shared decoration pointers, null by constant initialisation, so even other files'
 * static constructors can test them.
 */
#include "shell/TAppServices.h"

TTipControlBar* ToolBar = nullptr;
TTipStatusBar* StatusBar = nullptr;
TButtonGadget* BoldButton = nullptr;
TButtonGadget* ItalicButton = nullptr;
TButtonGadget* CenterButton = nullptr;
TButtonGadget* SpellingButton = nullptr;
TButtonGadget* BackgroundButton = nullptr;

const char ProgramTitle[] = "Quillfen";
