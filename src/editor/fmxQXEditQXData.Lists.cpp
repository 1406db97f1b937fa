// Lists in the editor: markers put on, changed, removed or moved between levels as one undo step, copied to
// new paragraphs, and the paragraphs after a change that must be formatted again because their numbers
// changed width.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStringList.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

namespace {

TQXMarkerItemInfo* AsMarker(TCustomQXItemInfo* item)
{
    return item && item->StyleNo == qxikListMarker ? static_cast<TQXMarkerItemInfo*>(item) : nullptr;
}

bool HasVariableWidth(const TQXStyle* style, int listNo)
{
    return style && listNo >= 0 && listNo < style->ListStyles()->Count()
        && style->ListStyles()->Items(listNo)->HasVariableWidth();
}

} // namespace

bool TQXEditQXData::ReplicateMarker(int itemNo, int insertAt, bool& fullReformat, bool withUndo, bool skipHidden)
{
    if (itemNo < 0 || itemNo >= GetItemCount())
        return false;
    int first = itemNo;
    int last = itemNo;
    ExpandToPara(itemNo, itemNo, first, last);
    TQXMarkerItemInfo* marker = AsMarker(GetItem(first));
    if (!marker || (skipHidden && marker->Hidden))
        return false;
    // The copy belongs to a new paragraph: no checkpoint, page break, protection, restart or hiding.
    auto copy = QX_DuplicateItem(*marker, this, false);
    auto* newMarker = static_cast<TQXMarkerItemInfo*>(copy.get());
    newMarker->DeleteProtect = false;
    newMarker->Reset = false;
    newMarker->Hidden = false;
    newMarker->ItemOptions.Exclude(qxioPageBreakBefore);
    TQXUnicodeString text = marker->ItemText;
    if (withUndo) {
        bool fr = false;
        Do_InsertItem(insertAt, text, std::move(copy), false, fr);
        fullReformat = fullReformat || fr;
        return true;
    }
    copy->Inserting(this, text, false);
    TCustomQXItemInfo* placed = copy.get();
    Items()->InsertObject(insertAt, text, std::move(copy));
    placed->Inserted(this, insertAt);
    AddMarkerInList(insertAt);
    return true;
}

void TQXEditQXData::PrepareForUpdateRangeAfterMarkersOrSeq(int startNo, int endNo, bool forDeletion, int& firstItemNo,
    int& lastMarkerIndex, int& lastSeqIndex, TQXIntegerList& listNos, fw::TStringList& seqNames)
{
    listNos.Clear();
    seqNames.Clear();
    firstItemNo = -1;
    lastMarkerIndex = -1;
    lastSeqIndex = -1;
    TQXMarkerList* markers = GetMarkers(false);
    TQXSeqList* seqs = GetSeqList(false);
    if (startNo < 0 || GetItemCount() == 0 || (!markers && !seqs))
        return;
    startNo = std::clamp(startNo, 0, GetItemCount() - 1);
    endNo = std::clamp(endNo, 0, GetItemCount() - 1);
    seqNames.SetSorted(true);
    seqNames.SetDuplicates(fw::dupIgnore);
    const TQXStyle* style = GetQXStyle();
    bool markerSet = false;
    bool seqSet = false;
    for (int i = startNo; i <= endNo; ++i) {
        TCustomQXItemInfo* item = GetItem(i);
        if (TQXMarkerItemInfo* marker = AsMarker(item); marker && markers) {
            if (!HasVariableWidth(style, marker->ListNo))
                continue;
            listNos.AddUnique(marker->ListNo);
            if (!forDeletion || !markerSet) {
                lastMarkerIndex = marker->GetIndexInList(markers);
                markerSet = true;
            }
        } else if (auto* seq = dynamic_cast<TQXSeqItemInfo*>(item); seq && seqs) {
            seqNames.Add(QXLowerCaseW(seq->SeqName));
            if (!forDeletion || !seqSet) {
                lastSeqIndex = seqs->IndexOf(seq);
                seqSet = true;
            }
        }
    }
    // Deleted items leave: the last survivor before them is meant.
    if (forDeletion) {
        if (lastMarkerIndex >= 0)
            --lastMarkerIndex;
        if (lastSeqIndex >= 0)
            --lastSeqIndex;
    }
    firstItemNo = endNo;
}

void TQXEditQXData::UpdateAfterMarkersOrSeq(int firstItemNo, int lastMarkerIndex, int lastSeqIndex,
    const TQXIntegerList& listNos, const fw::TStringList& seqNames)
{
    TQXMarkerList* markers = GetMarkers(false);
    TQXSeqList* seqs = GetSeqList(false);
    if ((!markers && !seqs) || (listNos.Count() == 0 && seqNames.Count() == 0))
        return;

    // -1: nothing later to reformat; -2: the later item lies outside this document (or before the range).
    constexpr int outside = -2;
    const auto localPosition = [&](TCustomQXItemInfo* item) {
        const int at = FindItemLocalLocationFrom(firstItemNo + 1, item);
        return at < 0 ? outside : at;
    };
    int markerPos = -1;
    if (markers && listNos.Count() > 0) {
        const int index = FindLastMarkerIndex(lastMarkerIndex, listNos);
        if (index >= 0)
            markerPos = localPosition(markers->Items(index));
    }
    int seqPos = -1;
    if (markerPos != outside && seqs && seqNames.Count() > 0) {
        const int index = FindLastSeqIndex(lastSeqIndex, seqNames);
        if (index >= 0)
            seqPos = localPosition(seqs->Items(index));
    }
    if (markerPos == outside || seqPos == outside) {
        TCustomQXData* root = GetAbsoluteRootData();
        auto* rootEdit = dynamic_cast<TQXEditQXData*>(root);
        if (!rootEdit)
            rootEdit = this;
        // Recorded with the edit, in this document's own history; from a nested document its undo formats the
        // root again. The root's newest step belongs to another edit, or is missing.
        if (GetItemCount() > 0)
            Do_ReformateRange(0, GetItemCount() - 1, rootEdit != this);
        // The selection stays: a cell editor that is being edited (perhaps this one) remains open.
        rootEdit->Format_(
            true, true, false, 0, rootEdit->GetFormatCanvas(), nullptr, false, false, false, false, false);
        rootEdit->Invalidate();
        return;
    }
    const int last = std::max(markerPos, seqPos);
    if (last < 0 || firstItemNo + 1 > last)
        return;
    int first = firstItemNo + 1;
    int end = last;
    ExpandToPara(first, last, first, end);
    Do_ReformateRange(first, end, false);
    // Wholly hidden paragraphs have no records to lay out again. A hidden item at either end maps to a
    // record of a neighbouring line, so the records are widened to whole paragraphs.
    if (const int shown = GetNextNonHiddenItemNo(first - 1); shown < 0 || shown > end)
        return;
    int firstDrawNo = 0;
    int lastDrawNo = 0;
    Item2FirstDrawItem(first, firstDrawNo);
    Item2LastDrawItem(end, lastDrawNo);
    if (firstDrawNo < 0 || lastDrawNo < firstDrawNo)
        return;
    FormatParas(firstDrawNo, lastDrawNo, 0, false);
}

void TQXEditQXData::UpdateRangeAfterMarkersOrSeq(int startNo, int endNo)
{
    int firstItemNo = -1;
    int lastMarkerIndex = -1;
    int lastSeqIndex = -1;
    TQXIntegerList listNos;
    fw::TStringList seqNames;
    PrepareForUpdateRangeAfterMarkersOrSeq(
        startNo, endNo, false, firstItemNo, lastMarkerIndex, lastSeqIndex, listNos, seqNames);
    UpdateAfterMarkersOrSeq(firstItemNo, lastMarkerIndex, lastSeqIndex, listNos, seqNames);
}

namespace {

/// The paragraph flags that belong to whichever item starts the paragraph.
struct TParaFlags {
    bool PageBreak = false;
    bool ClearLeft = false;
    bool ClearRight = false;
};

TParaFlags ParaFlagsOf(const TCustomQXItemInfo& item)
{
    return {item.GetPageBreakBefore(), item.GetClearLeft(), item.GetClearRight()};
}

/// A selection bound after the deleted marker at `itemNo` moves back; one on it goes to the start of the
/// item that took its place.
void FollowDeletion(TCustomQXData& data, int itemNo, int& boundNo, int& boundOffs)
{
    if (boundNo > itemNo)
        --boundNo;
    else if (boundNo == itemNo && itemNo < data.GetItemCount())
        boundOffs = data.GetOffsBeforeItem(itemNo);
}

void FollowInsertion(int itemNo, int& boundNo)
{
    if (boundNo >= itemNo)
        ++boundNo;
}

} // namespace

void TQXEditQXData::ApplyListStyle_(int listNo, int listLevel, int startFrom, bool useStartFrom, bool /*recursive*/,
    TQXParaListOperation operation, TQXListApplying& range)
{
    TQXStyle* style = GetQXStyle();
    const bool tagsArePChars = GetOptions().Has(qxoTagsArePChars);
    // Every marker put on or taken off would recount its list; the list is counted once, at the end.
    LockRecalcMarkers();
    fw::ScopeGuard recount([this] { UnlockRecalcMarkers(); });

    int touched = -1;
    int itemNo = std::min(range.EndNo, GetItemCount() - 1);
    while (itemNo >= range.StartNo && itemNo >= 0) {
        int p = itemNo;
        int paraEnd = itemNo;
        ExpandToPara(itemNo, itemNo, p, paraEnd);
        itemNo = p - 1;
        TCustomQXItemInfo* first = GetItem(p);
        if (first->GetBoolValue(qxbpFullWidth) || IsParaProtected(first->ParaNo, qxpaoReadOnly))
            continue;
        const int paraNo = first->ParaNo;
        const TParaFlags flags = ParaFlagsOf(*first);
        TQXMarkerItemInfo* old = AsMarker(first);
        const bool hasContent = !old || p < paraEnd;

        struct {
            int ListNo = -1;
            int Level = 0;
            int StartFrom = 0;
            bool Reset = false;
            bool DeleteProtect = false;
            fw::Owned<TQXCPInfo> Checkpoint;
            TQXTag Tag;
        } kept;
        bool fr = false;
        if (old) {
            if (operation == qxplopRemove && old->DeleteProtect)
                continue;
            if (HasVariableWidth(style, old->ListNo)) {
                range.ListNos.AddUnique(old->ListNo);
                if (TQXMarkerList* markers = GetMarkers(false))
                    range.LastMarkerIndex = old->GetIndexInList(markers);
            }
            if (operation != qxplopRemove) {
                if (operation == qxplopLevel && (old->Level < 0 || old->ListNo < 0))
                    continue;
                kept.ListNo = old->ListNo;
                kept.Level = old->Level;
                kept.StartFrom = old->StartFrom;
                kept.Reset = old->Reset;
                kept.DeleteProtect = old->DeleteProtect;
                if (old->Checkpoint)
                    kept.Checkpoint = old->Checkpoint->CreateCopy(tagsArePChars);
                kept.Tag = QX_CopyTag(old->Tag, tagsArePChars);
            }
            const bool followed = p < paraEnd;
            if (operation == qxplopRemove && followed)
                Do_NewLine(p + 1, false, paraNo, fr);
            Do_DeleteItem(p, fr);
            --range.ItemsAdded;
            --range.EndNo;
            --paraEnd;
            FollowDeletion(*this, p, range.SelStartNo, range.SelStartOffs);
            FollowDeletion(*this, p, range.SelEndNo, range.SelEndOffs);
            touched = p;
            if (operation == qxplopRemove) {
                // The item that now starts the paragraph carries its page break and clearing.
                if (followed) {
                    Do_PageBreakOf(p, flags.PageBreak);
                    Do_ClearTextFlow(p, flags.ClearLeft, flags.ClearRight);
                }
                continue;
            }
        }
        if (operation == qxplopRemove)
            continue;
        if (operation == qxplopLevel && !old)
            continue;
        if (operation == qxplopChange && !old && p > 0 && IsSticking(p - 1, true))
            continue;

        fw::Owned<TQXMarkerItemInfo> marker;
        if (operation == qxplopLevel) {
            int level = kept.Level + listLevel;
            const TQXListInfo* list = style && kept.ListNo < style->ListStyles()->Count()
                ? style->ListStyles()->Items(kept.ListNo)
                : nullptr;
            const int levels = list ? list->Levels()->Count() : 1;
            level = std::clamp(level, 0, std::max(levels - 1, 0));
            marker = QXCreateMarkerItem(this, kept.ListNo, level, kept.StartFrom, kept.Reset);
        } else {
            const int level = listLevel >= 0 ? listLevel : (old ? kept.Level : 0);
            marker = QXCreateMarkerItem(this, listNo, level, startFrom, useStartFrom && p == range.StartNo);
        }
        if (old) {
            marker->Tag = std::move(kept.Tag);
            marker->DeleteProtect = kept.DeleteProtect;
        }
        marker->ParaNo = paraNo;
        FollowInsertion(p, range.SelStartNo);
        FollowInsertion(p, range.SelEndNo);
        ++range.EndNo;
        TQXUnicodeString text;
        Do_InsertItem(p, text, std::move(marker), false, fr);
        if (kept.Checkpoint)
            Do_AddCP(p, std::move(kept.Checkpoint));
        // A paragraph that was a bare marker has nothing to continue it; the next paragraph stays apart.
        if (hasContent && p + 1 < GetItemCount())
            Do_NewLine(p + 1, true, paraNo, fr);
        ++range.ItemsAdded;
        // Whatever started the paragraph handed its page break and clearing to the marker.
        Do_PageBreakOf(p, flags.PageBreak);
        Do_ClearTextFlow(p, flags.ClearLeft, flags.ClearRight);
        touched = p;
    }
    if (touched >= 0 && touched < GetItemCount())
        LaterSetBackLiveSpellingTo(touched, 0, false);
}

void TQXEditQXData::ApplyListStyle(
    int listNo, int listLevel, int startFrom, bool useStartFrom, bool recursive, TQXParaListOperation operation)
{
    BeginUndoSequence(qxutList, true);
    // The step is closed before the change is reported, so that the change sees the group ended; the
    // report may raise (the host's events), so it is no clean-up of a guard.
    // The host may close the editor from its handlers meanwhile.
    fw::Weak<TQXEditQXData> alive(this);
    const auto finish = [&] {
        if (!alive)
            return;
        SetUndoGroupMode(false);
        EndUndoSequence();
        DoAfterFormatAndCaretPositioning(true);
        if (alive)
            Change();
    };
    SetUndoGroupMode(true);
    try {
        ApplyListStyleToSelection(listNo, listLevel, startFrom, useStartFrom, recursive, operation);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TQXEditQXData::ApplyListStyleToSelection(
    int listNo, int listLevel, int startFrom, bool useStartFrom, bool recursive, TQXParaListOperation operation)
{
    if (GetItemCount() == 0)
        return;

    TQXListApplying range;
    int startNo = -1;
    int endNo = -1;
    int startOffs = 0;
    int endOffs = 0;
    GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, true);
    GetSelectionBoundsEx(range.SelStartNo, range.SelStartOffs, range.SelEndNo, range.SelEndOffs, false);
    if (startNo < 0 || endNo < 0)
        return;
    ExpandToPara(startNo, endNo, range.StartNo, range.EndNo);
    int firstDrawNo = 0;
    int lastDrawNo = 0;
    Item2FirstDrawItem(range.StartNo, firstDrawNo);
    Item2FirstDrawItem(range.EndNo, lastDrawNo);
    int paraDrawStart = firstDrawNo;
    int paraDrawEnd = lastDrawNo;
    GetParaBoundsEx(firstDrawNo, lastDrawNo, paraDrawStart, paraDrawEnd, false);

    const float oldWidth = CalculateParaSectionsMinWidthDef(range.StartNo, range.EndNo);
    ApplyListStyle_(listNo, listLevel, startFrom, useStartFrom, recursive, operation, range);
    const float newWidth = CalculateParaSectionsMinWidthDef(range.StartNo, std::max(range.StartNo, range.EndNo));

    {
        State.Include(qxstInvalidSelection);
        fw::ScopeGuard valid([this] { State.Exclude(qxstInvalidSelection); });
        const bool full = NeedsFullReformat(oldWidth, newWidth);
        Reformat_(full, paraDrawStart, paraDrawEnd, range.ItemsAdded, !recursive);
        if (!full) {
            const fw::TStringList noNames;
            UpdateAfterMarkersOrSeq(
                std::max(range.EndNo, range.StartNo), range.LastMarkerIndex, -1, range.ListNos, noNames);
        }
    }
    const int count = GetItemCount();
    // The host hears of the selection, the caret and the styles at it, and may close the editor meanwhile.
    fw::Weak<TQXEditQXData> alive(this);
    if (range.SelStartNo >= 0 && range.SelStartNo < count && range.SelEndNo >= 0 && range.SelEndNo < count) {
        SetSelectionBounds(range.SelStartNo, range.SelStartOffs, range.SelEndNo, range.SelEndOffs);
        if (!alive)
            return;
        PlaceCaretAtItem(range.SelEndNo, range.SelEndOffs);
    }
    if (FResizer)
        CreateResizer();
    ChangeCaret(false, true, false, true);
    if (alive)
        Invalidate();
}

} // namespace folian
