// folian-table-report FOLDER OUT.pdf OUT.html OUT.qxf: a report of tables over an SQLite database, without
// a display. FOLDER holds the database and the template's data queries, each a file that a user changes
// without building the program again:
//
//   sales.sql             an SQL script that makes the database
//   invoices.query        an SQL SELECT of the invoices: a block of the invoices table per record
//   invoice-lines.query   the lines of one invoice, which it names by its {id}: a row per line
//   sales.query           the sales by region and month: a row per region, a column per month
//
// The program builds the database in a temporary file and fills a template of two report tables: the
// invoices, a block per invoice with a row per invoice line (a data bar shows the quantity and a colour
// scale the line's amount), and the sales by region and month, a column per month that occurs, with a total
// per region and a total row. It writes the report as PDF, HTML and in the native format. Errors of the
// template are printed and marked in the report, which is written all the same, and the exit status is
// then 1. Exit status: 0 when done, 1 when something fails, 2 on wrong usage.

#include "../common/PrintToPDF.h"
#include "../common/ProgramOptions.h"
#include "../common/ReportSupport.h"

#include "framework/core/fwStrUtils.h"
#include "framework/data/fwSQLiteDataSet.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportStartup.h"
#include "report/generator/fmxQXReportTable.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

using namespace folian;
using namespace tabulon;
namespace fs = std::filesystem;

namespace {

constexpr const char* Program = "folian-table-report";

int Failure(const std::string& message)
{
    return examples::Failure(Program, message);
}

/// The data queries of the template, SQL read from the example's folder, so that a report is changed
/// there (another filter, another order, another column) without building the program again. Fields in
/// braces are filled before a query runs: the invoice's lines name the invoice by its {id}.
struct Queries {
    fw::UnicodeString Invoices;
    fw::UnicodeString InvoiceLines;
    fw::UnicodeString Sales;
};

/// The files of the queries, by the member they fill.
constexpr std::pair<fw::UnicodeString Queries::*, const char*> QueryFiles[] = {{&Queries::Invoices, "invoices.query"},
    {&Queries::InvoiceLines, "invoice-lines.query"}, {&Queries::Sales, "sales.query"}};

/// The styles of the report: bold headings, a title above each table and numbers at the right of their cells.
struct ReportStyles {
    int Bold = 0;
    int Title = 0;
    int TitleSpacing = 0; ///< a paragraph style: room above a title
    int Number = 0; ///< a paragraph style
};

ReportStyles AddReportStyles(TQXStyle& style)
{
    TFontInfo* bold = style.TextStyles()->Add();
    bold->Style = {fw::fsBold};
    TFontInfo* title = style.TextStyles()->Add();
    title->Style = {fw::fsBold};
    title->SetSize(13);
    TParaInfo* titleSpacing = style.ParaStyles()->Add();
    titleSpacing->SetSpaceBefore(14);
    titleSpacing->SetSpaceAfter(4);
    TParaInfo* number = style.ParaStyles()->Add();
    number->Alignment = qxaRight;
    const int texts = style.TextStyles()->Count();
    const int paras = style.ParaStyles()->Count();
    return {.Bold = texts - 2, .Title = texts - 1, .TitleSpacing = paras - 2, .Number = paras - 1};
}

/// A cell of a template: its text, in bold or not, at the right of the cell (numbers) or not, and its fill.
struct TemplateCell {
    const char16_t* Text = u"";
    bool Bold = false;
    bool Number = false;
    fw::TAlphaColor Color = 0;
};

constexpr fw::TAlphaColor HeadingColor = 0xFFDCE6F2;
constexpr fw::TAlphaColor BlockColor = 0xFFF2F2F2;

/// A cell of a heading or a total: bold on the heading's colour.
constexpr TemplateCell HeadingCell(const char16_t* text, bool number = false)
{
    return {text, true, number, HeadingColor};
}
/// A cell of the row that opens a block of a master record.
constexpr TemplateCell BlockCell(const char16_t* text = u"")
{
    return {text, true, false, BlockColor};
}
/// A cell of text, and one of a number.
constexpr TemplateCell TextCell(const char16_t* text = u"")
{
    return {text};
}
constexpr TemplateCell NumberCell(const char16_t* text)
{
    return {text, false, true};
}

using TemplateRows = std::initializer_list<std::initializer_list<TemplateCell>>;

/// A report table across the page with a grid, of as many columns as `widths` gives (each in percent of
/// the page), holding the rows of cells given, its first row a heading that each page repeats; added to
/// the document under its title.
TQXReportTableItemInfo& AddTable(TFolian& viewer, const ReportStyles& styles, const char16_t* title,
    std::initializer_list<int> widths, TemplateRows rows)
{
    viewer.AddNL(title, styles.Title, styles.TitleSpacing);
    auto table = fw::Make<TQXReportTableItemInfo>(int(rows.size()), int(widths.size()), viewer.QXData());
    table->SetBestWidth(-100);
    table->SetCellPadding(4);
    table->SetBorderStyle(qxtbColor);
    table->SetCellBorderStyle(qxtbColor);
    table->SetBorderWidth(1);
    table->SetCellBorderWidth(1);
    table->SetCellHSpacing(-1);
    table->SetCellVSpacing(-1);
    table->SetBorderHSpacing(0);
    table->SetBorderVSpacing(0);
    table->SetIntegerOf<qxtipHeadingRowCount>(1);
    int r = 0;
    for (const auto& row : rows) {
        int c = 0;
        for (const TemplateCell& text : row) {
            TQXTableCellData& cell = *table->GetCells(r, c++);
            cell.Clear();
            cell.AddNL(text.Text, text.Bold ? styles.Bold : 0, text.Number ? styles.Number : 0);
            if (text.Color != 0)
                cell.SetColor(text.Color);
        }
        ++r;
    }
    int col = 0;
    for (const int width : widths)
        table->GetCells(0, col++)->SetBestWidth(-width);
    TQXReportTableItemInfo& result = *table;
    viewer.AddItem({}, std::move(table));
    return result;
}

/// The invoices: a block per invoice, its lines below its number, each line with a bar of its quantity
/// and the colour of its amount.
void AddInvoices(TFolian& viewer, const ReportStyles& styles, const Queries& queries)
{
    TQXReportTableItemInfo& table = AddTable(viewer, styles, u"Invoices", {14, 42, 24, 20},
        {
            {HeadingCell(u"Invoice"), HeadingCell(u"Customer and item"), HeadingCell(u"Quantity", true),
                HeadingCell(u"Amount", true)},
            {BlockCell(u"{id}"), BlockCell(u"{customer}"), BlockCell(), BlockCell()},
            {TextCell(), TextCell(u"{item}"), NumberCell(u"{qty}"), NumberCell(u"{'=qty*price' float \"0.00\"}")},
        });
    TQXRowGenerationRule& invoices = *table.RowGenerationRules()->Add();
    invoices.DataQuery = queries.Invoices;
    invoices.FirstRow = 1;
    invoices.RowCount = 2;
    TQXRowGenerationNestedRule& lines = *invoices.SubRules()->Add();
    lines.DataQuery = queries.InvoiceLines;
    lines.FirstRow = 1;
    lines.SkipLeftColCount = 1;
    auto* bar = table.BackgroundVisualizers()->Add<visuals::TQXReportBarVisualizer>();
    bar->ValueString = u"qty";
    bar->HMargin = 2;
    bar->VMargin = 2;
    bar->Gradient = true;
    table.GetReportCells(2, 2)->VisualizerId = bar->GetId();
    visuals::TQXReportColorChangerItem* scale = table.BackgroundColorChangers()->Add();
    scale->ValueString = u"=qty*price";
    table.GetReportCells(2, 3)->ColorChangerId = scale->GetId();
}

/// The sales: a row per region, a column per month that occurs, the region's total at the right and a
/// total row below.
void AddSales(TFolian& viewer, const ReportStyles& styles, const Queries& queries)
{
    TQXReportTableItemInfo& table = AddTable(viewer, styles, u"Sales by region and month", {28, 18, 18},
        {
            {HeadingCell(u"Region"), HeadingCell(u"Month {#month}", true), HeadingCell(u"Total", true)},
            {TextCell(u"{region}"), NumberCell(u"{amount}"), NumberCell(u"{sum(amount)}")},
            {HeadingCell(u"All regions"), HeadingCell(u"{sum(amount)}", true), HeadingCell(u"{sum(amount)}", true)},
        });
    TQXRowGenerationRule& regions = *table.RowGenerationRules()->Add();
    regions.DataQuery = queries.Sales;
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
    for (const char* name : {"sales.sql", "invoices.query", "invoice-lines.query", "sales.query"})
        if (!fs::is_regular_file(folder / name))
            return Failure((folder / name).string() + ": no such file");
    Queries queries;
    for (const auto& [member, name] : QueryFiles)
        queries.*member = fw::Trim(fw::Utf8ToUnicode(examples::ReadFile(folder / name)));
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
    const ReportStyles styles = AddReportStyles(*style);
    AddInvoices(*viewer, styles, queries);
    AddSales(*viewer, styles, queries);

    fw::Owned<fw::TSQLiteDatabase> database = fw::Make<fw::TSQLiteDatabase>();
    database->SetFileName(dbFile);
    fw::Owned<TQXReportGenerator> generator = fw::Make<TQXReportGenerator>(nullptr);
    examples::AnswerQueriesWithSQL(*generator, *database);
    const examples::TTemplateErrors errors(*generator, Program);
    if (!generator->Execute(viewer, false))
        return Failure("the report could not be generated");

    if (!viewer->SaveQXF(fw::Utf8ToUnicode(qxf), false))
        return Failure(qxf + ": the report could not be written");
    if (!viewer->SaveHTML(fw::Utf8ToUnicode(html), qxhtmlspComplete))
        return Failure(html + ": the report could not be written");
    if (!examples::PrintToPDF(*viewer, host, pdf))
        return Failure(pdf + ": the report could not be printed");
    if (errors.Count() > 0)
        return Failure(errors.Summary());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    constexpr const char* usage = "usage: folian-table-report FOLDER OUT.pdf OUT.html OUT.qxf\n";
    if (examples::AnswerHelpOrVersion(argc, argv, "folian-table-report", usage))
        return 0;
    if (argc != 5) {
        std::fputs(usage, stderr);
        return 2;
    }
    try {
        return Report(argv[1], argv[2], argv[3], argv[4]);
    } catch (const std::exception& e) {
        return Failure(e.what());
    }
}
