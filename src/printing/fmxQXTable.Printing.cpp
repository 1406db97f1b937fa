// The table on printed pages: its print record, laid out for the device with a printable document per
// cell, the pages of its parts taken back, the cells found in the parts, and the parts drawn. Cutting the
// table into parts stands in fmxQXTable.PrintSplit.cpp.

#include "printing/fmxQXTablePrint.h"

#include "printing/fmxQXTable.PrintLengths.h"

#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXFMisc.h"
#include "graphics/fmxQXBack.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.Rows.h"

#include <algorithm>

namespace folian {

using tableprint::DeviceLengths;
using tableprint::LengthsOf;

// ---- The page part ----

int TQXTablePrintPart::CellPageIn(int row, int col) const
{
    // Page 1 is the answer for each position the cut line doesn't cover, since a row that isn't
    // cut starts its cells from their beginning. Within the cut line the stored value counts: 2 or
    // more continues a cell, and 0 means its content ended before this part.
    if (!FTableTopCutLine || row != FirstRow() || col < 0 || col >= static_cast<int>(FTableTopCutLine->size()))
        return 1;
    return (*FTableTopCutLine)[static_cast<std::size_t>(col)];
}

// Tells whether the part opens in the middle of some cell. A cut line of {1, 0, 3} gives true
// because of the 3, while {1, 0, 1} gives false.
bool TQXTablePrintPart::IsComplexSoftPageBreak(TQXDrawLineInfo* /*dli*/)
{
    return FTableTopCutLine && std::ranges::any_of(*FTableTopCutLine, [](int v) { return v > 1; });
}

// Walks the part's cut line by column and gives each continued cell the number of the page that
// starts here, so that the cell can mark the break in its own document. Without a cut line no cell
// is continued and nothing is assigned.
void TQXTablePrintPart::AssignSoftPageBreaksToItem(TQXDrawLineInfo* /*dli*/, TCustomQXItemInfo* /*item*/)
{
    auto* record = dynamic_cast<TQXTablePrintInfo*>(Owner());
    if (!record || !FTableTopCutLine)
        return;
    // The cut line has one entry per column, so a cell spanning several columns is met several
    // times. The test mainCol == c lets it through at its leftmost column alone, and pages 0 and 1
    // are skipped because no break inside the cell belongs to them.
    for (int c = 0; c < static_cast<int>(FTableTopCutLine->size()); ++c) {
        const int page = (*FTableTopCutLine)[static_cast<std::size_t>(c)];
        int mainRow = 0;
        int mainCol = 0;
        TQXTableCellData* cell
            = page > 1 ? record->FTable.Rows()->GetMainCell(FirstRow(), c, mainRow, mainCol) : nullptr;
        TCellPtblQXData* doc = cell ? record->CellData(mainRow, mainCol) : nullptr;
        if (doc && mainCol == c)
            cell->AssignSoftPageBreak(*doc, page);
    }
}

// ---- The print record ----

TQXTablePrintInfo::TQXTablePrintInfo(TQXTableItemInfo& table, const TQXScreenAndDevice& aSad)
    : sad(aSad)
    , FTable(table)
    , FHeadingRowCount(table.GetRealHeadingRowCount())
    , Fmt(table.GetFormattingInfoClass().Create(true))
    , FLaidRowCount(table.GetRowCount())
    , FLaidColCount(table.GetColCount())
{
}

// Compares the record with the table as it is now, so that a caller can tell whether the record's
// stored pointers and layout still match. A record without cell documents has nothing to compare
// and counts as intact.
bool TQXTablePrintInfo::SourcesIntact(bool checkItems)
{
    if (!Fmt->Rows.has_value())
        return true;
    // The sizes must be compared before any cell is looked up. CellData computes its index from
    // the table's present column count, so after a column was added the same index would name a
    // different cell.
    if (FTable.GetRowCount() != FLaidRowCount || FTable.GetColCount() != FLaidColCount)
        return false;
    for (int r = 0; r < FLaidRowCount; ++r)
        for (int c = 0; c < FLaidColCount; ++c) {
            const TQXTableCellData* cell = FTable.GetCells(r, c);
            TCellPtblQXData* doc = CellData(r, c);
            // A missing document is right where the grid holds no cell, as under a merged cell. If
            // a cell stands there now, the table has changed since the record was made.
            if (!doc) {
                if (cell)
                    return false;
                continue;
            }
            // The cell's own items first: a table inside it stands only while they do.
            if (doc->GetSourceQXDataForPrinting() != cell || (checkItems && !doc->SourceIntact())
                || !doc->NestedSourcesIntact(checkItems))
                return false;
        }
    return true;
}

// Looks up the document in a list stored row by row: with 4 columns, row 2 and column 1 give index
// 9. Null comes back for an index outside the list and for a position without a cell. The column
// isn't checked by itself, so callers must keep it below the column count, or they reach into the
// next row.
TCellPtblQXData* TQXTablePrintInfo::CellData(int row, int col) const
{
    const int index = row * FTable.GetColCount() + col;
    const auto& rows = Fmt->Rows;
    if (!rows.has_value() || index < 0 || index >= rows->Count())
        return nullptr;
    return static_cast<TCellPtblQXData*>((*rows)[index]);
}

// Null for an index out of range is relied on by callers: a table placed whole has no parts, and
// UnformatLastPage asks for index - 1 even when index is 0.
TQXTablePrintPart* TQXTablePrintInfo::TablePart(int index) const
{
    if (index < 0 || index >= PartCount())
        return nullptr;
    return static_cast<TQXTablePrintPart*>(Part(index));
}

// Number of heading rows to repeat above a part's own rows. With 2 heading rows, a table with
// qxtoContinue gives 0 for its first part and 2 for the later ones. Print applies the same rule,
// so the two must change together.
int TQXTablePrintInfo::HeadIndex(bool firstPart) const
{
    return firstPart && FTable.PrintOptions().Has(qxtoContinue) ? 0 : FHeadingRowCount;
}

// What the table needs below its last row. The closing row start already contains one l.vs, which
// is taken off again: with l.bwy 3, l.bvs 4 and l.vs 2 the result is 5.
float TQXTablePrintInfo::BottomExtra() const
{
    const DeviceLengths l = LengthsOf(FTable, sad, 0);
    return l.bwy + l.bvs - l.vs;
}

// The cells keep page lists of their own besides the table's parts, so both levels have to be
// reset. The footnote list and the released height are passed by reference through all of them.
void TQXTablePrintInfo::ResetPages(
    std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& releasedHeightAfterFootnotes, bool footnotesChangeHeight)
{
    ForEachCell(0, FTable.GetRowCount() - 1, [&](int, int, TCellPtblQXData& doc) {
        doc.ResetPages(footnoteList, releasedHeightAfterFootnotes, footnotesChangeHeight);
    });
    TQXMultiDrawItemInfo::ResetPages(footnoteList, releasedHeightAfterFootnotes, footnotesChangeHeight);
}

// Takes back the last part that shows rows: cells continued into it lose one page, cells that
// begin in it lose all of theirs, and the cut line goes back to the part before. The cells must be
// handled while the part still exists, because its rows and cut line decide what each of them
// gives up.
void TQXTablePrintInfo::UnformatLastPage(
    std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& releasedHeightAfterFootnotes, bool footnotesChangeHeight)
{
    int index = PartCount() - 1;
    // Parts at the end without row indices show no rows of their own, so no cell placed a page
    // there. They are passed over here and deleted below with the part that is found.
    while (index >= 0 && TablePart(index)->FRowIndices.empty())
        --index;
    // No part shows a row, so there is no single page to take back, and the cells are reset
    // completely instead.
    if (index < 0) {
        RemoveAllFootnotes(footnoteList, releasedHeightAfterFootnotes, footnotesChangeHeight);
        return;
    }
    TQXTablePrintPart& last = *TablePart(index);
    const int first = last.FirstRow();
    // Cells reaching into a continued first row from above take back the page they placed here.
    if (last.FTableTopCutLine)
        for (int c = 0; c < FTable.GetColCount(); ++c) {
            int mr = first;
            int mc = c;
            if (FTable.Rows()->GetMainCell(first, c, mr, mc) && mr < first && mc == c && last.CellPageIn(first, c) > 0)
                if (TCellPtblQXData* doc = CellData(mr, mc))
                    doc->UnformatLastPage(footnoteList, releasedHeightAfterFootnotes, footnotesChangeHeight);
        }
    // In a cut first row a cell gives up just the page it placed in this part and keeps its
    // earlier ones. In the other rows, or when the first row isn't cut, the cell begins in this
    // part and loses all its pages.
    ForEachCell(first, last.LastRow(), [&](int row, int col, TCellPtblQXData& doc) {
        if (row == first && last.FTableTopCutLine)
            if (last.CellPageIn(row, col) > 0)
                doc.UnformatLastPage(footnoteList, releasedHeightAfterFootnotes, footnotesChangeHeight);
        if (row != first || !last.FTableTopCutLine) {
            float released = 0;
            doc.ResetPages(footnoteList, released, footnotesChangeHeight);
            releasedHeightAfterFootnotes += released;
        }
    });
    // The part before takes back the cut line it handed on.
    if (TQXTablePrintPart* before = TablePart(index - 1); before && last.FTableTopCutLine)
        before->FTableBottomCutLine = std::move(last.FTableTopCutLine);
    // Deletes from the end down to and including the part taken back: with 5 parts and index 3,
    // parts 4 and 3 go and 3 parts remain.
    while (PartCount() > index)
        FPartsList.Delete(PartCount() - 1);
    TQXMultiDrawItemInfo::UnformatLastPage(footnoteList, releasedHeightAfterFootnotes, footnotesChangeHeight);
}

// The list and the height go by reference from cell to cell, so the height gathers the footnotes
// of the whole table.
void TQXTablePrintInfo::AddAllFootnotes(
    std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& height, bool footnotesChangeHeight)
{
    ForEachCell(0, FTable.GetRowCount() - 1,
        [&](int, int, TCellPtblQXData& doc) { doc.AddFootnotes(footnoteList, height, footnotesChangeHeight); });
}

void TQXTablePrintInfo::DecHeightByFootnotes(float& height, bool& thisPageHasFootnotes)
{
    ForEachCell(0, FTable.GetRowCount() - 1,
        [&](int, int, TCellPtblQXData& doc) { doc.DecHeightByFootnotes(height, thisPageHasFootnotes); });
}

// Works by resetting the cells' pages, so the division of the cells into pages is lost along with
// the footnotes. The table's own parts are left as they are.
void TQXTablePrintInfo::RemoveAllFootnotes(
    std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& height, bool footnotesChangeHeight)
{
    ForEachCell(0, FTable.GetRowCount() - 1,
        [&](int, int, TCellPtblQXData& doc) { doc.ResetPages(footnoteList, height, footnotesChangeHeight); });
}

// Finds the part that prints a position in two steps: the cell whose document holds it, directly
// or nested, gives a page of that cell, and the page is then turned into a part number. False
// means that no cell holds the position or that no part shows it.
bool TQXTablePrintInfo::GetPartNo(TCustomQXData* qxData, int itemNo, int offsInItem, int& partNo, int& localPageNo,
    int& localPageCount, TCustomPrintableQXData*& ptQXData)
{
    partNo = -1;
    localPageNo = 1;
    localPageCount = 1;
    ptQXData = nullptr;
    for (int row = 0; row < FTable.GetRowCount(); ++row)
        for (int col = 0; col < FTable.GetColCount(); ++col) {
            TCellPtblQXData* cell = CellData(row, col);
            if (!cell)
                continue;
            // The page of the cell's own that prints the position, which lies in the cell's document or in a
            // document nested in it (a cell of a table in the cell).
            TCustomQXData* source = cell->GetSourceQXDataForPrinting();
            int cellPage = 1;
            int count = 1;
            TCustomPrintableQXData* found = cell;
            // For a position in the cell's own document the page wanted is the cell's page, so
            // what GetPageNo wrote about nested documents is overwritten. A cell not yet divided
            // into pages keeps page 1. In the other branch false just means that the search goes
            // on with the next cell.
            if (source == qxData) {
                if (cell->PageCount() > 0)
                    cell->GetPageNo(qxData, itemNo, offsInItem, source, cellPage, localPageNo, count, found);
                localPageNo = cellPage;
                count = 1;
                found = cell;
            } else if (!cell->GetPageNo(qxData, itemNo, offsInItem, source, cellPage, localPageNo, count, found))
                continue;
            // Set before the parts are searched, so the document is known even where the result is
            // false. For a table without parts partNo stays at -1 although the result is true.
            ptQXData = found;
            localPageCount = count;
            // A table placed whole shows every cell on its one page.
            if (PartCount() == 0)
                return true;
            // Heading rows are repeated, so they have a range of parts instead of one. With
            // qxtoContinue the first part lacks them: 4 parts give partNo 1 and a count of 3. A
            // single part then gives a count of 0, and so false.
            if (row < FHeadingRowCount) {
                const bool continued = FTable.PrintOptions().Has(qxtoContinue);
                partNo = continued ? 1 : 0;
                localPageCount = continued ? PartCount() - 1 : PartCount();
                return localPageCount > 0;
            }
            // The parts show ascending rows: the first part that reaches the row, by halves.
            int low = 0;
            // The search needs last rows that never decrease from part to part. With last rows 4,
            // 7, 7, 9 and row 7 it ends at part 1, the earliest of the two that reach the row,
            // which is where the cell begins.
            int high = PartCount();
            while (low < high) {
                const int middle = low + (high - low) / 2;
                if (TablePart(middle)->LastRow() < row)
                    low = middle + 1;
                else
                    high = middle;
            }
            // Either all parts end above the row, or the part found starts below it; in both cases
            // the row is on no page yet.
            if (low == PartCount() || TablePart(low)->FirstRow() > row)
                return false;
            // A cut row shows its cell's pages in consecutive parts.
            const int shown = TablePart(low)->CellPageIn(row, col);
            // Each further page of the cell lies one part further on: with low 2, shown 1 and
            // cellPage 3 the result is part 4. A shown page of 0 counts as 1, and the difference
            // is never taken below 0.
            partNo = low + std::max(cellPage - std::max(shown, 1), 0);
            const int lastRow = row + FTable.GetCells(row, col)->FRowSpan - 1;
            // The computed part may lie past the last one or past the rows the cell spans. It is
            // first limited to the existing parts, then moved back until the part no longer starts
            // below the cell's last row, but not before low.
            partNo = std::min(partNo, PartCount() - 1);
            while (partNo > low && TablePart(partNo)->FirstRow() > lastRow)
                --partNo;
            return true;
        }
    return false;
}

TCustomPrintableQXData* TQXTablePrintInfo::GetPrintableQXDataFor(TQXStoreSubQXData* location)
{
    auto* address = dynamic_cast<TQXTableStoreSubQXData*>(location);
    return address ? CellData(address->Row, address->Col) : nullptr;
}

// Pages are counted from 1 here, so a cell that had ended before the part, with 0 in the cut line,
// is reported as page 1. The same answer serves a location that isn't a table cell or a part that
// doesn't exist.
int TQXTablePrintInfo::GetLocalPageNoFor(TQXStoreSubQXData* location, int part)
{
    auto* address = dynamic_cast<TQXTableStoreSubQXData*>(location);
    const TQXTablePrintPart* shown = TablePart(part);
    if (!address || !shown)
        return 1;
    return std::max(shown->CellPageIn(ShownFrom(*shown, address->Row, address->Col), address->Col), 1);
}

int TQXTablePrintInfo::ShownFrom(const TQXTablePrintPart& part, int row, int col) const
{
    // A cell reaching into a cut row that opens the part is shown from that row on.
    const TQXTableCellData* cell = FTable.GetCells(row, col);
    // A cell in row 3 spanning 4 rows covers rows 3 to 6, so in a cut part opening at row 5 it is
    // shown from row 5. With a span of 2 it ends at row 4, the test 5 > 5 fails, and row 3 is
    // returned.
    if (cell && part.FTableTopCutLine && row < part.FirstRow() && row + cell->FRowSpan > part.FirstRow())
        return part.FirstRow();
    return row;
}

// Gives the cell's place relative to the table's top left corner. It starts from the whole table's
// layout and replaces top and height with the part's own values when a part is shown. False means
// that there is no such cell or that the part doesn't show it.
bool TQXTablePrintInfo::GetSubDocCoords(TQXStoreSubQXData* location, int part, fw::TRectF& innerCoords,
    fw::TRectF& outerCoords, fw::TPointF& origin, float minLineWidth)
{
    auto* address = dynamic_cast<TQXTableStoreSubQXData*>(location);
    TCellPtblQXData* doc = address ? CellData(address->Row, address->Col) : nullptr;
    TQXTableCellData* cell = address ? FTable.GetCells(address->Row, address->Col) : nullptr;
    if (!doc || !cell)
        return false;
    const DeviceLengths l = LengthsOf(FTable, sad, minLineWidth);
    // PlacePrintCellsX set DX to the column start plus the horizontal padding, so the subtraction
    // gets the padding back: 108 - 100 = 8.
    const float hp = doc->DX - Fmt->ColStarts[address->Col];
    const int row = address->Row;
    float top = Fmt->RowStarts[row] + l.vp;
    float height = doc->Height;
    float shift = 0;
    const TQXTablePrintPart* shown = TablePart(part);
    // Heading rows stand at the same place in each part that repeats them, so they keep their
    // whole-table position, as do all rows when there is no part.
    if (shown && row >= FHeadingRowCount) {
        const int from = ShownFrom(*shown, row, address->Col);
        if (from < shown->FirstRow() || from > shown->LastRow())
            return false;
        // FRowStarts has one entry more than the part has rows, for the closing edge. For a part
        // showing rows 5 to 7, a cell in row 6 spanning 4 rows gets index 1 and after 5, which is
        // limited to 3: the cell ends where the part ends.
        const std::size_t index = static_cast<std::size_t>(from - shown->FirstRow());
        const std::size_t after
            = std::min(index + static_cast<std::size_t>(row + cell->FRowSpan - from), shown->FRowStarts.size() - 1);
        // Row starts of a part lie outside the cell border, those in Fmt inside it, hence the
        // extra l.cby here. The height takes off everything around the content: starts 100 and 160
        // with l.vs 2, l.cby 1 and l.vp 4 leave 60 - 12 = 48.
        top = shown->FRowStarts[index] + l.cby + l.vp;
        height = shown->FRowStarts[after] - shown->FRowStarts[index] - (l.vs + 2 * (l.cby + l.vp));
        // The content of the page shown is aligned in the visible height; a cell that has ended shows none.
        if (const int page = shown->CellPageIn(from, address->Col); page > 0)
            shift = FTable.GetExtraPrnVOffs(*cell, height, doc->PageContentHeight(page));
    }
    // The space around the content can be larger than a thin slice of a cut row, so a negative
    // height is raised to 0 to keep the rectangle's bottom from lying above its top.
    innerCoords = {doc->DX, top, doc->DX + doc->Width, top + std::max(height, 0.0f)};
    outerCoords = {innerCoords.Left - hp, innerCoords.Top - l.vp, innerCoords.Right + hp, innerCoords.Bottom + l.vp};
    origin = {innerCoords.Left, innerCoords.Top + shift};
    return true;
}

// ---- The table's side ----

TQXTableItemFormattingInfo* TQXTableItemInfo::PrintRecordOf(TQXDrawLineInfo* dli, const TQXScreenAndDevice*& sad)
{
    // The cast also serves as the test for a print record; for any other item sad is left
    // untouched. The formatting info returned still belongs to the record and must not be used
    // after it is gone.
    auto* record = dynamic_cast<TQXTablePrintInfo*>(dli);
    if (!record)
        return nullptr;
    sad = &record->sad;
    return record->Fmt.get();
}

bool TQXTableItemInfo::PagePartRows(
    TQXMultiDrawItemPart* part, int& topRow, int& rowCount, TQXTableItemFormattingInfo*& fmt)
{
    auto* tablePart = dynamic_cast<TQXTablePrintPart*>(part);
    auto* record = tablePart ? dynamic_cast<TQXTablePrintInfo*>(tablePart->Owner()) : nullptr;
    if (!record || tablePart->FRowIndices.empty())
        return false;
    topRow = tablePart->FRowIndices.front();
    // The last index is a closing entry and not a shown row, hence the minus one: {5, 6, 7, 8}
    // gives top row 5 and 3 rows.
    rowCount = static_cast<int>(tablePart->FRowIndices.size()) - 1;
    fmt = record->Fmt.get();
    return true;
}

// The row is first moved to where the part starts showing the cell, because CellPageIn reads the
// cut line for the part's first row alone. The result can be true with a null document, where the
// grid has no cell, or with page 0, where its content had ended.
bool TQXTableItemInfo::PagePartCell(
    fw::TObject* part, int row, int col, int& cellPage, TCustomQXFormattedData*& cellPtblQXData)
{
    auto* tablePart = dynamic_cast<TQXTablePrintPart*>(part);
    auto* record = tablePart ? dynamic_cast<TQXTablePrintInfo*>(tablePart->Owner()) : nullptr;
    if (!record)
        return false;
    cellPage = tablePart->CellPageIn(record->ShownFrom(*tablePart, row, col), col);
    cellPtblQXData = record->CellData(row, col);
    return true;
}

// Writes one page of a cell as a binary block. Page 0 still writes the block, but empty, so a cell
// that has ended keeps its place in the stream. A cell without pages returns false before anything
// is written.
bool TQXTableItemInfo::SaveCellPage(fw::TStream& stream, TCustomQXFormattedData& cellPtblQXData, int cellPage)
{
    auto* doc = dynamic_cast<TCellPtblQXData*>(&cellPtblQXData);
    if (!doc || doc->PageCount() == 0)
        return false;
    const std::int64_t start = QXFBeginBinaryBlock(stream);
    // On failure the exception leaves the block begun but not ended, so what was written to the
    // stream must not be taken as complete.
    if (cellPage > 0 && !doc->SavePageAsQXF(stream, cellPage, 0, nullptr, nullptr))
        throw fw::EWriteError(std::string("Error in writing QXF subdocument"));
    QXFEndBinaryBlock(stream, start);
    return true;
}

// Builds the record with one document per cell but doesn't lay anything out: positions, widths and
// heights come later from PlacePrintCellsX and PlacePrintCellsY.
fw::Owned<TQXDrawLineInfo> TQXTableItemInfo::CreatePrintingDrawItem(TCustomQXFormattedData* qxData,
    const TCustomQXParaInfo& /*paraStyle*/, const TQXScreenAndDevice& sad, float /*minLineWidth*/)
{
    auto record = fw::Make<TQXTablePrintInfo>(*this, sad);
    auto* printData = dynamic_cast<TCustomPrintableQXData*>(qxData);
    const int rows = GetRowCount();
    const int cols = GetColCount();
    auto& cells = record->Fmt->Rows;
    if (!cells.has_value())
        return record;
    TQXList<TCustomQXFormattedData>& list = *cells;
    TCustomFolian* viewer = printData ? &printData->Viewer() : nullptr;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TQXTableCellData* cell = GetCells(r, c);
            if (!cell || !viewer) {
                // An empty entry keeps the list in step with the grid. CellData and the placing
                // methods find a cell by row * columns + column, so leaving an entry out would
                // shift all the cells after it. Without a viewer each entry is empty.
                list.Add(fw::Owned<TCustomQXFormattedData>());
                continue;
            }
            auto doc = fw::Make<TCellPtblQXData>(viewer, cell, printData);
            doc->FColor = GetCellColor(r, c, true, true);
            // Print paints the cell's background itself before it draws the page, so the document
            // must not paint its own over it.
            doc->ParentDrawsBack = true;
            doc->Transparent = IsCellTransparent(r, c);
            doc->ComplexBackground = cell->FBackgroundProperties != nullptr;
            if (cell->State.Has(qxstFirstParaAborted)) {
                doc->State.Include(qxstFirstParaAborted);
                doc->FFirstParaListNo = cell->FFirstParaListNo;
                doc->FFirstParaLevel = cell->FFirstParaLevel;
            }
            if (cell->State.Has(qxstLastParaAborted))
                doc->State.Include(qxstLastParaAborted);
            list.Add(std::move(doc));
        }
    return record;
}

// Gives each cell its left edge and content width and then lays out its text in that width. This
// has to come before PrintCellHeight, which reads the document height that results.
void TQXTableItemInfo::PlacePrintCellsX(TQXTableItemFormattingInfo& info, float hp, double gap, bool noCaching)
{
    if (!info.Rows.has_value())
        return;
    const int cols = GetColCount();
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < cols; ++c) {
            TQXTableCellData* cell = GetCells(r, c);
            auto* doc = static_cast<TRectPtblQXData*>((*info.Rows)[r * cols + c]);
            if (!cell || !doc)
                continue;
            // A spanning cell also gets the gaps between its columns: widths 50 and 60 with a gap
            // of 12 give 122. A span reaching past the last column is cut off there.
            double width = info.ColWidths[c];
            for (int k = 1; k < cell->FColSpan && c + k < cols; ++k)
                width += info.ColWidths[c + k] + gap;
            doc->DX = info.ColStarts[c] + hp;
            doc->Width = static_cast<float>(width);
            doc->Format(noCaching, false, nullptr);
        }
}

// The larger of the wished height and the content height, so a best height of 40 with content of
// 55 gives 55. When the content is ignored the result is 40. The parameter bestHeight counts only
// if the cell has a positive FBestHeight.
float TQXTableItemInfo::PrintCellHeight(TQXTableItemFormattingInfo& info, int row, int col, float bestHeight)
{
    TQXTableCellData* cell = GetCells(row, col);
    if (!cell || !info.Rows.has_value())
        return 0;
    auto* doc = static_cast<TRectPtblQXData*>((*info.Rows)[row * GetColCount() + col]);
    // Lines of vertical text run along the height, so the document height says nothing about the
    // row height needed. The two ignore options apply only with a positive best height, since
    // otherwise the cell would end up with no height.
    const bool contentIgnored = cell->IsVerticalText()
        || (cell->FBestHeight > 0 && (Options().Has(qxtoIgnoreContentHeight) || cell->FIgnoreContentHeight));
    float content = 0;
    if (!contentIgnored && doc)
        content = doc->DocumentHeight;
    return std::max(cell->FBestHeight > 0 ? bestHeight : 0.0f, content);
}

// Needs the final row heights and starts, so it comes after the rows have been measured. Heights
// 20, 30 and 25 with a gap of 10 give a cell spanning all three 95. These are places in the uncut
// table; Print replaces DY for the rows it shows.
void TQXTableItemInfo::PlacePrintCellsY(TQXTableItemFormattingInfo& info, float vp, double gap)
{
    if (!info.Rows.has_value())
        return;
    const int cols = GetColCount();
    const int rows = GetRowCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TQXTableCellData* cell = GetCells(r, c);
            auto* doc = static_cast<TRectPtblQXData*>((*info.Rows)[r * cols + c]);
            if (!cell || !doc)
                continue;
            double height = info.RowHeights[r];
            for (int k = 1; k < cell->FRowSpan && r + k < rows; ++k)
                height += info.RowHeights[r + k] + gap;
            doc->DY = info.RowStarts[r] + vp;
            doc->Height = static_cast<float>(height);
        }
}

float TQXTableItemInfo::GetExtraPrnVOffs(TQXTableCellData& cell, float contentHeight, float documentHeight)
{
    // With 100 available and 60 used, bottom alignment moves the content down by 40 and middle
    // alignment by 20. Content higher than the cell gives 0 and so starts at the top, whatever the
    // alignment.
    const float free = std::max(0.0f, contentHeight - documentHeight);
    switch (cell.GetRealVAlign()) {
    case qxcBottom:
        return free;
    case qxcMiddle:
        return free / 2;
    default:
        return 0;
    }
}

// Converts by the ratio of the two resolutions: 48 at 96 per inch becomes 300 on a device with
// 600. Without a device, or with a document resolution that isn't positive, the value is returned
// unchanged, which also avoids a division by zero.
float TQXTableItemInfo::GetDevY(float y) const
{
    const TQXScreenAndDevice* sad = OutputDevice();
    if (!sad || sad->ppiDocument <= 0)
        return y;
    return y * static_cast<float>(sad->ppiyDevice) / static_cast<float>(sad->ppiDocument);
}

namespace {

/// What a background printed on a page asks of the document: its style sheet; no caches and no zoom.
class TPrintedBackgroundDocument final : public IQXBackgroundDocument {
public:
    explicit TPrintedBackgroundDocument(TQXStyle& style) : FStyle(style) { }
    TQXGraphicCache* GetGraphicCache() override { return nullptr; }
    TQXThumbnailCache* GetThumbnailCache() override { return nullptr; }
    float GetPageLayoutZoom() override { return 1; }
    TQXStyle* GetQXStyle() override { return &FStyle; }

private:
    TQXStyle& FStyle;
};

/// What one print call of a table draws with.
struct TPrintPass {
    // The references borrow objects that live in the Print call, so a pass must not be kept beyond
    // it.
    TQXTableItemInfo& T;
    TQXFMXCanvas& Canvas;
    TQXGraphicInterface& Gi;
    TQXStyle& Style;
    TQXTablePrintInfo& Record;
    TCustomQXFormattedData& QXData;
    TQXColorMode ColorMode;
    bool Preview = false;
    // Print sets this after creating the pass; PrintRules hands it to the length conversions, so
    // it must be filled before rules are drawn.
    float Mlw = 0;

    fw::TAlphaColor BackColor(fw::TAlphaColor color) const
    {
        return T.PrintOptions().Has(qxtoWhiteBackground) ? 0xFFFFFFFF
                                                         : QX_GetBackColor(nullptr, color, ColorMode, false);
    }

    /// A background: its picture when it has a visible one, over its colour; the colour alone without.
    void Background(TQXBackgroundProperties* picture, const fw::TRectF& rect, fw::TAlphaColor color, TQXOpacity opacity)
    {
        // Colour 0 stands for no colour and is sorted out before BackColor, which under
        // qxtoWhiteBackground would turn it into opaque white and cover what lies beneath.
        const fw::TAlphaColor back = color != 0 ? BackColor(color) : 0;
        if (picture && picture->IsVisible()) {
            TPrintedBackgroundDocument document(Style);
            picture->Print(Canvas, rect, rect, Record.sad, back, opacity, Preview, document, Gi);
            return;
        }
        if (back != 0)
            Gi.FillRectAlpha(&Canvas, rect, back, GetPhysicalOpacity(opacity));
    }

    /// A rule of `width` device pixels centred on `at`, from `from` to `to`; never thinner than the canvas's
    /// thinnest line.
    void Rule(bool vertical, float at, float width, float from, float to, fw::TAlphaColor color)
    {
        // Widening to the minimum happens evenly on both sides: at 100 with width 0.5 and a
        // minimum of 1, the rule covers 99.5 to 100.5.
        const float thickness = std::max(width, Gi.MinLineWidth(&Canvas));
        const float a = at - thickness / 2;
        Gi.FillRectAlpha(&Canvas,
            vertical ? fw::TRectF(a, from, a + thickness, to) : fw::TRectF(from, a, to, a + thickness),
            QX_GetColor(nullptr, color, ColorMode, false), 255);
    }
};

/// The table's vertical and horizontal rules over `table`; `rowTops` are the tops of the shown rows after
/// the first, on the canvas.
void PrintRules(TPrintPass& pass, const fw::TRectF& table, const TQXTableItemFormattingInfo& fmt,
    const DeviceLengths& l, const std::vector<float>& rowTops)
{
    TQXTableItemInfo& t = pass.T;
    const fw::TAlphaColor vColor = t.GetColor(qxtcVRuleColor);
    const fw::TAlphaColor hColor = t.GetColor(qxtcHRuleColor);
    // A width of 0 or a colour of 0 switches a direction off. Both results are needed first,
    // because each direction's ends depend on whether the other is drawn.
    const bool vRules = t.VRuleWidth() != 0 && vColor != 0;
    const bool hRules = t.HRuleWidth() != 0 && hColor != 0;
    if (!vRules && !hRules)
        return;
    auto x = [&](TQXStyleLength v) {
        return pass.Style.GetAsDevicePixelsX(v, &pass.Record.sad, t.GetPixelsPerInch(), pass.Mlw, false);
    };
    auto y = [&](TQXStyleLength v) {
        return pass.Style.GetAsDevicePixelsY(v, &pass.Record.sad, t.GetPixelsPerInch(), pass.Mlw, false);
    };
    const float bwx = x(t.BorderWidth());
    const float bhs = x(t.BorderHSpacing());
    const float hs = x(t.CellHSpacing());
    const float cbx = x(t.CellBorderWidth());
    if (vRules) {
        const float w = x(t.VRuleWidth());
        // With outermost horizontal rules, vertical ones stop at their centre lines and so form
        // closed corners instead of running on to the table's edge. The horizontal rules below do
        // the same with d.
        const float d = hRules && t.HOutermostRule() ? l.bwy + l.bvs / 2 : 0;
        auto rule = [&](float at) { pass.Rule(true, at, w, table.Top + d, table.Bottom - d, vColor); };
        if (t.VOutermostRule())
            rule(table.Left + bwx + bhs / 2);
        // Column starts lie inside the cell border, so the middle of the space between two columns
        // is half of hs plus two borders to the left: a start of 200 with hs 6 and cbx 1 puts the
        // rule at 196.
        for (int c = 1; c < fmt.ColStarts.Count(); ++c)
            rule(table.Left + fmt.ColStarts[c] - (hs + 2 * cbx) / 2);
        if (t.VOutermostRule())
            rule(table.Right - (bwx + bhs / 2));
    }
    if (hRules) {
        const float w = y(t.HRuleWidth());
        const float d = vRules && t.VOutermostRule() ? bwx + bhs / 2 : 0;
        auto rule = [&](float at) { pass.Rule(false, at, w, table.Left + d, table.Right - d, hColor); };
        if (t.HOutermostRule())
            rule(table.Top + l.bwy + l.bvs / 2);
        for (float top : rowTops)
            rule(top - (l.vs + 2 * l.cby) / 2);
        if (t.HOutermostRule())
            rule(table.Bottom - (l.bwy + l.bvs / 2));
    }
}

} // namespace

// Draws one part, or the whole table when the part doesn't exist. It gathers the shown rows with
// their tops, paints the table's background, rules and border, then goes through the cells:
// background, content clipped to the cell, border. The order matters, as later steps paint over
// earlier ones.
void TQXTableItemInfo::Print(TQXFMXCanvas& canvas, float x, float y, float /*x2*/, bool printing, bool preview,
    bool correction, const TQXScreenAndDevice& /*sad*/, int part, TQXColorMode colorMode,
    TCustomQXFormattedData* qxData, int dItemNo, int pageNo, bool /*forMetafile*/)
{
    if (!qxData || dItemNo < 0 || dItemNo >= qxData->DrawItems.Count())
        return;
    auto* record = dynamic_cast<TQXTablePrintInfo*>(qxData->DrawItems[dItemNo]);
    TQXStyle* style = qxData->GetQXStyle();
    if (!record || !style)
        return;
    TQXTableItemFormattingInfo& fmt = *record->Fmt;
    const int rows = GetRowCount();
    const int cols = GetColCount();
    // Without a start for each row and column the layout isn't complete, and the reads further
    // down would go past the end of the lists.
    if (fmt.RowStarts.Count() < rows || fmt.ColStarts.Count() < cols)
        return;
    BeginDraw(printing);
    // Both guards also run on an exception, so neither the device nor the print data of this call
    // stays set in the table. They run in reverse order: the print data is cleared first, then the
    // previous device is put back.
    const TQXScreenAndDevice* savedSad = cursad;
    cursad = &record->sad;
    fw::ScopeGuard restoreSad([&] { cursad = savedSad; });
    FPrintData.CurrentPrintFmt = &fmt;
    fw::ScopeGuard clearPrintData([&] { FPrintData = TQXTablePrintData{}; });

    TQXGraphicInterface& gi = style->GetGraphicInterface();
    TPrintPass pass{*this, canvas, gi, *style, *record, *qxData, colorMode};
    pass.Preview = preview;
    pass.Mlw = gi.MinLineWidth(&canvas);
    const float mlw = pass.Mlw;
    const DeviceLengths l = LengthsOf(*this, record->sad, mlw);
    auto devX
        = [&](TQXStyleLength v) { return style->GetAsDevicePixelsX(v, &record->sad, GetPixelsPerInch(), mlw, false); };
    const float hp = devX(CellHPadding());
    const float cbx = devX(CellBorderWidth());
    TQXTablePrintPart* shown = record->TablePart(part);

    // Rows shown, each with its top relative to the table's top.
    struct ShownRow {
        int Row;
        float Top;
    };
    std::vector<ShownRow> shownRows;
    float height = fmt.FHeight;
    if (shown) {
        const int headIndex = part == 0 && PrintOptions().Has(qxtoContinue) ? 0 : record->FHeadingRowCount;
        // Repeated heading rows take their tops from the whole table's layout, while the part's
        // own rows take theirs from the part, with l.cby added to reach the inside of the cell
        // border.
        for (int h = 0; h < headIndex; ++h)
            shownRows.push_back({h, fmt.RowStarts[h]});
        for (std::size_t k = 0; k + 1 < shown->FRowIndices.size(); ++k)
            shownRows.push_back({shown->FRowIndices[k], shown->FRowStarts[k] + l.cby});
        height = shown->Height;
    } else {
        for (int r = 0; r < rows; ++r)
            shownRows.push_back({r, fmt.RowStarts[r]});
    }
    // The bottom of the cell area of the shown row `index` spanning `span` rows.
    auto bottomOf = [&](std::size_t index, int span) {
        const std::size_t after = index + static_cast<std::size_t>(span);
        // If the row right after the span is shown, the bottom follows from its top: 100 with l.vs
        // 2 and l.cby 1 gives 96. The row numbers are compared because heading row 1 may be
        // followed by row 7, whose top says nothing about where the heading ends.
        if (after < shownRows.size() && shownRows[after].Row == shownRows[index].Row + span)
            return shownRows[after].Top - l.vs - 2 * l.cby;
        if (shown && shownRows[index].Row >= record->FHeadingRowCount) {
            // The last rows of a part end where the part's row starts say, a cut row at the page's end too.
            const std::size_t k = static_cast<std::size_t>(shownRows[index].Row - shown->FirstRow());
            const std::size_t end = std::min(k + static_cast<std::size_t>(span), shown->FRowStarts.size() - 1);
            return shown->FRowStarts[end] - l.vs - l.cby;
        }
        // Reached by heading rows and by the end of an uncut table, where the height is added up.
        // Two rows of 20 and 30 with l.vp 4, l.vs 2 and l.cby 1 add 28 + 42 = 70 to the top.
        float bottom = shownRows[index].Top;
        for (int k = 0; k < span && shownRows[index].Row + k < rows; ++k)
            bottom += fmt.RowHeights[shownRows[index].Row + k] + 2 * l.vp + (k > 0 ? l.vs + 2 * l.cby : 0);
        return bottom;
    };

    const fw::TRectF tableRect{x, y, x + fmt.FWidth, y + height};
    pass.Background(BackgroundProperties(), tableRect, GetColor(qxtcColor), Opacity());
    // The first shown row is left out because the rules stand between rows; the line above it
    // belongs to the outermost rule.
    PrintRules(pass, tableRect, fmt, l, [&] {
        std::vector<float> tops;
        for (std::size_t index = 1; index < shownRows.size(); ++index)
            tops.push_back(y + shownRows[index].Top);
        return tops;
    }());
    DrawBorder(canvas, x, y, x + fmt.FWidth, y + height, BorderWidth(), GetColor(qxtcBorderLightColor),
        GetColor(qxtcBorderColor), qxData->GetColor(), BorderStyle(), false, false, true, fw::TRectF(),
        VisibleBorders(), -1, -1, colorMode, false, *style);

    for (std::size_t index = 0; index < shownRows.size(); ++index) {
        const int row = shownRows[index].Row;
        // A cut row opening the part also shows the cells that reach into it from above, from their cut on.
        const bool continued = shown && shown->FTableTopCutLine && row == shown->FirstRow();
        for (int c = 0; c < cols; ++c) {
            int r = row;
            int mc = c;
            // GetMainCell changes r and mc to the cell's own position, which may lie above the
            // part. The document is then taken from r, and mc == c draws a cell spanning columns
            // once, at its left column.
            TQXTableCellData* cell = continued ? Rows()->GetMainCell(row, c, r, mc) : GetCells(row, c);
            TCellPtblQXData* doc = cell && mc == c ? record->CellData(r, c) : nullptr;
            if (!cell || !doc)
                continue;
            const float top = y + shownRows[index].Top;
            // Rows above the cut are taken off the span: a cell in row 3 spanning 4 rows, shown
            // from row 5, has 3 + 4 - 5 = 2 rows left.
            const float bottom = y + bottomOf(index, r + cell->FRowSpan - row);
            const fw::TRectF rect{x + fmt.ColStarts[c], top, x + fmt.ColStarts[c] + doc->Width + 2 * hp, bottom};
            if (!doc->Transparent || cell->FBackgroundProperties)
                pass.Background(
                    cell->FBackgroundProperties.get(), rect, doc->Transparent ? 0 : doc->FColor, cell->FOpacity);
            // The page of the cell's own pages that this part shows; 0 when its content ended before.
            const int cellPage = shown && row >= record->FHeadingRowCount ? shown->CellPageIn(row, c) : 1;
            if (cellPage == 1)
                AfterDrawCellBackground(canvas, rect, r, c, false, false, &record->sad, fmt);
            // A cell that has ended skips its content but keeps its background and border, so the
            // row still looks complete.
            if (cellPage > 0) {
                // The cell is noted here for the time its page is drawn, and row and column go
                // back to -1 afterwards, so nothing drawn later is taken as belonging to this
                // cell.
                FPrintData.CellRow = r;
                FPrintData.CellCol = c;
                FPrintData.CellPage = cellPage;
                FPrintData.CellRect = rect;
                // A rotated cell keeps its place and hands the alignment to its background and content offsets;
                // turned a quarter, its lines run across the cell's width.
                const bool quarter = cell->FRotation == qxrot90 || cell->FRotation == qxrot270;
                const float contentHeight = quarter ? rect.Width() - 2 * hp : rect.Height() - 2 * l.vp;
                const float offset = GetExtraPrnVOffs(*cell, contentHeight, doc->PageContentHeight(cellPage));
                doc->Left = x;
                // Left and Top hold the table's corner, as DX and DY are relative to it. DY is set
                // anew because the row's top differs between the part and the whole table. The
                // alignment offset goes either into Top or, for a rotated cell, into
                // VOffsInRotatedCell, never into both.
                doc->Top = cell->FRotation == qxrotNone ? y + offset : y;
                doc->VOffsInRotatedCell = cell->FRotation == qxrotNone ? 0 : offset;
                doc->DY = shownRows[index].Top + l.vp;
                // Keeps content higher or wider than the cell out of its neighbours. The guard
                // lifts the clipping at the end of this block, before the border is drawn, which
                // lies outside the clipped rectangle and would otherwise be cut away.
                TQXRegionSaveState clip;
                gi.IntersectClipRectEx(&canvas, rect.Left, rect.Top, rect.Right, rect.Bottom, clip);
                fw::ScopeGuard restoreClip([&] { gi.RestoreClippingRegion(&canvas, clip); });
                // Heading rows are drawn again on later pages, so their items are adjusted for the
                // current page number before each drawing.
                if (r < record->FHeadingRowCount && doc->DrawItems.Count() > 0)
                    doc->AdjustItemsPrintingWidth(0, doc->DrawItems.Count() - 1, -1, pageNo, 0, &record->sad);
                doc->DrawPage(cellPage, pageNo, canvas, printing, preview, correction);
                FPrintData.CellRow = -1;
                FPrintData.CellCol = -1;
            }
            // The border lies over the content.
            const fw::TAlphaColor dark = cell->FBorderColor ? cell->FBorderColor : GetColor(qxtcCellBorderColor);
            const fw::TAlphaColor light
                = cell->FBorderLightColor ? cell->FBorderLightColor : GetColor(qxtcCellBorderLightColor);
            DrawBorder(canvas, rect.Left - cbx, rect.Top - l.cby, rect.Right + cbx, rect.Bottom + l.cby,
                CellBorderWidth(), light, dark, GetColor(qxtcColor), CellBorderStyle(), false, false, true,
                fw::TRectF(), cell->FVisibleBorders.get(), r, c, colorMode, false, *style);
        }
    }
}

} // namespace folian
