#pragma once

// The HTML loader: drives the HTML reader over a page and turns what it reports (elements, text and the
// computed style of each open element) into the items and styles of a document. It serves a whole load
// into a document, an insertion into an editor's document at an item index, and the paste of clipboard
// HTML, of which only the marked fragment becomes content while the styles of the whole page apply.
//
// One loader exists per root document and is reused by every load of it; it keeps its reader and the
// reader's handlers between loads and resets everything else when a load starts.
//
//     fmxQXHtmlLoader.cpp           entry points, handler table, text, line breaks, blocks, adding items
//     fmxQXHtmlLoader.Css.cpp       CSS lengths, paddings, margins, borders and backgrounds
//     fmxQXHtmlLoader.Styles.cpp    text styles and style templates
//     fmxQXHtmlLoader.Paras.cpp     paragraph styles and the spacing below closed elements
//     fmxQXHtmlLoader.Lists.cpp     list styles and markers
//     fmxQXHtmlLoader.Tables.cpp    tables
//     fmxQXHtmlLoader.Links.cpp     hyperlinks, checkpoints, document properties, body, clipboard HTML
//     fmxQXHtmlLoader.Pictures.cpp  pictures, inline SVG and MathML, horizontal lines

#include "formats/html/fmxQXHtmlReader.h"
#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwStrUtils.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fw {
class TControl;
class TStream;
} // namespace fw

namespace folian {

class TCustomQXData;
class TCustomQXItemInfo;
class TFontInfo;
class TParaInfo;
class TQXGraphicFM;
class TQXHTMLReader;
class TQXHTMLReaderProperties;
class TQXHTMLStylesInfo;
class TQXListLevel;
class TQXRectItemInfo;
class TQXStyle;
class TQXStyleTemplateCollection;
class TQXTableCellData;
class TQXTableItemInfo;
class TQXTableRow;
class TQXTagInfo;
struct TQXHTMLTableLoadItem;
struct TQXHTMLTableLoadList;
struct TQXStyleLookup;
struct TQXHTMLTextRun;
struct TQXHTMLTextStyleMemo;

/// Where the next item goes.
FW_ENUM(TQXHTMLContentPosition, std::uint8_t, qxhtmlcpContinuePara, qxhtmlcpNewLine, qxhtmlcpNewPara)

/// Reads inline math: gets the markup of a math element (its start tag, content and end tag), the document
/// that will hold the item, the text colour, the font size in half points and whether the math is compact,
/// and returns the item, which must be a rectangle item, or null to add nothing.
using TQXHTMLMathReadEvent = fw::Event<fw::Owned<fw::TObject>(
    const TQXUnicodeString& markup, TCustomQXData* qxData, fw::TAlphaColor color, double fontSizeHalfPt, bool compact)>;

/// The math reader of every HTML load; empty by default, and math is then read as text.
extern TQXHTMLMathReadEvent QXHTMLMathReadEvent;

class TQXHTMLLoader : public fw::TObject {
    FW_CLASS(TQXHTMLLoader, fw::TObject)

public:
    using ConstructorArgs = fw::ConstructorArgs<TQXHTMLReaderProperties*>;
    /// Keeps the settings, which must outlive the loader; makes nothing else.
    explicit TQXHTMLLoader(TQXHTMLReaderProperties* properties);
    ~TQXHTMLLoader() override;

    // Entry points. Each returns false when the page could not be read or the load was refused; what was
    // added before a failure stays in the document. `basePath` is the folder against which the page's
    // relative locations resolve; `xhtmlExt` marks the input as XHTML for the settings' `qxxhtmlcAuto`;
    // `codePage` 0 lets the reader find the encoding.

    /// Appends the page to `qxData`. With `insertMode`, or when the document has items or is not a root, the
    /// page counts as inserted: no title, meta data or body background is read.
    bool LoadFromStream(fw::TStream& stream, TCustomQXData* qxData, bool insertMode, fw::UnicodeView basePath,
        bool xhtmlExt, fw::TCodePage codePage);
    /// Inserts the page into an editor's document at item `index`; on return `index` is that of the first
    /// item inserted, -1 for none. The caller records undo from `NonFirstItemsAdded` and reformats.
    bool InsertFromStreamEd(fw::TStream& stream, TCustomQXData* qxData, int& index, fw::UnicodeView basePath,
        bool xhtmlExt, fw::TCodePage codePage);
    /// Inserts the fragment of clipboard HTML (a header of offsets, then the page in UTF-8) at item `index`
    /// as `InsertFromStreamEd` does. False, with nothing inserted, for a text without the header or with
    /// offsets outside it.
    bool InsertFromClipboardStringEd(fw::ByteView clipboardText, TCustomQXData* qxData, int& index);

    TQXHTMLReaderProperties* Properties() const { return FProperties; }

    /// The document refused the first item (protected text at the insertion point).
    bool FailedBecauseOfProtect = false;
    /// Items inserted after the first one.
    int NonFirstItemsAdded = 0;
    /// Inserting the first item needs the whole document formatted again.
    bool FullReformat = false;

protected:
    /// Sets the reader's events and element handlers; the permanent ones once per loader.
    virtual void RegisterTagHandlers();
    virtual void InitLoading();
    virtual void DoneLoading();
    /// Makes the HTML style templates, once per load, when the viewer uses templates.
    virtual void CreateStyleTemplates(TQXTagInfo* bodyTag);

private:
    // Loading (fmxQXHtmlLoader.cpp)
    bool SkipBOM(fw::TStream& stream, fw::TCodePage codePage) const;
    /// The load and what follows it: the first item's index into `index` (when given) and the news of
    /// new style templates. False when a host's handler freed the loader.
    bool RunLoad(fw::TStream& stream, bool xhtmlExt, fw::TCodePage codePage, int* index);
    bool Load(fw::TStream& stream, bool xhtmlExt, fw::TCodePage codePage);
    bool Inserting() const { return FEditFlag || FInsertFlag; }
    /// Raises one of the host's events through `raise`. A host may close the viewer from it, which frees
    /// the document and this loader: the load is then left at once, touching neither.
    void AskHost(const std::function<void()>& raise);
    bool CanAdd() const;
    bool SkipsHidden(const TQXHTMLStylesInfo* style) const;
    TQXHTMLStylesInfo& CurrentStyle() const;

    // Reader events and element handlers
    void DoOnReaderText(TQXHTMLReader* sender, const TQXUnicodeString& text);
    void DoOnText(TQXUnicodeString text, TQXTagInfo* tagInfo);
    void DoOnCloseTag(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void DoOnImportFile(TQXHTMLReader* sender, const TQXUnicodeString& location, fw::Owned<fw::TStream>& content);
    void DoOnProgress(TQXHTMLReader* sender, TQXHTMLProgressStage stage, std::uint8_t percentDone);
    void BlockTagHandler(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void BlockTagHandlerCl(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void TagBRHandler(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void TagWBRHandler(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void CheckClear();

    // Items
    int ReturnParaNo(TQXTagInfo* tagInfo);
    int GetLastInsertedItemNo() const;
    TCustomQXItemInfo* GetLastInsertedItem() const;
    bool LastInsertedIsMarker() const;
    void InsertItem(TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item);
    void InsertIntoCell(TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item);
    void InsertFirstItem(TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item);
    void InsertNextItem(TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item);

    // Text styles and templates (fmxQXHtmlLoader.Styles.cpp)
    TQXHTMLTextRun CurrentTextRun();
    fw::Owned<TFontInfo> MakeTextStyle(const TQXHTMLTextRun& run) const;
    fw::Owned<TFontInfo> GetCurrentQXTextStyle();
    int GetTextStyle(bool hyperlink, int paraNo);
    void SetTextStyleTemplate(TQXTagInfo* tagInfo, TFontInfo& textStyle);
    void SetParaStyleTemplate(TQXTagInfo* tagInfo, TParaInfo& paraStyle);
    void AddStyleTemplate(TQXStyleTemplateCollection& templates, int index);

    // Paragraph styles (fmxQXHtmlLoader.Paras.cpp)
    /// The paragraph style that the open elements ask for, built in a scratch style that the next call reuses.
    TParaInfo& GetCurrentQXParaStyle(TQXTagInfo* tagInfo);
    int GetParaStyle(TQXTagInfo* tagInfo);
    void ResetLastParaInfo();
    void AssignSpacingIndentsBackgroundBorder(TQXTagInfo* tagInfo, TParaInfo& paraStyle);
    void AdjustParaBottom(TQXTagInfo* tagInfo);
    bool DoAdjustParaBottom(TQXTagInfo* tagInfo, TParaInfo& paraStyle);

    // Lists (fmxQXHtmlLoader.Lists.cpp)
    void TagListContainerHandler(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void TagLIHandler(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void TagLIHandlerCl(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void AssignListLevel(TQXTagInfo* tagInfo, TQXListLevel& level, int levelIndex);
    void AssignListLevelMarker(TQXHTMLStylesInfo& style, TQXListLevel& level, int levelIndex, double fontSizeHalfPt);
    int GetQXListLevel(TQXTagInfo* listTag, TQXTagInfo* itemTag, int listStyleNo, int levelIndex);
    /// The left indent of a list level from `tagInfo` (an li, ul or ol) out to its container; `enclosingEdge`,
    /// when given, receives the part of it that lies outside the innermost list: where that list's box begins.
    TQXStyleLength GetListIndent(TQXTagInfo* tagInfo, TQXStyleLength* enclosingEdge = nullptr);

    // Tables (fmxQXHtmlLoader.Tables.cpp)
    void TagTableHandler(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void TagTableHandlerCl(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void TagTBodyHandler(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void TagTHeadHandler(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void TagTFootHandler(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void TagTRHandler(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void TagTRHandlerCl(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void TagTDHandler(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void TagTDHandlerCl(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    /// From the cell's computed style: background, best width and height, paddings, borders, alignment.
    void AssignCellProperties(TQXTableCellData& cell, const TQXTableRow& row, TQXHTMLTableLoadItem& item);
    /// From the table's computed style and the statistics of its cells.
    void AssignTableProperties(TQXTableItemInfo& t, const TQXHTMLTableLoadItem& item);
    void BeforeHandlingTableCell(TQXHTMLReader* sender, TQXTagInfo* tableTag, TQXTagInfo* cellTag);
    TQXHTMLTableLoadList& Tables();
    /// The current cell of the innermost open table at or below `maxIndex` that is in a cell, else the
    /// document.
    void RestoreCurrentData(int maxIndex);

    // Hyperlinks, checkpoints, document properties and the body (fmxQXHtmlLoader.Links.cpp)
    void TagAHandler(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void TagBodyHandler(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void TagMetaHandler(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void DoOnReaderTitle(TQXHTMLReader* sender, const TQXUnicodeString& text);
    void CommentStartFragmentHandler(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void CommentEndFragmentHandler(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void ConvertIDToCheckpoint(TQXTagInfo* tagInfo);
    /// The target of a link as the document keeps it; empty for none.
    TQXUnicodeString HyperlinkTarget(const TQXUnicodeString& href) const;
    void ReadHyperlink(const TQXUnicodeString& target, int& styleNo, TQXTag& tag, TQXUnicodeString& text);
    TQXUnicodeString GetHint() const;

    // Pictures, SVG, math and lines (fmxQXHtmlLoader.Pictures.cpp)
    /// The width and height that the style gives, in style units; 0 for auto or what does not convert.
    void GetSize(const TQXHTMLStylesInfo& style, TQXStyleLength& width, TQXStyleLength& height) const;
    void TagIMGHandler(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void TagHRHandler(TQXHTMLReader* sender, TQXTagInfo* tagInfo);
    void DoOnSVG(TQXHTMLReader* sender, const TQXUnicodeString& markup);
    void DoOnMath(TQXHTMLReader* sender, const TQXUnicodeString& markup);
    fw::Owned<TQXGraphicFM> LoadPicture(
        TCustomQXData* qxData, fw::UnicodeView location, TQXStyleLength width, TQXStyleLength height, bool useInvalid);
    void DoHandleNonTextItem(TQXTagInfo* tagInfo, TQXRectItemInfo& item, double fontSizeHalfPt);
    void DoHandleImage(TQXTagInfo* tagInfo, TCustomQXItemInfo& item, const TQXGraphicFM& picture, TQXStyleLength& width,
        TQXStyleLength& height, double fontSizeHalfPt);
    void InsertPicture(TQXTagInfo* tagInfo, fw::Owned<TQXGraphicFM> picture, TQXStyleLength width,
        TQXStyleLength height, bool takeTitle);

    TQXHTMLReaderProperties* FProperties = nullptr;
    /// The reader, kept between loads; during a load the load itself holds it, so that a loader freed by
    /// a host's handler leaves the reader alive until the reading has unwound.
    fw::Owned<TQXHTMLReader> FOwnedReader;
    TQXHTMLReader* FReader = nullptr;
    std::unique_ptr<TQXHTMLTableLoadList> FTables;
    /// The text and paragraph styles of the sheet by equality key, for this load.
    std::unique_ptr<TQXStyleLookup> FTextStyleLookup;
    std::unique_ptr<TQXStyleLookup> FParaStyleLookup;
    std::unique_ptr<TQXHTMLTextStyleMemo> FTextStyleMemo;
    /// Scratch of `GetCurrentQXParaStyle` and of `AdjustParaBottom`, reused paragraph after paragraph.
    fw::Owned<TParaInfo> FWantedPara;
    fw::Owned<TParaInfo> FAdjustedPara;
    /// The font name of the last font families asked for, in this load: runs mostly share their family.
    std::vector<TQXUnicodeString> FLastFontFamilies;
    TQXUnicodeString FLastFontName;
    bool FLastFontNameKnown = false;
    /// Counts the lookups of `FLastFontName`, so that a number stands for a name within a load.
    int FLastFontNameSerial = 0;
    fw::Owned<TQXStyleTemplateCollection> FHTMLStyleTemplates;
    TQXUnicodeString FBasePath;
    TQXUnicodeString FCheckpointName;
    TCustomQXData* FQXData = nullptr;
    TCustomQXData* FCurrentQXData = nullptr;
    TQXStyle* FQXStyle = nullptr;
    fw::TControl* FFolian = nullptr;
    /// Open elements still to close on the last paragraph: bottom spacing, border, background. A closed
    /// element leaves all three, so no entry outlives its record.
    std::vector<const TQXTagInfo*> FSpaceBelowTags;
    std::vector<const TQXTagInfo*> FBorderBottomTags;
    std::vector<const TQXTagInfo*> FBackgroundBottomTags;
    int FInsertPoint = 0;
    int FIndex = -1;
    int FLastParaNo = -1;
    TQXHTMLContentPosition FContentPosition = qxhtmlcpNewPara;
    bool FCanAddContent = true;
    /// Clipboard HTML: the fragment's marker comments switch `FCanAddContent`.
    bool FFragmentMarkers = false;
    bool FTagHandlersRegistered = false;
    bool FFirstTime = true;
    bool FEditFlag = false;
    bool FInsertFlag = false;
    bool FLastParaStyleWasNew = false;
    bool FClearLeft = false;
    bool FClearRight = false;
    bool FStyleTemplatesCreated = false;
    bool FUseStyleTemplates = false;
};

} // namespace folian
