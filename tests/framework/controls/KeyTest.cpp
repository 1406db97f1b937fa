/*
 * Checks what a focused control receives for keys, typed characters and committed text, and how
 * shortcut values are packed. The fixture focuses one probe, the driver sends keys to the form,
 * and the probe's log lines are compared as "key code character modifiers". The last test adds a
 * key handler on the form to show that it comes after the control.
 */
#include "ControlsFixture.h"

namespace fw::testing {
namespace {

class KeyTest : public ControlsTest {
protected:
    KeyTest()
    {
        probe = AddProbe(*Form, "p", {0, 0, 50, 50});
        probe->SetFocus();
        // Removes the enter line that SetFocus logged, so tests start with an empty log.
        Events.clear();
    }
    TProbe* probe;
};

struct KeyCase {
    const char* name;
    std::uint16_t key;
    TShiftState shift;
    char32_t character;
    const char* expected; // the KeyDown the control receives
};

TEST_F(KeyTest, KeyCharFollowsTheKeyRules)
{
    // Enter, Backspace, Delete and Escape arrive with character 0, while Tab keeps its 9. Ctrl or
    // Alt alone turns a letter into a shortcut with character 0; Ctrl and Alt together count as
    // AltGr, so the typed '@' (64) gets through.
    const KeyCase cases[] = {
        {"letter", vk::Char('a'), {}, U'a', "p key 65 97"},
        {"capital", vk::Char('a'), {ssShift}, U'A', "p key 65 65 shift"},
        {"non-ASCII letter", 0, {}, U'\u00e9', "p key 0 233"},
        {"keypad digit", vk::Numpad0 + 7, {}, U'7', "p key 103 55"},
        {"Enter", vk::Return, {}, U'\r', "p key 13 0"},
        {"Backspace", vk::Back, {}, 8, "p key 8 0"},
        {"Delete", vk::Delete, {}, 127, "p key 46 0"},
        {"Escape", vk::Escape, {}, 27, "p key 27 0"},
        {"Tab", vk::Tab, {}, U'\t', "p key 9 9"},
        {"shortcut", vk::Char('c'), {ssCtrl}, U'c', "p key 67 0 ctrl"},
        {"Alt shortcut", vk::Char('f'), {ssAlt}, U'f', "p key 70 0"},
        {"AltGr types", vk::Char('q'), {ssCtrl, ssAlt}, U'@', "p key 81 64 ctrl"},
        {"arrow", vk::Left, {}, 0, "p key 37 0"},
        {"Ctrl alone", vk::Control, {ssCtrl}, 0, "p key 17 0 ctrl"},
    };
    for (const auto& c : cases) {
        Events.clear();
        Driver.KeyDown(c.key, c.character, c.shift);
        // Asserts rather than expects, because the next line reads the first entry and must not
        // run on an empty log.
        ASSERT_EQ(Events.size(), 1u) << c.name;
        EXPECT_EQ(Events[0], c.expected) << c.name;
    }
}

TEST_F(KeyTest, AnAstralCharacterComesAsTwoCalls)
{
    // U+1F600 does not fit in one UTF-16 unit, so its surrogates 0xD83D (55357) and 0xDE00 (56832)
    // come as two key downs, followed by a single key up.
    Driver.Type(u"\U0001F600");
    EXPECT_EQ(Events, (Log{"p key 0 55357", "p key 0 56832", "p keyup 0 0"}));
}

TEST_F(KeyTest, CtrlAloneGivesDownAndUp)
{
    // The down carries ctrl, but by the time of the up the key no longer counts as held.
    Driver.Press(vk::Control);
    EXPECT_EQ(Events, (Log{"p key 17 0 ctrl", "p keyup 17 0"}));
}

TEST_F(KeyTest, TypedTextAndCommittedTextReachTheControl)
{
    // Typing 'A' implies Shift on the way down and gives a down and an up for each letter.
    // Committed text comes as a down with key 0 and has no up.
    Driver.Type(u"Ab");
    Driver.Commit(u"\u00fc");
    EXPECT_EQ(Events, (Log{"p key 65 65 shift", "p keyup 65 65", "p key 66 98", "p keyup 66 98", "p key 0 252"}));
}

TEST_F(KeyTest, ShortcutsUseCommandWhenPosingAsMacOS)
{
    Host.PoseAs(pfMacOS);
    EXPECT_EQ(ShortCutModifier(), ssCommand);
    // Under this platform Command makes the shortcut, so the character is 0, while Ctrl with Alt
    // still types 'v' (118).
    Driver.KeyDown(vk::Char('v'), U'v', {ssCommand});
    Driver.KeyDown(vk::Char('v'), U'v', {ssCtrl, ssAlt});
    EXPECT_EQ(Events, (Log{"p key 86 0 cmd", "p key 86 118 ctrl"}));
    Host.PoseAs(pfWindows);
    EXPECT_EQ(ShortCutModifier(), ssCtrl);
}

TEST_F(KeyTest, ShortcutValuesSplitIntoKeyAndShift)
{
    // The low byte 0x28 is the Down key; the remaining 0x6000 is Shift and Ctrl together.
    TKeyAndShift k = ShortCutToKey(0x6028);
    EXPECT_EQ(k.Key, vk::Down);
    EXPECT_EQ(k.Shift, (TShiftState{ssShift, ssCtrl}));
    // ssLeft is a mouse button state and has no place in a shortcut value, so it is dropped.
    EXPECT_EQ(KeyToShortCut(vk::Down, {ssShift, ssCtrl, ssLeft}), 0x6028);
    EXPECT_EQ(KeyToShortCut(vk::Char('Z'), {ssCommand, ssAlt}), scCommand | scAlt | 'Z');
    // A key code has to fit in the low byte. 300 does not, so the result is 0, no shortcut.
    EXPECT_EQ(KeyToShortCut(300, {}), 0);
}

TEST_F(KeyTest, FormKeysSeeOnlyWhatTheControlLeft)
{
    std::vector<std::uint16_t> formKeys;
    // The probe sets Return to 0 first, and the handler is then not called at all; otherwise a 0
    // would show up in formKeys.
    Form->OnKeyDownForm = [&](TObject*, std::uint16_t& key, WideChar&, TShiftState) { formKeys.push_back(key); };
    probe->Consumes = {vk::Return};
    Driver.Press(vk::Return);
    Driver.Press(vk::Escape);
    EXPECT_EQ(formKeys, (std::vector<std::uint16_t>{vk::Escape}));
}

} // namespace
} // namespace fw::testing
