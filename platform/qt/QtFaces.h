#pragma once
// The Linux faces that stand for the Windows faces the program names: the page
// faces of the settings ("Times New Roman", "Courier New") are their
// metric-compatible Liberation faces, and the dialog and tip font "MS Sans
// Serif" is Liberation Sans. They are named to Qt as substitutes, so a font
// keeps the name the program gave it and draws with the Linux face. Left to
// fontconfig, a face it does not know falls back to whatever it ranks first:
// on a machine with only the Liberation faces, a monospace one.

// Names the substitutes to Qt; the platform's start-up calls it once, after the
// application object exists and before any window is built.
void InstallLinuxFaces();
