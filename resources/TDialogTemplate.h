#pragma once
// Dialog templates: what a dialog looks like, as data free of any toolkit.
// Positions and sizes are dialog units: a horizontal unit is a quarter of the
// dialog font's average character width, a vertical unit an eighth of its
// height. A dialog's size is that of its client area; control positions are
// relative to the client area's top-left corner. Texts are code page 1252;
// in buttons, labels and group boxes "&" marks the mnemonic and "&&" stands
// for an ampersand.

#include <cstddef>

enum class TControlKind {
    PushButton,
    DefPushButton, // the button Enter presses
    Edit,          // a one-line edit unless kMultiline
    LText,         // static text, left-aligned, wrapped at its width
    CText,         // static text, centred
    RText,         // static text, right-aligned
    GroupBox,      // a frame with a title; it does not own the controls inside it
    CheckBox,      // an automatic check box
    RadioButton,   // an automatic radio button; consecutive ones form one exclusive group
    ComboBox,      // drop-down with an edit, unless kDropDownList
    ListBox,
    // Pictures: text names a PNG compiled in under ":/dialogs/" (without the
    // extension).
    Icon,   // shown at its natural size
    Bitmap, // stretched over the control
};

// Style flags of a control, combined with |.
enum : unsigned {
    kCtlReadOnly = 0x0001,    // edit: the text can be selected and copied, not changed
    kCtlAutoHScroll = 0x0002, // edit: scrolls horizontally as text is typed past its width
    kCtlAutoVScroll = 0x0004, // multiline edit: scrolls vertically
    kCtlMultiline = 0x0008,   // edit: several lines
    kCtlWantReturn = 0x0010,  // multiline edit: Enter makes a new line instead of pressing a button
    kCtlPassword = 0x0020,    // edit: shows stand-in characters
    kCtlDisabled = 0x0040,
    kCtlHidden = 0x0080,
    kCtlGroup = 0x0100,        // radio button: starts a new exclusive group
    kCtlNoTabStop = 0x0200,    // the Tab key passes over the control
    kCtlDropDownList = 0x0400, // combo box: a list to choose from, no edit
    kCtlSort = 0x0800,         // combo or list box: items kept in order
    kCtlVScroll = 0x1000,      // combo or list box: vertical scroll bar
};

// Style flags of a dialog.
enum : unsigned {
    kDlgCaption = 0x0001,    // a title bar
    kDlgSysMenu = 0x0002,    // a close box in the title bar
    kDlgBorderOnly = 0x0004, // no title bar: a plain bordered pop-up
};

struct TDialogControl {
    int id; // -1 for controls nothing addresses
    TControlKind kind;
    const char* text; // never null; for pictures the picture's name
    int x, y, cx, cy;
    unsigned style;
};

struct TDialogTemplate {
    int id; // the dialog's resource number
    const char* caption;
    const char* fontFace;
    int pointSize;
    int x, y, cx, cy; // x, y: where the template placed it (dialogs centre themselves)
    unsigned style;
    const TDialogControl* controls; // in tab and creation order
    std::size_t controlCount;
};

// The font every dialog of the program uses.
constexpr const char* kDialogFontFace = "MS Sans Serif";
constexpr int kDialogFontPoints = 8;

// The frame of a modal dialog with a caption and a close box.
constexpr unsigned kDlgModalFrame = kDlgCaption | kDlgSysMenu;
