// Master values in the SQL of a detail query over SQLite: an invoice number that a damaged row holds as text
// never becomes SQL, whether the handler binds it as a parameter or the generator writes it as a literal.

#include "report/generator/GeneratorFixture.h"

#include "report/data/fmxQXReportDBDataProvider.h"
#include "report/generator/fmxQXReportTable.h"

#include "framework/data/fwSQLiteDataSet.h"

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace tabulon {
namespace {

namespace fs = std::filesystem;

/// The invoices of the table report, the first of them damaged: its number is the text "101 OR 1=1", so
/// that the invoice numbers read as text.
constexpr const char* dataScript = R"(
CREATE TABLE invoices (id INTEGER, customer TEXT);
INSERT INTO invoices VALUES ('101 OR 1=1', 'Mallory'), (101, 'Ann Archer'), (103, 'Cy Young');
CREATE TABLE lines (invoice INTEGER, item TEXT, qty INTEGER, price REAL);
INSERT INTO lines VALUES (101, 'Chairs', 4, 25.0), (101, 'Desk', 1, 180.0), (101, 'Lamp', 2, 12.5);
INSERT INTO lines VALUES (102, 'Shelf', 3, 40.0);
INSERT INTO lines VALUES (103, 'Bench', 1, 95.0), (103, 'Rug', 2, 60.0);
)";

class DetailQueryTest : public testing::ViewerGeneratorTest {
protected:
    DetailQueryTest()
    {
        Folder = fs::temp_directory_path() / ("folian-detail-query-" + std::to_string(::getpid()));
        fs::create_directories(Folder);
        const fs::path file = Folder / "sales.db";
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, dataScript, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        Database->SetFileName(file);
        Generator->OnCreateQueryProcessor = [this](TCustomQXReportGenerator* generator, fw::UnicodeView query,
                                                fw::Owned<TQXReportQueryProcessor>& processor) {
            Queries.emplace_back(query);
            auto dataSet = fw::Make<fw::TSQLiteQuery>();
            dataSet->SetDatabase(Database.get());
            dataSet->SetSQL(query);
            dataSet->SetParams(generator->QueryParameters());
            processor = fw::Make<TQXReportDBQueryProcessor>(TQXQueryDataSet(std::move(dataSet)), qxrrcmUseAlways);
        };
    }
    ~DetailQueryTest() override
    {
        Database->Close();
        std::error_code error;
        fs::remove_all(Folder, error);
    }

    /// The invoices as the table report lays them out, a block per invoice with a row per line; the
    /// generated rows, one text a row.
    std::vector<std::string> Generate()
    {
        auto owned = fw::Make<TQXReportTableItemInfo>(2, 2, View->QXData());
        TQXReportTableItemInfo& table = *owned;
        const char16_t* texts[2][2] = {{u"Invoice {id}", u"{customer}"}, {u"", u"{item}"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                table.GetCells(r, c)->Clear();
                table.GetCells(r, c)->AddNL(texts[r][c], 0, 0);
            }
        TQXRowGenerationRule& invoices = *table.RowGenerationRules()->Add();
        invoices.DataQuery = u"SELECT id, customer FROM invoices ORDER BY rowid";
        invoices.RowCount = 2;
        TQXRowGenerationNestedRule& lines = *invoices.SubRules()->Add();
        lines.DataQuery = u"SELECT item, qty, price FROM lines WHERE invoice = {id} ORDER BY item";
        lines.FirstRow = 1;
        lines.SkipLeftColCount = 1;
        View->Clear();
        View->QXData()->AddItem(u"", fw::Owned<folian::TCustomQXItemInfo>(owned.release()));
        Queries.clear();
        Errors.clear();
        EXPECT_TRUE(Run());
        std::vector<std::string> rows;
        for (int r = 0; r < table.GetRowCount(); ++r) {
            std::string row;
            for (int c = 0; c < table.GetColCount(); ++c)
                if (folian::TQXTableCellData* cell = table.GetCells(r, c))
                    row += (row.empty() ? "" : "|") + fw::UnicodeToUtf8(cell->GetItemTextW(0));
            rows.push_back(row);
        }
        return rows;
    }

    fs::path Folder;
    fw::Owned<fw::TSQLiteDatabase> Database = fw::Make<fw::TSQLiteDatabase>();
};

TEST_F(DetailQueryTest, ADamagedMasterValueListsNoLinesOfOtherInvoices)
{
    for (const bool bound : {true, false}) {
        SCOPED_TRACE(bound ? "bound" : "as literals");
        Generator->BindsQueryParameters = bound;
        // A detail row's first cell is merged into its invoice's; an invoice without lines keeps no row for them.
        EXPECT_EQ(Generate(),
            (std::vector<std::string>{"Invoice 101 OR 1=1|Mallory", "Invoice 101|Ann Archer", "Chairs", "Desk", "Lamp",
                "Invoice 103|Cy Young", "Bench", "Rug"}));
        EXPECT_TRUE(Errors.empty()) << Errors[0];
        ASSERT_EQ(Queries.size(), 4u);
        EXPECT_EQ(Queries[1],
            bound ? u"SELECT item, qty, price FROM lines WHERE invoice = ?1 ORDER BY item"
                  : u"SELECT item, qty, price FROM lines WHERE invoice = '101 OR 1=1' ORDER BY item");
    }
}

} // namespace
} // namespace tabulon
