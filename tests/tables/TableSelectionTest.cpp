// The cell selection normalised over merged cells, the marks on selected cells, and focus in cells.

#include "TableFixture.h"

namespace folian {
namespace {

using testing::TableFixture;

struct Rect {
    int Top, Left, ColSpan, RowSpan;
    bool operator==(const Rect&) const = default;
};

Rect Normalized(const TQXTableItemInfo& t, int row, int col, int rowOffs, int colOffs)
{
    Rect r{};
    t.CalculateNormalizedSelection(row, col, rowOffs, colOffs, r.Top, r.Left, r.ColSpan, r.RowSpan);
    return r;
}

void SetSelection(TQXTableItemInfo& t, int row, int col, int rowOffs, int colOffs)
{
    t.FState.Include(qxtsSelExists);
    t.FSelStartRow = row;
    t.FSelStartCol = col;
    t.FSelRowOffs = rowOffs;
    t.FSelColOffs = colOffs;
}

TEST(TableSelection, NormalisingCoversTheCornersMergedCells)
{
    TableFixture f;
    auto t = f.MakeFilled(4, 4);
    t->FRows->MergeCells(1, 1, 2, 2, true, false); // (1, 1) .. (2, 2)
    EXPECT_EQ(Normalized(*t, 0, 0, 1, 1), (Rect{0, 0, 3, 3}));
    EXPECT_EQ(Normalized(*t, 2, 2, -2, -2), (Rect{0, 0, 3, 3})); // from a covered position up and left
    EXPECT_EQ(Normalized(*t, 3, 3, 0, 0), (Rect{3, 3, 1, 1}));
    EXPECT_EQ(Normalized(*t, 3, 0, 0, 3), (Rect{3, 0, 4, 1})); // areas between the corners do not count

    int top = 1;
    int left = 0;
    int bottom = 1;
    int right = 1;
    t->GrowSelection(top, left, bottom, right);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(bottom, 2);
    EXPECT_EQ(right, 2);
}

TEST(TableSelection, AMergedCellCountsWhenItsAreaMeetsTheSelection)
{
    TableFixture f;
    auto t = f.MakeFilled(3, 3);
    t->FRows->MergeCells(0, 1, 1, 3, true, false); // column 1 over rows 0 .. 2
    EXPECT_FALSE(t->IsCellSelected(0, 1));
    SetSelection(*t, 1, 0, 0, 2);
    int startRow = 0;
    int startCol = 0;
    int rowOffs = 0;
    int colOffs = 0;
    EXPECT_TRUE(t->GetSelectionBounds(startRow, startCol, rowOffs, colOffs));
    EXPECT_EQ(colOffs, 2);
    EXPECT_EQ(Normalized(*t, 1, 0, 0, 2), (Rect{1, 0, 3, 1}));
    EXPECT_TRUE(t->IsCellSelected(1, 0));
    EXPECT_TRUE(t->IsCellSelected(0, 1));
    EXPECT_TRUE(t->IsCellSelected(2, 1)); // covered: answers for its main cell
    EXPECT_FALSE(t->IsCellSelected(0, 0));
    EXPECT_FALSE(t->IsCellSelected(2, 2));
}

TEST(TableSelection, MarksFollowTheSelectionAndLeaveTheRestOfTheTable)
{
    TableFixture f;
    auto t = f.MakeFilled(4, 4);
    t->FRows->MergeCells(1, 2, 2, 2, true, false); // (1, 2) .. (2, 3)
    auto marked = [&] {
        std::string s;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                auto* cell = t->GetCells(r, c);
                s += !cell ? '-' : cell->State.Has(qxstCompletelySelected) ? 'x' : '.';
            }
            s += '/';
        }
        return s;
    };
    SetSelection(*t, 0, 0, 1, 1);
    t->UpdateCellSel();
    EXPECT_EQ(marked(), "xx../xx.-/..--/..../");

    // Moving the end re-marks what the old and new rectangles touch.
    SetSelection(*t, 0, 0, 3, 0);
    t->UpdateCellSelEx(0, 0, 1, 1);
    EXPECT_EQ(marked(), "x.../x..-/x.--/x.../");

    // An end on a covered position takes in its merged cell's whole area.
    SetSelection(*t, 2, 1, 0, 1);
    t->UpdateCellSelEx(0, 0, 3, 0);
    EXPECT_EQ(marked(), "..../.xx-/.x--/..../");

    t->FState.Exclude(qxtsSelExists);
    t->UpdateCellSelEx(2, 1, 0, 1);
    EXPECT_EQ(marked(), "..../...-/..--/..../");
}

TEST(TableSelection, FocusPositionsAreCheckedAgainstTheGrid)
{
    TableFixture f;
    auto t = f.MakeFilled(2, 2);
    t->FRows->MergeCells(0, 0, 2, 1, true, false);
    struct Case {
        int Row, Col;
        bool Kept;
    };
    constexpr Case cases[] = {{1, 1, true}, {2, 0, false}, {0, 2, false}, {-1, 0, false}, {0, 1, false}};
    for (const auto& c : cases) {
        t->FFocusedCellRow = c.Row;
        t->FFocusedCellCol = c.Col;
        t->ValidateFocused();
        EXPECT_EQ(t->FFocusedCellRow, c.Kept ? c.Row : -1) << c.Row << ", " << c.Col;
        EXPECT_EQ(t->FFocusedCellCol, c.Kept ? c.Col : -1);
    }
    // Cells without focusable items pass the focus on past the table, either way.
    TCustomQXData* top = nullptr;
    int topItemNo = -1;
    EXPECT_FALSE(t->MoveFocus(true, top, topItemNo));
    EXPECT_EQ(t->FFocusedCellRow, -1);
    EXPECT_FALSE(t->MoveFocus(false, top, topItemNo));
    EXPECT_EQ(t->FFocusedCellRow, -1);
    int row = 0;
    int col = 0;
    int itemNo = 0;
    EXPECT_FALSE(t->GetCellWhichOwnsControl(nullptr, row, col, itemNo));
}

} // namespace
} // namespace folian
