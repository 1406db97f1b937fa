#pragma once

// The context of one generation run: a stack of the data queries open at the current place of the
// template, each with its current record, the hidden viewer in which document-valued fields are staged,
// the cross-tab column being generated, and the lookups that fields, commands and expressions make.
//
// Invariants: an item's query processor lives exactly as long as the item; lookups from the top skip
// finished items (but for `GetCrossTabValues`); only the top item is ever popped. Item 0 is the bottom.
//
// The session is also where a run remembers that it was stopped: once a handler has answered False,
// `Stopped` stays true for the rest of the run.

#include "report/data/fmxQXReportDataProvider.h"
#include "report/data/fmxQXReportPlugins.h"

#include "foundation/fmxQXClasses.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwStringList.h"
#include "framework/core/fwVariant.h"

#include <memory>
#include <vector>

namespace folian {
class TCustomQXData;
class TQXReportHelper;
class TReportFolian;
} // namespace folian

namespace tabulon {

class TCustomQXReportGenerator;
class TQXReportTableItemInfo;
class TQXReportTableCellData;
class TQXCrossTabColumn;
class TQXCrossTabValues;
class TQXCrossTabRowList;
struct TQXConditionalIndex;

/// One open data query.
class TQXReportGenerationSessionItem : public fw::TObject {
    FW_CLASS(TQXReportGenerationSessionItem, fw::TObject)

public:
    TQXReportGenerationSessionItem(fw::Owned<TQXReportQueryProcessor> queryProcessor, TQXReportTableItemInfo* table,
        TQXReportTableCellData* cell, fw::UnicodeView name);
    ~TQXReportGenerationSessionItem() override;

    /// The cursor; owned by the item.
    fw::Owned<TQXReportQueryProcessor> QueryProcessor;
    /// The report table whose rule opened the query, or null.
    TQXReportTableItemInfo* Table = nullptr;
    /// The table cell whose data query opened it, or null.
    TQXReportTableCellData* Cell = nullptr;
    /// The name by which data references address the query; empty for the main query and "query".
    fw::UnicodeString Name;
    /// Closed for lookups, but kept.
    bool IsFinished = false;
    /// The current record, 0-based; -1 before the first.
    int RecNo = -1;
    /// The value matrix of a cross-tab summary being filled, or null; `CrossTabValues` is the object behind it,
    /// which the item holds with whoever computes an aggregate through it.
    IQXReportValueMatrix* CrossTabValuesIfc = nullptr;
    std::shared_ptr<TQXCrossTabValues> CrossTabValues;
    /// The rows of a cross tab; owned.
    fw::Owned<TQXCrossTabRowList> CrossTabRows;
};

class TQXReportGenerationSession : public fw::TObject {
    FW_CLASS(TQXReportGenerationSession, fw::TObject)

public:
    /// Makes the hidden viewer with the reading settings, options and style units of `qxData`'s root.
    TQXReportGenerationSession(TCustomQXReportGenerator* owner, folian::TCustomQXData* qxData);
    ~TQXReportGenerationSession() override;

    TCustomQXReportGenerator* ReportGenerator() const { return FReportGenerator; }
    /// The document being generated.
    folian::TCustomQXData* QXData() const { return FQXData; }
    /// The hidden viewer in which document-valued fields are loaded before their items are inserted.
    folian::TReportFolian* HiddenViewer() const;

    // --- The stack

    int Count() const { return FItems.Count(); }
    /// EListError outside 0 to Count - 1.
    TQXReportGenerationSessionItem* Items(int index) const { return FItems[index]; }
    /// Replaces the item at the index, freeing the old one.
    void SetItem(int index, fw::Owned<TQXReportGenerationSessionItem> value);
    /// Puts a new item on top (record -1); the session owns the processor from now on.
    void Push(fw::Owned<TQXReportQueryProcessor> queryProcessor, TQXReportTableItemInfo* table,
        TQXReportTableCellData* cell, fw::UnicodeView name);
    /// With `markAsFinished` the top item is marked finished and stays; otherwise it is freed with its
    /// processor. Nothing on an empty stack.
    void Pop(bool markAsFinished);
    /// Removes the top item and hands it to the caller; null on an empty stack.
    fw::Owned<TQXReportGenerationSessionItem> PopTemporary();
    /// Puts an item that `PopTemporary` handed out back on top.
    void PushItem(fw::Owned<TQXReportGenerationSessionItem> item);
    int FinishedItemsCount() const { return FFinishedItemsCount; }

    // --- Lookups

    /// The text, paragraph and list styles of the hidden viewer become copies of those of the document.
    void ResetTempStyles();
    /// The open query of that name (letter case ignored), the innermost for an empty name, or the one as
    /// many levels above the innermost as `name` has "^"; null when there is none.
    TQXReportQueryProcessor* GetQueryProcessor(fw::UnicodeView name) const;
    /// The list and line of a variable (letter case ignored): the open report tables' lists from the
    /// innermost, then the generator's `Variables`.
    bool FindVariable(fw::UnicodeView name, fw::TStringList*& sl, int& index) const;
    bool GetVariableValue(fw::UnicodeView name, fw::UnicodeString& value, fw::TObject*& obj) const;
    /// The value of a cross-tab field of the current column or its parents: a level's field gives the value
    /// at the column's `CurrentValueIndex`, its caption field the caption there. False when no level of the
    /// chain has that name, or the column has no such value or caption.
    bool GetCrossTabField(fw::UnicodeView fieldName, fw::Variant& res) const;
    /// The value matrix of the innermost cross-tab summary (finished items included) and the index of
    /// the named value in it.
    bool GetCrossTabValues(fw::UnicodeView fieldName, IQXReportValueMatrix*& crossTabValuesIfc, int& valuesIndex) const;
    /// Whether the open query `depth` levels above the innermost stands on its first record.
    bool IsFirstRecord(int depth, bool& res) const;
    /// The current record (0-based) of the open query `depth` levels above the innermost.
    bool GetRecNo(int depth, int& res) const;
    /// True when an item below the top one belongs to a report table or a cell.
    bool IsNestedInTable() const;

    /// The innermost cross-tab column whose cells are being generated, or null.
    TQXCrossTabColumn* CrossTab = nullptr;
    /// How deep "query" functions are nested at the moment.
    int QueryNesting = 0;
    /// The values that the data query last made by `ProcessDataQuery` binds to its placeholders ?1, ?2, ...;
    /// taken by the `CreateQueryProcessor` that follows.
    std::vector<fw::Variant> QueryParameters;
    /// The place whose item the walk's last call removed: the walk calls again there, for the next item.
    folian::TCustomQXData* RevisitData = nullptr;
    int RevisitItemNo = -1;
    /// The matched conditional commands of the container that the walk is in, made anew for another one.
    TQXConditionalIndex& ConditionalsOf(folian::TCustomQXData* container);
    /// Drops the matched conditionals; each walk starts without them.
    void ForgetConditionals();

    // --- Stopping

    /// True once a handler has stopped the run.
    bool Stopped() const { return FStopped; }
    void MarkStopped() { FStopped = true; }

private:
    /// The unfinished item `depth` places below the innermost one (0 is the innermost), or null.
    TQXReportGenerationSessionItem* UnfinishedFromTop(int depth) const;

    TCustomQXReportGenerator* FReportGenerator;
    fw::Owned<folian::TQXReportHelper> FReportHelper;
    folian::TCustomQXData* FQXData;
    folian::TQXList<TQXReportGenerationSessionItem> FItems;
    int FFinishedItemsCount = 0;
    bool FStopped = false;
    std::unique_ptr<TQXConditionalIndex> FConditionals;
};

} // namespace tabulon
