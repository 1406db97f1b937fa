// Shape items on screen, on paper, in a rectangle and in a picture. Every way ends in `DoPaint`, which draws the
// background and the shape in the colours of the colour mode.

#include "report/visuals/fmxQXReportShapeItem.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "graphics/fmxQXSVGPath.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"
#include "viewer/fmxQXSVGPathDocObject.h"

#include <algorithm>

namespace tabulon::visuals {

using namespace folian;

namespace {

/// The path of the document's collection that a custom shape names: looked up in the collection of the
/// viewer that shows the document. Null when there is none.
const TQXSVGPathCollectionItem* FindCustomShape(TCustomQXData* qxData, fw::UnicodeView name)
{
    // Each step may end in null: no document, a root whose parent control is not a viewer, or a
    // viewer without a collection. The item found still belongs to the collection.
    TCustomQXData* root = qxData ? qxData->GetAbsoluteRootData() : nullptr;
    auto* viewer = root ? dynamic_cast<TCustomFolian*>(root->GetParentControl()) : nullptr;
    TQXSVGPathCollection* paths = viewer ? GetSVGCollectionFromDocObject(viewer) : nullptr;
    return paths ? paths->FindItem(name) : nullptr;
}

} // namespace

void TQXShapeItemInfo::DoPaint(const fw::TRectF& rect, const TPaintRequest& request)
{
    fw::Owned<TQXGraphicInterface> ownInterface;
    TQXGraphicInterface* gi = request.GraphicInterface;
    // Callers that are already drawing pass their interface and canvas. `GetBitmap` passes a bare
    // framework canvas, and both are then made here for this one call.
    if (!gi) {
        ownInterface = CreateGraphicInterface();
        gi = ownInterface.get();
    }
    fw::Owned<TQXFMXCanvas> ownCanvas;
    TQXFMXCanvas* canvas = request.QXCanvas;
    if (!canvas) {
        ownCanvas = gi->InitDrawing(request.Canvas, request.InPaintMethod);
        canvas = ownCanvas.get();
    }
    // Closes a canvas opened here and leaves a caller's canvas open. Being declared last, the
    // guard runs while the interface it uses still exists.
    fw::ScopeGuard release([&] {
        if (ownCanvas)
            gi->DoneDrawing(std::move(ownCanvas), request.InPaintMethod);
    });
    if (!canvas)
        return;

    fw::TControl* control = request.Control;
    const TQXColorMode mode = request.ColorMode;
    const bool dark = request.DarkMode;

    fw::TAlphaColor background = BackgroundColor;
    TQXOpacity backgroundOpacity = BackgroundOpacity;
    TQXStyle* style = request.Style;
    // A selected item trades its background for the selection colour, but just when the style's
    // selection is fully opaque; otherwise its own background stays. `Paint` is the one caller
    // that passes a state, so prints and pictures show no selection.
    if (request.State.Has(qxidsSelected) && style && style->SelOpacity() >= 100000) {
        background = style->GetSelectionColor(request.State.Has(qxidsControlFocused), true);
        backgroundOpacity = 100000;
    }
    // The background fills the whole rectangle, inner spacing included, without an outline and
    // with smoothing off for sharp edges. Smoothing goes back on before the shape is drawn.
    if (background != 0 && backgroundOpacity > 0) {
        gi->SetPen(canvas, 0, 1, qxpsClear);
        gi->SetBrush(canvas, QX_GetBackColor(control, background, mode, dark), GetPhysicalOpacity(backgroundOpacity));
        gi->SetPenAntiAliasing(canvas, 0);
        gi->Rectangle(canvas, rect.Left, rect.Top, rect.Right, rect.Bottom);
        gi->SetPenAntiAliasing(canvas, 1);
    }

    // The caller's rectangle includes the inner spacing, which comes off here on both sides: 0 to
    // 100 with a spacing of 10 leaves 10 to 90 for the shape.
    const fw::TRectF r{rect.Left + request.SpacingX, rect.Top + request.SpacingY, rect.Right - request.SpacingX,
        rect.Bottom - request.SpacingY};
    // Spacing of half a side or more leaves no room for the shape, and the background is all that
    // is drawn.
    if (QXIsZeroOrNegativeCoord(double(r.Right) - r.Left) || QXIsZeroOrNegativeCoord(double(r.Bottom) - r.Top))
        return;

    fw::TAlphaColor pen = LineColor;
    if (LineUsesFillColor && Color != 0)
        pen = GradientType != qxgtNone ? Color : QX_ChangeColorLuminance(Color, 0.5f);
    pen = QX_GetColor(control, pen, mode, dark);
    // The colour is tested after the fill colour has been taken over and the colour mode applied.
    // An item with `LineColor` 0 therefore still gets an outline when `LineUsesFillColor` is set
    // and there is a fill colour, unlike the shape control. The width is tested as the item's own
    // length but drawn in the pixels the caller worked out.
    if (pen != 0 && LineWidth > 0)
        gi->SetPen(canvas, pen, request.LineWidthPix, qxpsSolid);
    else
        gi->SetPen(canvas, 0, 0, qxpsClear);

    const std::uint8_t alpha = GetPhysicalOpacity(Opacity);
    gi->SetBrush(canvas, QX_GetBackColor(control, Color, mode, dark), alpha);
    // Gradients are kept to the two colour modes; in any other mode the plain brush set above
    // remains. Both ends pass through the same colour conversion as the plain fill.
    if ((mode == qxcmColor || mode == qxcmPrinterColor) && GradientType != qxgtNone)
        gi->SetRectangleGradientBrush(canvas, r.Left, r.Top, r.Right, r.Bottom,
            QX_GetBackColor(control, StartColor, mode, dark), QX_GetBackColor(control, Color, mode, dark),
            GradientType == qxgtVertical, alpha, alpha);

    const TQXReportShapeProperties& shape = *FShapeProperties;
    fw::UnicodeView pathData;
    const TQXIntegerRect* viewBox = nullptr;
    if (shape.Shape() == qxrshCustom)
        if (const TQXSVGPathCollectionItem* path = FindCustomShape(request.QXData, shape.CustomShapeName())) {
            // The text and the view box are borrowed from the collection item, so the collection
            // must not change before the shape is drawn. When the name finds nothing, the path
            // stays empty and the view box null.
            pathData = path->Path;
            viewBox = path->ViewBox();
        }
    DrawShape(*gi, canvas, shape.Shape(), r, shape.MiddlePercent(), shape.PointCount(), shape.StartAngle(),
        shape.CustomFigure(pathData, viewBox));
}

void TQXShapeItemInfo::Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
    TCustomQXFormattedData* qxData, bool /*forMetafile*/, bool /*noMetafiles*/)
{
    // Comes first, so that whatever it draws lies beneath the shape, and it runs even for a
    // document without a style.
    PaintDef(x, y, canvas, state, dli, qxData, false);
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return;
    const float ppi = qxData->GetPixelsPerInch();
    const float border = Pixels(style, BorderWidth, ppi);
    const float spacing = Pixels(style, Spacing, ppi);
    const float left = x + border + Pixels(style, OuterHSpacing, ppi);
    const float top = y + border + Pixels(style, OuterVSpacing, ppi);
    // The box begins inside border and outer spacing and is the item's size plus inner spacing on
    // both sides. In pixels, with x 100, border 1, outer spacing 4, width 60 and spacing 5, it
    // starts at 105 and is 70 wide; `DoPaint` takes the spacing off again and the shape gets its
    // 60.
    fw::TRectF box
        = QXCoordBounds(left, top, Pixels(style, Width, ppi) + 2 * spacing, Pixels(style, Height, ppi) + 2 * spacing);
    // The box is both source and result, so a copy is passed as the source. The background is
    // drawn in the square too, because `DoPaint` sees nothing but the reduced box.
    if (EqualSides)
        QXEmbedSquare(fw::TRectF(box), box, 100, nullptr);
    TQXDataRootProperties* root = qxData->GetRootProperties();
    DoPaint(box,
        {.QXCanvas = &canvas,
            .GraphicInterface = &style->GetGraphicInterface(),
            .State = state,
            .ColorMode = qxData->GetScreenColorMode(),
            .DarkMode = root && root->DarkMode,
            .SpacingX = spacing,
            .SpacingY = spacing,
            .LineWidthPix = Pixels(style, LineWidth, ppi),
            .Style = style,
            .Control = qxData->GetParentControl(),
            .QXData = qxData,
            .InPaintMethod = true});
}

void TQXShapeItemInfo::PaintAt(TQXFMXCanvas* qxCanvas, const fw::TRectF& rect, TQXColorMode colorMode, bool darkMode,
    TQXStyle* style, float pixelsPerInch, fw::TControl* control, TCustomQXData* qxData, bool /*inPaintMethod*/)
{
    if (!style)
        return;
    // `rect` is taken as the box with its inner spacing but without border and outer spacing; the
    // item's own `Width` and `Height` play no part, so the shape fills whatever area the caller
    // gives.
    fw::TRectF box = rect;
    if (EqualSides)
        QXEmbedSquare(rect, box, 100, nullptr);
    const float spacing = Pixels(style, Spacing, pixelsPerInch);
    // `InPaintMethod` matters in `DoPaint` just for a canvas opened there, so it has no effect
    // when the caller supplies one.
    DoPaint(box,
        {.QXCanvas = qxCanvas,
            .GraphicInterface = &style->GetGraphicInterface(),
            .ColorMode = colorMode,
            .DarkMode = darkMode,
            .SpacingX = spacing,
            .SpacingY = spacing,
            .LineWidthPix = Pixels(style, LineWidth, pixelsPerInch),
            .Style = style,
            .Control = control,
            .QXData = qxData,
            .InPaintMethod = true});
}

void TQXShapeItemInfo::Print(TQXFMXCanvas& canvas, float x, float y, float /*x2*/, bool /*printing*/, bool /*preview*/,
    bool /*correction*/, const TQXScreenAndDevice& sad, int /*part*/, TQXColorMode colorMode,
    TCustomQXFormattedData* qxData, int dItemNo, int /*pageNo*/, bool /*forMetafile*/)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    // The index is checked before the draw item is read, as its measured size is needed below.
    if (!style || dItemNo < 0 || dItemNo >= qxData->DrawItems.Count())
        return;
    const TQXDrawLineInfo& dli = *qxData->DrawItems[dItemNo];
    // Horizontal and vertical lengths are converted separately, since a device may have different
    // resolutions in the two directions. For the same reason the square below is worked out with
    // `sad`.
    auto devX = [&](TQXStyleLength v) { return style->GetAsDevicePixelsX(v, sad, 0, false); };
    auto devY = [&](TQXStyleLength v) { return style->GetAsDevicePixelsY(v, sad, 1, false); };
    const float bx = devX(BorderWidth) + devX(OuterHSpacing);
    const float by = devY(BorderWidth) + devY(OuterVSpacing);
    // Unlike on screen, the box is derived from the laid-out size of the draw item, less border
    // and outer spacing on both sides: an object 200 wide with `bx` 10 gives a box 180 wide,
    // starting at x + 10.
    fw::TRectF box = QXCoordBounds(x + bx, y + by, dli.GetObjectWidth() - 2 * bx, dli.GetObjectHeight() - 2 * by);
    if (EqualSides)
        QXEmbedSquare(fw::TRectF(box), box, 100, &sad);
    DoPaint(box,
        {.QXCanvas = &canvas,
            .GraphicInterface = &style->GetGraphicInterface(),
            .ColorMode = colorMode,
            .SpacingX = devX(Spacing),
            .SpacingY = devY(Spacing),
            .LineWidthPix = devY(LineWidth),
            .Style = style,
            .Control = qxData->GetParentControl(),
            .QXData = qxData,
            .InPaintMethod = true});
}

bool TQXShapeItemInfo::PrintToBitmap(fw::TBitmap& bkgnd, bool /*preview*/, TCustomQXFormattedData* qxData,
    int /*dItemNo*/, int /*part*/, TQXColorMode colorMode, bool darkMode)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    // The answer is true even when there is no style and the bitmap stays untouched.
    if (!style)
        return true;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    fw::Owned<TQXFMXCanvas> canvas = gi.InitDrawing(&bkgnd.Canvas(), false);
    // The canvas is captured by reference and moved out when the scope ends, after `PaintAt` has
    // used it.
    fw::ScopeGuard done([&] { gi.DoneDrawing(std::move(canvas), false); });
    // The bitmap stands for the box alone, so its full area becomes the rectangle, with lengths
    // converted at the style's own resolution.
    if (canvas)
        PaintAt(canvas.get(), fw::TRectF(0, 0, float(bkgnd.Width()), float(bkgnd.Height())), colorMode, darkMode, style,
            float(style->UnitsPixelsPerInch()), qxData->GetParentControl(), qxData, false);
    return true;
}

fw::Owned<TQXRasterGraphicFM> TQXShapeItemInfo::GetBitmap(TQXStyle* style, fw::TAlphaColor backColor, bool force32Bit,
    int pixelsPerInch, fw::TControl* control, TCustomQXData* qxData)
{
    // `style` is not tested here; the export methods return before the call when they have none.
    // Border and outer spacing are not part of the picture, so a format that shows them has to add
    // them itself.
    const float ppi = float(pixelsPerInch);
    const float spacing = Pixels(style, Spacing, ppi);
    auto side = [&](TQXStyleLength length) {
        // Each side includes the inner spacing twice: 60 pixels with a spacing of 5 make 70. The
        // lower limit of 1 still gives an item without size a bitmap, and the upper limit bounds
        // the memory. Spacing and line width are not scaled when a side is cut.
        return std::clamp(CoordToInt(Pixels(style, length, ppi) + 2 * spacing), 1, MaxBitmapSide);
    };
    const int width = side(Width), height = side(Height);
    fw::Owned<TQXRasterGraphicFM> picture = QXGraphicHandler().CreateBitmap(width, height, force32Bit, 0);
    QXGraphicHandler().FillBitmapGraphic(picture.get(), 0);
    // The bitmap is first cleared to 0. A forced 32-bit picture stays that way behind the shape,
    // and `backColor` is ignored for it.
    if (backColor != 0 && !force32Bit)
        QXGraphicHandler().FillBitmapGraphic(picture.get(), backColor);
    // Like every other way of painting, a shape of equal sides is drawn in the centred square.
    fw::TRectF box{0, 0, float(width), float(height)};
    if (EqualSides)
        QXEmbedSquare(fw::TRectF(box), box, 100, nullptr);
    // No interface or canvas of the graphics layer is passed, so `DoPaint` opens its own on the
    // bitmap and closes it before returning; the picture is complete when it is handed out. The
    // colours are those of the plain colour mode, whatever mode the document is shown in.
    DoPaint(box,
        {.Canvas = &picture->Canvas(),
            .ColorMode = qxcmColor,
            .SpacingX = spacing,
            .SpacingY = spacing,
            .LineWidthPix = Pixels(style, LineWidth, ppi),
            .Style = style,
            .Control = control,
            .QXData = qxData,
            .InPaintMethod = false});
    return picture;
}

} // namespace tabulon::visuals
