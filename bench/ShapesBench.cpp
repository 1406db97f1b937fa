// Report shapes: drawing a custom shape from SVG path data against drawing a star of as many points, each
// 10,000 times into a cell of an off-screen bitmap. The path is the star's own outline, so both fill the same
// figure. The custom shape is drawn from its figure read once, as the visualizers and shapes keep it, and
// from its path data read on every call.

#include "BenchTiming.h"

#include "report/visuals/fmxQXReportShapes.h"

#include "foundation/fmxQXClasses.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrInFM.h"
#include "graphics/fmxQXSVGPath.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

using namespace folian;
using namespace tabulon::visuals;

namespace {

constexpr int Calls = 10000;
constexpr fw::TRectF Cell{2, 2, 62, 62};

/// The outline of a star of `points` points in a 1000 × 1000 view box, as path data.
std::u16string StarPath(int points)
{
    std::string path;
    for (int i = 0; i < 2 * points; ++i) {
        const double angle = i * std::numbers::pi / points;
        const double radius = i % 2 == 0 ? 500 : 250;
        const double x = 500 + radius * std::sin(angle), y = 500 - radius * std::cos(angle);
        path += (i == 0 ? "M" : " L") + std::to_string(int(std::lround(x))) + " " + std::to_string(int(std::lround(y)));
    }
    path += " Z";
    return fw::Utf8ToUnicode(path);
}

enum TPathReading { ReadOnce, ReadEachCall };

double DrawMs(TQXReportShape shape, int points, const std::u16string& path, TPathReading reading = ReadOnce)
{
    fw::TBitmap bitmap(64, 64);
    TQXFMXGraphicInterface gi;
    auto canvas = gi.InitDrawing(&bitmap.Canvas(), false);
    gi.SetPen(canvas.get(), 0xFF000000, 1, qxpsSolid);
    gi.SetBrush(canvas.get(), 0xFF638EC6, 255);
    TQXIntegerRect viewBox;
    const TQXSVGPathFigure figure(path, viewBox.GetRect());
    const double ms = bench::FastestMs([&] {
        for (int i = 0; i < Calls; ++i)
            if (reading == ReadOnce)
                DrawShape(gi, canvas.get(), shape, Cell, 50, points, 0, &figure);
            else
                DrawShape(gi, canvas.get(), shape, Cell, 50, points, 0, path, &viewBox);
    });
    gi.DoneDrawing(std::move(canvas), false);
    return ms;
}

} // namespace

int main()
{
    std::printf("%-8s %12s %12s %8s %16s %8s\n", "points", "star ms", "custom ms", "ratio", "read each call", "ratio");
    for (int points : {5, 12, 50, 200}) {
        const std::u16string path = StarPath(points);
        const double star = DrawMs(qxrshStar, points, path);
        const double custom = DrawMs(qxrshCustom, points, path);
        const double reread = DrawMs(qxrshCustom, points, path, ReadEachCall);
        std::printf(
            "%-8d %12.1f %12.1f %8.2f %16.1f %8.2f\n", points, star, custom, custom / star, reread, reread / star);
    }
    return 0;
}
