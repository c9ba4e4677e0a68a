#include "resources/PreferencesDialogTemplate.h"

#include <iterator>

namespace
{

// The example names a program the way this system names one: by its path.
const TDialogControl kPreferencesControls[] = {
    {1, TControlKind::DefPushButton, "OK", 15, 180, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 80, 180, 50, 14, 0},
    {9, TControlKind::PushButton, "Help", 145, 180, 50, 14, 0},
    {-1, TControlKind::LText,
     "Enter the path of the Internet Browser that you would like to use for viewing your page.  "
     "(for example: /usr/bin/x-www-browser)",
     15, 10, 230, 28, 0},
    {151, TControlKind::Edit, "", 15, 43, 230, 12, kCtlAutoHScroll},
    {153, TControlKind::PushButton, "Browse...", 259, 42, 50, 14, 0},
    {-1, TControlKind::LText, "Advanced Users Only:", 14, 71, 230, 9, 0},
    {-1, TControlKind::LText,
     "Enter the text editor you would like to use for viewing and editing raw HTML code.", 14, 81,
     231, 21, 0},
    {152, TControlKind::Edit, "", 14, 106, 230, 12, kCtlAutoHScroll},
    {154, TControlKind::PushButton, "Browse...", 259, 105, 50, 14, 0},
    {-1, TControlKind::LText, "User options:", 14, 133, 90, 8, 0},
    {158, TControlKind::CheckBox, "Warn on element delete", 14, 141, 95, 12, 0},
    {159, TControlKind::CheckBox, "Maximize document windows", 14, 155, 105, 12, 0},
};

} // namespace

// clang-format off
const TDialogTemplate kPreferencesDialog = {
    7, "Preferences", kDialogFontFace, kDialogFontPoints, 0, 0, 317, 210, kDlgModalFrame,
    kPreferencesControls, std::size(kPreferencesControls)};
// clang-format on
