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

namespace {

/// Whether an item that does not start a line (or paragraph) itself does so once hidden items are left
/// out: everything before it is hidden, the nearest visible item before it fills a whole line, or the
/// hidden run after that item starts one.
template <class StartsItself>
bool StartsOnceHiddenLeftOut(TCustomQXFormattedData& data, int itemNo, StartsItself startsItself)
{
    if (startsItself(itemNo))
        return true;
    if (data.GetOptions().Has(qxoShowHiddenText) || data.IsHiddenItem(itemNo))
        return false;
    int prev = data.GetPrevNonHiddenItemNo(itemNo);
    if (prev < 0 || data.GetItem(prev)->GetBoolValue(qxbpFullWidth))
        return true;
    return prev + 1 < itemNo && startsItself(prev + 1);
}

} // namespace

bool TCustomQXFormattedData::IsFromNewLineEx(int itemNo)
{
    return StartsOnceHiddenLeftOut(*this, itemNo, [this](int i) { return IsFromNewLine(i); });
}

bool TCustomQXFormattedData::IsParaStartEx(int itemNo)
{
    return StartsOnceHiddenLeftOut(*this, itemNo, [this](int i) { return IsParaStart(i); });
}

bool TCustomQXFormattedData::CanShowSpecialCharacters()
{
    return GetOptions().Has(qxoShowSpecialCharacters) && !State.Has(qxstNoSpecialCharacters);
}

} // namespace folian
