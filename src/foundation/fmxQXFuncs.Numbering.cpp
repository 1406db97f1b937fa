/*
 * Turns integers into Roman, Latin-letter and Greek-letter numerals, and joins, expands and swaps
 * short strings. The two alphabetic forms share one bijective conversion and differ in radix and
 * digit mapping. The joining routines are typed fronts of one template.
 */
#include "foundation/fmxQXFuncs.h"

#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <array>
#include <utility>

namespace folian {

namespace {

/// The letters of `value` in bijective base `radix`, most significant first.
template <class Digit> TQXUnicodeString Bijective(int value, int radix, Digit digit)
{
    TQXUnicodeString s;
    // Bijective digits have no zero, so 1 comes off before both remainder and division: 28 in base
    // 26 gives B, then n = 1 gives A, and the reversal makes AB.
    for (unsigned n = static_cast<unsigned>(value); n > 0; n = (n - 1) / static_cast<unsigned>(radix))
        s.push_back(digit(static_cast<int>((n - 1) % static_cast<unsigned>(radix))));
    std::reverse(s.begin(), s.end());
    return s;
}

} // namespace

TQXUnicodeString QX_IntToRoman(int value)
{
    // Beyond this a numeral is thousands of letters long (a counter from a file may be near 2^31).
    constexpr int maxRomanValue = 100000;
    if (value <= 0 || value > maxRomanValue)
        return fw::IntToStr(value);
    // Amounts must stay in descending order with the subtractive pairs among them, because the
    // loop takes the largest one that still fits; with 5 and 1 alone, 4 would become IIII.
    static constexpr std::array<std::pair<int, std::u16string_view>, 13> Numerals
        = {{{1000, u"M"}, {900, u"CM"}, {500, u"D"}, {400, u"CD"}, {100, u"C"}, {90, u"XC"}, {50, u"L"}, {40, u"XL"},
            {10, u"X"}, {9, u"IX"}, {5, u"V"}, {4, u"IV"}, {1, u"I"}}};
    TQXUnicodeString s;
    // Thousands come off in one step and the loop spells the remaining 0 to 999: 1994 gives M,
    // then CM, XC and IV.
    s.append(static_cast<std::size_t>(value / 1000), u'M');
    value %= 1000;
    for (const auto& [amount, text] : Numerals)
        for (; value >= amount; value -= amount)
            s += text;
    return s;
}

TQXUnicodeString QX_IntToAlpha(int value)
{
    if (value <= 0)
        return fw::IntToStr(value);
    return Bijective(value, 26, [](int d) { return static_cast<char16_t>(u'A' + d); });
}

TQXUnicodeString QX_IntToLowerGreek(int value)
{
    if (value <= 0)
        return fw::IntToStr(value);
    // The final sigma U+03C2 is skipped: the 24 letters are U+03B1 to U+03C1 and U+03C3 to U+03C9.
    return Bijective(value, 24, [](int d) { return static_cast<char16_t>(0x03B1 + d + (d > 16 ? 1 : 0)); });
}

// Small string routines

namespace {

// `add` and `separator` must not view `s` itself, which changes before `add` is read.
template <class S, class V> void AddWithSeparator(S& s, V add, V separator)
{
    if (s.empty()) {
        s = add;
    } else if (!add.empty()) {
        s += separator;
        s += add;
    }
}

} // namespace

void QX_AddStrEx(TQXUnicodeString& s, fw::UnicodeView add, fw::UnicodeView separator)
{
    AddWithSeparator(s, add, separator);
}

void QX_AddStrExW(TQXUnicodeString& s, fw::UnicodeView add, fw::UnicodeView separator)
{
    AddWithSeparator(s, add, separator);
}

void QX_AddStrExA(TQXAnsiString& s, fw::ByteView add, fw::ByteView separator)
{
    AddWithSeparator(s, add, separator);
}

void QX_AddStr(TQXUnicodeString& s, fw::UnicodeView add)
{
    AddWithSeparator(s, add, fw::UnicodeView(u" "));
}

void QX_AddStrA(TQXAnsiString& s, fw::ByteView add)
{
    AddWithSeparator(s, add, fw::ByteView(" "));
}

TQXUnicodeString QX_ReplaceTabs(fw::UnicodeView s, int spacesInTab)
{
    TQXUnicodeString result;
    result.reserve(s.size());
    for (char16_t c : s) {
        // A negative `spacesInTab` counts as 0, since the cast to an unsigned size would turn it
        // into a huge count.
        if (c == u'\t')
            result.append(static_cast<std::size_t>(std::max(spacesInTab, 0)), u' ');
        else
            result.push_back(c);
    }
    return result;
}

void QX_ExchangeStringsA(TQXAnsiString& s1, TQXAnsiString& s2)
{
    std::swap(s1, s2);
}

} // namespace folian
