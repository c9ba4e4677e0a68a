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
};
