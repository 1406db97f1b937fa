// Recording primitives of items, text, checkpoints and joining: each records how to reverse its change in
// the list that `GetUndoList` names (nothing records while it names none), then makes the change.
//
// An item that leaves the document for a record leaves the special lists (sequences, list markers, print
// fields) and the thumbnail cache too, so that nothing of the document keeps a link to it while it sits in
// the record, which may free it after the document is gone; it enters them again when it comes back.

#include "editor/fmxQXEditQXData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "editor/fmxQXUndoInfos.h"
#include "editor/fmxQXUndoRecording.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.h"
#include "viewer/fmxFolian.h"
#include "viewer/fmxFolianQXData.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStr.h"
#include "graphics/fmxQXThumbCache.h"

#include <algorithm>
#include <utility>

namespace folian {

namespace {

/// The checkpoint of an item, taken off it without touching the chain; the caller has unlinked it or
/// knows it was never linked.
fw::Owned<TQXCPInfo> DetachCheckpoint(TCustomQXItemInfo& item)
{
    TQXCPInfo* cp = std::exchange(item.Checkpoint, nullptr);
    if (cp) {
        cp->ItemInfo = nullptr;
        cp->Prev = nullptr;
        cp->Next = nullptr;
    }
    return fw::Owned<TQXCPInfo>(cp);
}

bool IsTextItem(const TCustomQXItemInfo& item)
{
    return item.StyleNo >= 0;
}

/// Whether the host's item-action handler may rewrite a text on its way into the document. The hook goes to
/// the absolute root; only a viewer's root data passes it on, and only to a handler that is assigned.
bool TextMayBeRewritten(TQXEditQXData& data)
{
    const auto* root = dynamic_cast<const TFolianQXData*>(data.GetAbsoluteRootData());
    return !root || static_cast<bool>(root->Viewer().OnItemAction);
}

} // namespace

// ---- Leaving and entering the document ----

void TQXEditQXData::LeaveDocumentLists(TCustomQXItemInfo* item)
{
    // Kept by a record, the item would still answer as the document's partly selected one.
    if (PartialSelectedItem() == item)
        DeselectPartiallySelectedItem(nullptr);
    DoOnDeleteSpecialItem(item, false);
    if (item->StyleNo < 0 && dynamic_cast<IQXThumbnailOwner*>(item))
        if (auto* props = GetRootProperties())
            props->GetThumbnailCache()->RemoveThumbnail(item);
}

int TQXEditQXData::GetLastParaItemEx(int itemNo)
{
    const int count = GetItemCount();
    while (itemNo + 1 < count && !IsParaStartEx(itemNo + 1))
        ++itemNo;
    return itemNo;
}

// ---- Deleting items ----

void TQXEditQXData::Do_DeleteItem(int itemNo, bool& fullReformat)
{
    CheckItemIndex(itemNo);
    // The item may be what made the document that wide.
    fullReformat = QXEqualCoords(SectionMinWidth(itemNo), DocumentWidth);
    if (GetItem(itemNo)->Checkpoint)
        Do_DeleteCP(itemNo);
    // Without its marker a list paragraph's later lines take the indents of its paragraph style, and take the
    // list's again when it comes back: they are formatted again with it, and by its undo too.
    const int lastListLine = GetItem(itemNo)->StyleNo == qxikListMarker ? GetLastParaItem(itemNo) : itemNo;
    if (lastListLine > itemNo)
        NoteParaChanged(itemNo, lastListLine - 1);
    if (auto* ui = QXNewItemRecord<TQXUndoDeleteItemInfo>(*this, qxuDeleteItem, itemNo)) {
        ui->FR = fullReformat;
        if (lastListLine > itemNo)
            ui->LastAffectedItemNo = lastListLine;
        ui->s = GetItemTextW(itemNo);
        TCustomQXItemInfo* item = GetItem(itemNo);
        item->MovingToUndoList(itemNo, this, ui);
        // The host may have changed the document from its handler: the item is looked for again.
        const int at = GetItemNo(item);
        if (at < 0)
            return;
        SectionItemLeaving(at);
        LeaveDocumentLists(item);
        ui->Item = Items()->Extract(at);
    } else {
        SectionItemLeaving(itemNo);
        FreeItem(itemNo, false);
        if (itemNo < GetItemCount() && !Items()->GetObject(itemNo))
            Items()->RemoveEmptySlots(itemNo, 1);
    }
}

// Items leave from the last to the first; their slots go in one erase at the end.
void TQXEditQXData::Do_DeleteItems(int startItemNo, int endItemNo, bool& fullReformat, float minWidth)
{
    fullReformat = false;
    if (endItemNo < startItemNo)
        return;
    CheckItemIndex(startItemNo);
    CheckItemIndex(endItemNo);
    // Measuring a range costs as much as formatting it: a caller that has just done so hands the width on.
    if (minWidth < 0)
        minWidth = CalculateMinItemsWidthPlusEx(startItemNo, endItemNo);
    fullReformat = QXEqualCoords(minWidth, DocumentWidth);
    for (int i = endItemNo; i >= startItemNo; --i)
        if (GetItem(i)->Checkpoint)
            Do_DeleteCP(i);
    const int count = endItemNo - startItemNo + 1;
    // The lists are numbered once, after the slots have gone, also when a handler raises.
    DeferRecounts();
    try {
        MoveRangeOut(startItemNo, endItemNo, fullReformat);
    } catch (...) {
        RemoveRangeSlots(startItemNo, count);
        RecountDeferred();
        throw;
    }
    RemoveRangeSlots(startItemNo, count);
    RecountDeferred();
}

void TQXEditQXData::RemoveRangeSlots(int startItemNo, int count) noexcept
{
    const int slots = std::min(count, GetItemCount() - startItemNo);
    if (startItemNo >= 0 && slots > 0)
        Items()->RemoveEmptySlots(startItemNo, slots);
}

// Empties the slots of the range, last first: into a record, or freeing the items when nothing records.
void TQXEditQXData::MoveRangeOut(int startItemNo, int endItemNo, bool fullReformat)
{
    TQXUndoList* list = GetUndoList();
    if (!list) {
        for (int i = endItemNo; i >= startItemNo; --i)
            if (i < GetItemCount())
                FreeItem(i, false);
        return;
    }
    auto& ui = list->Add<TQXUndoDeleteItemsInfo>(&Editor());
    ui.Action = qxuDeleteItems;
    ui.StartItemNo = startItemNo;
    ui.EndItemNo = endItemNo;
    ui.FR = fullReformat;
    ui.List.SetCapacity(endItemNo - startItemNo + 1);
    try {
        for (int i = endItemNo; i >= startItemNo; --i) {
            TCustomQXItemInfo* item = i < GetItemCount() ? Items()->GetObject(i) : nullptr;
            if (!item)
                continue;
            item->MovingToUndoList(i, this, &ui);
            if (i >= GetItemCount() || Items()->GetObject(i) != item)
                continue;
            LeaveDocumentLists(item);
            auto owned = Items()->SetObject(i, nullptr);
            const TQXUnicodeString text = owned->ItemText;
            ui.List.AddObject(text, std::move(owned));
        }
    } catch (...) {
        // Only the tail of the range left: undo puts it back after the items that stayed.
        ui.StartItemNo = endItemNo - ui.List.Count() + 1;
        throw;
    }
}

// ---- Inserting items ----

void TQXEditQXData::EnterDocument(int itemNo, TQXUnicodeString& s, fw::Owned<TCustomQXItemInfo> item, bool fromUndo)
{
    TCustomQXItemInfo* entering = item.get();
    entering->Inserting(this, s, true);
    Items()->InsertObject(itemNo, s, std::move(item));
    DoOnAddSpecialItem(itemNo);
    if (fromUndo)
        entering->MovingFromUndoList(itemNo, this);
    entering->Inserted(this, itemNo);
}

void TQXEditQXData::Do_InsertItem(
    int itemNo, TQXUnicodeString& s, fw::Owned<TCustomQXItemInfo> item, bool fromUndo, bool& fullReformat)
{
    fullReformat = false;
    if (!item)
        return;
    if (itemNo < 0 || itemNo > GetItemCount())
        throw EFolianError(errQXItemRangeError);
    int lastAffected = -1;
    if (item->CanBeBorderStart() && itemNo < GetItemCount() && !IsParaStart(itemNo))
        lastAffected = GetLastParaItemEx(itemNo);
    fw::Owned<TQXCPInfo> checkpoint = DetachCheckpoint(*item);
    try {
        if (auto* ui = QXNewItemRecord<TQXUndoInsertItemInfo>(*this, qxuInsertItem, itemNo))
            ui->LastAffectedItemNo = lastAffected;
    } catch (...) {
        // The item never entered the document; it goes as a kept item does.
        QXFreeUndoItem(this, std::move(item));
        throw;
    }
    const int paraNo = item->ParaNo;
    EnterDocument(itemNo, s, std::move(item), fromUndo);
    SectionItemEntered(itemNo);
    // The rest of the paragraph takes the item's style: every item up to the next paragraph start, hidden
    // paragraph starts included, which the formatting range above passes over.
    if (lastAffected >= 0)
        Do_Para(itemNo + 1, std::max(lastAffected + 1, GetLastParaItem(itemNo)), paraNo, fullReformat);
    if (checkpoint)
        Do_AddCP(itemNo, std::move(checkpoint));
}

TQXUndoInsertItemsInfo* TQXEditQXData::Do_InsertItems_1(int itemNo, int count)
{
    if (count == 0)
        return nullptr;
    auto* ui = QXNewItemRecord<TQXUndoInsertItemsInfo>(*this, qxuInsertItems, itemNo);
    if (ui)
        ui->Count = count;
    return ui;
}

void TQXEditQXData::Do_InsertItems_2(int itemNo, int count, TQXUndoInsertItemsInfo* ui, bool& fullReformat)
{
    fullReformat = false;
    if (count == 0)
        return;
    const int last = itemNo + count - 1;
    int lastAffected = -1;
    if (last + 1 < GetItemCount() && !IsParaStart(last + 1))
        lastAffected = GetLastParaItemEx(last);
    if (ui)
        ui->LastAffectedItemNo = lastAffected;
    if (lastAffected >= 0)
        Do_Para(last, std::max(lastAffected, GetLastParaItem(last)), GetItemPara(last), fullReformat);
    // Checkpoints that came with the items join the chain now, recorded. A reader may have linked them
    // already: left in the chain as well, a checkpoint would stay there after a record took it.
    for (int i = itemNo; i <= last && i < GetItemCount(); ++i)
        if (TCustomQXItemInfo* item = GetItem(i); TQXCPInfo* cp = item->Checkpoint) {
            if (cp->Prev || cp->Next || FirstCP == cp)
                UnlinkCheckpoint(cp, true);
            Do_AddCP(i, DetachCheckpoint(*item));
        }
}

// The entries go in from the first to the last, each at `itemNo`: the last entry of `sl` ends first.
void TQXEditQXData::Do_InsertItems(int itemNo, TQXItemList& sl, bool fromUndo, bool& fullReformat)
{
    fullReformat = false;
    const int count = sl.Count();
    if (count == 0)
        return;
    if (itemNo < 0 || itemNo > GetItemCount())
        throw EFolianError(errQXItemRangeError);
    TQXUndoInsertItemsInfo* ui = Do_InsertItems_1(itemNo, count);
    int inserted = 0;
    DeferRecounts();
    try {
        Items()->SetCapacity(GetItemCount() + count);
        for (int i = 0; i < count; ++i) {
            fw::Owned<TCustomQXItemInfo> item = sl.SetObject(i, nullptr);
            if (!item)
                continue;
            TQXUnicodeString text = item->ItemText;
            EnterDocument(itemNo, text, std::move(item), fromUndo);
            ++inserted;
        }
    } catch (...) {
        // What went in stays recorded, so that undo removes exactly that.
        if (ui)
            ui->Count = inserted;
        RecountDeferred();
        throw;
    }
    RecountDeferred();
    sl.Clear();
    if (ui)
        ui->Count = inserted;
    Do_InsertItems_2(itemNo, inserted, ui, fullReformat);
}

// ---- Replacing item objects ----

void TQXEditQXData::Do_ModifyItem(int itemNo, const TQXUnicodeString& s, fw::Owned<TCustomQXItemInfo> item)
{
    CheckItemIndex(itemNo);
    if (!item)
        return;
    auto* ui = QXNewItemRecord<TQXUndoModifyItemInfo>(*this, qxuModifyItem, itemNo);
    if (ui)
        ui->s = GetItemTextW(itemNo);
    TCustomQXItemInfo* old = GetItem(itemNo);
    // The checkpoint passes to the new object; the old one keeps no link to it.
    if (TQXCPInfo* cp = std::exchange(old->Checkpoint, nullptr)) {
        cp->ItemInfo = item.get();
        item->Checkpoint = cp;
    }
    item->ParaNo = old->ParaNo;
    item->ItemOptions = old->ItemOptions;
    item->JumpID = old->JumpID;
    item->DrawItemNo = old->DrawItemNo;
    item->TransferProperties(old, this);
    if (FPointer && FPointer->ActiveItem.Get() == old)
        FPointer->ActiveItem = item.get();
    if (FPointer && FPointer->PartialSelectedItem.Get() == old)
        FPointer->PartialSelectedItem = item.get();
    LeaveDocumentLists(old);
    fw::Owned<TCustomQXItemInfo> previous = Items()->SetObject(itemNo, std::move(item));
    Items()->SetItem(itemNo, s);
    DoOnAddSpecialItem(itemNo);
    if (ui)
        ui->Item = std::move(previous);
    else
        InternalFreeItem(std::move(previous), false);
}

void TQXEditQXData::Do_ReplaceItem(int itemNo, fw::Owned<TCustomQXItemInfo> item)
{
    CheckItemIndex(itemNo);
    if (!item)
        return;
    auto* ui = QXNewItemRecord<TQXUndoReplaceItemInfo>(*this, qxuModifyItem, itemNo);
    if (ui)
        ui->s = GetItemTextW(itemNo);
    TQXUnicodeString text = GetItemTextW(itemNo);
    TCustomQXItemInfo* old = GetItem(itemNo);
    const int styleNo = item->StyleNo;
    item->Assign(old);
    item->StyleNo = styleNo;
    item->DrawItemNo = old->DrawItemNo;
    item->Tag = std::exchange(old->Tag, TQXTag());
    item->ItemOptions = old->ItemOptions;
    item->JumpID = old->JumpID;
    if (TQXCPInfo* cp = std::exchange(old->Checkpoint, nullptr)) {
        cp->ItemInfo = item.get();
        item->Checkpoint = cp;
    }
    if (FPointer) {
        if (FPointer->CaptureMouseItem.Get() == old)
            FPointer->CaptureMouseItem = nullptr;
        if (FPointer->ActiveItem.Get() == old)
            FPointer->ActiveItem = item.get();
    }
    if (ui)
        old->MovingToUndoList(itemNo, this, ui);
    itemNo = GetItemNo(old);
    if (itemNo < 0) {
        // The host removed the old item meanwhile; the new one has no place to go.
        if (TQXCPInfo* cp = std::exchange(item->Checkpoint, nullptr))
            FreeCheckpoint(cp, true, true);
        InternalFreeItem(std::move(item), false);
        return;
    }
    LeaveDocumentLists(old);
    TCustomQXItemInfo* entering = item.get();
    entering->Inserting(this, text, true);
    fw::Owned<TCustomQXItemInfo> previous = Items()->SetObject(itemNo, std::move(item));
    Items()->SetItem(itemNo, text);
    DoOnAddSpecialItem(itemNo);
    if (ui)
        ui->Item = std::move(previous);
    else
        InternalFreeItem(std::move(previous), false);
    entering->Inserted(this, itemNo);
}

// ---- Text of items ----

// The item-text hook may rewrite the new text; when it does, the record keeps the whole old text, so that
// undo gives back exactly what stood before.
void TQXEditQXData::StoreEditedText(
    int itemNo, const TQXUnicodeString& oldText, TQXUnicodeString newText, fw::Owned<TQXUndoInfo> record)
{
    TCustomQXItemInfo* item = GetItem(itemNo);
    const TQXUnicodeString planned = newText;
    ItemAction(qxiaTextModifying, item, newText, this);
    itemNo = GetItemNo(item);
    if (itemNo < 0)
        return;
    if (TQXUndoList* list = GetUndoList()) {
        if (newText != planned) {
            auto& ui = list->Add<TQXUndoChangeTextInfo>(&Editor());
            ui.Action = qxuChangeText;
            ui.ItemNo = itemNo;
            ui.s = oldText;
            ui.AllowEvent = false;
        } else if (record) {
            list->AddInfo(std::move(record), &Editor());
        }
    }
    SetItemTextW(itemNo, newText);
}

void TQXEditQXData::Do_InsertSubstring(int itemNo, int index, const TQXUnicodeString& s)
{
    if (s.empty())
        return;
    if (itemNo < 0 || itemNo >= GetItemCount() || !IsTextItem(*GetItem(itemNo)))
        throw fw::Exception(errQXUndo);
    if (index < 1 || index > static_cast<int>(GetItem(itemNo)->ItemText.size()) + 1)
        throw fw::Exception(errQXUndo);
    auto record = fw::Make<TQXUndoInsertSubstringInfo>();
    record->Action = qxuInsertSubstring;
    record->ItemNo = itemNo;
    record->Index = index;
    record->Length = static_cast<int>(s.size());
    if (!TextMayBeRewritten(*this)) {
        // Nothing can see the text on its way in: it is edited where it stands, so that a run of joins
        // appends to one text instead of copying it each time.
        if (TQXUndoList* list = GetUndoList())
            list->AddInfo(std::move(record), &Editor());
        GetItem(itemNo)->ItemText.insert(static_cast<std::size_t>(index - 1), s);
        Items()->NoteTextChange();
        return;
    }
    const TQXUnicodeString text = GetItemTextW(itemNo);
    TQXUnicodeString newText = text;
    newText.insert(static_cast<std::size_t>(index - 1), s);
    StoreEditedText(itemNo, text, std::move(newText), std::move(record));
}

void TQXEditQXData::Do_DeleteSubstring(int itemNo, int index, int length)
{
    if (itemNo < 0 || itemNo >= GetItemCount() || !IsTextItem(*GetItem(itemNo)))
        throw fw::Exception(errQXUndo);
    const TQXUnicodeString& text = GetItem(itemNo)->ItemText;
    const int textLength = static_cast<int>(text.size());
    if (index < 1 || index > textLength + 1)
        throw fw::Exception(errQXUndo);
    if (length == -1 || length > textLength - index + 1)
        length = textLength - index + 1;
    if (length <= 0)
        return;
    auto record = fw::Make<TQXUndoDeleteSubstringInfo>();
    record->Action = qxuDeleteSubstring;
    record->ItemNo = itemNo;
    record->Index = index;
    record->s = text.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(length));
    if (!TextMayBeRewritten(*this)) {
        if (TQXUndoList* list = GetUndoList())
            list->AddInfo(std::move(record), &Editor());
        GetItem(itemNo)->ItemText.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(length));
        Items()->NoteTextChange();
        return;
    }
    const TQXUnicodeString oldText = text; // the handler may change the item
    TQXUnicodeString newText = oldText;
    newText.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(length));
    StoreEditedText(itemNo, oldText, std::move(newText), std::move(record));
}

void TQXEditQXData::Do_ChangeText(int itemNo, const TQXUnicodeString& s, bool allowEvent)
{
    CheckItemIndex(itemNo);
    const TQXUnicodeString text = GetItemTextW(itemNo);
    if (text == s)
        return;
    if (auto* ui = QXNewItemRecord<TQXUndoChangeTextInfo>(*this, qxuChangeText, itemNo)) {
        ui->s = text;
        ui->AllowEvent = allowEvent;
    }
    TQXUnicodeString newText = s;
    if (allowEvent) {
        TCustomQXItemInfo* item = GetItem(itemNo);
        ItemAction(qxiaTextModifying, item, newText, this);
        itemNo = GetItemNo(item);
        if (itemNo < 0)
            return;
    }
    SetItemTextW(itemNo, newText);
}

// ---- Checkpoints ----

void TQXEditQXData::Do_AddCP(int itemNo, fw::Owned<TQXCPInfo> checkpoint)
{
    if (itemNo == -1) {
        if (NotAddedCP)
            throw EFolianError(errQXCP);
    } else {
        CheckItemIndex(itemNo);
        if (GetItem(itemNo)->Checkpoint)
            throw EFolianError(errQXCP);
    }
    if (!checkpoint)
        return;
    QXNewItemRecord<TQXUndoAddCPInfo>(*this, qxuCheckpoint, itemNo);
    TQXCPInfo* cp = checkpoint.release();
    cp->Prev = nullptr;
    cp->Next = nullptr;
    ++CPCount;
    if (itemNo == -1) {
        cp->ItemInfo = nullptr;
        NotAddedCP = cp;
        return;
    }
    TCustomQXItemInfo* item = GetItem(itemNo);
    cp->ItemInfo = item;
    item->Checkpoint = cp;
    UpdateCPPos(cp, itemNo);
}

void TQXEditQXData::Do_DeleteCP(int itemNo)
{
    TCustomQXItemInfo* item = nullptr;
    TQXCPInfo* cp = nullptr;
    if (itemNo == -1) {
        cp = NotAddedCP;
    } else {
        CheckItemIndex(itemNo);
        item = GetItem(itemNo);
        cp = item->Checkpoint;
    }
    if (!cp)
        throw EFolianError(errQXCP);
    if (auto* ui = QXNewItemRecord<TQXUndoDeleteCPInfo>(*this, qxuCheckpoint, itemNo)) {
        ui->TagsArePChars = GetOptions().Has(qxoTagsArePChars);
        UnlinkCheckpoint(cp, true);
        if (item)
            item->Checkpoint = nullptr;
        else
            NotAddedCP = nullptr;
        ui->Checkpoint.reset(cp);
    } else {
        FreeCheckpoint(cp, true, true);
        if (item)
            item->Checkpoint = nullptr;
    }
}

void TQXEditQXData::Do_MoveCP(int srcItemNo, int destItemNo)
{
    CheckItemIndex(srcItemNo);
    TQXCPInfo* source = GetItem(srcItemNo)->Checkpoint;
    if (!source)
        return;
    CheckItemIndex(destItemNo);
    if (GetItem(destItemNo)->Checkpoint)
        Do_DeleteCP(destItemNo);
    Do_AddCP(destItemNo, GetItem(srcItemNo)->Checkpoint->CreateCopy(GetOptions().Has(qxoTagsArePChars)));
    Do_DeleteCP(srcItemNo);
}

// ---- Joining two items ----

// An empty text item gives way to its neighbour, which takes over how the empty item started (its line,
// paragraph, line break, page break and text-flow clearing) and its checkpoint; two texts are joined into
// the first.
void TQXEditQXData::Do_Concate(int firstItemNo)
{
    CheckItemIndex(firstItemNo);
    const int nextItemNo = firstItemNo + 1;
    if (nextItemNo >= GetItemCount())
        return;
    bool fullReformat = false;
    const bool tagsArePChars = GetOptions().Has(qxoTagsArePChars);
    TCustomQXItemInfo* first = GetItem(firstItemNo);
    TCustomQXItemInfo* next = GetItem(nextItemNo);
    if (IsTextItem(*next) && next->ItemText.empty()) {
        Do_DeleteItem(nextItemNo, fullReformat);
        return;
    }
    if (IsTextItem(*first) && first->ItemText.empty()) {
        ForgetSectionWidth(); // the next item takes over the line start
        const int paraNo = first->ParaNo;
        if (first->GetSameAsPrev()) {
            Do_NewLine(nextItemNo, true, paraNo, fullReformat);
        } else {
            const bool br = first->GetBR();
            const bool pageBreak = first->GetPageBreakBefore();
            const bool clearLeft = first->GetClearLeft();
            const bool clearRight = first->GetClearRight();
            Do_NewLine(nextItemNo, false, paraNo, fullReformat);
            Do_BR(nextItemNo, br, fullReformat);
            Do_PageBreakOf(nextItemNo, pageBreak);
            Do_ClearTextFlow(nextItemNo, clearLeft, clearRight);
        }
        first = GetItem(firstItemNo);
        next = GetItem(nextItemNo);
        if (first->Checkpoint && !next->Checkpoint)
            Do_AddCP(nextItemNo, first->Checkpoint->CreateCopy(tagsArePChars));
        Do_DeleteItem(firstItemNo, fullReformat);
        return;
    }
    if (!IsTextItem(*first) || !IsTextItem(*next))
        return;
    const float firstWidth = KeptSectionItemWidth(firstItemNo);
    Do_InsertSubstring(firstItemNo, static_cast<int>(first->ItemText.size()) + 1, next->ItemText);
    SectionItemChanged(firstItemNo, firstWidth);
    first = GetItem(firstItemNo);
    next = GetItem(nextItemNo);
    if (next->Checkpoint && !first->Checkpoint)
        Do_AddCP(firstItemNo, next->Checkpoint->CreateCopy(tagsArePChars));
    Do_DeleteItem(nextItemNo, fullReformat);
}

} // namespace folian
