// Loading RTF and DOCX into a container through the import settings of its root.

#include "document/fmxCQXData.h"

#include "formats/rtf/fmxQXRTFImport.h"
#include "foundation/fmxQXFileFuncs.h"
#include "framework/core/fwScopeGuard.h"

#include <filesystem>

namespace folian {

TQXRTFReaderProperties* TCustomQXData::GetRTFProperties()
{
    auto* root = GetRootData();
    return root && root != this ? root->GetRTFProperties() : nullptr;
}

bool TCustomQXData::LoadRTFOrDocXFromStream(fw::TStream& stream, TQXLoadFormat docFormat)
{
    TQXRTFReaderProperties* props = GetRTFProperties();
    if (!props)
        return false;
    const int oldCount = GetItemCount();
    bool result = false;
    // The list markers and sequences read are numbered once, when the read is over.
    DeferRecounts();
    try {
        result = props->ReadFromStream(stream, this, false, docFormat);
    } catch (...) {
        RecountDeferred();
        throw;
    }
    RecountDeferred();
    MassSimpleConcate(oldCount - 1, GetItemCount() - 1, true);
    return result;
}

bool TCustomQXData::LoadRTFOrDocXFromFile(const TQXUnicodeString& fileName, TQXLoadFormat docFormat)
{
    TQXRTFReaderProperties* props = GetRTFProperties();
    if (!props)
        return false;
    const int oldCount = GetItemCount();
    bool result = false;
    DeferRecounts();
    try {
        props->BasePath = QXExtractFilePathW(fileName);
        fw::ScopeGuard resetBasePath([props] { props->BasePath.clear(); });
        result = props->ReadFromFile(std::filesystem::path(fileName), this, false, docFormat);
    } catch (...) {
        RecountDeferred();
        throw;
    }
    RecountDeferred();
    MassSimpleConcate(oldCount - 1, GetItemCount() - 1, true);
    return result;
}

} // namespace folian
