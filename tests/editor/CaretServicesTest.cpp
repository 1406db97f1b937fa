// Services at the caret: checkpoints, search, lists, the caret's line and column, splitting and moving.

#include "EditingFixture.h"

#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "support/DocBuilder.h"

namespace folian::testing {
namespace {

using CaretServicesTest = EditingTest;

// In these strings `|` is the caret, `·` parts two items of one paragraph, `\n` starts a new
// paragraph, and `@` stands before the item that carries the checkpoint.
TEST_F(CaretServicesTest, InsertCheckpointMarksTheCaretSplittingTextOrTakingTheNextParagraph)
{
    // A checkpoint belongs to an item, so a caret inside text splits it and the second half
    // carries the mark. At the start of an item no split is needed. At the end of a paragraph the
    // first item of the next one takes it, and the caret moves there.
    const EditCase cases[] = {
        // Between two items the caret line has one position, shown at the end of the first.
        {.before = u"ab|cd", .after = u"ab|·@cd"},
        {.before = u"|abcd", .after = u"@|abcd"},
        {.before = u"ab|\ncd", .after = u"ab\n@|cd"},
    };
    for (const EditCase& c : cases)
        ExpectEdit(*Editor, c, [&](TQXEditQXData&) { EXPECT_TRUE(Editor->InsertCheckpoint({}, u"cp", false)); });
}

TEST_F(CaretServicesTest, AtTheDocumentsEndInsertCheckpointBeepsAndLeavesNoStep)
{
    // No item follows the caret here to carry the checkpoint, so the call returns false and the
    // text stays one unsplit item.
    ExpectEdit(*Editor, {.before = u"ab|", .after = u"ab|"},
        [&](TQXEditQXData&) { EXPECT_FALSE(Editor->InsertCheckpoint({}, u"cp", false)); });
    EXPECT_EQ(Editor->UndoAction(), qxutNone);
}

// The host may refuse the checkpoint after the split was allowed: nothing changed, and no step stays.
TEST_F(CaretServicesTest, InsertCheckpointRefusedAtItsSecondAskLeavesNoStep)
{
    LoadEditText(*Editor, u"ab|\ncd");
    const auto items = Describe(Data());
    int asked = 0;
    // The first ask sets `asked` to 1 and is allowed. The second sets it to 2, and 2 < 2 is false,
    // so the refusal comes midway through the operation.
    Editor->OnChanging = [&](fw::TObject*, bool& canEdit) { canEdit = ++asked < 2; };
    EXPECT_FALSE(Editor->InsertCheckpoint({}, u"cp", false));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Describe(Data()), items);
    EXPECT_EQ(Editor->UndoAction(), qxutNone);
    EXPECT_EQ(Data().UndoList->Count(), 0);
}

TEST_F(CaretServicesTest, CheckpointsAreSetReplacedFoundAtTheCaretAndRemovedInOneStepEach)
{
    LoadEditText(*Editor, u"ab·|cd");
    TQXEditQXData& data = Data();
    ASSERT_EQ(data.GetItemCount(), 2);
    EXPECT_TRUE(Editor->SetCheckpointInfoEd(1, u"t1", u"one", false));
    // Setting a checkpoint on an item that has one replaces it as a single step, so one Undo
    // brings back "one" rather than leaving item 1 bare.
    EXPECT_TRUE(Editor->SetCheckpointInfoEd(1, u"t2", u"two", true));
    EXPECT_EQ(Editor->UndoAction(), qxutModifyCheckpoint);
    ASSERT_NE(data.GetItemCheckpoint(1), nullptr);
    EXPECT_EQ(data.GetItemCheckpoint(1)->Name, u"two");
    Editor->Undo();
    EXPECT_EQ(data.GetItemCheckpoint(1)->Name, u"one");

    // The caret after "ab" stands at the end of item 0: the checkpoint at the caret is the next item's.
    data.PlaceCaretAtItem(0, 3);
    EXPECT_EQ(Editor->GetCheckpointAtCaret(), data.GetItemCheckpoint(1));
    // Offset 2 lies between "c" and "d": no checkpoint is at the caret itself, yet the current
    // checkpoint is still the one that item 1 carries.
    data.PlaceCaretAtItem(1, 2);
    EXPECT_EQ(Editor->GetCheckpointAtCaret(), nullptr);
    EXPECT_EQ(Editor->GetCurrentCheckpoint(), data.GetItemCheckpoint(1));
    Editor->RemoveCurrentCheckpoint();
    EXPECT_EQ(data.GetItemCheckpoint(1), nullptr);
    EXPECT_EQ(Editor->UndoAction(), qxutRemoveCheckpoint);
    Editor->Undo();
    EXPECT_NE(data.GetItemCheckpoint(1), nullptr);
}

TEST_F(CaretServicesTest, SearchFromTheStartSelectsTheFirstMatch)
{
    // The caret starts at the document's end, so only qxseoFromStart lets a downward search reach
    // the first paragraph. Offsets count from 1: "two" fills characters 5 to 7 of "one two", which
    // gives the bounds 5 and 8.
    LoadEditText(*Editor, u"one two\ntwo|");
    EXPECT_TRUE(Editor->SearchTextW(u"TWO", {qxseoFromStart, qxseoDown}));
    int startNo = 0, startOffs = 0, endNo = 0, endOffs = 0;
    Editor->GetSelectionBounds(startNo, startOffs, endNo, endOffs, true);
    EXPECT_EQ(startNo, 0);
    EXPECT_EQ(startOffs, 5);
    EXPECT_EQ(endOffs, 8);
    EXPECT_FALSE(Editor->SearchTextW(u"TWO", {qxseoFromStart, qxseoDown, qxseoMatchCase}));
    // Without qxseoFromStart the search goes on past the match in item 0 and finds the one in item
    // 1.
    EXPECT_TRUE(Editor->SearchTextA("two", {qxseoDown, qxseoSmartStart}));
    Editor->GetSelectionBounds(startNo, startOffs, endNo, endOffs, true);
    EXPECT_EQ(startNo, 1);
}

TEST_F(CaretServicesTest, LineAndColumnAndTheCurrentWordAndLine)
{
    LoadEditText(*Editor, u"ab\n|cd ef");
    int line = 0, column = 0;
    Editor->GetCurrentLineCol(line, column);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(column, 1);
    // Offset 5 stands between "e" and "f", inside the last word.
    Data().PlaceCaretAtItem(1, 5);
    Editor->GetCurrentLineCol(line, column);
    EXPECT_EQ(column, 5);
    EXPECT_EQ(Editor->GetCurrentWord(), u"ef");
    Editor->SelectCurrentLine();
    EXPECT_EQ(Editor->GetSelTextW(), u"cd ef");
    Editor->GoToTextBegin();
    EXPECT_EQ(Editor->GetCurItemNo(), 0);
    EXPECT_EQ(Editor->GetOffsetInCurItem(), 1);
    Editor->MoveCaret(qxcmRight, true);
    EXPECT_EQ(Editor->GetSelTextW(), u"a");
    // Going to the end without extending drops the selection of "a". The last offset is the text
    // length plus one: 6 for "cd ef".
    Editor->GoToTextEnd();
    EXPECT_EQ(Editor->GetCurItemNo(), 1);
    EXPECT_EQ(Editor->GetOffsetInCurItem(), 6);
    EXPECT_FALSE(Editor->SelectionExists());
}

TEST_F(CaretServicesTest, SplitAtCaretAndPageBreaksAndTextFlowAreSteps)
{
    ExpectEdit(*Editor, {.before = u"ab|cd", .after = u"ab|·cd"},
        [&](TQXEditQXData&) { EXPECT_TRUE(Editor->SplitAtCaret()); });

    LoadEditText(*Editor, u"ab\ncd|");
    Editor->SetPageBreaksBeforeItems(1, true);
    // Emptying the undo list first means that the Undo below can only revert the removal of the
    // page break.
    Editor->ClearUndo();
    Editor->RemoveCurrentPageBreak();
    EXPECT_FALSE(Data().GetPageBreaksBeforeItems(1));
    Editor->Undo();
    EXPECT_TRUE(Data().GetPageBreaksBeforeItems(1));

    Editor->ClearTextFlow(true, false);
    EXPECT_EQ(Editor->UndoAction(), qxutTextFlow);
    EXPECT_TRUE(Data().GetClearLeft(1));
    Editor->Undo();
    EXPECT_FALSE(Data().GetClearLeft(1));
}

TEST_F(CaretServicesTest, ListLevelsChangeAndListsGoInOneStep)
{
    auto* list = Style->ListStyles()->Add();
    // Two levels are added so that the list has a level 1 for the paragraph to move to.
    list->Levels()->Add();
    list->Levels()->Add();
    LoadEditText(*Editor, u"ab|\ncd");
    // The marker becomes item 0 and pushes "ab" to item 1, which is why the checks below look at
    // item 0.
    Editor->ApplyListStyle(0, 0, 1, false, false);
    ASSERT_EQ(Data().GetItemStyle(0), qxikListMarker);
    Editor->ChangeListLevels(1);
    // The level starts at -1, so a lookup that fills in nothing cannot pass for a valid level.
    int level = -1, listNo = -1, startFrom = 0;
    bool useStartFrom = false;
    Data().GetListMarkerInfo(0, listNo, level, startFrom, useStartFrom);
    EXPECT_EQ(level, 1);
    Editor->RemoveLists(false);
    EXPECT_NE(Data().GetItemStyle(0), qxikListMarker);
    Editor->Undo();
    EXPECT_EQ(Data().GetItemStyle(0), qxikListMarker);
}

} // namespace
} // namespace folian::testing
