/*
 * Keeps pictures either active, as a picture object, or parked, as encoded bytes with their kind,
 * size and thumbnail flag. `Activate` decodes the bytes and `Deactivate` encodes the picture
 * again; the cache lists active holders and gives its list a callback that parks one of them. A
 * shared holder may refer to a picture owned elsewhere, so it is neither listed nor parked.
 * `FGraphic` is the picture in use and `FOwned` is set only when the holder must free it, so the
 * two have to change together. Temporary uses are counted and put off parking until they end.
 */
#include "graphics/fmxQXGrCache.h"

#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXThumbMaker.h"

#include "framework/core/fwException.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>

namespace folian {

// Read when a cache is constructed, with a floor of 3: a setting of 1 gives a `MaxCount` of 3. A
// later change does not reach caches that already exist.
int FolianMaxPictureCount = 100;

// TQXGraphicHolder -------------------------------------------------------------------------------------

TQXGraphicHolder::TQXGraphicHolder(TQXGraphicCache* cache) : FCache(cache) { }

// Leaves the list even when the holder is shared, so that the cache keeps no pointer to a
// destroyed holder.
TQXGraphicHolder::~TQXGraphicHolder()
{
    LeaveCache();
}

void TQXGraphicHolder::Dispose()
{
    if (!Shared())
        LeaveCache();
    Inherited::Dispose();
}

bool TQXGraphicHolder::IsListed() const
{
    return FCache && FCache->IndexOf(this) >= 0;
}

// Does nothing for a shared holder, one without a picture or one without a cache, so callers need
// not check for these.
void TQXGraphicHolder::JoinCache(bool updatePosition)
{
    if (!Shared() && FGraphic && FCache)
        FCache->AddImage(this, updatePosition);
}

void TQXGraphicHolder::LeaveCache()
{
    if (auto* cache = FCache.Get())
        cache->RemoveImage(this);
}

void TQXGraphicHolder::DropGraphic()
{
    FGraphic = nullptr;
    FOwned.reset();
}

// Expects the picture that `FGraphic` already points to. If the holder owns it, the second owner
// is released, since two owners would free it twice; if the holder only referred to it, ownership
// passes to the holder here.
void TQXGraphicHolder::AdoptHeld(fw::Owned<TQXGraphicFM> value)
{
    if (FOwned.get() == value.get())
        (void)value.release(); // already the holder's own
    else
        FOwned = std::move(value);
}

void TQXGraphicHolder::Activate(bool addToCache, bool updatePosition)
{
    if (FGraphic || !FStream)
        return;
    // A kind without a registered class cannot be brought back: the holder stays parked.
    auto graphic = QXGraphicHandler().CreateGraphicByType(FGraphicType);
    if (!graphic)
        return;
    // Parking leaves the stream positioned after the bytes it wrote, so it is rewound before
    // loading.
    FStream->SetPosition(0);
    graphic->LoadFromStream(*FStream, true);
    graphic->GraphicType = FGraphicType;
    // The bytes go only after loading has succeeded; when loading raises, the holder is still
    // parked with its data.
    FStream.reset();
    FOwned = std::move(graphic);
    FGraphic = FOwned.get();
    if (addToCache)
        JoinCache(updatePosition);
}

void TQXGraphicHolder::Deactivate(bool leaveCache)
{
    if (!FGraphic || Shared())
        return;
    if (FTemporaryUses > 0) {
        // Someone is using the picture: it is parked when the use ends.
        FParkAfterUse = true;
        if (leaveCache)
            LeaveCache();
        return;
    }
    // Everything that can fail works on a local stream. On an exception `FStream` is still unset
    // and the picture is kept, so the holder simply stays active.
    try {
        auto stream = fw::Make<fw::TMemoryStream>();
        FGraphicType = FGraphic->GraphicType;
        FGraphic->SaveToStream(*stream, true);
        QXGraphicHandler().PrepareGraphic(FGraphic);
        // Recorded now because `Width`, `Height` and `SupportsThumbnails` answer from these fields
        // while the holder is parked, without decoding.
        FWidth = FGraphic->Width();
        FHeight = FGraphic->Height();
        FOptions.Exclude(qxghoSupportsThumbnails);
        if (QXThumbnailMaker().IsAllowedFor(FGraphic))
            FOptions.Include(qxghoSupportsThumbnails);
        FStream = std::move(stream);
    } catch (const fw::Exception&) {
        return;
    }
    DropGraphic();
    if (leaveCache)
        LeaveCache();
}

TQXGraphicFM* TQXGraphicHolder::GetGraphicEx(bool updatePositionInCache)
{
    // An active holder that is not listed (in temporary use) stays out of the list.
    if (!FGraphic)
        Activate(true, updatePositionInCache);
    else if (updatePositionInCache && IsListed())
        JoinCache(true);
    return FGraphic;
}

TQXGraphicFM* TQXGraphicHolder::GetGraphicTemporary(bool& wasActive)
{
    wasActive = FGraphic != nullptr;
    // Activated without joining the list, so that a short look at a picture does not push another
    // one out.
    Activate(false, false);
    if (FGraphic)
        ++FTemporaryUses;
    return FGraphic;
}

void TQXGraphicHolder::FinalizeGetGraphicTemporary(bool wasActive)
{
    if (FTemporaryUses > 0)
        --FTemporaryUses;
    if (FTemporaryUses > 0)
        return;
    // Take a parked holder with two nested uses: the outer one got `wasActive` false, the inner
    // one true. Ending the inner use leaves the count at 1 and returns above; ending the outer one
    // parks the picture. A picture that was active stays so unless parking was requested
    // meanwhile.
    bool park = !wasActive || FParkAfterUse;
    FParkAfterUse = false;
    if (park)
        Deactivate(false);
}

void TQXGraphicHolder::SetGraphic(fw::Owned<TQXGraphicFM> value)
{
    // Null is excluded here: for a parked holder `FGraphic` is null too, and setting null must
    // still discard the parked bytes.
    if (value && value.get() == FGraphic) {
        AdoptHeld(std::move(value));
        return;
    }
    // Asked before the picture is dropped. A listed holder that receives another picture keeps its
    // place; the list changes only when the holder gains or loses a picture.
    bool wasListed = !Shared() && FGraphic && IsListed();
    FStream.reset();
    DropGraphic();
    FOwned = std::move(value);
    FGraphic = FOwned.get();
    if (Shared())
        return;
    if (wasListed && !FGraphic)
        LeaveCache();
    else if (!wasListed && FGraphic)
        JoinCache(true);
}

void TQXGraphicHolder::SetGraphic(TQXGraphicFM* value)
{
    if (value && value != FGraphic && !Shared())
        throw fw::Exception("A picture holder that is not shared owns its pictures");
    bool wasListed = !Shared() && FGraphic && IsListed();
    // Comes before the comparison so that null given to a parked holder, where both pointers are
    // null, still empties it.
    FStream.reset();
    if (value == FGraphic)
        return;
    DropGraphic();
    FGraphic = value;
    if (!Shared() && wasListed)
        LeaveCache();
}

fw::Owned<TQXGraphicFM> TQXGraphicHolder::ReplaceGraphic(fw::Owned<TQXGraphicFM> value)
{
    // Decodes a parked picture first, so that it can be handed back as the old one.
    Activate(true, true);
    if (value && value.get() == FGraphic) {
        AdoptHeld(std::move(value));
        return nullptr;
    }
    // Null when the holder only referred to its picture, as that one is not the holder's to give
    // away.
    auto old = std::move(FOwned);
    FOwned = std::move(value);
    FGraphic = FOwned.get();
    if (!Shared()) {
        if (FGraphic)
            JoinCache(true);
        else
            LeaveCache();
    }
    return old;
}

void TQXGraphicHolder::CreateGraphic(bool freeStream)
{
    if (FGraphic)
        return;
    if (auto graphic = QXGraphicHandler().CreateGraphicByType(FGraphicType)) {
        FOwned = std::move(graphic);
        FGraphic = FOwned.get();
    }
    // When the stream is kept, the holder has both a picture and parked bytes, and `SaveToStream`
    // then writes the bytes.
    if (freeStream)
        FStream.reset();
}

void TQXGraphicHolder::SetShared(bool value)
{
    if (value == Shared())
        return;
    if (value) {
        // A shared holder is not parked, so its picture is decoded before the flag is set.
        Activate(true, false);
        FOptions.Include(qxghoShared);
        LeaveCache();
        return;
    }
    FOptions.Exclude(qxghoShared);
    // From now on the holder parks and frees its picture, so it must own it.
    if (FGraphic && !FOwned) {
        FOwned = QXGraphicHandler().Clone(FGraphic);
        FGraphic = FOwned.get();
    }
    // Follows the clearing of the flag, because `JoinCache` ignores shared holders.
    if (FGraphic)
        JoinCache(false);
}

TQXGraphicType TQXGraphicHolder::GraphicType() const
{
    return FGraphic ? FGraphic->GraphicType : FGraphicType;
}

void TQXGraphicHolder::SetGraphicType(TQXGraphicType value)
{
    if (FGraphic)
        FGraphic->GraphicType = value;
    else
        FGraphicType = value;
}

TQXGraphicType TQXGraphicHolder::GetWritableGraphicType() const
{
    return FGraphic ? FGraphic->GetWritableGraphicType() : TQXGraphicFM::GetWritableGraphicTypeFor(FGraphicType);
}

int TQXGraphicHolder::Width() const
{
    if (FGraphic) {
        QXGraphicHandler().PrepareGraphic(FGraphic);
        return FGraphic->Width();
    }
    return FStream ? FWidth : 0;
}

int TQXGraphicHolder::Height() const
{
    if (FGraphic) {
        QXGraphicHandler().PrepareGraphic(FGraphic);
        return FGraphic->Height();
    }
    return FStream ? FHeight : 0;
}

bool TQXGraphicHolder::IsEmpty() const
{
    if (!FGraphic && !FStream)
        return true;
    // Both sides must be 0: a picture of 0 by 5 does not count as empty.
    return Width() == 0 && Height() == 0;
}

bool TQXGraphicHolder::SupportsThumbnails() const
{
    if (FGraphic)
        return QXThumbnailMaker().IsAllowedFor(FGraphic);
    return FOptions.Has(qxghoSupportsThumbnails);
}

void TQXGraphicHolder::ChangeCache(TQXGraphicCache* newCache)
{
    if (newCache == FCache.Get())
        return;
    bool active = FGraphic != nullptr;
    // `LeaveCache` works through `FCache`, so it has to run before the link is changed.
    if (active)
        LeaveCache();
    FCache = newCache;
    if (active)
        JoinCache(false);
}

void TQXGraphicHolder::Assign(const fw::TPersistent* source)
{
    auto* holder = dynamic_cast<const TQXGraphicHolder*>(source);
    if (!holder) {
        Inherited::Assign(source);
        return;
    }
    if (holder == this)
        return;
    // Activating the source needs it writable: activation is not a visible change of the source.
    auto* from = const_cast<TQXGraphicHolder*>(holder);
    if (!Shared())
        LeaveCache();
    FStream.reset();
    DropGraphic();
    // The flag is taken over before the content, because the branches below choose by it between
    // referring, cloning and copying parked bytes.
    FOptions.Exclude(qxghoShared);
    if (from->Shared())
        FOptions.Include(qxghoShared);
    auto* graphic = from->Graphic();
    if (!graphic) {
        // A source that stays parked (no class for its kind) is copied as it is parked.
        if (from->FStream && !Shared()) {
            FStream = fw::Make<fw::TMemoryStream>();
            FStream->WriteBytes(from->FStream->View());
            FGraphicType = from->FGraphicType;
            FWidth = from->FWidth;
            FHeight = from->FHeight;
            FOptions.Exclude(qxghoSupportsThumbnails);
            if (from->FOptions.Has(qxghoSupportsThumbnails))
                FOptions.Include(qxghoSupportsThumbnails);
        }
        return;
    }
    // Only a picture that belongs to someone else can be referred to: one that the source owns (a picture
    // it read itself under a "shared" flag from a file) goes when the source goes, so the copy gets its own.
    if (Shared() && !from->FOwned) {
        FGraphic = graphic;
        return;
    }
    FOwned = QXGraphicHandler().Clone(graphic);
    FGraphic = FOwned.get();
    JoinCache(false);
}

void TQXGraphicHolder::SaveToStream(fw::TStream& stream, bool includeSize)
{
    // The picture is encoded before anything is written, so that a failing encoder leaves no length behind.
    fw::TMemoryStream encoded;
    if (FGraphic && !FStream)
        FGraphic->SaveToStream(encoded, true);
    // Parked bytes are written as they are, without decoding. An empty holder gives no bytes, so
    // with `includeSize` only a size of 0 is written.
    auto bytes = FStream ? FStream->View() : encoded.View();
    if (includeSize)
        stream.WriteUInt32(static_cast<std::uint32_t>(bytes.size()));
    stream.WriteBytes(bytes);
}

void TQXGraphicHolder::SaveToFile(const std::filesystem::path& fileName)
{
    fw::TMemoryStream encoded;
    // Encoded in memory before the file is created, so that a failing encoder leaves an existing
    // file untouched.
    SaveToStream(encoded, false);
    fw::TFileStream file(fileName, fw::fmCreate);
    file.WriteBytes(encoded.View());
    file.Close();
}

fw::AnsiString TQXGraphicHolder::SaveToString()
{
    fw::TMemoryStream encoded;
    SaveToStream(encoded, false);
    return fw::BinToHex(encoded.View());
}

// TQXGraphicCache --------------------------------------------------------------------------------------

TQXGraphicCache::TQXGraphicCache() : MaxCount(std::max(FolianMaxPictureCount, 3)) { }

void TQXGraphicCache::AddImage(TQXGraphicHolder* holder, bool updatePosition)
{
    // The callback parks without leaving the cache, so the list is not changed from inside its own
    // `Add`.
    FList.Add(holder, MaxCount, updatePosition, [](TQXGraphicHolder& first) { first.Deactivate(false); });
}

bool TQXGraphicCache::RemoveImage(TQXGraphicHolder* holder)
{
    return FList.Remove(holder);
}

} // namespace folian
