// Controls of non-text items follow their records after formatting, unless the document shares its items,
// asks to leave them, or its parent holds no controls.
#include "formatting/FormattedTestData.h"
#include "framework/controls/fwControl.h"
#include "framework/drawing/fwBitmap.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItemTypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace folian {
namespace {

using testing::TestFormattedData;

/// Stands for an item that owns a control: it says so, as a partial pass asks before it moves the records
/// below at once.
class PlacedBox : public TQXDefinedRectItemInfo {
public:
    using TQXDefinedRectItemInfo::TQXDefinedRectItemInfo;
    // Not owned, and it must be set before any formatting or adjusting, since AdjustInserted uses
    // it without a check.
    std::vector<fw::TPointF>* Places = nullptr;
    // Notes the position it is given instead of moving a control, so a test can count the calls as
    // well as compare places.
    void AdjustInserted(float x, float y, bool, TCustomQXData*, TQXFMXCanvas*) override { Places->push_back({x, y}); }
    bool GetBoolValue(TQXItemBoolProperty prop) const override
    {
        return prop == qxbpImmediateControlOwner || TQXDefinedRectItemInfo::GetBoolValue(prop);
    }
};

// The host control always exists; what the tests vary is whether it has a child.
class HostedData : public TestFormattedData {
public:
    fw::Owned<fw::TControl> Host = fw::Make<fw::TControl>();
    fw::TControl* GetParentControl() override { return Host.get(); }
};

TEST(ChildControls, NonTextItemsMoveToTheirRecords)
{
    auto doc = fw::Make<HostedData>();
    std::vector<fw::TPointF> places;
    doc->AddText(u"text");
    doc->AddRecord(0, 1, 4, true);
    auto box = fw::Make<PlacedBox>(doc.get());
    box->StyleNo = qxikPicture;
    box->Places = &places;
    box->ItemOptions.Include(qxioSameAsPrev);
    const int boxNo = doc->Items()->AddObject(u"", std::move(box));
    doc->AddRecord(boxNo, 1, 1, false, 30);
    // The left edge is set by hand after the record is made, so that the X of 40 expected below
    // can only come from the record.
    doc->DrawItems[1]->Left = 40;

    doc->AdjustChildrenCoords(nullptr);
    EXPECT_TRUE(places.empty()); // the parent holds no controls

    // Any child will do: the pass checks that the parent holds controls, not which ones.
    doc->Host->AddChild(fw::Make<fw::TControl>());
    doc->AdjustChildrenCoords(nullptr);
    // One place for two records: the text item gets no call.
    ASSERT_EQ(places.size(), 1u);
    EXPECT_FLOAT_EQ(places[0].X, 40);
    EXPECT_FLOAT_EQ(places[0].Y, doc->GetTransformedDItemObjectTop(1));

    places.clear();
    // The two reasons to skip are tried one after the other. The state is taken back before the
    // sharing flag is set, so each call is stopped by its own reason alone.
    doc->State.Include(qxstDoNotMoveChildren);
    doc->AdjustChildrenCoords(nullptr);
    doc->State.Exclude(qxstDoNotMoveChildren);
    doc->Flags.Include(qxflShareContents);
    doc->AdjustChildrenCoords(nullptr);
    EXPECT_TRUE(places.empty());
}

TEST(ChildControls, APartialPassMovesTheControlsOfItsRangeAndOfWhatMovesBelowIt)
{
    // The document keeps a pointer to this bitmap's canvas, so the bitmap is declared first and
    // outlives it.
    fw::TBitmap bitmap(10, 10);
    auto doc = fw::Make<HostedData>();
    doc->Canvas = &bitmap.Canvas();
    doc->Width = 260;
    doc->Host->AddChild(fw::Make<fw::TControl>());
    std::vector<fw::TPointF> places[3];
    // Each box writes to its own list, which tells the three positions apart. The items become 0
    // the upper box, 1 the text, 2 the box beside it and 3 the lower box.
    auto addBox = [&](std::vector<fw::TPointF>& to) {
        auto box = fw::Make<PlacedBox>(doc.get());
        box->StyleNo = qxikPicture;
        box->Places = &to;
        doc->Items()->AddObject(u"", std::move(box));
    };
    addBox(places[0]); // above the edit
    doc->AddText(u"edited");
    addBox(places[1]); // in the edited paragraph
    addBox(places[2]); // below it
    // This joins the second box to the paragraph of the text; box 3 keeps a paragraph of its own.
    doc->GetItem(2)->ItemOptions.Include(qxioSameAsPrev);
    doc->Format(false, false, nullptr);

    struct Case {
        const char16_t* text;
        bool belowMoves;
    };
    // The first text makes the paragraph taller, so the box below must move. The second only adds
    // an exclamation mark, which leaves the height as it is, and the lower box must get no call.
    const Case cases[] = {
        {u"edited, and now so long that the paragraph takes a second line at this width", true},
        {u"edited, and now so long that the paragraph takes a second line at this width!", false},
    };
    for (const auto& c : cases) {
        // The full format and the earlier case have left places behind, so they are dropped before
        // each partial pass.
        for (auto& p : places)
            p.clear();
        doc->SetItemText(1, c.text);
        // The record number is read afresh each time, as the pass before may have changed how many
        // records there are.
        const int first = doc->GetItem(1)->DrawItemNo;
        doc->FormatParas(first, first, 0, false);
        EXPECT_TRUE(places[0].empty());
        ASSERT_EQ(places[1].size(), 1u);
        EXPECT_FLOAT_EQ(places[1][0].Y, doc->GetTransformedDItemObjectTop(doc->GetItem(2)->DrawItemNo));
        ASSERT_EQ(places[2].size(), c.belowMoves ? 1u : 0u);
        if (c.belowMoves) {
            EXPECT_FLOAT_EQ(places[2][0].Y, doc->GetTransformedDItemObjectTop(doc->GetItem(3)->DrawItemNo));
        }
    }
}

} // namespace
} // namespace folian
