// Measures both HTML writers.
//
//   folian-bench-html-writer            10,000 and 100,000 paragraphs of three runs (one with accented and
//                                       Cyrillic letters) and a tab: the times and sizes, and how the time
//                                       grows with ten times the text.
//   folian-bench-html-writer PAGE.html  the page read into a viewer and written back to memory by each writer,
//                                       the fastest of five runs: "css_ms" and "simplified_ms" lines, as
//                                       bench/compare-with-qt reads them beside bench/qt-html-writer-peer.cpp.

#include "BenchDocument.h"
#include "BenchTiming.h"
#include "document/fmxCQXData.h"
#include "formats/html/fmxQXHtmlSaveProps.h"
#include "formats/html/fmxQXHtmlSaving.h"
#include "foundation/fmxQXClasses.h"
#include "framework/controls/fwForm.h"
#include "framework/core/fwStrUtils.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <cstdio>

using namespace folian;
using folian::bench::BenchDocument;
using folian::bench::FastestMs;
using folian::bench::Milliseconds;

namespace {

struct Timing {
    double Css = 0;
    double Simplified = 0;
};

Timing Measure(int paraCount)
{
    auto doc = fw::Make<BenchDocument>();
    for (int i = 0; i < paraCount; ++i) {
        doc->AddNL(u"The quick brown ", 0, 0);
        doc->AddTab(0, -1);
        doc->AddNL(u"caf\u00E9 na\u00EFve \u0436\u0443\u0440\u043D\u0430\u043B ", 1, -1);
        doc->AddNL(u"over the <lazy> dog.", 0, -1);
    }
    Timing t;
    for (bool simplified : {false, true}) {
        TQXMemoryStream stream;
        TQXHTMLSavingData data;
        data.HTMLSavingType = simplified ? qxhtmlstSimplified : qxhtmlstNormal;
        bool ok = false;
        double ms = Milliseconds([&] {
            ok = simplified ? doc->SaveHTMLToStream(stream, 0, nullptr, data, qxhtmlspComplete)
                            : doc->SaveHTMLToStreamEx(stream, 0, nullptr, data, qxhtmlspComplete);
        });
        std::printf("%d items: %s %.1f ms (%lld bytes)%s\n", doc->GetItemCount(),
            simplified ? "simplified HTML" : "HTML with CSS", ms, static_cast<long long>(stream.Size()),
            ok ? "" : ", failed");
        (simplified ? t.Simplified : t.Css) = ms;
    }
    return t;
}

/// Reads the page and prints the fastest time of each writer; 1 when the page cannot be read or written.
int MeasurePage(const char* fileName)
{
    fw::THeadlessHost host;
    auto style = fw::Make<TQXStyle>(nullptr); // outlives the form and its viewer
    auto form = fw::Make<fw::TForm>();
    form->SetBounds(0, 0, 800, 600);
    auto* viewer = form->AddChild(fw::Make<TFolian>());
    viewer->SetBounds(0, 0, 800, 600);
    viewer->SetStyle(style.get());
    if (!viewer->LoadHTML(fw::Utf8ToUnicode(fileName), 0))
        return 1;
    for (TQXHTMLSavingType type : {qxhtmlstNormal, qxhtmlstSimplified}) {
        viewer->HTMLSaveProperties()->SetHTMLSavingType(type);
        bool ok = true;
        const double ms = FastestMs([&] {
            TQXMemoryStream stream;
            ok = viewer->SaveHTMLToStream(stream, u"", qxhtmlspComplete) && ok;
        });
        if (!ok)
            return 1;
        std::printf("%s %.2f\n", type == qxhtmlstNormal ? "css_ms" : "simplified_ms", ms);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2)
        return MeasurePage(argv[1]);
    if (argc != 1) {
        std::fputs("usage: folian-bench-html-writer [PAGE.html]\n", stderr);
        return 2;
    }
    Timing small = Measure(10000);
    Timing large = Measure(100000);
    std::printf("ten times the text: %.1f times the time with CSS, %.1f times simplified\n",
        small.Css > 0 ? large.Css / small.Css : 0, small.Simplified > 0 ? large.Simplified / small.Simplified : 0);
}
