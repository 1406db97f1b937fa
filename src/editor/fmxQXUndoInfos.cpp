// Undo records of text, items, lines and breaks: what they answer about formatting, how each reverses its
// change through the opposite primitive, and how a record frees what it keeps.

#include "editor/fmxQXUndoInfos.h"

#include "editor/fmxQXEditQXData.h"
#include "items/fmxQXItem.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "framework/core/fwScopeGuard.h"

#include <utility>

namespace folian {

namespace {

// A number outside the document gives 0, which cannot exceed a non-negative document width, so a
// stale index does not by itself ask for a full reformat.
float CurrentWidth(TQXEditQXData& qxData, int itemNo)
{
    if (itemNo < 0 || itemNo >= qxData.GetItemCount())
        return 0;
    return qxData.SectionMinWidth(itemNo);
}

} // namespace

// ---- Freeing what a record keeps ----

void QXFreeUndoItem(TCustomQXFormattedData* owner, fw::Owned<TCustomQXItemInfo> item)
{
    // Null is the normal case for a record that was undone, since its item went back to the
    // document; no events are raised then.
    if (!item)
        return;
    // The item goes whatever the host does in its handlers.
    fw::ScopeGuard freeItem([&] {
        // Runs on leaving the function, after the events below or while an exception from them
        // unwinds. The checkpoint is detached before it is freed, so the item no longer points to
        // it when it is destroyed in turn.
        item->Tag.clear();
        if (TQXCPInfo* cp = std::exchange(item->Checkpoint, nullptr)) {
            cp->Tag.clear();
            fw::Owned<TQXCPInfo> gone(cp);
        }
        item.reset();
    });
    // The handlers receive a raw pointer to an item that is still whole, with its tag and
    // checkpoint. Without an owner the item is freed silently.
    if (owner) {
        TQXUnicodeString text;
        owner->ItemAction(qxiaDestroying, item.get(), text, nullptr);
        owner->ControlAction(owner, qxcaDestroyInUndoList, -1, item.get());
    }
}

void TQXUndoItemInfo::Dispose()
{
    try {
        QXFreeUndoItem(GetUndoListOwnerQXData(), std::move(Item));
    } catch (...) {
        // A record is freed by its list's deleter, which cannot raise; the item is gone by now.
    }
    Inherited::Dispose();
}

void TQXUndoItemListInfo::Dispose()
{
    TCustomQXFormattedData* owner = GetUndoListOwnerQXData();
    for (int i = 0; i < List.Count(); ++i) {
        // The try stands inside the loop, so a handler that raises for one item does not keep the
        // following ones from being freed.
        try {
            QXFreeUndoItem(owner, List.SetObject(i, nullptr));
        } catch (...) {
            // As in TQXUndoItemInfo::Dispose; the other items still go.
        }
    }
    List.Clear();
    Inherited::Dispose();
}

void TQXUndoDeleteCPInfo::Dispose()
{
    if (Checkpoint) {
        Checkpoint->Tag.clear();
        Checkpoint.reset();
    }
    Inherited::Dispose();
}

// ---- Ranges of the intermediate bases ----

void TQXUndoItemNoInfo::GetItemsRange(int& startItem, int& endItem, TQXEditQXData& /*qxData*/)
{
    // Both bounds are left as the caller set them.
    if (ItemNo < 0)
        return;
    startItem = ItemNo;
    // For ItemNo 4 the range is 4..4 when LastAffectedItemNo is -1, and 4..7 when it is 7.
    endItem = LastAffectedItemNo >= 0 ? LastAffectedItemNo : ItemNo;
}

void TQXUndoItemRangeInfo::GetItemsRange(int& startItem, int& endItem, TQXEditQXData& /*qxData*/)
{
    startItem = StartItemNo;
    endItem = LastAffectedItemNo != -1 ? LastAffectedItemNo : StartItemNo + List.Count();
}

// ---- Text ----

void TQXUndoChangeTextInfo::Undo(TQXEditQXData& qxData)
{
    // Must come before the change, because the old text can no longer be measured afterwards.
    // RequiresFullReformat2 is therefore meaningful only once Undo has run.
    OldWidth = QXWidthBefore(qxData, ItemNo);
    qxData.Do_ChangeText(ItemNo, s, AllowEvent);
}

bool TQXUndoChangeTextInfo::RequiresFullReformat2(TQXEditQXData& qxData)
{
    // With a document width of 500 and an old share of 300, a new share of 480 gives false without
    // measuring the other items. A new share of 620 needs them: if their widest is 200, the width
    // goes from 300 to 620 and the answer is true; if it is 700, it stays 700 and the answer is
    // false.
    return QXWidthRuleAfter(qxData, ItemNo, OldWidth);
}

void TQXUndoResizeInfo::Undo(TQXEditQXData& qxData)
{
    OldWidth = QXWidthBefore(qxData, ItemNo);
    qxData.Do_Resize(ItemNo, Width, Height, false);
}

bool TQXUndoResizeInfo::RequiresFullReformat2(TQXEditQXData& qxData)
{
    return QXWidthRuleAfter(qxData, ItemNo, OldWidth);
}

void TQXUndoDeleteSubstringInfo::Undo(TQXEditQXData& qxData)
{
    OldWidth = QXWidthBefore(qxData, ItemNo);
    qxData.Do_InsertSubstring(ItemNo, Index, s);
}

bool TQXUndoDeleteSubstringInfo::RequiresFullReformat2(TQXEditQXData& qxData)
{
    return QXWidthRuleAfter(qxData, ItemNo, OldWidth);
}

void TQXUndoInsertSubstringInfo::Undo(TQXEditQXData& qxData)
{
    OldWidth = QXWidthBefore(qxData, ItemNo);
    qxData.Do_DeleteSubstring(ItemNo, Index, Length);
}

bool TQXUndoInsertSubstringInfo::RequiresFullReformat2(TQXEditQXData& qxData)
{
    return QXWidthRuleAfter(qxData, ItemNo, OldWidth);
}

// ---- Items ----

void TQXUndoDeleteItemInfo::Undo(TQXEditQXData& qxData)
{
    qxData.Do_InsertItem(ItemNo, s, std::move(Item), true, FR);
}

bool TQXUndoDeleteItemInfo::RequiresFullReformat2(TQXEditQXData& qxData)
{
    // An item exactly as wide as the document fits, so only a greater width counts here. Removing
    // an item uses >= instead, because taking out one of that width may let the document become
    // narrower.
    return FR || CurrentWidth(qxData, ItemNo) > qxData.DocumentWidth;
}

bool TQXUndoModifyItemInfo::RequiresFullReformat1(TQXEditQXData& qxData)
{
    // Has to be asked before Undo, which moves Item out of the record.
    if (!Item || ItemNo < 0 || ItemNo >= qxData.GetItemCount())
        return false;
    const float withPaddings = qxData.CalculateMinItemWidthPlusEx(ItemNo);
    const float current = qxData.GetItem(ItemNo)->GetMinWidth(nullptr, nullptr, &qxData);
    const float kept = Item->GetMinWidth(nullptr, nullptr, &qxData);
    // Swaps only the item's own part of the width: 520 in all, with 500 for the current item and
    // 300 for the kept one, gives 320. In a document 500 wide that asks for a full reformat, since
    // the old width reached the document's.
    const float after = withPaddings - current + kept;
    const float docWidth = qxData.DocumentWidth;
    if (QXEqualCoords(after, withPaddings) || (after <= docWidth && withPaddings < docWidth))
        return false;
    return true;
}

void TQXUndoModifyItemInfo::Undo(TQXEditQXData& qxData)
{
    qxData.Do_ModifyItem(ItemNo, s, std::move(Item));
}

void TQXUndoReplaceItemInfo::Undo(TQXEditQXData& qxData)
{
    qxData.Do_ReplaceItem(ItemNo, std::move(Item));
}

void TQXUndoDeleteItemsInfo::Undo(TQXEditQXData& qxData)
{
    // Counted first, because List itself is handed to the insertion and need not hold the items
    // afterwards.
    const int count = List.Count();
    qxData.Do_InsertItems(StartItemNo, List, true, FR);
    // Inclusive: 3 items from 5 end at 7. With no items the end falls below the start, which
    // RequiresFullReformat2 answers with false.
    EndItemNo = StartItemNo + count - 1;
}

bool TQXUndoDeleteItemsInfo::RequiresFullReformat2(TQXEditQXData& qxData)
{
    if (FR)
        return true;
    if (EndItemNo < StartItemNo || EndItemNo >= qxData.GetItemCount())
        return false;
    return qxData.CalculateMinItemsWidthPlusEx(StartItemNo, EndItemNo) > qxData.DocumentWidth;
}

void TQXUndoInsertItemInfo::Undo(TQXEditQXData& qxData)
{
    qxData.Do_DeleteItem(ItemNo, FR);
}

bool TQXUndoInsertItemInfo::RequiresFullReformat1(TQXEditQXData& qxData)
{
    // Measures the item that Undo is about to delete, so it must be asked while that item is still
    // in the document.
    return ItemNo >= 0 && ItemNo < qxData.GetItemCount() && CurrentWidth(qxData, ItemNo) >= qxData.DocumentWidth;
}

void TQXUndoInsertItemsInfo::Undo(TQXEditQXData& qxData)
{
    qxData.Do_DeleteItems(ItemNo, ItemNo + Count - 1, FR);
}

bool TQXUndoInsertItemsInfo::RequiresFullReformat1(TQXEditQXData& qxData)
{
    const int last = ItemNo + Count - 1;
    if (ItemNo < 0 || Count <= 0 || last >= qxData.GetItemCount())
        return false;
    return qxData.CalculateMinItemsWidthPlusEx(ItemNo, last) >= qxData.DocumentWidth;
}

// ---- Lines, breaks and the range to format ----

void TQXUndoReformateRange::Undo(TQXEditQXData& qxData)
{
    qxData.Do_ReformateRange(ItemNo, LastAffectedItemNo, SuperReformat);
}

void TQXUndoNewLineInfo::Undo(TQXEditQXData& qxData)
{
    qxData.Do_NewLine(ItemNo, WasSameAsPrev, WasParaNo, FR);
    // Back on the line before, the item takes the paragraph style of the item now before it, which need not be
    // the one it had: an item between them that went in the same step comes back only later.
    if (!WasSameAsPrev || qxData.GetItem(ItemNo)->ParaNo == WasParaNo)
        return;
    // The style is restored through the end of the paragraph, or on this item alone when it is the
    // last one or the next item starts a paragraph.
    const int last = ItemNo + 1 < qxData.GetItemCount() && !qxData.IsParaStart(ItemNo + 1)
        ? qxData.GetLastParaItemEx(ItemNo)
        : ItemNo;
    // A separate flag, so that the result of Do_Para adds to a request already held in FR and
    // cannot clear it.
    bool fullReformat = false;
    qxData.Do_Para(ItemNo, last, WasParaNo, fullReformat);
    FR = FR || fullReformat;
}

void TQXUndoNewLineInfo::GetItemsRange(int& startItem, int& endItem, TQXEditQXData& qxData)
{
    Inherited::GetItemsRange(startItem, endItem, qxData);
    // Going back onto the line before joins the item to the paragraph above, which is formatted again too.
    if (WasSameAsPrev && ItemNo > 0)
        startItem = ItemNo - 1;
}

void TQXUndoBRInfo::Undo(TQXEditQXData& qxData)
{
    bool fullReformat = false;
    qxData.Do_BR(ItemNo, WasBR, fullReformat);
}

void TQXUndoPageBreakInfo::Undo(TQXEditQXData& qxData)
{
    qxData.Do_PageBreak(ItemNo, WasPageBreak);
}

void TQXUndoClearTextFlowInfo::Undo(TQXEditQXData& qxData)
{
    qxData.Do_ClearTextFlow(ItemNo, WasClearLeft, WasClearRight);
}

// ---- Paragraph and text styles, tags and checkpoints ----

void TQXUndoParaListInfo::Undo(TQXEditQXData& qxData)
{
    qxData.Do_ParaList(StartItemNo, List, FR);
}

void TQXUndoParaListInfo::GetItemsRange(int& startItem, int& endItem, TQXEditQXData& /*qxData*/)
{
    startItem = StartItemNo;
    endItem = StartItemNo + List.Count();
}

void TQXUndoParaInfo::Undo(TQXEditQXData& qxData)
{
    // Do_Para takes an inclusive last item: ItemNo 2 with Count 3 covers 2..4.
    qxData.Do_Para(ItemNo, ItemNo + Count - 1, ParaNo, FR);
}

void TQXUndoParaInfo::GetItemsRange(int& startItem, int& endItem, TQXEditQXData& /*qxData*/)
{
    startItem = ItemNo;
    endItem = ItemNo + Count;
}

void TQXUndoStyleNoInfo::Undo(TQXEditQXData& qxData)
{
    OldWidth = QXWidthBefore(qxData, ItemNo);
    qxData.Do_StyleNo(ItemNo, WasStyleNo);
}

bool TQXUndoStyleNoInfo::RequiresFullReformat2(TQXEditQXData& qxData)
{
    return QXWidthRuleAfter(qxData, ItemNo, OldWidth);
}

void TQXUndoAssociatedTextStyleNoInfo::Undo(TQXEditQXData& qxData)
{
    // RequiresFullReformat2 is inherited from TQXUndoStyleNoInfo and reads OldWidth, so this
    // override has to fill it too.
    OldWidth = QXWidthBefore(qxData, ItemNo);
    qxData.Do_AssociatedTextStyleNo(ItemNo, WasStyleNo);
}

void TQXUndoTagInfo::Undo(TQXEditQXData& qxData)
{
    qxData.Do_Tag(ItemNo, WasTag, false);
}

void TQXUndoAddCPInfo::Undo(TQXEditQXData& qxData)
{
    qxData.Do_DeleteCP(ItemNo);
}

void TQXUndoDeleteCPInfo::Undo(TQXEditQXData& qxData)
{
    // Ownership passes to the document, which leaves Dispose nothing to free.
    qxData.Do_AddCP(ItemNo, std::move(Checkpoint));
}

} // namespace folian
