#pragma once

// The checkpoint that a reader hangs on the first item it hands to `InsertFirstQXFItem`. The editor may refuse
// or drop that item (a list marker in mid-line, a paragraph that is read-only), and items never free their
// checkpoint: one whose item went into no document is in no chain, and the reader that made it frees it.

#include "document/fmxCQXData.h"
#include "items/fmxQXItem.h"

#include "framework/core/fwObject.h"

#include <utility>

namespace folian {

/// Lives across one call of `InsertFirstQXFItem`. At its end the checkpoint is freed unless its item is in the
/// document; where the document is gone and the item with it, whether the document held it cannot be told, and
/// it is left alone. Touches nothing but the two through weak links, so it may end while the reader unwinds
/// from a host that closed the document.
class TQXHandedCheckpoint {
public:
    TQXHandedCheckpoint(TCustomQXData& data, TCustomQXItemInfo& item)
        : FData(&data), FItem(&item), FCheckpoint(item.Checkpoint)
    {
    }
    TQXHandedCheckpoint(const TQXHandedCheckpoint&) = delete;
    TQXHandedCheckpoint& operator=(const TQXHandedCheckpoint&) = delete;

    ~TQXHandedCheckpoint()
    {
        if (!FCheckpoint)
            return;
        TCustomQXItemInfo* item = FItem.Get();
        TCustomQXData* data = FData.Get();
        if ((!data && !item) || (data && item && data->GetItemNo(item) >= 0))
            return;
        if (item && item->Checkpoint == FCheckpoint)
            item->Checkpoint = nullptr;
        FCheckpoint->ItemInfo = nullptr;
        fw::Owned<TQXCPInfo> gone(std::exchange(FCheckpoint, nullptr));
    }

private:
    fw::Weak<TCustomQXData> FData;
    fw::Weak<TCustomQXItemInfo> FItem;
    TQXCPInfo* FCheckpoint = nullptr;
};

} // namespace folian
