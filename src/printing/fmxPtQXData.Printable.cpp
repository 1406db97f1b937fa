// The main document of the print component: page layout from the component's settings, headers and footers,
// the page events and clipping to the printable area.

#include "printing/fmxPtQXData.Main.h"

#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/drawing/fwPrinter.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "printing/fmxPtQXData.Rect.h"
#include "printing/fmxPtblQX.h"
#include "printing/fmxQXPP.h"
#include "style/fmxQXStyle.Infos.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

TPrintableQXData::TPrintableQXData(TCustomFolian* aFolian) : TCustomMainPtblQXData(aFolian) { }

TPrintableQXData::~TPrintableQXData() = default;

// Casts without a check, so this document must belong to a TPrintableQX viewer. Page size, margins
// and events are all reached through this cast.
TPrintableQX& TPrintableQXData::Viewer_() const
{
    return static_cast<TPrintableQX&>(Viewer());
}

TQXPrint& TPrintableQXData::Print_() const
{
    return Viewer_().Print_();
}

// Returns the address of the owning slot, not the document in it, so an empty slot still gives a
// non-null pointer and callers go on to test get(). Null is returned just for a kind outside the
// three cases.
fw::Owned<TQXHeaderFooterQXData>* TPrintableQXData::GetHeaderOrFooter(TQXHFType hfType, bool isHeader)
{
    switch (hfType) {
    case qxhftNormal:
        return isHeader ? &Header : &Footer;
    case qxhftFirstPage:
        return isHeader ? &FirstPageHeader : &FirstPageFooter;
    case qxhftEvenPages:
        return isHeader ? &EvenPagesHeader : &EvenPagesFooter;
    default:
        return nullptr;
    }
}

// Null when the slot for this page's kind is empty; there is no fallback here to the normal
// header.
TQXHeaderFooterQXData* TPrintableQXData::GetHeaderForPage(int pageNo)
{
    return GetHeaderOrFooter(GetPageKind(pageNo), true)->get();
}

TQXHeaderFooterQXData* TPrintableQXData::GetFooterForPage(int pageNo)
{
    return GetHeaderOrFooter(GetPageKind(pageNo), false)->get();
}

// An active virtual printer takes precedence over the real one. Without either the width is 0, so
// code that subtracts margins from it has to cope with a negative result.
float TPrintableQXData::GetPageWidth()
{
    TQXPrint& print = Print_();
    if (print.VirtualPrinter().Active)
        return static_cast<float>(print.VirtualPrinter().PageWidth);
    fw::TPrinter* printer = TQXPrint::GetPrinter();
    return printer ? static_cast<float>(printer->PageWidth()) : 0;
}

float TPrintableQXData::GetPageHeight()
{
    TQXPrint& print = Print_();
    if (print.VirtualPrinter().Active)
        return static_cast<float>(print.VirtualPrinter().PageHeight);
    fw::TPrinter* printer = TQXPrint::GetPrinter();
    return printer ? static_cast<float>(printer->PageHeight()) : 0;
}

// With mirrored margins, even pages start at TmpLMMir, the left offset that Prepare derives from
// the right margin: page 2 uses it, page 3 takes the inherited value.
float TPrintableQXData::GetPrintableAreaLeft(int pageNo)
{
    if (Viewer_().FMirrorMargins && pageNo % 2 != 1)
        return TmpLMMir;
    return TCustomMainPtblQXData::GetPrintableAreaLeft(pageNo);
}

TCustomQXData* TPrintableQXData::GetSourceQXDataForPrintingEx()
{
    TCustomFolian* source = Print_().GetSourceFolian();
    return source ? source->QXData() : nullptr;
}

// Markers are read from the source document. The request to create a list is ignored and false is
// passed on, so asking during printing does not ask the source to create one.
TQXMarkerList* TPrintableQXData::GetMarkers(bool /*allowCreate*/)
{
    TCustomQXData* source = GetSourceQXDataForPrintingEx();
    return source ? source->GetMarkers(false) : nullptr;
}

void TPrintableQXData::DoFormatting(int pageCompleted, TQXPrintingStep step)
{
    TQXPrint& print = Print_();
    if (print.OnFormatting)
        print.OnFormatting(&Viewer(), pageCompleted, step);
}

// Chooses the canvas for a print run: the virtual printer's own canvas if it has one, else a
// screen-compatible one, else one for the real printer. Both outputs are cleared first, so without
// a style the caller gets null for each. DonePrinterCanvas must follow to release what was created
// here.
void TPrintableQXData::InitPrinterCanvas(fw::TCanvas*& canvas, void*& extraData)
{
    canvas = nullptr;
    extraData = nullptr;
    FCanvasExtraData.reset();
    TQXStyle* style = GetQXStyle();
    if (!style)
        return;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    TQXVirtualPrinterProperties& virtualPrinter = Print_().VirtualPrinter();
    if (virtualPrinter.Active) {
        if (virtualPrinter.Canvas)
            canvas = virtualPrinter.Canvas;
        else
            gi.CreateScreenCompatibleCanvas(canvas, FCanvasExtraData);
        // A canvas supplied by the virtual printer or made from the screen does not carry the
        // virtual resolution, so font scaling is set explicitly from the vertical value.
        if (canvas)
            gi.SetFontPixelsPerInch2(canvas, static_cast<float>(virtualPrinter.GetActualPixelsPerInchY()));
    } else {
        gi.CreatePrinterCanvas(canvas, FCanvasExtraData);
    }
    // A borrowed pointer: FCanvasExtraData keeps ownership until DonePrinterCanvas or the next
    // InitPrinterCanvas resets it.
    extraData = FCanvasExtraData.get();
}

void TPrintableQXData::DonePrinterCanvas(fw::TCanvas* canvas, void* /*extraData*/)
{
    TQXVirtualPrinterProperties& virtualPrinter = Print_().VirtualPrinter();
    TQXStyle* style = GetQXStyle();
    // A canvas supplied through the virtual printer belongs to whoever set it and must survive the
    // run; others came from InitPrinterCanvas and are destroyed here.
    if (canvas && style && !(virtualPrinter.Active && virtualPrinter.Canvas == canvas))
        style->GetGraphicInterface().DestroyCompatibleCanvas(canvas, FCanvasExtraData);
    FCanvasExtraData.reset();
}

// Fills PrnSad from the virtual printer's settings in place of the inherited Prepare. PrnSad has
// to be complete before the two margin conversions at the end, which scale by it.
void TPrintableQXData::PrepareForVirtualPrinter()
{
    TQXPrint& print = Print_();
    TQXVirtualPrinterProperties& virtualPrinter = print.VirtualPrinter();
    PrnSad.ppixDevice = virtualPrinter.GetActualPixelsPerInchX();
    PrnSad.ppiyDevice = virtualPrinter.GetActualPixelsPerInchY();
    PrnSad.ppixScreen = print.UnitsPixelsPerInch();
    PrnSad.ppiyScreen = print.UnitsPixelsPerInch();
    PrnSad.ppiDocument = print.GetOriginalDocumentPixelsPerInch();
    GetSADForFormatting(PrnSad);
    TmpTMPix = QX_YToDevice(static_cast<float>(FTopMarginPix), PrnSad);
    TmpBMPix = QX_YToDevice(static_cast<float>(FBottomMarginPix), PrnSad);
}

// Turns the component's settings into device pixels for one print run. The order matters:
// resolution first, then margins, then headers and footers, which may enlarge the margins, then
// content heights and the viewer size derived from them, and sidenotes last.
void TPrintableQXData::Prepare(fw::TPrinterDPI dpi, TQXFMXCanvas& qxCanvas)
{
    TQXPrint& print = Print_();
    TPrintableQX& viewer = Viewer_();
    float dx = static_cast<float>(dpi.X);
    float dy = static_cast<float>(dpi.Y);
    if (print.VirtualPrinter().Active) {
        PrepareForVirtualPrinter();
        dx = static_cast<float>(print.VirtualPrinter().GetActualPixelsPerInchX());
        dy = static_cast<float>(print.VirtualPrinter().GetActualPixelsPerInchY());
    } else {
        TCustomMainPtblQXData::Prepare(dpi, qxCanvas);
    }
    // PhysM is zeroed here, so margins are measured from the page edge and the subtractions of
    // PhysM below leave the values unchanged.
    PhysM = {};
    GetQXStyle()->GetGraphicInterface().SetFontPixelsPerInch(&qxCanvas, static_cast<float>(PrnSad.ppiyDevice));

    const TQXUnits units = viewer.FUnits;
    const double unitsPPI = print.UnitsPixelsPerInch();
    auto px = [&](double value, float resolution) { return QX_UnitsToPixelsEx(value, units, unitsPPI, resolution); };
    const TQXUnitsRect& margins = *viewer.FMargins;
    fw::TRectF& normal = TmpMNormal;
    normal.Left = px(margins.Left, dx) - PhysM.Left;
    normal.Top = px(margins.Top, dy) - PhysM.Top;
    normal.Right = px(margins.Right, dx) - PhysM.Right;
    normal.Bottom = px(margins.Bottom, dy) - PhysM.Bottom;
    // On mirrored pages the right margin becomes the left one, hence the conversion of
    // margins.Right.
    TmpLMMir = px(margins.Right, dx) - PhysM.Left;
    if (print.FixMarginsMode == qxfmmAutoCorrect) {
        // A negative left margin is moved to 0 and its excess taken from the right margin, so the
        // text width stays the same: Left -10 and Right 50 become 0 and 40. The vertical pair is
        // treated alike, and whatever is still negative afterwards is cut to 0.
        if (normal.Left < 0) {
            normal.Right += normal.Left;
            normal.Left = 0;
        }
        if (normal.Top < 0) {
            normal.Bottom += normal.Top;
            normal.Top = 0;
        }
        normal.Right = std::max(normal.Right, 0.0f);
        normal.Bottom = std::max(normal.Bottom, 0.0f);
        TmpLMMir = std::max(TmpLMMir, 0.0f);
    }
    AdjustMargins(normal.Left, normal.Right, GetPageWidth());
    AdjustMargins(TmpLMMir, normal.Left, GetPageWidth());
    // Copied after the horizontal corrections so that all three page kinds share them. From here
    // on each kind has its own rectangle, and a tall first-page header does not push down the text
    // of other pages.
    TmpMFirstPage = normal;
    TmpMEvenPages = normal;

    const TQXHFType kinds[] = {qxhftNormal, qxhftFirstPage, qxhftEvenPages};
    for (TQXHFType kind : kinds) {
        TQXHeaderFooterQXData* header = GetHeaderOrFooter(kind, true)->get();
        if (!header || !header->SourceAlive())
            continue;
        fw::TRectF& t = *GetTmpM(kind);
        header->Left = t.Left;
        header->Width = GetPageWidth() - (t.Left + t.Right);
        header->Top = std::max(0.0f, px(HeaderY, dy) - PhysM.Top);
        header->Height = 1;
        header->Format(false, false, &qxCanvas);
        header->NoteSourceLaidOut();
        // The body must begin below the header. With a top margin of 200, a header at 50 that is
        // 220 high raises the margin to 270; a header that ends above 200 changes nothing.
        if (header->Top + header->DocumentHeight > t.Top)
            t.Top = header->Top + header->DocumentHeight;
    }
    for (TQXHFType kind : kinds) {
        TQXHeaderFooterQXData* footer = GetHeaderOrFooter(kind, false)->get();
        if (!footer || !footer->SourceAlive())
            continue;
        fw::TRectF& t = *GetTmpM(kind);
        footer->Left = t.Left;
        footer->Width = GetPageWidth() - (t.Left + t.Right);
        // The final position depends on the height, which is known only after formatting, so the
        // footer is laid out at 0 and moved afterwards.
        footer->Top = 0;
        footer->Height = 1;
        footer->Format(false, false, &qxCanvas);
        footer->NoteSourceLaidOut();
        // The distance from the page bottom to the top of the footer. With FooterY at 100 pixels,
        // a footer 150 high and a page of 3000, this is 250: the footer goes to 2750 and a smaller
        // bottom margin grows to 250.
        const float a = px(FooterY, dy) - PhysM.Bottom + footer->DocumentHeight;
        footer->Top = std::max(0.0f, GetPageHeight() - a);
        if (a > t.Bottom)
            t.Bottom = a;
    }
    // Headers and footers may have raised Top and Bottom since the margins were converted, so the
    // vertical pairs are adjusted only now, before the content heights are taken from them.
    for (TQXHFType kind : kinds) {
        fw::TRectF& t = *GetTmpM(kind);
        AdjustMargins(t.Top, t.Bottom, GetPageHeight());
    }
    ContentHeightNormal = std::max(0.0f, GetPageHeight() - (TmpMNormal.Top + TmpMNormal.Bottom));
    ContentHeightFirstPage = std::max(0.0f, GetPageHeight() - (TmpMFirstPage.Top + TmpMFirstPage.Bottom));
    ContentHeightEvenPages = std::max(0.0f, GetPageHeight() - (TmpMEvenPages.Top + TmpMEvenPages.Bottom));

    {
        // The viewer is resized while this flag is set, because the resize is part of preparing
        // the layout and not a reason to start another one. The guard clears the flag even if a
        // call throws.
        State.Include(qxstSkipFormatting);
        fw::ScopeGuard leave([&] { State.Exclude(qxstSkipFormatting); });
        viewer.SetSize({std::max(0.0f, GetPageWidth() - (TmpMNormal.Left + TmpMNormal.Right)), ContentHeightNormal});
        viewer.SetShowScrollBars(false);
    }

    // Runs after the loops above because sidenotes are laid out against page margins and content
    // heights, which are final only here.
    for (TQXHFType kind : kinds)
        for (bool isHeader : {true, false})
            if (TQXHeaderFooterQXData* hf = GetHeaderOrFooter(kind, isHeader)->get(); hf && hf->SourceAlive())
                QXPrintFormatSidenotes(*hf, *this, kind, qxCanvas);
}

// Builds both rectangles from the page's own margins. The printable area starts at the mirrored or
// normal left offset, while the page rectangle starts at 0 and adds both margins to the content:
// margins of 100 and 80 around a width of 600 give a page 780 wide.
void TPrintableQXData::PageRects(int pageNo, fw::TRectF& pageRect, fw::TRectF& printAreaRect)
{
    const fw::TRectF& t = *GetTmpMForPage(pageNo);
    const float l = GetPrintableAreaLeft(pageNo);
    const float top = GetPrintableAreaTop(pageNo);
    const float w = GetWidth();
    const float h = GetContentHeightForPage(pageNo);
    printAreaRect = {l, top, l + w, top + h};
    pageRect = {0, 0, t.Left + t.Right + w, t.Top + t.Bottom + h};
}

void TPrintableQXData::DrawHeaderFooter(TQXHeaderFooterQXData& hf, TQXFMXCanvas& qxCanvas, int pageNo, bool printing,
    bool preview, bool correction, float left)
{
    // A source edited or freed since the run was laid out (a cell of its tables too) leaves its header or
    // footer blank.
    if (!hf.SourceIntact() || !hf.NestedSourcesIntact(true))
        return;
    // Prepare placed the document at the normal left margin; a mirrored page needs another offset,
    // so it is set again for each page drawn.
    hf.Left = left;
    hf.DrawSidenotes(qxCanvas, 1, pageNo, printing, preview, correction, qxpitBelowText, true);
    // Page-number fields take this page's number and width before the document is drawn.
    hf.PostFormat(pageNo);
    hf.DrawPage(1, pageNo, qxCanvas, printing, preview, correction);
    hf.DrawSidenotes(qxCanvas, 1, pageNo, printing, preview, correction, qxpitAboveText, true);
}

// Paints what lies under the body text. The event comes first, so that headers, footers and the
// inherited painting go over whatever its handler draws.
void TPrintableQXData::DoPagePrepaint(
    TQXFMXCanvas& qxCanvas, int pageNo, bool printing, bool preview, bool correction, bool inRange)
{
    TQXPrint& print = Print_();
    if (print.OnPagePrepaint) {
        fw::TRectF pageRect;
        fw::TRectF printAreaRect;
        PageRects(pageNo, pageRect, printAreaRect);
        print.OnPagePrepaint(&print, pageNo, &qxCanvas, preview || !printing, pageRect, printAreaRect);
    }
    if (inRange) {
        const float left = GetPrintableAreaLeft(pageNo);
        if (TQXHeaderFooterQXData* header = GetHeaderForPage(pageNo))
            DrawHeaderFooter(*header, qxCanvas, pageNo, printing, preview, correction, left);
        if (TQXHeaderFooterQXData* footer = GetFooterForPage(pageNo))
            DrawHeaderFooter(*footer, qxCanvas, pageNo, printing, preview, correction, left);
    }
    TCustomMainPtblQXData::DoPagePrepaint(qxCanvas, pageNo, printing, preview, correction, inRange);
    // Clipping starts last: headers and footers lie in the margins, outside this rectangle, and
    // would be cut off if it were set earlier. RgnSaveState keeps the former region for
    // DoPagePostpaint.
    if (print.ClipMargins) {
        fw::TRectF pageRect;
        fw::TRectF printAreaRect;
        PageRects(pageNo, pageRect, printAreaRect);
        GetQXStyle()->GetGraphicInterface().IntersectClipRectEx(
            &qxCanvas, printAreaRect.Left, printAreaRect.Top, printAreaRect.Right, printAreaRect.Bottom, RgnSaveState);
    }
}

void TPrintableQXData::DoPagePostpaint(
    TQXFMXCanvas& qxCanvas, int pageNo, bool printing, bool preview, bool correction, bool inRange)
{
    TQXPrint& print = Print_();
    // Undoes the clipping of DoPagePrepaint before anything else is painted, so the inherited
    // painting and the event handler can reach the margins again. ClipMargins must not change
    // between the two calls, or the region is saved without being restored, or the reverse.
    if (print.ClipMargins)
        GetQXStyle()->GetGraphicInterface().RestoreClippingRegion(&qxCanvas, RgnSaveState);
    auto raiseEvent = [&] {
        if (!inRange || !print.OnPagePostpaint)
            return;
        fw::TRectF pageRect;
        fw::TRectF printAreaRect;
        PageRects(pageNo, pageRect, printAreaRect);
        print.OnPagePostpaint(&print, pageNo, &qxCanvas, preview || !printing, pageRect, printAreaRect);
    };
    // The handler is called for a page in range even if the inherited painting throws; the
    // exception then continues to the caller.
    try {
        TCustomMainPtblQXData::DoPagePostpaint(qxCanvas, pageNo, printing, preview, correction, inRange);
    } catch (...) {
        raiseEvent();
        throw;
    }
    raiseEvent();
}

} // namespace folian
