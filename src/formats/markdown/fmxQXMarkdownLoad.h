#pragma once

// The Markdown loader: the block parser's events, one by one, become text, tab, picture, marker, break
// and table items with their styles, appended to a document or inserted at an item index of an editor's
// document. A loader serves one load and is freed afterwards.

#include "formats/markdown/fmxQXMarkdownInline.h"
#include "formats/markdown/fmxQXMarkdownParser.h"
#include "foundation/fmxQXTypes.h"

#include <map>
#include <tuple>

namespace fw {
class TStream;
class TControl;
} // namespace fw

namespace folian {

class TCustomQXData;
class TCustomQXItemInfo;
class TQXGraphicFM;
class TQXMarkdownProperties;
class TQXStyle;
class TQXStyleTemplate;
class TQXListLevel;
class TParaInfo;
class TFontInfo;
class TQXTableItemInfo;

class TQXMarkdownLoader : public fw::TObject {
    FW_CLASS(TQXMarkdownLoader, fw::TObject)

public:
    /// Moves past a UTF-8 byte order mark at the stream's position, if there is one.
    static void SkipByteOrderMark(fw::TStream& stream);

    /// The settings are read at every load and outlive the loader.
    explicit TQXMarkdownLoader(TQXMarkdownProperties* properties) : FProperties(properties) { }

    /// Appends the items to `qxData`; `basePath` resolves relative pictures and links.
    bool LoadFromStream(fw::TStream& stream, TCustomQXData* qxData, const TQXUnicodeString& basePath);
    /// Inserts at `index`, which then holds the first inserted item (-1 for none). The caller records undo
    /// from `FailedBecauseOfProtect`, `NonFirstItemsAdded` and `FullReformat`.
    bool InsertFromStreamEd(fw::TStream& stream, TCustomQXData* qxData, int& index, const TQXUnicodeString& basePath);
    bool LoadFromFile(const TQXUnicodeString& fileName, TCustomQXData* qxData);

    bool FailedBecauseOfProtect = false; ///< The first item was refused.
    int NonFirstItemsAdded = 0;
    bool FullReformat = false;
    bool Abandoned = false; ///< A host's handler closed the document: nothing of it may be touched.

private:
    /// An open list or block quote.
    struct TQXMDLContainer {
        TQXStyleLength Indent = 0; ///< The total indent of text inside it.
        int ListLevelNo = -1; ///< -1 for a quote.
    };

    bool Load(fw::TStream& stream);
    void InitLoading();
    void DoneLoading();
    void ConnectParser(TQXMarkdownParser& parser);
    /// After a host's handler: leaves the load when the handler closed the document.
    void LeaveIfClosed();

    // Styles
    int GetParaStyle(bool isCode, int headingLevel, TQXMarkdownAlignment alignment);
    int GetTextStyle(bool isCode, int headingLevel, int paraNo, PQXMDTextInfo info);
    int ReturnParaStyle(TQXMDPosition position, bool isCode, int headingLevel);
    int ListLevel() const { return FTable ? -1 : FCurrentListLevel; }
    int BlockQuoteLevel() const { return FTable ? -1 : FCurrentBlockQuoteLevel; }
    TQXStyleLength TotalIndent() const { return FContainers.empty() ? 0 : FContainers.back().Indent; }
    int LastListLevelNo() const;

    // Events of the parser
    void DoOnStartList(char character, int startFrom);
    void DoOnStartListItem(char character, int startFrom);
    void DoOnEndListItem();
    void DoOnEndList();
    void DoOnStartBlockQuote();
    void DoOnEndBlockQuote();
    void DoOnThematicBreak();
    void DoOnText(TQXMDPosition position, const TQXUnicodeString& text, TQXMarkdownBlockType blockType,
        int headingLevel, PQXMDTextInfo info);
    void DoOnImage(TQXMDPosition position, TQXMarkdownBlockType blockType, int headingLevel,
        const TQXUnicodeString& src, const TQXUnicodeString& alt, const TQXUnicodeString& title, PQXMDTextInfo info);
    void DoOnCustomHTMLTagOutput(TQXMDPosition position, TQXMarkdownBlockType blockType, int headingLevel,
        const TQXUnicodeString& tagName, const TQXUnicodeString& content,
        const std::vector<TQXUnicodeString>& attributes, TQXMarkdownCustomHTMLTagType processing, PQXMDTextInfo info);
    void DoOnTableStart(int rowCount, int colCount);
    void DoOnTableRow(bool isHeader);
    void DoOnTableCell(TQXMarkdownAlignment alignment);
    void DoOnTableEnd();

    // Items
    void CheckMarker(int paraNo, TQXMDPosition& position);
    void CompletePendingMarker();
    void ApplyHyperlink(TCustomQXItemInfo& item, TQXUnicodeString& text, PQXMDTextInfo info);
    fw::Owned<TQXGraphicFM> LoadGraphic(const TQXUnicodeString& src, TQXUnicodeString& fileName);
    void InsertItem(TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item, TQXMDPosition position);

    TQXMarkdownProperties* FProperties = nullptr;
    std::vector<TQXMDLContainer> FContainers;
    TQXMarkdownParser* FParser = nullptr;
    TQXUnicodeString FBasePath;
    TCustomQXData* FQXData = nullptr;
    fw::Weak<TCustomQXData> FAlive; ///< `FQXData`, read as null once a host closed it.
    TCustomQXData* FCurrentQXData = nullptr;
    TQXStyle* FQXStyle = nullptr;
    fw::TControl* FFolian = nullptr;
    int FInsertPoint = 0;
    int FIndex = -1;
    bool FEditFlag = false;
    bool FFirstTime = true;
    int FCurrentListLevel = -1;
    int FCurrentBlockQuoteLevel = -1;
    int FCurrentListStyle = -1;
    bool FIsFirstListItem = false;
    int FLastMarkerItemIndex = -1;
    TQXStyleLength FBlockQuoteIndent = 0;
    int FDefaultParaNo = 0;
    int FDefaultStyleNo = 0;
    /// Templates found at the start of a load when the document uses style templates; else null.
    TQXStyleTemplate* FBlockQuoteStyleTemplate = nullptr;
    TQXStyleTemplate* FCodeBlockStyleTemplate = nullptr;
    TQXStyleTemplate* FCodeSpanStyleTemplate = nullptr;
    TQXStyleTemplate* FStrongStyleTemplate = nullptr;
    TQXStyleTemplate* FEmphasisStyleTemplate = nullptr;
    TQXStyleTemplate* FHyperlinkStyleTemplate = nullptr;
    TQXStyleTemplate* FNormalStyleTemplate = nullptr;
    bool FUseStyleTemplates = false;
    TQXMarkdownAlignment FCurrentAlignment = qxmdaDefault;
    fw::Owned<TQXTableItemInfo> FTable;
    int FTableRowIndex = -1;
    int FTableColIndex = -1;
    bool FIsHeaderRow = false;
    /// Styles computed during this load, by their inputs.
    std::map<std::tuple<bool, int, int, int, int, int>, int> FParaStyleMemo;
    std::map<std::tuple<bool, bool, int, int, unsigned>, int> FTextStyleMemo;

    // Style templates (fmxQXMarkdownLoad.Templates.cpp)
    void InitStyleTemplates();
    /// Adds or finds `wanted` and announces a new style to the document receiving items.
    int FindOrAddParaStyle(TParaInfo& wanted);
    int FindOrAddTextStyle(TFontInfo& wanted);
    /// The templated steps of a computed paragraph style.
    void ApplyParaStyleTemplates(TParaInfo& wanted, bool isCode, int headingLevel, bool rtl);
    /// Sets up a new list level for marker `character` at the current nesting.
    void InitListLevel(TQXListLevel& level, char character, int startFrom);
    /// The style computed for a paragraph when the host chose none; memoised for the load by its inputs.
    int CalculateParaStyle(bool isCode, int headingLevel, TQXMarkdownAlignment alignment);
    /// The style computed for text when the host chose none; memoised for the load by its inputs.
    int CalculateTextStyle(bool isCode, bool header, int headingLevel, int paraNo, TQXMarkdownTextStyles styles);
    /// A computed text style without style templates: the global looks, bold and italic.
    void ApplyTextNoStyleTemplates(
        TFontInfo& wanted, bool isCode, bool header, int headingLevel, TQXMarkdownTextStyles styles);
    /// A computed text style with style templates in use.
    void ApplyTextStyleTemplates(
        TFontInfo& wanted, bool isCode, bool header, int headingLevel, int paraNo, TQXMarkdownTextStyles styles);
};

} // namespace folian
