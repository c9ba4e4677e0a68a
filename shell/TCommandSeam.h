#pragma once
// Commands whose work is not part of the program yet still reach a handler:
// it tells the user on the status bar (or in a message box when there is no
// status bar) instead of doing nothing, so that no menu item is dead.

#include <string>

// The command's name as the user sees it: its menu text without "&" and
// without the key name after "\t", else the tip part of its tool-bar hint,
// else "Command N".
std::string CommandTitle(int id);

// Tells the user that the command cannot be carried out in this version yet.
void ReportCommandNotYet(int id);

// The last command reported (0 when none), for tests.
int LastCommandNotYet();
void ResetCommandNotYet();
