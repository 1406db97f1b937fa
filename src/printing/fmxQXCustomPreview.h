#pragma once

// The print preview's control: one page of a paginated document at a zoom, centred on a coloured
// background with a shadow, a border and, on request, the outlines of the margins and of the printable area.
// A click switches between 100 % and the zoom before it, a pinch zooms around the fingers, and `Next`,
// `Prev`, `First` and `Last` page through. What is shown comes from a descendant through the few protected
// virtual members below (`CanDrawContents`, `DrawContents` and the page sizes); this class only places it.
//
// Coordinates are control units. Lengths typed `TQXPixel96Length` are pixels at 96 per inch and are converted
// to the control's resolution where they are used. The zoom has no bound: 0 % shows a sheet without size.

#include "document/fmxQXDocParams.h"
#include "foundation/fmxQXTypes.h"
#include "framework/controls/fwControlTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwEvent.h"
#include "framework/drawing/fwBrushObject.h"
#include "framework/drawing/fwCanvas.h"
#include "viewer/fmxQXScroll.h"

#include <cstdint>
#include <functional>

namespace folian {

class TQXFMXCanvas;
class TQXGraphicInterface;
class TCustomQXPrintPreview;

/// What a click on a preview does.
FW_ENUM(TQXClickMode, std::uint8_t, qxcmNone, qxcmSwitchZoom)

/// The scrolled area of a preview, on which the preview paints everything.
class TQXPreviewArea : public TCustomQXDocumentArea {
    FW_CLASS(TQXPreviewArea, TCustomQXDocumentArea)

public:
    explicit TQXPreviewArea(fw::TComponent* owner = nullptr) : TCustomQXDocumentArea(owner) { }

protected:
    void Paint(fw::TCanvas& canvas, const fw::TRectF& area) override;
};

class TCustomQXPrintPreview : public TQXScroller {
    FW_CLASS(TCustomQXPrintPreview, TQXScroller)

public:
    explicit TCustomQXPrintPreview(fw::TComponent* owner = nullptr);
    ~TCustomQXPrintPreview() override;
    static void Publish(fw::Properties<TCustomQXPrintPreview>& table);

    /// The zoom that a click at 100 % returns to: the last zoom from which the zoom went to 100 %.
    float SavedZoomPercent = 50;

    // Paging

    /// The page shown, from 1. Any number is taken: a page outside the document shows an empty sheet.
    int PageNo() const { return FPageNo; }
    /// Stores the page and repaints.
    virtual void SetPageNo(int value);
    void First();
    /// The last page; nothing while there is nothing to show.
    void Last();
    /// The next page, up to the page count; nothing while there is nothing to show.
    void Next();
    /// The previous page, down to 1.
    void Prev();

    // Zoom

    float ZoomPercent() const { return FZoomPercent; }
    /// Applies the zoom in the current mode and sizes the scrolled area for it; raises `OnZoomChanged`
    /// when it changed by more than 0.001.
    void SetZoomPercent(float value);
    /// A custom zoom.
    void SetZoom(int percent);
    TQXZoomMode ZoomMode() const { return FZoomMode; }
    void SetZoomMode(TQXZoomMode value);
    /// Computes the zoom of the zoom mode again (a fitting mode follows the client size) and applies it.
    void UpdateView();
    /// Zooms to `newZoom` in the custom mode, keeping the point (x, y) of the control where it is.
    void ZoomAt(float x, float y, float newZoom);
    /// `x` at the current zoom.
    float ZoomCoord(float x) const { return x * FZoomPercent / 100; }
    fw::TNotifyEvent OnZoomChanged;

    // Geometry

    /// The sheet, centred in the scrolled area: in area coordinates with `inArea`, else in control
    /// coordinates. With a canvas it is aligned to that canvas's device pixels.
    fw::TRectF GetPageRect(TQXFMXCanvas* qxCanvas, bool inArea);
    /// The control point lies on the sheet.
    bool IsPointInPage(float x, float y);

    // Appearance

    TQXClickMode ClickMode() const { return FClickMode; }
    void SetClickMode(TQXClickMode value);
    fw::TAlphaColor PageBorderColor() const { return FPageBorderColor; }
    void SetPageBorderColor(fw::TAlphaColor value);
    TQXPixel96Length PageBorderWidth() const { return FPageBorderWidth; }
    void SetPageBorderWidth(TQXPixel96Length value);
    fw::TAlphaColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(fw::TAlphaColor value);
    TQXPixel96Length ShadowWidth() const { return FShadowWidth; }
    void SetShadowWidth(TQXPixel96Length value);
    /// The free space around the sheet that the fitting zoom modes keep.
    TQXPixel96Length BackgroundMargin() const { return FBackgroundMargin; }
    void SetBackgroundMargin(TQXPixel96Length value);
    /// The control's own parts (background, shadow, border, outlines) are painted in dark-mode colours.
    bool DarkModeUI() const { return FDarkModeUI; }
    void SetDarkModeUI(bool value);
    /// The background around the sheet; a change of it repaints.
    fw::TBrushObject* Fill() const { return FFill.get(); }
    /// Takes the brush of `value`.
    void SetFill(const fw::TBrushObject* value);
    /// The outline of the margins; drawn only when its kind is not none. A change of it repaints.
    fw::TStrokeBrushObject* MarginsStroke() const { return FMarginsPen.get(); }
    /// Takes the stroke of `value`.
    void SetMarginsStroke(const fw::TStrokeBrushObject* value);
    /// The outline of the printable area; drawn only when its kind is not none. A change of it repaints.
    fw::TStrokeBrushObject* PrintableAreaStroke() const { return FPrintableAreaPen.get(); }
    /// Takes the stroke of `value`.
    void SetPrintableAreaStroke(const fw::TStrokeBrushObject* value);
    fw::TCursor ZoomInCursor() const { return FZoomInCursor; }
    void SetZoomInCursor(fw::TCursor value);
    fw::TCursor ZoomOutCursor() const { return FZoomOutCursor; }
    void SetZoomOutCursor(fw::TCursor value);
    /// The colour in which the control paints its own parts, converted under `DarkModeUI`.
    fw::TAlphaColor GetUIColor(fw::TAlphaColor color, bool isBack);
    /// The colour in which the sheet is painted, converted under `GetContentDarkMode`.
    fw::TAlphaColor GetContentColor(fw::TAlphaColor color, bool isBack);
    /// Sets the cursor for what a click would do.
    void UpdateCursor();

    /// Paints the background and, when there is something to show, the sheet; `r` is the scrolled area.
    void DoPaintAll(TQXFMXCanvas* qxCanvas, const fw::TRectF& r);
    /// The drawing interface the control paints with.
    TQXGraphicInterface* GraphicInterface() const { return FGraphicInterface.get(); }

    void Loaded() override;
    void Click() override;
    void MouseDown(fw::TMouseButton button, fw::TShiftState shift, float x, float y) override;
    void CMGesture(fw::TGestureEventInfo& info, bool& handled) override;

protected:
    void Init() override;

    /// Selects the margins stroke for outlining `r`, the printable part of the sheet of page `pageNo`;
    /// a descendant draws the outline.
    virtual void DrawMargins(TQXFMXCanvas* qxCanvas, const fw::TRectF& r, int pageNo);
    /// Outlines `r`, the printable part of the sheet, with the printable-area stroke.
    virtual void DrawPrintableAreaBorder(TQXFMXCanvas* qxCanvas, const fw::TRectF& r, int pageNo);
    virtual bool GetContentDarkMode();

    /// There is something to show.
    virtual bool CanDrawContents() { return true; }
    /// Draws the page into `r`, the printable part of the sheet; the canvas is clipped to it.
    virtual void DrawContents(TQXFMXCanvas* /*qxCanvas*/, const fw::TRectF& /*r*/) { }
    /// The printable part of the sheet at 100 %; negative when unknown.
    virtual float GetPreview100PercentWidth() { return -1; }
    virtual float GetPreview100PercentHeight() { return -1; }
    /// The unprintable border of the sheet at 100 %.
    virtual fw::TRectF GetPhysMargins() { return {}; }
    virtual int GetPageCount() { return 1; }
    int GetDefSmallStep() override { return 1; }

    void Paint(fw::TCanvas& canvas, const fw::TRectF& area) override;
    /// A new extent of the scrolled area or of the viewport fits the zoom again; a plain scroll raises
    /// nothing.
    void ViewportPositionChange(fw::TPointF oldPosition, fw::TPointF newPosition, bool contentSizeChanged) override;
    void Resize() override;
    fw::Owned<TCustomQXDocumentArea> CreateDocumentArea() override;

    /// Zooms to `newZoom` so that the point (x, y) stays where it was on the sheet that had its top-left
    /// corner at `oldPageOrigin` at `oldZoom`.
    void DoZoomAt(float x, float y, float newZoom, float oldZoom, fw::TPointF oldPageOrigin);
    void DrawPageShadow(TQXFMXCanvas* qxCanvas, const fw::TRectF& p);
    void DrawPageBorder(TQXFMXCanvas* qxCanvas, const fw::TRectF& p);

    int FPageNo = 1;
    float FZoomPercent = 100;
    TQXZoomMode FZoomMode = qxzmFullPage;
    float FPageWidth = 0; ///< The printable part of the sheet, zoomed.
    float FPageHeight = 0;
    float FPhysPageWidth = 0; ///< The whole sheet, zoomed.
    float FPhysPageHeight = 0;
    fw::TRectF FPhysMargins; ///< The unprintable border of the sheet, zoomed; each side a width.

private:
    struct ScrollBarSizes {
        float VWidth = 0;
        float HHeight = 0;
    };
    ScrollBarSizes VisibleScrollBars() const;
    /// Once for each new viewport size, and not while reacting to one: `notify`, then `UpdateView`.
    void FollowViewportSize(const std::function<void()>& notify);
    void HandlePinch(const fw::TGestureEventInfo& info);
    float BackgroundMarginPixels() const;
    void SelectStrokeAsPen(TQXFMXCanvas* qxCanvas, const fw::TStrokeBrush& stroke);
    /// Half the pen's width on the framework canvas, by which an outline grows to lie outside a rectangle.
    static float HalfStroke(TQXFMXCanvas* qxCanvas);

    fw::TCursor FZoomInCursor = fw::crDefault;
    fw::TCursor FZoomOutCursor = fw::crDefault;
    fw::Owned<fw::TStrokeBrushObject> FMarginsPen
        = fw::Make<fw::TStrokeBrushObject>(fw::TStrokeBrush(fw::bkNone, 0xFFC0C0C0));
    fw::Owned<fw::TStrokeBrushObject> FPrintableAreaPen
        = fw::Make<fw::TStrokeBrushObject>(fw::TStrokeBrush(fw::bkNone, 0xFFFF0000));
    TQXClickMode FClickMode = qxcmSwitchZoom;
    fw::TAlphaColor FPageBorderColor = 0xFF0078FF;
    fw::TAlphaColor FShadowColor = 0xFF696969;
    TQXPixel96Length FShadowWidth = 4;
    TQXPixel96Length FPageBorderWidth = 2;
    TQXPixel96Length FBackgroundMargin = 20;
    bool FDarkModeUI = false;
    fw::Owned<fw::TBrushObject> FFill = fw::Make<fw::TBrushObject>(fw::TBrush(fw::bkSolid, 0xFFA9A9A9));
    bool FResizing = false;
    float FLastContentWidth = 0; ///< The viewport at the last reaction to a size change.
    float FLastContentHeight = 0;
    float FPanZoomPercent = 0; ///< The zoom when the pinch began.
    float FPanDistance = 1; ///< The finger distance when the pinch began; at least 1.
    fw::TPointF FPanPageRectOrigin; ///< The sheet's top-left corner when the pinch began.
    fw::Owned<TQXGraphicInterface> FGraphicInterface;
};

} // namespace folian
