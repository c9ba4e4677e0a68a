#pragma once
// Keys across the toolkit's edge: the toolkit's key codes and modifiers as the
// virtual-key codes and accelerator modifiers of the resources, so that the
// accelerator tables and the model's key handling stay toolkit-free.

#include <Qt>

// The TVirtualKey code of a toolkit key (Qt::Key_...), or 0 for a key that has none.
int VirtualKeyOf(int qtKey);
// The same for a key event's key and modifiers: the numeric pad's plus and
// minus (Qt::KeypadModifier) are keys of their own, VK_ADD and VK_SUBTRACT.
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

// The modifiers held, as FSHIFT | FCONTROL | FALT.
unsigned AcceleratorModifiersOf(Qt::KeyboardModifiers modifiers);
