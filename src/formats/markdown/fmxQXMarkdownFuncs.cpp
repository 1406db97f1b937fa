// Character classes of Markdown.

#include "formats/markdown/fmxQXMarkdownFuncs.h"

#include <algorithm>
#include <array>

namespace folian {

namespace {

// Sorts characters into whitespace, punctuation and letters, testing in that order. The index
// functions first join a surrogate pair into one code point; punctuation beyond ASCII is looked up
// in a range table by binary search.
struct CodePointRange {
    char32_t First;
    char32_t Last;
};

// The search needs the ranges in ascending order without overlap; both ends belong to a range.
constexpr CodePointRange PunctuationRanges[] = {
#include "formats/markdown/fmxQXMarkdownPunctuation.inc"
};

bool IsHighSurrogate(char16_t ch)
{
    return ch >= 0xD800 && ch <= 0xDBFF;
}

bool IsLowSurrogate(char16_t ch)
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

char32_t Pair(char16_t high, char16_t low)
{
    // D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}

} // namespace

bool QX_IsASCIIPunctiation(char32_t ch)
{
    return (ch >= U'!' && ch <= U'/') || (ch >= U':' && ch <= U'@') || (ch >= U'[' && ch <= U'`')
        || (ch >= U'{' && ch <= U'~');
}

bool QX_IsPunctuation(char32_t codePoint)
{
    if (codePoint < 0x80)
        return QX_IsASCIIPunctiation(codePoint);
    const auto* end = std::end(PunctuationRanges);
    // Finds the first range that starts after the code point, so only the one before it can
    // contain it; at the beginning of the table there is none.
    const auto* range = std::upper_bound(std::begin(PunctuationRanges), end, codePoint,
        [](char32_t cp, const CodePointRange& r) { return cp < r.First; });
    return range != std::begin(PunctuationRanges) && codePoint <= (range - 1)->Last;
}

bool QX_IsUnicodeWhitespace(char32_t codePoint)
{
    switch (codePoint) {
    case 0x09:
    case 0x0A:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return codePoint >= 0x2000 && codePoint <= 0x200A;
    }
}

bool QX_IsASCIIWhitespace(char32_t ch)
{
    return ch == 0x09 || ch == 0x0B || ch == 0x0C || ch == 0x20;
}

TQXMDCharType QX_GetMDCharType(char32_t codePoint)
{
    if (QX_IsUnicodeWhitespace(codePoint))
        return qxmdctWhitespace;
    if (QX_IsPunctuation(codePoint))
        return qxmdctPunctuation;
    return qxmdctLetter;
}

TQXMDCharType QX_GetMDCharTypeFromIndex(fw::UnicodeView s, int index)
{
    // Callers may thus ask for the neighbours of the first and last character without a check.
    if (index < 1 || index > static_cast<int>(s.size()))
        return qxmdctWhitespace;
    auto at = static_cast<std::size_t>(index - 1);
    char16_t ch = s[at];
    // A surrogate without its partner is classified by its own value.
    if (IsHighSurrogate(ch) && at + 1 < s.size() && IsLowSurrogate(s[at + 1]))
        return QX_GetMDCharType(Pair(ch, s[at + 1]));
    return QX_GetMDCharType(ch);
}

TQXMDCharType QX_GetMDCharTypeToIndex(fw::UnicodeView s, int index)
{
    if (index < 1 || index > static_cast<int>(s.size()))
        return qxmdctWhitespace;
    auto at = static_cast<std::size_t>(index - 1);
    char16_t ch = s[at];
    // Looks back instead of ahead, because `index` is here the end of the character.
    if (IsLowSurrogate(ch) && at > 0 && IsHighSurrogate(s[at - 1]))
        return QX_GetMDCharType(Pair(s[at - 1], ch));
    return QX_GetMDCharType(ch);
}

} // namespace folian
