#include "report/visuals/fmxQXReportValueVisualizerBase.h"

#include "framework/core/fwRandom.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/streaming/fwFiler.h"
#include "graphics/fmxQXGrInFM.h"

#include <gtest/gtest.h>

#include <set>

using namespace tabulon::visuals;

namespace {

struct Shade {
    fw::TAlphaColor Color = 0;
    folian::TQXOpacity Opacity = 0;
};

Shade At(const TQXReportColorChangerItem& item, float t)
{
    Shade s;
    item.DoGetColor(t, s.Color, s.Opacity);
    return s;
}

std::string Stream(TQXReportCustomValueVisualizerCollection& coll)
{
    fw::TMemoryStream stream;
    fw::TWriter writer(stream);
    writer.WriteCollection(coll);
    return std::string(stream.View());
}

void Read(const std::string& bytes, TQXReportCustomValueVisualizerCollection& coll)
{
    fw::TByteViewStream in(bytes);
    fw::TReader reader(in);
    reader.ReadCollection(coll);
}

} // namespace

TEST(ColorScale, RangeFollowsProcessedValues)
{
    TQXReportColorChangers coll;
    auto* item = coll.Add();
    Shade s;
    EXPECT_FALSE(item->GetColor(5, s.Color, s.Opacity));
    EXPECT_EQ(s.Color, 0u);

    item->ColorBegin = 0x80123456;
    item->OpacityBegin = 700;
    item->ProcessValue(10);
    // One value: an empty range gives the begin colour as stored, whatever the value.
    ASSERT_TRUE(item->GetColor(99, s.Color, s.Opacity));
    EXPECT_EQ(s.Color, 0x80123456u);
    EXPECT_EQ(s.Opacity, 700);

    item->ColorBegin = TQXReportColorChangerItem::DefaultColorBegin;
    item->OpacityBegin = 100000;
    item->ProcessValue(30);
    item->ProcessValue(fw::Variant::Null());
    item->ProcessValue(20);
    EXPECT_EQ(item->MinValue.AsInteger(), 10);
    EXPECT_EQ(item->MaxValue.AsInteger(), 30);
    ASSERT_TRUE(item->GetColor(20, s.Color, s.Opacity));
    EXPECT_EQ(s.Color, TQXReportColorChangerItem::DefaultColorMiddle);
    EXPECT_EQ(s.Opacity, 100000);
    item->GetColor(-100, s.Color, s.Opacity);
    EXPECT_EQ(s.Color, TQXReportColorChangerItem::DefaultColorBegin);
    item->GetColor(1000, s.Color, s.Opacity);
    EXPECT_EQ(s.Color, TQXReportColorChangerItem::DefaultColorEnd);
    // Texts convert to numbers; a text that is none counts as 0, here below the range.
    item->GetColor(u"30", s.Color, s.Opacity);
    EXPECT_EQ(s.Color, TQXReportColorChangerItem::DefaultColorEnd);
    item->GetColor(u"abc", s.Color, s.Opacity);
    EXPECT_EQ(s.Color, TQXReportColorChangerItem::DefaultColorBegin);
    EXPECT_FALSE(item->GetColor(fw::Variant::Null(), s.Color, s.Opacity));

    // Texts compare as texts while the range is gathered; a value that cannot be compared is skipped.
    auto* texts = coll.Add();
    texts->ProcessValue(u"9");
    texts->ProcessValue(u"10");
    EXPECT_EQ(texts->MaxValue.TextView(), u"9");
    EXPECT_EQ(texts->MinValue.TextView(), u"10");
    texts->ProcessValue(3.5);
    EXPECT_EQ(texts->MinValue.AsDouble(), 3.5) << "a text of a number compares as that number";
    texts->MaxValue = u"abc";
    texts->ProcessValue(99);
    EXPECT_EQ(texts->MaxValue.TextView(), u"abc");
}

TEST(ColorScale, InterpolatesBySegment)
{
    TQXReportColorChangers coll;
    auto* item = coll.Add();
    item->ColorBegin = 0xFF000000;
    item->ColorMiddle = 0xFF0000FF;
    item->ColorEnd = 0xFFFFFFFF;
    item->OpacityBegin = 0;
    item->OpacityEnd = 100000;
    struct Case {
        float PercentMiddle;
        float T;
        fw::TAlphaColor Color;
        folian::TQXOpacity Opacity;
    };
    const Case cases[] = {
        {50, 0.25f, 0xFF000080, 50000}, // halfway along the lower segment (127.5 rounds to even)
        {50, 0.5f, 0xFF0000FF, 100000}, // the midpoint belongs to the upper segment
        {50, 0.75f, 0xFF8080FF, 100000}, {0, 0.0f, 0xFF0000FF, 100000}, // all upper segment
        {100, 0.99f, 0xFF0000FC, 99000}, {100, 1.0f, 0xFF8080FF, 100000}, // the empty upper segment gives its middle
    };
    for (const Case& c : cases) {
        item->SetPercentMiddle(c.PercentMiddle);
        Shade s = At(*item, c.T);
        EXPECT_EQ(s.Color, c.Color) << c.PercentMiddle << " at " << c.T;
        EXPECT_EQ(s.Opacity, c.Opacity) << c.PercentMiddle << " at " << c.T;
    }
    // Without a middle colour: two colours, whatever the midpoint; alpha of the ends does not count.
    item->ColorMiddle = 0;
    item->ColorBegin = 0x10000000;
    item->SetPercentMiddle(10);
    EXPECT_EQ(At(*item, 0.5f).Color, 0xFF808080u);
    EXPECT_EQ(At(*item, 0.5f).Opacity, 50000);

    item->SetPercentMiddle(150);
    EXPECT_EQ(item->PercentMiddle(), 100);
    item->SetPercentMiddle(-5);
    EXPECT_EQ(item->PercentMiddle(), 0);
}

TEST(ColorScale, IdsAreUniqueAndNeverForbidden)
{
    fw::RandSeed(7);
    TQXReportColorChangers coll;
    for (int i = 0; i < 50; ++i)
        coll.Add();
    // Forbid the ids this seed gives first, so that every one of them must be drawn again.
    for (int i = 0; i < 60; ++i)
        coll.ForbiddenIds().Add(0);
    fw::RandSeed(7);
    for (int i = 0; i < 60; ++i) {
        const std::int32_t id = fw::Random(2147483647);
        coll.ForbiddenIds().Put(i, id == 0 ? 1 : id);
    }
    fw::RandSeed(7);

    EXPECT_EQ(coll.FindById(-1), -1);
    EXPECT_EQ(coll.FindById(0), -1); // gives all items ids, in index order
    std::set<int> ids;
    for (int i = 0; i < coll.Count(); ++i) {
        const int id = coll.Items(i)->GetId();
        EXPECT_GT(id, 0);
        EXPECT_LT(coll.ForbiddenIds().IndexOf(id), 0);
        ids.insert(id);
        EXPECT_EQ(coll.FindById(id), i);
        EXPECT_EQ(coll.FindItemById(id), coll.Items(i));
    }
    EXPECT_EQ(ids.size(), 50u);

    // Copies: with ids the cells keep naming them; without, new ids come on demand.
    coll.Items(3)->ColorEnd = 0xFF010203;
    TQXReportColorChangers withIds;
    withIds.AssignWithId(coll);
    TQXReportColorChangers plain;
    plain.Assign(&coll);
    ASSERT_EQ(withIds.Count(), 50);
    EXPECT_EQ(withIds.Items(3)->GetId(), coll.Items(3)->GetId());
    EXPECT_EQ(withIds.Items(3)->ColorEnd, 0xFF010203u);
    EXPECT_EQ(plain.Items(3)->ColorEnd, 0xFF010203u);
    EXPECT_NE(plain.Items(3)->GetId(), coll.Items(3)->GetId());
    // A moved item is found at its new place.
    withIds.Items(3)->SetIndex(0);
    EXPECT_EQ(withIds.FindById(coll.Items(3)->GetId()), 0);
}

TEST(ColorScale, StreamsColoursOpacitiesAndIds)
{
    TQXReportColorChangers coll;
    auto* plain = coll.Add();
    auto* item = coll.Add();
    item->Name = u"Heat";
    item->ColorBegin = 0x80FF0000;
    item->ColorMiddle = 0;
    item->OpacityEnd = 5;
    item->SetPercentMiddle(20);
    item->AutoMaxValue = false;
    item->MaxValue = 7.5;
    const std::string bytes = Stream(coll);
    // Only what differs from the defaults is written, colours before their opacities.
    EXPECT_EQ(bytes.find("ColorEnd\x0b"), std::string::npos);
    const auto begin = bytes.find("ColorBegin");
    const auto middle = bytes.find("ColorMiddle");
    const auto opacity = bytes.find("ColorBeginOpacity");
    ASSERT_NE(opacity, std::string::npos);
    EXPECT_LT(begin, middle);
    EXPECT_LT(middle, opacity);
    EXPECT_EQ(bytes.find("ColorMiddleOpacity"), std::string::npos);

    TQXReportColorChangers read;
    Read(bytes, read);
    ASSERT_EQ(read.Count(), 2);
    const auto* back = read.Items(1);
    EXPECT_EQ(back->Name, u"Heat");
    EXPECT_EQ(back->ColorBegin, 0x80FF0000u);
    EXPECT_EQ(back->ColorMiddle, 0u);
    EXPECT_EQ(back->ColorEnd, TQXReportColorChangerItem::DefaultColorEnd);
    EXPECT_EQ(back->OpacityEnd, 5);
    EXPECT_EQ(back->PercentMiddle(), 20);
    EXPECT_FALSE(back->AutoMaxValue);
    EXPECT_EQ(back->MaxValue.AsDouble(), 7.5);
    EXPECT_TRUE(back->MinValue.IsNull());
    EXPECT_EQ(read.Items(0)->GetId(), plain->GetId());
    EXPECT_EQ(read.Items(1)->GetId(), item->GetId());
}

TEST(ColorScale, PreviewStripRunsFromBeginToEndOverTheBackground)
{
    TQXReportColorChangers coll;
    auto* item = coll.Add();
    item->ColorMiddle = 0;
    item->ColorBegin = 0xFF00FF00;
    item->ColorEnd = 0xFF0000FF;
    item->OpacityEnd = 0;
    fw::TBitmap bitmap(40, 4);
    bitmap.Clear(0xFFFFFFFF);
    folian::TQXFMXGraphicInterface gi;
    item->DrawGradient(&bitmap.Canvas(), {0, 0, 40, 4}, 0xFFFF0000, gi);
    const fw::TAlphaColor left = bitmap.Pixel(2, 2);
    const fw::TAlphaColor right = bitmap.Pixel(37, 2);
    EXPECT_GT((left >> 8) & 0xFF, 0xE0u) << std::hex << left;
    // Transparent at the end: the background shows.
    EXPECT_GT((right >> 16) & 0xFF, 0xE0u) << std::hex << right;
    EXPECT_LT(right & 0xFF, 0x60u) << std::hex << right;

    // A strip one pixel wide shows the begin colour.
    bitmap.Clear(0xFFFFFFFF);
    item->DrawGradient(&bitmap.Canvas(), {10, 0, 11, 4}, 0xFFFF0000, gi);
    const fw::TAlphaColor strip = bitmap.Pixel(10, 2);
    EXPECT_EQ((strip >> 8) & 0xFF, 0xFFu) << std::hex << strip;
    EXPECT_LT((strip >> 16) & 0xFF, 0xE0u) << std::hex << strip;
    EXPECT_EQ((strip >> 16) & 0xFF, strip & 0xFF) << "no trace of the end colour";
}
