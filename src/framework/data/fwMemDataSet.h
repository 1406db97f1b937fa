#pragma once

// A data set whose records are held in memory, filled by the host or a test. It moves both ways and knows
// its count.
//
//     auto orders = fw::Make<fw::TMemDataSet>();
//     orders->AddField(u"No", fw::ftInteger);
//     auto* lines = static_cast<fw::TDataSetField*>(orders->AddField(u"Lines", fw::ftDataSet));
//     auto* detail = static_cast<fw::TMemDataSet*>(lines->NestedDataSet());
//     detail->AddField(u"Qty", fw::ftInteger);
//     orders->AppendRecord({1});
//     detail->AppendRecord({2});        // a line of order 1
//     orders->AppendRecord({2});        // order 2, without lines
//
// A record holds one value for each field that is neither an object field nor a data-set field, in the
// order of the fields with the subfields of an object field in its place ("Address.City" after
// "Address"), and one list of records for each data-set field. Fields added once there are records are
// null in those records; opening or appending refuses (EDatabaseError) a subfield added amid the fields,
// which would take the values of the fields after it.

#include "framework/data/fwDB.h"

#include <initializer_list>
#include <memory>

namespace fw {

class TMemDataSet : public TDataSet {
    FW_CLASS(TMemDataSet, TDataSet)

public:
    explicit TMemDataSet(TComponent* owner = nullptr);
    ~TMemDataSet() override;

    /// Appends a record with these values, converted to the fields' kinds (missing ones are null), and
    /// answers its index. The cursor stays where it is; a nested data set appends to the records of its
    /// parent's current record, or of its last one when the parent is closed. EDatabaseError for more
    /// values than the record holds.
    int AppendRecord(std::initializer_list<Variant> values);
    int AppendRecord(const std::vector<Variant>& values);
    /// Removes every record (of the current parent record, for a nested data set).
    void ClearRecords();

    /// The position of the current record, 0 for the first; -1 without one.
    int RecordIndex() const { return FCurrent; }

protected:
    void InternalOpen() override;
    void InternalClose() override;
    bool InternalFirst() override;
    bool InternalNext() override;
    bool InternalPrior() override;
    bool InternalLast() override;
    int InternalRecordCount() const override;

    Variant GetFieldValue(const TField& field) const override;
    void SetFieldValue(TField& field, const Variant& value) override;
    RawByteString GetBlobData(const TField& field, bool& isNull) const override;
    void SetBlobData(TField& field, RawByteString bytes, bool isNull) override;
    Owned<TDataSet> CreateNestedDataSet() override;

private:
    struct Cell;
    struct Record;
    struct Records;
    /// Where a field's value lies in a record: a cell, or (for a data-set field) a list of records.
    struct Slot {
        const TField* Field = nullptr;
        int Cell = -1;
        int Nested = -1;
    };

    void Layout();
    void LayoutFields(const TField& field);
    const Slot& SlotOf(const TField& field) const;
    const Record* CurrentRecord() const;
    Cell* WritableCell(const TField& field);
    void Show(int index);
    void ShowNested(Record* record);

    std::shared_ptr<Records> FRecords;
    std::vector<Slot> FSlots;
    int FCellCount = 0;
    int FNestedCount = 0;
    int FCurrent = -1;
    Record* FWriting = nullptr; ///< the record that `AppendRecord` fills
};

} // namespace fw
