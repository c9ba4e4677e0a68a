#pragma once
// The templates of the link and target dialogs. Each edits one text: a target
// name, a target within the page, a file name, a URL or an e-mail link.

#include "resources/TDialogTemplate.h"

// Dialog 57 "Create a Target": edit 101 the name; buttons 1 "OK" (default), 2 "Cancel".
extern const TDialogTemplate kCreateTargetDialog;
// Dialog 58 "Link within this page": combo box 101 (an edit with a list); OK, Cancel.
extern const TDialogTemplate kLinkWithinPageDialog;
// Dialog 59 "Link to another page": edit 101 the file name, button 102
// "Browse...", edit 103 a target within the file; OK, Cancel.
extern const TDialogTemplate kLinkToPageDialog;
// Dialog 60 "Link to a remote page (URL)": edit 101 the URL, edit 102 a
// target within it; OK, Cancel.
extern const TDialogTemplate kLinkToUrlDialog;
// Dialog 61 "Link to e-mail address": edit 102 the mail link; OK, Cancel.
extern const TDialogTemplate kLinkToEmailDialog;

// The example under the mail field of dialog 61.
constexpr const char* kMailExampleText = "For example: mailto:jane.doe@example.com";
