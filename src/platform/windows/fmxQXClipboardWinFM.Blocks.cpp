// The byte layouts of the Windows clipboard's pictures and file lists. Blocks come from other programs:
// every offset, count and size is held against the block before it is used.

#include "platform/windows/fmxQXClipboardWinFM.h"

#include "foundation/fmxQXUni.h"
#include "framework/drawing/fwBitmap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>

namespace folian {

namespace {

// Reads two bytes, low byte first, without a range check, so the caller must have made sure that
// `at + 1` is inside the block. The casts to unsigned char keep a byte such as 0x80 from being
// sign-extended into the upper bits.
std::uint32_t U16(std::string_view s, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

std::uint32_t U32(std::string_view s, std::size_t at)
{
    return U16(s, at) | U16(s, at + 2) << 16;
}

// Writes in place and drops bits above the low 16; the string must already be long enough.
void PutU16(std::string& s, std::size_t at, std::uint32_t value)
{
    s[at] = static_cast<char>(value & 0xFF);
    s[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

void PutU32(std::string& s, std::size_t at, std::uint32_t value)
{
    PutU16(s, at, value & 0xFFFF);
    PutU16(s, at + 2, value >> 16);
}

// Compression values from the header. `ReadLayout` accepts just these three, the bit-field ones
// with 16 or 32 bits a pixel.
constexpr std::uint32_t dibRGB = 0;
constexpr std::uint32_t dibBitFields = 3;
constexpr std::uint32_t dibAlphaBitFields = 6;

/// Where the pixels of a device-independent bitmap are and how they are packed.
struct DibLayout {
    int Width = 0;
    int Height = 0;
    bool BottomUp = true;
    int BitCount = 0;
    std::uint32_t Compression = dibRGB;
    /// Red, green, blue and alpha masks of 16- and 32-bit pixels; alpha 0 for opaque ones.
    std::array<std::uint32_t, 4> Masks{};
    /// Premultiplied pixels of the colour table.
    std::vector<std::uint32_t> Palette;
    // Both byte values are 64-bit, so sums built from 32-bit header fields cannot wrap before they
    // are compared with the block size.
    std::uint64_t PixelOffset = 0;
    std::uint64_t Stride = 0;
};

// Works through the block in storage order: header, colour masks, colour table, then the extent of
// the pixels. A result means that every row lies wholly inside the block, which `HasAlpha` and
// `DecodeRow` depend on because they index it without checks of their own.
std::optional<DibLayout> ReadLayout(std::string_view block)
{
    if (block.size() < 4)
        return std::nullopt;
    DibLayout layout;
    const std::uint32_t headerSize = U32(block, 0);
    std::int64_t height = 0;
    std::uint64_t colorsUsed = 0;
    std::uint64_t entrySize = 4;
    if (headerSize == 12 && block.size() >= 12) {
        // The old core header: 16-bit sizes and 3-byte colour entries.
        layout.Width = static_cast<int>(U16(block, 4));
        height = static_cast<std::int16_t>(U16(block, 6));
        layout.BitCount = static_cast<int>(U16(block, 10));
        entrySize = 3;
    } else if (headerSize >= 40 && headerSize <= block.size()) {
        layout.Width = static_cast<std::int32_t>(U32(block, 4));
        height = static_cast<std::int32_t>(U32(block, 8));
        layout.BitCount = static_cast<int>(U16(block, 14));
        layout.Compression = U32(block, 16);
        colorsUsed = U32(block, 32);
    } else {
        return std::nullopt;
    }
    // INT_MIN is refused because its negation does not fit the int that holds the height.
    if (layout.Width <= 0 || height == 0 || height == INT_MIN)
        return std::nullopt;
    layout.BottomUp = height > 0;
    layout.Height = static_cast<int>(height > 0 ? height : -height);
    // The product is taken in 64 bits and checked here, before `QXDIBToBitmap` allocates a bitmap
    // of this size.
    if (layout.Width * std::int64_t{layout.Height} > fw::TBitmap::DefaultPixelLimit())
        return std::nullopt;

    const int bits = layout.BitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return std::nullopt;
    std::uint64_t offset = headerSize;
    if (layout.Compression == dibBitFields || layout.Compression == dibAlphaBitFields) {
        if (bits != 16 && bits != 32)
            return std::nullopt;
        const int masks = layout.Compression == dibAlphaBitFields ? 4 : 3;
        // Headers of 52 bytes and more hold the masks; the plain header is followed by them.
        const std::uint64_t at = headerSize >= 52 ? 40 : offset;
        if (at + 4 * static_cast<std::uint64_t>(masks) > block.size())
            return std::nullopt;
        for (int i = 0; i < masks; ++i)
            layout.Masks[static_cast<std::size_t>(i)]
                = U32(block, static_cast<std::size_t>(at) + 4 * static_cast<std::size_t>(i));
        // With three masks announced, a header of 56 bytes or more still has an alpha mask at byte
        // 52; a zero there leaves the pixels opaque.
        if (headerSize >= 56 && masks == 3)
            layout.Masks[3] = U32(block, 52);
        // Masks that follow the header push the pixels back: a 40-byte header with three masks
        // puts them at 52 or later. Masks inside a longer header are already counted in its size.
        if (headerSize < 52)
            offset += 4 * static_cast<std::uint64_t>(masks);
    } else if (layout.Compression == dibRGB) {
        // Without bit fields a 16-bit pixel has five bits for each colour, and its top bit is
        // ignored.
        if (bits == 16)
            layout.Masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else {
        return std::nullopt; // run-length and embedded codecs are not read
    }

    if (bits <= 8) {
        // A count of zero stands for the full table, for example 16 entries at 4 bits.
        const std::uint64_t tableSize = colorsUsed != 0 ? colorsUsed : std::uint64_t{1} << bits;
        if (tableSize > (block.size() - std::min<std::uint64_t>(offset, block.size())) / entrySize)
            return std::nullopt;
        // Entries that no index can reach are not stored, but the offset still passes them: an
        // 8-bit bitmap with 300 entries keeps 256 and skips 300.
        const std::uint64_t kept = std::min<std::uint64_t>(tableSize, std::uint64_t{1} << bits);
        for (std::uint64_t i = 0; i < kept; ++i) {
            const std::size_t at = static_cast<std::size_t>(offset + i * entrySize);
            const auto b = static_cast<unsigned char>(block[at]);
            const auto g = static_cast<unsigned char>(block[at + 1]);
            const auto r = static_cast<unsigned char>(block[at + 2]);
            layout.Palette.push_back(0xFF000000u | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b);
        }
        offset += tableSize * entrySize;
    } else {
        offset += colorsUsed * 4; // a table that only suggests colours to show the bitmap with
    }

    // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32
    // = 3 words, so 12 bytes.
    layout.Stride = (static_cast<std::uint64_t>(layout.Width) * static_cast<std::uint64_t>(bits) + 31) / 32 * 4;
    // The first test must come first, since the subtraction would wrap for an offset past the end.
    // The division then counts the whole rows that are present.
    if (offset > block.size() || (block.size() - offset) / layout.Stride < static_cast<std::uint64_t>(layout.Height))
        return std::nullopt;
    layout.PixelOffset = offset;
    return layout;
}

/// One channel of a packed pixel scaled to 8 bits.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask)
{
    // A zero mask has no lowest set bit to shift to, and would make the division below one by
    // zero.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t max = mask >> shift;
    const std::uint32_t value = (pixel & mask) >> shift;
    // Rounds to nearest. With mask 0x7C00 the maximum is 31, so 31 becomes 255 and 16 becomes
    // (4080 + 15) / 31 = 132. The 64-bit product leaves room for a mask that covers all 32 bits.
    return static_cast<std::uint32_t>((std::uint64_t{value} * 255 + max / 2) / max);
}

/// 32-bit pixels without bit fields carry alpha only when some pixel's alpha is not zero.
bool HasAlpha(std::string_view block, const DibLayout& layout)
{
    for (int y = 0; y < layout.Height; ++y) {
        const std::size_t row = static_cast<std::size_t>(layout.PixelOffset + layout.Stride * y);
        for (int x = 0; x < layout.Width; ++x)
            if (block[row + 4 * static_cast<std::size_t>(x) + 3] != 0)
                return true;
    }
    return false;
}

// Decodes one stored row into premultiplied pixels with alpha in the top byte. `row` is the byte
// offset of the row in the block, and `out` needs room for `Width` pixels. `alpha` matters just
// for 32-bit pixels without bit fields.
void DecodeRow(std::string_view block, const DibLayout& layout, std::size_t row, bool alpha, std::uint32_t* out)
{
    const auto byte = [&](std::size_t at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(block[at])); };
    const int bits = layout.BitCount;
    for (int x = 0; x < layout.Width; ++x) {
        const auto ux = static_cast<std::size_t>(x);
        if (bits <= 8) {
            const std::uint32_t packed = byte(row + ux * static_cast<std::size_t>(bits) / 8);
            // The leftmost pixel is in the highest bits of a byte. At 4 bits, x = 3 starts at bit
            // 12, which is byte 1 with shift 8 - 4 - 4 = 0, the low half.
            const int shift = 8 - bits - static_cast<int>(ux * static_cast<std::size_t>(bits) % 8);
            const std::uint32_t index = packed >> shift & ((1u << bits) - 1);
            // A table may be shorter than the index range, such as 10 entries at 4 bits; index 12
            // then gives opaque black.
            out[x] = index < layout.Palette.size() ? layout.Palette[index] : 0xFF000000u;
        } else if (bits == 24) {
            const std::size_t at = row + 3 * ux;
            out[x] = 0xFF000000u | byte(at + 2) << 16 | byte(at + 1) << 8 | byte(at);
        } else if (bits == 32 && layout.Compression == dibRGB) {
            // The pixels are premultiplied, as this object writes them; a colour above its alpha is cut.
            const std::size_t at = row + 4 * ux;
            const std::uint32_t a = alpha ? byte(at + 3) : 255;
            // Cutting each colour to the alpha keeps the premultiplied rule: red 0xFF with alpha
            // 0x80 becomes 0x80.
            out[x] = a << 24 | std::min(byte(at + 2), a) << 16 | std::min(byte(at + 1), a) << 8 | std::min(byte(at), a);
        } else {
            const std::uint32_t packed = bits == 16 ? U16(block, row + 2 * ux) : U32(block, row + 4 * ux);
            const auto& m = layout.Masks;
            const std::uint32_t a = m[3] != 0 ? Channel(packed, m[3]) : 255;
            // Bit-field colours are taken as not yet multiplied by alpha, unlike those of the
            // branch above, so they are premultiplied here.
            out[x] = fw::PremultiplyColor(
                a << 24 | Channel(packed, m[0]) << 16 | Channel(packed, m[1]) << 8 | Channel(packed, m[2]));
        }
    }
}

} // namespace

// Bytes not set below stay zero, among them the compression field, which `ReadLayout` reads as
// `dibRGB`. An empty bitmap gives 44 bytes: the header and one zero pixel.
std::string QXBitmapToDIB(const fw::TBitmap& bitmap)
{
    const int width = std::max(bitmap.Width(), 1);
    const int height = std::max(bitmap.Height(), 1);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::string block(40 + rowBytes * static_cast<std::size_t>(height), '\0');
    PutU32(block, 0, 40);
    PutU32(block, 4, static_cast<std::uint32_t>(width));
    // A positive height marks the rows as stored from the bottom up, which the row order of the
    // loop below must match.
    PutU32(block, 8, static_cast<std::uint32_t>(height));
    PutU16(block, 12, 1);
    PutU16(block, 14, 32);
    // The image size is that of the bitmap as given, before an empty side became 1.
    PutU32(block, 20,
        static_cast<std::uint32_t>(std::uint64_t{4} * static_cast<std::uint64_t>(bitmap.Width())
            * static_cast<std::uint64_t>(bitmap.Height())));
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint32_t* row = bitmap.ScanLine(y);
        const std::size_t out = 40 + rowBytes * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < bitmap.Width(); ++x)
            PutU32(block, out + 4 * static_cast<std::size_t>(x), row[x]);
    }
    return block;
}

bool QXDIBToBitmap(std::string_view block, fw::TBitmap& bitmap)
{
    const std::optional<DibLayout> layout = ReadLayout(block);
    if (!layout)
        return false;
    // Decided once for the whole picture, because a single non-zero alpha makes the alpha of every
    // pixel count.
    const bool alpha = layout->BitCount == 32 && layout->Compression == dibRGB && HasAlpha(block, *layout);
    // Decoding goes into a separate bitmap that is moved over at the end, so the caller's bitmap
    // changes only on success.
    fw::TBitmap result(layout->Width, layout->Height);
    for (int y = 0; y < layout->Height; ++y) {
        const int line = layout->BottomUp ? layout->Height - 1 - y : y;
        DecodeRow(block, *layout, static_cast<std::size_t>(layout->PixelOffset + layout->Stride * y), alpha,
            result.ScanLine(line));
    }
    bitmap = std::move(result);
    return true;
}

std::vector<TQXUnicodeString> QXDropFilesNames(std::string_view block)
{
    constexpr std::size_t headerSize = 20;
    // Covers the two header reads below, the last of which ends at byte 20.
    if (block.size() < headerSize)
        return {};
    const std::size_t offset = U32(block, 0);
    const bool wide = U32(block, 16) != 0;
    std::vector<TQXUnicodeString> names;
    std::size_t at = offset;
    // An offset at or past the end skips the loop and gives no names. Otherwise reading stops at
    // the first empty name or at the end of the block, so a last name without its zero is still
    // kept.
    while (at < block.size()) {
        TQXUnicodeString name;
        if (wide) {
            for (; at + 1 < block.size(); at += 2) {
                const auto unit = static_cast<char16_t>(U16(block, at));
                if (unit == 0)
                    break;
                name += unit;
            }
            // Steps over the ending zero. With names at 20, "a" and its zero take 20 to 23 and the
            // next name starts at 24; when the block ran out instead, this ends the outer loop.
            at += 2;
        } else {
            // When no zero is left, `find` gives its largest value and the minimum turns that into
            // the end of the block.
            const std::size_t end = std::min(block.find('\0', at), block.size());
            name = QXU_AnsiToUnicode(0, block.substr(at, end - at));
            at = end + 1;
        }
        if (name.empty())
            break;
        names.push_back(std::move(name));
    }
    return names;
}

} // namespace folian
