// Page margins, page kinds, headers and footers of the print component's main document.

#include "PrintComponentFixture.h"

#include "document/fmxQXDocParams.h"
#include "style/fmxQXStyle.Infos.h"

namespace folian::testing {
namespace {

// At 25.4 mm to the inch, 20 mm is about 472.44 pixels at 600 dpi. Tests that leave a margin at
// its starting 20 mm compare against this value.
constexpr float Mm20At600 = 20.0f / 25.4f * 600.0f;

class PageLayoutTest : public PrintComponentTest {
protected:
    PageLayoutTest()
    {
        // An A4 sheet at this resolution: 210 mm gives 4960.6 and 297 mm gives 7015.7, rounded to
        // 4961 and 7016. The three figures belong together, so another resolution needs another
        // width and height.
        Print->VirtualPrinter().PixelsPerInch = 600;
        Print->VirtualPrinter().PageWidth = 4961;
        Print->VirtualPrinter().PageHeight = 7016;
        AddLines(3);
    }

    /// A viewer whose document is one line, for use as a header or footer.
    TFolian* MakeHeaderViewer(int lines = 1)
    {
        // The form is handed the viewer and the test keeps a plain pointer, so a caller can pass
        // on its QXData() without holding the viewer itself.
        TFolian* hv = Form->AddChild(fw::Make<TFolian>());
        hv->SetStyle(Style.get());
        for (int i = 0; i < lines; ++i)
            hv->AddNL(u"Header", 0, 0);
        hv->Format();
        return hv;
    }
};

TEST_F(PageLayoutTest, TwentyMillimetresAt600DpiOnEveryPageKind)
{
    // Both switches are needed for first, even and normal pages to exist side by side.
    Print->SetFacingPages(true);
    Print->SetTitlePage(true);
    ASSERT_GT(FormatPages(), 0);
    for (TQXHFType kind : {qxhftNormal, qxhftFirstPage, qxhftEvenPages}) {
        const fw::TRectF& m = *Data().GetTmpM(kind);
        EXPECT_NEAR(m.Left, Mm20At600, 0.01) << kind;
        EXPECT_NEAR(m.Top, Mm20At600, 0.01) << kind;
        EXPECT_NEAR(m.Right, Mm20At600, 0.01) << kind;
        EXPECT_NEAR(m.Bottom, Mm20At600, 0.01) << kind;
    }
    // 4961 - 944.88 leaves 4016.12; the tolerance of half a pixel lets the width be a whole
    // number, while the height of 6071.12 is compared closely.
    EXPECT_NEAR(Print->qx->ClientWidth(), 4961 - 2 * Mm20At600, 0.5);
    EXPECT_NEAR(Data().ContentHeightNormal, 7016 - 2 * Mm20At600, 0.01);
    EXPECT_EQ(Data().PrnSad.ppiyDevice, 600);
}

TEST_F(PageLayoutTest, FixingNegativeAndOversizedMargins)
{
    struct Case {
        TQXFixMarginsMode mode;
        double left;
        double right;
        float wantLeft;
        float wantRight;
    };
    const float mm = 600.0f / 25.4f;
    // In the first case the left margin of -5 mm becomes 0 and the right one gives up the same 5
    // mm, so the two still add up to 15 mm. qxfmmIgnore passes -5 mm through as about -118 pixels.
    // In the last case 500 mm would be 11811 pixels, so it is cut to the page width of 4961.
    const Case cases[] = {
        {qxfmmAutoCorrect, -5, 20, 0, 15 * mm},
        {qxfmmIgnore, -5, 20, -5 * mm, 20 * mm},
        {qxfmmAutoCorrect, 500, 0, 4961, 0},
    };
    for (const Case& c : cases) {
        Print->FixMarginsMode = c.mode;
        Print->Margins().Left = c.left;
        Print->Margins().Right = c.right;
        // TmpMNormal is read after a new layout, because the loop changes the margins and the mode
        // for the same component.
        FormatPages();
        EXPECT_NEAR(Data().TmpMNormal.Left, c.wantLeft, 0.05) << c.left;
        EXPECT_NEAR(Data().TmpMNormal.Right, c.wantRight, 0.05) << c.left;
    }
}

TEST_F(PageLayoutTest, MirroredMarginsSwapSidesOnEvenPagesWithOneContentWidth)
{
    Print->SetMirrorMargins(true);
    Print->Margins().Left = 10;
    Print->Margins().Right = 30;
    FormatPages();
    const float mm = 600.0f / 25.4f;
    // Odd pages keep 10 mm on the left, 236.2 pixels; page 2 takes the 30 mm of the right side,
    // 708.7 pixels. The sum stays 40 mm, so one client width serves both.
    EXPECT_NEAR(Data().GetPrintableAreaLeft(1), 10 * mm, 0.05);
    EXPECT_NEAR(Data().GetPrintableAreaLeft(2), 30 * mm, 0.05);
    EXPECT_NEAR(Data().GetPrintableAreaLeft(3), 10 * mm, 0.05);
    EXPECT_NEAR(Print->qx->ClientWidth(), 4961 - 40 * mm, 0.5);
}

TEST_F(PageLayoutTest, PageKindsFollowFacingPagesAndTitlePage)
{
    Print->SetFacingPages(true);
    Print->SetTitlePage(true);
    EXPECT_EQ(Data().GetPageKind(1), qxhftFirstPage);
    EXPECT_EQ(Data().GetPageKind(2), qxhftEvenPages);
    EXPECT_EQ(Data().GetPageKind(3), qxhftNormal);
    // Without a title page, page 1 is judged as an odd page like page 3. The kind follows the
    // switch at once, with no layout in between.
    Print->SetTitlePage(false);
    EXPECT_EQ(Data().GetPageKind(1), qxhftNormal);
}

TEST_F(PageLayoutTest, TitlePageWithOnlyANormalHeaderIsBare)
{
    Print->SetTitlePage(true);
    Print->SetHeader(MakeHeaderViewer()->QXData(), qxhftNormal);
    FormatPages();
    // Page 1 is a title page and does not fall back on the normal header, so its content also
    // starts at the plain top margin.
    EXPECT_EQ(Data().GetHeaderForPage(1), nullptr);
    EXPECT_NE(Data().GetHeaderForPage(2), nullptr);
    EXPECT_NEAR(Data().TmpMFirstPage.Top, Mm20At600, 0.01);
    // Asked for a page whose kind has no header, the rectangle is empty, not the normal slot's.
    EXPECT_TRUE(Print->GetHeaderRect(1).IsEmpty());
    EXPECT_FALSE(Print->GetHeaderRect(2).IsEmpty());
}

TEST_F(PageLayoutTest, TallHeaderMovesOnlyItsOwnKindsContentDown)
{
    Print->SetTitlePage(true);
    Print->SetHeader(MakeHeaderViewer(40)->QXData(), qxhftFirstPage);
    FormatPages();
    TQXHeaderFooterQXData& header = *Data().FirstPageHeader;
    // Checks first that 40 lines really reach below the 20 mm margin; otherwise the next
    // comparison would not show the header pushing the content down.
    EXPECT_GT(header.Top + header.DocumentHeight, Mm20At600);
    EXPECT_FLOAT_EQ(Data().TmpMFirstPage.Top, header.Top + header.DocumentHeight);
    EXPECT_NEAR(Data().TmpMNormal.Top, Mm20At600, 0.01);
    EXPECT_LT(Data().ContentHeightFirstPage, Data().ContentHeightNormal);
}

TEST_F(PageLayoutTest, FooterSitsFooterYAboveTheBottomEdge)
{
    Print->SetFooter(MakeHeaderViewer(20)->QXData(), qxhftNormal);
    FormatPages();
    TQXHeaderFooterQXData& footer = *Data().Footer;
    const float footerY = 10.0f / 25.4f * 600.0f;
    EXPECT_NEAR(footer.Top + footer.DocumentHeight, 7016 - footerY, 0.05);
    // A lower bound, not an equality: the bottom margin has to leave room for the footer and its
    // distance of 236.2 pixels from the edge, but may be larger.
    EXPECT_GE(Data().TmpMNormal.Bottom, footerY + footer.DocumentHeight - 0.05);
}

TEST_F(PageLayoutTest, SetHeaderWithNullRemovesOnlyThatKind)
{
    Print->SetHeader(MakeHeaderViewer()->QXData(), qxhftNormal);
    Print->SetHeader(MakeHeaderViewer()->QXData(), qxhftFirstPage);
    Print->SetHeader(nullptr, qxhftFirstPage);
    EXPECT_TRUE(Data().Header);
    EXPECT_FALSE(Data().FirstPageHeader);
}

TEST_F(PageLayoutTest, VirtualPrinterDefaultsAreA4At96)
{
    TQXVirtualPrinterProperties defaults;
    // Replaces the 600 dpi page set by the constructor. At 96 dpi, 210 mm is 793.7 and 297 mm is
    // 1122.5 pixels, hence 794 and 1123 below.
    Print->VirtualPrinter().Assign(&defaults);
    Print->VirtualPrinter().Active = true;
    FormatPages();
    EXPECT_EQ(Data().PrnSad.ppixDevice, 96);
    EXPECT_FLOAT_EQ(Print->GetPageWidthPix(), 794);
    EXPECT_FLOAT_EQ(Print->GetPageHeightPix(), 1123);
}

TEST_F(PageLayoutTest, UnitsRelabelWhileConvertToUnitsConverts)
{
    Print->SetUnits(qxuInches);
    EXPECT_DOUBLE_EQ(Print->Margins().Left, 20);
    // Back to millimetres first, so that the conversion starts from 20 mm and gives 0.787 inches.
    Print->SetUnits(qxuMillimeters);
    Print->ConvertToUnits(qxuInches);
    EXPECT_NEAR(Print->Margins().Left, 20 / 25.4, 1e-9);
    // The margin is now in inches: 1 inch is 25.4 mm, answered as the whole number 25. In the
    // other direction 254 mm is stored as 10 inches.
    Print->Margins().Left = 1;
    EXPECT_EQ(Print->LeftMarginMM(), 25);
    Print->SetTopMarginMM(254);
    EXPECT_NEAR(Print->Margins().Top, 10, 1e-9);
}

TEST(DocumentPaper, APrinterTakesTheDocumentsPageAsItLies)
{
    // Wanted sizes are in points, 72 to the inch: 8.5 inches is 612, and 148 mm is 419.53. A
    // landscape page already has its longer side as Width, so it must not be turned a second time.
    // With a size of 0 by 0 the printer keeps its own paper, unturned even though the orientation
    // says landscape.
    struct Case {
        const char* Name;
        TQXUnits Units;
        TQXLength Width, Height;
        fw::TPrinterOrientation Orientation;
        float WantWidth, WantHeight;
    } cases[] = {
        {"Letter", qxuInches, 8.5, 11, fw::poPortrait, 612, 792},
        {"Letter across", qxuInches, 11, 8.5, fw::poLandscape, 792, 612},
        {"A5 in millimetres", qxuMillimeters, 148, 210, fw::poPortrait, 419.53f, 595.28f},
        {"no page size", qxuInches, 0, 0, fw::poLandscape, fw::PaperA4.Width, fw::PaperA4.Height},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new printer for each case, so the A4 expected in the last one is the starting paper
        // and not a leftover of an earlier case.
        fw::THeadlessPrinter printer(fw::PaperA4);
        TQXDocParameters params(nullptr);
        params.Units = c.Units;
        params.PageWidth = c.Width;
        params.PageHeight = c.Height;
        params.Orientation = c.Orientation;
        AssignDocPaper(printer, params);
        EXPECT_NEAR(printer.PaperSize().Width, c.WantWidth, 0.01);
        EXPECT_NEAR(printer.PaperSize().Height, c.WantHeight, 0.01);
    }
}

} // namespace
} // namespace folian::testing
