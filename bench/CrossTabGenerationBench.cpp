// Measures the generation of a cross tab in a report table over an SQLite file: 10,000 sales records of
// 1,000 customers, each in 10 of 50 periods (five years of ten months), become 1,000 result rows of 50
// data columns, with a total column after each year, two totals at the right of each row, and a summary
// row below. Each figure is the fastest of three runs of `Execute` alone, from a fresh template; the
// formatting of the result is not part of it. Target: under 1 s.

#include "framework/data/fwSQLiteDataSet.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "report/data/fmxQXReportDBDataProvider.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportStartup.h"
#include "report/generator/fmxQXReportTable.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace folian;
using namespace tabulon;
namespace fs = std::filesystem;

namespace {

/// Record n: customer n mod 1,000, period (customer + 7 × (n div 1,000)) mod 50, so that no customer has two
/// records in one period.
bool MakeSales(const fs::path& file)
{
    sqlite3* db = nullptr;
    const std::string script = "CREATE TABLE Sales(Customer TEXT, Year INTEGER, Month INTEGER, Amount INTEGER);"
                               "BEGIN;"
                               "WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM k WHERE n < 9999), "
                               "p(n, c, period) AS (SELECT n, n % 1000, (n % 1000 + 7 * (n / 1000)) % 50 FROM k) "
                               "INSERT INTO Sales SELECT printf('Customer %04d', c), 2020 + period / 10, "
                               "1 + period % 10, 1 + (n * 37) % 1000 FROM p;"
                               "COMMIT;";
    const bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK
        && sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

struct Bench {
    fw::THeadlessHost Host;
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    TFolian* Viewer = nullptr;
    fw::Owned<fw::TSQLiteDatabase> Database = fw::Make<fw::TSQLiteDatabase>();
    fw::Owned<TQXReportGenerator> Generator = fw::Make<TQXReportGenerator>(nullptr);
    int Errors = 0;

    explicit Bench(const fs::path& file)
    {
        Form->SetBounds(0, 0, 800, 600);
        Viewer = Form->AddChild(fw::Make<TFolian>());
        Viewer->SetStyle(Style.get());
        Database->SetFileName(file);
        Generator->OnCreateQueryProcessor = [this](TCustomQXReportGenerator*, fw::UnicodeView query,
                                                fw::Owned<TQXReportQueryProcessor>& processor) {
            auto dataSet = fw::Make<fw::TSQLiteQuery>();
            dataSet->SetDatabase(Database.get());
            dataSet->SetSQL(query);
            processor = fw::Make<TQXReportDBQueryProcessor>(TQXQueryDataSet(std::move(dataSet)), qxrrcmUseIfAvailable);
        };
        Generator->OnError = [this](TCustomQXReportGenerator*, TQXReportGeneratorError, fw::UnicodeView, fw::TObject*,
                                 bool&) { ++Errors; };
    }

    /// Customer | a year over its months and the year's total | the row's sum and count; the rule's row; a
    /// row of sums.
    void MakeTemplate()
    {
        Viewer->Clear();
        auto owned = fw::Make<TQXReportTableItemInfo>(4, 5, Viewer->QXData());
        TQXReportTableItemInfo& table = *owned;
        const char16_t* texts[4][5] = {
            {u"Customer", u"{#Year}", u"", u"Sum", u"Count"},
            {u"", u"{#Month}", u"Total {#Year}", u"", u""},
            {u"{Customer}", u"{Amount}", u"{sum(Amount)}", u"{sum(Amount)}", u"{count(Amount)}"},
            {u"All", u"{sum(Amount)}", u"{sum(Amount)}", u"{sum(Amount)}", u"{count(Amount)}"},
        };
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c) {
                table.GetCells(r, c)->Clear();
                table.GetCells(r, c)->AddNL(texts[r][c], 0, 0);
            }
        table.SpanCell(0, 1, 1, 2);
        TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
        rule.DataQuery = u"SELECT Customer, Year, Month, Amount FROM Sales";
        rule.FirstRow = 2;
        rule.KeyFieldNames = u"Customer";
        TQXCrossTab& crossTab = *table.GetCrossTabulation();
        crossTab.ColumnGenerationType = qxcgtAutoSeparate;
        crossTab.Column = 1;
        crossTab.TextForEmptyCells = u"-";
        crossTab.Levels()->Add()->FieldName = u"Year";
        crossTab.Levels()->Add()->FieldName = u"Month";
        Viewer->AddItem(u"", std::move(owned));
    }

    /// The fastest of three runs, in milliseconds.
    double Time()
    {
        double best = 1e300;
        for (int run = 0; run < 3; ++run) {
            MakeTemplate();
            const auto start = std::chrono::steady_clock::now();
            if (!Generator->Execute(Viewer, false))
                std::fprintf(stderr, "the run failed\n");
            best = std::min(
                best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        return best;
    }

    /// Rows and columns of the generated table.
    std::pair<int, int> Size() const
    {
        for (int i = 0; i < Viewer->QXData()->GetItemCount(); ++i)
            if (auto* table = dynamic_cast<TQXReportTableItemInfo*>(Viewer->QXData()->GetItem(i)))
                return {table->GetRowCount(), table->GetColCount()};
        return {0, 0};
    }
};

} // namespace

int main()
{
    QXReportStartup();
    const fs::path file = fs::temp_directory_path() / ("tabulon-bench-crosstab-" + std::to_string(getpid()) + ".db");
    fs::remove(file);
    if (!MakeSales(file)) {
        std::fprintf(stderr, "the database could not be made\n");
        return 1;
    }
    double ms = 0;
    std::pair<int, int> size;
    int errors = 0;
    {
        Bench bench(file);
        ms = bench.Time();
        size = bench.Size();
        errors = bench.Errors;
    }
    fs::remove(file);
    std::printf(
        "cross tab of 10,000 records: %8.1f ms (a table of %d rows and %d columns)\n", ms, size.first, size.second);
    if (errors)
        std::printf("errors reported: %d\n", errors);
    return errors == 0 ? 0 : 1;
}
