// Cross tabs: a block of template columns of a report table turned into columns made from data.
//
// The column tree is built first, from the levels' data queries or ranges before any rule runs, or from
// the records of the first rule in the automatic modes. The header is then laid out in the table from the
// root down: each node repeats its template columns once per value and fills the header cells with the
// value. The first rule's records then become the result rows, one per combination of key values, each
// record filling the data column that its level values choose; columns without a record are emptied and
// summary columns filled with aggregates over their group. Rows below the table's rules can then summarise
// the whole cross tab, one data column or one group at a time.
//
// Widths. W(L) is the width of level L's header cell in the template: the columns of one value of the
// level, its own summary columns included. A group of level L thus ends with W(L) - W(L + 1) summary
// columns. The offsets of each node's values are kept as prefix sums once the header is laid out, and
// each node's values are indexed, so that the column of a record is found without a search.

#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportCrossTab.h"
#include "report/generator/fmxQXReportGenerationSession.h"
#include "report/generator/fmxQXReportTable.h"
#include "report/generator/fmxQXReportTablePass.h"

#include "tables/fmxQXTable.Copy.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>

namespace tabulon {

namespace {

bool IsAutoMode(TQXColGenerationType type)
{
    return type == qxcgtAutoSeparate || type == qxcgtAutoGroup;
}

/// The kinds of field whose values can head a column.
bool IsColumnFieldType(TQXReportFieldType type)
{
    return type >= qxrftText && type <= qxrftMilliseconds;
}

/// The kinds that a level's data query may deliver.
bool IsDataQueryFieldType(TQXReportFieldType type)
{
    return type >= qxrftText && type <= qxrftTime;
}

/// Makes `column` current at value `index`. A node that shares its first sibling's children also makes
/// that sibling current: the shared nodes below name it as their parent.
void SetCurrentValueIndex(TQXCrossTabColumn& column, int index)
{
    column.CurrentValueIndex = index;
    column.GetChildrenSource()->CurrentValueIndex = index;
}

/// The data columns below `column`, counted up to `limit` + 1 (beyond that the count is only "too many").
/// Shared subtrees are counted once.
std::int64_t CountDataColumns(
    TQXCrossTabColumn& column, std::int64_t limit, std::unordered_map<const TQXCrossTabColumn*, std::int64_t>& counted)
{
    TQXCrossTabColumn* source = column.GetChildrenSource();
    if (!column.HasChildren())
        return std::int64_t(source->FieldValues.size());
    if (auto found = counted.find(source); found != counted.end())
        return found->second;
    std::int64_t count = 0;
    for (TQXCrossTabColumn* child : column.GetChildren()) {
        if (child)
            count += CountDataColumns(*child, limit, counted);
        if (count > limit)
            break;
    }
    counted.emplace(source, count);
    return count;
}

/// True when some node of the tree holds no value: such a tree cannot be laid out.
bool HasNodeWithoutValues(TQXCrossTabColumn& column)
{
    if (column.GetChildrenSource()->FieldValues.empty())
        return true;
    if (!column.HasChildren())
        return false;
    for (TQXCrossTabColumn* child : column.GetChildren())
        if (child && child->GetChildrenSource() == child && HasNodeWithoutValues(*child))
            return true;
    return false;
}

} // namespace

// ---- Levels and nodes

namespace {

const TQXCrossTab& CrossTabOf(const TQXReportTableItemInfo& table)
{
    return *table.GetCrossTabulation();
}

int LevelCount(const TQXReportTableItemInfo& table)
{
    const TQXCrossTab* crossTab = table.FindCrossTabulation();
    return crossTab ? crossTab->Levels()->Count() : 0;
}

TQXCrossTabLevel& LevelOf(const TQXReportTableItemInfo& table, int level)
{
    return *CrossTabOf(table).Levels()->Items(level);
}

/// W(level), read from the template, which the header layout has not changed yet; 1 where no cell starts.
int TemplateLevelWidth(const TQXReportTableItemInfo& table, int level)
{
    const TQXCrossTab& crossTab = CrossTabOf(table);
    const int row = crossTab.FirstRow + level;
    if (row < 0 || row >= table.GetRowCount() || crossTab.Column < 0 || crossTab.Column >= table.GetColCount())
        return 1;
    const folian::TQXTableCellData* cell = table.GetCells(row, crossTab.Column);
    return cell ? cell->FColSpan : 1;
}

/// A node of `level` below `parent`, with the summary columns that end a group of that level.
fw::Owned<TQXCrossTabColumn> MakeNode(const TQXReportTableItemInfo& table, int level, TQXCrossTabColumn* parent)
{
    auto node = fw::Make<TQXCrossTabColumn>();
    node->CrossTab = &LevelOf(table, level);
    node->Parent = parent;
    if (level > 0)
        node->SummaryColCount = std::max(TemplateLevelWidth(table, level - 1) - TemplateLevelWidth(table, level), 0);
    return node;
}

std::unique_ptr<TQXCrossTabColumn> MakeRoot(const TQXReportTableItemInfo& table)
{
    return std::unique_ptr<TQXCrossTabColumn>(MakeNode(table, 0, nullptr).release());
}

/// The data columns of the whole tree against the cross tab's limit, in every mode.
TQXProceed CheckTotalColumns(
    TCustomQXReportGenerator& generator, TQXReportTableItemInfo& table, TQXCrossTabColumn& root, bool& failed)
{
    const int limit = CrossTabOf(table).MaxColCount;
    std::unordered_map<const TQXCrossTabColumn*, std::int64_t> counted;
    if (CountDataColumns(root, limit, counted) <= limit)
        return qxGoOn;
    failed = true;
    return generator.ShowError(qxrgeCrossTabTooManyTotalColumns, &table, u"");
}

/// What the automatic modes read of a level in the first rule's records.
struct TAutoLevelField {
    TQXReportField Field;
    TQXReportFieldType Type = qxrftUnknown;
    TQXReportField Caption; ///< empty without captions
};

/// The level fields of the automatic modes; a missing or unusable one fails the cross tab.
TQXProceed LookUpAutoLevelFields(TCustomQXReportGenerator& generator, const TQXReportTableItemInfo& table,
    TQXReportQueryProcessor& queryProcessor, std::vector<TAutoLevelField>& fields, bool& failed)
{
    const int levelCount = LevelCount(table);
    fields.assign(std::size_t(levelCount), {});
    for (int l = 0; l < levelCount; ++l) {
        TQXCrossTabLevel& level = LevelOf(table, l);
        TAutoLevelField& info = fields[std::size_t(l)];
        info.Field = queryProcessor.GetField(level.FieldName);
        if (!info.Field) {
            failed = true;
            return generator.ShowError(qxrgeCrossTabUnknownField, &level, level.FieldName);
        }
        info.Type = queryProcessor.GetFieldType(info.Field);
        if (!IsColumnFieldType(info.Type)) {
            failed = true;
            return generator.ShowError(qxrgeFieldUnsupportedType, &level, level.FieldName);
        }
        if (!level.CaptionFieldName.empty())
            info.Caption = queryProcessor.GetField(level.CaptionFieldName);
    }
    return qxGoOn;
}

/// The level fields of the automatic modes and a new root for their tree; none when the cross tab failed.
TQXProceed StartAutoTree(TCustomQXReportGenerator& generator, const TQXReportTableItemInfo& table,
    TQXReportQueryProcessor& queryProcessor, std::vector<TAutoLevelField>& fields, bool& failed,
    std::unique_ptr<TQXCrossTabColumn>& root)
{
    const TQXProceed found = LookUpAutoLevelFields(generator, table, queryProcessor, fields, failed);
    if (found && !failed)
        root = MakeRoot(table);
    return found;
}

/// Where the record's value of a level belongs in `node`; `insertion` false when it is there already.
int FindOrPlaceAutoValue(TQXCrossTabColumn& node, const TAutoLevelField& field, const TQXCrossTabLevel& level,
    const fw::Variant& value, bool& insertion)
{
    if (level.SortType != qxrstNoSort)
        return node.GetValueInsertionIndex(field.Type, value, level.SortType, level.CaseSensitive, false, insertion);
    // Unsorted values keep their order of arrival; the node's index finds the ones met before.
    const int found = node.FindEqualValue(field.Type, value, level.CaseSensitive);
    insertion = found < 0;
    return insertion ? int(node.FieldValues.size()) : found;
}

void InsertAutoValue(TQXCrossTabColumn& node, int position, const TAutoLevelField& field,
    TQXReportQueryProcessor& queryProcessor, const fw::Variant& value)
{
    node.InsertValue(position, value, bool(field.Caption));
    if (field.Caption)
        node.FieldCaptions[std::size_t(position)] = queryProcessor.IsFieldEmpty(field.Caption)
            ? fw::UnicodeString()
            : queryProcessor.GetAsString(field.Caption);
}

/// The record's value of a level in `node`: found there (`inserted` false), inserted, or, when the node
/// is full, reported and dropped (`position` -1).
TQXProceed PlaceAutoValue(TCustomQXReportGenerator& generator, TQXCrossTabColumn& node, const TAutoLevelField& field,
    TQXCrossTabLevel& level, TQXReportQueryProcessor& queryProcessor, int& position, bool& inserted)
{
    const fw::Variant value = queryProcessor.GetAsVariant(field.Field, true);
    bool insertion = true;
    position = FindOrPlaceAutoValue(node, field, level, value, insertion);
    inserted = false;
    if (position < 0 || !insertion)
        return qxGoOn;
    if (int(node.FieldValues.size()) >= level.MaxColCount) {
        position = -1;
        return generator.ShowError(qxrgeCrossTabTooManyColumns, &level, u"");
    }
    InsertAutoValue(node, position, field, queryProcessor, value);
    inserted = true;
    return qxGoOn;
}

/// One child of `level` per value of `column`, each sharing the first one's lower levels; the first.
TQXCrossTabColumn& AddSharedChildren(const TQXReportTableItemInfo& table, TQXCrossTabColumn& column, int level)
{
    for (std::size_t i = 0; i < column.FieldValues.size(); ++i) {
        fw::Owned<TQXCrossTabColumn> child = MakeNode(table, level, &column);
        if (i > 0)
            child->ChildrenSource = column.Children()[0];
        column.Children().Add(std::move(child));
    }
    return *column.Children()[0];
}

/// Reads the records of the first rule's query from the first, then moves the query back to its first
/// record; `perRecord` answers whether to go on.
template <class PerRecord> TQXProceed ForEachRecord(TQXReportQueryProcessor& queryProcessor, PerRecord&& perRecord)
{
    const int count = queryProcessor.GetRecordCount();
    for (int recNo = 0; recNo < count; ++recNo) {
        if (!perRecord())
            return qxStop;
        if (!queryProcessor.MoveToNextRecord())
            break;
    }
    (void)queryProcessor.MoveToFirstRecord();
    return qxGoOn;
}

/// The table's first rule takes part: the cross tab's records come from it.
bool IsFirstRuleValid(const TQXRuleApplicationInfo* info)
{
    return info && !info->ValidRules.empty() && info->ValidRules[0];
}

} // namespace

// ---- Key and value fields

TQXProceed TCustomQXReportGenerator::GetKeyFieldIndexes(TQXRowGenerationRule& rule,
    TQXReportQueryProcessor& queryProcessor, TQXCrossTab& crossTab, TQXReportIntegerArray& indexes)
{
    TQXReportStringArray names = ExtractSubstrings(rule.KeyFieldNames, u';');
    indexes.assign(names.size(), -1);
    const int levelCount = crossTab.Levels()->Count();
    const int fieldCount = queryProcessor.GetFieldCount();
    for (std::size_t k = 0; k < names.size(); ++k) {
        const fw::UnicodeString name = fw::Trim(names[k]);
        if (name.empty())
            continue; // "a;b;" names two fields
        bool isLevelField = false;
        for (int l = 0; l < levelCount && !isLevelField; ++l)
            isLevelField = fw::SameText(name, (*crossTab.Levels()->Items(l)).FieldName);
        TQXProceed answer = qxGoOn;
        if (isLevelField) {
            answer = ShowError(qxrgeCrossTabKeyFieldInCrossTabColumn, &rule, name);
        } else {
            int found = -1;
            for (int i = 0; i < fieldCount && found < 0; ++i)
                if (fw::SameText(queryProcessor.GetFieldName(queryProcessor.GetField(i)), name))
                    found = i;
            if (found < 0)
                answer = ShowError(qxrgeFieldUnknown, &rule, name);
            else if (!IsColumnFieldType(queryProcessor.GetFieldType(queryProcessor.GetField(found))))
                answer = ShowError(qxrgeFieldUnsupportedType, &rule, name);
            else
                indexes[k] = found;
        }
        if (!answer)
            return qxStop;
    }
    std::erase(indexes, -1);
    return qxGoOn;
}

void TCustomQXReportGenerator::GetValueFieldNamesAndIndexes(TQXRowGenerationRule& rule,
    TQXReportQueryProcessor& queryProcessor, const TQXReportIntegerArray& keyFieldIndexes, TQXCrossTab& crossTab,
    TQXReportStringArray& names, TQXReportIntegerArray& indexes, std::vector<TQXReportFieldType>& fieldTypes)
{
    names.clear();
    indexes.clear();
    fieldTypes.clear();
    const int fieldCount = queryProcessor.GetFieldCount();
    const int levelCount = crossTab.Levels()->Count();
    const int slots = fieldCount - int(keyFieldIndexes.size()) - levelCount;
    if (slots < 1 || (!rule.AllowSummaryCols && !rule.AllowSummaryRows))
        return;
    for (int i = 0; i < fieldCount && int(names.size()) < slots; ++i) {
        const TQXReportField field = queryProcessor.GetField(i);
        const TQXReportFieldType type = queryProcessor.GetFieldType(field);
        if (type != qxrftInteger && type != qxrftFloat)
            continue;
        if (std::ranges::find(keyFieldIndexes, i) != keyFieldIndexes.end())
            continue;
        const fw::UnicodeString name = queryProcessor.GetFieldName(field);
        bool isLevelField = false;
        for (int l = 0; l < levelCount && !isLevelField; ++l)
            isLevelField = fw::SameText(name, (*crossTab.Levels()->Items(l)).FieldName);
        if (isLevelField)
            continue;
        names.push_back(name);
        indexes.push_back(i);
        fieldTypes.push_back(type);
    }
}

// ---- Building the tree from the levels' own sources

TQXProceed TQXReportTablePass::PrepareCrossTab()
{
    CrossTabRoot.reset();
    if (LevelCount(Table) == 0)
        return qxGoOn;
    TQXCrossTab& crossTab = *Table.GetCrossTabulation();
    if (!IsFirstRuleValid(Info)) {
        CrossTabFailed = true;
        return Generator.ShowError(qxrgeCrossTabNoRules, &Table, u"");
    }
    // Each level is one step deeper into the column tree.
    if (!crossTab.IsValid() || LevelCount(Table) > fw::MaxNestingDepth) {
        CrossTabFailed = true;
        return Generator.ShowError(qxrgeCrossTabInvalid, &Table, u"");
    }
    if (!crossTab.IsValidPosition()) {
        CrossTabFailed = true;
        return Generator.ShowError(qxrgeCrossTabInvalidPosition, &Table, u"");
    }
    if (IsAutoMode(crossTab.ColumnGenerationType))
        return qxGoOn;

    std::unique_ptr<TQXCrossTabColumn> root = MakeRoot(Table);
    TQXProceed result = qxGoOn;
    switch (crossTab.ColumnGenerationType) {
    case qxcgtDataQuerySeparate:
        result = DoPrepareCrossTabByDataQuerySeparate(*root, 0);
        break;
    case qxcgtDataQueryCascade: {
        TQXCrossTabColumn* saved = Session.CrossTab;
        fw::ScopeGuard restore([&] { Session.CrossTab = saved; });
        TQXCrossTabColumn* kept = root.get();
        result = DoPrepareCrossTabByDataQueryCascade(kept, 0);
        if (result && !kept && !CrossTabFailed) {
            root.reset();
            CrossTabFailed = true;
            result = Generator.ShowError(qxrgeCrossTabNoCrossTabColumns, &Table, u"");
        }
        break;
    }
    case qxcgtRange:
        result = DoPrepareCrossTabRange(*root, 0);
        break;
    default:
        break;
    }
    if (result && !CrossTabFailed && root)
        result = CheckTotalColumns(Generator, Table, *root, CrossTabFailed);
    if (result && !CrossTabFailed)
        CrossTabRoot = std::move(root);
    return result;
}

TQXProceed TQXReportTablePass::ExecuteCrossTabQuery(int levelIndex, TQXCrossTabColumn& column, bool& executed)
{
    executed = false;
    TQXCrossTabLevel& level = LevelOf(Table, levelIndex);
    TQXCrossTabLevel* related = &level;
    fw::UnicodeString dataQuery = level.DataQuery;
    if (!Generator.ProcessDataQuery(dataQuery, Session))
        return qxStop;
    fw::Owned<TQXReportQueryProcessor> query;
    if (!Generator.CreateQueryProcessor(dataQuery, Session, query))
        return qxStop;
    if (!query)
        return Generator.ShowError(qxrgeNoQueryProcessor, related, dataQuery);
    if (!query->Execute())
        return Generator.ShowError(qxrgeQueryExecution, related, dataQuery);

    const fw::UnicodeString& fieldName = level.DataQueryFieldName.empty() ? level.FieldName : level.DataQueryFieldName;
    const TQXReportField field = query->GetField(fieldName);
    if (!field)
        return Generator.ShowError(qxrgeCrossTabUnknownField, related, level.FieldName);
    TQXReportField captionField;
    if (!level.CaptionFieldName.empty()) {
        captionField = query->GetField(level.CaptionFieldName);
        if (!captionField && !Generator.ShowError(qxrgeCrossTabUnknownField, related, level.CaptionFieldName))
            return qxStop;
    }
    const TQXReportFieldType fieldType = query->GetFieldType(field);
    if (!IsDataQueryFieldType(fieldType))
        return Generator.ShowError(qxrgeFieldUnsupportedType, related, fieldName);

    // Each value once, in the order of its first record; no more of them than the level allows.
    column.FieldValues.clear();
    column.FieldCaptions.clear();
    column.ResetValueIndex();
    const int count = query->GetRecordCount();
    TQXCrossTabValueIndex kept(fieldType, level.CaseSensitive);
    for (int recNo = 0; recNo < count; ++recNo) {
        fw::Variant value = query->GetAsVariant(field, true);
        if (kept.FindEqual(column.FieldValues, value) < 0) {
            if (int(column.FieldValues.size()) >= level.MaxColCount) {
                if (!Generator.ShowError(qxrgeCrossTabTooManyColumns, related, u""))
                    return qxStop;
                break;
            }
            column.FieldValues.push_back(std::move(value));
            if (captionField)
                column.FieldCaptions.push_back(
                    query->IsFieldEmpty(captionField) ? fw::UnicodeString() : query->GetAsString(captionField));
        }
        if (!query->MoveToNextRecord())
            break;
    }
    column.FieldValues.shrink_to_fit();
    executed = true;
    return qxGoOn;
}

TQXProceed TQXReportTablePass::DoPrepareCrossTabByDataQuerySeparate(TQXCrossTabColumn& column, int level)
{
    bool executed = false;
    if (!ExecuteCrossTabQuery(level, column, executed))
        return qxStop;
    if (!executed) {
        // The level has no values; its columns cannot be laid out.
        CrossTabFailed = true;
        return qxGoOn;
    }
    if (column.FieldValues.empty()) {
        CrossTabFailed = true;
        return Generator.ShowError(qxrgeCrossTabNoCrossTabColumns, column.CrossTab, u"");
    }
    if (level + 1 >= LevelCount(Table))
        return qxGoOn;
    return DoPrepareCrossTabByDataQuerySeparate(AddSharedChildren(Table, column, level + 1), level + 1);
}

TQXProceed TQXReportTablePass::DoPrepareCrossTabByDataQueryCascade(TQXCrossTabColumn*& node, int level)
{
    TQXCrossTabColumn& column = *node;
    Session.CrossTab = &column;
    bool executed = false;
    if (!ExecuteCrossTabQuery(level, column, executed))
        return qxStop;
    if (!executed) {
        // A level whose query gave nothing to go by: the cross tab cannot be built.
        CrossTabFailed = true;
        return qxGoOn;
    }
    if (!column.FieldValues.empty() && level + 1 < LevelCount(Table)) {
        // From the last value to the first, so that each new child goes in front and stays child n.
        for (int n = int(column.FieldValues.size()) - 1; n >= 0; --n) {
            column.Children().Insert(0, MakeNode(Table, level + 1, &column));
            TQXCrossTabColumn* child = column.Children()[0];
            column.CurrentValueIndex = n;
            TQXProceed result = DoPrepareCrossTabByDataQueryCascade(child, level + 1);
            Session.CrossTab = &column;
            if (!result)
                return qxStop;
            if (CrossTabFailed)
                return qxGoOn;
            if (!child) {
                // No column below this value: the value goes with its child.
                column.Children().Delete(0);
                column.FieldValues.erase(column.FieldValues.begin() + n);
                if (std::size_t(n) < column.FieldCaptions.size())
                    column.FieldCaptions.erase(column.FieldCaptions.begin() + n);
                column.ResetValueIndex();
            }
        }
        column.CurrentValueIndex = 0;
    }
    if (column.FieldValues.empty())
        node = nullptr; // the caller frees it
    return qxGoOn;
}

TQXProceed TQXReportTablePass::DoPrepareCrossTabRange(TQXCrossTabColumn& column, int levelIndex)
{
    TQXCrossTabLevel& level = LevelOf(Table, levelIndex);
    TQXCrossTabLevel* related = &level;
    const TQXReportFieldType fieldType = TQXReportQueryProcessor::GetVariantType(level.MinValue);
    column.FieldValues.clear();
    column.ResetValueIndex();
    if (TQXReportQueryProcessor::AreEqualVariants(fieldType, level.MinValue, level.MaxValue, false)) {
        column.FieldValues.push_back(level.MinValue);
    } else if (level.MinValue.IsBoolean()) {
        column.FieldValues = {level.MinValue, level.MaxValue};
    } else {
        // The count in floating point, held against the level's limit before anything is made of it.
        const double min = level.MinValue.AsDouble();
        const double step = level.Step.AsDouble();
        const double count = std::floor((level.MaxValue.AsDouble() - min) / step + 0.00000001) + 1;
        if (!std::isfinite(count) || count < 1) {
            CrossTabFailed = true;
            return Generator.ShowError(qxrgeCrossTabNoCrossTabColumns, related, u"");
        }
        std::int64_t n = 0;
        if (count > double(level.MaxColCount)) {
            if (!Generator.ShowError(qxrgeCrossTabTooManyColumns, related, u""))
                return qxStop;
            n = std::max(level.MaxColCount, 0);
        } else {
            n = std::int64_t(count);
        }
        if (n == 0) {
            CrossTabFailed = true;
            return Generator.ShowError(qxrgeCrossTabNoCrossTabColumns, related, u"");
        }
        // Every value is a column at least: more than the cross tab may have are refused unmade.
        if (n > std::int64_t(CrossTabOf(Table).MaxColCount)) {
            CrossTabFailed = true;
            return Generator.ShowError(qxrgeCrossTabTooManyTotalColumns, &Table, u"");
        }
        const bool integral = level.MinValue.IsInteger() && level.Step.IsInteger();
        const std::int64_t intMin = integral ? level.MinValue.AsInt64() : 0;
        const std::int64_t intStep = integral ? level.Step.AsInt64() : 0;
        column.FieldValues.reserve(std::size_t(n));
        for (std::int64_t i = 0; i < n; ++i) {
            if (IsDateTimeFieldType(fieldType)) {
                column.FieldValues.emplace_back(fw::TDateTime(min + step * double(i)));
                continue;
            }
            std::int64_t product = 0;
            std::int64_t sum = 0;
            if (integral && !__builtin_mul_overflow(intStep, i, &product)
                && !__builtin_add_overflow(intMin, product, &sum))
                column.FieldValues.emplace_back(sum);
            else
                column.FieldValues.emplace_back(min + step * double(i));
        }
    }
    if (levelIndex + 1 >= LevelCount(Table))
        return qxGoOn;
    return DoPrepareCrossTabRange(AddSharedChildren(Table, column, levelIndex + 1), levelIndex + 1);
}

// ---- Building the tree from the first rule's records

TQXProceed TQXReportTablePass::PrepareCrossTabAuto(TQXReportQueryProcessor& queryProcessor)
{
    if (LevelCount(Table) == 0 || CrossTabFailed || !IsFirstRuleValid(Info))
        return qxGoOn;
    const TQXCrossTab& crossTab = CrossTabOf(Table);
    if (!IsAutoMode(crossTab.ColumnGenerationType))
        return qxGoOn;
    if (queryProcessor.GetRecordCount() == 0) {
        CrossTabFailed = true;
        return qxGoOn;
    }
    const int templateWidth = TemplateLevelWidth(Table, 0);
    TQXProceed result = crossTab.ColumnGenerationType == qxcgtAutoSeparate
        ? DoPrepareCrossTabAutoSeparate(queryProcessor)
        : DoPrepareCrossTabAutoGroup(queryProcessor);
    if (result && !CrossTabFailed && CrossTabRoot && HasNodeWithoutValues(*CrossTabRoot)) {
        CrossTabFailed = true;
        result = Generator.ShowError(qxrgeCrossTabNoCrossTabColumns, &Table, u"");
    }
    if (result && !CrossTabFailed && CrossTabRoot)
        result = CheckTotalColumns(Generator, Table, *CrossTabRoot, CrossTabFailed);
    if (CrossTabFailed && crossTab.Column >= 0 && crossTab.Column + templateWidth <= Table.GetColCount())
        Table.DeleteColsForGeneration(crossTab.Column, templateWidth);
    if (!result || CrossTabFailed)
        CrossTabRoot.reset();
    return result;
}

TQXProceed TQXReportTablePass::DoPrepareCrossTabAutoSeparate(TQXReportQueryProcessor& queryProcessor)
{
    std::vector<TAutoLevelField> fields;
    if (TQXProceed found = StartAutoTree(Generator, Table, queryProcessor, fields, CrossTabFailed, CrossTabRoot);
        !found || CrossTabFailed)
        return found;
    const int levelCount = int(fields.size());
    // A chain of one node per level.
    std::vector<TQXCrossTabColumn*> chain = {CrossTabRoot.get()};
    for (int l = 1; l < levelCount; ++l) {
        chain.back()->Children().Add(MakeNode(Table, l, chain.back()));
        chain.push_back(chain.back()->Children()[0]);
    }

    // Each level collects its values apart from the others; a value that finds its level full is dropped.
    const TQXProceed read = ForEachRecord(queryProcessor, [&] {
        for (int l = 0; l < levelCount; ++l) {
            int position = -1;
            bool inserted = false;
            if (!PlaceAutoValue(Generator, *chain[std::size_t(l)], fields[std::size_t(l)], LevelOf(Table, l),
                    queryProcessor, position, inserted))
                return false;
        }
        return true;
    });
    if (!read)
        return qxStop;

    (void)CrossTabSortByCaptions(*CrossTabRoot, false);
    // Every value of a level gets the columns of the level below: the chain's node, shared.
    for (int l = 0; l + 1 < levelCount; ++l) {
        TQXCrossTabColumn& node = *chain[std::size_t(l)];
        if (node.FieldValues.empty()) {
            CrossTabFailed = true;
            return Generator.ShowError(qxrgeCrossTabNoCrossTabColumns, node.CrossTab, u"");
        }
        TQXCrossTabColumn* chainChild = chain[std::size_t(l) + 1];
        for (std::size_t i = 1; i < node.FieldValues.size(); ++i) {
            fw::Owned<TQXCrossTabColumn> child = MakeNode(Table, l + 1, &node);
            child->ChildrenSource = chainChild;
            node.Children().Add(std::move(child));
        }
    }
    return qxGoOn;
}

TQXProceed TQXReportTablePass::DoPrepareCrossTabAutoGroup(TQXReportQueryProcessor& queryProcessor)
{
    std::vector<TAutoLevelField> fields;
    if (TQXProceed found = StartAutoTree(Generator, Table, queryProcessor, fields, CrossTabFailed, CrossTabRoot);
        !found || CrossTabFailed)
        return found;
    const int levelCount = int(fields.size());

    // Each value of a level has a group of its own below it, holding the values met with it.
    const TQXProceed read = ForEachRecord(queryProcessor, [&] {
        TQXCrossTabColumn* node = CrossTabRoot.get();
        for (int l = 0; l < levelCount; ++l) {
            int position = -1;
            bool inserted = false;
            if (!PlaceAutoValue(
                    Generator, *node, fields[std::size_t(l)], LevelOf(Table, l), queryProcessor, position, inserted))
                return false;
            if (position < 0 || l + 1 == levelCount)
                break; // a full level has no group for the value, nor for the record's lower values
            if (inserted)
                node->Children().Insert(position, MakeNode(Table, l + 1, node));
            node = node->Children()[position];
        }
        return true;
    });
    if (!read)
        return qxStop;
    (void)CrossTabSortByCaptions(*CrossTabRoot, true);
    return qxGoOn;
}

TQXProceed TQXReportTablePass::CrossTabSortByCaptions(TQXCrossTabColumn& column, bool sortChildren)
{
    if (const TQXCrossTabLevel* level = column.CrossTab;
        level && (level->SortType == qxrstCaptionsAscending || level->SortType == qxrstCaptionsDescending))
        column.SortByCaptions(sortChildren, level->SortType, level->CaseSensitive);
    if (column.HasChildren())
        for (TQXCrossTabColumn* child : column.GetChildren())
            if (child)
                (void)CrossTabSortByCaptions(*child, sortChildren);
    return qxGoOn;
}

// ---- The header

TQXProceed TQXReportTablePass::ApplyCrossTab(int row, int col, TQXCrossTabColumn* column)
{
    if (!column)
        return qxGoOn;
    const TQXCrossTab& crossTab = CrossTabOf(Table);
    TQXCrossTabColumn* source = column->GetChildrenSource();
    const int valueCount = int(source->FieldValues.size());
    const folian::TQXTableCellData* headerCell = Table.GetCells(row, col);
    const int width = headerCell ? headerCell->FColSpan : 1;
    DataColWidth = width;
    if (valueCount == 0) {
        // Trees without values are refused before; such a node leaves its columns as they are.
        column->TotalColCount = width;
        column->TotalDataCount = 0;
        column->ColOffsets.assign(1, 0);
        column->DataOffsets.assign(1, 0);
        return qxGoOn;
    }

    // The columns of the first value, all rows down, repeated for the others.
    const int added = (valueCount - 1) * width;
    std::optional<folian::TQXTableBlockCopy> block;
    if (valueCount > 1)
        block.emplace(Table, row, col, Table.GetRowCount() - row, width);
    CrossTabLastCol += added;
    if (added > 0) {
        Table.InsertColsForGeneration(col + width, added, col);
        CopyColStructure(row, col, width, valueCount - 1);
    }

    // Header cells of the levels above reach over the new columns.
    const folian::TQXTableRows& grid = *Table.Rows();
    for (int r = crossTab.FirstRow; r < row; ++r) {
        int mainRow = 0;
        int mainCol = 0;
        folian::TQXTableCellData* cell = grid.GetMainCell(r, col, mainRow, mainCol);
        const int span = valueCount * width + col - mainCol;
        if (cell && cell->FColSpan < span)
            (void)Table.MergeCellsForGeneration(mainRow, mainCol, span, cell->FRowSpan);
    }

    for (int i = 0; i < valueCount; ++i) {
        const int pos = col + i * width;
        if (i > 0 && block)
            block->PasteInto(Table, row, pos);
        Session.CrossTab = column;
        fw::ScopeGuard clear([&] { Session.CrossTab = nullptr; });
        SetCurrentValueIndex(*column, i);
        if (Table.GetCells(row, pos) && !ProcessCell(row, pos))
            return qxStop;
    }

    {
        Session.CrossTab = column->Parent;
        fw::ScopeGuard clear([&] { Session.CrossTab = nullptr; });
        const int summaryStart = col + valueCount * width;
        for (int c = summaryStart; c < summaryStart + source->SummaryColCount && c < Table.GetColCount(); ++c)
            if (Table.GetCells(row, c) && !ProcessCell(row, c))
                return qxStop;
    }

    // Cells above the cross tab that end where its template ends reach to its new end.
    if (row == crossTab.FirstRow && added > 0)
        for (int r = 0; r < row; ++r)
            for (int c = 0; c < Table.GetColCount(); ++c) {
                const folian::TQXTableCellData* cell = Table.GetCells(r, c);
                if (cell && c + cell->FColSpan - 1 == col + width - 1)
                    (void)Table.MergeCellsForGeneration(r, c, cell->FColSpan + added, cell->FRowSpan);
            }

    column->ColOffsets.assign(std::size_t(valueCount) + 1, 0);
    column->DataOffsets.assign(std::size_t(valueCount) + 1, 0);
    if (!column->HasChildren()) {
        column->TotalColCount = width * valueCount + source->SummaryColCount;
        column->TotalDataCount = valueCount;
        for (int i = 0; i <= valueCount; ++i) {
            column->ColOffsets[std::size_t(i)] = i * width;
            column->DataOffsets[std::size_t(i)] = i;
        }
        return qxGoOn;
    }
    column->TotalColCount = column->SummaryColCount;
    column->TotalDataCount = 0;
    TQXCrossTabColumns& children = column->GetChildren();
    const int childCount = std::min(valueCount, children.Count());
    // From the last value to the first, so that the columns of the values before stay where they were.
    for (int i = childCount - 1; i >= 0; --i) {
        SetCurrentValueIndex(*column, i);
        TQXCrossTabColumn* child = children[i];
        if (!ApplyCrossTab(row + 1, col + i * width, child))
            return qxStop;
        column->TotalColCount += child->TotalColCount;
        column->TotalDataCount += child->TotalDataCount;
    }
    for (int i = 0; i < valueCount; ++i) {
        const TQXCrossTabColumn* child = i < childCount ? children[i] : nullptr;
        column->ColOffsets[std::size_t(i) + 1]
            = column->ColOffsets[std::size_t(i)] + (child ? child->TotalColCount : width);
        column->DataOffsets[std::size_t(i) + 1]
            = column->DataOffsets[std::size_t(i)] + (child ? child->TotalDataCount : 0);
    }
    return qxGoOn;
}

void TQXReportTablePass::CopyColStructure(int row, int col, int colCount, int count)
{
    if (colCount == 1)
        return;
    for (int r = row; r < Table.GetRowCount(); ++r)
        for (int j = 0; j < colCount; ++j) {
            const folian::TQXTableCellData* cell = Table.GetCells(r, col + j);
            if (!cell || cell->FColSpan <= 1)
                continue;
            const int colSpan = cell->FColSpan;
            const int rowSpan = cell->FRowSpan;
            for (int k = 1; k <= count; ++k)
                (void)Table.MergeCellsForGeneration(r, col + j + colCount * k, colSpan, rowSpan);
        }
}

// ---- Result rows

TQXProceed TQXReportTablePass::GetCrossTabDataCol(TQXReportQueryProcessor& queryProcessor, int& col, int& dataIndex)
{
    const TQXCrossTab& crossTab = CrossTabOf(Table);
    col = crossTab.Column;
    dataIndex = 0;
    TQXCrossTabColumn* node = CrossTabRoot.get();
    for (int l = 0; l < LevelCount(Table) && node; ++l) {
        TQXCrossTabLevel& level = LevelOf(Table, l);
        const TQXReportField field = queryProcessor.GetField(level.FieldName);
        if (!field) {
            col = -1;
            return Generator.ShowError(qxrgeCrossTabUnknownField, &level, level.FieldName);
        }
        const int index = node->GetChildrenSource()->FindValue(queryProcessor, field, level.CaseSensitive);
        if (index < 0 || std::size_t(index) + 1 >= node->ColOffsets.size()) {
            col = -1;
            return qxGoOn;
        }
        col += node->ColOffsets[std::size_t(index)];
        dataIndex += node->DataOffsets[std::size_t(index)];
        node = node->HasChildren() && index < node->GetChildren().Count() ? node->GetChildren()[index] : nullptr;
    }
    return qxGoOn;
}

TQXProceed TQXReportTablePass::ApplyRowGenerationRule_CrossTab(TQXRowGenerationRule& rule, int row, int& rowCount)
{
    rowCount = 1; // the template block, unchanged, until rows are made
    TQXReportQueryProcessor& query = *QueryProcessor;
    if (!Generator.GetKeyFieldIndexes(rule, query, *Table.GetCrossTabulation(), KeyFieldIndexes))
        return qxStop;
    TQXReportGenerationSessionItem& item = *Session.Items(Session.Count() - 1);
    item.CrossTabRows = fw::Make<TQXCrossTabRowList>();
    CrossTabRows = item.CrossTabRows.get();
    CrossTabValues = std::make_shared<TQXCrossTabValues>();
    item.CrossTabValues = CrossTabValues;
    item.CrossTabValuesIfc = CrossTabValues.get();
    TQXCrossTabValues& values = *item.CrossTabValues;
    Generator.GetValueFieldNamesAndIndexes(rule, query, KeyFieldIndexes, *Table.GetCrossTabulation(), values.FieldNames,
        values.FieldIndexes, values.FieldTypes);

    int count = query.GetRecordCount();
    if (count == QXUnknownRecordCount) {
        if (!query.ForceRecordCount() || query.GetRecordCount() == QXUnknownRecordCount)
            return Generator.ShowError(qxrgeRecordCountIsRequired, &query, u"");
        count = query.GetRecordCount();
    }
    values.AllocateValuesArray(count);
    std::int64_t total = count;
    const int level = Level();
    if (!Generator.ShowDataQueryProgress(&rule, nullptr, qxrpsApplying, level, 0))
        return qxStop;

    const TQXCrossTab& crossTab = CrossTabOf(Table);
    const int blockRows = rule.RowCount;
    folian::TQXTableBlockCopy block(Table, row, 0, blockRows, Table.GetColCount());
    TQXCrossTabRowList& rows = *CrossTabRows;
    int lastPercent = 0;
    int counter = 0;
    auto fail = [&] {
        rowCount = std::max(rows.Count(), 1);
        return qxStop;
    };

    // Pass 1: each record fills its data column in the row of its keys.
    int recNo = 0;
    for (; recNo < count; ++recNo) {
        item.RecNo = recNo;
        int rowIndex = rows.GetIndexOfRecord(KeyFieldIndexes, query, rule.CaseSensitive);
        int col = -1;
        int dataIndex = 0;
        if (!GetCrossTabDataCol(query, col, dataIndex))
            return fail();
        if (col < 0 || dataIndex >= CrossTabRoot->TotalDataCount) {
            if (!Generator.ShowError(qxrgeCrossTabRecordDoesNotMatch, &Session, u""))
                return fail();
        } else {
            if (rowIndex < 0) {
                if (rows.Count() > 0) {
                    const int at = row + rows.Count() * blockRows;
                    Table.InsertRowsForGeneration(at, blockRows);
                    block.PasteInto(Table, at, 0);
                }
                rowIndex = rows.Count();
                rows.AddItem(KeyFieldIndexes, query, CrossTabRoot->TotalDataCount, recNo);
                ++total;
            }
            TQXReportIntegerArray& map = rows.GetItem(rowIndex)->CrossTabRecordMap;
            if (map[std::size_t(dataIndex)] == -1) {
                map[std::size_t(dataIndex)] = recNo;
                values.FillRecord(query, recNo);
                if (Generator.OnProcessRecord)
                    Generator.OnProcessRecord(&Generator, DataQuery, &rule, nullptr, &Session, recNo, &query);
                const int blockRow = row + rowIndex * blockRows;
                for (int r = 0; r < blockRows; ++r)
                    for (int c = 0; c < DataColWidth; ++c)
                        if (!ProcessCell(blockRow + r, col + c))
                            return fail();
                if (!Step(&rule, nullptr, level, lastPercent, counter, recNo, total, true))
                    return fail();
            } else if (!Generator.ShowError(qxrgeCrossTabDuplicateRecords, &query, u"")) {
                return fail();
            }
        }
        if (!query.MoveToNextRecord())
            break;
    }

    (void)query.MoveToFirstRecord();
    values.Rows = &rows;

    // Pass 2: per row, the columns around the cross tab from its first record, the empty data columns and
    // the summary columns.
    int standsOn = 0;
    for (int r = 0; r < rows.Count(); ++r) {
        TQXCrossTabRowInfo& info = *rows.GetItem(r);
        values.RangeStart = 0;
        values.RangeEnd = CrossTabRoot->TotalDataCount - 1;
        if (info.FirstRecord > standsOn) {
            (void)query.MoveBy(std::uint32_t(info.FirstRecord - standsOn));
            standsOn = info.FirstRecord;
        }
        item.RecNo = info.FirstRecord;
        if (Generator.OnProcessRecord)
            Generator.OnProcessRecord(&Generator, DataQuery, &rule, nullptr, &Session, info.FirstRecord, &query);
        values.RowIndex = r;
        const int blockRow = row + r * blockRows;
        for (int rr = 0; rr < blockRows; ++rr) {
            for (int c = 0; c < CrossTabFirstCol; ++c)
                if (!ProcessCell(blockRow + rr, c))
                    return fail();
            for (int c = CrossTabLastCol + 1; c < Table.GetColCount(); ++c)
                if (!ProcessCell(blockRow + rr, c))
                    return fail();
        }
        int col = crossTab.Column;
        int dataIndex = 0;
        if (!CrossTabClearCellsAndFillSummaries(rule, info, *CrossTabRoot, blockRow, 0, col, dataIndex, values))
            return fail();
        if (!Step(&rule, nullptr, level, lastPercent, counter, ++recNo, total, true))
            return fail();
    }

    if (lastPercent < 100 && !Generator.ShowDataQueryProgress(&rule, nullptr, qxrpsApplying, level, 100))
        return fail();
    lastPercent = std::max(lastPercent, 100);
    values.RowIndex = -1;
    values.RangeStart = 0;
    values.RangeEnd = -1;
    if (rows.Count() > 1 && !Session.IsNestedInTable())
        Table.AfterLoadingEx(folian::qxlfQXF, row + blockRows, (rows.Count() - 1) * blockRows);
    if (rows.Count() == 0)
        Table.DeleteRowsForGeneration(row, blockRows);
    const TQXProceed result = Generator.ShowDataQueryProgress(&rule, nullptr, qxrpsFinished, level, lastPercent);
    rowCount = rows.Count();
    if (Generator.OnRuleFinished)
        Generator.OnRuleFinished(&Generator, DataQuery, &rule, &Session, row, blockRows * rows.Count(), &query);
    return result;
}

TQXProceed TQXReportTablePass::CrossTabClearCellsAndFillSummaries(TQXRowGenerationRule& rule,
    TQXCrossTabRowInfo& rowInfo, TQXCrossTabColumn& column, int row, int depth, int& col, int& dataIndex,
    TQXCrossTabValues& values)
{
    const int start = dataIndex;
    TQXCrossTabColumn* source = column.GetChildrenSource();
    const int valueCount = int(source->FieldValues.size());
    const bool hasChildren = column.HasChildren();
    for (int i = 0; i < valueCount; ++i) {
        if (hasChildren) {
            if (i >= column.GetChildren().Count())
                break;
            if (!CrossTabClearCellsAndFillSummaries(
                    rule, rowInfo, *column.GetChildren()[i], row, depth + 1, col, dataIndex, values))
                return qxStop;
            continue;
        }
        if (rowInfo.CrossTabRecordMap[std::size_t(dataIndex)] < 0)
            for (int r = 0; r < rule.RowCount; ++r)
                for (int c = 0; c < DataColWidth; ++c)
                    ClearCell(row + r, col + c);
        col += column.ColOffsets[std::size_t(i) + 1] - column.ColOffsets[std::size_t(i)];
        ++dataIndex;
    }
    const int summaryCount = source->SummaryColCount;
    if (summaryCount <= 0)
        return qxGoOn;
    bool empty = column.CrossTab && column.CrossTab->ClearEmptySummaryCols;
    for (int d = start; d < dataIndex && empty; ++d)
        empty = rowInfo.CrossTabRecordMap[std::size_t(d)] < 0;
    values.RangeStart = start;
    values.RangeEnd = dataIndex - 1;
    for (int r = 0; r < rule.RowCount; ++r)
        for (int c = 0; c < summaryCount; ++c) {
            if (empty)
                ClearCell(row + r, col + c);
            else if (!ProcessCell(row + r, col + c))
                return qxStop;
        }
    col += summaryCount;
    return qxGoOn;
}

void TQXReportTablePass::ClearCell(int row, int col)
{
    if (row < 0 || row >= Table.GetRowCount() || col < 0 || col >= Table.GetColCount())
        return;
    TQXReportTableCellData* cell = Table.GetReportCells(row, col);
    if (!cell)
        return;
    // The styles of what the cell holds, read before it goes.
    const int styleNo = cell->GetFirstTextStyleNo(false);
    const int paraNo = cell->GetFirstParaStyleNo();
    cell->Clear();
    cell->AddNL(CrossTabOf(Table).TextForEmptyCells, styleNo, paraNo);
    if (visuals::TQXReportCustomValueVisualizer* visualizer = cell->GetVisualizer(-1)) {
        cell->Value = 0;
        visualizer->ProcessValue(0);
    }
    if (visuals::TQXReportColorChangerItem* scale = cell->GetColorChanger()) {
        cell->ColorValue = 0;
        scale->ProcessValue(0);
    }
}

// ---- Summary rows below the cross tab

void TQXReportTablePass::SetSessionColRange(int first, int last)
{
    for (int i = Session.Count() - 1, n = 0; i >= 0 && n < FinishedItemCount; --i, ++n)
        if (TQXCrossTabValues* values = Session.Items(i)->CrossTabValues.get()) {
            values->RangeStart = first;
            values->RangeEnd = last;
        }
}

TQXProceed TQXReportTablePass::FillSummaryColumnsInTheRestOfRows(
    TQXCrossTabColumn& column, int row, int depth, int& col, int& dataIndex)
{
    const int start = dataIndex;
    TQXCrossTabColumn* source = column.GetChildrenSource();
    const int valueCount = int(source->FieldValues.size());
    const bool hasChildren = column.HasChildren();
    for (int i = 0; i < valueCount; ++i) {
        if (hasChildren) {
            if (i >= column.GetChildren().Count())
                break;
            if (!FillSummaryColumnsInTheRestOfRows(*column.GetChildren()[i], row, depth + 1, col, dataIndex))
                return qxStop;
            continue;
        }
        SetSessionColRange(dataIndex, dataIndex);
        for (int c = 0; c < DataColWidth; ++c)
            if (col + c < Table.GetColCount() && !ProcessCell(row, col + c))
                return qxStop;
        col += column.ColOffsets[std::size_t(i) + 1] - column.ColOffsets[std::size_t(i)];
        ++dataIndex;
    }
    if (source->SummaryColCount <= 0)
        return qxGoOn;
    SetSessionColRange(start, dataIndex - 1);
    for (int c = 0; c < source->SummaryColCount; ++c)
        if (col + c < Table.GetColCount() && !ProcessCell(row, col + c))
            return qxStop;
    col += source->SummaryColCount;
    return qxGoOn;
}

TQXProceed TQXReportTablePass::ProcessCrossTabRestOfRow(int row)
{
    if (!CrossTabRoot)
        return qxGoOn;
    if (row > CrossTabLastRow) {
        int col = CrossTabOf(Table).Column;
        int dataIndex = 0;
        if (!FillSummaryColumnsInTheRestOfRows(*CrossTabRoot, row, 0, col, dataIndex))
            return qxStop;
        SetSessionColRange(0, CrossTabRoot->TotalDataCount - 1);
        for (int c = 0; c < CrossTabFirstCol; ++c)
            if (!ProcessCell(row, c))
                return qxStop;
        for (int c = CrossTabLastCol + 1; c < Table.GetColCount(); ++c)
            if (!ProcessCell(row, c))
                return qxStop;
        return qxGoOn;
    }
    SetSessionColRange(0, -1);
    const bool inHeaderRows = row >= CrossTabFirstRow && row <= CrossTabLastRow;
    for (int c = 0; c < Table.GetColCount(); ++c) {
        if (inHeaderRows && c >= CrossTabFirstCol && c <= CrossTabLastCol)
            continue;
        if (Table.GetCells(row, c) && !ProcessCell(row, c))
            return qxStop;
    }
    return qxGoOn;
}

} // namespace tabulon
