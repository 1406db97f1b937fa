// The table on printed pages: its print record, laid out for the device with a printable document per
// cell, cut into parts of whole rows, and drawn part by part.

#include "printing/fmxQXTablePrint.h"

#include "foundation/fmxQXColorFuncs.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "printing/fmxPtQXData.Main.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.Rows.h"

#include <algorithm>

namespace folian {

namespace {

/// The table's lengths in device pixels of a print record.
struct DeviceLengths {
    float vp = 0, vs = 0, cby = 0, bwy = 0, bvs = 0;
};

DeviceLengths LengthsOf(TQXTableItemInfo& table, const TQXScreenAndDevice& sad, float minLineWidth)
{
    DeviceLengths l;
    TQXStyle* style = table.Rows()->FMainQXData ? table.Rows()->FMainQXData->GetQXStyle() : nullptr;
    if (!style)
        return l;
    auto y = [&](TQXStyleLength v) {
        return style->GetAsDevicePixelsY(v, &sad, table.GetPixelsPerInch(), minLineWidth, false);
    };
    l.vp = y(table.CellVPadding());
    l.vs = y(table.CellVSpacing());
    l.cby = y(table.CellBorderWidth());
    l.bwy = y(table.BorderWidth());
    l.bvs = y(table.BorderVSpacing());
    return l;
}

/// How far the part's next row start lies below row `r`'s start: to the next row, or for the last row to
/// where a row after it would start.
float RowAdvance(const TQXTableItemFormattingInfo& fmt, const DeviceLengths& l, int r)
{
    if (r + 1 < fmt.RowStarts.Count())
        return fmt.RowStarts[r + 1] - fmt.RowStarts[r];
    return fmt.RowHeights[r] + 2 * l.vp + 2 * l.cby + l.vs;
}

/// The last row that a cell starting in rows `first`..`last` reaches: the rows of a group that no page break
/// may cut.
int GroupEnd(TQXTableItemInfo& table, int first)
{
    int end = first;
    for (int r = first; r <= end && r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColCount(); ++c)
            if (auto* cell = table.GetCells(r, c))
                end = std::max(end, r + cell->FRowSpan - 1);
    return std::min(end, table.GetRowCount() - 1);
}

} // namespace

// ---- The printable cell document ----

TQXStyle* TCellPtblQXData::GetQXStyle()
{
    return TRectPtblQXData::GetQXStyle();
}

// ---- The print record ----

TQXTablePrintInfo::TQXTablePrintInfo(TQXTableItemInfo& table, const TQXScreenAndDevice& aSad)
    : sad(aSad)
    , FTable(table)
    , FHeadingRowCount(table.GetRealHeadingRowCount())
    , Fmt(fw::Make<TQXTableItemFormattingInfo>(true))
{
}

TCellPtblQXData* TQXTablePrintInfo::CellData(int row, int col) const
{
    const int index = row * FTable.GetColCount() + col;
    const auto& rows = Fmt->Rows;
    if (!rows.has_value() || index < 0 || index >= rows->Count())
        return nullptr;
    return static_cast<TCellPtblQXData*>((*rows)[index]);
}

TQXTablePrintPart* TQXTablePrintInfo::TablePart(int index) const
{
    if (index < 0 || index >= PartCount())
        return nullptr;
    return static_cast<TQXTablePrintPart*>(Part(index));
}

int TQXTablePrintInfo::HeadIndex(bool firstPart) const
{
    return firstPart && FTable.PrintOptions().Has(qxtoContinue) ? 0 : FHeadingRowCount;
}

float TQXTablePrintInfo::BottomExtra() const
{
    const DeviceLengths l = LengthsOf(FTable, sad, 0);
    return l.bwy + l.bvs - l.vs;
}

bool TQXTablePrintInfo::InitSplit(const TQXScreenAndDevice& /*aSad*/, bool /*ignorePageBreaks*/, float /*minLineWidth*/)
{
    const int rows = FTable.GetRowCount();
    bool pageBreaks = false;
    for (int r = 1; r < rows; ++r)
        pageBreaks = pageBreaks || FTable.Rows()->Get(r)->FPageBreakBefore;
    FPartsList.Clear();
    if (!(FTable.PrintOptions().Has(qxtoRowsSplit) || pageBreaks) || rows <= FHeadingRowCount
        || FTable.GetColCount() == 0 || Fmt->RowStarts.Count() < rows)
        return false;
    // The part that stands for the rest of the table until a page cuts it.
    FPartsList.Add(fw::Make<TQXTablePrintPart>(this));
    return true;
}

bool TQXTablePrintInfo::CanSplitFirst(float y, const TQXScreenAndDevice& /*aSad*/, bool firstOnPage,
    bool /*pageHasFootnotes*/, bool /*footnotesChangeHeight*/, bool /*ignorePageBreaks*/, float /*minLineWidth*/)
{
    if (PartCount() == 0)
        return false;
    if (firstOnPage)
        return true;
    const DeviceLengths l = LengthsOf(FTable, sad, 0);
    const int index = HeadIndex(true);
    const int first = FHeadingRowCount;
    const int last = GroupEnd(FTable, first);
    float bottom = Fmt->RowStarts[index] - l.cby;
    for (int r = first; r <= last; ++r)
        bottom += RowAdvance(*Fmt, l, r);
    return bottom + BottomExtra() <= y;
}

bool TQXTablePrintInfo::SplitAt(float y, const TQXScreenAndDevice& /*aSad*/, bool /*firstOnPage*/,
    std::unique_ptr<TQXFootnoteRefList>& /*footnoteList*/, float& /*maxHeight*/, bool /*footnotesChangeHeight*/,
    bool ignorePageBreaks, float /*minLineWidth*/)
{
    const int rows = FTable.GetRowCount();
    if (PartCount() == 0)
        return false;
    TQXTablePrintPart* previous = TablePart(PartCount() - 2);
    int r = previous ? previous->FRowIndices.back() : FHeadingRowCount;
    TQXTablePrintPart& part = *TablePart(PartCount() - 1);
    if (r >= rows) {
        FPartsList.Delete(PartCount() - 1);
        FTable.AfterPageSplitting(*Fmt, this, &sad);
        return false;
    }
    const DeviceLengths l = LengthsOf(FTable, sad, 0);
    const int headIndex = HeadIndex(previous == nullptr);
    part.FHeadingHeight = Fmt->RowStarts[headIndex] - Fmt->RowStarts[0];
    part.FRowIndices = {r};
    part.FRowStarts = {Fmt->RowStarts[headIndex] - l.cby};
    const float avail = y - BottomExtra();
    while (r < rows) {
        const bool placedSome = part.FRowIndices.size() > 1;
        if (placedSome && !ignorePageBreaks && FTable.Rows()->Get(r)->FPageBreakBefore)
            break;
        const int last = GroupEnd(FTable, r);
        float bottom = part.FRowStarts.back();
        for (int k = r; k <= last; ++k)
            bottom += RowAdvance(*Fmt, l, k);
        // A group that does not fit goes to the next page; the first of a part is placed whatever its height.
        if (bottom > avail && placedSome)
            break;
        float start = part.FRowStarts.back();
        for (int k = r; k <= last; ++k) {
            start += RowAdvance(*Fmt, l, k);
            part.FRowIndices.push_back(k + 1);
            part.FRowStarts.push_back(start);
        }
        r = last + 1;
        if (bottom > avail)
            break;
    }
    part.Height = part.FRowStarts.back() + BottomExtra();
    if (r >= rows) {
        FTable.AfterPageSplitting(*Fmt, this, &sad);
        return false;
    }
    FPartsList.Add(fw::Make<TQXTablePrintPart>(this));
    return true;
}

void TQXTablePrintInfo::ResetPages(
    std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& releasedHeightAfterFootnotes, bool footnotesChangeHeight)
{
    TQXMultiDrawItemInfo::ResetPages(footnoteList, releasedHeightAfterFootnotes, footnotesChangeHeight);
    FPartsList.Clear();
}

void TQXTablePrintInfo::UnformatLastPage(
    std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& releasedHeightAfterFootnotes, bool footnotesChangeHeight)
{
    TQXMultiDrawItemInfo::UnformatLastPage(footnoteList, releasedHeightAfterFootnotes, footnotesChangeHeight);
}

bool TQXTablePrintInfo::GetPartNo(TCustomQXData* qxData, int /*itemNo*/, int /*offsInItem*/, int& partNo,
    int& localPageNo, int& localPageCount, TCustomPrintableQXData*& ptQXData)
{
    partNo = -1;
    localPageNo = 1;
    localPageCount = 1;
    ptQXData = nullptr;
    for (int row = 0; row < FTable.GetRowCount(); ++row)
        for (int col = 0; col < FTable.GetColCount(); ++col) {
            TCellPtblQXData* cell = CellData(row, col);
            if (!cell || cell->GetSourceQXDataForPrinting() != qxData)
                continue;
            ptQXData = cell;
            if (PartCount() == 0)
                return false;
            if (row < FHeadingRowCount) {
                const bool continued = FTable.PrintOptions().Has(qxtoContinue);
                partNo = continued ? 1 : 0;
                localPageCount = continued ? PartCount() - 1 : PartCount();
                return localPageCount > 0;
            }
            for (int k = PartCount() - 1; k >= 0; --k)
                if (TablePart(k)->FirstRow() <= row) {
                    partNo = k;
                    return true;
                }
            return false;
        }
    return false;
}

TCustomPrintableQXData* TQXTablePrintInfo::GetPrintableQXDataFor(TQXStoreSubQXData* location)
{
    auto* address = dynamic_cast<TQXTableStoreSubQXData*>(location);
    return address ? CellData(address->Row, address->Col) : nullptr;
}

bool TQXTablePrintInfo::GetSubDocCoords(TQXStoreSubQXData* location, int part, fw::TRectF& innerCoords,
    fw::TRectF& outerCoords, fw::TPointF& origin, float minLineWidth)
{
    auto* address = dynamic_cast<TQXTableStoreSubQXData*>(location);
    TCellPtblQXData* doc = address ? CellData(address->Row, address->Col) : nullptr;
    TQXTableCellData* cell = address ? FTable.GetCells(address->Row, address->Col) : nullptr;
    if (!doc || !cell)
        return false;
    const DeviceLengths l = LengthsOf(FTable, sad, minLineWidth);
    const float hp = doc->DX - Fmt->ColStarts[address->Col];
    const int row = address->Row;
    float top = Fmt->RowStarts[row] + l.vp;
    float height = doc->Height;
    const TQXTablePrintPart* shown = TablePart(part);
    if (shown && row >= FHeadingRowCount) {
        if (row < shown->FirstRow() || row > shown->LastRow())
            return false;
        const std::size_t index = static_cast<std::size_t>(row - shown->FirstRow());
        const std::size_t after
            = std::min(index + static_cast<std::size_t>(cell->FRowSpan), shown->FRowStarts.size() - 1);
        top = shown->FRowStarts[index] + l.cby + l.vp;
        height = shown->FRowStarts[after] - shown->FRowStarts[index] - (l.vs + 2 * (l.cby + l.vp));
    }
    innerCoords = {doc->DX, top, doc->DX + doc->Width, top + std::max(height, 0.0f)};
    outerCoords = {innerCoords.Left - hp, innerCoords.Top - l.vp, innerCoords.Right + hp, innerCoords.Bottom + l.vp};
    origin = {innerCoords.Left, innerCoords.Top};
    return true;
}

// ---- The table's side ----

TQXTableItemFormattingInfo* TQXTableItemInfo::PrintRecordOf(TQXDrawLineInfo* dli, const TQXScreenAndDevice*& sad)
{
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
    rowCount = static_cast<int>(tablePart->FRowIndices.size()) - 1;
    fmt = record->Fmt.get();
    return true;
}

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
                list.Add(fw::Owned<TCustomQXFormattedData>());
                continue;
            }
            auto doc = fw::Make<TCellPtblQXData>(viewer, cell, printData);
            doc->FColor = GetCellColor(r, c, true, true);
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
            double width = info.ColWidths[c];
            for (int k = 1; k < cell->FColSpan && c + k < cols; ++k)
                width += info.ColWidths[c + k] + gap;
            doc->DX = info.ColStarts[c] + hp;
            doc->Width = static_cast<float>(width);
            doc->Format(noCaching, false, nullptr);
        }
}

float TQXTableItemInfo::PrintCellHeight(TQXTableItemFormattingInfo& info, int row, int col, float bestHeight)
{
    TQXTableCellData* cell = GetCells(row, col);
    if (!cell || !info.Rows.has_value())
        return 0;
    auto* doc = static_cast<TRectPtblQXData*>((*info.Rows)[row * GetColCount() + col]);
    const bool contentIgnored = cell->IsVerticalText()
        || (cell->FBestHeight > 0 && (Options().Has(qxtoIgnoreContentHeight) || cell->FIgnoreContentHeight));
    float content = 0;
    if (!contentIgnored && doc)
        content = doc->DocumentHeight;
    return std::max(cell->FBestHeight > 0 ? bestHeight : 0.0f, content);
}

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

float TQXTableItemInfo::GetDevY(float y) const
{
    const TQXScreenAndDevice* sad = OutputDevice();
    if (!sad || sad->ppiDocument <= 0)
        return y;
    return y * static_cast<float>(sad->ppiyDevice) / static_cast<float>(sad->ppiDocument);
}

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
    if (fmt.RowStarts.Count() < rows || fmt.ColStarts.Count() < cols)
        return;
    BeginDraw(printing);
    const TQXScreenAndDevice* savedSad = cursad;
    cursad = &record->sad;
    fw::ScopeGuard restoreSad([&] { cursad = savedSad; });
    FPrintData.CurrentPrintFmt = &fmt;
    fw::ScopeGuard clearPrintData([&] { FPrintData = TQXTablePrintData{}; });

    TQXGraphicInterface& gi = style->GetGraphicInterface();
    const float mlw = gi.MinLineWidth(&canvas);
    const DeviceLengths l = LengthsOf(*this, record->sad, mlw);
    const float hp = style->GetAsDevicePixelsX(CellHPadding(), &record->sad, GetPixelsPerInch(), mlw, false);
    const float cbx = style->GetAsDevicePixelsX(CellBorderWidth(), &record->sad, GetPixelsPerInch(), mlw, false);
    TQXTablePrintPart* shown = record->TablePart(part);
    const bool darkMode = false;

    // Rows shown, each with its top relative to the table's top and the height of its padding area.
    struct ShownRow {
        int Row;
        float Top;
    };
    std::vector<ShownRow> shownRows;
    float height = fmt.FHeight;
    if (shown) {
        const int headIndex = part == 0 && PrintOptions().Has(qxtoContinue) ? 0 : record->FHeadingRowCount;
        for (int h = 0; h < headIndex; ++h)
            shownRows.push_back({h, fmt.RowStarts[h]});
        for (std::size_t k = 0; k + 1 < shown->FRowIndices.size(); ++k)
            shownRows.push_back({shown->FRowIndices[k], shown->FRowStarts[k] + l.cby});
        height = shown->Height;
    } else {
        for (int r = 0; r < rows; ++r)
            shownRows.push_back({r, fmt.RowStarts[r]});
    }
    // The top of the row after `index` among the shown rows, or the table's last row bottom.
    auto bottomOf = [&](std::size_t index, int span) {
        const std::size_t after = index + static_cast<std::size_t>(span);
        if (after < shownRows.size() && shownRows[after].Row == shownRows[index].Row + span)
            return shownRows[after].Top - l.vs - 2 * l.cby;
        float bottom = shownRows[index].Top;
        for (int k = 0; k < span && shownRows[index].Row + k < rows; ++k)
            bottom += fmt.RowHeights[shownRows[index].Row + k] + 2 * l.vp + (k > 0 ? l.vs + 2 * l.cby : 0);
        return bottom;
    };

    if (const fw::TAlphaColor tableColor = GetColor(qxtcColor); tableColor != 0)
        gi.FillColorRect(&canvas, {x, y, x + fmt.FWidth, y + height},
            PrintOptions().Has(qxtoWhiteBackground) ? 0xFFFFFFFF
                                                    : QX_GetBackColor(nullptr, tableColor, colorMode, darkMode));
    DrawBorder(canvas, x, y, x + fmt.FWidth, y + height, BorderWidth(), GetColor(qxtcBorderLightColor),
        GetColor(qxtcBorderColor), qxData->GetColor(), BorderStyle(), false, false, true, fw::TRectF(),
        VisibleBorders(), -1, -1, colorMode, darkMode, *style);

    for (std::size_t index = 0; index < shownRows.size(); ++index) {
        const int r = shownRows[index].Row;
        for (int c = 0; c < cols; ++c) {
            TQXTableCellData* cell = GetCells(r, c);
            TCellPtblQXData* doc = record->CellData(r, c);
            if (!cell || !doc)
                continue;
            const float top = y + shownRows[index].Top;
            const float bottom = y + bottomOf(index, cell->FRowSpan);
            const fw::TRectF rect{x + fmt.ColStarts[c], top, x + fmt.ColStarts[c] + doc->Width + 2 * hp, bottom};
            if (!doc->Transparent && doc->FColor != 0)
                gi.FillColorRect(&canvas, rect,
                    PrintOptions().Has(qxtoWhiteBackground)
                        ? 0xFFFFFFFF
                        : QX_GetBackColor(nullptr, doc->FColor, colorMode, darkMode));
            const fw::TAlphaColor dark = cell->FBorderColor ? cell->FBorderColor : GetColor(qxtcCellBorderColor);
            const fw::TAlphaColor light
                = cell->FBorderLightColor ? cell->FBorderLightColor : GetColor(qxtcCellBorderLightColor);
            DrawBorder(canvas, rect.Left - cbx, rect.Top - l.cby, rect.Right + cbx, rect.Bottom + l.cby,
                CellBorderWidth(), light, dark, GetColor(qxtcColor), CellBorderStyle(), false, false, true,
                fw::TRectF(), cell->FVisibleBorders.get(), r, c, colorMode, darkMode, *style);

            FPrintData.CellRow = r;
            FPrintData.CellCol = c;
            FPrintData.CellPage = 1;
            FPrintData.CellRect = rect;
            // A rotated cell keeps its place and hands the alignment to its background and content offsets.
            const float offset = GetExtraPrnVOffs(*cell, rect.Height() - 2 * l.vp, doc->DocumentHeight);
            doc->Left = x;
            doc->Top = cell->FRotation == qxrotNone ? y + offset : y;
            doc->VOffsInRotatedCell = cell->FRotation == qxrotNone ? 0 : offset;
            doc->DY = shownRows[index].Top + l.vp;
            TQXRegionSaveState clip;
            gi.IntersectClipRectEx(&canvas, rect.Left, rect.Top, rect.Right, rect.Bottom, clip);
            fw::ScopeGuard restoreClip([&] { gi.RestoreClippingRegion(&canvas, clip); });
            if (r < record->FHeadingRowCount && doc->DrawItems.Count() > 0)
                doc->AdjustItemsPrintingWidth(0, doc->DrawItems.Count() - 1, -1, pageNo, 0, &record->sad);
            doc->DrawPage(1, pageNo, canvas, printing, preview, correction);
        }
    }
}

} // namespace folian
