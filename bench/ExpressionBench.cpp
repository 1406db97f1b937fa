// Measures one report expression evaluated per record, «round(Price * Qty * (1 - Discount / 100), 2)», by
// one calculator whose identifiers are read through the dataset query processor from an SQLite table of
// 1,000,000 records, against SQLite's own evaluation of the same formula over the same table. Prints the
// fastest of five runs of each and their ratio, and checks that both give the same sum.

#include "BenchTiming.h"
#include "report/data/fmxQXReportDBDataProvider.h"
#include "report/data/fmxQXReportExprCalculator.h"

#include "framework/core/fwStrUtils.h"
#include "framework/data/fwSQLiteDataSet.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <unordered_map>

using namespace tabulon;
using folian::bench::FastestMs;

namespace {

constexpr int RecordCount = 1000000;

bool BuildDatabase(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        return false;
    bool ok = sqlite3_exec(db,
                  "CREATE TABLE Orders (Price REAL, Qty INTEGER, Discount INTEGER);"
                  "BEGIN;"
                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999) "
                  "INSERT INTO Orders SELECT 0.25 * (i % 4000) + 0.99, 1 + i % 17, (i * 7) % 30 FROM n;"
                  "COMMIT",
                  nullptr, nullptr, nullptr)
        == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

double SQLiteSum(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT round(Price*Qty*(1-Discount/100.0),2) FROM Orders", -1, &select, nullptr);
    double sum = 0;
    while (sqlite3_step(select) == SQLITE_ROW)
        sum += sqlite3_column_double(select, 0);
    sqlite3_finalize(select);
    sqlite3_close(db);
    return sum;
}

/// The sum of the expression over every record, or NaN when an evaluation fails. With `evaluate` off,
/// only the walk and the reading of the three values, for the share of the processor.
double CalculatorSum(const std::filesystem::path& file, bool evaluate = true)
{
    auto database = fw::Make<fw::TSQLiteDatabase>();
    database->SetFileName(file);
    auto query = fw::Make<fw::TSQLiteQuery>();
    query->SetDatabase(database.get());
    query->SetSQL(u"SELECT Price, Qty, Discount FROM Orders");
    TQXReportDBQueryProcessor processor(query.get(), qxrrcmDoNotUse);
    if (!processor.Execute())
        return NAN;

    // As a report does, each name is resolved to its field once.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(fw::UnicodeView s) const { return std::hash<fw::UnicodeView>()(s); }
    };
    std::unordered_map<fw::UnicodeString, TQXReportField, TextHash, std::equal_to<>> fields;
    TQXExpressionCalculator calculator(nullptr, nullptr,
        [&](fw::UnicodeView name, fw::TObject*, fw::Variant& value, int&) {
            auto found = fields.find(name);
            if (found == fields.end())
                found = fields.emplace(name, processor.GetField(name)).first;
            if (!found->second)
                return false;
            value = processor.GetAsVariant(found->second, true);
            return true;
        },
        {}, {});
    double sum = 0;
    fw::Variant res;
    const TQXReportField price = processor.GetField(u"Price"), qty = processor.GetField(u"Qty"),
                         discount = processor.GetField(u"Discount");
    do {
        if (!evaluate) {
            sum += processor.GetAsVariant(price, true).AsDouble() + processor.GetAsVariant(qty, true).AsDouble()
                + processor.GetAsVariant(discount, true).AsDouble();
            continue;
        }
        if (!calculator.Execute(u"round(Price * Qty * (1 - Discount / 100), 2)", res))
            return NAN;
        sum += res.AsDouble();
    } while (processor.MoveToNextRecord());
    return sum;
}

} // namespace

int main()
{
    const auto file
        = std::filesystem::temp_directory_path() / ("tabulon-bench-expression-" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(file);
    if (!BuildDatabase(file)) {
        std::fprintf(stderr, "cannot build the database\n");
        return 1;
    }
    double sqliteSum = 0, ourSum = 0;
    double sqliteMs = FastestMs([&] { sqliteSum = SQLiteSum(file); });
    double ourMs = FastestMs([&] { ourSum = CalculatorSum(file); });
    double walkMs = FastestMs([&] { CalculatorSum(file, false); });
    std::filesystem::remove(file);

    std::printf("%d records: calculator over the query processor %.1f ms, SQLite %.1f ms, ratio %.2f (at most 3)\n",
        RecordCount, ourMs, sqliteMs, ourMs / sqliteMs);
    std::printf("(of which walking the processor and reading the three values %.1f ms)\n", walkMs);
    if (!(std::fabs(ourSum - sqliteSum) <= 1e-6 * std::fabs(sqliteSum))) {
        std::printf("results differ: %.2f against %.2f\n", ourSum, sqliteSum);
        return 1;
    }
    return 0;
}
