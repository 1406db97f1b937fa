// Structural changes of a table in an editor: each operation is one undo step, undo gives back the grid as it
// was (the same cells with their items, spans and covered positions), redo makes the change again.

#include "TableFixture.h"
#include "editor/EditorFixture.h"

#include "graphics/fmxQXGrHandler.h"
#include "items/fmxQXMarker.h"
#include "tables/fmxQXTableUndo.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace folian {
namespace {

using testing::GridIsSound;
using testing::TableFixture;

// Each test works on a table that stands as item 1 of the editor's document and compares whole
// grids as text, so one string checks items, spans and covered slots together. Undo steps are
// counted relative to a number read beforehand, because building the starting state may leave
// steps of its own. ExpectUndoable carries the common cycle of edit, undo, redo and undo; tests
// that need to look inside a record, or at state the grid text does not show, drive the editor
// directly.
class TableUndoTest : public testing::EditorTest {
protected:
    /// A filled table of `rows` × `cols` after one paragraph, formatted in the editor.
    TQXTableItemInfo& Insert(int rows, int cols)
    {
        // This paragraph becomes item 0, which is why the tests find the table at item 1.
        Load({u"before"});
        auto table = fw::Make<TQXTableItemInfo>(rows, cols, &Data());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                TableFixture::SetText(*table->GetCells(r, c), TableFixture::Name(r, c));
        // Taken before the move, since the unique owner is empty afterwards. The document owns the
        // table, so the returned reference lasts as long as the item stays there.
        auto* raw = table.get();
        Editor->AddItem({}, std::move(table));
        Editor->Format();
        return *raw;
    }

    // In the text a slash ends a row, a bar joins the items of one cell, and a dash is a slot
    // covered by a neighbour. A span is written rows by columns, so [4x1] is four rows high and
    // one column wide. An empty cell leaves nothing between its separators.
    static std::string Grid(TQXTableItemInfo& table) { return TableFixture::Grid(table); }

    /// Runs `edit`, one table operation, then undoes, redoes and undoes it, checking the grid each time.
    void ExpectUndoable(
        TQXTableItemInfo& table, TQXUndoType kind, const std::function<void()>& edit, const std::string& after)
    {
        // Read before the edit, so a merge made earlier belongs to the state that undo must return
        // to.
        const std::string before = Grid(table);
        const int steps = Data().UndoList->Count();
        edit();
        Editor->Format();
        // A failed ASSERT leaves this helper but not the calling test, so the undo cycle is
        // skipped while the caller goes on.
        ASSERT_EQ(Grid(table), after);
        ASSERT_TRUE(GridIsSound(table));
        // An edit that recorded nothing, or split itself over two steps, fails here, before a
        // single Undo could give a misleading grid.
        ASSERT_EQ(Data().UndoList->Count(), steps + 1);
        EXPECT_EQ(Editor->UndoAction(), kind);
        Editor->Undo();
        EXPECT_EQ(Grid(table), before);
        EXPECT_TRUE(GridIsSound(table));
        Editor->Redo();
        EXPECT_EQ(Grid(table), after);
        EXPECT_TRUE(GridIsSound(table));
        // The second undo works on records that redo has rebuilt, which the first one does not
        // exercise. It also leaves the edit undone but ready to redo, and callers may continue
        // with Redo.
        Editor->Undo();
        EXPECT_EQ(Grid(table), before);
        EXPECT_TRUE(GridIsSound(table));
    }
};

TEST_F(TableUndoTest, AnInsertedTableRecordsItsChanges)
{
    auto& table = Insert(2, 2);
    EXPECT_TRUE(table.State().Has(qxtsInserted));
    EXPECT_TRUE(table.IsInEditor());
    // A number of 0 or more is the table's place in the document and means that changes are
    // recorded; -1 means that they are not.
    EXPECT_EQ(table.GetEditorItemNoForUndo(), 1);

    // With no room for undo steps the same table, still in the editor, answers -1.
    Editor->SetUndoLimit(0);
    EXPECT_EQ(table.GetEditorItemNoForUndo(), -1);

    TableFixture f;
    // This table was built by the plain fixture and not added to the editor, so it has no undo
    // list to report to.
    auto loose = f.MakeFilled(2, 2);
    EXPECT_EQ(loose->GetEditorItemNoForUndo(), -1);
}

TEST_F(TableUndoTest, MergingGivesTheFourCellsBack)
{
    auto& table = Insert(3, 3);
    // The main cell collects the items of the four cells row by row, and the other three slots
    // stay in the grid as covered ones.
    const std::string merged = "0,0|0,1|1,0|1,1[2x2] - 0,2/- - 1,2/2,0 2,1 2,2";
    ExpectUndoable(
        table, qxutTableMerge, [&] { table.MergeCells(0, 0, 2, 2, false); }, merged);
    // ExpectUndoable ended with an undo, so this brings the merge back for the saving below.
    Editor->Redo();
    ASSERT_EQ(Grid(table), merged);

    // The redone merge is a document like any other, in both forms of the native format.
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        auto options = Editor->QXFOptions();
        binary ? options.Include(qxfoSaveBinary) : options.Exclude(qxfoSaveBinary);
        Editor->SetQXFOptions(options);
        fw::TMemoryStream stream;
        ASSERT_TRUE(Editor->SaveQXFToStream(stream, false));
        auto* copy = Form->AddChild(fw::Make<TFolianEdit>());
        copy->SetStyle(Style.get());
        // Saving leaves the position at the end of the stream, so loading must start again from
        // the beginning.
        stream.SetPosition(0);
        ASSERT_TRUE(copy->LoadQXFFromStream(stream));
        // The item order survives the round trip: the paragraph is item 0 and the table item 1.
        // The cast gives null if something else was loaded there.
        auto* loaded = dynamic_cast<TQXTableItemInfo*>(copy->EditData()->GetItem(1));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(Grid(*loaded), merged);
    }
}

TEST_F(TableUndoTest, MovingRowsIsRecordedAsTheMoveBack)
{
    auto& table = Insert(5, 1);
    // Rows 0 and 1 go below row 3. After they are taken out, rows 2 and 3 move up to 0 and 1, so
    // the moved block now starts at row 2.
    ASSERT_TRUE(table.MoveRows(0, 2, 3));
    EXPECT_EQ(Grid(table), "2,0/3,0/0,0/1,0/4,0");
    auto* step = Data().UndoList->Last();
    ASSERT_NE(step, nullptr);
    // The last record of the step is the move itself, whatever else the step may hold.
    auto* record = dynamic_cast<TQXUndoMovingRows*>(step->Items(step->Count() - 1));
    ASSERT_NE(record, nullptr);
    // The record holds the arguments of the reverse move: two rows from 2, where they now stand,
    // to 0, where they came from.
    EXPECT_EQ(record->FromRow, 2);
    EXPECT_EQ(record->RowCount, 2);
    EXPECT_EQ(record->ToRow, 0);
    Editor->Undo();
    EXPECT_EQ(Grid(table), "0,0/1,0/2,0/3,0/4,0");
    Editor->Redo();
    EXPECT_EQ(Grid(table), "2,0/3,0/0,0/1,0/4,0");

    // This moves a block upwards from the grid that the redo left, 2,0/3,0/0,0/1,0/4,0. Rows 3 and
    // 4 hold 1,0 and 4,0, and they land in front of the rest.
    ExpectUndoable(
        table, qxutTableMoveRows, [&] { table.MoveRows(3, 2, 0); }, "1,0/4,0/2,0/3,0/0,0");
}

TEST_F(TableUndoTest, StructuralChanges)
{
    struct Case {
        const char* name;
        TQXUndoType kind;
        std::function<void(TQXTableItemInfo&)> edit;
        std::string after;
        // A row of -1 means no merge. The column span comes before the row span, the reverse of
        // the order in the grid text.
        int mergeRow = -1, mergeCol = 0, mergeColSpan = 0, mergeRowSpan = 0; ///< A merge made first, when set.
    };
    // Extents of 0, 0 select the one cell at row and col. The values are captured by copy because
    // the returned function outlives this call.
    const auto split = [](int row, int col, int count) {
        return [=](TQXTableItemInfo& t) {
            t.Select(row, col, 0, 0);
            t.SplitSelectedCellsVertically(count);
        };
    };
    // Inserting two rows inside a span of two stretches it to four. Deleting the first row of a
    // span takes its items along and leaves an empty cell in the row below. A cell three columns
    // wide split in two becomes two columns and one, with the text in the first. Splitting a
    // single cell in three adds two columns, so its neighbours above and below widen to [1x3].
    // Unmerging leaves the four texts in the main cell and the other three cells empty.
    const Case cases[] = {
        {"insert rows under a spanning cell", qxutTableInsertRows,
            [](TQXTableItemInfo& t) { t.InsertRows(1, 2, 0, false); },
            "0,0|1,0[4x1] 0,1 0,2/-  /-  /- 1,1 1,2/2,0 2,1 2,2", 0, 0, 1, 2},
        {"insert columns copying a column", qxutTableInsertCols,
            [](TQXTableItemInfo& t) { t.InsertCols(1, 1, 1, false); }, "0,0  0,1 0,2/1,0  1,1 1,2/2,0  2,1 2,2"},
        {"delete rows through a spanning cell", qxutTableDeleteRows,
            [](TQXTableItemInfo& t) { t.DeleteRows(1, 1, true, false); }, "0,0 0,1 0,2/ 2,1 2,2", 1, 0, 1, 2},
        {"delete columns with covered slots", qxutTableDeleteCols,
            [](TQXTableItemInfo& t) { t.DeleteCols(1, 2, false, false); }, "0,0/1,0/2,0", 0, 1, 2, 2},
        {"split a wide cell", qxutTableSplit, split(0, 0, 2), "0,0|0,1|0,2[1x2] - /1,0 1,1 1,2/2,0 2,1 2,2", 0, 0, 3,
            1},
        {"split a cell into new columns", qxutTableSplit, split(1, 1, 3),
            "0,0 0,1[1x3] - - 0,2/1,0 1,1   1,2/2,0 2,1[1x3] - - 2,2"},
        {"unmerge", qxutTableSplit, [](TQXTableItemInfo& t) { t.UnmergeCells(0, 0, 2, 2, true, true); },
            "0,0|0,1|1,0|1,1  0,2/  1,2/2,0 2,1 2,2", 0, 0, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh table, so one edit does not shape the grid of the next.
        Data().Clear();
        auto& table = Insert(3, 3);
        if (c.mergeRow >= 0)
            table.MergeCells(c.mergeRow, c.mergeCol, c.mergeColSpan, c.mergeRowSpan, true);
        // The preparing merge is a step of its own, made before the helper counts, so undo goes
        // back to the merged grid and not to the plain one.
        ExpectUndoable(
            table, c.kind, [&] { c.edit(table); }, c.after);
    }
}

TEST_F(TableUndoTest, ASplitFiveColumnSpanGivesThreeAndTwo)
{
    auto& table = Insert(1, 5);
    table.MergeCells(0, 0, 5, 1, true);
    // Five columns do not divide evenly by two, so the first part takes the extra one: 3 + 2. The
    // text stays in the first part and the second is empty.
    ExpectUndoable(
        table, qxutTableSplit,
        [&] {
            table.Select(0, 0, 0, 0);
            table.SplitSelectedCellsVertically(2);
        },
        "0,0|0,1|0,2|0,3|0,4[1x3] - - [1x2] -");
}

TEST_F(TableUndoTest, WithoutRecordingNothingIsKept)
{
    auto& table = Insert(3, 3);
    Editor->SetUndoLimit(0);
    // Rows 0 and 1 go, leaving the old row 2 as row 0, so the merge below joins 2,0 and 2,1.
    table.DeleteRows(0, 2, false, false);
    table.MergeCells(0, 0, 2, 1, true);
    EXPECT_EQ(Grid(table), "2,0|2,1[1x2] - 2,2");
    EXPECT_TRUE(GridIsSound(table));
    EXPECT_EQ(Data().UndoList->Count(), 0);
}

// A list marker in rows or columns kept by a record is out of the document's list until they come back, and
// freeing the record with its cells leaves nothing freed in that list for the next numbering to reach.
TEST_F(TableUndoTest, ListMarkersOfDeletedRowsAndColumnsLeaveTheDocumentsList)
{
    // The first level of the first list style, which ApplyListStyle selects below with 0, 0.
    Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    const std::pair<TQXUndoType, std::function<void(TQXTableItemInfo&)>> cases[] = {
        {qxutTableDeleteRows, [](TQXTableItemInfo& t) { t.DeleteRows(1, 1, false, false); }},
        {qxutTableDeleteCols, [](TQXTableItemInfo& t) { t.DeleteCols(1, 1, false, false); }},
    };
    // Cell (1, 1) lies in both the deleted row 1 and the deleted column 1, so the same marker
    // serves both cases.
    for (const auto& [kind, edit] : cases) {
        SCOPED_TRACE(kind);
        Data().Clear();
        auto& table = Insert(2, 2);
        Editor->SetFocus();
        // The style is applied through the cell's inplace editor. That editor is closed before the
        // structural change, so the marker stands in the cell itself when it is deleted.
        table.EditCell(1, 1);
        Editor->ApplyListStyle(0, 0, 1, false, false);
        Editor->DestroyInplace();
        // The document may have no marker list at all, which counts as zero. The list is fetched
        // anew on each call because the edits can change it.
        auto markers = [&] { return Data().GetMarkers(false) ? Data().GetMarkers(false)->Count() : 0; };
        ASSERT_EQ(markers(), 1);
        edit(table);
        EXPECT_EQ(Editor->UndoAction(), kind);
        Editor->Format();
        EXPECT_EQ(markers(), 0);
        Editor->Undo();
        EXPECT_EQ(markers(), 1);
        Editor->Redo();
        EXPECT_EQ(markers(), 0);
        // After the redo the deleted cell and its marker live in the undo record, and clearing the
        // history frees them.
        Editor->ClearUndo();
        // Selects the first character of the paragraph at item 0, outside the table, so the next
        // marker goes to the document itself.
        Editor->SetSelectionBounds(0, 0, 0, 1);
        Editor->ApplyListStyle(0, 0, 1, false, false);
        // Applying a style numbers the list again. One marker means that the new one is there and
        // the freed one is not.
        EXPECT_EQ(markers(), 1);
    }
}

TEST_F(TableUndoTest, PropertySettersAreOneStepEach)
{
    auto& table = Insert(3, 3);
    // The baseline for the whole test: an undone step leaves the undo list, so the later counts
    // rise and fall around this number.
    const int steps = Data().UndoList->Count();
    const TQXStyleLength oldWidth = table.BorderWidth();
    table.SetBorderWidth(7);
    EXPECT_EQ(table.BorderWidth(), 7);
    ASSERT_EQ(Data().UndoList->Count(), steps + 1);
    EXPECT_EQ(Editor->UndoAction(), qxutTable);
    Editor->Undo();
    EXPECT_EQ(table.BorderWidth(), oldWidth);
    Editor->Redo();
    EXPECT_EQ(table.BorderWidth(), 7);

    // Both paddings in one step.
    table.SetCellPadding(4);
    ASSERT_EQ(Data().UndoList->Count(), steps + 2);
    // The horizontal and the vertical padding each have a record, both within the same step.
    EXPECT_EQ(Data().UndoList->Last()->Count(), 2);
    EXPECT_EQ(table.GetCellPadding(), 4);
    Editor->Undo();
    EXPECT_NE(table.CellHPadding(), 4);
    EXPECT_NE(table.CellVPadding(), 4);
    // Only the horizontal padding changes: its record still opens a step of its own.
    table.SetCellVPadding(4);
    table.SetCellPadding(4);
    // After the undo the list stood at steps + 1. The vertical setter adds one step and the
    // combined setter another.
    ASSERT_EQ(Data().UndoList->Count(), steps + 3);
    // The vertical padding is already 4, so the combined setter records the horizontal one alone.
    EXPECT_EQ(Data().UndoList->Last()->Count(), 1);
    // Two undos, one for each setter, take the list back to steps + 1.
    Editor->Undo();
    Editor->Undo();

    // Sides the cell already has record nothing.
    auto& sides = *table.GetCells(1, 1)->FVisibleBorders;
    table.SetCellVisibleBorders(sides.Left, sides.Top, sides.Right, sides.Bottom, 1, 1);
    EXPECT_EQ(Data().UndoList->Count(), steps + 1);
    table.SetCellVisibleBorders(false, true, true, true, 1, 1);
    EXPECT_FALSE(sides.Left);
    Editor->Undo();
    EXPECT_TRUE(sides.Left);

    // A row property asks for reformatting but not for the width test.
    table.SetRowVAlign(qxcBottom, 2);
    table.SetRowVAlign(qxcBottom, 2);
    // Of the two equal calls the second finds the value in place and records nothing, so the count
    // rises by one.
    ASSERT_EQ(Data().UndoList->Count(), steps + 2);
    auto* record = dynamic_cast<TQXUndoRowVAlign*>(Data().UndoList->Last()->First());
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->AffectSize);
    EXPECT_FALSE(record->AffectWidth);
    Editor->Undo();
    EXPECT_EQ(table.Rows()->Get(2)->FVAlign, qxcTop);
}

TEST_F(TableUndoTest, CellSettersActOnTheMainCell)
{
    auto& table = Insert(3, 3);
    // From here slots (0, 1), (1, 0) and (1, 1) are covered by the cell at (0, 0), and the setters
    // below are each given one of them.
    table.MergeCells(0, 0, 2, 2, true);
    auto* main = table.GetCells(0, 0);
    table.SetCellBestWidth(120, 1, 1);
    table.SetCellColor(0x80FFFFFF, 1, 0);
    table.SetCellHint(u"hint", 0, 1);
    EXPECT_EQ(main->FBestWidth, 120);
    EXPECT_EQ(main->FColor, fw::TAlphaColor(0x80FFFFFF));
    EXPECT_EQ(main->Hint(), u"hint");
    // Each setter made its own step, so three undos are needed, going back through hint, colour
    // and width.
    Editor->Undo();
    Editor->Undo();
    Editor->Undo();
    EXPECT_EQ(main->FBestWidth, 0);
    EXPECT_NE(main->FColor, fw::TAlphaColor(0x80FFFFFF));
    EXPECT_EQ(main->Hint(), u"");
    // Redo runs forwards: the width comes first and the colour second, which is why two calls
    // suffice for the check.
    Editor->Redo();
    Editor->Redo();
    EXPECT_EQ(main->FColor, fw::TAlphaColor(0x80FFFFFF));
}

TEST_F(TableUndoTest, CopiedAttributesDivideTheSizes)
{
    auto& table = Insert(3, 1);
    auto* source = table.GetCells(0, 0);
    // Written straight to the fields, so these values are part of the starting state and not of
    // the step under test.
    source->FBestHeight = 90;
    source->FBestWidth = 60;
    source->FColor = 0xFF112233;
    source->FIgnoreContentHeight = true;
    const int steps = Data().UndoList->Count();
    // Everything recorded until DoneUndo goes into one step, which is why two assignments raise
    // the count by one.
    table.InitUndo(qxutTableCell);
    // The width is divided by 2 and the height by 3, as for a cell split into two columns and
    // three rows: 60 / 2 = 30 and 90 / 3 = 30.
    table.AssignCellAttributes(-1, 1, 0, *source, true, 2, 3);
    // With false the sizes are left out, so the best height stays 0, while the colour and the
    // other attributes still come over.
    table.AssignCellAttributes(-1, 2, 0, *source, false, 1, 1);
    table.DoneUndo();
    EXPECT_EQ(table.GetCells(1, 0)->FBestHeight, 30);
    EXPECT_EQ(table.GetCells(1, 0)->FBestWidth, 30);
    EXPECT_EQ(table.GetCells(1, 0)->FColor, source->FColor);
    EXPECT_EQ(table.GetCells(2, 0)->FBestHeight, 0);
    EXPECT_EQ(table.GetCells(2, 0)->FColor, source->FColor);
    EXPECT_TRUE(table.GetCells(2, 0)->FIgnoreContentHeight);
    ASSERT_EQ(Data().UndoList->Count(), steps + 1);
    Editor->Undo();
    EXPECT_EQ(table.GetCells(1, 0)->FBestHeight, 0);
    EXPECT_NE(table.GetCells(2, 0)->FColor, source->FColor);
}

TEST_F(TableUndoTest, ACellPictureComesAndGoesWithUndo)
{
    auto& table = Insert(2, 2);
    auto picture = QXGraphicHandler().CreateBitmap(4, 4, false, 0xFFFF0000);
    table.SetCellBackgroundImage(picture.get(), 1, 1);
    auto* cell = table.GetCells(1, 1);
    ASSERT_NE(cell->GetBackgroundImage(), nullptr);
    EXPECT_EQ(Editor->UndoAction(), qxutTableCell);
    Editor->Undo();
    EXPECT_EQ(cell->GetBackgroundImage(), nullptr);
    // The cell had no background properties before the picture, and undo takes the whole object
    // away rather than leaving an empty one.
    EXPECT_EQ(cell->FBackgroundProperties, nullptr);
    // While the change is undone its picture waits in the redo record. OldGraphic is the graphic
    // to be swapped in next, here the newer one.
    auto* kept = dynamic_cast<TQXUndoModifyBackgroundImage*>(Data().RedoList->Last()->First());
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept->OldGraphic, nullptr);
    Editor->Redo();
    ASSERT_NE(cell->GetBackgroundImage(), nullptr);
    EXPECT_EQ(cell->GetBackgroundImage()->Width(), 4);
}

TEST_F(TableUndoTest, TheTablesOwnBackgroundComesAndGoesWithUndo)
{
    auto& table = Insert(2, 2);
    const int steps = Data().UndoList->Count();
    auto picture = QXGraphicHandler().CreateBitmap(4, 4, false, 0xFF00FF00);
    table.SetBackgroundImage(picture.get());
    ASSERT_NE(table.GetBackgroundImage(), nullptr);
    ASSERT_EQ(Data().UndoList->Count(), steps + 1);
    EXPECT_EQ(Editor->UndoAction(), qxutTable);
    Editor->Undo();
    EXPECT_EQ(table.GetBackgroundImage(), nullptr);
    Editor->Redo();
    ASSERT_NE(table.GetBackgroundImage(), nullptr);
    EXPECT_EQ(table.GetBackgroundImage()->Width(), 4);

    // The same picture object again is no change.
    table.SetBackgroundImage(table.GetBackgroundImage());
    // An extra record here would also discard nothing visible in the grid, so the count is the
    // check.
    EXPECT_EQ(Data().UndoList->Count(), steps + 1);

    auto* background = table.BackgroundProperties();
    const int oldOffset = background->HorizontalOffset();
    const bool oldVisible = background->Visible();
    background->SetHorizontalOffset(oldOffset + 25);
    background->SetVisible(!oldVisible);
    // The offset and the visibility are set on the properties object, not through the table, and
    // still give one step each on top of the picture's step.
    ASSERT_EQ(Data().UndoList->Count(), steps + 3);
    EXPECT_EQ(Editor->UndoAction(), qxutTable);
    Editor->Undo();
    Editor->Undo();
    EXPECT_EQ(background->HorizontalOffset(), oldOffset);
    EXPECT_EQ(background->Visible(), oldVisible);
    Editor->Redo();
    EXPECT_EQ(background->HorizontalOffset(), oldOffset + 25);
    // The picture's step and the redone offset are in the list; the visibility change still waits
    // for its redo.
    EXPECT_EQ(Data().UndoList->Count(), steps + 2);
}

TEST_F(TableUndoTest, CellsGoingIntoARecordTellTheirItems)
{
    auto& table = Insert(3, 1);
    TQXTableCellData* cell = table.GetCells(1, 0);
    // The nested table is created with the cell as its parent, so its link to the main document
    // runs through that cell.
    auto nestedOwned = fw::Make<TQXTableItemInfo>(1, 1, cell);
    TQXTableItemInfo* nested = nestedOwned.get();
    cell->AddItem(u"", std::move(nestedOwned));
    Editor->Format();
    std::vector<std::pair<TQXItemAction, TQXUnicodeString>> heard;
    // Set after the grid is built and filtered by the cell, so the list holds just what the row's
    // deletion reports for this cell.
    Editor->OnItemAction
        = [&](fw::TObject*, TQXItemAction action, TCustomQXItemInfo*, TQXUnicodeString& text, TCustomQXData* qxData) {
              if (qxData == cell)
                  heard.emplace_back(action, text);
          };

    table.DeleteRows(1, 1, false, false);
    // The items report in document order: first the text 1,0 and then the nested table, whose text
    // is empty.
    const std::vector<std::pair<TQXItemAction, TQXUnicodeString>> left{
        {qxiaMovingToUndoList, u"1,0"}, {qxiaMovingToUndoList, u""}};
    EXPECT_EQ(heard, left);
    EXPECT_EQ(nested->Rows()->FMainQXData, nullptr) << "the nested table left the document with its cell";

    Editor->Undo();
    // Undo puts back the same cell object and not a copy, so pointers taken before the deletion
    // are good again.
    EXPECT_EQ(table.GetCells(1, 0), cell);
    EXPECT_EQ(nested->Rows()->FMainQXData, cell) << "and came back with it";
    Editor->Redo();
    EXPECT_EQ(nested->Rows()->FMainQXData, nullptr);
    Editor->Undo();
    EXPECT_EQ(nested->Rows()->FMainQXData, cell);
    // The handler refers to local variables, and the editor outlives them, so it is detached
    // before the test returns.
    Editor->OnItemAction = nullptr;
}

TEST_F(TableUndoTest, ItemsAndControlsOfCellsInARecordReportToTheEditor)
{
    auto& table = Insert(2, 1);
    TQXTableCellData* cell = table.GetCells(1, 0);
    auto control = fw::Make<fw::TControl>();
    // Kept to recognise the control in the events after its ownership has passed to the cell.
    fw::TControl* raw = control.get();
    raw->SetBounds(0, 0, 20, 10);
    cell->AddControlEx(u"ctl", std::move(control), -1, qxvaBaseline);
    Editor->Format();
    std::vector<std::pair<TQXControlAction, int>> controls;
    Editor->OnControlAction = [&](fw::TObject*, TQXControlAction action, int itemNo, fw::TControl*& c) {
        if (c == raw)
            controls.emplace_back(action, itemNo);
    };
    int destroyed = 0;
    Editor->OnItemAction = [&](fw::TObject*, TQXItemAction action, TCustomQXItemInfo*, TQXUnicodeString&,
                               TCustomQXData*) { destroyed += action == qxiaDestroying; };

    table.DeleteRows(1, 1, false, false);
    ASSERT_EQ(table.GetRowCount(), 1);
    EXPECT_TRUE(controls.empty()) << "the control waits in the record";
    // Dropping the history frees the record, and with it the row, its text and its control.
    Editor->ClearUndo();
    // The control is no longer an item of the document when it dies, so it is reported with -1 and
    // an action of its own.
    EXPECT_EQ(controls, (std::vector<std::pair<TQXControlAction, int>>{{qxcaDestroyInUndoList, -1}}));
    EXPECT_EQ(destroyed, 2) << "the cell's text and its control";
    Editor->OnItemAction = nullptr;
    Editor->OnControlAction = nullptr;
}

} // namespace
} // namespace folian
