#pragma once

// Picture holders and the picture cache. A holder keeps its picture active (decoded) or parked (as the
// encoded bytes, with the kind and size it had), and brings it back on demand. Active holders are listed
// in their cache, the most recently activated or given a picture last; when the list is full, the first
// holder is parked.
//
// A picture that a holder hands out stays valid until that holder is parked or given another picture.
// Activating another holder of the same cache can park this one, so a caller that keeps a picture across
// such a call takes it with `GetGraphicTemporary` or a copy.

#include "graphics/fmxQXGraphicsFM.h"
#include "graphics/fmxQXRecentList.h"

#include "framework/core/fwObject.h"
#include "framework/core/fwSet.h"
#include "framework/core/fwStream.h"
#include "framework/streaming/fwPersistent.h"

#include <filesystem>

namespace folian {

class TQXGraphicCache;

FW_ENUM(TQXGraphicHolderOption, std::uint8_t, qxghoShared, qxghoSupportsThumbnails)
using TQXGraphicHolderOptions = fw::Set<TQXGraphicHolderOption>;

/// Invariants: at most one of the picture and the parked stream is held; the holder is listed in its
/// cache only while it is active, not shared and has a cache. A holder that is not shared owns its picture.
class TQXGraphicHolder : public fw::TPersistent {
    FW_CLASS(TQXGraphicHolder, fw::TPersistent)

public:
    /// A holder that reports to `cache` (null: it never joins one).
    explicit TQXGraphicHolder(TQXGraphicCache* cache);
    ~TQXGraphicHolder() override;

    /// The picture, activating a parked holder (which then joins its cache as most recently used). An
    /// active holder keeps its place. Null when the holder is empty.
    TQXGraphicFM* Graphic() { return GetGraphicEx(false); }
    /// The same; an active holder that is listed moves to the end when `updatePositionInCache`.
    TQXGraphicFM* GetGraphicEx(bool updatePositionInCache);
    /// The picture as it is: null when parked.
    TQXGraphicFM* GetGraphicAsIs() const { return FGraphic; }
    /// For a short use that leaves the cache alone: activates the picture without joining the cache and
    /// says whether it was active. Until `FinalizeGetGraphicTemporary`, the picture stays valid even when
    /// the cache parks the holder meanwhile: the parking waits for the end of the use. Each call is paired
    /// with one `FinalizeGetGraphicTemporary`, which parks the picture again when it was not active before
    /// (or was parked by the cache during the use).
    TQXGraphicFM* GetGraphicTemporary(bool& wasActive);
    void FinalizeGetGraphicTemporary(bool wasActive);

    /// The holder takes `value` and owns it; the old picture is freed. A holder that was listed keeps its
    /// place; one that was not joins as most recently used. Null empties the holder.
    void SetGraphic(fw::Owned<TQXGraphicFM> value);
    /// For a shared holder: refers to `value`, which belongs to someone else. A holder that is not shared
    /// owns its pictures and accepts only null (which empties it) or the picture it holds.
    void SetGraphic(TQXGraphicFM* value);
    /// Puts `value` in place of the picture without freeing the old one, which is handed back when the
    /// holder owned it. The holder is activated first.
    fw::Owned<TQXGraphicFM> ReplaceGraphic(fw::Owned<TQXGraphicFM> value);
    /// When no picture is active, makes an empty picture of the class registered for the recorded kind;
    /// `freeStream` drops the parked bytes.
    void CreateGraphic(bool freeStream);

    /// A shared holder refers to a picture that belongs to someone else: it never parks it, lists it or
    /// frees it. Turning sharing on activates the picture; turning it off gives the holder a copy of its
    /// own of a picture it only referred to, and lists it.
    bool Shared() const { return FOptions.Has(qxghoShared); }
    void SetShared(bool value);

    /// The kind of the active picture, else the recorded one.
    TQXGraphicType GraphicType() const;
    void SetGraphicType(TQXGraphicType value);
    TQXGraphicType GetWritableGraphicType() const;
    /// The size of the active picture (after the handler's `PrepareGraphic`), else the recorded one.
    int Width() const;
    int Height() const;
    /// True without picture and bytes, or when the size is 0 × 0.
    bool IsEmpty() const;
    bool SupportsThumbnails() const;
    /// True while the picture is parked.
    bool IsParked() const { return FStream != nullptr; }

    TQXGraphicCache* Cache() const { return FCache.Get(); }
    void ChangeCache(TQXGraphicCache* newCache);

    /// Copies another holder: its sharing, and its picture (referred to when shared, else cloned).
    void Assign(const fw::TPersistent* source) override;

    /// The picture as `SaveToStream` with fallback writes it, active or parked alike; with `includeSize`
    /// preceded by its 32-bit length.
    void SaveToStream(fw::TStream& stream, bool includeSize);
    void SaveToFile(const std::filesystem::path& fileName);
    /// The bytes of `SaveToStream` without size, two upper-case hexadecimal digits each.
    fw::AnsiString SaveToString();

protected:
    void Dispose() override;

private:
    friend class TQXGraphicCache;

    void Activate(bool addToCache, bool updatePosition);
    /// Encodes the picture into the parked stream and frees it; a failure leaves it active.
    void Deactivate(bool leaveCache);
    void JoinCache(bool updatePosition);
    void LeaveCache();
    /// Frees or forgets the held picture.
    void DropGraphic();
    /// `value` is the held picture handed over once more: the holder becomes (or stays) its one owner.
    void AdoptHeld(fw::Owned<TQXGraphicFM> value);
    bool IsListed() const;

    fw::Weak<TQXGraphicCache> FCache;
    TQXGraphicFM* FGraphic = nullptr;
    fw::Owned<TQXGraphicFM> FOwned; ///< The picture when the holder owns it.
    int FWidth = 0;
    int FHeight = 0;
    fw::Owned<fw::TMemoryStream> FStream;
    TQXGraphicHolderOptions FOptions;
    TQXGraphicType FGraphicType = qxgtBitmap;
    int FTemporaryUses = 0; ///< Open `GetGraphicTemporary` calls that got a picture.
    bool FParkAfterUse = false; ///< The cache parked the holder during a temporary use.
};

/// The active holders of one viewer, least recently used first.
class TQXGraphicCache : public fw::TObject {
    FW_CLASS(TQXGraphicCache, fw::TObject)

public:
    /// `MaxCount` becomes the larger of `FolianMaxPictureCount` and 3.
    TQXGraphicCache();

    /// How many holders stay active: 0 lists none, below 0 the cache ignores every call.
    int MaxCount = 3;

    /// Lists the holder; a listed one moves to the end when `updatePosition`. When the list is full the
    /// first holder is parked and dropped from it.
    void AddImage(TQXGraphicHolder* holder, bool updatePosition);
    /// True when the holder was listed and is removed.
    bool RemoveImage(TQXGraphicHolder* holder);

    int Count() const { return FList.Count(); }
    TQXGraphicHolder* Items(int index) const { return FList.Items(index); }
    int IndexOf(const TQXGraphicHolder* holder) const { return FList.IndexOf(holder); }

private:
    TQXRecentList<TQXGraphicHolder> FList;
};

/// The number of active pictures per cache (at least 3 are kept), read when a cache is made.
extern int FolianMaxPictureCount;

} // namespace folian
