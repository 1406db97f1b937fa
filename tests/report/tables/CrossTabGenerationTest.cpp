// Cross tabs generated in report tables: the five ways of finding the columns, the header, result rows,
// empty cells, summary columns and rows, and the errors and limits. Tables are shown a row a line, cells
// separated by "|", a position covered by a merged cell as "<".

#include "report/generator/fmxQXReportTable.h"

#include "../generator/GeneratorFixture.h"

#include "framework/core/fwStrUtils.h"

#include <functional>
#include <string>
#include <vector>

namespace tabulon::testing {
namespace {

using Grid = std::vector<std::string>;

/// Sales by region, year and month; N has no sale in 2021-3, S none in 2021-2, and 2022 only has March.
const std::vector<Row> SalesRows = {
    {u"N", 2021, 1, 10},
    {u"N", 2021, 2, 20},
    {u"S", 2021, 1, 5},
    {u"S", 2022, 3, 7},
    {u"N", 2022, 3, 1},
};

class CrossTabGeneration : public ViewerGeneratorTest {
protected:
    // Tests that need other records register "sales" again, and the later table takes the place of
    // this one.
    CrossTabGeneration() { Table(u"sales", {u"Region", u"Year", u"Month", u"Amount"}, SalesRows); }

    /// A report table from rows of cell texts; fewer texts than columns leave the rest empty.
    TQXReportTableItemInfo& MakeTable(const std::vector<std::vector<std::u16string>>& rows, int colCount)
    {
        auto owned = fw::Make<TQXReportTableItemInfo>(int(rows.size()), colCount, View->QXData());
        // The reference is taken before the table is moved into the document, and it stays usable
        // for as long as the document holds the table.
        TQXReportTableItemInfo& table = *owned;
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                table.GetCells(int(r), int(c))->Clear();
                table.GetCells(int(r), int(c))->AddNL(rows[r][c], 0, 0);
            }
        View->AddItem(u"", std::move(owned));
        return table;
    }

    /// Region | a year over its months and a year total | the row total; the rule's row; a sum row.
    TQXReportTableItemInfo& SalesTemplate(TQXColGenerationType mode)
    {
        // Column 1 is repeated for the months, column 2 once for each year, and column 3 stays
        // single. The same sum field therefore gives different results by its place: for N it is
        // 30 under 2021, 1 under 2022 and 31 in the last column.
        TQXReportTableItemInfo& table = MakeTable(
            {
                {u"Region", u"{#Year}", u"", u"Total"},
                {u"", u"{#Month}", u"\u03a3{#Year}", u""},
                {u"{Region}", u"{Amount}", u"{sum(Amount)}", u"{sum(Amount)}"},
                {u"Sum", u"{sum(Amount)}", u"{sum(Amount)}", u"{sum(Amount)}"},
            },
            4);
        // The merged year header covers the month column and the one after it, which ties column 2
        // to the year as its summary. Column 3 lies outside the merge and is not repeated.
        table.SpanCell(0, 1, 1, 2);
        TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
        rule.DataQuery = u"sales";
        // Rows 0 and 1 above the rule form the header, one for each level, and row 3 below it is
        // generated once. With Region as the key, records of the same region share a row instead
        // of making one each.
        rule.FirstRow = 2;
        rule.KeyFieldNames = u"Region";
        TQXCrossTab& crossTab = *table.GetCrossTabulation();
        crossTab.ColumnGenerationType = mode;
        crossTab.Column = 1;
        // This text marks data cells that no record reached, so they can be told from a sum of 0,
        // which the last row shows for the same columns.
        crossTab.TextForEmptyCells = u"-";
        // The order of these two calls sets the nesting: the first level added is the outer one
        // and belongs to the upper header row.
        Level(table, u"Year");
        Level(table, u"Month");
        return table;
    }

    static TQXCrossTabLevel& Level(TQXReportTableItemInfo& table, fw::UnicodeView fieldName)
    {
        TQXCrossTabLevel& level = *table.GetCrossTabulation()->Levels()->Add();
        level.FieldName = fieldName;
        return level;
    }

    /// The generated table: the first item of the document.
    TQXReportTableItemInfo* Generated() const
    {
        folian::TCustomQXData& data = *View->QXData();
        for (int i = 0; i < data.GetItemCount(); ++i)
            if (auto* table = dynamic_cast<TQXReportTableItemInfo*>(data.GetItem(i)))
                return table;
        return nullptr;
    }

    Grid Cells() const
    {
        Grid grid;
        TQXReportTableItemInfo* table = Generated();
        if (!table)
            return grid;
        for (int r = 0; r < table->GetRowCount(); ++r) {
            std::u16string line;
            for (int c = 0; c < table->GetColCount(); ++c) {
                if (c > 0)
                    line += u"|";
                // GetCells gives null for a position that a merged cell covers, so this test must
                // come before the items are read.
                folian::TQXTableCellData* cell = table->GetCells(r, c);
                if (!cell) {
                    line += u"<";
                    continue;
                }
                for (int i = 0; i < cell->GetItemCount(); ++i)
                    line += cell->GetItemTextW(i);
            }
            grid.push_back(fw::UnicodeToUtf8(line));
        }
        return grid;
    }

    bool HasError(const std::string& prefix) const
    {
        // The recorded errors start with the name of the error, followed by details that the tests
        // do not spell out, so a prefix is compared.
        for (const std::string& error : Errors)
            if (error.starts_with(prefix))
                return true;
        return false;
    }
};

// Two years of three months and a total each make eight columns between Region and Total. Month 3
// of 2021 has no sale at all and still gets its column, with "-" in the rows and 0 in the sum row.
const Grid EveryMonthUnderEveryYear = {
    "Region|2021|<|<|<|2022|<|<|<|Total",
    "|1|2|3|\u03a32021|1|2|3|\u03a32022|",
    "N|10|20|-|30|-|-|1|1|31",
    "S|5|-|-|5|-|-|7|7|12",
    "Sum|15|20|0|35|0|0|8|8|43",
};
// A year shows just the months it has: 1 and 2 under 2021, and 3 under 2022. The row and column
// totals are the same as in the full table, since no record is lost.
const Grid MonthsOfEachYear = {
    "Region|2021|<|<|2022|<|Total",
    "|1|2|\u03a32021|3|\u03a32022|",
    "N|10|20|30|1|1|31",
    "S|5|-|5|7|7|12",
    "Sum|15|20|35|8|8|43",
};

TEST_F(CrossTabGeneration, FiveModes)
{
    struct Case {
        const char* Name;
        TQXColGenerationType Mode;
        const Grid* Expected;
    };
    const Case cases[] = {
        {"auto separate", qxcgtAutoSeparate, &EveryMonthUnderEveryYear},
        {"auto group", qxcgtAutoGroup, &MonthsOfEachYear},
        {"data query separate", qxcgtDataQuerySeparate, &EveryMonthUnderEveryYear},
        {"data query cascade", qxcgtDataQueryCascade, &MonthsOfEachYear},
        {"range", qxcgtRange, &EveryMonthUnderEveryYear},
    };
    // 2021 comes twice in this query but must give one column, as the expected tables have it
    // once.
    Table(u"years", {u"Year"}, {{2021}, {2022}, {2021}});
    Table(u"months", {u"Month"}, {{1}, {2}, {3}});
    Table(u"months of 2021", {u"Month"}, {{1}, {2}});
    Table(u"months of 2022", {u"Month"}, {{3}});
    for (const Case& c : cases) {
        // Cells reads the first report table in the document, so the table of the case before has
        // to be removed.
        while (View->QXData()->GetItemCount() > 0)
            View->QXData()->DeleteItems(0, 1);
        Errors.clear();
        TQXReportTableItemInfo& table = SalesTemplate(c.Mode);
        TQXCrossTabLevels& levels = *table.GetCrossTabulation()->Levels();
        // Queries and ranges are set for each mode, also where the mode finds its columns another
        // way. Auto group, for one, must still give the months met in the records and not the
        // three that the months query lists.
        levels.Items(0)->DataQuery = u"years";
        // The field is filled in for each year, so the cascade runs the query "months of 2021" and
        // then "months of 2022", the names registered above.
        levels.Items(1)->DataQuery = c.Mode == qxcgtDataQueryCascade ? u"months of {#Year}" : u"months";
        levels.Items(0)->MinValue = 2021;
        levels.Items(0)->MaxValue = 2022;
        levels.Items(0)->Step = 1;
        levels.Items(1)->MinValue = 1;
        levels.Items(1)->MaxValue = 3;
        levels.Items(1)->Step = 1;
        EXPECT_TRUE(Run()) << c.Name;
        EXPECT_EQ(Cells(), *c.Expected) << c.Name;
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(Errors.empty()) << c.Name << ": " << Errors.front();
    }
}

TEST_F(CrossTabGeneration, EmptyGroupsAndCaptions)
{
    // Summary columns of a group without data are emptied; months are ordered by their names.
    Table(u"sales", {u"Region", u"Year", u"Month", u"Name", u"Amount"},
        {{u"N", 2021, 1, u"Jan", 10}, {u"N", 2021, 2, u"Feb", 20}, {u"S", 2022, 3, u"Mar", 7}});
    TQXReportTableItemInfo& table = SalesTemplate(qxcgtAutoSeparate);
    // The header now shows the name while the level still groups by the month number, so caption
    // and value can differ.
    table.GetCells(1, 1)->Clear();
    table.GetCells(1, 1)->AddNL(u"{#Name}", 0, 0);
    TQXCrossTabLevel& month = *table.GetCrossTabulation()->Levels()->Items(1);
    month.CaptionFieldName = u"Name";
    // Sorting by caption puts Feb before Jan, which the numbers 1 and 2 would not.
    month.SortType = qxrstCaptionsAscending;
    // N has no record in 2022, so its total for that year becomes "-" like the months before it,
    // and the same happens to S in 2021. The row totals at the right and the sum row keep their
    // numbers.
    month.ClearEmptySummaryCols = true;
    EXPECT_TRUE(Run());
    EXPECT_EQ(Cells(),
        (Grid{
            "Region|2021|<|<|<|2022|<|<|<|Total",
            "|Feb|Jan|Mar|\u03a32021|Feb|Jan|Mar|\u03a32022|",
            "N|20|10|-|30|-|-|-|-|30",
            "S|-|-|-|-|-|-|7|7|7",
            "Sum|20|10|0|30|0|0|7|7|37",
        }));
}

TEST_F(CrossTabGeneration, RangeValues)
{
    // 1 to 10 step 3; one level, no key fields: all records in one row.
    Table(u"points", {u"Score", u"Count"}, {{1, 2}, {7, 3}, {10, 1}, {5, 9}});
    // The steps give the columns 1, 4, 7 and 10. Score 5 falls between two of them, so its count
    // of 9 is reported and left out, also of the sum: 2 + 3 + 1 = 6. Column 4 has no record and
    // shows "-".
    TQXReportTableItemInfo& table = MakeTable({{u"{#Score}", u"All"}, {u"{Count}", u"{sum(Count)}"}}, 2);
    TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
    rule.DataQuery = u"points";
    rule.FirstRow = 1;
    TQXCrossTab& crossTab = *table.GetCrossTabulation();
    crossTab.ColumnGenerationType = qxcgtRange;
    crossTab.TextForEmptyCells = u"-";
    TQXCrossTabLevel& score = Level(table, u"Score");
    score.MinValue = 1;
    score.MaxValue = 10;
    score.Step = 3;
    EXPECT_TRUE(Run());
    EXPECT_EQ(Cells(), (Grid{"1|4|7|10|All", "2|-|3|1|6"}));
    EXPECT_TRUE(HasError("qxrgeCrossTabRecordDoesNotMatch")); // 5 is not among the columns
}

TEST_F(CrossTabGeneration, HugeRangeIsRefusedBeforeItIsMade)
{
    Table(u"points", {u"Score", u"Count"}, {{1, 2}});
    TQXReportTableItemInfo& table = MakeTable({{u"{#Score}"}, {u"{Count}"}}, 1);
    TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
    rule.DataQuery = u"points";
    rule.FirstRow = 1;
    table.GetCrossTabulation()->ColumnGenerationType = qxcgtRange;
    TQXCrossTabLevel& score = Level(table, u"Score");
    score.MinValue = 1;
    score.MaxValue = 2000000000;
    score.Step = 1;
    // The level's own limit is raised to the largest 32-bit value, so that the limit on all
    // columns together is the one that refuses the two billion values. Their number has to be
    // worked out from the range first, since making the columns to count them would exhaust
    // memory.
    score.MaxColCount = 2147483647;
    // A cross tab that fails is reported as an error and loses its rows, but the run itself still
    // succeeds.
    EXPECT_TRUE(Run());
    ASSERT_FALSE(Errors.empty());
    EXPECT_TRUE(Errors.front().starts_with("qxrgeCrossTabTooManyTotalColumns")) << Errors.front();
    EXPECT_EQ(Generated()->GetRowCount(), 1); // the rule's block is dropped
}

TEST_F(CrossTabGeneration, LevelsNestNoDeeperThanStreams)
{
    // Each level is a step down the column tree: a stored cross tab with very many is refused.
    Table(u"points", {u"Score"}, {{1}});
    // The rule's row is the last of 302, which leaves a header row for each of the 300 levels, so
    // a lack of header rows is not what gets refused.
    std::vector<std::vector<std::u16string>> rows(302, {u"x"});
    TQXReportTableItemInfo& table = MakeTable(rows, 1);
    TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
    rule.DataQuery = u"points";
    rule.FirstRow = 301;
    table.GetCrossTabulation()->ColumnGenerationType = qxcgtRange;
    for (int l = 0; l < 300; ++l) {
        TQXCrossTabLevel& level = Level(table, u"Score");
        // Each level has the single value 1, so 300 levels still make one column. The limits on
        // the number of columns cannot be what stops this table, which leaves the depth.
        level.MinValue = 1;
        level.MaxValue = 1;
        level.Step = 1;
    }
    EXPECT_TRUE(Run());
    ASSERT_FALSE(Errors.empty());
    // The blank after the name ends it, so a longer error name with the same beginning does not
    // match.
    EXPECT_TRUE(Errors.front().starts_with("qxrgeCrossTabInvalid ")) << Errors.front();
}

TEST_F(CrossTabGeneration, WideDataColumnsKeepTheirMerges)
{
    // Each month takes two columns, its header and data cells merged over both.
    Table(u"sales", {u"Region", u"Month", u"Amount"}, {{u"N", 1, 10}, {u"N", 2, 20}, {u"S", 1, 5}});
    TQXReportTableItemInfo& table
        = MakeTable({{u"Region", u"{#Month}", u"", u"Total"}, {u"{Region}", u"{Amount}", u"", u"{sum(Amount)}"}}, 4);
    // With one level the merged header is the lowest one, so both columns under it are data. In
    // SalesTemplate the merge sits one level higher and makes the second column a summary.
    table.SpanCell(0, 1, 1, 2);
    table.SpanCell(1, 1, 1, 2);
    TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
    rule.DataQuery = u"sales";
    rule.FirstRow = 1;
    rule.KeyFieldNames = u"Region";
    TQXCrossTab& crossTab = *table.GetCrossTabulation();
    crossTab.Column = 1;
    crossTab.TextForEmptyCells = u"-";
    Level(table, u"Month");
    EXPECT_TRUE(Run());
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    // S has no sale in month 2, and its empty cell must keep the merge too, giving "-|<" and not
    // two separate cells.
    EXPECT_EQ(Cells(), (Grid{"Region|1|<|2|<|Total", "N|10|<|20|<|30", "S|5|<|-|<|5"}));
}

TEST_F(CrossTabGeneration, ErrorsAndLimits)
{
    struct Case {
        const char* Name;
        TQXColGenerationType Mode;
        std::vector<Row> Sales;
        int LevelLimit;
        const char* Error; ///< the first error reported, or null for none
        Grid Expected; ///< empty: not compared
    };
    // The added record falls on the cell that already holds 10. The first record wins, and the 99
    // must not reach the sums either: the expected table is the same as without it.
    std::vector<Row> duplicate = SalesRows;
    duplicate.push_back({u"N", 2021, 1, 99});
    std::vector<Row> wide;
    for (int i = 0; i < 100; ++i)
        wide.push_back({u"N", 2000 + i, 1 + i, i}); // 100 years and 100 months: 10,000 columns
    // The years query of this test lists just 2021, so the sales of 2022 are left out here; they
    // would match no column and be reported.
    const std::vector<Row> early = {{u"N", 2021, 1, 10}, {u"N", 2021, 2, 20}, {u"S", 2021, 1, 5}};
    // In the third case each level stays within its limit of 100, and the product alone is
    // refused, leaving Region and Total with nothing to sum. In the last one the limit is 2: 2023
    // and 2021 are met first, 2022 is refused together with its amount of 3, and the two that stay
    // are sorted by value, so the total is 2 + 1 = 3.
    const Case cases[] = {
        {"a second record for a cell is skipped", qxcgtAutoGroup, duplicate, 100, "qxrgeCrossTabDuplicateRecords",
            MonthsOfEachYear},
        {"101 records of 3 months are 3 columns", qxcgtDataQuerySeparate, early, 100, nullptr,
            {"Region|2021|<|<|<|Total", "|1|2|3|\u03a32021|", "N|10|20|-|30|30", "S|5|-|-|5|5", "Sum|15|20|0|35|35"}},
        {"two levels of 100 values are 10,000 columns", qxcgtAutoSeparate, wide, 100,
            "qxrgeCrossTabTooManyTotalColumns", {"Region|Total", "|", "Sum|\u2013"}},
        {"the first values met stay, in order", qxcgtAutoSeparate,
            {{u"N", 2023, 1, 1}, {u"N", 2021, 1, 2}, {u"N", 2022, 1, 3}}, 2, "qxrgeCrossTabTooManyColumns",
            {"Region|2021|<|2023|<|Total", "|1|\u03a32021|1|\u03a32023|", "N|2|2|1|1|3", "Sum|2|2|1|1|3"}},
    };
    // There are 101 records but just the values 1, 2 and 3, so a limit of 100 applied to records
    // instead of distinct values would wrongly report an error.
    std::vector<Row> months;
    for (int i = 0; i < 101; ++i)
        months.push_back({1 + i % 3});
    Table(u"years", {u"Year"}, {{2021}});
    Table(u"months", {u"Month"}, months);
    for (const Case& c : cases) {
        while (View->QXData()->GetItemCount() > 0)
            View->QXData()->DeleteItems(0, 1);
        Errors.clear();
        Table(u"sales", {u"Region", u"Year", u"Month", u"Amount"}, c.Sales);
        TQXReportTableItemInfo& table = SalesTemplate(c.Mode);
        TQXCrossTabLevels& levels = *table.GetCrossTabulation()->Levels();
        levels.Items(0)->DataQuery = u"years";
        levels.Items(1)->DataQuery = u"months";
        levels.Items(0)->MaxColCount = c.LevelLimit;
        levels.Items(1)->MaxColCount = c.LevelLimit;
        EXPECT_TRUE(Run()) << c.Name;
        if (c.Error) {
            // The emptiness test comes first, because front() must not be called when no error was
            // reported.
            EXPECT_TRUE(!Errors.empty() && Errors.front().starts_with(c.Error))
                << c.Name << ": " << (Errors.empty() ? "no error" : Errors.front());
        } else {
            EXPECT_TRUE(Errors.empty()) << c.Name << ": " << Errors.front();
        }
        if (!c.Expected.empty()) {
            EXPECT_EQ(Cells(), c.Expected) << c.Name;
        }
    }
}

// Faults of the cross tab as first described, each mended: the table holds what a sound cross tab gives.
TEST_F(CrossTabGeneration, MendedFaults)
{
    struct Case {
        const char* Name;
        TQXColGenerationType Mode;
        // Setup runs after SalesTemplate has built the table, so it changes a complete cross tab,
        // and it may also register other records under a name in use.
        std::function<void(TQXReportTableItemInfo&)> Setup;
        bool Result;
        const char* Error; ///< the first error reported, or null for none
        Grid Expected; ///< empty: not compared
        int RowCount = 0; ///< of the generated table; 0: not compared
    };
    Table(u"years", {u"Year"}, {{2021}});
    Table(u"both years", {u"Year"}, {{2021}, {2022}});
    Table(u"months", {u"Month"}, {{1}, {2}});
    // The query exists but gives no records, which is how a year without any month arises in the
    // cascade case.
    Table(u"months of 2021", {u"Month"}, {});
    Table(u"months of 2022", {u"Month"}, {{3}});
    Table(u"sales unknown count", {u"Region", u"Year", u"Month", u"Amount"}, SalesRows, false);
    // The return type is written out because a lambda would otherwise deduce a plain object and
    // lose the reference, and the settings have to reach the table's own levels.
    auto levels
        = [](TQXReportTableItemInfo& table) -> TQXCrossTabLevels& { return *table.GetCrossTabulation()->Levels(); };
    const Case cases[] = {
        {"a full level in group mode skips the record's lower levels", qxcgtAutoGroup,
            [&](TQXReportTableItemInfo& table) { levels(table).Items(0)->MaxColCount = 1; }, true,
            "qxrgeCrossTabTooManyColumns",
            {"Region|2021|<|<|Total", "|1|2|\u03a32021|", "N|10|20|30|30", "S|5|-|5|5", "Sum|15|20|35|35"}},
        {"a cascade value without columns below goes", qxcgtDataQueryCascade,
            [&](TQXReportTableItemInfo& table) {
                // 2021 has no months, so the whole year disappears and its three records are
                // reported as not matching. What remains is 2022 with 7 for S and 1 for N.
                levels(table).Items(0)->DataQuery = u"both years";
                levels(table).Items(1)->DataQuery = u"months of {#Year}";
            },
            true, "qxrgeCrossTabRecordDoesNotMatch",
            {"Region|2022|<|Total", "|3|\u03a32022|", "S|7|7|7", "N|1|1|1", "Sum|8|8|8"}}, // S's record comes first
        {"key columns show the first record of their row", qxcgtDataQuerySeparate,
            [&](TQXReportTableItemInfo& table) {
                levels(table).Items(0)->DataQuery = u"years";
                levels(table).Items(1)->DataQuery = u"months";
                // X's record comes first but lies in 2022, for which there is no column. It must
                // neither get a row nor leave its region in the key cell of the row that N then
                // fills.
                Table(u"sales", {u"Region", u"Year", u"Month", u"Amount"},
                    {{u"X", 2022, 1, 1}, {u"N", 2021, 1, 10}, {u"N", 2021, 2, 20}});
            },
            true, "qxrgeCrossTabRecordDoesNotMatch",
            {"Region|2021|<|<|Total", "|1|2|\u03a32021|", "N|10|20|30|30", "Sum|10|20|30|30"}},
        {"a level's unknown field is reported and fails the cross tab", qxcgtDataQuerySeparate,
            [&](TQXReportTableItemInfo& table) {
                levels(table).Items(0)->DataQuery = u"years";
                levels(table).Items(1)->DataQuery = u"months";
                // The name is looked up in the records of the level's query, which have just a
                // Month field. The rule's row goes, so three of the four rows remain.
                levels(table).Items(1)->DataQueryFieldName = u"Nope";
            },
            true, "qxrgeCrossTabUnknownField", {}, 3}, // the rule's block is dropped
        {"a level without a query processor fails the cross tab", qxcgtDataQuerySeparate,
            [&](TQXReportTableItemInfo& table) {
                levels(table).Items(0)->DataQuery = u"years";
                levels(table).Items(1)->DataQuery = u"no such query";
            },
            true, "qxrgeNoQueryProcessor", {}, 3},
        {"an unknown record count leaves the block as it was", qxcgtDataQuerySeparate,
            [&](TQXReportTableItemInfo& table) {
                levels(table).Items(0)->DataQuery = u"years";
                levels(table).Items(1)->DataQuery = u"months";
                // Here all four rows stay, unlike in the two cases above: the missing count is
                // found before the block is touched.
                table.RowGenerationRules()->Items(0)->DataQuery = u"sales unknown count";
            },
            true, "qxrgeRecordCountIsRequired", {}, 4},
    };
    for (const Case& c : cases) {
        while (View->QXData()->GetItemCount() > 0)
            View->QXData()->DeleteItems(0, 1);
        Errors.clear();
        // One of the setups replaces the sales, so they are registered afresh before each case.
        Table(u"sales", {u"Region", u"Year", u"Month", u"Amount"}, SalesRows);
        TQXReportTableItemInfo& table = SalesTemplate(c.Mode);
        c.Setup(table);
        EXPECT_EQ(Run(), c.Result) << c.Name;
        if (c.Error) {
            EXPECT_TRUE(!Errors.empty() && Errors.front().starts_with(c.Error))
                << c.Name << ": " << (Errors.empty() ? "no error" : Errors.front());
        } else {
            EXPECT_TRUE(Errors.empty()) << c.Name << ": " << Errors.front();
        }
        if (!c.Expected.empty()) {
            EXPECT_EQ(Cells(), c.Expected) << c.Name;
        }
        if (c.RowCount) {
            EXPECT_EQ(Generated()->GetRowCount(), c.RowCount) << c.Name;
        }
    }
}

// With three levels each header cell of the lowest level sees the values of all three above it, also under
// the values whose lower columns are shared with the first value's.
TEST_F(CrossTabGeneration, ThreeLevelsSeeTheirValues)
{
    Table(u"points", {u"A", u"B", u"C", u"V"}, {{1, 1, 1, 5}, {2, 2, 2, 6}});
    // The third header row prints all three values, so a column that saw the wrong parent would
    // show it directly. The template has no merges; those in the expected header come from the
    // generation, with A over four columns and B over two.
    TQXReportTableItemInfo& table = MakeTable({{u"{#A}"}, {u"{#B}"}, {u"{#A}{#B}{#C}"}, {u"{V}"}}, 1);
    TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
    rule.DataQuery = u"points";
    rule.FirstRow = 3;
    TQXCrossTab& crossTab = *table.GetCrossTabulation();
    crossTab.ColumnGenerationType = qxcgtRange;
    crossTab.TextForEmptyCells = u"-";
    // Two values on each of three levels make 2 * 2 * 2 = 8 columns. The records 1, 1, 1 and 2, 2,
    // 2 belong to the first and the last, and without key fields they share one row.
    for (const char16_t* name : {u"A", u"B", u"C"}) {
        TQXCrossTabLevel& level = Level(table, name);
        level.MinValue = 1;
        level.MaxValue = 2;
        level.Step = 1;
    }
    EXPECT_TRUE(Run());
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    EXPECT_EQ(
        Cells(), (Grid{"1|<|<|<|2|<|<|<", "1|<|2|<|1|<|2|<", "111|112|121|122|211|212|221|222", "5|-|-|-|-|-|-|6"}));
}

TEST_F(CrossTabGeneration, StoppedRunEndsFalse)
{
    // A handler that stops at the end of the cross tab's rows stops the run.
    SalesTemplate(qxcgtAutoGroup);
    // Calls without a rule, and those at other steps, let the run go on. The stop therefore comes
    // when the rule's records are done, and the run must still report False at that late point.
    Generator->OnDataQueryProgress
        = [](TCustomQXReportGenerator*, TQXRowGenerationCustomRule* rule, TQXReportTableCellData*,
              TQXReportProgressStep step, int, int, bool& proceed) { proceed = !(rule && step == qxrpsFinished); };
    EXPECT_FALSE(Run());
}

} // namespace
} // namespace tabulon::testing
