// Measures the RTF writer: 100,000 paragraphs of three runs (one with accented and Cyrillic letters) and a
// tab, saved with duplicated Unicode. Prints the time and the size.

#include "BenchDocument.h"
#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formats/rtf/fmxQXRTFWrite.h"
#include "foundation/fmxQXClasses.h"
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
        doc->AddNL(u"caf\u00E9 na\u00EFve \u0436\u0443\u0440\u043D\u0430\u043B ", 1, -1);
        doc->AddNL(u"over the {lazy} dog.", 0, -1);
    }
    TQXMemoryStream stream;
    bool ok = false;
    double save = Milliseconds([&] {
        TQXRTFSavingData data;
        ok = doc->SaveRTFToStream(stream, false, 0, 0xFFFFFFFF, nullptr, data, qxrtfdtMain, true, false, nullptr,
            nullptr, nullptr, nullptr, nullptr, nullptr);
    });
    std::printf("%d items: RTF save %.1f ms (%lld bytes)%s\n", doc->GetItemCount(), save,
        static_cast<long long>(stream.Size()), ok ? "" : ", failed");
}
