#pragma once

// The main printable document: the root data of a printable viewer, cut into pages for a print job, a
// preview or the report helper. It shares the items of the source document and adds what only the main
// document of a job has: the margins of three page kinds (normal, first page, even pages) with the content
// height of each, the device canvas used while formatting, the printed item range, the footnotes and
// sidenotes drawn on each page, and the start and end offsets that let a document begin below other
// content on its first page.
//
// `TPrintableQXData` is the main document of `TQXPrint`: it computes the margins from the component's
// settings, mirrors them on even pages, places the six header and footer documents, raises the page
// events and clips page drawing to the printable area on request.
//
// Page kinds: a page is normal; with facing pages an even page is of the even-pages kind; with a title page
// page 1 is of the first-page kind (which wins). Every kind has the same content width.
//
// Lengths are device pixels of the current job, y downwards, unless stated otherwise.

#include "printing/fmxPtQXData.h"

#include "framework/drawing/fwGeometry.h"
#include "framework/drawing/fwPrinter.h"
#include "graphics/fmxQXGrIn.h"

namespace folian {

class TCustomPrintableQX;
class TPrintableQX;
class TQXHeaderFooterQXData;
class TQXPrint;

/// a := min(a, limit); then b shrinks so that a + b stays within limit.
void AdjustMargins(float& a, float& b, float limit);

class TCustomMainPtblQXData : public TCustomMultiPagePtblQXData {
    FW_CLASS(TCustomMainPtblQXData, TCustomMultiPagePtblQXData)

public:
    explicit TCustomMainPtblQXData(TCustomFolian* aFolian);
    ~TCustomMainPtblQXData() override;

    /// The canvas measured on during a formatting run (for the report helper, the one its `Init` was given);
    /// null outside one, and once its owner has freed it.
    fw::Weak<fw::TCanvas> PrinterCanvas;
    /// What the graphic interface returned with that canvas; handed back when it is released.
    void* PrinterCanvasExtraData = nullptr;
    /// Takes the canvas of a run into `PrinterCanvas` (`InitPrinterCanvas`), and gives it back.
    void AcquirePrinterCanvas();
    void ReleasePrinterCanvas();
    /// The source viewer's top and bottom margins in device pixels: kept free on every page.
    float TmpTMPix = 0;
    float TmpBMPix = 0;
    TQXScreenAndDevice PrnSad;
    /// The source viewer's top and bottom margins, in pixels of the style sheet's units.
    int FTopMarginPix = 0;
    int FBottomMarginPix = 0;
    bool Transparent = false;
    /// Page margins of each kind: left and top from the page edges to the content area, right and bottom
    /// from the content area to the page edges.
    fw::TRectF TmpMNormal;
    fw::TRectF TmpMFirstPage;
    fw::TRectF TmpMEvenPages;
    /// The printer's unprintable border; always 0 here.
    fw::TRectF PhysM;
    float ContentHeightNormal = 0;
    float ContentHeightFirstPage = 0;
    float ContentHeightEvenPages = 0;
    TQXColorMode ColorMode = qxcmPrinterColor;
    bool FIsDestinationReady = false;
    bool FNoMetafiles = false;
    int FMetafilePixelsPerInch = 0;

    TCustomPrintableQX& PrintableViewer() const;

    // ---- Page kinds ----

    /// Null for a kind that does not exist.
    fw::TRectF* GetTmpM(TQXHFType hfType);
    fw::TRectF* GetTmpMForPage(int pageNo);
    /// The kind of page `pageNo`.
    TQXHFType GetPageKind(int pageNo) const;

    // ---- A formatting run ----

    /// Fills `PrnSad` and the extra top and bottom space.
    virtual void Prepare(fw::TPrinterDPI dpi, TQXFMXCanvas& qxCanvas);
    virtual float GetPageWidth() { return 0; }
    virtual float GetPageHeight() { return 0; }
    /// Makes the device canvas, lays the page out and formats the whole document; the canvas to measure
    /// on, or null when there is no device.
    fw::Owned<TQXFMXCanvas> InitFormatPages(fw::TPrinterDPI dpi);
    /// Paginates; answers the page count.
    int FormatPages(float minLineWidth);
    /// Page-number fields take their final widths; the device canvas goes.
    virtual void FinalizeFormatPages();
    /// Raises `EFolianError` unless 1 <= `pageNo` <= the page count.
    void CheckPageNo(int pageNo) override;

    // ---- Answers to documents, pagination and page drawing ----

    void Clear() override;
    fw::TAlphaColor GetColor() override;
    void GetSADForFormatting(TQXScreenAndDevice& sad) override;
    bool GetFirstItemMarker(int& listNo, int& level) override;
    TQXMarkerList* GetPrevMarkers() override;
    fw::TCanvas* GetCanvas() override;
    bool IgnorePageBreaks() override;
    TQXBackgroundProperties* GetBack() override;
    float GetTopCoord(int pageNo, int globalPageNo) override;
    float GetTopCoord2(int pageNo, int globalPageNo) override;
    float GetPrintableAreaTop(int pageNo) override;
    float GetPrintableAreaLeft(int pageNo) override;
    TQXColorMode GetColorMode() override { return ColorMode; }
    void DoOnHyperlink(TCustomQXData* qxData, int itemNo, const fw::TRectF& r) override;
    void DoOnCheckpoint(TCustomQXData* qxData, int itemNo, float x, float y) override;
    bool NoMetafiles() override { return FNoMetafiles; }
    int MetafilePixelsPerInch() override { return FMetafilePixelsPerInch; }
    TCustomQXData* GetSourceQXDataForPrinting() override { return this; }
    void DrawPage(
        int pageNo, int globalPageNo, TQXFMXCanvas& qxCanvas, bool printing, bool preview, bool correction) override;
    void GetPrintableItemsRange(int& minItemNo, int& maxItemNo) override;
    float GetContentHeightForPage(int pageNo) override;
    void DoFormatting(int pageCompleted, TQXPrintingStep step) override;
    float GetInitialStartAt() override;
    void SetEndAt(float value) override;
    void IncEndAtByStartAt(int pageNo) override;
    void DoPagePrepaint(
        TQXFMXCanvas& qxCanvas, int pageNo, bool printing, bool preview, bool correction, bool inRange) override;
    void DoPagePostpaint(
        TQXFMXCanvas& qxCanvas, int pageNo, bool printing, bool preview, bool correction, bool inRange) override;

protected:
    /// Page-number fields of the notes on every page.
    void PostFormatNotes();

private:
    std::unique_ptr<TQXMarkerList> FPrevMarkers;
};

class TPrintableQXData : public TCustomMainPtblQXData {
    FW_CLASS(TPrintableQXData, TCustomMainPtblQXData)

public:
    explicit TPrintableQXData(TCustomFolian* aFolian);
    ~TPrintableQXData() override;

    TPrintableQX& Viewer_() const;
    TQXPrint& Print_() const;

    TQXRegionSaveState RgnSaveState;
    /// The left margin of a mirrored page: the right-margin setting.
    float TmpLMMir = 0;
    fw::Owned<TQXHeaderFooterQXData> Header;
    fw::Owned<TQXHeaderFooterQXData> Footer;
    fw::Owned<TQXHeaderFooterQXData> FirstPageHeader;
    fw::Owned<TQXHeaderFooterQXData> FirstPageFooter;
    fw::Owned<TQXHeaderFooterQXData> EvenPagesHeader;
    fw::Owned<TQXHeaderFooterQXData> EvenPagesFooter;
    /// In the printable viewer's units: the header's top below the page's top edge, the footer's bottom
    /// above the page's bottom edge.
    TQXLength HeaderY = 10;
    TQXLength FooterY = 10;

    /// The slot of a kind; null for any other value.
    fw::Owned<TQXHeaderFooterQXData>* GetHeaderOrFooter(TQXHFType hfType, bool isHeader);
    /// Null when the page's kind has none.
    TQXHeaderFooterQXData* GetHeaderForPage(int pageNo);
    TQXHeaderFooterQXData* GetFooterForPage(int pageNo);

    void Prepare(fw::TPrinterDPI dpi, TQXFMXCanvas& qxCanvas) override;
    float GetPageWidth() override;
    float GetPageHeight() override;
    float GetPrintableAreaLeft(int pageNo) override;
    TCustomQXData* GetSourceQXDataForPrintingEx() override;
    void InitPrinterCanvas(fw::TCanvas*& canvas, void*& extraData) override;
    void DonePrinterCanvas(fw::TCanvas* canvas, void* extraData) override;
    void DoFormatting(int pageCompleted, TQXPrintingStep step) override;
    TQXMarkerList* GetMarkers(bool allowCreate) override;
    void DoPagePrepaint(
        TQXFMXCanvas& qxCanvas, int pageNo, bool printing, bool preview, bool correction, bool inRange) override;
    void DoPagePostpaint(
        TQXFMXCanvas& qxCanvas, int pageNo, bool printing, bool preview, bool correction, bool inRange) override;

private:
    void PrepareForVirtualPrinter();
    /// The graphic interface's data of the canvas that `InitPrinterCanvas` made.
    TQXCanvasExtraData FCanvasExtraData;
    /// The page and content rectangles that the page events receive.
    void PageRects(int pageNo, fw::TRectF& pageRect, fw::TRectF& printAreaRect);
    /// Draws a header or footer on page `pageNo` as its own page 1, with its sidenotes.
    void DrawHeaderFooter(TQXHeaderFooterQXData& hf, TQXFMXCanvas& qxCanvas, int pageNo, bool printing, bool preview,
        bool correction, float left);
};

} // namespace folian
