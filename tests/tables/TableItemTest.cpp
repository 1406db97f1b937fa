// The table item: construction and defaults, heading rows, page breaks, stored paddings, copying and
// converting properties, and setters that address covered positions.

#include "TableFixture.h"

#include "foundation/fmxQXStr.h"
#include "framework/streaming/fwProperties.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.List.h"

namespace folian {
namespace {

using testing::TableFixture;

// Covers three ways of construction: with a size, with the document alone, and with no rows.
TEST(TableItem, ConstructionGivesTheDefaults)
{
    TableFixture f;
    auto table = fw::Make<TQXTableItemInfo>(3, 4, &f.Doc);
    ASSERT_EQ(table->GetRowCount(), 3);
    ASSERT_EQ(table->GetColCount(), 4);
    EXPECT_EQ(table->StyleNo, -60);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            auto* cell = table->GetCells(r, c);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->FColSpan, 1);
            EXPECT_EQ(cell->FRowSpan, 1);
            EXPECT_EQ(cell->FColor, 0u);
            EXPECT_EQ(cell->FVAlign, qxcVDefault);
            EXPECT_EQ(cell->FOpacity, 100000);
            // A new cell already holds one empty text item. The assertion is fatal because the
            // lines below read item 0, which an empty cell would not have.
            ASSERT_EQ(cell->GetItemCount(), 1);
            EXPECT_EQ(cell->GetItem(0)->StyleNo, 0);
            EXPECT_EQ(cell->GetItem(0)->ParaNo, 0);
            EXPECT_TRUE(cell->GetItem(0)->ItemText.empty());
            EXPECT_EQ(cell->GetTable(), table.get());
        }
    EXPECT_EQ(table->BorderWidth(), 0);
    EXPECT_EQ(table->CellBorderWidth(), 0);
    EXPECT_EQ(table->CellHSpacing(), 2);
    EXPECT_EQ(table->BorderVSpacing(), 2);
    EXPECT_EQ(table->CellHPadding(), 1);
    EXPECT_EQ(table->CellVPadding(), 1);
    EXPECT_EQ(table->Options(), QXTableDefaultOptions);
    EXPECT_EQ(table->PrintOptions(), QXTableDefaultPrintOptions);
    EXPECT_EQ(table->GetColor(qxtcColor), 0xFFFFFFFFu);
    EXPECT_EQ(table->GetColor(qxtcBorderLightColor), 0xFFF5F5F5u);
    EXPECT_EQ(table->GetColor(qxtcHRuleColor), 0xFF000000u);
    EXPECT_EQ(table->GetColor(qxtcOddRowsColor), 0u);
    EXPECT_EQ(table->TextRowSeparator(), u"\r\n");
    EXPECT_TRUE(table->State().Has(qxtsJustCreated));
    EXPECT_TRUE(table->State().Has(qxtsModified));

    auto single = fw::Make<TQXTableItemInfo>(&f.Doc);
    EXPECT_EQ(single->GetRowCount(), 1);
    EXPECT_EQ(single->GetColCount(), 1);
    // With no rows there is nothing to count columns in, so the column count reads 0 although 5
    // were asked for.
    auto empty = fw::Make<TQXTableItemInfo>(0, 5, &f.Doc);
    EXPECT_EQ(empty->GetRowCount(), 0);
    EXPECT_EQ(empty->GetColCount(), 0);
}

TEST(TableItem, TheFactoryMakesTablesOfItsRegisteredClass)
{
    TableFixture f;
    QXTableUnitStartup();
    auto table = QXCreateTableItem(&f.Doc, 2, 3);
    EXPECT_EQ(table->GetRowCount(), 2);
    EXPECT_EQ(table->GetColCount(), 3);
    // -60 is the StyleNo a new table carries, and the factory picks the class by it. The cast
    // yields null both for an item of another class and for no item, so one check covers both.
    auto made = QXItemFactory().CreateItem(-60, &f.Doc);
    ASSERT_NE(dynamic_cast<TQXTableItemInfo*>(made.get()), nullptr);
    QXTableUnitShutdown();
}

TEST(TableItem, HeadingRows)
{
    TableFixture f;
    auto table = f.MakeFilled(3, 2);
    struct Case {
        int count;
        int real;
    };
    // A count of 0 or less means no heading rows; it never reaches row count - 1 below 0.
    for (auto [count, real] : {Case{5, 3}, Case{2, 2}, Case{0, 0}, Case{-1, 0}, Case{-7, 0}}) {
        // The count may be larger than the table: 5 on three rows gives 3 real heading rows. Code
        // that walks the heading must therefore use the real count.
        table->SetIntegerProperty(qxtipHeadingRowCount, count);
        EXPECT_EQ(table->GetRealHeadingRowCount(), real) << count;
        EXPECT_EQ(table->CanUseHeadingRowCount(), real > 0) << count;
    }
    // A cell of row 0 reaching into row 1 keeps the table from being split after row 0.
    auto tall = f.MakeFilled(4, 2);
    // The spans are passed as columns first, then rows: 1, 2 makes a cell one column wide and two
    // rows high.
    tall->MergeCells(0, 0, 1, 2, true);
    tall->SetIntegerProperty(qxtipHeadingRowCount, 1);
    EXPECT_EQ(tall->GetRealHeadingRowCount(), 0);
    // With two heading rows the merged cell ends inside the heading. A split after row 1 cuts
    // through no cell, so the count stands.
    tall->SetIntegerProperty(qxtipHeadingRowCount, 2);
    EXPECT_EQ(tall->GetRealHeadingRowCount(), 2);
}

TEST(TableItem, PageBreaksBeforeRowsLeaveOutTheFirstBodyRow)
{
    TableFixture f;
    auto table = f.MakeFilled(4, 1);
    // A break before the first body row would give an empty page: it is not counted.
    table->SetRowPageBreakBefore(true, 0);
    EXPECT_FALSE(table->RowsHavePageBreaksBefore(-1, -1));
    // An explicit first row of 0 counts the break that the -1 above left out.
    EXPECT_TRUE(table->RowsHavePageBreaksBefore(0, -1));
    table->SetIntegerProperty(qxtipHeadingRowCount, 1);
    // With one heading row the first body row is row 1, so this break is not counted. The break
    // still set on row 0 is not counted either.
    table->SetRowPageBreakBefore(true, 1);
    EXPECT_FALSE(table->RowsHavePageBreaksBefore(-1, -1));
    table->SetRowPageBreakBefore(true, 2);
    EXPECT_TRUE(table->RowsHavePageBreaksBefore(-1, -1));
    // The first argument lies past the second, so no row is examined and the break before row 2 is
    // not found.
    EXPECT_FALSE(table->RowsHavePageBreaksBefore(3, 2));
}

// Equal paddings go into the single entry. Different ones go into the separate entries, and there
// a value equal to its default is left out.
TEST(TableItem, PaddingsAreStoredAsOneValueWhenEqual)
{
    TableFixture f;
    auto table = f.MakeFilled(1, 1);
    table->SetCellPadding(3);
    EXPECT_TRUE(table->StoreCellPadding());
    EXPECT_FALSE(table->StoreCellHPadding());
    EXPECT_FALSE(table->StoreCellVPadding());
    // The paddings are now 1 and 3. The horizontal one equals its default of 1 and needs no entry,
    // so only the vertical one is stored.
    table->SetCellHPadding(1);
    EXPECT_FALSE(table->StoreCellPadding());
    EXPECT_FALSE(table->StoreCellHPadding());
    EXPECT_TRUE(table->StoreCellVPadding());
    struct Case {
        int h, v, average;
    };
    // An average ending in a half goes to the even neighbour: 3 and 4 give 3.5, read as 4, while 1
    // and 4 give 2.5, read as 2.
    for (auto [h, v, average] : {Case{3, 5, 4}, Case{3, 4, 4}, Case{1, 4, 2}, Case{4, 4, 4}}) {
        table->SetCellHPadding(h);
        table->SetCellVPadding(v);
        EXPECT_EQ(table->GetCellPadding(), average) << h << " " << v;
    }
}

TEST(TableItem, BackgroundPicturesAreSetByNameAndStoredByTheirOwnEntries)
{
    TableFixture f;
    auto table = f.MakeFilled(2, 2);
    auto picture = QXGraphicHandler().CreateBitmap(3, 2, false, 0xFF00FF00);
    fw::TObject* owners[] = {table.get(), table->GetCells(1, 1)};
    for (fw::TObject* owner : owners) {
        SCOPED_TRACE(owner->ClassName());
        const fw::TPropInfo* prop = fw::FindProperty(owner->ClassType(), "BackgroundImage");
        ASSERT_NE(prop, nullptr);
        // The setter copies, so the same picture can serve both owners in turn and stays with this
        // test.
        prop->SetObject(*owner, picture.get());
        auto* held = dynamic_cast<TQXGraphicFM*>(prop->GetObject(*owner));
        ASSERT_NE(held, nullptr);
        EXPECT_NE(held, picture.get()) << "the owner keeps a copy";
        EXPECT_EQ(held->Width(), 3);
        // Even with a picture set, the property reports itself as not stored, so code that writes
        // properties by asking IsStored passes over it.
        EXPECT_FALSE(prop->IsStored(*owner));
        prop->SetObject(*owner, nullptr);
        EXPECT_EQ(prop->GetObject(*owner), nullptr);
    }
}

TEST(TableItem, InsertedTablesSetPropertiesThroughTheirNames)
{
    TableFixture f;
    auto table = f.MakeFilled(1, 1);
    TableFixture::MarkInserted(*table, &f.Doc);
    f.LayOut(*table, 300);
    // A new table starts out modified. The flag must be clear here, or the last check would pass
    // even if the setters never raised it.
    ASSERT_FALSE(table->State().Has(qxtsModified));
    table->SetBorderWidth(7);
    table->SetColor(qxtcOddRowsColor, 0xFF123456);
    table->SetIntegerProperty(qxtipRowBandSize, 3);
    table->SetCellPadding(4);
    EXPECT_EQ(table->BorderWidth(), 7);
    EXPECT_EQ(table->GetColor(qxtcOddRowsColor), 0xFF123456u);
    EXPECT_EQ(table->GetIntegerProperty(qxtipRowBandSize), 3);
    EXPECT_EQ(table->CellHPadding(), 4);
    EXPECT_EQ(table->CellVPadding(), 4);
    EXPECT_TRUE(table->State().Has(qxtsInserted));
    EXPECT_TRUE(table->State().Has(qxtsModified));
}

TEST(TableItem, AssignPropertiesLeavesCellsAndOuterBorders)
{
    TableFixture f;
    // The source has another size than the target, so copied rows or cells would show in the
    // checks at the end.
    auto source = f.MakeFilled(1, 1);
    source->SetBorderWidth(5);
    source->SetColor(qxtcLastRowColor, 0xFF00FF00);
    source->SetIntegerProperty(qxtipHeadingRowCount, 1);
    // The first flag is the left side. It is hidden here and must still be visible in the target
    // afterwards.
    source->SetTableVisibleBorders(false, true, true, true);
    source->SetOptions({qxtoEditing});
    auto target = f.MakeFilled(2, 2);
    target->AssignProperties(*source);
    EXPECT_EQ(target->BorderWidth(), 5);
    EXPECT_EQ(target->GetColor(qxtcLastRowColor), 0xFF00FF00u);
    EXPECT_EQ(target->GetIntegerProperty(qxtipHeadingRowCount), 1);
    EXPECT_EQ(target->Options(), TQXTableOptions{qxtoEditing});
    EXPECT_TRUE(target->VisibleBorders()->Left);
    EXPECT_EQ(target->GetRowCount(), 2);
    EXPECT_EQ(TableFixture::Texts(*target->GetCells(1, 1)), "1,1");
}

TEST(TableItem, ConvertingUnitsKeepsPercentages)
{
    TableFixture f;
    auto* style = f.Doc.GetQXStyle();
    auto table = f.MakeFilled(1, 1);
    // A negative best width is a percentage, so -50 means half the available width and has no unit
    // to convert. Positive values are lengths and do convert.
    table->SetBestWidth(-50);
    table->SetBorderWidth(2);
    table->GetCells(0, 0)->FBestWidth = -30;
    table->GetCells(0, 0)->FBestHeight = 10;
    table->ConvertToDifferentUnits(style, qxstuPixels, qxstuTwips, true);
    EXPECT_EQ(table->BestWidth(), -50);
    // The expected length comes from the style's own conversion, so the check holds whatever scale
    // and rounding the style uses.
    EXPECT_EQ(table->BorderWidth(), style->GetAsDifferentUnitsEx(2, qxstuPixels, qxstuTwips));
    EXPECT_EQ(table->GetCells(0, 0)->FBestWidth, -30);
    EXPECT_EQ(table->GetCells(0, 0)->FBestHeight, style->GetAsDifferentUnitsEx(10, qxstuPixels, qxstuTwips));
    table->SetBestWidth(100);
    table->ConvertToDifferentUnits(style, qxstuTwips, qxstuPixels, false);
    EXPECT_EQ(table->BestWidth(), style->GetAsDifferentUnitsEx(100, qxstuTwips, qxstuPixels));
}

// A merge leaves null at the positions it covers. The setters look up the covering cell instead,
// so callers may pass any position inside the span.
TEST(TableItem, CellSettersAtCoveredPositionsActOnTheCoveringCell)
{
    TableFixture f;
    auto table = f.MakeFilled(2, 2);
    table->MergeCells(0, 0, 2, 2, true);
    ASSERT_EQ(table->GetCells(1, 1), nullptr);
    // The value comes first, then row and column. The three calls use the three covered positions
    // of the 2 by 2 span, and all must reach the cell at 0, 0.
    table->SetCellHint(u"covered", 1, 1);
    table->SetCellBestWidth(120, 0, 1);
    table->SetCellVisibleBorders(false, true, true, true, 1, 0);
    auto* main = table->GetCells(0, 0);
    EXPECT_EQ(main->Hint(), u"covered");
    EXPECT_EQ(main->FBestWidth, 120);
    EXPECT_FALSE(main->FVisibleBorders->Left);
}

TEST(TableItem, SetCellsNeverAssignsOneCellFromAnother)
{
    TableFixture f;
    auto table = f.MakeFilled(1, 2);
    EXPECT_ANY_THROW(table->SetCells(0, 0, table->GetCells(0, 1)));
    // A row outside the table throws, unlike a covered position inside it, which returns null.
    EXPECT_ANY_THROW(table->GetCells(3, 0));
}

} // namespace
} // namespace folian

namespace folian {
namespace {

TEST(TableItem, InsertionBindsTheTableToItsDocument)
{
    testing::TableFixture f;
    testing::TestFormattedData other;
    // The table is created for another document, so the checks below can only pass if insertion
    // rebinds it and its cells.
    auto table = fw::Make<TQXTableItemInfo>(2, 2, &other);
    table->GetCells(1, 1)->Clear();
    TQXUnicodeString text;
    table->Inserting(&f.Doc, text, true);
    EXPECT_EQ(table->Rows()->FMainQXData, &f.Doc);
    EXPECT_TRUE(table->State().Has(qxtsInserted));
    EXPECT_FALSE(table->State().Has(qxtsEditMode));
    // An emptied cell gets its line back.
    EXPECT_EQ(table->GetCells(1, 1)->GetItemCount(), 1);
    EXPECT_EQ(table->GetCells(0, 0)->GetParentData(), &f.Doc);
    // Inserting binds the table and sets the inserted state; the later Inserted call ends the
    // just-created state.
    table->Inserted(&f.Doc, 0);
    EXPECT_FALSE(table->State().Has(qxtsJustCreated));
    // Inserting with a null document takes the table out again and clears the inserted state.
    table->Inserting(nullptr, text, true);
    EXPECT_FALSE(table->State().Has(qxtsInserted));
}

} // namespace
} // namespace folian
