#pragma once
// The templates of the form dialog and the form-field dialogs. Each measures
// 252x218 dialog units and ends in buttons 1 "OK" and 2 "Cancel" (neither is
// the default: Enter outside a multiline edit answers OK).

#include "resources/TDialogTemplate.h"

// Dialog 43 "Form Properties": edit 101 the ENCTYPE, edit 105 the ACTION,
// radio buttons 104 "Post" and 103 "Get" in group box 102 "Method".
extern const TDialogTemplate kFormSetupDialog;
// Dialog 46 "Checkbox Properties": edit 110 the name; radio buttons 197
// "Checked", 198 "Unchecked" in group box 111.
extern const TDialogTemplate kCheckboxDialog;
// Dialog 47 "Radio Button Properties": combo box 103 the group (an edit with
// a list), button 104 "New group", edit 102 the button's value; radio
// buttons 199 "Checked", 200 "Unchecked" in group box 111.
extern const TDialogTemplate kRadioDialog;
// Dialog 48 "Submit Button Properties": edit 110 the button's label.
extern const TDialogTemplate kSubmitDialog;
// Dialog 49 "Reset Button Properties": edit 110 the button's label.
extern const TDialogTemplate kResetDialog;
// Dialog 52 "Password Field Properties": edit 110 the name, 111 the default
// password (shown as typed), 112 the box size.
extern const TDialogTemplate kPasswordDialog;
// Dialog 53 "Hidden Field Properties": edit 112 the name, 111 the value.
extern const TDialogTemplate kHiddenDialog;
// Dialog 54 "Multiline Text Field Properties": edit 110 the name, 111 the
// width in characters, 112 the lines down, multiline edit 113 the default
// text (Enter makes a new line there).
extern const TDialogTemplate kMultilineTextDialog;
// Dialog 55 "Text Field Properties": edit 110 the name, 111 the default text,
// 112 the width, 113 the most characters allowed.
extern const TDialogTemplate kTextDialog;
