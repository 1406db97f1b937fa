// Moving the controls that non-text items place on the parent control to where formatting put the items.

#include "formatting/fmxCQXFData.h"

#include "formatting/fmxQXItemCast.h"
#include "framework/controls/fwControl.h"
#include "items/fmxQXItem.Rect.h"

#include <algorithm>
#include <utility>

namespace folian {

void TCustomQXFormattedData::AdjustChildrenCoords(TQXFMXCanvas* qxCanvas)
{
    AdjustChildrenCoordsOfItems(qxCanvas, 0, GetItemCount() - 1);
}

void TCustomQXFormattedData::AdjustChildrenCoordsOfItems(
    TQXFMXCanvas* qxCanvas, int firstItemNo, int lastItemNo, std::span<const int> laterItemNos)
{
    if (GetFlags().Has(qxflShareContents) || State.Has(qxstDoNotMoveChildren))
        return;
    fw::TControl* parent = GetParentControl();
    if (!parent || parent->ChildrenCount() == 0)
        return;
    // The origin is asked for once, on the first item that may own a control: a nested document finds it
    // through its parents, which a document of text alone need not pay for.
    float originX = 0;
    float originY = 0;
    bool originKnown = false;
    // Walks the items, not the records: only a non-text item can own a control, and its records follow
    // each other from its first one.
    const int recordCount = DrawItems.Count();
    auto adjust = [&](int i) {
        TCustomQXItemInfo* item = GetItem(i);
        if (item->StyleNo >= 0 || item->DrawItemNo < 0)
            return;
        auto* nonText = QXItemCast<TQXNonTextItemInfo>(item);
        if (!nonText)
            return;
        if (!std::exchange(originKnown, true))
            GetOriginForInsertedControls(originX, originY);
        for (int j = item->DrawItemNo; j < recordCount && DrawItems[j]->ItemNo == i; ++j)
            nonText->AdjustInserted(DrawItems[j]->GetObjectLeft() + originX, GetTransformedDItemObjectTop(j) + originY,
                true, this, qxCanvas);
    };
    for (int i = std::max(firstItemNo, 0); i <= lastItemNo && i < GetItemCount(); ++i)
        adjust(i);
    for (const int i : laterItemNos)
        if (i > lastItemNo && i < GetItemCount())
            adjust(i);
    if (auto* root = dynamic_cast<TCustomQXFormattedData*>(GetAbsoluteRootData()))
        root->AdjustSpecialControlsCoords(this);
}

} // namespace folian
