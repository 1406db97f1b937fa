// Measures conversions on several threads at once. Sixteen documents (prose, tables, mixed scripts and
// lists, each of some hundred paragraphs) are read from RTF, formatted and written as HTML, DOCX and PDF:
// first all on one thread, then spread over 1, 2 and 4 threads that each have a headless host of their own.
// Prints each time, the speed-up over one thread, and fails when a thread's results differ from one thread's.

#include "framework/core/fwStream.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "hosts/headless/fwHeadlessPrinter.h"
#include "printing/fmxQXPP.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace folian;

namespace {

std::string Repeated(std::string_view paragraph, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += paragraph;
    return out;
}

std::vector<std::string> Documents()
{
    const std::string head = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Liberation Sans;}"
                             "{\\f2 Liberation Mono;}{\\f3 DejaVu Sans;}}";
    const std::string kinds[] = {
        Repeated("\\pard\\f0\\fs24 The quick brown fox jumps over the lazy dog, {\\b bold}, {\\i italic} and "
                 "{\\ul underlined} words wrapped over several lines, and a tab\\tab after it.\\par",
            300),
        Repeated("\\trowd\\cellx2000\\cellx5000\\intbl\\f1\\fs20 cell one\\cell\\f2 second cell with more text "
                 "in it\\cell\\row",
            150)
            + "\\pard\\par",
        Repeated("\\pard\\f3\\fs28 Mixed {\\rtlch\\u1513?\\u1500?\\u1493?\\u1501? \\u1506?\\u1493?\\u1500?\\u1501?} "
                 "and \\u1087?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090? \\u954?\\u972?\\u963?\\u956?\\u949? text.\\par",
            300),
        Repeated("\\pard\\f1\\fs40\\b Heading\\b0\\par\\pard\\f0\\fs18 Small print under a heading, "
                 "{\\field{\\*\\fldinst HYPERLINK \"https://example.com/\"}{\\fldrslt a link}} and more.\\par",
            200),
    };
    std::vector<std::string> documents;
    for (int i = 0; i < 16; ++i)
        documents.push_back(head + kinds[i % 4] + "}");
    return documents;
}

/// The sizes of what one conversion wrote, or 0 for a step that failed.
struct Written {
    std::int64_t Html = 0, DocX = 0, PdfPages = 0;
    friend bool operator==(const Written&, const Written&) = default;
};

Written Convert(const std::string& rtf)
{
    fw::THeadlessHost host(fw::hflWhenMeasured);
    auto style = fw::Make<TQXStyle>(nullptr);
    auto form = fw::Make<fw::TForm>();
    form->SetBounds(0, 0, 800, 600);
    TFolian* viewer = form->AddChild(fw::Make<TFolian>());
    viewer->SetAlign(fw::alClient);
    viewer->SetStyle(style.get());
    form->Show();
    Written written;
    fw::TMemoryStream in;
    in.WriteBuffer(rtf.data(), static_cast<std::int64_t>(rtf.size()));
    in.SetPosition(0);
    if (!viewer->LoadRTFFromStream(in))
        return written;
    viewer->Format();
    fw::TMemoryStream html, docx;
    if (viewer->SaveHTMLToStream(html, u"", qxhtmlspComplete))
        written.Html = html.Size();
    if (viewer->SaveDocXToStream(docx, false))
        written.DocX = docx.Size();
    host.PrinterDevice = std::make_unique<fw::THeadlessPrinter>();
    auto print = fw::Make<TQXPrint>(nullptr);
    print->AssignSource(viewer);
    if (print->FormatPages() > 0) {
        print->Print(u"bench", 1, false, qxpsAll, true);
        if (!host.PrinterDevice->Jobs().empty())
            written.PdfPages = host.PrinterDevice->Jobs().back().PageCount;
    }
    return written;
}

/// Converts every document on `threads` threads, which take the next document as they finish one.
double Run(const std::vector<std::string>& documents, int threads, std::vector<Written>& results)
{
    results.assign(documents.size(), {});
    std::atomic<std::size_t> next = 0;
    const auto start = std::chrono::steady_clock::now();
    auto work = [&] {
        for (std::size_t i = next++; i < documents.size(); i = next++)
            results[i] = Convert(documents[i]);
    };
    if (threads == 0) {
        work();
    } else {
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back(work);
        for (auto& thread : pool)
            thread.join();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    const std::vector<std::string> documents = Documents();
    std::vector<Written> expected;
    Run(documents, 0, expected); // warms the main thread's fonts
    double oneThread = 1e300;
    for (int i = 0; i < 3; ++i)
        oneThread = std::min(oneThread, Run(documents, 0, expected));
    std::printf("main thread       %8.0f ms  (%zu documents)\n", oneThread, documents.size());
    bool same = true;
    for (int threads : {1, 2, 4}) {
        std::vector<Written> results;
        double best = 1e300;
        for (int i = 0; i < 3; ++i) {
            best = std::min(best, Run(documents, threads, results));
            same = same && results == expected;
        }
        std::printf(
            "%d thread%s         %8.0f ms  speed-up %.2f\n", threads, threads == 1 ? " " : "s", best, oneThread / best);
    }
    if (!same) {
        std::printf("a conversion on threads wrote other results than on the main thread\n");
        return 1;
    }
    return 0;
}
