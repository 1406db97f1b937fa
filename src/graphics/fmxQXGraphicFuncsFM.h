#pragma once

// Free routines of the graphics layer: loading framework bitmaps, filling them, and the identifiers of
// character sets.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwGeometry.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace fw {
class TBitmap;
} // namespace fw

namespace folian {

// Loading framework bitmaps

/// A bitmap decoded from the rest of the stream; null, with the position restored, when it cannot be.
std::unique_ptr<fw::TBitmap> QXLoadGraphicFromStream(fw::TStream& stream);
/// A bitmap decoded from the file; null when the data cannot be decoded. Raises EFileError when the file
/// cannot be opened.
std::unique_ptr<fw::TBitmap> QXLoadGraphicFromFile(const std::filesystem::path& fileName);

// Bitmaps

/// Sets every pixel of the bitmap to `color` (straight alpha). Bitmaps are always 32-bit BGRA.
void QXSetColorToBitmap(fw::TBitmap& bitmap, fw::TAlphaColor color);
/// Makes every pixel fully transparent.
void QXMakeBitmapTransparent(fw::TBitmap& bitmap);

// Character sets

/// The identifier of a character-set number ("RUSSIAN_CHARSET" for 204); false when it has none.
bool CharsetToIdent(std::int32_t charset, std::string& ident);
/// The number of a character-set identifier (exact match); false when the identifier is not known.
bool IdentToCharset(std::string_view ident, std::int32_t& charset);

} // namespace folian
