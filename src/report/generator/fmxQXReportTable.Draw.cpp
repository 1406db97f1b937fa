// What a report table draws beyond an ordinary table: on screen, while its document highlights rules, the
// tinted bands of its rules, its cross-tab header and its cells with queries; everywhere, the diagrams of
// its cells, all of one diagram at the size of its smallest cell. Sizes are found once per layout and page
// split; a diagram whose size is not current is not drawn.

#include "report/generator/fmxQXReportTable.h"

#include "document/fmxCQXData.h"
#include "formats/html/fmxQXHtmlSaving.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "printing/fmxQXTablePrint.h"
#include "viewer/fmxFolian.h"
#include "viewer/fmxQXSVGPathDocObject.h"

#include "printing/fmxPtQXData.Rect.h"

#include "framework/drawing/fwBitmap.h"

#include <algorithm>

namespace tabulon {

using folian::TQXFMXCanvas;
using folian::TQXGraphicInterface;
using folian::TQXScreenAndDevice;
using folian::TQXTableItemFormattingInfo;
using visuals::TQXReportCustomValueVisualizer;

namespace {

/// Markers are tinted at 20 percent.
std::uint8_t MarkerOpacity()
{
    // The argument counts thousandths of a percent.
    return folian::GetPhysicalOpacity(20000);
}

/// The viewer that shows the table's document, through the root of the document tree; null for none.
folian::TCustomFolian* RootViewer(folian::TCustomQXData* qxData)
{
    folian::TCustomQXData* root = qxData ? qxData->GetAbsoluteRootData() : nullptr;
    // The cast also gives null when the parent control is not a viewer, so callers must expect
    // null even with a document.
    return root ? dynamic_cast<folian::TCustomFolian*>(root->GetParentControl()) : nullptr;
}

/// The named paths of the document, when the diagram needs them.
const folian::TQXSVGPathCollection* PathsFor(
    const TQXReportCustomValueVisualizer& visualizer, folian::TCustomQXData* qxData)
{
    // Diagrams without named paths are spared the walk to the viewer.
    if (!visualizer.NeedsSVGPath())
        return nullptr;
    folian::TCustomFolian* viewer = RootViewer(qxData);
    return viewer ? folian::GetSVGCollectionFromDocObject(viewer) : nullptr;
}

} // namespace

// --- Markers

namespace {

/// One marker pass over the rows drawn.
struct MarkerPass {
    // DrawExtra fills the members with a brace list in this order, so moving or adding one means
    // changing that list too. The references are valid only during that call.
    TQXReportTableItemInfo& Table;
    TQXFMXCanvas& Canvas;
    TQXGraphicInterface& Gi;
    const TQXTableItemFormattingInfo& Fmt;
    // The table's origin on the canvas, added to the layout's column and row starts.
    float X = 0;
    float Y = 0;
    // The rows being drawn, both ends included.
    int FirstRow = 0;
    int LastRow = 0;
    // The gaps are added between neighbouring rows and columns, the margins on both sides of a
    // block.
    float RowGap = 0;
    float ColGap = 0;
    float VMargin = 0;
    float HMargin = 0;

    // The sum is made in 64 bits, so large row numbers cannot overflow. With rows 4 to 9 drawn, a
    // block of 3 rows from row 2 ends at row 4 and counts as visible; one of 2 rows ends at row 3
    // and does not.
    bool IsRowRangeCorrectAndVisible(std::int64_t r, std::int64_t n) const
    {
        return r >= 0 && n > 0 && r + n <= Table.GetRowCount() && r <= LastRow && r + n - 1 >= FirstRow;
    }
    // Checks only that the columns exist; unlike for rows, nothing is asked about their being
    // drawn.
    bool IsColRangeCorrect(std::int64_t k, std::int64_t m) const
    {
        return k >= 0 && m > 0 && k + m <= Table.GetColCount();
    }

    /// The rectangle of the block, shrunk by 2 on every side.
    fw::TRectF GetCellRangeRect(int r, int k, int n, int m) const
    {
        // Padding counts once for the whole block, and each further column adds its width and one
        // gap. Widths of 50 and 60 with a margin of 3 and a gap of 4 make 50 + 6 + 60 + 4 = 120.
        // The ranges must have been checked before, as the layout arrays are indexed directly.
        float width = Fmt.ColWidths[k] + 2 * HMargin;
        for (int c = k + 1; c < k + m; ++c)
            width += Fmt.ColWidths[c] + ColGap;
        float height = Fmt.RowHeights[r] + 2 * VMargin;
        for (int row = r + 1; row < r + n; ++row)
            height += Fmt.RowHeights[row] + RowGap;
        const float left = Fmt.ColStarts[k] + X;
        const float top = Fmt.RowStarts[r] + Y;
        // Continuing with a width of 120: a left edge at 110 gives a rectangle from 112 to 228.
        return {left + 2, top + 2, left + width - 2, top + height - 2};
    }

    void Tint(const fw::TRectF& rect, fw::TAlphaColor color)
    {
        Gi.FillRectAlpha(&Canvas, rect, color, MarkerOpacity());
    }
    void Outline(const fw::TRectF& rect, fw::TAlphaColor color, float width)
    {
        Gi.SetPen(&Canvas, color, width, folian::qxpsInsideFrame);
        // A brush of opacity 0 leaves the inside as it is, so the tint below stays visible.
        Gi.SetBrush(&Canvas, fw::TAlphaColor(0), 0);
        Gi.Rectangle(&Canvas, rect.Left, rect.Top, rect.Right, rect.Bottom);
    }

    // Marks the header as one block: one row per level from the cross-tab's first row, and as many
    // columns as the top cell spans.
    void CrossTab()
    {
        const TQXCrossTab* crossTab = Table.FindCrossTabulation();
        if (!crossTab)
            return;
        const int levels = crossTab->Levels()->Count();
        const int k = crossTab->Column;
        // These checks come before GetCells, which is then asked only for a position inside the
        // grid.
        if (levels == 0 || k < 0 || k >= Table.GetColCount()
            || !IsRowRangeCorrectAndVisible(crossTab->FirstRow, levels))
            return;
        const folian::TQXTableCellData* top = Table.GetCells(crossTab->FirstRow, k);
        // The width of the block is the span of this cell; without the cell, or with a span beyond
        // the last column, nothing is marked.
        if (!top || !IsColRangeCorrect(k, top->FColSpan))
            return;
        const fw::TRectF rect
            = Gi.AlignRectToPixel(&Canvas, GetCellRangeRect(crossTab->FirstRow, k, levels, top->FColSpan));
        Tint(rect, crossTab->HighlightColor);
        if (Table.CrossTabSelected)
            Outline(rect, crossTab->HighlightColor, 2);
    }

    // Marks a rule, then its sub-rules inside it. Columns `a` to `b` are inclusive and rows count
    // from the parent's first row: a nested rule with first row 1 under a parent at row 3 starts
    // at row 4. Skipping 1 column on the left and 2 on the right turns columns 0 to 9 into 1 to 7.
    void VisualizeRule(TQXRowGenerationCustomRule& rule, std::int64_t parentFirstRow, std::int64_t a, std::int64_t b)
    {
        const std::int64_t r = parentFirstRow + rule.FirstRow;
        // Null for a top-level rule, which has no skips and takes the columns as they are passed.
        auto* subRule = dynamic_cast<TQXRowGenerationNestedRule*>(&rule);
        if (subRule) {
            // The parameters are this call's own copies, so the narrowing reaches the sub-rules
            // but not the siblings.
            a += subRule->SkipLeftColCount;
            b -= subRule->SkipRightColCount;
            // No column left, or columns outside the table: the sub-rules are given up too, since
            // their columns would be counted from these.
            if (b < a || !IsColRangeCorrect(a, b - a + 1))
                return;
        }
        // A band that is not in view is only left out itself; its sub-rules are still visited and
        // checked on their own.
        if (IsRowRangeCorrectAndVisible(r, rule.RowCount))
            MarkBand(rule, subRule, int(r), int(a), int(b));
        // Sub-rules come after their parent, so their tint lies on top of it.
        for (int i = 0; i < rule.SubRules()->Count(); ++i)
            VisualizeRule(*rule.SubRules()->Items(i), r, a, b);
    }

    // The caller has checked rows and columns, so the rectangle can be taken from the layout
    // without further tests.
    void MarkBand(TQXRowGenerationCustomRule& rule, const TQXRowGenerationNestedRule* subRule, int r, int a, int b)
    {
        const fw::TRectF rect = Gi.AlignRectToPixel(&Canvas, GetCellRangeRect(r, a, rule.RowCount, b - a + 1));
        Tint(rect, rule.HighlightColor);
        // Every visible band is tinted, but only the selected rule gets a frame.
        if (Table.SelectedRule.Get() != &rule)
            return;
        if (subRule) {
            // Around the columns before its own skips, when they lie in the table.
            const std::int64_t left = std::int64_t(a) - subRule->SkipLeftColCount;
            const std::int64_t right = std::int64_t(b) + subRule->SkipRightColCount;
            // Adding the skips back frames the columns the rule was given: 1 to 7 with skips of 1
            // and 2 becomes 0 to 9.
            if (IsColRangeCorrect(left, right - left + 1))
                Outline(GetCellRangeRect(r, int(left), rule.RowCount, int(right - left + 1)), rule.HighlightColor, 2);
            return;
        }
        Outline(rect, rule.HighlightColor, 2);
        // The cast is unchecked: it relies on every rule that is not nested being a
        // TQXRowGenerationRule.
        const auto& top = static_cast<const TQXRowGenerationRule&>(rule);
        if (top.CopyColCount > 0 && IsColRangeCorrect(top.CopyFirstCol, top.CopyColCount)) {
            fw::TRectF copy = GetCellRangeRect(r, top.CopyFirstCol, rule.RowCount, top.CopyColCount);
            // The copied columns get a thinner frame, 3 further inside than the rule's own, so the
            // two lines stay apart where their edges meet.
            copy = {copy.Left + 3, copy.Top + 3, copy.Right - 3, copy.Bottom - 3};
            Outline(Gi.AlignRectToPixel(&Canvas, copy), rule.HighlightColor, 1);
        }
    }
};

} // namespace

// Decides once per drawing whether rules are marked; DrawExtra and DrawExtraInCell only read the
// flag, so this has to run before them. Printing switches the marks off whatever the viewer says.
void TQXReportTableItemInfo::BeginDraw(bool printing)
{
    FHighlightRules = !printing && QXReportGetHighlightRules(RootViewer(Rows()->FMainQXData));
}

// Draws the marks of an unprocessed table: the cross-tab header first, then each rule with its
// sub-rules over it.
void TQXReportTableItemInfo::DrawExtra(float left, float top, TQXFMXCanvas& canvas, int firstRow, int lastRow,
    float vGap, float hGap, float vPadding, float hPadding)
{
    if (Processed || !FHighlightRules || !Rows()->FMainQXData)
        return;
    const TQXTableItemFormattingInfo& fmt = *GetFormattingInfo();
    // The layout may lag behind the grid; what it does not describe is not marked.
    if (fmt.RowStarts.Count() < GetRowCount() || fmt.RowHeights.Count() < GetRowCount()
        || fmt.ColStarts.Count() < GetColCount() || fmt.ColWidths.Count() < GetColCount())
        return;
    folian::TQXStyle* style = Rows()->FMainQXData->GetQXStyle();
    if (!style)
        return;
    MarkerPass pass{
        *this, canvas, style->GetGraphicInterface(), fmt, left, top, firstRow, lastRow, vGap, hGap, vPadding, hPadding};
    pass.CrossTab();
    const TQXRowGenerationRules& rules = *RowGenerationRules();
    // A top-level rule counts its rows from row 0 and starts with all columns of the table.
    for (int i = 0; i < rules.Count(); ++i)
        pass.VisualizeRule(*rules.Items(i), 0, 0, GetColCount() - 1);
}

// Tints a cell that has a query of its own, in the cell's own colour rather than that of a rule.
void TQXReportTableItemInfo::DrawExtraInCell(
    int row, int col, float left, float top, float width, float height, TQXFMXCanvas& canvas)
{
    if (Processed || !FHighlightRules || !Rows()->FMainQXData)
        return;
    const TQXReportTableCellData* cell = GetReportCells(row, col);
    folian::TQXStyle* style = Rows()->FMainQXData->GetQXStyle();
    if (!cell || cell->DataQuery.empty() || !style)
        return;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    gi.FillRectAlpha(&canvas, gi.AlignRectToPixel(&canvas, {left, top, left + width, top + height}),
        cell->HighlightColor, MarkerOpacity());
}

// --- Diagram sizes

void TQXReportTableItemInfo::AfterFormatting(TQXTableItemFormattingInfo& fmt)
{
    // Only the report's own formatting info has room for diagram sizes.
    auto* info = dynamic_cast<TQXReportTableItemFormattingInfo*>(&fmt);
    if (!info)
        return;
    const int count = BackgroundVisualizers()->Count();
    // A layout that carries its own cell documents is one for printing; its sizes come from those
    // documents, not from the cells.
    const bool printing = fmt.Rows.has_value();
    const int cols = GetColCount();
    const TQXLayoutChange& change = LayoutChange();
    // A pass that placed some rows again keeps every cell's width, and the height of every cell outside the
    // rows it resized: a diagram whose height comes from a cell outside them gets the least of that and the
    // resized cells.
    if (!change.Whole && !printing && info->VizualizerStamp == FVisualizerStamp
        && info->VizualizerSizes.size() == std::size_t(count)
        && info->VizualizerHeightRows.size() == std::size_t(count)) {
        const auto inResized = [&](int r) { return r >= change.FirstResized && r <= change.LastResized; };
        // No row was resized, so the stored sizes still hold.
        if (!change.SizesChanged)
            return;
        // The quick way works only while no least height comes from a resized row. Say the least
        // is 20, from row 7, and rows 2 to 3 were resized: if row 2 is now 15, the least becomes
        // 15. Had the 20 come from row 2 itself and grown to 40, the next smallest would be
        // unknown, so all cells are searched again.
        if (std::none_of(info->VizualizerHeightRows.begin(), info->VizualizerHeightRows.end(), inResized)) {
            for (int r = std::max(change.FirstResized, 0); r <= change.LastResized && r < GetRowCount(); ++r)
                for (int c = 0; c < cols; ++c) {
                    const TQXReportTableCellData* cell = GetReportCells(r, c);
                    const int index = cell ? cell->GetVisualizerIndex() : -1;
                    if (index < 0 || index >= count)
                        continue;
                    fw::TSizeF& entry = info->VizualizerSizes[std::size_t(index)];
                    // Only the height is compared, since the widths did not change. The row is
                    // noted with it for the next partial pass.
                    if (cell->FHeight < entry.Height) {
                        entry.Height = cell->FHeight;
                        info->VizualizerHeightRows[std::size_t(index)] = r;
                    }
                }
            return;
        }
    }
    // Marks the sizes as current, also when there are no diagrams and the function returns early.
    info->VizualizerStamp = FVisualizerStamp;
    // Every entry starts at a value that the minimums below replace with the first cell's size.
    info->VizualizerSizes.assign(std::size_t(count),
        {TQXReportTableItemFormattingInfo::UnusedSize, TQXReportTableItemFormattingInfo::UnusedSize});
    // -1 stands for no row yet.
    info->VizualizerHeightRows.assign(std::size_t(count), -1);
    if (count == 0)
        return;
    float hMargin = 0;
    float vMargin = 0;
    folian::TQXStyle* style = Rows()->FMainQXData ? Rows()->FMainQXData->GetQXStyle() : nullptr;
    // Lengths that are not zero count at least one device pixel, as the table's own layout counts them.
    if (printing && style) {
        // A cell's document is measured without its padding, so the padding of both sides is added
        // to the printed size. On screen the margins stay 0 and the cell's size is taken as it is.
        hMargin = style->GetAsDevicePixelsX(2 * CellHPadding(), OutputDevice(), GetPixelsPerInch(), 1, false);
        vMargin = style->GetAsDevicePixelsY(2 * CellVPadding(), OutputDevice(), GetPixelsPerInch(), 1, false);
    }
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < cols; ++c) {
            const TQXReportTableCellData* cell = GetReportCells(r, c);
            const int index = cell ? cell->GetVisualizerIndex() : -1;
            if (index < 0 || index >= count)
                continue;
            fw::TSizeF size{cell->FWidth, cell->FHeight};
            if (printing) {
                // The documents lie row by row: row 2, column 1 of a table with 4 columns is slot
                // 9. A slot past the end, or a document of another kind, leaves the cell out of
                // the minimum.
                const std::size_t slot = std::size_t(r) * std::size_t(cols) + std::size_t(c);
                const auto* doc = slot < std::size_t(fmt.Rows->Count())
                    ? dynamic_cast<const folian::TRectPtblQXData*>((*fmt.Rows)[int(slot)])
                    : nullptr;
                if (!doc)
                    continue;
                size = {doc->Width + hMargin, doc->Height + vMargin};
            }
            fw::TSizeF& entry = info->VizualizerSizes[std::size_t(index)];
            // Width and height are minimised apart, so the result may fit no single cell: 100 by
            // 20 and 80 by 30 give 80 by 20.
            entry.Width = std::min(entry.Width, size.Width);
            // Among equal heights the first row is kept.
            if (size.Height < entry.Height) {
                entry.Height = size.Height;
                info->VizualizerHeightRows[std::size_t(index)] = r;
            }
        }
}

// Called before a diagram is drawn or exported. Since the stamp or the count differs when it acts,
// AfterFormatting cannot take its quick way and measures every cell.
void TQXReportTableItemInfo::EnsureDiagramSizes(TQXReportTableItemFormattingInfo& fmt)
{
    if (fmt.VizualizerStamp != FVisualizerStamp
        || fmt.VizualizerSizes.size() != std::size_t(BackgroundVisualizers()->Count()))
        AfterFormatting(fmt);
}

void TQXReportTableItemInfo::RecalcBackgroundVisualizersPositions()
{
    AfterFormatting(*GetFormattingInfo());
}

// Lowers the heights of diagrams whose cells a page break cuts, so that all cells of one diagram
// still share a size that fits the smallest piece. It only ever lowers, and needs the sizes
// AfterFormatting has found.
void TQXReportTableItemInfo::AfterPageSplitting(
    TQXTableItemFormattingInfo& fmt, fw::TObject* parts, const TQXScreenAndDevice* sad)
{
    auto* info = dynamic_cast<TQXReportTableItemFormattingInfo*>(&fmt);
    auto* printInfo = dynamic_cast<folian::TQXTablePrintInfo*>(parts);
    folian::TQXStyle* style = Rows()->FMainQXData ? Rows()->FMainQXData->GetQXStyle() : nullptr;
    if (!info || !printInfo || !style || info->VizualizerSizes.empty())
        return;
    // The distance between row starts includes the spacing and both borders, which are no part of
    // the cell.
    const float gap
        = style->GetAsDevicePixelsY(CellVSpacing() + 2 * CellBorderWidth(), sad, GetPixelsPerInch(), 1, false);
    const int count = int(info->VizualizerSizes.size());
    // The height a cell at (r, c) gets in the part, from the part's row index k on.
    auto cellHeight = [&](const folian::TQXTablePrintPart& part, const TQXReportTableCellData& cell, int r, int k) {
        const std::int64_t d = part.FRowIndices[std::size_t(k)];
        const std::int64_t last = std::int64_t(part.FRowStarts.size()) - 1;
        // A span running past the part is cut at its last row start. With row starts 0, 30, 60, 90
        // and a gap of 4, a cell at index 0 spanning 2 rows gets 60 - 4 = 56, and one spanning 9
        // rows gets 90 - 4 = 86.
        const std::int64_t i = std::min<std::int64_t>(k + (r - d) + cell.FRowSpan, last);
        return part.FRowStarts[std::size_t(i)] - part.FRowStarts[std::size_t(k)] - gap;
    };
    auto lower = [&](const folian::TQXTablePrintPart& part, int r, int c, int k) {
        // Tests every index before the grid and the part are read, so the loops below can pass
        // what they compute.
        if (r < 0 || r >= GetRowCount() || c < 0 || c >= GetColCount() || k < 0
            || std::size_t(k) >= part.FRowStarts.size() || std::size_t(k) >= part.FRowIndices.size())
            return;
        const TQXReportTableCellData* cell = GetReportCells(r, c);
        const int index = cell ? cell->GetVisualizerIndex() : -1;
        if (index < 0 || index >= count)
            return;
        float& height = info->VizualizerSizes[std::size_t(index)].Height;
        height = std::min(height, cellHeight(part, *cell, r, k));
    };
    for (int p = 0; p < printInfo->PartCount(); ++p) {
        const folian::TQXTablePrintPart* part = printInfo->TablePart(p);
        if (!part || part->FRowIndices.empty())
            continue;
        // Cells continued from the page before: the cut line has one entry per column, and those
        // marked 1 are measured from the top of the part.
        if (part->FTableTopCutLine) {
            const int r = part->FRowIndices.front();
            const std::vector<int>& cut = *part->FTableTopCutLine;
            for (int c = 0; c < int(cut.size()); ++c)
                if (cut[std::size_t(c)] == 1)
                    lower(*part, r, c, 0);
        }
        // The last row shown, also when it is the part's only row: a row cut by the page end is then the
        // whole part, and its cells get no more than the part's height.
        if (part->FRowIndices.size() >= 2) {
            // The index list ends with one entry more than the rows shown, so the last row is the
            // one before it: for 5, 6, 7 the part shows rows 5 and 6, and `k` is 1.
            const int k = int(part->FRowIndices.size()) - 2;
            const int r = part->FRowIndices[std::size_t(k)];
            for (int c = 0; c < GetColCount(); ++c)
                lower(*part, r, c, r - part->FRowIndices.front());
        }
    }
}

// --- Diagrams in cells

void TQXReportTableItemInfo::DrawCellDiagram(TQXReportTableCellData& cell, TQXFMXCanvas& canvas, const fw::TRectF& rect,
    TQXReportTableItemFormattingInfo& fmt, bool printing, bool preview, const TQXScreenAndDevice* sad,
    float pixelsPerInch, bool convertSize)
{
    // Both ways of drawing a cell's diagram, AfterDrawCellBackground and DrawExtraBackground, end
    // here. Without a visualizer, a style or a current size nothing is drawn.
    const int index = cell.GetVisualizerIndex();
    TQXReportCustomValueVisualizer* visualizer = cell.GetVisualizer(index);
    folian::TQXStyle* style = Rows()->FMainQXData ? Rows()->FMainQXData->GetQXStyle() : nullptr;
    if (!visualizer || !style)
        return;
    EnsureDiagramSizes(fmt);
    std::optional<fw::TSizeF> size = fmt.DiagramSize(*this, index);
    if (!size)
        return;
    if (convertSize && sad) {
        size->Width = folian::QX_XToScreen(size->Width, *sad);
        size->Height = folian::QX_YToScreen(size->Height, *sad);
        // The size is in screen units from here on; dropping the device keeps it from being
        // converted a second time.
        sad = nullptr;
    }
    visuals::TQXVisualizerTarget target;
    target.Canvas = style->GetGraphicInterface().GetCanvas(&canvas);
    target.Rect = rect;
    target.SVGPathCollection = PathsFor(*visualizer, Rows()->FMainQXData);
    // The common size of the diagram, not this cell's own; it keeps the diagrams of different
    // cells comparable.
    target.MinCellSize = *size;
    target.Style = style;
    target.Printing = printing;
    target.Preview = preview;
    target.PSaD = sad;
    target.PixelsPerInch = pixelsPerInch;
    // Before the report is processed the cell has no generated value, so the diagram is drawn in
    // its design form.
    target.DrawingMode = Processed ? visuals::qxrdmValue : visuals::qxrdmDesign;
    target.InPaintMethod = true;
    visualizer->DisplayValue(target, cell.Value);
}

void TQXReportTableItemInfo::AfterDrawCellBackground(TQXFMXCanvas& canvas, const fw::TRectF& cellRect, int row, int col,
    bool screen, bool /*allowThumbnails*/, const TQXScreenAndDevice* sad, TQXTableItemFormattingInfo& fmt)
{
    TQXReportTableCellData* cell = GetReportCells(row, col);
    auto* info = dynamic_cast<TQXReportTableItemFormattingInfo*>(&fmt);
    // Whatever is not drawn for the screen counts as printing here; it is never a preview, and the
    // size stays in the layout's units.
    if (cell && info)
        DrawCellDiagram(*cell, canvas, cellRect, *info, !screen, false, sad, GetPixelsPerInch(), false);
}

void TQXReportTableCellData::DrawExtraBackground(TQXFMXCanvas& canvas, const fw::TRectF& rect, bool printing,
    bool preview, const TQXScreenAndDevice* sad, float pixelsPerInch, void* fmt, bool convertSize, int localPageNo)
{
    TQXReportTableItemInfo* table = GetReportTable();
    // The untyped pointer must have been made from a TQXTableItemFormattingInfo pointer, as it is
    // cast back to just that type; only then can the dynamic cast test for the report's own kind.
    auto* info = fmt ? dynamic_cast<TQXReportTableItemFormattingInfo*>(static_cast<TQXTableItemFormattingInfo*>(fmt))
                     : nullptr;
    // A cell that runs over several pages shows its diagram on the first of them only.
    if (table && info && localPageNo <= 1)
        table->DrawCellDiagram(*this, canvas, rect, *info, printing, preview, sad, pixelsPerInch, convertSize);
}

// --- HTML

void TQXReportTableItemInfo::GetSecondCellBackgroundImage(int row, int col, folian::TQXHTMLSavingData& savingData,
    folian::TQXAnsiString& image, folian::TQXAnsiString& hPos, folian::TQXAnsiString& vPos)
{
    // Emptied first, so every early return below means that the cell has no picture.
    image.clear();
    hPos.clear();
    vPos.clear();
    TQXReportTableCellData* cell = GetReportCells(row, col);
    const int index = cell ? cell->GetVisualizerIndex() : -1;
    TQXReportCustomValueVisualizer* visualizer = cell ? cell->GetVisualizer(index) : nullptr;
    folian::TQXStyle* style = Rows()->FMainQXData ? Rows()->FMainQXData->GetQXStyle() : nullptr;
    if (!visualizer || !style)
        return;
    auto* fmt = dynamic_cast<TQXReportTableItemFormattingInfo*>(GetFormattingInfo());
    if (!fmt)
        return;
    EnsureDiagramSizes(*fmt);
    std::optional<fw::TSizeF> size = fmt->DiagramSize(*this, index);
    if (!size)
        return;
    // The sizes are in the layout's pixels and the picture is made for 96 pixels per inch.
    const float scale = 96 / GetPixelsPerInch();
    const fw::TSizeF size96{size->Width * scale, size->Height * scale};
    std::unique_ptr<fw::TBitmap> bitmap
        = visualizer->MakeBitmap(PathsFor(*visualizer, Rows()->FMainQXData), size96, cell->Value, *style, 96);
    if (!bitmap)
        return;
    // As PNG, so that the cell's own colour shows around the diagram.
    auto picture = fw::Make<folian::TQXRasterGraphicFM>(std::move(bitmap));
    picture->GraphicType = folian::qxgtPNG;
    // The saving options decide whether the picture is inlined and whether existing images may be
    // overwritten; the result is the location to refer to.
    const folian::TQXUnicodeString location = cell->DoSavePicture(folian::qxsfHTML, cell, -1, savingData.ImagesPrefix,
        savingData.Path, savingData.ImgSaveNo, savingData.ImageOptions.Has(folian::qxhtmlsioOverrideImages),
        savingData.ImageOptions.Has(folian::qxhtmlsioInlineImages), 0, picture.get(), true);
    // Without a location the three results stay empty, and no alignment is given for a picture
    // that does not exist.
    if (location.empty())
        return;
    image = fw::Format(
        "url('%s')", folian::StringToHTMLStringW(folian::QXGetHTMLPath(location), savingData.Encoding, *style));
    static constexpr const char* hNames[] = {"left", "center", "right"};
    static constexpr const char* vNames[] = {"top", "center", "bottom"};
    // The alignment is used as an index into the names, 0 to 2; clamping keeps any other value
    // inside the array, so 5 would read the last name.
    hPos = hNames[std::clamp(int(visualizer->HAlign), 0, 2)];
    vPos = vNames[std::clamp(int(visualizer->VAlign), 0, 2)];
}

} // namespace tabulon
