#include "foundation/fmxQXFMisc.h"

#include "framework/core/fwStream.h"

namespace folian {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

/// The byte of the two digits at `text[i]`, or -1.
int HexByte(fw::ByteView text, std::size_t i)
{
    int high = HexValue(text[i]);
    int low = HexValue(text[i + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

void AppendHexBytes(TQXRawByteString& out, const std::uint8_t* data, std::size_t count)
{
    out.reserve(out.size() + count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        out += hexDigits[data[i] >> 4];
        out += hexDigits[data[i] & 15];
    }
}

} // namespace

void QXFWrite(fw::TStream& stream, fw::ByteView s)
{
    if (!s.empty())
        stream.WriteBuffer(s.data(), static_cast<std::int64_t>(s.size()));
}

TQXRawByteString QXFStream2TextString(const fw::TMemoryStream& stream)
{
    TQXRawByteString result;
    fw::ByteView bytes = stream.View();
    AppendHexBytes(result, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return result;
}

TQXRawByteString QXEncodeString(fw::ByteView s)
{
    TQXRawByteString result;
    AppendHexBytes(result, reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    return result;
}

bool QXFTextString2Stream(fw::ByteView text, fw::TMemoryStream& stream)
{
    if (text.size() % 2 != 0)
        return false;
    std::size_t count = text.size() / 2;
    stream.SetSize(static_cast<std::int64_t>(count));
    std::uint8_t* memory = stream.Memory();
    if (count)
        std::fill(memory, memory + count, std::uint8_t(0));
    for (std::size_t i = 0; i < count; ++i) {
        int value = HexByte(text, i * 2);
        if (value < 0)
            return false;
        memory[i] = static_cast<std::uint8_t>(value);
    }
    return true;
}

TQXRawByteString QXDecodeString(fw::ByteView text)
{
    TQXRawByteString result;
    if (text.size() % 2 != 0)
        return result;
    result.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int value = HexByte(text, i);
        if (value < 0)
            break;
        result += static_cast<char>(value);
    }
    return result;
}

TQXRawByteString QXEncodeWideString(fw::UnicodeView s)
{
    TQXRawByteString result;
    result.reserve(s.size() * 4);
    for (char16_t c : s)
        for (int shift = 12; shift >= 0; shift -= 4)
            result += hexDigits[(c >> shift) & 15];
    return result;
}

TQXUnicodeString QXEncodeWideString2(fw::UnicodeView s)
{
    TQXRawByteString digits = QXEncodeWideString(s);
    return TQXUnicodeString(digits.begin(), digits.end());
}

TQXUnicodeString QXDecodeWideString(fw::ByteView text)
{
    TQXUnicodeString result;
    if (text.size() % 4 != 0)
        return result;
    result.reserve(text.size() / 4);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int high = HexByte(text, i);
        int low = HexByte(text, i + 2);
        if (high < 0 || low < 0)
            break;
        result += static_cast<char16_t>(high * 256 + low);
    }
    return result;
}

} // namespace folian
