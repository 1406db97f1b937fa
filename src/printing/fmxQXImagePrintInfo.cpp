/*
 * Cuts the content of one item into horizontal slices for successive pages. `InitSplit` must run
 * first: it lays down a single part that covers the whole content, and each successful `SplitAt`
 * shortens the last part and appends the remainder. Slices are reckoned in screen pixels, while
 * the page space `y` comes in and part heights go out in device units.
 */
#include "printing/fmxQXImagePrintInfo.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "items/fmxQXItem.Rect.h"
#include "style/fmxQXStyle.h"

namespace folian {

float TQXMultiImagePrintInfo::BorderPixels(const TQXScreenAndDevice& sad, float minLineWidth) const
{
    // Without a document or a style the border counts as 0, so slices then fill the whole height.
    TQXStyle* style = FQXData ? FQXData->GetQXStyle() : nullptr;
    return style ? style->GetAsPixels(FItem->GetBorderHeight(), float(sad.ppiyScreen), minLineWidth) : 0;
}

int TQXMultiImagePrintInfo::ContentHeight(const TQXScreenAndDevice& sad) const
{
    return FItem->GetImageHeight(FQXData ? FQXData->GetQXStyle() : nullptr, sad.ppiyScreen);
}

bool TQXMultiImagePrintInfo::InitSplit(const TQXScreenAndDevice& sad, bool /*ignorePageBreaks*/, float minLineWidth)
{
    if (FItem->MinHeightOnPage() == 0)
        return false;
    const int h = ContentHeight(sad);
    const float b = BorderPixels(sad, minLineWidth);
    auto part = fw::Make<TQXImagePrintPart>(this);
    part->ImgTop = 0;
    part->ImgHeight = h;
    part->Height = QX_YToDevice(float(h) + 2 * b, sad);
    FPartsList.Add(std::move(part));
    return true;
}

bool TQXMultiImagePrintInfo::CanSplitFirst(float y, const TQXScreenAndDevice& sad, bool /*firstOnPage*/,
    bool /*pageHasFootnotes*/, bool /*footnotesChangeHeight*/, bool /*ignorePageBreaks*/, float minLineWidth)
{
    // From here `y` is in screen pixels, like the minimum, border and content height it is
    // compared with.
    y = QX_YToScreen(y, sad);
    const float minHeight = float(FItem->MinHeightOnPage());
    const float b = BorderPixels(sad, minLineWidth);
    TQXStyle* style = FQXData ? FQXData->GetQXStyle() : nullptr;
    if (y <= 0 || !FItem->GetBoolValueEx(qxbpPrintToBMP, style) || minHeight < 1 || FItem->GetBoolValue(qxbpFloating)
        || minHeight + 2 * b > y)
        return false;
    const float h = float(ContentHeight(sad));
    // Ignoring borders, with content 100 and minimum 20, `y` = 70 leaves 30 and may split; `y` =
    // 90 leaves only 10 and the whole does not fit, so the answer is false; `y` = 110 holds it
    // uncut.
    if (minHeight <= h - y)
        return true;
    return h + 2 * b < y;
}

bool TQXMultiImagePrintInfo::SplitAt(float y, const TQXScreenAndDevice& sad, bool /*firstOnPage*/,
    std::unique_ptr<TQXFootnoteRefList>& /*footnoteList*/, float& /*maxHeight*/, bool /*footnotesChangeHeight*/,
    bool /*ignorePageBreaks*/, float minLineWidth)
{
    const int minHeight = FItem->MinHeightOnPage();
    if (minHeight <= 0)
        return false;
    if (PartCount() == 0)
        throw EFolianError(u"Internal printing error");
    TQXImagePrintPart& last = *ImagePart(PartCount() - 1);
    if (minHeight >= last.ImgHeight)
        return false;
    const float b = BorderPixels(sad, minLineWidth);
    // The top and bottom borders use up page space too: with `y` at 62 screen pixels, border 1 and
    // content 100, `here` is 60 and `rest` 40.
    const int here = CoordToInt(QX_YToScreen(y, sad) - 2 * b);
    const int rest = last.ImgHeight - here;
    // Neither piece may be lower than the minimum.
    if (rest < minHeight || here < minHeight)
        return false;
    last.ImgHeight = here;
    last.Height = QX_YToDevice(float(here) + 2 * b, sad);
    auto next = fw::Make<TQXImagePrintPart>(this);
    // `ImgTop` counts from the top of the whole content, so the slices adjoin without gap or
    // overlap.
    next->ImgTop = last.ImgTop + here;
    next->ImgHeight = rest;
    next->Height = QX_YToDevice(float(rest) + 2 * b, sad);
    FPartsList.Add(std::move(next));
    return true;
}

} // namespace folian
