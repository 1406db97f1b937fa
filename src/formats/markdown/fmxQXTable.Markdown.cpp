// The Markdown of tables: pipe tables, the Atlassian wiki syntax, or the cells one after another.

#include "formats/markdown/fmxQXMarkdownSave.h"

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwScopeGuard.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.h"

namespace folian {

namespace {

// Writes a table as Markdown in the shape that `AsMarkdown` picks from the extensions and the
// table syntax. The pipe and Atlassian forms both go through `RowLines`, which saves each cell in
// single-line mode, and differ in the separators and in the delimiter row; without the tables
// extension the cells follow one another on separate lines. `GetCells` may return null for a
// position: rows then show a blank cell so that the columns still line up, and the other paths
// skip it.
TQXUnicodeString CellMarkdown(TQXTableCellData& cell, TQXMarkdownSavingData& savingData)
{
    TQXMemoryStream stream;
    cell.DoSaveMarkdownToStream(stream, savingData, false);
    return QXU_RawUnicodeToWideString(stream.View());
}

// Only the paragraph of the cell's first item counts. A cell without items or without a style
// answers left, so one empty cell is enough to make `GetCellAlignmentStr` leave its whole column
// unmarked.
TQXAlignment FirstParaAlignment(TQXTableCellData& cell)
{
    TQXStyle* style = cell.GetQXStyle();
    if (!style || cell.GetItemCount() == 0)
        return qxaLeft;
    return style->ParaStyles()->Items(cell.GetItemPara(0))->Alignment;
}

/// Single-line mode for the duration, given back as it was.
class SingleLineScope {
public:
    explicit SingleLineScope(TQXMarkdownSavingData& savingData)
        : FSavingData(savingData), FWasSingleLine(savingData.SingleLine)
    {
        savingData.SingleLine = true;
    }
    SingleLineScope(const SingleLineScope&) = delete;
    SingleLineScope& operator=(const SingleLineScope&) = delete;
    ~SingleLineScope() { FSavingData.SingleLine = FWasSingleLine; }
    // Needed because `SingleLine` itself is already true by the time the owner of the scope can
    // ask.
    bool WasSingleLine() const { return FWasSingleLine; }

private:
    TQXMarkdownSavingData& FSavingData;
    bool FWasSingleLine;
};

/// The cells as inline text, for a table that lies inside a line.
TQXUnicodeString InlineCells(TQXTableItemInfo& table, TQXMarkdownSavingData& savingData)
{
    TQXUnicodeString result;
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColCount(); ++c)
            if (TQXTableCellData* cell = table.GetCells(r, c)) {
                TQXUnicodeString text = CellMarkdown(*cell, savingData);
                // Empty cells are passed over before the blank is added: "a", "" and "b" give "a
                // b" with a single blank.
                if (text.empty())
                    continue;
                if (!result.empty())
                    result += u' ';
                result += text;
            }
    return result;
}

/// "---", or "---:" and ":---:" for a column whose existing cells are all right-aligned or centred, by
/// its last existing cell.
TQXUnicodeString GetCellAlignmentStr(TQXTableItemInfo& table, int col)
{
    TQXAlignment last = qxaLeft;
    bool any = false;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        TQXTableCellData* cell = table.GetCells(r, col);
        if (!cell)
            continue;
        last = FirstParaAlignment(*cell);
        // The first cell that is neither right-aligned nor centred settles the column. With only
        // those two mixed, the lowest existing cell wins: right above centre gives ":---:".
        if (last != qxaRight && last != qxaCenter)
            return u"---";
        any = true;
    }
    if (!any)
        return u"---";
    return last == qxaRight ? u"---:" : u":---:";
}

/// Every row as a line: the row's separator, then each cell's Markdown between blanks and followed by the
/// separator; `afterFirst` follows the first row. A table inside a line gives its cells as inline text.
template <class SeparatorOf>
TQXUnicodeString RowLines(TQXTableItemInfo& table, TQXMarkdownSavingData& savingData, SeparatorOf separatorOf,
    const TQXUnicodeString& afterFirst)
{
    TQXUnicodeString s;
    const int rows = table.GetRowCount();
    const int cols = table.GetColCount();
    // A table without rows or columns gives nothing at all, not even `afterFirst`.
    if (rows == 0 || cols == 0)
        return s;
    SingleLineScope singleLine(savingData);
    // The mode from before the scope tells whether this table sits in a cell or note that must
    // stay on one line. Row ends would break that line, so separators and `afterFirst` are dropped
    // too.
    if (singleLine.WasSingleLine())
        s = InlineCells(table, savingData);
    else
        for (int r = 0; r < rows; ++r) {
            const TQXUnicodeString separator = separatorOf(r);
            s += separator;
            for (int c = 0; c < cols; ++c) {
                TQXTableCellData* cell = table.GetCells(r, c);
                // Cells "a" and "b" with the separator "|" give "| a | b |"; a null cell adds just
                // its two blanks and the separator.
                s += u" " + (cell ? CellMarkdown(*cell, savingData) : TQXUnicodeString()) + u" " + separator;
            }
            s += u"\r\n";
            if (r == 0)
                s += afterFirst;
        }
    TQXMarkdownSavingData::ChangeSpaces(s);
    return s;
}

} // namespace

void TQXTableItemInfo::AsMarkdown(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text,
    TQXMarkdownSavingData& savingData, TQXUnicodeString& s, bool& shouldEncode)
{
    ++savingData.Level;
    fw::ScopeGuard restore([&] { --savingData.Level; });
    // The extension is tested first, so the table syntax has no effect while tables are switched
    // off.
    if (!savingData.Extensions.Has(qxmdeTables))
        AsMarkdownNoExt(qxData, itemNo, text, savingData, s, shouldEncode);
    else if (savingData.TableSyntax == qxmdtsAtlassian)
        AsMarkdownJira(qxData, itemNo, text, savingData, s, shouldEncode);
    else
        AsMarkdownExt(qxData, itemNo, text, savingData, s, shouldEncode);
}

void TQXTableItemInfo::AsMarkdownExt(TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/,
    TQXMarkdownSavingData& savingData, TQXUnicodeString& s, bool& shouldEncode)
{
    // Built before the rows; a left and a right-aligned column give "| --- | ---: |". It goes
    // below row 0 whatever the table's heading row count is.
    TQXUnicodeString delimiterRow = u"|";
    for (int c = 0; c < GetColCount(); ++c)
        delimiterRow += u" " + GetCellAlignmentStr(*this, c) + u" |";
    s = RowLines(
        *this, savingData, [](int) { return u"|"; }, delimiterRow + u"\r\n");
    shouldEncode = false;
}

void TQXTableItemInfo::AsMarkdownJira(TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/,
    TQXMarkdownSavingData& savingData, TQXUnicodeString& s, bool& shouldEncode)
{
    const int headingRows = GetRealHeadingRowCount();
    // With one heading row the lines are "|| a || b ||" and then "| c | d |". No delimiter row is
    // passed.
    s = RowLines(*this, savingData, [headingRows](int r) { return r < headingRows ? u"||" : u"|"; }, {});
    shouldEncode = false;
}

void TQXTableItemInfo::AsMarkdownNoExt(TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/,
    TQXMarkdownSavingData& savingData, TQXUnicodeString& s, bool& shouldEncode)
{
    s.clear();
    shouldEncode = false;
    // A flag rather than a test for an empty `s`: when the first cell is empty, the second must
    // still start on a new line.
    bool first = true;
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColCount(); ++c)
            if (TQXTableCellData* cell = GetCells(r, c)) {
                if (!first)
                    s += u"\r\n";
                s += CellMarkdown(*cell, savingData);
                first = false;
            }
    TQXMarkdownSavingData::ChangeSpaces(s);
}

} // namespace folian
