// Table layout: the table's width from its best width, columns by their levels, percentages and spanning
// cells, row heights, pixel alignment, stored column widths and the formatting cache block.

#include "TableFixture.h"

#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrIn.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace folian {
namespace {

using testing::TableFixture;

class TableLayout : public ::testing::Test {
protected:
    TableFixture F;
    fw::TBitmap Bitmap{400, 100};
    TQXGraphicInterface& Gi = F.Doc.Style->GetGraphicInterface();
    fw::Owned<TQXFMXCanvas> Canvas = Gi.InitDrawing(&Bitmap.Canvas(), true);

    ~TableLayout() override { Gi.DoneDrawing(std::move(Canvas), true); }

    void Layout(TQXTableItemInfo& table, float docWidth, TQXFMXCanvas* canvas = nullptr)
    {
        float hShift = 1;
        float desc = 1;
        table.Changed();
        table.OnDocWidthChange(docWidth, nullptr, canvas ? *canvas : *Canvas, &F.Doc, nullptr, hShift, desc, {});
        EXPECT_EQ(hShift, 0);
        EXPECT_EQ(desc, 0);
    }

    static float Sum(const TQXFMXCoordList& list) { return std::accumulate(list.begin(), list.end(), 0.f); }

    /// What the columns' content widths add up to in a table of `width`.
    static float ContentRoom(TQXTableItemInfo& table, float width)
    {
        return width - table.GetHorzExtraPix(1) - 2.f * static_cast<float>(table.CellHPadding() * table.GetColCount());
    }
};

TEST_F(TableLayout, AutomaticTablesFillTheWidthInEqualShares)
{
    auto table = F.MakeFilled(2, 3);
    Layout(*table, 500);
    const auto& fmt = *table->GetFormattingInfo();
    EXPECT_FLOAT_EQ(fmt.FWidth, 500);
    ASSERT_EQ(fmt.ColWidths.Count(), 3);
    EXPECT_NEAR(fmt.ColWidths[0], fmt.ColWidths[1], 1);
    EXPECT_NEAR(fmt.ColWidths[1], fmt.ColWidths[2], 1);
    EXPECT_NEAR(Sum(fmt.ColWidths), ContentRoom(*table, 500), 0.01);
    ASSERT_EQ(fmt.RowStarts.Count(), 2);
    EXPECT_GT(fmt.FHeight, fmt.RowStarts[1]);
    // Cells sit at their column and row starts, one column's padding area wide.
    auto* cell = table->GetCells(1, 2);
    EXPECT_FLOAT_EQ(cell->FLeft, fmt.ColStarts[2]);
    EXPECT_FLOAT_EQ(cell->FTop, fmt.RowStarts[1]);
    EXPECT_FLOAT_EQ(cell->FWidth, fmt.ColWidths[2] + 2 * static_cast<float>(table->CellHPadding()));
}

TEST_F(TableLayout, AllAbsoluteColumnsNeverStretch)
{
    auto table = F.MakeFilled(2, 2);
    for (int r = 0; r < 2; ++r) {
        table->GetCells(r, 0)->FBestWidth = 100;
        table->GetCells(r, 1)->FBestWidth = 150;
    }
    ASSERT_TRUE(table->IsFixedWidthTable());
    for (float docWidth : {300.f, 800.f}) {
        Layout(*table, docWidth);
        EXPECT_FLOAT_EQ(table->GetFormattingInfo()->ColWidths[0], 100) << docWidth;
        EXPECT_FLOAT_EQ(table->GetFormattingInfo()->ColWidths[1], 150) << docWidth;
        EXPECT_FLOAT_EQ(
            table->GetFormattingInfo()->FWidth, table->GetHorzExtraPix(1) + 4 * table->CellHPadding() + 250);
    }
    // A percentage anywhere, or a column made only of covered positions, ends the fixed width.
    table->GetCells(1, 1)->FBestWidth = -10;
    EXPECT_FALSE(table->IsFixedWidthTable());
}

/// A table that counts its layout passes.
class CountedTable : public TQXTableItemInfo {
    FW_CLASS(CountedTable, TQXTableItemInfo)

public:
    using TQXTableItemInfo::TQXTableItemInfo;
    void AfterFormatting(TQXTableItemFormattingInfo& fmt) override
    {
        ++Passes;
        TQXTableItemInfo::AfterFormatting(fmt);
    }
    int Passes = 0;
};

// A table whose every column has a width of its own is laid out alike at any document width, so a new width
// keeps its layout as the same width keeps any table's; a change in the table, or a pass without caching, lays it
// out again.
TEST_F(TableLayout, ANewWidthKeepsTheLayoutOfATableOfAbsoluteColumns)
{
    struct Case {
        const char* Name;
        TQXHTMLLength First, Second; ///< The columns' best widths.
        float From, To;
        bool Kept;
    };
    for (const Case c : {Case{"absolute columns", 100, 150, 300, 800, true},
             Case{"absolute columns, narrower than the table", 100, 150, 800, 120, true},
             Case{"automatic columns, the same width", 0, 0, 500, 500, true},
             Case{"automatic columns", 0, 0, 500, 600, false}, Case{"one automatic column", 100, 0, 300, 800, false},
             Case{"a percentage column", 100, -20, 300, 800, false}}) {
        SCOPED_TRACE(c.Name);
        auto table = fw::Make<CountedTable>(2, 2, &F.Doc);
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 2; ++col) {
                F.SetText(*table->GetCells(r, col), F.Name(r, col));
                table->GetCells(r, col)->FBestWidth = col == 0 ? c.First : c.Second;
            }
        auto pass = [&](float width, TQXDocWidthChangeStates state = {}) {
            float hShift = 0, desc = 0;
            table->OnDocWidthChange(width, nullptr, *Canvas, &F.Doc, nullptr, hShift, desc, state);
        };
        pass(c.From);
        ASSERT_EQ(table->Passes, 1);
        pass(c.To);
        EXPECT_EQ(table->Passes, c.Kept ? 1 : 2);
        TQXTableItemFormattingInfo kept(false);
        kept.Assign(*table->GetFormattingInfo());
        pass(c.To, {qxdwcsNoCaching});
        EXPECT_EQ(table->Passes, c.Kept ? 2 : 3);
        const TQXTableItemFormattingInfo& laid = *table->GetFormattingInfo();
        EXPECT_EQ(kept.FWidth, laid.FWidth);
        EXPECT_EQ(kept.FHeight, laid.FHeight);
        EXPECT_TRUE(std::ranges::equal(kept.ColWidths, laid.ColWidths));
        EXPECT_TRUE(std::ranges::equal(kept.RowStarts, laid.RowStarts));
        const int passes = table->Passes;
        table->Changed();
        pass(c.To);
        EXPECT_EQ(table->Passes, passes + 1);
    }
}

TEST_F(TableLayout, PercentageTablesTakeTheirShareUnlessTheContentNeedsMore)
{
    auto table = F.MakeFilled(1, 2);
    table->SetBestWidth(-50);
    Layout(*table, 600);
    EXPECT_FLOAT_EQ(table->GetFormattingInfo()->FWidth, 300);

    // The content's minimum is larger than half of a narrow width.
    TableFixture::SetText(*table->GetCells(0, 0), u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    const float minWidth = table->DoGetMinWidth(nullptr, Canvas.get(), false);
    ASSERT_GT(minWidth, 15);
    Layout(*table, 30);
    EXPECT_FLOAT_EQ(table->GetFormattingInfo()->FWidth, minWidth);
    EXPECT_GE(
        table->GetFormattingInfo()->ColWidths[0] + 0.01f, table->GetCells(0, 0)->GetMinWidth(nullptr, Canvas.get(), 1));
}

TEST_F(TableLayout, PercentageColumnsLeaveTheRestToTheAutomaticOne)
{
    auto table = F.MakeFilled(1, 3);
    table->SetBestWidth(-100);
    table->GetCells(0, 0)->FBestWidth = -30;
    table->GetCells(0, 1)->FBestWidth = -60;
    Layout(*table, 600);
    const auto& fmt = *table->GetFormattingInfo();
    const float avail = 600 - table->GetHorzExtraPix(1);
    const float hp = static_cast<float>(table->CellHPadding());
    EXPECT_FLOAT_EQ(fmt.FWidth, 600);
    EXPECT_NEAR(fmt.ColWidths[0], 0.3f * avail - 2 * hp, 0.5);
    EXPECT_NEAR(fmt.ColWidths[1], 0.6f * avail - 2 * hp, 0.5);
    EXPECT_NEAR(fmt.ColWidths[2], ContentRoom(*table, 600) - fmt.ColWidths[0] - fmt.ColWidths[1], 0.01);
    EXPECT_GT(fmt.ColWidths[2], 0.05f * avail);

    // Without the automatic column the two share the leftover in proportion to their percentages.
    auto two = F.MakeFilled(1, 2);
    two->SetBestWidth(-100);
    two->GetCells(0, 0)->FBestWidth = -30;
    two->GetCells(0, 1)->FBestWidth = -60;
    Layout(*two, 600);
    EXPECT_NEAR(Sum(two->GetFormattingInfo()->ColWidths), ContentRoom(*two, 600), 0.01);
    EXPECT_NEAR(two->GetFormattingInfo()->ColWidths[1] / two->GetFormattingInfo()->ColWidths[0], 2, 0.05);
}

TEST_F(TableLayout, APercentageBeyondAnyWidthAsAStoredCellMayGiveFillsTheTable)
{
    auto table = F.MakeFilled(1, 2);
    table->SetBestWidth(-100);
    table->GetCells(0, 0)->FBestWidth = std::numeric_limits<TQXHTMLLength>::min();
    Layout(*table, 600);
    const auto& fmt = *table->GetFormattingInfo();
    EXPECT_FLOAT_EQ(fmt.FWidth, 600);
    for (int c = 0; c < 2; ++c) {
        EXPECT_TRUE(std::isfinite(fmt.ColWidths[c])) << c;
        EXPECT_GE(fmt.ColWidths[c], 0) << c;
    }
    EXPECT_NEAR(Sum(fmt.ColWidths), ContentRoom(*table, 600), 0.01);
}

TEST_F(TableLayout, SpanningWidthsGrowTheLowestLevelFirst)
{
    // Row 0: one cell over both columns, 300 wide. Row 1: an automatic cell and one 50 wide.
    auto table = F.MakeFilled(2, 2);
    table->MergeCells(0, 0, 2, 1, true);
    table->GetCells(0, 0)->FBestWidth = 300;
    table->GetCells(1, 1)->FBestWidth = 50;
    ASSERT_FALSE(table->IsFixedWidthTable());
    for (float docWidth : {400.f, 700.f}) {
        Layout(*table, docWidth);
        EXPECT_FLOAT_EQ(table->GetFormattingInfo()->ColWidths[1], 50) << docWidth;
        EXPECT_FLOAT_EQ(table->GetFormattingInfo()->FWidth, docWidth);
    }
    // The minimum width counts the spanning cell's best width with the absolute column kept.
    const float frame = table->GetHorzExtraPix(1) + 4 * static_cast<float>(table->CellHPadding());
    EXPECT_NEAR(table->DoGetMinWidth(nullptr, Canvas.get(), true),
        frame + 300 - 2 * table->CellHPadding() - table->CellHSpacing() - 2 * table->CellBorderWidth(), 0.01);
}

TEST_F(TableLayout, ConstrainedMinimumsKeepAbsoluteColumnsWhereTheyCan)
{
    // Row 0: one cell over both columns. Row 1: a column 50 wide and one automatic (or 100 wide).
    auto table = F.MakeFilled(2, 2);
    table->MergeCells(0, 0, 2, 1, true);
    table->GetCells(1, 0)->FBestWidth = 50;
    const float hp = static_cast<float>(table->CellHPadding());
    const float sep = static_cast<float>(table->CellHSpacing() + 2 * table->CellBorderWidth());

    TQXFMXCoordList widths(2, 0);
    widths.Put(0, 50);
    std::unique_ptr<TQXFMXCoordList> fixed;
    float extra = 0;
    table->ExpandColsForMinWidthConstrained(0, 0, 200, widths, fixed, extra, 1);
    ASSERT_TRUE(fixed);
    EXPECT_FLOAT_EQ((*fixed)[0], 50);
    EXPECT_FLOAT_EQ((*fixed)[1], 0);
    EXPECT_FLOAT_EQ(widths[0], 50);
    EXPECT_FLOAT_EQ(widths[1], 200 + 2 * hp - (50 + 2 * hp) - sep - 2 * hp);
    EXPECT_FLOAT_EQ(extra, widths[1]);

    // Both columns absolute: they grow in proportion to their widths with padding.
    table->GetCells(1, 1)->FBestWidth = 100;
    TQXFMXCoordList both(2, 0);
    both.Put(0, 50);
    both.Put(1, 100);
    fixed.reset();
    extra = 0;
    table->ExpandColsForMinWidthConstrained(0, 0, 300, both, fixed, extra, 1);
    const float room = 300 + 2 * hp - sep;
    EXPECT_NEAR(both[0] + 2 * hp, room * (50 + 2 * hp) / (150 + 4 * hp), 0.01);
    EXPECT_NEAR(both[0] + both[1] + 4 * hp, room, 0.01);
    EXPECT_NEAR(extra, both[0] + both[1] - 150, 0.01);

    // Enough room already: nothing changes.
    extra = 0;
    table->ExpandColsForMinWidthConstrained(0, 0, 100, both, fixed, extra, 1);
    EXPECT_EQ(extra, 0);
}

// A cell's kept minimum width holds on any canvas that measures alike (the cell editor formats on another
// canvas than the load did); a canvas at another scale does not measure alike.
TEST_F(TableLayout, KeptMinimumWidthsFollowWhatTheCanvasMeasuresBy)
{
    auto table = F.MakeFilled(1, 1);
    TQXTableCellData& cell = *table->GetCells(0, 0);
    F.SetText(cell, u"ab");
    fw::TBitmap other{400, 100};
    auto alike = Gi.InitDrawing(&other.Canvas(), true);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 200);
    cairo_t* cr = cairo_create(surface);
    {
        fw::TCanvas scaledCanvas(cr, 2);
        auto scaled = Gi.InitDrawing(&scaledCanvas, true);
        EXPECT_EQ(TQXCanvasMeasureKey::Of(Canvas.get()), TQXCanvasMeasureKey::Of(alike.get()));
        EXPECT_NE(TQXCanvasMeasureKey::Of(Canvas.get()), TQXCanvasMeasureKey::Of(scaled.get()));

        TQXCellMeasureRound round;
        const float kept = cell.KeptMinWidth(nullptr, Canvas.get(), 1, false);
        EXPECT_EQ(cell.KeptMinWidth(nullptr, alike.get(), 1, false), kept);
        Gi.DoneDrawing(std::move(scaled), true);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    Gi.DoneDrawing(std::move(alike), true);
}

// A cell keeps the widths of the two kinds of canvas last asked about: the newest first, a third kind pushes
// out the older one, and forgetting drops both. The paragraph's indent changes behind the cell's back here, so
// that a kept width shows as the width under the old indent.
TEST_F(TableLayout, KeptMinimumWidthsHoldTwoKindsOfCanvas)
{
    auto table = F.MakeFilled(1, 1);
    TQXTableCellData& cell = *table->GetCells(0, 0);
    F.SetText(cell, u"ab");
    auto& indent = F.Doc.GetQXStyle()->ParaStyles()->Items(0)->LeftIndent;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 200);
    cairo_t* cr = cairo_create(surface);
    {
        fw::TCanvas canvas2(cr, 2), canvas3(cr, 3);
        auto at2 = Gi.InitDrawing(&canvas2, true);
        auto at3 = Gi.InitDrawing(&canvas3, true);
        TQXCellMeasureRound round;
        auto kept = [&](TQXFMXCanvas* canvas) { return cell.KeptMinWidth(nullptr, canvas, 1, false); };
        const float short1 = kept(Canvas.get()), short2 = kept(at2.get());
        indent += 100;
        EXPECT_EQ(kept(Canvas.get()), short1);
        EXPECT_EQ(kept(at2.get()), short2);
        const float long3 = kept(at3.get());
        EXPECT_GT(long3, short1);
        EXPECT_EQ(kept(at2.get()), short2); // kept as the older
        const float long1 = kept(Canvas.get()); // pushed out by the third kind
        EXPECT_GT(long1, short1);
        EXPECT_EQ(kept(at3.get()), long3);

        indent -= 100;
        cell.ForgetOwnMinWidth();
        EXPECT_EQ(kept(Canvas.get()), short1);
        EXPECT_EQ(kept(at2.get()), short2);
        Gi.DoneDrawing(std::move(at3), true);
        Gi.DoneDrawing(std::move(at2), true);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST_F(TableLayout, BordersLandOnDevicePixelsAtScale2)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 200);
    cairo_t* cr = cairo_create(surface);
    {
        fw::TCanvas scaled(cr, 2);
        auto canvas = Gi.InitDrawing(&scaled, true);
        auto table = F.MakeFilled(2, 3);
        table->SetCellHSpacing(3);
        table->SetCellVSpacing(3);
        table->SetCellBorderWidth(1);
        table->SetBorderWidth(1);
        Layout(*table, 333.3f, canvas.get());
        const auto& fmt = *table->GetFormattingInfo();
        auto whole = [](float v) { return std::abs(v * 2 - std::round(v * 2)) < 0.001; };
        EXPECT_TRUE(whole(fmt.FWidth)) << fmt.FWidth;
        EXPECT_TRUE(whole(fmt.FHeight)) << fmt.FHeight;
        const float cb = 1;
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(whole(fmt.ColStarts[c] - cb)) << c << ": " << fmt.ColStarts[c];
        for (int r = 0; r < 2; ++r)
            EXPECT_TRUE(whole(fmt.RowStarts[r] - cb)) << r << ": " << fmt.RowStarts[r];
        // The last column takes up the rounding: the table still ends where its width says.
        const float hp = static_cast<float>(table->CellHPadding());
        EXPECT_NEAR(fmt.ColStarts[2] + fmt.ColWidths[2] + 2 * hp + fmt.ColStarts[0], fmt.FWidth, 0.001);
        Gi.DoneDrawing(std::move(canvas), true);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST_F(TableLayout, StoredWidthsDecideOnlyWhenTheyFitTheGrid)
{
    struct Case {
        int ppx;
        std::vector<int> widths;
        bool used;
    };
    for (const auto& tc : {Case{96, {100, 200}, true}, Case{96, {100, 200, 300}, false}, Case{0, {100, 200}, false},
             Case{-96, {100, 200}, false}}) {
        auto table = F.MakeFilled(1, 2);
        std::string stored = std::to_string(tc.ppx) + " 310";
        for (int w : tc.widths)
            stored += " " + std::to_string(w);
        ASSERT_TRUE(table->SetExtraCustomProperty("colwidths", TQXUnicodeString(stored.begin(), stored.end())));
        Layout(*table, 500);
        ASSERT_EQ(table->GetFormattingInfo()->ColWidths.Count(), 2);
        if (tc.used) {
            EXPECT_FLOAT_EQ(table->GetFormattingInfo()->ColWidths[0], 100);
            EXPECT_FLOAT_EQ(table->GetFormattingInfo()->FWidth, 310);
        } else
            EXPECT_FLOAT_EQ(table->GetFormattingInfo()->FWidth, 500) << tc.ppx << " " << tc.widths.size();
    }
    // A device of 192 pixels per inch gets the stored widths doubled.
    auto table = F.MakeFilled(1, 2);
    ASSERT_TRUE(table->SetExtraCustomProperty("colwidths", u"96 310 100 200"));
    TQXScreenAndDevice sad{96, 96, 192, 192, 96};
    table->SetOutputDevice(&sad);
    table->InternalOnDocWidthChange(500, *table->GetFormattingInfo(), *Canvas, {}, Gi);
    table->SetOutputDevice(nullptr);
    EXPECT_FLOAT_EQ(table->GetFormattingInfo()->ColWidths[0], 200);
    EXPECT_FLOAT_EQ(table->GetFormattingInfo()->ColWidths[1], 400);
    EXPECT_FLOAT_EQ(table->GetFormattingInfo()->FWidth, 620);
    // Scaling keeps the fraction for the pixel alignment to round: 310 pixels at 96 are 387.5 at 120.
    sad.ppixDevice = 120;
    table->SetOutputDevice(&sad);
    table->InternalOnDocWidthChange(500, *table->GetFormattingInfo(), *Canvas, {}, Gi);
    table->SetOutputDevice(nullptr);
    EXPECT_FLOAT_EQ(table->GetFormattingInfo()->FWidth, 388);
}

TEST_F(TableLayout, RowSpanningCellsGrowTheRowsWithoutCellsOfTheirOwn)
{
    auto table = F.MakeFilled(3, 2);
    table->MergeCells(0, 0, 1, 3, true);
    table->GetCells(0, 0)->FBestHeight = 200;
    Layout(*table, 400);
    const auto& fmt = *table->GetFormattingInfo();
    const float vp = static_cast<float>(table->CellVPadding());
    const float vs = static_cast<float>(table->CellVSpacing());
    // Every row holds a cell of its own in column 1, so all three grow and fill the span exactly.
    EXPECT_NEAR(fmt.RowHeights[0] + fmt.RowHeights[1] + fmt.RowHeights[2] + 6 * vp + 2 * vs, 200 + 2 * vp, 0.01);
    EXPECT_FLOAT_EQ(table->GetCells(0, 0)->FHeight, fmt.RowStarts[2] + fmt.RowHeights[2] + 2 * vp - fmt.RowStarts[0]);
    EXPECT_FLOAT_EQ(table->GetSoftPageBreakDY(1), fmt.RowStarts[1]);
    EXPECT_FLOAT_EQ(table->GetSoftPageBreakDY(3), fmt.FHeight);
}

TEST_F(TableLayout, TheFormattingBlockRoundTripsAndRefusesAnotherGrid)
{
    auto table = F.MakeFilled(2, 2);
    Layout(*table, 300);
    fw::TMemoryStream stream;
    table->SaveFormattingToStream(stream, nullptr);

    auto copy = F.MakeFilled(2, 2);
    stream.SetPosition(0);
    EXPECT_EQ(stream.ReadInt32(), -1);
    copy->LoadFormattingFromStream(stream);
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_FLOAT_EQ(copy->GetFormattingInfo()->FWidth, table->GetFormattingInfo()->FWidth);
    EXPECT_FLOAT_EQ(copy->GetFormattingInfo()->FHeight, table->GetFormattingInfo()->FHeight);
    for (int c = 0; c < 2; ++c) {
        EXPECT_FLOAT_EQ(copy->GetFormattingInfo()->ColStarts[c], table->GetFormattingInfo()->ColStarts[c]);
        EXPECT_FLOAT_EQ(copy->GetCells(1, c)->FLeft, table->GetCells(1, c)->FLeft);
        EXPECT_FLOAT_EQ(copy->GetCells(1, c)->FHeight, table->GetCells(1, c)->FHeight);
    }

    auto wider = F.MakeFilled(2, 3);
    stream.SetPosition(4);
    EXPECT_THROW(wider->LoadFormattingFromStream(stream), EFolianError);
    EXPECT_EQ(wider->GetFormattingInfo()->ColWidths.Count(), 0);
}

TEST_F(TableLayout, ATableWithoutColumnsIsItsFrame)
{
    auto table = F.MakeFilled(1, 1);
    table->DeleteCols(0, 1, false, false);
    Layout(*table, 400);
    EXPECT_FLOAT_EQ(table->GetFormattingInfo()->FWidth, 2 * static_cast<float>(table->BorderHSpacing()));
    EXPECT_FLOAT_EQ(table->GetFormattingInfo()->FHeight, 2 * static_cast<float>(table->BorderVSpacing()));
    EXPECT_FLOAT_EQ(table->DoGetMinWidth(nullptr, Canvas.get(), true), 2 * static_cast<float>(table->BorderHSpacing()));
}

} // namespace
} // namespace folian
