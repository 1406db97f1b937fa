// A sub-document written as a complete RTF document of its own.

#include "document/fmxQXSubData.h"

#include "formats/rtf/fmxQXRTFWrite.h"

namespace folian {

bool TQXSubData::SaveRTFToStream(fw::TStream& stream, const TQXUnicodeString& basePath)
{
    TQXRTFSavingData data;
    data.Path = basePath;
    return SaveRTFToStream(stream, false, 0, 0, nullptr, data, qxrtfdtMain, true, false, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr);
}

bool TQXSubData::SaveRTF(const TQXUnicodeString& fileName)
{
    return TCustomQXData::SaveRTF(fileName, false, 0, nullptr);
}

} // namespace folian
