// A table in an editor under real mouse and key events: dragging rules, selecting rows, columns and cells,
// the cursors over rules and borders, clicks and keys that open cell editors, Tab through the cells.

#include "TableFixture.h"
#include "editor/EditingFixture.h"

#include "formatting/fmxDLines.h"
#include "framework/core/fwThread.h"

#include <chrono>
#include <string>

namespace folian {
namespace {

using fw::ssShift;
using testing::GridIsSound;
using testing::TableFixture;
namespace vk = fw::vk;

class TableMouseTest : public testing::EditingTest {
protected:
    /// A filled table of `rows` × `cols` after one paragraph, formatted in the focused editor.
    TQXTableItemInfo& Insert(int rows, int cols, TQXHTMLLength colWidth = 0)
    {
        Editor->SetStyle(Style.get());
        Editor->AddNL(u"before", 0, 0);
        auto table = fw::Make<TQXTableItemInfo>(rows, cols, &Data());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                TableFixture::SetText(*table->GetCells(r, c), TableFixture::Name(r, c));
                table->GetCells(r, c)->FBestWidth = colWidth;
            }
        auto* raw = table.get();
        Editor->AddItem({}, std::move(table));
        Editor->AddNL(u"after", 0, 0);
        Editor->Format();
        Editor->SetFocus();
        return *raw;
    }

    /// A point in table coordinates as a form point.
    fw::TPointF At(TQXTableItemInfo& t, float x, float y)
    {
        const TQXDrawLineInfo* dli = Data().DrawItems[t.DrawItemNo];
        const fw::TPointF client
            = Editor->DocumentToClient({dli->Left + x, Data().GetTransformedDItemTop(t.DrawItemNo) + y});
        return Editor->LocalToAbsolute(client);
    }

    /// The middle of a cell's content, as a form point.
    fw::TPointF InCell(TQXTableItemInfo& t, int row, int col)
    {
        const auto* cell = t.GetCells(row, col);
        return At(t, cell->FLeft + cell->FWidth / 2, cell->FTop + cell->FHeight / 2);
    }

    /// Where vertical rule `k` lies exactly, from the hit test.
    float VerticalRule(TQXTableItemInfo& t, int k)
    {
        const float x = k == t.GetColCount() ? t.Fmt->FWidth - 1 : t.Fmt->ColStarts[k] - 1;
        float minX = 0;
        float zero = 0;
        EXPECT_EQ(t.GetVerticalRuleNo(x, minX, zero, true), k);
        return zero;
    }

    float HorizontalRule(TQXTableItemInfo& t, int k)
    {
        float minY = 0;
        float zero = 0;
        EXPECT_EQ(t.GetHorizontalRuleNo(t.Fmt->RowStarts[k] - 1, minY, zero, true), k);
        return zero;
    }

    fw::TCursor Cursor() { return Data().GetParentControl()->Cursor(); }

    /// Lets the deferred messages that the cell editors post arrive.
    void Pump()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
        while (std::chrono::steady_clock::now() < end) {
            fw::CheckSynchronize(5);
            Host.ProcessMessages();
        }
    }

    /// The cells marked as selected, row by row ("1" or "0"), rows separated by "/".
    static std::string Marks(TQXTableItemInfo& t)
    {
        std::string s;
        for (int r = 0; r < t.GetRowCount(); ++r) {
            if (r > 0)
                s += '/';
            for (int c = 0; c < t.GetColCount(); ++c)
                if (auto* cell = t.GetCells(r, c))
                    s += cell->State.Has(qxstCompletelySelected) ? '1' : '0';
                else
                    s += '-';
        }
        return s;
    }
};

TEST_F(TableMouseTest, AColumnBetweenFixedColumnsKeepsTheTableWidthInOneStep)
{
    auto& t = Insert(1, 3, 100);
    const float width = t.Fmt->FWidth;
    const float w0 = t.Fmt->ColWidths[0];
    const float w1 = t.Fmt->ColWidths[1];
    const float rule = VerticalRule(t, 1);
    t.ResizeCol(0, rule + 30 - t.Fmt->ColStarts[0], false);
    Editor->Format();
    EXPECT_NEAR(t.Fmt->ColWidths[0], w0 + 30, 1);
    EXPECT_NEAR(t.Fmt->ColWidths[1], w1 - 30, 1);
    EXPECT_NEAR(t.Fmt->FWidth, width, 1);
    ASSERT_EQ(Editor->UndoAction(), qxutResize);
    Editor->Undo();
    Editor->Format();
    EXPECT_NEAR(t.Fmt->ColWidths[0], w0, 0.01);
    EXPECT_EQ(Editor->UndoAction(), qxutNone);

    t.ResizeCol(0, rule + 30 - t.Fmt->ColStarts[0], true);
    Editor->Format();
    EXPECT_NEAR(t.Fmt->ColWidths[1], w1, 0.01);
    EXPECT_NEAR(t.Fmt->FWidth, width + 30, 1);
}

// A merged cell that ends in a resized row takes the change when no cell of its own does.
TEST_F(TableMouseTest, AResizedRowGivesItsMergedCellTheRest)
{
    auto& t = Insert(2, 2);
    t.FRows->MergeCells(0, 0, 1, 2, true, false); // column 0 over both rows
    t.Changed();
    Editor->Format();
    t.ResizeRow(1, 40);
    EXPECT_EQ(t.GetCells(0, 0)->FBestHeight, 0); // the row has a cell of its own
    EXPECT_GT(t.GetCells(1, 1)->FBestHeight, 0);

    auto& alone = Insert(2, 1);
    alone.FRows->MergeCells(0, 0, 1, 2, true, false);
    alone.Changed();
    Editor->Format();
    alone.ResizeRow(1, 40);
    EXPECT_GT(alone.GetCells(0, 0)->FBestHeight, 0);
}

} // namespace
} // namespace folian
