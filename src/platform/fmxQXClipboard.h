#pragma once

// The clipboard as every part of the suite sees it: free routines over one platform clipboard object.
// Copying decides which formats go on the clipboard in which order, pasting which are read; these routines
// fix how each format is laid out and hide the platform.
//
// Calling order. A reader or writer of several formats calls `QXTryOpenClipboard` and, when it answers
// true, `QXCloseClipboard` exactly once after its last routine, also when one of them raises. Opens nest. A
// copy of several formats clears the clipboard first and writes all of them inside one bracket, so that
// they form one content; on Linux the closing of that bracket is what publishes them.
//
// Layouts. Unicode text is UTF-16 with one zero unit after it on Windows, the service's plain text on iOS,
// and UTF-8 without a mark or a terminator elsewhere; a reader stops at the first zero character. RTF, QXF and HTML are
// raw blocks (the QXF block begins with the 32-bit little-endian length of the bytes that follow). 8-bit text, URLs,
// MIME pictures and the code page of the text are Windows formats (iOS reads URLs from its pasteboard): elsewhere they
// are never found, and writing them puts nothing. Files are found on Windows and macOS.
//
// Everything here runs on the main thread.

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXTypes.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwPlatform.h"
#include "framework/streaming/fwPersistent.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace fw {
class TBitmap;
} // namespace fw

namespace folian {

// ---- The platform clipboard object ----

/// What the routines need of a platform's clipboard. One object serves the process (`QXClipboard`). Opens
/// are counted; reads look at the system clipboard, which includes what other programs offered.
class TQXFMXClipboard : public fw::TPersistent {
    FW_CLASS(TQXFMXClipboard, fw::TPersistent)

public:
    /// Raises EFolianError when the clipboard cannot be opened (another program holds it).
    virtual void Open() = 0;
    /// Waits after the `failures`-th failed open before the next try: 250 ms for each failure so far.
    virtual void WaitBeforeRetry(int failures) const;
    /// Ends one open; a close without an open is ignored.
    virtual void Close() = 0;
    virtual void Clear() = 0;

    virtual bool HasFormat(TQXClipboardFormat format) const = 0;
    /// A format given by its registered name; only Windows knows them.
    virtual bool HasFormatEx(std::string_view formatName) const;
    virtual bool HasImage() const = 0;
    virtual bool HasFiles() const { return false; }
    /// The full names of the files on the clipboard, or null when there are none.
    virtual std::unique_ptr<TQXStringList> GetFiles() const { return nullptr; }

    /// A new stream holding the format's bytes, at position 0; null when the format is absent.
    virtual std::unique_ptr<TQXMemoryStream> GetAsStream(TQXClipboardFormat format) const = 0;
    virtual std::unique_ptr<TQXMemoryStream> GetAsStreamEx(std::string_view formatName) const;
    /// Puts the whole stream, from its first byte, under the format; a format that the platform cannot
    /// name is not written, and the answer is false.
    virtual bool SetAsStream(TQXClipboardFormat format, const TQXMemoryStream& stream) = 0;
    /// False when the platform has no formats by name, and nothing was put.
    virtual bool SetAsStreamEx(std::string_view formatName, const TQXMemoryStream& stream);

    /// Fills `value` from the clipboard's image; false when there is none or it cannot be read.
    virtual bool GetBitmap(fw::TBitmap& value) const = 0;
    /// Puts the bitmap as the clipboard image; false when there is no system clipboard and nothing was put.
    virtual bool SetBitmap(const fw::TBitmap& value) = 0;

    /// A raster picture puts its bitmap as the clipboard image; anything else, and a raster picture
    /// without pixels, raises EConvertError.
    void Assign(const fw::TPersistent* source) override { AssignGraphic(source); }
    /// `Assign`, answering as `SetBitmap` does.
    bool AssignGraphic(const fw::TPersistent* source);
    bool Assign(const fw::TBitmap& source) { return SetBitmap(source); }
    /// Fills a raster picture's bitmap from the clipboard image; anything else raises EConvertError.
    void AssignTo(fw::TPersistent& dest) const override;
    bool AssignTo(fw::TBitmap& dest) const { return GetBitmap(dest); }

    /// The opens in force.
    int OpenCount() const { return FOpenCount; }

protected:
    /// A new stream holding `bytes`, at position 0; null for none.
    static std::unique_ptr<TQXMemoryStream> StreamOf(const std::optional<std::string>& bytes);

    // Counted across const reads as well: a read opens and closes around itself.
    mutable int FOpenCount = 0;
};

/// The clipboard object of the process: the one a host gave, else the own object of the platform that the
/// process behaves as (`fw::Platform()`), made on first use and made again when the process poses as another.
/// iOS has no object: there the routines below hand over to its routines of the same names.
TQXFMXClipboard& QXClipboard();
/// Replaces the clipboard object (null goes back to the platform's own on next use); answers the one
/// replaced. For a host that brings its own, and for tests.
fw::Owned<TQXFMXClipboard> QXSetClipboard(fw::Owned<TQXFMXClipboard> clipboard);
/// A host installed or removed the system clipboard under that platform's object: the object is made again
/// on next use (one that a host gave stays). Not inside an open.
void QXPlatformClipboardChanged(fw::TOSPlatform platform);

// ---- Opening, closing, clearing ----

/// Opens the clipboard, trying up to five times with growing waits (250, 500, 750, 1000 ms); the fifth
/// failure's exception reaches the caller. True once open.
bool QXTryOpenClipboard();
void QXCloseClipboard();
/// Runs `body` inside an open that the caller has made, then closes the clipboard once, also when `body`
/// raises.
template <class F> void QXCloseClipboardAfter(F&& body)
{
    try {
        body();
    } catch (...) {
        QXCloseClipboard();
        throw;
    }
    QXCloseClipboard();
}
/// Windows empties the system clipboard; elsewhere the formats written but not yet published are dropped.
void QXClearClipboard();

// ---- Presence ----

bool QXClipboardHasQXF();
bool QXClipboardHasRTF();
bool QXClipboardHasHTML();
bool QXClipboardHasTextW();
bool QXClipboardHasTextA();
/// The Unicode or the 8-bit URL format is present.
bool QXClipboardHasURL();
bool QXClipboardHasBitmap();
bool QXClipboardHasFiles();
/// A picture under a MIME name of a kind that has a picture class registered.
bool QXClipboardHasMimeGraphic();

// ---- Text and URLs ----

/// Empties `text`, then reads it; true when the format was present and the clipboard opened, even for
/// empty data. False, without an exception, when the format is absent or the clipboard cannot be opened.
bool QXGetTextFromClipboardW(TQXUnicodeString& text, TQXClipboardFormat format);
/// False when the platform has no name for the format, and nothing was put.
bool QXSetTextToClipboardW(fw::UnicodeView text, TQXClipboardFormat format);
/// 8-bit text up to its first zero byte (Windows); false as `QXGetTextFromClipboardW`.
bool QXGetTextFromClipboardA(TQXAnsiString& text, TQXClipboardFormat format);
bool QXSetTextToClipboardA(fw::ByteView text, TQXClipboardFormat format);
/// The Unicode URL, else the 8-bit one converted with the default ANSI code page.
bool QXGetURLFromClipboard(TQXUnicodeString& url);
/// The ANSI code page of the clipboard text's locale, else (also when the clipboard cannot be opened) that
/// of the keyboard layout.
TQXCodePage QXGetClipboardCodePage();

// ---- Raw data ----

/// A new stream of the format's bytes, or null when it is absent.
std::unique_ptr<TQXMemoryStream> QXGetDataFromClipboard(TQXClipboardFormat format);
std::unique_ptr<TQXMemoryStream> QXGetDataFromClipboardEx(std::string_view formatName);
/// Puts the whole stream, whatever its position (which is rewound outside Windows); false only when the
/// platform has no name for the format.
bool QXSetDataToClipboard(TQXClipboardFormat format, TQXMemoryStream& stream);
/// The same under a registered name (Windows); false where formats have no names.
bool QXSetDataToClipboardEx(std::string_view formatName, TQXMemoryStream& stream);

// ---- Pictures and files ----

/// A new bitmap picture of the clipboard image; null when there is no image or it cannot be read.
fw::Owned<TQXGraphicFM> QXGetBitmapFromClipboard();
/// Puts the picture as the clipboard image, a picture that is no raster picture drawn on white first;
/// false when it could not be put.
bool QXSetBitmapToClipboard(const TQXGraphicFM* graphic);
/// Puts the picture's own file bytes under its first MIME name and, with `allNames`, under its second and
/// (PNG) "PNG" too (Windows). False for bitmaps, metafiles and unknown kinds.
bool QXSetGraphicToClipboardAsMime(const TQXGraphicFM* graphic, bool allNames);
/// The first picture found under a MIME name, trying `preferred` first (Windows); null when none.
fw::Owned<TQXGraphicFM> QXGetGraphicFromClipboardAsMime(TQXGraphicType preferred);
/// The full names of the files on the clipboard, or null when there are none.
std::unique_ptr<TQXStringList> QXGetFilesFromClipboard();

} // namespace folian
