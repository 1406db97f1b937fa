// The width rule of records that change one item, measured in the time of that item rather than of its
// paragraph section.
//
// A wrapping section is as wide as its widest share, a share being the section's indents plus an item's
// minimal width (a marker's share is the indents alone, and its width is in them). Let R be the widest share of the
// other items, a and b the item's share before and after the undo, D the document width. When a < D and b <= D the rule
// is false whatever R is: if R >= D both widths are R; otherwise the old width is below D and the new one
// not above it. Only when the item is, or becomes, as wide as the document is R needed, and then R is
// measured once, after the undo, from the items on either side, which the undo left alone.

#include "editor/fmxQXUndoInfos.h"

#include "editor/fmxQXEditQXData.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "framework/core/fwScopeGuard.h"

#include <algorithm>

namespace folian {

bool QXMayHideText(TQXEditQXData& qxData)
{
    TQXStyle* style = qxData.GetQXStyle();
    if (!style || qxData.ShowsHiddenText())
        return false;
    auto* texts = style->TextStyles();
    for (int i = 0; i < texts->Count(); ++i)
        if (texts->Items(i)->Options.Has(qxteoHidden))
            return true;
    return false;
}

namespace {

/// An item's place in its section, measured on a formatting canvas as the section's width is.
class TShareMeter {
public:
    explicit TShareMeter(TQXEditQXData& qxData)
        : FData(qxData), FCanvas(qxData.InitCanvasForFormatting(qxData.GetFormatCanvas()))
    {
    }
    ~TShareMeter() { FData.DoneCanvasForFormatting(std::move(FCanvas)); }
    TShareMeter(const TShareMeter&) = delete;
    TShareMeter& operator=(const TShareMeter&) = delete;

    int First = 0;
    int Last = 0;

    /// Finds the section of `itemNo`; false when it does not wrap, and its width is a sum, not a maximum.
    bool Locate(int itemNo)
    {
        if (FData.KeptSectionBounds(itemNo, First, Last))
            return true; // only wrapping sections are kept
        FData.ExpandToParaSectionEx(itemNo, itemNo, First, Last);
        if (!FData.IsWordWrapAllowed())
            return false;
        return !FData.GetQXStyle()->ParaStyles()->Items(FData.GetItemPara(First))->Options.Has(qxpaoNoWrap);
    }

    /// The share of `itemNo`, not a list marker, in the located section.
    float Share(int itemNo)
    {
        int firstParaItemNo = -1;
        const float indents = std::max(
            0.f, FData.CalculateEmptyParaSectionWidth(First, firstParaItemNo, nullptr, FCanvas.get(), false));
        return indents + FData.CalculateMinItemWidthWrap(itemNo, nullptr, FCanvas.get(), false, true);
    }

    /// The widest share of the located section's items other than `itemNo`; 0 when there are none.
    float OthersWidth(int itemNo)
    {
        float result = 0;
        int firstParaItemNo = -1;
        if (itemNo > First)
            result = FData.CalculateMinItemsWidthPlusWrap(First, itemNo - 1, firstParaItemNo, nullptr, FCanvas.get());
        firstParaItemNo = -1;
        if (itemNo < Last)
            result = std::max(result,
                FData.CalculateMinItemsWidthPlusWrap(itemNo + 1, Last, firstParaItemNo, nullptr, FCanvas.get()));
        return result;
    }

private:
    TQXEditQXData& FData;
    fw::Owned<TQXFMXCanvas> FCanvas;
};

} // namespace

TQXWidthBefore QXWidthBefore(TQXEditQXData& qxData, int itemNo)
{
    if (itemNo < 0 || itemNo >= qxData.GetItemCount())
        return {};
    // A marker's width is part of the indents of every item of its paragraph.
    if (qxData.GetItem(itemNo)->StyleNo != qxikListMarker && !QXMayHideText(qxData)) {
        TShareMeter meter(qxData);
        if (meter.Locate(itemNo)) {
            const float own = meter.Share(itemNo);
            if (own < qxData.DocumentWidth)
                return {.Section = -1, .Own = own};
        }
    }
    return {.Section = qxData.CalculateMinItemWidthPlusEx(itemNo)};
}

bool QXWidthMayChangeDocument(float oldWidth, float newWidth, float docWidth)
{
    if (QXEqualCoords(oldWidth, newWidth))
        return false;
    return oldWidth >= docWidth || newWidth > docWidth;
}

bool QXWidthRuleAfter(TQXEditQXData& qxData, int itemNo, const TQXWidthBefore& before)
{
    if (itemNo < 0 || itemNo >= qxData.GetItemCount())
        return false;
    const float docWidth = qxData.DocumentWidth;
    if (before.Section >= 0)
        return QXWidthMayChangeDocument(before.Section, qxData.CalculateMinItemWidthPlusEx(itemNo), docWidth);
    TShareMeter meter(qxData);
    // The undo changed one item's width, not whether or where its section wraps.
    meter.Locate(itemNo);
    const float own = meter.Share(itemNo);
    if (own <= docWidth)
        return false;
    const float others = meter.OthersWidth(itemNo);
    return QXWidthMayChangeDocument(std::max(others, before.Own), std::max(others, own), docWidth);
}

} // namespace folian
