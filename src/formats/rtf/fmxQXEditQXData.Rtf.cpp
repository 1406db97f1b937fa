// The editor's document data with RTF and DOCX: a fragment read into the caret, and saving with the
// hyperlinks' jump records in place.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxQXEditQXData.Fragment.h"
#include "formats/rtf/fmxQXRTFImport.h"

namespace folian {

// ---- Reading into the caret ----

bool TQXEditQXData::InsertRTFOrDocXFromStreamEd(fw::TStream& stream, TQXLoadFormat docFormat)
{
    if (stream.Position() >= stream.Size())
        return true;
    TQXRTFReaderProperties* reader = GetRTFProperties();
    if (!reader)
        return false;
    return InsertFragment(*this, *reader,
        [&](int& insertPoint) { return reader->InsertFromStreamEd(stream, this, insertPoint, docFormat); });
}

// ---- Saving RTF ----

bool TQXEditQXData::SaveRTFToStream(fw::TStream& stream, bool selectionOnly, int level, fw::TAlphaColor color,
    TQXBackgroundProperties* background, TQXRTFSavingData& savingData, TQXRTFDocType docType, bool completeDocument,
    bool hiddenParent, TCustomQXData* header, TCustomQXData* footer, TCustomQXData* firstPageHeader,
    TCustomQXData* firstPageFooter, TCustomQXData* evenPagesHeader, TCustomQXData* evenPagesFooter)
{
    // Hyperlinks are written from their jump records, which an editor keeps only while Ctrl is held.
    const bool rootEditor = GetFlags().Has(qxflRootEditor);
    if (rootEditor)
        BuildJumpsInfo(false);
    bool result = false;
    try {
        result = Inherited::SaveRTFToStream(stream, selectionOnly, level, color, background, savingData, docType,
            completeDocument, hiddenParent, header, footer, firstPageHeader, firstPageFooter, evenPagesHeader,
            evenPagesFooter);
    } catch (...) {
        if (rootEditor)
            ClearJumpsInfo();
        throw;
    }
    if (rootEditor)
        ClearJumpsInfo();
    return result;
}

} // namespace folian
