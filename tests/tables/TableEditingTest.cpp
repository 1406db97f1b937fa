// The table's tests of lines that may cut it without crossing a merged cell.

#include "TableFixture.h"

namespace folian {
namespace {

using testing::TableFixture;

TEST(TableEditing, LinesThatCrossNoMergedCell)
{
    TableFixture f;
    auto table = f.MakeFilled(5, 3);
    table->MergeCells(1, 1, 1, 3, true); // rows 1 .. 3 of column 1
    table->MergeCells(0, 0, 2, 1, true); // columns 0 .. 1 of row 0
    auto& t = *table;

    EXPECT_TRUE(t.CanSplitBelowRow(0, 0, -1));
    EXPECT_FALSE(t.CanSplitBelowRow(1, 0, -1));
    EXPECT_FALSE(t.CanSplitBelowRow(2, 0, -1));
    EXPECT_TRUE(t.CanSplitBelowRow(3, 0, -1));
    EXPECT_TRUE(t.CanSplitBelowRow(5, 0, -1));
    EXPECT_TRUE(t.CanSplitBelowRow(1, 2, 2)); // the column range leaves the merged cell out
    EXPECT_TRUE(t.CanSplitAboveRow(0, 0, -1));
    EXPECT_TRUE(t.CanSplitAboveRow(1, 0, -1));
    EXPECT_FALSE(t.CanSplitAboveRow(2, 0, -1));
    EXPECT_TRUE(t.CanSplitAboveRow(4, 0, -1));

    EXPECT_EQ(t.GetSplitRowBelow(2), 3);
    EXPECT_EQ(t.GetSplitRowBelow(1), 3);
    EXPECT_EQ(t.GetSplitRowBelow(4), 4);
    EXPECT_EQ(t.GetSplitRowAbove(3), 1);
    EXPECT_EQ(t.GetSplitRowAbove(1), 1);
    EXPECT_EQ(t.GetSplitRowAbove(0), 0);

    EXPECT_TRUE(t.CanSplitToTheLeftFromCol(0, 0, -1));
    EXPECT_FALSE(t.CanSplitToTheLeftFromCol(1, 0, -1));
    EXPECT_TRUE(t.CanSplitToTheLeftFromCol(1, 1, -1));
    EXPECT_FALSE(t.CanSplitToTheRightFromCol(0, 0, -1));
    EXPECT_TRUE(t.CanSplitToTheRightFromCol(1, 0, -1));
    EXPECT_TRUE(t.CanSplitToTheRightFromCol(3, 0, -1));
}

} // namespace
} // namespace folian
