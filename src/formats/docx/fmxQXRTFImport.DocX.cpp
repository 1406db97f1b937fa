#include "formats/rtf/fmxQXRTFImport.h"

#include "document/fmxCQXData.h"
#include "formats/docx/fmxQXDocXReader.h"
#include "formats/rtf/fmxQXRTF.Reader.h"

// The importer's choice of reader, which knows both formats.

namespace folian {

fw::Owned<TCustomQXMSWordReader> TQXRTFReaderProperties::CreateReader(TQXLoadFormat docFormat)
{
    if (docFormat == qxlfRTF)
        return CreateRTFReader();
    if (docFormat != qxlfDocX)
        return nullptr;
    auto reader = fw::Make<TQXDocXReader>(nullptr);
    reader->OnEmbeddedPage = [this](fw::TObject*, fw::TStream& page, bool xhtml) { ReadEmbeddedPage(page, xhtml); };
    return reader;
}

void TQXRTFReaderProperties::ReadEmbeddedPage(fw::TStream& page, bool xhtml)
{
    // The page loader appends; where this importer inserts before other items (an editor's caret), the page
    // would land elsewhere, and is left out, which the importer's result says.
    TCustomQXData* target = CurrentQXData;
    if (EditFlag || !target || (target == QXData && InsertPoint != QXData->GetItemCount())) {
        EmbeddedPageLeftOut = true;
        return;
    }
    const int before = target->GetItemCount();
    target->LoadHTMLFromStream(page, BasePath, xhtml, 0);
    // The page's first item may have joined the last one that was there.
    const int after = target->GetItemCount();
    if (after <= before)
        return;
    LastMarkerIndex = -1;
    LastNoteRefIndex = -1;
    if (target != QXData) {
        CellContentAdded(before == 0);
        return;
    }
    NonFirstItemsAdded += after - before;
    if (FirstTime) {
        FirstTime = false;
        Index = before;
        --NonFirstItemsAdded;
    }
    InsertPoint = after;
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
