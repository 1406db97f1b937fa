// The sales cross tab held against SQLite: 10,000 sales records that the test writes, regions as result
// rows, year and month as the two levels, summary columns after each year and at the right of each row,
// and summary rows below, each aggregate in turn. Every generated cell is compared with what SQLite's own
// GROUP BY gives for that group. Both automatic modes are run: the separate mode shows every month under
// every year, the group mode only the months that occur in each year.

#include "report/data/fmxQXReportDBDataProvider.h"
#include "report/generator/fmxQXReportTable.h"

#include "../generator/GeneratorFixture.h"

#include "framework/core/fwStrUtils.h"
#include "framework/data/fwSQLiteDataSet.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace tabulon::testing {
namespace {

namespace fs = std::filesystem;

/// A SQLite file of sales: 40 regions, three years, twelve months, 10,000 records. A region sells in a
/// month only when region + month is not divisible by 5, and the third year ends after September, so some
/// cells, and some whole groups, have no data.
class SalesDatabase {
public:
    SalesDatabase()
    {
        Path = fs::temp_directory_path() / ("folian-crosstab-oracle-" + std::to_string(getpid()) + ".db");
        fs::remove(Path);
        EXPECT_EQ(sqlite3_open(Path.c_str(), &Db), SQLITE_OK);
        Exec("CREATE TABLE sales(region TEXT, year INTEGER, month INTEGER, amount INTEGER)");
        Exec("BEGIN");
        sqlite3_stmt* insert = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(Db, "INSERT INTO sales VALUES(?, ?, ?, ?)", -1, &insert, nullptr), SQLITE_OK);
        std::mt19937 random(122);
        for (int written = 0; written < 10000;) {
            const int region = int(random() % 40);
            const int year = 2021 + int(random() % 3);
            const int month = 1 + int(random() % 12);
            if ((region + month) % 5 == 0 || (year == 2023 && month > 9))
                continue;
            char name[8];
            std::snprintf(name, sizeof name, "R%02d", region);
            sqlite3_bind_text(insert, 1, name, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 2, year);
            sqlite3_bind_int(insert, 3, month);
            sqlite3_bind_int(insert, 4, 1 + int(random() % 5000));
            EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
            sqlite3_reset(insert);
            ++written;
        }
        sqlite3_finalize(insert);
        Exec("COMMIT");
    }
    ~SalesDatabase()
    {
        sqlite3_close(Db);
        fs::remove(Path);
    }

    void Exec(const char* sql) { EXPECT_EQ(sqlite3_exec(Db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

    /// The first row of a query, each column as a number or nothing for NULL.
    std::vector<std::optional<double>> Row(const std::string& sql)
    {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(Db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        std::vector<std::optional<double>> row;
        if (statement && sqlite3_step(statement) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                row.push_back(sqlite3_column_type(statement, i) == SQLITE_NULL
                        ? std::nullopt
                        : std::optional<double>(sqlite3_column_double(statement, i)));
        sqlite3_finalize(statement);
        return row;
    }
    /// The first column of every row.
    std::vector<std::string> Column(const std::string& sql)
    {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(Db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        std::vector<std::string> out;
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return out;
    }

    fs::path Path;
    sqlite3* Db = nullptr;
};

/// The five aggregates, as the template names them and as SQLite computes them.
struct Aggregate {
    const char16_t* Name;
    const char* Sql;
};
constexpr Aggregate Aggregates[]
    = {{u"sum", "SUM(s)"}, {u"count", "COUNT(s)"}, {u"min", "MIN(s)"}, {u"max", "MAX(s)"}, {u"average", "AVG(s)"}};
constexpr int AggregateCount = 5;

/// The monthly sums, the records of the cross tab's rule.
constexpr const char* MonthlySums = "SELECT region AS Region, year AS Year, month AS Month, SUM(amount) AS Amount "
                                    "FROM sales GROUP BY region, year, month ORDER BY region, year, month";

class CrossTabOracle : public ViewerGeneratorTest {
protected:
    CrossTabOracle()
    {
        Generator->OnCreateQueryProcessor = [this](TCustomQXReportGenerator*, fw::UnicodeView query,
                                                fw::Owned<TQXReportQueryProcessor>& processor) {
            auto dataSet = fw::Make<fw::TSQLiteQuery>();
            dataSet->SetDatabase(Database.get());
            dataSet->SetSQL(query);
            processor = fw::Make<TQXReportDBQueryProcessor>(TQXQueryDataSet(std::move(dataSet)), qxrrcmUseIfAvailable);
        };
        Database->SetFileName(Sales.Path);
    }

    /// Region; one month column and five summary columns per year; five totals at the right. Rows: the two
    /// header rows, the rule's row, and one summary row per aggregate.
    TQXReportTableItemInfo& MakeTemplate(TQXColGenerationType mode)
    {
        auto owned = fw::Make<TQXReportTableItemInfo>(3 + AggregateCount, 2 + 2 * AggregateCount, View->QXData());
        TQXReportTableItemInfo& table = *owned;
        auto set = [&](int row, int col, fw::UnicodeView text) {
            table.GetCells(row, col)->Clear();
            table.GetCells(row, col)->AddNL(fw::UnicodeString(text), 0, 0);
        };
        auto aggregate = [](int k) { return fw::UnicodeString(u"{") + Aggregates[k].Name + u"(Amount)}"; };
        set(0, 0, u"Region");
        set(0, 1, u"{#Year}");
        set(1, 1, u"{#Month}");
        set(2, 0, u"{Region}");
        set(2, 1, u"{Amount}");
        for (int k = 0; k < AggregateCount; ++k) {
            set(1, 2 + k, fw::UnicodeString(Aggregates[k].Name) + u" {#Year}");
            set(0, 2 + AggregateCount + k, Aggregates[k].Name);
            set(2, 2 + k, aggregate(k));
            set(2, 2 + AggregateCount + k, aggregate(k));
            set(3 + k, 0, Aggregates[k].Name);
            for (int c = 1; c < table.GetColCount(); ++c)
                set(3 + k, c, aggregate(k));
        }
        table.SpanCell(0, 1, 1, 1 + AggregateCount);

        TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
        rule.DataQuery = fw::Utf8ToUnicode(MonthlySums);
        rule.FirstRow = 2;
        rule.RowCount = 1;
        rule.KeyFieldNames = u"Region";
        TQXCrossTab& crossTab = *table.GetCrossTabulation();
        crossTab.ColumnGenerationType = mode;
        crossTab.FirstRow = 0;
        crossTab.Column = 1;
        crossTab.TextForEmptyCells = u"none";
        TQXCrossTabLevel& year = *crossTab.Levels()->Add();
        year.FieldName = u"Year";
        TQXCrossTabLevel& month = *crossTab.Levels()->Add();
        month.FieldName = u"Month";
        month.ClearEmptySummaryCols = true;
        View->AddItem(u"", std::move(owned));
        return table;
    }

    std::string CellText(TQXReportTableItemInfo& table, int row, int col)
    {
        folian::TQXTableCellData* cell = table.GetCells(row, col);
        if (!cell)
            return "<covered>";
        std::u16string text;
        for (int i = 0; i < cell->GetItemCount(); ++i)
            text += cell->GetItemTextW(i);
        return fw::UnicodeToUtf8(text);
    }

    /// Compares a cell with a value of SQLite: a number, or for no value what the cell shows then.
    void ExpectCell(TQXReportTableItemInfo& table, int row, int col, std::optional<double> expected,
        const std::string& empty, const std::string& where)
    {
        const std::string text = CellText(table, row, col);
        if (!expected) {
            EXPECT_EQ(text, empty) << where;
            return;
        }
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        ASSERT_TRUE(end && *end == '\0' && !text.empty()) << where << ": \"" << text << "\"";
        EXPECT_NEAR(value, *expected, 1e-9 * std::max(1.0, std::fabs(*expected))) << where;
    }

    /// The five aggregates of the monthly sums of the sales that `where` selects.
    std::vector<std::optional<double>> Expected(const std::string& where)
    {
        std::string sql = "SELECT ";
        for (int k = 0; k < AggregateCount; ++k)
            sql += std::string(k ? ", " : "") + Aggregates[k].Sql;
        sql += " FROM (SELECT SUM(amount) AS s FROM sales WHERE " + where + " GROUP BY region, year, month)";
        return Sales.Row(sql);
    }

    void CheckAgainstSQLite(TQXColGenerationType mode)
    {
        TQXReportTableItemInfo& table = MakeTemplate(mode);
        ASSERT_TRUE(Run());
        EXPECT_TRUE(Errors.empty()) << Errors.front();

        const std::vector<std::string> regions = Sales.Column("SELECT DISTINCT region FROM sales ORDER BY region");
        const std::vector<std::string> years = Sales.Column("SELECT DISTINCT year FROM sales ORDER BY year");
        ASSERT_EQ(table.GetRowCount(), 2 + int(regions.size()) + AggregateCount);

        // The columns, as the mode lays them out: each year's months, then its five summary columns.
        struct Group {
            std::string Year;
            std::vector<std::string> Months;
            int FirstCol = 0;
        };
        std::vector<Group> groups;
        int col = 1;
        for (const std::string& year : years) {
            Group group{year, {}, col};
            group.Months = Sales.Column(mode == qxcgtAutoGroup
                    ? "SELECT DISTINCT month FROM sales WHERE year = " + year + " ORDER BY month"
                    : "SELECT DISTINCT month FROM sales ORDER BY month");
            col += int(group.Months.size()) + AggregateCount;
            groups.push_back(group);
        }
        const int totalsCol = col;
        ASSERT_EQ(table.GetColCount(), totalsCol + AggregateCount);
        if (mode == qxcgtAutoGroup) {
            EXPECT_EQ(groups.back().Months.size(), 9u); // the third year ends after September
        }

        for (const Group& group : groups) {
            EXPECT_EQ(CellText(table, 0, group.FirstCol), group.Year);
            for (std::size_t m = 0; m < group.Months.size(); ++m)
                EXPECT_EQ(CellText(table, 1, group.FirstCol + int(m)), group.Months[m]);
            for (int k = 0; k < AggregateCount; ++k)
                EXPECT_EQ(CellText(table, 1, group.FirstCol + int(group.Months.size()) + k),
                    fw::UnicodeToUtf8(Aggregates[k].Name) + " " + group.Year);
        }

        // Over no value a sum and a count are 0; the others have none.
        auto emptyOf = [](int k) { return k <= 1 ? std::string("0") : std::string("\u2013"); };
        for (std::size_t r = 0; r < regions.size(); ++r) {
            const int row = 2 + int(r);
            const std::string region = "region = '" + regions[r] + "'";
            EXPECT_EQ(CellText(table, row, 0), regions[r]);
            for (const Group& group : groups) {
                const std::string inYear = region + " AND year = " + group.Year;
                for (std::size_t m = 0; m < group.Months.size(); ++m) {
                    const std::string cell = inYear + " AND month = " + group.Months[m];
                    ExpectCell(table, row, group.FirstCol + int(m), Expected(cell)[0], "none", cell);
                }
                // A year without any sale of the region: its summary cells are emptied.
                const std::vector<std::optional<double>> summary = Expected(inYear);
                const bool none = !summary[0];
                for (int k = 0; k < AggregateCount; ++k)
                    ExpectCell(table, row, group.FirstCol + int(group.Months.size()) + k, summary[std::size_t(k)],
                        none ? "none" : emptyOf(k), inYear);
            }
            const std::vector<std::optional<double>> totals = Expected(region);
            for (int k = 0; k < AggregateCount; ++k)
                ExpectCell(table, row, totalsCol + k, totals[std::size_t(k)], emptyOf(k), region);
        }

        for (int k = 0; k < AggregateCount; ++k) {
            const int row = 2 + int(regions.size()) + k;
            EXPECT_EQ(CellText(table, row, 0), fw::UnicodeToUtf8(Aggregates[k].Name));
            for (const Group& group : groups) {
                const std::string inYear = "year = " + group.Year;
                for (std::size_t m = 0; m < group.Months.size(); ++m) {
                    const std::string column = inYear + " AND month = " + group.Months[m];
                    ExpectCell(table, row, group.FirstCol + int(m), Expected(column)[std::size_t(k)], emptyOf(k),
                        "summary row of " + column);
                }
                for (int j = 0; j < AggregateCount; ++j)
                    ExpectCell(table, row, group.FirstCol + int(group.Months.size()) + j,
                        Expected(inYear)[std::size_t(k)], emptyOf(k), "summary row of " + inYear);
            }
            for (int j = 0; j < AggregateCount; ++j)
                ExpectCell(table, row, totalsCol + j, Expected("1")[std::size_t(k)], emptyOf(k), "summary row");
        }
    }

    SalesDatabase Sales;
    fw::Owned<fw::TSQLiteDatabase> Database = fw::Make<fw::TSQLiteDatabase>();
};

TEST_F(CrossTabOracle, SeparateModeAgreesWithSQLite)
{
    CheckAgainstSQLite(qxcgtAutoSeparate);
}

TEST_F(CrossTabOracle, GroupModeAgreesWithSQLite)
{
    CheckAgainstSQLite(qxcgtAutoGroup);
}

} // namespace
} // namespace tabulon::testing
