// Soft page breaks and the formatting cache: where a page may break inside the table, and the laid-out grid
// written to and read back from a stream so that a document can be shown again without a new layout.

#include "tables/fmxQXTable.h"

#include "foundation/fmxQXTypes.h"

namespace folian {

float TQXTableItemInfo::GetSoftPageBreakDY(int data)
{
    if (data >= 0 && data < Fmt->RowStarts.Count())
        return Fmt->RowStarts[data];
    return Fmt->FHeight;
}

void TQXTableItemInfo::ClearSoftPageBreaks()
{
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColCount(); ++c)
            if (auto* cell = GetCells(r, c))
                cell->ClearSoftPageBreaks();
}

void TQXTableItemInfo::SaveFormattingToStream(fw::TStream& stream, TQXDrawLineInfo* /*dli*/)
{
    stream.WriteInt32(-1);
    const auto& f = *Fmt;
    f.ColWidths.SaveToStream(stream);
    f.RowHeights.SaveToStream(stream);
    f.ColStarts.SaveToStream(stream);
    f.RowStarts.SaveToStream(stream);
    stream.WriteValue(f.FWidth);
    stream.WriteValue(f.FHeight);
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColCount(); ++c)
            if (auto* cell = GetCells(r, c)) {
                stream.WriteValue(cell->FLeft);
                stream.WriteValue(cell->FTop);
                stream.WriteValue(cell->FWidth);
                stream.WriteValue(cell->FHeight);
                cell->SaveFormattingToStream(stream);
            }
}

void TQXTableItemInfo::LoadFormattingFromStream(fw::TStream& stream)
{
    auto& f = *Fmt;
    ForgetLayout();
    f.ColWidths.LoadFromStream(stream);
    f.RowHeights.LoadFromStream(stream);
    f.ColStarts.LoadFromStream(stream);
    f.RowStarts.LoadFromStream(stream);
    // The lists are indexed by row and column later on: a block for another grid is refused.
    const int n = GetColCount();
    const int m = GetRowCount();
    if (f.ColWidths.Count() != n || f.ColStarts.Count() != n || f.RowHeights.Count() != m || f.RowStarts.Count() != m) {
        f.Clear();
        f.FWidth = 0;
        throw EFolianError(u"Invalid formatting block of a table");
    }
    f.FWidth = stream.ReadValue<float>();
    f.FHeight = stream.ReadValue<float>();
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < n; ++c)
            if (auto* cell = GetCells(r, c)) {
                cell->FLeft = stream.ReadValue<float>();
                cell->FTop = stream.ReadValue<float>();
                cell->FWidth = stream.ReadValue<float>();
                cell->FHeight = stream.ReadValue<float>();
                cell->LoadFormattingFromStream(stream);
            }
}

} // namespace folian
