// HTML pasted from the clipboard while the caret is in a table cell lands in that cell, in UTF-8 or UTF-16;
// over a selection of several cells it is refused, as typing and RTF are.

#include "TableFixture.h"
#include "editor/EditorFixture.h"

#include "framework/controls/fwHost.h"
#include "platform/fmxQXClipboard.h"
#include "platform/linux/fmxQXClipboardLinuxFM.h"
#include "tables/fmxQXTableInplaceEdit.h"

#include <string>
#include <string_view>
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

// Some browsers offer the page in UTF-16, with a byte-order mark or without; it was read as UTF-8 and inserted
// nothing.
TEST_F(TableHtmlPasteTest, APageInUtf16IsPastedToo)
{
    const auto utf16 = [](std::string_view mark, bool bigEndian) {
        std::string page(mark);
        for (char c : std::string_view("<p>wide</p>")) {
            page.push_back(bigEndian ? '\0' : c);
            page.push_back(bigEndian ? c : '\0');
        }
        return page;
    };
    const std::string pages[] = {utf16("\xFF\xFE", false), utf16("\xFE\xFF", true), utf16("", false)};
    for (const std::string& page : pages) {
        MakeTable();
        Table->EditCell(0, 1);
        const std::vector<fw::TClipboardItem> items = {{"text/html", page}};
        Host.SetClipboard(items, nullptr);
        Editor->Paste();
        EXPECT_NE(Cell(0, 1).find("wide"), std::string::npos) << Cell(0, 1);
    }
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
