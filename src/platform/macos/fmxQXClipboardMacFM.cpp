/*
 * Reads and writes the macOS pasteboard through the installed `IQXPasteboard`, and turns file URLs
 * into paths. `Open` and `Close` count nested uses; the outermost pair takes hold of the
 * pasteboard and lets it go. Presence tests, writes, file lists and pictures run inside
 * `WithPasteboard`, which puts such a pair around them, so they work with or without an open of
 * the caller's. `GetAsStream` does not, and needs the clipboard to be open. Without a pasteboard
 * the tests answer false and the reads give nothing.
 */
#include "platform/macos/fmxQXClipboardMacFM.h"

#include "foundation/fmxQXStrFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"

#include <span>

namespace folian {

namespace {

IQXPasteboard* GPasteboard = nullptr;

// Gives raw bytes, not characters. "%41b" becomes "Ab", since 4 << 4 | 1 is 65, the code of "A". A
// percent sign without two hex digits after it, as in "50%" or "%zz", is kept as it stands.
std::string PercentDecoded(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int high
            = text[i] == '%' && i + 2 < text.size() ? fw::HexDigitValue(static_cast<unsigned char>(text[i + 1])) : -1;
        const int low = high >= 0 ? fw::HexDigitValue(static_cast<unsigned char>(text[i + 2])) : -1;
        if (low >= 0) {
            bytes.push_back(static_cast<char>(high << 4 | low));
            i += 2;
        } else {
            bytes.push_back(text[i]);
        }
    }
    return bytes;
}

} // namespace

void QXSetPasteboard(IQXPasteboard* pasteboard)
{
    GPasteboard = pasteboard;
    // Called after the pointer is replaced, so that `QXPasteboard` already answers with the new
    // one.
    QXPlatformClipboardChanged(fw::pfMacOS);
}

IQXPasteboard* QXPasteboard()
{
    return GPasteboard;
}

std::optional<TQXUnicodeString> QXFileURLPath(std::string_view url)
{
    constexpr std::string_view scheme = "file:";
    if (url.size() < scheme.size() || QXLowerCaseA(url.substr(0, scheme.size())) != scheme)
        return std::nullopt;
    std::string_view rest = url.substr(scheme.size());
    // "file://host/path": the host (empty or "localhost" on this machine) is not part of the path.
    if (rest.starts_with("//")) {
        const std::size_t slash = rest.find('/', 2);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    // Query and fragment are cut before decoding, so that an escaped "%3F" or "%23" stays in the
    // file name as "?" or "#".
    rest = rest.substr(0, rest.find_first_of("?#"));
    // The bytes are decoded as UTF-8 only when complete, because one character can take several
    // escapes: "%C3%A9" is a single letter.
    return QXU_UTF8ToUnicode(PercentDecoded(rest));
}

std::string TQXFMXMacClipboard::GetFormatId(TQXClipboardFormat format)
{
    switch (format) {
    case qxcbfTextW:
        return std::string(qxptString);
    case qxcbfRTF:
        return std::string(qxptRTF);
    case qxcbfQXF:
        return "Folian Format";
    case qxcbfHTML:
        return std::string(qxptHTML);
    case qxcbfBitmap:
        return std::string(qxptPNG);
    default:
        return {};
    }
}

// ---- Opening ----

void TQXFMXMacClipboard::Open()
{
    // The pasteboard is picked at the outermost open and kept until its close, so `BeginUse` and
    // `EndUse` reach the same object even if another is installed in between.
    if (FOpenCount == 0) {
        FPasteboard = QXPasteboard();
        if (FPasteboard)
            FPasteboard->BeginUse();
    }
    ++FOpenCount;
}

void TQXFMXMacClipboard::Close()
{
    if (FOpenCount == 0)
        return;
    if (--FOpenCount == 0) {
        if (FPasteboard)
            FPasteboard->EndUse();
        FPasteboard = nullptr;
    }
}

// The cast lets const reads change the open count, which the guard restores even when `body`
// throws. The result is worked out before the guard closes. Its type is deduced from `body`, so
// this definition must stand above the first use.
template <class F> auto TQXFMXMacClipboard::WithPasteboard(F&& body) const
{
    auto* self = const_cast<TQXFMXMacClipboard*>(this);
    self->Open();
    fw::ScopeGuard close([self] { self->Close(); });
    return body(FPasteboard);
}

void TQXFMXMacClipboard::Clear()
{
    WithPasteboard([](IQXPasteboard* pasteboard) {
        if (pasteboard)
            pasteboard->ClearContents();
    });
}

// ---- Presence ----

bool TQXFMXMacClipboard::HasFormat(TQXClipboardFormat format) const
{
    // Files and pictures are not tied to one type name: files are found by their URLs, and a
    // picture may be PNG or TIFF.
    if (format == qxcbfFiles)
        return HasFiles();
    if (format == qxcbfBitmap)
        return HasImage();
    const std::string type = GetFormatId(format);
    return WithPasteboard(
        [&](IQXPasteboard* pasteboard) { return pasteboard && !type.empty() && pasteboard->IsTypeAvailable(type); });
}

bool TQXFMXMacClipboard::HasImage() const
{
    return WithPasteboard([](IQXPasteboard* pasteboard) {
        return pasteboard && (pasteboard->IsTypeAvailable(qxptPNG) || pasteboard->IsTypeAvailable(qxptTIFF));
    });
}

bool TQXFMXMacClipboard::HasFiles() const
{
    return WithPasteboard([](IQXPasteboard* pasteboard) {
        if (!pasteboard)
            return false;
        // An exception while the URLs are read counts as no files. Web links and other URLs
        // without the file scheme do not count either.
        try {
            for (const std::string& url : pasteboard->URLs())
                if (QXFileURLPath(url))
                    return true;
        } catch (...) {
        }
        return false;
    });
}

std::unique_ptr<TQXStringList> TQXFMXMacClipboard::GetFiles() const
{
    return WithPasteboard([](IQXPasteboard* pasteboard) {
        std::unique_ptr<TQXStringList> list;
        if (!pasteboard)
            return list;
        for (const std::string& url : pasteboard->URLs())
            if (std::optional<TQXUnicodeString> path = QXFileURLPath(url)) {
                // The list is made at the first file URL, so the result is null, not an empty
                // list, when there is none.
                if (!list)
                    list = std::make_unique<TQXStringList>();
                list->Add(*path);
            }
        return list;
    });
}

// ---- Data ----

std::unique_ptr<TQXMemoryStream> TQXFMXMacClipboard::GetAsStream(TQXClipboardFormat format) const
{
    const std::string type = GetFormatId(format);
    // `FPasteboard` is null outside an open, so a read made then gives null even if the pasteboard
    // holds the format.
    if (!FPasteboard || type.empty())
        return nullptr;
    return StreamOf(FPasteboard->Data(type));
}

bool TQXFMXMacClipboard::SetAsStream(TQXClipboardFormat format, const TQXMemoryStream& stream)
{
    const std::string type = GetFormatId(format);
    if (type.empty())
        return false;
    return WithPasteboard([&](IQXPasteboard* pasteboard) {
        if (!pasteboard)
            return false;
        pasteboard->AddType(type);
        // The data is copied out of the stream, which stays the caller's and unchanged.
        pasteboard->SetData(type, std::string(stream.View()));
        return true;
    });
}

// ---- Pictures ----

bool TQXFMXMacClipboard::GetBitmap(fw::TBitmap& value) const
{
    return WithPasteboard([&](IQXPasteboard* pasteboard) {
        if (!pasteboard)
            return false;
        // TIFF is tried only when there is no PNG data; a PNG that fails to decode is not followed
        // by a try at TIFF.
        std::optional<std::string> data = pasteboard->Data(qxptPNG);
        if (!data)
            data = pasteboard->Data(qxptTIFF);
        if (!data)
            return false;
        try {
            // Decoding goes into a local bitmap, so `value` keeps its old picture when the data is
            // bad.
            fw::TBitmap decoded;
            decoded.LoadFromBytes(std::span(reinterpret_cast<const std::uint8_t*>(data->data()), data->size()));
            value = std::move(decoded);
            return true;
        } catch (const fw::EBitmapError&) {
            return false;
        }
    });
}

bool TQXFMXMacClipboard::SetBitmap(const fw::TBitmap& value)
{
    // Encoded before the pasteboard is opened, so that an exception from the encoding leaves the
    // pasteboard as it was.
    std::string png = value.SaveToBytes("png");
    return WithPasteboard([&](IQXPasteboard* pasteboard) {
        if (!pasteboard)
            return false;
        pasteboard->AddType(qxptPNG);
        pasteboard->SetData(qxptPNG, std::move(png));
        return true;
    });
}

} // namespace folian
