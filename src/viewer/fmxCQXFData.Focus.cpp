// Moving the keyboard focus between the focusable items of a formatted document.

#include "formatting/fmxCQXFData.h"
#include "items/fmxQXItem.h"

namespace folian {

// Finds the next item that can take the focus in either direction, and clears the focus. The
// search asks each visible item whether it takes the focus itself, else lets it move the focus
// inside itself; it returns -1 at the end and leaves storing the result to the caller.
int TCustomQXFormattedData::GetNextFocusedItem(
    int itemNo, bool goForward, TCustomQXFormattedData*& topLevelQXData, int& topLevelItemNo)
{
    const int count = GetItemCount();
    if (FocusedItemNo < -1 || FocusedItemNo >= count)
        FocusedItemNo = -1;
    TQXStyle* style = GetQXStyle();
    const auto canFocus = [&](int i) {
        return i >= 0 && i < count && !IsHidden(i) && GetItem(i)->GetBoolValueEx(qxbpAllowsFocus, style);
    };
    int i;
    // An item that takes the focus itself is left behind, while another is asked again because the
    // focus may move further inside it: from item 2 the search starts at 3 or at 2.
    if (goForward)
        i = itemNo < 0 ? 0 : (canFocus(itemNo) ? itemNo + 1 : itemNo);
    else {
        if (itemNo < 0)
            itemNo = count;
        i = itemNo == count || canFocus(itemNo) ? itemNo - 1 : itemNo;
    }
    for (; i >= 0 && i < count; i += goForward ? 1 : -1) {
        if (IsHidden(i))
            continue;
        if (canFocus(i)) {
            topLevelQXData = this;
            topLevelItemNo = i;
            return i;
        }
        TCustomQXData* top = nullptr;
        int topItemNo = -1;
        if (GetItem(i)->MoveFocus(goForward, top, topItemNo)) {
            topLevelQXData = dynamic_cast<TCustomQXFormattedData*>(top);
            topLevelItemNo = topItemNo;
            return i;
        }
    }
    return -1;
}

void TCustomQXFormattedData::ClearFocus()
{
    // A number outside the items has no item to notify, so it is only reset.
    if (FocusedItemNo < -1 || FocusedItemNo >= GetItemCount()) {
        FocusedItemNo = -1;
        return;
    }
    if (FocusedItemNo >= 0)
        GetItem(FocusedItemNo)->ClearFocus();
}

} // namespace folian
