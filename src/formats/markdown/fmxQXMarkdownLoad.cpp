// The loader: parser events to items and styles.

#include "formats/markdown/fmxQXMarkdownLoad.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formats/markdown/fmxQXMarkdown.h"
#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwException.h"
#include "framework/core/fwRegularFile.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXDefReadProps.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.h"

#include <filesystem>

namespace folian {

// Loading

void TQXMarkdownLoader::SkipByteOrderMark(fw::TStream& stream)
{
    // The position is restored to where reading began, which need not be 0. A stream with fewer
    // than three bytes left is also put back, so short texts lose nothing.
    const std::int64_t start = stream.Position();
    char bom[3] = {};
    if (stream.Read(bom, 3) != 3 || std::string_view(bom, 3) != "\xEF\xBB\xBF")
        stream.SetPosition(start);
}

// Appending is inserting at the item count, taken before the load adds anything, with the editor
// flag off.
bool TQXMarkdownLoader::LoadFromStream(fw::TStream& stream, TCustomQXData* qxData, const TQXUnicodeString& basePath)
{
    FQXData = qxData;
    FInsertPoint = qxData->GetItemCount();
    FEditFlag = false;
    FBasePath = basePath;
    return Load(stream);
}

bool TQXMarkdownLoader::InsertFromStreamEd(
    fw::TStream& stream, TCustomQXData* qxData, int& index, const TQXUnicodeString& basePath)
{
    FQXData = qxData;
    FInsertPoint = index;
    FEditFlag = true;
    FBasePath = basePath;
    const bool result = Load(stream);
    // `index` is overwritten even when the load returns false, and it is -1 if no item went in. An
    // exception leaves it unchanged.
    index = FIndex;
    return result;
}

// The file's own folder becomes the base path. A file that can't be opened and an exception during
// the load both end as false, so the caller can't tell them apart.
bool TQXMarkdownLoader::LoadFromFile(const TQXUnicodeString& fileName, TCustomQXData* qxData)
{
    try {
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyWrite);
        return LoadFromStream(stream, qxData, QXExtractFilePathW(fileName));
    } catch (...) {
        return false;
    }
}

// Runs one load: reset the state, connect a parser, let it fire its events. The guard comes first
// so that DoneLoading runs on each way out, exceptions included.
bool TQXMarkdownLoader::Load(fw::TStream& stream)
{
    fw::ScopeGuard done([this] { DoneLoading(); });
    try {
        InitLoading();
    } catch (const fw::EAbort&) {
        // Only an abort raised because the document was closed turns into a false result; any
        // other abort goes on to the caller.
        if (Abandoned)
            return false;
        throw;
    }
    auto parser = fw::Make<TQXMarkdownParser>();
    // The parser is a local of this method, so `FParser` is valid only until the method returns.
    // It is destroyed before the guard runs, so DoneLoading may clear this pointer but not follow
    // it.
    FParser = parser.get();
    ConnectParser(*parser);
    return parser->LoadFromStream(stream) && !Abandoned;
}

// Call this straight after a host's handler and before touching the document again. A document
// that still exists but has no root data also counts as closed.
void TQXMarkdownLoader::LeaveIfClosed()
{
    if (FAlive && FAlive->GetAbsoluteRootData())
        return;
    // Must be set before the throw, because Load reads it to recognise this abort.
    Abandoned = true;
    throw fw::EAbort(u"");
}

// The order matters: the weak reference must exist before the first host handler runs, and the
// style object and receiving document before InitStyleTemplates adds styles.
void TQXMarkdownLoader::InitLoading()
{
    FAlive = FQXData;
    Abandoned = false;
    FFolian = FQXData->GetAbsoluteRootData()->GetParentControl();
    FCurrentQXData = FQXData;
    FQXStyle = FQXData->GetQXStyle();
    FFirstTime = true;
    FIndex = -1;
    FCurrentListStyle = -1;
    FLastMarkerItemIndex = -1;
    FIsFirstListItem = false;
    FDefaultStyleNo = 0;
    FDefaultParaNo = 0;
    if (FProperties->OnGetDefaultTextStyle) {
        int styleNo = 0;
        FProperties->OnGetDefaultTextStyle(FFolian, styleNo);
        // The handler may have closed the document, so this check stands before the style list is
        // read. An out-of-range number leaves the default at 0.
        LeaveIfClosed();
        if (styleNo >= 0 && styleNo < FQXStyle->TextStyles()->Count())
            FDefaultStyleNo = styleNo;
    }
    // This is the fallback for documents without a quote template, so it is set before
    // InitStyleTemplates, which may replace it.
    FBlockQuoteIndent = FQXStyle->StandardPixelsToUnits(FProperties->DefaultItemProperties()->ListMarkerIndentPix());
    InitStyleTemplates();
    FCurrentAlignment = qxmdaDefault;
    FTableRowIndex = FTableColIndex = -1;
    FTable.reset();
    FIsHeaderRow = false;
    FContainers.clear();
    FCurrentListLevel = -1;
    FCurrentBlockQuoteLevel = -1;
    // The remembered numbers index the style lists of one document and depend on its defaults, so
    // they can't be kept for another load.
    FParaStyleMemo.clear();
    FTextStyleMemo.clear();
}

// Resets only the loader's own fields and doesn't follow the document pointer, since it also runs
// after a host has closed the document. A table still held in `FTable` when the load stops is
// freed here.
void TQXMarkdownLoader::DoneLoading()
{
    FParser = nullptr;
    FContainers.clear();
    FTable.reset();
    FCurrentQXData = FQXData;
}

// The handlers capture `this`, so the loader must outlive the parser. Everything is set before
// parsing starts, including the options, which are read afresh from the properties for each load.
void TQXMarkdownLoader::ConnectParser(TQXMarkdownParser& parser)
{
    parser.OnStartList = [this](fw::TObject*, char ch, int start) { DoOnStartList(ch, start); };
    parser.OnStartListItem = [this](fw::TObject*, char ch, int start) { DoOnStartListItem(ch, start); };
    parser.OnEndListItem = [this](fw::TObject*) { DoOnEndListItem(); };
    parser.OnEndList = [this](fw::TObject*) { DoOnEndList(); };
    parser.OnStartBlockQuote = [this](fw::TObject*) { DoOnStartBlockQuote(); };
    parser.OnEndBlockQuote = [this](fw::TObject*) { DoOnEndBlockQuote(); };
    // Code blocks need no work at their edges: the block type passed with each piece of text
    // carries what the styles need.
    parser.OnStartCodeBlock = [](fw::TObject*) {};
    parser.OnEndCodeBlock = [](fw::TObject*) {};
    parser.OnThematicBreak = [this](fw::TObject*) { DoOnThematicBreak(); };
    parser.OnText
        = [this](fw::TObject*, TQXMDPosition position, const TQXUnicodeString& text, TQXMarkdownBlockType blockType,
              int headingLevel, PQXMDTextInfo info) { DoOnText(position, text, blockType, headingLevel, info); };
    parser.OnImage = [this](fw::TObject*, TQXMDPosition position, TQXMarkdownBlockType blockType, int headingLevel,
                         const TQXUnicodeString& src, const TQXUnicodeString& alt, const TQXUnicodeString& title,
                         PQXMDTextInfo info) { DoOnImage(position, blockType, headingLevel, src, alt, title, info); };
    parser.OnTableStart = [this](fw::TObject*, int rows, int cols) { DoOnTableStart(rows, cols); };
    parser.OnTableEnd = [this](fw::TObject*) { DoOnTableEnd(); };
    parser.OnTableRow = [this](fw::TObject*, bool header) { DoOnTableRow(header); };
    parser.OnTableCell = [this](fw::TObject*, TQXMarkdownAlignment alignment) { DoOnTableCell(alignment); };
    // The two custom tag events are connected only if the host handles them. LeaveIfClosed then
    // throws from inside the parser's call, which ends the parse.
    if (FProperties->OnCustomHTMLTagParse)
        parser.OnCustomHTMLTagParse
            = [this](fw::TObject*, const TQXUnicodeString& tagName, const fw::TStringList& attributes,
                  TQXMarkdownCustomHTMLTagType& processing, bool& needCloseTag) {
                  FProperties->OnCustomHTMLTagParse(FFolian, tagName, attributes, processing, needCloseTag);
                  LeaveIfClosed();
              };
    if (FProperties->OnCustomHTMLTagOutput)
        parser.OnCustomHTMLTagOutput = [this](fw::TObject*, TQXMDPosition position, TQXMarkdownBlockType blockType,
                                           int headingLevel, const TQXUnicodeString& tagName,
                                           const TQXUnicodeString& content,
                                           const std::vector<TQXUnicodeString>& attributes,
                                           TQXMarkdownCustomHTMLTagType processing, PQXMDTextInfo info) {
            DoOnCustomHTMLTagOutput(position, blockType, headingLevel, tagName, content, attributes, processing, info);
        };
    const TQXMarkdownLoadOptions options = FProperties->LoadOptions();
    parser.CollapseSpacesInCodeSpans = options.Has(qxmdloCollapseWhitespaceInCodeSpans);
    parser.CollapseSpacesInText = options.Has(qxmdloCollapseWhitespace);
    parser.AllowTables = FProperties->Extensions().Has(qxmdeTables);
    parser.KeepLineBreaks = options.Has(qxmdloKeepLineBreaks);
    parser.TableSyntax = FProperties->TableSyntax;
}

// Searches from the innermost container outwards and skips quotes, which hold -1. With a list at
// level 0, a list at level 1 and a quote inside it, the result is 1.
int TQXMarkdownLoader::LastListLevelNo() const
{
    for (auto it = FContainers.rbegin(); it != FContainers.rend(); ++it)
        if (it->ListLevelNo >= 0)
            return it->ListLevelNo;
    return -1;
}

} // namespace folian
