// What report tables draw: all cells of one diagram draw it at the smallest cell's width and height, on
// screen, in print (a cell cut across pages on its first part only) and in HTML; markers of rules, cross
// tab and cells with queries appear only on screen in an unprocessed template with highlighting on.

#include "ReportTableFixture.h"

#include "formats/html/fmxQXHtmlSaveProps.h"
#include "formats/html/fmxQXHtmlSaving.h"
#include "graphics/fmxQXGrIn.h"
#include "printing/PrintComponentFixture.h"
#include "printing/fmxQXTablePrint.h"
#include "report/generator/fmxQXReportDocObject.h"

#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"

#include <filesystem>

namespace tabulon {
namespace {

using testing::ReportTableTest;
using testing::TRecordingVisualizer;

constexpr fw::TAlphaColor White = 0xFFFFFFFF;

class ReportTableDraw : public ReportTableTest {
protected:
    fw::TBitmap Bitmap{500, 300};

    /// A 2 × 2 table whose cells (0, 0) and (1, 1) show one diagram and whose second diagram no cell uses;
    /// the two cells get 100 × 20 and 60 × 40.
    TQXReportTableItemInfo& WithDiagrams()
    {
        auto& table = Insert(2, 2);
        auto* used = table.BackgroundVisualizers()->Add<TRecordingVisualizer>();
        used->HAlign = folian::qxcRight;
        used->VAlign = folian::qxcBottom;
        // With both automatic ends off the range is the fixed 0 to 5, and the value 3 given to
        // both cells lies inside it.
        used->AutoMinValue = false;
        used->AutoMaxValue = false;
        used->MinValue = 0;
        used->MaxValue = 5;
        table.BackgroundVisualizers()->Add<visuals::TQXReportPieVisualizer>();
        for (auto [r, c] : {std::pair{0, 0}, {1, 1}}) {
            // Cells name a diagram by id, not by index; that is why the tests below can reorder
            // the collection and still expect these two cells to draw this diagram.
            table.GetReportCells(r, c)->VisualizerId = used->GetId();
            table.GetReportCells(r, c)->Value = 3;
        }
        // The order matters: formatting computes the cells' sizes, SetSize then overwrites them,
        // and the recalculation finds the diagram sizes from the overwritten ones. Formatting last
        // would bring the computed sizes back.
        Editor->Format();
        SetSize(table, 0, 0, 100, 20);
        SetSize(table, 1, 1, 60, 40);
        table.RecalcBackgroundVisualizersPositions();
        return table;
    }

    static void SetSize(TQXReportTableItemInfo& table, int row, int col, float width, float height)
    {
        table.GetCells(row, col)->FWidth = width;
        table.GetCells(row, col)->FHeight = height;
    }

    void Paint(TQXReportTableItemInfo& table, bool printSimulation = false)
    {
        // Some tests paint several times into the same bitmap; without clearing, the markers of an
        // earlier case would still be there.
        Bitmap.Clear(White);
        folian::TQXGraphicInterface& gi = Style->GetGraphicInterface();
        fw::Owned<folian::TQXFMXCanvas> canvas = gi.InitDrawing(&Bitmap.Canvas(), true);
        table.BeginDraw(printSimulation);
        table.PaintTo(10, 410, 10, *canvas, {}, *Style, *table.GetFormattingInfo(), false, {}, folian::qxcmColor,
            nullptr, nullptr, nullptr, 0, 0, 0, false, false, false, -1);
        gi.DoneDrawing(std::move(canvas), true);
    }

    /// A pixel inside the cell's padding area, in bitmap coordinates.
    fw::TAlphaColor CellPixel(TQXReportTableItemInfo& table, int row, int col)
    {
        const auto* cell = table.GetCells(row, col);
        // The point lies 4 units in from the cell's right and bottom edges, and 10 is the table's
        // offset in Paint. A cell at 0 that is 60 wide is probed at x = 10 + 0 + 60 - 4 = 66.
        return Bitmap.Pixel(int(10 + cell->FLeft + cell->FWidth - 4), int(10 + cell->FTop + cell->FHeight - 4));
    }
};

// The width comes from one cell, min(100, 60) = 60, and the height from the other, min(20, 40) =
// 20, so the expected 60 × 20 is the size of neither cell.
TEST_F(ReportTableDraw, OneDiagramDrawsAtTheSmallestWidthAndTheSmallestHeight)
{
    auto& table = WithDiagrams();
    const auto& sizes = dynamic_cast<TQXReportTableItemFormattingInfo&>(*table.GetFormattingInfo()).VizualizerSizes;
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0].Width, 60);
    EXPECT_EQ(sizes[0].Height, 20);
    EXPECT_EQ(sizes[1].Width, TQXReportTableItemFormattingInfo::UnusedSize) << "no cell uses it";

    Paint(table);
    // Both cells draw the same diagram, so one paint records at least two calls, and each must get
    // the shared size, not that of its own cell.
    ASSERT_GE(TRecordingVisualizer::Sizes().size(), 2u);
    for (const fw::TSizeF& size : TRecordingVisualizer::Sizes()) {
        EXPECT_EQ(size.Width, 60);
        EXPECT_EQ(size.Height, 20);
    }
}

TEST_F(ReportTableDraw, ReplacedDiagramsAreSizedBeforeTheyAreDrawn)
{
    auto& table = WithDiagrams();
    // The diagrams change after the layout: the sizes are found again, never the unused size drawn.
    auto replacement = fw::Make<visuals::TQXReportValueVisualizers>();
    replacement->Add<visuals::TQXReportPieVisualizer>();
    // The assignment replaces the pie added above, so item 0 is now the cells' diagram. It also
    // keeps the ids, without which the cells' VisualizerId would no longer find it.
    replacement->AssignWithId(*table.BackgroundVisualizers());
    replacement->Add<TRecordingVisualizer>()->GetId();
    auto* moved = replacement->Items(1);
    replacement->Items(0)->SetIndex(1); // the cells' diagram now comes second
    ASSERT_EQ(replacement->Items(0), moved);
    table.SetBackgroundVisualizersProperty(replacement.get());
    Paint(table);
    ASSERT_FALSE(TRecordingVisualizer::Sizes().empty());
    // A diagram added to the collection directly counts as a change too.
    table.BackgroundVisualizers()->Add<visuals::TQXReportGaugeVisualizer>();
    Paint(table);
    for (const fw::TSizeF& size : TRecordingVisualizer::Sizes()) {
        EXPECT_EQ(size.Width, 60);
        EXPECT_EQ(size.Height, 20);
    }
    // Two paints of two cells each, with the record not cleared in between, give at least four.
    EXPECT_GE(TRecordingVisualizer::Sizes().size(), 4u);
}

TEST_F(ReportTableDraw, DiagramsReorderedInPlaceAreSizedAgain)
{
    auto& table = WithDiagrams();
    // The count stays at two, so the change shows in the order alone. Taken by index, the old
    // entries would give the pie 60 × 20 and the cells' diagram the unused size.
    table.BackgroundVisualizers()->Items(1)->SetIndex(0); // the cells' diagram now comes second
    const auto& fmt = dynamic_cast<TQXReportTableItemFormattingInfo&>(*table.GetFormattingInfo());
    EXPECT_FALSE(fmt.DiagramSize(table, 0).has_value()) << "the old sizes are not taken for the new order";
    TRecordingVisualizer::Sizes().clear();
    Paint(table);
    ASSERT_GE(TRecordingVisualizer::Sizes().size(), 2u);
    for (const fw::TSizeF& size : TRecordingVisualizer::Sizes()) {
        EXPECT_EQ(size.Width, 60);
        EXPECT_EQ(size.Height, 20);
    }
}

TEST_F(ReportTableDraw, HtmlGetsTheDiagramAsASecondBackgroundPlacedByItsAlignment)
{
    auto& table = WithDiagrams();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "folian-report-table-html";
    std::filesystem::create_directories(folder);
    folian::TQXHTMLSavingData saving;
    saving.Path = fw::Utf8ToUnicode((folder.string() + "/"));
    saving.ImagesPrefix = u"diagram";
    folian::TQXAnsiString image, hPos, vPos;
    // The cell is 60 × 40 and the picture 60 × 20, so the page has to be told where in the cell it
    // stands; the two position words come from the diagram's HAlign and VAlign.
    table.GetSecondCellBackgroundImage(1, 1, saving, image, hPos, vPos);
    EXPECT_EQ(image.rfind("url('", 0), 0u) << image;
    EXPECT_NE(image.find("diagram"), std::string::npos) << image;
    EXPECT_EQ(hPos, "right");
    EXPECT_EQ(vPos, "bottom");
    // Asking for one cell's picture draws the diagram once, and the layout before it drew nothing.
    ASSERT_EQ(TRecordingVisualizer::Sizes().size(), 1u);
    EXPECT_EQ(TRecordingVisualizer::Sizes()[0].Width, 60);
    EXPECT_EQ(TRecordingVisualizer::Sizes()[0].Height, 20);

    // The three strings still hold the results of the call above, so the empty ones show that they
    // are cleared for a cell without a diagram.
    table.GetSecondCellBackgroundImage(0, 1, saving, image, hPos, vPos);
    EXPECT_EQ(image, "") << "a cell without a diagram";
    EXPECT_EQ(hPos, "");
    std::filesystem::remove_all(folder);

    // The page itself: the diagram's cells, and only they, get the picture as a background layer.
    Editor->HTMLSaveProperties()->SetImageOptions({folian::qxhtmlsioInlineImages});
    // Inline images stand in the page itself as data URLs, which the loop below counts; the folder
    // is already gone and no longer needed.
    fw::TMemoryStream page;
    ASSERT_TRUE(Editor->SaveHTMLToStream(page, u"", folian::qxhtmlspComplete));
    const std::string html(page.View());
    std::size_t layers = 0;
    for (auto at = html.find("url('data:image/png"); at != std::string::npos;
         at = html.find("url('data:image/png", at + 1))
        ++layers;
    EXPECT_EQ(layers, 2u) << html;
    EXPECT_NE(html.find("background-position-x: right"), std::string::npos) << html;
}

TEST_F(ReportTableDraw, MarkersOnlyOnScreenInATemplateWithHighlighting)
{
    auto& table = Insert(3, 2);
    TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
    rule.DataQuery = u"q";
    // The row count keeps its default, which covers row 1 alone; that is why (2, 0) is expected to
    // stay white below.
    rule.FirstRow = 1;
    // This cell lies outside the rule's band, so its marker can come only from its own query.
    table.GetReportCells(2, 1)->DataQuery = u"own";
    Editor->Format();
    struct Case {
        const char* Name;
        bool Highlighting;
        bool PrintSimulation;
        bool Processed;
        bool Marked;
    };
    // The first case has markers; each of the others changes a single flag of it, so each flag
    // alone must be enough to remove them.
    const Case cases[] = {
        {"a template on screen with highlighting", true, false, false, true},
        {"without highlighting", false, false, false, false},
        {"printed", true, true, false, false},
        {"a generated table", true, false, true, false},
    };
    for (const Case& c : cases) {
        QXReportSetHighlightRules(Editor, c.Highlighting);
        table.Processed = c.Processed;
        Paint(table, c.PrintSimulation);
        EXPECT_EQ(CellPixel(table, 0, 0), White) << c.Name << ": outside every band";
        EXPECT_EQ(CellPixel(table, 1, 0) != White, c.Marked) << c.Name << ": the rule's band";
        EXPECT_EQ(CellPixel(table, 2, 1) != White, c.Marked) << c.Name << ": a cell with a query";
        EXPECT_EQ(CellPixel(table, 2, 0), White) << c.Name;
    }
}

TEST_F(ReportTableDraw, ASubRuleWithoutColumnsIsNotMarkedNorAreItsSubRules)
{
    auto& table = Insert(3, 2);
    TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
    rule.DataQuery = u"q";
    rule.RowCount = 1;
    TQXRowGenerationNestedRule& sub = *rule.SubRules()->Add();
    sub.DataQuery = u"d";
    sub.FirstRow = 1; // outside its parent: invalid, yet drawn where it says
    // Of the two columns one is skipped on the left and one on the right, which leaves 2 - 1 - 1 =
    // 0 to mark.
    sub.SkipLeftColCount = 1;
    sub.SkipRightColCount = 1;
    TQXRowGenerationNestedRule& inner = *sub.SubRules()->Add();
    inner.DataQuery = u"i";
    // Rows add up down the chain, 0 + 1 + 1 = 2, so a marker of this rule would show in row 2,
    // where both cells are probed.
    inner.FirstRow = 1;
    Editor->Format();
    QXReportSetHighlightRules(Editor, true);
    Paint(table);
    EXPECT_NE(CellPixel(table, 0, 0), White);
    EXPECT_EQ(CellPixel(table, 1, 0), White);
    EXPECT_EQ(CellPixel(table, 2, 0), White);
    EXPECT_EQ(CellPixel(table, 2, 1), White);
}

// --- Print

class ReportTablePrint : public folian::testing::PrintComponentTest {
protected:
    ReportTablePrint()
    {
        QXReportStartup();
        fw::RegisterClass<TRecordingVisualizer>();
        // The record is one static list shared by all tests of the program, so each fixture has to
        // empty it before its test.
        TRecordingVisualizer::Sizes().clear();
    }
};

TEST_F(ReportTablePrint, ACellCutAcrossPagesDrawsItsDiagramOnItsFirstPartOnly)
{
    AddLines(1, u"Before the table");
    auto owned = fw::Make<TQXReportTableItemInfo>(1, 2, Viewer->QXData());
    TQXReportTableItemInfo* table = owned.get();
    auto* diagram = table->BackgroundVisualizers()->Add<TRecordingVisualizer>();
    TQXReportTableCellData* tall = table->GetReportCells(0, 0);
    tall->Clear();
    // 300 lines are more than a page holds, which forces the cut across pages; the page count is
    // asserted below because the test proves nothing without it.
    for (int i = 0; i < 300; ++i)
        tall->AddNL(u"Line", 0, 0);
    tall->VisualizerId = diagram->GetId();
    tall->Value = 5;
    table->Processed = true;
    Viewer->AddItem(u"", std::move(owned));
    const int pages = FormatPages();
    ASSERT_GE(pages, 2);
    folian::TQXTablePrintInfo* record = nullptr;
    for (int i = 0; i < Data().DrawItems.Count() && !record; ++i)
        record = dynamic_cast<folian::TQXTablePrintInfo*>(Data().DrawItems[i]);
    ASSERT_NE(record, nullptr);
    const folian::TQXTablePrintPart& first = *record->TablePart(0);
    for (int page = 1; page <= pages; ++page) {
        fw::TBitmap bitmap(fw::Round(Data().GetPageWidth()), fw::Round(Data().GetPageHeight()));
        folian::TQXGraphicInterface& gi = Style->GetGraphicInterface();
        fw::Owned<folian::TQXFMXCanvas> canvas = gi.InitDrawing(&bitmap.Canvas(), false);
        Print->DrawPageAt(0, 0, page, *canvas, false);
        gi.DoneDrawing(std::move(canvas), false);
    }
    // A second entry would mean that the continuation on a later page drew the diagram again.
    ASSERT_EQ(TRecordingVisualizer::Sizes().size(), 1u) << "on the first part only";
    EXPECT_GT(TRecordingVisualizer::Sizes()[0].Height, 0);
    EXPECT_LE(TRecordingVisualizer::Sizes()[0].Height, first.Height) << "no taller than that part";
}

// Typing in a cell of a diagram keeps the diagram's size as a full layout finds it, whether the growing cell
// gave the diagram its height or another one did.
TEST_F(ReportTableDraw, TypingInADiagramCellKeepsTheSizeAsAFullLayout)
{
    auto& table = Insert(3, 2);
    auto* diagram = table.BackgroundVisualizers()->Add<TRecordingVisualizer>();
    for (int r = 0; r < 3; ++r)
        table.GetReportCells(r, 0)->VisualizerId = diagram->GetId();
    // The ids were set straight in the cells after Insert had formatted the table, so the table is
    // marked as changed for Format to lay it out again.
    table.Changed();
    Editor->Format();
    Editor->SetFocus();
    const auto sizes = [&] {
        const auto& info = dynamic_cast<TQXReportTableItemFormattingInfo&>(*table.GetFormattingInfo());
        return std::pair{info.VizualizerSizes.at(0).Width, info.VizualizerSizes.at(0).Height};
    };
    for (int row : {1, 0}) {
        SCOPED_TRACE(row);
        table.EditCell(row, 0);
        ASSERT_NE(table.InplaceEditor(), nullptr);
        for (char16_t ch : std::u16string(u"ab cd ef gh ij kl mn op qr st uv wx yz ab cd ef gh ij kl mn op")) {
            Driver.Type(std::u16string(1, ch));
            // Must be read before the full layout below, which would overwrite what the
            // keystroke's own update left.
            const auto partial = sizes();
            table.Changed();
            Editor->Reformat();
            ASSERT_EQ(partial, sizes());
        }
        table.DestroyInplace(true);
    }
}

} // namespace
} // namespace tabulon
