// RTF pasted into a table cell through its cell editor: the text and tables land in the cell, and undo in
// the cell takes them out again.

#include "TableFixture.h"
#include "editor/EditorFixture.h"

#include "framework/core/fwStream.h"
#include "tables/fmxQXTableInplaceEdit.h"

#include <string>

namespace folian {
namespace {

using testing::TableFixture;

// Pastes RTF through a cell's own editor and reads the outcome from the cell's document. OpenCell
// has to run first, since it builds the page and sets the Table pointer that Cell and both tests
// follow. Paste then feeds the RTF to the editor it is given, here the cell's, so the paste and
// its undo both act on the cell.
class TableRtfPasteTest : public testing::EditorTest {
protected:
    /// A 2 × 2 table between two paragraphs, with its cell (0, 1) open in the cell editor.
    TQXTableInplaceEdit* OpenCell()
    {
        Editor->SetBounds(0, 0, 400, 300);
        Load({u"before"});
        auto table = fw::Make<TQXTableItemInfo>(2, 2, &Data());
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                TableFixture::SetText(*table->GetCells(r, c), TableFixture::Name(r, c));
        // Taken before the move below, which hands the table to the editor; this pointer owns
        // nothing.
        Table = table.get();
        Editor->AddItem({}, std::move(table));
        Editor->AddNL(u"after", 0, 0);
        Editor->Format();
        Editor->SetFocus();
        Table->EditCell(0, 1);
        int row = -1;
        int col = -1;
        // A null pointer or an editor of another type comes out of the cast as null, so the tests
        // check the result before they use it.
        return dynamic_cast<TQXTableInplaceEdit*>(Table->GetEditedCell(row, col));
    }

    static bool Paste(TFolianEdit& editor, std::string_view rtf)
    {
        fw::TMemoryStream stream;
        stream.WriteBuffer(rtf.data(), static_cast<std::int64_t>(rtf.size()));
        // Writing leaves the position at the end, where the reader would find no data.
        stream.SetPosition(0);
        return editor.InsertRTFFromStreamEd(stream);
    }

    std::string Cell() const { return TableFixture::Texts(*Table->GetCells(0, 1)->GetQXData()); }

    TQXTableItemInfo* Table = nullptr;
};

TEST_F(TableRtfPasteTest, TextGoesIntoTheCellAndUndoTakesItOut)
{
    TQXTableInplaceEdit* cell = OpenCell();
    ASSERT_NE(cell, nullptr);
    const std::string before = Cell();
    ASSERT_TRUE(Paste(*cell, "{\\rtf1 {\\b bold} plain\\par second}"));
    const std::string pasted = Cell();
    // The RTF has no bar: it comes from the fixture's Texts and shows that the bold and the plain
    // run stayed apart.
    EXPECT_NE(pasted.find("bold| plain"), std::string::npos) << pasted;
    EXPECT_NE(pasted.find("second"), std::string::npos) << pasted;
    // The three items are "before", the table and "after".
    EXPECT_EQ(Data().GetItemCount(), 3); // the main document is untouched
    cell->Undo();
    EXPECT_EQ(Cell(), before);
}

TEST_F(TableRtfPasteTest, ATablePastedIntoACellNestsThere)
{
    TQXTableInplaceEdit* cell = OpenCell();
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(Paste(*cell, "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\pard\\intbl x\\cell y\\cell\\row\\pard z}"));
    TCustomQXData& doc = *Table->GetCells(0, 1)->GetQXData();
    TQXTableItemInfo* nested = nullptr;
    for (int i = 0; i < doc.GetItemCount(); ++i)
        if (auto* t = dynamic_cast<TQXTableItemInfo*>(doc.GetItem(i)))
            nested = t;
    ASSERT_NE(nested, nullptr) << Cell();
    EXPECT_EQ(nested->GetColCount(), 2);
    EXPECT_EQ(TableFixture::Texts(*nested->GetCells(0, 1)), "y");
    // The z comes after the row's end, so it must land in the outer cell, outside the nested
    // table.
    EXPECT_NE(Cell().find('z'), std::string::npos) << Cell();
}

} // namespace
} // namespace folian
