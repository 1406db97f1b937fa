#include "printing/fmxQXReport.h"

#include "document/fmxQXNote.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/streaming/fwProperties.h"
#include "graphics/fmxQXBack.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"

#include <memory>

namespace folian {

namespace {

// Forms and reports that hold a helper can be read.
const bool registered = [] {
    fw::RegisterClass<TQXReportHelper>();
    fw::RegisterClass<TReportFolian>();
    return true;
}();

/// Runs `body` in a drawing episode of `gi` on `canvas`, ended on every way out. Ending can raise, so it is
/// an explicit catch and rethrow, not a destructor.
template <class F> void WithDrawing(TQXGraphicInterface& gi, fw::TCanvas* canvas, F&& body)
{
    fw::Owned<TQXFMXCanvas> qxCanvas = gi.InitDrawing(canvas, false);
    if (!qxCanvas)
        throw EFolianError(u"No canvas to draw on");
    try {
        body(*qxCanvas);
    } catch (...) {
        gi.DoneDrawing(std::move(qxCanvas), false);
        throw;
    }
    gi.DoneDrawing(std::move(qxCanvas), false);
}

} // namespace

// ---- The paginated document ----

TReportQXData::TReportQXData(TCustomFolian* aFolian) : TCustomMainPtblQXData(aFolian) { }

TQXReportHelper& TReportQXData::Helper() const
{
    auto* helper = dynamic_cast<TQXReportHelper*>(PrintableViewer().QXPrint());
    if (!helper)
        throw EFolianError(u"The report document has no report helper");
    return *helper;
}

void TReportQXData::Reset()
{
    // The parts of a layout whose items changed since name cells that may be gone; `Init` replaces them.
    std::unique_ptr<TQXFootnoteRefList> noFootnotes;
    if (PrintableViewer().LaidOutSourcesIntact())
        for (int i = 0; i < DrawItems.Count(); ++i)
            if (auto* multi = dynamic_cast<TQXMultiDrawItemInfo*>(DrawItems[i])) {
                float released = 0;
                multi->ResetPages(noFootnotes, released, false);
            }
    if (Pages)
        Pages->Clear();
    Pagination = {};
    // The endnote pages follow the pages that go; pagination lays the endnotes out again. The footnote
    // documents stay: the new pages place them again.
    PrintableViewer().FEndnotes = nullptr;
}

void TReportQXData::StoreMargins()
{
    TCustomPrintableQX& viewer = PrintableViewer();
    FTopMarginPix = viewer.TopMargin;
    FBottomMarginPix = viewer.BottomMargin;
    viewer.TopMargin = 0;
    viewer.BottomMargin = 0;
}

void TReportQXData::RestoreMargins()
{
    TCustomPrintableQX& viewer = PrintableViewer();
    viewer.TopMargin = FTopMarginPix;
    viewer.BottomMargin = FBottomMarginPix;
}

void TReportQXData::Init(TQXFMXCanvas& qxCanvas, float pageWidth)
{
    FIsDestinationReady = false;
    Reset();
    TCustomPrintableQX& viewer = PrintableViewer();
    TQXStyle& style = *GetQXStyle();
    PrinterCanvas = style.GetGraphicInterface().GetCanvas(&qxCanvas);
    // The pages have no margins of their own: only the viewer's top and bottom margins are kept free.
    TmpMNormal.Left = 0;
    TmpMNormal.Top = 0;
    TmpMFirstPage = TmpMNormal;
    TmpMEvenPages = TmpMNormal;
    StoreMargins();
    try {
        const TQXReportHelper& helper = Helper();
        fw::TPrinterDPI dpi{96, 96};
        if (helper.TargetPixelsPerInchX() != 0 && helper.TargetPixelsPerInchY() != 0)
            dpi = {helper.TargetPixelsPerInchX(), helper.TargetPixelsPerInchY()};
        Prepare(dpi, qxCanvas);
        {
            State.Include(qxstSkipFormatting);
            fw::ScopeGuard leave([&] { State.Exclude(qxstSkipFormatting); });
            viewer.SetShowScrollBars(false);
            viewer.SetSize({pageWidth, pageWidth});
        }
        const TQXPixelLength textWidth = style.PixelsToStandardPixels(pageWidth, static_cast<float>(PrnSad.ppixDevice))
            - viewer.LeftMargin - viewer.RightMargin;
        viewer.MaxTextWidth = textWidth;
        viewer.MinTextWidth = textWidth;
        const float scale = PrinterCanvas ? PrinterCanvas->Scale() : 1;
        FMinLineWidth = scale > 1 ? 1 / scale : 1;
        static_cast<TReportFolian&>(viewer).FormatForPages(PrinterCanvas.Get());
    } catch (...) {
        RestoreMargins();
        throw;
    }
    RestoreMargins();
    FIsDestinationReady = true;
}

bool TReportQXData::Finished() const
{
    return DrawItems.IsEmpty() || Pagination.i >= DrawItems.Count();
}

bool TReportQXData::FormatNextPage(float maxHeight)
{
    if (Finished())
        return false;
    StoreMargins();
    try {
        Pagination.MaxHeight = maxHeight - (TmpTMPix + TmpBMPix);
        Pagination.FootnoteQXDataList = nullptr;
        TCustomMultiPagePtblQXData::FormatNextPage(Pagination, true, FMinLineWidth);
    } catch (...) {
        RestoreMargins();
        throw;
    }
    RestoreMargins();
    if (Finished() && (GetPrintFieldList(false) || QXGetFirstFootnoteInRootQXData(this, true)))
        PostFormat(1);
    return true;
}

void TReportQXData::GetSADForFormatting(TQXScreenAndDevice& sad)
{
    Inherited::GetSADForFormatting(sad);
    const TQXReportHelper& helper = Helper();
    if (helper.TargetPixelsPerInchX() > 0 && helper.TargetPixelsPerInchY() > 0) {
        PrnSad.ppixDevice = sad.ppixDevice = helper.TargetPixelsPerInchX();
        PrnSad.ppiyDevice = sad.ppiyDevice = helper.TargetPixelsPerInchY();
    }
}

float TReportQXData::GetContentHeightForPage(int /*pageNo*/)
{
    return CurHeight;
}

float TReportQXData::GetPageWidth()
{
    return PrintableViewer().ClientWidth();
}

// ---- The hidden viewer ----

TReportFolian::TReportFolian(fw::TComponent* owner) : TCustomPrintableQX(owner) { }

void TReportFolian::Init()
{
    Inherited::Init();
    Flags.Exclude(qxflShareContents);
    Flags.Include(qxflCanReUsePrintFormatting);
    Flags.Include(qxflCanUseCustomPPI);
    SetName(u"Folian");
    SetStyleLookup("");
    // A printable viewer keeps no margins above and below; the helper's keeps the viewer's, which become
    // space kept free on every page.
    TopMargin = 5;
    BottomMargin = 5;
    // Streamed as part of the helper, never on its own.
    Stored = false;
}

void TReportFolian::Publish(fw::Properties<TReportFolian>& table)
{
    using F = TReportFolian;
    // What a designer sets through the helper, with the viewer's defaults.
    table.Add("Color", &F::Color, &F::SetColor).Default(0);
    table.Add("BackgroundPicture", &F::BackgroundPicture);
    table.Add("BackgroundProperties", &F::BackgroundProperties);
    table.Add("BackgroundStyle", &F::BackgroundStyle, &F::SetBackgroundStyle).Stored(false);
    table.Add("BiDiMode", &F::BiDiMode, &F::SetBiDiMode).Default(qxbdUnspecified);
    table.Add("BottomMargin", &F::BottomMargin).Default(5);
    table.Add("Delimiters", &F::Delimiters, &F::SetDelimiters).Default(QXDefaultDelimiters);
    table.Add("LeftMargin", &F::LeftMargin).Default(5);
    table.Add("Options", &F::Options, &F::SetOptions)
        .Default({qxoAllowSelection, qxoScrollToEnd, qxoShowPageBreaks, qxoAutoCopyUnicodeText, qxoAutoCopyQXF,
            qxoAutoCopyImage, qxoAutoCopyRTF, qxoFormatInvalidate, qxoDblClickSelectsWord, qxoRClickDeselects,
            qxoShowGridLines, qxoFastFormatting, qxoDefaultSelectionFill});
    table.Add("RightMargin", &F::RightMargin).Default(5);
    table.Add("RTFOptions", &F::RTFOptions, &F::SetRTFOptions)
        .Default({qxrtfDuplicateUnicode, qxrtfSaveJpegAsJpeg, qxrtfSavePngAsPng});
    table.Add("RTFReadProperties", &F::PublishedRTFReadProperties);
    table.Add("QXFOptions", &F::QXFOptions, &F::SetQXFOptions)
        .Default({qxfoSavePicturesBody, qxfoSaveControlsBody, qxfoSaveBinary, qxfoSaveTextStyles, qxfoSaveParaStyles,
            qxfoSaveDocProperties, qxfoLoadDocProperties, qxfoSaveDocObjects, qxfoLoadDocObjects});
    table.Add("QXFParaStylesReadMode", &F::QXFParaStylesReadMode, &F::SetQXFParaStylesReadMode)
        .Default(qxf_sInsertMerge);
    table.Add("QXFTextStylesReadMode", &F::QXFTextStylesReadMode, &F::SetQXFTextStylesReadMode)
        .Default(qxf_sInsertMerge);
    table.Add("Style", &F::Style, &F::SetStyle);
    table.Add("TopMargin", &F::TopMargin).Default(5);
    // Read-only views of the size and place, which the helper sets.
    table.Add("Width", &F::PublishedWidth);
    table.Add("Height", &F::PublishedHeight);
    table.Add("Left", &F::PublishedLeft);
    table.Add("Top", &F::PublishedTop);
}

fw::ClassRef<TFolianQXData> TReportFolian::GetDataClass()
{
    return fw::ClassRef<TFolianQXData>::Of<TReportQXData>();
}

TReportQXData& TReportFolian::ReportData() const
{
    return static_cast<TReportQXData&>(MainData());
}

void TReportFolian::SetBiDiModeQX(TQXBiDiMode value)
{
    FBiDiMode = value;
}

void TReportFolian::Format()
{
    throw EFolianError(u"Do not call QXReportHelper.Folian.Format. Use QXReportHelper.Init");
}

void TReportFolian::FormatForPages(fw::TCanvas* canvas)
{
    Format_(false, true, canvas, false, true, false, false);
}

// ---- The helper ----

TQXReportHelper::TQXReportHelper(fw::TComponent* owner) : TCustomQXPrint(owner) { }

void TQXReportHelper::Init()
{
    Inherited::Init();
    SetColorMode(qxcmColor);
}

fw::Owned<TCustomPrintableQX> TQXReportHelper::CreateFolian()
{
    return fw::Make<TReportFolian>(this);
}

void TQXReportHelper::Publish(fw::Properties<TQXReportHelper>& table)
{
    using H = TQXReportHelper;
    table.Add("Folian", &H::Folian);
    table.Add("ColorMode", &H::ColorMode, &H::SetColorMode).Default(qxcmColor);
    table.Add("AllowTransparentDrawing", &H::AllowTransparentDrawing, &H::SetAllowTransparentDrawing).Default(false);
    table.Add("TargetPixelsPerInchX", &H::TargetPixelsPerInchX, &H::SetTargetPixelsPerInchX).Default(0);
    table.Add("TargetPixelsPerInchY", &H::TargetPixelsPerInchY, &H::SetTargetPixelsPerInchY).Default(0);
}

TReportFolian* TQXReportHelper::Folian() const
{
    return static_cast<TReportFolian*>(qx);
}

TReportQXData& TQXReportHelper::ReportData() const
{
    return Folian()->ReportData();
}

TQXStyle& TQXReportHelper::CheckedStyle() const
{
    TQXStyle* style = Folian()->Style();
    if (!style)
        throw EFolianError(u"The report helper's document has no style sheet");
    return *style;
}

void TQXReportHelper::Init(fw::TCanvas* canvas, float pageWidth)
{
    TQXStyle& style = CheckedStyle();
    Ready = false;
    WithDrawing(style.GetGraphicInterface(), canvas, [&](TQXFMXCanvas& qxCanvas) {
        Folian()->FreeNotesLists();
        FormattingID = FormattingID >= 9999 ? 0 : FormattingID + 1;
        ReportData().Init(qxCanvas, pageWidth);
        FLaidStamp = ReportData().ItemsStamp();
        PreformatFootnotes(qxCanvas);
    });
    // The preview asks `Ready`, which a print component's own run sets.
    Ready = ReportData().FIsDestinationReady;
}

bool TQXReportHelper::SourceIntact()
{
    return ReportData().ItemsStamp() == FLaidStamp;
}

bool TQXReportHelper::Finished() const
{
    return ReportData().Finished();
}

void TQXReportHelper::Reset()
{
    ReportData().Reset();
}

bool TQXReportHelper::FormatNextPage(float maxHeight)
{
    TReportQXData& data = ReportData();
    // Before `Init` there is no canvas to measure on; after the last page nothing is left, and the notes of
    // the finished layout stay as they are. A document edited since `Init` is not laid out from the old lines.
    if (!data.PrinterCanvas || data.Finished() || !Folian()->LaidOutSourcesIntact())
        return false;
    data.CurHeight = maxHeight;
    const bool placed = data.FormatNextPage(maxHeight);
    if (data.Finished())
        CompleteLayout();
    return placed;
}

void TQXReportHelper::CompleteLayout()
{
    TReportQXData& data = ReportData();
    WithDrawing(CheckedStyle().GetGraphicInterface(), data.PrinterCanvas.Get(), [&](TQXFMXCanvas& qxCanvas) {
        PostformatFootnotes();
        FormatEndnotes(qxCanvas);
    });
}

void TQXReportHelper::DoDrawPage(int pageNo, TQXFMXCanvas& qxCanvas, bool preview, float height)
{
    ReportData().CurHeight = height;
    Folian()->DrawPage(pageNo, qxCanvas, !preview, preview, PreviewCorrection());
}

void TQXReportHelper::DrawPage(int pageNo, fw::TCanvas* canvas, bool preview, float height)
{
    WithDrawing(CheckedStyle().GetGraphicInterface(), canvas,
        [&](TQXFMXCanvas& qxCanvas) { DoDrawPage(pageNo, qxCanvas, preview, height); });
}

void TQXReportHelper::DrawPageAt(
    float left, float top, int pageNo, fw::TCanvas* canvas, bool preview, float height, bool relativeToCurrentOrigin)
{
    TQXStyle* style = Folian()->Style();
    if (!style || !canvas)
        return;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    const fw::TMatrix matrix = canvas->Matrix();
    WithDrawing(gi, canvas, [&](TQXFMXCanvas& qxCanvas) {
        // A framework canvas keeps its origin in its matrix, onto which the window origin below is
        // composed: relative to that origin the page goes where asked; else that origin is taken off, so
        // that (left, top) are the canvas's own coordinates.
        if (!relativeToCurrentOrigin) {
            left -= matrix.m31;
            top -= matrix.m32;
        }
        fw::TPointF oldOrigin;
        gi.SetWindowOrgEx(&qxCanvas, -left, -top, &oldOrigin);
        gi.ApplyWindowViewportTransform(&qxCanvas);
        auto restore = [&] {
            gi.SetWindowOrgEx(&qxCanvas, oldOrigin.X, oldOrigin.Y, nullptr);
            gi.ApplyWindowViewportTransform(&qxCanvas);
            canvas->SetMatrix(matrix);
        };
        try {
            DoDrawPage(pageNo, qxCanvas, preview, height);
        } catch (...) {
            restore();
            throw;
        }
        restore();
    });
}

float TQXReportHelper::GetLastPageHeight() const
{
    const TReportQXData& data = ReportData();
    return EndAt + data.TmpTMPix + data.TmpBMPix;
}

int TQXReportHelper::GetDispPageNo(int pageNo)
{
    int number = Inherited::GetDispPageNo(pageNo);
    if (OnGetPageNumber)
        OnGetPageNumber(this, pageNo, number);
    return number;
}

void TQXReportHelper::UpdatePageNumbers()
{
    TReportQXData& data = ReportData();
    if (data.GetPrintFieldList(false))
        data.PostFormat(1);
}

bool TQXReportHelper::AllowTransparentDrawing() const
{
    return ReportData().FAllowTransparentDrawing;
}

void TQXReportHelper::SetAllowTransparentDrawing(bool value)
{
    ReportData().FAllowTransparentDrawing = value;
}

bool TQXReportHelper::SavePDF(const TQXUnicodeString& fileName, int pageWidth, int pageHeight, PQXPDFMetadata pdfInfo)
{
    return DoSavePDF(fileName, pageWidth, pageHeight, pdfInfo);
}

} // namespace folian
