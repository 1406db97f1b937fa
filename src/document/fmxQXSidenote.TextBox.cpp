// Text boxes: the zero-width placeholder with the anchor mark that stands for the box in the text, and the
// styles a box uses.

#include "document/fmxQXSidenote.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "formatting/fmxDLines.h"
#include "foundation/fmxQXColorFuncs.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXUnusedStyles.h"
#include "style/fmxQXStyle.h"

namespace folian {

// Gives a text box its place in the text: a placeholder without width and a painted anchor mark.
// OnDocWidthChange sets the height in the draw line, and Paint reads it back and passes it on as
// the height the mark's line spans. Init and ApplyCreationValues adjust what the sidenote base
// class sets up.
void QXPaintTextBoxAnchor(
    float x, float y, float height, TQXFMXCanvas& canvas, TQXItemDrawStates state, TCustomQXData& qxData)
{
    TQXStyle* style = qxData.GetQXStyle();
    if (!style)
        return;
    fw::TAlphaColor color = style->GetColorProperty(qxscpSpecialCharactersColor);
    // Zero counts as not set, so the colours are tried in turn and an opaque grey is the last
    // resort.
    if (color == 0)
        color = style->GetColorProperty(qxscpFloatingLineColor);
    if (color == 0)
        color = 0xFFA9A9A9;
    fw::TAlphaColor current = style->GetColorProperty(qxscpCurrentItemColor);
    if (state.Has(qxidsCurrent) && current != 0)
        color = current;
    // Converted last, so that whichever colour was chosen goes through it and both brush and pen
    // start from the result.
    color = qxData.GetActualColor(color);

    TQXDataRootProperties* root = qxData.GetRootProperties();
    float pixelsPerInch = root ? root->GetRealDocumentPixelsPerInch() : 96;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    gi.SetBrush(&canvas, QX_ChangeColorLuminance(color, 1.2f), 255);
    gi.SetPen(&canvas, color, style->StandardPixelsToPixels(1, pixelsPerInch), qxpsInsideFrame);
    float size = style->GetAsPixels(5, pixelsPerInch, 1.0f);
    // With x 100, y 50, height 10 and size 5, the line runs from (100, 45) to (100, 60) and the
    // square spans (95, 45) to (100, 50).
    gi.Line(&canvas, x, y - size, x, y + height);
    gi.Rectangle(&canvas, x - size, y - size, x, y);
}

void TQXTextBoxItemInfo::Init()
{
    Inherited::Init();
    // The inherited Init sets the sidenote's kind and sequence name, so these must come after it.
    StyleNo = qxikTextBox;
    SeqName = QXTextBoxSeqName;
}

void TQXTextBoxItemInfo::ApplyCreationValues(int /*textStyleNo*/, int startFrom, bool reset)
{
    Inherited::ApplyCreationValues(0, startFrom, reset);
}

bool TQXTextBoxItemInfo::GetBoolValue(TQXItemBoolProperty prop) const
{
    if (prop == qxbpDocXOnlyBeforeAfter || prop == qxbpPlaceholder)
        return true;
    return Inherited::GetBoolValue(prop);
}

void TQXTextBoxItemInfo::OnDocWidthChange(float /*docWidth*/, TQXDrawLineInfo* dli, TQXFMXCanvas& /*canvas*/,
    TCustomQXData* /*qxData*/, const TQXScreenAndDevice* /*sad*/, float& hShift, float& desc,
    TQXDocWidthChangeStates /*state*/)
{
    if (dli) {
        dli->Width = 0;
        dli->Height = static_cast<float>(FolianFloatingPlaceHolderHeight);
    }
    // Set even without a draw line, since the caller gets both back by reference.
    hShift = 0;
    desc = 0;
}

void TQXTextBoxItemInfo::Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
    TCustomQXFormattedData* qxData, bool /*forMetafile*/, bool /*noMetafiles*/)
{
    if (dli && qxData)
        QXPaintTextBoxAnchor(x, y, dli->Height, canvas, state, *qxData);
}

} // namespace folian
