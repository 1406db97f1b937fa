// Decoding and encoding through GdkPixbuf. Its pixels are straight RGB(A) bytes; ours are
// premultiplied native-endian ARGB words, so every transfer converts.

#include "framework/drawing/fwBitmap.h"

#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <span>

namespace fw {

namespace {

std::vector<std::string> TakeStrings(gchar** list)
{
    // Takes ownership of the null-terminated array and frees it with its strings. The entries are
    // lower-cased because `FindBitmapCodec` compares with a lower-cased key; a null list gives an
    // empty result.
    std::vector<std::string> r;
    for (gchar** p = list; p && *p; ++p)
        r.push_back(LowerCase(ByteView(*p)));
    g_strfreev(list);
    return r;
}

std::string TakeString(gchar* s)
{
    // Copies before freeing, as GdkPixbuf hands over strings that the caller must release with
    // `g_free`. Null becomes an empty string.
    std::string r = s ? s : "";
    g_free(s);
    return r;
}

std::vector<TBitmapCodecInfo> ListCodecs()
{
    std::vector<TBitmapCodecInfo> codecs;
    GSList* formats = gdk_pixbuf_get_formats();
    for (GSList* item = formats; item; item = item->next) {
        auto* format = static_cast<GdkPixbufFormat*>(item->data);
        // Disabled formats are left out, so `FindBitmapCodec` cannot return one.
        if (gdk_pixbuf_format_is_disabled(format))
            continue;
        TBitmapCodecInfo info;
        info.Name = TakeString(gdk_pixbuf_format_get_name(format));
        info.Description = TakeString(gdk_pixbuf_format_get_description(format));
        info.Extensions = TakeStrings(gdk_pixbuf_format_get_extensions(format));
        info.MimeTypes = TakeStrings(gdk_pixbuf_format_get_mime_types(format));
        info.CanWrite = gdk_pixbuf_format_is_writable(format);
        codecs.push_back(std::move(info));
    }
    // Frees only the list nodes; the format records belong to GdkPixbuf.
    g_slist_free(formats);
    return codecs;
}

/// True for a BMP file whose info header claims more bytes than any kind of BMP header has (124). The loader
/// would first make room for that many, up to 4 GB, and only then refuse the size.
bool IsBMPWithDamagedHeader(std::span<const std::uint8_t> head)
{
    constexpr std::size_t infoSizeAt = 14;
    constexpr std::uint32_t largestInfoHeader = 124;
    // Needs 18 bytes: the 14 of the file header and the 4 of the size field. Shorter input is not
    // judged here and goes on to the loader.
    if (head.size() < infoSizeAt + 4 || head[0] != 'B' || head[1] != 'M')
        return false;
    std::uint32_t size = 0;
    // Assembles the little-endian field byte by byte, independent of the machine's byte order.
    // Bytes 28 00 00 00 (hex) give 40, which passes; 00 01 00 00 give 256, which is refused.
    for (std::size_t i = 0; i < 4; ++i)
        size |= std::uint32_t(head[infoSizeAt + i]) << (8 * i);
    return size > largestInfoHeader;
}

/// The loader's state while the header is read: a picture larger than the limit stops decoding.
struct TSizeCheck {
    // Must stay the first member, because `DecodePixels` sets it by position in the braces.
    std::int64_t Limit = 0;
    int Width = 0;
    int Height = 0;
    bool Refused = false;
    /// The size asked for, when both sides are above 0; the picture's own otherwise.
    int WantedWidth = 0;
    int WantedHeight = 0;

    // Called by the loader once it knows the picture's size and before the pixels are allocated.
    // It throws nothing, since it runs inside C code: it records the refusal, and `DecodePixels`
    // raises the error later.
    static void OnSizePrepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data)
    {
        auto* self = static_cast<TSizeCheck*>(data);
        // With a wanted size the loader scales, and the limit then applies to the scaled size. A
        // 10000 x 10000 picture wanted at 100 x 100 counts as 10000 pixels.
        if (self->WantedWidth > 0 && self->WantedHeight > 0 && width > 0 && height > 0) {
            width = self->WantedWidth;
            height = self->WantedHeight;
            gdk_pixbuf_loader_set_size(loader, width, height);
        }
        self->Width = width;
        self->Height = height;
        // Multiplied in 64 bits: 70000 x 70000 is 4,900,000,000, more than a 32-bit int holds.
        if (width <= 0 || height <= 0 || std::int64_t(width) * height > self->Limit) {
            self->Refused = true;
            // A size of zero makes every loader stop before it allocates the pixels.
            gdk_pixbuf_loader_set_size(loader, 0, 0);
        }
    }
};

std::string ErrorText(GError* error, const char* fallback)
{
    // The text is copied before the error is freed, as the message belongs to it. The caller must
    // not use `error` afterwards.
    std::string text = error && error->message ? error->message : fallback;
    if (error)
        g_error_free(error);
    return text;
}

/// Hands the encoder's pieces to the sink; what the sink raises is kept to be raised again.
struct TSaveSink {
    const std::function<void(std::span<const std::uint8_t>)>* Write = nullptr;
    std::exception_ptr Error;

    static gboolean Callback(const gchar* buf, gsize count, GError** error, gpointer data)
    {
        auto* self = static_cast<TSaveSink*>(data);
        try {
            (*self->Write)({reinterpret_cast<const std::uint8_t*>(buf), count});
            return TRUE;
        } catch (...) {
            // An exception must not travel through the encoder's C frames. It is stored here, the
            // encoder is stopped with FALSE and a set error, and `Save` raises the stored
            // exception once the encoder has returned.
            self->Error = std::current_exception();
            g_set_error_literal(error, GDK_PIXBUF_ERROR, GDK_PIXBUF_ERROR_FAILED, "The picture could not be written");
            return FALSE;
        }
    }
};

} // namespace

const std::vector<TBitmapCodecInfo>& BitmapCodecs()
{
    // Listed once, on first use. The vector does not change afterwards, so the pointers that
    // `FindBitmapCodec` returns stay valid.
    static const std::vector<TBitmapCodecInfo> codecs = ListCodecs();
    return codecs;
}

const TBitmapCodecInfo* FindBitmapCodec(std::string_view extensionOrName)
{
    std::string key = LowerCase(extensionOrName);
    // Accepts an extension with or without its dot: ".JPG" becomes "jpg" and then "jpeg", the
    // codec name that `Save` compares with.
    if (!key.empty() && key[0] == '.')
        key.erase(0, 1);
    if (key == "jpg")
        key = "jpeg";
    for (const auto& codec : BitmapCodecs()) {
        if (codec.Name == key
            || std::find(codec.Extensions.begin(), codec.Extensions.end(), key) != codec.Extensions.end())
            return &codec;
    }
    return nullptr;
}

std::string TBitmap::LoadFromBytes(std::span<const std::uint8_t> data, std::int64_t pixelLimit)
{
    // Zero for both sides keeps the picture's own size.
    return LoadFromBytesAtSize(data, 0, 0, pixelLimit);
}

std::string TBitmap::LoadFromBytesAtSize(
    std::span<const std::uint8_t> data, int width, int height, std::int64_t pixelLimit)
{
    std::size_t at = 0;
    return Decode(
        [&](std::uint8_t* buffer, std::size_t size) {
            // Serves the data in the pieces asked for and returns 0 at the end, which stops the
            // loop in `DecodePixels`. 100000 bytes read with a 65536 byte buffer come as 65536,
            // 34464 and 0.
            const std::size_t n = std::min(size, data.size() - at);
            std::copy_n(data.data() + at, n, buffer);
            at += n;
            return n;
        },
        pixelLimit, width, height);
}

std::string TBitmap::LoadFromFile(const std::string& fileName, std::int64_t pixelLimit)
{
    TFileStream in(fileName, fmOpenRead);
    return LoadFromStream(in, pixelLimit);
}

std::string TBitmap::LoadFromStream(TStream& stream, std::int64_t pixelLimit)
{
    return Decode(
        [&](std::uint8_t* buffer, std::size_t size) { return std::size_t(stream.Read(buffer, std::int64_t(size))); },
        pixelLimit);
}

std::string TBitmap::Decode(
    const std::function<std::size_t(std::uint8_t*, std::size_t)>& read, std::int64_t pixelLimit, int width, int height)
{
    // Whatever happens the picture has changed: it is the new one, or empty.
    std::string name;
    try {
        name = DecodePixels(read, pixelLimit, width, height);
    } catch (...) {
        // `DecodePixels` empties the bitmap before it reads, so a failure is a change too and is
        // announced before the exception goes on.
        Changed();
        throw;
    }
    Changed();
    return name;
}

std::string TBitmap::DecodePixels(const std::function<std::size_t(std::uint8_t*, std::size_t)>& read,
    std::int64_t pixelLimit, int wantedWidth, int wantedHeight)
{
    // Emptied first, so that a failure further on does not leave the old picture behind.
    Reallocate(0, 0);
    // A limit of 0 or less selects the default. `check` has to live until the loader is closed,
    // because the signal handler writes to it.
    TSizeCheck check{pixelLimit > 0 ? pixelLimit : DefaultPixelLimit()};
    check.WantedWidth = wantedWidth;
    check.WantedHeight = wantedHeight;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    g_signal_connect(loader, "size-prepared", G_CALLBACK(&TSizeCheck::OnSizePrepared), &check);
    GError* error = nullptr;
    // In pieces, so that nothing more is read once the header has refused the picture.
    std::vector<std::uint8_t> piece(std::size_t{64} * 1024);
    bool ok = true;
    bool any = false;
    while (ok && !check.Refused) {
        std::size_t n = 0;
        try {
            n = read(piece.data(), piece.size());
        } catch (...) {
            // A loader must be closed before its last reference goes. Its own error is of no
            // interest here, as the reader's exception is the one passed on.
            gdk_pixbuf_loader_close(loader, nullptr);
            g_object_unref(loader);
            throw;
        }
        if (n == 0)
            break;
        // Only the first piece is examined, before the loader sees any of it.
        if (!any && IsBMPWithDamagedHeader({piece.data(), n})) {
            gdk_pixbuf_loader_close(loader, nullptr);
            g_object_unref(loader);
            throw EBitmapError("The BMP header is damaged");
        }
        any = true;
        ok = gdk_pixbuf_loader_write(loader, piece.data(), n, &error);
    }
    GError* closeError = nullptr;
    // Closing tells the loader that no more data comes, and this is where a truncated picture can
    // show up. After a failed write `error` already holds the cause, so no second error is asked
    // for.
    const bool closed = gdk_pixbuf_loader_close(loader, ok ? &closeError : nullptr);
    // Tested before the general failure, because a refused picture may also have set a loader
    // error, and the size is the more useful message.
    if (check.Refused) {
        if (error)
            g_error_free(error);
        if (closeError)
            g_error_free(closeError);
        g_object_unref(loader);
        throw EBitmapError("The picture is too large: " + std::to_string(check.Width) + " x "
            + std::to_string(check.Height) + " pixels");
    }
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    // `any` is false for empty input, which ends here like an unknown format.
    if (!any || !ok || !closed || !pixbuf) {
        std::string text = ErrorText(error ? error : closeError, "The picture format is not known");
        if (error && closeError)
            g_error_free(closeError);
        g_object_unref(loader);
        throw EBitmapError(text);
    }
    std::string name;
    // Read while the loader still exists; the format record is not ours to free, but its name is a
    // copy that `TakeString` releases.
    if (GdkPixbufFormat* format = gdk_pixbuf_loader_get_format(loader))
        name = TakeString(gdk_pixbuf_format_get_name(format));

    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    try {
        // The pixbuf belongs to the loader, so the loader is kept until the pixels are copied and
        // must be released here if the allocation throws.
        Reallocate(width, height);
    } catch (...) {
        g_object_unref(loader);
        throw;
    }
    for (int y = 0; y < FHeight; ++y) {
        // Rows are stepped by `rowstride`, as they may be padded beyond `width * channels`.
        const guchar* src = pixels + std::ptrdiff_t(y) * rowstride;
        std::uint32_t* dst = ScanLine(y);
        for (int x = 0; x < FWidth; ++x, src += channels) {
            const unsigned a = alpha ? src[3] : 255;
            // Premultiplies with rounding to nearest: 200 at alpha 128 gives (25600 + 127) / 255 =
            // 100. Alpha 255 leaves the value as it is, and alpha 0 gives 0.
            auto mul = [a](unsigned v) { return (v * a + 127) / 255; };
            dst[x] = (a << 24) | (mul(src[0]) << 16) | (mul(src[1]) << 8) | mul(src[2]);
        }
    }
    MarkDirty();
    g_object_unref(loader);
    return name;
}

void TBitmap::Save(const std::function<void(std::span<const std::uint8_t>)>& sink, std::string_view format,
    std::optional<int> quality) const
{
    // Format and size are checked before anything is encoded, so these failures never reach the
    // sink.
    const TBitmapCodecInfo* codec = FindBitmapCodec(format);
    if (!codec || !codec->CanWrite)
        throw EBitmapError("There is no encoder for the format " + std::string(format));
    if (IsEmpty())
        throw EBitmapError(std::string("An empty bitmap cannot be encoded"));
    // JPEG keeps no alpha: transparent parts are laid on white, as a viewer would show them.
    const bool opaque = codec->Name == "jpeg";
    // Without alpha the pixbuf has three bytes a pixel, otherwise four; the two branches in the
    // loop below must write exactly that many.
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, !opaque, 8, FWidth, FHeight);
    if (!pixbuf)
        throw EBitmapError(std::string("Not enough memory to encode the picture"));
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < FHeight; ++y) {
        guchar* dst = pixels + std::ptrdiff_t(y) * rowstride;
        const std::uint32_t* src = ScanLine(y);
        for (int x = 0; x < FWidth; ++x) {
            const std::uint32_t p = src[x];
            if (opaque) {
                // The share of white that shows through is added directly, since the channels are
                // already multiplied by alpha. Red 100 at alpha 128 becomes 100 + 127 = 227. A
                // premultiplied channel is at most its alpha, so the sum stays within 255.
                const unsigned white = 255 - (p >> 24);
                *dst++ = guchar(((p >> 16) & 0xFF) + white);
                *dst++ = guchar(((p >> 8) & 0xFF) + white);
                *dst++ = guchar((p & 0xFF) + white);
            } else {
                const TAlphaColor c = UnpremultiplyColor(p);
                *dst++ = RedOf(c);
                *dst++ = GreenOf(c);
                *dst++ = BlueOf(c);
                *dst++ = AlphaOf(c);
            }
        }
    }
    std::vector<char*> keys;
    std::vector<char*> values;
    // Declared outside the `if`, because `values` points into it until the encoder has finished.
    std::string qualityText;
    // Only these two encoders are given a quality; for other formats it is ignored. Values outside
    // the range are clamped, so 150 is passed as 100.
    if (quality && (codec->Name == "jpeg" || codec->Name == "webp")) {
        qualityText = std::to_string(std::clamp(*quality, 0, 100));
        keys.push_back(const_cast<char*>("quality"));
        values.push_back(qualityText.data());
    }
    // The encoder finds the end of both arrays by their null entries, which are needed even when
    // there are no options.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    TSaveSink target{&sink};
    GError* error = nullptr;
    const bool ok = gdk_pixbuf_save_to_callbackv(
        pixbuf, &TSaveSink::Callback, &target, codec->Name.c_str(), keys.data(), values.data(), &error);
    g_object_unref(pixbuf);
    if (!ok) {
        // Called before the rethrow so that the `GError` is freed on both ways out. The sink's own
        // exception takes precedence over the encoder's text.
        const std::string text = ErrorText(error, "The picture could not be encoded");
        if (target.Error)
            std::rethrow_exception(target.Error);
        throw EBitmapError(text);
    }
    if (error)
        g_error_free(error);
}

std::string TBitmap::SaveToBytes(std::string_view format, std::optional<int> quality) const
{
    std::string out;
    Save(
        [&out](std::span<const std::uint8_t> piece) {
            // The string serves as a byte buffer: the length is given explicitly, so zero bytes in
            // the data are kept.
            out.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        },
        format, quality);
    return out;
}

void TBitmap::SaveToStream(TStream& stream, std::string_view format, std::optional<int> quality) const
{
    // Each piece goes straight to the stream without being collected first, so pieces written
    // before a failure remain there.
    Save([&](std::span<const std::uint8_t> piece) { stream.WriteBuffer(piece.data(), std::int64_t(piece.size())); },
        format, quality);
}

void TBitmap::SaveToFile(const std::string& fileName, std::string_view format, std::optional<int> quality) const
{
    // Encoded first, so that a picture that cannot be encoded leaves the file as it was.
    const std::string data = SaveToBytes(format, quality);
    TFileStream out(fileName, fmCreate);
    out.WriteBuffer(data.data(), std::int64_t(data.size()));
    out.Close();
}

} // namespace fw
