// The editor control: its defaults, the change protocol, read-only mode, the undo commands, and the deferred
// messages it answers.

#include "EditorFixture.h"

#include "formatting/fmxDLines.h"
#include "foundation/fmxQXMessages.h"
#include "foundation/fmxQXStr.h"
#include "items/fmxQXItem.h"
#include "support/MessagePump.h"
#include "viewer/fmxQXDocProp.h"
#include "viewer/fmxQXSmartPopup.h"

#include <string>

namespace folian::testing {
namespace {

/// A record that records itself again when undone, as the primitives do.
class EchoInfo : public TQXUndoInfo {
    // Its Undo runs for a redo as well as for an undo, because the record it adds while one runs
    // is what the other later plays back.
    FW_CLASS(EchoInfo, TQXUndoInfo)

public:
    // Static because the list creates the records and the tests hold no pointer to them. It counts
    // undo and redo runs together, so one step undone and then redone gives 2.
    static inline int Undone = 0;
    // Undo changes no item of the document, so there is nothing to lay out again.
    bool RequiresFormat() override { return false; }
    void Undo(TQXEditQXData& qxData) override
    {
        ++Undone;
        // The list is null while undo is off, as UndoLimitZeroDropsBothLists checks, so the record
        // then counts itself and leaves nothing behind.
        if (TQXUndoList* list = qxData.GetUndoList())
            list->Add<EchoInfo>(nullptr);
    }
};

// Starts from one item, "ab", and makes steps that leave the text alone, so the tests can follow
// the undo lists and notifications without any effect from real editing.
class EditorControlTest : public EditorTest {
protected:
    EditorControlTest()
    {
        Load({u"ab"});
        // Several tests compare exact values of Host.BeepCount(), so sound has to be on.
        Style->SetUseSound(true);
        // The counter outlives the fixture; without this, the exact counts would depend on which
        // tests ran before in the same process.
        EchoInfo::Undone = 0;
    }

    /// One recorded step, as an edit would leave it.
    void Edit(TQXUndoType type = qxutInsert)
    {
        // The sequence is opened first, so that the record falls into a step of this type, which
        // UndoAction and RedoAction then report. Undo must be on, since the list is used on the
        // next line without a null check.
        Data().BeginUndoSequence(type, true);
        Data().GetUndoList()->Add<EchoInfo>(Editor);
        Editor->Change();
    }
};

TEST_F(EditorControlTest, ANewEditorHasTheEditorsDefaults)
{
    EXPECT_EQ(Editor->QXCursor(), fw::crIBeam);
    EXPECT_EQ(Data().TabNavigation, qxtnNone);
    // Compared as a whole set, so an extra option fails as surely as a missing one. The paste
    // formats below are tested by single members instead.
    EXPECT_EQ(Editor->EditorOptions(), (TQXEditorOptions{qxoCtrlJumps, qxoWantTabs}));
    EXPECT_EQ(Editor->GetUndoLimit(), -1);
    EXPECT_EQ(Editor->AcceptDragDropFormats(),
        (TQXDragDropFormats{qxddQXF, qxddRTF, qxddUnicodeText, qxddBitmap, qxddFiles}));
    EXPECT_TRUE(Editor->AcceptPasteFormats().Has(qxddHTML));
    EXPECT_FALSE(Editor->AcceptPasteFormats().Has(qxddURL));
    EXPECT_EQ(Editor->LiveSpellingMode, qxlspOnChange);
    EXPECT_TRUE(Editor->Flags.Has(qxflRootEditor) && Editor->Flags.Has(qxflEditor));
    EXPECT_FALSE(Editor->Flags.Has(qxflUseJumps));
    EXPECT_FALSE(Editor->KeyboardScroll);
    ASSERT_NE(Editor->Caret(), nullptr);
    EXPECT_FALSE(Editor->Caret()->ReadOnly());
    ASSERT_NE(Editor->Document(), nullptr);
    EXPECT_TRUE(Editor->Document()->CheckEquality);
    EXPECT_EQ(Editor->GetDefaultPictureVAlign(), qxvaBaseline);
    EXPECT_EQ(Editor->GetKeyboardType(), 0);
    EXPECT_FALSE(Editor->GetCheckSpelling());
    Editor->SetDefaultPictureVAlign(qxvaMiddle);
    EXPECT_EQ(Editor->GetRootEditProperties()->DefaultPictureVAlign, qxvaMiddle);
    EXPECT_EQ(Editor->GetRootEditor(), Editor);
    EXPECT_EQ(Editor->GetTopLevelEditor(), Editor);

    // The value the editor already has is accepted without an error; any exception here would
    // escape the test, as it stands outside the try block.
    Editor->SetTabNavigation(qxtnNone);
    try {
        Editor->SetTabNavigation(qxtnTab);
        ADD_FAILURE() << "no error";
    } catch (const EFolianError& e) {
        EXPECT_EQ(e.Message(), errQXiewerOnly);
    }
    // The refused value must not have been stored before the error was thrown.
    EXPECT_EQ(Data().TabNavigation, qxtnNone);
}

TEST_F(EditorControlTest, RefusedChangesBeepAndChangeNothing)
{
    fw::TObject* changingSender = nullptr;
    bool allowEdits = true;
    // Reads allowEdits at the time of the call, so the loop below can switch the host's answer
    // without setting a new handler.
    Editor->OnChanging = [&](fw::TObject* sender, bool& canEdit) {
        changingSender = sender;
        canEdit = allowEdits;
    };
    EXPECT_TRUE(Editor->CanChange());
    EXPECT_EQ(changingSender, Editor);

    struct Case {
        const char* Name;
        bool ReadOnly;
        bool Allow;
    };
    // One reason to refuse at a time: first read-only with a willing host, then a writable editor
    // with an unwilling one.
    for (const Case c : {Case{"read-only", true, true}, Case{"host refuses", false, false}}) {
        Editor->SetReadOnly(c.ReadOnly);
        allowEdits = c.Allow;
        int beeps = Host.BeepCount();
        EXPECT_FALSE(Editor->BeforeChange(false)) << c.Name;
        EXPECT_FALSE(Editor->CanChange()) << c.Name;
        // Two refused calls, BeforeChange and CanChange, one beep for each: from 4 beeps the count
        // must reach 6.
        EXPECT_EQ(Host.BeepCount(), beeps + 2) << c.Name;
        EXPECT_FALSE(Editor->Modified()) << c.Name;
    }
    EXPECT_TRUE(Editor->Caret()->ReadOnly() == false);

    Editor->SetReadOnly(true);
    EXPECT_TRUE(Editor->Caret()->ReadOnly());
    // Read-only is then switched off and the host allows edits again, so the absent style sheet is
    // the one reason left to refuse.
    Editor->SetStyle(nullptr);
    Editor->SetReadOnly(false);
    allowEdits = true;
    EXPECT_FALSE(Editor->CanChange()) << "no style sheet";
}

TEST_F(EditorControlTest, ChangeMarksModifiedTellsListenersAndDropsTheRedoSteps)
{
    // Collects a letter per notification in order of arrival, so "lc" proves that the registered
    // listener hears a change before OnChange does; "?" would show a wrong sender.
    std::string heard;
    fw::TComponent listener(nullptr);
    Editor->RegisterChangeHandler(&listener, [&](fw::TObject* sender) { heard += sender == Editor ? "l" : "?"; });
    Editor->OnChange = [&](fw::TObject* sender) { heard += sender == Editor ? "c" : "?"; };
    Edit();
    EXPECT_TRUE(Editor->Modified());
    EXPECT_EQ(heard, "lc");

    Editor->Undo();
    EXPECT_EQ(EchoInfo::Undone, 1);
    EXPECT_EQ(Editor->RedoAction(), qxutInsert) << "undoing reports the change but keeps the redo step";
    EXPECT_EQ(heard, "lclc");
    Editor->Redo();
    EXPECT_EQ(Editor->UndoAction(), qxutInsert);
    // Puts the step back on the redo side, so that the edit after it has something to drop.
    Editor->Undo();
    Edit(qxutTag);
    EXPECT_EQ(Editor->RedoAction(), qxutNone) << "a new change drops what could be redone";

    Editor->UnregisterChangeHandler(&listener);
    heard.clear();
    Editor->Change();
    EXPECT_EQ(heard, "c");
}

TEST_F(EditorControlTest, UndoCommandsBeepWhenThereIsNothingOrTheEditorIsReadOnly)
{
    int beeps = Host.BeepCount();
    Editor->Undo();
    Editor->Redo();
    EXPECT_EQ(Host.BeepCount(), beeps + 2);

    Edit();
    Editor->SetReadOnly(true);
    Editor->Undo();
    EXPECT_EQ(EchoInfo::Undone, 0);
    EXPECT_EQ(Host.BeepCount(), beeps + 3);
    Editor->SetReadOnly(false);

    // A host that refuses the change refuses the undo too, silently.
    Editor->OnChanging = [](fw::TObject*, bool& canEdit) { canEdit = false; };
    Editor->Undo();
    EXPECT_EQ(EchoInfo::Undone, 0);
    EXPECT_EQ(Host.BeepCount(), beeps + 3);
}

TEST_F(EditorControlTest, UndoLimitZeroDropsBothLists)
{
    // Two edits and one undo leave a step on both sides, so the limit has something to drop from
    // each list.
    Edit();
    Edit();
    Editor->Undo();
    ASSERT_NE(Editor->RedoAction(), qxutNone);
    Editor->SetUndoLimit(0);
    EXPECT_EQ(Editor->GetUndoLimit(), 0);
    EXPECT_EQ(Editor->UndoAction(), qxutNone);
    EXPECT_EQ(Editor->RedoAction(), qxutNone);
    Data().BeginUndoSequence(qxutInsert, true);
    EXPECT_EQ(Data().GetUndoList(), nullptr) << "nothing records while undo is off";
    Editor->SetUndoLimit(-1);
    Edit();
    EXPECT_EQ(Editor->UndoAction(), qxutInsert);
}

TEST_F(EditorControlTest, NamedGroupsAreUndoneWholeAndNamed)
{
    Editor->BeginUndoCustomGroup2(u"Replace all");
    // Each call opens a sequence of its own, yet the single Undo below must run both records,
    // hence the count of 2.
    Edit();
    Edit();
    Editor->EndUndoCustomGroup2(u"Replace all");
    EXPECT_EQ(Editor->UndoName(), u"Replace all");
    Editor->Undo();
    EXPECT_EQ(EchoInfo::Undone, 2);
    EXPECT_EQ(Editor->RedoName(), u"Replace all");
    Editor->ClearUndo();
    EXPECT_EQ(Editor->RedoAction(), qxutNone);

    Editor->SetUndoGroupMode(true);
    EXPECT_THROW(Editor->BeginUndoGroup2(qxutCustom), EFolianError);
    Editor->SetUndoGroupMode(false);
}

TEST_F(EditorControlTest, DeferredMessagesUndoRedoAndUpdateTheTextService)
{
    Edit();
    // Posting does not run the command; the message is handled while the queue is pumped, so the
    // count may be checked only after PumpUntilIdle.
    QXPostMessage(Editor, QXWM_UNDOFROMINPLACE, 0, 0, false);
    PumpUntilIdle(Host);
    EXPECT_EQ(EchoInfo::Undone, 1);
    QXPostMessage(Editor, QXWM_REDOFROMINPLACE, 0, 0, false);
    PumpUntilIdle(Host);
    EXPECT_EQ(EchoInfo::Undone, 2);

    TQXEditRootProperties* props = Editor->GetRootEditProperties();
    ASSERT_NE(props, nullptr);
    ASSERT_NE(props->TextService, nullptr);
    QXPostMessage(Editor, QXWM_UPDATETEXTSERVICE, 0, 0, false);
    PumpUntilIdle(Host);
    EXPECT_EQ(props->TextService->Text(), u"ab");
    EXPECT_EQ(props->TextServiceItemNo, 0);
    EXPECT_TRUE(props->TextServiceUseTextItem);
    // Offsets in a text item start at 1, before the first character, while the text service counts
    // from 0: offset 3, after "ab", is position 2.
    EXPECT_EQ(props->TextService->CaretPosition().Pos, Data().GetOffsetInCurItem() - 1);
}

TEST_F(EditorControlTest, AChangeStartsLiveSpellingOnlyWhenItRunsOnChange)
{
    Editor->Events.OnSpellingCheck
        = [](fw::TObject*, const TQXUnicodeString&, int, bool& misspelled) { misspelled = false; };
    Editor->LiveSpellingMode = qxlspManualStart;
    Edit();
    EXPECT_EQ(Editor->WordEnumThread(), nullptr);
    Editor->LiveSpellingMode = qxlspOnChange;
    Edit();
    ASSERT_NE(Editor->WordEnumThread(), nullptr);
    Editor->SetUndoGroupMode(true);
    Edit();
    Editor->SetUndoGroupMode(false);
    Edit();
    PumpUntilIdle(Host);
    EXPECT_NE(Editor->WordEnumThread(), nullptr);
}

// Uses the base fixture, because EditorControlTest loads "ab" and this test needs a document
// without items.
TEST_F(EditorTest, EnteringAnEmptyEditorGivesItSomewhereToType)
{
    Editor->SetStyle(Style.get());
    ASSERT_EQ(Data().GetItemCount(), 0);
    Editor->DoEnter();
    ASSERT_EQ(Data().GetItemCount(), 1);
    EXPECT_EQ(Data().GetItemStyle(0), 0);
    EXPECT_EQ(Data().GetOffsetInCurItem(), 1);
}

/// Opens the editor's protected answers to the test.
class ProbeEdit : public TFolianEdit {
public:
    using TFolianEdit::AdjustPopupMenuPos;
    using TFolianEdit::TFolianEdit;
};

TEST_F(EditorTest, TheContextMenuOpensBelowAMisspeltWordAtTheCaret)
{
    auto* probe = Form->AddChild(fw::Make<ProbeEdit>());
    probe->SetBounds(0, 0, 300, 200);
    probe->SetStyle(Style.get());
    probe->AddNL(u"good badd", 0, 0);
    probe->Format();
    TQXEditQXData& data = *probe->EditData();
    // Equal bounds place a caret without selecting. Offset 8 stands between "ba" and "dd", inside
    // the word that is marked below.
    data.SetSelectionBounds(0, 8, 0, 8);
    fw::TPointF point{5, 3};
    probe->AdjustPopupMenuPos(point);
    EXPECT_EQ(point.Y, 3) << "no mark, no move";

    // The mark starts at character 6 and is 4 long, so it covers "badd", characters 6 to 9.
    data.GetItem(0)->AddMisspelling(6, 4);
    probe->AdjustPopupMenuPos(point);
    const TQXDrawLineInfo* line = data.DrawItems[0];
    EXPECT_FLOAT_EQ(point.Y, line->Top + line->Height);
    EXPECT_EQ(point.X, 5);
}

TEST_F(EditorControlTest, TheSmartPopupButtonStandsBesideTheItemAtTheCaret)
{
    Editor->AddNL(u"cd", 0, 0);
    Editor->Format();
    // Puts the caret inside the second item, so a button tied to item 0 by default would fail the
    // checks.
    Data().SetSelectionBounds(1, 2, 1, 2);
    Editor->ShowSmartPopup();
    TQXSmartPopupButton* button = Data().SmartPopupButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->ItemNo, 1);
    EXPECT_EQ(button->Item.Get(), Data().GetItem(1));
    EXPECT_EQ(button->QXData.Get(), &Data());
    Edit();
    EXPECT_FALSE(Editor->SmartPopupVisible()) << "a change hides it";
}

TEST_F(EditorControlTest, CaretMovesAreHeardUnlessLocked)
{
    int moves = 0;
    fw::TObject* sender = nullptr;
    Editor->OnCaretMove = [&](fw::TObject* s) {
        sender = s;
        ++moves;
    };
    Editor->AfterCaretMove();
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(sender, Editor);
    Editor->GetRootEditEvents()->LockOnCaretMove();
    Editor->AfterCaretMove();
    EXPECT_EQ(moves, 1);
    Editor->GetRootEditEvents()->UnlockOnCaretMove();
    // A move made under the lock is dropped, not saved up: this call brings the count to 2, where
    // a delayed report would make it 3.
    Editor->AfterCaretMove();
    EXPECT_EQ(moves, 2);
}

} // namespace
} // namespace folian::testing
