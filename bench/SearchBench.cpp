// Measures text search over about 1 MB of text in 20,000 paragraphs of three runs and a tab, with the only
// match in the last paragraph (or, backwards, the first): forward and backward, with and without case, and
// across the runs of a line. Prints the fastest of five runs of each.

#include "BenchTiming.h"
#include "formatting/FormattedTestData.h"
#include "framework/drawing/fwBitmap.h"

#include <cstdio>

using namespace folian;
using folian::bench::FastestMs;

namespace {

constexpr int ParaCount = 20000;

/// The test document, searching from where a viewer's document would.
class TSearchedData : public testing::TestFormattedData {
    FW_CLASS(TSearchedData, testing::TestFormattedData)

public:
    void SrchStart(bool down, bool fromStart, bool smartStart, bool fromStored, int& itemNo, int& offs) override
    {
        TCustomQXFormattedData::SrchStart(down, fromStart, smartStart, fromStored, itemNo, offs);
    }
};

} // namespace

int main()
{
    auto doc = fw::Make<TSearchedData>();
    fw::TBitmap bitmap(10, 10);
    doc->Canvas = &bitmap.Canvas();
    doc->Width = 600;
    doc->Style->TextStyles()->Add();
    doc->AddNL(u"Haystack begins here. ", 0, 0);
    for (int i = 0; i < ParaCount; ++i) {
        doc->AddNL(u"The quick brown fox jumps over the lazy dog ", 0, 0);
        doc->AddTab(0, -1);
        doc->AddNL(u"and runs on through the ", 1, -1);
        doc->AddNL(u"meadow, far away from home.", 0, -1);
    }
    doc->AddNL(u"a last needle", 0, 0);
    doc->Format(false, false, nullptr);

    bool found = true;
    const auto search = [&](bool down, bool matchCase, bool multiItem, const char16_t* str) {
        return FastestMs(
            [&] { found &= doc->SearchText(down, matchCase, false, true, multiItem, false, false, str, -1); });
    };
    const double forwardCase = search(true, true, false, u"needle");
    const double forwardFold = search(true, false, false, u"NEEDLE");
    const double backwardFold = search(false, false, false, u"HAYSTACK");
    const double forwardMulti = search(true, false, true, u"A LAST NEEDLE");
    const double backwardMulti = search(false, false, true, u"HAYSTACK BEGINS");
    std::printf("%d items: forward %.1f ms, forward without case %.1f ms, backward without case %.1f ms, "
                "multi-item forward %.1f ms, multi-item backward %.1f ms%s\n",
        doc->GetItemCount(), forwardCase, forwardFold, backwardFold, forwardMulti, backwardMulti,
        found ? "" : " (a search failed)");
    return found ? 0 : 1;
}
