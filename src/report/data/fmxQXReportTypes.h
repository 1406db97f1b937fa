#pragma once

// The value vocabulary of the report add-on: the field types that a query processor reports, a few
// enumerations that every part of the add-on shares, the generator's error codes, and the variant
// routines through which values are converted and compared.
//
// Values travel as `fw::Variant`. Date-times are day counts (day 0 is 30 December 1899) whose fraction
// is the time of day.

#include "framework/core/fwEnum.h"
#include "framework/core/fwFormatSettings.h"
#include "framework/core/fwSet.h"
#include "framework/core/fwString.h"
#include "framework/core/fwVariant.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tabulon {

/// The type of a field as the report reads it. The order is part of stored and compared values.
enum TQXReportFieldType : std::uint8_t {
    qxrftUnknown, ///< nothing usable
    qxrftText,
    qxrftInteger, ///< a 64-bit signed integer
    qxrftFloat,
    qxrftBoolean,
    qxrftDateTime, ///< the date-time kinds run from here to qxrftMilliseconds and are treated alike
    qxrftDate,
    qxrftTime,
    qxrftMinutes, ///< a duration, carried as a date-time
    qxrftSeconds,
    qxrftMilliseconds,
    qxrftBlob, ///< bytes in a stream; the kinds from here on all come as streams
    qxrftAnsiMemo, ///< 8-bit text
    qxrftUnicodeMemo, ///< UTF-16 text
    qxrftDocument, ///< a document in any format the suite reads (detected)
    qxrftRTF,
    qxrftDocX,
    qxrftQXF,
    qxrftHTML,
    qxrftMarkdown,
    qxrftGraphic, ///< a picture of any supported type
    qxrftBitmap,
    qxrftGif,
    qxrftPng,
    qxrftJpeg,
    qxrftTiff,
    qxrftIcon,
    qxrftMetafile
};
FW_ENUM_NAMES(TQXReportFieldType, qxrftUnknown, qxrftText, qxrftInteger, qxrftFloat, qxrftBoolean, qxrftDateTime,
    qxrftDate, qxrftTime, qxrftMinutes, qxrftSeconds, qxrftMilliseconds, qxrftBlob, qxrftAnsiMemo, qxrftUnicodeMemo,
    qxrftDocument, qxrftRTF, qxrftDocX, qxrftQXF, qxrftHTML, qxrftMarkdown, qxrftGraphic, qxrftBitmap, qxrftGif,
    qxrftPng, qxrftJpeg, qxrftTiff, qxrftIcon, qxrftMetafile)
using TQXReportFieldTypes = fw::Set<TQXReportFieldType>;

/// One of the six date-time kinds (date-time, date, time, minutes, seconds, milliseconds).
constexpr bool IsDateTimeFieldType(TQXReportFieldType type)
{
    return type >= qxrftDateTime && type <= qxrftMilliseconds;
}

using TQXReportStringArray = std::vector<fw::UnicodeString>;
using TQXReportIntegerArray = std::vector<std::int32_t>;
using TQXReportVariantArray = std::vector<fw::Variant>;

FW_ENUM(TQXGradientType, std::uint8_t, qxgtNone, qxgtVertical, qxgtHorizontal)
FW_ENUM(TQXCompareOperation, std::uint8_t, qxcpEqual, qxcpNotEqual, qxcpLess, qxcpLessOrEqual, qxcpGreater,
    qxcpGreaterOrEqual)
FW_ENUM(TQXCurrency, std::uint8_t, qxcDefault, qxcUSD, qxcEUR, qxcRUB, qxcBRL)
FW_ENUM(TQXGrammaticalGender, std::uint8_t, qxggMale, qxggFemale, qxggNeuter)
/// The order of the columns that a cross-tab level generates: none (first appearance), by value, or by
/// caption. The caption orders insert by value and sort by caption once the level is complete.
FW_ENUM(TQXReportSortType, std::uint8_t, qxrstNoSort, qxrstAscending, qxrstDescending, qxrstCaptionsAscending,
    qxrstCaptionsDescending)

/// The errors that report generation reports to its error event. Plug-in function calculators and the
/// generator's expression hooks return their ordinals as error codes.
FW_ENUM(TQXReportGeneratorError, std::uint8_t, qxrgeRuleInvalidRange, qxrgeRuleOverlaps, qxrgeNoQueryProcessor,
    qxrgeQueryExecution, qxrgeRecordCountIsRequired, qxrgeVariableUnknown, qxrgeVariableInvalidValue,
    qxrgeVariableInvalidName, qxrgeVariableUnsupportedObject, qxrgeFieldUnknown, qxrgeFieldInvalidValue,
    qxrgeFieldUnsupportedType, qxrgeFieldUnknownType, qxrgeFieldUnknownRule, qxrgeInvalidTypeCast,
    qxrgeInvalidFormatString, qxrgeCustomFieldTypeError, qxrgeCommandUnknown, qxrgeCommandNeedsParam,
    qxrgeCommandDoesNotNeedParam, qxrgeCommandWrongParamValue, qxrgeCommandSyntaxError, qxrgeCommandUnmatched,
    qxrgeCommandMustBeInQuery, qxrgeCommandWrongContext, qxrgeCrossTabInvalid, qxrgeCrossTabInvalidPosition,
    qxrgeCrossTabNoRules, qxrgeCrossTabUnknownField, qxrgeCrossTabWrongContext, qxrgeCrossTabRecordDoesNotMatch,
    qxrgeCrossTabDuplicateRecords, qxrgeCrossTabKeyFieldInCrossTabColumn, qxrgeCrossTabNoCrossTabColumns,
    qxrgeCrossTabTooManyColumns, qxrgeCrossTabTooManyTotalColumns, qxrgeFuncParenthesisExpected, qxrgeFuncUnknown,
    qxrgeFuncBadParam, qxrgeFuncMustBeInCrossTabSummary, qxrgeFuncCannotBeCalculated, qxrExpressionParserError,
    qxrExpressionEvaluationError, qxrgeChartNoCatalog, qxrgeChartNotInCatalog, qxrgeChartNoDataQuery,
    qxrgeChartNoValueString, qxrgeChartCannotInitialize, qxrgeChartCannotAddSeries, qxrgeChartCannotCreatePicture,
    qxrgeInternalError)
using TQXReportGeneratorErrors = fw::Set<TQXReportGeneratorError>;

// --- Variant routines

/// True when the value is unassigned or Null.
inline bool VarIsClearOrNull(const fw::Variant& v)
{
    return v.IsUnassignedOrNull();
}

/// The value as text; unassigned and Null give the empty text.
fw::UnicodeString VarToUStr(const fw::Variant& v, const fw::TFormatSettings& settings = fw::TFormatSettings::Default());

/// Converts `v` in place to a number and tells whether that worked; on failure `v` is kept.
/// Unassigned and Null become 0, Booleans 1 or 0. With `onlyInteger`, a number must lie within 1e-8 of a
/// whole number and becomes that 64-bit integer. A text of an optional "-" and digits becomes an integer
/// (64 bits, or a float where it passes them); other texts, without `onlyInteger`, are read as a float with
/// the settings' decimal separator, the first "." standing for it too.
bool VarToNumber(
    fw::Variant& v, bool onlyInteger, const fw::TFormatSettings& settings = fw::TFormatSettings::Default());

/// The number of a text made of a "-" (or, with `allowPlus`, a "+") and digits, nothing else: a 32-bit
/// integer where it fits, else a 64-bit one, else the float it is; nothing for any other text.
std::optional<fw::Variant> QXSignedDigitsValue(fw::UnicodeView s, bool allowPlus);

/// Removes the element at a zero-based index and moves the later ones down; EListError past the end.
void DeleteItemFromArray(TQXReportStringArray& arr, std::uint32_t index);
void DeleteItemFromArray(TQXReportIntegerArray& arr, std::uint32_t index);
void DeleteItemFromArray(TQXReportVariantArray& arr, std::uint32_t index);

} // namespace tabulon
