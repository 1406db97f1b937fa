// Measures report-table generation over an SQLite file: a table with a heading row and one rule row of six
// fields (text, integer, float with a format, date, Boolean, expression) repeated per record, with a colour
// scale on the price and a data bar on the quantity, generated over 10,000 and 100,000 records in an
// editor. Each figure is the fastest of three runs of `Execute` alone, from a fresh template. Then a
// character typed in a cell of the middle of the generated 10,000-row table, as the table typing bench
// types into its table of 2,000 rows (the first key apart from the median, the 99th percentile and the
// slowest of the others). Targets: under 1 s for 10,000 records; 100,000 at most 12 times as long; the
// typed character within the ceiling for the 2,000-row table.

#include "editor/fmxFolianEdit.h"
#include "framework/data/fwSQLiteDataSet.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "report/data/fmxQXReportDBDataProvider.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportStartup.h"
#include "report/generator/fmxQXReportTable.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTableInplaceEdit.h"

#include "BenchDocument.h"
#include "BenchTiming.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace folian;
using namespace tabulon;
namespace fs = std::filesystem;

namespace {

bool MakeOrders(const fs::path& file, int records)
{
    sqlite3* db = nullptr;
    std::string script = "CREATE TABLE Orders(Name TEXT, Qty INTEGER, Price REAL, Day DATE, Paid BOOLEAN);"
                         "BEGIN;"
                         "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < "
        + std::to_string(records)
        + ") INSERT INTO Orders SELECT 'Customer ' || (n % 97), n % 9, (n % 500) / 3.0, "
          "date('2024-01-01', '+' || (n % 365) || ' days'), n % 2 FROM k;"
          "COMMIT;";
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK
        && sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

struct Bench {
    fw::THeadlessHost Host;
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    TFolianEdit* Editor = nullptr;
    fw::Owned<fw::TSQLiteDatabase> Database = fw::Make<fw::TSQLiteDatabase>();
    fw::Owned<fw::TSQLiteQuery> Orders = fw::Make<fw::TSQLiteQuery>();
    fw::Owned<TQXReportDBDataProvider> Provider = fw::Make<TQXReportDBDataProvider>(nullptr);
    fw::Owned<TQXReportGenerator> Generator = fw::Make<TQXReportGenerator>(nullptr);
    TQXReportTableItemInfo* Table = nullptr;
    int Errors = 0;

    explicit Bench(const fs::path& file)
    {
        Form->SetBounds(0, 0, 700, 500);
        Editor = Form->AddChild(fw::Make<TFolianEdit>());
        Editor->SetBounds(0, 0, 600, 400);
        Editor->SetStyle(Style.get());
        Form->Show();
        Database->SetFileName(file);
        Orders->SetDatabase(Database.get());
        Orders->SetSQL(u"SELECT Name, Qty, Price, Day, Paid FROM Orders");
        TQXDataSetItem* item = Provider->DataSets()->Add();
        item->SetDataSet(Orders.get());
        item->SetName(u"orders");
        Generator->SetDataProvider(Provider.get());
        Generator->OnError = [this](TCustomQXReportGenerator*, TQXReportGeneratorError, fw::UnicodeView, fw::TObject*,
                                 bool&) { ++Errors; };
    }

    void MakeTemplate()
    {
        Editor->Clear();
        Editor->AddNL(u"Orders", 0, 0);
        static constexpr const char16_t* heading[6] = {u"Name", u"Qty", u"Price", u"Day", u"Paid", u"Total"};
        static constexpr const char16_t* fields[6] = {u"{Name}", u"{Qty}", u"{Price float \"0.00\"}",
            u"{Day date \"yyyy-mm-dd\"}", u"{Paid}", u"{'=Qty * Price' float \"0.00\"}"};
        auto table = fw::Make<TQXReportTableItemInfo>(2, 6, Editor->QXData());
        for (int c = 0; c < 6; ++c) {
            for (int r = 0; r < 2; ++r)
                table->GetCells(r, c)->Clear();
            table->GetCells(0, c)->AddNL(heading[c], 0, 0);
            table->GetCells(1, c)->AddNL(fields[c], 0, 0);
        }
        auto* bar = table->BackgroundVisualizers()->Add<visuals::TQXReportBarVisualizer>();
        bar->ValueString = u"Qty";
        table->GetReportCells(1, 1)->VisualizerId = bar->GetId();
        visuals::TQXReportColorChangerItem* scale = table->BackgroundColorChangers()->Add();
        scale->ValueString = u"Price";
        table->GetReportCells(1, 2)->ColorChangerId = scale->GetId();
        TQXRowGenerationRule& rule = *table->RowGenerationRules()->Add();
        rule.DataQuery = u"orders";
        rule.FirstRow = 1;
        rule.RowCount = 1;
        Table = table.get();
        Editor->AddItem({}, std::move(table));
        Editor->AddNL(u"End of the list", 0, 0);
    }

    /// The fastest of three runs, in milliseconds.
    double Time()
    {
        double best = 1e300;
        for (int run = 0; run < 3; ++run) {
            MakeTemplate();
            const double ms = bench::Milliseconds([&] {
                if (!Generator->Execute(Editor, false))
                    std::fprintf(stderr, "the run failed\n");
            });
            best = std::min(best, ms);
        }
        return best;
    }

    /// The times of the characters typed in a cell of the middle row.
    bench::KeyFigures TypeInMiddle()
    {
        Editor->Format();
        Editor->SetFocus();
        Table->EditCell(Table->GetRowCount() / 2, 1);
        int row = -1;
        int col = -1;
        TCustomFolianEdit* cellEditor = Table->GetEditedCell(row, col);
        if (!cellEditor)
            return {-1, -1, -1, -1};
        constexpr int keys = 200;
        std::vector<double> times;
        for (int i = 0; i < keys; ++i) {
            std::uint16_t key = 0;
            fw::WideChar ch = i % 6 == 5 ? u' ' : u'a' + static_cast<char16_t>(i % 26);
            times.push_back(bench::Milliseconds([&] { cellEditor->KeyDown(key, ch, {}); }));
        }
        Table->DestroyInplace(true);
        return bench::FiguresOf(std::move(times));
    }
};

} // namespace

int main()
{
    QXReportStartup();
    const fs::path folder = fs::temp_directory_path() / ("tabulon-bench-report-table-" + std::to_string(getpid()));
    fs::create_directories(folder);
    double small = 0, large = 0;
    bench::KeyFigures key;
    int rows = 0;
    int errors = 0;
    {
        const fs::path smallFile = folder / "small.db";
        const fs::path largeFile = folder / "large.db";
        if (!MakeOrders(smallFile, 10000) || !MakeOrders(largeFile, 100000)) {
            std::fprintf(stderr, "the databases could not be made\n");
            return 1;
        }
        Bench smallBench(smallFile);
        small = smallBench.Time();
        rows = smallBench.Table->GetRowCount();
        key = smallBench.TypeInMiddle();
        Bench largeBench(largeFile);
        large = largeBench.Time();
        errors = smallBench.Errors + largeBench.Errors;
    }
    fs::remove_all(folder);
    std::printf("10,000 records:   %8.1f ms (%d rows)\n", small, rows);
    std::printf("100,000 records:  %8.1f ms (%.1f times)\n", large, large / small);
    std::printf("a typed character in the middle of the 10,000-row table: first %.3f ms, median %.3f, "
                "99th percentile %.3f, slowest %.3f\n",
        key.First, key.Median, key.P99, key.Slowest);
    if (errors)
        std::printf("errors reported: %d\n", errors);
    return 0;
}
