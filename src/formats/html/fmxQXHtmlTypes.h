#pragma once

// The computed CSS style of one element while HTML is read. The reader makes one for every open element,
// from its parent's, and applies the user-agent rules, presentational attributes, author rules, the style
// attribute and the important declarations to it in cascade order; the loader reads the result. Styles
// form a chain from the root style to the innermost open element: each owns the style of its open child.
// A declaration arrives through `CallSetProc`, which substitutes custom properties, handles inherit,
// initial, revert and unset, and otherwise calls the setter that the property table names for it.

#include "formats/html/fmxQXCSSReader.h"
#include "formats/html/fmxQXHtmlTypes.Values.h"
#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEvent.h"

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace folian {

class TQXHTMLStylesInfo;

/// Asks for the user-agent style of the element being computed, for "revert"; null when there is none.
using TQXGetBrowserStylesEvent = fw::Event<void(TQXHTMLStylesInfo* sender, TQXHTMLStylesInfo*& browserStyle)>;

/// The published properties of a computed style, in declaration order: what inherit, initial, unset and
/// revert copy or reset, and what `Assign` walks.
FW_ENUM(TQXHTMLStyleProperty, std::uint8_t, qxhspFontFamilies, qxhspFontSize, qxhspFontStretch, qxhspFontStyle,
    qxhspFontVariant, qxhspFontWeight, qxhspTextAlign, qxhspTextAlignLast, qxhspTextJustify, qxhspTextDecorationLines,
    qxhspTextDecorationStyle, qxhspTextDecorationThickness, qxhspTextDecorationColor, qxhspTextIndent,
    qxhspTextTransform, qxhspLetterSpacing, qxhspLineHeight, qxhspListStyleImageUrl, qxhspListStylePosition,
    qxhspListStyleType, qxhspListStyleText, qxhspMarginLeft, qxhspMarginTop, qxhspMarginRight, qxhspMarginBottom,
    qxhspPaddingLeft, qxhspPaddingTop, qxhspPaddingRight, qxhspPaddingBottom, qxhspPosition, qxhspLeft, qxhspRight,
    qxhspTop, qxhspBottom, qxhspWidth, qxhspHeight, qxhspMinWidth, qxhspMinHeight, qxhspMaxWidth, qxhspMaxHeight,
    qxhspBackgroundAttachment, qxhspBackgroundClip, qxhspBackgroundColor, qxhspBackgroundImageUrl,
    qxhspBackgroundOrigin, qxhspBackgroundHPosition, qxhspBackgroundVPosition, qxhspBackgroundHAlignment,
    qxhspBackgroundVAlignment, qxhspBackgroundHSize, qxhspBackgroundVSize, qxhspBackgroundRepeatX,
    qxhspBackgroundRepeatY, qxhspBorderBottomColor, qxhspBorderBottomStyle, qxhspBorderBottomWidth,
    qxhspBorderLeftColor, qxhspBorderLeftStyle, qxhspBorderLeftWidth, qxhspBorderTopColor, qxhspBorderTopStyle,
    qxhspBorderTopWidth, qxhspBorderRightColor, qxhspBorderRightStyle, qxhspBorderRightWidth, qxhspBorderCollapse,
    qxhspBorderHSpacing, qxhspBorderVSpacing, qxhspBreakInside, qxhspBreakBefore, qxhspBreakAfter, qxhspTableLayout,
    qxhspImageRendering, qxhspMathStyle, qxhspClear, qxhspColor, qxhspIsDefaultColor, qxhspFloat, qxhspVerticalAlign,
    qxhspVerticalAlignValue, qxhspDirection, qxhspVisibility, qxhspDisplay, qxhspWhiteSpace)

/// The published name of a property ("FontSize").
fw::UnicodeView QXHTMLStylePropertyName(TQXHTMLStyleProperty property);
/// True for the inherited properties.
bool QXHTMLStylePropertyIsInherited(TQXHTMLStyleProperty property);
/// The property of that published name, compared without regard to case; false for none.
bool GetPropInfo(fw::UnicodeView name, TQXHTMLStyleProperty& property);

/// The computed style of one element.
class TQXHTMLStylesInfo {
public:
    /// The root style: initial values, no parent.
    TQXHTMLStylesInfo();
    /// A detached style over `parent` (which it never changes): initial values and no inheritance. The
    /// reader keeps one for the user-agent values that "revert" copies.
    explicit TQXHTMLStylesInfo(TQXHTMLStylesInfo* parent);
    /// The style of an element inside `parent`: initial values, then the parent's inherited properties.
    /// Give it to the parent with `SetChild` (or make it with `AddChild`).
    TQXHTMLStylesInfo(TQXHTMLStylesInfo* parent, bool isForInlineTag);
    TQXHTMLStylesInfo(const TQXHTMLStylesInfo&) = delete;
    TQXHTMLStylesInfo& operator=(const TQXHTMLStylesInfo&) = delete;
    /// Frees the chain of open child styles.
    ~TQXHTMLStylesInfo();

    // Chain

    TQXHTMLStylesInfo* Parent() const { return FParent; }
    TQXHTMLStylesInfo* Child() const { return FChild.get(); }
    bool IsForInlineTag() const { return FIsForInlineTag; }
    /// Makes the style of an element opened inside this one: initial values, then the inherited
    /// properties of this style. It replaces (and frees) the child this style had.
    TQXHTMLStylesInfo* AddChild(bool isForInlineTag);
    /// Takes a style made elsewhere as the child, making this its parent; frees the child this style had.
    TQXHTMLStylesInfo* SetChild(fw::Owned<TQXHTMLStylesInfo> child);
    /// Hands the child over to the caller; the child keeps this as its parent.
    fw::Owned<TQXHTMLStylesInfo> ExtractChild();
    /// Ends the child and its open descendants; `Child` is null afterwards.
    void FreeChild();
    /// The parent of a detached style; set anew each time the style is used.
    void SetDetachedParent(TQXHTMLStylesInfo* parent) { FParent = parent; }

    /// Supplies the user-agent style for "revert".
    TQXGetBrowserStylesEvent OnGetBrowserStyles;

    // Values

    void InitValues();
    /// Copies every published property and the custom properties of `source`; with `inheritOnly`, only
    /// the inherited properties, and a font size relative to the source's becomes 1em.
    void Assign(const TQXHTMLStylesInfo& source, bool inheritOnly = false);

    std::array<TQXHTMLColor, fw::EnumCount<TQXHTMLColorEnum>()> Colors;
    std::array<TQXHTMLSize, fw::EnumCount<TQXHTMLSizeEnum>()> Sizes;
    std::array<TQXHTMLSizeWithAuto, fw::EnumCount<TQXHTMLSizeAEnum>()> SizesA;

    TQXHTMLColor& GetColorProp(TQXHTMLColorEnum index) { return Colors[index]; }
    const TQXHTMLColor& GetColorProp(TQXHTMLColorEnum index) const { return Colors[index]; }
    TQXHTMLSize& GetSizeProp(TQXHTMLSizeEnum index) { return Sizes[index]; }
    const TQXHTMLSize& GetSizeProp(TQXHTMLSizeEnum index) const { return Sizes[index]; }
    TQXHTMLSizeWithAuto& GetSizeAProp(TQXHTMLSizeAEnum index) { return SizesA[index]; }
    const TQXHTMLSizeWithAuto& GetSizeAProp(TQXHTMLSizeAEnum index) const { return SizesA[index]; }

    /// Font family names without quotes.
    std::vector<TQXUnicodeString> FontFamilies;
    TQXHTMLFontSize FontSize;
    TQXHTMLFontStretch FontStretch = htmlfstNormal;
    TQXHTMLFontStyle FontStyle = htmlfsNormal;
    TQXHTMLFontVariant FontVariant = htmlfvNormal;
    /// 1 to 1000.
    int FontWeight = 0;
    TQXHTMLTextAlign TextAlign = htmltaStart;
    TQXHTMLTextAlignLast TextAlignLast = htmltalAuto;
    TQXHTMLTextJustify TextJustify = htmltjAuto;
    /// This element's own lines; `HasTextDecoration` also sees its ancestors'.
    TQXHTMLTextDecorationLines TextDecorationLines;
    TQXHTMLTextDecorationStyle TextDecorationStyle = htmltdSolid;
    TQXHTMLTextTransform TextTransform = htmlttNone;
    TQXUnicodeString ListStyleImageUrl;
    TQXHTMLListStylePosition ListStylePosition = htmllspOutside;
    TQXHTMLListStyleType ListStyleType = htmllstDisc;
    /// The marker text of `htmllstString`.
    TQXUnicodeString ListStyleText;
    TQXHTMLPosition Position = htmlpStatic;
    TQXHTMLBackgroundAttachment BackgroundAttachment = htmlbaScroll;
    TQXHTMLBackgroundClip BackgroundClip = htmlbcBorderBox;
    /// Resolved against the sheet's folder; ends with `QXCSSBasePathMark` when that changed it.
    TQXUnicodeString BackgroundImageUrl;
    TQXHTMLBackgroundClip BackgroundOrigin = htmlbcBorderBox;
    /// The edges from which the background offsets count.
    TQXHTMLBackgroundHAlignment BackgroundHAlignment = htmlhbalLeft;
    TQXHTMLBackgroundVAlignment BackgroundVAlignment = htmlvbalTop;
    TQXHTMLBackgroundSize BackgroundHSize;
    TQXHTMLBackgroundSize BackgroundVSize;
    TQXHTMLRepeat BackgroundRepeatX = htmlrRepeat;
    TQXHTMLRepeat BackgroundRepeatY = htmlrRepeat;
    TQXHTMLBorderStyle BorderBottomStyle = htmlbsNone;
    TQXHTMLBorderStyle BorderTopStyle = htmlbsNone;
    TQXHTMLBorderStyle BorderLeftStyle = htmlbsNone;
    TQXHTMLBorderStyle BorderRightStyle = htmlbsNone;
    TQXHTMLBorderCollapse BorderCollapse = htmlbcSeparate;
    TQXHTMLTableLayout TableLayout = htmltlAuto;
    /// The text colour.
    fw::TAlphaColor Color = 0;
    /// True while the text colour was never set.
    bool IsDefaultColor = false;
    TQXHTMLVerticalAlign VerticalAlign = htmlvaBaseline;
    TQXHTMLFloat Float = htmlfNone;
    TQXHTMLClear Clear = htmlcNone;
    TQXHTMLDirection Direction = htmldLTR;
    TQXHTMLVisibility Visibility = htmlvVisible;
    TQXHTMLDisplay Display = htmldOther;
    TQXHTMLWhiteSpace WhiteSpace = htmlwsNormal;
    TQXHTMLBreakInside BreakInside = htmlbiAuto;
    TQXHTMLBreakBeforeOrAfter BreakBefore = htmlbbaAuto;
    TQXHTMLBreakBeforeOrAfter BreakAfter = htmlbbaAuto;
    TQXHTMLImageRendering ImageRendering = htmlirAuto;
    TQXHTMLMathStyle MathStyle = htmlmsNormal;

    // The indexed values by name.
    TQXHTMLColor& TextDecorationColor() { return Colors[qxhtmlceTextDecoration]; }
    TQXHTMLColor& BackgroundColor() { return Colors[qxhtmlceBackground]; }
    TQXHTMLColor& BorderLeftColor() { return Colors[qxhtmlceBorderLeft]; }
    TQXHTMLColor& BorderTopColor() { return Colors[qxhtmlceBorderTop]; }
    TQXHTMLColor& BorderRightColor() { return Colors[qxhtmlceBorderRight]; }
    TQXHTMLColor& BorderBottomColor() { return Colors[qxhtmlceBorderBottom]; }
    TQXHTMLSize& TextIndent() { return Sizes[qxhtmlseTextIndent]; }
    TQXHTMLSize& LineHeight() { return Sizes[qxhtmlseLineHeight]; }
    TQXHTMLSize& PaddingLeft() { return Sizes[qxhtmlsePaddingLeft]; }
    TQXHTMLSize& PaddingTop() { return Sizes[qxhtmlsePaddingTop]; }
    TQXHTMLSize& PaddingRight() { return Sizes[qxhtmlsePaddingRight]; }
    TQXHTMLSize& PaddingBottom() { return Sizes[qxhtmlsePaddingBottom]; }
    TQXHTMLSize& BackgroundHPosition() { return Sizes[qxhtmlseBackgroundHPosition]; }
    TQXHTMLSize& BackgroundVPosition() { return Sizes[qxhtmlseBackgroundVPosition]; }
    TQXHTMLSize& BorderLeftWidth() { return Sizes[qxhtmlseBorderLeftWidth]; }
    TQXHTMLSize& BorderTopWidth() { return Sizes[qxhtmlseBorderTopWidth]; }
    TQXHTMLSize& BorderRightWidth() { return Sizes[qxhtmlseBorderRightWidth]; }
    TQXHTMLSize& BorderBottomWidth() { return Sizes[qxhtmlseBorderBottomWidth]; }
    TQXHTMLSize& BorderHSpacing() { return Sizes[qxhtmlseBorderHSpacing]; }
    TQXHTMLSize& BorderVSpacing() { return Sizes[qxhtmlseBorderVSpacing]; }
    TQXHTMLSize& VerticalAlignValue() { return Sizes[qxhtmlseVerticalAlignValue]; }
    TQXHTMLSize& LetterSpacing() { return Sizes[qxhtmlseLetterSpacing]; }
    TQXHTMLSizeWithAuto& TextDecorationThickness() { return SizesA[qxhtmlseTextDecorationThickness]; }
    TQXHTMLSizeWithAuto& Left() { return SizesA[qxhtmlseLeft]; }
    TQXHTMLSizeWithAuto& Top() { return SizesA[qxhtmlseTop]; }
    TQXHTMLSizeWithAuto& Right() { return SizesA[qxhtmlseRight]; }
    TQXHTMLSizeWithAuto& Bottom() { return SizesA[qxhtmlseBottom]; }
    TQXHTMLSizeWithAuto& Width() { return SizesA[qxhtmlseWidth]; }
    TQXHTMLSizeWithAuto& Height() { return SizesA[qxhtmlseHeight]; }
    TQXHTMLSizeWithAuto& MinWidth() { return SizesA[qxhtmlseMinWidth]; }
    TQXHTMLSizeWithAuto& MinHeight() { return SizesA[qxhtmlseMinHeight]; }
    TQXHTMLSizeWithAuto& MaxWidth() { return SizesA[qxhtmlseMaxWidth]; }
    TQXHTMLSizeWithAuto& MaxHeight() { return SizesA[qxhtmlseMaxHeight]; }
    TQXHTMLSizeWithAuto& MarginLeft() { return SizesA[qxhtmlseMarginLeft]; }
    TQXHTMLSizeWithAuto& MarginTop() { return SizesA[qxhtmlseMarginTop]; }
    TQXHTMLSizeWithAuto& MarginRight() { return SizesA[qxhtmlseMarginRight]; }
    TQXHTMLSizeWithAuto& MarginBottom() { return SizesA[qxhtmlseMarginBottom]; }

    // Declarations

    /// Applies one declaration; false when the name is unknown or the value is not accepted.
    bool CallSetProc(fw::UnicodeView name, fw::UnicodeView value);
    /// Gives the property its initial value; false for an unknown name.
    bool CallSetDefProc(fw::UnicodeView name);
    /// The CSS keywords for the property at `index` of the property table (or, with -1, the property
    /// named `name`): inherit copies from the parent, initial resets, unset does either by inheritance,
    /// revert copies from the user-agent style.
    void SetInheritProperty(fw::UnicodeView name, int index);
    void SetInitialProperty(fw::UnicodeView name, int index);
    void SetUnsetProperty(fw::UnicodeView name, int index);
    void SetRevertProperty(fw::UnicodeView name, const TQXHTMLStylesInfo& browserStyle, int index);

    /// Applies the declarations of the given importance (0 normal, 1 important) in list order.
    void AddProperties(const TQXStringList& declarations, int importance);
    /// Applies the normal declarations of each rule with a selector that matches the element, once per rule
    /// at its most specific matching selector, in cascade order; rules with important declarations are
    /// appended to `importantRules` for `LoadImportantProperties`.
    void LoadUnimportantProperties(const TCustomQXTagInfo& tag, const TCustomQXTagInfoStack& context,
        const TQXCSSComplexSelectorList& selectors, std::vector<const TQXCSSItem*>& importantRules);
    void LoadImportantProperties(std::span<const TQXCSSItem* const> importantRules);
    /// Applies the declarations of that importance of every rule (a style attribute's).
    void LoadInlineProperties(const TQXCSSList& rules, int importance);
    /// Applies, for every element of the context from the root and then for the element itself, the normal
    /// declarations of the first of the first `count` rules that has the element's name as a selector.
    void LoadBrowserProperties(
        const TCustomQXTagInfo& tag, const TCustomQXTagInfoStack& context, const TQXCSSList& rules, int count);

    // Custom properties

    void AddVariable(fw::UnicodeView name, fw::UnicodeView value);
    /// Looks in this style, then up the chain.
    bool GetVariableValue(fw::UnicodeView name, TQXUnicodeString& value) const;
    /// Substitutes var() references; false when one cannot be resolved, or when the result would grow
    /// beyond `QXCSSMaxSubstitutedLength`.
    bool ProcessVariables(fw::UnicodeView text, TQXUnicodeString& result, std::vector<TQXUnicodeString>& visited) const;

    // Queries

    /// In points; `defaultSize` (points, negative for none) stands for the parent of the root.
    double GetFontSize(double defaultSize) const;
    int GetFontSizePt(float defaultSize) const;
    /// In half points, from a default in half points.
    int GetFontSizeHalfPt(int defaultSizeHalfPt) const;
    /// True for larger, smaller and sizes in em, ex or percent.
    bool DoesFontSizeDependOnParent() const;
    /// The colour, with the current colour resolved; a transparent inline background shows the enclosing
    /// inline element's.
    fw::TAlphaColor GetActualNonMainColor(TQXHTMLColorEnum index) const;
    bool IsTransparentColor(TQXHTMLColorEnum index) const { return GetActualNonMainColor(index) == 0; }
    bool HasBackgroundColor() const { return !IsTransparentColor(qxhtmlceBackground); }
    /// The decoration of the nearest style, this one or an ancestor, that has the line.
    bool GetTextDecorationProperties(TQXHTMLTextDecorationLine line, fw::TAlphaColor& color,
        TQXHTMLTextDecorationStyle& style, const TQXHTMLSizeWithAuto*& thickness) const;
    bool HasTextDecoration(TQXHTMLTextDecorationLine line) const;
    bool HasBorderLeft() const;
    bool HasBorderTop() const;
    bool HasBorderRight() const;
    bool HasBorderBottom() const;
    bool HasBorder() const { return HasBorderLeft() || HasBorderTop() || HasBorderRight() || HasBorderBottom(); }
    /// Visible and displayed, with every ancestor.
    bool IsVisible() const;

    // Value parsers: each fills its object only when it accepts the text.

    static bool ExtractSize(fw::UnicodeView text, TQXHTMLSize& size, bool allowNoUnits);
    static bool ExtractSizeWithAuto(fw::UnicodeView text, TQXHTMLSizeWithAuto& size);
    static bool ExtractSizeWithNone(fw::UnicodeView text, TQXHTMLSizeWithAuto& size);
    static bool ExtractFontSize(fw::UnicodeView text, TQXHTMLFontSize& size);
    static bool ExtractColor(fw::UnicodeView text, TQXHTMLColor& color);
    static bool ExtractUrl(fw::UnicodeView text, TQXUnicodeString& url);
    static bool ExtractBorderStyle(fw::UnicodeView text, TQXHTMLBorderStyle& style);
    static bool ExtractBorderWidth(fw::UnicodeView text, TQXHTMLSize& size);
    static bool ExtractBreakBeforeOrAfter(fw::UnicodeView text, TQXHTMLBreakBeforeOrAfter& value);
    /// The next word of a blank-separated list from the 1-based `pos`, which is left after it.
    static TQXUnicodeString NextWord(fw::UnicodeView text, int& pos);

private:
    friend struct TQXHTMLStyleTables;

    /// Sets up a style made before as `TQXHTMLStylesInfo(parent, isForInlineTag)` would; its own child and
    /// spare stay.
    void Reinit(TQXHTMLStylesInfo* parent, bool isForInlineTag);
    void CopyProperty(TQXHTMLStyleProperty property, const TQXHTMLStylesInfo& source);
    void SetGenericInitial(TQXHTMLStyleProperty property);
    /// After inheriting: a size relative to the parent's becomes 1em, the parent's computed size.
    void ResolveInheritedFontSize();
    int FindSetProc(fw::UnicodeView name) const;
    /// What a declaration asks, as far as its name and its substituted, trimmed value tell: that much
    /// depends on the text alone.
    struct TDeclaration {
        enum TKind : std::uint8_t { dkCustom, dkUnknown, dkInherit, dkInitial, dkRevert, dkUnset, dkSet };
        TKind Kind = dkUnknown;
        int Index = -1;
        fw::UnicodeView Text; ///< The value of a custom property or for the setter.
    };
    TDeclaration ReadDeclaration(fw::UnicodeView name, fw::UnicodeView text) const;
    bool ApplyDeclaration(fw::UnicodeView name, const TDeclaration& declaration);
    /// The value of a declaration without var(), trimmed; none when it nests too deep to be read.
    static std::optional<fw::UnicodeView> PlainValue(fw::UnicodeView value);
    /// What a declaration without var() asks; an unreadable value asks nothing.
    TDeclaration ReadPlainDeclaration(fw::UnicodeView name, fw::UnicodeView value) const;
    /// The entry of the property table that a keyword taking the parent's value works on (`index`, or with
    /// -1 the one named `name`); -1 when there is none, or when without a parent the initial value was set.
    int FindProcFromParent(fw::UnicodeView name, int index);
    /// Copies one property from the parent; true for the font size, which must be resolved afterwards.
    bool InheritFromParent(TQXHTMLStyleProperty property);
    bool ProcessVariables(
        fw::UnicodeView text, TQXUnicodeString& result, std::vector<TQXUnicodeString>& visited, int depth) const;
    /// Parentheses outside quotes nested beyond `fw::MaxNestingDepth`.
    static bool NestsTooDeep(fw::UnicodeView text);
    /// False when the text holds no var() reference, so that substitution would give it unchanged.
    static bool MayReferToVariables(fw::UnicodeView text);

    // Longhand setters
    bool SetFontFamily(fw::UnicodeView value);
    bool SetFontSizeValue(fw::UnicodeView value);
    bool SetFontStretchValue(fw::UnicodeView value);
    bool SetFontStyleValue(fw::UnicodeView value);
    bool SetFontVariantValue(fw::UnicodeView value);
    bool SetFontWeightValue(fw::UnicodeView value);
    bool SetTextAlignValue(fw::UnicodeView value);
    bool SetTextAlignLastValue(fw::UnicodeView value);
    bool SetTextJustifyValue(fw::UnicodeView value);
    bool SetTextDecorationLine(fw::UnicodeView value);
    bool SetTextDecorationStyleValue(fw::UnicodeView value);
    bool SetTextDecorationThicknessValue(fw::UnicodeView value);
    bool SetTextDecorationColorValue(fw::UnicodeView value);
    bool SetTextIndentValue(fw::UnicodeView value);
    bool SetTextTransformValue(fw::UnicodeView value);
    bool SetLineHeightValue(fw::UnicodeView value);
    bool SetLetterSpacingValue(fw::UnicodeView value);
    bool SetListStyleImage(fw::UnicodeView value);
    bool SetListStylePositionValue(fw::UnicodeView value);
    bool SetListStyleTypeValue(fw::UnicodeView value);
    template <TQXHTMLSizeAEnum side> bool SetMarginSide(fw::UnicodeView value);
    template <TQXHTMLSizeEnum side> bool SetPaddingSide(fw::UnicodeView value);
    bool SetPositionValue(fw::UnicodeView value);
    template <TQXHTMLSizeAEnum index> bool SetSizeWithAutoValue(fw::UnicodeView value);
    template <TQXHTMLSizeAEnum index> bool SetSizeWithNoneValue(fw::UnicodeView value);
    bool SetBackgroundAttachmentValue(fw::UnicodeView value);
    bool SetBackgroundClipValue(fw::UnicodeView value);
    bool SetBackgroundColorValue(fw::UnicodeView value);
    bool SetBackgroundImage(fw::UnicodeView value);
    bool SetBackgroundOriginValue(fw::UnicodeView value);
    bool SetBorderCollapseValue(fw::UnicodeView value);
    template <TQXHTMLColorEnum side> bool SetBorderSideColor(fw::UnicodeView value);
    template <TQXHTMLSizeEnum side> bool SetBorderSideWidth(fw::UnicodeView value);
    bool SetBorderLeftStyleValue(fw::UnicodeView value);
    bool SetBorderTopStyleValue(fw::UnicodeView value);
    bool SetBorderRightStyleValue(fw::UnicodeView value);
    bool SetBorderBottomStyleValue(fw::UnicodeView value);
    bool SetTableLayoutValue(fw::UnicodeView value);
    bool SetImageRenderingValue(fw::UnicodeView value);
    bool SetMathStyleValue(fw::UnicodeView value);
    bool SetClearValue(fw::UnicodeView value);
    bool SetColorValue(fw::UnicodeView value);
    bool SetFloatValue(fw::UnicodeView value);
    bool SetVerticalAlignValue(fw::UnicodeView value);
    bool SetDirectionValue(fw::UnicodeView value);
    bool SetVisibilityValue(fw::UnicodeView value);
    bool SetDisplayValue(fw::UnicodeView value);
    bool SetWhiteSpaceValue(fw::UnicodeView value);
    bool SetBreakBeforeValue(fw::UnicodeView value);
    bool SetBreakAfterValue(fw::UnicodeView value);
    bool SetBreakInsideValue(fw::UnicodeView value);

    // Shorthand setters
    bool SetMargin(fw::UnicodeView value);
    bool SetPadding(fw::UnicodeView value);
    bool SetBorderColor(fw::UnicodeView value);
    bool SetBorderStyle(fw::UnicodeView value);
    bool SetBorderWidth(fw::UnicodeView value);
    bool SetBorderLeft(fw::UnicodeView value);
    bool SetBorderTop(fw::UnicodeView value);
    bool SetBorderRight(fw::UnicodeView value);
    bool SetBorderBottom(fw::UnicodeView value);
    bool SetBorder(fw::UnicodeView value);
    bool SetBorderSpacing(fw::UnicodeView value);
    bool SetFont(fw::UnicodeView value);
    bool SetListStyle(fw::UnicodeView value);
    bool SetTextDecoration(fw::UnicodeView value);
    bool SetBackground(fw::UnicodeView value);
    bool SetBackgroundPosition(fw::UnicodeView value);
    bool SetBackgroundHPosition(fw::UnicodeView value);
    bool SetBackgroundVPosition(fw::UnicodeView value);
    bool SetBackgroundSize(fw::UnicodeView value);
    bool SetBackgroundRepeat(fw::UnicodeView value);

    // Shorthand helpers
    /// The four sides through `setters` (left, top, right, bottom) from one to four parts.
    bool SetBoxSides(fw::UnicodeView value, bool (TQXHTMLStylesInfo::*const setters[4])(fw::UnicodeView));
    bool ExtractBorderSide(fw::UnicodeView text, TQXHTMLSize& width, TQXHTMLColor& color, TQXHTMLBorderStyle& style);
    bool SetBorderSide(fw::UnicodeView value, TQXHTMLSizeEnum width, TQXHTMLColorEnum color, TQXHTMLBorderStyle& style);
    bool SetFontSizeWithLineHeight(fw::UnicodeView value);
    bool ExtractBackgroundHPosition(fw::UnicodeView value);
    bool ExtractBackgroundVPosition(fw::UnicodeView value);
    /// Sets the alignment of one axis from its keywords (center included); false for another text.
    bool SetKeywordAlignment(fw::UnicodeView value, bool horizontal);
    static bool IsBackgroundPositionKeyword(fw::UnicodeView value);
    static bool ExtractBackgroundSize_Single(fw::UnicodeView value, TQXHTMLBackgroundSize& size);
    static bool IsBackgroundSizeKeyword_Single(fw::UnicodeView value);
    bool SetBackgroundRepeat_OneSide(fw::UnicodeView value, TQXHTMLRepeat& repeat);
    static bool IsBackgroundRepeatKeyword(fw::UnicodeView value);
    bool DoSetBackgroundImage(fw::UnicodeView value, fw::UnicodeView basePath);
    bool DoSetListStyleImage(fw::UnicodeView value, fw::UnicodeView basePath);

    // Initial-value methods
    void SetFontFamiliesDef();
    void SetFontWeightDef();
    void SetTextDecorationLinesDef();
    void SetLineHeightDef();
    void SetListStyleImageDef();
    void SetListStyleTypeDef();
    void SetMarginLeftDef();
    void SetMarginTopDef();
    void SetMarginRightDef();
    void SetMarginBottomDef();
    void SetBackgroundClipDef();
    void SetBackgroundColorDef();
    void SetBackgroundImageDef();
    void SetBackgroundOriginDef();
    void SetBorderLeftWidthDef();
    void SetBorderTopWidthDef();
    void SetBorderRightWidthDef();
    void SetBorderBottomWidthDef();
    void SetColorDef();
    void SetMarginDef();
    void SetPaddingDef();
    void SetBorderWidthDef();
    void SetBorderLeftDef();
    void SetBorderTopDef();
    void SetBorderRightDef();
    void SetBorderBottomDef();
    void SetBorderDef();
    void SetFontDef();
    void SetListStyleDef();
    void SetTextDecorationDef();
    void SetBackgroundDef();
    void SetBackgroundPositionDef();
    void SetBackgroundHPositionDef();
    void SetBackgroundVPositionDef();
    void SetBackgroundSizeDef();

    TQXHTMLStylesInfo* FParent = nullptr;
    fw::Owned<TQXHTMLStylesInfo> FChild;
    /// The child freed last, kept for the next `AddChild`; it holds no state that a new child would see.
    fw::Owned<TQXHTMLStylesInfo> FSpareChild;
    /// Custom properties by lower-case name.
    std::unordered_map<TQXUnicodeString, TQXUnicodeString> FVariables;
    bool FIsForInlineTag = false;
    bool FDetached = false;
};

/// The longest text that custom-property substitution may produce for one declaration.
inline constexpr std::size_t QXCSSMaxSubstitutedLength = std::size_t{64} * 1024;

} // namespace folian
