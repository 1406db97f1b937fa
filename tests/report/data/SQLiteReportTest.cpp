// Reports over SQLite: what the query processor reads from a database that the sqlite3 tool built, held
// against what the tool itself prints for it.

#include "report/data/fmxQXReportDBDataProvider.h"

#include "framework/core/fwStrUtils.h"
#include "framework/data/fwSQLiteDataSet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace tabulon;
namespace fs = std::filesystem;

namespace {

// Fixture whose tests work in a scratch folder: Run builds a database there with the sqlite3 tool,
// Printed has the tool print the rows of a query, and Processor opens a file for a report to read.
class SQLiteReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time apart. Tests of one
        // process share the name, so TearDown has to empty it: a report.db left behind would make
        // the next CREATE TABLE t fail.
        Folder = fs::temp_directory_path() / ("folian-report-sqlite-" + std::to_string(getpid()));
        fs::create_directories(Folder);
    }
    void TearDown() override { fs::remove_all(Folder); }

    fs::path Run(const std::string& script)
    {
        fs::path db = Folder / "report.db";
        // The temporary stream is closed at the end of this statement, so the script is flushed to
        // disk before the shell reads it.
        std::ofstream(Folder / "script.sql") << script;
        std::string command = "sqlite3 " + db.string() + " < " + (Folder / "script.sql").string();
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_EQ(std::system(command.c_str()), 0);
        return db;
    }
    /// The lines that `sqlite3 -quote` prints for the query.
    static std::vector<std::string> Printed(const fs::path& db, const std::string& sql)
    {
        // The shell gets the query between single quotes, so `sql` itself must not hold one.
        std::string command = "sqlite3 -quote " + db.string() + " '" + sql + "'";
        std::vector<std::string> lines;
        if (FILE* out = popen(command.c_str(), "r")) {
            std::string text;
            char chunk[1024];
            // A chunk can end in the middle of a line, so the whole output is collected before it
            // is split; fread returns 0 at the end of the output.
            while (std::size_t n = std::fread(chunk, 1, sizeof chunk, out))
                text.append(chunk, n);
            // pclose waits for the tool and returns its status. If popen fails, the result stays
            // empty and the caller's row count shows it.
            EXPECT_EQ(pclose(out), 0);
            std::istringstream stream(text);
            for (std::string line; std::getline(stream, line);)
                lines.push_back(line);
        }
        return lines;
    }
    // The query gets a bare pointer to the connection, so the fixture keeps that in `Database`,
    // while the query itself moves into the dataset the processor holds.
    fw::Owned<TQXReportDBQueryProcessor> Processor(const fs::path& db, fw::UnicodeView sql)
    {
        Database = fw::Make<fw::TSQLiteDatabase>();
        Database->SetFileName(db);
        auto query = fw::Make<fw::TSQLiteQuery>();
        query->SetDatabase(Database.get());
        query->SetSQL(sql);
        return fw::Make<TQXReportDBQueryProcessor>(TQXQueryDataSet(std::move(query)), qxrrcmUseIfAvailable);
    }

    fs::path Folder;
    fw::Owned<fw::TSQLiteDatabase> Database;
};

/// A value in the tool's notation, read the way a report reads it: the form of the field's type, and
/// the bytes of a BLOB through its stream.
std::string Notation(TQXReportQueryProcessor& p, TQXReportField field)
{
    // NULL alone may count as empty here: for a zero-length text or BLOB the tool prints '' or
    // X'', and the comparison expects the same.
    if (p.IsFieldEmpty(field))
        return "NULL";
    switch (p.GetFieldType(field)) {
    case qxrftBlob: {
        auto stream = p.GetAsStream(field);
        std::string bytes(std::size_t(stream->Size()), '\0');
        stream->ReadBuffer(bytes.data(), std::int64_t(bytes.size()));
        // The tool writes BLOB digits in lower case, so X'00ff10' must not come out as X'00FF10'.
        return "X'" + fw::LowerCase(fw::BinToHex(bytes)) + "'";
    }
    case qxrftText: {
        std::string text = fw::UnicodeToUtf8(VarToUStr(p.GetAsVariant(field, true)));
        std::string quoted = "'";
        // Quotes are doubled as in SQL: O'Brien gives 'O''Brien'. Going byte by byte is correct
        // for UTF-8, where no byte of a longer sequence equals a quote.
        for (char c : text)
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return quoted + "'";
    }
    default:
        return fw::UnicodeToUtf8(p.GetAsVariant(field, true).AsString());
    }
}

} // namespace

TEST_F(SQLiteReport, ValuesAreThoseTheToolPrints)
{
    // The rows cover both ends of the 64-bit integers, a very small and a very large REAL, empty
    // values beside NULL, and four-byte UTF-8 sequences, which take surrogate pairs in UTF-16.
    auto db
        = Run("CREATE TABLE t(i INTEGER, r REAL, s TEXT, b BLOB);\n"
              "INSERT INTO t VALUES (9223372036854775807, 1.5, 'plain', X'00ff10');\n"
              "INSERT INTO t VALUES (-9223372036854775808, -0.000123, 'O''Brien \xF0\x9F\x98\x80', X'');\n"
              "INSERT INTO t VALUES (0, 1e300, '', NULL);\n"
              "INSERT INTO t VALUES (NULL, NULL, NULL, X'41');\n"
              "INSERT INTO t VALUES (42, 3.141592653589793, '\xC3\xBC\xE2\x82\xAC\xF0\x9D\x84\x9E', zeroblob(3));\n");
    // Both sides get the same text, and the ORDER BY fixes the order, since rows are compared by
    // their index.
    const std::string sql = "SELECT i, r, s, b FROM t ORDER BY rowid";
    auto printed = Printed(db, sql);
    ASSERT_EQ(printed.size(), 5U);

    auto p = Processor(db, fw::Utf8ToUnicode(sql));
    ASSERT_TRUE(p->Execute()) << fw::UnicodeToUtf8(p->ErrorMessage());
    EXPECT_EQ(p->UseRecordCount(), qxrrcmDoNotUse); // the cursor moves forward only
    EXPECT_EQ(p->GetRecordCount(), QXUnknownRecordCount);
    const TQXReportFieldType types[] = {qxrftInteger, qxrftFloat, qxrftText, qxrftBlob};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p->GetFieldType(p->GetField(i)), types[i]);
    // Execute has already placed the cursor on the first record, hence the do-while. The second
    // pass reads the same rows after MoveToFirstRecord.
    for (int pass = 0; pass < 2; ++pass) {
        std::size_t row = 0;
        do {
            // Stops before `printed` is read past its end if the processor yields more rows than
            // the tool; the check after the loop catches fewer.
            ASSERT_LT(row, printed.size());
            std::vector<std::string> tool;
            std::stringstream line(printed[row]);
            for (std::string value; std::getline(line, value, ',');)
                tool.push_back(value);
            ASSERT_EQ(tool.size(), 4U) << printed[row]; // no value of the table holds a comma
            for (int i = 0; i < 4; ++i) {
                std::string ours = Notation(*p, p->GetField(i));
                // The two sides may write the same REAL differently, so the numbers are compared
                // instead of their text, and exactly, without a tolerance.
                if (i == 1 && tool[i] != "NULL")
                    EXPECT_EQ(std::strtod(ours.c_str(), nullptr), std::strtod(tool[i].c_str(), nullptr)) << row;
                else
                    EXPECT_EQ(ours, tool[i]) << "row " << row << ", column " << i;
            }
            ++row;
        } while (p->MoveToNextRecord());
        EXPECT_EQ(row, printed.size());
        // Starting again reruns the statement; the handles read the fields it makes anew.
        ASSERT_TRUE(p->MoveToFirstRecord());
    }
    EXPECT_TRUE(p->ForceRecordCount());
    EXPECT_EQ(p->GetRecordCount(), 5);
    // Counting must leave the cursor on the first record, where the last MoveToFirstRecord put it:
    // that row holds INT64_MAX.
    EXPECT_EQ(p->GetAsInteger(p->GetField(u"i")), INT64_MAX);
}

TEST_F(SQLiteReport, HandlesOutliveFieldsThatTheDatasetMakesAnew)
{
    auto db = Run("CREATE TABLE t(n INTEGER, s TEXT);\nINSERT INTO t VALUES (1, 'a'), (2, 'b');\n");
    auto p = Processor(db, u"SELECT n, s FROM t");
    ASSERT_TRUE(p->Execute());
    // One handle is taken by name and one by index, both before the dataset is reopened.
    TQXReportField n = p->GetField(u"n"), s = p->GetField(1);
    // The host reopens the query behind the processor's back; its fields are made anew.
    p->DataSet()->Close();
    p->DataSet()->Open();
    // The reopened dataset stands on its first record again, so the old handles read 1 and "a"
    // with no new Execute.
    EXPECT_EQ(p->GetAsInteger(n), 1);
    EXPECT_EQ(p->GetAsString(s), u"a");
    EXPECT_TRUE(p->MoveToNextRecord());
    EXPECT_EQ(p->GetAsInteger(n), 2);
}

TEST_F(SQLiteReport, ADamagedDatabaseDoesNotExecute)
{
    fs::path db = Folder / "damaged.db";
    // 4096 bytes of "x" carry no SQLite header. The failure has to arrive as a false result with
    // SQLite's message, not as an exception.
    std::ofstream(db) << std::string(4096, 'x');
    auto p = Processor(db, u"SELECT * FROM t");
    EXPECT_FALSE(p->Execute());
    EXPECT_NE(p->ErrorMessage().find(u"not a database"), fw::UnicodeString::npos)
        << fw::UnicodeToUtf8(p->ErrorMessage());

    // SELECT 1 needs no table, so it can fail just because the file does not exist: opening must
    // not create an empty database.
    auto missing = Processor(Folder / "missing.db", u"SELECT 1");
    EXPECT_FALSE(missing->Execute());
    EXPECT_FALSE(missing->ErrorMessage().empty());
}
