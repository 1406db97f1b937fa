/*
 * Shows one page of a paged document as a sheet of paper in a scrolled area, with zoom modes,
 * click and pinch zooming, shadow, border and optional guide lines. Changes that affect size lead
 * through UpdateView, which works out the percentage for the zoom mode, to SetZoomPercent, which
 * stores the scaled page sizes and resizes the scrolled area. GetPageRect centres the sheet from
 * those stored sizes, so they must be current before it is used for painting or hit testing. The
 * control's own Paint is empty: TQXPreviewArea prepares a canvas and hands it to DoPaintAll. That
 * paints the background and the sheet, and calls DrawContents only when CanDrawContents agrees.
 */
#include "printing/fmxQXCustomPreview.h"

#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "framework/streaming/fwProperties.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.Storage.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace folian {

namespace {

// An absolute tolerance, used for zoom percentages and also for viewport sizes in
// FollowViewportSize.
constexpr float ZoomEpsilon = 0.001f;

// Computed percentages seldom hit a value exactly; 100.0005 counts as 100 here.
bool SameZoom(float a, float b)
{
    return std::fabs(a - b) <= ZoomEpsilon;
}

} // namespace

// ---- The scrolled area ----

void TQXPreviewArea::Paint(fw::TCanvas& canvas, const fw::TRectF& /*area*/)
{
    // Nothing is painted while the area belongs to another kind of control or before Init has made
    // the graphic interface.
    auto* preview = dynamic_cast<TCustomQXPrintPreview*>(QXControl());
    if (!preview || !preview->GraphicInterface())
        return;
    TQXGraphicInterface* gi = preview->GraphicInterface();
    fw::Owned<TQXFMXCanvas> qxCanvas = gi->InitDrawing(&canvas, true);
    try {
        preview->DoPaintAll(qxCanvas.get(), {0, 0, preview->AreaWidth(), preview->AreaHeight()});
    } catch (...) {
        // DoneDrawing takes the canvas back on both paths, so each InitDrawing is matched even
        // when painting throws.
        gi->DoneDrawing(std::move(qxCanvas), true);
        throw;
    }
    gi->DoneDrawing(std::move(qxCanvas), true);
}

// ---- Life ----

TCustomQXPrintPreview::TCustomQXPrintPreview(fw::TComponent* owner) : TQXScroller(owner) { }

TCustomQXPrintPreview::~TCustomQXPrintPreview() = default;

void TCustomQXPrintPreview::Init()
{
    Inherited::Init();
    // The fitting modes size the scrolled area to the client with its bars, which then hide.
    SetAutoHide(true);
    SetSize({100, 100});
    SetPageNo(1);
    FScrollFactor = 10;
    Touch.InteractiveGestures = {fw::igZoom, fw::igPan};
    Touch.DefaultInteractiveGestures = {fw::igZoom, fw::igPan};
    FGraphicInterface = QXGraphicInterfaceFactory().CreateTextGraphicInterface();
    // The setters of these brushes only assign the new values; repainting is left to this handler.
    for (fw::TBrushObject* brush : {FFill.get(), static_cast<fw::TBrushObject*>(FMarginsPen.get()),
             static_cast<fw::TBrushObject*>(FPrintableAreaPen.get())})
        brush->OnChanged = [this](fw::TObject*) { RepaintControl(true); };
}

fw::Owned<TCustomQXDocumentArea> TCustomQXPrintPreview::CreateDocumentArea()
{
    return fw::Make<TQXPreviewArea>();
}

void TCustomQXPrintPreview::Publish(fw::Properties<TCustomQXPrintPreview>& table)
{
    using P = TCustomQXPrintPreview;
    table.Add("Fill", &P::Fill, &P::SetFill);
    table.Add("DarkModeUI", &P::DarkModeUI, &P::SetDarkModeUI).Default(false);
}

void TCustomQXPrintPreview::Loaded()
{
    Inherited::Loaded();
    UpdateView();
}

// ---- Paging ----

void TCustomQXPrintPreview::SetPageNo(int value)
{
    // The number is stored as given. Next, Prev and Last do their own bounding before they call
    // this.
    FPageNo = value;
    RepaintControl(true);
}

void TCustomQXPrintPreview::First()
{
    SetPageNo(1);
}

void TCustomQXPrintPreview::Last()
{
    // The page count is asked for only when there are contents to count.
    if (CanDrawContents())
        SetPageNo(GetPageCount());
}

void TCustomQXPrintPreview::Next()
{
    if (CanDrawContents() && FPageNo < GetPageCount())
        SetPageNo(FPageNo + 1);
}

void TCustomQXPrintPreview::Prev()
{
    if (FPageNo > 1)
        SetPageNo(FPageNo - 1);
}

// ---- Zoom ----

TCustomQXPrintPreview::ScrollBarSizes TCustomQXPrintPreview::VisibleScrollBars() const
{
    // A missing or hidden bar counts as 0. Added to the client size, the result is the room that
    // would be there without bars.
    ScrollBarSizes sizes;
    if (fw::TScrollBar* bar = VScrollBar(); bar && bar->Visible())
        sizes.VWidth = bar->Width();
    if (fw::TScrollBar* bar = HScrollBar(); bar && bar->Visible())
        sizes.HHeight = bar->Height();
    return sizes;
}

float TCustomQXPrintPreview::BackgroundMarginPixels() const
{
    return QXConvertFrom96DPI(static_cast<TQXCoord>(FBackgroundMargin), this);
}

void TCustomQXPrintPreview::SetZoom(int percent)
{
    // Set before the percentage, because SetZoomPercent reads the mode when it chooses the
    // scrolled extent.
    FZoomMode = qxzmCustom;
    SetZoomPercent(static_cast<float>(percent));
}

void TCustomQXPrintPreview::SetZoomMode(TQXZoomMode value)
{
    FZoomMode = value;
    UpdateView();
}

// The one place where the zoom and the sizes derived from it are stored. It also runs for an
// unchanged percentage, since margins, page or client size may have changed.
void TCustomQXPrintPreview::SetZoomPercent(float value)
{
    const bool changed = !SameZoom(value, FZoomPercent);
    // Remembers the zoom left behind on arriving at 100, for the click that switches back: going
    // from 60 to 100 saves 60.
    if (SameZoom(value, 100) && !SameZoom(FZoomPercent, 100))
        SavedZoomPercent = FZoomPercent;
    FZoomPercent = value;
    // A small extent that stays when there are no contents or the whole page is fitted; the
    // maximum with the client size below then decides.
    float xs = 10;
    float ys = 10;
    const float m = BackgroundMarginPixels();
    if (CanDrawContents()) {
        // Unscaled at first, because the sums for the physical page need them so; scaled in place
        // only after those sums. Scaling earlier would apply the zoom to the margins twice.
        FPhysMargins = GetPhysMargins();
        const float w = GetPreview100PercentWidth();
        const float h = GetPreview100PercentHeight();
        FPageWidth = ZoomCoord(w);
        FPageHeight = ZoomCoord(h);
        FPhysPageWidth = ZoomCoord(w + FPhysMargins.Left + FPhysMargins.Right);
        FPhysPageHeight = ZoomCoord(h + FPhysMargins.Top + FPhysMargins.Bottom);
        FPhysMargins = {ZoomCoord(FPhysMargins.Left), ZoomCoord(FPhysMargins.Top), ZoomCoord(FPhysMargins.Right),
            ZoomCoord(FPhysMargins.Bottom)};
        if (FZoomMode == qxzmPageWidth || FZoomMode == qxzmCustom) {
            xs = FPhysPageWidth + 2 * m;
            ys = FPhysPageHeight + 2 * m;
        }
    }
    // The bars are made when the style is applied; the scroll box has applied it since its creation.
    const ScrollBarSizes bars = VisibleScrollBars();
    // In page-width mode the extent stays that of the fitted sheet with its background margins.
    // Otherwise the area covers at least the client with its bars, which gives the sheet room to
    // be centred.
    if (FZoomMode != qxzmPageWidth)
        xs = std::max(xs, ClientWidth() + bars.VWidth);
    ys = std::max(ys, ClientHeight() + bars.HHeight);
    UpdateScrollBars(xs, ys, true, true);
    UpdateCursor();
    // Raised last, when sizes, bars and cursor already match the new zoom, and only for a real
    // change.
    if (changed && OnZoomChanged)
        OnZoomChanged(this);
}

void TCustomQXPrintPreview::UpdateView()
{
    if (!CanDrawContents()) {
        // Without contents there is no page to fit, so the percentage stays and only the scrolled
        // area is renewed.
        SetZoomPercent(FZoomPercent);
        return;
    }
    FPhysMargins = GetPhysMargins();
    const float w100 = GetPreview100PercentWidth() + FPhysMargins.Left + FPhysMargins.Right;
    const float h100 = GetPreview100PercentHeight() + FPhysMargins.Top + FPhysMargins.Bottom;
    const float m = BackgroundMarginPixels();
    const ScrollBarSizes bars = VisibleScrollBars();
    switch (FZoomMode) {
    case qxzmFullPage: {
        const float cw = ClientWidth() + bars.VWidth;
        const float ch = ClientHeight() + bars.HHeight;
        const float zx = (cw - 2 * m) * 100 / w100;
        const float zy = (ch - 2 * m) * 100 / h100;
        // The tighter direction wins, less one point so that the sheet stays clear of the edges.
        // With an 800 by 600 client, hidden bars, a margin of 10 and a page of 780 by 1160, the
        // two values are 100 and 50, and the zoom becomes 49.
        SetZoomPercent(std::min(zx, zy) - 1);
        break;
    }
    case qxzmPageWidth: {
        float cw = ClientWidth();
        float ch = ClientHeight();
        if (AutoHide()) {
            cw += bars.VWidth;
            ch += bars.HHeight;
        }
        float z = (cw - 2 * m) * 100 / w100;
        // A page too tall at this zoom brings up the vertical bar, which takes width away, so the
        // fit is repeated without that strip. With 1020 of width, margins of 10 and a page 500
        // wide, the zoom is 200; a bar 20 wide lowers it to 196.
        if (ShowScrollBars() && AutoHide() && VScrollBar() && h100 * z / 100 > ch)
            z = (cw - VScrollBar()->Width() - 2 * m) * 100 / w100;
        SetZoomPercent(z);
        break;
    }
    case qxzmCustom:
        SetZoomPercent(FZoomPercent);
        break;
    }
}

void TCustomQXPrintPreview::ZoomAt(float x, float y, float newZoom)
{
    // Taken before the zoom changes, since DoZoomAt needs to know where the sheet was.
    const fw::TRectF page = GetPageRect(nullptr, false);
    DoZoomAt(x, y, newZoom, FZoomPercent, {page.Left, page.Top});
}

// Changes the zoom so that the point of the sheet under (x, y) stays there. The old zoom and
// origin are passed in because a pinch measures from its start, not from the current state.
void TCustomQXPrintPreview::DoZoomAt(float x, float y, float newZoom, float oldZoom, fw::TPointF oldPageOrigin)
{
    if (SameZoom(newZoom, oldZoom))
        return;
    FZoomMode = qxzmCustom;
    SetZoomPercent(newZoom);
    // From a zoom of 0 (or below) there is no point of the sheet to keep in place.
    if (!(oldZoom > 0))
        return;
    fw::TRectF r = GetPageRect(nullptr, false);
    const float hPos = GetHPos();
    const float vPos = GetVPos();
    // Adding the scroll position back gives the sheet's place within the scrolled area, which does
    // not depend on how far it is scrolled.
    r = {r.Left + hPos, r.Top + vPos, r.Right + hPos, r.Bottom + vPos};
    const double scale = static_cast<double>(newZoom) / oldZoom;
    // With x = 300, an old origin of 100 and a zoom from 50 to 100, the point 200 into the sheet
    // is now 400 into it. If the sheet starts at 20 in the area, the position is 20 - 300 + 200 *
    // 2 = 120, and the point at 420 shows at 300 again.
    SetHPos(static_cast<float>(fw::Round(r.Left - x + (x - oldPageOrigin.X) * scale)));
    SetVPos(static_cast<float>(fw::Round(r.Top - y + (y - oldPageOrigin.Y) * scale)), true);
}

// ---- Geometry ----

fw::TRectF TCustomQXPrintPreview::GetPageRect(TQXFMXCanvas* qxCanvas, bool inArea)
{
    // The sheet is centred in the larger of client and scrolled area: 600 wide in 1000 starts at
    // 200. The result is in area coordinates with inArea, otherwise in those of the control, less
    // the scroll position. Pixel alignment needs a canvas and is skipped without one.
    const float aw = std::max(ClientWidth(), AreaWidth());
    const float ah = std::max(ClientHeight(), AreaHeight());
    const float left = (aw - FPhysPageWidth) / 2;
    const float top = (ah - FPhysPageHeight) / 2;
    fw::TRectF r{left, top, left + FPhysPageWidth, top + FPhysPageHeight};
    if (!inArea) {
        const float hPos = GetHPos();
        const float vPos = GetVPos();
        r = {r.Left - hPos, r.Top - vPos, r.Right - hPos, r.Bottom - vPos};
    }
    if (qxCanvas)
        r = FGraphicInterface->AlignRectToPixel(qxCanvas, r);
    return r;
}

bool TCustomQXPrintPreview::IsPointInPage(float x, float y)
{
    const fw::TRectF r = GetPageRect(nullptr, false);
    // The right and bottom edges are outside, so a sheet from 0 to 100 contains 0 but not 100.
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// ---- Appearance ----

void TCustomQXPrintPreview::SetClickMode(TQXClickMode value)
{
    FClickMode = value;
    UpdateCursor();
}

void TCustomQXPrintPreview::SetPageBorderColor(fw::TAlphaColor value)
{
    FPageBorderColor = value;
    RepaintControl(true);
}

void TCustomQXPrintPreview::SetPageBorderWidth(TQXPixel96Length value)
{
    FPageBorderWidth = value;
    RepaintControl(true);
}

void TCustomQXPrintPreview::SetShadowColor(fw::TAlphaColor value)
{
    FShadowColor = value;
    RepaintControl(true);
}

void TCustomQXPrintPreview::SetShadowWidth(TQXPixel96Length value)
{
    FShadowWidth = value;
    RepaintControl(true);
}

void TCustomQXPrintPreview::SetBackgroundMargin(TQXPixel96Length value)
{
    FBackgroundMargin = value;
    // The margin is part of the fitting calculation, so the zoom is worked out again instead of
    // only repainting.
    UpdateView();
}

void TCustomQXPrintPreview::SetDarkModeUI(bool value)
{
    FDarkModeUI = value;
    RepaintControl(true);
}

void TCustomQXPrintPreview::SetFill(const fw::TBrushObject* value)
{
    // Null is ignored and the present brush stays.
    if (value)
        FFill->Assign(value);
}

void TCustomQXPrintPreview::SetMarginsStroke(const fw::TStrokeBrushObject* value)
{
    if (value)
        FMarginsPen->Assign(value);
}

void TCustomQXPrintPreview::SetPrintableAreaStroke(const fw::TStrokeBrushObject* value)
{
    if (value)
        FPrintableAreaPen->Assign(value);
}

void TCustomQXPrintPreview::SetZoomInCursor(fw::TCursor value)
{
    FZoomInCursor = value;
    UpdateCursor();
}

void TCustomQXPrintPreview::SetZoomOutCursor(fw::TCursor value)
{
    FZoomOutCursor = value;
    UpdateCursor();
}

bool TCustomQXPrintPreview::GetContentDarkMode()
{
    // Decides the colour of the paper through GetContentColor, whereas GetUIColor reads the field
    // directly for the surroundings.
    return FDarkModeUI;
}

fw::TAlphaColor TCustomQXPrintPreview::GetUIColor(fw::TAlphaColor color, bool isBack)
{
    return isBack ? QX_GetBackColor(this, color, qxcmFMXThemeColor, FDarkModeUI)
                  : QX_GetColor(this, color, qxcmFMXThemeColor, FDarkModeUI);
}

fw::TAlphaColor TCustomQXPrintPreview::GetContentColor(fw::TAlphaColor color, bool isBack)
{
    const bool dark = GetContentDarkMode();
    return isBack ? QX_GetBackColor(this, color, qxcmFMXThemeColor, dark)
                  : QX_GetColor(this, color, qxcmFMXThemeColor, dark);
}

void TCustomQXPrintPreview::UpdateCursor()
{
    if (FClickMode == qxcmNone) {
        SetCursor(fw::crDefault);
        return;
    }
    // The zoom that a click would lead to, chosen as in Click. At 60 the target is 100 and the
    // zoom-in cursor shows; at 100 with 60 saved, the zoom-out cursor.
    const float clickZoom = SameZoom(FZoomPercent, 100) ? SavedZoomPercent : 100;
    SetCursor(clickZoom > FZoomPercent ? FZoomInCursor : FZoomOutCursor);
}

// ---- Input ----

void TCustomQXPrintPreview::Click()
{
    // A click handler may free this control, so the weak reference is tested before any member is
    // touched.
    const fw::Weak<TCustomQXPrintPreview> self(this);
    Inherited::Click();
    if (!self || FClickMode != qxcmSwitchZoom)
        return;
    const fw::TPointF centre = ScreenToClient(QXGetCursorPos());
    ZoomAt(centre.X, centre.Y, SameZoom(FZoomPercent, 100) ? SavedZoomPercent : 100);
}

void TCustomQXPrintPreview::MouseDown(fw::TMouseButton button, fw::TShiftState shift, float x, float y)
{
    // Calls the scroll box's handler by name, so whatever TQXScroller does in its own is passed
    // over.
    fw::TCustomScrollBox::MouseDown(button, shift, x, y);
}

void TCustomQXPrintPreview::CMGesture(fw::TGestureEventInfo& info, bool& handled)
{
    if (info.GestureID != fw::igiZoom) {
        Inherited::CMGesture(info, handled);
        return;
    }
    // Outside the zoom-switching click mode a pinch is neither acted on nor marked as handled.
    if (FClickMode != qxcmSwitchZoom)
        return;
    HandlePinch(info);
    handled = true;
}

void TCustomQXPrintPreview::HandlePinch(const fw::TGestureEventInfo& info)
{
    if (info.Flags.Has(fw::gfBegin)) {
        FPanPoint = info.Location;
        // At least 1, because later distances are divided by it.
        FPanDistance = std::max(info.Distance, 1.0f);
        FPanZoomPercent = FZoomPercent;
        const fw::TRectF page = GetPageRect(nullptr, false);
        FPanPageRectOrigin = {page.Left, page.Top};
        return;
    }
    // Each step is computed from the start of the pinch, so rounding to whole percents does not
    // build up. Starting at 80 with the fingers 200 apart, a distance of 300 gives 120.
    const float z = static_cast<float>(
        fw::Round(static_cast<double>(FPanZoomPercent) * std::max(info.Distance, 1.0f) / FPanDistance));
    DoZoomAt(FPanPoint.X, FPanPoint.Y, z, FPanZoomPercent, FPanPageRectOrigin);
}

void TCustomQXPrintPreview::ViewportPositionChange(
    fw::TPointF oldPosition, fw::TPointF newPosition, bool contentSizeChanged)
{
    if (contentSizeChanged)
        FollowViewportSize([&] { Inherited::ViewportPositionChange(oldPosition, newPosition, contentSizeChanged); });
}

void TCustomQXPrintPreview::Resize()
{
    Inherited::Resize();
    // The scroll box reports only changes of the scrolled area's extent; a new size of the control itself
    // changes the viewport, which the fitting modes follow too.
    FollowViewportSize([] {});
}

// Runs notify and refits the view, but only when the viewport differs from the size last settled
// on.
void TCustomQXPrintPreview::FollowViewportSize(const std::function<void()>& notify)
{
    // UpdateView resizes the scrolled area, which can report a viewport change back to here; the
    // flag stops that recursion.
    if (FResizing)
        return;
    const fw::TSizeF viewport = ViewportSize();
    if (std::fabs(viewport.Width - FLastContentWidth) <= ZoomEpsilon
        && std::fabs(viewport.Height - FLastContentHeight) <= ZoomEpsilon)
        return;
    FResizing = true;
    BeginUpdate();
    // Ends the update and clears the flag even if notify or UpdateView throws; a flag left set
    // would turn off later refitting.
    fw::ScopeGuard done([&] {
        EndUpdate();
        FResizing = false;
    });
    notify();
    UpdateView();
    // Read again, since the refit may have shown or hidden a bar. Remembering the size from before
    // would make the next call see a change that is already dealt with.
    const fw::TSizeF updated = ViewportSize();
    FLastContentWidth = updated.Width;
    FLastContentHeight = updated.Height;
}

// ---- Painting ----

void TCustomQXPrintPreview::Paint(fw::TCanvas& /*canvas*/, const fw::TRectF& /*area*/) { }

void TCustomQXPrintPreview::SelectStrokeAsPen(TQXFMXCanvas* qxCanvas, const fw::TStrokeBrush& stroke)
{
    FGraphicInterface->SetPen(qxCanvas, stroke);
    // Follows SetPen so that the colour adapted to dark mode replaces the stroke's own. The brush
    // of 0 after it leaves the inside of rectangles unpainted.
    FGraphicInterface->SetPenColor(qxCanvas, GetUIColor(stroke.Color, false));
    FGraphicInterface->SetBrush(qxCanvas, 0, 255);
}

float TCustomQXPrintPreview::HalfStroke(TQXFMXCanvas* qxCanvas)
{
    // Half the thickness of the pen now on the canvas, so the pen must be selected first.
    return qxCanvas->Canvas() ? qxCanvas->Canvas()->Stroke().Thickness / 2 : 0;
}

void TCustomQXPrintPreview::DoPaintAll(TQXFMXCanvas* qxCanvas, const fw::TRectF& r)
{
    TQXGraphicInterface& gi = *FGraphicInterface;
    // A copy, so that adapting colours to dark mode leaves the stored fill unchanged.
    fw::TBrush back = FFill->Brush();
    if (back.Kind == fw::bkGradient)
        for (fw::TGradientPoint& point : back.Gradient.Points)
            point.Color = GetUIColor(point.Color, true);
    else
        back.Color = GetUIColor(back.Color, true);
    gi.SetBrush(qxCanvas, back, 255);
    gi.SetPen(qxCanvas, 0, 0, qxpsClear);
    gi.FillRect(qxCanvas, r);
    if (!CanDrawContents())
        return;

    const fw::TRectF sheet = GetPageRect(qxCanvas, true);
    // SetZoomPercent has already scaled these margins and the page size, so no zoom is applied
    // here.
    const float left = sheet.Left + FPhysMargins.Left;
    const float top = sheet.Top + FPhysMargins.Top;
    const fw::TRectF printable{left, top, left + FPageWidth, top + FPageHeight};
    DrawPageShadow(qxCanvas, sheet);
    gi.SetBrush(qxCanvas, GetContentColor(0xFFFFFFFF, true), 255);
    gi.FillRect(qxCanvas, sheet);
    TQXRegionSaveState clip;
    gi.SaveClippingRegion(qxCanvas, clip);
    try {
        // Keeps the contents off the physical margins. The clip is restored on both paths, because
        // the border drawn next lies outside it.
        gi.IntersectClipRect(qxCanvas, printable.Left, printable.Top, printable.Right, printable.Bottom);
        DrawContents(qxCanvas, printable);
    } catch (...) {
        gi.RestoreClippingRegion(qxCanvas, clip);
        throw;
    }
    gi.RestoreClippingRegion(qxCanvas, clip);
    DrawPageBorder(qxCanvas, sheet);
    if (FPrintableAreaPen->Kind() != fw::bkNone)
        DrawPrintableAreaBorder(qxCanvas, printable, FPageNo);
    if (FMarginsPen->Kind() != fw::bkNone)
        DrawMargins(qxCanvas, printable, FPageNo);
}

void TCustomQXPrintPreview::DrawPageShadow(TQXFMXCanvas* qxCanvas, const fw::TRectF& p)
{
    if (FShadowWidth <= 0)
        return;
    // The shadow is the sheet's rectangle moved right and down. It is painted before the sheet,
    // which covers all but a strip along the right and bottom edges.
    const float s = QXConvertFrom96DPI(static_cast<TQXCoord>(FShadowWidth), this);
    FGraphicInterface->SetBrush(qxCanvas, GetUIColor(FShadowColor, false), 255);
    FGraphicInterface->FillRect(qxCanvas, {p.Left + s, p.Top + s, p.Right + s, p.Bottom + s});
}

void TCustomQXPrintPreview::DrawPageBorder(TQXFMXCanvas* qxCanvas, const fw::TRectF& p)
{
    // Either a colour of 0 or a width of 0 turns the border off.
    if (FPageBorderColor == 0 || FPageBorderWidth == 0)
        return;
    TQXGraphicInterface& gi = *FGraphicInterface;
    gi.SetPen(qxCanvas, GetUIColor(FPageBorderColor, false),
        QXConvertFrom96DPI(static_cast<TQXCoord>(FPageBorderWidth), this), qxpsSolid);
    gi.SetBrush(qxCanvas, 0, 255);
    const float d = HalfStroke(qxCanvas);
    gi.Rectangle(qxCanvas, p.Left - d, p.Top - d, p.Right + d, p.Bottom + d);
}

void TCustomQXPrintPreview::DrawMargins(TQXFMXCanvas* qxCanvas, const fw::TRectF& /*r*/, int /*pageNo*/)
{
    SelectStrokeAsPen(qxCanvas, FMarginsPen->Stroke());
}

void TCustomQXPrintPreview::DrawPrintableAreaBorder(TQXFMXCanvas* qxCanvas, const fw::TRectF& r, int /*pageNo*/)
{
    SelectStrokeAsPen(qxCanvas, FPrintableAreaPen->Stroke());
    fw::TRectF a = FGraphicInterface->AlignRectToPixel(qxCanvas, r);
    // Outside a frame the line is moved out by half its thickness, so that it surrounds the
    // printable area; inside one the aligned rectangle is used as it is.
    if (!qxCanvas->IsInsideFrame()) {
        const float d = HalfStroke(qxCanvas);
        a = {a.Left - d, a.Top - d, a.Right + d, a.Bottom + d};
    }
    FGraphicInterface->Rectangle(qxCanvas, a.Left, a.Top, a.Right, a.Bottom);
}

} // namespace folian
