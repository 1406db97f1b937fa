#pragma once

// The components through which a table is written to and read from the framework's component stream: the
// table under "T" with its cells under "C", each cell under "c" of a "TD" record, and a cell's background
// under "BP" of a stream of its own.
//
//   fmxQXTable.Stream.cpp        the three components and the cells entry

#include "tables/fmxQXTable.h"

#include "framework/streaming/fwComponent.h"

namespace folian {

class TQXTableSW;

/// Streams one cell at a time under "c".
class TD : public fw::TComponent {
    FW_CLASS(TD, fw::TComponent)

public:
    explicit TD(fw::TComponent* owner);
    static void Publish(fw::Properties<TD>& table);

    int FCellCount = 1; ///< The cells read so far, from 1.
    TQXTableSW* FQXTableSW = nullptr;
    TQXTableCellData* FCell = nullptr; ///< The cell written or read now.
};

/// Streams a table under "T" with the cells and the row attributes.
class TQXTableSW : public fw::TComponent {
    FW_CLASS(TQXTableSW, fw::TComponent)

public:
    explicit TQXTableSW(fw::TComponent* owner);
    static void Publish(fw::Properties<TQXTableSW>& table);

    TQXTableItemInfo* FTable = nullptr;
    fw::Owned<TD> FTD;

    void DefineProperties(fw::TFiler& filer) override;

private:
    void CellsWriter(fw::TWriter& writer);
    void CellsReader(fw::TReader& reader);
    void RowVAlignWriter(fw::TWriter& writer);
    void RowVAlignReader(fw::TReader& reader);
    void RowPageBreakBeforeWriter(fw::TWriter& writer);
    void RowPageBreakBeforeReader(fw::TReader& reader);
    void RowKeepTogetherWriter(fw::TWriter& writer);
    void RowKeepTogetherReader(fw::TReader& reader);
};

/// Streams background properties under "BP"; reading copies into the object it was made for.
class TQXBackgroundPropertiesSW : public fw::TComponent {
    FW_CLASS(TQXBackgroundPropertiesSW, fw::TComponent)

public:
    explicit TQXBackgroundPropertiesSW(fw::TComponent* owner);
    static void Publish(fw::Properties<TQXBackgroundPropertiesSW>& table);

    TQXBackgroundProperties* FBP = nullptr;
};

} // namespace folian
