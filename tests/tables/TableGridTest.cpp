// The grid: main cells, merging and its undo primitive, unmerging, inserting, deleting and moving rows and
// columns, splitting cells, and cells as sub-documents.

#include "TableFixture.h"

#include "foundation/fmxQXStr.h"

namespace folian {
namespace {

using testing::GridIsSound;
using testing::TableFixture;

// Spells the grid's first column as one string, a digit for each row. The cells are named "r,c",
// so the first character tells which row a cell came from, which holds while row numbers have one
// digit. Column 0 must hold a cell in each row, as a covered slot gives null.
std::string Order(const TQXTableRows& grid)
{
    std::string result;
    for (int r = 0; r < grid.Count(); ++r)
        result += TableFixture::Texts(*grid.Cell(r, 0)).substr(0, 1);
    return result;
}

TEST(TableGrid, MergingDrainsTheCellsInReadingOrderAndUndoGivesThemBack)
{
    TableFixture f;
    auto table = f.MakeGrid(3, 3);
    auto& rows = *table;
    ASSERT_TRUE(rows.CanMergeCells(0, 0, 2, 2, false));
    // The list leaves out the main cell, so a 2 × 2 area gives three items in reading order:
    // (0,1), (1,0) and (1,1).
    auto merged = rows.MakeMergeItems(0, 0, 2, 2);
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[2].Row, 1);
    EXPECT_EQ(merged[2].Col, 1);
    rows.Do_MergeCells(0, 0, 0, 2, 2, nullptr, &merged, false);
    auto* main = table->Cell(0, 0);
    EXPECT_EQ(TableFixture::Texts(*main), "0,0|0,1|1,0|1,1");
    EXPECT_EQ(main->FColSpan, 2);
    EXPECT_EQ(main->FRowSpan, 2);
    EXPECT_EQ(table->Cell(0, 1), nullptr);
    EXPECT_EQ(table->Cell(1, 0), nullptr);
    EXPECT_EQ(table->Cell(1, 1), nullptr);
    EXPECT_TRUE(GridIsSound(*table));

    // The undo puts the listed cells back into their slots with their own content, and the list
    // ends empty. The items that the main cell took over leave it again.
    rows.Do_UndoMergeCells(0, 0, 0, 1, 1, merged, 0);
    EXPECT_TRUE(merged.empty());
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            ASSERT_NE(table->Cell(r, c), nullptr);
    EXPECT_EQ(TableFixture::Texts(*table->Cell(0, 0)), "0,0");
    EXPECT_EQ(TableFixture::Texts(*table->Cell(0, 1)), "0,1");
    EXPECT_EQ(TableFixture::Texts(*table->Cell(1, 0)), "1,0");
    EXPECT_EQ(TableFixture::Texts(*table->Cell(1, 1)), "1,1");
    EXPECT_EQ(table->Cell(1, 1)->GetRow(), rows.Get(1));
    EXPECT_TRUE(GridIsSound(*table));

    // Without undo the cells are freed; an empty cell adds nothing.
    table->Cell(0, 1)->Clear();
    table->Cell(0, 1)->AddNL({}, 0, 0);
    // The spans go columns first, then rows: 2, 1 is two columns of one row. SpanCell and
    // PlaceCell take rows first.
    rows.MergeCells(0, 0, 2, 1, false, false);
    // An appended empty item would show here as "0,0|".
    EXPECT_EQ(TableFixture::Texts(*table->Cell(0, 0)), "0,0");
    EXPECT_TRUE(GridIsSound(*table));
}

TEST(TableGrid, WhenCellsMayBeMerged)
{
    TableFixture f;
    auto row = f.MakeGrid(1, 2);
    // The second column would keep no cell of its own.
    EXPECT_FALSE(row->CanMergeCells(0, 0, 2, 1, false));
    // With the fifth argument false, a merge that CanMergeCells refuses does nothing and raises no
    // error. With true, the same merge goes through although column 1 is left without a cell.
    row->MergeCells(0, 0, 2, 1, false, false);
    EXPECT_NE(row->Cell(0, 1), nullptr);
    row->MergeCells(0, 0, 2, 1, true, false);
    EXPECT_EQ(row->Cell(0, 1), nullptr);

    auto square = f.MakeGrid(2, 2);
    // Row 1 still holds a cell in both columns, so merging row 0 needs no permission.
    EXPECT_TRUE(square->CanMergeCells(0, 0, 2, 1, false));
    EXPECT_TRUE(square->CanMergeCells(0, 0, 2, 1, true));
    // A single cell is nothing to merge, whatever the flag says. MergeCells passes over it
    // silently, whereas the span of zero below is an error.
    EXPECT_FALSE(square->CanMergeCells(0, 0, 1, 1, true));
    square->MergeCells(0, 0, 1, 1, true, false);
    EXPECT_NE(square->Cell(0, 1), nullptr);
    try {
        square->MergeCells(0, 0, 0, 3, true, false);
        ADD_FAILURE() << "no error";
    } catch (const EFolianError& e) {
        EXPECT_EQ(e.Message(), errMerge);
    }
    // A cell that reaches out of the rectangle cannot be merged into it.
    auto wide = f.MakeGrid(2, 3);
    wide->MergeCells(0, 1, 2, 1, true, false);
    // The area covers columns 0 and 1, but the cell at (0,1) goes on into column 2. The flag true
    // does not lift this rule.
    EXPECT_FALSE(wide->CanMergeCells(0, 0, 2, 2, true));
}

TEST(TableGrid, BestWidthOfAMergedRectangle)
{
    TableFixture f;
    struct Case {
        std::vector<std::vector<int>> widths;
        int expected;
    };
    // Widths in a row add up, and negative ones take precedence over positive ones: 100 and -30
    // give -30. Between rows the negative sum of larger size wins: -20 and -40 give -40. Two
    // negative widths in one row add up too, -10 and -15 to -25.
    const Case cases[] = {
        {{{100, 50}}, 150},
        {{{100, -30}}, -30},
        {{{100, 50}, {-20, 0}}, -20},
        {{{-20, 0}, {-40, 0}}, -40},
        {{{0, 0}, {0, 0}}, 0},
        {{{-10, -15}}, -25},
    };
    for (const auto& c : cases) {
        const int rows = static_cast<int>(c.widths.size());
        const int cols = static_cast<int>(c.widths[0].size());
        auto table = f.MakeGrid(rows, cols);
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < cols; ++k)
                table->Cell(r, k)->FBestWidth = c.widths[std::size_t(r)][std::size_t(k)];
        EXPECT_EQ(table->GetBestWidth(0, 0, cols, rows), c.expected);
    }
}

TEST(TableGrid, UnmergingSharesTheWidthWithoutMakingItAutomatic)
{
    TableFixture f;
    struct Case {
        int width, piece;
    };
    // A width is divided by the three columns and rounded towards zero, 301 to 100. Where that
    // would give 0 for a width that is set, the piece becomes 1 or -1 with the sign kept, as for 2
    // and -2, because 0 would make the width automatic. A width of 0 stays 0.
    for (auto [width, piece] : {Case{301, 100}, Case{2, 1}, Case{-2, -1}, Case{0, 0}}) {
        auto table = f.MakeGrid(2, 3);
        table->MergeCells(0, 0, 3, 1, true, false);
        table->Cell(0, 0)->FBestWidth = width;
        EXPECT_EQ(table->UnmergeCell(0, 0, false, true), nullptr);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(table->Cell(0, c)->FBestWidth, piece) << width;
        // Unmerging leaves the whole content in the first cell. Only the undo of a merge gives the
        // texts back to their cells.
        EXPECT_EQ(TableFixture::Texts(*table->Cell(0, 0)), "0,0|0,1|0,2");
        EXPECT_TRUE(GridIsSound(*table));
    }
    auto block = f.MakeGrid(3, 3);
    block->MergeCells(0, 0, 2, 2, true, false);
    block->Cell(0, 0)->FBestHeight = 40;
    // The area may be larger than the merged cell in it. With both flags set, rows and columns are
    // separated, and the height of 40 is shared by two rows, 20 each.
    block->UnmergeCells(0, 0, 3, 3, true, true);
    EXPECT_TRUE(GridIsSound(*block));
    EXPECT_EQ(block->Cell(1, 1)->FColSpan, 1);
    EXPECT_EQ(block->Cell(0, 0)->FBestHeight, 20);
    EXPECT_EQ(block->Cell(1, 0)->FBestHeight, 20);
}

TEST(TableGrid, AReaderBuildsTheGridThroughTheTable)
{
    TableFixture f;
    auto table = f.MakeFilled(2, 2);
    // The selection and the chosen cell are set first, so that the reset has something to drop.
    // Position (1,1) also exists in the new grid of 3 × 2, so they must go because of the reset
    // itself, not because they fall outside.
    table->SetSelectionBounds(0, 0, 1, 1);
    table->ChooseSubQXData_(1, 1);
    table->ResetGrid(3, 2);
    int row = 0, col = 0, rowOffs = 0, colOffs = 0;
    EXPECT_FALSE(table->GetSelectionBounds(row, col, rowOffs, colOffs));
    EXPECT_EQ(table->ChosenRow(), -1);
    table->AddCols(1);
    EXPECT_EQ(table->GetColCount(), 3);
    EXPECT_TRUE(GridIsSound(*table));
    table->AddRows(2);
    EXPECT_EQ(table->GetRowCount(), 5);
    // Rows added after AddCols get the widened column count.
    EXPECT_EQ(table->Rows()->Get(4)->Count(), 3);
    EXPECT_TRUE(GridIsSound(*table));
    table->ResetGrid(3, 3);

    table->SpanCell(0, 1, 2, 2);
    // New cells have no text, so they show as nothing between the separators: row 0 is an empty
    // cell, the merged cell and a covered slot, and row 2 is three empty cells, which leaves two
    // spaces.
    EXPECT_EQ(TableFixture::Grid(*table), " [2x2] -/ - -/  ");
    EXPECT_TRUE(GridIsSound(*table));
    // An area outside the grid or over a merged cell changes nothing.
    struct Case {
        int Row, Col, RowSpan, ColSpan;
    };
    // In order: past the last row, past the last column, a negative row, a span of zero, an area
    // that takes in the covered slot (1,1), and the merged cell itself.
    for (const Case& c :
        {Case{2, 0, 2, 1}, Case{0, 2, 1, 2}, Case{-1, 0, 1, 1}, Case{0, 0, 0, 1}, Case{1, 0, 2, 2}, Case{0, 1, 1, 1}}) {
        EXPECT_THROW(table->SpanCell(c.Row, c.Col, c.RowSpan, c.ColSpan), EFolianError) << c.Row << "," << c.Col;
        EXPECT_EQ(TableFixture::Grid(*table), " [2x2] -/ - -/  ");
    }
}

TEST(TableGrid, AReaderPlacesItsOwnCellsOnAnEmptyGrid)
{
    TableFixture f;
    auto source = f.MakeFilled(1, 2);
    auto table = f.MakeFilled(1, 1);
    table->SetSelectionBounds(0, 0, 0, 0);
    table->ResetEmptyGrid(2, 3);
    int row = 0, col = 0, rowOffs = 0, colOffs = 0;
    EXPECT_FALSE(table->GetSelectionBounds(row, col, rowOffs, colOffs));
    // All slots are null after ResetEmptyGrid, so the grid is not sound until the placed cells
    // cover each position once.
    EXPECT_EQ(TableFixture::Grid(*table), "- - -/- - -");

    // The cell moves with its content and now answers to this table.
    TQXTableCellData* moved = source->GetCells(0, 1);
    // TakeCell gives up ownership and leaves a null slot in the source. The pointer that comes
    // back is the same, so the cell is moved and not copied.
    EXPECT_EQ(table->PlaceCell(0, 1, 2, 2, source->TakeCell(0, 1)), moved);
    EXPECT_EQ(source->GetCells(0, 1), nullptr);
    EXPECT_EQ(moved->GetTable(), table.get());
    // Null asks for a new empty cell. These two fill column 0, the part that the 2 × 2 cell leaves
    // open.
    table->PlaceCell(0, 0, 1, 1, nullptr);
    table->PlaceCell(1, 0, 1, 1, nullptr);
    EXPECT_EQ(TableFixture::Grid(*table), " 0,1[2x2] -/ - -");
    EXPECT_TRUE(GridIsSound(*table));

    // A slot that holds a cell, or an area leaving the grid, changes nothing.
    table->ResetEmptyGrid(2, 2);
    table->PlaceCell(0, 0, 1, 1, nullptr);
    struct Case {
        int Row, Col, RowSpan, ColSpan;
    };
    // In order: a slot already taken, past the last column, past the last row, a negative row, and
    // a row span of zero. The slots stay null after each refusal.
    for (const Case& c : {Case{0, 0, 1, 1}, Case{0, 1, 1, 2}, Case{1, 1, 2, 1}, Case{-1, 0, 1, 1}, Case{1, 0, 0, 1}}) {
        EXPECT_THROW(table->PlaceCell(c.Row, c.Col, c.RowSpan, c.ColSpan, nullptr), EFolianError)
            << c.Row << "," << c.Col;
        EXPECT_EQ(TableFixture::Grid(*table), " -/- -");
    }
}

TEST(TableGrid, MainCells)
{
    TableFixture f;
    auto table = f.MakeGrid(3, 3);
    table->MergeCells(1, 1, 2, 2, true, false);
    int r = 0;
    int c = 0;
    // A covered position answers with the cell that covers it and sets r and c to that cell's own
    // position. An uncovered one answers with itself.
    EXPECT_EQ(table->GetMainCell(2, 2, r, c), table->Cell(1, 1));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(table->GetMainCell(2, 0, r, c), table->Cell(2, 0));
    EXPECT_EQ(r, 2);
    EXPECT_EQ(c, 0);
    // The answers follow the grid when the merged areas change.
    table->UnmergeCell(1, 1, true, true);
    table->MergeCells(2, 1, 2, 1, true, false);
    EXPECT_EQ(table->GetMainCell(2, 2, r, c), table->Cell(2, 1));
    EXPECT_EQ(c, 1);
    // Row 2 goes to the top with its merged cell, so the main cell is now found from row 0.
    table->MoveRows(2, 1, 0);
    EXPECT_EQ(table->GetMainCell(0, 2, r, c), table->Cell(0, 1));
    EXPECT_EQ(r, 0);
    int row = -1;
    int col = -1;
    table->GetCellPositionOf(table->Cell(1, 0), row, col);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 0);
    // Row 2 holds no cell of row span 1 beyond column 0.
    auto column = f.MakeGrid(2, 1);
    column->MergeCells(0, 0, 1, 2, true, false);
    // Both start with values other than the expected ones, so the checks below fail if
    // GetBestHeight leaves either of them untouched.
    TQXStyleLength height = 7;
    bool ignore = false;
    column->Get(1)->GetBestHeight(height, ignore);
    EXPECT_EQ(height, 0);
    EXPECT_TRUE(ignore);
    EXPECT_FLOAT_EQ(column->Get(1)->GetHeight(), 10);
}

TEST(TableGrid, InsertingRowsGrowsCrossingCellsAndCopiesTemplates)
{
    TableFixture f;
    auto table = f.MakeGrid(3, 2);
    table->MergeCells(0, 0, 1, 3, true, false);
    // The line above row 1 crosses the cell of column 0, which grows from 3 rows to 5 and covers
    // both new rows there. Column 1 gets cells of its own. The -1 means no template row.
    table->InsertRows(1, 2, -1, false);
    EXPECT_EQ(table->Count(), 5);
    EXPECT_EQ(table->Cell(0, 0)->FRowSpan, 5);
    EXPECT_EQ(table->Cell(1, 0), nullptr);
    EXPECT_EQ(table->Cell(2, 0), nullptr);
    EXPECT_NE(table->Cell(1, 1), nullptr);
    EXPECT_TRUE(GridIsSound(*table));

    auto spanned = f.MakeGrid(2, 3);
    spanned->MergeCells(0, 0, 2, 1, true, false);
    spanned->Cell(0, 0)->FColor = 0xFFABCDEF;
    spanned->Get(0)->FVAlign = qxcBottom;
    // Row 0 is the template: the new row takes over its column span, cell colour and vertical
    // alignment, but not the text.
    spanned->InsertRows(1, 1, 0, false);
    EXPECT_EQ(spanned->Cell(1, 0)->FColSpan, 2);
    EXPECT_EQ(spanned->Cell(1, 0)->FColor, 0xFFABCDEFu);
    EXPECT_EQ(spanned->Cell(1, 1), nullptr);
    EXPECT_EQ(spanned->Get(1)->FVAlign, qxcBottom);
    EXPECT_FALSE(TableFixture::Texts(*spanned->Cell(1, 0)).size());
    EXPECT_TRUE(GridIsSound(*spanned));
}

TEST(TableGrid, ATemplateSpanStopsAtColumnsOfGrownCells)
{
    // The template row is not next to the line: its cell over columns 0 and 1 would overlap the cell of
    // column 1 that grows over the new row.
    TableFixture f;
    auto table = f.MakeGrid(3, 2);
    table->MergeCells(0, 1, 1, 2, true, false);
    table->MergeCells(2, 0, 2, 1, true, false);
    // The cell at (0,1) grows from 2 rows to 3 and takes column 1 of the new row. The template's
    // span of 2 columns is therefore cut to 1.
    table->InsertRows(1, 1, 2, false);
    EXPECT_TRUE(GridIsSound(*table));
    EXPECT_EQ(table->Cell(1, 0)->FColSpan, 1);
    EXPECT_EQ(table->Cell(0, 1)->FRowSpan, 3);

    // The same with rows and columns exchanged: the cell at (1,0) grows to 3 columns, and the
    // template's row span is cut to 1.
    auto cols = f.MakeGrid(2, 3);
    cols->MergeCells(1, 0, 2, 1, true, false);
    cols->MergeCells(0, 2, 1, 2, true, false);
    cols->InsertCols(1, 1, 2, false);
    EXPECT_TRUE(GridIsSound(*cols));
    EXPECT_EQ(cols->Cell(0, 1)->FRowSpan, 1);
    EXPECT_EQ(cols->Cell(1, 0)->FColSpan, 3);
}

TEST(TableGrid, BadInsertionsAndDeletionsChangeNothing)
{
    TableFixture f;
    auto table = f.MakeGrid(3, 3);
    table->MergeCells(0, 0, 2, 2, true, false);
    struct Case {
        const char* what;
        void (*call)(TQXTableRows&);
    };
    const Case cases[] = {
        {"rows, negative count", [](TQXTableRows& rows) { rows.InsertRows(1, -1, -1, false); }},
        {"cols, negative count", [](TQXTableRows& rows) { rows.InsertCols(1, -2, 0, true); }},
        {"rows, past the end", [](TQXTableRows& rows) { rows.InsertRows(4, 1, -1, false); }},
        {"cols, bad template", [](TQXTableRows& rows) { rows.InsertCols(0, 1, 3, false); }},
        {"delete rows from 0 past the end", [](TQXTableRows& rows) { rows.DeleteRows(0, 5, false); }},
        {"delete no cols", [](TQXTableRows& rows) { rows.DeleteCols(1, 0, false); }},
    };
    for (const auto& c : cases) {
        try {
            c.call(*table);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EFolianError& e) {
            EXPECT_EQ(e.Message(), errInvalidIndex) << c.what;
        }
        // The merged cell crosses the line at index 1, so a call that grew it before checking its
        // arguments would show up in the spans.
        EXPECT_EQ(table->Count(), 3) << c.what;
        EXPECT_EQ(table->GetColCount(), 3) << c.what;
        EXPECT_EQ(table->Cell(0, 0)->FRowSpan, 2) << c.what;
        EXPECT_EQ(table->Cell(0, 0)->FColSpan, 2) << c.what;
    }
    // A count of zero is valid and does nothing, even at a line that crosses a merged cell.
    table->InsertRows(1, 0, -1, false);
    table->InsertCols(1, 0, -1, false);
    EXPECT_EQ(table->Count(), 3);
    EXPECT_EQ(table->GetColCount(), 3);
    EXPECT_TRUE(GridIsSound(*table));
}

TEST(TableGrid, InsertingColumnsWithATemplate)
{
    TableFixture f;
    auto table = f.MakeGrid(3, 2);
    table->MergeCells(0, 0, 1, 2, true, false);
    table->Cell(0, 0)->FBestWidth = 90;
    // With the last argument true, the template's width is shared with its copies: 90 over the old
    // column and two new ones gives 30 each. The row span of 2 is copied as well.
    table->InsertCols(1, 2, 0, true);
    EXPECT_EQ(table->GetColCount(), 4);
    EXPECT_TRUE(GridIsSound(*table));
    EXPECT_EQ(table->Cell(0, 1)->FRowSpan, 2);
    EXPECT_EQ(table->Cell(0, 0)->FBestWidth, 30);
    EXPECT_EQ(table->Cell(0, 1)->FBestWidth, 30);
}

TEST(TableGrid, DeletingRowsKeepsThePartsOfCellsOutsideTheBlock)
{
    TableFixture f;
    auto table = f.MakeGrid(4, 2);
    table->MergeCells(1, 0, 1, 3, true, false);
    table->MergeCells(0, 1, 1, 3, true, false);
    table->Cell(1, 0)->FColor = 0xFF332211;
    // Rows 1 and 2 go. The cell of column 0 began in row 1, so its remaining part needs a main
    // cell in the old row 3, now row 1, with the colour kept. The cell of column 1 began in row 0
    // and just shrinks from 3 rows to 1.
    table->DeleteRows(1, 2, false);
    EXPECT_EQ(table->Count(), 2);
    EXPECT_TRUE(GridIsSound(*table));
    ASSERT_NE(table->Cell(1, 0), nullptr);
    EXPECT_EQ(table->Cell(1, 0)->FRowSpan, 1);
    EXPECT_EQ(table->Cell(1, 0)->FColor, 0xFF332211u);
    EXPECT_EQ(table->Cell(0, 1)->FRowSpan, 1);

    auto four = f.MakeGrid(4, 1);
    // A count that runs past the end is cut at the last row, here to rows 2 and 3. From row 0 such
    // a count is refused with errInvalidIndex.
    four->DeleteRows(2, 5, false);
    EXPECT_EQ(Order(*four), "01");

    auto cols = f.MakeGrid(2, 4);
    cols->MergeCells(0, 1, 3, 1, true, false);
    cols->Cell(0, 1)->FBestWidth = 90;
    // With true, the width shrinks with the span: 90 over three columns becomes 60 over two.
    cols->DeleteCols(2, 1, true);
    EXPECT_TRUE(GridIsSound(*cols));
    EXPECT_EQ(cols->Cell(0, 1)->FColSpan, 2);
    EXPECT_EQ(cols->Cell(0, 1)->FBestWidth, 60);
}

TEST(TableGrid, MovingRowsAndColumns)
{
    TableFixture f;
    auto table = f.MakeGrid(5, 1);
    // The arguments are the first row, the count and the target. Moving down, the block ends at
    // the target: rows 0 and 1 land at 2 and 3. Moving up, it starts there.
    table->MoveRows(0, 2, 3);
    EXPECT_EQ(Order(*table), "23014");
    auto other = f.MakeGrid(5, 1);
    other->MoveRows(3, 2, 0);
    EXPECT_EQ(Order(*other), "34012");
    EXPECT_TRUE(GridIsSound(*other));

    auto cols = f.MakeGrid(1, 4);
    cols->MoveCols(0, 1, 2);
    std::string order;
    for (int c = 0; c < 4; ++c)
        order += TableFixture::Texts(*cols->Cell(0, c)).substr(2);
    EXPECT_EQ(order, "1203");
    EXPECT_TRUE(GridIsSound(*cols));
}

TEST(TableGrid, SplittingCells)
{
    TableFixture f;
    auto table = f.MakeGrid(2, 1);
    // The result is the number of columns added: one column becomes three, so 2. The cell in the
    // other row spans all three to keep the grid covered.
    EXPECT_EQ(table->SplitCellVertically(0, 0, 3), 2);
    EXPECT_EQ(table->GetColCount(), 3);
    EXPECT_TRUE(GridIsSound(*table));
    EXPECT_EQ(table->Cell(1, 0)->FColSpan, 3);
    EXPECT_EQ(table->Cell(0, 2)->FColSpan, 1);

    auto wide = f.MakeGrid(2, 5);
    wide->MergeCells(0, 0, 5, 1, true, false);
    // The cell already spans enough columns, so none is added. Five columns split in two give 3
    // and 2, the odd one going to the first part.
    EXPECT_EQ(wide->SplitCellVertically(0, 0, 2), 0);
    EXPECT_EQ(wide->GetColCount(), 5);
    EXPECT_EQ(wide->Cell(0, 0)->FColSpan, 3);
    EXPECT_EQ(wide->Cell(0, 3)->FColSpan, 2);
    EXPECT_TRUE(GridIsSound(*wide));

    auto tall = f.MakeGrid(1, 2);
    EXPECT_EQ(tall->SplitCellHorizontally(0, 1, 2), 1);
    EXPECT_EQ(tall->Count(), 2);
    EXPECT_EQ(tall->Cell(0, 0)->FRowSpan, 2);
    EXPECT_TRUE(GridIsSound(*tall));
    EXPECT_EQ(tall->SplitCellsHorizontally(0, 0, 2, 2, 1), 0);
}

TEST(TableGrid, CellsAsSubDocuments)
{
    TableFixture f;
    auto table = f.MakeFilled(2, 2);
    table->MergeCells(0, 1, 1, 2, true);
    fw::Owned<TQXStoreSubQXData> state;
    EXPECT_EQ(table->GetSubQXData(state, qxdFirst, nullptr), table->GetCells(0, 0));
    // The bottom-right position is covered: the cell before it in reading order.
    EXPECT_EQ(table->GetSubQXData(state, qxdLast, nullptr), table->GetCells(1, 0));
    // The state holds the position (1,0) from the call before. Going back passes over the covered
    // slot (1,1) of column 1 and the search ends at (0,1).
    EXPECT_EQ(table->GetSubQXData(state, qxdPrev, nullptr), table->GetCells(0, 1));
    // A cell passed in sets the starting point in place of the position in the state.
    EXPECT_EQ(table->GetSubQXData(state, qxdNext, table->GetCells(0, 0)), table->GetCells(0, 1));
    EXPECT_EQ(table->GetSubQXData(state, qxdThis, table->GetCells(1, 0)), table->GetCells(1, 0));
    auto* address = dynamic_cast<TQXTableStoreSubQXData*>(state.get());
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->Row, 1);
    auto copy = address->Duplicate();
    EXPECT_EQ(copy->Compare(address), 0);
    // Rows are compared before columns, so (0,5) comes before (1,0).
    EXPECT_LT(TQXTableStoreSubQXData(0, 5).Compare(address), 0);

    table->ChooseSubQXData_(1, 1); // covered by (0, 1)
    table->ValidateChosen();
    EXPECT_EQ(table->ChosenRow(), 0);
    EXPECT_EQ(table->ChosenCol(), 1);
    table->ChooseSubQXData_(1, 0);
    // The chosen cell goes with its row. Validation then clears the choice, whereas a covered
    // position is moved to its main cell.
    table->DeleteRows(1, 1, false, false);
    table->ValidateChosen();
    EXPECT_EQ(table->ChosenRow(), -1);

    auto empty = fw::Make<TQXTableItemInfo>(0, 0, &f.Doc);
    // The state starts non-null to show that a table without cells resets it.
    fw::Owned<TQXStoreSubQXData> none = fw::Make<TQXTableStoreSubQXData>(0, 0);
    EXPECT_EQ(empty->GetSubQXData(none, qxdFirst, nullptr), nullptr);
    EXPECT_EQ(none, nullptr);
}

} // namespace
} // namespace folian
