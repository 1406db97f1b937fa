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
    t.SetSelectionBounds(row, col, rowOffs, colOffs);
}

TEST(TableSelection, NormalisingCoversTheCornersMergedCells)
{
    TableFixture f;
    auto t = f.MakeFilled(4, 4);
    t->MergeCells(1, 1, 2, 2, true); // (1, 1) .. (2, 2)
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
    t->MergeCells(0, 1, 1, 3, true); // column 1 over rows 0 .. 2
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
    t->MergeCells(1, 2, 2, 2, true); // (1, 2) .. (2, 3)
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

    t->SetSelectionBounds(-1, -1, 0, 0); // a selection without a start marks nothing
    t->UpdateCellSelEx(2, 1, 0, 1);
    EXPECT_EQ(marked(), "..../...-/..--/..../");
}

TEST(TableSelection, FocusPositionsAreCheckedAgainstTheGrid)
{
    TableFixture f;
    auto t = f.MakeFilled(2, 2);
    t->MergeCells(0, 0, 2, 1, true);
    struct Case {
        int Row, Col;
        bool Kept;
    };
    constexpr Case cases[] = {{1, 1, true}, {2, 0, false}, {0, 2, false}, {-1, 0, false}, {0, 1, false}};
    for (const auto& c : cases) {
        t->AdjustFocus(c.Row, c.Col, nullptr, -1);
        t->ValidateFocused();
        EXPECT_EQ(t->FocusedCellRow(), c.Kept ? c.Row : -1) << c.Row << ", " << c.Col;
        EXPECT_EQ(t->FocusedCellCol(), c.Kept ? c.Col : -1);
    }
    // Cells without focusable items pass the focus on past the table, either way.
    TCustomQXData* top = nullptr;
    int topItemNo = -1;
    EXPECT_FALSE(t->MoveFocus(true, top, topItemNo));
    EXPECT_EQ(t->FocusedCellRow(), -1);
    EXPECT_FALSE(t->MoveFocus(false, top, topItemNo));
    EXPECT_EQ(t->FocusedCellRow(), -1);
    int row = 0;
    int col = 0;
    int itemNo = 0;
    EXPECT_FALSE(t->GetCellWhichOwnsControl(nullptr, row, col, itemNo));
}

TEST(TableSelection, SelectCutsItsArgumentsAtTheTablesEdges)
{
    TableFixture f;
    f.Doc.Options = {qxoAllowSelection};
    auto t = f.MakeFilled(4, 4);
    TableFixture::MarkInserted(*t, &f.Doc);
    struct Case {
        int Row, Col, RowOffs, ColOffs;
        int StartRow, StartCol, WantRowOffs, WantColOffs;
    };
    constexpr Case cases[] = {
        {1, 1, -2, 5, 1, 1, 0, 2}, // negative offsets become 0, long ones end at the edge
        {9, 9, 1, 1, 3, 3, 0, 0},
        {0, 2, 3, 0, 0, 2, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        t->Select(c.Row, c.Col, c.RowOffs, c.ColOffs);
        int row = 0, col = 0, rowOffs = 0, colOffs = 0;
        ASSERT_TRUE(t->GetSelectionBounds(row, col, rowOffs, colOffs));
        EXPECT_EQ(row, c.StartRow);
        EXPECT_EQ(col, c.StartCol);
        EXPECT_EQ(rowOffs, c.WantRowOffs);
        EXPECT_EQ(colOffs, c.WantColOffs);
        EXPECT_EQ(f.Doc.PartialSelectedItem(), t.get());
    }
    t->SelectRows(1, 2);
    EXPECT_TRUE(t->IsCellSelected(2, 3));
    EXPECT_FALSE(t->IsCellSelected(0, 3));
    t->SelectCols(3, 1);
    EXPECT_TRUE(t->GetCells(0, 3)->State.Has(qxstCompletelySelected));
    EXPECT_FALSE(t->GetCells(0, 2)->State.Has(qxstCompletelySelected));

    // A negative start removes the selection, marks and all.
    t->Select(-1, 0, 0, 0);
    int row = 0, col = 0, rowOffs = 0, colOffs = 0;
    EXPECT_FALSE(t->GetSelectionBounds(row, col, rowOffs, colOffs));
    EXPECT_EQ(row, -1);
    EXPECT_FALSE(t->GetCells(0, 3)->State.Has(qxstCompletelySelected));

    // Nothing is selected in a document that allows no selection, nor in a table outside a document.
    f.Doc.Options = {};
    t->Select(0, 0, 1, 1);
    EXPECT_FALSE(t->PartiallySelected());
    f.Doc.Options = {qxoAllowSelection};
    TableFixture::MarkInserted(*t, nullptr);
    t->Select(0, 0, 1, 1);
    EXPECT_FALSE(t->PartiallySelected());
}

TEST(TableSelection, SavedBoundsTakeInTheMergedCellsOnTheEdges)
{
    TableFixture f;
    auto t = f.MakeFilled(3, 3);
    t->MergeCells(0, 1, 1, 3, true); // column 1 over rows 0 .. 2
    SetSelection(*t, 1, 0, 0, 2);
    Rect plain{};
    Rect saved{};
    ASSERT_TRUE(t->GetNormalizedSelectionBounds(false, plain.Top, plain.Left, plain.ColSpan, plain.RowSpan));
    ASSERT_TRUE(t->GetNormalizedSelectionBoundsEx(false, saved.Top, saved.Left, saved.ColSpan, saved.RowSpan));
    EXPECT_EQ(plain, (Rect{1, 0, 3, 1}));
    EXPECT_EQ(saved, (Rect{0, 0, 3, 3}));

    // From right to left, and over a covered end.
    SetSelection(*t, 2, 2, 0, -1);
    ASSERT_TRUE(t->GetNormalizedSelectionBoundsEx(false, saved.Top, saved.Left, saved.ColSpan, saved.RowSpan));
    EXPECT_EQ(saved, (Rect{0, 1, 2, 3}));

    // A selection flag without a start is dropped.
    t->SetSelectionBounds(-1, 1, 0, -1);
    EXPECT_FALSE(t->GetNormalizedSelectionBounds(false, plain.Top, plain.Left, plain.ColSpan, plain.RowSpan));
    EXPECT_FALSE(t->State().Has(qxtsSelExists));
}

TEST(TableSelection, MovingBetweenCellsFollowsReadingOrderAndMergedCells)
{
    TableFixture f;
    auto t = f.MakeFilled(3, 3);
    t->MergeCells(1, 1, 2, 2, true); // (1, 1) .. (2, 2)
    struct Case {
        int Row, Col;
        TQXCellDirection Dir;
        int NewRow, NewCol; ///< -1: no cell there.
    };
    constexpr Case cases[] = {
        {1, 0, qxcdLeft, 0, 2}, // the last cell of the row above
        {0, 0, qxcdLeft, -1, -1},
        {0, 2, qxcdRight, 1, 0}, // the first cell of the next row
        {1, 0, qxcdRight, 1, 1},
        {1, 1, qxcdRight, -1, -1}, // the merged cell ends in the last column and the last row
        {2, 0, qxcdRight, 1, 1},
        {0, 1, qxcdUp, -1, -1},
        {2, 0, qxcdUp, 1, 0},
        {0, 2, qxcdDown, 1, 1}, // into the merged cell
        {1, 1, qxcdDown, -1, -1},
        {1, 0, qxcdNext, 1, 1},
        {1, 1, qxcdNext, 2, 0},
        {2, 0, qxcdNext, -1, -1}, // no row is added to a table outside an editor
        {2, 0, qxcdPrev, 1, 1},
        {0, 0, qxcdPrev, -1, -1},
        {1, 1, qxcdDocTop, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        int row = -1;
        int col = -1;
        EXPECT_EQ(t->GetCellTo(c.Row, c.Col, c.Dir, row, col, true, true), c.NewRow >= 0);
        if (c.NewRow >= 0) {
            EXPECT_EQ(row, c.NewRow);
            EXPECT_EQ(col, c.NewCol);
        }
    }
    EXPECT_EQ(t->GetRowCount(), 3);
}

TEST(TableSelection, JumpsAreNumberedThroughTheCellsInReadingOrder)
{
    TableFixture f;
    auto* link = f.Doc.Style->TextStyles()->Add();
    link->Jump = true;
    const int linkNo = f.Doc.Style->TextStyles()->Count() - 1;
    auto t = f.MakeFilled(2, 2);
    for (auto [r, c] : {std::pair{0, 1}, std::pair{1, 0}}) {
        auto& cell = *t->GetCells(r, c);
        cell.Clear();
        cell.AddNL(u"a", linkNo, 0);
        cell.AddNL(u"b", linkNo, 0);
        for (int i = 0; i < cell.GetItemCount(); ++i)
            cell.GetItem(i)->DrawItemNo = i; // as formatted
    }
    int next = 5;
    t->BuildJumps(next);
    EXPECT_EQ(next, 9);
    EXPECT_EQ(t->GetCells(0, 1)->GetItem(0)->JumpID, 5);
    EXPECT_EQ(t->GetCells(0, 1)->GetItem(1)->JumpID, 6);
    EXPECT_EQ(t->GetCells(1, 0)->GetItem(0)->JumpID, 7);
}

} // namespace
} // namespace folian
