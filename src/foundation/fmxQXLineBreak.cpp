/*
 * Finds where UTF-16 text may break, by looking up the classes of two neighbouring characters in a
 * pair table. Spaces between the two are skipped and only noted as being there. One search runs
 * backwards from an index; the other runs forwards through a piece of text, taking in the state
 * before it and handing back the state at its end. In both, a surrogate pair counts as one
 * alphabetic character.
 */
#include "foundation/fmxQXLineBreak.h"

#include <array>

namespace folian {

namespace {

struct ClassRange {
    char16_t first;
    char16_t last;
    TQXLineBreakClass cls;
};

constexpr ClassRange ClassRanges[] = {
#include "foundation/fmxQXLineBreakClasses.inc"
};

// One byte per UTF-16 unit, filled at compile time from the ranges.
constexpr auto ClassTable = [] {
    std::array<TQXLineBreakClass, 0x10000> table{};
    table.fill(qxu_lb_AL);
    // Units outside the ranges stay qxu_lb_AL. The counter is wider than char16_t, since a 16-bit
    // one would wrap and loop forever on a range ending at FFFF.
    for (const ClassRange& range : ClassRanges)
        for (unsigned ch = range.first; ch <= range.last; ++ch)
            table[ch] = range.cls;
    return table;
}();

constexpr std::uint8_t PairTable[24][24] = {
#include "foundation/fmxQXLineBreakPairs.inc"
};

constexpr char16_t Space = u' ';

bool IsHigh(char16_t ch)
{
    return ch >= 0xD800 && ch <= 0xDBFF;
}

bool IsLow(char16_t ch)
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

// 0: break; 1: break only across spaces; 2 and 4: no break.
std::uint8_t PairValue(TQXLineBreakClass left, TQXLineBreakClass right, bool spacesBetween)
{
    std::uint8_t value = PairTable[left][right];
    // Turning 1 without spaces into 2 lets callers test for a break with value <= 1.
    return value == 1 && !spacesBetween ? 2 : value;
}

} // namespace

TQXLineBreakClass QXGetCharLineBreakClass(char16_t ch)
{
    return ClassTable[ch];
}

TQXLineBreakClass QXGetCharLineBreakClass32(char32_t)
{
    return qxu_lb_AL;
}

const char16_t* QXFindLineBreak(const char16_t* text, int index, bool atLastChar, bool skipSpaces)
{
    if (!text || index < 0)
        return nullptr;
    if (atLastChar && !skipSpaces && text[index] == Space)
        return text + index;
    if (skipSpaces) {
        int n = index;
        while (n >= 0 && text[n] == Space)
            --n;
        if (n >= 0)
            index = n;
    }
    // An index at the second unit of a pair means that the pair does not fit: it is the right character.
    if (index > 0 && IsLow(text[index]) && IsHigh(text[index - 1]))
        --index;
    TQXLineBreakClass right = IsHigh(text[index]) ? qxu_lb_AL : QXGetCharLineBreakClass(text[index]);
    for (int i = index - 1; i >= 0; --i) {
        if (text[i] == Space)
            continue;
        // Stays at the low unit of a pair while i moves to the high one, because spaces and the
        // result are counted from the end of the character.
        int lastUnit = i;
        TQXLineBreakClass left;
        if (IsLow(text[i])) {
            left = qxu_lb_AL;
            if (i > 0 && IsHigh(text[i - 1]))
                --i;
        } else
            left = QXGetCharLineBreakClass(text[i]);
        std::uint8_t value = PairValue(left, right, text[lastUnit + 1] == Space);
        if (value <= 1) {
            // Spaces after the left character stay on its line. In "ab  cd", with a break found
            // before c, k moves from 1 to 3 and the result points at the second space.
            int k = lastUnit;
            while (k + 1 < index && text[k + 1] == Space)
                ++k;
            return text + k;
        }
        right = left;
    }
    return nullptr;
}

// For text that is not empty, lastChar tells the results apart: 0 when a break was found,
// otherwise the last character that is not a space, or a space if there is none.
int QXFindFirstLineBreak(fw::UnicodeView text, char16_t prevChar, TQXLineBreakClass prevClass, bool prevSpaces,
    char16_t& lastChar, TQXLineBreakClass& lastClass)
{
    if (text.empty())
        return 0;
    const int length = static_cast<int>(text.size());
    TQXLineBreakClass current;
    int start;
    bool spaces;
    bool atStart;
    if (prevChar != 0) {
        current = prevClass;
        start = 0;
        spaces = prevSpaces;
        atStart = prevSpaces;
    } else {
        // A leading surrogate pair (or a lone high surrogate) counts as one alphabetic character, as
        // everywhere else; its surrogate classes would forbid every break after it.
        if (IsHigh(text[0])) {
            current = qxu_lb_AL;
            start = length > 1 && IsLow(text[1]) ? 2 : 1;
        } else {
            current = QXGetCharLineBreakClass(text[0]);
            start = 1;
        }
        spaces = false;
        atStart = false;
    }
    lastChar = 0;
    for (int i = start; i < length; ++i) {
        if (text[i] == Space) {
            spaces = true;
            continue;
        }
        TQXLineBreakClass right;
        if (IsHigh(text[i])) {
            right = qxu_lb_AL;
            if (i + 1 < length && IsLow(text[i + 1]))
                ++i;
        } else
            right = QXGetCharLineBreakClass(text[i]);
        if (PairValue(current, right, spaces) <= 1) {
            // Only spaces have passed since the earlier text, so the break belongs before this
            // piece and not inside it.
            if (atStart)
                return -1;
            int j = i;
            if (IsLow(text[i]) && i > 0)
                --j;
            // The returned length leaves out the spaces before the break: in "ab cd" a break at c,
            // where i is 3, gives 2.
            while (j > 0 && text[j - 1] == Space)
                --j;
            return j;
        }
        current = right;
        spaces = false;
        atStart = false;
    }
    lastChar = Space;
    // Without a break the result is the length less trailing spaces; text of spaces alone gives 0
    // and leaves lastClass unchanged.
    for (int j = length - 1; j >= 0; --j) {
        if (text[j] == Space)
            continue;
        lastChar = text[j];
        lastClass = IsLow(text[j]) ? qxu_lb_AL : QXGetCharLineBreakClass(text[j]);
        return j + 1;
    }
    return 0;
}

} // namespace folian
