// The keyboard state behind IsKeyDown: the modifier keys as the toolkit sees
// them at this moment. Other keys are not tracked and answer false.
#include "platform/KeyState.h"
#include "resources/VirtualKeys.h"

#include <QGuiApplication>

#include <utility>

namespace
{
TKeyStateHandler& Handler()
{
    static TKeyStateHandler handler;
    return handler;
}
} // namespace

bool IsKeyDown(int virtualKey)
{
    if (Handler())
        return Handler()(virtualKey);
    if (QGuiApplication::instance() == nullptr)
        return false;
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    switch (virtualKey) {
    case VK_CONTROL:
        return modifiers.testFlag(Qt::ControlModifier);
    case VK_SHIFT:
        return modifiers.testFlag(Qt::ShiftModifier);
    case VK_MENU:
        return modifiers.testFlag(Qt::AltModifier);
    default:
        return false;
    }
}

TKeyStateHandler SetKeyStateHandler(TKeyStateHandler handler)
{
    std::swap(Handler(), handler);
    return handler;
}
