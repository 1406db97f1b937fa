// Tables as the DOCX reader reports them: the grid, the cells' boundaries, table style parts, the order
// of the events.

#include "DocxRecorder.h"

#include <gtest/gtest.h>

namespace folian::test {
namespace {

/// The right boundaries of the cells of each row, as the row ends: "2000,6500;...".
std::string ReadBoundaries(DocxRecorder& recorder, const std::string& body, int& leftOfLastRow)
{
    std::string rows;
    // The callback holds references to the local string and to the caller's variable and stays set
    // after this function returns, so the same recorder must not read again with it.
    recorder.AtTable = [&](TQXRTFTableEventKind kind) {
        if (kind != qxf_tbl_RowEnd)
            return;
        TQXRTFRowProperties& row = *recorder.Reader->CurRowProps();
        std::string cells;
        for (int i = 0; i < row.CellProps().Count(); ++i)
            cells += (i ? "," : "") + std::to_string(row.CellProps().Get(i)->RightBoundaryTw);
        rows += (rows.empty() ? "" : ";") + cells;
        // Each row overwrites the value, so the caller gets the left edge of the last row, or its
        // own starting value if no row ended.
        leftOfLastRow = row.LeftTw;
    };
    EXPECT_EQ(recorder.ReadBody(body), qxdocxreOK) << body;
    return rows;
}

// The right edges of these columns are 2000, 5000 and 6500, the sums that the expected boundaries
// build on.
const char* const grid = R"(<w:tblGrid><w:gridCol w:w="2000"/><w:gridCol w:w="3000"/><w:gridCol w:w="1500"/>)"
                         R"(</w:tblGrid>)";

struct GridCase {
    const char* Rows;
    const char* Boundaries;
    int Left;
};

// In the third row the second cell spans columns two to four. The fourth does not exist and gets a
// third of the cell's width, 900 / 3 = 300, so the edge is 6500 + 300 = 6800. Columns without any
// width are 1440 wide: skipping five adds two, 6500 + 2880 = 9380, and the cell ends at 10820. In
// the last row 1021 columns are added, 6500 + 1021 * 1440 = 1476740, and the cell has no room
// left, so both its edges are equal.
constexpr GridCase gridCases[] = {
    {R"(<w:tr><w:tc><w:p/></w:tc><w:tc><w:tcPr><w:gridSpan w:val="2"/></w:tcPr><w:p/></w:tc></w:tr>)", "2000,6500", 0},
    {R"(<w:tr><w:trPr><w:gridBefore w:val="1"/></w:trPr><w:tc><w:p/></w:tc></w:tr>)", "5000", 2000},
    // A span of 0 covers its own column; columns beyond the grid are made from the cells' widths.
    {R"(<w:tr><w:tc><w:tcPr><w:gridSpan w:val="0"/></w:tcPr><w:p/></w:tc><w:tc><w:tcPr><w:gridSpan w:val="3"/>)"
     R"(<w:tcW w:w="900" w:type="dxa"/></w:tcPr><w:p/></w:tc></w:tr>)",
        "2000,6800", 0},
    {R"(<w:tr><w:trPr><w:gridBefore w:val="5"/></w:trPr><w:tc><w:p/></w:tc></w:tr>)", "10820", 9380},
    // The grid stops growing at 1024 columns, however many a row skips.
    {R"(<w:tr><w:trPr><w:gridBefore w:val="2147483647"/></w:trPr><w:tc><w:tcPr><w:gridSpan w:val="2"/></w:tcPr>)"
     R"(<w:p/></w:tc></w:tr>)",
        "1476740", 1476740},
};

TEST(DocxTables, CellsTakeTheirBoundariesFromTheGrid)
{
    for (const GridCase& c : gridCases) {
        DocxRecorder recorder;
        // No case expects -1, so a table whose row end is not reported fails the check.
        int left = -1;
        EXPECT_EQ(ReadBoundaries(recorder, std::string("<w:tbl>") + grid + c.Rows + "</w:tbl>", left), c.Boundaries)
            << c.Rows;
        EXPECT_EQ(left, c.Left) << c.Rows;
    }
}

TEST(DocxTables, TableWithoutGridKeepsItsText)
{
    DocxRecorder recorder;
    int left = -1;
    // Without a grid the columns are made from the cells: 3000 from the first cell's width, then
    // 1440 for the second, which has none.
    EXPECT_EQ(ReadBoundaries(recorder,
                  R"(<w:tbl><w:tr><w:tc><w:tcPr><w:tcW w:w="3000" w:type="dxa"/></w:tcPr><w:p><w:r><w:t>a</w:t>)"
                  R"(</w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)",
                  left),
        "3000,4440");
    // By their places in the sequence, 0 opens a table, 5 ends a cell, 4 ends a row and 1 closes
    // the table. A cell's text comes before its end.
    EXPECT_EQ(recorder.Joined(), "table:0 P:a table:5 P:b table:5 table:4 table:1");
}

TEST(DocxTables, NestedTablesAndWrappedRowsKeepTheirOrder)
{
    DocxRecorder recorder;
    recorder.ReadBody(std::string("<w:tbl>") + grid
        + R"(<w:sdt><w:sdtContent><w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p><w:tbl><w:tblGrid>)"
          R"(<w:gridCol w:w="500"/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>n</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
          R"(<w:p/></w:tc><w:customXml><w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc></w:customXml></w:tr>)"
          R"(</w:sdtContent></w:sdt></w:tbl>)");
    // The content control around the row and the custom XML around the cell leave no trace. The
    // inner table is complete before the outer cell ends, and the empty paragraph after it is
    // reported as well.
    EXPECT_EQ(
        recorder.Joined(), "table:0 P:a table:0 P:n table:5 table:4 table:1 P: table:5 P:b table:5 table:4 table:1");
}

TEST(DocxTables, ConditionalPartsFollowTheRowsAndCells)
{
    // Heading rows are bold and the first column italic; only rows and cells that name them take them.
    const std::string styles = std::string("<w:styles ") + DocxNamespaces
        + R"(><w:style w:type="table" w:styleId="T"><w:tblStylePr w:type="firstRow"><w:rPr><w:b/></w:rPr>)"
          R"(</w:tblStylePr><w:tblStylePr w:type="firstCol"><w:rPr><w:i/><w:b w:val="0"/></w:rPr></w:tblStylePr>)"
          R"(</w:style></w:styles>)";
    DocxRecorder recorder;
    std::string looks;
    // The properties are looked at while the text is being reported, when they are those of the
    // current run.
    recorder.AtText = [&] {
        const fw::TFontStyles style = recorder.Reader->CurCharProps()->StyleNormal;
        looks += std::string(style.Has(fw::fsBold) ? "b" : "-") + (style.Has(fw::fsItalic) ? "i" : "-") + " ";
    };
    recorder.ReadBody(std::string("<w:tbl><w:tblPr><w:tblStyle w:val=\"T\"/></w:tblPr>") + grid
            + R"(<w:tr><w:trPr><w:cnfStyle w:firstRow="1"/></w:trPr><w:tc><w:tcPr><w:cnfStyle w:firstColumn="1"/>)"
              R"(</w:tcPr><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc>)"
              R"(</w:tr><w:tr><w:tc><w:p><w:r><w:t>c</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)",
        {{"word/styles.xml", styles}});
    // "a" takes bold from the row, but the first column's part is applied after it and turns bold
    // off and italic on. "b" has only the row's part. The second row names no part and stays
    // plain.
    EXPECT_EQ(looks, "-i b- -- ");
}

} // namespace
} // namespace folian::test
