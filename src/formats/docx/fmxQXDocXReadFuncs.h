#pragma once

// Stateless readers of WordprocessingML values: one element or attribute in, one value of the reading
// property records out. The property sets record which properties an element specified, so that styles,
// table style parts and direct formatting can be merged by copying only what each one gave.
//
// Units as stored: twips for indents, spacing, tab positions, widths and margins; half-points for font
// sizes; EMU for border widths (12700 to the point) and twips for border spacing. Colours are ARGB,
// 0 being none. An attribute that is present but empty counts as absent.
//
//     fmxQXDocXReadFuncs.Values.cpp    on/off, integers, colours, shading, highlight, names of kinds
//     fmxQXDocXReadFuncs.Paras.cpp     spacing, indents, tabs, borders, underline, character border
//     fmxQXDocXReadFuncs.Tables.cpp    widths, cell margins, table look, conditional parts
//     fmxQXDocXReadFuncs.Lists.cpp     list level texts, indents, fonts and number formats
//     fmxQXDocXReadFuncs.Shapes.cpp    text box size, position, border and fill from VML and DrawingML

#include "formats/docx/fmxQXXmlDoc.h"
#include "formats/rtf/fmxQXRTF.WordReader.h"

#include <optional>
#include <string_view>

namespace folian {

// Property sets

/// Paragraph properties: one member per element of "w:pPr", then the single values of compound ones.
FW_ENUM(TOOXMLParaProp, std::uint8_t, rppBidi, rppInd, rppJc, rppKeepLines, rppKeepNext, rppNumPr, rppOutlineLvl,
    rppPageBreakBefore, rppPBdr, rppShd, rppSpacing, rppTabs, rppWidowControl, rppWordWrap, rppIndLeft, rppIndRight,
    rppIndFirstLine, rppSpBefore, rppSpAfter, rppSpLine, rppListLevel, rppListOverrideIndex)
using TOOXMLParaProps = fw::Set<TOOXMLParaProp>;
/// Run properties, likewise for "w:rPr".
FW_ENUM(TOOXMLTextProp, std::uint8_t, rtpB, rtpBCs, rtpBdr, rtpCaps, rtpColor, rtpCs, rtpHighlight, rtpI, rtpICs,
    rtpLang, rtpPosition, rtpRFonts, rtpRtl, rtpShd, rtpSpacing, rtpStrike, rtpSz, rtpSzCs, rtpU, rtpVanish,
    rtpVertAlign, rtpW, rtpUType, rtpUColor, rtpBdrType, rtpBdrWidth, rtpBdrColor, rtpBdrSpacing, rtpRFonts_ASCII,
    rtpRFonts_HANSI, rtpRFonts_EastAsia, rtpRFonts_CS)
using TOOXMLTextProps = fw::Set<TOOXMLTextProp>;
/// Cell properties ("w:tcPr").
FW_ENUM(TOOXMLCellProp, std::uint8_t, rcpGridSpan, rcpHMerge, rcpShd, rcpTCBorders, rcpTCW, rcpTextDirection, rcpVAlign,
    rcpVMerge)
using TOOXMLCellProps = fw::Set<TOOXMLCellProp>;
/// Row properties ("w:trPr").
FW_ENUM(TOOXMLRowProp, std::uint8_t, rrcpCantSplit, rrcpGridAfter, rrcpGridBefore, rrcpJc, rrcpTblCellSpacing,
    rrcpTblHeader, rrcpTRHeight, rrcpWAfter, rrcpWBefore, rrcpHRule)
using TOOXMLRowProps = fw::Set<TOOXMLRowProp>;
/// Table properties ("w:tblPr").
FW_ENUM(TOOXMLTableProp, std::uint8_t, rtbpJc, rtbpShd, rtbpTblBorders, rtbpTblCellMar, rtbpTblCellSpacing, rtbpTblInd,
    rtbptblLayout, rtbptblLook, rtbpTblStyleColBandSize, rtbpTblStyleRowBandSize, rtbpTblW, rtbpTblCellMarL,
    rtbpTblCellMarT, rtbpTblCellMarR, rtbpTblCellMarB)
using TOOXMLTableProps = fw::Set<TOOXMLTableProp>;
/// Border values of the sides left, right, top, bottom, inside horizontal and inside vertical.
FW_ENUM(TOOXMLBorderProp, std::uint8_t, rbpBdrLType, rbpBdrLWidth, rbpBdrLColor, rbpBdrLSpacing, rbpBdrRType,
    rbpBdrRWidth, rbpBdrRColor, rbpBdrRSpacing, rbpBdrTType, rbpBdrTWidth, rbpBdrTColor, rbpBdrTSpacing, rbpBdrBType,
    rbpBdrBWidth, rbpBdrBColor, rbpBdrBSpacing, rbpBdrHType, rbpBdrHWidth, rbpBdrHColor, rbpBdrHSpacing, rbpBdrVType,
    rbpBdrVWidth, rbpBdrVColor, rbpBdrVSpacing)
using TOOXMLBorderProps = fw::Set<TOOXMLBorderProp>;
/// The elements of a list level.
FW_ENUM(TOOXMLListLevelProp, std::uint8_t, rllpIsLgl, rllpLvlJc, rllpLvlPicBulletId, rllpLvlRestart, rllpLvlText,
    rllpNumFmt, rllpPPr, rllpRPr, rllpStart, rllpSuff)
/// The conditional formats that a table asks for ("w:tblLook").
FW_ENUM(TQXOOXMLTableLook, std::uint8_t, qxooxmltlFirstRow, qxooxmltlLastRow, qxooxmltlFirstColumn, qxooxmltlLastColumn,
    qxooxmltlHBand, qxooxmltlVBand)
using TQXOOXMLTableLooks = fw::Set<TQXOOXMLTableLook>;

/// The four border values of one side, in the order of `TOOXMLBorderProp`.
struct TOOXMLBorderSideProps {
    TOOXMLBorderProp Type;
    TOOXMLBorderProp Width;
    TOOXMLBorderProp Color;
    TOOXMLBorderProp Spacing;
};
/// The members of a side: 0 left, 1 right, 2 top, 3 bottom, 4 inside horizontal, 5 inside vertical.
TOOXMLBorderSideProps QXOOXML_BorderSideProps(int side);

// Element names

/// The property that the element names ("w:" and an entry of the element tables), if any.
std::optional<TOOXMLParaProp> GetParaProperty(std::string_view nodeName);
std::optional<TOOXMLTextProp> GetTextProperty(std::string_view nodeName);
std::optional<TOOXMLCellProp> GetCellProperty(std::string_view nodeName);
std::optional<TOOXMLRowProp> GetRowProperty(std::string_view nodeName);
std::optional<TOOXMLTableProp> GetTableProperty(std::string_view nodeName);
std::optional<TOOXMLListLevelProp> GetListLevelProperty(std::string_view nodeName);

// Values (fmxQXDocXReadFuncs.Values.cpp)

/// An on/off value: off for "0", "false" and "off"; on for any other text and when absent.
bool QXOOXML_IsOn(std::string_view value);
/// The "w:val" of the named child; empty when the child is absent.
TQXUnicodeString QXOOXML_GetAttrNodeValue(
    const TQXXMLNode& node, std::string_view childName, std::string_view namespaceURI = QXOOXML_NS_W);
/// False when the child is absent, else its "w:val" as an on/off value.
bool QXOOXML_GetAttrNodeBoolValue(
    const TQXXMLNode& node, std::string_view childName, std::string_view namespaceURI = QXOOXML_NS_W);
TQXUnicodeString QXOOXML_GetNodeValue(const TQXXMLNode& node);
/// "w:val" as an integer (decimal, or hexadecimal after "$"); `fallback` when absent or not a number.
int QXOOXML_GetNodeIntValue(const TQXXMLNode& node, int fallback);
int QXOOXML_GetNodeIntValueEx(const TQXXMLNode& node, std::string_view attrName, int fallback);
/// The attribute as an on/off value (on when absent).
bool QXOOXML_GetNodeBoolValue(const TQXXMLNode& node, std::string_view attrName = "w:val");
/// Six hexadecimal digits RRGGBB as an opaque colour; "auto" and anything else give `fallback`.
fw::TAlphaColor QX_OOXMLColorToColor(fw::UnicodeView text, fw::TAlphaColor fallback);
fw::TAlphaColor QXOOXML_DoGetNodeColor(const TQXXMLNode& node, fw::TAlphaColor fallback, std::string_view attrName);
/// The colour attribute, replaced by the theme colour when that names one of the map, darkened by the
/// shade or else lightened by the tint.
fw::TAlphaColor QXOOXML_GetNodeColor(const TQXXMLNode& node, fw::TAlphaColor fallback, const TQXStringList& colorScheme,
    std::string_view colorAttr = "w:color", std::string_view themeColorAttr = "w:themeColor",
    std::string_view themeShadeAttr = "w:themeShade", std::string_view themeTintAttr = "w:themeTint");
/// The colour of a "w:shd": nil, solid, a percentage pattern blended over the fill (white when the fill
/// is automatic), or the fill.
fw::TAlphaColor QXOOXML_GetNodeShadeColor(const TQXXMLNode& node, const TQXStringList& colorScheme);
/// The background of a highlight name; 0 for none and unknown names.
fw::TAlphaColor QXOOXML_GetHighlightColor(fw::UnicodeView text);
TQXRTFSScriptType QXOOXML_GetNodeSScriptType(const TQXXMLNode& node);
TQXRTFVAlign QXOOXML_GetNodeCellVAlign(const TQXXMLNode& node);
TQXRTFParaWidowOrphanControl QXOOXML_GetWidowOrphanControl(const TQXXMLNode& node);
/// The first non-empty of "w:ascii", "w:hAnsi" and "w:cs".
TQXUnicodeString QXOOXML_GetNodeFontName(const TQXXMLNode& node);
/// False for "none", leaving `type`; decimal for unknown names.
bool QXOOXML_GetPageNumFormat(fw::UnicodeView text, TQXRTFPageNumberType& type);
TQXRTFHeaderFooterType QXOOXML_GetHFType(fw::UnicodeView text, bool isHeader);
/// The text before the first blank.
TQXUnicodeString QXOOXML_GetStringBeforeSpace(fw::UnicodeView text);
TQXRTFAlignment GetParaAlignment(fw::UnicodeView text);
bool GetExactHeight(fw::UnicodeView text);
TQXUnicodeString RemoveLeadingSlash(fw::UnicodeView text);

// Paragraph and run values (fmxQXDocXReadFuncs.Paras.cpp)

/// "w:spacing" of a paragraph. The line spacing changes only when "w:line" or "w:lineRule" is given.
void QXOOXML_GetNodeSpacing(const TQXXMLNode& node, int& spaceBefore, int& spaceAfter, int& lineSpacing, bool& multiple,
    TOOXMLParaProps& props);
void QXOOXML_GetNodeIndents(
    const TQXXMLNode& node, int& leftIndent, int& rightIndent, int& firstIndent, TOOXMLParaProps& props);
/// Adds or updates the stops of "w:tabs", found by position.
void QXOOXML_GetNodeTabs(const TQXXMLNode& node, TQXRTFTabList& tabs);
/// The sides of a border element; the inside ones only where a side is given for them.
void QXOOXML_GetNodeBorder(const TQXXMLNode& node, TQXRTFParaBorder& border, TQXRTFBorderSide* insideH,
    TQXRTFBorderSide* insideV, const TQXStringList& colorScheme, TOOXMLBorderProps& props);
void QXOOXML_GetNodeUnderline(const TQXXMLNode& node, bool& underline, fw::TAlphaColor& underlineColor,
    TQXRTFUnderlineType& underlineType, fw::TAlphaColor defaultColor, const TQXStringList& colorScheme,
    TOOXMLTextProps& props);
void QXOOXML_GetNodeCharBorder(const TQXXMLNode& node, TQXRTFBorderType& borderType, fw::TAlphaColor& color,
    int& widthEMU, int& spacingTw, const TQXStringList& colorScheme, TOOXMLTextProps& props);

// Table values (fmxQXDocXReadFuncs.Tables.cpp)

/// Twips, or minus fiftieths of a percent for "pct" where percentages are allowed (else 0); 0 for "nil".
int QXOOXML_GetNodeCellWidth(const TQXXMLNode& node, bool percentAllowed);
/// Whether a size is given, and its twips (0 for a percentage).
bool QXOOXML_GetNodeSize(const TQXXMLNode& node, int& value);
void QXOOXML_GetNodeCellMargins(const TQXXMLNode& node, TQXRTFRowProperties& rowProps, TOOXMLTableProps& props);
/// From the separate attributes where any is given, else from the "w:val" mask; absent is off.
TQXOOXMLTableLooks QXOOXML_GetTableLook(const TQXXMLNode& node);
bool QXOOXML_GetTableAutoFit(const TQXXMLNode& node);
/// The conditional part that "w:type" names, if any.
bool QXOOXML_GetTableStyleOverrideType(const TQXXMLNode& node, TQXRTFTableStyleOverrideType& type);
/// The parts that a "w:cnfStyle" names (empty for an empty node): the attributes set to on, else the
/// "w:val" digits.
TQXRTFTableStyleOverrideTypes QXOOXML_GetTableStyleOverrideTypes(const TQXXMLNode& node);

// List levels (fmxQXDocXReadFuncs.Lists.cpp)

TQXRTFLevelFollow97 QXOOXML_GetListLevelFollow(fw::UnicodeView text);
/// "%1" to "%9" become the characters 0 to 8, and the length goes in front.
TQXUnicodeString QXOOXML_DecodeListText(fw::UnicodeView text);
void QXOOXML_GetListIndents(
    const TQXXMLNode& node, int& leftIndent, int& firstIndent, int& tabPos, TQXRTFMarkerProps97& props);
void QXOOXML_GetListFont(
    const TQXXMLNode& node, TQXRTFListLevel97& level, const TQXStringList& colorScheme, TQXRTFMarkerProps& props);
/// False for "none", leaving `type`.
bool QXOOXML_GetListNumFormat(fw::UnicodeView text, TQXRTFParaListType& type);

// Shapes and drawings (fmxQXDocXReadFuncs.Shapes.cpp)

void QXOOXML_GetBoxHPosProperties_Shape(const TQXStringList& declarations, TQXRTFTextBox& textBox);
void QXOOXML_GetBoxVPosProperties_Shape(const TQXStringList& declarations, TQXRTFTextBox& textBox);
void QXOOXML_GetBoxSizeProperties_Shape(const TQXStringList& declarations, TQXRTFTextBox& textBox);
TQXTextLayout QXOOXML_GetVAlign_Shape(fw::UnicodeView text);
TQXRTFBoxBorderType QXOOXML_GetBoxBorderType_Shape(fw::UnicodeView text);
void QXOOXML_GetBoxHPosProperties_Drawing(const TQXXMLNode& node, TQXRTFTextBox& textBox);
void QXOOXML_GetBoxVPosProperties_Drawing(const TQXXMLNode& node, TQXRTFTextBox& textBox);
void QXOOXML_GetBoxSizeProperties_Drawing(const TQXXMLNode& node, TQXRTFTextBox& textBox);
void QXOOXML_GetBoxShapeProperties_Drawing(
    const TQXXMLNode& node, TQXRTFTextBox& textBox, const TQXStringList& colorScheme);
void QXOOXML_GetBoxBodyProperties_Drawing(const TQXXMLNode& node, TQXRTFTextBox& textBox);
/// The colour of a system colour name; `fallback` for a name the table lacks.
fw::TAlphaColor QXOOXML_GetSysColor(fw::UnicodeView name, fw::TAlphaColor fallback);

} // namespace folian
