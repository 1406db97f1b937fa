#pragma once

// The expansion of one report table inside the template walk: its rules repeat blocks of rows per record,
// sub-rules repeat smaller blocks inside each copy, column copies lay records side by side, the first rule
// may drive a cross tab, cells with queries of their own repeat their content, and colour scales colour
// the cells at the end. Private to the generator.
//
// Who calls what. The walk's callback meets a report table, makes a `TQXReportTablePass` on the stack and
// calls `Run`; the pass is the state shared by the routines below and lives exactly as long as that call.
// It fills the table in place through the table's generation mode (no undo, no whole-table passes) and
// walks each filled cell with the same callback. When a rule without records removes the table, the table
// is deleted last, after the session items, the cross-tab tree and the rule are done with.
//
// Row arithmetic. Rules keep their template rows; a rule's first row in the growing table is its template
// `FirstRow` plus the rows that the valid rules above it have added (`GetFirstRow`). Sub-rule levels count
// from the first row of their parent's block. Products and sums of stored numbers are made in 64 bits and
// held against the table before anything is indexed.
//
// Ownership. A query processor is the caller's until it is pushed onto the session; the session item
// then owns it. The cross-tab tree belongs to the pass; the cross tab's rows and value matrix belong to
// the session item of the first rule.
//
//   fmxQXReportGenerator.Tables.cpp      the expansion, rules, sub-rules, column copies, cells, colour scales
//   fmxQXReportGenerator.CrossTabs.cpp   the cross tab: column tree, header, result rows, summaries

#include "report/generator/fmxQXReportCrossTab.h"
#include "report/generator/fmxQXReportGenerationSession.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportTable.h"

#include "framework/core/fwString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace folian {
class TCustomQXData;
class TQXTableBlockCopy;
} // namespace folian

namespace tabulon {

/// One level of rules being applied: the table's own rules, or the sub-rules of one record's block.
struct TQXRuleApplicationInfo {
    /// The level's rules in collection order; owned by the table.
    std::vector<TQXRowGenerationCustomRule*> Rules;
    /// Whether each rule takes part.
    std::vector<bool> ValidRules;
    /// Rows each rule has added so far; negative once it removed its block.
    std::vector<std::int64_t> InsertedRowCount;
    /// Template rows of the level: the table's row count at the top, the parent rule's `RowCount` below.
    int InitialRowCount = 0;
    /// Table row where the level starts (0 at the top).
    int FirstRow = 0;
    /// Table columns the level covers.
    int FirstCol = 0;
    int LastCol = 0;
};

/// The working state of one report table's expansion and its routines.
struct TQXReportTablePass {
    TCustomQXReportGenerator& Generator;
    /// The document that holds the table.
    folian::TCustomQXData& QXData;
    /// The walk's index of the table item.
    int& ItemNo;
    TQXReportGenerationSession& Session;
    TQXReportTableItemInfo& Table;
    /// Set when the expansion deleted the table item.
    bool& Deleted;

    /// The top-level rule being applied, its query (owned by its session item once pushed) and its data
    /// query after field replacement.
    TQXRowGenerationRule* Rule = nullptr;
    TQXReportQueryProcessor* QueryProcessor = nullptr;
    fw::UnicodeString DataQuery;
    /// The levels of rules being applied, the top level first; sub-rule levels are pushed while applied.
    std::vector<std::unique_ptr<TQXRuleApplicationInfo>> RuleApplicationInfos;
    /// The top level; null when the table has no rules.
    TQXRuleApplicationInfo* Info = nullptr;
    /// Records (row groups with column copies) that the last rule application produced.
    int RecordCount = 0;

    // --- Cross tab (fmxQXReportGenerator.CrossTabs.cpp)
    /// Set when the cross tab cannot be built: the rules then drop their blocks.
    bool CrossTabFailed = false;
    /// The header rectangle in the generated table.
    int CrossTabFirstCol = 0;
    int CrossTabFirstRow = 0;
    int CrossTabLastCol = 0;
    int CrossTabLastRow = 0;
    /// The result rows; owned by the session item of the first rule.
    TQXCrossTabRowList* CrossTabRows = nullptr;
    /// The value matrix of the first rule; its session item holds it too.
    std::shared_ptr<TQXCrossTabValues> CrossTabValues;
    /// Session items that cross-tab rules left in the session, marked finished, for summary rows.
    int FinishedItemCount = 0;
    /// Table columns per data value.
    int DataColWidth = 0;
    /// The root of the column tree; null without a cross tab.
    std::unique_ptr<TQXCrossTabColumn> CrossTabRoot;
    TQXReportIntegerArray KeyFieldIndexes;

    // --- The expansion (fmxQXReportGenerator.Tables.cpp)

    /// Expands the table; the walk's callback stores the answer.
    TQXProceed Run();
    /// Session items count less the finished ones: the level that progress reports carry.
    int Level() const { return Session.Count() - Session.FinishedItemsCount(); }

    /// Sizes the arrays of `info` to its rules; with `checkValidity` tests each rule (and for the top level
    /// its sub-rules, at every depth) and reports invalid and overlapping rules.
    TQXProceed InitArrays(TQXRuleApplicationInfo& info, bool checkValidity);
    /// `row` (or rule `ruleIndex`'s `FirstRow`) plus the rows added by the valid rules of `info` above it;
    /// relative to the level's first row. `ruleIndex` equal to the rule count counts every rule.
    int GetFirstRow(int ruleIndex, int row, const TQXRuleApplicationInfo& info) const;

    /// Applies one rule, whose processed data query is `dataQuery`, at table row `row` over columns
    /// `firstCol` .. `lastCol`. `producedRowCount` is the block's new height (its `RowCount` when nothing
    /// changed).
    TQXProceed ApplyRowGenerationRule(TQXRowGenerationCustomRule& rule, TQXReportQueryProcessor& queryProcessor,
        fw::UnicodeView dataQuery, int row, int firstCol, int lastCol, int& recordCount, int& producedRowCount);
    /// One block per record; `block` is the saved template block (null for one record at most). With
    /// `rowsInserted` the rows of every record are there already; otherwise each record inserts its own.
    TQXProceed DoApplyRowGenerationRule_NoColCopying(TQXRowGenerationCustomRule& rule,
        TQXReportQueryProcessor& queryProcessor, fw::UnicodeView dataQuery, int row, int firstCol, int lastCol,
        int level, const folian::TQXTableBlockCopy* block, bool rowsInserted,
        TQXReportGenerationSessionItem& sessionItem, int& producedRowCount);
    /// `GetCopyCount` records side by side in each of `rowGroupCount` blocks.
    TQXProceed DoApplyRowGenerationRule_ColCopying(TQXRowGenerationRule& rule, TQXReportQueryProcessor& queryProcessor,
        fw::UnicodeView dataQuery, int row, int level, int rowGroupCount, const folian::TQXTableBlockCopy* block,
        TQXReportGenerationSessionItem& sessionItem);
    /// Moves a record loop on after record `recNo`: false, with `ranToEnd` set, when the records are over.
    static bool NextRecord(
        TQXReportQueryProcessor& queryProcessor, std::int64_t& recNo, std::int64_t count, bool& ranToEnd);
    /// The end of a rule's record loop: after a loop that ran to its end, the closing report of 100 (with
    /// `lastReport`); with `finished` (unless filling a record failed), `OnRuleFinished`; then, with
    /// `loaded`, the items of the rows are registered unless the table is nested. `result` is the loop's.
    TQXProceed EndRuleLoop(TQXRowGenerationCustomRule& rule, TQXReportQueryProcessor& queryProcessor,
        fw::UnicodeView dataQuery, int row, int rowCount, int level, bool lastReport, bool ranToEnd, bool finished,
        bool loaded, TQXProceed result);
    /// Lays the copies of the column block into the template block of `recordCount` records, and into
    /// the last row group with its own number of copies.
    void CopyColumns(TQXRowGenerationRule& rule, int row, std::int64_t recordCount);
    /// Leaves each cell of the rows and columns (to `lastCol` inclusive) one empty paragraph in the styles
    /// of its first text.
    void EmptyCellsInRange(int row, int firstCol, int lastCol, int rowCount);
    /// Fills the block of one record of a rule with sub-rules; `rowCount` grows by the rows they add.
    TQXProceed ProcessSubRules(int row, int firstCol, int lastCol, int& rowCount, TQXRowGenerationCustomRule& rule);
    /// Each column of the range becomes one cell over the rows, holding the content of its first row.
    TQXProceed MergeCellsInRangeVertically(int row, int col, int colCount, int rowCount);
    /// The cells of `upperRow` that reach down to `row` grow over the new rows; where none does (or no
    /// block lies above), the column is merged vertically.
    TQXProceed MergeCellsInRangeWithUpper(int upperRow, int row, int col, int colCount, int rowCount);

    /// Fills the cell at the position (nothing where it is covered): its own query, else its items.
    TQXProceed ProcessCell(int row, int col);
    /// `ProcessCell` row by row, left to right.
    TQXProceed ProcessCellsInRange(int row, int col, int colCount, int rowCount);
    /// Runs the cell's own data query; `executed` tells whether the cell was filled by it.
    TQXProceed ExecuteCellDataQuery(TQXReportTableCellData& cell, bool& executed);
    /// Repeats the cell's content once per record.
    TQXProceed ApplyCellDuplication(
        TQXReportTableCellData& cell, TQXReportQueryProcessor& queryProcessor, fw::UnicodeView dataQuery);
    /// Fills the rows of the level that no valid rule covers.
    TQXProceed ProcessTheRestOfRows(const TQXRuleApplicationInfo* info);
    /// Colours every cell with a colour scale by its value; after the whole table is filled.
    void ProcessColorChangers();

    /// Runs script `index` of `rule`; nothing without one.
    TQXProceed RunRuleScript(TQXRowGenerationRule& rule, TQXReportScript index);
    /// A progress step of a record loop.
    TQXProceed Step(TQXRowGenerationCustomRule* rule, TQXReportTableCellData* cell, int level, int& lastPercent,
        int& counter, std::int64_t index, std::int64_t count, bool countKnown);
    /// The expansion but for its end.
    TQXProceed Expand();
    /// Removes what the table left in the session and frees the cross-tab tree.
    void Finish();
    /// Set when a rule without records removes the whole table: `Run` deletes it last.
    bool DeleteTable = false;

    // --- The cross tab (fmxQXReportGenerator.CrossTabs.cpp)

    /// Builds the tree for the modes that do not need the first rule's records.
    TQXProceed PrepareCrossTab();
    /// Builds it for the two automatic modes from the first rule's query.
    TQXProceed PrepareCrossTabAuto(TQXReportQueryProcessor& queryProcessor);
    /// Reads the values of level `levelIndex` from its data query into `column`.
    TQXProceed ExecuteCrossTabQuery(int levelIndex, TQXCrossTabColumn& column, bool& executed);
    TQXProceed DoPrepareCrossTabByDataQuerySeparate(TQXCrossTabColumn& column, int levelIndex);
    /// `column` becomes null when the level finds no values under it; the caller still owns the node.
    TQXProceed DoPrepareCrossTabByDataQueryCascade(TQXCrossTabColumn*& column, int levelIndex);
    TQXProceed DoPrepareCrossTabRange(TQXCrossTabColumn& column, int levelIndex);
    TQXProceed DoPrepareCrossTabAutoSeparate(TQXReportQueryProcessor& queryProcessor);
    TQXProceed DoPrepareCrossTabAutoGroup(TQXReportQueryProcessor& queryProcessor);
    TQXProceed CrossTabSortByCaptions(TQXCrossTabColumn& column, bool sortChildren);
    /// Lays out the header of `column` at (row, col); nothing for a null node.
    TQXProceed ApplyCrossTab(int row, int col, TQXCrossTabColumn* column);
    /// Repeats the horizontal merges of the `colCount` columns at `col` (from `row` down) in `count` copies.
    void CopyColStructure(int row, int col, int colCount, int count);
    /// The result rows of the first rule when the tree exists; `rowCount` is the number of result rows.
    TQXProceed ApplyRowGenerationRule_CrossTab(TQXRowGenerationRule& rule, int row, int& rowCount);
    /// The first table column of the current record's data column group (-1 when it matches none) and its
    /// data index.
    TQXProceed GetCrossTabDataCol(TQXReportQueryProcessor& queryProcessor, int& col, int& dataIndex);
    TQXProceed CrossTabClearCellsAndFillSummaries(TQXRowGenerationRule& rule, TQXCrossTabRowInfo& rowInfo,
        TQXCrossTabColumn& column, int row, int depth, int& col, int& dataIndex, TQXCrossTabValues& values);
    /// Empties a generated cell that has no data: the cross tab's text, and 0 for its diagram and scale.
    void ClearCell(int row, int col);
    /// The data columns that aggregates of the finished cross-tab items cover.
    void SetSessionColRange(int first, int last);
    TQXProceed FillSummaryColumnsInTheRestOfRows(
        TQXCrossTabColumn& column, int row, int depth, int& col, int& dataIndex);
    /// Fills one row that no rule covers while cross-tab rules left finished items in the session.
    TQXProceed ProcessCrossTabRestOfRow(int row);
};

} // namespace tabulon
