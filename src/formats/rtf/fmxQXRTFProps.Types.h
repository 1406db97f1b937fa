/*
 * Supplies the vocabulary of the property model: byte-sized enumerations, sets over some of them
 * and a few constants, with no functions or state. The property classes take their defaults from
 * these members and use them without qualification, so a new member's name must differ from those
 * of the other enumerations in the namespace; the prefixes help with that. Inserting a member in
 * the middle renumbers those after it. The sets over marker properties record what a document gave
 * explicitly, which tells a given value from a default that happens to be equal.
 */
#pragma once

// Enumerations of the RTF property model, which the RTF and DOCX readers fill and the importer reads.
// The member order is the numeric value that files and keyword tables use.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwSet.h"
#include "framework/drawing/fwFont.h"
#include "framework/drawing/fwGeometry.h"

#include <cstdint>

namespace folian {

// Reading state of the RTF reader

/// What the current group collects.
FW_ENUM(TRTFrds, std::uint8_t, rdsNorm, rdsSkip, rdsFontTable, rdsStyleSheet, rdsColorTable, rdsStyleSheetEntry,
    rdsPict, rdsShpPict, rdsObject, rdsObjData, rdsBmkStart, rdsInfo, rdsAuthor, rdsTitle, rdsDocComm, rdsField,
    rdsFldInst, rdsFldTextFromResult, rdsPN, rdsPNTextAfter, rdsPNTextBefore, rdsPNSecLvl, rdsListTable, rdsList,
    rdsListLevel, rdsListName, rdsListLevelText, rdsListLevelNumbers, rdsLOTable, rdsLO, rdsLOLevel, rdsLOListLevel,
    rdsLOListLevelText, rdsLOListLevelNumbers, rdsUpr, rdsHTMLTag)

/// How the next input bytes are taken: ordinary, binary data, or the digits of a hexadecimal escape.
FW_ENUM(TRTFris, std::uint8_t, risNorm, risBin, risHex)

// Text, paragraphs and sections

FW_ENUM(TQXRTFAlignment, std::uint8_t, rtf_al_Left, rtf_al_Right, rtf_al_Center, rtf_al_Justify, rtf_al_Distribute)
FW_ENUM(TQXRTFBiDiMode, std::uint8_t, rtf_bidi_Unspecified, rtf_bidi_LTR, rtf_bidi_RTL)
FW_ENUM(TQXRTFSScriptType, std::uint8_t, rtf_ss_Normal, rtf_ss_Subscript, rtf_ss_Superscript)
FW_ENUM(TQXRTFFontStyleEx, std::uint8_t, rtf_fs_AllCaps)
using TQXRTFFontStylesEx = fw::Set<TQXRTFFontStyleEx>;
// No member stands for "not underlined". Character properties start with `rtf_qxut_Normal`, so
// this value alone does not show that a run has an underline. From `rtf_qxut_Dotted` (3) on, each
// pattern is followed directly by its thick form: dotted is 3 and thick dotted 4, dashed is 5 and
// thick dashed 6.
FW_ENUM(TQXRTFUnderlineType, std::uint8_t, rtf_qxut_Normal, rtf_qxut_Thick, rtf_qxut_Double, rtf_qxut_Dotted,
    rtf_qxut_ThickDotted, rtf_qxut_Dashed, rtf_qxut_ThickDashed, rtf_qxut_LongDashed, rtf_qxut_ThickLongDashed,
    rtf_qxut_DashDotted, rtf_qxut_ThickDashDotted, rtf_qxut_DashDotDotted, rtf_qxut_ThickDashDotDotted)
FW_ENUM(TQXRTFBorderType, std::uint8_t, rtf_brdr_None, rtf_brdr_SingleThickness, rtf_brdr_DoubleThickness,
    rtf_brdr_Shadow, rtf_brdr_Double, rtf_brdr_Dot, rtf_brdr_Dash, rtf_brdr_Hairline, rtf_brdr_DashSmall,
    rtf_brdr_DotDash, rtf_brdr_DotDotDash, rtf_brdr_Triple, rtf_brdr_ThickThinSmall, rtf_brdr_ThinThickSmall,
    rtf_brdr_ThinThickThinSmall, rtf_brdr_ThickThinMed, rtf_brdr_ThinThickMed, rtf_brdr_ThinThickThinMed,
    rtf_brdr_ThickThinLarge, rtf_brdr_ThinThickLarge, rtf_brdr_ThinThickThinLarge, rtf_brdr_Wavy, rtf_brdr_DoubleWavy,
    rtf_brdr_Striped, rtf_brdr_Emboss, rtf_brdr_Engrave, rtf_brdr_Inset, rtf_brdr_Outset)
/// A side of a border; `rtf_side_All` names no single side.
FW_ENUM(TQXRTFSideEx, std::uint8_t, rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom, rtf_side_All)
/// The four real sides (`rtf_side_Left` to `rtf_side_Bottom`).
using TQXRTFSide = TQXRTFSideEx;
// Sizes the arrays that borders and rows index directly by side: left is 0, top 1, right 2 and
// bottom 3. `rtf_side_All` has the value 4, one past the last element, and the compiler accepts it
// as a `TQXRTFSide` because that is only an alias. Code that holds a side which may be
// `rtf_side_All`, such as the current border side of a paragraph, must test for it before
// indexing.
inline constexpr int QXRTFSideCount = 4;
// Three states, so that a paragraph that said nothing (`rtf_woc_Default`, the initial value) stays
// distinct from one that switched the control off. A bool would lose that difference.
FW_ENUM(TQXRTFParaWidowOrphanControl, std::uint8_t, rtf_woc_Default, rtf_woc_On, rtf_woc_Off)
FW_ENUM(TQXRTFTabAlign, std::uint8_t, rtf_tab_Left, rtf_tab_Right, rtf_tab_Center, rtf_tab_Decimal)
FW_ENUM(TQXRTFTabLeader, std::uint8_t, rtf_tl_None, rtf_tl_Dot, rtf_tl_MiddleDot, rtf_tl_Hyphen, rtf_tl_Underline,
    rtf_tl_EqualSign)
FW_ENUM(TQXRTFParaListType, std::uint8_t, rtf_pn_Default, rtf_pn_Decimal, rtf_pn_DecimalLeadingZero, rtf_pn_LowerLetter,
    rtf_pn_UpperLetter, rtf_pn_LowerRoman, rtf_pn_UpperRoman, rtf_pn_Bullet)
/// Which marker properties a document gave explicitly.
FW_ENUM(TQXRTFMarkerProp, std::uint8_t, rtfmp_ListType, rtfmp_Alignment, rtfmp_Indent, rtfmp_Space, rtfmp_Start,
    rtfmp_FontIndex, rtfmp_Size, rtfmp_Color, rtfmp_Bold, rtfmp_Italic, rtfmp_Underline, rtfmp_StrikeOut)
using TQXRTFMarkerProps = fw::Set<TQXRTFMarkerProp>;
// The default of a section is `rtf_sbk_Page`, the last member with the value 4, and not the member
// with the value 0. Zeroed memory would therefore mean `rtf_sbk_None`, so section properties must
// get their defaults from their initialisers or from `Reset`. The page number type below is
// similar: sections start with `rtf_pntDecimal` (1), not with `rtf_pntDefault` (0).
FW_ENUM(TQXRTFSectionBreakType, std::uint8_t, rtf_sbk_None, rtf_sbk_Column, rtf_sbk_Even, rtf_sbk_Odd, rtf_sbk_Page)
FW_ENUM(TQXRTFPageNumberType, std::uint8_t, rtf_pntDefault, rtf_pntDecimal, rtf_pntDecimalDash, rtf_pntLowerAlpha,
    rtf_pntUpperAlpha, rtf_pntLowerRoman, rtf_pntUpperRoman)
FW_ENUM(TQXRTFZoomKind, std::uint8_t, rtf_zk_None, rtf_zk_FullPage, rtf_zk_BestFit)
FW_ENUM(TQXRTFSeqType, std::uint8_t, rtf_seqDecimal, rtf_seqLowerAlpha, rtf_seqUpperAlpha, rtf_seqLowerRoman,
    rtf_seqUpperRoman)
FW_ENUM(TQXRTFStyleSheetType, std::uint8_t, rtf_sst_Char, rtf_sst_Par, rtf_sst_Sect, rtf_sst_Table)
FW_ENUM(TQXRTFFontFamily, std::uint8_t, rtf_ff_Default, rtf_ff_Roman, rtf_ff_Swiss, rtf_ff_Modern, rtf_ff_Script,
    rtf_ff_Decorative, rtf_ff_Symbol, rtf_ff_BiDi)
/// Which border the border keywords describe.
FW_ENUM(TQXRTFCurrentBorderType, std::uint8_t, rtf_bt_Char, rtf_bt_Para, rtf_bt_Row, rtf_bt_Cell, rtf_bt_Other)

// Tables, lists, pictures and boxes

FW_ENUM(TQXRTFCellMerge, std::uint8_t, rtf_cm_None, rtf_cm_First, rtf_cm_Merged)
FW_ENUM(TQXRTFCellTextFlow, std::uint8_t, rtf_ctf_Normal, rtf_ctf_TopDown, rtf_ctf_BottomUp)
FW_ENUM(TQXRTFVAlign, std::uint8_t, rtf_val_Top, rtf_val_Bottom, rtf_val_Center)
FW_ENUM(TQXRTFTableStyleOverrideType, std::uint8_t, rtf_tsot_Band1Horz, rtf_tsot_Band1Vert, rtf_tsot_Band2Horz,
    rtf_tsot_Band2Vert, rtf_tsot_FirstCol, rtf_tsot_HeadingRow, rtf_tsot_LastCol, rtf_tsot_LastRow, rtf_tsot_neCell,
    rtf_tsot_nwCell, rtf_tsot_seCell, rtf_tsot_swCell, rtf_tsot_WholeTable)
using TQXRTFTableStyleOverrideTypes = fw::Set<TQXRTFTableStyleOverrideType>;
// What stands between a list marker and the text. The values are those of the RTF keyword
// "\levelfollow": 0 is a tab, 1 a space and 2 nothing. `rtf_lf_None` is thus not the zero value,
// and a zeroed field means a tab.
FW_ENUM(TQXRTFLevelFollow97, std::uint8_t, rtf_lf_Tab, rtf_lf_Space, rtf_lf_None)
/// Which properties of a Word 97 list level, beyond the common marker ones, a document gave explicitly.
FW_ENUM(TQXRTFMarkerProp97, std::uint8_t, rtfmp_OldStyle, rtfmp_Legal, rtfmp_NoRestart, rtfmp_Text, rtfmp_Numbers,
    rtfmp_Follow, rtfmp_LeftIndent, rtfmp_FirstIndent, rtfmp_TabPos, rtfmp_Graphic)
using TQXRTFMarkerProps97 = fw::Set<TQXRTFMarkerProp97>;
// There is no member for an unknown format, and 0 means EMF, so a variable of this type cannot
// show by itself that no format was given. The two bitmap kinds are separate because a
// device-independent bitmap brings a header with its size and colour format, while the bits of a
// device-dependent one can be read only with dimensions that come from elsewhere.
FW_ENUM(TQXRTFPictureType, std::uint8_t, rtf_pict_EMF, rtf_pict_PNG, rtf_pict_JPEG, rtf_pict_MacPict,
    rtf_pict_PmMetafile, rtf_pict_WMF, rtf_pict_DIB, rtf_pict_DDB)
FW_ENUM(TQXRTFPictureAlign, std::uint8_t, rtf_pa_Inline, rtf_pa_Left, rtf_pa_Right)
FW_ENUM(TQXRTFObjectType, std::uint8_t, rtf_obj_Emb, rtf_obj_Link, rtf_obj_AutLink, rtf_obj_Sub, rtf_obj_Pub,
    rtf_obj_ICEmb, rtf_obj_HTML, rtf_obj_OCX)
FW_ENUM(TQXRTFHorizontalAnchor, std::uint8_t, qxrtfhanCharacter, qxrtfhanPage, qxrtfhanMainTextArea, qxrtfhanLeftMargin,
    qxrtfhanRightMargin, qxrtfhanInnerMargin, qxrtfhanOuterMargin)
FW_ENUM(TQXRTFVerticalAnchor, std::uint8_t, qxrtfvanLine, qxrtfvanParagraph, qxrtfvanPage, qxrtfvanMainTextArea,
    qxrtfvanTopMargin, qxrtfvanBottomMargin)
FW_ENUM(TQXRTFFloatPositionKind, std::uint8_t, qxrtffpkAlignment, qxrtffpkAbsPosition, qxrtffpkPercentPosition)
FW_ENUM(TQXRTFFloatPositionInText, std::uint8_t, qxrtfpitAboveText, qxrtfpitBelowText)
FW_ENUM(TQXRTFFloatHorizontalAlignment, std::uint8_t, qxrtffphalLeft, qxrtffphalCenter, qxrtffphalRight)
FW_ENUM(TQXRTFFloatVerticalAlignment, std::uint8_t, qxrtffpvalTop, qxrtffpvalCenter, qxrtffpvalBottom)
FW_ENUM(TQXRTFBoxWidthType, std::uint8_t, qxrtfbwtAbsolute, qxrtfbwtRelPage, qxrtfbwtRelMainTextArea,
    qxrtfbwtRelLeftMargin, qxrtfbwtRelRightMargin, qxrtfbwtRelInnerMargin, qxrtfbwtRelOuterMargin)
FW_ENUM(TQXRTFBoxHeightType, std::uint8_t, qxrtfbhtAbsolute, qxrtfbhtRelPage, qxrtfbhtRelMainTextArea,
    qxrtfbhtRelTopMargin, qxrtfbhtRelBottomMargin, qxrtfbhtAuto)
FW_ENUM(TQXRTFBoxBorderType, std::uint8_t, qxrtfbbtNone, qxrtfbbtSingle, qxrtfbbtDouble, qxrtfbbtTriple,
    qxrtfbbtThickInside, qxrtfbbtThickOutside)

/// Opaque black: the default of text, border and pattern colours.
inline constexpr fw::TAlphaColor QXRTFBlack = 0xFF000000;
/// A list index that names nothing.
inline constexpr std::int64_t QXRTFNoIndex = -1;

} // namespace folian
