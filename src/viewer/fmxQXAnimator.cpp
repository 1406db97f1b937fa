/*
 * Runs the frame animation of picture items, from choosing an animator class among the registered
 * kinds to drawing the current frame. A timer tick goes through the list to the animators that are
 * due; these advance their frame and, if the item is on screen, invalidate its draw item, so that
 * the next paint draws the frame. List and animator refer to each other through List and FSlot, so
 * both ends have to change together. The built-in kind cuts its frames out of a grid picture and
 * registers itself during static initialisation.
 */
#include "viewer/fmxQXAnimator.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Pictures.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <algorithm>
#include <cstdint>

namespace folian {

void TQXAnimatorDeleter::operator()(TQXAnimator* animator) const noexcept
{
    fw::detail::Disposer{}(animator);
}

// ---- The animator ----

void TQXAnimator::Init()
{
    Inherited::Init();
    Update(FInitData, FInitItem);
}

void TQXAnimator::Dispose()
{
    // List is null for an animator that was never listed or that the list has already detached, so
    // it is not removed twice.
    if (List)
        List->Remove(*this);
    Inherited::Dispose();
}

int TQXAnimator::CalcNextFrameIndex()
{
    // With 6 frames, index 5 gives 6 and wraps to 0. A frame count of 0, as for an unbound grid,
    // also gives 0.
    const int next = FrameIndex + 1;
    return next >= GetFrameCount() ? 0 : next;
}

void TQXAnimator::Update(TCustomQXFormattedData* qxData, TQXGraphicItemInfo* item)
{
    if (qxData)
        FQXData = qxData;
    Item = item;
}

void TQXAnimator::GetExportImageSize(int& width, int& height)
{
    width = 0;
    height = 0;
    TCustomQXFormattedData* data = QXData();
    TQXStyle* style = data ? data->GetQXStyle() : nullptr;
    if (!style || !Item)
        return;
    width = Item->GetImageWidth(style, style->UnitsPixelsPerInch());
    height = Item->GetImageHeight(style, style->UnitsPixelsPerInch());
}

bool TQXAnimator::IsVisible()
{
    TCustomQXFormattedData* data = QXData();
    const int drawItemNo = data && Item ? data->DrawItemNoOf(*Item) : -1;
    if (drawItemNo < 0 || drawItemNo >= data->DrawItems.Count())
        return false;
    const TQXDrawLineInfo& dli = *data->DrawItems[drawItemNo];
    float left = 0;
    float top = 0;
    data->GetOrigin(left, top);
    fw::TRectF r{left + dli.GetObjectLeft(), top + dli.GetObjectTop(), 0, 0};
    r.Right = r.Left + dli.GetObjectWidth();
    r.Bottom = r.Top + dli.GetObjectHeight();
    FQXQXDataRect = r;
    auto* root = dynamic_cast<TFolianQXData*>(data->GetAbsoluteRootData());
    if (!root)
        return false;
    data->RotateRectFromDocToScreen(r, qxtrbAbsRoot);
    TCustomFolian& viewer = root->Viewer();
    const fw::TPointF a = viewer.DocumentToClient({r.Left, r.Top});
    const fw::TPointF b = viewer.DocumentToClient({r.Right, r.Bottom});
    // Rotation can turn the corners round, so they are sorted: (300, 50) and (200, 120) give left
    // 200, top 50, right 300, bottom 120.
    const fw::TRectF client{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
    Moved = client != FQXClientRect;
    FQXClientRect = client;
    FPGXClientRect = client;
    // Only the vertical position decides; a page-layout host, which shows the document on pages of its
    // own, decides for itself where the picture stands and at what zoom.
    const bool shown = client.Bottom > 0 && client.Top < viewer.ClientHeight();
    if (IQXPaginexInterface* host = data->GetPaginexInterface())
        return host->AdjustAnimation(data, FPGXClientRect, FZoomPercent, shown);
    return shown;
}

void TQXAnimator::DrawFrame()
{
    TCustomQXFormattedData* data = QXData();
    const int drawItemNo = data && Item ? data->DrawItemNoOf(*Item) : -1;
    if (drawItemNo < 0 || drawItemNo >= data->DrawItems.Count())
        return;
    data->InvalidateDrawItem(drawItemNo, 0, false);
}

void TQXAnimator::MakeBackground(fw::Owned<TQXRasterGraphicFM>& bitmap, fw::TAlphaColor& color)
{
    // A nonzero colour of the item wins and drops any bitmap. Further down, a missing style or
    // item returns with both arguments as the caller left them.
    if (Item && Item->BackgroundColor != 0) {
        color = Item->BackgroundColor;
        bitmap.reset();
        return;
    }
    TCustomQXFormattedData* data = QXData();
    TQXStyle* style = data ? data->GetQXStyle() : nullptr;
    const int itemNo = style && Item ? data->GetItemNo(Item) : -1;
    if (itemNo < 0)
        return;
    bool useBitmap = false;
    data->GetItemBackground(
        itemNo, fw::TRectF{}, true, color, bitmap, useBitmap, style->GetGraphicInterface(), true, false, 0);
    if (!useBitmap)
        bitmap.reset();
}

// ---- The list ----

void TQXAnimatorList::Add(TQXAnimator*& animator)
{
    if (!animator)
        return;
    // Refusal shows only in the cleared pointer; UpdateAnimatorForItem frees an animator whose
    // pointer comes back null. Holes do not count towards the limit.
    if (Count() >= QXMaxAnimations) {
        animator = nullptr;
        return;
    }
    animator->Reset();
    MinInterval = std::min(MinInterval, animator->Interval);
    animator->FSlot = static_cast<int>(FItems.size());
    animator->List = this;
    FItems.push_back(animator);
}

void TQXAnimatorList::Remove(TQXAnimator& animator)
{
    const auto slot = static_cast<std::size_t>(animator.FSlot);
    // An FSlot of -1 becomes a huge unsigned value and fails the bounds test. The slot is nulled
    // rather than erased, because erasing would shift the later animators away from their FSlot.
    if (slot < FItems.size() && FItems[slot] == &animator) {
        FItems[slot] = nullptr;
        ++FHoles;
    }
    animator.List = nullptr;
    animator.FSlot = -1;
    if (IsEmpty()) {
        FItems.clear();
        FHoles = 0;
        Active = false;
        MinInterval = INT_MAX;
    } else if (FHoles > Count())
        Compact();
}

void TQXAnimatorList::Compact()
{
    // Runs once holes outnumber live animators: of 10 slots, the fifth removal leaves 5 and 5 and
    // does nothing, the sixth leaves 6 holes to 4 and compacts. Order is kept, but slots move, so
    // each FSlot is written again.
    std::erase(FItems, nullptr);
    FHoles = 0;
    for (std::size_t i = 0; i < FItems.size(); ++i)
        FItems[i]->FSlot = static_cast<int>(i);
}

void TQXAnimatorList::Clear()
{
    // Both links are cut before the list goes, since an animator that outlives it would otherwise
    // call Remove on a dead list from Dispose.
    ForEach([](TQXAnimator& animator) {
        animator.List = nullptr;
        animator.FSlot = -1;
    });
    FItems.clear();
    FHoles = 0;
    Active = false;
}

void TQXAnimatorList::FreeAnimators()
{
    std::vector<TQXAnimator*> animators;
    animators.swap(FItems);
    FHoles = 0;
    Active = false;
    for (TQXAnimator* animator : animators) {
        if (!animator)
            continue;
        // A null List keeps Dispose from calling Remove, and the item must let go of its owning
        // pointer before the animator is freed below.
        animator->List = nullptr;
        if (animator->Item)
            animator->Item->RemoveLinkToAnimator();
        TQXAnimatorDeleter{}(animator);
    }
}

void TQXAnimatorList::Reset()
{
    MinInterval = INT_MAX;
    ForEach([this](TQXAnimator& animator) {
        animator.Reset();
        MinInterval = std::min(MinInterval, animator.Interval);
    });
}

void TQXAnimatorList::ResetBackground()
{
    ForEach([](TQXAnimator& animator) { animator.ResetBackground(); });
}

void TQXAnimatorList::TimerEvent()
{
    // The timer ran for MinInterval, so that much is taken off each animator. With 100 and 250 ms,
    // the first tick changes the first and leaves 150 on the second; the new minimum is 100. The
    // next leaves 100 and 50, so the third tick is due after 50 ms.
    const int elapsed = MinInterval;
    MinInterval = INT_MAX;
    ForEach([&](TQXAnimator& animator) {
        animator.Interval -= elapsed;
        if (animator.Interval <= 0) {
            // The frame advances off screen too; only the repaint is skipped, so an item scrolled
            // into view shows the frame its time has reached.
            animator.ChangeFrame();
            if (animator.IsVisible())
                animator.DrawFrame();
            else
                animator.ResetBackground();
        }
        MinInterval = std::min(MinInterval, animator.Interval);
    });
}

// ---- The registry of kinds ----

namespace {

std::unique_ptr<TQXAnimatorsManager>& ManagerSlot()
{
    static std::unique_ptr<TQXAnimatorsManager> manager;
    return manager;
}

} // namespace

TQXAnimatorsManager& QXAnimatorsManager()
{
    auto& slot = ManagerSlot();
    if (!slot)
        slot = std::make_unique<TQXAnimatorsManager>();
    return *slot;
}

TQXAnimatorsManager* QXAnimatorsManagerAsIs()
{
    // Does not create the manager, so asking during shutdown cannot bring a new one into being.
    return ManagerSlot().get();
}

void TQXAnimatorsManager::RegisterAnimatorInfo(TQXAnimatorInfo* info)
{
    FInfos.push_back(info);
}

void TQXAnimatorsManager::UnregisterAnimatorInfo(TQXAnimatorInfo* info)
{
    std::erase(FInfos, info);
}

void TQXAnimatorsManager::UpdateAnimatorForItem(
    TCustomQXItemInfo* item, TCustomQXFormattedData* qxData, TQXAnimatorHolder& animator)
{
    auto* picture = dynamic_cast<TQXGraphicItemInfo*>(item);
    if (picture && qxData)
        for (TQXAnimatorInfo* info : FInfos) {
            if (!info->IsAnimatable(*picture, *qxData))
                continue;
            const TQXAnimatorClass kind = info->GetAnimatorClass();
            if (animator && animator->ClassType() != kind.Info())
                animator.reset();
            if (animator) {
                animator->Update(qxData, picture);
                animator->Reset();
                return;
            }
            fw::Owned<TQXAnimator> made = kind.Create(qxData, picture);
            animator.reset(made.release());
            // The holder owns the animator before it is inserted; only this spare pointer is
            // cleared on refusal, and the holder then frees it.
            TQXAnimator* inserted = animator.get();
            qxData->InsertAnimator(inserted);
            if (!inserted)
                animator.reset();
            return;
        }
    animator.reset();
}

// ---- Grids of frames ----

namespace {

TQXStyle* StyleOf(TCustomQXData* data)
{
    return data ? data->GetQXStyle() : nullptr;
}

/// Registered at start-up, for the life of the library.
struct TQXImageGridRegistration {
    TQXImageGridAnimatorInfo Info;
    TQXImageGridRegistration() { QXAnimatorsManager().RegisterAnimatorInfo(&Info); }
    ~TQXImageGridRegistration()
    {
        // ManagerSlot's static is complete before this object is, so it is destroyed later and the
        // manager is still there to unregister from.
        if (TQXAnimatorsManager* manager = QXAnimatorsManagerAsIs())
            manager->UnregisterAnimatorInfo(&Info);
    }
};
const TQXImageGridRegistration ImageGridRegistration;

} // namespace

TQXImageGridAnimator::~TQXImageGridAnimator() = default;

int TQXImageGridAnimator::FrameCountOf(TQXGraphicItemInfo& item, TCustomQXData& qxData)
{
    TQXStyle* style = qxData.GetQXStyle();
    TQXGraphicFM* picture = item.GetImage();
    if (!style || !picture)
        return 0;
    const int frameWidth = item.GetImageWidth(style, style->UnitsPixelsPerInch());
    const int frameHeight = item.GetImageHeight(style, style->UnitsPixelsPerInch());
    if (frameWidth <= 0 || frameHeight <= 0)
        return 0;
    // Integer division drops partial cells: a 410 by 200 picture with 100 by 100 frames counts 4 *
    // 2 = 8.
    return (picture->Width() / frameWidth) * (picture->Height() / frameHeight);
}

int TQXImageGridAnimator::GetFrameCount()
{
    TCustomQXFormattedData* data = QXData();
    return data && Item ? FrameCountOf(*Item, *data) : 0;
}

void TQXImageGridAnimator::Reset()
{
    Interval = FrameInterval();
    FrameIndex = 0;
}

void TQXImageGridAnimator::ChangeFrame()
{
    Interval = FrameInterval();
    FrameIndex = CalcNextFrameIndex();
}

int TQXImageGridAnimator::FrameInterval() const
{
    // The item keeps hundredths of a second, as a file gave them: any value.
    const std::int64_t ms = Item ? static_cast<std::int64_t>(Item->Interval) * 10 : 0;
    // Widened to 64 bits before the clamp: 12 gives 120 ms, a negative value gives 0, and
    // 300000000 would give 3000000000, which is cut to INT_MAX.
    return static_cast<int>(std::clamp<std::int64_t>(ms, 0, INT_MAX));
}

void TQXImageGridAnimator::Draw(float x, float y, TQXFMXCanvas& canvas, bool /*animation*/, bool forExport)
{
    TCustomQXFormattedData* data = QXData();
    TQXStyle* style = StyleOf(data);
    TQXGraphicFM* picture = Item ? Item->GetImage() : nullptr;
    if (!style || !picture)
        return;
    int smooth = 1;
    if (!Item->GetExtraIntProperty(qxepSmoothScaling, smooth))
        smooth = 1;
    const int unitsPpi = style->UnitsPixelsPerInch();
    const int frameWidth = Item->GetImageWidth(style, unitsPpi);
    const int frameHeight = Item->GetImageHeight(style, unitsPpi);
    if (frameWidth <= 0 || frameHeight <= 0)
        return;
    // At least 1, since a picture narrower than a frame gives 0 and FrameIndex is divided by this
    // below.
    const int columns = std::max(picture->Width() / frameWidth, 1);
    TQXDataRootProperties* root = data->GetRootProperties();
    const float ppi = forExport || !root ? static_cast<float>(unitsPpi) : root->GetRealDocumentPixelsPerInch();

    // Pictures of another kind are copied from their raster form.
    fw::Owned<TQXRasterGraphicFM> converted;
    auto* source = dynamic_cast<TQXRasterGraphicFM*>(picture);
    if (!source) {
        // The raster that source points to is owned by converted, which has to live until CopyRect
        // is done.
        converted = QXGraphicHandler().ToBitmap(picture, 0, true);
        source = converted.get();
    }
    if (!source)
        return;
    if (!FFrame)
        FFrame = fw::Make<TQXRasterGraphicFM>();
    FFrame->Bitmap().SetSize(frameWidth, frameHeight);
    // With 4 columns of 100 by 80 frames, frame 6 starts at left 2 * 100 = 200 and top 1 * 80 =
    // 80.
    const int left = (FrameIndex % columns) * frameWidth;
    const int top = (FrameIndex / columns) * frameHeight;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    // The frame is copied out before scaling, so smoothing cannot blend in pixels of neighbouring
    // frames.
    gi.CopyRect(FFrame.get(), 0, 0, source, TQXIntRect{left, top, left + frameWidth, top + frameHeight});
    if (fw::Round(ppi) != unitsPpi) {
        const float w = static_cast<float>(fw::Round(style->StandardPixelsToPixels(frameWidth, ppi)));
        const float h = static_cast<float>(fw::Round(style->StandardPixelsToPixels(frameHeight, ppi)));
        gi.StretchDrawBitmap(&canvas, fw::TRectF{x, y, x + w, y + h}, FFrame.get(), smooth != 0);
    } else
        gi.DrawBitmap(&canvas, x, y, FFrame.get(), smooth != 0);
}

void TQXImageGridAnimator::DrawForExport(TQXFMXCanvas& canvas)
{
    const int frame = FrameIndex;
    // Exports the first frame, then puts the index back so the picture on screen goes on from
    // where it was.
    FrameIndex = 0;
    Draw(0, 0, canvas, false, true);
    FrameIndex = frame;
}

bool TQXImageGridAnimatorInfo::IsAnimatable(TQXGraphicItemInfo& item, TCustomQXFormattedData& qxData)
{
    // An interval of 0 would be due at each tick and pull the list's MinInterval down to 0, so
    // such a picture stays still.
    return item.Interval > 0 && TQXImageGridAnimator::FrameCountOf(item, qxData) > 1;
}

TQXAnimatorClass TQXImageGridAnimatorInfo::GetAnimatorClass()
{
    return fw::ClassOf<TQXImageGridAnimator>();
}

} // namespace folian
