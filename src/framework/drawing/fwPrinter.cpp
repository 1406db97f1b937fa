/*
 * Keeps paper, orientation and resolution as settings that are fixed while a job runs, and works
 * out page pixels from them on request. `BeginDoc` makes a canvas whose PDF bytes gather in
 * `FBuffer`; the canvas pointer itself marks a running job, so resetting it ends one. `NewPage`
 * continues on that canvas, `EndDoc` moves the gathered bytes and pictures into a job for
 * `Deliver`, and `Abort` discards them.
 */
#include "framework/drawing/fwPrinter.h"

#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwCanvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace fw {

namespace {

constexpr float PointsPerInch = 72;
/// A side of paper beyond this many points (about 14 m) is taken as a mistake and clamped.
constexpr float MaxPaperSide = 40000;

float SaneSide(float points)
{
    // NaN needs this test, as it compares false with everything; NaN, infinities and sides below 1
    // all become 1 point.
    if (!std::isfinite(points) || points < 1)
        return 1;
    return std::min(points, MaxPaperSide);
}

} // namespace

TPrinter::TPrinter(TSizeF paperSize, std::vector<TPrinterDPI> resolutions, bool deviceCopies)
    : FPaper{SaneSide(paperSize.Width), SaneSide(paperSize.Height)}
    , FResolutions(std::move(resolutions))
    , FDeviceCopies(deviceCopies)
{
    // Both values are divisors later, so neither may be zero. Indexes count the resolutions that
    // remain.
    std::erase_if(FResolutions, [](const TPrinterDPI& dpi) { return dpi.X <= 0 || dpi.Y <= 0; });
}

TPrinter::~TPrinter() = default;

TSizeF TPrinter::PaperSize() const
{
    // `FPaper` stays as it was set and the sides swap only on reading, so changing the orientation
    // back and forth loses nothing.
    return FOrientation == poLandscape ? TSizeF{FPaper.Height, FPaper.Width} : FPaper;
}

void TPrinter::SetPaperSize(TSizeF points)
{
    if (Printing())
        throw EPrinter("The paper cannot change while a job is printing");
    FPaper = {SaneSide(points.Width), SaneSide(points.Height)};
}

void TPrinter::SetOrientation(TPrinterOrientation value)
{
    if (Printing())
        throw EPrinter("The orientation cannot change while a job is printing");
    FOrientation = value;
}

int TPrinter::PageWidth() const
{
    // For example, 595 points at 300 pixels per inch give 595 * 300 / 72, about 2479 pixels.
    return std::max(1, Round(PaperSize().Width * float(ActiveDPI().X) / PointsPerInch));
}

int TPrinter::PageHeight() const
{
    return std::max(1, Round(PaperSize().Height * float(ActiveDPI().Y) / PointsPerInch));
}

TPrinterDPI TPrinter::DPI(int index) const
{
    if (index < 0 || index >= DPICount())
        throw EPrinter("The printer offers no resolution at that index");
    return FResolutions[std::size_t(index)];
}

void TPrinter::SetActiveDPIIndex(int index)
{
    if (index < -1 || index >= DPICount())
        throw EPrinter("The printer offers no resolution at that index");
    if (Printing())
        throw EPrinter("The resolution cannot change while a job is printing");
    FActiveDPI = index;
}

TPrinterDPI TPrinter::ActiveDPI() const
{
    if (FActiveDPI < 0)
        return {int(PointsPerInch), int(PointsPerInch)};
    return FResolutions[std::size_t(FActiveDPI)];
}

bool TPrinter::SelectDPI(int x, int y)
{
    auto it = std::ranges::find(FResolutions, TPrinterDPI{x, y});
    if (it == FResolutions.end())
        return false;
    // Goes through the setter, so an offered resolution still raises `EPrinter` during a job.
    SetActiveDPIIndex(int(it - FResolutions.begin()));
    return true;
}

void TPrinter::SetCopies(int value)
{
    FCopies = std::max(1, value);
}

TSizeF TPrinter::PagePoints() const
{
    return PaperSize();
}

void TPrinter::BeginDoc()
{
    if (Printing())
        throw EPrinter("A print job is already running");
    FBuffer.clear();
    FPageNumber = 1;
    // Device pixels to points: the canvas draws in the pixels that documents are formatted for.
    const float pointsPerPixel = PointsPerInch / float(ActiveDPI().X);
    FCanvas = std::make_unique<TPdfCanvas>(
        [this](std::span<const std::uint8_t> piece) { FBuffer.append(piece.begin(), piece.end()); }, PagePoints(),
        pointsPerPixel);
    FPagePictures.clear();
    if (PagePicturesPerInch > 0)
        FCanvas->RecordPagePictures(
            PagePicturesPerInch, [this](int, std::string png) { FPagePictures.push_back(std::move(png)); });
    OpenPageTransform();
}

void TPrinter::OpenPageTransform()
{
    // A resolution that differs between x and y draws in x pixels across and y pixels down.
    const TPrinterDPI dpi = ActiveDPI();
    // The canvas scale comes from X alone. At 600 x 300 this doubles y: 300 pixels down become
    // 600, at 0.12 points each 72 points, one inch.
    if (dpi.X != dpi.Y)
        FCanvas->SetMatrix(TMatrix::Scaling(1, float(dpi.X) / float(dpi.Y)));
}

void TPrinter::NewPage()
{
    if (!Printing())
        throw EPrinter("There is no print job to add a page to");
    FCanvas->NewPage();
    ++FPageNumber;
    OpenPageTransform();
}

void TPrinter::EndDoc()
{
    if (!Printing())
        throw EPrinter("There is no print job to end");
    TPrintJob job;
    job.Title = Title;
    job.Copies = FCopies;
    job.PageCount = FPageNumber;
    try {
        // The bytes are taken only after this call, since finishing may still write to `FBuffer`.
        // If it throws, the job is closed and nothing is delivered.
        FCanvas->Finish();
    } catch (...) {
        FCanvas.reset();
        FBuffer.clear();
        throw;
    }
    FCanvas.reset();
    job.Pdf = std::move(FBuffer);
    FBuffer.clear();
    job.PagePictures = std::move(FPagePictures);
    FPagePictures.clear();
    // Comes last, when the printer has no job left, so a failure here leaves nothing to undo.
    Deliver(std::move(job));
}

void TPrinter::Abort()
{
    FCanvas.reset();
    FBuffer.clear();
    FPagePictures.clear();
}

TCanvas& TPrinter::Canvas()
{
    if (FCanvas)
        return *FCanvas;
    return MeasuringCanvas();
}

} // namespace fw
