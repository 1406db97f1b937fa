#pragma once

// Footnotes (kind -203), endnotes (kind -204) and note references (kind -205).
//
// A note is a sequence item with a fixed sequence name: the sequence list of the document where it stands
// numbers it in document order, in the numbering type of the style sheet, and its label text is the
// display string (the number or a custom mark). It owns a note document with the note's text; inside it a
// note reference shows the owning note's number. Notes in the main text are counted in the root's list,
// notes inside a note document in that document's own list.
//
// Invariants: a note always owns its document, and the document's `MainQXData` is the absolute root of the
// document that holds the note, re-pointed whenever the note changes documents.
//
//   fmxQXNote.cpp             the note base, footnotes, endnotes, the note document, walking the notes
//   fmxQXNote.Qxf.cpp         the native-format records of notes and note references, copying documents
//   fmxQXNote.Reference.cpp   note references
//   fmxQXNote.TextStyle.cpp   the text style of note numbers and the records of a page-layout host
//
// Members that write RTF, DOCX, HTML, Markdown or plain text, print, or change a note's document with undo
// come with those subsystems.

#include "document/fmxQXSubData.h"
#include "items/fmxQXItem.Label.h"

#include <cstdint>

namespace folian {

class TCustomQXNoteItemInfo;
class TQXMarkdownSavingData;
class TQXTextSavingData;

/// The sequence names of notes; compared without regard to letter case.
inline constexpr char16_t QXFootnoteSeqName[] = u"@footnote@";
inline constexpr char16_t QXEndnoteSeqName[] = u"@endnote@";

// --- Records of a page-layout host

/// Layout data that a page-layout host attaches to a note and keeps in the formatting cache. The host
/// derives from it and makes instances by identifier.
class TQXNoteFormattingData : public fw::TObject {
    FW_CLASS(TQXNoteFormattingData, fw::TObject)

public:
    /// The identifier of the concrete record class; never 0.
    virtual std::int32_t GetStreamingId() const = 0;
    /// The identifier as a 32-bit integer, then the record's fields.
    virtual void SaveToStream(fw::TStream& stream);
    /// The fields (the identifier has been read).
    virtual void LoadFromStream(fw::TStream& /*stream*/) { }
};

// --- The note document

/// The text of a footnote or endnote. Its style sheet and the style mappings of a native-format read are
/// those of the document that holds the note.
class TQXNoteData : public TQXSubData {
    FW_CLASS(TQXNoteData, TQXSubData)

public:
    TQXNoteData(TCustomQXNoteItemInfo* owner, TCustomQXData* mainQXData);

    /// When not empty, printed in place of the note text.
    TQXUnicodeString FNoteTextForPrinting;

    /// The owning note's label text; table cells inside the note reach it through their absolute parent.
    TQXUnicodeString GetNoteText() override;
    TQXUnicodeString GetNoteTextForPrinting();
    /// The document that holds the owning note; null while the note is in none.
    TCustomQXData* GetOwnerParentData();
    TQXStyle* GetQXStyle() override;
    void InitStyleMappings(TQXIntegerList*& pTextStylesMapping, TQXIntegerList*& pParaStylesMapping,
        TQXIntegerList*& pListStylesMapping, TQXStyleUnits*& pUnits, int*& pPixelsPerInch) override;
    void DoneStyleMappings(TQXIntegerList* pTextStylesMapping, TQXIntegerList* pParaStylesMapping,
        TQXIntegerList* pListStylesMapping, bool asSubDoc) override;
    void SetQXFUseUnits(bool value) override;

private:
    TCustomQXNoteItemInfo* Note() const;
};

// --- Notes

/// The base of footnotes, endnotes, sidenotes and text boxes: a numbered label that owns a document.
class TCustomQXNoteItemInfo : public TQXSeqItemInfo {
    FW_CLASS(TCustomQXNoteItemInfo, TQXSeqItemInfo)

public:
    // RTF (formats/rtf/fmxQXNote.Rtf.cpp)
    /// What follows "{\footnote": "{}" for footnotes, "\ftnalt " for endnotes, a blank otherwise.
    virtual const char* GetRTFDestinationModifier() const { return " "; }
    /// The kind under which the note's document is written.
    virtual TQXRTFDocType GetSubDocRTFDocType() const { return qxrtfdtNote; }
    /// The note's document adds what it writes.
    void FillRTFTables(
        TCustomQXRTFTables* rtfTables, TQXIntegerList* listOverrideCountList, TCustomQXData* qxData) override;

    explicit TCustomQXNoteItemInfo(TCustomQXData* qxData);
    ~TCustomQXNoteItemInfo() override;

    /// A number imposed by a page-layout host; -1 for none.
    int PGXCounter = -1;
    /// Set only by a page-layout host; null by default.
    fw::Owned<TQXNoteFormattingData> PGXFormattingData;

    /// The note's text; never null after construction.
    TQXSubData* Document() const { return FDocument.get(); }

    /// What making a note with a text style, start value and reset flag sets after construction.
    virtual void ApplyCreationValues(int textStyleNo, int startFrom, bool reset);
    /// The label text (the display string).
    virtual TQXUnicodeString GetNoteText() { return Text(); }
    virtual TQXNoteType GetNoteType() const = 0;
    /// False: the note document decides its own height.
    virtual bool IsFixedHeight() const { return false; }
    /// The anchor of the note in HTML and the bookmark in RTF and DOCX; empty in the base.
    virtual TQXUnicodeString GetHTMLAnchorName() { return {}; }
    /// HTML (formats/html/fmxQXNote.Html.cpp): the note's label as a link to its text, which the writer
    /// writes after the content under the same anchor name.
    void SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text,
        TQXHTMLSavingData& savingData) override;
    /// Markdown (formats/markdown/fmxQXNote.Markdown.cpp): the note document on one line, as a footnote
    /// reference whose definition goes to the end of the document, or between escaped brackets. A note
    /// inside a note writes nothing.
    void AsMarkdown(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXMarkdownSavingData& savingData,
        TQXUnicodeString& s, bool& shouldEncode) override;
    /// The plain text of a note in the text: empty with `TextOnly`, else "[", the note document's plain
    /// text and "]", after a blank when `leadingSpace` (formats/text/fmxQXNote.PlainText.cpp).
    TQXUnicodeString DoGetAsText(TQXTextSavingData& savingData, bool leadingSpace);

    /// False for `qxbpFloating`; true for `qxbpKeepWithPrior` and `qxbpIsNote`.
    bool GetBoolValue(TQXItemBoolProperty prop) const override;
    /// The colour of the note document's main document.
    fw::TAlphaColor GetSubDocColor() override;
    /// Also re-points the note document at the new absolute root.
    void SetParentQXData(TCustomQXData* value) override;
    /// Notes take their numbering type from the style sheet.
    void SetNumberType(TQXSeqType /*value*/) override { }
    /// From another note also the note document, read with the units of the stored lengths.
    void Assign(const fw::TPersistent* source) override;
    /// With `recursive`, the items of the note document too.
    void ConvertToDifferentUnits(
        TQXStyle* style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool recursive) override;
    void MarkStylesInUse(TQXDeleteUnusedStylesData& data) override;
    void UpdateStyles(TQXDeleteUnusedStylesData& data) override;
    void ChangeParagraphStyles(const TQXIntegerList* paraMapList, const TQXIntegerList* newIndices,
        TQXIntegerList* oldIndices, int& index) override;
    void ChangeTextStyles(const TQXIntegerList* textMapList, const TQXIntegerList* newIndices,
        TQXIntegerList* oldIndices, int& index) override;

    // The formatting cache: the label's block, then the host's record (0 for none).
    void SaveFormattingToStream(fw::TStream& stream, TQXDrawLineInfo* dli) override;
    void LoadFormattingFromStream(fw::TStream& stream) override;

    // The native format (fmxQXNote.Qxf.cpp)
    bool ReadQXFLine(fw::ByteView s, TCustomQXData* qxData, int& readType, int lineNo, int lineCount,
        TQXUnicodeString& name, TQXFReadMode& readMode, TQXFReadState& readState, bool utf8Strings, bool utf8Complete,
        bool& assStyleNameUsed, int pixelsPerInch) override;
    /// The whole record, the note document last; a document that cannot be saved fails the outer save.
    void SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int aParaNo, const TQXUnicodeString& name,
        TQXMultiDrawItemPart* part, bool forceSameAsPrev, const TQXScreenAndDevice* sad) override;
    /// The label's lines, then "format" when `FormatString` is set.
    int GetQXFExtraPropertyCount() override;
    void SaveQXFExtraProperties(fw::TStream& stream) override;
    bool SetExtraCustomProperty(fw::ByteView name, const TQXUnicodeString& value) override;

    // Replacing the note document (editor/fmxQXNote.Editing.cpp)
    /// Replaces the note document by the one in `stream` (cleared when null). When the note stands in an
    /// editor's document that keeps an undo list, the previous content is recorded for item `itemNo` (-1:
    /// the note's own position). A page-layout host is told.
    void Do_ChangeDoc(fw::TStream* stream, int itemNo);
    /// `Do_ChangeDoc`; in an editor's document as an undo step of its own, after which the editor is
    /// marked changed.
    void ReplaceDocumentEd(fw::TStream& stream);

protected:
    /// Makes the note document (once) and points it at the absolute root of the note's document.
    void Init() override;
    /// Frees the note document while every virtual member still works.
    void Dispose() override;
    /// The index in the sequence list of the note's document; -1 when it is in none.
    int IndexInOwnList() const;

    fw::Owned<TQXSubData> FDocument;
};

/// The class of a note.
using TCustomQXNoteItemInfoClass = fw::ClassRef<TCustomQXNoteItemInfo>;

/// A note of `noteClass` made for `qxData` with a text style, start value and reset flag.
fw::Owned<TCustomQXNoteItemInfo> QXCreateNoteEx(
    TCustomQXNoteItemInfoClass noteClass, TCustomQXData* qxData, int textStyleNo, int startFrom, bool reset);

/// The common base of footnotes and endnotes.
class TQXFootOrEndnoteItemInfo : public TCustomQXNoteItemInfo {
    FW_CLASS(TQXFootOrEndnoteItemInfo, TCustomQXNoteItemInfo)

public:
    /// Only in the main document: the mark and "{\footnote" with the note's document inside.
    void SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int level, TQXRTFSavingData& savingData,
        TQXRTFDocType docType, bool hiddenParent) override;
    void SaveOOXMLBeforeRun(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    void SaveOOXML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    void SaveOOXMLAfterRun(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    using TCustomQXNoteItemInfo::TCustomQXNoteItemInfo;
};

/// A footnote (kind -203), numbered in the style sheet's `FootnoteNumbering`.
class TQXFootnoteItemInfo : public TQXFootOrEndnoteItemInfo {
    FW_CLASS(TQXFootnoteItemInfo, TQXFootOrEndnoteItemInfo)

public:
    const char* GetRTFDestinationModifier() const override { return "{}"; }
    using TQXFootOrEndnoteItemInfo::TQXFootOrEndnoteItemInfo;

    TQXSeqType GetNumberType() const override;
    TQXNoteType GetNoteType() const override { return qxntFootnote; }
    /// "_footnote%d" with the note's index in its list.
    TQXUnicodeString GetHTMLAnchorName() override;
    /// `qxbpHasPrintingWidth` follows the style sheet's `FootnotePageReset`.
    bool GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const override;
    /// From `PGXCounter` when a page-layout host imposed one.
    void CalcDisplayString(TQXSeqList* list) override;
    /// With a host's number its display string; with page-wise numbering that of 4; else the label's.
    TQXUnicodeString GetTextForPrintMeasuring(TCustomQXData* qxData) override;
    /// With numbers that restart on every page, a draw item that carries the page's number
    /// (printing/fmxQXItem.Label.Printing.cpp).
    fw::Owned<TQXDrawLineInfo> CreatePrintingDrawItem(TCustomQXFormattedData* qxData,
        const TCustomQXParaInfo& paraStyle, const TQXScreenAndDevice& sad, float minLineWidth) override;
    /// The page's number of the footnote when its draw item carries one; else the label's text.
    TQXUnicodeString GetTextForPrinting(
        TCustomQXData* qxData, TQXDrawLineInfo* dli, int pageNo, int pageCount) override;
    /// A blank and the note text in brackets; empty with `TextOnly`.
    TQXUnicodeString AsText(
        TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXTextSavingData& savingData) override;

protected:
    void Init() override;
};

/// An endnote (kind -204), numbered in the style sheet's `EndnoteNumbering`.
class TQXEndnoteItemInfo : public TQXFootOrEndnoteItemInfo {
    FW_CLASS(TQXEndnoteItemInfo, TQXFootOrEndnoteItemInfo)

public:
    const char* GetRTFDestinationModifier() const override { return "\\ftnalt "; }
    using TQXFootOrEndnoteItemInfo::TQXFootOrEndnoteItemInfo;

    TQXSeqType GetNumberType() const override;
    TQXNoteType GetNoteType() const override { return qxntEndnote; }
    /// "_endnote%d" with the note's index in its list.
    TQXUnicodeString GetHTMLAnchorName() override;
    /// The number in brackets; empty with `TextOnly`. The text writer adds the note texts after the
    /// document.
    TQXUnicodeString AsText(
        TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXTextSavingData& savingData) override;

protected:
    void Init() override;
};

// --- Note references (fmxQXNote.Reference.cpp)

/// Shows the number of the note whose document holds it (normally at the start of the note text). Its
/// label text is not stored; it is taken from the document's note text.
class TQXNoteReferenceItemInfo : public TQXLabelItemInfo {
    FW_CLASS(TQXNoteReferenceItemInfo, TQXLabelItemInfo)

public:
    /// The note's number inside a note; a reference field inside a sidenote; nothing elsewhere.
    void SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int level, TQXRTFSavingData& savingData,
        TQXRTFDocType docType, bool hiddenParent) override;
    void SaveOOXMLBeforeRun(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    void SaveOOXML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    void SaveOOXMLAfterRun(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    explicit TQXNoteReferenceItemInfo(TCustomQXData* qxData);
    TQXNoteReferenceItemInfo(TCustomQXData* qxData, int textStyleNo);

    /// The note that owns the nearest enclosing sub-document; null outside one. EInvalidCast when that
    /// sub-document belongs to an item that is not a note.
    TCustomQXNoteItemInfo* FindNote() const;

    /// True for `qxbpHasPrintingWidth` only with page-wise footnote numbering inside a footnote.
    bool GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const override;
    /// With numbers that restart on every page, the page's number of the footnote being printed; else the
    /// note text for printing of the holding document (printing/fmxQXItem.Label.Printing.cpp).
    TQXUnicodeString GetTextForPrinting(
        TCustomQXData* qxData, TQXDrawLineInfo* dli, int pageNo, int pageCount) override;
    /// Takes the parent document's note text when it changed, then sizes the label.
    void OnDocWidthChange(float docWidth, TQXDrawLineInfo* dli, TQXFMXCanvas& canvas, TCustomQXData* qxData,
        const TQXScreenAndDevice* sad, float& hShift, float& desc, TQXDocWidthChangeStates state) override;
    bool ReadQXFLine(fw::ByteView s, TCustomQXData* qxData, int& readType, int lineNo, int lineCount,
        TQXUnicodeString& name, TQXFReadMode& readMode, TQXFReadState& readState, bool utf8Strings, bool utf8Complete,
        bool& assStyleNameUsed, int pixelsPerInch) override;
    void SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int aParaNo, const TQXUnicodeString& name,
        TQXMultiDrawItemPart* part, bool forceSameAsPrev, const TQXScreenAndDevice* sad) override;
    /// Markdown: the reference text of the note being written; empty outside one. Not escaped.
    void AsMarkdown(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXMarkdownSavingData& savingData,
        TQXUnicodeString& s, bool& shouldEncode) override;
    /// The owning note's text; empty outside a note.
    TQXUnicodeString AsText(
        TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXTextSavingData& savingData) override;
    /// HTML: takes the document's note text as the label text, then writes the label.
    void SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text,
        TQXHTMLSavingData& savingData) override;

protected:
    /// Kind -205.
    void Init() override;
};

// --- The note document in a note's record (fmxQXNote.Qxf.cpp)

/// Writes `document`, saved not as root, as the last line of a note's record: a binary block when
/// `binary`, else one hexadecimal line. EWriteError when the document cannot be saved, so that the save
/// around it fails rather than pass a truncated record for a saved one.
void QXFSaveNoteDocument(fw::TStream& stream, TQXSubData& document, bool binary);
/// Inserts the document of a note's last record line at item 0: the bytes of the block when `binary`,
/// else the line decoded from hexadecimal. False for invalid hexadecimal text or a failed read (which
/// keeps the items read).
bool QXFLoadNoteDocument(fw::ByteView line, bool binary, TQXSubData& document);
/// Replaces the items of `dest` by copies of those of `source`. The copy carries no units record, so it is
/// read in the units of the style sheet and its lengths stay as they are.
bool QXCopyNoteDocument(TQXSubData& source, TQXSubData& dest);

// --- Walking the notes of a document (fmxQXNote.cpp) and their text style (fmxQXNote.TextStyle.cpp)

/// The next entry of `qxData`'s sequence list after `note` (from the first when null) that is of
/// `noteClass` or derives from it and, unless `allowHidden`, is not hidden; null at the end or without a
/// list.
TCustomQXNoteItemInfo* GetNextNote(
    TCustomQXData* qxData, TCustomQXNoteItemInfo* note, const fw::TClassInfo* noteClass, bool allowHidden);
TQXFootnoteItemInfo* QXGetFirstFootnoteInRootQXData(TCustomQXData* qxData, bool allowHidden);
TQXEndnoteItemInfo* QXGetFirstEndnoteInRootQXData(TCustomQXData* qxData, bool allowHidden);

/// The text style of a note number made from text style `textStyleNo`: the style template named
/// `styleTemplateName` applied to it (when such a template exists and is not a paragraph template), else
/// superscript; protected from automatic switching. An existing equal style is reused.
int QXGetNoteTextStyleNo(TQXStyle& style, int textStyleNo, fw::UnicodeView styleTemplateName);

} // namespace folian
