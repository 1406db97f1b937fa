// Loading RTF and DOCX into a container through the import settings of its root.

#include "document/fmxCQXData.h"

#include "formats/rtf/fmxQXRTFImport.h"
#include "foundation/fmxQXFileFuncs.h"
#include "framework/core/fwScopeGuard.h"

#include <filesystem>

namespace folian {

// Loads RTF and DOCX into a container with the import settings kept at its root. Both load methods
// fetch the settings, answer false when there are none, and otherwise run the reader inside
// `ReadAppending`.
TQXRTFReaderProperties* TCustomQXData::GetRTFProperties()
{
    auto* root = GetRootData();
    // A root that doesn't override this method would call itself forever without the `root !=
    // this` test.
    return root && root != this ? root->GetRTFProperties() : nullptr;
}

bool TCustomQXData::LoadRTFOrDocXFromStream(fw::TStream& stream, TQXLoadFormat docFormat)
{
    TQXRTFReaderProperties* props = GetRTFProperties();
    if (!props)
        return false;
    return ReadAppending([&] { return props->ReadFromStream(stream, this, false, docFormat); });
}

bool TCustomQXData::LoadRTFOrDocXFromFile(const TQXUnicodeString& fileName, TQXLoadFormat docFormat)
{
    TQXRTFReaderProperties* props = GetRTFProperties();
    if (!props)
        return false;
    return ReadAppending([&] {
        props->BasePath = QXExtractFilePathW(fileName);
        // The settings outlive this load, so the file's folder is cleared even when reading
        // throws.
        fw::ScopeGuard resetBasePath([props] { props->BasePath.clear(); });
        return props->ReadFromFile(std::filesystem::path(fileName), this, false, docFormat);
    });
}

} // namespace folian
