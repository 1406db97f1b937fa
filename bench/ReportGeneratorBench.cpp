// Measures report generation over an SQLite file: a template of a header with a total, a body paragraph of
// six fields (text, integer, float with a format, date, Boolean, expression) repeated per record of the main
// data query, and a footer, generated over 10,000 and 100,000 records, and over 10,000 on the generator's
// worker thread. Each figure is the fastest of three runs of `Execute` alone, from a fresh template; the
// formatting of the result is not part of it. Targets: under 1 s for 10,000 records; 100,000 at most 12
// times as long; the threaded run within 10 % of the direct one.
//
// Then conditionals: a body of 2,000 nested {$if} commands, each with an {$else} branch, half of them in
// paragraphs of their own and the innermost false, repeated over 100 records. Matching the commands costs
// their number, not their number times their depth.

#include "framework/core/fwThread.h"
#include "framework/data/fwSQLiteDataSet.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "report/data/fmxQXReportDBDataProvider.h"
#include "report/generator/fmxQXReportDocObject.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportStartup.h"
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
    TFolian* Viewer = nullptr;
    fw::Owned<fw::TSQLiteDatabase> Database = fw::Make<fw::TSQLiteDatabase>();
    fw::Owned<fw::TSQLiteQuery> Orders = fw::Make<fw::TSQLiteQuery>();
    fw::Owned<TQXReportDBDataProvider> Provider = fw::Make<TQXReportDBDataProvider>(nullptr);
    fw::Owned<TQXReportGenerator> Generator = fw::Make<TQXReportGenerator>(nullptr);
    int Errors = 0;

    explicit Bench(const fs::path& file)
    {
        Form->SetBounds(0, 0, 800, 600);
        Viewer = Form->AddChild(fw::Make<TFolian>());
        Viewer->SetStyle(Style.get());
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
        Viewer->Clear();
        Viewer->AddNL(u"Orders, in all {'=tonumber(%Total)' float \"0.00\"}", 0, 0);
        Viewer->AddNL(u"{$header}", 0, 0);
        Viewer->AddNL(u"{Name} bought {Qty} at {Price float \"0.00\"} on {Day date \"yyyy-mm-dd\"}, paid {Paid}: "
                      u"{'=Qty * Price' float \"0.00\"}",
            0, 0);
        Viewer->AddNL(u"{$footer}", 0, 0);
        Viewer->AddNL(u"End of the list", 0, 0);
        QXReportSetRootDataQuery(Viewer, u"orders", false);
        QXReportSetScriptAsString(Viewer, qxrsOnStart, u"set %Total = 0", false);
        QXReportSetScriptAsString(Viewer, qxrsAfterRecord, u"set %Total = tonumber(%Total) + Qty * Price", false);
    }

    /// `depth` nested conditionals in one body; every other one opens a paragraph of its own.
    void MakeNestedTemplate(int depth)
    {
        Viewer->Clear();
        Viewer->AddNL(u"Conditionals", 0, 0);
        Viewer->AddNL(u"{$header}", 0, 0);
        fw::UnicodeString line;
        for (int i = 0; i < depth; ++i) {
            line += i + 1 == depth ? u"{$if Qty < 0}" : u"{$if Qty >= 0}{Name} ";
            if (i % 2 == 1) {
                Viewer->AddNL(line, 0, 0);
                line.clear();
            }
        }
        line += u"never";
        for (int i = 0; i < depth; ++i) {
            line += u"{$else}{Qty}{$endif}";
            if (i % 2 == 1) {
                Viewer->AddNL(line, 0, 0);
                line.clear();
            }
        }
        if (!line.empty())
            Viewer->AddNL(line, 0, 0);
        Viewer->AddNL(u"{$footer}", 0, 0);
        QXReportSetRootDataQuery(Viewer, u"orders", false);
        QXReportSetScriptAsString(Viewer, qxrsOnStart, u"", false);
        QXReportSetScriptAsString(Viewer, qxrsAfterRecord, u"", false);
    }

    /// The fastest of three runs, in milliseconds.
    double Time(bool useThread, int nestedDepth = 0)
    {
        double best = 1e300;
        for (int run = 0; run < 3; ++run) {
            if (nestedDepth > 0)
                MakeNestedTemplate(nestedDepth);
            else
                MakeTemplate();
            const auto start = std::chrono::steady_clock::now();
            bool ok = Generator->Execute(Viewer, useThread);
            if (useThread)
                Generator->Wait();
            const double ms
                = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (!ok)
                std::fprintf(stderr, "the run failed\n");
            best = std::min(best, ms);
        }
        return best;
    }
};

} // namespace

int main()
{
    QXReportStartup();
    const fs::path folder = fs::temp_directory_path() / ("tabulon-bench-generator-" + std::to_string(getpid()));
    fs::create_directories(folder);
    double small = 0, large = 0, threaded = 0, nested = 0;
    int items = 0, nestedItems = 0;
    int errors = 0;
    {
        const fs::path smallFile = folder / "small.db";
        const fs::path largeFile = folder / "large.db";
        const fs::path nestedFile = folder / "nested.db";
        if (!MakeOrders(smallFile, 10000) || !MakeOrders(largeFile, 100000) || !MakeOrders(nestedFile, 100)) {
            std::fprintf(stderr, "the databases could not be made\n");
            return 1;
        }
        Bench smallBench(smallFile);
        small = smallBench.Time(false);
        items = smallBench.Viewer->QXData()->GetItemCount();
        threaded = smallBench.Time(true);
        Bench largeBench(largeFile);
        large = largeBench.Time(false);
        Bench nestedBench(nestedFile);
        nested = nestedBench.Time(false, 2000);
        nestedItems = nestedBench.Viewer->QXData()->GetItemCount();
        errors = smallBench.Errors + largeBench.Errors + nestedBench.Errors;
    }
    fs::remove_all(folder);
    std::printf("10,000 records:            %8.1f ms (%d items)\n", small, items);
    std::printf("10,000 records, threaded:  %8.1f ms (%+.1f %%)\n", threaded, (threaded / small - 1) * 100);
    std::printf("100,000 records:           %8.1f ms (%.1f times)\n", large, large / small);
    std::printf("2,000 nested {$if}, 100 records: %8.1f ms (%d items)\n", nested, nestedItems);
    if (errors)
        std::printf("errors reported: %d\n", errors);
    return 0;
}
