// The selection of a formatted document as its mouse, search and deletion code sets and asks it.

#include "formatting/fmxCQXFData.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <algorithm>
#include <tuple>

namespace folian {

// Sets, queries and reports the selection, which is held as record positions while most callers
// speak in item positions. Setting it by items closes nested selection and editing first, then
// converts, clamps and notifies, in that order. Handlers run on the way can free the document, so
// a weak reference is tested before members are used again. Queries pass to the chosen nested
// document where there is one. Deleting paragraphs moves the stored item and record numbers,
// formats the surroundings again and renumbers the hyperlinks.
void TCustomQXFormattedData::SetSelectionBounds(int startItemNo, int startItemOffs, int endItemNo, int endItemOffs)
{
    ApplySelectionBounds(startItemNo, startItemOffs, endItemNo, endItemOffs, false);
}

// Differs from SetSelectionBounds only in the flag handed to RestoreSelBounds, which turns the
// item positions into record positions.
void TCustomQXFormattedData::SetSelectionBoundsDown(int startItemNo, int startItemOffs, int endItemNo, int endItemOffs)
{
    ApplySelectionBounds(startItemNo, startItemOffs, endItemNo, endItemOffs, true);
}

void TCustomQXFormattedData::ApplySelectionBounds(
    int startItemNo, int startItemOffs, int endItemNo, int endItemOffs, bool preferLineBeginning)
{
    LiveSpellingCheckCurrentItem();
    // A host's handler may close the editor meanwhile, which frees this document.
    fw::Weak<TCustomQXFormattedData> alive(this);
    // The lock must be released on the normal path and on the exception path alike, but only while
    // the document lives, since unlocking a freed one would touch dead memory.
    LockSelectionEvents();
    try {
        DeselectPartiallySelectedItem(nullptr);
        if (alive)
            DestroyInplaceEditor();
    } catch (...) {
        if (alive)
            UnlockSelectionEvents();
        throw;
    }
    if (!alive)
        return;
    UnlockSelectionEvents();
    const int count = GetItemCount();
    // An end on a list marker moves to the start of the item after it: with a marker at item 4, an
    // end of (4,1) becomes the beginning of item 5. A marker that is the last item has no
    // successor and keeps the end.
    if (startItemNo >= 0 && startItemNo < count && endItemNo >= 0 && endItemNo + 1 < count
        && GetItem(endItemNo)->StyleNo == qxikListMarker) {
        ++endItemNo;
        endItemOffs = GetOffsBeforeItem(endItemNo);
    }
    RestoreSelBounds(startItemNo, endItemNo, startItemOffs, endItemOffs, preferLineBeginning);
    AdjustSelection();
    DoOnSelection(true);
    if (alive)
        DoSelect();
}

void TCustomQXFormattedData::SelectAll()
{
    if (GetItemCount() == 0 || DrawItems.Count() == 0)
        return;
    LiveSpellingCheckCurrentItem();
    fw::Weak<TCustomQXFormattedData> alive(this);
    DestroyInplaceEditor();
    if (alive)
        DeselectPartiallySelectedItem(nullptr);
    if (!alive)
        return;
    // Record positions are written directly, so no conversion from items is needed; the check
    // above guarantees that record 0 exists.
    FSelStartNo = 0;
    FSelStartOffs = GetOffsBeforeDrawItem(0);
    FSelEndNo = DrawItems.Count() - 1;
    FSelEndOffs = GetOffsAfterDrawItem(FSelEndNo);
    DoOnSelection(false);
    if (alive)
        DoSelect();
}

void TCustomQXFormattedData::AdjustSelection()
{
    const int count = DrawItems.Count();
    // An unset or outdated record number is left alone, as there is no record to take offset
    // limits from.
    if (FSelStartNo < 0 || FSelEndNo < 0 || FSelStartNo >= count || FSelEndNo >= count)
        return;
    // Only offsets are corrected, never record numbers: in a record with offsets 1 to 6, an offset
    // of 9 becomes 6.
    FSelStartOffs = std::clamp(FSelStartOffs, GetOffsBeforeDrawItem(FSelStartNo), GetOffsAfterDrawItem(FSelStartNo));
    FSelEndOffs = std::clamp(FSelEndOffs, GetOffsBeforeDrawItem(FSelEndNo), GetOffsAfterDrawItem(FSelEndNo));
}

bool TCustomQXFormattedData::SelectionExists(bool allowReset, bool usePartialSelected)
{
    if (auto* chosen = dynamic_cast<TCustomQXFormattedData*>(GetChosenQXData()); chosen && chosen != this)
        return chosen->SelectionExists(allowReset, usePartialSelected);
    if (usePartialSelected)
        if (TCustomQXItemInfo* partial = PartialSelectedItem(); partial && partial->PartiallySelected())
            return true;
    int startNo = -1, endNo = -1, startOffs = 0, endOffs = 0;
    GetSelBounds(startNo, endNo, startOffs, endOffs, true);
    // The end of one record and the start of the next on its line are one place on screen.
    const bool samePlace = (startNo == endNo && startOffs == endOffs)
        || (endNo == startNo + 1 && endNo < DrawItems.Count() && !DrawItems[endNo]->FromNewLine
            && startOffs == GetOffsAfterDrawItem(startNo) && endOffs == GetOffsBeforeDrawItem(endNo));
    // If record 3 ends at offset 8 and record 4 continues the line from offset 1, a selection from
    // (3,8) to (4,1) is empty. Were record 4 on a new line, the same bounds would count as a
    // selection.
    if (startNo >= 0 && samePlace) {
        // With allowReset this query changes state. It must not do so while the mouse is
        // selecting, because a selection begins empty and its start has to survive until the
        // pointer moves.
        if (allowReset && !State.Has(qxstMakingSelection))
            Deselect(PartialSelectedItem(), false);
        return false;
    }
    return startNo != -1 && endNo != -1;
}

bool TCustomQXFormattedData::DItem_InsideSelection(int drawItemNo, int offs, bool includeBorders)
{
    if (!SelectionExists(false, false))
        return false;
    int startNo = -1, endNo = -1, startOffs = 0, endOffs = 0;
    GetSelBounds(startNo, endNo, startOffs, endOffs, true);
    // Tuples compare the record first and the offset only on a tie. For a selection from (2,5) to
    // (4,3), any offset in record 3 is inside, while (2,5) itself is inside only with borders.
    const auto pos = std::tie(drawItemNo, offs);
    const auto start = std::tie(startNo, startOffs);
    const auto end = std::tie(endNo, endOffs);
    if (includeBorders)
        return start <= pos && pos <= end;
    return start < pos && pos < end;
}

void TCustomQXFormattedData::DeleteParas(int firstItemNo, int lastItemNo)
{
    const int count = GetItemCount();
    if (count == 0 || firstItemNo < 0 || lastItemNo >= count || firstItemNo > lastItemNo)
        return;
    // Partial paragraphs are never deleted: the range first grows to whole paragraphs, so more
    // items may go than the caller named.
    ExpandToPara(firstItemNo, lastItemNo, firstItemNo, lastItemNo);
    // The neighbours on both sides, widened to their own paragraphs, are what has to be formatted
    // again after the deletion.
    int fmtFirst = std::max(0, firstItemNo - 1);
    int fmtLast = std::min(count - 1, lastItemNo + 1);
    ExpandToParaEx(fmtFirst, fmtLast, fmtFirst, fmtLast);

    // The records of the deleted items and of the paragraphs around them, before the deletion.
    int delFirstD = -1, delLastD = -1, fmtFirstD = -1, fmtLastD = -1;
    // Each scan moves on from its end of the range until an item yields a record, since an item
    // may have none. This has to happen before DeleteItems, while item numbers and records still
    // match.
    for (int i = firstItemNo; i <= lastItemNo && delFirstD < 0; ++i)
        Item2FirstDrawItem(i, delFirstD);
    for (int i = lastItemNo; i >= firstItemNo && delLastD < 0; --i)
        Item2LastDrawItem(i, delLastD);
    for (int i = fmtFirst; i <= fmtLast && fmtFirstD < 0; ++i)
        Item2FirstDrawItem(i, fmtFirstD);
    for (int i = fmtLast; i >= fmtFirst && fmtLastD < 0; --i)
        Item2LastDrawItem(i, fmtLastD);

    const int itemsDeleted = lastItemNo - firstItemNo + 1;
    DeleteItems(firstItemNo, itemsDeleted);

    // Renumbers one stored position. With 4 to 6 deleted, 3 stays, 5 becomes -1 and 9 becomes 6. A
    // negative first means that no record was found, and nothing moves.
    const auto shift = [](int& no, int first, int last) {
        if (no < first || first < 0)
            return;
        no = no <= last ? -1 : no - (last - first + 1);
    };
    shift(FocusedItemNo, firstItemNo, lastItemNo);
    // These two are record numbers, so they shift by the deleted records, whereas the focused item
    // above shifts by the deleted items.
    if (FPointer) {
        shift(FPointer->LastDIMovedAbove, delFirstD, delLastD);
        shift(FPointer->ClickedDrawItemNo, delFirstD, delLastD);
    }

    // The record range is in the numbering from before the deletion, and the negative count tells
    // the formatter how far item numbers have moved.
    if (fmtFirstD >= 0 && fmtLastD >= 0 && DrawItems.Count() > 0)
        FormatParasExact(fmtFirstD, fmtLastD, -itemsDeleted, false, false);
    ClearLastJump(true);
    int jumpNo = 0;
    BuildJumps(jumpNo);
}

void TCustomQXFormattedData::BuildJumps(int& startJumpNo)
{
    if (!GetQXStyle())
        return;
    // Numbers relative to `FFirstJumpNo`, which stays the host's; a hyperlink of several records keeps one
    // number, and nested documents number on from the number reached.
    nJmps = 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        TCustomQXItemInfo& item = *GetItem(i);
        // Items without a record take no number and keep the JumpID they had.
        if (item.DrawItemNo < 0)
            continue;
        if (IsJumpItem(item))
            item.JumpID = startJumpNo + nJmps++;
        else if (item.StyleNo < 0) {
            // Nested documents advance the number themselves. Starting from 10, a link takes 10,
            // an item holding two links takes 11 and 12, and the next link gets 13.
            int next = startJumpNo + nJmps;
            item.BuildJumps(next);
            nJmps = next - startJumpNo;
        }
    }
    // The caller receives the next free number, which is how a containing document continues its
    // own count.
    startJumpNo += nJmps;
    GetAbsoluteRootData()->State.Include(qxstJumpsJustBuilt);
}

// ---- Queries and selecting by position ----

bool TCustomQXFormattedData::Item_InsideSelection(int itemNo, int itemOffs, bool includeBorders)
{
    // If the item holding this document is selected in the parent, everything in here counts as
    // selected. The parent asks its own parent in turn, so a selection at any outer level is
    // found.
    if (auto* parent = dynamic_cast<TCustomQXFormattedData*>(GetParentData())) {
        int parentItemNo = -1;
        fw::Owned<TQXStoreSubQXData> location;
        GetParentInfo(parentItemNo, location);
        if (parentItemNo >= 0 && parent->Item_InsideSelection(parentItemNo, 0, true))
            return true;
    }
    if (!SelectionExists(false, false))
        return false;
    int s = -1, so = 0, e = -1, eo = 0;
    GetSelectionBoundsEx(s, so, e, eo, true);
    const auto pos = std::tie(itemNo, itemOffs);
    const auto start = std::tie(s, so);
    const auto end = std::tie(e, eo);
    return includeBorders ? start <= pos && pos <= end : start < pos && pos < end;
}

void TCustomQXFormattedData::GetWordAt(
    float x, float y, TCustomQXFormattedData*& qxData, int& itemNo, TQXUnicodeString& word)
{
    int styleNo = 0, offs = 0;
    qxData = nullptr;
    // After a miss the caller sees item -1 and an empty word, whatever the search had filled in.
    if (!FindWordAt(word, x, y, styleNo, itemNo, offs, qxData, true)) {
        itemNo = -1;
        word.clear();
    }
}

bool TCustomQXFormattedData::SelectWordAt(float x, float y, bool noFullWidthItems)
{
    if (!GetOptions().Has(qxoAllowSelection))
        return false;
    TQXUnicodeString word;
    TCustomQXFormattedData* wordData = nullptr;
    int styleNo = 0, itemNo = -1, offs = 0;
    if (!FindWordAt(word, x, y, styleNo, itemNo, offs, wordData, true) || !wordData || itemNo < 0
        || itemNo >= wordData->GetItemCount())
        return false;
    TCustomQXItemInfo* item = wordData->GetItem(itemNo);
    if (noFullWidthItems && item->GetBoolValue(qxbpFullWidth))
        return false;
    // The word may lie in a nested document, so the selection is made in the document that Edit
    // returns for it, not in this one.
    auto* target = dynamic_cast<TCustomQXFormattedData*>(wordData->Edit());
    if (!target)
        return false;
    // A non-text item is selected whole, from 0 to 1. A text word runs from its first character to
    // one past its last: "cat" at offset 5 gives 5 to 8.
    if (item->StyleNo < 0)
        target->SetSelectionBounds(itemNo, 0, itemNo, 1);
    else
        target->SetSelectionBounds(itemNo, offs, itemNo, offs + static_cast<int>(word.size()));
    target->Invalidate();
    return true;
}

void TCustomQXFormattedData::SelectLine(int itemNo, int offs)
{
    if (itemNo < 0 || itemNo >= GetItemCount())
        return;
    int drawItemNo = -1, drawItemOffs = 0;
    Item2DrawItem(itemNo, offs, drawItemNo, drawItemOffs, qxdpBetterBelow);
    if (drawItemNo < 0 || drawItemNo >= DrawItems.Count())
        return;
    int first = 0, last = 0;
    GetScreenLineBounds(drawItemNo, first, last);
    int s = -1, so = 0, e = -1, eo = 0;
    // The line is found in records, but SetSelectionBounds takes item positions, so both edges are
    // converted back.
    DrawItem2Item(first, GetOffsBeforeDrawItem(first), s, so);
    DrawItem2Item(last, GetOffsAfterDrawItem(last), e, eo);
    SetSelectionBounds(s, so, e, eo);
}

bool TCustomQXFormattedData::SelectControl(fw::TControl* control)
{
    for (int i = 0; i < GetItemCount(); ++i) {
        TCustomQXItemInfo* item = GetItem(i);
        if (auto* controlItem = dynamic_cast<TQXControlItemInfo*>(item)) {
            // A control item that does not own the control is passed over without looking for
            // documents inside it.
            if (!controlItem->OwnsControl(control))
                continue;
            auto* target = dynamic_cast<TCustomQXFormattedData*>(Edit());
            if (!target)
                return false;
            target->SetSelectionBounds(i, 0, i, 1);
            target->Invalidate();
            return true;
        }
        if (item->StyleNo >= 0)
            continue;
        fw::Owned<TQXStoreSubQXData> state;
        // Depth first: each nested document is searched completely before the next, and the first
        // match ends the whole search.
        for (TCustomQXData* sub = item->GetSubQXData(state, qxdFirst, nullptr); sub;
             sub = item->GetSubQXData(state, qxdNext, sub))
            if (auto* nested = dynamic_cast<TCustomQXFormattedData*>(sub); nested && nested->SelectControl(control))
                return true;
    }
    return false;
}

void TCustomQXFormattedData::ChooseMe()
{
    TCustomQXData* parent = GetParentData();
    if (!parent || GetAbsoluteRootData()->GetFlags().Has(qxflRootEditor))
        return;
    // Already chosen, so nothing is done. Source documents are compared because the formatted
    // objects may differ for the same content.
    if (TCustomQXData* chosen = parent->GetChosenQXData(); chosen && chosen->GetSourceQXData() == GetSourceQXData())
        return;
    int parentItemNo = -1;
    fw::Owned<TQXStoreSubQXData> location;
    GetParentInfo(parentItemNo, location);
    // The item number from GetParentInfo is looked up in the parent's source document, and is
    // checked against that document's count.
    TCustomQXData* source = parent->GetSourceQXData();
    if (parentItemNo >= 0 && parentItemNo < source->GetItemCount())
        source->GetItem(parentItemNo)->ChooseSubQXData(location.get());
}

fw::TRectF TCustomQXFormattedData::GetClientSelectionRect()
{
    if (auto* chosen = dynamic_cast<TCustomQXFormattedData*>(GetChosenQXData()); chosen && chosen != this)
        return chosen->GetClientSelectionRect();
    const fw::TRectF visible(0, 0, GetWidth(), GetHeight());
    // Without a selection the answer is the whole visible area, not an empty rectangle.
    if (!SelectionExists(false, false)) {
        float left = 0, top = 0;
        GetOriginEx(left, top);
        return visible.Offset(left, top);
    }
    ResetSubCoords();
    int startNo = -1, endNo = -1, startOffs = 0, endOffs = 0;
    GetSelBounds(startNo, endNo, startOffs, endOffs, true);
    const float hOffs = GetHOffs(), vOffs = GetVOffs();
    fw::TRectF united;
    bool any = false;
    // Whole records are united, including the first and last, so the rectangle can be wider than
    // the selected characters.
    for (int i = std::max(startNo, 0); i <= endNo && i < DrawItems.Count(); ++i) {
        const TQXDrawLineInfo& dli = *DrawItems[i];
        const float top = GetTransformedDItemTop(i) - vOffs;
        const fw::TRectF r(dli.Left - hOffs, top, dli.Left - hOffs + dli.Width, top + dli.Height);
        // The first rectangle replaces the default one instead of joining it; otherwise the empty
        // start value could pull the union towards the origin.
        united = any ? united.Union(r) : r;
        any = true;
    }
    // Clipping comes before the shift by the origin, because both rectangles are still relative to
    // this document's view.
    const fw::TRectF result = united.Intersect(visible);
    float left = 0, top = 0;
    GetOrigin(left, top);
    return result.Offset(left, top);
}

fw::TRectF TCustomQXFormattedData::GetSelectionRect()
{
    // An in-place editor holds the selection of what is being edited, so it answers, and may pass
    // the question on to an editor inside it.
    if (auto* editor = dynamic_cast<TCustomFolian*>(GetInplaceEditor()))
        return editor->QXData()->GetSelectionRect();
    const fw::TRectF r = GetClientSelectionRect();
    const fw::TPointF topLeft = ClientToScreen({r.Left, r.Top});
    const fw::TPointF bottomRight = ClientToScreen({r.Right, r.Bottom});
    return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}

// Gives the caret lines at the upper and lower end of the selection. An empty selection still
// succeeds, with both ends at one place; without valid bounds the result is false and the outputs
// are left untouched.
bool TCustomQXFormattedData::GetSelectionBoundsCoords(
    float& x1, float& top1, float& bottom1, float& x2, float& top2, float& bottom2)
{
    ResetSubCoords();
    int startNo = -1, endNo = -1, startOffs = 0, endOffs = 0;
    GetSelBounds(startNo, endNo, startOffs, endOffs, true);
    if (startNo < 0 || endNo < 0)
        return false;
    GetCoordsOfDrawItem(startNo, startOffs, x1, top1, bottom1);
    GetCoordsOfDrawItem(endNo, endOffs, x2, top2, bottom2);
    return true;
}

} // namespace folian
