// Text, names and file names as 8-bit RTF.

#include "formats/rtf/fmxQXRTFWrite.h"

#include "foundation/fmxQXUni.h"
#include "framework/core/fwStream.h"

#include <algorithm>
#include <charconv>

namespace folian {

namespace {

void AppendHexByte(TQXAnsiString& out, unsigned char b)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\'";
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

void AppendInt(TQXAnsiString& out, long long value)
{
    // 24 bytes hold the longest long long with its sign (20 characters), so the conversion cannot
    // run out of room and its error code is not read.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

void AppendEscapedBytes(TQXAnsiString& out, fw::ByteView s, bool specialCode, bool useNamedEntities,
    bool rtfControlsToCodes, bool encodeDblQuotes)
{
    // Backslashes and braces have three outcomes: hex codes with rtfControlsToCodes, unchanged
    // with specialCode alone, and otherwise a backslash in front.
    const bool precede = !specialCode && !rtfControlsToCodes;
    for (char ch : s) {
        auto b = static_cast<unsigned char>(ch);
        // Must come before the range test below, which would turn 0xA0 into \'a0.
        if (b == 0xA0 && useNamedEntities)
            out += "\\~";
        else if (b < 0x20 || b >= 0x80)
            AppendHexByte(out, b);
        else if (b == '\\' || b == '{' || b == '}') {
            if (rtfControlsToCodes)
                AppendHexByte(out, b);
            else {
                if (precede)
                    out += '\\';
                out += ch;
            }
        } else if (b == '"' && precede && encodeDblQuotes)
            out += "\\\\\"";
        else
            out += ch;
    }
}

/// Named forms; each ends so that the text after it cannot become part of the control word.
const char* NamedCharacter(char16_t c)
{
    switch (c) {
    case 0x00A0:
        return "\\~";
    case 0x00AD:
        return "\\-";
    case 0x2002:
        return "{\\enspace }";
    case 0x2003:
        return "{\\emspace }";
    case 0x2005:
        return "{\\qmspace }";
    case 0x200C:
        return "\\zwnj ";
    case 0x200D:
        return "\\zwj ";
    case 0x2013:
        return "\\endash ";
    case 0x2014:
        return "\\emdash ";
    case 0x2018:
        return "\\lquote ";
    case 0x2019:
        return "\\rquote ";
    case 0x201C:
        return "\\ldblquote ";
    case 0x201D:
        return "\\rdblquote ";
    case 0x2022:
        return "\\bullet ";
    default:
        return nullptr;
    }
}

/// The code page form of one character; conversions are kept, for text repeats its characters.
const TQXAnsiString& AnsiOf(TQXCodePage codePage, char16_t c)
{
    thread_local std::unordered_map<std::uint64_t, TQXAnsiString> cache;
    // Clearing happens before the lookup, so the entry returned is never the one just dropped. A
    // reference from an earlier call may die here, so use the result before calling again.
    if (cache.size() > 8192)
        cache.clear();
    // The low 16 bits hold the character and the bits above them the code page: page 1252 with
    // U+00E9 gives 0x04E400E9.
    std::uint64_t key = (static_cast<std::uint64_t>(codePage) << 16) | c;
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, QXU_UnicodeToAnsi(codePage, fw::UnicodeView(&c, 1))).first;
    return it->second;
}

// The quote is left out because encodeDblQuotes may change it. Anything added here bypasses every
// option of the writer.
constexpr bool IsPlainRTFChar(char16_t c)
{
    return c >= 0x20 && c < 0x7F && c != u'\\' && c != u'{' && c != u'}' && c != u'"';
}

void AppendUc(TQXAnsiString& out, int n)
{
    out += "\\uc";
    AppendInt(out, n);
    // A blank ends the control word, so that a digit or letter after it stays text.
    out += ' ';
}

} // namespace

// Works on bytes without any code page conversion; bytes from 0x80 up become hex codes, apart from
// 0xA0 when named entities are on.
TQXAnsiString QXMakeRTFStr(
    fw::ByteView s, bool specialCode, bool useNamedEntities, bool rtfControlsToCodes, bool encodeDblQuotes)
{
    TQXAnsiString out;
    out.reserve(s.size());
    AppendEscapedBytes(out, s, specialCode, useNamedEntities, rtfControlsToCodes, encodeDblQuotes);
    return out;
}

void QXAppendUnicodeRTFStr(TQXAnsiString& out, fw::UnicodeView s, TQXCodePage codePage, bool saveAnsi,
    bool forceSaveAnsi, bool specialCode, bool doubleBSlashes, bool rtfControlsToCodes, bool encodeDblQuotes,
    bool allowNamedCharacters)
{
    const int defAnsiLen = saveAnsi ? 1 : 0;
    int ansiLen = defAnsiLen;
    if (forceSaveAnsi)
        saveAnsi = true;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Printable ASCII other than the control characters of RTF and the quote stands for itself whatever
        // the options; a stretch of it is copied at once.
        std::size_t plainEnd = i;
        while (plainEnd < s.size() && IsPlainRTFChar(s[plainEnd]))
            ++plainEnd;
        if (plainEnd > i) {
            const std::size_t at = out.size();
            out.resize(at + (plainEnd - i));
            for (std::size_t k = i; k < plainEnd; ++k)
                out[at + (k - i)] = static_cast<char>(s[k]);
            i = plainEnd;
            // The stretch may have reached the end, where s[i] below would be out of range.
            if (i == s.size())
                break;
        }
        const char16_t c = s[i];
        if (c >= 1 && c <= 127) {
            // Four backslashes are read back as two, which leaves one after a field instruction is
            // parsed in its turn. This test wins over rtfControlsToCodes.
            if (!specialCode && c == u'\\' && doubleBSlashes)
                out += "\\\\\\\\";
            else {
                char b = static_cast<char>(c);
                AppendEscapedBytes(out, fw::ByteView(&b, 1), specialCode, false, rtfControlsToCodes, encodeDblQuotes);
            }
            continue;
        }
        if (allowNamedCharacters && !specialCode) {
            if (const char* named = NamedCharacter(c)) {
                out += named;
                continue;
            }
        }
        const TQXAnsiString* ansi = nullptr;
        if (saveAnsi) {
            ansi = &AnsiOf(codePage, c);
            int len = static_cast<int>(ansi->size());
            if (len != ansiLen) {
                ansiLen = len;
                AppendUc(out, len);
            }
        }
        out += "\\u";
        AppendInt(out, static_cast<unsigned>(c));
        out += ' ';
        // A byte of a double-byte fallback is never written as itself: a trail byte of 0x5C, 0x7B or 0x7D
        // written as an escaped backslash or brace would split the pair for a reader that joins double bytes.
        if (ansi && ansi->size() > 1)
            for (char b : *ansi)
                AppendHexByte(out, static_cast<unsigned char>(b));
        else if (ansi)
            AppendEscapedBytes(out, *ansi, false, true, false, encodeDblQuotes);
    }
    // Text written later relies on the default count, so a changed one is put back.
    if (ansiLen != defAnsiLen)
        AppendUc(out, defAnsiLen);
}

// Builds the whole text in memory and passes it to the stream in one write.
void QXWriteUnicodeRTFStr(fw::TStream& stream, fw::UnicodeView s, TQXCodePage codePage, bool saveAnsi,
    bool forceSaveAnsi, bool specialCode, bool doubleBSlashes, bool rtfControlsToCodes, bool encodeDblQuotes,
    bool allowNamedCharacters)
{
    TQXAnsiString out;
    out.reserve(s.size() + s.size() / 4);
    QXAppendUnicodeRTFStr(out, s, codePage, saveAnsi, forceSaveAnsi, specialCode, doubleBSlashes, rtfControlsToCodes,
        encodeDblQuotes, allowNamedCharacters);
    stream.WriteBytes(out);
}

TQXAnsiString QXMakeRTFStrW(fw::UnicodeView s, TQXCodePage codePage, bool saveAnsi, bool forceSaveAnsi,
    bool specialCode, bool rtfControlsToCodes, bool allowNamedCharacters)
{
    TQXAnsiString out;
    QXAppendUnicodeRTFStr(
        out, s, codePage, saveAnsi, forceSaveAnsi, specialCode, false, rtfControlsToCodes, false, allowNamedCharacters);
    return out;
}

// A fallback is forced, backslashes are quadrupled and quotes are encoded: C:\a{1} becomes
// C:\\\\a\{1\}.
TQXAnsiString QXMakeRTFFileNameStr(fw::UnicodeView s, TQXCodePage codePage, bool saveAnsi)
{
    TQXAnsiString out;
    QXAppendUnicodeRTFStr(out, s, codePage, saveAnsi, true, false, true, false, true, true);
    return out;
}

// Like the file name form, but a backslash is only doubled and a quote stays as it is.
TQXAnsiString MakeRTFIdentifierStr(fw::UnicodeView s, TQXCodePage codePage, bool saveAnsi)
{
    TQXAnsiString out;
    QXAppendUnicodeRTFStr(out, s, codePage, saveAnsi, true, false, false, false, false, true);
    return out;
}

// Bookmark names

namespace {

// Both ends belong to the range.
struct BookmarkRange {
    char16_t first;
    char16_t last;
};

#include "formats/rtf/fmxQXRTFBookmarkChars.inc"

// Needs ranges sorted by first and not overlapping. The search finds the first range that starts
// after c, so only the one before it can hold c; with 41-5A and 61-7A, 5F lands on the first and
// fails its upper end.
template <std::size_t N> bool InRanges(const BookmarkRange (&ranges)[N], char16_t c)
{
    auto it = std::upper_bound(
        std::begin(ranges), std::end(ranges), c, [](char16_t v, const BookmarkRange& r) { return v < r.first; });
    return it != std::begin(ranges) && c <= std::prev(it)->last;
}

constexpr std::size_t kMaxBookmarkName = 43;

} // namespace

bool Bookmark_IsAllowedFirstCharacter(TQXUnicodeChar c)
{
    return InRanges(kBookmarkFirst, c);
}

bool Bookmark_IsAllowedCharacter(TQXUnicodeChar c)
{
    return InRanges(kBookmarkNext, c);
}

// Characters that are not allowed become underscores, and an empty name stays empty. A first
// character that is fit only for later positions is kept behind the "bmk" prefix.
TQXUnicodeString MakeRTFBookmarkNameStr(fw::UnicodeView s)
{
    if (s.empty())
        return {};
    // After "bmk" the first character is one of the following ones.
    const bool prefixed = !Bookmark_IsAllowedFirstCharacter(s[0]);
    TQXUnicodeString result = prefixed ? u"bmk" : u"";
    for (std::size_t i = 0; i < s.size(); ++i)
        result += (i == 0 && !prefixed) || Bookmark_IsAllowedCharacter(s[i]) ? s[i] : u'_';
    // The prefix counts towards the limit: 41 characters plus "bmk" make 44, and the last is cut.
    if (result.size() > kMaxBookmarkName)
        result.resize(kMaxBookmarkName);
    return result;
}

bool IsRTFBookmarkNameValid(fw::UnicodeView s)
{
    // The empty test must come first, as both s[0] and begin() + 1 need a character.
    if (s.empty() || !Bookmark_IsAllowedFirstCharacter(s[0]))
        return false;
    return std::all_of(s.begin() + 1, s.end(), [](char16_t c) { return Bookmark_IsAllowedCharacter(c); });
}

} // namespace folian
