/*
 * Turns the children of paragraph, run, cell, row and table property elements into fields of the
 * reader's records, and resolves font names. Each loader maps a child's name to an enum member,
 * skips unknown names, stores the value and marks the member in a set, which tells stated values
 * from inherited ones. The paragraph, run and table loaders add to the sets they are given, while
 * the cell and row loaders first clear their main set. Theme colours and fonts come from
 * FColorSchemeMapping, FMinorFont and FMajorFont, which must be filled beforehand.
 */
#include "formats/docx/fmxQXDocXReader.h"

#include <algorithm>
#include <array>

namespace folian {

namespace {

/// "w:tblCellSpacing" of a row or a table: the same spacing on all four sides.
void ReadCellSpacing(const TQXXMLNode& node, TQXRTFRowProperties& rowProps)
{
    int value = 0;
    // `given` decides on all four sides whether the spacing is used, so an unreadable size also
    // switches off a spacing set earlier.
    const bool given = QXOOXML_GetNodeSize(node, value);
    for (const TQXRTFSide side : {rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom}) {
        rowProps.SetSpacingTw(side, value);
        rowProps.SetUseSpacing(side, given);
    }
}

} // namespace

// Paragraph properties

void TQXDocXReader::LoadParaProperties(TQXRTFParaProperties& paraProps, const TQXXMLNode& node,
    TOOXMLParaProps& paraPropSet, TOOXMLBorderProps& borderPropSet)
{
    // In the switch, `break` leads to the Include at the end of the loop and marks the property
    // itself. `continue` skips it, for cases that mark finer members on their own and for
    // properties that are not read.
    for (const TQXXMLNode& child : node.Elements()) {
        const std::optional<TOOXMLParaProp> prop = GetParaProperty(child.Name());
        if (!prop)
            continue;
        switch (*prop) {
        case rppBidi:
            paraProps.BiDiMode = QXOOXML_GetNodeBoolValue(child) ? rtf_bidi_RTL : rtf_bidi_LTR;
            break;
        case rppInd:
            // The set is passed along so that left, right and first-line indents can be marked
            // separately; an element may state just one of them.
            QXOOXML_GetNodeIndents(
                child, paraProps.LeftIndentTw, paraProps.RightIndentTw, paraProps.FirstIndentTw, paraPropSet);
            continue;
        case rppJc:
            paraProps.Alignment = GetParaAlignment(QXOOXML_GetNodeValue(child));
            break;
        case rppKeepLines:
            paraProps.KeepLinesTogether = QXOOXML_GetNodeBoolValue(child);
            break;
        case rppKeepNext:
            paraProps.KeepWithNext = QXOOXML_GetNodeBoolValue(child);
            break;
        case rppNumPr:
            // Level and list are marked separately, since a paragraph may state one and inherit
            // the other. An empty "w:val" counts as not stated. A level out of range is clamped:
            // 12 becomes 8 and -1 becomes 0.
            if (const TQXXMLNode level = FindChildNode(child, "w:ilvl", QXOOXML_NS_W);
                !level.AttributeUtf8("w:val").empty()) {
                // Lists have nine levels.
                paraProps.ListLevel = std::clamp(QXOOXML_GetNodeIntValue(level, 0), 0, QXRTFMaxListLevels - 1);
                paraPropSet.Include(rppListLevel);
            }
            if (const TQXXMLNode numId = FindChildNode(child, "w:numId", QXOOXML_NS_W);
                !numId.AttributeUtf8("w:val").empty()) {
                // What is stored is the result of a lookup in the list override table, not the
                // "w:numId" number, so that table must be filled before paragraphs are read.
                paraProps.ListOverrideIndex = ListOverrideTable().FindListOverride(QXOOXML_GetNodeIntValue(numId, 1));
                paraPropSet.Include(rppListOverrideIndex);
            }
            continue;
        case rppOutlineLvl: {
            // Level 9 is body text.
            const int level = QXOOXML_GetNodeIntValue(child, -1);
            // The file counts heading levels from 0, the record from 1 with 0 for body text: 0
            // becomes 1, 8 becomes 9, and 9, a negative or a missing value becomes 0.
            paraProps.OutlineLevel = level >= 0 && level < 9 ? level + 1 : 0;
            break;
        }
        case rppPageBreakBefore:
            paraProps.PageBreakBefore = QXOOXML_GetNodeBoolValue(child);
            break;
        case rppPBdr:
            // Paragraphs have no inner borders, hence the two nulls. The sides found are marked in
            // `borderPropSet`, not in `paraPropSet`.
            QXOOXML_GetNodeBorder(child, paraProps.Border(), nullptr, nullptr, FColorSchemeMapping, borderPropSet);
            continue;
        case rppShd:
            paraProps.Color = QXOOXML_GetNodeShadeColor(child, FColorSchemeMapping);
            break;
        case rppSpacing:
            QXOOXML_GetNodeSpacing(child, paraProps.SpaceBeforeTw, paraProps.SpaceAfterTw, paraProps.LineSpacing,
                paraProps.LineSpacingMulti, paraPropSet);
            continue;
        case rppTabs:
            QXOOXML_GetNodeTabs(child, paraProps.Tabs());
            break;
        case rppWidowControl:
            paraProps.WidowOrphanControl = QXOOXML_GetWidowOrphanControl(child);
            break;
        case rppWordWrap:
            paraProps.WordWrap = QXOOXML_GetNodeBoolValue(child);
            break;
        default:
            // A property that is known but not read here stays unmarked, so it does not pass for a
            // stated value.
            continue;
        }
        paraPropSet.Include(*prop);
    }
}

// Run properties

void TQXDocXReader::LoadCharProperties(
    TQXRTFCharProperties& charProps, const TQXXMLNode& node, TOOXMLTextProps& textPropSet)
{
    for (const TQXXMLNode& child : node.Elements()) {
        const std::optional<TOOXMLTextProp> prop = GetTextProperty(child.Name());
        if (!prop)
            continue;
        // Worked out for each known child, but used only by the on/off properties; the others read
        // their own value.
        const bool on = QXOOXML_GetNodeBoolValue(child);
        switch (*prop) {
        case rtpB:
            charProps.ChangeFontStyleNormal(fw::fsBold, on);
            break;
        case rtpBCs:
            // Bold and italic exist twice, for normal and for complex-script text. Keep the two
            // apart, as a run may set one without the other.
            charProps.ChangeFontStyleCS(fw::fsBold, on);
            break;
        case rtpBdr:
            QXOOXML_GetNodeCharBorder(child, charProps.BorderType, charProps.BorderColor, charProps.BorderWidthEMU,
                charProps.BorderSpacingTw, FColorSchemeMapping, textPropSet);
            continue;
        case rtpCaps:
            charProps.ChangeFontStyleEx(rtf_fs_AllCaps, on);
            break;
        case rtpColor:
            charProps.Color = QXOOXML_GetNodeColor(child, QXRTFBlack, FColorSchemeMapping, "w:val");
            break;
        case rtpCs:
            charProps.IsCS = on;
            break;
        case rtpHighlight:
            charProps.BackColor = QXOOXML_GetHighlightColor(QXOOXML_GetNodeValue(child));
            // Highlight and shading share BackColor, and a highlight wins in either order: after a
            // shading it overwrites the colour, and before one the flag makes `rtpShd` leave the
            // colour alone. A highlight colour of 0 clears the flag, so a later shading applies
            // again.
            charProps.HasHighlight = charProps.BackColor != 0;
            // Shading is marked too, because the highlight has set the field that shading would
            // set.
            textPropSet.Include(rtpShd);
            break;
        case rtpI:
            charProps.ChangeFontStyleNormal(fw::fsItalic, on);
            break;
        case rtpICs:
            charProps.ChangeFontStyleCS(fw::fsItalic, on);
            break;
        case rtpLang:
            break;
        case rtpPosition:
            // The file gives half-points and the field holds whole points, rounded toward zero: 7
            // becomes 3 and -7 becomes -3.
            charProps.VShiftPt = QXOOXML_GetNodeIntValue(child, 0) / 2;
            break;
        case rtpRFonts:
            // Besides `rtpRFonts` itself, marked below, the call marks a member for each kind of
            // font it found.
            GetNodeFontNames(child, charProps, textPropSet);
            break;
        case rtpRtl:
            charProps.BiDiMode = on ? rtf_bidi_RTL : rtf_bidi_LTR;
            break;
        case rtpShd:
            if (!charProps.HasHighlight)
                charProps.BackColor = QXOOXML_GetNodeShadeColor(child, FColorSchemeMapping);
            break;
        case rtpSpacing:
            // The current value serves as the default, so an unreadable number keeps what the
            // record already had. Font sizes and the character scale work the same way.
            charProps.CharSpacingTw = QXOOXML_GetNodeIntValue(child, charProps.CharSpacingTw);
            break;
        case rtpStrike:
            charProps.ChangeFontStyleNormal(fw::fsStrikeOut, on);
            break;
        case rtpSz:
            // Sizes are kept in half-points as in the file, so 24 means 12 pt.
            charProps.SizeDoubleNormal = QXOOXML_GetNodeIntValue(child, charProps.SizeDoubleNormal);
            break;
        case rtpSzCs:
            charProps.SizeDoubleCS = QXOOXML_GetNodeIntValue(child, charProps.SizeDoubleCS);
            break;
        case rtpU: {
            // Starts from the current state because the helper takes `underline` by reference
            // along with the colour and type; the result is written back below. The helper also
            // gets the set, hence the `continue`.
            bool underline = charProps.Style().Has(fw::fsUnderline);
            QXOOXML_GetNodeUnderline(child, underline, charProps.UnderlineColor, charProps.UnderlineType,
                charProps.Color, FColorSchemeMapping, textPropSet);
            charProps.ChangeFontStyleNormal(fw::fsUnderline, underline);
            continue;
        }
        case rtpVanish:
            charProps.Hidden = on;
            break;
        case rtpVertAlign:
            charProps.SScriptType = QXOOXML_GetNodeSScriptType(child);
            break;
        case rtpW:
            charProps.CharScaleX = QXOOXML_GetNodeIntValue(child, charProps.CharScaleX);
            break;
        default:
            continue;
        }
        textPropSet.Include(*prop);
    }
}

// Cell, row and table properties

void TQXDocXReader::LoadCellProperties(TQXRTFCellProperties& cellProps, const TQXXMLNode& node,
    TOOXMLCellProps& cellPropSet, TOOXMLBorderProps& borderPropSet)
{
    // Without a properties element the record and both sets stay as they are; the set is cleared
    // only when there is something to read.
    if (!node)
        return;
    // Only the cell set starts afresh. `borderPropSet` is added to, so a caller that wants a clean
    // one must clear it.
    cellPropSet = {};
    for (const TQXXMLNode& child : node.Elements()) {
        const std::optional<TOOXMLCellProp> prop = GetCellProperty(child.Name());
        if (!prop)
            continue;
        switch (*prop) {
        case rcpGridSpan:
            cellProps.ColSpan = QXOOXML_GetNodeIntValue(child, 0);
            break;
        case rcpHMerge:
            // "restart" opens a merged group. Another value, or none at all, continues it, since
            // the element may stand without "w:val". Vertical merging below follows the same rule.
            cellProps.HMerge = child.AttributeUtf8("w:val") == "restart" ? rtf_cm_First : rtf_cm_Merged;
            break;
        case rcpShd:
            cellProps.Color = QXOOXML_GetNodeShadeColor(child, FColorSchemeMapping);
            break;
        case rcpTCBorders:
            QXOOXML_GetNodeBorder(child, cellProps.Border(), nullptr, nullptr, FColorSchemeMapping, borderPropSet);
            continue;
        case rcpTCW:
            cellProps.BestWidth = QXOOXML_GetNodeCellWidth(child, true);
            break;
        case rcpTextDirection: {
            const std::string_view value = child.AttributeUtf8("w:val");
            // Text directions other than these two are read as normal horizontal flow.
            cellProps.TextFlow = value == "tbRl" ? rtf_ctf_TopDown
                : value == "btLr"                ? rtf_ctf_BottomUp
                                                 : rtf_ctf_Normal;
            break;
        }
        case rcpVAlign:
            cellProps.VAlign = QXOOXML_GetNodeCellVAlign(child);
            break;
        case rcpVMerge:
            cellProps.VMerge = child.AttributeUtf8("w:val") == "restart" ? rtf_cm_First : rtf_cm_Merged;
            break;
        }
        cellPropSet.Include(*prop);
    }
}

void TQXDocXReader::LoadRowProperties(
    TQXOOXMLDefRowProperties& rowProps, const TQXXMLNode& node, TOOXMLRowProps& rowPropSet)
{
    if (!node)
        return;
    // Cleared only after the check above, so a row without properties keeps the caller's set.
    rowPropSet = {};
    for (const TQXXMLNode& child : node.Elements()) {
        const std::optional<TOOXMLRowProp> prop = GetRowProperty(child.Name());
        if (!prop)
            continue;
        switch (*prop) {
        case rrcpCantSplit:
            rowProps.KeepTogether = QXOOXML_GetNodeBoolValue(child);
            break;
        case rrcpGridBefore:
            // Only TQXOOXMLRowProperties has FGridBefore. With another kind of row record the
            // value is dropped, although the property is still marked.
            if (auto* row = dynamic_cast<TQXOOXMLRowProperties*>(&rowProps))
                row->FGridBefore = QXOOXML_GetNodeIntValue(child, 0);
            break;
        case rrcpJc:
            rowProps.Alignment = GetParaAlignment(QXOOXML_GetNodeValue(child));
            // Records that the alignment was stated, which the alignment value alone cannot show
            // when it equals the default.
            rowProps.AlignmentDefined = true;
            break;
        case rrcpTblCellSpacing:
            ReadCellSpacing(child, rowProps);
            break;
        case rrcpTblHeader:
            rowProps.Heading = QXOOXML_GetNodeBoolValue(child);
            break;
        case rrcpTRHeight:
            rowProps.HeightTw = std::max(QXOOXML_GetNodeIntValue(child, 0), 0);
            // The height rule is optional. Without it ExactHeight keeps its value and `rrcpHRule`
            // stays unmarked, so an inherited rule can still be told from a stated one.
            if (child.HasAttribute("w:hRule")) {
                rowProps.ExactHeight = GetExactHeight(child.Attribute("w:hRule"));
                rowPropSet.Include(rrcpHRule);
            }
            break;
        default:
            // Unlike in the paragraph, run and table loaders, a known property that is not read
            // here is still marked.
            break;
        }
        rowPropSet.Include(*prop);
    }
}

void TQXDocXReader::LoadTableProperties(TQXOOXMLDefRowProperties& rowProps, const TQXXMLNode& node,
    TOOXMLTableProps& tablePropSet, TOOXMLBorderProps& borderPropSet)
{
    // There is no clearing here, so marks from an earlier call with the same sets remain.
    for (const TQXXMLNode& child : node.Elements()) {
        const std::optional<TOOXMLTableProp> prop = GetTableProperty(child.Name());
        if (!prop)
            continue;
        switch (*prop) {
        case rtbpJc:
            rowProps.Alignment = GetParaAlignment(QXOOXML_GetNodeValue(child));
            rowProps.AlignmentDefined = true;
            break;
        case rtbpShd:
            rowProps.Color = QXOOXML_GetNodeShadeColor(child, FColorSchemeMapping);
            break;
        case rtbpTblBorders:
            // A table also has borders between its cells, so the inner horizontal and vertical
            // ones are passed too, where paragraphs and cells pass null.
            QXOOXML_GetNodeBorder(child, rowProps.Border(), &rowProps.FInternalHBorder, &rowProps.FInternalVBorder,
                FColorSchemeMapping, borderPropSet);
            break;
        case rtbpTblCellMar:
            // The helper gets `tablePropSet` to mark the margins itself, so the property as a
            // whole is not marked.
            QXOOXML_GetNodeCellMargins(child, rowProps, tablePropSet);
            continue;
        case rtbpTblCellSpacing:
            ReadCellSpacing(child, rowProps);
            break;
        case rtbpTblInd: {
            int value = 0;
            QXOOXML_GetNodeSize(child, value);
            rowProps.LeftTw = value;
            break;
        }
        case rtbptblLayout:
            rowProps.AutoFit = QXOOXML_GetTableAutoFit(child);
            break;
        case rtbptblLook:
            rowProps.FLook = QXOOXML_GetTableLook(child);
            break;
        case rtbpTblStyleColBandSize:
            // A band size that is missing or unreadable is stored as 0; code that divides by it
            // must allow for that.
            rowProps.FColBandSize = QXOOXML_GetNodeIntValue(child, 0);
            break;
        case rtbpTblStyleRowBandSize:
            rowProps.FRowBandSize = QXOOXML_GetNodeIntValue(child, 0);
            break;
        case rtbpTblW:
            rowProps.BestWidth = QXOOXML_GetNodeCellWidth(child, true);
            break;
        default:
            continue;
        }
        tablePropSet.Include(*prop);
    }
}

// Fonts

TQXUnicodeString TQXDocXReader::GetThemeFontName(fw::UnicodeView themeName) const
{
    // The prefix picks the font set and the rest picks the script: "minorHAnsi" gives
    // FMinorFont.FLatin, "majorEastAsia" gives FMajorFont.FEA. Another prefix or script gives an
    // empty name, which GetNodeFontNames takes as a sign to use the plain attribute.
    const TQXOOXMLThemeFont* font = themeName.starts_with(u"minor") ? &FMinorFont
        : themeName.starts_with(u"major")                           ? &FMajorFont
                                                                    : nullptr;
    if (!font)
        return {};
    // Both prefixes have five letters and one of them has matched, so the cut cannot run past the
    // end.
    const fw::UnicodeView script = themeName.substr(5);
    // Ascii and HAnsi text both take the theme's Latin typeface.
    if (script == u"HAnsi" || script == u"Ascii")
        return font->FLatin;
    if (script == u"EastAsia")
        return font->FEA;
    if (script == u"Bidi")
        return font->FCS;
    return {};
}

namespace {

// Names the attributes for one kind of font. The order of the table below must match the `fields`
// and `members` arrays in GetNodeFontNames, which are read with the same index.
struct TFontKind {
    std::string_view Name;
    std::string_view ThemeName;
    std::string_view ThemeNameAlt; ///< Another spelling that documents use; empty for none.
};

/// ascii, hAnsi, eastAsia and cs: the attribute and its theme attributes.
constexpr std::array<TFontKind, 4> FontKinds = {{
    {"w:ascii", "w:asciiTheme", ""},
    {"w:hAnsi", "w:hAnsiTheme", ""},
    {"w:eastAsia", "w:eastAsiaTheme", ""},
    {"w:cs", "w:csTheme", "w:cstheme"},
}};

} // namespace

// For each kind of font a theme attribute that resolves wins over the plain one. A kind for which
// neither gives a name keeps its field and stays unmarked, so inherited names survive.
void TQXDocXReader::GetNodeFontNames(
    const TQXXMLNode& node, TQXRTFCharProperties& charProps, TOOXMLTextProps& textPropSet) const
{
    const std::array<TQXUnicodeString*, 4> fields
        = {&charProps.FontNameASCII, &charProps.FontNameHANSI, &charProps.FontNameEastAsia, &charProps.FontNameCS};
    constexpr std::array<TOOXMLTextProp, 4> members
        = {rtpRFonts_ASCII, rtpRFonts_HANSI, rtpRFonts_EastAsia, rtpRFonts_CS};
    const TQXUnicodeString* latin = nullptr;
    for (std::size_t i = 0; i < FontKinds.size(); ++i) {
        TQXUnicodeString name;
        // The second spelling is tried only while `name` is still empty, so it also helps when the
        // first is present but does not resolve.
        for (const std::string_view theme : {FontKinds[i].ThemeName, FontKinds[i].ThemeNameAlt})
            if (!theme.empty() && name.empty() && node.HasAttribute(theme))
                name = GetThemeFontName(node.Attribute(theme));
        if (name.empty())
            name = node.Attribute(FontKinds[i].Name);
        if (!name.empty()) {
            *fields[i] = std::move(name);
            textPropSet.Include(members[i]);
            // Picks the ASCII face if one is named, else the HANSI one, because the loop meets
            // them in that order. It points into `charProps`, so it stays valid after the loop.
            // East Asian or complex-script names alone do not change FontNameDef.
            if (!latin && (members[i] == rtpRFonts_ASCII || members[i] == rtpRFonts_HANSI))
                latin = fields[i];
        }
    }
    // A run's font is the record's `FontNameDef`, the default face until a run or a style names one: the Latin
    // face named here becomes it, so that the text takes it and styles pass it on with "rFonts".
    if (latin)
        charProps.FontNameDef = *latin;
}

TQXUnicodeString TQXDocXReader::GetNodeFontName(const TQXXMLNode& node, fw::UnicodeView defaultName) const
{
    // A scratch record lets the lookup reuse GetNodeFontNames without touching the caller's
    // properties. FontNameDef is not consulted below, since it holds a default face even when the
    // node names none.
    const fw::Owned<TQXRTFCharProperties> names = fw::Make<TQXRTFCharProperties>();
    TOOXMLTextProps found;
    GetNodeFontNames(node, *names, found);
    for (const TQXUnicodeString* name :
        {&names->FontNameASCII, &names->FontNameHANSI, &names->FontNameEastAsia, &names->FontNameCS})
        if (!name->empty())
            return *name;
    return TQXUnicodeString(defaultName);
}

void TQXDocXReader::GetFontFromCharProps(
    const TQXRTFCharProperties& charProps, TQXUnicodeString& fontName, TQXFontCharset& charset) const
{
    // The inherited choice comes first. The names read from "w:rFonts" fill in only when it leaves
    // the font empty, and `charset` stays as the inherited method set it.
    TCustomQXMSWordReader::GetFontFromCharProps(charProps, fontName, charset);
    if (!fontName.empty())
        return;
    for (const TQXUnicodeString* name :
        {&charProps.FontNameASCII, &charProps.FontNameHANSI, &charProps.FontNameEastAsia, &charProps.FontNameCS})
        if (!name->empty()) {
            // The first name that is not empty wins, in the order ASCII, HANSI, East Asian,
            // complex script. If there is none, `fontName` stays empty and the caller must cope
            // with that.
            fontName = *name;
            return;
        }
}

} // namespace folian
