// Tables on printed pages: parts of whole rows, repeated heading rows, and cells found on their pages.

#include "PrintComponentFixture.h"

#include "printing/fmxQXTablePrint.h"
#include "tables/fmxQXTable.h"

namespace folian::testing {
namespace {

class TablePrintTest : public PrintComponentTest {
protected:
    /// A table of `rows` rows of two cells, "r,c" in each, after a line of text; its first row a heading.
    TQXTableItemInfo* AddTable(int rows, TQXTablePrintOptions options = QXTableDefaultPrintOptions)
    {
        AddLines(1, u"Before the table");
        auto owned = fw::Make<TQXTableItemInfo>(rows, 2, Viewer->QXData());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 2; ++c) {
                TQXTableCellData* cell = owned->GetCells(r, c);
                cell->Clear();
                cell->AddNL(fw::Utf8ToUnicode(std::to_string(r) + "," + std::to_string(c)), 0, 0);
            }
        owned->SetIntegerProperty(qxtipHeadingRowCount, 1);
        owned->SetPrintOptions(options);
        TQXTableItemInfo* table = owned.get();
        Viewer->AddItem(u"", std::move(owned));
        return table;
    }

    TQXTablePrintInfo* Record() const
    {
        for (int i = 0; i < Data().DrawItems.Count(); ++i)
            if (auto* record = dynamic_cast<TQXTablePrintInfo*>(Data().DrawItems[i]))
                return record;
        return nullptr;
    }
};

TEST_F(TablePrintTest, ALongTableIsPrintedInPartsOfWholeRowsWithItsHeadingRepeated)
{
    TQXTableItemInfo* table = AddTable(120);
    const int pages = FormatPages();
    ASSERT_GE(pages, 3);
    TQXTablePrintInfo* record = Record();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->PartCount(), pages);
    int next = 1;
    for (int k = 0; k < record->PartCount(); ++k) {
        TQXTablePrintPart& part = *record->TablePart(k);
        EXPECT_EQ(part.FirstRow(), next) << k;
        EXPECT_GT(part.FHeadingHeight, 0) << k;
        EXPECT_LE(part.Height, Data().ContentHeightNormal + 0.5f) << k;
        next = part.LastRow() + 1;
    }
    EXPECT_EQ(next, 120);
    // A cell's text is found on the page of its part.
    EXPECT_EQ(Print->GetPageNo(table->GetCells(119, 1), 0, 1), pages);
    EXPECT_EQ(Print->GetPageNo(table->GetCells(1, 0), 0, 1), 1);
}

TEST_F(TablePrintTest, AContinuedTableShowsNoHeadingOnItsFirstPart)
{
    AddTable(120, {qxtoRowsSplit, qxtoContinue});
    ASSERT_GE(FormatPages(), 2);
    TQXTablePrintInfo* record = Record();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->TablePart(0)->FHeadingHeight, 0);
    EXPECT_GT(record->TablePart(1)->FHeadingHeight, 0);
}

TEST_F(TablePrintTest, ATableThatMayNotSplitIsPlacedWhole)
{
    AddTable(10, {});
    ASSERT_EQ(FormatPages(), 1);
    TQXTablePrintInfo* record = Record();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->PartCount(), 0);
    EXPECT_GT(record->Height, 0);
}

} // namespace
} // namespace folian::testing
