#include "foundation/fmxQXUni.h"

// The display text depends on the text style's extra font styles, so this file reads the style sheet's
// text styles; the header names them only.
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXStrFuncs.h"

#include <algorithm>

namespace folian {

namespace {

constexpr char16_t SoftHyphen = 0x00AD;
constexpr char16_t NotSign = 0x00AC;
constexpr char16_t NonBreakingHyphen = 0x2011;
constexpr char16_t ZeroWidthSpace = 0x200B;
constexpr char16_t WordJoiner = 0x2060;

} // namespace

TQXUnicodeString QX_ReturnProcessedStringEx(fw::UnicodeView text, const TCustomQXFontInfo& textStyle, bool hyphenAtEnd,
    bool showSpecialChars, bool removeHyphens, bool symbolFont, int& offset1, int& offset2)
{
    if (symbolFont)
        return TQXUnicodeString(text);
    showSpecialChars = showSpecialChars && QXVisibleSpecialCharacters.Has(qxscSoftHyphen);
    const bool allCaps = textStyle.StyleEx.Has(qxfsAllCaps);
    const TQXUnicodeString upper = allCaps ? QXUpperCaseW(text) : TQXUnicodeString();
    const fw::UnicodeView source = allCaps ? fw::UnicodeView(upper) : text;
    // Most text holds none of the characters that change, and is shown as it stands.
    if (std::none_of(source.begin(), source.end(), [](char16_t ch) {
            return ch == SoftHyphen || ch == NonBreakingHyphen || ch == ZeroWidthSpace || ch == WordJoiner;
        }))
        return TQXUnicodeString(source);

    // One pass: a unit dropped at index i moves each offset after i one to the left, which is what deleting
    // from the last unit to the first does.
    TQXUnicodeString result;
    result.reserve(source.size());
    int moved1 = 0;
    int moved2 = 0;
    const int length = int(source.size());
    for (int i = 1; i <= length; ++i) {
        char16_t ch = source[std::size_t(i - 1)];
        if (ch == SoftHyphen) {
            if (i == length && hyphenAtEnd)
                ch = u'-';
            else if (showSpecialChars)
                ch = NotSign;
        } else if (ch == NonBreakingHyphen)
            ch = u'-';
        if (removeHyphens && (ch == SoftHyphen || (!QXVista && (ch == ZeroWidthSpace || ch == WordJoiner)))) {
            moved1 += offset1 > i;
            moved2 += offset2 > i;
            continue;
        }
        result.push_back(ch);
    }
    offset1 -= moved1;
    offset2 -= moved2;
    return result;
}

TQXUnicodeString QX_ReturnProcessedString(fw::UnicodeView text, const TCustomQXFontInfo& textStyle, bool hyphenAtEnd,
    bool showSpecialChars, bool removeHyphens, bool symbolFont)
{
    int offset1 = 0;
    int offset2 = 0;
    return QX_ReturnProcessedStringEx(
        text, textStyle, hyphenAtEnd, showSpecialChars, removeHyphens, symbolFont, offset1, offset2);
}

} // namespace folian
