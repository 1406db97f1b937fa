// Starting a screen line: the indents of the new line, paragraph spacing, the line height of at-least and
// exact spacing, lines narrowed around floating boxes, the placing of the boxes themselves, and the
// resolving of right, centre and decimal tabs once the text after them is known.

#include "formatting/fmxCQXFData.h"

#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"

namespace folian {

void TCustomQXFormattedData::FormatAddFloating(
    TQXFormatParams& params, const TQXScreenAndDevice& sad, int drawItemNo, float& y)
{
    if (!params.FloatingDrawItems)
        params.FloatingDrawItems = fw::Make<TQXFloatingDrawItems>();
    auto* dli = static_cast<TQXFloatingDrawLineInfo*>(DrawItems[drawItemNo]);
    auto& item = static_cast<TQXRectItemInfo&>(*GetItem(dli->ItemNo));
    TQXStyle* style = GetQXStyle();
    dli->FloatTop = y;
    dli->FloatType = item.VAlign == qxvaRight ? qxdifRight : qxdifLeft;
    if (GetFlags().Has(qxflPrinting)) {
        dli->FloatWidth = item.GetWidthEx(style, &sad, params.PixelsPerInch, params.MinLineWidth);
        dli->FloatHeight = item.GetHeightEx(style, &sad, params.PixelsPerInch, params.MinLineWidth);
    } else {
        dli->FloatWidth = item.GetWidth(style, params.PixelsPerInch, params.MinLineWidth);
        dli->FloatHeight = item.GetHeight(style, params.PixelsPerInch, params.MinLineWidth);
    }
    dli->FloatLeft = params.UnadjustedLeftIndent;
    float gapWidth = params.UnadjustedRightSide - params.UnadjustedLeftIndent;
    const bool clearLeft = item.ItemOptions.Has(qxioClearLeft) || item.ItemOptions.Has(qxioPageBreakBefore);
    const bool clearRight = item.ItemOptions.Has(qxioClearRight) || item.ItemOptions.Has(qxioPageBreakBefore);
    params.FloatingDrawItems->AdjustLineSize(params.UnadjustedLeftIndent, dli->FloatWidth, params.UnadjustedRightSide,
        dli->FloatTop, dli->FloatLeft, gapWidth, false, clearLeft, clearRight,
        params.FloatingDrawItemsInThisParaSection.get());
    y = dli->FloatTop;
    if (dli->FloatType == qxdifRight)
        dli->FloatLeft += gapWidth - dli->FloatWidth;
    params.FloatingDrawItems->Add(dli);
    if (!params.FloatingDrawItemsInThisParaSection)
        params.FloatingDrawItemsInThisParaSection = fw::Make<TQXFloatingDrawItems>();
    params.FloatingDrawItemsInThisParaSection->Add(dli);
}

} // namespace folian
