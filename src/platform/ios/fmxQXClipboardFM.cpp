/*
 * Serves the clipboard routines from two objects that the host installs: a service for text,
 * images and custom formats, and a pasteboard for URLs. Plain text uses the service's own text
 * calls; the other formats are mapped to a name by `GetFormatId` and travel as raw bytes in a
 * stream. There is no open state, so each call stands alone. Either object may be null: reads then
 * find nothing and writes answer false.
 */
#include "platform/ios/fmxQXClipboardFM.h"

#include "framework/drawing/fwBitmap.h"

#include <array>

namespace folian {

namespace {

// Neither object is owned; the host keeps each alive while it is installed.
IQXClipboardService* GService = nullptr;
IQXURLPasteboard* GURLPasteboard = nullptr;

// Each format listed here needs a name in `GetFormatId`, because registration passes the name on
// without testing it.
constexpr std::array<TQXClipboardFormat, 5> customFormats = {qxcbfQXF, qxcbfRTF, qxcbfURLA, qxcbfURLW, qxcbfHTML};

/// The custom format's bytes; nothing without the service, for a format without a name, or when the
/// service has no such data.
std::optional<std::string> ReadCustom(TQXClipboardFormat format)
{
    // This test also covers a null service and a format without a name, so the service can be used
    // below without another check.
    if (!ios::QXClipboardHasFormat(format))
        return std::nullopt;
    TQXMemoryStream stream;
    if (!GService->GetCustomFormat(ios::GetFormatId(format), stream))
        return std::nullopt;
    return std::string(stream.View());
}

bool WriteCustom(TQXClipboardFormat format, std::string_view bytes)
{
    const std::string name = ios::GetFormatId(format);
    if (!GService || name.empty())
        return false;
    TQXMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    // Writing left the position at the end; the service gets the stream at its first byte.
    stream.SetPosition(0);
    GService->SetCustomFormat(name, stream);
    return true;
}

} // namespace

void QXSetClipboardService(IQXClipboardService* service)
{
    // Installing the same service again must not unregister and register its formats.
    if (service == GService)
        return;
    // Unregistering works on the current service, so it comes before the change, and the old
    // service must still be alive here. With null as the new service the registration below does
    // nothing.
    ios::UnregisterClipboardFormats();
    GService = service;
    ios::RegisterClipboardFormats();
}

IQXClipboardService* QXClipboardService()
{
    return GService;
}

void QXSetURLPasteboard(IQXURLPasteboard* pasteboard)
{
    GURLPasteboard = pasteboard;
}

namespace ios {

std::string GetFormatId(TQXClipboardFormat format)
{
    switch (format) {
    case qxcbfURLW:
        return "UniformResourceLocatorW";
    case qxcbfURLA:
        return "UniformResourceLocator";
    case qxcbfRTF:
        return "public.rtf";
    case qxcbfQXF:
        return "public.qxf";
    case qxcbfHTML:
        return "public.html";
    // The empty name marks a format that cannot travel as custom data, plain text among them;
    // callers test for it before they turn to the service.
    default:
        return {};
    }
}

void RegisterClipboardFormats()
{
    if (GService)
        for (TQXClipboardFormat format : customFormats)
            GService->RegisterCustomFormat(GetFormatId(format));
}

void UnregisterClipboardFormats()
{
    if (GService)
        for (TQXClipboardFormat format : customFormats)
            GService->UnregisterCustomFormat(GetFormatId(format));
}

// Opening succeeds at once and counts nothing, so callers can keep the usual open and close
// bracket.
bool QXTryOpenClipboard()
{
    return true;
}

void QXCloseClipboard() { }

// The content stays as it is until something is written.
void QXClearClipboard() { }

bool QXClipboardHasFormat(TQXClipboardFormat format)
{
    const std::string name = GetFormatId(format);
    return !name.empty() && GService && GService->HasCustomFormat(name);
}

bool QXClipboardHasTextW()
{
    return GService && GService->HasText();
}

bool QXClipboardHasBitmap()
{
    return GService && GService->HasImage();
}

bool QXClipboardHasURL()
{
    return GURLPasteboard && GURLPasteboard->HasURLs();
}

bool QXGetTextFromClipboardW(TQXUnicodeString& text, TQXClipboardFormat format)
{
    text.clear();
    if (!GService)
        return false;
    if (format == qxcbfTextW) {
        if (!GService->HasText())
            return false;
        text = GService->Text();
        return true;
    }
    const std::optional<std::string> bytes = ReadCustom(format);
    // An odd number of bytes cannot be UTF-16, so it is refused with `text` left empty; no bytes
    // at all are accepted as empty text.
    if (!bytes || bytes->size() % 2 != 0)
        return false;
    text.resize(bytes->size() / 2);
    // The low byte comes first on any machine: 41 00 gives U+0041. The casts to unsigned keep a
    // byte such as E9 from being sign-extended into the high half.
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(
            static_cast<unsigned char>((*bytes)[2 * i]) | static_cast<unsigned char>((*bytes)[2 * i + 1]) << 8);
    // Data from a writer that adds a terminator ends at that zero.
    if (const std::size_t zero = text.find(u'\0'); zero != TQXUnicodeString::npos)
        text.resize(zero);
    return true;
}

bool QXSetTextToClipboardW(fw::UnicodeView text, TQXClipboardFormat format)
{
    if (!GService)
        return false;
    if (format == qxcbfTextW) {
        GService->SetText(text);
        return true;
    }
    // The mirror of the reader: low byte first, so U+20AC becomes AC 20, and no zero unit is
    // added.
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return WriteCustom(format, bytes);
}

bool QXGetTextFromClipboardA(TQXAnsiString& text, TQXClipboardFormat format)
{
    text.clear();
    const std::optional<std::string> bytes = ReadCustom(format);
    if (!bytes)
        return false;
    // Without a zero byte `find` answers `npos`, and `substr` then takes everything.
    text = bytes->substr(0, bytes->find('\0'));
    return true;
}

bool QXSetTextToClipboardA(fw::ByteView text, TQXClipboardFormat format)
{
    return WriteCustom(format, text);
}

bool QXGetURLFromClipboard(TQXUnicodeString& url)
{
    url.clear();
    if (!QXClipboardHasURL())
        return false;
    url = GURLPasteboard->URL();
    return true;
}

std::unique_ptr<TQXMemoryStream> QXGetDataFromClipboard(TQXClipboardFormat format)
{
    const std::string name = GetFormatId(format);
    if (!GService || name.empty())
        return nullptr;
    auto stream = std::make_unique<TQXMemoryStream>();
    // The answer of this call alone decides about presence; a stream that was not filled is freed.
    if (!GService->GetCustomFormat(name, *stream))
        return nullptr;
    // Callers expect position 0, wherever the service left the stream.
    stream->SetPosition(0);
    return stream;
}

bool QXSetDataToClipboard(TQXClipboardFormat format, TQXMemoryStream& stream)
{
    const std::string name = GetFormatId(format);
    if (!GService || name.empty())
        return false;
    // The caller's position is not restored afterwards.
    stream.SetPosition(0);
    GService->SetCustomFormat(name, stream);
    return true;
}

fw::Owned<TQXGraphicFM> QXGetBitmapFromClipboard()
{
    if (!QXClipboardHasBitmap())
        return nullptr;
    std::unique_ptr<fw::TBitmap> image = GService->Image();
    // The service may announce an image and still deliver none.
    if (!image)
        return nullptr;
    return fw::Make<TQXRasterGraphicFM>(*image);
}

bool QXSetBitmapToClipboard(const TQXGraphicFM* graphic)
{
    // Without the service nothing is put, and the answer says so.
    const auto* raster = dynamic_cast<const TQXRasterGraphicFM*>(graphic);
    if (!GService || !raster)
        return false;
    // A raster picture without a bitmap is put as an empty one, and the answer is still true.
    const fw::TBitmap* bitmap = raster->BitmapAsIs();
    GService->SetImage(bitmap ? *bitmap : fw::TBitmap());
    return true;
}

} // namespace ios

} // namespace folian
