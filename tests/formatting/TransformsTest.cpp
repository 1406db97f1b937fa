// Rotating points between screen orientation and a document's own coordinates.
#include "formatting/fmxCQXFData.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

// A 300 x 200 box holding a document 120 high.
constexpr float W = 300;
constexpr float H = 200;
// Smaller than both sides of the box, so there is room to align in every rotation: H - D = 80
// unrotated or at 180 degrees, W - D = 180 at 90 or 270.
constexpr float D = 120;

// The point is taken by value and rotated in place, so the caller's copy stays as it was.
fw::TPointF ToDoc(TQXDocRotation rotation, TQXVerticalAlign align, fw::TPointF p)
{
    QXRotatePointFromScreenToDoc(rotation, W, H, D, align, p.X, p.Y);
    return p;
}

fw::TPointF ToScreen(TQXDocRotation rotation, TQXVerticalAlign align, fw::TPointF p, bool unrotatedAlign = true)
{
    QXRotatePointFromDocToScreen(rotation, W, H, D, align, unrotatedAlign, p.X, p.Y);
    return p;
}

TEST(Transforms, PointsRotateIntoTheDocument)
{
    struct Case {
        TQXDocRotation rotation;
        TQXVerticalAlign align;
        fw::TPointF screen, doc;
    };
    // At 90 degrees, x = 10 and y = 20 become doc X = 20 and doc Y = 300 - 10 = 290. Alignment
    // then takes off its share of the 180 spare units: 90 for the middle gives 200, all of them
    // for the bottom gives 110.
    const Case cases[] = {
        {qxrotNone, qxveraTop, {10, 20}, {10, 20}},
        {qxrotNone, qxveraMiddle, {10, 60}, {10, 20}},
        {qxrotNone, qxveraBottom, {10, 100}, {10, 20}},
        {qxrot90, qxveraTop, {10, 20}, {20, 290}},
        {qxrot90, qxveraMiddle, {10, 20}, {20, 200}},
        {qxrot90, qxveraBottom, {10, 20}, {20, 110}},
        {qxrot180, qxveraTop, {10, 20}, {290, 180}},
        {qxrot180, qxveraBottom, {10, 20}, {290, 100}},
        {qxrot270, qxveraTop, {10, 20}, {180, 10}},
        {qxrot270, qxveraMiddle, {100, 20}, {180, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.rotation) << " " << int(c.align));
        auto p = ToDoc(c.rotation, c.align, c.screen);
        EXPECT_EQ(p.X, c.doc.X);
        EXPECT_EQ(p.Y, c.doc.Y);
    }
}

TEST(Transforms, TopAlignedPointsComeBackToThemselves)
{
    for (auto rotation : {qxrotNone, qxrot90, qxrot180, qxrot270}) {
        SCOPED_TRACE(int(rotation));
        fw::TPointF screen{37, 51};
        auto back = ToScreen(rotation, qxveraTop, ToDoc(rotation, qxveraTop, screen));
        EXPECT_EQ(back.X, screen.X);
        EXPECT_EQ(back.Y, screen.Y);
    }
    // Bottom alignment undoes exactly as well.
    for (auto rotation : {qxrotNone, qxrot90, qxrot180, qxrot270}) {
        SCOPED_TRACE(int(rotation));
        // At 90 degrees this goes to (51, 300 - 37 - 180 = 83) and returns to X = 300 - 83 - 180 =
        // 37. Middle alignment is left out because its extra half unit would keep some rotations
        // from returning exactly.
        fw::TPointF screen{37, 51};
        auto back = ToScreen(rotation, qxveraBottom, ToDoc(rotation, qxveraBottom, screen));
        EXPECT_EQ(back.X, screen.X);
        EXPECT_EQ(back.Y, screen.Y);
    }
}

TEST(Transforms, MiddleAlignmentToTheScreenTakesHalfAUnitMoreWhereDrawingDoes)
{
    // Unrotated and 270 degrees: (room + 1) / 2; 90 and 180 degrees: room / 2.
    EXPECT_EQ(ToScreen(qxrotNone, qxveraMiddle, {10, 20}).Y, 20 + (H - D + 1) / 2);
    // The division is in float, so the half survives: 20 + 181 / 2 = 110.5.
    EXPECT_EQ(ToScreen(qxrot270, qxveraMiddle, {10, 20}).X, 20 + (W - D + 1) / 2);
    // Here document Y runs against the screen axis, so the offset is subtracted: 300 - 20 - 90 =
    // 190.
    EXPECT_EQ(ToScreen(qxrot90, qxveraMiddle, {10, 20}).X, W - 20 - (W - D) / 2);
    EXPECT_EQ(ToScreen(qxrot180, qxveraMiddle, {10, 20}).Y, H - 20 - (H - D) / 2);
    // A nested unrotated document leaves its alignment to the document that places it.
    EXPECT_EQ(ToScreen(qxrotNone, qxveraBottom, {10, 20}, false).Y, 20);
}

} // namespace
} // namespace folian
