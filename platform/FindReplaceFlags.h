#pragma once
// The flags word of a find or replace request, as the platform's Find and
// Replace dialogs fill it. The view hands the word unchanged to the elements'
// search operations; of these only FR_WHOLEWORD and FR_MATCHCASE change what
// a search finds, and a search always goes forward.

enum : unsigned {
    FR_DOWN = 0x1,
    FR_WHOLEWORD = 0x2,
    FR_MATCHCASE = 0x4,
    FR_FINDNEXT = 0x8,
    FR_REPLACE = 0x10,
    FR_REPLACEALL = 0x20,
    FR_DIALOGTERM = 0x40,
    FR_HIDEUPDOWN = 0x4000,
    // The program's own bit, never set by a dialog: a replacement that the
    // spelling session makes for the word its walk stands on. It selects no
    // element (a change of the selected element would restart the walk of
    // the element that loses the frame), and Replace does not search on
    // after the replaced word: the walk goes on from there.
    FR_SPELLWALK = 0x80000000,
};
