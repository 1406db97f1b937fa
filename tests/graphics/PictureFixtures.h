#pragma once

// Small pictures for the graphics tests.

#include "graphics/fmxQXGrInFM.h"
#include "graphics/fmxQXGraphicsFM.h"

#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"

#include <cstdint>
#include <span>
#include <string>

namespace folian::test {

/// A bitmap whose left half is red and right half blue.
inline fw::TBitmap TwoColourBitmap(int width = 8, int height = 6)
{
    fw::TBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, x < width / 2 ? 0xFFFF0000 : 0xFF0000FF);
    return bitmap;
}

inline std::string Encoded(const fw::TBitmap& bitmap, std::string_view format)
{
    return bitmap.SaveToBytes(format);
}

/// A 1 × 1 GIF (the codecs here read GIF but do not write it).
inline std::string TinyGif()
{
    static constexpr unsigned char bytes[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
        0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

inline std::span<const std::uint8_t> Bytes(std::string_view s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

/// A raster picture loaded from encoded bytes, its kind taken from them.
inline fw::Owned<TQXRasterGraphicFM> PictureFrom(std::string_view bytes)
{
    auto picture = fw::Make<TQXRasterGraphicFM>();
    fw::TByteViewStream stream(bytes);
    picture->LoadFromStream(stream, true);
    return picture;
}

inline std::string Written(const TQXGraphicFM& graphic, bool fallback)
{
    fw::TMemoryStream stream;
    graphic.SaveToStream(stream, fallback);
    return std::string(stream.View());
}

/// A transparent bitmap with a drawing episode of the framework graphic interface open on it.
struct TDrawingEpisode {
    explicit TDrawingEpisode(int width, int height) : Bitmap(width, height)
    {
        Canvas = GI->InitDrawing(&Bitmap.Canvas(), false);
    }
    ~TDrawingEpisode() { Done(); }
    /// Ends the episode so that the pixels can be read.
    fw::TBitmap& Done()
    {
        if (Canvas)
            GI->DoneDrawing(std::move(Canvas), false);
        return Bitmap;
    }

    fw::TBitmap Bitmap;
    fw::Owned<TQXFMXGraphicInterface> GI = fw::Make<TQXFMXGraphicInterface>();
    fw::Owned<TQXFMXCanvas> Canvas;
};

} // namespace folian::test
