// The sample of the guide's "A report on a SQLite database", word for word (tests/examples/samples.sh
// checks that), after the headers it includes, and the test that runs it on a database that the sqlite3
// tool made.

#include "framework/data/fwSQLiteDataSet.h"
#include "report/data/fmxQXReportDBDataProvider.h"
#include "report/generator/fmxQXReportDocObject.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportStartup.h"
#include "viewer/fmxFolian.h"

#include <filesystem>

using namespace folian;
using namespace tabulon;

/// Writes a template into the viewer and fills it with the orders of the database: the paragraphs after
/// "{$header}" are repeated for each record, with each field in braces replaced by its value.
bool ReportOrders(TCustomFolian& viewer, const std::filesystem::path& databaseFile)
{
    QXReportStartup(); // once, before the first report
    viewer.Clear();
    viewer.AddNL(u"Orders", 0, 0); // above the marker: the header, filled once
    viewer.AddNL(u"{$header}", 0, 0);
    viewer.AddNL(u"{customer} takes {qty} for {amount float \"0.00\"}.", 0, 0);
    QXReportSetRootDataQuery(&viewer, u"orders", false); // the data query whose records repeat the template

    auto database = fw::Make<fw::TSQLiteDatabase>(); // read-only unless SetReadOnly(false)
    database->SetFileName(databaseFile);
    auto orders = fw::Make<fw::TSQLiteQuery>();
    orders->SetDatabase(database.get());
    orders->SetSQL(u"SELECT customer, qty, amount FROM orders ORDER BY id");
    auto provider = fw::Make<TQXReportDBDataProvider>(nullptr);
    TQXDataSetItem* item = provider->DataSets()->Add();
    item->SetDataSet(orders.get());
    item->SetName(u"orders"); // the name that the data query gives
    auto generator = fw::Make<TQXReportGenerator>(nullptr);
    generator->SetDataProvider(provider.get());
    const bool done = generator->Execute(&viewer, false); // false: on this thread
    viewer.Format();
    return done;
}

// ---- The test ----

#include "GuideFixture.h"

#include <cstdlib>
#include <fstream>

namespace {

TEST_F(GuideTest, AReportHasAParagraphForEachRecordOfTheDatabase)
{
    std::filesystem::create_directories(Folder);
    const std::filesystem::path db = Folder / "orders.db";
    std::ofstream(Folder / "orders.sql")
        << "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer TEXT, qty INTEGER, amount REAL);\n"
           "INSERT INTO orders VALUES (2, 'Bob O''Brien', 1, 5.5), (1, 'Ann Archer', 2, 19.9);\n";
    ASSERT_EQ(std::system(("sqlite3 '" + db.string() + "' < '" + (Folder / "orders.sql").string() + "'").c_str()), 0);

    ASSERT_TRUE(ReportOrders(*Editor, db));
    EXPECT_EQ(Text(*Editor), "Orders\r\nAnn Archer takes 2 for 19.90.\r\nBob O'Brien takes 1 for 5.50.");

    // A query of no records leaves the header alone.
    ASSERT_EQ(std::system(("sqlite3 '" + db.string() + "' 'DELETE FROM orders'").c_str()), 0);
    ASSERT_TRUE(ReportOrders(*Editor, db));
    EXPECT_EQ(Text(*Editor), "Orders");
    std::filesystem::remove_all(Folder);
}

} // namespace
