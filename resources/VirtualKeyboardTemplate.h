#pragma once
// Dialog 11, "International characters": 96 buttons of 15 by 15 units on a
// grid of 16 columns and 6 rows. The button in column c (0 to 15) and row r
// (0 to 5) stands at (1 + 16c, 1 + 16r) and has the id 101 + 16r + c;
// 101 to 195 type characters, 196 ("?") is the help button.

#include "resources/TDialogTemplate.h"

enum : int {
    kVirtualKeyboardDialogId = 11,
    kVKFirstCharButton = 101,
    kVKLastCharButton = 195,
    kVKHelpButton = 196,
};

const TDialogTemplate& VirtualKeyboardTemplate();

// The code page 1252 code that character button id types: 101 to 164 type
// 0xC0 to 0xFF, 165 to 195 type 0xA1 to 0xBF, except the buttons labelled
// with the double angle quotation marks, 175 and 191, which type 0x8B and
// 0x9B (the codes the HTML reader gives "&#171" and "&#187"). 0 for any
// other id.
unsigned VirtualKeyboardCode(int id);
