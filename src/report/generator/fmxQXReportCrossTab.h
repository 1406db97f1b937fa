#pragma once

// The working structures of one cross tabulation, made and filled while the generator expands one report
// table and dropped when that table is done: the column tree, the result rows, and the value matrix
// through which aggregates summarise any rectangle of the cross tab. They touch no document.
//
// Column tree. A node belongs to one level and holds the distinct values of that level within one group
// of the level above, in column order. In the grouped modes child i of a node belongs to its value i; in
// the separate modes every node after the first of its siblings shares the first one's children through
// `ChildrenSource`, so that each value of a level has the same columns below it. The deepest nodes are
// the leaves: each of their values is one data column.
//
// Record numbers are 0-based positions of records in the query of the cross tab's rule.

#include "foundation/fmxQXClasses.h"
#include "report/data/fmxQXReportPlugins.h"
#include "report/data/fmxQXReportTypes.h"

#include "framework/core/fwObject.h"
#include "framework/core/fwVariant.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tabulon {

class TQXCrossTabLevel;
class TQXReportQueryProcessor;
class TQXReportField;

using TQXReportFieldTypeArray = std::vector<TQXReportFieldType>;
/// Field handles, as a query processor's `GetField` hands them out.
using TQXReportFieldArray = std::vector<TQXReportField>;

// --- Result rows

/// One result row: one distinct combination of key-field values.
class TQXCrossTabRowInfo {
public:
    /// Key slots start unassigned and map entries at 0; `AddItem` sets the map entries to -1.
    TQXCrossTabRowInfo(int keyFieldCount, int crossTabColCount);

    /// In the order of the rule's key fields.
    TQXReportVariantArray KeyFieldValues;
    /// One entry per data column of the whole cross tab, left to right over the leaf values (summary
    /// columns are not counted): the record that fills that column in this row, or -1.
    TQXReportIntegerArray CrossTabRecordMap;
    /// The record that produced the row.
    int FirstRecord = 0;
};

/// The result rows in the order in which their first records came, so `FirstRecord` grows along the list.
/// Finding the row of a record reads the record's keys once and looks them up in an index of the rows.
class TQXCrossTabRowList {
public:
    TQXCrossTabRowList();
    TQXCrossTabRowList(const TQXCrossTabRowList&) = delete;
    TQXCrossTabRowList& operator=(const TQXCrossTabRowList&) = delete;
    ~TQXCrossTabRowList();

    int Count() const { return FRows.Count(); }
    /// EListError outside 0 to Count - 1.
    TQXCrossTabRowInfo* GetItem(int index) const { return FRows[index]; }
    /// Frees the row that was at the index.
    void SetItem(int index, fw::Owned<TQXCrossTabRowInfo> row);
    void Clear();

    /// Appends a row for the current record of `queryProcessor`: the values of the key fields (Null for an
    /// empty one; a negative field index leaves its slot unassigned), `crossTabColCount` map entries of -1.
    void AddItem(std::span<const std::int32_t> keyFieldIndexes, TQXReportQueryProcessor& queryProcessor,
        int crossTabColCount, int firstRecord);
    /// The first row whose key values the current record's fields equal, as the processor's `IsEqual`
    /// compares them (negative field indexes compare nothing), or -1. With no key fields every row matches.
    int GetIndexOfRecord(
        std::span<const std::int32_t> keyFieldIndexes, TQXReportQueryProcessor& queryProcessor, bool caseSensitive);

private:
    struct Index;

    folian::TQXList<TQXCrossTabRowInfo> FRows;
    std::unique_ptr<Index> FIndex;
};

// --- Column tree

class TQXCrossTabColumns;

/// Finds a value among values that grow at their end (a node's values while they are read, or once they
/// are complete), in constant time for the values of a field's own kind: equal values share a bucket, and
/// floats, which compare within a tolerance, are ordered within theirs. Values of another kind are tried
/// one by one. The answer is always the first equal value, as a scan from the start would find it.
class TQXCrossTabValueIndex {
public:
    /// Values compared as a field of `fieldType` compares them, texts by `caseSensitive`.
    TQXCrossTabValueIndex(TQXReportFieldType fieldType, bool caseSensitive);
    TQXCrossTabValueIndex(const TQXCrossTabValueIndex&) = delete;
    TQXCrossTabValueIndex& operator=(const TQXCrossTabValueIndex&) = delete;
    ~TQXCrossTabValueIndex();

    TQXReportFieldType FieldType() const { return FFieldType; }
    bool CaseSensitive() const { return FCaseSensitive; }

    /// The first of `values` that `v` equals by `AreEqualVariants`, or -1. `values` must be those of the
    /// last call with some appended; any other change needs a new index.
    int FindEqual(std::span<const fw::Variant> values, const fw::Variant& v);
    /// The first of `values` that the current record's `field` equals by the processor's `IsEqual`, or -1.
    int FindEqualToField(
        std::span<const fw::Variant> values, TQXReportQueryProcessor& queryProcessor, TQXReportField field);

private:
    struct Impl;
    void Extend(std::span<const fw::Variant> values);

    TQXReportFieldType FFieldType;
    bool FCaseSensitive;
    std::unique_ptr<Impl> FImpl;
};

/// One node of the column tree.
class TQXCrossTabColumn {
public:
    TQXCrossTabColumn();
    TQXCrossTabColumn(const TQXCrossTabColumn&) = delete;
    TQXCrossTabColumn& operator=(const TQXCrossTabColumn&) = delete;
    ~TQXCrossTabColumn();

    /// The children of the children source (`GetChildrenSource`), its own list made empty on first call.
    TQXCrossTabColumns& Children() { return GetChildren(); }
    TQXCrossTabColumns& GetChildren();
    /// `ChildrenSource` followed to the node that keeps the list; the node itself when it keeps its own.
    TQXCrossTabColumn* GetChildrenSource();
    const TQXCrossTabColumn* GetChildrenSource() const;
    /// True when the children source has at least one child.
    bool HasChildren() const;
    /// The leaves under the node; 1 for a leaf, whatever the number of its values. Saturates at the largest
    /// `int`; shared children are counted once, so the time grows with the nodes, not with the leaves.
    int GetFinalDescendantCount();

    /// Where `v` belongs in `FieldValues` in the order `sortType` gives (values compared as the field type
    /// does). `insertion` is false when `v` is already there: the result is then its index, or -1 with
    /// `forInsertionOnly` (and `insertion` stays true). The caption orders place by value. An unknown sort
    /// type gives -1.
    int GetValueInsertionIndex(TQXReportFieldType fieldType, const fw::Variant& v, TQXReportSortType sortType,
        bool caseSensitive, bool forInsertionOnly, bool& insertion) const;
    /// Puts `v` before the value at `index` (`index` = the count appends; EListError outside). With
    /// `insertCaption` the captions make room too; the new caption slot keeps the text that moved up, for
    /// the caller to overwrite.
    void InsertValue(int index, const fw::Variant& v, bool insertCaption);
    /// Orders the values by their captions, ascending or, for `qxrstCaptionsDescending`, descending; ordinal
    /// comparison when `caseSensitive`, else letter case ignored (the level's `CaseSensitive`). With
    /// `sortChildren` the node's own children move with their values (the grouped modes); shared children
    /// never move. A node without captions is left as it is.
    void SortByCaptions(bool sortChildren, TQXReportSortType sortType, bool caseSensitive);
    /// The index of the first value that the current record's `field` equals, as the processor's `IsEqual`
    /// compares with `caseSensitive`, or -1. Indexed on first use; `InsertValue` before the end and
    /// `SortByCaptions` drop the index, values appended join it, and any other change of them calls for
    /// `ResetValueIndex`.
    int FindValue(TQXReportQueryProcessor& queryProcessor, TQXReportField field, bool caseSensitive);
    /// The index of the first value that `v` equals by `AreEqualVariants` for `fieldType`, or -1; indexed as
    /// `FindValue` is.
    int FindEqualValue(TQXReportFieldType fieldType, const fw::Variant& v, bool caseSensitive);
    void ResetValueIndex() { FValueIndex.reset(); }

    /// The level's distinct values in this group, in column order.
    TQXReportVariantArray FieldValues;
    /// The caption of each value when the level has a caption field, index for index; empty otherwise.
    TQXReportStringArray FieldCaptions;
    /// Set when the node shares the children of this node (its first sibling) instead of keeping its own.
    TQXCrossTabColumn* ChildrenSource = nullptr;
    /// The definition of the node's level, owned by the report table.
    TQXCrossTabLevel* CrossTab = nullptr;
    /// The value being processed; cross-tab fields read the value and caption here.
    int CurrentValueIndex = 0;
    /// The node of the level above; null for the root.
    TQXCrossTabColumn* Parent = nullptr;
    /// Summary columns after the data columns of this group.
    int SummaryColCount = 0;
    /// Table columns of the group (data columns of all its leaves and the summary columns inside it), and its
    /// data columns: set when the header is laid out.
    int TotalColCount = 0;
    int TotalDataCount = 0;
    /// Where each value's columns begin in the group, for the values 0 to the value count: `ColOffsets`
    /// counts table columns, `DataOffsets` data columns. Set with the totals.
    std::vector<int> ColOffsets;
    std::vector<int> DataOffsets;

private:
    void DoSortByCaptions(bool swapChildren, bool descending, bool caseSensitive, int l, int r);

    std::unique_ptr<TQXCrossTabColumns> FChildren; ///< only ever the node's own list
    std::unique_ptr<TQXCrossTabValueIndex> FValueIndex;
};

/// The children of a node; owns them.
class TQXCrossTabColumns : public folian::TQXList<TQXCrossTabColumn> {
public:
    TQXCrossTabColumn* GetItem(int index) const { return (*this)[index]; }
    void SetItem(int index, fw::Owned<TQXCrossTabColumn> column) { Put(index, std::move(column)); }
};

// --- Value matrix

/// The values of the numeric fields of every record of a cross tab's query, and the rectangle that the
/// aggregate being computed covers. Held by `std::shared_ptr` by the generation session and by whoever
/// computes aggregates through it.
///
/// Three states: collecting (no `Rows`, so aggregates cannot be computed yet), filled (`Rows` set,
/// `RowIndex` the row being filled and the range the group being summarised), and summary (`RowIndex` -1,
/// the range set for each summary cell below the cross tab).
class TQXCrossTabValues : public IQXReportValueMatrix {
public:
    /// One array of `recordCount` unassigned values per value field.
    void AllocateValuesArray(int recordCount);
    /// Stores the current record's value-field values (Null for an empty one) at `recNo`, which
    /// `AllocateValuesArray` must have made room for (EListError otherwise).
    void FillRecord(TQXReportQueryProcessor& queryProcessor, int recNo);

    /// Rows `RowIndex` to `RowIndex` (all rows when it is negative), data columns `RangeStart` to `RangeEnd`.
    void GetRange(int& r1, int& r2, int& c1, int& c2) override;
    /// The record map of row `r`.
    std::span<const int> GetIndexes(int r) override;
    std::span<const fw::Variant> GetValues(int valueID) override;
    TQXReportFieldType GetFieldType(int valueID) override;
    bool IsReady() override { return Rows != nullptr; }
    int GetValueID(fw::UnicodeView valueName) override;

    /// The value fields: the Integer and Float fields of the rule's query that are neither key nor level
    /// fields, with their indexes in the query and their types.
    TQXReportStringArray FieldNames;
    TQXReportIntegerArray FieldIndexes;
    TQXReportFieldTypeArray FieldTypes;
    /// For each value field, the value of every record by record number; unassigned where never filled.
    std::vector<TQXReportVariantArray> FieldValues;
    /// The result row an aggregate covers, or -1 for all rows.
    int RowIndex = -1;
    /// The inclusive range of data columns an aggregate covers; 0 to -1 is empty.
    int RangeStart = 0;
    int RangeEnd = -1;
    /// The result rows, owned by the session item that holds the matrix; null until every record is read.
    TQXCrossTabRowList* Rows = nullptr;
};

} // namespace tabulon
