#pragma once

// The clipboard object of macOS, over the system's general pasteboard. Every write adds one pasteboard
// type and its data at once (the types already there stay), reads take the data of one type, pictures
// travel as PNG (TIFF is read as well), and the file list is the file URLs on the pasteboard. Opens are
// counted: the first takes the pasteboard and begins a use of it, the matching last close ends that use.
// Each operation that needs the pasteboard opens and closes around itself, and so shares an outer open.
//
// The object speaks to the system through `IQXPasteboard`, which a macOS host supplies; without one
// nothing is found and writes put nothing.

#include "platform/fmxQXClipboard.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folian {

/// The general pasteboard as the macOS clipboard object needs it: data by type name.
class IQXPasteboard {
public:
    /// Begins a use: what the pasteboard hands out stays valid until the matching `EndUse`.
    virtual void BeginUse() = 0;
    virtual void EndUse() = 0;
    /// Removes every type; this process becomes the pasteboard's owner.
    virtual void ClearContents() = 0;
    /// Declares a type in addition to those declared, this process owning the pasteboard.
    virtual void AddType(std::string_view type) = 0;
    /// The data of a declared type.
    virtual void SetData(std::string_view type, std::string bytes) = 0;
    /// The data of a type; nothing when the pasteboard has none.
    virtual std::optional<std::string> Data(std::string_view type) = 0;
    virtual bool IsTypeAvailable(std::string_view type) = 0;
    /// The pasteboard's URL objects as text, in its order; may raise.
    virtual std::vector<std::string> URLs() = 0;

protected:
    ~IQXPasteboard() = default;
};

/// Installs the pasteboard of a macOS host (null removes it). The caller keeps it alive while installed.
void QXSetPasteboard(IQXPasteboard* pasteboard);
IQXPasteboard* QXPasteboard();

class TQXFMXMacClipboard : public TQXFMXClipboard {
    FW_CLASS(TQXFMXMacClipboard, TQXFMXClipboard)

public:
    /// Takes the general pasteboard and begins a use of it at the first open.
    void Open() override;
    /// The close that ends the last open ends the use and drops the pasteboard; a close without an open is
    /// ignored.
    void Close() override;
    /// Clears the pasteboard's contents.
    void Clear() override;

    /// Files and bitmaps answer `HasFiles` and `HasImage`; a format without a type is never found.
    bool HasFormat(TQXClipboardFormat format) const override;
    /// PNG, else TIFF, is available.
    bool HasImage() const override;
    /// A file URL is on the pasteboard; a pasteboard that cannot list its URLs has none.
    bool HasFiles() const override;
    /// The paths of the file URLs, in the pasteboard's order; null when there is none.
    std::unique_ptr<TQXStringList> GetFiles() const override;

    /// The data of the format's type, rewound; null when there is none, and outside an open.
    std::unique_ptr<TQXMemoryStream> GetAsStream(TQXClipboardFormat format) const override;
    /// Adds the format's type with the whole stream from its first byte; false for a format without a type.
    bool SetAsStream(TQXClipboardFormat format, const TQXMemoryStream& stream) override;

    /// Decodes the PNG data, else the TIFF data; false when there is none or it cannot be decoded.
    bool GetBitmap(fw::TBitmap& value) const override;
    /// Adds the bitmap as PNG; false without a pasteboard. An empty bitmap cannot be encoded and raises.
    bool SetBitmap(const fw::TBitmap& value) override;

    /// The pasteboard type of a format; empty for those that macOS does not name.
    static std::string GetFormatId(TQXClipboardFormat format);

private:
    /// Runs `body` with the pasteboard inside an open of its own.
    template <class F> auto WithPasteboard(F&& body) const;

    mutable IQXPasteboard* FPasteboard = nullptr;
};

/// The type names of the general pasteboard.
inline constexpr std::string_view qxptString = "public.utf8-plain-text";
inline constexpr std::string_view qxptRTF = "public.rtf";
inline constexpr std::string_view qxptHTML = "public.html";
inline constexpr std::string_view qxptPNG = "public.png";
inline constexpr std::string_view qxptTIFF = "public.tiff";

/// The path of a file URL ("file:///Users/a%20b/x.rtf" gives "/Users/a b/x.rtf"), percent escapes decoded
/// as UTF-8; nothing for a URL of another scheme.
std::optional<TQXUnicodeString> QXFileURLPath(std::string_view url);

} // namespace folian
