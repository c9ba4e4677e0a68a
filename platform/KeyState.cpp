/*
 * Answers key queries through two replaceable functions, the handler first and the keyboard behind
 * it. Both are function-local statics, created at first use, so start-up order does not matter.
 */
#include "platform/KeyState.h"

#include <utility>

namespace
{
TKeyStateHandler& Handler()
{
    static TKeyStateHandler handler;
    return handler;
}

TKeyStateHandler& Keyboard()
{
    static TKeyStateHandler keyboard;
    return keyboard;
}
} // namespace

bool IsKeyDown(int virtualKey)
{
    if (Handler())
        return Handler()(virtualKey);
    return Keyboard() ? Keyboard()(virtualKey) : false;
}

TKeyStateHandler SetKeyStateHandler(TKeyStateHandler handler)
{
    std::swap(Handler(), handler);
    return handler;
}

void SetKeyboardState(TKeyStateHandler keyboard)
{
    Keyboard() = std::move(keyboard);
}
