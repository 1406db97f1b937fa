// A table as plain text: its cells between its row and column separators, alone, inside a document and as a
// selection of cells.

#include "tables/TableFixture.h"

#include "formats/text/fmxQXGetTextW.h"
#include "formats/text/fmxQXTextSavingData.h"
#include "tables/fmxQXTable.Rows.h"

#include "foundation/fmxQXUni.h"
#include "framework/core/fwStream.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

// Checks the text of a table taken in three ways: straight from the table, through the document
// around it, and from a cell selection saved to a stream. MakeFilled gives each cell its own
// position as text, such as "1,0", so an expected string shows which cell every piece came from.
// The whole table's text has row separators only between rows, while a saved selection ends every
// row with one.
TQXUnicodeString TextOf(TQXTableItemInfo& table, TQXTextSavingData saving = {})
{
    return table.AsText(nullptr, 0, {}, saving);
}

TEST(TableText, CellsBetweenSeparators)
{
    struct Case {
        const char16_t* colSeparator;
        const char16_t* rowSeparator;
        bool mergeFirstRow;
        const char16_t* expected;
    };
    constexpr Case cases[] = {
        {u"\r\n", u"\r\n", false, u"0,0\r\n0,1\r\n1,0\r\n1,1"},
        {u"\t", u"\r\n", false, u"0,0\t0,1\r\n1,0\t1,1"},
        {u"", u"|", false, u"0,00,1|1,01,1"},
        // The merged cell holds both texts; the position that it covers still gets its separator.
        {u"\t", u"\r\n", true, u"0,0\r\n0,1\t\r\n1,0\t1,1"},
    };
    for (const auto& c : cases) {
        // A new table for each case, so that no merge or separator carries over to the next.
        TableFixture f;
        auto table = f.MakeFilled(2, 2);
        table->SetTextColSeparator(c.colSeparator);
        table->SetTextRowSeparator(c.rowSeparator);
        if (c.mergeFirstRow)
            table->MergeCells(0, 0, 2, 1, false);
        EXPECT_EQ(TextOf(*table), c.expected) << "case " << (&c - cases);
    }
}

TEST(TableText, ParagraphsAndNestedTablesInCells)
{
    TableFixture f;
    auto table = f.MakeFilled(1, 2);
    table->SetTextColSeparator(u"\t");
    auto* cell = table->GetCells(0, 1);
    cell->AddNL(u"second", 0, 0);
    auto inner = f.MakeFilled(1, 2);
    inner->SetTextColSeparator(u";");
    cell->AddItem({}, fw::Owned<TCustomQXItemInfo>(inner.release()));
    // A new paragraph and a nested table each start on a new line within the cell, and the nested
    // table uses its own column separator.
    EXPECT_EQ(TextOf(*table), u"0,0\t0,1\r\nsecond\r\n0,0;0,1");
}

TEST(TableText, ExtractedWithTheDocument)
{
    auto doc = fw::Make<TestFormattedDocument>();
    doc->AddNL(u"before", 0, 0);
    auto table = fw::Make<TQXTableItemInfo>(2, 1, doc.get());
    TableFixture::SetText(*table->GetCells(0, 0), u"a");
    TableFixture::SetText(*table->GetCells(1, 0), u"b");
    doc->AddItem({}, fw::Owned<TCustomQXItemInfo>(table.release()));
    doc->AddNL(u"after", 0, 0);
    // No separator was set, so the break between a and b is the table's default. The table adds no
    // further break before "after".
    EXPECT_EQ(GetQXDataText(doc.get()), u"before\r\na\r\nb\r\nafter");
}

TEST(TableText, SelectedCellsRowByRow)
{
    struct Case {
        int row, col, rowOffs, colOffs;
        bool mergeMiddleRow; ///< (1, 0) spans two columns
        const char16_t* expected;
    };
    // Offsets reach from the start cell to the last one, inclusive: 1, 1 with offsets 1, 1 takes
    // rows 1 to 2 and columns 1 to 2. In the merged case (1, 1) is covered by (1, 0), so the
    // selection grows to column 0. Unlike in the whole table's text, the covered position adds no
    // column separator here.
    constexpr Case cases[] = {
        {1, 1, 1, 1, false, u"1,1\t1,2|2,1\t2,2|"},
        {0, 2, 2, 0, false, u"0,2|1,2|2,2|"},
        // The merged cell at a corner widens the selection; the position it covers has no cell of its own.
        {1, 1, 1, 1, true, u"1,0\r\n1,1\t1,2|2,0\t2,1\t2,2|"},
    };
    for (const auto& c : cases) {
        TableFixture f;
        auto table = f.MakeFilled(3, 3);
        table->SetTextColSeparator(u"\t");
        table->SetTextRowSeparator(u"|");
        if (c.mergeMiddleRow)
            table->MergeCells(1, 0, 2, 1, false);
        table->SetSelectionBounds(c.row, c.col, c.rowOffs, c.colOffs);
        TQXMemoryStream stream;
        TQXTextSavingData saving;
        table->SaveTextSelectionW(stream, &f.Doc, saving);
        // Back to the start, because saving left the position behind the text to be read.
        stream.SetPosition(0);
        EXPECT_EQ(QXU_UnicodeStreamToUnicodeString(stream), c.expected) << "case " << (&c - cases);
    }
}

TEST(TableText, RowsWithoutColumns)
{
    TableFixture f;
    auto table = f.MakeFilled(2, 2);
    // Both columns go but the two rows stay, which leaves one separator between two empty rows.
    table->DeleteCols(0, 2, false, false);
    EXPECT_EQ(TextOf(*table), u"\r\n") << "rows without columns keep their row separator";
}

} // namespace
} // namespace folian::testing
