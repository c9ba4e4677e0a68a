/*
 * Holds the process-wide pointers to the status bar and tool-bar buttons, and one slot for the
 * element being moved. The slot only borrows its element and keeps it until it is cleared or
 * replaced.
 */
#include "document/TAppServices.h"

TTipStatusBar* StatusBar = nullptr;
TButtonGadget* BoldButton = nullptr;
TButtonGadget* ItalicButton = nullptr;
TButtonGadget* CenterButton = nullptr;
TButtonGadget* SpellingButton = nullptr;
TButtonGadget* BackgroundButton = nullptr;

const char ProgramTitle[] = "Quillfen";

TStorageObject* TAppServices::MovedElement = nullptr;

int TAppServices::SetMovedElement(TStorageObject* element)
{
    MovedElement = element;
    return 1;
}

void TAppServices::ClearMovedElement()
{
    MovedElement = nullptr;
}

TStorageObject* TAppServices::GetMovedElement()
{
    return MovedElement;
}

int TAppServices::HasMovedElement()
{
    return MovedElement != nullptr ? 1 : 0;
}

int TAppServices::CancelMove()
{
    // Taken before the slot is emptied, or the answer would be 0 each time.
    const int had = HasMovedElement();
    MovedElement = nullptr;
    return had;
}
