// Measures a report's read of 1,000,000 records of six columns (two integers, two reals, two texts) from
// an SQLite file: through the SQLite dataset and the report's dataset query processor, each field read with
// `GetAsVariant` by a handle asked for once, against a bare sqlite3_step loop that reads each column with
// sqlite3_column_* over the same statement, each from opening the file to the last record. Prints the
// fastest of five runs of each and their ratio; the processor is to take at most twice the bare loop's time.

#include "BenchTiming.h"

#include "framework/data/fwSQLiteDataSet.h"
#include "report/data/fmxQXReportDBDataProvider.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Records = 1000000;
constexpr char Query[] = "SELECT No, Item, Price, Qty, Discount, Remark FROM Lines";

bool MakeLines(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK
        && sqlite3_exec(db,
               "CREATE TABLE Lines(No INTEGER, Item TEXT, Price REAL, Qty INTEGER, Discount REAL, Remark TEXT);"
               "BEGIN;"
               "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 1000000) "
               "INSERT INTO Lines SELECT n, 'Item ' || (n % 311), (n % 500) / 3.0, n % 9, (n % 10) * 2.5, "
               "'Remark on line ' || n FROM k;"
               "COMMIT;",
               nullptr, nullptr, nullptr)
            == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

/// Steps the statement and reads every column in its own storage class.
void Bare(const std::filesystem::path& file, std::int64_t& sum)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, Query, -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int column = 0; column < 6; ++column)
            switch (sqlite3_column_type(stmt, column)) {
            case SQLITE_INTEGER:
                sum += sqlite3_column_int64(stmt, column);
                break;
            case SQLITE_FLOAT:
                sum += static_cast<std::int64_t>(sqlite3_column_double(stmt, column));
                break;
            default:
                sum += sqlite3_column_bytes(stmt, column) + (sqlite3_column_text(stmt, column) != nullptr);
            }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

void Processor(const std::filesystem::path& file, std::int64_t& sum)
{
    using namespace tabulon;
    auto database = fw::Make<fw::TSQLiteDatabase>();
    database->SetFileName(file);
    auto query = fw::Make<fw::TSQLiteQuery>();
    query->SetDatabase(database.get());
    query->SetSQL(u"SELECT No, Item, Price, Qty, Discount, Remark FROM Lines");
    auto p = fw::Make<TQXReportDBQueryProcessor>(TQXQueryDataSet(std::move(query)), qxrrcmUseIfAvailable);
    if (!p->Execute()) {
        std::fprintf(stderr, "the query failed\n");
        return;
    }
    std::vector<TQXReportField> fields;
    for (int i = 0; i < p->GetFieldCount(); ++i)
        fields.push_back(p->GetField(i));
    int records = 0;
    do {
        for (TQXReportField field : fields)
            sum += p->GetAsVariant(field, true).Kind();
        ++records;
    } while (p->MoveToNextRecord());
    if (records != Records)
        std::fprintf(stderr, "read %d records\n", records);
}

} // namespace

int main()
{
    auto file = std::filesystem::temp_directory_path() / ("folian-bench-report-" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(file);
    if (!MakeLines(file)) {
        std::fprintf(stderr, "cannot make the database\n");
        return 1;
    }
    std::int64_t sum = 0;
    double bare = folian::bench::FastestMs([&] { Bare(file, sum); });
    double processor = folian::bench::FastestMs([&] { Processor(file, sum); });
    std::filesystem::remove(file);
    std::printf("records           %d of 6 columns\n", Records);
    std::printf("bare sqlite3 loop %.1f ms\n", bare);
    std::printf("query processor   %.1f ms\n", processor);
    std::printf("ratio             %.2f (at most 2)\n", processor / bare);
    std::printf("(sum %lld)\n", static_cast<long long>(sum));
    return processor / bare <= 2 ? 0 : 1;
}
