/*
 * Describes two property dialogs as constant data: an array of controls for each, and a template
 * that points to the array and adds the number, caption, font, size and frame. Array order is tab
 * and creation order, so moving a row changes more than the look. The arrays are private to this
 * file and reached through the templates, whose extern declarations in the included header give
 * the const objects external linkage. std::size supplies the counts, so adding a row needs no
 * other edit.
 */
#include "resources/RuleListDialogTemplates.h"

#include <iterator>

namespace
{

// kCtlGroup on 106 and again on 109 keeps the fill and the alignment apart: choosing "Right"
// clears "Left" or "Center" but leaves "Solid" or "Engraved" alone.
const TDialogControl kRuleControls[] = {
    {101, TControlKind::GroupBox, "Thickness", 7, 7, 90, 30, 0},
    {102, TControlKind::Edit, "", 14, 19, 30, 12, 0},
    {-1, TControlKind::LText, "Pixels", 48, 21, 44, 8, 0},
    {112, TControlKind::GroupBox, "Length", 103, 7, 90, 30, 0},
    {104, TControlKind::Edit, "", 110, 19, 30, 12, 0},
    {-1, TControlKind::LText, "% of page", 144, 21, 44, 8, 0},
    {105, TControlKind::GroupBox, "Fill", 7, 42, 90, 50, 0},
    {106, TControlKind::RadioButton, "Solid", 14, 54, 70, 12, kCtlGroup},
    {107, TControlKind::RadioButton, "Engraved", 14, 70, 70, 12, 0},
    {108, TControlKind::GroupBox, "Alignment", 103, 42, 90, 50, 0},
    {109, TControlKind::RadioButton, "Left", 110, 52, 70, 12, kCtlGroup},
    {110, TControlKind::RadioButton, "Center", 110, 64, 70, 12, 0},
    {111, TControlKind::RadioButton, "Right", 110, 76, 70, 12, 0},
    {1, TControlKind::DefPushButton, "OK", 88, 100, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 143, 100, 50, 14, 0},
};

// The six styles come first so that they form one exclusive group.
const TDialogControl kListControls[] = {
    {103, TControlKind::RadioButton, "Circle", 14, 20, 70, 12, kCtlGroup},
    {104, TControlKind::RadioButton, "Square", 14, 36, 70, 12, 0},
    {105, TControlKind::RadioButton, "Alphabetic", 14, 52, 70, 12, 0},
    {106, TControlKind::RadioButton, "Roman Numeral", 14, 68, 70, 12, 0},
    {107, TControlKind::RadioButton, "Numbers", 14, 84, 70, 12, 0},
    {108, TControlKind::RadioButton, "None", 14, 100, 70, 12, 0},
    {101, TControlKind::GroupBox, "Bullets", 7, 7, 238, 111, 0},
    {19129, TControlKind::LText, "Start at:", 88, 54, 30, 8, 0},
    {110, TControlKind::Edit, "", 120, 52, 16, 12, 0},
    {19132, TControlKind::LText, "(a-z, A-Z)", 140, 54, 40, 8, 0},
    {109, TControlKind::CheckBox, "Capitalize", 184, 52, 56, 12, 0},
    {19130, TControlKind::LText, "Start at:", 88, 70, 30, 8, 0},
    {102, TControlKind::Edit, "", 120, 68, 16, 12, 0},
    {19133, TControlKind::LText, "(1 - 99)", 140, 70, 40, 8, 0},
    {112, TControlKind::CheckBox, "Capitalize", 184, 68, 56, 12, 0},
    {19131, TControlKind::LText, "Start at:", 88, 86, 30, 8, 0},
    {111, TControlKind::Edit, "", 120, 84, 16, 12, 0},
    {19134, TControlKind::LText, "(1 - 99)", 140, 86, 40, 8, 0},
    {1, TControlKind::PushButton, "OK", 140, 126, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 196, 126, 50, 14, 0},
};

} // namespace

// clang-format off
const TDialogTemplate kRulePropertiesDialog = {
    38, "Horizontal Rule Properties", kDialogFontFace, kDialogFontPoints, 0, 0, 200, 121,
    kDlgModalFrame, kRuleControls, std::size(kRuleControls)};

// The three start edits line up with the styles they belong to: 110, 102 and 111 stand at y 52, 68
// and 84, the same as radio buttons 105, 106 and 107. A row that moves must take its label, hint
// and check box along.
const TDialogTemplate kListPropertiesDialog = {
    41, "List Properties", kDialogFontFace, kDialogFontPoints, 0, 0, 252, 147,
    kDlgModalFrame, kListControls, std::size(kListControls)};
// clang-format on
