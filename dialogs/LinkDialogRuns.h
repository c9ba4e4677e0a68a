#pragma once
// Modal runs of the link and target dialogs for code that must stay free of
// the toolkit (the anchor element, the text element's link commands). Each
// builds the dialog over the view's window (or the active window when the view
// has none), runs it (or hands it to the installed dialog handler,
// TDialogControls.h) and answers its end code: 1 after OK, with text replaced
// by the dialog's result; 2 after Cancel or closing, text untouched. Texts are
// code page 1252.

#include <string>

class TViewServices;

// Dialog 57 "Create a Target": text is the target name.
int RunCreateTargetDialog(TViewServices* view, std::string& text);
// Dialog 58 "Link within this page": text is a target name without "#"; the
// result is "#" and the chosen name. The list holds view's target names.
int RunLinkWithinPageDialog(TViewServices* view, std::string& text);
// Dialog 59 "Link to another page": a file name, "#" and a target appended.
int RunLinkToPageDialog(TViewServices* view, std::string& text);
// Dialog 60 "Link to a remote page (URL)": a URL, "#" and a target appended.
int RunLinkToUrlDialog(TViewServices* view, std::string& text);
// Dialog 61 "Link to e-mail address": a "mailto:" link.
int RunLinkToEmailDialog(TViewServices* view, std::string& text);

// The one of the above whose dialog number (57 to 61, TLinkDialogId) is
// dialogId; 2 without running anything for another number.
int RunLinkDialog(int dialogId, TViewServices* view, std::string& text);

// Makes RunLinkDialog the way the anchor element opens its dialogs; the program
// calls it at start-up.
void InstallLinkDialogs();
