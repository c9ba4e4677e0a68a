#pragma once
// The program's message boxes on Qt: installed once at start-up as the handler
// behind ShowMessageBox.
void InstallQtMessageBoxes();
