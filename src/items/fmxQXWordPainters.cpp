// Drawing of word painters.

#include "items/fmxQXWordPainters.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXColorFuncs.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/streaming/fwProperties.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

/// Device pixels per canvas unit; 1 without a framework canvas.
float CanvasScale(const TQXFMXCanvas& canvas)
{
    float scale = canvas.Canvas() ? canvas.Canvas()->Scale() : 1.0f;
    return scale > 0 ? scale : 1.0f;
}

} // namespace

void TQXWordMisspellPainter::Draw(
    TQXFMXCanvas& canvas, TQXDrawLineInfo* /*ditem*/, TCustomQXData* qxData, const fw::TRectF& r, int /*index*/)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    fw::TAlphaColor color = style->LiveSpellingColor();
    if (auto* root = qxData->GetRootProperties(); root && root->DarkMode)
        color = QX_InvertLuminance(color);

    fw::TAlphaColor oldColor = 0;
    float oldWidth = 0;
    TQXPenStyle oldStyle = qxpsSolid;
    gi.GetPen(&canvas, oldColor, oldWidth, oldStyle);
    gi.SetPen(&canvas, color, 1.0f, qxpsDot);

    float scale = CanvasScale(canvas);
    fw::TRectF line = r;
    line.Bottom += 0.5f;
    line = gi.AlignRectToPixel(&canvas, line);
    line.Bottom += 0.5f / scale;
    if (canvas.NeedsLinePatternOffset())
        line.Left += 0.5f / scale;
    gi.DottedLine(&canvas, line.Left, line.Right, line.Bottom);

    gi.SetPen(&canvas, oldColor, oldWidth, oldStyle);
}

void TQXWordRectPainter::Publish(fw::Properties<TQXWordRectPainter>& table)
{
    table.Add("Opacity", &TQXWordRectPainter::Opacity, &TQXWordRectPainter::SetOpacity);
    table.Add("Color", &TQXWordRectPainter::Color, &TQXWordRectPainter::SetColor);
    table.Add("Visibility", &TQXWordRectPainter::Visibility, &TQXWordRectPainter::SetVisibility);
}

void TQXWordRectPainter::Draw(
    TQXFMXCanvas& canvas, TQXDrawLineInfo* /*ditem*/, TCustomQXData* qxData, const fw::TRectF& r, int /*index*/)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    gi.FillRectAlpha(&canvas, gi.AlignRectToPixel(&canvas, r), FColor, GetPhysicalOpacity(FOpacity));
}

} // namespace folian
