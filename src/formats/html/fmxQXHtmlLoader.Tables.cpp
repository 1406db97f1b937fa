// Tables: rows and cells with their spans, read into the cells through the ordinary item routine, and the
// table-wide padding, border and spacing derived from statistics over all cells, since HTML gives them
// per cell and a table item keeps one of each. A position that the HTML leaves unfilled becomes a
// placeholder: a cell without borders, tagged "nocell" until the table is finished.
//
// Without an open table (a stray td, or a clipboard fragment that starts inside a table) no table work is
// done and the content is read as ordinary text.

#include "formats/html/fmxQXHtmlLoader.h"

#include "formats/html/fmxQXHtmlLoader.Internal.h"
#include "formats/html/fmxQXHtmlReadProps.h"
#include "formats/html/fmxQXHtmlReadTags.h"

#include "document/fmxCQXData.h"
#include "framework/core/fwStream.h"
#include "graphics/fmxQXBack.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.Rows.h"
#include "tables/fmxQXTable.h"

#include <algorithm>

namespace folian {

namespace {

// Tells a filler cell from a real but empty one, which item counts alone cannot do. TagTDHandler
// removes the tag when a td takes the position, and FinalizeTableCells removes it from the fillers
// that are left.
constexpr fw::UnicodeView PlaceholderTag = u"nocell";
// Upper limit for one colspan or rowspan, applied before the cell budget. It also keeps sums such
// as col + colSpan small.
constexpr int MaxSpan = 1000;

// A null cell gives false. A position covered by a merged cell is therefore not a placeholder, and
// code that treats both as unfilled has to test for null itself.
bool IsPlaceholder(const TQXTableCellData* cell)
{
    return cell && cell->Tag() == PlaceholderTag;
}

// Changes only the borders and the tag, so the position can still become a real cell: UpdateBorder
// sets all four sides again and TagTDHandler clears the tag.
void MakePlaceholder(TQXTableCellData& cell)
{
    cell.FVisibleBorders->SetAll(false);
    cell.SetTag(TQXTag(PlaceholderTag));
}

// Anything but bottom and middle becomes top. Rows and cells both go through this mapping, which
// lets AssignCellProperties compare a cell's result with its row's.
TQXCellVAlign VAlignOf(TQXHTMLVerticalAlign align)
{
    switch (align) {
    case htmlvaBottom:
        return qxcBottom;
    case htmlvaMiddle:
        return qxcMiddle;
    default:
        break;
    }
    return qxcTop;
}

// Returns a span from 1 to MaxSpan. Text that does not parse and values below 1 count as 1, so "0"
// gives 1, "3" gives 3 and "5000" gives 1000.
int SpanAttribute(const TQXTagInfo& tag, fw::UnicodeView name)
{
    const std::optional<int> value = fw::TryStrToInt(fw::Trim(tag.AttributeView(name)));
    if (!value || *value < 1)
        return 1;
    return std::min(*value, MaxSpan);
}

/// Appends `count` columns whose cells are placeholders in every row.
void AppendColumns(TQXTableItemInfo& table, int count)
{
    // Read before AddCols, so that the loop reaches only the new columns and leaves existing cells
    // as they are. The new cells are dereferenced without a null test, so each new position must
    // hold a cell of its own.
    const int first = table.GetColCount();
    table.AddCols(count);
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = first; c < table.GetColCount(); ++c)
            MakePlaceholder(*table.GetCells(r, c));
}

/// Appends `count` rows whose cells are placeholders.
void AppendRows(TQXTableItemInfo& table, int count)
{
    // The old row count is the index of the first new row. Rows above it keep their cells and
    // tags.
    const int first = table.GetRowCount();
    table.AddRows(count);
    for (int r = first; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColCount(); ++c)
            MakePlaceholder(*table.GetCells(r, c));
}

/// Deletes from the last column down to column 1 those of only covered or placeholder cells, then rows
/// likewise. Column 0 and row 0 stay.
void DeleteEmptyRowsAndCols(TQXTableItemInfo& table)
{
    // A covered position and a placeholder both count as unfilled. A td without content is
    // neither, so a single empty td is enough to keep its row and column.
    auto unfilled = [&](int r, int c) {
        const TQXTableCellData* cell = table.GetCells(r, c);
        return !cell || IsPlaceholder(cell);
    };
    // Running from the right keeps the indexes still to be visited valid after a deletion. With
    // columns 1 and 3 of 0 to 3 empty, 3 goes first, 2 stays, then 1 goes and the old column 2
    // becomes column 1.
    for (int c = table.GetColCount() - 1; c >= 1; --c) {
        bool empty = true;
        for (int r = 0; r < table.GetRowCount() && empty; ++r)
            empty = unfilled(r, c);
        if (empty)
            table.DeleteCols(c, 1, false, false);
    }
    // Rows are tested after the columns, on the grid as it is then; the column count is read anew
    // for that reason.
    for (int r = table.GetRowCount() - 1; r >= 1; --r) {
        bool empty = true;
        for (int c = 0; c < table.GetColCount() && empty; ++c)
            empty = unfilled(r, c);
        if (empty)
            table.DeleteRows(r, 1, false, false);
    }
}

/// Joins the sections: the first head first, the first foot last (when there are two sections or more).
fw::Owned<TQXTableItemInfo> MakeTable(TQXHTMLTableLoadItem& item)
{
    // Takes the tables out of the item's sections and empties the list, so it works once per item,
    // and CurrentTable gives null afterwards. The result is null when no section ever got a row.
    auto& fragments = item.Fragments;
    // A section without rows has no table.
    std::erase_if(fragments, [](const std::unique_ptr<TQXHTMLTableFragment>& f) { return !f->Table; });
    if (fragments.empty())
        return nullptr;
    // Only the first head moves, and the other sections keep their order: body, head, body becomes
    // head, body, body.
    auto head = std::find_if(fragments.begin(), fragments.end(),
        [](const std::unique_ptr<TQXHTMLTableFragment>& f) { return f->FragmentType == qxhtmltftHead; });
    if (head != fragments.end())
        std::rotate(fragments.begin(), head, head + 1);
    if (fragments.size() >= 2) {
        // Searched after the head has moved, because that rotation shifts positions. Body A, foot,
        // body B becomes body A, body B, foot; a second foot stays where it is.
        auto foot = std::find_if(fragments.begin(), fragments.end(),
            [](const std::unique_ptr<TQXHTMLTableFragment>& f) { return f->FragmentType == qxhtmltftFoot; });
        if (foot != fragments.end())
            std::rotate(foot, foot + 1, fragments.end());
    }
    // The first section's table becomes the result itself, and the later sections are added to it.
    fw::Owned<TQXTableItemInfo> result = std::move(fragments.front()->Table);
    result->DeleteEmptyRows();
    for (std::size_t i = 1; i < fragments.size(); ++i) {
        fw::Owned<TQXTableItemInfo> part = std::move(fragments[i]->Table);
        part->DeleteEmptyRows();
        if (part->GetRowCount() == 0 || part->GetColCount() == 0)
            continue;
        // The result must be at least as wide as the part before the part is loaded into it: a
        // head of 2 columns followed by a body of 3 gets one placeholder column. A narrower part
        // needs no such step, since the rows appended for it are filled with placeholders up to
        // the full width.
        if (part->GetColCount() > result->GetColCount())
            AppendColumns(*result, part->GetColCount() - result->GetColCount());
        // Taken before the rows are appended, because it is the row where the part's first row has
        // to land.
        const int firstRow = result->GetRowCount();
        AppendRows(*result, part->GetRowCount());
        // The part's cells travel as a saved stream, loaded over the placeholder rows from column
        // 0. Saving leaves the position at the end, so it must go back to 0 before the load. The
        // part itself is freed when this pass of the loop ends.
        fw::TMemoryStream stream;
        part->SaveToStream(stream);
        stream.SetPosition(0);
        result->LoadFromStreamEx(stream, firstRow, 0, false);
    }
    fragments.clear();
    if (result->GetRowCount() > 0 && result->GetColCount() > 0)
        DeleteEmptyRowsAndCols(*result);
    return result;
}

} // namespace

TQXHTMLTableFragment::TQXHTMLTableFragment(TQXHTMLTableFragmentType fragmentType) : FragmentType(fragmentType) { }

TQXHTMLTableFragment::~TQXHTMLTableFragment() = default;

TQXTableItemInfo* TQXHTMLTableLoadItem::CurrentTable() const
{
    // Null in two cases: no section has been opened yet, or the newest section has had no row
    // accepted, since TagTRHandler creates the table. The pointer is borrowed from the section,
    // and MakeTable ends its use.
    return Fragments.empty() ? nullptr : Fragments.back()->Table.get();
}

TQXHTMLTableLoadList::~TQXHTMLTableLoadList()
{
    // Frees the innermost table first. The Holder of a nested table is a cell of the table around
    // it, so the outer one has to outlive it, and a vector's own destructor promises no such
    // order.
    while (!Items.empty())
        Items.pop_back();
}

void TQXHTMLTableLoadList::ForgetDocument()
{
    // For the case where the document is already gone: cuts the links from the unfinished tables
    // to it, so that destroying them does not reach into freed memory. Load resets FTables
    // directly after this call.
    for (const auto& item : Items) {
        item->Holder = nullptr;
        for (const auto& fragment : item->Fragments)
            if (fragment->Table)
                // The rows are the table's own, read-only to others; a table that is never inserted is only freed.
                const_cast<TQXTableRows*>(fragment->Table->Rows())->FMainQXData = nullptr;
    }
}

TQXHTMLTableLoadList& TQXHTMLLoader::Tables()
{
    // Created by the first table of a load, so FTables stays null in a document without tables,
    // and the other handlers test it before use.
    if (!FTables)
        FTables = std::make_unique<TQXHTMLTableLoadList>();
    return *FTables;
}

void TQXHTMLLoader::TagTableHandler(TQXHTMLReader* /*sender*/, TQXTagInfo* tagInfo)
{
    if (!CanAdd())
        return;
    auto item = std::make_unique<TQXHTMLTableLoadItem>();
    // The data that is current where the tag stands: the document, or the enclosing cell for a
    // nested table.
    item->Holder = FCurrentQXData;
    // Must come before ReturnParaNo, which works out a new paragraph style only at the start of a
    // paragraph and otherwise repeats the previous item's. The number is kept in the item until
    // the table is inserted at its end tag.
    FContentPosition = qxhtmlcpNewPara;
    item->ParaNo = ReturnParaNo(tagInfo);
    CheckClear();
    // The clear flags belong to the table, but InsertItem hands them to whatever item comes next,
    // which would be the first text of the first cell. They wait in the item until
    // TagTableHandlerCl restores them.
    item->ClearLeft = FClearLeft;
    item->ClearRight = FClearRight;
    FClearLeft = false;
    FClearRight = false;
    Tables().Items.push_back(std::move(item));
}

void TQXHTMLLoader::TagTBodyHandler(TQXHTMLReader* /*sender*/, TQXTagInfo* /*tagInfo*/)
{
    // A section begins as an empty entry, and its first row creates the table. A section tag
    // without an open table is ignored.
    if (FTables && !FTables->Items.empty())
        FTables->Items.back()->Fragments.push_back(std::make_unique<TQXHTMLTableFragment>(qxhtmltftBody));
}

void TQXHTMLLoader::TagTHeadHandler(TQXHTMLReader* /*sender*/, TQXTagInfo* /*tagInfo*/)
{
    if (FTables && !FTables->Items.empty())
        FTables->Items.back()->Fragments.push_back(std::make_unique<TQXHTMLTableFragment>(qxhtmltftHead));
}

void TQXHTMLLoader::TagTFootHandler(TQXHTMLReader* /*sender*/, TQXTagInfo* /*tagInfo*/)
{
    if (FTables && !FTables->Items.empty())
        FTables->Items.back()->Fragments.push_back(std::make_unique<TQXHTMLTableFragment>(qxhtmltftFoot));
}

void TQXHTMLLoader::TagTRHandler(TQXHTMLReader* /*sender*/, TQXTagInfo* /*tagInfo*/)
{
    // A row needs an open section; this handler does not open one itself, so a row without one is
    // dropped.
    if (!FTables || FTables->Items.empty() || FTables->Items.back()->Fragments.empty())
        return;
    TQXHTMLTableLoadItem& item = *FTables->Items.back();
    TQXHTMLTableFragment& fragment = *item.Fragments.back();
    // The first row of a section creates a grid of one cell, which TagTDHandler widens as cells
    // arrive. That cell counts towards QXHTMLMaxTableCells, a limit shared by all tables of the
    // load because CellsMade lives in the list.
    if (!fragment.Table) {
        if (FTables->CellsMade >= QXHTMLMaxTableCells)
            return;
        fragment.Table = QXCreateTableItem(item.Holder, 1, 1);
        fragment.Table->BeforeLoading(qxlfHTML);
        ++FTables->CellsMade;
        item.CurrentRow = 0;
    } else {
        TQXTableItemInfo& table = *fragment.Table;
        // An earlier rowspan may have made this row already. After a rowspan of 3 in row 0, rows 1
        // and 2 exist, so the next two row tags only advance CurrentRow and cost nothing.
        if (item.CurrentRow + 1 >= table.GetRowCount()) {
            if (FTables->CellsMade + table.GetColCount() > QXHTMLMaxTableCells)
                return;
            AppendRows(table, 1);
            FTables->CellsMade += table.GetColCount();
        }
        ++item.CurrentRow;
    }
    fragment.Table->SetRowVAlign(VAlignOf(CurrentStyle().VerticalAlign), item.CurrentRow);
    // -1 means that the row has no cell yet; NextColumn then starts at column 0 and ignores
    // LastColSpan.
    item.CurrentCol = -1;
    item.LastColSpan = 1;
}

void TQXHTMLLoader::TagTRHandlerCl(TQXHTMLReader* /*sender*/, TQXTagInfo* /*tagInfo*/)
{
    if (!FTables || FTables->Items.empty())
        return;
    TQXHTMLTableLoadItem& item = *FTables->Items.back();
    TQXTableItemInfo* table = item.CurrentTable();
    if (!table || item.CurrentRow < 0 || item.CurrentRow >= table->GetRowCount())
        return;
    // Tags the positions to the right of the row's last cell. Covered positions are null and are
    // skipped, and a cell with items is left alone. For a row without cells this starts at column
    // 0, which matters in a section's first row: its initial cell was made without the tag.
    for (int c = std::max(item.CurrentCol + 1, 0); c < table->GetColCount(); ++c)
        if (TQXTableCellData* cell = table->GetCells(item.CurrentRow, c); cell && cell->GetItemCount() == 0)
            MakePlaceholder(*cell);
}

namespace {

/// The column of the next cell: after the previous cell's span, moved right past merged positions.
int NextColumn(const TQXHTMLTableLoadItem& item)
{
    // Changes nothing, so BeforeHandlingTableCell and TagTDHandler get the same answer for the
    // same cell. After a cell in column 1 with colspan 2 the search starts at column 3, and if a
    // rowspan from above covers 3, the result is 4. The result may equal or exceed the column
    // count; TagTDHandler then appends columns.
    int col = item.CurrentCol < 0 ? 0 : item.CurrentCol + item.LastColSpan;
    const TQXTableItemInfo* table = item.CurrentTable();
    if (!table || item.CurrentRow < 0 || item.CurrentRow >= table->GetRowCount())
        return col;
    const TQXTableRows& rows = *table->Rows();
    // Null marks a covered position. A placeholder is a real cell object, so it stops the search
    // and can be filled.
    while (col < rows.GetColCount() && !rows.Cell(item.CurrentRow, col))
        ++col;
    return col;
}

} // namespace

// Stores the coming cell's column in the table tag's parser data, where the column widths are
// looked up; AssignCellProperties uses them for a cell without a width. The column is -1 while no
// row has made a table.
void TQXHTMLLoader::BeforeHandlingTableCell(TQXHTMLReader* /*sender*/, TQXTagInfo* tableTag, TQXTagInfo* /*cellTag*/)
{
    auto* data = tableTag ? dynamic_cast<TQXTableTagParserData*>(tableTag->Data()) : nullptr;
    if (!data)
        return;
    data->Column = -1;
    if (FTables && !FTables->Items.empty() && FTables->Items.back()->CurrentTable())
        data->Column = NextColumn(*FTables->Items.back());
}

// Finds the column, cuts the spans to the budget, grows the grid, merges the area and sets the
// cell's properties. Last it makes the cell the current data, so that the content that follows
// goes into it.
void TQXHTMLLoader::TagTDHandler(TQXHTMLReader* /*sender*/, TQXTagInfo* tagInfo)
{
    if (!FTables || FTables->Items.empty())
        return;
    TQXHTMLTableLoadItem& item = *FTables->Items.back();
    TQXTableItemInfo* table = item.CurrentTable();
    if (!table || item.CurrentRow < 0)
        return;
    const int row = item.CurrentRow;
    const int col = NextColumn(item);
    int colSpan = SpanAttribute(*tagInfo, u"colspan");
    int rowSpan = SpanAttribute(*tagInfo, u"rowspan");

    // Spans are cut to the grid positions that the load may still make.
    const std::int64_t budget = QXHTMLMaxTableCells - FTables->CellsMade;
    // Counts the new positions: new columns over the existing rows, plus new rows at the final
    // width. In a grid of 2 by 2, a cell at row 0, column 1 with colspan 3 and rowspan 4 needs 2
    // columns and 2 rows: 2 * 2 + 2 * 4 = 12, which is 4 * 4 less the 4 present.
    auto cost = [&](int cs, int rs) {
        const std::int64_t newCols = std::max<std::int64_t>(0, std::int64_t{col} + cs - table->GetColCount());
        const std::int64_t newRows = std::max<std::int64_t>(0, std::int64_t{row} + rs - table->GetRowCount());
        const std::int64_t cols = table->GetColCount() + newCols;
        return newCols * table->GetRowCount() + newRows * cols;
    };
    // The row span gives way first, and the column span only when a single row is still too much.
    // Halving reaches 1 in a few steps, as in 1000, 500, 250, but does not look for the largest
    // span that would fit.
    while (rowSpan > 1 && cost(colSpan, rowSpan) > budget)
        rowSpan = std::max(1, rowSpan / 2);
    while (colSpan > 1 && cost(colSpan, rowSpan) > budget)
        colSpan = std::max(1, colSpan / 2);
    // Not even a single cell fits. Leaving here, before CurrentCol and the grid change, drops the
    // cell without a trace in the table.
    if (cost(colSpan, rowSpan) > budget)
        return;

    item.CurrentCol = col;
    item.LastColSpan = colSpan;
    // Rows are added at the old width, and the columns below then run through the new rows too, so
    // the two additions to CellsMade together match cost. In the example of 2 by 2 these are 2 * 2
    // = 4 and 2 * 4 = 8.
    if (row + rowSpan > table->GetRowCount()) {
        const int added = row + rowSpan - table->GetRowCount();
        AppendRows(*table, added);
        FTables->CellsMade += std::int64_t{added} * table->GetColCount();
    }
    // The span stops before a position of this row that a merged cell already covers.
    for (int c = col + 1; c < col + colSpan && c < table->GetColCount(); ++c)
        if (!table->GetCells(row, c)) {
            // With the cell in column 1, a colspan of 4 and column 3 covered, the span becomes 2.
            // This can only lower the number of columns added below, so the budget still holds.
            colSpan = c - col;
            break;
        }
    if (col + colSpan > table->GetColCount()) {
        const int added = col + colSpan - table->GetColCount();
        AppendColumns(*table, added);
        FTables->CellsMade += std::int64_t{added} * table->GetRowCount();
    }
    // Set again because the span may have been shortened; NextColumn has to go on right after the
    // columns that the cell really takes.
    item.LastColSpan = colSpan;
    TQXTableCellData* cell = table->GetCells(row, col);
    if (!cell)
        return;
    // The area holds only cells of their own: a position that an earlier span covers stops this row's span,
    // and the rows below were made for this one.
    if (colSpan > 1 || rowSpan > 1)
        table->SpanCell(row, col, rowSpan, colSpan);

    AssignCellProperties(*cell, *table->Rows()->Get(row), item);
    cell->SetHint(tagInfo->Attribute(u"title"));
    // Must go up once for each call of AssignCellProperties, which adds to the padding totals that
    // AssignCellPaddings divides by this count.
    ++item.CellCount;
    // From here the position counts as filled, even if the td stays empty; with the tag left on,
    // DeleteEmptyRowsAndCols could remove its row or column.
    cell->SetTag({});
    cell->Clear();
    // While this differs from FQXData, InsertItem sends items to InsertIntoCell instead of to the
    // document.
    FCurrentQXData = cell;
    item.IsInCell = true;
    FContentPosition = qxhtmlcpNewPara;
}

void TQXHTMLLoader::TagTDHandlerCl(TQXHTMLReader* /*sender*/, TQXTagInfo* /*tagInfo*/)
{
    if (!FTables || FTables->Items.empty())
        return;
    FTables->Items.back()->IsInCell = true;
    // The last index is size - 1, the table whose cell has just ended, so the search starts one
    // table further out. With a single open table this is -1 and the document becomes current
    // again.
    RestoreCurrentData(static_cast<int>(FTables->Items.size()) - 2);
    FContentPosition = qxhtmlcpNewPara;
}

void TQXHTMLLoader::RestoreCurrentData(int maxIndex)
{
    // The document is the fallback. The loop goes outwards from maxIndex and stops at the first
    // table with a usable current cell. The cell is looked up by row and column each time, and the
    // range tests cover a table without rows or cells so far.
    FCurrentQXData = FQXData;
    for (int i = maxIndex; i >= 0; --i) {
        TQXHTMLTableLoadItem& outer = *FTables->Items[static_cast<std::size_t>(i)];
        TQXTableItemInfo* table = outer.CurrentTable();
        if (outer.IsInCell && table && outer.CurrentRow >= 0 && outer.CurrentRow < table->GetRowCount()
            && outer.CurrentCol >= 0 && outer.CurrentCol < table->GetColCount())
            if (TQXTableCellData* cell = table->GetCells(outer.CurrentRow, outer.CurrentCol)) {
                FCurrentQXData = cell;
                return;
            }
    }
}

// Cell and table properties

namespace {

/// A best width: a positive length, or a positive percentage as its negative.
void AssignBestWidth(
    const TQXHTMLSizeWithAuto& width, double fontSize, const TQXStyle& qxStyle, TQXHTMLLength& bestWidth)
{
    // The sign carries the unit: 50% is stored as -50, a length as a positive number. An auto
    // width, or one that gives no positive length, leaves bestWidth as it was. The cap of 100000
    // keeps the rounded percentage within an integer.
    if (width.Auto())
        return;
    TQXStyleLength length = 0;
    if (width.Units() == htmluPercent && width.Value() > 0)
        bestWidth = -fw::Round(std::min(width.Value(), 100000.0));
    else if (ConvertAbsSizeToQXSUnits(width, fontSize, qxStyle, length) && length > 0)
        bestWidth = length;
}

void AssignCellBestHeight(
    TQXTableCellData& cell, const TQXHTMLStylesInfo& style, double fontSize, const TQXStyle& qxStyle)
{
    const TQXHTMLSizeWithAuto& height = style.GetSizeAProp(qxhtmlseHeight);
    TQXStyleLength length = 0;
    if (height.Auto() || !ConvertAbsSizeToQXSUnits(height, fontSize, qxStyle, length))
        return;
    const TQXHTMLBox padding = GetPadding(style, fontSize, qxStyle);
    // The stored height excludes the padding: 40 with 5 above and 5 below gives 30, and 8 with the
    // same padding gives 0, not -2. The 64-bit type keeps large paddings from overflowing before
    // the clamp.
    const std::int64_t result = std::int64_t{std::max(length, 0)} - padding.Top - padding.Bottom;
    cell.FBestHeight = static_cast<TQXStyleLength>(std::clamp<std::int64_t>(result, 0, QXMaxHTMLLength));
}

void UpdateBorder(TQXTableCellData& cell, TQXHTMLTableLoadItem& item, const TQXHTMLStylesInfo& style, double fontSize,
    const TQXStyle& qxStyle)
{
    // The cell's border goes two ways: into the table-wide statistics that AssignCellBorders reads
    // at the end tag, and into the cell's own sides and colours, which FinalizeTableCells may
    // later reset.
    UpdateBorderData(item.Borders, style, fontSize, qxStyle);
    cell.FVisibleBorders->SetValues(
        style.HasBorderLeft(), style.HasBorderTop(), style.HasBorderRight(), style.HasBorderBottom());
    const TQXHTMLBorderColors colors = GetBorderColors(style, fontSize, qxStyle);
    // The main colour is the bottom and right one, the light colour the top and left one.
    // AssignCellBorders and AssignTableBorder use the same pairing.
    cell.FBorderColor = colors.BottomRight;
    cell.FBorderLightColor = colors.TopLeft;
}

/// The cells' average paddings.
void AssignCellPaddings(TQXTableItemInfo& t, const TQXHTMLTableLoadItem& item)
{
    if (item.CellCount <= 0)
        return;
    // The totals hold two sides per cell, hence the factor 2. Two cells with 4 + 4 and 8 + 8 give
    // 24 / 4 = 6; a fraction is cut off.
    const std::int64_t divisor = std::int64_t{item.CellCount} * 2;
    t.SetCellHPadding(static_cast<TQXStyleLength>(item.TotalCellHPadding / divisor));
    t.SetCellVPadding(static_cast<TQXStyleLength>(item.TotalCellVPadding / divisor));
}

/// The cells' average border width, and their most frequent colours as the table's cell border.
void AssignCellBorders(TQXTableItemInfo& t, const TQXHTMLBorderStats& stats)
{
    if (stats.SideCount <= 0)
        return;
    // The division rounds down, so widths that add up to less than the side count give 0. The
    // table then has no cell border, the colours do not matter, and FinalizeTableCells clears them
    // in the cells.
    t.SetCellBorderWidth(static_cast<TQXStyleLength>(stats.TotalWidth / stats.SideCount));
    if (t.CellBorderWidth() <= 0)
        return;
    fw::TAlphaColor topLeft = stats.TopLeft.MostFrequent();
    fw::TAlphaColor bottomRight = stats.BottomRight.MostFrequent();
    // 0 means that no colour was found. One missing colour is taken from the other pair of sides,
    // so after this step either both are 0 or neither is.
    if (topLeft == 0)
        topLeft = bottomRight;
    else if (bottomRight == 0)
        bottomRight = topLeft;
    if (topLeft == 0 && bottomRight == 0) {
        // Inset and outset sides in the current colour.
        if (stats.InsetCount > stats.OutsetCount)
            t.SetCellBorderStyle(qxtbLowered);
        else if (stats.OutsetCount > stats.InsetCount)
            t.SetCellBorderStyle(qxtbRaised);
        else {
            // Neither kind prevails, so the border becomes flat, in a fixed colour.
            t.SetCellBorderStyle(qxtbColor);
            t.SetColor(qxtcCellBorderColor, 0xFFD3D3D3);
        }
    } else if (topLeft != bottomRight) {
        t.SetColor(qxtcCellBorderLightColor, topLeft);
        t.SetColor(qxtcCellBorderColor, bottomRight);
        t.SetCellBorderStyle(qxtbRaisedColor);
    } else {
        t.SetColor(qxtcCellBorderColor, topLeft);
        t.SetCellBorderStyle(qxtbColor);
    }
}

void AssignTableBorder(TQXTableItemInfo& t, const TQXHTMLStylesInfo& style, double fontSize, const TQXStyle& qxStyle)
{
    // Averages only the sides that count and have a width: 2 on the left and 1 at the top give 3 /
    // 2 = 1. Without such a side the table's border settings stay untouched.
    std::int64_t total = 0;
    int sides = 0;
    for (const TQXSide side : {qxsdLeft, qxsdTop, qxsdRight, qxsdBottom}) {
        TQXStyleLength width = 0;
        if (BorderSideCounts(style, side, fontSize, qxStyle, width) && width > 0) {
            total += width;
            ++sides;
        }
    }
    if (sides == 0)
        return;
    t.SetTableVisibleBorders(
        style.HasBorderLeft(), style.HasBorderTop(), style.HasBorderRight(), style.HasBorderBottom());
    t.SetBorderWidth(static_cast<TQXStyleLength>(total / sides));
    const TQXHTMLBorderColors colors = GetBorderColors(style, fontSize, qxStyle);
    // One exact pair of colours is read as a raised border and the same pair swapped as a lowered
    // one; those styles get no colours of their own. Other pairs are stored as one colour or as
    // two.
    if (colors.TopLeft == 0xFFF5F5F5 && colors.BottomRight == 0xFFA9A9A9)
        t.SetBorderStyle(qxtbRaised);
    else if (colors.BottomRight == 0xFFF5F5F5 && colors.TopLeft == 0xFFA9A9A9)
        t.SetBorderStyle(qxtbLowered);
    else if (colors.TopLeft == colors.BottomRight) {
        t.SetBorderStyle(qxtbColor);
        t.SetColor(qxtcBorderColor, colors.TopLeft);
    } else {
        t.SetBorderStyle(qxtbRaisedColor);
        t.SetColor(qxtcBorderColor, colors.BottomRight);
        t.SetColor(qxtcBorderLightColor, colors.TopLeft);
    }
}

void AssignSpacing(TQXTableItemInfo& t, const TQXHTMLStylesInfo& style, double fontSize, const TQXStyle& qxStyle)
{
    // Negative spacing lets neighbouring borders overlap, so that two are drawn in the place of
    // one. With a cell border of 2 and a table border of 1, cells get -2 and the table's edge -1.
    // Both widths must already be set, so this runs after AssignCellBorders and AssignTableBorder.
    if (style.BorderCollapse == htmlbcCollapse) {
        t.SetCellHSpacing(-t.CellBorderWidth());
        t.SetCellVSpacing(t.CellHSpacing());
        t.SetBorderHSpacing(-std::min(t.CellBorderWidth(), t.BorderWidth()));
        t.SetBorderVSpacing(t.BorderHSpacing());
        return;
    }
    // A spacing that cannot be converted or is negative counts as 0, so outside the collapsed
    // model cells do not overlap.
    auto spacing = [&](TQXHTMLSizeEnum index) {
        TQXStyleLength value = 0;
        if (!ConvertAbsSizeToQXSUnits(style.GetSizeProp(index), fontSize, qxStyle, value) || value < 0)
            return TQXStyleLength{0};
        return value;
    };
    const TQXStyleLength h = spacing(qxhtmlseBorderHSpacing);
    const TQXStyleLength v = spacing(qxhtmlseBorderVSpacing);
    t.SetCellHSpacing(h);
    t.SetCellVSpacing(v);
    const TQXHTMLBox padding = GetPadding(style, fontSize, qxStyle);
    // The table's own padding has no separate place here, so its average is added to the gap
    // between border and cells. Spacing 2 with paddings 4, 0, 4 and 0 gives 2 + 2 = 4.
    const std::int64_t average = (std::int64_t{padding.Left} + padding.Top + padding.Right + padding.Bottom) / 4;
    t.SetBorderHSpacing(static_cast<TQXStyleLength>(h + average));
    t.SetBorderVSpacing(static_cast<TQXStyleLength>(v + average));
}

/// Placeholders lose their tag; other cells leave to the table the colours that its border style decides.
void FinalizeTableCells(TQXTableItemInfo& t)
{
    // Has to run last, because it depends on the cell border width and style chosen for the whole
    // table.
    for (int r = 0; r < t.GetRowCount(); ++r)
        for (int c = 0; c < t.GetColCount(); ++c) {
            TQXTableCellData* cell = t.GetCells(r, c);
            if (!cell)
                continue;
            // A cell holds at least an empty paragraph.
            if (cell->GetItemCount() == 0)
                cell->AddNLW(u"", 0, 0, {}, false);
            // Tested after the empty paragraph was added, so placeholders get one too. They leave
            // the loop before the border step, which would otherwise make their hidden sides
            // visible in a table without cell borders.
            if (IsPlaceholder(cell)) {
                cell->SetTag({});
                continue;
            }
            // With the style qxtbRaisedColor none of the branches applies, and cells keep both of
            // their own colours.
            if (t.CellBorderWidth() <= 0) {
                cell->FVisibleBorders->SetAll(true);
                cell->FBorderColor = 0;
                cell->FBorderLightColor = 0;
            } else if (t.CellBorderStyle() == qxtbRaised || t.CellBorderStyle() == qxtbLowered) {
                cell->FBorderColor = 0;
                cell->FBorderLightColor = 0;
            } else if (t.CellBorderStyle() == qxtbColor)
                cell->FBorderLightColor = 0;
        }
}

} // namespace

// Expects the td to be the current element, since all values come from CurrentStyle. Besides the
// cell it updates the item's padding totals and border statistics, so a second call for the same
// cell would count it twice.
void TQXHTMLLoader::AssignCellProperties(TQXTableCellData& cell, const TQXTableRow& row, TQXHTMLTableLoadItem& item)
{
    const TQXHTMLStylesInfo& style = CurrentStyle();
    const double fontSize = GetFontSizeDouble(style, FProperties->FontSizePrecision());
    cell.FColor = style.GetActualNonMainColor(qxhtmlceBackground);
    if (!style.BackgroundImageUrl.empty())
        if (fw::Owned<TQXGraphicFM> picture = LoadPicture(FCurrentQXData, style.BackgroundImageUrl, 0, 0, false)) {
            cell.SetBackgroundImage(picture.get());
            cell.BackgroundPropertiesAllocate();
            if (TQXBackgroundProperties* props = cell.FBackgroundProperties.get()) {
                props->SetVisible(true);
                if (HasBackgroundProperties(style))
                    AssignBackgroundProperties(style, *props, fontSize, *FQXStyle, false);
            }
        }
    // A cell without a width of its own takes its column's.
    TQXHTMLSizeWithAuto width;
    width.Assign(style.GetSizeAProp(qxhtmlseWidth));
    if (width.Auto())
        if (TQXTagInfo* tableTag = FReader->Context().GetLastTagWithName(u"table", false))
            if (auto* data = dynamic_cast<TQXTableTagParserData*>(tableTag->Data()))
                if (const TQXCustomColData* colData = data->GetCurrentColData(); colData && !colData->Width.Auto())
                    width.Assign(colData->Width);
    AssignBestWidth(width, fontSize, *FQXStyle, cell.FBestWidth);
    AssignCellBestHeight(cell, style, fontSize, *FQXStyle);
    const TQXHTMLBox padding = GetPadding(style, fontSize, *FQXStyle);
    item.TotalCellHPadding += std::int64_t{padding.Left} + padding.Right;
    item.TotalCellVPadding += std::int64_t{padding.Top} + padding.Bottom;
    UpdateBorder(cell, item, style, fontSize, *FQXStyle);
    // The cell gets an alignment of its own only where it differs from the one that TagTRHandler
    // gave the row.
    if (const TQXCellVAlign valign = VAlignOf(style.VerticalAlign); valign != row.FVAlign)
        cell.FVAlign = valign;
}

void TQXHTMLLoader::AssignTableProperties(TQXTableItemInfo& t, const TQXHTMLTableLoadItem& item)
{
    const TQXHTMLStylesInfo& style = CurrentStyle();
    const double fontSize = GetFontSizeDouble(style, FProperties->FontSizePrecision());
    t.SetColor(qxtcColor, style.GetActualNonMainColor(qxhtmlceBackground));
    if (!style.BackgroundImageUrl.empty())
        if (fw::Owned<TQXGraphicFM> picture = LoadPicture(FCurrentQXData, style.BackgroundImageUrl, 0, 0, false)) {
            t.SetBackgroundImage(picture.get());
            auto placement = fw::Make<TQXBackgroundProperties>(false, nullptr);
            placement->Assign(t.BackgroundProperties());
            placement->SetVisible(true);
            AssignBackgroundProperties(style, *placement, fontSize, *FQXStyle, false);
            t.SetBackgroundProperties(placement.get());
        }
    // A local copy, because AssignBestWidth may leave the value alone; the table's setter is then
    // not called at all.
    TQXHTMLLength bestWidth = t.BestWidth();
    AssignBestWidth(style.GetSizeAProp(qxhtmlseWidth), fontSize, *FQXStyle, bestWidth);
    if (bestWidth != t.BestWidth())
        t.SetBestWidth(bestWidth);
    // The order of these steps matters: spacing reads the two border widths, and the final pass
    // over the cells reads the cell border width and style.
    AssignCellPaddings(t, item);
    AssignCellBorders(t, item.Borders);
    AssignTableBorder(t, style, fontSize, *FQXStyle);
    AssignSpacing(t, style, fontSize, *FQXStyle);
    FinalizeTableCells(t);
}

void TQXHTMLLoader::TagTableHandlerCl(TQXHTMLReader* /*sender*/, TQXTagInfo* tagInfo)
{
    // A table that was started is always finished, also when the fragment being pasted ends inside it.
    if (!FTables || FTables->Items.empty())
        return;
    // Taken off the list first, so that the last remaining entry is the enclosing table, while the
    // statistics stay alive in the local item until the end of the method.
    std::unique_ptr<TQXHTMLTableLoadItem> item = std::move(FTables->Items.back());
    FTables->Items.pop_back();
    // The table goes where its element stands.
    RestoreCurrentData(static_cast<int>(FTables->Items.size()) - 1);
    fw::Owned<TQXTableItemInfo> table = MakeTable(*item);
    if (!table || table->GetRowCount() == 0 || table->GetColCount() == 0)
        return;

    AssignTableProperties(*table, *item);
    // A hidden table is dropped completely when hidden text is skipped, and otherwise inserted
    // with its Hidden mark.
    if (!CurrentStyle().IsVisible()) {
        if (FProperties->SkipHiddenText())
            return;
        table->Hidden = true;
    }
    // Comes before InsertItem, which gives a pending checkpoint name to the item that it places,
    // here the table.
    ConvertIDToCheckpoint(tagInfo);
    table->ParaNo = item->ParaNo;
    // Restores the flags that TagTableHandler set aside. InsertItem uses them up, so they reach
    // the table and nothing after it.
    FClearLeft = item->ClearLeft;
    FClearRight = item->ClearRight;
    FContentPosition = qxhtmlcpNewPara;
    TQXUnicodeString text;
    InsertItem(text, std::move(table));
    // Needed a second time, since InsertItem leaves the position inside the paragraph and text
    // after the table must start a new one.
    FContentPosition = qxhtmlcpNewPara;
    tagInfo->SetHasContent(true);
}

} // namespace folian
