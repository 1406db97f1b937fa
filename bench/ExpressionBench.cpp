// Measures one report expression evaluated per record, «round(Price * Qty * (1 - Discount / 100), 2)», by
// one calculator whose identifiers are read from an array of 1,000,000 records, against SQLite's own
// evaluation of the same formula over the same table in memory. Prints the fastest of five runs of each
// and their ratio, and checks that both give the same sum.

#include "BenchTiming.h"
#include "report/data/fmxQXReportExprCalculator.h"

#include "framework/core/fwStrUtils.h"

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace tabulon;
using folian::bench::FastestMs;

namespace {

constexpr int RecordCount = 1000000;

struct Record {
    std::array<fw::Variant, 3> Fields; ///< Price, Qty, Discount
};

void Exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

} // namespace

int main()
{
    std::vector<Record> records(RecordCount);
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    Exec(db, "CREATE TABLE Orders (Price REAL, Qty INTEGER, Discount INTEGER)");
    Exec(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Orders VALUES (?, ?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < RecordCount; ++i) {
        double price = 0.25 * (i % 4000) + 0.99;
        int qty = 1 + i % 17;
        int discount = (i * 7) % 30;
        records[std::size_t(i)].Fields = {fw::Variant(price), fw::Variant(qty), fw::Variant(discount)};
        sqlite3_bind_double(insert, 1, price);
        sqlite3_bind_int(insert, 2, qty);
        sqlite3_bind_int(insert, 3, discount);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, "COMMIT");

    double sqliteSum = 0;
    double sqliteMs = FastestMs([&] {
        sqliteSum = 0;
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT round(Price*Qty*(1-Discount/100.0),2) FROM Orders", -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW)
            sqliteSum += sqlite3_column_double(select, 0);
        sqlite3_finalize(select);
    });

    const Record* current = nullptr;
    static constexpr fw::UnicodeView names[] = {u"Price", u"Qty", u"Discount"};
    TQXExpressionCalculator calculator(nullptr, nullptr,
        [&](fw::UnicodeView name, fw::TObject*, fw::Variant& value, int&) {
            // As a query processor does, by the exact name first and then without regard to case.
            for (std::size_t i = 0; i < std::size(names); ++i)
                if (name == names[i] || fw::SameText(name, names[i])) {
                    value = current->Fields[i];
                    return true;
                }
            return false;
        },
        {}, {});
    double ourSum = 0;
    bool failed = false;
    double ourMs = FastestMs([&] {
        ourSum = 0;
        fw::Variant res;
        for (const Record& record : records) {
            current = &record;
            failed |= !calculator.Execute(u"round(Price * Qty * (1 - Discount / 100), 2)", res);
            ourSum += res.AsDouble();
        }
    });
    sqlite3_close(db);

    std::printf("%d records: calculator %.1f ms, SQLite %.1f ms, ratio %.2f (at most 3)\n", RecordCount, ourMs,
        sqliteMs, ourMs / sqliteMs);
    if (failed || std::fabs(ourSum - sqliteSum) > 1e-6 * std::fabs(sqliteSum)) {
        std::printf("results differ: %.2f against %.2f\n", ourSum, sqliteSum);
        return 1;
    }
    return 0;
}
