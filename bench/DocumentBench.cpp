// Measures sweeps of the item container: merging 200,000 runs of one style into one item, and merging
// 200,000 runs of alternating styles (nothing to merge), each against merging pair by pair; then normalizing
// 200,000 runs of one style and in pairs of one style, and deleting 200,000 items in one range; then 200,000
// queries of the effective style of paragraph-default runs under style templates; then clearing a document
// of 20,000 numbered paragraphs; then appending 40,000 numbered paragraphs, numbering a range of 2,000 in the
// middle of them under one lock and changing them back without it, and deleting the front half of a document
// of 20,000 paragraphs that each hold a list marker and a sequence item. Prints the times.

#include "BenchDocument.h"
#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.h"

#include <chrono>
#include <cstdio>
#include <memory>

using namespace folian;
using folian::bench::BenchDocument;
using folian::bench::Milliseconds;

namespace {

constexpr int RunCount = 200000;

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
    std::unique_ptr<TQXSeqList> Seqs;
    TQXSeqList* GetSeqList(bool allowCreate) override
    {
        if (!Seqs && allowCreate)
            Seqs = std::make_unique<TQXSeqList>();
        return Seqs.get();
    }
    void DestroySeqList() override { Seqs.reset(); }
};

fw::Owned<NumberedDocument> MakeNumbered()
{
    auto doc = fw::Make<NumberedDocument>();
    TQXListInfo* list = doc->Style->ListStyles()->Add();
    for (int l = 0; l < 2; ++l) {
        TQXListLevel* level = list->Levels()->Add();
        level->ListType = qxlstDecimal;
        level->FormatString = u"%0:s.%1:s";
    }
    return doc;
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

    constexpr int AppendCount = 40000;
    auto appended = MakeNumbered();
    double appending = Milliseconds([&] {
        for (int i = 0; i < AppendCount; ++i) {
            appended->SetListMarkerInfo(-1, 0, i % 5 == 0 ? 0 : 1, 1, 0, false);
            appended->AddNL(u"item", 0, -1);
        }
    });
    std::printf("appending %d numbered paragraphs: %.1f ms\n", AppendCount, appending);
    auto ranged = MakeNumbered();
    for (int i = 0; i < AppendCount; ++i)
        ranged->AddNL(u"item", 0, 0);
    for (int i = 0; i < AppendCount; i += 2)
        ranged->SetListMarkerInfo(i, 0, 0, 1, 0, false);
    constexpr int RangeCount = 2000;
    const int rangeStart = ranged->GetItemCount() / 2;
    double ranging = Milliseconds([&] {
        ranged->LockRecalcMarkers();
        for (int i = 0; i < RangeCount; ++i)
            ranged->SetListMarkerInfo(rangeStart + 2 * i, 0, 1, 1, 0, false);
        ranged->UnlockRecalcMarkers();
    });
    std::printf(
        "numbering %d paragraphs in the middle of %d under one lock: %.1f ms\n", RangeCount, AppendCount, ranging);
    double rangingUnlocked = Milliseconds([&] {
        for (int i = 0; i < RangeCount; ++i)
            ranged->SetListMarkerInfo(rangeStart + 2 * i, 0, 0, 1, 0, false);
    });
    std::printf("changing them back one by one, each recounting the tail: %.1f ms\n", rangingUnlocked);

    auto front = MakeNumbered();
    constexpr int MixedCount = 20000;
    for (int i = 0; i < MixedCount; ++i) {
        front->SetListMarkerInfo(-1, 0, 0, 1, 0, false);
        front->AddNL(u"figure ", 0, -1);
        front->AddItem(u"", fw::Make<TQXSeqItemInfo>(front.get(), u"figure", qxseqDecimal, 0, 0, false));
        front->AddNL(u" text", 0, -1);
    }
    const int frontCount = front->GetItemCount() / 2;
    double frontDeleting = Milliseconds([&] { front->DeleteItems(0, frontCount); });
    std::printf("deleting the front %d of %d items with markers and sequences: %.1f ms\n", frontCount, 2 * frontCount,
        frontDeleting);
    return 0;
}
