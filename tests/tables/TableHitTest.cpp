// Which rule, row, column or cell lies under a point in table coordinates.

#include "TableFixture.h"

#include <cmath>

namespace folian {
namespace {

using testing::TableFixture;

/// A table of 100-unit columns and 50-unit rows laid out by hand, with every length 0 unless a test sets one.
struct HitTable {
    TableFixture F;
    fw::Owned<TQXTableItemInfo> T;

    HitTable(int rows, int cols) : T(F.MakeFilled(rows, cols))
    {
        T->SetCellHSpacing(0);
        T->SetCellVSpacing(0);
        T->SetCellPadding(0);
        T->SetBorderHSpacing(0);
        T->SetBorderVSpacing(0);
        Lay();
    }

    /// Starts, sizes and cell rectangles for the current grid and spans.
    void Lay()
    {
        auto& fmt = *T->GetFormattingInfo();
        fmt.ColStarts.Clear();
        fmt.ColWidths.Clear();
        fmt.RowStarts.Clear();
        fmt.RowHeights.Clear();
        for (int c = 0; c < T->GetColCount(); ++c) {
            fmt.ColStarts.Add(100.f * static_cast<float>(c));
            fmt.ColWidths.Add(100);
        }
        for (int r = 0; r < T->GetRowCount(); ++r) {
            fmt.RowStarts.Add(50.f * static_cast<float>(r));
            fmt.RowHeights.Add(50);
        }
        fmt.FWidth = 100.f * static_cast<float>(T->GetColCount());
        fmt.FHeight = 50.f * static_cast<float>(T->GetRowCount());
        for (int r = 0; r < T->GetRowCount(); ++r)
            for (int c = 0; c < T->GetColCount(); ++c)
                if (auto* cell = T->GetCells(r, c)) {
                    cell->FLeft = 100.f * static_cast<float>(c);
                    cell->FTop = 50.f * static_cast<float>(r);
                    cell->FWidth = 100.f * static_cast<float>(cell->FColSpan);
                    cell->FHeight = 50.f * static_cast<float>(cell->FRowSpan);
                }
    }

    int VRule(float x, bool strict, float* minX = nullptr, float* zero = nullptr)
    {
        float m = -2;
        float z = -2;
        const int result = T->GetVerticalRuleNo(x, m, z, strict);
        if (minX)
            *minX = m;
        if (zero)
            *zero = z;
        return result;
    }
};

TEST(TableHit, RulesAreHitWithinHalfTheirWidthButNeverLessThanThreeUnits)
{
    HitTable h(2, 3);
    struct Case {
        float X;
        bool Strict;
        int Rule;
    };
    constexpr Case cases[] = {
        {0, true, 0},
        {3, true, 0},
        {-0.5f, true, -1},
        {-0.5f, false, 0},
        {97, true, 1},
        {103, true, 1},
        {103.01f, true, -1},
        {150, true, -1},
        {200, true, 2},
        {300, true, 3},
        {300.5f, true, -1},
        {300.5f, false, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(h.VRule(c.X, c.Strict), c.Rule) << "x " << c.X << (c.Strict ? " strict" : "");

    float minX = 0;
    float zero = 0;
    EXPECT_EQ(h.VRule(201, true, &minX, &zero), 2);
    EXPECT_EQ(minX, 100);
    EXPECT_EQ(zero, 199.5f);
    EXPECT_EQ(h.VRule(1, true, &minX, &zero), 0);
    EXPECT_EQ(minX, -1);
    EXPECT_EQ(h.VRule(299, true, &minX, &zero), 3);
    EXPECT_EQ(minX, 200);

    // A wide inner rule is hit up to half its width from its centre.
    h.T->SetCellHSpacing(10);
    const float f = h.F.Doc.Style->GetAsPixels(10, h.T->GetPixelsPerInch(), h.T->MinLineWidth());
    ASSERT_GT(f, 6);
    EXPECT_EQ(h.VRule(100 - f / 2 - f / 2 + 0.01f, true), 1);
    EXPECT_EQ(h.VRule(100 - f / 2 + f / 2 + 0.01f, true), -1);

    float minY = 0;
    float zeroY = 0;
    EXPECT_EQ(h.T->GetHorizontalRuleNo(52, minY, zeroY, true), 1);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(h.T->GetHorizontalRuleNo(25, minY, zeroY, true), -1);
}

TEST(TableHit, RowsColumnsAndCrossings)
{
    HitTable h(3, 3);
    EXPECT_EQ(h.T->GetColNo(0), 0);
    EXPECT_EQ(h.T->GetColNo(150), 1);
    EXPECT_EQ(h.T->GetColNo(300), 2);
    EXPECT_EQ(h.T->GetColNo(301), -1);
    EXPECT_EQ(h.T->GetColNo(-1), -1);
    EXPECT_EQ(h.T->GetRowNo(149), 2);

    TQXFMXCoordList starts;
    EXPECT_EQ(h.T->GetCrossed(40, starts), 0);
    for (float s : {0.f, 10.f, 20.f, 30.f, 40.f})
        starts.Add(s);
    struct Case {
        float Coord;
        int Index;
    };
    constexpr Case cases[] = {{-5, 0}, {0, 0}, {10, 0}, {10.5f, 1}, {25, 2}, {39, 3}, {40, 4}, {99, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(h.T->GetCrossed(c.Coord, starts), c.Index) << c.Coord;
}

TEST(TableHit, CellsAreFoundThroughTheirMainCellAndBordersAreOutside)
{
    HitTable h(3, 3);
    h.T->MergeCells(1, 1, 2, 2, true);
    h.Lay();
    int row = -1;
    int col = -1;
    ASSERT_TRUE(h.T->GetCellAt(260, 140, row, col, false));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
    ASSERT_TRUE(h.T->GetCellAt(50, 25, row, col, false));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 0);
    // The cell's edge and the table's far edge belong to the borders unless borders are ignored.
    EXPECT_FALSE(h.T->GetCellAt(100.5f, 25, row, col, false));
    EXPECT_FALSE(h.T->GetCellAt(299.5f, 25, row, col, false));
    ASSERT_TRUE(h.T->GetCellAt(299.5f, 149.5f, row, col, true));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);

    // The document at a point is the cell's, the closest one on a border when asked for.
    EXPECT_EQ(h.T->GetSubQXDataAt(260, 140, false), h.T->GetCells(1, 1));
    EXPECT_EQ(h.T->GetSubQXDataAt(100.5f, 25, false), nullptr);
    EXPECT_EQ(h.T->GetSubQXDataAt(100.5f, 25, true), h.T->GetCells(0, 1));
}

TEST(TableHit, TheMouseIgnoresTheZonesOfRulesAndSelection)
{
    HitTable h(2, 2); // default options: editing, row and column sizing and selection
    struct Case {
        float X, Y;
        bool Hit;
    };
    constexpr Case cases[] = {
        {50, 2.9f, false}, {50, 3, true}, {2.9f, 25, false}, {3, 25, true}, // first row and column: 3 units
        {150, 50.5f, false}, {150, 51, true}, {100.5f, 75, false}, {101, 75, true}, // others: 1 unit
        {50, 49.1f, false}, {50, 48.9f, true}, {196.9f, 75, true}, {197.1f, 75, false}, // right, bottom
    };
    for (const auto& c : cases) {
        int row = -1;
        int col = -1;
        h.T->GetCellAt_ForMouse(-1000, -1000, row, col); // a miss forgets the cell found last
        EXPECT_EQ(h.T->GetCellAt_ForMouse(c.X, c.Y, row, col), c.Hit) << c.X << ", " << c.Y;
    }
    // Without the four options the whole cell is sensitive, and the cell found last is tried first.
    h.T->SetOptions({qxtoEditing});
    int row = -1;
    int col = -1;
    ASSERT_TRUE(h.T->GetCellAt_ForMouse(101, 51, row, col));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
    ASSERT_TRUE(h.T->GetCellAt_ForMouse(100.5f, 50.5f, row, col)); // a search would not find it
    EXPECT_EQ(col, 1);
}

TEST(TableHit, ATableWithoutColumnsHasNothingToHit)
{
    HitTable h(2, 1);
    h.T->DeleteCols(0, 1, false, false);
    ASSERT_EQ(h.T->GetColCount(), 0);
    ASSERT_EQ(h.T->GetRowCount(), 2);
    float m = 0;
    float z = 0;
    int row = -1;
    int col = -1;
    EXPECT_EQ(h.T->GetVerticalRuleNo(0, m, z, false), -1);
    EXPECT_EQ(h.T->GetHorizontalRuleNo(0, m, z, false), -1);
    EXPECT_EQ(h.T->GetColNo(0), -1);
    EXPECT_FALSE(h.T->GetCellAt(0, 0, row, col, true));
    EXPECT_FALSE(h.T->GetCellAt_ForMouse(10, 10, row, col));
}

TEST(TableHit, LeavingTheTableForgetsTheCellUnderTheMouse)
{
    HitTable h(1, 2);
    h.T->MouseLeave();
    h.T->MouseMove({}, 150, 25, -1, &h.F.Doc);
    ASSERT_EQ(h.T->LastCellMovedAbove(), h.T->GetCells(0, 1));
    h.T->MouseLeave();
    EXPECT_EQ(h.T->LastCellMovedAbove(), nullptr);
}

} // namespace
} // namespace folian
