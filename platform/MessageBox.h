#pragma once
// Message boxes. Every message the program shows goes through ShowMessageBox,
// so that a test can install a handler that records the question and scripts
// the answer. The program installs the Qt handler at start-up; with no handler
// installed the call answers the default button without showing anything.

#include <functional>
#include <string>

// Button sets, icons and the default-button choice, combined with |.
enum : unsigned {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_ABORTRETRYIGNORE = 0x0002,
    MB_YESNOCANCEL = 0x0003,
    MB_YESNO = 0x0004,
    MB_RETRYCANCEL = 0x0005,
    MB_TYPEMASK = 0x000F,
    MB_ICONHAND = 0x0010,
    MB_ICONSTOP = MB_ICONHAND,
    MB_ICONERROR = MB_ICONHAND,
    MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030,
    MB_ICONWARNING = MB_ICONEXCLAMATION,
    MB_ICONASTERISK = 0x0040,
    MB_ICONINFORMATION = MB_ICONASTERISK,
    MB_ICONMASK = 0x00F0,
    MB_DEFBUTTON1 = 0x0000,
    MB_DEFBUTTON2 = 0x0100,
    MB_DEFBUTTON3 = 0x0200,
    MB_DEFMASK = 0x0F00,
    MB_APPLMODAL = 0x0000,
    MB_TASKMODAL = 0x2000,
};

// The answers.
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

// text and caption are code page 1252; a "\r" in the text shows as a line break.
// An empty caption shows the program title. Returns one of the ID answers.
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type);

using TMessageBoxHandler =
    std::function<int(const std::string& text, const std::string& caption, unsigned type)>;

// Installs the handler and returns the one it replaces.
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler);

// The answer a box of this type gives when nobody is asked: its default button.
int DefaultMessageBoxAnswer(unsigned type);

// Whether a window of the program is active, so that a box has one to stand
// over (a caller without one may ask for a task-modal box). The platform's
// backend installs the question at start-up; without it no window is active.
bool HasActiveWindow();
void SetActiveWindowQuery(std::function<bool()> query);
