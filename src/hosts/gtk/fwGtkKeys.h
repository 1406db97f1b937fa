#pragma once

// Keys of the GTK host: GDK key values turned into the Windows virtual-key codes that controls see.

#include <cstdint>

namespace fw::gtk {

/// The virtual-key code of a GDK key value: letters by their upper-case code, digits, punctuation of a
/// US layout, the keypad (96 to 111, and the navigation keys when Num Lock is off), function, modifier,
/// media and browser keys. 0 when the key has no code (a letter of another script, say).
std::uint16_t VirtualKeyFromKeyval(unsigned keyval);

/// True for the modifier keys themselves (Shift, Ctrl, Alt, AltGr, Super, the locks).
bool IsModifierKeyval(unsigned keyval);

} // namespace fw::gtk
