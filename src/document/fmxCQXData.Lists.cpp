// Keeping the special item lists of a document tree in step with its items. The lists belong to the root
// document (or to a document owned by an item) and are reached through `GetPrintFieldList` and its
// siblings; each is created on demand and destroyed once it is empty.

#include "document/fmxCQXData.h"

#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"

#include "framework/core/fwStrUtils.h"

#include <unordered_set>
#include <utility>

namespace folian {

namespace {

// Both the style number and the class must match, and the class test is what makes the cast valid.
// `item` is dereferenced at once, so a caller that may meet an empty slot has to test for null
// first.
TQXMarkerItemInfo* AsMarker(TCustomQXItemInfo* item)
{
    if (item->StyleNo != qxikListMarker || !item->InheritsFrom(TQXMarkerItemInfo::StaticClass()))
        return nullptr;
    return static_cast<TQXMarkerItemInfo*>(item);
}

/// Sequence items and everything derived from them: notes, sidenotes, text boxes.
TQXSeqItemInfo* AsSeq(TCustomQXItemInfo* item)
{
    return item->InheritsFrom(TQXSeqItemInfo::StaticClass()) ? static_cast<TQXSeqItemInfo*>(item) : nullptr;
}

/// Keeps the lowest list index that changed.
void NoteChange(int& from, int index)
{
    // A negative `from` means nothing has been noted yet. Noting 7, then 3, then 5 from -1 gives
    // 7, 3, 3: one recount from the lowest index covers the later changes too.
    if (from < 0 || index < from)
        from = index;
}

} // namespace

// The item must already be in the document, because the helpers take it by number and look for its
// predecessors from there. Each helper tests the kind itself, so an ordinary item passes through
// without effect.
void TCustomQXData::DoOnAddSpecialItem(int itemNo)
{
    AddSeqInList(itemNo);
    AddMarkerInList(itemNo);
    AddPrintFieldInList(itemNo);
}

// Takes the item by pointer, not by number. Items that `SweepSpecialItems` has already handled are
// recognised through `FSweptItems` and skipped, which saves a search of each list per item.
void TCustomQXData::DoOnDeleteSpecialItem(TCustomQXItemInfo* item, bool clearing)
{
    if (FSweptItems && FSweptItems->contains(item))
        return;
    DeleteSeqFromList(item, clearing);
    DeleteMarkerFromList(item, clearing);
    DeletePrintFieldFromList(item);
}

// Removing the items one by one would search and shift each list once per item.
void TCustomQXData::SweepSpecialItems(
    int firstItemNo, int count, bool clearing, std::unordered_set<const TCustomQXItemInfo*>& swept)
{
    // Collects the special items of the range first, then takes each kind out of its list in a
    // single `RemoveAll`. The range is not clamped here, so `firstItemNo + count` must stay within
    // the slots of `FItems`.
    std::unordered_set<const TQXSeqItemInfo*> seqs;
    std::unordered_set<const TQXMarkerItemInfo*> markers;
    std::unordered_set<const TCustomQXItemInfo*> fields;
    for (int i = firstItemNo; i < firstItemNo + count; ++i) {
        // A slot can be empty while `NormalizeDocument` holds back the removal of emptied slots.
        TCustomQXItemInfo* item = FItems->GetObject(i);
        if (!item)
            continue;
        if (auto* seq = AsSeq(item))
            seqs.insert(seq);
        if (auto* marker = AsMarker(item))
            markers.insert(marker);
        // The three tests are independent rather than exclusive: a sequence item that also reports
        // itself as a print field has to leave both lists.
        if (item->GetBoolValue(qxbpIsPrintField))
            fields.insert(item);
    }
    swept.insert(seqs.begin(), seqs.end());
    swept.insert(markers.begin(), markers.end());
    swept.insert(fields.begin(), fields.end());
    // The sweep never renumbers by itself. It only notes where numbering changed, so the numbers
    // after the gap are refreshed when the enclosing `DeferRecounts` is closed by
    // `RecountDeferred`.
    const bool noteChanges = !clearing && FDeferredRecounts.Depth > 0;
    if (!seqs.empty())
        if (TQXSeqList* list = GetSeqList(false)) {
            // A negative result means that nothing was removed, and so there is nothing to note. A
            // list left empty is destroyed without a note, as no item remains to be renumbered.
            const int from = list->RemoveAll(seqs);
            if (list->Count() == 0)
                DestroySeqList();
            else if (noteChanges && from >= 0)
                NoteChange(FDeferredRecounts.SeqFrom, from);
        }
    if (!markers.empty())
        if (TQXMarkerList* list = GetMarkers(false)) {
            const int from = list->RemoveAll(markers);
            if (list->Count() == 0)
                DestroyMarkers();
            else if (noteChanges && from >= 0)
                NoteChange(FDeferredRecounts.MarkerFrom, from);
        }
    if (!fields.empty())
        if (TQXPrintFieldList* list = GetPrintFieldList(false)) {
            list->RemoveAll(fields);
            if (list->Count() == 0)
                DestroyPrintFieldList();
        }
}

// ---- Deferred numbering ----

void TCustomQXData::DeferRecounts()
{
    // Calls nest, and each needs a matching `RecountDeferred`. Until the outermost one ends,
    // additions and deletions only lower the noted indexes instead of recounting.
    ++FDeferredRecounts.Depth;
}

// With a depth of 2 the first call only brings it to 1 and returns; the second reaches 0 and
// recounts each list at most once, from its lowest noted index.
void TCustomQXData::RecountDeferred()
{
    if (--FDeferredRecounts.Depth > 0)
        return;
    // The notes are reset before any recount runs, so the next deferral starts from "nothing
    // noted". The depth is already 0 here, so a change made from now on is counted at once.
    const int seqFrom = std::exchange(FDeferredRecounts.SeqFrom, -1);
    const int markerFrom = std::exchange(FDeferredRecounts.MarkerFrom, -1);
    // The list may have been emptied and destroyed since the index was noted, so it is looked up
    // again without creating it.
    if (seqFrom >= 0)
        if (TQXSeqList* list = GetSeqList(false))
            list->RecalcCounters(seqFrom, GetQXStyle(), true);
    if (markerFrom >= 0)
        if (TQXMarkerList* list = GetMarkers(false))
            list->RecalcCounters(markerFrom, GetQXStyle(), true);
}

// ---- Sequences ----

void TCustomQXData::AddSeqInList(int itemNo)
{
    TQXSeqItemInfo* seq = AsSeq(GetItem(itemNo));
    if (!seq)
        return;
    TQXSeqList* list = GetSeqList(true);
    // An item already listed is left alone, so adding it twice neither duplicates the entry nor
    // triggers a recount.
    if (!list || list->Contains(seq))
        return;
    // The list follows document order: the place comes from the nearest sequence item before this
    // one. The cast relies on `FindPreviousSeq` searching by that class.
    auto* afterMe = static_cast<TQXSeqItemInfo*>(FindPreviousSeq(itemNo - 1));
    const int index = list->InsertAfter(seq, afterMe);
    if (FDeferredRecounts.Depth > 0)
        NoteChange(FDeferredRecounts.SeqFrom, index);
    else
        list->RecalcCounters(index, GetQXStyle(), false);
}

// Removes one sequence item and renumbers what follows it. With `clearing` set the remaining
// numbers are left as they are, which spares a recount per item when many go.
void TCustomQXData::DeleteSeqFromList(TCustomQXItemInfo* item, bool clearing)
{
    TQXSeqItemInfo* seq = AsSeq(item);
    TQXSeqList* list = seq ? GetSeqList(false) : nullptr;
    if (!list || !list->Contains(seq))
        return;
    const int index = seq->GetIndexInList(list);
    // Only the list entry goes here. The item itself is still read below for its name, so it must
    // stay alive until this method returns.
    list->Delete(index);
    if (list->Count() == 0) {
        DestroySeqList();
        return;
    }
    if (clearing)
        return;
    if (FDeferredRecounts.Depth > 0) {
        NoteChange(FDeferredRecounts.SeqFrom, index);
        return;
    }
    // The numbers that change are those of the removed item's sequence, from its next item on.
    const TQXUnicodeString name = fw::LowerCase(seq->SeqName);
    // After the deletion `index` already refers to the next entry. If the first of figure, table,
    // figure is removed, the list is table, figure: the loop passes over index 0 and recounts from
    // 1. Names are compared in lower case, so "Figure" and "figure" share one sequence.
    for (int i = index; i < list->Count(); ++i)
        if (fw::LowerCase(list->Items(i)->SeqName) == name) {
            list->RecalcCounters(i, GetQXStyle(), false);
            return;
        }
}

TCustomQXItemInfo* TCustomQXData::FindPreviousSeq(int itemNo)
{
    return FindPreviousItem(itemNo, TQXSeqItemInfo::StaticClass());
}

// Searches backwards and stops before `startAfterMeIndex`: with 5 entries and a start of 1 it
// looks at 4, 3 and 2. Passing -1 covers the whole list; the result is -1 when nothing matches.
int TCustomQXData::FindLastSeqIndex(int startAfterMeIndex, const fw::TStrings& seqNames)
{
    TQXSeqList* list = GetSeqList(false);
    if (!list)
        return -1;
    for (int i = list->Count() - 1; i > startAfterMeIndex; --i)
        if (seqNames.IndexOf(list->Items(i)->SeqName) >= 0)
            return i;
    return -1;
}

// ---- List markers ----

void TCustomQXData::AddMarkerInList(int itemNo)
{
    TCustomQXItemInfo* item = GetItem(itemNo);
    TQXMarkerItemInfo* marker = GetActualStyle(item) == qxikListMarker ? AsMarker(item) : nullptr;
    if (!marker)
        return;
    TQXMarkerList* list = GetMarkers(true);
    if (!list || list->Contains(marker))
        return;
    auto* afterMe = static_cast<TQXMarkerItemInfo*>(FindPreviousMarker(itemNo - 1));
    // Without a listed predecessor the marker's place is unknown, so it is not inserted. Markers
    // therefore have to be added in document order.
    if (afterMe && !list->Contains(afterMe))
        return;
    int index = list->InsertAfter(marker, afterMe);
    if (FDeferredRecounts.Depth > 0)
        NoteChange(FDeferredRecounts.MarkerFrom, index);
    else
        list->RecalcCounters(index, GetQXStyle(), false);
}

// Works as `DeleteSeqFromList` does, but markers belong together by `ListNo` instead of by name.
// `marker` is read after its entry is gone, so the caller frees the item only afterwards.
void TCustomQXData::DeleteMarkerFromList(TCustomQXItemInfo* item, bool clearing)
{
    TQXMarkerItemInfo* marker = AsMarker(item);
    TQXMarkerList* list = marker ? GetMarkers(false) : nullptr;
    int index = list ? marker->GetIndexInList(list) : -1;
    if (index < 0)
        return;
    list->Delete(index);
    if (list->Count() == 0) {
        DestroyMarkers();
        return;
    }
    if (clearing)
        return;
    if (FDeferredRecounts.Depth > 0) {
        NoteChange(FDeferredRecounts.MarkerFrom, index);
        return;
    }
    // The numbers that change are those of the removed marker's list, from the next marker of it on.
    for (int i = index; i < list->Count(); ++i)
        if (list->Items(i)->ListNo == marker->ListNo) {
            list->RecalcCounters(i, GetQXStyle(), false);
            return;
        }
}

TCustomQXItemInfo* TCustomQXData::FindPreviousMarker(int itemNo)
{
    return FindPreviousItem(itemNo, TQXMarkerItemInfo::StaticClass());
}

// The marker counterpart of `FindLastSeqIndex`, with the same bounds and the same -1; `listStyles`
// holds the `ListNo` values to accept.
int TCustomQXData::FindLastMarkerIndex(int startAfterMeIndex, const TQXIntegerList& listStyles)
{
    TQXMarkerList* list = GetMarkers(false);
    if (!list)
        return -1;
    for (int i = list->Count() - 1; i > startAfterMeIndex; --i)
        if (listStyles.IndexOf(list->Items(i)->ListNo) >= 0)
            return i;
    return -1;
}

void TCustomQXData::RecalcMarker(int itemNo, bool allowCreateList)
{
    TQXMarkerItemInfo* marker = AsMarker(GetItem(itemNo));
    TQXMarkerList* list = marker ? GetMarkers(allowCreateList) : nullptr;
    // A marker that is in no list has nothing to recount from.
    int index = list ? marker->GetIndexInList(list) : -1;
    // This recount runs at once, even between `DeferRecounts` and `RecountDeferred`.
    if (index >= 0)
        list->RecalcCounters(index, GetQXStyle(), true);
}

// The lock is held by the list object and not by the document, so with no marker list there is
// nothing to lock.
void TCustomQXData::LockRecalcMarkers()
{
    if (TQXMarkerList* list = GetMarkers(false))
        list->LockRecalc();
}

void TCustomQXData::UnlockRecalcMarkers()
{
    if (TQXMarkerList* list = GetMarkers(false))
        list->UnlockRecalc(GetQXStyle());
}

// Gives the paragraph of `aItemNo` a marker, or changes the one it has, and returns the marker's
// item number. An `aItemNo` outside the document appends the marker at the end, and only then does
// `aParaNo` matter: a negative one falls back to the last item's paragraph style, or to 0 in an
// empty document.
int TCustomQXData::SetListMarkerInfo(
    int aItemNo, int aListNo, int aListLevel, int aStartFrom, int aParaNo, bool aUseStartFrom)
{
    const int count = GetItemCount();
    int p = count;
    if (aItemNo >= 0 && aItemNo < count) {
        p = GetFirstParaItem(aItemNo);
        // A full-width item takes a line to itself, as `NormalizeDocument` enforces, so it cannot
        // follow a marker on the same line.
        if (GetItem(p)->GetBoolValue(qxbpFullWidth))
            return -1;
    }
    TQXMarkerItemInfo* existing = p < count ? AsMarker(GetItem(p)) : nullptr;
    if (!existing) {
        auto marker = QXCreateMarkerItem(this, aListNo, aListLevel, aStartFrom, aUseStartFrom);
        TQXUnicodeString text;
        marker->Inserting(this, text, true);
        if (p < count) {
            // The marker starts the paragraph now, and a page break before it goes with it.
            TCustomQXItemInfo* first = GetItem(p);
            const bool pageBreak = first->GetPageBreakBefore();
            first->SetSameAsPrev(true);
            marker->ParaNo = first->ParaNo;
            if (pageBreak)
                marker->SetPageBreakBefore(true);
        } else
            marker->ParaNo = aParaNo >= 0 ? aParaNo : count > 0 ? GetItem(count - 1)->ParaNo : 0;
        // The list takes ownership in the next statement and leaves `marker` empty, so the plain
        // pointer is kept for the `Inserted` call.
        TCustomQXItemInfo* inserted = marker.get();
        Items()->InsertObject(p, text, std::move(marker));
        inserted->Inserted(this, p);
        // Must follow the insertion, because the marker is looked up by its number. If it is
        // already listed by now, the call changes nothing.
        AddMarkerInList(p);
        return p;
    }
    // Setting the values the marker already has costs no recount.
    if (existing->ListNo != aListNo || existing->Level != aListLevel || existing->StartFrom != aStartFrom
        || existing->Reset != aUseStartFrom) {
        existing->ListNo = aListNo;
        existing->Level = aListLevel;
        existing->StartFrom = aStartFrom;
        existing->Reset = aUseStartFrom;
        TQXMarkerList* list = GetMarkers(false);
        int index = existing->GetIndexInList(list);
        if (index >= 0)
            list->RecalcCounters(index, GetQXStyle(), true);
    }
    return p;
}

void TCustomQXData::RemoveListMarker(int itemNo)
{
    int p = GetFirstParaItem(itemNo);
    TQXMarkerItemInfo* marker = AsMarker(GetItem(p));
    if (!marker)
        return;
    // Read before the deletion, since `marker` must not be used once `DeleteItems` has run.
    const bool pageBreak = marker->GetPageBreakBefore();
    DeleteItems(p, 1);
    // The number `p` now belongs to the item that followed the marker; if the marker was the last
    // item, there is nothing to restore.
    if (p < GetItemCount()) {
        // The item after it starts the paragraph again, with the marker's page break.
        TCustomQXItemInfo* first = GetItem(p);
        first->ItemOptions.Exclude(qxioSameAsPrev);
        if (pageBreak)
            first->SetPageBreakBefore(true);
    }
}

// Any item of the paragraph will do: with a marker at 4 and text at 5 and 6, asking about 6
// returns 4. On -1 the output parameters keep their former values.
int TCustomQXData::GetListMarkerInfo(int aItemNo, int& aListNo, int& aListLevel, int& aStartFrom, bool& aUseStartFrom)
{
    if (aItemNo < 0 || aItemNo >= GetItemCount())
        return -1;
    int p = GetFirstParaItem(aItemNo);
    TQXMarkerItemInfo* marker = AsMarker(GetItem(p));
    if (!marker)
        return -1;
    aListNo = marker->ListNo;
    aListLevel = marker->Level;
    aStartFrom = marker->StartFrom;
    aUseStartFrom = marker->Reset;
    return p;
}

// Print fields are not numbered here, so unlike sequences and markers they need neither a
// predecessor nor a recount.
void TCustomQXData::AddPrintFieldInList(int itemNo)
{
    TCustomQXItemInfo* item = GetItem(itemNo);
    if (!item->GetBoolValue(qxbpIsPrintField))
        return;
    TQXPrintFieldList* list = GetPrintFieldList(true);
    if (list && !list->Contains(item))
        list->Add(item);
}

void TCustomQXData::DeletePrintFieldFromList(TCustomQXItemInfo* item)
{
    // The item has to report the same property value as when it was added; otherwise its entry
    // would stay in the list after the item is gone.
    if (!item->GetBoolValue(qxbpIsPrintField))
        return;
    TQXPrintFieldList* list = GetPrintFieldList(false);
    if (!list || !list->Contains(item))
        return;
    list->Delete(list->IndexOf(item));
    if (list->Count() == 0)
        DestroyPrintFieldList();
}

} // namespace folian
