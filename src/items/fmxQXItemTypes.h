#pragma once

// The vocabulary of document items that items, documents and formatting all share: item kinds, item
// options and states, the boolean capabilities, the numbered extra properties with their native-format
// names, the reading states of the native format, the states of sizing an item for a document width, and
// the small enumerations of navigation, style conversion and reformatting.
//
// Ordinals and set bits are stored in native-format files: the order of the members is part of the format.
// (The vertical alignment `TQXVAlign`, the break look `TQXBreakStyle`, `TQXItemBackgroundStyle`, the item
// draw states and the item and control actions are in foundation/fmxQXStyleTypes.h.)

#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwSet.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace folian {

// --- Item kinds
//
// An item's `StyleNo` is its kind: 0 and above is a text run in that text style, negative numbers are the
// other kinds. Some negative numbers mark records of the native format that are not items.

/// The text-style number of a text item that uses its paragraph style's default text style.
inline constexpr int QXDefaultTextStyleNo = 2147483647;

inline constexpr int qxikBreak = -1;
inline constexpr int qxikCheckpointRecord = -2; ///< A native-format record, never an item.
inline constexpr int qxikPicture = -3;
inline constexpr int qxikHotspot = -4;
inline constexpr int qxikControl = -5;
inline constexpr int qxikBullet = -6;
inline constexpr int qxikBackgroundRecord = -7; ///< A native-format record (old form), never an item.
inline constexpr int qxikVersionRecord = -8; ///< A native-format record, never an item.
inline constexpr int qxikExtraDataRecord = -9; ///< A native-format record, never an item.
inline constexpr int qxikHotPicture = -10;
inline constexpr int qxikListMarker = -11;
inline constexpr int qxikTab = -12;
inline constexpr int qxikBackgroundColorRecord = -13; ///< A native-format record, never an item.
inline constexpr int qxikTable = -60;
inline constexpr int qxikLabel = -200;
inline constexpr int qxikSequence = -202;
inline constexpr int qxikFootnote = -203;
inline constexpr int qxikEndnote = -204;
inline constexpr int qxikNoteReference = -205;
inline constexpr int qxikSidenote = -206;
inline constexpr int qxikTextBox = -207;
inline constexpr int qxikPageNumber = -208;
inline constexpr int qxikPageCount = -209;
inline constexpr int qxikTableOfContents = -210;
/// Registered kinds must be this number or lower; the numbers above it are built in or reserved.
inline constexpr int QXHighestRegisteredItemKind = -10;

// --- Item options and states

/// Paragraph and line options of an item; a set of them is stored as one byte, bit n for ordinal n.
enum TQXItemOption : std::uint8_t {
    qxioSameAsPrev, ///< Continues the line of the previous item (does not start a paragraph).
    qxioPageBreakBefore, ///< Starts a paragraph that begins on a new page.
    qxioBR, ///< Starts a new line inside the same paragraph.
    qxioUnicode, ///< The item's text is Unicode.
    qxioClearLeft, ///< Placed below floating boxes on the left.
    qxioClearRight, ///< Placed below floating boxes on the right.
    qxioGroupWithNext ///< Kept with the next item; never stored in the native format.
};
FW_ENUM_NAMES(TQXItemOption, qxioSameAsPrev, qxioPageBreakBefore, qxioBR, qxioUnicode, qxioClearLeft, qxioClearRight,
    qxioGroupWithNext)
using TQXItemOptions = fw::Set<TQXItemOption>;

/// Where a document written as RTF stands; passed unchanged to items and nested documents.
enum TQXRTFDocType : std::uint8_t { qxrtfdtMain, qxrtfdtHeaderFooter, qxrtfdtNote, qxrtfdtSidenote, qxrtfdtTextBox };
FW_ENUM_NAMES(TQXRTFDocType, qxrtfdtMain, qxrtfdtHeaderFooter, qxrtfdtNote, qxrtfdtSidenote, qxrtfdtTextBox)

/// Run-time states of an item.
enum TQXItemState : std::uint8_t {
    qxisSpellChecked ///< The live-spelling pass has checked the item.
};
FW_ENUM_NAMES(TQXItemState, qxisSpellChecked)
using TQXItemStates = fw::Set<TQXItemState>;

// --- Capabilities

/// Capabilities asked with `GetBoolValue`.
enum TQXItemBoolProperty : std::uint8_t {
    qxbpIgnorePara, ///< Ignores paragraph formatting (break).
    qxbpFullWidth, ///< Occupies a whole line (break, table).
    qxbpSpecialPrintImageWidth, ///< Printing uses a width of its own.
    qxbpValid, ///< Can be kept in a document.
    qxbpRequiresQXFLines, ///< The native-format header is followed by lines.
    qxbpDrawingChangesFont, ///< Painting changes the canvas font.
    qxbpAlwaysInText, ///< Always stays in the text flow.
    qxbpImmediateControlOwner, ///< Directly owns a framework control.
    qxbpResizable, ///< The user can resize it with the mouse.
    qxbpResizeHandlesOutside, ///< Resize handles are drawn outside it.
    qxbpHasSubQXData, ///< Owns nested documents.
    qxbpClickSelect, ///< A click selects it.
    qxbpNoHTML_P, ///< HTML output needs no paragraph element around it.
    qxbpSwitchToAssStyleNo, ///< After it the caret takes the associated text style.
    qxbpFloating, ///< A floating box (left or right).
    qxbpKeepWithPrior, ///< Stays on the line of the previous item.
    qxbpDocXInRun, ///< DOCX output places it inside a run.
    qxbpDocXOnlyBeforeAfter, ///< DOCX output writes only the before-run and after-run parts.
    qxbpPlaceholder, ///< A placeholder.
    qxbpIsNote, ///< A note.
    qxbpIsPrintField, ///< A print-time field (page number, page count).
    qxbpItemPrintsBackground, ///< Paints its own background when printed.
    qxbpNeedFormatForRTFSaving, ///< The document must be formatted before RTF saving.
    qxbpIntegerCoords, ///< Its coordinates are rounded to integers.
    qxbpSavesHintToHTML ///< Writes its hint itself in HTML.
};
FW_ENUM_NAMES(TQXItemBoolProperty, qxbpIgnorePara, qxbpFullWidth, qxbpSpecialPrintImageWidth, qxbpValid,
    qxbpRequiresQXFLines, qxbpDrawingChangesFont, qxbpAlwaysInText, qxbpImmediateControlOwner, qxbpResizable,
    qxbpResizeHandlesOutside, qxbpHasSubQXData, qxbpClickSelect, qxbpNoHTML_P, qxbpSwitchToAssStyleNo, qxbpFloating,
    qxbpKeepWithPrior, qxbpDocXInRun, qxbpDocXOnlyBeforeAfter, qxbpPlaceholder, qxbpIsNote, qxbpIsPrintField,
    qxbpItemPrintsBackground, qxbpNeedFormatForRTFSaving, qxbpIntegerCoords, qxbpSavesHintToHTML)

/// Capabilities that depend on the style sheet, asked with `GetBoolValueEx`.
enum TQXItemBoolPropertyEx : std::uint8_t {
    qxbpDisplayActiveState,
    qxbpPrintToBMP, ///< Printed through a bitmap.
    qxbpPrintToBMPIfNoMetafiles,
    qxbpPrintSupportsMetafiles,
    qxbpJump, ///< A hyperlink.
    qxbpAllowsFocus,
    qxbpHotColdJump, ///< A hyperlink that changes its look under the mouse.
    qxbpXORFocus,
    qxbpActualPrintSize,
    qxbpHasPrintingWidth,
    qxbpImageSizeInDocDPI
};
FW_ENUM_NAMES(TQXItemBoolPropertyEx, qxbpDisplayActiveState, qxbpPrintToBMP, qxbpPrintToBMPIfNoMetafiles,
    qxbpPrintSupportsMetafiles, qxbpJump, qxbpAllowsFocus, qxbpHotColdJump, qxbpXORFocus, qxbpActualPrintSize,
    qxbpHasPrintingWidth, qxbpImageSizeInDocDPI)

// --- Extra properties
//
// Settings of items read and written by number (property changes, undo) and by name (native-format lines
// "name=value"). Numbers from 200 up are the integer properties of one class, reached through
// `GetExtraIntPropertyEx` and `SetExtraIntPropertyEx`; each class says what they mean.

/// Integer extra properties.
enum TQXExtraItemProperty : std::uint8_t {
    qxepUnknown,
    qxepVShift,
    qxepVShiftAbs,
    qxepImageWidth,
    qxepImageHeight,
    qxepTransparent,
    qxepTransparentMode,
    qxepTransparentColor, ///< A colour.
    qxepMinHeightOnPage,
    qxepSpacing,
    qxepResizable,
    qxepDeleteProtect,
    qxepNoHTMLImageSize,
    qxepAnimationInterval,
    qxepVisible,
    qxepHidden,
    qxepShared,
    qxepBorderWidth,
    qxepColor, ///< A colour.
    qxepBorderColor, ///< A colour.
    qxepOuterHSpacing,
    qxepOuterVSpacing,
    qxepVAlign,
    qxepColorOpacity,
    qxepBorderColorOpacity,
    qxepSmoothScaling
};
FW_ENUM_NAMES(TQXExtraItemProperty, qxepUnknown, qxepVShift, qxepVShiftAbs, qxepImageWidth, qxepImageHeight,
    qxepTransparent, qxepTransparentMode, qxepTransparentColor, qxepMinHeightOnPage, qxepSpacing, qxepResizable,
    qxepDeleteProtect, qxepNoHTMLImageSize, qxepAnimationInterval, qxepVisible, qxepHidden, qxepShared, qxepBorderWidth,
    qxepColor, qxepBorderColor, qxepOuterHSpacing, qxepOuterVSpacing, qxepVAlign, qxepColorOpacity,
    qxepBorderColorOpacity, qxepSmoothScaling)

/// String extra properties.
enum TQXExtraItemStrProperty : std::uint8_t { qxespUnknown, qxespHint, qxespAlt, qxespImageFileName, qxespTag };
FW_ENUM_NAMES(TQXExtraItemStrProperty, qxespUnknown, qxespHint, qxespAlt, qxespImageFileName, qxespTag)

/// The native-format names of the integer extra properties, by id; compared exactly. Id 0 has none.
inline constexpr std::array<std::string_view, 26> QXExtraItemPropertyNames = {"", "vshift", "vshiftabs", "width",
    "height", "transparent", "tmode", "TQXColor", "minheightonpage", "spacing", "resizable", "unremovable",
    "nohtmlsize", "ainterval", "visible", "hidden", "shared", "borderwidth", "color", "bordercolor", "outerhspacing",
    "outervspacing", "valign", "coloropacity", "bordercoloropacity", "smoothscaling"};
/// The native-format names of the string extra properties, by id.
inline constexpr std::array<std::string_view, 5> QXExtraItemStrPropertyNames = {"", "hint", "alt", "filename", "tag"};

/// The native-format name of a property; empty for an id outside the enumeration.
constexpr std::string_view QXGetExtraItemPropertyName(TQXExtraItemProperty prop)
{
    return prop < QXExtraItemPropertyNames.size() ? QXExtraItemPropertyNames[prop] : std::string_view();
}
constexpr std::string_view QXGetExtraItemStrPropertyName(TQXExtraItemStrProperty prop)
{
    return prop < QXExtraItemStrPropertyNames.size() ? QXExtraItemStrPropertyNames[prop] : std::string_view();
}

/// What a change of an extra property requires of the document.
FW_ENUM(TQXReformatType, std::uint8_t, qxrfNone, qxrfNormal, qxrfFull, qxrfRepaint, qxrfPGXRepaint, qxrfPGXReformat)

// --- Reading the native format

/// Where the reader is inside a record's data.
FW_ENUM(TQXFReadMode, std::uint8_t, rmText, rmBeforeBinary, rmBinary, rmBeforeUnicode, rmUnicode, rmAfterUnicode)
/// Which part of a record the reader is in; `rstSkip` skips the rest of the record.
FW_ENUM(TQXFReadState, std::uint8_t, rstHeader, rstData, rstSkip)

// --- Formatting, navigation and style conversion

/// How an item is asked to size itself for a document width.
FW_ENUM(TQXDocWidthChangeState, std::uint8_t, qxdwcsPrinting, qxdwcsNoCaching, qxdwcsReformatting,
    qxdwcsUseFormatCanvas, qxdwcsMetafileCompatibility, qxdwcsNoMetafiles, qxdwcsThisLevelOnly)
using TQXDocWidthChangeStates = fw::Set<TQXDocWidthChangeState>;

/// Which nested document of an item is asked for.
FW_ENUM(TQXSubQXDataPos, std::uint8_t, qxdFirst, qxdLast, qxdChosenUp, qxdChosenDown, qxdNext, qxdPrev, qxdThis)

/// The side from which the caret enters an item.
FW_ENUM(TQXEnterDirection, std::uint8_t, qxedLeft, qxedRight, qxedTop, qxedBottom)

/// The kinds of style conversion handed to items and documents.
FW_ENUM(TQXEStyleConversionType, std::uint8_t, qxscParaStyle, qxscTextStyle, qxscParaStyleConversion,
    qxscTextStyleConversion, qxscParaStyleTemplateReset, qxscParaStyleTemplateNoReset, qxscTextStyleTemplateReset,
    qxscTextStyleTemplateNoReset)

// --- Word painters

/// The outputs on which a word painter is drawn.
FW_ENUM(TQXWordPainterVisibility, std::uint8_t, qxwpvNormal, qxwpvReport, qxwpvPrint)
using TQXWordPainterVisibilities = fw::Set<TQXWordPainterVisibility>;

} // namespace folian
