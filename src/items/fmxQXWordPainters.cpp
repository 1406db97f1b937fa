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

/// A nested document (a table cell, a note) is clipped to its frame, and a word on its last line may end on
/// or just above the frame's edge, where the row below the word is cut off or lies under the frame's border or
/// grid line, which take the frame's last row. The line then moves up onto the row above that one. A word that
/// the clip cuts keeps its line where it is, and so does a document of a window, whose clip is wherever the
/// window repaints. The clip's bounds are whole device pixels.
float KeepInsideFrame(const TQXFMXCanvas& canvas, float wordBottom, float lineY, float scale)
{
    const fw::TCanvas* framework = canvas.Canvas();
    if (!framework)
        return lineY;
    constexpr float tolerance = 0.01f;
    const float frameBottom = framework->AlignToPixelVertically(framework->ClipBounds().Bottom);
    const float edgeRowTop = frameBottom - 1 / scale;
    if (lineY + 0.5f / scale <= edgeRowTop + tolerance || wordBottom > frameBottom + tolerance)
        return lineY;
    return edgeRowTop - 0.5f / scale;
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
    if (qxData->GetParentData())
        line.Bottom = KeepInsideFrame(canvas, r.Bottom, line.Bottom, scale);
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
