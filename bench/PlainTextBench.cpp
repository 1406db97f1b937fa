// Measures plain text: saving 100,000 paragraphs of three runs and a tab as UTF-16 and in code page 1252,
// and loading the UTF-16 text back into an empty document. Prints the times and the sizes.

#include "BenchDocument.h"
#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXClasses.h"
#include "items/fmxQXItem.List.h"
#include "style/fmxQXStyle.h"

#include <chrono>
#include <cstdio>

using namespace folian;
using folian::bench::BenchDocument;
using folian::bench::Milliseconds;

namespace {

constexpr int ParaCount = 100000;

} // namespace

int main()
{
    auto doc = fw::Make<BenchDocument>();
    for (int i = 0; i < ParaCount; ++i) {
        doc->AddNL(u"The quick brown ", 0, 0);
        doc->AddTab(0, -1);
        doc->AddNL(u"fox jumps ", 1, -1);
        doc->AddNL(u"over the lazy dog.", 0, -1);
    }
    TQXMemoryStream unicode;
    double saveW = Milliseconds([&] { doc->SaveTextToStreamW({}, unicode, 80, false, false, false, true, true); });
    TQXMemoryStream ansi;
    double saveA = Milliseconds([&] { doc->SaveTextToStreamA({}, ansi, 80, false, false, 1252, true); });
    auto loaded = fw::Make<BenchDocument>();
    unicode.SetPosition(0);
    double load = Milliseconds([&] { loaded->LoadTextFromStreamW(unicode, 0, 0, false); });
    std::printf("%d items: UTF-16 save %.1f ms (%lld bytes), code page 1252 save %.1f ms (%lld bytes), "
                "UTF-16 load %.1f ms (%d items)\n",
        doc->GetItemCount(), saveW, static_cast<long long>(unicode.Size()), saveA, static_cast<long long>(ansi.Size()),
        load, loaded->GetItemCount());
}
