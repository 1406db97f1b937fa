/*
 * Checks how GDK keyvals are turned into the virtual key codes known from Windows, and which
 * keyvals count as modifiers. Both tests call the functions with constants, so neither opens a
 * display or needs a host.
 */
#include "hosts/gtk/fwGtkKeys.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

namespace fw::gtk {
namespace {

TEST(GtkKeys, KeyvalsBecomeVirtualKeys)
{
    struct Case {
        unsigned Keyval;
        std::uint16_t Code;
    };
    // Several rows follow a pattern. Letters of either case give the capital's code, keypad digits
    // give 96 plus the digit (KP_9 is 105), and function keys give 111 plus their number (F24 is
    // 135). Left and right modifiers are not told apart by the code, so the right Shift is plain
    // 16. A result of 0 means that the key has no code.
    const Case cases[] = {
        {GDK_KEY_a, 'A'},
        {GDK_KEY_Z, 'Z'},
        {GDK_KEY_7, '7'},
        {GDK_KEY_KP_0, 96},
        {GDK_KEY_KP_9, 105},
        {GDK_KEY_KP_Multiply, 106},
        {GDK_KEY_KP_Decimal, 110},
        {GDK_KEY_KP_Divide, 111},
        {GDK_KEY_KP_Home, 36}, // Num Lock off: the keypad navigates
        {GDK_KEY_KP_Delete, 46},
        {GDK_KEY_KP_Enter, 13},
        {GDK_KEY_Return, 13},
        {GDK_KEY_BackSpace, 8},
        {GDK_KEY_Tab, 9},
        {GDK_KEY_ISO_Left_Tab, 9}, // Shift+Tab
        {GDK_KEY_Escape, 27},
        {GDK_KEY_Page_Up, 33},
        {GDK_KEY_Page_Down, 34},
        {GDK_KEY_End, 35},
        {GDK_KEY_Home, 36},
        {GDK_KEY_Left, 37},
        {GDK_KEY_Down, 40},
        {GDK_KEY_Insert, 45},
        {GDK_KEY_Delete, 46},
        {GDK_KEY_F1, 112},
        {GDK_KEY_F12, 123},
        {GDK_KEY_F24, 135},
        {GDK_KEY_Shift_R, 16},
        {GDK_KEY_Control_L, 17},
        {GDK_KEY_Alt_L, 18},
        {GDK_KEY_ISO_Level3_Shift, 18},
        {GDK_KEY_Caps_Lock, 20},
        {GDK_KEY_Super_L, 91},
        {GDK_KEY_Menu, 93},
        {GDK_KEY_semicolon, 186},
        {GDK_KEY_equal, 187},
        {GDK_KEY_comma, 188},
        {GDK_KEY_minus, 189},
        {GDK_KEY_period, 190},
        {GDK_KEY_slash, 191},
        {GDK_KEY_grave, 192},
        {GDK_KEY_bracketleft, 219},
        {GDK_KEY_backslash, 220},
        {GDK_KEY_apostrophe, 222},
        {GDK_KEY_less, 226},
        {GDK_KEY_AudioMute, 173},
        {GDK_KEY_Cyrillic_a, 0}, // another script has no code of its own
        {GDK_KEY_eacute, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyFromKeyval(c.Keyval), c.Code) << gdk_keyval_name(c.Keyval);
}

TEST(GtkKeys, ModifierKeys)
{
    EXPECT_TRUE(IsModifierKeyval(GDK_KEY_Control_R));
    // This is the AltGr key. It counts as a modifier, in line with the table above, where it
    // shares code 18 with Alt.
    EXPECT_TRUE(IsModifierKeyval(GDK_KEY_ISO_Level3_Shift));
    EXPECT_FALSE(IsModifierKeyval(GDK_KEY_a));
    EXPECT_FALSE(IsModifierKeyval(GDK_KEY_F1));
}

} // namespace
} // namespace fw::gtk
