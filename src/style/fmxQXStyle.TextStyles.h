#pragma once

// Text styles: how a run of characters looks. `TCustomQXFontInfo` holds the properties (it is also the
// text part of a style template), `TFontInfo` is the item of the sheet's `TextStyles`, `TErrFontInfo` the
// substitute that an index outside the collection yields, and `TFontInfos` the collection.
//
// Sizes are half points held as floats (20 is 10 pt); lengths (`CharSpacing`, `EmptyWidth`) are in the
// sheet's units. A colour of 0 means none (no background, or the fallback that the property names).
// Included by fmxQXStyle.h; not meant to be included alone.

#include "style/fmxQXStyle.Infos.h"

#include "foundation/fmxQXFuncs.Lines.h"

#include "framework/drawing/fwFont.h"
#include "framework/drawing/fwGeometry.h"

#include <functional>

namespace fw {
class TControl;
class TStream;
} // namespace fw

namespace folian {

class TQXGraphicInterface;
class TQXFont;

/// The index of a colour in the colour table of the RTF being written (-1 when it is not there).
using TQXRTFColorIndex = std::function<int(fw::TAlphaColor color)>;

// --- Text style properties, comparison and streaming (fmxQXStyle.TextStyles.cpp)

/// The properties of a text style.
class TCustomQXFontInfo : public TCustomFontOrParaQXInfo {
    FW_CLASS(TCustomQXFontInfo, TCustomFontOrParaQXInfo)

public:
    explicit TCustomQXFontInfo(fw::TCollection* collection) : TCustomFontOrParaQXInfo(collection) { }
    static void Publish(fw::Properties<TCustomQXFontInfo>& table);

    TQXBiDiMode BiDiMode = qxbdUnspecified; ///< Unspecified takes the paragraph's or document's direction.
    fw::TCursor JumpCursor = fw::crHandPoint; ///< Cursor over hypertext of this style.
    TQXUnicodeString FontName = u"Arial";
    float SizeDouble = 20; ///< Half points; fractions allowed.
    fw::TAlphaColor Color = 0xFF000000;
    fw::TAlphaColor BackColor = 0; ///< 0: no background.
    fw::TAlphaColor HoverColor = 0; ///< 0: the sheet's hover colour.
    fw::TAlphaColor HoverBackColor = 0; ///< 0: none.
    fw::TAlphaColor UnderlineColor = 0; ///< 0: the text colour.
    fw::TAlphaColor HoverUnderlineColor = 0; ///< 0: as when not hovered.
    TQXUnderlineType UnderlineType = qxutNormal; ///< How the underline is drawn when the style has one.
    TQXHoverEffects HoverEffects;
    fw::TFontStyles Style;
    TQXFontStyles StyleEx;
    std::int32_t VShift = 0; ///< Percent of the font size; positive raises.
    TQXFontCharset Charset = 1; ///< 1: the default charset; 2: symbols.
    TQXProtectOptions Protection;
    TQXTextOptions Options;
    std::int32_t CharScale = 100; ///< Horizontal scaling in percent.
    TQXStyleLength CharSpacing = 0; ///< Extra space between characters.
    TQXStyleLength EmptyWidth = 0; ///< Positive: an empty item of the style behaves like a character.
    TQXSubSuperScriptType SubSuperScriptType = qxsssNormal;
    TQXStyleTemplateId ParaStyleTemplateId = -1; ///< The paragraph template the formatting belongs to.

    /// The point size: `SizeDouble` / 2.
    float Size() const;
    void SetSize(float value);

    TQXUnicodeString GetDefaultStyleName() const override { return u"Font Style"; }

    /// From a text style: every property, then the base assignment; from a `TQXFont`: name, size, style,
    /// colour and charset only. Anything else goes to the base.
    void Assign(const fw::TPersistent* source) override;
    /// From a framework font: family, size (taken as points) and style; nothing else changes.
    void Assign(const fw::TFont& font);
    /// To a framework font: family, size in pixels at 96 per inch, style.
    void AssignToFont(fw::TFont& font) const;
    /// Copies only the properties in `props`; a member of a set property is included or excluded alone.
    void AssignSelectedProperties(const TCustomQXFontInfo& source, TQXFontInfoProperties props);

    void Reset() override;
    void ResetMainProperties();
    void ResetHoverProperties();

    /// Font names equal when case is ignored (full case folding).
    bool SameFontName(const TCustomQXFontInfo& value) const;
    bool IsSimpleEqual(const TCustomQXInfo& value, bool ignoreReferences, bool ignoreID) const override;
    /// Equal except for the properties in `ignoreList`.
    virtual bool IsEqual(const TCustomQXFontInfo& value, TQXFontInfoProperties ignoreList) const;
    /// The members of `possibleProps` in which this style differs from `source`.
    virtual TQXFontInfoProperties CalculateModifiedProperties(
        const TCustomQXFontInfo& source, TQXFontInfoProperties possibleProps) const;
    /// The members of `possibleProps` in which this style differs from a new style.
    virtual TQXFontInfoProperties CalculateModifiedProperties2(TQXFontInfoProperties possibleProps) const;
    void ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits) override;

    // Style similarity (fmxQXStyle.Similarity.cpp)

    /// The style must belong to a sheet, whose units weigh the lengths.
    int SimilarityValue(const TCustomQXInfo& value) const override;
    std::size_t EqualityKey() const override;

    // Applying the style to a canvas (fmxQXStyle.TextApply.cpp)

    void Apply(TQXFMXCanvas& canvas, TQXBiDiMode defBiDiMode, bool canUseCustomPPI, bool canUseFontQuality,
        const TQXExtraFontInfo* extraFontInfo, bool ignoreSubSuperScript, bool toFormatCanvas, bool useVerticalFont,
        const TQXScreenAndDevice* psad, TQXStyle& style, float pixelsPerInch);
    void ApplyBiDiMode(TQXFMXCanvas& canvas, TQXBiDiMode defBiDiMode, bool toFormatCanvas,
        const TQXScreenAndDevice* psad, TQXStyle& style, float pixelsPerInch) const;
    void ApplyColor(TQXFMXCanvas& canvas, TQXStyle& style, TQXTextDrawStates drawState, bool printing,
        TQXColorMode colorMode, bool darkMode, fw::TControl* control) const;
    void ApplyTextColor(TQXFMXCanvas& canvas, TQXStyle& style, TQXTextDrawStates drawState, bool printing,
        TQXColorMode colorMode, bool darkMode, fw::TControl* control) const;
    void ApplyBackColor(TQXFMXCanvas& canvas, TQXStyle& style, TQXTextDrawStates drawState, bool printing,
        TQXColorMode colorMode, bool darkMode, fw::TControl* control) const;
    /// The height of sub- or superscript text on a canvas whose font is applied; 0 for normal text.
    float GetScriptHeight(TQXFMXCanvas& canvas, TQXGraphicInterface& graphicInterface) const;
    /// Charset 2 or a known symbol font.
    bool IsSymbolCharset() const;
    /// Whether the style may set the canvas font; always true.
    bool CanUseTFont() const { return true; }

    // RTF and OOXML fragments (formats/rtf/fmxQXStyle.TextRtf.cpp, formats/docx/fmxQXStyle.TextOoxml.cpp)

    /// Writes the RTF control words of the character formatting, one after another. `colorIndex` gives the
    /// index of a colour in the colour table of the document being written. `inheritedStyle`: the fragment
    /// is a style-sheet entry of a template that has a parent or is a character template.
    virtual void SaveRTFToStream(
        fw::TStream& stream, const TQXRTFColorIndex& colorIndex, TQXStyle& style, bool inheritedStyle) const;

    /// The run-property elements of the members of `properties`, without the enclosing element.
    virtual fw::AnsiString GetOOXMLStr(TQXStyle& style, TQXFontInfoProperties properties) const;

    // CSS (formats/html/fmxQXStyle.TextCss.cpp)

    /// The declarations of the style, or only those that differ from `baseStyle`.
    virtual void SaveCSSToStream(fw::TStream& stream, const TCustomQXFontInfo* baseStyle, bool multiline, bool jump,
        TQXHTMLEncoding encoding, fw::ByteView indent) const;
    /// The CSS font size of the text, two thirds for sub- and superscript.
    fw::AnsiString GetCSSTextSizeStr() const;

    // INI keys (fmxQXStyle.TextIni.cpp); `keyPattern` holds one "%s".

    virtual void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern,
        TQXFontInfoProperties properties) const;
    void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern);

protected:
    /// "Color" … "HoverUnderlineColor", "AllColorsOpacity", "SingleSymbols" (read only), "Size",
    /// "SizeDouble", "SizeDoubleFloat".
    void DefineProperties(fw::TFiler& filer) override;

private:
    struct FoldedName {
        bool Valid = false;
        TQXUnicodeString Source; ///< The font name that `Text` was folded from.
        TQXUnicodeString Text;
        std::size_t Hash = 0;
    };

    const FoldedName& FoldedFontName() const;

    mutable FoldedName FFolded;
};

/// A text style of a sheet.
class TFontInfo : public TCustomQXFontInfo {
    FW_CLASS(TFontInfo, TCustomQXFontInfo)

public:
    explicit TFontInfo(fw::TCollection* collection) : TCustomQXFontInfo(collection) { }
    static void Publish(fw::Properties<TFontInfo>& table);

    bool Unicode = true; ///< Kept for old streams; always true.
    bool Jump = false; ///< Hypertext.
    std::int32_t NextStyleNo = -1; ///< The style after a paragraph break typed at its end; -1: the same.
    TQXFontInfoProperties ModifiedProperties; ///< Where the style differs from its template.

    void Assign(const fw::TPersistent* source) override;
    using TCustomQXFontInfo::Assign;
    void Reset() override;

    bool IsSimpleEqual(const TCustomQXInfo& value, bool ignoreReferences, bool ignoreID) const override;
    bool IsSimpleEqualEx(TCustomQXInfo& value, const TQXIntegerList& mapping) const override;
    bool IsEqual(const TCustomQXFontInfo& value, TQXFontInfoProperties ignoreList) const override;
    int SimilarityValue(const TCustomQXInfo& value) const override;
    TQXFontInfoProperties CalculateModifiedProperties(
        const TCustomQXFontInfo& source, TQXFontInfoProperties possibleProps) const override;
    TQXFontInfoProperties CalculateModifiedProperties2(TQXFontInfoProperties possibleProps) const override;
    void IncludeModifiedProperties(const TCustomQXFontInfo& source, TQXFontInfoProperties possibleProps);
    void IncludeModifiedProperties2(TQXFontInfoProperties possibleProps);

    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern,
        TQXFontInfoProperties properties) const override;
    /// A style without a "Jump" key takes `jumpByDefault` and `defJumpCursor`. Reading writes nothing.
    virtual void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern,
        bool jumpByDefault, fw::TCursor defJumpCursor);

    // Drawing text by style (fmxQXStyle.TextDraw.cpp)

    /// Draws one piece of text of a line with this style (already applied to the canvas): the text, the
    /// space at its left, marks of special characters, the underline, hidden-text mark and overline.
    /// `refCanvas` is the formatting canvas, or the canvas itself when formatting used no other.
    virtual void Draw(const TQXUnicodeString& s, TQXFMXCanvas& canvas, int thisStyleNo, float spaceAtLeft, float left,
        float top, float width, float height, float drawOffsY, float textWidth, int spaceCount, TQXStyle& style,
        TQXTextDrawStates drawState, bool printing, bool previewCorrection, bool forMetafile, TQXColorMode colorMode,
        bool darkMode, TQXBiDiMode defBiDiMode, TQXFMXCanvas* refCanvas, TQXGraphicInterface& graphicInterface,
        int leftNoExpIndex, int rightNoExpIndex, const TQXScreenAndDevice* psad, fw::TControl* control);

protected:
    /// Adds "ModifiedProps" after the inherited ones.
    void DefineProperties(fw::TFiler& filer) override;

private:
    void ReadModifiedProps(fw::TReader& reader);
};

/// The substitute for an index outside a text style collection. It belongs to no collection and names
/// its sheet itself.
class TErrFontInfo : public TFontInfo {
    FW_CLASS(TErrFontInfo, TFontInfo)

public:
    explicit TErrFontInfo(TQXStyle* style) : TFontInfo(nullptr), FQXStyle(style) { }
    TQXStyle* GetQXStyle() const override { return FQXStyle; }

private:
    TQXStyle* FQXStyle = nullptr;
};

// --- Underlines and the CSS of decorations (fmxQXStyle.TextDraw.cpp, fmxQXStyle.TextCss.cpp)

/// Draws an underline of the kind and colour from `left` to `right`, centred on `y`.
void QXDrawUnderline(TQXFMXCanvas& canvas, TQXUnderlineType underlineType, fw::TAlphaColor color, float left,
    float right, float y, float baseLineWidth, TQXGraphicInterface& graphicInterface);
/// The line style and period (at 96 pixels per inch) of an underline kind; a value outside the kinds
/// leaves both as they are. The thick kinds are drawn twice as wide, the double one as two lines.
void ConvertUnderlineToQXLine(TQXUnderlineType underlineType, TQXLineStyle& lineStyle, float& periodLength);
/// The mark of hidden text.
void QXDrawHiddenUnderline(TQXFMXCanvas& canvas, fw::TAlphaColor color, float left, float right, float y,
    TQXGraphicInterface& graphicInterface);
/// The value of "text-decoration" of a style, normally or under the mouse.
fw::AnsiString GetTextDecoration(const TCustomQXFontInfo& textStyle, bool hover);
/// A "border-bottom" declaration (without ";") for a coloured or non-standard underline, or empty.
fw::AnsiString GetCustomUnderlineCSS(const TCustomQXFontInfo& textStyle, bool hover);
/// The border value of an underline kind for a font size in points.
fw::AnsiString GetCSSUnderlineBorder(TQXUnderlineType underlineType, float fontSize);

// --- Text style collection (fmxQXStyle.TextCollection.cpp)

/// The text styles of a sheet. Reading a style by index never fails: an index outside the collection
/// gives the substitute style, white on red.
class TFontInfos : public TCustomQXInfos {
    FW_CLASS(TFontInfos, TCustomQXInfos)

public:
    TFontInfos(TQXFontInfoClass itemClass, fw::TPersistent* owner) : TCustomQXInfos(itemClass, owner) { }

    /// The style at the index, or the substitute outside 0 to Count - 1.
    TFontInfo* Items(int index) const;
    /// Assigns `value` to the style at the index.
    void SetItem(int index, const TFontInfo& value);

    /// A new style with the defaults, appended.
    TFontInfo* Add();
    TFontInfo* AddFont(
        fw::UnicodeView name, float size, fw::TAlphaColor color, fw::TAlphaColor backColor, fw::TFontStyles style);
    TFontInfo* AddFontEx(fw::UnicodeView name, float size, fw::TAlphaColor color, fw::TAlphaColor backColor,
        fw::TFontStyles style, TQXFontCharset charset);

    /// Whether the substitute has been made.
    bool InvalidItemExists() const { return FInvalidItem != nullptr; }
    /// Made on first need from style 0 as it is then, white on red; kept until the collection goes.
    TFontInfo* InvalidItem() const;
    void SetInvalidItem(const TFontInfo& value);

    // Finders: an index, or -1. `baseStyle` is tried first; an invalid one is skipped.

    int FindSuchStyle(int baseStyle, const TCustomQXFontInfo& style, TQXFontInfoProperties mask) const;
    /// `FindSuchStyle`, or the index of a copy of `style` added (not standard).
    int FindSuchStyleEx(int baseStyle, const TCustomQXFontInfo& style, TQXFontInfoProperties mask);
    int FindStyleWithFont(int baseStyle, const fw::TFont& font) const;
    int FindStyleWithFontSize(int baseStyle, float size) const;
    int FindStyleWithColor(int baseStyle, fw::TAlphaColor color, fw::TAlphaColor backColor) const;
    int FindStyleWithFontName(int baseStyle, fw::UnicodeView fontName) const;
    int FindStyleWithCharset(int baseStyle, TQXFontCharset charset) const;
    int FindStyleWithFontStyle(int baseStyle, fw::TFontStyles value, fw::TFontStyles mask) const;

    // INI (fmxQXStyle.TextIni.cpp)

    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section) const;
    /// Fails (EFolianError) before anything is cleared when the count is out of bounds.
    void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::TCursor defJumpCursor);

protected:
    void Dispose() override;

private:
    mutable fw::Owned<TFontInfo> FInvalidItem;
};

} // namespace folian
