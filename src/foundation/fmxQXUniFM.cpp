/*
 * Looks up the strong direction of characters and steps forward and back over character clusters.
 * Directions come from a binary search in a generated-style table of ranges; cluster borders come
 * from the general categories that ICU reports. Both sides first join surrogate pairs into one
 * code point, so a pair is judged as a whole. Nothing is kept between calls.
 */
#include "foundation/fmxQXUniFM.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace folian {

namespace {

struct DirectionRange {
    char32_t first;
    char32_t last;
    std::uint16_t cls;
};

// The ranges must ascend and not overlap, because GetCharBiDiClass searches them by halves. A code
// point in a gap between two ranges has class 0.
constexpr DirectionRange DirectionRanges[] = {
#include "foundation/fmxQXBiDiClasses.inc"
};

bool IsHigh(char16_t ch)
{
    return ch >= 0xD800 && ch <= 0xDBFF;
}

bool IsLow(char16_t ch)
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

char32_t Combine(char16_t high, char16_t low)
{
    // Needs a checked high and low unit. D83D DE00 gives 0xF400 + 0x200 + 0x10000 = 0x1F600.
    return ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00) + 0x10000;
}

bool IsCombiningCategory(int category)
{
    return category == U_COMBINING_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_NON_SPACING_MARK;
}

bool IsNonBaseCharCategory(int category)
{
    return category == U_CONTROL_CHAR || category == U_FORMAT_CHAR || category == U_UNASSIGNED;
}

} // namespace

std::uint16_t GetCharBiDiClass(char32_t ch)
{
    // Finds the first range that starts after ch, so the range before it is the only one that can
    // hold ch.
    auto it = std::upper_bound(std::begin(DirectionRanges), std::end(DirectionRanges), ch,
        [](char32_t value, const DirectionRange& range) { return value < range.first; });
    if (it == std::begin(DirectionRanges))
        return 0;
    --it;
    return ch <= it->last ? it->cls : 0;
}

void GetStringCharBiDiClasses(fw::UnicodeView text, std::span<std::uint16_t> classes)
{
    const std::size_t count = std::min(text.size(), classes.size());
    for (std::size_t i = 0; i < count; ++i) {
        char16_t unit = text[i];
        if (IsHigh(unit)) {
            // The low unit is looked up in the text, not within count, so a pair cut by a short
            // classes span still gets its own class.
            if (i + 1 < text.size() && IsLow(text[i + 1])) {
                std::uint16_t cls = GetCharBiDiClass(Combine(unit, text[i + 1]));
                classes[i] = cls;
                if (i + 1 < count)
                    classes[i + 1] = cls;
                ++i;
            } else
                classes[i] = 0;
        } else
            classes[i] = GetCharBiDiClass(unit);
    }
}

const char16_t* GetNextChar(const char16_t* p)
{
    return GetNextChar(p, nullptr);
}

const char16_t* GetNextChar(const char16_t* p, const char16_t* end)
{
    // The unit at q, with the end of a bounded text read as the terminator.
    auto unit = [end](const char16_t* q) -> char16_t { return end && q >= end ? 0 : *q; };
    if (!p || unit(p) == 0)
        return p;
    if (IsLow(*p))
        return p + 1;
    const char16_t* q = p;
    while (unit(q) != 0) {
        int step = 1;
        int category;
        if (IsHigh(*q)) {
            if (!IsLow(unit(q + 1)))
                return q == p ? p + 1 : q;
            category = u_charType(static_cast<UChar32>(Combine(q[0], q[1])));
            step = 2;
        } else
            category = u_charType(*q);
        if (IsNonBaseCharCategory(category))
            return q == p ? p + step : q;
        // The first character is taken whatever it is, later ones only if they are marks: for e,
        // U+0301, x the result is p + 2.
        if (IsCombiningCategory(category) || q == p)
            q += step;
        else
            return q;
    }
    return q;
}

const char16_t* GetPrevChar(const char16_t* start, const char16_t* current)
{
    if (!start || !current || current <= start)
        return start;
    const char16_t* q = current - 1;
    while (q >= start) {
        int size = 1;
        int category;
        if (IsLow(*q)) {
            if (q > start && IsHigh(q[-1])) {
                // Moves to the high half; the next pass reads the pair from there.
                --q;
                continue;
            }
            return q + 1 < current ? q + 1 : q;
        }
        if (IsHigh(*q)) {
            if (q + 1 < current && IsLow(q[1])) {
                category = u_charType(static_cast<UChar32>(Combine(q[0], q[1])));
                size = 2;
            } else
                return q + 1 < current ? q + 1 : q;
        } else
            category = u_charType(*q);
        if (IsCombiningCategory(category)) {
            if (q == start)
                break;
            --q;
            continue;
        }
        // Such a character carries no marks. With marks between it and current, the cluster starts
        // just after it; otherwise it is the cluster itself.
        if (IsNonBaseCharCategory(category))
            return q + size < current ? q + size : q;
        return q;
    }
    return start;
}

} // namespace folian
