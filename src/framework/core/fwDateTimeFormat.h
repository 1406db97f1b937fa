#pragma once

// Dates and times as text, by the pattern language of docs/date-time-patterns.md and the conventions of a
// `TFormatSettings`.

#include "framework/core/fwDateTime.h"
#include "framework/core/fwFormatSettings.h"

namespace fw {

/// The value written by `pattern`; EConvertError for a value that is no valid date and time.
UnicodeString FormatDateTime(
    UnicodeView pattern, TDateTime value, const TFormatSettings& settings = TFormatSettings::Default());
/// The short date, the long time, and both ("c": the time left out at midnight).
UnicodeString DateToStr(TDateTime value, const TFormatSettings& settings = TFormatSettings::Default());
UnicodeString TimeToStr(TDateTime value, const TFormatSettings& settings = TFormatSettings::Default());
UnicodeString DateTimeToStr(TDateTime value, const TFormatSettings& settings = TFormatSettings::Default());

// Reading: blanks (spaces and no-break spaces) around the parts are skipped. A date is three numbers (or two, in the
// current year) in the order of the short date pattern, separated by the date separator; a month may also be written by
// its short or long name. A time is hours, then optional minutes, seconds and milliseconds, separated by
// the time separator (the milliseconds by the decimal separator or "."), then an optional AM or PM text.
// A date and time is a date, blanks, and a time; either may stand alone.

/// False when the text is not a valid date, time or date and time.
bool TryStrToDate(UnicodeView text, TDateTime& result, const TFormatSettings& settings = TFormatSettings::Default());
bool TryStrToTime(UnicodeView text, TDateTime& result, const TFormatSettings& settings = TFormatSettings::Default());
bool TryStrToDateTime(
    UnicodeView text, TDateTime& result, const TFormatSettings& settings = TFormatSettings::Default());
/// As the Try forms, raising EConvertError.
TDateTime StrToDate(UnicodeView text, const TFormatSettings& settings = TFormatSettings::Default());
TDateTime StrToTime(UnicodeView text, const TFormatSettings& settings = TFormatSettings::Default());
TDateTime StrToDateTime(UnicodeView text, const TFormatSettings& settings = TFormatSettings::Default());

} // namespace fw
