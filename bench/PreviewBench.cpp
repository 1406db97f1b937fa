// Measures a print preview that shows a page of a report helper at 100 % on an 800 x 1000 control: the
// first paint, which renders the page into its image, and repaints of the same page, which only copy that
// image. Prints both, in milliseconds.

#include "hosts/headless/fwHeadlessHost.h"
#include "printing/fmxQXPreview.h"
#include "printing/fmxQXReport.h"
#include "style/fmxQXStyle.h"

#include "BenchDocument.h"
#include "BenchTiming.h"

#include <cstdio>
#include <memory>

using namespace folian;

int main()
{
    fw::THeadlessHost host;
    // The printer's pages are PDF pages: the screen shows them through an image.
    host.PrinterDevice = std::make_unique<fw::THeadlessPrinter>();
    auto style = fw::Make<TQXStyle>(nullptr);
    auto helper = fw::Make<TQXReportHelper>(nullptr);
    helper->Folian()->SetStyle(style.get());
    for (int i = 0; i < 400; ++i)
        helper->Folian()->AddNL(
            u"Every paragraph of the report holds a few words, so that a page is full of them.", 0, 0);
    fw::TBitmap measure(10, 10);
    helper->Init(&measure.Canvas(), 700);
    while (helper->FormatNextPage(1000)) { }

    auto form = fw::Make<fw::TForm>();
    form->SetBounds(0, 0, 800, 1000);
    auto* preview = form->AddChild(fw::Make<TQXPrintPreview>());
    preview->SetBounds(0, 0, 800, 1000);
    form->Show();
    preview->SetQXPrint(helper.get());
    preview->SetZoom(100);

    int page = 1;
    const double first = bench::FastestMs([&] {
        // Another page each time: nothing is kept.
        preview->SetPageNo(page++);
        host.Render(*form);
    });
    preview->SetPageNo(1);
    host.Render(*form);
    const double cached = bench::FastestMs([&] { host.Render(*form); });
    std::printf("first paint of a page: %.2f ms\nrepaint of a kept page: %.2f ms\n", first, cached);
    return 0;
}
