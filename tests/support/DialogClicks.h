#pragma once
// Driving a real dialog on the offscreen platform as a user would.

class TDialog;

// Opens the dialog modelessly and waits until its window is shown.
void ShowAndWait(TDialog& dialog);
// Clicks the button id with the mouse.
void Click(TDialog& dialog, int id);
