// Note references: the number of the note whose document holds the reference.

#include "document/fmxQXNote.h"

#include "framework/core/fwException.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

// A free function because the constructor needs the text as an argument for its base class, before
// the object itself can be used.
TQXUnicodeString NoteTextOf(TCustomQXData* qxData)
{
    return qxData ? qxData->GetNoteText() : TQXUnicodeString();
}

} // namespace

TQXNoteReferenceItemInfo::TQXNoteReferenceItemInfo(TCustomQXData* qxData) : TQXNoteReferenceItemInfo(qxData, 0) { }

TQXNoteReferenceItemInfo::TQXNoteReferenceItemInfo(TCustomQXData* qxData, int textStyleNo)
    : TQXLabelItemInfo(qxData, textStyleNo, NoteTextOf(qxData))
{
}

void TQXNoteReferenceItemInfo::Init()
{
    Inherited::Init();
    StyleNo = qxikNoteReference;
}

TCustomQXNoteItemInfo* TQXNoteReferenceItemInfo::FindNote() const
{
    // Climbs until it meets a sub-document. For a reference in a table cell inside a footnote, the
    // cell's data is passed over and the footnote's document is found next.
    for (TCustomQXData* qxData = ParentQXData(); qxData; qxData = qxData->GetAbsoluteParentData()) {
        auto* sub = dynamic_cast<TQXSubData*>(qxData);
        if (!sub)
            continue;
        // The nearest sub-document decides and the search does not go on past it. A sub-document
        // without an owner throws as well, since the cast of null gives null.
        auto* note = dynamic_cast<TCustomQXNoteItemInfo*>(sub->Owner());
        if (!note)
            throw fw::EInvalidCast(std::string("Invalid class typecast"));
        return note;
    }
    return nullptr;
}

bool TQXNoteReferenceItemInfo::GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const
{
    if (prop != qxbpHasPrintingWidth)
        return Inherited::GetBoolValueEx(prop, style);
    // The style sheet passed in wins over the item's own. FindNote, which can throw, runs only
    // once page-wise numbering is known to be on; a null result or an endnote fails the cast and
    // gives false.
    TQXStyle* sheet = style ? style : GetQXStyle();
    return sheet && sheet->FootnotePageReset() && dynamic_cast<TQXFootnoteItemInfo*>(FindNote());
}

void TQXNoteReferenceItemInfo::OnDocWidthChange(float docWidth, TQXDrawLineInfo* dli, TQXFMXCanvas& canvas,
    TCustomQXData* qxData, const TQXScreenAndDevice* sad, float& hShift, float& desc, TQXDocWidthChangeStates state)
{
    // The note may have been renumbered since the reference was last measured.
    TQXUnicodeString noteText = NoteTextOf(ParentQXData() ? ParentQXData() : qxData);
    // The new text must be in place before the inherited call, which sizes the label; an unchanged
    // text is not set again.
    if (noteText != Text())
        SetText(noteText);
    Inherited::OnDocWidthChange(docWidth, dli, canvas, qxData, sad, hShift, desc, state);
}

} // namespace folian
