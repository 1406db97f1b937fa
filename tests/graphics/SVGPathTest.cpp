/*
 * Checks how SVG path data is read, mapped from a view box to a target rectangle and handed on as
 * path calls, and how paths are kept in collections, streamed properties and a figure cache. Most
 * tests go through PathLog, which draws on a small bitmap through a recording interface and
 * returns the calls as text. The expected strings therefore show both which commands were accepted
 * and where their points landed. Where reading stops early, the figure begun so far is still
 * ended.
 */
#include "graphics/fmxQXSVGPath.h"

#include "PictureFixtures.h"

#include "framework/core/fwStrUtils.h"
#include "framework/streaming/fwComponent.h"
#include "framework/streaming/fwFiler.h"
#include "framework/streaming/fwProperties.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <numbers>

using namespace folian;
using namespace folian::test;

namespace {

/// Records the path calls as text and draws them too.
class TRecordingInterface : public TQXFMXGraphicInterface {
public:
    // Grows until someone clears it. The overrides append their letter first and then call the
    // base class, so the log has the calls in the order they arrived and the drawing still
    // happens.
    std::string Log;

    void BeginPath(TQXFMXCanvas* c) override
    {
        Log += "B";
        TQXFMXGraphicInterface::BeginPath(c);
    }
    void EndPath(TQXFMXCanvas* c) override
    {
        Log += " E";
        TQXFMXGraphicInterface::EndPath(c);
    }
    void PathStartFigure(TQXFMXCanvas* c) override
    {
        Log += " S";
        TQXFMXGraphicInterface::PathStartFigure(c);
    }
    void PathCloseFigure(TQXFMXCanvas* c) override
    {
        Log += " Z";
        TQXFMXGraphicInterface::PathCloseFigure(c);
    }
    void PathMoveTo(TQXFMXCanvas* c, float x, float y) override
    {
        Log += " M" + Point({x, y});
        TQXFMXGraphicInterface::PathMoveTo(c, x, y);
    }
    void PathAddLineTo(TQXFMXCanvas* c, float x, float y) override
    {
        Log += " L" + Point({x, y});
        TQXFMXGraphicInterface::PathAddLineTo(c, x, y);
    }
    void PathAddBezierTo(TQXFMXCanvas* c, fw::TPointF p1, fw::TPointF p2, fw::TPointF end) override
    {
        Log += " C" + Point(p1) + " " + Point(p2) + " " + Point(end);
        TQXFMXGraphicInterface::PathAddBezierTo(c, p1, p2, end);
    }

private:
    static std::string Number(double v)
    {
        // Two decimals are enough to tell the expected points apart and hide float noise: 3.3333
        // becomes 3.33.
        double r = std::round(v * 100) / 100;
        // Negative zero compares equal to zero, so this replaces it with a positive one; to_chars
        // would otherwise print "-0" and the logs would not match.
        if (r == 0)
            r = 0;
        // The shortest text of a double needs at most 24 characters, so to_chars cannot run out of
        // room here.
        char buffer[32];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, r).ptr;
        return std::string(buffer, end);
    }
    static std::string Point(fw::TPointF p) { return Number(p.X) + "," + Number(p.Y); }
};

std::string PathLog(
    std::u16string_view data, TQXIntRect viewBox = {0, 0, 10, 10}, fw::TRectF rect = {0, 0, 100, 100}, double angle = 0)
{
    fw::TBitmap bitmap(4, 4);
    auto gi = fw::Make<TRecordingInterface>();
    auto canvas = gi->InitDrawing(&bitmap.Canvas(), false);
    // The defaults map a 10 x 10 view box to a 100 x 100 rectangle, so coordinates in the log are
    // ten times those in the data. The 4 x 4 bitmap does not matter to the log, since the calls
    // are recorded before anything is clipped.
    MakePathFromSVGPath(canvas.get(), *gi, rect, data, viewBox, angle);
    gi->DoneDrawing(std::move(canvas), false);
    return gi->Log;
}

} // namespace

TEST(SVGPath, Commands)
{
    struct Case {
        std::u16string_view Data;
        std::string Log;
        TQXIntRect ViewBox = {0, 0, 10, 10};
        fw::TRectF Rect = {0, 0, 100, 100};
    };
    const TQXIntRect unit{0, 0, 10, 10};
    const fw::TRectF same{0, 0, 10, 10};
    // A command whose numbers cannot be read leaves no trace, and nothing after it is read:
    // exponents, a plus sign, a comma followed by a blank, and the A and S commands all end the
    // path there. A quadratic curve is logged as a cubic one with control points two thirds of the
    // way to its own: for Q5 10 10 0 from 0,0 that is 3.33,6.67 and 6.67,6.67. T mirrors the
    // control point 5,10 at 10,0 to 15,-10, which gives 13.33,-6.67.
    const Case cases[] = {
        {u"M0 0 L10 0 L10 10 Z", "B S M0,0 L100,0 L100,100 Z E"},
        {u"M0 0 10 0 10 10", "B S M0,0 L100,0 L100,100 E"},
        {u"M10-5", "B S M10,-5 E", unit, same},
        {u"M0,0L5,5", "B S M0,0 L50,50 E"},
        {u"M0, 0", "B S E"},
        {u"M0 0 L1e3 5", "B S M0,0 E"},
        {u"M0 0 L+5 5", "B S M0,0 E"},
        {u"M0 0 L5 5 A1 1 0 0 1 9 9 L2 2", "B S M0,0 L50,50 E"},
        {u"M0 0 L1 1 S2 2 3 3", "B S M0,0 L10,10 E"},
        {u"M0 -960", "B S M0,0 E", {0, -960, 960, 0}, {0, 0, 96, 96}},
        {u"M1 1 h2 v3 H0 V0 z", "B S M1,1 L3,1 L3,4 L0,4 L0,0 Z E", unit, same},
        {u"M1 1 L2 2 Z m1 0 l1 0", "B S M1,1 L2,2 Z S M2,1 L3,1 E", unit, same},
        {u"M1 1 c1 0 2 0 2 2", "B S M1,1 C2,1 3,1 3,3 E", unit, same},
        {u"M0 0 Q5 10 10 0 T20 0", "B S M0,0 C3.33,6.67 6.67,6.67 10,0 C13.33,-6.67 16.67,-6.67 20,0 E", unit, same},
        {u"M0 0 q5 10 10 0 t10 0", "B S M0,0 C3.33,6.67 6.67,6.67 10,0 C13.33,-6.67 16.67,-6.67 20,0 E", unit, same},
        {u"M0 0 T10 0", "B S M0,0 C0,0 3.33,0 10,0 E", unit, same},
        {u"M0 0 C1 2 3 4 5 6 T7 8", "B S M0,0 C1,2 3,4 5,6 C7.67,8.67 8.33,9.33 7,8 E", unit, same},
        {u"M0.5 1.25 L2.5.5 1", "B S M0.5,1.25 E", unit, same},
        {u"M0 0 L1 1", "B E", {0, 0, 0, 10}},
        {u"M0 0", "B S M50,50 E", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        {u"", "B S E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fw::UnicodeToUtf8(c.Data));
        EXPECT_EQ(PathLog(c.Data, c.ViewBox, c.Rect), c.Log);
    }
}

TEST(SVGPath, Rotation)
{
    // The turn is about the centre of the rectangle, 50,50. The corner 0,0 lies at -50,-50 from it
    // and a quarter turn takes that to 50,-50, which is the point 100,0.
    EXPECT_EQ(PathLog(u"M0 0 L10 0", {0, 0, 10, 10}, {0, 0, 100, 100}, std::numbers::pi / 2), "B S M100,0 L100,100 E");
    // The point is the top left corner of a view box that ends at INT_MAX. Floats near 2^31 are
    // 128 apart, so the corner has to be subtracted before rounding to float, or the box of 10
    // units would collapse.
    EXPECT_EQ(PathLog(u"M2147483637 2147483637", {INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX}, {0, 0, 100, 100},
                  std::numbers::pi / 2),
        "B S M100,0 E");
}

TEST(SVGPath, FillsTheTriangle)
{
    TDrawingEpisode e(100, 100);
    e.GI->SetBrush(e.Canvas.get(), 0xFF008000, 255);
    MakePathFromSVGPath(e.Canvas.get(), *e.GI, {0, 0, 100, 100}, u"M0 0 L10 0 L10 10 Z", {0, 0, 10, 10}, 0);
    e.GI->FillPath(e.Canvas.get(), false, true);
    auto& b = e.Done();
    // The filled half is where x is greater than y. The points 60,40 and 40,60 lie close to the
    // diagonal on either side, so a mirrored or shifted triangle would fail.
    EXPECT_EQ(b.Pixel(90, 10), 0xFF008000u);
    EXPECT_EQ(b.Pixel(60, 40), 0xFF008000u);
    EXPECT_EQ(b.Pixel(10, 90), 0u);
    EXPECT_EQ(b.Pixel(40, 60), 0u);
}

TEST(SVGPathCollection, FindAndAddFrom)
{
    TQXSVGPathCollection paths, other;
    auto* doc = paths.Add();
    doc->Name = u"Doc";
    doc->Path = u"M0 0";
    EXPECT_EQ(paths.Find(u"Doc"), 0);
    EXPECT_EQ(paths.Find(u"doc"), -1);
    EXPECT_EQ(paths.FindItem(u"doc"), nullptr);
    EXPECT_EQ(doc->DisplayName(), u"Doc");
    // This second, unnamed item shows the class name instead, and it counts towards the three
    // items expected below.
    EXPECT_EQ(paths.Add()->DisplayName(), u"TQXSVGPathCollectionItem");

    auto* replacement = other.Add();
    replacement->Name = u"Doc";
    replacement->Path = u"M1 1";
    replacement->ViewBox()->SetValues(0, 0, 24, 24);
    auto* added = other.Add();
    added->Name = u"Pdf";
    // Without replacing, the entry named Doc is left alone and only Pdf is appended: 2 + 1 = 3.
    paths.AddFrom(other, false);
    EXPECT_EQ(paths.Count(), 3);
    EXPECT_EQ(doc->Path, u"M0 0");
    EXPECT_EQ(paths.Items(2)->Name, u"Pdf");
    // With replacing, both names are found, so the count stays at 3. Doc is changed in place,
    // which is why the pointer taken at the start still shows the new path and view box.
    paths.AddFrom(other, true);
    EXPECT_EQ(paths.Count(), 3);
    EXPECT_EQ(doc->Path, u"M1 1");
    EXPECT_EQ(doc->ViewBox()->Right(), 24);
}

namespace {

class TIconOwner : public fw::TComponent {
    FW_CLASS(TIconOwner, fw::TComponent)

public:
    explicit TIconOwner(fw::TComponent* owner) : fw::TComponent(owner) { }
    // The name given here is the prefix in the stream, so the path of the icon is written as
    // "Icon.Path".
    static void Publish(fw::Properties<TIconOwner>& table) { table.Add("Icon", &TIconOwner::Icon); }
    TQXSVGProperty* Icon() const { return FIcon.get(); }

private:
    fw::Owned<TQXSVGProperty> FIcon = fw::Make<TQXSVGProperty>();
};

std::string Streamed(TIconOwner& owner)
{
    fw::TMemoryStream stream;
    fw::WriteComponent(stream, owner);
    return std::string(stream.View());
}

} // namespace

TEST(SVGProperty, StreamsAndCopies)
{
    TIconOwner plain(nullptr), icon(nullptr), back(nullptr);
    // Values still at their defaults are left out of the stream, so neither name may occur in it.
    auto empty = Streamed(plain);
    EXPECT_EQ(empty.find("Icon.Path"), std::string::npos);
    EXPECT_EQ(empty.find("Icon.Active"), std::string::npos);

    icon.Icon()->Path = u"M0 0 L1 1";
    icon.Icon()->SetActive(false);
    icon.Icon()->ViewBox()->SetRight(24);
    fw::TMemoryStream stream;
    fw::WriteComponent(stream, icon);
    // Writing leaves the position at the end, so the stream is rewound before it is read.
    stream.SetPosition(0);
    fw::ReadComponent(stream, back);
    EXPECT_EQ(back.Icon()->Path, u"M0 0 L1 1");
    EXPECT_FALSE(back.Icon()->Active());
    EXPECT_EQ(back.Icon()->ViewBox()->Right(), 24);

    TQXSVGProperty copy;
    copy.Assign(icon.Icon());
    EXPECT_EQ(copy.Path, u"M0 0 L1 1");
    EXPECT_FALSE(copy.Active());
    EXPECT_EQ(copy.ViewBox()->Right(), 24);
}

TEST(SVGPath, NumbersBeyondTheCanvasEndTheReading)
{
    // 1 followed by 300 zeros is a double, but not a coordinate: the path keeps what came before it.
    auto big = u"M0 0 L1" + std::u16string(300, u'0') + u" 5 L2 2";
    EXPECT_EQ(PathLog(big), "B S M0,0 E");
    EXPECT_EQ(PathLog(u"M0 0 L1" + std::u16string(400, u'0') + u" 5"), "B S M0,0 E");
    // An angle that is not a number spoils even the first point, so no move is recorded although
    // the data is valid.
    EXPECT_EQ(PathLog(u"M1 1 L2 2", {0, 0, 10, 10}, {0, 0, 100, 100}, std::nan("")), "B S E");

    std::u16string longPath = u"M0 0";
    for (int i = 0; i < 20000; ++i)
        longPath += u" L1 1";
    // The length alone is compared: 10 characters for the frame and 7 for each of the 20,000 lines
    // make 140,010.
    EXPECT_EQ(PathLog(longPath).size(), std::string("B S M0,0 E").size() + 20000 * std::string(" L10,10").size());
}

TEST(SVGPath, AFigureReadOnceDrawsAsTheDataReadForEachCall)
{
    const std::u16string data = u"M1 1 L2 2 Z m1 0 q5 10 10 0 t10 0";
    const TQXIntRect viewBox{0, 0, 10, 10};
    const TQXSVGPathFigure figure(data, viewBox);
    fw::TBitmap bitmap(4, 4);
    auto gi = fw::Make<TRecordingInterface>();
    auto canvas = gi->InitDrawing(&bitmap.Canvas(), false);
    // The second rectangle is 20 x 10 and does not start at the origin, so scaling differs by axis
    // and an offset is added; neither may have been fixed when the figure was read.
    for (const fw::TRectF rect : {fw::TRectF{0, 0, 100, 100}, fw::TRectF{5, 7, 25, 17}})
        for (const double angle : {0.0, 0.3}) {
            gi->Log.clear();
            figure.MakePath(canvas.get(), *gi, rect, angle);
            EXPECT_EQ(gi->Log, PathLog(data, viewBox, rect, angle));
        }
    gi->DoneDrawing(std::move(canvas), false);

    // The cache keeps its figure while the data and view box stay, and reads other ones anew.
    TQXSVGPathFigureCache cache;
    const TQXSVGPathFigure* first = &cache.Get(data, viewBox);
    // A fresh string with the same content has another address, so getting the same figure back
    // shows that the cache compares the text and not the pointer.
    EXPECT_EQ(&cache.Get(std::u16string(data), viewBox), first);
    EXPECT_EQ(cache.Get(data, {0, 0, 20, 20}).ViewBox(), (TQXIntRect{0, 0, 20, 20}));
    fw::TBitmap other(4, 4);
    auto gi2 = fw::Make<TRecordingInterface>();
    auto canvas2 = gi2->InitDrawing(&other.Canvas(), false);
    cache.Get(u"M0 0 L5 5", viewBox).MakePath(canvas2.get(), *gi2, {0, 0, 100, 100}, 0);
    gi2->DoneDrawing(std::move(canvas2), false);
    EXPECT_EQ(gi2->Log, "B S M0,0 L50,50 E");
}
