// HTML pasted from the clipboard while the caret is in a table cell lands in that cell; over a selection of
// several cells it is refused, as typing and RTF are.

#include "TableFixture.h"
#include "editor/EditorFixture.h"

#include "framework/controls/fwHost.h"
#include "platform/fmxQXClipboard.h"
#include "platform/linux/fmxQXClipboardLinuxFM.h"
#include "tables/fmxQXTableInplaceEdit.h"

#include <string>
#include <utility>
#include <vector>

namespace folian {
namespace {

using testing::TableFixture;

class TableHtmlPasteTest : public testing::EditorTest {
protected:
    TableHtmlPasteTest() : Previous(QXSetClipboard(fw::Make<TQXFMXLinuxClipboard>())) { }
    ~TableHtmlPasteTest() override { QXSetClipboard(std::move(Previous)); }

    /// A 2 × 2 table between two paragraphs, with HTML on the clipboard.
    void MakeTable()
    {
        Editor->SetBounds(0, 0, 400, 300);
        Load({u"before"});
        auto table = fw::Make<TQXTableItemInfo>(2, 2, &Data());
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                TableFixture::SetText(*table->GetCells(r, c), TableFixture::Name(r, c));
        Table = table.get();
        Editor->AddItem({}, std::move(table));
        Editor->AddNL(u"after", 0, 0);
        Editor->Format();
        Editor->SetFocus();
        const std::vector<fw::TClipboardItem> items = {{"text/html", "<p><b>pasted</b> html</p>"}};
        Host.SetClipboard(items, nullptr);
    }

    std::string Cell(int row, int col) const { return TableFixture::Texts(*Table->GetCells(row, col)->GetQXData()); }

    fw::Owned<TQXFMXClipboard> Previous;
    TQXTableItemInfo* Table = nullptr;
};

TEST_F(TableHtmlPasteTest, PasteWithTheCaretInACellInsertsThere)
{
    MakeTable();
    Table->EditCell(0, 1);
    int row = -1;
    int col = -1;
    auto* cell = dynamic_cast<TQXTableInplaceEdit*>(Table->GetEditedCell(row, col));
    ASSERT_NE(cell, nullptr);
    const std::string before = Cell(0, 1);
    // From the main editor (its menu) and from the cell editor (its keys) alike.
    Editor->Paste();
    EXPECT_NE(Cell(0, 1).find("pasted"), std::string::npos) << Cell(0, 1);
    cell->Undo();
    EXPECT_EQ(Cell(0, 1), before);
    cell->Paste();
    EXPECT_NE(Cell(0, 1).find("pasted"), std::string::npos) << Cell(0, 1);
    EXPECT_EQ(Data().GetItemCount(), 3);
}

TEST_F(TableHtmlPasteTest, OverSelectedCellsThePasteIsRefusedAsTypingIs)
{
    MakeTable();
    Table->Select(0, 0, 0, 1);
    const std::string before = Cell(0, 0) + "/" + Cell(0, 1);
    Editor->Paste();
    EXPECT_EQ(Cell(0, 0) + "/" + Cell(0, 1), before);
    EXPECT_EQ(Data().GetItemCount(), 3);
}

} // namespace
} // namespace folian
