// A table in an editor under real mouse and key events: dragging rules, selecting rows, columns and cells,
// the cursors over rules and borders, clicks and keys that open cell editors, Tab through the cells.

#include "TableFixture.h"
#include "editor/EditingFixture.h"

#include "formatting/fmxDLines.h"
#include "support/MessagePump.h"
#include "tables/fmxQXTableInplaceEdit.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace folian {
namespace {

using fw::ssShift;
using testing::GridIsSound;
using testing::PumpUntilIdle;
using testing::TableFixture;
namespace vk = fw::vk;

class TableMouseTest : public testing::EditingTest {
protected:
    /// A filled table of `rows` × `cols` after one paragraph, formatted in the focused editor.
    TQXTableItemInfo& Insert(int rows, int cols, TQXHTMLLength colWidth = 0)
    {
        Editor->SetStyle(Style.get());
        Editor->AddNL(u"before", 0, 0);
        auto table = fw::Make<TQXTableItemInfo>(rows, cols, &Data());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                TableFixture::SetText(*table->GetCells(r, c), TableFixture::Name(r, c));
                table->GetCells(r, c)->FBestWidth = colWidth;
            }
        auto* raw = table.get();
        Editor->AddItem({}, std::move(table));
        Editor->AddNL(u"after", 0, 0);
        Editor->Format();
        Editor->SetFocus();
        return *raw;
    }

    /// A point in table coordinates as a form point.
    fw::TPointF At(TQXTableItemInfo& t, float x, float y)
    {
        const TQXDrawLineInfo* dli = Data().DrawItems[t.DrawItemNo];
        const fw::TPointF client
            = Editor->DocumentToClient({dli->Left + x, Data().GetTransformedDItemTop(t.DrawItemNo) + y});
        return Editor->LocalToAbsolute(client);
    }

    /// The middle of a cell's content, as a form point.
    fw::TPointF InCell(TQXTableItemInfo& t, int row, int col)
    {
        const auto* cell = t.GetCells(row, col);
        return At(t, cell->FLeft + cell->FWidth / 2, cell->FTop + cell->FHeight / 2);
    }

    /// Where vertical rule `k` lies exactly, from the hit test.
    float VerticalRule(TQXTableItemInfo& t, int k)
    {
        const float x
            = k == t.GetColCount() ? t.GetFormattingInfo()->FWidth - 1 : t.GetFormattingInfo()->ColStarts[k] - 1;
        float minX = 0;
        float zero = 0;
        EXPECT_EQ(t.GetVerticalRuleNo(x, minX, zero, true), k);
        return zero;
    }

    float HorizontalRule(TQXTableItemInfo& t, int k)
    {
        float minY = 0;
        float zero = 0;
        EXPECT_EQ(t.GetHorizontalRuleNo(t.GetFormattingInfo()->RowStarts[k] - 1, minY, zero, true), k);
        return zero;
    }

    fw::TCursor Cursor() { return Data().GetParentControl()->Cursor(); }

    /// The cells marked as selected, row by row ("1" or "0"), rows separated by "/".
    static std::string Marks(TQXTableItemInfo& t)
    {
        std::string s;
        for (int r = 0; r < t.GetRowCount(); ++r) {
            if (r > 0)
                s += '/';
            for (int c = 0; c < t.GetColCount(); ++c)
                if (auto* cell = t.GetCells(r, c))
                    s += cell->State.Has(qxstCompletelySelected) ? '1' : '0';
                else
                    s += '-';
        }
        return s;
    }
};

TEST_F(TableMouseTest, DraggingARuleBetweenFixedColumnsKeepsTheTableWidthInOneStep)
{
    auto& t = Insert(1, 3, 100);
    const float width = t.GetFormattingInfo()->FWidth;
    const float w0 = t.GetFormattingInfo()->ColWidths[0];
    const float w1 = t.GetFormattingInfo()->ColWidths[1];
    const float rule = VerticalRule(t, 1);
    const float y = t.GetFormattingInfo()->RowStarts[0] + 5;

    // A press and a release at the same place change nothing.
    Driver.Click(At(t, rule, y));
    EXPECT_EQ(Editor->UndoAction(), qxutNone);
    Host.Advance(1000); // no double click

    Driver.Drag(At(t, rule, y), At(t, rule + 30, y));
    Editor->Format();
    EXPECT_NEAR(t.GetFormattingInfo()->ColWidths[0], w0 + 30, 1);
    EXPECT_NEAR(t.GetFormattingInfo()->ColWidths[1], w1 - 30, 1);
    EXPECT_NEAR(t.GetFormattingInfo()->FWidth, width, 1);
    EXPECT_EQ(t.ResizingLine(), nullptr);
    EXPECT_FALSE(Data().UsingThisXorDrawing(TQXXorDrawingEvent(&t, &TQXTableItemInfo::XorDrawing)));
    ASSERT_EQ(Editor->UndoAction(), qxutResize);
    Editor->Undo();
    Editor->Format();
    EXPECT_NEAR(t.GetFormattingInfo()->ColWidths[0], w0, 0.01);
    EXPECT_NEAR(t.GetFormattingInfo()->ColWidths[1], w1, 0.01);
    EXPECT_EQ(Editor->UndoAction(), qxutNone);
    Host.Advance(1000);

    // With Shift at the press the next column keeps its width and the table grows.
    Driver.Drag(At(t, rule, y), At(t, rule + 30, y), 4, fw::mbLeft, {ssShift});
    Editor->Format();
    EXPECT_NEAR(t.GetFormattingInfo()->ColWidths[0], w0 + 30, 1);
    EXPECT_NEAR(t.GetFormattingInfo()->ColWidths[1], w1, 0.01);
    EXPECT_NEAR(t.GetFormattingInfo()->FWidth, width + 30, 1);
}

TEST_F(TableMouseTest, AHostThatClearsTheDocumentWhenARuleDragChangesTheTable)
{
    // The host hears of the change, then of the resized item; either handler may clear the document, and
    // the end of the drag then brings back no cell editor.
    for (const bool onResize : {false, true}) {
        SCOPED_TRACE(onResize ? "on item resize" : "on change");
        Data().Clear();
        auto& t = Insert(1, 3, 100);
        fw::Weak<TQXTableItemInfo> alive(&t);
        t.EditCell(0, 0);
        const float rule = VerticalRule(t, 1);
        const float y = t.GetFormattingInfo()->RowStarts[0] + 5;
        bool cleared = false;
        auto clear = [&] {
            if (alive && Editor->UndoAction() == qxutResize && !std::exchange(cleared, true))
                Editor->Clear();
        };
        Editor->OnChange = [&](fw::TObject*) {
            if (!onResize)
                clear();
        };
        Editor->OnItemResize = [&](fw::TObject*, TCustomQXFormattedData*, int, int, int) {
            if (onResize)
                clear();
        };
        Host.Advance(1000);
        Driver.Drag(At(t, rule, y), At(t, rule + 30, y));
        PumpUntilIdle(Host);
        EXPECT_TRUE(cleared);
        EXPECT_FALSE(alive);
        Editor->OnChange = {};
        Editor->OnItemResize = {};
    }
}

TEST_F(TableMouseTest, ADraggedRuleIsShownAndStopsAtItsColumnStart)
{
    auto& t = Insert(1, 2, 100);
    const float rule = VerticalRule(t, 1);
    const float y = t.GetFormattingInfo()->RowStarts[0] + 5;
    Driver.MouseDown(At(t, rule, y));
    ASSERT_NE(t.ResizingLine(), nullptr);
    EXPECT_EQ(t.ResizingLine()->LineType, fw::ltLeft);
    EXPECT_FALSE(t.ResizingLine()->HitTest());
    const TQXDrawLineInfo* dli = Data().DrawItems[t.DrawItemNo];
    Driver.MoveTo(At(t, rule + 15, y), {fw::ssLeft});
    EXPECT_TRUE(t.ResizingLine()->Visible());
    EXPECT_NEAR(t.ResizingLine()->Position().X, dli->Left + rule + 15, 1);
    Driver.MoveTo(At(t, t.GetFormattingInfo()->ColStarts[0] - 30, y), {fw::ssLeft});
    EXPECT_NEAR(t.ResizingLine()->Position().X, dli->Left + t.GetFormattingInfo()->ColStarts[0], 1);
    Driver.MouseUp(At(t, rule + 15, y));
    EXPECT_EQ(t.ResizingLine(), nullptr);
    EXPECT_EQ(Editor->UndoAction(), qxutResize);
}

TEST_F(TableMouseTest, RulesStopAtTheirColumnStartAndPercentColumnsStayPercentages)
{
    auto& t = Insert(1, 2, 100);
    const float rule = VerticalRule(t, 1);
    const float y = t.GetFormattingInfo()->RowStarts[0] + 5;
    // Past the start of its column the column gets the least width there is.
    Driver.Drag(At(t, rule, y), At(t, t.GetFormattingInfo()->ColStarts[0] - 20, y));
    EXPECT_EQ(t.GetCells(0, 0)->FBestWidth, 1);
    Editor->Undo();
    Editor->Format();

    t.GetCells(0, 0)->FBestWidth = -40;
    t.GetCells(0, 1)->FBestWidth = -60;
    t.Changed();
    Editor->Format();
    const float percentRule = VerticalRule(t, 1);
    Driver.Drag(At(t, percentRule, y), At(t, percentRule - 20, y));
    EXPECT_LT(t.GetCells(0, 0)->FBestWidth, -1);
    EXPECT_GT(t.GetCells(0, 0)->FBestWidth, -40);
    EXPECT_EQ(t.GetCells(0, 1)->FBestWidth, -60);
}

TEST_F(TableMouseTest, DraggingARowRuleSetsTheRowsHeightInOneStep)
{
    auto& t = Insert(3, 2);
    const float h0 = t.GetFormattingInfo()->RowHeights[0];
    const float rule = HorizontalRule(t, 1);
    const float x = t.GetFormattingInfo()->ColStarts[0] + 10;
    Driver.Drag(At(t, x, rule), At(t, x, rule + 25));
    Editor->Format();
    EXPECT_NEAR(t.GetFormattingInfo()->RowHeights[0], h0 + 25, 1);
    EXPECT_GT(t.GetCells(0, 0)->FBestHeight, 0);
    EXPECT_EQ(t.GetCells(0, 1)->FBestHeight, t.GetCells(0, 0)->FBestHeight);
    EXPECT_EQ(t.GetCells(1, 0)->FBestHeight, 0);
    ASSERT_EQ(Editor->UndoAction(), qxutResize);
    Editor->Undo();
    EXPECT_EQ(t.GetCells(0, 0)->FBestHeight, 0);
    EXPECT_EQ(t.GetCells(0, 1)->FBestHeight, 0);
}

// A merged cell that ends in a resized row or column takes the change when no cell of its own does.
TEST_F(TableMouseTest, MergedCellsEndingInAResizedRowOrColumnTakeTheirShare)
{
    auto& t = Insert(2, 2);
    t.MergeCells(0, 0, 1, 2, true); // column 0 over both rows
    t.Changed();
    Editor->Format();
    t.ResizeRow(1, 40);
    EXPECT_EQ(t.GetCells(0, 0)->FBestHeight, 0); // the row has a cell of its own
    EXPECT_GT(t.GetCells(1, 1)->FBestHeight, 0);

    // Columns likewise, also for a percentage column.
    auto& wide = Insert(2, 3, 100);
    wide.MergeCells(0, 0, 2, 1, true); // columns 0 .. 1 of row 0
    wide.Changed();
    Editor->Format();
    const TQXHTMLLength before = wide.GetCells(0, 0)->FBestWidth;
    wide.ResizeCol(1, wide.GetFormattingInfo()->ColWidths[1] + 40, true);
    EXPECT_GT(wide.GetCells(0, 0)->FBestWidth, before);
    EXPECT_GT(wide.GetCells(1, 1)->FBestWidth, 100);
    EXPECT_EQ(wide.GetCells(1, 0)->FBestWidth, 100);
    Editor->Format();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            if (auto* cell = wide.GetCells(r, c))
                cell->FBestWidth = -20;
    wide.Changed();
    Editor->Format();
    wide.ResizeCol(1, wide.GetFormattingInfo()->ColWidths[1], true);
    EXPECT_LT(wide.GetCells(1, 1)->FBestWidth, 0);
    EXPECT_EQ(wide.GetCells(0, 0)->FBestWidth, 0); // its column's own cells carry the percentage

    auto& alone = Insert(2, 1);
    alone.MergeCells(0, 0, 1, 2, true);
    alone.Changed();
    Editor->Format();
    alone.ResizeRow(1, 40);
    EXPECT_GT(alone.GetCells(0, 0)->FBestHeight, 0);
}

TEST_F(TableMouseTest, CursorsOverRulesAndBorders)
{
    auto& t = Insert(2, 3);
    const float midY = t.GetFormattingInfo()->RowStarts[0] + t.GetFormattingInfo()->RowHeights[0] / 2;
    const float midX = t.GetFormattingInfo()->ColStarts[1] + t.GetFormattingInfo()->ColWidths[1] / 2;
    struct Case {
        float x, y;
        fw::TCursor cursor;
    };
    const Case cases[] = {
        {VerticalRule(t, 1), midY, fw::crHSplit},
        {VerticalRule(t, 3), midY, fw::crHSplit},
        {HorizontalRule(t, 1), 0, fw::crVSplit},
        {1, midY, fw::crUpArrow},
        {midX, 1, fw::crUpArrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        Driver.MoveTo(At(t, c.x, c.y == 0 ? HorizontalRule(t, 1) : c.y));
        EXPECT_EQ(Cursor(), c.cursor);
    }
    // Without sizing and selection the rules are plain table.
    t.SetOptions({qxtoEditing});
    Driver.MoveTo(At(t, VerticalRule(t, 1), midY));
    EXPECT_EQ(Cursor(), fw::crArrow);
}

TEST_F(TableMouseTest, APressOnABorderSelectsItsColumnOrRow)
{
    auto& t = Insert(3, 3);
    Driver.Click(At(t, t.GetFormattingInfo()->ColStarts[2] + 10, 1));
    EXPECT_EQ(Marks(t), "001/001/001");
    EXPECT_EQ(Data().PartialSelectedItem(), &t);
    EXPECT_TRUE(t.PartiallySelected());

    Driver.Click(At(t, 1, t.GetFormattingInfo()->RowStarts[1] + 5));
    EXPECT_EQ(Marks(t), "000/111/000");
    int top = 0, left = 0, colSpan = 0, rowSpan = 0;
    ASSERT_TRUE(t.GetNormalizedSelectionBounds(false, top, left, colSpan, rowSpan));
    EXPECT_EQ(top, 1);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(colSpan, 3);
    EXPECT_EQ(rowSpan, 1);

    // The document giving its selection to the text drops the cells'.
    Editor->SetSelectionBounds(0, 1, 0, 1);
    EXPECT_FALSE(t.PartiallySelected());
    EXPECT_EQ(Marks(t), "000/000/000");
}

TEST_F(TableMouseTest, OnlyDocumentsThatThePointerReachedMakeAPointerState)
{
    auto& t = Insert(3, 3);
    Driver.MoveTo(InCell(t, 1, 1));
    PumpUntilIdle(Host);
    // A state never made reads as the one shared set of defaults.
    const auto* defaults = &t.GetCells(0, 0)->PointerState();
    EXPECT_NE(&Data().PointerState(), defaults) << "the editor's document was moved over";
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE((r == 1 && c == 1) || &t.GetCells(r, c)->PointerState() == defaults) << r << "," << c;
    EXPECT_EQ(t.GetCells(2, 2)->PointerState().LastDIMovedAbove, -1);
}

TEST_F(TableMouseTest, AHintHandlerThatClearsTheCellsHintGetsTheHintAsAsked)
{
    auto& t = Insert(1, 2);
    auto* cell = t.GetCells(0, 0);
    // Longer than a string holds in itself, so that its text lives in a block of its own.
    const TQXUnicodeString hint = u"the hint of the first cell, as the cell had it";
    cell->SetHint(hint);
    Editor->OnItemHint = [&](fw::TObject*, TCustomQXData*, int, TQXUnicodeString&) { cell->SetHint({}); };
    EXPECT_EQ(cell->GetItemHint(cell, 0, {}), hint);
    EXPECT_EQ(cell->Hint(), u"");
}

TEST_F(TableMouseTest, AClickInACellOpensItsEditorWithTheCaretAtTheClick)
{
    auto& t = Insert(2, 2);
    TableFixture::SetText(*t.GetCells(1, 1), u"abcdefghij");
    t.Changed();
    Editor->Format();
    auto caret = [&] {
        int row = -1, col = -1;
        auto* editor = t.GetEditedCell(row, col);
        EXPECT_NE(editor, nullptr);
        EXPECT_EQ(row, 1);
        EXPECT_EQ(col, 1);
        int startNo = -1, startOffs = 0, endNo = -1, endOffs = 0;
        if (editor)
            editor->EditData()->GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, true);
        EXPECT_EQ(startOffs, endOffs);
        return startOffs;
    };
    const auto* cell = t.GetCells(1, 1);
    Driver.Click(At(t, cell->FLeft + 2, cell->FTop + cell->FHeight / 2));
    EXPECT_EQ(caret(), 1);
    EXPECT_EQ(t.ChosenRow(), 1);
    EXPECT_EQ(t.ChosenCol(), 1);
    Host.Advance(1000);
    Driver.Click(At(t, cell->FLeft + cell->FWidth - 5, cell->FTop + cell->FHeight / 2));
    EXPECT_EQ(caret(), 11);
    Host.Advance(1000);

    // In the middle of the text, in the open editor and in a fresh one.
    int row = -1, col = -1;
    auto* editor = t.GetEditedCell(row, col);
    ASSERT_NE(editor, nullptr);
    const TQXDrawLineInfo* line = editor->EditData()->DrawItems[0];
    const fw::TPointF middle = editor->LocalToAbsolute(
        editor->DocumentToClient({line->Left + line->Width / 2, line->Top + line->Height / 2}));
    Driver.Click(middle);
    const int inMiddle = caret();
    EXPECT_NEAR(inMiddle, 6, 1);
    Host.Advance(1000);
    Driver.Click(InCell(t, 0, 0));
    Host.Advance(1000);
    Driver.Click(middle);
    EXPECT_EQ(caret(), inMiddle);
    PumpUntilIdle(Host);
}

TEST_F(TableMouseTest, ADragAcrossCellsSelectsThem)
{
    auto& t = Insert(3, 3);
    Driver.Drag(InCell(t, 0, 0), InCell(t, 1, 1));
    PumpUntilIdle(Host);
    EXPECT_EQ(Marks(t), "110/110/000");
    int row = -1, col = -1;
    EXPECT_EQ(t.GetEditedCell(row, col), nullptr);
    EXPECT_FALSE(t.MakingSelection());

    // A right press on a selected cell keeps the selection, for a context menu on it.
    Host.Advance(1000);
    Driver.Click(InCell(t, 1, 1), fw::mbRight);
    EXPECT_EQ(Marks(t), "110/110/000");
    EXPECT_EQ(t.GetEditedCell(row, col), nullptr);
    Host.Advance(1000);

    // Back into the start cell the drag leaves a text selection in its editor.
    Driver.Drag(InCell(t, 2, 2), InCell(t, 2, 2));
    PumpUntilIdle(Host);
    EXPECT_EQ(Marks(t), "000/000/000");
}

// The button went up where the editor did not see it: the next move without the button ends the drag as
// the release would have, with the cells selected and the editor closed.
TEST_F(TableMouseTest, AMoveAfterAnUnseenReleaseEndsTheCellSelection)
{
    auto& t = Insert(3, 3);
    Driver.MouseDown(InCell(t, 0, 0));
    Driver.MoveTo(InCell(t, 1, 1));
    int row = -1, col = -1;
    auto* editor = dynamic_cast<TQXTableInplaceEdit*>(t.GetEditedCell(row, col));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(t.MakingSelection());
    const fw::TPointF at = editor->AbsoluteToLocal(InCell(t, 1, 1));
    editor->MouseMove({}, at.X, at.Y);
    PumpUntilIdle(Host);
    EXPECT_FALSE(t.MakingSelection());
    EXPECT_EQ(Marks(t), "110/110/000");
    EXPECT_EQ(t.GetEditedCell(row, col), nullptr);
    Driver.MouseUp(InCell(t, 1, 1));
}

TEST_F(TableMouseTest, ADragMarksAMergedCellThatReachesIntoTheSelectionFromOutside)
{
    // Cell (1, 0) spans columns 0 and 1, cell (0, 3) the whole last column. A drag from (3, 1) to (0, 3)
    // selects columns 1 to 3, which (1, 0) reaches into.
    auto& t = Insert(4, 4);
    t.MergeCells(1, 0, 2, 1, true);
    t.MergeCells(0, 3, 1, 4, true);
    Editor->Format();
    Driver.Drag(InCell(t, 3, 1), InCell(t, 0, 3));
    PumpUntilIdle(Host);
    EXPECT_EQ(Marks(t), "0111/1-1-/011-/011-");
    EXPECT_TRUE(t.IsCellSelected(1, 0));
}

TEST_F(TableMouseTest, AHostThatClearsTheDocumentAsTheMouseClosesTheCellEditor)
{
    // The host clears the document when a cell's editing ends; the table that the mouse was on is gone then.
    struct Case {
        const char* name;
        std::function<void(TQXTableItemInfo&)> act;
    };
    const Case cases[] = {
        {"a middle press in another cell", [&](TQXTableItemInfo& t) { Driver.Click(InCell(t, 1, 1), fw::mbMiddle); }},
        {"a press in another cell", [&](TQXTableItemInfo& t) { Driver.Click(InCell(t, 1, 1)); }},
        {"a press on the top border",
            [&](TQXTableItemInfo& t) { Driver.Click(At(t, t.GetFormattingInfo()->ColStarts[1] + 10, 1)); }},
        {"deselecting", [](TQXTableItemInfo& t) { t.Deselect(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data().Clear();
        auto& t = Insert(2, 2);
        fw::Weak<TQXTableItemInfo> alive(&t);
        t.EditCell(0, 0);
        bool cleared = false;
        t.OnCellEndEdit = [&](TQXTableItemInfo*, int, int, bool clearing) {
            if (!clearing && !std::exchange(cleared, true))
                Editor->Clear();
        };
        Host.Advance(1000);
        c.act(t);
        PumpUntilIdle(Host);
        EXPECT_TRUE(cleared);
        EXPECT_FALSE(alive);
    }
}

TEST_F(TableMouseTest, ShiftArrowsSelectCellsAndBackAtTheStartTheEditorReturns)
{
    auto& t = Insert(2, 4);
    Driver.Click(InCell(t, 0, 0));
    int row = -1, col = -1;
    auto* editor = t.GetEditedCell(row, col);
    ASSERT_NE(editor, nullptr);
    editor->EditData()->SetSelectionBounds(0, 4, 0, 4); // the end of "0,0"
    for (int i = 0; i < 3; ++i) {
        Driver.Press(vk::Right, {ssShift});
        PumpUntilIdle(Host);
    }
    EXPECT_EQ(t.GetEditedCell(row, col), nullptr);
    EXPECT_EQ(Marks(t), "1111/0000");
    for (int i = 0; i < 3; ++i) {
        Driver.Press(vk::Left, {ssShift});
        PumpUntilIdle(Host);
    }
    editor = t.GetEditedCell(row, col);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 0);
    EXPECT_FALSE(t.PartiallySelected());
    EXPECT_EQ(Marks(t), "0000/0000");
    int startNo = -1, startOffs = 0, endNo = -1, endOffs = 0;
    editor->EditData()->GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, true);
    EXPECT_EQ(startOffs, 4);
    EXPECT_EQ(endOffs, 4);
}

TEST_F(TableMouseTest, TabMovesThroughTheCellsAndAppendsARowAfterTheLast)
{
    auto& t = Insert(2, 2);
    t.GetCells(1, 1)->FBestHeight = 33;
    Driver.Click(InCell(t, 1, 0));
    Driver.Press(vk::Tab);
    PumpUntilIdle(Host);
    int row = -1, col = -1;
    ASSERT_NE(t.GetEditedCell(row, col), nullptr);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);

    Driver.Press(vk::Tab);
    PumpUntilIdle(Host);
    ASSERT_EQ(t.GetRowCount(), 3);
    EXPECT_TRUE(GridIsSound(t));
    ASSERT_NE(t.GetEditedCell(row, col), nullptr);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(t.GetCells(2, 1)->FBestHeight, 33); // the new row is like the old last one

    Driver.Press(vk::Tab, {ssShift});
    PumpUntilIdle(Host);
    ASSERT_NE(t.GetEditedCell(row, col), nullptr);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
}

TEST_F(TableMouseTest, TabInTheLastCellOfAProtectedParagraphAddsNoRow)
{
    auto& t = Insert(1, 1);
    t.ParaNo = 1; // a read-only paragraph
    int row = -1, col = -1;
    EXPECT_FALSE(t.GetCellTo(0, 0, qxcdNext, row, col, true, true));
    EXPECT_EQ(t.GetRowCount(), 1);
    EXPECT_EQ(Editor->UndoAction(), qxutNone);
}

TEST_F(TableMouseTest, TheCaretEntersTheCellOnItsSide)
{
    auto& t = Insert(2, 3);
    t.MergeCells(0, 0, 2, 1, true); // columns 0 .. 1 of row 0
    t.Changed();
    Editor->Format();
    auto edited = [&] {
        int row = -1, col = -1;
        auto* editor = t.GetEditedCell(row, col);
        int startNo = -1, startOffs = -1, endNo = -1, endOffs = -1;
        if (editor)
            editor->EditData()->GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, true);
        return std::to_string(row) + "," + std::to_string(col) + ":" + std::to_string(startOffs);
    };
    const float col0 = t.GetFormattingInfo()->ColStarts[0] + 1;
    const float col1 = t.GetFormattingInfo()->ColStarts[1] + 1;
    struct Case {
        TQXEnterDirection from;
        float x;
        const char* edited;
    };
    const Case cases[] = {
        {qxedLeft, 0, "0,0:1"},
        {qxedRight, 0, "1,2:4"},
        {qxedTop, col0, "0,0:1"},
        // In the merged cell the x counts from its own column start: past the text.
        {qxedTop, col1, "0,0:4"},
        {qxedBottom, col1, "1,1:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        t.DestroyInplace(true);
        EXPECT_TRUE(t.EnterItem(c.from, c.x));
        EXPECT_EQ(edited(), c.edited);
    }
    t.DestroyInplace(true);
    EXPECT_FALSE(t.EnterItem(qxedTop, t.GetFormattingInfo()->FWidth + 50));
    t.SetOptions(t.Options() - qxtoEditing);
    EXPECT_FALSE(t.EnterItem(qxedLeft, 0));

    // A table whose columns are all gone has no cell to enter.
    t.SetOptions(t.Options() + qxtoEditing);
    t.DeleteCols(0, t.GetColCount(), false, false);
    ASSERT_EQ(t.GetColCount(), 0);
    EXPECT_FALSE(t.EnterItem(qxedLeft, 0));
    EXPECT_FALSE(t.EnterItem(qxedRight, 0));
}

TEST_F(TableMouseTest, TheArrowKeysCarryTheCaretIntoTheTable)
{
    auto& t = Insert(2, 2);
    Editor->SetSelectionBounds(0, 4, 0, 4); // in "before", above the first column
    Driver.Press(vk::Down);
    int row = -1, col = -1;
    ASSERT_NE(t.GetEditedCell(row, col), nullptr);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 0);
    // Left at the start of the first cell leaves the table before it.
    Driver.Press(vk::Home);
    Driver.Press(vk::Left);
    PumpUntilIdle(Host);
    EXPECT_EQ(t.GetEditedCell(row, col), nullptr);
    int startNo = -1, startOffs = -1, endNo = -1, endOffs = -1;
    Data().GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, true);
    EXPECT_EQ(startNo, 1);
    EXPECT_EQ(startOffs, 0);
}

// Arrows past a cell's edge open the neighbouring cell, or put the caret beside the table where the edge is
// the table's: merged cells reach that edge from inside.
TEST_F(TableMouseTest, ArrowsLeaveTheTableOnlyAtItsOuterEdges)
{
    // Cell (0, 0) spans both rows, cell (1, 1) the last two columns.
    auto& t = Insert(2, 3);
    t.MergeCells(0, 0, 1, 2, true);
    t.MergeCells(1, 1, 2, 1, true);
    TableFixture::SetText(*t.GetCells(0, 0), u"A"); // one line each
    TableFixture::SetText(*t.GetCells(1, 1), u"B");
    t.Changed();
    Editor->Format();
    struct Case {
        int row;
        int col;
        std::uint16_t home; ///< Home or End first, to stand at the edge of the cell's text.
        std::uint16_t key;
        const char* after; ///< The cell edited then, or "before" or "after" the table.
    };
    const Case cases[] = {
        {0, 0, vk::Home, vk::Left, "before"},
        {0, 0, vk::End, vk::Down, "after"},
        {0, 1, vk::Home, vk::Up, "before"},
        {0, 2, vk::End, vk::Right, "1,1"}, // on into the next row
        {1, 1, vk::End, vk::Right, "after"},
        {1, 1, vk::End, vk::Down, "after"},
        {0, 1, vk::End, vk::Down, "1,1"},
        {0, 1, vk::End, vk::Right, "0,2"},
        {1, 1, vk::Home, vk::Left, "0,0"},
        {1, 1, vk::Home, vk::Up, "0,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        t.DestroyInplace(true);
        t.EditCell(c.row, c.col);
        Driver.Press(c.home);
        Driver.Press(c.key);
        PumpUntilIdle(Host);
        int row = -1, col = -1;
        std::string after;
        if (t.GetEditedCell(row, col)) {
            after = std::to_string(row) + "," + std::to_string(col);
        } else {
            int startNo = -1, startOffs = -1, endNo = -1, endOffs = -1;
            Data().GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, true);
            after = startNo != 1 || endOffs != startOffs ? "elsewhere" : startOffs == 0 ? "before" : "after";
        }
        EXPECT_EQ(after, c.after);
    }
}

// Up and Down through cells keep the caret's x: the caret's own when nothing is remembered, the remembered
// one past a shorter line, into the last line of the cell above and the first line of the cell below.
TEST_F(TableMouseTest, UpAndDownThroughCellsKeepTheCaretsX)
{
    auto& t = Insert(3, 1);
    TQXTableCellData& top = *t.GetCells(0, 0);
    top.Clear();
    top.AddNL(u"abcdefgh", 0, 0);
    top.AddNL(u"abcdefgh", 0, 0);
    TableFixture::SetText(*t.GetCells(1, 0), u"ab");
    TableFixture::SetText(*t.GetCells(2, 0), u"abcdefgh");
    t.Changed();
    Editor->Format();
    auto caret = [&] {
        int row = -1, col = -1;
        auto* editor = t.GetEditedCell(row, col);
        if (!editor)
            return std::string("closed");
        int startNo = -1, startOffs = -1, endNo = -1, endOffs = -1;
        editor->EditData()->GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, true);
        return std::to_string(row) + ":" + std::to_string(startNo) + "," + std::to_string(startOffs);
    };
    t.EditCell(2, 0);
    int row = -1, col = -1;
    t.GetEditedCell(row, col)->EditData()->SetSelectionBounds(0, 7, 0, 7); // after "abcdef"
    const std::pair<std::uint16_t, const char*> steps[] = {
        {vk::Up, "1:0,3"}, // the end of "ab"
        {vk::Up, "0:1,7"},
        {vk::Up, "0:0,7"},
        {vk::Down, "0:1,7"},
        {vk::Down, "1:0,3"},
        {vk::Down, "2:0,7"},
    };
    for (const auto& [key, expected] : steps) {
        SCOPED_TRACE(expected);
        Driver.Press(key);
        PumpUntilIdle(Host);
        EXPECT_EQ(caret(), expected);
    }
}

// Shift with an arrow at the edge of a cell's text closes its editor and selects the cell and its neighbour.
TEST_F(TableMouseTest, ShiftArrowsAtTheEdgeOfACellsTextSelectCells)
{
    auto& t = Insert(3, 2);
    struct Case {
        std::uint16_t key;
        const char* marks;
    };
    const Case cases[] = {
        {vk::Up, "01/01/00"},
        {vk::Down, "00/01/01"},
        {vk::Left, "00/11/00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        t.DestroyInplace(true);
        t.Deselect();
        t.EditCell(1, 1);
        Driver.Press(c.key == vk::Down ? vk::End : vk::Home);
        Driver.Press(c.key, {ssShift});
        PumpUntilIdle(Host);
        int row = -1, col = -1;
        EXPECT_EQ(t.GetEditedCell(row, col), nullptr);
        EXPECT_EQ(Marks(t), c.marks);
    }
}

TEST_F(TableMouseTest, WithoutCellSelectionTheKeysAndTheMouseSelectNoCells)
{
    auto& t = Insert(2, 3);
    t.SetOptions(t.Options() + qxtoNoCellSelect);
    Driver.Click(InCell(t, 0, 0));
    int row = -1, col = -1;
    auto* editor = t.GetEditedCell(row, col);
    ASSERT_NE(editor, nullptr);
    editor->EditData()->SetSelectionBounds(0, 4, 0, 4);
    Driver.Press(vk::Right, {ssShift});
    PumpUntilIdle(Host);
    EXPECT_EQ(t.GetEditedCell(row, col), nullptr); // the editor closes all the same
    EXPECT_FALSE(t.PartiallySelected());
    Host.Advance(1000);
    Driver.Drag(InCell(t, 0, 0), InCell(t, 1, 2));
    PumpUntilIdle(Host);
    EXPECT_EQ(Marks(t), "000/000");
}

// A viewer's table cannot be edited: a press selects cells at once, and the cell becomes the chosen one.
TEST_F(TableMouseTest, InAViewerADragSelectsCells)
{
    auto* viewer = Form->AddChild(fw::Make<TFolian>());
    viewer->SetBounds(0, 0, 400, 300);
    viewer->SetStyle(Style.get());
    viewer->AddNL(u"before", 0, 0);
    auto table = fw::Make<TQXTableItemInfo>(3, 3, viewer->QXData());
    auto* t = table.get();
    viewer->AddItem({}, std::move(table));
    viewer->Format();
    Editor->SetVisible(false);
    auto at = [&](int r, int c) {
        const TQXDrawLineInfo* dli = viewer->QXData()->DrawItems[t->DrawItemNo];
        const auto* cell = t->GetCells(r, c);
        const fw::TPointF client = viewer->DocumentToClient({dli->Left + cell->FLeft + cell->FWidth / 2,
            viewer->QXData()->GetTransformedDItemTop(t->DrawItemNo) + cell->FTop + cell->FHeight / 2});
        return viewer->LocalToAbsolute(client);
    };
    Driver.Drag(at(2, 2), at(1, 1));
    EXPECT_EQ(Marks(*t), "000/011/011");
    EXPECT_FALSE(t->MakingSelection());
    EXPECT_EQ(viewer->QXData()->GetChosenQXData(), nullptr); // several cells: none holds the caret
    int row = 0, col = 0, rowOffs = 0, colOffs = 0;
    ASSERT_TRUE(t->GetSelectionBounds(row, col, rowOffs, colOffs));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(rowOffs, -1);
    EXPECT_EQ(colOffs, -1);
}

TEST_F(TableMouseTest, SelectedCellsAreDrawnSelected)
{
    auto& t = Insert(2, 3);
    Driver.Drag(InCell(t, 0, 1), InCell(t, 1, 2));
    PumpUntilIdle(Host);
    ASSERT_EQ(Marks(t), "011/011");
    // Over the normal background, and in place of it.
    for (TQXOpacity opacity : {Style->SelOpacity(), TQXOpacity(100000)}) {
        SCOPED_TRACE(opacity);
        Style->SetSelOpacity(opacity);
        const fw::TBitmap shot = Host.Render(*Form);
        if (const char* dir = std::getenv("FOLIAN_TEST_SHOTS"))
            shot.SaveToFile(std::string(dir) + "/table-selection-" + std::to_string(opacity) + ".png", "png");
        // Right in each cell, clear of its text.
        auto pixel = [&](int r, int c) {
            const auto* cell = t.GetCells(r, c);
            const fw::TPointF p = At(t, cell->FLeft + cell->FWidth - 6, cell->FTop + cell->FHeight / 2);
            return shot.Pixel(static_cast<int>(p.X), static_cast<int>(p.Y));
        };
        EXPECT_EQ(pixel(0, 1), pixel(1, 2));
        EXPECT_NE(pixel(0, 1), pixel(0, 0));
        EXPECT_EQ(pixel(0, 0), pixel(1, 0));
        if (opacity == 100000) {
            EXPECT_EQ(pixel(0, 1) | 0xFF000000, Style->GetSelectionColor(false, true) | 0xFF000000);
        }
    }
}

TEST_F(TableMouseTest, ShiftArrowsMoveTheEndOfASelectionWithinTheTable)
{
    auto& t = Insert(2, 3);
    Driver.Click(At(t, t.GetFormattingInfo()->ColStarts[0] + 10, 1)); // the first column
    ASSERT_EQ(Marks(t), "100/100");
    struct Step {
        std::uint16_t key;
        const char* marks;
    };
    const Step steps[] = {
        {vk::Right, "110/110"}, {vk::Right, "111/111"}, {vk::Right, "111/111"}, // the edge
        {vk::Up, "111/000"}, {vk::Up, "111/000"}, {vk::Left, "110/000"},
        {vk::Left, "100/000"}, // back at the start, without a cell editor to return to
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(&step - steps);
        Driver.Press(step.key, {ssShift});
        EXPECT_EQ(Marks(t), step.marks);
    }
    EXPECT_TRUE(t.PartiallySelected());
    int row = -1, col = -1;
    EXPECT_EQ(t.GetEditedCell(row, col), nullptr);
}

// A cell editor closed by a keyboard selection is forgotten when the selection goes, so that a later rule drag
// opens no editor over whatever the grid then holds.
TEST_F(TableMouseTest, DeselectingForgetsTheClosedCellEditor)
{
    auto& t = Insert(2, 3);
    Driver.Click(InCell(t, 0, 1));
    int row = -1, col = -1;
    auto* editor = t.GetEditedCell(row, col);
    ASSERT_NE(editor, nullptr);
    editor->EditData()->SetSelectionBounds(0, 4, 0, 4);
    Driver.Press(vk::Right, {ssShift});
    PumpUntilIdle(Host);
    ASSERT_TRUE(t.PartiallySelected());
    EXPECT_TRUE(t.StoredInplace().Stored);
    Editor->SetSelectionBounds(0, 1, 0, 1);
    EXPECT_FALSE(t.PartiallySelected());
    EXPECT_FALSE(t.StoredInplace().Stored);
    t.MergeCells(0, 0, 3, 1, true); // (0, 1) is covered now
    t.Changed();
    Editor->Format();
    const float rule = HorizontalRule(t, 1);
    Host.Advance(1000);
    Driver.Drag(At(t, 20, rule), At(t, 20, rule + 10));
    EXPECT_EQ(t.GetEditedCell(row, col), nullptr);
    EXPECT_TRUE(GridIsSound(t));
}

TEST_F(TableMouseTest, TheEditorHearsOfResizedRowsAndColumns)
{
    auto& t = Insert(2, 2, 100);
    std::vector<std::pair<int, int>> heard;
    Editor->OnItemResize = [&](fw::TObject* sender, TCustomQXFormattedData* data, int itemNo, int val1, int val2) {
        EXPECT_EQ(sender, Editor);
        EXPECT_EQ(data, &Data());
        EXPECT_EQ(itemNo, 1);
        heard.emplace_back(val1, val2);
    };
    t.ResizeCol(1, 80, false);
    Editor->Format();
    t.ResizeRow(0, 40);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1, 1}, {0, 0}}));
}

TEST_F(TableMouseTest, TheEditedCellNumbersItsJumpsInItsEditor)
{
    auto* link = Style->TextStyles()->Items(5); // a hyperlink style
    ASSERT_TRUE(link->Jump);
    auto& t = Insert(1, 3);
    for (int c = 0; c < 3; ++c) {
        auto& cell = *t.GetCells(0, c);
        cell.Clear();
        cell.AddNL(u"a", 5, 0);
        cell.AddNL(u"b", 5, 0);
    }
    t.Changed();
    Editor->Format();
    Driver.Click(InCell(t, 0, 1));
    int row = -1, col = -1;
    auto* editor = t.GetEditedCell(row, col);
    ASSERT_NE(editor, nullptr);
    int next = 10;
    t.BuildJumps(next);
    EXPECT_EQ(next, 16);
    EXPECT_EQ(t.GetCells(0, 0)->GetItem(1)->JumpID + t.GetCells(0, 0)->FFirstJumpNo, 11);
    auto* inEditor = editor->EditData();
    EXPECT_EQ(inEditor->GetItem(0)->JumpID + inEditor->FFirstJumpNo, 12);
    EXPECT_EQ(t.GetCells(0, 2)->GetItem(0)->JumpID + t.GetCells(0, 2)->FFirstJumpNo, 14);
}

} // namespace
} // namespace folian
