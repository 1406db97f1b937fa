// Partial reformatting: after an edit only the paragraphs that it touched are laid out again, and every
// record below them moves by the change in height. The full pass is the reference: the paragraphs begin
// where a full pass would begin them, and the document ends up with the records and height a full pass
// would give.

#include "formatting/fmxCQXFData.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/controls/fwControl.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXFontCache.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace folian {

void TCustomQXFormattedData::StartFormatting()
{
    State.Include(qxstSkipFormatting);
    State.Include(qxstFormatting);
}

void TCustomQXFormattedData::EndFormatting()
{
    State.Exclude(qxstSkipFormatting);
    State.Exclude(qxstFormatting);
}

void TCustomQXFormattedData::BeginFormatting()
{
    if (!GetFlags().Has(qxflRoot))
        return;
    if (auto* host = GetPaginexInterface())
        host->BeginFormatting(this);
}

void TCustomQXFormattedData::GetParaBoundsEx(int dINo1, int dINo2, int& paraStart, int& paraEnd, bool includeAdjacent)
{
    const int count = DrawItems.Count();
    auto backToParaStart = [&](int i) {
        while (i > 0 && !DrawItems[i]->FromNewPara)
            --i;
        return i;
    };
    paraStart = backToParaStart(dINo1);
    if (includeAdjacent && paraStart > 0)
        paraStart = backToParaStart(paraStart - 1);
    paraEnd = dINo2 + 1;
    while (paraEnd < count && !DrawItems[paraEnd]->FromNewPara)
        ++paraEnd;
    if (includeAdjacent) {
        ++paraEnd;
        while (paraEnd < count && !DrawItems[paraEnd]->FromNewPara)
            ++paraEnd;
    }
    paraEnd = std::min(paraEnd - 1, count - 1);
}

void TCustomQXFormattedData::AdjustDrawItemsForFormatParas(int& startDrawItemNo, int& endDrawItemNo, int itemsInserted)
{
    GetParaBoundsEx(startDrawItemNo, endDrawItemNo, startDrawItemNo, endDrawItemNo, false);
    // The items that continue a full-width item's paragraph begin a paragraph on the screen only: what the edit
    // put on the full-width item's line may join them there. The records after the range carry the item
    // numbers from before the edit.
    int unused = 0;
    while (endDrawItemNo + 1 < DrawItems.Count()) {
        const int next = DrawItems[endDrawItemNo + 1]->ItemNo + itemsInserted;
        if (next <= 0 || next >= GetItemCount() || IsFromNewLine(next))
            break;
        GetParaBoundsEx(endDrawItemNo + 1, endDrawItemNo + 1, unused, endDrawItemNo, false);
    }
}

void TCustomQXFormattedData::FormatParas(int startDrawItemNo, int endDrawItemNo, int itemsInserted, bool thisLevelOnly)
{
    AdjustDrawItemsForFormatParas(startDrawItemNo, endDrawItemNo, itemsInserted);
    FormatParasExact(startDrawItemNo, endDrawItemNo, itemsInserted, false, thisLevelOnly);
}

void TCustomQXFormattedData::FormatParasAfterEdit(int startDrawItemNo, int endDrawItemNo, const TQXTextEdit& edit)
{
    OnDemand().TextEdit = edit;
    fw::ScopeGuard done([&] { FOnDemand->TextEdit.reset(); });
    FormatParas(startDrawItemNo, endDrawItemNo, 0, false);
}

namespace {

/// The bottom of the screen line that ends with record `drawItemNo`, with its extra space below.
float LineBottom(const TQXDrawLines& drawItems, int drawItemNo, float floor)
{
    for (int i = drawItemNo; i >= 0; --i) {
        const auto* dli = drawItems[i];
        floor = std::max(floor, dli->Top + dli->Height + dli->GetExtraSpaceBelow());
        if (dli->FromNewLine)
            break;
    }
    return floor;
}

/// The last record of the screen line that holds record `drawItemNo`, within `last`.
int LineEnd(const TQXDrawLines& drawItems, int drawItemNo, int last)
{
    while (drawItemNo < last && !drawItems[drawItemNo + 1]->FromNewLine)
        ++drawItemNo;
    return drawItemNo;
}

} // namespace

bool TCustomQXFormattedData::TakeOldLines(TQXFormatLineState& state, int offs)
{
    TQXFormatParams& params = *state.Params;
    TQXLineReuse& reuse = *params.LineReuse;
    if (reuse.Taken || offs < reuse.MatchFrom)
        return false;
    const int rangeEnd = DrawItems.Count() - 1 - reuse.RecordsAfterRange;
    int old = DrawItems.StartDeletedIndex() + DrawItems.DeletedCount();
    while (old <= rangeEnd) {
        const TQXDrawLineInfo& first = *DrawItems[old];
        if (first.ItemNo != reuse.ItemNo || first.Offs + reuse.Delta > offs)
            return false;
        if (first.Offs + reuse.Delta == offs)
            break;
        const int end = LineEnd(DrawItems, old, rangeEnd);
        reuse.OldBottom = LineBottom(DrawItems, end, 0);
        DrawItems.ExtendMarked(end);
        old = end + 1;
    }
    if (old > rangeEnd)
        return false;
    // A full pass sums each line's top and baseline from where the line above left off. When the new lines
    // leave off where the old ones did, it would sum the old lines' values again: they stay as they are.
    // Where the sums differ within the tolerance (lines moved by an earlier partial pass, or a pass begun at
    // the bottom of the line above), the old lines move by that difference. Lines that must move further
    // are laid out again: moving them would not give the values a full pass sums.
    const TQXDrawLineInfo& kept = *DrawItems[old];
    const bool sameSums = params.baseline == kept.LineBase && params.baseline + params.prevdesc == kept.Top;
    const float newBottom = LineBottom(DrawItems, params.LastDrawItem - 1, 0);
    const float shift = sameSums ? 0.f : newBottom - reuse.OldBottom;
    if (!QXIsZeroCoord(shift))
        return false;
    reuse.NewBottom = newBottom;
    reuse.Shift = shift;
    reuse.Taken = true;
    for (int i = old; i <= rangeEnd && DrawItems[i]->ItemNo == reuse.ItemNo; ++i)
        DrawItems[i]->Offs += reuse.Delta;
    return true;
}

namespace {

/// How far a walk over the records or items below an edit fetches ahead. Those objects lie apart in
/// memory: a walk over the tail of a long document waits on memory unless several fetches are under way.
constexpr int FetchAhead = 16;

/// The state of one partial pass. Lengths are formatting pixels in document coordinates.
struct PartialPass {
    TCustomQXFormattedData& Data;
    TQXFMXCanvas& Canvas;
    TQXStyle& Style;
    int StartDrawItemNo;
    int EndDrawItemNo;
    int ItemsInserted;
    bool NoCaching;
    bool ThisLevelOnly;

    int StartItemNo = 0;
    int EndItemNo = -1;
    float PrevParBottom = 0; ///< Where the text above the range ends.
    float NextParTop = -1; ///< Old top of the text below the range; -1 when nothing follows.
    float NewNextParaTop = 0;
    float ParBottom = 0; ///< New bottom of the lines.
    float BoxBottom = 0; ///< New bottom of the boxes below the range.
    int DLC = 0; ///< Records before the pass (after the last splice).
    fw::TRectF RepaintRect; ///< Client coordinates.
    TQXScreenAndDevice Sad;
    TQXFormatParams Params;
    fw::Owned<TQXFontInfoCache> OwnCache; ///< When the root keeps no cache.
    std::vector<int> MovedNonTextItems; ///< Below the range, in order: their controls follow them.
    std::optional<TQXTextEdit> Edit; ///< The edit that the pass follows, if it is one text edit alone.
    TQXLineReuse Reuse; ///< In use while `Params.LineReuse` points at it.
    int FirstItemNo = 0; ///< The first item laid out again.
    int MarkEnd = -1; ///< The last old record freed before the pass lays out.
    float OldEndBottom = 0; ///< Bottom of the range's last old line.
    bool ParBottomHasSpaceAfter = false; ///< `ParBottom` was taken from the document's height.

    /// The bottom of the screen line that ends with record `drawItemNo`, with its extra space below; the top
    /// margin before the first record.
    float GetParagraphBottom(int drawItemNo) const
    {
        float bottom = QX_YToDevice(TQXCoord(Data.GetTopMargin()), Sad);
        for (int i = drawItemNo; i >= 0; --i) {
            const auto* dli = Data.DrawItems[i];
            bottom = std::max(bottom, dli->Top + dli->Height + dli->GetExtraSpaceBelow());
            if (dli->FromNewLine)
                break;
        }
        return bottom;
    }

    /// The top at which the full pass began the screen line that starts with record `drawItemNo`, with its
    /// extra space above. Finishing a line of less than the place-holder height raises the band of its boxes
    /// above that top, so the band tells where the line began only when it was not raised.
    float GetParagraphTop(int drawItemNo) const
    {
        float top = 0;
        bool hasContent = false; // records other than boxes and place-holders
        float bandTop = 0;
        float bandBottom = 0;
        bool hasBand = false;
        bool hasPlaceholder = false;
        for (int i = drawItemNo; i < Data.DrawItems.Count() && (i == drawItemNo || !Data.DrawItems[i]->FromNewLine);
             ++i) {
            const auto* dli = Data.DrawItems[i];
            const float t = dli->Top - dli->GetExtraSpaceAbove();
            const auto* item = Data.GetItem(dli->ItemNo + ItemsInserted); // a record after the range
            const bool placeholder = item->GetBoolValue(qxbpPlaceholder);
            if (placeholder || item->GetBoolValue(qxbpFloating)) {
                hasPlaceholder = hasPlaceholder || placeholder;
                bandTop = hasBand ? std::min(bandTop, t) : t;
                bandBottom = hasBand ? std::max(bandBottom, t + dli->Height) : t + dli->Height;
                hasBand = true;
            } else {
                top = hasContent ? std::min(top, t) : t;
                hasContent = true;
            }
        }
        if (!hasBand)
            return top;
        const bool raised = QXEqualCoords(bandBottom - bandTop, float(FolianFloatingPlaceHolderHeight));
        if (hasContent)
            return raised ? top : std::min(top, bandTop);
        // Boxes alone on a line stand one pixel high at its top until the band is made.
        return raised && !hasPlaceholder ? bandBottom - 1 : bandTop;
    }

    float SpaceOf(int itemNo, bool after) const
    {
        const auto* para = Style.ParaStyles()->Items(Data.GetItemParaEx(itemNo));
        return Style.GetAsDevicePixelsY(after ? para->SpaceAfter() : para->SpaceBefore(), &Sad, Data.GetPixelsPerInch(),
            Params.MinLineWidth, false);
    }

    /// The first item after record `drawItemNo`, in the numbering after the inserted items.
    int ItemAfter(int drawItemNo) const
    {
        if (drawItemNo >= Data.DrawItems.Count() - 1)
            return Data.GetItemCount();
        return Data.DrawItems[drawItemNo + 1]->ItemNo + ItemsInserted;
    }

    void FormatParasExact_();
    void InitParams();
    void PrepareLineReuse();
    void StartFromSums();
    bool CanReuseLines(const TQXTextEdit& edit) const;
    void WidenOverRemovedEnd();
    void WidenOverBoxesAbove();
    void FormatItems();
    void GiveUpLineReuse();
    void TakeNextParaSection();
    void ApplySplice();
    float FinishLastLine();
    bool CanDeferMoving() const;
    void MoveTheRest(float newBottom);
    void DeferMovingTheRest();
    void RenumberTheRest();
    void UpdateDocumentHeight();
};

void PartialPass::InitParams()
{
    TQXGraphicInterface& gi = Style.GetGraphicInterface();
    Data.GetSADForFormatting(Sad);
    Params.baseline = PrevParBottom;
    Params.LastDrawItem = StartDrawItemNo;
    Params.MaxLength = Data.GetMaxLength();
    Params.NoCaching = NoCaching;
    Params.ThisLevelOnly = ThisLevelOnly;
    Params.AllowWordWrap = Data.IsWordWrapAllowed();
    Params.UseFormatCanvas = Data.GetFormatCanvasEx(nullptr) != nullptr;
    Params.LeftMargin = QX_XToDevice(TQXCoord(Data.GetLeftMargin()), Sad);
    Params.RightMargin = QX_XToDevice(TQXCoord(Data.GetRightMargin()), Sad);
    Params.PixelsPerInch = Data.GetPixelsPerInch();
    Params.MinLineWidth = gi.MinLineWidth(&Canvas);
    Params.FormatCanvas = &Canvas;
    Params.LineWidth = -1;
    Params.DontFSL = true; // the last line of the range is finished by the pass itself
    DLC = Data.DrawItems.Count();
}

/// Lines after the range that were placed under a box of the range are laid out with it.
/// A range at the end that held only removed items (the last paragraph deleted) has no item to format in
/// its place: the paragraph above is formatted again instead, so that its records end the document.
void PartialPass::WidenOverRemovedEnd()
{
    if (StartDrawItemNo == 0 || StartDrawItemNo >= Data.DrawItems.Count()
        || Data.DrawItems[StartDrawItemNo - 1]->ItemNo + 1 < Data.GetItemCount())
        return;
    int start = StartDrawItemNo - 1;
    int end = start;
    Data.GetParaBoundsEx(start, start, start, end, false);
    StartDrawItemNo = start;
}

void PartialPass::WidenOverBoxesAbove()
{
    int end2 = EndDrawItemNo;
    while (end2 + 1 < Data.DrawItems.Count() && Data.DrawItems[end2 + 1]->FloatingAboveUsed)
        ++end2;
    if (end2 != EndDrawItemNo) {
        int start = StartDrawItemNo;
        Data.AdjustDrawItemsForFormatParas(start, end2, ItemsInserted);
        StartDrawItemNo = start;
        EndDrawItemNo = end2;
    }
}

/// Whether the lines of the range may be kept around `edit`: a text item that keeps its styles, in a range
/// that holds no floating box, wraps plainly (no line length, no fixed line heights) and had no items
/// inserted.
bool PartialPass::CanReuseLines(const TQXTextEdit& edit) const
{
    if (ItemsInserted != 0 || edit.ItemNo < StartItemNo || edit.ItemNo > EndItemNo || Params.FloatingDrawItems
        || Data.GetMaxLength() > 0 || !Data.IsWordWrapAllowed())
        return false;
    const TCustomQXItemInfo& item = *Data.GetItem(edit.ItemNo);
    if (item.StyleNo < 0 || item.StyleNo != edit.StyleNo || item.ParaNo != edit.ParaNo || item.DrawItemNo < 0
        || int(item.ItemText.size()) < edit.Offs - 1 + edit.NewLength)
        return false;
    const auto* para = Style.ParaStyles()->Items(Data.GetItemParaEx(edit.ItemNo));
    if (para->LineSpacingType == qxlsLineHeightExact || para->LineSpacingType == qxlsLineHeightAtLeast
        || para->Options.Has(qxpaoNoWrap))
        return false;
    for (int i = StartDrawItemNo; i <= EndDrawItemNo; ++i) {
        const auto* dli = Data.DrawItems[i];
        if (dli->FloatingAboveUsed || dynamic_cast<const TQXFloatingDrawLineInfo*>(dli))
            return false;
    }
    return true;
}

/// After a text edit alone the pass begins two lines above the edit's line when those lines are wrapped
/// lines of the edited item, and frees the old records only as far as the line that holds the end of the
/// edit: the later old lines wait for `TakeOldLines`.
void PartialPass::PrepareLineReuse()
{
    MarkEnd = EndDrawItemNo;
    if (!Edit || !CanReuseLines(*Edit))
        return;
    const TQXTextEdit& edit = *Edit;
    const int itemNo = edit.ItemNo;
    const int first = std::max(Data.GetItem(itemNo)->DrawItemNo, StartDrawItemNo);
    int last = first;
    while (last < EndDrawItemNo && Data.DrawItems[last + 1]->ItemNo == itemNo)
        ++last;
    // The records of the item hold old offsets; those before the edit are the same in the new text.
    auto recordAt = [&](int offs) {
        int r = first;
        while (r < last && Data.DrawItems[r + 1]->Offs <= offs)
            ++r;
        return r;
    };
    auto lineStart = [&](int r) {
        while (r > StartDrawItemNo && !Data.DrawItems[r]->FromNewLine)
            --r;
        return r;
    };
    int resume = lineStart(recordAt(edit.Offs));
    int linesUp = 0;
    for (; linesUp < 2 && resume > StartDrawItemNo; ++linesUp)
        resume = lineStart(resume - 1);
    const auto* resumed = Data.DrawItems[resume];
    const bool canResume = linesUp == 2 && resume > StartDrawItemNo && resumed->ItemNo == itemNo && resumed->FromNewLine
        && !resumed->FromNewPara && resumed->Offs > 1 && resumed->Offs < edit.Offs;
    Reuse.ItemNo = itemNo;
    Reuse.Delta = edit.NewLength - edit.OldLength;
    Reuse.MatchFrom = edit.Offs + edit.NewLength + 1;
    Reuse.RecordsAfterRange = Data.DrawItems.Count() - 1 - EndDrawItemNo;
    MarkEnd = LineEnd(Data.DrawItems, recordAt(edit.Offs + edit.OldLength), EndDrawItemNo);
    Reuse.OldBottom = LineBottom(Data.DrawItems, MarkEnd, 0);
    OldEndBottom = GetParagraphBottom(EndDrawItemNo);
    if (canResume) {
        Reuse.ResumeOffs = resumed->Offs;
        StartDrawItemNo = resume;
        FirstItemNo = itemNo;
    }
    Params.LineReuse = &Reuse;
}

/// A full pass begins a line at the baseline of the line above plus its extra space below (the record's
/// `LineBase`), adds the descent of that line and the paragraph spacing, and sums the line's top and
/// baseline from there. Where the line above is one text record, whose descent is its style's, the pass
/// begins from the same values, so that its lines, and the old lines it keeps, come out as a full pass would
/// sum them; elsewhere it begins at the bottom of the line above.
void PartialPass::StartFromSums()
{
    const int s = StartDrawItemNo;
    if (!Params.LineReuse || s <= 0 || s >= Data.DrawItems.Count())
        return;
    const TQXDrawLineInfo& first = *Data.DrawItems[s];
    const TQXDrawLineInfo& above = *Data.DrawItems[s - 1];
    const int firstItemNo = first.ItemNo;
    if (!first.FromNewLine || !above.FromNewLine || Data.GetItem(firstItemNo)->StyleNo < 0
        || Data.GetItem(above.ItemNo)->StyleNo < 0)
        return;
    const TQXFontInfoCacheItem& entry = *Params.FontInfoCache->Items(Data.GetActualStyle(Data.GetItem(above.ItemNo)));
    const float descent = entry.TextMetric.tmDescent - entry.VerticalOffset;
    float spacing = descent;
    if (first.FromNewPara && FirstItemNo == firstItemNo && Data.IsParaStartEx(firstItemNo)) {
        if (const int prev = Data.GetPrevNonHiddenItemNo(firstItemNo); prev >= 0)
            spacing += SpaceOf(prev, true);
        spacing += SpaceOf(firstItemNo, false);
    }
    if (first.LineBase + spacing != first.Top)
        return;
    Params.baseline = first.LineBase;
    Params.prevdesc = descent;
}

void PartialPass::FormatItems()
{
    const bool showHidden = Data.GetOptions().Has(qxoShowHiddenText);
    for (int i = FirstItemNo; i <= EndItemNo && !Reuse.Taken; ++i) {
        TCustomQXItemInfo& item = *Data.GetItem(i);
        if (!showHidden && Data.IsHiddenItem(i)) {
            if (!Data.ShareItems()) {
                item.DrawItemNo = -1;
                item.JumpID = -1;
                item.Hiding(&Data);
            }
            continue;
        }
        if (Data.IsParaStartEx(i))
            Params.FirstParaItemNo = i;
        Data.FormatLine(item.ItemText, i, Canvas, Sad, Params);
        if (i == Reuse.ItemNo)
            GiveUpLineReuse();
    }
}

/// No old line of the edited item could be kept: the rest of the range goes at once, so that the records of
/// the items after it take the freed places rather than push the records below them along.
void PartialPass::GiveUpLineReuse()
{
    if (!Params.LineReuse || Reuse.Taken)
        return;
    Data.DrawItems.ExtendMarked(Data.DrawItems.Count() - 1 - Reuse.RecordsAfterRange);
    Params.LineReuse = nullptr;
}

/// Ends the marked range and brings the records after the new ones to the numbering after the edit.
void PartialPass::ApplySplice()
{
    Data.DrawItems.DeleteMarked();
    const int count = Data.DrawItems.Count();
    if (ItemsInserted != 0) {
        for (int i = Params.LastDrawItem; i < count; ++i)
            Data.DrawItems[i]->ItemNo += ItemsInserted;
        ItemsInserted = 0;
    }
    if (count != DLC) {
        Data.ShiftDrawItemNos(EndItemNo + 1, count - DLC);
        DLC = count;
    }
}

/// A box of the pass reaches below it: the next paragraph section is laid out too.
void PartialPass::TakeNextParaSection()
{
    ApplySplice();
    Data.ExpandToParaSectionEx(EndItemNo + 1, EndItemNo + 1, StartItemNo, EndItemNo);
    // The section's records follow the new ones (none for a hidden section).
    StartDrawItemNo = Params.LastDrawItem;
    EndDrawItemNo = StartDrawItemNo - 1;
    while (EndDrawItemNo + 1 < Data.DrawItems.Count() && Data.DrawItems[EndDrawItemNo + 1]->ItemNo <= EndItemNo)
        ++EndDrawItemNo;
    NextParTop = EndDrawItemNo >= Data.DrawItems.Count() - 1 ? -1 : GetParagraphTop(EndDrawItemNo + 1);
    Data.DrawItems.MarkForDelete(StartDrawItemNo, EndDrawItemNo);
}

/// Finishes the last line of the pass as the full pass does; the bottom of the content laid out (of the
/// old lines kept, moved, when the pass ended with them).
float PartialPass::FinishLastLine()
{
    float extraSpace = 0;
    if (!Reuse.Taken) {
        Data.UpdateLastTab(Params, Sad);
        const bool lastOfDocument = EndItemNo >= Data.GetItemCount() - 1;
        Data.FinishScreenLine(Sad, !lastOfDocument || !Data.State.Has(qxstLastParaAborted), extraSpace, Params, Canvas);
    }
    if (OwnCache) {
        Params.FontInfoCache = nullptr;
        OwnCache.reset();
    } else
        Data.DestroyFontInfoCache(Params.FontInfoCache);
    Data.DrawItems.DeleteMarked();
    if (Reuse.Taken)
        return OldEndBottom + Reuse.Shift;
    return Params.baseline + Params.prevdesc + extraSpace;
}

/// Whether the records below the range may move as one (`TQXDrawLines::MoveTail`): no item was inserted,
/// no box lies anywhere in the document (whose bottom the document's height would follow), the document
/// ends below the range and no item can place a child control (in a table, one of its cells' controls).
bool PartialPass::CanDeferMoving() const
{
    if (ItemsInserted != 0 || NextParTop < 0 || Data.DrawItems.FloatingCount() != 0 || Params.FloatingDrawItems
        || Params.LastDrawItem >= Data.DrawItems.Count())
        return false;
    if (!Data.HasControlPlacers() || Data.GetFlags().Has(qxflShareContents) || Data.State.Has(qxstDoNotMoveChildren))
        return true;
    const fw::TControl* parent = Data.GetParentControl();
    return !parent || parent->ChildrenCount() == 0;
}

/// The records below the range move by the change of its height, each when it is next read, and the items
/// below point at their records again in the same way. The document's bottom moves with them: the full pass
/// would end it after the same lines.
void PartialPass::DeferMovingTheRest()
{
    const float delta = Reuse.Taken ? Reuse.Shift : NewNextParaTop - NextParTop;
    Data.DrawItems.MoveTail(Params.LastDrawItem, delta);
    if (const int shift = Data.DrawItems.Count() - DLC; shift != 0)
        Data.ShiftDrawItemNos(Reuse.Taken ? Reuse.ItemNo + 1 : EndItemNo + 1, shift);
    Data.DrawItems.Touch();
    const float bottomMargin = QX_YToDevice(TQXCoord(Data.GetBottomMargin()), Sad);
    ParBottom = Data.DocumentHeight - bottomMargin + delta;
    ParBottomHasSpaceAfter = true;
}

void PartialPass::MoveTheRest(float newBottom)
{
    const float delta = Reuse.Taken ? Reuse.Shift : NewNextParaTop - NextParTop;
    ParBottom = newBottom;
    const int count = Data.DrawItems.Count();
    int lastItemNo = Params.LastDrawItem > 0 ? Data.DrawItems[Params.LastDrawItem - 1]->ItemNo : -1;
    for (int i = Params.LastDrawItem; i < count; ++i) {
        // The records ahead, and the items of those a little less far ahead, are fetched while this one
        // is moved.
        if (i + 2 * FetchAhead < count)
            __builtin_prefetch(Data.DrawItems[i + 2 * FetchAhead], 1);
        if (i + FetchAhead < count) {
            const TCustomQXItemInfo* ahead = Data.GetItem(Data.DrawItems[i + FetchAhead]->ItemNo + ItemsInserted);
            __builtin_prefetch(&ahead->StyleNo);
            __builtin_prefetch(&ahead->DrawItemNo, 1);
        }
        auto* dli = Data.DrawItems[i];
        dli->Top += delta;
        dli->LineBase += delta;
        dli->ItemNo += ItemsInserted;
        // The record class tells a floating box at a virtual call, cheaper than a cast over every record.
        if (dli->GetStreamingId() == qxdlsiTQXFloatingDrawLineInfo) {
            auto* box = static_cast<TQXFloatingDrawLineInfo*>(dli);
            box->FloatTop += delta;
            BoxBottom = std::max(BoxBottom, box->GetFloatBottom());
        } else
            ParBottom = std::max(ParBottom, dli->Top + dli->Height + dli->GetExtraSpaceBelow());
        if (dli->ItemNo != lastItemNo) {
            lastItemNo = dli->ItemNo;
            auto& item = *Data.GetItem(lastItemNo);
            item.DrawItemNo = i;
            if (item.StyleNo < 0 && delta != 0)
                MovedNonTextItems.push_back(lastItemNo);
        }
    }
    ItemsInserted = 0;
    Data.DrawItems.Touch();
}

/// Only the number of records changed: the items after the new records point at their records again.
void PartialPass::RenumberTheRest()
{
    const int shift = Data.DrawItems.Count() - DLC;
    Data.ShiftDrawItemNos(Reuse.Taken ? Reuse.ItemNo + 1 : EndItemNo + 1, shift);
    Data.DrawItems.Touch();
}

void PartialPass::UpdateDocumentHeight()
{
    // As the full pass ends the document: the last line, the last paragraph's space after, the boxes.
    const int lastVisible = Data.GetLastNonHiddenItemNo();
    float bottom = ParBottom;
    if (lastVisible > EndItemNo && lastVisible >= 0 && !ParBottomHasSpaceAfter)
        bottom += SpaceOf(lastVisible, true);
    bottom = std::max({bottom, BoxBottom, GetFloatBottom(Params.FloatingDrawItems.get())});
    const float vOffs = Data.GetVOffs();
    const float bottomMargin = QX_YToDevice(TQXCoord(Data.GetBottomMargin()), Sad);
    RepaintRect.Bottom = std::max(bottom - vOffs + 10, Data.DocumentHeight - bottomMargin + 10 - vOffs);
    RepaintRect.Bottom = std::min(RepaintRect.Bottom, Data.GetHeight());
    if (Data.DocumentHeight == bottom + bottomMargin)
        return;
    Data.DocumentHeight = bottom + bottomMargin;
    Data.AdjustVScrollUnits();
    Data.AlreadyFormatted = true;
    {
        fw::ScopeGuard done([&] { Data.AlreadyFormatted = false; });
        if (Data.IsVerticalText())
            Data.SetDocumentAreaSize(Data.DocumentHeight, Data.GetAreaWidth(), true, false);
        else
            Data.SetDocumentAreaSize(Data.GetAreaWidth(), Data.DocumentHeight, true, false);
    }
    if (Data.GetVOffs() != vOffs)
        if (auto* control = Data.GetParentControl())
            RepaintRect = fw::TRectF(0, 0, control->Width(), control->Height());
}

void PartialPass::FormatParasExact_()
{
    Data.GetSADForFormatting(Sad);
    Data.WidenPartialRange(StartDrawItemNo, EndDrawItemNo, ItemsInserted);
    WidenOverRemovedEnd();
    WidenOverBoxesAbove();
    const int count = Data.DrawItems.Count();
    StartItemNo = StartDrawItemNo == 0 ? 0 : Data.DrawItems[StartDrawItemNo - 1]->ItemNo + 1;
    EndItemNo = EndDrawItemNo >= count - 1 ? Data.GetItemCount() - 1 : ItemAfter(EndDrawItemNo) - 1;
    StartItemNo = std::clamp(StartItemNo, 0, std::max(Data.GetItemCount() - 1, 0));
    EndItemNo = std::max(EndItemNo, -1);
    FirstItemNo = StartItemNo;
    PrepareLineReuse();

    PrevParBottom = GetParagraphBottom(StartDrawItemNo - 1);
    NextParTop = EndDrawItemNo >= count - 1 ? -1 : GetParagraphTop(EndDrawItemNo + 1);
    InitParams();
    const float vOffs = Data.GetVOffs();
    RepaintRect = fw::TRectF(0, PrevParBottom - 10 - vOffs, Data.GetWidth(), PrevParBottom - 10 - vOffs);

    if (StartDrawItemNo < count && Data.DrawItems[StartDrawItemNo]->FloatingAboveUsed) {
        Params.FloatingDrawItems = fw::Make<TQXFloatingDrawItems>();
        Params.FloatingDrawItems->FillFloatingCrossingY(PrevParBottom, StartDrawItemNo, Data.DrawItems);
    }
    Data.CreateFontInfoCache(Params.UseFormatCanvas, Canvas);
    Params.FontInfoCache = Data.GetFontInfoCache(Params.UseFormatCanvas, Canvas);
    if (!Params.FontInfoCache) {
        OwnCache = fw::Make<TQXFontInfoCacheLowResource>(
            Style, Canvas, Params.UseFormatCanvas, Data.GetFlags().Has(qxflCanUseCustomPPI), Params.PixelsPerInch);
        Params.FontInfoCache = OwnCache.get();
    }
    if (!Params.FontInfoCache->PSaD)
        Params.FontInfoCache->PSaD = Sad;
    Params.FontInfoCache->Rotation = Data.GetRealRotation(false);
    Params.FontInfoCache->UseVerticalFonts = Data.UseVerticalFonts();
    StartFromSums();
    Data.DrawItems.MarkForDelete(StartDrawItemNo, MarkEnd);

    while (true) {
        FormatItems();
        GiveUpLineReuse();
        const bool boxesReachOn
            = (Params.FloatingDrawItems && Params.FloatingDrawItems->Count() > 0) || Params.LineHasFloating;
        if (EndItemNo >= Data.GetItemCount() - 1 || !boxesReachOn)
            break;
        TakeNextParaSection();
    }
    float bottom = FinishLastLine();

    // The spacing the full pass puts below the range: the space after of the last item shown before the next
    // paragraph (hidden items give none) and that paragraph's space before; at the end of what is shown, the
    // space after of the last item shown.
    const int next = EndItemNo + 1 < Data.GetItemCount() ? Data.GetNextNonHiddenItemNo(std::max(EndItemNo, -1)) : -1;
    if (next >= 0) {
        if (Data.IsParaStartEx(next)) {
            if (const int shown = Data.GetPrevNonHiddenItemNo(next); shown >= 0)
                bottom += SpaceOf(shown, true);
            bottom += SpaceOf(next, false);
        }
    } else if (const int lastShown = Data.GetLastNonHiddenItemNo(); lastShown >= 0)
        bottom += SpaceOf(lastShown, true);
    // Kept lines that stay where they were need no paint.
    RepaintRect.Bottom = (Reuse.Taken && QXIsZeroCoord(Reuse.Shift) ? Reuse.NewBottom : bottom) + 10 - vOffs;
    NewNextParaTop = bottom;

    const bool unmoved = NextParTop >= 0 && QXEqualCoords(NextParTop, NewNextParaTop);
    if (ItemsInserted == 0 && unmoved && Data.DrawItems.Count() != DLC)
        RenumberTheRest();
    else if (ItemsInserted != 0 || !unmoved) {
        if (CanDeferMoving())
            DeferMovingTheRest();
        else
            MoveTheRest(bottom);
        UpdateDocumentHeight();
    }
    Params.FloatingDrawItems.reset();
    Params.FloatingDrawItemsInThisParaSection.reset();
    Data.AdjustChildrenCoordsOfItems(&Canvas, StartItemNo, EndItemNo, MovedNonTextItems);
    Data.LastItemFormatted = Data.GetItemCount() - 1;
}

} // namespace

TCustomQXFormattedData::TQXPartialPassResult TCustomQXFormattedData::RunPartialPass(
    TQXFMXCanvas& canvas, int startDrawItemNo, int endDrawItemNo, int itemsInserted, bool noCaching, bool thisLevelOnly)
{
    PartialPass pass{*this, canvas, *GetQXStyle(), std::clamp(startDrawItemNo, 0, DrawItems.Count() - 1),
        std::clamp(endDrawItemNo, -1, DrawItems.Count() - 1), itemsInserted, noCaching, thisLevelOnly};
    if (FOnDemand)
        pass.Edit = std::exchange(FOnDemand->TextEdit, std::nullopt);
    TCustomQXData* root = GetAbsoluteRootData();
    root->State.Include(qxstFormattingPart);
    fw::ScopeGuard done([&] {
        root->State.Exclude(qxstFormattingPart);
        if (pass.OwnCache) {
            pass.Params.FontInfoCache = nullptr;
            pass.OwnCache.reset();
        }
        DrawItems.DeleteMarked();
    });
    pass.FormatParasExact_();
    return {pass.StartItemNo, pass.EndItemNo, pass.RepaintRect};
}

void TCustomQXFormattedData::FormatParasExact(
    int startDrawItemNo, int endDrawItemNo, int itemsInserted, bool noCaching, bool thisLevelOnly)
{
    TQXStyle* style = GetQXStyle();
    if (!style || DrawItems.IsEmpty())
        return;
    // A scroll bar that the pass shows or hides changes the client width, not the control's own width.
    const bool inControl = GetParentControl() != nullptr;
    const float oldClientWidth = GetWidth();
    StartPartialFormatting();
    BeginFormatting();
    auto own = InitCanvasForFormatting(GetFormatCanvas());
    if (!own)
        return;
    TQXPartialPassResult result;
    {
        TQXStoreDocTransform transform;
        PrepareTransform(*own, transform, 0, 0, qxtrbAbsRoot, -1);
        fw::ScopeGuard done([&] {
            RestoreTransform(*own, transform);
            DoneCanvasForFormatting(std::move(own));
        });
        result = RunPartialPass(*own, startDrawItemNo, endDrawItemNo, itemsInserted, noCaching, thisLevelOnly);
    }
    InvalidateRect(result.RepaintRect, false);
    Formatted(result.FirstItemNo, result.LastItemNo, true, false);
    if (GetFlags().Has(qxflRoot) && inControl && !QXEqualCoords(GetWidth(), oldClientWidth))
        Format_(false, false, true, 0, GetFormatCanvas(), nullptr, false, noCaching, false, false, false);
}

} // namespace folian
