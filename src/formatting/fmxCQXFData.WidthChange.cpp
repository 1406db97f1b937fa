// A change of the text width: a long document lays out the paragraphs around its view at once and keeps the
// lines of the others, which partial passes lay out later. The old lines keep the layout consistent in the
// meantime: each paragraph stands below the one before it, at the height that its old lines give it.

#include "formatting/fmxCQXFData.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "framework/core/fwScopeGuard.h"

#include <algorithm>
#include <climits>

namespace folian {

namespace {

/// A document of fewer views than this is laid out whole: the gain would be small.
constexpr float ViewsOfALongDocument = 4;
/// Views laid out above and below the view at a width change, so that scrolling by a page meets new lines.
constexpr float ViewsAroundTheView = 1;

/// The last record of the paragraph whose records start at `paraStart`.
int ParaEnd(const TQXDrawLines& lines, int paraStart)
{
    int end = paraStart;
    while (end + 1 < lines.Count() && !lines[end + 1]->FromNewPara)
        ++end;
    return end;
}

int ParaStart(const TQXDrawLines& lines, int drawItemNo)
{
    while (drawItemNo > 0 && !lines[drawItemNo]->FromNewPara)
        --drawItemNo;
    return drawItemNo;
}

bool HoldsEarlierLines(const TQXDrawLines& lines, int first, int last)
{
    for (int i = first; i <= last; ++i)
        if (lines.IsOfEarlierLayout(*lines[i]))
            return true;
    return false;
}

} // namespace

bool TCustomQXFormattedData::CanKeepLinesForLater(bool widthChangeOnly)
{
    // An editor changes items and lays out their paragraphs in separate steps, between which old lines must
    // not be laid out: it keeps laying out the whole document. So do pages, rotations and shared items.
    const TQXFlags flags = GetFlags();
    return widthChangeOnly && flags.Has(qxflRoot) && !flags.Has(qxflEditor) && !flags.Has(qxflPrinting) && !ShareItems()
        && GetRotation() == qxrotNone && !IsLineOrderReversed() && !GetPaginexInterface() && !ShownSoftPageBreaks()
        && LastItemFormatted == GetItemCount() - 1 && !DrawItems.IsEmpty() && DrawItems.DeletedCount() == 0
        && !FMinWidthRules && GetHeight() > 0 && DocumentHeight > ViewsOfALongDocument * GetHeight();
}

void TCustomQXFormattedData::FormatAroundView(TQXFMXCanvas& canvas)
{
    DrawItems.BeginLayout();
    FLinesOfEarlierWidth = true;
    const int last = DrawItems.Count() - 1;
    const float h = GetHeight();
    const int first = std::clamp(GetDrawItemNo(FViewTopBeforeFormat - h * ViewsAroundTheView, 1), 0, last);
    const int end = std::clamp(GetDrawItemNo(FViewTopBeforeFormat + h * (1 + ViewsAroundTheView), 3), first, last);
    LayOutParasOfEarlierWidth(canvas, first, end, INT_MAX);
}

int TCustomQXFormattedData::LayOutParasOfEarlierWidth(TQXFMXCanvas& canvas, int first, int last, int maxRecords)
{
    int laidOut = 0;
    int i = ParaStart(DrawItems, first);
    while (i <= last && i < DrawItems.Count() && laidOut < maxRecords) {
        const int end = ParaEnd(DrawItems, i);
        if (!HoldsEarlierLines(DrawItems, i, end)) {
            i = end + 1;
            continue;
        }
        // Neighbouring paragraphs of earlier lines go in one pass, which moves the records below it once.
        int runEnd = end;
        while (runEnd < last && runEnd + 1 < DrawItems.Count() && laidOut + runEnd - i < maxRecords) {
            const int nextEnd = ParaEnd(DrawItems, runEnd + 1);
            if (!HoldsEarlierLines(DrawItems, runEnd + 1, nextEnd))
                break;
            runEnd = nextEnd;
        }
        const int before = DrawItems.Count();
        const TQXPartialPassResult result = RunPartialPass(canvas, i, runEnd, 0, false, false);
        const int added = DrawItems.Count() - before;
        InvalidateRect(result.RepaintRect, false);
        Formatted(result.FirstItemNo, result.LastItemNo, true, false);
        laidOut += runEnd - i + 1 + added;
        last += added;
        i = runEnd + 1 + added;
    }
    return laidOut;
}

int TCustomQXFormattedData::LayOutKeepingView(int first, int last, int maxRecords)
{
    if (!FLinesOfEarlierWidth || DrawItems.IsEmpty() || !GetQXStyle() || State.Has(qxstSkipFormatting)
        || State.Has(qxstFormatting) || GetAbsoluteRootData()->State.Has(qxstFormattingPart))
        return 0;
    auto own = InitCanvasForFormatting(GetFormatCanvas());
    if (!own)
        return 0;
    // The line at the top of the view stays there, as after a resize; paragraphs laid out above it move it.
    const float vOffs = GetVOffs();
    int top = std::clamp(GetDrawItemNo(vOffs, 1), 0, DrawItems.Count() - 1);
    Item2FirstDrawItem(DrawItems[top]->ItemNo, top);
    const int topItemNo = DrawItems[top]->ItemNo;
    const float topDistance = vOffs - GetTransformedDItemTop(top);
    const bool hadSelection = FSelStartNo >= 0 && FSelEndNo >= 0;
    int selStartNo = -1, selEndNo = -1, selStartOffs = 0, selEndOffs = 0;
    if (hadSelection)
        StoreSelBounds(selStartNo, selEndNo, selStartOffs, selEndOffs, false);
    // A scroll bar that the lines laid out show or hide changes the client width, not the control's own width.
    const bool inControl = GetParentControl() != nullptr;
    const float oldClientWidth = GetWidth();

    StartPartialFormatting();
    BeginFormatting();
    int laidOut = 0;
    {
        TQXStoreDocTransform transform;
        PrepareTransform(*own, transform, 0, 0, qxtrbAbsRoot, -1);
        fw::ScopeGuard done([&] {
            RestoreTransform(*own, transform);
            DoneCanvasForFormatting(std::move(own));
        });
        laidOut = LayOutParasOfEarlierWidth(*own, first, last, maxRecords);
    }
    if (laidOut == 0)
        return 0;
    if (hadSelection)
        RestoreSelBounds(selStartNo, selEndNo, selStartOffs, selEndOffs, false);
    int d = -1;
    if (topItemNo < GetItemCount())
        Item2FirstDrawItem(topItemNo, d);
    if (d >= 0 && !QXEqualCoords(GetTransformedDItemTop(d) + topDistance, vOffs))
        ScrollTo(GetTransformedDItemTop(d) + topDistance, false);
    if (GetFlags().Has(qxflRoot) && inControl && !QXEqualCoords(GetWidth(), oldClientWidth))
        Format_(true, false, false, 0, GetFormatCanvas(), nullptr, false, false, false, false, false);
    return laidOut;
}

void TCustomQXFormattedData::FormatLinesOfEarlierWidth()
{
    if (!FLinesOfEarlierWidth)
        return;
    LayOutKeepingView(0, DrawItems.Count() - 1, INT_MAX);
    FLinesOfEarlierWidth = HoldsEarlierLines(DrawItems, 0, DrawItems.Count() - 1);
    CheckMinWidthAfterLayout();
}

bool TCustomQXFormattedData::FormatLinesOfEarlierWidthStep(int maxRecords)
{
    if (!FLinesOfEarlierWidth)
        return false;
    if (LayOutKeepingView(0, DrawItems.Count() - 1, std::max(maxRecords, 1)) < maxRecords) {
        FLinesOfEarlierWidth = HoldsEarlierLines(DrawItems, 0, DrawItems.Count() - 1);
        CheckMinWidthAfterLayout();
    }
    return FLinesOfEarlierWidth;
}

void TCustomQXFormattedData::CheckMinWidthAfterLayout()
{
    if (FLinesOfEarlierWidth || DrawItems.IsEmpty() || State.Has(qxstFormatting))
        return;
    TQXScreenAndDevice sad;
    GetSADForFormatting(sad);
    if (!QXLessCoords(DocumentWidth, CalculateMinDocWidthPlus(0, &sad, nullptr)))
        return;
    // The document is wider than its view after all: a whole pass gives it the width that its items need.
    Format_(true, true, false, 0, GetFormatCanvas(), nullptr, false, false, false, false, false);
}

void TCustomQXFormattedData::FormatViewLinesOfEarlierWidth()
{
    // Each round may bring other paragraphs into the view, when those laid out came out shorter.
    for (int round = 0; round < 8 && FLinesOfEarlierWidth && !DrawItems.IsEmpty(); ++round) {
        const int last = DrawItems.Count() - 1;
        const int first = ParaStart(DrawItems, std::clamp(GetDrawItemNo(GetVOffs(), 1), 0, last));
        const int end = std::clamp(GetDrawItemNo(GetVOffs() + GetHeight(), 3), first, last);
        if (!HoldsEarlierLines(DrawItems, first, ParaEnd(DrawItems, end))
            || LayOutKeepingView(first, end, INT_MAX) == 0)
            return;
    }
}

int TCustomQXFormattedData::FormatParaOfEarlierWidth(int drawItemNo)
{
    if (!FLinesOfEarlierWidth || drawItemNo < 0 || drawItemNo >= DrawItems.Count())
        return drawItemNo;
    const int start = ParaStart(DrawItems, drawItemNo);
    if (!HoldsEarlierLines(DrawItems, start, ParaEnd(DrawItems, drawItemNo)))
        return drawItemNo;
    int itemNo = -1, offs = 0;
    DrawItem2Item(drawItemNo, DrawItems[drawItemNo]->Offs > 0 ? 1 : 0, itemNo, offs);
    if (LayOutKeepingView(drawItemNo, drawItemNo, INT_MAX) == 0)
        return drawItemNo;
    int d = -1, dOffs = 0;
    Item2DrawItem(itemNo, offs, d, dOffs, qxdpBetterBelow);
    return d;
}

} // namespace folian
