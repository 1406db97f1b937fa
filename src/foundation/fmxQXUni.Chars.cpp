// Character helpers: surrogates, apostrophes, title case and the cluster and direction steps.

#include "foundation/fmxQXUni.h"
#include "foundation/fmxQXStrFuncs.h"
#include "foundation/fmxQXUniFM.h"

#include <algorithm>

namespace folian {

namespace {

// Characters whose title case is not their upper case: a sorted table of the character and up to three
// units of its title case (fewer are ended by 0).
struct TitleCaseRow {
    char16_t ch;
    // Rows with fewer than three units leave the rest zero-initialized, and QXU_GetTitleCase skips
    // those zeros. A title case longer than three units would not fit.
    char16_t title[3];
};

// Keep the rows in ascending order of ch: the lookup is a binary search and can miss a row that is
// out of place. The digraphs such as U+01C5 map to themselves so that they don't fall through to
// the upper case, which would be U+01C4.
constexpr TitleCaseRow TitleCaseRows[] = {
    {0x0149, {0x02BC, 0x004E}},
    {0x01C5, {0x01C5}},
    {0x01C6, {0x01C5}},
    {0x01C8, {0x01C8}},
    {0x01C9, {0x01C8}},
    {0x01CB, {0x01CB}},
    {0x01CC, {0x01CB}},
    {0x01F0, {0x004A, 0x030C}},
    {0x01F2, {0x01F2}},
    {0x01F3, {0x01F2}},
    {0x0390, {0x0399, 0x0308, 0x0301}},
    {0x03B0, {0x03A5, 0x0308, 0x0301}},
    {0x0587, {0x0535, 0x0582}},
    {0x1E96, {0x0048, 0x0331}},
    {0x1E97, {0x0054, 0x0308}},
    {0x1E98, {0x0057, 0x030A}},
    {0x1E99, {0x0059, 0x030A}},
    {0x1E9A, {0x0041, 0x02BE}},
    {0x1F50, {0x03A5, 0x0313}},
    {0x1F52, {0x03A5, 0x0313, 0x0300}},
    {0x1F54, {0x03A5, 0x0313, 0x0301}},
    {0x1F56, {0x03A5, 0x0313, 0x0342}},
    {0x1FB2, {0x1FBA, 0x0345}},
    {0x1FB3, {0x1FBC}},
    {0x1FB4, {0x0386, 0x0345}},
    {0x1FB6, {0x0391, 0x0342}},
    {0x1FB7, {0x0391, 0x0342, 0x0345}},
    {0x1FBC, {0x1FBC}},
    {0x1FC2, {0x1FCA, 0x0345}},
    {0x1FC3, {0x1FCC}},
    {0x1FC4, {0x0389, 0x0345}},
    {0x1FC6, {0x0397, 0x0342}},
    {0x1FC7, {0x0397, 0x0342, 0x0345}},
    {0x1FCC, {0x1FCC}},
    {0x1FD2, {0x0399, 0x0308, 0x0300}},
    {0x1FD3, {0x0399, 0x0308, 0x0301}},
    {0x1FD6, {0x0399, 0x0342}},
    {0x1FD7, {0x0399, 0x0308, 0x0342}},
    {0x1FE2, {0x03A5, 0x0308, 0x0300}},
    {0x1FE3, {0x03A5, 0x0308, 0x0301}},
    {0x1FE4, {0x03A1, 0x0313}},
    {0x1FE6, {0x03A5, 0x0342}},
    {0x1FE7, {0x03A5, 0x0308, 0x0342}},
    {0x1FF2, {0x1FFA, 0x0345}},
    {0x1FF3, {0x1FFC}},
    {0x1FF4, {0x038F, 0x0345}},
    {0x1FF6, {0x03A9, 0x0342}},
    {0x1FF7, {0x03A9, 0x0342, 0x0345}},
    {0x1FFC, {0x1FFC}},
    {0xFB00, {u'F', u'f'}},
    {0xFB01, {u'F', u'i'}},
    {0xFB02, {u'F', u'l'}},
    {0xFB03, {u'F', u'f', u'i'}},
    {0xFB04, {u'F', u'f', u'l'}},
    {0xFB05, {u'S', u't'}},
    {0xFB06, {u'S', u't'}},
    {0xFB13, {0x0544, 0x0576}},
    {0xFB14, {0x0544, 0x0565}},
    {0xFB15, {0x0544, 0x056B}},
    {0xFB16, {0x054E, 0x0576}},
    {0xFB17, {0x0544, 0x056D}},
};

bool InRange(char16_t ch, char16_t first, char16_t last)
{
    // Both ends belong to the range.
    return ch >= first && ch <= last;
}

} // namespace

char32_t QXU_UTF16ToUnicodeChar(char16_t high, char16_t low)
{
    // A swapped pair or a lone half gives 0, which no valid pair can give, since the smallest
    // result is 0x10000.
    if (!QXU_IsHighSurrogate(high) || !QXU_IsLowSurrogate(low))
        return 0;
    // Each half carries ten bits. For D83D DE00 this is 0x3D * 0x400 + 0x200 + 0x10000 = 0x1F600.
    return (char32_t(high) - 0xD800) * 0x400 + (char32_t(low) - 0xDC00) + 0x10000;
}

TQXUnicodeString QXU_UnicodeCharToUTF16(char32_t ch)
{
    if (ch > 0xFFFF) {
        // The reverse of QXU_UTF16ToUnicodeChar: 0x1F600 leaves 0xF600, whose upper ten bits are
        // 0x3D and lower ten 0x200, giving D83D DE00. The masks keep both units inside the
        // surrogate ranges.
        char32_t offset = ch - 0x10000;
        return {
            static_cast<char16_t>(0xD800 + ((offset >> 10) & 0x3FF)), static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
    }
    // A value in the surrogate range is passed through as a single unit, without a check.
    return TQXUnicodeString(1, static_cast<char16_t>(ch));
}

bool QXU_IsApostrophe(char16_t ch)
{
    return ch == 0x0027 || ch == 0x0092 || ch == 0x2019;
}

TQXUnicodeString QXU_GetTitleCase(char16_t ch)
{
    // Georgian letters and the Greek capitals with prosgegrammeni are their own title case; the small Greek
    // letters with ypogegrammeni take the capital eight code points further.
    if (InRange(ch, 0x10D0, 0x10FA) || InRange(ch, 0x10FD, 0x10FF) || InRange(ch, 0x1F88, 0x1F8F)
        || InRange(ch, 0x1F98, 0x1F9F) || InRange(ch, 0x1FA8, 0x1FAF))
        return TQXUnicodeString(1, ch);
    // These letters have no rows in the table, so they must be answered before the search. U+1F93,
    // for example, gives U+1F9B.
    if (InRange(ch, 0x1F80, 0x1F87) || InRange(ch, 0x1F90, 0x1F97) || InRange(ch, 0x1FA0, 0x1FA7))
        return TQXUnicodeString(1, static_cast<char16_t>(ch + 8));
    auto it = std::lower_bound(std::begin(TitleCaseRows), std::end(TitleCaseRows), ch,
        [](const TitleCaseRow& row, char16_t value) { return row.ch < value; });
    // The search stops at the first row not below ch, which need not be a match: "a" (0x61) stops
    // at the row of U+0149. The end test must come first, because a character above the last row
    // has no row to read.
    if (it != std::end(TitleCaseRows) && it->ch == ch) {
        TQXUnicodeString title;
        // U+FB01 has the units F, i and 0, so the result is the two-unit string "Fi".
        for (char16_t unit : it->title)
            if (unit != 0)
                title.push_back(unit);
        return title;
    }
    // The character is converted alone, as a view of one unit on the parameter, so half of a
    // surrogate pair is not joined with its partner here.
    return QXUpperCaseW(fw::UnicodeView(&ch, 1));
}

const char16_t* QXU_NextChar(const char16_t* p)
{
    return GetNextChar(p);
}

const char16_t* QXU_PrevChar(const char16_t* start, const char16_t* current)
{
    return GetPrevChar(start, current);
}

void QXU_GetStringCharBiDiClasses(TQXCodePage, fw::UnicodeView text, std::span<std::uint16_t> classes)
{
    GetStringCharBiDiClasses(text, classes);
}

} // namespace folian
