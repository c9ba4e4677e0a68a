#include "resources/ImagePropertiesTemplates.h"

#include <iterator>

namespace
{

// The pages are child dialogs: no caption and no frame of their own; the
// sheet's tab places and sizes them.
constexpr unsigned kDlgChild = 0;

const TDialogControl kImageSheetControls[] = {
    {1, TControlKind::DefPushButton, "OK", 140, 196, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 196, 196, 50, 14, 0},
};

// Where the templates give no place for a control, the controls stand in
// reading order with a 7-unit margin.
const TDialogControl kImageNameControls[] = {
    {-1, TControlKind::LText,
     "Please enter the file name of the image:\r(for example:  /home/me/images/mylogo.gif)", 7, 8,
     220, 18, 0},
    {101, TControlKind::Edit, "", 7, 30, 220, 12, kCtlAutoHScroll},
    {102, TControlKind::PushButton, "Browse...", 177, 46, 50, 14, 0},
    {-1, TControlKind::LText,
     "The image must be in one of the following formats: gif, jpg, bmp, pcx, tiff (these will "
     "be automatically converted to gif format).",
     7, 68, 220, 26, 0},
    {-1, TControlKind::LText,
     "Optional:\rText displayed instead of the image for non graphical browsers:", 7, 104, 220, 18,
     0},
    {103, TControlKind::Edit, "", 7, 126, 220, 12, kCtlAutoHScroll},
};

// The radio buttons come one after the other, so that they form one group;
// the icons beside "Top" and "Middle" follow them. Everything stays within
// the page area that the sheet's tab leaves below its strip.
const TDialogControl kImageLayoutControls[] = {
    {101, TControlKind::GroupBox, "Alignment with text", 7, 3, 224, 34, 0},
    {104, TControlKind::RadioButton, "Top", 16, 17, 36, 10, kCtlGroup},
    {105, TControlKind::RadioButton, "Middle", 88, 17, 40, 10, 0},
    {106, TControlKind::RadioButton, "Bottom", 168, 17, 40, 10, 0},
    {-1, TControlKind::Icon, kAlignTopIcon, 54, 12, 20, 20, 0},
    {-1, TControlKind::Icon, kAlignMiddleIcon, 130, 12, 20, 20, 0},

    {102, TControlKind::GroupBox, "Space Around Image", 7, 40, 224, 58, 0},
    {-1, TControlKind::LText, "Left-Right", 16, 54, 62, 8, 0},
    {107, TControlKind::Edit, "", 82, 52, 32, 12, 0},
    {-1, TControlKind::LText, "Pixels (1-100)", 120, 54, 100, 8, 0},
    {-1, TControlKind::LText, "Top-Bottom", 16, 69, 62, 8, 0},
    {108, TControlKind::Edit, "", 82, 67, 32, 12, 0},
    {-1, TControlKind::LText, "Pixels (1-100)", 120, 69, 100, 8, 0},
    {-1, TControlKind::LText, "Border Thickness", 16, 84, 62, 8, 0},
    {109, TControlKind::Edit, "", 82, 82, 32, 12, 0},
    {-1, TControlKind::LText, "Pixels (0-10)", 120, 84, 100, 8, 0},

    {103, TControlKind::GroupBox, "Image Size", 7, 101, 224, 57, 0},
    {-1, TControlKind::LText, "Width", 16, 115, 62, 8, 0},
    {110, TControlKind::Edit, "", 82, 113, 32, 12, 0},
    {-1, TControlKind::LText, "Pixels (10 - 500)", 120, 115, 100, 8, 0},
    {-1, TControlKind::LText, "Height", 16, 130, 62, 8, 0},
    {111, TControlKind::Edit, "", 82, 128, 32, 12, 0},
    {-1, TControlKind::LText, "Pixels (10 - 500)", 120, 130, 100, 8, 0},
    {-1, TControlKind::LText, "If blank, image is original size.", 16, 145, 200, 8, 0},
};

} // namespace

// clang-format off
const TDialogTemplate kImageSheetDialog = {
    19, " ", kDialogFontFace, kDialogFontPoints, 0, 0, 252, 218, kDlgModalFrame,
    kImageSheetControls, std::size(kImageSheetControls)};

const TDialogTemplate kImageNamePage = {
    39, "", kDialogFontFace, kDialogFontPoints, 0, 0, 238, 190, kDlgChild,
    kImageNameControls, std::size(kImageNameControls)};

const TDialogTemplate kImageLayoutPage = {
    40, "", kDialogFontFace, kDialogFontPoints, 0, 0, 238, 190, kDlgChild,
    kImageLayoutControls, std::size(kImageLayoutControls)};
// clang-format on
