/*
 * Decides which colour a table cell shows, whether anything behind it can be seen, and how the
 * table's background picture is queried and saved. Zero stands for no colour throughout, so each
 * colour source is tried in turn until one is not zero. The cell's own GetColor and GetCellColor
 * look up its position and then use the table's GetCellColor, with or without the colours behind
 * the cell.
 */
#include "tables/fmxQXTable.h"

#include "graphics/fmxQXGrCache.h"

#include <cstdint>

namespace folian {

namespace {

/// The background of the table's paragraph in the holding document; null when it is not formatted data.
TQXBackgroundRect* ParagraphBackground(TQXTableItemInfo& table)
{
    auto* data = dynamic_cast<TCustomQXFormattedData*>(table.Rows()->FMainQXData);
    auto* style = data ? data->GetQXStyle() : nullptr;
    return style ? style->ParaStyles()->Items(table.ParaNo)->Background() : nullptr;
}

} // namespace

// The first source with a colour wins, so the order of the tests is the precedence: a top left
// cell with both a heading row and a first column colour takes the heading's. The two flags let
// the search go on to the table's colour and then to the paragraph or document behind it.
fw::TAlphaColor TQXTableItemInfo::GetCellColor(int row, int col, bool useTableColor, bool useParentBackground)
{
    auto color = [this](TQXTableColorProperty index) { return FColors[index]; };
    if (color(qxtcCellOverrideColor))
        return color(qxtcCellOverrideColor);
    if (auto* cell = GetCells(row, col); cell && cell->FColor)
        return cell->FColor;
    const int headingRows = FIntegerProperties[qxtipHeadingRowCount];
    // A heading row colour colours row 0 even without heading rows.
    if (color(qxtcHeadingRowColor) && row < std::max(headingRows, 1))
        return color(qxtcHeadingRowColor);
    if (color(qxtcLastRowColor) && row == GetRowCount() - 1)
        return color(qxtcLastRowColor);
    if (color(qxtcFirstColumnColor) && col == 0)
        return color(qxtcFirstColumnColor);
    if (color(qxtcLastColumnColor) && col == GetColCount() - 1)
        return color(qxtcLastColumnColor);
    if (const int n = FIntegerProperties[qxtipColBandSize];
        n > 0 && (color(qxtcOddColumnsColor) || color(qxtcEvenColumnsColor))) {
        // Band sizes come from files: the period of two bands is made in 64 bits.
        const std::int64_t k = col - (color(qxtcFirstColumnColor) ? 1 : 0);
        const auto banded = (k % (2 * std::int64_t{n}) < n) ? color(qxtcOddColumnsColor) : color(qxtcEvenColumnsColor);
        // A band whose colour is zero does not end the search; the row bands get their turn.
        if (banded)
            return banded;
    }
    if (const int n = FIntegerProperties[qxtipRowBandSize];
        n > 0 && (color(qxtcOddRowsColor) || color(qxtcEvenRowsColor))) {
        std::int64_t h = headingRows;
        // A heading row colour takes row 0 even when no heading rows are set, so the bands then
        // start at row 1.
        if (h <= 0 && color(qxtcHeadingRowColor))
            h = 1;
        const std::int64_t k = row - h;
        // The remainder keeps the sign of k, as rows above the band start give it.
        const std::int64_t rest = k % (2 * std::int64_t{n});
        // Heading rows without a colour of their own get here with a negative k. With two heading
        // rows and n = 1, row 0 gives -2 and is odd, row 1 gives -1 and is even, and row 2 starts
        // the bands as odd.
        const auto banded = ((rest < 0 ? -rest : rest) < n) ? color(qxtcOddRowsColor) : color(qxtcEvenRowsColor);
        if (banded)
            return banded;
    }
    if (useTableColor && color(qxtcColor))
        return color(qxtcColor);
    if (useParentBackground)
        if (auto* background = ParagraphBackground(*this))
            return background->Color ? background->Color : FRows->FMainQXData->GetColor();
    return 0;
}

fw::TAlphaColor TQXTableItemInfo::GetTableColor(bool useParentColor)
{
    if (FColors[qxtcColor])
        return FColors[qxtcColor];
    auto* background = ParagraphBackground(*this);
    // Without a paragraph background the result is 0 even when the parent's colour is wanted.
    if (!background)
        return 0;
    if (background->Color)
        return background->Color;
    return useParentColor ? FRows->FMainQXData->GetColor() : 0;
}

bool TQXTableItemInfo::IsCellTransparent(int row, int col)
{
    auto* cell = GetCells(row, col);
    // The table's and parent's colours are left out, since only the cell's own layer counts here.
    // A position without a cell counts as transparent.
    return !(GetCellColor(row, col, false, false) && cell && cell->FOpacity >= 100000);
}

bool TQXTableItemInfo::CanSeeBackgroundThroughCell(int row, int col)
{
    // Goes through the layers from front to back: cell, table, paragraph. One layer that has a
    // colour and an opacity of at least 100000 hides the background.
    if (!IsCellTransparent(row, col))
        return false;
    if (FColors[qxtcColor] && FOpacity >= 100000)
        return false;
    if (auto* background = ParagraphBackground(*this); background && background->Color && background->Opacity >= 100000)
        return false;
    return true;
}

fw::TAlphaColor TQXTableCellData::GetColor()
{
    auto* table = GetTable();
    if (!table)
        return 0;
    // The override applies to all cells, so it is tested before the position is looked up.
    if (auto override = table->GetColor(qxtcCellOverrideColor))
        return override;
    int row = -1;
    int col = -1;
    table->GetCellPosition(this, row, col);
    return row < 0 ? FColor : table->GetCellColor(row, col, true, true);
}

// Unlike GetColor this leaves out the table's and parent's colours, so 0 means the cell has no
// fill of its own. Without a table it still gives FColor, where GetColor gives 0.
fw::TAlphaColor TQXTableCellData::GetCellColor()
{
    auto* table = GetTable();
    if (!table)
        return FColor;
    int row = -1;
    int col = -1;
    table->GetCellPosition(this, row, col);
    return row < 0 ? FColor : table->GetCellColor(row, col, false, false);
}

} // namespace folian

namespace folian {

// --- The background picture

bool TQXTableItemInfo::HasThumbnail()
{
    return FBackgroundProperties && FBackgroundProperties->HasThumbnail();
}

void TQXTableItemInfo::DoFreeThumbnail()
{
    if (FBackgroundProperties)
        FBackgroundProperties->FreeThumbnail();
}

bool TQXTableItemInfo::IsSemiTransparentBackground()
{
    // A table colour with this opacity settles the answer, whatever the picture is like.
    if (FColors[qxtcColor] && FOpacity >= 100000)
        return false;
    return FBackgroundProperties && FBackgroundProperties->IsSemitransparent();
}

bool TQXTableItemInfo::HasBackgroundImage() const
{
    // The properties can exist without a picture, so their presence alone is not enough.
    return FBackgroundProperties && !FBackgroundProperties->IsEmptyImage();
}

void TQXTableItemInfo::SaveBackgroundImageToStream(fw::TStream& stream)
{
    // Without a graphic holder nothing is written. No length or extension is put in front here,
    // unlike in a cell's BackgroundImg entry.
    if (auto* holder = GetBackgroundImageGraphicHolder())
        holder->SaveToStream(stream, false);
}

void TQXTableItemInfo::SaveBackgroundImageToFile(const TQXUnicodeString& fileName)
{
    if (auto* holder = GetBackgroundImageGraphicHolder())
        holder->SaveToFile(fileName);
}

} // namespace folian
