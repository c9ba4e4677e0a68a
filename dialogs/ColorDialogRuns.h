#pragma once
// The colour dialog for code that must stay free of the toolkit (the page
// root's colour commands). It starts at a given colour, shows the 16 custom
// colours of an array and writes the user's changes to them back into it.
//
// Like every modal run, it is handed to the installed dialog handler
// (TDialogControls.h) when there is one. The script sees the dialog as the
// controls below: the chosen colour as three decimal edits of 0 to 255, each
// custom colour as an edit holding "RRGGBB", and the OK and Cancel buttons.

#include "document/TElementDialogs.h"
#include "platform/Types.h"

#include <string>

enum : int {
    // TDialogControls::DialogId of the colour dialog; no template of the
    // program's resources has this number.
    kColorDialogId = 10,
    kColorRedEdit = 706,
    kColorGreenEdit = 707,
    kColorBlueEdit = 708,
    // Custom colour i (0 to 15) is the edit kColorCustomFirst + i.
    kColorCustomFirst = 1000,
};

// Runs the colour dialog with caption (code page 1252), starting at colour.
// OK answers true and leaves the chosen colour in colour (top byte 0); any
// other end answers false and leaves colour as it was. The custom colours are
// the user's palette rather than part of the choice: what the dialog ends
// with is written back into custom whichever way it ends.
bool RunColorDialog(COLORREF& colour, COLORREF custom[kColorCustomCount],
                    const std::string& caption);
