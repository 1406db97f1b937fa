// Picture items and their animators: the item owns its animator, asks the registry of kinds for it, and
// paints through it.

#include "viewer/fmxQXAnimator.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Pictures.h"
#include "style/fmxQXStyle.h"

namespace folian {

// Frees the animator when the document forbids animation; otherwise the registry decides whether
// to keep, replace or drop it. A null document, or one without formatting, returns early and
// leaves the current animator as it is.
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

// Gives up ownership without freeing. TQXAnimatorList::FreeAnimators calls this just before it
// frees the animator itself, so that the holder does not free it a second time.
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
    // The null document keeps the binding the animator came with. Item must point here at once,
    // since an early return in UpdateAnimator would otherwise leave it on the source item.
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
    // Needs an animator in place. The event comes after the frame, so a handler can paint over it.
    FAnimator->Draw(x, y, canvas, true, false);
    if (TQXDataRootEvents* events = qxData->GetRootEvents())
        events->AfterDrawImage(qxData, this, state, fw::TRectF{x, y, x + w, y + h}, &canvas);
}

fw::Owned<TQXRasterGraphicFM> TQXGraphicItemInfo::GetAnimationFrame(const TQXGraphicFM* graphic, TQXStyle& style) const
{
    TQXAnimator* animator = FAnimator.get();
    if (!animator || !animator->SpecialDocXSaving())
        return nullptr;
    int width = graphic ? graphic->Width() : 0, height = graphic ? graphic->Height() : 0;
    // For the grid kind, a 400 by 200 picture with 100 by 100 frames is exported as one 100 by 100
    // frame, not at the size of the whole grid.
    if (animator->ExportIgnoresScale())
        animator->GetExportImageSize(width, height);
    fw::Owned<TQXRasterGraphicFM> frame = QXGraphicHandler().CreateBitmap(width, height, true, 0);
    if (!frame || frame->Empty())
        return nullptr;
    TQXGraphicInterface& gi = style.GetGraphicInterface();
    if (fw::Owned<TQXFMXCanvas> canvas = gi.InitDrawing(&frame->Canvas(), false)) {
        animator->DrawForExport(*canvas);
        gi.DoneDrawing(std::move(canvas), false);
    }
    frame->GraphicType = qxgtPNG;
    return frame;
}

} // namespace folian
