// The output pass: the block tree walked in order, one event for each block boundary.

#include "formats/markdown/fmxQXMarkdownParser.h"

#include "framework/core/fwScopeGuard.h"

namespace folian {

// Walks the finished block tree depth first and turns it into handler calls. Block boundaries are
// reported directly, while paragraph, heading and cell text goes through one inline parser that
// reports back through the lambdas set here. FInline and FCurrentOutputItem are shared state for
// the length of this call: DoOutputDocument keeps the latter on the block being written, so the
// lambdas can add its type and heading level to inline events. The tree and the link definitions
// must be complete beforehand, which lets a reference come before its definition.
void TQXMarkdownParser::OutputDocument()
{
    auto inlineParser = fw::Make<TQXMarkdownInlineParser>();
    inlineParser->LinkDefinitions = &FLinkDefinitions;
    inlineParser->CollapseSpacesInCode = CollapseSpacesInCodeSpans;
    inlineParser->CollapseSpacesInText = CollapseSpacesInText;
    inlineParser->KeepLineBreaks = KeepLineBreaks;
    inlineParser->OnCustomHTMLTagParse = OnCustomHTMLTagParse;
    auto blockType = [this] { return FCurrentOutputItem ? FCurrentOutputItem->BlockType : qxmdbParagraph; };
    auto headingLevel = [this] { return FCurrentOutputItem ? FCurrentOutputItem->GetHeadingLevel() : 0; };
    inlineParser->OnText = [this, blockType, headingLevel](
                               fw::TObject*, const TQXUnicodeString& text, TQXMDPosition position, PQXMDTextInfo info) {
        if (OnText)
            OnText(this, position, text, blockType(), headingLevel(), info);
    };
    inlineParser->OnImage
        = [this, blockType, headingLevel](fw::TObject*, TQXMDPosition position, const TQXUnicodeString& src,
              const TQXUnicodeString& alt, const TQXUnicodeString& title, PQXMDTextInfo info) {
              if (OnImage)
                  OnImage(this, position, blockType(), headingLevel(), src, alt, title, info);
          };
    // Unlike the two handlers above, this one is tested once, here: without it the inline parser's
    // own callback stays unset, and the wrapper calls it with no further test.
    if (OnCustomHTMLTagOutput)
        inlineParser->OnCustomHTMLTagOutput
            = [this, blockType, headingLevel](fw::TObject*, const TQXUnicodeString& tagName,
                  const TQXUnicodeString& content, const std::vector<TQXUnicodeString>& attributes,
                  TQXMarkdownCustomHTMLTagType processing, TQXMDPosition position, PQXMDTextInfo info) {
                  OnCustomHTMLTagOutput(
                      this, position, blockType(), headingLevel(), tagName, content, attributes, processing, info);
              };
    FInline = inlineParser.get();
    // Declared after inlineParser, so it runs before the parser is destroyed, also when a handler
    // throws; FInline never outlives the object it points to.
    fw::ScopeGuard clear([this] {
        FInline = nullptr;
        FCurrentOutputItem = nullptr;
    });
    DoOutputDocument(FDocument.Blocks());
}

void TQXMarkdownParser::OutputText(fw::UnicodeView text)
{
    // FInline is set only while OutputDocument runs, so this must not be called outside it.
    FInline->Parse(text);
    FInline->Output();
}

void TQXMarkdownParser::DoOutputDocument(const TQXMarkdownBlocks& blocks)
{
    // Container nesting is bounded by the reading pass, so this recursion is too.
    auto sameList = [](const TQXMarkdownBlock* a, const TQXMarkdownBlock* b) {
        // Items belong to one list when their marker characters match; the number plays no part.
        // "1." then "7." stay together, while "-" then "*", or "1." then "2)", end one list and
        // start another.
        return a->BlockType == qxmdbListItem && b->BlockType == qxmdbListItem
            && static_cast<const TQXMarkdownListItemBlock*>(a)->Char
            == static_cast<const TQXMarkdownListItemBlock*>(b)->Char;
    };
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const TQXMarkdownBlock* block = blocks[i].get();
        FCurrentOutputItem = block;
        switch (block->BlockType) {
        case qxmdbListItem: {
            const auto* item = static_cast<const TQXMarkdownListItemBlock*>(block);
            if ((i == 0 || !sameList(blocks[i - 1].get(), block)) && OnStartList)
                OnStartList(this, item->Char, item->StartFrom);
            if (OnStartListItem)
                OnStartListItem(this, item->Char, item->StartFrom);
            // The recursion leaves FCurrentOutputItem on a nested block; the next turn of the loop
            // sets it again before more text is written.
            DoOutputDocument(item->Children);
            if (OnEndListItem)
                OnEndListItem(this);
            if ((i + 1 == blocks.size() || !sameList(blocks[i + 1].get(), block)) && OnEndList)
                OnEndList(this);
            break;
        }
        case qxmdbBlockQuote:
            if (OnStartBlockQuote)
                OnStartBlockQuote(this);
            DoOutputDocument(static_cast<const TQXMarkdownContainerBlock*>(block)->Children);
            if (OnEndBlockQuote)
                OnEndBlockQuote(this);
            break;
        case qxmdbIndentedCode:
        case qxmdbFencedCode:
            if (OnStartCodeBlock)
                OnStartCodeBlock(this);
            // Code lines skip the inline parser, so markup in them stays literal. A block without
            // lines still gives its start and end events.
            for (const auto& line : static_cast<const TQXMarkdownCodeBlock*>(block)->Code)
                if (OnText)
                    OnText(this, qxmdpNewPara, line, block->BlockType, 0, nullptr);
            if (OnEndCodeBlock)
                OnEndCodeBlock(this);
            break;
        case qxmdbThematicBreak:
            if (OnThematicBreak)
                OnThematicBreak(this);
            break;
        case qxmdbTable:
            OutputTable(*static_cast<const TQXMarkdownTable*>(block));
            break;
        case qxmdbParagraph:
        case qxmdbHeading: {
            const auto* paragraph = static_cast<const TQXMarkdownParagraphBlock*>(block);
            // Link definitions are taken out of a paragraph's text and may leave nothing, so an
            // empty paragraph gives no event. An empty heading is still passed on.
            if (paragraph->Text.empty() && block->BlockType == qxmdbParagraph)
                break;
            OutputText(paragraph->Text);
            break;
        }
        }
    }
}

void TQXMarkdownParser::OutputTable(const TQXMarkdownTable& table)
{
    // The alignments fix the width of the table: cells beyond it are not written.
    const int colCount = static_cast<int>(table.Alignments.size());
    if (OnTableStart)
        OnTableStart(this, static_cast<int>(table.Rows.size()), colCount);
    for (std::size_t j = 0; j < table.Rows.size(); ++j) {
        if (OnTableRow)
            OnTableRow(this, static_cast<int>(j) < table.HeaderRowCount);
        const auto& row = table.Rows[j];
        for (int k = 0; k < colCount; ++k) {
            if (OnTableCell)
                OnTableCell(this, table.Alignments[static_cast<std::size_t>(k)]);
            // A short row is filled up: with three alignments and two cells, k = 2 gives a cell
            // event and an empty text event, so each row reports colCount cells.
            if (static_cast<std::size_t>(k) < row.size())
                OutputText(row[static_cast<std::size_t>(k)]);
            else if (OnText)
                OnText(this, qxmdpNewPara, TQXUnicodeString(), qxmdbTable, 0, nullptr);
        }
    }
    if (OnTableEnd)
        OnTableEnd(this);
}

} // namespace folian
