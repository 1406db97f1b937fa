// The tests of the guide's "A report on a SQLite database". The section's samples, which
// tests/examples/guide-samples.sh takes from docs/guide.md as they stand there, come before them in the same source
// file.

#pragma once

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
