// The marks that the style sheet draws for checkpoints and page breaks. They stand here because they take
// their width and colours from the formatted document they mark.

#include "style/fmxQXStyle.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"

#include <array>

namespace folian {

namespace {

constexpr fw::TAlphaColor White = 0xFFFFFFFF;
constexpr fw::TAlphaColor OpaqueBlack = 0xFF000000;

/// A mark's colour for the document: the host's colour mode when it has a page-layout host; otherwise
/// black follows the theme, and dark mode inverts the luminance of the colour itself. `themed`: black may
/// become the theme's text colour.
fw::TAlphaColor AdaptColor(TCustomQXFormattedData* qxData, fw::TAlphaColor color, bool themed)
{
    if (!qxData)
        return color;
    auto* rootProps = qxData->GetRootProperties();
    const bool darkMode = rootProps && rootProps->DarkMode;
    if (auto* host = qxData->GetPaginexInterface())
        return QX_GetColor(host->GetControl(), color, host->GetColorMode(), darkMode);
    if (darkMode)
        return QX_InvertLuminance(color);
    if (themed && rootProps && rootProps->UseThemes && color == OpaqueBlack)
        return rootProps->TextColor;
    return color;
}

} // namespace

void TQXStyle::DrawCheckpoint(TQXFMXCanvas& canvas, float x, float y, float areaLeft, float width,
    TCustomQXFormattedData* qxData, int itemNo, float xShift, bool raiseEvent, fw::TControl* control)
{
    if (OnDrawCheckpoint) {
        bool doDefault = true;
        QXData = qxData;
        ItemNo = itemNo;
        OnDrawCheckpoint(this, &canvas, x, y, itemNo, xShift, raiseEvent, control, doDefault);
        if (!doDefault)
            return;
    }
    const fw::TAlphaColor color = AdaptColor(qxData, raiseEvent ? CheckpointEvColor() : CheckpointColor(), true);
    TQXGraphicInterface& gi = GetGraphicInterface();
    gi.SetBrush(&canvas, 0, 255);
    if (itemNo >= 0) {
        gi.SetPen(&canvas, color, 1, qxpsSolid);
        gi.Ellipse(&canvas, x - 2, y - 2, x + 2, y + 2);
    }
    gi.SetPen(&canvas, color, 1, qxpsDot);
    const float lineY = gi.AlignToPixelVertically(&canvas, y - 0.5f) + 0.5f;
    float lineX = gi.AlignToPixelHorizontally(&canvas, areaLeft - xShift);
    if (canvas.NeedsLinePatternOffset())
        lineX += 0.5f;
    gi.Line(&canvas, lineX, lineY, lineX + width, lineY);
}

void TQXStyle::DrawPageBreak(TQXFMXCanvas& canvas, float y, float xShift, TQXPageBreakType pageBreakType,
    fw::TControl* control, TCustomQXFormattedData* qxData, int itemNo)
{
    if (OnDrawPageBreak) {
        bool doDefault = true;
        QXData = qxData;
        ItemNo = itemNo;
        OnDrawPageBreak(this, &canvas, y, xShift, pageBreakType, control, doDefault);
        if (!doDefault)
            return;
    }
    const fw::TAlphaColor color
        = AdaptColor(qxData, pageBreakType == qxpbPageBreak ? PageBreakColor() : SoftPageBreakColor(), true);
    const float mark = QXConvertFrom96DPI(8, control);
    const float right = (qxData ? qxData->GetWidth() : 0) - xShift - mark;
    TQXGraphicInterface& gi = GetGraphicInterface();
    // The mark is filled with white, which only the host's colour mode or dark mode change.
    gi.SetBrush(&canvas, AdaptColor(qxData, White, false), 255);
    gi.SetPen(&canvas, color, 1, qxpsSolid);
    gi.Line(&canvas, -xShift, y, right, y);
    const std::array<fw::TPointF, 3> corner{{{right, y}, {right + mark, y + mark}, {right, y + mark}}};
    gi.Polygon(&canvas, corner);
}

} // namespace folian
