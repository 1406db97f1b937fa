// The document as if hidden items were absent: which items are hidden as the document is shown now, the
// visible neighbours of an item, and the offsets at the ends of a record.

#include "formatting/fmxCQXFData.h"

#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"

namespace folian {

bool TCustomQXFormattedData::IsHidden(int itemNo)
{
    return !GetOptions().Has(qxoShowHiddenText) && IsHiddenItem(itemNo);
}

int TCustomQXFormattedData::GetPrevNonHiddenItemNo(int itemNo)
{
    for (int i = itemNo - 1; i >= 0; --i)
        if (!IsHidden(i))
            return i;
    return -1;
}

int TCustomQXFormattedData::GetNextNonHiddenItemNo(int itemNo)
{
    for (int i = itemNo + 1; i < GetItemCount(); ++i)
        if (!IsHidden(i))
            return i;
    return -1;
}

int TCustomQXFormattedData::GetOffsBeforeDrawItem(int drawItemNo)
{
    return GetItem(DrawItems[drawItemNo]->ItemNo)->StyleNo >= 0 ? 1 : 0;
}

int TCustomQXFormattedData::GetOffsAfterDrawItem(int drawItemNo)
{
    const auto* dli = DrawItems[drawItemNo];
    if (GetItem(dli->ItemNo)->StyleNo < 0)
        return 1;
    if (dli->TextLength == 0 && IsWideEmptyTextItem(dli->ItemNo))
        return 2;
    return dli->TextLength + 1;
}

bool TCustomQXFormattedData::IsFromNewLineEx(int itemNo)
{
    if (IsFromNewLine(itemNo))
        return true;
    if (GetOptions().Has(qxoShowHiddenText) || IsHiddenItem(itemNo))
        return false;
    // The item starts a line when what stands before it up to the nearest visible item would have.
    int prev = GetPrevNonHiddenItemNo(itemNo);
    if (prev < 0 || GetItem(prev)->GetBoolValue(qxbpFullWidth))
        return true;
    return prev + 1 < itemNo && IsFromNewLine(prev + 1);
}

bool TCustomQXFormattedData::CanShowSpecialCharacters()
{
    return GetOptions().Has(qxoShowSpecialCharacters) && !State.Has(qxstNoSpecialCharacters);
}

} // namespace folian
