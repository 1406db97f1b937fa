// Building the block tree and the list of link definitions.

#include "formats/markdown/fmxQXMarkdownDocument.h"

#include "foundation/fmxQXStrFuncs.h"
#include "foundation/fmxQXUni.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>

namespace folian {

namespace {

// Builds the block tree from calls made in input order. Opening a container adds it and makes it
// current, other blocks go to the current container or the top level, and closing steps back to
// the parent. Code lines, table rows and table cells go to the block added last, so they have to
// come before another block is added. Closing a container that is not the innermost one throws.
// Link definitions are kept apart from the tree, in a list with an index by folded label.
[[noreturn]] void ParsingError(const char16_t* what)
{
    throw EFolianError(TQXUnicodeString(u"Markdown parsing error: ") + what);
}

} // namespace

void QXMD_RemoveTrailingWhitespace(TQXUnicodeString& s)
{
    // The test of `n` comes first, so a string of nothing but blanks shrinks to empty without
    // reading before its start.
    std::size_t n = s.size();
    while (
        n > 0 && (s[n - 1] == u'\t' || s[n - 1] == u'\v' || s[n - 1] == u'\f' || s[n - 1] == u'\r' || s[n - 1] == u' '))
        --n;
    s.resize(n);
}

TQXUnicodeString QXMD_UnescapePipes(fw::UnicodeView s)
{
    TQXUnicodeString result;
    result.reserve(s.size());
    bool escaped = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t ch = s[i];
        // `escaped` tells whether an odd number of backslashes precedes. `a\|b` becomes `a|b`; in
        // `\\|` the second backslash is itself escaped, so all three characters stay.
        if (ch == u'\\' && !escaped && i + 1 < s.size() && s[i + 1] == u'|') {
            escaped = false;
            continue;
        }
        result += ch;
        escaped = ch == u'\\' ? !escaped : false;
    }
    return result;
}

// Tables

void TQXMarkdownTable::AddRow(bool isHeader)
{
    Rows.emplace_back();
    // Rows flagged true, true, false, true leave `HeaderRowCount` at 2, because the third ends the
    // header for good.
    if (!isHeader)
        FHeaderEnded = true;
    else if (!FHeaderEnded)
        ++HeaderRowCount;
}

void TQXMarkdownTable::AddCell(TQXUnicodeString text, bool updateColCount)
{
    // Needs a row: after `AddTableAllLeft`, which makes none, `AddRow` has to come first.
    auto& row = Rows.back();
    row.push_back(std::move(text));
    if (updateColCount && row.size() > Alignments.size())
        Alignments.push_back(qxmdaLeft);
}

bool TQXMarkdownTable::HasRoomForRow(int rowCells) const
{
    // All rows are reckoned at the width the table would have with the new one, in 64 bits so that
    // the product cannot overflow. With 10 columns and a row of 4 cells, 9999 rows leave room for
    // one more (10 * 10000), 10000 rows do not.
    const auto cols = std::max<std::int64_t>(static_cast<std::int64_t>(Alignments.size()), rowCells);
    return cols * (static_cast<std::int64_t>(Rows.size()) + 1) <= MaxMarkdownTableCells;
}

// The block list

TQXMarkdownBlock* TQXMarkdownBlockList::Add(std::unique_ptr<TQXMarkdownBlock> block)
{
    block->Parent = FCurrentContainer;
    // Taken before the move below, which empties `block`. The pointer stays valid when the vector
    // grows, since only the owning pointers move, not the blocks.
    FLastBlock = block.get();
    (FCurrentContainer ? FCurrentContainer->Children : FBlocks).push_back(std::move(block));
    return FLastBlock;
}

void TQXMarkdownBlockList::AddParagraph(std::string_view text)
{
    TQXUnicodeString s = QXU_UTF8ToUnicode(text);
    QXMD_RemoveTrailingWhitespace(s);
    Add(std::make_unique<TQXMarkdownParagraphBlock>(std::move(s)));
}

void TQXMarkdownBlockList::AddHeading(std::string_view text, int level)
{
    TQXUnicodeString s = QXU_UTF8ToUnicode(text);
    QXMD_RemoveTrailingWhitespace(s);
    Add(std::make_unique<TQXMarkdownHeadingBlock>(std::move(s), level));
}

void TQXMarkdownBlockList::AddThematicBreak()
{
    Add(std::make_unique<TQXMarkdownThematicBreak>());
}

void TQXMarkdownBlockList::OpenBlockQuote()
{
    // `Add` runs while the old container is still current, which makes that one the parent to
    // which `CloseBlockQuote` returns.
    FCurrentContainer = static_cast<TQXMarkdownContainerBlock*>(Add(std::make_unique<TQXMarkdownBlockQuoteBlock>()));
}

void TQXMarkdownBlockList::CloseBlockQuote()
{
    // Only the innermost container can be closed: a list item opened inside the quote has to be
    // closed before it.
    if (!FCurrentContainer || FCurrentContainer->BlockType != qxmdbBlockQuote)
        ParsingError(u"block quote is not open");
    FCurrentContainer = FCurrentContainer->Parent;
}

void TQXMarkdownBlockList::OpenListItem(char ch, int startFrom)
{
    FCurrentContainer
        = static_cast<TQXMarkdownContainerBlock*>(Add(std::make_unique<TQXMarkdownListItemBlock>(ch, startFrom)));
}

void TQXMarkdownBlockList::CloseListItem()
{
    if (!FCurrentContainer || FCurrentContainer->BlockType != qxmdbListItem)
        ParsingError(u"list item is not open");
    FCurrentContainer = FCurrentContainer->Parent;
}

void TQXMarkdownBlockList::StartFencedCodeBlock()
{
    Add(std::make_unique<TQXMarkdownCodeBlock>(qxmdbFencedCode));
}

void TQXMarkdownBlockList::AddCode(std::string_view text, TQXMarkdownBlockType blockType)
{
    // Indented code joins the last block only while that block lies in the current container: a line
    // after a closed quote starts a block of its own.
    if (!FLastBlock || FLastBlock->BlockType != blockType || FLastBlock->Parent != FCurrentContainer) {
        // Indented code has no start call and opens its block with its first line; a fenced line
        // needs `StartFencedCodeBlock` before it.
        if (blockType == qxmdbIndentedCode)
            Add(std::make_unique<TQXMarkdownCodeBlock>(qxmdbIndentedCode));
        else if (blockType == qxmdbFencedCode)
            ParsingError(u"fenced code is not started");
        else
            return;
    }
    auto* code = static_cast<TQXMarkdownCodeBlock*>(FLastBlock);
    const TQXUnicodeString s = QXU_UTF8ToUnicode(text);
    if (blockType == qxmdbFencedCode) {
        // A fenced text is one line as it stands, so an empty one adds an empty line.
        code->Code.push_back(s);
        return;
    }
    // Indented text may hold several lines. `a\r\rb` gives `a`, an empty line and `b`; a CR at the
    // very end adds no further line, and an empty text adds none.
    std::size_t start = 0;
    for (std::size_t cr = s.find(u'\r'); cr != TQXUnicodeString::npos; cr = s.find(u'\r', start)) {
        code->Code.emplace_back(s, start, cr - start);
        start = cr + 1;
    }
    if (start < s.size())
        code->Code.emplace_back(s, start);
}

TQXMarkdownTable* TQXMarkdownBlockList::OpenTable() const
{
    // Adding a block after the table moves `FLastBlock` on, after which rows and cells are
    // refused.
    return FLastBlock && FLastBlock->BlockType == qxmdbTable ? static_cast<TQXMarkdownTable*>(FLastBlock) : nullptr;
}

void TQXMarkdownBlockList::AddTable(const std::vector<TQXMarkdownAlignment>& alignments)
{
    auto table = std::make_unique<TQXMarkdownTable>();
    table->Alignments = alignments;
    // The header row is there from the start, so header cells can follow without a call to
    // `AddTableRow`.
    table->AddRow(true);
    Add(std::move(table));
}

void TQXMarkdownBlockList::AddTableAllLeft(int colCount)
{
    auto table = std::make_unique<TQXMarkdownTable>();
    // `colCount` must not be negative, as the cast would turn it into a huge size. No row is added
    // here.
    table->Alignments.assign(static_cast<std::size_t>(colCount), qxmdaLeft);
    Add(std::move(table));
}

void TQXMarkdownBlockList::AddTableRow(bool isHeader)
{
    TQXMarkdownTable* table = OpenTable();
    if (!table)
        ParsingError(u"table is not open");
    table->AddRow(isHeader);
}

void TQXMarkdownBlockList::AddTableCell(std::string_view text, bool updateColCount)
{
    TQXMarkdownTable* table = OpenTable();
    if (!table)
        ParsingError(u"table is not open");
    // Once unescaped, a literal pipe looks like a separator, so the row has to be split into cells
    // before this call.
    table->AddCell(QXMD_UnescapePipes(QXU_UTF8ToUnicode(text)), updateColCount);
}

void TQXMarkdownBlockList::Clear()
{
    // Deep trees are taken apart level by level, so that freeing never recurses per level.
    std::vector<std::unique_ptr<TQXMarkdownBlock>> pending = std::move(FBlocks);
    FBlocks.clear();
    while (!pending.empty()) {
        std::unique_ptr<TQXMarkdownBlock> block = std::move(pending.back());
        pending.pop_back();
        // The children move to `pending` before their container is freed at the end of the pass,
        // so its destructor finds only null pointers.
        if (auto* container = dynamic_cast<TQXMarkdownContainerBlock*>(block.get()))
            for (auto& child : container->Children)
                pending.push_back(std::move(child));
    }
    // Both point into the blocks just freed and would dangle.
    FCurrentContainer = nullptr;
    FLastBlock = nullptr;
}

// Link definitions

namespace {

// The key under which a label is indexed: its full case folding, the same by which `QXCompareTextsW`
// compares, so that labels it finds equal (sharp s and "ss", say) share a key.
TQXUnicodeString FoldLabel(fw::UnicodeView label)
{
    // Full folding can lengthen a text, up to three units for one; the extra unit keeps the buffer
    // from being empty for an empty label.
    TQXUnicodeString folded(label.size() * 3 + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strFoldCase(
        folded.data(), int32_t(folded.size()), label.data(), int32_t(label.size()), U_FOLD_CASE_DEFAULT, &status);
    // Adding and looking up both come through here, so a label that cannot be folded still gets
    // the same key each time.
    if (U_FAILURE(status))
        return QXLowerCaseW(label);
    folded.resize(std::size_t(length));
    return folded;
}

} // namespace

void TQXMarkdownLinkDefinitionList::Add(TQXMarkdownLinkDefinition definition)
{
    // The index is noted before the item is pushed, while `Count()` is still the position it will
    // take, and the label is read before `definition` is moved from.
    FIndex[FoldLabel(definition.Ref)].push_back(Count());
    FItems.push_back(std::move(definition));
}

int TQXMarkdownLinkDefinitionList::FindRef(fw::UnicodeView ref) const
{
    const auto found = FIndex.find(FoldLabel(ref));
    if (found == FIndex.end())
        return -1;
    // Indexes were appended in ascending order, so with `Foo` at 0 and `FOO` at 2 a search for
    // `foo` gives 0.
    for (int index : found->second)
        if (QXCompareTextsW(FItems[static_cast<std::size_t>(index)].Ref, ref) == 0)
            return index;
    return -1;
}

bool TQXMarkdownLinkDefinitionList::GetLink(
    fw::UnicodeView ref, TQXUnicodeString& target, TQXUnicodeString& title) const
{
    // `ref` must not be a view of either output, since both are cleared before the lookup reads
    // it.
    target.clear();
    title.clear();
    const int index = FindRef(ref);
    if (index < 0)
        return false;
    target = FItems[static_cast<std::size_t>(index)].Target;
    title = FItems[static_cast<std::size_t>(index)].Title;
    return true;
}

void TQXMarkdownLinkDefinitionList::Clear()
{
    // The index holds positions in `FItems`, so the two are emptied together.
    FItems.clear();
    FIndex.clear();
}

} // namespace folian
