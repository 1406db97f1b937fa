// Page sizes for previews, and pages drawn scaled into a rectangle. Before formatting the resolutions are
// 0 and the page may have no size: the sizes then answer 0 and the drawing gives only the blank sheet.

#include "printing/fmxCQXPP.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/drawing/fwCanvas.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "printing/fmxPtQXData.Main.h"
#include "printing/fmxPtblQX.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

// Both sheet colours have full alpha, so the sheet covers what the canvas held inside the page
// rectangle.
constexpr fw::TAlphaColor LightSheet = 0xFFFFFFFF;
constexpr fw::TAlphaColor DarkSheet = 0xFF000000;

/// `value` * `numerator` / `denominator`, or 0 when the denominator is not positive.
float Scaled(float value, float numerator, float denominator)
{
    // A page 2400 device pixels wide at 300 pixels per inch gives 2400 * 96 / 300 = 768 at 96. The
    // test on the denominator is what makes sizes 0 before formatting.
    return denominator > 0 ? MulDivCoords(value, numerator, denominator) : 0;
}

} // namespace

float TCustomQXPrint::GetPageWidthPix() const
{
    // Uses the margins of the normal page, so the preview size does not vary with the page number.
    // DrawMarginsRect, in contrast, takes the margins of its own page.
    const TCustomMainPtblQXData& data = MainData();
    return qx->ClientWidth() + data.TmpMNormal.Left + data.TmpMNormal.Right;
}

float TCustomQXPrint::GetPageHeightPix() const
{
    const TCustomMainPtblQXData& data = MainData();
    return qx->ClientHeight() + data.TmpMNormal.Top + data.TmpMNormal.Bottom;
}

float TCustomQXPrint::Preview100PercentWidth() const
{
    const TQXScreenAndDevice& sad = MainData().PrnSad;
    return Scaled(GetPageWidthPix(), sad.ppixScreen, sad.ppixDevice);
}

float TCustomQXPrint::Preview100PercentHeight() const
{
    // Height uses the vertical resolutions, as a device may have different ones for the two
    // directions.
    const TQXScreenAndDevice& sad = MainData().PrnSad;
    return Scaled(GetPageHeightPix(), sad.ppiyScreen, sad.ppiyDevice);
}

float TCustomQXPrint::GetPreview100PercentWidth(float pixelsPerInch) const
{
    return Scaled(GetPageWidthPix(), pixelsPerInch, MainData().PrnSad.ppixDevice);
}

float TCustomQXPrint::GetPreview100PercentHeight(float pixelsPerInch) const
{
    return Scaled(GetPageHeightPix(), pixelsPerInch, MainData().PrnSad.ppiyDevice);
}

float TCustomQXPrint::GetPreview100PercentWidth(const fw::TControl* controlForDPI) const
{
    return GetPreview100PercentWidth(static_cast<float>(QX_GetBasicPixelsPerInch(controlForDPI)));
}

float TCustomQXPrint::GetPreview100PercentHeight(const fw::TControl* controlForDPI) const
{
    return GetPreview100PercentHeight(static_cast<float>(QX_GetBasicPixelsPerInch(controlForDPI)));
}

void TCustomQXPrint::GetMinimalMargins(fw::TRectF& marginsRect, bool screenResolution) const
{
    const TCustomMainPtblQXData& data = MainData();
    // PhysM is in device pixels and is returned unchanged unless screen resolution is asked for.
    marginsRect = data.PhysM;
    if (!screenResolution)
        return;
    const TQXScreenAndDevice& sad = data.PrnSad;
    // Left and right scale with the horizontal resolutions, top and bottom with the vertical ones;
    // swapping them would distort margins on a device whose resolutions differ.
    marginsRect.Left = Scaled(marginsRect.Left, sad.ppixScreen, sad.ppixDevice);
    marginsRect.Right = Scaled(marginsRect.Right, sad.ppixScreen, sad.ppixDevice);
    marginsRect.Top = Scaled(marginsRect.Top, sad.ppiyScreen, sad.ppiyDevice);
    marginsRect.Bottom = Scaled(marginsRect.Bottom, sad.ppiyScreen, sad.ppiyDevice);
}

// Paints the sheet in plain canvas coordinates, then maps the whole page onto pageRect and lets
// the viewer draw in device pixels. The canvas state that was changed for the mapping is put back
// on each way out, including an exception.
void TCustomQXPrint::DrawPreview(int pgNo, TQXFMXCanvas& qxCanvas, const fw::TRectF& pageRect)
{
    TQXStyle* style = qx->Style();
    if (!style)
        return;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    fw::TCanvas& canvas = *qxCanvas.Canvas();
    // Saved before the map mode changes, so that it holds the caller's own matrix.
    const fw::TMatrix savedMatrix = canvas.Matrix();
    const TQXMapMode savedMapMode = gi.SetMapMode(&qxCanvas, qxMMText);

    const fw::TAlphaColor sheet = DarkMode() ? DarkSheet : LightSheet;
    // The sheet is filled before the mapping is set, because pageRect is in the caller's
    // coordinates and not in page pixels.
    gi.SetBrush(&qxCanvas, sheet, 255);
    gi.SetPen(&qxCanvas, sheet, 1, qxpsSolid);
    gi.FillRect(&qxCanvas, pageRect);

    const float pageWidth = GetPageWidthPix();
    const float pageHeight = GetPageHeightPix();
    const TQXScreenAndDevice& sad = MainData().PrnSad;
    // A page without size or resolution cannot be mapped: the blank sheet is all there is.
    if (!(pageWidth > 0) || !(pageHeight > 0) || !(sad.ppiyDevice > 0) || pageRect.Width() <= 0
        || pageRect.Height() <= 0) {
        // Just the map mode and matrix have changed by now, so they are restored directly; the
        // extents and font resolution are not yet saved.
        gi.SetMapMode(&qxCanvas, savedMapMode);
        canvas.SetMatrix(savedMatrix);
        return;
    }

    // This mode lets width and height scale independently, as pageRect need not have the
    // proportions of the page.
    gi.SetMapMode(&qxCanvas, qxMMAnisotropic);
    fw::TSizeF savedWindowExt;
    fw::TSizeF savedViewportExt;
    fw::TPointF savedViewportOrg;
    // The window is the page and the viewport is pageRect: a page of 2400 by 3200 shown in 600 by
    // 800 is drawn at a quarter of its size.
    gi.SetWindowExtEx(&qxCanvas, pageWidth, pageHeight, &savedWindowExt);
    gi.SetViewportExtEx(&qxCanvas, pageRect.Width(), pageRect.Height(), &savedViewportExt);
    gi.SetViewportOrgEx(&qxCanvas, pageRect.Left, pageRect.Top, &savedViewportOrg);
    gi.ApplyWindowViewportTransform(&qxCanvas);
    const float savedFontPPI = gi.GetFontPixelsPerInch(&qxCanvas);
    // Text must be sized in the page's device pixels, like the layout; the mapping then shrinks it
    // together with everything else.
    gi.SetFontPixelsPerInch(&qxCanvas, sad.ppiyDevice);

    // Undoes the settings and sets the saved matrix last, after the transform has been applied
    // again, so the caller's matrix is what remains.
    auto restore = [&] {
        gi.SetFontPixelsPerInch(&qxCanvas, savedFontPPI);
        gi.SetViewportOrgEx(&qxCanvas, savedViewportOrg.X, savedViewportOrg.Y, nullptr);
        gi.SetViewportExtEx(&qxCanvas, savedViewportExt.Width, savedViewportExt.Height, nullptr);
        gi.SetWindowExtEx(&qxCanvas, savedWindowExt.Width, savedWindowExt.Height, nullptr);
        gi.SetMapMode(&qxCanvas, savedMapMode);
        gi.ApplyWindowViewportTransform(&qxCanvas);
        canvas.SetMatrix(savedMatrix);
    };
    try {
        // A page number outside the document leaves the sheet that is already painted.
        if (pgNo >= 1 && pgNo <= PagesCount())
            qx->DrawPage(pgNo, qxCanvas, true, true, FPreviewCorrection);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// Scales the content area of one page into pageRect. The page size is built from that page's own
// margins and content height, so it can differ from the size DrawPreview uses.
void TCustomQXPrint::DrawMarginsRect(TQXFMXCanvas& qxCanvas, const fw::TRectF& pageRect, int pageNo)
{
    TQXStyle* style = qx->Style();
    if (!style)
        return;
    TCustomMainPtblQXData& data = MainData();
    const fw::TRectF* margins = data.GetTmpMForPage(pageNo);
    if (!margins)
        return;
    const float clientWidth = qx->ClientWidth();
    const float contentHeight = data.GetContentHeightForPage(pageNo);
    const float w = clientWidth + margins->Left + margins->Right;
    const float h = contentHeight + margins->Top + margins->Bottom;
    if (!(w > 0) || !(h > 0))
        return;
    // The left edge comes from the page's printable area. With a page 2400 wide, left 200, content
    // 2000 and a pageRect 600 wide, the outline runs from 50 to 550 within pageRect.
    const float left = data.GetPrintableAreaLeft(pageNo);
    fw::TRectF r{pageRect.Left + MulDivCoords(left, pageRect.Width(), w),
        pageRect.Top + MulDivCoords(margins->Top, pageRect.Height(), h),
        pageRect.Left + MulDivCoords(left + clientWidth, pageRect.Width(), w),
        pageRect.Top + MulDivCoords(margins->Top + contentHeight, pageRect.Height(), h)};
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    // Aligned to pixels before it is widened, so the widening below is measured from the aligned
    // edges.
    r = gi.AlignRectToPixel(&qxCanvas, r);
    if (!qxCanvas.IsInsideFrame()) {
        // A stroke is centred on its outline. Moving the outline out by half the thickness, 2 for
        // a stroke of 4, keeps the line outside the content area.
        const float half = qxCanvas.Canvas()->Stroke().Thickness / 2;
        r.Left -= half;
        r.Top -= half;
        r.Right += half;
        r.Bottom += half;
    }
    gi.Rectangle(&qxCanvas, r.Left, r.Top, r.Right, r.Bottom);
}

} // namespace folian
