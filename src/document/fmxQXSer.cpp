// Absolute item numbers of a document tree.

#include "document/fmxQXSer.h"

#include "document/fmxCQXData.h"
#include "items/fmxQXItem.h"

#include "foundation/fmxQXTypes.h"

namespace folian {

namespace {
// Numbers the positions of a document tree by walking it into a list of runs ordered by absolute
// number, then converts both ways by searching that list. Rebuild fills the list and the total,
// and both conversions rely on them, so answers go stale when the tree changes. AbsoluteToQX also
// keeps the index of the last run used, which saves a search when numbers come in order.
constexpr fw::UnicodeView errAbsoluteToQX = u"AbsoluteToQX failed";
constexpr fw::UnicodeView errQXToAbsolute = u"QXToAbsolute failed";
} // namespace

TQXSerializer::TQXSerializer(TCustomQXData* qxData) : FRootQXData(qxData)
{
    Rebuild();
}

void TQXSerializer::Rebuild()
{
    AbsItemCount = 0;
    FEntries.clear();
    // An index kept from the old list could name a different run or none.
    FCachedEntryNo = 0;
    CreateEntries(FRootQXData, AbsItemCount);
}

void TQXSerializer::AddEntry(TCustomQXData* qxData, int absFirstItemNo, int firstItemNo, bool isFirst)
{
    // QXToAbsolute compares pointers after the same GetSourceQXData call, so runs must store the
    // source document.
    auto entry = std::make_unique<TQXSerEntry>(qxData->GetSourceQXData());
    entry->AbsFirstItemNo = absFirstItemNo;
    entry->FirstItemNo = firstItemNo;
    entry->IsFirst = isFirst;
    FEntries.push_back(std::move(entry));
}

// Example: a root of text, table, text, with one text item in the table's single cell, gives runs
// starting at 0 (root, item 0), 2 (cell, item 0) and 3 (root, item 1, not first), and a total of
// 5.
void TQXSerializer::CreateEntries(TCustomQXData* qxData, int& absItemNo)
{
    AddEntry(qxData, absItemNo, 0, true);
    for (int i = 0; i < qxData->GetItemCount(); ++i) {
        TCustomQXItemInfo* item = qxData->GetItem(i);
        fw::Owned<TQXStoreSubQXData> store;
        if (TCustomQXData* sub = item->GetSubQXData(store, qxdFirst, qxData)) {
            ++absItemNo;
            for (; sub; sub = item->GetSubQXData(store, qxdNext, nullptr))
                CreateEntries(sub->GetQXData(), absItemNo);
            AddEntry(qxData, absItemNo, i, false);
        }
        ++absItemNo;
    }
}

bool TQXSerializer::EntryHolds(int entryNo, int absItemNo) const
{
    if (entryNo < 0 || entryNo >= Count() || Items(entryNo).AbsFirstItemNo > absItemNo)
        return false;
    // Of two runs with the same start, as after an empty nested document, only the later one holds
    // the number.
    return entryNo == Count() - 1 || Items(entryNo + 1).AbsFirstItemNo > absItemNo;
}

void TQXSerializer::AbsoluteToQX(int absItemNo, TCustomQXData*& qxData, int& itemNo, bool& afterItem)
{
    // A number past the end of the root would name an item beyond it.
    if (absItemNo > AbsItemCount)
        throw EFolianError(errAbsoluteToQX);
    // Conversions in order stay on the cached run or step to the next one.
    if (!EntryHolds(FCachedEntryNo, absItemNo)) {
        if (EntryHolds(FCachedEntryNo + 1, absItemNo))
            ++FCachedEntryNo;
        else {
            int found = Count() - 1;
            while (found >= 0 && Items(found).AbsFirstItemNo > absItemNo)
                --found;
            if (found < 0)
                throw EFolianError(errAbsoluteToQX);
            FCachedEntryNo = found;
        }
    }
    const TQXSerEntry& entry = Items(FCachedEntryNo);
    qxData = entry.QXData;
    itemNo = absItemNo - entry.AbsFirstItemNo + entry.FirstItemNo;
    // In the example at CreateEntries, 3 gives root item 1 with afterItem true, and 4 gives root
    // item 2 with false.
    afterItem = !entry.IsFirst && absItemNo == entry.AbsFirstItemNo;
}

void TQXSerializer::QXToAbsolute(TCustomQXData* qxData, int itemNo, bool afterItem, int& absItemNo)
{
    qxData = qxData->GetSourceQXData();
    for (int i = Count() - 1; i >= 0; --i) {
        const TQXSerEntry& entry = Items(i);
        if (entry.QXData != qxData)
            continue;
        // The backward search meets the run after a container first. In the same example, root
        // item 1 without afterItem must skip that run to get 1; with afterItem it gets 3.
        if (entry.FirstItemNo < itemNo || (entry.FirstItemNo == itemNo && (afterItem || entry.IsFirst))) {
            absItemNo = itemNo - entry.FirstItemNo + entry.AbsFirstItemNo;
            return;
        }
    }
    absItemNo = -1;
    throw EFolianError(errQXToAbsolute);
}

} // namespace folian
