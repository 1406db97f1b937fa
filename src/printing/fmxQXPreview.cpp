/*
 * Supplies a page preview control with sizes, margins, page count and contents from a weakly held
 * print component. The size, margin, count and dark mode queries each have a fallback for when no
 * component is set. Drawing goes one of two ways: straight onto the control's canvas, or through
 * one kept bitmap that is redone when its key of page, pixel size and formatting number no longer
 * matches.
 */
#include "printing/fmxQXPreview.h"

#include "framework/controls/fwHost.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwPrinter.h"
#include "framework/streaming/fwProperties.h"
#include "graphics/fmxQXGrInFM.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "printing/fmxCQXPP.h"
#include "printing/fmxPtblQX.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <cmath>

namespace folian {

namespace {

// Forms that hold a preview can be read.
const bool registered = [] {
    fw::RegisterClass<TQXPrintPreview>();
    return true;
}();

// The compared sizes are whole pixels, so two different ones are at least 1 apart and this
// tolerance can't confuse them.
constexpr float SizeEpsilon = 0.001f;

fw::TPrinter* PlatformPrinter()
{
    fw::Host* host = fw::CurrentHost();
    return host ? host->Printer() : nullptr;
}

/// The kind of canvas that the printer's pages are drawn on. Outside a job the printer lends a measuring
/// canvas, which tells nothing of its pages: those are PDF pages.
std::string_view PrinterCanvasKind(fw::TPrinter& printer)
{
    return printer.Printing() ? TQXFMXGraphicInterface::CanvasClassName(printer.Canvas()) : "TPdfCanvas";
}

/// A page size on screen as whole pixels, never negative; 0 for a size that is not a number.
int PixelExtent(float extent)
{
    // The finiteness test comes first because an infinite or undefined float has no integer value;
    // 812.6 gives 813, and -3 or infinity gives 0.
    return std::isfinite(extent) ? std::max(0, fw::Round(extent)) : 0;
}

} // namespace

TQXPrintPreview::TQXPrintPreview(fw::TComponent* owner) : TCustomQXPrintPreview(owner) { }

// Defined here, where the image class that the header only forward-declares is complete, so that
// the owned page image can be destroyed.
TQXPrintPreview::~TQXPrintPreview() = default;

void TQXPrintPreview::Publish(fw::Properties<TQXPrintPreview>& table)
{
    using P = TQXPrintPreview;
    table.Add("QXPrint", &P::QXPrint, &P::SetQXPrint);
    table.Add("ZoomInCursor", &P::ZoomInCursor, &P::SetZoomInCursor).Default(fw::crDefault);
    table.Add("ZoomOutCursor", &P::ZoomOutCursor, &P::SetZoomOutCursor).Default(fw::crDefault);
    table.Add("MarginsStroke", &P::MarginsStroke, &P::SetMarginsStroke);
    table.Add("PrintableAreaStroke", &P::PrintableAreaStroke, &P::SetPrintableAreaStroke);
    table.Add("ClickMode", &P::ClickMode, &P::SetClickMode).Default(qxcmSwitchZoom);
    table.Add("PageBorderColor", &P::PageBorderColor, &P::SetPageBorderColor).Default(0xFF0078FFu);
    table.Add("PageBorderWidth", &P::PageBorderWidth, &P::SetPageBorderWidth).Default(2);
    table.Add("ShadowColor", &P::ShadowColor, &P::SetShadowColor).Default(0xFF696969u);
    table.Add("ShadowWidth", &P::ShadowWidth, &P::SetShadowWidth).Default(4);
    table.Add("BackgroundMargin", &P::BackgroundMargin, &P::SetBackgroundMargin).Default(20);
    fw::PublishControlProperties(table,
        {"Align", "Anchors", "DragMode", "Enabled", "HelpContext", "PopupMenu", "ShowHint", "StyleName", "TabOrder",
            "TabStop", "Touch", "Visible"});
}

void TQXPrintPreview::SetQXPrint(TCustomQXPrint* value)
{
    // Stored before the view is updated, because the overrides below read sizes and page count
    // from this reference.
    FQXPrint = value;
    if (!ComponentState().Has(fw::csLoading))
        UpdateView();
}

void TQXPrintPreview::Notification(fw::TComponent* component, fw::TOperation operation)
{
    Inherited::Notification(component, operation);
    // The removal of other components is ignored; the null test keeps a null argument from
    // matching an empty reference.
    if (operation == fw::opRemove && component && component == FQXPrint.Get())
        FQXPrint = nullptr;
}

// ---- What the print component supplies ----

bool TQXPrintPreview::CanDrawContents()
{
    TCustomQXPrint* print = FQXPrint.Get();
    return print && print->Ready && print->IsDestinationReady();
}

float TQXPrintPreview::GetPreview100PercentWidth()
{
    TCustomQXPrint* print = FQXPrint.Get();
    return print ? print->GetPreview100PercentWidth(static_cast<const fw::TControl*>(this)) : -1;
}

float TQXPrintPreview::GetPreview100PercentHeight()
{
    TCustomQXPrint* print = FQXPrint.Get();
    return print ? print->GetPreview100PercentHeight(static_cast<const fw::TControl*>(this)) : -1;
}

fw::TRectF TQXPrintPreview::GetPhysMargins()
{
    fw::TRectF margins;
    if (TCustomQXPrint* print = FQXPrint.Get())
        print->GetMinimalMargins(margins, true);
    return margins;
}

int TQXPrintPreview::GetPageCount()
{
    TCustomQXPrint* print = FQXPrint.Get();
    // Without a component one page is still reported, though CanDrawContents then refuses its
    // contents.
    return print ? print->PagesCount() : 1;
}

bool TQXPrintPreview::GetContentDarkMode()
{
    TCustomQXPrint* print = FQXPrint.Get();
    return print ? print->DarkMode() : DarkModeUI();
}

// ---- Drawing ----

void TQXPrintPreview::DrawMargins(TQXFMXCanvas* qxCanvas, const fw::TRectF& r, int pageNo)
{
    Inherited::DrawMargins(qxCanvas, r, pageNo);
    if (TCustomQXPrint* print = FQXPrint.Get())
        print->DrawMarginsRect(*qxCanvas, r, pageNo);
}

void TQXPrintPreview::DrawContents(TQXFMXCanvas* qxCanvas, const fw::TRectF& r)
{
    fw::TPrinter* printer = PlatformPrinter();
    TCustomQXPrint* print = FQXPrint.Get();
    // Both are needed even for direct drawing: without a platform printer no contents appear.
    if (!printer || !print)
        return;
    const fw::TCanvas* canvas = GraphicInterface()->GetCanvas(qxCanvas);
    if (canvas && PrinterCanvasKind(*printer) != TQXFMXGraphicInterface::CanvasClassName(*canvas)) {
        // Widened before multiplying, since 50000 by 50000 pixels overflows a 32-bit int. 4096 by
        // 4096 just meets the limit and is kept; 5000 by 4000 makes 20,000,000 and is drawn
        // directly.
        const std::int64_t pixels = static_cast<std::int64_t>(PixelExtent(r.Width())) * PixelExtent(r.Height());
        if (pixels <= MaxPageImagePixels) {
            UpdateImage(FPageNo, r);
            // An empty size leaves no image, and then nothing is drawn.
            if (FPageImage)
                GraphicInterface()->DrawGraphic(qxCanvas, r.Left, r.Top, FPageImage.get(), true);
            return;
        }
        // Too large to keep: the canvas is clipped to what shows, and that is all that is drawn.
        FPageImage.reset();
    }
    // Reached when the canvas kinds agree, when the canvas is unknown, or when the page image
    // would be too large.
    print->DrawPreview(FPageNo, *qxCanvas, r);
}

// The result is true on every return, so whether there is an image shows only in FPageImage.
bool TQXPrintPreview::UpdateImage(int pageNo, const fw::TRectF& r)
{
    TCustomQXPrint* print = FQXPrint.Get();
    const int docID = print ? print->FormattingID : -1;
    const int w = PixelExtent(r.Width());
    const int h = PixelExtent(r.Height());
    const fw::TRectF size{0, 0, static_cast<float>(w), static_cast<float>(h)};
    // Keyed by the rounded size that the image has, so that a repaint at the same zoom finds it.
    if (FPageImage && pageNo == FStoredPageNo && docID == FStoredDocID
        && std::fabs(FStoredRect.Right - size.Right) <= SizeEpsilon
        && std::fabs(FStoredRect.Bottom - size.Bottom) <= SizeEpsilon)
        return true;
    // Dropped before rendering: if drawing raises, no outdated image remains, and the null pointer
    // forces a new attempt whatever the stored key says.
    FPageImage.reset();
    if (!print)
        return true;
    fw::TPrinter* printer = PlatformPrinter();
    fw::Owned<TQXRasterGraphicFM> picture
        = TQXRasterGraphicFM::CreateForCanvasClass(printer ? PrinterCanvasKind(*printer) : "TCanvas", w, h);
    if (w > 0 && h > 0) {
        TQXStyle* style = print->qx ? print->qx->Style() : nullptr;
        // InitDrawing and both DoneDrawing calls must go to this same interface.
        TQXGraphicInterface& gi = style ? style->GetGraphicInterface() : *GraphicInterface();
        fw::Owned<TQXFMXCanvas> qxCanvas = gi.InitDrawing(&picture->Bitmap().Canvas(), false);
        try {
            // The page is drawn from the bitmap's own corner at 0, 0; DrawContents later places
            // the image at the left and top of its rectangle.
            print->DrawPreview(pageNo, *qxCanvas, size);
        } catch (...) {
            // Ends the drawing before the error travels on, while the bitmap that the canvas
            // belongs to still exists.
            gi.DoneDrawing(std::move(qxCanvas), false);
            throw;
        }
        gi.DoneDrawing(std::move(qxCanvas), false);
        // The picture's bitmap is of the screen's kind already: it is kept as it is, without a copy.
        FPageImage = std::move(picture);
    }
    // The key is stored only after rendering succeeded, and from the rounded size: a width of
    // 812.6 is kept as 813, so 813.2 finds the same image.
    FStoredRect = size;
    FStoredDocID = docID;
    FStoredPageNo = pageNo;
    return true;
}

} // namespace folian
