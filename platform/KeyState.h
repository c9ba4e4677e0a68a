#pragma once
// Whether a key is held down at this moment, asked of the keyboard itself
// rather than of the message being handled (Ctrl+Home and Ctrl+End). Keys are
// the virtual-key codes of resources/VirtualKeys.h. Tests install a handler
// that scripts the answer; without one the keyboard state the platform's
// backend installed answers (every key up when there is none).

#include <functional>

bool IsKeyDown(int virtualKey);

using TKeyStateHandler = std::function<bool(int virtualKey)>;

// Installs the handler (an empty one restores the keyboard) and returns the
// one it replaces.
TKeyStateHandler SetKeyStateHandler(TKeyStateHandler handler);

// The keyboard behind IsKeyDown when no handler is installed; the platform's
// backend sets it at start-up.
void SetKeyboardState(TKeyStateHandler keyboard);
