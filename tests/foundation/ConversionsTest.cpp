/*
 * Checks unit and resolution conversions, small integer and rectangle helpers, the rotation matrix
 * and the control helpers against worked values. Whole-number results are compared exactly,
 * because rounding and saturation are part of what is checked, while many fractional ones allow
 * for floating-point error. The calls are free functions that work on their arguments, so the
 * order of the checks matters just where a rectangle, a matrix or a control's parent is carried
 * along.
 */
#include "foundation/fmxQXFuncs.h"

#include "framework/controls/fwControl.h"

#include <gtest/gtest.h>

#include <limits>

using namespace folian;

TEST(QXUnits, ConversionsAndSaturation)
{
    EXPECT_EQ(QX_UnitsToTwips(1, qxuInches, 96), 1440);
    EXPECT_EQ(QX_UnitsToEMU(1, qxuCentimeters, 96), 360000);
    EXPECT_EQ(QX_UnitsToEMU(12, qxuPoints, 96), 152400);
    EXPECT_EQ(QX_UnitsToTwips(96, qxuPixels, 96), 1440);
    EXPECT_EQ(QX_UnitsToTwips(1, qxuPicas, 96), 240);
    EXPECT_EQ(QX_UnitsToTwips(0.5 / 1440, qxuInches, 96), 0); // a half rounds to even
    // Together with the line above this tells rounding to even from rounding up: 0.5 goes down to
    // 0 and 1.5 goes up to 2.
    EXPECT_EQ(QX_UnitsToTwips(1.5 / 1440, qxuInches, 96), 2);
    EXPECT_DOUBLE_EQ(QX_UnitsToUnits(72, qxuPoints, qxuInches, 96), 1);
    EXPECT_DOUBLE_EQ(QX_TwipsToUnits(720, qxuMillimeters, 96), 12.7);
    EXPECT_DOUBLE_EQ(QX_EMUToUnits(914400, qxuPixels, 120), 120);
    EXPECT_FLOAT_EQ(QX_UnitsToPixels(1, qxuInches, 120), 120);
    EXPECT_FLOAT_EQ(QX_UnitsToPixelsEx(96, qxuPixels, 96, 192), 192);
    // A unit outside the enumeration counts as one per inch, which keeps a division by the result
    // defined.
    EXPECT_DOUBLE_EQ(QX_UnitsPerInch(static_cast<TQXUnits>(17), 96), 1);

    // Lengths beyond 32 bits saturate instead of wrapping.
    constexpr int Max = std::numeric_limits<int>::max();
    // 9999 × 914400 is about 9.1 billion, well past the largest 32-bit integer.
    EXPECT_EQ(QX_UnitsToEMU(9999, qxuInches, 96), Max);
    EXPECT_EQ(QX_UnitsToEMU(-9999, qxuInches, 96), std::numeric_limits<int>::min());
    EXPECT_EQ(QX_UnitsToTwips(1e12, qxuInches, 96), Max);
}

TEST(QXUnits, ResolutionsAndIntegers)
{
    // The checks below show the order: 96 screen units per inch both ways, 600 device units across
    // and 300 down, and 72 for the document. The unequal device values would reveal swapped axes.
    TQXScreenAndDevice sad{96, 96, 600, 300, 72};
    EXPECT_FLOAT_EQ(QX_XToDevice(96, sad), 600);
    EXPECT_FLOAT_EQ(QX_YToDevice(96, sad), 300);
    EXPECT_FLOAT_EQ(QX_XToScreen(600, sad), 96);
    EXPECT_FLOAT_EQ(QX_YToDeviceFromDoc(72, sad), 300);
    EXPECT_FLOAT_EQ(QX_XToDocFromDevice(600, sad), 72);
    fw::TRectF r{600, 300, 1200, 600};
    QX_RectToScreen(r, sad);
    EXPECT_EQ(r, (fw::TRectF{96, 96, 192, 192}));
    EXPECT_FLOAT_EQ(QXConvertFrom96DPI(10, 144.0f), 15);
    EXPECT_FLOAT_EQ(QXConvertTo96DPI(10, nullptr), 10);

    // Halves go away from zero here, 2.5 to 3 and -2.5 to -3, unlike the unit conversions. A zero
    // divisor gives -1, and the product of 6 billion two lines on needs an intermediate wider than
    // 32 bits.
    EXPECT_EQ(MulDiv(5, 1, 2), 3);
    EXPECT_EQ(MulDiv(-5, 1, 2), -3);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    EXPECT_EQ(MulDiv(2000000000, 3, 4), 1500000000);
    EXPECT_EQ(QX_Sign(-7), -1);
    EXPECT_EQ(QXGetPositiveValue(-7), 0);

    // The left and top edges belong to the rectangle, the right and bottom ones do not: 10 + 5 =
    // 15 is already outside.
    EXPECT_TRUE(QX_PointInRect(10, 10, 10, 10, 5, 5));
    EXPECT_FALSE(QX_PointInRect(15, 12, 10, 10, 5, 5));
    EXPECT_FALSE(QX_PointInRect(12, 15, 10, 10, 5, 5));
    EXPECT_FLOAT_EQ(QXGetDefaultUnderlineWidth(22.9f), 1);
    EXPECT_FLOAT_EQ(QXGetDefaultUnderlineWidth(23), 2);
    EXPECT_FLOAT_EQ(QXGetDefaultUnderlineWidth(-38), 3);
    EXPECT_FLOAT_EQ(QX_GetDefSubSuperScriptSize(12), 8);
    EXPECT_FLOAT_EQ(QX_GetDefSubSuperScriptSizeRev(8), 12);
    EXPECT_EQ(GetVerticalFontName(u"Arial"), u"@Arial");
    EXPECT_EQ(GetVerticalFontName(u"@Arial"), u"@Arial");
    EXPECT_EQ(GetVerticalFontName(u""), u"");
}

TEST(QXRotation, MatrixSidesAndWidths)
{
    fw::TMatrix m;
    // Without rotation and with top alignment the offsets 13 and 17 have no effect. Bottom
    // alignment below shifts by the spare height, 200 - 50 = 150.
    QXFillRotationMatrix(m, qxrotNone, 13, 17, 100, 200, 50, qxveraTop);
    EXPECT_TRUE(m.IsIdentity());
    QXFillRotationMatrix(m, qxrotNone, 0, 0, 100, 200, 50, qxveraBottom);
    EXPECT_EQ(m.m32, 150);

    // A point of the document lands where the turned area shows it.
    struct Case {
        TQXDocRotation rotation;
        TQXVerticalAlign align;
        fw::TPointF in, out;
    };
    // The area is 100 by 200 and the document 50 high. At 90 degrees that height lies along the
    // width, leaving 50 spare; the middle takes half, so the origin lands at 100 - 25 = 75. At 270
    // degrees with bottom alignment, a point 10 down lands at 50 + 10 = 60.
    const Case cases[] = {
        {qxrot90, qxveraTop, {0, 0}, {100, 0}},
        {qxrot90, qxveraMiddle, {0, 0}, {75, 0}},
        {qxrot180, qxveraTop, {0, 0}, {100, 200}},
        {qxrot180, qxveraBottom, {10, 0}, {90, 50}},
        {qxrot270, qxveraTop, {0, 0}, {0, 200}},
        {qxrot270, qxveraBottom, {0, 10}, {60, 200}},
    };
    for (const auto& c : cases) {
        QXFillRotationMatrix(m, c.rotation, 0, 0, 100, 200, 50, c.align);
        EXPECT_EQ(m.Transform(c.in), c.out) << int(c.rotation) << " " << int(c.align);
    }

    EXPECT_EQ(QXRotateSide(qxsdBottom, qxrot90), qxsdLeft);
    EXPECT_EQ(QXRotateSide(qxsdLeft, qxrot90), qxsdTop);
    EXPECT_EQ(QXRotateSide(qxsdLeft, qxrot270), qxsdBottom);
    EXPECT_EQ(QXRotateSide(qxsdTop, qxrot180), qxsdBottom);
    EXPECT_EQ(QXRotateSide(qxsdRight, qxrotNone), qxsdRight);

    fw::TRectF r{0, 0, 10, 10};
    // With true the new width is centred on the old middle, 5, giving 3 to 7. With false the named
    // side moves and the opposite one stays: the last call keeps 7 and moves the left to 6.
    QXSetRectWidth(r, qxsdLeft, 4, true);
    EXPECT_EQ(r, (fw::TRectF{3, 0, 7, 10}));
    QXSetRectWidth(r, qxsdBottom, 2, false);
    EXPECT_EQ(r, (fw::TRectF{3, 0, 7, 2}));
    QXSetRectWidth(r, qxsdLeft, 1, false);
    EXPECT_EQ(r, (fw::TRectF{6, 0, 7, 2}));
}

TEST(QXControls, ParentsAndPointer)
{
    fw::TControl parent, child;
    QXSetControlParent(&child, &parent);
    EXPECT_EQ(child.Parent(), &parent);
    EXPECT_EQ(GetParentForm(&child), nullptr);
    EXPECT_EQ(GetParentForm(nullptr), nullptr);
    EXPECT_TRUE(QXGetShiftState().IsEmpty());
    // Detaches the child while both controls still exist, as they are local objects and neither is
    // to be freed by the other.
    QXSetControlParent(&child, nullptr);
}
