// A page laid out from an editor whose table cell is then edited through the table (its cell editor open,
// keys typed in it, a row deleted): printing and previewing the page read no item of the cell that is gone,
// and a new layout, made while the cell editor is still open, shows what the cell holds now. Nor is the stale
// page saved or given to the viewer as its soft page breaks.

#include "PrintComponentFixture.h"

#include "document/fmxQXNote.h"
#include "editor/fmxFolianEdit.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "hosts/headless/fwHeadlessDriver.h"
#include "support/PdfTools.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.h"

#include <cctype>
#include <functional>
#include <string>

namespace folian::testing {
namespace {

namespace vk = fw::vk;

struct CellEdit {
    const char* Name;
    std::function<void(TQXTableItemInfo&, fw::THeadlessDriver&)> Edit;
    /// Text that the page laid out after the edit shows, and text that it no longer shows.
    const char* Shown;
    const char* Gone = nullptr;
    /// The footnote of the edited cell is printed.
    bool NotePrinted = true;
};

void OpenAtEnd(TQXTableItemInfo& table, fw::THeadlessDriver& driver)
{
    table.EditCell(1, 0);
    driver.Press(vk::End, {fw::ssCtrl});
}

const CellEdit CellEdits[] = {
    {"the cell editor opens", [](TQXTableItemInfo& t, fw::THeadlessDriver&) { t.EditCell(1, 0); }, "Alpha1beta"},
    {"a key typed",
        [](TQXTableItemInfo& t, fw::THeadlessDriver& d) {
            OpenAtEnd(t, d);
            d.Type(u"xyz");
        },
        "betaxyz"},
    {"Backspace",
        [](TQXTableItemInfo& t, fw::THeadlessDriver& d) {
            OpenAtEnd(t, d);
            for (int i = 0; i < 3; ++i)
                d.Press(vk::Back);
        },
        "Alpha1b", "beta"},
    {"Enter adds paragraphs to the cell",
        [](TQXTableItemInfo& t, fw::THeadlessDriver& d) {
            OpenAtEnd(t, d);
            for (int i = 0; i < 3; ++i)
                d.Press(vk::Return);
            d.Type(u"Gamma");
        },
        "Gamma"},
    {"typed and closed",
        [](TQXTableItemInfo& t, fw::THeadlessDriver& d) {
            OpenAtEnd(t, d);
            d.Type(u"xyz");
            t.DestroyInplace(true);
        },
        "betaxyz"},
    {"a key typed in a table inside a cell",
        [](TQXTableItemInfo& t, fw::THeadlessDriver& d) {
            auto* inner = static_cast<TQXTableItemInfo*>(t.GetCells(0, 1)->GetItem(0));
            inner->EditCell(0, 0);
            d.Press(vk::End, {fw::ssCtrl});
            d.Type(u"xyz");
        },
        "Innerxyz"},
    {"the cell of a table inside a cell rewritten",
        [](TQXTableItemInfo& t, fw::THeadlessDriver&) {
            auto* inner = static_cast<TQXTableItemInfo*>(t.GetCells(0, 1)->GetItem(0));
            inner->GetCells(0, 0)->Clear();
            inner->GetCells(0, 0)->AddNL(u"Rewritten", 0, 0);
        },
        "Rewritten", "Inner"},
    {"a row deleted through the table",
        [](TQXTableItemInfo& t, fw::THeadlessDriver&) { t.DeleteRows(1, 1, false, false); }, "Before", "Alpha", false},
    {"the row of the open cell editor deleted",
        [](TQXTableItemInfo& t, fw::THeadlessDriver& d) {
            OpenAtEnd(t, d);
            d.Type(u"xyz");
            t.DeleteRows(1, 1, false, false);
        },
        "Before", "Alpha", false},
    {"the column holding a table deleted",
        [](TQXTableItemInfo& t, fw::THeadlessDriver&) { t.DeleteCols(1, 1, false, false); }, "Alpha1beta", "Inner"},
    {"the edited cell merged with its neighbour",
        [](TQXTableItemInfo& t, fw::THeadlessDriver&) { t.MergeCells(1, 0, 2, 1, true); }, "Alpha1beta"},
    {"the footnote of the cell rewritten",
        [](TQXTableItemInfo& t, fw::THeadlessDriver&) {
            auto* note = static_cast<TQXFootnoteItemInfo*>(t.GetCells(1, 0)->GetItem(1));
            note->Document()->Clear();
            note->Document()->AddNL(u"Renoted", 0, 0);
        },
        "Renoted", "Notedhere", false},
    {"Enter and Backspace in the cell",
        [](TQXTableItemInfo& t, fw::THeadlessDriver& d) {
            OpenAtEnd(t, d);
            d.Press(vk::Return);
            d.Type(u"Gamma");
            for (int i = 0; i < 6; ++i)
                d.Press(vk::Back);
            d.Type(u"xyz");
        },
        "betaxyz", "Gamma"},
};

class EditedCellPrintTest : public PrintComponentTest {
protected:
    EditedCellPrintTest()
    {
        Print->VirtualPrinter().Active = false;
        InstallPrinter();
        Editor = Form->AddChild(fw::Make<TFolianEdit>());
        Editor->SetBounds(0, 0, 400, 300);
        Editor->SetStyle(Style.get());
    }

    /// A paragraph and a table of three rows of two cells after it; the cell at (1, 0) reads "Alpha beta"
    /// with a footnote after "Alpha", and the cell at (0, 1) holds a table of one cell, "Inner".
    TQXTableItemInfo& Load()
    {
        Editor->Clear();
        Editor->AddNL(u"Before", 0, 0);
        auto owned = fw::Make<TQXTableItemInfo>(3, 2, Editor->QXData());
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c) {
                TQXTableCellData* cell = owned->GetCells(r, c);
                cell->Clear();
                cell->AddNL(r == 1 && c == 0 ? u"Alpha" : u"Cell", 0, 0);
            }
        TQXTableCellData* edited = owned->GetCells(1, 0);
        auto note = QXCreateNoteEx(fw::ClassOf<TQXFootnoteItemInfo>(), edited, 0, 0, false);
        note->Document()->AddNL(u"Noted here", 0, 0);
        note->SetSameAsPrev(true);
        edited->AddItem(u"", std::move(note));
        edited->AddNL(u" beta", 0, -1);
        TQXTableCellData* outer = owned->GetCells(0, 1);
        auto inner = fw::Make<TQXTableItemInfo>(1, 1, outer);
        inner->GetCells(0, 0)->Clear();
        inner->GetCells(0, 0)->AddNL(u"Inner", 0, 0);
        outer->Clear();
        outer->AddItem(u"", std::move(inner));
        TQXTableItemInfo* table = owned.get();
        Editor->AddItem(u"", std::move(owned));
        Editor->Format();
        Editor->SetFocus();
        Print->AssignSource(Editor);
        return *table;
    }

    /// The text of page 1 as printed now, without white space.
    std::string PrintedText(const std::string& name)
    {
        fw::THeadlessPrinter& printer = *Host.PrinterDevice;
        printer.OutputFile = ::testing::TempDir() + name + ".pdf";
        Print->Print(fw::Utf8ToUnicode(name), 1, false, qxpsAll, true);
        std::string text = PdfText(printer.OutputFile, 1);
        std::erase_if(text, [](unsigned char c) { return std::isspace(c) != 0; });
        return text;
    }

    TFolianEdit* Editor = nullptr;
    fw::THeadlessDriver Driver{Host, *Form};
};

TEST_F(EditedCellPrintTest, PagesLaidOutBeforeACellIsEditedStayEmptyAndANewLayoutShowsTheEdit)
{
    for (const CellEdit& c : CellEdits) {
        SCOPED_TRACE(c.Name);
        TQXTableItemInfo& table = Load();
        ASSERT_EQ(Print->FormatPages(), 1);
        ASSERT_NE(PrintedText("cell-before").find("Alpha1beta"), std::string::npos);
        c.Edit(table, Driver);

        // The page names items of the cell as it stood: it is neither printed nor previewed.
        EXPECT_EQ(PrintedText("cell-stale"), "");
        fw::TBitmap preview;
        Print->MakePreview(1, preview);
        fw::TMemoryStream stale;
        EXPECT_FALSE(Print->SavePageAsQXF(stale, 1));
        EXPECT_FALSE(Print->SaveFromPageAsQXF(stale, 1));
        Editor->AssignSoftPageBreaks(*Print);

        ASSERT_EQ(Print->FormatPages(), 1);
        fw::TMemoryStream saved;
        EXPECT_TRUE(Print->SavePageAsQXF(saved, 1));
        const std::string text = PrintedText("cell-after");
        EXPECT_NE(text.find(c.Shown), std::string::npos) << text;
        if (c.Gone) {
            EXPECT_EQ(text.find(c.Gone), std::string::npos) << text;
        }
        EXPECT_EQ(text.find("Notedhere") != std::string::npos, c.NotePrinted) << text;
        // Closing the cell editor moves the items that this layout printed back into the cell.
        if (table.InplaceEditor()) {
            table.DestroyInplace(true);
            EXPECT_EQ(PrintedText("cell-closed"), "");
            Print->MakePreview(1, preview);
        }
    }
}

// A note's own document edited after the layout: the pages that show the note are not drawn from its old items.
TEST_F(EditedCellPrintTest, ANoteRewrittenAfterTheLayoutIsNotPrintedFromItsOldItems)
{
    Editor->Clear();
    Editor->AddNL(u"Before", 0, 0);
    auto note = QXCreateNoteEx(fw::ClassOf<TQXEndnoteItemInfo>(), Editor->QXData(), 0, 0, false);
    TQXSubData* document = note->Document();
    document->AddNL(u"Ended here", 0, 0);
    note->SetSameAsPrev(true);
    Editor->AddItem(u"", std::move(note));
    Editor->Format();
    Print->AssignSource(Editor);
    ASSERT_GE(Print->FormatPages(), 1);
    ASSERT_NE(PrintedText("endnote-before").find("Endedhere"), std::string::npos);
    document->Clear();
    document->AddNL(u"Re", 0, 0);
    EXPECT_EQ(PrintedText("endnote-stale"), "");
    ASSERT_GE(Print->FormatPages(), 1);
    EXPECT_NE(PrintedText("endnote-after").find("Re"), std::string::npos);
}

} // namespace
} // namespace folian::testing
