// The preview of a print component's pages: what it takes from the component, and its page image.

#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/streaming/fwFiler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "hosts/headless/fwHeadlessDriver.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "printing/fmxQXPreview.h"
#include "printing/fmxQXReport.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

// Drives a print preview on a headless form: its properties, its link to a report helper and the
// page image it keeps. The fixture fills the helper with 90 lines and shows the preview, but lays
// nothing out, so a test that needs pages calls Paginate. SetQXPrint then links the helper, and
// the image comes either from a direct UpdateImage or from rendering the form through the host.
// Whether an image is kept depends on the page number, its size in whole pixels and the helper's
// FormattingID, and rendering also needs a printer.
class PrintPreviewTest : public ::testing::Test {
protected:
    PrintPreviewTest()
    {
        Helper->Folian()->SetStyle(Style.get());
        for (int i = 0; i < 90; ++i)
            Helper->Folian()->AddNL(u"A line on a page of the preview", 0, 0);
        Form->SetBounds(0, 0, 500, 500);
        Preview = Form->AddChild(fw::Make<TQXPrintPreview>());
        Preview->SetBounds(0, 0, 500, 500);
        Form->Show();
    }

    // Lays the document out to its end for pages 400 wide and 600 high. Init has to come first,
    // since it supplies the canvas and the width; the loop needs no body because FormatNextPage
    // does the work and returns false once nothing is left.
    void Paginate()
    {
        Helper->Init(&Measure.Canvas(), 400);
        while (Helper->FormatNextPage(600)) { }
    }

    fw::THeadlessHost Host;
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    // Built from the host and the form, so both must stay declared above it: members are
    // constructed in declaration order.
    fw::THeadlessDriver Driver{Host, *Form};
    // Declared before the helper, whose document gets a plain pointer to it, so that it is
    // destroyed after the helper.
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    fw::Owned<TQXReportHelper> Helper = fw::Make<TQXReportHelper>(nullptr);
    fw::TBitmap Measure{10, 10};
    // Borrowed: the form takes the preview over in AddChild.
    TQXPrintPreview* Preview = nullptr;
};

TEST_F(PrintPreviewTest, ItsBrushesComeBackFromAComponentStreamWhenTheyDifferFromTheirDefaults)
{
    // The position goes back to 0 because writing leaves it at the end, where a reader would find
    // nothing.
    auto stream = [](TQXPrintPreview& preview) {
        auto bytes = std::make_unique<fw::TMemoryStream>();
        fw::TWriter(*bytes).WriteRootComponent(preview);
        bytes->SetPosition(0);
        return bytes;
    };
    // Searches the raw bytes, as property names stand in the stream as plain text. The view is
    // given its length, so zero bytes in the stream do not end the search.
    auto contains = [](fw::TMemoryStream& bytes, std::string_view text) {
        const std::string_view all(
            reinterpret_cast<const char*>(bytes.Memory()), static_cast<std::size_t>(bytes.Size()));
        return all.find(text) != std::string_view::npos;
    };
    auto plain = fw::Make<TQXPrintPreview>();
    auto bytes = stream(*plain);
    for (const char* name : {"Fill.", "MarginsStroke.", "PrintableAreaStroke."})
        EXPECT_FALSE(contains(*bytes, name)) << name;

    Preview->Fill()->SetKind(fw::bkGradient);
    Preview->Fill()->Gradient()->SetStyle(fw::gsRadial);
    Preview->Fill()->Gradient()->SetStartX(0.5f);
    Preview->Fill()->Gradient()->SetStopY(0.75f);
    // Brush() is copied here, so the new gradient points reach the preview only through SetBrush
    // below.
    fw::TBrush fill = Preview->Fill()->Brush();
    fill.Gradient.Points = {{0xFF102030, 0}, {0x80FFFFFF, 0.25f}, {0xFF000000, 1}};
    Preview->Fill()->SetBrush(fill);
    Preview->MarginsStroke()->SetKind(fw::bkSolid);
    Preview->MarginsStroke()->SetThickness(2.5f);
    Preview->MarginsStroke()->SetDash(fw::sdDashDot);
    fw::TStrokeBrush area = Preview->PrintableAreaStroke()->Stroke();
    area.Kind = fw::bkSolid;
    area.Color = 0xFF0000FF;
    area.Join = fw::sjRound;
    area.SetCustomDash({4, 2, 1}, 0.5f);
    Preview->PrintableAreaStroke()->SetStroke(area);
    bytes = stream(*Preview);
    auto copy = fw::Make<TQXPrintPreview>();
    fw::TReader(*bytes).ReadRootComponent(*copy);
    EXPECT_EQ(copy->Fill()->Brush(), Preview->Fill()->Brush());
    EXPECT_EQ(copy->MarginsStroke()->Stroke(), Preview->MarginsStroke()->Stroke());
    EXPECT_EQ(copy->PrintableAreaStroke()->Stroke(), area);
    // The colour of the margins' outline kept its default and was not written.
    EXPECT_FALSE(contains(*bytes, "MarginsStroke.Color"));
}

TEST_F(PrintPreviewTest, FollowsItsAnchorsAndShowsItsPopupMenuOnARightClick)
{
    for (const char* name : {"Anchors", "DragMode", "HelpContext", "PopupMenu", "StyleName", "Touch"})
        EXPECT_NE(fw::FindProperty(TQXPrintPreview::StaticClass(), name), nullptr) << name;
    EXPECT_EQ(fw::FindProperty(TQXPrintPreview::StaticClass(), "Opacity"), nullptr) << "not one of the preview's";

    Preview->SetBounds(20, 20, 200, 200);
    Preview->SetAnchors({fw::akLeft, fw::akTop, fw::akRight, fw::akBottom});
    auto menu = fw::Make<fw::TPopupMenu>();
    menu->AddItem(fw::Make<fw::TMenuItem>(u"Print"));
    Preview->SetPopupMenu(menu.get());
    int shown = 0;
    Host.OnPopupMenu = [&](fw::TPopupMenu& m, fw::TPointF) -> fw::TMenuItem* {
        EXPECT_EQ(&m, menu.get());
        ++shown;
        return nullptr;
    };
    // The form grows from 500 x 500 to 600 x 550. Held by all four sides, the preview keeps its
    // corner at (20, 20), while its right edge moves from 220 to 320 and its bottom edge from 220
    // to 270.
    Form->HandleResize({600, 550});
    EXPECT_EQ(Preview->BoundsRect(), (fw::TRectF{20, 20, 320, 270}));
    // This point lies outside the old bounds, which ended at 220, and inside the new ones, so the
    // click also proves that the resized area takes the mouse.
    Driver.Click({300, 250}, fw::mbRight);
    EXPECT_EQ(shown, 1);
}

TEST_F(PrintPreviewTest, ShowsNothingUntilTheComponentIsFormatted)
{
    Preview->SetQXPrint(Helper.get());
    // Linked but without pages, the preview has nowhere to go and stays on page 1.
    Preview->Next();
    Preview->Last();
    EXPECT_EQ(Preview->PageNo(), 1);
    Paginate();
    Preview->UpdateView();
    Preview->Last();
    EXPECT_EQ(Preview->PageNo(), Helper->PagesCount());
    EXPECT_GT(Helper->PagesCount(), 1);

    // The component goes: the preview forgets it.
    Helper = nullptr;
    // The link is cleared by the helper's destruction, and both paging and painting must cope with
    // having none.
    EXPECT_EQ(Preview->QXPrint(), nullptr);
    Preview->Next();
    Host.Render(*Form);
}

TEST_F(PrintPreviewTest, PageImageIsKeptUntilPageSizeOrFormattingChange)
{
    Paginate();
    Preview->SetQXPrint(Helper.get());
    // A pixel that no rendering paints tells a kept image from a new one.
    constexpr fw::TAlphaColor mark = 0xFF123456;
    // PageImage gives a const image, hence the cast. Painting the mark changes nothing the preview
    // compares, so a later call may still keep the image.
    auto markImage = [&] { const_cast<TQXRasterGraphicFM*>(Preview->PageImage())->Bitmap().SetPixel(0, 0, mark); };
    // Also false when there is no image at all, which is why the loop below tests for null
    // separately.
    auto kept = [&] { return Preview->PageImage() && Preview->PageImage()->BitmapAsIs()->Pixel(0, 0) == mark; };

    // The size comes from the differences, 320.6 - 20.3 = 300.3 and 410.4 - 10.2 = 400.2, hence
    // 300 x 400. Rounding the edges first would give 321 - 20 = 301.
    ASSERT_TRUE(Preview->UpdateImage(1, {20.3f, 10.2f, 320.6f, 410.4f}));
    ASSERT_NE(Preview->PageImage(), nullptr);
    EXPECT_EQ(Preview->PageImage()->Width(), 300);
    EXPECT_EQ(Preview->PageImage()->Height(), 400);
    markImage();
    Preview->UpdateImage(1, {0.4f, 0.1f, 300.7f, 400.3f});
    EXPECT_TRUE(kept()) << "moved, and unrounded as before: the same image";

    // The rows build on each other, starting from page 1 at 300 x 400. Each changes one thing
    // against the row before: the page, then the size, then the formatting, so their order
    // matters.
    const struct {
        const char* what;
        int pageNo;
        fw::TRectF r;
        bool newFormatting;
    } changes[] = {
        {"another page", 2, {0, 0, 300, 400}, false},
        {"another size", 2, {0, 0, 200, 300}, false},
        {"a new formatting", 2, {0, 0, 200, 300}, true},
    };
    for (const auto& c : changes) {
        markImage();
        // Page and size equal those of the row before, so the raised number is the sole reason for
        // a new image.
        if (c.newFormatting)
            ++Helper->FormattingID;
        Preview->UpdateImage(c.pageNo, c.r);
        EXPECT_NE(Preview->PageImage(), nullptr) << c.what;
        EXPECT_FALSE(kept()) << c.what;
    }
    Preview->UpdateImage(2, {0, 0, 0, 300});
    EXPECT_EQ(Preview->PageImage(), nullptr) << "an empty size keeps no image";
}

TEST_F(PrintPreviewTest, PageImageOnlyWithAPrinterAndOfABoundedSize)
{
    Paginate();
    Preview->SetQXPrint(Helper.get());
    Preview->SetZoom(100);
    Host.Render(*Form);
    EXPECT_EQ(Preview->PageImage(), nullptr) << "without a printer the sheet stays blank";

    Host.PrinterDevice = std::make_unique<fw::THeadlessPrinter>();
    Host.Render(*Form);
    ASSERT_NE(Preview->PageImage(), nullptr) << "the printer's pages are PDF: the screen gets an image";
    // At a zoom of 100 the image is as wide as the page at 96 pixels per inch.
    EXPECT_EQ(Preview->PageImage()->Width(), fw::Round(Helper->GetPreview100PercentWidth(96.0f)));

    // 2000 % of the page would be an image of over a gigabyte: the visible part is drawn directly.
    Preview->SetZoom(2000);
    Host.Render(*Form);
    EXPECT_EQ(Preview->PageImage(), nullptr);
}

} // namespace
} // namespace folian::testing
