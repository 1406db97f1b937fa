// Table and cell borders drawn on a bitmap: colours per style and background, visible sides, grid lines
// where borders are invisible and when they are not shown, covered sides, the border event.

#include "TableFixture.h"

#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrIn.h"

namespace folian {
namespace {

using testing::TableFixture;

constexpr fw::TAlphaColor Red = 0xFFFF0000;
constexpr fw::TAlphaColor Blue = 0xFF0000FF;
constexpr fw::TAlphaColor Grid = 0xFF00FF00;

struct BorderCall {
    TQXStyleLength Width = 2;
    TQXTableBorderStyle Style = qxtbRaised;
    fw::TAlphaColor Background = 0xFFFFFFFF;
    bool ShowGrid = true;
    bool Editable = true;
    bool Printing = false;
    struct {
        bool Top = true, Left = true, Right = true, Bottom = true;
    } Sides;
    int Row = -1;
    int Col = -1;
};

class TableBorder : public ::testing::Test {
protected:
    TableFixture F;
    fw::Owned<TQXTableItemInfo> Table = F.MakeFilled(2, 2);

    TableBorder()
    {
        F.Doc.Options.Include(qxoShowGridLines);
        F.Doc.Style->SetGridColor(Grid);
        F.Doc.Style->SetGridStyle(qxpsSolid);
    }

    /// Draws the border (10, 10)–(40, 30) on a transparent 50 × 40 bitmap.
    fw::TBitmap Draw(const BorderCall& call)
    {
        fw::TBitmap bitmap(50, 40);
        TQXBooleanRect sides;
        sides.Top = call.Sides.Top;
        sides.Left = call.Sides.Left;
        sides.Right = call.Sides.Right;
        sides.Bottom = call.Sides.Bottom;
        auto& gi = F.Doc.Style->GetGraphicInterface();
        auto canvas = gi.InitDrawing(&bitmap.Canvas(), false);
        Table->DrawBorder(*canvas, 10, 10, 40, 30, call.Width, Red, Blue, call.Background, call.Style, call.ShowGrid,
            call.Editable, call.Printing, fw::TRectF(), &sides, call.Row, call.Col, qxcmColor, false, *F.Doc.Style);
        gi.DoneDrawing(std::move(canvas), false);
        return bitmap;
    }
};

TEST_F(TableBorder, EachStyleColoursItsSides)
{
    struct Case {
        TQXTableBorderStyle style;
        fw::TAlphaColor background;
        fw::TAlphaColor topLeft;
        fw::TAlphaColor bottomRight;
    };
    for (const auto& tc :
        {Case{qxtbRaised, 0xFFFFFFFF, 0xFFF5F5F5, 0xFFA9A9A9}, Case{qxtbRaised, 0xFFF5F5F5, 0xFFD3D3D3, 0xFFA9A9A9},
            Case{qxtbLowered, 0xFFFFFFFF, 0xFFA9A9A9, 0xFFF5F5F5},
            Case{qxtbLowered, 0xFFF5F5F5, 0xFFA9A9A9, 0xFFD3D3D3}, Case{qxtbColor, 0xFFFFFFFF, Blue, Blue},
            Case{qxtbRaisedColor, 0xFFFFFFFF, Red, Blue}, Case{qxtbLoweredColor, 0xFFFFFFFF, Blue, Red}}) {
        BorderCall call;
        call.Style = tc.style;
        call.Background = tc.background;
        auto b = Draw(call);
        EXPECT_EQ(b.Pixel(11, 20), tc.topLeft) << tc.style; // left side
        EXPECT_EQ(b.Pixel(25, 10), tc.topLeft) << tc.style; // top side
        EXPECT_EQ(b.Pixel(39, 20), tc.bottomRight) << tc.style;
        EXPECT_EQ(b.Pixel(25, 29), tc.bottomRight) << tc.style;
        EXPECT_EQ(b.Pixel(25, 20), 0u) << tc.style;
    }
}

TEST_F(TableBorder, InvisibleSidesShowGridLinesOnlyWhereAllowed)
{
    BorderCall noTop;
    noTop.Sides.Top = false;
    auto open = Draw(noTop);
    EXPECT_EQ(open.Pixel(25, 10), Grid);
    EXPECT_EQ(open.Pixel(11, 20), 0xFFF5F5F5u);

    BorderCall none;
    none.Sides = {false, false, false, false};
    auto hidden = Draw(none);
    EXPECT_EQ(hidden.Pixel(10, 20), Grid);
    EXPECT_EQ(hidden.Pixel(39, 20), Grid);
    EXPECT_EQ(hidden.Pixel(25, 20), 0u);

    // A border of width 0 still shows its grid rectangle; all sides visible show no grid at all.
    BorderCall zero;
    zero.Width = 0;
    EXPECT_EQ(Draw(zero).Pixel(25, 29), Grid);

    // No grid when printing, when hidden, or without grid lines in the viewer's options.
    for (int i = 0; i < 3; ++i) {
        BorderCall call = none;
        call.Printing = i == 0;
        call.ShowGrid = i != 1;
        if (i == 2)
            F.Doc.Options.Exclude(qxoShowGridLines);
        EXPECT_EQ(Draw(call).Pixel(10, 20), 0u) << i;
    }
}

TEST_F(TableBorder, NeighboursOnNegativeSpacingCoverInvisibleSides)
{
    // Cell (0, 1) hides its left side; its neighbour's right side lies on it with a negative spacing.
    Table->GetCells(0, 1)->FVisibleBorders->Left = false;
    BorderCall call;
    call.Sides.Left = false;
    call.Row = 0;
    call.Col = 1;
    EXPECT_EQ(Draw(call).Pixel(10, 20), Grid);
    Table->SetCellHSpacing(-1);
    EXPECT_EQ(Draw(call).Pixel(10, 20), 0u);
    Table->GetCells(0, 0)->FVisibleBorders->Right = false;
    EXPECT_EQ(Draw(call).Pixel(10, 20), Grid);
}

TEST_F(TableBorder, TheEventCanTakeOverTheDrawing)
{
    int calls = 0;
    int seenRow = 0;
    TQXStyleLength seenWidth = 0;
    Table->OnDrawBorder = [&](TQXTableItemInfo*, TQXCanvasForEvents*, TQXCoord, TQXCoord, TQXCoord, TQXCoord,
                              TQXStyleLength width, fw::TAlphaColor, fw::TAlphaColor, fw::TAlphaColor,
                              TQXTableBorderStyle, bool, const TQXBooleanRect*, int row, int, bool& doDefault) {
        ++calls;
        seenRow = row;
        seenWidth = width;
        doDefault = false;
    };
    BorderCall call;
    call.Sides = {false, false, false, false};
    call.Width = 3;
    auto b = Draw(call);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenRow, -1);
    EXPECT_EQ(seenWidth, 3);
    EXPECT_EQ(b.Pixel(10, 20), 0u); // neither border nor grid
}

} // namespace
} // namespace folian
