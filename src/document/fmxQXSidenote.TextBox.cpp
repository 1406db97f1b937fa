// Text boxes: the anchor mark that stands for the box in the text.

#include "document/fmxQXSidenote.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXColorFuncs.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.h"

namespace folian {

void QXPaintTextBoxAnchor(
    float x, float y, float height, TQXFMXCanvas& canvas, TQXItemDrawStates state, TCustomQXData& qxData)
{
    TQXStyle* style = qxData.GetQXStyle();
    if (!style)
        return;
    fw::TAlphaColor color = style->GetColorProperty(qxscpSpecialCharactersColor);
    if (color == 0)
        color = style->GetColorProperty(qxscpFloatingLineColor);
    if (color == 0)
        color = 0xFFA9A9A9;
    fw::TAlphaColor current = style->GetColorProperty(qxscpCurrentItemColor);
    if (state.Has(qxidsCurrent) && current != 0)
        color = current;
    color = qxData.GetActualColor(color);

    TQXDataRootProperties* root = qxData.GetRootProperties();
    float pixelsPerInch = root ? root->GetRealDocumentPixelsPerInch() : 96;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    gi.SetBrush(&canvas, QX_ChangeColorLuminance(color, 1.2f), 255);
    gi.SetPen(&canvas, color, style->StandardPixelsToPixels(1, pixelsPerInch), qxpsInsideFrame);
    float size = style->GetAsPixels(5, pixelsPerInch, 1.0f);
    gi.Line(&canvas, x, y - size, x, y + height);
    gi.Rectangle(&canvas, x - size, y - size, x, y);
}

} // namespace folian
