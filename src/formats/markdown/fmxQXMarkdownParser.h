#pragma once

// The Markdown block parser. The reading pass takes the input line by line, recognises quotes, list
// items, headings, breaks, code, paragraphs with lazy continuation, link definitions and pipe tables,
// and records them in the block tree; the output pass walks the tree and raises one event for each
// block boundary, the text of paragraphs, headings and cells going through the inline parser. So every
// link sees every definition, before or after it. Reading works on UTF-8 bytes; the only characters
// that matter to it are ASCII. Every input is read: nothing is rejected.

#include "formats/markdown/fmxQXMarkdown.h"
#include "formats/markdown/fmxQXMarkdownDocument.h"
#include "formats/markdown/fmxQXMarkdownInline.h"
#include "framework/core/fwEvent.h"

#include <string>
#include <vector>

namespace fw {
class TStream;
}

namespace folian {

using TQXMarkdownStartListItemEvent = fw::Event<void(fw::TObject* sender, char character, int startFrom)>;
using TQXMarkdownNotifyEvent = fw::Event<void(fw::TObject* sender)>;
using TQXMarkdownTextEvent = fw::Event<void(fw::TObject* sender, TQXMDPosition position, const TQXUnicodeString& text,
    TQXMarkdownBlockType blockType, int headingLevel, PQXMDTextInfo info)>;
using TQXMarkdownImageEvent
    = fw::Event<void(fw::TObject* sender, TQXMDPosition position, TQXMarkdownBlockType blockType, int headingLevel,
        const TQXUnicodeString& src, const TQXUnicodeString& alt, const TQXUnicodeString& title, PQXMDTextInfo info)>;
using TQXMarkdownCustomHTMLTagOutputEvent = fw::Event<void(fw::TObject* sender, TQXMDPosition position,
    TQXMarkdownBlockType blockType, int headingLevel, const TQXUnicodeString& tagName, const TQXUnicodeString& content,
    const std::vector<TQXUnicodeString>& attributes, TQXMarkdownCustomHTMLTagType processing, PQXMDTextInfo info)>;
using TQXMarkdownTableEvent = fw::Event<void(fw::TObject* sender, int rowCount, int colCount)>;
using TQXMarkdownRowEvent = fw::Event<void(fw::TObject* sender, bool isHeader)>;
using TQXMarkdownCellEvent = fw::Event<void(fw::TObject* sender, TQXMarkdownAlignment alignment)>;

class TQXMarkdownParser : public fw::TObject {
    FW_CLASS(TQXMarkdownParser, fw::TObject)

public:
    /// Reads the stream from its position to its end and reports it. False when anything raised on the
    /// way, an event handler's exception included; the events raised until then stay raised.
    bool LoadFromStream(fw::TStream& stream);
    /// The same for bytes in memory.
    bool LoadFromBytes(fw::ByteView bytes);

    const TQXMarkdownBlockList& Document() const { return FDocument; }
    const TQXMarkdownLinkDefinitionList& LinkDefinitions() const { return FLinkDefinitions; }

    bool CollapseSpacesInText = true;
    bool CollapseSpacesInCodeSpans = true;
    bool KeepLineBreaks = false;
    bool AllowTables = false;
    int MinTableDashCount = 1; ///< Fewest dashes for each column of a delimiter row.
    bool TableMustStartBlock = false; ///< A table's header must be the first line of its paragraph.
    TQXMarkdownTableSyntax TableSyntax = qxmdtsStandard;

    TQXMarkdownStartListItemEvent OnStartList, OnStartListItem;
    TQXMarkdownNotifyEvent OnEndListItem, OnEndList, OnStartBlockQuote, OnEndBlockQuote, OnStartCodeBlock,
        OnEndCodeBlock, OnThematicBreak, OnTableEnd;
    TQXMarkdownTextEvent OnText;
    TQXMarkdownImageEvent OnImage;
    TQXMDCustomHTMLTagParseEvent OnCustomHTMLTagParse; ///< Its sender is the inline parser.
    TQXMarkdownCustomHTMLTagOutputEvent OnCustomHTMLTagOutput;
    TQXMarkdownTableEvent OnTableStart;
    TQXMarkdownRowEvent OnTableRow;
    TQXMarkdownCellEvent OnTableCell;

private:
    /// One open container of the current line structure.
    struct TContainer {
        TQXMarkdownBlockType BlockType = qxmdbBlockQuote;
        int Indent = 0; ///< List item: columns a line needs, from where the outer prefixes end.
        char Character = 0;
        bool IsEmpty = false; ///< A list item that has had no content yet.
        bool IsFirstLine = false; ///< Opened on the line being read.
    };
    struct TWord {
        int Leading = 0;
        int SpacesAfter = 0;
        int WordStart = -1; ///< -1 when the rest of the line is blank.
        int WordLength = 0;
        int NextStart = -1;
    };
    struct TFencedCodeInfo {
        bool JustStarted = false;
        char Character = 0;
        int Indent = 0;
        int OpeningLength = 0;
    };

    // Reading (fmxQXMarkdownParser.cpp)
    void Init();
    void MakeDocument(fw::ByteView bytes);
    void ProcessLine(std::string& s);
    TWord GetFirstWord(int pos, std::string& s, bool leadingTabsOnly) const;
    void CompareContainers(std::string& s, int& pos, bool& lazy);
    bool IsParagraphContinuation(int pos, std::string& s) const;
    void ClosePrevContainers(int n, bool blankLine);
    void DoClosePrevContainers(int n);
    void CloseLastEmptyListItem();
    void StartBlockQuote(const std::string& s, const TWord& w, int& pos);
    void StartListItem(const TWord& w, char ch, int number, int& pos);
    void ProcessATXHeading(const std::string& s, const TWord& w, int level);
    void ProcessIndentedCodeBlock(const std::string& s, const TWord& w);
    void ProcessEmptyLine(int leading);
    void ProcessFencedCodeStart(const TWord& w);
    void ProcessFencedCodeLine(std::string& s, int pos);
    void ProcessBlock(bool complete);
    void AppendParagraphLine(const std::string& s, int from);
    bool CanNest() const;

    // Link definitions (fmxQXMarkdownParser.Definitions.cpp)
    void ExtractLinkDefinitions(std::string& text);

    // Tables (fmxQXMarkdownParser.Tables.cpp)
    bool ProcessTableHeader(const std::string& s, int start);
    bool CheckTableJira(const std::string& s, int start);
    bool AddTableCells(const std::string& s, int pos);
    void DoAddTableCells(std::string_view line, bool bothEnds, bool headerRow);

    // Output (fmxQXMarkdownParser.Output.cpp)
    void OutputDocument();
    void DoOutputDocument(const TQXMarkdownBlocks& blocks);
    void OutputText(fw::UnicodeView text);
    void OutputTable(const TQXMarkdownTable& table);

    TQXMarkdownBlockList FDocument;
    const TQXMarkdownBlock* FCurrentOutputItem = nullptr;
    TQXMarkdownLinkDefinitionList FLinkDefinitions;
    TFencedCodeInfo FFencedCode;
    bool FIndentedOnlyEmptyLines = false;
    int FHeadingLevel = 0;
    bool FMayBeLazy = false;
    std::vector<TContainer> FContainers;
    TQXMarkdownBlockType FCurrentBlockType = qxmdbParagraph;
    std::string FCurrentBlock; ///< Lines joined by CR.
    TQXMarkdownInlineParser* FInline = nullptr; ///< During the output pass.
};

/// The alignment of each column of a delimiter row starting at `start`; empty when the line is none.
std::vector<TQXMarkdownAlignment> QXMD_GetTableDelimiterRowCols(std::string_view line, int minDashCount);
/// The cells of a row; 0 when it is none.
int QXMD_GetCellCount(std::string_view line, bool atlassian, bool& bothEnds, bool& headerRow);
/// The cells of an Atlassian row; 0 when the line is none.
int QXMD_GetTableColCountJira(std::string_view line, bool& headerRow);

} // namespace folian
