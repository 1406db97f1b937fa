// Measures sweeps of the item container: merging 200,000 runs of one style into one item, and merging
// 200,000 runs of alternating styles (nothing to merge), each against merging pair by pair; then normalizing
// 200,000 runs of one style and in pairs of one style, and deleting 200,000 items in one range; then 200,000
// queries of the effective style of paragraph-default runs under style templates; then clearing a document
// of 20,000 numbered paragraphs. Prints the times.

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.h"

#include <chrono>
#include <cstdio>

using namespace folian;

namespace {

constexpr int RunCount = 200000;

class BenchDocument : public TCustomQXData {
    FW_CLASS(BenchDocument, TCustomQXData)

public:
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    fw::Owned<TQXDataRootProperties> Props = fw::Make<TQXDataRootProperties>(nullptr);
    TQXFlags GetFlags() const override { return {qxflRoot}; }
    void SetFlags(TQXFlags) override { }
    TQXStyle* GetQXStyle() override { return Style.get(); }
    TQXDataRootProperties* GetRootProperties() override { return Props.get(); }
};

/// Runs of one style, or of alternating styles, or (with `alternateEvery` 2) pairs of alternating styles.
fw::Owned<BenchDocument> MakeRuns(bool alternate, int styleNo = -1, int alternateEvery = 1)
{
    auto doc = fw::Make<BenchDocument>();
    doc->AddNL(u"start", 0, 0);
    for (int i = 0; i < RunCount; ++i)
        doc->AddNL(u"word ", styleNo >= 0 ? styleNo : alternate ? (i / alternateEvery) % 2 : 1, -1);
    return doc;
}

/// A root document that owns its marker list.
class NumberedDocument : public BenchDocument {
    FW_CLASS(NumberedDocument, BenchDocument)

public:
    fw::Owned<TQXMarkerList> Markers;
    TQXMarkerList* GetMarkers(bool allowCreate) override
    {
        if (!Markers && allowCreate)
            Markers = fw::Make<TQXMarkerList>();
        return Markers.get();
    }
    void DestroyMarkers() override { Markers.reset(); }
};

template <class F> double Milliseconds(F f)
{
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void PairByPair(TCustomQXData& doc)
{
    for (int i = doc.GetItemCount() - 1; i > 0; --i)
        if (doc.QX_CanConcateItems(i - 1, doc.GetItem(i - 1), doc.GetItem(i), false, true))
            doc.SimpleConcate(i - 1, doc.GetItem(i - 1), doc.GetItem(i));
}

} // namespace

int main()
{
    for (bool alternate : {false, true}) {
        auto swept = MakeRuns(alternate);
        double sweep = Milliseconds([&] { swept->MassSimpleConcateAll(); });
        auto paired = MakeRuns(alternate);
        double pairs = Milliseconds([&] { PairByPair(*paired); });
        std::printf("%s: sweep %.1f ms, pair by pair %.1f ms (%d items left)\n",
            alternate ? "alternating styles" : "one style", sweep, pairs, swept->GetItemCount());
    }

    auto normalized = MakeRuns(false);
    double normalizing = Milliseconds([&] { normalized->NormalizeDocument(0, false); });
    std::printf("normalizing %d runs of one style: %.1f ms (%d items left)\n", RunCount, normalizing,
        normalized->GetItemCount());
    auto pairs = MakeRuns(true, -1, 2);
    double normalizingPairs = Milliseconds([&] { pairs->NormalizeDocument(0, false); });
    std::printf("normalizing %d runs in pairs of one style: %.1f ms (%d items left)\n", RunCount, normalizingPairs,
        pairs->GetItemCount());
    auto deleted = MakeRuns(true);
    double deleting = Milliseconds([&] { deleted->DeleteItems(1, RunCount); });
    std::printf("deleting %d items in one range: %.1f ms\n", RunCount, deleting);

    auto doc = MakeRuns(false, QXDefaultTextStyleNo);
    TQXStyleTemplate* heading = doc->Style->StyleTemplates()->Add();
    heading->SetName(u"Heading");
    doc->Style->ParaStyles()->Items(0)->StyleTemplateId = heading->GetId();
    doc->Props->UseStyleTemplates = true;
    long sum = 0;
    double queries = Milliseconds([&] {
        for (int i = 0; i < doc->GetItemCount(); ++i)
            sum += doc->GetItemStyle(i);
    });
    std::printf("effective styles of %d paragraph-default runs: %.1f ms (%ld)\n", doc->GetItemCount(), queries, sum);

    auto numbered = fw::Make<NumberedDocument>();
    numbered->Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    constexpr int ParagraphCount = 20000;
    for (int i = 0; i < ParagraphCount; ++i) {
        numbered->SetListMarkerInfo(-1, 0, 0, 1, 0, false);
        numbered->AddNL(u"item", 0, -1);
    }
    double clearing = Milliseconds([&] { numbered->Clear(); });
    std::printf("clearing %d numbered paragraphs: %.1f ms\n", ParagraphCount, clearing);
    return 0;
}
