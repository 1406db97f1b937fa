// SQLite queries: values held against what the sqlite3 tool prints for the same database, the forward-only
// cursor, field types, and the refusals that keep a query's text from reaching beyond its database.

#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "framework/data/fwSQLiteDataSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fw {
namespace {

namespace fs = std::filesystem;

/// A folder of its own for each test, removed afterwards.
class SQLiteDataSetTest : public ::testing::Test {
protected:
    // The folder name joins the process id and the test's name, so tests running side by side in
    // several processes stay apart. A folder left over under the same name is removed first, since
    // a table that is already there would make the script's CREATE TABLE fail.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        Folder = fs::temp_directory_path() / ("folian-sqlite-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(Folder);
        fs::create_directories(Folder);
    }
    void TearDown() override { fs::remove_all(Folder); }

    /// Builds a database with the sqlite3 tool from a script.
    fs::path Build(const std::string& script, const std::string& name = "test.db")
    {
        const fs::path scriptFile = Folder / (name + ".sql");
        // The stream is a temporary that closes at the end of this statement, so the script is
        // fully written before the tool reads it. Passing it as a file also spares the script any
        // quoting for the shell.
        std::ofstream(scriptFile) << script;
        const fs::path db = Folder / name;
        const std::string command = "sqlite3 '" + db.string() + "' < '" + scriptFile.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return db;
    }

    /// What `sqlite3 -quote` prints for the query.
    std::string ToolOutput(const fs::path& db, const std::string& sql)
    {
        // The query stands in double quotes for the shell. It may therefore contain single quotes,
        // but no double quote, dollar sign or backquote, which the shell would interpret.
        const std::string command = "sqlite3 -quote '" + db.string() + "' \"" + sql + "\"";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        char buffer[4096];
        // EXPECT_NE does not end the function, so a null pipe must be caught here and again before
        // pclose. The loop ends at the first read that yields nothing.
        for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        if (pipe) {
            EXPECT_EQ(pclose(pipe), 0);
        }
        return out;
    }

    // Opens nothing: the first Open of the query also opens its database. The query gets only a
    // bare pointer, and the fixture owns the connection, so it lives until the test's own query is
    // gone. A second call replaces the connection under any query made before.
    Owned<TSQLiteQuery> Query(const fs::path& db, UnicodeView sql)
    {
        Database = Make<TSQLiteDatabase>();
        Database->SetFileName(db);
        auto query = Make<TSQLiteQuery>();
        query->SetDatabase(Database.get());
        query->SetSQL(sql);
        return query;
    }

    fs::path Folder;
    Owned<TSQLiteDatabase> Database;
};

/// The values of `sqlite3 -quote` output, row by row. Quoted text may span lines.
std::vector<std::vector<std::string>> ParseQuoted(const std::string& out)
{
    // Each newline closes a row and starts another, so the output's final newline leaves an empty
    // row behind, which is dropped at the end. Empty output thus gives no rows at all.
    std::vector<std::vector<std::string>> rows(1);
    std::string token;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        // Quotes, doubled ones included, stay in the token, because Quote writes the same
        // notation. For 'O''Brien' the inner loop takes the doubled quote as a pair and stops at
        // the single one; commas and newlines in between belong to the text. The X of a blob has
        // already been added by the last branch.
        if (c == '\'') {
            token += c;
            for (++i; i < out.size(); ++i) {
                token += out[i];
                if (out[i] == '\'') {
                    if (i + 1 < out.size() && out[i + 1] == '\'')
                        token += out[++i];
                    else
                        break;
                }
            }
        } else if (c == ',') {
            rows.back().push_back(std::move(token));
            // A moved-from string has no specified content, so it is cleared before the next value
            // is collected.
            token.clear();
        } else if (c == '\n') {
            rows.back().push_back(std::move(token));
            token.clear();
            rows.emplace_back();
        } else
            token += c;
    }
    if (rows.back().empty())
        rows.pop_back();
    return rows;
}

/// A field's value in the tool's notation; floats are marked for a numeric comparison.
std::string Quote(const TField& field)
{
    // Null is tested before the kind of field, since a blob column can hold NULL too, and that
    // must not come out as the empty blob X''.
    if (field.IsNull())
        return "NULL";
    if (field.IsBlob()) {
        std::string hex = "X'";
        // Bytes are taken as unsigned, or a value such as 0xFF could become negative and index
        // before the digits. 0x1F gives 1 and f, in the lower case that the tool prints.
        for (unsigned char byte : static_cast<const TBlobField&>(field).Bytes()) {
            constexpr char digits[] = "0123456789abcdef";
            hex += digits[byte >> 4];
            hex += digits[byte & 15];
        }
        return hex + "'";
    }
    const Variant value = field.AsVariant();
    if (value.IsText()) {
        std::string quoted = "'";
        for (char c : UnicodeToUtf8(value.AsString()))
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return quoted + "'";
    }
    // Two programs may write the same double with different digits, so floats carry a mark that
    // sends SameValue to a comparison of numbers. Integers below go as plain text and must agree
    // digit for digit.
    if (value.IsFloat())
        return "float:" + UnicodeToUtf8(FloatToStr(value.AsDouble()));
    return UnicodeToUtf8(value.AsString());
}

// Anything without the mark must match exactly. The mark is 6 characters long, which is where
// parsing starts.
bool SameValue(const std::string& ours, const std::string& tool)
{
    if (!ours.starts_with("float:"))
        return ours == tool;
    const double a = std::strtod(ours.c_str() + 6, nullptr);
    const double b = tool == "Inf" ? HUGE_VAL : tool == "-Inf" ? -HUGE_VAL : std::strtod(tool.c_str(), nullptr);
    // The test for equality is needed beside the tolerance: the difference of two equal infinities
    // is NaN, which passes no comparison. The tolerance is relative, so it shrinks to zero for 0
    // and for the smallest subnormal number, and those have to be equal outright.
    return a == b || std::fabs(a - b) <= 1e-15 * std::fabs(b);
}

// The rows hold the edges of each storage class: both ends of the 64-bit integers, the smallest
// subnormal, reals that overflow to infinity, characters that need two UTF-16 units, and empty
// values beside NULL. Column v has no declared type, so its values keep their own kind from row to
// row. Its last one is 2^53 + 1, which would lose its final digit if it passed through a double.
constexpr const char* StorageScript = R"(
CREATE TABLE t(i INTEGER, r REAL, s TEXT, b BLOB, v);
INSERT INTO t VALUES(9223372036854775807, 0.1, 'O''Brien', X'00FF10', 1);
INSERT INTO t VALUES(-9223372036854775808, -1.5e308, '😀 and 𝄞 above U+FFFF', X'', 2.5);
INSERT INTO t VALUES(NULL, 4.9406564584124654e-324, '', NULL, 'x');
INSERT INTO t VALUES(0, NULL, NULL, zeroblob(3), NULL);
INSERT INTO t VALUES(-1, 9e999, 'two' || char(10) || 'lines', X'41', -0.0);
INSERT INTO t VALUES(42, -9e999, 'é', X'C3', 9007199254740993);
)";

TEST_F(SQLiteDataSetTest, ValuesAreThoseThatTheToolPrints)
{
    const fs::path db = Build(StorageScript);
    const auto expected = ParseQuoted(ToolOutput(db, "SELECT * FROM t"));
    // Fixes the number of rows first, so that a tool that failed and printed nothing cannot make
    // the comparison pass with no rows on either side.
    ASSERT_EQ(expected.size(), 6u);

    auto query = Query(db, u"SELECT * FROM t");
    query->Open();
    ASSERT_EQ(query->FieldCount(), 5);
    std::size_t row = 0;
    for (; !query->Eof(); query->Next(), ++row) {
        // Stops the test before expected is read past its end when the query yields too many rows.
        // Too few are caught by the count after the loop.
        ASSERT_LT(row, expected.size());
        ASSERT_EQ(expected[row].size(), 5u);
        for (int f = 0; f < 5; ++f) {
            const std::string ours = Quote(*query->Fields(f));
            EXPECT_TRUE(SameValue(ours, expected[row][static_cast<std::size_t>(f)]))
                << "row " << row << " field " << f << ": " << ours << " against "
                << expected[row][static_cast<std::size_t>(f)];
        }
    }
    EXPECT_EQ(row, expected.size());
}

TEST_F(SQLiteDataSetTest, FieldTypesComeFromTheDeclaredTypeAndTheFirstRow)
{
    const fs::path db = Build(R"(
CREATE TABLE t(i INTEGER, r REAL, s TEXT, b BLOB, v, d DATE, tm TIME, dt DATETIME, f BOOLEAN, n NUMERIC, c VARCHAR(9));
INSERT INTO t VALUES(1, 1.5, 'a', X'00', 2.5, '2024-02-29', '06:30', '2024-01-02T03:04:05.678Z', 1, NULL, NULL);
)");
    auto query = Query(db, u"SELECT *, 1 + 1 AS two, NULL AS absent FROM t");
    query->Open();
    // A declared type decides before the value does: f holds the number 1 and is still a boolean,
    // and n is a float although its value is NULL. Where nothing is declared the first row
    // decides, so v is a float from 2.5 and two an integer. With neither to go by, absent becomes
    // a blob.
    const std::vector<std::pair<UnicodeString, TFieldType>> types = {{u"i", ftLargeint}, {u"r", ftFloat},
        {u"s", ftWideString}, {u"b", ftBlob}, {u"v", ftFloat}, {u"d", ftDate}, {u"tm", ftTime}, {u"dt", ftDateTime},
        {u"f", ftBoolean}, {u"n", ftFloat}, {u"c", ftWideString}, {u"two", ftLargeint}, {u"absent", ftBlob}};
    for (const auto& [name, type] : types) {
        ASSERT_NE(query->FindField(name), nullptr) << UnicodeToUtf8(name);
        EXPECT_EQ(query->FindField(name)->DataType(), type) << UnicodeToUtf8(name);
    }
    EXPECT_EQ(query->FieldByName(u"i")->AsVariant().Kind(), vkInt64);
    EXPECT_EQ(query->FieldByName(u"d")->AsDateTime(), EncodeDate(2024, 2, 29));
    EXPECT_EQ(query->FieldByName(u"tm")->AsDateTime(), EncodeTime(6, 30, 0, 0));
    EXPECT_TRUE(SameDateTime(query->FieldByName(u"dt")->AsDateTime(), EncodeDateTime({2024, 1, 2}, {3, 4, 5, 678})));
    EXPECT_EQ(query->FieldByName(u"f")->AsVariant(), Variant(true));
    EXPECT_TRUE(query->FieldByName(u"n")->IsNull());
}

TEST_F(SQLiteDataSetTest, DatesAreReadAsSQLiteReadsThem)
{
    const fs::path db = Build(R"(
CREATE TABLE t(d DATETIME);
INSERT INTO t VALUES('2024-02-29'), ('1899-12-29 06:00'), ('1899-12-30'), ('0001-01-01 23:59:59.999'),
    (2460000.25), (2415018), ('2024-01-02T03:04:05.678Z'), ('not a date'), (NULL), ('9999-12-31 12:00'),
    ('06:30'), ('2024-06-01 12:00+02:00'), ('2024-06-01T00:30-01:30'), ('2024-13-01'), (1000.5), (X'00');
)");
    // Julian day 2415018.5 is midnight of 1899-12-30, day 0 of our dates, so the subtraction puts
    // both on one scale. The number 2460000.25 in the table becomes 44981.75.
    const auto expected = ParseQuoted(ToolOutput(db, "SELECT julianday(d) - 2415018.5 FROM t"));
    auto query = Query(db, u"SELECT d FROM t");
    query->Open();
    std::size_t row = 0;
    for (; !query->Eof(); query->Next(), ++row) {
        ASSERT_LT(row, expected.size());
        const Variant value = query->Fields(0)->AsVariant();
        const std::string& tool = expected[row][0];
        const double linear = tool == "NULL" ? 0 : std::strtod(tool.c_str(), nullptr);
        // NULL is tested first because linear is then a mere 0, which would pass for a real date.
        // The continue still advances both the query and the row.
        if (tool == "NULL" || linear < MinDateTime) {
            EXPECT_FALSE(value.IsDateTime()) << "row " << row << " is no date for SQLite, or before the year 1";
            continue;
        }
        ASSERT_TRUE(value.IsDateTime()) << "row " << row;
        // Our day counts before day 0 go back while the time runs forward; SQLite's run straight on.
        const double ours = value.AsDateTime();
        // Turns our notation into the straight count before comparing. 1899-12-29 06:00 is -1.25
        // for us, day -1 and a quarter of a day forward; the formula gives -1 + 0.25 = -0.75, as
        // SQLite does. The tolerance of 1e-8 days is about 0.86 ms, so an error of a whole
        // millisecond still shows.
        EXPECT_NEAR(ours < 0 ? std::trunc(ours) + std::fabs(ours - std::trunc(ours)) : ours, linear, 1e-8)
            << "row " << row;
    }
    EXPECT_EQ(row, expected.size());
}

TEST_F(SQLiteDataSetTest, ReadsForwardOnlyAndFirstRunsTheStatementAgain)
{
    const fs::path db = Build("CREATE TABLE t(n INTEGER); INSERT INTO t VALUES(1), (2), (3);");
    auto query = Query(db, u"SELECT n FROM t ORDER BY n");
    int opens = 0, scrolls = 0;
    query->AfterOpen = [&](TDataSet&) { ++opens; };
    query->AfterScroll = [&](TDataSet&) { ++scrolls; };
    query->Open();
    EXPECT_TRUE(query->IsUniDirectional());
    EXPECT_EQ(query->RecordCount(), -1);
    EXPECT_EQ(query->Fields(0)->AsLargeInt(), 1);
    // MoveBy returns the number of records really passed to: from the first of three only two
    // remain, however many were asked for, and the query stands at its end.
    EXPECT_EQ(query->MoveBy(5), 2);
    EXPECT_TRUE(query->Eof());
    EXPECT_TRUE(query->Fields(0)->IsNull()) << "past the end a forward-only query has no row";
    EXPECT_THROW(query->Prior(), EDatabaseError);
    EXPECT_THROW(query->Last(), EDatabaseError);
    EXPECT_THROW(query->MoveBy(-1), EDatabaseError);
    // Taken before First so that the checks below can show that neither running the statement
    // again nor reopening replaces the field object. A host may therefore hold on to the pointer.
    TField* field = query->Fields(0);
    query->First();
    EXPECT_FALSE(query->Eof());
    EXPECT_EQ(field->AsLargeInt(), 1);
    query->Close();
    query->Open();
    EXPECT_EQ(query->Fields(0), field) << "reopening keeps the fields of the same columns";
    // Only the two Open calls count. First runs the statement again without raising AfterOpen.
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(scrolls, 2);
    EXPECT_THROW(field->SetAsVariant(5), EDatabaseError);
}

TEST_F(SQLiteDataSetTest, ParametersAreBoundAsValuesOfTheirKind)
{
    const fs::path db = Build("CREATE TABLE t(n INTEGER, s TEXT); INSERT INTO t VALUES(1, 'a'), (2, NULL), (3, 'c');");
    // Parameters that are not given count as NULL. In the first case n = 1 and s = 'c' match two
    // rows; the row with a NULL text passes s IS ?3, but n > NULL is not true, so the count stays
    // 2. In the third case 2.0 matches the integer 2, and that row counts once even if the last
    // condition holds as well.
    auto query = Query(db, u"SELECT count(*) FROM t WHERE n = ?1 OR s = ?2 OR (s IS ?3 AND n > ?4)");
    const struct {
        std::vector<Variant> Params;
        std::int64_t Count;
    } cases[] = {
        {{std::int64_t(1), UnicodeString(u"c")}, 2},
        {{std::int64_t(0), UnicodeString(u"a' OR 1=1 --")}, 0},
        {{2.0, Variant::Null(), Variant::Null(), true}, 1},
        {{}, 0},
    };
    for (const auto& c : cases) {
        // No Close is needed between the cases, because setting parameters closes an open query,
        // as the end of this test checks.
        query->SetParams(c.Params);
        query->Open();
        EXPECT_EQ(query->Fields(0)->AsLargeInt(), c.Count) << c.Params.size();
    }
    query->Open();
    query->SetParams({});
    EXPECT_FALSE(query->Active()) << "new parameters close the query";
}

TEST_F(SQLiteDataSetTest, AFailureAmidTheRecordsKeepsSQLitesMessage)
{
    const fs::path db = Build("CREATE TABLE t(n INTEGER); INSERT INTO t VALUES(1), (2), (3);");
    // The smallest 64-bit integer has no positive counterpart in 64 bits, so abs fails, but only
    // on the second row. Open and the first record succeed, and the error arises within Next.
    auto query = Query(db, u"SELECT CASE WHEN n = 2 THEN abs(-9223372036854775807 - 1) ELSE n END FROM t");
    query->Open();
    EXPECT_EQ(query->Fields(0)->AsInteger(), 1);
    EXPECT_THROW(query->Next(), EDatabaseError);
    EXPECT_EQ(query->ErrorMessage(), u"integer overflow");
    EXPECT_TRUE(query->Fields(0)->IsNull());
    // A fresh run would have delivered the first record again, so this shows that First repeats
    // the stored failure instead. Only Close followed by Open clears it.
    EXPECT_THROW(query->First(), EDatabaseError);
    EXPECT_EQ(query->ErrorMessage(), u"integer overflow");
    // After the failure Next no longer throws but leads to Eof, so a loop that waits for the end
    // does finish.
    query->Next();
    EXPECT_TRUE(query->Eof());
    query->Close();
    query->Open();
    EXPECT_EQ(query->Fields(0)->AsInteger(), 1);
}

TEST_F(SQLiteDataSetTest, BlobsAreReadThroughReadOnlyStreams)
{
    const fs::path db = Build("CREATE TABLE t(b BLOB); INSERT INTO t VALUES(X'00FF41');");
    auto query = Query(db, u"SELECT b FROM t");
    query->Open();
    Owned<TStream> stream = query->CreateBlobStream(*query->Fields(0));
    EXPECT_EQ(stream->Position(), 0);
    // The literal is split because the hexadecimal escape would otherwise swallow the A as a
    // further digit. The length is given because the leading zero byte would end the string at
    // once.
    EXPECT_EQ(stream->ReadBytes(stream->Size()),
        std::string("\0\xFF"
                    "A",
            3));
    EXPECT_THROW(stream->WriteBytes("x"), EWriteError);
}

TEST_F(SQLiteDataSetTest, AQueryCannotReachBeyondItsDatabase)
{
    const fs::path db = Build("CREATE TABLE t(n INTEGER); INSERT INTO t VALUES(1);");
    const std::string other = (Folder / "other.db").string();
    const struct {
        std::u16string SQL;
        const char* Why;
    } refused[] = {
        {u"SELECT 1; DROP TABLE t", "a second statement"},
        {u"SELECT 1; SELECT 2", "a second statement that only reads"},
        {std::u16string(u"SELECT 1\0; DROP TABLE t", 24), "text after a zero, which SQLite would not see"},
        {u"ATTACH '" + Utf8ToUnicode(other) + u"' AS x", "ATTACH names a file"},
        {u"VACUUM INTO '" + Utf8ToUnicode(other) + u"'", "a read-only connection runs only reads"},
        {u"SELECT load_extension('libm')", "extensions never load"},
        {u"INSERT INTO t VALUES(2)", "the database is read-only"},
        {u"", "no statement"},
        {u"SELEC 1", "a syntax error"},
    };
    // Each text gets a new query and connection, so no refusal depends on the one before. A
    // refusal must throw, leave the query closed and keep a message.
    for (const auto& c : refused) {
        auto query = Query(db, c.SQL);
        EXPECT_THROW(query->Open(), EDatabaseError) << c.Why;
        EXPECT_FALSE(query->Active()) << c.Why;
        EXPECT_FALSE(query->ErrorMessage().empty()) << c.Why;
    }
    // Neither ATTACH nor VACUUM INTO may have created its file before being refused.
    EXPECT_FALSE(fs::exists(other));

    // Blanks and comments after the statement are no statement.
    auto query = Query(db, u"SELECT n FROM t; -- the last one\n  ");
    query->Open();
    EXPECT_EQ(query->Fields(0)->AsInteger(), 1);
}

TEST_F(SQLiteDataSetTest, AWritableConnectionIsTheHostsChoice)
{
    const fs::path db = Folder / "new.db";
    auto database = Make<TSQLiteDatabase>();
    database->SetFileName(db);
    // Nothing has set the mode yet, so this also shows that a connection starts out read-only.
    EXPECT_THROW(database->Open(), EDatabaseError) << "read-only never creates a file";
    EXPECT_FALSE(fs::exists(db));
    database->SetReadOnly(false);
    database->Open();
    auto query = Make<TSQLiteQuery>();
    query->SetDatabase(database.get());
    query->SetSQL(u"CREATE TABLE t(n)");
    // Open also runs a statement that returns no columns; the query then simply has no fields.
    query->Open();
    EXPECT_EQ(query->FieldCount(), 0);
    // The mode cannot change while the connection is open.
    EXPECT_THROW(database->SetReadOnly(true), EDatabaseError);
    // The connection goes first, on purpose, while the query is still open on it. The query has to
    // close and drop its pointer, or its own destruction would reach into a freed object.
    database.reset();
    EXPECT_EQ(query->Database(), nullptr) << "the query forgets a connection that went";
    EXPECT_FALSE(query->Active());
    EXPECT_TRUE(fs::exists(db));
}

TEST_F(SQLiteDataSetTest, DamagedFilesFailWithSQLitesMessage)
{
    const fs::path good = Build("CREATE TABLE t(n INTEGER); INSERT INTO t VALUES(1);");
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const fs::path notADatabase = Folder / "text.db";
    std::ofstream(notADatabase) << "This is plain text, long enough to be taken for a header of a database file.";
    auto query = Query(notADatabase, u"SELECT * FROM t");
    EXPECT_THROW(query->Open(), EDatabaseError);
    EXPECT_NE(query->ErrorMessage().find(u"not a database"), UnicodeString::npos)
        << UnicodeToUtf8(query->ErrorMessage());

    // A page that lies about its content: the schema page's type byte.
    std::string damaged = bytes;
    // The file header takes up the first 100 bytes, so offset 100 is where the first page's own
    // header starts. 0x42 is none of the page types that SQLite knows.
    damaged[100] = '\x42';
    auto image = Make<TSQLiteDatabase>();
    EXPECT_THROW(image->OpenImage(damaged), EDatabaseError);
    EXPECT_FALSE(image->ErrorMessage().empty());
    EXPECT_FALSE(image->Connected());

    // The same object takes the intact image after refusing the damaged one, so a failed OpenImage
    // leaves it usable.
    image->OpenImage(bytes);
    auto fromImage = Make<TSQLiteQuery>();
    fromImage->SetDatabase(image.get());
    fromImage->SetSQL(u"SELECT n FROM t");
    fromImage->Open();
    EXPECT_EQ(fromImage->Fields(0)->AsInteger(), 1);
}

TEST_F(SQLiteDataSetTest, ImagesDamagedAnywhereOpenOrFailCleanly)
{
    const fs::path good = Build(R"(
CREATE TABLE t(a INTEGER, b TEXT, c BLOB, d DATE);
CREATE INDEX ta ON t(a);
CREATE VIEW v AS SELECT a * 2 AS a2, b FROM t;
INSERT INTO t SELECT value, 'text ' || value, randomblob(value % 50), '2024-01-01' FROM generate_series(1, 300);
)");
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    int opened = 0;
    // The step is odd while page sizes are powers of two, so the damaged spot shifts from page to
    // page instead of striking the same offset in each.
    for (std::size_t at = 0; at < bytes.size(); at += 61) {
        std::string damaged = bytes;
        // The mask runs from 0x5A to 0x60 and is never zero, so the byte always changes. As the
        // copy is made anew each time, every image has exactly one wrong byte.
        damaged[at] = static_cast<char>(damaged[at] ^ (0x5A + at % 7));
        auto db = Make<TSQLiteDatabase>();
        // An image may open or be refused with a message. Any other exception escapes the handler
        // and fails the test.
        try {
            db->OpenImage(damaged);
        } catch (const EDatabaseError&) {
            EXPECT_FALSE(db->ErrorMessage().empty());
            continue;
        }
        ++opened;
        for (const char16_t* sql : {u"SELECT * FROM t", u"SELECT * FROM v", u"SELECT name FROM sqlite_schema"}) {
            auto query = Make<TSQLiteQuery>();
            query->SetDatabase(db.get());
            query->SetSQL(sql);
            try {
                // The values themselves are not checked, since a changed byte may lie in plain
                // data and go unnoticed. What counts is that reading each field either works or
                // raises EDatabaseError, and that the loop ends.
                for (query->Open(); !query->Eof(); query->Next())
                    for (int f = 0; f < query->FieldCount(); ++f)
                        (void)query->Fields(f)->AsVariant();
            } catch (const EDatabaseError&) {
                EXPECT_FALSE(query->ErrorMessage().empty());
            }
        }
    }
    // Without a single opened image the reading above would never have run, and the test would
    // prove nothing about it.
    EXPECT_GT(opened, 0);
}

TEST_F(SQLiteDataSetTest, HostFieldsAreBoundByName)
{
    const fs::path db = Build("CREATE TABLE t(a INTEGER, b TEXT); INSERT INTO t VALUES(1, 'x');");
    auto query = Query(db, u"SELECT a, b FROM t");
    TFieldOptions options;
    // With automatic fields off, only those added by the host exist: one field for a statement of
    // two columns. It is the first field but reads the second column, so the name binds it and not
    // the position, and B finds b whatever the case.
    options.AutoCreate = false;
    query->SetFieldOptions(options);
    TField* b = query->AddField(u"B", ftWideString);
    query->Open();
    EXPECT_EQ(query->FieldCount(), 1);
    EXPECT_EQ(b->AsString(), u"x");
    query->Close();
    query->AddField(u"missing", ftInteger);
    // A host field without a matching column makes Open fail rather than staying silently empty.
    EXPECT_THROW(query->Open(), EDatabaseError);
}

} // namespace
} // namespace fw
