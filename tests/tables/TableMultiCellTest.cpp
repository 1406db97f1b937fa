// Style operations of the editor that reach the content of table cells: a cell selection, a table inside the
// document's selection, tables nested in cells, the host refusing a cell, and undo and redo of it all.

#include "TableFixture.h"
#include "editor/EditingFixture.h"

#include "tables/fmxQXTable.TemporalEditor.h"
#include "tables/fmxQXTableUndo.h"

#include <stdexcept>
#include <string>

namespace folian {
namespace {

using testing::TableFixture;

class TableMultiCellTest : public testing::EditingTest {
protected:
    TableMultiCellTest()
    {
        Style->TextStyles()->Add();
        Bold = Style->TextStyles()->Count() - 1;
    }

    fw::Owned<TQXTableItemInfo> MakeFilled(int rows, int cols)
    {
        auto table = fw::Make<TQXTableItemInfo>(rows, cols, &Data());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                TableFixture::SetText(*table->GetCells(r, c), TableFixture::Name(r, c));
        return table;
    }

    /// A 3 × 3 table after one paragraph, with a 2 × 2 table after the text of cell (1, 1).
    TQXTableItemInfo& PlaceWithNested()
    {
        auto table = MakeFilled(3, 3);
        auto inner = MakeFilled(2, 2);
        Inner = inner.get();
        table->GetCells(1, 1)->AddItem({}, fw::Owned<TCustomQXItemInfo>(inner.release()));
        Editor->AddNL(u"before", 0, 0);
        auto* raw = table.get();
        Editor->AddItem({}, fw::Owned<TCustomQXItemInfo>(table.release()));
        Editor->Format();
        return *raw;
    }

    /// Each cell as the text style of its first item, rows separated by "/"; "-" where covered.
    static std::string Styles(const TQXTableItemInfo& table)
    {
        std::string result;
        for (int r = 0; r < table.GetRowCount(); ++r) {
            if (r > 0)
                result += '/';
            for (int c = 0; c < table.GetColCount(); ++c) {
                auto* cell = table.GetCells(r, c);
                result += cell ? std::to_string(cell->GetItem(0)->StyleNo) : "-";
            }
        }
        return result;
    }

    int Bold = 0;
    TQXTableItemInfo* Inner = nullptr;
};

TEST_F(TableMultiCellTest, TheTemporaryEditorIsANestedDocumentOfTheEditor)
{
    auto& table = PlaceWithNested();
    Editor->SetUndoLimit(0);
    auto temporal = table.CreateTemporalEditor_();
    ASSERT_NE(temporal, nullptr);
    EXPECT_NE(dynamic_cast<TQXTableTemporalEditorData*>(temporal->EditData()), nullptr);
    EXPECT_EQ(temporal->EditData()->GetAbsoluteRootData(), &Data());
    EXPECT_EQ(temporal->EditData()->UndoList->QXData(), &Data());
    EXPECT_EQ(temporal->GetUndoLimit(), 0);
    EXPECT_FALSE(temporal->Visible());
    EXPECT_EQ(temporal->GetRootWordEnumThread(), nullptr);
    EXPECT_EQ(temporal->Style(), Style.get());
}

} // namespace
} // namespace folian
