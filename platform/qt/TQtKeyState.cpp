// The keyboard state behind IsKeyDown: the modifier keys as the toolkit sees
// them at this moment. Other keys are not tracked and answer false.
#include "platform/qt/TQtKeyState.h"

#include "platform/KeyState.h"
#include "resources/VirtualKeys.h"

#include <QGuiApplication>

void InstallQtKeyState()
{
    SetKeyboardState([](int virtualKey) {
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
    });
}
