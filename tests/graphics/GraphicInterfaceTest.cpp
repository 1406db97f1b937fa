// The graphic interface on the framework canvas: episodes, mapping, clipping states, pens, brushes, shapes,
// paths and the shared non-text operations of the base class.

#include "GraphicsFixture.h"

#include "foundation/fmxQXStr.h"
#include "framework/core/fwPlatform.h"
#include "framework/drawing/fwImageList.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "graphics/platform/fmxQXCanvasAndroidFM.h"
#include "graphics/platform/fmxQXCanvasLinuxFM.h"
#include "hosts/headless/fwHeadlessHost.h"

#include <cairo.h>

#include <limits>
#include <vector>

using namespace folian;
using namespace folian::testing;

namespace {

/// Records the lines that the shared operations draw.
class TLineRecorder : public TQXFMXGraphicInterface {
public:
    // One drawn segment, from the last MoveTo position to the LineTo target.
    struct TLine {
        float X1, Y1, X2, Y2;
    };
    void MoveTo(TQXFMXCanvas* c, float x, float y) override
    {
        TQXFMXGraphicInterface::MoveTo(c, x, y);
        From = {x, y};
    }
    // Draws through the base class first, then records. From is not advanced here, so a segment is
    // recorded correctly only when its own MoveTo precedes it.
    void LineTo(TQXFMXCanvas* c, float x, float y) override
    {
        TQXFMXGraphicInterface::LineTo(c, x, y);
        Lines.push_back({From.X, From.Y, x, y});
    }
    fw::TPointF From;
    std::vector<TLine> Lines;
};

using GraphicInterfaceTest = GraphicsTest;

} // namespace

TEST_F(GraphicInterfaceTest, EpisodesOpenAndCloseScenesOnlyOutsidePaint)
{
    // A null canvas gives a null wrapper, and DoneDrawing has to accept that null in turn.
    EXPECT_EQ(GI.InitDrawing(nullptr, false), nullptr);
    GI.DoneDrawing(nullptr, false);

    fw::TBitmap bitmap(4, 4);
    // The true flag says that painting is already under way, so the episode neither opens a scene
    // nor closes one.
    auto painting = GI.InitDrawing(&bitmap.Canvas(), true);
    EXPECT_EQ(painting->BeginSceneCounter, 0);
    EXPECT_EQ(bitmap.Canvas().SceneDepth(), 0);
    GI.DoneDrawing(std::move(painting), true);

    // Outside painting the episode opens its own scene and counts it. DoneDrawing uses the same
    // flag and brings the depth back to 0.
    auto measuring = GI.InitDrawing(&bitmap.Canvas(), false);
    EXPECT_EQ(measuring->BeginSceneCounter, 1);
    EXPECT_EQ(bitmap.Canvas().SceneDepth(), 1);
    GI.DoneDrawing(std::move(measuring), false);
    EXPECT_EQ(bitmap.Canvas().SceneDepth(), 0);

    // A finished document refuses scenes: no scene is counted and none is ended.
    fw::TPdfCanvas pdf([](std::span<const std::uint8_t>) {}, {100, 100});
    pdf.Finish();
    auto refused = GI.InitDrawing(&pdf, false);
    EXPECT_EQ(refused->BeginSceneCounter, 0);
    GI.DoneDrawing(std::move(refused), false);
}

TEST(GraphicInterfaceClass, MadeThroughItsClassReference)
{
    const TQXGraphicInterfaceClass cls = fw::ClassOf<TQXFMXGraphicInterface>();
    fw::Owned<TQXGraphicInterface> gi = cls.Create();
    EXPECT_EQ(std::string(gi->ClassName()), "TQXFMXGraphicInterface");
    EXPECT_FALSE(gi->SupportTabs);
    EXPECT_FALSE(gi->SupportHotkeys);
    // The class reference exists for the abstract base too. Only creating an object from it fails,
    // and it does so at run time.
    EXPECT_THROW(fw::ClassOf<TQXGraphicInterface>().Create(), fw::Exception); // abstract
}

TEST_F(GraphicInterfaceTest, WrapperIsChosenByCanvasClassAndPlatform)
{
    EXPECT_EQ(std::string(QX->ClassName()), "TQXFMXCanvasLinux");
    EXPECT_EQ(GI.CanvasClassFor("TCanvas"), fw::ClassOf<TQXFMXCanvasLinux>());
    try {
        // While QXSkiaCanvasClass is null there is no wrapper for this canvas class, and the
        // lookup throws instead of falling back to the platform's wrapper.
        GI.CanvasClassFor("TSkRasterCanvas");
        FAIL() << "a Skia canvas needs its wrapper class";
    } catch (const EFolianError& e) {
        EXPECT_EQ(e.Message(), fw::UnicodeString(errQXSkiaUnitRequired));
    }
    QXSkiaCanvasClass = fw::ClassOf<TQXFMXCanvas>();
    EXPECT_EQ(GI.CanvasClassFor("TGlCanvas"), fw::ClassOf<TQXFMXCanvas>());
    // The class reference is global, so it is cleared again for the tests that follow.
    QXSkiaCanvasClass = nullptr;

    fw::SetPlatform(fw::pfAndroid);
    EXPECT_EQ(GI.CanvasClassFor("TCanvas"), fw::ClassOf<TQXFMXCanvasAndroid>());
    // The platform is global as well. Leaving Android set would change the wrapper that later
    // fixtures get.
    fw::SetPlatform(fw::pfLinux);

    // A second wrapper on the same canvas: SameCanvas has to compare the canvases beneath, not the
    // wrapper objects.
    auto other = GI.InitDrawing(&Canvas(), true);
    EXPECT_TRUE(GI.SameCanvas(QX.get(), other.get()));
    fw::TBitmap elsewhere(2, 2);
    auto third = GI.InitDrawing(&elsewhere.Canvas(), true);
    EXPECT_FALSE(GI.SameCanvas(QX.get(), third.get()));
    GI.DoneDrawing(std::move(other), true);
    GI.DoneDrawing(std::move(third), true);
}

TEST_F(GraphicInterfaceTest, ViewportAndWindowAreEmulated)
{
    fw::TPointF old{-1, -1};
    GI.SetViewportOrgEx(QX.get(), 10, 20, &old);
    EXPECT_EQ(old, (fw::TPointF{0, 0}));
    // Moving the origin keeps the extent. The initial 1 × 1 viewport moved to (10, 20) therefore
    // ends at (11, 21).
    EXPECT_EQ(QX->ViewPortRect, (fw::TRectF{10, 20, 11, 21}));
    GI.SetViewportOrgEx(QX.get(), 30, 40, &old);
    EXPECT_EQ(old, (fw::TPointF{10, 20}));

    fw::TSizeF size;
    GI.SetViewportExtEx(QX.get(), 200, 50, &size);
    EXPECT_EQ(size, (fw::TSizeF{1, 1}));
    GI.GetViewportExtEx(QX.get(), size);
    EXPECT_EQ(size, (fw::TSizeF{200, 50}));

    // Text mode maps the unit square onto itself.
    EXPECT_EQ(GI.SetMapMode(QX.get(), qxMMText), qxMMAnisotropic);
    EXPECT_TRUE(Canvas().Matrix().IsIdentity());

    // Window (0, 0, 100, 100) onto viewport (10, 0, 210, 50).
    GI.SetWindowExtEx(QX.get(), 100, 100, nullptr);
    GI.SetViewportOrgEx(QX.get(), 10, 0, nullptr);
    GI.SetViewportExtEx(QX.get(), 200, 50, nullptr);
    GI.ApplyWindowViewportTransform(QX.get());
    // The window corner goes to 10 + 100 × 200 / 100 = 210 across and 0 + 100 × 50 / 100 = 50
    // down.
    const fw::TPointF mapped = Canvas().Matrix().Transform({100, 100});
    EXPECT_FLOAT_EQ(mapped.X, 210);
    EXPECT_FLOAT_EQ(mapped.Y, 50);

    // A window without extent maps nothing: the transform is left alone rather than made infinite.
    const fw::TMatrix before = Canvas().Matrix();
    GI.SetWindowExtEx(QX.get(), 0, 100, nullptr);
    GI.ApplyWindowViewportTransform(QX.get());
    EXPECT_EQ(Canvas().Matrix(), before);

    TQXCanvasStoreTransformParams saved;
    GI.ScaleCanvasTransform(QX.get(), saved, 4);
    // A scale of 4 makes each unit a quarter as large, so 40 units now reach the place that 10
    // units reached before.
    EXPECT_FLOAT_EQ(Canvas().Matrix().Transform({40, 0}).X, before.Transform({10, 0}).X);
    GI.RestoreCanvasTransform(QX.get(), saved);
    // Exact equality is expected, because restoring puts the saved matrix back rather than
    // multiplying by the inverse scale.
    EXPECT_EQ(Canvas().Matrix(), before);
}

TEST_F(GraphicInterfaceTest, RegionsAreNotImplemented)
{
    EXPECT_FALSE(GI.SupportsRegions());
    TQXRegionHandle rgn = 0;
    fw::TPointF points[1];
    // Wrapping each call in a lambda lets the loop check them one by one, so a failure in one does
    // not hide the others.
    const std::vector<std::function<void()>> calls{
        [&] { GI.GetClipRgn(QX.get(), rgn); },
        [&] { GI.CreateRectRgn(QX.get(), 0, 0, 1, 1); },
        [&] { GI.FreeClipRgn(rgn); },
        [&] { GI.LPtoDP(QX.get(), points); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const EFolianError&) {
            // The first matching handler wins, so this narrower type has to be named ahead of
            // fw::Exception to be told apart.
            ADD_FAILURE() << "the framework's general exception is expected";
        } catch (const fw::Exception& e) {
            EXPECT_EQ(e.Message(), u"The method is not implemented");
        }
    }
}

TEST_F(GraphicInterfaceTest, ClippingStackHoldsAHundredStates)
{
    const fw::TRectF original = Canvas().ClipBounds();
    TQXRegionSaveStates states;
    GI.SaveMultiClippingRegions(QX.get(), states);
    for (int i = 0; i < 120; ++i) {
        GI.SaveAdditionalMultiClippingRegion(QX.get(), states);
        GI.IntersectClipRect(QX.get(), float(i % 50), 0, 200, 60);
    }
    // Index names the last used slot, so 99 means a hundred states. The loop asks for more than
    // that, and the surplus saves must leave the index where it is.
    EXPECT_EQ(states.Index, 99);
    GI.RestoreMultiClippingRegions(QX.get(), states);
    // Restoring goes back to the first saved state in one call, however many were stacked and even
    // though some saves were not kept.
    EXPECT_EQ(Canvas().ClipBounds(), original);

    TQXRegionSaveState one;
    // Saves the current clip into the state and narrows it in one step, so the restore below needs
    // no separate save.
    GI.IntersectClipRectEx(QX.get(), 5, 5, 10, 10, one);
    EXPECT_EQ(Canvas().ClipBounds(), (fw::TRectF{5, 5, 10, 10}));
    GI.RestoreClippingRegion(QX.get(), one);
    EXPECT_EQ(Canvas().ClipBounds(), original);
}

TEST_F(GraphicInterfaceTest, BrushesTakeOpacityAndColourZeroMeansNone)
{
    GI.SetBrush(QX.get(), 0, 255);
    EXPECT_FALSE(GI.IsBrushVisible(QX.get()));
    EXPECT_EQ(GI.GetBrushColor(QX.get()), 0u);

    GI.SetBrush(QX.get(), 0x80FF0000, 128); // 128 × 128 / 255 = 64.25
    EXPECT_TRUE(GI.IsBrushVisible(QX.get()));
    // The product is rounded down: 64 is 0x40, and the colour channels stay as they were.
    EXPECT_EQ(GI.GetBrushColor(QX.get()), 0x40FF0000u);

    auto saved = GI.CloneBrush(QX.get());
    GI.SetBrush(QX.get(), 0xFF00FF00, 255);
    // The clone is independent of the live brush, which has turned green meanwhile. Setting it
    // hands over ownership, so saved is empty afterwards.
    GI.SetQXBrush(QX.get(), std::move(saved));
    EXPECT_EQ(GI.GetBrushColor(QX.get()), 0x40FF0000u);

    // A clear pen has a colour but draws nothing. Copying it to the brush must carry over the
    // invisibility, not just the colour.
    GI.SetPen(QX.get(), 0xFF0000FF, 1, qxpsClear);
    GI.SetPenColorToBrush(QX.get());
    EXPECT_FALSE(GI.IsBrushVisible(QX.get()));
    GI.SetPen(QX.get(), 0xFF0000FF, 1, qxpsSolid);
    GI.SetPenColorToBrush(QX.get());
    EXPECT_EQ(GI.GetBrushColor(QX.get()), 0xFF0000FFu);

    GI.SetDiagonalBrush(QX.get(), fw::claWhite, 0xFF000000, 0, 0);
    // The brush reports the second colour at about half its alpha, 0x80 instead of 0xFF.
    EXPECT_EQ(GI.GetBrushColor(QX.get()), 0x80000000u);
}

TEST_F(GraphicInterfaceTest, PenStylesReadBack)
{
    for (TQXPenStyle style : {qxpsSolid, qxpsDash, qxpsDot, qxpsDashDot, qxpsDashDotDot, qxpsClear, qxpsInsideFrame}) {
        GI.SetPen(QX.get(), 0xFF112233, 3, style);
        fw::TAlphaColor color = 0;
        float width = 0;
        TQXPenStyle read = qxpsSolid;
        GI.GetPen(QX.get(), color, width, read);
        EXPECT_EQ(read, style);
        EXPECT_EQ(color, 0xFF112233u);
        EXPECT_EQ(width, 3);
    }
}

TEST_F(GraphicInterfaceTest, InsideFramePenDrawsWithinTheRectangle)
{
    // Without a brush the interior stays white, so the ink found below comes from the pen alone.
    GI.SetBrush(QX.get(), 0, 255);
    GI.SetPen(QX.get(), fw::claBlack, 1, qxpsInsideFrame);
    GI.Rectangle(QX.get(), 10, 10, 20, 20);
    EXPECT_EQ(Bitmap.Pixel(15, 10), fw::claBlack);
    EXPECT_EQ(Bitmap.Pixel(15, 9), fw::claWhite);
    // The right edge is exclusive: a rectangle from 10 to 20 has its last column at 19, and a
    // plain centred pen would spill past it.
    EXPECT_EQ(Bitmap.Pixel(19, 15), fw::claBlack);
    EXPECT_EQ(Bitmap.Pixel(20, 15), fw::claWhite);
    EXPECT_EQ(Bitmap.Pixel(15, 15), fw::claWhite);
}

TEST_F(GraphicInterfaceTest, PolylineStaysOpen)
{
    // A width of 2 centred on a whole coordinate covers complete pixels on both sides: the line at
    // y = 10 fills rows 9 and 10.
    GI.SetPen(QX.get(), fw::claBlack, 2, qxpsSolid);
    const std::vector<fw::TPointF> points{{10, 10}, {50, 10}, {50, 50}};
    GI.Polyline(QX.get(), points);
    EXPECT_TRUE(Inked(30, 10));
    EXPECT_TRUE(Inked(50, 30));
    EXPECT_FALSE(Inked(30, 30)); // on the diagonal that would close the figure

    GI.SetBrush(QX.get(), 0xFFFF0000, 255);
    GI.SetPen(QX.get(), 0, 0, qxpsClear);
    GI.Polygon(QX.get(), std::vector<fw::TPointF>{{100, 10}, {140, 10}, {140, 50}});
    // The slanted edge runs from (100, 10) to (140, 50), so at x = 135 the figure reaches down to
    // about y = 45 and row 20 is well inside.
    EXPECT_EQ(Bitmap.Pixel(135, 20), 0xFFFF0000u);
}

TEST_F(GraphicInterfaceTest, GradientsKeepTheirAbsolutePlace)
{
    GI.SetRectangleGradientBrush(QX.get(), 0, 0, 100, 100, 0xFF000000, 0xFFFFFFFF, true, 255, 255);
    // Gradient positions are relative to the filled shape. For a shape from y = 50 to 100 the
    // gradient's start is (0 - 50) / 50 = -1 and its end (100 - 50) / 50 = 1, which keeps the
    // colours where the full rectangle has them.
    QX->AdjustGradientFor(fw::TRectF{0, 50, 100, 100});
    const fw::TGradient& g = Canvas().Fill().Gradient;
    EXPECT_FLOAT_EQ(g.StartPosition.Y, -1);
    EXPECT_FLOAT_EQ(g.StopPosition.Y, 1);

    // Opacity goes into the alpha, rounded down.
    GI.SetRectangleGradientBrush(QX.get(), 0, 0, 10, 10, 0xFF000000, 0xFF0000FF, false, 128, 255);
    EXPECT_EQ(Canvas().Fill().Gradient.Points[0].Color, 0x80000000u);

    GI.SetPen(QX.get(), 0, 0, qxpsClear);
    GI.RectangleGradient(QX.get(), 0, 0, 200, 60, 0xFFFF0000, 0xFF0000FF, false);
    // The probes are bounds, not exact colours, because the blend has already begun: near x = 2 of
    // 200 red is about 252.
    EXPECT_GT(fw::RedOf(Bitmap.Pixel(2, 30)), 240);
    EXPECT_GT(fw::BlueOf(Bitmap.Pixel(197, 30)), 240);
}

TEST_F(GraphicInterfaceTest, PathsCollectUntilFilled)
{
    GI.SetBrush(QX.get(), 0xFF00FF00, 255);
    GI.SetPen(QX.get(), 0, 0, qxpsClear);
    GI.FillPath(QX.get(), true, true); // nothing begun: nothing to fill

    GI.BeginPath(QX.get());
    // A single point encloses no area and must not start a figure.
    GI.PathAddPolygon(QX.get(), std::vector<fw::TPointF>{{1, 1}});
    EXPECT_TRUE(QX->Path()->IsEmpty());
    GI.PathAddRect(QX.get(), 10, 10, 30, 30);
    // Adding a figure only collects it. Nothing reaches the bitmap before FillPath.
    EXPECT_FALSE(Inked(20, 20));
    GI.FillPath(QX.get(), false, true);
    EXPECT_EQ(Bitmap.Pixel(20, 20), 0xFF00FF00u);

    // The base class has no paths: its path operations draw at once.
    GI.TQXGraphicInterface::PathAddRect(QX.get(), 50, 10, 70, 30);
    // The qualified call above bypasses the override and runs the base version, so the rectangle
    // appears without any FillPath, in the current brush.
    EXPECT_EQ(Bitmap.Pixel(60, 20), 0xFF00FF00u);
}

TEST_F(GraphicInterfaceTest, ImageListsAreCentredInTheirBox)
{
    fw::TImageList images;
    fw::TBitmap red(10, 10);
    red.Clear(0xFFFF0000);
    images.Add(red);
    // The 10 × 10 image in a 30 × 30 box starts at (30 - 10) / 2 = 10 and covers pixels 10 to 19
    // both ways. It is not enlarged to fill the box.
    GI.DrawImageList(QX.get(), &images, 0, 0, 0, 30, 30, 0, 96);
    EXPECT_EQ(Bitmap.Pixel(15, 15), 0xFFFF0000u);
    EXPECT_EQ(Bitmap.Pixel(5, 5), fw::claWhite);

    // Both values go in as the available box and come out as the size to use, rounded to whole
    // units: 7.6 becomes 8.
    float w = 7.6f, h = 9;
    GI.GetImageListSize(&images, 0, 96, w, h); // the square image shrinks to 7.6 × 7.6
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);
    w = 1;
    GI.GetImageListSize(&images, 7, 96, w, h); // no such image: unchanged
    EXPECT_EQ(w, 1);
}

TEST_F(GraphicInterfaceTest, PicturesDrawAtTheirSizeOrStretched)
{
    fw::TBitmap red(10, 5);
    red.Clear(0xFFFF0000);
    const TQXRasterGraphicFM picture(red);
    GI.DrawGraphic(QX.get(), 20, 20, &picture, true);
    // At (20, 20) the 10 × 5 picture covers columns 20 to 29 and rows 20 to 24. This is its last
    // pixel, and the next two probes are just outside.
    EXPECT_EQ(Bitmap.Pixel(29, 24), 0xFFFF0000u);
    EXPECT_EQ(Bitmap.Pixel(30, 24), fw::claWhite);
    EXPECT_EQ(Bitmap.Pixel(25, 25), fw::claWhite);
    GI.StretchDrawBitmap(QX.get(), {100, 0, 140, 40}, &picture, false);
    // The picture is stretched to the whole target without keeping its 2 : 1 shape, so even the
    // last corner pixel is painted.
    EXPECT_EQ(Bitmap.Pixel(139, 39), 0xFFFF0000u);
    GI.PrintBitmap(QX.get(), {150, 0, 160, 10}, &picture, true);
    EXPECT_EQ(Bitmap.Pixel(155, 5), 0xFFFF0000u);
    // A null picture must be accepted and draw nothing.
    GI.DrawBitmap(QX.get(), 0, 0, nullptr, true);
}

TEST_F(GraphicInterfaceTest, CopyRectReplacesPixelsWithinBothPictures)
{
    fw::TBitmap source(4, 4);
    source.Clear(0x80FF0000);
    source.SetPixel(3, 3, 0xFF00FF00);
    TQXRasterGraphicFM from(source);
    fw::TBitmap target(5, 5);
    target.Clear(fw::claWhite);
    TQXRasterGraphicFM to(target);
    int changes = 0;
    to.SetOnChange([&](fw::TObject*) { ++changes; });

    GI.CopyRect(&to, 3, 3, &from, {2, 2, 6, 6}); // clipped to 2 × 2 source pixels and the target's corner
    // Compares with the source's own pixel, so the check holds however a half-transparent colour
    // is stored.
    EXPECT_EQ(to.Bitmap().Pixel(3, 3), from.Bitmap().Pixel(2, 2)); // replaced, not blended over white
    EXPECT_EQ(to.Bitmap().Pixel(4, 4), 0xFF00FF00u);
    EXPECT_EQ(to.Bitmap().Pixel(2, 2), fw::claWhite);
    // A copy reports one change as a whole, not one for each pixel.
    EXPECT_EQ(changes, 1);

    // A picture copies onto itself as if through a copy.
    GI.CopyRect(&from, 1, 1, &from, {0, 0, 4, 4});
    // The green corner receives the former pixel (2, 2), which has the same colour as (0, 0).
    EXPECT_EQ(from.Bitmap().Pixel(3, 3), from.Bitmap().Pixel(0, 0));
    // The copied block would end at -10 + 4 = -6, wholly outside the target. No pixel changes, so
    // no change is reported.
    GI.CopyRect(&to, -10, -10, &from, {0, 0, 4, 4});
    EXPECT_EQ(changes, 1);

    // Places and rectangles at the ends of the integers overflow nothing: the first lies far outside, the
    // second puts the source's origin onto the target's.
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    // Clipping the source's left edge from least to 0 moves the target place by 2147483648, giving
    // 4294967295. That does not fit an int, and a wrapped value could land inside the picture.
    GI.CopyRect(&to, most, 0, &from, {least, 0, 4, 4});
    EXPECT_EQ(changes, 1);
    // Here the same shift brings least to exactly 0, so the whole 4 × 4 source is copied to the
    // target's origin.
    GI.CopyRect(&to, least, least, &from, {least, least, most, most});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(to.Bitmap().Pixel(0, 0), from.Bitmap().Pixel(0, 0));
}

TEST_F(GraphicInterfaceTest, MinLineWidthFollowsTheScale)
{
    // The minimum is one device pixel, 1 / scale, but no more than 1: scale 2 gives 0.5, while
    // scale 0.5 stays at 1 instead of 2.
    for (auto [scale, expected] : {std::pair{2.0f, 0.5f}, {1.0f, 1.0f}, {0.5f, 1.0f}}) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
        cairo_t* cr = cairo_create(surface);
        {
            // The inner block ends the canvas before the cairo context it draws on is destroyed.
            fw::TCanvas canvas(cr, scale);
            auto qx = GI.InitDrawing(&canvas, true);
            EXPECT_EQ(GI.MinLineWidth(qx.get()), expected);
            GI.DoneDrawing(std::move(qx), true);
        }
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Without a canvas there is no scale to ask for, and the answer is 1.
    EXPECT_EQ(GI.MinLineWidth(nullptr), 1);
}

TEST(GraphicInterfaceMarks, DropCaretAndResizeGuides)
{
    fw::TBitmap bitmap(10, 10);
    TLineRecorder gi;
    auto qx = gi.InitDrawing(&bitmap.Canvas(), true);
    // Returns the heights of the recorded lines and empties the record, so each check sees only
    // what was drawn since the previous one.
    auto ys = [&] {
        std::vector<float> result;
        for (const auto& line : gi.Lines)
            result.push_back(line.Y1);
        gi.Lines.clear();
        return result;
    };
    gi.LineDragDropCaret(qx.get(), 3, 0.4f, 5.6f);
    // The ends are rounded to 0 and 6, and a stroke is drawn at every second unit, the end
    // included.
    EXPECT_EQ(ys(), (std::vector<float>{0, 2, 4, 6}));
    gi.LineDragDropCaret(qx.get(), 3, -3, -1);
    // Strokes sit on even positions. From -3 the first is -2, and the next, 0, is already past the
    // end at -1.
    EXPECT_EQ(ys(), (std::vector<float>{-2}));
    gi.DrawTableResizeVLine(qx.get(), 3, 0, 10);
    // Strokes come in groups of three, two units apart, with one place left out between groups,
    // here 6. The group begun at 8 is completed, so it runs past the end at 10 to 12.
    EXPECT_EQ(ys(), (std::vector<float>{0, 2, 4, 8, 10, 12}));
    gi.DrawTableResizeVLine(qx.get(), 3, 0, std::numeric_limits<float>::infinity());
    // The start lies beyond the 32-bit integers and the end is infinite. The loop must still
    // finish, and nothing is drawn.
    gi.LineDragDropCaret(qx.get(), 3, 2.2e9f, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(ys().empty()); // both end
    gi.DrawTableResizeHLine(qx.get(), 0, 10, 3);
    ASSERT_EQ(gi.Lines.size(), 6u);
    // The horizontal guide uses the same pattern along x: the fourth stroke opens the second group
    // at 8 and is one unit long.
    EXPECT_EQ(gi.Lines[3].X1, 8);
    EXPECT_EQ(gi.Lines[3].X2, 9);
    gi.DoneDrawing(std::move(qx), true);
}

TEST(GraphicInterfacePrinter, PrinterCanvasAndCopiesComeFromTheHostsPrinterOnEverySystem)
{
    fw::THeadlessHost host;
    TQXFMXGraphicInterface gi;
    for (fw::TOSPlatform platform : {fw::pfWindows, fw::pfMacOS, fw::pfIOS, fw::pfAndroid, fw::pfLinux}) {
        fw::SetPlatform(platform);
        // Canvas and extra data start out non-null, so the nulls expected below prove that the
        // call clears both when the host has no printer.
        fw::TCanvas* canvas = &fw::MeasuringCanvas();
        TQXCanvasExtraData extra = std::make_shared<int>(1);
        host.PrinterDevice.reset();
        gi.CreatePrinterCanvas(canvas, extra);
        EXPECT_EQ(canvas, nullptr);
        EXPECT_EQ(extra, nullptr);
        EXPECT_FALSE(gi.PrinterSupportsCopies(2));

        host.PrinterDevice = std::make_unique<fw::THeadlessPrinter>(fw::PaperA4, std::vector<fw::TPrinterDPI>{}, true);
        gi.CreatePrinterCanvas(canvas, extra);
        // The canvas belongs to the host's printer, so the pointer is valid only while that device
        // exists. Replacing the device below ends it.
        EXPECT_EQ(canvas, &host.PrinterDevice->Canvas());
        EXPECT_EQ(extra, nullptr);
        EXPECT_TRUE(gi.PrinterSupportsCopies(2));
        host.PrinterDevice = std::make_unique<fw::THeadlessPrinter>();
        // A printer made with the defaults does not report support for copies, so a printer being
        // present is not enough.
        EXPECT_FALSE(gi.PrinterSupportsCopies(2));
    }
    // The loop ends on this platform anyway. Setting it here keeps later tests independent of the
    // list's order.
    fw::SetPlatform(fw::pfLinux);
}

TEST(GraphicInterfacePrinter, APictureForAnotherCanvasKindIsABitmapOfTheSize)
{
    auto picture = TQXRasterGraphicFM::CreateForCanvasClass("TPdfCanvas", 30, 20);
    // The class name asks for a different canvas kind, yet the result is still a raster picture
    // with exactly the requested pixels.
    EXPECT_EQ(picture->Bitmap().Width(), 30);
    EXPECT_EQ(picture->Bitmap().Height(), 20);
    // A negative width counts as 0 and gives an empty bitmap instead of an error.
    EXPECT_EQ(TQXRasterGraphicFM::CreateForCanvasClass("TCanvas", -5, 3)->Bitmap().Width(), 0);
}
