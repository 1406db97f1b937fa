/*
 * Hands the current MaxCount to a bounded recent list on each add, so a changed limit counts from
 * the next one.
 */
#include "graphics/fmxQXThumbCache.h"

namespace folian {

int FolianMaxThumbnailCount = 50;

TQXThumbnailCache::TQXThumbnailCache() : MaxCount(FolianMaxThumbnailCount) { }

void TQXThumbnailCache::AddThumbnail(fw::TObject* imageOwner)
{
    // IQXThumbnailOwner is no base of TObject, hence the dynamic cast; other objects are skipped.
    FList.Add(imageOwner, MaxCount, true, [](fw::TObject& first) {
        if (auto* owner = dynamic_cast<IQXThumbnailOwner*>(&first))
            owner->FreeCachedThumbnail();
    });
}

void TQXThumbnailCache::RemoveThumbnail(fw::TObject* imageOwner)
{
    FList.Remove(imageOwner);
}

} // namespace folian
