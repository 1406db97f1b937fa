// Drawing one page of a printable document: the page colour, paragraph backgrounds and borders, text
// backgrounds, then every draw item of the page (text through the style sheet, other items through their own
// printing, some through a bitmap), between the hooks where derived documents draw headers, footers, notes
// and boxes. The draw items are in device units; a draw item lies on the page at its top minus the page's
// top coordinate, shifted right by the content area's left.
#include "printing/fmxPtQXData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.Graphics.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXBack.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXWordPainters.h"
#include "printing/fmxCQXPP.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace folian {

/// The state of one `DrawPage` call.
struct TCustomPrintableQXData::TPageDraw {
    TQXFMXCanvas& QXCanvas;
    // PageNo finds the draw items and top coordinate within this document. GlobalPageNo is the
    // number given to the hooks and to the page geometry, such as content height and printable
    // area.
    int PageNo = 0;
    int GlobalPageNo = 0;
    bool Printing = false;
    bool Preview = false;
    bool Correction = false;
    TQXStyle* Style = nullptr;
    TQXGraphicInterface* Gi = nullptr;
    TQXScreenAndDevice Sad;
    bool DarkMode = false;
    float MinLineWidth = 0;
    bool MetafileCompatibility = false;
    fw::TControl* Control = nullptr;
    TCustomQXPrint* Print = nullptr;
    // First and last draw item of the page, both included; a negative number means that the page
    // has none.
    int StartNo = -1;
    int EndNo = -1;
    // The part of the first draw item with which the page begins, or -1 when that item is not
    // continued from the page before.
    int Part = -1;
    // First and last item to be printed, both included. Items outside the range keep their place
    // in the layout and are not painted.
    int MinItemNo = 0;
    int MaxItemNo = -1;
    // Document coordinate that falls on the top of the page. It changes during a pass once a
    // continued first item has been handled, because the items after it use another origin.
    float TopCoord = 0;
    float AreaLeft = 0;
    // May be null, in which case DItemTop uses the tops of the draw items themselves.
    fw::Owned<TQXFMXCoordList> Tops;
    // One bitmap for all items of the page that print through a bitmap; PrintThroughBitmap resizes
    // it for each, so its contents last until the next such item.
    fw::TBitmap Scratch{1, 1};
    fw::Owned<TQXRasterGraphicFM> Background; ///< The page's background picture while the page is drawn.
    TQXWordPainterVisibility PainterOutput = qxwpvPrint;

    // Converts screen pixels to device pixels: 10 at 96 per inch become 62.5 at 600. A screen
    // resolution of 0 counts as 1 to avoid a division by zero.
    float DevX(float x) const { return MulDivCoords(x, Sad.ppixDevice, std::max(Sad.ppixScreen, 1)); }
    float DevY(float y) const { return MulDivCoords(y, Sad.ppiyDevice, std::max(Sad.ppiyScreen, 1)); }
};

namespace {

// True for a draw item that has been split into parts, such as one that runs over a page end.
bool IsMultiWithParts(TQXDrawLineInfo& d)
{
    auto* m = dynamic_cast<TQXMultiDrawItemInfo*>(&d);
    return m && m->PartCount() > 0;
}

float FirstPartHeight(TQXDrawLineInfo& d)
{
    // The cast is unchecked and part 0 must exist, so call this only after IsMultiWithParts has
    // answered true.
    return static_cast<TQXMultiDrawItemInfo&>(d).Part(0)->Height;
}

float PartHeight(TQXDrawLineInfo& d, int part)
{
    auto* m = dynamic_cast<TQXMultiDrawItemInfo*>(&d);
    // Anything but an existing part number, -1 included, gives the height of the whole draw item.
    return m && part >= 0 && part < m->PartCount() ? m->Part(part)->Height : d.Height;
}

} // namespace

// Draws in a fixed order: page background, the hook before painting, paragraph and text
// backgrounds, items, and the hook after painting. Later steps cover earlier ones. The page state
// lives in a local object that is passed to each step.
void TCustomPrintableQXData::DrawPage(
    int pageNo, int globalPageNo, TQXFMXCanvas& qxCanvas, bool printing, bool preview, bool correction)
{
    TQXStyle* style = GetQXStyle();
    if (!style)
        throw EFolianError(u"Style of printable TFolian component is not assigned");
    TPageDraw d{qxCanvas, pageNo, globalPageNo, printing, preview, correction};
    d.Style = style;
    d.Gi = &style->GetGraphicInterface();
    GetSADForFormatting(d.Sad);
    if (auto* props = GetRootProperties())
        d.DarkMode = props->DarkMode;
    d.MinLineWidth = d.Gi->MinLineWidth(&qxCanvas);
    d.Print = GetQXPrint(*this);
    d.MetafileCompatibility = d.Print && d.Print->MetafileCompatibility();
    d.Control = &Viewer();
    // The preview shows what a report shows; paper gets the painters meant for print.
    d.PainterOutput = printing && !preview ? qxwpvPrint : qxwpvReport;
    d.Gi->SetBrush(&qxCanvas, 0, 255);
    FBackgroundBmp = nullptr;
    FBackgroundBmpQXCanvas = nullptr;
    // The background picture lives in `d`: the link to it goes however the page ends.
    fw::ScopeGuard forgetBackground([this] { FBackgroundBmp = nullptr; });

    GetDrawItemsRange(pageNo, d.StartNo, d.EndNo, d.Part);
    GetPrintableItemsRange(d.MinItemNo, d.MaxItemNo);
    // Tested before any use of inRange, which indexes the draw items and must not be called for a
    // page that has none.
    const bool empty = d.StartNo < 0 || d.EndNo < 0 || d.StartNo >= DrawItems.Count();
    auto inRange = [&](int k) {
        const int itemNo = DrawItems[k]->ItemNo;
        return itemNo >= d.MinItemNo && itemNo <= d.MaxItemNo;
    };
    const bool firstInRange = empty || inRange(d.StartNo);
    // A page that begins with an item outside the printed range gets no background; a page without
    // items does.
    if (firstInRange)
        DrawPageBackground(d);
    // Comes before the test for an empty page, so derived documents can draw their headers and
    // notes on such a page too.
    DoPagePrepaint(qxCanvas, globalPageNo, printing, preview, correction, firstInRange);
    if (!PageExists(pageNo) || empty) {
        FBackgroundBmp = nullptr;
        DoPagePostpaint(qxCanvas, globalPageNo, printing, preview, correction, empty || inRange(d.EndNo));
        return;
    }
    // The passes below index draw items up to EndNo, so it is limited to the last one that exists.
    d.EndNo = std::min(d.EndNo, DrawItems.Count() - 1);
    d.TopCoord = GetTopCoord(pageNo, globalPageNo);
    d.AreaLeft = GetPrintableAreaLeft(globalPageNo);
    d.Tops = BuildTransformedYCoords();
    {
        // Both members point at things valid only while the passes run. They are cleared before
        // the closing hook, and also when a pass throws.
        fw::ScopeGuard clear([this] {
            FBackgroundBmp = nullptr;
            FDrawItem = nullptr;
        });
        // All backgrounds go first: a background painted between items could cover text that
        // reaches out of its own line.
        DrawBackgroundsPass(d);
        DrawItemsPass(d);
    }
    DoPagePostpaint(qxCanvas, globalPageNo, printing, preview, correction, inRange(d.EndNo));
}

// Fills the content area and not the margins around it. A visible background picture takes the
// place of the plain fill, since it is drawn over the page colour in its own bitmap.
void TCustomPrintableQXData::DrawPageBackground(TPageDraw& d)
{
    const float width = DocumentWidth;
    const float height = GetContentHeightForPage(d.GlobalPageNo);
    const fw::TAlphaColor color = GetColor();
    if (TQXBackgroundProperties* back = GetBack(); back && back->IsVisible() && width > 0 && height > 0) {
        DrawBackgroundPicture(d, *back, width, height);
        return;
    }
    // Colour 0 means no fill, and nothing is painted here when the parent already draws the
    // background.
    if (ParentDrawsBack || color == 0 || width <= 0 || height <= 0)
        return;
    const fw::TAlphaColor c = QX_GetBackColor(d.Control, color, GetColorMode(), d.DarkMode);
    // A clear pen keeps the fill free of an outline.
    d.Gi->SetPen(&d.QXCanvas, c, 1, qxpsClear);
    d.Gi->SetBrush(&d.QXCanvas, c, 255);
    const float left = GetPrintableAreaLeft(d.GlobalPageNo);
    const float top = GetPrintableAreaTop(d.GlobalPageNo);
    d.Gi->FillRect(&d.QXCanvas, fw::TRectF(left, top, left + width, top + height));
}

void TCustomPrintableQXData::DrawBackgroundPicture(
    TPageDraw& d, TQXBackgroundProperties& back, float width, float height)
{
    // The picture is laid out at screen resolution, as on screen, and the bitmap scaled to the device.
    const float toScreenX = float(std::max(d.Sad.ppixScreen, 1)) / float(std::max(d.Sad.ppixDevice, 1));
    // Turns device pixels into screen pixels: content 4800 high at 600 per inch becomes a bitmap
    // 768 high at 96. Resolutions below 1 count as 1.
    const float toScreenY = float(std::max(d.Sad.ppiyScreen, 1)) / float(std::max(d.Sad.ppiyDevice, 1));
    // A page beyond a sane size would be a hostile setting; it keeps its plain colour.
    constexpr float MaxSide = 20000;
    const int w = fw::Round(std::min(width * toScreenX, MaxSide));
    const int h = fw::Round(std::min(height * toScreenY, MaxSide));
    if (w <= 0 || h <= 0)
        return;
    d.Background = fw::Make<TQXRasterGraphicFM>(std::make_unique<fw::TBitmap>(w, h));
    // A plain link for the rest of the page; the bitmap itself belongs to the page state.
    FBackgroundBmp = d.Background.get();
    // Colour 0 is passed on as it is, without conversion, so that it keeps its meaning of no
    // colour.
    const fw::TAlphaColor color
        = GetColor() == 0 ? fw::TAlphaColor(0) : QX_GetBackColor(d.Control, GetColor(), GetColorMode(), d.DarkMode);
    {
        fw::Owned<TQXFMXCanvas> canvas = d.Gi->InitDrawing(&d.Background->Canvas(), false);
        FBackgroundBmpQXCanvas = canvas.get();
        // Ends the drawing when this block closes, so the bitmap is finished before it is sent to
        // the output below.
        fw::ScopeGuard done([&] {
            FBackgroundBmpQXCanvas = nullptr;
            d.Gi->DoneDrawing(std::move(canvas), false);
        });
        if (!canvas)
            return;
        const fw::TRectF whole(0, 0, float(w), float(h));
        back.Draw(*canvas, whole, whole, whole, color, 100000, false, true, *d.Gi,
            dynamic_cast<IQXBackgroundDocument*>(this), this, false, *d.Style, float(d.Style->UnitsPixelsPerInch()), 1,
            1);
    }
    QX_PictureToDevice(&d.QXCanvas, GetPrintableAreaLeft(d.GlobalPageNo), GetPrintableAreaTop(d.GlobalPageNo), -1, -1,
        &d.Sad, d.Background.get(), true, d.Gi, true);
}

float TCustomPrintableQXData::DItemTop(const TPageDraw& d, int k)
{
    // Transformed tops take precedence where the list covers this draw item.
    return d.Tops && k < d.Tops->Count() ? (*d.Tops)[k] : DrawItems[k]->Top;
}

// Paints the backgrounds one paragraph at a time. DrawParagraph and DrawTextBacks look ahead from
// the paragraph's first draw item on the page, so the loop calls them there and passes over the
// rest.
void TCustomPrintableQXData::DrawBackgroundsPass(TPageDraw& d)
{
    int part = d.Part;
    const float savedTop = d.TopCoord;
    for (int k = d.StartNo; k <= d.EndNo; ++k) {
        TQXDrawLineInfo& dli = *DrawItems[k];
        // A split item that ends the page, and did not also begin it, starts here, so the page
        // shows its part 0.
        if (k == d.EndNo && k != d.StartNo && IsMultiWithParts(dli))
            part = 0;
        TCustomQXItemInfo& item = *GetItem(dli.ItemNo);
        const bool newItem = k == d.StartNo || DrawItems[k - 1]->ItemNo != dli.ItemNo;
        // The first draw item of the page counts as a paragraph start even in the middle of a
        // paragraph; otherwise a continued paragraph would have no background on this page.
        if ((k == d.StartNo || (newItem && item.CanBeBorderStart())) && item.StyleNo != qxikBreak) {
            DrawParagraph(d, k, part);
            DrawTextBacks(d, k, part);
        }
        if (part != -1) {
            part = -1;
            // What follows a continued first item is placed from the second top coordinate. The
            // switch comes after that item's own background, which still needs the first one.
            if (k == d.StartNo)
                d.TopCoord = GetTopCoord2(d.PageNo, d.GlobalPageNo);
        }
    }
    // DrawItemsPass makes the same switch itself, so it must begin with the original coordinate.
    d.TopCoord = savedTop;
}

// Draws the background and border of one paragraph around all its draw items on this page, from k
// up to the next item that can start a border.
void TCustomPrintableQXData::DrawParagraph(TPageDraw& d, int k, int part)
{
    const int itemNo = DrawItems[k]->ItemNo;
    TCustomQXItemInfo& item = *GetItem(itemNo);
    if (itemNo < d.MinItemNo || itemNo > d.MaxItemNo)
        return;
    TParaInfo* para = d.Style->ParaStyles()->Items(item.ParaNo);
    // Set for code called during the drawing and cleared by the guard, so no link to the style
    // remains after it.
    FParaStyle = para;
    FDrawItem = nullptr;
    fw::ScopeGuard clear([this] { FParaStyle = nullptr; });
    const bool hasBack = para->Background()->Color != 0 && para->Background()->Opacity > 0;
    // Without border and background there is nothing to draw, unless a handler is installed that
    // may paint something of its own.
    if (para->Border()->Style == qxbNone && !hasBack && !d.Style->OnDrawParaBack)
        return;
    auto dev = [&](TQXStyleLength v) { return d.Style->GetAsDevicePixelsX(v, d.Sad, d.MinLineWidth, false); };
    // A negative first-line indent widens the box to the left, a positive one does not narrow it:
    // indents of 40 and -30 start the box at 10, indents of 40 and 30 at 40.
    const float left
        = d.AreaLeft + d.DevX(GetLeftMargin()) + dev(para->LeftIndent) + std::min(0.f, dev(para->FirstIndent));
    const float right = d.AreaLeft + d.DevX(GetLeftMargin()) + TextWidth - dev(para->RightIndent);
    // For a split item at the page end just its first part is on this page, so the full height
    // would carry the box past the page end.
    auto bottomOf = [&](int j, float top) {
        TQXDrawLineInfo& dj = *DrawItems[j];
        if (j == d.EndNo && j != d.StartNo && IsMultiWithParts(dj))
            return top + FirstPartHeight(dj);
        return top + dj.Height + dj.GetExtraSpaceBelow();
    };
    float top = 0;
    float bottom = 0;
    // A continued first item begins at the page top: it gets no extra space above and has the
    // height of the part shown.
    if (k != d.StartNo || part < 0) {
        top = DItemTop(d, k) - DrawItems[k]->GetExtraSpaceAbove();
        bottom = bottomOf(k, DItemTop(d, k));
    } else {
        top = DItemTop(d, k);
        bottom = top + PartHeight(*DrawItems[k], part);
    }
    for (int j = k + 1; j <= d.EndNo; ++j) {
        TCustomQXItemInfo& next = *GetItem(DrawItems[j]->ItemNo);
        if (DrawItems[j - 1]->ItemNo != DrawItems[j]->ItemNo && next.CanBeBorderStart())
            break;
        // Draw items of one line differ in top and height, so the box takes the extremes of all
        // and not those of the last one.
        top = std::min(top, DItemTop(d, j) - DrawItems[j]->GetExtraSpaceAbove());
        bottom = std::max(bottom, bottomOf(j, DItemTop(d, j)));
    }
    // Subtracting the top coordinate gives page positions: a top of 5300 on a page that begins at
    // 5000 lies at 300.
    const fw::TRectF r(left, top - d.TopCoord, right - 1, bottom - d.TopCoord - 1);
    // The background works on a copy, so what its preparation does to the rectangle does not move
    // the border.
    fw::TRectF back = r;
    para->Background()->PrepareDrawSaD(back, *d.Style, d.Sad, d.QXCanvas);
    d.Style->DrawParaBack(d.QXCanvas, item.ParaNo, back, true, GetColorMode(), d.DarkMode, true, d.Control);
    para->Border()->DrawSaD(r, d.QXCanvas, *d.Style, d.Sad, GetColorMode(), d.DarkMode, *d.Gi, d.Control);
}

// Paints text backgrounds from draw item k to the end of the paragraph or page. Neighbouring draw
// items of one style on a line are joined into one run, so that a single rectangle is painted for
// them.
void TCustomPrintableQXData::DrawTextBacks(TPageDraw& d, int k, int part)
{
    // With the simple kind, DrawTextItem sets the background together with the text colour, so
    // this pass has work only for a handler.
    if (d.Style->TextBackgroundKind() == qxtbkSimple && !d.Style->OnDrawTextBack)
        return;
    // With whole-line backgrounds every run spans the height of its line.
    const bool lines = d.Style->TextBackgroundKind() == qxtbkLines;
    // Kept across the runs of a line: it is computed when a line starts, and later runs on that
    // line reuse it.
    std::pair<float, float> lineBounds;
    int j = k;
    while (j <= d.EndNo) {
        TQXDrawLineInfo& first = *DrawItems[j];
        const int itemNo = first.ItemNo;
        TCustomQXItemInfo& item = *GetItem(itemNo);
        if (itemNo < d.MinItemNo || itemNo > d.MaxItemNo)
            return;
        // The same test that ends the box in DrawParagraph, so both stop at the same paragraph
        // end.
        if (j > k && DrawItems[j - 1]->ItemNo != itemNo && item.CanBeBorderStart())
            return;
        const int styleNo = GetActualStyle(&item);
        float left = first.Left;
        float right = first.Left + first.Width;
        float top = DItemTop(d, j) - first.GetExtraSpaceAbove();
        // The first draw item of a page may be a continued part, and then counts with the height
        // of that part.
        float bottom = DItemTop(d, j) + (j == d.StartNo && part >= 0 ? PartHeight(first, part) : first.Height)
            + first.GetExtraSpaceBelow();
        if (lines && (j == k || first.FromNewLine))
            lineBounds = LineVerticalBounds(d, j);
        int n = j + 1;
        // A run ends at a non-text item, a style change or a line start.
        while (styleNo >= 0 && n <= d.EndNo && !DrawItems[n]->FromNewLine) {
            TCustomQXItemInfo& nextItem = *GetItem(DrawItems[n]->ItemNo);
            if (GetActualStyle(&nextItem) != styleNo
                || (DrawItems[n - 1]->ItemNo != DrawItems[n]->ItemNo && nextItem.CanBeBorderStart()))
                break;
            // Taking the extremes makes the run right even when its draw items do not stand in
            // left-to-right order.
            left = std::min(left, DrawItems[n]->Left);
            right = std::max(right, DrawItems[n]->Left + DrawItems[n]->Width);
            top = std::min(top, DItemTop(d, n) - DrawItems[n]->GetExtraSpaceAbove());
            bottom = std::max(bottom, DItemTop(d, n) + DrawItems[n]->Height + DrawItems[n]->GetExtraSpaceBelow());
            ++n;
        }
        // Replaces the run's own height, so runs with small and large fonts on one line get
        // equally high backgrounds.
        if (lines) {
            top = lineBounds.first;
            bottom = lineBounds.second;
        }
        // A non-text item forms a run of its own and is passed over without painting.
        if (styleNo >= 0)
            d.Style->DrawTextBack(d.QXCanvas, itemNo, styleNo, this, left + d.AreaLeft, top - d.TopCoord, right - left,
                bottom - top, {}, true, GetColorMode(), d.DarkMode, d.Control);
        // The next run begins where this one ended; n is at least j + 1, so the loop moves on.
        j = n;
    }
}

// Measures from k to the end of its line or page, so k should be the first draw item of the line
// there. Items at 100 with height 20 and at 95 with height 30 give 95 to 125, before extra space.
std::pair<float, float> TCustomPrintableQXData::LineVerticalBounds(const TPageDraw& d, int k)
{
    float top = DItemTop(d, k) - DrawItems[k]->GetExtraSpaceAbove();
    float bottom = DItemTop(d, k) + DrawItems[k]->Height + DrawItems[k]->GetExtraSpaceBelow();
    for (int n = k + 1; n <= d.EndNo && !DrawItems[n]->FromNewLine; ++n) {
        top = std::min(top, DItemTop(d, n) - DrawItems[n]->GetExtraSpaceAbove());
        bottom = std::max(bottom, DItemTop(d, n) + DrawItems[n]->Height + DrawItems[n]->GetExtraSpaceBelow());
    }
    return {top, bottom};
}

// Paints the items of the page in order and reports hyperlinks and checkpoints on the way. The
// part number and top coordinate change along the page just as in DrawBackgroundsPass.
void TCustomPrintableQXData::DrawItemsPass(TPageDraw& d)
{
    int part = d.Part;
    for (int k = d.StartNo; k <= d.EndNo; ++k) {
        TQXDrawLineInfo& dli = *DrawItems[k];
        TCustomQXItemInfo& item = *GetItem(dli.ItemNo);
        // Tells code called while painting which draw item is current; it is cleared after the
        // loop, or by the guard in DrawPage if painting throws.
        FDrawItem = &dli;
        if (k == d.EndNo && k != d.StartNo && IsMultiWithParts(dli))
            part = 0;
        if (dli.ItemNo < d.MinItemNo) {
            // A skipped item that continues from the page before takes its part and top coordinate with it.
            if (part != -1) {
                // Without this reset, the next item would be taken for a continued part and the
                // rest of the page would use the wrong top coordinate.
                part = -1;
                if (k == d.StartNo)
                    d.TopCoord = GetTopCoord2(d.PageNo, d.GlobalPageNo);
            }
            continue;
        }
        // Item numbers rise along the draw items, so nothing after this one can be in the printed
        // range.
        if (dli.ItemNo > d.MaxItemNo)
            break;
        const float top = DItemTop(d, k);
        TCustomQXData* source = GetSourceQXDataForPrinting();
        // The rectangle is reported in page coordinates and for each draw item, so a link that
        // wraps over two lines gives two rectangles.
        if (item.GetBoolValueEx(qxbpJump, d.Style))
            DoOnHyperlink(source, dli.ItemNo,
                fw::TRectF(dli.Left + d.AreaLeft, top - d.TopCoord, dli.Left + d.AreaLeft + dli.Width,
                    top - d.TopCoord + dli.Height));
        // An item may wrap into several draw items, but its checkpoint belongs to the first. The
        // test on the part also keeps a later part of a split item from reporting it again on the
        // next page.
        const bool firstOfItem = k == 0 || DrawItems[k - 1]->ItemNo != dli.ItemNo;
        if (item.Checkpoint && firstOfItem && part <= 0) {
            FItemTop = top - d.TopCoord;
            DoOnCheckpoint(source, dli.ItemNo, dli.Left + d.AreaLeft, FItemTop);
            if (GetOptions().Has(qxoShowCheckpoints))
                d.Style->DrawCheckpoint(d.QXCanvas, dli.Left + d.AreaLeft, FItemTop, d.AreaLeft, DocumentWidth, this,
                    dli.ItemNo, 0, item.Checkpoint->RaiseEvent, nullptr);
        }
        if (GetActualStyle(&item) < 0) {
            DrawNonTextItem(d, k, part);
            // Done after the item is drawn, because the continued part itself still lies at the
            // first top coordinate.
            if (part != -1) {
                part = -1;
                if (k == d.StartNo)
                    d.TopCoord = GetTopCoord2(d.PageNo, d.GlobalPageNo);
            }
        } else {
            DrawTextItem(d, k);
        }
    }
    FDrawItem = nullptr;
}

// Prints one non-text item in one of three ways: through a bitmap, directly across the full width,
// or directly with its border drawn first. FItemTop is set here and is used by the bitmap and
// border methods too.
void TCustomPrintableQXData::DrawNonTextItem(TPageDraw& d, int k, int part)
{
    TQXDrawLineInfo& dli = *DrawItems[k];
    TCustomQXItemInfo& item = *GetItem(dli.ItemNo);
    const bool floating = dynamic_cast<TQXFloatingDrawLineInfo*>(&dli) != nullptr;
    // The object of a floating item has a position of its own, apart from the line that anchors
    // it.
    FItemTop = (floating ? GetTransformedDItemObjectTop(k) : DItemTop(d, k)) - d.TopCoord;
    const bool noMetafiles = NoMetafiles();
    // A bitmap comes into question when printing, or when transparent drawing is not allowed. The
    // item must then ask for it under the current metafile setting, or lack metafile support while
    // metafile compatibility is on.
    const bool throughBitmap = (d.Printing || !AllowTransparentDrawing())
        && ((!noMetafiles && item.GetBoolValueEx(qxbpPrintToBMP, d.Style))
            || (noMetafiles && item.GetBoolValueEx(qxbpPrintToBMPIfNoMetafiles, d.Style))
            || (d.MetafileCompatibility && !item.GetBoolValueEx(qxbpPrintSupportsMetafiles, d.Style)));
    // The page-layout host may print the item itself; it is then given the control of a control item.
    IQXPaginexInterface* host = GetPaginexInterface();
    // The host is asked only about items that would otherwise need a bitmap; a claimed item takes
    // the direct way below.
    const bool claimed = throughBitmap && host && host->PrintsItem(this, dli.ItemNo);
    if (throughBitmap && !claimed) {
        PrintThroughBitmap(d, k, part);
        return;
    }
    const float x = dli.GetObjectLeft() + d.AreaLeft;
    // A full-width item receives the right edge of the text area instead of 0, and its border is
    // not drawn here.
    if (item.GetBoolValue(qxbpFullWidth)) {
        item.Print(d.QXCanvas, x, FItemTop, d.AreaLeft + d.DevX(GetLeftMargin()) + TextWidth, d.Printing, d.Preview,
            d.Correction, d.Sad, part, GetColorMode(), this, k, d.GlobalPageNo, d.MetafileCompatibility);
        return;
    }
    DrawItemBorder(d, k);
    item.Print(d.QXCanvas, x, FItemTop, 0, d.Printing, d.Preview, d.Correction, d.Sad, part, GetColorMode(), this, k,
        d.GlobalPageNo, d.MetafileCompatibility);
    // The host paints the control after the item's own printing, so the control lies on top.
    if (claimed && item.StyleNo == qxikControl)
        host->PaintControl(&d.QXCanvas, x, FItemTop, this, k);
    // Reports the picture without its border. Items printed through a bitmap raise the same event
    // in PrintItemtmpbmp.
    if (dynamic_cast<TQXGraphicItemInfo*>(&item) && d.Print && d.Print->OnAfterPrintImage) {
        const float bx = d.Style->GetAsDevicePixelsX(item.GetBorderWidth(), d.Sad, d.MinLineWidth, false);
        const float by = d.Style->GetAsDevicePixelsY(item.GetBorderHeight(), d.Sad, d.MinLineWidth, false);
        const float w = static_cast<float>(item.GetImageWidthEx(d.Style, &d.Sad, d.Sad.ppiyScreen));
        const float h = static_cast<float>(item.GetImageHeightEx(d.Style, &d.Sad, d.Sad.ppiyScreen));
        d.Print->OnAfterPrintImage(d.Print, GetSourceQXDataForPrinting(), &item, &d.QXCanvas,
            fw::TRectF(x + bx, FItemTop + by, x + bx + w, FItemTop + by + h), &d.Sad);
    }
}

// Lets the item paint into the shared bitmap at screen resolution and then scales the result to
// the device. The sizes here are screen pixels up to the final call.
void TCustomPrintableQXData::PrintThroughBitmap(TPageDraw& d, int k, int part)
{
    TQXDrawLineInfo& dli = *DrawItems[k];
    TCustomQXItemInfo& item = *GetItem(dli.ItemNo);
    const int unitsPpi = d.Style->UnitsPixelsPerInch();
    auto* multi = dynamic_cast<TQXMultiDrawItemInfo*>(&dli);
    // A split item prints the image height of the part on this page; without a valid part the
    // whole image height is used.
    const bool fromPart = part >= 0 && multi && part < multi->PartCount();
    float height = fromPart ? static_cast<float>(multi->Part(part)->GetImageHeight())
                            : static_cast<float>(item.GetImageHeight(d.Style, unitsPpi));
    float width = 0;
    bool widthFromImage = false;
    auto toScreenX
        = [&](float x) { return MulDivCoords(x, std::max(d.Sad.ppixScreen, 1), std::max(d.Sad.ppixDevice, 1)); };
    // Full-width and special-width items take their width from the layout, converted from device
    // to screen pixels. Other items use the width of their image.
    if (item.GetBoolValue(qxbpFullWidth))
        width = toScreenX(DocumentWidth - d.DevX(GetRightMargin()) - dli.GetObjectLeft());
    else if (item.GetBoolValue(qxbpSpecialPrintImageWidth))
        width = toScreenX(dli.Width) - 2 * static_cast<float>(d.Style->GetAsStandardPixels(item.GetBorderWidth()));
    else {
        width = static_cast<float>(item.GetImageWidth(d.Style, unitsPpi));
        widthFromImage = true;
    }
    // Such an item paints its padding too, so the bitmap must have room for it on both sides. The
    // height of a part and a width taken from the layout are left as they are.
    if (item.GetBoolValue(qxbpItemPrintsBackground)) {
        const float padding = item.GetBoolValueEx(qxbpImageSizeInDocDPI, d.Style)
            ? d.Style->GetAsPixels(item.GetPadding(), float(d.Sad.ppiDocument), 0)
            : static_cast<float>(d.Style->GetAsStandardPixels(item.GetPadding()));
        if (!fromPart)
            height += 2 * padding;
        if (widthFromImage)
            width += 2 * padding;
    }
    // A bitmap beyond a sane size would be a hostile item; it is not printed.
    constexpr float MaxSide = 20000;
    const int w = fw::Round(std::clamp(width, 0.f, MaxSide));
    const int h = fw::Round(std::clamp(height, 0.f, MaxSide));
    if (w <= 0 || h <= 0)
        return;
    d.Scratch.SetSize(w, h);
    // The border goes straight to the output at device resolution, and before the bitmap, so the
    // picture lies over the item's background.
    DrawItemBorder(d, k);
    bool drawn = false;
    d.Gi->LockCanvas(&d.QXCanvas);
    {
        // The output canvas stays locked while the item paints elsewhere; the guard unlocks it
        // even when the item throws.
        fw::ScopeGuard unlock([&] { d.Gi->UnLockCanvas(&d.QXCanvas); });
        drawn = item.PrintToBitmap(d.Scratch, d.Preview, this, k, part, GetColorMode(), d.DarkMode);
    }
    if (!drawn)
        return;
    float dw = static_cast<float>(w);
    float dh = static_cast<float>(h);
    // The bitmap then has document resolution and must be brought back to the style's units: 400
    // pixels at a document resolution of 192 become 200 at 96.
    if (item.GetBoolValueEx(qxbpImageSizeInDocDPI, d.Style) && d.Sad.ppiDocument > 0) {
        dw = dw * float(unitsPpi) / float(d.Sad.ppiDocument);
        dh = dh * float(unitsPpi) / float(d.Sad.ppiDocument);
    }
    PrintItemtmpbmp(d, k, dli.GetObjectLeft() + d.AreaLeft, FItemTop, dw, dh);
}

// Sends the shared bitmap to the output. The position is in device pixels, while width and height
// are in screen pixels and are scaled on the way.
void TCustomPrintableQXData::PrintItemtmpbmp(TPageDraw& d, int k, float x, float y, float width, float height)
{
    TCustomQXItemInfo& item = *GetItem(DrawItems[k]->ItemNo);
    // A bitmap that contains the padding starts right inside the border line, so a rectangular
    // item skips just its outer spacing and border. Other bitmaps hold the bare image and skip the
    // full border width.
    if (item.GetBoolValue(qxbpItemPrintsBackground)) {
        if (auto* rect = dynamic_cast<TQXRectItemInfo*>(&item)) {
            x += d.Style->GetAsDevicePixelsX(rect->OuterHSpacing + rect->BorderWidth, d.Sad, d.MinLineWidth, false);
            y += d.Style->GetAsDevicePixelsY(rect->OuterVSpacing + rect->BorderWidth, d.Sad, d.MinLineWidth, false);
        }
    } else {
        x += d.Style->GetAsDevicePixelsX(item.GetBorderWidth(), d.Sad, d.MinLineWidth, false);
        y += d.Style->GetAsDevicePixelsY(item.GetBorderHeight(), d.Sad, d.MinLineWidth, false);
    }
    int smooth = 1;
    // An item without this property keeps smooth scaling on.
    if (int value = 0; item.GetExtraIntProperty(qxepSmoothScaling, value))
        smooth = value;
    const TQXRasterGraphicFM picture(d.Scratch);
    QX_PictureToDevice(&d.QXCanvas, x, y, width, height, &d.Sad, &picture, true, d.Gi, smooth != 0);
    // The event expects device pixels, hence the conversion of the size: a picture 96 wide at 96
    // per inch is reported as 600 wide at 600.
    if (dynamic_cast<TQXGraphicItemInfo*>(&item) && d.Print && d.Print->OnAfterPrintImage)
        d.Print->OnAfterPrintImage(d.Print, GetSourceQXDataForPrinting(), &item, &d.QXCanvas,
            fw::TRectF(x, y, x + d.DevX(width), y + d.DevY(height)), &d.Sad);
}

// Draws the background and the frame of a rectangular item; other items have neither and are left
// alone. FItemTop must already be set for draw item k.
void TCustomPrintableQXData::DrawItemBorder(TPageDraw& d, int k)
{
    TQXDrawLineInfo& dli = *DrawItems[k];
    auto* rect = dynamic_cast<TQXRectItemInfo*>(GetItem(dli.ItemNo));
    if (!rect)
        return;
    const float h = d.Style->GetAsDevicePixelsX(rect->OuterHSpacing, d.Sad, d.MinLineWidth, false);
    const float v = d.Style->GetAsDevicePixelsY(rect->OuterVSpacing, d.Sad, d.MinLineWidth, false);
    const float left = dli.GetObjectLeft() + d.AreaLeft + h;
    const float top = FItemTop + v;
    // The outer spacing stays free on both sides: an object 500 wide with a spacing of 20 gets a
    // box 460 wide.
    const fw::TRectF box(left, top, left + dli.GetObjectWidth() - 2 * h, top + dli.GetObjectHeight() - 2 * v);
    // Items that print their own background are left out here, so that it is not painted twice.
    if (rect->BackgroundColor != 0 && !rect->GetBoolValue(qxbpItemPrintsBackground)) {
        d.Gi->SetBrush(&d.QXCanvas, QX_GetBackColor(d.Control, rect->BackgroundColor, GetColorMode(), d.DarkMode), 255);
        d.Gi->FillRect(&d.QXCanvas, box);
    }
    if (rect->BorderWidth > 0 && rect->BorderColor != 0) {
        const float width = d.Style->GetAsDevicePixelsY(rect->BorderWidth, d.Sad, d.MinLineWidth, false);
        // An inside-frame pen makes a thick border grow inwards, so it does not spread into the
        // outer spacing.
        d.Gi->SetPen(
            &d.QXCanvas, QX_GetColor(d.Control, rect->BorderColor, GetColorMode(), d.DarkMode), width, qxpsInsideFrame);
        // The brush is cleared so that the rectangle is only outlined; a filled one would cover
        // the background just painted.
        d.Gi->SetBrush(&d.QXCanvas, 0, 255);
        d.Gi->Rectangle(&d.QXCanvas, box.Left, box.Top, box.Right, box.Bottom);
    }
}

// Sets colours and font for the text style, draws the text, and then lets the word painters mark
// parts of it.
void TCustomPrintableQXData::DrawTextItem(TPageDraw& d, int k)
{
    TQXDrawLineInfo& dli = *DrawItems[k];
    const int itemNo = dli.ItemNo;
    const int styleNo = GetActualStyle(GetItem(itemNo));
    // In the other kinds DrawTextBacks has already painted the background, so just the text colour
    // is set and the brush cleared. The simple kind sets both colours here.
    if (d.Style->TextBackgroundKind() != qxtbkSimple) {
        d.Style->ApplyStyleTextColor(d.QXCanvas, styleNo, {}, true, GetColorMode(), d.DarkMode, d.Control);
        d.Gi->SetBrush(&d.QXCanvas, 0, 255);
    } else {
        d.Style->ApplyStyleColor(d.QXCanvas, styleNo, {}, true, GetColorMode(), d.DarkMode, d.Control);
    }
    const int paraNo = GetItemParaEx(itemNo);
    const TQXBiDiMode biDi = GetParaBiDiMode(paraNo);
    const bool customPpi = GetFlags().Has(qxflCanUseCustomPPI);
    // The font is set at device resolution. It must be in place before the text is drawn, and
    // DrawDItemWordPainters measures with it afterwards.
    d.Style->ApplyStyle(d.QXCanvas, styleNo, biDi, customPpi, customPpi, nullptr, false, false, UseVerticalFonts(),
        &d.Sad, float(d.Sad.ppiyScreen));
    const TQXUnicodeString text = DrawItems.GetString(k, *Items());
    const auto& textStyle = *d.Style->TextStyles()->Items(styleNo);
    // The drawn string can differ from the stored one, so the word painters receive this same
    // string and measure what is on the page.
    const TQXUnicodeString s = QX_ReturnProcessedString(
        text, textStyle, IsDrawItemLastOnWrappedLine(k), false, true, IsSymbolCharset(itemNo));
    const float top = DItemTop(d, k) - d.TopCoord;
    // The indexes of the stretch that is not expanded count from 1 in the draw item and from 0
    // here, hence the subtraction.
    d.Style->DrawStyleText(s, d.QXCanvas, itemNo, dli.Offs, styleNo, this, dli.GetSpaceAtLeft(), dli.Left + d.AreaLeft,
        top, dli.Width, dli.Height, dli.DrawOffsY, dli.GetTextWidth(), dli.GetSpaceCount(), {}, true,
        d.Preview && d.Correction, d.MetafileCompatibility, GetColorMode(), d.DarkMode, GetItemBiDiMode(itemNo),
        nullptr, dli.GetLeftNoExpandIndex() - 1, dli.GetRightNoExpandIndex() - 1, &d.Sad, d.Control);
    // Comes after the text, so painters draw over it and find its font still selected.
    DrawDItemWordPainters(d, k, s, top);
}

// Finds the stretch of each word painter that falls into this draw item, measures where it lies on
// the line and has it painted there.
void TCustomPrintableQXData::DrawDItemWordPainters(TPageDraw& d, int k, const TQXUnicodeString& text, float top)
{
    TQXDrawLineInfo& dli = *DrawItems[k];
    TCustomQXItemInfo& item = *GetItem(dli.ItemNo);
    if (!item.WordPaintList || text.empty())
        return;
    const bool correction = d.Preview && d.Correction;
    // Measured for the first painter that needs it and reused for the others of this draw item.
    std::optional<float> measured;
    const auto& painters = *item.WordPaintList;
    for (int j = 0; j < painters.Count(); ++j) {
        TQXWordPainter* painter = painters.Get(j);
        // A painter that is not meant for the current kind of output, print or report, is skipped.
        if (!painter->GetVisibility().Has(d.PainterOutput))
            continue;
        // Painter and draw item both count offsets within the item. A painter that begins behind
        // this draw item or ends before it has nothing to mark here.
        if (painter->StartOffs >= dli.Offs + dli.TextLength || painter->StartOffs + painter->Length <= dli.Offs)
            continue;
        // Characters of the draw item, counted from 1.
        const int first = std::max(painter->StartOffs + 1 - dli.Offs, 1);
        // With Offs 11 and 10 characters, a painter at 18 of length 5 covers characters 8 to 10;
        // its last two fall to the next draw item. The size of the processed string is a further
        // limit, as it may be shorter than the stored text.
        const int last = std::min({painter->StartOffs + painter->Length - dli.Offs, dli.TextLength, int(text.size())});
        if (last < first)
            continue;
        int spaceCount = dli.GetSpaceCount();
        if (correction && spaceCount == 0)
            spaceCount = -100;
        float textWidth = dli.GetTextWidth();
        // Corrected preview text does not keep the width found in formatting, so the width is
        // measured on the canvas. The difference to the draw item's width is what is spread over
        // the text.
        if (correction) {
            if (!measured)
                measured = d.Gi->TextWidth(&d.QXCanvas, text, false, false);
            textWidth = *measured;
        }
        TQXCoordRangeRecord ranges;
        // Character numbers count from 0 in this call, so first and last are reduced by one.
        d.Gi->GetTextRangeCoords(&d.QXCanvas, text.data(), int(text.size()), spaceCount, dli.Width - textWidth,
            GetItemBiDiMode(dli.ItemNo) != qxbdUnspecified, IsSymbolCharset(dli.ItemNo), first - 1, last - 1, ranges,
            dli.GetLeftNoExpandIndex() - 1, dli.GetRightNoExpandIndex() - 1);
        const float shift = dli.Left + d.AreaLeft;
        // A stretch can lie in several separate places on the line when text directions are mixed;
        // the painter is called for each range of the chain.
        for (const TQXCoordRangeRecord* range = &ranges; range; range = range->PNext.get())
            painter->Draw(d.QXCanvas, &dli, this,
                fw::TRectF(range->Left + shift, top, range->Right + shift, top + dli.Height), j);
    }
}

} // namespace folian
