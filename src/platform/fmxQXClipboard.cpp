/*
 * Moves text, URLs, raw formats, pictures and file lists between the program and the system
 * clipboard. Many of the free functions first turn to the iOS routines when the process behaves as
 * iOS; otherwise work goes to the one clipboard object that `QXClipboard` makes on demand and
 * keeps in a shared slot. Text is read by `ReadFormat`, which opens the clipboard, copies the
 * bytes and closes it before anything is decoded. Unicode text travels as UTF-16 on Windows and as
 * UTF-8 elsewhere. Pictures travel either as a bitmap or as encoded streams under MIME names,
 * which are tried in a fixed order.
 */
#include "platform/fmxQXClipboard.h"

#include "framework/core/fwPlatform.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrHandler.h"
#include "platform/fmxQXKeyboardFuncs.h"
#include "platform/ios/fmxQXClipboardFM.h"
#include "platform/linux/fmxQXClipboardLinuxFM.h"
#include "platform/macos/fmxQXClipboardMacFM.h"
#include "platform/windows/fmxQXClipboardWinFM.h"

#include <array>
#include <chrono>
#include <optional>
#include <thread>

namespace folian {

// ---- The platform clipboard object ----

void TQXFMXClipboard::WaitBeforeRetry(int failures) const
{
    // Blocks the calling thread, longer with each failure: 250 ms after the first, 1000 ms after
    // the fourth.
    std::this_thread::sleep_for(std::chrono::milliseconds(250 * failures));
}

bool TQXFMXClipboard::HasFormatEx(std::string_view /*formatName*/) const
{
    // The base knows no formats by name; this and the next two methods answer accordingly unless a
    // platform's class overrides them.
    return false;
}

std::unique_ptr<TQXMemoryStream> TQXFMXClipboard::GetAsStreamEx(std::string_view /*formatName*/) const
{
    return nullptr;
}

bool TQXFMXClipboard::SetAsStreamEx(std::string_view /*formatName*/, const TQXMemoryStream& /*stream*/)
{
    return false;
}

std::unique_ptr<TQXMemoryStream> TQXFMXClipboard::StreamOf(const std::optional<std::string>& bytes)
{
    // Absent data gives null, while present but empty data gives an empty stream, so callers can
    // tell the two apart.
    if (!bytes)
        return nullptr;
    auto stream = std::make_unique<TQXMemoryStream>();
    stream->WriteBuffer(bytes->data(), static_cast<std::int64_t>(bytes->size()));
    // Writing left the position at the end; readers start from the beginning.
    stream->SetPosition(0);
    return stream;
}

bool TQXFMXClipboard::AssignGraphic(const fw::TPersistent* source)
{
    // A raster picture without pixels cannot be assigned: an empty image would replace what the
    // clipboard holds and pass for a copied picture.
    if (auto* raster = dynamic_cast<const TQXRasterGraphicFM*>(source))
        if (const fw::TBitmap* bitmap = raster->BitmapAsIs(); bitmap && !bitmap->IsEmpty())
            return SetBitmap(*bitmap);
    Inherited::Assign(source);
    return false;
}

void TQXFMXClipboard::AssignTo(fw::TPersistent& dest) const
{
    if (auto* raster = dynamic_cast<TQXRasterGraphicFM*>(&dest)) {
        fw::TBitmap bitmap;
        // When the clipboard yields no bitmap, the destination keeps the picture it had.
        if (GetBitmap(bitmap))
            raster->SetBitmap(bitmap);
        return;
    }
    Inherited::AssignTo(dest);
}

namespace {

/// The clipboard object in use. One that a host gave stays; one made here follows the platform that the
/// process behaves as.
struct ClipboardSlot {
    fw::Owned<TQXFMXClipboard> Object;
    // True for an object handed in through `QXSetClipboard`; `MadeFor` then plays no part.
    bool Given = false;
    fw::TOSPlatform MadeFor = fw::pfLinux;
};

ClipboardSlot& Slot()
{
    static ClipboardSlot slot;
    return slot;
}

/// Android reaches the clipboard through the framework as Linux does; iOS has no object (its routines
/// stand apart), so the Linux one answers for it.
fw::Owned<TQXFMXClipboard> MakePlatformClipboard(fw::TOSPlatform platform)
{
    switch (platform) {
    case fw::pfWindows:
        return fw::Make<TQXFMXWinClipboard>();
    case fw::pfMacOS:
        return fw::Make<TQXFMXMacClipboard>();
    default:
        return fw::Make<TQXFMXLinuxClipboard>();
    }
}

bool IsIOS()
{
    return fw::Platform() == fw::pfIOS;
}

/// Opens the clipboard for a reader, which answers false rather than raise when another program holds it.
bool TryOpenForReading()
{
    try {
        return QXTryOpenClipboard();
    } catch (const EFolianError&) {
        // Only this exception type means "busy" to a reader; others pass through to the caller.
        return false;
    }
}

/// The bytes of a format read inside an open of its own; nothing when it is absent or cannot be opened.
std::optional<std::string> ReadFormat(TQXClipboardFormat format)
{
    // Presence is tested first, so an absent format costs neither an open nor the waits between
    // tries.
    if (!QXClipboard().HasFormat(format) || !TryOpenForReading())
        return std::nullopt;
    std::string bytes;
    QXCloseClipboardAfter([&] {
        // If the format yields no stream once the clipboard is open, the answer is an empty
        // string, not nothing.
        if (auto stream = QXClipboard().GetAsStream(format))
            bytes = stream->View();
    });
    return bytes;
}

TQXUnicodeString CutAtZero(TQXUnicodeString text)
{
    // Clipboard text may carry a terminator and leftovers behind it: "ab", zero, "cd" becomes
    // "ab".
    if (auto zero = text.find(u'\0'); zero != TQXUnicodeString::npos)
        text.resize(zero);
    return text;
}

// MIME names of picture kinds, as Windows programs exchange pictures.

constexpr std::array<TQXGraphicType, 8> mimeProbingOrder
    = {qxgtSVG, qxgtPNG, qxgtGIF, qxgtJPEG, qxgtWebP, qxgtWDP, qxgtTIFF, qxgtAnyMap};

/// The first, second and third name of a kind; absent ones empty.
std::array<std::string, 3> MimeNames(TQXGraphicType graphicType)
{
    // The third name exists for PNG alone; callers skip the empty entries.
    return {TQXGraphicHandler::GetMimeByType(graphicType), TQXGraphicHandler::GetMimeByType2(graphicType),
        graphicType == qxgtPNG ? std::string("PNG") : std::string()};
}

fw::Owned<TQXGraphicFM> GraphicUnderMimeNames(TQXGraphicType graphicType)
{
    // A name whose data is missing or does not load is no failure yet: the next name of the same
    // kind gets its turn.
    for (const std::string& name : MimeNames(graphicType)) {
        if (name.empty() || !QXClipboard().HasFormatEx(name))
            continue;
        if (auto stream = QXGetDataFromClipboardEx(name)) {
            stream->SetPosition(0);
            if (auto graphic = QXGraphicHandler().LoadFromStream(*stream))
                return graphic;
        }
    }
    return nullptr;
}

} // namespace

// The reference is good only until the object is replaced, by `QXSetClipboard` or by a change of
// platform, so callers fetch it anew instead of keeping it.
TQXFMXClipboard& QXClipboard()
{
    ClipboardSlot& slot = Slot();
    // A given object survives a change of platform; one made here is rebuilt when the platform no
    // longer matches.
    if (!slot.Object || (!slot.Given && slot.MadeFor != fw::Platform())) {
        slot.Object = MakePlatformClipboard(fw::Platform());
        slot.MadeFor = fw::Platform();
        slot.Given = false;
    }
    return *slot.Object;
}

fw::Owned<TQXFMXClipboard> QXSetClipboard(fw::Owned<TQXFMXClipboard> clipboard)
{
    ClipboardSlot& slot = Slot();
    // Must precede the swap, after which `clipboard` holds the previous object. Passing null
    // clears the flag and empties the slot, so the next `QXClipboard` call makes a platform object
    // again.
    slot.Given = clipboard != nullptr;
    std::swap(slot.Object, clipboard);
    return clipboard;
}

void QXPlatformClipboardChanged(fw::TOSPlatform platform)
{
    ClipboardSlot& slot = Slot();
    // Only drops the object; `QXClipboard` makes the next one when it is needed.
    if (!slot.Given && slot.MadeFor == platform)
        slot.Object = nullptr;
}

// ---- Opening, closing, clearing ----

bool QXTryOpenClipboard()
{
    if (IsIOS())
        return ios::QXTryOpenClipboard();
    constexpr int tries = 5;
    // Off iOS this answers true or raises, never false. Five failures in a row cost waits of 250,
    // 500, 750 and 1000 ms, 2.5 seconds together, and then the last exception goes to the caller.
    for (int attempt = 1;; ++attempt) {
        try {
            QXClipboard().Open();
            return true;
        } catch (...) {
            if (attempt == tries)
                throw;
        }
        QXClipboard().WaitBeforeRetry(attempt);
    }
}

void QXCloseClipboard()
{
    if (IsIOS()) {
        ios::QXCloseClipboard();
        return;
    }
    QXClipboard().Close();
}

void QXClearClipboard()
{
    if (IsIOS()) {
        ios::QXClearClipboard();
        return;
    }
    // Windows empties the clipboard only while it is open, so the other platforms clear directly
    // and Windows goes through an open and a close.
    if (fw::Platform() != fw::pfWindows) {
        QXClipboard().Clear();
        return;
    }
    if (QXTryOpenClipboard())
        QXCloseClipboardAfter([] { QXClipboard().Clear(); });
}

// ---- Presence ----

bool QXClipboardHasQXF()
{
    if (IsIOS())
        return ios::QXClipboardHasFormat(qxcbfQXF);
    return QXClipboard().HasFormat(qxcbfQXF);
}

bool QXClipboardHasRTF()
{
    if (IsIOS())
        return ios::QXClipboardHasFormat(qxcbfRTF);
    return QXClipboard().HasFormat(qxcbfRTF);
}

bool QXClipboardHasHTML()
{
    if (IsIOS())
        return ios::QXClipboardHasFormat(qxcbfHTML);
    return QXClipboard().HasFormat(qxcbfHTML);
}

bool QXClipboardHasTextW()
{
    if (IsIOS())
        return ios::QXClipboardHasTextW();
    return QXClipboard().HasFormat(qxcbfTextW);
}

bool QXClipboardHasTextA()
{
    return QXClipboard().HasFormat(qxcbfTextA);
}

bool QXClipboardHasURL()
{
    if (IsIOS())
        return ios::QXClipboardHasURL();
    // Either form will do, since `QXGetURLFromClipboard` reads both.
    return QXClipboard().HasFormat(qxcbfURLW) || QXClipboard().HasFormat(qxcbfURLA);
}

bool QXClipboardHasBitmap()
{
    if (IsIOS())
        return ios::QXClipboardHasBitmap();
    return QXClipboard().HasImage();
}

bool QXClipboardHasFiles()
{
    return QXClipboard().HasFiles();
}

bool QXClipboardHasMimeGraphic()
{
    for (TQXGraphicType graphicType : mimeProbingOrder) {
        // A kind that has no graphic class here is skipped, so a picture that could not be loaded
        // is not announced.
        if (!QXGraphicHandler().GetGraphicClassByType(graphicType))
            continue;
        for (const std::string& name : MimeNames(graphicType))
            if (!name.empty() && QXClipboard().HasFormatEx(name))
                return true;
    }
    return false;
}

// ---- Text and URLs ----

bool QXGetTextFromClipboardW(TQXUnicodeString& text, TQXClipboardFormat format)
{
    if (IsIOS())
        return ios::QXGetTextFromClipboardW(text, format);
    // Cleared first, so that a false answer leaves no old text behind.
    text.clear();
    std::optional<std::string> bytes = ReadFormat(format);
    if (!bytes)
        return false;
    // A format that is present but empty is a success with empty text.
    if (bytes->empty())
        return true;
    if (fw::Platform() == fw::pfWindows) {
        // UTF-16 little-endian; an odd last byte makes a unit of its own.
        text.resize((bytes->size() + 1) / 2);
        // Even bytes fill the low half of a unit and odd bytes the high half: AC 20 gives 0x20AC.
        // Three bytes 41 00 42 make (3 + 1) / 2 = 2 units, 0x0041 and 0x0042. The OR relies on
        // `resize` having filled the cleared string with zeros.
        for (std::size_t i = 0; i < bytes->size(); ++i)
            text[i / 2]
                = static_cast<char16_t>(text[i / 2] | static_cast<unsigned char>((*bytes)[i]) << (i % 2 == 0 ? 0 : 8));
    } else {
        text = QXU_UTF8ToUnicode(*bytes);
    }
    text = CutAtZero(std::move(text));
    return true;
}

bool QXSetTextToClipboardW(fw::UnicodeView text, TQXClipboardFormat format)
{
    if (IsIOS())
        return ios::QXSetTextToClipboardW(text, format);
    TQXMemoryStream stream;
    if (fw::Platform() == fw::pfWindows) {
        std::string bytes;
        bytes.reserve(text.size() * 2 + 2);
        // Low byte first; surrogate pairs pass as two ordinary units. "Hi" becomes 48 00 69 00
        // and, with the terminator below, 6 bytes, just what was reserved.
        for (char16_t unit : text) {
            bytes.push_back(static_cast<char>(unit & 0xff));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        bytes.append(2, '\0');
        stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    } else {
        // Off Windows the length alone marks the end; no terminator is added.
        const TQXRawByteString bytes = QXUtf8Encode(text);
        stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    }
    stream.SetPosition(0);
    return QXClipboard().SetAsStream(format, stream);
}

bool QXGetTextFromClipboardA(TQXAnsiString& text, TQXClipboardFormat format)
{
    if (IsIOS())
        return ios::QXGetTextFromClipboardA(text, format);
    text.clear();
    std::optional<std::string> bytes = ReadFormat(format);
    if (!bytes)
        return false;
    // Without a zero byte `find` gives `npos`, and `substr` then takes the whole string.
    text = bytes->substr(0, bytes->find('\0'));
    return true;
}

bool QXSetTextToClipboardA(fw::ByteView text, TQXClipboardFormat format)
{
    if (IsIOS())
        return ios::QXSetTextToClipboardA(text, format);
    TQXMemoryStream stream;
    stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    // One zero byte ends the text, on every platform that gets here.
    const char zero = 0;
    stream.WriteBuffer(&zero, 1);
    stream.SetPosition(0);
    return QXClipboard().SetAsStream(format, stream);
}

bool QXGetURLFromClipboard(TQXUnicodeString& url)
{
    if (IsIOS())
        return ios::QXGetURLFromClipboard(url);
    url.clear();
    // The Unicode form wins. Even an empty one counts as found and keeps the ANSI form from being
    // tried.
    if (QXGetTextFromClipboardW(url, qxcbfURLW))
        return true;
    TQXAnsiString ansi;
    if (!QXGetTextFromClipboardA(ansi, qxcbfURLA))
        return false;
    url = QXU_AnsiToUnicode(0, ansi);
    return true;
}

TQXCodePage QXGetClipboardCodePage()
{
    // Fewer than four bytes cannot hold a locale identifier, so the keyboard's code page answers
    // instead.
    if (std::optional<std::string> locale = ReadFormat(qxcbfLocale); locale && locale->size() >= 4) {
        std::uint32_t localeId = 0;
        // Little-endian, so the loop starts from the highest byte: 09 04 00 00 gives 0x00000409.
        for (int i = 3; i >= 0; --i)
            localeId = localeId << 8 | static_cast<unsigned char>((*locale)[static_cast<std::size_t>(i)]);
        return QXU_GetLocaleCodePage(localeId);
    }
    return QXGetKeyboardCodePage();
}

// ---- Raw data ----

std::unique_ptr<TQXMemoryStream> QXGetDataFromClipboard(TQXClipboardFormat format)
{
    if (IsIOS())
        return ios::QXGetDataFromClipboard(format);
    return QXClipboard().GetAsStream(format);
}

std::unique_ptr<TQXMemoryStream> QXGetDataFromClipboardEx(std::string_view formatName)
{
    return QXClipboard().GetAsStreamEx(formatName);
}

bool QXSetDataToClipboard(TQXClipboardFormat format, TQXMemoryStream& stream)
{
    if (IsIOS())
        return ios::QXSetDataToClipboard(format, stream);
    // Off Windows the stream is handed over from its start, wherever the caller left it; on
    // Windows its position is passed on as it is.
    if (fw::Platform() != fw::pfWindows)
        stream.SetPosition(0);
    return QXClipboard().SetAsStream(format, stream);
}

bool QXSetDataToClipboardEx(std::string_view formatName, TQXMemoryStream& stream)
{
    if (fw::Platform() != fw::pfWindows)
        stream.SetPosition(0);
    return QXClipboard().SetAsStreamEx(formatName, stream);
}

// ---- Pictures and files ----

fw::Owned<TQXGraphicFM> QXGetBitmapFromClipboard()
{
    if (IsIOS())
        return ios::QXGetBitmapFromClipboard();
    fw::Owned<TQXGraphicFM> graphic = QXGraphicHandler().CreateGraphicByType(qxgtBitmap);
    // The handler decides which class stands for bitmaps; if it is not a raster one, it cannot
    // take the pixels and there is no picture.
    auto* raster = dynamic_cast<TQXRasterGraphicFM*>(graphic.get());
    if (!raster)
        return nullptr;
    // An absent or unreadable image gives no picture at all: an empty one would be pasted over the
    // selection.
    try {
        fw::TBitmap bitmap;
        if (!QXClipboard().AssignTo(bitmap) || bitmap.IsEmpty())
            return nullptr;
        raster->SetBitmap(bitmap);
    } catch (...) {
        return nullptr;
    }
    return graphic;
}

bool QXSetBitmapToClipboard(const TQXGraphicFM* graphic)
{
    if (IsIOS())
        return ios::QXSetBitmapToClipboard(graphic);
    if (!graphic)
        return false;
    const TQXGraphicHandler& handler = QXGraphicHandler();
    // First the graphic is offered as it is. Only an exception leads on to the conversion below; a
    // plain false is returned at once.
    if (handler.CanBeCopiedToClipboard(graphic)) {
        try {
            return QXClipboard().AssignGraphic(graphic);
        } catch (...) {
        }
    }
    // A bitmap that could not be put has nothing simpler to be converted to.
    if (handler.GetGraphicType(graphic) == qxgtBitmap)
        return false;
    try {
        fw::Owned<TQXRasterGraphicFM> converted = handler.ToBitmap(graphic, 0xFFFFFFFF, false);
        // Makes sure that the second attempt really offers a bitmap and not another raster kind.
        if (!converted || handler.GetGraphicType(converted.get()) != qxgtBitmap)
            return false;
        return QXClipboard().AssignGraphic(converted.get());
    } catch (...) {
        return false;
    }
}

bool QXSetGraphicToClipboardAsMime(const TQXGraphicFM* graphic, bool allNames)
{
    const TQXGraphicType graphicType = QXGraphicHandler().GetGraphicType(graphic);
    // These kinds are not exchanged under MIME names; bitmaps have `QXSetBitmapToClipboard`.
    if (graphicType == qxgtBitmap || graphicType == qxgtMetafile || graphicType == qxgtOther)
        return false;
    TQXMemoryStream stream;
    try {
        // Encoded once, before the clipboard is touched: a failure here leaves its contents as
        // they were.
        graphic->SaveToStream(stream, false);
    } catch (...) {
        return false;
    }
    const std::array<std::string, 3> names = MimeNames(graphicType);
    bool put = false;
    // Without `allNames` the loop ends after the first name. With it, a PNG is put under up to
    // three names, all with the same bytes.
    for (std::size_t i = 0; i < names.size() && (i == 0 || allNames); ++i)
        if (!names[i].empty()) {
            // An earlier put may have moved the position, and on Windows `QXSetDataToClipboardEx`
            // does not rewind.
            stream.SetPosition(0);
            // The call stands left of `||`, so later names are still put after one has succeeded;
            // a single success is enough for true.
            put = QXSetDataToClipboardEx(names[i], stream) || put;
        }
    return put;
}

fw::Owned<TQXGraphicFM> QXGetGraphicFromClipboardAsMime(TQXGraphicType preferred)
{
    // `qxgtOther` means no preference. A preferred kind that is absent or does not load is no
    // failure: the search goes on with the others.
    if (preferred != qxgtOther)
        if (auto graphic = GraphicUnderMimeNames(preferred))
            return graphic;
    // The first kind that loads wins, so SVG is chosen over PNG when both are offered and no
    // preference is given. The preferred kind has had its turn and is not probed twice.
    for (TQXGraphicType graphicType : mimeProbingOrder)
        if (graphicType != preferred)
            if (auto graphic = GraphicUnderMimeNames(graphicType))
                return graphic;
    return nullptr;
}

std::unique_ptr<TQXStringList> QXGetFilesFromClipboard()
{
    return QXClipboard().GetFiles();
}

} // namespace folian
