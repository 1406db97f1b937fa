#pragma once

// The keyword table of the RTF reader: every control word and control symbol it knows, with what the
// reader does with it. The table is static and ordered by keyword (byte order, case-sensitive); keywords
// are looked up by exact match.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEnum.h"

#include <cstdint>
#include <span>

namespace folian {

/// What a keyword does: output a character, output a special Unicode character, enter a destination,
/// change a property, or run a special handler.
FW_ENUM(TQXRTFKeywordType, std::uint8_t, rtf_kwd_Char, rtf_kwd_WideChar, rtf_kwd_Dest, rtf_kwd_Prop, rtf_kwd_Spec)

/// Which properties a property keyword changes. In document text a keyword that changes character
/// properties first delivers the pending text.
FW_ENUM(TQXRTFKeywordAffect, std::uint8_t, rtf_af_None, rtf_af_CharProp, rtf_af_ParaProp, rtf_af_BothProp)

/// The destinations that keywords enter.
FW_ENUM(TRTFIDEST, std::uint8_t, idestNormal, idestShpPict, idestNonShpPict, idestPict, idestSkip, idestFontTable,
    idestStyleSheet, idestColorTable, idestStyleSheetParaStyle, idestStyleSheetCharStyle, idestStyleSheetSectStyle,
    idestStyleSheetTableStyle, idestBmkStart, idestInfo, idestAuthor, idestTitle, idestDocComm, idestField,
    idestFldInst, idestFldRslt, idestNestedTableProps, idestHeader, idestFooter, idestHeaderL, idestFooterL,
    idestHeaderR, idestFooterR, idestHeaderF, idestFooterF, idestNote, idestPNTextAfter, idestPNTextBefore, idestPN,
    idestPNSecLvl, idestListTable, idestList, idestListName, idestListLevel, idestLevelText, idestLevelNumbers,
    idestLOTable, idestLO, idestLOLevel, idestObject, idestObjData, idestObjResult, idestUpr, idestUd, idestHTMLTag)

/// The special handlers: binary data, a hexadecimal escape, a skippable destination.
FW_ENUM(TRTFIPFN, std::uint8_t, ipfnBin, ipfnHex, ipfnSkipDest)

/// The properties that keywords change.
FW_ENUM(TRTFIPROP, std::uint8_t, ipropProtect, ipropBold, ipropItalic, ipropStrike, ipropUnderline, ipropUnderlineType,
    ipropUnderlineColor, ipropTextBiDi, ipropCharScaleX, ipropCharSpacing, ipropSScript, ipropVShiftUp, ipropVShiftDown,
    ipropAllCaps, ipropFontSize, ipropTextColor, ipropTextBackColor, ipropHighlight, ipropLanguage, ipropDefLanguage,
    ipropSL, ipropSLMult, ipropPageBreakBefore, ipropLeftInd, ipropRightInd, ipropFirstInd, ipropCols, ipropPgnX,
    ipropPgnY, ipropHeaderY, ipropFooterY, ipropDefWidowOrphanControl, ipropTitlePg, ipropXaPage, ipropYaPage,
    ipropXaLeft, ipropXaRight, ipropYaTop, ipropYaBottom, ipropPgnStart, ipropSbk, ipropPgnFormat, ipropFacingp,
    ipropMirrorMargins, ipropLandscape, ipropViewScale, ipropViewZoomKind, ipropJust, ipropParaBiDi, ipropParD,
    ipropPlain, ipropSectd, ipropF, ipropAF, ipropDefF, ipropSpaceBefore, ipropSpaceAfter, ipropCharBorderSide,
    ipropParaBorderType, ipropParaBorderSide, ipropParaBorderWidth, ipropParaBorderColor, ipropParaBorderSpace,
    ipropParaColor, ipropParaFColor, ipropParaShading, ipropOutLineLevel, ipropAnsiCodePage, ipropU, ipropUC, ipropPage,
    ipropSpltPgPar, ipropHidden, ipropKeepLinesTogether, ipropKeepWithNext, ipropParaWidowOrphanControl, ipropTX,
    ipropTabAlign, ipropTabLeader, ipropListTab, ipropRed, ipropGreen, ipropBlue, ipropFontFamily, ipropFCharset,
    ipropS, ipropCS, ipropTS, ipropDS, ipropSBasedOn, ipropSLink, ipropSNext, ipropAdditive, ipropSHidden,
    ipropSQuickAccess, ipropPicW, ipropPicH, ipropPicScaleX, ipropPicScaleY, ipropPicWGoal, ipropPicHGoal,
    ipropWBMWidthBytes, ipropWBMBitsPixel, ipropWBMPlanes, ipropPictureType, ipropMetafile, ipropPicBmp, ipropObjType,
    ipropObjWidth, ipropObjHeight, ipropPNLevel, ipropPNHanging, ipropPNType, ipropPNBold, ipropPNItalic,
    ipropPNUnderline, ipropPNStrike, ipropPNColor, ipropPNF, ipropPNFontSize, ipropPNIndent, ipropPNSp, ipropPNAlign,
    ipropPNStart, ipropPNSecLvl, ipropListId, ipropListTemplateId, ipropListSimple, ipropListName, ipropLevelStartAt,
    ipropLevelNumberType, ipropLevelJustify, ipropLevelOld, ipropLevelIndent, ipropLevelSpace, ipropLevelFollow,
    ipropLevelLegal, ipropLevelNoRestart, ipropLOCount, ipropLONumber, ipropLOStart, ipropLevel, ipropLOFormat,
    ipropThisIsEndnote, ipropNoteCharacter, ipropFootNoteRestart, ipropFootnoteNumbering, ipropEndnoteNumbering,
    ipropRowEnd, ipropCellEnd, ipropInTbl, ipropItap, ipropLastRow, ipropTRowD, ipropRowAlign, ipropTRGapH, ipropTRLeft,
    ipropTRRowHeight, ipropTRHeader, ipropTRPaddL, ipropTRPaddR, ipropTRPaddT, ipropTRPaddB, ipropTRPaddFL,
    ipropTRPaddFR, ipropTRPaddFT, ipropTRPaddFB, ipropTRSpdL, ipropTRSpdR, ipropTRSpdT, ipropTRSpdB, ipropTRSpdFL,
    ipropTRSpdFR, ipropTRSpdFT, ipropTRSpdFB, ipropTRwWidth, ipropTRftsWidth, ipropTRKeepTogether, ipropTRAutoFit,
    ipropCLVMerge, ipropCLHMerge, ipropCLTextFlow, ipropCLwWidth, ipropCLftsWidth, ipropCLColor, ipropCLFColor,
    ipropCLShading, ipropCLVertAl, ipropCellX, ipropTRBorderSide, ipropBorderSideUnknown, ipropCLBorderSide,
    ipropNoTableEv, ipropNoResetLev, ipropQXCellBestWidth, ipropQXCellBestHeight, ipropQXTableBestWidth,
    ipropQXCellBestWidthTw, ipropQXCellBestHeightTw, ipropQXTableBestWidthTw, ipropFromHTML, ipropFromText,
    ipropHTML_RTF, ipropObjAttph, ipropMax)

/// One entry of the keyword table.
struct TQXRTFsymbol {
    TQXAnsiString Keyword; ///< Without the backslash; one character for a control symbol.
    /// The parameter when the document gives none (or always, with `UseDef`); for a special character
    /// its UTF-16 code.
    std::int64_t DefValue = 0;
    bool UseDef = false;
    TQXRTFKeywordType Kwd = rtf_kwd_Prop;
    /// By kind: the character code; the Windows-1252 substitute of a special character (0 for none); a
    /// `TRTFIDEST`; a `TRTFIPROP`; a `TRTFIPFN`.
    int Idx = 0;
    TQXRTFKeywordAffect AffectTo = rtf_af_None;
};
using PQXRTFsymbol = const TQXRTFsymbol*;

// The table (fmxQXRTF.Keywords.cpp)

/// The keyword table, in keyword order.
std::span<const TQXRTFsymbol> QXRTFKeywordTable();
/// The index of the keyword's entry, or -1.
int QXRTFFindKeyword(fw::ByteView keyword);

} // namespace folian
