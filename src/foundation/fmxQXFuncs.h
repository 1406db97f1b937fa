#pragma once

// Routines that formatting, printing, items and the format writers share: list numbering, base64, URL
// escaping, XML character replacement, hyperlink hints, small string routines and item tags.
// Positions are 1-based.

#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"

#include <memory>

namespace folian {

// Numbering. Each gives the decimal text of a value of 0 or less.

/// Upper-case Roman numeral, built greedily; there is no upper limit (4000 is MMMM).
TQXUnicodeString QX_IntToRoman(int value);
/// Upper-case letters in bijective base 26: A to Z, then AA, AB, ...
TQXUnicodeString QX_IntToAlpha(int value);
/// Lower-case Greek letters in bijective base 24, alpha to omega without the final sigma.
TQXUnicodeString QX_IntToLowerGreek(int value);

// Base64 (the standard alphabet with "=" padding)

TQXAnsiString QX_EncodeBase64(fw::ByteView data);
/// Decodes base64 text into `data`, which is emptied first. False when the length is not a multiple of
/// 4, a character is neither of the alphabet nor "=", or a group has fewer than two characters before its
/// "="; the bytes of the groups before the failing one stay in `data`. A group ends at its first "=".
bool QX_DecodeBase64(fw::ByteView s, TQXRawByteString& data);
bool QX_DecodeBase64(fw::UnicodeView s, TQXRawByteString& data);

// URLs. Escapes are "%" and two upper-case hexadecimal digits; only ASCII characters are escaped.

/// Escapes line feed, carriage return, blank, double quote, "%" and "+"; a "data:" URL is returned as it is.
TQXUnicodeString QX_EncodeURL(fw::UnicodeView s);
/// Escapes line feed, carriage return and blank.
TQXUnicodeString QX_EncodeSpacesInURL(fw::UnicodeView s);
/// Undoes the escapes; a run of escaped bytes is decoded as UTF-8, and "+" becomes a blank. Escaped CR and
/// LF stay escaped unless `decodeLineBreaks` is set.
TQXUnicodeString QX_DecodeURL(fw::UnicodeView s, bool decodeLineBreaks);
/// The local path of a "file:" URL, other text unchanged. On Windows the slashes after the scheme go and
/// "/" becomes "\"; elsewhere the path keeps one leading "/" and its slashes.
TQXUnicodeString QX_DecodeFileURL(fw::UnicodeView s);
/// A URL for an HTML attribute: "&", ">", "<", double quote and apostrophe as entities, and the characters
/// that XML forbids as "?".
TQXUnicodeString QX_MakeHTMLURLStr(fw::UnicodeView s);

// Characters that XML forbids, each replaced by "?"

/// Controls other than tab, and U+FFFE and U+FFFF.
TQXUnicodeString QX_ReplaceInvalidXMLCharactersW(fw::UnicodeView s);
/// Controls other than tab, line feed and carriage return, and U+FFFE and U+FFFF.
TQXUnicodeString QX_ReplaceInvalidXMLCharactersMultilineW(fw::UnicodeView s);
/// Control bytes other than tab.
TQXAnsiString QX_ReplaceInvalidXMLCharactersA(fw::ByteView s);
/// Control bytes other than tab, line feed and carriage return.
TQXAnsiString QX_ReplaceInvalidXMLCharactersMultilineA(fw::ByteView s);

// Small string routines

/// `s` becomes `add` when it is empty, else `s`, the separator and `add` when `add` is not empty.
void QX_AddStrEx(TQXUnicodeString& s, fw::UnicodeView add, fw::UnicodeView separator);
void QX_AddStrExW(TQXUnicodeString& s, fw::UnicodeView add, fw::UnicodeView separator);
void QX_AddStrExA(TQXAnsiString& s, fw::ByteView add, fw::ByteView separator);
/// `QX_AddStrEx` with a blank as separator.
void QX_AddStr(TQXUnicodeString& s, fw::UnicodeView add);
void QX_AddStrA(TQXAnsiString& s, fw::ByteView add);
/// Every tab becomes `spacesInTab` blanks; with 0 tabs are removed.
TQXUnicodeString QX_ReplaceTabs(fw::UnicodeView s, int spacesInTab);
void QX_ExchangeStringsA(TQXAnsiString& s1, TQXAnsiString& s2);

// Item tags

/// A copy of the tag; tags are strings whatever `tagsArePChars` says.
inline TQXTag QX_CopyTag(const TQXTag& tag, bool /*tagsArePChars*/)
{
    return tag;
}
/// Case-sensitive equality of two tags.
inline bool QX_CompareTags(const TQXTag& tag1, const TQXTag& tag2, bool /*tagsArePChars*/)
{
    return tag1 == tag2;
}

/// Frees the object and then clears the reference: while the object is being disposed the reference still
/// leads to it.
template <class T, class D> void QXFreeAndNil(std::unique_ptr<T, D>& obj)
{
    if (T* p = obj.get()) {
        obj.get_deleter()(p);
        obj.release();
    }
}

} // namespace folian
