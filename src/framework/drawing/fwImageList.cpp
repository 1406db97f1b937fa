/*
 * Keeps several bitmaps of different sizes for each image index, ordered by ascending area, and
 * picks among them when drawing. Adding maintains that order, and both lookups depend on it: one
 * scans upwards for the first bitmap large enough, the other downwards for one that fits. Drawing
 * uses the second for the layout size and the first for the pixels.
 */
#include "framework/drawing/fwImageList.h"

#include "framework/core/fwException.h"
#include "framework/drawing/fwCanvas.h"

#include <algorithm>

namespace fw {

namespace {

std::int64_t Area(const TBitmap& b)
{
    return std::int64_t(b.Width()) * b.Height();
}

} // namespace

int TImageList::Add(TBitmap bitmap)
{
    // The slot is made even for an empty bitmap, so the returned index is valid and `AddSize` can
    // fill it later.
    FImages.emplace_back();
    if (!bitmap.IsEmpty())
        FImages.back().push_back(std::move(bitmap));
    return Count() - 1;
}

void TImageList::AddSize(int index, TBitmap bitmap)
{
    if (index < 0 || index >= Count())
        throw EListError("Image index out of bounds (" + std::to_string(index) + ")");
    if (bitmap.IsEmpty())
        return;
    auto& sizes = FImages[std::size_t(index)];
    auto same = std::find_if(sizes.begin(), sizes.end(),
        [&](const TBitmap& b) { return b.Width() == bitmap.Width() && b.Height() == bitmap.Height(); });
    // Equal dimensions mean equal area, so replacing in place keeps the order.
    if (same != sizes.end()) {
        *same = std::move(bitmap);
        return;
    }
    auto at = std::find_if(sizes.begin(), sizes.end(), [&](const TBitmap& b) { return Area(b) > Area(bitmap); });
    sizes.insert(at, std::move(bitmap));
}

void TImageList::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw EListError("Image index out of bounds (" + std::to_string(index) + ")");
    // Every later image moves down by one index.
    FImages.erase(FImages.begin() + index);
}

std::vector<TSizeF> TImageList::Sizes(int index) const
{
    std::vector<TSizeF> r;
    if (index < 0 || index >= Count())
        return r;
    for (const auto& b : FImages[std::size_t(index)])
        r.push_back(b.Size());
    return r;
}

// The pointer refers into the list's own storage; a later `AddSize` or `Delete` may invalidate it.
const TBitmap* TImageList::BitmapFor(int index, TSizeF size) const
{
    if (index < 0 || index >= Count() || FImages[std::size_t(index)].empty())
        return nullptr;
    const auto& sizes = FImages[std::size_t(index)];
    for (const auto& b : sizes) {
        if (b.Width() >= size.Width && b.Height() >= size.Height)
            return &b;
    }
    return &sizes.back();
}

std::optional<TSizeF> TImageList::BestSize(int index, TSizeF size) const
{
    if (index < 0 || index >= Count())
        return std::nullopt;
    const auto& sizes = FImages[std::size_t(index)];
    if (sizes.empty())
        return TSizeF{};
    for (auto it = sizes.rbegin(); it != sizes.rend(); ++it) {
        if (it->Width() <= size.Width && it->Height() <= size.Height)
            return it->Size();
    }
    // Nothing fits, so k is below 1: a 32x32 bitmap in 8x12 gives k = 0.25 and 8x8.
    const TBitmap& largest = sizes.back();
    const float k = std::min(size.Width / float(largest.Width()), size.Height / float(largest.Height()));
    return TSizeF{std::max(0.0f, largest.Width() * k), std::max(0.0f, largest.Height() * k)};
}

void TImageList::Draw(TCanvas& canvas, const TRectF& rect, int index, float opacity) const
{
    const auto best = BestSize(index, rect.Size());
    if (!best || best->Width <= 0 || best->Height <= 0)
        return;
    // Layout size times canvas scale: with 16x16 and 32x32 stored, a 24x24 rectangle at scale 2 is
    // laid out as 16x16 but drawn from the 32x32 bitmap.
    const TBitmap* bitmap = BitmapFor(index, {best->Width * canvas.Scale(), best->Height * canvas.Scale()});
    if (!bitmap)
        return;
    const TPointF at{rect.Left + (rect.Width() - best->Width) / 2, rect.Top + (rect.Height() - best->Height) / 2};
    canvas.DrawBitmap(
        *bitmap, {0, 0, float(bitmap->Width()), float(bitmap->Height())}, TRectF::FromSize(at, *best), opacity);
}

} // namespace fw
