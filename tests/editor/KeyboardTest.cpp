// The editor's keyboard, driven by real key events through the form: the caret keys and their direction in
// turned, right-to-left and bottom-up documents, the caret leaving the document, Ctrl+Up and Ctrl+Down, the
// shortcuts, Ctrl and hyperlinks, Alt codes, and the caret moves and commands that hosts call.

#include "EditingFixture.h"

#include "foundation/fmxQXColorFuncs.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace folian::testing {
namespace {

using fw::ssAlt;
using fw::ssCtrl;
using fw::ssShift;
namespace vk = fw::vk;

/// Document data whose rotation a test sets, as a turned table cell has it.
class TurnedEditData : public TQXEditQXData {
    FW_CLASS(TurnedEditData, TQXEditQXData)

public:
    using TQXEditQXData::TQXEditQXData;
    TQXDocRotation Turn = qxrotNone;
    TQXDocRotation GetRotation() override { return Turn; }
};

class TurnedEdit : public TFolianEdit {
    FW_CLASS(TurnedEdit, TFolianEdit)

public:
    using TFolianEdit::TFolianEdit;

protected:
    fw::ClassRef<TFolianQXData> GetDataClass() override { return fw::ClassOf<TurnedEditData>(); }
};

class KeyboardTest : public EditingTest {
protected:
    void Load(std::u16string_view text)
    {
        LoadEditText(*Editor, text);
        Editor->SetFocus();
    }

    std::u16string Text() { return EditText(*Editor); }

    static std::u16string WithoutCaret(std::u16string s)
    {
        s.erase(std::remove(s.begin(), s.end(), u'|'), s.end());
        return s;
    }

    /// Replaces the editor by one whose document can be turned.
    TurnedEditData& UseTurnedEditor()
    {
        Editor->SetParent(nullptr);
        Editor = Form->AddChild(fw::Make<TurnedEdit>());
        Editor->SetBounds(0, 0, 400, 300);
        Editor->SetStyle(Style.get());
        return static_cast<TurnedEditData&>(*Editor->EditData());
    }
};

TEST_F(KeyboardTest, CaretKeysMoveTheCaretAndShiftSelects)
{
    struct Case {
        const char16_t* before;
        std::uint16_t key;
        fw::TShiftState shift;
        const char16_t* after;
    };
    const Case cases[] = {
        {u"a|bc", vk::Right, {}, u"ab|c"},
        {u"a|bc", vk::Left, {}, u"|abc"},
        {u"a|bc\nabc", vk::Down, {}, u"abc\na|bc"},
        {u"abc\nab|c", vk::Home, {}, u"abc\n|abc"},
        {u"a|bc\nabc", vk::End, {ssCtrl}, u"abc\nabc|"},
        {u"abc\nab|c", vk::Home, {ssCtrl}, u"|abc\nabc"},
        // Without Shift an arrow collapses the selection and moves from the caret.
        {u"a[bc]", vk::Left, {}, u"ab|c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        Load(c.before);
        Driver.Press(c.key, c.shift);
        EXPECT_EQ(Text(), c.after);
        EXPECT_FALSE(Data().SelectionExists(false, true));
    }
    Load(u"a|bcd");
    Driver.Press(vk::Right, {ssShift});
    Driver.Press(vk::Right, {ssShift});
    EXPECT_EQ(Editor->GetSelTextW(), u"bc");
    Driver.Press(vk::Left, {ssShift});
    EXPECT_EQ(Editor->GetSelTextW(), u"b");
    EXPECT_EQ(Editor->UndoAction(), qxutNone);
}

// The arrows follow the document as it is shown: turned clockwise, or written right to left.
TEST_F(KeyboardTest, ArrowsFollowTheTurnDirectionAndLineOrder)
{
    struct Case {
        TQXDocRotation turn;
        bool rightToLeft;
        std::uint16_t key;
        const char16_t* after; ///< From the caret after "a" in the middle line.
    };
    const Case cases[] = {
        {qxrotNone, false, vk::Left, u"abc\n|abc\nabc"},
        {qxrot90, false, vk::Left, u"abc\nabc\na|bc"},
        {qxrot90, false, vk::Up, u"abc\n|abc\nabc"},
        {qxrot90, false, vk::Right, u"a|bc\nabc\nabc"},
        {qxrot90, false, vk::Down, u"abc\nab|c\nabc"},
        {qxrot180, false, vk::Left, u"abc\nab|c\nabc"},
        {qxrot180, false, vk::Up, u"abc\nabc\na|bc"},
        {qxrot270, false, vk::Left, u"a|bc\nabc\nabc"},
        {qxrot270, false, vk::Down, u"abc\n|abc\nabc"},
        {qxrotNone, true, vk::Left, u"abc\nab|c\nabc"},
        {qxrotNone, true, vk::Right, u"abc\n|abc\nabc"},
    };
    TurnedEditData* data = &UseTurnedEditor();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "turn " << int(c.turn) << " rtl " << c.rightToLeft << " key " << c.key);
        data->Turn = c.turn;
        Editor->SetBiDiMode(c.rightToLeft ? qxbdRightToLeft : qxbdUnspecified);
        data = static_cast<TurnedEditData*>(Editor->EditData());
        Load(u"abc\na|bc\nabc");
        Driver.Press(c.key);
        EXPECT_EQ(Text(), c.after);
    }
}

TEST_F(KeyboardTest, TheCaretLeavingTheDocumentIsReported)
{
    struct Case {
        const char16_t* before;
        std::uint16_t key;
        fw::TShiftState shift;
        const char16_t* after;
        std::vector<TQXGetOutDirection> reported;
    };
    const Case cases[] = {
        {u"abc\nab|c", vk::Home, {ssCtrl}, u"|abc\nabc", {qxdTop}},
        {u"a|bc\nabc", vk::End, {ssCtrl}, u"abc\nabc|", {qxdBottom}},
        {u"|abc", vk::Left, {}, u"|abc", {qxdLeft}},
        {u"abc|", vk::Right, {}, u"abc|", {qxdRight}},
        {u"a|bc\nabc", vk::Up, {}, u"a|bc\nabc", {qxdUp}},
        {u"abc\nab|c", vk::Down, {}, u"abc\nab|c", {qxdDown}},
        {u"a|bc\nabc", vk::Right, {}, u"ab|c\nabc", {}},
        {u"abc\nab|c", vk::Home, {}, u"abc\n|abc", {}},
    };
    std::vector<TQXGetOutDirection> reported;
    std::u16string caretWhenReported;
    Editor->OnCaretGetOut = [&](fw::TObject* sender, TQXGetOutDirection direction) {
        EXPECT_EQ(sender, Editor);
        reported.push_back(direction);
        caretWhenReported = Text();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        Load(c.before);
        reported.clear();
        Driver.Press(c.key, c.shift);
        EXPECT_EQ(Text(), c.after);
        EXPECT_EQ(reported, c.reported);
        if (!reported.empty()) {
            EXPECT_EQ(caretWhenReported, c.after);
        }
    }
}

// Backspace and Delete with a selection delete the selection only, as one step; a refusal leaves it.
TEST_F(KeyboardTest, BackspaceAndDeleteTakeTheSelectionOnly)
{
    Editor->SetFocus();
    for (std::uint16_t key : {vk::Back, vk::Delete}) {
        SCOPED_TRACE(key);
        ExpectEdit(*Editor, {.before = u"a[bc]d\nef", .after = u"a|d\nef"}, [&](TQXEditQXData&) { Driver.Press(key); });
        Load(u"a[bc]d");
        Editor->SetReadOnly(true);
        Driver.Press(key);
        Editor->SetReadOnly(false);
        EXPECT_EQ(Editor->GetSelTextW(), u"bc");
        EXPECT_EQ(Editor->UndoAction(), qxutNone);
    }
}

// A key deletes the selection only when something will take its place: a typed character or an Enter that
// the editor takes. Keys that type nothing, and a Shift+Enter the editor does not want, leave it.
TEST_F(KeyboardTest, OnlyAKeyThatReplacesTheSelectionDeletesIt)
{
    struct Case {
        std::uint16_t key;
        fw::TShiftState shift;
        TQXEditorOptions options;
        const char16_t* doc = u"a[bc]d";
        const char16_t* kept = u"abcd";
    };
    // Paragraph style 3 refuses returns, with Shift and without.
    Style->ParaStyles()->Items(3)->Options = {qxpaoDoNotWantReturns};
    const Case keeps[] = {
        {vk::Return, {ssShift}, {qxoDoNotWantShiftReturns}},
        {vk::Return, {}, {qxoDoNotWantReturns}},
        {vk::Return, {}, {}, u"{3}a[bc]d", u"{3}abcd"},
        {vk::Return, {ssShift}, {}, u"{3}a[bc]d", u"{3}abcd"},
        {vk::Clear, {}, {}},
        {vk::Insert, {}, {}},
        {vk::Char('B'), {ssCtrl}, {}},
        {vk::F1 + 4, {}, {}},
        {vk::Escape, {}, {}},
    };
    for (const Case& c : keeps) {
        SCOPED_TRACE(&c - keeps);
        Load(c.doc);
        Editor->SetEditorOptions(c.options);
        Driver.Press(c.key, c.shift);
        EXPECT_EQ(Editor->GetSelTextW(), u"bc");
        EXPECT_EQ(WithoutCaret(Text()), c.kept);
        EXPECT_EQ(Editor->UndoAction(), qxutNone);
    }
    Editor->SetEditorOptions({qxoCtrlJumps, qxoWantTabs});
    Load(u"a[bc]d");
    Driver.Press(vk::Char('X'));
    EXPECT_EQ(Text(), u"ax|d");
}

// Enter over a selection that may not be deleted (it joins a read-only paragraph to the next) is refused
// whole: no line is added under the selection, which then named lines that had moved.
TEST_F(KeyboardTest, EnterDoesNotReplaceASelectionThatMayNotBeDeleted)
{
    Editor->SetFocus();
    for (const char16_t* before : {u"{1}z]\n{1}[=", u"{1}z[\n{1}]=", u"z]\n{1}[#"}) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(before)));
        Load(before);
        const auto selected = Text();
        for (int press = 0; press < 2; ++press) {
            Driver.Press(vk::Return);
            EXPECT_EQ(Text(), selected);
            EXPECT_EQ(Editor->UndoAction(), qxutNone);
        }
    }
}

// The editing keys as one table: each edit is a key press, undone and redone.
TEST_F(KeyboardTest, EditingKeys)
{
    struct Case {
        EditCase edit;
        std::uint16_t key;
        fw::TShiftState shift;
    };
    const Case cases[] = {
        {{.before = u"ab|c", .after = u"a|c"}, vk::Back, {}},
        {{.before = u"ab|c", .after = u"ab|"}, vk::Delete, {}},
        {{.before = u"ab|cd", .after = u"ab\n|cd"}, vk::Return, {}},
        {{.before = u"ab|cd", .after = u"ab\r|cd"}, vk::Return, {ssShift}},
        {{.before = u"x41|", .after = u"xA|"}, vk::Char('X'), {ssAlt}},
        {{.before = u"xA|", .after = u"x0041|"}, vk::Char('X'), {ssAlt}},
        {{.before = u"a[bc]d", .after = u"a|d"}, vk::Char('X'), {ssCtrl}},
        {{.before = u"a[bc]d", .after = u"a|d"}, vk::Delete, {ssShift}},
    };
    Editor->SetFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        ExpectEdit(*Editor, c.edit, [&](TQXEditQXData&) { Driver.Press(c.key, c.shift); });
    }
}

// Enter is not wanted at all, or only without Shift; Shift+Delete without a selection is the cut shortcut,
// which has nothing to cut.
TEST_F(KeyboardTest, KeysThatChangeNothing)
{
    struct Case {
        TQXEditorOptions options;
        std::uint16_t key;
        fw::TShiftState shift;
    };
    const Case cases[] = {
        {{qxoDoNotWantReturns}, vk::Return, {}},
        {{qxoDoNotWantReturns}, vk::Return, {ssShift}},
        {{qxoDoNotWantShiftReturns}, vk::Return, {ssShift}},
        {{}, vk::Delete, {ssShift}},
    };
    Editor->SetFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        Editor->SetEditorOptions(c.options);
        ExpectEdit(
            *Editor, {.before = u"ab|cd", .after = u"ab|cd"}, [&](TQXEditQXData&) { Driver.Press(c.key, c.shift); });
        EXPECT_FALSE(Editor->Modified());
    }
    Editor->SetEditorOptions({qxoDoNotWantShiftReturns});
    ExpectEdit(*Editor, {.before = u"ab|cd", .after = u"ab\n|cd"}, [&](TQXEditQXData&) { Driver.Press(vk::Return); });
}

// A cut deletes the selection only when a format went to the clipboard or the host's copy handler took it:
// with nothing but pictures to copy, text stays where it is.
TEST_F(KeyboardTest, CutDeletesOnlyWhatWasCopied)
{
    Editor->SetOptions(Editor->Options()
        - TQXOptions{qxoAutoCopyText, qxoAutoCopyUnicodeText, qxoAutoCopyQXF, qxoAutoCopyRTF} + qxoAutoCopyImage);
    Editor->SetFocus();
    const std::function<void(TQXEditQXData&)> cuts[] = {
        [&](TQXEditQXData&) { Driver.Press(vk::Char('X'), {ssCtrl}); },
        [&](TQXEditQXData&) { Driver.Press(vk::Delete, {ssShift}); },
        [&](TQXEditQXData&) { Editor->CutToClipboard(); },
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(&cut - cuts);
        Load(u"a[bc]d");
        cut(Data());
        EXPECT_EQ(Editor->GetSelTextW(), u"bc");
        EXPECT_EQ(WithoutCaret(Text()), u"abcd");
        EXPECT_EQ(Editor->UndoAction(), qxutNone);
    }
    int copies = 0;
    Editor->Events.OnCopy = [&](fw::TObject*) { ++copies; };
    ExpectEdit(*Editor, {.before = u"a[bc]d", .after = u"a|d"}, cuts[0]);
    EXPECT_EQ(copies, 1);
}

// Typing is one step, undone a character at a time, and redone with the caret after each character.
TEST_F(KeyboardTest, TypedTextIsOneStepUndoneCharacterByCharacter)
{
    Load(u"|");
    Driver.Type(u"ab");
    EXPECT_EQ(Text(), u"ab|");
    EXPECT_EQ(Data().UndoList->Count(), 1);
    Editor->Undo();
    EXPECT_EQ(Text(), u"a|");
    Editor->Undo();
    EXPECT_EQ(Text(), u"|");
    Editor->Redo();
    EXPECT_EQ(Data().GetOffsetInCurItem(), 2);
    Editor->Redo();
    EXPECT_EQ(Data().GetOffsetInCurItem(), 3);
    EXPECT_EQ(Text(), u"ab|");
}

TEST_F(KeyboardTest, TypingReplacesTheSelectionAndTabsFollowTheStyleSheet)
{
    Load(u"a[bc]d");
    Driver.Type(u"x");
    EXPECT_EQ(Text(), u"ax|d");
    // The deletion and the typing are a step each.
    Editor->Undo();
    EXPECT_EQ(WithoutCaret(Text()), u"ad");
    Editor->Undo();
    EXPECT_EQ(WithoutCaret(Text()), u"abcd");

    Style->SetSpacesInTab(0);
    Load(u"a|b");
    Driver.Press(vk::Tab);
    ASSERT_EQ(Data().GetItemCount(), 3);
    EXPECT_EQ(Data().GetItemStyle(1), qxikTab);
    Style->SetSpacesInTab(3);
    Load(u"a|b");
    Driver.Press(vk::Tab);
    EXPECT_EQ(Text(), u"a   |b");

    Editor->SetReadOnly(true);
    Load(u"a|b");
    Driver.Type(u"x");
    Editor->SetReadOnly(false);
    EXPECT_EQ(Text(), u"a|b");
    EXPECT_EQ(Editor->UndoAction(), qxutNone);
}

// The editor types an Alt code itself only when the code is still pending when its character comes, that is
// with the last keypad digit; a character that comes on its own ends the code and is typed as it is.
TEST_F(KeyboardTest, AltCodesTypedWithTheirLastDigit)
{
    struct Case {
        std::initializer_list<int> digits;
        char32_t platformCharacter;
        const char16_t* after;
    };
    const Case cases[] = {
        {{0, 2, 3, 3}, U'?', u"a\u00E9|"}, {{0, 1, 2, 8}, U'?', u"a\u20AC|"}, {{0, 1, 2, 9}, U'?', u"a\u0081|"},
        {{0, 1, 2, 8, 5, 1, 2}, U'?', u"a\U0001F600|"},
        {{0, 5, 5, 2, 9, 6}, U'q', u"aq|"}, // a surrogate is no character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        Load(u"a|");
        Driver.KeyDown(vk::Menu, 0, {ssAlt});
        const auto last = std::prev(c.digits.end());
        for (auto d = c.digits.begin(); d != last; ++d)
            Driver.KeyDown(static_cast<std::uint16_t>(vk::Numpad0 + *d), 0, {ssAlt});
        // Alt with Ctrl, as AltGr is, lets the character come with the key.
        Driver.KeyDown(static_cast<std::uint16_t>(vk::Numpad0 + *last), c.platformCharacter, {ssAlt, ssCtrl});
        EXPECT_EQ(Text(), c.after);
    }
    Load(u"a|");
    for (int d : {0, 2, 3, 3})
        Driver.KeyDown(static_cast<std::uint16_t>(vk::Numpad0 + d), 0, {ssAlt});
    Driver.KeyDown(0, U'\u00E8', {});
    EXPECT_EQ(Text(), u"a\u00E8|");
}

TEST_F(KeyboardTest, CtrlUpAndDownScrollByOneUnlessSwitchedOff)
{
    std::u16string text = u"a|bc";
    for (int i = 0; i < 40; ++i)
        text += u"\nline";
    Load(text);
    Editor->SetVScrollPos(10);
    Driver.Press(vk::Down, {ssCtrl});
    EXPECT_FLOAT_EQ(Editor->GetVPos(), 11);
    Driver.Press(vk::Up, {ssCtrl});
    Driver.Press(vk::Up, {ssCtrl});
    EXPECT_FLOAT_EQ(Editor->GetVPos(), 9);
    EXPECT_EQ(Data().GetCurItemNo(), 0);
    EXPECT_EQ(Data().GetOffsetInCurItem(), 2);

    FolianCtrlUpDownScroll = false;
    Driver.Press(vk::Down, {ssCtrl});
    FolianCtrlUpDownScroll = true;
    EXPECT_EQ(Data().GetCurItemNo(), 1);
    EXPECT_EQ(Data().GetOffsetInCurItem(), 1);
}

TEST_F(KeyboardTest, UndoAndRedoShortcuts)
{
    struct Case {
        std::uint16_t key;
        fw::TShiftState shift;
        bool undoes; ///< Else it redoes.
    };
    const Case cases[] = {
        {vk::Char('Z'), {ssCtrl}, true},
        {vk::Char('Z'), {ssCtrl, ssShift}, false},
        {vk::Back, {ssAlt}, true},
        {vk::Back, {ssAlt, ssShift}, false},
    };
    Load(u"ab|c");
    ASSERT_TRUE(Insert(Data(), Picture(Data())));
    Editor->Change();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " " << c.undoes);
        Driver.Press(c.key, c.shift);
        EXPECT_EQ(WithoutCaret(Text()), c.undoes ? u"abc" : u"ab#c");
        EXPECT_EQ(Editor->UndoAction(), c.undoes ? qxutNone : qxutInsert);
        EXPECT_EQ(Editor->RedoAction(), c.undoes ? qxutInsert : qxutNone);
    }
}

// With qxoCtrlJumps hyperlinks are active only while Ctrl is down.
TEST_F(KeyboardTest, CtrlMakesHyperlinksActiveWhileItIsDown)
{
    Load(u"ab \u00B7<5>link\u00B7 c|d");
    auto jumpsOn = [&] { return Data().GetAbsoluteRootData()->GetFlags().Has(qxflUseJumps); };
    EXPECT_FALSE(jumpsOn());
    Driver.KeyDown(vk::Control, 0, {ssCtrl});
    EXPECT_TRUE(jumpsOn());
    Driver.KeyUp(vk::Control, 0, {});
    EXPECT_FALSE(jumpsOn());

    Editor->SetEditorOptions({qxoWantTabs});
    Driver.KeyDown(vk::Control, 0, {ssCtrl});
    EXPECT_FALSE(jumpsOn());
    Driver.KeyUp(vk::Control, 0, {});

    // Hyperlinks are numbered after the host's first number, which is added once.
    Editor->SetFirstJumpNo(100);
    EXPECT_EQ(Data().BuildJumpsInfo(true), 1);
    const int link = 1;
    EXPECT_EQ(Data().GetItem(link)->JumpID + Data().FFirstJumpNo, 100);
}

// The accumulator of Alt and the keypad digits: a leading 0 starts a code, every other key ends it, and a
// code past the last character ends it too.
TEST_F(KeyboardTest, AltAndKeypadDigitsBuildACode)
{
    Load(u"ab|");
    TQXEditRootProperties& props = *Editor->GetRootEditProperties();
    auto keypad = [&](std::initializer_list<int> digits) {
        Driver.KeyDown(vk::Menu, 0, {ssAlt});
        for (int d : digits)
            Driver.KeyDown(static_cast<std::uint16_t>(vk::Numpad0 + d), 0, {ssAlt});
    };
    keypad({0, 2, 3, 3});
    EXPECT_EQ(props.AltCode, 233);
    Driver.KeyDown(vk::Char('A'), U'a', {});
    EXPECT_EQ(props.AltCode, -1);
    keypad({2, 3, 3});
    EXPECT_EQ(props.AltCode, -1);
    keypad({0, 1, 1, 1, 4, 1, 1, 1});
    EXPECT_EQ(props.AltCode, 1114111);
    Driver.KeyDown(vk::Numpad0 + 2, 0, {ssAlt});
    EXPECT_EQ(props.AltCode, -1);
}

TEST_F(KeyboardTest, MoveCaretFromCode)
{
    struct Case {
        TQXCaretMovement movement;
        const char16_t* after; ///< From the caret after "a" of the middle paragraph.
    };
    const Case cases[] = {
        {qxcmLeft, u"abc\n|abc\nabc"},
        {qxcmRight, u"abc\nab|c\nabc"},
        {qxcmUp, u"a|bc\nabc\nabc"},
        {qxcmDown, u"abc\nabc\na|bc"},
        {qxcmHome, u"abc\n|abc\nabc"},
        {qxcmEnd, u"abc\nabc|\nabc"},
        {qxcmTop, u"|abc\nabc\nabc"},
        {qxcmBottom, u"abc\nabc\nabc|"},
        {qxcmParaBeginning, u"abc\n|abc\nabc"},
        {qxcmNextParaBeginning, u"abc\nabc\n|abc"},
    };
    int reported = 0;
    Editor->OnCaretGetOut = [&](fw::TObject*, TQXGetOutDirection) { ++reported; };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.movement));
        Load(u"abc\na|bc\nabc");
        Editor->MoveCaret(c.movement, false);
        EXPECT_EQ(Text(), c.after);
    }
    Load(u"abc\na|bc\nabc");
    Editor->MoveCaret(qxcmEnd, true);
    EXPECT_EQ(Editor->GetSelTextW(), u"bc");
    Editor->MoveCaret(qxcmRight, false);
    EXPECT_FALSE(Data().SelectionExists(false, true));
    EXPECT_EQ(reported, 0);
}

TEST_F(KeyboardTest, MoveCaretToAPoint)
{
    Load(u"abc\nde|f");
    Editor->MoveCaretTo(1, 1);
    EXPECT_EQ(Text(), u"|abc\ndef");
    const TQXDrawLineInfo* second = Data().DrawItems[1];
    fw::TPointF end = Editor->DocumentToClient({second->Left + second->Width + 20, second->Top + second->Height / 2});
    Editor->MoveCaretTo(end.X, end.Y);
    EXPECT_EQ(Text(), u"abc\ndef|");
    EXPECT_TRUE(Editor->IsFocused());

    // The point is in the control, where the view has been scrolled to.
    std::u16string text = u"|l0";
    for (int i = 1; i < 60; ++i)
        text += u"\nl" + fw::IntToStr(i);
    Load(text);
    Editor->SetVScrollPos(200);
    ASSERT_GT(Data().GetVOffs(), 0);
    // The first line in the lower half of the view.
    int target = 0;
    while (Editor->DocumentToClient({0, Data().DrawItems[target]->Top}).Y < Editor->ClientHeight() / 2)
        ++target;
    const TQXDrawLineInfo* line = Data().DrawItems[target];
    const fw::TPointF start = Editor->DocumentToClient({line->Left, line->Top + line->Height / 2});
    Editor->MoveCaretTo(start.X, start.Y);
    EXPECT_EQ(Data().GetCurItemNo(), target);
    EXPECT_EQ(Data().GetOffsetInCurItem(), 1);
}

TEST_F(KeyboardTest, SelectAllFromATextActionComesLater)
{
    Load(u"ab|c\nde");
    Editor->SelectAll_();
    EXPECT_FALSE(Data().SelectionExists(false, true));
    PumpUntilIdle(Host);
    EXPECT_EQ(Editor->GetSelTextW(), u"abc\r\nde");
}

TEST_F(KeyboardTest, TheCaretIsDrawnLightInDarkMode)
{
    Load(u"ab|c");
    const fw::TAlphaColor black = 0xFF000000;
    EXPECT_EQ(Editor->Caret()->DefaultColor(), black);
    Editor->SetDarkMode(true);
    EXPECT_EQ(Editor->Caret()->DefaultColor(), QX_InvertLuminance(black));
    EXPECT_NE(QX_InvertLuminance(black), black);
    const fw::TAlphaColor red = 0xFFC00000;
    Editor->ChangeDefaultCaretColor(red);
    EXPECT_EQ(Editor->Caret()->DefaultColor(), QX_InvertLuminance(red));
    EXPECT_EQ(Editor->GetRootEditProperties()->DefaultCaretColor, red);
    Editor->SetDarkMode(false);
    EXPECT_EQ(Editor->Caret()->DefaultColor(), red);
}

} // namespace
} // namespace folian::testing
