// The code and character toggle: the hexadecimal code before the caret (or selected) becomes its character,
// and a character becomes its code, as one undoable insertion that replaces them.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "foundation/fmxQXUni.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace folian {

namespace {

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

bool IsSurrogatePair(const TQXUnicodeString& s)
{
    return s.size() == 2 && QXU_IsHighSurrogate(s[0]) && QXU_IsLowSurrogate(s[1]);
}

/// The character of a hexadecimal code; none for a code that no well-formed text can hold (above U+10FFFF,
/// or a surrogate).
std::optional<TQXUnicodeString> CharacterOf(const TQXUnicodeString& digits)
{
    std::uint32_t code = 0;
    for (char16_t c : digits) {
        const std::uint32_t digit = c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10;
        code = code * 16 + digit;
    }
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    if (code <= 0xFFFF)
        return TQXUnicodeString(1, static_cast<char16_t>(code));
    code -= 0x10000;
    return TQXUnicodeString{
        static_cast<char16_t>(0xD800 + (code >> 10)), static_cast<char16_t>(0xDC00 + (code & 0x3FF))};
}

/// The code of one character or surrogate pair in upper-case hexadecimal, at least four digits.
TQXUnicodeString CodeOf(const TQXUnicodeString& character)
{
    std::uint32_t code = character[0];
    if (IsSurrogatePair(character))
        code = 0x10000 + ((code - 0xD800) << 10) + (character[1] - 0xDC00u);
    TQXUnicodeString digits;
    for (; code > 0 || digits.size() < 4; code >>= 4)
        digits.insert(digits.begin(), u"0123456789ABCDEF"[code & 0xF]);
    return digits;
}

} // namespace

bool TQXEditQXData::ReplaceCharCode()
{
    TQXUnicodeString s = GetSelTextW(false);
    const bool selected = !s.empty();
    int itemNo = -1;
    int offs = 0;
    if (selected) {
        const bool convertible = s.size() == 1 || (s.size() == 2 && IsSurrogatePair(s))
            || (s.size() >= 3 && s.size() <= 6 && std::all_of(s.begin(), s.end(), IsHexDigit));
        if (!convertible)
            return false;
    } else {
        GetCurrentHexNumberOrChar(s, itemNo, offs, 6);
        if (s.empty())
            return false;
    }

    TQXUnicodeString replacement;
    if (s.size() > 1 && IsHexDigit(s[0])) {
        const auto character = CharacterOf(s);
        if (!character)
            return false;
        replacement = *character;
    } else
        replacement = CodeOf(s);

    if (!selected) {
        // What is replaced is selected first, and the replacement takes its style.
        const int length = static_cast<int>(s.size());
        SetSelectionBounds(itemNo, offs - length, itemNo, offs);
        SetCurTextStyleNo(GetItem(itemNo)->StyleNo);
    }
    Editor().InsertTextW(replacement, false);
    return true;
}

} // namespace folian
