// Tables on printed pages: parts of whole rows, rows cut inside their cells, repeated heading rows,
// footnotes in cells, and cells found on their pages.

#include "PrintComponentFixture.h"

#include "document/fmxQXNote.h"
#include "document/fmxQXSidenote.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGrIn.h"
#include "printing/fmxQXTablePrint.h"
#include "support/PdfTools.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.h"

namespace folian::testing {
namespace {

// Lays tables out through a print component and compares where rows, cell texts, footnotes and
// boxes land. A test builds its table with AddTable, changes cells, merges them or adds notes, and
// only then calls FormatPages. Record afterwards gives the table's print record, whose parts tell
// which rows a page shows and whose cell data tells how a cut cell is divided into pages of its
// own. Some tests also print to a PDF and search its text, so that the layout is held against the
// paper. Looking for a cell with GetPageNo needs a finished layout too.
class TablePrintTest : public PrintComponentTest {
protected:
    /// A table of `rows` rows of two cells, "r,c" in each, after a line of text; its first row a heading.
    TQXTableItemInfo* AddTable(int rows, TQXTablePrintOptions options = QXTableDefaultPrintOptions)
    {
        // This line is item 0 of the document, which makes the table item 1.
        AddLines(1, u"Before the table");
        auto owned = fw::Make<TQXTableItemInfo>(rows, 2, Viewer->QXData());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 2; ++c) {
                TQXTableCellData* cell = owned->GetCells(r, c);
                cell->Clear();
                cell->AddNL(fw::Utf8ToUnicode(std::to_string(r) + "," + std::to_string(c)), 0, 0);
            }
        owned->SetIntegerProperty(qxtipHeadingRowCount, 1);
        owned->SetPrintOptions(options);
        // Fetched before the move; the document owns the table from AddItem on, and the pointer is
        // borrowed.
        TQXTableItemInfo* table = owned.get();
        Viewer->AddItem(u"", std::move(owned));
        return table;
    }

    /// `count` paragraphs "Line n" in the cell at (row, col), in place of its text.
    static void FillCell(TQXTableItemInfo& table, int row, int col, int count)
    {
        TQXTableCellData* cell = table.GetCells(row, col);
        cell->Clear();
        // Each paragraph is an item of its own, so "Line n" is item n. Tests rely on this when
        // they ask for the page of item 299 or turn an item number back into its text.
        for (int i = 0; i < count; ++i)
            cell->AddNL(fw::Utf8ToUnicode("Line " + std::to_string(i)), 0, 0);
    }

    /// A footnote whose reference ends the text of the cell at (row, col).
    static TQXFootnoteItemInfo* AddCellFootnote(TQXTableItemInfo& table, int row, int col, const char16_t* text)
    {
        TQXTableCellData* cell = table.GetCells(row, col);
        auto note = QXCreateNoteEx(fw::ClassOf<TQXFootnoteItemInfo>(), cell, 0, 0, false);
        note->Document()->AddNL(text, 0, 0);
        // Keeps the reference in the paragraph before it instead of opening a new one. It still
        // counts as an item: after 150 lines the note is item 150, and lines added later are
        // numbered one higher than their text says.
        note->SetSameAsPrev(true);
        auto* added = static_cast<TQXFootnoteItemInfo*>(note.get());
        cell->AddItem(u"", std::move(note));
        return added;
    }

    /// The page of the main document whose footnote list holds `footnote`; 0 for none.
    int PageOfFootnote(const TQXFootnoteItemInfo* footnote) const
    {
        // A page without footnotes may have no list at all, so the pointer is tested before the
        // search. The first page that holds the note wins.
        for (int p = 0; p < Data().Pages->Count(); ++p)
            if (const TQXFootnoteRefList* list = Data().Pages->Items(p)->FootnoteQXDataList.get();
                list && list->GetFootnoteIndex(footnote) >= 0)
                return p + 1;
        return 0;
    }

    // Searches the main document's draw items for the first table record, null if there is none.
    // It belongs to the current layout, so tests fetch it after FormatPages.
    TQXTablePrintInfo* Record() const
    {
        for (int i = 0; i < Data().DrawItems.Count(); ++i)
            if (auto* record = dynamic_cast<TQXTablePrintInfo*>(Data().DrawItems[i]))
                return record;
        return nullptr;
    }
};

TEST_F(TablePrintTest, ALongTableIsPrintedInPartsOfWholeRowsWithItsHeadingRepeated)
{
    TQXTableItemInfo* table = AddTable(120);
    const int pages = FormatPages();
    ASSERT_GE(pages, 3);
    TQXTablePrintInfo* record = Record();
    ASSERT_NE(record, nullptr);
    // The table begins on page 1 and ends on the last page, so it has one part for each page.
    ASSERT_EQ(record->PartCount(), pages);
    // Starts at 1 because row 0 is the heading: it is accounted for by the heading height and not
    // by the row range of a part. Every part must then begin right after the last row of the one
    // before, with no row missing or repeated.
    int next = 1;
    for (int k = 0; k < record->PartCount(); ++k) {
        TQXTablePrintPart& part = *record->TablePart(k);
        EXPECT_EQ(part.FirstRow(), next) << k;
        EXPECT_GT(part.FHeadingHeight, 0) << k;
        // The half pixel allows for rounding; the heading is part of the height.
        EXPECT_LE(part.Height, Data().ContentHeightNormal + 0.5f) << k;
        next = part.LastRow() + 1;
    }
    // One past the last row, 119.
    EXPECT_EQ(next, 120);
    // A cell's text is found on the page of its part.
    EXPECT_EQ(Print->GetPageNo(table->GetCells(119, 1), 0, 1), pages);
    EXPECT_EQ(Print->GetPageNo(table->GetCells(1, 0), 0, 1), 1);
}

TEST_F(TablePrintTest, TextAfterATableEndingOnAPageStandsInPlaceAlsoWhenTheTableIsNotPrinted)
{
    AddTable(120);
    Viewer->AddNamedCheckpoint(u"After");
    AddLines(1, u"After the table");
    const int pages = FormatPages();
    ASSERT_GT(pages, 1);
    // The last page does not start with the table's first part, so it opens in the middle of the
    // table and the text after it depends on the height of that last part.
    ASSERT_GT(Data().Pages->Items(pages - 1)->StartPart, 1);
    float y = -1;
    // The event reports where the checkpoint after the table is drawn, which gives the position of
    // the following text without reading pixels.
    Print->OnDrawCheckpoint = [&](TCustomQXPrint*, TCustomQXData*, int, float, float top) { y = top; };
    fw::TBitmap bitmap(fw::Round(Data().GetPageWidth()), fw::Round(Data().GetPageHeight()));
    TQXGraphicInterface& gi = Style->GetGraphicInterface();
    std::vector<float> tops;
    // The last page opens with the table's last part; printing from the item after the table skips it.
    for (const int minItemNo : {0, 2}) {
        Print->SetMinPrintedItemNo(minItemNo);
        // Cleared for each drawing, so that a checkpoint not drawn cannot pass with the position
        // of the run before.
        y = -1;
        fw::Owned<TQXFMXCanvas> qxCanvas = gi.InitDrawing(&bitmap.Canvas(), false);
        // Drawing goes through the canvas from InitDrawing, which has to be handed back to
        // DoneDrawing before the bitmap is used for the next run.
        Print->DrawPageAt(0, 0, pages, *qxCanvas, false);
        gi.DoneDrawing(std::move(qxCanvas), false);
        tops.push_back(y);
    }
    EXPECT_GT(tops[0], Data().TmpMNormal.Top);
    // The skipped part still takes up its height, so the checkpoint does not move up.
    EXPECT_FLOAT_EQ(tops[1], tops[0]);
}

TEST_F(TablePrintTest, AContinuedTableShowsNoHeadingOnItsFirstPart)
{
    // The continue option makes the table count as the rest of an earlier one, so the heading is
    // left out of part 0 and comes back from part 1 on.
    AddTable(120, {qxtoRowsSplit, qxtoContinue});
    ASSERT_GE(FormatPages(), 2);
    TQXTablePrintInfo* record = Record();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->TablePart(0)->FHeadingHeight, 0);
    EXPECT_GT(record->TablePart(1)->FHeadingHeight, 0);
}

TEST_F(TablePrintTest, ATableThatMayNotSplitIsPlacedWhole)
{
    TQXTableItemInfo* table = AddTable(10, {});
    ASSERT_EQ(FormatPages(), 1);
    TQXTablePrintInfo* record = Record();
    ASSERT_NE(record, nullptr);
    // No parts means the table stands whole on its page; its height is then that of the record
    // itself. A test that calls TablePart has to rule this case out first.
    EXPECT_EQ(record->PartCount(), 0);
    EXPECT_GT(record->Height, 0);
    EXPECT_EQ(Print->GetPageNo(table->GetCells(0, 1), 0, 1), 1);
    EXPECT_EQ(Print->GetPageNo(table->GetCells(9, 1), 0, 1), 1);
}

TEST_F(TablePrintTest, TheTextOfATableInACellCutAcrossPagesIsFoundOnThePageThatPrintsIt)
{
    fw::THeadlessPrinter& printer = InstallPrinter();
    // With the virtual printer off, the pages are laid out for the installed printer that writes
    // the file.
    Print->VirtualPrinter().Active = false;
    const std::string file = ::testing::TempDir() + "table-in-a-cut-cell.pdf";
    printer.OutputFile = file;
    TQXTableItemInfo* table = AddTable(3);
    TQXTableCellData* outer = table->GetCells(1, 0);
    // The inner table is created for the outer cell, not for the viewer's document, since that
    // cell will hold it.
    auto owned = fw::Make<TQXTableItemInfo>(150, 1, outer);
    for (int r = 0; r < 150; ++r) {
        TQXTableCellData* cell = owned->GetCells(r, 0);
        cell->Clear();
        cell->AddNL(fw::Utf8ToUnicode("Inner " + std::to_string(r)), 0, 0);
    }
    TQXTableItemInfo* inner = owned.get();
    outer->AddItem(u"", std::move(owned));
    const int pages = FormatPages();
    ASSERT_GE(pages, 3);
    Print->Print(u"Nested", 1, false, qxpsAll, true);
    ASSERT_EQ(PdfPageCount(file), pages);
    // Text is extracted once per page here and not in the loop below, which looks up 150 rows.
    std::vector<std::string> texts;
    for (int p = 1; p <= pages; ++p)
        texts.push_back(PdfText(file, p));
    // Row by row the page may stay or grow but never fall, and the last row must reach the last
    // page.
    int previous = 1;
    for (int r = 0; r < 150; ++r) {
        SCOPED_TRACE(r);
        const int page = Print->GetPageNo(inner->GetCells(r, 0), 0, 1);
        ASSERT_GE(page, previous);
        ASSERT_LE(page, pages);
        // The line end is part of the search: without it "Inner 1" would also be found in "Inner
        // 10".
        EXPECT_NE(
            texts[static_cast<std::size_t>(page - 1)].find("Inner " + std::to_string(r) + "\n"), std::string::npos);
        previous = page;
    }
    EXPECT_EQ(previous, pages);
}

TEST_F(TablePrintTest, ACutRowOnPagesWithoutRoomGoesOnByALineAPage)
{
    // Margins, header and footer take the whole page: each page shows a line of the row, all of them.
    std::string rtf = R"({\rtf1{\header head\par}{\footer foot\par}\trowd\cellx900\pard\intbl )";
    for (int i = 0; i < 30; ++i)
        rtf += R"(line\par )";
    rtf += R"(\cell\row})";
    fw::TByteViewStream stream(rtf);
    ASSERT_TRUE(Viewer->LoadRTFFromStream(stream));
    // A page so small that nothing is left between header and footer. The layout still has to move
    // on by a line at a time, or it would never end.
    Print->VirtualPrinter().PageWidth = 300;
    Print->VirtualPrinter().PageHeight = 200;
    Print->VirtualPrinter().PixelsPerInch = 150;
    // Thirty lines at one a page need at least thirty pages.
    EXPECT_GE(FormatPages(), 30);
}

TEST_F(TablePrintTest, ARowTallerThanAPageIsCutInsideItsCellsAndContinued)
{
    TQXTableItemInfo* table = AddTable(3);
    FillCell(*table, 1, 0, 300);
    const int pages = FormatPages();
    ASSERT_GE(pages, 3);
    TQXTablePrintInfo* record = Record();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->PartCount(), pages);
    TCellPtblQXData& tall = *record->CellData(1, 0);
    TCellPtblQXData& shortCell = *record->CellData(1, 1);
    // The cell is divided into pages of its own, numbered from 1; here they run in step with the
    // printed pages, because the row begins on page 1.
    ASSERT_EQ(tall.CurPageNo, pages);
    // The first part cuts row 1: the tall cell goes on with its page 2, the short one has ended.
    const TQXTablePrintPart& first = *record->TablePart(0);
    // An unfinished row belongs to this part and to the next one, unlike a row that ends with its
    // part. The top cut line below is the counterpart: only a part that continues a row has it.
    EXPECT_FALSE(first.FRowFinished);
    EXPECT_FALSE(first.FTableTopCutLine.has_value());
    EXPECT_EQ(first.CellPageIn(1, 0), 1);
    int placed = 0;
    // One before the first item, so the first cell page has to start at 0.
    int previousEnd = -1;
    for (int k = 0; k < pages; ++k) {
        const TQXTablePrintPart& part = *record->TablePart(k);
        EXPECT_LE(part.Height, Data().ContentHeightNormal + 0.5f) << k;
        EXPECT_GT(part.FHeadingHeight, 0) << k;
        if (k > 0) {
            // The heading is repeated, yet the part's own rows begin again with the cut row 1 and
            // not with row 2.
            EXPECT_EQ(part.FirstRow(), 1) << k;
            ASSERT_TRUE(part.FTableTopCutLine.has_value()) << k;
            EXPECT_EQ(part.CellPageIn(1, 0), k + 1) << k;
            // Page 0 means that the cell has nothing left to show in this part.
            EXPECT_EQ(part.CellPageIn(1, 1), 0) << k;
        }
        // Each cell page takes up where the one before stopped: no line is lost or shown twice.
        int start = 0;
        int end = 0;
        int itemPart = 0;
        tall.GetDrawItemsRange(k + 1, start, end, itemPart);
        EXPECT_EQ(start, previousEnd + 1) << k;
        // The range includes both ends, hence the 1.
        placed += end - start + 1;
        previousEnd = end;
    }
    EXPECT_EQ(placed, tall.DrawItems.Count());
    EXPECT_EQ(shortCell.CurPageNo, 1);
    // Row 2 follows on the page where the tall cell ends.
    EXPECT_EQ(record->TablePart(pages - 1)->LastRow(), 2);
    // The cell's lines are found on the pages that print them.
    EXPECT_EQ(Print->GetPageNo(table->GetCells(1, 0), 0, 1), 1);
    EXPECT_EQ(Print->GetPageNo(table->GetCells(1, 0), 299, 1), pages);
    EXPECT_EQ(Print->GetPageNo(table->GetCells(1, 1), 0, 1), 1);
    EXPECT_EQ(Print->GetPageNo(table->GetCells(2, 1), 0, 1), pages);
}

TEST_F(TablePrintTest, RowsTiedByATallSpanningCellAreCutWhereEachPageEndsAndContinued)
{
    fw::THeadlessPrinter& printer = InstallPrinter();
    Print->VirtualPrinter().Active = false;
    const std::string file = ::testing::TempDir() + "table-spanning-cell.pdf";
    printer.OutputFile = file;
    // Rows 1 to 3 are tied by a cell over three pages tall; the short cells beside it begin on the first.
    TQXTableItemInfo* table = AddTable(5);
    FillCell(*table, 1, 0, 300);
    // One column wide and three rows high: cell (1, 0) now covers rows 1 to 3.
    table->MergeCells(1, 0, 1, 3, true);
    ASSERT_EQ(table->GetCells(1, 0)->FRowSpan, 3);
    const int pages = FormatPages();
    ASSERT_GE(pages, 3);
    TQXTablePrintInfo* record = Record();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->PartCount(), pages);
    TCellPtblQXData& tall = *record->CellData(1, 0);
    ASSERT_EQ(tall.CurPageNo, pages);
    int previousEnd = -1;
    for (int k = 0; k < pages; ++k) {
        const TQXTablePrintPart& part = *record->TablePart(k);
        // No part runs past its page.
        EXPECT_LE(part.Height, Data().ContentHeightNormal + 0.5f) << k;
        if (k == 0) {
            // All three tied rows begin here, as their short cells in column 1 fit below each
            // other although the spanning cell does not.
            EXPECT_EQ(part.FirstRow(), 1);
            EXPECT_EQ(part.LastRow(), 3);
        } else {
            // The last tied row begun on the first page is the cut one; the spanning cell goes on in it.
            EXPECT_EQ(part.FirstRow(), 3) << k;
            // Asked for at row 3, though the cell belongs to row 1: what counts is the row in
            // which the part shows it.
            EXPECT_EQ(part.CellPageIn(3, 0), k + 1) << k;
            EXPECT_EQ(part.CellPageIn(3, 1), 0) << k;
        }
        int start = 0;
        int end = 0;
        int itemPart = 0;
        tall.GetDrawItemsRange(k + 1, start, end, itemPart);
        EXPECT_EQ(start, previousEnd + 1) << k;
        previousEnd = end;
    }
    // The ranges joined without a gap, so ending at the last draw item means that the whole cell
    // was placed.
    EXPECT_EQ(previousEnd, tall.DrawItems.Count() - 1);
    EXPECT_EQ(record->TablePart(pages - 1)->LastRow(), 4);
    EXPECT_EQ(Print->GetPageNo(table->GetCells(1, 0), 299, 1), pages);
    EXPECT_EQ(Print->GetPageNo(table->GetCells(3, 1), 0, 1), 1);
    EXPECT_EQ(Print->GetPageNo(table->GetCells(4, 1), 0, 1), pages);
    // The cell's rectangle on a middle page starts below the heading and reaches the part's end.
    TQXTableStoreSubQXData address(1, 0);
    fw::TRectF inner;
    fw::TRectF outer;
    fw::TPointF origin;
    ASSERT_TRUE(record->GetSubDocCoords(&address, 1, inner, outer, origin, 0));
    EXPECT_GT(inner.Top, record->TablePart(1)->FHeadingHeight - 0.5f);
    EXPECT_GT(inner.Bottom, Data().ContentHeightNormal * 0.8f);

    Print->Print(u"Table", 1, false, qxpsAll, true);
    ASSERT_EQ(PdfPageCount(file), pages);
    for (int p = 1; p <= pages; ++p) {
        const std::string text = PdfText(file, p);
        // Goes from the cell's page to its first draw item and on to that item's number, which is
        // the number in the line's text.
        const int itemNo = tall.DrawItems[tall.Pages->Items(p - 1)->StartDrawItemNo]->ItemNo;
        const std::string line = "Line " + std::to_string(itemNo) + "\n";
        EXPECT_NE(text.find(line), std::string::npos) << p;
        // The line that opens a page must not also close the page before.
        if (p > 1) {
            EXPECT_EQ(PdfText(file, p - 1).find(line), std::string::npos) << p;
        }
        // The heading's text is repeated on every page, while the short cell in row 3 has ended on
        // the first.
        EXPECT_NE(text.find("0,1"), std::string::npos) << p;
        EXPECT_EQ(text.find("3,1") != std::string::npos, p == 1) << p;
    }
    EXPECT_NE(PdfText(file, pages).find("4,1"), std::string::npos);
    EXPECT_NE(PdfText(file, pages).find("Line 299"), std::string::npos);
    // Saves pictures of the pages for looking at when the variable is set; no expectation depends
    // on them.
    if (const char* dir = std::getenv("FOLIAN_PAINT_PNG_DIR"))
        for (int p = 1; p <= pages; ++p)
            RenderPdfPage(file, p, 50, std::string(dir) + "/table-spanning-cell-" + std::to_string(p));
}

TEST_F(TablePrintTest, TiedRowsBeginWhereTheirFirstRowCanBeginAndAreCutWhereThePageEnds)
{
    // A page holds rows 1 to 49 of a plain table; a cell of `Lines` lines at column 0 ties rows `Row` and
    // `Row` + 1.
    struct Case {
        const char* What;
        int LinesBefore;
        int Row;
        int Lines;
        TQXStyleLength PreferredHeight;
        int FirstPage; ///< Where the tied rows begin.
        bool Cut; ///< The first page's end cuts them.
    };
    // Rows 45 to 49 leave room for five rows, so 20 lines beginning at row 45 are cut. Row 50
    // opens page 2, where 20 lines fit uncut. A preferred height larger than the room moves the
    // tied rows to the next page as a whole, even if some of their lines would still have fitted.
    const Case cases[] = {
        {"below other rows", 0, 45, 20, 0, 1, true},
        {"below other rows, taller than a page", 0, 45, 300, 0, 1, true},
        {"below other rows, no room for a line", 0, 50, 20, 0, 2, false},
        {"below other rows, preferred height beyond the room", 0, 45, 20, 200, 2, false},
        {"opening the table below text", 45, 1, 20, 0, 1, true},
        {"opening the table, preferred height beyond the room", 45, 1, 20, 400, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Viewer->Clear();
        AddLines(c.LinesBefore);
        TQXTableItemInfo* table = AddTable(80);
        FillCell(*table, c.Row, 0, c.Lines);
        // Set before the merge, on the cell that will span both rows.
        table->GetCells(c.Row, 0)->SetBestHeight(c.PreferredHeight);
        table->MergeCells(c.Row, 0, 1, 2, true);
        ASSERT_GE(FormatPages(), 2);
        TQXTablePrintInfo* record = Record();
        ASSERT_NE(record, nullptr);
        TQXTableCellData* tied = table->GetCells(c.Row, 0);
        EXPECT_EQ(Print->GetPageNo(tied, 0, 1), c.FirstPage);
        EXPECT_EQ(Print->GetPageNo(table->GetCells(c.Row, 1), 0, 1), c.FirstPage);
        // The last line stands on a later page than the first exactly when the rows were cut.
        EXPECT_EQ(Print->GetPageNo(tied, c.Lines - 1, 1) > c.FirstPage, c.Cut);
        // The part in which the tied rows begin. If part 0 ends above them, as with row 50 after a
        // part that ends at 49, it is part 1. When the whole table moves to page 2, its part 0
        // already holds them.
        const TQXTablePrintPart& opening = *record->TablePart(record->TablePart(0)->LastRow() < c.Row ? 1 : 0);
        EXPECT_EQ(opening.FRowFinished, !c.Cut);
        if (c.Cut) {
            // The part ends in the last tied row, which the next part continues beside the tall cell.
            EXPECT_EQ(opening.LastRow(), c.Row + 1);
            // Cut rows begin in part 0 in these cases, so part 1 continues them. The condition
            // avoids an index out of range if there is just one part.
            const TQXTablePrintPart& next = *record->TablePart(record->PartCount() > 1 ? 1 : 0);
            EXPECT_EQ(next.FirstRow(), c.Row + 1);
            EXPECT_EQ(next.CellPageIn(c.Row + 1, 0), 2);
            EXPECT_EQ(next.CellPageIn(c.Row + 1, 1), 0);
        } else {
            EXPECT_EQ(opening.FirstRow(), c.Row == 1 ? 1 : c.Row);
            // A cell that was not cut has no pages of its own, which reads as 0 and not as 1.
            EXPECT_EQ(record->CellData(c.Row, 0)->CurPageNo, 0);
        }
        for (int k = 0; k < record->PartCount(); ++k)
            EXPECT_LE(record->TablePart(k)->Height, Data().ContentHeightNormal + 0.5f) << k;
    }
}

TEST_F(TablePrintTest, FootnotesInATallSpanningCellGoToThePagesOfTheirReferences)
{
    TQXTableItemInfo* table = AddTable(4);
    FillCell(*table, 1, 0, 150);
    TQXFootnoteItemInfo* middle = AddCellFootnote(*table, 1, 0, u"In the middle");
    // The lines go on after the first note, so their numbers in the text continue while their item
    // numbers are one ahead.
    for (int i = 150; i < 300; ++i)
        table->GetCells(1, 0)->AddNL(fw::Utf8ToUnicode("Line " + std::to_string(i)), 0, 0);
    TQXFootnoteItemInfo* last = AddCellFootnote(*table, 1, 0, u"At the end");
    table->MergeCells(1, 0, 1, 2, true);
    const int pages = FormatPages();
    ASSERT_GE(pages, 4);
    EXPECT_EQ(PageOfFootnote(middle), Print->GetPageNo(table->GetCells(1, 0), 150, 1));
    EXPECT_EQ(PageOfFootnote(last), pages);
    TQXTablePrintInfo* record = Record();
    for (int p = 1; p <= pages; ++p) {
        // Adds up what the notes take from the page: the separator once, then each note's height.
        // Together with the table's part this must stay within the page's content height.
        float notes = 0;
        if (const TQXFootnoteRefList* list = Data().Pages->Items(p - 1)->FootnoteQXDataList.get()) {
            notes = Print->qx->NoteSeparatorHeight();
            for (const TQXFootnotePtblQXData* note : *list)
                notes += note->DocumentHeight;
        }
        EXPECT_LE(record->TablePart(p - 1)->Height + notes, Data().ContentHeightNormal + 0.5f) << p;
    }
}

TEST_F(TablePrintTest, ASoftPageBreakInsideARowIsShownInTheCellThatGoesOn)
{
    TQXTableItemInfo* table = AddTable(2);
    FillCell(*table, 1, 0, 300);
    const int pages = FormatPages();
    ASSERT_GE(pages, 3);
    // Carries the page ends of the printed layout over to the document in the viewer; cells cut by
    // them get a list of their own.
    Viewer->QXData()->AssignSoftPageBreaks(Data());
    TQXSoftPageBreakList* breaks = table->GetCells(1, 0)->GetSoftPageBreaks();
    ASSERT_NE(breaks, nullptr);
    // One break between each two pages, so one fewer than there are pages.
    ASSERT_EQ(breaks->Count(), pages - 1);
    TCellPtblQXData& tall = *Record()->CellData(1, 0);
    for (int k = 0; k < breaks->Count(); ++k) {
        // A break lies where the cell's next page begins.
        const int startDrawItem = tall.Pages->Items(k + 1)->StartDrawItemNo;
        EXPECT_EQ((*breaks)[k].ItemNo, tall.DrawItems[startDrawItem]->ItemNo) << k;
    }
    // This cell ended on the first page, so it has no list rather than an empty one.
    EXPECT_EQ(table->GetCells(1, 1)->GetSoftPageBreaks(), nullptr);
    // Draws the breaks in the viewer when the variable is set, on a form made tall enough to show
    // many lines. Nothing is compared.
    if (const char* dir = std::getenv("FOLIAN_PAINT_PNG_DIR")) {
        Form->SetBounds(0, 0, 500, 2000);
        Viewer->SetBounds(0, 0, 500, 2000);
        Viewer->SetOptions(Viewer->Options() + qxoShowPageBreaks);
        Viewer->Format();
        Viewer->QXData()->AssignSoftPageBreaks(Data());
        Host.Render(*Form).SaveToFile(std::string(dir) + "/table-soft-page-breaks.png", "png");
    }
}

TEST_F(TablePrintTest, FootnotesInCellsArePlacedOnThePagesOfTheirReferences)
{
    TQXTableItemInfo* table = AddTable(80);
    TQXFootnoteItemInfo* early = AddCellFootnote(*table, 2, 1, u"Early note");
    TQXFootnoteItemInfo* late = AddCellFootnote(*table, 79, 0, u"Late note");
    // Its row is repeated on every page, which must not repeat the note.
    TQXFootnoteItemInfo* heading = AddCellFootnote(*table, 0, 0, u"Heading note");
    const int pages = FormatPages();
    ASSERT_GE(pages, 2);
    EXPECT_EQ(PageOfFootnote(early), 1);
    EXPECT_EQ(PageOfFootnote(late), pages);
    // A note in a heading row is placed once, with the first part.
    EXPECT_EQ(PageOfFootnote(heading), 1);
    // The rows above the notes leave them their room.
    const TQXFootnoteRefList& list = *Data().Pages->Items(0)->FootnoteQXDataList;
    // Measured from the top of the page's text area, like the table's top below, so that the two
    // can be compared.
    const float notesTop = list.Get(0)->Top - Data().GetPrintableAreaTop(1);
    TQXTablePrintInfo* record = Record();
    float tableTop = 0;
    // The record's top is a document coordinate; taking off the page's start makes it relative to
    // the page.
    for (int i = 0; i < Data().DrawItems.Count(); ++i)
        if (Data().DrawItems[i] == record)
            tableTop = record->Top - Data().Pages->Items(0)->StartY;
    EXPECT_LE(tableTop + record->TablePart(0)->Height, notesTop + 0.5f);
}

TEST_F(TablePrintTest, AFootnoteInACutCellGoesToThePageOfItsReference)
{
    TQXTableItemInfo* table = AddTable(2);
    FillCell(*table, 1, 0, 300);
    TQXFootnoteItemInfo* note = AddCellFootnote(*table, 1, 0, u"At the end of a long cell");
    const int pages = FormatPages();
    ASSERT_GE(pages, 3);
    EXPECT_EQ(PageOfFootnote(note), pages);
    // The pages before the reference have no footnote list, so they give up no room for a note
    // that comes later.
    for (int p = 1; p < pages; ++p)
        EXPECT_EQ(Data().Pages->Items(p - 1)->FootnoteQXDataList, nullptr) << p;
}

TEST_F(TablePrintTest, ACutCellWithManyFootnotesFillsEachPageDownToThem)
{
    TQXTableItemInfo* table = AddTable(2);
    table->GetCells(1, 0)->Clear();
    // Every line brings its own note, so each line placed also shrinks the room that is left for
    // the next.
    for (int i = 0; i < 120; ++i) {
        table->GetCells(1, 0)->AddNL(fw::Utf8ToUnicode("Line " + std::to_string(i)), 0, 0);
        AddCellFootnote(*table, 1, 0, u"A note");
    }
    const int pages = FormatPages();
    ASSERT_GE(pages, 3);
    TQXTablePrintInfo* record = Record();
    const float line = record->CellData(1, 0)->DrawItems[0]->Height;
    // Leaves out the first page, which also holds the text above the table, and the last, which
    // need not be full.
    for (int p = 2; p < pages; ++p) {
        const TQXFootnoteRefList* list = Data().Pages->Items(p - 1)->FootnoteQXDataList.get();
        ASSERT_NE(list, nullptr) << p;
        float notes = Print->qx->NoteSeparatorHeight();
        for (const TQXFootnotePtblQXData* note : *list)
            notes += note->DocumentHeight;
        // The cut row ends above the page's footnotes, and wastes no more than a line and its note.
        const float used = record->TablePart(p - 1)->Height + notes;
        EXPECT_LE(used, Data().ContentHeightNormal + 0.5f) << p;
        // Being within the limit is not enough, since a page cut far too early would be as well.
        // Three lines are the most that may stay unused.
        EXPECT_GT(used, Data().ContentHeightNormal - 3 * line) << p;
    }
}

TEST_F(TablePrintTest, APageSavedInTheNativeFormatKeepsTheCellPagesItShows)
{
    // The tall cell is cut in its own row, or in the row below that it spans into.
    for (const bool spans : {false, true}) {
        SCOPED_TRACE(spans);
        Viewer->Clear();
        TQXTableItemInfo* table = AddTable(spans ? 3 : 2);
        FillCell(*table, 1, 0, 300);
        if (spans)
            table->MergeCells(1, 0, 1, 2, true);
        // Three pages or more, so that page 2 is a middle one on which the tall cell neither
        // begins nor ends.
        ASSERT_GE(FormatPages(), 3);
        TCellPtblQXData& tall = *Record()->CellData(1, 0);
        // The item that opens the cell's second page, which must become the first item of the
        // saved cell.
        const int firstOnPage2 = tall.DrawItems[tall.Pages->Items(1)->StartDrawItemNo]->ItemNo;
        fw::TMemoryStream stream;
        // Saves page 2 alone, then rewinds the stream for loading.
        ASSERT_TRUE(Data().SavePageAsQXF(stream, 2, 0, nullptr, nullptr));
        stream.SetPosition(0);
        TFolian* loaded = Form->AddChild(fw::Make<TFolian>());
        loaded->SetStyle(Style.get());
        ASSERT_TRUE(loaded->LoadQXFFromStream(stream));
        TQXTableItemInfo* copy = nullptr;
        for (int i = 0; i < loaded->QXData()->GetItemCount() && !copy; ++i)
            copy = dynamic_cast<TQXTableItemInfo*>(loaded->QXData()->GetItem(i));
        ASSERT_NE(copy, nullptr);
        // The heading row and the cut row; the tall cell from its second page on, the ended one empty.
        ASSERT_EQ(copy->GetRowCount(), 2);
        TQXTableCellData& continued = *copy->GetCells(1, 0);
        EXPECT_EQ(continued.GetItemText(0), table->GetCells(1, 0)->GetItemText(firstOnPage2));
        EXPECT_LT(continued.GetItemCount(), table->GetCells(1, 0)->GetItemCount());
        EXPECT_EQ(copy->GetCells(1, 1)->GetItemText(0), u"");
        EXPECT_EQ(copy->GetCells(0, 1)->GetItemText(0), u"0,1");
    }
}

TEST_F(TablePrintTest, PaperShowsTheCutRowOnItsPagesTheTableRulesAndACellPicture)
{
    fw::THeadlessPrinter& printer = InstallPrinter();
    Print->VirtualPrinter().Active = false;
    const std::string file = ::testing::TempDir() + "table-cut-row.pdf";
    printer.OutputFile = file;
    TQXTableItemInfo* table = AddTable(2);
    FillCell(*table, 1, 0, 300);
    table->SetHRuleWidth(2);
    table->SetVRuleWidth(2);
    table->SetColor(qxtcHRuleColor, 0xFFFF0000);
    table->SetColor(qxtcVRuleColor, 0xFF0000FF);
    // A plain green picture, tiled, so that it colours the cell whatever the cell's size.
    table->GetCells(0, 1)->SetBackgroundImage(QXGraphicHandler().CreateBitmap(8, 8, false, 0xFF00C000).get());
    table->GetCells(0, 1)->SetBackgroundStyle(qxbsTiled);
    const int pages = FormatPages();
    ASSERT_GE(pages, 3);
    Print->Print(u"Table", 1, false, qxpsAll, true);
    ASSERT_EQ(PdfPageCount(file), pages);
    TCellPtblQXData& tall = *Record()->CellData(1, 0);
    // From page 2 on, the first line of the cell's page must be on that sheet and not on the one
    // before, next to the repeated heading.
    for (int p = 2; p <= pages; ++p) {
        const int itemNo = tall.DrawItems[tall.Pages->Items(p - 1)->StartDrawItemNo]->ItemNo;
        const std::string line = "Line " + std::to_string(itemNo) + "\n";
        EXPECT_NE(PdfText(file, p).find(line), std::string::npos) << p;
        EXPECT_EQ(PdfText(file, p - 1).find(line), std::string::npos) << p;
        EXPECT_NE(PdfText(file, p).find("0,1"), std::string::npos) << p;
    }
    const std::string png = ::testing::TempDir() + "table-cut-row-page1";
    ASSERT_TRUE(RenderPdfPage(file, 1, 50, png));
    fw::TBitmap bitmap;
    bitmap.LoadFromFile(png + ".png");
    int red = 0;
    int blue = 0;
    int green = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            // The colours are taken as ranges, because thin rules are blended with the paper when
            // the page is rendered: the strong channel must stand out and the other two stay low.
            const fw::TAlphaColor c = bitmap.Pixel(x, y);
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            red += r > 160 && g < 110 && b < 110;
            blue += b > 160 && r < 110 && g < 110;
            green += g > 150 && r < 110 && b < 110;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 100);
    // The heading cell's picture fills its cell.
    EXPECT_GT(green, 100);
}

// A box anchored in a cell goes on the page that shows the cell; relative to its cell it stands at the top
// left of the cell's content, otherwise at the top left of that page's text area.
TEST_F(TablePrintTest, ABoxRelativeToItsCellIsPlacedInTheCellOnThePageThatShowsIt)
{
    for (const bool relative : {true, false}) {
        SCOPED_TRACE(relative);
        Viewer->Clear();
        TQXTableItemInfo* table = AddTable(120);
        // Row 100 of 120 lies beyond page 1, so a box left on the first page would be noticed.
        TQXTableCellData* cell = table->GetCells(100, 1);
        auto note = QXCreateNoteEx(fw::ClassOf<TQXTextBoxItemInfo>(), cell, 0, 0, false);
        note->Document()->AddNL(u"Box", 0, 0);
        note->SetSameAsPrev(true);
        TQXBoxPosition& pos = *static_cast<TQXTextBoxItemInfo*>(note.get())->BoxPosition();
        pos.RelativeToCell = relative;
        pos.HorizontalAnchor = qxhanMainTextArea;
        pos.VerticalAnchor = qxvanMainTextArea;
        pos.HorizontalPositionKind = qxfpkAlignment;
        pos.VerticalPositionKind = qxfpkAlignment;
        cell->AddItem(u"", std::move(note));
        const int pages = FormatPages();
        ASSERT_GE(pages, 2);
        int page = 0;
        // Stops at the first page with a box; 0 would mean that none was placed, and no cell is
        // found on page 0.
        for (int p = 1; p <= pages && !page; ++p)
            if (const TQXSidenoteList* list = Data().Pages->Items(p - 1)->Sidenotes.get(); list && list->Count() > 0)
                page = p;
        ASSERT_EQ(page, Print->GetPageNo(cell, 0, 1));
        ASSERT_GT(page, 1);
        // Drawing the page places the cell's content.
        fw::TBitmap bitmap(fw::Round(Data().GetPageWidth()), fw::Round(Data().GetPageHeight()));
        TQXGraphicInterface& gi = Style->GetGraphicInterface();
        fw::Owned<TQXFMXCanvas> qxCanvas = gi.InitDrawing(&bitmap.Canvas(), false);
        Print->DrawPageAt(0, 0, page, *qxCanvas, false);
        gi.DoneDrawing(std::move(qxCanvas), false);
        const TCellPtblQXData& doc = *Record()->CellData(100, 1);
        // The cell's place on the page is known only after the drawing above, so these values must
        // not be read earlier. The anchors are the same in both runs; RelativeToCell alone decides
        // whether they mean the cell or the page's text area.
        const float left = relative ? doc.Left + doc.DX : Data().GetPrintableAreaLeft(page);
        const float top = relative ? doc.Top + doc.DY : Data().GetTmpMForPage(page)->Top;
        const fw::TRectF box = Data().Pages->Items(page - 1)->Sidenotes->GetItems(0)->FullRect;
        EXPECT_GE(box.Left, left - 0.5f);
        // The 20 leaves room for the box's padding.
        EXPECT_LE(box.Left, left + 20);
        EXPECT_GE(box.Top, top - 0.5f);
        EXPECT_LE(box.Top, top + 20);
    }
}

TEST_F(TablePrintTest, ABoxAnchoredToALineOfACutCellStandsBesideItsLineAlsoWhenTheCellSpansRows)
{
    std::vector<float> tops;
    for (const bool spans : {false, true}) {
        SCOPED_TRACE(spans);
        Viewer->Clear();
        TQXTableItemInfo* table = AddTable(4);
        FillCell(*table, 1, 0, 150);
        TQXTableCellData* cell = table->GetCells(1, 0);
        auto note = QXCreateNoteEx(fw::ClassOf<TQXTextBoxItemInfo>(), cell, 0, 0, false);
        note->Document()->AddNL(u"Box", 0, 0);
        note->SetSameAsPrev(true);
        TQXBoxPosition& pos = *static_cast<TQXTextBoxItemInfo*>(note.get())->BoxPosition();
        pos.HorizontalAnchor = qxhanMainTextArea;
        // Tied to the line of its reference, which is item 150, with 50 more lines after it so
        // that the cell goes on below.
        pos.VerticalAnchor = qxvanLine;
        pos.VerticalPositionKind = qxfpkAbsPosition;
        cell->AddItem(u"", std::move(note));
        for (int i = 150; i < 200; ++i)
            cell->AddNL(fw::Utf8ToUnicode("Line " + std::to_string(i)), 0, 0);
        if (spans)
            table->MergeCells(1, 0, 1, 2, true);
        FormatPages();
        const int page = Print->GetPageNo(cell, 150, 1);
        ASSERT_GT(page, 1);
        const TQXSidenoteList* list = Data().Pages->Items(page - 1)->Sidenotes.get();
        ASSERT_TRUE(list && list->Count() == 1);
        const float top = list->GetItems(0)->FullRect.Top;
        EXPECT_GT(top, 0);
        // Less than a page's content height, so the position counts from the page that shows the
        // line and not from the top of the whole cell, which is more than a page above.
        EXPECT_LT(top, Data().ContentHeightNormal);
        tops.push_back(top);
    }
    // The cell's pages are the same either way, and so is the line's place on its page.
    EXPECT_NEAR(tops[0], tops[1], 0.5f);
}

} // namespace
} // namespace folian::testing
