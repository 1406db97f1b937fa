// Controls of non-text items follow their records after formatting, unless the document shares its items,
// asks to leave them, or its parent holds no controls.
#include "formatting/FormattedTestData.h"
#include "framework/controls/fwControl.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItemTypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace folian {
namespace {

using testing::TestFormattedData;

class PlacedBox : public TQXDefinedRectItemInfo {
public:
    using TQXDefinedRectItemInfo::TQXDefinedRectItemInfo;
    std::vector<fw::TPointF>* Places = nullptr;
    void AdjustInserted(float x, float y, bool, TCustomQXData*, TQXFMXCanvas*) override { Places->push_back({x, y}); }
};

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
    doc->DrawItems[1]->Left = 40;

    doc->AdjustChildrenCoords(nullptr);
    EXPECT_TRUE(places.empty()); // the parent holds no controls

    doc->Host->AddChild(fw::Make<fw::TControl>());
    doc->AdjustChildrenCoords(nullptr);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_FLOAT_EQ(places[0].X, 40);
    EXPECT_FLOAT_EQ(places[0].Y, doc->GetTransformedDItemObjectTop(1));

    places.clear();
    doc->State.Include(qxstDoNotMoveChildren);
    doc->AdjustChildrenCoords(nullptr);
    doc->State.Exclude(qxstDoNotMoveChildren);
    doc->Flags.Include(qxflShareContents);
    doc->AdjustChildrenCoords(nullptr);
    EXPECT_TRUE(places.empty());
}

} // namespace
} // namespace folian
