// What part of the document is visible, what lies under its items, its background, and turning records
// into repaint requests of its control.

#include "formatting/fmxCQXFData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "framework/controls/fwControl.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXBack.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <memory>

namespace folian {

// Finds the items at the edges of the view, paints what lies behind the text, and turns changed
// records into repaints. Records are kept in document coordinates, so the scroll offsets are
// subtracted before anything reaches the control. A host interface, where there is one, draws the
// background in the document's place and is told of repainted rectangles as well. The hover code
// shares a pointer state holding record numbers, which are checked against the current record
// count before use.
int TCustomQXFormattedData::GetDrawItemNo(float boundLine, int option)
{
    return QXGetDrawItemNo(DrawItems, boundLine, option);
}

namespace {

int ItemOfRecord(const TCustomQXFormattedData& data, int drawItemNo)
{
    // A number past the end falls back to the last record: with three records, 5 becomes 2. With
    // no records the limit is -1, and so is the answer.
    drawItemNo = std::min(drawItemNo, data.DrawItems.Count() - 1);
    return drawItemNo < 0 ? -1 : data.DrawItems[drawItemNo]->ItemNo;
}

} // namespace

int TCustomQXFormattedData::GetFirstItemVisible()
{
    return ItemOfRecord(*this, GetDrawItemNo(GetVOffs(), 1));
}

int TCustomQXFormattedData::GetLastItemVisible()
{
    return ItemOfRecord(*this, GetDrawItemNo(GetVOffs() + GetHeight(), 3));
}

void TCustomQXFormattedData::DrawBackground(TQXFMXCanvas& qxCanvas, TQXGraphicInterface& graphicInterface,
    bool allowThumbnails, bool printing, fw::TRectF rect, fw::TPointF origin)
{
    // The host gets the rectangle as passed in, before the origin is added, and nothing else is
    // drawn here.
    if (auto* host = GetPaginexInterface()) {
        host->DrawBackground(&qxCanvas, this, rect, printing);
        return;
    }
    float left = 0, top = 0;
    GetOrigin(left, top);
    fw::TAlphaColor color = GetColor();
    if (color == 0) {
        auto* rootProps = GetRootProperties();
        if (rootProps && rootProps->DarkMode)
            color = 0xFFFFFFFF;
    }
    const fw::TRectF docRect(
        origin.X + left, origin.Y + top, origin.X + left + GetWidth(), origin.Y + top + GetHeight());
    // The whole scrollable area, of which `docRect` is the visible box: with a box starting at 10
    // and a horizontal offset of 30 it starts at -20. The area height is counted in small scroll
    // steps, so 40 steps of 10 make 400.
    const fw::TRectF myRect(docRect.Left - GetHOffs(), docRect.Top - GetVOffs(),
        docRect.Left - GetHOffs() + GetAreaWidth(),
        docRect.Top - GetVOffs() + GetAreaHeight() * static_cast<float>(GetVSmallStep()));
    rect = rect.Offset(origin.X, origin.Y);
    auto* style = GetQXStyle();
    auto* background = GetBackground();
    if (!style || !background)
        return;
    background->Draw(qxCanvas, rect, docRect, myRect, GetActualColor(color), 100000, false, false, graphicInterface,
        dynamic_cast<IQXBackgroundDocument*>(this), GetSourceQXData(), allowThumbnails, *style, GetPixelsPerInch(), 1,
        1);
}

// Answers with a plain colour where one is enough, else with a bitmap of the background under the
// item. Callers must go by `useBitmap`, not by `bmp`, which may be left from an earlier call or
// created without being filled. Without a style `color` is not touched.
void TCustomQXFormattedData::GetItemBackground(int itemNo, fw::TRectF r, bool makeImageRect, fw::TAlphaColor& color,
    fw::Owned<TQXRasterGraphicFM>& bmp, bool& useBitmap, TQXGraphicInterface& graphicInterface, bool allowThumbnails,
    bool printing, int /*localPageNo*/)
{
    useBitmap = false;
    auto* style = GetQXStyle();
    if (!style)
        return;
    auto* item = GetItem(itemNo);
    const auto& paraBack = *style->ParaStyles()->Items(GetItemParaEx(itemNo))->Background();
    // A fully opaque paragraph colour hides whatever the document has behind it, so no picture is
    // needed.
    if (paraBack.Color != 0 && paraBack.Opacity == 100000) {
        color = GetActualColor(paraBack.Color);
        return;
    }
    color = GetActualColor(GetColor());
    auto* background = GetBackground();
    const bool picture = background && background->IsVisible() && !background->IsEmptyImage();
    // A host rules out the plain colour even when the document has no picture, because
    // `DrawBackground` leaves the painting to it.
    if (!picture && !GetPaginexInterface()) {
        if (paraBack.Color != 0 && paraBack.Opacity > 0)
            color = GetActualColor(paraBack.Color);
        return;
    }
    if (!bmp)
        bmp = fw::Make<TQXRasterGraphicFM>(std::make_unique<fw::TBitmap>());
    // An item without a record has no place on the page; the document colour set above is the
    // answer.
    if (item->DrawItemNo < 0)
        return;
    useBitmap = true;
    if (makeImageRect) {
        const auto* dli = DrawItems[item->DrawItemNo];
        const float ppi = GetPixelsPerInch();
        const float minLine = 1;
        const float x = dli->Left + style->GetAsPixels(item->GetBorderWidth(), ppi, minLine);
        const float y
            = GetTransformedDItemTop(item->DrawItemNo) + style->GetAsPixels(item->GetBorderHeight(), ppi, minLine);
        r = fw::TRectF(x, y, x + static_cast<float>(item->GetImageWidth(style, fw::Round(ppi))),
            y + static_cast<float>(item->GetImageHeight(style, fw::Round(ppi))));
    }
    const int w = std::max(fw::Round(r.Width()), 0);
    const int h = std::max(fw::Round(r.Height()), 0);
    auto& bitmap = bmp->Bitmap();
    bitmap.SetSize(w, h);
    bitmap.Clear(color);
    // From document to view coordinates. The move keeps the size, so the width and height taken
    // above still hold.
    r = r.Offset(-GetHOffs(), -GetVOffs());
    if (w == 0 || h == 0)
        return;
    auto canvas = graphicInterface.InitDrawing(&bitmap.Canvas(), true);
    if (!canvas)
        return;
    const fw::TRectF whole(0, 0, static_cast<float>(w), static_cast<float>(h));
    // An item at (120, 500) in a document scrolled down by 400 lies at (120, 100) in the view,
    // which gives the origin (-120, -100).
    DrawBackground(*canvas, graphicInterface, allowThumbnails, printing, whole, fw::TPointF(-r.Left, -r.Top));
    auto* rootProps = GetRootProperties();
    // Drawn after the document's background, so that a partly transparent paragraph colour lies
    // over it.
    paraBack.Draw(whole, *canvas, printing, GetScreenColorMode(), rootProps && rootProps->DarkMode, graphicInterface,
        true, GetParentControl());
    graphicInterface.DoneDrawing(std::move(canvas), true);
}

void TCustomQXFormattedData::InvalidateDrawItem(int drawItemNo, int spacing, bool fromLiveSpelling)
{
    ResetSubCoords();
    if (drawItemNo < 0 || drawItemNo >= DrawItems.Count())
        return;
    const auto* dli = DrawItems[drawItemNo];
    const float top = GetTransformedDItemTop(drawItemNo);
    const auto s = static_cast<float>(spacing);
    // Grown by the spacing on all four sides: a record at 20 with width 50 and spacing 5 covers 15
    // to 75.
    fw::TRectF r(dli->Left - s, top - s, dli->Left + dli->Width + s, top + dli->Height + s);
    r = r.Offset(-GetHOffs(), -GetVOffs());
    InvalidateRect(r, fromLiveSpelling);
}

void TCustomQXFormattedData::InvalidateHighlightedJump()
{
    const TQXPointerState& pointer = PointerState();
    if (pointer.LastJumpDIMovedAboveFirst < 0)
        return;
    // The range is kept as record numbers, so the loop also stops at the end of the current list.
    for (int i = pointer.LastJumpDIMovedAboveFirst; i <= pointer.LastJumpDIMovedAboveLast && i < DrawItems.Count(); ++i)
        InvalidateDrawItem(i, 5, false);
}

void TCustomQXFormattedData::Invalidate()
{
    if (auto* control = GetParentControl())
        control->Repaint();
}

void TCustomQXFormattedData::Refresh()
{
    Invalidate();
}

void TCustomQXFormattedData::InvalidateRect(fw::TRectF r, bool fromLiveSpelling)
{
    auto* control = GetParentControl();
    if (!control)
        return;
    // The rectangle is in unrotated coordinates and in the usual line order; otherwise it would
    // mark the wrong place, so the whole control is repainted.
    if (IsRotationUsed() || IsLineOrderReversed()) {
        Invalidate();
        return;
    }
    auto* style = GetQXStyle();
    if (!control->Visible() || !style)
        return;
    style->GetGraphicInterface().InvalidateRect(control, &r);
    if (auto* host = GetPaginexInterface())
        host->InvalidateRect(r, fromLiveSpelling);
}

void TCustomQXFormattedData::FreeBackgroundThumbnail()
{
    if (auto* background = GetBackground())
        background->FreeThumbnail();
}

// ---- Hovering ----

void TCustomQXFormattedData::ClearLastJump(bool callEvent)
{
    if (!FPointer)
        return;
    // The root hears of the end of hovering only if a jump was hovered. The three numbers are
    // reset after that call, and in either case.
    if (FPointer->LastJumpDIMovedAboveFirst >= 0) {
        State.Exclude(qxstDrawHover);
        if (callEvent)
            if (auto* root = dynamic_cast<TCustomQXFormattedData*>(GetAbsoluteRootData()))
                root->DoQXMouseMove(-1);
    }
    FPointer->LastJumpDIMovedAboveFirst = -1;
    FPointer->LastJumpDIMovedAboveLast = -1;
    FPointer->LastJumpDIDowned = -1;
}

void TCustomQXFormattedData::MouseLeave()
{
    auto* root = GetAbsoluteRootData();
    if (!root || !root->GetFlags().Has(qxflUseJumps))
        return;
    // Without a pointer state nothing is hovered and nothing is to be told.
    if (!FPointer)
        return;
    // While an item has captured the mouse it is not told that the mouse left, and its record
    // number is kept.
    if (FPointer->LastDIMovedAbove >= 0 && !CaptureMouseItem()) {
        if (FPointer->LastDIMovedAbove < DrawItems.Count())
            GetItem(DrawItems[FPointer->LastDIMovedAbove]->ItemNo)->MouseLeave();
        FPointer->LastDIMovedAbove = -1;
    }
    // Copied first, because `ClearLastJump` sets both to -1 and the loop would find nothing to
    // repaint. The repaint comes after it, when the hover state is already off.
    const int first = FPointer->LastJumpDIMovedAboveFirst;
    const int last = FPointer->LastJumpDIMovedAboveLast;
    ClearLastJump(true);
    if (first >= 0)
        for (int i = first; i <= last && i < DrawItems.Count(); ++i)
            InvalidateDrawItem(i, 5, false);
}

} // namespace folian
