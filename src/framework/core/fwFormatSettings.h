#pragma once

// The locale conventions that formatting and parsing follow. One object holds them all; routines take it
// by const reference, and a caller that wants other conventions copies it and changes the copy. Nothing
// reads the process locale: the defaults come from ICU's default locale, once.

#include "framework/core/fwString.h"

#include <array>
#include <string_view>

namespace fw {

/// A default-constructed object has US separators and patterns but no month or day names; `Create` and
/// `Default` fill everything.
struct TFormatSettings {
    WideChar DecimalSeparator = u'.';
    WideChar ThousandSeparator = u',';
    WideChar DateSeparator = u'/';
    WideChar TimeSeparator = u':';
    /// Patterns in the language of docs/date-time-patterns.md.
    UnicodeString ShortDateFormat = u"m/d/yyyy";
    UnicodeString LongDateFormat = u"dddd, mmmm d, yyyy";
    UnicodeString ShortTimeFormat = u"h:nn ampm";
    UnicodeString LongTimeFormat = u"h:nn:ss ampm";
    UnicodeString TimeAMString = u"AM";
    UnicodeString TimePMString = u"PM";
    /// January first.
    std::array<UnicodeString, 12> ShortMonthNames;
    std::array<UnicodeString, 12> LongMonthNames;
    /// Monday first, as the ISO day of the week counts.
    std::array<UnicodeString, 7> ShortDayNames;
    std::array<UnicodeString, 7> LongDayNames;
    /// A two-digit year is read as the year within 50 years of the current one.
    int TwoDigitYearCenturyWindow = 50;

    /// The conventions of an ICU locale name ("en_US", "de_DE"); an unknown name gives ICU's root data.
    static TFormatSettings Create(std::string_view localeName);
    /// The conventions of ICU's default locale, read on first use.
    static const TFormatSettings& Default();
};

} // namespace fw
