#pragma once

// The value objects of a computed CSS style and the enumerations of its fields. Lengths keep the unit in
// which the CSS gave them; the HTML loader converts them to document units. Also the small text routines
// that the CSS reader, the selectors and the property setters share.

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwSet.h"
#include "framework/drawing/fwGeometry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace folian {

// Units and keywords

/// The unit of a CSS length. `htmluNone` is a number written without a unit; every viewport unit is
/// `htmluViewport`; `htmluLH` and `htmluRLH` are never read.
FW_ENUM(TQXHTMLUnit, std::uint8_t, htmluNone, htmluEM, htmluEX, htmluCH, htmluPT, htmluPC, htmluPX, htmluIN, htmluCM,
    htmluMM, htmluREM, htmluPercent, htmluQ, htmluLH, htmluRLH, htmluViewport)

FW_ENUM(TQXHTMLPredefinedFontSize, std::uint8_t, htmlpsNone, htmlpsLarger, htmlpsSmaller, htmlpsXXSmall, htmlpsXSmall,
    htmlpsSmall, htmlpsMedium, htmlpsLarge, htmlpsXLarge, htmlpsXXLarge, htmlpsXXXLarge)

FW_ENUM(TQXHTMLPredefinedBackgroundSize, std::uint8_t, htmlbksNone, htmlbksAuto, htmlbksContain, htmlbksCover)

FW_ENUM(TQXHTMLFontStyle, std::uint8_t, htmlfsNormal, htmlfsItalic, htmlfsOblique)
FW_ENUM(TQXHTMLFontStretch, std::uint8_t, htmlfstNormal, htmlfstUltraCondensed, htmlfstExtraCondensed, htmlfstCondensed,
    htmlfstSemiCondensed, htmlfstSemiExpanded, htmlfstExpanded, htmlfstExtraExpanded, htmlfstUltraExpanded)
FW_ENUM(TQXHTMLFontVariant, std::uint8_t, htmlfvNormal, htmlfvSmallCaps, htmlfvAllSmallCaps, htmlfvOther)
/// Keyword codes only; the weight itself is an integer from 1 to 1000.
FW_ENUM(TQXHTMLFontWeight, std::uint8_t, htmlfwBold, htmlfwBolder, htmlfwLighter, htmlfwNormal)
FW_ENUM(TQXHTMLTextAlign, std::uint8_t, htmltaStart, htmltaEnd, htmltaCenter, htmltaJustify, htmltaJustifyAll,
    htmltaLeft, htmltaRight, htmltaMatchParent, htmltaAttrCenter, htmltaAttrLeft, htmltaAttrRight, htmltaAttrJustify)
FW_ENUM(TQXHTMLTextAlignLast, std::uint8_t, htmltalAuto, htmltalCenter, htmltalJustify, htmltalLeft, htmltalRight,
    htmltalStart, htmltalEnd)
FW_ENUM(TQXHTMLTextJustify, std::uint8_t, htmltjAuto, htmltjNone, htmltjInterWord, htmltjInterCharacter)
FW_ENUM(TQXHTMLTextDecorationLine, std::uint8_t, htmltdBlink, htmltdLineThrough, htmltdOverline, htmltdUnderline)
using TQXHTMLTextDecorationLines = fw::Set<TQXHTMLTextDecorationLine>;
FW_ENUM(TQXHTMLTextDecorationStyle, std::uint8_t, htmltdSolid, htmltdDouble, htmltdDotted, htmltdDashed, htmltdWavy)
FW_ENUM(TQXHTMLTextTransform, std::uint8_t, htmlttNone, htmlttCapitalize, htmlttLowerCase, htmlttUpperCase)
FW_ENUM(TQXHTMLListStyleType, std::uint8_t, htmllstDisc, htmllstNone, htmllstCircle, htmllstSquare, htmllstDecimal,
    htmllstDecimalLeadingZero, htmllstLowerGreek, htmllstLowerLatin, htmllstLowerRoman, htmllstUpperLatin,
    htmllstUpperRoman, htmllstString)
FW_ENUM(TQXHTMLListStylePosition, std::uint8_t, htmllspOutside, htmllspInside)
FW_ENUM(TQXHTMLPosition, std::uint8_t, htmlpStatic, htmlpAbsolute, htmlpFixed, htmlpRelative, htmlpSticky)
FW_ENUM(TQXHTMLBackgroundAttachment, std::uint8_t, htmlbaScroll, htmlbaFixed, htmlbaLocal)
/// Also the type of the background origin.
FW_ENUM(TQXHTMLBackgroundClip, std::uint8_t, htmlbcBorderBox, htmlbcPaddingBox, htmlbcContentBox, htmlbcText)
FW_ENUM(TQXHTMLBackgroundHAlignment, std::uint8_t, htmlhbalLeft, htmlhbalCenter, htmlhbalRight)
FW_ENUM(TQXHTMLBackgroundVAlignment, std::uint8_t, htmlvbalTop, htmlvbalCenter, htmlvbalBottom)
FW_ENUM(TQXHTMLRepeat, std::uint8_t, htmlrRepeat, htmlrNoRepeat, htmlrSpace, htmlrRound)
FW_ENUM(TQXHTMLBorderStyle, std::uint8_t, htmlbsNone, htmlbsHidden, htmlbsDotted, htmlbsDashed, htmlbsSolid,
    htmlbsDouble, htmlbsGroove, htmlbsRidge, htmlbsInset, htmlbsOutset)
FW_ENUM(TQXHTMLBorderCollapse, std::uint8_t, htmlbcSeparate, htmlbcCollapse)
FW_ENUM(TQXHTMLTableLayout, std::uint8_t, htmltlAuto, htmltlFixed)
FW_ENUM(TQXHTMLClear, std::uint8_t, htmlcNone, htmlcLeft, htmlcRight, htmlcBoth)
FW_ENUM(TQXHTMLFloat, std::uint8_t, htmlfNone, htmlfLeft, htmlfRight)
/// The system font keywords; the font shorthand only recognises them.
FW_ENUM(TQXHTMLSystemFont, std::uint8_t, htmlsfCaption, htmlsfIcon, htmlsfMenu, htmlsfMessageBox, htmlsfSmallCaption,
    htmlsfStatusBar)
/// `htmlvaValue`: a length in `VerticalAlignValue`.
FW_ENUM(TQXHTMLVerticalAlign, std::uint8_t, htmlvaBaseline, htmlvaBottom, htmlvaMiddle, htmlvaSub, htmlvaSuper,
    htmlvaTextBottom, htmlvaTextTop, htmlvaTop, htmlvaBaselineMiddle, htmlvaValue)
FW_ENUM(TQXHTMLDirection, std::uint8_t, htmldLTR, htmldRTL)
FW_ENUM(TQXHTMLVisibility, std::uint8_t, htmlvVisible, htmlvHidden, htmlvCollapse)
FW_ENUM(TQXHTMLDisplay, std::uint8_t, htmldOther, htmldNone)
FW_ENUM(TQXHTMLWhiteSpace, std::uint8_t, htmlwsNormal, htmlwsNoWrap, htmlwsPre, htmlwsPreLine, htmlwsPreWrap,
    htmlwsBreakSpaces)
FW_ENUM(TQXHTMLBreakInside, std::uint8_t, htmlbiAuto, htmlbiAvoid)
FW_ENUM(TQXHTMLBreakBeforeOrAfter, std::uint8_t, htmlbbaAuto, htmlbbaAvoid, htmlbbaPage)
FW_ENUM(TQXHTMLImageRendering, std::uint8_t, htmlirAuto, htmlirCrispEdges, htmlirPixelated)
FW_ENUM(TQXHTMLMathStyle, std::uint8_t, htmlmsNormal, htmlmsCompact)

/// The colours of a computed style that may follow the text colour.
FW_ENUM(TQXHTMLColorEnum, std::uint8_t, qxhtmlceTextDecoration, qxhtmlceBackground, qxhtmlceBorderLeft,
    qxhtmlceBorderTop, qxhtmlceBorderRight, qxhtmlceBorderBottom)
/// The lengths of a computed style that cannot be "auto".
FW_ENUM(TQXHTMLSizeEnum, std::uint8_t, qxhtmlseTextIndent, qxhtmlseLineHeight, qxhtmlsePaddingLeft, qxhtmlsePaddingTop,
    qxhtmlsePaddingRight, qxhtmlsePaddingBottom, qxhtmlseBackgroundHPosition, qxhtmlseBackgroundVPosition,
    qxhtmlseBorderLeftWidth, qxhtmlseBorderTopWidth, qxhtmlseBorderRightWidth, qxhtmlseBorderBottomWidth,
    qxhtmlseBorderHSpacing, qxhtmlseBorderVSpacing, qxhtmlseVerticalAlignValue, qxhtmlseLetterSpacing)
/// The lengths of a computed style that may be "auto" (or "none", for the maximal sizes).
FW_ENUM(TQXHTMLSizeAEnum, std::uint8_t, qxhtmlseTextDecorationThickness, qxhtmlseLeft, qxhtmlseTop, qxhtmlseRight,
    qxhtmlseBottom, qxhtmlseWidth, qxhtmlseHeight, qxhtmlseMinWidth, qxhtmlseMinHeight, qxhtmlseMaxWidth,
    qxhtmlseMaxHeight, qxhtmlseMarginLeft, qxhtmlseMarginTop, qxhtmlseMarginRight, qxhtmlseMarginBottom)

// Value objects

/// A CSS value that knows its initial value.
class TCustomQXHTMLProperty {
public:
    TCustomQXHTMLProperty() = default;
    TCustomQXHTMLProperty(const TCustomQXHTMLProperty&) = default;
    TCustomQXHTMLProperty& operator=(const TCustomQXHTMLProperty&) = default;
    virtual ~TCustomQXHTMLProperty() = default;

    virtual void SetInitial() = 0;
    /// Copies what the source has in common with this value; other kinds of source change nothing.
    virtual void Assign(const TCustomQXHTMLProperty& source) = 0;
};

/// A number with its CSS unit. Numbers read from CSS have single precision.
class TQXHTMLSize : public TCustomQXHTMLProperty {
public:
    double Value() const { return FValue; }
    TQXHTMLUnit Units() const { return FUnits; }
    virtual void SetValue(double value, TQXHTMLUnit units);
    /// 0 px.
    virtual void SetZero() { SetValue(0, htmluPX); }
    /// 0 %, 50 % and 100 %: the positions of a background.
    void SetBeginPos() { SetValue(0, htmluPercent); }
    void SetMiddlePos() { SetValue(50, htmluPercent); }
    void SetEndPos() { SetValue(100, htmluPercent); }

    void SetInitial() override { SetZero(); }
    void Assign(const TCustomQXHTMLProperty& source) override;

protected:
    double FValue = 0;
    TQXHTMLUnit FUnits = htmluNone;
};

/// A font size: a keyword when `PredefinedSize` is not `htmlpsNone`, else the number with its unit.
class TQXHTMLFontSize : public TQXHTMLSize {
public:
    TQXHTMLPredefinedFontSize PredefinedSize() const { return FPredefinedSize; }
    void SetPredefinedSize(TQXHTMLPredefinedFontSize value) { FPredefinedSize = value; }

    /// Medium; the number stays but does not count.
    void SetInitial() override { FPredefinedSize = htmlpsMedium; }
    void Assign(const TCustomQXHTMLProperty& source) override;

private:
    TQXHTMLPredefinedFontSize FPredefinedSize = htmlpsNone;
};

/// A background size along one axis: number and unit count only with `htmlbksNone`.
class TQXHTMLBackgroundSize : public TQXHTMLSize {
public:
    TQXHTMLPredefinedBackgroundSize PredefinedSize() const { return FPredefinedSize; }
    void SetPredefinedSize(TQXHTMLPredefinedBackgroundSize value) { FPredefinedSize = value; }

    void SetInitial() override { FPredefinedSize = htmlbksAuto; }
    void Assign(const TCustomQXHTMLProperty& source) override;

private:
    TQXHTMLPredefinedBackgroundSize FPredefinedSize = htmlbksNone;
};

/// A length that may be "auto"; for maximal widths and heights the flag means "none".
class TQXHTMLSizeWithAuto : public TQXHTMLSize {
public:
    bool Auto() const { return FAuto; }
    void SetAuto(bool value) { FAuto = value; }

    void SetValue(double value, TQXHTMLUnit units) override;
    void SetZero() override { SetValue(0, htmluPX); }
    /// Auto; the number stays.
    void SetInitial() override { FAuto = true; }
    /// From another length with auto, the flag too; from a plain length, the flag is cleared.
    void Assign(const TCustomQXHTMLProperty& source) override;

private:
    bool FAuto = false;
};

/// A colour that may follow the element's text colour. Colour 0 is transparent.
class TQXHTMLColor : public TCustomQXHTMLProperty {
public:
    fw::TAlphaColor Color() const { return FColor; }
    bool UseCurrentColor() const { return FUseCurrentColor; }
    void SetUseCurrentColor(bool value) { FUseCurrentColor = value; }
    /// Stores the colour and stops following the text colour.
    void SetColor(fw::TAlphaColor color)
    {
        FColor = color;
        FUseCurrentColor = false;
    }

    void SetInitial() override { FUseCurrentColor = true; }
    void Assign(const TCustomQXHTMLProperty& source) override;

private:
    fw::TAlphaColor FColor = 0;
    bool FUseCurrentColor = false;
};

// Text routines

/// The index of the first entry equal to `text` without regard to case, or -1.
int StringIndexW(std::span<const fw::UnicodeView> strings, fw::UnicodeView text);
/// The same with an exact comparison; callers lower-case the text first.
int StringIndexCSW(std::span<const fw::UnicodeView> strings, fw::UnicodeView text);
inline bool ContainsStringW(std::span<const fw::UnicodeView> strings, fw::UnicodeView text)
{
    return StringIndexW(strings, text) >= 0;
}
inline bool ContainsStringCSW(std::span<const fw::UnicodeView> strings, fw::UnicodeView text)
{
    return StringIndexCSW(strings, text) >= 0;
}

/// A fixed table from names to small values, filled once and then searched by hash: for the look-ups
/// that run for every element and every declaration. It keeps views: the names must outlive it.
template <class Value, std::size_t Slots> class TQXNameTable {
    static_assert((Slots & (Slots - 1)) == 0, "a power of two");

public:
    /// The value of the name, made value-initialised when the name is new. std::length_error when the
    /// table is nearly full.
    Value& Entry(fw::UnicodeView name)
    {
        std::size_t i = Hash(name) & (Slots - 1);
        while (FSlots[i].Used && FSlots[i].Name != name)
            i = (i + 1) & (Slots - 1);
        Slot& slot = FSlots[i];
        if (!slot.Used) {
            if (++FCount > Slots / 2)
                throw std::length_error("name table full");
            slot.Used = true;
            slot.Name = name;
            FLongest = std::max(FLongest, name.size());
        }
        return slot.Val;
    }
    /// The value of the name; null for a name never added.
    const Value* Find(fw::UnicodeView name) const
    {
        if (name.size() > FLongest)
            return nullptr;
        for (std::size_t i = Hash(name) & (Slots - 1);; i = (i + 1) & (Slots - 1)) {
            const Slot& slot = FSlots[i];
            if (!slot.Used)
                return nullptr;
            if (slot.Name == name)
                return &slot.Val;
        }
    }

private:
    struct Slot {
        fw::UnicodeView Name;
        Value Val{};
        bool Used = false;
    };

    static std::size_t Hash(fw::UnicodeView name)
    {
        std::uint32_t h = 2166136261u;
        for (char16_t c : name)
            h = (h ^ c) * 16777619u;
        return h ^ (h >> 16);
    }

    std::array<Slot, Slots> FSlots{};
    std::size_t FCount = 0;
    std::size_t FLongest = 0;
};

/// A name in lower case for a look-up. A short ASCII name, as CSS and HTML names are, is lowered into a
/// buffer of the key letter by letter, which gives what the full case mapping gives; any other the full way.
class TQXLowerCaseKey {
public:
    explicit TQXLowerCaseKey(fw::UnicodeView name);
    TQXLowerCaseKey(const TQXLowerCaseKey&) = delete;
    TQXLowerCaseKey& operator=(const TQXLowerCaseKey&) = delete;
    /// Valid while the key lives.
    fw::UnicodeView View() const { return FView; }

private:
    std::array<char16_t, 32> FBuffer{};
    TQXUnicodeString FLowered;
    fw::UnicodeView FView;
};

/// A CSS number ("." as decimal separator) in single precision; `fallback` for text that is not one.
float StringToFloat(fw::UnicodeView text, float fallback);

/// Reads the arguments of a function whose opening parenthesis stands just before the 1-based `pos`.
/// Each comma outside quotes ends an argument, at any depth; arguments are trimmed and appended to
/// `params`. True with `pos` on the closing parenthesis; false when the text ends first.
bool GetFuncParameters(fw::UnicodeView text, int& pos, std::vector<TQXUnicodeString>& params);

/// The trimmed text before the first comma, or the text itself when it has none.
TQXUnicodeString GetBeforeComma(fw::UnicodeView text);

/// The text without a pair of equal quotes around it (when it is longer than one character).
TQXUnicodeString QXCSSUnquote(fw::UnicodeView text);

/// The character that the rule reader puts between an image property's value and the sheet's base path.
inline constexpr char16_t QXCSSBasePathMark = u'\x0001';
/// Splits `text` at the base-path mark: `text` keeps what stands before it, `basePath` gets what follows;
/// without a mark the base path is empty.
void ExtractBasePathFromValue(TQXUnicodeString& text, TQXUnicodeString& basePath);

/// Splits `text` at the characters of `separators`, keeping quoted parts (" and ') and bracketed parts
/// (those opened by the characters of `brackets` and closed by their partners) whole. Blanks before an
/// entry are skipped, entries are trimmed, and empty ones dropped. False, with the entries found, when a
/// quote or bracket is left open.
bool QXCSSSplit(
    fw::UnicodeView text, fw::UnicodeView separators, fw::UnicodeView brackets, std::vector<TQXUnicodeString>& parts);

/// True for TAB, LF, CR and the space.
constexpr bool IsCSSBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

/// True for the two quotes that open a CSS string.
constexpr bool IsCSSQuote(char16_t c)
{
    return c == u'"' || c == u'\'';
}

/// Follows CSS strings through a text, one character at a time.
struct TQXCSSQuotes {
    char16_t Quote = 0;

    /// True for a character that opens, lies in or closes a string.
    constexpr bool Skip(char16_t c)
    {
        if (Quote != 0) {
            if (c == Quote)
                Quote = 0;
            return true;
        }
        if (IsCSSQuote(c)) {
            Quote = c;
            return true;
        }
        return false;
    }
};

} // namespace folian
