#pragma once

// Free routines of the graphics layer: loading framework bitmaps, two-colour ("3D") borders, filling
// bitmaps, colours and opacities in component streams, and the identifiers of character sets.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwGeometry.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace fw {
class TBitmap;
class TReader;
class TWriter;
} // namespace fw

namespace folian {

class TQXFMXCanvas;
class TQXGraphicInterface;

// Loading framework bitmaps

/// A bitmap decoded from the rest of the stream; null, with the position restored, when it cannot be.
std::unique_ptr<fw::TBitmap> QXLoadGraphicFromStream(fw::TStream& stream);
/// A bitmap decoded from the file; null when the data cannot be decoded. Raises EFileError when the file
/// cannot be opened.
std::unique_ptr<fw::TBitmap> QXLoadGraphicFromFile(const std::filesystem::path& fileName);

/// The module's "QX_BAD_PICTURE" resource: PNG bytes of the 24 × 24 picture that stands in for pictures
/// that cannot be read (a page with a red cross).
const TQXRawByteString& QXBadPictureResource();

// Two-colour borders

/// The sides of a rectangle that are drawn.
struct TQXBorderSides {
    bool Left = true;
    bool Top = true;
    bool Right = true;
    bool Bottom = true;
};

/// A border of `width` inside `r`: left and top in `color1`, right and bottom in `color2`, on the sides
/// that `visibleBorders` marks (all four for null). The corners are mitred.
void QXDraw3DBorderWithoutOverlappingCorners(TQXFMXCanvas* canvas, const fw::TRectF& r, fw::TAlphaColor color1,
    fw::TAlphaColor color2, float width, TQXGraphicInterface& graphicInterface, const TQXBorderSides* visibleBorders);
/// The same border made of bars: the left and top bars run over the corners they share with the others.
void QXDraw3DBorderWithOverlappingCorners(TQXFMXCanvas* canvas, const fw::TRectF& r, fw::TAlphaColor color1,
    fw::TAlphaColor color2, float width, TQXGraphicInterface& graphicInterface, const TQXBorderSides* visibleBorders);

// Bitmaps

/// Sets every pixel of the bitmap to `color` (straight alpha) and raises its `OnChange`. Bitmaps are always
/// 32-bit BGRA.
void QXSetColorToBitmap(fw::TBitmap& bitmap, fw::TAlphaColor color);
/// Makes every pixel fully transparent.
void QXMakeBitmapTransparent(fw::TBitmap& bitmap);

// Colours in component streams, in the desktop form: 24-bit BGR or an identifier, 0x1FFFFFFF for none

/// Writes the colour's desktop form, as an identifier when the framework has one for it.
void WriteQXColorAsColor(fw::TAlphaColor color, fw::TWriter& writer);
/// Reads a colour written by `WriteQXColorAsColor`; an unknown identifier reads as 0.
fw::TAlphaColor ReadQXColorAsColor(fw::TReader& reader);
/// Writes the colour's alpha byte as an integer.
void WriteQXColorOpacity(fw::TAlphaColor color, fw::TWriter& writer);
/// Reads an integer into the colour's alpha byte, keeping red, green and blue.
void ReadQXColorOpacity(fw::TAlphaColor& color, fw::TReader& reader);

// Character sets

/// The identifier of a character-set number ("RUSSIAN_CHARSET" for 204); false when it has none.
bool CharsetToIdent(std::int32_t charset, std::string& ident);
/// The number of a character-set identifier (exact match); false when the identifier is not known.
bool IdentToCharset(std::string_view ident, std::int32_t& charset);
/// The type name under which character-set properties are streamed as identifiers.
inline constexpr std::string_view QXFontCharsetTypeName = "TQXFontCharset";

/// Start-up of this unit: character-set properties are streamed as their identifiers from then on.
void QXInitializeGraphicFuncs();
void QXFinalizeGraphicFuncs();

} // namespace folian
