/*
 * Holds the import settings and drives one read of an RTF or DOCX source into a document. The
 * entry points record where and how to insert, then call Run, which creates a reader, connects its
 * events to this object, lets it parse and releases the state of the read. The content arrives
 * through those event handlers while the reader is parsing. Handlers that call the host go through
 * AskHost, because the host may free the document or the importer in the meantime. Failures end as
 * a false result, in most cases with an error code that the two text functions put into words.
 */
#include "formats/rtf/fmxQXRTFImport.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXDocParams.h"
#include "foundation/fmxQXStr.h"
#include "framework/core/fwException.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.h"

#include <utility>

namespace folian {

namespace {

// Sets changed when the value differs but does not reset it, so the caller has to start with
// false.
template <class T> void Store(T& field, T value, bool& changed)
{
    if (field != value) {
        field = value;
        changed = true;
    }
}

// The main text is left out on purpose: PrepareHeadersAndFooters clears each document found for
// these kinds.
constexpr std::array HeaderFooterKinds
    = {rtf_hf_Header, rtf_hf_Footer, rtf_hf_HeaderL, rtf_hf_FooterL, rtf_hf_HeaderF, rtf_hf_FooterF};

} // namespace

// Gives an empty text for success and the general sentence at the end for codes without one of
// their own. The switch has no default label, so a compiler can warn when a new code is not
// handled. The views point to string literals and stay valid.
fw::UnicodeView RTFErrorText(TQXRTFErrorCode code)
{
    switch (code) {
    case rtf_ec_OK:
        return {};
    case rtf_ec_UnmatchedBrace:
    // Both codes mean to the user that the input stopped too early, so they share one text.
    case rtf_ec_EndOfFile:
        return u"the RTF is truncated: it ends before its last group is closed";
    case rtf_ec_StackUnderflow:
        return u"the RTF is damaged: it closes a group that was never opened";
    case rtf_ec_StackOverflow:
        return u"the RTF is nested too deeply to be read";
    case rtf_ec_InvalidHex:
        return u"the RTF is damaged: a hexadecimal escape holds a character that is no digit";
    case rtf_ec_InvalidPicture:
        return u"the RTF is damaged: a picture or an object in it cannot be read";
    case rtf_ec_FileOpenError:
        return u"the file cannot be opened";
    case rtf_ec_Aborted:
        return u"the reading was stopped by a handler of the reader's events";
    case rtf_ec_BadTable:
    case rtf_ec_Assertion:
    case rtf_ec_Exception:
        break;
    }
    return u"the RTF cannot be read";
}

// Works like RTFErrorText: success gives an empty text, and the codes that say nothing useful to a
// user share the last sentence.
fw::UnicodeView DocXErrorText(TQXDocXErrorCode code)
{
    switch (code) {
    case qxdocxreOK:
        return {};
    case qxdocxreUnpack:
        return u"the file is not a DOCX package: it is no ZIP archive, or its directory is damaged";
    case qxdocxreDocument:
        return u"the DOCX package is damaged: it has no main document that can be read";
    case qxdocxreTooDeep:
        return u"the DOCX package is nested too deeply to be read";
    case qxdocxreStrict:
        return u"the DOCX package is written in the Strict vocabulary, which is not read";
    case qxdocxreFileOpenError:
        return u"the file cannot be opened";
    case qxdocxreStyleSheet:
    case qxdocxreAssertion:
    case qxdocxreException:
        break;
    }
    return u"the DOCX package cannot be read";
}

TQXRTFReaderProperties::TQXRTFReaderProperties(TCustomQXData* qxData) : FOwnerData(qxData) { }

TQXRTFReaderProperties::~TQXRTFReaderProperties() = default;

// Settings

#define FOLIAN_RTF_SETTER(Name, Field, Type)                                                                           \
    void TQXRTFReaderProperties::Set##Name(Type value)                                                                 \
    {                                                                                                                  \
        bool changed = false;                                                                                          \
        Store(Field, value, changed);                                                                                  \
        if (changed)                                                                                                   \
            Changed();                                                                                                 \
    }

// Each line defines one setter, which calls Changed only if the value differs from the one held.
// Setting the same value twice therefore notifies once at most. A new plain setting needs just
// another line here, before the macro is undefined.
FOLIAN_RTF_SETTER(TextStyleMode, FTextStyleMode, TQXReaderStyleMode)
FOLIAN_RTF_SETTER(ParaStyleMode, FParaStyleMode, TQXReaderStyleMode)
FOLIAN_RTF_SETTER(IgnorePictures, FIgnorePictures, bool)
FOLIAN_RTF_SETTER(IgnoreNotes, FIgnoreNotes, bool)
FOLIAN_RTF_SETTER(IgnoreFields, FIgnoreFields, bool)
FOLIAN_RTF_SETTER(IgnoreSequences, FIgnoreSequences, bool)
FOLIAN_RTF_SETTER(IgnoreTables, FIgnoreTables, bool)
FOLIAN_RTF_SETTER(IgnoreBookmarks, FIgnoreBookmarks, bool)
FOLIAN_RTF_SETTER(UseHypertextStyles, FUseHypertextStyles, bool)
FOLIAN_RTF_SETTER(SkipHiddenText, FSkipHiddenText, bool)
FOLIAN_RTF_SETTER(AutoHideTableGridLines, FAutoHideTableGridLines, bool)
FOLIAN_RTF_SETTER(LineBreaksAsParagraphs, FLineBreaksAsParagraphs, bool)
FOLIAN_RTF_SETTER(CanReuseNumberedLists, FCanReuseNumberedLists, bool)
FOLIAN_RTF_SETTER(ConvertSymbolFonts, FConvertSymbolFonts, bool)
FOLIAN_RTF_SETTER(ReadDocParameters, FReadDocParameters, bool)
FOLIAN_RTF_SETTER(UseSingleCellPadding, FUseSingleCellPadding, bool)
FOLIAN_RTF_SETTER(ExtractMetafileBitmaps, FExtractMetafileBitmaps, bool)
FOLIAN_RTF_SETTER(ConvertHighlight, FConvertHighlight, TQXRTFHighlightConvert)
FOLIAN_RTF_SETTER(BasePathLinks, FBasePathLinks, bool)
FOLIAN_RTF_SETTER(UseCharsetForUnicode, FUseCharsetForUnicode, bool)
FOLIAN_RTF_SETTER(CharsetForUnicode, FCharsetForUnicode, TQXFontCharset)
FOLIAN_RTF_SETTER(ReadNoteNumberingType, FReadNoteNumberingType, bool)
FOLIAN_RTF_SETTER(ReadAnyLocalFile, FReadAnyLocalFile, bool)
FOLIAN_RTF_SETTER(DefCharsetCodePage, FDefCharsetCodePage, TQXCodePage)

#undef FOLIAN_RTF_SETTER

void TQXRTFReaderProperties::SetTextStyleNo(int value)
{
    // The check comes before the store, so a refused value leaves the setting as it was. Zero is
    // accepted.
    if (value < 0)
        throw fw::Exception(u"Value must not be negative");
    bool changed = false;
    Store(FStyleNo, value, changed);
    if (changed)
        Changed();
}

void TQXRTFReaderProperties::SetParaStyleNo(int value)
{
    if (value < 0)
        throw fw::Exception(u"Value must not be negative");
    bool changed = false;
    Store(FParaNo, value, changed);
    if (changed)
        Changed();
}

// A source of another class, or null, fails the cast and is left to the inherited method. The
// fields are written directly and not through the setters, so copying does not call Changed for
// each of them.
void TQXRTFReaderProperties::Assign(const fw::TPersistent* source)
{
    const auto* other = dynamic_cast<const TQXRTFReaderProperties*>(source);
    if (!other) {
        Inherited::Assign(source);
        return;
    }
    FTextStyleMode = other->FTextStyleMode;
    FParaStyleMode = other->FParaStyleMode;
    FIgnorePictures = other->FIgnorePictures;
    FIgnoreNotes = other->FIgnoreNotes;
    FIgnoreSequences = other->FIgnoreSequences;
    FIgnoreTables = other->FIgnoreTables;
    FIgnoreFields = other->FIgnoreFields;
    FSkipHiddenText = other->FSkipHiddenText;
    FParaNo = other->FParaNo;
    FStyleNo = other->FStyleNo;
    FUseHypertextStyles = other->FUseHypertextStyles;
    FLineBreaksAsParagraphs = other->FLineBreaksAsParagraphs;
    FAutoHideTableGridLines = other->FAutoHideTableGridLines;
    FCanReuseNumberedLists = other->FCanReuseNumberedLists;
    FBasePathLinks = other->FBasePathLinks;
    FUseSingleCellPadding = other->FUseSingleCellPadding;
    FReadDocParameters = other->FReadDocParameters;
    FExtractMetafileBitmaps = other->FExtractMetafileBitmaps;
    FDefCharsetCodePage = other->FDefCharsetCodePage;
    FConvertHighlight = other->FConvertHighlight;
    FReadNoteNumberingType = other->FReadNoteNumberingType;
    FReadAnyLocalFile = other->FReadAnyLocalFile;
}

// Reading

fw::Owned<TQXRTFReader> TQXRTFReaderProperties::CreateRTFReader()
{
    return fw::Make<TQXRTFReader>(nullptr);
}

// Common frame of the three entry points, which must have set the insertion fields before. The
// read function is the only part that differs between stream and file. Exceptions do not leave
// this method; they become a false result.
bool TQXRTFReaderProperties::Run(
    TCustomQXData* qxData, TQXLoadFormat docFormat, const std::function<bool(TCustomQXMSWordReader&)>& read)
{
    QXData = qxData;
    // A host that closes the editor from one of its handlers frees the document, and this importer too
    // unless it belongs to the editor around a cell editor; the read then touches neither.
    const fw::Weak<TQXRTFReaderProperties> alive(this);
    const fw::Weak<TCustomQXData> target(qxData);
    fw::Owned<TCustomQXMSWordReader> reader;
    bool result = false;
    try {
        // Without a reader there is nothing to connect or tidy up, so this exit comes before
        // InitReader and only leaves an error code.
        reader = CreateReader(docFormat);
        if (!reader) {
            SetAssertionErrorCode(docFormat);
            return false;
        }
        // The local variable owns the reader; the member only lends it to the event handlers and
        // is set to null before the reader goes.
        Reader = reader.get();
        FDocFormat = docFormat;
        // The end tells the host that the templates changed: its handler may raise, which fails the read
        // like any other error, so it runs here and not from a destructor.
        result = fw::ThenCleanUp(
            [&] {
                InitReader();
                const bool done = read(*Reader);
                SetReaderErrorCode(docFormat);
                return done;
            },
            [&] {
                // If the importer itself is gone, no member may be touched, not even to reset it.
                // The local reader is still released when Run returns.
                if (!alive)
                    return;
                // DoneReader finishes the last marker with the reader, so the member has to stay
                // set until it returns.
                DoneReader(target != nullptr);
                Reader = nullptr;
                reader.reset();
                if (!target)
                    return;
                // The host hears of the change after the state of the read is released, and only
                // when templates are in use and those of the source are not ignored.
                if (TQXDataRootProperties* root = QXData->GetRootProperties(); root && root->UseStyleTemplates
                    && root->StyleTemplateInsertMode != qxstimIgnoreSourceStyleTemplates)
                    QXData->DoStyleTemplatesChange();
            });
    } catch (const EQXRTFReadAbandoned&) {
        // The importer may no longer exist here, so not even an error code is written.
        return false;
    } catch (...) {
        SetExceptionErrorCode(docFormat);
        result = false;
    }
    return result;
}

// InsertFlag is wider than insertMode: it is also set for a document that has items or is not a
// root. For example, with insertMode false an empty root document gives InsertFlag false and
// InsertPoint 0, while one with 3 items gives true and 3. InsertFlag2 keeps the caller's own wish,
// false in both cases.
bool TQXRTFReaderProperties::ReadFromStream(
    fw::TStream& stream, TCustomQXData* qxData, bool insertMode, TQXLoadFormat docFormat)
{
    EditFlag = false;
    InsertFlag = insertMode || qxData->GetItemCount() > 0 || !qxData->GetFlags().Has(qxflRoot);
    InsertFlag2 = insertMode;
    InsertPoint = qxData->GetItemCount();
    Index = -1;
    return Run(qxData, docFormat, [&](TCustomQXMSWordReader& reader) { return reader.ReadFromStream(stream); });
}

bool TQXRTFReaderProperties::ReadFromFile(
    const std::filesystem::path& fileName, TCustomQXData* qxData, bool insertMode, TQXLoadFormat docFormat)
{
    EditFlag = false;
    InsertFlag = insertMode || qxData->GetItemCount() > 0 || !qxData->GetFlags().Has(qxflRoot);
    InsertFlag2 = insertMode;
    InsertPoint = qxData->GetItemCount();
    Index = -1;
    return Run(qxData, docFormat, [&](TCustomQXMSWordReader& reader) { return reader.ReadFromFile(fileName); });
}

// Reads at a given position in a document being edited. On entry index is the insertion point; on
// return it is what the read left in Index, which starts at -1, even if the read failed.
bool TQXRTFReaderProperties::InsertFromStreamEd(
    fw::TStream& stream, TCustomQXData* qxData, int& index, TQXLoadFormat docFormat)
{
    EditFlag = true;
    InsertFlag = true;
    InsertFlag2 = true;
    InsertPoint = index;
    Index = -1;
    const fw::Weak<TQXRTFReaderProperties> alive(this);
    const bool result
        = Run(qxData, docFormat, [&](TCustomQXMSWordReader& reader) { return reader.ReadFromStream(stream); });
    // With the importer gone, Index cannot be read, and the caller's index keeps its old value.
    if (!alive)
        return false;
    index = Index;
    return result;
}

// The order counts: ConnectReader uses FQXStyle for the tab setting, and PrepareHeadersAndFooters
// compares its templates with those of the headers.
void TQXRTFReaderProperties::InitReader()
{
    FQXStyle = QXData->GetQXStyle();
    ConnectReader();
    ResetReadState();
    PrepareHeadersAndFooters();
    ListStylesCountBefore = 0;
    FBookmarkName.clear();
    FHasBookmark = false;
    if (!FIgnoreBookmarks)
        Reader->OnBookmarkStart = {this, &TQXRTFReaderProperties::ReaderBookmarkStart};

    // Note numbering belongs to the whole document, so an insertion leaves it alone. Otherwise
    // these values hold during the read, until ReaderEndParsing stores those of the file.
    if (!FIgnoreNotes && !InsertFlag && FQXStyle) {
        FQXStyle->SetBooleanProperty(qxsbpFootnotePageReset, false);
        if (FReadNoteNumberingType) {
            FQXStyle->SetFootnoteNumbering(qxseqDecimal);
            FQXStyle->SetEndnoteNumbering(qxseqLowerRoman);
        }
    }
}

// Hands the settings to the reader and attaches the handlers. Ignoring a kind of content mostly
// means that its handler is not attached, so the reader has nobody to report it to.
void TQXRTFReaderProperties::ConnectReader()
{
    Reader->QXData = QXData;
    auto* rtfReader = dynamic_cast<TQXRTFReader*>(Reader);
    // These settings exist only in the RTF reader; for a reader of another class the cast gives
    // null and they are skipped.
    if (rtfReader) {
        rtfReader->ProcessFinalPar = EditFlag;
        rtfReader->ConvertHighlight = FConvertHighlight;
        rtfReader->OnNewText = {this, &TQXRTFReaderProperties::NewReaderText};
        rtfReader->OnTranslateKeyword = {this, &TQXRTFReaderProperties::ReaderTranslateKeyword};
        rtfReader->DefCharsetCodePage = FDefCharsetCodePage;
        rtfReader->DefCodePage = QXData->GetDefaultCodePage();
    }
    Reader->SkipHiddenText = FSkipHiddenText;
    Reader->BasePath = BasePath;
    Reader->ReadAnyLocalFile = FReadAnyLocalFile;

    TQXDataRootProperties* rootProps = QXData->GetRootProperties();
    // The file's templates are used only if styles of both kinds may be added as needed; a fixed
    // style would leave nothing to link. Whether FStyleTemplateMap exists is what ReaderStyleSheet
    // and the Link methods test later.
    if (rootProps && rootProps->UseStyleTemplates && FTextStyleMode == qxrsAddIfNeeded
        && FParaStyleMode == qxrsAddIfNeeded
        && rootProps->StyleTemplateInsertMode != qxstimIgnoreSourceStyleTemplates) {
        Reader->OnStyleSheet = {this, &TQXRTFReaderProperties::ReaderStyleSheet};
        FStyleTemplateMap = std::make_unique<TQXIntegerList>();
    } else
        FStyleTemplateMap.reset();

    Reader->OnNewHorizontalLine = {this, &TQXRTFReaderProperties::NewReaderHorizontalLine};
    if (!FIgnoreTables)
        Reader->OnTable = {this, &TQXRTFReaderProperties::ReaderTable};
    else
        Reader->OnTable = {};
    if (!FIgnoreSequences)
        Reader->OnNewSeq = {this, &TQXRTFReaderProperties::NewReaderSeq};
    // The text box handler is attached together with those for notes, so ignoring notes leaves out
    // both.
    if (!FIgnoreNotes) {
        Reader->OnNote = {this, &TQXRTFReaderProperties::ReaderNote};
        Reader->OnNoteText = {this, &TQXRTFReaderProperties::ReaderNoteText};
        Reader->OnTextBox = {this, &TQXRTFReaderProperties::ReaderTextBox};
    }
    if (!FIgnoreFields) {
        Reader->OnNewPageNumber = {this, &TQXRTFReaderProperties::NewReaderPageNumber};
        Reader->OnNewPageCount = {this, &TQXRTFReaderProperties::NewReaderPageCount};
    }
    Reader->OnNewUnicodeText = {this, &TQXRTFReaderProperties::NewReaderUnicodeText};
    if (!FIgnorePictures) {
        Reader->OnNewPicture = {this, &TQXRTFReaderProperties::NewReaderPicture};
        Reader->OnImportPicture = {this, &TQXRTFReaderProperties::ReaderImportPicture};
    }
    TQXDataRootEvents* events = QXData->GetRootEvents();
    // The event is connected only if the host listens, which spares a call through AskHost for
    // each step.
    if (events && events->IsOnProgressAssigned())
        Reader->OnProgress = {this, &TQXRTFReaderProperties::ReaderProgress};
    else
        Reader->OnProgress = {};
    Reader->OnUpdateMarker = {this, &TQXRTFReaderProperties::ReaderUpdateMarker};
    Reader->OnRequiredPageBreak = {this, &TQXRTFReaderProperties::ReaderPageBreak};
    // With zero spaces in a tab, the reader is told to report tabs as separate characters.
    Reader->TabAsSeparateChar = FQXStyle && FQXStyle->SpacesInTab() == 0;
    Reader->OnEndParsing = {this, &TQXRTFReaderProperties::ReaderEndParsing};
    Reader->OnMathObject = {this, &TQXRTFReaderProperties::NewReaderMathObject};
    if (events && events->IsOnReadFieldAssigned())
        Reader->OnField = {this, &TQXRTFReaderProperties::DoReaderField};
    else
        Reader->OnField = {};
}

// The importer can be used for several reads, so whatever an earlier one left is put back here.
// The value -1 stands for no marker, note, row or column yet. FStyleTemplateMap is not among these
// fields, because ConnectReader has just decided on it.
void TQXRTFReaderProperties::ResetReadState()
{
    HFType = rtf_hf_MainText;
    LastMarkerIndex = -1;
    for (auto& map : ListTableMaps97)
        map.reset();
    FOverridesExpanded = false;
    FStyleSheetDone = false;
    // Lists are read only if paragraph styles may be added as needed.
    IgnoreLists = FParaStyleMode != qxrsAddIfNeeded;
    FStyleTemplateToTemplateMap.reset();
    FRTFStyleTemplates.reset();
    FRTFParaStyleTemplate = nullptr;
    FParaStyleTemplate = nullptr;
    LastRowForNewTable.reset();
    LastNoteRefIndex = -1;
    LastNoteRefData = nullptr;
    NextNoteFormatString.clear();
    NoteCharTextStyleNo = -1;

    PageBreak = false;
    PageBreakQXData = nullptr;
    NonFirstItemsAdded = 0;
    // ReaderStyleSheet replaces the document's styles only while this is true; otherwise it
    // merges.
    FirstTime = true;
    FailedBecauseOfProtect = false;
    EmbeddedPageLeftOut = false;
    FullReformat = false;
    ClearSubData();
    FHeaderFooterBase = 0;
    CurrentQXData = QXData;
    CurrentRow = -1;
    CurrentCol = -1;
    FMemos.clear();
}

// EditFlag decides here, not InsertFlag: an insertion while editing keeps the headers and footers,
// while the other reads empty them first.
void TQXRTFReaderProperties::PrepareHeadersAndFooters()
{
    TQXDataRootProperties* root = QXData->GetRootProperties();
    if (EditFlag || !root)
        return;
    if (root->HasHeaderOrFooter())
        Reader->OnHeaderFooter = {this, &TQXRTFReaderProperties::ReaderHeaderFooter};
    for (TQXRTFHeaderFooterType kind : HeaderFooterKinds) {
        TCustomQXData* hf = GetHFQXData(kind);
        if (!hf)
            continue;
        hf->Clear();
        TQXDataRootProperties* hfRoot = hf->GetRootProperties();
        // A header that shares the root properties of the main document agrees with it by
        // definition.
        if (!hfRoot || hfRoot == root)
            continue;
        // The style sheet is converted once, into the templates of the main document, and template
        // ids are copied to the styles of headers and footers. Those ids mean the same there only
        // if both use one collection, so a mismatch stops the read.
        if (root->UseStyleTemplates) {
            TQXStyle* hfStyle = hf->GetQXStyle();
            if (hfStyle && FQXStyle && hfStyle->StyleTemplates() != FQXStyle->StyleTemplates())
                throw EFolianError(errQXSTHFMismatch);
            if (hfRoot->StyleTemplateInsertMode != root->StyleTemplateInsertMode)
                throw EFolianError(errQXSTHFPropMismatch);
        }
        if (hfRoot->UseStyleTemplates != root->UseStyleTemplates)
            throw EFolianError(errQXSTHFPropMismatch);
    }
}

void TQXRTFReaderProperties::ClearSubData()
{
    // Innermost first: a table read in a cell belongs to a document that the table below it owns.
    while (!SubDataList.empty())
        SubDataList.pop_back();
    FBeforeHeaderFooter.reset();
}

// Every call that may run a host handler during a read belongs in here. The two weak references
// live on the stack, so they can still be tested after the handler has freed this object. The
// exception then unwinds through the reader to Run, and the code after the call does not run on
// freed objects.
void TQXRTFReaderProperties::AskHost(const std::function<void()>& raise)
{
    const fw::Weak<TQXRTFReaderProperties> alive(this);
    const fw::Weak<TCustomQXData> target(QXData);
    raise();
    if (!alive || !target)
        throw EQXRTFReadAbandoned(u"");
}

// Releases what belongs to one read. documentKept is false if the document has been freed, and
// then the marker, whose update would touch it, is left as it is.
void TQXRTFReaderProperties::DoneReader(bool documentKept)
{
    // The last marker is finished; a failure here does not hide the read's own result.
    if (documentKept && dynamic_cast<TQXRTFReader*>(Reader))
        try {
            ReaderUpdateMarker(Reader,
                {rtf_ump_Indents, rtf_ump_FontName, rtf_ump_FontSize, rtf_ump_Color, rtf_ump_Bold, rtf_ump_Italic,
                    rtf_ump_Underline, rtf_ump_StrikeOut});
        } catch (...) {
        }
    for (auto& map : ListTableMaps97)
        map.reset();
    FStyleTemplateMap.reset();
    FRTFStyleTemplates.reset();
    FStyleTemplateToTemplateMap.reset();
    FRTFParaStyleTemplate = nullptr;
    FParaStyleTemplate = nullptr;
    ClearSubData();
    FHeaderFooterBase = 0;
    LastRowForNewTable.reset();
    FMemos.clear();
}

// The code is stored in the field for the format asked for; with other formats both fields keep
// their values.
void TQXRTFReaderProperties::SetAssertionErrorCode(TQXLoadFormat docFormat)
{
    if (docFormat == qxlfRTF)
        RTFErrorCode = rtf_ec_Assertion;
    else if (docFormat == qxlfDocX)
        DocXErrorCode = qxdocxreAssertion;
}

void TQXRTFReaderProperties::SetExceptionErrorCode(TQXLoadFormat docFormat)
{
    if (docFormat == qxlfRTF)
        RTFErrorCode = rtf_ec_Exception;
    else if (docFormat == qxlfDocX)
        DocXErrorCode = qxdocxreException;
}

// Does nothing, so text and doDefault go back to the reader as they came.
void TQXRTFReaderProperties::ReaderTranslateKeyword(fw::TObject* /*sender*/, fw::ByteView /*keyword*/, int /*param*/,
    bool /*fParam*/, TQXAnsiString& /*text*/, bool& /*doDefault*/)
{
}

void TQXRTFReaderProperties::ReaderProgress(
    fw::TObject* /*sender*/, TQXRTFProgressStage stage, std::uint8_t percentDone)
{
    // The stage is converted by its number, so the two enumerations must list their stages with
    // the same values.
    if (TQXDataRootEvents* events = QXData->GetRootEvents())
        AskHost([&] { events->DoProgress(qxloRTFRead, TQXProgressStage(stage), percentDone); });
}

// Stores page setup, document information and note settings, which the reader knows in full only
// once parsing is over. An insertion must not change them for the document that receives it.
void TQXRTFReaderProperties::ReaderEndParsing(fw::TObject* /*sender*/)
{
    if (EditFlag || InsertFlag)
        return;
    // The parameters are made when the document has none yet.
    TQXDataRootProperties* rootProps
        = FReadDocParameters ? QXData->GetAbsoluteRootData()->GetRootProperties() : nullptr;
    if (rootProps)
        if (TQXDocParameters* params = rootProps->GetDocParameters()) {
            const TQXRTFDocProperties& doc = Reader->DocProps();
            // RTF measures in twips, 1440 to the inch; FromTwips converts them for the parameters
            // object.
            params->PageWidth = params->FromTwips(doc.PaperWidthTw);
            params->PageHeight = params->FromTwips(doc.PaperHeightTw);
            params->LeftMargin = params->FromTwips(doc.LeftMarginTw);
            params->RightMargin = params->FromTwips(doc.RightMarginTw);
            params->TopMargin = params->FromTwips(doc.TopMarginTw);
            params->BottomMargin = params->FromTwips(doc.BottomMarginTw);
            params->ZoomPercent = doc.ViewScale;
            params->FacingPages = doc.FacingPages;
            params->ZoomMode = doc.ZoomKind == rtf_zk_FullPage ? qxzmFullPage
                : doc.ZoomKind == rtf_zk_BestFit               ? qxzmPageWidth
                                                               : qxzmCustom;
            params->MirrorMargins = doc.MirrorMargins;
            params->Author = doc.Author;
            params->Title = doc.Title;
            params->Comments = doc.Comments;
            params->Orientation = doc.Landscape ? fw::poLandscape : fw::poPortrait;
            // This is the section current when parsing ends, so in a file with several sections
            // the earlier ones do not count here.
            const TQXRTFSectionProperties& section = *Reader->CurSectProps();
            // A negative distance means that there is no value to store, and the parameter keeps
            // the one it had.
            if (section.FooterYTw >= 0)
                params->FooterY = params->FromTwips(section.FooterYTw);
            if (section.HeaderYTw >= 0)
                params->HeaderY = params->FromTwips(section.HeaderYTw);
            params->TitlePage = section.HasTitlePage;
        }
    if (!FIgnoreNotes && FQXStyle) {
        const TQXRTFDocProperties& doc = Reader->DocProps();
        FQXStyle->SetBooleanProperty(qxsbpFootnotePageReset, doc.FootnotePageRestart);
        if (FReadNoteNumberingType) {
            // Renumbering is done only if a type really changed. InitReader has set decimal
            // footnotes, so a file that also asks for decimal ones, and for lower roman endnotes,
            // triggers no recalculation; one with other footnote numbers does.
            bool changed = false;
            if (FQXStyle->FootnoteNumbering() != TQXSeqType(doc.FootnoteNumbering)) {
                FQXStyle->SetFootnoteNumbering(TQXSeqType(doc.FootnoteNumbering));
                changed = true;
            }
            if (FQXStyle->EndnoteNumbering() != TQXSeqType(doc.EndnoteNumbering)) {
                FQXStyle->SetEndnoteNumbering(TQXSeqType(doc.EndnoteNumbering));
                changed = true;
            }
            if (changed)
                if (TQXSeqList* seqList = QXData->GetRootData()->GetSeqList(false))
                    seqList->RecalcDisplayStrings(FQXStyle);
        }
    }
}

} // namespace folian
