#pragma once

// The types that every unit of the suite uses: string kinds, views of caller-owned arrays, the record of the
// deferred message queue, a few small enumerations and the suite's exception.

#include "framework/core/fwEnum.h"
#include "framework/core/fwException.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwSet.h"
#include "framework/core/fwString.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fw {
class TControl;
}

namespace folian {

// String kinds

/// UTF-16 text with 1-based character positions: all document text, names and hints.
using TQXUnicodeString = fw::UnicodeString;
/// 8-bit text in the process's ANSI code page: native-format lines, RTF and other 8-bit output.
using TQXAnsiString = fw::AnsiString;
/// 8-bit data without a code page. A raw Unicode string holds UTF-16 code units as byte pairs, low byte first.
using TQXRawByteString = fw::RawByteString;

using TQXUnicodeChar = fw::WideChar;
using TQXAnsiChar = fw::AnsiChar;
using PPQXAnsiChar = TQXAnsiChar**;
using PPQXUnicodeChar = TQXUnicodeChar**;
using PCardinal = std::uint32_t*;

/// The tag of a document item; empty for none.
using TQXTag = TQXUnicodeString;

// Coordinates and array views

/// A coordinate, in pixels unless a member says otherwise.
using TQXCoord = float;
using PQXCoord = TQXCoord*;

/// Views of contiguous blocks that the caller allocated, of any length. The pointer kinds address the first
/// element; the span kinds carry the length with it.
using TQXIntegerArray = std::span<std::int32_t>;
using TQXUnsignedArray = std::span<std::uint32_t>;
using TQXBooleanArray = std::span<bool>;
using TQXWordArray = std::span<std::uint16_t>;
using TQXCoordArray = std::span<TQXCoord>;
using PQXIntegerArray = std::int32_t*;
using PQXUnsignedArray = std::uint32_t*;
using PQXBooleanArray = bool*;
using PQXWordArray = std::uint16_t*;
using PQXCoordArray = TQXCoord*;

/// A growable array of bytes.
using TQXDynByteArray = std::vector<std::uint8_t>;

/// Sets of 8-bit characters and of bytes; a character is tested by its byte value.
using TQXAnsiCharSet = std::bitset<256>;
using TQXSetOfAnsiChar = TQXAnsiCharSet;
using TQXByteSet = std::bitset<256>;

/// A class of controls.
using TControlClass = fw::ClassRef<fw::TControl>;

/// A font character-set number, 0 to 255.
using TQXFontCharset = std::uint8_t;
/// A length in pixels at 96 pixels per inch.
using TQXPixel96Length = std::int32_t;

// Records

/// A message of the deferred message queue, as its handlers receive it.
struct TQXMessage {
    std::uint32_t Msg = 0; ///< The message identifier.
    std::int64_t WParam = 0;
    std::int64_t LParam = 0; ///< By convention the address of an event object that the message owns.
    std::int64_t Result = 0; ///< Zero when posted.
};

#pragma pack(push, 1)
/// The 14-byte file header of a BMP file. Fields are little-endian, as on every platform the suite runs on.
struct TBitmapFileHeader {
    std::uint16_t bfType = 0;
    std::uint32_t bfSize = 0;
    std::uint16_t bfReserved1 = 0;
    std::uint16_t bfReserved2 = 0;
    std::uint32_t bfOffBits = 0;
};
#pragma pack(pop)
static_assert(sizeof(TBitmapFileHeader) == 14);
static_assert(offsetof(TBitmapFileHeader, bfSize) == 2 && offsetof(TBitmapFileHeader, bfOffBits) == 10);
using PBitmapFileHeader = TBitmapFileHeader*;

// Enumerations

enum TQXPenStyle : std::uint8_t {
    qxpsSolid,
    qxpsDash,
    qxpsDot,
    qxpsDashDot,
    qxpsDashDotDot,
    qxpsClear,
    qxpsInsideFrame
};
FW_ENUM_NAMES(TQXPenStyle, qxpsSolid, qxpsDash, qxpsDot, qxpsDashDot, qxpsDashDotDot, qxpsClear, qxpsInsideFrame)

/// Vertical placement of text in a box.
enum TQXTextLayout : std::uint8_t { tlTop, tlCenter, tlBottom };
FW_ENUM_NAMES(TQXTextLayout, tlTop, tlCenter, tlBottom)

enum TQXCheckBoxState : std::uint8_t { cbUnchecked, cbChecked, cbGrayed };
FW_ENUM_NAMES(TQXCheckBoxState, cbUnchecked, cbChecked, cbGrayed)

/// The clipboard formats that the suite reads and writes.
enum TQXClipboardFormat : std::uint8_t {
    qxcbfTextW,
    qxcbfTextA,
    qxcbfURLW,
    qxcbfURLA,
    qxcbfFiles,
    qxcbfRTF,
    qxcbfQXF,
    qxcbfHTML,
    qxcbfBitmap,
    qxcbfMetafile,
    qxcbfLocale,
    qxcbfFileDescriptorW,
    qxcbfFileDescriptorA
};
FW_ENUM_NAMES(TQXClipboardFormat, qxcbfTextW, qxcbfTextA, qxcbfURLW, qxcbfURLA, qxcbfFiles, qxcbfRTF, qxcbfQXF,
    qxcbfHTML, qxcbfBitmap, qxcbfMetafile, qxcbfLocale, qxcbfFileDescriptorW, qxcbfFileDescriptorA)

enum TQXBiDiMode : std::uint8_t { qxbdUnspecified, qxbdLeftToRight, qxbdRightToLeft };
FW_ENUM_NAMES(TQXBiDiMode, qxbdUnspecified, qxbdLeftToRight, qxbdRightToLeft)

/// The kinds of picture. `qxgtAnyMap` is a raster picture of a kind that the platform decodes.
enum TQXGraphicType : std::uint8_t {
    qxgtBitmap,
    qxgtIcon,
    qxgtMetafile,
    qxgtJPEG,
    qxgtPNG,
    qxgtGIF,
    qxgtTIFF,
    qxgtAnyMap,
    qxgtSVG,
    qxgtWDP,
    qxgtWebP,
    qxgtOther
};
FW_ENUM_NAMES(TQXGraphicType, qxgtBitmap, qxgtIcon, qxgtMetafile, qxgtJPEG, qxgtPNG, qxgtGIF, qxgtTIFF, qxgtAnyMap,
    qxgtSVG, qxgtWDP, qxgtWebP, qxgtOther)

/// How text output is placed relative to its point.
enum TQXTextAlignOption : std::uint8_t { qxtaoTop, qxtaoLeft, qxtaoBaseline, qxtaoRTLReading };
FW_ENUM_NAMES(TQXTextAlignOption, qxtaoTop, qxtaoLeft, qxtaoBaseline, qxtaoRTLReading)
using TQXTextAlignOptions = fw::Set<TQXTextAlignOption>;

// The exception

/// The suite's exception. Its message is a text of the message table (fmxQXStr.h), formatted where the text
/// has a placeholder.
class EFolianError : public fw::Exception {
public:
    using fw::Exception::Exception;
};

} // namespace folian
