// 1-based editing, searching, case, trimming and replacing.

#include "framework/core/fwStrUtils.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>

namespace fw {

namespace {

/// The 0-based offset and length of the characters that a 1-based index and count select.
struct Range {
    std::size_t Offset = 0;
    std::size_t Length = 0;
};

/// An index below 1 counts as 1; the count is taken from there and cut at the end.
Range Clamp(std::size_t size, int index, int count)
{
    std::size_t first = index < 1 ? 0 : std::size_t(index) - 1;
    if (count <= 0 || first >= size)
        return {};
    return {first, std::min(std::size_t(count), size - first)};
}

template <class S, class V> S CopyOf(V s, int index, int count)
{
    Range r = Clamp(s.size(), index, count);
    return S(s.substr(r.Offset, r.Length));
}

template <class S> void DeleteFrom(S& s, int index, int count)
{
    if (index < 1 || static_cast<std::size_t>(index) > s.size() || count <= 0)
        return;
    s.erase(std::size_t(index) - 1, std::min<std::size_t>(std::size_t(count), s.size() - std::size_t(index) + 1));
}

template <class S, class V> void InsertInto(V piece, S& s, int index)
{
    std::size_t at = index < 1 ? 0 : std::min<std::size_t>(std::size_t(index) - 1, s.size());
    s.insert(at, piece);
}

template <class V> int PosFrom(V piece, V text, int offset)
{
    if (piece.empty() || offset < 1 || static_cast<std::size_t>(offset) > text.size())
        return 0;
    auto at = text.find(piece, std::size_t(offset) - 1);
    return at == V::npos ? 0 : static_cast<int>(at) + 1;
}

template <class V> V TrimView(V s, bool left, bool right)
{
    std::size_t b = 0, e = s.size();
    if (left)
        while (b < e && static_cast<std::uint32_t>(s[b]) <= 0x20)
            ++b;
    if (right)
        while (e > b && static_cast<std::uint32_t>(s[e - 1]) <= 0x20)
            --e;
    return s.substr(b, e - b);
}

/// Maps every character alone with `map`, keeping those whose mapping would change the length.
UnicodeString MapEach(UnicodeView s, UChar32 (*map)(UChar32))
{
    UnicodeString out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        UChar32 c;
        U16_NEXT(s.data(), i, s.size(), c);
        UChar32 m = map(c);
        if (U16_LENGTH(m) != U16_LENGTH(c))
            m = c;
        if (U16_LENGTH(m) == 1) {
            out += static_cast<char16_t>(m);
        } else {
            out += static_cast<char16_t>(U16_LEAD(m));
            out += static_cast<char16_t>(U16_TRAIL(m));
        }
    }
    return out;
}

using CaseFn = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

UnicodeString MapCase(UnicodeView s, CaseFn full, UChar32 (*simple)(UChar32), bool toUpper)
{
    if (s.empty())
        return {};
    // ASCII maps letter by letter in every case mapping, and only its 26 letters change; most names and
    // keywords are ASCII.
    if (std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x80; })) {
        UnicodeString out(s);
        const char16_t from = toUpper ? u'a' : u'A';
        for (char16_t& c : out)
            if (char16_t(c - from) < 26)
                c = char16_t(c ^ 0x20);
        return out;
    }
    UnicodeString out(s.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = full(out.data(), int32_t(out.size()), s.data(), int32_t(s.size()), "", &status);
    if (U_SUCCESS(status) && std::size_t(length) == s.size())
        return out;
    return MapEach(s, simple);
}

UChar32 SimpleFold(UChar32 c)
{
    return u_foldCase(c, U_FOLD_CASE_DEFAULT);
}

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

/// Replaces `from` in `text`, finding it as `needle` in `haystack`, which lines up with `text`.
template <class S, class V> S Replace(V text, V from, V to, TReplaceFlags flags, V haystack, V needle)
{
    if (from.empty())
        return S(text);
    S out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos <= text.size()) {
        auto at = haystack.find(needle, pos);
        if (at == V::npos)
            break;
        out.append(text.substr(pos, at - pos));
        out.append(to);
        pos = at + from.size();
        if (!flags.Has(rfReplaceAll))
            break;
    }
    if (pos < text.size())
        out.append(text.substr(pos));
    return out;
}

} // namespace

UnicodeString Copy(UnicodeView s, int index, int count)
{
    return CopyOf<UnicodeString>(s, index, count);
}

AnsiString Copy(ByteView s, int index, int count)
{
    return CopyOf<AnsiString>(s, index, count);
}

void Delete(UnicodeString& s, int index, int count)
{
    DeleteFrom(s, index, count);
}

void Delete(AnsiString& s, int index, int count)
{
    DeleteFrom(s, index, count);
}

void Insert(UnicodeView piece, UnicodeString& s, int index)
{
    InsertInto(piece, s, index);
}

void Insert(ByteView piece, AnsiString& s, int index)
{
    InsertInto(piece, s, index);
}

int Pos(UnicodeView piece, UnicodeView text)
{
    return PosFrom(piece, text, 1);
}

int Pos(ByteView piece, ByteView text)
{
    return PosFrom(piece, text, 1);
}

int PosEx(UnicodeView piece, UnicodeView text, int offset)
{
    return PosFrom(piece, text, offset);
}

int PosEx(ByteView piece, ByteView text, int offset)
{
    return PosFrom(piece, text, offset);
}

UnicodeString UpperCase(UnicodeView s)
{
    return MapCase(s, &u_strToUpper, &u_toupper, true);
}

UnicodeString LowerCase(UnicodeView s)
{
    return MapCase(s, &u_strToLower, &u_tolower, false);
}

AnsiString UpperCase(ByteView s)
{
    AnsiString out(s);
    std::transform(out.begin(), out.end(), out.begin(), AsciiUpper);
    return out;
}

AnsiString LowerCase(ByteView s)
{
    AnsiString out(s);
    std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
    return out;
}

int CompareText(UnicodeView a, UnicodeView b)
{
    // Up to the first difference, ASCII folds letter by letter to ASCII, and nothing folds to nothing: so
    // a difference between two ASCII units decides, and a shorter text that is the start of the longer one
    // comes first. Only a unit beyond ASCII needs ICU.
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i < n; ++i) {
        const char16_t x = a[i];
        const char16_t y = b[i];
        if (x >= 0x80 || y >= 0x80)
            break;
        if (x != y) {
            const int fx = x >= u'A' && x <= u'Z' ? x + (u'a' - u'A') : x;
            const int fy = y >= u'A' && y <= u'Z' ? y + (u'a' - u'A') : y;
            if (fx != fy)
                return fx - fy;
        }
    }
    if (i == n)
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    UErrorCode status = U_ZERO_ERROR;
    int r = u_strCaseCompare(a.data(), int32_t(a.size()), b.data(), int32_t(b.size()),
        U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER, &status);
    return U_SUCCESS(status) ? r : CompareStr(a, b);
}

bool SameText(UnicodeView a, UnicodeView b)
{
    // Mostly asked of names that are the same to the unit, which need no case folding.
    return a == b || CompareText(a, b) == 0;
}

int CompareText(ByteView a, ByteView b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int x = static_cast<unsigned char>(AsciiUpper(a[i]));
        int y = static_cast<unsigned char>(AsciiUpper(b[i]));
        if (x != y)
            return x - y;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool SameText(ByteView a, ByteView b)
{
    return a.size() == b.size() && CompareText(a, b) == 0;
}

int CompareStr(UnicodeView a, UnicodeView b)
{
    int r = a.compare(b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

UnicodeString Trim(UnicodeView s)
{
    return UnicodeString(TrimView(s, true, true));
}

UnicodeString TrimLeft(UnicodeView s)
{
    return UnicodeString(TrimView(s, true, false));
}

UnicodeString TrimRight(UnicodeView s)
{
    return UnicodeString(TrimView(s, false, true));
}

AnsiString Trim(ByteView s)
{
    return AnsiString(TrimView(s, true, true));
}

AnsiString TrimLeft(ByteView s)
{
    return AnsiString(TrimView(s, true, false));
}

AnsiString TrimRight(ByteView s)
{
    return AnsiString(TrimView(s, false, true));
}

UnicodeString StringReplace(UnicodeView text, UnicodeView from, UnicodeView to, TReplaceFlags flags)
{
    // Caseless search runs over folded copies whose units line up with the original's.
    if (flags.Has(rfIgnoreCase)) {
        UnicodeString haystack = MapEach(text, &SimpleFold), needle = MapEach(from, &SimpleFold);
        return Replace<UnicodeString, UnicodeView>(text, from, to, flags, haystack, needle);
    }
    return Replace<UnicodeString, UnicodeView>(text, from, to, flags, text, from);
}

AnsiString StringReplace(ByteView text, ByteView from, ByteView to, TReplaceFlags flags)
{
    if (flags.Has(rfIgnoreCase)) {
        AnsiString haystack = UpperCase(text), needle = UpperCase(from);
        return Replace<AnsiString, ByteView>(text, from, to, flags, haystack, needle);
    }
    return Replace<AnsiString, ByteView>(text, from, to, flags, text, from);
}

} // namespace fw
