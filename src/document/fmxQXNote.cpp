// Notes: the note base, footnotes and endnotes, the note document, and walking the notes of a document.

#include "document/fmxQXNote.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "framework/core/fwException.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStream.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

// Accepts null, as a note may stand in no document.
TCustomQXData* AbsoluteRootOf(TCustomQXData* qxData)
{
    return qxData ? qxData->GetAbsoluteRootData() : nullptr;
}

} // namespace

// --- The note document

TQXNoteData::TQXNoteData(TCustomQXNoteItemInfo* owner, TCustomQXData* mainQXData) : TQXSubData(owner, mainQXData) { }

TCustomQXNoteItemInfo* TQXNoteData::Note() const
{
    // The cast is unchecked; it relies on the constructor, which takes nothing but a note as
    // owner.
    return static_cast<TCustomQXNoteItemInfo*>(Owner());
}

TQXUnicodeString TQXNoteData::GetNoteText()
{
    TCustomQXNoteItemInfo* note = Note();
    return note ? note->GetNoteText() : TQXUnicodeString();
}

TQXUnicodeString TQXNoteData::GetNoteTextForPrinting()
{
    // The printing text is an override: while it is empty, the current label text is used.
    return FNoteTextForPrinting.empty() ? GetNoteText() : FNoteTextForPrinting;
}

TCustomQXData* TQXNoteData::GetOwnerParentData()
{
    TCustomQXNoteItemInfo* note = Note();
    return note ? note->ParentQXData() : nullptr;
}

TQXStyle* TQXNoteData::GetQXStyle()
{
    // Style numbers in the note text are indices into the holder's style sheet, so the holder is
    // asked first. The base answers while the note is in no document.
    if (TCustomQXData* holder = GetOwnerParentData())
        return holder->GetQXStyle();
    return Inherited::GetQXStyle();
}

void TQXNoteData::InitStyleMappings(TQXIntegerList*& pTextStylesMapping, TQXIntegerList*& pParaStylesMapping,
    TQXIntegerList*& pListStylesMapping, TQXStyleUnits*& pUnits, int*& pPixelsPerInch)
{
    // The note text is read with the holder's mappings, so the note must have its parent before
    // its document is read; ReadQXFLine sets it on the name line. DoneStyleMappings picks its
    // target in the same way, so the parent must not change between the two calls.
    if (TCustomQXData* holder = GetOwnerParentData())
        holder->InitStyleMappings(pTextStylesMapping, pParaStylesMapping, pListStylesMapping, pUnits, pPixelsPerInch);
    else
        Inherited::InitStyleMappings(
            pTextStylesMapping, pParaStylesMapping, pListStylesMapping, pUnits, pPixelsPerInch);
}

void TQXNoteData::DoneStyleMappings(TQXIntegerList* pTextStylesMapping, TQXIntegerList* pParaStylesMapping,
    TQXIntegerList* pListStylesMapping, bool asSubDoc)
{
    if (TCustomQXData* holder = GetOwnerParentData())
        holder->DoneStyleMappings(pTextStylesMapping, pParaStylesMapping, pListStylesMapping, asSubDoc);
    else
        Inherited::DoneStyleMappings(pTextStylesMapping, pParaStylesMapping, pListStylesMapping, asSubDoc);
}

void TQXNoteData::SetQXFUseUnits(bool value)
{
    // Passed up like the mappings, so the setting acts on the holder and not just on this note's
    // text.
    if (TCustomQXData* holder = GetOwnerParentData())
        holder->SetQXFUseUnits(value);
    else
        Inherited::SetQXFUseUnits(value);
}

// --- The note base

TCustomQXNoteItemInfo::TCustomQXNoteItemInfo(TCustomQXData* qxData) : TQXSeqItemInfo(qxData) { }

TCustomQXNoteItemInfo::~TCustomQXNoteItemInfo() = default;

void TCustomQXNoteItemInfo::Init()
{
    Inherited::Init();
    // Subclasses run this once through the chain of Init; the document is made only the first time.
    if (!FDocument)
        FDocument = fw::Make<TQXNoteData>(this, ParentQXData());
    // Also runs when the document already exists, so that a repeated Init leaves it pointing at
    // the current root.
    FDocument->MainQXData = AbsoluteRootOf(ParentQXData());
    PGXCounter = -1;
}

void TCustomQXNoteItemInfo::Dispose()
{
    // Clearing the document frees its items, which still ask their way up through this note.
    FDocument.reset();
    PGXFormattingData.reset();
    Inherited::Dispose();
}

void TCustomQXNoteItemInfo::ApplyCreationValues(int textStyleNo, int startFrom, bool reset)
{
    SetTextStyleNo(textStyleNo);
    StartFrom = startFrom;
    Reset = reset;
}

fw::Owned<TCustomQXNoteItemInfo> QXCreateNoteEx(
    TCustomQXNoteItemInfoClass noteClass, TCustomQXData* qxData, int textStyleNo, int startFrom, bool reset)
{
    // The class reference decides which kind of note is made. The values are applied after
    // construction, so that an override of ApplyCreationValues in the concrete class is reached.
    fw::Owned<TCustomQXNoteItemInfo> note = noteClass.Create(qxData);
    note->ApplyCreationValues(textStyleNo, startFrom, reset);
    return note;
}

int TCustomQXNoteItemInfo::IndexInOwnList() const
{
    TCustomQXData* qxData = ParentQXData();
    return qxData ? GetIndexInList(qxData->GetSeqList(false)) : -1;
}

bool TCustomQXNoteItemInfo::GetBoolValue(TQXItemBoolProperty prop) const
{
    switch (prop) {
    case qxbpFloating:
        return false;
    case qxbpKeepWithPrior:
    case qxbpIsNote:
        return true;
    default:
        return Inherited::GetBoolValue(prop);
    }
}

fw::TAlphaColor TCustomQXNoteItemInfo::GetSubDocColor()
{
    // 0 is the answer when the note document has been freed or has no main document.
    TCustomQXData* main = FDocument ? FDocument->MainQXData.Get() : nullptr;
    return main ? main->GetColor() : 0;
}

void TCustomQXNoteItemInfo::SetParentQXData(TCustomQXData* value)
{
    Inherited::SetParentQXData(value);
    // The document does not exist before Init has made it or after Dispose. A null parent makes
    // the main document null too, and for a note in a table cell it is the root, not the cell.
    if (FDocument)
        FDocument->MainQXData = AbsoluteRootOf(value);
}

void TCustomQXNoteItemInfo::Assign(const fw::TPersistent* source)
{
    // The note document is copied only from another note that still has one; assigning a note to
    // itself must not load its document over itself. For other sources just the inherited part
    // runs.
    if (auto* note = dynamic_cast<const TCustomQXNoteItemInfo*>(source); note && note != this && note->FDocument)
        QXCopyNoteDocument(*note->FDocument, *FDocument);
    Inherited::Assign(source);
}

void TCustomQXNoteItemInfo::ConvertToDifferentUnits(
    TQXStyle* style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool recursive)
{
    Inherited::ConvertToDifferentUnits(style, oldUnits, newUnits, recursive);
    if (recursive && FDocument)
        FDocument->ConvertToDifferentUnits(oldUnits, newUnits, true);
}

void TCustomQXNoteItemInfo::MarkStylesInUse(TQXDeleteUnusedStylesData& data)
{
    TCustomQXItemInfo::MarkStylesInUse(data);
    // The note text shares the holder's style sheet, so styles used only inside the note must be
    // marked too, or they would count as unused.
    FDocument->DoMarkStylesInUse(data);
}

void TCustomQXNoteItemInfo::UpdateStyles(TQXDeleteUnusedStylesData& data)
{
    TCustomQXItemInfo::UpdateStyles(data);
    // Once styles are deleted the remaining ones have new indices, so the note text must be
    // renumbered together with the item.
    FDocument->DoUpdateStyles(data);
}

void TCustomQXNoteItemInfo::ChangeParagraphStyles(
    const TQXIntegerList* paraMapList, const TQXIntegerList* newIndices, TQXIntegerList* oldIndices, int& index)
{
    TCustomQXItemInfo::ChangeParagraphStyles(paraMapList, newIndices, oldIndices, index);
    // `index` is passed by reference to both calls, so the document takes up the value that the
    // item left in it. The order of item, then document matters for that reason.
    FDocument->ChangeParagraphStyles(paraMapList, newIndices, oldIndices, index);
}

void TCustomQXNoteItemInfo::ChangeTextStyles(
    const TQXIntegerList* textMapList, const TQXIntegerList* newIndices, TQXIntegerList* oldIndices, int& index)
{
    TCustomQXItemInfo::ChangeTextStyles(textMapList, newIndices, oldIndices, index);
    // The same order as in ChangeParagraphStyles, with `index` handed on from the item to its
    // document.
    FDocument->ChangeTextStyles(textMapList, newIndices, oldIndices, index);
}

// --- The formatting cache

void TCustomQXNoteItemInfo::SaveFormattingToStream(fw::TStream& stream, TQXDrawLineInfo* dli)
{
    Inherited::SaveFormattingToStream(stream, dli);
    // The label's block comes first and the host's record second, the order in which
    // LoadFormattingFromStream reads them. A record identifier is never 0, so 0 can mark its
    // absence.
    if (PGXFormattingData)
        PGXFormattingData->SaveToStream(stream);
    else
        stream.WriteInt32(0);
}

void TCustomQXNoteItemInfo::LoadFormattingFromStream(fw::TStream& stream)
{
    // The old record goes first: if the load throws or finds 0, the note holds no layout data from
    // an earlier layout.
    PGXFormattingData.reset();
    Inherited::LoadFormattingFromStream(stream);
    std::int32_t id = stream.ReadInt32();
    if (id == 0)
        return;
    // Only the host knows the record's class and so its length: without it the rest of the stream cannot
    // be read in step.
    TCustomQXData* holder = ParentQXData();
    IQXPaginexInterface* host = holder ? holder->GetPaginexInterface() : nullptr;
    fw::Owned<TQXNoteFormattingData> record = host ? host->CreateNoteFormattingData(id) : nullptr;
    if (!record)
        throw fw::EReadError(fw::Format("Unknown note layout record %d", id));
    // The record is filled before the note takes it, so a failed read does not leave a half-read
    // record attached.
    record->LoadFromStream(stream);
    PGXFormattingData = std::move(record);
}

// --- Footnotes and endnotes

void TQXFootnoteItemInfo::Init()
{
    // The inherited Init must come first: it makes the note document, and the kind and sequence
    // name set afterwards replace what the bases set.
    Inherited::Init();
    StyleNo = qxikFootnote;
    SeqName = QXFootnoteSeqName;
    PGXCounter = -1;
}

TQXSeqType TQXFootnoteItemInfo::GetNumberType() const
{
    // Without a style sheet the numbering type of the base applies.
    TQXStyle* style = GetQXStyle();
    return style ? style->FootnoteNumbering() : Inherited::GetNumberType();
}

TQXUnicodeString TQXFootnoteItemInfo::GetHTMLAnchorName()
{
    // The number is the position in the sequence list, not the number shown. That list can hold
    // other sequences too, so if an endnote stands at index 0, the first footnote after it gets
    // "_footnote1". A note in no document gets -1.
    return fw::Format(u"_footnote%d", IndexInOwnList());
}

bool TQXFootnoteItemInfo::GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const
{
    if (prop == qxbpHasPrintingWidth) {
        // An explicit style sheet takes precedence; with none at all the answer is false.
        TQXStyle* sheet = style ? style : GetQXStyle();
        return sheet && sheet->FootnotePageReset();
    }
    return Inherited::GetBoolValueEx(prop, style);
}

void TQXFootnoteItemInfo::CalcDisplayString(TQXSeqList* list)
{
    // A negative counter means that no host number was imposed and the list's numbering is used. 0
    // and above count as imposed: with 3 the label shows the display string for 3, whatever the
    // note's place in the list.
    if (PGXCounter < 0) {
        Inherited::CalcDisplayString(list);
        return;
    }
    SetText(GetDisplayString(list, PGXCounter));
    Changed();
}

TQXUnicodeString TQXFootnoteItemInfo::GetTextForPrintMeasuring(TCustomQXData* qxData)
{
    // The note's own parent is preferred; `qxData` serves only while there is none.
    TCustomQXData* holder = ParentQXData() ? ParentQXData() : qxData;
    TQXSeqList* list = holder ? holder->GetSeqList(false) : nullptr;
    // The imposed number is tested before the page-wise estimate, since a number already known
    // gives the exact text to measure.
    if (PGXCounter >= 0)
        return GetDisplayString(list, PGXCounter);
    TQXStyle* style = GetQXStyle();
    // Before pages are known the page-local number is unknown; 4 is a typical width.
    if (style && style->FootnotePageReset())
        return GetDisplayString(list, 4);
    return Inherited::GetTextForPrintMeasuring(qxData);
}

void TQXEndnoteItemInfo::Init()
{
    // As for footnotes, the inherited Init runs before the endnote's own kind and sequence name
    // are set.
    Inherited::Init();
    StyleNo = qxikEndnote;
    SeqName = QXEndnoteSeqName;
    PGXCounter = -1;
}

TQXSeqType TQXEndnoteItemInfo::GetNumberType() const
{
    TQXStyle* style = GetQXStyle();
    return style ? style->EndnoteNumbering() : Inherited::GetNumberType();
}

TQXUnicodeString TQXEndnoteItemInfo::GetHTMLAnchorName()
{
    // Built like the footnote's anchor from the index in the whole list; the different prefix
    // keeps the two kinds apart.
    return fw::Format(u"_endnote%d", IndexInOwnList());
}

// --- Walking the notes

TCustomQXNoteItemInfo* GetNextNote(
    TCustomQXData* qxData, TCustomQXNoteItemInfo* note, const fw::TClassInfo* noteClass, bool allowHidden)
{
    TQXSeqList* list = qxData ? qxData->GetSeqList(false) : nullptr;
    if (!list)
        return nullptr;
    // The search begins just after `note`: a note at index 2 makes it start at 3, and null makes
    // it start at 0.
    int start = note ? note->GetIndexInList(list) + 1 : 0;
    for (int i = start; i < list->Count(); ++i) {
        TQXSeqItemInfo* item = list->Items(i);
        // The list can mix footnotes, endnotes and other sequence items, so entries are filtered
        // by class. The cast is unchecked, so `noteClass` must be a note class.
        if (item->InheritsFrom(noteClass) && (allowHidden || !item->Hidden))
            return static_cast<TCustomQXNoteItemInfo*>(item);
    }
    return nullptr;
}

TQXFootnoteItemInfo* QXGetFirstFootnoteInRootQXData(TCustomQXData* qxData, bool allowHidden)
{
    // The class filter makes this downcast valid. To walk on, pass the result to GetNextNote with
    // the same class until it returns null.
    return static_cast<TQXFootnoteItemInfo*>(
        GetNextNote(qxData, nullptr, TQXFootnoteItemInfo::StaticClass(), allowHidden));
}

TQXEndnoteItemInfo* QXGetFirstEndnoteInRootQXData(TCustomQXData* qxData, bool allowHidden)
{
    // Valid for the same reason: the search returns only endnotes and classes derived from them.
    return static_cast<TQXEndnoteItemInfo*>(
        GetNextNote(qxData, nullptr, TQXEndnoteItemInfo::StaticClass(), allowHidden));
}

} // namespace folian
