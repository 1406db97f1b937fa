// The selection clip of an interface that has clip regions: the segments of a split range are united, the
// gap before a run is added, and the result is cut to the clip that was in force.

#include "GraphicsFixture.h"

#include <map>
#include <vector>

using namespace folian;
using namespace folian::testing;

namespace {

/// Regions as lists of rectangles. The clip is a region, or none (everything) after `RemoveClipRgn`.
class TRegionInterface : public TQXFMXGraphicInterface {
public:
    using TRegion = std::vector<fw::TRectF>;

    bool SupportsRegions() override { return true; }
    void RemoveClipRgn(TQXFMXCanvas*, TQXRegionHandle& rgn) override
    {
        rgn = Store(Clip);
        Clip.reset();
    }
    void RestoreClipRgn(TQXFMXCanvas*, TQXRegionHandle rgn) override { Clip = Regions.at(rgn); }
    void UnionClipRgn(TQXFMXCanvas*, TQXRegionHandle rgn) override
    {
        const auto& other = Regions.at(rgn);
        if (!Clip || !other) {
            Clip.reset();
            return;
        }
        Clip->insert(Clip->end(), other->begin(), other->end());
    }
    void IntersectClipRgn(TQXFMXCanvas*, TQXRegionHandle rgn) override
    {
        const auto& other = Regions.at(rgn);
        if (!other)
            return;
        if (!Clip) {
            Clip = other;
            return;
        }
        TRegion result;
        for (const fw::TRectF& a : *Clip)
            for (const fw::TRectF& b : *other)
                if (const fw::TRectF r = a.Intersect(b); !r.IsEmpty())
                    result.push_back(r);
        Clip = result;
    }
    TQXRegionHandle CreateRectRgn(TQXFMXCanvas*, float x1, float y1, float x2, float y2) override
    {
        return Store(TRegion{{x1, y1, x2, y2}});
    }
    void FreeClipRgn(TQXRegionHandle rgn) override { Regions.erase(rgn); }
    void IntersectClipRect(TQXFMXCanvas* c, float x1, float y1, float x2, float y2) override
    {
        const TQXRegionHandle r = CreateRectRgn(c, x1, y1, x2, y2);
        IntersectClipRgn(c, r);
        FreeClipRgn(r);
    }

    TQXRegionHandle Store(std::optional<TRegion> region)
    {
        Regions[++FLast] = std::move(region);
        return FLast;
    }
    bool Covers(float x, float y) const
    {
        if (!Clip)
            return true;
        for (const fw::TRectF& r : *Clip)
            if (r.Contains({x, y}))
                return true;
        return false;
    }

    std::optional<TRegion> Clip = TRegion{{0, 0, 150, 60}};
    std::map<TQXRegionHandle, std::optional<TRegion>> Regions;

private:
    TQXRegionHandle FLast = 0;
};

} // namespace

TEST(RegionSelection, SegmentsAreUnitedAndCutToTheOldClip)
{
    fw::TBitmap bitmap(200, 60);
    bitmap.Canvas().Font() = fw::TFont(u"DejaVu Sans", 20);
    TRegionInterface gi;
    auto qx = gi.InitDrawing(&bitmap.Canvas(), true);
    // Visually: a b c _ ג ב א _ d e f; selecting from a to ב leaves ג out.
    const std::u16string s = u"abc \u05D0\u05D1\u05D2 def";
    auto data = gi.GetGlyphDX(qx.get(), P(s), L(s), 0, 0, false, false, false, true, -1, -1);
    auto mid = [&](int i) { return 20 + (data->PXL[std::size_t(i)] + data->PXR[std::size_t(i)]) / 2; };

    TQXRegionSaveStates states;
    EXPECT_TRUE(gi.ApplyTextRangeRegion(
        qx.get(), qx.get(), P(s), L(s), 0, 0, false, false, 0, 5, 10, 20, 10, 190, 50, -1, -1, states));
    ASSERT_TRUE(gi.Clip.has_value());
    EXPECT_TRUE(gi.Covers(mid(0), 30));
    EXPECT_TRUE(gi.Covers(mid(3), 30));
    EXPECT_TRUE(gi.Covers(mid(4), 30));
    EXPECT_TRUE(gi.Covers(mid(5), 30));
    EXPECT_TRUE(gi.Covers(15, 30)); // the gap before the text
    EXPECT_FALSE(gi.Covers(mid(6), 30));
    EXPECT_FALSE(gi.Covers(mid(8), 30));
    EXPECT_FALSE(gi.Covers(mid(4), 55)); // below the line
    EXPECT_FALSE(gi.Covers(5, 30));
    EXPECT_EQ(gi.Regions.size(), 0u); // every region made on the way is freed
    gi.DoneDrawing(std::move(qx), true);
}
