// Protection of items against changes, as the selection, dragging and editing code asks it.

#include "formatting/fmxCQXFData.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"

namespace folian {

bool TCustomQXFormattedData::IsProtected(int itemNo, TQXProtectOption option)
{
    TQXStyle* style = GetQXStyle();
    if (!style || itemNo < 0 || itemNo >= GetItemCount())
        return false;
    TCustomQXItemInfo* item = GetItem(itemNo);
    int styleNo = item->StyleNo >= 0 ? GetActualStyle(item) : item->GetAssociatedTextStyleNo();
    if (styleNo < 0 || styleNo >= style->TextStyles()->Count())
        return false;
    return style->TextStyles()->Items(styleNo)->Protection.Has(option);
}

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
                sticking = true;
                break;
            }
    if (sticking && !noSound)
        Beep();
    return sticking;
}

} // namespace folian
