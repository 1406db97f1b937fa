// The headless printer as an application uses it: choose a resolution, print a job of pages in device
// pixels, and find the job in the named PDF file with its pages and text.
#include "framework/controls/fwHost.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwTextLayout.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fw {
namespace {

class PrinterTest : public ::testing::Test {
protected:
    PrinterTest()
    {
        // Printer() answers the device of this host, so each test starts with a fresh printer that
        // writes to its own file.
        Host.PrinterDevice = std::make_unique<THeadlessPrinter>();
        Host.PrinterDevice->OutputFile = File.string();
    }
    // Removing a file that doesn't exist is no error, which suits the tests that never finish a
    // job.
    ~PrinterTest() override { std::filesystem::remove(File); }

    THeadlessHost Host;
    // The process id in the name keeps test programs that run at the same time from writing to one
    // file.
    std::filesystem::path File
        = std::filesystem::temp_directory_path() / ("folian-printer-" + std::to_string(::getpid()) + ".pdf");
};

TEST_F(PrinterTest, ResolutionsDecideThePageInDevicePixels)
{
    TPrinter& printer = Printer();
    // An index of -1 stands for no choice made: the page is then measured at 72 per inch, where
    // 210 mm give 595.3, rounded to 595.
    EXPECT_EQ(printer.ActiveDPIIndex(), -1);
    EXPECT_EQ(printer.ActiveDPI(), (TPrinterDPI{72, 72}));
    EXPECT_EQ(printer.PageWidth(), 595);
    EXPECT_TRUE(printer.SelectDPI(300, 300));
    EXPECT_EQ(printer.ActiveDPIIndex(), 1);
    EXPECT_EQ(printer.PageWidth(), 2480); // 210 mm
    EXPECT_EQ(printer.PageHeight(), 3508); // 297 mm
    // A resolution the printer doesn't have is refused by the result, not by an exception, and the
    // earlier choice stays in force.
    EXPECT_FALSE(printer.SelectDPI(1200, 1200));
    EXPECT_EQ(printer.ActiveDPIIndex(), 1);
    printer.SetOrientation(poLandscape);
    EXPECT_EQ(printer.PageWidth(), 3508);
    EXPECT_THROW(printer.SetActiveDPIIndex(3), EPrinter);
    // Although -1 is a valid answer of ActiveDPIIndex, it can't be used to look up a resolution.
    EXPECT_THROW(printer.DPI(-1), EPrinter);
}

TEST_F(PrinterTest, AJobBecomesThePdfFileWithItsPagesAndText)
{
    TPrinter& printer = Printer();
    printer.SetActiveDPIIndex(0); // 600 per inch
    printer.Title = u"Two pages";
    printer.BeginDoc();
    EXPECT_TRUE(printer.Printing());
    EXPECT_TRUE(printer.Canvas().IsVector());
    for (const char16_t* word : {u"first", u"second"}) {
        // BeginDoc has already opened page 1, so "first" is drawn there and just "second", known
        // by its initial, asks for a new page.
        if (printer.PageNumber() == 1 && word[0] == u's')
            printer.NewPage();
        TCanvas& canvas = printer.Canvas();
        ASSERT_TRUE(canvas.BeginScene());
        TTextLayout text(TFont(u"Liberation Serif", 100), word); // 12 points at 600 device pixels per inch
        // At 600 device pixels per inch this is one inch from the left and top edges.
        text.SetTopLeft({600, 600});
        text.Draw(canvas);
        canvas.EndScene();
    }
    printer.EndDoc();
    EXPECT_FALSE(printer.Printing());

    ASSERT_EQ(Host.PrinterDevice->Jobs().size(), 1U);
    EXPECT_EQ(Host.PrinterDevice->Jobs()[0].PageCount, 2);
    EXPECT_EQ(Host.PrinterDevice->Jobs()[0].Title, u"Two pages");
    EXPECT_EQ(folian::testing::PdfPageCount(File.string()), 2);
    // Pages are counted from 1 here, and each word is looked for on its own page, so a missing
    // page break would be noticed.
    EXPECT_NE(folian::testing::PdfText(File.string(), 1).find("first"), std::string::npos);
    EXPECT_NE(folian::testing::PdfText(File.string(), 2).find("second"), std::string::npos);
}

TEST_F(PrinterTest, PagesArePicturedBesideThePdfOnRequest)
{
    constexpr TAlphaColor red = 0xFFFF0000, blue = 0xFF0000FF;
    THeadlessPrinter& printer = *Host.PrinterDevice;
    printer.SetActiveDPIIndex(1); // 300 per inch
    // Each picture pixel covers 300 / 36, about 8.3, device pixels in both directions.
    printer.PagePicturesPerInch = 36;
    printer.BeginDoc();
    // Page 1 red in its upper half, page 2 blue in its lower half, each with a word.
    for (int page = 1; page <= 2; ++page) {
        if (page == 2)
            printer.NewPage();
        TCanvas& canvas = printer.Canvas();
        ASSERT_TRUE(canvas.BeginScene());
        const float half = float(printer.PageHeight()) / 2;
        canvas.Fill() = TBrush(bkSolid, page == 1 ? red : blue);
        canvas.FillRect(page == 1 ? TRectF(0, 0, 600, half) : TRectF(0, half, 600, 2 * half));
        TTextLayout text(TFont(u"Liberation Serif", 50), page == 1 ? u"upper" : u"lower");
        text.SetTopLeft({900, 900});
        text.Draw(canvas);
        canvas.EndScene();
    }
    printer.EndDoc();

    ASSERT_EQ(printer.Jobs().size(), 1U);
    const TPrintJob& job = printer.Jobs()[0];
    ASSERT_EQ(job.PagePictures.size(), 2U);
    EXPECT_EQ(folian::testing::PdfPageCount(File.string()), 2);
    EXPECT_NE(folian::testing::PdfText(File.string(), 2).find("lower"), std::string::npos);
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        const std::string picture = printer.PagePictureFile(page);
        ASSERT_TRUE(std::filesystem::exists(picture));
        TBitmap bitmap(1, 1);
        bitmap.LoadFromFile(picture);
        // The fixture removes the PDF alone, so each picture is deleted here once it is loaded.
        std::filesystem::remove(picture);
        EXPECT_EQ(bitmap.Width(), 298); // 210 mm at 36 per inch
        EXPECT_EQ(bitmap.Height(), 421);
        // The points lie at about (42, 417) and (42, 3083) in device pixels, on either side of the
        // middle at 1754. Both are inside the 600 wide rectangles' columns and left of the word at
        // 900, so each shows either the fill or bare paper.
        const TAlphaColor top = bitmap.Pixel(5, 50), bottom = bitmap.Pixel(5, 370);
        EXPECT_EQ(top, page == 1 ? red : claWhite);
        EXPECT_EQ(bottom, page == 1 ? claWhite : blue);
    }
    // The name is made from the output file's without needing such a page: "a.pdf" gives "a-3.png"
    // in the same directory.
    EXPECT_EQ(printer.PagePictureFile(3), (File.parent_path() / File.stem()).string() + "-3.png");
}

TEST_F(PrinterTest, OperationsOutOfOrderAreRefused)
{
    TPrinter& printer = Printer();
    EXPECT_THROW(printer.NewPage(), EPrinter);
    EXPECT_THROW(printer.EndDoc(), EPrinter);
    // Outside a job the canvas serves for measuring text; the vector canvas belongs to a running
    // job.
    EXPECT_FALSE(printer.Canvas().IsVector()); // the measuring canvas
    printer.BeginDoc();
    EXPECT_THROW(printer.BeginDoc(), EPrinter);
    // The resolution is fixed while a job runs, even for an index that is valid otherwise.
    EXPECT_THROW(printer.SetActiveDPIIndex(0), EPrinter);
    // An aborted job leaves neither an entry in Jobs nor a file, unlike one closed by EndDoc.
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    EXPECT_TRUE(Host.PrinterDevice->Jobs().empty());
    EXPECT_FALSE(std::filesystem::exists(File));
}

TEST_F(PrinterTest, WithoutAPrinterAskingRaises)
{
    // The host itself stays, so this tests a host without a printer, not a program without a host.
    Host.PrinterDevice.reset();
    EXPECT_THROW(Printer(), EPrinter);
}

} // namespace
} // namespace fw
