// Edits of documents that hold tables, each checked whole: the document after it (the cells included),
// one undo step, undo and redo, the partial layout against a full one, and QXF and RTF written and read back.

#include "editor/EditingFixture.h"
#include "platform/fmxQXClipboard.h"
#include "platform/linux/fmxQXClipboardLinuxFM.h"
#include "support/EditCase.h"
#include "support/MessagePump.h"
#include "tables/fmxQXTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace folian::testing {
namespace {

class TableEditCaseTest : public EditingTest {
protected:
    TableEditCaseTest() : Previous(QXSetClipboard(fw::Make<TQXFMXLinuxClipboard>())) { Editor->SetFocus(); }
    ~TableEditCaseTest() override { QXSetClipboard(std::move(Previous)); }

    /// "ab", then a table of two rows of cells "a" "b" and "c" "d", then "z".
    void Build(TCustomFolianEdit& editor)
    {
        LoadEditText(editor, u"ab|\nz");
        Table = &InsertTableOfTexts(editor, {{u"a", u"b"}, {u"c", u"d"}});
    }

    /// A change of the table's structure, on the cells from (row, col) to (row + rowOffs, col + colOffs).
    std::function<void(TQXEditQXData&)> Change(
        int row, int col, int rowOffs, int colOffs, std::function<void(TQXTableItemInfo&)> operation)
    {
        return [=, this](TQXEditQXData&) {
            // As a command of the editor that holds the table.
            Table->Select(row, col, rowOffs, colOffs);
            const int itemNo = Table->GetMyItemNo();
            float modifyData = 0;
            Editor->BeginItemModify(itemNo, modifyData);
            operation(*Table);
            Editor->EndItemModify(itemNo, modifyData);
            Editor->Change();
            Editor->DestroyInplace();
        };
    }

    /// Keys and text at the end of the text of the cell at (row, col), in its cell editor, which closes after
    /// so that its steps join the document's.
    std::function<void(TQXEditQXData&)> InCell(int row, int col, std::function<void()> keys)
    {
        return [=, this](TQXEditQXData&) {
            Table->EditCell(row, col);
            auto* cell = Editor->GetInplaceEdit();
            ASSERT_NE(cell, nullptr);
            cell->EditData()->SetSelectionBounds(0, 2, 0, 2);
            keys();
            Editor->DestroyInplace();
        };
    }

    /// Undo and redo of a cell's step open its editor and act once the messages are handled; then it closes.
    void Settle()
    {
        PumpUntilIdle(Host);
        Editor->DestroyInplace();
    }

    struct Case {
        const char* name;
        std::function<void(TQXEditQXData&)> edit;
        const char16_t* after;
    };

    /// Each case on the document that `Build` makes.
    template <std::size_t N> void ExpectEdits(const Case (&cases)[N], const std::function<void()>& settle)
    {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            ExpectEdit(
                *Editor, [this](TCustomFolianEdit& e) { Build(e); }, c.after, c.edit, settle);
        }
    }

    TQXTableItemInfo* Table = nullptr;
    fw::Owned<TQXFMXClipboard> Previous;
};

TEST_F(TableEditCaseTest, StructuralChanges)
{
    const Case cases[] = {
        {"insert a row below", Change(0, 0, 0, 0, [](auto& t) { t.InsertRowsBelow(1); }), u"ab\n«a¦b¶¦¶c¦d»\nz"},
        {"insert a row above", Change(1, 0, 0, 0, [](auto& t) { t.InsertRowsAbove(1); }), u"ab\n«a¦b¶¦¶c¦d»\nz"},
        {"insert a column right", Change(0, 0, 0, 0, [](auto& t) { t.InsertColsRight(1); }), u"ab\n«a¦¦b¶c¦¦d»\nz"},
        {"insert a column left", Change(0, 1, 0, 0, [](auto& t) { t.InsertColsLeft(1); }), u"ab\n«a¦¦b¶c¦¦d»\nz"},
        {"delete a row", Change(0, 0, 0, 0, [](auto& t) { t.DeleteSelectedRows(); }), u"ab\n«c¦d»\nz"},
        {"delete a column", Change(0, 1, 0, 0, [](auto& t) { t.DeleteSelectedCols(); }), u"ab\n«a¶c»\nz"},
        {"merge a row", Change(0, 0, 0, 1, [](auto& t) { t.MergeSelectedCells(true); }), u"ab\n«a\nb^1x2¦~¶c¦d»\nz"},
        {"merge a block", Change(0, 0, 1, 1, [](auto& t) { t.MergeSelectedCells(true); }),
            u"ab\n«a\nb\nc\nd^2x2¦~¶~¦~»\nz"},
        {"split vertically", Change(1, 0, 0, 0, [](auto& t) { t.SplitSelectedCellsVertically(2); }),
            u"ab\n«a^1x2¦~¦b¶c¦¦d»\nz"},
        {"split horizontally", Change(0, 1, 0, 0, [](auto& t) { t.SplitSelectedCellsHorizontally(2); }),
            u"ab\n«a^2x1¦b¶~¦¶c¦d»\nz"},
    };
    ExpectEdits(cases, {});
}

TEST_F(TableEditCaseTest, UnmergingGivesEachPositionACell)
{
    const auto merged = [this](TCustomFolianEdit& e) {
        Build(e);
        Table->MergeCells(0, 0, 2, 2, true);
        e.ClearUndo();
    };
    ExpectEdit(*Editor, merged, u"ab\n«a\nb\nc\nd¦¶¦»\nz",
        Change(0, 0, 0, 0, [](auto& t) { t.UnmergeSelectedCells(true, true); }));
    ExpectEdit(*Editor, merged, u"ab\n«a\nb\nc\nd^2x1¦^2x1¶~¦~»\nz",
        Change(0, 0, 0, 0, [](auto& t) { t.UnmergeSelectedCells(false, true); }));
}

TEST_F(TableEditCaseTest, TypingDeletingAndPastingInCells)
{
    const Case cases[] = {
        {"type", InCell(0, 1, [this] { Driver.Type(u"x"); }), u"ab\n«a¦bx¶c¦d»\nz"},
        {"backspace", InCell(1, 0, [this] { Driver.Press(fw::vk::Back); }), u"ab\n«a¦b¶¦d»\nz"},
        {"enter", InCell(1, 1, [this] { Driver.Press(fw::vk::Return); }), u"ab\n«a¦b¶c¦d\n»\nz"},
        {"paste",
            InCell(0, 0,
                [this] {
                    Host.SetClipboard(std::vector<fw::TClipboardItem>{{"text/plain;charset=utf-8", "p\nq"}}, nullptr);
                    Editor->GetInplaceEdit()->Paste();
                }),
            u"ab\n«ap\nq¦b¶c¦d»\nz"},
    };
    ExpectEdits(cases, [this] { Settle(); });
}

} // namespace
} // namespace folian::testing
