/*
 * Builds, copies and settles the rows and cells of a table definition. A new row starts with one
 * pending cell, and `Finalize` first drops that cell and then finalises those that remain. Two
 * flags on the row record which of these steps is still due.
 */
#include "formats/rtf/fmxQXRTFProps.Tables.h"

namespace folian {

// Cells

void TQXRTFCellProperties::Finalize()
{
    if (Shading > 0) {
        Color = QXRTFMixShading(Color, ForeColor, Shading);
        // Clearing the shading keeps a second call from mixing the pattern colour in again.
        Shading = 0;
    }
}

TQXRTFCellProperties* TQXRTFCellPropsList::AddNew()
{
    return (*this)[Add(fw::Owned<TQXRTFCellProperties>(new TQXRTFCellProperties()))];
}

void TQXRTFCellPropsList::AssignItems(const TQXRTFCellPropsList& source)
{
    // Without this test a self-assignment would clear the cells before they could be copied.
    if (&source == this)
        return;
    Clear();
    SetCapacity(source.Count());
    for (int i = 0; i < source.Count(); ++i)
        AddNew()->Assign(*source.Get(i));
}

// Rows

TQXRTFRowProperties::TQXRTFRowProperties()
{
    FCellProps.AddNew();
}

void TQXRTFRowProperties::Reset()
{
    const TQXRTFRowProperties defaults;
    // The qualified call bypasses a descendant's override, so only the fields of this class are
    // reset here.
    TQXRTFRowProperties::Assign(defaults, true);
}

void TQXRTFRowProperties::Assign(const TQXRTFRowProperties& source, bool assignCells)
{
    if (&source == this)
        return;
    InvertWidth = source.InvertWidth;
    Heading = source.Heading;
    LastRow = source.LastRow;
    AlignmentDefined = source.AlignmentDefined;
    KeepTogether = source.KeepTogether;
    ExactHeight = source.ExactHeight;
    NewCellProps = source.NewCellProps;
    AutoFit = source.AutoFit;
    GapHTw = source.GapHTw;
    LeftTw = source.LeftTw;
    HeightTw = source.HeightTw;
    BestWidth = source.BestWidth;
    CurBorderSide = source.CurBorderSide;
    Alignment = source.Alignment;
    Color = source.Color;
    FolianSpecial = source.FolianSpecial;
    AssumedLastCell = source.AssumedLastCell;
    FBorder.Assign(source.FBorder);
    FPaddingTw = source.FPaddingTw;
    FSpacingTw = source.FSpacingTw;
    FUsePadding = source.FUsePadding;
    FUseSpacing = source.FUseSpacing;
    if (assignCells)
        FCellProps.AssignItems(source.FCellProps);
}

void TQXRTFRowProperties::Finalize()
{
    // The pending cell goes before the loop, so its properties are not finalised: a list of A, B
    // and the pending cell keeps A and B.
    if (AssumedLastCell) {
        if (FCellProps.Count() > 0)
            FCellProps.Delete(FCellProps.Count() - 1);
        AssumedLastCell = false;
    }
    if (NewCellProps) {
        for (int i = 0; i < FCellProps.Count(); ++i)
            FCellProps.Get(i)->Finalize();
        NewCellProps = false;
    }
}

} // namespace folian
