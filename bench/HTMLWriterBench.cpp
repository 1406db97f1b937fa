// Measures both HTML writers on 10,000 and 100,000 paragraphs of three runs (one with accented and
// Cyrillic letters) and a tab. Prints the times and sizes, and how the time grows with ten times the text.

#include "BenchDocument.h"
#include "document/fmxCQXData.h"
#include "formats/html/fmxQXHtmlSaving.h"
#include "foundation/fmxQXClasses.h"

#include <cstdio>

using namespace folian;
using folian::bench::BenchDocument;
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

} // namespace

int main()
{
    Timing small = Measure(10000);
    Timing large = Measure(100000);
    std::printf("ten times the text: %.1f times the time with CSS, %.1f times simplified\n",
        small.Css > 0 ? large.Css / small.Css : 0, small.Simplified > 0 ? large.Simplified / small.Simplified : 0);
}
