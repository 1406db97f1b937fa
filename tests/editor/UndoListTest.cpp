// The undo and redo lists: limits, group mode, typing runs, group markers, and what a failing undo leaves.

#include "EditorFixture.h"

#include "editor/fmxQXUndoInfos.h"
#include "foundation/fmxQXStr.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace folian::testing {
namespace {

/// A record that counts the living ones. Undoing it runs `OnUndo`, then records a record like itself, named
/// by the opposite's `Name`, in the list being written, as a primitive would.
class NoteInfo : public TQXUndoInfo {
    FW_CLASS(NoteInfo, TQXUndoInfo)

public:
    // Both statics outlive a test. The `UndoWalkTest` constructor clears `Trail` but leaves
    // `Alive` as it stands, so an exact count there holds only if the tests before it freed their
    // records.
    static inline int Alive = 0;
    static inline std::string Trail;

    explicit NoteInfo(std::string name = {}) : Name(std::move(name)) { ++Alive; }
    ~NoteInfo() override { --Alive; }

    std::string Name;
    std::function<void()> OnUndo;

    bool RequiresFormat() override { return false; }
    void Undo(TQXEditQXData& qxData) override
    {
        // The name goes into the trail before the hook runs, so a record whose hook throws or
        // clears the history still shows as replayed.
        Trail += Name;
        if (OnUndo)
            OnUndo();
        // The list is asked for after the hook, which may have changed the history. With no list
        // to write to, no opposite is recorded. The opposite copies the name but not `OnUndo`, so
        // a hook never carries over to the redo.
        if (TQXUndoList* list = qxData.GetUndoList())
            list->Add<NoteInfo>(nullptr, Name);
    }
};

fw::Owned<TQXUndoInfo> Note(std::string name = {})
{
    return fw::Make<NoteInfo>(std::move(name));
}

/// Opens a step and puts one record in it.
void Step(TQXUndoList& list, std::string name, const TQXUnicodeString& caption = {})
{
    // A failed assertion here returns from `Step` alone; the calling test runs on. `AddInfo` needs
    // the step opened by this call, because it throws on a list that has none.
    ASSERT_TRUE(list.BeginItem(qxutInsert, caption, 0, 1, nullptr));
    list.AddInfo(Note(std::move(name)), nullptr);
}

// Writes a list as text, oldest step first: `[` and `]` for group markers, `_` for an empty step,
// and the names of the records in the others. A begin marker, steps "a" and "b", an end marker and
// step "c" give "[ab]c".
std::string Names(const TQXUndoList& list)
{
    std::string names;
    for (int i = 0; i < list.Count(); ++i) {
        TQXUndoInfos* step = list.Items(i);
        if (step->InheritsFrom(TQXUndoInfosBegin2::StaticClass()))
            names += '[';
        else if (step->InheritsFrom(TQXUndoInfosEnd2::StaticClass()))
            names += ']';
        else if (step->IsEmpty())
            names += '_';
        // Records of other kinds, typing runs among them, are passed over, so a step holding just
        // those adds nothing to the string.
        for (int j = 0; j < step->Count(); ++j)
            if (auto* note = dynamic_cast<NoteInfo*>(step->Items(j)))
                names += note->Name;
    }
    return names;
}

TEST(UndoListTest, LimitBoundsTheListAndAnEmptyStepIsReplacedFirst)
{
    NoteInfo::Alive = 0;
    TQXUndoList list(nullptr);
    list.Limit = 3;
    // With a limit of 3 the fourth step pushes out the oldest: "abc" becomes "bcd".
    for (const char* name : {"a", "b", "c", "d"})
        Step(list, name);
    EXPECT_EQ(Names(list), "bcd");
    EXPECT_EQ(NoteInfo::Alive, 3) << "the oldest step was freed with its record";

    // A new step makes room at the limit, but one that only replaces an empty step keeps the oldest.
    ASSERT_TRUE(list.BeginItem(qxutDelete, u"named", 7, 8, nullptr));
    EXPECT_EQ(Names(list), "cd_");
    ASSERT_TRUE(list.BeginItem(qxutPara, u"ignored", 1, 2, nullptr));
    EXPECT_EQ(Names(list), "cd_");
    // The replacing step brings its own type but keeps the caption and caret of the step it
    // replaces, so "ignored", 1 and 2 are dropped.
    EXPECT_EQ(list.CurrentUndoType(), qxutPara);
    EXPECT_EQ(list.CurrentUndoCaption(), u"named");
    EXPECT_EQ(list.Last()->CaretItemNo, 7);
    EXPECT_EQ(list.Last()->CaretOffs, 8);
    list.EndItem(nullptr);

    // A limit set below the count bounds the list at the next step.
    list.Limit = 1;
    Step(list, "e");
    EXPECT_EQ(Names(list), "e");

    // A limit of 0 stops the recording of steps and of typing but removes nothing by itself: "e"
    // stays until `Clear`.
    list.Limit = 0;
    EXPECT_FALSE(list.BeginItem(qxutInsert, {}, 0, 0, nullptr));
    list.AddTyping(0, 1, nullptr);
    EXPECT_EQ(Names(list), "e");
    list.Clear();
    EXPECT_EQ(NoteInfo::Alive, 0);
}

TEST(UndoListTest, RefusedRecordsStayTheCallersAndNeverJoinTypingOrMarkers)
{
    NoteInfo::Alive = 0;
    TQXUndoList list(nullptr);
    struct Case {
        std::function<void()> Prepare;
        fw::UnicodeView Message;
    };
    // The cases share one list and build on each other: it is first empty, then ends in a begin
    // marker, then in a typing run. Their order therefore matters.
    const Case cases[] = {
        {[] {}, errQXUndoEmpty},
        {[&] { list.AddBeginGroup2(qxutCustom, u"g", 0, 0, nullptr); }, errQXUndoEmpty},
        {[&] { list.AddTyping(0, 1, nullptr); }, errQXUndoAdd},
    };
    for (const Case& c : cases) {
        c.Prepare();
        fw::Owned<TQXUndoInfo> info = Note("x");
        try {
            list.AddInfo(std::move(info), nullptr);
            ADD_FAILURE() << "no error";
        } catch (const EFolianError& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        // `std::move` is just a cast, so `info` can still be read here: a refusing `AddInfo`
        // throws before it takes the pointer.
        EXPECT_NE(info, nullptr) << "the record is still the caller's";
        // Unlike `AddInfo`, this call does not throw on refusal. `info` is still in scope at the
        // check below, so the count reaches 0 only if the call took the record over and freed it.
        list.AddInfoIfPossible(std::move(info), nullptr);
        EXPECT_EQ(NoteInfo::Alive, 0) << "a record that nowhere fits is freed";
    }
}

TEST(UndoListTest, GroupModeFillsTheNewestStepButTypingKeepsStepsOfItsOwn)
{
    TQXUndoList list(nullptr);
    list.SetUndoGroupMode(true, nullptr);
    Step(list, "a");
    Step(list, "b");
    EXPECT_EQ(list.Count(), 1);
    // The two calls name neighbouring offsets of one item and so make one run, with `Index` at its
    // first offset and `Length` counting the characters. The step's `CaretOffs` follows the latest
    // call.
    list.AddTyping(0, 1, nullptr);
    list.AddTyping(0, 2, nullptr);
    ASSERT_EQ(list.Count(), 2);
    auto* run = dynamic_cast<TQXUndoTypingInfo*>(list.Last()->First());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Index, 1);
    EXPECT_EQ(run->Length, 2);
    EXPECT_EQ(list.Last()->CaretOffs, 2);
    EXPECT_EQ(list.Last()->Count(), 1);
    // After typing, the next change opens a step again, even in group mode; typing elsewhere starts a run.
    Step(list, "c");
    list.AddTyping(0, 5, nullptr);
    list.AddTyping(1, 6, nullptr);
    // The five steps are "a" with "b", the run at offsets 1 and 2, "c", the run at offset 5 of
    // item 0, and the run in item 1.
    EXPECT_EQ(list.Count(), 5);
    list.PopIfEmpty();
    list.SetUndoGroupMode(false, nullptr);
    EXPECT_EQ(list.GroupModeCount, 0);

    // Markers stand only in an unlimited list.
    list.Limit = 10;
    EXPECT_FALSE(list.AddBeginGroup2(qxutCustom, {}, 0, 0, nullptr));
    // A limit of -1 means no limit. The end marker is accepted without a begin before it, and its
    // step does not count as empty, unlike one that `BeginItem` has just opened.
    list.Limit = -1;
    EXPECT_TRUE(list.AddEndGroup2(qxutCustom, {}, 0, 0, nullptr));
    EXPECT_FALSE(list.Last()->IsEmpty());
}

class UndoWalkTest : public EditorTest {
protected:
    UndoWalkTest()
    {
        Load({u"ab"});
        Data().SetItemTextW(0, u"ab");
        NoteInfo::Trail.clear();
    }
    TQXUndoList& Undo() const { return *Data().UndoList; }
    TQXUndoList& Redo() const { return *Data().RedoList; }
};

TEST_F(UndoWalkTest, AGroupIsUndoneAndRedoneInOneCall)
{
    Data().BeginUndoGroup2(qxutCustom, u"both");
    Step(Undo(), "a");
    Step(Undo(), "b");
    Data().EndUndoGroup2(qxutCustom, u"both");
    Step(Undo(), "c");
    EXPECT_EQ(Names(Undo()), "[ab]c");

    Undo().Undo(Data());
    EXPECT_EQ(NoteInfo::Trail, "c");
    // The walk meets the end marker first and goes on to the begin marker, replaying "b" and then
    // "a". The redo list is written in that order, with the markers' roles swapped: "c[ba]".
    Undo().Undo(Data());
    EXPECT_EQ(NoteInfo::Trail, "cba");
    EXPECT_EQ(Names(Undo()), "");
    EXPECT_EQ(Names(Redo()), "c[ba]");
    EXPECT_EQ(Redo().CurrentUndoCaption(), u"both");

    // Redo reads its list from the end too, so "[ba]" gives "a" and then "b", and the trail grows
    // from "cba" to "cbaab".
    Redo().Redo(Data());
    EXPECT_EQ(NoteInfo::Trail, "cbaab");
    EXPECT_EQ(Names(Undo()), "[ab]");
    EXPECT_EQ(Names(Redo()), "c");
}

TEST_F(UndoWalkTest, TypingIsUndoneAndRedoneOneCharacterAtATime)
{
    // "ab" was typed at offset 1 of the item.
    Undo().AddTyping(0, 1, Editor);
    // `AddTyping` records positions, not text: the characters must already stand in the item, as
    // the fixture's "ab" does. Offsets count from 1.
    Undo().AddTyping(0, 2, Editor);
    ASSERT_EQ(Undo().Count(), 1);
    auto caretAfterUndo = [&] {
        int s = -1, so = 0, e = -1, eo = 0;
        Data().GetSelectionBoundsEx(s, so, e, eo, true);
        return so;
    };
    // Each call takes one character from the end of the run: "ab" becomes "a" with the caret at 2,
    // then an empty item with the caret at 1.
    const std::pair<const char16_t*, int> steps[] = {{u"a", 2}, {u"", 1}};
    for (auto [text, caret] : steps) {
        Undo().Undo(Data());
        EXPECT_EQ(Data().GetItemTextW(0), text);
        EXPECT_EQ(caretAfterUndo(), caret);
        EXPECT_EQ(Data().GetOffsetInCurItem(), caret);
    }
    EXPECT_TRUE(Undo().IsEmpty());
    ASSERT_EQ(Redo().Count(), 1);
    auto* kept = dynamic_cast<TQXRedoTypingInfo*>(Redo().Last()->First());
    ASSERT_NE(kept, nullptr);
    // Undo appends each character it takes, first "b" and then "a". Redo takes from the end of the
    // string, so "a" comes back first and the carets are 2 and 3.
    EXPECT_EQ(kept->s, u"ba") << "the last typed first";

    const std::pair<const char16_t*, int> redone[] = {{u"a", 2}, {u"ab", 3}};
    for (auto [text, caret] : redone) {
        Redo().Redo(Data());
        EXPECT_EQ(Data().GetItemTextW(0), text);
        EXPECT_EQ(caretAfterUndo(), caret);
        EXPECT_EQ(Data().GetOffsetInCurItem(), caret);
    }
    EXPECT_TRUE(Redo().IsEmpty());
    ASSERT_EQ(Undo().Count(), 1);
    auto* run = dynamic_cast<TQXUndoTypingInfo*>(Undo().Last()->First());
    ASSERT_NE(run, nullptr);
    // The characters redone by two calls join into one run again, so the list is back to the
    // single step it started with.
    EXPECT_EQ(run->Length, 2);
}

TEST_F(UndoWalkTest, ALockedListChangesTheDocumentWithoutFormattingIt)
{
    Undo().AddTyping(0, 2, Editor); // the "b"
    // The lock belongs to the undo list alone. While it is held, the undo changes the item's text
    // to "a" but the draw items still describe "ab"; the redo and the second undo run unlocked,
    // and the length then follows the text.
    Undo().LockRFR();
    Undo().Undo(Data());
    Undo().UnlockRFR();
    EXPECT_EQ(Data().GetItemTextW(0), u"a");
    EXPECT_EQ(Data().DrawItems[0]->TextLength, 2) << "the lines are those of before";
    Redo().Redo(Data());
    EXPECT_EQ(Data().GetItemTextW(0), u"ab");
    Undo().Undo(Data());
    EXPECT_EQ(Data().DrawItems[0]->TextLength, 1);
}

TEST_F(UndoWalkTest, ATypingRunWhoseTextWentWithoutUndoEndsItsGroup)
{
    Data().BeginUndoGroup2(qxutCustom, {});
    Undo().AddTyping(0, 1, Editor);
    Undo().AddTyping(0, 2, Editor);
    Data().EndUndoGroup2(qxutCustom, {});
    // The host empties the item without undo: the run has nothing left to take, and the group ends.
    Data().SetItemTextW(0, u"");
    // The run still claims two characters while the item holds none. One call must drop the run
    // and both markers, although no character is left to count it down.
    Undo().Undo(Data());
    EXPECT_TRUE(Undo().IsEmpty());
    EXPECT_EQ(Data().GetItemTextW(0), u"");
}

TEST_F(UndoWalkTest, AnEndMarkerWithoutItsBeginStopsWithTheList)
{
    Step(Undo(), "a");
    Data().EndUndoGroup2(qxutCustom, {});
    // With no begin marker to stop at, the walk undoes "a" and ends at the start of the list. It
    // must still release the screen updating that undoing a group holds.
    Undo().Undo(Data());
    EXPECT_EQ(NoteInfo::Trail, "a");
    EXPECT_TRUE(Undo().IsEmpty());
    EXPECT_FALSE(Editor->IsUpdating()) << "the screen is updated again";
    try {
        // Undoing an empty list is an error, not a silent no-op.
        Undo().Undo(Data());
        ADD_FAILURE() << "no error";
    } catch (const EFolianError& e) {
        EXPECT_EQ(e.Message(), errQXUndoEmptyBuffer);
    }
}

TEST_F(UndoWalkTest, ARecordThatFailsEmptiesBothListsAndThePassesOn)
{
    Step(Undo(), "a");
    // This undo puts a record into the redo list before the failure.
    Undo().Undo(Data());
    Step(Undo(), "b");
    // "c" joins the step of "b" and, as its newest record, is undone first, so the failure comes
    // before "b" is reached. The reference must not be used after the throw, since the record is
    // freed with the lists.
    auto& failing = Undo().Add<NoteInfo>(nullptr, "c");
    failing.OnUndo = [] { throw std::runtime_error("no"); };
    EXPECT_THROW(Undo().Undo(Data()), std::runtime_error);
    EXPECT_TRUE(Undo().IsEmpty());
    EXPECT_TRUE(Redo().IsEmpty());
    EXPECT_EQ(NoteInfo::Alive, 0);
    EXPECT_FALSE(Data().NotFormatted());

    // Inside a group, whose undo holds the screen's updating, the failure lets the screen go again.
    Data().BeginUndoGroup2(qxutCustom, {});
    Step(Undo(), "d");
    Undo().Add<NoteInfo>(nullptr, "e").OnUndo = [] { throw std::runtime_error("no"); };
    Data().EndUndoGroup2(qxutCustom, {});
    EXPECT_THROW(Undo().Undo(Data()), std::runtime_error);
    EXPECT_FALSE(Editor->IsUpdating());
    EXPECT_TRUE(Undo().IsEmpty());
    EXPECT_EQ(NoteInfo::Alive, 0);
}

TEST_F(UndoWalkTest, AHistoryClearedDuringTheWalkOutlivesItAndTakesNoMoreRecords)
{
    for (const bool redo : {false, true}) {
        SCOPED_TRACE(redo ? "redo" : "undo");
        Data().BeginUndoGroup2(qxutCustom, {});
        Step(Undo(), "a");
        Step(Undo(), "b");
        // "c" goes into the step of "b", so the group holds two steps and three records. The walk
        // can thus be cut off inside a step as well as between steps.
        Undo().AddInfo(Note("c"), nullptr);
        Data().EndUndoGroup2(qxutCustom, {});
        if (redo)
            Undo().Undo(Data());
        TQXUndoList& walked = redo ? Redo() : Undo();
        // The first record that the walk replays: the newest of "bc" when undoing, "a" when redoing.
        const std::string first = redo ? "a" : "c";
        // The record is looked up by name in the list about to be walked: after an undo, the redo
        // list holds new objects, made without a hook.
        NoteInfo* clearing = nullptr;
        for (int i = 0; i < walked.Count(); ++i)
            for (int j = 0; j < walked.Items(i)->Count(); ++j)
                if (auto* note = dynamic_cast<NoteInfo*>(walked.Items(i)->Items(j)); note && note->Name == first)
                    clearing = note;
        ASSERT_NE(clearing, nullptr);
        // The host's handler drops the history while that record is undone.
        int aliveInHandler = 0;
        clearing->OnUndo = [&] {
            // This runs inside the `Undo` of a record that belongs to the history being cleared.
            // Freeing the records at once would destroy that record and the running hook itself,
            // so all three must still be alive here and go when the walk ends.
            Editor->ClearUndo();
            aliveInHandler = NoteInfo::Alive;
        };
        NoteInfo::Trail.clear();
        if (redo)
            walked.Redo(Data());
        else
            walked.Undo(Data());
        EXPECT_EQ(NoteInfo::Trail, first) << "nothing of the cleared history is replayed";
        EXPECT_EQ(aliveInHandler, 3) << "the records outlive the walk that reads them";
        EXPECT_EQ(NoteInfo::Alive, 0);
        EXPECT_TRUE(Undo().IsEmpty());
        EXPECT_TRUE(Redo().IsEmpty());
        // The lists record again once the walk is over.
        Step(Undo(), "e");
        Undo().Undo(Data());
        EXPECT_EQ(Names(Redo()), "e");
        // The redo record of "e" would otherwise live on into the next round and add to the count
        // of 3 expected there.
        Redo().Clear();
    }
}

TEST_F(UndoWalkTest, AHostThatClearsTheDocumentWhileCtrlZUndoesAGroup)
{
    Editor->SetFocus();
    Editor->SetSelectionBounds(0, 3, 0, 3);
    Editor->BeginUndoGroup2(qxutCustom);
    Driver.Type(u"x");
    Driver.Press(fw::vk::Return);
    Driver.Type(u"y");
    Editor->EndUndoGroup2(qxutCustom);
    ASSERT_EQ(Editor->UndoAction(), qxutCustom);
    bool cleared = false;
    Editor->OnCaretMove = [&](fw::TObject*) {
        // The flag is set before the document is rebuilt, because the calls below may move the
        // caret and raise this handler again. Just the first call rebuilds.
        if (std::exchange(cleared, true))
            return;
        Editor->Clear();
        Editor->AddNL(u"fresh", 0, 0);
        Editor->Format();
    };
    Driver.Press(fw::vk::Char('Z'), {fw::ssCtrl});
    Editor->OnCaretMove = {};
    EXPECT_TRUE(cleared);
    ASSERT_EQ(Data().GetItemCount(), 1);
    EXPECT_EQ(Data().GetItemTextW(0), u"fresh");
    EXPECT_EQ(Editor->UndoAction(), qxutNone);
    EXPECT_EQ(Editor->RedoAction(), qxutNone);
    // The editor goes on as after any clearing.
    Editor->SetSelectionBounds(0, 6, 0, 6);
    Driver.Type(u"!");
    EXPECT_EQ(Data().GetItemTextW(0), u"fresh!");
    Driver.Press(fw::vk::Char('Z'), {fw::ssCtrl});
    EXPECT_EQ(Data().GetItemTextW(0), u"fresh");
}

// A host may close the editor from its change handlers while Ctrl+Z or Shift+Ctrl+Z runs, over a group of steps
// or one step: what is left of the undo or redo stops at once, and nothing of the closed editor is touched again.
TEST_F(UndoWalkTest, AHostThatClosesTheEditorWhileUndoOrRedoRuns)
{
    for (const bool redo : {false, true})
        for (const bool group : {false, true})
            for (const bool onChanging : {true, false}) {
                SCOPED_TRACE(::testing::Message() << (redo ? "redo" : "undo") << (group ? " of a group" : "")
                                                  << " from " << (onChanging ? "OnChanging" : "OnChange"));
                // The round before closed the editor, so each later round needs a new one on the
                // same form.
                if (!Editor) {
                    Editor = Form->AddChild(fw::Make<TFolianEdit>());
                    Load({u"ab"});
                }
                Editor->SetFocus();
                Editor->SetSelectionBounds(0, 3, 0, 3);
                if (group)
                    Editor->BeginUndoGroup2(qxutCustom);
                Driver.Type(u"x");
                Driver.Press(fw::vk::Return);
                Driver.Type(u"y");
                if (group)
                    Editor->EndUndoGroup2(qxutCustom);
                if (redo)
                    Driver.Press(fw::vk::Char('Z'), {fw::ssCtrl});
                ASSERT_NE(redo ? Editor->RedoAction() : Editor->UndoAction(), qxutNone);
                const auto close = [this] {
                    // `Editor` is nulled before the release, so a handler raised again, even
                    // during the release, finds nothing to close. The null pointer also shows
                    // afterwards that the handler ran.
                    if (Editor)
                        std::exchange(Editor, nullptr)->Release();
                };
                // The handlers are set after the typing and, for redo, after the first undo, as
                // those changes could raise them too and close the editor too early.
                if (onChanging)
                    Editor->OnChanging = [close](fw::TObject*, bool&) { close(); };
                else
                    Editor->OnChange = [close](fw::TObject*) { close(); };
                Driver.Press(
                    fw::vk::Char('Z'), redo ? fw::TShiftState{fw::ssCtrl, fw::ssShift} : fw::TShiftState{fw::ssCtrl});
                EXPECT_EQ(Editor, nullptr) << "the handler was not raised";
                EXPECT_EQ(Form->ChildrenCount(), 0);
            }
}

} // namespace
} // namespace folian::testing
