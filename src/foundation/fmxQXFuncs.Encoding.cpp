/*
 * Converts text between raw form and the encodings of documents and links: base64, percent-escaped
 * URLs, file URLs, and text that XML or HTML can hold. The routines keep no state; each builds its
 * result from a view of the input, and only base64 decoding reports failure, through its bool. URL
 * encoders share one escaping loop that differs by a character test, and the XML cleaners share
 * one template for byte and UTF-16 text. Hyperlink hints combine these steps into the attribute or
 * field switch that the save format expects.
 */
#include "foundation/fmxQXFuncs.h"

#include "foundation/fmxQXDocXSaveFuncs.h"
#include "foundation/fmxQXHtmlSave.h"

#include "framework/core/fwPlatform.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace folian {

// Base64

namespace {

constexpr char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/// The value of a base64 character: 0 to 63, 64 for "=", -1 for anything else.
constexpr std::array<signed char, 256> Base64Values = [] {
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(Base64Alphabet[i])] = static_cast<signed char>(i);
    // Being 64, the padding mark passes the test for negative values yet cannot be confused with a
    // digit.
    values['='] = 64;
    return values;
}();

template <class View> bool DecodeBase64(View s, TQXRawByteString& data)
{
    // The output is cleared before the input is read, so `s` must not be a view of `data`. When a
    // later group is bad, the bytes of the groups before it stay in `data`; use the result only
    // when true is returned.
    data.clear();
    if (s.size() % 4 != 0)
        return false;
    data.reserve(s.size() / 4 * 3);
    for (std::size_t group = 0; group < s.size(); group += 4) {
        int digits[4] = {};
        int count = 0; // alphabet characters before the first "="
        bool padded = false;
        for (int i = 0; i < 4; ++i) {
            // The cast to unsigned comes first because a plain char may be negative, which would
            // index before the table. UTF-16 units of 256 and above count as invalid.
            auto c = static_cast<std::uint32_t>(
                static_cast<std::make_unsigned_t<typename View::value_type>>(s[group + i]));
            int v = c < 256 ? Base64Values[c] : -1;
            if (v < 0)
                return false;
            // What follows the "=" of a group is checked, not decoded.
            padded = padded || v == 64;
            if (!padded)
                digits[count++] = v;
        }
        // One digit carries six bits, too few for a byte, so a group needs at least two.
        if (count < 2)
            return false;
        // Four digits of six bits make three bytes. "TWFu" gives 19, 22, 5, 46, which join to
        // 0x4D616E, "Man". Digits left out by padding stay 0, so "TQ==" gives 0x4D0000, and only
        // its top byte, "M", is stored.
        std::uint32_t bits = static_cast<std::uint32_t>(digits[0] << 18 | digits[1] << 12 | digits[2] << 6 | digits[3]);
        data.push_back(static_cast<char>(bits >> 16));
        if (count >= 3)
            data.push_back(static_cast<char>(bits >> 8));
        if (count == 4)
            data.push_back(static_cast<char>(bits));
    }
    return true;
}

} // namespace

TQXAnsiString QX_EncodeBase64(fw::ByteView data)
{
    TQXAnsiString s;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    s.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < data.size(); i += 3) {
        // The last group may have one or two bytes. Its missing bits stay 0, and "=" takes the
        // place of the characters that would carry none of the data.
        std::size_t n = std::min<std::size_t>(3, data.size() - i);
        std::uint32_t bits = static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << 16;
        if (n > 1)
            bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[i + 1])) << 8;
        if (n > 2)
            bits |= static_cast<unsigned char>(data[i + 2]);
        s.push_back(Base64Alphabet[bits >> 18 & 63]);
        s.push_back(Base64Alphabet[bits >> 12 & 63]);
        s.push_back(n > 1 ? Base64Alphabet[bits >> 6 & 63] : '=');
        s.push_back(n > 2 ? Base64Alphabet[bits & 63] : '=');
    }
    return s;
}

bool QX_DecodeBase64(fw::ByteView s, TQXRawByteString& data)
{
    return DecodeBase64(s, data);
}

bool QX_DecodeBase64(fw::UnicodeView s, TQXRawByteString& data)
{
    return DecodeBase64(s, data);
}

// URLs

namespace {

constexpr char16_t HexDigits[] = u"0123456789ABCDEF";

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// Writes two hex digits for each escaped unit, so `escaped` may accept only characters below 256;
// a larger one would index past `HexDigits`. A space becomes "%20".
TQXUnicodeString Escape(fw::UnicodeView s, bool (*escaped)(char16_t))
{
    TQXUnicodeString result;
    result.reserve(s.size());
    for (char16_t c : s) {
        if (escaped(c)) {
            result.push_back(u'%');
            result.push_back(HexDigits[c >> 4]);
            result.push_back(HexDigits[c & 15]);
        } else {
            result.push_back(c);
        }
    }
    return result;
}

bool IsSpaceOrBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == u' ';
}

bool IsURLSpecial(char16_t c)
{
    // "%" and "+" are included because QX_DecodeURL gives both a meaning: without escaping, a
    // literal "+" would come back as a space.
    return IsSpaceOrBreak(c) || c == u'"' || c == u'%' || c == u'+';
}

} // namespace

TQXUnicodeString QX_EncodeURL(fw::UnicodeView s)
{
    // The payload of a data URL can be base64, where "+" is a digit, so it is passed through
    // unchanged. The prefix is matched in lower case only.
    if (s.starts_with(u"data:"))
        return TQXUnicodeString(s);
    return Escape(s, IsURLSpecial);
}

TQXUnicodeString QX_EncodeSpacesInURL(fw::UnicodeView s)
{
    return Escape(s, IsSpaceOrBreak);
}

TQXUnicodeString QX_DecodeURL(fw::UnicodeView s, bool decodeLineBreaks)
{
    TQXUnicodeString result;
    result.reserve(s.size());
    // Consecutive escapes are collected and decoded together, since one character may span several
    // bytes: "%C3%A9" is a single "é". Decoding byte by byte would break it.
    TQXRawByteString bytes; // escaped bytes not yet decoded
    auto flush = [&] {
        if (!bytes.empty()) {
            result += fw::Utf8ToUnicode(bytes);
            bytes.clear();
        }
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        // An escape needs two hex digits after the "%". Anything else, such as the end of "100%",
        // is kept as literal text.
        if (c == u'%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            auto byte = static_cast<char>(HexValue(s[i + 1]) << 4 | HexValue(s[i + 2]));
            // A line break that must stay encoded is copied as its three original characters. The
            // pending bytes are flushed first to keep the text in order.
            if (!decodeLineBreaks && (byte == '\r' || byte == '\n')) {
                flush();
                result += s.substr(i, 3);
            } else {
                bytes.push_back(byte);
            }
            i += 2;
            continue;
        }
        flush();
        result.push_back(c == u'+' ? u' ' : c);
    }
    // Text that ends in an escape still has bytes waiting here.
    flush();
    return result;
}

TQXUnicodeString QX_DecodeFileURL(fw::UnicodeView s)
{
    // The scheme is matched in any letter case, and text without it is returned as it is. Percent
    // escapes in the path are not decoded here.
    if (s.size() < 5 || fw::LowerCase(s.substr(0, 5)) != u"file:")
        return TQXUnicodeString(s);
    auto path = s.substr(5);
    auto slashes = path.find_first_not_of(u"\\/");
    path = slashes == path.npos ? fw::UnicodeView() : path.substr(slashes);
    TQXUnicodeString result;
    if (fw::Platform() == fw::pfWindows) {
        result = path;
        for (char16_t& c : result)
            if (c == u'/')
                c = u'\\';
    } else {
        // A Unix path is absolute: file:///home/u/a.png names /home/u/a.png.
        result = u"/";
        result += path;
    }
    return result;
}

// XML

namespace {

// Tab is allowed in both modes, while line breaks depend on the flag, as single-line values must
// not contain them.
bool IsForbiddenInXML(std::uint32_t code, bool keepLineBreaks)
{
    if (code == '\t' || (keepLineBreaks && (code == '\n' || code == '\r')))
        return false;
    return code < 32 || code == 0xFFFE || code == 0xFFFF;
}

// Each bad unit is replaced by one "?", so the length does not change. The mask undoes the sign
// extension of a negative char; for byte text the codes 0xFFFE and 0xFFFF therefore never occur.
template <class String, class View> String ReplaceControls(View s, bool keepLineBreaks)
{
    String result(s);
    for (auto& c : result)
        if (IsForbiddenInXML(static_cast<std::uint32_t>(c) & (sizeof(c) == 1 ? 0xFFu : 0xFFFFu), keepLineBreaks))
            c = '?';
    return result;
}

} // namespace

TQXUnicodeString QX_ReplaceInvalidXMLCharactersW(fw::UnicodeView s)
{
    return ReplaceControls<TQXUnicodeString>(s, false);
}

TQXUnicodeString QX_ReplaceInvalidXMLCharactersMultilineW(fw::UnicodeView s)
{
    return ReplaceControls<TQXUnicodeString>(s, true);
}

TQXAnsiString QX_ReplaceInvalidXMLCharactersA(fw::ByteView s)
{
    return ReplaceControls<TQXAnsiString>(s, false);
}

TQXAnsiString QX_ReplaceInvalidXMLCharactersMultilineA(fw::ByteView s)
{
    return ReplaceControls<TQXAnsiString>(s, true);
}

// Existing entities are not recognised: "&amp;" comes out as "&amp;amp;", so pass unescaped text.
TQXUnicodeString QX_MakeHTMLURLStr(fw::UnicodeView s)
{
    TQXUnicodeString result;
    result.reserve(s.size());
    for (char16_t c : s) {
        switch (c) {
        case u'&':
            result += u"&amp;";
            break;
        case u'>':
            result += u"&gt;";
            break;
        case u'<':
            result += u"&lt;";
            break;
        case u'"':
            result += u"&quot;";
            break;
        case u'\'':
            result += u"&apos;";
            break;
        default:
            result.push_back(c);
        }
    }
    // This is the single-line cleaner, so line breaks become "?" as well.
    return QX_ReplaceInvalidXMLCharactersW(result);
}

// Hints of hyperlinks

TQXUnicodeString QX_GetHintStr(TQXSaveFormat format, fw::UnicodeView hint)
{
    // No hint means no attribute at all, rather than one with an empty value.
    if (hint.empty())
        return {};
    auto quoted = [](fw::UnicodeView prefix, const TQXUnicodeString& text) {
        return TQXUnicodeString(prefix) + u'"' + text + u'"';
    };
    switch (format) {
    case qxsfHTML:
        return quoted(u"title=", QX_MakeHTMLValueStr(hint));
    case qxsfRTF: {
        TQXUnicodeString text(hint);
        // A double quote inside the hint would end the quoted argument early, so it becomes an
        // apostrophe.
        std::replace(text.begin(), text.end(), u'"', u'\'');
        return quoted(u"\\o ", text);
    }
    case qxsfDocX:
        // The same escaped text serves either as a field switch or as an XML attribute, depending
        // on how hyperlinks are saved.
        return quoted(FolianSaveHyperlinksInDocXAsFields ? u"\\o " : u"w:tooltip=", QX_ProcessOOXMLValueStr(hint));
    default:
        return TQXUnicodeString(hint);
    }
}

} // namespace folian
