/*
 * Reports an item's move into the undo list to its document, if given, and clears its word
 * painters either way.
 */
#include "items/fmxQXItem.h"
#include "document/fmxCQXData.h"

namespace folian {

void TCustomQXItemInfo::MovingToUndoList(int itemNo, TCustomQXData* qxData, TQXUndoInfo* /*containerUndoItem*/)
{
    if (qxData) {
        TQXUnicodeString text = qxData->GetItemTextW(itemNo);
        qxData->ItemAction(qxiaMovingToUndoList, this, text, qxData);
    }
    ClearWordPainters(0);
}

} // namespace folian
