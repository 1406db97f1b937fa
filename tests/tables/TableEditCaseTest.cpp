// Edits of documents that hold tables, each checked whole: the document after it (the cells included),
// one undo step, undo and redo, the partial layout against a full one, and QXF and RTF written and read back.

#include "editor/EditingFixture.h"
#include "platform/fmxQXClipboard.h"
#include "platform/linux/fmxQXClipboardLinuxFM.h"
#include "support/EditCase.h"
#include "tables/fmxQXTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace folian::testing {
namespace {

class TableEditCaseTest : public EditingTest {
protected:
    TableEditCaseTest() { Editor->SetFocus(); }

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

    TQXTableItemInfo* Table = nullptr;
};

TEST_F(TableEditCaseTest, StructuralChanges)
{
    struct Case {
        const char* name;
        std::function<void(TQXEditQXData&)> edit;
        const char16_t* after;
    };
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
    const auto build = [this](TCustomFolianEdit& e) { Build(e); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectEdit(*Editor, build, c.after, c.edit);
    }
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

} // namespace
} // namespace folian::testing
