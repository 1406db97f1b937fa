// Protection of items against changes, as the selection, dragging and editing code asks it.

#include "formatting/fmxCQXFData.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"

namespace folian {

// A number outside the items, or a missing style, counts as not protected, so callers may ask
// about neighbours without checking the range.
bool TCustomQXFormattedData::IsProtected(int itemNo, TQXProtectOption option)
{
    TQXStyle* style = GetQXStyle();
    if (!style || itemNo < 0 || itemNo >= GetItemCount())
        return false;
    TCustomQXItemInfo* item = GetItem(itemNo);
    // Such an item can refuse deletion by itself, whatever its text style says.
    if (item->StyleNo < 0 && option == qxprDeleteProtect)
        if (auto* rect = dynamic_cast<TQXRectItemInfo*>(item); rect && !rect->CanBeDeleted())
            return true;
    // Items that are not text borrow the protection of an associated text style; a negative number
    // means they have none.
    int styleNo = item->StyleNo >= 0 ? GetActualStyle(item) : item->GetAssociatedTextStyleNo();
    if (styleNo < 0 || styleNo >= style->TextStyles()->Count())
        return false;
    return style->TextStyles()->Items(styleNo)->Protection.Has(option);
}

// The number names the gap after an item. With 3 items, -1 is the gap before the first, 0 and 1
// lie between neighbours, and 2 follows the last.
bool TCustomQXFormattedData::IsSticking(int firstItemNo, bool noSound)
{
    const int count = GetItemCount();
    bool sticking = false;
    if (count == 0 || firstItemNo < -1 || firstItemNo >= count)
        sticking = false;
    else if (firstItemNo == -1)
        sticking = IsProtected(0, qxprStickToTop);
    else if (firstItemNo == count - 1)
        sticking = IsProtected(firstItemNo, qxprStickToBottom);
    else
        for (TQXProtectOption kind : {qxprSticking, qxprSticking2, qxprSticking3})
            if (IsProtected(firstItemNo, kind) && IsProtected(firstItemNo + 1, kind)) {
                // Both neighbours need the same kind: qxprSticking beside qxprSticking2 does not
                // hold together.
                sticking = true;
                break;
            }
    if (sticking && !noSound)
        Beep();
    return sticking;
}

bool TCustomQXFormattedData::IsParaProtected(int paraNo, TQXParaOption option)
{
    TQXStyle* style = GetQXStyle();
    if (!style || paraNo < 0 || paraNo >= style->ParaStyles()->Count())
        return false;
    return style->ParaStyles()->Items(paraNo)->Options.Has(option);
}

bool TCustomQXFormattedData::IsItemParaProtected(int itemNo)
{
    if (itemNo < 0 || itemNo >= GetItemCount())
        return false;
    return IsParaProtected(GetItemParaEx(itemNo), qxpaoReadOnly);
}

bool TCustomQXFormattedData::CanInsertHere(int itemNo, int offs)
{
    if (itemNo < 0 || itemNo >= GetItemCount() || IsItemParaProtected(itemNo))
        return false;
    // At an item's edge the gap decides, not the item's own protection: the start of item 0 asks
    // about gap -1, the top of the document.
    if (offs <= GetOffsBeforeItem(itemNo))
        return !IsSticking(itemNo - 1, true);
    if (offs >= GetOffsAfterItem(itemNo))
        return !IsSticking(itemNo, true);
    return !IsProtected(itemNo, qxprModifyProtect);
}

} // namespace folian
