#include "chat/fmxQXChatFuncs.h"

#include "foundation/fmxQXColorFuncs.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXSVGPath.h"

#include <algorithm>

namespace folian {

namespace {

// The glyphs of the file types, in the order of TQXChatFileType, in a 960 x 960 box whose y runs from -960
// at the top to 0. Holes wind against their outlines, so that any fill rule leaves them open.
// Long paths are split into adjacent literals.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)
constexpr std::u16string_view fileIconPaths[] = {
    // Download: an arrow pointing down into an open tray.
    u"M400,-840 H560 V-480 H680 L480,-280 L280,-480 H400 Z M120,-360 H200 V-200 H760 V-360 H840 V-120 H120 Z",
    // Document: a page with its top-right corner folded.
    u"M200,-880 H580 L760,-700 V-80 H200 Z M280,-160 H680 V-640 H520 V-800 H280 Z",
    // Image: a frame with mountains and the sun.
    u"M120,-840 H840 V-120 H120 Z M200,-200 H760 V-760 H200 Z M240,-240 L400,-480 L520,-340 L600,-440 L720,-240 Z "
    u"M620,-680 Q680,-680 680,-620 Q680,-560 620,-560 Q560,-560 560,-620 Q560,-680 620,-680 Z",
    // Audio: a loudspeaker with two sound waves.
    u"M160,-600 H320 L520,-760 V-200 L320,-360 H160 Z M600,-620 Q660,-480 600,-340 L650,-310 Q730,-480 650,-650 Z "
    u"M700,-720 Q800,-480 700,-240 L750,-210 Q870,-480 750,-750 Z",
    // Video: a camera body with its lens.
    u"M120,-720 H640 V-240 H120 Z M680,-560 L840,-680 V-280 L680,-400 Z",
    // Archive: a folder with the teeth of a zip and its pull.
    u"M120,-800 H400 L480,-720 H840 V-160 H120 Z M520,-720 V-680 H560 V-720 Z M560,-680 V-640 H600 V-680 Z "
    u"M520,-640 V-600 H560 V-640 Z M560,-600 V-560 H600 V-600 Z M520,-560 V-520 H560 V-560 Z "
    u"M500,-520 V-400 H620 V-520 Z",
};
// NOLINTEND(bugprone-suspicious-missing-comma)

constexpr TQXIntRect fileIconViewBox{0, -960, 960, 0};

/// A closed rounded rectangle; a radius of 0 leaves its corner sharp.
void AddRoundedRect(TQXFMXCanvas* qx, TQXGraphicInterface& gi, const fw::TRectF& r, int radiusTL, int radiusTR,
    int radiusBR, int radiusBL)
{
    const float a = float(radiusTL), b = float(radiusTR), c = float(radiusBR), d = float(radiusBL);
    gi.PathStartFigure(qx);
    gi.PathMoveTo(qx, r.Left, r.Top + a);
    if (a > 0)
        gi.PathAddArc2(qx, r.Left + a, r.Top + a, a, 180, 90);
    gi.PathAddLineTo(qx, r.Right - b, r.Top);
    if (b > 0)
        gi.PathAddArc2(qx, r.Right - b, r.Top + b, b, 270, 90);
    gi.PathAddLineTo(qx, r.Right, r.Bottom - c);
    if (c > 0)
        gi.PathAddArc2(qx, r.Right - c, r.Bottom - c, c, 0, 90);
    gi.PathAddLineTo(qx, r.Left + d, r.Bottom);
    if (d > 0)
        gi.PathAddArc2(qx, r.Left + d, r.Bottom - d, d, 90, 90);
    gi.PathAddLineTo(qx, r.Left, r.Top + a);
    gi.PathCloseFigure(qx);
}

/// The balloon outline, clockwise from the top-left. The arrow is a concave quarter ellipse (curved) or a
/// triangle (straight) from its tip back to the side of the rectangle.
class TBalloonPath {
public:
    TBalloonPath(TQXFMXCanvas* qx, TQXGraphicInterface& gi, const fw::TRectF& r, TQXCalloutCorner corner,
        TQXCalloutType type, int arrowWidth, int arrowHeight)
        : FQX(qx), FGI(gi), FR(r), FCorner(corner), FStraight(type == qxctStraight)
    {
        FM = float(std::max(arrowWidth, arrowHeight));
        FElliptic = gi.IsArcSupportedCompletely();
        FAW = FElliptic ? float(arrowWidth) : FM;
        FAH = FElliptic ? float(arrowHeight) : FM;
    }

    void Add(int radiusTL, int radiusTR, int radiusBR, int radiusBL)
    {
        const float a = float(radiusTL), b = float(radiusTR), c = float(radiusBR), d = float(radiusBL);
        const float l = FR.Left, t = FR.Top, rt = FR.Right, bt = FR.Bottom;
        FGI.PathStartFigure(FQX);
        if (FCorner == qxccTopLeft)
            FGI.PathMoveTo(FQX, l - FAW, t);
        else
            FGI.PathMoveTo(FQX, l + a, t);

        LineTo(qxccTopRight, {rt + FAW, t}, {rt - b, t});
        if (FCorner == qxccTopRight)
            Arrow({rt, t + FAH}, {rt, t, rt + 2 * FAW, t + 2 * FAH}, {rt + FM, t + FM}, 270);
        else if (b > 0)
            FGI.PathAddArc2(FQX, rt - b, t + b, b, 270, 90);

        LineTo(qxccBottomRight, {rt, bt - FAH}, {rt, bt - c});
        if (FCorner == qxccBottomRight)
            Arrow({rt + FAW, bt}, {rt, bt - 2 * FAH, rt + 2 * FAW, bt}, {rt + FM, bt - FM}, 180);
        else if (c > 0)
            FGI.PathAddArc2(FQX, rt - c, bt - c, c, 0, 90);

        LineTo(qxccBottomLeft, {l - FAW, bt}, {l + d, bt});
        if (FCorner == qxccBottomLeft)
            Arrow({l, bt - FAH}, {l - 2 * FAW, bt - 2 * FAH, l, bt}, {l - FM, bt - FM}, 90);
        else if (d > 0)
            FGI.PathAddArc2(FQX, l + d, bt - d, d, 90, 90);

        LineTo(qxccTopLeft, {l, t + FAH}, {l, t + a});
        if (FCorner == qxccTopLeft)
            Arrow({l - FAW, t}, {l - 2 * FAW, t, l, t + 2 * FAH}, {l - FM, t + FM}, 0);
        else if (a > 0)
            FGI.PathAddArc2(FQX, l + a, t + a, a, 180, 90);

        FGI.PathCloseFigure(FQX);
    }

private:
    /// A line to `arrowEnd` when the arrow sits at `corner`, else to `end`.
    void LineTo(TQXCalloutCorner corner, fw::TPointF arrowEnd, fw::TPointF end)
    {
        const fw::TPointF p = FCorner == corner ? arrowEnd : end;
        FGI.PathAddLineTo(FQX, p.X, p.Y);
    }

    /// The arrow at a corner: a line to the straight arrow's end, or a quarter arc turning back from
    /// `startAngle`, elliptic in `box` or circular around `centre` with the radius M.
    void Arrow(fw::TPointF straightEnd, fw::TRectF box, fw::TPointF centre, double startAngle)
    {
        if (FStraight)
            FGI.PathAddLineTo(FQX, straightEnd.X, straightEnd.Y);
        else if (FElliptic)
            FGI.PathAddArc(FQX, box.Left, box.Top, box.Right, box.Bottom, startAngle, -90);
        else
            FGI.PathAddArc2(FQX, centre.X, centre.Y, FM, startAngle, -90);
    }

    TQXFMXCanvas* FQX = nullptr;
    TQXGraphicInterface& FGI;
    fw::TRectF FR;
    TQXCalloutCorner FCorner = qxccNone;
    bool FStraight = false;
    bool FElliptic = true;
    float FM = 0;
    float FAW = 0;
    float FAH = 0;
};

/// Fills (and strokes) the path that `add` builds; the path is ended and filled also when `add` fails.
template <class F> void FillFigure(TQXFMXCanvas* qx, TQXGraphicInterface& gi, bool line, bool back, F add)
{
    gi.BeginPath(qx);
    try {
        add();
    } catch (...) {
        gi.EndPath(qx);
        gi.FillPath(qx, line, back);
        throw;
    }
    gi.EndPath(qx);
    gi.FillPath(qx, line, back);
}

/// Switches the half-unit shift on for its lifetime.
class THalfShift {
public:
    THalfShift(TQXFMXCanvas* qx, TQXGraphicInterface& gi, bool on) : FQX(qx), FGI(gi), FOn(on)
    {
        if (FOn)
            FGI.ShiftCoordsByHalf(FQX, true);
    }
    ~THalfShift()
    {
        if (FOn)
            FGI.ShiftCoordsByHalf(FQX, false);
    }
    THalfShift(const THalfShift&) = delete;
    THalfShift& operator=(const THalfShift&) = delete;

private:
    TQXFMXCanvas* FQX;
    TQXGraphicInterface& FGI;
    bool FOn;
};

} // namespace

void DrawChatCallout(TQXFMXCanvas* qxCanvas, TQXGraphicInterface& graphicInterface, const fw::TRectF& r, int radiusTL,
    int radiusTR, int radiusBR, int radiusBL, int arrowHeight, int arrowWidth, TQXCalloutCorner arrowCorner,
    TQXCalloutType arrowType, fw::TAlphaColor fillColor, fw::TAlphaColor borderColor, int borderWidth,
    int shadowOpacity, int shift)
{
    TQXGraphicInterface& gi = graphicInterface;
    auto addBalloon = [&](const fw::TRectF& rect) {
        TBalloonPath(qxCanvas, gi, rect, arrowCorner, arrowType, arrowWidth, arrowHeight)
            .Add(radiusTL, radiusTR, radiusBR, radiusBL);
    };
    if (shadowOpacity > 0) {
        gi.SetBrush(qxCanvas, fw::claBlack, GetPhysicalOpacity(shadowOpacity));
        const int halfBorder = borderWidth / 2;
        const float offset = float(halfBorder + shift + 1);
        const fw::TRectF shadow = gi.AlignRectToPixel(qxCanvas, r.Offset(offset, offset)).Inflate(0.5f, 0.5f);
        FillFigure(qxCanvas, gi, false, true, [&] { addBalloon(shadow); });
    }
    gi.SetBrush(qxCanvas, fillColor, 255);
    const bool outline = borderColor != 0 && borderWidth > 0;
    if (outline)
        gi.SetPen(qxCanvas, borderColor, float(borderWidth), qxpsSolid);
    THalfShift half(qxCanvas, gi, borderWidth % 2 == 0);
    const fw::TRectF balloon = gi.AlignRectToPixel(qxCanvas, r.Offset(float(-shift), float(-shift)));
    FillFigure(qxCanvas, gi, outline, fillColor != 0, [&] { addBalloon(balloon); });
}

void DrawQuoteRect(TQXFMXCanvas* qxCanvas, TQXGraphicInterface& graphicInterface, const fw::TRectF& r, int radius,
    bool leftLine, bool rightLine, fw::TAlphaColor fillColor, fw::TAlphaColor lineColor)
{
    TQXGraphicInterface& gi = graphicInterface;
    THalfShift half(qxCanvas, gi, true);
    gi.SetBrush(qxCanvas, fillColor, 255);
    FillFigure(qxCanvas, gi, false, true, [&] { AddRoundedRect(qxCanvas, gi, r, radius, radius, radius, radius); });
    const float bar = float(std::max(radius, 1));
    if (leftLine) {
        gi.SetBrush(qxCanvas, lineColor, 255);
        const fw::TRectF left{r.Left, r.Top, r.Left + bar, r.Bottom};
        FillFigure(qxCanvas, gi, false, true, [&] { AddRoundedRect(qxCanvas, gi, left, radius, 0, 0, radius); });
    }
    if (rightLine) {
        gi.SetBrush(qxCanvas, lineColor, 255);
        const fw::TRectF right{r.Right - bar, r.Top, r.Right, r.Bottom};
        FillFigure(qxCanvas, gi, false, true, [&] { AddRoundedRect(qxCanvas, gi, right, 0, radius, radius, 0); });
    }
}

void DrawFileIcon(TQXFMXCanvas* qxCanvas, TQXGraphicInterface& graphicInterface, TQXChatFileType fileType,
    const fw::TRectF& r, float padding, fw::TAlphaColor color, fw::TAlphaColor backColor)
{
    TQXGraphicInterface& gi = graphicInterface;
    THalfShift half(qxCanvas, gi, true);
    gi.SetPen(qxCanvas, 0, 0, qxpsClear);
    gi.SetBrush(qxCanvas, backColor, 255);
    gi.Ellipse(qxCanvas, r.Left, r.Top, r.Right, r.Bottom);
    const fw::TRectF glyph = r.Inflate(-padding, -padding);
    MakePathFromSVGPath(qxCanvas, gi, glyph, fileIconPaths[fileType], fileIconViewBox, 0);
    gi.SetBrush(qxCanvas, color, 255);
    gi.FillPath(qxCanvas, false, true);
}

} // namespace folian
