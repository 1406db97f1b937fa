/*
 * Holds the formatting of list markers, pairing values with a set that records which of them were
 * given explicitly. That set steers both partial operations: AssignDefinedProperties takes from a
 * source only what the source defines, and UpdateFrom fills in from the text's formatting only
 * what the marker itself leaves undefined. ChangeFontStyle sets a style and its mark in one step.
 */
#include "formats/rtf/fmxQXRTFProps.Text.h"

namespace folian {

void TQXRTFCustomMarkerProperties::Reset()
{
    ListType = rtf_pn_Default;
    FontIndex = QXRTFNoIndex;
    IndentTw = 0;
    SpaceTw = 0;
    Start = 0;
    FontStyle = {};
    Color = QXRTFBlack;
    Alignment = rtf_al_Left;
    // With the set empty, a following UpdateFrom takes colour, font, size and styles from the
    // text.
    DefinedProperties = {};
    FontSize = 12;
}

void TQXRTFCustomMarkerProperties::Assign(const TQXRTFCustomMarkerProperties& source)
{
    ListType = source.ListType;
    FontIndex = source.FontIndex;
    IndentTw = source.IndentTw;
    SpaceTw = source.SpaceTw;
    Start = source.Start;
    FontStyle = source.FontStyle;
    Color = source.Color;
    Alignment = source.Alignment;
    DefinedProperties = source.DefinedProperties;
    FontSize = source.FontSize;
}

void TQXRTFCustomMarkerProperties::AssignDefinedProperties(const TQXRTFCustomMarkerProperties& source)
{
    // Replaces the old set, so values kept from before are no longer marked and UpdateFrom may
    // overwrite them.
    DefinedProperties = source.DefinedProperties;
    const TQXRTFMarkerProps defined = source.DefinedProperties;
    if (defined.Has(rtfmp_ListType))
        ListType = source.ListType;
    if (defined.Has(rtfmp_Alignment))
        Alignment = source.Alignment;
    if (defined.Has(rtfmp_Indent))
        IndentTw = source.IndentTw;
    if (defined.Has(rtfmp_Space))
        SpaceTw = source.SpaceTw;
    if (defined.Has(rtfmp_Start))
        Start = source.Start;
    if (defined.Has(rtfmp_FontIndex))
        FontIndex = source.FontIndex;
    if (defined.Has(rtfmp_Size))
        FontSize = source.FontSize;
    if (defined.Has(rtfmp_Color))
        Color = source.Color;
    constexpr std::pair<TQXRTFMarkerProp, fw::TFontStyle> styles[] = {{rtfmp_Bold, fw::fsBold},
        {rtfmp_Italic, fw::fsItalic}, {rtfmp_Underline, fw::fsUnderline}, {rtfmp_StrikeOut, fw::fsStrikeOut}};
    // Each style has its own flag, so a source that defines only bold as off clears bold and
    // leaves italic as it was.
    for (auto [prop, style] : styles)
        if (defined.Has(prop)) {
            if (source.FontStyle.Has(style))
                FontStyle.Include(style);
            else
                FontStyle.Exclude(style);
        }
}

// Inherited values are not marked as defined, so a later call with other text formatting refreshes
// them again.
void TQXRTFCustomMarkerProperties::UpdateFrom(const TQXRTFCharProperties& charProps)
{
    if (!DefinedProperties.Has(rtfmp_Color))
        Color = charProps.Color;
    if (!DefinedProperties.Has(rtfmp_FontIndex))
        FontIndex = charProps.FontIndex;
    // SizeDouble is twice the font size and already allows for complex script. The division drops
    // a half: 23 gives 11.
    if (!DefinedProperties.Has(rtfmp_Size))
        FontSize = charProps.SizeDouble() / 2;
    const fw::TFontStyles textStyle = charProps.Style();
    // Underline is not in this table, so underlined text does not underline its marker.
    constexpr std::pair<TQXRTFMarkerProp, fw::TFontStyle> styles[]
        = {{rtfmp_Bold, fw::fsBold}, {rtfmp_Italic, fw::fsItalic}, {rtfmp_StrikeOut, fw::fsStrikeOut}};
    for (auto [prop, style] : styles)
        if (!DefinedProperties.Has(prop)) {
            if (textStyle.Has(style))
                FontStyle.Include(style);
            else
                FontStyle.Exclude(style);
        }
}

// `prop` must be the flag that belongs to `style`; the two are not checked against each other.
void TQXRTFCustomMarkerProperties::ChangeFontStyle(fw::TFontStyle style, std::int64_t value, TQXRTFMarkerProp prop)
{
    if (value != 0)
        FontStyle.Include(style);
    else
        FontStyle.Exclude(style);
    // Marked for a value of 0 too, so a style switched off explicitly stays off when the text
    // around it is bold or italic.
    DefinedProperties.Include(prop);
}

void TQXRTFMarkerProperties::Reset()
{
    // Also empties the set of defined properties, which has no flags for the fields below.
    TQXRTFCustomMarkerProperties::Reset();
    Level = 0;
    Hanging = false;
    TextAfter.clear();
    TextBefore.clear();
}

void TQXRTFMarkerProperties::Assign(const TQXRTFMarkerProperties& source)
{
    // Copies the set of defined properties along with the values, so the copy inherits from text
    // just as the source would.
    TQXRTFCustomMarkerProperties::Assign(source);
    Level = source.Level;
    Hanging = source.Hanging;
    TextAfter = source.TextAfter;
    TextBefore = source.TextBefore;
}

} // namespace folian
