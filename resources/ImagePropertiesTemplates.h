#pragma once
// The templates of the "Image Properties" sheet: the sheet itself (dialog 19,
// OK and Cancel below the tab that holds the pages) and its two pages, the
// picture file and alternative text (dialog 39) and the layout (dialog 40).

#include "resources/TDialogTemplate.h"

// Dialog 19: the sheet, caption " " until its builder sets it; buttons 1 "OK"
// (default) and 2 "Cancel".
extern const TDialogTemplate kImageSheetDialog;
// Dialog 39, the " Image " page: edit 101 (file name), button 102 "Browse...",
// edit 103 (alternative text).
extern const TDialogTemplate kImageNamePage;
// Dialog 40, the " Layout " page: group boxes 101 to 103, radio buttons 104
// "Top", 105 "Middle", 106 "Bottom", edits 107 (Left-Right), 108
// (Top-Bottom), 109 (Border Thickness), 110 (Width), 111 (Height).
extern const TDialogTemplate kImageLayoutPage;

// Picture names of the layout page: the alignment icons beside "Top" and "Middle".
constexpr const char* kAlignTopIcon = "icon5";
constexpr const char* kAlignMiddleIcon = "icon6";
