/*
 * Connects a source document to its paged copy: it takes over the source's items and look, lays
 * them out for a printer or virtual printer, and keeps the page settings. AssignSource comes
 * first, then FormatPages, which settles the resolution and hands it to RunFormatting; that lays
 * out pages and notes and marks the result ready. Most settings are not stored in the component
 * but in its viewer or print data, which the accessors reach by unchecked casts. A stamp taken at
 * the end of layout later tells whether the source's items still match the pages.
 */
#include "printing/fmxQXPP.h"

#include "document/fmxQXDocParams.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStr.h"
#include "framework/controls/fwHost.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/drawing/fwPrinter.h"
#include "framework/streaming/fwProperties.h"
#include "graphics/fmxQXGrIn.h"
#include "printing/fmxPtQXData.Main.h"
#include "printing/fmxPtQXData.Rect.h"
#include "printing/fmxPtblQX.h"
#include "style/fmxQXStyle.Infos.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolianQXData.h"

#include <cmath>

namespace folian {

namespace {

// The variable exists for its initialiser, which registers the class with the framework during
// static initialisation.
const bool registered = [] {
    fw::RegisterClass<TQXPrint>();
    return true;
}();

// FormattingID runs from 0 to 9999 and then starts again.
constexpr int FormattingIDCycle = 10000;
/// Beyond these a page cannot be laid out in bounded time and memory: such a run formats nothing.
constexpr int MaxPixelsPerInch = 10000;
// Applies to width and height separately; a side of exactly this size is still accepted.
constexpr float MaxPageSide = 1000000;

} // namespace

// ---- The virtual printer and the resolution asked of a printer ----

void TQXVirtualPrinterProperties::Publish(fw::Properties<TQXVirtualPrinterProperties>& table)
{
    table.Add("Active", &TQXVirtualPrinterProperties::Active).Default(false);
    table.Add("PageWidth", &TQXVirtualPrinterProperties::PageWidth).Default(794);
    table.Add("PageHeight", &TQXVirtualPrinterProperties::PageHeight).Default(1123);
    table.Add("PixelsPerInch", &TQXVirtualPrinterProperties::PixelsPerInch).Default(0);
}

void TQXVirtualPrinterProperties::Assign(const fw::TPersistent* source)
{
    // Only an object of this class or a descendant has these fields, so the cast is made after the
    // check. Any other source is passed to the base class.
    if (source && source->InheritsFrom(TQXVirtualPrinterProperties::StaticClass())) {
        auto& other = static_cast<const TQXVirtualPrinterProperties&>(*source);
        Active = other.Active;
        PageWidth = other.PageWidth;
        PageHeight = other.PageHeight;
        PixelsPerInch = other.PixelsPerInch;
        return;
    }
    TPersistent::Assign(source);
}

void TQXPrinterDPI::Publish(fw::Properties<TQXPrinterDPI>& table)
{
    table.Add("X", &TQXPrinterDPI::X).Default(600);
    table.Add("Y", &TQXPrinterDPI::Y).Default(600);
}

void TQXPrinterDPI::Assign(const fw::TPersistent* source)
{
    // The same rule as for the virtual printer's settings: a matching source is copied field by
    // field, anything else goes to the base.
    if (source && source->InheritsFrom(TQXPrinterDPI::StaticClass())) {
        auto& other = static_cast<const TQXPrinterDPI&>(*source);
        X = other.X;
        Y = other.Y;
        return;
    }
    TPersistent::Assign(source);
}

// ---- The component ----

TQXPrint::TQXPrint(fw::TComponent* owner)
    : TCustomQXPrint(owner)
    , FVirtualPrinter(fw::Make<TQXVirtualPrinterProperties>())
    , FBestDPI(fw::Make<TQXPrinterDPI>())
{
}

TQXPrint::~TQXPrint() = default;

// The base sets itself up first. The unit is set before the margins, so the 20 on each side means
// millimetres.
void TQXPrint::Init()
{
    TCustomQXPrint::Init();
    SetUnits(qxuMillimeters);
    Margins().SetAll(20);
}

// Properties with a getter and setter pair keep their value in the viewer or the print data; the
// others are bound directly to what the component holds.
void TQXPrint::Publish(fw::Properties<TQXPrint>& table)
{
    table.Add("Margins", &TQXPrint::Margins);
    table.Add("FooterY", &TQXPrint::FooterY, &TQXPrint::SetFooterY).Type("TQXLength").Default(0.0);
    table.Add("HeaderY", &TQXPrint::HeaderY, &TQXPrint::SetHeaderY).Type("TQXLength").Default(0.0);
    table.Add("Units", &TQXPrint::Units, &TQXPrint::SetUnits).Default(qxuMillimeters);
    table.Add("ClipMargins", &TQXPrint::ClipMargins).Default(false);
    table.Add("MirrorMargins", &TQXPrint::MirrorMargins, &TQXPrint::SetMirrorMargins).Default(false);
    table.Add("FacingPages", &TQXPrint::FacingPages, &TQXPrint::SetFacingPages).Default(false);
    table.Add("TitlePage", &TQXPrint::TitlePage, &TQXPrint::SetTitlePage).Default(false);
    table.Add("FixMarginsMode", &TQXPrint::FixMarginsMode).Default(qxfmmAutoCorrect);
    table.Add("VirtualPrinter", &TQXPrint::FVirtualPrinter);
    table.Add("BestDPI", &TQXPrint::FBestDPI);
}

// Viewer() casts without a check and relies on this exact class being created here.
fw::Owned<TCustomPrintableQX> TQXPrint::CreateFolian()
{
    return fw::Make<TPrintableQX>(this);
}

TPrintableQX& TQXPrint::Viewer() const
{
    return static_cast<TPrintableQX&>(*qx);
}

// The cast needs the viewer's main document to be a TPrintableQXData.
TPrintableQXData& TQXPrint::PrintData() const
{
    return static_cast<TPrintableQXData&>(MainData());
}

TCustomFolian* TQXPrint::GetSourceFolian()
{
    return FPrintMe.Get();
}

// True only while the source exists and its items still carry the stamp saved by the last
// completed layout. A change of items since then, or a source that has gone, gives false.
bool TQXPrint::SourceIntact()
{
    TCustomFolian* source = FPrintMe.Get();
    return source && source->QXData() && source->QXData()->ItemsStamp() == FPrintMeStamp;
}

void TQXPrint::AssignSource(TCustomFolian* printMe)
{
    // Checked before anything is changed, so a source without a style leaves the current
    // assignment in place.
    if (printMe && !printMe->Style())
        throw EFolianError(errStyleIsNotAssigned);
    FPrintMe = printMe;
    TPrintableQX& viewer = Viewer();
    TPrintableQXData& data = PrintData();
    if (!printMe) {
        // The pages and notes laid out name the items of the source that goes.
        Clear();
        // Sharing ends only after Clear has dropped the layout, as the pages must not outlive the
        // items they refer to.
        data.ShareItemsFrom(nullptr);
        return;
    }
    // The source's own resolution becomes the basis for every later conversion between units and
    // pixels in this component.
    FPrintMePixelsPerInch = printMe->Style()->UnitsPixelsPerInch();
    FUnitsPixelsPerInch = FPrintMePixelsPerInch;
    data.ShareItemsFrom(printMe->QXData());
    viewer.SetStyleLookup(printMe->StyleLookup());

    // The setters below would otherwise act on a half-assigned document. The guard removes the
    // flag again even if one of them throws.
    data.State.Include(qxstSkipFormatting);
    fw::ScopeGuard leave([&] { data.State.Exclude(qxstSkipFormatting); });
    viewer.LeftMargin = printMe->LeftMargin;
    viewer.RightMargin = printMe->RightMargin;
    // The source's top and bottom margins go to the print data instead, while the viewer's own are
    // set to zero. Left and right margins stay with the viewer.
    viewer.TopMargin = 0;
    viewer.BottomMargin = 0;
    data.FTopMarginPix = printMe->TopMargin;
    data.FBottomMarginPix = printMe->BottomMargin;
    viewer.SetStyle(printMe->Style());
    viewer.SetBackgroundPicture(printMe->BackgroundPicture());
    // The source may have no background properties, and the setter takes a reference, so null is
    // tested first.
    if (printMe->BackgroundProperties())
        viewer.SetBackgroundProperties(*printMe->BackgroundProperties());
    viewer.SetColor(printMe->Color());
    viewer.SetBiDiMode(printMe->BiDiMode());
    viewer.SetDocObjects(printMe->DocObjectsIfMade());
}

void TQXPrint::AssignDocParameters(const TQXDocParameters& docParameters)
{
    // Values are converted from the document's unit to the component's, which stays as it is. The
    // conversion uses the resolution taken over in AssignSource, so assign the source before the
    // parameters.
    auto convert
        = [&](TQXLength value) { return QX_UnitsToUnits(value, docParameters.Units, Units(), FUnitsPixelsPerInch); };
    TQXUnitsRect& margins = Margins();
    margins.Left = convert(docParameters.LeftMargin);
    margins.Right = convert(docParameters.RightMargin);
    margins.Top = convert(docParameters.TopMargin);
    margins.Bottom = convert(docParameters.BottomMargin);
    SetHeaderY(convert(docParameters.HeaderY));
    SetFooterY(convert(docParameters.FooterY));
    SetMirrorMargins(docParameters.MirrorMargins);
    SetFacingPages(docParameters.FacingPages);
    SetTitlePage(docParameters.TitlePage);
}

void AssignDocPaper(fw::TPrinter& printer, const TQXDocParameters& docParameters)
{
    // Written as a negated comparison so that a NaN is turned away together with zero and negative
    // sizes. The printer then keeps its paper.
    if (!(docParameters.PageWidth > 0) || !(docParameters.PageHeight > 0))
        return;
    // A point is 1/72 inch. With 25.4 units to the inch, a width of 210 becomes about 595.3
    // points.
    const double pointsPerUnit = 72.0 / docParameters.UnitsPerInch(docParameters.Units);
    const fw::TSizeF page{static_cast<float>(docParameters.PageWidth * pointsPerUnit),
        static_cast<float>(docParameters.PageHeight * pointsPerUnit)};
    // The document gives the page as it lies; the printer keeps the sheet upright and turns it by its orientation.
    printer.SetOrientation(docParameters.Orientation);
    // A landscape page of 842 by 595 points is therefore set as a sheet of 595 by 842.
    printer.SetPaperSize(docParameters.Orientation == fw::poLandscape ? fw::TSizeF{page.Height, page.Width} : page);
}

void TQXPrint::SetHeader(TCustomQXFormattedData* qxData, TQXHFType headerType)
{
    // The slot belongs to the print data; a type that has none is ignored.
    auto* slot = PrintData().GetHeaderOrFooter(headerType, true);
    if (!slot)
        return;
    // The old header is destroyed before the new one is built. Passing null thus simply removes
    // the header.
    slot->reset();
    if (!qxData)
        return;
    *slot = fw::Make<TQXHeaderFooterQXData>(qx, qxData, &MainData());
    (*slot)->FLeftMargin = qxData->GetLeftMargin();
    (*slot)->FRightMargin = qxData->GetRightMargin();
}

void TQXPrint::SetFooter(TCustomQXFormattedData* qxData, TQXHFType footerType)
{
    // Works as SetHeader does, with false selecting the footer slot.
    auto* slot = PrintData().GetHeaderOrFooter(footerType, false);
    if (!slot)
        return;
    slot->reset();
    if (!qxData)
        return;
    *slot = fw::Make<TQXHeaderFooterQXData>(qx, qxData, &MainData());
    (*slot)->FLeftMargin = qxData->GetLeftMargin();
    (*slot)->FRightMargin = qxData->GetRightMargin();
}

// Drops only the sidenotes laid out for the headers and footers of all three kinds. The header and
// footer documents stay, which lets FormatPages call this before each run.
void TQXPrint::ClearHeaderFooter()
{
    TPrintableQXData& data = PrintData();
    for (bool isHeader : {true, false})
        for (TQXHFType kind : {qxhftNormal, qxhftFirstPage, qxhftEvenPages})
            if (auto* slot = data.GetHeaderOrFooter(kind, isHeader); slot && *slot)
                (*slot)->Sidenotes.reset();
}

void TQXPrint::Clear()
{
    // The base clears its pages first, and the source is forgotten last. Headers and footers
    // remain set.
    TCustomQXPrint::Clear();
    ClearHeaderFooter();
    FPrintMe = nullptr;
}

void TQXPrint::ConvertToUnits(TQXUnits aUnits)
{
    if (aUnits == Units())
        return;
    // Every stored length is converted while Units() still gives the old unit; SetUnits comes last
    // for that reason.
    Margins().ConvertToUnits(Units(), aUnits, FUnitsPixelsPerInch);
    TPrintableQXData& data = PrintData();
    data.HeaderY = QX_UnitsToUnits(data.HeaderY, Units(), aUnits, FUnitsPixelsPerInch);
    data.FooterY = QX_UnitsToUnits(data.FooterY, Units(), aUnits, FUnitsPixelsPerInch);
    SetUnits(aUnits);
}

namespace {

// Adds the document's offset to its position for the top left corner. With Top 10, DY 5 and a
// height of 40 the rectangle runs from 15 to 55. No document gives an empty rectangle.
fw::TRectF BoundsOf(const TQXHeaderFooterQXData* hf)
{
    if (!hf)
        return {};
    auto& doc = const_cast<TQXHeaderFooterQXData&>(*hf);
    const float left = doc.Left + doc.DX;
    const float top = doc.Top + doc.DY;
    return {left, top, left + doc.Width, top + doc.DocumentHeight};
}

} // namespace

fw::TRectF TQXPrint::GetHeaderRect(int pageNo) const
{
    // Without data.Header the answer is empty for every page; otherwise the header is the one
    // chosen for the given page.
    TPrintableQXData& data = PrintData();
    if (!data.Header)
        return {};
    return BoundsOf(data.GetHeaderForPage(pageNo));
}

fw::TRectF TQXPrint::GetFooterRect(int pageNo) const
{
    // Follows the same rule as the header, looking at data.Footer.
    TPrintableQXData& data = PrintData();
    if (!data.Footer)
        return {};
    return BoundsOf(data.GetFooterForPage(pageNo));
}

// ---- Formatting ----

fw::TPrinter* TQXPrint::GetPrinter()
{
    // Reaching the printer can throw, for instance when there is none. That becomes a null here,
    // which callers test for.
    try {
        return &fw::Printer();
    } catch (...) {
        return nullptr;
    }
}

void TQXPrint::AdjustPrinterDPI()
{
    fw::TPrinter* printer = GetPrinter();
    // A resolution already selected is respected. If there is none, BestDPI is tried when both its
    // values are positive, and the printer's first resolution is taken if that fails.
    if (!printer || printer->ActiveDPIIndex() >= 0 || printer->DPICount() <= 0)
        return;
    if (FBestDPI->X > 0 && FBestDPI->Y > 0 && printer->SelectDPI(FBestDPI->X, FBestDPI->Y))
        return;
    printer->SetActiveDPIIndex(0);
}

int TQXPrint::FormatPages(TQXDisplayOptions /*printOptions*/)
{
    // The source gets its notification before any of its content is laid out.
    if (TCustomFolian* source = FPrintMe.Get())
        source->QXData()->DoBeforeSaving();
    FormattingID = (FormattingID + 1) % FormattingIDCycle;
    ClearHeaderFooter();

    fw::TPrinterDPI dpi;
    // A virtual printer needs no installed one, so this path never asks for it. Otherwise a
    // missing printer means 0 pages.
    if (FVirtualPrinter->Active) {
        dpi = {FVirtualPrinter->PixelsPerInch, FVirtualPrinter->PixelsPerInch};
    } else {
        fw::TPrinter* printer = GetPrinter();
        if (!printer)
            return 0;
        AdjustPrinterDPI();
        const fw::TPrinterDPI active = printer->ActiveDPI();
        // If the printer reports no active resolution, BestDPI stands in for it.
        dpi = active.X > 0 ? fw::TPrinterDPI{active.X, active.Y} : fw::TPrinterDPI{FBestDPI->X, FBestDPI->Y};
    }
    return RunFormatting(dpi);
}

int TQXPrint::RunFormatting(fw::TPrinterDPI dpi)
{
    // The pages name the note documents of the last run; without a source there is nothing to lay out.
    const int ppiX = FVirtualPrinter->Active ? FVirtualPrinter->GetActualPixelsPerInchX() : dpi.X;
    // With the virtual printer active its own values replace the argument on both axes.
    const int ppiY = FVirtualPrinter->Active ? FVirtualPrinter->GetActualPixelsPerInchY() : dpi.Y;
    const float pageWidth = PrintData().GetPageWidth();
    const float pageHeight = PrintData().GetPageHeight();
    // Checked before anything is allocated: resolution and page sides must be above zero and
    // within the limits set at the top.
    const bool sane = ppiX > 0 && ppiY > 0 && ppiX <= MaxPixelsPerInch && ppiY <= MaxPixelsPerInch && pageWidth > 0
        && pageHeight > 0 && pageWidth <= MaxPageSide && pageHeight <= MaxPageSide;
    // The note lists of the last run are freed here because no new run will replace them.
    if (!FPrintMe || !sane) {
        qx->FreeNotesLists();
        return 0;
    }
    // Without a canvas to measure on there can be no layout, so the result is 0.
    fw::Owned<TQXFMXCanvas> qxCanvas = Viewer().InitFormatPages(dpi);
    if (!qxCanvas)
        return 0;
    TPrintableQXData& data = PrintData();
    int result = 0;
    // Hands the formatting canvas back on every exit, including an exception during layout.
    fw::ScopeGuard done([&] { data.DoneCanvasForFormatting(std::move(qxCanvas)); });
    // The order matters: footnotes are prepared before the pages that must leave room for them and
    // completed after. Endnotes follow the last page, and what they return is added to the page
    // count. Sidenotes come once both are in place.
    PreformatFootnotes(*qxCanvas);
    result = Viewer().FormatPages(data.GetQXStyle()->GetGraphicInterface().MinLineWidth(qxCanvas.get()));
    PostformatFootnotes();
    result += FormatEndnotes(*qxCanvas);
    QXPrintFormatSidenotes(data, data, qxhftNormal, *qxCanvas);
    if (TQXEndnoteList* endnotes = qx->Endnotes())
        endnotes->PostFormat();
    Viewer().FinalizeFormatPages();
    // Set only when the whole run has succeeded. The stamp is what SourceIntact compares with, so
    // it must describe the items just laid out.
    FPrintMeStamp = FPrintMe->QXData()->ItemsStamp();
    Ready = true;
    return result;
}

// ---- Settings ----

TQXUnitsRect& TQXPrint::Margins() const
{
    // Gives a reference to the viewer's own margins, so a change through it takes effect there
    // directly.
    return *Viewer().FMargins;
}

void TQXPrint::SetMargins(const TQXUnitsRect& value)
{
    Margins().Assign(&value);
}

TQXLength TQXPrint::HeaderY() const
{
    return PrintData().HeaderY;
}

// Stored as given, in the current units; the layout picks it up at the next run.
void TQXPrint::SetHeaderY(TQXLength value)
{
    PrintData().HeaderY = value;
}

TQXLength TQXPrint::FooterY() const
{
    return PrintData().FooterY;
}

void TQXPrint::SetFooterY(TQXLength value)
{
    PrintData().FooterY = value;
}

TQXUnits TQXPrint::Units() const
{
    return Viewer().FUnits;
}

// Changes the unit but not the numbers: a margin of 20 stays 20 in the new unit. ConvertToUnits is
// the call that keeps the lengths.
void TQXPrint::SetUnits(TQXUnits value)
{
    Viewer().FUnits = value;
}

bool TQXPrint::MirrorMargins() const
{
    return Viewer().FMirrorMargins;
}

void TQXPrint::SetMirrorMargins(bool value)
{
    Viewer().FMirrorMargins = value;
}

bool TQXPrint::FacingPages() const
{
    return Viewer().FFacingPages;
}

void TQXPrint::SetFacingPages(bool value)
{
    Viewer().FFacingPages = value;
}

bool TQXPrint::TitlePage() const
{
    return Viewer().FTitlePage;
}

void TQXPrint::SetTitlePage(bool value)
{
    Viewer().FTitlePage = value;
}

// Rounds to whole millimetres, so reading a value and writing it back can change it: 12.7 mm reads
// as 13 and is then stored as 13 mm.
int TQXPrint::ToMM(TQXLength value) const
{
    return fw::Round(QX_UnitsToUnits(value, Units(), qxuMillimeters, FUnitsPixelsPerInch));
}

// The reverse of ToMM, without rounding, since the result is a length in the current units.
TQXLength TQXPrint::FromMM(int value) const
{
    return QX_UnitsToUnits(value, qxuMillimeters, Units(), FUnitsPixelsPerInch);
}

int TQXPrint::LeftMarginMM() const
{
    // The millimetre accessors from here on convert at each call and store nothing themselves, so
    // they stay right when the component uses another unit.
    return ToMM(Margins().Left);
}

void TQXPrint::SetLeftMarginMM(int value)
{
    Margins().Left = FromMM(value);
}

int TQXPrint::RightMarginMM() const
{
    return ToMM(Margins().Right);
}

void TQXPrint::SetRightMarginMM(int value)
{
    Margins().Right = FromMM(value);
}

int TQXPrint::TopMarginMM() const
{
    return ToMM(Margins().Top);
}

void TQXPrint::SetTopMarginMM(int value)
{
    Margins().Top = FromMM(value);
}

int TQXPrint::BottomMarginMM() const
{
    return ToMM(Margins().Bottom);
}

void TQXPrint::SetBottomMarginMM(int value)
{
    Margins().Bottom = FromMM(value);
}

int TQXPrint::HeaderYMM() const
{
    return ToMM(HeaderY());
}

void TQXPrint::SetHeaderYMM(int value)
{
    // Goes through the ordinary setter, so the header position is stored in the component's units
    // like any other.
    SetHeaderY(FromMM(value));
}

int TQXPrint::FooterYMM() const
{
    return ToMM(FooterY());
}

void TQXPrint::SetFooterYMM(int value)
{
    SetFooterY(FromMM(value));
}

bool TQXPrint::SavePDF(const TQXUnicodeString& fileName, PQXPDFMetadata pdfInfo)
{
    return DoSavePDF(fileName, -1, -1, pdfInfo);
}

} // namespace folian
