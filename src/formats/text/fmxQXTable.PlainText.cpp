// The plain text of a table, or of its selected cells: the text of the cells between the table's row and
// column separators.

#include "formats/text/fmxQXTextSavingData.h"

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXUni.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.h"

#include "framework/core/fwStream.h"

namespace folian {

namespace {

TQXUnicodeString CellText(TQXTableCellData& cell, TQXTextSavingData& savingData)
{
    TQXMemoryStream memory;
    // A cell that could not be written whole fails the save of the text around it.
    if (!cell.GetQXData()->DoSaveTextToStreamW(memory, false, false, savingData))
        throw EFolianError(std::string("Error in writing a table cell as text"));
    memory.SetPosition(0);
    return QXU_UnicodeStreamToUnicodeString(memory);
}

} // namespace

TQXUnicodeString TQXTableItemInfo::AsText(
    TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/, TQXTextSavingData& savingData)
{
    TQXUnicodeString result;
    const int rows = GetRowCount();
    const int cols = GetColCount();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (auto* cell = GetCells(r, c))
                result += CellText(*cell, savingData);
            if (c + 1 < cols)
                result += FTextColSeparator;
        }
        if (r + 1 < rows)
            result += FTextRowSeparator;
    }
    return result;
}

void TQXTableItemInfo::SaveTextSelectionW(fw::TStream& stream, TCustomQXData* /*qxData*/, TQXTextSavingData& savingData)
{
    TQXUnicodeString result;
    for (int r = 0; r < GetRowCount(); ++r) {
        bool rowHasCell = false;
        for (int c = 0; c < GetColCount(); ++c) {
            auto* cell = GetCells(r, c);
            if (!cell || !IsCellSelected(r, c))
                continue;
            if (rowHasCell)
                result += FTextColSeparator;
            result += CellText(*cell, savingData);
            rowHasCell = true;
        }
        if (rowHasCell)
            result += FTextRowSeparator;
    }
    if (!result.empty())
        stream.WriteBytes(QXU_GetRawUnicode(result));
}

} // namespace folian
