#pragma once

// The thumbnail cache: the objects of one viewer that keep a thumbnail, least recently listed first. When
// it is full, the first one frees its thumbnail. The owners are not owned by the list.

#include "graphics/fmxQXRecentList.h"

#include "framework/core/fwObject.h"

namespace folian {

/// What keeps a thumbnail that a thumbnail cache may free: non-text items free their thumbnail, documents
/// the thumbnail of their background.
class IQXThumbnailOwner {
public:
    /// Frees the thumbnail; called on the least recently listed owner when the cache is full.
    virtual void FreeCachedThumbnail() = 0;

protected:
    ~IQXThumbnailOwner() = default;
};

class TQXThumbnailCache : public fw::TObject {
    FW_CLASS(TQXThumbnailCache, fw::TObject)

public:
    /// `MaxCount` becomes `FolianMaxThumbnailCount`.
    TQXThumbnailCache();

    /// How many owners keep thumbnails: 0 lists none, below 0 the cache ignores every call.
    int MaxCount = 50;

    /// Lists the owner at the end (a listed one moves there). When the list is full, the first owner frees
    /// its thumbnail (when it is an `IQXThumbnailOwner`) and is dropped.
    void AddThumbnail(fw::TObject* imageOwner);
    /// Drops the owner when it is listed.
    void RemoveThumbnail(fw::TObject* imageOwner);

    int Count() const { return FList.Count(); }
    fw::TObject* Items(int index) const { return FList.Items(index); }
    int IndexOf(const fw::TObject* imageOwner) const { return FList.IndexOf(imageOwner); }

private:
    TQXRecentList<fw::TObject> FList;
};

/// The number of thumbnails per cache, read when a cache is made.
extern int FolianMaxThumbnailCount;

} // namespace folian
