// What a formatted document does for printing: items whose width depends on the page take it, and the soft
// page breaks of a paginated copy are shown in the document.
#include "formatting/fmxCQXFData.h"

#include "graphics/fmxQXCanvasFM.h"
#include "items/fmxQXItem.h"
#include "printing/fmxPtQXData.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

void TCustomQXFormattedData::AdjustItemsPrintingWidth(int firstDrawItemNo, int lastDrawItemNo, int firstItemPart,
    int pageNo, int pageCount, const TQXScreenAndDevice* sad)
{
    TQXStyle* style = GetQXStyle();
    if (!style)
        return;
    firstDrawItemNo = std::max(firstDrawItemNo, 0);
    lastDrawItemNo = std::min(lastDrawItemNo, DrawItems.Count() - 1);
    fw::Owned<TQXFMXCanvas> canvas;
    // The canvas is released however the loop ends.
    struct TRelease {
        TCustomQXFormattedData& Data;
        fw::Owned<TQXFMXCanvas>& Canvas;
        ~TRelease()
        {
            if (Canvas)
                Data.DoneCanvasForFormatting(std::move(Canvas));
        }
    } release{*this, canvas};
    for (int k = firstDrawItemNo; k <= lastDrawItemNo; ++k) {
        TQXDrawLineInfo* dli = DrawItems[k];
        TCustomQXItemInfo& item = *GetItem(dli->ItemNo);
        if (item.StyleNo >= 0)
            continue;
        if (item.GetBoolValueEx(qxbpHasPrintingWidth, style)) {
            if (!canvas)
                canvas = InitCanvasForFormatting(GetFormatCanvas());
            if (canvas)
                ChangeDItemWidth(k, item.GetFinalPrintingWidth(*canvas, dli, this, pageNo, pageCount, sad));
        }
        int part = k == firstDrawItemNo ? firstItemPart : -1;
        if (k == lastDrawItemNo && k != firstDrawItemNo)
            if (auto* m = dynamic_cast<TQXMultiDrawItemInfo*>(dli); m && m->PartCount() > 0)
                part = 0;
        item.AdjustSubitemsDIWidth(pageNo, pageCount, part, dli, sad);
    }
}

void TCustomQXFormattedData::AdjustAllItemsPrintingWidth(int pageNo, int pageCount, const TQXScreenAndDevice* sad)
{
    AdjustItemsPrintingWidth(0, DrawItems.Count() - 1, -1, pageNo, pageCount, sad);
}

void TCustomQXFormattedData::AssignSoftPageBreaks(TCustomMultiPagePtblQXData& pages)
{
    ClearSoftPageBreaks();
    FSoftPageBreaks = fw::Make<TQXSoftPageBreakList>();
    for (int pageNo = 2; pageNo <= pages.PageCount(); ++pageNo)
        AssignSoftPageBreak(pages, pageNo);
    if (GetOptions().Has(qxoShowPageBreaks))
        Invalidate();
}

void TCustomQXFormattedData::AssignSoftPageBreak(TCustomMultiPagePtblQXData& pages, int pageNo)
{
    if (!FSoftPageBreaks)
        FSoftPageBreaks = fw::Make<TQXSoftPageBreakList>();
    if (pages.IsComplexSoftPageBreak(pageNo)) {
        pages.AssignComplexSoftPageBreakToItem(pageNo, this);
        return;
    }
    TQXSoftPageBreakInfo info;
    if (pages.GetFirstItemOnPageEx(pageNo, info.ItemNo, info.Offset, info.ExtraData))
        FSoftPageBreaks->Add(info);
}

} // namespace folian
