#include "graphics/fmxQXThumbCache.h"

#include "framework/core/fwException.h"

#include <algorithm>

namespace folian {

int FolianMaxThumbnailCount = 50;

TQXThumbnailCache::TQXThumbnailCache() : MaxCount(FolianMaxThumbnailCount) { }

int TQXThumbnailCache::IndexOf(const fw::TObject* imageOwner) const
{
    for (std::size_t i = 0; i < FList.size(); ++i)
        if (FList[i].Get() == imageOwner)
            return static_cast<int>(i);
    return -1;
}

fw::TObject* TQXThumbnailCache::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw fw::EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FList[std::size_t(index)].Get();
}

void TQXThumbnailCache::AddThumbnail(fw::TObject* imageOwner)
{
    if (MaxCount < 0 || !imageOwner)
        return;
    // Owners that are gone leave no thumbnail to free.
    std::erase_if(FList, [](const fw::Weak<fw::TObject>& w) { return !w; });
    int index = IndexOf(imageOwner);
    if (index >= 0) {
        auto entry = std::move(FList[std::size_t(index)]);
        FList.erase(FList.begin() + index);
        FList.push_back(std::move(entry));
        return;
    }
    if (MaxCount > 0 && Count() == MaxCount) {
        auto* first = FList.front().Get();
        FList.erase(FList.begin());
        if (auto* owner = dynamic_cast<IQXThumbnailOwner*>(first))
            owner->FreeCachedThumbnail();
    }
    if (MaxCount > 0)
        FList.emplace_back(imageOwner);
}

void TQXThumbnailCache::RemoveThumbnail(fw::TObject* imageOwner)
{
    std::erase_if(FList, [&](const fw::Weak<fw::TObject>& w) { return !w || w.Get() == imageOwner; });
}

} // namespace folian
