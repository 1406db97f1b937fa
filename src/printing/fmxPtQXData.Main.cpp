/*
 * Runs the formatting of a main document into pages and paints the notes around each page's text.
 * A run goes through InitFormatPages, which acquires the printer canvas, sets the device
 * resolution and formats the text, then FormatPages, which fills Pages, and FinalizeFormatPages,
 * which finishes the notes and releases the canvas. The resolution in PrnSad and the margins
 * derived from it are shared by these steps and by the coordinate methods. Margins and content
 * height depend on the kind of page: first, even or normal. Settings such as the start offset and
 * the printed item range come from the print component, with defaults when there is none.
 */
#include "printing/fmxPtQXData.Main.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStr.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXMarker.h"
#include "printing/fmxCQXPP.h"
#include "printing/fmxPtQXData.Rect.h"
#include "printing/fmxPtblQX.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

// Fits two opposite margins into limit, a taking precedence: with limit 100, 80 and 50 become 80
// and 20, while 120 and 50 become 100 and 0.
void AdjustMargins(float& a, float& b, float limit)
{
    a = std::min(a, limit);
    if (a + b > limit)
        b = limit - a;
}

// ---- The main document of any print component ----

TCustomMainPtblQXData::TCustomMainPtblQXData(TCustomFolian* aFolian) : TCustomMultiPagePtblQXData(aFolian)
{
    Pages = fw::Make<TQXPageCollection>();
}

TCustomMainPtblQXData::~TCustomMainPtblQXData() = default;

// The cast is unchecked, so the viewer must be a TCustomPrintableQX.
TCustomPrintableQX& TCustomMainPtblQXData::PrintableViewer() const
{
    return static_cast<TCustomPrintableQX&>(Viewer());
}

// With both facing pages and a title page on, page 1 is the first page, 2 is even and 3 is normal.
// Any viewer other than a TPrintableQX gets normal pages only.
TQXHFType TCustomMainPtblQXData::GetPageKind(int pageNo) const
{
    const auto* viewer = dynamic_cast<const TPrintableQX*>(&Viewer());
    TQXHFType kind = qxhftNormal;
    if (viewer && viewer->FFacingPages && pageNo % 2 == 0)
        kind = qxhftEvenPages;
    if (viewer && viewer->FTitlePage && pageNo == 1)
        kind = qxhftFirstPage;
    return kind;
}

// Returns a pointer to the member itself, so writing through it changes the stored margins; other
// header kinds give null.
fw::TRectF* TCustomMainPtblQXData::GetTmpM(TQXHFType hfType)
{
    switch (hfType) {
    case qxhftNormal:
        return &TmpMNormal;
    case qxhftFirstPage:
        return &TmpMFirstPage;
    case qxhftEvenPages:
        return &TmpMEvenPages;
    default:
        return nullptr;
    }
}

// Never null, since GetPageKind yields only the three kinds GetTmpM knows; callers dereference it
// unchecked.
fw::TRectF* TCustomMainPtblQXData::GetTmpMForPage(int pageNo)
{
    return GetTmpM(GetPageKind(pageNo));
}

float TCustomMainPtblQXData::GetContentHeightForPage(int pageNo)
{
    switch (GetPageKind(pageNo)) {
    case qxhftFirstPage:
        return ContentHeightFirstPage;
    case qxhftEvenPages:
        return ContentHeightEvenPages;
    default:
        return ContentHeightNormal;
    }
}

float TCustomMainPtblQXData::GetPrintableAreaLeft(int pageNo)
{
    return GetTmpMForPage(pageNo)->Left;
}

float TCustomMainPtblQXData::GetPrintableAreaTop(int pageNo)
{
    return GetTmpMForPage(pageNo)->Top;
}

// pageNo picks the entry in Pages, while globalPageNo picks the margins. StartY 1000 with a top
// margin of 100 and TmpTMPix 20 gives 880; on page 1 a start offset of 50 lowers it to 830. A page
// out of range gives 0.
float TCustomMainPtblQXData::GetTopCoord(int pageNo, int globalPageNo)
{
    if (pageNo < 1 || pageNo > PageCount())
        return 0;
    float y = Pages->Items(pageNo - 1)->StartY - GetTmpMForPage(globalPageNo)->Top - TmpTMPix;
    if (pageNo == 1)
        y -= GetInitialStartAt();
    return y;
}

// The same calculation as GetTopCoord, but from the page's StartY2.
float TCustomMainPtblQXData::GetTopCoord2(int pageNo, int globalPageNo)
{
    if (pageNo < 1 || pageNo > PageCount())
        return 0;
    float y = Pages->Items(pageNo - 1)->StartY2 - GetTmpMForPage(globalPageNo)->Top - TmpTMPix;
    if (pageNo == 1)
        y -= GetInitialStartAt();
    return y;
}

void TCustomMainPtblQXData::CheckPageNo(int pageNo)
{
    if (pageNo < 1 || pageNo > PageCount())
        throw EFolianError(errInvalidPageNo);
}

// The marker list is dropped too; GetPrevMarkers creates an empty one on the next request.
void TCustomMainPtblQXData::Clear()
{
    TCustomMultiPagePtblQXData::Clear();
    FPrevMarkers.reset();
}

// Zero is a colour with no alpha, so a transparent document paints no background of its own.
fw::TAlphaColor TCustomMainPtblQXData::GetColor()
{
    return Transparent ? 0 : TCustomMultiPagePtblQXData::GetColor();
}

void TCustomMainPtblQXData::GetSADForFormatting(TQXScreenAndDevice& sad)
{
    sad = PrnSad;
}

// When the first paragraph is flagged as aborted, its marker comes from the stored list number and
// level rather than the items; a negative list number means no marker.
bool TCustomMainPtblQXData::GetFirstItemMarker(int& listNo, int& level)
{
    if (State.Has(qxstFirstParaAborted)) {
        listNo = FFirstParaListNo;
        level = FFirstParaLevel;
        return listNo >= 0;
    }
    return TCustomMultiPagePtblQXData::GetFirstItemMarker(listNo, level);
}

TQXMarkerList* TCustomMainPtblQXData::GetPrevMarkers()
{
    if (!FPrevMarkers)
        FPrevMarkers = std::make_unique<TQXMarkerList>();
    return FPrevMarkers.get();
}

fw::TCanvas* TCustomMainPtblQXData::GetCanvas()
{
    return PrinterCanvas.Get();
}

// Must be paired with ReleasePrinterCanvas, which hands the extra data back. The canvas can stay
// null, which InitFormatPages checks.
void TCustomMainPtblQXData::AcquirePrinterCanvas()
{
    fw::TCanvas* canvas = nullptr;
    InitPrinterCanvas(canvas, PrinterCanvasExtraData);
    PrinterCanvas = canvas;
}

void TCustomMainPtblQXData::ReleasePrinterCanvas()
{
    DonePrinterCanvas(PrinterCanvas.Get(), PrinterCanvasExtraData);
    // Both fields are cleared so that GetCanvas does not return a released canvas.
    PrinterCanvas = nullptr;
    PrinterCanvasExtraData = nullptr;
}

bool TCustomMainPtblQXData::IgnorePageBreaks()
{
    TCustomQXPrint* print = GetQXPrint(*this);
    return print && print->IgnorePageBreaks();
}

TQXBackgroundProperties* TCustomMainPtblQXData::GetBack()
{
    return Viewer().BackgroundProperties();
}

void TCustomMainPtblQXData::DoOnHyperlink(TCustomQXData* qxData, int itemNo, const fw::TRectF& r)
{
    TCustomQXPrint* print = GetQXPrint(*this);
    if (print && print->OnDrawHyperlink)
        print->OnDrawHyperlink(print, qxData, itemNo, r);
}

void TCustomMainPtblQXData::DoOnCheckpoint(TCustomQXData* qxData, int itemNo, float x, float y)
{
    TCustomQXPrint* print = GetQXPrint(*this);
    if (print && print->OnDrawCheckpoint)
        print->OnDrawCheckpoint(print, qxData, itemNo, x, y);
}

void TCustomMainPtblQXData::DrawPage(
    int pageNo, int globalPageNo, TQXFMXCanvas& qxCanvas, bool printing, bool preview, bool correction)
{
    if (pageNo <= 0)
        return;
    TCustomMultiPagePtblQXData::DrawPage(pageNo, globalPageNo, qxCanvas, printing, preview, correction);
}

// A negative maximum means up to the last item: with 10 items, 0 and -1 become 0 and 9.
void TCustomMainPtblQXData::GetPrintableItemsRange(int& minItemNo, int& maxItemNo)
{
    TCustomQXPrint* print = GetQXPrint(*this);
    minItemNo = print ? print->MinPrintedItemNo() : 0;
    maxItemNo = print ? print->MaxPrintedItemNo() : -1;
    if (maxItemNo < 0)
        maxItemNo = GetItemCount() - 1;
}

// Empty here. A run calls it at the start, before pagination and at the end, where it gets the
// final page count.
void TCustomMainPtblQXData::DoFormatting(int /*pageCompleted*/, TQXPrintingStep /*step*/) { }

float TCustomMainPtblQXData::GetInitialStartAt()
{
    TCustomQXPrint* print = GetQXPrint(*this);
    return print ? print->StartAt : 0;
}

void TCustomMainPtblQXData::SetEndAt(float value)
{
    if (TCustomQXPrint* print = GetQXPrint(*this))
        print->EndAt = value;
}

// Only page 1 is shifted by StartAt, as in GetTopCoord: StartAt 300 turns an EndAt of 500 into
// 800. Each call adds it again, so call it once per EndAt value.
void TCustomMainPtblQXData::IncEndAtByStartAt(int pageNo)
{
    TCustomQXPrint* print = GetQXPrint(*this);
    if (print && pageNo == 1)
        print->EndAt += print->StartAt;
}

// ---- A formatting run ----

void TCustomMainPtblQXData::Prepare(fw::TPrinterDPI dpi, TQXFMXCanvas& /*qxCanvas*/)
{
    // The style is dereferenced unchecked; InitFormatPages makes sure it exists first.
    TQXStyle& style = *GetQXStyle();
    TCustomQXPrint* print = GetQXPrint(*this);
    PrnSad.ppixScreen = style.UnitsPixelsPerInch();
    PrnSad.ppiyScreen = style.UnitsPixelsPerInch();
    PrnSad.ppiDocument = print ? print->GetOriginalDocumentPixelsPerInch() : 0;
    PrnSad.ppixDevice = dpi.X;
    PrnSad.ppiyDevice = dpi.Y;
    // Called before the margins are converted, so that any adjustment to PrnSad applies to them as
    // well.
    GetSADForFormatting(PrnSad);
    TmpTMPix = QX_YToDevice(static_cast<float>(FTopMarginPix), PrnSad);
    TmpBMPix = QX_YToDevice(static_cast<float>(FBottomMarginPix), PrnSad);
}

// Returns the canvas wrapper used for formatting, or null when there is no printer canvas or no
// style. On success the printer canvas stays acquired until FinalizeFormatPages.
fw::Owned<TQXFMXCanvas> TCustomMainPtblQXData::InitFormatPages(fw::TPrinterDPI dpi)
{
    DoFormatting(0, qxpsStarting);
    AcquirePrinterCanvas();
    fw::TCanvas* canvas = PrinterCanvas.Get();
    FIsDestinationReady = canvas != nullptr;
    if (!canvas || !GetQXStyle()) {
        ClearTemporal();
        return nullptr;
    }
    fw::Owned<TQXFMXCanvas> qxCanvas = GetQXStyle()->GetGraphicInterface().InitDrawing(canvas, false);
    Prepare(dpi, *qxCanvas);
    TCustomFolian& viewer = Viewer();
    // Needs the resolutions set by Prepare, and must come before Format_, which lays out the text.
    // The client width is brought to screen units first, as the side margins are subtracted in
    // those units.
    viewer.MaxTextWidth = CoordToInt(QX_XToScreen(viewer.ClientWidth(), PrnSad) - GetLeftMargin() - GetRightMargin());
    Format_(false, true, true, 0, canvas, qxCanvas.get(), false, false, false, false, false);
    return qxCanvas;
}

// Divides the formatted draw items into pages and returns their number; a document without draw
// items has no pages. Earlier pages are discarded first.
int TCustomMainPtblQXData::FormatPages(float minLineWidth)
{
    Pages->Clear();
    if (DrawItems.Count() == 0)
        return 0;
    DoFormatting(0, qxpsProceeding);
    TQXPaginationState state;
    int pagesWithoutRoom = 0; // in a row, each going on with the same item
    while (state.i < DrawItems.Count()) {
        // Each pass starts with no footnotes carried over in the state.
        state.FootnoteQXDataList.reset();
        // PageCount is 0 before the first page is opened, so max makes the lookup use page 1. The
        // top and bottom margins in device units are not available to text.
        state.MaxHeight = GetContentHeightForPage(std::max(PageCount(), 1)) - (TmpTMPix + TmpBMPix);
        const int before = state.i;
        const int pagesBefore = PageCount();
        FormatNextPage(state, true, minLineWidth);
        // Pagination always moves on; a page that placed nothing and opened none would repeat for ever.
        if (state.i == before && PageCount() == pagesBefore)
            break;
        // On pages without room (margins, headers and footers may take it all) an item cut across them goes
        // on by a line a page, if at all: it takes no more such pages than it is high.
        pagesWithoutRoom = state.i == before && state.MaxHeight <= 0 ? pagesWithoutRoom + 1 : 0;
        // An item 40 high ends the run on the 42nd page in a row without room, as 42 is more than
        // 40 + 1. Progress to another item or a page with room resets the count.
        if (pagesWithoutRoom > 0 && state.i < DrawItems.Count()
            && static_cast<float>(pagesWithoutRoom) > DrawItems[state.i]->Height + 1)
            break;
    }
    return PageCount();
}

// Page numbers start at 1 but Pages is indexed from 0. A page may have no list of sidenotes or
// footnotes.
void TCustomMainPtblQXData::PostFormatNotes()
{
    for (int p = 1; p <= PageCount(); ++p) {
        if (TQXSidenoteList* sidenotes = GetSidenoteList(p))
            for (int k = 0; k < sidenotes->Count(); ++k)
                sidenotes->GetItems(k)->PostFormat(p);
        if (TQXFootnoteRefList* footnotes = Pages->Items(p - 1)->FootnoteQXDataList.get())
            for (TQXFootnotePtblQXData* footnote : *footnotes)
                footnote->PostFormat(p);
    }
}

// Last step of a run. The canvas is released only after the text and notes are finished, and the
// finished step is reported last, with the final page count.
void TCustomMainPtblQXData::FinalizeFormatPages()
{
    PostFormat(1);
    PostFormatNotes();
    ReleasePrinterCanvas();
    DoFormatting(PageCount(), qxpsFinished);
}

// ---- Page painting ----

void TCustomMainPtblQXData::DoPagePrepaint(
    TQXFMXCanvas& qxCanvas, int pageNo, bool printing, bool preview, bool correction, bool /*inRange*/)
{
    // These sidenotes lie beneath the text, so they are painted before it.
    if (pageNo <= PageCount())
        DrawSidenotes(qxCanvas, pageNo, pageNo, printing, preview, correction, qxpitBelowText, false);
}

void TCustomMainPtblQXData::DoPagePostpaint(
    TQXFMXCanvas& qxCanvas, int pageNo, bool printing, bool preview, bool correction, bool /*inRange*/)
{
    if (pageNo > PageCount() || pageNo < 1)
        return;
    if (TQXFootnoteRefList* footnotes = Pages->Items(pageNo - 1)->FootnoteQXDataList.get();
        footnotes && footnotes->Count() > 0) {
        int minItemNo = 0;
        int maxItemNo = 0;
        GetPrintableItemsRange(minItemNo, maxItemNo);
        // A footnote is printed only if the item referring to it is in the printed range. Its draw
        // item is mapped to an item number in the root document, because the reference may sit in
        // nested content while the range counts root items. A reference that can no longer be
        // resolved is not printed.
        auto printable = [&](TQXFootnotePtblQXData& footnote) {
            auto* refData = dynamic_cast<TCustomPrintableQXData*>(footnote.FootnoteItemQXData);
            if (!refData || footnote.FootnoteDItemNo < 0 || footnote.FootnoteDItemNo >= refData->DrawItems.Count())
                return false;
            TCustomQXData* source = refData->GetSourceQXDataForPrinting();
            if (!source)
                return false;
            const int itemNo = source->GetAbsoluteRootItemNo(refData->DrawItems[footnote.FootnoteDItemNo]->ItemNo);
            return itemNo >= minItemNo && itemNo <= maxItemNo;
        };
        for (TQXFootnotePtblQXData* footnote : *footnotes)
            if (printable(*footnote))
                footnote->DrawPage(1, pageNo, qxCanvas, printing, preview, correction);
        // The list was checked to be non-empty, so the first footnote exists; its Top gives the
        // separator's position.
        TQXFootnotePtblQXData& first = *footnotes->Get(0);
        if (printable(first))
            PrintableViewer().DrawNoteSeparatorAbove(pageNo, first.Top, qxCanvas, false);
    }
    // Painted last, so these sidenotes lie over both the text and the footnotes.
    DrawSidenotes(qxCanvas, pageNo, pageNo, printing, preview, correction, qxpitAboveText, false);
}

} // namespace folian
