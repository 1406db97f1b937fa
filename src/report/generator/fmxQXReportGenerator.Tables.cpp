// The expansion of a report table: rules, sub-rules, column copies, cells with queries of their own, the
// rest of the rows and the colour scales; with the walk's report-table branches.

#include "report/generator/fmxQXReportTablePass.h"

#include "document/fmxCQXData.h"
#include "tables/fmxQXTable.Copy.h"

#include "framework/core/fwScopeGuard.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace tabulon {

namespace {

/// The columns of the table.
int LastColOf(const TQXReportTableItemInfo& table)
{
    // This is an inclusive index, -1 for a table without columns.
    return table.GetColCount() - 1;
}

} // namespace

// ---- The walk's report-table branches

TQXProceed TCustomQXReportGenerator::ProcessReportTable(folian::TCustomQXData& qxData, int& itemNo,
    TQXReportTableItemInfo& table, TQXReportGenerationSession& session, bool& deleted)
{
    // Each table gets a pass of its own, since the pass holds the rule infos, cross-tab bounds and
    // finished-item count of one expansion.
    TQXReportTablePass pass{*this, qxData, itemNo, session, table, deleted};
    return pass.Run();
}

TQXProceed TCustomQXReportGenerator::ProcessCellTexts(
    folian::TQXTableCellData& cell, TQXReportGenerationSession& session)
{
    if (cell.Hint().find(u'{') != fw::UnicodeString::npos) {
        // ProcessString works on a copy, which is written back even when processing was stopped.
        folian::TQXUnicodeString hint = cell.Hint();
        const TQXProceed processed = ProcessString(hint, session);
        cell.SetHint(hint);
        if (processed.Stopped())
            return qxStop;
    }
    auto* reportCell = dynamic_cast<TQXReportTableCellData*>(&cell);
    // The diagram and scale values below exist only for cells of a report table; other cells are
    // done after their hint.
    if (!reportCell || !reportCell->GetReportTable())
        return qxGoOn;
    visuals::TQXReportCustomValueVisualizer* visualizer = reportCell->GetVisualizer(-1);
    visuals::TQXReportColorChangerItem* scale = reportCell->GetColorChanger();
    fw::Variant value = fw::Variant::Null();
    bool success = true;
    if (visualizer) {
        if (!CalculateValueString(visualizer->ValueString, session, value, success, true))
            return qxStop;
        // Null results are not fed to the visualizer, so an empty value cannot influence what it
        // gathers from the cells.
        if (success && !value.IsUnassignedOrNull())
            visualizer->ProcessValue(value);
    }
    reportCell->Value = value;
    if (scale) {
        // A scale that shares the diagram's value string takes the value already computed.
        if (!visualizer || visualizer->ValueString != scale->ValueString) {
            // The diagram's value must not remain here if the scale's own expression gives none.
            value = fw::Variant::Null();
            if (!CalculateValueString(scale->ValueString, session, value, success, true))
                return qxStop;
        }
        if (success && !value.IsUnassignedOrNull())
            scale->ProcessValue(value);
    }
    // ProcessColorChangers reads this after the whole table is filled. A cell without a scale
    // simply keeps the diagram's value, or null.
    reportCell->ColorValue = value;
    return qxGoOn;
}

// ---- The expansion

TQXProceed TQXReportTablePass::Run()
{
    // Finish runs on the normal way out and before an exception goes on, so the session gets rid
    // of leftover items in both cases.
    TQXProceed result = qxStop;
    try {
        result = Expand();
    } catch (...) {
        Finish();
        throw;
    }
    Finish();
    if (DeleteTable) {
        // The item goes only after Finish has released everything that refers to the table, and
        // Table is not used from here on.
        QXData.DeleteItems(ItemNo, 1);
        // A cell keeps at least an empty paragraph.
        if (QXData.GetItemCount() == 0 && dynamic_cast<folian::TQXTableCellData*>(QXData.GetSourceQXData()))
            QXData.AddNL(u"", 0, 0);
        // Tells the caller that the table is no longer the item at this position.
        Deleted = true;
    }
    return result;
}

void TQXReportTablePass::Finish()
{
    // After a full Expand the session items are already popped and this loop finds nothing; it
    // matters when the expansion stopped or threw halfway.
    CrossTabRoot.reset();
    // What cross-tab rules left in the session lies on top of it, marked finished.
    for (; FinishedItemCount > 0 && Session.Count() > 0; --FinishedItemCount)
        Session.Pop(false);
    RuleApplicationInfos.clear();
    // Info pointed to the first entry of the list just cleared.
    Info = nullptr;
}

TQXProceed TQXReportTablePass::Expand()
{
    TQXRowGenerationRules& rules = *Table.RowGenerationRules();
    if (rules.Count() > 0) {
        auto top = std::make_unique<TQXRuleApplicationInfo>();
        // Rules, ValidRules and InsertedRowCount are parallel arrays, so each rule is added here,
        // even one that InitArrays then rejects.
        for (int i = 0; i < rules.Count(); ++i)
            top->Rules.push_back(rules.Items(i));
        // Taken before any row is inserted or deleted: ProcessTheRestOfRows needs the height of
        // the template, not of the grown table.
        top->InitialRowCount = Table.GetRowCount();
        top->LastCol = LastColOf(Table);
        // The list owns the infos through pointers, so this one keeps its address when
        // ProcessSubRules pushes others on top.
        Info = top.get();
        RuleApplicationInfos.push_back(std::move(top));
        if (!InitArrays(*Info, true))
            return qxStop;
    }
    if (!PrepareCrossTab())
        return qxStop;

    for (int i = 0; Info && i < static_cast<int>(Info->Rules.size()); ++i) {
        if (!Info->ValidRules[std::size_t(i)])
            continue;
        Rule = rules.Items(i);
        DataQuery = Rule->DataQuery;
        fw::Owned<TQXReportQueryProcessor> queryProcessor;
        // DataQuery is a member copy that processing may change, and the rule keeps its template
        // query. The processor is created from the processed text.
        if (!Generator.ProcessDataQuery(DataQuery, Session)
            || !Generator.CreateQueryProcessor(DataQuery, Session, queryProcessor))
            return qxStop;
        if (!queryProcessor) {
            // An invalid rule is ignored by GetFirstRow and does not cover its rows, so
            // ProcessTheRestOfRows later fills its block like ordinary rows.
            Info->ValidRules[std::size_t(i)] = false;
            if (!Generator.ShowError(qxrgeNoQueryProcessor, Rule, DataQuery))
                return qxStop;
            continue;
        }
        // Earlier rules have already grown or shrunk the table, so the template row has to be
        // translated first.
        const int row = GetFirstRow(i, -1, *Info);
        auto dropBlock = [&] {
            // The rule stays valid with a negative count, which moves later blocks up: after
            // dropping 2 rows, a rule at template row 5 is found at row 3. An invalid mark would
            // lose that shift.
            Info->InsertedRowCount[std::size_t(i)] -= Rule->RowCount;
            Table.DeleteRowsForGeneration(row, Rule->RowCount);
        };
        if (CrossTabFailed) {
            dropBlock();
            continue;
        }
        if (!Generator.ShowDataQueryProgress(Rule, nullptr, qxrpsExecutingQuery, Session.Count() + 1, 0))
            return qxStop;
        if (!queryProcessor->Execute()) {
            // The processor is released before the error is shown. The block stays in the table,
            // unlike one whose query ran and found nothing.
            queryProcessor.reset();
            Info->ValidRules[std::size_t(i)] = false;
            if (!Generator.ShowError(qxrgeQueryExecution, Rule, DataQuery))
                return qxStop;
            continue;
        }
        if (!RunRuleScript(*Rule, qxrsOnStart))
            return qxStop;
        // Only the first rule can feed a cross tab. This runs after its query was executed, since
        // the automatic preparation works on that query.
        if (i == 0) {
            if (!PrepareCrossTabAuto(*queryProcessor))
                return qxStop;
            // An automatic cross tab that failed takes the first rule's block with it.
            if (CrossTabFailed) {
                dropBlock();
                continue;
            }
            if (CrossTabRoot) {
                TQXCrossTab& crossTab = *Table.GetCrossTabulation();
                folian::TQXTableCellData* header = Table.GetCells(crossTab.FirstRow, crossTab.Column);
                CrossTabFirstCol = crossTab.Column;
                CrossTabFirstRow = crossTab.FirstRow;
                // All four bounds are inclusive: a header at column 2 spanning 3 columns ends at
                // column 4, and 2 levels from row 0 end at row 1. A missing header cell counts as
                // one column.
                CrossTabLastCol = crossTab.Column + (header ? header->FColSpan : 1) - 1;
                CrossTabLastRow = crossTab.FirstRow + crossTab.Levels()->Count() - 1;
                if (!ApplyCrossTab(crossTab.FirstRow, crossTab.Column, CrossTabRoot.get()))
                    return qxStop;
            }
        }
        // From here on the session item owns the query processor.
        QueryProcessor = queryProcessor.get();
        Session.Push(std::move(queryProcessor), &Table, nullptr, Rule->Name);
        const bool crossTabRule = i == 0 && CrossTabRoot;
        auto popItem = [&] {
            // With summary rows allowed, the item is only marked finished and stays in the session
            // while the remaining rows are filled. FinishedItemCount remembers how many such items
            // have to be popped later.
            if (crossTabRule && Rule->AllowSummaryRows) {
                Session.Pop(true);
                ++FinishedItemCount;
            } else
                Session.Pop(false);
        };
        // An unknown count differs from zero too, so such a query goes through the normal
        // application.
        if (QueryProcessor->GetRecordCount() != 0) {
            TQXProceed applied = qxGoOn;
            if (crossTabRule) {
                int resultRows = 0;
                applied = ApplyRowGenerationRule_CrossTab(*Rule, row, resultRows);
                // The template block is already in the table, so only the additional ones count: 4
                // result rows of a 2-row block add 6.
                Info->InsertedRowCount[std::size_t(i)] += (std::int64_t(resultRows) - 1) * Rule->RowCount;
            } else {
                int records = 0;
                int produced = Rule->RowCount;
                applied = ApplyRowGenerationRule(
                    *Rule, *QueryProcessor, DataQuery, row, 0, LastColOf(Table), records, produced);
                // A 2-row block that became 10 rows is noted as 8 inserted ones.
                Info->InsertedRowCount[std::size_t(i)] += std::int64_t(produced) - Rule->RowCount;
            }
            if (!applied) {
                popItem();
                return qxStop;
            }
        } else {
            if (!Generator.ShowDataQueryProgress(Rule, nullptr, qxrpsFinished, Session.Count(), 100)) {
                popItem();
                return qxStop;
            }
            // The comparison uses the current height, so it also holds when earlier rules dropped
            // their blocks and this block is all that is left.
            if (Table.GetRowCount() == Rule->RowCount || Rule->Essential) {
                // The table goes when the expansion is over; the rest of its rules and rows are not processed.
                TQXProceed ended = RunRuleScript(*Rule, qxrsOnEnd);
                // The table is deleted only if the end script lets the report go on; after a stop
                // it remains.
                DeleteTable = ended.GoOn();
                popItem();
                return ended;
            }
            dropBlock();
        }
        popItem();
        if (!RunRuleScript(*Rule, qxrsOnEnd))
            return qxStop;
    }
    Rule = nullptr;
    QueryProcessor = nullptr;
    // LastCol was set before a cross tab could change the columns, and the remaining rows must be
    // filled up to the current last column.
    if (Info)
        Info->LastCol = LastColOf(Table);
    if (!ProcessTheRestOfRows(Info))
        return qxStop;
    // The cross tab and its finished items have to outlive the call above, which tests both to
    // decide how rows and header cells are treated.
    CrossTabRoot.reset();
    for (; FinishedItemCount > 0 && Session.Count() > 0; --FinishedItemCount)
        Session.Pop(false);
    // Scales receive their values while cells are being processed, so colours can be worked out
    // only after the last cell is filled.
    ProcessColorChangers();
    Table.Processed = true;
    return qxGoOn;
}

TQXProceed TQXReportTablePass::InitArrays(TQXRuleApplicationInfo& info, bool checkValidity)
{
    const std::size_t count = info.Rules.size();
    info.ValidRules.assign(count, true);
    info.InsertedRowCount.assign(count, 0);
    // Sub-rules come here without checks, because AreSubRulesValid covered them when their
    // top-level rule was tested.
    if (!checkValidity)
        return qxGoOn;
    TQXCrossTab* crossTab = Table.FindCrossTabulation();
    const bool hasLevels = crossTab && crossTab->Levels()->Count() > 0;
    for (std::size_t i = 0; i < count; ++i) {
        TQXRowGenerationCustomRule& rule = *info.Rules[i];
        bool valid = rule.IsValid();
        // With cross-tab levels a rule must have no sub-rules at all; otherwise the sub-rules have
        // to be valid themselves.
        if (valid)
            valid = hasLevels ? rule.SubRules()->Count() == 0 : rule.AreSubRulesValid();
        if (!valid) {
            info.ValidRules[i] = false;
            if (!Generator.ShowError(qxrgeRuleInvalidRange, &rule, u""))
                return qxStop;
            continue;
        }
        // The earlier rule wins, and rejected rules block nobody: if rule 1 overlaps rule 0 and is
        // rejected, rule 2 may still overlap rule 1.
        for (std::size_t j = 0; j < i; ++j)
            if (info.ValidRules[j] && rule.Overlaps(*info.Rules[j])) {
                info.ValidRules[i] = false;
                if (!Generator.ShowError(qxrgeRuleOverlaps, &rule, u""))
                    return qxStop;
                break;
            }
    }
    return qxGoOn;
}

int TQXReportTablePass::GetFirstRow(int ruleIndex, int row, const TQXRuleApplicationInfo& info) const
{
    // Translates a template row into its current row. A ruleIndex inside the list takes that
    // rule's FirstRow; an index equal to the list size translates the given row with the changes
    // of all rules.
    const int count = static_cast<int>(info.Rules.size());
    if (ruleIndex >= 0 && ruleIndex < count)
        row = info.Rules[std::size_t(ruleIndex)]->FirstRow;
    std::int64_t result = row;
    for (int j = 0; j < std::min(ruleIndex, count); ++j) {
        const TQXRowGenerationCustomRule& rule = *info.Rules[std::size_t(j)];
        // Only valid rules whose block ends above the row shift it, and the comparison uses
        // template rows throughout. If a rule on rows 1 and 2 added 8 rows, template row 5 becomes
        // 13.
        if (info.ValidRules[std::size_t(j)] && std::int64_t(rule.FirstRow) + rule.RowCount <= row)
            result += info.InsertedRowCount[std::size_t(j)];
    }
    return static_cast<int>(std::clamp<std::int64_t>(result, INT_MIN, INT_MAX));
}

TQXProceed TQXReportTablePass::RunRuleScript(TQXRowGenerationRule& rule, TQXReportScript index)
{
    const folian::TQXStringList* script = rule.GetScriptNoCreate(index);
    if (!script)
        return qxGoOn;
    // The success flag is dropped on purpose of this interface: only the returned value decides
    // whether the expansion continues.
    bool success = false;
    return Generator.ExecuteScript(script, Session, success);
}

TQXProceed TQXReportTablePass::Step(TQXRowGenerationCustomRule* rule, TQXReportTableCellData* cell, int level,
    int& lastPercent, int& counter, std::int64_t index, std::int64_t count, bool countKnown)
{
    return Generator.StepIt(rule, cell, level, lastPercent, counter, index, count, countKnown);
}

// ---- Applying a rule

TQXProceed TQXReportTablePass::ApplyRowGenerationRule(TQXRowGenerationCustomRule& rule,
    TQXReportQueryProcessor& queryProcessor, fw::UnicodeView dataQuery, int row, int firstCol, int lastCol,
    int& recordCount, int& producedRowCount)
{
    // Unless the block is replaced, it stays as it is.
    producedRowCount = rule.RowCount;
    // Serves top-level and nested rules alike. The caller must have pushed this query last, since
    // the record number is written to the topmost session item.
    std::int64_t count = queryProcessor.GetRecordCount();
    // Null for a sub-rule, which therefore has neither column copies nor record scripts.
    auto* topRule = dynamic_cast<TQXRowGenerationRule*>(&rule);
    // Copy settings that do not fit the table (possible when cross-tab levels kept them from being
    // tested) copy nothing.
    const bool copying = topRule && topRule->CopyColCount > 0 && topRule->IsValidColCopy();
    std::int64_t records = count;
    if (copying) {
        // Copied columns are laid out before the first record is read, so the number of records
        // must be known in advance.
        if (count == QXUnknownRecordCount) {
            if (queryProcessor.ForceRecordCount())
                count = queryProcessor.GetRecordCount();
            if (count == QXUnknownRecordCount)
                return Generator.ShowError(qxrgeRecordCountIsRequired, &queryProcessor, u"");
        }
        records = count;
        const int copyCount = topRule->GetCopyCount();
        // From here count means groups of rows, rounded up: 10 records in 4 copies need (10 + 3) /
        // 4 = 3 groups. The real number stays in records.
        count = (count + copyCount - 1) / copyCount;
    }
    const bool known = count != QXUnknownRecordCount;
    RecordCount = static_cast<int>(count);
    recordCount = RecordCount;
    TQXReportGenerationSessionItem& sessionItem = *Session.Items(Session.Count() - 1);
    const int level = Level();

    bool rowsInserted = false;
    if (known) {
        if (!Generator.ShowDataQueryProgress(&rule, nullptr, qxrpsApplying, level, 0))
            return qxStop;
        // The rows of all copies at once, unless sub-rules will grow each copy: then every record inserts
        // its own rows at the end of what is filled, where nothing needs moving.
        const std::int64_t extra = std::int64_t(rule.RowCount) * (count - 1);
        // The sum is tested in 64 bits so that the new height still fits an int. Too many rows for
        // a plain rule are then inserted record by record.
        if (count > 1 && (copying || rule.SubRules()->Count() == 0)
            && extra <= std::int64_t(INT_MAX) - Table.GetRowCount()) {
            Table.InsertRowsForGeneration(row + rule.RowCount, static_cast<int>(extra));
            // Column copying addresses its row groups by position and cannot insert them as it
            // goes, so it gives up here.
            rowsInserted = true;
        } else if (copying && count > 1)
            return Generator.ShowError(qxrgeRecordCountIsRequired, &queryProcessor, u"");
    }
    // The copies come after the insertion, because the last row group is written right away, and
    // before the block is saved, so that the saved block contains them.
    if (copying)
        CopyColumns(*topRule, row, records);
    // Saved while the cells still hold template text; filling the first record destroys it. A
    // single record needs no copy.
    std::optional<folian::TQXTableBlockCopy> block;
    if (queryProcessor.GetRecordCount() > 1)
        block.emplace(Table, row, firstCol, rule.RowCount, lastCol - firstCol + 1);
    const folian::TQXTableBlockCopy* saved = block ? &*block : nullptr;
    TQXProceed result = qxGoOn;
    if (copying) {
        result = DoApplyRowGenerationRule_ColCopying(
            *topRule, queryProcessor, dataQuery, row, level, RecordCount, saved, sessionItem);
        // RecordCount is read after the call, which lowers it when the cursor ended early.
        producedRowCount = static_cast<int>(std::int64_t(RecordCount) * rule.RowCount);
    } else
        result = DoApplyRowGenerationRule_NoColCopying(rule, queryProcessor, dataQuery, row, firstCol, lastCol, level,
            saved, rowsInserted, sessionItem, producedRowCount);
    if (!result)
        return qxStop;
    return Generator.ShowDataQueryProgress(&rule, nullptr, qxrpsFinished, level, 100);
}

TQXProceed TQXReportTablePass::DoApplyRowGenerationRule_NoColCopying(TQXRowGenerationCustomRule& rule,
    TQXReportQueryProcessor& queryProcessor, fw::UnicodeView dataQuery, int row, int firstCol, int lastCol, int level,
    const folian::TQXTableBlockCopy* block, bool rowsInserted, TQXReportGenerationSessionItem& sessionItem,
    int& producedRowCount)
{
    // Counts up with the records, because sub-rules can give each record a different height.
    producedRowCount = 0;
    const std::int64_t count = queryProcessor.GetRecordCount();
    const bool known = count != QXUnknownRecordCount;
    auto* topRule = dynamic_cast<TQXRowGenerationRule*>(&rule);
    const bool hasSubRules = rule.SubRules()->Count() > 0;
    int curRow = row;
    int processed = 0;
    int lastPercent = 0;
    int counter = 0;
    bool ranToEnd = false;
    bool fillFailed = false;
    TQXProceed result = qxGoOn;
    for (std::int64_t recNo = 0; recNo < count;) {
        // The session item must show the new record number before the scripts, the event and the
        // cells use it.
        sessionItem.RecNo = static_cast<int>(recNo);
        if (topRule && !RunRuleScript(*topRule, qxrsBeforeRecord)) {
            result = qxStop;
            break;
        }
        // The first record uses the template block in place. Later ones need a blank block,
        // already there if all rows were inserted at once, and then the saved content.
        if (recNo > 0) {
            if (!rowsInserted)
                Table.InsertRowsForGeneration(curRow, rule.RowCount);
            if (block)
                block->PasteInto(Table, curRow, firstCol);
        }
        if (Generator.OnProcessRecord)
            Generator.OnProcessRecord(
                &Generator, dataQuery, &rule, nullptr, &Session, static_cast<int>(recNo), &queryProcessor);
        // ProcessSubRules changes this height: a 3-row block whose one-row sub-rule yields 4 rows
        // takes 6, and the next record starts 6 rows lower.
        int rowsOfRecord = rule.RowCount;
        TQXProceed filled = hasSubRules ? ProcessSubRules(curRow, firstCol, lastCol, rowsOfRecord, rule)
                                        : ProcessCellsInRange(curRow, firstCol, lastCol - firstCol + 1, rule.RowCount);
        producedRowCount += rowsOfRecord;
        curRow += rowsOfRecord;
        ++processed;
        // Kept apart from the other reasons to stop: after a failed fill EndRuleLoop does not
        // raise OnRuleFinished, after a stop by script or progress it does.
        fillFailed = !filled;
        if (!filled || (topRule && !RunRuleScript(*topRule, qxrsAfterRecord))
            || !Step(&rule, nullptr, level, lastPercent, counter, recNo, count, known)) {
            result = qxStop;
            break;
        }
        if (!NextRecord(queryProcessor, recNo, count, ranToEnd))
            break;
    }
    // Set again after the loop, since sub-rules applied inside it overwrite this member.
    RecordCount = processed;
    // A cursor that ended before its announced count leaves no blank rows behind for later rules.
    if (rowsInserted && processed < count)
        Table.DeleteRowsForGeneration(curRow, static_cast<int>((count - processed) * rule.RowCount));
    return EndRuleLoop(rule, queryProcessor, dataQuery, row, producedRowCount, level,
        known && lastPercent<100, ranToEnd, !fillFailed, processed> 1, result);
}

void TQXReportTablePass::CopyColumns(TQXRowGenerationRule& rule, int row, std::int64_t recordCount)
{
    if (rule.CopyColCount <= 0)
        return;
    const int copyCount = rule.GetCopyCount();
    // With 10 records in 4 copies the last group has 2 slots; without a remainder it is full.
    const std::int64_t rest = recordCount % copyCount;
    const int lastGroupSlots = rest != 0 ? static_cast<int>(rest) : copyCount;
    // Distance between slots: copies of 2 columns with 1 spacing column, starting at column 1,
    // begin at columns 1, 4 and 7.
    const int stride = rule.CopyColCount + rule.CopySpacingColCount;
    folian::TQXTableBlockCopy source(Table, row, rule.CopyFirstCol, rule.RowCount, rule.CopyColCount);
    // RecordCount holds row groups here. When there is just one, it gets only as many slots as
    // there are records.
    const int slots = RecordCount < 2 ? lastGroupSlots : copyCount;
    for (int k = 1; k < slots; ++k) {
        // At this moment the first row group has exactly the slots that the last one needs, so it
        // is copied down before the next slot is added. For 10 records in 4 copies this happens at
        // k = 2.
        if (k == lastGroupSlots && RecordCount >= 2) {
            // The last row group keeps exactly its own number of slots.
            folian::TQXTableBlockCopy whole(Table, row, 0, rule.RowCount, Table.GetColCount());
            whole.PasteInto(Table, static_cast<int>(row + std::int64_t(RecordCount - 1) * rule.RowCount), 0);
        }
        source.PasteInto(Table, row, rule.CopyFirstCol + k * stride);
    }
}

TQXProceed TQXReportTablePass::DoApplyRowGenerationRule_ColCopying(TQXRowGenerationRule& rule,
    TQXReportQueryProcessor& queryProcessor, fw::UnicodeView dataQuery, int row, int level, int rowGroupCount,
    const folian::TQXTableBlockCopy* block, TQXReportGenerationSessionItem& sessionItem)
{
    const int copyCount = rule.GetCopyCount();
    const std::int64_t count = queryProcessor.GetRecordCount();
    const int lastGroupSlots = static_cast<int>(count % copyCount);
    // Stays -1 when the last group is full, so no row matches and that group is pasted like the
    // others.
    const std::int64_t lastGroupRow
        = lastGroupSlots != 0 ? row + std::int64_t(rowGroupCount - 1) * rule.RowCount : std::int64_t(-1);
    const int stride = rule.CopyColCount + rule.CopySpacingColCount;
    const int lastCol = LastColOf(Table);
    int curRow = row;
    int slot = 0;
    int processed = 0;
    int lastPercent = 0;
    int counter = 0;
    bool ranToEnd = false;
    bool fillFailed = false;
    TQXProceed result = qxGoOn;
    for (std::int64_t recNo = 0; recNo < count;) {
        sessionItem.RecNo = static_cast<int>(recNo);
        if (!RunRuleScript(rule, qxrsBeforeRecord)) {
            result = qxStop;
            break;
        }
        // A new row group starts when the slot number wraps to 0. The short last group was already
        // written by CopyColumns, and pasting the full block would bring back its surplus slots.
        if (recNo > 0 && slot == 0) {
            curRow += rule.RowCount;
            if (curRow != lastGroupRow && block)
                block->PasteInto(Table, curRow, 0);
        }
        if (Generator.OnProcessRecord)
            Generator.OnProcessRecord(
                &Generator, dataQuery, &rule, nullptr, &Session, static_cast<int>(recNo), &queryProcessor);
        // The columns left of the block belong to the first slot; the last slot of a group reaches the
        // table's last column.
        const int first = slot == 0 ? 0 : rule.CopyFirstCol + slot * stride;
        // With the block at column 1 and a stride of 3, slot 0 covers columns 0 to 3 and slot 1
        // columns 4 to 6, so no column is processed twice.
        int last = slot == 0 ? rule.CopyFirstCol + stride - 1 : first + stride - 1;
        const bool lastOfGroup = curRow == lastGroupRow ? slot + 1 == lastGroupSlots : slot + 1 == copyCount;
        if (lastOfGroup)
            last = lastCol;
        last = std::min(last, lastCol);
        ++processed;
        fillFailed = !ProcessCellsInRange(curRow, first, last - first + 1, rule.RowCount);
        if (fillFailed || !RunRuleScript(rule, qxrsAfterRecord)
            || !Step(&rule, nullptr, level, lastPercent, counter, recNo, count, true)) {
            result = qxStop;
            break;
        }
        if (!NextRecord(queryProcessor, recNo, count, ranToEnd))
            break;
        slot = (slot + 1) % copyCount;
    }
    // The slots that an early end of the cursor left unused in its last row group are emptied, so that
    // no template text stays in them; the row groups it never reached go.
    if (ranToEnd && processed > 0 && processed < count) {
        // After 6 records in 4 copies, 5 % 4 + 1 = 2 slots of the current group are used.
        const int usedSlots = (processed - 1) % copyCount + 1;
        const int groupSlots = curRow == lastGroupRow ? lastGroupSlots : copyCount;
        if (usedSlots < groupSlots)
            EmptyCellsInRange(curRow, rule.CopyFirstCol + usedSlots * stride, lastCol, rule.RowCount);
    }
    // Continuing that example, (6 + 3) / 4 = 2 groups are kept out of an expected 3. This also
    // applies after a stop.
    const std::int64_t usedGroups = (std::int64_t(processed) + copyCount - 1) / copyCount;
    if (usedGroups < rowGroupCount) {
        Table.DeleteRowsForGeneration(static_cast<int>(row + usedGroups * rule.RowCount),
            static_cast<int>((rowGroupCount - usedGroups) * std::int64_t(rule.RowCount)));
        rowGroupCount = static_cast<int>(usedGroups);
        // The caller computes the produced rows from this member, so it has to follow the
        // deletion.
        RecordCount = rowGroupCount;
    }
    return EndRuleLoop(rule, queryProcessor, dataQuery, row, rule.RowCount * rowGroupCount, level,
        lastPercent<100, ranToEnd, !fillFailed, rowGroupCount> 0, result);
}

void TQXReportTablePass::EmptyCellsInRange(int row, int firstCol, int lastCol, int rowCount)
{
    for (int r = row; r < row + rowCount && r < Table.GetRowCount(); ++r)
        for (int c = std::max(firstCol, 0); c <= lastCol && c < Table.GetColCount(); ++c) {
            TQXReportTableCellData* cell = Table.GetReportCells(r, c);
            if (!cell)
                continue;
            // Both styles are read before Clear removes the items they come from. The empty
            // paragraph added afterwards keeps the cell's look and leaves it with content.
            const int styleNo = cell->GetFirstTextStyleNo(false);
            const int paraNo = cell->GetFirstParaStyleNo();
            cell->Clear();
            cell->AddNL(u"", styleNo, paraNo);
        }
}

bool TQXReportTablePass::NextRecord(
    TQXReportQueryProcessor& queryProcessor, std::int64_t& recNo, std::int64_t count, bool& ranToEnd)
{
    // The cursor is not moved past the announced count. ranToEnd becomes true both there and when
    // the cursor ends early, but stays false when the caller left its loop for a stop.
    ++recNo;
    ranToEnd = recNo >= count || !queryProcessor.MoveToNextRecord();
    return !ranToEnd;
}

TQXProceed TQXReportTablePass::EndRuleLoop(TQXRowGenerationCustomRule& rule, TQXReportQueryProcessor& queryProcessor,
    fw::UnicodeView dataQuery, int row, int rowCount, int level, bool lastReport, bool ranToEnd, bool finished,
    bool loaded, TQXProceed result)
{
    // Overwriting result loses no stop here, because ranToEnd is set only when the loop ended
    // without one.
    if (ranToEnd && lastReport)
        result = Generator.ShowDataQueryProgress(&rule, nullptr, qxrpsApplying, level, 100);
    if (finished && Generator.OnRuleFinished)
        Generator.OnRuleFinished(&Generator, dataQuery, &rule, &Session, row, rowCount, &queryProcessor);
    // A table nested in another one is left out here; for the outer table the call covers just the
    // rows this rule produced.
    if (loaded && !Session.IsNestedInTable())
        Table.AfterLoadingEx(folian::qxlfQXF, row, rowCount);
    return result;
}

// ---- Sub-rules

TQXProceed TQXReportTablePass::ProcessSubRules(
    int row, int firstCol, int lastCol, int& rowCount, TQXRowGenerationCustomRule& rule)
{
    TQXRowGenerationNestedRules& subRules = *rule.SubRules();
    // The caller's rowCount stays as passed in, and later changes are added to it.
    if (subRules.Count() == 0)
        return qxGoOn;
    auto owned = std::make_unique<TQXRuleApplicationInfo>();
    for (int k = 0; k < subRules.Count(); ++k)
        owned->Rules.push_back(subRules.Items(k));
    // Positions of sub-rules count from the top of the parent's block, so the template height is
    // the parent's RowCount and FirstRow says where this record's block now begins.
    owned->InitialRowCount = rule.RowCount;
    owned->FirstRow = row;
    owned->FirstCol = firstCol;
    owned->LastCol = lastCol;
    TQXRuleApplicationInfo& info = *owned;
    RuleApplicationInfos.push_back(std::move(owned));
    // The info has to leave the list on each return, including the early ones.
    fw::ScopeGuard popInfo([this] { RuleApplicationInfos.pop_back(); });
    (void)InitArrays(info, false);

    // The sub-rule whose block lies directly above, filled: a merge may continue its cells.
    TQXRowGenerationNestedRule* previous = nullptr;
    int previousOffset = -1;
    for (int k = 0; k < subRules.Count(); ++k) {
        TQXRowGenerationNestedRule& subRule = *subRules.Items(k);
        // Emptied at the start of each round and set again only at the end of a filled one, so an
        // invalid or empty sub-rule breaks the chain for merging.
        TQXRowGenerationNestedRule* above = std::exchange(previous, nullptr);
        if (!info.ValidRules[std::size_t(k)])
            continue;
        // A fresh copy for each parent record, since the fields in the query depend on that
        // record.
        fw::UnicodeString dataQuery = subRule.DataQuery;
        fw::Owned<TQXReportQueryProcessor> queryProcessor;
        if (!Generator.ProcessDataQuery(dataQuery, Session)
            || !Generator.CreateQueryProcessor(dataQuery, Session, queryProcessor))
            return qxStop;
        if (!queryProcessor) {
            info.ValidRules[std::size_t(k)] = false;
            if (!Generator.ShowError(qxrgeNoQueryProcessor, &subRule, dataQuery))
                return qxStop;
            continue;
        }
        const int offset = GetFirstRow(k, -1, info);
        if (!Generator.ShowDataQueryProgress(&subRule, nullptr, qxrpsExecutingQuery, Session.Count() + 1, 0))
            return qxStop;
        if (!queryProcessor->Execute()) {
            info.ValidRules[std::size_t(k)] = false;
            queryProcessor.reset();
            if (!Generator.ShowError(qxrgeQueryExecution, &subRule, dataQuery))
                return qxStop;
            continue;
        }
        TQXReportQueryProcessor& query = *queryProcessor;
        Session.Push(std::move(queryProcessor), &Table, nullptr, subRule.Name);
        if (query.GetRecordCount() == 0) {
            TQXProceed finished
                = Generator.ShowDataQueryProgress(&subRule, nullptr, qxrpsFinished, Session.Count(), 100);
            // Noting the removed rows keeps the sub-rules below at the right offset, and rowCount
            // shrinks by the same number.
            info.InsertedRowCount[std::size_t(k)] -= subRule.RowCount;
            Table.DeleteRowsForGeneration(row + offset, subRule.RowCount);
            Session.Pop(false);
            if (!finished)
                return qxStop;
            rowCount += static_cast<int>(info.InsertedRowCount[std::size_t(k)]);
            continue;
        }
        int records = 0;
        int produced = subRule.RowCount;
        // The query fills only the columns between the skipped ones. A sub-rule may have sub-rules
        // of its own, which come back through this same path.
        if (!ApplyRowGenerationRule(subRule, query, dataQuery, row + offset, firstCol + subRule.SkipLeftColCount,
                lastCol - subRule.SkipRightColCount, records, produced)) {
            Session.Pop(false);
            return qxStop;
        }
        // The skipped columns hold the parent's record: its query is the innermost again while they are
        // merged and filled.
        fw::Owned<TQXReportGenerationSessionItem> held = Session.PopTemporary();
        // The two blocks must touch in the template: an upper block at row 1 with 2 rows is
        // continued only by one that starts at row 3.
        const bool continuesAbove
            = above && subRule.MergeWithPrevious && std::int64_t(above->FirstRow) + above->RowCount == subRule.FirstRow;
        auto mergeSkipped = [&](int col, int colCount, int aboveCount) -> TQXProceed {
            if (colCount <= 0)
                return qxGoOn;
            // Both blocks must skip the same number of columns on this side. Without a block above
            // the count is -1, which equals no positive number.
            if (continuesAbove && aboveCount == colCount)
                return MergeCellsInRangeWithUpper(row + previousOffset, row + offset, col, colCount, produced);
            return MergeCellsInRangeVertically(row + offset, col, colCount, produced);
        };
        const int rightCol = lastCol - subRule.SkipRightColCount + 1;
        // Merging comes before filling, so that the parent's record is written once into the
        // merged cell and not into each row.
        TQXProceed filled = mergeSkipped(firstCol, subRule.SkipLeftColCount, above ? above->SkipLeftColCount : -1);
        if (filled)
            filled = mergeSkipped(rightCol, subRule.SkipRightColCount, above ? above->SkipRightColCount : -1);
        if (filled)
            filled = ProcessCellsInRange(row + offset, firstCol, subRule.SkipLeftColCount, produced);
        if (filled)
            filled = ProcessCellsInRange(row + offset, rightCol, subRule.SkipRightColCount, produced);
        // The item goes back before it is popped for good, also when filling was stopped, so the
        // session ends as it was before the push.
        Session.PushItem(std::move(held));
        Session.Pop(false);
        if (!filled)
            return qxStop;
        info.InsertedRowCount[std::size_t(k)] += std::int64_t(produced) - subRule.RowCount;
        rowCount += static_cast<int>(info.InsertedRowCount[std::size_t(k)]);
        previous = &subRule;
        previousOffset = offset;
    }
    // Rows of the parent's block that no valid sub-rule covers are filled last, with the parent's
    // query innermost.
    return ProcessTheRestOfRows(&info);
}

TQXProceed TQXReportTablePass::MergeCellsInRangeVertically(int row, int col, int colCount, int rowCount)
{
    if (colCount <= 0 || rowCount <= 1)
        return qxGoOn;
    // The rows below hold pasted copies of the template text. They are cleared first, so that only
    // the top cell has content to fill after the merge.
    for (int r = row + 1; r < row + rowCount; ++r)
        for (int c = col; c < col + colCount; ++c)
            if (folian::TQXTableCellData* cell = Table.GetCells(r, c))
                cell->Clear();
    for (int c = col; c < col + colCount; ++c)
        if (folian::TQXTableCellData* cell = Table.GetCells(row, c))
            (void)Table.MergeCellsForGeneration(row, c, cell->FColSpan, rowCount);
    return qxGoOn;
}

TQXProceed TQXReportTablePass::MergeCellsInRangeWithUpper(int upperRow, int row, int col, int colCount, int rowCount)
{
    if (colCount <= 0 || rowCount <= 0)
        return qxGoOn;
    // Unlike the plain vertical merge, a single row is handled too, because it may still join the
    // cell above.
    for (int r = row + 1; r < row + rowCount; ++r)
        for (int c = col; c < col + colCount; ++c)
            if (folian::TQXTableCellData* cell = Table.GetCells(r, c))
                cell->Clear();
    for (int c = col; c < col + colCount; ++c) {
        folian::TQXTableCellData* here = Table.GetCells(row, c);
        if (!here)
            continue; // covered
        folian::TQXTableCellData* upper = upperRow >= 0 ? Table.GetCells(upperRow, c) : nullptr;
        // The upper cell must end exactly above this row and have the same width. One at row 2
        // spanning 3 rows meets row 5, and with 4 new rows the merged cell spans 5 + 4 - 2 = 7.
        if (upper && upper->FRowSpan == row - upperRow && upper->FColSpan == here->FColSpan) {
            // The upper cell already shows the parent's record; the template's own text would stay
            // unfilled in it.
            here->Clear();
            (void)Table.MergeCellsForGeneration(upperRow, c, here->FColSpan, row + rowCount - upperRow);
        } else if (rowCount > 1)
            (void)Table.MergeCellsForGeneration(row, c, here->FColSpan, rowCount);
    }
    return qxGoOn;
}

// ---- Cells

TQXProceed TQXReportTablePass::ProcessCell(int row, int col)
{
    TQXReportTableCellData* cell = Table.GetReportCells(row, col);
    if (!cell)
        return qxGoOn;
    // Stays false when the cell has no query or its query could not run; the cell's own items are
    // then walked with the surrounding session.
    bool executed = false;
    if (!ExecuteCellDataQuery(*cell, executed))
        return qxStop;
    if (executed)
        return qxGoOn;
    return Generator.WalkItems(*cell, 0, Session);
}

TQXProceed TQXReportTablePass::ProcessCellsInRange(int row, int col, int colCount, int rowCount)
{
    // These limits are exclusive and cut to the table, so a range that reaches outside or has no
    // columns is harmlessly shortened or empty.
    const int lastRow = std::min(row + rowCount, Table.GetRowCount());
    const int lastCol = std::min(col + colCount, Table.GetColCount());
    for (int r = std::max(row, 0); r < lastRow; ++r)
        for (int c = std::max(col, 0); c < lastCol; ++c)
            if (!ProcessCell(r, c))
                return qxStop;
    return qxGoOn;
}

TQXProceed TQXReportTablePass::ExecuteCellDataQuery(TQXReportTableCellData& cell, bool& executed)
{
    executed = !cell.DataQuery.empty();
    if (!executed)
        return qxGoOn;
    // The cell keeps its query text; only this copy has its fields replaced.
    fw::UnicodeString dataQuery = cell.DataQuery;
    fw::Owned<TQXReportQueryProcessor> queryProcessor;
    if (!Generator.ProcessDataQuery(dataQuery, Session)
        || !Generator.CreateQueryProcessor(dataQuery, Session, queryProcessor))
        return qxStop;
    // A query that cannot run leaves the cell to be filled like one without a query.
    if (!queryProcessor) {
        executed = false;
        return Generator.ShowError(qxrgeNoQueryProcessor, &cell, dataQuery);
    }
    if (!Generator.ShowDataQueryProgress(nullptr, &cell, qxrpsExecutingQuery, Session.Count() + 1, 0))
        return qxStop;
    if (!queryProcessor->Execute()) {
        executed = false;
        queryProcessor.reset();
        return Generator.ShowError(qxrgeQueryExecution, &cell, dataQuery);
    }
    // The reference is taken before ownership moves to the session, and it is valid until the
    // guard pops the item.
    TQXReportQueryProcessor& query = *queryProcessor;
    Session.Push(std::move(queryProcessor), &Table, &cell, cell.Name);
    // Covers each way out from here, so a stop or an exception while filling does not leave the
    // cell's query in the session.
    fw::ScopeGuard pop([this] { Session.Pop(false); });
    if (query.GetRecordCount() != 0)
        return ApplyCellDuplication(cell, query, dataQuery);
    // The first text style and paragraph style that the cell uses, read before the items go.
    const int styleNo = cell.GetFirstTextStyleNo(false);
    const int paraNo = cell.GetFirstParaStyleNo();
    cell.Clear();
    cell.AddNL(u"", styleNo, paraNo);
    return Generator.ShowDataQueryProgress(nullptr, &cell, qxrpsFinished, Session.Count(), 100);
}

TQXProceed TQXReportTablePass::ApplyCellDuplication(
    TQXReportTableCellData& cell, TQXReportQueryProcessor& queryProcessor, fw::UnicodeView dataQuery)
{
    const std::int64_t count = queryProcessor.GetRecordCount();
    const bool known = count != QXUnknownRecordCount;
    const int level = Level();
    if (known && !Generator.ShowDataQueryProgress(nullptr, &cell, qxrpsApplying, level, 0))
        return qxStop;
    std::optional<folian::TQXItemRangeCopy> content;
    // Copied before the first record is filled, while the items are still the template. An unknown
    // count is treated as possibly more than one.
    if (count > 1)
        content.emplace(cell, 0, cell.GetItemCount() - 1);
    TQXReportGenerationSessionItem& sessionItem = *Session.Items(Session.Count() - 1);
    int start = 0;
    int lastPercent = 0;
    int counter = 0;
    for (std::int64_t recNo = 0; recNo < count;) {
        sessionItem.RecNo = static_cast<int>(recNo);
        // Further records are appended to the same cell; no rows are added.
        if (recNo > 0 && content)
            (void)content->AppendTo(cell);
        if (Generator.OnProcessRecord)
            Generator.OnProcessRecord(
                &Generator, dataQuery, nullptr, &cell, &Session, static_cast<int>(recNo), &queryProcessor);
        if (!Generator.WalkItems(cell, start, Session))
            return qxStop;
        // Read after the walk, which may change the number of items. The next record then
        // processes only what was appended for it.
        start = cell.GetItemCount();
        if (!Step(nullptr, &cell, level, lastPercent, counter, recNo, count, known))
            return qxStop;
        ++recNo;
        if (!queryProcessor.MoveToNextRecord())
            break;
    }
    return Generator.ShowDataQueryProgress(nullptr, &cell, qxrpsFinished, level, lastPercent);
}

TQXProceed TQXReportTablePass::ProcessTheRestOfRows(const TQXRuleApplicationInfo* info)
{
    // Without rules the whole table is filled once with the surrounding session.
    if (!info)
        return ProcessCellsInRange(0, 0, Table.GetColCount(), Table.GetRowCount());
    // Marks template rows, not current ones. Rows of invalid rules stay unmarked and are therefore
    // filled here.
    std::vector<bool> covered(std::size_t(std::max(info->InitialRowCount, 0)), false);
    for (std::size_t i = 0; i < info->Rules.size(); ++i) {
        if (!info->ValidRules[i])
            continue;
        const TQXRowGenerationCustomRule& rule = *info->Rules[i];
        const std::int64_t end = std::min<std::int64_t>(std::int64_t(rule.FirstRow) + rule.RowCount, covered.size());
        for (std::int64_t r = std::max(rule.FirstRow, 0); r < end; ++r)
            covered[std::size_t(r)] = true;
    }
    const int ruleCount = static_cast<int>(info->Rules.size());
    // Holds only for the top-level rows, and only while a finished cross-tab item is still in the
    // session.
    const bool crossTabRows = FinishedItemCount > 0 && info == Info;
    for (int start = 0; start < static_cast<int>(covered.size());) {
        if (covered[std::size_t(start)]) {
            ++start;
            continue;
        }
        // Neighbouring free rows stay neighbours, because rules change rows only within their own
        // blocks, so one translation serves the whole run.
        int length = 1;
        while (start + length < static_cast<int>(covered.size()) && !covered[std::size_t(start) + std::size_t(length)])
            ++length;
        // Passing the number of rules as index counts the changes of all of them. If a rule on
        // rows 2 and 3 of 6 added 8 rows, the free rows 4 and 5 are now 12 and 13.
        const int first = GetFirstRow(ruleCount, start, *info) + info->FirstRow;
        const int last = std::min(first + length, Table.GetRowCount());
        for (int r = std::max(first, 0); r < last; ++r) {
            if (crossTabRows) {
                if (!ProcessCrossTabRestOfRow(r))
                    return qxStop;
                continue;
            }
            for (int c = info->FirstCol; c <= info->LastCol && c < Table.GetColCount(); ++c) {
                // Header cells of the cross tab are left out, using the inclusive bounds recorded
                // in Expand.
                const bool inHeader = CrossTabRoot && r >= CrossTabFirstRow && r <= CrossTabLastRow
                    && c >= CrossTabFirstCol && c <= CrossTabLastCol;
                if (!inHeader && !ProcessCell(r, c))
                    return qxStop;
            }
        }
        start += length;
    }
    return qxGoOn;
}

void TQXReportTablePass::ProcessColorChangers()
{
    visuals::TQXReportColorChangers* scales = Table.BackgroundColorChangers();
    if (!scales || scales->Count() == 0)
        return;
    for (int r = 0; r < Table.GetRowCount(); ++r)
        for (int c = 0; c < Table.GetColCount(); ++c) {
            TQXReportTableCellData* cell = Table.GetReportCells(r, c);
            visuals::TQXReportColorChangerItem* scale = cell ? cell->GetColorChanger() : nullptr;
            fw::TAlphaColor color = 0;
            folian::TQXOpacity opacity = 0;
            // If the scale gives no colour for the stored value, the cell keeps its own colour and
            // opacity.
            if (scale && scale->GetColor(cell->ColorValue, color, opacity)) {
                cell->SetColor(color);
                cell->SetOpacity(opacity);
            }
        }
}

} // namespace tabulon
