// The cell editor, driven by real key and mouse events through the form: opening it on a cell, typing in it,
// closing it by a click outside, and undo and redo across the cell editor and the main editor.

#include "TableFixture.h"
#include "editor/EditorFixture.h"

#include "framework/core/fwThread.h"
#include "tables/fmxQXTableInplaceEdit.h"

#include <chrono>
#include <string>

namespace folian {
namespace {

using testing::TableFixture;
namespace vk = fw::vk;

class TableInplaceTest : public testing::EditorTest {
protected:
    TableInplaceTest() { Editor->SetBounds(0, 0, 400, 300); }

    /// "before", a filled table of `rows` × `cols`, "after"; formatted and focused.
    TQXTableItemInfo& Insert(int rows, int cols)
    {
        Load({u"before"});
        auto table = fw::Make<TQXTableItemInfo>(rows, cols, &Data());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                TableFixture::SetText(*table->GetCells(r, c), TableFixture::Name(r, c));
        auto* raw = table.get();
        Editor->AddItem({}, std::move(table));
        Editor->AddNL(u"after", 0, 0);
        Editor->Format();
        Editor->SetFocus();
        return *raw;
    }

    /// Lets the deferred messages arrive.
    void Pump()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
        while (std::chrono::steady_clock::now() < end) {
            fw::CheckSynchronize(5);
            Host.ProcessMessages();
        }
    }

    static TQXTableInplaceEdit* Open(TQXTableItemInfo& table)
    {
        int row = -1;
        int col = -1;
        return dynamic_cast<TQXTableInplaceEdit*>(table.GetEditedCell(row, col));
    }

    static std::string Cell(TQXTableItemInfo& table, int row, int col)
    {
        return TableFixture::Texts(*table.GetCells(row, col)->GetQXData());
    }

    std::string Item(int itemNo)
    {
        std::string s;
        for (auto ch : Data().GetItemTextW(itemNo))
            s += static_cast<char>(ch);
        return s;
    }

    /// A point in the middle of the line of main item `itemNo`, in form coordinates.
    fw::TPointF PointOf(int itemNo)
    {
        float x = 0;
        float y = 0;
        Editor->GetItemClientCoords(itemNo, x, y);
        return Editor->LocalToAbsolute({x + 10, y + 5});
    }

    void Undo() { Driver.Press(vk::Char('Z'), {fw::ssCtrl}); }
    void Redo() { Driver.Press(vk::Char('Z'), {fw::ssCtrl, fw::ssShift}); }
};

TEST_F(TableInplaceTest, TypingInACellAndOutsideUndoesInTwoStages)
{
    TQXTableItemInfo& table = Insert(2, 2);
    table.EditCell(1, 0);
    TQXTableInplaceEdit* editor = Open(table);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsFocused());
    Driver.Type(u"x");
    EXPECT_EQ(Cell(table, 1, 0), "x1,0");

    Driver.Click(PointOf(2));
    Pump();
    EXPECT_EQ(Open(table), nullptr);
    EXPECT_EQ(Cell(table, 1, 0), "x1,0");
    Driver.Type(u"y");
    EXPECT_NE(Item(2).find('y'), std::string::npos);

    Undo();
    Pump();
    EXPECT_EQ(Item(2), "after");
    EXPECT_EQ(Open(table), nullptr);

    Undo();
    Pump();
    ASSERT_NE(Open(table), nullptr);
    EXPECT_EQ(Open(table)->Row(), 1);
    EXPECT_EQ(Cell(table, 1, 0), "1,0");

    // Redo goes the same way back: in the cell while it has steps, then in the main history.
    Redo();
    Pump();
    EXPECT_EQ(Cell(table, 1, 0), "x1,0");
    Redo();
    Pump();
    EXPECT_EQ(Open(table), nullptr);
    EXPECT_NE(Item(2).find('y'), std::string::npos);
    EXPECT_EQ(Cell(table, 1, 0), "x1,0");

    // And undo once more, all the way.
    Undo();
    Pump();
    Undo();
    Pump();
    EXPECT_EQ(Item(2), "after");
    EXPECT_EQ(Cell(table, 1, 0), "1,0");
}

} // namespace
} // namespace folian
