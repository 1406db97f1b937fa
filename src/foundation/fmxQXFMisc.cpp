/*
 * Encodes values into the lines, hexadecimal digits and sized blocks of the native format and
 * decodes them again. Text and block content reach the stream through `QXFWrite`, while block
 * sizes go through `WriteInt32`. The hexadecimal readers check the length first, then take digit
 * pairs from `HexByte` and stop at a bad one. The header-field readers share a cursor that the
 * caller passes from one call to the next, so fields must be read in the order they were written.
 * No state is kept between calls; a block written in place needs the value from
 * `QXFBeginBinaryBlock` handed to `QXFEndBinaryBlock`.
 */
#include "foundation/fmxQXFMisc.h"

#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"

#include <algorithm>
#include <limits>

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
    // Reads two characters without a bounds check, so `i + 1` must lie inside `text`. The callers
    // ensure this by refusing lengths that are not a multiple of 2 or 4.
    int high = HexValue(text[i]);
    int low = HexValue(text[i + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Each byte gives its high nibble, then its low one: 0x4F becomes "4F". The data must come as
// unsigned bytes, since a negative `char` shifted right would index before the digit table.
void AppendHexBytes(TQXRawByteString& out, const std::uint8_t* data, std::size_t count)
{
    out.reserve(out.size() + count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        out += hexDigits[data[i] >> 4];
        out += hexDigits[data[i] & 15];
    }
}

} // namespace

// Lines

void QXFWrite(fw::TStream& stream, fw::ByteView s)
{
    // An empty view may carry a null data pointer, which is thus kept from the stream.
    if (!s.empty())
        stream.WriteBuffer(s.data(), static_cast<std::int64_t>(s.size()));
}

void QXFWriteW(fw::TStream& stream, fw::UnicodeView s)
{
    QXFWrite(stream, QXU_GetRawUnicode(s));
}

void QXFWriteLine(fw::TStream& stream, fw::ByteView s)
{
    QXFWrite(stream, s);
    QXFWrite(stream, "\r\n");
}

void QXFWriteLineW(fw::TStream& stream, fw::UnicodeView s)
{
    QXFWriteW(stream, s);
    QXFWriteW(stream, u"\r\n");
}

void QXFWriteLineX(fw::TStream& stream, fw::ByteView data, bool unicode, bool hexUnicode)
{
    TQXRawByteString line(data);
    if (unicode) {
        // Both bytes of a unit must be zero: "A" is stored as 41 00 and keeps its zero byte.
        // Writing "?" into the low byte gives 3F 00, a whole "?" unit. An odd last byte is left
        // alone.
        for (std::size_t i = 0; i + 1 < line.size(); i += 2)
            if (line[i] == 0 && line[i + 1] == 0)
                line[i] = '?';
    } else
        std::replace(line.begin(), line.end(), '\0', '?');
    // The zeros are replaced before encoding, so a zero unit appears in the digits as "3F00".
    if (unicode && hexUnicode)
        QXFWrite(stream, QXEncodeString(line));
    else
        QXFWrite(stream, line);
    // The bytes 29 20 are U+2029 with its low byte first, in step with the raw units before it.
    QXFWrite(stream, unicode && !hexUnicode ? fw::ByteView("\x29\x20") : fw::ByteView("\r\n"));
}

// Hexadecimal text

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
    // Zeroing first gives the bytes after a bad pair a defined value: "41ZZ42" leaves 41 00 00 in
    // the stream and answers false.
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
        // A bad pair cuts the result short without an error: "41ZZ42" gives the single byte 41. A
        // caller that must notice can compare twice the result's size with the text's length.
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
    // The shifts 12, 8, 4 and 0 take the nibbles from the top, so U+20AC gives "20AC".
    // `QXEncodeString` over the same unit's little-endian bytes gives "AC20"; the two forms cannot
    // be exchanged.
    for (char16_t c : s)
        for (int shift = 12; shift >= 0; shift -= 4)
            result += hexDigits[(c >> shift) & 15];
    return result;
}

TQXUnicodeString QXEncodeWideString2(fw::UnicodeView s)
{
    TQXRawByteString digits = QXEncodeWideString(s);
    // The digits are ASCII, so widening each byte to a code unit is a full conversion.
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

// Binary blocks

void QXFSaveStreamToStream(const fw::TCustomMemoryStream& source, fw::TStream& stream)
{
    fw::ByteView content = source.View();
    // Tested before the size is written, so a refused block adds nothing to the stream.
    if (content.size() > std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw fw::EWriteError("A block of more than 2 GB cannot be stored");
    stream.WriteInt32(static_cast<std::int32_t>(content.size()));
    QXFWrite(stream, content);
}

std::unique_ptr<TQXMemoryStream> QXFStringToStream(fw::ByteView s)
{
    auto stream = std::make_unique<TQXMemoryStream>();
    QXFWrite(*stream, s);
    // Writing left the position at the end, where a reader would find nothing.
    stream->SetPosition(0);
    return stream;
}

std::int64_t QXFBeginBinaryBlock(fw::TStream& stream)
{
    std::int64_t start = stream.Position();
    stream.WriteInt32(0);
    return start;
}

void QXFEndBinaryBlock(fw::TStream& stream, std::int64_t start)
{
    std::int64_t end = stream.Position();
    // The 4 bytes are the placeholder: a block begun at 100 with 10 bytes of content ends at 114,
    // giving 10. A position before the end of the placeholder gives a negative size, which is
    // refused before anything is changed.
    std::int64_t size = end - start - 4;
    if (size < 0 || size > std::numeric_limits<std::int32_t>::max())
        throw fw::EWriteError("A block of more than 2 GB cannot be stored");
    stream.SetPosition(start);
    stream.WriteInt32(static_cast<std::int32_t>(size));
    // Without this the next write would overwrite the block's content. It also lets blocks nest,
    // as long as the inner one is ended first.
    stream.SetPosition(end);
}

// Stored strings

namespace {

TQXRawByteString ReplaceBytes(fw::ByteView s, char from1, char to1, char from2, char to2)
{
    TQXRawByteString result(s);
    // One pass with `else` means that a byte just replaced is not tested again. Working on bytes
    // suits UTF-8, whose multi-byte sequences contain no values below 0x80.
    for (char& c : result)
        if (c == from1)
            c = to1;
        else if (c == from2)
            c = to2;
    return result;
}

} // namespace

TQXRawByteString QXFEncodeLineBreaks(fw::ByteView s)
{
    return ReplaceBytes(s, '\r', '\x01', '\n', '\x02');
}

TQXRawByteString QXFDecodeLineBreaks(fw::ByteView s)
{
    return ReplaceBytes(s, '\x01', '\r', '\x02', '\n');
}

TQXRawByteString UnicodeStringToQXFString(fw::UnicodeView s)
{
    TQXRawByteString bytes = QXUtf8Encode(s);
    std::replace(bytes.begin(), bytes.end(), '\0', '?');
    return QXFEncodeLineBreaks(bytes);
}

TQXUnicodeString QXFStringToUnicodeString(fw::ByteView s, bool utf8, TQXCodePage codePage)
{
    TQXRawByteString bytes = QXFDecodeLineBreaks(s);
    return utf8 ? QXU_UTF8ToUnicode(bytes) : QXU_AnsiToUnicode(codePage, bytes);
}

TQXUnicodeString QXFStringToString(fw::ByteView s, bool utf8, TQXCodePage codePage)
{
    TQXRawByteString bytes = QXFDecodeLineBreaks(s);
    return utf8 ? fw::Utf8ToUnicode(bytes) : QXU_AnsiToUnicode(codePage, bytes);
}

// Header fields

namespace {

template <class Char> bool ReadInteger(const Char*& p, int& value)
{
    // Parsing moves a copy, so `p` and `value` change only on success.
    const Char* cursor = p;
    bool negative = *cursor == Char('-');
    if (negative)
        ++cursor;
    else if (*cursor < Char('0') || *cursor > Char('9'))
        return false;
    // The magnitude may reach one more than the largest int: the most negative number.
    constexpr std::int64_t limit = std::int64_t(std::numeric_limits<int>::max()) + 1;
    std::int64_t magnitude = 0;
    for (; *cursor != Char(0) && *cursor != Char(' '); ++cursor) {
        if (*cursor < Char('0') || *cursor > Char('9'))
            return false;
        magnitude = magnitude * 10 + (*cursor - Char('0'));
        // Testing after each digit keeps the 64-bit magnitude from overflowing, however many
        // digits follow.
        if (magnitude > limit)
            return false;
    }
    // "-2147483648" passes, while "2147483648" is refused here.
    if (!negative && magnitude == limit)
        return false;
    // Just one space is skipped. After two, the next integer or bare field would start at a space
    // and be refused.
    if (*cursor == Char(' '))
        ++cursor;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    p = cursor;
    return true;
}

} // namespace

bool QXFReadIntegerA(const char*& p, int& value)
{
    return ReadInteger(p, value);
}

bool QXFReadIntegerW(const char16_t*& p, int& value)
{
    return ReadInteger(p, value);
}

bool QXFReadString(const char*& p, TQXRawByteString& s)
{
    const char* end = p;
    while (*end != 0 && *end != ' ')
        ++end;
    if (end == p)
        return false;
    s.assign(p, end);
    p = *end == ' ' ? end + 1 : end;
    return true;
}

TQXRawByteString QXFReadText(const char*& p)
{
    TQXRawByteString text = QXExtractQuotedStrA(p, '"');
    if (*p == ' ')
        ++p;
    return text;
}

bool QXFReadTag(const char*& p, bool /*tagsArePChar*/, bool quoted, TQXTag& tag, bool utf8, TQXCodePage codePage)
{
    TQXRawByteString text;
    bool wasQuoted = quoted && *p == '"';
    if (wasQuoted) {
        text = utf8 ? QXExtractQuotedStrA(p, '"') : QXAnsiExtractQuotedStrA(p, '"');
        if (*p == ' ')
            ++p;
    } else if (!QXFReadString(p, text))
        return false;
    // Quoting decides the meaning: a quoted "0" is a tag with that text, a bare 0 clears the tag.
    if (wasQuoted || text != "0")
        tag = QXFStringToUnicodeString(text, utf8, codePage);
    else
        tag.clear();
    return true;
}

TQXRawByteString QXFSaveTag(bool /*tagsArePChar*/, fw::UnicodeView tag)
{
    if (tag.empty())
        return "0";
    // Quotes are doubled before escaping, so a"b is stored as "a""b". The result is UTF-8, so
    // `QXFReadTag` needs both `quoted` and `utf8` set to restore it.
    return UnicodeStringToQXFString(QXQuotedStrW(tag, u'"'));
}

} // namespace folian
