#pragma once
// The templates of the small dialogs: the question where a new element goes,
// the print hint, the site address and the hidden picture dialog.

#include "resources/TDialogTemplate.h"

// Dialog 3 "Insert element": buttons 101 "After" (default), 102 "Before", 2 "Cancel".
extern const TDialogTemplate kInsertElementDialog;
// Dialog 62 "To print": buttons 1 "Open Internet Browser...", 2 "Cancel".
extern const TDialogTemplate kToPrintDialog;
// Dialog 4 "Web Site URL": read-only edit 101, button 1 "OK".
extern const TDialogTemplate kWebSiteURLDialog;
// Dialog 19150: no caption, bitmap 3 painted over it, button 1 "OK".
extern const TDialogTemplate kPictureDialog;

// Picture names of these dialogs.
constexpr const char* kInsertElementIcon = "icon10";
constexpr const char* kPictureDialogBitmap = "bitmap3";
