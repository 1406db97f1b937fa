/*
 * Places a cell's document inside its table and the table inside the document that holds it.
 * Padding and the vertical alignment offset are worked out first, and the offsets and the three
 * origin methods then build on both. GetHOffs and GetVOffs return the negated distance within the
 * table, while the origin methods add the table's position and the holding document's own origin.
 */
#include "tables/fmxQXTable.h"

#include "foundation/fmxQXUni.h"

namespace folian {

namespace {

float PaddingPixels(TQXTableCellData& cell, bool horizontal)
{
    auto* table = cell.GetTable();
    auto* style = cell.GetQXStyle();
    if (!table || !style)
        return 0;
    return style->GetAsPixels(
        horizontal ? table->CellHPadding() : table->CellVPadding(), cell.GetPixelsPerInch(), table->MinLineWidth());
}

} // namespace

// The cell's own setting wins, then its row's, then middle. The result is never qxcVDefault, so
// the switches on it need that case only to be complete.
TQXCellVAlign TQXTableCellData::GetRealVAlign()
{
    if (FVAlign != qxcVDefault)
        return FVAlign;
    auto* row = GetRow();
    if (row && row->FVAlign != qxcVDefault)
        return row->FVAlign;
    return qxcMiddle;
}

TQXVerticalAlign TQXTableCellData::GetVerticalAlign()
{
    switch (GetRealVAlign()) {
    case qxcMiddle:
        return qxveraMiddle;
    case qxcBottom:
        return qxveraBottom;
    case qxcTop:
    case qxcVDefault:
        break;
    }
    return qxveraTop;
}

// Measures the document that GetQXData gives, which during editing can be another one than the
// cell. Callers add one top padding to the result, so it is taken off here. With height 100,
// document 40 and padding 5, middle gives 25 and the text starts at 30; bottom gives 50, so it
// starts at 55 and 5 remain below.
float TQXTableCellData::GetExtraVOffs()
{
    if (FRotation != qxrotNone)
        return 0;
    auto* data = dynamic_cast<TCustomQXFormattedData*>(GetQXData());
    if (!data)
        return 0;
    // The cell editor's document holds the paddings as its margins; the cell's own does not.
    const bool own = data == this;
    switch (GetRealVAlign()) {
    case qxcMiddle:
        return (FHeight - data->DocumentHeight) / 2 - (own ? PaddingPixels(*this, false) : 0);
    case qxcBottom:
        return FHeight - data->DocumentHeight - (own ? 2 * PaddingPixels(*this, false) : 0);
    case qxcTop:
    case qxcVDefault:
        break;
    }
    return 0;
}

float TQXTableCellData::GetHOffs()
{
    auto* table = GetTable();
    return -((table ? table->ClientLeft() : 0) + PaddingPixels(*this, true) + FLeft);
}

float TQXTableCellData::GetVOffs()
{
    auto* table = GetTable();
    return -((table ? table->ClientTop() : 0) + PaddingPixels(*this, false) + GetExtraVOffs() + FTop);
}

namespace {

/// The table's position in the document that holds it, and that document.
TCustomQXFormattedData* TableDocument(TQXTableCellData& cell, float& x, float& y)
{
    // Zeroed first, so that without a holding document the callers still get the cell's place
    // within the table.
    x = 0;
    y = 0;
    auto* table = cell.GetTable();
    auto* data = table ? dynamic_cast<TCustomQXFormattedData*>(table->Rows()->FMainQXData) : nullptr;
    if (data)
        data->GetItemCoords(table->GetMyItemNo(), x, y);
    return data;
}

} // namespace

void TQXTableCellData::GetOrigin(float& left, float& top)
{
    float x = 0;
    float y = 0;
    left = 0;
    top = 0;
    if (auto* data = TableDocument(*this, x, y))
        data->GetOrigin(left, top);
    left += x + FLeft + PaddingPixels(*this, true);
    top += y + FTop + PaddingPixels(*this, false) + GetExtraVOffs();
}

// Same sum as GetOrigin, but on the holding document's GetOriginEx; a change to one of the three
// sums belongs in all of them.
void TQXTableCellData::GetOriginEx(float& left, float& top)
{
    float x = 0;
    float y = 0;
    left = 0;
    top = 0;
    if (auto* data = TableDocument(*this, x, y))
        data->GetOriginEx(left, top);
    left += x + FLeft + PaddingPixels(*this, true);
    top += y + FTop + PaddingPixels(*this, false) + GetExtraVOffs();
}

void TQXTableCellData::GetOriginForInsertedControls(float& left, float& top)
{
    float x = 0;
    float y = 0;
    left = 0;
    top = 0;
    if (auto* data = TableDocument(*this, x, y))
        data->GetOriginForInsertedControls(left, top);
    left += x + FLeft + PaddingPixels(*this, true);
    top += y + FTop + PaddingPixels(*this, false) + GetExtraVOffs();
}

void TQXTableCellData::ResetSubCoords()
{
    // The reset goes upwards as well, to the parent document and the table.
    TQXItemFormattedData::ResetSubCoords();
    if (auto* parent = dynamic_cast<TCustomQXFormattedData*>(GetParentData()))
        parent->ResetSubCoords();
    if (auto* table = GetTable())
        table->ResetSubCoords();
}

TQXDocRotation TQXTableCellData::GetRotation()
{
    return QXNT ? FRotation : qxrotNone;
}

bool TQXTableCellData::UseVerticalFonts()
{
    return IsVerticalText() && FOptions.Has(qxtcoUseVerticalFonts);
}

float TQXTableCellData::GetTransformedY(float y, float lineTopY, float lineBottomY)
{
    // With reversed line order the line is mirrored within the document, but y keeps its distance
    // from the line's top. In a document 100 high, y 24 in a line from 20 to 30 becomes 100 - 30 +
    // 4 = 74.
    if (!IsLineOrderReversed())
        return y;
    // Cells have no margins of their own.
    return DocumentHeight - lineBottomY + (y - lineTopY);
}

} // namespace folian
