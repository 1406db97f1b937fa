// Measures reading 1,000,000 records of six columns (two integers, two reals, two texts) from an SQLite file:
// through `fw::TSQLiteQuery`, reading every field as a variant, against a bare sqlite3_step loop that reads
// every column with sqlite3_column_* (texts as UTF-8, and again as UTF-16), both on connections that
// do not lock each call. Prints the best of three runs of
// each and the ratio of the data set's time to the bare UTF-8 loop's.

#include "framework/core/fwVariant.h"
#include "framework/data/fwSQLiteDataSet.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

// This must match the literal 1000000 in the recursive query of `BuildDatabase`, as `DataSetLoop`
// checks its count against it.
constexpr int RecordCount = 1000000;
// `BareLoop` addresses these columns by position: 0 and 3 as integers, 2 and 4 as reals, 1 and 5
// as texts. `DataSetLoop` repeats the statement as a UTF-16 literal, so a change here belongs
// there too.
constexpr const char* Select = "SELECT Id, Customer, Price, Qty, Discount, Note FROM Sales";

double Milliseconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    // One call runs every statement in the string and stops at the first that fails. The message
    // is allocated by SQLite, hence `sqlite3_free`, which accepts null.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s\n", error ? error : "failed");
    sqlite3_free(error);
    return false;
}

bool BuildDatabase(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        return false;
    // The transaction opened by the first call stays open until the COMMIT of the second, which is
    // skipped if the first fails. Record 1001, for example, gets 'Customer 24', 1/7, 0, 1.5 and
    // 'Note for record 1001'.
    bool ok = Exec(db,
                  "CREATE TABLE Sales(Id INTEGER, Customer TEXT, Price REAL, Qty INTEGER, Discount REAL, Note TEXT);"
                  "BEGIN")
        && Exec(db,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
            "INSERT INTO Sales SELECT i, 'Customer ' || (i % 977), (i % 1000) / 7.0, i % 13, (i % 20) * 1.5, "
            "'Note for record ' || i FROM n;"
            "COMMIT");
    sqlite3_close(db);
    return ok;
}

/// The bare loop; `wide` reads texts as UTF-16.
double BareLoop(const std::filesystem::path& file, bool wide, std::int64_t& checksum)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, Select, -1, &statement, nullptr);
    // The clock starts with the statement already prepared, so the time covers stepping and column
    // reads alone.
    const auto start = std::chrono::steady_clock::now();
    while (sqlite3_step(statement) == SQLITE_ROW) {
        checksum += sqlite3_column_int64(statement, 0) + sqlite3_column_int64(statement, 3);
        // The two reals are added before the cast drops the fraction: record 1 gives 1/7 + 1.5,
        // which adds 1.
        checksum
            += static_cast<std::int64_t>(sqlite3_column_double(statement, 2) + sqlite3_column_double(statement, 4));
        for (int column : {1, 5}) {
            if (wide) {
                // The text is asked for before its length, since that call converts the value to
                // UTF-16. 'Customer 1' then adds 1 + 20, against 1 + 10 in the UTF-8 branch.
                checksum += sqlite3_column_text16(statement, column) != nullptr;
                checksum += sqlite3_column_bytes16(statement, column);
            } else {
                checksum += sqlite3_column_text(statement, column) != nullptr;
                checksum += sqlite3_column_bytes(statement, column);
            }
        }
    }
    const double ms = Milliseconds(start);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return ms;
}

double DataSetLoop(const std::filesystem::path& file, std::int64_t& checksum)
{
    auto database = fw::Make<fw::TSQLiteDatabase>();
    database->SetFileName(file);
    // Declared after the database it points to, the query is destroyed before it.
    auto query = fw::Make<fw::TSQLiteQuery>();
    query->SetDatabase(database.get());
    query->SetSQL(u"SELECT Id, Customer, Price, Qty, Discount, Note FROM Sales");
    // Unlike in `BareLoop`, opening the query counts towards the time.
    const auto start = std::chrono::steady_clock::now();
    query->Open();
    const int fields = query->FieldCount();
    std::int64_t records = 0;
    for (; !query->Eof(); query->Next(), ++records)
        for (int f = 0; f < fields; ++f) {
            const fw::Variant value = query->Fields(f)->AsVariant();
            // Adding the kind gives each variant a use; the sum is not comparable with that of
            // `BareLoop`.
            checksum += value.Kind();
        }
    const double ms = Milliseconds(start);
    // A wrong count is only reported; the time is still returned and can become the best.
    if (records != RecordCount)
        std::fprintf(stderr, "read %lld records\n", static_cast<long long>(records));
    return ms;
}

} // namespace

int main()
{
    const auto file
        = std::filesystem::temp_directory_path() / ("folian-bench-sqlite-" + std::to_string(getpid()) + ".db");
    // A file left under the same process id would make CREATE TABLE fail.
    std::filesystem::remove(file);
    if (!BuildDatabase(file)) {
        std::fprintf(stderr, "cannot build the database\n");
        return 1;
    }
    double bare = 1e300, bareWide = 1e300, dataSet = 1e300;
    std::int64_t checksum = 0;
    // The three loops take turns, so a slow spell of the machine is less likely to fall on one of
    // them alone.
    for (int run = 0; run < 3; ++run) {
        bare = std::min(bare, BareLoop(file, false, checksum));
        bareWide = std::min(bareWide, BareLoop(file, true, checksum));
        dataSet = std::min(dataSet, DataSetLoop(file, checksum));
    }
    std::filesystem::remove(file);
    std::printf("records            %d of 6 columns\n", RecordCount);
    std::printf("bare loop, UTF-8   %.1f ms\n", bare);
    std::printf("bare loop, UTF-16  %.1f ms\n", bareWide);
    std::printf("data set variants  %.1f ms\n", dataSet);
    std::printf("ratio to UTF-8     %.2f\n", dataSet / bare);
    std::printf("(checksum %lld)\n", static_cast<long long>(checksum));
    return 0;
}
