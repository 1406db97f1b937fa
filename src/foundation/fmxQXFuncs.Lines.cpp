/*
 * Draws styled lines along either axis. The public functions pack their arguments into one line
 * description, and a single dispatcher turns style, width and period into piece lengths, then
 * picks a pen stroke, filled pieces or dots. The drawing code works in distances along and across
 * the line, so horizontal and vertical lines share it. Rectangles are four such lines, and the
 * focus rectangle is a rectangle with a fixed style. Pen and brush are set on the canvas before
 * drawing and are not restored.
 */
#include "foundation/fmxQXFuncs.Lines.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "graphics/fmxQXGrIn.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace folian {

namespace {

/// One piece of a pattern: drawn `length` long, the next piece starting `step` after it.
struct TPiece {
    float Length = 0;
    float Step = 0;
};

/// A line along one axis: from `from` to `to` along it, centred on `across`.
struct TLine {
    TQXFMXCanvas* Canvas = nullptr;
    TQXGraphicInterface* GI = nullptr;
    fw::TAlphaColor Color = 0;
    float Width = 0;
    float From = 0;
    float To = 0;
    float Across = 0;
    bool Horizontal = true;

    /// The rectangle covering [a, b) along the line and the line's width across it.
    fw::TRectF Box(float a, float b, float thickness) const
    {
        // The near edge depends on `Width`, not on `thickness`, so extra thickness grows to one
        // side. With Across 10 and Width 4, a thickness of 5 covers 8 to 13.
        const float edge = Across - Width / 2;
        return Horizontal ? fw::TRectF{a, edge, b, edge + thickness} : fw::TRectF{edge, a, edge + thickness, b};
    }

    void Stroke(TQXPenStyle style) const
    {
        GI->SetPen(Canvas, Color, Width, style);
        if (Horizontal)
            GI->Line(Canvas, From, Across, To, Across);
        else
            GI->Line(Canvas, Across, From, Across, To);
    }

    void PrepareFill() const
    {
        // The shapes are filled with the brush alone; a visible pen would outline them and make
        // them larger.
        GI->SetPen(Canvas, Color, 0, qxpsClear);
        GI->SetBrush(Canvas, Color, 255);
    }

    /// Lays the pieces from `From` in cycles while a piece starts before `To`; the last is cut at `To`.
    void Pattern(const std::vector<TPiece>& pieces) const
    {
        // With an infinite end the loop below would never finish.
        if (!std::isfinite(From) || !std::isfinite(To))
            return;
        double cycle = 0;
        for (const TPiece& p : pieces) {
            // Written as a negation so that NaN is refused along with zero and negative steps.
            if (!(p.Step > 0))
                return; // a pattern that does not advance would never end
            cycle += p.Step;
        }
        PrepareFill();
        for (std::int64_t n = 0;; ++n) {
            double offset = 0;
            for (const TPiece& p : pieces) {
                // Each start is computed from the cycle number in double, so rounding errors do
                // not build up along a long line.
                const double start = From + double(n) * cycle + offset;
                if (!(start < To))
                    return;
                const double end = std::min(start + p.Length, double(To));
                GI->FillRect(Canvas, Box(float(start), float(end), Width));
                offset += p.Step;
            }
        }
    }

    /// Dots of the width every two widths, never cut; round ones for lines wider than 2.
    void RoundDots() const
    {
        const double step = 2.0 * Width;
        if (!(step > 0) || !std::isfinite(From) || !std::isfinite(To))
            return;
        PrepareFill();
        const bool square = QXLessOrEqualCoords(Width, 2);
        for (std::int64_t n = 0;; ++n) {
            const double start = From + double(n) * step;
            // A dot must end before `To`, not on it: with Width 1 from 0 to 9, dots start at 0, 2,
            // 4 and 6, and the one at 8 is left out.
            if (!(start + Width < To))
                return;
            if (square)
                GI->FillRect(Canvas, Box(float(start), float(start + Width), Width));
            else {
                // The ellipse is one unit larger than the width both ways: Width 4 gives a 5 by 5
                // dot every 8 units.
                const fw::TRectF r = Box(float(start), float(start + Width + 1), Width + 1);
                GI->Ellipse(Canvas, r.Left, r.Top, r.Right, r.Bottom);
            }
        }
    }
};

void DrawCustomLine(const TLine& line, TQXLineStyle lineStyle, float period)
{
    const float w = line.Width;
    // A zero period means sizes in multiples of the width. The solid, round-dotted and hidden
    // styles ignore the period altogether.
    const bool byWidth = QXEqualCoords(period, 0);
    // A given period is at 96 pixels per inch; the canvas converts font sizes at its own resolution.
    const float p = byWidth ? 0 : QXConvertFrom96DPI(period, line.GI->GetFontPixelsPerInch(line.Canvas));
    switch (lineStyle) {
    case qxlsNormal:
        line.Stroke(qxpsSolid);
        return;
    case qxlsRoundDotted:
        line.RoundDots();
        return;
    case qxlsHidden:
        line.Pattern({{w, 3 * w}});
        return;
    case qxlsDotted: {
        const TPiece dot = byWidth ? TPiece{w, 2 * w} : TPiece{p / 2, p};
        // True whenever the pattern comes from the width, and also for a period of twice the
        // width, since the dot is then as long as the line is wide.
        if (QXEqualCoords(dot.Length, w) && QXEqualCoords(dot.Step, 2 * dot.Length))
            line.Stroke(qxpsDot);
        else
            line.Pattern({dot});
        return;
    }
    case qxlsDashed: {
        const TPiece dash = byWidth ? TPiece{3 * w, 4 * w} : TPiece{3 * p / 4, p};
        // A given period matches the pen when it is four times the width, as 3 * p / 4 is then 3 *
        // w.
        if (QXEqualCoords(dash.Length, 3 * w))
            line.Stroke(qxpsDash);
        else
            line.Pattern({dash});
        return;
    }
    case qxlsDashDotted: {
        // With a period of 7 the dash is 4 and the dot 1, with steps 5 and 2 that add up to 7.
        // Such a dash is four dots long, not the three that the pen test asks for, so it is built
        // from pieces.
        const TPiece dash = byWidth ? TPiece{3 * w, 4 * w} : TPiece{4 * p / 7, 5 * p / 7};
        const TPiece dot = byWidth ? TPiece{w, 2 * w} : TPiece{p / 7, 2 * p / 7};
        if (QXEqualCoords(dot.Length, w) && QXEqualCoords(dash.Length, 3 * dot.Length))
            line.Stroke(qxpsDashDot);
        else
            line.Pattern({dash, dot});
        return;
    }
    case qxlsDashDotDotted: {
        // A period of 8 gives a dash of 3 and two dots of 1, with steps 4 + 2 + 2 = 8. For width 1
        // these are the pen's proportions, so the line is stroked.
        const TPiece dash = byWidth ? TPiece{3 * w, 4 * w} : TPiece{3 * p / 8, p / 2};
        const TPiece dot = byWidth ? TPiece{w, 2 * w} : TPiece{p / 8, p / 4};
        if (QXEqualCoords(dot.Length, w) && QXEqualCoords(dash.Length, 3 * dot.Length))
            line.Stroke(qxpsDashDotDot);
        else
            line.Pattern({dash, dot, dot});
        return;
    }
    }
}

} // namespace

void QXDrawCustomHLine(TQXFMXCanvas* canvas, fw::TAlphaColor color, TQXLineStyle lineStyle, float width, float left,
    float right, float y, float period, TQXGraphicInterface* gi)
{
    // `left` should be less than `right`: pieces and dots are laid forwards only, so a reversed
    // line would show nothing in those styles.
    DrawCustomLine({canvas, gi, color, width, left, right, y, true}, lineStyle, period);
}

void QXDrawCustomVLine(TQXFMXCanvas* canvas, fw::TAlphaColor color, TQXLineStyle lineStyle, float width, float x,
    float top, float bottom, float period, TQXGraphicInterface* gi)
{
    DrawCustomLine({canvas, gi, color, width, top, bottom, x, false}, lineStyle, period);
}

void QXDrawCustomRect(TQXFMXCanvas* canvas, fw::TAlphaColor color, TQXLineStyle lineStyle, float width,
    const fw::TRectF& rect, float period, TQXGraphicInterface* gi)
{
    // For a rectangle from 0 to 10 the lines lie at 0 and 9 and end at 9. Each starts its pattern
    // afresh at the left or top, so opposite sides match.
    QXDrawCustomHLine(canvas, color, lineStyle, width, rect.Left, rect.Right - 1, rect.Top, period, gi);
    QXDrawCustomHLine(canvas, color, lineStyle, width, rect.Left, rect.Right - 1, rect.Bottom - 1, period, gi);
    QXDrawCustomVLine(canvas, color, lineStyle, width, rect.Left, rect.Top, rect.Bottom - 1, period, gi);
    QXDrawCustomVLine(canvas, color, lineStyle, width, rect.Right - 1, rect.Top, rect.Bottom - 1, period, gi);
}

void QXDrawFocusRect(TQXFMXCanvas* canvas, fw::TAlphaColor color, const fw::TRectF& rect, TQXGraphicInterface* gi)
{
    // Width 1 takes the square branch of the dots, and the period of 0 has no effect on this
    // style.
    QXDrawCustomRect(canvas, color, qxlsRoundDotted, 1, rect, 0, gi);
}

} // namespace folian
