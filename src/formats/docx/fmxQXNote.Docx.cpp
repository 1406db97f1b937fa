// Footnotes, endnotes and note references in DOCX: a note writes its reference in the run and its body
// into the note part's stream; a reference inside a note's body writes the note's mark.

#include "document/fmxQXNote.h"

#include "document/fmxQXSidenote.h"
#include "document/fmxQXSubData.h"
#include "formats/docx/fmxQXDocX.h"
#include "foundation/fmxQXDocXSaveFuncs.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXItem.Label.h"

namespace folian {

namespace {

// Splits each note in two: a numbered reference goes into the text being written, and the body
// goes into a stream for its kind, which the package writer later wraps into the notes part. The
// counters, the current part and both streams live in the saving data shared by the whole save.
// While a body is written the current part is switched to the notes part, so its pictures and
// links are recorded there and a footnote nested in it is left out. References to notes write
// either the note's own mark or, for sidenotes, a REF field around the text.
bool IsMainOrHeaderFooter(TQXDocXPart part)
{
    return part == qxdocxpMain || part >= qxdocxpHeader;
}

} // namespace

void TQXFootOrEndnoteItemInfo::SaveOOXMLBeforeRun(fw::TStream&, TCustomQXData*, int, TQXDocXSavingData&, bool) { }

void TQXFootOrEndnoteItemInfo::SaveOOXMLAfterRun(fw::TStream&, TCustomQXData*, int, TQXDocXSavingData&, bool) { }

void TQXFootOrEndnoteItemInfo::SaveOOXML(fw::TStream& stream, TCustomQXData*, int, TQXDocXSavingData& savingData, bool)
{
    const bool endnote = dynamic_cast<TQXEndnoteItemInfo*>(this) != nullptr;
    // Footnotes inside text boxes or other notes are dropped, while endnotes are accepted
    // anywhere. Leaving before the counter is raised keeps the ids free of gaps.
    if (!endnote && (savingData.CurInTextBox || !IsMainOrHeaderFooter(savingData.CurPart)))
        return;
    const char* kind = endnote ? "endnote" : "footnote";
    // The id is taken before the body is written. If endnote 1 contains another endnote, that one
    // becomes 2 and its body is appended first; the order in the stream does not matter, since
    // references go by id.
    const int id = endnote ? ++savingData.EndnoteIndex : ++savingData.FootnoteIndex;
    // A format string of exactly one character is used as the mark itself. The attribute announces
    // that the mark follows as text, so no automatic number is shown.
    const bool customMark = FormatString.size() == 1;
    stream.WriteBytes(
        fw::Format("<w:%sReference%s w:id=\"%d\"/>", kind, customMark ? " w:customMarkFollows=\"1\"" : "", id));
    if (customMark)
        QX_WriteXMLString(stream, "w:t", QX_MakeOOXMLStrW(FormatString));
    // Each body is written whole into a buffer of its own, so that a note met inside it does not land in
    // the middle of this one.
    fw::TMemoryStream body;
    body.WriteBytes(fw::Format("<w:%s w:id=\"%d\">", kind, id));
    if (Document()) {
        const TQXDocXPart savedPart = savingData.CurPart;
        savingData.CurPart = endnote ? qxdocxpEndnotes : qxdocxpFootnotes;
        // Restores the part of the surrounding text even when writing the body throws.
        fw::ScopeGuard restore([&] { savingData.CurPart = savedPart; });
        Document()->SaveOOXMLDocumentToStream(body, u"", false, false, false, false, 0, nullptr, savingData);
    }
    body.WriteBytes(fw::Format("</w:%s>", kind));
    std::unique_ptr<fw::TMemoryStream>& notes = endnote ? savingData.EndnotesStream : savingData.FootnotesStream;
    // Created with the first note of its kind.
    if (!notes)
        notes = std::make_unique<fw::TMemoryStream>();
    notes->WriteBytes(body.View());
}

// Only sidenotes get a field here. The index comes from the list of the outermost document,
// because qxData may itself be nested.
void TQXNoteReferenceItemInfo::SaveOOXMLBeforeRun(
    fw::TStream& stream, TCustomQXData* qxData, int, TQXDocXSavingData&, bool)
{
    TCustomQXNoteItemInfo* note = FindNote();
    if (!note || note->GetSubDocRTFDocType() != qxrtfdtSidenote)
        return;
    TQXSeqList* list = qxData->GetAbsoluteRootData()->GetSeqList(false);
    stream.WriteBytes(fw::Format("<w:fldSimple w:instr=\" REF _sidenote%d\">", list ? list->IndexOf(note) : -1));
}

void TQXNoteReferenceItemInfo::SaveOOXML(fw::TStream& stream, TCustomQXData*, int, TQXDocXSavingData&, bool)
{
    TCustomQXNoteItemInfo* note = FindNote();
    if (!note)
        return;
    if (note->GetSubDocRTFDocType() == qxrtfdtSidenote)
        QX_WriteXMLString(stream, "w:t", QX_MakeOOXMLStrW(note->GetNoteText()));
    else
        stream.WriteBytes(dynamic_cast<TQXEndnoteItemInfo*>(note) ? "<w:endnoteRef/>" : "<w:footnoteRef/>");
}

// Repeats the test of SaveOOXMLBeforeRun; the two conditions must stay the same or the field
// element is left unbalanced.
void TQXNoteReferenceItemInfo::SaveOOXMLAfterRun(fw::TStream& stream, TCustomQXData*, int, TQXDocXSavingData&, bool)
{
    TCustomQXNoteItemInfo* note = FindNote();
    if (note && note->GetSubDocRTFDocType() == qxrtfdtSidenote)
        stream.WriteBytes("</w:fldSimple>");
}

} // namespace folian
