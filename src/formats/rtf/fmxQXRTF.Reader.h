#pragma once

// The RTF reader. A byte loop splits the input into characters, control words, control symbols and
// braces; control words are looked up in the keyword table and dispatched to property changes,
// destination changes, characters and special handlers; characters go to what the current destination
// collects, and document text goes out through the events of the reader base. Every group saves the
// reading state when it opens and restores it when it closes.
//
//     fmxQXRTF.Input.cpp        the read, byte input, the main loop, control words, groups, code pages
//     fmxQXRTF.Dispatch.cpp     keyword dispatch, destinations, characters per destination, group ends
//     fmxQXRTF.Properties.cpp   property keywords: routing by destination and the destinations' own keywords
//     fmxQXRTF.GeneralProperties.cpp  property keywords of text, paragraphs, borders, sections and tables
//     fmxQXRTF.Output.cpp       document text, the table structure, list markers, fonts for the handlers
//     fmxQXRTF.Pictures.cpp     pictures and embedded objects
//     fmxQXRTF.Fields.cpp       fields, hyperlinks and merge fields

#include "formats/rtf/fmxQXRTF.Keywords.h"
#include "formats/rtf/fmxQXRTF.WordReader.h"
#include "formats/rtf/fmxQXRTFErr.h"
#include "formats/rtf/fmxQXRTFProps.State.h"
#include "foundation/fmxQXUni.h"
#include "framework/streaming/fwFiler.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace folian {

FW_ENUM(TQXRTFEncapsulationType, std::uint8_t, rtf_enc_None, rtf_enc_HTML)
/// How "\highlight" becomes a background: not at all, from the sixteen fixed colours, from the colour table.
FW_ENUM(TQXRTFHighlightConvert, std::uint8_t, rtf_hl_Ignore, rtf_hl_FixedColors, rtf_hl_ColorTable)

class TQXRTFReader : public TCustomQXMSWordReader {
    FW_CLASS(TQXRTFReader, TCustomQXMSWordReader)

public:
    explicit TQXRTFReader(fw::TComponent* owner);
    ~TQXRTFReader() override;

    /// The deepest nesting of groups that a document may have; a "{" beyond it fails the read with
    /// `rtf_ec_StackOverflow`.
    static constexpr int MaxGroupDepth = fw::MaxNestingDepth;
    /// The deepest nesting of tables that "\itap" may give; larger values are taken as this one.
    static constexpr int MaxTableDepth = 64;

    // Reading (fmxQXRTF.Input.cpp)
    /// Reads from the stream's position; true when `ErrorCode` is `rtf_ec_OK`. What was delivered before
    /// an error stays delivered.
    bool ReadFromStream(fw::TStream& stream) override;
    /// Opens the file for reading and reads it; `rtf_ec_FileOpenError` when it cannot be opened.
    bool ReadFromFile(const std::filesystem::path& fileName) override;
    /// The state of a new read: everything read so far is dropped; events and settings stay.
    void Clear() override;
    TQXRTFErrorCode ErrorCode() const { return FErrorCode; }

    // Code pages (fmxQXRTF.Input.cpp)
    TQXUnicodeString AnsiToUnicode(fw::ByteView bytes, TQXCodePage codePage) const;
    /// With `CodePage`.
    TQXAnsiString UnicodeToAnsi(fw::UnicodeView text) const;
    /// The code page of the current text: that of the current font's charset, else `CodePage`.
    TQXCodePage GetCurrentCodePage() const;
    /// The document's code page ("\ansicpg").
    TQXCodePage CodePage() const { return FCodePage; }

    // Tables of the document
    const TQXRTFFontList& FontTable() const { return FFontTable; }
    const TQXRTFColorList& ColorTable() const { return FColorTable; }
    TQXRTFReaderState& RTFState() { return *FRTFState; }
    TQXRTFStyleSheet& RTFStyleSheet() const;

    // Fonts and markers for the handlers (fmxQXRTF.Output.cpp)
    /// The marker's font index lies inside the font table and its level is above 0.
    bool IsMarkerValid(const TQXRTFMarkerProperties& marker) const override;
    TQXUnicodeString GetMarkerFontName(const TQXRTFCustomMarkerProperties& marker) const override;
    TQXFontCharset GetMarkerCharset(const TQXRTFCustomMarkerProperties& marker) const override;
    void GetFontFromCharProps(
        const TQXRTFCharProperties& charProps, TQXUnicodeString& fontName, TQXFontCharset& charset) const override;

    // Fields being read (fmxQXRTF.Fields.cpp)
    bool IsCurHypertext() override;
    bool GetCurHypertextFieldCode(TQXUnicodeString& fieldCode) override;
    bool GetCurMergeFieldCode(TQXUnicodeString& fieldCode) override;
    TQXUnicodeString GetCurFieldCode() override;
    /// The instruction names a hyperlink (HYPERLINK, REF or PAGEREF) or a merge field.
    static bool IsHyperlinkField(fw::UnicodeView fieldCode);
    static bool IsMergeField(fw::UnicodeView fieldCode);

    /// The background of a "\highlight" number; 0 for none.
    static fw::TAlphaColor GetHighlightColor(std::int64_t number);

    // Settings
    TQXCodePage DefCodePage = 0; ///< The code page before any "\ansicpg".
    TQXCodePage DefCharsetCodePage = 0; ///< The code page of fonts with the default charset 1.
    TQXRTFHighlightConvert ConvertHighlight = rtf_hl_FixedColors;
    bool ExtractMetafileBitmaps = true; ///< Kept for the handlers.
    int PixelsPerInch = 0; ///< Kept for the handlers; a read makes 0 into 96.
    bool ProcessFinalPar = false; ///< A break pending when the outermost group closes is delivered.
    TQXRTFEncapsulationType EncapsulationType = rtf_enc_None;

    TQXRTFTranslateKeywordEvent OnTranslateKeyword;

protected:
    void Init() override;

    TQXRTFCharProperties* GetCurCharProperties() override;
    TQXRTFParaProperties* GetCurParaProperties() override;
    TQXRTFRowProperties* GetCurRowProperties() override;
    TQXRTFSectionProperties* GetCurSectProperties() override;

    // Built-in field kinds (fmxQXRTF.Fields.cpp)
    bool InsertExternalPicture(TQXRTFPosition& position) override;
    bool InsertSymbol(TQXRTFPosition& position) override;
    bool InsertSeq(TQXRTFPosition& position) override;
    bool InsertPageNumberOrCount(TQXRTFPosition& position) override;
    bool InsertPageCount(TQXRTFPosition& position) override;
    bool InsertOtherField(TQXRTFPosition& position) override;

private:
    // Input (fmxQXRTF.Input.cpp)
    std::uint8_t GetC();
    void UngetC();
    /// True when no byte is pushed back and the input is used up; refills the buffer when it is empty.
    bool IsEOF();
    /// Reads the next block; false at the end of the input.
    bool Refill();
    void ReportProgress();
    TQXRTFErrorCode Parse();
    TQXRTFErrorCode EndOfDocument();
    /// What the end of the document's text sets off: the last marker, then `OnEndParsing`.
    void EndParsing();
    TQXRTFErrorCode ParseRtfKeyword();
    TQXRTFErrorCode ParseSpecialKeyword(TRTFIPFN ipfn);
    TQXRTFErrorCode PushRtfState();
    TQXRTFErrorCode PopRtfState();
    /// Decodes the bytes collected for the field instruction, a numbering text or a level text.
    void FlushPendingBytes();
    /// Collects a byte of those texts, to be decoded as a run with `codePage`.
    void CollectByte(std::uint8_t c, TQXCodePage codePage);
    /// The state of the innermost group that reads into `rds`: the current one, or one that a nested group
    /// saved; the current one when there is none.
    TQXRTFReaderState& StateOf(TRTFrds rds);
    /// The decoded `FTmpString`, which is emptied.
    TQXUnicodeString TakeTmpString();
    /// HTML extraction switched on or off.
    void SetHTMLDeEncapsulation(bool on);

    // Dispatch (fmxQXRTF.Dispatch.cpp)
    TQXRTFErrorCode TranslateKeyword(fw::ByteView keyword, int param, bool fParam);
    TQXRTFErrorCode ChangeDest(TRTFIDEST dest, int value);
    /// Objects and pictures.
    TQXRTFErrorCode ChangeDestObject(TQXRTFReaderState& state, TRTFIDEST dest);
    /// The font and colour tables, the style sheet and the document's information.
    TQXRTFErrorCode ChangeDestTable(TQXRTFReaderState& state, TRTFIDEST dest, int value);
    /// Bookmarks and fields.
    TQXRTFErrorCode ChangeDestField(TQXRTFReaderState& state, TRTFIDEST dest);
    /// Paragraph numbering, the list table and the list overrides.
    TQXRTFErrorCode ChangeDestNumbering(TQXRTFReaderState& state, TRTFIDEST dest, int value);
    /// Enters destination `rds`, whose text is collected afresh.
    TQXRTFErrorCode EnterCollecting(TQXRTFReaderState& state, TRTFrds rds);
    TQXRTFErrorCode ChangeDestHeaderFooter(TQXRTFHeaderFooterType hfType);
    TQXRTFErrorCode ChangeDestNote();
    TQXRTFErrorCode EndGroupAction(TRTFrds rds, TQXRTFReaderState& saved);
    /// One byte for the current destination.
    TQXRTFErrorCode ParseChar(std::uint8_t c);
    /// After a byte of document text, takes the plain bytes that follow it in the buffer as one step.
    void TakeTextRun();
    /// The Unicode character of "\u" for the current destination.
    TQXRTFErrorCode ParseUnicodeKeyword(int param);
    /// A Unicode character for the collecting destinations.
    void CollectWideChar(TQXUnicodeChar ch);
    /// The list level that the level text or number destination `rds` fills, or null.
    TQXRTFListLevel97* CurrentListLevel(TRTFrds rds);

    // Property keywords (fmxQXRTF.Properties.cpp)
    TQXRTFErrorCode ApplyPropChange(TRTFIPROP iprop, std::int64_t value);
    /// Answers whether the style entry keywords took the index.
    bool ApplyPropChange_SSEntry(TRTFIPROP iprop, std::int64_t value, TQXRTFErrorCode& result);
    void ApplyPropChange_ColorTable(TRTFIPROP iprop, std::int64_t value);
    void ApplyPropChange_Picture(TRTFIPROP iprop, std::int64_t value);
    void ApplyPropChange_Object(TRTFIPROP iprop, std::int64_t value);
    void ApplyPropChange_PN(TRTFIPROP iprop, std::int64_t value);
    void ApplyPropChange_List(TRTFIPROP iprop, std::int64_t value);
    void ApplyPropChange_ListLevel(TRTFIPROP iprop, std::int64_t value, TQXRTFListLevel97& level);
    void ApplyPropChange_LO(TRTFIPROP iprop, std::int64_t value);
    void ApplyPropChange_LOLevel(TRTFIPROP iprop, std::int64_t value);
    TQXRTFErrorCode ApplyPropChange_HTML(TRTFIPROP iprop, std::int64_t value);
    TQXRTFErrorCode ParseSpecialProperty(TRTFIPROP iprop, std::int64_t value);
    /// Colour `index` of the colour table when it is a valid index.
    std::optional<fw::TAlphaColor> TableColor(std::int64_t index) const;
    // The general handler (fmxQXRTF.GeneralProperties.cpp)
    TQXRTFErrorCode ApplyPropChange_General(TRTFIPROP iprop, std::int64_t value);
    TQXRTFErrorCode ApplyCharProp(TRTFIPROP iprop, std::int64_t value, bool& handled);
    /// The colours of text, of its background and of its underline.
    void ApplyCharColorProp(TRTFIPROP iprop, std::int64_t value);
    /// The font of text, the default font and the entries of the font table.
    void ApplyFontProp(TRTFIPROP iprop, std::int64_t value);
    void ApplyParaProp(TRTFIPROP iprop, std::int64_t value, bool& handled);
    void ApplyBorderProp(TRTFIPROP iprop, std::int64_t value, bool& handled);
    void ApplySectionAndDocProp(TRTFIPROP iprop, std::int64_t value, bool& handled);
    TQXRTFErrorCode ApplyTableProp(TRTFIPROP iprop, std::int64_t value, bool& handled);
    void ApplyRowProp(TRTFIPROP iprop, std::int64_t value, bool& handled);
    void ApplyCellProp(TRTFIPROP iprop, std::int64_t value, bool& handled);
    TQXRTFErrorCode ApplyOtherProp(TRTFIPROP iprop, std::int64_t value, bool& handled);
    TQXRTFErrorCode ApplyHidden(std::int64_t value);

    // Output (fmxQXRTF.Output.cpp)
    /// One byte of document text; `closeTables` and `checkTables` control the table check before it.
    TQXRTFErrorCode OutputChar(std::uint8_t c, bool closeTables, bool checkTables);
    /// One Unicode character of document text, or for the collecting destinations.
    TQXRTFErrorCode OutputWideChar(TQXUnicodeChar ch);
    TQXRTFErrorCode FlushOutput(TQXRTFPosition& position);
    TQXRTFErrorCode DoNewText(TQXRTFPosition position, TQXRTFPosition& nextPosition);
    /// Finalises the current paragraph properties before content goes out; finished ones are not copied.
    void FinalizeParaProps();
    /// Delivers pending text with the table check (and closing tables when `closeTables`).
    TQXRTFErrorCode DeliverPendingText(bool closeTables = false) { return OutputChar(0, closeTables, true); }
    bool DoTable(TQXRTFTableEventKind whatHappens, bool forRootTable);
    void CheckTable(bool closeTables);
    /// The table nesting level that the current paragraph properties ask for.
    int TableLevelInForce() const;
    void CheckTableAfterNote();
    /// Closes the tables that a header or footer opened and returns to the `outerNestingLevel` tables that
    /// were open around it.
    void CheckTableAfterHF(int outerNestingLevel);
    /// "\cell" (0) and "\nestcell" (1).
    TQXRTFErrorCode DoCellEnd(int nested);
    /// "\row" (0) and "\nestrow" (1).
    TQXRTFErrorCode DoRowEnd(int nested);
    void UpdateMarker();

    // Pictures and objects (fmxQXRTF.Pictures.cpp)
    /// A byte of picture data (the first of a hexadecimal run, or binary).
    TQXRTFErrorCode ParsePictureByte(std::uint8_t c);
    TQXRTFErrorCode AddPictureFast(std::uint8_t first);
    TQXRTFErrorCode ParseObjectByte(std::uint8_t c);
    TQXRTFErrorCode EndPictureGroup();
    TQXRTFErrorCode EndObjDataGroup();
    void EndObjectGroup();
    TQXRTFErrorCode DoNewPicture(fw::Owned<TQXGraphicFM>& graphic, bool& inserted);
    TQXRTFErrorCode DoNewObject();

    // Fields (fmxQXRTF.Fields.cpp)
    TQXRTFErrorCode EndFieldGroup();
    TQXRTFErrorCode EndFieldInstGroup();
    TQXRTFErrorCode EndFieldResultTextGroup();
    /// The state whose instruction is a hyperlink (or merge) field: the current one or the innermost
    /// saved one; null for none.
    const TQXRTFReaderState* FindHypertextState() const;
    const TQXRTFReaderState* FindMergeFieldState() const;

    // Input
    fw::TStream* FStream = nullptr;
    std::int64_t FStreamInitialPosition = 0;
    std::int64_t FStreamSize = 0;
    std::vector<std::uint8_t> FInputBuffer;
    std::size_t FInputIndex = 0; ///< The next byte of the buffer.
    std::size_t FInputLength = 0; ///< Bytes in the buffer.
    std::uint8_t FLastChar = 0;
    bool FUseLastChar = false;
    bool FCallProgress = false;
    int FProgress = 0;
    int FProgressCounter = 0;

    // Pending output and collected text
    TQXAnsiString FText; ///< Pending single-byte document text.
    TQXUnicodeString FTextW; ///< Pending Unicode document text.
    TQXRawByteString FTmpString; ///< Bytes of a name or text completed later.
    TQXUnicodeString FFieldResultText;
    TQXRawByteString FPendingBytes; ///< Bytes of an instruction or a numbering or level text, undecoded.
    TQXCodePage FPendingCodePage = 0;
    TRTFrds FPendingDest = rdsNorm;

    // Tables and state
    TQXRTFFontList FFontTable;
    TQXRTFColorList FColorTable;
    std::unique_ptr<TQXRTFReaderState> FRTFState;
    /// The group stack: one saved state per open group, the innermost last.
    std::vector<std::unique_ptr<TQXRTFReaderState>> FSaveList;
    std::unique_ptr<TQXRTFPicture> FPicture;
    std::unique_ptr<TQXRTFObject> FObject;
    std::unique_ptr<TQXRTFMarkerProperties> FMarkerProps; ///< The old-style marker being read.

    // Code pages
    TQXCodePage FCodePage = 0;
    TQXCodePage FFieldCodePage = 0;

    // Reading flags
    bool FSpltPgPar = false;
    int FSkipNext = 0; ///< Following characters to skip (Unicode fall-backs).
    int FCurrentNestingLevel = 0; ///< Tables open in the event stream.
    int FCurPNSecLvl = 0;
    bool FShpPictInserted = false;
    bool FObjectInserted = false;
    TQXRTFErrorCode FFieldError = rtf_ec_OK; ///< A delivery that failed inside a built-in field kind.
    TQXRTFErrorCode FErrorCode = rtf_ec_OK;
    bool FHTMLDeEncapsulation = false;
    std::array<bool, QXRTFHeaderFooterKinds> FHFRead{};
    bool FForceEvenEmptyNewLine = false;
    bool FAfterTableRow = false;
    TQXRTFPosition FPosition = rtf_ts_NewPara;
    int FGroupCount = 0; ///< Open groups.
    /// The outermost group began with the RTF header, so the document ends where that group closes; a
    /// fragment without one (as some clipboards give) goes on to the end of the input.
    bool FHeaderRead = false;
    std::int64_t FBinBytesLeft = 0;
    int FParam = 0; ///< Parameter of the last control word.
    std::uint8_t FPicHexVal = 0;
    bool FPicHexStrt = false;
    bool FSkipDestIfUnk = false; ///< The previous control symbol was "\*".
    PQXRTFsymbol FKeyword = nullptr; ///< The entry of the property keyword being applied.
    std::uint8_t FHexValue = 0; ///< The byte of a hexadecimal escape being read.
    int FHexDigits = 0;
};

} // namespace folian
