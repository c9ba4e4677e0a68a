/*
 * Describes four small dialogs as constant data, each template pointing at a control array private
 * to this file. The arrays have static storage, so those pointers hold for the whole run.
 * std::size takes each count from its array, so a control added there needs no second change.
 */
#include "resources/SmallDialogTemplates.h"

#include <iterator>

namespace
{

// Where the templates give no place for a text, it stands where it reads in order
// above the buttons, with the dialog's 7-unit margin.

const TDialogControl kInsertElementControls[] = {
    {-1, TControlKind::Icon, kInsertElementIcon, 7, 7, 21, 20, 0},
    {-1, TControlKind::LText,
     "Should the new element be inserted after or before the first element?", 35, 9, 188, 20, 0},
    {101, TControlKind::DefPushButton, "After", 21, 35, 50, 14, 0},
    {102, TControlKind::PushButton, "Before", 91, 35, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 161, 35, 50, 14, 0},
};

// Neither button is a DefPushButton here. Each text is 18 units high, which holds two lines of 8,
// so a wording that wraps to a third line would be cut off.
const TDialogControl kToPrintControls[] = {
    {-1, TControlKind::LText,
     "To print this web page, open this document with your Internet Browser and print from "
     "there.",
     7, 7, 182, 18, 0},
    {-1, TControlKind::LText,
     "This will enable you to print it as a a person viewing your page would see it.", 7, 28, 182,
     18, 0},
    {1, TControlKind::PushButton, "Open Internet Browser...", 7, 49, 126, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 140, 49, 50, 14, 0},
};

// The edit is read-only rather than disabled because its text must stay selectable for Ctrl+C, and
// it scrolls sideways for an address wider than 252 units.
const TDialogControl kWebSiteURLControls[] = {
    {-1, TControlKind::LText, "The URL of the current Web Site is:", 7, 7, 252, 8, 0},
    {101, TControlKind::Edit, "", 7, 18, 252, 12, kCtlReadOnly | kCtlAutoHScroll},
    {-1, TControlKind::LText, "To copy this name to your clipboard, press Ctrl+C.", 7, 35, 252, 8,
     0},
    {1, TControlKind::DefPushButton, "OK", 108, 49, 50, 14, 0},
};

const TDialogControl kPictureControls[] = {
    {1, TControlKind::DefPushButton, "OK", 81, 203, 50, 14, 0},
};

} // namespace

// clang-format off
const TDialogTemplate kInsertElementDialog = {
    3, "Insert element", kDialogFontFace, kDialogFontPoints, 0, 0, 230, 56, kDlgModalFrame,
    kInsertElementControls, std::size(kInsertElementControls)};

const TDialogTemplate kToPrintDialog = {
    62, "To print", kDialogFontFace, kDialogFontPoints, 0, 0, 196, 67, kDlgModalFrame,
    kToPrintControls, std::size(kToPrintControls)};

const TDialogTemplate kWebSiteURLDialog = {
    4, "Web Site URL", kDialogFontFace, kDialogFontPoints, 0, 0, 266, 69, kDlgModalFrame,
    kWebSiteURLControls, std::size(kWebSiteURLControls)};

// Without a title bar there is no close box either, so OK is the only control that can dismiss it;
// it ends at 203 + 14 = 217 of 220 units.
const TDialogTemplate kPictureDialog = {
    19150, "", kDialogFontFace, kDialogFontPoints, 0, 0, 213, 220, kDlgBorderOnly,
    kPictureControls, std::size(kPictureControls)};
// clang-format on
