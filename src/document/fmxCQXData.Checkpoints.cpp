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
    // Shared by the queries that are given a record: null is an error there, while the searches
    // return null for no match.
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

int TCustomQXData::AddCheckpoint(const TQXUnicodeString& cpName, bool raiseEvent, const TQXTag& tag)
{
    // Only one request can wait, and the earlier one wins: the new name and tag are dropped. A
    // pending record is counted and ranks last, so with 3 linked and 1 pending the result is 3.
    if (NotAddedCP)
        return CPCount - 1;
    NotAddedCP = NewCheckpoint(cpName, raiseEvent, tag).release();
    return CPCount++;
}

void TCustomQXData::InsertCheckpoint(int itemNo, const TQXTag& tag, const TQXUnicodeString& name, bool raiseEvent)
{
    auto* item = GetItem(itemNo);
    if (item->Checkpoint)
        throw EFolianError(errQXCPExists);
    auto* cp = NewCheckpoint(name, raiseEvent, tag).release();
    // Must be set before UpdateCPPos, which passes this item on to SetCP.
    cp->ItemInfo = item;
    cp->ItemNo = itemNo;
    item->Checkpoint = cp;
    ++CPCount;
    UpdateCPPos(cp, itemNo);
}

void TCustomQXData::SetCheckpointInfo(int itemNo, const TQXTag& tag, const TQXUnicodeString& name, bool raiseEvent)
{
    auto* cp = GetItem(itemNo)->Checkpoint;
    if (!cp) {
        InsertCheckpoint(itemNo, tag, name, raiseEvent);
        return;
    }
    // An existing record is changed in place, so its position in the chain and pointers to it stay
    // valid.
    cp->Tag = tag;
    cp->Name = name;
    cp->RaiseEvent = raiseEvent;
}

void TCustomQXData::SetCP(TCustomQXItemInfo* item, TQXCPInfo*& prevCP, TQXCPInfo*& cp)
{
    if (!cp)
        return;
    // Links the record right after prevCP, or at the head when that is null. Between A and B, its
    // Next becomes B, read from A before A is changed; then B points back to it and A forward. As
    // cp is a reference that ends up null, a caller who still needs the record must keep another
    // pointer.
    cp->Prev = prevCP;
    cp->Next = prevCP ? prevCP->Next : FirstCP;
    if (cp->Next)
        cp->Next->Prev = cp;
    else
        LastCP = cp;
    if (prevCP)
        prevCP->Next = cp;
    else
        FirstCP = cp;
    cp->ItemInfo = item;
    item->Checkpoint = cp;
    cp = nullptr;
}

// Links CP, whose item is ItemNo, between the checkpoints of the nearest items around it.
void TCustomQXData::UpdateCPPos(TQXCPInfo* cp, int itemNo)
{
    if (itemNo == -1)
        return;
    cp->Prev = nullptr;
    cp->Next = nullptr;
    cp->ItemNo = itemNo;
    const int count = GetItemCount();
    // Whichever side meets a checkpoint first fixes the place, as none can lie between. With
    // checkpoints on items 2 and 9 and a new one on 7, the first step looks at 6 and 8, the second
    // at 5 and 9; the record is linked before that of 9 and so after that of 2.
    for (int before = itemNo - 1, after = itemNo + 1; before >= 0 || after < count; --before, ++after) {
        if (before >= 0)
            if (auto* prev = GetItem(before)->Checkpoint) {
                prev->ItemNo = before;
                SetCP(cp->ItemInfo, prev, cp);
                return;
            }
        if (after < count)
            if (auto* next = GetItem(after)->Checkpoint) {
                next->ItemNo = after;
                // A copy, because SetCP takes it by reference and rewrites next->Prev before it
                // has finished with prevCP. Null here makes the record the first of the chain.
                TQXCPInfo* prev = next->Prev;
                SetCP(cp->ItemInfo, prev, cp);
                return;
            }
    }
    TQXCPInfo* none = nullptr;
    SetCP(cp->ItemInfo, none, cp);
}

// ---- Removing ----

bool TCustomQXData::RemoveCheckpoint(int itemNo)
{
    auto* item = GetItem(itemNo);
    TQXCPInfo* cp = item->Checkpoint;
    if (!cp)
        return false;
    item->Checkpoint = nullptr;
    FreeCheckpoint(cp, true, true);
    return true;
}

void TCustomQXData::UnlinkCheckpoint(TQXCPInfo* cp, bool decCPCount)
{
    if (!cp)
        return;
    // A pending record has no place in the chain. For others, the checks against FirstCP and
    // LastCP keep a record that was never linked from emptying the chain.
    if (cp != NotAddedCP) {
        if (cp->Prev)
            cp->Prev->Next = cp->Next;
        else if (FirstCP == cp)
            FirstCP = cp->Next;
        if (cp->Next)
            cp->Next->Prev = cp->Prev;
        else if (LastCP == cp)
            LastCP = cp->Prev;
        cp->Prev = nullptr;
        cp->Next = nullptr;
    }
    cp->ItemInfo = nullptr;
    if (decCPCount)
        --CPCount;
}

void TCustomQXData::FreeCheckpoint(TQXCPInfo*& cp, bool adjustLinks, bool decCPCount)
{
    // cp may be one of the document's own links (NotAddedCP, say): take the record before touching them.
    TQXCPInfo* record = cp;
    cp = nullptr;
    if (!record)
        return;
    // False here leaves the count to the end of this method, so it falls at most once.
    if (adjustLinks)
        UnlinkCheckpoint(record, false);
    if (record == NotAddedCP)
        NotAddedCP = nullptr;
    // Matters when the links were not adjusted, since UnlinkCheckpoint has already cleared
    // ItemInfo otherwise.
    if (record->ItemInfo && record->ItemInfo->Checkpoint == record)
        record->ItemInfo->Checkpoint = nullptr;
    fw::Owned<TQXCPInfo> gone(record);
    if (decCPCount)
        --CPCount;
}

void TCustomQXData::DeleteSection(const TQXUnicodeString& cpName)
{
    if (ShareItems())
        return;
    TQXCPInfo* cp = FirstCP;
    while (cp && cp->Name != cpName)
        cp = cp->Next;
    if (!cp)
        return;
    // Looked up from the item, because the ItemNo stored in a record is refreshed only now and
    // then.
    const int first = GetItemNo(cp->ItemInfo);
    if (first < 0)
        return;
    // Unnamed checkpoints do not end a section. With "A" on item 2, an unnamed one on 5 and "B" on
    // 9, deleting "A" removes items 2 to 8; without "B" it runs to the end of the document.
    TQXCPInfo* end = cp->Next;
    while (end && end->Name.empty())
        end = end->Next;
    const int last = end ? GetItemNo(end->ItemInfo) - 1 : GetItemCount() - 1;
    if (last >= first)
        DeleteItems(first, last - first + 1);
}

// ---- Queries ----

TQXCPInfo* TCustomQXData::GetItemCheckpoint(int itemNo) const
{
    return GetItem(itemNo)->Checkpoint;
}

void TCustomQXData::GetCheckpointInfo(
    TQXCPInfo* checkpointData, TQXTag& tag, TQXUnicodeString& name, bool& raiseEvent) const
{
    CheckNotNil(checkpointData);
    tag = checkpointData->Tag;
    name = checkpointData->Name;
    raiseEvent = checkpointData->RaiseEvent;
}

TQXCPInfo* TCustomQXData::FindCheckpointByName(const TQXUnicodeString& name) const
{
    // Of several equal names the first in item order wins, and the pending record is tried last.
    for (auto* cp = FirstCP; cp; cp = cp->Next)
        if (cp->Name == name)
            return cp;
    return NotAddedCP && NotAddedCP->Name == name ? NotAddedCP : nullptr;
}

TQXCPInfo* TCustomQXData::FindCheckpointByTag(const TQXTag& tag)
{
    const bool tagsArePChars = GetOptions().Has(qxoTagsArePChars);
    for (auto* cp = FirstCP; cp; cp = cp->Next)
        if (QX_CompareTags(cp->Tag, tag, tagsArePChars))
            return cp;
    return NotAddedCP && QX_CompareTags(NotAddedCP->Tag, tag, tagsArePChars) ? NotAddedCP : nullptr;
}

TQXCPInfo* TCustomQXData::GetFirstCheckpoint() const
{
    // The pending record ranks behind the whole chain, so it is the first only when nothing is
    // linked. The other steps through the checkpoints keep the same order.
    return FirstCP ? FirstCP : NotAddedCP;
}

TQXCPInfo* TCustomQXData::GetLastCheckpoint() const
{
    return NotAddedCP ? NotAddedCP : LastCP;
}

TQXCPInfo* TCustomQXData::GetNextCheckpoint(TQXCPInfo* cp) const
{
    CheckNotNil(cp);
    if (cp == NotAddedCP)
        return nullptr;
    return cp->Next ? cp->Next : NotAddedCP;
}

TQXCPInfo* TCustomQXData::GetPrevCheckpoint(TQXCPInfo* cp) const
{
    CheckNotNil(cp);
    return cp == NotAddedCP ? LastCP : cp->Prev;
}

TQXCPInfo* TCustomQXData::GetCheckpointByNo(int no) const
{
    if (no < 0 || no >= CPCount)
        throw EFolianError(fw::Format(errQXNoSuchCP, no));
    // With a count of 4 and one pending, numbers 0 to 2 are found in the chain and 3 is the
    // pending record.
    if (no == CPCount - 1 && NotAddedCP)
        return NotAddedCP;
    TQXCPInfo* cp = FirstCP;
    for (int i = 0; i < no && cp && cp->Next; ++i)
        cp = cp->Next;
    return cp;
}

int TCustomQXData::GetCheckpointNo(TQXCPInfo* checkpointData) const
{
    CheckNotNil(checkpointData);
    int no = 0;
    for (auto* cp = FirstCP; cp; cp = cp->Next, ++no)
        if (cp == checkpointData)
            return no;
    // After the loop the number equals the count of linked records, which is the pending one's
    // number in GetCheckpointByNo too.
    if (checkpointData == NotAddedCP)
        return no;
    throw EFolianError(errQXNoSuchCP2);
}

int TCustomQXData::GetCheckpointItemNo(TQXCPInfo* checkpointData) const
{
    CheckNotNil(checkpointData);
    if (checkpointData == NotAddedCP)
        return -1;
    const int itemNo = GetItemNo(checkpointData->ItemInfo);
    if (itemNo < 0)
        throw EFolianError(errQXNoSuchCP2);
    return itemNo;
}

// The chain is in item order, so the answer is the checkpoint of the nearest earlier item that has one.
void TCustomQXData::LinkReadCheckpoint(TCustomQXItemInfo* item, int itemNo)
{
    // Takes in a record that hangs on its item but is not in the chain yet. The test against
    // FirstCP is needed for a sole checkpoint, which is linked although it has no neighbours;
    // without it the record would be linked and counted twice.
    TQXCPInfo* cp = item->Checkpoint;
    if (!cp || cp->Prev || cp->Next || FirstCP == cp)
        return;
    item->Checkpoint = nullptr;
    TQXCPInfo* prev = FindCPBeforeItem(itemNo);
    SetCP(item, prev, cp);
    // Reached through the item, because SetCP has set cp to null.
    item->Checkpoint->ItemNo = itemNo;
    ++CPCount;
}

TQXCPInfo* TCustomQXData::FindCPBeforeItem(int itemNo)
{
    // The limit allows an item number at or past the end, as for an item that is about to be
    // appended.
    for (int i = std::min(itemNo, GetItemCount()) - 1; i >= 0; --i)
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
    // Stops once every counted checkpoint was met. A pending one is counted but sits on no item,
    // so the loop then runs to the last item.
    for (int i = 0; i < GetItemCount() && seen < CPCount; ++i)
        if (auto* cp = GetItem(i)->Checkpoint) {
            cp->ItemNo = i;
            ++seen;
        }
}

} // namespace folian
