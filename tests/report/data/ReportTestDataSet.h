#pragma once

// A dataset for the report tests: rows of values set by the test, read forward only or both ways, with
// or without a known count, and a published "MasterSource" as datasets of master-detail links have.
// It counts its openings and moves, so that a test sees what a processor asked of it.

#include "framework/core/fwStrUtils.h"
#include "framework/data/fwDB.h"
#include "framework/streaming/fwProperties.h"

#include <vector>

namespace reporttest {

class TTestDataSet : public fw::TDataSet {
    FW_CLASS(TTestDataSet, fw::TDataSet)

public:
    explicit TTestDataSet(fw::TComponent* owner = nullptr) : fw::TDataSet(owner) { }

    static void Publish(fw::Properties<TTestDataSet>& table)
    {
        table.Add("MasterSource", &TTestDataSet::MasterSource, &TTestDataSet::SetMasterSource);
    }
    fw::TDataSource* MasterSource() const { return FMasterSource.Get(); }
    void SetMasterSource(fw::TDataSource* value) { FMasterSource = value; }

    /// One value per top-level field, by field position; BLOB fields take text, as UTF-8 bytes.
    std::vector<std::vector<fw::Variant>> Rows;
    bool ForwardOnly = false;
    bool KnowsCount = true;
    int Openings = 0;
    int Moves = 0;

    bool IsUniDirectional() const override { return ForwardOnly; }

protected:
    void InternalOpen() override
    {
        ++Openings;
        FRow = -1;
    }
    bool InternalFirst() override
    {
        ++Moves;
        FRow = 0;
        return !Rows.empty();
    }
    bool InternalNext() override
    {
        ++Moves;
        if (FRow + 1 >= int(Rows.size()))
            return false;
        ++FRow;
        return true;
    }
    bool InternalPrior() override
    {
        if (FRow <= 0)
            return false;
        --FRow;
        return true;
    }
    bool InternalLast() override
    {
        FRow = int(Rows.size()) - 1;
        return !Rows.empty();
    }
    int InternalRecordCount() const override { return KnowsCount ? int(Rows.size()) : -1; }

    fw::Variant GetFieldValue(const fw::TField& field) const override
    {
        if (field.ParentField() || FRow < 0 || FRow >= int(Rows.size()) || (ForwardOnly && Eof()))
            return fw::TDataSet::GetFieldValue(field);
        const auto& row = Rows[FRow];
        return field.Index() < int(row.size()) ? row[field.Index()] : fw::Variant::Null();
    }
    fw::RawByteString GetBlobData(const fw::TField& field, bool& isNull) const override
    {
        fw::Variant v = GetFieldValue(field);
        isNull = v.IsUnassignedOrNull();
        return isNull ? fw::RawByteString() : fw::UnicodeToUtf8(v.AsString());
    }

private:
    fw::Weak<fw::TDataSource> FMasterSource;
    int FRow = -1;
};

} // namespace reporttest
