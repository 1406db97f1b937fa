#include "framework/drawing/fwCanvas.h"

#include "framework/core/fwStream.h"

#include <cairo-pdf.h>
#include <cairo.h>

namespace fw {

/// Where a document written to a sink goes, and the first failure of the sink.
struct TPdfCanvas::TSink {
    std::function<void(std::span<const std::uint8_t>)> Write;
    bool Failed = false;

    static cairo_status_t Callback(void* closure, const unsigned char* data, unsigned int length)
    {
        auto* self = static_cast<TSink*>(closure);
        if (self->Failed)
            return CAIRO_STATUS_WRITE_ERROR;
        try {
            self->Write({data, length});
            return CAIRO_STATUS_SUCCESS;
        } catch (...) {
            self->Failed = true;
            return CAIRO_STATUS_WRITE_ERROR;
        }
    }
};

namespace {

/// A context that holds the only reference to the surface.
cairo_t* ContextFor(cairo_surface_t* surface)
{
    cairo_t* cr = cairo_create(surface);
    cairo_surface_destroy(surface);
    return cr;
}

} // namespace

TPdfCanvas::TPdfCanvas(const std::string& fileName, TSizeF pageSize)
    : TCanvas(ContextFor(cairo_pdf_surface_create(fileName.c_str(), pageSize.Width, pageSize.Height)), 1, true)
    , FPageSize(pageSize)
{
    FSurface = cairo_surface_reference(cairo_get_target(Context()));
    if (cairo_surface_status(FSurface) != CAIRO_STATUS_SUCCESS) {
        FFinished = true;
        cairo_surface_destroy(FSurface);
        FSurface = nullptr;
        throw EFileError("Cannot create the file " + fileName);
    }
}

TPdfCanvas::TPdfCanvas(std::function<void(std::span<const std::uint8_t>)> sink, TSizeF pageSize)
    : TCanvas(ContextFor(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0)), 1, true)
    , FSink(std::make_unique<TSink>(TSink{std::move(sink)}))
    , FPageSize(pageSize)
{
    FSurface = cairo_pdf_surface_create_for_stream(&TSink::Callback, FSink.get(), pageSize.Width, pageSize.Height);
    Retarget(cairo_create(FSurface));
}

TPdfCanvas::TPdfCanvas(TStream& stream, TSizeF pageSize)
    : TPdfCanvas(
        [&stream](
            std::span<const std::uint8_t> piece) { stream.WriteBuffer(piece.data(), std::int64_t(piece.size())); },
        pageSize)
{
}

TPdfCanvas::~TPdfCanvas()
{
    if (!FFinished) {
        try {
            Finish();
        } catch (...) {
        }
    }
    cairo_surface_destroy(FSurface);
}

void TPdfCanvas::NewPage(std::optional<TSizeF> pageSize)
{
    if (FFinished)
        return;
    cairo_show_page(Context());
    if (pageSize) {
        FPageSize = *pageSize;
        cairo_pdf_surface_set_size(FSurface, FPageSize.Width, FPageSize.Height);
    }
    ++FPageCount;
}

void TPdfCanvas::Finish()
{
    if (FFinished)
        return;
    FFinished = true;
    MarkClosed();
    cairo_surface_finish(FSurface);
    const bool sinkFailed = FSink && FSink->Failed;
    if (sinkFailed || cairo_surface_status(FSurface) != CAIRO_STATUS_SUCCESS)
        throw EWriteError(std::string("The PDF document could not be written"));
}

} // namespace fw
