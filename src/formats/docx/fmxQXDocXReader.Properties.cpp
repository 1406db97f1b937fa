#include "formats/docx/fmxQXDocXReader.h"

#include <array>

namespace folian {

namespace {

constexpr std::array<TQXRTFSide, 4> OuterSides = {rtf_side_Left, rtf_side_Right, rtf_side_Top, rtf_side_Bottom};

/// Copies the border values of one side that the set names; the destination side is made when needed.
void AssignSelectedSide(
    const TQXRTFBorderSide* src, TQXRTFBorderSide& dst, TOOXMLBorderSideProps members, const TOOXMLBorderProps& props)
{
    const TQXRTFBorderSide none;
    const TQXRTFBorderSide& from = src ? *src : none;
    if (props.Has(members.Type))
        dst.BorderType = from.BorderType;
    if (props.Has(members.Width))
        dst.WidthEMU = from.WidthEMU;
    if (props.Has(members.Color))
        dst.Color = from.Color;
    if (props.Has(members.Spacing))
        dst.SpaceTw = from.SpaceTw;
}

bool AnyOf(const TOOXMLBorderProps& props, TOOXMLBorderSideProps members)
{
    return props.Has(members.Type) || props.Has(members.Width) || props.Has(members.Color)
        || props.Has(members.Spacing);
}

/// The outer sides of one border onto another, as far as the set names them.
void AssignSelectedBorder(const TQXRTFParaBorder* src, TQXRTFParaBorder& dst, const TOOXMLBorderProps& props)
{
    for (std::size_t i = 0; i < OuterSides.size(); ++i) {
        const TOOXMLBorderSideProps members = QXOOXML_BorderSideProps(static_cast<int>(i));
        if (AnyOf(props, members))
            AssignSelectedSide(
                src ? src->FindSide(OuterSides[i]) : nullptr, dst.GetSides(OuterSides[i]), members, props);
    }
}

void CopyStyleBit(const TQXRTFCharProperties& src, TQXRTFCharProperties& dst, fw::TFontStyle style)
{
    dst.ChangeFontStyleNormal(style, src.Style().Has(style) ? 1 : 0);
}

void CopyComplexScriptBit(const TQXRTFCharProperties& src, TQXRTFCharProperties& dst, fw::TFontStyle style)
{
    if (src.StyleCSDefined.Has(style)) {
        dst.ChangeFontStyleCS(style, src.StyleCS.Has(style) ? 1 : 0);
    } else {
        dst.StyleCSDefined.Exclude(style);
        dst.StyleCS.Exclude(style);
    }
}

void CopySpacing(const TQXRTFRowProperties& src, TQXRTFRowProperties& dst)
{
    for (const TQXRTFSide side : {rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom}) {
        dst.SetSpacingTw(side, src.GetSpacingTw(side));
        dst.SetUseSpacing(side, src.GetUseSpacing(side));
    }
}

} // namespace

// Paragraph properties

void TQXDocXReader::LoadParaProperties(TQXRTFParaProperties& paraProps, const TQXXMLNode& node,
    TOOXMLParaProps& paraPropSet, TOOXMLBorderProps& borderPropSet)
{
    for (const TQXXMLNode& child : node.Elements()) {
        const std::optional<TOOXMLParaProp> prop = GetParaProperty(child.Name());
        if (!prop)
            continue;
        switch (*prop) {
        case rppBidi:
            paraProps.BiDiMode = QXOOXML_GetNodeBoolValue(child) ? rtf_bidi_RTL : rtf_bidi_LTR;
            break;
        case rppInd:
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
            if (const TQXXMLNode level = FindChildNode(child, "w:ilvl", QXOOXML_NS_W);
                !level.AttributeUtf8("w:val").empty()) {
                paraProps.ListLevel = QXOOXML_GetNodeIntValue(level, 0);
                paraPropSet.Include(rppListLevel);
            }
            if (const TQXXMLNode numId = FindChildNode(child, "w:numId", QXOOXML_NS_W);
                !numId.AttributeUtf8("w:val").empty()) {
                paraProps.ListOverrideIndex = ListOverrideTable().FindListOverride(QXOOXML_GetNodeIntValue(numId, 1));
                paraPropSet.Include(rppListOverrideIndex);
            }
            continue;
        case rppOutlineLvl: {
            // Level 9 is body text.
            const int level = QXOOXML_GetNodeIntValue(child, -1);
            paraProps.OutlineLevel = level >= 0 && level < 9 ? level + 1 : 0;
            break;
        }
        case rppPageBreakBefore:
            paraProps.PageBreakBefore = QXOOXML_GetNodeBoolValue(child);
            break;
        case rppPBdr:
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
        const bool on = QXOOXML_GetNodeBoolValue(child);
        switch (*prop) {
        case rtpB:
            charProps.ChangeFontStyleNormal(fw::fsBold, on);
            break;
        case rtpBCs:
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
            charProps.HasHighlight = charProps.BackColor != 0;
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
            charProps.VShiftPt = QXOOXML_GetNodeIntValue(child, 0) / 2;
            break;
        case rtpRFonts:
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
            charProps.CharSpacingTw = QXOOXML_GetNodeIntValue(child, charProps.CharSpacingTw);
            break;
        case rtpStrike:
            charProps.ChangeFontStyleNormal(fw::fsStrikeOut, on);
            break;
        case rtpSz:
            charProps.SizeDoubleNormal = QXOOXML_GetNodeIntValue(child, charProps.SizeDoubleNormal);
            break;
        case rtpSzCs:
            charProps.SizeDoubleCS = QXOOXML_GetNodeIntValue(child, charProps.SizeDoubleCS);
            break;
        case rtpU: {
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
    if (!node)
        return;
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
            if (auto* row = dynamic_cast<TQXOOXMLRowProperties*>(&rowProps))
                row->FGridBefore = QXOOXML_GetNodeIntValue(child, 0);
            break;
        case rrcpJc:
            rowProps.Alignment = GetParaAlignment(QXOOXML_GetNodeValue(child));
            rowProps.AlignmentDefined = true;
            break;
        case rrcpTblCellSpacing: {
            int value = 0;
            const bool given = QXOOXML_GetNodeSize(child, value);
            for (const TQXRTFSide side : {rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom}) {
                rowProps.SetSpacingTw(side, value);
                rowProps.SetUseSpacing(side, given);
            }
            break;
        }
        case rrcpTblHeader:
            rowProps.Heading = QXOOXML_GetNodeBoolValue(child);
            break;
        case rrcpTRHeight:
            rowProps.HeightTw = std::max(QXOOXML_GetNodeIntValue(child, 0), 0);
            if (child.HasAttribute("w:hRule")) {
                rowProps.ExactHeight = GetExactHeight(child.Attribute("w:hRule"));
                rowPropSet.Include(rrcpHRule);
            }
            break;
        default:
            break;
        }
        rowPropSet.Include(*prop);
    }
}

void TQXDocXReader::LoadTableProperties(TQXOOXMLDefRowProperties& rowProps, const TQXXMLNode& node,
    TOOXMLTableProps& tablePropSet, TOOXMLBorderProps& borderPropSet)
{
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
            QXOOXML_GetNodeBorder(child, rowProps.Border(), &rowProps.FInternalHBorder, &rowProps.FInternalVBorder,
                FColorSchemeMapping, borderPropSet);
            break;
        case rtbpTblCellMar:
            QXOOXML_GetNodeCellMargins(child, rowProps, tablePropSet);
            continue;
        case rtbpTblCellSpacing: {
            int value = 0;
            const bool given = QXOOXML_GetNodeSize(child, value);
            for (const TQXRTFSide side : {rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom}) {
                rowProps.SetSpacingTw(side, value);
                rowProps.SetUseSpacing(side, given);
            }
            break;
        }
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
    const TQXOOXMLThemeFont* font = themeName.starts_with(u"minor") ? &FMinorFont
        : themeName.starts_with(u"major")                           ? &FMajorFont
                                                                    : nullptr;
    if (!font)
        return {};
    const fw::UnicodeView script = themeName.substr(5);
    if (script == u"HAnsi")
        return font->FLatin;
    if (script == u"EastAsia")
        return font->FEA;
    if (script == u"Bidi")
        return font->FCS;
    return {};
}

namespace {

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

void TQXDocXReader::GetNodeFontNames(
    const TQXXMLNode& node, TQXRTFCharProperties& charProps, TOOXMLTextProps& textPropSet) const
{
    const std::array<TQXUnicodeString*, 4> fields
        = {&charProps.FontNameASCII, &charProps.FontNameHANSI, &charProps.FontNameEastAsia, &charProps.FontNameCS};
    constexpr std::array<TOOXMLTextProp, 4> members
        = {rtpRFonts_ASCII, rtpRFonts_HANSI, rtpRFonts_EastAsia, rtpRFonts_CS};
    for (std::size_t i = 0; i < FontKinds.size(); ++i) {
        TQXUnicodeString name;
        for (const std::string_view theme : {FontKinds[i].ThemeName, FontKinds[i].ThemeNameAlt})
            if (!theme.empty() && name.empty() && node.HasAttribute(theme))
                name = GetThemeFontName(node.Attribute(theme));
        if (name.empty())
            name = node.Attribute(FontKinds[i].Name);
        if (!name.empty()) {
            *fields[i] = std::move(name);
            textPropSet.Include(members[i]);
        }
    }
}

TQXUnicodeString TQXDocXReader::GetNodeFontName(const TQXXMLNode& node, fw::UnicodeView defaultName) const
{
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
    TCustomQXMSWordReader::GetFontFromCharProps(charProps, fontName, charset);
    if (!fontName.empty())
        return;
    for (const TQXUnicodeString* name :
        {&charProps.FontNameASCII, &charProps.FontNameHANSI, &charProps.FontNameEastAsia, &charProps.FontNameCS})
        if (!name->empty()) {
            fontName = *name;
            return;
        }
}

// Merging

void AssignSelectedCharProperties(
    const TQXRTFCharProperties& src, TQXRTFCharProperties& dst, const TOOXMLTextProps& textProps)
{
    for (const TOOXMLTextProp prop : textProps) {
        switch (prop) {
        case rtpSz:
            dst.SizeDoubleNormal = src.SizeDoubleNormal;
            break;
        case rtpSzCs:
            dst.SizeDoubleCS = src.SizeDoubleCS;
            break;
        case rtpColor:
            dst.Color = src.Color;
            break;
        case rtpShd:
            dst.BackColor = src.BackColor;
            break;
        case rtpRFonts:
            dst.FontNameDef = src.FontNameDef;
            break;
        case rtpRFonts_ASCII:
            dst.FontNameASCII = src.FontNameASCII;
            break;
        case rtpRFonts_HANSI:
            dst.FontNameHANSI = src.FontNameHANSI;
            break;
        case rtpRFonts_EastAsia:
            dst.FontNameEastAsia = src.FontNameEastAsia;
            break;
        case rtpRFonts_CS:
            dst.FontNameCS = src.FontNameCS;
            break;
        case rtpB:
            CopyStyleBit(src, dst, fw::fsBold);
            break;
        case rtpI:
            CopyStyleBit(src, dst, fw::fsItalic);
            break;
        case rtpU:
            CopyStyleBit(src, dst, fw::fsUnderline);
            break;
        case rtpStrike:
            CopyStyleBit(src, dst, fw::fsStrikeOut);
            break;
        case rtpBCs:
            CopyComplexScriptBit(src, dst, fw::fsBold);
            break;
        case rtpICs:
            CopyComplexScriptBit(src, dst, fw::fsItalic);
            break;
        case rtpCaps:
            dst.ChangeFontStyleEx(rtf_fs_AllCaps, src.StyleEx.Has(rtf_fs_AllCaps) ? 1 : 0);
            break;
        case rtpW:
            dst.CharScaleX = src.CharScaleX;
            break;
        case rtpVertAlign:
            dst.SScriptType = src.SScriptType;
            break;
        case rtpPosition:
            dst.VShiftPt = src.VShiftPt;
            break;
        case rtpSpacing:
            dst.CharSpacingTw = src.CharSpacingTw;
            break;
        case rtpLang:
            dst.Language = src.Language;
            break;
        case rtpUType:
            dst.UnderlineType = src.UnderlineType;
            break;
        case rtpUColor:
            dst.UnderlineColor = src.UnderlineColor;
            break;
        case rtpRtl:
            dst.BiDiMode = src.BiDiMode;
            break;
        case rtpHighlight:
            dst.HasHighlight = src.HasHighlight;
            break;
        case rtpBdrType:
            dst.BorderType = src.BorderType;
            break;
        case rtpBdrWidth:
            dst.BorderWidthEMU = src.BorderWidthEMU;
            break;
        case rtpBdrColor:
            dst.BorderColor = src.BorderColor;
            break;
        case rtpBdrSpacing:
            dst.BorderSpacingTw = src.BorderSpacingTw;
            break;
        case rtpCs:
            dst.IsCS = src.IsCS;
            break;
        case rtpVanish:
            // Hidden text of a character style or a table style part stays hidden.
            dst.Hidden = src.Hidden;
            break;
        case rtpBdr:
            break;
        }
    }
}

void AssignSelectedParaProperties(const TQXRTFParaProperties& src, TQXRTFParaProperties& dst,
    const TOOXMLParaProps& paraProps, const TOOXMLBorderProps& borderProps)
{
    for (const TOOXMLParaProp prop : paraProps) {
        switch (prop) {
        case rppIndLeft:
            dst.LeftIndentTw = src.LeftIndentTw;
            break;
        case rppIndRight:
            dst.RightIndentTw = src.RightIndentTw;
            break;
        case rppIndFirstLine:
            dst.FirstIndentTw = src.FirstIndentTw;
            break;
        case rppSpBefore:
            dst.SpaceBeforeTw = src.SpaceBeforeTw;
            break;
        case rppSpAfter:
            dst.SpaceAfterTw = src.SpaceAfterTw;
            break;
        case rppOutlineLvl:
            dst.OutlineLevel = src.OutlineLevel;
            break;
        case rppJc:
            dst.Alignment = src.Alignment;
            break;
        case rppShd:
            dst.Color = src.Color;
            break;
        case rppSpLine:
            dst.LineSpacing = src.LineSpacing;
            dst.LineSpacingMulti = src.LineSpacingMulti;
            break;
        case rppPageBreakBefore:
            dst.PageBreakBefore = src.PageBreakBefore;
            break;
        case rppKeepLines:
            dst.KeepLinesTogether = src.KeepLinesTogether;
            break;
        case rppKeepNext:
            dst.KeepWithNext = src.KeepWithNext;
            break;
        case rppBidi:
            dst.BiDiMode = src.BiDiMode;
            break;
        case rppTabs:
            if (const TQXRTFTabList* tabs = src.FindTabs())
                for (int i = 0; i < tabs->Count(); ++i) {
                    const TQXRTFTab& tab = *tabs->Get(i);
                    dst.Tabs().GetTabAt(tab.PositionTW)->Assign(tab);
                }
            break;
        case rppWidowControl:
            dst.WidowOrphanControl = src.WidowOrphanControl;
            break;
        case rppWordWrap:
            dst.WordWrap = src.WordWrap;
            break;
        case rppListLevel:
            dst.ListLevel = src.ListLevel;
            break;
        case rppListOverrideIndex:
            dst.ListOverrideIndex = src.ListOverrideIndex;
            break;
        default:
            break;
        }
    }
    if (!borderProps.IsEmpty())
        AssignSelectedBorder(src.FindBorder(), dst.Border(), borderProps);
}

void AssignSelectedTableProperties(const TQXOOXMLDefRowProperties& src, TQXOOXMLDefRowProperties& dst,
    const TOOXMLTableProps& tableProps, const TOOXMLBorderProps& borderProps)
{
    for (const TOOXMLTableProp prop : tableProps) {
        switch (prop) {
        case rtbpJc:
            dst.Alignment = src.Alignment;
            break;
        case rtbpShd:
            dst.Color = src.Color;
            break;
        case rtbpTblInd:
            dst.LeftTw = src.LeftTw;
            break;
        case rtbptblLook:
            dst.FLook = src.FLook;
            break;
        case rtbpTblStyleColBandSize:
            dst.FColBandSize = src.FColBandSize;
            break;
        case rtbpTblStyleRowBandSize:
            dst.FRowBandSize = src.FRowBandSize;
            break;
        case rtbpTblW:
            dst.BestWidth = src.BestWidth;
            break;
        case rtbpTblCellMarL:
        case rtbpTblCellMarT:
        case rtbpTblCellMarR:
        case rtbpTblCellMarB: {
            constexpr std::array<TQXRTFSide, 4> sides = {rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom};
            const TQXRTFSide side = sides[static_cast<std::size_t>(prop - rtbpTblCellMarL)];
            dst.SetPaddingTw(side, src.GetPaddingTw(side));
            dst.SetUsePadding(side, src.GetUsePadding(side));
            break;
        }
        case rtbpTblCellSpacing:
            CopySpacing(src, dst);
            break;
        default:
            break;
        }
    }
    AssignSelectedBorder(&src.Border(), dst.Border(), borderProps);
    AssignSelectedSide(&src.FInternalHBorder, dst.FInternalHBorder, QXOOXML_BorderSideProps(4), borderProps);
    AssignSelectedSide(&src.FInternalVBorder, dst.FInternalVBorder, QXOOXML_BorderSideProps(5), borderProps);
}

void AssignSelectedRowProperties(
    const TQXRTFRowProperties& src, TQXRTFRowProperties& dst, const TOOXMLRowProps& rowProps)
{
    for (const TOOXMLRowProp prop : rowProps) {
        switch (prop) {
        case rrcpCantSplit:
            dst.KeepTogether = src.KeepTogether;
            break;
        case rrcpJc:
            dst.Alignment = src.Alignment;
            break;
        case rrcpTblCellSpacing:
            CopySpacing(src, dst);
            break;
        case rrcpTblHeader:
            dst.Heading = src.Heading;
            break;
        case rrcpTRHeight:
            dst.HeightTw = src.HeightTw;
            break;
        case rrcpHRule:
            dst.ExactHeight = src.ExactHeight;
            break;
        default:
            break;
        }
    }
}

void AssignSelectedCellProperties(const TQXRTFCellProperties& src, TQXRTFCellProperties& dst,
    const TOOXMLCellProps& cellProps, const TOOXMLBorderProps& borderProps)
{
    for (const TOOXMLCellProp prop : cellProps) {
        switch (prop) {
        case rcpShd:
            dst.Color = src.Color;
            break;
        case rcpTCW:
            dst.BestWidth = src.BestWidth;
            break;
        case rcpTextDirection:
            dst.TextFlow = src.TextFlow;
            break;
        case rcpVAlign:
            dst.VAlign = src.VAlign;
            break;
        default:
            break;
        }
    }
    AssignSelectedBorder(&src.Border(), dst.Border(), borderProps);
}

void AssignSelectedRowPropertiesToCell(const TQXOOXMLDefRowProperties& rowProps, TQXRTFCellProperties& cellProps,
    const TOOXMLBorderProps& borderProps, bool firstColumn, bool lastColumn, bool firstRow, bool lastRow)
{
    TQXRTFParaBorder& border = cellProps.Border();
    const TOOXMLBorderSideProps insideH = QXOOXML_BorderSideProps(4);
    const TOOXMLBorderSideProps insideV = QXOOXML_BorderSideProps(5);
    // The inside sides are applied as the members of the outer side they land on.
    const auto applyInside = [&](const TQXRTFBorderSide& from, TOOXMLBorderSideProps inside, TQXRTFSide side) {
        const TOOXMLBorderSideProps onto = QXOOXML_BorderSideProps(side == rtf_side_Left ? 0
                : side == rtf_side_Right                                                 ? 1
                : side == rtf_side_Top                                                   ? 2
                                                                                         : 3);
        TOOXMLBorderProps mapped;
        if (borderProps.Has(inside.Type))
            mapped.Include(onto.Type);
        if (borderProps.Has(inside.Width))
            mapped.Include(onto.Width);
        if (borderProps.Has(inside.Color))
            mapped.Include(onto.Color);
        if (borderProps.Has(inside.Spacing))
            mapped.Include(onto.Spacing);
        if (!mapped.IsEmpty())
            AssignSelectedSide(&from, border.GetSides(side), onto, mapped);
    };
    if (!firstRow)
        applyInside(rowProps.FInternalHBorder, insideH, rtf_side_Top);
    if (!lastRow)
        applyInside(rowProps.FInternalHBorder, insideH, rtf_side_Bottom);
    if (!firstColumn)
        applyInside(rowProps.FInternalVBorder, insideV, rtf_side_Left);
    if (!lastColumn)
        applyInside(rowProps.FInternalVBorder, insideV, rtf_side_Right);
    const auto applyOuter = [&](int members, TQXRTFSide side) {
        const TOOXMLBorderSideProps sideMembers = QXOOXML_BorderSideProps(members);
        if (AnyOf(borderProps, sideMembers))
            AssignSelectedSide(rowProps.Border().FindSide(side), border.GetSides(side), sideMembers, borderProps);
    };
    if (firstColumn)
        applyOuter(0, rtf_side_Left);
    if (lastColumn)
        applyOuter(1, rtf_side_Right);
    if (firstRow)
        applyOuter(2, rtf_side_Top);
    if (lastRow)
        applyOuter(3, rtf_side_Bottom);
}

} // namespace folian
