/*
 * Lays out the prompt shown for a name already in use as constant data, where the header's extern
 * declaration gives the template external linkage, which a namespace-scope const otherwise lacks.
 */
#include "resources/DuplicateNameDialogTemplate.h"

#include <iterator>

namespace
{

// Array order is tab order, so OK comes first and edit 502 last, although the edit stands above
// both buttons.
const TDialogControl kDuplicateNameControls[] = {
    {1, TControlKind::DefPushButton, "OK", 84, 105, 50, 14, 0},
    {-1, TControlKind::LText, "The name:", 7, 7, 35, 8, 0},
    {501, TControlKind::CText, "", 8, 23, 182, 8, 0},
    {-1, TControlKind::LText,
     "is already in use. Please enter a unique name or accept the supplied name. You may also "
     "choose to use the duplicate name by pressing the ignore button. By pressing the ignore "
     "button, your form may not function as intended.",
     7, 35, 182, 42, 0},
    {1001, TControlKind::PushButton, "Ignore", 140, 105, 50, 14, 0},
    {502, TControlKind::Edit, "", 7, 84, 182, 12, kCtlAutoHScroll},
};

} // namespace

// clang-format off
const TDialogTemplate kDuplicateNameDialog = {
    63, "Duplicate name warning", kDialogFontFace, kDialogFontPoints, 6, 15, 195, 126,
    kDlgModalFrame, kDuplicateNameControls, std::size(kDuplicateNameControls)};
// clang-format on
