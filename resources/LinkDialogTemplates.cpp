/*
 * Supplies the constant layouts of the dialogs that create a target or a link. Each private
 * control table is paired with one public template, which adds the dialog id, caption, font, size
 * and frame and takes the control count from the table. The tables reuse ids 101 and 102 for
 * different purposes, so code reading an answer must know which dialog it came from. In all of
 * them OK is the default button, unlike in the form-field dialogs.
 */
#include "resources/LinkDialogTemplates.h"

#include <iterator>

namespace
{

// Table order is not screen order: the buttons come first although they stand lowest, at y 77 to
// 91 in a dialog 98 units high.
const TDialogControl kCreateTargetControls[] = {
    {1, TControlKind::DefPushButton, "OK", 84, 77, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 140, 77, 50, 14, 0},
    {-1, TControlKind::LText, "The highlighted text or image will become a target.", 7, 49, 168, 14,
     0},
    {101, TControlKind::Edit, "", 7, 21, 182, 12, kCtlAutoHScroll},
    {-1, TControlKind::LText, "Target Name", 7, 11, 60, 8, 0},
};

// With its list open the combo box covers y 28 to 77, so it lies over the buttons at y 49 until it
// closes. Cutting the height to that of the closed box would leave no room for the list.
const TDialogControl kLinkWithinPageControls[] = {
    // The height includes the dropped-down list.
    {101, TControlKind::ComboBox, "", 7, 28, 182, 49, 0},
    {1, TControlKind::DefPushButton, "OK", 84, 49, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 140, 49, 50, 14, 0},
    {-1, TControlKind::LText, "The highlighted text will link to the target named:", 7, 14, 182, 14,
     0},
};

// The file edit ends at x 133 and the Browse button starts at 140, so the edit can't grow without
// moving the button. The optional target is edit 103 because 102 is taken by that button.
const TDialogControl kLinkToPageControls[] = {
    {1, TControlKind::DefPushButton, "OK", 84, 88, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 140, 88, 50, 14, 0},
    {-1, TControlKind::LText, "Link to filename:", 7, 14, 56, 14, 0},
    {101, TControlKind::Edit, "", 7, 26, 126, 12, kCtlAutoHScroll},
    {102, TControlKind::PushButton, "Browse...", 140, 25, 50, 14, 0},
    {-1, TControlKind::LText, "Optional: Target name within this file:", 7, 56, 182, 14, 0},
    {103, TControlKind::Edit, "", 7, 67, 182, 12, kCtlAutoHScroll},
};

// Here 102 is the optional target, an edit; in kLinkToPageControls 102 is a button and the target
// is 103.
const TDialogControl kLinkToUrlControls[] = {
    {101, TControlKind::Edit, "", 7, 23, 182, 12, kCtlAutoHScroll},
    {102, TControlKind::Edit, "", 7, 65, 182, 12, kCtlAutoHScroll},
    {1, TControlKind::DefPushButton, "OK", 84, 86, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 140, 86, 50, 14, 0},
    {-1, TControlKind::LText, "Link to URL:", 7, 9, 182, 7, 0},
    {-1, TControlKind::LText, "Optional: Target name within this URL:", 7, 49, 182, 14, 0},
};

// The only input is edit 102; there is no control 101, so code shared with the other link dialogs
// can't assume that the main text is in 101.
const TDialogControl kLinkToEmailControls[] = {
    {1, TControlKind::DefPushButton, "OK", 84, 74, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 140, 74, 50, 14, 0},
    {-1, TControlKind::LText, "Mail to:", 7, 11, 182, 7, 0},
    {-1, TControlKind::LText, kMailExampleText, 7, 51, 175, 14, 0},
    {102, TControlKind::Edit, "", 7, 27, 182, 11, kCtlAutoHScroll},
};

} // namespace

// clang-format off
const TDialogTemplate kCreateTargetDialog = {
    57, "Create a Target", kDialogFontFace, kDialogFontPoints, 0, 0, 196, 98, kDlgModalFrame,
    kCreateTargetControls, std::size(kCreateTargetControls)};

const TDialogTemplate kLinkWithinPageDialog = {
    58, "Link within this page", kDialogFontFace, kDialogFontPoints, 0, 0, 196, 76, kDlgModalFrame,
    kLinkWithinPageControls, std::size(kLinkWithinPageControls)};

const TDialogTemplate kLinkToPageDialog = {
    59, "Link to another page", kDialogFontFace, kDialogFontPoints, 0, 0, 195, 107, kDlgModalFrame,
    kLinkToPageControls, std::size(kLinkToPageControls)};

const TDialogTemplate kLinkToUrlDialog = {
    60, "Link to a remote page (URL)", kDialogFontFace, kDialogFontPoints, 0, 0, 195, 105,
    kDlgModalFrame, kLinkToUrlControls, std::size(kLinkToUrlControls)};

const TDialogTemplate kLinkToEmailDialog = {
    61, "Link to e-mail address", kDialogFontFace, kDialogFontPoints, 0, 0, 194, 99, kDlgModalFrame,
    kLinkToEmailControls, std::size(kLinkToEmailControls)};
// clang-format on
