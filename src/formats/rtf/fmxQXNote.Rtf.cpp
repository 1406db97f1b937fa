// Footnotes, endnotes and note references as RTF. A note's text is its document, written nested.

#include "document/fmxQXNote.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXSubData.h"
#include "formats/rtf/fmxQXRTFWrite.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXItem.Label.h"
#include "style/fmxQXStyle.h"

namespace folian {

// The note's document shares the tables of the file, so its contents are gathered into the same
// ones. The list override counts are gathered for each note document, whether or not SaveRTF later
// writes that note.
void TCustomQXNoteItemInfo::FillRTFTables(
    TCustomQXRTFTables* rtfTables, TQXIntegerList* listOverrideCountList, TCustomQXData*)
{
    if (Document())
        Document()->FillRTFTables(rtfTables, listOverrideCountList);
}

void TQXFootOrEndnoteItemInfo::SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int level,
    TQXRTFSavingData& savingData, TQXRTFDocType docType, bool hiddenParent)
{
    // Foot- and endnotes are written only from the main text. Elsewhere nothing is output, but the
    // list overrides that FillRTFTables gathered for the note's document are still passed over, so
    // that the lists written after it keep their own numbers.
    if (docType != qxrtfdtMain) {
        QXSkipListOverrides(Document(), savingData);
        return;
    }
    const bool hidden = Hidden || hiddenParent;
    if (hidden)
        stream.WriteBytes("{\\v");
    if (FormatString.size() == 1) {
        // A one-character mark goes out as plain label text, not as the SEQ field of TQXSeqItemInfo.
        // NOLINTNEXTLINE(bugprone-parent-virtual-call)
        TQXLabelItemInfo::SaveRTF(stream, qxData, itemNo, level, savingData, docType, false);
    } else
        stream.WriteBytes("\\chftn");
    stream.WriteBytes("{\\footnote");
    stream.WriteBytes(GetRTFDestinationModifier());
    // The note's document is written inside the open \footnote group with the same `savingData`,
    // so its colour and list references go to the shared tables. A note without a document gives
    // an empty group.
    if (Document())
        Document()->SaveRTFToStream(stream, false, 0, 0, nullptr, savingData, GetSubDocRTFDocType(), false, false,
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    stream.WriteBytes("}");
    if (hidden)
        stream.WriteBytes("}");
}

// The form depends on the document being written: in a note it is the automatic mark \chftn, in a
// sidenote a REF field to a bookmark, and in other kinds nothing.
void TQXNoteReferenceItemInfo::SaveRTF(
    fw::TStream& stream, TCustomQXData* qxData, int, int, TQXRTFSavingData&, TQXRTFDocType docType, bool hiddenParent)
{
    const bool hidden = Hidden || hiddenParent;
    if (docType == qxrtfdtNote) {
        stream.WriteBytes(hidden ? "{\\v\\chftn}" : "\\chftn ");
        return;
    }
    if (docType != qxrtfdtSidenote)
        return;
    // A reference whose note cannot be found is left out, before any group has been opened.
    TCustomQXNoteItemInfo* note = FindNote();
    if (!note)
        return;
    // The position is taken in the root document's sequence list, because the reference itself
    // stands in a nested document. The fourth entry has index 3 and gives the name _sidenote3.
    TQXSeqList* list = qxData->GetAbsoluteRootData()->GetSeqList(false);
    const int index = list ? list->IndexOf(note) : -1;
    TQXStyle& style = *qxData->GetQXStyle();
    TQXDataRootProperties* props = qxData->GetRootProperties();
    const bool saveAnsi = props && props->RTFOptions.Has(qxrtfDuplicateUnicode);
    // No blank is needed after \v here, since the brace of the field group ends the control word.
    if (hidden)
        stream.WriteBytes("{\\v");
    // The note text is document text and is written as RTF text.
    stream.WriteBytes(fw::Format("{\\field{\\*\\fldinst REF _sidenote%d}{\\fldrslt %s}}", index,
        QXMakeRTFStrW(note->GetNoteText(), style.DefCodePage(), saveAnsi, false, false, false, true)));
    if (hidden)
        stream.WriteBytes("}");
}

} // namespace folian
