// The samples of the guide's "Printing and previewing", word for word (tests/examples/samples.sh checks
// that), after the headers they include, and the test that prints a document of several pages.

#include "hosts/headless/fwHeadlessHost.h"
#include "hosts/headless/fwHeadlessPrinter.h"
#include "printing/fmxQXPP.h"
#include "viewer/fmxFolian.h"

#include <memory>
#include <string>

using namespace folian;

/// Lays the viewer's formatted document out in pages for the host's printer, an A4 sheet that writes
/// each finished job into a PDF file.
fw::Owned<TQXPrint> PreparePrint(fw::THeadlessHost& host, TCustomFolian& viewer, const std::string& pdfFile)
{
    host.PrinterDevice = std::make_unique<fw::THeadlessPrinter>(fw::PaperA4); // in points
    host.PrinterDevice->OutputFile = pdfFile;
    auto print = fw::Make<TQXPrint>(nullptr);
    print->AssignSource(&viewer); // the viewer must outlive the print
    print->FormatPages(); // answers the number of pages
    return print;
}

/// Prints every page once; false when there was nothing to print.
bool PrintAll(fw::THeadlessHost& host, TQXPrint& print)
{
    if (print.PagesCount() == 0)
        return false;
    print.Print(u"Quarterly report", 1, false, qxpsAll, true); // title; one copy, uncollated, all pages in order
    return !host.PrinterDevice->Jobs().empty();
}

#include "printing/fmxQXPreview.h"

/// Shows the pages on a form, the whole of the first page in view.
TQXPrintPreview* ShowPreview(fw::TForm& form, TQXPrint& print)
{
    auto* preview = form.AddChild(fw::Make<TQXPrintPreview>());
    preview->SetAlign(fw::alClient);
    preview->SetQXPrint(&print); // pages formatted before; the print must outlive the preview
    preview->SetZoomMode(qxzmFullPage);
    preview->First(); // Next, Prev and Last turn the pages
    return preview;
}

// ---- The test ----

#include "GuideFixture.h"

#include <cstdio>

namespace {

/// The text that poppler's pdftotext reads from one page of a PDF file.
std::string PageText(const std::filesystem::path& pdf, int page)
{
    const std::string command
        = "pdftotext -q -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf.string() + "' -";
    std::string text;
    if (FILE* out = popen(command.c_str(), "r")) {
        char chunk[4096];
        while (std::size_t n = std::fread(chunk, 1, sizeof chunk, out))
            text.append(chunk, n);
        pclose(out);
    }
    return text;
}

TEST_F(GuideTest, APrintedDocumentIsAPDFAndItsPreviewTurnsThePages)
{
    std::filesystem::create_directories(Folder);
    for (int i = 1; i <= 120; ++i)
        Editor->AddNL(u"Paragraph " + fw::IntToStr(i) + u" of the quarterly report.", 0, 0);
    Editor->Format();
    const std::filesystem::path pdf = Folder / "report.pdf";
    fw::Owned<TQXPrint> print = PreparePrint(Host, *Editor, pdf.string());
    const int pages = print->PagesCount();
    ASSERT_GE(pages, 2);
    ASSERT_TRUE(PrintAll(Host, *print));
    EXPECT_NE(PageText(pdf, 1).find("Paragraph 1 of the quarterly report."), std::string::npos);
    EXPECT_NE(PageText(pdf, pages).find("Paragraph 120 of the quarterly report."), std::string::npos);

    auto previewForm = fw::Make<fw::TForm>();
    previewForm->SetBounds(0, 0, 400, 560);
    TQXPrintPreview* preview = ShowPreview(*previewForm, *print);
    previewForm->Show();
    EXPECT_EQ(preview->PageNo(), 1);
    preview->Next();
    EXPECT_EQ(preview->PageNo(), 2);
    preview->Last();
    EXPECT_EQ(preview->PageNo(), pages);
    previewForm.reset();

    Editor->Clear();
    Editor->Format();
    fw::Owned<TQXPrint> empty = PreparePrint(Host, *Editor, (Folder / "empty.pdf").string());
    EXPECT_EQ(empty->PagesCount() == 0, !PrintAll(Host, *empty));
    std::filesystem::remove_all(Folder);
}

} // namespace
