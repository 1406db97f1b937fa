/*
 * Keeps a data set's records in memory as lists of cells addressed by position. A layout pass
 * flattens the tree of fields into slots, which give each field its cell or its nested list; reads
 * and writes find the record first and then the cell through the slot. Records are appended
 * through the fields' own conversion, open or closed. The cursor is an index into the list, and
 * moving it also points the nested data sets at the new record's details.
 */
#include "framework/data/fwMemDataSet.h"

#include "framework/core/fwScopeGuard.h"

#include <algorithm>

namespace fw {

// A plain field uses `Value`, a BLOB field `Bytes` and `BytesNull`; a new cell is null either way.
struct TMemDataSet::Cell {
    Variant Value = Variant::Null();
    RawByteString Bytes;
    bool BytesNull = true;
};

// `Cells` may be shorter than the layout when fields were added after the record; the missing
// cells read as null.
struct TMemDataSet::Record {
    std::vector<Cell> Cells;
    // Shared with the nested data set that shows the list, so what is appended there lands in this
    // record, and the list stays put when the records themselves move in memory.
    std::vector<std::shared_ptr<Records>> Nested;
};

struct TMemDataSet::Records {
    std::vector<Record> List;
};

TMemDataSet::TMemDataSet(TComponent* owner) : TDataSet(owner), FRecords(std::make_shared<Records>()) { }

TMemDataSet::~TMemDataSet() = default;

Owned<TDataSet> TMemDataSet::CreateNestedDataSet()
{
    return Make<TMemDataSet>(nullptr);
}

// Numbers cells depth first. Id, Address (City, Zip), Lines (a data set), Qty give Id cell 0, City
// 1, Zip 2, Qty 3, and Lines nested list 0; Address gets neither.
void TMemDataSet::LayoutFields(const TField& field)
{
    // Tested before `TObjectField`, from which `TDataSetField` derives; the other order would
    // never reach this branch.
    if (dynamic_cast<const TDataSetField*>(&field)) {
        FSlots.push_back({&field, -1, FNestedCount++});
    } else if (auto* object = dynamic_cast<const TObjectField*>(&field)) {
        FSlots.push_back({&field, -1, -1});
        for (int i = 0; i < object->FieldCount(); ++i)
            LayoutFields(*object->Fields(i));
    } else
        FSlots.push_back({&field, FCellCount++, -1});
}

void TMemDataSet::Layout()
{
    std::vector<Slot> before = std::move(FSlots);
    const int cellsBefore = FCellCount;
    const int nestedBefore = FNestedCount;
    FSlots.clear();
    FCellCount = 0;
    FNestedCount = 0;
    for (int i = 0; i < FieldCount(); ++i)
        LayoutFields(*Fields(i));
    // The records keep their values by position: a subfield added amid the fields would take the values
    // of those after it.
    if (FRecords->List.empty())
        return;
    // With City in cell 1 and Qty in cell 2, adding Zip under Address would move Qty to cell 3,
    // where old records hold nothing. The former layout is put back before raising, so existing
    // values stay readable.
    for (const Slot& old : before) {
        auto now
            = std::find_if(FSlots.begin(), FSlots.end(), [&](const Slot& slot) { return slot.Field == old.Field; });
        if (now != FSlots.end() && (now->Cell != old.Cell || now->Nested != old.Nested)) {
            FSlots = std::move(before);
            FCellCount = cellsBefore;
            FNestedCount = nestedBefore;
            throw EDatabaseError("Fields of an in-memory dataset that holds records can only be added at the end");
        }
    }
}

const TMemDataSet::Slot& TMemDataSet::SlotOf(const TField& field) const
{
    for (const Slot& slot : FSlots)
        if (slot.Field == &field)
            return slot;
    // A field added since the last layout has no value in any record yet.
    static const Slot none;
    return none;
}

const TMemDataSet::Record* TMemDataSet::CurrentRecord() const
{
    // The record being appended takes precedence over the cursor, so fields can write into it
    // while the data set is closed or stands on another record.
    if (FWriting)
        return FWriting;
    if (!Active() || FCurrent < 0 || FCurrent >= static_cast<int>(FRecords->List.size()))
        return nullptr;
    return &FRecords->List[static_cast<std::size_t>(FCurrent)];
}

TMemDataSet::Cell* TMemDataSet::WritableCell(const TField& field)
{
    auto* record = const_cast<Record*>(CurrentRecord());
    if (!record)
        throw EDatabaseError("The dataset has no current record");
    const Slot& slot = SlotOf(field);
    if (slot.Cell < 0)
        throw EDatabaseError(u"The field '" + field.FullName() + u"' holds no value of its own");
    // A record made with two cells grows to four for a write to cell 3; cell 2 stays null.
    if (static_cast<int>(record->Cells.size()) <= slot.Cell)
        record->Cells.resize(static_cast<std::size_t>(slot.Cell) + 1);
    return &record->Cells[static_cast<std::size_t>(slot.Cell)];
}

Variant TMemDataSet::GetFieldValue(const TField& field) const
{
    const Record* record = CurrentRecord();
    const int cell = SlotOf(field).Cell;
    if (!record || cell < 0 || cell >= static_cast<int>(record->Cells.size()))
        return Variant::Null();
    return record->Cells[static_cast<std::size_t>(cell)].Value;
}

void TMemDataSet::SetFieldValue(TField& field, const Variant& value)
{
    WritableCell(field)->Value = value;
}

RawByteString TMemDataSet::GetBlobData(const TField& field, bool& isNull) const
{
    const Record* record = CurrentRecord();
    const int cell = SlotOf(field).Cell;
    // Set first so that the early return reports null.
    isNull = true;
    if (!record || cell < 0 || cell >= static_cast<int>(record->Cells.size()))
        return {};
    const Cell& c = record->Cells[static_cast<std::size_t>(cell)];
    isNull = c.BytesNull;
    return c.Bytes;
}

void TMemDataSet::SetBlobData(TField& field, RawByteString bytes, bool isNull)
{
    Cell* cell = WritableCell(field);
    cell->Bytes = std::move(bytes);
    cell->BytesNull = isNull;
}

int TMemDataSet::AppendRecord(std::initializer_list<Variant> values)
{
    return AppendRecord(std::vector<Variant>(values));
}

// Values go to the fields with cells in layout order, subfields included and data-set fields
// skipped. Fewer values leave the remaining fields null. Returns the new record's index.
int TMemDataSet::AppendRecord(const std::vector<Variant>& values)
{
    Layout();
    if (static_cast<int>(values.size()) > FCellCount)
        throw EDatabaseError("More values than the record has fields");
    Records& target = *FRecords;
    Record record;
    record.Cells.resize(static_cast<std::size_t>(FCellCount));
    for (int i = 0; i < FNestedCount; ++i)
        record.Nested.push_back(std::make_shared<Records>());
    target.List.push_back(std::move(record));
    // A value that cannot be converted takes the half-filled record out again. `FWriting` is reset
    // before that, as its guard belongs to the inner block.
    ScopeFailGuard undo([&] { target.List.pop_back(); });
    {
        FWriting = &target.List.back();
        ScopeGuard done([&] { FWriting = nullptr; });
        std::size_t next = 0;
        for (const Slot& slot : FSlots) {
            if (slot.Cell < 0)
                continue;
            if (next >= values.size())
                break;
            const_cast<TField*>(slot.Field)->SetAsVariant(values[next++]);
        }
    }
    // A closed data set is being filled: its nested data sets fill the new record's details.
    if (!Active())
        ShowNested(&target.List.back());
    return static_cast<int>(target.List.size()) - 1;
}

void TMemDataSet::ClearRecords()
{
    // Empties the shared list rather than replacing it, so a parent record that holds this list
    // sees it empty too.
    FRecords->List.clear();
    FCurrent = -1;
    ShowNested(nullptr);
    if (Active())
        First();
}

void TMemDataSet::ShowNested(Record* record)
{
    for (const Slot& slot : FSlots) {
        if (slot.Nested < 0)
            continue;
        // The cast relies on `CreateNestedDataSet` making a `TMemDataSet`; a descendant that
        // overrides it must keep to that.
        auto* nested = static_cast<TMemDataSet*>(static_cast<const TDataSetField*>(slot.Field)->NestedDataSet());
        if (record && slot.Nested < static_cast<int>(record->Nested.size()))
            nested->FRecords = record->Nested[static_cast<std::size_t>(slot.Nested)];
        else
            nested->FRecords = std::make_shared<Records>();
        // The old position belonged to another list.
        nested->FCurrent = -1;
    }
}

void TMemDataSet::Show(int index)
{
    FCurrent = index;
    const bool valid = index >= 0 && index < static_cast<int>(FRecords->List.size());
    ShowNested(valid ? &FRecords->List[static_cast<std::size_t>(index)] : nullptr);
}

void TMemDataSet::InternalOpen()
{
    // Fields may have been added since the last append; records appended before opening are kept.
    Layout();
    FCurrent = -1;
}

void TMemDataSet::InternalClose()
{
    // The records stay, so opening again shows them.
    FCurrent = -1;
}

bool TMemDataSet::InternalFirst()
{
    Show(FRecords->List.empty() ? -1 : 0);
    return FCurrent >= 0;
}

bool TMemDataSet::InternalNext()
{
    // At the last record the cursor does not move, which keeps that record current at Eof.
    if (FCurrent + 1 >= static_cast<int>(FRecords->List.size()))
        return false;
    Show(FCurrent + 1);
    return true;
}

bool TMemDataSet::InternalPrior()
{
    if (FCurrent <= 0)
        return false;
    Show(FCurrent - 1);
    return true;
}

bool TMemDataSet::InternalLast()
{
    // An empty list gives -1, which `Show` takes as no record.
    Show(static_cast<int>(FRecords->List.size()) - 1);
    return FCurrent >= 0;
}

int TMemDataSet::InternalRecordCount() const
{
    return static_cast<int>(FRecords->List.size());
}

} // namespace fw
