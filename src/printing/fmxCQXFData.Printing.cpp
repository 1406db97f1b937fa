// What a formatted document does for printing: items whose width depends on the page take it, the soft
// page breaks of a paginated copy are shown in the document, and items that cannot paint to the output
// themselves are painted through a bitmap.
#include "formatting/fmxCQXFData.h"

#include "formatting/fmxCQXFData.PaintState.h"
#include "foundation/fmxQXFuncs.Graphics.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.h"
#include "printing/fmxPtQXData.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

// Gives draw items from firstDrawItemNo to lastDrawItemNo the widths they need on page pageNo. The
// range is clamped to existing draw items, so an empty document yields 0..-1 and the loop does not
// run.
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
        // A reference to the owner, not to the canvas: the canvas is still empty here and may be
        // created later in the loop, and the destructor must see that one.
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
        // Style numbers from 0 up belong to text, whose width does not depend on the page.
        if (item.StyleNo >= 0)
            continue;
        if (item.GetBoolValueEx(qxbpHasPrintingWidth, style)) {
            // Created for the first item that needs measuring and reused by the later ones, so a
            // range without such items costs no canvas.
            if (!canvas)
                canvas = InitCanvasForFormatting(GetFormatCanvas());
            if (canvas)
                ChangeDItemWidth(k, item.GetFinalPrintingWidth(*canvas, dli, this, pageNo, pageCount, sad));
        }
        // A part number goes to the ends of the range; -1 stands for the whole item. For a range
        // 4..7 with firstItemPart 2, draw item 4 gets part 2, 5 and 6 get -1, and 7 gets part 0 if
        // it is split into parts.
        int part = k == firstDrawItemNo ? firstItemPart : -1;
        if (k == lastDrawItemNo && k != firstDrawItemNo)
            if (auto* m = dynamic_cast<TQXMultiDrawItemInfo*>(dli); m && m->PartCount() > 0)
                part = 0;
        // Runs for non-text items without a page-dependent width of their own too, since items
        // inside them may have one.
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
    OnDemand().SoftPageBreaks = fw::Make<TQXSoftPageBreakList>();
    // Page 1 has no break before it, so a copy of three pages gives breaks for pages 2 and 3.
    for (int pageNo = 2; pageNo <= pages.PageCount(); ++pageNo)
        AssignSoftPageBreak(pages, pageNo);
    if (GetOptions().Has(qxoShowPageBreaks))
        Invalidate();
}

void TCustomQXFormattedData::AssignSoftPageBreak(TCustomMultiPagePtblQXData& pages, int pageNo)
{
    // The list is made here when absent, so a single break can be assigned without
    // AssignSoftPageBreaks having run first.
    if (!ShownSoftPageBreaks())
        OnDemand().SoftPageBreaks = fw::Make<TQXSoftPageBreakList>();
    // A complex break is handed on to be stored with the item, so no entry is added to the list
    // for it.
    if (pages.IsComplexSoftPageBreak(pageNo)) {
        pages.AssignComplexSoftPageBreakToItem(pageNo, this);
        return;
    }
    TQXSoftPageBreakInfo info;
    if (pages.GetFirstItemOnPageEx(pageNo, info.ItemNo, info.Offset, info.ExtraData))
        OnDemand().SoftPageBreaks->Add(info);
}

// Paints an item into a bitmap of its image size, over a copy of the background it stands on, and
// stretches the bitmap to the output inside the item's border.
void TCustomQXFormattedData::PrintItemAsBitmap(
    TQXPaintPassState& pass, float x, float y, int dItemNo, TCustomQXItemInfo& item, TQXItemDrawStates drawState)
{
    TQXStyle& style = *pass.LQXStyle;
    TQXDrawLineInfo* dli = DrawItems[dItemNo];
    // The frame and background of a rectangular item go straight to the output first; the bitmap
    // then covers just the image area within them.
    if (auto* rect = dynamic_cast<TQXRectItemInfo*>(&item))
        rect->PaintDef(x, y, *pass.QXCanvas, drawState, dli, this, true);
    const int ppi = fw::Round(pass.PixelsPerInch);
    // A bitmap beyond a sane size would come from a hostile item; it is not printed.
    constexpr int MaxSide = 20000;
    // A negative size becomes 0 here and ends the method below, before a bitmap is created.
    const int width = std::clamp(item.GetImageWidth(&style, ppi), 0, MaxSide);
    const int height = std::clamp(item.GetImageHeight(&style, ppi), 0, MaxSide);
    if (width == 0 || height == 0)
        return;
    fw::Owned<TQXRasterGraphicFM> bmp;
    int own = 0;
    // An item with a colour of its own is painted on that colour; otherwise the document supplies
    // the background as a colour, a bitmap or both.
    if (item.GetExtraIntProperty(qxepColor, own) && own != 0) {
        bmp = fw::Make<TQXRasterGraphicFM>(std::make_unique<fw::TBitmap>(width, height));
        bmp->Bitmap().Clear(GetActualColor(static_cast<fw::TAlphaColor>(own)));
    } else {
        fw::TAlphaColor color = 0;
        bool useBitmap = false;
        GetItemBackground(
            dli->ItemNo, fw::TRectF(), true, color, bmp, useBitmap, *pass.GraphicInterface, false, true, 0);
        // The supplied bitmap is kept when it is in use and has exactly the item's size. In other
        // cases a plain bitmap filled with the reported colour takes its place.
        if (!bmp || !useBitmap || bmp->Bitmap().Width() != width || bmp->Bitmap().Height() != height) {
            bmp = fw::Make<TQXRasterGraphicFM>(std::make_unique<fw::TBitmap>(width, height));
            bmp->Bitmap().Clear(color);
        }
    }
    // Must come before PrintToBitmap, as the item paints onto the turned background. The pointer
    // is passed itself and is tested for null right after.
    QXRotateBitmapBackward(bmp, GetRotation(), pass.GraphicInterface);
    if (!bmp || !item.PrintToBitmap(bmp->Bitmap(), false, this, dItemNo, -1, pass.LColorMode, pass.LDarkMode))
        return;
    // Smooth scaling is the starting value, and an item's own property can replace it with 0.
    int smooth = 1;
    item.GetExtraIntProperty(qxepSmoothScaling, smooth);
    // The picture moves inwards by the border: with x = 100 and a border of 2 pixels its left edge
    // is at 102.
    const float bx = style.GetAsPixels(item.GetBorderWidth(), pass.PixelsPerInch, pass.MinLineWidth);
    const float by = style.GetAsPixels(item.GetBorderHeight(), pass.PixelsPerInch, pass.MinLineWidth);
    pass.GraphicInterface->StretchDrawBitmap(pass.QXCanvas,
        fw::TRectF(x + bx, y + by, x + bx + float(width), y + by + float(height)), bmp.get(), smooth != 0);
}

} // namespace folian
