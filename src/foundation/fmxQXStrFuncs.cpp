/*
 * Provides the suite's string operations in pairs, one for 8-bit and one for UTF-16 text. Many
 * functions hand straight over to the framework, while the rest share the templates and helpers at
 * the top, so a change there reaches both forms. Number conversions that are given no separator
 * read the decimal separator from the one settings object behind `QXFormatSettings`. Case changes
 * of 8-bit text go through UTF-16 and back in the default code page, whereas the conversions whose
 * names end in 7 use no code page and work unit by unit. Functions on raw pointers rely on a
 * terminating zero or on the length they are given.
 */
#include "foundation/fmxQXStrFuncs.h"

#include "foundation/fmxQXUni.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>

namespace folian {

namespace {

// The current decimal separator as the 8-bit character of the byte parsers; a separator outside ASCII
// cannot occur in 8-bit text.
char AnsiSeparator(char16_t separator)
{
    // A separator such as U+066B has no one-byte ASCII form, and a plain cast would cut it down to
    // the unrelated byte 0x6B, so the point stands in for it.
    return separator < 0x80 ? static_cast<char>(separator) : '.';
}

// Must not return: the strict float parsers end with this call and have no value to give after it.
[[noreturn]] void ConvertErrorFmt(fw::UnicodeView text)
{
    throw fw::EConvertError(fw::Format(u"'%s' is not a valid floating point value", text));
}

// The result's sign gives the order and its size has no fixed meaning: it is either a difference
// of units or a difference of lengths.
template <class View> int Compare(View a, View b)
{
    const std::size_t count = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < count; ++i) {
        using Unit = std::make_unsigned_t<typename View::value_type>;
        // Plain char may be signed. Without the unsigned step the byte 0xE9 would count as -23 and
        // sort before 'A'; with it the difference is 233 - 65 = 168.
        int difference = int(Unit(a[i])) - int(Unit(b[i]));
        if (difference != 0)
            return difference;
    }
    // The common part is equal, so the shorter text comes first: "ab" against "abcd" gives 2 - 4 =
    // -2.
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

// Builds the result in one pass; the text after each replacement is searched, never the inserted piece.
template <class String, class View> String ReplaceStr(View text, View oldPiece, View newPiece)
{
    // An empty piece would be found at `position` each time without moving it on, and the loop
    // would never end.
    if (oldPiece.empty())
        return String(text);
    String result;
    result.reserve(text.size());
    std::size_t position = 0;
    for (;;) {
        std::size_t found = text.find(oldPiece, position);
        if (found == View::npos)
            break;
        result.append(text.substr(position, found - position));
        result.append(newPiece);
        // Continues behind the whole match, so matches don't overlap: replacing "aa" by "b" in
        // "aaa" finds index 0, goes on at 2 and appends the remaining "a", giving "ba".
        position = found + oldPiece.size();
    }
    result.append(text.substr(position));
    return result;
}

// An empty replacement deletes the character. A replacement that contains `ch` is inserted as it
// is and not expanded again.
template <class String, class View, class Char> String ReplaceChar(View text, Char ch, View replacement)
{
    String result;
    result.reserve(text.size());
    for (Char c : text) {
        if (c == ch)
            result.append(replacement);
        else
            result.push_back(c);
    }
    return result;
}

// The case of 8-bit text in the default code page: every character takes the other case that `map` gives
// when the code page holds that one too. Text that the page does not decode has only its ASCII letters
// mapped, by `mapAscii`.
TQXAnsiString ChangeCaseA(
    fw::ByteView s, TQXUnicodeString (*map)(fw::UnicodeView), TQXAnsiString (*mapAscii)(fw::ByteView))
{
    // Pure ASCII needs no code page, which spares the common case two conversions.
    if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return mapAscii(s);
    const TQXUnicodeString text = QXU_AnsiToUnicode(0, s);
    // The round trip shows whether decoding kept every byte. If it did not, encoding the mapped
    // text would alter bytes that have nothing to do with case.
    if (QXU_UnicodeToAnsi(0, text) != s)
        return mapAscii(s);
    TQXUnicodeString mapped = map(text);
    // Pairs units by index, so `map` must return as many units as it gets. A mapped unit that
    // encodes to "?" is taken as missing from the page and the original is put back. Comparing
    // with the original first leaves a genuine question mark alone.
    for (std::size_t i = 0; i < mapped.size(); ++i)
        if (mapped[i] != text[i] && QXU_UnicodeToAnsi(0, fw::UnicodeView(&mapped[i], 1)) == "?")
            mapped[i] = text[i];
    return QXU_UnicodeToAnsi(0, mapped);
}

// Needs a non-null, zero-terminated buffer; the length functions test for null before they call
// it.
template <class Char> const Char* ScanZero(const Char* p)
{
    while (*p != 0)
        ++p;
    return p;
}

// Reads a quoted string; shared by both extraction routines.
TQXAnsiString ExtractQuoted(const char*& cursor, char quote)
{
    // The cursor stays where it is when no quoted string starts here. That tells this case from a
    // quoted empty string, which also returns nothing but moves the cursor past both quotes.
    if (!cursor || *cursor != quote)
        return {};
    const char* p = cursor + 1;
    TQXAnsiString content;
    while (*p != 0) {
        if (*p == quote) {
            // Two quotes in a row stand for one in the content, so 'it''s' yields it's. Reading
            // p[1] is within the buffer because p is still before the terminating zero.
            if (p[1] != quote) {
                ++p;
                break;
            }
            p += 2;
            content.push_back(quote);
            continue;
        }
        content.push_back(*p++);
    }
    // Leaves the cursor just behind the closing quote, or on the terminating zero when the string
    // is not closed; the content read so far is returned in that case too.
    cursor = p;
    return content;
}

} // namespace

// Editing

TQXUnicodeString QXCopyW(fw::UnicodeView s, int index, int count)
{
    return fw::Copy(s, index, count);
}

TQXAnsiString QXCopyA(fw::ByteView s, int index, int count)
{
    return fw::Copy(s, index, count);
}

void QXDeleteW(TQXUnicodeString& s, int index, int count)
{
    fw::Delete(s, index, count);
}

void QXDeleteA(TQXAnsiString& s, int index, int count)
{
    fw::Delete(s, index, count);
}

void QXInsertW(fw::UnicodeView piece, TQXUnicodeString& s, int index)
{
    fw::Insert(piece, s, index);
}

void QXInsertA(fw::ByteView piece, TQXAnsiString& s, int index)
{
    fw::Insert(piece, s, index);
}

// Numbers

TQXFormatSettings& QXFormatSettings()
{
    // Created at the first call and shared from then on. Callers get a reference, so a change of
    // the separator affects later conversions throughout the process.
    static TQXFormatSettings settings;
    return settings;
}

TQXAnsiString QXFloatToStrA(double value)
{
    return fw::FloatToStrA(value, AnsiSeparator(QXFormatSettings().DecimalSeparator));
}

TQXUnicodeString QXFloatToStrW(double value)
{
    return fw::FloatToStr(value, QXFormatSettings().DecimalSeparator);
}

double QXStrToFloatA(fw::ByteView text)
{
    if (auto value = fw::TryStrToFloat(text, AnsiSeparator(QXFormatSettings().DecimalSeparator)))
        return *value;
    // Decoded just for the message; parsing works on the bytes themselves.
    ConvertErrorFmt(QXU_AnsiToUnicode(0, text));
}

double QXStrToFloatW(fw::UnicodeView text)
{
    return QXStrToFloatW(text, QXFormatSettings());
}

double QXStrToFloatW(fw::UnicodeView text, const TQXFormatSettings& settings)
{
    if (auto value = fw::TryStrToFloat(text, settings.DecimalSeparator))
        return *value;
    ConvertErrorFmt(text);
}

double QXStrToFloatDefW(fw::UnicodeView text, double fallback)
{
    return QXStrToFloatDefW(text, fallback, QXFormatSettings());
}

double QXStrToFloatDefW(fw::UnicodeView text, double fallback, const TQXFormatSettings& settings)
{
    return fw::StrToFloatDef(text, fallback, settings.DecimalSeparator);
}

double QXStrToFloatDefW(fw::UnicodeView text, double fallback, char16_t decimalSeparator)
{
    TQXFormatSettings settings = QXFormatSettings();
    // Changes a copy, so the separator applies to this call and the shared settings keep theirs.
    settings.DecimalSeparator = decimalSeparator;
    return QXStrToFloatDefW(text, fallback, settings);
}

TQXAnsiString QXIntToHexA(std::int32_t value, int digits)
{
    // Hexadecimal digits are ASCII, so narrowing each unit to a byte loses nothing.
    return QXStringToAnsiString7(QXIntToHexW(value, digits));
}

TQXAnsiString QXIntToHexA(std::int64_t value, int digits)
{
    return QXStringToAnsiString7(QXIntToHexW(value, digits));
}

TQXUnicodeString QXIntToHexW(std::int32_t value, int digits)
{
    // The unsigned cast keeps a negative value at 32 bits: -1 is passed as FFFFFFFF and is not
    // sign-extended to sixteen digits.
    return fw::IntToHex(static_cast<std::uint32_t>(value), digits);
}

TQXUnicodeString QXIntToHexW(std::int64_t value, int digits)
{
    return fw::IntToHex(value, digits);
}

TQXAnsiString QXIntToStrA(std::int32_t value)
{
    return fw::IntToStrA(value);
}

TQXAnsiString QXIntToStrA(std::int64_t value)
{
    return fw::IntToStrA(value);
}

TQXUnicodeString QXIntToStrW(std::int32_t value)
{
    return fw::IntToStr(value);
}

TQXUnicodeString QXIntToStrW(std::int64_t value)
{
    return fw::IntToStr(value);
}

int QXStrToIntA(fw::ByteView text)
{
    return fw::StrToInt(text);
}

int QXStrToIntW(fw::UnicodeView text)
{
    return fw::StrToInt(text);
}

int QXStrToIntDefA(fw::ByteView text, int fallback)
{
    return fw::StrToIntDef(text, fallback);
}

int QXStrToIntDefW(fw::UnicodeView text, int fallback)
{
    return fw::StrToIntDef(text, fallback);
}

std::int64_t QXStrToInt64DefA(fw::ByteView text, std::int64_t fallback)
{
    return fw::StrToInt64Def(text, fallback);
}

std::int64_t QXStrToInt64DefW(fw::UnicodeView text, std::int64_t fallback)
{
    return fw::StrToInt64Def(text, fallback);
}

// Searching

int QXPosA(fw::ByteView piece, fw::ByteView text)
{
    return fw::Pos(piece, text);
}

int QXPosExA(fw::ByteView piece, fw::ByteView text, int offset)
{
    // Offsets count from 1. With 5 bytes of text and a piece of 2, offset 4 is the last that can
    // match (4 + 2 - 1 = 5), and 5 returns 0 at once. The sum is taken in 64 bits so that a large
    // offset can't overflow.
    if (offset <= 0 || static_cast<std::int64_t>(text.size()) < std::int64_t(offset) + std::int64_t(piece.size()) - 1)
        return 0;
    return fw::PosEx(piece, text, offset);
}

int QXPosW(fw::UnicodeView piece, fw::UnicodeView text)
{
    return fw::Pos(piece, text);
}

int QXPos(fw::UnicodeView piece, fw::UnicodeView text)
{
    return fw::Pos(piece, text);
}

int QXPosExW(fw::UnicodeView piece, fw::UnicodeView text, int offset)
{
    return fw::PosEx(piece, text, offset);
}

const char16_t* QXStrScanW(const char16_t* buffer, char16_t ch)
{
    if (!buffer)
        return nullptr;
    for (const char16_t* p = buffer;; ++p) {
        // Tested before the end of the text, so searching for the zero character finds the
        // terminator.
        if (*p == ch)
            return p;
        if (*p == 0)
            return nullptr;
    }
}

const char16_t* QXStrScanW(const char16_t* buffer, char16_t ch, int count)
{
    if (!buffer)
        return nullptr;
    // A zero does not end this search: `count` units must be readable, and a count of zero or less
    // finds nothing.
    for (int i = 0; i < count; ++i)
        if (buffer[i] == ch)
            return buffer + i;
    return nullptr;
}

int QXStrLenW(const char16_t* buffer)
{
    return buffer ? static_cast<int>(ScanZero(buffer) - buffer) : 0;
}

int QXStrLenA(const char* buffer)
{
    return buffer ? static_cast<int>(ScanZero(buffer) - buffer) : 0;
}

int QXStrLenW(const char16_t* buffer, int maximum)
{
    int length = 0;
    // The limit is tested before the unit is read, so a buffer of exactly `maximum` units needs no
    // terminator.
    while (buffer && length < maximum && buffer[length] != 0)
        ++length;
    return length;
}

int QXStrLenA(const char* buffer, int maximum)
{
    int length = 0;
    while (buffer && length < maximum && buffer[length] != 0)
        ++length;
    return length;
}

int StrLCompW(const char16_t* a, const char16_t* b, int maxLength)
{
    for (int i = 0; i < maxLength; ++i) {
        if (a[i] != b[i])
            return int(a[i]) - int(b[i]);
        // Both texts end here together and are equal; what follows the zero is not compared.
        if (a[i] == 0)
            break;
    }
    return 0;
}

// Treats zero as an ordinary unit, so both buffers must hold `length` units.
int StrLCompW0(const char16_t* a, const char16_t* b, int length)
{
    for (int i = 0; i < length; ++i)
        if (a[i] != b[i])
            return int(a[i]) - int(b[i]);
    return 0;
}

const char16_t* QXStrPosLW(const char16_t* text, const char16_t* piece, int textLength, int pieceLength)
{
    if (!text || !piece || textLength <= 0 || pieceLength <= 0 || pieceLength > textLength)
        return nullptr;
    // Zeros in the text are stepped over and don't end the search. Without the test for zero, a
    // piece that starts with a zero would match at the first zero, since `StrLCompW` stops at a
    // shared terminator.
    for (int i = 0; i <= textLength - pieceLength; ++i)
        if (text[i] != 0 && StrLCompW(text + i, piece, pieceLength) == 0)
            return text + i;
    return nullptr;
}

const char16_t* QXStrPosLW0(const char16_t* text, const char16_t* piece, int textLength, int pieceLength)
{
    if (!text || !piece || textLength <= 0 || pieceLength <= 0 || pieceLength > textLength)
        return nullptr;
    for (int i = 0; i <= textLength - pieceLength; ++i)
        if (StrLCompW0(text + i, piece, pieceLength) == 0)
            return text + i;
    return nullptr;
}

const char16_t* QXStrPosW(const char16_t* text, const char16_t* piece)
{
    // An empty piece counts as not found here, although `find` would report it at index 0.
    if (!text || !piece || *text == 0 || *piece == 0)
        return nullptr;
    fw::UnicodeView haystack(text);
    std::size_t found = haystack.find(fw::UnicodeView(piece));
    return found == fw::UnicodeView::npos ? nullptr : text + found;
}

// Conversions without a code page

TQXAnsiString QXUnicodeStringToAnsiString7(fw::UnicodeView s)
{
    TQXAnsiString result(s.size(), '\0');
    // Keeps the low byte of each unit: values up to U+00FF survive, while U+0416 becomes 0x16.
    std::transform(s.begin(), s.end(), result.begin(), [](char16_t c) { return static_cast<char>(c & 0xFF); });
    return result;
}

TQXAnsiString QXStringToAnsiString7(fw::UnicodeView s)
{
    return QXUnicodeStringToAnsiString7(s);
}

TQXUnicodeString QXAnsiStringToUnicodeString7(fw::ByteView s)
{
    TQXUnicodeString result(s.size(), u'\0');
    // Going through unsigned char turns the byte 0xE9 into U+00E9; a signed char would be extended
    // to U+FFE9.
    std::transform(s.begin(), s.end(), result.begin(),
        [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
    return result;
}

TQXUnicodeString QXAnsiStringToString7(fw::ByteView s)
{
    return QXAnsiStringToUnicodeString7(s);
}

TQXUnicodeString QXStringToUnicodeString7(fw::UnicodeView s)
{
    return TQXUnicodeString(s);
}

TQXUnicodeString QXUnicodeStringToString7(fw::UnicodeView s)
{
    return TQXUnicodeString(s);
}

// Case

TQXUnicodeString QXUpperCaseW(fw::UnicodeView s)
{
    return fw::UpperCase(s);
}

TQXUnicodeString QXLowerCaseW(fw::UnicodeView s)
{
    return fw::LowerCase(s);
}

TQXAnsiString QXUpperCaseA(fw::ByteView s)
{
    // The framework's function is passed twice by one name; the parameter types of `ChangeCaseA`
    // select the UTF-16 overload for the first and the byte overload for the second.
    return ChangeCaseA(s, fw::UpperCase, fw::UpperCase);
}

TQXAnsiString QXLowerCaseA(fw::ByteView s)
{
    return ChangeCaseA(s, fw::LowerCase, fw::LowerCase);
}

TQXUnicodeString QXUpperCaseFirstLetterW(fw::UnicodeView s)
{
    if (s.empty())
        return {};
    // The title case comes back as a string, to which the rest of the text is appended unchanged.
    TQXUnicodeString result = QXU_GetTitleCase(s[0]);
    result.append(s.substr(1));
    return result;
}

TQXAnsiString TrimA(fw::ByteView s)
{
    return fw::Trim(s);
}

bool QXCharInSet7(char16_t ch, const TQXAnsiCharSet& set)
{
    // Units from 128 up are rejected before the set is asked, whatever the set holds.
    return ch < 128 && set.test(ch);
}

// Comparing

int QXCompareStrA(fw::ByteView a, fw::ByteView b)
{
    return Compare(a, b);
}

int QXCompareTextsW(fw::UnicodeView a, fw::UnicodeView b)
{
    return fw::CompareText(a, b);
}

int QXCompareStringsW(fw::UnicodeView a, fw::UnicodeView b)
{
    // Orders by UTF-16 units and not by code points: U+10000 starts with the unit D800 and so
    // sorts before U+FFFD.
    return Compare(a, b);
}

// Building

TQXUnicodeString AdjustLineBreaksW(fw::UnicodeView s)
{
    TQXUnicodeString result;
    result.reserve(s.size() + s.size() / 8);
    for (std::size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c == u'\r' || c == u'\n') {
            char16_t partner = c == u'\r' ? u'\n' : u'\r';
            // A mixed pair in either order is one break, while two equal characters are two. In CR
            // CR LF the first CR stands alone and the second takes the LF, which gives two breaks.
            if (i + 1 < s.size() && s[i + 1] == partner)
                ++i;
            result.append(u"\r\n");
        } else
            result.push_back(c);
    }
    return result;
}

TQXUnicodeString QXMakeStringOfChar(char16_t ch, int count)
{
    // A negative count cast to an unsigned size would ask for a huge string, so it gives an empty
    // one.
    return count > 0 ? TQXUnicodeString(static_cast<std::size_t>(count), ch) : TQXUnicodeString();
}

TQXAnsiString QXMakeStringOfCharA(char ch, int count)
{
    return count > 0 ? TQXAnsiString(static_cast<std::size_t>(count), ch) : TQXAnsiString();
}

TQXUnicodeString QXMakeStringOfString(fw::UnicodeView s, int count)
{
    TQXUnicodeString result;
    if (count <= 0)
        return result;
    result.reserve(s.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        result.append(s);
    return result;
}

bool QXBeginsWithW(fw::UnicodeView text, fw::UnicodeView piece)
{
    return text.starts_with(piece);
}

bool QXEndsWithW(fw::UnicodeView text, fw::UnicodeView piece)
{
    return text.ends_with(piece);
}

// Replacing

TQXUnicodeString QX_ReplaceStrW(fw::UnicodeView text, fw::UnicodeView oldPiece, fw::UnicodeView newPiece)
{
    return ReplaceStr<TQXUnicodeString>(text, oldPiece, newPiece);
}

TQXUnicodeString QX_ReplaceStr(fw::UnicodeView text, fw::UnicodeView oldPiece, fw::UnicodeView newPiece)
{
    return ReplaceStr<TQXUnicodeString>(text, oldPiece, newPiece);
}

TQXAnsiString QX_ReplaceStrA(fw::ByteView text, fw::ByteView oldPiece, fw::ByteView newPiece)
{
    return ReplaceStr<TQXAnsiString>(text, oldPiece, newPiece);
}

TQXUnicodeString QX_ReplaceCharW(fw::UnicodeView text, char16_t ch, fw::UnicodeView replacement)
{
    return ReplaceChar<TQXUnicodeString>(text, ch, replacement);
}

TQXAnsiString QX_ReplaceCharA(fw::ByteView text, char ch, fw::ByteView replacement)
{
    return ReplaceChar<TQXAnsiString>(text, ch, replacement);
}

void QX_ReplaceChar2W(TQXUnicodeString& text, char16_t ch, char16_t newCh)
{
    // Works in place and keeps the length, unlike the variants that insert a string.
    std::replace(text.begin(), text.end(), ch, newCh);
}

// Quoting

TQXUnicodeString QXQuotedStrW(fw::UnicodeView text, char16_t quote)
{
    TQXUnicodeString result(1, quote);
    for (char16_t c : text) {
        result.push_back(c);
        // Doubling the quote is what `ExtractQuoted` undoes, so text without zeros survives both
        // steps in the 8-bit forms.
        if (c == quote)
            result.push_back(c);
    }
    result.push_back(quote);
    return result;
}

TQXAnsiString QXQuotedStrA(fw::ByteView text, char quote)
{
    TQXAnsiString result(1, quote);
    for (char c : text) {
        result.push_back(c);
        if (c == quote)
            result.push_back(c);
    }
    result.push_back(quote);
    return result;
}

TQXAnsiString QXExtractQuotedStrA(const char*& cursor, char quote)
{
    return ExtractQuoted(cursor, quote);
}

TQXAnsiString QXAnsiExtractQuotedStrA(const char*& cursor, char quote)
{
    return ExtractQuoted(cursor, quote);
}

} // namespace folian
