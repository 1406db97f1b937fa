// The RTF writer of copying: the selection as a complete RTF document on the clipboard.

#include "formatting/fmxCQXFData.h"
#include "formats/rtf/fmxQXRTFWrite.h"
#include "platform/fmxQXClipboard.h"

namespace folian {

bool TCustomQXFormattedData::CopyRTF_(fw::TAlphaColor color, TQXBackgroundProperties* background)
{
    TQXMemoryStream stream;
    try {
        TQXRTFSavingData savingData;
        if (!SaveRTFToStream(stream, true, 0, color, background, savingData, qxrtfdtMain, true, false, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    return QXSetDataToClipboard(qxcbfRTF, stream);
}

} // namespace folian
