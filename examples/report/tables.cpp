// folian-table-report FOLDER OUT.pdf OUT.html OUT.qxf: a report of tables over an SQLite database, without
// a display. FOLDER holds sales.sql, an SQL script that makes the database. The program builds the
// database in a temporary file and fills a template of two report tables: the invoices, a block per
// invoice with a row per invoice line (a data bar shows the quantity and a colour scale the line's amount),
// and the sales by region and month, a column per month that occurs, with a total per region and a total
// row. It writes the report as PDF, HTML and in the native format. Errors of the template are printed and
// the report goes on. Exit status: 0 when done, 1 when something fails, 2 on wrong usage.

#include "../common/PrintToPDF.h"
#include "../common/ReportSupport.h"

#include "framework/core/fwStrUtils.h"
#include "framework/data/fwSQLiteDataSet.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "report/data/fmxQXReportDBDataProvider.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportStartup.h"
#include "report/generator/fmxQXReportTable.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

using namespace folian;
using namespace tabulon;
namespace fs = std::filesystem;

namespace {

constexpr const char* Program = "folian-table-report";

int Failure(const std::string& message)
{
    return examples::Failure(Program, message);
}

/// A report table of `rows` × `cols` cells holding the texts given row by row, added to the document.
TQXReportTableItemInfo& AddTable(TFolian& viewer, int rows, int cols, std::initializer_list<const char16_t*> texts)
{
    auto table = fw::Make<TQXReportTableItemInfo>(rows, cols, viewer.QXData());
    int i = 0;
    for (const char16_t* text : texts) {
        TQXTableCellData& cell = *table->GetCells(i / cols, i % cols);
        cell.Clear();
        cell.AddNL(text, 0, 0);
        ++i;
    }
    TQXReportTableItemInfo& result = *table;
    viewer.AddItem({}, std::move(table));
    return result;
}

/// The invoices: a block per invoice, its lines below its number, each line with a bar of its quantity
/// and the colour of its amount.
void AddInvoices(TFolian& viewer)
{
    viewer.AddNL(u"Invoices", 0, 0);
    TQXReportTableItemInfo& table = AddTable(viewer, 2, 4,
        {u"Invoice {id}", u"{customer}", u"", u"", u"", u"{item}", u"{qty}", u"{'=qty*price' float \"0.00\"}"});
    TQXRowGenerationRule& invoices = *table.RowGenerationRules()->Add();
    invoices.DataQuery = u"SELECT id, customer FROM invoices ORDER BY id";
    invoices.RowCount = 2;
    TQXRowGenerationNestedRule& lines = *invoices.SubRules()->Add();
    lines.DataQuery = u"SELECT item, qty, price FROM lines WHERE invoice = {id} ORDER BY item";
    lines.FirstRow = 1;
    lines.SkipLeftColCount = 1;
    auto* bar = table.BackgroundVisualizers()->Add<visuals::TQXReportBarVisualizer>();
    bar->ValueString = u"qty";
    table.GetReportCells(1, 2)->VisualizerId = bar->GetId();
    visuals::TQXReportColorChangerItem* scale = table.BackgroundColorChangers()->Add();
    scale->ValueString = u"=qty*price";
    table.GetReportCells(1, 3)->ColorChangerId = scale->GetId();
}

/// The sales: a row per region, a column per month that occurs, the region's total at the right and a
/// total row below.
void AddSales(TFolian& viewer)
{
    viewer.AddNL(u"Sales by region and month", 0, 0);
    TQXReportTableItemInfo& table = AddTable(viewer, 3, 3,
        {u"Region", u"Month {#month}", u"Total", u"{region}", u"{amount}", u"{sum(amount)}", u"All regions",
            u"{sum(amount)}", u"{sum(amount)}"});
    TQXRowGenerationRule& regions = *table.RowGenerationRules()->Add();
    regions.DataQuery
        = u"SELECT region, month, SUM(amount) AS amount FROM sales GROUP BY region, month ORDER BY region";
    regions.FirstRow = 1;
    regions.KeyFieldNames = u"region";
    TQXCrossTab& crossTab = *table.GetCrossTabulation();
    crossTab.FirstRow = 0;
    crossTab.Column = 1;
    crossTab.ColumnGenerationType = qxcgtAutoSeparate;
    crossTab.TextForEmptyCells = u"-";
    crossTab.Levels()->Add()->FieldName = u"month";
}

int Report(const fs::path& folder, const std::string& pdf, const std::string& html, const std::string& qxf)
{
    const examples::TWorkFolder work(Program);
    if (!fs::is_regular_file(folder / "sales.sql"))
        return Failure((folder / "sales.sql").string() + ": no such file");
    const fs::path dbFile = work.Path() / "sales.db";
    if (std::string problem = examples::BuildDatabase(dbFile, examples::ReadFile(folder / "sales.sql"));
        !problem.empty())
        return Failure((folder / "sales.sql").string() + ": " + problem);

    QXReportStartup();
    fw::THeadlessHost host;
    fw::Owned<fw::TForm> form = fw::Make<fw::TForm>();
    form->SetBounds(0, 0, 800, 100);
    fw::Owned<TQXStyle> style = fw::Make<TQXStyle>(nullptr);
    TFolian* viewer = form->AddChild(fw::Make<TFolian>());
    viewer->SetAlign(fw::alClient);
    viewer->SetStyle(style.get());
    form->Show();
    AddInvoices(*viewer);
    AddSales(*viewer);

    // Every data query of the template is SQL over the database; the invoice number that the lines' query
    // takes is bound as a parameter.
    fw::Owned<fw::TSQLiteDatabase> database = fw::Make<fw::TSQLiteDatabase>();
    database->SetFileName(dbFile);
    fw::Owned<TQXReportGenerator> generator = fw::Make<TQXReportGenerator>(nullptr);
    generator->BindsQueryParameters = true;
    generator->OnCreateQueryProcessor = [&database](TCustomQXReportGenerator* sender, fw::UnicodeView query,
                                            fw::Owned<TQXReportQueryProcessor>& processor) {
        auto dataSet = fw::Make<fw::TSQLiteQuery>();
        dataSet->SetDatabase(database.get());
        dataSet->SetSQL(query);
        dataSet->SetParams(sender->QueryParameters());
        processor = fw::Make<TQXReportDBQueryProcessor>(TQXQueryDataSet(std::move(dataSet)), qxrrcmUseAlways);
    };
    examples::PrintTemplateErrors(*generator, Program);
    if (!generator->Execute(viewer, false))
        return Failure("the report could not be generated");

    if (!viewer->SaveQXF(fw::Utf8ToUnicode(qxf), false))
        return Failure(qxf + ": the report could not be written");
    if (!viewer->SaveHTML(fw::Utf8ToUnicode(html), qxhtmlspComplete))
        return Failure(html + ": the report could not be written");
    if (!examples::PrintToPDF(*viewer, host, pdf))
        return Failure(pdf + ": the report could not be printed");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fputs("usage: folian-table-report FOLDER OUT.pdf OUT.html OUT.qxf\n", stderr);
        return 2;
    }
    try {
        return Report(argv[1], argv[2], argv[3], argv[4]);
    } catch (const std::exception& e) {
        return Failure(e.what());
    }
}
