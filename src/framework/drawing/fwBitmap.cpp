/*
 * Keeps the pixels in a Cairo image surface that FSurface owns, with its width, height and stride
 * cached beside it. An empty bitmap still holds a 0 x 0 surface, so flushing and drawing have a
 * target. Direct pixel work goes through ScanLine, which flushes Cairo first; methods that change
 * a live bitmap's pixels then call MarkDirty. The canvas draws through a Cairo context bound to
 * one surface, so code that replaces FSurface must also retarget or move the canvas.
 */
#include "framework/drawing/fwBitmap.h"

#include "framework/drawing/fwCanvas.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace fw {

namespace {

std::int64_t GDefaultPixelLimit = 128LL * 1024 * 1024;

} // namespace

std::uint32_t PremultiplyColor(TAlphaColor c)
{
    const unsigned a = AlphaOf(c);
    // Adding 127 before the division rounds to the nearest: 201 at alpha 128 gives (25728 + 127) /
    // 255 = 101, where truncation would give 100.
    auto mul = [a](unsigned v) { return (v * a + 127) / 255; };
    return (a << 24) | (mul(RedOf(c)) << 16) | (mul(GreenOf(c)) << 8) | mul(BlueOf(c));
}

TAlphaColor UnpremultiplyColor(std::uint32_t p)
{
    const unsigned a = p >> 24;
    if (a == 0)
        return 0;
    // Half of alpha is added for rounding, so 101 at alpha 128 comes back as 201. The cap matters
    // for a channel larger than its alpha: 200 at alpha 100 works out as 510, which would wrap in
    // a byte.
    auto div = [a](unsigned v) { return std::min(255u, (v * 255 + a / 2) / a); };
    return MakeAlphaColor(std::uint8_t(a), std::uint8_t(div((p >> 16) & 0xFF)), std::uint8_t(div((p >> 8) & 0xFF)),
        std::uint8_t(div(p & 0xFF)));
}

std::int64_t TBitmap::DefaultPixelLimit()
{
    return GDefaultPixelLimit;
}

void TBitmap::SetDefaultPixelLimit(std::int64_t value)
{
    GDefaultPixelLimit = value > 0 ? value : 1;
}

TBitmap::TBitmap()
{
    Allocate(0, 0);
}

TBitmap::TBitmap(int width, int height)
{
    Allocate(width, height);
}

TBitmap::~TBitmap()
{
    FCanvas.reset();
    Release();
}

TBitmap::TBitmap(const TBitmap& other)
{
    Allocate(other.FWidth, other.FHeight);
    other.Flush();
    for (int y = 0; y < FHeight; ++y)
        std::memcpy(ScanLine(y), other.ScanLine(y), std::size_t(FWidth) * 4);
}

TBitmap& TBitmap::operator=(const TBitmap& other)
{
    if (this != &other) {
        // A failed copy throws before this bitmap is touched; a failure in Reallocate leaves it
        // empty instead.
        TBitmap copy(other);
        Reallocate(copy.FWidth, copy.FHeight);
        for (int y = 0; y < FHeight; ++y)
            std::memcpy(ScanLine(y), copy.ScanLine(y), std::size_t(FWidth) * 4);
        MarkDirty();
        Changed();
    }
    return *this;
}

TBitmap::TBitmap(TBitmap&& other) noexcept
    : OnChange(std::move(other.OnChange))
    , FWidth(other.FWidth)
    , FHeight(other.FHeight)
    , FStride(other.FStride)
    , FSurface(other.FSurface)
    , FCanvas(std::move(other.FCanvas))
{
    other.FSurface = nullptr;
    other.Allocate(0, 0);
    if (FCanvas)
        FCanvas->FBitmap = this;
}

TBitmap& TBitmap::operator=(TBitmap&& other) noexcept
{
    // The pixels change hands; each bitmap keeps its canvas, which goes on to draw on its new pixels.
    if (this != &other) {
        Release();
        FWidth = other.FWidth;
        FHeight = other.FHeight;
        FStride = other.FStride;
        FSurface = other.FSurface;
        other.FSurface = nullptr;
        other.Allocate(0, 0);
        if (FCanvas)
            FCanvas->Retarget(cairo_create(FSurface));
        // The other canvas is still bound to the surface that now belongs to this bitmap, and
        // would draw into it if it were not moved to the empty one.
        if (other.FCanvas)
            other.FCanvas->Retarget(cairo_create(other.FSurface));
        Changed();
    }
    return *this;
}

// Overwrites FSurface without releasing it, so the caller must have released or saved the old one.
// The members change only after Cairo reports success, and Reallocate relies on that when it
// recovers from a failure.
void TBitmap::Allocate(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == 0 || height == 0)
        width = height = 0;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw EBitmapError(
            "Not enough memory for a bitmap of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    }
    FSurface = surface;
    FWidth = width;
    FHeight = height;
    FStride = cairo_image_surface_get_stride(surface);
}

void TBitmap::Release()
{
    if (FSurface)
        cairo_surface_destroy(FSurface);
    FSurface = nullptr;
    FWidth = FHeight = FStride = 0;
}

void TBitmap::SetSize(int width, int height)
{
    Reallocate(width, height);
    Changed();
}

void TBitmap::Reallocate(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == 0 || height == 0)
        width = height = 0;
    if (width == FWidth && height == FHeight) {
        Fill(0);
        return;
    }
    // The old pixels are not kept, so they go before the new ones are made: a resize never holds both. The
    // canvas lets go of them first, since its context keeps the surface alive.
    cairo_surface_t* old = FSurface;
    FSurface = nullptr;
    Allocate(0, 0);
    if (FCanvas)
        FCanvas->Retarget(cairo_create(FSurface));
    cairo_surface_destroy(old);
    if (width == 0)
        return;
    old = FSurface;
    FSurface = nullptr;
    try {
        Allocate(width, height);
    } catch (...) {
        // The 0 x 0 surface made above goes back in; width and height are still 0 and the canvas
        // is still bound to it.
        FSurface = old;
        throw;
    }
    if (FCanvas)
        FCanvas->Retarget(cairo_create(FSurface));
    cairo_surface_destroy(old);
}

void TBitmap::Clear(TAlphaColor color)
{
    Fill(PremultiplyColor(color));
    Changed();
}

void TBitmap::Fill(std::uint32_t pixel)
{
    Flush();
    for (int y = 0; y < FHeight; ++y)
        std::fill_n(ScanLine(y), FWidth, pixel);
    MarkDirty();
}

void TBitmap::Changed()
{
    if (OnChange)
        OnChange(*this);
}

void TBitmap::CopyFromBitmap(
    const TBitmap& source, int sourceX, int sourceY, int width, int height, int destX, int destY)
{
    // Clip the source rectangle to both bitmaps, moving the destination along.
    auto clip = [](int& from, int& to, int& size, int limitFrom, int limitTo) {
        // With from -3, to 10, size 20 and limits 50 and 25, the starts become 0 and 13 with size
        // 17, and the limits then cut the size to min(17, 50, 12) = 12. A size of 0 or less means
        // nothing is left to copy.
        if (from < 0) {
            size += from;
            to -= from;
            from = 0;
        }
        if (to < 0) {
            size += to;
            from -= to;
            to = 0;
        }
        size = std::min({size, limitFrom - from, limitTo - to});
    };
    clip(sourceX, destX, width, source.FWidth, FWidth);
    clip(sourceY, destY, height, source.FHeight, FHeight);
    if (width <= 0 || height <= 0)
        return;
    // Rows through a copy when both are the same bitmap and the parts overlap.
    const TBitmap* from = &source;
    std::optional<TBitmap> copy;
    if (&source == this) {
        // Any copy within one bitmap takes this path, overlapping or not: memcpy forbids
        // overlapping ranges, and moving rows down would read rows already overwritten.
        copy.emplace(source);
        from = &*copy;
    }
    for (int y = 0; y < height; ++y)
        std::memcpy(ScanLine(destY + y) + destX, from->ScanLine(sourceY + y) + sourceX, std::size_t(width) * 4);
    MarkDirty();
    Changed();
}

void TBitmap::Flush() const
{
    cairo_surface_flush(FSurface);
}

void TBitmap::MarkDirty()
{
    cairo_surface_mark_dirty(FSurface);
}

std::uint32_t* TBitmap::ScanLine(int y)
{
    Flush();
    // The row is not checked, so y must lie within the height. Widening y first keeps large
    // offsets out of int: row 31999 at a stride of 128000 starts at byte 4095872000.
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(FSurface) + std::ptrdiff_t(y) * FStride);
}

const std::uint32_t* TBitmap::ScanLine(int y) const
{
    Flush();
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(FSurface) + std::ptrdiff_t(y) * FStride);
}

TAlphaColor TBitmap::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        return 0;
    return UnpremultiplyColor(ScanLine(y)[x]);
}

void TBitmap::SetPixel(int x, int y, TAlphaColor color)
{
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        return;
    ScanLine(y)[x] = PremultiplyColor(color);
    MarkDirty();
}

bool TBitmap::SameAs(const TBitmap& other) const
{
    if (FWidth != other.FWidth || FHeight != other.FHeight)
        return false;
    for (int y = 0; y < FHeight; ++y) {
        if (std::memcmp(ScanLine(y), other.ScanLine(y), std::size_t(FWidth) * 4) != 0)
            return false;
    }
    return true;
}

// The canvas is made on first use and then reused. The reference holds across resizes, but follows
// the pixels into a bitmap built by moving.
TCanvas& TBitmap::Canvas()
{
    if (!FCanvas) {
        FCanvas = TCanvas::ForBitmap(*this);
        FCanvas->FBitmap = this;
    }
    return *FCanvas;
}

_cairo_surface* TBitmap::Surface() const
{
    return FSurface;
}

} // namespace fw
