// Patterned lines: which are one pen stroke and which are built from pieces, where the pieces lie, and
// that no width or period makes the drawing endless.

#include "foundation/fmxQXFuncs.Lines.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrInFM.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace folian;

namespace {

/// Records strokes, filled pieces and dots instead of drawing them.
class TRecorder : public TQXFMXGraphicInterface {
public:
    using TQXFMXGraphicInterface::SetPen;
    // Line receives no pen style, so the style set last is remembered here and stored with the
    // next stroke.
    void SetPen(TQXFMXCanvas* c, fw::TAlphaColor color, float width, TQXPenStyle style) override
    {
        TQXFMXGraphicInterface::SetPen(c, color, width, style);
        Style = style;
    }
    void Line(TQXFMXCanvas*, float x1, float y1, float x2, float y2) override
    {
        Strokes.push_back({Style, {x1, y1, x2, y2}});
    }
    void FillRect(TQXFMXCanvas*, const fw::TRectF& r) override { Pieces.push_back(r); }
    void Ellipse(TQXFMXCanvas*, float x1, float y1, float x2, float y2) override { Dots.push_back({x1, y1, x2, y2}); }
    // The fixed value makes period scaling predictable. At 96 a period is used as given.
    float GetFontPixelsPerInch(TQXFMXCanvas*) override { return PixelsPerInch; }

    struct TStroke {
        TQXPenStyle Style;
        fw::TRectF Line;
    };
    TQXPenStyle Style = qxpsSolid;
    float PixelsPerInch = 96;
    std::vector<TStroke> Strokes;
    std::vector<fw::TRectF> Pieces;
    std::vector<fw::TRectF> Dots;
};

class LinesTest : public ::testing::Test {
protected:
    // The canvas is borrowed from Bitmap, so InitDrawing runs once all members exist. The
    // destructor body hands it back through DoneDrawing while Bitmap and GI are still alive.
    LinesTest() : Bitmap(10, 10) { QX = GI.InitDrawing(&Bitmap.Canvas(), true); }
    ~LinesTest() override { GI.DoneDrawing(std::move(QX), true); }

    // Draws one horizontal line at y = 10. The lists are emptied first, so the checks that follow
    // see only this line.
    void H(TQXLineStyle style, float width, float left, float right, float period)
    {
        GI.Strokes.clear();
        GI.Pieces.clear();
        GI.Dots.clear();
        QXDrawCustomHLine(QX.get(), fw::claBlack, style, width, left, right, 10, period, &GI);
    }
    // The left edges show both the number of pieces and their spacing in a single comparison.
    std::vector<float> Starts() const
    {
        std::vector<float> result;
        for (const fw::TRectF& r : GI.Pieces)
            result.push_back(r.Left);
        return result;
    }

    fw::TBitmap Bitmap;
    TRecorder GI;
    fw::Owned<TQXFMXCanvas> QX;
};

} // namespace

TEST_F(LinesTest, PatternsThatAPenDrawsAreOneStroke)
{
    struct TCase {
        TQXLineStyle Style;
        float Width, Period;
        TQXPenStyle Pen;
    };
    // A period of 0 leaves the spacing to the style. An explicit period still gives a pen stroke
    // when it equals the pen's own pattern, as 8 does for dashes of width 2. A solid line ignores
    // its period.
    const TCase strokes[] = {
        {qxlsNormal, 3, 7, qxpsSolid},
        {qxlsDotted, 1, 0, qxpsDot},
        {qxlsDashed, 2, 0, qxpsDash},
        {qxlsDashed, 2, 8, qxpsDash},
        {qxlsDashDotted, 2, 0, qxpsDashDot},
        {qxlsDashDotDotted, 2, 0, qxpsDashDotDot},
        {qxlsDashDotDotted, 2, 16, qxpsDashDotDot},
    };
    for (const TCase& c : strokes) {
        H(c.Style, c.Width, 0, 100, c.Period);
        ASSERT_EQ(GI.Strokes.size(), 1u);
        EXPECT_EQ(GI.Strokes[0].Style, c.Pen);
        EXPECT_EQ(GI.Strokes[0].Line, (fw::TRectF{0, 10, 100, 10}));
        EXPECT_TRUE(GI.Pieces.empty());
    }
    // The vertical line of the same style is the same stroke turned.
    QXDrawCustomVLine(QX.get(), fw::claBlack, qxlsDashDotted, 2, 5, 0, 50, 0, &GI);
    EXPECT_EQ(GI.Strokes.back().Style, qxpsDashDot);
    EXPECT_EQ(GI.Strokes.back().Line, (fw::TRectF{5, 0, 5, 50}));
}

TEST_F(LinesTest, OtherPatternsAreBuiltFromPieces)
{
    // Each dot fills half the period, here 2 of 4, and is centred on the line, from 9.5 to 10.5.
    H(qxlsDotted, 1, 0, 12, 4);
    EXPECT_TRUE(GI.Strokes.empty());
    EXPECT_EQ(Starts(), (std::vector<float>{0, 4, 8}));
    EXPECT_EQ(GI.Pieces[0], (fw::TRectF{0, 9.5f, 2, 10.5f}));

    // Twice the resolution doubles a given period.
    GI.PixelsPerInch = 192;
    // The period becomes 4 * 192 / 96 = 8, so a third dot at 16 would lie past the end at 12.
    H(qxlsDotted, 1, 0, 12, 4);
    EXPECT_EQ(Starts(), (std::vector<float>{0, 8}));
    GI.PixelsPerInch = 96;

    // A dash covers three quarters of the period, 7.5 of 10. The third would run from 20 to 27.5
    // and is shortened to 25.
    H(qxlsDashed, 2, 0, 25, 10);
    EXPECT_EQ(Starts(), (std::vector<float>{0, 10, 20}));
    EXPECT_FLOAT_EQ(GI.Pieces[0].Right, 7.5f);
    EXPECT_FLOAT_EQ(GI.Pieces[2].Right, 25); // the last dash is cut at the end

    // Each period of 7 holds a dash at its start and a dot 5 further on.
    H(qxlsDashDotted, 1, 0, 14, 7);
    EXPECT_EQ(Starts(), (std::vector<float>{0, 5, 7, 12}));

    // Without a given period the step is three widths, 6 here, and the last piece is cut from 12
    // to 13.
    H(qxlsHidden, 2, 0, 13, 0);
    EXPECT_EQ(Starts(), (std::vector<float>{0, 6, 12}));
    EXPECT_FLOAT_EQ(GI.Pieces[2].Right, 13);
}

TEST_F(LinesTest, RoundDotsAreNeverCut)
{
    H(qxlsRoundDotted, 1, 0, 6.5f, 0);
    EXPECT_EQ(Starts(), (std::vector<float>{0, 2, 4}));
    // The dot at 4, which fitted on the line of 6.5, is left out whole on a line of 5.
    H(qxlsRoundDotted, 1, 0, 5, 0);
    EXPECT_EQ(Starts(), (std::vector<float>{0, 2}));
    // Wide dots are ellipses, not rectangles. At width 4 they start 8 apart and span 5, so a
    // third, from 16 to 21, would pass the end at 20 and is omitted.
    H(qxlsRoundDotted, 4, 0, 20, 0);
    EXPECT_TRUE(GI.Pieces.empty());
    ASSERT_EQ(GI.Dots.size(), 2u);
    EXPECT_EQ(GI.Dots[1], (fw::TRectF{8, 8, 13, 13}));
}

TEST_F(LinesTest, EmptyOrDegenerateLinesEnd)
{
    H(qxlsDashed, 2, 50, 50, 10);
    EXPECT_TRUE(GI.Pieces.empty());
    // A solid line whose end lies before its start is still passed to the pen as one stroke.
    H(qxlsNormal, 2, 50, 40, 0);
    EXPECT_EQ(GI.Strokes.size(), 1u);
    // Patterns that would not advance draw nothing instead of running for ever.
    for (auto [style, width, period] : {std::tuple{qxlsRoundDotted, 0.0f, 0.0f}, {qxlsHidden, 0.0f, 0.0f},
             {qxlsDotted, -1.0f, 0.0f}, {qxlsDashed, 1.0f, -8.0f}, {qxlsDashDotDotted, 1.0f, -4.0f}}) {
        H(style, width, 0, 100, period);
        EXPECT_TRUE(GI.Pieces.empty());
        EXPECT_TRUE(GI.Dots.empty());
    }
    // Adding a period to minus infinity leaves it unchanged, and an infinite end is never reached,
    // so neither line could finish if it were stepped through.
    H(qxlsDotted, 1, -std::numeric_limits<float>::infinity(), 100, 4);
    H(qxlsRoundDotted, 1, 0, std::numeric_limits<float>::infinity(), 0);
    EXPECT_TRUE(GI.Pieces.empty());
}

TEST_F(LinesTest, FocusRectangleIsMadeOfPixelSquares)
{
    GI.Pieces.clear();
    QXDrawFocusRect(QX.get(), fw::claBlack, {0, 0, 8, 6}, &GI);
    // Top and bottom from 0 to 7: squares at 0, 2, 4; the sides from 0 to 5: at 0, 2.
    EXPECT_EQ(GI.Pieces.size(), 3u + 3u + 2u + 2u);
    // The first square starts at the corner and is centred on the edge, half a pixel to each side
    // of y = 0.
    EXPECT_EQ(GI.Pieces[0], (fw::TRectF{0, -0.5f, 1, 0.5f}));
}
