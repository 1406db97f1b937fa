// Picture items and their animators: the item owns its animator, asks the registry of kinds for it, and
// paints through it.

#include "viewer/fmxQXAnimator.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "items/fmxQXItem.Pictures.h"

namespace folian {

void TQXGraphicItemInfo::UpdateAnimator(TCustomQXData* qxData)
{
    if (!qxData || !qxData->InheritsFrom(TCustomQXFormattedData::StaticClass()))
        return;
    auto* data = static_cast<TCustomQXFormattedData*>(qxData);
    if (data->AllowAnimation())
        QXAnimatorsManager().UpdateAnimatorForItem(this, data, FAnimator);
    else
        FAnimator.reset();
}

void TQXGraphicItemInfo::RemoveLinkToAnimator()
{
    (void)FAnimator.release();
}

void TQXGraphicItemInfo::TransferProperties(TCustomQXItemInfo* source, TCustomQXData* qxData)
{
    TQXRectItemInfo::TransferProperties(source, qxData);
    auto* picture = dynamic_cast<TQXGraphicItemInfo*>(source);
    if (FAnimator || !picture || !picture->FAnimator)
        return;
    FAnimator = std::move(picture->FAnimator);
    FAnimator->Update(nullptr, this);
    UpdateAnimator(qxData);
}

bool TQXGraphicItemInfo::AnimatorIsResizable() const
{
    return FAnimator->IsResizable();
}

void TQXGraphicItemInfo::PaintAnimation(
    float x, float y, float w, float h, TQXFMXCanvas& canvas, TQXItemDrawStates state, TCustomQXFormattedData* qxData)
{
    FAnimator->Draw(x, y, canvas, true, false);
    if (TQXDataRootEvents* events = qxData->GetRootEvents())
        events->AfterDrawImage(qxData, this, state, fw::TRectF{x, y, x + w, y + h}, &canvas);
}

} // namespace folian
