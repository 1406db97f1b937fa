#include "formats/rtf/fmxQXRTFImport.h"

#include "formats/docx/fmxQXDocXReader.h"
#include "formats/rtf/fmxQXRTF.Reader.h"

// The importer's choice of reader, which knows both formats.

namespace folian {

fw::Owned<TCustomQXMSWordReader> TQXRTFReaderProperties::CreateReader(TQXLoadFormat docFormat)
{
    if (docFormat == qxlfRTF)
        return CreateRTFReader();
    if (docFormat == qxlfDocX)
        return fw::Make<TQXDocXReader>(nullptr);
    return nullptr;
}

void TQXRTFReaderProperties::SetReaderErrorCode(TQXLoadFormat docFormat)
{
    if (docFormat == qxlfRTF) {
        if (auto* rtfReader = dynamic_cast<TQXRTFReader*>(Reader))
            RTFErrorCode = rtfReader->ErrorCode();
    } else if (docFormat == qxlfDocX) {
        if (auto* docxReader = dynamic_cast<TQXDocXReader*>(Reader))
            DocXErrorCode = docxReader->ErrorCode();
    }
}

} // namespace folian
