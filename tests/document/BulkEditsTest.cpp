// Normalizing and deleting many items at once must leave what doing it one step at a time leaves, and the
// host must hear the same things in the same order.

#include "document/fmxCQXData.h"
#include "support/DocBuilder.h"

#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace folian {
namespace {

using testing::DocBuilder;

// A linear congruential generator whose state wraps modulo 2^64. The sequence depends on the seed
// alone, so a failing seed named in a test message builds the same document again.
class Lcg {
public:
    explicit Lcg(std::uint64_t seed) : FState(seed) { }
    // Returns a number from 0 to n - 1; n must be positive, since it is the divisor.
    int Below(int n)
    {
        FState = FState * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the upper 31 bits of the state, because the low bits of such a generator
        // repeat with short periods. The remainder is below n, so it fits an int.
        return static_cast<int>((FState >> 33) % static_cast<std::uint64_t>(n));
    }

private:
    std::uint64_t FState;
};

// Narrows each UTF-16 unit to one char, so the result is readable only for ASCII text, which is
// what these tests put into their items.
std::string Ascii(const TQXUnicodeString& text)
{
    return std::string(text.begin(), text.end());
}

/// A root document with its own special lists that records what the host hears.
class ListeningDocument : public testing::TestDocument {
    FW_CLASS(ListeningDocument, testing::TestDocument)

public:
    std::vector<std::string> Heard;
    std::unique_ptr<TQXMarkerList> Markers;
    std::unique_ptr<TQXSeqList> Seqs;

    // Only two actions are written down: the announcement of a joined text, taken from the text
    // argument, and the end of an item, taken from the item itself while it can still be read.
    // Both go into one list, so their relative order is compared too.
    void ItemAction(TQXItemAction action, TCustomQXItemInfo* item, TQXUnicodeString& text, TCustomQXData*) override
    {
        if (action == qxiaTextModifying)
            Heard.push_back("join " + Ascii(text));
        else if (action == qxiaDestroying)
            Heard.push_back("free " + std::to_string(item->StyleNo) + " " + Ascii(item->ItemText));
    }
    // Creates the list on the first request that allows it. Without allowCreate the result may be
    // null, and after DestroyMarkers it is null again until the next creating call.
    TQXMarkerList* GetMarkers(bool allowCreate) override
    {
        if (!Markers && allowCreate)
            Markers = std::make_unique<TQXMarkerList>();
        return Markers.get();
    }
    void DestroyMarkers() override { Markers.reset(); }
    TQXSeqList* GetSeqList(bool allowCreate) override
    {
        if (!Seqs && allowCreate)
            Seqs = std::make_unique<TQXSeqList>();
        return Seqs.get();
    }
    void DestroySeqList() override { Seqs.reset(); }
};

/// An item as the rules of normalizing see it: text items in styles 0 and 1, and markers.
struct Piece {
    bool Marker = false;
    int StyleNo = 0;
    std::string Text;
    // SameAsPrev continues the line of the item before. BR starts a new line inside the same
    // paragraph. With both false the item starts a paragraph, and its own ParaNo counts.
    bool SameAsPrev = false;
    bool BR = false;
    int ParaNo = 0;
};

/// Normalizing one step at a time, as the rules read, over plain records. A run of like items joins its
/// first item at once, with one announcement of the joined text.
std::vector<Piece> NormalizeStepByStep(std::vector<Piece> pieces, std::vector<std::string>& heard)
{
    // True only for the first pass of the loop: item 0 has nothing to continue, so its two flags
    // are cleared just as a marker's are.
    bool forceParaStart = true;
    bool itemRequired = false;
    int paraNo = pieces.empty() ? 0 : pieces[0].ParaNo;
    // The empty style 0 continuation that a marker gets when no text item follows it. It takes the
    // paragraph number of that marker.
    auto filler = [](int para) { return Piece{false, 0, "", true, false, para}; };
    std::size_t i = 0;
    while (i < pieces.size()) {
        if (forceParaStart || pieces[i].Marker)
            pieces[i].SameAsPrev = pieces[i].BR = false;
        // Continuations and line breaks take the number of the paragraph they are in, while a
        // paragraph start sets that number for those after it. With numbers 2, 0, 1 on a start and
        // two continuations, all three end as 2.
        if (pieces[i].SameAsPrev || pieces[i].BR)
            pieces[i].ParaNo = paraNo;
        else
            paraNo = pieces[i].ParaNo;
        // The previous item was a marker. If another marker comes now, a filler goes in at i and
        // is handled in this same pass, and the marker is met again in the next one. A text item
        // is made a continuation instead, but only after its ParaNo was settled above, so one that
        // started a paragraph keeps its own number.
        if (itemRequired) {
            if (pieces[i].Marker)
                pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(i), filler(pieces[i - 1].ParaNo));
            else
                pieces[i].SameAsPrev = true;
        }
        forceParaStart = false;
        itemRequired = pieces[i].Marker;
        if (pieces[i].Marker) {
            ++i;
            continue;
        }
        Piece& item = pieces[i];
        const bool hasNext = i + 1 < pieces.size();
        // Reports the items before removing them, in document order. The erase invalidates the
        // reference named item, so each caller continues the loop at once. The index i stays and
        // then points at the item that moved up.
        auto erase = [&](std::size_t count) {
            for (std::size_t k = i; k < i + count; ++k)
                heard.push_back("free " + std::to_string(pieces[k].StyleNo) + " " + pieces[k].Text);
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i),
                pieces.begin() + static_cast<std::ptrdiff_t>(i + count));
        };
        // An empty item at a line start gives its place to the continuation after it. Both flags
        // must be passed on before the erase, while the two items still stand at i and i + 1.
        if (!item.SameAsPrev && item.Text.empty() && hasNext && pieces[i + 1].SameAsPrev) {
            pieces[i + 1].SameAsPrev = false;
            pieces[i + 1].BR = item.BR;
            erase(1);
            continue;
        }
        // An empty continuation goes whatever its style is. After a marker it has to stay, because
        // the marker needs an item on its line.
        if (item.SameAsPrev && i > 0 && item.Text.empty() && !pieces[i - 1].Marker) {
            erase(1);
            continue;
        }
        // The run is gathered in full before anything changes, so one "join" comes first and the
        // "free" entries follow. For "a", "bc", "d" in style 0 the host hears "join abcd", "free 0
        // bc", "free 0 d". An empty item ends the run; it is erased by the branch above in the
        // next pass, and the text after it then joins with an announcement of its own.
        if (i > 0 && item.SameAsPrev && !pieces[i - 1].Marker && item.StyleNo == pieces[i - 1].StyleNo) {
            std::string joined = pieces[i - 1].Text + item.Text;
            std::size_t end = i + 1;
            for (; end < pieces.size() && pieces[end].SameAsPrev && !pieces[end].Marker && !pieces[end].Text.empty()
                 && pieces[end].StyleNo == item.StyleNo;
                 ++end)
                joined += pieces[end].Text;
            heard.push_back("join " + joined);
            pieces[i - 1].Text = joined;
            erase(end - i);
            continue;
        }
        ++i;
    }
    // A marker at the very end gets its filler here, as no later pass would add it. The list can't
    // be empty then, because only a marker sets itemRequired.
    if (itemRequired)
        pieces.push_back(filler(pieces.back().ParaNo));
    return pieces;
}

std::vector<Piece> PiecesOf(TCustomQXData& doc)
{
    std::vector<Piece> pieces;
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        TCustomQXItemInfo* item = doc.GetItem(i);
        pieces.push_back({item->StyleNo == qxikListMarker, item->StyleNo, Ascii(item->ItemText),
            item->ItemOptions.Has(qxioSameAsPrev), item->ItemOptions.Has(qxioBR), item->ParaNo});
        // Generated markers carry style 0 in their records, so the special style number that
        // identifies a marker item is dropped here. Otherwise equal markers would compare as
        // different.
        if (pieces.back().Marker)
            pieces.back().StyleNo = 0;
    }
    return pieces;
}

// Covers all six fields. It stands in the namespace of Piece so that the comparison of two vectors
// inside EXPECT_EQ finds it by argument-dependent lookup.
bool operator==(const Piece& a, const Piece& b)
{
    return a.Marker == b.Marker && a.StyleNo == b.StyleNo && a.Text == b.Text && a.SameAsPrev == b.SameAsPrev
        && a.BR == b.BR && a.ParaNo == b.ParaNo;
}

TEST(BulkEdits, NormalizingLeavesWhatNormalizingStepByStepLeaves)
{
    // The empty text is one choice in four, so the branches for empty items are met often.
    const char* texts[] = {"", "a", "bc", "d"};
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Lcg random(seed);
        auto doc = fw::Make<ListeningDocument>();
        std::vector<Piece> pieces;
        const int count = 1 + random.Below(40);
        for (int i = 0; i < count; ++i) {
            Piece run;
            run.Marker = random.Below(8) == 0;
            run.StyleNo = run.Marker ? 0 : random.Below(2);
            run.Text = run.Marker ? "" : texts[random.Below(4)];
            // Of six values, 0 starts a paragraph, 1 starts a line and 2 to 5 continue, which
            // makes runs long enough to join. The first item and markers may get flags they can't
            // keep, so normalizing has to clear them.
            const int line = random.Below(6);
            run.SameAsPrev = line > 1;
            run.BR = line == 1;
            // Drawn for continuations as well, so many of them disagree with their paragraph until
            // normalizing corrects them.
            run.ParaNo = random.Below(3);
            pieces.push_back(run);
            fw::Owned<TCustomQXItemInfo> item;
            if (run.Marker)
                item = fw::Make<TQXMarkerItemInfo>(doc.get(), -1, 0, 0, false);
            else {
                item = QXItemFactory().TextItemClass.Create(doc.get());
                item->StyleNo = run.StyleNo;
            }
            item->ParaNo = run.ParaNo;
            // Clears whatever options the constructor set, so the item has exactly the flags of
            // its record.
            item->ItemOptions = {};
            if (run.SameAsPrev)
                item->ItemOptions.Include(qxioSameAsPrev);
            if (run.BR)
                item->ItemOptions.Include(qxioBR);
            doc->Items()->AddObject(fw::Utf8ToUnicode(run.Text), std::move(item));
        }
        std::vector<std::string> expectedHeard;
        const std::vector<Piece> expected = NormalizeStepByStep(pieces, expectedHeard);
        doc->NormalizeDocument(0, false);
        EXPECT_EQ(PiecesOf(*doc), expected) << "seed " << seed;
        EXPECT_EQ(doc->Heard, expectedHeard) << "seed " << seed;
    }
}

/// A document of numbered paragraphs, each with a marker at a changing level and a figure number.
fw::Owned<ListeningDocument> MakeNumbered(int paragraphs)
{
    auto doc = fw::Make<ListeningDocument>();
    TQXListInfo* list = doc->Style->ListStyles()->Add();
    for (int l = 0; l < 2; ++l) {
        TQXListLevel* level = list->Levels()->Add();
        // Both levels count in decimal from 1, and the format refers to both of them, so the text
        // of a marker on the second level also depends on the first-level count before it.
        level->ListType = qxlstDecimal;
        level->StartFrom = 1;
        level->FormatString = u"%0:s.%1:s";
    }
    for (int i = 0; i < paragraphs; ++i) {
        // Paragraphs 2, 5, 8 and so on go to the second level, the others to the first.
        doc->SetListMarkerInfo(-1, 0, i % 3 == 2 ? 1 : 0, 1, 0, false);
        doc->AddNL(u"figure ", 0, -1);
        // The names alternate, even paragraphs "table" and odd ones "figure", so two counts run
        // interleaved and a deletion has to correct each of them.
        doc->AddItem(u"", fw::Make<TQXSeqItemInfo>(doc.get(), i % 2 ? u"figure" : u"table", qxseqDecimal, 0, 0, false));
    }
    return doc;
}

// Gives the index and number of each marker and sequence item in document order. The closing
// "entries" line counts what the lists hold, which shows an entry left behind after its item is
// gone. A list that doesn't exist counts as 0.
std::vector<std::string> Numbers(ListeningDocument& doc)
{
    std::vector<std::string> numbers;
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        TCustomQXItemInfo* item = doc.GetItem(i);
        if (auto* marker = dynamic_cast<TQXMarkerItemInfo*>(item))
            numbers.push_back("marker " + std::to_string(marker->GetIndexInList(doc.Markers.get())) + " "
                + Ascii(marker->DisplayString));
        else if (auto* seq = dynamic_cast<TQXSeqItemInfo*>(item))
            numbers.push_back(
                "seq " + std::to_string(seq->GetIndexInList(doc.Seqs.get())) + " " + std::to_string(seq->Counter));
    }
    numbers.push_back("entries " + std::to_string(doc.Markers ? doc.Markers->Count() : 0) + " "
        + std::to_string(doc.Seqs ? doc.Seqs->Count() : 0));
    return numbers;
}

TEST(BulkEdits, DeletingARangeNumbersAsDeletingItemByItem)
{
    struct Range {
        int first, count;
    };
    for (Range range : {Range{0, 14}, Range{4, 20}, Range{13, 100}, Range{0, 1000}}) {
        auto swept = MakeNumbered(12);
        auto stepped = MakeNumbered(12);
        // Building the document may already have told the host something; only the deletion is to
        // be compared.
        swept->Heard.clear();
        stepped->Heard.clear();
        swept->DeleteItems(range.first, range.count);
        // Fixed before the loop, because the item count shrinks with each step. It also cuts
        // ranges such as 13+100 to the items there are.
        const int last = std::min(range.first + range.count, stepped->GetItemCount());
        // The position stays at range.first, since each deletion moves the next item of the range
        // into that place.
        for (int i = range.first; i < last; ++i)
            stepped->DeleteItems(range.first, 1);
        // Taken before the recount below, which rewrites the counters of this document.
        const std::vector<std::string> numbers = Numbers(*swept);
        EXPECT_EQ(numbers, Numbers(*stepped)) << range.first << "+" << range.count;
        EXPECT_EQ(swept->Heard, stepped->Heard);
        // What is left is numbered as a count from the start numbers it.
        if (swept->Markers)
            swept->Markers->RecalcCounters(0, swept->Style.get(), true);
        if (swept->Seqs)
            swept->Seqs->RecalcCounters(0, swept->Style.get(), true);
        EXPECT_EQ(Numbers(*swept), numbers) << range.first << "+" << range.count;
    }
}

} // namespace
} // namespace folian
