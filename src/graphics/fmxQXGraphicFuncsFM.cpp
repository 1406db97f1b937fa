/*
 * Draws two-colour borders, decodes and fills framework bitmaps, and converts colours, opacities
 * and character sets for component streams. Both public border routines pack their arguments into
 * a `TBorder` and go through `Draw3DBorder`, differing only in the function that fills thick
 * sides. `DrawBorderCommon` runs first and finishes hidden, one-colour and thin borders itself;
 * otherwise it leaves the corrected width and sides in the `TBorder` for the fill function. The
 * stream and file loaders share `DecodeRest`. Character-set properties are streamed by identifier
 * only between `QXInitializeGraphicFuncs` and `QXFinalizeGraphicFuncs`.
 */
#include "graphics/fmxQXGraphicFuncsFM.h"

#include "graphics/fmxQXGrIn.h"

#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/streaming/fwFiler.h"
#include "framework/streaming/fwIdents.h"

namespace folian {

namespace {

std::unique_ptr<fw::TBitmap> DecodeRest(fw::TStream& stream)
{
    // Taken before the first read, because a failed decode has to put the stream back here.
    std::int64_t start = stream.Position();
    try {
        std::int64_t remaining = stream.Size() - start;
        auto bytes = stream.ReadBytes(remaining > 0 ? remaining : 0);
        auto bitmap = std::make_unique<fw::TBitmap>();
        bitmap->LoadFromBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        return bitmap;
    } catch (const fw::Exception&) {
        stream.SetPosition(start);
        return nullptr;
    }
}

/// What the two border routines share: the sides that remain and the colours.
struct TBorder {
    TQXFMXCanvas* Canvas;
    TQXGraphicInterface& GI;
    fw::TRectF R;
    fw::TAlphaColor Color1;
    fw::TAlphaColor Color2;
    float Width;
    TQXBorderSides Sides;
};

/// Draws the cases that both routines share; false when the thick border is left to the caller.
bool DrawBorderCommon(TBorder& b, const TQXBorderSides* visible)
{
    if (visible && !visible->Left && !visible->Top && !visible->Right && !visible->Bottom)
        return true;
    if (b.Width <= 0)
        b.Width = 1;
    bool all = !visible || (visible->Left && visible->Top && visible->Right && visible->Bottom);
    // With one colour there is nothing to divide at the corners, so a single rectangle with an
    // inside-frame pen and a clear brush does the whole border.
    if (all && b.Color1 == b.Color2) {
        b.GI.SetPen(b.Canvas, b.Color1, b.Width, qxpsInsideFrame);
        b.GI.SetBrush(b.Canvas, 0, 0);
        b.GI.Rectangle(b.Canvas, b.R.Left, b.R.Top, b.R.Right, b.R.Bottom);
        return true;
    }
    b.Sides = visible ? *visible : TQXBorderSides{};
    // A rectangle thinner than the border has no room for two opposite sides, so bottom or right
    // gives way and top or left stays. With height 3 and width 5 the bottom is dropped.
    if (QXLessCoords(b.R.Height(), b.Width))
        b.Sides.Bottom = false;
    if (QXLessCoords(b.R.Width(), b.Width))
        b.Sides.Right = false;
    if (b.Width > 1)
        return false;

    auto* canvas = b.GI.GetCanvas(b.Canvas);
    // Half a device pixel, so that the line's centre falls in the middle of a pixel: 0.5 at scale
    // 1, 0.25 at scale 2. Without a canvas the scale counts as 1. A rectangle from 0 to 10 at
    // scale 1 gets lines from 0.5 to 9.5.
    float h = 1 / (2 * (canvas ? canvas->Scale() : 1));
    float l = b.R.Left + h, t = b.R.Top + h, r = b.R.Right - h, bottom = b.R.Bottom - h;
    // A hidden side still moves the pen to its far corner, so the next side starts in the right
    // place.
    auto step = [&](bool visibleSide, float x, float y) {
        if (visibleSide)
            b.GI.LineTo(b.Canvas, x, y);
        else
            b.GI.MoveTo(b.Canvas, x, y);
    };
    b.GI.SetPen(b.Canvas, b.Color1, b.Width, qxpsSolid);
    if (b.Sides.Left) {
        b.GI.MoveTo(b.Canvas, l, bottom);
        b.GI.LineTo(b.Canvas, l, t);
    } else {
        b.GI.MoveTo(b.Canvas, l, t);
    }
    step(b.Sides.Top, r, t);
    if (!b.Sides.Right && !b.Sides.Bottom)
        return true;
    // The path goes on from the top right corner where the first colour ended, then down the right
    // side and back along the bottom.
    b.GI.SetPen(b.Canvas, b.Color2, b.Width, qxpsSolid);
    step(b.Sides.Right, r, bottom);
    if (b.Sides.Bottom)
        b.GI.LineTo(b.Canvas, l, bottom);
    return true;
}

void FillPolygon(TBorder& b, fw::TAlphaColor color, std::initializer_list<fw::TPointF> points)
{
    b.GI.SetBrush(b.Canvas, color, 255);
    b.GI.Polygon(b.Canvas, std::span(points.begin(), points.size()));
}

void FillBar(TBorder& b, fw::TAlphaColor color, float x1, float y1, float x2, float y2)
{
    b.GI.SetBrush(b.Canvas, color, 255);
    b.GI.FillRect(b.Canvas, {x1, y1, x2, y2});
}

/// Thick borders are filled shapes without a pen: mitred polygons, or bars.
void FillMitredSides(TBorder& b)
{
    float L = b.R.Left, T = b.R.Top, R = b.R.Right, B = b.R.Bottom, W = b.Width;
    const auto& s = b.Sides;
    // Adjoining sides of one colour form a single L-shaped polygon, so no seam shows at their
    // corner. A side alone is a trapezoid, cut diagonally even where its neighbour is hidden: for
    // a 20 × 10 rectangle at the origin and width 3, the left side is (0,10), (0,0), (3,3), (3,7).
    if (s.Left && s.Top)
        FillPolygon(b, b.Color1, {{L, B}, {L, T}, {R, T}, {R - W, T + W}, {L + W, T + W}, {L + W, B - W}});
    else if (s.Left)
        FillPolygon(b, b.Color1, {{L, B}, {L, T}, {L + W, T + W}, {L + W, B - W}});
    else if (s.Top)
        FillPolygon(b, b.Color1, {{L, T}, {R, T}, {R - W, T + W}, {L + W, T + W}});
    if (s.Right && s.Bottom)
        FillPolygon(b, b.Color2, {{R, T}, {R, B}, {L, B}, {L + W, B - W}, {R - W, B - W}, {R - W, T + W}});
    else if (s.Right)
        FillPolygon(b, b.Color2, {{R, T}, {R, B}, {R - W, B - W}, {R - W, T + W}});
    else if (s.Bottom)
        FillPolygon(b, b.Color2, {{R, B}, {L, B}, {L + W, B - W}, {R - W, B - W}});
}

void FillOverlappingBars(TBorder& b)
{
    float L = b.R.Left, T = b.R.Top, R = b.R.Right, B = b.R.Bottom, W = b.Width;
    const auto& s = b.Sides;
    // Bars of different colours must not cover each other, so left stops above a visible bottom
    // bar and right starts below a visible top bar. For 20 × 10 and width 3, left covers y 0 to 7,
    // right covers y 3 to 10, and top and bottom run the full 20. Left and top share a corner, as
    // do right and bottom, but each pair has one colour.
    if (s.Left)
        FillBar(b, b.Color1, L, T, L + W, s.Bottom ? B - W : B);
    if (s.Top)
        FillBar(b, b.Color1, L, T, R, T + W);
    if (s.Right)
        FillBar(b, b.Color2, R - W, s.Top ? T + W : T, R, B);
    if (s.Bottom)
        FillBar(b, b.Color2, L, B - W, R, B);
}

// Takes `b` by value because the common part modifies it. `fillThick` is reached only for widths
// above 1 with two colours or a hidden side.
void Draw3DBorder(TBorder b, const TQXBorderSides* visibleBorders, void (*fillThick)(TBorder&))
{
    if (DrawBorderCommon(b, visibleBorders))
        return;
    // The pen is cleared first, or the polygons would get an outline on top of their fill.
    b.GI.SetPen(b.Canvas, 0, 1, qxpsClear);
    fillThick(b);
}

} // namespace

void QXDraw3DBorderWithoutOverlappingCorners(TQXFMXCanvas* canvas, const fw::TRectF& r, fw::TAlphaColor color1,
    fw::TAlphaColor color2, float width, TQXGraphicInterface& graphicInterface, const TQXBorderSides* visibleBorders)
{
    Draw3DBorder({canvas, graphicInterface, r, color1, color2, width, {}}, visibleBorders, FillMitredSides);
}

void QXDraw3DBorderWithOverlappingCorners(TQXFMXCanvas* canvas, const fw::TRectF& r, fw::TAlphaColor color1,
    fw::TAlphaColor color2, float width, TQXGraphicInterface& graphicInterface, const TQXBorderSides* visibleBorders)
{
    Draw3DBorder({canvas, graphicInterface, r, color1, color2, width, {}}, visibleBorders, FillOverlappingBars);
}

std::unique_ptr<fw::TBitmap> QXLoadGraphicFromStream(fw::TStream& stream)
{
    return DecodeRest(stream);
}

std::unique_ptr<fw::TBitmap> QXLoadGraphicFromFile(const std::filesystem::path& fileName)
{
    fw::TFileStream file(fileName, fw::fmOpenRead | fw::fmShareDenyWrite);
    return DecodeRest(file);
}

namespace {

TQXRawByteString DrawBadPicture()
{
    fw::TBitmap bitmap(24, 24);
    auto& canvas = bitmap.Canvas();
    if (canvas.BeginScene()) {
        canvas.Fill() = fw::TBrush(fw::bkSolid, 0xFFFFFFFF);
        // The half coordinates centre the 1-wide outline on whole pixels: a line at 2.5 covers 2
        // to 3.
        canvas.FillRect({2.5f, 1.5f, 21.5f, 22.5f});
        canvas.Stroke() = fw::TStrokeBrush(fw::bkSolid, 0xFF808080, 1);
        canvas.DrawRect({2.5f, 1.5f, 21.5f, 22.5f});
        canvas.Stroke() = fw::TStrokeBrush(fw::bkSolid, 0xFFD02020, 2.5f);
        canvas.Stroke().Cap = fw::scRound;
        canvas.DrawLine({7, 7}, {17, 17});
        canvas.DrawLine({17, 7}, {7, 17});
        canvas.EndScene();
    }
    return bitmap.SaveToBytes("png");
}

} // namespace

const TQXRawByteString& QXBadPictureResource()
{
    // Drawn and encoded on the first call only; the returned reference stays valid until the
    // program's static objects are destroyed.
    static const TQXRawByteString data = DrawBadPicture();
    return data;
}

void QXSetColorToBitmap(fw::TBitmap& bitmap, fw::TAlphaColor color)
{
    // The rows hold premultiplied pixels, so the colour is converted once before the loops:
    // half-transparent red 0x80FF0000 is stored with red 0x80.
    auto pixel = fw::PremultiplyColor(color);
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            row[x] = pixel;
    }
    // Writing through `ScanLine` bypasses the canvas, so the change is reported by hand.
    // `TQXRasterGraphicFM` relies on this report to drop its stored encoded bytes.
    bitmap.Changed();
}

void QXMakeBitmapTransparent(fw::TBitmap& bitmap)
{
    QXSetColorToBitmap(bitmap, 0);
}

void WriteQXColorAsColor(fw::TAlphaColor color, fw::TWriter& writer)
{
    auto value = QX_QXColorToTColor(color);
    std::string ident;
    if (fw::ColorToIdent(value, ident))
        writer.WriteIdent(ident);
    else
        writer.WriteInteger(value);
}

fw::TAlphaColor ReadQXColorAsColor(fw::TReader& reader)
{
    TQXBGRColor value = 0;
    // The identifier is consumed even when it is unknown, so the reader stays in step with the
    // stream.
    if (reader.NextValue() == fw::vaIdent) {
        std::int32_t known = 0;
        if (fw::IdentToColor(reader.ReadIdent(), known))
            value = known;
    } else {
        value = reader.ReadInteger();
    }
    return QX_TColorToQXColor(value);
}

void WriteQXColorOpacity(fw::TAlphaColor color, fw::TWriter& writer)
{
    writer.WriteInteger(color >> 24);
}

void ReadQXColorOpacity(fw::TAlphaColor& color, fw::TReader& reader)
{
    // Only the low byte counts: 300 becomes 44 and -1 becomes 255. Apply this after the colour
    // itself has been read, since `ReadQXColorAsColor` returns a whole new value.
    auto alpha = static_cast<std::uint32_t>(reader.ReadInteger()) & 0xFF;
    color = (color & 0x00FFFFFF) | (alpha << 24);
}

bool CharsetToIdent(std::int32_t charset, std::string& ident)
{
    return fw::CharsetToIdent(charset, ident);
}

bool IdentToCharset(std::string_view ident, std::int32_t& charset)
{
    // The framework's table is the same but ignores case; here the identifier must match exactly.
    std::int32_t value = 0;
    // The number is turned back into its identifier and compared with the input: "russian_charset"
    // finds 204, which gives "RUSSIAN_CHARSET", so the match is refused. `charset` is written only
    // on success.
    std::string exact;
    if (!fw::IdentToCharset(ident, value) || !fw::CharsetToIdent(value, exact) || exact != ident)
        return false;
    charset = value;
    return true;
}

void QXInitializeGraphicFuncs()
{
    // The lambdas go through this unit's own functions, so streamed identifiers are matched with
    // exact case too.
    fw::RegisterIntegerConsts(
        QXFontCharsetTypeName, [](std::string_view ident, std::int32_t& value) { return IdentToCharset(ident, value); },
        [](std::int32_t value, std::string& ident) { return CharsetToIdent(value, ident); });
}

void QXFinalizeGraphicFuncs()
{
    fw::UnregisterIntegerConsts(QXFontCharsetTypeName);
}

} // namespace folian
