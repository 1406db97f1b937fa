#pragma once

// The base of the readers of word-processor documents (RTF and DOCX) and the events through which they
// report a document. A reader builds nothing: it parses into the property objects and fires events, and
// the importer turns those into styles, items and tables. Both readers fire the same events with the
// same meaning, so one importer serves both formats. A reader fires an event only when a handler is bound.

#include "formats/rtf/fmxQXRTFProps.Lists.h"
#include "formats/rtf/fmxQXRTFProps.Objects.h"
#include "formats/rtf/fmxQXRTFProps.StyleSheet.h"
#include "formats/rtf/fmxQXRTFProps.Tables.h"
#include "formats/rtf/fmxQXRTFProps.Text.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwException.h"
#include "framework/core/fwSet.h"
#include "framework/core/fwStream.h"
#include "framework/streaming/fwComponent.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

namespace folian {

// Event kinds

/// Where delivered content goes relative to what came before.
FW_ENUM(TQXRTFPosition, std::uint8_t, rtf_ts_ContinuePara, rtf_ts_NewLine, rtf_ts_NewPara)
/// Main text; header and footer of all (or right) pages, of left pages, of the first page.
FW_ENUM(TQXRTFHeaderFooterType, std::uint8_t, rtf_hf_MainText, rtf_hf_Header, rtf_hf_Footer, rtf_hf_HeaderL,
    rtf_hf_FooterL, rtf_hf_HeaderF, rtf_hf_FooterF)
inline constexpr int QXRTFHeaderFooterKinds = 6;
/// A note's reference mark; its text begins; it is an endnote; its text ends.
FW_ENUM(TQXRTFNoteEventType, std::uint8_t, rtf_ne_Character, rtf_ne_Start, rtf_ne_EndNote, rtf_ne_End)
FW_ENUM(TQXTextBoxEventType, std::uint8_t, rtf_tbe_Start, rtf_tbe_End)
/// What the reader does with a field's result: skip it, read it as content, or collect it as text.
FW_ENUM(TQXRTFFieldResultMode, std::uint8_t, rtf_frm_Skip, rtf_frm_Insert, rtf_frm_CollectText)
FW_ENUM(TQXRTFProgressStage, std::uint8_t, qxprtfprStarting, qxprtfprRunning, qxprtfprEnding)
FW_ENUM(TQXRTFTableEventKind, std::uint8_t, qxf_tbl_TableStart, qxf_tbl_TableEnd, qxf_tbl_TableForcedEnd,
    qxf_tbl_TableLastRowEnd, qxf_tbl_RowEnd, qxf_tbl_CellEnd)
/// Parts of a list marker that may follow the current text formatting.
FW_ENUM(TQXUpdateMarkerPart, std::uint8_t, rtf_ump_Indents, rtf_ump_FontName, rtf_ump_FontSize, rtf_ump_Color,
    rtf_ump_Bold, rtf_ump_Italic, rtf_ump_Underline, rtf_ump_StrikeOut)
using TQXUpdateMarkerParts = fw::Set<TQXUpdateMarkerPart>;

// Events. The sender is the reader.

/// A run of single-byte text as the document's bytes; empty when it only carries a break.
using TQXRTFNewTextEvent = fw::Event<void(fw::TObject* sender, fw::ByteView text, TQXRTFPosition position)>;
using TQXRTFNewUnicodeTextEvent = fw::Event<void(fw::TObject* sender, fw::UnicodeView text, TQXRTFPosition position)>;
/// A picture. `rtfPicture` is null for a linked picture; `graphic` is null when the format is not decoded.
/// A handler that keeps the graphic moves it out; the reader frees what is left. `inserted` starts false.
using TQXRTFNewPictureEvent = fw::Event<void(fw::TObject* sender, TQXRTFPicture* rtfPicture,
    fw::Owned<TQXGraphicFM>& graphic, TQXRTFPosition position, fw::UnicodeView fileName, bool& inserted)>;
/// An embedded object whose data is positioned at 0; `inserted` skips its fall-back result.
using TQXRTFNewObjectEvent
    = fw::Event<void(fw::TObject* sender, TQXRTFObject& rtfObject, TQXRTFPosition position, bool& inserted)>;
/// A field that no built-in kind took: first with the instruction, then (for `rtf_frm_CollectText`)
/// again with the collected result.
using TQXRTFFieldEvent = fw::Event<void(fw::TObject* sender, fw::UnicodeView fieldCode, fw::UnicodeView fieldResult,
    TQXRTFPosition& position, bool fistTime, TQXRTFFieldResultMode& resultMode)>;
/// A header or footer begins (clear `supported` to skip it) or ends.
using TQXRTFHeaderFooterEvent
    = fw::Event<void(fw::TObject* sender, TQXRTFHeaderFooterType hfType, bool starting, bool& supported)>;
using TQXRTFNoteEvent = fw::Event<void(fw::TObject* sender, TQXRTFNoteEventType what, TQXRTFPosition position)>;
/// The custom reference mark of the next note.
using TQXRTFNoteTextEvent = fw::Event<void(fw::TObject* sender, fw::UnicodeView text)>;
/// Table structure; a handler that cannot follow it clears `processed`.
using TQXRTFTableEvent
    = fw::Event<void(fw::TObject* sender, TQXRTFTableEventKind whatHappens, bool forRootTable, bool& processed)>;
using TQXUpdateMarkerEvent = fw::Event<void(fw::TObject* sender, TQXUpdateMarkerParts canUpdateParts)>;
/// A sequence field; `startFrom` means something only when `reset`.
using TQXRTFNewSeqEvent = fw::Event<void(fw::TObject* sender, TQXRTFPosition position, fw::UnicodeView seqName,
    TQXRTFSeqType numberingType, bool reset, int startFrom)>;
using TQXRTFNewPageNumberEvent
    = fw::Event<void(fw::TObject* sender, TQXRTFPosition position, TQXRTFPageNumberType numberingType)>;
using TQXBookmarkEvent = fw::Event<void(fw::TObject* sender, fw::UnicodeView bookmarkName)>;
/// Asked before a linked picture is loaded; a returned graphic replaces the reader's loading, and
/// `invalid` marks it as a placeholder for a picture that cannot be read.
using TQXRTFImportPictureEvent
    = fw::Event<void(fw::TObject* sender, fw::UnicodeView location, fw::Owned<TQXGraphicFM>& graphic, bool& invalid)>;
using TQXRTFNotifyEvent = fw::Event<void(fw::TObject* sender)>;
/// The place of a mail attachment; the returned text goes into the document there.
using TQXRTFAttachmentPositionEvent = fw::Event<void(fw::TObject* sender, TQXUnicodeString& textToInsert)>;
using TQXRTFProgressEvent = fw::Event<void(fw::TObject* sender, TQXRTFProgressStage stage, std::uint8_t percentDone)>;
/// A ready-made item for an equation; the handler that inserts it moves it out.
using TQXRTFMathObjectEvent
    = fw::Event<void(fw::TObject* sender, fw::Owned<fw::TObject>& item, TQXRTFPosition position)>;
/// A horizontal rule: colour (0 = default), shaded or not, thickness.
using TQXRTFHorizontalLineEvent
    = fw::Event<void(fw::TObject* sender, fw::TAlphaColor color, bool threeD, int widthEMU)>;
using TQXRTFTextBoxEvent = fw::Event<void(
    fw::TObject* sender, TQXTextBoxEventType what, TQXRTFPosition position, TQXRTFTextBox* textBoxProperties)>;
/// Every control word before the reader handles it. Each byte of `text` goes to the current destination;
/// clearing `doDefault` stops the reader's own handling.
using TQXRTFTranslateKeywordEvent = fw::Event<void(
    fw::TObject* sender, fw::ByteView keyword, int param, bool fParam, TQXAnsiString& text, bool& doDefault)>;

// The reader base (fmxQXRTF.WordReader.cpp, fmxQXRTF.FieldCodes.cpp)

/// The first argument of a field instruction and where it stands (1-based; 0 when there is none).
struct TQXFieldCommandValue {
    TQXUnicodeString Value;
    int StartIndex = 0;
    int Len = 0;
};

/// What a symbol field names.
struct TQXRTFSymbolField {
    int Code = 0;
    bool IsUnicode = false;
    TQXUnicodeString FontName;
    int SizeDouble = -1; ///< Half-points; -1 when not given.
};

/// What a sequence field names.
struct TQXRTFSeqField {
    TQXUnicodeString Name;
    bool Reset = false;
    int StartFrom = 0;
    TQXRTFSeqType NumberingType = rtf_seqDecimal;
};

/// A linked picture as a field names it.
struct TQXRTFExternalPicture {
    fw::Owned<TQXGraphicFM> Graphic;
    bool Invalid = false; ///< The graphic is a placeholder for a picture that cannot be read.
    TQXUnicodeString Location;
};

/// The path of a file that a document names by location: separators become the system's own. The one
/// place where a location turns into a path, for linked pictures and anything else a document links.
std::filesystem::path QXRTFLocationToPath(fw::UnicodeView location);

/// Raised by a handler when the document read into went away during one of the host's events (the host
/// closed the editor or its cell editor), most often with the importer itself. Every catch of a reader lets
/// it pass, so that the read is left at once and nothing more is delivered to what is gone.
class EQXRTFReadAbandoned : public fw::EAbort {
    using EAbort::EAbort;
};

class TCustomQXMSWordReader : public fw::TComponent {
    FW_CLASS(TCustomQXMSWordReader, fw::TComponent)

public:
    explicit TCustomQXMSWordReader(fw::TComponent* owner);
    ~TCustomQXMSWordReader() override;

    // Reading
    /// Resets everything read; each reader extends it. Events and settings stay.
    virtual void Clear();
    /// Reads a whole document; true on success.
    virtual bool ReadFromStream(fw::TStream& stream) = 0;
    virtual bool ReadFromFile(const std::filesystem::path& fileName) = 0;

    // What is in force at the reader's position
    TQXRTFCharProperties* CurCharProps() { return GetCurCharProperties(); }
    TQXRTFParaProperties* CurParaProps() { return GetCurParaProperties(); }
    /// Made on demand.
    TQXRTFRowProperties* CurRowProps() { return GetCurRowProperties(); }
    TQXRTFSectionProperties* CurSectProps() { return GetCurSectProperties(); }

    // Fonts and markers
    /// The marker's level is above 0.
    virtual bool IsMarkerValid(const TQXRTFMarkerProperties& marker) const;
    virtual TQXUnicodeString GetMarkerFontName(const TQXRTFCustomMarkerProperties& marker) const = 0;
    virtual TQXFontCharset GetMarkerCharset(const TQXRTFCustomMarkerProperties& marker) const = 0;
    /// The font name and charset of text with these properties.
    virtual void GetFontFromCharProps(
        const TQXRTFCharProperties& charProps, TQXUnicodeString& fontName, TQXFontCharset& charset) const;
    /// `GetFontFromCharProps` of the current character properties.
    void GetCurFont(TQXUnicodeString& fontName, TQXFontCharset& charset);

    // Fields being read
    /// The text being read lies inside a hyperlink field.
    virtual bool IsCurHypertext() = 0;
    /// The instruction of the hyperlink or merge field around the text, and whether there is one.
    virtual bool GetCurHypertextFieldCode(TQXUnicodeString& fieldCode) = 0;
    virtual bool GetCurMergeFieldCode(TQXUnicodeString& fieldCode) = 0;
    /// The instruction of the field being read.
    virtual TQXUnicodeString GetCurFieldCode() = 0;

    /// The first argument of a field instruction; switches end the scan unless `ignorePrefixes`.
    static TQXFieldCommandValue GetFieldCommandValueEx(fw::UnicodeView fieldCode, bool ignorePrefixes);
    static TQXUnicodeString GetFieldCommandValue(fw::UnicodeView fieldCode);

    // Paragraph settings
    bool GetWidowOrphanControl(const TQXRTFParaProperties& paraProps) const;
    bool GetCurrentWidowOrphanControl();

    /// Expands the overrides that change formatting into lists of their own.
    void CreateListsFromOverrides();

    // Settings
    bool SkipHiddenText = false;
    TQXUnicodeString BasePath; ///< Folder against which relative locations of linked pictures are resolved.
    /// Linked pictures are read from any local path; otherwise only from `BasePath` and below it.
    bool ReadAnyLocalFile = false;
    bool TabAsSeparateChar = false; ///< A tab arrives as a text event of its own.

    // Tables of the document
    TCustomQXRTFStyleSheet& StyleSheet() const { return *FStyleSheet; }
    TQXRTFListTable97& ListTable() { return FListTable; }
    TQXRTFListOverrideTable97& ListOverrideTable() { return FListOverrideTable; }
    TQXRTFDocProperties& DocProps() { return FDocProps; }
    /// "\widowctrl": the document's default widow and orphan control.
    bool WidowOrphanControl() const { return FWidowOrphanControl; }
    /// True while the text that ends a table cell is delivered.
    bool EndingCell() const { return FEndingCell; }

    // Events
    TQXRTFNotifyEvent OnStyleSheet;
    TQXRTFNewTextEvent OnNewText;
    TQXRTFNewUnicodeTextEvent OnNewUnicodeText;
    TQXRTFNewPictureEvent OnNewPicture;
    TQXRTFNewObjectEvent OnNewObject;
    TQXRTFFieldEvent OnField;
    TQXRTFHeaderFooterEvent OnHeaderFooter;
    TQXRTFNoteEvent OnNote;
    TQXRTFNoteTextEvent OnNoteText;
    TQXRTFTableEvent OnTable;
    TQXUpdateMarkerEvent OnUpdateMarker;
    TQXRTFNewSeqEvent OnNewSeq;
    TQXRTFNewPageNumberEvent OnNewPageNumber;
    TQXRTFNewPageNumberEvent OnNewPageCount;
    TQXBookmarkEvent OnBookmarkStart;
    TQXRTFImportPictureEvent OnImportPicture;
    TQXRTFNotifyEvent OnRequiredPageBreak;
    TQXRTFAttachmentPositionEvent OnAttachmentPosition;
    TQXRTFNotifyEvent OnEndParsing;
    TQXRTFProgressEvent OnProgress;
    TQXRTFMathObjectEvent OnMathObject;
    TQXRTFHorizontalLineEvent OnNewHorizontalLine;
    TQXRTFTextBoxEvent OnTextBox;

    /// The document being filled; set by the importer, handed to the DOCX reader's equation hook.
    fw::TObject* QXData = nullptr;

protected:
    void Init() override;

    virtual TQXRTFCharProperties* GetCurCharProperties() = 0;
    virtual TQXRTFParaProperties* GetCurParaProperties() = 0;
    virtual TQXRTFRowProperties* GetCurRowProperties() = 0;
    virtual TQXRTFSectionProperties* GetCurSectProperties() = 0;
    /// The style sheet of this format.
    virtual fw::Owned<TCustomQXRTFStyleSheet> CreateStyleSheet();

    // Built-in field kinds: each takes the reader's position and answers whether it handled the field.
    virtual bool InsertExternalPicture(TQXRTFPosition& position) = 0;
    virtual bool InsertSymbol(TQXRTFPosition& position) = 0;
    virtual bool InsertSeq(TQXRTFPosition& position) = 0;
    virtual bool InsertPageNumberOrCount(TQXRTFPosition& position) = 0;
    virtual bool InsertPageCount(TQXRTFPosition& position) = 0;
    virtual bool InsertOtherField(TQXRTFPosition& position) = 0;
    /// Offers the current field to the built-in kinds in order; true when one took it.
    bool ProcessFields(TQXRTFPosition& position);

    // Recognising field kinds in `GetCurFieldCode`
    /// The linked picture of an INCLUDEPICTURE or IMPORT field; never raises. Only regular files are
    /// loaded.
    TQXRTFExternalPicture GetExternalPicture();
    std::optional<TQXRTFSymbolField> GetSymbolFromField();
    std::optional<TQXRTFSeqField> GetSeqFromField();
    /// Whether a PAGE (true) or NUMPAGES (false) field, with its format; none for other fields.
    std::optional<std::pair<bool, TQXRTFPageNumberType>> GetPageNumberOrCountFromField();
    bool GetPageCountFromField();

    // Firing content events: true when the event is bound and was fired; the position then continues.
    bool DoNewSeq(
        TQXRTFPosition& position, fw::UnicodeView seqName, TQXRTFSeqType numberingType, bool reset, int startFrom);
    bool DoNewPageNumber(TQXRTFPosition& position, TQXRTFPageNumberType numberingType);
    bool DoNewPageCount(TQXRTFPosition& position, TQXRTFPageNumberType numberingType);

    /// The document file, open for reading with writing by others denied; null when it cannot be opened.
    static std::unique_ptr<fw::TFileStream> OpenDocumentFile(const std::filesystem::path& fileName);

    void SetWidowOrphanControl(bool value) { FWidowOrphanControl = value; }
    void SetEndingCell(bool value) { FEndingCell = value; }

private:
    fw::Owned<TCustomQXRTFStyleSheet> FStyleSheet;
    TQXRTFListTable97 FListTable;
    TQXRTFListOverrideTable97 FListOverrideTable;
    TQXRTFDocProperties FDocProps;
    bool FWidowOrphanControl = false;
    bool FEndingCell = false;
};

} // namespace folian
