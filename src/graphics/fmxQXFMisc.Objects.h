#pragma once

// Pictures and controls in the native format. In text form a picture or a control is one line of
// hexadecimal text; in binary form it is a block: a 32-bit size, then the bytes. A picture's bytes are
// what it saves itself as; a control's are the framework's component stream of it as a root component.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwObject.h"
#include "framework/streaming/fwFiler.h"

#include <string_view>

namespace fw {
class TComponent;
class TControl;
class TStream;
} // namespace fw

namespace folian {

class TQXGraphicFM;

/// Controls are streamed without their child components.
extern bool FolianWriteControlIgnoreChildren;

// Pictures. An absent picture saves as nothing (a block of size 0). Loading with a picture of the
// caller's lets it take its kind from the data; the forms without a picture let the picture handler make
// one of the kind that it detects, and answer null for a kind that it does not know.

TQXRawByteString QXFSavePicture(const TQXGraphicFM* picture, bool allowFormatFallback);
/// The saved bytes themselves, without a size.
TQXRawByteString QXFSavePictureBinaryWithoutSize(const TQXGraphicFM* picture, bool allowFormatFallback);
/// A block of the picture saved with format fallback allowed.
void QXFSavePictureBinary(fw::TStream& stream, const TQXGraphicFM* picture);
/// False, the picture untouched, when the text is not hexadecimal text.
bool QXFLoadPicture(fw::ByteView text, TQXGraphicFM& picture);
/// Null also when the text is not hexadecimal text.
fw::Owned<TQXGraphicFM> QXFLoadPictureEx(fw::ByteView text);
void QXFLoadPictureBinary(fw::ByteView bytes, TQXGraphicFM& picture);
fw::Owned<TQXGraphicFM> QXFLoadPictureBinaryEx(fw::ByteView bytes);
/// Reads a block from the stream's position into the picture. EReadError, before anything is allocated,
/// for a negative size or one beyond the bytes that remain.
void QXFLoadPictureBinary2(fw::TStream& stream, TQXGraphicFM& picture);
/// As `QXFLoadPictureBinary2`, letting the picture handler make the picture.
fw::Owned<TQXGraphicFM> QXFLoadPictureBinary2Ex(fw::TStream& stream);

// Controls

/// The component's stream as hexadecimal text.
TQXRawByteString QXFSaveControl(fw::TComponent& control);
/// A block holding the component's stream.
void QXFSaveControlBinary(fw::TStream& stream, fw::TComponent& control);

/// Reads a component from hexadecimal text. A non-empty `className` first makes a new component of that
/// registered class, without owner, into `control` (false when no component class has the name);
/// otherwise the stream is read into the given `control`, or, when there is none, into a new component
/// of the class that the stream names. A control is given `parent` (also null) before reading and, when
/// `parent` is given, again after it. Errors in entries go to `onError`, which may pass over them. False
/// for text that is not hexadecimal (a component made here stays in `control`) and when reading raises;
/// then `freeOnFailure` frees `control`. Never raises.
bool QXFLoadControl(fw::ByteView text, fw::Owned<fw::TComponent>& control, std::string_view className,
    fw::TControl* parent, const fw::TReader::TReaderErrorEvent& onError, bool freeOnFailure);
/// The same from the raw bytes of the component's stream.
bool QXFLoadControlBinary(fw::ByteView bytes, fw::Owned<fw::TComponent>& control, std::string_view className,
    fw::TControl* parent, const fw::TReader::TReaderErrorEvent& onError, bool freeOnFailure);

/// The same for a caller that holds a control: a component made here that is no control counts as a
/// failure and is freed.
bool QXFLoadControl(fw::ByteView text, fw::Owned<fw::TControl>& control, std::string_view className,
    fw::TControl* parent, const fw::TReader::TReaderErrorEvent& onError, bool freeOnFailure);
bool QXFLoadControlBinary(fw::ByteView bytes, fw::Owned<fw::TControl>& control, std::string_view className,
    fw::TControl* parent, const fw::TReader::TReaderErrorEvent& onError, bool freeOnFailure);

} // namespace folian
