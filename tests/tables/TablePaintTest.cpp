// Painting a laid-out table: backgrounds by layer, the whole table selected, the host's background event,
// rules, cells that span into a clipped area, borders above all cells, and the extra offsets.

#include "TableFixture.h"

#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrIn.h"

namespace folian {
namespace {

using testing::TableFixture;

// Lays out a small table, paints it into a bitmap in memory and checks single pixels, so that a
// painting rule shows up as a colour at a known place. The fixture owns the document, bitmap,
// canvas and a filled table of 2 rows and 3 columns; a test changes the table, calls Layout to
// compute cell positions, then Paint, and reads pixels back. The table is painted at (10, 10),
// while cell positions are relative to the table, so probes add 10 to both coordinates. White
// marks pixels that nothing has painted.
constexpr fw::TAlphaColor Yellow = 0xFFFFFF00;
constexpr fw::TAlphaColor Green = 0xFF00A000;
constexpr fw::TAlphaColor Blue = 0xFF0000FF;
constexpr fw::TAlphaColor Red = 0xFFFF0000;
constexpr fw::TAlphaColor White = 0xFFFFFFFF;

class TablePaint : public ::testing::Test {
protected:
    TableFixture F;
    fw::TBitmap Bitmap{400, 200};
    TQXGraphicInterface& Gi = F.Doc.Style->GetGraphicInterface();
    // Gi and Canvas are built from F and Bitmap, so they must stay declared after them. The
    // destructor hands the canvas back through DoneDrawing before the members are destroyed.
    fw::Owned<TQXFMXCanvas> Canvas = Gi.InitDrawing(&Bitmap.Canvas(), true);
    fw::Owned<TQXTableItemInfo> Table = F.MakeFilled(2, 3);

    TablePaint()
    {
        Table->SetColor(qxtcColor, Yellow);
        Table->GetCells(0, 1)->SetColor(Green);
    }
    ~TablePaint() override { Gi.DoneDrawing(std::move(Canvas), true); }

    void Layout(float width = 300)
    {
        float hShift = 0;
        float desc = 0;
        Table->Changed();
        Table->OnDocWidthChange(width, nullptr, *Canvas, &F.Doc, nullptr, hShift, desc, {});
    }

    void Paint(TQXItemDrawStates state = {}, fw::TRectF clip = {}, float extraX = 0, float extraY = 0)
    {
        Bitmap.Clear(White);
        Table->PaintTo(10, 310, 10, *Canvas, state, *F.Doc.Style, *Table->GetFormattingInfo(), false, clip, qxcmColor,
            nullptr, nullptr, nullptr, extraX, extraY, 0, false, false, false, -1);
    }

    /// The bottom right corner of the cell's padding area, away from its text, in bitmap coordinates.
    fw::TAlphaColor CellPixel(int row, int col, float dx = 0, float dy = 0)
    {
        // Three pixels in from the right and bottom edges keeps clear of a one-pixel border. Pass
        // Paint's extra offsets as dx and dy, since those move the picture left and up.
        auto* cell = Table->GetCells(row, col);
        return Bitmap.Pixel(
            int(10 + cell->FLeft + cell->FWidth - 3 - dx), int(10 + cell->FTop + cell->FHeight - 3 - dy));
    }
};

TEST_F(TablePaint, CellsShowTheirColourOverTheTableColour)
{
    Layout();
    Paint();
    EXPECT_EQ(CellPixel(0, 0), Yellow);
    EXPECT_EQ(CellPixel(0, 1), Green);
    // Between the cells lies the table's background.
    auto* cell = Table->GetCells(0, 1);
    EXPECT_EQ(Bitmap.Pixel(int(10 + cell->FLeft - 1), int(10 + cell->FTop + 5)), Yellow);
    EXPECT_EQ(Bitmap.Pixel(5, 5), White);

    // Everything moves by the negated extra offsets: the cell's last pixel now lies in the gap.
    const int lastX = int(10 + cell->FLeft + cell->FWidth - 1);
    const int lastY = int(10 + cell->FTop + cell->FHeight - 1);
    EXPECT_EQ(Bitmap.Pixel(lastX, lastY), Green);
    // With offsets 4 and 6 the picture moves 4 pixels left and 6 up, so the green that was at
    // lastX, lastY is now at lastX - 4, lastY - 6.
    Paint({}, {}, 4, 6);
    EXPECT_EQ(CellPixel(0, 1, 4, 6), Green);
    EXPECT_EQ(Bitmap.Pixel(lastX, lastY), Yellow);
    EXPECT_EQ(Bitmap.Pixel(lastX - 4, lastY - 6), Green);
}

TEST_F(TablePaint, AWhollySelectedTableShowsTheSelectionAndRestoresTheMarks)
{
    // Both selection colours are blue, so the result does not depend on whether the selection
    // counts as active.
    F.Doc.Style->SetSelColor(Blue);
    F.Doc.Style->SetInactiveSelColor(Blue);
    Layout();
    // This cell starts with the mark and (0, 0) without it, so the checks notice both marks left
    // set and marks lost.
    Table->GetCells(1, 2)->State.Include(qxstCompletelySelected);
    Paint({qxidsSelected});
    EXPECT_EQ(CellPixel(0, 0), Blue);
    EXPECT_EQ(CellPixel(0, 1), Blue);
    EXPECT_FALSE(Table->GetCells(0, 0)->State.Has(qxstCompletelySelected));
    EXPECT_TRUE(Table->GetCells(1, 2)->State.Has(qxstCompletelySelected));

    // A cell whose background the host takes over keeps its mark as it was, too.
    Table->OnDrawBackground = [](TQXTableItemInfo*, TQXCanvasForEvents*, TQXCoord, TQXCoord, TQXCoord, TQXCoord, bool,
                                  bool cellSelected, bool, int row, int, bool& doDefault) {
        // Only row 0 is refused, and only if its cells are reported as selected. The table itself
        // is asked about as row -1 and keeps the default, as does row 1.
        if (row == 0)
            doDefault = !cellSelected;
    };
    Paint({qxidsSelected});
    EXPECT_FALSE(Table->GetCells(0, 0)->State.Has(qxstCompletelySelected));
    EXPECT_EQ(CellPixel(1, 0), Blue);
}

TEST_F(TablePaint, TheBackgroundEventTakesOverACellOrTheTable)
{
    Layout();
    std::vector<std::pair<int, int>> asked;
    Table->OnDrawBackground = [&asked](TQXTableItemInfo*, TQXCanvasForEvents*, TQXCoord, TQXCoord, TQXCoord, TQXCoord,
                                  bool, bool, bool, int row, int col, bool& doDefault) {
        asked.emplace_back(row, col);
        doDefault = !(row == 0 && col == 1);
    };
    Table->SetCellBorderWidth(1);
    Table->SetCellBorderStyle(qxtbColor);
    // Red is used nowhere else here, so a border drawn in spite of the refusal would show at the
    // pixel just above the cell.
    Table->GetCells(0, 1)->FBorderColor = Red;
    Paint();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), std::make_pair(-1, -1));
    // One call for the table, with row and column -1, and one for each of the 2 × 3 cells: 1 + 6 =
    // 7.
    EXPECT_EQ(asked.size(), 7u);
    // Neither background nor border of the refused cell.
    EXPECT_EQ(CellPixel(0, 1), Yellow);
    auto* cell = Table->GetCells(0, 1);
    EXPECT_EQ(Bitmap.Pixel(int(10 + cell->FLeft + 5), int(10 + cell->FTop - 1)), Yellow);
}

TEST_F(TablePaint, ACellSpanningIntoTheClipIsPaintedFromItsOwnRow)
{
    // One column wide and two rows high, so the cell starts in row 0 and its bottom right corner,
    // where CellPixel looks, lies in row 1.
    Table->MergeCells(0, 0, 1, 2, true);
    Table->GetCells(0, 0)->SetColor(Red);
    Layout();
    const float rowTop = 10 + Table->GetFormattingInfo()->RowStarts[1];
    Paint({}, fw::TRectF(0, rowTop + 2, 400, 200));
    EXPECT_EQ(CellPixel(0, 0), Red);
    // The first row outside the clip is not painted.
    EXPECT_EQ(Bitmap.Pixel(
                  int(10 + Table->GetCells(0, 1)->FLeft + 5), int(10 + Table->GetFormattingInfo()->RowStarts[0] + 1)),
        White);
}

TEST_F(TablePaint, APiecePaintsOnlyItsRowsWithTheTableAroundThem)
{
    Table = F.MakeFilled(4, 3);
    Table->SetColor(qxtcColor, Yellow);
    for (int r = 0; r < 4; ++r)
        Table->GetCells(r, 1)->SetColor(Green);
    Layout();
    // The bounds are inclusive: rows 1 and 2 appear at their places in the full layout, and at
    // rows 0 and 3 not even the table's yellow is painted.
    TQXTablePaintItemPart piece(1, 2);
    Bitmap.Clear(White);
    Table->PaintTo(10, 310, 10, *Canvas, {}, *F.Doc.Style, *Table->GetFormattingInfo(), false, {}, qxcmColor, nullptr,
        nullptr, &piece, 0, 0, 0, false, false, false, -1);
    for (int r = 0; r < 4; ++r) {
        const bool shown = r == 1 || r == 2;
        EXPECT_EQ(CellPixel(r, 1), shown ? Green : White) << r;
        EXPECT_EQ(CellPixel(r, 0), shown ? Yellow : White) << r;
    }
}

TEST_F(TablePaint, RulesLieBetweenTheCells)
{
    Table->SetVRuleWidth(1);
    Table->SetHRuleWidth(1);
    Table->SetColor(qxtcVRuleColor, Red);
    Table->SetColor(qxtcHRuleColor, Blue);
    Table->SetCellHSpacing(6);
    Table->SetCellVSpacing(6);
    Layout();
    Paint();
    // Each rule is one pixel thick, centred in the gap between the cells.
    auto count = [&](bool vertical, float at, fw::TAlphaColor color) {
        int n = 0;
        // Looks at 7 pixels, 3 on each side of the centre of the 6-pixel gap, which lies 3 before
        // the next column or row. A count of 1 proves both presence and thickness.
        for (int i = int(at) - 3; i <= int(at) + 3; ++i)
            n += (vertical ? Bitmap.Pixel(i, int(10 + Table->GetFormattingInfo()->RowStarts[0] + 4))
                           : Bitmap.Pixel(int(10 + Table->GetFormattingInfo()->ColStarts[0] + 4), i))
                == color;
        return n;
    };
    EXPECT_EQ(count(true, 10 + Table->GetFormattingInfo()->ColStarts[1] - 3, Red), 1);
    EXPECT_EQ(count(false, 10 + Table->GetFormattingInfo()->RowStarts[1] - 3, Blue), 1);
}

TEST_F(TablePaint, WithNegativeSpacingBordersLieAboveAllCells)
{
    // At -1 neighbouring cells overlap by one pixel, so the borders of (0, 0) and (0, 1) fall on
    // the same line.
    Table->SetCellHSpacing(-1);
    Table->SetCellBorderWidth(1);
    Table->SetCellBorderStyle(qxtbColor);
    Table->SetColor(qxtcCellBorderColor, Blue);
    Table->GetCells(0, 0)->FBorderColor = Red;
    for (bool below : {false, true}) {
        SCOPED_TRACE(below ? "borders after the cells" : "borders with each cell");
        Table->SetOptions(below ? Table->Options() + qxtoCellBelowBorders : Table->Options() - qxtoCellBelowBorders);
        Layout();
        Paint();
        // The shared line between (0, 0) and (0, 1): the later cell's border covers the earlier one's, unless
        // every border is drawn after the cells, in the same order.
        auto* cell = Table->GetCells(0, 1);
        const fw::TAlphaColor shared = Bitmap.Pixel(int(10 + cell->FLeft - 1), int(10 + cell->FTop + 5));
        EXPECT_EQ(shared, Blue);
        EXPECT_EQ(CellPixel(0, 1), Green);
    }
}

TEST_F(TablePaint, PrintSimulationComposesSemiTransparentBackgrounds)
{
    Table->SetColor(qxtcColor, 0xFF000000);
    Table->SetOpacity(50000);
    Table->GetCells(0, 1)->FOpacity = 50000;
    Layout();
    for (bool simulation : {false, true}) {
        SCOPED_TRACE(simulation ? "print simulation" : "screen");
        Paint(simulation ? TQXItemDrawStates{qxidsPrintSimulation} : TQXItemDrawStates{});
        auto* cell = Table->GetCells(0, 1);
        const fw::TAlphaColor gap = Bitmap.Pixel(int(10 + cell->FLeft - 1), int(10 + cell->FTop + 5));
        // Black at half opacity over white gives about 255 / 2, or 0x80, in the blue channel.
        EXPECT_NEAR(int(gap & 0xFF), 0x80, 0x10);
        // The green cell at half opacity over the half-grey table.
        const fw::TAlphaColor mixed = CellPixel(0, 1);
        // The cell's green 0xA0 mixed half and half with the 0x80 beneath gives (0xA0 + 0x80) / 2
        // = 0x90; its red gives (0 + 0x80) / 2 = 0x40. The tolerance leaves room for rounding.
        EXPECT_NEAR(int((mixed >> 8) & 0xFF), 0x90, 0x18);
        EXPECT_NEAR(int((mixed >> 16) & 0xFF), 0x40, 0x18);
    }
}

} // namespace
} // namespace folian
