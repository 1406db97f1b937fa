// RTF in the viewer: its import settings, made on first use, and the load and save entry points.

#include "viewer/fmxFolian.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "formats/rtf/fmxQXRTFWrite.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"

namespace folian {

// Keeps the RTF import settings in FRTFReadProperties and passes loading and saving on to FQXData.
// The settings are created only once a document exists, so the getter can return null before that
// and succeed later. The load functions call the getter first, so that the settings exist when the
// document starts reading.
TQXRTFReaderProperties* TCustomFolian::GetRTFReadProperties()
{
    if (!FRTFReadProperties && FQXData)
        FRTFReadProperties = GetRTFReadPropertiesClass().Create(FQXData.get());
    return FRTFReadProperties.get();
}

fw::ClassRef<TQXRTFReaderProperties> TCustomFolian::GetRTFReadPropertiesClass()
{
    return fw::ClassOf<TQXRTFReaderProperties>();
}

void TCustomFolian::SetRTFReadProperties(const TQXRTFReaderProperties* value)
{
    // Null drops the settings; the next call of the getter makes fresh ones.
    if (!value) {
        FRTFReadProperties.reset();
        return;
    }
    // The values are copied into the viewer's own object, and assigning that object to itself is
    // skipped.
    if (TQXRTFReaderProperties* props = GetRTFReadProperties(); props && props != value)
        props->Assign(value);
}

bool TCustomFolian::LoadRTFFromStream(fw::TStream& stream)
{
    GetRTFReadProperties();
    return FQXData->LoadRTFFromStream(stream);
}

bool TCustomFolian::LoadRTF(const TQXUnicodeString& fileName)
{
    GetRTFReadProperties();
    return FQXData->LoadRTF(fileName);
}

bool TCustomFolian::LoadDetectedRTF(fw::TStream& stream, const TQXUnicodeString& path, bool utf16)
{
    const std::int64_t start = stream.Position();
    Clear();
    TQXRTFReaderProperties* props = GetRTFReadProperties();
    const TQXUnicodeString basePath = props->BasePath;
    props->BasePath = path;
    // BasePath is changed for this load only; the guard puts the old one back on each return and
    // on an exception.
    fw::ScopeGuard restore([&] { props->BasePath = basePath; });
    if (!utf16)
        return LoadRTFFromStream(stream);
    // UTF-16 RTF is RTF all the same: its characters go back to 8-bit text, which the reader takes.
    const fw::RawByteString raw = stream.ReadBytes(stream.Size() - start);
    fw::TMemoryStream ansi;
    ansi.WriteBytes(QXU_UnicodeToAnsi(0, QXU_RawUnicodeToWideString(raw)));
    // Without the rewind the reader would start at the end of the bytes just written.
    ansi.SetPosition(0);
    return LoadRTFFromStream(ansi);
}

bool TCustomFolian::SaveRTFToStream(fw::TStream& stream, bool selectionOnly)
{
    TQXRTFSavingData savingData;
    return FQXData->SaveRTFToStream(stream, selectionOnly, 0, FColor, FBackgroundProperties.get(), savingData,
        qxrtfdtMain, true, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool TCustomFolian::SaveRTF(const TQXUnicodeString& fileName, bool selectionOnly)
{
    return FQXData->SaveRTF(fileName, selectionOnly, FColor, FBackgroundProperties.get());
}

} // namespace folian
