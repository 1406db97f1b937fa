/*
 * Writes a PDF document through Cairo, passing the bytes to a file, a stream or a callback by way
 * of one sink. Pages are drawn straight onto the PDF surface, or, once page pictures are asked
 * for, onto a recording that is replayed twice at the end of each page: into the document and into
 * a PNG image. Failures of the output and of the drawing are gathered in the sink, where the first
 * one is kept. `Finish` completes the document and throws if anything was noted; the destructor
 * finishes too, but silently.
 */
#include "framework/drawing/fwCanvas.h"

#include "framework/core/fwStream.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace fw {

/// Where a document goes, and why it could not be written there.
struct TPdfCanvas::TSink {
    std::function<void(std::span<const std::uint8_t>)> Write;
    std::unique_ptr<TFileStream> File; ///< The file that the canvas opened, closed by `Finish`.
    std::string Failure; ///< The first failure; empty while all is written.

    // Null stands for something thrown that is not a `std::exception`. A later failure is mostly a
    // consequence of the first and does not replace it.
    void Fail(const std::exception* e)
    {
        if (Failure.empty())
            Failure = e && *e->what() ? e->what() : "the output failed";
    }

    // Called by Cairo for each piece of output. An exception must not travel through Cairo's C
    // code, so it is kept as text and answered with an error status; after that no further piece
    // reaches `Write`.
    static cairo_status_t Callback(void* closure, const unsigned char* data, unsigned int length)
    {
        auto* self = static_cast<TSink*>(closure);
        if (!self->Failure.empty())
            return CAIRO_STATUS_WRITE_ERROR;
        try {
            self->Write({data, length});
            return CAIRO_STATUS_SUCCESS;
        } catch (const std::exception& e) {
            self->Fail(&e);
        } catch (...) {
            self->Fail(nullptr);
        }
        return CAIRO_STATUS_WRITE_ERROR;
    }
};

namespace {

/// A context that holds the only reference to the surface.
cairo_t* ContextFor(cairo_surface_t* surface)
{
    cairo_t* cr = cairo_create(surface);
    // The context took its own reference to the surface, so giving up this one leaves the surface
    // to live exactly as long as the context.
    cairo_surface_destroy(surface);
    return cr;
}

} // namespace

std::unique_ptr<TPdfCanvas::TSink> TPdfCanvas::FileSink(const std::string& fileName)
{
    auto sink = std::make_unique<TSink>();
    sink->File = std::make_unique<TFileStream>(fileName, fmCreate);
    // The plain pointer stays valid because the sink that holds this function also owns the file.
    sink->Write = [file = sink->File.get()](std::span<const std::uint8_t> piece) {
        file->WriteBuffer(piece.data(), std::int64_t(piece.size()));
    };
    return sink;
}

TPdfCanvas::TPdfCanvas(std::unique_ptr<TSink> sink, TSizeF pageSize, float pointsPerUnit)
    // A placeholder context until the sink that the document needs is in place.
    : TCanvas(ContextFor(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0)), pointsPerUnit, true)
    , FSink(std::move(sink))
    , FPageSize(pageSize)
{
    // Cairo keeps the sink's address for later calls, so the sink must stay in place until the
    // surface is finished. `FSurface` is a reference apart from the context's and is released by
    // the destructor.
    FSurface = cairo_pdf_surface_create_for_stream(&TSink::Callback, FSink.get(), pageSize.Width, pageSize.Height);
    Retarget(cairo_create(FSurface));
}

TPdfCanvas::TPdfCanvas(const std::string& fileName, TSizeF pageSize) : TPdfCanvas(FileSink(fileName), pageSize, 1) { }

TPdfCanvas::TPdfCanvas(std::function<void(std::span<const std::uint8_t>)> sink, TSizeF pageSize, float pointsPerUnit)
    : TPdfCanvas(std::make_unique<TSink>(TSink{std::move(sink)}), pageSize, pointsPerUnit)
{
}

// The stream is held by reference and has to outlive the finishing of the document, which still
// writes to it.
TPdfCanvas::TPdfCanvas(TStream& stream, TSizeF pageSize)
    : TPdfCanvas(
        [&stream](
            std::span<const std::uint8_t> piece) { stream.WriteBuffer(piece.data(), std::int64_t(piece.size())); },
        pageSize)
{
}

// An exception leaving a destructor would end the program, so a failure is dropped here; a caller
// who needs to know of it calls `Finish` first. The finishing has to happen in this body, because
// the sink is destroyed before the base class releases its context.
TPdfCanvas::~TPdfCanvas()
{
    if (!FFinished) {
        try {
            Finish();
        } catch (...) {
        }
    }
    cairo_surface_destroy(FSurface);
    if (FRecording)
        cairo_surface_destroy(FRecording);
}

namespace {

/// A recording of one page, bounded by the page: the PDF surface keeps what it takes from an unbounded
/// recording past its own end.
cairo_surface_t* CreatePageRecording(TSizeF pageSize)
{
    const cairo_rectangle_t extents{0, 0, pageSize.Width, pageSize.Height};
    return cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
}

/// Keeps the failure of a context that stopped drawing, so that finishing reports the document: what
/// came after the failure is missing from it.
void NoteContextFailure(cairo_t* cr, std::string& failure)
{
    const cairo_status_t status = cairo_status(cr);
    if (status != CAIRO_STATUS_SUCCESS && failure.empty())
        failure = std::string("drawing stopped: ") + cairo_status_to_string(status);
}

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

void TPdfCanvas::RecordPagePictures(float pixelsPerInch, TPagePictureSink sink)
{
    // The negated comparison also turns away a NaN. A second call changes nothing, as the
    // recording is already there.
    if (FFinished || FRecording || !(pixelsPerInch > 0))
        return;
    FPicturePixelsPerInch = pixelsPerInch;
    FPictureSink = std::move(sink);
    FRecording = CreatePageRecording(FPageSize);
    // Drawing goes to the recording from here on; what the page received earlier is not in its
    // picture.
    Retarget(cairo_create(FRecording));
}

// Replays the recording onto the PDF page, then onto an image. `showPage` is false for the last
// page, which `cairo_surface_finish` emits.
void TPdfCanvas::FlushRecordedPage(bool showPage)
{
    cairo_surface_flush(FRecording);
    cairo_t* pdf = cairo_create(FSurface);
    cairo_set_source_surface(pdf, FRecording, 0, 0);
    cairo_paint(pdf);
    if (showPage)
        cairo_show_page(pdf);
    cairo_destroy(pdf);

    // Page sizes are in points, 72 to the inch: at 144 pixels per inch the scale is 2, and a side
    // of 595 points becomes 1190 pixels. Parts of a pixel are rounded up so that the page's edge
    // is not lost.
    const double scale = double(FPicturePixelsPerInch) / 72;
    auto side = [&](float points) { return std::clamp(int(std::ceil(points * scale)), 1, MaxPictureSide); };
    cairo_surface_t* image
        = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side(FPageSize.Width), side(FPageSize.Height));
    cairo_t* cr = cairo_create(image);
    // The recording is transparent where nothing was drawn; the white stands for the paper.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, FRecording, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string png;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS)
        cairo_surface_write_to_png_stream(image, &AppendToString, &png);
    cairo_surface_destroy(image);
    // The number is passed before `NewPage` counts on. The picture is an empty string if the image
    // could not be created.
    if (FPictureSink)
        FPictureSink(FPageCount, std::move(png));
}

void TPdfCanvas::NewPage(std::optional<TSizeF> pageSize)
{
    if (FFinished)
        return;
    // The error status lives in the context, so it has to be read before `Retarget` replaces that
    // context below.
    NoteContextFailure(Context(), FSink->Failure);
    if (FRecording)
        FlushRecordedPage(true);
    else
        cairo_show_page(Context());
    // A new size applies to the page that begins now, so it is set after the old page was shown
    // and before anything is drawn on the next.
    if (pageSize) {
        FPageSize = *pageSize;
        cairo_pdf_surface_set_size(FSurface, FPageSize.Width, FPageSize.Height);
    }
    if (FRecording) {
        cairo_surface_t* done = FRecording;
        FRecording = CreatePageRecording(FPageSize);
        Retarget(cairo_create(FRecording));
        cairo_surface_destroy(done);
    }
    ++FPageCount;
}

void TPdfCanvas::Finish()
{
    if (FFinished)
        return;
    // Set before the work, so that neither a second call nor the destructor repeats it after a
    // failure. A second call therefore returns without throwing again.
    FFinished = true;
    NoteContextFailure(Context(), FSink->Failure);
    // The last page is shown by finishing the document, as without pictures.
    if (FRecording)
        FlushRecordedPage(false);
    MarkClosed();
    cairo_surface_finish(FSurface);
    // Cairo knows a failed write just as a write error; the sink's own text says more and takes
    // precedence.
    if (FSink->Failure.empty() && cairo_surface_status(FSurface) != CAIRO_STATUS_SUCCESS)
        FSink->Failure = cairo_status_to_string(cairo_surface_status(FSurface));
    // The file is closed after the surface is finished, since finishing still writes the end of
    // the document. Closing can fail as well, and that counts as a failure of the document.
    if (FSink->File) {
        try {
            FSink->File->Close();
        } catch (const std::exception& e) {
            FSink->Fail(&e);
        }
    }
    if (!FSink->Failure.empty())
        throw EWriteError("The PDF document could not be written: " + FSink->Failure);
}

} // namespace fw
