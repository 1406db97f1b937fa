// A rule with a sub-rule over master and detail tables of SQLite, held against SQLite's own GROUP BY: every
// master's block lists exactly its details, so their count and sum are SQLite's.

#include "report/generator/GeneratorFixture.h"

#include "report/data/fmxQXReportDBDataProvider.h"
#include "report/generator/fmxQXReportTable.h"

#include "framework/data/fwSQLiteDataSet.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

namespace tabulon {
namespace {

namespace fs = std::filesystem;

/// 205 customers (the last five without orders) and 3,000 orders spread over 230 customer numbers, of
/// which only the first 200 exist.
constexpr const char* dataScript = R"(
CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)
    INSERT INTO customers SELECT i, 'C' || i FROM n;
INSERT INTO customers VALUES (301, 'Quiet'), (302, 'Quieter'), (303, 'Still'), (304, 'Idle'), (305, 'Last');
CREATE TABLE orders (id INTEGER PRIMARY KEY, customer INTEGER, amount INTEGER);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
    INSERT INTO orders SELECT i, (i * 7919) % 230 + 1, (i * 104729) % 1000 - 200 FROM n;
)";

// Equality covers both fields, so comparing two maps of these compares the customers, their counts
// and their sums in one step. The zero defaults stand for a customer without orders, which is what
// the reference query yields for one.
struct Totals {
    std::int64_t Count = 0;
    std::int64_t Sum = 0;
    friend bool operator==(const Totals&, const Totals&) = default;
};

class SubRuleOracleTest : public testing::ViewerGeneratorTest {
protected:
    SubRuleOracleTest()
    {
        // The process id keeps test processes that run at the same time out of each other's
        // database file.
        Folder = fs::temp_directory_path() / ("folian-subrule-oracle-" + std::to_string(::getpid()));
        fs::create_directories(Folder);
        const fs::path file = Folder / "sales.db";
        sqlite3* db = nullptr;
        // EXPECT rather than ASSERT, because ASSERT returns from the enclosing function and cannot
        // be used in a constructor. A failed setup therefore goes on into the test, which checks
        // the size of Expected itself.
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, dataScript, nullptr, nullptr, nullptr), SQLITE_OK);
        // SQLite's own answer per customer.
        auto collect = [](void* target, int, char** values, char**) {
            (*static_cast<std::map<std::string, Totals>*>(target))[values[0]]
                = {std::stoll(values[1]), std::stoll(values[2])};
            // A nonzero result would make sqlite3_exec stop after this row and report an abort.
            return 0;
        };
        // COUNT(o.id) skips the null row that the left join gives a customer without orders, where
        // COUNT(*) would count 1. COALESCE matters for the same customers: their SUM is NULL,
        // which would reach the callback as a null pointer. Orders of customers 201 to 230 join
        // nobody and drop out.
        EXPECT_EQ(sqlite3_exec(db,
                      "SELECT c.id, COUNT(o.id), COALESCE(SUM(o.amount), 0) FROM customers c "
                      "LEFT JOIN orders o ON o.customer = c.id GROUP BY c.id",
                      collect, &Expected, nullptr),
            SQLITE_OK);
        sqlite3_close(db);

        Database->SetFileName(file);
        // Gives the generator a fresh data set for each processor it asks for. CountMode is read
        // through this when the handler runs, so a test can change it between two runs without
        // setting the handler again.
        Generator->OnCreateQueryProcessor
            = [this](TCustomQXReportGenerator*, fw::UnicodeView query, fw::Owned<TQXReportQueryProcessor>& processor) {
                  auto dataSet = fw::Make<fw::TSQLiteQuery>();
                  dataSet->SetDatabase(Database.get());
                  dataSet->SetSQL(query);
                  processor = fw::Make<TQXReportDBQueryProcessor>(TQXQueryDataSet(std::move(dataSet)), CountMode);
              };
    }
    ~SubRuleOracleTest() override
    {
        Database->Close();
        // The overload with an error code reports failure without throwing, which matters in a
        // destructor.
        std::error_code error;
        fs::remove_all(Folder, error);
    }

    /// Generates a block per customer: its number and name, then one row per order, whose left column
    /// the sub-rule skips.
    TQXReportTableItemInfo& Generate()
    {
        auto owned = fw::Make<TQXReportTableItemInfo>(2, 2, View->QXData());
        // Ownership passes to the view's data below, so the table is reached through this
        // reference from then on. It is valid until the view is cleared.
        TQXReportTableItemInfo& table = *owned;
        // Row 0 is the master's template and row 1 the detail's. The empty left cell of row 1 is
        // what lets ReadBack tell an order from a customer.
        const char16_t* texts[2][2] = {{u"{id}", u"{name}"}, {u"", u"{amount}"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                table.GetCells(r, c)->Clear();
                table.GetCells(r, c)->AddNL(texts[r][c], 0, 0);
            }
        TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
        rule.DataQuery = u"SELECT id, name FROM customers ORDER BY id";
        // The rule spans both template rows, so that the sub-rule's row lies inside the block
        // repeated for each customer.
        rule.RowCount = 2;
        TQXRowGenerationNestedRule& detail = *rule.SubRules()->Add();
        // The {id} field takes the value of the master's current record, so this query runs with a
        // different customer number for each block.
        detail.DataQuery = u"SELECT amount FROM orders WHERE customer = {id} ORDER BY id";
        detail.FirstRow = 1;
        detail.SkipLeftColCount = 1;
        View->QXData()->AddItem(u"", fw::Owned<folian::TCustomQXItemInfo>(owned.release()));
        EXPECT_TRUE(Run());
        EXPECT_TRUE(Errors.empty());
        return table;
    }

    /// Counts and sums read back from the generated rows.
    static std::map<std::string, Totals> ReadBack(TQXReportTableItemInfo& table)
    {
        std::map<std::string, Totals> totals;
        std::string customer;
        auto text = [&](int r, int c) {
            folian::TQXTableCellData* cell = table.GetCells(r, c);
            return cell ? fw::UnicodeToUtf8(cell->GetItemTextW(0)) : std::string();
        };
        for (int r = 0; r < table.GetRowCount(); ++r) {
            // A customer's row starts with its number; an order's row holds no cell there, or the empty
            // cell merged over its orders.
            if (std::string id = text(r, 0); !id.empty()) {
                customer = id;
                // Creates a zero entry even if no order row follows. Without it the five customers
                // without orders would be missing from the map and the comparison would fail.
                totals[customer];
                continue;
            }
            Totals& t = totals[customer];
            ++t.Count;
            // std::stoll throws on text without a number, so a row holding neither an id nor an
            // amount stops the test instead of passing as an order.
            t.Sum += std::stoll(text(r, 1));
        }
        return totals;
    }

    fs::path Folder;
    fw::Owned<fw::TSQLiteDatabase> Database = fw::Make<fw::TSQLiteDatabase>();
    // Read whenever a query processor is made, so it has to be set before Generate().
    TQXReportRecordCountMode CountMode = qxrrcmUseIfAvailable;
    // SQLite's result, keyed by the customer number as text, the same form ReadBack takes from
    // column 0.
    std::map<std::string, Totals> Expected;
};

TEST_F(SubRuleOracleTest, EveryMasterHoldsSQLitesCountAndSum)
{
    for (TQXReportRecordCountMode mode : {qxrrcmUseIfAvailable, qxrrcmUseAlways}) {
        // Destroys the table of the previous mode, whose reference must not be used after this.
        View->Clear();
        CountMode = mode;
        TQXReportTableItemInfo& table = Generate();
        EXPECT_EQ(ReadBack(table), Expected) << int(mode);
        // 200 numbered customers and five added ones. The fixed size rules out two empty maps
        // comparing equal, and it comes before the lookup below because operator[] would add a
        // zero entry for a missing key.
        ASSERT_EQ(Expected.size(), 205u);
        EXPECT_EQ(Expected["301"], Totals{});
    }
}

// Five records are laid out in copies side by side, filling a row from left to right before a new
// one starts.
TEST_F(SubRuleOracleTest, ColumnCopiesCountAForwardOnlyQueryFirst)
{
    auto owned = fw::Make<TQXReportTableItemInfo>(1, 7, View->QXData());
    TQXReportTableItemInfo& table = *owned;
    for (int c = 0; c < 7; ++c) {
        table.GetCells(0, c)->Clear();
        table.GetCells(0, c)->AddNL(c == 1 || c == 4 ? u"{id}" : u"", 0, 0);
    }
    TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
    rule.DataQuery = u"SELECT id FROM customers WHERE id <= 5 ORDER BY id";
    // A copy is columns 1 and 2, followed by one spacing column, so copies start at 1 and 1 + 2 +
    // 1 = 4. A third would start at 7, past the last column. Two records per row make three rows
    // of the five customers.
    rule.CopyFirstCol = 1;
    rule.CopyColCount = 2;
    rule.CopySpacingColCount = 1;
    View->QXData()->AddItem(u"", fw::Owned<folian::TCustomQXItemInfo>(owned.release()));
    ASSERT_TRUE(Run());
    // The streamed operand is evaluated just when the check fails, so Errors[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(Errors.empty()) << Errors[0];
    ASSERT_EQ(table.GetRowCount(), 3);
    auto text = [&](int r, int c) { return fw::UnicodeToUtf8(table.GetCells(r, c)->GetItemTextW(0)); };
    EXPECT_EQ(text(0, 1) + text(0, 4) + text(1, 1) + text(1, 4) + text(2, 1), "12345");
}

} // namespace
} // namespace tabulon
