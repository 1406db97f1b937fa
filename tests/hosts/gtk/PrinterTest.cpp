// The GTK host's printer sends a job through GTK's print job; GTK's "Print to File" printer writes it where
// its settings say, so no print server is needed.
#include "HostFixture.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwTextLayout.h"
#include "hosts/gtk/fwGtkPrinter.h"
#include "support/PdfTools.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fw::gtk::test {
namespace {

TEST_F(GtkHostTest, PrinterSendsTheJobToTheChosenPrinter)
{
    const std::filesystem::path file
        = std::filesystem::temp_directory_path() / ("folian-gtk-print-" + std::to_string(::getpid()) + ".pdf");
    TGtkPrinter& printer = host->GtkPrinter();
    EXPECT_EQ(host->Printer(), &printer);
    ASSERT_TRUE(printer.SelectPrinter("Print to File"));
    EXPECT_FALSE(printer.SelectPrinter("No such printer anywhere"));
    printer.SetOption("output-file-format", "pdf");
    printer.SetOption("output-uri", "file://" + file.string());
    printer.SetActiveDPIIndex(1);
    printer.Title = u"Sent through GTK";
    printer.BeginDoc();
    for (const char16_t* word : {u"alpha", u"beta"}) {
        if (word[0] == u'b')
            printer.NewPage();
        TCanvas& canvas = printer.Canvas();
        ASSERT_TRUE(canvas.BeginScene());
        TTextLayout text(TFont(u"Liberation Serif", 50), word);
        text.SetTopLeft({300, 300});
        text.Draw(canvas);
        canvas.EndScene();
    }
    printer.EndDoc();
    EXPECT_EQ(folian::testing::PdfPageCount(file.string()), 2);
    EXPECT_NE(folian::testing::PdfText(file.string(), 2).find("beta"), std::string::npos);
    std::filesystem::remove(file);
}

} // namespace
} // namespace fw::gtk::test
