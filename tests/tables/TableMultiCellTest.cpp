// Style operations of the editor that reach the content of table cells: a cell selection, a table inside the
// document's selection, tables nested in cells, the host refusing a cell, and undo and redo of it all.

#include "TableFixture.h"
#include "editor/EditingFixture.h"

#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "tables/fmxQXTable.TemporalEditor.h"
#include "tables/fmxQXTableUndo.h"

#include <stdexcept>
#include <string>

namespace folian {
namespace {

using testing::TableFixture;

// Applies styles to tables with known cell texts and compares the outcome as compact strings of
// style numbers or texts. The helpers build a filled table, hand it to the document behind a
// paragraph and keep raw pointers to it and to a nested table. A test then selects cells or the
// whole document, applies a style, and looks at the cells and the undo list, often again after
// undo and redo. The raw pointers own nothing and serve only while the document holds the tables.
class TableMultiCellTest : public testing::EditingTest {
protected:
    TableMultiCellTest()
    {
        Style->TextStyles()->Add();
        // The new style is the last one at this moment, so its index is Count() - 1. The tests
        // recognise it by that number, not by its look.
        Bold = Style->TextStyles()->Count() - 1;
    }

    fw::Owned<TQXTableItemInfo> MakeFilled(int rows, int cols)
    {
        auto table = fw::Make<TQXTableItemInfo>(rows, cols, &Data());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                TableFixture::SetText(*table->GetCells(r, c), TableFixture::Name(r, c));
        return table;
    }

    /// A 3 × 3 table after one paragraph, with a 2 × 2 table after the text of cell (1, 1).
    TQXTableItemInfo& PlaceWithNested()
    {
        auto table = MakeFilled(3, 3);
        auto inner = MakeFilled(2, 2);
        // Taken before release() hands the nested table to the cell, since `inner` is empty
        // afterwards.
        Inner = inner.get();
        // Goes behind the text that the cell already holds. Item 0 of cell (1, 1) thus remains
        // text, and Styles() does not show the nested table, which needs its own check through
        // Inner.
        table->GetCells(1, 1)->AddItem({}, fw::Owned<TCustomQXItemInfo>(inner.release()));
        Editor->AddNL(u"before", 0, 0);
        auto* raw = table.get();
        Editor->AddItem({}, fw::Owned<TCustomQXItemInfo>(table.release()));
        Editor->Format();
        return *raw;
    }

    /// Each cell as the text style of its first item, rows separated by "/"; "-" where covered.
    static std::string Styles(const TQXTableItemInfo& table)
    {
        std::string result;
        for (int r = 0; r < table.GetRowCount(); ++r) {
            if (r > 0)
                result += '/';
            for (int c = 0; c < table.GetColCount(); ++c) {
                // A position covered by a merged cell gives null, so the pointer is tested before
                // it is read. A cell passed through here must hold at least one item.
                auto* cell = table.GetCells(r, c);
                result += cell ? std::to_string(cell->GetItem(0)->StyleNo) : "-";
            }
        }
        return result;
    }

    int Bold = 0;
    TQXTableItemInfo* Inner = nullptr;
};

TEST_F(TableMultiCellTest, ATextStyleReachesTheSelectedCellsAndATableInOneOfThem)
{
    auto& table = PlaceWithNested();
    // The last two arguments are offsets from the starting cell, not counts: rows 0 .. 1 and
    // columns 0 .. 1 make four cells, the last of which holds the nested table.
    table.Select(0, 0, 1, 1);
    const int steps = Data().UndoList->Count();
    ASSERT_TRUE(Editor->ApplyTextStyle(Bold));
    const std::string b = std::to_string(Bold);
    // If Bold were 5, this would be "550/550/000": two changed cells in each of the first two
    // rows, and the rest still in style 0.
    const std::string applied = b + b + "0/" + b + b + "0/000";
    EXPECT_EQ(Styles(table), applied);
    EXPECT_EQ(Styles(*Inner), b + b + "/" + b + b);
    ASSERT_EQ(Data().UndoList->Count(), steps + 1);
    EXPECT_EQ(Data().UndoList->CurrentUndoType(), qxutStyleNo);
    EXPECT_EQ(Data().UndoList->GroupModeCount, 0);

    // The table's record names the four cells in row order, one step each.
    auto* step = Data().UndoList->Last();
    // The step may hold records of other kinds too, so the loop looks for the first one of this
    // type and stops there.
    TQXUndoMultiCellsModify* record = nullptr;
    for (int i = 0; i < step->Count() && !record; ++i)
        record = dynamic_cast<TQXUndoMultiCellsModify*>(step->Items(i));
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->RowList.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        // The four cells fill two columns, so i = 2 stands for row 1, column 0 and i = 3 for row
        // 1, column 1.
        EXPECT_EQ(record->RowList.Get(i), i / 2);
        EXPECT_EQ(record->ColList.Get(i), i % 2);
        EXPECT_EQ(record->CountList.Get(i), 1);
    }

    // One undo has to take back the outer cells and the nested table together, as both belong to
    // the same step. Reading through Inner also relies on the nested table object staying the
    // same.
    Editor->Undo();
    EXPECT_EQ(Styles(table), "000/000/000");
    EXPECT_EQ(Styles(*Inner), "00/00");
    EXPECT_EQ(TableFixture::Texts(*table.GetCells(1, 1)), "1,1|");
    Editor->Redo();
    EXPECT_EQ(Styles(table), applied);
    EXPECT_EQ(Styles(*Inner), b + b + "/" + b + b);
    Editor->Undo();
    EXPECT_EQ(Styles(*Inner), "00/00");
}

TEST_F(TableMultiCellTest, AParagraphStyleOnASelectionWithTheWholeTableChangesEveryCell)
{
    auto& table = PlaceWithNested();
    // With a paragraph on either side, the table lies wholly inside the document's selection; no
    // cells are selected in the table itself.
    Editor->AddNL(u"after", 0, 0);
    Editor->Format();
    Editor->SelectAll();
    const int steps = Data().UndoList->Count();
    ASSERT_TRUE(Editor->ApplyParaStyle(2));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(table.GetCells(r, c)->GetItem(0)->ParaNo, 2) << r << "," << c;
    EXPECT_EQ(Inner->GetCells(1, 1)->GetItem(0)->ParaNo, 2);
    EXPECT_EQ(Data().UndoList->Count(), steps + 1);
    Editor->Undo();
    EXPECT_EQ(table.GetCells(2, 2)->GetItem(0)->ParaNo, 0);
    EXPECT_EQ(Inner->GetCells(1, 1)->GetItem(0)->ParaNo, 0);
}

TEST_F(TableMultiCellTest, TheHostRefusesACellAndAMergedCellCountsOnce)
{
    auto table = MakeFilled(2, 2);
    // The arguments are row, column, width in columns and height in rows: cell (0, 0) takes in (1,
    // 0), which leaves three cells in the grid.
    table->MergeCells(0, 0, 1, 2, true);
    auto* raw = table.get();
    Editor->AddNL(u"before", 0, 0);
    Editor->AddItem({}, fw::Owned<TCustomQXItemInfo>(table.release()));
    Editor->Format();
    int asked = 0;
    raw->OnCellEditing = [&](TQXTableItemInfo*, int row, int col, bool automatic, bool& allow) {
        EXPECT_TRUE(automatic);
        ++asked;
        allow = !(row == 1 && col == 1);
    };
    raw->Select(0, 0, 1, 1);
    ASSERT_TRUE(Editor->ApplyTextStyle(Bold));
    // The questions are for (0, 0), (0, 1) and (1, 1); the covered position (1, 0) raises none. A
    // refusal does not fail the call, which still answers true, and only the refused cell keeps
    // style 0.
    EXPECT_EQ(asked, 3);
    const std::string b = std::to_string(Bold);
    EXPECT_EQ(Styles(*raw), b + b + "/-0");
}

TEST_F(TableMultiCellTest, AnEarlierChangedCellMakesTheAnswer)
{
    auto& table = PlaceWithNested();
    // Set on the item directly, past the editor, so that (2, 2) already has the value to be
    // applied while (2, 0) and (2, 1) still need it.
    table.GetCells(2, 2)->GetItem(0)->ParaNo = 3;
    table.Select(2, 0, 0, 2);
    // The last cell has the paragraph style already.
    EXPECT_TRUE(table.ApplyToCells(qxscParaStyle, 3, true));
    EXPECT_EQ(table.GetCells(2, 0)->GetItem(0)->ParaNo, 3);
    // Now all three cells have style 3 and nothing changes. An answer taken from the last cell
    // alone would have been false in the first call as well.
    EXPECT_FALSE(table.ApplyToCells(qxscParaStyle, 3, true));
}

TEST_F(TableMultiCellTest, AFailingConversionLeavesTheItemsInTheirCellAndClosesTheGroup)
{
    auto& table = PlaceWithNested();
    int calls = 0;
    Editor->OnStyleConversion = [&](fw::TObject*, int, int, bool, int& newStyleNo) {
        // The first call converts and the second one throws, so the exception arrives when part of
        // the work is already done.
        if (++calls > 1)
            throw std::runtime_error("host");
        newStyleNo = 1;
    };
    table.Select(2, 0, 0, 2);
    EXPECT_THROW(Editor->ApplyStyleConversion(7, true), std::runtime_error);
    // Cuts out the last row, behind the last "/". All three texts must still be there, including
    // that of the cell whose conversion failed.
    EXPECT_EQ(TableFixture::Grid(table).substr(TableFixture::Grid(table).rfind('/') + 1), "2,0 2,1 2,2");
    EXPECT_EQ(Data().UndoList->GroupModeCount, 0);
}

TEST_F(TableMultiCellTest, WithoutEditingNothingIsApplied)
{
    auto& table = PlaceWithNested();
    table.SetOptions(table.Options() - qxtoEditing);
    table.Select(0, 0, 1, 1);
    EXPECT_FALSE(table.ApplyToCells(qxscTextStyle, Bold, true));
    EXPECT_FALSE(table.ApplyToCells(qxscTextStyle, Bold, false));
    EXPECT_EQ(Styles(table), "000/000/000");
}

TEST_F(TableMultiCellTest, ListMarkersInCellsLeaveTheDocumentsListWithTheTable)
{
    Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    auto& table = PlaceWithNested();
    Editor->SetFocus();
    table.EditCell(0, 0);
    // The request goes to the main editor, but the cell open for editing receives the marker. The
    // second request below reaches a cell of the nested table in the same way.
    Editor->ApplyListStyle(0, 0, 1, false, false);
    Inner->EditCell(1, 0);
    Editor->ApplyListStyle(0, 0, 1, false, false);
    Editor->DestroyInplace();
    ASSERT_NE(Data().GetMarkers(false), nullptr);
    ASSERT_EQ(Data().GetMarkers(false)->Count(), 2);
    // Removes the table with all its cells, so `table` and Inner may not be used from here on.
    // With no markers left, GetMarkers(false) gives null rather than an empty list.
    Data().Clear();
    EXPECT_EQ(Data().GetMarkers(false), nullptr);
    // Numbering a new list walks the document's list, which holds nothing freed.
    Editor->AddNL(u"a", 0, 0);
    Editor->Format();
    Editor->SelectAll();
    Editor->ApplyListStyle(0, 0, 1, false, false);
    ASSERT_NE(Data().GetMarkers(false), nullptr);
    EXPECT_GE(Data().GetMarkers(false)->Count(), 1);
}

TEST_F(TableMultiCellTest, TheTemporaryEditorIsANestedDocumentOfTheEditor)
{
    auto& table = PlaceWithNested();
    // Set before the temporary editor is created, which then has to report the same limit.
    Editor->SetUndoLimit(0);
    auto temporal = table.CreateTemporalEditor_();
    ASSERT_NE(temporal, nullptr);
    EXPECT_NE(dynamic_cast<TQXTableTemporalEditorData*>(temporal->EditData()), nullptr);
    EXPECT_EQ(temporal->EditData()->GetAbsoluteRootData(), &Data());
    EXPECT_EQ(temporal->EditData()->UndoList->QXData(), &Data());
    EXPECT_EQ(temporal->GetUndoLimit(), 0);
    EXPECT_FALSE(temporal->Visible());
    EXPECT_EQ(temporal->GetRootWordEnumThread(), nullptr);
    EXPECT_EQ(temporal->Style(), Style.get());
}

// A cell whose text is all hidden comes back as it went, with no line to type in added on the way, and the
// partial layout after the change and after its undo is the full one.
TEST_F(TableMultiCellTest, ACellOfHiddenTextGetsNoLineToTypeIn)
{
    Style->TextStyles()->Add()->Options = {qxteoHidden};
    const int hidden = Style->TextStyles()->Count() - 1;
    auto table = MakeFilled(1, 2);
    table->GetCells(0, 0)->Clear();
    table->GetCells(0, 0)->AddNL(u"h", hidden, 0);
    auto* raw = table.get();
    Editor->AddNL(u"before", 0, 0);
    Editor->AddItem({}, fw::Owned<TCustomQXItemInfo>(table.release()));
    Editor->Format();
    raw->Select(0, 0, 0, 1);
    for (const bool paragraphStyle : {true, false}) {
        SCOPED_TRACE(paragraphStyle ? "paragraph style" : "text style");
        ASSERT_TRUE(paragraphStyle ? Editor->ApplyParaStyle(2) : Editor->ApplyTextStyle(Bold));
        // Texts() puts "|" between items, so a line added to the cell would show up as a separator
        // beside the "h".
        EXPECT_EQ(TableFixture::Texts(*raw->GetCells(0, 0)), "h");
        testing::ExpectLayoutAsFull(*Editor, "after the change");
        Editor->Undo();
        EXPECT_EQ(TableFixture::Texts(*raw->GetCells(0, 0)), "h");
        EXPECT_EQ(raw->GetCells(0, 0)->GetItem(0)->StyleNo, hidden);
        testing::ExpectLayoutAsFull(*Editor, "after undo");
        // The next pass applies its style to selected cells, so the selection is made again after
        // the undo.
        raw->Select(0, 0, 0, 1);
    }
}

// A text style joins three runs of a cell that also holds a table of unwrapped text, which the style widens.
// Replaying the join in the temporary editor calls for a full reformat, which waits there: the step's caret is
// not placed through the cell's old lines, which name items that the join removed.
TEST_F(TableMultiCellTest, UndoAndRedoJoinRunsBesideATableThatWidens)
{
    // The large size makes the unwrapped line of the nested table wider as soon as the style
    // reaches it.
    Style->TextStyles()->Items(Bold)->SizeDouble = 40;
    auto table = MakeFilled(1, 2);
    TQXTableCellData& cell = *table->GetCells(0, 0);
    Style->ParaStyles()->Add()->Options = {qxpaoNoWrap};
    auto inner = MakeFilled(1, 1);
    inner->GetCells(0, 0)->Clear();
    inner->GetCells(0, 0)->AddNL(u"wwwwwwwwwwww", 0, Style->ParaStyles()->Count() - 1);
    cell.Clear();
    cell.AddItem({}, fw::Owned<TCustomQXItemInfo>(inner.release()));
    cell.AddNL(u"a", 0, 0);
    // Paragraph number -1 continues the paragraph of "a". This run has the style Bold from the
    // start, so once "a" and "c" get it too, the three neighbours are alike and become "abc".
    cell.AddNL(u"b", Bold, -1);
    cell.AddNL(u"c", 0, -1);
    auto* raw = table.get();
    Editor->AddNL(u"before", 0, 0);
    Editor->AddItem({}, fw::Owned<TCustomQXItemInfo>(table.release()));
    Editor->Format();
    raw->Select(0, 0, 0, 1);
    ASSERT_TRUE(Editor->ApplyTextStyle(Bold));
    // The empty part before "|" is the nested table, item 0 of the cell; the joined run is item 1.
    const std::string joined = "|abc";
    ASSERT_EQ(TableFixture::Texts(cell), joined);
    // The second round starts from a redone state, so it shows that redo leaves a step that can be
    // undone again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Editor->Undo();
        EXPECT_EQ(TableFixture::Texts(cell), "|a|b|c");
        Editor->Redo();
        EXPECT_EQ(TableFixture::Texts(cell), joined);
        EXPECT_EQ(cell.GetItem(1)->StyleNo, Bold);
    }
    testing::ExpectLayoutAsFull(*Editor, "after redo");
}

} // namespace
} // namespace folian
