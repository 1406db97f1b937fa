// The checkpoint-visible event raised after vertical scrolling.

#include "FormattedTestData.h"

#include <gtest/gtest.h>

#include <vector>

namespace folian {
namespace {

/// A view 100 high over items at 0, 200, 400 and 600, each 20 high, whose checkpoints (all raising events
/// but the one of item 1) the host hears of.
struct Watched : testing::TestFormattedData {
    TCPEventKind Kind = cpeWhenVisible;
    float VOffs = 0;
    std::vector<TQXCPInfo*> Raised;

    /// After `Init`, which makes the item list.
    void Fill()
    {
        Height = 100;
        for (int i = 0; i < 4; ++i) {
            AddText(u"item");
            AddRecord(i, 1, 4, true, 200.f * float(i));
            DrawItems[i]->Height = 20;
            InsertCheckpoint(i, {}, u"cp", i != 1);
        }
        DocumentHeight = 620;
    }
    TQXCPInfo* CP(int itemNo) { return GetItem(itemNo)->Checkpoint; }
    std::vector<TQXCPInfo*> ViewAt(float y)
    {
        Raised.clear();
        VOffs = y;
        AfterVScroll();
        return Raised;
    }

    bool IsAssignedCheckpointVisible() override { return true; }
    TCPEventKind GetCPEventKind() override { return Kind; }
    void DoCheckpointVisible(TQXCPInfo* cp) override { Raised.push_back(cp); }
    float GetVOffs() override { return VOffs; }
};

using Events = std::vector<TQXCPInfo*>;

TEST(Scrolling, TheFirstCheckpointInViewIsRaisedOnce)
{
    auto doc = fw::Make<Watched>();
    doc->Fill();
    EXPECT_EQ(doc->ViewAt(0), Events{doc->CP(0)});
    EXPECT_EQ(doc->ViewAt(-10), Events{}); // still the same one
    // Between checkpoints (item 1's raises no events): nil, once.
    EXPECT_EQ(doc->ViewAt(250), Events{nullptr});
    EXPECT_EQ(doc->ViewAt(260), Events{});
    EXPECT_EQ(doc->ViewAt(350), Events{doc->CP(2)});
    // Below the last checkpoint: nil; a checkpoint after the last item counts once the end is in view.
    EXPECT_EQ(doc->ViewAt(610), Events{nullptr});
    doc->AddNamedCheckpoint(u"end");
    doc->NotAddedCP->RaiseEvent = true;
    EXPECT_EQ(doc->ViewAt(611), Events{doc->NotAddedCP});
    EXPECT_EQ(doc->ViewAt(612), Events{});
}

TEST(Scrolling, AsSectionStartTheSectionAtTheTopIsRaised)
{
    auto doc = fw::Make<Watched>();
    doc->Fill();
    doc->Kind = cpeAsSectionStart;
    EXPECT_EQ(doc->ViewAt(0), Events{doc->CP(0)});
    // Inside the first section (item 1's checkpoint does not count): still item 0's.
    EXPECT_EQ(doc->ViewAt(250), Events{});
    EXPECT_EQ(doc->ViewAt(310), Events{doc->CP(2)});
    EXPECT_EQ(doc->ViewAt(700), Events{doc->CP(3)}); // below the last one: the last section
    doc->Kind = cpeNone;
    EXPECT_EQ(doc->ViewAt(0), Events{});
}

TEST(Scrolling, AHiddenCheckpointStopsTheSearch)
{
    auto doc = fw::Make<Watched>();
    doc->Fill();
    doc->GetItem(2)->DrawItemNo = -1; // hidden: no record
    EXPECT_EQ(doc->ViewAt(0), Events{doc->CP(0)}); // found before it
    EXPECT_EQ(doc->ViewAt(550), Events{}); // the search meets it: no event for this scroll
}

} // namespace
} // namespace folian
