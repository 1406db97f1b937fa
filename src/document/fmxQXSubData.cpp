// A document owned by an item.

#include "document/fmxQXSubData.h"

#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"

namespace folian {

// Neither list exists yet: both stay null until GetSeqList or GetMarkers is called with
// `allowCreate`. The owner is a raw pointer, while the main document is watched weakly.
TQXSubData::TQXSubData(TCustomQXItemInfo* owner, TCustomQXData* mainQXData) : MainQXData(mainQXData), FOwner(owner) { }

TQXSubData::~TQXSubData() = default;

void TQXSubData::Clear()
{
    // Freeing the items takes them out of the own lists, which must still be there meanwhile.
    Inherited::Clear();
    FSeqList.reset();
    FMarkers.reset();
}

TCustomQXData* TQXSubData::MainRoot()
{
    // Read once into a local, so that the test and the use see the same document.
    TCustomQXData* main = MainQXData.Get();
    return main ? main->GetAbsoluteRootData() : nullptr;
}

fw::TAlphaColor TQXSubData::GetColor()
{
    return FOwner ? FOwner->GetSubDocColor() : 0;
}

TQXSeqList* TQXSubData::GetSeqList(bool allowCreate)
{
    if (!FSeqList && allowCreate)
        FSeqList = std::make_unique<TQXSeqList>();
    return FSeqList.get();
}

TQXMarkerList* TQXSubData::GetMarkers(bool allowCreate)
{
    if (!FMarkers && allowCreate) {
        FMarkers = std::make_unique<TQXMarkerList>();
        // The link to the preceding list is set only here, at creation; later calls return the
        // same list without renewing it.
        FMarkers->PrevMarkerList = GetPrevMarkers();
    }
    return FMarkers.get();
}

void TQXSubData::DestroySeqList()
{
    FSeqList.reset();
}

void TQXSubData::DestroyMarkers()
{
    FMarkers.reset();
}

// ---- The native format ----

bool TQXSubData::SaveQXFToStream(fw::TStream& stream, bool root)
{
    return SaveQXFToStream(stream, false, 0, nullptr, nullptr, root);
}

bool TQXSubData::SaveQXF(const TQXUnicodeString& fileName)
{
    return SaveQXF(fileName, false, 0, nullptr, nullptr, false);
}

bool TQXSubData::LoadQXFFromStream(fw::TStream& stream)
{
    // The call below inserts and does not replace, so without this the old items would stay beside
    // those of the stream.
    Clear();
    // Whatever the reader leaves in this variable is dropped; GetColor keeps asking the owner.
    fw::TAlphaColor color = 0;
    return InsertQXFFromStream(stream, 0, color, nullptr, nullptr, false, nullptr, nullptr);
}

bool TQXSubData::LoadQXF(const TQXUnicodeString& fileName)
{
    fw::TAlphaColor color = 0;
    return LoadQXF(fileName, color, nullptr, nullptr);
}

bool TQXSubData::AppendQXFFromStream(fw::TStream& stream, int paraNo)
{
    fw::TAlphaColor color = 0;
    return AppendQXFFromStream(stream, paraNo, color, nullptr);
}

} // namespace folian
