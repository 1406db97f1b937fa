#pragma once

// A raster picture in memory, premultiplied ARGB32 in native byte order (a pixel is one
// std::uint32_t 0xAARRGGBB whose colour channels are already multiplied by alpha), as Cairo keeps it.
// Pictures are decoded and encoded by GdkPixbuf's codecs; which formats exist is asked of it.

#include "framework/core/fwEvent.h"
#include "framework/core/fwException.h"
#include "framework/core/fwString.h"
#include "framework/drawing/fwGeometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct _cairo_surface;

namespace fw {

class TCanvas;
class TStream;

/// A picture format that the installed codecs know.
struct TBitmapCodecInfo {
    std::string Name; ///< Short name, as "png", "jpeg", "gif", "bmp", "tiff", "ico".
    std::string Description;
    std::vector<std::string> Extensions; ///< Without the dot, lower case.
    std::vector<std::string> MimeTypes;
    bool CanRead = true;
    bool CanWrite = false;
};

/// A straight colour as a premultiplied pixel, and back (rounded to the nearest).
std::uint32_t PremultiplyColor(TAlphaColor color);
TAlphaColor UnpremultiplyColor(std::uint32_t pixel);

/// Every format the installed codecs read or write.
const std::vector<TBitmapCodecInfo>& BitmapCodecs();
/// The codec for a file extension ("png" or ".PNG"); null when there is none.
const TBitmapCodecInfo* FindBitmapCodec(std::string_view extensionOrName);

/// Raised when a picture cannot be decoded, is refused for its size, or cannot be encoded.
class EBitmapError : public Exception {
    using Exception::Exception;
};

class TBitmap {
public:
    /// Pictures that declare more pixels than this are refused before anything is decoded, unless a
    /// load names another limit. Default 128 million pixels (512 MB of pixels).
    static std::int64_t DefaultPixelLimit();
    static void SetDefaultPixelLimit(std::int64_t value);

    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap();
    /// Copies the pixels; the copy has a canvas of its own and no `OnChange` handler.
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    /// Takes the pixels, the canvas and the `OnChange` handler.
    TBitmap(TBitmap&& other) noexcept;
    /// Takes the pixels; this bitmap's canvas and handler stay, and `other` is left empty.
    TBitmap& operator=(TBitmap&& other) noexcept;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TSizeF Size() const { return {float(FWidth), float(FHeight)}; }
    bool IsEmpty() const { return FWidth == 0 || FHeight == 0; }
    /// Resizes to transparent pixels; 0 in either dimension frees the pixels. Negative sizes count as 0.
    /// A canvas of the bitmap stays valid and draws on the new pixels with a fresh state. When the new pixels
    /// cannot be made, `EBitmapError` is raised and the bitmap is left empty.
    void SetSize(int width, int height);
    /// Fills every pixel with the colour (straight alpha).
    void Clear(TAlphaColor color);

    // Pixel access. Rows are `Stride()` bytes apart. Reading waits for drawing to land; after writing
    // through `ScanLine` the canvas sees the new pixels.
    int Stride() const { return FStride; }
    std::uint32_t* ScanLine(int y);
    const std::uint32_t* ScanLine(int y) const;
    /// The pixel as a straight (not premultiplied) colour; 0 outside the bitmap.
    TAlphaColor Pixel(int x, int y) const;
    /// Sets one pixel from a straight colour; nothing outside the bitmap.
    void SetPixel(int x, int y, TAlphaColor color);
    /// True when both have the same size and pixels.
    bool SameAs(const TBitmap& other) const;
    /// Replaces a part of the pixels by a part of the source's, unblended; what falls outside either
    /// bitmap is left out.
    void CopyFromBitmap(const TBitmap& source, int sourceX, int sourceY, int width, int height, int destX, int destY);

    /// Raised when the picture changes: a new size, a load, a copy, a clear, the end of a scene of its
    /// canvas, and `Changed`. Pixels written through `ScanLine` or `SetPixel` raise it only by `Changed`.
    Event<void(TBitmap& sender)> OnChange;
    void Changed();

    /// The canvas that draws on this bitmap, one unit to a pixel.
    TCanvas& Canvas();

    // Codecs. Loading replaces the picture and returns the codec's name; on failure the bitmap is
    // left empty and `EBitmapError` is raised. `pixelLimit` 0 means `DefaultPixelLimit()`. An
    // animation gives its first frame; a file cut short gives what could be decoded.
    std::string LoadFromBytes(std::span<const std::uint8_t> data, std::int64_t pixelLimit = 0);
    /// Decodes at `width` x `height` pixels: a picture that can be drawn at any size (SVG) is drawn at it,
    /// others are scaled. With a side of 0 or below the picture keeps its own size.
    std::string LoadFromBytesAtSize(
        std::span<const std::uint8_t> data, int width, int height, std::int64_t pixelLimit = 0);
    std::string LoadFromFile(const std::string& fileName, std::int64_t pixelLimit = 0);
    /// Reads from the stream's position to its end, no further than the header when it refuses.
    std::string LoadFromStream(TStream& stream, std::int64_t pixelLimit = 0);
    /// Encodes in the named format ("png", "jpeg", ...). `quality` (0..100) goes to the codecs that
    /// take one (JPEG, WebP); empty leaves the codec's own default. An empty bitmap cannot be encoded.
    std::string SaveToBytes(std::string_view format, std::optional<int> quality = {}) const;
    /// Raises `EFileError` when the file cannot be created or closed, `EWriteError` when it cannot be written.
    void SaveToFile(const std::string& fileName, std::string_view format, std::optional<int> quality = {}) const;
    /// Writes at the stream's position; errors of the stream pass through.
    void SaveToStream(TStream& stream, std::string_view format, std::optional<int> quality = {}) const;
    /// Encodes in pieces handed to the sink as they are made; what the sink raises passes through.
    void Save(const std::function<void(std::span<const std::uint8_t>)>& sink, std::string_view format,
        std::optional<int> quality = {}) const;

    /// The Cairo image surface behind the pixels (internal to the drawing layer); 0 × 0 when empty.
    _cairo_surface* Surface() const;

private:
    /// Decodes what `read` hands over (it fills the buffer and returns how much, 0 at the end), at the size
    /// given when both sides are above 0.
    std::string Decode(const std::function<std::size_t(std::uint8_t*, std::size_t)>& read, std::int64_t pixelLimit,
        int width = 0, int height = 0);
    std::string DecodePixels(const std::function<std::size_t(std::uint8_t*, std::size_t)>& read,
        std::int64_t pixelLimit, int width, int height);
    void Allocate(int width, int height);
    /// Resizes without raising `OnChange`.
    void Reallocate(int width, int height);
    void Fill(std::uint32_t pixel);
    void Release();
    void Flush() const;
    void MarkDirty();

    int FWidth = 0;
    int FHeight = 0;
    int FStride = 0;
    _cairo_surface* FSurface = nullptr;
    std::unique_ptr<TCanvas> FCanvas;
};

} // namespace fw
