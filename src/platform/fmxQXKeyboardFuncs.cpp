/*
 * Decides whether a modifier state and a key form a shortcut: the state is reduced to the
 * modifiers that count on the platform and then compared as a whole set. The platform is asked on
 * each call, so nothing is cached when it changes. The layout queries at the end go through an
 * object that the host installs and answer 0 without it.
 */
#include "platform/fmxQXKeyboardFuncs.h"

#include "framework/core/fwPlatform.h"

namespace folian {

namespace {

// Not owned: the host keeps the object alive until it installs another or null.
IQXWindowsKeyboardInfo* KeyboardInfo = nullptr;

/// The keyboard information when it answers here.
IQXWindowsKeyboardInfo* WindowsKeyboard()
{
    return fw::Platform() == fw::pfWindows ? KeyboardInfo : nullptr;
}

int HexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    // A character that is no digit still takes up a place: "04x9" reads as 0x0409.
    return 0;
}

fw::TShiftState ModifierMask()
{
    // Ctrl stays in the macOS set so that Ctrl+Command+C is refused there; elsewhere Command is
    // masked out and has no influence.
    if (fw::Platform() == fw::pfMacOS)
        return {fw::ssShift, fw::ssAlt, fw::ssCtrl, fw::ssCommand};
    return {fw::ssShift, fw::ssAlt, fw::ssCtrl};
}

fw::TShiftStateItem ShortcutKey()
{
    return fw::Platform() == fw::pfMacOS ? fw::ssCommand : fw::ssCtrl;
}

} // namespace

bool QXCheckShift(fw::TShiftState shift, fw::TShiftState value)
{
    // The product is the set intersection: Ctrl with a mouse button held reduces to Ctrl and
    // matches, while Ctrl+Shift keeps both and fails.
    return (shift * ModifierMask()) == value;
}

bool QXIsShortcutModifier(fw::TShiftState shift)
{
    return QXCheckShift(shift, {ShortcutKey()});
}

bool QXIsCopyShortcut(fw::TShiftState shift, std::uint16_t key)
{
    return QXIsShortcutModifier(shift) && (key == fw::vk::Char('C') || key == fw::vk::Insert);
}

bool QXIsCutShortcut(fw::TShiftState shift, std::uint16_t key)
{
    return (QXIsShortcutModifier(shift) && key == fw::vk::Char('X'))
        || (QXCheckShift(shift, {fw::ssShift}) && key == fw::vk::Delete);
}

bool QXIsPasteShortcut(fw::TShiftState shift, std::uint16_t key)
{
    // Insert also serves copying; the exact modifier sets keep the two apart.
    return (QXIsShortcutModifier(shift) && key == fw::vk::Char('V'))
        || (QXCheckShift(shift, {fw::ssShift}) && key == fw::vk::Insert);
}

bool QXIsUndoShortcut(fw::TShiftState shift, std::uint16_t key)
{
    return (QXIsShortcutModifier(shift) && key == fw::vk::Char('Z'))
        || (QXCheckShift(shift, {fw::ssAlt}) && key == fw::vk::Back);
}

bool QXIsRedoShortcut(fw::TShiftState shift, std::uint16_t key)
{
    // Undo wants the shortcut key without Shift, so one key press can never be both undo and redo.
    return (QXCheckShift(shift, {fw::ssShift, ShortcutKey()}) && key == fw::vk::Char('Z'))
        || (QXCheckShift(shift, {fw::ssShift, fw::ssAlt}) && key == fw::vk::Back);
}

bool QXIsUpDownMoveShortcut(fw::TShiftState shift, std::uint16_t key)
{
    switch (key) {
    case fw::vk::Shift:
    case fw::vk::Prior:
    case fw::vk::Next:
    case fw::vk::Up:
    case fw::vk::Down:
        break;
    default:
        return false;
    }
    // This tests for forbidden modifiers instead of an exact set, so Shift+Down passes just as
    // Down does.
    fw::TShiftState blocking{fw::ssAlt, fw::ssCtrl};
    if (fw::Platform() == fw::pfMacOS)
        blocking.Include(fw::ssCommand);
    return (shift * blocking).IsEmpty();
}

void QXSetWindowsKeyboardInfo(IQXWindowsKeyboardInfo* info)
{
    KeyboardInfo = info;
}

TQXCodePage QXGetKeyboardCodePage()
{
    IQXWindowsKeyboardInfo* info = WindowsKeyboard();
    // The high bits of the layout are cut off: 0x04090409 gives the locale 0x0409.
    return info ? QXU_GetLocaleCodePage(info->KeyboardLayout() & 0xFFFF) : 0;
}

int QXGetKeyboardLanguage()
{
    IQXWindowsKeyboardInfo* info = WindowsKeyboard();
    if (!info)
        return 0;
    const TQXUnicodeString text = info->LocaleLanguageText(info->KeyboardLayout() & 0xFFFF);
    unsigned value = 0;
    for (char16_t c : text) {
        if (c == 0)
            break;
        // "0409" runs through 0, 4, 64 and 1033; the unsigned type makes an overlong text wrap
        // instead of overflowing.
        value = value * 16 + static_cast<unsigned>(HexDigitValue(c));
    }
    return static_cast<int>(value);
}

} // namespace folian
