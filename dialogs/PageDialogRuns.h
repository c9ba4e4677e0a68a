#pragma once
// Modal runs of the page dialogs and the Preferences dialog for code that
// stays free of the toolkit (the view's commands, the application's). Each
// builds the dialog over the view's window (the active window when the view
// has none), runs it (or hands it to the installed dialog handler,
// TDialogControls.h) and answers its end code: 1 after OK, 2 after Cancel or
// closing.

#include <string>

class TURL;
class kvadMainFrame;
class TViewServices;

// Dialog 37, the page title of view's page root, and through it dialog 1,
// the document information. OK stores the title and marks view modified.
int RunPageTitleDialog(TViewServices& view);

// Dialog 56 over link, the background link of view's page root. The dialog
// shows a local link's path (a remote one as its whole text). A text changed
// on OK becomes the link as a page read from the file would make it: a name
// relative to the page is made full against the page's folder (kept as
// typed while the page has none) and a remote address keeps its scheme and
// host. Building the background again is the caller's.
int RunBackgroundImageDialog(TViewServices& view, TURL& link);

// Dialog 8 for the page at pagePath, which must not be empty (2 without
// running anything otherwise). OK has written the page's password file;
// marking the page modified, so that its comment is written again, is the
// caller's.
int RunPagePasswordDialog(TViewServices& view, const std::string& pagePath);

// Dialog 7 over the main window (the active window when it is null). OK has
// stored the settings in memory; they reach the settings file at exit.
int RunPreferencesDialog(kvadMainFrame* mainWindow);
