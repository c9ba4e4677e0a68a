#pragma once
// Modal runs of the small dialogs for code that must stay free of the toolkit
// (elements, views). Each builds the dialog over the active window, runs it
// (or hands it to the installed dialog handler, TDialogControls.h) and answers
// its end code. Texts are code page 1252.

#include "document/TElementDialogs.h"

#include <string>

// Dialog 3 "Insert element": 6 before the first element, 7 after it, 2 Cancel.
int RunBAInsertDialog();

// Dialog 62 "To print": 1 open the browser, 2 Cancel.
int RunToPrintDialog();

// Dialog 4 "Web Site URL", showing "http://" and siteName: 1 (or 2 on Escape).
int RunCurrentURLDialog(const std::string& siteName);

// Dialog 19150, the picture dialog: 1 (or 2 on Escape).
int RunEasterEggDialog();

// Dialog 63 "Duplicate name warning" about name, proposing proposal: 1 after OK,
// with the text the user accepted (never empty or blank) put into name; 5 after
// Ignore and 2 when closed otherwise, name unchanged.
int RunDuplicateInputNameDialog(const std::string& proposal, std::string& name);

// Makes the insert-element, duplicate-name and colour runs the dialogs the
// elements open themselves (TElementDialogs); the program calls it at
// start-up, and every test program as the program does.
void InstallSmallDialogRuns();
