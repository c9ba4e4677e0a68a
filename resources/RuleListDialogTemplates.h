#pragma once
// The templates of the rule and list properties dialogs.

#include "resources/TDialogTemplate.h"

// Dialog 38 "Horizontal Rule Properties": edit 102 the thickness in pixels,
// edit 104 the length; radio buttons 106 "Solid", 107 "Engraved" (the fill)
// and 109 "Left", 110 "Center", 111 "Right" (the alignment), in group boxes
// 101, 112, 105 and 108; buttons 1 "OK" (default), 2 "Cancel".
extern const TDialogTemplate kRulePropertiesDialog;

// Dialog 41 "List Properties": one group of radio buttons 103 "Circle", 104
// "Square", 105 "Alphabetic", 106 "Roman Numeral", 107 "Numbers", 108 "None"
// in group box 101; the start edits 110 (a letter), 102 (roman) and 111
// (numbers), each between a "Start at:" label (19129, 19130, 19131) and its
// hint (19132, 19133, 19134); the "Capitalize" boxes 109 (letters) and 112
// (numerals); buttons 1 "OK", 2 "Cancel".
extern const TDialogTemplate kListPropertiesDialog;
