// What a report does to a table it fills: structural changes in generation mode, and copies of cell
// blocks and item ranges, held against the stream copy that they replace.

#include "TableFixture.h"

#include "tables/fmxQXTable.Copy.h"

#include "framework/core/fwException.h"
#include "framework/core/fwStream.h"

#include <string>

namespace folian {
namespace {

using testing::GridIsSound;
using testing::TableFixture;

/// A 4 × 4 table of "r,c" cells with (0,1) merged over 2 × 2 and (1,0) over two rows.
fw::Owned<TQXTableItemInfo> MakeTemplate(TableFixture& fixture)
{
    auto table = fixture.MakeFilled(4, 4);
    TQXTableGridAccess::Grid(*table).MergeCells(0, 1, 2, 2, true, false);
    TQXTableGridAccess::Grid(*table).MergeCells(1, 0, 1, 2, true, false);
    return table;
}

struct BlockCase {
    int Top, Left, Rows, Cols;
};

constexpr BlockCase blockCases[] = {
    {0, 0, 4, 4}, // the whole table
    {0, 0, 2, 4}, // a merged cell cut at the bottom edge
    {1, 1, 2, 3}, // merged cells that start outside, above and to the left
    {2, 2, 2, 2}, // plain cells
};

TEST(TableGenerationTest, BlockCopyGivesWhatTheStreamGives)
{
    for (const BlockCase& c : blockCases) {
        TableFixture fixture;
        auto source = MakeTemplate(fixture);
        auto byStream = MakeTemplate(fixture);
        auto byCopy = MakeTemplate(fixture);
        const int at = source->GetRowCount();

        fw::TMemoryStream stream;
        source->SaveRectangleToStream(stream, c.Top, c.Left, c.Rows, c.Cols, false, false);
        byStream->InsertRowsForGeneration(at, c.Rows);
        stream.SetPosition(0);
        byStream->LoadFromStreamEx(stream, at, c.Left, false);

        TQXTableBlockCopy copy(*source, c.Top, c.Left, c.Rows, c.Cols);
        // The copy does not change when the source does.
        TableFixture::SetText(*source->GetCells(c.Top + c.Rows - 1, c.Left + c.Cols - 1), u"changed");
        byCopy->InsertRowsForGeneration(at, c.Rows);
        copy.PasteInto(*byCopy, at, c.Left);

        EXPECT_EQ(TableFixture::Grid(*byCopy), TableFixture::Grid(*byStream))
            << c.Top << "," << c.Left << " " << c.Rows << "x" << c.Cols;
        EXPECT_TRUE(GridIsSound(*byCopy));
        // Pasting twice gives the same cells again.
        byCopy->InsertRowsForGeneration(byCopy->GetRowCount(), c.Rows);
        copy.PasteInto(*byCopy, at + c.Rows, c.Left);
        EXPECT_TRUE(GridIsSound(*byCopy));
    }
}

TEST(TableGenerationTest, InsertedRowsGrowCrossingCellsAndAMisfitIsRefused)
{
    TableFixture fixture;
    auto table = MakeTemplate(fixture);
    // The line above row 1 crosses the cell at (0,1), which grows; the one at (1,0) moves down.
    table->InsertRowsForGeneration(1, 2);
    EXPECT_EQ(TableFixture::Grid(*table),
        "0,0 0,1|0,2|1,1|1,2[4x2] - 0,3/ - - / - - /1,0|2,0[2x1] - - 1,3/- 2,1 2,2 2,3/3,0 3,1 3,2 3,3");
    EXPECT_TRUE(GridIsSound(*table));
    table->DeleteRowsForGeneration(1, 2);
    EXPECT_EQ(TableFixture::Grid(*table), TableFixture::Grid(*MakeTemplate(fixture)));

    // Three plain cells do not go where a merged cell leaves two.
    TQXTableBlockCopy plain(*table, 3, 0, 1, 3);
    EXPECT_THROW(plain.PasteInto(*table, 0, 1), fw::EReadError);
    EXPECT_THROW(plain.PasteInto(*table, 3, 2), fw::EReadError); // leaves the grid
}

TEST(TableGenerationTest, ItemRangeCopyCopiesNestedTables)
{
    TableFixture fixture;
    auto document = fw::Make<testing::TestFormattedDocument>();
    auto& doc = *document;
    doc.AddNL(u"head", 0, 0);
    auto nestedTable = fw::Make<TQXTableItemInfo>(2, 2, &doc);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            TableFixture::SetText(*nestedTable->GetCells(r, c), TableFixture::Name(r, c));
    TQXTableGridAccess::Grid(*nestedTable).MergeCells(0, 0, 2, 1, true, false);
    nestedTable->SetRowKeepTogether(true, 1);
    doc.AddItem({}, fw::Owned<TCustomQXItemInfo>(nestedTable.release()));
    doc.AddNL(u"tail", 0, 0);

    TQXItemRangeCopy copy(doc, 0, 2);
    TableFixture::SetText(*static_cast<TQXTableItemInfo*>(doc.GetItem(1))->GetCells(0, 0), u"changed");
    EXPECT_EQ(copy.ItemCount(), 3);
    EXPECT_EQ(copy.AppendTo(doc), 3);
    EXPECT_EQ(copy.AppendTo(doc), 3);
    ASSERT_EQ(doc.GetItemCount(), 9);
    for (int k : {3, 6}) {
        EXPECT_EQ(doc.GetItemTextW(k), u"head");
        EXPECT_TRUE(doc.IsParaStart(k));
        auto* nested = dynamic_cast<TQXTableItemInfo*>(doc.GetItem(k + 1));
        ASSERT_NE(nested, nullptr);
        EXPECT_EQ(TableFixture::Grid(*nested), "0,0|0,1[1x2] -/1,0 1,1");
        EXPECT_TRUE(nested->Rows()->Get(1)->FKeepTogether);
        EXPECT_TRUE(GridIsSound(*nested));
        EXPECT_EQ(doc.GetItemTextW(k + 2), u"tail");
    }
}

} // namespace
} // namespace folian
