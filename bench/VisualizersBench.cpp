// Cell diagrams: drawing 10,000 cells of 60 × 20 pixels of each diagram kind in value mode into an
// off-screen bitmap, against Cairo drawing the same kind's figures directly into an image surface, with the
// gradient fills of the kinds that have them by default.

#include "BenchTiming.h"

#include "report/visuals/fmxQXReportValueVisualizers.h"

#include "framework/drawing/fwBitmap.h"
#include "style/fmxQXStyle.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

using namespace folian;
using namespace tabulon::visuals;

namespace {

constexpr int Cells = 10000;
constexpr int W = 60;
constexpr int H = 20;

// Every cell is drawn over the one before in a single cell-sized bitmap, made before the clock
// starts so that its allocation is not timed. The values cycle from 0 to 100, within the range set
// here: cell 150 shows 150 % 101 = 49.
double DiagramMs(TQXReportCustomValueVisualizer& diagram, TQXStyle& style)
{
    fw::TBitmap bitmap(W, H);
    diagram.MinValue = 0;
    diagram.MaxValue = 100;
    return bench::FastestMs([&] {
        for (int i = 0; i < Cells; ++i)
            diagram.DisplayValue({.Canvas = &bitmap.Canvas(),
                                     .Rect = {0, 0, float(W), float(H)},
                                     .MinCellSize = {float(W), float(H)},
                                     .Style = &style},
                double(i % 101));
    });
}

// Adds a five-pointed star to the path without painting it: ten corners 36 degrees apart,
// clockwise from the top, alternating between r and r / 2. The path must be empty on entry, since
// the first cairo_line_to starts a new figure only when there is no current point.
void Star(cairo_t* cr, double cx, double cy, double r)
{
    for (int i = 0; i < 10; ++i) {
        const double a = i * std::numbers::pi / 5;
        const double radius = i % 2 == 0 ? r : r / 2;
        cairo_line_to(cr, cx + radius * std::sin(a), cy - radius * std::cos(a));
    }
    cairo_close_path(cr);
}

// Takes the path the caller has built. The fill keeps it so that the stroke can outline the same
// figure, and the stroke then clears it for the next one.
void FillAndStroke(cairo_t* cr)
{
    cairo_set_source_rgb(cr, 0.39, 0.56, 0.78);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke(cr);
}

/// The diagrams' gradient fill: lighter at the top of the figure's box, the colour at its bottom.
void GradientFillAndStroke(cairo_t* cr, double top, double bottom)
{
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgb(pattern, 0, 0.78, 0.85, 0.93);
    cairo_pattern_add_color_stop_rgb(pattern, 1, 0.39, 0.56, 0.78);
    cairo_set_source(cr, pattern);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this gives up only the one from its
    // creation.
    cairo_pattern_destroy(pattern);
    cairo_set_source_rgb(cr, 0.39, 0.56, 0.78);
    cairo_stroke(cr);
}

// Hands figures the fraction that matches DiagramMs's value in its range: cell 150 gets 49 / 100 =
// 0.49. The context is new for each kind, so figures that set no source, such as the gauge's and
// the pie's, paint in cairo's default black.
double CairoMs(const std::function<void(cairo_t*, double)>& figures)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_width(cr, 1);
    const double ms = bench::FastestMs([&] {
        for (int i = 0; i < Cells; ++i) {
            cairo_new_path(cr);
            figures(cr, (i % 101) / 100.0);
        }
    });
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ms;
}

} // namespace

int main()
{
    QXReportVisualizersStartup();
    auto style = fw::Make<TQXStyle>(nullptr);
    TQXReportValueVisualizers diagrams;
    struct Kind {
        const char* Name;
        TQXReportCustomValueVisualizer* Diagram;
        std::function<void(cairo_t*, double)> Figures;
    };
    const double pi = std::numbers::pi;
    const Kind kinds[] = {
        {"area", diagrams.Add<TQXReportAreaSizeVisualizer>(),
            [](cairo_t* cr, double p) {
                // The root makes the area, not the radius, follow p: at 0.25 the radius is 5 and
                // the disc a quarter of the full one.
                cairo_arc(cr, 30, 10, 10 * std::sqrt(p), 0, 2 * std::numbers::pi);
                FillAndStroke(cr);
            }},
        {"bar", diagrams.Add<TQXReportBarVisualizer>(),
            [](cairo_t* cr, double p) {
                cairo_rectangle(cr, 1, 0, 58 * p, 20);
                FillAndStroke(cr);
            }},
        {"gauge", diagrams.Add<TQXReportGaugeVisualizer>(),
            [pi](cairo_t* cr, double p) {
                for (int s = 0; s < 4; ++s) {
                    cairo_move_to(cr, 30, 20);
                    // Angles grow clockwise because y points down, so pi to 2 * pi is the upper
                    // half. The first pass fills that whole half, the others a sector of up to 60
                    // degrees from the left.
                    cairo_arc(cr, 30, 20, 20, pi, pi + (s == 0 ? pi : pi * p / 3));
                    cairo_close_path(cr);
                    cairo_fill(cr);
                }
                cairo_arc(cr, 30, 20, 20, pi, 2 * pi);
                cairo_stroke(cr);
            }},
        {"pie", diagrams.Add<TQXReportPieVisualizer>(),
            [pi](cairo_t* cr, double p) {
                cairo_move_to(cr, 30, 10);
                cairo_arc(cr, 30, 10, 8, -pi / 2, -pi / 2 + 2 * pi * p);
                cairo_close_path(cr);
                cairo_fill(cr);
                cairo_arc(cr, 30, 10, 10, 0, 2 * pi);
                cairo_stroke(cr);
            }},
        {"coloured", diagrams.Add<TQXReportColoredShapeVisualizer>(),
            [](cairo_t* cr, double) {
                Star(cr, 30, 10, 10);
                GradientFillAndStroke(cr, 0, 20);
            }},
        {"repeater", diagrams.Add<TQXReportShapeRepeaterVisualizer>(),
            [](cairo_t* cr, double) {
                for (int s = 0; s < 5; ++s) {
                    // The centres run from 7 to 53, so the stars span 2 to 58 of the cell's 60
                    // pixels.
                    Star(cr, 7 + 11.5 * s, 10, 5);
                    GradientFillAndStroke(cr, 5, 15);
                }
            }},
        {"signal", diagrams.Add<TQXReportSignalStrengthVisualizer>(),
            [](cairo_t* cr, double) {
                // Slices of the wedge rising from (20, 20) to (40, 0).
                for (int s = 0; s < 4; ++s) {
                    // Each slice is 4 wide with a gap of 1 after it; the last runs from 35 to 39
                    // and rises to y = 1.
                    const double l = 20 + 5 * s;
                    const double r = l + 4;
                    cairo_move_to(cr, l, 20);
                    cairo_line_to(cr, l, 40 - l);
                    cairo_line_to(cr, r, 40 - r);
                    cairo_line_to(cr, r, 20);
                    cairo_close_path(cr);
                    GradientFillAndStroke(cr, 20 - 5 * (s + 1), 20);
                }
            }},
    };
    // The casts are unchecked and go by position: a row added or moved above these two must change
    // the indexes too. The shapes are set before timing so that both sides draw stars.
    static_cast<TQXReportColoredShapeVisualizer*>(kinds[4].Diagram)->ShapeProperties()->SetShape(qxrshStar);
    static_cast<TQXReportShapeRepeaterVisualizer*>(kinds[5].Diagram)->ShapeProperties()->SetShape(qxrshStar);

    std::printf("%-10s %12s %12s %8s\n", "kind", "diagram ms", "cairo ms", "ratio");
    for (const Kind& k : kinds) {
        const double ours = DiagramMs(*k.Diagram, *style);
        const double cairo = CairoMs(k.Figures);
        std::printf("%-10s %12.1f %12.1f %8.2f\n", k.Name, ours, cairo, ours / cairo);
    }
    return 0;
}
