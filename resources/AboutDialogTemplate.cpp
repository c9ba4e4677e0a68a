/*
 * Builds the about box as constant data: one table of controls, and the template that refers to
 * it.
 */
#include "resources/AboutDialogTemplate.h"

#include <iterator>

namespace
{

// std::size in the template below counts these rows, so one can be added or removed without
// editing a number.
const TDialogControl kAboutControls[] = {
    {-1, TControlKind::Icon, kAboutIcon, 2, 2, 21, 20, 0},
    {1, TControlKind::DefPushButton, "OK", 95, 48, 40, 14, 0},
    {-1, TControlKind::CText, "Quillfen", 27, 3, 175, 10, 0},
    {kAboutVersionText, TControlKind::CText, "Version", 28, 17, 175, 8, 0},
    {kAboutCopyrightText, TControlKind::CText, "", 28, 30, 175, 8, 0},
    {kAboutSpecialBuildText, TControlKind::LText, "", 145, 49, 60, 8, 0},
};

} // namespace

// clang-format off
const TDialogTemplate kAboutDialog = {
    22000, "About Quillfen", kDialogFontFace, kDialogFontPoints, 0, 0, 220, 65, kDlgModalFrame,
    kAboutControls, std::size(kAboutControls)};
// clang-format on
