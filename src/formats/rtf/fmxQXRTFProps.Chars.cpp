/*
 * Holds the character formatting in force while RTF text is read, and works out which of its
 * parallel values apply. Normal and complex-script text have separate sizes, styles and font
 * names; the ChangeFontStyle methods write them one flag at a time, while SizeDouble, Style and
 * FontName choose between them by IsCS. Reset and Clone both go through Assign, so its field list
 * decides what a copy carries.
 */
#include "formats/rtf/fmxQXRTFProps.Text.h"

namespace folian {

fw::ClassRef<TQXRTFCharProperties> RTFCharPropertiesClass = fw::ClassOf<TQXRTFCharProperties>();

void TQXRTFCharProperties::Reset(std::uint32_t defLanguage, std::int64_t defFontIndex)
{
    TQXRTFCharProperties defaults;
    Assign(defaults);
    // These two come after Assign, which would otherwise overwrite them with the class defaults.
    Language = defLanguage;
    FontIndex = defFontIndex;
}

// A field added to the class must be added here too, or Clone loses it and Reset leaves its old
// value in place.
void TQXRTFCharProperties::Assign(const TQXRTFCharProperties& source)
{
    Hidden = source.Hidden;
    IsProtected = source.IsProtected;
    BiDiMode = source.BiDiMode;
    Color = source.Color;
    BackColor = source.BackColor;
    UnderlineColor = source.UnderlineColor;
    BorderColor = source.BorderColor;
    FontIndex = source.FontIndex;
    StyleSheetIndex = source.StyleSheetIndex;
    SizeDoubleNormal = source.SizeDoubleNormal;
    SizeDoubleCS = source.SizeDoubleCS;
    CharScaleX = source.CharScaleX;
    VShiftPt = source.VShiftPt;
    CharSpacingTw = source.CharSpacingTw;
    SkipAnsiCount = source.SkipAnsiCount;
    BorderWidthEMU = source.BorderWidthEMU;
    HasHighlight = source.HasHighlight;
    BorderSpacingTw = source.BorderSpacingTw;
    StyleNormal = source.StyleNormal;
    StyleCS = source.StyleCS;
    StyleCSDefined = source.StyleCSDefined;
    StyleEx = source.StyleEx;
    SScriptType = source.SScriptType;
    Language = source.Language;
    FontNameDef = source.FontNameDef;
    FontNameASCII = source.FontNameASCII;
    FontNameHANSI = source.FontNameHANSI;
    FontNameEastAsia = source.FontNameEastAsia;
    FontNameCS = source.FontNameCS;
    UnderlineType = source.UnderlineType;
    BorderType = source.BorderType;
    IsCS = source.IsCS;
}

bool TQXRTFCharProperties::CanParseKeyword(fw::ByteView) const
{
    // No keyword is claimed at this level, which matches the empty ParseKeyword below.
    return false;
}

void TQXRTFCharProperties::ParseKeyword(fw::ByteView, int, bool) { }

fw::Owned<TQXRTFCharProperties> TQXRTFCharProperties::Clone() const
{
    // Creating through the run-time class gives the clone of a descendant that descendant's class.
    auto copy = fw::ClassRef<TQXRTFCharProperties>::Cast(ClassType()).Create();
    copy->Assign(*this);
    return copy;
}

int TQXRTFCharProperties::SizeDouble() const
{
    // A complex-script size of 0 or less counts as not given and falls back to the normal size.
    return IsCS && SizeDoubleCS > 0 ? SizeDoubleCS : SizeDoubleNormal;
}

fw::TFontStyles TQXRTFCharProperties::Style() const
{
    fw::TFontStyles result = StyleNormal;
    // Complex-script text starts from the normal styles, and only flags set explicitly for it
    // override them. With StyleNormal bold and italic, and bold defined as off in StyleCS, the
    // result is italic alone.
    if (IsCS)
        for (fw::TFontStyle style : {fw::fsBold, fw::fsItalic, fw::fsUnderline, fw::fsStrikeOut})
            if (StyleCSDefined.Has(style)) {
                if (StyleCS.Has(style))
                    result.Include(style);
                else
                    result.Exclude(style);
            }
    return result;
}

TQXUnicodeString TQXRTFCharProperties::FontName() const
{
    // Right-to-left text takes the complex-script font even when IsCS is false, unlike the size
    // and style choices above.
    if ((IsCS || BiDiMode == rtf_bidi_RTL) && !FontNameCS.empty())
        return FontNameCS;
    return FontNameDef;
}

namespace {

template <class S, class E> void ChangeStyle(S& styles, E style, std::int64_t value)
{
    if (value != 0)
        styles.Include(style);
    else
        styles.Exclude(style);
}

} // namespace

void TQXRTFCharProperties::ChangeFontStyleNormal(fw::TFontStyle style, std::int64_t value)
{
    ChangeStyle(StyleNormal, style, value);
}

void TQXRTFCharProperties::ChangeFontStyleCS(fw::TFontStyle style, std::int64_t value)
{
    ChangeStyle(StyleCS, style, value);
    // Recorded for a value of 0 as well, so that Style() can tell "switched off" from "never
    // mentioned".
    StyleCSDefined.Include(style);
}

void TQXRTFCharProperties::ChangeFontStyleEx(TQXRTFFontStyleEx style, std::int64_t value)
{
    ChangeStyle(StyleEx, style, value);
}

} // namespace folian
