#pragma once

// Routines that formatting, printing, items and the format writers share: conversions between units and
// resolutions, rotation of documents, list numbering, base64, URL escaping, XML character replacement,
// hyperlink hints, small string routines and item tags. Positions are 1-based.

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/controls/fwControlTypes.h"
#include "framework/drawing/fwGeometry.h"

#include <memory>

namespace fw {
class TControl;
class TForm;
} // namespace fw

namespace folian {

// Units and resolutions. Arithmetic is in double precision; the suite's basic resolution is 96 pixels per
// inch. Integer results are rounded halves to even and saturate at the limits of int.

/// The vertical placement of a document shorter than its area.
FW_ENUM(TQXVerticalAlign, std::uint8_t, qxveraTop, qxveraMiddle, qxveraBottom)

/// Units per inch: 1, 2.54, 25.4, 6, `pixelsPerInch` or 72; 1 for any other value.
double QX_UnitsPerInch(TQXUnits units, double pixelsPerInch);
int QX_UnitsToTwips(double value, TQXUnits units, double pixelsPerInch);
int QX_UnitsToEMU(double value, TQXUnits units, double pixelsPerInch);
double QX_TwipsToUnits(int value, TQXUnits units, double pixelsPerInch);
double QX_EMUToUnits(int value, TQXUnits units, double pixelsPerInch);
double QX_UnitsToUnits(double value, TQXUnits oldUnits, TQXUnits newUnits, double pixelsPerInch);
TQXCoord QX_UnitsToPixels(double value, TQXUnits units, double pixelsPerInch);
/// `value` in `units`, where pixel units are at `unitsPixelsPerInch`, as pixels at `pixelsPerInch`.
TQXCoord QX_UnitsToPixelsEx(double value, TQXUnits units, double unitsPixelsPerInch, double pixelsPerInch);

/// Screen to device and back, and document to device and back.
TQXCoord QX_XToDevice(TQXCoord x, const TQXScreenAndDevice& sad);
TQXCoord QX_YToDevice(TQXCoord y, const TQXScreenAndDevice& sad);
TQXCoord QX_XToScreen(TQXCoord x, const TQXScreenAndDevice& sad);
TQXCoord QX_YToScreen(TQXCoord y, const TQXScreenAndDevice& sad);
TQXCoord QX_XToDeviceFromDoc(TQXCoord x, const TQXScreenAndDevice& sad);
TQXCoord QX_YToDeviceFromDoc(TQXCoord y, const TQXScreenAndDevice& sad);
TQXCoord QX_XToDocFromDevice(TQXCoord x, const TQXScreenAndDevice& sad);
TQXCoord QX_YToDocFromDevice(TQXCoord y, const TQXScreenAndDevice& sad);
void QX_RectToScreen(fw::TRectF& r, const TQXScreenAndDevice& sad);
/// 96: the framework works in device-independent units.
int QX_GetPixelsPerInch(const fw::TControl* control);
int QX_GetBasicPixelsPerInch(const fw::TControl* control);
TQXCoord QXConvertFrom96DPI(TQXCoord value, const fw::TControl* control);
TQXCoord QXConvertFrom96DPI(TQXCoord value, float pixelsPerInch);
TQXCoord QXConvertTo96DPI(TQXCoord value, const fw::TControl* control);

// Integers and measures

/// number × numerator ÷ denominator rounded half away from zero; -1 for a denominator of 0.
int MulDiv(int number, int numerator, int denominator);
inline int QXGetPositiveValue(int v)
{
    return v >= 0 ? v : 0;
}
inline TQXCoord QXGetPositiveCoordValue(TQXCoord v)
{
    return v >= 0 ? v : 0;
}
inline int QX_Sign(int v)
{
    return (v > 0) - (v < 0);
}
/// True when the point lies in the rectangle; its right and bottom edges are outside.
bool QX_PointInRect(TQXCoord x, TQXCoord y, TQXCoord left, TQXCoord top, TQXCoord width, TQXCoord height);
/// The default size of sub- and superscript text, two thirds of the size, and back.
TQXFontSize QX_GetDefSubSuperScriptSize(TQXFontSize size);
TQXFontSize QX_GetDefSubSuperScriptSizeRev(TQXFontSize size);
/// 1 below 23 points; from 23 on, 2 and a fifteenth more for each point.
TQXCoord QXGetDefaultUnderlineWidth(TQXFontSize fontSize);
/// True for a font name that can take the "@" of vertical text.
bool CanMakeVerticalFontName(fw::UnicodeView name);
TQXUnicodeString GetVerticalFontName(fw::UnicodeView name);

// Controls

/// The pointer's position on the screen; the origin without a host.
fw::TPointF QXGetCursorPos();
/// Empty: the framework has no global keyboard state.
fw::TShiftState QXGetShiftState();
/// The form at the root of the control's parents, or null.
fw::TForm* GetParentForm(const fw::TControl* control);
void QXSetControlParent(fw::TControl* control, fw::TControl* parent);

// Rotated documents

/// The transform that draws a document of height `docHeight`, scrolled by the offsets, into an area of
/// width × height turned by `rotation`, placed in it as `vAlign` says.
void QXFillRotationMatrix(fw::TMatrix& m, TQXDocRotation rotation, double offsX, double offsY, double width,
    double height, double docHeight, TQXVerticalAlign vAlign);
/// The side that a side of the unrotated document becomes.
TQXSide QXRotateSide(TQXSide side, TQXDocRotation rotation);
/// Gives the rectangle the extent `width` across the side's direction: at that side, or centred.
void QXSetRectWidth(fw::TRectF& r, TQXSide side, TQXCoord width, bool centered);

// Numbering. Each gives the decimal text of a value of 0 or less.

/// Upper-case Roman numeral, built greedily (4000 is MMMM); above 100000 the decimal text, which a counter
/// taken from a file could otherwise make millions of letters long.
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

// Hints of hyperlinks

/// Off unless the host sets it: DOCX hints are then written in the field form of hyperlinks.
inline bool FolianSaveHyperlinksInDocXAsFields = false;

/// The tooltip of a hyperlink as the format writes it: the title attribute of HTML, the "\o" switch of an
/// RTF field (double quotes of the hint become apostrophes), for DOCX the tooltip attribute or, with
/// `FolianSaveHyperlinksInDocXAsFields`, the field switch; the hint itself for other formats. An empty
/// hint gives an empty text.
TQXUnicodeString QX_GetHintStr(TQXSaveFormat format, fw::UnicodeView hint);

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
