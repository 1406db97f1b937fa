#pragma once

// The key decisions that differ between platforms. The viewer's and the editor's keyboard handling ask
// these instead of testing keys themselves.
//
// Only Shift, Alt and Ctrl count, and Command on macOS; mouse buttons, double clicks, touch and pen do
// not. A modifier set "alone" means that the state restricted to those keys is exactly that set, so
// Ctrl+Shift+C is not the copy shortcut and Ctrl+Alt (AltGr) combinations are no shortcuts.

#include "foundation/fmxQXUni.h"
#include "framework/controls/fwControlTypes.h"

#include <cstdint>

namespace folian {

/// The state restricted to the modifiers that count equals `value` exactly.
bool QXCheckShift(fw::TShiftState shift, fw::TShiftState value);
/// The shortcut modifier alone: Ctrl, or Command on macOS.
bool QXIsShortcutModifier(fw::TShiftState shift);
/// The shortcut modifier alone with C or Insert.
bool QXIsCopyShortcut(fw::TShiftState shift, std::uint16_t key);
/// The shortcut modifier alone with X, or Shift alone with Delete.
bool QXIsCutShortcut(fw::TShiftState shift, std::uint16_t key);
/// The shortcut modifier alone with V, or Shift alone with Insert.
bool QXIsPasteShortcut(fw::TShiftState shift, std::uint16_t key);
/// The shortcut modifier alone with Z, or Alt alone with Backspace.
bool QXIsUndoShortcut(fw::TShiftState shift, std::uint16_t key);
/// Shift with the shortcut modifier and Z, or Shift with Alt and Backspace.
bool QXIsRedoShortcut(fw::TShiftState shift, std::uint16_t key);
/// Shift, Page Up, Page Down, Up or Down without Alt, Ctrl or Command: vertical movement that keeps the
/// caret's remembered horizontal position.
bool QXIsUpDownMoveShortcut(fw::TShiftState shift, std::uint16_t key);

// The keyboard layout of Windows

/// What a Windows host tells of the current keyboard layout.
class IQXWindowsKeyboardInfo {
public:
    /// The identifier of the current keyboard layout; its low 16 bits are a locale identifier.
    virtual std::uint32_t KeyboardLayout() = 0;
    /// The language of a locale as the system's locale information gives it: hexadecimal text ("0409").
    virtual TQXUnicodeString LocaleLanguageText(std::uint32_t localeId) = 0;

protected:
    ~IQXWindowsKeyboardInfo() = default;
};

/// The Windows host's keyboard information; null (the default) elsewhere.
void QXSetWindowsKeyboardInfo(IQXWindowsKeyboardInfo* info);
/// On Windows, the ANSI code page of the locale of the current keyboard layout; elsewhere, and without
/// keyboard information, the default ANSI page (0).
TQXCodePage QXGetKeyboardCodePage();
/// On Windows, the language identifier of the locale of the current keyboard layout, read from its
/// hexadecimal text up to a zero character (a character that is no hexadecimal digit counts 0); elsewhere,
/// and without keyboard information, 0.
int QXGetKeyboardLanguage();

} // namespace folian
