#pragma once

// The block tree of a Markdown text. The block parser fills it line by line while containers open and
// close, and reads it back once the whole input is known, so that every link sees every definition.
// Invariants: a block's parent is the container that was current when it was added; children are in
// input order; a table row may have fewer or more cells than the table has columns.

#include "foundation/fmxQXTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace folian {

FW_ENUM(TQXMarkdownBlockType, std::uint8_t, qxmdbParagraph, qxmdbListItem, qxmdbBlockQuote, qxmdbIndentedCode,
    qxmdbFencedCode, qxmdbHeading, qxmdbThematicBreak, qxmdbTable)
FW_ENUM(TQXMarkdownAlignment, std::uint8_t, qxmdaDefault, qxmdaLeft, qxmdaRight, qxmdaCenter)

class TQXMarkdownContainerBlock;

class TQXMarkdownBlock {
public:
    explicit TQXMarkdownBlock(TQXMarkdownBlockType type) : BlockType(type) { }
    virtual ~TQXMarkdownBlock() = default;
    virtual int GetHeadingLevel() const { return 0; }

    TQXMarkdownContainerBlock* Parent = nullptr; ///< Null for a top-level block.
    TQXMarkdownBlockType BlockType = qxmdbParagraph;
};

using TQXMarkdownBlocks = std::vector<std::unique_ptr<TQXMarkdownBlock>>;

class TQXMarkdownContainerBlock : public TQXMarkdownBlock {
public:
    using TQXMarkdownBlock::TQXMarkdownBlock;
    TQXMarkdownBlocks Children;
};

class TQXMarkdownBlockQuoteBlock : public TQXMarkdownContainerBlock {
public:
    TQXMarkdownBlockQuoteBlock() : TQXMarkdownContainerBlock(qxmdbBlockQuote) { }
};

class TQXMarkdownListItemBlock : public TQXMarkdownContainerBlock {
public:
    TQXMarkdownListItemBlock(char ch, int startFrom)
        : TQXMarkdownContainerBlock(qxmdbListItem), Char(ch), StartFrom(startFrom)
    {
    }
    char Char = '-'; ///< `-`, `+` or `*` for a bullet; `.` or `)` for a number.
    int StartFrom = 1; ///< The number of an ordered marker; 1 for a bullet.
};

class TQXMarkdownCodeBlock : public TQXMarkdownBlock {
public:
    using TQXMarkdownBlock::TQXMarkdownBlock;
    std::vector<TQXUnicodeString> Code; ///< One entry a line.
};

class TQXMarkdownThematicBreak : public TQXMarkdownBlock {
public:
    TQXMarkdownThematicBreak() : TQXMarkdownBlock(qxmdbThematicBreak) { }
};

class TQXMarkdownParagraphBlock : public TQXMarkdownBlock {
public:
    explicit TQXMarkdownParagraphBlock(TQXUnicodeString text, TQXMarkdownBlockType type = qxmdbParagraph)
        : TQXMarkdownBlock(type), Text(std::move(text))
    {
    }
    TQXUnicodeString Text; ///< Lines separated by CR.
};

class TQXMarkdownHeadingBlock : public TQXMarkdownParagraphBlock {
public:
    TQXMarkdownHeadingBlock(TQXUnicodeString text, int level)
        : TQXMarkdownParagraphBlock(std::move(text), qxmdbHeading), Level(level)
    {
    }
    int GetHeadingLevel() const override { return Level; }
    int Level = 1;
};

class TQXMarkdownTable : public TQXMarkdownBlock {
public:
    TQXMarkdownTable() : TQXMarkdownBlock(qxmdbTable) { }
    /// A header row counts as one only before the first body row.
    void AddRow(bool isHeader);
    /// With `updateColCount`, a row wider than the table adds a left-aligned column.
    void AddCell(TQXUnicodeString text, bool updateColCount);
    /// Whether one more row of `rowCells` cells keeps the reported cells, rows times columns, within
    /// `MaxMarkdownTableCells`.
    bool HasRoomForRow(int rowCells) const;

    std::vector<TQXMarkdownAlignment> Alignments; ///< One a column.
    std::vector<std::vector<TQXUnicodeString>> Rows;
    int HeaderRowCount = 0;

private:
    bool FHeaderEnded = false;
};

/// The most cells that one table reports, padded cells included; rows beyond it end the table.
inline constexpr std::int64_t MaxMarkdownTableCells = 100000;

/// The list of top-level blocks, which also tracks the current container while the tree is built.
class TQXMarkdownBlockList {
public:
    void AddParagraph(std::string_view text);
    void AddHeading(std::string_view text, int level);
    void AddThematicBreak();
    void OpenBlockQuote();
    void CloseBlockQuote();
    void OpenListItem(char ch, int startFrom);
    void CloseListItem();
    void StartFencedCodeBlock();
    void AddCode(std::string_view text, TQXMarkdownBlockType blockType);
    void AddTable(const std::vector<TQXMarkdownAlignment>& alignments);
    void AddTableAllLeft(int colCount);
    void AddTableRow(bool isHeader);
    void AddTableCell(std::string_view text, bool updateColCount);
    void Clear();

    const TQXMarkdownBlocks& Blocks() const { return FBlocks; }
    TQXMarkdownBlock* LastBlock() const { return FLastBlock; }
    TQXMarkdownTable* OpenTable() const;
    TQXMarkdownContainerBlock* CurrentContainer() const { return FCurrentContainer; }

private:
    TQXMarkdownBlock* Add(std::unique_ptr<TQXMarkdownBlock> block);

    TQXMarkdownBlocks FBlocks;
    TQXMarkdownContainerBlock* FCurrentContainer = nullptr;
    TQXMarkdownBlock* FLastBlock = nullptr;
};

struct TQXMarkdownLinkDefinition {
    TQXUnicodeString Ref; ///< Trimmed label.
    TQXUnicodeString Target, Title; ///< Not yet decoded.
};

/// Link reference definitions in input order; of several with one label the first wins.
class TQXMarkdownLinkDefinitionList {
public:
    void Add(TQXMarkdownLinkDefinition definition);
    /// The index of the first definition whose label equals `ref` case-insensitively; -1 for none.
    int FindRef(fw::UnicodeView ref) const;
    /// Clears both outputs, then copies those of the definition found.
    bool GetLink(fw::UnicodeView ref, TQXUnicodeString& target, TQXUnicodeString& title) const;
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    const TQXMarkdownLinkDefinition& Items(int index) const { return FItems.at(static_cast<std::size_t>(index)); }

private:
    std::vector<TQXMarkdownLinkDefinition> FItems;
    /// Folded label to the indexes that share it, in order; the comparison confirms.
    std::unordered_map<TQXUnicodeString, std::vector<int>> FIndex;
};

/// Removes TAB, VT, FF, CR and space from the end; LF stays.
void QXMD_RemoveTrailingWhitespace(TQXUnicodeString& s);
/// Deletes each unescaped backslash that stands before a `|`.
TQXUnicodeString QXMD_UnescapePipes(fw::UnicodeView s);

} // namespace folian
