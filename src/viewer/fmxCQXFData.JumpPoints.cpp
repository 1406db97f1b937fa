// Where hyperlinks and checkpoints are: the item and top of a hyperlink by its number, nested documents
// searched, and the position of a checkpoint in a formatted document.

#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXStr.h"
#include "items/fmxQXItem.h"

namespace folian {

// Finds hyperlinks by number and checkpoints by record, and gives their position in the formatted
// document. `GetJumpPointItemNo` and `GetJumpPointY` look only at this document's own items, while
// `GetJumpPointLocation` also descends into nested documents. The tops come from the drawing
// items, so the document must be formatted first.
int TCustomQXFormattedData::GetJumpPointItemNo(int id)
{
    for (int i = 0; i < GetItemCount(); ++i) {
        TCustomQXItemInfo& item = *GetItem(i);
        // Items store numbers relative to `FFirstJumpNo`: if that is 100, id 103 matches a
        // `JumpID` of 3.
        if (item.JumpID == id - FFirstJumpNo && IsJumpItem(item))
            return i;
    }
    return -1;
}

float TCustomQXFormattedData::GetJumpPointY(int id)
{
    const int itemNo = GetJumpPointItemNo(id);
    if (itemNo < 0)
        return -1;
    // A hyperlink without a valid drawing item gives -1, the same as an unknown one.
    const int drawItemNo = GetItem(itemNo)->DrawItemNo;
    if (drawItemNo < 0 || drawItemNo >= DrawItems.Count())
        return -1;
    return GetTransformedDItemTop(drawItemNo);
}

void TCustomQXFormattedData::GetJumpPointLocation(int id, TCustomQXFormattedData*& qxData, int& itemNo)
{
    qxData = nullptr;
    itemNo = -1;
    for (int i = 0; i < GetItemCount(); ++i) {
        if (IsHidden(i))
            continue;
        TCustomQXItemInfo& item = *GetItem(i);
        if (IsJumpItem(item)) {
            if (item.JumpID + FFirstJumpNo == id) {
                qxData = this;
                itemNo = i;
                return;
            }
            continue;
        }
        if (item.StyleNo >= 0)
            continue;
        // Carries the state of the enumeration from one `GetSubQXData` call to the next.
        fw::Owned<TQXStoreSubQXData> state;
        for (TCustomQXData* sub = item.GetSubQXData(state, qxdFirst, nullptr); sub;
             sub = item.GetSubQXData(state, qxdNext, sub))
            if (auto* nested = dynamic_cast<TCustomQXFormattedData*>(sub)) {
                // The nested call resets both outputs first, so a non-null `qxData` afterwards
                // means that it was found there.
                nested->GetJumpPointLocation(id, qxData, itemNo);
                if (qxData)
                    return;
            }
    }
}

void TCustomQXFormattedData::GetCheckpointXY(TQXCPInfo* checkpoint, float& x, float& y)
{
    if (!checkpoint)
        throw EFolianError(errQXNil);
    if (checkpoint == NotAddedCP) {
        x = 0;
        y = DocumentHeight;
        return;
    }
    // Unlike the hyperlink search, a checkpoint with no item or no drawing item raises an
    // exception.
    const int drawItemNo = checkpoint->ItemInfo ? DrawItemNoOf(*checkpoint->ItemInfo) : -1;
    if (drawItemNo < 0 || drawItemNo >= DrawItems.Count())
        throw EFolianError(errQXNotFormatted);
    x = DrawItems[drawItemNo]->Left;
    y = GetTransformedDItemTop(drawItemNo);
}

float TCustomQXFormattedData::GetCheckpointYEx(TQXCPInfo* checkpoint)
{
    float x = 0, y = 0;
    GetCheckpointXY(checkpoint, x, y);
    return y;
}

} // namespace folian
