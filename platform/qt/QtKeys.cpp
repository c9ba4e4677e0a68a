/*
 * Translates Qt key codes and modifier flags into the virtual-key codes and accelerator flags of
 * the resources. The functions keep no state; the two-argument VirtualKeyOf handles two keypad
 * keys itself and leaves the rest to the one-argument form.
 */
#include "platform/qt/QtKeys.h"

#include "resources/TAcceleratorResource.h"
#include "resources/VirtualKeys.h"

int VirtualKeyOf(int qtKey)
{
    // Qt numbers letters and digits by their ASCII capitals and digits, as virtual keys do, so
    // Key_A (0x41) passes unchanged.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // Relies on both sets numbering the function keys consecutively: F5 is VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return VK_F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Key_Backtab; the Shift itself is still in the event's modifiers.
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_NumLock:
        return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
        return VK_SCROLL;
    default:
        return 0;
    }
}

int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Plus and minus off the keypad fall through and give 0.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey == Qt::Key_Plus)
            return VK_ADD;
        if (qtKey == Qt::Key_Minus)
            return VK_SUBTRACT;
    }
    return VirtualKeyOf(qtKey);
}

unsigned AcceleratorModifiersOf(Qt::KeyboardModifiers modifiers)
{
    unsigned result = 0;
    if (modifiers & Qt::ShiftModifier)
        result |= FSHIFT;
    if (modifiers & Qt::ControlModifier)
        result |= FCONTROL;
    if (modifiers & Qt::AltModifier)
        result |= FALT;
    return result;
}
