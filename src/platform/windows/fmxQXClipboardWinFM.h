#pragma once

// The clipboard object of Windows. The system numbers its formats: a few are predefined (13 Unicode text,
// 1 text, 15 dropped-file list, 8 device-independent bitmap, 3 metafile picture, 16 locale), the suite's
// others are registered by name. Each format holds one block of bytes, which the system owns once it is
// put. Opens are counted: the system clipboard is open from the first `Open` to the matching last `Close`,
// so that the formats of one copy reach other programs together.
//
// The object speaks to the system through `IQXNumberedClipboard`, which a Windows host supplies; without
// one nothing is found, writes put nothing, and opening always succeeds.

#include "platform/fmxQXClipboard.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace folian {

/// The system clipboard as the Windows clipboard object needs it: formats by number, named ones registered
/// on the fly, one block of bytes for each format. The system clipboard must be open (`Open`) while blocks
/// are read, put or emptied.
class IQXNumberedClipboard {
public:
    /// The number of a named format, registered on first use (registering a known name gives its number);
    /// 0 when the system gives none.
    virtual std::uint32_t RegisterFormat(std::string_view name) = 0;
    /// Opens the system clipboard for this process, without an owner window; false when it refuses (another
    /// process holds it).
    virtual bool Open() = 0;
    virtual void Close() = 0;
    /// Removes every format.
    virtual void Empty() = 0;
    /// Needs no open.
    virtual bool IsFormatAvailable(std::uint32_t format) = 0;
    /// A copy of the block of a format; nothing when the format is absent.
    virtual std::optional<std::string> GetData(std::uint32_t format) = 0;
    /// Puts a block under a format, replacing the one there; false when no memory could be had for it.
    virtual bool SetData(std::uint32_t format, std::string block) = 0;
    /// The system's text for its last error.
    virtual TQXUnicodeString LastErrorText() = 0;

protected:
    ~IQXNumberedClipboard() = default;
};

/// Installs the system clipboard of a Windows host (null removes it). The caller keeps it alive while it
/// is installed; install it before the clipboard object is first used as Windows.
void QXSetNumberedClipboard(IQXNumberedClipboard* system);
IQXNumberedClipboard* QXNumberedClipboard();

/// Predefined format numbers of Windows.
constexpr std::uint32_t qxwcfText = 1;
constexpr std::uint32_t qxwcfMetafilePict = 3;
constexpr std::uint32_t qxwcfDIB = 8;
constexpr std::uint32_t qxwcfUnicodeText = 13;
constexpr std::uint32_t qxwcfDropFiles = 15;
constexpr std::uint32_t qxwcfLocale = 16;

class TQXFMXWinClipboard : public TQXFMXClipboard {
    FW_CLASS(TQXFMXWinClipboard, TQXFMXClipboard)

public:
    /// Registers the suite's seven names with the system: "Folian Format", "Rich Text Format",
    /// "UniformResourceLocator", "UniformResourceLocatorW", "HTML Format", "FileGroupDescriptor" and
    /// "FileGroupDescriptorW".
    explicit TQXFMXWinClipboard(IQXNumberedClipboard* system = QXNumberedClipboard());

    /// The first open opens the system clipboard; raises EFolianError "Cannot open clipboard: %s" when the
    /// system refuses, leaving the count unchanged.
    void Open() override;
    /// The close that ends the last open closes the system clipboard; a close without an open is ignored.
    void Close() override;
    /// Empties the system clipboard inside an open of its own.
    void Clear() override;

    bool HasFormat(TQXClipboardFormat format) const override;
    /// Registers the name to test it; an empty name is no format.
    bool HasFormatEx(std::string_view formatName) const override;
    /// A device-independent bitmap is available.
    bool HasImage() const override;
    bool HasFiles() const override;
    /// The full names of the dropped-file list, in the system's order; null when there is none or it names
    /// no file.
    std::unique_ptr<TQXStringList> GetFiles() const override;

    /// Put a block under the format inside an open of their own (which shares an outer open). False when
    /// the format has no number; raise EFolianError "No memory" when the system has no memory for it.
    bool SetAsHandle(TQXClipboardFormat format, std::string block);
    bool SetAsHandleEx(std::string_view formatName, std::string block);
    /// The block of the format, read inside an open of its own; nothing when it is absent.
    std::optional<std::string> GetAsHandle(TQXClipboardFormat format) const;
    std::optional<std::string> GetAsHandleEx(std::string_view formatName) const;

    std::unique_ptr<TQXMemoryStream> GetAsStream(TQXClipboardFormat format) const override;
    std::unique_ptr<TQXMemoryStream> GetAsStreamEx(std::string_view formatName) const override;
    /// The whole stream from its first byte, whatever its position.
    bool SetAsStream(TQXClipboardFormat format, const TQXMemoryStream& stream) override;
    bool SetAsStreamEx(std::string_view formatName, const TQXMemoryStream& stream) override;

    /// Fills `value` from the device-independent bitmap; false when there is none or it cannot be read.
    bool GetBitmap(fw::TBitmap& value) const override;
    /// Puts the bitmap as a 32-bit device-independent bitmap (an empty one as one zero pixel); false without
    /// a system clipboard, and raises EFolianError "No memory" as `SetAsHandle` does.
    bool SetBitmap(const fw::TBitmap& value) override;

    /// The system number of a format; 0 for a value outside the enumeration.
    std::uint32_t GetFormatId(TQXClipboardFormat format) const;

private:
    std::uint32_t NumberOfName(std::string_view formatName) const;
    std::optional<std::string> ReadBlock(std::uint32_t format) const;
    bool WriteBlock(std::uint32_t format, std::string block);

    IQXNumberedClipboard* FSystem = nullptr;
    std::uint32_t FFormatID_QXF = 0;
    std::uint32_t FFormatID_RTF = 0;
    std::uint32_t FFormatId_URLA = 0;
    std::uint32_t FFormatId_URLW = 0;
    std::uint32_t FFormatID_HTML = 0;
    std::uint32_t FFormatId_FDA = 0;
    std::uint32_t FFormatId_FDW = 0;
};

// ---- Block layouts ----

/// A bitmap as a device-independent bitmap: a 40-byte information header (32 bits a pixel, uncompressed,
/// rows bottom-up) and the pixels in blue, green, red, alpha order, premultiplied as the bitmap keeps them.
std::string QXBitmapToDIB(const fw::TBitmap& bitmap);
/// Reads a device-independent bitmap of 1, 4, 8, 16, 24 or 32 bits a pixel, uncompressed or with bit
/// fields, either row order; false, leaving `bitmap` as it was, for anything else or a block cut short.
/// 32-bit pixels whose alpha is zero throughout are opaque.
bool QXDIBToBitmap(std::string_view block, fw::TBitmap& bitmap);
/// The names of a dropped-file list (a header whose first 32-bit value is the offset of the names and
/// whose fifth says they are UTF-16; then zero-ended names and an empty one), 8-bit names read in the
/// default ANSI code page. Names are read whole, whatever their length.
std::vector<TQXUnicodeString> QXDropFilesNames(std::string_view block);

} // namespace folian
