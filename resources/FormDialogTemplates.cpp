/*
 * Builds the constant data for the form dialog and the dialogs of its fields. A private control
 * table lists id, kind, text, x, y, width, height and style flags for each control, and a public
 * template joins that table to a dialog id, caption, font, position, size and frame. The controls
 * share ids across dialogs with different meanings, so an id can be read only together with its
 * dialog. The header has to be included here: its extern declarations give these const objects
 * external linkage, which a namespace-scope const otherwise lacks.
 */
#include "resources/FormDialogTemplates.h"

#include <iterator>

namespace
{

// Short name for the style of most one-line text edits in the field dialogs, letting a text run on
// past the visible width. The narrow number edits pass 0 instead.
constexpr unsigned kName = kCtlAutoHScroll;

// The radio buttons stand next to each other in the table, with kCtlGroup on the first, 104, so
// that they form one group; a new choice belongs directly after 103. On screen they lie inside box
// 102: the box covers y 107 to 161 and the buttons 146 to 158.
const TDialogControl kFormSetupControls[] = {
    {101, TControlKind::Edit, "", 7, 60, 238, 12, kCtlAutoHScroll},
    {105, TControlKind::Edit, "", 7, 87, 238, 12, 0},
    {104, TControlKind::RadioButton, "Post", 28, 146, 60, 12, kCtlGroup},
    {103, TControlKind::RadioButton, "Get", 154, 146, 60, 12, 0},
    {-1, TControlKind::LText,
     "Please enter the Encoding Type and the Action for this form. If you are submitting this "
     "form to the forms processor at the Brevant server, the \"Enctype\" field should be left "
     "blank.",
     7, 5, 238, 28, 0},
    {-1, TControlKind::LText,
     "If you are submitting this form to some other forms processor, consult the web server "
     "that you are using for this information.",
     7, 30, 238, 21, 0},
    {-1, TControlKind::LText, "Enctype:", 7, 51, 60, 8, 0},
    {102, TControlKind::GroupBox, "Method", 7, 107, 238, 54, 0},
    {-1, TControlKind::LText,
     "Please enter the processing method for this form. This is defined by the web server that "
     "you are using. If you are using the Brevant web server, this should be set to Post.",
     14, 116, 224, 28, 0},
    {-1, TControlKind::LText, "Action:", 7, 77, 60, 8, 0},
    {1, TControlKind::PushButton, "OK", 140, 196, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 196, 196, 50, 14, 0},
};

// Box 111 only frames the two radio buttons and holds no value; in the password, hidden, multiline
// and text dialogs the same id is an edit. Its frame runs from y 77 to 100, around buttons at 84
// to 96.
const TDialogControl kCheckboxControls[] = {
    {110, TControlKind::Edit, "", 7, 28, 224, 12, kName},
    {197, TControlKind::RadioButton, "Checked", 14, 84, 60, 12, kCtlGroup},
    {198, TControlKind::RadioButton, "Unchecked", 133, 84, 60, 12, 0},
    {-1, TControlKind::LText, "Name:", 7, 14, 60, 8, 0},
    {111, TControlKind::GroupBox, "Initial setting", 7, 77, 224, 23, 0},
    {1, TControlKind::PushButton, "OK", 140, 196, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 196, 196, 50, 14, 0},
};

// The checked pair has ids 199 and 200 here, not 197 and 198 as in the checkbox dialog, so code
// shared by both must map them. With its list open, combo box 103 reaches from y 21 to 77, over
// edit 102 at y 56, and stops at the top of box 111.
const TDialogControl kRadioControls[] = {
    // The height includes the dropped-down list.
    {103, TControlKind::ComboBox, "", 7, 21, 154, 56, 0},
    {104, TControlKind::PushButton, "New group", 168, 21, 59, 14, 0},
    {102, TControlKind::Edit, "", 7, 56, 224, 12, kName},
    {199, TControlKind::RadioButton, "Checked", 14, 84, 60, 12, kCtlGroup},
    {200, TControlKind::RadioButton, "Unchecked", 133, 84, 60, 12, 0},
    {-1, TControlKind::LText, "Button group:", 7, 7, 60, 8, 0},
    {111, TControlKind::GroupBox, "Initial setting", 7, 77, 224, 23, 0},
    {-1, TControlKind::LText, "Button Name:", 7, 42, 60, 8, 0},
    {1, TControlKind::PushButton, "OK", 140, 196, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 196, 196, 50, 14, 0},
};

const TDialogControl kSubmitControls[] = {
    {-1, TControlKind::LText, "Button Name", 7, 7, 56, 8, 0},
    {110, TControlKind::Edit, "", 7, 21, 224, 12, kName},
    {1, TControlKind::PushButton, "OK", 140, 196, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 196, 196, 50, 14, 0},
};

// Ids and positions equal those of kSubmitControls; only the label text differs, so code that
// works by id can treat both tables alike.
const TDialogControl kResetControls[] = {
    {-1, TControlKind::LText, "Button name ", 7, 7, 56, 8, 0},
    {110, TControlKind::Edit, "", 7, 21, 224, 12, kName},
    {1, TControlKind::PushButton, "OK", 140, 196, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 196, 196, 50, 14, 0},
};

// The two texts around edit 112 make one sentence with it: label from x 7 to 56, edit from 63 to
// 79, unit from 84. A wider edit needs the unit text moved right.
const TDialogControl kPasswordControls[] = {
    {-1, TControlKind::LText, "Name:", 7, 7, 60, 8, 0},
    {110, TControlKind::Edit, "", 7, 21, 224, 12, kName},
    {-1, TControlKind::LText, "Default Password:", 7, 42, 60, 8, 0},
    {111, TControlKind::Edit, "", 7, 56, 224, 12, kName},
    {-1, TControlKind::LText, "Input Box Size", 7, 77, 49, 8, 0},
    {112, TControlKind::Edit, "", 63, 77, 16, 12, 0},
    {-1, TControlKind::LText, "Characters across", 84, 77, 63, 8, 0},
    {1, TControlKind::PushButton, "OK", 140, 196, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 196, 196, 50, 14, 0},
};

// The name is in 112 and the value in 111, whereas the neighbouring field dialogs keep the name in
// 110. Table order also differs from screen order: the value rows come first but stand lower, at y
// 49 and 63 against 8 and 22.
const TDialogControl kHiddenControls[] = {
    {-1, TControlKind::LText, "Value:", 7, 49, 60, 8, 0},
    {111, TControlKind::Edit, "", 7, 63, 224, 12, kName},
    {-1, TControlKind::LText, "Name:", 7, 8, 60, 8, 0},
    {112, TControlKind::Edit, "", 8, 22, 224, 12, 0},
    {1, TControlKind::PushButton, "OK", 140, 196, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 196, 196, 50, 14, 0},
};

// Edit 113 needs all three flags: several lines, vertical scrolling beyond its 45 units, and Enter
// kept as a line break instead of going to the dialog. The size row below starts at y 109, leaving
// 8 units after the edit's end at 101, so a taller edit means moving that row too.
const TDialogControl kMultilineTextControls[] = {
    {-1, TControlKind::LText, "Name:", 7, 7, 60, 8, 0},
    {110, TControlKind::Edit, "", 7, 21, 224, 12, kName},
    {-1, TControlKind::LText, "Field Width:", 7, 113, 42, 8, 0},
    {111, TControlKind::Edit, "", 49, 109, 16, 12, 0},
    {-1, TControlKind::LText, "Lines Down:", 119, 113, 42, 8, 0},
    {112, TControlKind::Edit, "", 161, 109, 16, 12, 0},
    {-1, TControlKind::LText, "Default Text (optional):", 7, 42, 98, 8, 0},
    {113, TControlKind::Edit, "", 7, 56, 224, 45, kCtlMultiline | kCtlAutoVScroll | kCtlWantReturn},
    {-1, TControlKind::LText, "characters", 67, 113, 35, 8, 0},
    {1, TControlKind::PushButton, "OK", 140, 196, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 196, 196, 50, 14, 0},
};

// Ids 111 to 113 are not interchangeable with the multiline dialog: here 111 is the default text
// and 113 a number, while there 111 is a number and 113 the default text.
const TDialogControl kTextControls[] = {
    {-1, TControlKind::LText, "Name:", 7, 7, 60, 8, 0},
    {110, TControlKind::Edit, "", 7, 21, 224, 12, kName},
    {-1, TControlKind::LText, "Default Text (optional):", 7, 42, 77, 8, 0},
    {111, TControlKind::Edit, "", 7, 56, 224, 12, kName},
    {-1, TControlKind::LText, "Text Field Width", 7, 84, 56, 8, 0},
    {112, TControlKind::Edit, "", 63, 84, 21, 12, 0},
    {-1, TControlKind::LText, "Characters", 91, 84, 35, 8, 0},
    {-1, TControlKind::LText, "Max # of Characters Allowed", 7, 119, 91, 8, 0},
    {113, TControlKind::Edit, "", 105, 119, 21, 12, 0},
    {1, TControlKind::PushButton, "OK", 140, 196, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 196, 196, 50, 14, 0},
};

} // namespace

// clang-format off
const TDialogTemplate kFormSetupDialog = {
    43, "Form Properties", kDialogFontFace, kDialogFontPoints, 21, 31, 252, 218,
    kDlgModalFrame, kFormSetupControls, std::size(kFormSetupControls)};
// The initializers are positional, and the table is named twice, once for the data and once for
// its count. Both names must match; a longer table named in std::size would let a reader run past
// the end of the shorter one, and the compiler would accept it.
const TDialogTemplate kCheckboxDialog = {
    46, "Checkbox Properties", kDialogFontFace, kDialogFontPoints, 27, 2, 252, 218,
    kDlgModalFrame, kCheckboxControls, std::size(kCheckboxControls)};
const TDialogTemplate kRadioDialog = {
    47, "Radio Button Properties", kDialogFontFace, kDialogFontPoints, 0, 0, 252, 218,
    kDlgModalFrame, kRadioControls, std::size(kRadioControls)};
const TDialogTemplate kSubmitDialog = {
    48, "Submit Button Properties", kDialogFontFace, kDialogFontPoints, 0, 0, 252, 218,
    kDlgModalFrame, kSubmitControls, std::size(kSubmitControls)};
const TDialogTemplate kResetDialog = {
    49, "Reset Button Properties", kDialogFontFace, kDialogFontPoints, 0, 0, 252, 218,
    kDlgModalFrame, kResetControls, std::size(kResetControls)};
const TDialogTemplate kPasswordDialog = {
    52, "Password Field Properties", kDialogFontFace, kDialogFontPoints, 0, 0, 252, 218,
    kDlgModalFrame, kPasswordControls, std::size(kPasswordControls)};
const TDialogTemplate kHiddenDialog = {
    53, "Hidden Field Properties", kDialogFontFace, kDialogFontPoints, 0, 0, 252, 218,
    kDlgModalFrame, kHiddenControls, std::size(kHiddenControls)};
// Its count comes to 11 from the table, static texts and buttons included, not just the four
// edits.
const TDialogTemplate kMultilineTextDialog = {
    54, "Multiline Text Field Properties", kDialogFontFace, kDialogFontPoints, 0, 0, 252, 218,
    kDlgModalFrame, kMultilineTextControls, std::size(kMultilineTextControls)};
const TDialogTemplate kTextDialog = {
    55, "Text Field Properties", kDialogFontFace, kDialogFontPoints, 0, 0, 252, 218,
    kDlgModalFrame, kTextControls, std::size(kTextControls)};
// clang-format on
