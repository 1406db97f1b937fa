#pragma once

// The importer: runs a word-processor reader over a stream and turns its events into styles and items of
// a document. Every document container has one; it keeps the import settings between reads and the
// results of the last read.
//
//     fmxQXRTFImport.cpp          settings, reading and inserting, wiring the reader, the end of a read
//     fmxQXRTFImport.Items.cpp    text and inline items, and the one routine that places every item
//     fmxQXRTFImport.Pictures.cpp pictures and linked pictures
//     fmxQXRTFImport.Templates.cpp the document's style sheet as style templates, and links to them
//     fmxQXRTFImport.Lists.cpp   list markers and the list styles they use
//     fmxQXRTFImport.Notes.cpp    notes, text boxes, headers and footers
//     fmxQXRTFImport.Styles.cpp   text and paragraph styles for what the reader is delivering

#include "formats/rtf/fmxQXRTF.Reader.h"
#include "formats/rtf/fmxQXRTF.WordReader.h"
#include "formats/rtf/fmxQXRTFErr.h"

#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEvent.h"
#include "framework/streaming/fwPersistent.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace fw {
class TStream;
}

namespace folian {

class TCustomQXData;
class TCustomQXItemInfo;
class TQXStyle;
class TQXListInfo;
class TQXStyleTemplate;
class TQXStyleTemplateCollection;
class TQXListLevel;
class TFontInfo;
class TParaInfo;
class TCustomQXFontInfo;
class TCustomQXParaInfo;
class TQXTableItemInfo;
struct TQXRTFTableBuild;

/// The result of a DOCX read. `qxdocxreTooDeep`: the main document nests its elements deeper than any part may.
/// `qxdocxreStrict`: the package is written in the Strict vocabulary, which is not read.
FW_ENUM(TQXDocXErrorCode, std::uint8_t, qxdocxreOK, qxdocxreUnpack, qxdocxreStyleSheet, qxdocxreDocument,
    qxdocxreAssertion, qxdocxreException, qxdocxreFileOpenError, qxdocxreTooDeep, qxdocxreStrict)

/// Why a read of RTF, or of DOCX, ended with `code`, in words that an application can show after the file's
/// name ("report.rtf: the RTF is truncated ..."); empty for success. The codes are the import settings'
/// `RTFErrorCode` and `DocXErrorCode` after a load that answered false.
fw::UnicodeView RTFErrorText(TQXRTFErrorCode code);
fw::UnicodeView DocXErrorText(TQXDocXErrorCode code);

/// Lets the application forbid an existing style while the importer looks for one.
using TQXAllowUseStyleEvent = fw::Event<void(int styleNo, bool textStyle, bool& allow)>;

/// Lets the application make the item for a picture. A handler that keeps the graphic moves it out of
/// `graphic`; `freeGraphic` frees it at once; what is left is freed by the reader.
using TQXCustomImageItemEvent = fw::Event<void(TCustomQXData* qxData, fw::Owned<TQXGraphicFM>& graphic, bool hypertext,
    fw::Owned<TCustomQXItemInfo>& item, bool& freeGraphic, TQXRTFPicture* rtfPicture, const TQXUnicodeString& fileName,
    TQXUnicodeString& name)>;

/// A hook into text style matching and creation; the base has no behaviour.
class TQXRTFStyleComparer : public fw::TObject {
    FW_CLASS(TQXRTFStyleComparer, fw::TObject)

public:
    virtual bool AreMatched(const TFontInfo& textStyle, const TQXRTFCharProperties& charProps) = 0;
    virtual int SimilarityValue(const TCustomQXFontInfo& textStyle, const TQXRTFCharProperties& charProps) = 0;
    virtual void AssignFromRTF(TCustomQXFontInfo& textStyle, const TQXRTFCharProperties& charProps) = 0;
};

/// One side of an RTF border as the border of a paragraph style, in the sheet's units; `farSide` (right
/// and bottom) swaps the thick-inside and thick-outside kinds.
void BorderRTF2QX(TQXRTFBorderType borderType, int widthEMU, TQXBorderStyle& style, TQXStyleLength& width,
    TQXStyleLength& internalWidth, TQXStyle& qxStyle, bool farSide);

/// A paragraph's RTF border as the one border of a paragraph style, in the sheet's units: the leading
/// side (top, else left, bottom, right) gives kind, width and colour.
struct TQXRTFStyleBorder {
    TQXBorderStyle Style = qxbNone;
    TQXStyleLength Width = 0;
    TQXStyleLength InternalWidth = 0;
    fw::TAlphaColor Color = 0;
    /// The spaces of the sides; only for a visible border.
    struct TOffsets {
        TQXStyleLength Left = 0;
        TQXStyleLength Top = 0;
        TQXStyleLength Right = 0;
        TQXStyleLength Bottom = 0;
    };
    std::optional<TOffsets> Offsets;
};

/// `qxbNone` without offsets when no side of the paragraph has a line.
TQXRTFStyleBorder GetRTFBorder(const TQXRTFParaProperties& paraProps, TQXStyle& qxStyle);

class TQXRTFReaderProperties : public fw::TPersistent {
    FW_CLASS(TQXRTFReaderProperties, fw::TPersistent)

public:
    using ConstructorArgs = fw::ConstructorArgs<TCustomQXData*>;
    explicit TQXRTFReaderProperties(TCustomQXData* qxData);
    ~TQXRTFReaderProperties() override;

    // Settings (fmxQXRTFImport.cpp). Every setter compares, stores and calls `Changed`.

    TQXReaderStyleMode TextStyleMode() const { return FTextStyleMode; }
    void SetTextStyleMode(TQXReaderStyleMode value);
    TQXReaderStyleMode ParaStyleMode() const { return FParaStyleMode; }
    void SetParaStyleMode(TQXReaderStyleMode value);
    /// The text style of `qxrsUseSpecified`; a negative value raises and keeps the old one.
    int TextStyleNo() const { return FStyleNo; }
    void SetTextStyleNo(int value);
    int ParaStyleNo() const { return FParaNo; }
    void SetParaStyleNo(int value);
    bool IgnorePictures() const { return FIgnorePictures; }
    void SetIgnorePictures(bool value);
    /// Footnotes, endnotes and text boxes are not read; the note settings of the style sheet stay.
    bool IgnoreNotes() const { return FIgnoreNotes; }
    void SetIgnoreNotes(bool value);
    /// Page-number and page-count fields become no items.
    bool IgnoreFields() const { return FIgnoreFields; }
    void SetIgnoreFields(bool value);
    bool IgnoreSequences() const { return FIgnoreSequences; }
    void SetIgnoreSequences(bool value);
    bool IgnoreTables() const { return FIgnoreTables; }
    void SetIgnoreTables(bool value);
    bool IgnoreBookmarks() const { return FIgnoreBookmarks; }
    void SetIgnoreBookmarks(bool value);
    /// Text that is no link may take a hypertext style.
    bool UseHypertextStyles() const { return FUseHypertextStyles; }
    void SetUseHypertextStyles(bool value);
    /// Hidden text and inline objects are dropped; when off, non-text items are marked hidden.
    bool SkipHiddenText() const { return FSkipHiddenText; }
    void SetSkipHiddenText(bool value);
    bool AutoHideTableGridLines() const { return FAutoHideTableGridLines; }
    void SetAutoHideTableGridLines(bool value);
    /// Every line break starts a paragraph.
    bool LineBreaksAsParagraphs() const { return FLineBreaksAsParagraphs; }
    void SetLineBreaksAsParagraphs(bool value);
    bool CanReuseNumberedLists() const { return FCanReuseNumberedLists; }
    void SetCanReuseNumberedLists(bool value);
    /// Text in a known symbol font becomes Unicode in the default symbol font; else it keeps charset 2.
    bool ConvertSymbolFonts() const { return FConvertSymbolFonts; }
    void SetConvertSymbolFonts(bool value);
    /// Page size, margins, zoom and document information go into the document parameters after a load.
    bool ReadDocParameters() const { return FReadDocParameters; }
    void SetReadDocParameters(bool value);
    bool UseSingleCellPadding() const { return FUseSingleCellPadding; }
    void SetUseSingleCellPadding(bool value);
    /// Kept and copied; reading does not use it.
    bool ExtractMetafileBitmaps() const { return FExtractMetafileBitmaps; }
    void SetExtractMetafileBitmaps(bool value);
    TQXRTFHighlightConvert ConvertHighlight() const { return FConvertHighlight; }
    void SetConvertHighlight(TQXRTFHighlightConvert value);
    /// Relative hyperlink targets are made full against `BasePath`.
    bool BasePathLinks() const { return FBasePathLinks; }
    void SetBasePathLinks(bool value);
    /// New text styles get `CharsetForUnicode`.
    bool UseCharsetForUnicode() const { return FUseCharsetForUnicode; }
    void SetUseCharsetForUnicode(bool value);
    TQXFontCharset CharsetForUnicode() const { return FCharsetForUnicode; }
    void SetCharsetForUnicode(TQXFontCharset value);
    bool ReadNoteNumberingType() const { return FReadNoteNumberingType; }
    void SetReadNoteNumberingType(bool value);
    /// The code page of the default charset.
    TQXCodePage DefCharsetCodePage() const { return FDefCharsetCodePage; }
    void SetDefCharsetCodePage(TQXCodePage value);
    /// Pictures that a document links are read from any local path, not only from the document's folder
    /// (`BasePath`) and below it. For applications that trust the documents they read.
    bool ReadAnyLocalFile() const { return FReadAnyLocalFile; }
    void SetReadAnyLocalFile(bool value);

    /// Copies the settings of another importer except `IgnoreBookmarks`, `ConvertSymbolFonts`, the charset
    /// settings, `ExplicitTableWidth`, `BasePath` and `StyleComparer`; `Changed` is not called.
    void Assign(const fw::TPersistent* source) override;

    bool ExplicitTableWidth = false;
    /// The folder against which relative picture locations and link targets are resolved.
    TQXUnicodeString BasePath;
    /// Owned.
    fw::Owned<TQXRTFStyleComparer> StyleComparer;
    TQXAllowUseStyleEvent OnAllowUseStyle;
    TQXCustomImageItemEvent OnCustomImageItem;

    // Reading

    /// Appends a whole document to `qxData`; false on any failure, with what was read kept. With
    /// `insertMode` the read counts as an insertion: document parameters and note settings stay.
    bool ReadFromStream(fw::TStream& stream, TCustomQXData* qxData, bool insertMode, TQXLoadFormat docFormat);
    bool ReadFromFile(
        const std::filesystem::path& fileName, TCustomQXData* qxData, bool insertMode, TQXLoadFormat docFormat);
    /// Inserts after item `index` of `qxData` for the editor; `index` becomes the index of the first item
    /// that landed, -1 for none.
    bool InsertFromStreamEd(fw::TStream& stream, TCustomQXData* qxData, int& index, TQXLoadFormat docFormat);
    /// The reader for a format; null for a format without one.
    fw::Owned<TCustomQXMSWordReader> CreateReader(TQXLoadFormat docFormat);
    bool IsInHeaderOrFooter() const { return HFType != rtf_hf_MainText; }
    /// Give the root properties of the importer's document a header or footer of that kind.
    void SetHeader(TCustomQXData* header, TQXHFType headerType);
    void SetFooter(TCustomQXData* footer, TQXHFType footerType);

    // Results of the last read
    TQXRTFErrorCode RTFErrorCode = rtf_ec_OK;
    TQXDocXErrorCode DocXErrorCode = qxdocxreOK;
    /// A page that the DOCX embeds (HTML or XHTML) was left out: an insert at an editor's caret does not read
    /// them, since the page loader cannot place its items there. The rest was read.
    bool EmbeddedPageLeftOut = false;
    /// The document refused the first item (protected text); nothing was inserted.
    bool FailedBecauseOfProtect = false;
    bool FullReformat = false;
    int NonFirstItemsAdded = 0;
    int Index = -1;
    int InsertPoint = 0;

protected:
    /// A subclass may translate a keyword for the RTF reader; nothing here.
    virtual void ReaderTranslateKeyword(
        fw::TObject* sender, fw::ByteView keyword, int param, bool fParam, TQXAnsiString& text, bool& doDefault);
    /// Called by every setter after a change; nothing here.
    virtual void Changed() { }
    virtual fw::Owned<TQXRTFReader> CreateRTFReader();

private:
    // Reading (fmxQXRTFImport.cpp)
    bool Run(TCustomQXData* qxData, TQXLoadFormat docFormat, const std::function<bool(TCustomQXMSWordReader&)>& read);
    void InitReader();
    /// Hands the reader the document and its settings, and the handlers that the options ask for.
    void ConnectReader();
    /// Forgets what an earlier reading left.
    void ResetReadState();
    /// Clears the headers and footers that the reading fills, and refuses those whose style sheets or
    /// template modes differ from the document's.
    void PrepareHeadersAndFooters();
    /// Ends a read; `documentKept` is false when the document read into went away during it.
    void DoneReader(bool documentKept);
    /// Raises one of the host's events through `raise`. A host may close the editor from it, which frees
    /// the document read into, and this importer too unless it belongs to the editor around a cell editor:
    /// the read is then left at once, by `EQXRTFReadAbandoned`.
    void AskHost(const std::function<void()>& raise);
    void SetAssertionErrorCode(TQXLoadFormat docFormat);
    void SetExceptionErrorCode(TQXLoadFormat docFormat);
    void SetReaderErrorCode(TQXLoadFormat docFormat);
    /// Appends a page that a DOCX body embeds to the document being read, as the page loader reads it.
    void ReadEmbeddedPage(fw::TStream& page, bool xhtml);
    void ReaderProgress(fw::TObject* sender, TQXRTFProgressStage stage, std::uint8_t percentDone);
    void ReaderEndParsing(fw::TObject* sender);

    // Text and inline items (fmxQXRTFImport.Items.cpp)
    void NewReaderText(fw::TObject* sender, fw::ByteView text, TQXRTFPosition position);
    void NewReaderUnicodeText(fw::TObject* sender, fw::UnicodeView text, TQXRTFPosition position);
    /// Where an inline item goes and its styles.
    struct TContentStart {
        TQXRTFPosition Position = rtf_ts_ContinuePara;
        int ParaNo = 0;
        int StyleNo = 0;
        TQXUnicodeString SymbolFontName;
    };
    /// The common start of an inline item; none when hidden text drops it.
    std::optional<TContentStart> StartContent(TQXRTFPosition position);
    /// A text item, or a tab item for a lone tab when the sheet keeps tabs.
    void InsertText(fw::ByteView ansiText, fw::UnicodeView wideText, bool unicode, const TContentStart& start);
    fw::Owned<TCustomQXItemInfo> CreateTextItem(fw::ByteView ansiText, fw::UnicodeView wideText, int styleNo,
        int paraNo, bool unicode, TQXUnicodeString& text, const TQXUnicodeString& symbolFontName);
    // Pictures (fmxQXRTFImport.Pictures.cpp)
    void NewReaderPicture(fw::TObject* sender, TQXRTFPicture* rtfPicture, fw::Owned<TQXGraphicFM>& graphic,
        TQXRTFPosition position, fw::UnicodeView fileName, bool& inserted);
    void ReaderImportPicture(
        fw::TObject* sender, fw::UnicodeView location, fw::Owned<TQXGraphicFM>& graphic, bool& invalid);
    void NewReaderHorizontalLine(fw::TObject* sender, fw::TAlphaColor color, bool threeD, int widthEMU);
    void NewReaderMathObject(fw::TObject* sender, fw::Owned<fw::TObject>& item, TQXRTFPosition position);
    void NewReaderSeq(fw::TObject* sender, TQXRTFPosition position, fw::UnicodeView seqName,
        TQXRTFSeqType numberingType, bool reset, int startFrom);
    void NewReaderPageNumber(fw::TObject* sender, TQXRTFPosition position, TQXRTFPageNumberType numberingType);
    void NewReaderPageCount(fw::TObject* sender, TQXRTFPosition position, TQXRTFPageNumberType numberingType);
    void DoReaderField(fw::TObject* sender, fw::UnicodeView fieldCode, fw::UnicodeView fieldResult,
        TQXRTFPosition& position, bool firstTime, TQXRTFFieldResultMode& resultMode);
    void ReaderBookmarkStart(fw::TObject* sender, fw::UnicodeView bookmarkName);
    void ReaderPageBreak(fw::TObject* sender);
    void InsertNonTextItem(fw::Owned<TCustomQXItemInfo> item, TQXRTFPosition position, bool checkHyperlink);
    /// Places one new item (see the file for the rules).
    void InsertItem(TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item, TQXRTFPosition position);
    /// Gives an item read its place in the paragraph, the hidden and protected state of the characters, and
    /// the pending bookmark and page break.
    void PrepareReadItem(TCustomQXItemInfo& item, TQXRTFPosition position);
    /// Adds the item at the end of the document being read into (a cell, note, header or footer).
    void InsertIntoCurrentData(TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item);
    /// Inserts the first item of the main document, which the document may refuse or join to the item before.
    void InsertFirstItem(TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item);
    /// Takes the last character off the last text item of the current document.
    void ExtractLastChar(TQXUnicodeChar& ch, int& styleNo);
    /// `rtf_ts_NewLine` as a new paragraph when line breaks count as paragraphs.
    TQXRTFPosition AdjustPosition(TQXRTFPosition position) const;
    bool SkipsHidden() const;
    TCustomQXItemInfo* LastItemBeforeInsertion() const;

    // Style templates (fmxQXRTFImport.Templates.cpp)
    void ReaderStyleSheet(fw::TObject* sender);
    void ConvertStyleSheetToStyleTemplates(TQXStyleTemplateCollection& templates, TQXIntegerList& map);
    void LinkTextStyleToTemplates(TFontInfo& textStyle, bool hypertext, int paraNo);
    void LinkParaStyleToTemplates(TParaInfo& paraStyle);
    /// The templates that `FStyleTemplateMap` indexes.
    TQXStyleTemplateCollection* SourceTemplates() const;
    /// The template of the sheet that a converted template was merged into.
    TQXStyleTemplate* TargetTemplate(const TQXStyleTemplate* source) const;

    // Lists (fmxQXRTFImport.Lists.cpp)
    struct TConvertedMarker;
    /// Inserts the marker of the current paragraph when it has numbering; true when it did.
    bool InsertMarker(int paraNo);
    void InsertMarker97(int paraNo);
    void ReaderUpdateMarker(fw::TObject* sender, TQXUpdateMarkerParts parts);
    /// The list style of an old-style numbering level, found or made; -1 when none applies.
    int GetMarkerIndex(const TQXRTFMarkerProperties& marker);
    void MergeListTable97();
    int FindListStyle97(TQXRTFList97& list, const std::vector<int>& used);
    bool AreListStylesEqual97(const TQXListInfo& style, TQXRTFList97& list);
    void CopyListLevel97(TQXListLevel& target, const TQXRTFListLevel97& level);
    TConvertedMarker ConvMarker(const TQXRTFMarkerProperties& marker);
    TConvertedMarker ConvMarker97(const TQXRTFListLevel97& level);
    void ConvertMarkerFont(TConvertedMarker& result);
    /// The list map of the part being read.
    TQXIntegerList* ListMap();
    /// Gives the paragraph that begins at `itemNo` the style that the current paragraph properties ask for.
    void RecheckParaUp(TCustomQXData* qxData, int itemNo);

    // Notes, text boxes, headers and footers (fmxQXRTFImport.Notes.cpp)
    void ReaderNote(fw::TObject* sender, TQXRTFNoteEventType what, TQXRTFPosition position);
    void ReaderNoteText(fw::TObject* sender, fw::UnicodeView text);
    void ReaderTextBox(
        fw::TObject* sender, TQXTextBoxEventType what, TQXRTFPosition position, TQXRTFTextBox* textBoxProperties);
    void ReaderHeaderFooter(fw::TObject* sender, TQXRTFHeaderFooterType hfType, bool starting, bool& supported);
    TCustomQXData* GetHFQXData(TQXRTFHeaderFooterType hfType) const;
    void InsertNoteReference(TQXRTFPosition position);
    /// Saves the insertion context and makes `qxData` current.
    void PushSubData(TCustomQXData* qxData);
    /// Joins the text of the document being left and returns to the saved context.
    void PopSubData();
    bool CurrentIsNoteData() const;

    // Tables (fmxQXRTFImport.Tables.cpp)
    void ReaderTable(fw::TObject* sender, TQXRTFTableEventKind whatHappens, bool forRootTable, bool& processed);
    /// The table being read at the top of the context stack; null when the top is no table.
    TQXRTFTableBuild* TopTable() const;
    void TableStart();
    void CellEnd();
    void RowEnd();
    /// Places the row just read on the grid.
    void AssignRowProperties();
    void TableEnd(TQXRTFTableEventKind kind);
    /// The table-wide properties from what the rows gave.
    void FinalizeTable(TQXRTFTableBuild& ti);
    void BuildTable(TQXRTFTableBuild& ti, int emptyStyleNo, int emptyParaNo);
    /// Cells read after the last row end become paragraphs after the table.
    void RescueUnfinishedRow(TQXTableItemInfo& lastRow);
    void RescueCellItems(TCustomQXData& cell);
    /// An item went into a cell of the row being read (`first`: the cell's first item).
    void CellContentAdded(bool first);

    // Styles (fmxQXRTFImport.Styles.cpp)
    int ReturnStyleNo(bool noteRef, int paraNo, TQXUnicodeString& symbolFontName);
    int ReturnParaNo(TQXRTFPosition position);
    int ReturnParaNo_();
    /// A paragraph style in its new state, to be made into the current paragraph's: one kept for the read
    /// while new styles are of the plain class, else a new one.
    TParaInfo& WantedParaStyle();
    /// The memo keys of a wanted text style, kept for the style that is added when none is equal.
    struct TTextStyleKeys {
        /// Whether the memo by wanted style takes part. Beside the memo by run it is needless: a run that
        /// repeats is found by run, and for another the search of the candidates finds the style that the
        /// memo would (the first equal one, as styles are only appended).
        bool ByText = true;
        std::string Text;
        std::string Candidate;
    };
    /// The first equal style to `wanted`, made for the current run; -1 when there is none.
    int FindStyleNo(const TFontInfo& wanted, bool hypertext, TTextStyleKeys& keys);
    /// Whether text style `styleNo`, just added for `wanted`, still agrees with it in every keyed property.
    bool AddedAsWanted(int styleNo, const TFontInfo& wanted) const;
    /// Remembers the style just added, as wanted, under the keys of its search.
    void AddTextStyleToMemo(TTextStyleKeys keys, int styleNo);
    /// Puts in `FRunKey` every value that the text style of the current run is made from, when neither a
    /// style comparer nor style templates take part; false when they do.
    bool RunKey(bool hypertext, bool noteRef);
    int FindBestStyleNo(bool hypertext, bool noteRef, int paraNo, TQXUnicodeString& symbolFontName);
    void ConvertTextStyleFromRTF(
        const TQXRTFCharProperties& charProps, TCustomQXFontInfo& textStyle, TQXUnicodeString& symbolFontName);
    void MakeTextStyle(
        TFontInfo& textStyle, bool hypertext, bool noteRef, int paraNo, TQXUnicodeString& symbolFontName);
    void ConvertParaStyleFromRTF(const TQXRTFParaProperties& paraProps, TCustomQXParaInfo& paraStyle);
    /// A new style for the current paragraph properties, linked to its templates.
    void MakeParaStyle(TParaInfo& paraStyle);
    int FindParaNo(const TParaInfo& wanted);
    /// The paragraph style of an empty paragraph with this alignment and left indent; the plain one is
    /// kept for each style sheet.
    int GetEmptyParaNo(TQXAlignment alignment, int leftIndentTw);
    /// The text style of an empty paragraph of `paraNo`.
    int GetEmptyStyleNo(int paraNo);
    int FindBestParaNo();
    bool AllowUseStyle(int styleNo, bool textStyle);
    bool IsHypertext(TQXUnicodeString& target, TQXUnicodeString& hint, TQXUnicodeString& extras);
    bool IsMergeField(TQXUnicodeString& fieldName);
    /// What the exact searches found, by the properties that decide them; one for each style sheet that
    /// the read fills.
    struct TStyleMemo {
        /// The text style that a run gets and the symbol font it names, by the run's own properties (see
        /// `RunKey`): most runs repeat an earlier run's, and so need no style made to be looked up.
        struct TRunStyle {
            int StyleNo = -1;
            TQXUnicodeString SymbolFontName;
        };
        std::unordered_map<std::string, TRunStyle> RunStyles;
        std::unordered_map<std::string, int> TextStyles;
        std::unordered_map<std::string, int> ParaStyles;
        /// The sheet's styles by the properties that an equal style must share, in list order, so that a
        /// search looks at a few candidates and not at every style. The first `...Indexed` styles are in.
        std::unordered_map<std::string, std::vector<int>> TextCandidates;
        std::unordered_map<std::string, std::vector<int>> ParaCandidates;
        int TextIndexed = 0;
        int ParaIndexed = 0;
        /// Old-style numbering: the list style of each level (1 to 11), -1 for none; emptied by every
        /// paragraph without old-style numbering.
        TQXIntegerList LevelToListNo;
        int EmptyPara = -1;
    };
    TStyleMemo& Memo();

    // Settings
    TQXReaderStyleMode FTextStyleMode = qxrsAddIfNeeded;
    TQXReaderStyleMode FParaStyleMode = qxrsAddIfNeeded;
    int FStyleNo = 0;
    int FParaNo = 0;
    bool FIgnorePictures = false;
    bool FIgnoreNotes = false;
    bool FIgnoreFields = false;
    bool FIgnoreSequences = false;
    bool FIgnoreTables = false;
    bool FIgnoreBookmarks = false;
    bool FUseHypertextStyles = false;
    bool FSkipHiddenText = true;
    bool FAutoHideTableGridLines = false;
    bool FLineBreaksAsParagraphs = false;
    bool FCanReuseNumberedLists = true;
    bool FConvertSymbolFonts = true;
    bool FReadDocParameters = false;
    bool FUseSingleCellPadding = false;
    bool FExtractMetafileBitmaps = true;
    TQXRTFHighlightConvert FConvertHighlight = rtf_hl_ColorTable;
    bool FBasePathLinks = true;
    bool FUseCharsetForUnicode = false;
    TQXFontCharset FCharsetForUnicode = 1;
    bool FReadNoteNumberingType = false;
    TQXCodePage FDefCharsetCodePage = 0;
    bool FReadAnyLocalFile = false;

    // State of one read
    TCustomQXData* FOwnerData = nullptr; ///< The container that owns this importer.
    TCustomQXData* QXData = nullptr;
    TCustomQXData* CurrentQXData = nullptr;
    TQXStyle* FQXStyle = nullptr;
    TCustomQXMSWordReader* Reader = nullptr;
    TQXLoadFormat FDocFormat = qxlfRTF;
    bool EditFlag = false;
    bool InsertFlag = false;
    bool InsertFlag2 = false;
    bool FirstTime = true;
    bool PageBreak = false;
    TCustomQXData* PageBreakQXData = nullptr;
    TQXUnicodeString FBookmarkName;
    bool FHasBookmark = false;
    TQXRTFHeaderFooterType HFType = rtf_hf_MainText;
    int LastMarkerIndex = -1;
    int LastNoteRefIndex = -1;
    /// The document that holds the reference at `LastNoteRefIndex`.
    TCustomQXData* LastNoteRefData = nullptr;
    int NoteCharTextStyleNo = -1;
    TQXUnicodeString NextNoteFormatString;
    /// The list style of every list of the list table, one map for each part (main text, headers and
    /// footers), made on the part's first list paragraph.
    std::array<std::unique_ptr<TQXIntegerList>, QXRTFHeaderFooterKinds + 1> ListTableMaps97;
    bool FOverridesExpanded = false;
    bool FStyleSheetDone = false; ///< The document's style sheet has been converted.
    /// Style templates: the template made for every style sheet entry (-1 for none); in an insertion
    /// also the converted collection and the target of each of its templates.
    std::unique_ptr<TQXIntegerList> FStyleTemplateMap;
    fw::Owned<TQXStyleTemplateCollection> FRTFStyleTemplates;
    std::unique_ptr<TQXIntegerList> FStyleTemplateToTemplateMap;
    const TQXStyleTemplate* FRTFParaStyleTemplate = nullptr;
    TQXStyleTemplate* FParaStyleTemplate = nullptr;
    int ListStylesCountBefore = 0;
    TQXStyleLength LastMarkerFirstIndent = 0;
    bool IsLastMarkerWord97 = false;
    bool IgnoreLists = false;
    int CurrentRow = -1;
    int CurrentCol = -1;
    /// The row read after a row marked as a table's last; the next table starts with it.
    fw::Owned<TQXTableItemInfo> LastRowForNewTable;

    /// An insertion context to return to when a nested document ends.
    struct TSubData {
        TCustomQXData* QXData = nullptr;
        TQXStyle* Style = nullptr;
        int LastMarkerIndex = -1;
        int NoteIndex = -1; ///< The note item that holds the nested document, in `QXData`.
        /// Set for a table being read, whose cells are the documents above it.
        std::shared_ptr<TQXRTFTableBuild> Table;
        /// The paragraph templates and table position of the text that the nested document interrupted.
        const TQXStyleTemplate* RTFParaStyleTemplate = nullptr;
        TQXStyleTemplate* ParaStyleTemplate = nullptr;
        int Row = -1;
        int Col = -1;
    };
    std::vector<TSubData> SubDataList;
    /// Drops the contexts that a damaged document left open, innermost first.
    void ClearSubData();
    /// The context that a header or footer interrupted.
    std::optional<TSubData> FBeforeHeaderFooter;
    /// The contexts below this many belong to the text that a header or footer interrupted: table and
    /// note events inside the header or footer do not reach them.
    std::size_t FHeaderFooterBase = 0;

    /// Per style sheet, since a header or footer may use one of its own.
    std::unordered_map<const TQXStyle*, std::unique_ptr<TStyleMemo>> FMemos;
    /// Scratch of `RunKey`, kept so that a run's look-up allocates nothing.
    std::string FRunKey;
    TQXUnicodeString FRunFontName;
    fw::Owned<TParaInfo> FWantedPara;
};

} // namespace folian
