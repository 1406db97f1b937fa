// Tables from HTML: the grid that spans and short rows make, the table-wide border, padding and spacing
// taken from the cells, and the bound on the cells that one page may make.

#include "HtmlLoaderFixture.h"

#include "formats/html/fmxQXHtmlLoader.Internal.h"

#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.Rows.h"

#include <gtest/gtest.h>

#include <memory>

namespace folian {
namespace {

using testing::HtmlDoc;
using testing::MakeTestDocument;
using testing::Page;

TQXTableItemInfo* FirstTable(HtmlDoc& doc)
{
    for (int i = 0; i < doc.Doc->GetItemCount(); ++i)
        if (auto* table = dynamic_cast<TQXTableItemInfo*>(doc.Doc->GetItem(i)))
            return table;
    return nullptr;
}

TEST(HtmlLoaderTables, GridOfSpansAndShortRows)
{
    struct Case {
        const char* Html;
        const char* Grid;
    };
    const Case cases[] = {
        {"<table><tr><td>a<td>b<tr><td>c</table>", "[a,b;c,]"},
        {"<table><tr><td colspan=2>a<tr><td>b<td>c</table>", "[a,^;b,c]"},
        {"<table><tr><td rowspan=2>a<td>b<tr><td>c</table>", "[a,b;^,c]"},
        {"<table><tr><td colspan=0>a<td colspan=x>b</table>", "[a,b]"},
        {"<table><tr><td>a</table>", "[a]"},
        {"<table><tr><td>a<tr><td>b<td>c<td>d</table>", "[a,,;b,c,d]"},
    };
    for (const Case& c : cases) {
        HtmlDoc doc;
        ASSERT_TRUE(doc.Load(Page(c.Html))) << c.Html;
        EXPECT_EQ(doc.Show(), c.Grid) << c.Html;
    }

    // A position that the HTML did not fill has no borders.
    HtmlDoc doc;
    ASSERT_TRUE(doc.Load(Page("<table><tr><td>a<td>b<tr><td>c</table>")));
    TQXTableItemInfo* table = FirstTable(doc);
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->GetCells(0, 1)->FVisibleBorders->IsAllEqual(true));
    EXPECT_TRUE(table->GetCells(1, 1)->FVisibleBorders->IsAllEqual(false));
    EXPECT_EQ(table->GetCells(1, 1)->Tag(), u"");

    // Every cell, also one left empty, holds a paragraph.
    HtmlDoc empty;
    ASSERT_TRUE(empty.Load(Page("<table><tr><td></td><td>b</td></tr></table>")));
    TQXTableItemInfo* emptyTable = FirstTable(empty);
    ASSERT_TRUE(emptyTable);
    EXPECT_EQ(emptyTable->GetCells(0, 0)->GetItemCount(), 1);
}

TEST(HtmlLoaderTables, TableWideValuesFromTheCells)
{
    HtmlDoc doc;
    doc.Style().SetUnits(qxstuPixels);
    ASSERT_TRUE(doc.Load(Page("<table style='border-collapse:collapse;border:3px solid green;width:50%'>"
                              "<tr><td style='border:1px solid;border-color:red blue blue red;padding:4px'>a"
                              "<td style='border:1px solid;border-color:red blue blue red;padding:2px'>b</table>")));
    TQXTableItemInfo* table = FirstTable(doc);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->CellBorderWidth(), 1);
    EXPECT_EQ(table->CellBorderStyle(), qxtbRaisedColor);
    EXPECT_EQ(table->CellHSpacing(), -1);
    EXPECT_EQ(table->BorderHSpacing(), -1);
    EXPECT_EQ(table->CellHPadding(), 3);
    EXPECT_EQ(table->BorderWidth(), 3);
    EXPECT_EQ(table->BorderStyle(), qxtbColor);
    EXPECT_EQ(table->BestWidth(), -50);
}

TEST(HtmlLoaderTables, SpansStayWithinTheGridBound)
{
    std::string rows;
    for (int i = 0; i < 40; ++i)
        rows += "<tr><td colspan=1000 rowspan=1000>x";
    HtmlDoc doc;
    doc.Load(Page("<table>" + rows + "</table>"));
    TQXTableItemInfo* table = FirstTable(doc);
    ASSERT_TRUE(table);
    EXPECT_LE(std::int64_t{table->GetRowCount()} * table->GetColCount(), QXHTMLMaxTableCells);
}

// A list in a section that is joined to the table, or in a table that is dropped, leaves nothing behind in
// the document's numbering.
TEST(HtmlLoaderTables, ListsInJoinedAndDroppedTables)
{
    const char* pages[] = {
        "<table><tfoot><tr><td><ol><li>f</ol></tfoot><tbody><tr><td><ol><li>b</ol></tbody></table><ol><li>z</ol>",
        "<table style='visibility:hidden'><tr><td><ol><li style='visibility:visible'>h</ol></table><ol><li>z</ol>",
        "<table><thead><tr><td><ol><li>h</ol></thead><tbody></tbody></table><ol><li>z<li>y</ol>",
    };
    for (const char* page : pages) {
        HtmlDoc doc;
        ASSERT_TRUE(doc.Load(Page(page))) << page;
        doc.Doc->Clear();
        ASSERT_TRUE(doc.Load(Page("<ol><li>a<li>b</ol>"))) << page;
        EXPECT_EQ(doc.Show(), "*a|*b") << page;
    }
}

// Sections that a damaged page opens inside a cell belong to the table all the same, and the tables around
// an element that the page opens again inside itself are still finished at its end.
TEST(HtmlLoaderTables, DamagedNestingKeepsEveryTable)
{
    struct Case {
        const char* Html;
        const char* Shown;
    };
    const Case cases[] = {
        {"<html><body><table><tr><td>a<table><tr><td>b<html>c", "[a|[bc]]"},
        {"<html><body><table><tfoot><tr><td>a<table><tfoot><tr><td>b<html>c", "[a|[bc]]"},
        {"<table><tr><td>a<div><thead><tr><td>h</div></table>", "[h;a]"},
        {"<table><tr><td>a<div><tbody><tr><td>b<thead><tr><td>h</table>", "[h;a;b]"},
    };
    for (const Case& c : cases) {
        HtmlDoc doc;
        doc.Load(c.Html);
        EXPECT_EQ(doc.Show(), c.Shown) << c.Html;
    }
}

// A load that stops inside tables leaves them in the list; each inner one was made against a cell of the
// one around it, so the list frees the innermost first.
TEST(HtmlLoaderTables, TablesLeftOpenAreFreedInnermostFirst)
{
    auto doc = MakeTestDocument();
    auto tables = std::make_unique<TQXHTMLTableLoadList>();
    TCustomQXData* holder = doc.get();
    for (int depth = 0; depth < 3; ++depth) {
        auto item = std::make_unique<TQXHTMLTableLoadItem>();
        item->Holder = holder;
        item->Fragments.push_back(std::make_unique<TQXHTMLTableFragment>(qxhtmltftBody));
        item->Fragments.back()->Table = QXCreateTableItem(holder, 1, 1);
        holder = item->CurrentTable()->GetCells(0, 0);
        tables->Items.push_back(std::move(item));
    }
    tables.reset();
}

TEST(HtmlLoaderTables, NestingTooDeepFailsCleanly)
{
    std::string page;
    for (int i = 0; i < 3000; ++i)
        page += "<table><tr><td>";
    HtmlDoc doc;
    EXPECT_FALSE(doc.Load(Page(page)));
}

} // namespace
} // namespace folian
