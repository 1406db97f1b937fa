// The chat's shapes: balloons with arrows and shadows, quote boxes with bars, and file icons, drawn onto a
// bitmap and, where the path itself is the point, recorded as the graphic interface receives it.

#include "chat/fmxQXChatFuncs.h"

#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "graphics/fmxQXGrInFM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace folian {
namespace {

/// The framework interface that also records the path operations and shifts it is given.
class TRecordingGI : public TQXFMXGraphicInterface {
public:
    struct Arc {
        float X, Y, R;
        double Start, Sweep;
    };

    bool EllipticArcs = true;
    std::vector<Arc> Arcs;
    std::vector<fw::TPointF> Points;
    std::vector<bool> Shifts;
    int EllipticArcCount = 0;

    bool IsArcSupportedCompletely() override { return EllipticArcs; }
    void PathAddArc(TQXFMXCanvas* qx, float x1, float y1, float x2, float y2, double start, double sweep) override
    {
        // The framework draws circular arcs as elliptic ones; only direct calls count.
        EllipticArcCount += !FInCircularArc;
        TQXFMXGraphicInterface::PathAddArc(qx, x1, y1, x2, y2, start, sweep);
    }
    void PathAddArc2(TQXFMXCanvas* qx, float x, float y, float r, double start, double sweep) override
    {
        Arcs.push_back({x, y, r, start, sweep});
        FInCircularArc = true;
        TQXFMXGraphicInterface::PathAddArc2(qx, x, y, r, start, sweep);
        FInCircularArc = false;
    }
    void PathMoveTo(TQXFMXCanvas* qx, float x, float y) override
    {
        Points.push_back({x, y});
        TQXFMXGraphicInterface::PathMoveTo(qx, x, y);
    }
    void PathAddLineTo(TQXFMXCanvas* qx, float x, float y) override
    {
        Points.push_back({x, y});
        TQXFMXGraphicInterface::PathAddLineTo(qx, x, y);
    }
    void ShiftCoordsByHalf(TQXFMXCanvas* qx, bool value) override
    {
        Shifts.push_back(value);
        TQXFMXGraphicInterface::ShiftCoordsByHalf(qx, value);
    }

private:
    bool FInCircularArc = false;
};

class ChatShapes : public ::testing::Test {
protected:
    ChatShapes() : Bitmap(200, 120)
    {
        Bitmap.Clear(fw::claWhite);
        QX = GI.InitDrawing(&Bitmap.Canvas(), true);
    }
    ~ChatShapes() override
    {
        if (QX)
            GI.DoneDrawing(std::move(QX), true);
    }

    /// Ends drawing so that the pixels can be read.
    void Finish() { GI.DoneDrawing(std::move(QX), true); }
    fw::TAlphaColor At(int x, int y) const { return Bitmap.Pixel(x, y); }
    void Save(const char* name) const
    {
        if (const char* dir = std::getenv("FOLIAN_TEST_PNG_DIR"))
            Bitmap.SaveToFile(std::string(dir) + "/" + name, "png");
    }

    fw::TBitmap Bitmap;
    TRecordingGI GI;
    fw::Owned<TQXFMXCanvas> QX;
};

constexpr fw::TAlphaColor blue = 0xFF2060C0;

TEST_F(ChatShapes, BalloonArrowSitsOutsideItsCornerAndTheOthersAreRounded)
{
    const fw::TRectF r{40, 20, 160, 100};
    DrawChatCallout(QX.get(), GI, r, 10, 10, 10, 0, 10, 10, qxccBottomLeft, qxctStraight, blue, 0, 0, 0, 0);
    // Three rounded corners (the arrow's corner has none), each a quarter turn around a centre inside.
    ASSERT_EQ(GI.Arcs.size(), 3u);
    for (const auto& arc : GI.Arcs) {
        EXPECT_EQ(arc.R, 10);
        EXPECT_EQ(arc.Sweep, 90);
    }
    Finish();
    Save("balloon-straight.png");
    EXPECT_EQ(At(100, 60), blue);
    // The tip of the arrow: left of the rectangle at its bottom.
    EXPECT_EQ(At(33, 98), blue);
    EXPECT_EQ(At(33, 80), fw::claWhite);
    // A rounded corner leaves its outer pixel blank.
    EXPECT_EQ(At(41, 21), fw::claWhite);
    EXPECT_EQ(At(159, 99), fw::claWhite);
}

TEST_F(ChatShapes, WithoutEllipticArcsTheArrowIsACircularArcOfTheGreaterSize)
{
    GI.EllipticArcs = false;
    const fw::TRectF r{40, 20, 160, 100};
    DrawChatCallout(QX.get(), GI, r, 5, 5, 5, 5, 6, 10, qxccTopRight, qxctCurved, blue, 0, 0, 0, 0);
    EXPECT_EQ(GI.EllipticArcCount, 0);
    ASSERT_FALSE(GI.Arcs.empty());
    const auto arrow = std::find_if(GI.Arcs.begin(), GI.Arcs.end(), [](const auto& a) { return a.Sweep < 0; });
    ASSERT_NE(arrow, GI.Arcs.end());
    EXPECT_EQ(arrow->R, 10);
    EXPECT_EQ(arrow->X, 170);
    EXPECT_EQ(arrow->Start, 270);
    // The outline runs to the tip, 10 units outside the rectangle.
    EXPECT_NE(std::find_if(GI.Points.begin(), GI.Points.end(), [](fw::TPointF p) { return p.X == 170 && p.Y == 20; }),
        GI.Points.end());

    GI.EllipticArcs = true;
    GI.Arcs.clear();
    DrawChatCallout(QX.get(), GI, r, 5, 5, 5, 5, 6, 10, qxccTopRight, qxctCurved, blue, 0, 0, 0, 0);
    EXPECT_EQ(GI.EllipticArcCount, 1);
}

TEST_F(ChatShapes, HalfShiftFollowsTheBorderWidthAndShadowOpacity)
{
    const fw::TRectF r{40, 20, 120, 60};
    const struct {
        int BorderWidth;
        std::vector<bool> Shifts;
    } cases[] = {{0, {true, false}}, {1, {}}, {2, {true, false}}};
    for (const auto& c : cases) {
        GI.Shifts.clear();
        DrawChatCallout(
            QX.get(), GI, r, 5, 5, 5, 5, 10, 10, qxccNone, qxctCurved, blue, fw::claBlack, c.BorderWidth, 0, 0);
        EXPECT_EQ(GI.Shifts, c.Shifts) << c.BorderWidth;
    }
    // Without shadow one figure is drawn; with it, two.
    GI.Points.clear();
    DrawChatCallout(QX.get(), GI, r, 5, 5, 5, 5, 10, 10, qxccNone, qxctCurved, blue, 0, 0, 0, 0);
    const size_t one = GI.Points.size();
    GI.Points.clear();
    DrawChatCallout(QX.get(), GI, r, 5, 5, 5, 5, 10, 10, qxccNone, qxctCurved, blue, 0, 0, 35000, 0);
    EXPECT_EQ(GI.Points.size(), 2 * one);
}

TEST_F(ChatShapes, ShadowFallsBelowAndRightAndALiftMovesTheBalloonUpLeft)
{
    const fw::TRectF r{40, 20, 120, 60};
    DrawChatCallout(QX.get(), GI, r, 0, 0, 0, 0, 10, 10, qxccNone, qxctCurved, blue, 0, 0, 100000, 1);
    Finish();
    Save("balloon-lifted.png");
    EXPECT_EQ(At(39, 19), blue);
    EXPECT_EQ(At(118, 58), blue);
    EXPECT_EQ(At(120, 60), fw::claBlack);
    EXPECT_EQ(At(60, 61), fw::claBlack);
    EXPECT_EQ(At(38, 30), fw::claWhite);
}

TEST_F(ChatShapes, QuoteBoxWithBars)
{
    DrawQuoteRect(QX.get(), GI, {20, 20, 100, 60}, 0, true, false, 0xFFE5E5E5, 0xFFC00000);
    DrawQuoteRect(QX.get(), GI, {110, 20, 190, 60}, 6, false, true, 0xFFE5E5E5, 0xFFC00000);
    EXPECT_EQ(GI.Shifts, (std::vector<bool>{true, false, true, false}));
    Finish();
    Save("quote-boxes.png");
    // Radius 0: a bar one unit wide, sharp corners.
    EXPECT_EQ(At(20, 40), 0xFFC00000u);
    EXPECT_EQ(At(21, 40), 0xFFE5E5E5u);
    EXPECT_EQ(At(20, 20), 0xFFC00000u);
    // Radius 6: a bar of six units on the right.
    EXPECT_EQ(At(186, 40), 0xFFC00000u);
    EXPECT_EQ(At(182, 40), 0xFFE5E5E5u);
    EXPECT_EQ(At(111, 40), 0xFFE5E5E5u);
}

TEST_F(ChatShapes, EveryFileTypeHasAGlyphInsideItsDisc)
{
    for (int type = qxcftDownload; type <= qxcftArchive; ++type)
        DrawFileIcon(QX.get(), GI, TQXChatFileType(type), {float(type * 33), 10, float(type * 33 + 32), 42}, 4,
            fw::claWhite, blue);
    Finish();
    Save("file-icons.png");
    for (int type = qxcftDownload; type <= qxcftArchive; ++type) {
        int white = 0, disc = 0;
        for (int y = 14; y < 38; ++y)
            for (int x = type * 33 + 4; x < type * 33 + 28; ++x)
                (At(x, y) == fw::claWhite ? white : disc) += At(x, y) == fw::claWhite || At(x, y) == blue;
        EXPECT_GT(white, 40) << type;
        EXPECT_GT(disc, 40) << type;
        // Outside the disc nothing is drawn.
        EXPECT_EQ(At(type * 33 + 1, 11), fw::claWhite) << type;
    }
}

} // namespace
} // namespace folian
