#include "graphics/fmxQXGrCache.h"

#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXThumbMaker.h"

#include "framework/core/fwException.h"

#include <algorithm>

namespace folian {

int FolianMaxPictureCount = 100;

// TQXGraphicHolder -------------------------------------------------------------------------------------

TQXGraphicHolder::TQXGraphicHolder(TQXGraphicCache* cache) : FCache(cache) { }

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

void TQXGraphicHolder::Activate(bool addToCache, bool updatePosition)
{
    if (FGraphic || !FStream)
        return;
    // A kind without a registered class cannot be brought back: the holder stays parked.
    auto graphic = QXGraphicHandler().CreateGraphicByType(FGraphicType);
    if (!graphic)
        return;
    FStream->SetPosition(0);
    graphic->LoadFromStream(*FStream, true);
    graphic->GraphicType = FGraphicType;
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
    try {
        auto stream = fw::Make<fw::TMemoryStream>();
        FGraphicType = FGraphic->GraphicType;
        FGraphic->SaveToStream(*stream, true);
        QXGraphicHandler().PrepareGraphic(FGraphic);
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
    if (!FGraphic)
        Activate(true, updatePositionInCache);
    else if (updatePositionInCache)
        JoinCache(true);
    return FGraphic;
}

TQXGraphicFM* TQXGraphicHolder::GetGraphicTemporary(bool& wasActive)
{
    wasActive = FGraphic != nullptr;
    Activate(false, false);
    return FGraphic;
}

void TQXGraphicHolder::FinalizeGetGraphicTemporary(bool wasActive)
{
    if (!wasActive)
        Deactivate(false);
}

void TQXGraphicHolder::SetGraphic(fw::Owned<TQXGraphicFM> value)
{
    if (value && value.get() == FGraphic)
        return;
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
    Activate(true, true);
    if (value && value.get() == FGraphic)
        return nullptr;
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
    if (freeStream)
        FStream.reset();
}

void TQXGraphicHolder::SetShared(bool value)
{
    if (value == Shared())
        return;
    if (value) {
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
    FOptions.Exclude(qxghoShared);
    if (from->Shared())
        FOptions.Include(qxghoShared);
    auto* graphic = from->Graphic();
    if (!graphic)
        return;
    if (Shared()) {
        FGraphic = graphic;
        return;
    }
    FOwned = QXGraphicHandler().Clone(graphic);
    FGraphic = FOwned.get();
    JoinCache(false);
}

void TQXGraphicHolder::SaveToStream(fw::TStream& stream, bool includeSize)
{
    if (FStream || !FGraphic) {
        if (includeSize)
            stream.WriteUInt32(FStream ? static_cast<std::uint32_t>(FStream->Size()) : 0);
        if (FStream)
            stream.WriteBytes(FStream->View());
        return;
    }
    if (!includeSize) {
        FGraphic->SaveToStream(stream, true);
        return;
    }
    // The length field is filled in once the picture is written behind it.
    std::int64_t at = stream.Position();
    stream.WriteUInt32(0);
    FGraphic->SaveToStream(stream, true);
    std::int64_t end = stream.Position();
    stream.SetPosition(at);
    stream.WriteUInt32(static_cast<std::uint32_t>(end - at - 4));
    stream.SetPosition(end);
}

void TQXGraphicHolder::SaveToFile(const std::filesystem::path& fileName)
{
    fw::TMemoryStream encoded;
    SaveToStream(encoded, false);
    fw::TFileStream file(fileName, fw::fmCreate);
    file.WriteBytes(encoded.View());
    file.Close();
}

fw::AnsiString TQXGraphicHolder::SaveToString()
{
    fw::TMemoryStream encoded;
    SaveToStream(encoded, false);
    static constexpr char digits[] = "0123456789ABCDEF";
    fw::AnsiString text;
    text.reserve(std::size_t(encoded.Size()) * 2);
    for (unsigned char byte : encoded.View()) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 15]);
    }
    return text;
}

// TQXGraphicCache --------------------------------------------------------------------------------------

TQXGraphicCache::TQXGraphicCache() : MaxCount(std::max(FolianMaxPictureCount, 3)) { }

int TQXGraphicCache::IndexOf(const TQXGraphicHolder* holder) const
{
    for (std::size_t i = 0; i < FList.size(); ++i)
        if (FList[i].Get() == holder)
            return static_cast<int>(i);
    return -1;
}

TQXGraphicHolder* TQXGraphicCache::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw fw::EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FList[std::size_t(index)].Get();
}

void TQXGraphicCache::AddImage(TQXGraphicHolder* holder, bool updatePosition)
{
    if (MaxCount < 0 || !holder)
        return;
    std::erase_if(FList, [](const fw::Weak<TQXGraphicHolder>& w) { return !w; });
    int index = IndexOf(holder);
    if (index >= 0) {
        if (updatePosition) {
            auto entry = std::move(FList[std::size_t(index)]);
            FList.erase(FList.begin() + index);
            FList.push_back(std::move(entry));
        }
        return;
    }
    if (MaxCount > 0 && Count() == MaxCount) {
        auto* first = FList.front().Get();
        FList.erase(FList.begin());
        first->Deactivate(false);
    }
    if (MaxCount > 0)
        FList.emplace_back(holder);
}

bool TQXGraphicCache::RemoveImage(TQXGraphicHolder* holder)
{
    bool removed = false;
    std::erase_if(FList, [&](const fw::Weak<TQXGraphicHolder>& w) {
        bool match = w.Get() == holder;
        removed = removed || (match && holder);
        return match || !w;
    });
    return removed;
}

} // namespace folian
