// The checkpoint chain of a document. See the top of fmxCQXData.h for its invariants.
//
// Places in the chain are found from the items: a checkpoint's neighbours in the chain are the checkpoints
// of the nearest items before and after its own item that have one, so a search spreads out from that item
// and stops at the first checkpoint it meets instead of renumbering the whole document.

#include "document/fmxCQXData.h"

#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.h"

#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStr.h"
#include "framework/core/fwFormat.h"

namespace folian {

namespace {

void CheckNotNil(const TQXCPInfo* cp)
{
    if (!cp)
        throw EFolianError(errQXNil);
}

fw::Owned<TQXCPInfo> NewCheckpoint(const TQXUnicodeString& name, bool raiseEvent, const TQXTag& tag)
{
    auto cp = fw::Make<TQXCPInfo>();
    cp->Name = name;
    cp->RaiseEvent = raiseEvent;
    cp->Tag = tag;
    return cp;
}

} // namespace

// ---- Creating and attaching ----

int TCustomQXData::AddCheckpoint(const TQXUnicodeString& CpName, bool RaiseEvent, const TQXTag& Tag)
{
    if (NotAddedCP)
        return CPCount - 1;
    NotAddedCP = NewCheckpoint(CpName, RaiseEvent, Tag).release();
    return CPCount++;
}

void TCustomQXData::InsertCheckpoint(int ItemNo, const TQXTag& Tag, const TQXUnicodeString& Name, bool RaiseEvent)
{
    auto* item = GetItem(ItemNo);
    if (item->Checkpoint)
        throw EFolianError(errQXCPExists);
    auto* cp = NewCheckpoint(Name, RaiseEvent, Tag).release();
    cp->ItemInfo = item;
    cp->ItemNo = ItemNo;
    item->Checkpoint = cp;
    ++CPCount;
    UpdateCPPos(cp, ItemNo);
}

void TCustomQXData::SetCheckpointInfo(int ItemNo, const TQXTag& Tag, const TQXUnicodeString& Name, bool RaiseEvent)
{
    auto* cp = GetItem(ItemNo)->Checkpoint;
    if (!cp) {
        InsertCheckpoint(ItemNo, Tag, Name, RaiseEvent);
        return;
    }
    cp->Tag = Tag;
    cp->Name = Name;
    cp->RaiseEvent = RaiseEvent;
}

void TCustomQXData::SetCP(TCustomQXItemInfo* Item, TQXCPInfo*& PrevCP, TQXCPInfo*& CP)
{
    if (!CP)
        return;
    CP->Prev = PrevCP;
    CP->Next = PrevCP ? PrevCP->Next : FirstCP;
    if (CP->Next)
        CP->Next->Prev = CP;
    else
        LastCP = CP;
    if (PrevCP)
        PrevCP->Next = CP;
    else
        FirstCP = CP;
    CP->ItemInfo = Item;
    Item->Checkpoint = CP;
    CP = nullptr;
}

// Links CP, whose item is ItemNo, between the checkpoints of the nearest items around it.
void TCustomQXData::UpdateCPPos(TQXCPInfo* CP, int ItemNo)
{
    if (ItemNo == -1)
        return;
    CP->Prev = nullptr;
    CP->Next = nullptr;
    CP->ItemNo = ItemNo;
    const int count = GetItemCount();
    for (int before = ItemNo - 1, after = ItemNo + 1; before >= 0 || after < count; --before, ++after) {
        if (before >= 0)
            if (auto* prev = GetItem(before)->Checkpoint) {
                prev->ItemNo = before;
                SetCP(CP->ItemInfo, prev, CP);
                return;
            }
        if (after < count)
            if (auto* next = GetItem(after)->Checkpoint) {
                next->ItemNo = after;
                TQXCPInfo* prev = next->Prev;
                SetCP(CP->ItemInfo, prev, CP);
                return;
            }
    }
    TQXCPInfo* none = nullptr;
    SetCP(CP->ItemInfo, none, CP);
}

// ---- Removing ----

bool TCustomQXData::RemoveCheckpoint(int ItemNo)
{
    auto* item = GetItem(ItemNo);
    TQXCPInfo* cp = item->Checkpoint;
    if (!cp)
        return false;
    item->Checkpoint = nullptr;
    FreeCheckpoint(cp, true, true);
    return true;
}

void TCustomQXData::UnlinkCheckpoint(TQXCPInfo* CP, bool DecCPCount)
{
    if (!CP)
        return;
    if (CP != NotAddedCP) {
        if (CP->Prev)
            CP->Prev->Next = CP->Next;
        else if (FirstCP == CP)
            FirstCP = CP->Next;
        if (CP->Next)
            CP->Next->Prev = CP->Prev;
        else if (LastCP == CP)
            LastCP = CP->Prev;
        CP->Prev = nullptr;
        CP->Next = nullptr;
    }
    CP->ItemInfo = nullptr;
    if (DecCPCount)
        --CPCount;
}

void TCustomQXData::FreeCheckpoint(TQXCPInfo*& CP, bool AdjustLinks, bool DecCPCount)
{
    // CP may be one of the document's own links (NotAddedCP, say): take the record before touching them.
    TQXCPInfo* cp = CP;
    CP = nullptr;
    if (!cp)
        return;
    if (AdjustLinks)
        UnlinkCheckpoint(cp, false);
    if (cp == NotAddedCP)
        NotAddedCP = nullptr;
    if (cp->ItemInfo && cp->ItemInfo->Checkpoint == cp)
        cp->ItemInfo->Checkpoint = nullptr;
    fw::Owned<TQXCPInfo> gone(cp);
    if (DecCPCount)
        --CPCount;
}

void TCustomQXData::DeleteSection(const TQXUnicodeString& CpName)
{
    if (ShareItems())
        return;
    TQXCPInfo* cp = FirstCP;
    while (cp && cp->Name != CpName)
        cp = cp->Next;
    if (!cp)
        return;
    const int first = GetItemNo(cp->ItemInfo);
    if (first < 0)
        return;
    TQXCPInfo* end = cp->Next;
    while (end && end->Name.empty())
        end = end->Next;
    const int last = end ? GetItemNo(end->ItemInfo) - 1 : GetItemCount() - 1;
    if (last >= first)
        DeleteItems(first, last - first + 1);
}

// ---- Queries ----

TQXCPInfo* TCustomQXData::GetItemCheckpoint(int ItemNo) const
{
    return GetItem(ItemNo)->Checkpoint;
}

void TCustomQXData::GetCheckpointInfo(
    TQXCPInfo* CheckpointData, TQXTag& Tag, TQXUnicodeString& Name, bool& RaiseEvent) const
{
    CheckNotNil(CheckpointData);
    Tag = CheckpointData->Tag;
    Name = CheckpointData->Name;
    RaiseEvent = CheckpointData->RaiseEvent;
}

TQXCPInfo* TCustomQXData::FindCheckpointByName(const TQXUnicodeString& Name) const
{
    for (auto* cp = FirstCP; cp; cp = cp->Next)
        if (cp->Name == Name)
            return cp;
    return NotAddedCP && NotAddedCP->Name == Name ? NotAddedCP : nullptr;
}

TQXCPInfo* TCustomQXData::FindCheckpointByTag(const TQXTag& Tag)
{
    const bool tagsArePChars = GetOptions().Has(qxoTagsArePChars);
    for (auto* cp = FirstCP; cp; cp = cp->Next)
        if (QX_CompareTags(cp->Tag, Tag, tagsArePChars))
            return cp;
    return NotAddedCP && QX_CompareTags(NotAddedCP->Tag, Tag, tagsArePChars) ? NotAddedCP : nullptr;
}

TQXCPInfo* TCustomQXData::GetFirstCheckpoint() const
{
    return FirstCP ? FirstCP : NotAddedCP;
}

TQXCPInfo* TCustomQXData::GetLastCheckpoint() const
{
    return NotAddedCP ? NotAddedCP : LastCP;
}

TQXCPInfo* TCustomQXData::GetNextCheckpoint(TQXCPInfo* CP) const
{
    CheckNotNil(CP);
    if (CP == NotAddedCP)
        return nullptr;
    return CP->Next ? CP->Next : NotAddedCP;
}

TQXCPInfo* TCustomQXData::GetPrevCheckpoint(TQXCPInfo* CP) const
{
    CheckNotNil(CP);
    return CP == NotAddedCP ? LastCP : CP->Prev;
}

TQXCPInfo* TCustomQXData::GetCheckpointByNo(int No) const
{
    if (No < 0 || No >= CPCount)
        throw EFolianError(fw::Format(errQXNoSuchCP, No));
    if (No == CPCount - 1 && NotAddedCP)
        return NotAddedCP;
    TQXCPInfo* cp = FirstCP;
    for (int i = 0; i < No && cp && cp->Next; ++i)
        cp = cp->Next;
    return cp;
}

int TCustomQXData::GetCheckpointNo(TQXCPInfo* CheckpointData) const
{
    CheckNotNil(CheckpointData);
    int no = 0;
    for (auto* cp = FirstCP; cp; cp = cp->Next, ++no)
        if (cp == CheckpointData)
            return no;
    if (CheckpointData == NotAddedCP)
        return no;
    throw EFolianError(errQXNoSuchCP2);
}

int TCustomQXData::GetCheckpointItemNo(TQXCPInfo* CheckpointData) const
{
    CheckNotNil(CheckpointData);
    if (CheckpointData == NotAddedCP)
        return -1;
    const int itemNo = GetItemNo(CheckpointData->ItemInfo);
    if (itemNo < 0)
        throw EFolianError(errQXNoSuchCP2);
    return itemNo;
}

// The chain is in item order, so the answer is the checkpoint of the nearest earlier item that has one.
TQXCPInfo* TCustomQXData::FindCPBeforeItem(int ItemNo)
{
    for (int i = std::min(ItemNo, GetItemCount()) - 1; i >= 0; --i)
        if (auto* cp = GetItem(i)->Checkpoint) {
            cp->ItemNo = i;
            return cp;
        }
    return nullptr;
}

void TCustomQXData::UpdateCPItemNo()
{
    if (CPCount == 0)
        return;
    int seen = 0;
    for (int i = 0; i < GetItemCount() && seen < CPCount; ++i)
        if (auto* cp = GetItem(i)->Checkpoint) {
            cp->ItemNo = i;
            ++seen;
        }
}

} // namespace folian
