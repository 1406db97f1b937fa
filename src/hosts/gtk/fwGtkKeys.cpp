/*
 * Maps GDK key values to virtual-key codes without keeping any state. Letters, digits, keypad
 * digits and F1 to F24 lie in unbroken runs and are computed by offset; other keys go through a
 * binary search of a constant table whose order is checked while compiling. A separate test tells
 * modifier and lock keys from the rest.
 */
#include "hosts/gtk/fwGtkKeys.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <array>

namespace fw::gtk {

namespace {

// Several key values may share a code (left and right Shift are both 16), so the table reads in
// one direction only, from key value to code.
struct KeyvalCode {
    unsigned Keyval;
    std::uint16_t Code;
};

// Sorted by key value for the binary search below.
constexpr auto keyCodes = std::to_array<KeyvalCode>({
    {GDK_KEY_space, 32},
    {GDK_KEY_apostrophe, 222},
    {GDK_KEY_comma, 188},
    {GDK_KEY_minus, 189},
    {GDK_KEY_period, 190},
    {GDK_KEY_slash, 191},
    {GDK_KEY_semicolon, 186},
    {GDK_KEY_less, 226},
    {GDK_KEY_equal, 187},
    {GDK_KEY_greater, 226},
    {GDK_KEY_bracketleft, 219},
    {GDK_KEY_backslash, 220},
    {GDK_KEY_bracketright, 221},
    {GDK_KEY_grave, 192},
    {GDK_KEY_ISO_Level3_Shift, 18},
    {GDK_KEY_ISO_Left_Tab, 9},
    {GDK_KEY_BackSpace, 8},
    {GDK_KEY_Tab, 9},
    {GDK_KEY_Clear, 12},
    {GDK_KEY_Return, 13},
    {GDK_KEY_Pause, 19},
    {GDK_KEY_Scroll_Lock, 145},
    {GDK_KEY_Sys_Req, 44},
    {GDK_KEY_Escape, 27},
    {GDK_KEY_Home, 36},
    {GDK_KEY_Left, 37},
    {GDK_KEY_Up, 38},
    {GDK_KEY_Right, 39},
    {GDK_KEY_Down, 40},
    {GDK_KEY_Page_Up, 33},
    {GDK_KEY_Page_Down, 34},
    {GDK_KEY_End, 35},
    {GDK_KEY_Begin, 12},
    {GDK_KEY_Select, 41},
    {GDK_KEY_Print, 44},
    {GDK_KEY_Execute, 43},
    {GDK_KEY_Insert, 45},
    {GDK_KEY_Menu, 93},
    {GDK_KEY_Cancel, 3},
    {GDK_KEY_Help, 47},
    {GDK_KEY_Break, 3},
    {GDK_KEY_Num_Lock, 144},
    {GDK_KEY_KP_Space, 32},
    {GDK_KEY_KP_Tab, 9},
    {GDK_KEY_KP_Enter, 13},
    {GDK_KEY_KP_F1, 112},
    {GDK_KEY_KP_F2, 113},
    {GDK_KEY_KP_F3, 114},
    {GDK_KEY_KP_F4, 115},
    {GDK_KEY_KP_Home, 36},
    {GDK_KEY_KP_Left, 37},
    {GDK_KEY_KP_Up, 38},
    {GDK_KEY_KP_Right, 39},
    {GDK_KEY_KP_Down, 40},
    {GDK_KEY_KP_Page_Up, 33},
    {GDK_KEY_KP_Page_Down, 34},
    {GDK_KEY_KP_End, 35},
    {GDK_KEY_KP_Begin, 12},
    {GDK_KEY_KP_Insert, 45},
    {GDK_KEY_KP_Delete, 46},
    {GDK_KEY_KP_Multiply, 106},
    {GDK_KEY_KP_Add, 107},
    {GDK_KEY_KP_Separator, 108},
    {GDK_KEY_KP_Subtract, 109},
    {GDK_KEY_KP_Decimal, 110},
    {GDK_KEY_KP_Divide, 111},
    {GDK_KEY_KP_Equal, 187},
    {GDK_KEY_Shift_L, 16},
    {GDK_KEY_Shift_R, 16},
    {GDK_KEY_Control_L, 17},
    {GDK_KEY_Control_R, 17},
    {GDK_KEY_Caps_Lock, 20},
    {GDK_KEY_Shift_Lock, 20},
    {GDK_KEY_Meta_L, 18},
    {GDK_KEY_Meta_R, 18},
    {GDK_KEY_Alt_L, 18},
    {GDK_KEY_Alt_R, 18},
    {GDK_KEY_Super_L, 91},
    {GDK_KEY_Super_R, 92},
    {GDK_KEY_Delete, 46},
    {GDK_KEY_AudioLowerVolume, 174},
    {GDK_KEY_AudioMute, 173},
    {GDK_KEY_AudioRaiseVolume, 175},
    {GDK_KEY_AudioPlay, 179},
    {GDK_KEY_AudioStop, 178},
    {GDK_KEY_AudioPrev, 177},
    {GDK_KEY_AudioNext, 176},
    {GDK_KEY_HomePage, 172},
    {GDK_KEY_Mail, 180},
    {GDK_KEY_Search, 170},
    {GDK_KEY_Back, 166},
    {GDK_KEY_Forward, 167},
    {GDK_KEY_Stop, 169},
    {GDK_KEY_Refresh, 168},
    {GDK_KEY_Sleep, 95},
    {GDK_KEY_Favorites, 171},
    {GDK_KEY_AudioPause, 179},
});

// The comparison is strict, so a key value listed twice fails as well as one out of place: the
// search would only reach the first of two equal rows.
constexpr bool Sorted()
{
    for (std::size_t i = 1; i < keyCodes.size(); ++i)
        if (keyCodes[i - 1].Keyval >= keyCodes[i].Keyval)
            return false;
    return true;
}
// A row added in the wrong place stops the build here; otherwise the binary search could miss keys
// that are in the table.
static_assert(Sorted(), "the key table must be sorted by key value");

} // namespace

std::uint16_t VirtualKeyFromKeyval(unsigned keyval)
{
    // Lower-case letters fold to the upper-case code: GDK_KEY_c is 2 past GDK_KEY_a, which gives
    // 'A' + 2 = 67, the same as for GDK_KEY_C.
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z)
        return static_cast<std::uint16_t>('A' + (keyval - GDK_KEY_a));
    // Upper-case Latin letters, and the digits below, have key values equal to their ASCII codes,
    // which are the virtual-key codes too.
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z)
        return static_cast<std::uint16_t>(keyval);
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)
        return static_cast<std::uint16_t>(keyval);
    // Keypad digits run from 96 to 105, apart from the digits of the main row: keypad 5 gives 101.
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9)
        return static_cast<std::uint16_t>(96 + (keyval - GDK_KEY_KP_0));
    // F1 is 112 and F24 is 135, so F5 gives 116.
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24)
        return static_cast<std::uint16_t>(112 + (keyval - GDK_KEY_F1));
    // The search stops at the first row that is not below the key value. That may be a larger key
    // or the end of the table, so both are ruled out before the code is used.
    auto found = std::lower_bound(keyCodes.begin(), keyCodes.end(), keyval,
        [](const KeyvalCode& entry, unsigned value) { return entry.Keyval < value; });
    if (found != keyCodes.end() && found->Keyval == keyval)
        return found->Code;
    return 0;
}

// Independent of the code table: the Hyper keys and ISO_Level5_Shift answer true here, though
// VirtualKeyFromKeyval gives 0 for them.
bool IsModifierKeyval(unsigned keyval)
{
    switch (keyval) {
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R:
    case GDK_KEY_Super_L:
    case GDK_KEY_Super_R:
    case GDK_KEY_Hyper_L:
    case GDK_KEY_Hyper_R:
    case GDK_KEY_ISO_Level3_Shift:
    case GDK_KEY_ISO_Level5_Shift:
    case GDK_KEY_Caps_Lock:
    case GDK_KEY_Shift_Lock:
    case GDK_KEY_Num_Lock:
        return true;
    default:
        return false;
    }
}

} // namespace fw::gtk
