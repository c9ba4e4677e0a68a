#pragma once
// The templates of the page dialogs: the page title, the document information
// (head elements and BODY attributes), the background image file and the
// page password.

#include "resources/TDialogTemplate.h"

// Dialog 37 "Web Page Title and Bookmark": edit 102 the title, button 101
// "Advanced Header Info...", OK (default), Cancel.
extern const TDialogTemplate kPageTitleDialog;
// Dialog 1 "Document information": multi-line edits 128 (head elements) and
// 129 (BODY attributes), OK (default), Cancel.
extern const TDialogTemplate kDocumentInfoDialog;
// Dialog 56 "Set Background Image": edit 101 the file name, button 102
// "Browse...", OK (default), Cancel.
extern const TDialogTemplate kBackgroundImageDialog;
// Dialog 8 "Web Page Password Protection": the help text, edit 101 the
// question, edit 102 the answer, OK (default), Cancel.
extern const TDialogTemplate kPagePasswordDialog;

// The help text of dialog 8. Its example values are examples only.
extern const char* const kPagePasswordHelpText;
