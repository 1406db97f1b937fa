// Tables. Reading a table builds no table: it fills the row and cell records of the reading state and raises the table
// events, and the importer builds the table from them as it does for RTF. Each open table keeps its own records on two
// stacks, so cells may hold tables.

#include "formats/docx/fmxQXDocXReader.h"

#include "framework/core/fwScopeGuard.h"

#include <algorithm>
#include <array>

namespace folian {

namespace {

/// The conditional parts that a cell applies, in this order: later ones win.
constexpr std::array<TQXRTFTableStyleOverrideType, 12> cellOverrideOrder{rtf_tsot_Band1Vert, rtf_tsot_Band2Vert,
    rtf_tsot_Band1Horz, rtf_tsot_Band2Horz, rtf_tsot_LastRow, rtf_tsot_HeadingRow, rtf_tsot_LastCol, rtf_tsot_FirstCol,
    rtf_tsot_neCell, rtf_tsot_nwCell, rtf_tsot_seCell, rtf_tsot_swCell};
/// The parts that a row applies.
constexpr std::array<TQXRTFTableStyleOverrideType, 4> rowOverrideOrder{
    rtf_tsot_Band1Horz, rtf_tsot_Band2Horz, rtf_tsot_LastRow, rtf_tsot_HeadingRow};

/// A grid never grows beyond this many columns, whatever its cells claim.
constexpr std::size_t maxGridColumns = 1024;
/// The width of a grid column that neither the grid nor its cell gives.
constexpr int defaultColumnTw = 1440;

/// Elements whose rows or cells are read as if they were not there.
bool IsTableWrapper(std::string_view name)
{
    return name == "w:ins" || name == "w:moveTo" || name == "w:smartTag" || name == "w:customXml";
}

/// The elements of that name among the children, looking through content controls and other wrappers.
void CollectChildren(const TQXXMLNode& node, std::string_view name, std::vector<TQXXMLNode>& result)
{
    for (const TQXXMLNode& child : node.Elements()) {
        const std::string_view childName = child.Name();
        if (childName == name)
            result.push_back(child);
        else if (IsTableWrapper(childName))
            CollectChildren(child, name, result);
        else if (childName == "w:sdt")
            if (TQXXMLNode content = FindChildNode(child, "w:sdtContent", QXOOXML_NS_W))
                CollectChildren(content, name, result);
    }
}

/// Supplies grid columns up to `index` (within the bound), each `widthTw` wide; the index that the grid can answer.
std::size_t EnsureGrid(std::vector<int>& grid, int index, int widthTw)
{
    const std::size_t wanted = std::size_t(std::max(index, 0));
    const int width = widthTw > 0 ? widthTw : defaultColumnTw;
    while (grid.size() <= wanted && grid.size() < maxGridColumns)
        grid.push_back((grid.empty() ? 0 : grid.back()) + width);
    return std::min(wanted, grid.size() - 1);
}

} // namespace

void TQXDocXReader::LoadTable(const TQXXMLNode& node)
{
    // A table without a grid takes its columns from its cells.
    std::vector<int> grid;
    if (TQXXMLNode gridNode = FindChildNode(node, "w:tblGrid", QXOOXML_NS_W))
        LoadTableGrid(gridNode, grid);

    FTablePropertiesList.Add(fw::Make<TQXOOXMLDefRowProperties>());
    FCurRowPropertiesList.Add(fw::Make<TQXOOXMLRowProperties>());
    fw::ScopeGuard pop([&] {
        FTablePropertiesList.Delete(FTablePropertiesList.Count() - 1);
        FCurRowPropertiesList.Delete(FCurRowPropertiesList.Count() - 1);
    });
    TQXOOXMLDefRowProperties& tableProps = *FTablePropertiesList.Last();
    TQXOOXMLTableStyle* style = nullptr;
    if (TQXXMLNode tableNode = FindChildNode(node, "w:tblPr", QXOOXML_NS_W)) {
        const TQXUnicodeString styleId = QXOOXML_GetAttrNodeValue(tableNode, "w:tblStyle");
        if (!styleId.empty())
            style = FTableStyleSheet->GetEntryObj(styleId);
        if (style)
            if (TQXOOXMLTableStyleItem* whole = style->OOXMLItems().FindOOXMLItem(rtf_tsot_WholeTable, false)) {
                tableProps.Assign(whole->RowProperties(), true);
                tableProps.FValidBorderProperties = whole->FValidTableBorderProperties;
            }
        TOOXMLTableProps tableSet;
        LoadTableProperties(tableProps, tableNode, tableSet, tableProps.FValidBorderProperties);
    }

    std::vector<TQXXMLNode> rows;
    CollectChildren(node, "w:tr", rows);
    CallTableEvent(qxf_tbl_TableStart);
    try {
        for (std::size_t r = 0; r < rows.size(); ++r)
            LoadTableRow(rows[r], style, r == 0, r + 1 == rows.size(), grid);
    } catch (const EQXRTFReadAbandoned&) {
        throw;
    } catch (...) {
        CallTableEvent(qxf_tbl_TableEnd);
        throw;
    }
    CallTableEvent(qxf_tbl_TableEnd);
}

void TQXDocXReader::LoadTableGrid(const TQXXMLNode& node, std::vector<int>& grid)
{
    grid.clear();
    std::int64_t edge = 0;
    for (const TQXXMLNode& child : node.Elements()) {
        if (child.Name() != "w:gridCol")
            continue;
        if (grid.size() >= maxGridColumns)
            break;
        edge = std::clamp<std::int64_t>(edge + GetAttributeInt(child, "w:w", 0), 0, std::numeric_limits<int>::max());
        grid.push_back(int(edge));
    }
}

void TQXDocXReader::LoadTableRow(
    const TQXXMLNode& node, TQXOOXMLTableStyle* tableStyle, bool firstRow, bool lastRow, std::vector<int>& grid)
{
    TQXOOXMLRowProperties& row = *FCurRowPropertiesList.Last();
    row.Reset();
    row.Assign(*FTablePropertiesList.Last(), false);
    TQXRTFTableStyleOverrideTypes overrideTypes;
    if (TQXXMLNode rowNode = FindChildNode(node, "w:trPr", QXOOXML_NS_W)) {
        if (tableStyle) {
            overrideTypes = QXOOXML_GetTableStyleOverrideTypes(FindChildNode(rowNode, "w:cnfStyle", QXOOXML_NS_W));
            for (TQXRTFTableStyleOverrideType type : rowOverrideOrder) {
                if (!overrideTypes.Has(type))
                    continue;
                TQXOOXMLTableStyleItem* item = tableStyle->OOXMLItems().FindOOXMLItem(type, false);
                if (!item)
                    continue;
                AssignSelectedTableProperties(
                    item->DefRowProperties(), row, item->FValidTableProperties, item->FValidTableBorderProperties);
                AssignSelectedRowProperties(item->DefRowProperties(), row, item->FValidRowProperties);
            }
        }
        TOOXMLRowProps rowSet;
        LoadRowProperties(row, rowNode, rowSet);
    }
    // The columns skipped lie within the grid's bound, so that the cells' indexes after them stay small.
    row.FGridBefore = std::clamp(row.FGridBefore, 0, int(maxGridColumns));
    if (row.FGridBefore > 0)
        row.LeftTw = grid[EnsureGrid(grid, row.FGridBefore - 1, row.FWidthBeforeTw / row.FGridBefore)];
    int gridIndex = row.FGridBefore;

    std::vector<TQXXMLNode> cells;
    CollectChildren(node, "w:tc", cells);
    for (std::size_t c = 0; c < cells.size(); ++c)
        LoadTableCell(
            cells[c], gridIndex, tableStyle, overrideTypes, c == 0, c + 1 == cells.size(), firstRow, lastRow, grid);
    // The records of this row are where they were, whatever the cells held.
    FCurRowPropertiesList.Last()->Finalize();
    CallTableEvent(qxf_tbl_RowEnd);
}

void TQXDocXReader::LoadTableCell(const TQXXMLNode& node, int& gridIndex, TQXOOXMLTableStyle* tableStyle,
    TQXRTFTableStyleOverrideTypes rowOverrideTypes, bool firstColumn, bool lastColumn, bool firstRow, bool lastRow,
    std::vector<int>& grid)
{
    TQXOOXMLRowProperties& row = *FCurRowPropertiesList.Last();
    // With cell spacing every cell is an inner one for the borders.
    firstColumn = firstColumn && !row.GetUseSpacing(rtf_side_Left);
    lastColumn = lastColumn && !row.GetUseSpacing(rtf_side_Right);
    firstRow = firstRow && !row.GetUseSpacing(rtf_side_Top);
    lastRow = lastRow && !row.GetUseSpacing(rtf_side_Bottom);
    TQXRTFCellProperties& cell = *row.GetLastCellProp();

    TQXRTFTableStyleOverrideTypes overrideTypes = rowOverrideTypes;
    const TQXXMLNode cellNode = FindChildNode(node, "w:tcPr", QXOOXML_NS_W);
    if (cellNode && tableStyle)
        overrideTypes += QXOOXML_GetTableStyleOverrideTypes(FindChildNode(cellNode, "w:cnfStyle", QXOOXML_NS_W));

    auto applyItem = [&](TQXRTFTableStyleOverrideType type) {
        TQXOOXMLTableStyleItem* item = tableStyle->OOXMLItems().FindOOXMLItem(type, false);
        if (!item)
            return;
        TQXOOXMLDefRowProperties& itemRow = item->DefRowProperties();
        AssignSelectedRowPropertiesToCell(
            itemRow, cell, item->FValidTableBorderProperties, firstColumn, lastColumn, firstRow, lastRow);
        if (TQXRTFCellProperties* itemCell = itemRow.CellProps().Count() > 0 ? itemRow.CellProps().Get(0) : nullptr)
            AssignSelectedCellProperties(*itemCell, cell, item->FValidCellProperties, item->FValidCellBorderProperties);
    };
    if (tableStyle)
        applyItem(rtf_tsot_WholeTable);
    AssignSelectedRowPropertiesToCell(
        row, cell, row.FValidBorderProperties, firstColumn, lastColumn, firstRow, lastRow);
    if (tableStyle)
        for (TQXRTFTableStyleOverrideType type : cellOverrideOrder)
            if (overrideTypes.Has(type))
                applyItem(type);
    if (cellNode) {
        TOOXMLCellProps cellSet;
        TOOXMLBorderProps borderSet;
        LoadCellProperties(cell, cellNode, cellSet, borderSet);
    }
    // A cell covers at least its own column; columns that the grid lacks are made from its width.
    cell.ColSpan = std::clamp(cell.ColSpan, 1, int(maxGridColumns));
    const int colSpan = cell.ColSpan;
    const int columnWidth = cell.BestWidth > 0 ? cell.BestWidth / colSpan : 0;
    cell.RightBoundaryTw = grid[EnsureGrid(grid, gridIndex + colSpan - 1, columnWidth)];

    LoadParagraphs(node, tableStyle, overrideTypes, false);
    CallTableEvent(qxf_tbl_CellEnd);

    gridIndex = std::min(gridIndex + colSpan, int(maxGridColumns));
    TQXOOXMLRowProperties& sameRow = *FCurRowPropertiesList.Last();
    sameRow.CellProps().AddNew();
    sameRow.AssumedLastCell = true;
}

bool TQXDocXReader::CallTableEvent(TQXRTFTableEventKind kind)
{
    if (!OnTable)
        return false;
    bool processed = false;
    OnTable(this, kind, false, processed);
    return processed;
}

} // namespace folian
