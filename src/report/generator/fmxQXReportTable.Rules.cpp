// Rules, sub-rules and the cross-tab definition: their properties, copying and validity tests. The tests
// answer false and never raise; every number is held against the table before a cell is looked at.

#include "report/generator/fmxQXReportTable.h"

#include "report/data/fmxQXReportDataProvider.h"

#include "framework/streaming/fwFiler.h"
#include "framework/streaming/fwProperties.h"

#include <algorithm>

namespace tabulon {

using folian::TQXStringList;
using folian::TQXTableCellData;

namespace {

/// The band [first, first + count) of two rules, in 64 bits.
bool BandsIntersect(std::int64_t first1, std::int64_t count1, std::int64_t first2, std::int64_t count2)
{
    // Half-open bands that only touch do not meet: rows 2 to 4 (first 2, count 3) against row 5
    // (first 5, count 1) give 2 < 6 but not 5 < 5, so the answer is false. The 64-bit parameters
    // keep first + count from wrapping when the stored ints are huge.
    return first1 < first2 + count2 && first2 < first1 + count1;
}

} // namespace

// --- Custom rules

TQXRowGenerationCustomRule::TQXRowGenerationCustomRule(fw::TCollection* collection)
    : fw::TCollectionItem(collection), FSubRules(fw::Make<TQXRowGenerationNestedRules>(this))
{
}

TQXRowGenerationCustomRule::~TQXRowGenerationCustomRule() = default;

void TQXRowGenerationCustomRule::Publish(fw::Properties<TQXRowGenerationCustomRule>& table)
{
    using T = TQXRowGenerationCustomRule;
    // Marked as not stored, because DefineProperties puts the same colour in the stream under the
    // name HighlightColor.
    table.Add("HighlightAlphaColor", &T::HighlightColor).Stored(false);
    table.Add("FirstRow", &T::FirstRow).Default(0);
    table.Add("RowCount", &T::RowCount).Default(1);
    table.Add("DataQuery", &T::DataQuery);
    table.Add("Name", &T::Name);
    table.Add("SubRules", &T::SubRules, &T::SetSubRules);
}

void TQXRowGenerationCustomRule::DefineProperties(fw::TFiler& filer)
{
    fw::TCollectionItem::DefineProperties(filer);
    visuals::DefineColorProperties(filer, {{"HighlightColor", &HighlightColor, DefaultHighlightColor}});
}

// Copies the contents and keeps the collection object, so pointers to FSubRules stay good. Null
// empties the list, and handing the rule its own collection changes nothing.
void TQXRowGenerationCustomRule::SetSubRules(const TQXRowGenerationNestedRules* value)
{
    if (value == FSubRules.get())
        return;
    if (value)
        FSubRules->Assign(value);
    else
        FSubRules->Clear();
}

// Copies what both kinds of rule share. The derived versions copy their own fields and then come
// here with the same source, so assigning a rule of the other kind still carries over query, name,
// band, colour and sub-rules. A source that is no rule at all, null included, is left to the base
// class.
void TQXRowGenerationCustomRule::Assign(const fw::TPersistent* source)
{
    const auto* rule = dynamic_cast<const TQXRowGenerationCustomRule*>(source);
    if (!rule) {
        fw::TCollectionItem::Assign(source);
        return;
    }
    DataQuery = rule->DataQuery;
    Name = rule->Name;
    FirstRow = rule->FirstRow;
    RowCount = rule->RowCount;
    HighlightColor = rule->HighlightColor;
    // The sub-rules are replaced as a whole, not merged with those already here.
    SetSubRules(rule->SubRules());
}

// Compares FirstRow as stored. A sub-rule counts its rows from the start of its parent's band, so
// the answer has meaning only between rules of the same collection.
bool TQXRowGenerationCustomRule::Overlaps(const TQXRowGenerationCustomRule& other) const
{
    return BandsIntersect(FirstRow, RowCount, other.FirstRow, other.RowCount);
}

// A rule outside a collection has no siblings and overlaps nothing. The validity tests in this
// file do not call this, so a caller that cares about overlapping top-level rules has to ask
// separately.
bool TQXRowGenerationCustomRule::OverlapSiblings() const
{
    const fw::TCollection* siblings = Collection();
    if (!siblings)
        return false;
    for (int i = 0; i < siblings->Count(); ++i) {
        // The cast needs no check because both rule collections are built with an item class that
        // descends from TQXRowGenerationCustomRule.
        const auto* other = static_cast<const TQXRowGenerationCustomRule*>(siblings->Items(i));
        if (other != this && Overlaps(*other))
            return true;
    }
    return false;
}

// Walks the tree depth first and stops at the first failure. It says nothing about this rule
// itself, whose own IsValid has to be asked as well. A rule without sub-rules passes.
bool TQXRowGenerationCustomRule::AreSubRulesValid()
{
    const TQXRowGenerationNestedRules& subRules = *FSubRules;
    for (int i = 0; i < subRules.Count(); ++i) {
        TQXRowGenerationNestedRule* rule = subRules.Items(i);
        if (!rule->IsValid() || !rule->AreSubRulesValid())
            return false;
        // Comparing only with the earlier sub-rules meets each pair once, since Overlaps is
        // symmetric.
        for (int j = 0; j < i; ++j)
            if (rule->Overlaps(*subRules.Items(j)))
                return false;
    }
    return true;
}

// --- Top-level rules

TQXRowGenerationRule::~TQXRowGenerationRule() = default;

void TQXRowGenerationRule::Publish(fw::Properties<TQXRowGenerationRule>& table)
{
    using T = TQXRowGenerationRule;
    table.Add("KeyFieldNames", &T::KeyFieldNames);
    table.Add("CaseSensitive", &T::CaseSensitive).Default(false);
    table.Add("AllowSummaryCols", &T::AllowSummaryCols).Default(true);
    table.Add("AllowSummaryRows", &T::AllowSummaryRows).Default(true);
    table.Add("CopyFirstCol", &T::CopyFirstCol).Default(0);
    table.Add("CopyColCount", &T::CopyColCount).Default(0);
    table.Add("CopySpacingColCount", &T::CopySpacingColCount).Default(0);
    table.Add("CopyMaxCount", &T::CopyMaxCount).Default(0);
    // Each script is streamed when it has lines; reading one makes it.
    table.Add("Script_OnStart", &T::GetScriptNoCreate, &T::SetScript, qxrsOnStart);
    table.Add("Script_OnEnd", &T::GetScriptNoCreate, &T::SetScript, qxrsOnEnd);
    table.Add("Script_BeforeRecord", &T::GetScriptNoCreate, &T::SetScript, qxrsBeforeRecord);
    table.Add("Script_AfterRecord", &T::GetScriptNoCreate, &T::SetScript, qxrsAfterRecord);
    table.Add("Essential", &T::Essential).Default(false);
}

// Makes the list on first use, so merely looking at a script through this method leaves an empty
// list behind. Streaming reads through GetScriptNoCreate instead.
TQXStringList* TQXRowGenerationRule::GetScript(TQXReportScript index)
{
    auto& script = FScripts[index];
    if (!script)
        script = fw::Make<TQXStringList>();
    return script.get();
}

void TQXRowGenerationRule::SetScript(TQXReportScript index, const TQXStringList* lines)
{
    // The slot itself is handed over rather than the list in it, because the script may not have
    // been made yet.
    AssignSL(FScripts[index], lines);
}

// The fields of a top-level rule are copied only from another top-level rule. The inherited call
// comes last and runs for every source, so the shared fields are taken from a sub-rule too.
void TQXRowGenerationRule::Assign(const fw::TPersistent* source)
{
    if (const auto* rule = dynamic_cast<const TQXRowGenerationRule*>(source)) {
        KeyFieldNames = rule->KeyFieldNames;
        AllowSummaryCols = rule->AllowSummaryCols;
        AllowSummaryRows = rule->AllowSummaryRows;
        CaseSensitive = rule->CaseSensitive;
        CopyFirstCol = rule->CopyFirstCol;
        CopyColCount = rule->CopyColCount;
        CopySpacingColCount = rule->CopySpacingColCount;
        CopyMaxCount = rule->CopyMaxCount;
        // A script the source never made arrives here as null.
        for (std::size_t i = 0; i < FScripts.size(); ++i)
            AssignSL(FScripts[i], rule->FScripts[i].get());
        Essential = rule->Essential;
    }
    TQXRowGenerationCustomRule::Assign(source);
}

// The table is reached through the owning collection. A rule that is in no collection of this kind
// has no table, and its position test then fails.
TQXReportTableItemInfo* TQXRowGenerationRule::GetTable() const
{
    const auto* rules = dynamic_cast<const TQXRowGenerationRules*>(Collection());
    return rules ? rules->Table() : nullptr;
}

// The number of blocks that fit side by side, the original one included, or 0 when nothing is
// repeated. With 12 columns, CopyFirstCol 2, CopyColCount 2 and CopySpacingColCount 1, the width
// is 3 and (12 - 2) / 3 gives 3 blocks. The spacing after the last block has to fit as well.
int TQXRowGenerationRule::GetCopyCount() const
{
    const std::int64_t width = std::int64_t(CopyColCount) + CopySpacingColCount;
    const TQXReportTableItemInfo* table = GetTable();
    // Also keeps the division below from meeting a zero width.
    if (width <= 0 || !table)
        return 0;
    std::int64_t n = (std::int64_t(table->GetColCount()) - CopyFirstCol) / width;
    // A limit of zero or less means no limit. With room for 3 blocks, a limit of 2 gives 2.
    if (CopyMaxCount > 0 && n > CopyMaxCount)
        n = CopyMaxCount;
    // One block is just the original, so it counts as no copying.
    if (n == 1 || n < 0)
        return 0;
    // A stored first column far left of the table gives more copies than an int holds.
    return int(std::min<std::int64_t>(n, INT32_MAX));
}

bool TQXRowGenerationRule::IsValidPosition()
{
    TQXReportTableItemInfo* table = GetTable();
    if (FirstRow < 0 || RowCount <= 0 || !table)
        return false;
    // Worked out in 64 bits and held against the row count first; only then does it fit the int
    // that the split test takes.
    const std::int64_t last = std::int64_t(FirstRow) + RowCount - 1;
    if (last >= table->GetRowCount())
        return false;
    // The table must be divisible along the upper and the lower edge of the band, otherwise
    // repeating the band would cut through a cell.
    return table->CanSplitAboveRow(FirstRow, 0, -1) && table->CanSplitBelowRow(int(last), 0, -1);
}

// Tests that the columns of the block can be repeated to the right within the rule's rows. The
// position is tested first, because the row arithmetic and the cell look-ups further down rely on
// a band that lies inside the table.
bool TQXRowGenerationRule::IsValidColCopy()
{
    if (CopyColCount == 0)
        return true;
    TQXReportTableItemInfo* table = GetTable();
    if (!table || !IsValidPosition())
        return false;
    const int colCount = table->GetColCount();
    if (CopyColCount < 0 || CopyFirstCol < 0 || CopySpacingColCount < 0
        || std::int64_t(CopyFirstCol) + CopyColCount > colCount)
        return false;
    // Fewer than two blocks means there is no room for a copy. Passing this also bounds the width:
    // two widths fit in the column count, so the int sums and products below cannot overflow.
    const int copies = GetCopyCount();
    if (copies < 2)
        return false;
    const int lastRow = FirstRow + RowCount - 1;
    if (!table->CanSplitToTheLeftFromCol(CopyFirstCol, FirstRow, lastRow)
        || !table->CanSplitToTheRightFromCol(CopyFirstCol + CopyColCount - 1, FirstRow, lastRow))
        return false;
    // Each copy must have the block's shape. The copies fit: copies × width ≤ column count − CopyFirstCol.
    const int width = CopyColCount + CopySpacingColCount;
    // Block 0 is the original, so the comparison starts at 1. With CopyFirstCol 2 and a width of
    // 3, the column for k = 2 and j = 1 is 2 * 3 + 2 + 1 = 9, which is held against column 3. The
    // spacing columns are not compared.
    for (int k = 1; k < copies; ++k)
        for (int j = 0; j < CopyColCount; ++j)
            for (int r = FirstRow; r <= lastRow; ++r) {
                const TQXTableCellData* source = table->GetCells(r, CopyFirstCol + j);
                const TQXTableCellData* copy = table->GetCells(r, k * width + CopyFirstCol + j);
                // Where the original has no cell, the copy must have none either.
                if (!source != !copy)
                    return false;
                if (source && (source->FColSpan != copy->FColSpan || source->FRowSpan != copy->FRowSpan))
                    return false;
            }
    return true;
}

// The query and the position are always required. The column-copy test matters only when columns
// are to be copied and the table's cross-tab has no levels.
bool TQXRowGenerationRule::IsValid()
{
    if (DataQuery.empty() || !IsValidPosition())
        return false;
    if (CopyColCount <= 0)
        return true;
    // GetTable cannot be null here, as IsValidPosition has already refused a rule without a table.
    if (GetTable()->GetCrossTabulation()->Levels()->Count() > 0)
        return true;
    return IsValidColCopy();
}

// --- Sub-rules

void TQXRowGenerationNestedRule::Publish(fw::Properties<TQXRowGenerationNestedRule>& table)
{
    using T = TQXRowGenerationNestedRule;
    table.Add("SkipLeftColCount", &T::SkipLeftColCount).Default(0);
    table.Add("SkipRightColCount", &T::SkipRightColCount).Default(0);
    table.Add("MergeWithPrevious", &T::MergeWithPrevious).Default(false);
}

// As with top-level rules, the fields specific to sub-rules need a source of the same kind, and
// the inherited call copies the rest from either kind.
void TQXRowGenerationNestedRule::Assign(const fw::TPersistent* source)
{
    if (const auto* rule = dynamic_cast<const TQXRowGenerationNestedRule*>(source)) {
        SkipLeftColCount = rule->SkipLeftColCount;
        SkipRightColCount = rule->SkipRightColCount;
        MergeWithPrevious = rule->MergeWithPrevious;
    }
    TQXRowGenerationCustomRule::Assign(source);
}

// Climbs through the collection to the parent rule and asks that one, level by level, until a
// top-level rule answers from its own collection. A break anywhere in the chain gives null.
TQXReportTableItemInfo* TQXRowGenerationNestedRule::GetTable() const
{
    const auto* rules = dynamic_cast<const TQXRowGenerationNestedRules*>(Collection());
    return rules ? rules->GetTable() : nullptr;
}

TQXRowGenerationCustomRule* TQXRowGenerationNestedRule::GetParentRule() const
{
    const auto* rules = dynamic_cast<const TQXRowGenerationNestedRules*>(Collection());
    return rules ? rules->ParentRule() : nullptr;
}

// Adds this rule's offsets to its parent's position, so nested levels accumulate. Under a parent
// at row 4 with a left skip of 1, a sub-rule with FirstRow 2 and SkipLeftColCount 3 starts at row
// 6 with a left skip of 4.
TQXRulePosition TQXRowGenerationNestedRule::GetPositionInTable() const
{
    TQXRulePosition position;
    if (const TQXRowGenerationCustomRule* parent = GetParentRule())
        position = parent->GetPositionInTable();
    // Stored numbers may be anything; the sums saturate instead of wrapping.
    auto add = [](int a, int b) { return int(std::clamp<std::int64_t>(std::int64_t(a) + b, INT32_MIN, INT32_MAX)); };
    position.FirstRow = add(position.FirstRow, FirstRow);
    position.LeftSkip = add(position.LeftSkip, SkipLeftColCount);
    position.RightSkip = add(position.RightSkip, SkipRightColCount);
    return position;
}

// First the stored numbers, then the fit within the parent's rows, then the resulting rectangle
// against the table, and last the cell structure. The split tests come at the end because they
// need coordinates that have passed the range checks.
bool TQXRowGenerationNestedRule::IsValidPosition()
{
    const TQXRowGenerationCustomRule* parent = GetParentRule();
    TQXReportTableItemInfo* table = GetTable();
    if (!parent || !table)
        return false;
    if (FirstRow < 0 || RowCount <= 0 || SkipLeftColCount < 0 || SkipRightColCount < 0)
        return false;
    // FirstRow is relative to the parent here. In a parent of 3 rows, FirstRow 1 with RowCount 2
    // just fits, while RowCount 3 would need 4 rows and is refused.
    if (std::int64_t(parent->RowCount) < std::int64_t(FirstRow) + RowCount)
        return false;
    const TQXRulePosition position = GetPositionInTable();
    const std::int64_t a = position.LeftSkip;
    // The last column of the rectangle, inclusive. With 10 columns, a left skip of 2 and a right
    // skip of 1, the rule covers columns 2 to 8.
    const std::int64_t b = std::int64_t(table->GetColCount()) - position.RightSkip - 1;
    const std::int64_t lastRow = std::int64_t(position.FirstRow) + RowCount - 1;
    // Skips that leave no column make b smaller than a. A first row that saturated at the top of
    // the int range fails here too, since lastRow is then at least as large as any row count.
    if (b < a || a < 0 || position.FirstRow < 0 || lastRow >= table->GetRowCount())
        return false;
    const int r = position.FirstRow;
    const int r2 = int(lastRow);
    // All four edges of the rectangle must be lines along which the table can be divided.
    return table->CanSplitAboveRow(r, int(a), int(b)) && table->CanSplitBelowRow(r2, int(a), int(b))
        && table->CanSplitToTheLeftFromCol(int(a), r, r2) && table->CanSplitToTheRightFromCol(int(b), r, r2);
}

// Sub-rules of this rule are not looked at; AreSubRulesValid does that.
bool TQXRowGenerationNestedRule::IsValid()
{
    return !DataQuery.empty() && IsValidPosition();
}

// --- Rule collections

TQXRowGenerationRules::TQXRowGenerationRules(TQXReportTableItemInfo* table)
    : fw::TCollection(fw::ClassOf<TQXRowGenerationRule>(), table), FTable(table)
{
}

// The topmost row that any rule uses. Without rules it is the row count, one past the last row: a
// table of 10 rows gives 10, and rules at rows 6 and 3 give 3. Without a table the search starts
// from 0.
int TQXRowGenerationRules::GetFirstRow() const
{
    int result = FTable ? FTable->GetRowCount() : 0;
    for (int i = 0; i < Count(); ++i)
        result = std::min(result, Items(i)->FirstRow);
    return result;
}

TQXRowGenerationNestedRules::TQXRowGenerationNestedRules(TQXRowGenerationCustomRule* parentRule)
    : fw::TCollection(fw::ClassOf<TQXRowGenerationNestedRule>(), parentRule), FParentRule(parentRule)
{
}

TQXReportTableItemInfo* TQXRowGenerationNestedRules::GetTable() const
{
    return FParentRule ? FParentRule->GetTable() : nullptr;
}

// --- Cross-tab levels

void TQXCrossTabLevel::Publish(fw::Properties<TQXCrossTabLevel>& table)
{
    using T = TQXCrossTabLevel;
    table.Add("FieldName", &T::FieldName);
    table.Add("CaptionFieldName", &T::CaptionFieldName);
    table.Add("DataQueryFieldName", &T::DataQueryFieldName);
    table.Add("DataQuery", &T::DataQuery);
    table.Add("MinValue", &T::MinValue);
    table.Add("MaxValue", &T::MaxValue);
    table.Add("Step", &T::Step);
    table.Add("CaseSensitive", &T::CaseSensitive).Default(false);
    table.Add("SortType", &T::SortType).Default(qxrstAscending);
    table.Add("ClearEmptySummaryCols", &T::ClearEmptySummaryCols);
    table.Add("MaxColCount", &T::MaxColCount).Default(100);
}

// Takes every published field of another level; any other source, null included, goes to the base
// class.
void TQXCrossTabLevel::Assign(const fw::TPersistent* source)
{
    const auto* level = dynamic_cast<const TQXCrossTabLevel*>(source);
    if (!level) {
        fw::TCollectionItem::Assign(source);
        return;
    }
    MinValue = level->MinValue;
    DataQuery = level->DataQuery;
    FieldName = level->FieldName;
    CaptionFieldName = level->CaptionFieldName;
    DataQueryFieldName = level->DataQueryFieldName;
    MaxValue = level->MaxValue;
    Step = level->Step;
    CaseSensitive = level->CaseSensitive;
    SortType = level->SortType;
    ClearEmptySummaryCols = level->ClearEmptySummaryCols;
    MaxColCount = level->MaxColCount;
}

TQXCrossTabLevels::TQXCrossTabLevels(fw::TPersistent* owner) : fw::TCollection(fw::ClassOf<TQXCrossTabLevel>(), owner)
{
}

// --- The cross-tab definition

TQXCrossTab::TQXCrossTab(TQXReportTableItemInfo* table) : FTable(table), FLevels(fw::Make<TQXCrossTabLevels>(this)) { }

TQXCrossTab::~TQXCrossTab() = default;

void TQXCrossTab::Publish(fw::Properties<TQXCrossTab>& table)
{
    using T = TQXCrossTab;
    // Not stored under this name; DefineProperties streams the colour as HighlightColor.
    table.Add("HighlightAlphaColor", &T::HighlightColor).Stored(false);
    table.Add("ColumnGenerationType", &T::ColumnGenerationType).Default(qxcgtAutoSeparate);
    table.Add("Column", &T::Column).Default(0);
    table.Add("FirstRow", &T::FirstRow).Default(0);
    table.Add("TextForEmptyCells", &T::TextForEmptyCells);
    table.Add("MaxColCount", &T::MaxColCount).Default(1000);
    table.Add("Levels", &T::Levels, &T::SetLevels);
}

void TQXCrossTab::DefineProperties(fw::TFiler& filer)
{
    fw::TPersistent::DefineProperties(filer);
    visuals::DefineColorProperties(filer, {{"HighlightColor", &HighlightColor, DefaultHighlightColor}});
}

// Copies into the existing collection, as SetSubRules does for rules; null removes all levels.
void TQXCrossTab::SetLevels(const TQXCrossTabLevels* value)
{
    if (value == FLevels.get())
        return;
    if (value)
        FLevels->Assign(value);
    else
        FLevels->Clear();
}

// FTable is left alone, so a copied definition stays bound to the table it was made for.
void TQXCrossTab::Assign(const fw::TPersistent* source)
{
    const auto* crossTab = dynamic_cast<const TQXCrossTab*>(source);
    if (!crossTab) {
        fw::TPersistent::Assign(source);
        return;
    }
    ColumnGenerationType = crossTab->ColumnGenerationType;
    Column = crossTab->Column;
    FirstRow = crossTab->FirstRow;
    TextForEmptyCells = crossTab->TextForEmptyCells;
    HighlightColor = crossTab->HighlightColor;
    MaxColCount = crossTab->MaxColCount;
    SetLevels(crossTab->Levels());
}

bool TQXCrossTab::AreAllFieldsDefined() const
{
    for (int i = 0; i < FLevels->Count(); ++i)
        if (FLevels->Items(i)->FieldName.empty())
            return false;
    return true;
}

// Only the two query-driven kinds need a query in each level; for the others the answer is true
// whatever the levels hold.
bool TQXCrossTab::AreAllDataQueriesDefined() const
{
    if (ColumnGenerationType != qxcgtDataQuerySeparate && ColumnGenerationType != qxcgtDataQueryCascade)
        return true;
    for (int i = 0; i < FLevels->Count(); ++i)
        if (FLevels->Items(i)->DataQuery.empty())
            return false;
    return true;
}

namespace {

/// Kinds compare as report field types: integers come back from a stream in the smallest kind that holds
/// them, so a range of 1 to 1000 would otherwise change its validity by being saved.
bool IsValidRange(const TQXCrossTabLevel& level)
{
    using P = TQXReportQueryProcessor;
    // Both ends must be of one type, and the switch then admits only types that can be counted
    // through in steps.
    const TQXReportFieldType type = P::GetVariantType(level.MinValue);
    if (type != P::GetVariantType(level.MaxValue))
        return false;
    switch (type) {
    case qxrftInteger:
    case qxrftFloat:
    case qxrftBoolean:
    case qxrftDateTime:
    case qxrftTime:
    case qxrftMinutes:
    case qxrftSeconds:
    case qxrftMilliseconds:
        break;
    default:
        return false;
    }
    // Booleans and ranges of a single value return before the step is examined, so their Step may
    // hold anything.
    if (type == qxrftBoolean || P::AreEqualVariants(type, level.MinValue, level.MaxValue, false))
        return true;
    const TQXReportFieldType stepType = P::GetVariantType(level.Step);
    // Date and time ranges take a floating-point step; the others need a step of their own type.
    // An integer range from 1 to 10 with a step of 0.5 is refused.
    if (IsDateTimeFieldType(type) ? stepType != qxrftFloat : stepType != type)
        return false;
    const fw::Variant zero(std::int32_t(0));
    // A zero step would never get from one end to the other.
    if (P::AreEqualVariants(type, level.Step, zero, false))
        return false;
    int minVsMax = 0;
    int stepVsZero = 0;
    // Values that cannot be compared make the range invalid instead of raising.
    if (!P::CompareVariantsEx(level.MinValue, level.MaxValue, minVsMax, false)
        || !P::CompareVariantsEx(level.Step, zero, stepVsZero, false))
        return false;
    // The step must point from MinValue towards MaxValue, so descending ranges are allowed: 1 to
    // 10 by 2 and 10 to 1 by -2 pass, 1 to 10 by -2 does not. Equal ends and a zero step have been
    // dealt with above, so each comparison here has only two outcomes.
    return (minVsMax < 0) == (stepVsZero > 0);
}

} // namespace

bool TQXCrossTab::AreAllRangesValid() const
{
    if (ColumnGenerationType != qxcgtRange)
        return true;
    for (int i = 0; i < FLevels->Count(); ++i)
        if (!IsValidRange(*FLevels->Items(i)))
            return false;
    return true;
}

// Judges the definition alone; where it lies in the table is the business of IsValidPosition. No
// levels means no cross-tab, which is valid. Kinds that use neither queries nor ranges need only
// the field names.
bool TQXCrossTab::IsValid() const
{
    if (FLevels->Count() == 0)
        return true;
    if (!AreAllFieldsDefined())
        return false;
    switch (ColumnGenerationType) {
    case qxcgtDataQuerySeparate:
    case qxcgtDataQueryCascade:
        return AreAllDataQueriesDefined();
    case qxcgtRange:
        return AreAllRangesValid();
    default:
        return true;
    }
}

namespace {

/// The cell that covers (row, col), with the position where it starts.
struct CoveringCell {
    // Null when no cell was found; EndCol dereferences it, so Cell has to be tested first.
    const TQXTableCellData* Cell = nullptr;
    int Row = 0;
    int Col = 0;
    // The column just past the cell: one that starts at column 3 and spans 2 ends at 5.
    std::int64_t EndCol() const { return std::int64_t(Col) + Cell->FColSpan; }
};

// Unlike GetCells, which is asked about the position itself, this finds a merged cell from any
// position it covers and reports where it starts.
CoveringCell CellCovering(const folian::TQXTableItemInfo& table, int row, int col)
{
    CoveringCell result;
    result.Cell = table.Rows()->GetMainCell(row, col, result.Row, result.Col);
    return result;
}

} // namespace

// The header takes one row for each level, from FirstRow down, and its top cell sets the width of
// the cross-tab. With FirstRow 1 and two levels, the header is rows 1 and 2 and headerEnd is 3.
// The checks run from cheap number tests to cell look-ups, which depend on them.
bool TQXCrossTab::IsValidPosition()
{
    const int levelCount = FLevels->Count();
    if (levelCount == 0)
        return true;
    if (!FTable)
        return false;
    const TQXReportTableItemInfo& table = *FTable;
    const int f = FirstRow;
    const int k = Column;
    const std::int64_t headerEnd = std::int64_t(f) + levelCount; // the first row below the header
    if (k < 0 || k >= table.GetColCount() || f < 0 || headerEnd > table.GetRowCount())
        return false;
    const TQXRowGenerationRules& rules = *table.RowGenerationRules();
    // The repeated bands must start below the header, so a rule at row 2 fails when headerEnd is
    // 3.
    for (int i = 0; i < rules.Count(); ++i)
        if (rules.Items(i)->FirstRow < headerEnd)
            return false;
    // A cell must start exactly at this position and be one row high, as the next level needs the
    // following row.
    const TQXTableCellData* top = table.GetCells(f, k);
    if (!top || top->FRowSpan != 1)
        return false;
    const std::int64_t e = std::int64_t(k) + top->FColSpan; // the cross-tab columns are k .. e - 1
    if (e > table.GetColCount())
        return false;
    // Fits an int, because e has just been held against the column count.
    const int lastCol = int(e - 1);
    for (int r = 0; r < f; ++r) {
        const CoveringCell left = CellCovering(table, r, k);
        const CoveringCell right = CellCovering(table, r, lastCol);
        if (!left.Cell || !right.Cell)
            return false;
        // Above the header, a cell that reaches in from the left must cover the whole width of the
        // cross-tab. For columns 2 to 5, where e is 6, a cell over columns 1 to 3 is refused and
        // one over columns 0 to 7 is accepted.
        if (left.Col != k && left.EndCol() < e)
            return false;
        // A cell that starts inside the cross-tab and covers its last column must end exactly at
        // the right edge.
        if (right.Col > k && right.EndCol() != e)
            return false;
    }
    // Each lower level's first cell starts in column k, is one row high and is no wider than the
    // one above it. As the widths never grow, none of these cells can pass the right edge set by
    // the top cell.
    for (int r = f + 1; r < headerEnd; ++r) {
        const TQXTableCellData* cell = table.GetCells(r, k);
        const TQXTableCellData* above = table.GetCells(r - 1, k);
        if (!cell || !above || cell->FRowSpan != 1 || cell->FColSpan > above->FColSpan)
            return false;
        // The other header cells may span rows and columns but must not stick out to the right or
        // below the header. Positions where no cell starts are skipped.
        for (int c = k + 1; c < e; ++c)
            if (const TQXTableCellData* inner = table.GetCells(r, c))
                if (std::int64_t(c) + inner->FColSpan > e || std::int64_t(r) + inner->FRowSpan > headerEnd)
                    return false;
    }
    for (std::int64_t r = headerEnd + 1; r < table.GetRowCount(); ++r) {
        const CoveringCell left = CellCovering(table, int(r), k);
        const CoveringCell right = CellCovering(table, int(r), lastCol);
        if (!left.Cell || !right.Cell || left.Col != k || right.EndCol() != e)
            return false;
    }
    return true;
}

} // namespace tabulon
