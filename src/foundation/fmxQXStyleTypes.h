#pragma once

// The vocabulary of styles that nearly every unit uses: formats, options and warnings of reading and
// writing, drawing states, colour modes, units, the kinds of paragraphs, lists, borders and backgrounds,
// the property identifiers of text and paragraph styles, the records passed to formatting and drawing, the
// event types of the style sheet and its process-wide switches.
//
// Ordinals are stored in component streams, native-format files and INI files, and sets as bit masks in
// member order (bit 0 for the first member): the order of the members is part of the file formats.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwSet.h"

#include <cstdint>
#include <string_view>

namespace fw {
class TControl;
struct TRectF;
} // namespace fw

namespace folian {

class TQXStyle;
class TQXFMXCanvas;
class TQXCPInfo;
class TFontInfo;
class TParaInfo;
class TQXListInfo;

// Reading, writing and formats

/// Target format of saving and copying.
FW_ENUM(TQXSaveFormat, std::uint8_t, qxsfText, qxsfHTML, qxsfRTF, qxsfQXF, qxsfDocX, qxsfMarkdown, qxsfXML)
/// Format of loaded content (format detection, field results).
FW_ENUM(TQXLoadFormat, std::uint8_t, qxlfText, qxlfHTML, qxlfRTF, qxlfQXF, qxlfDocX, qxlfMarkdown, qxlfURL, qxlfOther)
using TQXLoadFormats = fw::Set<TQXLoadFormat>;
/// Place in an RTF document where the host may write extra code.
FW_ENUM(TQXRTFSaveArea, std::uint8_t, qx_rtfs_TextStyle, qx_rtfs_ParaStyle, qx_rtfs_ListStyle, qx_rtfs_StyleTemplate,
    qx_rtfs_StyleTemplateText, qx_rtfs_CellProps, qx_rtfs_RowProps, qx_rtfs_Doc)
/// Place in a DOCX package where the host may write extra markup.
FW_ENUM(TQXDocXSaveArea, std::uint8_t, qx_docxs_TextStyle, qx_docxs_ParaStyle, qx_docxs_ListStyle,
    qx_docxs_StyleTemplate, qx_docxs_StyleTemplateText, qx_docxs_StyleTemplatePara, qx_docxs_CellProps,
    qx_docxs_RowProps, qx_docxs_TableProps, qx_docxs_SectProps, qx_docxs_Settings, qx_docxs_CoreProperties)
/// Place in an HTML document where the host may write extra markup.
FW_ENUM(TQXHTMLSaveArea, std::uint8_t, qx_thms_HtmlAttribute, qx_thms_Head, qx_thms_BodyAttribute, qx_thms_Body,
    qx_thms_End)
/// Unicode handling of text readers.
FW_ENUM(TQXReaderUnicode, std::uint8_t, qxruMixed, qxruNoUnicode, qxruOnlyUnicode)
/// How importers (RTF, DOCX, HTML) map formatting onto styles.
FW_ENUM(TQXReaderStyleMode, std::uint8_t, qxrsUseSpecified, qxrsUseClosest, qxrsAddIfNeeded)
/// How the native-format reader treats the styles stored in the file; the inserting modes merge with `qxs_merge_Map`
/// and `qxs_merge_SmartMerge`.
FW_ENUM(TQXFReaderStyleMode, std::uint8_t, qxf_sIgnore, qxf_sInsertMap, qxf_sInsertMerge)
/// Options of the native format QXF.
FW_ENUM(TQXFOption, std::uint8_t, qxfoSavePicturesBody, qxfoSaveControlsBody, qxfoIgnoreUnknownPicFmt,
    qxfoIgnoreUnknownCtrls, qxfoIgnoreUnknownCtrlProperties, qxfoConvUnknownStylesToZero, qxfoConvLargeImageIdxToZero,
    qxfoSaveBinary, qxfoUseStyleNames, qxfoSaveBack, qxfoLoadBack, qxfoSaveTextStyles, qxfoSaveParaStyles,
    qxfoSaveLayout, qxfoLoadLayout, qxfoSaveDocProperties, qxfoLoadDocProperties, qxfoCanChangeUnits,
    qxfoSaveStyleTemplatesOnlyNames, qxfoSaveDocObjects, qxfoLoadDocObjects, qxfoIgnoreGraphicClasses)
using TQXFOptions = fw::Set<TQXFOption>;
/// Non-fatal problems collected while reading QXF.
FW_ENUM(TQXFWarning, std::uint8_t, qxfwUnknownPicFmt, qxfwUnknownCtrls, qxfwConvUnknownStyles, qxfwConvLargeImageIdx,
    qxfwConvToUnicode, qxfwConvFromUnicode, qxfwInvalidPicture, qxfwUnknownStyleProperties, qxfwUnknownCtrlProperties,
    qxfwConvUnits)
using TQXFWarnings = fw::Set<TQXFWarning>;
/// Operations reported by progress events.
FW_ENUM(TQXLongOperation, std::uint8_t, qxloRTFRead, qxloRTFWrite, qxloQXFRead, qxloQXFWrite, qxloHTMLRead,
    qxloHTMLWrite, qxloTextRead, qxloTextWrite, qxloConvertImport, qxloConvertExport, qxloXMLRead, qxloXMLWrite,
    qxloDocXRead, qxloDocXWrite, qxloMarkdownRead, qxloMarkdownWrite, qxloOtherRead, qxloOtherWrite)
/// Stage of a long operation.
FW_ENUM(TQXProgressStage, std::uint8_t, qxpstgStarting, qxpstgRunning, qxpstgEnding)
/// Options of RTF writing.
FW_ENUM(TQXRTFOption, std::uint8_t, qxrtfSaveStyleSheet, qxrtfDuplicateUnicode, qxrtfSaveJpegAsJpeg, qxrtfSavePngAsPng,
    qxrtfSaveBitmapDefault, qxrtfSavePicturesBinary, qxrtfPNGInsteadOfBitmap, qxrtfSaveDocParameters,
    qxrtfSaveHeaderFooter)
using TQXRTFOptions = fw::Set<TQXRTFOption>;
/// Options of HTML saving.
FW_ENUM(TQXSaveOption, std::uint8_t, qxsoOverrideImages, qxsoFirstOnly, qxsoMiddleOnly, qxsoLastOnly, qxsoDefault0Style,
    qxsoNoHypertextImageBorders, qxsoImageSizes, qxsoForceNonTextCSS, qxsoUseCheckpointsNames, qxsoMarkersAsText,
    qxsoInlineCSS, qxsoNoDefCSSStyle, qxsoUseItemImageFileNames, qxsoXHTML, qxsoUTF8, qxsoHeaderFooter,
    qxsoInlineImages)
using TQXSaveOptions = fw::Set<TQXSaveOption>;
/// Encoding of written HTML and CSS.
FW_ENUM(TQXHTMLEncoding, std::uint8_t, qxhtmleUTF8, qxhtmleANSI)
FW_ENUM(TQXHTMLVersion, std::uint8_t, qxhtmlvHTML, qxhtmlvXHTML)
/// HTML with CSS or simplified.
FW_ENUM(TQXHTMLSavingType, std::uint8_t, qxhtmlstNormal, qxhtmlstSimplified)
/// Which part of an HTML document one call writes.
FW_ENUM(TQXHTMLSavingPart, std::uint8_t, qxhtmlspComplete, qxhtmlspFirst, qxhtmlspMiddle, qxhtmlspLast)
FW_ENUM(TQXHTMLSaveImageOption, std::uint8_t, qxhtmlsioInlineImages, qxhtmlsioUseItemImageFileNames,
    qxhtmlsioImageSizes, qxhtmlsioImageSizeAttributes, qxhtmlsioOverrideImages, qxhtmlsioSuppressLinkUnderline)
using TQXHTMLSaveImageOptions = fw::Set<TQXHTMLSaveImageOption>;
/// CSS as a style sheet or inline.
FW_ENUM(TQXCSSSavingType, std::uint8_t, qxcssstStyleSheet, qxcssstInline)
FW_ENUM(TQXHTMLCSSSaveOption, std::uint8_t, qxcsssoForceNonTextCSS, qxcsssoNoDefCSSStyle)
using TQXHTMLCSSSaveOptions = fw::Set<TQXHTMLCSSSaveOption>;
/// List markers as HTML lists or as text.
FW_ENUM(TQXHTMLListMarkerSavingType, std::uint8_t, qxhtmlmstNormal, qxhtmlmstAsText)
/// Options of the style sheet's CSS.
FW_ENUM(TQXSaveCSSOption, std::uint8_t, qxcssOnlyDifference, qxcssIgnoreLeftAlignment, qxcssNoDefCSSStyle,
    qxcssDefault0Style, qxcssMarkersAsText)
using TQXSaveCSSOptions = fw::Set<TQXSaveCSSOption>;
FW_ENUM(TQXXHTMLCheck, std::uint8_t, qxxhtmlcYes, qxxhtmlcNo, qxxhtmlcAuto)
/// Precision of written font sizes.
FW_ENUM(TQXFontSizePrecision, std::uint8_t, qxfpPoints, qxfpHalfPoints, qxfpMax)
FW_ENUM(TQXMarkdownSaveOption, std::uint8_t, qxmdsoUseSetextHeadings, qxmdsoCompact, qxmdsoListInBlockQuote,
    qxmdsoUseBR, qxmdsoOverrideImages, qxmdsoUseItemImageFileNames, qxmdsoInlineImages)
using TQXMarkdownSaveOptions = fw::Set<TQXMarkdownSaveOption>;
FW_ENUM(TQXMarkdownExtension, std::uint8_t, qxmdeTables, qxmdeFootnotes)
using TQXMarkdownExtensions = fw::Set<TQXMarkdownExtension>;
FW_ENUM(TQXMarkdownLoadOption, std::uint8_t, qxmdloBasePathLinks, qxmdloCollapseWhitespace,
    qxmdloCollapseWhitespaceInCodeSpans, qxmdloEnforceListLevels, qxmdloKeepLineBreaks)
using TQXMarkdownLoadOptions = fw::Set<TQXMarkdownLoadOption>;
/// Inline styles asked for by the Markdown reader.
FW_ENUM(TQXMarkdownTextStyle, std::uint8_t, qxmdtsEmphasis, qxmdtsStrongEmphasis, qxmdtsCode, qxmdtsLink)
using TQXMarkdownTextStyles = fw::Set<TQXMarkdownTextStyle>;
/// Alignment of a Markdown table column.
FW_ENUM(TQXMDAlignment, std::uint8_t, qxmdalDefault, qxmdalLeft, qxmdalRight, qxmdalCenter)
FW_ENUM(TQXMarkdownTableSyntax, std::uint8_t, qxmdtsStandard, qxmdtsAtlassian)
/// What an importer does with a field result.
FW_ENUM(TQXRTFFieldResultAction, std::uint8_t, qxrtffraInsert, qxrtffraCollectText)
/// Formatting of inserted content when style templates are used.
FW_ENUM(TQXStyleTemplateInsertMode, std::uint8_t, qxstimUseTargetFormatting, qxstimUseSourceFormatting,
    qxstimIgnoreSourceStyleTemplates)
/// Events about inserted controls.
FW_ENUM(TQXControlAction, std::uint8_t, qxcaAfterQXFLoad, qxcaDestroy, qxcaMoveToUndoList, qxcaMoveFromUndoList,
    qxcaDestroyInUndoList, qxcaBeforeQXFSave, qxcaAfterQXFSave)
/// Events about items.
FW_ENUM(
    TQXItemAction, std::uint8_t, qxiaInserting, qxiaInserted, qxiaTextModifying, qxiaDestroying, qxiaMovingToUndoList)
/// The viewer's events about which a page-layout host has the last word.
FW_ENUM(TQXHostEvent, std::uint8_t, qxheOnCopy, qxheOnReadHyperlink, qxheOnWriteHyperlink, qxheOnReadMergeField,
    qxheOnReadField)

// Drawing, colours and interaction

/// Colour mode of painting and printing.
FW_ENUM(TQXColorMode, std::uint8_t, qxcmColor, qxcmFMXThemeColor, qxcmPrinterColor, qxcmGrayScale, qxcmBlackAndWhite,
    qxcmBlackOnWhite)
/// Which colours a colour event applies.
FW_ENUM(TQXColoredPart, std::uint8_t, qxcpBack, qxcpText)
using TQXColoredParts = fw::Set<TQXColoredPart>;
/// How a text piece is drawn.
FW_ENUM(TQXTextDrawState, std::uint8_t, qxtsSelected, qxtsHover, qxtsItemStart, qxtsItemEnd, qxtsDrawItemStart,
    qxtsDrawItemEnd, qxtsControlFocused, qxtsSpecialCharacters, qxtstControlDisabled)
using TQXTextDrawStates = fw::Set<TQXTextDrawState>;
/// How an item is painted.
FW_ENUM(TQXItemDrawState, std::uint8_t, qxidsSelected, qxidsCurrent, qxidsHover, qxidsDrawPage, qxidsPrint,
    qxidsPreview, qxidsPreviewCorrection, qxidsControlFocused, qxidsControlDisabled, qxidsCanUseCustomPPI, qxidsRTL,
    qxidsShowSpecialCharacters, qxidsDrawInplaceOnMainCanvas, qxidsUseWordPainters, qxidsPrintSimulation)
using TQXItemDrawStates = fw::Set<TQXItemDrawState>;
/// A computed (soft) or an explicit page break.
FW_ENUM(TQXPageBreakType, std::uint8_t, qxpbSoftPageBreak, qxpbPageBreak)
/// Effects of hypertext under the mouse.
FW_ENUM(TQXHoverEffect, std::uint8_t, qxheUnderline)
using TQXHoverEffects = fw::Set<TQXHoverEffect>;
/// Special characters that can be shown.
FW_ENUM(TQXSpecialCharacter, std::uint8_t, qxscSpace, qxscNBSP, qxscTab, qxscParagraph, qxscSoftHyphen,
    qxscParagraphAttrs, qxscPlaceholders, qxcFloatingLines)
using TQXSpecialCharacters = fw::Set<TQXSpecialCharacter>;
/// Look of paragraph marks.
FW_ENUM(TQXParagraphMarks, std::uint8_t, qxpmStandard, qxpmArrows)
/// Unit by which a mouse selection grows.
FW_ENUM(TQXSelectionMode, std::uint8_t, qxsmChar, qxsmWord, qxsmParagraph)
/// Selection painted per item or per line.
FW_ENUM(TQXSelectionStyle, std::uint8_t, qxssItems, qxssLines)
/// How text backgrounds are painted.
FW_ENUM(TQXTextBackgroundKind, std::uint8_t, qxtbkSimple, qxtbkItems, qxtbkLines)
/// Shape of touch selection handles.
FW_ENUM(TQXSelectionHandleKind, std::uint8_t, qxshkWedge, qxshkCircle)
/// When fields are highlighted.
FW_ENUM(TQXFieldHighlightType, std::uint8_t, qxfhNever, qxfhCurrent, qxfhAlways)
/// How lines may break.
FW_ENUM(TQXLineWrapMode, std::uint8_t, qxWrapAnywhere, qxWrapSimple, qxWrapNormal)
/// An opacity from 0 (transparent) to 100,000 (opaque).
using TQXOpacity = std::int32_t;
/// A reference to a checkpoint of a document, or null for none.
using TCheckpointData = TQXCPInfo*;

// Backgrounds

/// Placement of an item's background picture.
FW_ENUM(TQXItemBackgroundStyle, std::uint8_t, qxbsColor, qxbsStretched, qxbsTiled, qxbsCentered, qxbsOther)
/// Size kind along one axis.
FW_ENUM(TQXBackgroundSize, std::uint8_t, qxbszAuto, qxbszContain, qxbszCover, qxbszValue)
FW_ENUM(TQXBackgroundRepeat, std::uint8_t, qxbrpRepeat, qxbrpNoRepeat, qxbrpSpace)
FW_ENUM(TQXBackgroundHorizontalAlignment, std::uint8_t, qxbhaLeft, qxbhaCenter, qxbhaRight)
FW_ENUM(TQXBackgroundVerticalAlignment, std::uint8_t, qxbvaTop, qxbvaCenter, qxbvaBottom)
/// The picture scrolls with the content or stays with the owner.
FW_ENUM(TQXBackgroundAttachment, std::uint8_t, qxbatContent, qxbatOwner)
using TQXDualLength = std::int32_t;
using TQXDualSignedLength = std::int32_t;
/// Whether a length is absolute or a percentage.
FW_ENUM(TQXDualSignedLengthKind, std::uint8_t, qxdslkAbsolute, qxdslkPercent)

// Text styles

FW_ENUM(TQXSubSuperScriptType, std::uint8_t, qxsssNormal, qxsssSubscript, qxsssSuperScript)
FW_ENUM(TQXUnderlineType, std::uint8_t, qxutNormal, qxutThick, qxutDouble, qxutDotted, qxutThickDotted, qxutDashed,
    qxutThickDashed, qxutLongDashed, qxutThickLongDashed, qxutDashDotted, qxutThickDashDotted, qxutDashDotDotted,
    qxutThickDashDotDotted)
/// Font styles beyond the framework's bold, italic, underline and strike-out.
FW_ENUM(TQXFontStyle, std::uint8_t, qxfsOverline, qxfsAllCaps)
using TQXFontStyles = fw::Set<TQXFontStyle>;
FW_ENUM(TQXTextOption, std::uint8_t, qxteoHTMLCode, qxteoRTFCode, qxteoDocXCode, qxteoDocXInRunCode, qxteoHidden,
    qxteHighlightable)
using TQXTextOptions = fw::Set<TQXTextOption>;
/// Protection of text of a style.
FW_ENUM(TQXProtectOption, std::uint8_t, qxprStyleProtect, qxprStyleSplitProtect, qxprModifyProtect, qxprDeleteProtect,
    qxprConcateProtect, qxprQXFInsertProtect, qxprDoNotAutoSwitch, qxprParaStartProtect, qxprSticking, qxprSticking2,
    qxprSticking3, qxprStickToTop, qxprStickToBottom)
using TQXProtectOptions = fw::Set<TQXProtectOption>;
/// One member for each text style property; sets of them say which properties are compared, assigned, modified or valid
/// in a template.
FW_ENUM(TQXFontInfoProperty, std::uint8_t, qxfiFontName, qxfiSize, qxfiCharset, qxfiUnicode, qxfiBold, qxfiItalic,
    qxfiUnderline, qxfiStrikeout, qxfiOverline, qxfiAllCaps, qxfiSubSuperScriptType, qxfiVShift, qxfiColor,
    qxfiBackColor, qxfiJump, qxfiHoverBackColor, qxfiHoverColor, qxfiHoverUnderline, qxfiJumpCursor, qxfiNextStyleNo,
    qxfiProtection, qxfiCharScale, qxfiBaseStyleNo, qxfiBiDiMode, qxfiCharSpacing, qxfiHTMLCode, qxfiRTFCode,
    qxfiDocXCode, qxfiHidden, qxfiUnderlineType, qxfiUnderlineColor, qxfiHoverUnderlineColor, qxfiEmptyWidth,
    qxfiCustom, qxfiCustom2, qxfiCustom3, qxfiCustom4, qxfiCustom5)
using TQXFontInfoProperties = fw::Set<TQXFontInfoProperty>;

/// Extra input of applying a sub- or superscript text style to a canvas.
struct TQXExtraFontInfo {
    float ScriptHeight = 0; ///< The font size to use instead of the default reduced size.
};
using PQXExtraFontInfo = TQXExtraFontInfo*;

// Paragraph styles

FW_ENUM(TQXAlignment, std::uint8_t, qxaLeft, qxaRight, qxaCenter, qxaJustify, qxaDistribute)
FW_ENUM(TQXLastLineAlignment, std::uint8_t, qxllaDefault, qxllaLeft, qxllaRight, qxllaCenter, qxllaJustify)
FW_ENUM(TQXParaOption, std::uint8_t, qxpaoNoWrap, qxpaoReadOnly, qxpaoStyleProtect, qxpaoDoNotWantReturns,
    qxpaoKeepLinesTogether, qxpaoKeepWithNext, qxpaoWidowOrphanControl)
using TQXParaOptions = fw::Set<TQXParaOption>;
FW_ENUM(TQXLineSpacingType, std::uint8_t, qxlsPercent, qxlsSpaceBetween, qxlsLineHeightAtLeast, qxlsLineHeightExact)
using TQXLineSpacingValue = std::int32_t;
FW_ENUM(TQXTabAlign, std::uint8_t, qxtaLeft, qxtaRight, qxtaCenter, qxtaDecimal)
FW_ENUM(TQXBorderStyle, std::uint8_t, qxbNone, qxbSingle, qxbDouble, qxbTriple, qxbThickInside, qxbThickOutside)
FW_ENUM(TQXSide, std::uint8_t, qxsdLeft, qxsdTop, qxsdRight, qxsdBottom)
/// One member for each paragraph style property, border and background parts included.
FW_ENUM(TQXParaInfoProperty, std::uint8_t, qxpiFirstIndent, qxpiLeftIndent, qxpiRightIndent, qxpiSpaceBefore,
    qxpiSpaceAfter, qxpiAlignment, qxpiLastLineAlignment, qxpiNextParaNo, qxpiDefStyleNo, qxpiLineSpacing,
    qxpiLineSpacingType, qxpiBackground_Color, qxpiBackground_Opacity, qxpiBackground_BO_Left, qxpiBackground_BO_Top,
    qxpiBackground_BO_Right, qxpiBackground_BO_Bottom, qxpiBorder_Color, qxpiBorder_Style, qxpiBorder_Width,
    qxpiBorder_InternalWidth, qxpiBorder_BO_Left, qxpiBorder_BO_Top, qxpiBorder_BO_Right, qxpiBorder_BO_Bottom,
    qxpiBorder_Vis_Left, qxpiBorder_Vis_Top, qxpiBorder_Vis_Right, qxpiBorder_Vis_Bottom, qxpiNoWrap, qxpiReadOnly,
    qxpiStyleProtect, qxpiDoNotWantReturns, qxpiKeepLinesTogether, qxpiKeepWithNext, qxpiWidowOrphanControl, qxpiTabs,
    qxpiBiDiMode, qxpiOutlineLevel, qxpiCustom, qxpiCustom2, qxpiCustom3, qxpiCustom4, qxpiCustom5)
using TQXParaInfoProperties = fw::Set<TQXParaInfoProperty>;

// Lists, numbering and notes

/// Numbering type of sequences and notes.
FW_ENUM(TQXSeqType, std::uint8_t, qxseqDecimal, qxseqLowerAlpha, qxseqUpperAlpha, qxseqLowerRoman, qxseqUpperRoman)
/// Marker kind of a list level.
FW_ENUM(TQXListType, std::uint8_t, qxlstBullet, qxlstPicture, qxlstImageList, qxlstDecimal, qxlstDecimalLeadingZero,
    qxlstLowerAlpha, qxlstUpperAlpha, qxlstLowerRoman, qxlstUpperRoman, qxlstLowerGreek, qxlstImageListCounter,
    qxlstUnicodeBullet)
FW_ENUM(TQXMarkerAlignment, std::uint8_t, qxmaLeft, qxmaRight, qxmaCenter)
FW_ENUM(TQXListLevelOption, std::uint8_t, qxloContinuous, qxloLevelReset, qxloLegalStyleNumbering)
using TQXListLevelOptions = fw::Set<TQXListLevelOption>;
FW_ENUM(TQXNoteType, std::uint8_t, qxntFootnote, qxntEndnote, qxntSidenote, qxntTextBox)
using TQXNoteTypes = fw::Set<TQXNoteType>;

// Items, pages and documents

/// Vertical placement of a non-text item on its line.
FW_ENUM(
    TQXVAlign, std::uint8_t, qxvaBaseline, qxvaMiddle, qxvaAbsTop, qxvaAbsBottom, qxvaAbsMiddle, qxvaLeft, qxvaRight)
/// Look of a horizontal line item.
FW_ENUM(TQXBreakStyle, std::uint8_t, qxbsLine, qxbsRectangle, qxbs3d, qxbsDotted, qxbsDashed)
/// Header or footer kind of a section.
FW_ENUM(TQXHFType, std::uint8_t, qxhftNormal, qxhftFirstPage, qxhftEvenPages)
FW_ENUM(TQXFullHeaderFooterType, std::uint8_t, qxfhftFirstPageHeader, qxfhftEvenPagesHeader, qxfhftNormalHeader,
    qxfhftFirstPageFooter, qxfhftEvenPagesFooter, qxfhftNormalFooter)
FW_ENUM(TQXDocRotation, std::uint8_t, qxrotNone, qxrot90, qxrot180, qxrot270)
/// Pages to print.
FW_ENUM(TQXPageSet, std::uint8_t, qxpsAll, qxpsOdd, qxpsEven)
/// A code page number.
using TQXCodePage = std::uint32_t;

// Units of measure

/// Units of the lengths of one style sheet.
FW_ENUM(TQXStyleUnits, std::uint8_t, qxstuPixels, qxstuTwips, qxstuEMU)
using PQXStyleUnits = TQXStyleUnits*;
/// A length in the units of a style sheet.
using TQXStyleLength = std::int32_t;
/// A length in pixels.
using TQXPixelLength = std::int32_t;
/// User-facing units of `TQXLength` values.
FW_ENUM(TQXUnits, std::uint8_t, qxuInches, qxuCentimeters, qxuMillimeters, qxuPicas, qxuPixels, qxuPoints)
using TQXLength = double;

/// Resolutions, in pixels per inch, handed to formatting, printing and conversions; a null pointer stands
/// for the screen.
struct TQXScreenAndDevice {
    std::int32_t ppixScreen = 0;
    std::int32_t ppiyScreen = 0;
    std::int32_t ppixDevice = 0; ///< Of the output device.
    std::int32_t ppiyDevice = 0;
    std::int32_t ppiDocument = 0; ///< Of document lengths.
};
using PQXScreenAndDevice = TQXScreenAndDevice*;

// Style sheet internals

/// Modes of merging one style collection into another.
FW_ENUM(TQXStyleMergeMode, std::uint8_t, qxs_merge_SmartMerge, qxs_merge_Map, qxs_merge_Append)
/// The id of a style template; -1 for none.
using TQXStyleTemplateId = std::int32_t;
FW_ENUM(TQXStyleTemplateKind, std::uint8_t, qxstkParaText, qxstkPara, qxstkText)
using TQXStyleTemplateKinds = fw::Set<TQXStyleTemplateKind>;
/// Index of the colour options of a style sheet.
FW_ENUM(TQXStyleColorProperty, std::uint8_t, qxscpBackgroundColor, qxscpHoverColor, qxscpCurrentItemColor,
    qxscpSelColor, qxscpSelTextColor, qxscpInactiveSelColor, qxscpInactiveSelTextColor, qxscpCheckpointColor,
    qxscpCheckpointEvColor, qxscpPageBreakColor, qxscpSoftPageBreakColor, qxscpLiveSpellingColor,
    qxscpFloatingLineColor, qxscpSpecialCharactersColor, qxscpGridColor, qxscpGridReadOnlyColor,
    qxscpFieldHighlightColor, qxscpDisabledFontColor)
FW_ENUM(TQXStyleNumberingTypeProperty, std::uint8_t, qxsntpFootnote, qxsntpEndnote, qxsntpSidenote)
FW_ENUM(TQXStyleBooleanProperty, std::uint8_t, qxsbpDefaultUnicodeStyles, qxsbpFullRedraw, qxsbpUseSound,
    qxsbpFootnotePageReset)

using TQXFontInfoClass = fw::ClassRef<TFontInfo>;
using TQXParaInfoClass = fw::ClassRef<TParaInfo>;
using TQXListInfoClass = fw::ClassRef<TQXListInfo>;

// Records of importer events

/// The context of a field whose result an importer asks the host for.
struct TQXFieldContext {
    bool FirstTime = false;
    int ParaNo = 0;
    TQXUnicodeString FieldResultText;
};

/// The result that a host returns for such a field.
struct TQXFieldResultData {
    TQXRTFFieldResultAction FieldResultAction = qxrtffraInsert;
    fw::Owned<fw::TObject> Item; ///< An item to insert, which the importer then owns; null for text.
    TQXUnicodeString Text;
    TQXTag Tag;
    int StyleNo = 0;
};

/// The identity of an object written to an export format.
struct TQXObjectExportProperties {
    TQXUnicodeString Id;
    TQXUnicodeString Name;
};

// The text colour of a control's theme

/// Implemented by controls that know the text colour of their framework style (the viewer does); the
/// colour adaptation for theme colours asks a control for it.
class IQXFMXTextColor {
public:
    static constexpr std::string_view IID = "{E1FA0AFA-0EF6-435C-B9A4-D83874A24364}";

    virtual std::uint32_t GetTextColorFromFMXStyle() = 0;

protected:
    ~IQXFMXTextColor() = default;
};

// Events of the style sheet. A handler that clears DoDefault suppresses the default work.

using TQXApplyStyleEvent
    = fw::Event<void(TQXStyle* Sender, TQXFMXCanvas* ACanvas, int StyleNo, PQXScreenAndDevice PSaD, bool& DoDefault)>;
using TQXAfterApplyStyleEvent = fw::Event<void(TQXStyle* Sender, TQXFMXCanvas* ACanvas, int StyleNo)>;
using TQXApplyStyleColorEvent
    = fw::Event<void(TQXStyle* Sender, TQXFMXCanvas* ACanvas, int StyleNo, TQXTextDrawStates DrawState,
        TQXColoredParts ApplyTo, bool Printing, TQXColorMode ColorMode, bool DarkMode, bool& DoDefault)>;
using TQXDrawStyleTextEvent = fw::Event<void(TQXStyle* Sender, const TQXUnicodeString& s, TQXFMXCanvas* Canvas,
    int StyleNo, float SpaceAtLeft, float ALeft, float ATop, float AWidth, float AHeight, float DrawOffsY,
    float TextWidth, int SpaceCount, TQXTextDrawStates DrawState, bool Printing, bool PreviewCorrection,
    bool ForMetafile, TQXColorMode ColorMode, bool DarkMode, TQXBiDiMode DefBiDiMode, TQXFMXCanvas* RefCanvas,
    int LeftNoExpIndex, int RightNoExpIndex, PQXScreenAndDevice PSaD, bool& DoDefault)>;
using TQXStyleHoverSensitiveEvent = fw::Event<void(TQXStyle* Sender, int StyleNo, bool& Sensitive)>;
using TQXDrawTextBackEvent = fw::Event<void(TQXStyle* Sender, TQXFMXCanvas* ACanvas, int StyleNo, float ALeft,
    float ATop, float AWidth, float AHeight, TQXTextDrawStates DrawState, bool& DoDefault)>;
using TQXDrawCheckpointEvent = fw::Event<void(TQXStyle* Sender, TQXFMXCanvas* ACanvas, float X, float Y, int ItemNo,
    float XShift, bool RaiseEvent, fw::TControl* AControl, bool& DoDefault)>;
using TQXDrawPageBreakEvent = fw::Event<void(TQXStyle* Sender, TQXFMXCanvas* ACanvas, float Y, float XShift,
    TQXPageBreakType PageBreakType, fw::TControl* AControl, bool& DoDefault)>;
using TQXDrawParaRectEvent
    = fw::Event<void(TQXStyle* Sender, TQXFMXCanvas* ACanvas, int ParaNo, const fw::TRectF& ARect, bool& DoDefault)>;
using TQXMarkdownGetTextStyleEvent = fw::Event<void(fw::TObject* Sender, bool IsCodeBlock, bool IsTableHeader,
    int HeadingLevel, int ListLevel, int BlockQuoteLevel, TQXMarkdownTextStyles TextStyles, int ParaNo, int& StyleNo)>;
using TQXMarkdownGetParaStyleEvent = fw::Event<void(fw::TObject* Sender, bool IsCodeBlock, bool IsTableHeader,
    int HeadingLevel, int ListLevel, int BlockQuoteLevel, TQXMDAlignment Alignment, int& ParaNo)>;
using TQXMarkdownGetDefaultTextStyleEvent = fw::Event<void(fw::TObject* Sender, int& StyleNo)>;

// Switches and constants. The switches are process-wide; a host sets them before it creates components.

namespace detail {
template <class E> constexpr fw::Set<E> MemberRange(E first, E last)
{
    fw::Set<E> set;
    for (int i = first; i <= last; ++i)
        set.Include(static_cast<E>(i));
    return set;
}
} // namespace detail

/// The default options of RTF writing.
inline TQXRTFOptions qxrtfDefault = {qxrtfDuplicateUnicode, qxrtfSaveJpegAsJpeg};
inline constexpr TQXFontInfoProperties QXAllFontInfoProperties = detail::MemberRange(qxfiFontName, qxfiCustom5);
inline constexpr TQXParaInfoProperties QXAllParaInfoProperties = detail::MemberRange(qxpiFirstIndent, qxpiCustom5);
inline constexpr TQXParaInfoProperties QXAllParaBackgroundProperties
    = detail::MemberRange(qxpiBackground_Color, qxpiBackground_BO_Bottom);
inline constexpr TQXParaInfoProperties QXAllParaBorderProperties
    = detail::MemberRange(qxpiBorder_Color, qxpiBorder_Vis_Bottom);
/// Styles added by merging lose their `Standard` flag.
inline bool FolianResetStandardFlag = true;
inline bool QXNoLstIDProperty = false;
/// Style equality also compares style names.
inline bool FolianCompareStyleNames = false;
/// Smart merging never reuses numbered list styles.
inline bool FolianDoNotMergeNumbering = false;
/// The special characters that are shown when special characters are.
inline TQXSpecialCharacters QXVisibleSpecialCharacters = detail::MemberRange(qxscSpace, qxcFloatingLines);
inline bool QXAlwaysShowPlaceholders = false;
inline TQXParagraphMarks QXParagraphMarks = qxpmStandard;
/// The scale of the formatting canvas and its resolution, 96 times the scale.
inline constexpr int QXFORMATCANVASFACTOR = 100;
inline constexpr int QXFORMATCANVASRESOLUTION = 96 * QXFORMATCANVASFACTOR;
inline bool PaginexTextDrawAlwaysUseGlyphs = false;
/// Importers that create paragraph styles give them the Normal style template.
inline bool FolianAutoAssignNormalStyleTemplate = true;

} // namespace folian
