// Tables. A read document gives the cells of a row first and the row's definition (left edge, the right
// boundary of each cell, merges, borders, spacing, widths) at its end. Cell content is read into a one-row
// scratch table; at the row end the row is placed on a grid of column boundaries in twips, kept for the
// whole table: a boundary within `QX_TableGridEps` of a known one is that one, a new boundary splits a grid
// column, and the cells of earlier rows that it cuts keep their extent. The table item is made once, when
// the table ends, from that light grid, with the table-wide properties derived from what the rows gave.

#include "formats/rtf/fmxQXRTFImport.h"

#include "document/fmxCQXData.h"
#include "foundation/fmxQXStr.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace folian {

namespace {

/// Added after the last boundary for cells that a row's definition does not cover.
constexpr int DefaultCellWidthTw = 1440;
/// The largest distance of a row or cell edge from the margin that a table keeps (about 186 km).
constexpr std::int64_t MaxEdgeTw = std::int64_t(1) << 28;

bool HasBorder(const TQXRTFParaBorder& border, TQXRTFSide side)
{
    const TQXRTFBorderSide* s = border.FindSide(side);
    return s && s->BorderType != rtf_brdr_None;
}

int BorderWidthEMU(const TQXRTFParaBorder& border, TQXRTFSide side)
{
    return border.FindSide(side)->WidthEMU;
}

/// The colour of the left side, else of the top; and of the right side, else of the bottom; 0 when none.
void GetBorderColors(const TQXRTFParaBorder& border, fw::TAlphaColor& color1, fw::TAlphaColor& color2)
{
    auto color = [&](TQXRTFSide a, TQXRTFSide b) -> fw::TAlphaColor {
        if (HasBorder(border, a))
            return border.FindSide(a)->Color;
        if (HasBorder(border, b))
            return border.FindSide(b)->Color;
        return 0;
    };
    color1 = color(rtf_side_Left, rtf_side_Top);
    color2 = color(rtf_side_Right, rtf_side_Bottom);
}

} // namespace

/// How the bordered sides of a table's rows or of its cells are drawn. Inset and outset sides in the automatic
/// colour (black) are three-dimensional borders in the table's own shading, not black lines.
struct TQXRTFBorderKinds {
    int Sides = 0;
    int Inset = 0;
    int Outset = 0;

    void Count(const TQXRTFParaBorder& border, TQXRTFSide side)
    {
        const TQXRTFBorderSide& s = *border.FindSide(side);
        ++Sides;
        if (s.Color != QXRTFBlack)
            return;
        if (s.BorderType == rtf_brdr_Inset)
            ++Inset;
        else if (s.BorderType == rtf_brdr_Outset)
            ++Outset;
    }
    /// `qxtbLowered` or `qxtbRaised` when every side is an automatic inset or outset one and one kind is
    /// the more frequent; empty otherwise.
    std::optional<TQXTableBorderStyle> Shaded() const
    {
        if (Sides == 0 || Inset + Outset != Sides || Inset == Outset)
            return std::nullopt;
        return Inset > Outset ? qxtbLowered : qxtbRaised;
    }
};

/// One cell of the light grid; the grid holds the index of the covering cell at every position.
struct TQXRTFGridCell {
    int Row = 0;
    int Col = 0;
    int RowSpan = 1;
    int ColSpan = 1;
    /// Row and cell of the scratch tables whose items the cell receives, in order.
    std::vector<std::pair<int, int>> Sources;
    fw::TAlphaColor Color = 0;
    fw::TAlphaColor BorderColor = 0;
    fw::TAlphaColor BorderLightColor = 0;
    TQXHTMLLength BestWidth = 0;
    TQXStyleLength BestHeight = 0;
    bool IgnoreContentHeight = false;
    bool Visible[4] = {true, true, true, true}; ///< Left, top, right, bottom.
    TQXDocRotation Rotation = qxrotNone;
    TQXCellVAlign VAlign = qxcVDefault;
    bool Alive = true;
    bool AnyBorder() const { return Visible[0] || Visible[1] || Visible[2] || Visible[3]; }
};

/// The state of one table being read.
struct TQXRTFTableBuild {
    TQXUnicodeString BookmarkName;
    bool HasBookmark = false;
    std::vector<int> HRules;
    fw::Owned<TQXTableItemInfo> Table;
    fw::Owned<TQXTableItemInfo> LastRow;
    std::vector<TQXRTFGridCell> Cells;
    std::vector<std::vector<int>> Grid;
    /// The scratch table of each finished row, which holds its content until the table is made.
    std::vector<fw::Owned<TQXTableItemInfo>> RowContent;
    std::vector<bool> RowKeepTogether;
    std::vector<bool> RowPageBreakBefore;

    TQXRTFAlignment Alignment = rtf_al_Left;
    bool AlignmentDefined = false;
    int VBorderSpacing1Tw = 0, VBorderSpacing2Tw = 0;
    // Sums over the rows, in 64 bits: a row may give any value that its keyword can hold.
    std::int64_t VSpacingTw = 0, HSpacingTw = 0, CellHPaddingTw = 0, CellVPaddingTw = 0;
    int CellHPaddingCount = 0, CellVPaddingCount = 0;
    int BestWidth = 0;
    std::int64_t BorderWidthEMU = 0, CellBorderWidthEMU = 0;
    int BorderCount = 0, CellBorderCount = 0, CellCount = 0;
    std::array<std::int64_t, 4> OutermostWidthEMU{};
    std::array<int, 4> OutermostCount{};
    bool UseHSpacing = false, UseCellVSpacing = false, UseBorderVSpacing = false, UsePrevBottomSpacing = false;
    bool Word2000 = false, CellFlatBorder = true, FolianSpecial = false, RowFinished = false, IsLastRow = false;
    bool Hidden = true, PageBreakBefore = false;
    TQXRTFBorderKinds RowBorderKinds, CellBorderKinds;

    // Saved context
    TCustomQXData* PrevQXData = nullptr;
    const TQXStyleTemplate* RTFParaStyleTemplate = nullptr;
    TQXStyleTemplate* ParaStyleTemplate = nullptr;
    int ParentRow = -1, ParentCol = -1;

    int Rows() const { return static_cast<int>(Grid.size()); }
    int Cols() const { return std::max(static_cast<int>(HRules.size()) - 1, 0); }

    int NewCell(int row, int col)
    {
        Cells.push_back({});
        Cells.back().Row = row;
        Cells.back().Col = col;
        return static_cast<int>(Cells.size()) - 1;
    }
    /// A cell of its own at each free position of `row` from `from` to `to` - 1, emptied without borders.
    void FillFree(int row, int from, int to)
    {
        for (int c = from; c < to; ++c)
            if (Grid[row][c] < 0) {
                Grid[row][c] = NewCell(row, c);
                HideBorders(Grid[row][c]);
            }
    }
    void HideBorders(int cell)
    {
        TQXRTFGridCell& x = Cells[cell];
        std::fill(std::begin(x.Visible), std::end(x.Visible), false);
        x.Sources.clear();
    }
    /// The cell at (`row`, `col`) grows over the rectangle, taking the content of the cells it covers;
    /// nothing when a cell crosses the rectangle's edge.
    bool MergeRect(int row, int col, int rowSpan, int colSpan)
    {
        const int main = Grid[row][col];
        if (main < 0 || Cells[main].Row != row || Cells[main].Col != col)
            return false;
        for (int r = row; r < row + rowSpan; ++r)
            for (int c = col; c < col + colSpan; ++c) {
                const int x = Grid[r][c];
                if (x < 0 || x == main)
                    continue;
                const TQXRTFGridCell& cell = Cells[x];
                if (cell.Row < row || cell.Col < col || cell.Row + cell.RowSpan > row + rowSpan
                    || cell.Col + cell.ColSpan > col + colSpan)
                    return false;
            }
        for (int r = row; r < row + rowSpan; ++r)
            for (int c = col; c < col + colSpan; ++c) {
                const int x = Grid[r][c];
                if (x >= 0 && x != main && Cells[x].Alive) {
                    Cells[x].Alive = false;
                    auto& sources = Cells[main].Sources;
                    sources.insert(sources.end(), Cells[x].Sources.begin(), Cells[x].Sources.end());
                }
                Grid[r][c] = main;
            }
        Cells[main].RowSpan = rowSpan;
        Cells[main].ColSpan = colSpan;
        return true;
    }
    /// Grid column `col` becomes two; the cells that covered it keep their extent.
    void SplitColumn(int col)
    {
        for (TQXRTFGridCell& cell : Cells) {
            if (!cell.Alive)
                continue;
            if (cell.Col > col)
                ++cell.Col;
            else if (cell.Col + cell.ColSpan > col)
                ++cell.ColSpan;
        }
        for (auto& row : Grid)
            row.insert(row.begin() + col + 1, row[col]);
    }
    /// A new grid column at `col` that no earlier cell covers: the rows before `currentRow` get one
    /// border-less cell spanning them all there.
    int AddFillerColumn(int col, int currentRow)
    {
        for (TQXRTFGridCell& cell : Cells)
            if (cell.Alive && cell.Col >= col)
                ++cell.Col;
        for (auto& row : Grid)
            row.insert(row.begin() + col, -1);
        if (currentRow == 0)
            return -1;
        const int filler = NewCell(0, col);
        HideBorders(filler);
        Cells[filler].RowSpan = currentRow;
        for (int r = 0; r < currentRow; ++r)
            Grid[r][col] = filler;
        return filler;
    }
    int GetIndex(int x) const
    {
        const int n = static_cast<int>(HRules.size());
        for (int i = 0; i < n; ++i) {
            const int d = std::abs(HRules[i] - x);
            if (d == 0)
                return i;
            if (d <= QX_TableGridEps)
                return i + 1 < n && HRules[i + 1] == x ? i + 1 : i;
            if (x < HRules[i])
                return i;
        }
        return n;
    }
    void MakeSideNotOutermost(TQXRTFSide side)
    {
        CellBorderWidthEMU += OutermostWidthEMU[side];
        CellBorderCount += OutermostCount[side];
        OutermostWidthEMU[side] = 0;
        OutermostCount[side] = 0;
    }
};

// The events

void TQXRTFReaderProperties::ReaderTable(
    fw::TObject* /*sender*/, TQXRTFTableEventKind whatHappens, bool forRootTable, bool& processed)
{
    processed = true;
    auto closeInner = [&] {
        if (!forRootTable)
            return;
        // Down to the outermost table of the current note or text box, not of the whole document.
        int bottom = static_cast<int>(SubDataList.size()) - 1;
        while (bottom > static_cast<int>(FHeaderFooterBase) && SubDataList[bottom - 1].Table)
            --bottom;
        while (static_cast<int>(SubDataList.size()) - 1 > bottom && SubDataList.back().Table)
            TableEnd(qxf_tbl_TableForcedEnd);
    };
    switch (whatHappens) {
    case qxf_tbl_TableStart:
        TableStart();
        break;
    case qxf_tbl_CellEnd:
        if (!TopTable())
            return;
        closeInner();
        CellEnd();
        break;
    case qxf_tbl_RowEnd:
        if (!TopTable())
            return;
        closeInner();
        AssignRowProperties();
        RowEnd();
        break;
    case qxf_tbl_TableEnd:
    case qxf_tbl_TableForcedEnd:
    case qxf_tbl_TableLastRowEnd:
        if (!TopTable())
            return;
        if (whatHappens == qxf_tbl_TableEnd && !TopTable()->RowFinished) {
            processed = false;
            return;
        }
        TableEnd(whatHappens);
        break;
    }
}

TQXRTFTableBuild* TQXRTFReaderProperties::TopTable() const
{
    return SubDataList.size() <= FHeaderFooterBase ? nullptr : SubDataList.back().Table.get();
}

void TQXRTFReaderProperties::TableStart()
{
    auto ti = std::make_shared<TQXRTFTableBuild>();
    ti->Table = QXCreateTableItem(CurrentQXData, 0, 0);
    if (PageBreak && PageBreakQXData == CurrentQXData) {
        ti->PageBreakBefore = true;
        PageBreak = false;
        PageBreakQXData = nullptr;
    }
    ti->BookmarkName = std::move(FBookmarkName);
    ti->HasBookmark = FHasBookmark;
    FBookmarkName.clear();
    FHasBookmark = false;
    ti->Table->BeforeLoading(FDocFormat);
    TQXTableItemInfo& t = *ti->Table;
    t.SetColor(qxtcColor, 0);
    t.SetBorderStyle(qxtbRaisedColor);
    t.SetCellBorderStyle(qxtbLoweredColor);
    for (TQXTableColorProperty c :
        {qxtcBorderColor, qxtcBorderLightColor, qxtcCellBorderColor, qxtcCellBorderLightColor})
        t.SetColor(c, 0xFF000000);
    const bool keptOver = LastRowForNewTable != nullptr;
    if (keptOver)
        ti->LastRow = std::move(LastRowForNewTable);
    else {
        ti->LastRow = QXCreateTableItem(CurrentQXData, 1, 1);
        ti->LastRow->BeforeLoading(FDocFormat);
    }
    ti->PrevQXData = CurrentQXData;
    ti->RTFParaStyleTemplate = FRTFParaStyleTemplate;
    ti->ParaStyleTemplate = FParaStyleTemplate;
    ti->ParentRow = CurrentRow;
    ti->ParentCol = CurrentCol;
    CurrentRow = 0;
    CurrentCol = 0;
    TQXTableCellData* first = ti->LastRow->GetCells(0, 0);
    if (!keptOver)
        first->Clear();
    SubDataList.push_back({CurrentQXData, FQXStyle, LastMarkerIndex, -1, std::move(ti)});
    CurrentQXData = first;
}

void TQXRTFReaderProperties::CellEnd()
{
    TQXRTFTableBuild* ti = TopTable();
    if (!Reader->CurCharProps()->Hidden)
        ti->Hidden = false;
    if (ti->IsLastRow) {
        ti->IsLastRow = false;
        TableEnd(qxf_tbl_TableLastRowEnd);
        TableStart();
        ti = TopTable();
    }
    if (CurrentQXData->GetItemCount() == 0) {
        NewReaderText(Reader, {}, rtf_ts_NewPara);
        if (dynamic_cast<TQXRTFReader*>(Reader))
            ReaderUpdateMarker(Reader,
                {rtf_ump_Indents, rtf_ump_FontName, rtf_ump_FontSize, rtf_ump_Color, rtf_ump_Bold, rtf_ump_Italic,
                    rtf_ump_Underline, rtf_ump_StrikeOut});
    }
    ti->RowFinished = false;
    ++CurrentCol;
    TQXTableItemInfo& lastRow = *ti->LastRow;
    if (CurrentCol >= lastRow.GetColCount())
        lastRow.AddCols(1);
    CurrentQXData = lastRow.GetCells(0, CurrentCol);
    CurrentQXData->Clear();
}

void TQXRTFReaderProperties::RowEnd()
{
    TQXRTFTableBuild* ti = TopTable();
    if (!Reader->CurCharProps()->Hidden)
        ti->Hidden = false;
    ti->RowFinished = true;
    ++CurrentRow;
    CurrentCol = 0;
    ti->LastRow = QXCreateTableItem(ti->PrevQXData, 1, 1);
    ti->LastRow->BeforeLoading(FDocFormat);
    ti->IsLastRow = Reader->CurRowProps()->LastRow;
    ti->PageBreakBefore = false;
    CurrentQXData = ti->LastRow->GetCells(0, 0);
    CurrentQXData->Clear();
    // The table takes content from the cells of the finished row that have some; the others, such as the
    // cell opened after the row's last, go now rather than when the table is made.
    if (!ti->RowContent.empty() && ti->RowContent.back()) {
        TQXTableItemInfo& finished = *ti->RowContent.back();
        for (int c = 0; c < finished.GetColCount(); ++c)
            if (const TQXTableCellData* cell = finished.GetCells(0, c); cell && cell->GetItemCount() == 0) {
                // A page break read there stays with no document, as it did while the cell was kept: another
                // cell made later at the same address must not take it.
                if (PageBreakQXData == cell)
                    PageBreakQXData = nullptr;
                finished.TakeCell(0, c);
            }
    }
}

// A row on the grid

namespace {

/// A row definition placed on the table's grid when the row ends; the steps share this state.
struct TQXRTFRowPlacement {
    TQXRTFTableBuild& Build;
    TQXRTFRowProperties& Props;
    TQXTableItemInfo& Table;
    TQXStyle& Style;
    const int Row;
    /// The cells whose content was read.
    const int ReadCells;
    /// The least distance between two boundaries of a row.
    const int Step = static_cast<int>(QX_TableGridEps) + 1;
    /// The cells of the definition, padded to the cells read, with ascending boundaries.
    std::vector<TQXRTFCellProperties> Cells;
    int Left = 0;

    TQXStyleLength Units(std::int64_t tw) const
    {
        return Style.TwipsToUnits(static_cast<int>(std::clamp<std::int64_t>(tw, INT32_MIN / 2, INT32_MAX / 2)));
    }
    void NormalizeCells();
    void StartRow();
    void GatherStatistics();
    bool IsOutermostSide(TQXRTFSide side, int c1, int c2) const;
    void UpdateCellBorderColor(TQXRTFGridCell& cell, const TQXRTFCellProperties& cp);
    /// The cell spans grid columns `c1` to `c2` - 1 and receives the content of read cell `source`.
    void AssignCellProperties(int cellIndex, const TQXRTFCellProperties& cp, int c1, int c2, int source);
    /// The first row, or a row of a table whose grid is empty: its boundaries make the grid.
    void PlaceFirstRow();
    /// The grid column at which the row's first cell starts; a filler covers the columns before it.
    int PlaceLeftEdge();
    /// The row's cells from grid column `k` on.
    void PlaceCells(int k);
    /// A cell merged with the cell above: the cell above grows over it.
    void MergeWithCellAbove(const TQXRTFCellProperties& cp, int k, int i);
};

void TQXRTFRowPlacement::NormalizeCells()
{
    // Boundaries are held to a range in which the steps below cannot overflow.
    auto bounded
        = [](std::int64_t tw) { return static_cast<int>(std::clamp<std::int64_t>(tw, -MaxEdgeTw, MaxEdgeTw)); };
    for (int j = 0; j < Props.CellProps().Count(); ++j) {
        Cells.push_back(*Props.CellProps().Get(j));
        Cells.back().RightBoundaryTw = bounded(Cells.back().RightBoundaryTw);
    }
    Left = bounded(Props.LeftTw);
    if (!Cells.empty() && Left > Cells[0].RightBoundaryTw + QX_TableGridEps)
        Left = Cells[0].RightBoundaryTw - 10;
    while (static_cast<int>(Cells.size()) < ReadCells) {
        Cells.emplace_back();
        Cells.back().RightBoundaryTw = bounded(
            std::int64_t(Cells.size() > 1 ? Cells[Cells.size() - 2].RightBoundaryTw : Left) + DefaultCellWidthTw);
    }
    for (std::size_t j = 0; j < Cells.size(); ++j) {
        const std::int64_t previous = j == 0 ? Left : Cells[j - 1].RightBoundaryTw;
        if (Cells[j].RightBoundaryTw < previous + Step)
            Cells[j].RightBoundaryTw = static_cast<int>(std::min<std::int64_t>(previous + Step, INT32_MAX));
    }
}

void TQXRTFRowPlacement::StartRow()
{
    TQXRTFTableBuild& ti = Build;
    ti.Grid.emplace_back(std::max(ti.Cols(), 0), -1);
    ti.RowContent.push_back(std::move(ti.LastRow));
    ti.RowKeepTogether.push_back(Props.KeepTogether);
    ti.RowPageBreakBefore.push_back(ti.PageBreakBefore);
    if (Props.Heading)
        Table.SetIntegerProperty(qxtipHeadingRowCount, Row + 1);
    if (Row == 0) {
        ti.Alignment = Props.Alignment;
        ti.AlignmentDefined = Props.AlignmentDefined;
    } else
        ti.MakeSideNotOutermost(rtf_side_Bottom);
}

void TQXRTFRowPlacement::GatherStatistics()
{
    TQXRTFTableBuild& ti = Build;
    TQXRTFRowProperties& rp = Props;
    // Spacing
    TQXBooleanRect sides;
    sides.Assign(Table.VisibleBorders());
    if (rp.GetUseSpacing(rtf_side_Top)) {
        if (Row == 0) {
            ti.VBorderSpacing1Tw = rp.GetSpacingTw(rtf_side_Top);
            ti.UseBorderVSpacing = true;
            sides.Top = HasBorder(rp.Border(), rtf_side_Top);
            sides.Left = HasBorder(rp.Border(), rtf_side_Left);
            sides.Right = HasBorder(rp.Border(), rtf_side_Right);
        } else
            ti.VSpacingTw += rp.GetSpacingTw(rtf_side_Top);
    }
    sides.Bottom = HasBorder(rp.Border(), rtf_side_Bottom);
    Table.SetVisibleBorders(&sides);
    ti.VSpacingTw += ti.VBorderSpacing2Tw;
    auto usesNonNegative = [&](TQXRTFSide side) { return rp.GetUseSpacing(side) && rp.GetSpacingTw(side) >= 0; };
    if (usesNonNegative(rtf_side_Left) || usesNonNegative(rtf_side_Right))
        ti.UseHSpacing = true;
    if (Row > 0 && (usesNonNegative(rtf_side_Top) || ti.UsePrevBottomSpacing))
        ti.UseCellVSpacing = true;
    ti.UsePrevBottomSpacing = usesNonNegative(rtf_side_Bottom);
    for (TQXRTFSide side : {rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom})
        if (rp.GetSpacingTw(side) < 0)
            rp.SetUseSpacing(side, false);
    if (rp.GetUseSpacing(rtf_side_Bottom))
        ti.VBorderSpacing2Tw = rp.GetSpacingTw(rtf_side_Bottom);
    for (TQXRTFSide side : {rtf_side_Left, rtf_side_Right}) {
        if (rp.GetUseSpacing(side))
            ti.HSpacingTw += rp.GetSpacingTw(side);
        else if (rp.GetUsePadding(side))
            ti.HSpacingTw += std::int64_t{rp.GapHTw} - rp.GetPaddingTw(side);
    }
    // Borders and padding
    for (TQXRTFSide side : {rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom}) {
        if (HasBorder(rp.Border(), side)) {
            ti.RowBorderKinds.Count(rp.Border(), side);
            ti.BorderWidthEMU += BorderWidthEMU(rp.Border(), side);
            ++ti.BorderCount;
        }
        const int padding = rp.GetUsePadding(side) ? rp.GetPaddingTw(side) : 0;
        if (side == rtf_side_Left || side == rtf_side_Right) {
            ti.CellHPaddingTw += padding;
            ++ti.CellHPaddingCount;
        } else {
            ti.CellVPaddingTw += padding;
            ++ti.CellVPaddingCount;
        }
    }
    // Width, autofit and border colours
    if (rp.FolianSpecial) {
        ti.BestWidth = rp.BestWidth;
        ti.FolianSpecial = true;
    } else if ((ti.BestWidth <= 0 && rp.BestWidth < ti.BestWidth) || (ti.BestWidth >= 0 && rp.BestWidth > ti.BestWidth))
        ti.BestWidth = rp.BestWidth;
    if (rp.AutoFit && FolianLoadAutoFitFromRTF)
        Table.SetOptions(Table.Options() + qxtoRTFAllowAutofit);
    fw::TAlphaColor color1 = 0, color2 = 0;
    GetBorderColors(rp.Border(), color1, color2);
    if (color1)
        Table.SetColor(qxtcBorderLightColor, color1);
    if (color2)
        Table.SetColor(qxtcBorderColor, color2);
}

bool TQXRTFRowPlacement::IsOutermostSide(TQXRTFSide side, int c1, int c2) const
{
    switch (side) {
    case rtf_side_Left:
        return c1 == 0;
    case rtf_side_Top:
        return Row == 0;
    case rtf_side_Right:
        return c2 == Build.Cols();
    default:
        return true; // until a later row makes it an inner one
    }
}

void TQXRTFRowPlacement::UpdateCellBorderColor(TQXRTFGridCell& cell, const TQXRTFCellProperties& cp)
{
    fw::TAlphaColor a = 0, b = 0;
    GetBorderColors(cp.Border(), a, b);
    cell.BorderColor = a;
    cell.BorderLightColor = b;
    if (a != b && a != 0 && b != 0)
        Build.CellFlatBorder = false;
}

void TQXRTFRowPlacement::AssignCellProperties(int cellIndex, const TQXRTFCellProperties& cp, int c1, int c2, int source)
{
    TQXRTFTableBuild& ti = Build;
    TQXRTFGridCell& cell = ti.Cells[cellIndex];
    ++ti.CellCount;
    cell.Color = cp.Color;
    if (ti.FolianSpecial || Props.FolianSpecial)
        cell.BestHeight = Units(cp.BestHeightTw);
    else if (Props.HeightTw > 0)
        cell.BestHeight = Units(Props.HeightTw);
    cell.IgnoreContentHeight = Props.ExactHeight;
    for (TQXRTFSide side : {rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom}) {
        const bool has = HasBorder(cp.Border(), side);
        cell.Visible[side] = has;
        if (!has)
            continue;
        ti.CellBorderKinds.Count(cp.Border(), side);
        if (IsOutermostSide(side, c1, c2)) {
            ti.OutermostWidthEMU[side] += BorderWidthEMU(cp.Border(), side);
            ++ti.OutermostCount[side];
        } else {
            ti.CellBorderWidthEMU += BorderWidthEMU(cp.Border(), side);
            ++ti.CellBorderCount;
        }
    }
    UpdateCellBorderColor(cell, cp);
    if (Props.FolianSpecial)
        cell.BestWidth = cp.BestWidth > 0 ? Units(cp.BestWidth) : cp.BestWidth;
    else {
        if (cp.BestWidth != 0)
            ti.Word2000 = true;
        if (ti.Word2000)
            cell.BestWidth = cp.BestWidth > 0 ? Units(cp.BestWidth) : cp.BestWidth / 50;
        else
            cell.BestWidth = Units(std::int64_t(ti.HRules[c2]) - ti.HRules[c1]);
    }
    if (cp.TextFlow == rtf_ctf_TopDown)
        cell.Rotation = qxrot90;
    else if (cp.TextFlow == rtf_ctf_BottomUp)
        cell.Rotation = qxrot270;
    cell.VAlign = cp.VAlign == rtf_val_Top ? qxcTop : cp.VAlign == rtf_val_Bottom ? qxcBottom : qxcMiddle;
    cell.Sources.clear();
    if (source < ReadCells)
        cell.Sources.emplace_back(Row, source);
}

void TQXRTFRowPlacement::PlaceFirstRow()
{
    TQXRTFTableBuild& ti = Build;
    ti.HRules.clear();
    ti.HRules.push_back(Left);
    for (const auto& cp : Cells)
        ti.HRules.push_back(cp.RightBoundaryTw);
    if (Row == 0)
        Table.SetColor(qxtcColor, Props.Color);
    for (auto& r : ti.Grid)
        r.assign(ti.Cols(), -1);
    for (int r = 0; r <= Row; ++r)
        ti.FillFree(r, 0, ti.Cols());
    for (int j = 0; j < static_cast<int>(Cells.size()); ++j) {
        if (Cells[j].HMerge == rtf_cm_Merged && j > 0) {
            const int m = ti.Grid[Row][j - 1];
            ti.MergeRect(ti.Cells[m].Row, ti.Cells[m].Col, ti.Cells[m].RowSpan, j - ti.Cells[m].Col + 1);
        }
        const int x = ti.Grid[Row][j];
        if (ti.Cells[x].Col == j && ti.Cells[x].Row == Row)
            AssignCellProperties(x, Cells[j], j, j + 1, j);
    }
}

int TQXRTFRowPlacement::PlaceLeftEdge()
{
    TQXRTFTableBuild& ti = Build;
    const int x = Left;
    const int i = ti.GetIndex(x);
    int k = 0;
    if (i == 0) {
        if (std::abs(x - ti.HRules[0]) > QX_TableGridEps) {
            ti.MakeSideNotOutermost(rtf_side_Left);
            ti.HRules.insert(ti.HRules.begin(), x);
            ti.AddFillerColumn(0, Row);
        }
    } else if (i == static_cast<int>(ti.HRules.size())) {
        ti.MakeSideNotOutermost(rtf_side_Right);
        ti.HRules.push_back(x);
        ti.AddFillerColumn(ti.Cols() - 1, Row);
        k = ti.Cols();
    } else {
        if (std::abs(x - ti.HRules[i]) > QX_TableGridEps) {
            ti.HRules.insert(ti.HRules.begin() + i, x);
            ti.SplitColumn(i - 1);
        }
        k = i;
    }
    if (k > 0) {
        ti.FillFree(Row, 0, k);
        const int filler = ti.Grid[Row][0];
        ti.MergeRect(Row, 0, 1, k);
        ti.Cells[filler].BestWidth = Units(std::int64_t(ti.HRules[k]) - ti.HRules[0]
            - (i == static_cast<int>(ti.HRules.size()) - 1 && k == ti.Cols() ? 2 * Props.GapHTw : 0));
    }
    return k;
}

void TQXRTFRowPlacement::MergeWithCellAbove(const TQXRTFCellProperties& cp, int k, int i)
{
    TQXRTFTableBuild& ti = Build;
    const int mi = ti.Grid[Row - 1][k];
    TQXRTFGridCell& m = ti.Cells[mi];
    const int colSpan = std::max(i - m.Col, m.ColSpan);
    if (!ti.FolianSpecial)
        m.BestHeight += Units(Props.HeightTw);
    if (!ti.MergeRect(m.Row, m.Col, Row - m.Row + 1, colSpan))
        return;
    // The merged cell's bottom border is the bottom border of the cell above now.
    if (HasBorder(cp.Border(), rtf_side_Bottom)) {
        ti.CellBorderKinds.Count(cp.Border(), rtf_side_Bottom);
        ti.OutermostWidthEMU[rtf_side_Bottom] += BorderWidthEMU(cp.Border(), rtf_side_Bottom);
        ++ti.OutermostCount[rtf_side_Bottom];
    }
    ti.Cells[mi].Visible[3] = HasBorder(cp.Border(), rtf_side_Bottom);
}

void TQXRTFRowPlacement::PlaceCells(int k)
{
    TQXRTFTableBuild& ti = Build;
    const int n = static_cast<int>(Cells.size());
    for (int j = 0; j < n; ++j) {
        const TQXRTFCellProperties& cp = Cells[j];
        int x = cp.RightBoundaryTw;
        if (cp.HMerge == rtf_cm_First && j + 1 < n) {
            if (k + 1 < static_cast<int>(ti.HRules.size()))
                x = std::min(ti.HRules[k + 1], Cells[j + 1].RightBoundaryTw);
            else
                x = Cells[j + 1].RightBoundaryTw;
            x = std::max(x, (k < static_cast<int>(ti.HRules.size()) ? ti.HRules[k] : Left) + Step);
        }
        const int i = ti.GetIndex(x);
        if (i == static_cast<int>(ti.HRules.size())) {
            ti.HRules.push_back(x);
            const int filler = ti.AddFillerColumn(ti.Cols() - 1, Row);
            if (filler >= 0)
                ti.Cells[filler].BestWidth = Units(std::int64_t(ti.HRules[i]) - ti.HRules[i - 1]);
        } else if (std::abs(x - ti.HRules[i]) > QX_TableGridEps) {
            ti.HRules.insert(ti.HRules.begin() + i, x);
            ti.SplitColumn(i - 1);
        }
        if (i <= k) // the boundary fell on a column already placed
            continue;
        ti.FillFree(Row, k, i);
        const int placed = ti.Grid[Row][k];
        if (ti.Cells[placed].Row == Row && ti.Cells[placed].Col == k) {
            std::fill(std::begin(ti.Cells[placed].Visible), std::end(ti.Cells[placed].Visible), true);
            ti.MergeRect(Row, k, 1, i - k);
        }
        if (k > 0 && cp.HMerge == rtf_cm_Merged) {
            const TQXRTFGridCell& m = ti.Cells[ti.Grid[Row][k - 1]];
            ti.MergeRect(m.Row, m.Col, m.RowSpan, i - m.Col);
        }
        if (cp.VMerge == rtf_cm_Merged && Row > 0)
            MergeWithCellAbove(cp, k, i);
        const int now = ti.Grid[Row][k];
        if (ti.Cells[now].Row == Row && ti.Cells[now].Col == k)
            AssignCellProperties(now, cp, k, i, j);
        else if (j < ReadCells) // content of a merged cell goes to the cell that covers it
            ti.Cells[now].Sources.emplace_back(Row, j);
        k = i;
    }
    ti.FillFree(Row, k, ti.Cols());
}

} // namespace

void TQXRTFReaderProperties::AssignRowProperties()
{
    TQXRTFTableBuild& ti = *TopTable();
    const int read = CurrentCol + (CurrentQXData->GetItemCount() > 0 ? 1 : 0);
    TQXRTFRowPlacement placement{ti, *Reader->CurRowProps(), *ti.Table, *FQXStyle, CurrentRow, read};
    placement.NormalizeCells();
    placement.StartRow();
    placement.GatherStatistics();
    if (CurrentRow == 0 || ti.HRules.empty())
        placement.PlaceFirstRow();
    else
        placement.PlaceCells(placement.PlaceLeftEdge());
}

// The end of a table

namespace {

// One cell border colour for the table when the bordered cells agree.
void SettleCellBorderColor(TQXRTFTableBuild& ti)
{
    TQXTableItemInfo& t = *ti.Table;
    fw::TAlphaColor common = 0, commonLight = 0;
    bool same = true, sameLight = true;
    for (const TQXRTFGridCell& c : ti.Cells) {
        if (!c.Alive || !c.AnyBorder())
            continue;
        if (c.BorderColor) {
            if (common && common != c.BorderColor)
                same = false;
            common = c.BorderColor;
        }
        if (c.BorderLightColor) {
            if (commonLight && commonLight != c.BorderLightColor)
                sameLight = false;
            commonLight = c.BorderLightColor;
        }
    }
    const bool ok = ti.CellFlatBorder ? same && common : same && sameLight && common && commonLight;
    if (ok) {
        t.SetColor(qxtcCellBorderColor, common);
        if (!ti.CellFlatBorder)
            t.SetColor(qxtcCellBorderLightColor, commonLight);
        for (TQXRTFGridCell& c : ti.Cells)
            if (c.Alive && c.AnyBorder())
                c.BorderColor = c.BorderLightColor = 0;
    }
}

// The widths of the table's and the cells' borders and the spacings, from the averages of what the rows gave.
void SettleBordersAndSpacing(TQXRTFTableBuild& ti, TQXStyle& style)
{
    TQXTableItemInfo& t = *ti.Table;
    auto twips = [&](double tw) { return style.TwipsToUnits(fw::Round(tw)); };
    auto emu = [&](double v) { return style.EMUToUnits(fw::Round(v)); };
    const int rows = ti.Rows();
    const int cols = ti.Cols();
    auto averageBorder = [&](std::int64_t sum, int count) -> TQXStyleLength {
        if (count <= 0)
            return 0;
        const double average = double(sum) / count;
        TQXStyleLength w = emu(average);
        if (w == 0 && style.Units() == qxstuPixels && average >= 3175)
            w = 1;
        return w;
    };
    t.SetCellBorderWidth(averageBorder(ti.CellBorderWidthEMU, ti.CellBorderCount));
    t.SetBorderWidth(averageBorder(ti.BorderWidthEMU, ti.BorderCount));
    ti.UseBorderVSpacing = ti.UseBorderVSpacing || ti.UsePrevBottomSpacing;
    if (ti.UseCellVSpacing && rows > 1)
        t.SetCellVSpacing(twips(double(ti.VSpacingTw) / (rows - 1)));
    else
        t.SetCellVSpacing(-t.CellBorderWidth());

    std::int64_t tbSum = 0;
    int tbCount = 0;
    if (ti.UseBorderVSpacing)
        t.SetBorderVSpacing(twips(double(ti.VBorderSpacing1Tw) + ti.VBorderSpacing2Tw));
    else {
        t.SetBorderWidth(0);
        t.SetBorderVSpacing(0);
        tbSum = ti.OutermostWidthEMU[rtf_side_Top] + ti.OutermostWidthEMU[rtf_side_Bottom];
        tbCount = ti.OutermostCount[rtf_side_Top] + ti.OutermostCount[rtf_side_Bottom];
        if (tbCount >= 1)
            t.SetBorderWidth(emu(double(tbSum) / tbCount) - t.CellBorderWidth());
    }
    if (ti.UseHSpacing) {
        t.SetCellHSpacing(rows ? twips(double(ti.HSpacingTw) / rows) : 0);
        t.SetBorderHSpacing(t.CellHSpacing());
    } else {
        t.SetCellHSpacing(-t.CellBorderWidth());
        t.SetBorderHSpacing(0);
        t.SetBorderVSpacing(0);
        const int count = tbCount + ti.OutermostCount[rtf_side_Left] + ti.OutermostCount[rtf_side_Right];
        if (count > 0)
            t.SetBorderWidth(
                emu(double(tbSum + ti.OutermostWidthEMU[rtf_side_Left] + ti.OutermostWidthEMU[rtf_side_Right]) / count)
                - t.CellBorderWidth());
    }
    const int outerCount
        = tbCount + (ti.UseHSpacing ? 0 : ti.OutermostCount[rtf_side_Left] + ti.OutermostCount[rtf_side_Right]);
    if (outerCount > 0) {
        const int all = ti.OutermostCount[0] + ti.OutermostCount[1] + ti.OutermostCount[2] + ti.OutermostCount[3];
        if (t.CellBorderWidth() != 0 || (all >= 2 * (rows + cols) && !(rows == 1 && cols == 1))) {
            auto exceeds = [&](TQXRTFSide side) {
                return ti.OutermostCount[side] > 0
                    && emu(double(ti.OutermostWidthEMU[side]) / ti.OutermostCount[side]) > t.CellBorderWidth();
            };
            TQXBooleanRect v;
            v.Left = exceeds(rtf_side_Left);
            v.Top = exceeds(rtf_side_Top);
            v.Right = exceeds(rtf_side_Right);
            v.Bottom = exceeds(rtf_side_Bottom);
            t.SetVisibleBorders(&v);
        } else {
            t.SetCellBorderWidth(t.BorderWidth());
            t.SetBorderWidth(0);
        }
    }
}

// Preferred cell widths are content widths: the borders, paddings and spacing around a cell come off them.
void ToContentWidths(TQXRTFTableBuild& ti)
{
    TQXTableItemInfo& t = *ti.Table;
    const int cols = ti.Cols();
    double w2 = 2.0 * (double(t.CellBorderWidth()) + t.CellHPadding());
    if (t.CellHSpacing() < 0)
        w2 -= t.CellBorderWidth();
    if (t.CellHSpacing() > 0 && !ti.Word2000)
        w2 += t.CellHSpacing();
    double w1 = w2;
    if (!ti.Word2000 && t.CellHSpacing() > 0)
        w1 += cols > 1 ? t.CellHSpacing() / 2.0 : t.CellHSpacing();
    if (!ti.FolianSpecial)
        for (TQXRTFGridCell& c : ti.Cells)
            if (c.Alive && c.BestWidth > 0) {
                const double less = c.Col == 0 || c.Col + c.ColSpan >= cols ? w1 : w2;
                c.BestWidth = std::max<TQXHTMLLength>(static_cast<TQXHTMLLength>(std::llround(c.BestWidth - less)), 1);
            }
    if (t.BestWidth() > 0 && ti.BestWidth > 0 && !ti.FolianSpecial) {
        std::int64_t width = t.BestWidth() + 2 * std::int64_t(t.CellBorderWidth());
        if (t.CellHSpacing() < 0)
            width += std::int64_t(ti.HRules.size()) * t.CellHSpacing();
        t.SetBestWidth(static_cast<TQXHTMLLength>(std::max<std::int64_t>(width, 1)));
    }
}

} // namespace

void TQXRTFReaderProperties::FinalizeTable(TQXRTFTableBuild& ti)
{
    TQXTableItemInfo& t = *ti.Table;
    TQXStyle& style = *FQXStyle;
    auto twips = [&](double tw) { return style.TwipsToUnits(fw::Round(tw)); };

    if (ti.CellFlatBorder)
        t.SetCellBorderStyle(qxtbColor);
    if (t.GetColor(qxtcBorderColor) == t.GetColor(qxtcBorderLightColor))
        t.SetBorderStyle(qxtbColor);
    // A frame that no row names comes from the outer cells' sides, and is drawn as they are.
    const TQXRTFBorderKinds& frameKinds = ti.RowBorderKinds.Sides > 0 ? ti.RowBorderKinds : ti.CellBorderKinds;
    if (auto shaded = frameKinds.Shaded())
        t.SetBorderStyle(*shaded);
    if (auto shaded = ti.CellBorderKinds.Shaded())
        t.SetCellBorderStyle(*shaded);

    SettleCellBorderColor(ti);

    if (FUseSingleCellPadding) {
        const int count = ti.CellHPaddingCount + ti.CellVPaddingCount;
        t.SetCellPadding(count ? twips(double(ti.CellHPaddingTw + ti.CellVPaddingTw) / count) : 0);
    } else {
        t.SetCellHPadding(ti.CellHPaddingCount ? twips(double(ti.CellHPaddingTw) / ti.CellHPaddingCount) : 0);
        t.SetCellVPadding(ti.CellVPaddingCount ? twips(double(ti.CellVPaddingTw) / ti.CellVPaddingCount) : 0);
    }

    if (ti.FolianSpecial)
        t.SetBestWidth(ti.BestWidth > 0 ? style.TwipsToUnits(ti.BestWidth) : ti.BestWidth);
    else if (ti.BestWidth > 0)
        t.SetBestWidth(style.TwipsToUnits(ti.BestWidth));
    else if (ti.BestWidth < 0)
        t.SetBestWidth(ti.BestWidth / 50);
    else if (ExplicitTableWidth && !ti.HRules.empty())
        t.SetBestWidth(style.TwipsToUnits(ti.HRules.back() - ti.HRules.front()));
    else
        t.SetBestWidth(0);

    SettleBordersAndSpacing(ti, style);
    ToContentWidths(ti);
    if (FAutoHideTableGridLines)
        t.SetOptions(t.Options() + qxtoHideGridLines);
}

/// Rows and columns in which no cell starts are dropped; the cells that cover them shrink.
void DeleteEmptyLines(TQXRTFTableBuild& ti)
{
    for (int r = ti.Rows() - 1; r >= 0; --r) {
        bool starts = false;
        for (int x : ti.Grid[r])
            starts = starts || ti.Cells[x].Row == r;
        if (starts)
            continue;
        for (TQXRTFGridCell& c : ti.Cells)
            if (c.Alive && c.Row < r && c.Row + c.RowSpan > r)
                --c.RowSpan;
            else if (c.Alive && c.Row > r)
                --c.Row;
        ti.Grid.erase(ti.Grid.begin() + r);
        ti.RowKeepTogether.erase(ti.RowKeepTogether.begin() + r);
        ti.RowPageBreakBefore.erase(ti.RowPageBreakBefore.begin() + r);
    }
    for (int col = ti.Cols() - 1; col >= 0 && ti.Rows() > 0; --col) {
        bool starts = false;
        for (const auto& row : ti.Grid)
            starts = starts || ti.Cells[row[col]].Col == col;
        if (starts)
            continue;
        for (TQXRTFGridCell& c : ti.Cells)
            if (c.Alive && c.Col < col && c.Col + c.ColSpan > col)
                --c.ColSpan;
            else if (c.Alive && c.Col > col)
                --c.Col;
        for (auto& row : ti.Grid)
            row.erase(row.begin() + col);
        ti.HRules.erase(ti.HRules.begin() + col + 1);
    }
}

void TQXRTFReaderProperties::BuildTable(TQXRTFTableBuild& ti, int emptyStyleNo, int emptyParaNo)
{
    DeleteEmptyLines(ti);
    TQXTableItemInfo& t = *ti.Table;
    const int rows = ti.Rows(), cols = rows > 0 ? ti.Cols() : 0;
    // The grid takes over the scratch cells instead of copying them, so that no content is held twice.
    t.ResetEmptyGrid(rows, cols);
    for (int r = 0; r < rows; ++r) {
        t.SetRowKeepTogether(ti.RowKeepTogether[r], r);
        t.SetRowPageBreakBefore(ti.RowPageBreakBefore[r], r);
    }
    auto at = [cols](int r, int c) { return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + c; };
    std::vector<bool> covered(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const int x = ti.Grid[r][c];
            const TQXRTFGridCell& g = ti.Cells[x];
            if (g.Row != r || g.Col != c)
                continue; // covered by the cell that starts above or to the left, which came first
            if (g.RowSpan < 1 || g.ColSpan < 1 || r + g.RowSpan > rows || c + g.ColSpan > cols)
                throw EFolianError(errInvalidIndex);
            for (int rr = r; rr < r + g.RowSpan; ++rr)
                for (int cc = c; cc < c + g.ColSpan; ++cc) {
                    if (covered[at(rr, cc)])
                        throw EFolianError(errInvalidIndex);
                    covered[at(rr, cc)] = true;
                }
            // The first source with content becomes the cell; the content of the others follows it.
            fw::Owned<TQXTableCellData> taken;
            std::size_t next = 0;
            if (!g.Sources.empty()) {
                auto [sourceRow, sourceCell] = g.Sources.front();
                TQXTableItemInfo& content = *ti.RowContent[sourceRow];
                if (sourceCell < content.GetColCount())
                    if (TQXTableCellData* from = content.GetCells(0, sourceCell); from && from->GetItemCount() > 0) {
                        taken = content.TakeCell(0, sourceCell);
                        next = 1;
                    }
            }
            TQXTableCellData* cell = t.PlaceCell(r, c, g.RowSpan, g.ColSpan, std::move(taken));
            cell->FColor = g.Color;
            cell->FBorderColor = g.BorderColor;
            cell->FBorderLightColor = g.BorderLightColor;
            cell->FBestWidth = g.BestWidth;
            cell->FBestHeight = g.BestHeight;
            cell->FIgnoreContentHeight = g.IgnoreContentHeight;
            cell->FRotation = g.Rotation;
            cell->FVAlign = g.VAlign;
            cell->FVisibleBorders->Left = g.Visible[0];
            cell->FVisibleBorders->Top = g.Visible[1];
            cell->FVisibleBorders->Right = g.Visible[2];
            cell->FVisibleBorders->Bottom = g.Visible[3];
            if (next == 0)
                cell->Clear();
            for (; next < g.Sources.size(); ++next) {
                auto [sourceRow, sourceCell] = g.Sources[next];
                TQXTableItemInfo& content = *ti.RowContent[sourceRow];
                if (sourceCell < content.GetColCount())
                    if (TQXTableCellData* from = content.GetCells(0, sourceCell); from && from->GetItemCount() > 0)
                        cell->DrainFrom(from);
            }
            if (cell->GetItemCount() == 0)
                cell->AddNLW(u"", emptyStyleNo, emptyParaNo, {}, false);
        }
    // A position that no cell covers keeps a new cell of its own.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (!covered[at(r, c)])
                t.PlaceCell(r, c, 1, 1, nullptr);
}

void TQXRTFReaderProperties::TableEnd(TQXRTFTableEventKind kind)
{
    std::shared_ptr<TQXRTFTableBuild> hold = SubDataList.back().Table;
    TQXRTFTableBuild& ti = *hold;
    const int emptyPara = GetEmptyParaNo(qxaLeft, 0);
    const int emptyStyle = GetEmptyStyleNo(emptyPara);
    if (!ti.HRules.empty())
        FinalizeTable(ti);

    const bool cellPageBreak = PageBreak && PageBreakQXData == CurrentQXData;
    CurrentQXData = ti.PrevQXData;
    FRTFParaStyleTemplate = ti.RTFParaStyleTemplate;
    FParaStyleTemplate = ti.ParaStyleTemplate;
    CurrentRow = ti.ParentRow;
    CurrentCol = ti.ParentCol;
    const TSubData context = SubDataList.back();
    FQXStyle = context.Style;
    LastMarkerIndex = context.LastMarkerIndex;
    if (cellPageBreak)
        PageBreakQXData = CurrentQXData;
    const bool savedPageBreak = PageBreak;
    TCustomQXData* savedPageBreakData = PageBreakQXData;
    PageBreak = false;
    PageBreakQXData = nullptr;
    TQXUnicodeString savedBookmark = std::move(FBookmarkName);
    const bool savedHasBookmark = FHasBookmark;
    FBookmarkName = ti.BookmarkName;
    FHasBookmark = ti.HasBookmark;

    auto restore = [&] {
        SubDataList.pop_back();
        PageBreak = savedPageBreak;
        PageBreakQXData = savedPageBreakData;
        FBookmarkName = std::move(savedBookmark);
        FHasBookmark = savedHasBookmark;
    };
    try {
        if (!ti.HRules.empty()) {
            const TQXAlignment alignment = !ti.AlignmentDefined ? qxaLeft
                : ti.Alignment == rtf_al_Right                  ? qxaRight
                : ti.Alignment == rtf_al_Center                 ? qxaCenter
                                                                : qxaLeft;
            BuildTable(ti, emptyStyle, emptyPara);
            ti.Table->ParaNo = GetEmptyParaNo(alignment, ti.HRules[0]);
        }
        if (ti.Rows() > 0 && ti.Cols() > 0) {
            ti.Table->Hidden = ti.Hidden;
            TQXUnicodeString text;
            InsertItem(text, std::move(ti.Table), rtf_ts_NewPara);
        } else
            ti.Table.reset();
        FBookmarkName.clear();
        FHasBookmark = false;

        if (kind == qxf_tbl_TableLastRowEnd)
            LastRowForNewTable = std::move(ti.LastRow);
        else if (!ti.RowFinished && ti.LastRow)
            RescueUnfinishedRow(*ti.LastRow);
    } catch (const EQXRTFReadAbandoned&) {
        throw;
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TQXRTFReaderProperties::RescueUnfinishedRow(TQXTableItemInfo& lastRow)
{
    IgnoreLists = true;
    fw::ScopeGuard after([this] {
        IgnoreLists = FParaStyleMode != qxrsAddIfNeeded;
        LastMarkerIndex = -1;
        LastNoteRefIndex = -1;
        NextNoteFormatString.clear();
    });
    try {
        for (int c = 0; c < lastRow.GetColCount(); ++c)
            if (TQXTableCellData* cell = lastRow.GetCells(0, c))
                RescueCellItems(*cell);
    } catch (const EQXRTFReadAbandoned&) {
        after.Dismiss(); // this importer is gone
        throw;
    }
}

void TQXRTFReaderProperties::RescueCellItems(TCustomQXData& cell)
{
    // Placed as every other item is, so that an insertion counts them and the first one may join the
    // paragraph at the insertion point. Each cell begins a paragraph.
    for (int i = 0; i < cell.GetItemCount(); ++i) {
        const TCustomQXItemInfo& source = *cell.GetItem(i);
        // A copy of a table would not carry its cells: a table in the row gives the text of its cells.
        if (const auto* table = dynamic_cast<const TQXTableItemInfo*>(&source)) {
            for (int r = 0; r < table->GetRowCount(); ++r)
                for (int c = 0; c < table->GetColCount(); ++c)
                    if (TQXTableCellData* nested = table->GetCells(r, c))
                        RescueCellItems(*nested);
            continue;
        }
        auto copy = QX_DuplicateItem(source, CurrentQXData, true);
        if (!copy->GetBoolValue(qxbpValid)) {
            fw::Owned<TQXCPInfo> carried(copy->Checkpoint);
            copy->Checkpoint = nullptr;
            continue;
        }
        const TQXRTFPosition position = i == 0 || (!source.GetSameAsPrev() && !source.GetBR()) ? rtf_ts_NewPara
            : source.GetBR()                                                                   ? rtf_ts_NewLine
                                                                                               : rtf_ts_ContinuePara;
        TQXUnicodeString text = cell.GetItemTextW(i);
        InsertItem(text, std::move(copy), position);
    }
}

void TQXRTFReaderProperties::CellContentAdded(bool first)
{
    TQXRTFTableBuild* ti = TopTable();
    if (!ti || !dynamic_cast<TQXTableCellData*>(CurrentQXData))
        return;
    if (first && CurrentCol == 0 && Reader->CurParaProps()->PageBreakBefore)
        ti->PageBreakBefore = true;
    ti->RowFinished = false;
}

} // namespace folian
