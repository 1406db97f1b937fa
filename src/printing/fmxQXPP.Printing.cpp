// Sending formatted pages to the printer, and drawing single pages onto other canvases and bitmaps.

#include "printing/fmxQXPP.h"

#include "foundation/fmxQXStr.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwPrinter.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "printing/fmxPtQXData.Main.h"
#include "printing/fmxPtblQX.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

// Page numbers count from 1, so page 1 is odd. Any value other than the odd and even sets lets
// every page through.
bool InPageSet(int pageNo, TQXPageSet pageSet)
{
    switch (pageSet) {
    case qxpsOdd:
        return pageNo % 2 != 0;
    case qxpsEven:
        return pageNo % 2 == 0;
    default:
        return true;
    }
}

/// The printer's canvas as the main document's device canvas, wrapped for drawing, for one job.
class TPrinterDrawing {
public:
    // The device canvas is set and prepared before the drawing canvas is made from it. There is no
    // destructor that ends the drawing, so whoever creates this object must call Done both on
    // success and on failure.
    TPrinterDrawing(TCustomMainPtblQXData& data, fw::TPrinter& printer) : FData(data)
    {
        FData.PrinterCanvas = &printer.Canvas();
        TQXGraphicInterface& gi = FData.GetQXStyle()->GetGraphicInterface();
        gi.PreparePrinterCanvas(&printer.Canvas());
        FQXCanvas = gi.InitDrawing(&printer.Canvas(), false);
    }
    TPrinterDrawing(const TPrinterDrawing&) = delete;
    TPrinterDrawing& operator=(const TPrinterDrawing&) = delete;

    // Valid only until Done, which gives the canvas away.
    TQXFMXCanvas& Canvas() const { return *FQXCanvas; }
    /// Ends drawing and clears the device canvas; once.
    void Done()
    {
        // An empty owner means drawing has already ended, so a further call does nothing.
        if (!FQXCanvas)
            return;
        FData.GetQXStyle()->GetGraphicInterface().DoneDrawing(std::move(FQXCanvas), false);
        FData.PrinterCanvas = nullptr;
    }

private:
    TCustomMainPtblQXData& FData;
    fw::Owned<TQXFMXCanvas> FQXCanvas;
};

} // namespace

// The cast is unchecked: this viewer must belong to a TQXPrint, and the component must be set.
TQXPrint& TPrintableQX::Print_() const
{
    return static_cast<TQXPrint&>(*QXPrint());
}

void TPrintableQX::DoOnPrinting(int pageCompleted, TQXPrintingStep step)
{
    TQXPrint& print = Print_();
    if (print.OnSendingToPrinter)
        print.OnSendingToPrinter(this, pageCompleted, step);
}

// Prints the full range the component reports; parity, copies and order are dealt with in
// PrintPages.
void TPrintableQX::Print(const TQXUnicodeString& title, int copies, bool collate, TQXPageSet pageSet, bool ascending)
{
    TQXPrint& print = Print_();
    PrintPages(print.FirstPageNo(), print.LastPageNo(), title, copies, collate, pageSet, ascending);
}

void TPrintableQX::PrintPages(int firstPgNo, int lastPgNo, const TQXUnicodeString& title, int copies, bool collate,
    TQXPageSet pageSet, bool ascending)
{
    fw::TPrinter* printer = TQXPrint::GetPrinter();
    if (!printer)
        return;
    TQXPrint& print = Print_();
    // Throws while the virtual printer is active. It comes before any event or printer setting, so
    // there is nothing to undo.
    print.ErrorIfVirtual();
    if (!Style())
        return;
    // The range is cut to the existing pages, then each end moves inward to a page of the chosen
    // set. For odd pages, 2 to 6 becomes 3 to 5, and 2 to 2 becomes 3 to 1, which is empty and
    // ends the call. The end page must be one that is really sent, because the last sheet is
    // recognised by it.
    firstPgNo = std::max(firstPgNo, print.FirstPageNo());
    lastPgNo = std::min(lastPgNo, print.LastPageNo());
    if (!InPageSet(firstPgNo, pageSet))
        ++firstPgNo;
    if (!InPageSet(lastPgNo, pageSet))
        --lastPgNo;
    if (lastPgNo < firstPgNo)
        return;
    const int startPage = ascending ? firstPgNo : lastPgNo;
    const int endPage = ascending ? lastPgNo : firstPgNo;
    const int step = ascending ? 1 : -1;

    print.StartAt = 0;
    DoOnPrinting(0, qxpsStarting);
    printer->Title = title;
    const int savedCopies = printer->Copies();
    TQXGraphicInterface& gi = Style()->GetGraphicInterface();
    int localCopies = std::max(copies, 0);
    // The printer makes the copies itself only when it can and they are not collated; each page is
    // then sent once. Otherwise its count is set to 1 and the loops repeat pages. Three copies of
    // pages 1 and 2 go out as 1, 1, 1, 2, 2, 2, or collated as 1, 2, 1, 2, 1, 2.
    if (copies > 0 && gi.PrinterSupportsCopies(copies) && !collate) {
        printer->SetCopies(copies);
        localCopies = 1;
    } else {
        printer->SetCopies(1);
    }

    TCustomMainPtblQXData& data = MainData();
    // The document is opened before its canvas is prepared for drawing.
    printer->BeginDoc();
    TPrinterDrawing drawing(data, *printer);
    // Undoes the setup in reverse: drawing ends before the document is closed. EndDoc is called
    // only if the printer is still printing, since the job may have stopped meanwhile. The
    // printer's former copy count is restored and the finished event is sent, after a failure too.
    auto finish = [&] {
        drawing.Done();
        if (printer->Printing())
            printer->EndDoc();
        printer->SetCopies(savedCopies);
        DoOnPrinting(0, qxpsFinished);
    };
    try {
        // Sends one sheet and reports it after it is drawn. Pages outside the set are passed over
        // here, since the loops step through every number. A new page is started only when another
        // sheet follows, which avoids a blank one at the end.
        auto sendPage = [&](int pageNo, bool lastSheet) {
            if (!InPageSet(pageNo, pageSet))
                return;
            DrawPage(pageNo, drawing.Canvas(), true, false, false);
            DoOnPrinting(pageNo, qxpsProceeding);
            if (!lastSheet)
                printer->NewPage();
        };
        if (collate) {
            // Whole sets, one after another. The page loop leaves from its middle on reaching
            // endPage, so the same code counts up or down.
            for (int copy = 1; copy <= localCopies; ++copy)
                for (int pageNo = startPage;; pageNo += step) {
                    sendPage(pageNo, pageNo == endPage && copy == localCopies);
                    if (pageNo == endPage)
                        break;
                }
        } else {
            // Each page is repeated before the next one is taken.
            for (int pageNo = startPage;; pageNo += step) {
                for (int copy = 1; copy <= localCopies; ++copy)
                    sendPage(pageNo, pageNo == endPage && copy == localCopies);
                if (pageNo == endPage)
                    break;
            }
        }
    } catch (...) {
        // Cleans up as after a normal run, then lets the caller see the exception.
        finish();
        throw;
    }
    finish();
}

void TPrintableQX::ContinuousPrint()
{
    fw::TPrinter* printer = TQXPrint::GetPrinter();
    if (!printer)
        return;
    TQXPrint& print = Print_();
    print.ErrorIfVirtual();
    if (!Style())
        return;
    // Only pages are drawn here: the job is neither opened nor closed, no events are sent, and the
    // copy count stays as it is. Those are left to the caller, who can so put several documents
    // into one job.
    TPrinterDrawing drawing(MainData(), *printer);
    try {
        const int count = print.PagesCount();
        for (int pageNo = 1; pageNo <= count; ++pageNo) {
            // The break comes before each page except the first, so the sheet of the last page
            // stays current on return.
            if (pageNo > 1)
                printer->NewPage();
            DrawPage(pageNo, drawing.Canvas(), true, false, false);
        }
    } catch (...) {
        drawing.Done();
        throw;
    }
    drawing.Done();
}

// ---- The component's side ----

void TQXPrint::Print(const TQXUnicodeString& title, int copies, bool collate, TQXPageSet pageSet, bool ascending)
{
    Viewer().Print(title, copies, collate, pageSet, ascending);
}

void TQXPrint::PrintPages(int firstPgNo, int lastPgNo, const TQXUnicodeString& title, int copies, bool collate,
    TQXPageSet pageSet, bool ascending)
{
    Viewer().PrintPages(firstPgNo, lastPgNo, title, copies, collate, pageSet, ascending);
}

void TQXPrint::ContinuousPrint()
{
    Viewer().ContinuousPrint();
}

// Guards the calls that need a real printer, since layout for the virtual printer does not follow
// one.
void TQXPrint::ErrorIfVirtual() const
{
    if (FVirtualPrinter->Active)
        throw EFolianError(errQXNotForVirtualPrinter);
}

void TQXPrint::DrawPage(int aPageNo, TQXFMXCanvas& aQXCanvas, bool aPreview)
{
    TQXStyle* style = qx->Style();
    if (!style)
        return;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    // The page was laid out at the printer's resolution, so fonts must be measured at it here too,
    // whatever canvas is given. The canvas's former value is restored on both ways out.
    const float savedFontPPI = gi.GetFontPixelsPerInch(&aQXCanvas);
    gi.SetFontPixelsPerInch(&aQXCanvas, MainData().PrnSad.ppiyDevice);
    try {
        qx->DrawPage(aPageNo, aQXCanvas, !aPreview, aPreview, PreviewCorrection());
    } catch (...) {
        gi.SetFontPixelsPerInch(&aQXCanvas, savedFontPPI);
        throw;
    }
    gi.SetFontPixelsPerInch(&aQXCanvas, savedFontPPI);
}

void TQXPrint::DrawPageAt(float left, float top, int aPageNo, TQXFMXCanvas& aQXCanvas, bool aPreview)
{
    TQXStyle* style = qx->Style();
    if (!style)
        return;
    // The graphic interface maps a window origin only when the transformation is applied, so the origin
    // is applied here and the canvas matrix restored afterwards.
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    fw::TCanvas& canvas = *aQXCanvas.Canvas();
    // The matrix is saved before the transformation changes it.
    const fw::TMatrix savedMatrix = canvas.Matrix();
    fw::TPointF savedOrigin;
    // The origin is negated to move the page the right way: with left 50 the origin is -50, and
    // the page's x of 0 lands at 50.
    gi.SetWindowOrgEx(&aQXCanvas, -left, -top, &savedOrigin);
    gi.ApplyWindowViewportTransform(&aQXCanvas);
    auto restore = [&] {
        // Both must be put back: resetting the origin does not by itself undo the matrix already
        // applied to the canvas.
        gi.SetWindowOrgEx(&aQXCanvas, savedOrigin.X, savedOrigin.Y, nullptr);
        canvas.SetMatrix(savedMatrix);
    };
    try {
        DrawPage(aPageNo, aQXCanvas, aPreview);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TQXPrint::MakeScaledPreview(int pgNo, fw::TBitmap& bmp)
{
    TQXStyle* style = qx->Style();
    if (!style)
        return;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    // The canvas must be handed back whether or not drawing succeeds, hence the two DoneDrawing
    // calls.
    fw::Owned<TQXFMXCanvas> qxCanvas = gi.InitDrawing(&bmp.Canvas(), false);
    try {
        // The preview is given the full bitmap as its rectangle, so the bitmap's size decides the
        // scale.
        DrawPreview(pgNo, *qxCanvas, {0, 0, static_cast<float>(bmp.Width()), static_cast<float>(bmp.Height())});
    } catch (...) {
        gi.DoneDrawing(std::move(qxCanvas), false);
        throw;
    }
    gi.DoneDrawing(std::move(qxCanvas), false);
}

void TQXPrint::MakePreview(int pgNo, fw::TBitmap& bmp, const fw::TControl* aControlForDPI)
{
    // The full-size preview dimensions, rounded to whole pixels. If either comes to 0 or less, the
    // bitmap is left as it was.
    const int width = fw::Round(GetPreview100PercentWidth(aControlForDPI));
    const int height = fw::Round(GetPreview100PercentHeight(aControlForDPI));
    if (width <= 0 || height <= 0)
        return;
    // A bitmap that already has the right size is kept and drawn over.
    if (bmp.Width() != width || bmp.Height() != height)
        bmp.SetSize(width, height);
    MakeScaledPreview(pgNo, bmp);
}

} // namespace folian
