// Which key combinations are the clipboard, undo and vertical-movement shortcuts on each platform.

#include "platform/fmxQXKeyboardFuncs.h"

#include "framework/core/fwPlatform.h"
#include "framework/core/fwScopeGuard.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using namespace fw;

// The values double as the expected results of both tables below. The test of vertical moves uses
// only Redo, for yes, and None, for no.
enum Action { None, Copy, Cut, Paste, Undo, Redo };

Action ActionOf(TShiftState shift, std::uint16_t key)
{
    // Each check gives a bool, and their sum is the number of meanings the combination has. More
    // than one would make the order of the tests below decide the answer, so that is reported as a
    // failure.
    const int found = QXIsCopyShortcut(shift, key) + QXIsCutShortcut(shift, key) + QXIsPasteShortcut(shift, key)
        + QXIsUndoShortcut(shift, key) + QXIsRedoShortcut(shift, key);
    EXPECT_LE(found, 1) << "one combination, one meaning";
    if (QXIsCopyShortcut(shift, key))
        return Copy;
    if (QXIsCutShortcut(shift, key))
        return Cut;
    if (QXIsPasteShortcut(shift, key))
        return Paste;
    if (QXIsUndoShortcut(shift, key))
        return Undo;
    if (QXIsRedoShortcut(shift, key))
        return Redo;
    return None;
}

struct ShortcutCase {
    TOSPlatform platform;
    TShiftState shift;
    std::uint16_t key;
    Action action;
};

TEST(Keyboard, ClipboardAndUndoShortcuts)
{
    const std::uint16_t C = vk::Char('C'), V = vk::Char('V'), X = vk::Char('X'), Y = vk::Char('Y'), Z = vk::Char('Z');
    // Both the letter keys and the older Insert, Delete and Backspace combinations are covered.
    // The rows with None matter as much as the others: an extra Shift or Alt must turn a shortcut
    // off, or give it its other meaning, as Ctrl+Shift+Z does.
    const ShortcutCase cases[] = {
        {pfLinux, {ssCtrl}, C, Copy},
        {pfLinux, {ssCtrl}, vk::Insert, Copy},
        {pfLinux, {ssCtrl, ssLeft, ssDouble}, C, Copy}, // mouse state does not count
        {pfLinux, {ssCtrl, ssShift}, C, None},
        {pfLinux, {ssCtrl}, X, Cut},
        {pfLinux, {ssShift}, vk::Delete, Cut},
        {pfLinux, {ssCtrl}, V, Paste},
        {pfLinux, {ssShift}, vk::Insert, Paste},
        {pfLinux, {ssCtrl, ssAlt}, V, None}, // AltGr
        {pfLinux, {ssCtrl}, Z, Undo},
        {pfLinux, {ssAlt}, vk::Back, Undo},
        {pfLinux, {ssCtrl, ssShift}, Z, Redo},
        {pfLinux, {ssShift, ssAlt}, vk::Back, Redo},
        {pfLinux, {ssCtrl}, Y, None},
        {pfLinux, {ssCtrl, ssShift, ssAlt}, Z, None},
        {pfWindows, {ssCtrl}, vk::Insert, Copy},
        {pfWindows, {ssCommand, ssCtrl}, C, Copy}, // Command is no modifier off macOS
        {pfMacOS, {ssCommand}, C, Copy},
        {pfMacOS, {ssCtrl}, C, None},
        {pfMacOS, {ssCommand}, vk::Insert, Copy},
        {pfMacOS, {ssCommand, ssShift}, Z, Redo},
        {pfMacOS, {ssCommand, ssCtrl}, C, None},
    };
    // The platform is read when the guard is made, before the loop changes it, and is set back on
    // every way out of the test.
    ScopeGuard restore([previous = Platform()] { SetPlatform(previous); });
    for (const ShortcutCase& c : cases) {
        SetPlatform(c.platform);
        EXPECT_EQ(ActionOf(c.shift, c.key), c.action) << "platform " << c.platform << " key " << c.key;
    }
}

TEST(Keyboard, VerticalMovesKeepTheCaretColumn)
{
    // Redo stands for a key that keeps the column and None for one that does not. Shift counts as
    // keeping it, also when pressed alone, because it only extends the selection. Command is
    // ignored on Linux, so Command+Up still keeps the column there, but not on macOS.
    const ShortcutCase cases[] = {
        {pfLinux, {}, vk::Down, Redo},
        {pfLinux, {ssShift}, vk::Down, Redo},
        {pfLinux, {ssShift}, vk::Shift, Redo},
        {pfLinux, {}, vk::Prior, Redo},
        {pfLinux, {}, vk::Next, Redo},
        {pfLinux, {ssCtrl}, vk::Down, None},
        {pfLinux, {ssAlt}, vk::Up, None},
        {pfLinux, {}, vk::Left, None},
        {pfLinux, {ssShift}, vk::Right, None},
        {pfLinux, {ssCommand}, vk::Up, Redo},
        {pfMacOS, {ssCommand}, vk::Up, None},
    };
    ScopeGuard restore([previous = Platform()] { SetPlatform(previous); });
    for (const ShortcutCase& c : cases) {
        SetPlatform(c.platform);
        EXPECT_EQ(QXIsUpDownMoveShortcut(c.shift, c.key), c.action == Redo) << "key " << c.key;
    }
}

class FakeKeyboard final : public IQXWindowsKeyboardInfo {
public:
    std::uint32_t Layout = 0;
    TQXUnicodeString Language;
    std::uint32_t AskedLocale = 0;
    std::uint32_t KeyboardLayout() override { return Layout; }
    // The answer is the same for any locale. The one asked for is recorded, so the test can check
    // which part of the layout was used.
    TQXUnicodeString LocaleLanguageText(std::uint32_t localeId) override
    {
        AskedLocale = localeId;
        return Language;
    }
};

TEST(Keyboard, LayoutOfWindows)
{
    FakeKeyboard keyboard;
    QXSetWindowsKeyboardInfo(&keyboard);
    // The keyboard is a local object that is known globally by its address. The guard is declared
    // after it and therefore runs before it is destroyed, so no dangling pointer stays behind.
    ScopeGuard restore([previous = Platform()] {
        QXSetWindowsKeyboardInfo(nullptr);
        SetPlatform(previous);
    });
    SetPlatform(pfWindows);
    keyboard.Layout = 0x04190419;
    // The text is read as hexadecimal: "0419" is 4 * 256 + 16 + 9 = 1049. A character that is no
    // digit counts as zero, so "04x9" gives 0x409. A zero character ends the number, so "04"
    // followed by a zero and "9" gives 4. An empty text gives 0.
    const struct {
        TQXUnicodeString text;
        int language;
    } cases[] = {{u"0419", 1049}, {u"0409", 1033}, {u"04x9", 0x409},
        {std::u16string(u"04\0"
                        u"9",
             4),
            4},
        {u"", 0}};
    for (const auto& c : cases) {
        keyboard.Language = c.text;
        EXPECT_EQ(QXGetKeyboardLanguage(), c.language);
    }
    EXPECT_EQ(keyboard.AskedLocale, 0x0419u) << "the locale of the layout";
    // The last case left Language empty, so the code page cannot come from that text; it follows
    // from the locale of the layout.
    EXPECT_EQ(QXGetKeyboardCodePage(), 1251u) << "Russian";

    SetPlatform(pfLinux);
    // The Windows keyboard is still installed here. The platform alone decides that it is not
    // asked.
    EXPECT_EQ(QXGetKeyboardLanguage(), 0);
    EXPECT_EQ(QXGetKeyboardCodePage(), 0u);
}

} // namespace
} // namespace folian
