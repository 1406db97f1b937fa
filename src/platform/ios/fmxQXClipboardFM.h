#pragma once

// The clipboard routines of iOS. There is no clipboard object: the routines of the same names as the
// shared ones (which hand over to these when the process behaves as iOS) call the host's clipboard
// service, which knows plain text, one image and custom formats by name, and for URLs the general
// pasteboard. Opening, closing and clearing do nothing.
//
// Layouts. Unicode text is the service's plain text; under a custom format it is UTF-16 code units without
// a terminator, and 8-bit text its bytes without one. RTF, QXF and HTML are raw blocks under "public.rtf",
// "public.qxf" and "public.html"; URLs may be written under "UniformResourceLocatorW" and
// "UniformResourceLocator", but are read from the general pasteboard. Files, MIME pictures, code pages
// and formats by name do not exist here.
//
// Without the service every test answers false, every read gives nothing and every write puts nothing.
// Nothing here raises.

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwObject.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <memory>
#include <string>
#include <string_view>

namespace fw {
class TBitmap;
} // namespace fw

namespace folian {

/// The clipboard service of an iOS host: plain text, one image, and custom formats by name.
class IQXClipboardService {
public:
    virtual bool HasText() = 0;
    virtual TQXUnicodeString Text() = 0;
    virtual void SetText(fw::UnicodeView text) = 0;
    virtual bool HasImage() = 0;
    /// The image, or null.
    virtual std::unique_ptr<fw::TBitmap> Image() = 0;
    virtual void SetImage(const fw::TBitmap& image) = 0;
    virtual void RegisterCustomFormat(std::string_view name) = 0;
    virtual void UnregisterCustomFormat(std::string_view name) = 0;
    virtual bool HasCustomFormat(std::string_view name) = 0;
    /// Appends the data of a custom format to `stream`; false when there is none.
    virtual bool GetCustomFormat(std::string_view name, TQXMemoryStream& stream) = 0;
    /// The whole stream, from its first byte.
    virtual void SetCustomFormat(std::string_view name, const TQXMemoryStream& stream) = 0;

protected:
    ~IQXClipboardService() = default;
};

/// The URLs of the general pasteboard of iOS.
class IQXURLPasteboard {
public:
    virtual bool HasURLs() = 0;
    /// The first URL, as text.
    virtual TQXUnicodeString URL() = 0;

protected:
    ~IQXURLPasteboard() = default;
};

/// Installs an iOS host's clipboard service (null removes it). The suite's custom formats are
/// unregistered from the service that goes and registered with the one that comes. The caller keeps it
/// alive while installed.
void QXSetClipboardService(IQXClipboardService* service);
IQXClipboardService* QXClipboardService();
void QXSetURLPasteboard(IQXURLPasteboard* pasteboard);

namespace ios {

/// The custom format name of a format; empty for those that are none.
std::string GetFormatId(TQXClipboardFormat format);
/// Register (unregister) the custom names of QXF, RTF, the 8-bit URL, the Unicode URL and HTML, in this
/// order, with the service.
void RegisterClipboardFormats();
void UnregisterClipboardFormats();

/// True: nothing needs opening.
bool QXTryOpenClipboard();
void QXCloseClipboard();
/// Does nothing: the pasteboard keeps its content until a write replaces it.
void QXClearClipboard();

/// The format has a custom name and the service holds it.
bool QXClipboardHasFormat(TQXClipboardFormat format);
bool QXClipboardHasTextW();
bool QXClipboardHasBitmap();
/// The general pasteboard holds URLs.
bool QXClipboardHasURL();

/// Plain text for `qxcbfTextW`; otherwise the custom format read as UTF-16, which must be of even size,
/// up to its first zero character.
bool QXGetTextFromClipboardW(TQXUnicodeString& text, TQXClipboardFormat format);
bool QXSetTextToClipboardW(fw::UnicodeView text, TQXClipboardFormat format);
/// The custom format's bytes up to the first zero byte.
bool QXGetTextFromClipboardA(TQXAnsiString& text, TQXClipboardFormat format);
bool QXSetTextToClipboardA(fw::ByteView text, TQXClipboardFormat format);
bool QXGetURLFromClipboard(TQXUnicodeString& url);

std::unique_ptr<TQXMemoryStream> QXGetDataFromClipboard(TQXClipboardFormat format);
/// The stream is rewound; false without the service or for a format that has no custom name.
bool QXSetDataToClipboard(TQXClipboardFormat format, TQXMemoryStream& stream);

/// A new raster picture of the service's image; null when there is none.
fw::Owned<TQXGraphicFM> QXGetBitmapFromClipboard();
/// Puts a raster picture's bitmap as the service's image; false for other pictures and without the
/// service.
bool QXSetBitmapToClipboard(const TQXGraphicFM* graphic);

} // namespace ios

} // namespace folian
