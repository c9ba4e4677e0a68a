#pragma once
// The program's message boxes on Qt: installed once at start-up as the handler
// behind ShowMessageBox.
// Installs the active-window question (HasActiveWindow) as well.
void InstallQtMessageBoxes();
// The active-window question alone, for programs that script their boxes.
void InstallQtActiveWindowQuery();
